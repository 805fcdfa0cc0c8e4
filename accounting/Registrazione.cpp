/*
 * Holds the parts of one registration together and moves them between memory and database. The
 * caller writes the registration row first and passes its key; Scrivi then checks the payment
 * articles against the due dates and writes the parts in the same unit. Elimina takes parts and
 * row away by that key alone.
 */
#include "accounting/Registrazione.h"

#include "core/modErroriCondivisione.h"
#include "platform/Database.h"

using namespace contabilita;
using modErroriCondivisione::Scrittura;

Registrazione Registrazione::Leggi(db::Connessione& c, qint32 idPrimanota, QStringList* avvisi)
{
    Registrazione r;
    r.TestataArticolo.idPrimanota = idPrimanota;
    r.TestataArticolo.Tipo = QStringLiteral("D");
    // The key and kind "D" set above tell which article is wanted: payment articles of the same
    // registration are read apart, into the cache.
    modGiornale::LeggiArticoloGiornale(c, r.TestataArticolo, r.RigheArticolo);
    r.ElencoScadenze = modScadenze::CaricaScadenze(c, idPrimanota);
    r.RigheIVA = modRigheIVA::CaricaRigheIVA(c, idPrimanota, r.NRegistroIVA);
    const QStringList scartati = modMovimentiGiornale::CaricaMovimentiGiornale(c, r.CacheMovimentiGiornale, idPrimanota);
    if (avvisi)
        *avvisi << scartati;
    return r;
}

bool Registrazione::UsaModello(db::Connessione& c, qint32 idModello)
{
    TestataModello m;
    m.idModello = idModello;
    modModelli::LeggiModello(c, m);
    if (!m.Trovato) {
        // The template is read into a local header first, so a failed search leaves the former
        // header and rows in place with Trovato alone cleared.
        ModelloInUso.Trovato = false;
        return false;
    }
    ModelloInUso = m;
    RigheModello = modModelli::LeggiRigheModello(c, idModello);
    return true;
}

std::optional<QString> Registrazione::Scrivi(Scrittura& s, const ContestoContabile& ctx, qint32 idPrimanota,
                                             qint16 nRegistroIVA, bool scriviArticolo) const
{
    if (auto rifiuto = modMovimentiGiornale::ControllaLinkScadenze(CacheMovimentiGiornale, ElencoScadenze, ctx.MonetaDefault)) {
        // The registration row the caller wrote must not stay without its parts.
        s.Rinuncia();
        return rifiuto;
    }
    modScadenze::SalvaScadenze(s, idPrimanota, ElencoScadenze);
    modRigheIVA::SalvaRigheIVA(s, idPrimanota, nRegistroIVA, RigheIVA);
    if (scriviArticolo) {
        // The key and kind go onto a copy, because the method is const and a new registration's
        // article does not know its key yet.
        TestataGiornale t = TestataArticolo;
        t.idPrimanota = idPrimanota;
        t.Tipo = QStringLiteral("D");
        modGiornale::ScriviArticoloGiornale(s, ctx, t, RigheArticolo);
    }
    modMovimentiGiornale::RegistraMovimentiGiornale(s, ctx, CacheMovimentiGiornale, idPrimanota);
    return std::nullopt;
}

void Registrazione::Elimina(Scrittura& s, qint32 idPrimanota)
{
    // Rows go before their headers: the subquery finds them through GiornaleTestata, and with the
    // headers gone it would match nothing. The registration row goes last.
    s.Esegui(QStringLiteral("DELETE FROM GiornaleRighe WHERE idTestata IN (SELECT idTestata FROM GiornaleTestata "
                            "WHERE idPrimanota = ?)"),
             {idPrimanota});
    s.Esegui(QStringLiteral("DELETE FROM GiornaleTestata WHERE idPrimanota = ?"), {idPrimanota});
    s.Esegui(QStringLiteral("DELETE FROM PrimanotaMovimenti WHERE idPrimanota = ?"), {idPrimanota});
    s.Esegui(QStringLiteral("DELETE FROM PrimanotaIVA WHERE idPrimanota = ?"), {idPrimanota});
    s.Esegui(QStringLiteral("DELETE FROM PrimanotaDocumenti WHERE idPrimanota = ?"), {idPrimanota});
}
