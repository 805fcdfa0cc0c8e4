#pragma once
#include <QDialog>

class QAction;
class QPushButton;
class QToolButton;

// "Contabilità": the menus and buttons that open the general ledger's windows.
class frmContabilita : public QDialog {
    Q_OBJECT
public:
    explicit frmContabilita(QWidget* genitore = nullptr);

    // Runs the command of a menu item, by the item's object name (e.g. "mnuTabellePianoConti").
    void EseguiComando(const QString& voce);
    QAction* Voce(const QString& nome) const;

    QToolButton* cmdRegIVA;
    QToolButton* cmdRegNoIVA;
    QToolButton* cmdPagamentiIncassi;
    QPushButton* cmdChiudi;
    QPushButton* cmdHelp;


    struct Comando;

protected:
    // Alt+C, Alt+S and Alt+P reach the window before the control with the focus.
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void Esegui(const Comando& c);
    void CambioEsercizio();
};
