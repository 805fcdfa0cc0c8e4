// The period lists of documents as the report file holds them for the viewer: the page-header
// lines of every kind, invoice lists with a credit note and withholding in the three totals
// modes, delivery notes billed by either invoice kind, an empty period, orders to fulfil.
#include <QtTest>

#include "DatiProva.h"
#include "Fixture.h"
#include "core/modDatabase.h"
#include "core/modOpzioni.h"
#include "core/modStampa.h"
#include "documents/EleBollFatt.h"
#include "platform/Database.h"

using namespace EleBollFatt;

namespace {

// Shows the written lines whole when they differ.
#define CONFRONTA_RIGHE(attuali, attese)                                                                 \
    do {                                                                                                 \
        const QStringList a_ = (attuali);                                                                \
        if (a_ != (attese))                                                                              \
            qInfo().noquote() << "SCRITTE" << QTest::currentDataTag() << "\n" + a_.join(u'\n') << "\nFINE"; \
        QCOMPARE(a_, attese);                                                                            \
    } while (false)

// Ties a test company to the report code: the constructor fills the database, and Elenco() writes
// a list through the real file writer and reads it back as lines. Each test builds its own Ditta
// and may add documents before asking for the list. ctx is a reference into amb, so amb must stay
// declared before it; the other order would bind ctx to a member not yet built.
struct Ditta {
    AmbienteTest amb;
    Contesto& ctx = amb.contesto;
    qint64 rossi = 0, bianchi = 0, verdi = 0;

    // The order matters: the company is entered and its database opened before the options are set
    // and the rows are inserted through ctx. The working date set here, 31/03/2024, is the one the
    // tests expect at the right end of the first header line.
    Ditta()
    {
        amb.EntraInDitta(QStringLiteral("Elenchi"));
        modDatabase::ApriDatabase();
        ctx.Opzioni = modOpzioni::OpzioniPredefinite();
        ctx.Opzioni.MonetaDefault = QStringLiteral("E");
        ctx.Sessione.DataDiLavoro = QDate(2024, 3, 31);
        // A fixed name of 10 characters with an empty second part lets intestazione() compute the
        // blanks between name and date.
        c().Esegui(QStringLiteral("UPDATE DatiAzienda SET RagioneSociale1 = 'BREVIX SRL', RagioneSociale2 = ''"));
        // The two clients differ in Tipo, A against B, which selezioneDelCliente() relies on to
        // tell them apart.
        rossi = datiprova::CliFor(QStringLiteral("ROSSI"), QStringLiteral("C"), {{QStringLiteral("Tipo"), QStringLiteral("A")}});
        bianchi = datiprova::CliFor(QStringLiteral("BIANCHI COSTRUZIONI GENERALI SPA"), QStringLiteral("C"),
                                    {{QStringLiteral("Tipo"), QStringLiteral("B")}});
        verdi = datiprova::CliFor(QStringLiteral("VERDI"), QStringLiteral("F"));
        const qint64 condPag = datiprova::Inserisci(QStringLiteral("CondPag"), {{QStringLiteral("Descrizione"), QStringLiteral("30 gg d.f.")}});
        // By date: ROSSI, BIANCHI, ROSSI; the credit note of ROSSI carries a withholding too.
        Fattura(1, "2024-03-05", rossi, "F", 100, 22, "S", 20, condPag);
        // Number 3 is dated before number 2, so a list by date reads 1, 3, 2 while one by number
        // would read 1, 2, 3. This also puts BIANCHI between the two ROSSI documents, which makes
        // ROSSI form two separate groups in date order.
        Fattura(3, "2024-03-07", bianchi, "F", 200, 44, "N", 0, QVariant());
        // The credit note is stored with positive amounts and becomes negative only in the list:
        // 50 and 11 print as -50,00 and -11,00. Its withholding of 10 keeps its sign.
        Fattura(2, "2024-03-10", rossi, "N", 50, 11, "S", 10, QVariant());
        // Its large amounts would show at once in the expected total of 250,00 if the period were
        // not applied.
        Fattura(9, "2024-04-02", rossi, "F", 999, 99, "N", 0, QVariant());  // outside the period
    }
    db::Connessione& c() { return ctx.Db(); }

