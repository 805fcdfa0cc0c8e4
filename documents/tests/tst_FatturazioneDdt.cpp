// The deferred invoicing of delivery notes: which notes are billed, how the rows are composed
// plain or grouped, what each invoice posts, the checks before a run, and what a failed, locked
// or overtaken client leaves behind.
#include <QtTest>

#include "DittaFatture.h"
#include "accounting/modConti.h"
#include "core/modMessaggi.h"
#include "documents/FatturazioneDdt.h"

using namespace FatturazioneDdt;

namespace {

// Header amounts are stored as plain reals.
Importo Reale(const QVariant& v) { return *Importo::DaDouble(v.toDouble()); }

// Parses a quantity or price the way the document rows do, with a comma as decimal mark. The
// number of decimals written matters: the grouping test below keeps "10" and "10,00" apart, so
// write prices exactly as the case needs them.
decimale::Numero N(const char* testo) { return modRigheDocumento::NumeroRiga(QString::fromUtf8(testo)); }

// Builds a row the way a stored note would hold it. Quantity and price come as text, so a case
// controls their decimals, and the VAT code defaults to 22.
RigaDocumento R(const char* codice, const char* descrizione, const char* quantita, const char* prezzo, int iva = 22)
{
    RigaDocumento r;
    r.Codice = QString::fromUtf8(codice);
    r.Descrizione = QString::fromUtf8(descrizione);
    r.Quantita = N(quantita);
    r.Prezzo = N(prezzo);
    // Passing 0 leaves the VAT code unset rather than storing a code 0, which is how the
    // descriptive "Nota" row in composizione is made.
    if (iva)
        r.IdTabIVA = iva;
    return r;
}

// The rows as "description quantity price" texts.
QStringList Righe(const VociDocumento& voci)
{
    // Code, VAT code and discount are left out of the text, so two rows that differ only there
    // look alike. The cases that keep such rows apart therefore rely on the number of texts, as in
    // "Viti 2 10" and "Viti 3 10" for two VAT codes.
    QStringList t;
    for (const RigaDocumento& r : voci)
        t << QStringLiteral("%1 %2 %3")
                 .arg(r.Descrizione, modRigheDocumento::TestoNumero(r.Quantita), modRigheDocumento::TestoNumero(r.Prezzo));
    return t;
}

// The invoicing firm: ROSSI and AZZURRI (billed first), March 2024.
struct DittaDdt : Ditta {
    // Key of the second client, read back from the database by the constructor. The other client
    // is the base's cliente, called ROSSI in the comments of the tests.
    qint32 azzurri = 0;
    // Adds to the base firm what deferred invoicing needs: a second client, a zero-rate VAT code
    // and two more income accounts. The base constructor has already run, so its tables can be
    // filled here.
    DittaDdt()
    {
        c().Esegui(QStringLiteral("INSERT INTO CliFor (nomeAbituale, RagioneSociale1, ClienteOFornitore) VALUES ('AZZURRI', 'AZZURRI', 'C')"));
        // The id must be read right after the client's insert: one of the inserts below would
        // replace it as the last one.
        azzurri = qint32(c().UltimoId());
        // Code 8 carries a rate of 0 and is what speseEsenti uses, both as the firm's code for
        // exempt charges and on a goods row.
        c().Esegui(QStringLiteral("INSERT INTO TabellaIVA (idTabIVA, Descrizione, Aliquota, PercDetr) VALUES (8, 'Esente', 0, 100)"));
        // 006.003.001 stands in for the sales account when a client has its own
        // (articoloEContoCliente); 006.004.001 takes the transport charges in articoloLungo. Both
        // have 'A', so neither counts as a clients' account.
        c().Esegui(QStringLiteral("INSERT INTO PianoConti (idConto, Descrizione, ClienteFornitore, Tipo) VALUES "
                                  "('006.003.001', 'Vendite AZZURRI', 'A', 'CE'), ('006.004.001', 'Rimborsi trasporto', 'A', 'CE')"));
    }

    // Writes one delivery note through the same Scrivi the program uses, in its own unit, and
    // returns its key, or 0 when the unit was not completed. A note made with the default
    // arguments is open for billing if its date falls in the period.
    qint32 Bolla(qint32 cliente, int numero, const QDate& data, const VociDocumento& voci, std::optional<qint32> idFattAcc = std::nullopt,
                 bool ivaCompresa = false)
    {
        Documento b;
        b.Tipo = TipoDocumento::Ddt;
        b.Numero = numero;
        b.Data = data;
        b.IdClifor = cliente;
        b.PrezziUnitariIVACompresa = ivaCompresa;
        b.Moneta = Codici::MonetaInUso(ctx.Opzioni.MonetaDefault);
        b.Voci = voci;
        // Set for each note made here. A test that needs a note not to be invoiced has to change
        // the column afterwards, as dueClienti does with an UPDATE.
        b.Bolla.FatturareDDT = true;
        // A value here makes the note count as billed already, even while idFattura is still null:
        // dueClienti passes 99 and expects the note to be left alone.
        b.Stato.idFattAcc = idFattAcc;
        modDocumenti::DocumentoScritto scritto;
        if (!modErroriCondivisione::EseguiSenzaDomande(c(), [&](Scrittura& s) { scritto = b.Scrivi(s, ctx); }))
            return 0;
        return scritto.chiave.IdDocumento;
    }

