// The agents' windows: choosing the party, the commission method, the bands, duplicates.
#include <QtTest>
#include <QRadioButton>

#include "Fixture.h"
#include "GestoreFinestre.h"
#include "core/StackParametri.h"
#include "core/modDatabase.h"
#include "core/modOpzioni.h"
#include "core/modUtenti.h"
#include "DatiProva.h"
#include "masterdata/frmBrAgenti.h"
#include "masterdata/frmEditAgenti.h"
#include "masterdata/modAgenti.h"
#include "platform/Recordset.h"

using modDatabase::Db;

namespace {

// The starting state of each test: a firm with its database open, the supplier BIANCHI, whose id
// is kept, and the client ROSSI. The constructor enters the firm before it opens the database, and
// inserts the parties only after that.
struct Ditta {
    AmbienteTest amb;
    qint64 bianchi = 0;
    Ditta()
    {
        amb.EntraInDitta(QStringLiteral("Agenti"));
        modDatabase::ApriDatabase();
        // The options and the current user are globals that outlive a test, so both are set afresh
        // here. Otherwise the rights taken away in dirittiArea14 would carry over into a later
        // test.
        OpzioniProgramma = modOpzioni::OpzioniPredefinite();
        UtenteCorrente = UtenteProgramma();
        bianchi = datiprova::CliFor(QStringLiteral("BIANCHI"), QStringLiteral("F"));
        datiprova::CliFor(QStringLiteral("ROSSI"), QStringLiteral("C"));
    }
};

using Finestre = GestoreFinestre<frmEditAgenti>;

}  // namespace

// Each test works from the browse window frmBrAgenti and reaches the edit window through its
// buttons, so the checks on frmEditAgenti sit in the function given to Finestre.
class TestFrmAgenti : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(); }
    // Runs after each test: a window that leaves a parameter on the stack, or a test that pushes
    // one too many, fails here.
    void cleanup() { QCOMPARE(StackParametri::Numero(), 0); }
    void aggiuntaConFasce();
    void metodoMostraLeCaselle();
    void agenteGiaPresente();
    void modificaEdEliminazione();
    void dirittiArea14();
};

void TestFrmAgenti::aggiuntaConFasce()
{
    Ditta d;
    frmBrAgenti br;
    // With no agents in the table there is no row to change, so the button must be off.
    QVERIFY(!br.cmdVar->isEnabled());
    // This function runs only when cmdIns, pressed further down, opens the edit window. It has to
    // be in place before that press.
    Finestre f([&](frmEditAgenti& e, const bool&) {
        QCOMPARE(e.windowTitle(), QStringLiteral("Aggiunta agenti"));
        QVERIFY(e.optProvvFissa->isChecked());
        // Three lower-case letters are enough to find the party: leaving the box completes "bia"
        // to "BIANCHI". The handler is called directly, so the test doesn't depend on real focus
        // changes.
        Scrivi(e.txtCliente, QStringLiteral("bia"));
        e.txtCliente_LostFocus();
        QCOMPARE(e.txtCliente->text(), QStringLiteral("BIANCHI"));
        e.optProvvSconto->click();
        const QStringList fini{"5", "10", "20"}, provv{"8", "6", "4"};
        // Fills three bands: up to 5 pays 8, up to 10 pays 6, up to 20 pays 4. The remaining boxes
        // stay blank, and NFasce must come back as 3.
        for (int i = 0; i < 3; ++i) {
            Scrivi(e.txtFasciaFin[i], fini[i]);
            Scrivi(e.txtFasciaProvv[i], provv[i]);
        }
        Premi(&e, "cmdOK");
    });
    Premi(&br, "cmdIns");
    QVERIFY(d.amb.messaggi.mostrati.isEmpty());
    const modAgenti::RegolaAgente r = modAgenti::LeggiAgente(Db(), qint32(d.bianchi));
    QCOMPARE(r.TipoProvvigione, QStringLiteral("S"));
    QCOMPARE(r.NFasce, 3);
    // A discount of 5.01 is just past the first limit of 5, so it falls in the band ending at 10,
    // which pays 6.
    QCOMPARE(modAgenti::ProvvigioneDaSconto(r, 5.01f), 6.0f);
    QCOMPARE(br.DBGrid1->model()->index(0, 0).data().toString(), QStringLiteral("BIANCHI"));
}

void TestFrmAgenti::metodoMostraLeCaselle()
{
    Ditta d;
    frmBrAgenti br;
    Finestre f([&](frmEditAgenti& e, const bool&) {
        QVERIFY(e.txtProvvFissa->isVisible());
        QVERIFY(!e.txtFasciaFin[0]->isVisible());
        e.optProvvSconto->click();
        QVERIFY(!e.txtProvvFissa->isVisible());
        // Index 7 is checked as well as index 0, so the discount method must show the later band
        // boxes too, not just the first.
        QVERIFY(e.txtFasciaFin[7]->isVisible());
        // This method uses neither the fixed commission nor the bands, so both groups of boxes are
        // hidden.
        e.optProvvMagazzino->click();
        QVERIFY(!e.txtProvvFissa->isVisible());
        QVERIFY(!e.txtFasciaFin[0]->isVisible());
        // At most three integer digits and two decimals.
        e.optProvvFissa->click();
        // The fourth integer digit and the third decimal are dropped as they are typed: "1234,567"
        // becomes "123,56".
        Scrivi(e.txtProvvFissa, QStringLiteral("1234,567"));
        QCOMPARE(e.txtProvvFissa->text(), QStringLiteral("123,56"));
        // The party is filled in first, so that the empty commission is the only thing left to
        // complain about.
        Scrivi(e.txtCliente, QStringLiteral("BIANCHI"));
        e.txtCliente_LostFocus();
        Scrivi(e.txtProvvFissa, QString());
        Premi(&e, "cmdOK");
    });
    Premi(&br, "cmdIns");
    QCOMPARE(d.amb.messaggi.Testi(), QStringList{QStringLiteral("Provvigione mancante")});
    QVERIFY(f.rimastaAperta);
}

