// The accompanying invoice as the invoice engine holds it for the kind "FA": a new one, the
// transport columns its save writes, the checks where it differs from an invoice, its journal
// with the transport charges in the taxable row, its registration numbered with "/A" and
// found again when reopened, and a failed save that leaves nothing.
#include <QtTest>

#include "DittaFatture.h"
#include "DomandeProva.h"
#include "documents/RegoleBolleOrdini.h"
#include "documents/modFatture.h"

using modFatture::Fattura;
using RegoleBolleOrdini::Trasporto;
// Needed by the Trasporto column of colonneScritte_data, which passes through a QVariant; it stays
// at global scope like every specialisation of this kind.
Q_DECLARE_METATYPE(Trasporto)

namespace {

// A Null column as the database reads it.
const QVariant Nullo = QVariant(QMetaType::fromType<QString>());

constexpr auto FA = TipoDocumento::FatturaAcc;

// The invoice firm with a transport account and a carrier.
struct DittaA : Ditta {
    qint32 vettore = 0;

    DittaA()
    {
        // The account is created before DatiAzienda names it. The invoice's journal books
        // transport charges there, while the accompanying invoice has the account available and
        // must still not use it.
        c().Esegui(QStringLiteral("INSERT INTO PianoConti (idConto, Descrizione, ClienteFornitore, Tipo) "
                                  "VALUES ('006.003.001', 'Trasporti addebitati', 'A', 'CE')"));
        c().Esegui(QStringLiteral("UPDATE DatiAzienda SET ContoSpeseTrasporto = '006.003.001'"));
        c().Esegui(QStringLiteral("INSERT INTO TabellaVettori (Descrizione) VALUES ('CORRIERE RAPIDO')"));
        // Read straight after the insert, since any later insert on the connection would change
        // the last id.
        vettore = qint32(c().UltimoId());
        // Fixes the day the documents are made on, so that their year, and with it the numbering,
        // does not depend on the day the test runs.
        ctx.Sessione.DataDiLavoro = QDate(2024, 3, 15);
    }

    // A new document of the kind for the client, its rows recalculated and its journal
    // proposed; an accompanying invoice goes to the client itself.
    modFatture::Fattura Nuova(TipoDocumento tipo, const VociDocumento& voci, const Trasporto& trasporto = {})
    {
        // The order counts: kind, client, transport and items first, then the totals, then the
        // journal that is built from the totals. A test that changes amounts afterwards has to
        // call Ricalcola again.
        modFatture::Fattura f = modFatture::Fattura::Nuova(ctx, tipo);
        f.Doc.IdClifor = cliente;
        if (tipo == FA) {
            // Works on a copy since the argument is const. A negative idDestinazione stands for no
            // destination chosen, and only then does the client take its place, so a test may pass
            // another one.
            Trasporto t = trasporto;
            if (t.idDestinazione < 0)
                t.idDestinazione = cliente;
            RegoleBolleOrdini::ImpostaTrasporto(f.Doc, t);
        }
        f.Doc.Voci = voci;
        f.Ricalcola(ctx);
        f.CostruisciGiornale(ctx);
        return f;
    }
    QVariantList Testata(const QString& colonne)
    {
        // value(0) gives an empty list when the table has no rows, so a caller's comparison fails
        // cleanly instead of reading past the end.
        return c().Righe(QStringLiteral("SELECT %1 FROM TestataFattAcc").arg(colonne)).value(0);
    }
};

// A journal row carries its amount on one side only: the debit is taken unless it is zero, then
// the credit.
Importo Euro(const RigaGiornale& r) { return r.ImportoDareEuro.Zero() ? r.ImportoAvereEuro : r.ImportoDareEuro; }

}  // namespace

// Slots ending in _data supply the rows for the slot of the same name. Every run creates its own
// DittaA, so options, counters and triggers set by one test do not reach the next.
class TestFatturaAcc : public QObject {
    Q_OBJECT

private slots:
    void nuova();
    void numeroRegistrazione_data();
    void numeroRegistrazione();
    void colonneScritte_data();
    void colonneScritte();
    void controlli_data();
    void controlli();
    void giornale_data();
    void giornale();
    void riapertaConLaSuaRegistrazione();
    void guastoNelleRigheIVA();
};

