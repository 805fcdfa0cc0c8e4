// The chart-of-accounts windows driven through their controls.
#include <QtTest>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

#include "Fixture.h"
#include "GestoreFinestre.h"
#include "core/StackParametri.h"
#include "core/modDatabase.h"
#include "core/modOpzioni.h"
#include "core/ui/RegistroFinestre.h"
#include "masterdata/frmBrPianoConti.h"
#include "masterdata/frmEditPianoConti.h"
#include "masterdata/modPianoConti.h"
#include "platform/Database.h"
#include "platform/Recordset.h"

using modDatabase::Db;

namespace {

// A company with a database of its own and seven accounts, built anew by each test that declares
// one. It must be declared before the browse: the windows read this database, and locals are
// destroyed in reverse order, so it outlives them.
struct Ditta {
    AmbienteTest amb;
    Ditta()
    {
        amb.EntraInDitta(QStringLiteral("Piano"));
        modDatabase::ApriDatabase();
        // Each string is "idConto|Conto|SConto|SSConto|Tipo"; -1 marks a level the account does
        // not have, so 001 is a mastro, 001.001 a conto and 001.001.001 a sottoconto. 003 has a
        // sottoconto with no conto 003.001 between them, and 030 is a mastro with nothing beneath.
        for (const char* r : {"001|1|-1|-1|SP", "001.001|1|1|-1|SP", "001.001.001|1|1|1|SP", "002|2|-1|-1|CE",
                              "003|3|-1|-1|SP", "003.001.001|3|1|1|SP", "030|30|-1|-1|SP"}) {
            const QStringList p = QString::fromLatin1(r).split(QLatin1Char('|'));
            // `Tipo2` is not given and stays NULL: these accounts start without a subdivision.
            Db().Esegui(QStringLiteral("INSERT INTO PianoConti (idConto, Conto, SConto, SSConto, Descrizione, Tipo, ClienteFornitore, "
                                       "IgnoraInSituazioneContabile) VALUES (?, ?, ?, ?, ?, ?, 'A', 'N')"),
                        {p[0], p[1].toInt(), p[2].toInt(), p[3].toInt(), QStringLiteral("conto ") + p[0], p[4]});
        }
    }
    // The account as stored, or an empty list if there is none. Tests rely on the order of the
    // columns: 4 is the description, 6 the flag for the accounting situation, 7 the kind and 8 the
    // subdivision.
    QVariantList Riga(const QString& conto)
    {
        const auto r = Db().Righe(QStringLiteral("SELECT idConto, Conto, SConto, SSConto, Descrizione, ClienteFornitore, "
                                                 "IgnoraInSituazioneContabile, Tipo, Tipo2 FROM PianoConti WHERE idConto = ?"),
                                  {conto});
        return r.isEmpty() ? QVariantList() : r.first();
    }
    // The number of accounts, 7 at the start; a refused insertion must leave it there.
    int Righe() { return Db().Valore(QStringLiteral("SELECT COUNT(*) FROM PianoConti")).toInt(); }
};

// Moves the browse to an account, then refreshes its data control. A code not found fails the
// test, but the check returns from this helper and not from the caller.
void Posiziona(frmBrPianoConti& br, const QString& conto)
{
    QVERIFY(br.Data1().Recordset().Cerca({QStringLiteral("idConto")}, {conto}));
    br.Data1().Aggiorna();
}

// The code of the record the browse stands on, to see where a window or a deletion has left it.
QString Corrente(frmBrPianoConti& br) { return br.Data1().Recordset().Campo(QStringLiteral("idConto")).toString(); }

using Finestre = GestoreFinestre<frmEditPianoConti>;

}  // namespace

