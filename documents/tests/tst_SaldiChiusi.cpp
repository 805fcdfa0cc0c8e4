// Postings dated in a year whose balance sheet is closed: every save and deletion that writes the
// journal asks once before it moves that year's balances, and writes nothing on No; an open
// year, or a save that leaves the closed balances as they are, asks nothing.
#include <QtTest>

#include "DittaFatture.h"
#include "accounting/ArticoloSenzaIVA.h"
#include "accounting/RegistrazioneIVA.h"
#include "accounting/SaldiChiusi.h"
#include "documents/EliminazioneDocumenti.h"
#include "documents/FatturazioneDdt.h"
#include "documents/RegoleBolleOrdini.h"
#include "fiscal/PagamentiIncassi.h"

namespace {

// Chiuse() compares this text whole, so a question about another year, or one worded differently,
// is not counted.
const QString Domanda2024 =
    QStringLiteral("L'esercizio 2024 è già stato chiuso: l'operazione modificherà i saldi di chiusura. Vuoi proseguire?");

// The closed-year question answered as told, every other question Yes; all of them kept.
class Risposte : public Domande {
public:
    // The argument is the answer to the closed-year question, true for Yes; it does not say
    // whether the year is closed.
    explicit Risposte(bool chiuso) : m_chiuso(chiuso) {}
    bool Chiedi(const QString& domanda) override
    {
        // The question is recorded before it is answered, so one answered No still counts.
        chieste << domanda;
        // The prefix matches the question for any year, while Chiuse() counts 2024 alone. Yes to
        // everything else means no other question can be what stops a write.
        return domanda.startsWith(QStringLiteral("L'esercizio ")) ? m_chiuso : true;
    }
    int Chiuse() const { return int(chieste.count(Domanda2024)); }
    QStringList chieste;

private:
    bool m_chiuso;
};

enum class Via {
    SenzaIVA,
    ConIVA,
    Fattura,
    FatturaAcc,
    PagamentiIncassi,
    EliminaFattura,
    EliminaRegistrazione,
    EliminaArticolo,
    FatturazioneBolle,
};

// The invoice firm of 2024 with cash, a collection template, a stored invoice with an open due
// date, a stored article without VAT, a delivery note to invoice and a transport account.
struct DittaChiusa : Ditta {
    qint32 fattura = 0, registrazione = 0, articolo = 0, incasso = 0;

    // The tests call Chiudi() after construction, so these documents are posted before the year is
    // closed and the questions counted later come from the tested operation alone.
    DittaChiusa()
    {
        c().Esegui(QStringLiteral("INSERT INTO PianoConti (idConto, Descrizione, ClienteFornitore, Tipo) VALUES "
                                  "('001.001.001', 'Cassa', 'A', 'SP'), ('006.003.001', 'Trasporti addebitati', 'A', 'CE')"));
        c().Esegui(QStringLiteral("UPDATE DatiAzienda SET ContoSpeseTrasporto = '006.003.001'"));
        c().Esegui(QStringLiteral("INSERT INTO ModelliTestata (Descrizione, TipoIVA, TipoIVARiferimento) VALUES ('Incasso', 'N', 'V')"));
        // The key has to be read straight after the template's insert, before the two template
        // rows below are inserted; both of them refer to it.
        incasso = qint32(c().UltimoId());
        c().Esegui(QStringLiteral("INSERT INTO ModelliRighe (idModello, NumeroRiga, idConto, Tipo, DareAvere) VALUES "
                                  "(?, 1, '001.001.001', 'TOT', 'D'), (?, 2, '002.001.001', 'TOT', 'A')"),
                   {incasso, incasso});
        // Both dates are set before any document is built from ctx, so what follows is proposed in
        // 2024, the year the tests close.
        ctx.Sessione.DataDiLavoro = ctx.DataProposta = QDate(2024, 3, 15);

        Documento f = Fattura();
        const Fatturazione::FatturaScritta scritta = Registra(f);
        fattura = scritta.chiave.IdDocumento;
        registrazione = scritta.registrazione.chiave;

        // The amount 10 and the date 12/03/2024 set by Articolo() are the stored state that the
        // rows of saldiInvariati are measured against.
        ArticoloSenzaIVA a = Articolo("10");
        // Declared outside the lambda and captured by reference, so that the key of the written
        // article is still there once the write has ended.
        ArticoloSenzaIVA::Scritto scritto;
        modErroriCondivisione::EseguiSenzaDomande(c(), [&](Scrittura& s) { scritto = a.Scrivi(s, ctx); });
        articolo = scritto.chiave;

        Documento b;
        b.Tipo = TipoDocumento::Ddt;
        b.Numero = 1;
        // The date must lie within the range 01/03/2024 to 31/03/2024 that the FatturazioneBolle
        // case asks for.
        b.Data = QDate(2024, 3, 10);
        b.IdClifor = cliente;
        b.Moneta = Codici::MonetaInUso(ctx.Opzioni.MonetaDefault);
        b.Voci = {Riga("20", 22)};
        b.Bolla.FatturareDDT = true;
        modErroriCondivisione::EseguiSenzaDomande(c(), [&](Scrittura& s) { b.Scrivi(s, ctx); });
    }