// Its own number, no letter or withholding whatever the invoice options say, the invoice's
// prices option, the default reason and appearance, never a credit note.
void TestFatturaAcc::nuova()
{
    DittaA d;
    OpzioniProgrammaT& o = d.ctx.Opzioni;
    // These options are all switched on for the invoice. The accompanying invoice must ignore the
    // letter and the withholding, and the plain invoice at the end proves that they were really
    // active.
    o.Fatturazione.StampaLetteraDopoNumero = true;
    o.Fatturazione.LetteraDopoNumero = QStringLiteral("B");
    o.Fatturazione.PrezziUnitariIVACompresa = true;
    // Set against the invoice's own option so that the two can be told apart: the document is
    // expected with prices including VAT, hence the value read is the one under Fatturazione.
    o.FattureAccompagnatorie.PrezziUnitariIVACompresa = false;
    o.FattureConRitenutaAcconto = true;
    o.PercentualeRitenutaAccontoFatture = 4;
    d.ctx.Impostazioni.CausaleTrasportoDefault = QStringLiteral("VENDITA");
    d.ctx.Impostazioni.AspettoBeniDefault = QStringLiteral("SCATOLE");
    // Two distant counters for the same year: 6 gives number 7 to the accompanying invoice and 40
    // gives 41 to the invoice, so reading the wrong row would show at once.
    d.c().Esegui(QStringLiteral("INSERT INTO ProgrDocumenti (Anno, TipoDocumento, Progressivo) VALUES (2024, 'FA', 6), "
                                "(2024, 'F_', 40)"));
    Fattura f = Fattura::Nuova(d.ctx, FA);
    QCOMPARE(f.Doc.Tipo, FA);
    QCOMPARE(f.Doc.Numero, 7);
    QVERIFY(f.Doc.LetteraDopoNumero.isEmpty());
    QVERIFY(!f.Doc.Fattura.UsaRitenutaAcconto);
    QCOMPARE(f.Doc.Fattura.PercRitAcconto, 0.0);
    QVERIFY(f.Doc.PrezziUnitariIVACompresa);
    QCOMPARE(f.Doc.Trasporto.Causale, QStringLiteral("VENDITA"));
    QCOMPARE(f.Doc.Trasporto.AspBeni, QStringLiteral("SCATOLE"));
    QCOMPARE(f.idModello, std::optional<qint32>(d.modello));
    // The call reports success but must change neither the flag nor the journal template.
    QVERIFY(f.ImpostaNotaAccredito(d.ctx, true));
    QVERIFY(!f.Doc.Fattura.NotaAccredito);
    QCOMPARE(f.idModello, std::optional<qint32>(d.modello));
    // The invoice of the same firm keeps its own.
    const Fattura g = Fattura::Nuova(d.ctx);
    QCOMPARE(g.Doc.Numero, 41);
    QCOMPARE(g.Doc.LetteraDopoNumero, QStringLiteral("B"));
    QVERIFY(g.Doc.Fattura.UsaRitenutaAcconto);
}

// Number 7 of 3 March 2014: the registration is "7/2014/A", or "7/A" without the unique number.
void TestFatturaAcc::numeroRegistrazione_data()
{
    QTest::addColumn<bool>("univoco");
    QTest::addColumn<QString>("numero");
    QTest::newRow("numero univoco") << true << "7/2014/A";
    QTest::newRow("NonUsareNumeroFatturaUnivoco") << false << "7/A";
}

