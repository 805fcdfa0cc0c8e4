// Documents on plain letterhead paper, on the recording surface (fixed pitch: 2 mm a character,
// 5 mm a line at 10 points): each page as its lines "y text" (rules as "y ---"), compared with
// the lines the layout gives, for every kind's header, rows, totals and footer, the page break
// at 200 mm, and the prints that must be abandoned.
#include <QtTest>

#include "DatiProva.h"
#include "Fixture.h"
#include "core/modDatabase.h"
#include "core/modErroriCondivisione.h"
#include "core/modOpzioni.h"
#include "documents/DatiStampa.h"
#include "documents/StampaCartaIntestata.h"
#include "documents/modDocumenti.h"
#include "documents/modImportiRiga.h"
#include "platform/Database.h"
#include "platform/Stampante.h"
#include "documents/tests/AvvisiProva.h"

using modDocumenti::Documento;
using namespace StampaCartaIntestata;

namespace {

// Prints documents on a recording surface and compares the pages, line by line and column by
// column, with the expected text. Ditta gives each test a new firm with a client, a destination, a
// supplier and VAT rates; the test takes a Documento from Nuovo or Fattura, changes it, stores it
// with Scrivi and prints it by id. Righe and Piede turn the recorded operations into comparable
// lines. Options and printer faults have to be set before the print. An extra header line moves
// the rows down by 5 mm, while the footer still starts at 210.
Importo I(const char* testo) { return *Importo::DaTesto(QString::fromUtf8(testo)); }

// Builds a document row from texts written as a user would type them, with a decimal comma. An
// absent `iva` leaves the row without a rate, as for rows that hold just a description, and blank
// quantity and price texts give the rows that print those columns empty.
RigaDocumento Voce(const QString& codice, const QString& descrizione, const char* quantita, const char* prezzo,
                   std::optional<qint32> iva, const char* sconto = "")
{
    RigaDocumento r;
    r.Codice = codice;
    r.Descrizione = descrizione;
    r.Quantita = modRigheDocumento::NumeroRiga(QString::fromUtf8(quantita));
    r.Prezzo = modRigheDocumento::NumeroRiga(QString::fromUtf8(prezzo));
    r.IdTabIVA = iva;
    const QString s = QString::fromUtf8(sconto);
    // A plus sign marks a compound discount. Its text is kept in ScontoTxt and the single
    // equivalent percentage goes into Sconto: "12+3" leaves 0,88 x 0,97 = 0,8536 of the price, a
    // discount of 14,64%, which the row prints as 15. Setting just the number would hide from the
    // print that the discount was compound.
    if (s.contains(u'+')) {
        r.ScontoTxt = s;
        // If the percentage can't be converted to a decimal number, the discount falls back to a
        // default Numero.
        r.Sconto = decimale::DaDouble(modImportiRiga::ScontoComposto(s)).value_or(decimale::Numero{});
    } else {
        // A simple discount fills the number alone and leaves ScontoTxt untouched, so it doesn't
        // lead to the compound-discount notice.
        r.Sconto = modRigheDocumento::NumeroRiga(s);
    }
    return r;
}

// The lines of one page: texts as "y text" (trailing blanks dropped, blank texts left out) and
// rules as "y ---" at the line they take.
QStringList Righe(const StampanteRegistrata& s, int pagina)
{
    QStringList r;
    for (const auto& o : s.operazioni) {
        // The surface keeps the operations of the whole job in one list, so those of other pages
        // have to be skipped here.
        if (o.pagina != pagina)
            continue;
        if (o.tipo == StampanteRegistrata::Tipo::Testo && !o.testo.trimmed().isEmpty()) {
            // Only blanks at the end are dropped. Those at the start have to stay, since with a
            // fixed pitch they are what shows that a text begins in the right column.
            QString t = o.testo;
            while (t.endsWith(u' ')) t.chop(1);
            r << QString::number(o.y) + u' ' + t;
        } else if (o.tipo == StampanteRegistrata::Tipo::Linea) {
            // A rule is drawn half a line below the y of the line it takes: one recorded at 67,5
            // is reported as "65 ---". Taking off 2,5 puts rules on the same 5 mm steps as the
            // texts, so a missing or doubled line shows up at once.
            r << QString::number(o.y - 2.5) + QStringLiteral(" ---");
        }
    }
    return r;
}

// The lines from 210 mm down: the totals and footer.
QStringList Piede(const StampanteRegistrata& s, int pagina)
{
    QStringList r;
    // The y is the text before the first blank, as Righe wrote it. The last possible row is at 200
    // and the footer opens with its rule at 210, so the limit of 210 separates the two without
    // looking at the texts.
    for (const QString& l : Righe(s, pagina))
        if (l.section(u' ', 0, 0).toDouble() >= 210)
            r << l;
    return r;
}

// Compares page lines, showing the printed lines whole when they differ.
#define CONFRONTA_RIGHE(attuali, attese)                                                                 \
    do {                                                                                                 \
        const QStringList a_ = (attuali);                                                                \
        if (a_ != (attese))                                                                              \
            qInfo().noquote() << "STAMPATE" << QTest::currentDataTag() << "\n" + a_.join(u'\n') << "\nFINE"; \
        QCOMPARE(a_, attese);                                                                            \
    } while (false)

// The firm used by a test, with its own environment and database content. The ids of the stored
// parties are kept as fields so that tests can link documents to them or change the records by
// SQL.
struct Ditta {
    AmbienteTest amb;
    // A reference into `amb`, which therefore has to be declared before it: members are
    // initialised in the order of their declaration. Options changed through `ctx` are the ones
    // the print receives.
    Contesto& ctx = amb.contesto;
    qint32 cliente = 0, destinazione = 0, fornitore = 0, condPag = 0;