    // Inserts one invoice of 2024 and returns its id, which elencoBolle() uses as the link from a
    // delivery note. tipo is "F" for an invoice or "N" for a credit note; a null condPag leaves
    // the invoice without payment terms.
    qint64 Fattura(int numero, const char* data, qint64 cliente, const char* tipo, double imponibile, double iva,
                   const char* ritenuta, double importoRitenuta, const QVariant& condPag)
    {
        return datiprova::Inserisci(QStringLiteral("TestataFatture"),
                                    {{QStringLiteral("Numero"), numero}, {QStringLiteral("Anno"), 2024},
                                     {QStringLiteral("Data"), QString::fromLatin1(data)}, {QStringLiteral("IdClifor"), cliente},
                                     {QStringLiteral("Moneta"), QStringLiteral("E")}, {QStringLiteral("TipoDocumento"), QString::fromLatin1(tipo)},
                                     {QStringLiteral("ImportoTotale"), imponibile}, {QStringLiteral("ImportoIVA"), iva},
                                     {QStringLiteral("UsaRitenutaAcconto"), QString::fromLatin1(ritenuta)},
                                     {QStringLiteral("ImportoRitAcc"), importoRitenuta}, {QStringLiteral("idCondPag"), condPag}});
    }

    // The report file as the viewer gets it: the header lines, then the body.
    QStringList Elenco(const Richiesta& r, bool stampante = false)
    {
        // The directory is deleted when this object goes out of scope, so the file has to be read
        // into memory before the method returns.
        QTemporaryDir dir;
        const QString percorso = dir.filePath(QStringLiteral("KZ_elenco"));
        modStampa::FileStampa f(true);
        if (!f.ApriFileStampa(percorso))
            return {QStringLiteral("<file non aperto>")};
        // Each header line goes in whole at column 1, so the six header lines always come first in
        // the result. That is why the tests take the body with mid(6).
        for (const QString& riga : Intestazione(ctx, r, stampante)) {
            f.Colonna(riga, 1);
            f.ScriviRiga();
        }
        ScriviElenco(ctx, f, r);
        // The file is closed before it is opened again for reading, so that the lines read back
        // are the complete report.
        f.ChiudiFileStampa();
        QFile letto(percorso);
        letto.open(QIODevice::ReadOnly);
        // The split expects CR LF line ends. The end of the last line leaves one empty string
        // behind, and only that one is removed, so blank lines inside the report survive and can
        // be compared.
        QStringList righe = QString::fromUtf8(letto.readAll()).split(QStringLiteral("\r\n"));
        if (!righe.isEmpty() && righe.last().isEmpty())
            righe.removeLast();
        // Column padding at the end of a line is cut, so the expected texts carry no trailing
        // blanks. A line made only of blanks becomes an empty string, like the separators after
        // the subtotals.
        for (QString& l : righe)
            while (l.endsWith(u' ')) l.chop(1);
        return righe;
    }
};

// A request for the whole of March 2024 with the remaining fields at their defaults. Tests change
// only the fields they are about, so a changed default in Richiesta would reach all the lists.
Richiesta Marzo(TipoDocumento tipo)
{
    Richiesta r;
    r.tipo = tipo;
    r.dal = QDate(2024, 3, 1);
    r.al = QDate(2024, 3, 31);
    return r;
}

}  // namespace