// Tests of the browse and of the edit window it opens. The usual path is to build a Ditta and the
// browse, install a Finestre action and press a button of the browse: the action runs on the edit
// window before the press returns, so its results, the messages and the stored rows can be
// compared right after. `rimastaAperta` tells whether the action left the window open, which is
// how a refused save is recognised.
class TestFrmPianoConti : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(); }
    void init()
    {
        // A warning with any text fails the test. Qt forgets this at the end of each test
        // function, so it is set again here.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        // The stack is shared by the whole program. It has to start empty because
        // aggiuntaPerAltraFinestra() counts what the window leaves on it.
        while (StackParametri::Numero() > 0)
            StackParametri::Pop();
    }
    void aggiunte_data();
    void aggiunte();
    void suddivisioneDelMastro_data();
    void suddivisioneDelMastro();
    void tipoMostratoComeRegistrato_data();
    void tipoMostratoComeRegistrato();
    void rifiuti_data();
    void rifiuti();
    void cascataDelMastro();
    void dopoLaCascataIlContoSeguenteComeRegistrato();
    void modifica();
    void eliminazione_data();
    void eliminazione();
    void aggiuntaPerAltraFinestra_data();
    void aggiuntaPerAltraFinestra();
    void situazioneContabile();
};

void TestFrmPianoConti::aggiunte_data()
{
    // `riga` lists the expected row in the order of Ditta::Riga(). The typed code is padded to
    // three digits a group: "5" is stored as 005 with -1 for the two levels it lacks.
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<bool>("clienti");
    QTest::addColumn<bool>("fornitori");
    QTest::addColumn<QString>("opzione");  // the kind option clicked; empty: none
    QTest::addColumn<QVariantList>("riga");
    QTest::newRow("mastro") << "5" << false << false << "optEconomico"
                            << QVariantList{"005", 5, -1, -1, "nuovo", "A", "N", "CE", "AC"};
    // The kind is not touched, so the default SP is stored, together with the subdivision clicked.
    QTest::newRow("mastro passivo") << "6" << false << false << "optPassivitaRicavi"
                                    << QVariantList{"006", 6, -1, -1, "nuovo", "A", "N", "SP", "PR"};
    // Letters never reach the box.
    QTest::newRow("conto sotto un mastro CE") << "2x.5" << true << false << "optPatrimoniale"
                                              << QVariantList{"002.005", 2, 5, -1, "nuovo", "C", "N", "CE", "AC"};
    // Both boxes are clicked, customers first; the second click clears the first, so F is stored.
    QTest::newRow("sottoconto, fornitori vince") << "1.1.7" << true << true << ""
                                                 << QVariantList{"001.001.007", 1, 1, 7, "nuovo", "F", "N", "SP", "AC"};
}

void TestFrmPianoConti::aggiunte()
{
    QFETCH(QString, digitato);
    QFETCH(bool, clienti);
    QFETCH(bool, fornitori);
    QFETCH(QString, opzione);
    QFETCH(QVariantList, riga);
    Ditta d;
    frmBrPianoConti br;
    bool clientiDopo = false;
    Finestre f([&](frmEditPianoConti& e, const bool&) {
        QCOMPARE(e.windowTitle(), QStringLiteral("Aggiunta conti"));
        // There is no row to step back to and no balance to show while an account is being added.
        QVERIFY(e.cmdPrec->isHidden());
        QVERIFY(e.cmdSaldoConto->isHidden());
        QVERIFY(e.optPatrimoniale->isChecked());
        QVERIFY(e.optAttivitaCosti->isChecked());
        Scrivi(e.txtCodice, digitato);
        // Only a mastro, typed without a dot, chooses its own kind; an account beneath one gets it
        // from the mastro.
        QCOMPARE(e.frTipoConto->isEnabled(), !digitato.contains(QLatin1Char('.')));
        Scrivi(e.txtDescr, QStringLiteral("nuovo"));
        if (clienti)
            e.chkClienti->click();
        if (fornitori)
            e.chkFornitori->click();
        // Read before OK is pressed, while the window is certainly open.
        clientiDopo = e.chkClienti->isChecked();
        // A click on an option of a disabled group does nothing. The row that clicks
        // "optPatrimoniale" under mastro 002 is therefore still stored as CE.
        if (!opzione.isEmpty())
            e.findChild<QRadioButton*>(opzione)->click();
        Premi(&e, "cmdOK");
    });
    // Opens the edit window and runs the action above before it returns.
    Premi(&br, "cmdIns");
    QVERIFY(!f.rimastaAperta);
    QVERIFY(d.amb.messaggi.mostrati.isEmpty());
    QCOMPARE(clientiDopo, clienti && !fornitori);  // the two boxes exclude each other
    // The whole row is compared, so an unexpected value in a column the test did not touch is
    // found too.
    QCOMPARE(d.Riga(riga.first().toString()), riga);
    QCOMPARE(Corrente(br), riga.first().toString());  // the grid shows the row added
}