    // The order counts: the firm is entered first, then its database is opened, and the records
    // are inserted only after that. Options are reset to the defaults before the few changes
    // below.
    Ditta()
    {
        amb.EntraInDitta(QStringLiteral("Carta"));
        modDatabase::ApriDatabase();
        ctx.Opzioni = modOpzioni::OpzioniPredefinite();
        ctx.Opzioni.MonetaDefault = QStringLiteral("E");
        // Turns the firm's letterhead off for the kinds of document printed here, so that the
        // pages begin with the party block. The letterhead test switches it on again for invoices.
        for (OpzioniDocumento* o : {&ctx.Opzioni.Fatturazione, &ctx.Opzioni.FattureAccompagnatorie, &ctx.Opzioni.Bolle,
                                    &ctx.Opzioni.Preventivi, &ctx.Opzioni.DocumentoGenerico1, &ctx.Opzioni.OrdiniCliente,
                                    &ctx.Opzioni.OrdiniFornitore})
            o->StampareDatiDitta = false;
        // Three address lines and a VAT number: on an invoice this puts the title at 70 and, with
        // no payment lines, the first row at 90. Expected positions throughout the tests rest on
        // these fields.
        cliente = qint32(datiprova::CliFor(QStringLiteral("ROSSI"), QStringLiteral("C"),
                                           {{QStringLiteral("RagioneSociale1"), QStringLiteral("ROSSI MARIO SRL")},
                                            {QStringLiteral("Indirizzo"), QStringLiteral("VIA ROMA 1")},
                                            {QStringLiteral("cap"), QStringLiteral("20100")},
                                            {QStringLiteral("Citta"), QStringLiteral("MILANO")},
                                            {QStringLiteral("Provincia"), QStringLiteral("MI")},
                                            {QStringLiteral("PartitaIVA"), QStringLiteral("01234567890")}}));
        // The second address line is there on purpose: it makes the destination one line longer
        // than the client, so the two blocks printed side by side have different heights.
        destinazione = qint32(datiprova::CliFor(QStringLiteral("DEPOSITO"), QStringLiteral("C"),
                                                {{QStringLiteral("RagioneSociale1"), QStringLiteral("DEPOSITO ROSSI")},
                                                 {QStringLiteral("Indirizzo"), QStringLiteral("VIA PO 5")},
                                                 {QStringLiteral("Indirizzo2"), QStringLiteral("CORTILE B")},
                                                 {QStringLiteral("cap"), QStringLiteral("10100")},
                                                 {QStringLiteral("Citta"), QStringLiteral("TORINO")}}));
        // No postcode and no province, so the city line is just the name. The VAT number is filled
        // in so that a test can show that supplier orders don't print it.
        fornitore = qint32(datiprova::CliFor(QStringLiteral("BIANCHI"), QStringLiteral("F"),
                                             {{QStringLiteral("RagioneSociale1"), QStringLiteral("BIANCHI SPA")},
                                              {QStringLiteral("Indirizzo"), QStringLiteral("VIA VERDI 3")},
                                              {QStringLiteral("Citta"), QStringLiteral("BOLOGNA")},
                                              {QStringLiteral("PartitaIVA"), QStringLiteral("09876543210")}}));
        // The first argument is the id that rows refer to, the last the percentage. They're the
        // same for 22 and 10, but the exempt entry has id 8 and rate 0, so a row with 8 must be
        // totalled under "0%" and not under 8%.
        datiprova::IVA(22, QStringLiteral("IVA 22%"), 22);
        datiprova::IVA(10, QStringLiteral("IVA 10%"), 10);
        datiprova::IVA(8, QStringLiteral("Esente art. 10"), 0);
        condPag = qint32(datiprova::Inserisci(QStringLiteral("CondPag"), {{QStringLiteral("Descrizione"), QStringLiteral("30 gg d.f.")}}));
    }
    db::Connessione& c() { return ctx.Db(); }

    // Gives a valid document of the kind asked for, which tests then alter. Its two rows come to 2
    // x 50 = 100 at 22% and 1 x 20 exempt, so the plain totals are 120,00 net, 22,00 of tax and
    // 142,00 in all.
    Documento Nuovo(TipoDocumento tipo, qint32 numero = 7)
    {
        Documento d;
        d.Tipo = tipo;
        d.Numero = numero;
        d.Data = QDate(2024, 3, 15);
        d.IdClifor = tipo == TipoDocumento::OrdineFornitore ? fornitore : cliente;
        // Only these two kinds get a linked destination; for them the page shows the two-column
        // address block instead of the client alone.
        if (tipo == TipoDocumento::FatturaAcc || tipo == TipoDocumento::Ddt)
            d.Trasporto.idDestinazione = qint32(destinazione);
        d.Voci = {Voce(QStringLiteral("A1"), QStringLiteral("Viti zincate"), "2", "50", 22),
                  Voce(QStringLiteral("B2"), QStringLiteral("Consulenza"), "1", "20", 8)};
        return d;
    }
    // The invoice of the form tests: 10% discount, transport 10, withholding 20% of 19,80.
    Documento Fattura()
    {
        // The figures to expect: 120 less 10% is 108, split into 90 taxed and 18 exempt. Transport
        // joins the taxed part, 90 + 10 = 100, which gives 22 of tax and a total of 100 + 18 + 22
        // = 140. Taking off the withholding of 19,80 leaves 120,20 to pay.
        Documento d = Nuovo(TipoDocumento::Fattura);
        d.Fattura.ScontoAbituale = 10;
        d.Fattura.SpeseTrasporto = I("10");
        d.Fattura.UsaRitenutaAcconto = true;
        d.Fattura.PercRitAcconto = 20;
        d.Fattura.ImportoRitAcc = I("19,8");
        return d;
    }
    // Stores the document through the program's own writing code and returns the id to print. A
    // write that fails gives 0 instead of an id.
    qint32 Scrivi(const Documento& d)
    {
        modDocumenti::DocumentoScritto scritto;
        const bool fatto =
            modErroriCondivisione::EseguiSenzaDomande(c(), [&](modErroriCondivisione::Scrittura& s) { scritto = d.Scrivi(s, ctx); });
        return fatto ? scritto.chiave.IdDocumento : 0;
    }
    // Prints on a fresh surface.
    std::unique_ptr<StampanteRegistrata> Stampa(TipoDocumento tipo, qint32 id, EsitoStampa atteso = EsitoStampa::Stampato)
    {
        // The surface is created here and handed over after the print, so a test that needs to
        // prepare it, for instance to make it fail, has to call the print itself.
        auto s = std::make_unique<StampanteRegistrata>();
        const EsitoStampa e = ComeDalComando(&StampaCartaIntestata::Stampa, ctx, *s, id, tipo);
        if (e != atteso)
            qWarning("unexpected outcome");
        // An outcome other than the expected one gives a null pointer, which is why callers check
        // the result with QVERIFY before reading pages from it.
        return e == atteso ? std::move(s) : nullptr;
    }
};

}  // namespace

// The data slots hold whole expected lines, blanks included. When a layout changes on purpose, the
// failing comparison writes the printed lines to the log, and those can be checked against the
// wanted form and taken over.
class tst_StampaCartaIntestata : public QObject {
    Q_OBJECT

private slots:
    // The whole page of an invoice: party, title with the year and page, payment lines, rows,
    // totals with the discount, the transport, the exempt line with its description and the
    // withholding taken off.
    void paginaDellaFattura()
    {
        Ditta d;
        Documento f = d.Fattura();
        // The payment terms and the two bank lines add three lines under the title. The rule that
        // would be at 75 moves to 90 and the first row from 90 to 105, while the totals stay at
        // 210 because the rows area has a fixed end.
        f.Importi.idCondPag = d.condPag;
        f.Importi.BancaAppoggio = QStringLiteral("BANCA DI MILANO");
        f.Importi.BancaAppoggio2 = QStringLiteral("AG. 3");
        const auto s = d.Stampa(TipoDocumento::Fattura, d.Scrivi(f));
        QVERIFY(s);
        QVERIFY(s->finito);
        QCOMPARE(s->Pagine(), 1);
        const QStringList atteso = {
            "40                                              ROSSI MARIO SRL",
            "50                                              VIA ROMA 1",
            "55                                              20100 MILANO (MI)",
            "60 Partita I.V.A. 01234567890",
            "65 ---",
            "70 Fattura n. 7/2024 del 15/03/2024                                           Pag.  1",
            "75 Cond. pagamento:   30 gg d.f.",
            "80 Banca di appoggio: BANCA DI MILANO",
            "85                    AG. 3",
            "90 ---",
            "95 Codice           Descrizione                                Q.ta     Prezzo Sc IVA",
            "100 ---",
            "105 A1               Viti zincate                                  2      50,00     22",
            "110 B2               Consulenza                                    1      20,00",
            "210 ---",
            "215 Totale voci Euro       120,00          Sconto 10,00%  Netto voci Euro       108,00",
            "220 Trasp./varie E.   10,00      Spese banca E.    0,00   Totale spese Euro      10,00",
            "225              I.V.A. 22% Imponibile Euro      100,00   Imposta Euro           22,00",
            "230              I.V.A.  0% Imponibile Euro       18,00 Esente art. 10",
            "235                                                       Totale I.V.A. Euro     22,00",
            "240 ---",
            "245 Ritenuta d'acconto 20% Euro       19,80            Totale fattura Euro      140,00",
            "250 ---",
            "255                                                    Netto a pagare Euro      120,20",
        };
        // The whole page is compared, not samples of it, so an unexpected extra line fails as
        // surely as a missing one.
        CONFRONTA_RIGHE(Righe(*s, 1), atteso);
    }

