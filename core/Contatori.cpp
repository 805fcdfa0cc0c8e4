/*
 * Works out the next number of each numbering series in ProgrDocumenti, moves those counters, and
 * makes the text stamps that mark a save. A series is one row found by year and code; the
 * document, VAT and journal functions just choose the code and end in ProssimoNumero, which passes
 * the stored value through Successivo. Asking for a number reserves nothing: the caller has to
 * record the one it used with Alza, inside its own unit of work. NuovoTimbro is independent of the
 * counters and touches no database.
 */
#include "core/Contatori.h"

#include <QDateTime>
#include <cstdio>

#include "core/TipiDocumento.h"
#include "core/modErroriCondivisione.h"
#include "platform/Database.h"

namespace Contatori {

namespace {

const QString FormatoTimbro = QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz");

// Spaces around the digits are accepted, so " 2024 " gives 2024; text that is not a whole number
// leads to a lookup under year 0.
int AnnoDaTesto(const QString& anno)
{
    bool ok = false;
    const int a = anno.trimmed().toInt(&ok);
    return ok ? a : 0;
}

}  // namespace

qint32 Successivo(const QVariant& progressivo)
{
    // The sum is made in 64 bits so that a counter at 2147483647 becomes 2147483648 and is caught
    // by the next line instead of wrapping to a negative number. A stored 41 gives 42, and a Null
    // gives 1.
    const qint64 prossimo = progressivo.isNull() ? 1 : progressivo.toLongLong() + 1;
    // 0 is not a usable number: callers have to take it as the refusal for an exhausted series.
    return prossimo > NumeroMassimo ? 0 : qint32(prossimo);
}

qint32 ProssimoNumero(db::Connessione& c, int anno, const QString& codice)
{
    // Two calls with no Alza between them return the same number.
    return Successivo(
        c.Valore(QStringLiteral("SELECT Progressivo FROM ProgrDocumenti WHERE Anno = ? AND TipoDocumento = ?"), {anno, codice}));
}

qint32 ProssimoNumeroDocumento(db::Connessione& c, TipoDocumento tipo, const QString& anno)
{
    return ProssimoNumero(c, AnnoDaTesto(anno), documenti::Codice(tipo));
}

qint32 ProssimoNumeroPreventivo(db::Connessione& c, const QString& anno)
{
    return ProssimoNumeroDocumento(c, TipoDocumento::Preventivo, anno);
}
qint32 ProssimoNumeroDocGenerico(db::Connessione& c, const QString& anno)
{
    return ProssimoNumeroDocumento(c, TipoDocumento::DocGenerico, anno);
}
qint32 ProssimoNumeroOrdineCliente(db::Connessione& c, const QString& anno)
{
    return ProssimoNumeroDocumento(c, TipoDocumento::OrdineCliente, anno);
}
qint32 ProssimoNumeroOrdineFornitore(db::Connessione& c, const QString& anno)
{
    return ProssimoNumeroDocumento(c, TipoDocumento::OrdineFornitore, anno);
}
qint32 ProssimoNumeroDdt(db::Connessione& c, const QString& anno) { return ProssimoNumeroDocumento(c, TipoDocumento::Ddt, anno); }
qint32 ProssimoNumeroFattura(db::Connessione& c, const QString& anno)
{
    return ProssimoNumeroDocumento(c, TipoDocumento::Fattura, anno);
}
qint32 ProssimoNumeroFatturaAcc(db::Connessione& c, const QString& anno)
{
    return ProssimoNumeroDocumento(c, TipoDocumento::FatturaAcc, anno);
}

QString CodiceRegistroIva(const QString& base, int registro)
{
    // Register 1 keeps the bare code: "IVA_ACQ" with register 1 stays "IVA_ACQ", with register 2
    // it becomes "IVA_ACQ2".
    return registro == 1 ? base : base + QString::number(registro);
}

qint32 ProssimoProgressivoIvaAcquisti(db::Connessione& c, int anno, int registro)
{
    return ProssimoNumero(c, anno, CodiceRegistroIva(QStringLiteral("IVA_ACQ"), registro));
}
qint32 ProssimoProgressivoIvaVendite(db::Connessione& c, int anno, int registro)
{
    return ProssimoNumero(c, anno, CodiceRegistroIva(QStringLiteral("IVA_VEND"), registro));
}
qint32 ProssimoProgressivoCorrispettivi(db::Connessione& c, int anno, int registro)
{
    return ProssimoNumero(c, anno, CodiceRegistroIva(QStringLiteral("IVA_CORR"), registro));
}
qint32 ProssimoProgressivoGiornale(db::Connessione& c, int anno)
{
    return ProssimoNumero(c, anno, QStringLiteral("STA_GIORN"));
}

QVariant Valore(modErroriCondivisione::Scrittura& s, int anno, const QString& codice)
{
    // Returns the last number used without adding 1; Successivo turns it into the next one.
    return s.Valore(QStringLiteral("SELECT Progressivo FROM ProgrDocumenti WHERE Anno = ? AND TipoDocumento = ?"), {anno, codice});
}

void Alza(modErroriCondivisione::Scrittura& s, int anno, const QString& codice, qint32 numero, Verso verso)
{
    // Shared by the update and the existence check below, so that both look at the same row.
    const QString dove = QStringLiteral(" WHERE Anno = ? AND TipoDocumento = ?");
    QString sql = QStringLiteral("UPDATE ProgrDocumenti SET Progressivo = ?") + dove;
    QVariantList valori{numero, anno, codice};
    // With 50 stored and 40 asked, this condition matches no row and 50 stays. The IS NULL part is
    // needed because a comparison with NULL is never true, so an empty counter would otherwise not
    // be raised.
    if (verso == Verso::SoloInAlto) {
        sql += QStringLiteral(" AND (Progressivo IS NULL OR Progressivo < ?)");
        // The number is bound a second time, last, for the placeholder just added at the end of
        // the statement.
        valori << numero;
    }
    // Zero rows updated can mean that the row is missing or that it already stands at least as
    // high. The SELECT tells the two apart, so that the INSERT runs only for a missing row.
    if (s.Esegui(sql, valori) == 0 && !s.Valore(QStringLiteral("SELECT 1 FROM ProgrDocumenti") + dove, {anno, codice}).isValid())
        s.Esegui(QStringLiteral("INSERT INTO ProgrDocumenti (Anno, TipoDocumento, Progressivo) VALUES (?, ?, ?)"),
                 {anno, codice, numero});
}

bool Imposta(modErroriCondivisione::Scrittura& s, int anno, const QString& codice, qint32 numero)
{
    return s.Esegui(QStringLiteral("UPDATE ProgrDocumenti SET Progressivo = ? WHERE Anno = ? AND TipoDocumento = ?"),
                    {numero, anno, codice}) > 0;
}

namespace {

// The stamp's text without reading the format each time: one is made for every row saved.
QString TestoTimbro(const QDateTime& t)
{
    const QDate d = t.date();
    const QTime o = t.time();
    // Outside years 1 to 9999 the four-digit pattern below would not hold, so Qt formats the date.
    if (d.year() < 1 || d.year() > 9999)
        return t.toString(FormatoTimbro);
    char testo[32];
    const int n = std::snprintf(testo, sizeof testo, "%04d-%02d-%02d %02d:%02d:%02d.%03d", d.year(), d.month(), d.day(), o.hour(),
                                o.minute(), o.second(), o.msec());
    return QString::fromLatin1(testo, n);
}

}  // namespace

QString NuovoTimbro(const QString& precedente) { return NuovoTimbro(precedente, QDateTime::currentDateTime()); }

QString NuovoTimbro(const QString& precedente, const QDateTime& ora)
{
    // Compared as the text sorts: date and time as the wall clock shows them, without a zone, so
    // that the repeated autumn hour does not go back.
    QDateTime stampa(ora.date(), ora.time(), Qt::UTC);
    // Only text of the exact stamp shape, 23 characters with a space after the date, is compared;
    // with anything else, such as the empty text of a new row, the result is simply the time
    // given.
    if (precedente.size() == 23 && precedente.at(10) == u' ') {
        const QDate giorno = QDate::fromString(precedente.left(10), Qt::ISODate);
        const QTime orario = QTime::fromString(precedente.mid(11), QStringLiteral("hh:mm:ss.zzz"));
        const QDateTime prima(giorno, orario, Qt::UTC);
        // With 10:00:00.500 as both the previous stamp and the present time, the result is
        // 10:00:00.501. A clock set back is handled the same way: the stamp goes on from the
        // previous one.
        if (giorno.isValid() && orario.isValid() && prima >= stampa)
            stampa = prima.addMSecs(1);
    }
    static const QDateTime ultimo(QDate(9999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC);
    return TestoTimbro(stampa > ultimo ? ultimo : stampa);
}

}  // namespace Contatori