void TestFrmPianoConti::suddivisioneDelMastro_data()
{
    QTest::addColumn<QString>("mastro");  // the mastro 004's subdivision; empty: none
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<QString>("mostrata");  // the option shown once the code is typed
    QTest::newRow("sotto un mastro passivo") << "PR" << "4.2" << "optPassivitaRicavi";
    QTest::newRow("sotto un mastro attivo") << "AC" << "4.2" << "optAttivitaCosti";
    // No subdivision on the mastro: the option the window opens with stays chosen.
    QTest::newRow("sotto un mastro senza suddivisione") << "" << "4.2" << "optAttivitaCosti";
    // A mastro typed after another: its own subdivision is proposed again.
    QTest::newRow("corretto da un altro mastro") << "PR" << "3.1" << "optAttivitaCosti";
}

void TestFrmPianoConti::suddivisioneDelMastro()
{
    // A new account takes its mastro's "Suddivisione", so that sales do not end up among costs.
    QFETCH(QString, mastro);
    QFETCH(QString, digitato);
    QFETCH(QString, mostrata);
    Ditta d;
    // Added before the browse and the window read the accounts. An empty `mastro` is stored as
    // NULL, not as an empty text.
    Db().Esegui(QStringLiteral("INSERT INTO PianoConti (idConto, Conto, SConto, SSConto, Descrizione, Tipo, Tipo2, ClienteFornitore, "
                               "IgnoraInSituazioneContabile) VALUES ('004', 4, -1, -1, 'Ricavi', 'CE', ?, 'A', 'N')"),
                {mastro.isEmpty() ? QVariant() : QVariant(mastro)});
    // Gives 003 a subdivision of its own, for the row that corrects 4.1 into 3.1: the proposal
    // must go from PR back to AC.
    Db().Esegui(QStringLiteral("UPDATE PianoConti SET Tipo2 = 'AC' WHERE idConto = '003'"));
    frmBrPianoConti br;
    // Takes the name of the expected option if that one is checked and stays empty otherwise, so a
    // failure shows which option was missing.
    QString scelta;
    Finestre f([&](frmEditPianoConti& e, const bool&) {
        QVERIFY(e.optAttivitaCosti->isChecked());
        // True for the "3.1" row alone; the other rows type their code once.
        if (digitato.startsWith(u'3')) {
            // First under the liabilities mastro, then the code corrected to another mastro.
            Scrivi(e.txtCodice, QStringLiteral("4.1"));
            QVERIFY(e.optPassivitaRicavi->isChecked());
        }
        Scrivi(e.txtCodice, digitato);
        // Read before OK: it is the proposal shown to the user that is checked here, the stored
        // value comes further down.
        scelta = e.frSuddivisione->findChild<QRadioButton*>(mostrata)->isChecked() ? mostrata : QString();
        Scrivi(e.txtDescr, QStringLiteral("nuovo"));
        Premi(&e, "cmdOK");
    });
    Premi(&br, "cmdIns");
    QVERIFY(!f.rimastaAperta);
    QVERIFY(d.amb.messaggi.mostrati.isEmpty());
    QCOMPARE(scelta, mostrata);
    // The typed code as it is stored: "3.1" is 003.001 and "4.2" is 004.002.
    const QString codice = digitato.startsWith(u'3') ? QStringLiteral("003.001") : QStringLiteral("004.002");
    // Column 8 is the subdivision: what was proposed must also be what is saved.
    QCOMPARE(d.Riga(codice).value(8).toString(), mostrata == u"optPassivitaRicavi" ? QStringLiteral("PR") : QStringLiteral("AC"));
}