class tst_EleBollFatt : public QObject {
    Q_OBJECT

private slots:
    // Each kind's title, rule length and headings; the page slot only for the printer.
    void intestazione_data()
    {
        // The kind travels as an int in the data table and is cast back to TipoDocumento in the
        // test.
        QTest::addColumn<int>("tipo");
        QTest::addColumn<bool>("ritenute");
        QTest::addColumn<bool>("condizioni");
        QTest::addColumn<QString>("titolo");
        QTest::addColumn<QString>("colonne");
        const QString standard = QStringLiteral("Numero Data       Cliente                      Imponibile        I.V.A.        Totale");
        QTest::newRow("bolle") << int(TipoDocumento::Ddt) << false << false
                               << "            ELENCO DOCUMENTI DI TRASPORTO DAL 01/03/2024 AL 31/03/2024             Pag. @@@"
                               << "Numero Data       Cliente                     Colli    Peso Causale                 Fattura";
        // The title is centred in the width left of the 8 characters of the page slot: 85 - 8 =
        // 77, less 43 for the title, gives 17 blanks on each side. With an odd remainder the extra
        // blank goes to the right, as for the quotes: 77 - 46 = 31, so 15 and 16.
        QTest::newRow("fatture") << int(TipoDocumento::Fattura) << false << false
                                 << "                 ELENCO FATTURE DAL 01/03/2024 AL 31/03/2024                 Pag. @@@" << standard;
        // The withholding column widens the title line too: 99 - 8 = 91, less 43, leaves 24 blanks
        // on each side.
        QTest::newRow("fatture con ritenute") << int(TipoDocumento::Fattura) << true << false
                                              << "                        ELENCO FATTURE DAL 01/03/2024 AL 31/03/2024                        Pag. @@@"
                                              << standard + "  Rit. acconto";
        // Payment terms lengthen the rule to 116 but not the title line, which stays centred over
        // the 85 characters of the plain list. The title is therefore the same as in the row
        // without options.
        QTest::newRow("fatture con condizioni") << int(TipoDocumento::Fattura) << false << true
                                                << "                 ELENCO FATTURE DAL 01/03/2024 AL 31/03/2024                 Pag. @@@"
                                                << standard + " Condizioni di pagamento";
        QTest::newRow("fatture accompagnatorie") << int(TipoDocumento::FatturaAcc) << false << false
                                                 << "         ELENCO FATTURE ACCOMPAGNATORIE DAL 01/03/2024 AL 31/03/2024         Pag. @@@"
                                                 << standard;
        QTest::newRow("ordini fornitore") << int(TipoDocumento::OrdineFornitore) << false << false
                                          << "            ELENCO ORDINI FORNITORE DAL 01/03/2024 AL 31/03/2024             Pag. @@@"
                                          << "Numero Data       Fornitore                    Imponibile        I.V.A.        Totale";
        QTest::newRow("preventivi") << int(TipoDocumento::Preventivo) << false << false
                                    << "               ELENCO PREVENTIVI DAL 01/03/2024 AL 31/03/2024                Pag. @@@" << standard;
        QTest::newRow("ordini cliente") << int(TipoDocumento::OrdineCliente) << false << false
                                        << "             ELENCO ORDINI CLIENTE DAL 01/03/2024 AL 31/03/2024              Pag. @@@" << standard;
        QTest::newRow("documenti generici") << int(TipoDocumento::DocGenerico) << false << false
                                            << "           ELENCO DOCUMENTI GENERICI DAL 01/03/2024 AL 31/03/2024            Pag. @@@"
                                            << standard;
    }
    // Builds the header twice from the same request, for the printer and for the screen. The first
    // is compared in full, the second through what it shares with the first.
    void intestazione()
    {
        QFETCH(int, tipo);
        QFETCH(bool, ritenute);
        QFETCH(bool, condizioni);
        QFETCH(QString, titolo);
        QFETCH(QString, colonne);
        Ditta d;
        Richiesta r = Marzo(TipoDocumento(tipo));
        r.ritenute = ritenute;
        r.condizioniPagamento = condizioni;
        const QStringList stampa = Intestazione(d.ctx, r, true);
        // The plain list is 85 wide: 44 characters up to the amounts, three columns of 13 and two
        // blanks between them. Withholding adds a blank and 13 more, payment terms add 31, and
        // delivery notes have their own fixed width of 91.
        const int lunghezza = TipoDocumento(tipo) == TipoDocumento::Ddt ? 91 : 85 + (ritenute ? 14 : 0) + (condizioni ? 31 : 0);
        const QString linea(lunghezza, u'-');
        // The firm name and the date take 10 characters each, hence the 20: at width 85 there are
        // 65 blanks between them, and the date ends exactly where the rule does.
        QCOMPARE(stampa, (QStringList{QStringLiteral("BREVIX SRL") + QString(lunghezza - 20, u' ') + QStringLiteral("31/03/2024"), linea,
                                      titolo, linea, colonne, linea}));
        // On screen the title keeps the same left padding but stops after the period. What the
        // printed title has beyond that point must be, once trimmed, just the page placeholder.
        const QStringList video = Intestazione(d.ctx, r, false);
        QVERIFY(video.at(2).endsWith(QStringLiteral("DAL 01/03/2024 AL 31/03/2024")));
        QVERIFY(titolo.startsWith(video.at(2)));
        QCOMPARE(titolo.mid(video.at(2).size()).trimmed(), modStampa::SegnapostoPagina());
    }

