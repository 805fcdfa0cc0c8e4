#pragma once
#include <QDialog>

class FrecceSuGiu;
class PannelloStampanti;
class QCheckBox;
class QLineEdit;
class QPushButton;

// "Scelta stampante": the printer, copies, orientation and draft quality of the next print.
// It answers through the parameter stack however it is closed: the copies (when asked to give
// them back) and true after OK, false otherwise.
class frmclsPrintDialog : public QDialog {
    Q_OBJECT
public:
    explicit frmclsPrintDialog(QWidget* genitore = nullptr);
    ~frmclsPrintDialog() override;

    PannelloStampanti* pannello;
    QLineEdit* txtCopie;
    FrecceSuGiu* udCopie;
    QCheckBox* chkBozza;
    QPushButton* cmdOK;
    QPushButton* cmdAnnulla;
    QPushButton* cmdAiuto;

    void cmdOK_Click();

protected:
    void done(int risultato) override;

private:
    int Copie() const;
    bool m_restituisciCopie = false;
    bool m_risposto = false;
};