void TestFrmPianoConti::tipoMostratoComeRegistrato_data()
{
    // Accounts added one after the other in the same window: "digitato|stored code|kind".
    QTest::addColumn<QStringList>("aggiunte");
    QTest::newRow("conto sotto un mastro CE") << QStringList{"2.5|002.005|CE"};
    // The order matters: 2.5.1 can be added only because 2.5 was saved just before it in the same
    // window.
    QTest::newRow("conto e sottoconto sotto un mastro CE") << QStringList{"2.5|002.005|CE", "2.5.1|002.005.001|CE"};
    // Here and in the next row the kind changes between one account and the next, so a kind left
    // over from the previous one would show.
    QTest::newRow("mastro SP dopo un mastro CE") << QStringList{"2.5|002.005|CE", "1.5|001.005|SP"};
    QTest::newRow("mastro CE dopo un mastro SP") << QStringList{"3.2|003.002|SP", "1.1.4|001.001.004|SP", "2.6|002.006|CE"};
}

// The disabled "Tipo di conto" of an account typed beneath a mastro shows the kind it is saved with.
void TestFrmPianoConti::tipoMostratoComeRegistrato()
{
    QFETCH(QStringList, aggiunte);
    Ditta d;
    // With this option the window stays open after OK, ready for the next account. It must be on
    // before the window opens.
    OpzioniProgramma.InserimentiMultipli = true;
    frmBrPianoConti br;
    // Shown, stored and expected kinds are gathered and compared once the window is closed, so a
    // failure shows the sequence and not just one value.
    QStringList mostrati, registrati, attesi;
    Finestre f([&](frmEditPianoConti& e, const bool&) {
        for (const QString& a : aggiunte) {
            const QStringList p = a.split(u'|');
            Scrivi(e.txtCodice, p.at(0));
            Scrivi(e.txtDescr, QStringLiteral("nuovo"));
            QVERIFY(!e.frTipoConto->isEnabled());
            // Exactly one of the two kinds is checked, so reading one option below is enough to
            // know which.
            QCOMPARE(e.optEconomico->isChecked(), !e.optPatrimoniale->isChecked());
            mostrati << (e.optEconomico->isChecked() ? QStringLiteral("CE") : QStringLiteral("SP"));
            Premi(&e, "cmdOK");
            // Read right after OK, so it is the row this very step has saved.
            registrati << d.Riga(p.at(1)).value(7).toString();
            attesi << p.at(2);
        }
        // OK leaves the window open here, so it has to be closed by the other button.
        Premi(&e, "cmdAbort");
    });
    Premi(&br, "cmdIns");
    // The option is global and init() does not reset it, so it is put back for the tests that
    // follow.
    OpzioniProgramma.InserimentiMultipli = false;
    QCOMPARE(d.amb.messaggi.Testi(), QStringList());
    QCOMPARE(registrati, attesi);
    QCOMPARE(mostrati, attesi);
}

