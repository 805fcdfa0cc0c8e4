/*
 * Small VAT calculations without shared state, plus a check on the VAT codes of a period. The
 * amount functions derive one share by rounding and the other by subtraction, so the two add up to
 * the original. VerificaCodiciIVA looks for one offending row and hands it to CodiceMancante,
 * which throws.
 */
#include "fiscal/IVAPeriodo.h"

#include "accounting/modRigheIVA.h"
#include "core/modDate.h"
#include "platform/Database.h"

namespace ivaperiodo {

// The credit note flips the side: "A" gives credit, "A" with a credit note debit, "V" with a
// credit note credit.
bool LatoCredito(QStringView tipoIVA, bool notaAccredito)
{
    return (tipoIVA == u"A") != notaAccredito;
}

Ripartizione Ripartisci(const Importo& imponibile, const Importo& iva, double percDetr, bool lire)
{
    const int decimali = lire ? 0 : 2;
    Ripartizione r;
    // Wholly deductible, the common case: nothing to multiply.
    if (percDetr == 100.0) {
        r.ImponibileDetraibile = imponibile.Arrotonda(decimali);
        // Whatever the rounding cut off, so zero when the taxable already has the currency's
        // decimals.
        r.ImponibileIndetraibile = imponibile - r.ImponibileDetraibile;
        r.IVADetraibile = iva;
        return r;
    }
    // At 40 percent a taxable of 100.00 gives 40.00 here and leaves 60.00 non-deductible.
    r.ImponibileDetraibile = imponibile.Per(percDetr / 100.0).Arrotonda(decimali);
    r.ImponibileIndetraibile = imponibile - r.ImponibileDetraibile;
    RigaIVA riga;
    riga.ImportoIVA = iva;
    riga.PercDetr = percDetr;
    r.IVAIndetraibile = modRigheIVA::IvaIndetraibile(riga, lire ? Moneta::Lire : Moneta::Euro);
    r.IVADetraibile = iva - r.IVAIndetraibile;
    return r;
}

Importo QuotaIncassata(const Importo& pagato, const Importo& importo, const Importo& totale)
{
    if (totale.Zero())
        return Importo();
    // A payment of 610 on a total of 1220 with 220 of VAT collects 610 * 220 / 1220 = 110.
    return pagato.Per(importo).Diviso(totale);
}

// An invalid date becomes a null value, not an empty string.
QVariant DataDb(const QDate& d) { return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant(); }

void CodiceMancante(const QVariant& data, QStringView tipo, qint64 registro, qint64 progr, const QVariant& codice)
{
    const QString registroTipo = tipo == u"A"   ? QStringLiteral("acquisti")
                                 : tipo == u"V" ? QStringLiteral("vendite")
                                                : QStringLiteral("corrispettivi");
    const QDate giorno = QDate::fromString(data.toString().left(10), Qt::ISODate);
    throw ErroreDatiIVA(QStringLiteral("Il codice I.V.A. ") + (codice.isNull() ? QStringLiteral("(nessuno)") : codice.toString())
                        + QStringLiteral(" non esiste nella tabella dei codici I.V.A.: registrazione del ") + modDate::DataInTesto(giorno)
                        + QStringLiteral(", registro ") + registroTipo + QStringLiteral(" n. ") + QString::number(registro)
                        + QStringLiteral(", protocollo ") + QString::number(progr)
                        + QStringLiteral(". Correggere la registrazione: la stampa non è stata eseguita."));
}

void VerificaCodiciIVA(db::Connessione& c, const QDate& dal, const QDate& al, const QString& tipoIVA, int nRegistro)
{
    QString sql = QStringLiteral(
        "SELECT d.DataRegistrazione, d.TipoIVA, d.NRegistroIVA, d.progrIVA, r.idTabIVA FROM PrimanotaIVA r "
        "JOIN PrimanotaDocumenti d ON d.idPrimanota = r.idPrimanota "
        "WHERE d.DataRegistrazione BETWEEN ? AND ? "
        "AND NOT EXISTS (SELECT 1 FROM TabellaIVA t WHERE t.idTabIVA = r.idTabIVA)");
    QVariantList valori{DataDb(dal), DataDb(al)};
    if (!tipoIVA.isEmpty()) {
        sql += QStringLiteral(" AND d.TipoIVA = ?");
        valori << tipoIVA;
    }
    if (nRegistro > 0) {
        sql += QStringLiteral(" AND r.NRegistroIVA = ?");
        valori << nRegistro;
    }
    // One row is enough to stop the print, so the search ends at the earliest.
    sql += QStringLiteral(" ORDER BY d.DataRegistrazione, d.progrIVA LIMIT 1");
    const QList<QVariantList> righe = c.Righe(sql, valori);
    if (righe.isEmpty())
        return;
    const QVariantList& r = righe.first();
    CodiceMancante(r.at(0), r.at(1).toString(), r.at(2).toLongLong(), r.at(3).toLongLong(), r.at(4));
}

Importo MigliaiaPari(const Importo& lire)
{
    constexpr qint64 mille = 1000 * Importo::Scala;
    const qint64 v = lire.Decimillesimi();
    qint64 q = v / mille;
    qint64 resto = v % mille;
    // Division truncates toward zero; this turns it into a floor, so the remainder is never
    // negative and one test serves both signs.
    if (resto < 0) {
        resto += mille;
        --q;
    }
    // 2500 gives q 2 and an exact half, and stays at 2000; 3500 gives q 3, odd, and goes to 4000.
    // For -2500 the floor is -3, also odd, so the result is -2000.
    if (resto * 2 > mille || (resto * 2 == mille && (q % 2 != 0)))
        ++q;
    return Importo::DaDecimillesimi(q * mille);
}

}  // namespace ivaperiodo