    void Chiudi(int anno)
    {
        // This is only an update: a year with no row in EserciziContabili stays as it was, so a
        // test that closes another year inserts its row first.
        c().Esegui(QStringLiteral("UPDATE EserciziContabili SET ChiusoContoEconomico = 'S', ChiusoStatoPatrimoniale = 'S' WHERE Anno = ?"),
                   {anno});
    }

    // A new article without VAT of 12 March: cash to sales.
    ArticoloSenzaIVA Articolo(const char* importo)
    {
        ArticoloSenzaIVA a = ArticoloSenzaIVA::Nuovo(ctx);
        // Both dates start out equal; saldiInvariati then changes the accrual date alone.
        a.TestoData = a.TestoCompetenza = QStringLiteral("12/03/2024");
        a.Descrizione = QStringLiteral("Vendita al banco");
        RigaGiornale dare, avere;
        dare.idConto = QStringLiteral("001.001.001");
        dare.ImportoDareEuro = I(importo);
        avere.idConto = QStringLiteral("006.001.001");
        avere.ImportoAvereEuro = I(importo);
        // The debit line comes first and the credit line second, with the same amount.
        // saldiInvariati relies on this order when it sets Righe[0] and Righe[1].
        a.Righe = {dare, avere};
        return a;
    }

    // Each way a posting is made or removed, its questions put to `domande`.
    void Percorri(Via via, Domande& domande)
    {
        // Filled by the calls that need it and then dropped: vie() judges the outcome from the
        // questions, the snapshot and the messages shown.
        Esiti esiti;
        switch (via) {
        case Via::SenzaIVA: {
            ArticoloSenzaIVA a = Articolo("25");
            // Valida puts the question, and a No makes the result invalid, so the write is
            // skipped. The write itself runs without questions, which keeps all of them in
            // `domande`.
            if (a.Valida(ctx, domande).Valido())
                modErroriCondivisione::EseguiSenzaDomande(c(), [&](Scrittura& s) { a.Scrivi(s, ctx); });
            break;
        }
        case Via::ConIVA: {
            RegistrazioneIVA r = RegistrazioneIVA::Nuova(ctx);
            r.TipoIVA = QStringLiteral("V");
            r.IdCliForDocumento = cliente;
            // On failure QVERIFY leaves Percorri only; vie() then goes on to its own comparisons.
            QVERIFY(r.ApplicaModello(ctx, modello));
            r.Parti.RigheIVA[0].Imponibile = I("100");
            // The order matters from here on: the tax comes from the taxable 100, the total from
            // the VAT rows, and the document number from the progressive just proposed. Due dates
            // and journal lines come last, when total and payment terms are set.
            modRigheIVA::ImpostaDaImponibileRiga(c(), r.Parti.RigheIVA[0], Moneta::Euro);
            r.ImportoTotale = r.Totali(ctx).Totale();
            r.ProponiProgressivo(ctx);
            r.NDocumento = QString::number(r.progrIVA);
            r.idCondPag = condPag;
            r.CalcolaScadenze(ctx);
            r.RigheDaModello(ctx);
            // Salva receives both the questions and the function that runs the write, so here
            // asking and writing are a single call, unlike the cases that call Valida first.
            r.Salva(ctx, domande, [&](const modErroriCondivisione::Operazione& op) {
                return modErroriCondivisione::EseguiSenzaDomande(c(), op);
            });
            break;
        }
        case Via::Fattura:
        case Via::FatturaAcc: {
            const TipoDocumento tipo = via == Via::Fattura ? TipoDocumento::Fattura : TipoDocumento::FatturaAcc;
            modFatture::Fattura f = modFatture::Fattura::Nuova(ctx, tipo);
            f.Doc.IdClifor = cliente;
            // Only the accompanying invoice is given transport data, with the customer itself as
            // destination.
            if (tipo == TipoDocumento::FatturaAcc) {
                RegoleBolleOrdini::Trasporto t;
                t.idDestinazione = cliente;
                RegoleBolleOrdini::ImpostaTrasporto(f.Doc, t);
            }
            f.Doc.Voci = {Riga("100", 22)};
            // The amounts are recalculated after the line is set and before the journal is built,
            // so that Valida sees a journal that matches the document.
            f.Ricalcola(ctx);
            f.CostruisciGiornale(ctx);
            if (f.Valida(ctx, domande).Valido())
                Salva(f);
            break;
        }
        case Via::PagamentiIncassi: {
            pagamenti::Pagamenti p;
            // The constructor's invoice supplies the open due date to collect; the posting is
            // dated 20/03/2024, so it falls in the closed year too.
            p.selezionate = pagamenti::ScadenzeAperte(c(), pagamenti::Lato::Vendite);
            p.modello = pagamenti::VoceModello{incasso, QStringLiteral("Incasso")};
            p.data = QStringLiteral("20/03/2024");
            p.descrizione = QStringLiteral("Incasso fattura");
            if (p.Valida(ctx, domande).Valido())
                modErroriCondivisione::EseguiSenzaDomande(c(), [&](Scrittura& s) { pagamenti::RegistraPagamentiIncassi(s, ctx, p); });
            break;
        }
        case Via::EliminaFattura:
            EliminazioneDocumenti::EliminaDocumento(ctx, domande, esiti, TipoDocumento::Fattura, fattura);
            break;
        case Via::EliminaRegistrazione:
            // Here the confirmation is a separate call made before the deletion, whereas
            // EliminaDocumento above is handed `domande` and asks by itself.
            if (saldichiusi::ConfermaEliminaRegistrazione(c(), domande, registrazione))
                modErroriCondivisione::EseguiSenzaDomande(c(), [&](Scrittura& s) { RegistrazioneIVA::Elimina(s, registrazione); });
            break;
        case Via::EliminaArticolo:
            if (saldichiusi::ConfermaEliminaArticolo(c(), domande, articolo))
                modErroriCondivisione::EseguiSenzaDomande(c(), [&](Scrittura& s) { ArticoloSenzaIVA::Elimina(s, articolo); });
            break;
        case Via::FatturazioneBolle: {
            const FatturazioneDdt::Testi testi{QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"),
                                               QStringLiteral("31/03/2024")};
            // When Controlla returns an empty optional, Esegui is not reached and no invoice is
            // made from the delivery note.
            if (const std::optional<FatturazioneDdt::Richiesta> r = FatturazioneDdt::Controlla(ctx, testi, domande, esiti))
                FatturazioneDdt::Esegui(ctx, *r, FatturazioneDdt::Clienti(c(), *r), [&](const modErroriCondivisione::Operazione& op) {
                    return modErroriCondivisione::EseguiSenzaDomande(c(), op);
                });
            break;
        }
        }
    }
};

}  // namespace

