/*
 * Prints two reports on clients or suppliers: debit, credit and balance of each, and a yearly list
 * of their VAT documents. Both build a query, read it row by row and place the values through an
 * Impaginatore using fixed column descriptions. In the first report the database does the sums by
 * name; in the second the code does them, closing a party when the name changes, and so depends on
 * the order of the rows. The headings are built apart and their texts must match the column
 * positions used for the rows.
 */
#include "fiscal/SituazioneCliFor.h"

#include "accounting/modStampeContabili.h"
#include "core/Contesto.h"
#include "core/TracciatoStampa.h"
#include "core/modDate.h"
#include "core/modStampa.h"
#include "platform/Cursore.h"
#include "platform/Database.h"
#include "platform/Importo.h"
#include "platform/Lettura.h"

namespace situazioneclifor {

namespace {

using modStampa::Allinea;
using modStampa::ColonnaStampa;
using modStampa::Formato;

QString Iso(const QDate& d) { return d.toString(Qt::ISODate); }

// Both words take nine characters, so what follows in a title keeps its column.
QString Tipo(bool clienti) { return clienti ? QStringLiteral("CLIENTI  ") : QStringLiteral("FORNITORI"); }

ColonnaStampa ColonnaImporto(int inizio, int larghezza, int decimali)
{
    return {.Larghezza = larghezza, .Allineamento = Allinea::Destra, .Tipo = Formato::Importo, .Decimali = decimali, .Inizio = inizio};
}

// Each width is the last column of its report: the balance runs from 64 to 78, the yearly total
// from 81 to 94.
constexpr int LarghezzaSituazione = 78;
constexpr int LarghezzaElenco = 94;

}  // namespace

QStringList IntestazioneSituazione(const OpzioniSituazione& o, const QString& ragioneSociale, const QDateTime& stampa,
                                   bool stampante)
{
    // A long name is cut: the date and time keep their columns, after a blank.
    const int colonna = LarghezzaSituazione - 15;
    // Date and time take 16 characters from column 63 to 78, so the name is cut to 61 and column
    // 62 stays blank.
    QString prima = ragioneSociale.left(colonna - 2);
    modStampa::AccodaInColonna(prima, stampa.toString(QStringLiteral("dd/MM/yyyy hh:mm")), colonna);
    QString titolo = QStringLiteral("SITUAZIONE CONTABILE ") + Tipo(o.Clienti) + QStringLiteral(" DAL ") + modDate::DataInTesto(o.DataIni)
                     + QStringLiteral(" AL ") + modDate::DataInTesto(o.DataFin);
    if (stampante)
        titolo += QString(11, u' ') + modStampa::SegnapostoPagina();
    const QString linea(LarghezzaSituazione, u'-');
    return {prima, linea, titolo, linea,
            QStringLiteral("Nominativo                                Dare           Avere           Saldo"), linea};
}

void ScriviSituazioneContabileCliFor(Contesto& ctx, modStampa::FileStampa& file, const OpzioniSituazione& o)
{
    db::Connessione& c = ctx.Db();
    const modStampeContabili::Colonne col(o.Moneta);
    // The party's filters and the period, once for each way.
    QVariantList v;
    // RigheGiornale returns the conditions as text and puts their values in v. With
    // EsercizioPrecedente the period starts from DataIniPrecedente instead.
    const QString filtri = o.RigheGiornale(o.EsercizioPrecedente ? o.DataIniPrecedente : o.DataIni, o.DataFin, v);
    // The debit and credit columns depend on the currency chosen. The two selects below are joined
    // with UNION ALL, since a plain UNION would merge equal rows: two movements of 100 for the
    // same party would count as one.
    const QString righe =
        QStringLiteral("SELECT CliFor.nomeAbituale AS nome, GiornaleRighe.%1 AS d, GiornaleRighe.%2 AS a ").arg(col.Dare, col.Avere);
    // Both ways of reaching a party added together: through its registrations, through the
    // rows tagged with it.
    const QString sql = QStringLiteral("SELECT nome, SUM(d), SUM(a) FROM (") + righe + FiltroCliFor::DaRegistrazione() + filtri
                        + QStringLiteral(" UNION ALL ") + righe + FiltroCliFor::DaRiga() + filtri
                        + QStringLiteral(") GROUP BY nome ORDER BY nome");

    const ColonnaStampa nome{.Larghezza = 30, .Inizio = 1};
    const ColonnaStampa dare = ColonnaImporto(32, 15, col.Decimali), avere = ColonnaImporto(48, 15, col.Decimali),
                        saldo = ColonnaImporto(64, 15, col.Decimali);
    modStampa::Impaginatore f(file);
    Importo totDare, totAvere;
    // Declared before the cursor, so it is destroyed after it and spans the whole read.
    db::Lettura lettura(c);
    db::Cursore k(c, sql);
    // The same conditions appear in both halves of the union, so their values are bound twice, in
    // the same order.
    k.Esegui(v + v);
    while (k.Successiva()) {
        // Rounding comes before adding, so the totals match the printed lines: with no decimals,
        // two parties of 10.4 print 10 each and total 20, not 21.
        const Importo d = Importo::DaDecimillesimi(k.Intero(1)).Arrotonda(col.Decimali);
        const Importo a = Importo::DaDecimillesimi(k.Intero(2)).Arrotonda(col.Decimali);
        // The comparison is on rounded amounts, so a difference that rounding removes counts as a
        // zero balance. A skipped party is left out of the totals too: the total balance is
        // unchanged, but debit and credit are lower by the same amount.
        if (o.SoloSaldoNonZero && d == a)
            continue;
        f.Testo(nome, k.Testo(0));
        f.Importo(dare, d);
        f.Importo(avere, a);
        // Debit less credit: 100 against 130 gives -30.
        f.Importo(saldo, d - a);
        f.ScriviRiga();
        totDare += d;
        totAvere += a;
    }
    // The closing lines are written even when no party was printed.
    f.Testo({.Inizio = 1, .Intera = true},
            QStringLiteral("                               --------------- --------------- ---------------"));
    f.ScriviRiga();
    f.Testo(nome, QStringLiteral("TOTALI"));
    f.Importo(dare, totDare);
    f.Importo(avere, totAvere);
    f.Importo(saldo, totDare - totAvere);
    f.ScriviRiga();
}

QStringList IntestazioneElenco(const OpzioniElenco& o, const QString& ragioneSociale, const QDate& dataLavoro, bool stampante)
{
    const int colonna = LarghezzaElenco - 9;
    // The date starts at column 85, so a name cut to 83 characters leaves column 84 blank.
    QString prima = ragioneSociale.left(colonna - 2);
    modStampa::AccodaInColonna(prima, modDate::DataInTesto(dataLavoro), colonna);
    // The 37 leading blanks leave room for the filter label, which replaces exactly as many
    // characters as it has, 16 or 19, so the rest of the title does not move.
    QString titolo = QString(37, u' ') + QStringLiteral("ELENCO ") + Tipo(o.Clienti) + QLatin1Char(' ') + QString::number(o.Anno);
    if (stampante)
        titolo += QString(28, u' ') + modStampa::SegnapostoPagina();
    if (o.Filtro == Nominativi::ConPartitaIVA)
        titolo.replace(0, 16, QStringLiteral("SOLO PARTITA IVA"));
    else if (o.Filtro == Nominativi::ConCodiceFiscale)
        titolo.replace(0, 19, QStringLiteral("SOLO CODICE FISCALE"));
    const QString linea(LarghezzaElenco, u'-');
    return {prima,
            linea,
            titolo,
            linea,
            QStringLiteral("    Ragione sociale           Indirizzo                      CAP   Città"),
            QStringLiteral("    P. I.V.A.   N.doc.    Imponibile         I.V.A.        Esenti       Escl/FC         Totale"),
            linea};
}

void ScriviElencoContabileCliFor(Contesto& ctx, modStampa::FileStampa& file, const OpzioniElenco& o)
{
    db::Connessione& c = ctx.Db();
    // These are the positions of the columns in the SELECT below, from 0. A column added or moved
    // there must be added or moved here as well.
    enum { Nome, Indirizzo, Cap, Citta, Provincia, PartitaIVA, IdPrimanota, Nota, Imponibile, Iva, Esente, Escluso };
    // Exempt: the old combined flag, or either of the two the VAT-code window writes.
    QString sql = QStringLiteral(
        "SELECT CliFor.nomeAbituale, CliFor.Indirizzo, CliFor.cap, CliFor.Citta, CliFor.Provincia, CliFor.PartitaIVA, "
        "PrimanotaDocumenti.idPrimanota, PrimanotaDocumenti.NotaAccredito, PrimanotaIVA.Imponibile, PrimanotaIVA.ImportoIVA, "
        "CASE WHEN 'S' IN (TabellaIVA.EsenteNonImponibile, TabellaIVA.Esente, TabellaIVA.NonImponibile) THEN 'S' ELSE 'N' END, "
        "TabellaIVA.EsclusoFuoriCampo "
        "FROM CliFor INNER JOIN PrimanotaDocumenti ON PrimanotaDocumenti.IdClifor = CliFor.idCliFor "
        "INNER JOIN PrimanotaIVA ON PrimanotaIVA.idPrimanota = PrimanotaDocumenti.idPrimanota "
        "INNER JOIN TabellaIVA ON TabellaIVA.idTabIVA = PrimanotaIVA.idTabIVA "
        "WHERE PrimanotaDocumenti.TipoIVA = ? AND PrimanotaDocumenti.DataRegistrazione >= ? "
        "AND PrimanotaDocumenti.DataRegistrazione <= ?");
    // TipoIVA picks sales or purchases, and the two dates take in the whole year, from 1 January
    // to 31 December.
    const QVariantList v{o.Clienti ? QStringLiteral("V") : QStringLiteral("A"), Iso(QDate(o.Anno, 1, 1)),
                         Iso(QDate(o.Anno, 12, 31))};
    if (o.Filtro == Nominativi::ConPartitaIVA)
        sql += QStringLiteral(" AND TRIM(COALESCE(CliFor.PartitaIVA, '')) <> ''");
    else if (o.Filtro == Nominativi::ConCodiceFiscale)
        sql += QStringLiteral(" AND TRIM(COALESCE(CliFor.CodiceFiscale, '')) <> ''");
    // A registration's VAT rows together, so that it counts once.
    sql += QStringLiteral(" ORDER BY CliFor.nomeAbituale, PrimanotaDocumenti.idPrimanota, PrimanotaIVA.idRegistrazione");

    const ColonnaStampa numero{.Larghezza = 3, .Allineamento = Allinea::Destra, .Tipo = Formato::Numero, .Inizio = 1};
    // These fields form the first line of a party, without gaps: name 5 to 30, address to 61,
    // postal code to 67, city to 92, province 93 and 94. The VAT number belongs to the second
    // line, with the document count and the amounts.
    const ColonnaStampa nome{.Larghezza = 26, .Inizio = 5}, indirizzo{.Larghezza = 31, .Inizio = 31}, cap{.Larghezza = 6, .Inizio = 62},
        citta{.Larghezza = 25, .Inizio = 68}, provincia{.Larghezza = 2, .Inizio = 93}, partitaIva{.Larghezza = 12, .Inizio = 5};
    const ColonnaStampa documenti{.Larghezza = 5, .Allineamento = Allinea::Destra, .Tipo = Formato::Numero, .Inizio = 17};
    const ColonnaStampa colImponibile = ColonnaImporto(23, 14, 2), colIva = ColonnaImporto(38, 14, 2), colEsenti = ColonnaImporto(53, 13, 2),
                        colEscluso = ColonnaImporto(67, 13, 2), colTotale = ColonnaImporto(81, 14, 2);

    // Used twice: for the party being read and for the whole list.
    struct Somme {
        qint64 documenti = 0;
        Importo imponibile, iva, esenti, escluso;
    };
    modStampa::Impaginatore f(file);
    // Writes the figures of a party and of the final totals alike. The last column adds the four
    // sums: 100 taxable, 22 VAT and 50 exempt give 172.
    const auto importi = [&](const Somme& s) {
        f.Numero(documenti, s.documenti);
        f.Importo(colImponibile, s.imponibile);
        f.Importo(colIva, s.iva);
        f.Importo(colEsenti, s.esenti);
        f.Importo(colEscluso, s.escluso);
        f.Importo(colTotale, s.imponibile + s.iva + s.esenti + s.escluso);
        f.ScriviRiga();
    };

    db::Lettura lettura(c);
    db::Cursore k(c, sql);
    k.Esegui(v);
    Somme parte, totale;
    QString nomeParte, partitaIvaParte;
    qint64 registrazione = 0;
    int numeroParte = 0;
    bool aperta = false;
    // Completes the open party with its second line and a blank one, adds its sums to the grand
    // total and clears them for the next party.
    const auto chiudi = [&] {
        f.Testo(partitaIva, partitaIvaParte);
        importi(parte);
        f.ScriviRiga();
        totale.documenti += parte.documenti;
        totale.imponibile += parte.imponibile;
        totale.iva += parte.iva;
        totale.esenti += parte.esenti;
        totale.escluso += parte.escluso;
        parte = Somme();
    };
    while (k.Successiva()) {
        const QString n = k.Testo(Nome);
        // The first row opens a party whatever its name, even an empty one, which would otherwise
        // equal the initial nomeParte.
        if (!aperta || n != nomeParte) {
            if (aperta)
                chiudi();
            aperta = true;
            nomeParte = n;
            // Kept aside because it is printed by chiudi, when the cursor is already on the next
            // party's row or past the end.
            partitaIvaParte = k.Testo(PartitaIVA);
            f.Numero(numero, ++numeroParte);
            f.Testo(nome, n);
            f.Testo(indirizzo, k.Testo(Indirizzo));
            f.Testo(cap, k.Testo(Cap));
            f.Testo(citta, k.Testo(Citta));
            f.Testo(provincia, k.Testo(Provincia));
            f.ScriviRiga();
            registrazione = k.Intero(IdPrimanota);
            // The first row of a party is its first document. After that the count rises when the
            // registration changes: rows of registrations 7, 7 and 9 count as two documents.
            parte.documenti = 1;
        } else if (k.Intero(IdPrimanota) != registrazione) {
            registrazione = k.Intero(IdPrimanota);
            ++parte.documenti;
        }
        const bool nota = k.Testo(Nota) == QLatin1String("S");
        Importo imponibile = Importo::DaDecimillesimi(k.Intero(Imponibile));
        Importo iva = Importo::DaDecimillesimi(k.Intero(Iva));
        // Both amounts of a credit note change sign, so it reduces the sums, yet it still counts
        // as a document.
        if (nota) {
            imponibile = -imponibile;
            iva = -iva;
        }
        // Each taxable amount goes into a single sum. A VAT code flagged both exempt and excluded
        // counts as exempt, because that test comes first.
        if (k.Testo(Esente) == QLatin1String("S"))
            parte.esenti += imponibile;
        else if (k.Testo(Escluso) == QLatin1String("S"))
            parte.escluso += imponibile;
        else
            parte.imponibile += imponibile;
        // The VAT is added whichever sum took the taxable amount.
        parte.iva += iva;
    }
    // The last party has no following row to close it. With no rows nothing is open, and the
    // totals below are still printed.
    if (aperta)
        chiudi();
    f.Testo({.Inizio = 1, .Intera = true},
            QStringLiteral("                 ----   ------------   ------------  ------------  ------------   ------------"));
    f.ScriviRiga();
    importi(totale);
}

}  // namespace situazioneclifor