void TestFatturaAcc::numeroRegistrazione()
{
    QFETCH(bool, univoco);
    QFETCH(QString, numero);
    DittaA d;
    DatiSessioneT& s = d.ctx.Sessione;
    // The accounting year and the VAT year move to 2014 together with their date ranges, the
    // working date and the EserciziContabili row below. They must agree, and all be in place
    // before the document is created from the session.
    s.AnnoContabile = s.AnnoIVA = 2014;
    s.DataIniContabile = s.DataIniIVA = QDate(2014, 1, 1);
    s.DataFinContabile = s.DataFinIVA = QDate(2014, 12, 31);
    s.DataDiLavoro = QDate(2014, 3, 3);
    d.c().Esegui(QStringLiteral("INSERT INTO EserciziContabili (Anno, DataIni, DataFin) VALUES (2014, '2014-01-01', '2014-12-31')"));
    d.ctx.NumeroFatturaUnivoco = univoco;
    Fattura f = d.Nuova(FA, {Ditta::Riga("100", 22)});
    // Typed over the proposed number. The counter checked at the end must follow it to 7, and the
    // registration number is built from it.
    f.Doc.Numero = 7;
    QVERIFY(d.Salva(f));
    // The optional is filled by the save, so it is read only once Salva has succeeded.
    const qint32 id = *f.idPrimanota;
    QCOMPARE(d.Registrazione(QStringLiteral("NDocumento"), id).toString(), numero);
    QCOMPARE(d.Registrazione(QStringLiteral("CreatoDa"), id).toString(), QStringLiteral("FA"));
    QCOMPARE(d.Registrazione(QStringLiteral("IdDocumento"), id).toInt(), f.Doc.IdDocumento);
    QCOMPARE(d.Registrazione(QStringLiteral("idModello"), id).toInt(), d.modello);
    QCOMPARE(d.Registrazione(QStringLiteral("NotaAccredito"), id).toString(), QStringLiteral("N"));
    // Never written by an accompanying invoice.
    QVERIFY(d.Registrazione(QStringLiteral("ComunicazioneIVA"), id).isNull());
    QCOMPARE(d.Valore(QStringLiteral("SELECT Progressivo FROM ProgrDocumenti WHERE Anno = 2014 AND TipoDocumento = 'FA'")).toInt(), 7);
    // The accompanying invoice has a header table of its own; nothing may land among the invoices.
    QCOMPARE(d.Conta(QStringLiteral("TestataFatture")), 0);
}

// The transport columns as stored: empty weight and packages as 0, a blank start Null, no
// carrier Null with an empty text, who carries as chosen; no withholding.
void TestFatturaAcc::colonneScritte_data()
{
    QTest::addColumn<Trasporto>("trasporto");
    // The values follow the first eleven columns of the query in colonneScritte, in that order.
    // The first, the destination, is a placeholder because no firm exists yet while the data are
    // built.
    QTest::addColumn<QVariantList>("scritte");
    Trasporto vettore;
    // Only who carries is set; every other field keeps its default, so the expected list shows how
    // each column is stored when left empty.
    vettore.ACura = QStringLiteral("V");
    QTest::newRow("Vettore senza vettore") << vettore
                                           << QVariantList{Nullo, QString(), QString(), 0.0, 0, Nullo, QString(), Nullo,
                                                           QString(), "V", QString()};
    Trasporto tutto;
    tutto.Causale = QStringLiteral("VENDITA");
    tutto.AspBeni = QStringLiteral("SCATOLE");
    tutto.Peso = 12;
    tutto.NColli = 3;
    // Entered as day/month/year and stored as 2024-03-16, the form expected in the list below.
    tutto.DataPart = QStringLiteral("16/03/2024");
    tutto.OraPart = QStringLiteral("08:30");
    tutto.idVettore1 = 1;
    tutto.Vettore1 = QStringLiteral("CORRIERE RAPIDO");
    tutto.ACura = QStringLiteral("M");
    tutto.Porto = QStringLiteral("FRANCO");
    QTest::newRow("tutto compilato") << tutto
                                     << QVariantList{Nullo, "VENDITA", "SCATOLE", 12.0, 3, "2024-03-16", "08:30", 1,
                                                     "CORRIERE RAPIDO", "M", "FRANCO"};
}

