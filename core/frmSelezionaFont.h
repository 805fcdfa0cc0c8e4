#pragma once
#include <QDialog>

struct CarattereStampa;
class QCheckBox;
class QLineEdit;
class QPushButton;

// "Tipi di carattere per stampe": five of the printer fonts of the options and the automatic
// size of the compressed list font.
class frmSelezionaFont : public QDialog {
    Q_OBJECT
public:
    explicit frmSelezionaFont(QWidget* genitore = nullptr);

    // Rows: 0 lists (compressed), 1 letterhead, 2 letterhead with boxes, 3 normal forms,
    // 4 compressed forms.
    static constexpr int Righe = 5;
    QLineEdit* txtFont[Righe];
    QPushButton* cmdModifica[Righe];
    QCheckBox* chkFontEleAuto;
    QPushButton* cmdOK;
    QPushButton* cmdAnnulla;
    QPushButton* cmdAiuto;

    // "Courier New,  10 punti, non grassetto"
    static QString Descrizione(const CarattereStampa& carattere);

    void cmdModifica_Click(int riga);
    void cmdOK_Click();

private:
    static CarattereStampa& Carattere(int riga);
    void MostraCaratteri();
    void chkFontEleAuto_Click();
};