    // A unit price wider than its ten columns prints whole: without thousands separators, and
    // past the column when still wider, the discount and the rate following after a blank.
    void prezzoIntero_data()
    {
        // The price column is ten characters wide. "999.999,00" fills it exactly and keeps its
        // separator; "2.486.076,00" would take twelve, so it prints as "2486076,00", which is ten
        // again; "999999999999,00" takes fifteen even without separators and pushes the rate to
        // the right.
        QTest::addColumn<QString>("quantita");
        QTest::addColumn<QString>("prezzo");
        QTest::addColumn<QString>("riga");
        QTest::newRow("un milione di lire")
            << "2" << "2486076" << "A1               Viti zincate                                  2 2486076,00     22";
        QTest::newRow("mille miliardi di lire")
            << "1" << "999999999999" << "A1               Viti zincate                                  1 999999999999,00    22";
        QTest::newRow("nella colonna") << "2" << "999999" << "A1               Viti zincate                                  2 999.999,00     22";
    }
    void prezzoIntero()
    {
        QFETCH(QString, quantita);
        QFETCH(QString, prezzo);
        QFETCH(QString, riga);
        Ditta d;
        Documento f = d.Nuovo(TipoDocumento::Fattura);
        // In lire the row still prints its unit price with two decimals, although the totals of a
        // lira invoice are whole numbers.
        f.Moneta = Moneta::Lire;
        // The byte arrays made by toUtf8 live until the end of this statement. Voce copies their
        // text into its own row before that, so the pointers aren't used after the arrays are
        // gone.
        f.Voci = {Voce(QStringLiteral("A1"), QStringLiteral("Viti zincate"), quantita.toUtf8().constData(), prezzo.toUtf8().constData(), 22)};
        const auto s = d.Stampa(TipoDocumento::Fattura, d.Scrivi(f));
        QVERIFY(s);
        QStringList righe;
        // The y is cut off because this test is about columns alone. Comparing with a list of one
        // line also proves that the row wasn't split or printed twice.
        for (const QString& l : Righe(*s, 1))
            if (l.contains(QStringLiteral("Viti zincate")))
                righe << l.mid(l.indexOf(u' ') + 1);
        QCOMPARE(righe, QStringList{riga});
    }