void TestFatturaAcc::colonneScritte()
{
    QFETCH(Trasporto, trasporto);
    QFETCH(QVariantList, scritte);
    DittaA d;
    // The data rows name carrier 1 before the firm exists, so the test first makes sure that the
    // carrier it created has that id.
    QCOMPARE(d.vettore, 1);
    Fattura f = d.Nuova(FA, {Ditta::Riga("100", 22)}, trasporto);
    // Added after the helper has already worked out the totals, hence the second Ricalcola before
    // saving.
    f.Doc.Fattura.SpeseTrasporto = I("10");
    f.Ricalcola(d.ctx);
    QVERIFY(d.Salva(f));
    const QVariantList t = d.Testata(QStringLiteral("idDestinazione, Causale, AspBeni, Peso, NColli, DataPart, OraPart, idVettore1, "
                                                    "Vettore1, ACura, Porto, IdClifor, PercRitAcconto, ImportoRitAcc, "
                                                    "ImportoVoci, ImportoTotale, SpeseTrasporto, Note1"));
    // The destination is the client's record.
    QVariantList attese = scritte;
    // Fills in the placeholder: the helper set the client as destination because the data rows
    // choose none.
    attese.first() = d.cliente;
    QCOMPARE(t.mid(0, 11), attese);
    // The items come to 100 and the total to 110, that is 100 plus 10 of transport, before VAT.
    // Both withholding columns are 0 and the note left empty is Null.
    QCOMPARE(t.mid(11), (QVariantList{d.cliente, 0.0, 0.0, 100.0, 110.0, 10.0, Nullo}));
    QCOMPARE(d.Conta(QStringLiteral("RigheFattAcc")), 1);
}

namespace {

// Each value names one change that controlli makes to an otherwise correct document. The data
// table carries it as an int, so the enumeration needs no meta-type declaration.
enum class Caso {
    Nessuno,
    SenzaCliente,
    SenzaDestinazione,
    InizioTrasportoErrato,
    InizioTrasportoVuoto,
    RigaIVASenzaImponibile,
    RigaIVASenzaCodice,
    ProgressivoDiverso,
    ProgressivoDiversoProposto,
    ConaiDelTipo,
    NumeroUsato,
    NumeroDiUnaFattura,
};

}  // namespace

void TestFatturaAcc::controlli_data()
{
    QTest::addColumn<TipoDocumento>("tipo");
    QTest::addColumn<int>("caso");
    // The scripted answers, in the order in which the questions are expected; an empty list means
    // that nothing may be asked.
    QTest::addColumn<QList<bool>>("risposte");
    QTest::addColumn<QStringList>("messaggi");
    QTest::addColumn<bool>("valido");
    const QString progressivo = QStringLiteral("Il numero della fattura è diverso dal progressivo IVA. Questa è una situazione "
                                               "anomala per la registrazione di una vendita.\r\n\r\nSei sicuro di voler proseguire?");
    // Takes a row as valid when it expects no messages. That holds because a question answered no
    // leaves its text among the messages and makes the document invalid.
    auto riga = [](const char* nome, TipoDocumento t, Caso c, QList<bool> r, QStringList m) {
        QTest::newRow(nome) << t << int(c) << r << m << m.isEmpty();
    };
    riga("in regola", FA, Caso::Nessuno, {}, {});
    riga("destinatario mancante", FA, Caso::SenzaCliente, {}, {"Destinatario mancante"});
    riga("fattura: cliente mancante", TipoDocumento::Fattura, Caso::SenzaCliente, {}, {"Cliente mancante"});
    riga("destinazione mancante", FA, Caso::SenzaDestinazione, {}, {"Destinazione mancante"});
    // The date is well formed but does not exist, so the check has to look at the calendar and not
    // just at the shape of the text. The next row shows that a blank date is accepted.
    riga("inizio trasporto 31/02/2014", FA, Caso::InizioTrasportoErrato, {}, {"Data inizio trasporto non corretta"});
    riga("inizio trasporto vuoto", FA, Caso::InizioTrasportoVuoto, {}, {});
    riga("riga I.V.A. senza imponibile", FA, Caso::RigaIVASenzaImponibile, {}, {"Nella riga n. 2 manca l'imponibile"});
    // The same VAT row with a code and no taxable amount passes on an invoice: this check belongs
    // to the accompanying invoice.
    riga("fattura: riga I.V.A. senza imponibile", TipoDocumento::Fattura, Caso::RigaIVASenzaImponibile, {}, {});
    riga("riga I.V.A. senza codice", FA, Caso::RigaIVASenzaCodice, {}, {"Nella riga n. 2 manca il codice I.V.A."});
    // Its own numbering differs from the register's by design: asked only about a number typed.
    riga("progressivo diverso digitato: chiesto", FA, Caso::ProgressivoDiverso, {false}, {progressivo});
    riga("progressivo diverso proposto: non chiesto", FA, Caso::ProgressivoDiversoProposto, {}, {});
    riga("fattura: progressivo diverso con accompagnatorie già numerate", TipoDocumento::Fattura, Caso::ProgressivoDiverso, {}, {});
    riga("CONAI delle accompagnatorie", FA, Caso::ConaiDelTipo, {false},
         {"Nella fattura manca la dicitura relativa al contributo CONAI.\r\rProseguo ugualmente?"});
    // The option is switched on for accompanying invoices only, so an invoice lacking the wording
    // raises no question.
    riga("fattura: CONAI delle accompagnatorie non conta", TipoDocumento::Fattura, Caso::ConaiDelTipo, {}, {});
    riga("numero di un'altra accompagnatoria", FA, Caso::NumeroUsato, {}, {"Numero già registrato"});
    // The number of an invoice is free; the progressive then differs from it.
    QTest::newRow("numero di una fattura: libero") << FA << int(Caso::NumeroDiUnaFattura) << QList<bool>{true}
                                                   << QStringList{progressivo} << true;
}

