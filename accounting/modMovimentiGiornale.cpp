/*
 * Holds the payment articles of a registration in memory between load and save, found by their
 * link number. The load fills the cache from the stored articles of kind "M", single articles are
 * then copied out and back by link, and unlinking sets the link to 0 instead of removing the slot.
 * The save deletes what is stored and writes the slots with a positive link again. The two checks
 * skip the same unlinked slots and only return a refusal text. DataSenzaEsercizio compares dates
 * with the stored articles, so it has to run before RegistraMovimentiGiornale replaces them.
 */
#include "accounting/modMovimentiGiornale.h"

#include <QSet>

#include "accounting/ValoriDb.h"
#include "core/EsercizioFiscale.h"
#include "core/modErroriCondivisione.h"
#include "platform/Database.h"

using namespace contabilita;
using modErroriCondivisione::Scrittura;

namespace modMovimentiGiornale {

namespace {

// The first slot of a link.
template <class Cache>
auto Slot(Cache& cache, int link) -> decltype(&cache.Movimenti.first())
{
    // The return type follows the constness of the cache: a const cache gives a pointer to const,
    // a mutable one a pointer that can be written through. It points into the list, so it must not
    // be kept across an append or a clear.
    for (auto& m : cache.Movimenti)
        if (m.Testata.Link == link)
            return &m;
    return nullptr;
}

QString Rifiuto(const char* motivo) { return QStringLiteral("Impossibile registrare i dati: ") + QString::fromUtf8(motivo); }

}  // namespace

void AzzeraMovimentiGiornale(CacheMovimentiGiornale& cache) { cache.Movimenti.clear(); }

QString TestoMovimentoScartato()
{
    return QStringLiteral("Per questo documento è stata trovata una registrazione di pagamento/incasso non corretta ed il "
                          "programma la ha eliminata. Si raccomanda di verificare le registrazioni di pagamento/incasso prima "
                          "di salvare le modifiche effettuate.");
}

QStringList CaricaMovimentiGiornale(db::Connessione& c, CacheMovimentiGiornale& cache, qint32 idPrimanota)
{
    // The cache is emptied first, so a load discards any edits not yet saved.
    AzzeraMovimentiGiornale(cache);
    QStringList avvisi;
    const auto articoli = c.Righe(QStringLiteral("SELECT idTestata, LinkPrimanotaMovimenti FROM GiornaleTestata "
                                                 "WHERE idPrimanota = ? AND Tipo = 'M' AND LinkPrimanotaMovimenti <> 0 "
                                                 "ORDER BY LinkPrimanotaMovimenti, idTestata"),
                                  {idPrimanota});
    std::optional<int> precedente;
    for (const QVariantList& a : articoli) {
        const int link = a.at(1).toInt();
        // The query sorts by link, so comparing with the previous row is enough to find
        // duplicates, and the lowest idTestata of a link is the one kept. Links 1, 1, 2 load the
        // first and third articles and give one notice. The optional starts empty and equals no
        // link, so the first article is never taken for a duplicate.
        if (precedente == link) {
            avvisi << TestoMovimentoScartato();
            continue;
        }
        precedente = link;
        MovimentoGiornale m;
        m.Testata.idTestata = a.at(0).toInt();
        m.Testata.Link = qint16(link);
        m.Testata.Tipo = QStringLiteral("M");
        modGiornale::LeggiArticoloGiornale(c, m.Testata, m.Righe);
        cache.Movimenti << m;
    }
    return avvisi;
}

void MemorizzaMovimentoGiornale(CacheMovimentiGiornale& cache, const TestataGiornale& testata, const QList<RigaGiornale>& righe)
{
    MovimentoGiornale* m = Slot(cache, testata.Link);
    if (!m) {
        cache.Movimenti << MovimentoGiornale();
        // Taken after the append, because growing the list can move its elements.
        m = &cache.Movimenti.last();
    }
    m->Testata = testata;
    m->Righe = righe;
}

void LeggiMovimentoGiornale(const CacheMovimentiGiornale& cache, TestataGiornale& testata, QList<RigaGiornale>& righe)
{
    if (const MovimentoGiornale* m = Slot(cache, testata.Link)) {
        testata = m->Testata;
        righe = m->Righe;
        return;
    }
    righe.clear();
    testata.idTestata.reset();
    testata.DataArticolo = QDate();
    testata.DataCompetenza = QDate();
    testata.idModello.reset();
    testata.ContoDare.clear();
    testata.ContoAvere.clear();
    testata.Descrizione.clear();
    testata.Importo = Importo();
    testata.ImportoEuro = Importo();
}

void AnnullaMovimentoGiornale(CacheMovimentiGiornale& cache, int link)
{
    // The loop does not stop at the first match, so no slot keeps the link. The slots stay in the
    // list and NMovimenti does not drop; it is link 0 that makes the checks and the save pass over
    // them.
    for (MovimentoGiornale& m : cache.Movimenti) {
        if (m.Testata.Link != link)
            continue;
        m.Testata.Link = 0;
        for (RigaGiornale& r : m.Righe)
            r.ImportoDare = r.ImportoAvere = r.ImportoDareEuro = r.ImportoAvereEuro = Importo();
    }
}

void RegistraMovimentiGiornale(Scrittura& s, const ContestoContabile& ctx, const CacheMovimentiGiornale& cache, qint32 idPrimanota)
{
    // The rows go before the headers because the subquery finds them through the headers; in the
    // opposite order it would select nothing and the rows would stay behind. There is no condition
    // on the link, so articles the load left out are deleted as well.
    s.Esegui(QStringLiteral("DELETE FROM GiornaleRighe WHERE idTestata IN (SELECT idTestata FROM GiornaleTestata "
                            "WHERE idPrimanota = ? AND Tipo = 'M')"),
             {idPrimanota});
    s.Esegui(QStringLiteral("DELETE FROM GiornaleTestata WHERE idPrimanota = ? AND Tipo = 'M'"), {idPrimanota});
    for (const MovimentoGiornale& m : cache.Movimenti) {
        if (m.Testata.Link <= 0)
            continue;
        // A copy, since the cache is const. Its old identifier belongs to a header just deleted,
        // so it is cleared before writing.
        TestataGiornale t = m.Testata;
        t.idPrimanota = idPrimanota;
        t.Tipo = QStringLiteral("M");
        t.idTestata.reset();
        modGiornale::ScriviArticoloGiornale(s, ctx, t, m.Righe);
    }
}

std::optional<QString> DataSenzaEsercizio(Scrittura& s, const CacheMovimentiGiornale& cache, std::optional<qint32> idPrimanota)
{
    using Data = EsercizioFiscale::DataDi;
    // True when the stored payment of this link already has that date in that column. With no
    // idPrimanota there is nothing stored to compare and the query is not run. The column name
    // cannot be bound as a value, so it is inserted in the text; it comes only from the two
    // literals below. A payment already stored on 10 May passes again with 10 May, while moving it
    // to 11 May makes the year check apply.
    const auto memorizzata = [&](int link, const QString& colonna, const QDate& giorno) {
        return idPrimanota
               && s.Valore(QStringLiteral("SELECT EXISTS (SELECT 1 FROM GiornaleTestata WHERE idPrimanota = ? AND Tipo = 'M' "
                                          "AND LinkPrimanotaMovimenti = ? AND %1 = ?)")
                               .arg(colonna),
                           {*idPrimanota, link, DataDb(giorno)})
                      .toBool();
    };
    for (const MovimentoGiornale& m : cache.Movimenti) {
        if (m.Testata.Link <= 0)
            continue;
        const struct {
            QDate giorno;
            QString colonna;
            Data quale;
        } date[] = {{m.Testata.DataArticolo, QStringLiteral("DataArticolo"), Data::Pagamento},
                    {m.Testata.DataCompetenza, QStringLiteral("DataCompetenza"), Data::CompetenzaPagamento}};
        // A date left empty puts the payment in no year.
        for (const auto& d : date)
            if (d.giorno.isValid() && !EsercizioFiscale::DataInEsercizioRegistrato(s, d.giorno)
                && !memorizzata(m.Testata.Link, d.colonna, d.giorno))
                return EsercizioFiscale::TestoDataSenzaEsercizio(d.giorno, d.quale);
    }
    return std::nullopt;
}

std::optional<QString> ControllaLinkScadenze(const CacheMovimentiGiornale& cache, const QList<Scadenza>& scadenze,
                                             Moneta monetaDefault)
{
    // Unlinked slots are left out, since several of them can have link 0 at once without being
    // duplicates.
    QSet<int> visti;
    for (const MovimentoGiornale& m : cache.Movimenti) {
        if (m.Testata.Link <= 0)
            continue;
        if (visti.contains(m.Testata.Link))
            return Rifiuto("nelle righe giornale c'è un valore di link duplicato");
        visti.insert(m.Testata.Link);
    }
    // The set is reused for the due dates; without emptying it, a due date would look like a
    // duplicate of the article that pays it.
    visti.clear();
    for (const Scadenza& e : scadenze) {
        if (visti.contains(e.Link))
            return Rifiuto("nelle righe scadenze c'è un valore di link duplicato");
        visti.insert(e.Link);
    }
    const Importo tolleranza = Importo::DaUnita(10);
    for (const MovimentoGiornale& m : cache.Movimenti) {
        if (m.Testata.Link <= 0)
            continue;
        // Links are known to be unique by now, so the first due date that matches is the only one.
        const Scadenza* trovata = nullptr;
        for (const Scadenza& e : scadenze)
            if (e.Link == m.Testata.Link) {
                trovata = &e;
                break;
            }
        if (!trovata)
            return Rifiuto("una registrazione sul libro giornale non ha la corrispondente scadenza");
        // A due date without a movement date counts as unpaid, and an article must not pay it.
        if (trovata->DataMovimento.isNull())
            return Rifiuto("una registrazione sul libro giornale corrisponde ad una scadenza non saldata");
        // The article carries its amount in both currencies; the one in the default currency is
        // compared with the due date.
        const Importo articolo = monetaDefault == Moneta::Lire ? m.Testata.Importo : m.Testata.ImportoEuro;
        // The sign of the difference does not matter and the limit itself is accepted: 100.00
        // against 110.00 passes, 100.00 against 110.01 is refused.
        if ((trovata->Importo - articolo).Assoluto() > tolleranza)
            return Rifiuto("una registrazione sul libro giornale corrisponde ad una scadenza con importo diverso");
    }
    return std::nullopt;
}

}  // namespace modMovimentiGiornale
