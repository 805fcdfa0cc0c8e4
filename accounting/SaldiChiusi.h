#pragma once
// The balances of a year whose balance sheet is closed. The closings wrote those balances into
// the closing and reopening articles; a later article of that year changes them behind the
// reopening's back. Every save and deletion that posts to the journal describes what it takes
// out and what it puts in; when that moves the balances of a closed year, the user is asked
// once, No being the default. The closings themselves write without asking.
//
//     saldichiusi::Variazione v;
//     v.Togli(idTestata);                      // the stored article rewritten or deleted
//     v.Metti(competenza, righe);              // what is written instead
//     if (!saldichiusi::Conferma(ctx.Db(), domande, esiti, v, campo))
//         ... answered No: nothing is written ...

#include <QDate>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

#include "accounting/modGiornale.h"

namespace db { class Connessione; }
class Domande;
class Esiti;
struct Registrazione;

namespace saldichiusi {

// What an operation does to the journal as the balances see it: accounts, parties and amounts
// at their article's competence date. Stored articles are read only when some year is closed.
class Variazione {
public:
    // A stored article deleted or rewritten.
    void Togli(qint32 idTestata);
    // The stored articles of a registration with VAT; of one kind only when `tipo` is given.
    void TogliRegistrazione(qint32 idPrimanota, const QString& tipo = QString());
    // An article written.
    void Metti(const QDate& competenza, const QList<RigaGiornale>& righe);
    // Articles written at that competence date whose rows are built only by the write itself:
    // counted as a change of that date's year.
    void MettiData(const QDate& competenza);
    // What writing a registration's parts puts in: its article at `data` when `articolo`,
    // and its payment articles that pay a due date.
    void MettiRegistrazione(const Registrazione& parti, const QDate& data, bool articolo);

    const QList<qint32>& Testate() const { return m_testate; }
    const QList<std::pair<qint32, QString>>& Registrazioni() const { return m_registrazioni; }
    const QList<std::pair<QDate, QList<RigaGiornale>>>& Messi() const { return m_messi; }
    const QList<QDate>& Date() const { return m_date; }

private:
    QList<qint32> m_testate;
    QList<std::pair<qint32, QString>> m_registrazioni;
    QList<std::pair<QDate, QList<RigaGiornale>>> m_messi;
    QList<QDate> m_date;
};

// The years with the balance sheet closed whose balances (per account and party, in either
// currency) the change moves, earliest first.
QList<int> AnniCambiati(db::Connessione& c, const Variazione& v);

// The question about the closed year `anno`.
QString Domanda(int anno);

// Asks the question once, about the earliest year the change moves, when it moves any; true to
// go on (Yes, or no closed year touched). The answer is recorded in `esiti` with `campo`.
bool Conferma(db::Connessione& c, Domande& domande, Esiti& esiti, const Variazione& v, const QString& campo = QString());

// The same for the usual cases: articles written at a date (payments, batch invoices); the
// save of a registration's parts, `memorizzata` being the stored registration it replaces
// (its article counts only when `articolo` is rewritten; its payment articles always are);
// the deletion of a registration with VAT or of an article without VAT.
bool ConfermaData(db::Connessione& c, Domande& domande, Esiti& esiti, const QDate& competenza, const QString& campo = QString());
bool ConfermaRegistrazione(db::Connessione& c, Domande& domande, Esiti& esiti, std::optional<qint32> memorizzata,
                           const Registrazione& parti, const QDate& data, bool articolo, const QString& campo = QString());
bool ConfermaEliminaRegistrazione(db::Connessione& c, Domande& domande, qint32 idPrimanota);
bool ConfermaEliminaArticolo(db::Connessione& c, Domande& domande, qint32 idTestata);

}  // namespace saldichiusi
