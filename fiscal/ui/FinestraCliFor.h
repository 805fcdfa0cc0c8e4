#pragma once
// The window the statement, ledger cards and balance situation share: the period, the choice
// of parties, the window's own tick boxes, "Uscita su" and the buttons; OK's common checks.

#include <QDate>
#include <QDialog>

#include "accounting/ui/FinestraStampa.h"
#include "fiscal/ui/SceltaCliFor.h"

struct FiltroCliFor;
class DateGiornoMeseUD;
class QCheckBox;
class QGridLayout;

class FinestraCliFor : public QDialog {
    Q_OBJECT
public:
    DateGiornoMeseUD* txtDataIni;
    DateGiornoMeseUD* txtDataFin;
    sceltaclifor::Tipo tipo;
    sceltaclifor::Nomi nomi;
    finestrastampa::Uscita uscita;
    finestrastampa::Pulsanti pulsanti;

    virtual void cmdOk_Click() = 0;

protected:
    // The period (the accounting year's start to the work date) and the parties' boxes.
    FinestraCliFor(QWidget* genitore, const char* nome, const QString& titolo);
    // A tick box below the others.
    QCheckBox* Casella(const char* nome, const QString& testo);
    // The output choice and the buttons; OK calls cmdOk_Click.
    void Completa(const QString& argomentoGuida);
    // A printer installed, the period (in the accounting year with `inEsercizio`) and the
    // parties chosen; false after the refusal was shown.
    bool Scelte(bool inEsercizio, FiltroCliFor& filtro, QDate& dal, QDate& al);

private:
    QGridLayout* m_campi;
    int m_riga = 0;
};
