/*
 * Loads and saves the VAT rows of a registration, fills in their amounts from what is typed, and
 * totals them in their own currency or converted into another. The functions that compute tax look
 * up the rate of the code at every call and change only the row in memory; SalvaRigheIVA is what
 * stores it. An idTabIVA of -1 and a negative PercDetr mean "none" and "unknown", and the
 * calculations test for them before using the row.
 */
#include "accounting/modRigheIVA.h"

#include <algorithm>

#include "accounting/RiscritturaRighe.h"
#include "accounting/modConti.h"
#include "core/modErroriCondivisione.h"
#include "core/modTesto.h"
#include "platform/Database.h"

using namespace contabilita;
using modErroriCondivisione::Scrittura;

namespace modRigheIVA {

QList<RigaIVA> CaricaRigheIVA(db::Connessione& c, qint32 idPrimanota, qint16& nRegistroIVA)
{
    QList<RigaIVA> righe;
    // The left join keeps rows whose code is not in TabellaIVA. If they were missing from the
    // list, the next save would remove them from the archive, because it makes the stored rows
    // equal to the list.
    const auto lette = c.Righe(QStringLiteral("SELECT r.idRegistrazione, r.idPrimanota, r.idTabIVA, r.Imponibile, r.ImportoIVA, "
                                              "r.NRegistroIVA, t.PercDetr, t.idTabIVA FROM PrimanotaIVA r "
                                              "LEFT JOIN TabellaIVA t ON t.idTabIVA = r.idTabIVA "
                                              "WHERE r.idPrimanota = ? ORDER BY r.nOrdine, r.idRegistrazione"),
                               {idPrimanota});
    righe.reserve(lette.size());
    for (const QVariantList& l : lette) {
        RigaIVA r;
        r.idRegistrazione = l.at(0).toInt();
        r.idPrimanota = l.at(1).toInt();
        r.idTabIVA = l.at(2).isNull() ? -1 : l.at(2).toInt();
        r.Imponibile = Importo::DaDb(l.at(3));
        r.ImportoIVA = Importo::DaDb(l.at(4));
        // Each row overwrites the register number, so the last row read decides it.
        nRegistroIVA = qint16(l.at(5).toInt());
        // Column 7 is the code's identifier on the joined side, null when no code matched; the
        // percentage is then unknown. A code that exists with a null percentage reads as 0
        // instead.
        r.PercDetr = l.at(7).isNull() ? -1 : l.at(6).toDouble();
        righe << r;
    }
    return righe;
}

void SalvaRigheIVA(Scrittura& s, qint32 idPrimanota, qint16 nRegistroIVA, const QList<RigaIVA>& righe)
{
    static const InsiemeRighe insieme{QStringLiteral("PrimanotaIVA"), QStringLiteral("idRegistrazione"), QStringLiteral("idPrimanota"),
                                      QStringLiteral("nOrdine"),
                                      {QStringLiteral("idTabIVA"), QStringLiteral("Imponibile"), QStringLiteral("ImportoIVA"),
                                       QStringLiteral("NRegistroIVA")}};
    RiscriviInPosto(s, insieme, idPrimanota, int(righe.size()), [&](int i) {
        const RigaIVA& r = righe.at(i);
        // Same order as the columns in insieme. Every row gets the one register number passed in.
        return QVariantList{r.idTabIVA, r.Imponibile.PerDb(), r.ImportoIVA.PerDb(), nRegistroIVA};
    });
}

RigaIVA InizializzaRigaIVA() { return RigaIVA(); }

int AggiungiRigaIVA(QList<RigaIVA>& righe)
{
    righe << InizializzaRigaIVA();
    return int(righe.size()) - 1;
}

DatiCodiceIva LeggiCodiceIva(db::Connessione& c, qint32 idTabIVA)
{
    const auto r = c.Righe(QStringLiteral("SELECT Aliquota, PercDetr FROM TabellaIVA WHERE idTabIVA = ?"), {idTabIVA});
    if (r.isEmpty())
        return {};
    return {r.first().at(0).toDouble(), r.first().at(1).toDouble()};
}

bool ImpostaDaImponibileRiga(db::Connessione& c, RigaIVA& riga, Moneta monetaDefault)
{
    // A zero tax counts as not entered, so a row whose tax comes out as zero is computed again at
    // the next call.
    if (riga.idTabIVA == -1 || !riga.ImportoIVA.Zero())
        return false;
    const double aliquota = LeggiCodiceIva(c, riga.idTabIVA).Aliquota;
    riga.ImportoIVA = modConti::ImpostaDaImponibile(riga.Imponibile, aliquota, CodiceMoneta(monetaDefault));
    return true;
}

bool ScorporaLordoRiga(db::Connessione& c, RigaIVA& riga, const Importo& lordo, Moneta monetaDefault)
{
    if (riga.idTabIVA == -1)
        return false;
    const double aliquota = LeggiCodiceIva(c, riga.idTabIVA).Aliquota;
    const modConti::Scorporo sc = modConti::ScorporaLordo(lordo, aliquota, CodiceMoneta(monetaDefault));
    riga.Imponibile = sc.Imponibile;
    riga.ImportoIVA = sc.Imposta;
    return true;
}

Importo IvaIndetraibile(const RigaIVA& riga, Moneta moneta)
{
    if (riga.PercDetr < 0)
        return Importo();
    // With a tax of 22.00 and 40 percent deductible, 60 percent remains: 13.20. At 100 percent the
    // result is zero.
    return riga.ImportoIVA.Per((100.0 - riga.PercDetr) / 100.0).Arrotonda(DecimaliMoneta(moneta));
}

TotaliIVA CalcolaTotaliIVA(const QList<RigaIVA>& righe, Moneta moneta)
{
    TotaliIVA t;
    for (const RigaIVA& r : righe) {
        t.TotImponibile += r.Imponibile;
        t.TotIVA += r.ImportoIVA;
        // Rounded row by row before summing: two rows with a tax of 10.01 at 50 percent give 5.01
        // each, 10.02 in all, whereas the summed tax of 20.02 would give 10.01.
        t.TotIVAIndetraibile += IvaIndetraibile(r, moneta);
    }
    return t;
}

Importo TotaleRigaPerRiga(const QList<RigaIVA>& righe, Moneta da, Moneta a)
{
    Importo t;
    for (const RigaIVA& r : righe)
        t += modTesto::Converti(r.Imponibile, da, a) + modTesto::Converti(r.ImportoIVA, da, a);
    return t;
}

bool PostatoRigaPerRiga(const Importo& totale, const Importo& rigaPerRiga, bool rigaSenzaIVA, Moneta a)
{
    const Importo scarto = (totale - rigaPerRiga).Assoluto();
    // One lira, or 100 ten-thousandths of a euro, which is one cent.
    const Importo unita = a == Moneta::Lire ? Importo::DaUnita(1) : Importo::DaDecimillesimi(100);
    // In euro, 100.00 against 100.01 is accepted only if some row has no VAT; 100.00 against
    // 100.02 is refused either way.
    return scarto.Zero() || (rigaSenzaIVA && scarto == unita);
}

bool PostatoRigaPerRiga(const QList<RigaIVA>& righe, Moneta da, Moneta a, const Importo& totale)
{
    // The taxable amount must not be zero, so that a blank row, with both amounts zero, does not
    // allow the one-unit difference.
    const bool senzaIVA =
        std::any_of(righe.cbegin(), righe.cend(), [](const RigaIVA& r) { return r.ImportoIVA.Zero() && !r.Imponibile.Zero(); });
    return PostatoRigaPerRiga(totale, TotaleRigaPerRiga(righe, da, a), senzaIVA, a);
}

}  // namespace modRigheIVA
