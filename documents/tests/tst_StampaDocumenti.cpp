// The print command of the browse windows: copies, printer choice, reprint and unload questions,
// the external print program, the renderer of the kind's style, the printed mark with its
// stock unload, and the range walk of invoices and delivery notes.
#include <QtTest>

#include <QFile>

#include "FatturaDiProva.h"
#include "DomandeProva.h"
#include "core/Record.h"
#include "documents/StampaDocumenti.h"
#include "documents/modRigheDocumento.h"
#include "documents/tests/AvvisiProva.h"
#include "platform/Stampante.h"

using namespace StampaDocumenti;
using EsitoComando = StampaDocumenti::Esito;
using fatturaprova::Ditta;
using modDocumenti::Documento;

// QTest::addColumn and QFETCH carry their values in QVariant, so both types have to be declared as
// metatypes. The macro specialises a Qt template and must stay at global scope, outside the
// anonymous namespace below.
Q_DECLARE_METATYPE(TipoDocumento)
Q_DECLARE_METATYPE(StampaDocumenti::Esito)

namespace {

// A firm with articles A1 and B2 in stock (10 each), invoices printable by the form renderer,
// print jobs recorded and a printer choice scripted.
struct Stampe {
    // Built before the other members and destroyed after them, since the context and the database
    // connection used by the helpers come from it.
    Ditta d;
    // Answers are scripted in risposte and the questions put are collected in chieste. It must be
    // declared before a, which is initialised with it.
    DomandeProva domande;
    // Counted on opening, while finiti is counted on closing, so a gap between the two reveals a
    // job that was begun and then given up.
    int lavori = 0;       // jobs opened
    int finiti = 0;       // jobs sent
    std::optional<int> copieScelte = 1;  // the printer choice; nothing: cancelled
    // One entry for each time the printer choice is put: the number of copies offered, or nothing
    // when the caller has no number to offer.
    QList<std::optional<int>> copieProposte;
    std::vector<std::unique_ptr<StampanteRegistrata>> stampe;
    // Both lambdas capture this, so a Stampe must stay at the address where it was built; each
    // test keeps it as a local variable.
    Ambiente a{domande,
               [this]() -> std::unique_ptr<Stampante> {
                   ++lavori;
                   // The job holds a pointer into the Stampe that opened it, so it must not
                   // outlive that object. A job dropped without Chiudi leaves finiti untouched.
                   struct Conta : StampanteRegistrata {
                       int* finiti;
                       explicit Conta(int* f) : finiti(f) {}
                       void Chiudi() override { ++*finiti; }
                   };
                   return std::make_unique<Conta>(&finiti);
               },
               [this](std::optional<int> copie) {
                   // Recorded before answering, so a choice that is then cancelled still leaves
                   // its trace.
                   copieProposte << copie;
                   return copieScelte;
               }};

    Stampe()
    {
        // With this handler the notices end up in d.amb.messaggi, where the tests read them back;
        // avvisiAlComando puts its own collector in its place.
        a.avvisi = MostraAvvisi;
        datiprova::Articolo(QStringLiteral("A1"), {{QStringLiteral("Giacenza"), 10}});
        datiprova::Articolo(QStringLiteral("B2"), {{QStringLiteral("Giacenza"), 10}});
    }
    Contesto& ctx() { return d.ctx; }
    db::Connessione& c() { return d.c(); }

    // A document of the kind with the invoice's two article rows.
    qint32 Nuovo(TipoDocumento tipo, int anno, int numero)
    {
        // Every kind starts from the same invoice, so all documents have the same two article rows
        // and an unload gives the same two movements whatever the kind.
        Documento f = d.Fattura();
        f.Numero = numero;
        // The year of the document comes from its date, so a test row such as "2013/3" becomes
        // number 3 dated 1 March 2013.
        f.Data = QDate(anno, 3, 1);
        if (tipo == TipoDocumento::Fattura)
            return d.Registra(f, {{22, "99", "21,78"}}, {});
        Documento k = modDocumenti::Converti(f, tipo, f.Data);
        // The number is given to the converted document itself, because this is the one that gets
        // written.
        k.Numero = numero;
        // Declared outside the lambda because the id assigned by the write is needed after it has
        // run.
        modDocumenti::DocumentoScritto scritto;
        modErroriCondivisione::EseguiSenzaDomande(c(), [&](modErroriCondivisione::Scrittura& s) { scritto = k.Scrivi(s, ctx()); });
        return scritto.chiave.IdDocumento;
    }
    void Segna(TipoDocumento tipo, qint32 id)
    {
        // Sets the mark straight in the table, without passing through the print command, so the
        // document counts as printed while the stock journal stays empty. A table name cannot be a
        // bound parameter, hence the arg.
        c().Esegui(QStringLiteral("UPDATE %1 SET Stampato = 'S' WHERE IdDocumento = ?").arg(documenti::TabellaTestata(tipo)), {id});
    }
    bool Stampato(TipoDocumento tipo, qint32 id)
    {
        // Anything other than "S", a null included, counts as not printed.
        return c().Valore(QStringLiteral("SELECT Stampato FROM %1 WHERE IdDocumento = ?").arg(documenti::TabellaTestata(tipo)), {id})
                   .toString()
               == u"S";
    }
    // Counts the whole journal, not one document's rows. This works because each Stampe starts
    // with no movements and Nuovo adds none.
    int Movimenti() { return c().Valore(QStringLiteral("SELECT COUNT(*) FROM GiornaleMagazzino")).toInt(); }
    QList<int> Causali()
    {
        // The query sets no order, so the result is fit for comparison only when a single reason
        // is expected, as in the tests here.
        QList<int> r;
        for (const QVariantList& v : c().Righe(QStringLiteral("SELECT DISTINCT idCausale FROM GiornaleMagazzino")))
            r << v.at(0).toInt();
        return r;
    }
    // The kind's table entry holds a pointer to member that selects its options inside the
    // context. Returning a reference lets a test change the very options the command will read.
    OpzioniDocumento& Opzioni(TipoDocumento tipo) { return ctx().Opzioni.*(TipiDocumento::Di(tipo).opzioni); }

