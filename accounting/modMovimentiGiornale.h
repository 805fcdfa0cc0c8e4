#pragma once
// Payment articles of a registration with VAT: journal articles of kind "M" carrying the
// registration and the link number of the one due date they pay. While a registration is
// edited its payment articles live in the cache below; the payment window edits one of them
// at a time through the work article; the save deletes the stored ones and writes the cache
// again, after checking it against the due dates.

#include <QList>
#include <QStringList>
#include <optional>

#include "accounting/ContestoContabile.h"
#include "accounting/modGiornale.h"
#include "accounting/modScadenze.h"

// One payment article held in the cache. A slot whose link is 0 or less is empty space.
struct MovimentoGiornale {
    TestataGiornale Testata;
    QList<RigaGiornale> Righe;
};

struct CacheMovimentiGiornale {
    QList<MovimentoGiornale> Movimenti;
    int NMovimenti() const { return int(Movimenti.size()); }

    // The work article moved in and out of the cache by the payment window.
    TestataGiornale TestataMovimento;
    QList<RigaGiornale> RigheMovimento;
    int NRigheMovimento() const { return int(RigheMovimento.size()); }
};

namespace modMovimentiGiornale {

// Empties the cache.
void AzzeraMovimentiGiornale(CacheMovimentiGiornale& cache);
// Fills the cache with the stored payment articles of a registration, one per link. A second
// article with a link already loaded is left out (the next save deletes it); for each one the
// notice to show is returned.
QStringList CaricaMovimentiGiornale(db::Connessione& c, CacheMovimentiGiornale& cache, qint32 idPrimanota);
// The notice given for a payment article left out by the load.
QString TestoMovimentoScartato();
// Stores an article in the slot of its link, or in a new slot.
void MemorizzaMovimentoGiornale(CacheMovimentiGiornale& cache, const TestataGiornale& testata, const QList<RigaGiornale>& righe);
// The cached article of testata.Link. None cached: the rows empty and the header cleared
// (identifier, dates and template none, texts empty, amounts 0), keeping the link, the kind,
// the registration and the stamp the caller put there.
void LeggiMovimentoGiornale(const CacheMovimentiGiornale& cache, TestataGiornale& testata, QList<RigaGiornale>& righe);
// Unlinks the cached article of a due date being deleted: link 0 and amounts 0, so that it is
// not written back.
void AnnullaMovimentoGiornale(CacheMovimentiGiornale& cache, int link);
// Replaces the stored payment articles of the registration (with their rows) by the linked
// articles of the cache, each written as a new article.
void RegistraMovimentiGiornale(modErroriCondivisione::Scrittura& s, const contabilita::ContestoContabile& ctx,
                               const CacheMovimentiGiornale& cache, qint32 idPrimanota);
// The refusal of the first linked article of the cache (its date, then its competence date)
// that no recorded accounting year holds, read in the caller's unit; nothing when every one
// is held. A date the stored payment of the same link of registration `idPrimanota` already
// has is not checked: left where it is, as the registration left on its date.
std::optional<QString> DataSenzaEsercizio(modErroriCondivisione::Scrittura& s, const CacheMovimentiGiornale& cache,
                                          std::optional<qint32> idPrimanota);
// Checks the cache against the due dates, in order: duplicate links among the articles, among
// the due dates, then each linked article against its due date (paid, same amount within 10
// units of the default currency). Nothing when they agree, else the refusal to show.
std::optional<QString> ControllaLinkScadenze(const CacheMovimentiGiornale& cache, const QList<Scadenza>& scadenze,
                                             contabilita::Moneta monetaDefault);

}  // namespace modMovimentiGiornale