void TestFrmPianoConti::rifiuti_data()
{
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QString>("descrizione");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<bool>("economico");  // "Tipo di conto" after the refusal
    // Shared by two rows: the same refusal under an SP mastro and under a CE one.
    const QString senzaConto =
        QStringLiteral("Non è stato trovato il conto per questo sottoconto: è necessario inserire prima il conto e poi i sottoconti "
                       "corrispondenti");
    // There is no mastro 004 among the seven accounts.
    QTest::newRow("conto senza mastro")
        << "4.5" << "x"
        << "Non è stato trovato il mastro per questo conto: è necessario inserire prima il mastro e poi i conti corrispondenti"
        << false;
    // Mastro 001 exists but conto 001.002 does not.
    QTest::newRow("sottoconto senza conto") << "1.2.1" << "x" << senzaConto << false;
    // The mastro found gives its kind before the missing conto is told.
    QTest::newRow("sottoconto senza conto, mastro CE") << "2.5.1" << "x" << senzaConto << true;
    // A code has three groups at most. The next two rows cover the other ways to write it wrongly:
    // an empty group between two dots and a group of four digits.
    QTest::newRow("quattro gruppi") << "1.2.3.4" << "x" << "Il codice del conto non è stato scritto correttamente" << false;
    QTest::newRow("punti di seguito") << "1..2" << "x" << "Il codice del conto non è stato scritto correttamente" << false;
    QTest::newRow("gruppo lungo") << "1234.1.1" << "x" << "Il codice del conto non è stato scritto correttamente" << false;
    QTest::newRow("codice mancante") << "" << "x" << "Codice mancante" << false;
    QTest::newRow("descrizione mancante") << "7" << "" << "Descrizione mancante" << false;
    // "1.1" is written differently from the stored 001.001 but is the same code once padded, so it
    // is refused as a duplicate.
    QTest::newRow("doppio") << "1.1" << "x" << modPianoConti::TestoCodiceDoppio() << false;
}

void TestFrmPianoConti::rifiuti()
{
    QFETCH(QString, codice);
    QFETCH(QString, descrizione);
    QFETCH(QString, messaggio);
    QFETCH(bool, economico);
    Ditta d;
    frmBrPianoConti br;
    QString codiceRimasto;
    bool economicoRimasto = false;
    Finestre f([&](frmEditPianoConti& e, const bool&) {
        Scrivi(e.txtCodice, codice);
        Scrivi(e.txtDescr, descrizione);
        Premi(&e, "cmdOK");
        // What a refused save leaves in the window: the code must still be as it was typed, not
        // padded or cleared.
        codiceRimasto = e.txtCodice->text();
        economicoRimasto = e.optEconomico->isChecked();
    });
    Premi(&br, "cmdIns");
    // The window stays for a correction, with exactly one message told and no row added.
    QVERIFY(f.rimastaAperta);
    QCOMPARE(codiceRimasto, codice);
    QCOMPARE(economicoRimasto, economico);
    QCOMPARE(d.amb.messaggi.Testi(), QStringList{messaggio});
    // A plain message, not the "Notifica" kind that eliminazione() expects.
    QCOMPARE(d.amb.messaggi.mostrati.first().tipo, Messaggi::Tipo::Messaggio);
    // Still the seven accounts of Ditta.
    QCOMPARE(d.Righe(), 7);
}

void TestFrmPianoConti::cascataDelMastro()
{
    Ditta d;
    frmBrPianoConti br;
    // 003 has a sottoconto but no conto, so the change must reach an account two levels down with
    // nothing in between.
    Posiziona(br, QStringLiteral("003"));
    bool abilitato = false;
    Finestre f([&](frmEditPianoConti& e, const bool&) {
        QCOMPARE(e.windowTitle(), QStringLiteral("Modifica conti"));
        // The kind of a mastro can be changed even when it has accounts beneath it; it is its code
        // that cannot, as modifica() shows.
        abilitato = e.frTipoConto->isEnabled();
        QVERIFY(e.optPatrimoniale->isChecked());
        // The stored subdivision is NULL, and the window shows that as neither option chosen, not
        // as the default used when adding.
        QVERIFY(!e.optAttivitaCosti->isChecked() && !e.optPassivitaRicavi->isChecked());
        e.optEconomico->click();
        e.optPassivitaRicavi->click();
        Premi(&e, "cmdOK");
    });
    Premi(&br, "cmdVar");
    QVERIFY(abilitato);
    QVERIFY(d.amb.messaggi.mostrati.isEmpty());
    // Both the kind and the subdivision must have passed from the mastro to its sottoconto.
    for (const char* c : {"003", "003.001.001"}) {
        QCOMPARE(d.Riga(QLatin1String(c)).at(7).toString(), QStringLiteral("CE"));
        QCOMPARE(d.Riga(QLatin1String(c)).at(8).toString(), QStringLiteral("PR"));
    }
    // 030 is written with the same digits but is another mastro: it keeps its kind, and its
    // subdivision is still NULL.
    QCOMPARE(d.Riga(QStringLiteral("030")).at(7).toString(), QStringLiteral("SP"));
    QVERIFY(d.Riga(QStringLiteral("030")).at(8).isNull());
}