// Lets QTest carry Via in a data column. The macro has to stand at global scope, hence after the
// namespace is closed.
Q_DECLARE_METATYPE(Via)

class TestSaldiChiusi : public QObject {
    Q_OBJECT

private slots:
    void vie_data();
    void vie();
    void saldiInvariati_data();
    void saldiInvariati();
    void annoPiuVecchio();
};

// Every way that posts: closed and answered No, nothing written; closed and Yes, written; open,
// written without a word.
void TestSaldiChiusi::vie_data()
{
    QTest::addColumn<Via>("via");
    QTest::addColumn<bool>("chiuso");
    QTest::addColumn<bool>("risposta");
    // Nine ways with three rows each give 27 runs; a new value of Via needs an entry here as well
    // as a case in Percorri.
    const QList<std::pair<const char*, Via>> vie = {
        {"senza IVA", Via::SenzaIVA},
        {"con IVA", Via::ConIVA},
        {"fattura", Via::Fattura},
        {"fattura accompagnatoria", Via::FatturaAcc},
        {"pagamenti e incassi", Via::PagamentiIncassi},
        {"eliminazione fattura", Via::EliminaFattura},
        {"eliminazione registrazione", Via::EliminaRegistrazione},
        {"eliminazione articolo", Via::EliminaArticolo},
        {"fatturazione bolle", Via::FatturazioneBolle},
    };
    for (const auto& [nome, via] : vie) {
        QTest::addRow("%s, chiuso, No", nome) << via << true << false;
        QTest::addRow("%s, chiuso, Sì", nome) << via << true << true;
        // The answer is No here too: if an open year did raise the question, the refused write
        // would show up as well as the count.
        QTest::addRow("%s, aperto", nome) << via << false << false;
    }
}