    // A firm name longer than the rule: no blanks before the date.
    void ragioneSocialeLunga()
    {
        Ditta d;
        d.c().Esegui(QStringLiteral("UPDATE DatiAzienda SET RagioneSociale1 = ?"), {QString(80, u'X')});
        // The rule for quotes is 85 long, and 80 letters plus a date of 10 do not fit. The padding
        // shrinks to a single space and is never negative, so the line simply runs to 91
        // characters; the name is not cut.
        QCOMPARE(Intestazione(d.ctx, Marzo(TipoDocumento::Preventivo), false).at(0), QString(80, u'X') + QStringLiteral(" 31/03/2024"));
    }

    void elencoFatture_data()
    {
        QTest::addColumn<bool>("perCliente");
        QTest::addColumn<int>("totali");
        QTest::addColumn<bool>("ritenute");
        QTest::addColumn<bool>("condizioni");
        QTest::addColumn<QStringList>("atteso");
        // Without subtotals only the closing total remains: 100 + 200 - 50 = 250 and 22 + 44 - 11
        // = 55, together 305. Names are cut at 25 characters, as BIANCHI shows.
        QTest::newRow("per data, nessun totale") << false << int(Totali::Nessuno) << false << false << QStringList{
            "     1 05/03/2024 ROSSI                            100,00         22,00        122,00",
            "     3 07/03/2024 BIANCHI COSTRUZIONI GENER        200,00         44,00        244,00",
            "     2 10/03/2024 ROSSI                            -50,00        -11,00        -61,00",
            "                                            ------------- ------------- -------------",
            "                                                   250,00         55,00        305,00",
        };
        // A group ends when the party differs from that of the previous line, so in date order
        // ROSSI gets two subtotals, 100,00 and -50,00. An invoice without withholding leaves its
        // cell blank, yet its subtotal prints 0,00. The withholdings add up as 20 + 10 = 30, since
        // the credit note does not turn its own negative.
        QTest::newRow("per data, i totali spezzano a ogni cambio di cliente") << false << int(Totali::Tutti) << true << false << QStringList{
            "     1 05/03/2024 ROSSI                            100,00         22,00        122,00         20,00",
            "                                            ------------- ------------- ------------- -------------",
            "                                                   100,00         22,00        122,00         20,00",
            "",
            "     3 07/03/2024 BIANCHI COSTRUZIONI GENER        200,00         44,00        244,00",
            "                                            ------------- ------------- ------------- -------------",
            "                                                   200,00         44,00        244,00          0,00",
            "",
            "     2 10/03/2024 ROSSI                            -50,00        -11,00        -61,00         10,00",
            "                                            ------------- ------------- ------------- -------------",
            "                                                   -50,00        -11,00        -61,00         10,00",
            "",
            "                                            ------------- ------------- ------------- -------------",
            "                                                   250,00         55,00        305,00         30,00",
        };
        // Sorting by party brings the two ROSSI documents together in one line: 100 - 50 = 50, 22
        // - 11 = 11 and 20 + 10 = 30. The number and date columns stay empty because a line no
        // longer stands for one document.
        QTest::newRow("per cliente, solo i totali con ritenute") << true << int(Totali::Solo) << true << false << QStringList{
            "                  BIANCHI COSTRUZIONI GENER        200,00         44,00        244,00          0,00",
            "                  ROSSI                             50,00         11,00         61,00         30,00",
            "                                            ------------- ------------- ------------- -------------",
            "                                                   250,00         55,00        305,00         30,00",
        };
        // BIANCHI comes first by name although ROSSI has the earlier date. Only invoice 1 has
        // payment terms, so the other lines end at their total; the subtotals and their rules have
        // nothing in that column.
        QTest::newRow("per cliente, i totali con condizioni di pagamento") << true << int(Totali::Tutti) << false << true << QStringList{
            "     3 07/03/2024 BIANCHI COSTRUZIONI GENER        200,00         44,00        244,00",
            "                                            ------------- ------------- -------------",
            "                                                   200,00         44,00        244,00",
            "",
            "     1 05/03/2024 ROSSI                            100,00         22,00        122,00 30 gg d.f.",
            "     2 10/03/2024 ROSSI                            -50,00        -11,00        -61,00",
            "                                            ------------- ------------- -------------",
            "                                                    50,00         11,00         61,00",
            "",
            "                                            ------------- ------------- -------------",
            "                                                   250,00         55,00        305,00",
        };
    }
    void elencoFatture()
    {
        QFETCH(bool, perCliente);
        QFETCH(int, totali);
        QFETCH(bool, ritenute);
        QFETCH(bool, condizioni);
        QFETCH(QStringList, atteso);
        Ditta d;
        Richiesta r = Marzo(TipoDocumento::Fattura);
        r.perCliFor = perCliente;
        r.totali = Totali(totali);
        r.ritenute = ritenute;
        r.condizioniPagamento = condizioni;
        // The six header lines are skipped here, since intestazione() already covers them.
        CONFRONTA_RIGHE(d.Elenco(r).mid(6), atteso);
    }

