#pragma once
#include <QDialog>

class DateGiornoUD;
class QCheckBox;
class FrecceSuGiu;
class QLineEdit;
class QPushButton;

// Books the goods of one supplier order, found by number and year, into stock and marks it
// received, in one unit.
class frmCaricaOrdine : public QDialog {
    Q_OBJECT
public:
    explicit frmCaricaOrdine(QWidget* genitore = nullptr);

    QLineEdit* txtNumero;
    QLineEdit* txtAnno;
    FrecceSuGiu* udAnno;
    QPushButton* cmdCerca;
    QLineEdit* txtFornitore;
    QLineEdit* txtNDoc;
    DateGiornoUD* txtDataDoc;
    DateGiornoUD* txtDataMov;
    QCheckBox* chkAggiornaCostiMagazzino;
    QPushButton* cmdOk;
    QPushButton* cmdAbort;
    QPushButton* cmdHelp;

    void cmdCerca_Click();
    void cmdOk_Click();

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void done(int risultato) override;

private:
    qint32 m_idDocumento = 0;
    bool m_casellaCambiata = false;
};