void TestFatturaAcc::controlli()
{
    QFETCH(TipoDocumento, tipo);
    QFETCH(int, caso);
    QFETCH(QList<bool>, risposte);
    QFETCH(QStringList, messaggi);
    QFETCH(bool, valido);
    DittaA d;
    // An accompanying invoice numbered this year: the invoice asks no progressive question.
    d.c().Esegui(QStringLiteral("INSERT INTO ProgrDocumenti (Anno, TipoDocumento, Progressivo) VALUES (2024, 'FA', 3)"));
    if (Caso(caso) == Caso::NumeroUsato || Caso(caso) == Caso::NumeroDiUnaFattura) {
        // For NumeroUsato the earlier document is of the same kind and blocks number 1. For
        // NumeroDiUnaFattura it is an invoice, which uses up VAT progressive 1 but leaves the
        // number free for this kind.
        modFatture::Fattura prima = d.Nuova(Caso(caso) == Caso::NumeroUsato ? FA : TipoDocumento::Fattura, {Ditta::Riga("10", 22)});
        prima.Doc.Numero = 1;
        QVERIFY(d.Salva(prima));
    }
    Fattura f = d.Nuova(tipo, {Ditta::Riga("100", 22)}, {});
    // With its counter at 3 an accompanying invoice would be proposed as number 4, away from its
    // VAT progressive. Making the two equal removes that question from every case that does not
    // want it.
    f.Doc.Numero = f.progrIVA;
    switch (Caso(caso)) {
    case Caso::Nessuno:
        break;
    case Caso::SenzaCliente:
        f.Doc.IdClifor.reset();
        break;
    case Caso::SenzaDestinazione:
        // Calls ImpostaTrasporto directly, because the Nuova helper would replace the empty
        // destination with the client.
        RegoleBolleOrdini::ImpostaTrasporto(f.Doc, {});
        break;
    case Caso::InizioTrasportoErrato:
    case Caso::InizioTrasportoVuoto: {
        // Starts from the transport already in the document and changes the date alone; a fresh
        // Trasporto would lose the destination and bring up another message.
        Trasporto t = RegoleBolleOrdini::TrasportoDi(f.Doc);
        t.DataPart = Caso(caso) == Caso::InizioTrasportoErrato ? QStringLiteral("31/02/2014") : QStringLiteral("  ");
        RegoleBolleOrdini::ImpostaTrasporto(f.Doc, t);
        break;
    }
    case Caso::RigaIVASenzaImponibile:
    case Caso::RigaIVASenzaCodice: {
        // The item produced VAT row 1, so this blank one is row 2, the number quoted in the
        // messages. With code 10 it lacks only the amount; left as it is, it is reported for the
        // code.
        RigaIVA r = modRigheIVA::InizializzaRigaIVA();
        if (Caso(caso) == Caso::RigaIVASenzaImponibile)
            r.idTabIVA = 10;
        f.Parti.RigheIVA.append(r);
        break;
    }
    case Caso::ProgressivoDiverso:
    case Caso::ProgressivoDiversoProposto:
        // Typed: another number than the one proposed.
        f.Doc.Numero = f.progrIVA + 1;
        // Making the proposed number equal to the document's own turns the same difference into
        // one the program suggested, which must raise no question.
        if (Caso(caso) == Caso::ProgressivoDiversoProposto)
            f.Doc.NumeroProposto = f.Doc.Numero;
        break;
    case Caso::ConaiDelTipo:
        // Switched on after the document is built, since Valida reads the options from the context
        // when it runs. The document is not given this wording, so the check finds it absent.
        d.ctx.Opzioni.FattureAccompagnatorie.ControllaDicituraCONAI = true;
        d.ctx.Opzioni.FattureAccompagnatorie.TestoDicituraCONAI = QStringLiteral("Contributo CONAI assolto");
        break;
    case Caso::NumeroUsato:
    case Caso::NumeroDiUnaFattura:
        // In the NumeroDiUnaFattura case the earlier invoice took progressive 1, so this document
        // has 2. Number 1 is then allowed but differs from the progressive, which is why that row
        // expects the question and answers yes.
        f.Doc.Numero = 1;
        break;
    }
    // Due dates and journal as proposed: nothing else asks.
    DomandeProva domande;
    domande.risposte = risposte;
    const Esiti e = f.Valida(d.ctx, domande);
    // The whole list is compared, so an additional message fails the test as much as an absent
    // one.
    QCOMPARE(e.Messaggi(), messaggi);
    QCOMPARE(e.Valido(), valido);
    // Each answer is used up by the question it replies to, so an empty list proves that all the
    // expected questions were asked.
    QVERIFY(domande.risposte.isEmpty());
}