    // One party, and a client type: as typed, so a quote in it finds nothing and breaks nothing.
    void selezioneDelCliente_data()
    {
        QTest::addColumn<QString>("tipoCliente");
        QTest::addColumn<bool>("soloRossi");
        QTest::addColumn<QStringList>("numeri");
        // Only ROSSI has type A, so its invoice and its credit note remain, in date order.
        QTest::newRow("tipo A") << "A" << false << QStringList{"1", "2"};
        // Placed between quotes in the statement, this text would read 'A' OR 'A' = 'A', which is
        // true for every row, and all three invoices would appear. Compared as a plain value it
        // matches no client type.
        QTest::newRow("tipo con apice") << "A' OR 'A' = 'A" << false << QStringList{};
        QTest::newRow("un cliente") << "" << true << QStringList{"1", "2"};
        QTest::newRow("tutti") << "" << false << QStringList{"1", "3", "2"};
    }
    // Runs the invoice list with one filter at a time and reduces it to the document numbers. An
    // empty type together with an unset party means no filter.
    void selezioneDelCliente()
    {
        QFETCH(QString, tipoCliente);
        QFETCH(bool, soloRossi);
        QFETCH(QStringList, numeri);
        Ditta d;
        Richiesta r = Marzo(TipoDocumento::Fattura);
        r.tipoCliente = tipoCliente;
        if (soloRossi)
            r.idCliFor = qint32(d.rossi);
        const QStringList righe = d.Elenco(r);
        QStringList visti;
        for (const QString& l : righe.mid(6, righe.size() - 8)) visti << l.left(6).trimmed();
        QCOMPARE(visti, numeri);
    }

    // Delivery notes billed by an invoice, by an accompanying invoice and not billed, with
    // packages, whole weights (2,4 and 2,4 print 2 and 2, total 5) and the reason cut at 20.
    void elencoBolle()
    {
        Ditta d;
        // The list shows this invoice only as 12/2024 beside the note it bills.
        const qint64 fattura = d.Fattura(12, "2024-03-20", d.rossi, "F", 1, 1, "N", 0, QVariant());
        // Invoices of this kind are numbered in a table of their own, and the list marks them with
        // an A after the number: 4A/2024.
        const qint64 fattAcc = datiprova::Inserisci(QStringLiteral("TestataFattAcc"),
                                                    {{QStringLiteral("Numero"), 4}, {QStringLiteral("Anno"), 2024},
                                                     {QStringLiteral("Data"), QStringLiteral("2024-03-21")},
                                                     {QStringLiteral("IdClifor"), d.rossi}, {QStringLiteral("idDestinazione"), d.rossi}});
        // At most one of f and fa is given in the calls below; a null in both makes a note that
        // has not been billed.
        const auto bolla = [&](int numero, const char* data, double peso, int colli, const char* causale, const QVariant& f,
                               const QVariant& fa) {
            datiprova::Inserisci(QStringLiteral("TestataBolle"),
                                 {{QStringLiteral("Numero"), numero}, {QStringLiteral("Anno"), 2024},
                                  {QStringLiteral("Data"), QString::fromLatin1(data)}, {QStringLiteral("IdClifor"), d.rossi},
                                  {QStringLiteral("idDestinazione"), d.rossi}, {QStringLiteral("Peso"), peso},
                                  {QStringLiteral("NColli"), colli}, {QStringLiteral("Causale"), QString::fromUtf8(causale)},
                                  {QStringLiteral("idFattura"), f}, {QStringLiteral("idFattAcc"), fa}});
        };
        // The total weight is summed from the stored values and rounded once: 2.4 + 2.4 = 4.8
        // prints as 5, although the two lines each show 2. Packages are whole numbers and add up
        // plainly, 3 + 1 + 0 = 4.
        bolla(1, "2024-03-02", 2.4, 3, "VENDITA", fattura, QVariant());
        bolla(2, "2024-03-03", 2.4, 1, "CONTO VISIONE PER CAMPIONATURA", QVariant(), fattAcc);
        // With no reason and no invoice the line ends at the weight, and both numbers print as 0
        // instead of staying blank.
        bolla(3, "2024-03-04", 0, 0, "", QVariant(), QVariant());
        const QStringList atteso = {
            "     1 02/03/2024 ROSSI                           3       2 VENDITA                 12/2024",
            "     2 03/03/2024 ROSSI                           1       2 CONTO VISIONE PER CA    4A/2024",
            "     3 04/03/2024 ROSSI                           0       0",
            "                                            ------- -------",
            "                                                  4       5",
        };
        CONFRONTA_RIGHE(d.Elenco(Marzo(TipoDocumento::Ddt)).mid(6), atteso);
    }

