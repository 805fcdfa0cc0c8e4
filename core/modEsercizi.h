#pragma once
// Accounting years (EserciziContabili, kind "C") and VAT years (EserciziIVA, kind "I"): the
// lists the fiscal-year window offers, the choice of the years for a work date, the checks of
// that choice and of a year's dates.

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

class Contesto;
namespace db { class Connessione; }

namespace modEsercizi {

struct Esercizio {
    int Anno = 0;
    QDate DataIni;
    QDate DataFin;
    QDate UltimaStampaGiornale;       // accounting years
    QDate UltimaStampaAcquisti;       // VAT years
    QDate UltimaStampaVendite;
    QDate UltimaStampaCorrispettivi;
};

// The table of a kind; any other kind is the internal error "Errore parametro".
QString Tabella(const QString& tipo);

// The years, latest first.
QList<Esercizio> LeggiEserciziIVA(db::Connessione& c);
QList<Esercizio> LeggiEserciziContabili(db::Connessione& c);

// The year of the list (latest first) whose dates hold the date: the last match in list order,
// so among overlapping years the earliest; -1 for none.
int EsercizioDellaData(const QList<Esercizio>& esercizi, const QDate& data);

// "E" for a year ending after 01/01/2002, else "L".
QString MonetaEsercizio(const QDate& fine);
// The first day in euro: a year ending after it is kept in euro.
QDate InizioEuro();

// The outcome of the fiscal-year window's "OK" checks: the message to show and where the focus goes.
struct EsitoScelta {
    enum class Campo { Nessuno, Data, EsercizioIVA, EsercizioContabile };
    QString messaggio;  // empty when the choice is good
    Campo fuoco = Campo::Nessuno;
    bool Valida() const { return messaggio.isEmpty(); }
};
// `iva` and `contabile` are the selected years, null for none.
EsitoScelta VerificaScelta(const QString& data, const Esercizio* iva, const Esercizio* contabile,
                           const QString& monetaDefault);
// Fills the session data and the proposed date of the context from a checked choice.
void ImpostaSessione(Contesto& c, const QDate& data, const Esercizio& iva, const Esercizio& contabile);

// The notice shown when the date falls in no year of one kind or of both.
QString TestoEserciziNonTrovati();
// The refusal of a command that needs a chosen year while none is, with where years are made
// and chosen.
QString TestoNessunEsercizio();
QString TestoConversioneEuro();

// A year's dates against each other and against the other years of its kind: an empty text
// when they are good, else the message. `annoEscluso` is the year being changed (Null when
// adding), which cannot overlap itself.
QString ControllaDateEsercizio(db::Connessione& c, const QString& tipo, const QDate& inizio, const QDate& fine,
                               const QVariant& annoEscluso);

}  // namespace modEsercizi