    void totaliDellaFattura_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QStringList>("atteso");
        // With one rate there is no "Totale I.V.A." line, since it would repeat the tax just above
        // it; the cases with a second rate do have it. The discount and charges lines are likewise
        // left out when there is nothing to show.
        QTest::newRow("una aliquota, senza sconto e spese") << "una" << QStringList{
            "210 ---",
            "215                                                       Netto voci Euro       100,00",
            "220              I.V.A. 22% Imponibile Euro      100,00   Imposta Euro           22,00",
            "225 ---",
            "230                                                    Totale fattura Euro      122,00",
            "235 ---",
        };
        // Exempt bank charges stay out of the taxable amount, which remains 100,00 with 22,00 of
        // tax, and are added at the end: 100 + 22 + 5 = 127.
        QTest::newRow("spese banca esenti") << "esenti" << QStringList{
            "210 ---",
            "215                                                       Netto voci Euro       100,00",
            "220 Trasp./varie E.    0,00      Spese banca E.    5,00   Totale spese Euro       5,00",
            "225              I.V.A. 22% Imponibile Euro      100,00   Imposta Euro           22,00",
            "230 ---",
            "235                                                    Totale fattura Euro      127,00",
            "240 ---",
        };
        // A withholding that is switched on but has no amount still prints, as 0,00. There is no
        // "Netto a pagare" line, because nothing is taken off the 142,00.
        QTest::newRow("ritenuta a zero") << "ritenutazero" << QStringList{
            "210 ---",
            "215                                                       Netto voci Euro       120,00",
            "220              I.V.A. 22% Imponibile Euro      100,00   Imposta Euro           22,00",
            "225              I.V.A.  0% Imponibile Euro       20,00 Esente art. 10",
            "230                                                       Totale I.V.A. Euro     22,00",
            "235 ---",
            "240 Ritenuta d'acconto 20% Euro        0,00            Totale fattura Euro      142,00",
            "245 ---",
        };
        // A percentage and an amount of 24 are stored, yet nothing of them prints: the flag
        // decides, not the presence of values.
        QTest::newRow("ritenuta non applicata") << "ritenutano" << QStringList{
            "210 ---",
            "215                                                       Netto voci Euro       120,00",
            "220              I.V.A. 22% Imponibile Euro      100,00   Imposta Euro           22,00",
            "225              I.V.A.  0% Imponibile Euro       20,00 Esente art. 10",
            "230                                                       Totale I.V.A. Euro     22,00",
            "235 ---",
            "240                                                    Totale fattura Euro      142,00",
            "245 ---",
        };
        // The stamp duty gets a line after the tax and isn't taxed itself: 120 + 22 + 2 = 144. The
        // closing line says "Totale nota" instead of "Totale fattura".
        QTest::newRow("nota di accredito con bolli") << "nota" << QStringList{
            "210 ---",
            "215                                                       Netto voci Euro       120,00",
            "220              I.V.A. 22% Imponibile Euro      100,00   Imposta Euro           22,00",
            "225              I.V.A.  0% Imponibile Euro       20,00 Esente art. 10",
            "230                                                       Totale I.V.A. Euro     22,00",
            "235                                                       Spese bolli Euro        2,00",
            "240 ---",
            "245                                                    Totale nota    Euro      144,00",
            "250 ---",
        };
        // The goods are 2 x 96.814 = 193.628 lire. The transport charge is held in euro: 10 x
        // 1936,27 = 19.362,7, printed as 19.363, for a taxable amount of 212.991. Of this 22% is
        // 46.858,02, and the tax expected is the next whole lira, 46.859, so the total is 259.850.
        QTest::newRow("fattura in lire") << "lire" << QStringList{
            "210 ---",
            "215                                                       Netto voci Lire      193.628",
            "220 Trasp./varie L.  19.363      Spese banca L.       0   Totale spese Lire     19.363",
            "225              I.V.A. 22% Imponibile Lire     212.991   Imposta Lire          46.859",
            "230 ---",
            "235                                                    Totale fattura Lire     259.850",
            "240 ---",
        };
        // Amounts wider than their columns print whole, without separators, pushing on.
        QTest::newRow("spese da 10.000 euro") << "grandi" << QStringList{
            "210 ---",
            "215                                                       Netto voci Euro       100,00",
            "220 Trasp./varie E. 10000,00     Spese banca E.    3,00   Totale spese Euro    10003,00",
            "225              I.V.A. 22% Imponibile Euro   10.103,00   Imposta Euro        2.222,66",
            "230 ---",
            "235                                                    Totale fattura Euro   12.325,66",
            "240 ---",
        };
    }
    void totaliDellaFattura()
    {
        QFETCH(QString, caso);
        QFETCH(QStringList, atteso);
        Ditta d;
        Documento f = d.Nuovo(TipoDocumento::Fattura);
        // A case name that matches none of these branches leaves the standard invoice of Nuovo
        // unchanged, so a new data row needs its own branch unless that is the invoice wanted.
        if (caso == u"una") {
            f.Voci = {Voce(QStringLiteral("A1"), QStringLiteral("Viti zincate"), "2", "50", 22)};
        } else if (caso == u"esenti") {
            // This option belongs to the firm and not to the invoice, so it has to be set before
            // the print. The case with large charges leaves it alone, and there the 3 euro of bank
            // charges are taxed with the rest.
            d.ctx.Opzioni.Fatturazione.SpeseBancaEsentiIVA = true;
            f.Fattura.SpeseBanca = I("5");
            f.Voci = {Voce(QStringLiteral("A1"), QStringLiteral("Viti zincate"), "2", "50", 22)};
        } else if (caso == u"ritenutazero") {
            f.Fattura.UsaRitenutaAcconto = true;
            f.Fattura.PercRitAcconto = 20;
        } else if (caso == u"ritenutano") {
            f.Fattura.UsaRitenutaAcconto = false;
            f.Fattura.PercRitAcconto = 20;
            f.Fattura.ImportoRitAcc = I("24");
        } else if (caso == u"nota") {
            f.Fattura.NotaAccredito = true;
            f.Fattura.SpeseBolli = I("2");
        } else if (caso == u"lire") {
            f.Moneta = Moneta::Lire;
            f.Fattura.SpeseTrasporto = I("10");
            f.Voci = {Voce(QStringLiteral("A1"), QStringLiteral("Viti zincate"), "2", "96814", 22)};
        } else if (caso == u"grandi") {
            // The charges come to 10.003 and the taxable amount to 100 + 10.003 = 10.103, with
            // 2.222,66 of tax and 12.325,66 in all. The charges columns are too narrow for
            // "10.000,00" and drop the separator, while the wider columns on the lines below keep
            // it.
            f.Fattura.SpeseTrasporto = I("10000");
            f.Fattura.SpeseBanca = I("3");
            f.Voci = {Voce(QStringLiteral("A1"), QStringLiteral("Viti zincate"), "2", "50", 22)};
        }
        const auto s = d.Stampa(TipoDocumento::Fattura, d.Scrivi(f));
        QVERIFY(s);
        CONFRONTA_RIGHE(Piede(*s, 1), atteso);
        // The title is the sixth line of the page, after the three address lines, the VAT number
        // and a rule. Skipping "70 " and taking 17 characters covers "Nota di accredito" exactly,
        // and for an invoice "Fattura n. 7/2024".
        QCOMPARE(Righe(*s, 1).at(5).mid(3, 17), caso == u"nota" ? QStringLiteral("Nota di accredito") : QStringLiteral("Fattura n. 7/2024"));
    }

    // The rows area is full beyond 200 mm: 23 rows fill the first page exactly and the totals
    // follow on it; the 24th goes to a second page that repeats the header with "Pag.  2".
    void saltoPagina_data()
    {
        QTest::addColumn<int>("voci");
        QTest::addColumn<int>("pagine");
        // The first row is at 90 and rows are 5 mm apart, so the 23rd is at 90 + 22 x 5 = 200.
        // This case guards against breaking the page as soon as it is full, which would leave a
        // second page with no rows.
        QTest::newRow("pagina piena, nessuna pagina vuota") << 23 << 1;
        QTest::newRow("una voce in piu") << 24 << 2;
    }
    void saltoPagina()
    {
        QFETCH(int, voci);
        QFETCH(int, pagine);
        Ditta d;
        Documento f = d.Nuovo(TipoDocumento::Fattura);
        // The two standard rows have to go, otherwise the counts of 23 and 24 would be off by two.
        f.Voci.clear();
        for (int i = 1; i <= voci; ++i)
            f.Voci << Voce(QStringLiteral("C%1").arg(i), QStringLiteral("Articolo %1").arg(i), "1", "10", 22);
        const auto s = d.Stampa(TipoDocumento::Fattura, d.Scrivi(f));
        QVERIFY(s);
        QCOMPARE(s->Pagine(), pagine);
        const QStringList prima = Righe(*s, 1);
        // Searching a string list with a regular expression needs the whole string to match, hence
        // the ".*" after the y.
        const qsizetype ultima = prima.indexOf(QRegularExpression(QStringLiteral("^200 .*")));
        QVERIFY(prima.at(ultima).startsWith(QStringLiteral("200 C23 ")));
        QCOMPARE(prima.at(ultima + 1), QStringLiteral("210 ---"));
        if (pagine == 1) {
            // More than the opening rule must be there, meaning that the totals were printed on
            // this same page.
            QVERIFY(Piede(*s, 1).size() > 1);
            return;
        }
        // The rule at 210 closes the rows area on a page that continues, too; what must be missing
        // is the totals after it.
        QCOMPARE(Piede(*s, 1), QStringList{QStringLiteral("210 ---")});  // no totals on the first page
        const QStringList atteso = {
            "40                                              ROSSI MARIO SRL",
            "50                                              VIA ROMA 1",
            "55                                              20100 MILANO (MI)",
            "60 Partita I.V.A. 01234567890",
            "65 ---",
            "70 Fattura n. 7/2024 del 15/03/2024                                           Pag.  2",
            "75 ---",
            "80 Codice           Descrizione                                Q.ta     Prezzo Sc IVA",
            "85 ---",
            "90 C24              Articolo 24                                   1      10,00     22",
            "210 ---",
            "215                                                       Netto voci Euro       240,00",
            "220              I.V.A. 22% Imponibile Euro      240,00   Imposta Euro           52,80",
            "225 ---",
            "230                                                    Totale fattura Euro      292,80",
            "235 ---",
        };
        // The second page starts its rows at 90 again, under a repeated header, and its totals
        // cover both pages: 24 rows of 10 give 240,00 net and 52,80 of tax.
        CONFRONTA_RIGHE(Righe(*s, 2), atteso);
    }

    // The row line: the wide quantity with its shortened description, the 6-column quantity,
    // discounts, zero price and quantity, the extended description, no prices.
    void rigaDellaVoce_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("atteso");
        // "1000,00" takes seven characters in a column of six. The description gives up its last
        // two, so a separating blank remains and the price stays in its place.
        QTest::newRow("quantita 1000 con decimali")
            << "1000" << "90 A1               Descrizione di quaranta caratteri pien  1000,00      12,50     22";
        QTest::newRow("quantita 999 con decimali")
            << "999" << "90 A1               Descrizione di quaranta caratteri pienam 999,00      12,50     22";
        // The discount column has two characters, so 100 can't be written in it and prints as
        // "**".
        QTest::newRow("sconto 100") << "sconto100" << "90 A1               Omaggio                                    3,00      12,50 **  22";
        QTest::newRow("sconto in cascata") << "cascata" << "90 A1               Omaggio                                    3,00      12,50 15  22";
        // Zero values print as blanks, not as 0,00, but the VAT rate remains on the row.
        QTest::newRow("prezzo e quantita zero") << "zero" << "90 A1               Omaggio                                                        22";
        // An extended description starts in the code's column and takes its space, so "A1" doesn't
        // print. Quantity and price stay where they were.
        QTest::newRow("descrizione estesa") << "estesa" << "90 Omaggio                                                     3,00      12,50     22";
        QTest::newRow("prezzi per riga spenti") << "senzaprezzi" << "90 A1               Omaggio                                    3,00                22";
    }
    void rigaDellaVoce()
    {
        QFETCH(QString, caso);
        QFETCH(QString, atteso);
        Ditta d;
        // Both settings are made so that quantities print with two decimals, "3,00" instead of
        // "3". This is what brings 1000 to the seven characters that no longer fit.
        d.ctx.Opzioni.QuantitaConDecimali = true;
        d.ctx.Decimali.Quantita = 2;
        Documento f = d.Nuovo(TipoDocumento::Fattura);
        const QString quaranta = QStringLiteral("Descrizione di quaranta caratteri pienam");
        // Checks the premise of the two width cases: with a text shorter than forty characters the
        // cut wouldn't be visible and they would prove nothing.
        QCOMPARE(quaranta.size(), 40);
        RigaDocumento v = Voce(QStringLiteral("A1"), QStringLiteral("Omaggio"), "3", "12,5", 22);
        // For these two cases the name is also the quantity, so the text in the data row is turned
        // straight into the number.
        if (caso == u"1000" || caso == u"999") {
            v.Descrizione = quaranta;
            v.Quantita = modRigheDocumento::NumeroRiga(caso);
        } else if (caso == u"sconto100") {
            v.Sconto = modRigheDocumento::NumeroRiga(QStringLiteral("100"));
        } else if (caso == u"cascata") {
            v = Voce(QStringLiteral("A1"), QStringLiteral("Omaggio"), "3", "12,5", 22, "12+3");
        } else if (caso == u"zero") {
            v = Voce(QStringLiteral("A1"), QStringLiteral("Omaggio"), "", "", 22);
        } else if (caso == u"estesa") {
            f.DescrizioneEstesa = true;
        } else if (caso == u"senzaprezzi") {
            d.ctx.Opzioni.Fatturazione.StampaPrezziPerCiascunaRiga = false;
        }
        f.Voci = {v};
        const auto s = d.Stampa(TipoDocumento::Fattura, d.Scrivi(f));
        QVERIFY(s);
        // With no payment lines nine lines precede the rows: three for the address, then VAT
        // number, rule, title, rule, captions and rule. Index 9 is therefore the first row, at 90.
        QCOMPARE(Righe(*s, 1).at(9), atteso);
    }

    // The accompanying invoice: destination beside the client, its totals with the stamp duty
    // and the transport block with both carriers.
    void paginaDellaFatturaAccompagnatoria()
    {
        Ditta d;
        Documento f = d.Nuovo(TipoDocumento::FatturaAcc);
        // The charge goes into the taxed part, 100 + 10 = 110, with 24,20 of tax. Adding the
        // exempt 20 and the untaxed stamp duty of 2 gives 156,20.
        f.Fattura.SpeseTrasporto = I("10");
        f.Fattura.SpeseBolli = I("2");
        f.Trasporto.Causale = QStringLiteral("VENDITA");
        f.Trasporto.Peso = 12.5;
        f.Trasporto.NColli = 3;
        f.Trasporto.AspBeni = QStringLiteral("SCATOLE");
        f.Trasporto.Porto = QStringLiteral("FRANCO");
        f.Trasporto.ACura = QStringLiteral("V");
        f.Trasporto.DataPart = QDate(2024, 3, 16);
        f.Trasporto.OraPart = QStringLiteral("08:30");
        f.Trasporto.Vettore1 = QStringLiteral("TRASPORTI VELOCI");
        f.Trasporto.Vettore2 = QStringLiteral("CORRIERE DUE");
        f.Note.Note1 = QStringLiteral("FRAGILE");
        f.Note.Note2 = QStringLiteral("ALTO");
        const auto s = d.Stampa(TipoDocumento::FatturaAcc, d.Scrivi(f));
        QVERIFY(s);
        // The destination's extra line at 55 has no text beside it, and the two cities still share
        // the line at 60, so the longer address sets the height of the block. Here the exempt rate
        // prints a tax of 0,00, where the plain invoice prints the description of the exemption.
        const QStringList atteso = {
            "30      Luogo di destinazione                   Destinatario/Int. fattura",
            "40      DEPOSITO ROSSI                          ROSSI MARIO SRL",
            "50      VIA PO 5                                VIA ROMA 1",
            "55      CORTILE B",
            "60      10100 TORINO                            20100 MILANO (MI)",
            "70 Partita I.V.A. 01234567890",
            "75 ---",
            "80 Fattura n. 7/2024 del 15/03/2024                                           Pag.  1",
            "85 ---",
            "90 Codice           Descrizione                                Q.ta     Prezzo Sc IVA",
            "95 ---",
            "100 A1               Viti zincate                                  2      50,00     22",
            "105 B2               Consulenza                                    1      20,00",
            "210 ---",
            "215                                                         Netto voci  E.      120,00",
            "220 Trasp./varie E.   10,00      Spese banca E.    0,00     Totale spese E.      10,00",
            "225                    I.V.A. 22% Imponibile E.      110,00 Imposta E.           24,20",
            "230                    I.V.A.  0% Imponibile E.       20,00 Imposta E.            0,00",
            "235                                                         Totale I.V.A. E.     24,20",
            "240                                                         Spese bolli   E.      2,00",
            "245 ---",
            "250                                                      Totale fattura E.      156,20",
            "255 ---",
            "260 Causale del trasporto: VENDITA                Peso: 12,5    N. Colli: 3",
            "265 Aspetto dei beni:      SCATOLE                              Porto: FRANCO",
            "270 Trasporto a cura del VETTORE                  Inizio trasporto 16/03/2024 08:30",
            "275 Vettore: TRASPORTI VELOCI",
            "280 Vettore: CORRIERE DUE",
            "285 Note   : FRAGILE",
            "290          ALTO",
            "295 ---",
        };
        CONFRONTA_RIGHE(Righe(*s, 1), atteso);
    }

    // Sent by the sender, with no weight, packages, goods or carriers: one transport line.
    void trasportoDelMittente()
    {
        Ditta d;
        Documento f = d.Nuovo(TipoDocumento::FatturaAcc);
        f.Trasporto.ACura = QStringLiteral("M");
        // Zero weight and zero packages count as not given, so their labels must not print either.
        f.Trasporto.Peso = 0;
        f.Trasporto.NColli = 0;
        const auto s = d.Stampa(TipoDocumento::FatturaAcc, d.Scrivi(f));
        QVERIFY(s);
        const QStringList piede = Piede(*s, 1);
        // Comparing the last two lines is enough: the sender's line has to be directly followed by
        // the closing rule, which leaves no room for empty labels between them.
        QCOMPARE(piede.mid(piede.size() - 2),
                 (QStringList{QStringLiteral("250 Trasporto a cura del MITTENTE"), QStringLiteral("255 ---")}));
    }

    // A delivery note: the typed destination when DestinazioneInBolla is "S", else the linked
    // one; the tax code under the VAT label; quantities only; the transport block.
    void bolla_data()
    {
        QTest::addColumn<bool>("digitata");
        QTest::addColumn<QStringList>("atteso");
        // The second row has neither code nor quantity and prints its description in the usual
        // column. The rows carry a price of 50 in the document, but this form shows none, and its
        // title has the number without the year.
        QTest::newRow("destinazione collegata") << false << QStringList{
            "30      Luogo di destinazione                   Destinatario/Int. fattura",
            "40      DEPOSITO ROSSI                          ROSSI MARIO SRL",
            "50      VIA PO 5                                VIA ROMA 1",
            "55      CORTILE B",
            "60      10100 TORINO                            20100 MILANO (MI)",
            "70                                              Partita I.V.A. RSSMRA70A01F205X",
            "75 ---",
            "80 Documento di trasporto n. 7 del 15/03/2024                                 Pag.  1",
            "85 ---",
            "90 Codice             Quantità   Descrizione",
            "95 ---",
            "100 A1                  1234567   Viti zincate",
            "105                               Solo descrizione",
            "210 ---",
            "215 Causale del trasporto: VENDITA",
            "220 Vettore: TRASPORTI VELOCI",
            "225 ---",
        };
        // The typed address has no second line, so the block is one line shorter than with the
        // linked destination, and the parts below it, down to the rows, are 5 mm higher.
        QTest::newRow("destinazione digitata") << true << QStringList{
            "30      Luogo di destinazione                   Destinatario/Int. fattura",
            "40      CANTIERE NUOVO                          ROSSI MARIO SRL",
            "50      VIA DEL LAVORO 9                        VIA ROMA 1",
            "55      40100 BOLOGNA (BO)                      20100 MILANO (MI)",
            "65                                              Partita I.V.A. RSSMRA70A01F205X",
            "70 ---",
            "75 Documento di trasporto n. 7 del 15/03/2024                                 Pag.  1",
            "80 ---",
            "85 Codice             Quantità   Descrizione",
            "90 ---",
            "95 A1                  1234567   Viti zincate",
            "100                               Solo descrizione",
            "210 ---",
            "215 Causale del trasporto: VENDITA",
            "220 Vettore: TRASPORTI VELOCI",
            "225 ---",
        };
    }
    void bolla()
    {
        QFETCH(bool, digitata);
        QFETCH(QStringList, atteso);
        Ditta d;
        // With the VAT number emptied, the tax code takes its place under the same label. The
        // client is changed in the database because the document refers to it by id.
        d.c().Esegui(QStringLiteral("UPDATE CliFor SET PartitaIVA = '', CodiceFiscale = 'RSSMRA70A01F205X' WHERE idCliFor = ?"), {d.cliente});
        Documento b = d.Nuovo(TipoDocumento::Ddt);
        b.Voci = {Voce(QStringLiteral("A1"), QStringLiteral("Viti zincate"), "1234567", "50", 22),
                  Voce(QString(), QStringLiteral("Solo descrizione"), "", "", std::nullopt)};
        // The typed address is filled in for both cases and the linked destination is there as
        // well, so this flag alone decides which of the two prints.
        b.Bolla.DestinazioneInBolla = digitata;
        b.Bolla.Indirizzo.RagioneSociale1 = QStringLiteral("CANTIERE NUOVO");
        b.Bolla.Indirizzo.Indirizzo = QStringLiteral("VIA DEL LAVORO 9");
        b.Bolla.Indirizzo.Cap = QStringLiteral("40100");
        b.Bolla.Indirizzo.Citta = QStringLiteral("BOLOGNA");
        b.Bolla.Indirizzo.Provincia = QStringLiteral("BO");
        b.Trasporto.Causale = QStringLiteral("VENDITA");
        b.Trasporto.Vettore1 = QStringLiteral("TRASPORTI VELOCI");
        const auto s = d.Stampa(TipoDocumento::Ddt, d.Scrivi(b));
        QVERIFY(s);
        CONFRONTA_RIGHE(Righe(*s, 1), atteso);
    }

    // Quotes, generic documents and orders: the five titles, the totals line of each kind, and
    // the footer with its closing rule only when it printed something.
    void documentiConPrezzi_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<bool>("senzaNumero");
        QTest::addColumn<bool>("piede");
        QTest::addColumn<QStringList>("atteso");
        // Only the title and the footer are listed. The title is at 70 for the client's documents
        // and at 65 for the supplier's, whose header has no VAT number line.
        QTest::newRow("preventivo") << int(TipoDocumento::Preventivo) << false << true << QStringList{
            "70 Preventivo n. 7 del 15/03/2024                                             Pag.  1",
            "210 ---",
            "215 Totale E.      120,00    I.V.A. E.       22,00    Totale preventivo E.      142,00",
            "220 ---",
            "225 Cond. pagamento:   30 gg d.f.",
            "230 Merce franco magazzino",
            "235 ---",
        };
        // This option removes the number from the title and also the whole totals line, leaving
        // the footer's two rules one after the other.
        QTest::newRow("preventivo senza numero e totale") << int(TipoDocumento::Preventivo) << true << false << QStringList{
            "70 Preventivo del 15/03/2024                                                  Pag.  1",
            "210 ---",
            "215 ---",
        };
        QTest::newRow("documento generico personalizzato") << int(TipoDocumento::DocGenerico) << false << false << QStringList{
            "70 BUONO DI CONSEGNA n. 7 del 15/03/2024                                      Pag.  1",
            "210 ---",
            "215 Totale E.      120,00    I.V.A. E.       22,00               Totale E.      142,00",
            "220 ---",
        };
        // The prices of this order include VAT, so the tax is taken out of them: 100 / 1,22 =
        // 81,97, plus the exempt 20, gives 101,97 net, and the 18,03 of tax brings it back to
        // 120,00.
        QTest::newRow("ordine cliente personalizzato") << int(TipoDocumento::OrdineCliente) << false << false << QStringList{
            "70 CONFERMA D'ORDINE n. 7 del 15/03/2024                                      Pag.  1",
            "210 ---",
            "215 Totale E.      101,97    I.V.A. E.       18,03               Totale E.      120,00",
            "220 ---",
        };
        QTest::newRow("ordine fornitore") << int(TipoDocumento::OrdineFornitore) << false << true << QStringList{
            "65 Ordine n. 7 del 15/03/2024                                                 Pag.  1",
            "210 ---",
            "215 Totale E.      120,00    I.V.A. E.       22,00        Totale ordine E.      142,00",
            "220 ---",
            "225 Cond. pagamento:   30 gg d.f.",
            "230 Vettore: TRASPORTI VELOCI",
            "235 Merce franco magazzino",
            "240 ---",
        };
    }
    void documentiConPrezzi()
    {
        QFETCH(int, tipo);
        QFETCH(bool, senzaNumero);
        QFETCH(bool, piede);
        QFETCH(QStringList, atteso);
        Ditta d;
        const TipoDocumento t = TipoDocumento(tipo);
        // The kind's description holds a pointer to the member with its options. `o` is a
        // reference to that member inside the context, so the settings below reach the print
        // without being copied back.
        OpzioniDocumento& o = d.ctx.Opzioni.*(TipiDocumento::Di(t).opzioni);
        o.NonStampareNumeroETotale = senzaNumero;
        o.StampaPrezziPerCiascunaRiga = t != TipoDocumento::OrdineFornitore;  // never read for supplier orders
        if (t == TipoDocumento::DocGenerico)
            o.TestoPersonalizzatoScritta = QStringLiteral("BUONO DI CONSEGNA");
        if (t == TipoDocumento::OrdineCliente) {
            // A client order gets both the flag and the text, whereas the generic document above
            // is given just the text and is expected to print it as its title.
            o.PersonalizzaScritta = true;
            o.TestoPersonalizzatoScritta = QStringLiteral("CONFERMA D'ORDINE");
        }
        if (t == TipoDocumento::OrdineFornitore)
            d.ctx.Opzioni.OrdiniFornitore.StampaPrezziPerCiascunaRiga = false;
        Documento p = d.Nuovo(t);
        p.PrezziUnitariIVACompresa = t == TipoDocumento::OrdineCliente;
        if (t != TipoDocumento::OrdineFornitore) {
            // Delivery and validity terms are stored but appear in none of the expected footers,
            // so printing them there would fail the comparison.
            p.Offerta.ConsegnaPrevista = QStringLiteral("FINE MESE");
            p.Offerta.ValiditaOfferta = QStringLiteral("30 GIORNI");
        }
        if (piede) {
            p.Importi.idCondPag = d.condPag;
            p.Note.StampaNote = true;
            p.Note.Note1 = QStringLiteral("Merce franco magazzino");
            if (t == TipoDocumento::OrdineFornitore)
                p.Trasporto.Vettore1 = QStringLiteral("TRASPORTI VELOCI");
        } else {
            p.Note.StampaNote = false;
            // A note is stored with its print flag off. If the flag were ignored, the text would
            // turn up in the footer and bring its closing rule along.
            p.Note.Note1 = QStringLiteral("Non stampata");
        }
        const auto s = d.Stampa(t, d.Scrivi(p));
        QVERIFY(s);
        QStringList righe = Righe(*s, 1);
        // The title is recognised by the page number that ends its line, so the test doesn't
        // depend on how many address lines come before it. The rest of the header and the rows are
        // left out of the comparison.
        QStringList visto = righe.filter(QRegularExpression(QStringLiteral("Pag\\.  1$")));
        visto << Piede(*s, 1);
        CONFRONTA_RIGHE(visto, atteso);
    }

    // A supplier order with "Stampa codice presso fornitore": a linked article shows the
    // supplier's code, an unlinked one and a blank code stay; the stored rows keep theirs.
    void codiciDelFornitore()
    {
        Ditta d;
        d.ctx.Opzioni.OrdiniFornitore.StampaCodicePressoFornitore = true;
        datiprova::Articolo(QStringLiteral("A1"));
        datiprova::Articolo(QStringLiteral("B2"));
        // Only A1 is linked to this supplier. B2 exists as an article without a link, so the test
        // tells "no supplier code" apart from "article not found".
        datiprova::Inserisci(QStringLiteral("LinkMagazzinoFornitori"), {{QStringLiteral("CodiceArticolo"), QStringLiteral("A1")},
                                                                        {QStringLiteral("IdClifor"), d.fornitore},
                                                                        {QStringLiteral("CodPForn"), QStringLiteral("BX-77")}});
        Documento o = d.Nuovo(TipoDocumento::OrdineFornitore);
        o.Voci << Voce(QString(), QStringLiteral("Nota libera"), "", "", std::nullopt);
        const qint32 id = d.Scrivi(o);
        const auto s = d.Stampa(TipoDocumento::OrdineFornitore, id);
        QVERIFY(s);
        const QStringList righe = Righe(*s, 1);
        // The supplier's header is a line shorter than the client's, so the rows begin at 85 and
        // the three of them are at 85, 90 and 95.
        QCOMPARE(righe.filter(QRegularExpression(QStringLiteral("^(85|90|95) "))),
                 (QStringList{QStringLiteral("85 BX-77            Viti zincate                                  2      50,00     22"),
                              QStringLiteral("90 B2               Consulenza                                    1      20,00"),
                              QStringLiteral("95                  Nota libera")}));
        // The supplier has a VAT number stored, so its absence from the page comes from the form
        // and not from missing data.
        QVERIFY(righe.filter(QStringLiteral("Partita I.V.A.")).isEmpty());
        // The stored row is read again after the print: the supplier's code has to be replaced in
        // what is printed, not in the order itself.
        QCOMPARE(d.c().Valore(QStringLiteral("SELECT Codice FROM RigheOrdForn WHERE idDocumento = ? AND NumeroRiga = 1"), {id}).toString(),
                 QStringLiteral("A1"));
    }

    // A row with a compound discount: the kind's notice once, then the print goes on; delivery
    // notes show no discounts and no notice.
    void avvisoScontoInCascata_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("inizio");
        QTest::addColumn<QString>("fine");
        // The expected pieces pin down the wording, which differs by kind in article and gender.
        // The start and a later part of the message are checked separately.
        QTest::newRow("fattura") << int(TipoDocumento::Fattura)
                                 << "ATTENZIONE: Questa fattura contiene uno sconto in cascata (es. 12+3) in alcune righe. Questo tipo "
                                    "di sconto non viene gestito correttamente stampando la fattura con questo formato (CARTA "
                                    "INTESTATA SEMPLICE).\n\nPer stampare correttamente questa fattura"
                                 << "è necessario eliminare lo sconto in cascata oppure stampare utilizzando uno degli altri formati disponibili.";
        QTest::newRow("fattura accompagnatoria") << int(TipoDocumento::FatturaAcc) << "ATTENZIONE: Questa fattura contiene" << "";
        QTest::newRow("preventivo") << int(TipoDocumento::Preventivo)
                                    << "ATTENZIONE: Questo preventivo contiene uno sconto in cascata (es. 12+3) in alcune righe. Questo "
                                       "tipo di sconto non viene gestito correttamente stampando il preventivo con"
                                    << "Per stampare correttamente questo preventivo è necessario";
        QTest::newRow("documento generico") << int(TipoDocumento::DocGenerico)
                                            << "ATTENZIONE: Questo documento contiene" << "stampando il documento con questo formato";
        QTest::newRow("ordine cliente") << int(TipoDocumento::OrdineCliente) << "ATTENZIONE: Questo ordine contiene"
                                        << "Per stampare correttamente questo ordine è";
        QTest::newRow("ordine fornitore") << int(TipoDocumento::OrdineFornitore) << "ATTENZIONE: Questo ordine contiene"
                                          << "stampando l'ordine con questo formato (CARTA INTESTATA SEMPLICE).\n\nPer stampare "
                                             "correttamente quest'ordine è necessario";
        // An empty start marks the kind that must show no message at all, and the test ends early
        // for it.
        QTest::newRow("bolla") << int(TipoDocumento::Ddt) << "" << "";
    }
    void avvisoScontoInCascata()
    {
        QFETCH(int, tipo);
        QFETCH(QString, inizio);
        QFETCH(QString, fine);
        Ditta d;
        Documento doc = d.Nuovo(TipoDocumento(tipo));
        // Two rows have compound discounts, so a notice given per row instead of per document
        // would be counted twice.
        doc.Voci << Voce(QStringLiteral("C3"), QStringLiteral("Sconto doppio"), "1", "10", 22, "12+3")
                 << Voce(QStringLiteral("C4"), QStringLiteral("Sconto doppio"), "1", "10", 22, "10+5");
        const auto s = d.Stampa(TipoDocumento(tipo), d.Scrivi(doc));
        QVERIFY(s);
        QVERIFY(s->finito);
        const QStringList mostrati = d.amb.messaggi.Testi();
        if (inizio.isEmpty()) {
            QVERIFY(mostrati.isEmpty());
            return;
        }
        QCOMPARE(mostrati.size(), 1);
        // It must be a plain notice and not a question: the print goes on without an answer to
        // wait for.
        QCOMPARE(d.amb.messaggi.mostrati.at(0).tipo, Messaggi::Tipo::Notifica);
        QVERIFY2(mostrati.at(0).startsWith(inizio), qPrintable(mostrati.at(0)));
        QVERIFY2(mostrati.at(0).contains(fine), qPrintable(mostrati.at(0)));
        // The pieces above check the wording itself; this ties the message shown to the function
        // that supplies it, so that the two can't drift apart.
        QCOMPARE(mostrati.at(0), AvvisoScontoInCascata(TipoDocumento(tipo)));
    }

    // Prints that cannot be done leave no job and report it: a missing party, a font the
    // printer refuses, a printer failing on the second page.
    void stampaAbbandonata_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("cliente mancante") << "cliente" << DatiStampa::TestoAnagraficaMancante;
        QTest::newRow("carattere rifiutato") << "carattere" << "Impossibile assegnare alla stampante il tipo di carattere";
        QTest::newRow("errore della stampante") << "stampante" << "Impossibile stampare";
    }
    void stampaAbbandonata()
    {
        QFETCH(QString, caso);
        QFETCH(QString, messaggio);
        Ditta d;
        Documento f = d.Nuovo(TipoDocumento::Fattura);
        // With the two standard rows this makes 32, more than the 23 that fit on a page, so that
        // the printer fault set for the second page is actually reached.
        for (int i = 0; i < 30; ++i) f.Voci << Voce(QStringLiteral("C"), QStringLiteral("Riga"), "1", "1", 22);
        const qint32 id = d.Scrivi(f);
        StampanteRegistrata s;
        if (caso == u"cliente") {
            // The triggers on the client table are dropped first, so that none of them can react
            // to the deletion and prevent a client in use from going missing. The list of names is
            // read before the first one is dropped.
            for (const QVariantList& t : d.c().Righe(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' AND tbl_name = 'CliFor'")))
                d.c().Esegui(QStringLiteral("DROP TRIGGER \"%1\"").arg(t[0].toString()));
            d.c().Esegui(QStringLiteral("DELETE FROM CliFor WHERE idCliFor = ?"), {d.cliente});
        } else if (caso == u"carattere") {
            // This is the fixed-pitch font of the page, on which the column layout depends, so the
            // print gives up instead of going on with another one.
            s.CaratteriRifiutati << QStringLiteral("Courier New");
        } else {
            s.ErroreAPagina = 2;
        }
        // The print is called directly because the faults had to be set on the surface beforehand,
        // which Ditta::Stampa doesn't allow.
        QCOMPARE(ComeDalComando(&StampaCartaIntestata::StampaFatturaCartaIntestata, d.ctx, s, id, TipoDocumento::Fattura), EsitoStampa::Abbandonato);
        QVERIFY(!s.finito);
        QVERIFY(s.annullato);
        // Only the start of the message is compared, which leaves room for details after it.
        QVERIFY2(d.amb.messaggi.Ultimo().startsWith(messaggio), qPrintable(d.amb.messaggi.Ultimo()));
        // A printer that fails on the second page has already received the first, so the absence
        // of text can be required only in the other two cases, which stop before printing.
        if (caso != u"stampante")
            QVERIFY(s.Testi(1).isEmpty());
    }

    // The firm letterhead on every page, at its own margins, and the page frame's font back
    // after it.
    void intestazioneDellaDittaSuOgniPagina()
    {
        Ditta d;
        d.ctx.Opzioni.Fatturazione.StampareDatiDitta = true;
        // The letterhead is stored as RTF in the firm's record. It asks for Arial, a font
        // different from the page's own, so that the test can see whether the font is put back. In
        // RTF \\fs28 counts half points, which makes 14 points.
        d.c().Esegui(QStringLiteral("UPDATE KZER00 SET DatiDittaRTF = ?"),
                     {QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\fs28 BIANCHI FORNITURE SPA\\par}")});
        Documento f = d.Nuovo(TipoDocumento::Fattura);
        for (int i = 0; i < 30; ++i) f.Voci << Voce(QStringLiteral("C"), QStringLiteral("Riga"), "1", "1", 22);
        const auto s = d.Stampa(TipoDocumento::Fattura, d.Scrivi(f));
        QVERIFY(s);
        QCOMPARE(s->Pagine(), 2);
        for (int pagina : {1, 2}) {
            int intestazioni = 0;
            // The client is ROSSI, so "BIANCHI" can come only from the letterhead. Its texts must
            // be in Arial at the letterhead's position, and the other texts of the page in Courier
            // New, or the columns would lose their fixed pitch.
            for (const auto& o : s->operazioni)
                if (o.pagina == pagina && o.tipo == StampanteRegistrata::Tipo::Testo && o.testo.contains(QStringLiteral("BIANCHI"))) {
                    ++intestazioni;
                    QCOMPARE(o.x, 22.0);
                    QCOMPARE(o.y, 20.0);
                    QCOMPARE(o.carattere.Nome, QStringLiteral("Arial"));
                } else if (o.pagina == pagina && o.tipo == StampanteRegistrata::Tipo::Testo) {
                    QCOMPARE(o.carattere.Nome, QStringLiteral("Courier New"));
                }
            // One per page: the count catches both a letterhead missing from the second page and
            // one printed twice.
            QCOMPARE(intestazioni, 1);
        }
    }
};

// This main creates an application object without a graphical interface, which is enough because
// the pages go to the recording surface.
QTEST_GUILESS_MAIN(tst_StampaCartaIntestata)
#include "tst_StampaCartaIntestata.moc"