    // A period without documents: the header and totals of zero.
    void periodoVuoto_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QStringList>("atteso");
        // Ditta inserts invoices only, so both kinds in this table find no documents. Packages and
        // weight total a plain 0, while amounts keep two decimals, 0,00.
        QTest::newRow("bolle") << int(TipoDocumento::Ddt)
                               << QStringList{"                                            ------- -------",
                                              "                                                  0       0"};
        QTest::newRow("preventivi") << int(TipoDocumento::Preventivo)
                                    << QStringList{"                                            ------------- ------------- -------------",
                                                   "                                                     0,00          0,00          0,00"};
    }
    void periodoVuoto()
    {
        QFETCH(int, tipo);
        QFETCH(QStringList, atteso);
        Ditta d;
        const QStringList righe = d.Elenco(Marzo(TipoDocumento(tipo)));
        // Six header lines and two closing lines: an empty list must not add a document or a blank
        // line.
        QCOMPARE(righe.size(), 8);
        CONFRONTA_RIGHE(righe.mid(6), atteso);
    }

    // "Stampa solo ordini da evadere": the fulfilled order is left out.
    void ordiniDaEvadere_data()
    {
        QTest::addColumn<bool>("soloDaEvadere");
        QTest::addColumn<QStringList>("numeri");
        QTest::newRow("tutti") << false << QStringList{"5", "6"};
        QTest::newRow("da evadere") << true << QStringList{"6"};
    }
    void ordiniDaEvadere()
    {
        QFETCH(bool, soloDaEvadere);
        QFETCH(QStringList, numeri);
        Ditta d;
        // Order 5, dated 15 March, is fulfilled and order 6, dated 16 March, is not. The number is
        // also the last digit of the day, so both fall within the period and sort in number order.
        for (const auto& [numero, evaso] : {std::pair{5, "S"}, std::pair{6, "N"}})
            datiprova::Inserisci(QStringLiteral("TestataOrdCli"),
                                 {{QStringLiteral("Numero"), numero}, {QStringLiteral("Anno"), 2024},
                                  {QStringLiteral("Data"), QStringLiteral("2024-03-1%1").arg(numero)},
                                  {QStringLiteral("IdClifor"), d.rossi}, {QStringLiteral("Evaso"), QString::fromLatin1(evaso)},
                                  {QStringLiteral("ImportoTotale"), 10.0}, {QStringLiteral("ImportoIVA"), 2.2}});
        Richiesta r = Marzo(TipoDocumento::OrdineCliente);
        r.soloDaEvadere = soloDaEvadere;
        const QStringList righe = d.Elenco(r);
        QStringList visti;
        for (const QString& l : righe.mid(6, righe.size() - 8)) visti << l.left(6).trimmed();
        QCOMPARE(visti, numeri);
    }
};

// Runs the slots under a QCoreApplication, so no display is needed. The moc file is included after
// it because the Q_OBJECT class is declared in a .cpp.
QTEST_GUILESS_MAIN(tst_EleBollFatt)
#include "tst_EleBollFatt.moc"
