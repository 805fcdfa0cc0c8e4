#pragma once
// Journal articles: a header in GiornaleTestata with its double-entry rows in GiornaleRighe.
// Every posting of the program is such an article: the article of a registration with VAT
// (kind "D"), the payment and collection articles of its due dates (kind "M"), the articles
// without VAT and the closings. All of them are read and written here.
//
// Every row carries its debit and credit amounts both in lire and in euro: in a euro year the
// euro columns hold the amount and the lire columns 0; in a lire year the lire columns hold it
// and the euro columns its conversion. Reports read the columns of the year's currency.
//
// Writers take the caller's unit of work and never begin or commit one.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "accounting/ContestoContabile.h"
#include "platform/Importo.h"

namespace db { class Connessione; }
namespace modErroriCondivisione { class Scrittura; }

// One journal row.
struct RigaGiornale {
    std::optional<qint32> idRiga;     // the stored row as read; not used when writing
    std::optional<qint32> idTestata;  // the article the row belongs to, as read
    QString idConto;                  // three-level account code
    ::Importo ImportoDare;            // lire
    ::Importo ImportoAvere;
    ::Importo ImportoDareEuro;        // euro
    ::Importo ImportoAvereEuro;
    qint16 NumeroRiga = 0;            // position in the article, from 1
    QString Descrizione;
    std::optional<qint32> IdClifor;   // client or supplier of the row
    std::optional<QString> CDC;       // cost centre
};

// One article header.
struct TestataGiornale {
    std::optional<qint32> idTestata;  // none: not stored yet
    QDate DataArticolo;               // null date: Null
    QDate DataCompetenza;             // decides the accounting year of the article
    QString Descrizione;
    QString ContoDare;                // the debit account, or "DIVERSI"
    QString ContoAvere;
    ::Importo Importo;                // lire
    ::Importo ImportoEuro;
    std::optional<qint32> idPrimanota;  // the registration with VAT; none for an article without VAT
    QDateTime UltimaModifica;         // as read
    QString Tipo;                     // "D" registration, "M" payment; others leave what they like
    qint16 Link = 0;                  // the due date a payment article pays (LinkPrimanotaMovimenti)
    std::optional<qint32> idModello;  // template used to build the article
};

namespace modGiornale {

// Reads one article. By identifier (idTestata and Tipo, and for "M" also Link) or, when
// idTestata is none, by registration (idPrimanota and Tipo: the first article found). Not
// found: idTestata becomes none, the rows empty, the other fields keep their values.
void LeggiArticoloGiornale(db::Connessione& c, TestataGiornale& testata, QList<RigaGiornale>& righe);
// The rows of one article in their order.
QList<RigaGiornale> LeggiRigheGiornale(db::Connessione& c, qint32 idTestata);

// Stores the header (a new article when idTestata is none, else the stored one, which must
// still exist: 3167 otherwise) with the user and the time, then rewrites its rows. The caller's
// record is not changed; the stored article's identifier is returned.
qint32 ScriviArticoloGiornale(modErroriCondivisione::Scrittura& s, const contabilita::ContestoContabile& ctx,
                              const TestataGiornale& testata, const QList<RigaGiornale>& righe);
// Rewrites the rows of a stored article in place so that exactly the rows given remain,
// numbered from 1.
void ScriviRigheGiornale(modErroriCondivisione::Scrittura& s, qint32 idTestata, const QList<RigaGiornale>& righe);
// Deletes an article with its rows.
void EliminaArticoloGiornale(modErroriCondivisione::Scrittura& s, qint32 idTestata);

// A row with no account (blank) and all four amounts 0.
bool RigaGiornaleVuota(const RigaGiornale& riga);
// Drops the trailing empty rows (an empty row in the middle stays) and returns the count left.
int ContaRigheGiornale(QList<RigaGiornale>& righe);

// The amounts of a row in the currency of its year: setting one side fills the lire and the
// euro column of that side as the year's currency says; reading takes that currency's column.
void ImpostaDare(RigaGiornale& riga, const Importo& importo, contabilita::Moneta monetaEsercizio);
void ImpostaAvere(RigaGiornale& riga, const Importo& importo, contabilita::Moneta monetaEsercizio);
Importo Dare(const RigaGiornale& riga, contabilita::Moneta monetaEsercizio);
Importo Avere(const RigaGiornale& riga, contabilita::Moneta monetaEsercizio);
// The GiornaleRighe columns a report of a year in that currency sums.
QString ColonnaDare(contabilita::Moneta monetaEsercizio);
QString ColonnaAvere(contabilita::Moneta monetaEsercizio);

}  // namespace modGiornale