// The mastro's new kind reaches its accounts in the same save: the next row shown is the row as
// stored, and its own save goes through.
void TestFrmPianoConti::dopoLaCascataIlContoSeguenteComeRegistrato()
{
    Ditta d;
    frmBrPianoConti br;
    Posiziona(br, QStringLiteral("001"));
    bool economicoMostrato = false;
    Finestre f([&](frmEditPianoConti& e, const bool&) {
        e.optEconomico->click();
        // Saves the mastro, and with it the accounts beneath, then shows the next row in the same
        // window.
        Premi(&e, "cmdSucc");
        QCOMPARE(e.txtCodice->text(), QStringLiteral("001.001"));
        // 001.001 was SP when the window opened; CE here means that the row was read after the
        // change and not before.
        economicoMostrato = e.optEconomico->isChecked();
        Scrivi(e.txtDescr, QStringLiteral("conto cambiato"));
        // This save starts from the row as it now stands, so it must raise no message about data
        // changed in the meantime.
        Premi(&e, "cmdOK");
    });
    Premi(&br, "cmdVar");
    QVERIFY(economicoMostrato);
    QCOMPARE(d.amb.messaggi.Testi(), QStringList());
    QCOMPARE(d.Riga(QStringLiteral("001.001")).at(4).toString(), QStringLiteral("conto cambiato"));
    // All three levels are CE: the second save did not put the old kind back.
    for (const char* c : {"001", "001.001", "001.001.001"})
        QCOMPARE(d.Riga(QLatin1String(c)).at(7).toString(), QStringLiteral("CE"));
}

void TestFrmPianoConti::modifica()
{
    Ditta d;
    // The entry's head and then its row, which puts 003.001.001 in use for the first of the
    // refused cases below.
    Db().Esegui(QStringLiteral("INSERT INTO GiornaleTestata (idTestata) VALUES (1)"));
    Db().Esegui(QStringLiteral("INSERT INTO GiornaleRighe (idTestata, idConto) VALUES (1, '003.001.001')"));
    frmBrPianoConti br;
    Posiziona(br, QStringLiteral("001.001.001"));
    {
        // The braces end this handler before the loop below installs its own.
        Finestre f([&](frmEditPianoConti& e, const bool&) {
            QVERIFY(!e.frTipoConto->isEnabled());
            QVERIFY(e.cmdSaldoConto->isVisible());  // a sottoconto
            Scrivi(e.txtDescr, QStringLiteral("cassa contanti"));
            QTest::keyClick(e.txtDescr, Qt::Key_PageDown);  // saves and shows 002
            // 002 follows 001.001.001 in code order. It is a mastro, so the kind can now be chosen
            // and the balance button goes away: the window adapts to each row it shows.
            QCOMPARE(e.txtCodice->text(), QStringLiteral("002"));
            QVERIFY(e.optEconomico->isChecked());
            QVERIFY(e.frTipoConto->isEnabled());
            QVERIFY(e.cmdSaldoConto->isHidden());
            Premi(&e, "cmdAbort");
        });
        Premi(&br, "cmdVar");
    }
    // Stored although the window was then closed with "cmdAbort": the step to the next row had
    // already saved it.
    QCOMPARE(d.Riga(QStringLiteral("001.001.001")).at(4).toString(), QStringLiteral("cassa contanti"));
    // The browse has followed the edit window to the last row it showed.
    QCOMPARE(Corrente(br), QStringLiteral("002"));
    QVERIFY(d.amb.messaggi.mostrati.isEmpty());

    // A code that journal rows use, or whose node has children, cannot change.
    const QList<QPair<QString, QString>> casi = {{QStringLiteral("003.001.001"), QStringLiteral("1.1.5")},
                                                 {QStringLiteral("003"), QStringLiteral("9")}};
    // 003.001.001 is used by the journal row; 003 has that same account beneath it. Each refusal
    // leaves the window open and the old code in place.
    for (const auto& [conto, nuovo] : casi) {
        Posiziona(br, conto);
        Finestre f([&](frmEditPianoConti& e, const bool&) {
            Scrivi(e.txtCodice, nuovo);
            Premi(&e, "cmdOK");
        });
        Premi(&br, "cmdVar");
        QVERIFY(f.rimastaAperta);
        QVERIFY(!d.Riga(conto).isEmpty());
    }
    // One message for each case, in the order of the list: the code in use first, the one with
    // accounts beneath second.
    QCOMPARE(d.amb.messaggi.Testi(), (QStringList{modPianoConti::TestoCodiceInUso(), modPianoConti::TestoCodiceConDipendenti()}));
    // A refused save must not leave its transaction open, or later work would end up inside it.
    QVERIFY(!Db().InTransazione());
}