// The invoice template on 90,00 of goods with 5,00 transport and 5,00 bank charges at 20%
// (taxable 100,00, VAT 20,00): the accompanying invoice keeps the transport in the taxable row
// and books only the bank charges apart; the invoice books both apart.
void TestFatturaAcc::giornale_data()
{
    QTest::addColumn<TipoDocumento>("tipo");
    QTest::addColumn<QStringList>("conti");
    QTest::addColumn<QStringList>("importi");
    // The sides balance: 120 against 95 + 20 + 5, where 95 is 90 of goods plus 5 of transport. In
    // the invoice row it is 90 + 20 + 5 + 5, with the transport on 006.003.001, the account DittaA
    // sets up.
    QTest::newRow("accompagnatoria") << FA << QStringList{"002.001.001", "006.001.001", "004.002.001", "006.002.001"}
                                     << QStringList{"120", "95", "20", "5"};
    QTest::newRow("fattura") << TipoDocumento::Fattura
                             << QStringList{"002.001.001", "006.001.001", "004.002.001", "006.002.001", "006.003.001"}
                             << QStringList{"120", "90", "20", "5", "5"};
}

void TestFatturaAcc::giornale()
{
    QFETCH(TipoDocumento, tipo);
    QFETCH(QStringList, conti);
    QFETCH(QStringList, importi);
    DittaA d;
    d.c().Esegui(QStringLiteral("INSERT INTO TabellaIVA (idTabIVA, Descrizione, Aliquota, PercDetr) VALUES (20, 'IVA 20%', 20, 100)"));
    // Built step by step and not with the Nuova helper, because the charges have to be in the
    // document before the totals and the journal are worked out.
    Fattura f = Fattura::Nuova(d.ctx, tipo);
    f.Doc.IdClifor = d.cliente;
    if (tipo == FA)
        RegoleBolleOrdini::ImpostaTrasporto(f.Doc, {.idDestinazione = d.cliente});
    f.Doc.Voci = {Ditta::Riga("90", 20)};
    f.Doc.Fattura.SpeseTrasporto = I("5");
    f.Doc.Fattura.SpeseBanca = I("5");
    f.Ricalcola(d.ctx);
    // 90 of goods, 5 of transport and 5 of bank charges make 100 for both kinds, and 20% of it is
    // 20. The kinds differ only in how the journal splits that sum.
    QCOMPARE(f.ImponibileTotale, I("100"));
    QCOMPARE(f.IVATotale, I("20"));
    f.CostruisciGiornale(d.ctx);
    QStringList proposti, valori;
    for (const RigaGiornale& r : f.Parti.RigheArticolo) {
        proposti << r.idConto;
        valori << Euro(r).Testo();
    }
    QCOMPARE(proposti, conti);
    // The expected figures go through Importo as well, so both lists hold text in the same format
    // and "95" need not match it literally.
    QStringList attesi;
    for (const QString& v : importi)
        attesi << Importo::DaTesto(v)->Testo();
    QCOMPARE(valori, attesi);
    // Euro hides which side an amount is on, so the client's row is checked separately: its 120
    // must be a debit.
    QVERIFY(f.Parti.RigheArticolo.first().ImportoAvereEuro.Zero());
    QCOMPARE(f.TotaleDare(d.ctx), f.TotaleAvere(d.ctx));

    // Saved as proposed and balanced; the headless posting of the same document books alike.
    DomandeProva si;
    // Enough yes answers for whatever Valida may ask here; unlike in controlli, what it asks is
    // not under test.
    si.risposte = {true, true, true};
    QVERIFY(f.Valida(d.ctx, si).Valido());
    QVERIFY(d.Salva(f));
    QCOMPARE(d.Lati(*f.idPrimanota), std::make_pair(I("120"), I("120")));
    // Posts from the document alone, without the journal proposed above, and must arrive at the
    // same accounts in the same order.
    const RegistrazioneIVA r = Fatturazione::RegistrazioneFattura(d.ctx, f.Doc, {}, {});
    QStringList posti;
    for (const RigaGiornale& g : r.Parti.RigheArticolo)
        posti << g.idConto;
    QCOMPARE(posti, conti);
}

