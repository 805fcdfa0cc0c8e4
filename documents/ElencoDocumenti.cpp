/*
 * Prepares what a browse of documents reads: a temporary view for each kind, the key that orders
 * it, and the condition that narrows it. Sorgente creates the view on first use and returns its
 * name, so it can be called before every query on the same connection. Seleziona turns the boxes
 * of the window into a condition with its values, and ChiaveNellaSelezione applies that condition
 * to the view to find out whether a given document is listed.
 */
#include "documents/ElencoDocumenti.h"

#include "core/modTastiera.h"
#include "platform/Database.h"

namespace ElencoDocumenti {

QString Sorgente(db::Connessione& c, TipoDocumento tipo)
{
    const TipologiaDocumento& k = TipiDocumento::Di(tipo);
    const bool lettera = tipo == TipoDocumento::Fattura || tipo == TipoDocumento::Ddt;
    const QString numero = lettera ? QStringLiteral("CAST(T.Numero AS TEXT) || IFNULL(T.LetteraDopoNumero, '')")
                                   : QStringLiteral("CAST(T.Numero AS TEXT)");
    // A credit note takes its amounts back: listed below zero.
    const QString segno = tipo == TipoDocumento::Fattura ? QStringLiteral("(CASE WHEN T.TipoDocumento = 'N' THEN -1 ELSE 1 END)")
                                                         : QStringLiteral("1");
    // A missing amount counts as zero, so it does not turn the whole sum into NULL. A credit note
    // with 100 taxable and 22 VAT gives -122 here and -100 in the column without VAT.
    const QString importo = k.conImporti ? segno + QStringLiteral(" * (IFNULL(T.ImportoTotale, 0) + IFNULL(T.ImportoIVA, 0))")
                                         : QStringLiteral("NULL");
    const QString imponibile = k.conImporti ? segno + QStringLiteral(" * IFNULL(T.ImportoTotale, 0)") : QStringLiteral("NULL");
    const QString fatturato = tipo == TipoDocumento::Ddt
                                  ? QStringLiteral("CASE WHEN T.idFattura IS NOT NULL OR T.idFattAcc IS NOT NULL THEN 'S' ELSE 'N' END")
                                  : QStringLiteral("NULL");
    const QString nota = tipo == TipoDocumento::Fattura ? QStringLiteral("CASE WHEN T.TipoDocumento = 'N' THEN 'S' ELSE 'N' END")
                                                        : QStringLiteral("'N'");
    // The table names come from the kinds table, never from input. The inner join leaves out a
    // header whose party row is gone.
    const QString vista = QStringLiteral("Elenco") + k.Testata();
    // A view already present on the connection is kept as it stands. The second arg call fills the
    // lowest markers left, %10 to %13, so the arguments must keep this order.
    c.Esegui(QStringLiteral("CREATE TEMP VIEW IF NOT EXISTS %1 AS SELECT T.*, P.NomeAbituale AS %2, %3 AS %4, %5 AS %6, "
                            "%7 AS %8, %9 AS %10, %11 AS %12 FROM %13 AS T INNER JOIN CliFor AS P ON P.idCliFor = T.IdClifor")
                 .arg(vista, NomeAbituale, numero, NumeroMostrato, importo, ImportoConIVA, fatturato, Fatturato, nota)
                 .arg(NotaCredito, imponibile, ImportoSenzaIVA, k.Testata()));
    return vista;
}

// Invoices 12 and 12/A have the same year and number; the identifier at the end tells them apart
// and keeps the order fixed.
QStringList Chiave() { return {QStringLiteral("Anno"), QStringLiteral("Numero"), QStringLiteral("IdDocumento")}; }

QString CampoImporto(bool documentiIVACompresa)
{
    return documentiIVACompresa ? ImportoConIVA : ImportoSenzaIVA;
}

Selezione Seleziona(const QString& annoONumero, bool perNumero, std::optional<qint32> idCliFor)
{
    Selezione s;
    QStringList condizioni;
    // Text without a digit adds no condition, just like an empty box.
    const QString cifre = modTastiera::SoloCifre(annoONumero);
    if (!cifre.isEmpty()) {
        bool ok = false;
        const qint64 valore = cifre.toLongLong(&ok);
        condizioni << (perNumero ? QStringLiteral("Numero = ?") : QStringLiteral("Anno = ?"));
        // Too many digits for any number: a value no document has.
        s.valori << (ok ? valore : qint64(-1));
    }
    if (idCliFor) {
        condizioni << QStringLiteral("IdClifor = ?");
        s.valori << *idCliFor;
    }
    // The conditions and their values are in the same order, as binding by position requires: 2024
    // and party 7 give "Anno = ? AND IdClifor = ?" with 2024, 7.
    s.condizione = condizioni.join(QLatin1String(" AND "));
    return s;
}

std::optional<QVariantList> ChiaveNellaSelezione(db::Connessione& c, TipoDocumento tipo, const Selezione& s, qint32 idDocumento)
{
    QString dove = QStringLiteral("IdDocumento = ?");
    if (!s.condizione.isEmpty())
        dove += QStringLiteral(" AND ") + s.condizione;
    // The identifier's marker comes first in the condition, so its value must precede those of the
    // selection. Reading through the view also means that a document whose party is gone is not
    // found, even with an empty selection.
    const QList<QVariantList> righe = c.Righe(QStringLiteral("SELECT ") + Chiave().join(QLatin1String(", ")) + QStringLiteral(" FROM ")
                                                  + Sorgente(c, tipo) + QStringLiteral(" WHERE ") + dove,
                                              QVariantList{idDocumento} + s.valori);
    if (righe.isEmpty())
        return std::nullopt;
    return righe.first();
}

}  // namespace ElencoDocumenti