void TestFrmPianoConti::eliminazione_data()
{
    QTest::addColumn<QString>("conto");
    QTest::addColumn<QStringList>("messaggi");
    QTest::addColumn<bool>("eliminato");
    QTest::addColumn<QString>("corrente");  // current row afterwards
    // Asked only when nothing lies beneath the account; otherwise the refusal comes at once,
    // without a question.
    const QString domanda = modPianoConti::TestoDomandaElimina();
    // After a deletion the browse stands on the following row, here 002.
    QTest::newRow("sottoconto libero") << "001.001.001" << QStringList{domanda} << true << "002";
    // 030 is the last account, so with no following row the browse goes back to the one before it.
    QTest::newRow("mastro senza figli") << "030" << QStringList{domanda} << true << "003.001.001";
    QTest::newRow("mastro con conti") << "001" << QStringList{modPianoConti::TestoContiDipendenti()} << false << "001";
    QTest::newRow("conto con sottoconti") << "001.001" << QStringList{modPianoConti::TestoContiDipendenti()} << false << "001.001";
    // No conto 003.001 exists: the search for accounts beneath has to look two levels down as
    // well.
    QTest::newRow("mastro con soli sottoconti") << "003" << QStringList{modPianoConti::TestoContiDipendenti()} << false << "003";
    // Use in the journal is told after the user has said yes, so the question comes first and the
    // refusal second.
    QTest::newRow("usato in contabilita") << "003.001.001" << QStringList{domanda, modPianoConti::TestoInUso()} << false
                                          << "003.001.001";
}

void TestFrmPianoConti::eliminazione()
{
    QFETCH(QString, conto);
    QFETCH(QStringList, messaggi);
    QFETCH(bool, eliminato);
    QFETCH(QString, corrente);
    Ditta d;
    Db().Esegui(QStringLiteral("INSERT INTO GiornaleTestata (idTestata) VALUES (1)"));
    Db().Esegui(QStringLiteral("INSERT INTO GiornaleRighe (idTestata, idConto) VALUES (1, '003.001.001')"));
    frmBrPianoConti br;
    Posiziona(br, conto);
    // Says yes to the question; the rows refused without one leave this answer unused.
    d.amb.messaggi.risposte = {true};
    // Deletion is asked with the key on the grid; no edit window is involved, hence no Finestre
    // here.
    QTest::keyClick(br.DBGrid1, Qt::Key_Delete);
    QCOMPARE(d.amb.messaggi.Testi(), messaggi);
    QCOMPARE(d.Riga(conto).isEmpty(), eliminato);
    QCOMPARE(Corrente(br), corrente);
    // Two messages come only in the case of the account in use, and the refusal is then of the
    // "Notifica" kind.
    if (messaggi.size() == 2)
        QCOMPARE(d.amb.messaggi.mostrati.last().tipo, Messaggi::Tipo::Notifica);
}

