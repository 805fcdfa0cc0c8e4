/*
 * Reads, stores and deletes journal articles, translating between database rows and the header and
 * row records. Reading finds the header first and then uses its identifier to fetch the rows.
 * Storing follows the same order, because a new article has no identifier for its rows until its
 * header is inserted. The column lists, the copy functions and the value lists are tied together
 * only by position, so they must change together. The remaining functions work on rows in memory
 * and decide which of the lire and euro columns an amount goes to or comes from.
 */
#include "accounting/modGiornale.h"

#include "accounting/RiscritturaRighe.h"
#include "accounting/ValoriDb.h"
#include "core/modErroriCondivisione.h"
#include "core/modTesto.h"
#include "platform/Database.h"

using namespace contabilita;
using modErroriCondivisione::Scrittura;

namespace modGiornale {

namespace {

// CopiaTestata reads these by index (Tipo is 10, LinkPrimanotaMovimenti 11), so a column inserted
// in the middle shifts the fields after it without any error.
const QString ColonneTestata = QStringLiteral(
    "idTestata, DataArticolo, DataCompetenza, Descrizione, ContoDare, ContoAvere, Importo, ImportoEuro, idPrimanota, "
    "UltimaModifica, Tipo, LinkPrimanotaMovimenti, idModello");

// Same rule with CopiaRiga: the four amounts are indexes 3 to 6, lire before euro, and swapping
// two of them would still load but exchange debit and credit or the currencies.
const QString ColonneRiga = QStringLiteral(
    "idRiga, idTestata, idConto, ImportoDare, ImportoAvere, ImportoDareEuro, ImportoAvereEuro, NumeroRiga, Descrizione, "
    "IdClifor, CDC");

// Overwrites the whole record, including the idTestata, Tipo and Link the caller may have searched
// by.
void CopiaTestata(const QVariantList& r, TestataGiornale& t)
{
    t.idTestata = IdDaDb(r.at(0));
    t.DataArticolo = DataDaDb(r.at(1));
    t.DataCompetenza = DataDaDb(r.at(2));
    t.Descrizione = r.at(3).toString();
    t.ContoDare = r.at(4).toString();
    t.ContoAvere = r.at(5).toString();
    t.Importo = Importo::DaDb(r.at(6));
    t.ImportoEuro = Importo::DaDb(r.at(7));
    t.idPrimanota = IdDaDb(r.at(8));
    t.UltimaModifica = DataOraDaDb(r.at(9));
    t.Tipo = r.at(10).toString();
    t.Link = qint16(r.at(11).toInt());
    t.idModello = IdDaDb(r.at(12));
}

RigaGiornale CopiaRiga(const QVariantList& r)
{
    RigaGiornale g;
    g.idRiga = IdDaDb(r.at(0));
    g.idTestata = IdDaDb(r.at(1));
    g.idConto = r.at(2).toString();
    g.ImportoDare = Importo::DaDb(r.at(3));
    g.ImportoAvere = Importo::DaDb(r.at(4));
    g.ImportoDareEuro = Importo::DaDb(r.at(5));
    g.ImportoAvereEuro = Importo::DaDb(r.at(6));
    g.NumeroRiga = qint16(r.at(7).toInt());
    g.Descrizione = r.at(8).toString();
    g.IdClifor = IdDaDb(r.at(9));
    g.CDC = TestoNullabileDaDb(r.at(10));
    return g;
}

// The values of a row in the order of the rows' columns written by ScriviRigheGiornale.
QVariantList ValoriRiga(const RigaGiornale& r)
{
    // Leaves out idRiga, idTestata and NumeroRiga: the rewrite gets those column names separately,
    // and the position in the list takes the place of the number held in the record.
    return {TestoDb(r.idConto), r.ImportoDare.PerDb(), r.ImportoAvere.PerDb(), r.ImportoDareEuro.PerDb(),
            r.ImportoAvereEuro.PerDb(), TestoDb(r.Descrizione), NullabileDb(r.IdClifor), NullabileDb(r.CDC)};
}

// Sets both columns of one side together, so they cannot disagree. In a lire year 193627 lire is
// stored beside its conversion, 100 euro; in a euro year 100 euro is stored beside 0 lire.
void Imposta(Importo& lire, Importo& euro, const Importo& importo, Moneta moneta)
{
    if (moneta == Moneta::Lire) {
        lire = importo;
        euro = modTesto::LireInEuro(importo);
    } else {
        // Clears a lire amount that an earlier setting may have left in the row.
        lire = Importo();
        euro = importo;
    }
}

}  // namespace

void LeggiArticoloGiornale(db::Connessione& c, TestataGiornale& testata, QList<RigaGiornale>& righe)
{
    QList<QVariantList> trovate;
    // Tipo has to be filled in by the caller in all three searches. By registration the lowest
    // idTestata wins; for a payment article the link must match too, so the right identifier with
    // another due date counts as not found.
    if (!testata.idTestata)
        trovate = c.Righe(QStringLiteral("SELECT ") + ColonneTestata
                              + QStringLiteral(" FROM GiornaleTestata WHERE idPrimanota = ? AND Tipo = ? ORDER BY idTestata LIMIT 1"),
                          {NullabileDb(testata.idPrimanota), testata.Tipo});
    else if (testata.Tipo == QLatin1String("M"))
        trovate = c.Righe(QStringLiteral("SELECT ") + ColonneTestata
                              + QStringLiteral(" FROM GiornaleTestata WHERE idTestata = ? AND Tipo = ? AND LinkPrimanotaMovimenti = ?"),
                          {*testata.idTestata, testata.Tipo, testata.Link});
    else
        trovate = c.Righe(QStringLiteral("SELECT ") + ColonneTestata + QStringLiteral(" FROM GiornaleTestata WHERE idTestata = ? AND Tipo = ?"),
                          {*testata.idTestata, testata.Tipo});
    // Dropping the identifier also changes what a later save does: ScriviArticoloGiornale would
    // insert this record as a new article instead of updating one that is not there.
    if (trovate.isEmpty()) {
        testata.idTestata.reset();
        righe.clear();
        return;
    }
    // Must come before the rows are read: in the search by registration, idTestata is still empty
    // until this copy fills it.
    CopiaTestata(trovate.first(), testata);
    righe = LeggiRigheGiornale(c, *testata.idTestata);
}

QList<RigaGiornale> LeggiRigheGiornale(db::Connessione& c, qint32 idTestata)
{
    QList<RigaGiornale> righe;
    // idRiga settles the order of rows that share a NumeroRiga, so repeated reads return them
    // alike.
    const auto trovate = c.Righe(QStringLiteral("SELECT ") + ColonneRiga
                                     + QStringLiteral(" FROM GiornaleRighe WHERE idTestata = ? ORDER BY NumeroRiga, idRiga"),
                                 {idTestata});
    righe.reserve(trovate.size());
    for (const QVariantList& r : trovate)
        righe << CopiaRiga(r);
    return righe;
}

qint32 ScriviArticoloGiornale(Scrittura& s, const ContestoContabile& ctx, const TestataGiornale& testata,
                              const QList<RigaGiornale>& righe)
{
    // One list serves both statements, so the INSERT and the UPDATE must name their columns in
    // this order; the UPDATE adds the identifier at the end for its WHERE. The record's own
    // UltimaModifica is not used: the time of saving is written instead.
    const QVariantList valori = {DataDb(testata.DataArticolo), DataDb(testata.DataCompetenza), TestoDb(testata.Descrizione),
                                 TestoDb(testata.ContoDare), TestoDb(testata.ContoAvere), testata.Importo.PerDb(),
                                 testata.ImportoEuro.PerDb(), NullabileDb(testata.idPrimanota), TestoDb(testata.Tipo),
                                 testata.Link, NullabileDb(testata.idModello),
                                 ctx.NomeUtente, AdessoDb()};
    qint32 id = 0;
    if (!testata.idTestata) {
        s.Esegui(QStringLiteral("INSERT INTO GiornaleTestata (DataArticolo, DataCompetenza, Descrizione, ContoDare, ContoAvere, "
                                "Importo, ImportoEuro, idPrimanota, Tipo, LinkPrimanotaMovimenti, idModello, nomeUtente, "
                                "UltimaModifica) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 valori);
        // Taken before the rows are written, since their own inserts could replace the last
        // identifier.
        id = qint32(s.Connessione().UltimoId());
    } else {
        id = *testata.idTestata;
        const int cambiate = s.Esegui(
            QStringLiteral("UPDATE GiornaleTestata SET DataArticolo = ?, DataCompetenza = ?, Descrizione = ?, ContoDare = ?, "
                           "ContoAvere = ?, Importo = ?, ImportoEuro = ?, idPrimanota = ?, Tipo = ?, LinkPrimanotaMovimenti = ?, "
                           "idModello = ?, nomeUtente = ?, UltimaModifica = ? WHERE idTestata = ?"),
            valori + QVariantList{id});
        // No row changed means the header was deleted after the caller read it. Throwing here
        // stops the rows from being written for an article that has no header.
        if (cambiate == 0)
            throw db::ErroreDb(db::ErrRecordEliminato, db::DescrizioneErrore(db::ErrRecordEliminato));
    }
    ScriviRigheGiornale(s, id, righe);
    return id;
}

void ScriviRigheGiornale(Scrittura& s, qint32 idTestata, const QList<RigaGiornale>& righe)
{
    // The eight value columns must stay in the order of ValoriRiga, which supplies their values by
    // position.
    static const InsiemeRighe insieme{
        QStringLiteral("GiornaleRighe"), QStringLiteral("idRiga"), QStringLiteral("idTestata"), QStringLiteral("NumeroRiga"),
        {QStringLiteral("idConto"), QStringLiteral("ImportoDare"), QStringLiteral("ImportoAvere"), QStringLiteral("ImportoDareEuro"),
         QStringLiteral("ImportoAvereEuro"), QStringLiteral("Descrizione"), QStringLiteral("IdClifor"), QStringLiteral("CDC")}};
    RiscriviInPosto(s, insieme, idTestata, int(righe.size()), [&](int i) { return ValoriRiga(righe.at(i)); });
}

void EliminaArticoloGiornale(Scrittura& s, qint32 idTestata)
{
    // Rows go first, so that none is left pointing to a missing header between the two statements.
    // The counts are not checked: an article already gone is no error here, unlike in
    // ScriviArticoloGiornale.
    s.Esegui(QStringLiteral("DELETE FROM GiornaleRighe WHERE idTestata = ?"), {idTestata});
    s.Esegui(QStringLiteral("DELETE FROM GiornaleTestata WHERE idTestata = ?"), {idTestata});
}

// Description, party and cost centre are not looked at, so a row holding only those still counts
// as empty and ContaRigheGiornale drops it from the end.
bool RigaGiornaleVuota(const RigaGiornale& r)
{
    return r.idConto.trimmed().isEmpty() && r.ImportoDare.Zero() && r.ImportoAvere.Zero() && r.ImportoDareEuro.Zero()
           && r.ImportoAvereEuro.Zero();
}

// Shortens the caller's own list. With a filled row, an empty one, a filled one and two empty
// ones, the last two go and 3 is returned.
int ContaRigheGiornale(QList<RigaGiornale>& righe)
{
    while (!righe.isEmpty() && RigaGiornaleVuota(righe.last()))
        righe.removeLast();
    return int(righe.size());
}

// The credit side stays as it is, so moving an amount from one side to the other takes a call to
// ImpostaAvere as well.
void ImpostaDare(RigaGiornale& riga, const Importo& importo, Moneta monetaEsercizio)
{
    Imposta(riga.ImportoDare, riga.ImportoDareEuro, importo, monetaEsercizio);
}

void ImpostaAvere(RigaGiornale& riga, const Importo& importo, Moneta monetaEsercizio)
{
    Imposta(riga.ImportoAvere, riga.ImportoAvereEuro, importo, monetaEsercizio);
}

// Needs the same currency the row was set with: an amount set in a euro year and read as lire
// gives 0.
Importo Dare(const RigaGiornale& riga, Moneta monetaEsercizio)
{
    return monetaEsercizio == Moneta::Lire ? riga.ImportoDare : riga.ImportoDareEuro;
}

Importo Avere(const RigaGiornale& riga, Moneta monetaEsercizio)
{
    return monetaEsercizio == Moneta::Lire ? riga.ImportoAvere : riga.ImportoAvereEuro;
}

// Must choose the same column as Dare, or a report's sums would differ from the amounts shown row
// by row. The name carries no table prefix.
QString ColonnaDare(Moneta monetaEsercizio)
{
    return monetaEsercizio == Moneta::Lire ? QStringLiteral("ImportoDare") : QStringLiteral("ImportoDareEuro");
}

QString ColonnaAvere(Moneta monetaEsercizio)
{
    return monetaEsercizio == Moneta::Lire ? QStringLiteral("ImportoAvere") : QStringLiteral("ImportoAvereEuro");
}

}  // namespace modGiornale