// A stored accompanying invoice reopens with its own registration (not the invoice's of the same
// IdDocumento) and its transport data; a change keeps its number and its VAT communication.
void TestFatturaAcc::riapertaConLaSuaRegistrazione()
{
    DittaA d;
    // Saved first, so that it takes VAT progressive 1 and the first id of its own table. The
    // accompanying invoice then gets the first id of another table, and the two share the same
    // IdDocumento.
    Fattura fattura = d.Nuova(TipoDocumento::Fattura, {Ditta::Riga("50", 22)});
    QVERIFY(d.Salva(fattura));
    Trasporto t;
    t.Causale = QStringLiteral("VENDITA");
    t.DataPart = QStringLiteral("16/03/2024");
    t.idVettore1 = d.vettore;
    t.Vettore1 = QStringLiteral("CORRIERE RAPIDO");
    t.ACura = QStringLiteral("V");
    Fattura f = d.Nuova(FA, {Ditta::Riga("100", 22)}, t);
    f.Descrizione = QStringLiteral("Vendita con trasporto");
    QVERIFY(d.Salva(f));
    // The premise of the test: only with equal ids can a search that ignores the kind pick up the
    // wrong registration.
    QCOMPARE(f.Doc.IdDocumento, fattura.Doc.IdDocumento);
    const qint32 id = *f.idPrimanota;
    QVERIFY(id != *fattura.idPrimanota);
    // Written by hand because saving an accompanying invoice does not fill this column; the later
    // save has to leave the 3 in place.
    d.c().Esegui(QStringLiteral("UPDATE PrimanotaDocumenti SET ComunicazioneIVA = 3 WHERE idPrimanota = ?"), {id});

    QString errore;
    std::optional<Fattura> l = Fattura::Apri(d.ctx, {FA, f.Doc.IdDocumento}, errore);
    QVERIFY(l);
    QVERIFY(errore.isEmpty());
    QCOMPARE(*l->idPrimanota, id);
    QCOMPARE(l->Descrizione, QStringLiteral("Vendita con trasporto"));
    QCOMPARE(l->Parti.RigheIVA.first().Imponibile, I("100"));
    // The invoice used progressive 1, so a 2 here confirms that the registration read belongs to
    // the accompanying invoice.
    QCOMPARE(l->progrIVA, 2);
    const Trasporto letto = RegoleBolleOrdini::TrasportoDi(l->Doc);
    QCOMPARE(letto.idDestinazione, d.cliente);
    // Back in the day/month/year form in which it was entered, although the column stores it with
    // the year first.
    QCOMPARE(letto.DataPart, QStringLiteral("16/03/2024"));
    QCOMPARE(letto.idVettore1, std::optional<qint32>(d.vettore));
    QCOMPARE(letto.ACura, QStringLiteral("V"));

    // The price goes from 100 to 200, so at 22% the VAT becomes 44, the amount looked for in the
    // registration after the save.
    l->Doc.Voci.first().Prezzo = decimale::Numero{200, 0};
    l->Ricalcola(d.ctx);
    QVERIFY(d.Salva(*l));
    // The change must update the existing registration. A new one would have another id and bring
    // the count below to 3 instead of 2.
    QCOMPARE(*l->idPrimanota, id);
    QCOMPARE(d.Registrazione(QStringLiteral("NDocumento"), id).toString(), QStringLiteral("1/2024/A"));
    QCOMPARE(d.Registrazione(QStringLiteral("ComunicazioneIVA"), id).toInt(), 3);
    QCOMPARE(Importo::DaDb(d.Registrazione(QStringLiteral("ImportoIVA"), id)), I("44"));
    QCOMPARE(d.Conta(QStringLiteral("PrimanotaDocumenti")), 2);

    // Its registration gone: the accompanying invoice does not open.
    d.c().Esegui(QStringLiteral("DELETE FROM PrimanotaDocumenti WHERE idPrimanota = ?"), {id});
    // The invoice's registration with the same IdDocumento is still there, so opening has to fail
    // and not settle for that one.
    QVERIFY(!Fattura::Apri(d.ctx, {FA, f.Doc.IdDocumento}, errore));
    QCOMPARE(errore, modFatture::TestoRegistrazioneMancante());
}