    // Runs the checks for the whole of March 2024, invoicing on the 31st, with yes as the answer
    // to each question. The messages are dropped, so a test that wants to read them calls
    // Controlla itself. An empty result means the run was refused.
    std::optional<Richiesta> Prepara(bool raggruppa = false, bool ignora = false)
    {
        DomandePolitica si(true);
        Esiti esiti;
        return Controlla(ctx, {QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"), QStringLiteral("31/03/2024"), raggruppa, ignora},
                         si, esiti);
    }
    // Bills the clients of an accepted request. Their list is read here, before the first unit
    // starts, so a note changed by the callback is seen by the client's unit and not by the list.
    // Without a callback each unit runs through EseguiScrittura on the firm's own connection.
    Risultato Esegui(const Richiesta& r, const EseguiUnita& esegui = {})
    {
        // The namespace has to be spelled out: inside this struct the plain name finds the member.
        // An empty std::function tests false, and that is what selects the default executor.
        return FatturazioneDdt::Esegui(ctx, r, Clienti(c(), r), esegui ? esegui : [this](const modErroriCondivisione::Operazione& op) {
            return modErroriCondivisione::EseguiScrittura(c(), op);
        });
    }
    // Checks and run in one step, giving the number of invoices written. A refusal gives -1, so it
    // can't be taken for a run that found nothing to bill. It hides the base's Fattura, which
    // builds a document instead.
    int Fattura(bool raggruppa = false, bool ignora = false)
    {
        const std::optional<Richiesta> r = Prepara(raggruppa, ignora);
        return r ? Esegui(*r).Fatture : -1;
    }
    // Rows of the client's invoice as "description quantity", in row order. The query does not
    // separate invoices, so it suits tests where the client has a single one. A row without a
    // description comes out as " 0", starting with the space.
    QStringList RigheFattura(qint32 idCliFor)
    {
        QStringList t;
        for (const QVariantList& v : c().Righe(QStringLiteral("SELECT r.Descrizione, r.quantita FROM RigheFatture r JOIN TestataFatture f "
                                                              "ON f.IdDocumento = r.idDocumento WHERE f.IdClifor = ? ORDER BY r.NumeroRiga"),
                                                {idCliFor}))
            t << v.at(0).toString() + u' ' + modRigheDocumento::TestoNumero(modRigheDocumento::NumeroDaDb(v.at(1)));
        return t;
    }
    // Key of the client's registration. The query sets no order, so it is meant for a client with
    // one registration.
    qint32 Registrazione(qint32 idCliFor)
    {
        return Valore(QStringLiteral("SELECT idPrimanota FROM PrimanotaDocumenti WHERE IdClifor = ?"), {idCliFor}).toInt();
    }
    // The registration's journal rows as "account Dare Avere" in euro.
    QStringList Articolo(qint32 idPrimanota)
    {
        // Ordered by row number because the tests compare the whole list: the position of each
        // account in the article is part of what they check.
        QStringList t;
        for (const QVariantList& v :
             c().Righe(QStringLiteral("SELECT r.idConto, r.ImportoDareEuro, r.ImportoAvereEuro FROM GiornaleRighe r JOIN GiornaleTestata t "
                                      "ON t.idTestata = r.idTestata WHERE t.idPrimanota = ? ORDER BY r.NumeroRiga"),
                       {idPrimanota}))
            t << QStringLiteral("%1 %2 %3").arg(v.at(0).toString(), Importo::DaDb(v.at(1)).Testo(), Importo::DaDb(v.at(2)).Testo());
        return t;
    }
};

// Any day of the month that Prepara bills; a note dated with it falls inside the period.
const QDate Marzo(int giorno) { return QDate(2024, 3, giorno); }

}  // namespace

// Qt Test calls a slot ending in _data first, then the slot of the same name once for each row it
// added. The tests that need a database build their own DittaDdt, so counters, notes and invoices
// start afresh for each row and the expected numbers can be written as constants.
class TestFatturazioneDdt : public QObject {
    Q_OBJECT

private slots:
    void intestazione_data();
    void intestazione();
    void raggruppamento_data();
    void raggruppamento();
    void dueClienti();
    void composizione_data();
    void composizione();
    void articoloEContoCliente();
    void scadenze_data();
    void scadenze();
    void modoPrezzi_data();
    void modoPrezzi();
    void conaiENote();
    void speseEsenti_data();
    void speseEsenti();
    void rifiuti_data();
    void rifiuti();
    void moneta_data();
    void moneta();
    void articoloLungo();
    void numeroELettera_data();
    void numeroELettera();
    void numeroGiaPresente();
    void guastoDiUnCliente();
    void bloccoERiprova();
    void fatturateNelFrattempo();
    void interruzione();
};

void TestFatturazioneDdt::intestazione_data()
{
    QTest::addColumn<bool>("personalizza");
    QTest::addColumn<QString>("modello");
    QTest::addColumn<QString>("atteso");
    // With the personal text switched off the template must not be read at all: had it been used,
    // the result would be "ignorato 12".
    QTest::newRow("predefinito") << false << "ignorato $" << "Nostro d.d.t. n. 12 del 05/03/2014:";
    // Each $ becomes the note's number and % its date, so "$-$ (%)" with 12 and 5 March 2014 gives
    // "12-12 (05/03/2014)". Replacing just the first $ would leave the second one in the text.
    QTest::newRow("due numeri e una data") << true << "Rif. $-$ (%)" << "Rif. 12-12 (05/03/2014)";
    // A template without signs goes through unchanged, and neither number nor date is appended.
    QTest::newRow("senza segni") << true << "Consegne del mese" << "Consegne del mese";
}

void TestFatturazioneDdt::intestazione()
{
    QFETCH(bool, personalizza);
    QFETCH(QString, modello);
    QFETCH(QString, atteso);
    // The text depends on the options, the number and the date alone, so no firm is opened for
    // this test.
    OpzioniDocumento o;
    o.PersonalizzaTestoInFattureDifferite = personalizza;
    o.TestoPersonalizzatoInFattureDifferite = modello;
    QCOMPARE(TestoIntestazione(o, 12, QDate(2014, 3, 5)), atteso);
}

// Each case gives the rows in the order they are added and the list expected from them. Quantities
// are summed only between rows that agree on price, VAT code and discount; the expected texts also
// fix the place a merged row takes.
void TestFatturazioneDdt::raggruppamento_data()
{
    QTest::addColumn<VociDocumento>("righe");
    QTest::addColumn<QStringList>("attese");
    // The quantities have a different number of decimals, and the sum has to keep the finer one:
    // 1,5 + 2 = 3,5.
    QTest::newRow("1,5 + 2") << VociDocumento{R("A", "Viti", "1,5", "10"), R("A", "Viti", "2", "10")} << QStringList{"Viti 3,5 10"};
    QTest::newRow("2 + 3") << VociDocumento{R("A", "Viti", "2", "10"), R("A", "Viti", "3", "10")} << QStringList{"Viti 5 10"};
    // Rows to merge need not be next to each other. The third one joins the first, 2 + 1 = 3, and
    // the sum stays in the first one's place, ahead of the row at 12.
    QTest::newRow("altro prezzo a parte")
        << VociDocumento{R("A", "Viti", "2", "10"), R("A", "Viti", "3", "12"), R("A", "Viti", "1", "10")}
        << QStringList{"Viti 3 10", "Viti 3 12"};
    // Same value but a different number of decimals: they are not merged, although both prices
    // print as "10" in the expected texts.
    QTest::newRow("10 e 10,00 a parte") << VociDocumento{R("A", "Viti", "2", "10"), R("A", "Viti", "3", "10,00")}
                                        << QStringList{"Viti 2 10", "Viti 3 10"};
    QTest::newRow("altro codice IVA a parte") << VociDocumento{R("A", "Viti", "2", "10"), R("A", "Viti", "3", "10", 10)}
                                              << QStringList{"Viti 2 10", "Viti 3 10"};
    // Same code, price and VAT code as the first row; the 5 of discount is the single difference,
    // so it alone must prevent the merge.
    RigaDocumento scontata = R("A", "Viti", "3", "10");
    scontata.Sconto = N("5");
    QTest::newRow("altro sconto a parte") << VociDocumento{R("A", "Viti", "2", "10"), scontata} << QStringList{"Viti 2 10", "Viti 3 10"};
}

void TestFatturazioneDdt::raggruppamento()
{
    QFETCH(VociDocumento, righe);
    QFETCH(QStringList, attese);
    // A row already in the list is never merged with.
    VociDocumento voci{R("A", "Viti", "7", "10")};
    // The grouping works directly on the list it is given: rows go into voci itself, which has to
    // outlive g. The row at 7 matches the key of several added rows and must still read 7 at the
    // end.
    Raggruppamento g(voci);
    for (const RigaDocumento& r : righe)
        g.Aggiungi(r);
    QCOMPARE(Righe(voci), QStringList{"Viti 7 10"} + attese);
}

// Two clients, their open notes billed in name order; the notes that are not open stay as they are.
void TestFatturazioneDdt::dueClienti()
{
    DittaDdt d;
    // Terms are given to AZZURRI alone, so the invoice headers can show both results: its terms
    // copied, and null for ROSSI.
    d.c().Esegui(QStringLiteral("UPDATE CliFor SET idCondPag = ? WHERE idCliFor = ?"), {d.condPag, d.azzurri});
    // One open note for each client, then three of ROSSI's that must be left out, each for a
    // different reason. AZZURRI comes after the base's data in the client table, so its invoice
    // taking number 1 shows that the order is by name and not by insertion.
    const qint32 a1 = d.Bolla(d.azzurri, 1, Marzo(5), {R("A", "Viti", "2", "40")});
    const qint32 r1 = d.Bolla(d.cliente, 2, Marzo(10), {R("B", "Dadi", "1", "15,5", 10)});
    // Left out because idFattAcc is set, although its date and flag would make it billable.
    const qint32 r2 = d.Bolla(d.cliente, 3, Marzo(12), {R("B", "Dadi", "9", "1")}, 99);
    const qint32 r3 = d.Bolla(d.cliente, 4, Marzo(15), {R("B", "Dadi", "9", "1")});
    // Left out by its flag. It is changed in the table because Bolla always writes a note as one
    // to be invoiced.
    d.c().Esegui(QStringLiteral("UPDATE TestataBolle SET FatturareDDT = 'N' WHERE IdDocumento = ?"), {r3});
    // Left out by its date, two days after the end of the period.
    const qint32 r4 = d.Bolla(d.cliente, 5, QDate(2024, 4, 2), {R("B", "Dadi", "9", "1")});
    QCOMPARE(d.Fattura(), 2);

    const QList<QVariantList> f = d.c().Righe(QStringLiteral("SELECT IdDocumento, IdClifor, Numero, ImportoVoci, ImportoTotale, ImportoIVA, "
                                                             "TipoDocumento, PrezziUnitariIVACompresa, idCondPag FROM TestataFatture ORDER BY Numero"));
    QCOMPARE(f.size(), 2);
    QCOMPARE(f.at(0).at(1).toInt(), d.azzurri);
    QCOMPARE(f.at(0).at(2).toInt(), 1);
    QCOMPARE(f.at(1).at(1).toInt(), d.cliente);
    QCOMPARE(f.at(1).at(2).toInt(), 2);
    // AZZURRI: 2 × 40 = 80 taxable, and 22% of it is 17,6. ROSSI: one row of 15,5.
    QCOMPARE(Reale(f.at(0).at(3)), I("80"));
    // The header's total is the taxable amount without VAT. The registration's column of the same
    // name includes it: 97,6 further down for this same invoice.
    QCOMPARE(Reale(f.at(0).at(4)), I("80"));
    QCOMPARE(Reale(f.at(0).at(5)), I("17,6"));
    QCOMPARE(Reale(f.at(1).at(4)), I("15,5"));
    QCOMPARE(f.at(0).at(6).toString(), QStringLiteral("F"));
    QCOMPARE(f.at(0).at(7).toString(), QStringLiteral("N"));
    QCOMPARE(f.at(0).at(8).toInt(), d.condPag);
    QVERIFY(f.at(1).at(8).isNull());
    // The billed note is introduced by a row naming it, with quantity 0, followed by its goods.
    // None of the three skipped notes may add a row here.
    QCOMPARE(d.RigheFattura(d.cliente), (QStringList{"Nostro d.d.t. n. 2 del 10/03/2024: 0", "Dadi 1"}));

    // Marks: the billed notes only.
    const auto fattura = [&](qint32 bolla) { return d.Valore(QStringLiteral("SELECT idFattura FROM TestataBolle WHERE IdDocumento = ?"), {bolla}); };
    QCOMPARE(fattura(a1).toInt(), f.at(0).at(0).toInt());
    QCOMPARE(fattura(r1).toInt(), f.at(1).at(0).toInt());
    // These stay null: the run must not touch notes it did not bill, or they could no longer be
    // told from the billed ones.
    for (const qint32 b : {r2, r3, r4})
        QVERIFY(fattura(b).isNull());
    // Both counters advance once per invoice, and the skipped notes use up no number.
    QCOMPARE(d.Contatore(QStringLiteral("F_")).toInt(), 2);
    QCOMPARE(d.Contatore(QStringLiteral("IVA_VEND")).toInt(), 2);

    // The registration: the number as the invoice window writes it, taxable plus VAT.
    const QList<QVariantList> p = d.c().Righe(QStringLiteral("SELECT NDocumento, ImportoTotale, ImportoIVA, progrIVA, CreatoDa, IdDocumento, "
                                                             "NRegistroIVA, TipoIVA, Saldato, ComunicazioneIVA FROM PrimanotaDocumenti ORDER BY progrIVA"));
    QCOMPARE(p.size(), 2);
    QCOMPARE(p.at(0).at(0).toString(), QStringLiteral("1/2024"));
    QCOMPARE(p.at(1).at(0).toString(), QStringLiteral("2/2024"));
    // 80 + 17,6 = 97,6: here the VAT is part of the total.
    QCOMPARE(Importo::DaDb(p.at(0).at(1)), I("97,6"));
    QCOMPARE(Importo::DaDb(p.at(0).at(2)), I("17,6"));
    QCOMPARE(p.at(0).at(4).toString(), QStringLiteral("F_"));
    // The registration points back to its invoice through CreatoDa and IdDocumento together, so
    // the key must be that of the right one of the two.
    QCOMPARE(p.at(0).at(5).toInt(), f.at(0).at(0).toInt());
    QCOMPARE(p.at(0).at(6).toInt(), 1);
    QCOMPARE(p.at(0).at(7).toString(), QStringLiteral("V"));
    QCOMPARE(p.at(0).at(8).toString(), QStringLiteral("N"));
    QCOMPARE(p.at(0).at(9).toInt(), 0);
    // AZZURRI's terms: one due date 30 days on.
    const QList<QVariantList> s = d.c().Righe(QStringLiteral("SELECT DataScadenza, Importo FROM PrimanotaMovimenti WHERE idPrimanota = ?"),
                                              {d.Registrazione(d.azzurri)});
    QCOMPARE(s.size(), 1);
    // The invoice is dated 31/03/2024. Thirty days on is 30 April, and so is one month on, since
    // April has no 31st.
    QCOMPARE(s.at(0).at(0).toString().left(10), QStringLiteral("2024-04-30"));
    QCOMPARE(Importo::DaDb(s.at(0).at(1)), I("97,6"));

    // A second run finds nothing left to bill.
    DomandePolitica si(true);
    // The checks still accept the request when there is nothing to bill; it is the client list
    // that comes back empty, because the marks written by the first run exclude the notes.
    const std::optional<Richiesta> r = d.Prepara();
    QVERIFY(r);
    QVERIFY(Clienti(d.c(), *r).isEmpty());
}

// The same two notes composed under the four combinations of grouping and of ignoring rows without
// a price. Texts are "description quantity", so the Viti at 12 shows as a separate "Viti 1".
void TestFatturazioneDdt::composizione_data()
{
    QTest::addColumn<bool>("raggruppa");
    QTest::addColumn<bool>("ignora");
    QTest::addColumn<QStringList>("attese");
    const QString h1 = QStringLiteral("Nostro d.d.t. n. 1 del 05/03/2024: 0"), h2 = QStringLiteral("Nostro d.d.t. n. 2 del 06/03/2024: 0");
    // Plain: each note's heading is followed by its own rows in their order, with nothing merged,
    // not even the Viti at the same price in the two notes.
    QTest::newRow("semplice") << false << false << QStringList{h1, "Viti 2", "Dadi 1,5", h2, "Viti 3", "Viti 1", "Dadi 2", "Nota 0", "Omaggio 1"};
    // Ignoring the rows without a price has no effect unless the rows are grouped: the list is the
    // same as above.
    QTest::newRow("semplice: senza prezzo non conta") << false << true
                                                      << QStringList{h1, "Viti 2", "Dadi 1,5", h2, "Viti 3", "Viti 1", "Dadi 2", "Nota 0", "Omaggio 1"};
    // Grouped: both headings come first, then the goods summed across the notes. Viti at 10 is 2 +
    // 3 = 5 and Dadi is 1,5 + 2 = 3,5; Viti at 12 keeps its own row.
    QTest::newRow("raggruppata") << true << false << QStringList{h1, h2, "Viti 5", "Dadi 3,5", "Viti 1", "Nota 0", "Omaggio 1"};
    // It is the price that decides: "Omaggio" is dropped with its quantity of 1 just like the note
    // row, while both headings stay although they have no price either.
    QTest::newRow("raggruppata senza prezzo") << true << true << QStringList{h1, h2, "Viti 5", "Dadi 3,5", "Viti 1"};
}

void TestFatturazioneDdt::composizione()
{
    QFETCH(bool, raggruppa);
    QFETCH(bool, ignora);
    QFETCH(QStringList, attese);
    DittaDdt d;
    d.Bolla(d.azzurri, 1, Marzo(5), {R("A", "Viti", "2", "10"), R("D", "Dadi", "1,5", "4")});
    // The second note repeats two goods of the first, adds one at another price, a purely
    // descriptive row without code or VAT, and a gift with a quantity but no price.
    d.Bolla(d.azzurri, 2, Marzo(6),
            {R("A", "Viti", "3", "10"), R("A", "Viti", "1", "12"), R("D", "Dadi", "2", "4"), R("", "Nota", "0", "0", 0), R("O", "Omaggio", "1", "0")});
    // Two notes of the same client make a single invoice, in each of the four combinations.
    QCOMPARE(d.Fattura(raggruppa, ignora), 1);
    QCOMPARE(d.RigheFattura(d.azzurri), attese);
}

// The journal of the template's example, and the client's own account on the first income row
// of that client's article only.
void TestFatturazioneDdt::articoloEContoCliente()
{
    DittaDdt d;
    // The column holds money in ten-thousandths, so 20000 is a charge of 2,00. The account set
    // here replaces the template's sales account for this client.
    d.c().Esegui(QStringLiteral("UPDATE CliFor SET SpeseBanca = 20000, idContoCliente = '006.003.001' WHERE idCliFor = ?"), {d.azzurri});
    d.Bolla(d.azzurri, 1, Marzo(5), {R("A", "Viti", "2", "40")});
    // The second client has neither charges nor its own account. It is billed after AZZURRI, so
    // anything carried over from the first article would show in the second.
    d.Bolla(d.cliente, 2, Marzo(6), {R("A", "Viti", "1", "40")});
    QCOMPARE(d.Fattura(), 2);
    // 82,00 taxable (the charges included), 18,04 VAT.
    const qint32 a = d.Registrazione(d.azzurri);
    // The client owes 100,04 in Dare; in Avere the goods are 80, the VAT 18,04 and the charges 2,
    // which add up to the same. The charges get a row of their own at the end, and the goods row
    // is net of them.
    QCOMPARE(d.Articolo(a), (QStringList{"002.001.001 100,04 0", "006.003.001 0 80", "004.002.001 0 18,04", "006.002.001 0 2"}));
    const QList<QVariantList> t =
        d.c().Righe(QStringLiteral("SELECT ContoDare, ContoAvere, ImportoEuro, Tipo, idModello FROM GiornaleTestata WHERE idPrimanota = ?"), {a});
    QCOMPARE(t.at(0).at(0).toString(), QStringLiteral("002.001.001"));
    // The Avere side has more than one account, so the header can't name a single one.
    QCOMPARE(t.at(0).at(1).toString(), QStringLiteral("DIVERSI"));
    QCOMPARE(Importo::DaDb(t.at(0).at(2)), I("100,04"));
    QCOMPARE(t.at(0).at(3).toString(), QStringLiteral("D"));
    QCOMPARE(t.at(0).at(4).toInt(), d.modello);
    // The charge is part of the invoice's taxable total: 80 + 2.
    QCOMPARE(Reale(d.Valore(QStringLiteral("SELECT ImportoTotale FROM TestataFatture WHERE IdClifor = ?"), {d.azzurri})), I("82"));
    // 40 + 8,8 = 48,8 on the template's own sales account, and no charges row, since there is no
    // charge.
    QCOMPARE(d.Articolo(d.Registrazione(d.cliente)), (QStringList{"002.001.001 48,8 0", "006.001.001 0 40", "004.002.001 0 8,8"}));
}

// An empty date still means one due row for the full amount, just without a date.
void TestFatturazioneDdt::scadenze_data()
{
    QTest::addColumn<QString>("termini");
    QTest::addColumn<QString>("modelloScadenze");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("saldato");
    QTest::newRow("30 giorni") << "30 giorni" << "S" << "2024-04-30" << "N";
    QTest::newRow("senza termini") << "nessuno" << "S" << "" << "N";
    // Terms that no longer exist must behave as no terms at all, and must not stop the invoice.
    QTest::newRow("termini cancellati") << "cancellati" << "S" << "" << "N";
    // A template without due dates changes the Saldato column to "NA"; the due row and its date
    // are written all the same.
    QTest::newRow("modello senza scadenze") << "30 giorni" << "N" << "2024-04-30" << "NA";
}

void TestFatturazioneDdt::scadenze()
{
    QFETCH(QString, termini);
    QFETCH(QString, modelloScadenze);
    QFETCH(QString, data);
    QFETCH(QString, saldato);
    DittaDdt d;
    d.c().Esegui(QStringLiteral("UPDATE ModelliTestata SET Scadenze = ?"), {modelloScadenze});
    // Another client's due dates come first: they must not be reused.
    d.c().Esegui(QStringLiteral("UPDATE CliFor SET idCondPag = ? WHERE idCliFor = ?"), {d.condPag, d.azzurri});
    // 3 × 40 plus VAT makes 146,4, unlike ROSSI's 48,8, so a due row taken over from this client
    // would show in the amount as well as in the date.
    d.Bolla(d.azzurri, 1, Marzo(5), {R("A", "Viti", "3", "40")});
    if (termini != QLatin1String("nessuno"))
        d.c().Esegui(QStringLiteral("UPDATE CliFor SET idCondPag = ? WHERE idCliFor = ?"), {d.condPag, d.cliente});
    if (termini == QLatin1String("cancellati")) {
        // As a damaged file holds them: the client's terms are gone.
        d.c().Esegui(QStringLiteral("PRAGMA foreign_keys = OFF"));
        // 9999 matches no terms. The reference could not be stored with foreign keys enforced,
        // which is why the check is off around this single statement.
        d.c().Esegui(QStringLiteral("UPDATE CliFor SET idCondPag = 9999 WHERE idCliFor = ?"), {d.cliente});
        d.c().Esegui(QStringLiteral("PRAGMA foreign_keys = ON"));
    }
    d.Bolla(d.cliente, 2, Marzo(6), {R("A", "Viti", "1", "40")});
    QCOMPARE(d.Fattura(), 2);
    const qint32 p = d.Registrazione(d.cliente);
    const QList<QVariantList> s =
        d.c().Righe(QStringLiteral("SELECT DataScadenza, Importo, DataMovimento FROM PrimanotaMovimenti WHERE idPrimanota = ?"), {p});
    QCOMPARE(s.size(), 1);
    QCOMPARE(s.at(0).at(0).toString().left(10), data);
    // 40 + 22% = 48,8, in a single row in all four cases.
    QCOMPARE(Importo::DaDb(s.at(0).at(1)), I("48,8"));
    QVERIFY(s.at(0).at(2).isNull());
    QCOMPARE(d.Valore(QStringLiteral("SELECT Saldato FROM PrimanotaDocumenti WHERE idPrimanota = ?"), {p}).toString(), saldato);
}

// The first two flags belong to the open notes of the two clients, the third to a note already
// billed. The expected letter is the one stored on both invoices.
void TestFatturazioneDdt::modoPrezzi_data()
{
    QTest::addColumn<bool>("ivataAzzurri");
    QTest::addColumn<bool>("ivataRossi");
    QTest::addColumn<bool>("ivataGiaFatturata");
    QTest::addColumn<QString>("atteso");  // empty: refused
    QTest::newRow("esclusa") << false << false << false << "N";
    QTest::newRow("compresa") << true << true << false << "S";
    // The clients are billed separately, yet a difference between them refuses the whole run
    // before any invoice is written.
    QTest::newRow("miste tra clienti") << true << false << false << "";
    // The note that is already billed does not count: had it been considered, the mix with the
    // other two would have refused the run.
    QTest::newRow("compresa su una bolla già fatturata") << false << false << true << "N";
}

void TestFatturazioneDdt::modoPrezzi()
{
    QFETCH(bool, ivataAzzurri);
    QFETCH(bool, ivataRossi);
    QFETCH(bool, ivataGiaFatturata);
    QFETCH(QString, atteso);
    DittaDdt d;
    d.Bolla(d.azzurri, 1, Marzo(5), {R("A", "Viti", "1", "122")}, std::nullopt, ivataAzzurri);
    d.Bolla(d.cliente, 2, Marzo(6), {R("A", "Viti", "1", "122")}, std::nullopt, ivataRossi);
    // The 5 marks this note as billed, so it must affect neither the check on prices nor the
    // number of invoices.
    d.Bolla(d.cliente, 3, Marzo(7), {R("A", "Viti", "1", "122")}, 5, ivataGiaFatturata);
    const auto prima = d.Istantanea();
    DomandePolitica si(true);
    Esiti esiti;
    // Controlla is called directly because the text of the refusal is needed, and Prepara throws
    // the messages away.
    const std::optional<Richiesta> r =
        Controlla(d.ctx, {QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"), QStringLiteral("31/03/2024"), false, false}, si, esiti);
    if (atteso.isEmpty()) {
        QVERIFY(!r);
        QCOMPARE(esiti.Messaggi().last(), TestoPrezziMisti());
        QCOMPARE(d.Istantanea(), prima);
        return;
    }
    QVERIFY(r);
    QCOMPARE(d.Esegui(*r).Fatture, 2);
    // With both invoices in the same mode the distinct values collapse to one letter; a difference
    // would give two, separated by a comma.
    QCOMPARE(d.Valore(QStringLiteral("SELECT GROUP_CONCAT(DISTINCT PrezziUnitariIVACompresa) FROM TestataFatture")).toString(), atteso);
    // 122,00 with VAT is 100,00 + 22,00.
    QCOMPARE(Reale(d.Valore(QStringLiteral("SELECT ImportoTotale FROM TestataFatture WHERE IdClifor = ?"), {d.azzurri})),
             atteso == u"S" ? I("100") : I("122"));
}

void TestFatturazioneDdt::conaiENote()
{
    DittaDdt d;
    d.ctx.Opzioni.Fatturazione.ControllaDicituraCONAI = true;
    d.ctx.Opzioni.Fatturazione.TestoDicituraCONAI = QStringLiteral("CONAI ASSOLTO");
    // -1 is the stored form of true. The client's text goes on the invoice because of this flag,
    // not because there is a text.
    d.c().Esegui(QStringLiteral("UPDATE CliFor SET NoteInFattura = -1, Note = 'Consegna al piano' WHERE idCliFor = ?"), {d.azzurri});
    // ROSSI also has a text, but flagged for the delivery notes: it must not reach the invoice.
    d.c().Esegui(QStringLiteral("UPDATE CliFor SET NoteInBolla = -1, Note = 'Solo in bolla' WHERE idCliFor = ?"), {d.cliente});
    d.Bolla(d.azzurri, 1, Marzo(5), {R("A", "Viti", "2", "40")});
    d.Bolla(d.cliente, 2, Marzo(5), {R("A", "Viti", "2", "40")});
    QCOMPARE(d.Fattura(), 2);
    // A blank row, " 0" here, separates each closing text from what comes before it. The CONAI
    // text comes first and the client's notes last.
    QCOMPARE(d.RigheFattura(d.azzurri),
             (QStringList{"Nostro d.d.t. n. 1 del 05/03/2024: 0", "Viti 2", " 0", "CONAI ASSOLTO 0", " 0", "Consegna al piano 0"}));
    QCOMPARE(d.RigheFattura(d.cliente), (QStringList{"Nostro d.d.t. n. 2 del 05/03/2024: 0", "Viti 2", " 0", "CONAI ASSOLTO 0"}));
}

// Bank charges of 2,00 under the exempt code, on an invoice with 80 of goods at 22%. Without a
// goods row of that code a new VAT row holds the 2; with one of 10 they are added to it, 10 + 2 =
// 12, and the taxable total is 80 + 12 = 92.
void TestFatturazioneDdt::speseEsenti_data()
{
    QTest::addColumn<bool>("rigaEsente");
    QTest::addColumn<QString>("imponibileEsente");
    QTest::addColumn<QString>("totale");
    QTest::newRow("senza riga del codice") << false << "2" << "82";
    QTest::newRow("con una riga del codice") << true << "12" << "92";
}

void TestFatturazioneDdt::speseEsenti()
{
    QFETCH(bool, rigaEsente);
    QFETCH(QString, imponibileEsente);
    QFETCH(QString, totale);
    DittaDdt d;
    d.ctx.Opzioni.Fatturazione.SpeseBancaEsentiIVA = true;
    // The firm's code for exempt charges. With the option on and this column unset the checks
    // refuse the run, as the last case of rifiuti shows.
    d.c().Esegui(QStringLiteral("UPDATE DatiAzienda SET CodIVASpBancEsenti = 8"));
    d.c().Esegui(QStringLiteral("UPDATE CliFor SET SpeseBanca = 20000 WHERE idCliFor = ?"), {d.azzurri});
    VociDocumento righe{R("A", "Viti", "2", "40")};
    if (rigaEsente)
        righe << R("E", "Esente", "1", "10", 8);
    d.Bolla(d.azzurri, 1, Marzo(5), righe);
    QCOMPARE(d.Fattura(), 1);
    const qint32 p = d.Registrazione(d.azzurri);
    const QList<QVariantList> iva =
        d.c().Righe(QStringLiteral("SELECT idTabIVA, Imponibile, ImportoIVA FROM PrimanotaIVA WHERE idPrimanota = ? ORDER BY nOrdine"), {p});
    // Two rows in both cases: the charge must join an existing row of its code and not add a
    // second one for code 8.
    QCOMPARE(iva.size(), 2);
    QCOMPARE(iva.at(0).at(0).toInt(), 22);
    // The charge stays out of the 22% row, which holds the goods alone; the VAT therefore remains
    // 17,6.
    QCOMPARE(Importo::DaDb(iva.at(0).at(1)), I("80"));
    QCOMPARE(iva.at(1).at(0).toInt(), 8);
    QCOMPARE(Importo::DaDb(iva.at(1).at(1)), I(imponibileEsente.toUtf8().constData()));
    QCOMPARE(Importo::DaDb(iva.at(1).at(2)), Importo());
    QCOMPARE(Reale(d.Valore(QStringLiteral("SELECT ImportoTotale FROM TestataFatture"))), I(totale.toUtf8().constData()));
    // The article still balances.
    const auto [dare, avere] = d.Lati(p);
    QCOMPARE(dare, avere);
    // The whole amount is 82 + 17,6 = 99,6 without the exempt row and 92 + 17,6 = 109,6 with it.
    QCOMPARE(dare, I(totale.toUtf8().constData()) + I("17,6"));
}

// Dates are initial, final and invoice date as typed. The answers are given to the questions in
// order, the message is the last one expected, and the field is where the focus goes after a
// refusal. Questions are recorded among the messages too, so a run accepted without remarks ends
// with the confirmation text.
void TestFatturazioneDdt::rifiuti_data()
{
    QTest::addColumn<QStringList>("date");
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QList<bool>>("risposte");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<bool>("procede");
    const QStringList ok{"01/03/2024", "31/03/2024", "31/03/2024"};
    const QList<bool> si{true};
    QTest::newRow("No alla conferma") << ok << "" << QList<bool>{false} << TestoConferma() << "" << false;
    // A date of blanks alone counts as missing, not as wrong.
    QTest::newRow("iniziale mancante") << QStringList{" ", "31/03/2024", "31/03/2024"} << "" << si << "Data iniziale mancante" << "txtDataIni" << false;
    QTest::newRow("finale mancante") << QStringList{"01/03/2024", "", "31/03/2024"} << "" << si << "Data finale mancante" << "txtDataFin" << false;
    QTest::newRow("fattura mancante") << QStringList{"01/03/2024", "31/03/2024", ""} << "" << si << "Data di fatturazione mancante"
                                      << "txtDataFattura" << false;
    // Well formed but not in the calendar: February has no 31st, so it gets the message for a
    // wrong date.
    QTest::newRow("iniziale errata") << QStringList{"31/02/2024", "31/03/2024", "31/03/2024"} << "" << si << "Data iniziale non corretta"
                                     << "txtDataIni" << false;
    QTest::newRow("finale errata") << QStringList{"01/03/2024", "32/03/2024", "31/03/2024"} << "" << si << "Data finale non corretta"
                                   << "txtDataFin" << false;
    QTest::newRow("fattura errata") << QStringList{"01/03/2024", "31/03/2024", "x"} << "" << si << "Data di fatturazione non corretta"
                                    << "txtDataFattura" << false;
    // One day too early. The invoice date may equal the final date, as in the ordinary dates
    // above, but not precede it.
    QTest::newRow("fattura prima della fine") << QStringList{"01/03/2024", "31/03/2024", "30/03/2024"} << "" << si
                                              << "La data fattura non può essere precedente alla data finale di fatturazione d.d.t."
                                              << "txtDataFattura" << false;
    QTest::newRow("inizio dopo la fine") << QStringList{"01/04/2024", "31/03/2024", "31/03/2024"} << "" << si << TestoConferma() << "" << true;
    QTest::newRow("prezzi misti") << ok << "misti" << si << TestoPrezziMisti() << "" << false;
    // "fuori" is replaced in the test by the text modConti gives for this date, since that text
    // needs an open firm.
    QTest::newRow("fuori esercizio") << QStringList{"01/03/2024", "31/03/2024", "02/01/2025"} << "" << si << "fuori" << "txtDataFattura" << false;
    // Two answers are needed: the first confirms the run, the second replies to the question about
    // the printed journal. A No there refuses without moving the focus.
    QTest::newRow("giornale stampato, No") << ok << "giornale" << QList<bool>{true, false}
                                           << "Il libro giornale è già stato stampato in via definitiva per la data di questa fattura. Sei "
                                              "sicuro di voler proseguire?"
                                           << "" << false;
    QTest::newRow("giornale stampato, Sì") << ok << "giornale" << QList<bool>{true, true}
                                           << "Il libro giornale è già stato stampato in via definitiva per la data di questa fattura. Sei "
                                              "sicuro di voler proseguire?"
                                           << "" << true;
    QTest::newRow("registro stampato, No") << ok << "registro" << QList<bool>{true, false}
                                           << "Il registro I.V.A. vendite è già stato stampato in via definitiva per la data di questa "
                                              "fattura. Sei sicuro di voler proseguire?"
                                           << "" << false;
    QTest::newRow("senza modello") << ok << "senza modello" << si
                                   << "Impossibile proseguire: non è stato definito il modello contabile da utilizzare per la fatturazione."
                                      "\r\n\r\nPer definire il modello contabile eseguite il menu \"Opzioni/Dati azienda\" dalla finestra "
                                      "principale."
                                   << "" << false;
    // A template that is set but not in the table is reported differently from one never set, the
    // case above.
    QTest::newRow("modello inesistente") << ok << "modello inesistente" << si << "Modello contabile non trovato" << "" << false;
    // This one is a warning: the message is shown and the run goes ahead.
    QTest::newRow("nessun conto clienti") << ok << "nessun conto clienti" << si
                                          << "Nessuno dei conti specificati nel modello contabile è stato definito come conto clienti: "
                                             "per il corretto funzionamento del programma è necessario che uno dei conti sia definito "
                                             "in questo modo. L'operazione si compie selezionando la casella opportuna nella gestione del "
                                             "piano dei conti."
                                          << "" << true;
    QTest::newRow("codice spese esenti mancante")
        << ok << "esenti" << si
        << "Si stanno registrando delle fatture con spese bancarie esenti I.V.A. ma non è stato specificato il codice I.V.A. da usare per "
           "queste spese esenti: il riquadro I.V.A. non sarà compilato correttamente.\r\n\r\nPer risolvere questo problema selezionate il "
           "menu \"Opzioni/Dati azienda\" dalla finestra principale e selezionate il codice I.V.A. da utilizzare per le spese bancarie "
           "esenti."
        << "" << false;
}

void TestFatturazioneDdt::rifiuti()
{
    QFETCH(QStringList, date);
    QFETCH(QString, caso);
    QFETCH(QList<bool>, risposte);
    QFETCH(QString, messaggio);
    QFETCH(QString, campo);
    QFETCH(bool, procede);
    DittaDdt d;
    // Prices with VAT on one of the two open notes are enough to make the mix.
    d.Bolla(d.azzurri, 1, Marzo(5), {R("A", "Viti", "1", "10")}, std::nullopt, caso == u"misti");
    d.Bolla(d.cliente, 2, Marzo(5), {R("A", "Viti", "1", "10")});
    // The last definitive print reaches the invoice date itself, 31 March, so an equal date is
    // enough to raise the question. The same holds for the sales register below.
    if (caso == u"giornale")
        d.ctx.Sessione.UltimaStampaGiornale = Marzo(31);
    if (caso == u"registro")
        d.ctx.Sessione.UltimaStampaVendite = Marzo(31);
    if (caso == u"senza modello")
        d.c().Esegui(QStringLiteral("UPDATE DatiAzienda SET ModelloFatturazione = NULL"));
    if (caso == u"modello inesistente")
        d.c().Esegui(QStringLiteral("UPDATE DatiAzienda SET ModelloFatturazione = 999"));
    // Moves every account to 'A', the clients' one included, so none of the template's accounts
    // qualifies any more.
    if (caso == u"nessun conto clienti")
        d.c().Esegui(QStringLiteral("UPDATE PianoConti SET ClienteFornitore = 'A'"));
    if (caso == u"esenti")
        d.ctx.Opzioni.Fatturazione.SpeseBancaEsentiIVA = true;
    if (messaggio == u"fuori")
        messaggio = *modConti::DataFuoriEsercizio(d.ctx, QDate(2025, 1, 2), QStringLiteral("data fattura"));
    // Taken after the case has prepared its data, so the comparison at the end covers the checks
    // and nothing else.
    const auto prima = d.Istantanea();
    // Hands out the prepared answers one at a time and says No once they run out. A question the
    // case does not foresee therefore turns an expected acceptance into a refusal, and the test
    // fails.
    struct Risposte : Domande {
        QList<bool> r;
        bool Chiedi(const QString&) override { return !r.isEmpty() && r.takeFirst(); }
    } domande;
    domande.r = risposte;
    Esiti esiti;
    const std::optional<Richiesta> r = Controlla(d.ctx, {date.at(0), date.at(1), date.at(2), false, false}, domande, esiti);
    QCOMPARE(r.has_value(), procede);
    QCOMPARE(esiti.Messaggi().last(), messaggio);
    // The field is compared for refusals only; an empty name means that no field was to receive
    // the focus.
    if (!procede)
        QCOMPARE(esiti.CampoFuoco(), campo);
    // The checks write nothing, whether they refuse or accept: the run itself is a separate call.
    QCOMPARE(d.Istantanea(), prima);
}

// At the fixed rate of 1936,27 lire to the euro, 100 euro are 193627 lire. With 22% VAT the total
// is 122 euro, and 193627 + 42598 = 236225 lire. The four rows pair each currency of the firm with
// each one of the accounting year.
void TestFatturazioneDdt::moneta_data()
{
    QTest::addColumn<QString>("ditta");
    QTest::addColumn<QString>("anno");
    QTest::addColumn<QString>("prezzo");      // of the row, in the firm's currency
    QTest::addColumn<QString>("imponibile");  // VAT row, in the year's currency
    QTest::addColumn<QString>("totaleLire");  // TOT row's lire column
    QTest::addColumn<QString>("totaleEuro");  // and its euro column
    // A year in euro leaves the lire column at 0, and this holds for a firm in lire too, as the
    // next row shows.
    QTest::newRow("euro in anno euro") << "E" << "E" << "100" << "100" << "0" << "122";
    QTest::newRow("lire in anno euro") << "L" << "E" << "193627" << "100" << "0" << "122";
    QTest::newRow("lire in anno lire") << "L" << "L" << "193627" << "193627" << "236225" << "122";
    QTest::newRow("euro in anno lire") << "E" << "L" << "100" << "193627" << "236225" << "122";
}

// VAT rows in the accounting year's currency; a lire year fills both journal columns.
void TestFatturazioneDdt::moneta()
{
    QFETCH(QString, ditta);
    QFETCH(QString, anno);
    QFETCH(QString, prezzo);
    QFETCH(QString, imponibile);
    QFETCH(QString, totaleLire);
    QFETCH(QString, totaleEuro);
    DittaDdt d;
    // The currency is kept in two places, the context's options and the program-wide ones, and
    // both are set so that they agree. The price of the note below is read in this currency.
    d.ctx.Opzioni.MonetaDefault = OpzioniProgramma.MonetaDefault = ditta;
    d.ctx.Sessione.MonetaEsercizio = anno;
    d.Bolla(d.azzurri, 1, Marzo(5), {R("A", "Viti", "1", prezzo.toUtf8().constData())});
    QCOMPARE(d.Fattura(), 1);
    // The invoice is written in the firm's currency, never without one.
    QCOMPARE(d.Valore(QStringLiteral("SELECT Moneta FROM TestataFatture WHERE IdClifor = ?"), {d.azzurri}).toString(), ditta);
    const qint32 p = d.Registrazione(d.azzurri);
    // Compared as text, so the number of decimals counts as well: an amount in lire must come out
    // whole.
    QCOMPARE(Importo::DaDb(d.Valore(QStringLiteral("SELECT Imponibile FROM PrimanotaIVA WHERE idPrimanota = ?"), {p})).Testo(), imponibile);
    const QList<QVariantList> tot = d.c().Righe(
        QStringLiteral("SELECT r.ImportoDare, r.ImportoDareEuro, t.Importo, t.ImportoEuro FROM GiornaleRighe r JOIN GiornaleTestata t "
                       "ON t.idTestata = r.idTestata WHERE t.idPrimanota = ? AND r.idConto = '002.001.001'"),
        {p});
    QCOMPARE(Importo::DaDb(tot.at(0).at(0)).Testo(), totaleLire);
    QCOMPARE(Importo::DaDb(tot.at(0).at(1)).Testo(), totaleEuro);
    // The clients' account is the one row in Dare, so the header's figures equal that row's in
    // both currencies.
    QCOMPARE(Importo::DaDb(tot.at(0).at(2)).Testo(), totaleLire);
    // The article's header sums both columns of its rows; a euro year has no lire.
    QCOMPARE(Importo::DaDb(tot.at(0).at(3)).Testo(), totaleEuro);
}

// A template of 19 rows without amounts and the three of the firm, with bank and transport
// charges: an article of 24 rows.
void TestFatturazioneDdt::articoloLungo()
{
    DittaDdt d;
    // 4 to 22 makes 19 rows, added to the template's three. They are of type 'NO' and carry no
    // amount, yet each is expected in the article: 3 + 19 + 2 rows of charges = 24.
    for (int n = 4; n <= 22; ++n)
        d.c().Esegui(QStringLiteral("INSERT INTO ModelliRighe (idModello, NumeroRiga, idConto, Tipo, DareAvere) VALUES (?, ?, '006.004.001', 'NO', 'A')"),
                     {d.modello, n});
    d.c().Esegui(QStringLiteral("UPDATE DatiAzienda SET ContoSpeseTrasporto = '006.004.001'"));
    // Charges of 2,00 for the bank and 3,00 for transport, in ten-thousandths.
    d.c().Esegui(QStringLiteral("UPDATE CliFor SET SpeseBanca = 20000, SpeseTrasporto = 30000 WHERE idCliFor = ?"), {d.azzurri});
    d.Bolla(d.azzurri, 1, Marzo(5), {R("A", "Viti", "2", "40")});
    QCOMPARE(d.Fattura(), 1);
    const qint32 p = d.Registrazione(d.azzurri);
    const QStringList articolo = d.Articolo(p);
    QCOMPARE(articolo.size(), 24);
    // The transport charge closes the article. Its account is the one the 19 empty rows use, so
    // the amount of 3 is what identifies it.
    QCOMPARE(articolo.last(), QStringLiteral("006.004.001 0 3"));
    const auto [dare, avere] = d.Lati(p);
    // 80 + 2 + 3 = 85 taxable, 18,7 of VAT at 22%, 103,7 in all.
    QCOMPARE(dare, I("103,7"));
    QCOMPARE(avere, dare);
}

// The letter goes into the invoice's own column and never into the registration's number, which
// reads "1/2024" or "1" with or without it. An invalid QVariant stands for a null column.
void TestFatturazioneDdt::numeroELettera_data()
{
    QTest::addColumn<bool>("univoco");
    QTest::addColumn<bool>("stampaLettera");
    QTest::addColumn<QString>("lettera");
    QTest::addColumn<QString>("numero");
    QTest::addColumn<QVariant>("letteraScritta");
    QTest::newRow("con l'anno e la lettera") << true << true << "B" << "1/2024" << QVariant(QStringLiteral("B"));
    QTest::newRow("senza l'anno") << false << true << "B" << "1" << QVariant(QStringLiteral("B"));
    // An empty letter is stored as null and not as an empty text, just as when the option is off.
    QTest::newRow("lettera vuota non scritta") << true << true << "" << "1/2024" << QVariant();
    QTest::newRow("lettera spenta") << true << false << "B" << "1/2024" << QVariant();
}

// The registration carries the number as the invoice window writes it.
void TestFatturazioneDdt::numeroELettera()
{
    QFETCH(bool, univoco);
    QFETCH(bool, stampaLettera);
    QFETCH(QString, lettera);
    QFETCH(QString, numero);
    QFETCH(QVariant, letteraScritta);
    DittaDdt d;
    // Decides whether the year follows the number in the registration: "1/2024" when set, "1" when
    // not.
    d.ctx.NumeroFatturaUnivoco = univoco;
    d.ctx.Opzioni.Fatturazione.StampaLetteraDopoNumero = stampaLettera;
    d.ctx.Opzioni.Fatturazione.LetteraDopoNumero = lettera;
    d.Bolla(d.azzurri, 1, Marzo(5), {R("A", "Viti", "2", "40")});
    QCOMPARE(d.Fattura(), 1);
    QCOMPARE(d.Valore(QStringLiteral("SELECT NDocumento FROM PrimanotaDocumenti")).toString(), numero);
    const QVariant scritta = d.Valore(QStringLiteral("SELECT LetteraDopoNumero FROM TestataFatture"));
    // Null and empty text both turn into an empty string, so the comparison of the texts below
    // could not tell them apart; this one does.
    QCOMPARE(scritta.isNull(), letteraScritta.isNull());
    QCOMPARE(scritta.toString(), letteraScritta.toString());
}

// The counter is behind a stored invoice: each client meets the taken number, is told and given
// up; nothing is written and the counter stays where it was.
void TestFatturazioneDdt::numeroGiaPresente()
{
    DittaDdt d;
    d.Bolla(d.azzurri, 1, Marzo(5), {R("A", "Viti", "2", "40")});
    d.Bolla(d.cliente, 2, Marzo(6), {R("A", "Viti", "1", "40")});
    // Written straight into the table, so the counter does not know of it: the next number it
    // gives is 1, which is already taken for 2024.
    d.c().Esegui(QStringLiteral("INSERT INTO TestataFatture (Anno, Numero, Data, IdClifor, TipoDocumento) VALUES (2024, 1, '2024-01-10', ?, 'F')"),
                 {d.cliente});
    // Includes the invoice just inserted, so that at the end it is the run alone that must have
    // left no trace.
    const auto prima = d.Istantanea();
    const std::optional<Richiesta> r = d.Prepara();
    QVERIFY(r);
    const Risultato fatto = d.Esegui(*r, [&](const modErroriCondivisione::Operazione& op) {
        // The window's handler: the kind's duplicate-number message, and the client given up.
        return modErroriCondivisione::EseguiScrittura(d.c(), op, [](const db::ErroreDb& e) {
            // Other errors are passed back as not handled, so that this handler does not hide a
            // different failure behind the message about the number.
            if (e.numero() != db::ErrChiaveDuplicata)
                return int(modErroriCondivisione::NonGestito);
            // The message comes from the handler; returning Abbandonato then gives up this
            // client's unit and lets the run go on to the next one.
            modMessaggi::Messaggio(modDocumenti::TestoNumeroDuplicato(TipoDocumento::Fattura));
            return int(modErroriCondivisione::Abbandonato);
        });
    });
    QCOMPARE(fatto.Fatture, 0);
    const QString doppio = QStringLiteral("Una fattura con lo stesso numero è già presente in archivio: probabilmente è stata appena inserita "
                                          "da un altro utente. E' necessario cambiare il numero o rinunciare alla registrazione dei dati.");
    // Shown twice, once per client: the first unit is rolled back with its counter, so the second
    // client is offered number 1 again and fails in the same way.
    QCOMPARE(d.amb.messaggi.Testi(), (QStringList{doppio, doppio}));
    QCOMPARE(d.Istantanea(), prima);
}

// Client ROSSI's header fails: AZZURRI stays committed, nothing of ROSSI is left.
void TestFatturazioneDdt::guastoDiUnCliente()
{
    DittaDdt d;
    d.Bolla(d.azzurri, 1, Marzo(5), {R("A", "Viti", "2", "40")});
    const qint32 bolla = d.Bolla(d.cliente, 2, Marzo(6), {R("A", "Viti", "1", "40")});
    // Makes the insert of the header fail for ROSSI alone. The client's key is written into the
    // text because SQLite accepts no bound parameters inside a trigger.
    d.c().Esegui(QStringLiteral("CREATE TRIGGER guasto BEFORE INSERT ON TestataFatture WHEN NEW.IdClifor = %1 "
                                "BEGIN SELECT RAISE(ABORT, 'guasto'); END")
                     .arg(d.cliente));
    const std::optional<Richiesta> r = d.Prepara();
    QVERIFY(r);
    int rinunce = 0;
    const Risultato fatto = d.Esegui(*r, [&](const modErroriCondivisione::Operazione& op) {
        return modErroriCondivisione::EseguiScrittura(d.c(), op, [&](const db::ErroreDb&) {
            // Counting the calls shows that the handler is reached once, for ROSSI, and not for
            // AZZURRI's unit.
            ++rinunce;
            return int(modErroriCondivisione::Abbandonato);
        });
    });
    QCOMPARE(fatto.Fatture, 1);
    QCOMPARE(rinunce, 1);
    QCOMPARE(d.Conta(QStringLiteral("TestataFatture")), 1);
    QCOMPARE(d.Conta(QStringLiteral("PrimanotaDocumenti")), 1);
    // AZZURRI's heading row and its single goods row; ROSSI's would bring the count to four.
    QCOMPARE(d.Valore(QStringLiteral("SELECT COUNT(*) FROM RigheFatture")).toInt(), 2);
    QVERIFY(d.Valore(QStringLiteral("SELECT idFattura FROM TestataBolle WHERE IdDocumento = ?"), {bolla}).isNull());
    // The number drawn for ROSSI goes back with its unit, so no gap is left: the next invoice will
    // be number 2.
    QCOMPARE(d.Contatore(QStringLiteral("F_")).toInt(), 1);
    QCOMPARE(d.Contatore(QStringLiteral("IVA_VEND")).toInt(), 1);
}

// Another user holds the firm when the run starts: "Riprova" once the lock is gone gives each
// client one invoice, one set of rows and one number.
void TestFatturazioneDdt::bloccoERiprova()
{
    DittaDdt d;
    d.Bolla(d.azzurri, 1, Marzo(5), {R("A", "Viti", "2", "40"), R("B", "Dadi", "1", "3")});
    d.Bolla(d.cliente, 2, Marzo(6), {R("A", "Viti", "1", "40")});
    const std::optional<Richiesta> r = d.Prepara();
    QVERIFY(r);
    // A second connection to the same file plays the other user. It is opened after the checks, so
    // the lock is met by the run itself.
    db::Connessione altra(d.c().File());
    // Kept in an optional so that the message callback can end the transaction while the run is
    // waiting for an answer.
    auto blocco = std::make_optional<db::Transazione>(altra);
    // The write is what takes the lock; an open transaction that had changed nothing might not
    // block the run.
    altra.Esegui(QStringLiteral("UPDATE DatiAzienda SET RagioneSociale2 = 'altro utente'"));
    d.amb.messaggi.risposte = {true};
    // Called while the message is on show, before the prepared answer takes effect: the lock is
    // gone by the time the unit is tried again. The other order would meet the lock a second time.
    d.amb.messaggi.mostrando = [&](const GestoreTest::Voce&) { blocco.reset(); };
    QCOMPARE(d.Esegui(*r).Fatture, 2);
    // One message for the whole run: the second client finds the firm free.
    QCOMPARE(d.amb.messaggi.mostrati.size(), 1);
    QVERIFY(d.amb.messaggi.Ultimo().contains(QStringLiteral("bloccato da un altro utente")));
    // Consecutive numbers: the attempt that met the lock must not have used one up.
    QCOMPARE(d.Valore(QStringLiteral("SELECT GROUP_CONCAT(Numero) FROM TestataFatture")).toString(), QStringLiteral("1,2"));
    // The invoice is composed again on the retry, and rows left over from the first attempt would
    // show here twice.
    QCOMPARE(d.RigheFattura(d.azzurri), (QStringList{"Nostro d.d.t. n. 1 del 05/03/2024: 0", "Viti 2", "Dadi 1"}));
    QCOMPARE(d.Conta(QStringLiteral("PrimanotaDocumenti")), 2);
    QCOMPARE(d.Contatore(QStringLiteral("F_")).toInt(), 2);
}

// ROSSI's notes are billed by someone else between the client list and its unit: skipped
// without a word, not counted.
void TestFatturazioneDdt::fatturateNelFrattempo()
{
    DittaDdt d;
    d.Bolla(d.azzurri, 1, Marzo(5), {R("A", "Viti", "2", "40")});
    const qint32 bolla = d.Bolla(d.cliente, 2, Marzo(6), {R("A", "Viti", "1", "40")});
    const std::optional<Richiesta> r = d.Prepara();
    QVERIFY(r);
    db::Connessione altra(d.c().File());
    int unita = 0;
    // The executor is called once per client, which makes it the place to act between two units:
    // AZZURRI's is already committed when ROSSI's is about to start.
    const Risultato fatto = d.Esegui(*r, [&](const modErroriCondivisione::Operazione& op) {
        // The other user's change is committed before the unit opens, so the unit must read the
        // notes again and not trust the client list made earlier.
        if (++unita == 2)
            altra.Esegui(QStringLiteral("UPDATE TestataBolle SET idFattAcc = 77 WHERE IdDocumento = ?"), {bolla});
        return modErroriCondivisione::EseguiScrittura(d.c(), op);
    });
    // The unit does run for ROSSI; it finds no open note and completes without writing, which is
    // why it is not counted among the invoices.
    QCOMPARE(unita, 2);
    QCOMPARE(fatto.Fatture, 1);
    QVERIFY(fatto.Avvisi.isEmpty());
    QVERIFY(d.amb.messaggi.mostrati.isEmpty());
    QCOMPARE(d.Conta(QStringLiteral("TestataFatture")), 1);
    // An empty unit must not draw a number.
    QCOMPARE(d.Contatore(QStringLiteral("F_")).toInt(), 1);
    // The note is billed through idFattAcc by the other user; this run must not add its own mark
    // to it.
    QVERIFY(d.Valore(QStringLiteral("SELECT idFattura FROM TestataBolle WHERE IdDocumento = ?"), {bolla}).isNull());
}

// The user gives up on the first client's error: the run ends there, the second client is not
// tried and its notes stay open.
void TestFatturazioneDdt::interruzione()
{
    DittaDdt d;
    d.Bolla(d.azzurri, 1, Marzo(5), {R("A", "Viti", "2", "40")});
    d.Bolla(d.cliente, 2, Marzo(6), {R("A", "Viti", "1", "40")});
    const std::optional<Richiesta> r = d.Prepara();
    QVERIFY(r);
    int unita = 0;
    // The operation is never called. An empty result means that the user wants to stop, unlike
    // Abbandonato in the tests above, where the run moves on to the next client.
    const Risultato fatto = d.Esegui(*r, [&](const modErroriCondivisione::Operazione&) -> std::optional<bool> {
        ++unita;
        return std::nullopt;
    });
    QCOMPARE(unita, 1);
    QVERIFY(fatto.Interrotto);
    QCOMPARE(fatto.Fatture, 0);
    QCOMPARE(d.Conta(QStringLiteral("TestataFatture")), 0);
    // Both notes can be billed by a later run, the one of the client that failed and the one never
    // tried.
    QCOMPARE(d.Valore(QStringLiteral("SELECT COUNT(*) FROM TestataBolle WHERE idFattura IS NULL")).toInt(), 2);
}

// Runs the tests on a core application, without a graphical interface. The .moc is included here
// because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestFatturazioneDdt)
#include "tst_FatturazioneDdt.moc"