void TestFrmAgenti::agenteGiaPresente()
{
    Ditta d;
    // BIANCHI is made an agent directly in the table, before the browse window opens, so the
    // addition below is a duplicate.
    datiprova::Inserisci(QStringLiteral("Agenti"), {{QStringLiteral("idCliFor"), d.bianchi}, {QStringLiteral("TipoProvvigione"), QStringLiteral("A")}});
    frmBrAgenti br;
    Finestre f([&](frmEditAgenti& e, const bool&) {
        Scrivi(e.txtCliente, QStringLiteral("BIANCHI"));
        e.txtCliente_LostFocus();
        // This method has no figures to enter, so the duplicate is the only possible reason for a
        // refusal.
        e.optProvvMagazzino->click();
        Premi(&e, "cmdOK");
    });
    Premi(&br, "cmdIns");
    QCOMPARE(d.amb.messaggi.Testi(), QStringList{modAgenti::TestoGiaAgente()});
    QVERIFY(f.rimastaAperta);
    QCOMPARE(Db().Valore(QStringLiteral("SELECT COUNT(*) FROM Agenti")).toInt(), 1);
}

void TestFrmAgenti::modificaEdEliminazione()
{
    Ditta d;
    datiprova::Inserisci(QStringLiteral("Agenti"), {{QStringLiteral("idCliFor"), d.bianchi},
                                                    {QStringLiteral("TipoProvvigione"), QStringLiteral("F")},
                                                    {QStringLiteral("ProvvFissa"), 7.5}});
    // The fixture keeps only the id of BIANCHI, so that of ROSSI is looked up by name.
    const qint64 rossi = Db().Valore(QStringLiteral("SELECT idCliFor FROM CliFor WHERE nomeAbituale = 'ROSSI'")).toLongLong();
    frmBrAgenti br;
    QString mostrata;
    Finestre f([&](frmEditAgenti& e, const bool&) {
        QCOMPARE(e.windowTitle(), QStringLiteral("Modifica agenti"));
        // The party can't be changed on an existing agent; only the commission is open to editing.
        QVERIFY(!e.txtCliente->isEnabled());
        QCOMPARE(e.txtCliente->text(), QStringLiteral("BIANCHI"));
        // The text is taken before it is overwritten, and compared after the window has closed.
        // The stored 7.5 must be shown with a decimal comma.
        mostrata = e.txtProvvFissa->text();
        Scrivi(e.txtProvvFissa, QStringLiteral("9"));
        Premi(&e, "cmdOK");
    });
    Premi(&br, "cmdVar");
    QCOMPARE(mostrata, QStringLiteral("7,5"));
    QCOMPARE(Db().Valore(QStringLiteral("SELECT ProvvFissa FROM Agenti")).toDouble(), 9.0);

    // An agent that a client refers to stays; its party stays in any case.
    Db().Esegui(QStringLiteral("UPDATE CliFor SET idAgente = ? WHERE idCliFor = ?"), {d.bianchi, rossi});
    // The answer is queued before the press, for the confirmation question. The second message
    // expected below only informs.
    d.amb.messaggi.risposte = {true};
    Premi(&br, "cmdDel");
    QCOMPARE(d.amb.messaggi.Testi(), (QStringList{modAgenti::TestoDomandaElimina(), modAgenti::TestoInUso()}));
    // With the client's reference removed, the same deletion must now go through.
    Db().Esegui(QStringLiteral("UPDATE CliFor SET idAgente = NULL"));
    d.amb.messaggi.Pulisci();
    d.amb.messaggi.risposte = {true};
    Premi(&br, "cmdDel");
    QCOMPARE(Db().Valore(QStringLiteral("SELECT COUNT(*) FROM Agenti")).toInt(), 0);
    QCOMPARE(Db().Valore(QStringLiteral("SELECT COUNT(*) FROM CliFor WHERE idCliFor = ?"), {d.bianchi}).toInt(), 1);
}

void TestFrmAgenti::dirittiArea14()
{
    Ditta d;
    OpzioniProgramma.ControlloAccessi = true;
    UtenteCorrente.Permessi.Moduli[14].Aggiungi = false;
    frmBrAgenti br;
    // QFAIL only leaves this function and not the test, so the count of opened windows is checked
    // as well.
    Finestre f([](frmEditAgenti&, const bool&) { QFAIL("the edit window must not open"); });
    Premi(&br, "cmdIns");
    QCOMPARE(f.aperte, 0);
    QCOMPARE(d.amb.messaggi.mostrati.size(), 1);
    OpzioniProgramma.ControlloAccessi = false;
}

QTEST_MAIN(TestFrmAgenti)
#include "tst_frmAgenti.moc"
