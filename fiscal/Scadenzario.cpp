/*
 * Prints the due dates of a period as fixed-column lines read straight from a cursor.
 * ScriviScadenzario builds one query from the options, adding each condition together with its
 * value, then writes a line per row while it adds up a total and a subtotal. Subtotals close when
 * the party name changes, which works because the grouped query sorts by name first. Intestazione
 * makes the heading separately, so its column numbers must be kept in step with those of the rows.
 */
#include "fiscal/Scadenzario.h"

#include "core/modStampa.h"
#include "core/modTesto.h"
#include "platform/Cursore.h"
#include "platform/Database.h"
#include "platform/Importo.h"

namespace scadenzario {

namespace {

// The amount starts at column 76 and is 15 wide, so it ends at 90; the payment terms start at 92
// and, cut to 30, end at 121.
constexpr int Larghezza = 90;
constexpr int LarghezzaCondizioni = 121;

QString Data(const QString& iso)
{
    // Dates are stored as ISO text: cut, not parsed, into one string (three a line, every line).
    if (iso.size() < 10)
        return QString();
    // "2024-03-15" becomes "15/03/2024". Null or short text has already returned empty, which
    // leaves the payment column blank for an unpaid due date.
    const QChar c[] = {iso[8], iso[9], QLatin1Char('/'), iso[5], iso[6], QLatin1Char('/'), iso[0], iso[1], iso[2], iso[3]};
    return QString(c, 10);
}

QString Testo(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// LIKE with the typed text taken literally.
QString SenzaJolly(const QString& s)
{
    QString t = s;
    // The backslash goes first; done later, it would double the ones added before % and _. "A_5%"
    // becomes "A\_5\%", to be read with the ESCAPE clause of the query.
    t.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('%'), QStringLiteral("\\%")).replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return t;
}

}  // namespace

QStringList Intestazione(const Opzioni& o, const QString& ragioneSociale, const QDate& dataLavoro, bool stampante)
{
    const QString trattino(o.condizioniPagamento ? LarghezzaCondizioni : Larghezza, QLatin1Char('-'));
    // CLIENTI is padded to the nine characters of FORNITORI, so the dates start at the same column
    // for both.
    QString titolo = QStringLiteral("                 SCADENZARIO ") +
                     (o.clienti ? QStringLiteral("CLIENTI  ") : QStringLiteral("FORNITORI")) + QStringLiteral(" DAL ") +
                     Testo(o.dataIni) + QStringLiteral(" AL ") + Testo(o.dataFin);
    if (stampante)
        modStampa::AccodaInColonna(titolo, modStampa::SegnapostoPagina(), Larghezza + 1 - int(modStampa::SegnapostoPagina().size()));
    QString colonne;
    modStampa::AccodaInColonna(colonne, QStringLiteral("Scadenza"), 1);
    modStampa::AccodaInColonna(colonne, QStringLiteral("Pag./Inc."), 12);
    modStampa::AccodaInColonna(colonne, QStringLiteral("N. doc."), 23);
    modStampa::AccodaInColonna(colonne, QStringLiteral("Data doc."), 34);
    modStampa::AccodaInColonna(colonne, QStringLiteral("Nominativo"), 45);
    // Seven letters from column 84 end at 90, over the last digit of the right-aligned amounts.
    // The date on the first line ends there too, from column 81.
    modStampa::AccodaInColonna(colonne, QStringLiteral("Importo"), Larghezza - 6);
    QString prima = ragioneSociale;
    modStampa::AccodaInColonna(prima, Testo(dataLavoro), Larghezza - 9);
    return {prima, trattino, titolo, trattino, colonne, trattino};
}

void ScriviScadenzario(db::Connessione& c, modStampa::FileStampa& file, const Opzioni& o)
{
    QString sql = QStringLiteral(
        "SELECT m.DataScadenza, m.DataMovimento, d.NDocumento, d.DataDocumento, f.nomeAbituale, m.Importo, d.NotaAccredito, "
        "p.Descrizione FROM CliFor f JOIN PrimanotaDocumenti d ON d.IdClifor = f.idCliFor "
        "JOIN PrimanotaMovimenti m ON m.idPrimanota = d.idPrimanota JOIN CondPag p ON p.idCondPag = d.idCondPag "
        "WHERE m.DataScadenza >= ? AND m.DataScadenza <= ?");
    // Values are bound by position, so each condition below that has a placeholder must append its
    // value in the same step. ISO text compares in date order.
    QVariantList valori{o.dataIni.toString(Qt::ISODate), o.dataFin.toString(Qt::ISODate)};
    // A party marked 'E' can appear on both sides, and TipoIVA then decides which of its documents
    // belong to each. A Null TipoIVA matches neither condition.
    sql += o.clienti ? QStringLiteral(" AND f.ClienteOFornitore IN ('C', 'E') AND d.TipoIVA <> 'A'")
                     : QStringLiteral(" AND f.ClienteOFornitore IN ('F', 'E') AND d.TipoIVA = 'A'");
    if (o.soloSospesi)
        sql += QStringLiteral(" AND m.DataMovimento IS NULL");
    if (!o.nomeIni.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND f.nomeAbituale >= ?");
        valori << o.nomeIni;
    }
    if (!o.nomeFin.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND f.nomeAbituale <= ?");
        // The suffix carries the upper limit past longer names: "Ros" becomes "Roszzz", which
        // still takes in "Rossi".
        valori << o.nomeFin + QStringLiteral("zzz");
    }
    if (!o.tipo.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND f.Tipo LIKE ? ESCAPE '\\'");
        valori << SenzaJolly(o.tipo) + QLatin1Char('%');
    }
    if (o.idAgente) {
        sql += QStringLiteral(" AND f.idAgente = ?");
        valori << *o.idAgente;
    }
    if (o.condizioniPagamento && o.idCondPag) {
        sql += QStringLiteral(" AND p.idCondPag = ?");
        valori << *o.idCondPag;
    }
    // Name must come first when grouping, or one party would be split into several subtotals. The
    // movement id settles ties, so the order is repeatable.
    sql += o.raggruppa ? QStringLiteral(" ORDER BY f.nomeAbituale, m.DataScadenza, d.DataDocumento, m.idMovimento")
                       : QStringLiteral(" ORDER BY m.DataScadenza, f.nomeAbituale, d.DataDocumento, m.idMovimento");

    const int decimali = o.moneta == Moneta::Lire ? 0 : 2;
    const auto importo = [&](const Importo& i) { return modTesto::ImportoInColonna(modTesto::ValoreNumero(i), 15, decimali); };
    const QString linea(15, QLatin1Char('-'));
    Importo totale, subtotale;
    QString partePrecedente;
    // Tells the first row apart, which has no group before it to close; after the loop it tells
    // whether there was a row at all.
    bool primo = true;
    // The reset belongs to the closing: without it the next party would start from this one's
    // subtotal.
    const auto chiudiParte = [&] {
        file.Colonna(linea, 76);
        file.ScriviRiga();
        file.Colonna(importo(subtotale), 76);
        file.ScriviRiga();
        file.ScriviRiga();
        subtotale = Importo();
    };

    db::Cursore righe(c, sql);
    righe.Esegui(valori);
    while (righe.Successiva()) {
        const QString nome = righe.Testo(4);
        // The previous party is closed before anything of the new row is written or added.
        if (o.raggruppa && !primo && nome != partePrecedente)
            chiudiParte();
        primo = false;
        partePrecedente = nome;
        Importo i = Importo::DaDecimillesimi(righe.Intero(5));
        // A credit note lowers the sums: an invoice of 100 and a note of 30 total 70.
        if (righe.Testo(6) == QLatin1String("S"))
            i = -i;
        file.Colonna(Data(righe.Testo(0)), 1);
        file.Colonna(Data(righe.Testo(1)), 12);
        file.Colonna(righe.Testo(2), 23);
        file.Colonna(Data(righe.Testo(3)), 34);
        // Thirty characters from column 45 end at 74, leaving a blank before the amount.
        file.Colonna(nome.left(30), 45);
        file.Colonna(importo(i), 76);
        if (o.condizioniPagamento)
            file.Colonna(righe.Testo(7).left(30), 92);
        file.ScriviRiga();
        totale += i;
        subtotale += i;
    }
    // The loop closes a group when the next one begins, so the last is closed here.
    if (o.raggruppa && !primo)
        chiudiParte();
    // No total is printed when the period is empty or when credit notes cancel the invoices
    // exactly.
    if (!totale.Zero()) {
        file.Colonna(linea, 76);
        file.ScriviRiga();
        file.Colonna(QStringLiteral("Totale"), 45);
        file.Colonna(importo(totale), 76);
        file.ScriviRiga();
    }
}

}  // namespace scadenzario