// A failure while writing the VAT rows: no header, rows, counter, registration or journal.
void TestFatturaAcc::guastoNelleRigheIVA()
{
    DittaA d;
    // A document saved beforehand leaves rows and a counter in place, so the comparison also shows
    // that the failure does not damage what was already stored.
    Fattura prima = d.Nuova(FA, {Ditta::Riga("10", 22)});
    QVERIFY(d.Salva(prima));
    const auto stato = d.Istantanea();
    // The trigger stops the save at the first VAT row. Being temporary, it belongs to this
    // connection and does not become part of the firm's own schema.
    d.c().Esegui(QStringLiteral("CREATE TEMP TRIGGER guasto BEFORE INSERT ON PrimanotaIVA BEGIN SELECT RAISE(ABORT, 'guasto'); END"));
    // Two VAT rates and a payment condition give the document several VAT rows and due dates, so
    // that it is a full registration that breaks off halfway.
    Fattura f = d.Nuova(FA, {Ditta::Riga("100", 22), Ditta::Riga("50", 10)});
    f.Doc.Importi.idCondPag = d.condPag;
    f.Ricalcola(d.ctx);
    QVERIFY_THROWS_EXCEPTION(db::ErroreDb, d.Salva(f));
    QCOMPARE(d.Istantanea(), stato);
    QCOMPARE(d.Conta(QStringLiteral("TestataFattAcc")), 1);
    // The document in memory must return to its state too. Had it kept an id from the undone unit,
    // a second attempt would try to update a record that does not exist.
    QVERIFY(f.Doc.Nuovo());
    QVERIFY(!f.idPrimanota);
}

// Uses a plain core application, so the test runs without a display; the engine under test opens
// no window.
QTEST_GUILESS_MAIN(TestFatturaAcc)
#include "tst_FatturaAcc.moc"