void TestFrmPianoConti::aggiuntaPerAltraFinestra_data()
{
    // The second row checks that multiple insertions do not keep the window open when another
    // window is waiting for the new code.
    QTest::addColumn<bool>("conferma");
    QTest::addColumn<bool>("multipli");
    QTest::newRow("aggiunto") << true << false;
    QTest::newRow("aggiunti con inserimenti multipli") << true << true;
    QTest::newRow("annullato") << false << false;
}

void TestFrmPianoConti::aggiuntaPerAltraFinestra()
{
    QFETCH(bool, conferma);
    QFETCH(bool, multipli);
    Ditta d;
    // Global and not reset by init(); the last row of the data sets it to false again.
    OpzioniProgramma.InserimentiMultipli = multipli;
    Finestre f([&](frmEditPianoConti& e, const bool&) {
        // The number pushed on the stack below arrives as the window's action.
        QCOMPARE(e.CurAz, 4);
        QCOMPARE(e.windowTitle(), QStringLiteral("Aggiunta conti"));
        Scrivi(e.txtCodice, QStringLiteral("1.1.9"));
        Scrivi(e.txtDescr, QStringLiteral("nuovo"));
        Premi(&e, conferma ? "cmdOK" : "cmdAbort");
    });
    // Pushed before the window is opened, as the request to add an account for a caller.
    StackParametri::Push(4);
    QCOMPARE(RegistroFinestre::Apri(QStringLiteral("frmEditPianoConti")), conferma ? int(QDialog::Accepted) : int(QDialog::Rejected));
    // The window has taken the 4 and left one value of its own, also when it is cancelled, so the
    // caller can pop once in either case.
    QCOMPARE(StackParametri::Numero(), 1);
    // The code comes back as stored, 001.001.009 for the typed "1.1.9"; after a cancel it is an
    // empty text.
    QCOMPARE(StackParametri::Pop().toString(), conferma ? QStringLiteral("001.001.009") : QString());
    QCOMPARE(d.Riga(QStringLiteral("001.001.009")).isEmpty(), !conferma);
    QVERIFY(d.amb.messaggi.mostrati.isEmpty());
}

void TestFrmPianoConti::situazioneContabile()
{
    for (bool filtro : {false, true}) {
        // Declared inside the loop, so each turn has a new database and account 8 can be added in
        // both.
        Ditta d;
        // Set before the browse and the edit window are built.
        OpzioniProgramma.AbilitaFiltroContiPerSituazioneContabile = filtro;
        frmBrPianoConti br;
        Finestre f([&](frmEditPianoConti& e, const bool&) {
            // Checked on the shown window: the box is there only when the option is on.
            QCOMPARE(e.chkConsideraContoPerSitCont->isVisible(), filtro);
            Scrivi(e.txtCodice, QStringLiteral("8"));
            Scrivi(e.txtDescr, QStringLiteral("x"));
            // One click on the box turns the flag that would be stored as N into S.
            if (filtro)
                e.chkConsideraContoPerSitCont->click();
            Premi(&e, "cmdOK");
        });
        Premi(&br, "cmdIns");
        // Column 6 is the flag. With the option off there is no box to click, and the account is
        // stored with N.
        QCOMPARE(d.Riga(QStringLiteral("008")).at(6).toString(), filtro ? QStringLiteral("S") : QStringLiteral("N"));
    }
}

QTEST_MAIN(TestFrmPianoConti)
#include "tst_frmPianoConti.moc"
