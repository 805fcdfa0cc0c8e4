/*
 * Loads, computes, edits and stores the due dates of one registration. The list lives in memory
 * between calls: it is filled from PrimanotaMovimenti or rebuilt from the payment terms, may be
 * extended by hand, and is written back through a Scrittura. At save an entry's idMovimento
 * decides whether it rewrites a row or becomes a new one. Links are numbered from the list alone,
 * so they are told apart only within their registration. Separate helpers hold the list's sum
 * against a document amount, allowing for a credit note.
 */
#include "accounting/modScadenze.h"

#include <QSet>
#include <algorithm>

#include "accounting/ValoriDb.h"
#include "core/Contatori.h"
#include "core/modDate.h"
#include "core/modErroriCondivisione.h"
#include "core/modTesto.h"
#include "platform/Database.h"

using namespace contabilita;
using modErroriCondivisione::Scrittura;

namespace modScadenze {

namespace {

// The order must match the first four columns of both the UPDATE and the INSERT in SalvaScadenze,
// which append the row's or the registration's id for the last placeholder.
QVariantList ValoriScadenza(const Scadenza& e)
{
    return {DataDb(e.DataScadenza), e.Importo.PerDb(), DataDb(e.DataMovimento), e.Link};
}

}  // namespace

QList<Scadenza> CaricaScadenze(db::Connessione& c, qint32 idPrimanota)
{
    QList<Scadenza> elenco;
    const auto righe = c.Righe(QStringLiteral("SELECT idMovimento, idPrimanota, DataScadenza, Importo, DataMovimento, "
                                              "LinkGiornaleTestata FROM PrimanotaMovimenti WHERE idPrimanota = ? "
                                              "ORDER BY DataScadenza, idMovimento"),
                               {idPrimanota});
    elenco.reserve(righe.size());
    for (const QVariantList& r : righe) {
        Scadenza e;
        e.idMovimento = r.at(0).toInt();
        e.idPrimanota = r.at(1).toInt();
        e.DataScadenza = DataDaDb(r.at(2));
        e.Importo = Importo::DaDb(r.at(3));
        e.DataMovimento = DataDaDb(r.at(4));
        e.Link = r.at(5).toInt();
        elenco << e;
    }
    return elenco;
}

void SalvaScadenze(Scrittura& s, qint32 idPrimanota, const QList<Scadenza>& elenco)
{
    // The ids are read afresh, so an entry whose row has been deleted since it was loaded is
    // inserted again instead of updating nothing.
    const auto righe = s.Passo([&] {
        return s.Connessione().Righe(QStringLiteral("SELECT idMovimento FROM PrimanotaMovimenti WHERE idPrimanota = ?"),
                                     {idPrimanota});
    });
    QSet<qint32> memorizzate;
    for (const QVariantList& r : righe)
        memorizzate.insert(r.first().toInt());
    // Serves twice: it detects a second copy of a row and spares rewritten rows from deletion.
    // With rows 5 and 6 stored and a list of 5, a copy of 5 and a -1, row 5 is updated, row 6
    // deleted and two rows inserted.
    QSet<qint32> riscritte;
    QList<const Scadenza*> nuove;
    for (const Scadenza& e : elenco) {
        // An entry rewrites the row it was read from; a copy of the same row counts as new.
        if (e.idMovimento > 0 && memorizzate.contains(e.idMovimento) && !riscritte.contains(e.idMovimento)) {
            riscritte.insert(e.idMovimento);
            s.Esegui(QStringLiteral("UPDATE PrimanotaMovimenti SET DataScadenza = ?, Importo = ?, DataMovimento = ?, "
                                    "LinkGiornaleTestata = ? WHERE idMovimento = ?"),
                     ValoriScadenza(e) + QVariantList{e.idMovimento});
        } else {
            nuove << &e;
        }
    }
    for (const qint32 id : memorizzate)
        if (!riscritte.contains(id))
            s.Esegui(QStringLiteral("DELETE FROM PrimanotaMovimenti WHERE idMovimento = ?"), {id});
    // The list is not told the ids of the inserted rows: saving the same list again would delete
    // these rows and insert others.
    for (const Scadenza* e : nuove)
        s.Esegui(QStringLiteral("INSERT INTO PrimanotaMovimenti (DataScadenza, Importo, DataMovimento, LinkGiornaleTestata, "
                                "idPrimanota) VALUES (?, ?, ?, ?, ?)"),
                 ValoriScadenza(*e) + QVariantList{idPrimanota});
}

void SaldaConNotaAccredito(QList<Scadenza>& elenco, const QDate& data)
{
    for (Scadenza& e : elenco)
        if (e.DataMovimento.isNull())
            e.DataMovimento = data;
}

QString CondizioneIncasso(const QString& m, const QString& d)
{
    // Both names are pasted in as SQL text, so they must be aliases of the query. The payment is
    // matched on registration and link together, because link numbers repeat between
    // registrations. A missing registration counts as no credit note.
    return QStringLiteral("(%1.DataMovimento IS NOT NULL AND (COALESCE(%2.NotaAccredito, 'N') <> 'S' OR EXISTS (SELECT 1 FROM "
                          "GiornaleTestata pagamento WHERE pagamento.idPrimanota = %1.idPrimanota AND pagamento.Tipo = 'M' "
                          "AND pagamento.LinkPrimanotaMovimenti = %1.LinkGiornaleTestata)))")
        .arg(m, d);
}

Importo Somma(const QList<Scadenza>& elenco)
{
    Importo somma;
    for (const Scadenza& e : elenco)
        somma += e.Importo;
    return somma;
}

Importo Ridotte(db::Connessione& c, qint32 idPrimanota, const QList<Scadenza>& elenco, const Importo& base)
{
    // With a base of 100 and due dates of 80 the result is 20, provided a matching note exists.
    const Importo somma = Somma(elenco);
    if (elenco.isEmpty() || somma >= base)
        return Importo();
    const QList<QVariantList> righe = c.Righe(QStringLiteral("SELECT IdClifor, TipoIVA, NRegistroIVA, DataRegistrazione FROM "
                                                             "PrimanotaDocumenti WHERE idPrimanota = ? AND NotaAccredito = 'N'"),
                                              {idPrimanota});
    if (righe.isEmpty())
        return Importo();
    const QVariantList& r = righe.first();
    // Only the upper end of the period is checked: a registration of 10/03/2023 accepts notes
    // dated before 10/03/2024, including those older than itself.
    const bool nota = c.Valore(QStringLiteral("SELECT 1 FROM PrimanotaDocumenti WHERE NotaAccredito = 'S' AND IdClifor = ? "
                                              "AND TipoIVA = ? AND NRegistroIVA = ? AND DataRegistrazione < ? LIMIT 1"),
                               {r.at(0), r.at(1), r.at(2), DataDb(DataDaDb(r.at(3)).addYears(1))})
                          .isValid();
    return nota ? base - somma : Importo();
}

bool SommaCoerente(const QList<Scadenza>& elenco, const Importo& base, const Importo& ridotte)
{
    // The reduction must come from the list as it was read. Taken from the edited list it would
    // equal the list's own shortfall and accept it. With base 100 and reduction 20, sums of 100
    // and 80 pass, 90 does not.
    const Importo somma = Somma(elenco);
    return somma == base || (!ridotte.Zero() && somma == base - ridotte);
}

void TimbraRegistrazioneDellaScadenza(Scrittura& s, qint32 idMovimento)
{
    // An id with no row gives an empty result, and then nothing is stamped.
    const QList<QVariantList> letta = s.Passo([&] {
        return s.Connessione().Righe(QStringLiteral("SELECT d.idPrimanota, d.UltimaModifica FROM PrimanotaMovimenti m "
                                                    "JOIN PrimanotaDocumenti d ON d.idPrimanota = m.idPrimanota "
                                                    "WHERE m.idMovimento = ?"),
                                     {idMovimento});
    });
    // The new stamp always follows the stored one, also within the same millisecond.
    for (const QVariantList& r : letta)
        s.Esegui(QStringLiteral("UPDATE PrimanotaDocumenti SET UltimaModifica = ? WHERE idPrimanota = ?"),
                 {Contatori::NuovoTimbro(r.at(1).toString()), r.at(0)});
}

bool CalcolaScadenze(db::Connessione& c, QList<Scadenza>& elenco, const Importo& totale, qint32 idCondPag,
                     const QDate& dataDocumento, Moneta monetaDocumento, Moneta monetaDefault)
{
    const auto righe = c.Righe(QStringLiteral("SELECT Percentuale1, Percentuale2, Percentuale3, Percentuale4, Giorni1, Giorni2, "
                                              "Giorni3, Giorni4, FineMese1, FineMese2, FineMese3, FineMese4 FROM CondPag "
                                              "WHERE idCondPag = ?"),
                               {idCondPag});
    if (righe.isEmpty())
        return false;
    const QVariantList& cp = righe.first();
    // Conversion comes before rounding, since the decimals are those of the default currency.
    const auto quota = [&](double percentuale) {
        Importo importo = totale.Per(percentuale / 100.0);
        if (monetaDefault == Moneta::Euro && monetaDocumento == Moneta::Lire)
            importo = modTesto::LireInEuro(importo);
        else if (monetaDefault == Moneta::Lire && monetaDocumento == Moneta::Euro)
            importo = modTesto::EuroInLire(importo);
        return importo.Arrotonda(DecimaliMoneta(monetaDefault));
    };
    // Rounded one by one the instalments could pass the total: the last one takes what the
    // others leave of all the shares together.
    double tutte = 0;
    int ultima = -1;
    for (int k = 0; k < 4; ++k)
        if (const double percentuale = cp.at(k).toDouble(); percentuale != 0) {
            tutte += percentuale;
            ultima = k;
        }
    // For 10.01 at 33, 33 and 34 % the first two take 3.30 each and the last takes 3.41; rounded
    // alone it would be 3.40 and a cent would be lost.
    Importo resto = quota(tutte);
    // The stored ids go with the old entries, so a later save replaces the rows instead of
    // rewriting them. Terms with no percentage leave the list empty and still give true.
    elenco.clear();
    for (int k = 0; k < 4; ++k) {
        const double percentuale = cp.at(k).toDouble();
        if (percentuale == 0)
            continue;
        Scadenza e;
        e.Importo = k == ultima ? resto : quota(percentuale);
        resto -= e.Importo;
        // Percentages sit at 0 to 3, days at 4 to 7 and month-end flags at 8 to 11, so the third
        // instalment reads 2, 6 and 10.
        e.DataScadenza = DataScadenzaRata(dataDocumento, cp.at(4 + k).toInt(), cp.at(8 + k).toInt() != 0);
        e.Link = NuovoLinkScadenza(elenco);
        elenco << e;
    }
    return true;
}

QDate DataScadenzaRata(const QDate& data, int giorni, bool fineMese)
{
    if (!data.isValid())
        return QDate();
    QString testo = modDate::DataInTesto(data);
    // The month end is taken before the term is added: 15/01 at 60 days becomes 31/01, then 31/03.
    if (fineMese)
        testo = modDate::FineMese(testo);
    if (giorni != 0)
        testo = giorni % 30 == 0 ? modDate::AggiungiMesi(testo, giorni / 30) : modDate::AggiungiGiorni(testo, giorni);
    return modDate::ConvertiData(testo).value_or(QDate());
}

int NuovoLinkScadenza(const QList<Scadenza>& elenco)
{
    // Gaps are not refilled: links 1 and 3 give 4.
    int massimo = 0;
    for (const Scadenza& e : elenco)
        massimo = std::max(massimo, e.Link);
    return massimo + 1;
}

Scadenza InizializzaScadenza(const QList<Scadenza>& elenco)
{
    // idMovimento stays -1, which makes SalvaScadenze insert the entry.
    Scadenza e;
    e.Link = NuovoLinkScadenza(elenco);
    return e;
}

int AggiungiScadenza(QList<Scadenza>& elenco)
{
    elenco << InizializzaScadenza(elenco);
    return int(elenco.size()) - 1;
}

std::optional<int> AggiungiScadenzaResto(QList<Scadenza>& elenco, const Importo& totale, Moneta monetaDefault)
{
    if (totale.Zero())
        return std::nullopt;
    Importo somma;
    for (const Scadenza& e : elenco)
        somma += e.Importo;
    if (somma.Zero() || somma >= totale)
        return std::nullopt;
    // For a total of 100 and due dates of 60, the new one gets 40.
    Scadenza e = InizializzaScadenza(elenco);
    e.Importo = (totale - somma).Arrotonda(DecimaliMoneta(monetaDefault));
    elenco << e;
    return int(elenco.size()) - 1;
}

}  // namespace modScadenze
