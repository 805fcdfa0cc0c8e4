#pragma once
#include <QDialog>

class QListWidget;
class QPushButton;

// The list of the firm's users, worked on in memory (ElencoUtenti); the options save writes it.
class frmUtentiBrowse : public QDialog {
    Q_OBJECT
public:
    explicit frmUtentiBrowse(QWidget* genitore = nullptr);

    QListWidget* lbUtenti;
    QPushButton* cmdAggiungi;
    QPushButton* cmdModifica;
    QPushButton* cmdElimina;
    QPushButton* cmdChiudi;
    QPushButton* cmdAiuto;

    void cmdAggiungi_Click();
    void cmdModifica_Click();
    void cmdElimina_Click();

private:
    void Aggiorna(int riga);
};