    // An external print program that appends its argument to a log, one line a run.
    QString Programma(const QString& log)
    {
        const QString percorso = d.amb.ProgrammaFile(QStringLiteral("stampa.sh"));
        QFile f(percorso);
        f.open(QIODevice::WriteOnly);
        // The double angle bracket appends, so the log keeps both the number and the order of the
        // runs. Only %1 is replaced by arg; the shell's own "$1" passes through unchanged.
        f.write(QStringLiteral("#!/bin/sh\necho \"$1\" >> '%1'\n").arg(log).toUtf8());
        // Closing writes out the buffered text, and on Linux it is also needed before the script
        // can run, since a file still open for writing cannot be executed.
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return percorso;
    }
    QStringList Log(const QString& log)
    {
        QFile f(log);
        // No log file means that the program never ran, which reads as an empty list.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // Each run ends its line with a newline, so a plain split would add an empty last entry;
        // "5\n5\n" has to give two entries, not three.
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

}  // namespace

// Qt Test runs the private slots in the order declared and calls a slot's _data twin first to fill
// its table. Every test that needs documents builds its own Stampe, once per row, so no row
// depends on what an earlier one printed or unloaded.
class TestStampaDocumenti : public QObject {
    Q_OBJECT

private slots:
    void tabellaRenderer_data();
    void tabellaRenderer();
    void scarico_data();
    void scarico();
    void sceltaStampante();
    void programmaEsterno();
    void copiaAbbandonata();
    void avvisiAlComando();
    void intervallo_data();
    void intervallo();
    void intervalloFatture();
    void validaIntervallo_data();
    void validaIntervallo();
};

void TestStampaDocumenti::tabellaRenderer_data()
{
    QTest::addColumn<TipoDocumento>("tipo");
    QTest::addColumn<int>("stile");
    // Stored as an int, so StileStampa::Tipo needs no metatype declaration of its own.
    QTest::addColumn<int>("atteso");  // StileStampa::Tipo
    QTest::addColumn<bool>("riquadri");
    using K = StileStampa::Tipo;
    QTest::newRow("fattura prestampata") << TipoDocumento::Fattura << 1 << int(K::Renderer) << false;
    QTest::newRow("fattura con riquadri") << TipoDocumento::Fattura << 4 << int(K::Renderer) << true;
    QTest::newRow("fattura carta intestata") << TipoDocumento::Fattura << 3 << int(K::Renderer) << false;
    // Style 2 has no renderer for an invoice. The scarico rows lean on such styles to check that
    // marking and unloading do not need a printed page.
    QTest::newRow("fattura stile 2") << TipoDocumento::Fattura << 2 << int(K::Nulla) << false;
    QTest::newRow("fatt. acc. prestampata") << TipoDocumento::FatturaAcc << 1 << int(K::Renderer) << false;
    QTest::newRow("d.d.t. con riquadri") << TipoDocumento::Ddt << 4 << int(K::Renderer) << true;
    QTest::newRow("preventivo prestampato") << TipoDocumento::Preventivo << 1 << int(K::Nulla) << false;
    QTest::newRow("generico carta intestata") << TipoDocumento::DocGenerico << 3 << int(K::Renderer) << false;
    QTest::newRow("ordine fornitore prestampato") << TipoDocumento::OrdineFornitore << 1 << int(K::Nulla) << false;
    QTest::newRow("ordine cliente stile 0") << TipoDocumento::OrdineCliente << 0 << int(K::Nulla) << false;
    // Every kind prints in every style it has: forms on 1 and 4 where it has a pre-printed form,
    // drawn boxes on 4, letterhead on 3.
    for (const TipoDocumento t : {TipoDocumento::Fattura, TipoDocumento::FatturaAcc, TipoDocumento::Ddt, TipoDocumento::Preventivo,
                                  TipoDocumento::DocGenerico, TipoDocumento::OrdineCliente, TipoDocumento::OrdineFornitore}) {
        // Only these three kinds have a pre-printed form. A Preventivo therefore expects Nulla in
        // style 1 but Renderer in styles 3 and 4.
        const bool prestampato = t == TipoDocumento::Fattura || t == TipoDocumento::FatturaAcc || t == TipoDocumento::Ddt;
        const QString codice = TipiDocumento::Di(t).Codice();
        QTest::addRow("%s stile 1", qPrintable(codice)) << t << 1 << int(prestampato ? K::Renderer : K::Nulla) << false;
        QTest::addRow("%s stile 3", qPrintable(codice)) << t << 3 << int(K::Renderer) << false;
        QTest::addRow("%s stile 4", qPrintable(codice)) << t << 4 << int(K::Renderer) << true;
    }
}

void TestStampaDocumenti::tabellaRenderer()
{
    QFETCH(TipoDocumento, tipo);
    QFETCH(int, stile);
    QFETCH(int, atteso);
    QFETCH(bool, riquadri);
    const StileStampa s = RendererDi(tipo, stile);
    QCOMPARE(int(s.tipo), atteso);
    // The type and the pointer must agree: a renderer is present exactly when the type says
    // Renderer.
    QCOMPARE(s.renderer != nullptr, atteso == int(StileStampa::Tipo::Renderer));
    // With nothing to print the boxes flag has no meaning, so the false given in the Nulla rows is
    // only a filler.
    if (s.tipo != StileStampa::Tipo::Nulla)
        QCOMPARE(s.riquadri, riquadri);
}

// Kind × already printed × style × "Criterio scarico fattura" × answers: the mark, the stock
// movements, the questions asked and the jobs printed.
void TestStampaDocumenti::scarico_data()
{
    QTest::addColumn<TipoDocumento>("tipo");
    QTest::addColumn<bool>("giaStampato");
    QTest::addColumn<int>("stile");
    // As the rows below show, 1 never unloads, 2 asks and 3 always unloads. It governs plain
    // invoices only.
    QTest::addColumn<int>("criterio");
    // Looked at for delivery notes only: "fattura, mai" has it true and still expects no
    // movements.
    QTest::addColumn<bool>("scaricareDdt");
    QTest::addColumn<QList<bool>>("risposte");
    QTest::addColumn<EsitoComando>("esito");
    QTest::addColumn<bool>("stampato");
    QTest::addColumn<int>("movimenti");
    QTest::addColumn<QStringList>("domande");
    QTest::addColumn<int>("lavori");
    const QString scarico = DomandaScaricoFattura();
    const QString ristampa = DomandaRistampa(TipoDocumento::Fattura);
    using T = TipoDocumento;
    // Two movements, one for each article row of the invoice.
    QTest::newRow("fattura, chiedi, sì") << T::Fattura << false << 4 << 2 << true << QList<bool>{true} << EsitoComando::Stampato << true << 2
                                         << QStringList{scarico} << 1;
    // Refusing the unload does not stop the command: the invoice is still printed and marked.
    QTest::newRow("fattura, chiedi, no") << T::Fattura << false << 4 << 2 << true << QList<bool>{false} << EsitoComando::Stampato << true << 0
                                         << QStringList{scarico} << 1;
    QTest::newRow("fattura, mai") << T::Fattura << false << 4 << 1 << true << QList<bool>{} << EsitoComando::Stampato << true << 0
                                  << QStringList{} << 1;
    QTest::newRow("fattura, sempre") << T::Fattura << false << 1 << 3 << true << QList<bool>{} << EsitoComando::Stampato << true << 2
                                     << QStringList{} << 1;
    // An invoice already marked is not unloaded again even with criterion 3, and in style 4 it
    // prints again without any question.
    QTest::newRow("fattura stampata, riquadri") << T::Fattura << true << 4 << 3 << true << QList<bool>{} << EsitoComando::Stampato << true << 0
                                                << QStringList{} << 1;
    // In style 1 a reprint has to be confirmed first. A refusal opens no job, and the mark
    // expected here is the one Segna had already set.
    QTest::newRow("fattura stampata, prestampato, no") << T::Fattura << true << 1 << 3 << true << QList<bool>{false} << EsitoComando::Annullato
                                                       << true << 0 << QStringList{ristampa} << 0;
    // Criterion 2 would normally ask about the unload, but the reprint question is the only one
    // expected because the invoice is already marked.
    QTest::newRow("fattura stampata, prestampato, sì") << T::Fattura << true << 1 << 2 << true << QList<bool>{true} << EsitoComando::Stampato
                                                       << true << 0 << QStringList{ristampa} << 1;
    // Style 7 has no renderer, so no job is opened, yet the invoice is marked and its stock
    // unloaded as if it had been printed.
    QTest::newRow("fattura, stile che non stampa") << T::Fattura << false << 7 << 3 << true << QList<bool>{} << EsitoComando::Stampato << true
                                                   << 2 << QStringList{} << 0;
    // Unloads even though the criterion is 1, so this kind does not follow the invoice criterion.
    QTest::newRow("fatt. acc., stile che non stampa") << T::FatturaAcc << false << 2 << 1 << true << QList<bool>{} << EsitoComando::Stampato
                                                      << true << 2 << QStringList{} << 0;
    QTest::newRow("d.d.t. scaricare") << T::Ddt << false << 2 << 3 << true << QList<bool>{} << EsitoComando::Stampato << true << 2
                                      << QStringList{} << 0;
    // Criterion 3 makes no difference to a delivery note; its own ScaricareMagazzino option
    // decides.
    QTest::newRow("d.d.t. non scaricare") << T::Ddt << false << 2 << 3 << false << QList<bool>{} << EsitoComando::Stampato << true << 0
                                          << QStringList{} << 0;
    // A Preventivo, like the OrdineFornitore below, is marked but moves no stock, even with both
    // unload settings turned on.
    QTest::newRow("preventivo prestampato") << T::Preventivo << false << 1 << 3 << true << QList<bool>{} << EsitoComando::Stampato << true << 0
                                            << QStringList{} << 0;
    QTest::newRow("ordine fornitore stile 2") << T::OrdineFornitore << false << 2 << 3 << true << QList<bool>{} << EsitoComando::Stampato
                                              << true << 0 << QStringList{} << 0;
}

void TestStampaDocumenti::scarico()
{
    QFETCH(TipoDocumento, tipo);
    QFETCH(bool, giaStampato);
    QFETCH(int, stile);
    QFETCH(int, criterio);
    QFETCH(bool, scaricareDdt);
    QFETCH(QList<bool>, risposte);
    QFETCH(EsitoComando, esito);
    QFETCH(bool, stampato);
    QFETCH(int, movimenti);
    QFETCH(QStringList, domande);
    QFETCH(int, lavori);
    Stampe s;
    const qint32 id = s.Nuovo(tipo, 2024, 1);
    if (giaStampato)
        s.Segna(tipo, id);
    s.Opzioni(tipo).TipoModulo = qint16(stile);
    s.ctx().Opzioni.CriterioScaricoFattura = qint16(criterio);
    s.ctx().Opzioni.Bolle.ScaricareMagazzino = scaricareDdt;
    s.domande.risposte = risposte;
    QCOMPARE(StampaDocumento(s.ctx(), s.a, tipo, id), esito);
    QCOMPARE(s.Stampato(tipo, id), stampato);
    QCOMPARE(s.Movimenti(), movimenti);
    QCOMPARE(s.domande.chieste, domande);
    QCOMPARE(s.lavori, lavori);
    // Every job opened must also have been closed, since no row expects an abandoned copy.
    QCOMPARE(s.finiti, lavori);
    if (movimenti > 0) {
        // Delivery notes unload with reason 3, both invoice kinds with reason 6.
        QCOMPARE(s.Causali(), QList<int>{tipo == TipoDocumento::Ddt ? 3 : 6});
        // The stock itself must move along with the journal: A1 starts at 10 and its row takes 2,
        // leaving 8.
        QCOMPARE(s.c().Valore(QStringLiteral("SELECT Giacenza FROM Magazzino WHERE Codice = 'A1'")).toDouble(), 8.0);
    }
    // A second print never unloads again nor asks the unload question.
    s.domande.chieste.clear();
    // Spare positive answers are loaded so that an unwanted question would be accepted and then
    // show up in chieste or as extra movements.
    s.domande.risposte = {true, true};
    // Style 1 is left out because a reprint there puts the reprint question for an invoice, and
    // chieste would not stay empty.
    if (esito == EsitoComando::Stampato && stile != 1) {
        QCOMPARE(StampaDocumento(s.ctx(), s.a, tipo, id), EsitoComando::Stampato);
        QCOMPARE(s.Movimenti(), movimenti);
        QVERIFY(s.domande.chieste.isEmpty());
    }
}

// The printer choice gets the kind's copies and gives the copies printed; cancelled, nothing
// is printed or marked.
void TestStampaDocumenti::sceltaStampante()
{
    Stampe s;
    const qint32 id = s.Nuovo(TipoDocumento::Fattura, 2024, 1);
    s.Opzioni(TipoDocumento::Fattura).ChiedereStampanteDaUsare = true;
    s.Opzioni(TipoDocumento::Fattura).NumeroCopie = 3;
    // Always unload, so that a cancelled choice which went on regardless would show up in the
    // movements.
    s.ctx().Opzioni.CriterioScaricoFattura = 3;
    s.copieScelte.reset();
    QCOMPARE(StampaDocumento(s.ctx(), s.a, TipoDocumento::Fattura, id), EsitoComando::Annullato);
    // The 3 copies set in the options are what the choice is offered.
    QCOMPARE(s.copieProposte, (QList<std::optional<int>>{3}));
    QCOMPARE(s.lavori, 0);
    QVERIFY(!s.Stampato(TipoDocumento::Fattura, id));
    QCOMPARE(s.Movimenti(), 0);
    // The answer replaces the 3 copies of the options, so two jobs are finished.
    s.copieScelte = 2;
    QCOMPARE(StampaDocumento(s.ctx(), s.a, TipoDocumento::Fattura, id), EsitoComando::Stampato);
    QCOMPARE(s.finiti, 2);
    QVERIFY(s.Stampato(TipoDocumento::Fattura, id));
    // Two copies, yet only two movements: the unload is made once per document, not once per copy.
    QCOMPARE(s.Movimenti(), 2);
}

// The external program runs once per copy with the document's id instead of the renderer,
// even for a kind whose renderer comes later; one that cannot start is told per copy; the
// document is marked either way.
void TestStampaDocumenti::programmaEsterno()
{
    Stampe s;
    const QString log = s.d.amb.ProgrammaFile(QStringLiteral("stampe.log"));
    const qint32 fattura = s.Nuovo(TipoDocumento::Fattura, 2024, 1);
    const qint32 bolla = s.Nuovo(TipoDocumento::Ddt, 2024, 1);
    s.ctx().Programmi.ProgrammaStampaFatture = s.Programma(log);
    // Both kinds share one script and one log, so the order of the runs across the two commands
    // can be checked as well.
    s.ctx().Programmi.ProgrammaStampaDdt = s.ctx().Programmi.ProgrammaStampaFatture;
    s.Opzioni(TipoDocumento::Fattura).NumeroCopie = 3;
    s.ctx().Opzioni.CriterioScaricoFattura = 1;
    QCOMPARE(StampaDocumento(s.ctx(), s.a, TipoDocumento::Fattura, fattura), EsitoComando::Stampato);
    QCOMPARE(StampaDocumento(s.ctx(), s.a, TipoDocumento::Ddt, bolla), EsitoComando::Stampato);
    const QString f = QString::number(fattura), b = QString::number(bolla);
    // Three runs for the invoice's three copies, then one for the delivery note, whose number of
    // copies was left as it was.
    QCOMPARE(s.Log(log), (QStringList{f, f, f, b}));
    QCOMPARE(s.lavori, 0);
    QVERIFY(s.Stampato(TipoDocumento::Fattura, fattura));
    QVERIFY(s.Stampato(TipoDocumento::Ddt, bolla));

    const qint32 altra = s.Nuovo(TipoDocumento::Fattura, 2024, 2);
    // No program is written at this path, so every attempt to start it fails.
    s.ctx().Programmi.ProgrammaStampaFatture = s.d.amb.ProgrammaFile(QStringLiteral("manca.sh"));
    s.Opzioni(TipoDocumento::Fattura).NumeroCopie = 2;
    QCOMPARE(StampaDocumento(s.ctx(), s.a, TipoDocumento::Fattura, altra), EsitoComando::Stampato);
    const QString avviso = TestoProgrammaNonAvviato(s.ctx().Programmi.ProgrammaStampaFatture, altra);
    QCOMPARE(s.d.amb.messaggi.Testi(), (QStringList{avviso, avviso}));
    // The notice must close with the command as it was tried: the quoted path, a space and the id.
    QVERIFY(avviso.endsWith(QStringLiteral(":\r\n\r\n\"") + s.ctx().Programmi.ProgrammaStampaFatture + QStringLiteral("\" ") + QString::number(altra)));
    QVERIFY(s.Stampato(TipoDocumento::Fattura, altra));
}

// A copy the renderer abandons stops the copies: nothing is marked or unloaded.
// The command's side gets the notices step by step, as they come; the engine shows nothing.
void TestStampaDocumenti::avvisiAlComando()
{
    Stampe s;
    QList<QStringList> passi;
    // Each call adds one list to passi, so the test can tell two notices given one at a time from
    // two given together.
    s.a.avvisi = [&passi](const Esiti& e) { passi << e.Messaggi(); };
    const qint32 fattura = s.Nuovo(TipoDocumento::Fattura, 2024, 1);
    s.ctx().Programmi.ProgrammaStampaFatture = s.d.amb.ProgrammaFile(QStringLiteral("manca.sh"));
    s.Opzioni(TipoDocumento::Fattura).NumeroCopie = 2;
    s.ctx().Opzioni.CriterioScaricoFattura = 1;
    QCOMPARE(StampaDocumento(s.ctx(), s.a, TipoDocumento::Fattura, fattura), EsitoComando::Stampato);
    const QString avviso = TestoProgrammaNonAvviato(s.ctx().Programmi.ProgrammaStampaFatture, fattura);
    // Two copies give two steps of one text each, not a single step with both.
    QCOMPARE(passi, (QList<QStringList>{{avviso}, {avviso}}));
    passi.clear();
    // No document exists in 2030. The walk prints nothing and reports it through the same handler.
    QCOMPARE(StampaIntervallo(s.ctx(), s.a, TipoDocumento::Fattura, {1, 2030, 5, 2030, 1, false}).stampati, 0);
    QCOMPARE(passi, QList<QStringList>{{TestoNienteDaStampare}});
    // With the handler replaced, nothing may reach the message recorder by another way.
    QVERIFY(s.d.amb.messaggi.mostrati.isEmpty());
}

void TestStampaDocumenti::copiaAbbandonata()
{
    Stampe s;
    const qint32 id = s.Nuovo(TipoDocumento::Fattura, 2024, 1);
    // The invoice now points to a customer key that the fixture does not have, which makes the
    // renderer give up once its job is already open.
    s.c().Esegui(QStringLiteral("UPDATE TestataFatture SET IdClifor = 9999"));
    s.Opzioni(TipoDocumento::Fattura).NumeroCopie = 3;
    s.ctx().Opzioni.CriterioScaricoFattura = 3;
    QCOMPARE(StampaDocumento(s.ctx(), s.a, TipoDocumento::Fattura, id), EsitoComando::Abbandonato);
    // Only the first of the three copies is tried. Its job is opened but never closed, so finiti
    // stays at 0.
    QCOMPARE(s.lavori, 1);
    QCOMPARE(s.finiti, 0);
    QVERIFY(!s.Stampato(TipoDocumento::Fattura, id));
    QCOMPARE(s.Movimenti(), 0);
}

// The range walk over delivery notes printed by the external program: the ids it is handed,
// in order, tell where the walk started and stopped.
void TestStampaDocumenti::intervallo_data()
{
    QTest::addColumn<QStringList>("documenti");  // "year/number"
    QTest::addColumn<QList<int>>("limiti");      // first number, first year, last number, last year
    QTest::addColumn<QStringList>("stampati");
    QTest::addColumn<bool>("niente");
    const QStringList uno5 = {"2013/1", "2013/2", "2013/3", "2013/4", "2013/5"};
    QTest::newRow("da 2 a 4") << uno5 << QList<int>{2, 2013, 4, 2013} << QStringList{"2013/2", "2013/3", "2013/4"} << false;
    // Number 2 does not exist, so the walk starts from the next one present, 3.
    QTest::newRow("primo numero mancante") << QStringList{"2013/1", "2013/3", "2013/4"} << QList<int>{2, 2013, 4, 2013}
                                           << QStringList{"2013/3", "2013/4"} << false;
    // Starting from 1/2013 must not pull in 2012/8, although its number is higher than 1: the year
    // is compared before the number.
    QTest::newRow("numerazione da 3") << QStringList{"2012/8", "2013/3", "2013/4"} << QList<int>{1, 2013, 9, 2013}
                                      << QStringList{"2013/3", "2013/4"} << false;
    // A first year older than any document simply starts from the oldest one.
    QTest::newRow("prima del più vecchio") << QStringList{"2012/8", "2013/1"} << QList<int>{1, 1990, 5, 2013}
                                           << QStringList{"2012/8", "2013/1"} << false;
    // Numbers compare as numbers within a year: 2012/9 comes before 2012/10 and stays out, while
    // 2013/1 follows 2012/11 although its number is smaller.
    QTest::newRow("a cavallo d'anno") << QStringList{"2012/9", "2012/10", "2012/11", "2013/1", "2013/2", "2013/3"}
                                      << QList<int>{10, 2012, 2, 2013} << QStringList{"2012/10", "2012/11", "2013/1", "2013/2"} << false;
    QTest::newRow("anno dopo ogni documento") << uno5 << QList<int>{1, 2014, 5, 2014} << QStringList{} << true;
    QTest::newRow("numero dopo ogni documento") << uno5 << QList<int>{6, 2013, 9, 2013} << QStringList{} << true;
    QTest::newRow("nessun documento") << QStringList{} << QList<int>{1, 2013, 5, 2013} << QStringList{} << true;
    // The starting document 2013/4 exists but lies past the end, so nothing is printed and, unlike
    // the rows just above, no notice is given.
    QTest::newRow("primo dopo l'ultimo") << uno5 << QList<int>{4, 2013, 2, 2013} << QStringList{} << false;
    // The last limit need not match a document; the walk ends after 2013/5 when there are no more.
    QTest::newRow("fino all'ultimo") << uno5 << QList<int>{4, 2013, 1, 2050} << QStringList{"2013/4", "2013/5"} << false;
}

void TestStampaDocumenti::intervallo()
{
    QFETCH(QStringList, documenti);
    QFETCH(QList<int>, limiti);
    QFETCH(QStringList, stampati);
    QFETCH(bool, niente);
    Stampe s;
    // Leads from the id, as text because the log holds text, back to the "year/number" of the test
    // row.
    QMap<QString, QString> perId;
    // Entered newest first, so the ids do not follow the order of numbers.
    for (qsizetype k = documenti.size() - 1; k >= 0; --k) {
        const QStringList p = documenti.at(k).split(QLatin1Char('/'));
        perId.insert(QString::number(s.Nuovo(TipoDocumento::Ddt, p.at(0).toInt(), p.at(1).toInt())), documenti.at(k));
    }
    const QString log = s.d.amb.ProgrammaFile(QStringLiteral("ddt.log"));
    s.ctx().Programmi.ProgrammaStampaDdt = s.Programma(log);
    s.ctx().Opzioni.Bolle.ScaricareMagazzino = true;
    // Two copies, with the range's own unload choice off. Movements are still expected below,
    // because delivery notes follow the ScaricareMagazzino option set above.
    const Intervallo i{limiti.at(0), limiti.at(1), limiti.at(2), limiti.at(3), 2, false};
    const EsitoIntervallo e = StampaIntervallo(s.ctx(), s.a, TipoDocumento::Ddt, i);
    QStringList visti;
    // An id not entered by this test would give an empty string here and fail the comparison.
    for (const QString& id : s.Log(log))
        visti << perId.value(id);
    QStringList attesi;
    for (const QString& d : stampati)
        attesi << d << d;  // two copies each
    QCOMPARE(visti, attesi);
    // Counts documents, not copies: "da 2 a 4" gives 3 here, against 6 lines in the log.
    QCOMPARE(e.stampati, int(stampati.size()));
    QCOMPARE(s.d.amb.messaggi.Testi(), niente ? QStringList{TestoNienteDaStampare} : QStringList{});
    // Each printed delivery note is marked and unloaded once (two rows each), with reason 3.
    QCOMPARE(s.Movimenti(), 2 * int(stampati.size()));
    QCOMPARE(s.c().Valore(QStringLiteral("SELECT COUNT(*) FROM TestataBolle WHERE Stampato = 'S'")).toInt(), int(stampati.size()));
    // The last printed id is read only when something was printed, since otherwise there is no
    // value to dereference.
    if (!stampati.isEmpty())
        QCOMPARE(perId.value(QString::number(*e.ultimo)), stampati.last());
}

// An invoice range prints with the renderer even with an external program set; the dialog's
// unload choice decides; a document that cannot print is skipped and the next one follows;
// already printed invoices print again, untouched.
void TestStampaDocumenti::intervalloFatture()
{
    Stampe s;
    const qint32 primo = s.Nuovo(TipoDocumento::Fattura, 2024, 1);
    const qint32 rotto = s.Nuovo(TipoDocumento::Fattura, 2024, 2);
    const qint32 terzo = s.Nuovo(TipoDocumento::Fattura, 2024, 3);
    // The third invoice is marked beforehand, so it must be printed again but not unloaded.
    s.Segna(TipoDocumento::Fattura, terzo);
    // Breaks only the middle invoice, so that the walk has to go on past it to reach the third.
    s.c().Esegui(QStringLiteral("UPDATE TestataFatture SET IdClifor = 9999 WHERE IdDocumento = ?"), {rotto});
    // If the range ran this missing program no job would be finished; the two finished jobs below
    // show that the renderer did the work.
    s.ctx().Programmi.ProgrammaStampaFatture = s.d.amb.ProgrammaFile(QStringLiteral("manca.sh"));
    const EsitoIntervallo e = StampaIntervallo(s.ctx(), s.a, TipoDocumento::Fattura, Intervallo{1, 2024, 3, 2024, 1, true});
    QCOMPARE(e.esito, EsitoComando::Stampato);
    QCOMPARE(e.stampati, 2);
    QCOMPARE(s.finiti, 2);
    QVERIFY(s.Stampato(TipoDocumento::Fattura, primo));
    QVERIFY(!s.Stampato(TipoDocumento::Fattura, rotto));
    // Both movements belong to the first invoice: the second was not printed and the third was
    // already marked.
    QCOMPARE(s.Movimenti(), 2);
    QCOMPARE(s.Causali(), QList<int>{6});
    QCOMPARE(*e.ultimo, terzo);
    QVERIFY(s.domande.chieste.isEmpty());
    // The printer choice cancelled: nothing at all.
    s.Opzioni(TipoDocumento::Fattura).ChiedereStampanteDaUsare = true;
    s.copieScelte.reset();
    // Gives every invoice a valid customer again, so that only the cancelled choice can hold back
    // the printing.
    s.c().Esegui(QStringLiteral("UPDATE TestataFatture SET IdClifor = ?"), {s.d.cliente});
    const EsitoIntervallo annullato = StampaIntervallo(s.ctx(), s.a, TipoDocumento::Fattura, Intervallo{1, 2024, 3, 2024, 1, true});
    QCOMPARE(annullato.esito, EsitoComando::Annullato);
    // The range offers no number of copies, and the one cancelled choice ends the whole walk
    // instead of being put again for each invoice.
    QCOMPARE(s.copieProposte, (QList<std::optional<int>>{std::nullopt}));
    QVERIFY(!s.Stampato(TipoDocumento::Fattura, rotto));
    QCOMPARE(s.finiti, 2);
    // Not ticked: marked without stock movements.
    s.copieScelte = 0;
    // The limits 2 to 2 take in only the repaired invoice. It is not yet marked, so only the false
    // at the end keeps its stock from being unloaded.
    QCOMPARE(StampaIntervallo(s.ctx(), s.a, TipoDocumento::Fattura, Intervallo{2, 2024, 2, 2024, 1, false}).stampati, 1);
    QVERIFY(s.Stampato(TipoDocumento::Fattura, rotto));
    QCOMPARE(s.Movimenti(), 2);
}

void TestStampaDocumenti::validaIntervallo_data()
{
    QTest::addColumn<QStringList>("testi");  // first number, first year, last number, last year, copies
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<QString>("casella");
    // Checks the highest values still accepted: number 32767, year 2050 and 9 copies. Rows further
    // down go just past each of them.
    QTest::newRow("valido") << QStringList{"1", "2013", "32767", "2050", "9"} << QString() << QString();
    // Each refused row has a single bad field, so the expected message and box can come only from
    // that field.
    QTest::newRow("primo numero vuoto") << QStringList{"", "2013", "4", "2013", "1"} << "Numero iniziale non valido" << "txtNumeroIni";
    QTest::newRow("primo numero oltre 32767") << QStringList{"32768", "2013", "4", "2013", "1"} << "Numero iniziale non valido"
                                              << "txtNumeroIni";
    QTest::newRow("anno 1980") << QStringList{"1", "1980", "4", "2013", "1"} << "Anno iniziale non valido" << "txtAnnoIni";
    QTest::newRow("ultimo numero 0") << QStringList{"1", "2013", "0", "2013", "1"} << "Numero finale non valido" << "txtNumeroFin";
    QTest::newRow("anno 2051") << QStringList{"1", "2013", "4", "2051", "1"} << "Anno finale non valido" << "txtAnnoFin";
    QTest::newRow("copie 10") << QStringList{"1", "2013", "4", "2013", "10"} << "Numero di copie non valido" << "txtNCopie";
    QTest::newRow("copie 0") << QStringList{"1", "2013", "4", "2013", "0"} << "Numero di copie non valido" << "txtNCopie";
}

void TestStampaDocumenti::validaIntervallo()
{
    QFETCH(QStringList, testi);
    QFETCH(QString, messaggio);
    QFETCH(QString, casella);
    // The five texts go in the same order as the test row; the final true is the unload choice,
    // which must come back unchanged in scarica.
    const auto e = ValidaIntervallo({testi.at(0), testi.at(1), testi.at(2), testi.at(3), testi.at(4)}, true);
    if (messaggio.isEmpty()) {
        // std::get throws if the other alternative is held, so a wrongly refused input fails the
        // test here, just as a wrongly accepted one does further down.
        const Intervallo& i = std::get<Intervallo>(e);
        QCOMPARE((QList<int>{i.numeroIni, i.annoIni, i.numeroFin, i.annoFin, i.copie}),
                 (QList<int>{testi.at(0).toInt(), testi.at(1).toInt(), testi.at(2).toInt(), testi.at(3).toInt(), testi.at(4).toInt()}));
        QVERIFY(i.scarica);
        return;
    }
    const RifiutoIntervallo& r = std::get<RifiutoIntervallo>(e);
    QCOMPARE(r.messaggio, messaggio);
    QCOMPARE(r.casella, casella);
}

// Supplies main and runs the slots. The moc file has to be included after it because a class with
// Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(TestStampaDocumenti)
#include "tst_StampaDocumenti.moc"