void TestSaldiChiusi::vie()
{
    QFETCH(Via, via);
    QFETCH(bool, chiuso);
    QFETCH(bool, risposta);
    DittaChiusa d;
    if (chiuso)
        d.Chiudi(2024);
    // Taken after Chiudi(), so that closing the year does not itself count as a change.
    const auto prima = d.Istantanea();
    Risposte domande(risposta);
    d.Percorri(via, domande);
    QCOMPARE(domande.Chiuse(), chiuso ? 1 : 0);
    // Closed with No expects an equal snapshot (!true || false is false); closed with Yes, or
    // open, expects a different one.
    QCOMPARE(d.Istantanea() != prima, !chiuso || risposta);
    QVERIFY(d.amb.messaggi.mostrati.isEmpty());
}

// A change asks only when the closed year's balances move: the same amounts again, or another
// day of the same year, ask nothing; another amount, or a day of an open year, ask.
void TestSaldiChiusi::saldiInvariati_data()
{
    QTest::addColumn<QString>("competenza");
    QTest::addColumn<QString>("importo");
    QTest::addColumn<bool>("chiede");
    QTest::newRow("uguale") << "12/03/2024" << "10" << false;
    QTest::newRow("altro giorno dell'anno") << "30/06/2024" << "10" << false;
    QTest::newRow("altro importo") << "12/03/2024" << "11" << true;
    // Moving the article to 2025 takes its 10 out of 2024, so the closed balances change although
    // the new date is in an open year.
    QTest::newRow("anno aperto") << "02/01/2025" << "10" << true;
}

void TestSaldiChiusi::saldiInvariati()
{
    QFETCH(QString, competenza);
    QFETCH(QString, importo);
    QFETCH(bool, chiede);
    DittaChiusa d;
    // The "anno aperto" row needs 2025 to exist as a year; it is never closed here.
    d.c().Esegui(QStringLiteral("INSERT INTO EserciziContabili (Anno, DataIni, DataFin) VALUES (2025, '2025-01-01', '2025-12-31')"));
    d.Chiudi(2024);
    std::optional<ArticoloSenzaIVA> a = ArticoloSenzaIVA::Leggi(d.ctx, d.articolo);
    QVERIFY(a);
    a->TestoCompetenza = competenza;
    // Both sides change together, so the article still balances and a refusal can only come from
    // the closed year.
    a->Righe[0].ImportoDareEuro = a->Righe[1].ImportoAvereEuro = I(importo.toUtf8().constData());
    // With No as the answer, asking and being invalid go together, which is why Valido() is
    // expected to be the opposite of `chiede`.
    Risposte domande(false);
    const Esiti e = a->Valida(d.ctx, domande);
    QCOMPARE(domande.Chiuse(), chiede ? 1 : 0);
    QCOMPARE(e.Valido(), !chiede);
    if (chiede)
        QCOMPARE(e.CampoFuoco(), QStringLiteral("DataCompetenza"));
}

// Two closed years moved by one change: one question, about the earlier.
void TestSaldiChiusi::annoPiuVecchio()
{
    DittaChiusa d;
    d.c().Esegui(QStringLiteral("INSERT INTO EserciziContabili (Anno, DataIni, DataFin) VALUES (2023, '2023-01-01', '2023-12-31')"));
    d.Chiudi(2023);
    d.Chiudi(2024);
    saldichiusi::Variazione v;
    // Taking away the stored article moves 2024; the 5 added below on 31/12/2023 moves 2023.
    v.Togli(d.articolo);
    RigaGiornale r;
    r.idConto = QStringLiteral("001.001.001");
    r.ImportoDareEuro = I("5");
    v.Metti(QDate(2023, 12, 31), {r});
    // The years are expected in ascending order. The extra parentheses keep the comma inside the
    // braces from splitting the macro's arguments.
    QCOMPARE(saldichiusi::AnniCambiati(d.c(), v), (QList<int>{2023, 2024}));
    Risposte domande(true);
    Esiti esiti;
    QVERIFY(saldichiusi::Conferma(d.c(), domande, esiti, v));
    // Comparing the whole list proves that there was just one question; Chiuse() would not do, as
    // it counts the text for 2024.
    QCOMPARE(domande.chieste, QStringList{QStringLiteral("L'esercizio 2023 è già stato chiuso: l'operazione modificherà i saldi di "
                                                         "chiusura. Vuoi proseguire?")});
}

// Runs the tests on a core application, without a graphical one.
QTEST_GUILESS_MAIN(TestSaldiChiusi)
#include "tst_SaldiChiusi.moc"
