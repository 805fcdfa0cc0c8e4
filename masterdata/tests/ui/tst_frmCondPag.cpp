// The payment-term windows driven through their controls.
#include <QtTest>
#include <QApplication>
#include <QCheckBox>

#include "Fixture.h"
#include "GestoreFinestre.h"
#include "core/StackParametri.h"
#include "core/modDatabase.h"
#include "core/modOpzioni.h"
#include "masterdata/frmBrCondPag.h"
#include "masterdata/frmEditCondPag.h"
#include "masterdata/modCondPag.h"
#include "platform/Database.h"
#include "platform/Recordset.h"

using modDatabase::Db;

namespace {

// Two payment terms: number 1 is paid whole at once and used by nobody, number 2 is two halves at
// 30 and 60 days, end of month, with RiBa. Customer ROSSI uses number 2, which is what stops its
// deletion.
struct Ditta {
    AmbienteTest amb;
    Ditta()
    {
        amb.EntraInDitta(QStringLiteral("Pagamenti"));
        modDatabase::ApriDatabase();
        Db().Esegui(QStringLiteral("INSERT INTO CondPag (idCondPag, Descrizione, Percentuale1, Giorni1, FineMese1, Percentuale2, Giorni2, "
                                   "FineMese2, Percentuale3, Giorni3, FineMese3, Percentuale4, Giorni4, FineMese4, RicevutaBancaria) "
                                   "VALUES (1, 'Rimessa diretta', 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)"));
        Db().Esegui(QStringLiteral("INSERT INTO CondPag (idCondPag, Descrizione, Percentuale1, Giorni1, FineMese1, Percentuale2, Giorni2, "
                                   "FineMese2, Percentuale3, Giorni3, FineMese3, Percentuale4, Giorni4, FineMese4, RicevutaBancaria) "
                                   "VALUES (2, 'RiBa 30/60', 50, 30, 1, 50, 60, 1, 0, 0, 0, 0, 0, 0, 1)"));
        Db().Esegui(QStringLiteral("INSERT INTO CliFor (nomeAbituale, RagioneSociale1, idCondPag) VALUES ('ROSSI', 'Rossi', 2)"));
    }
    // Description, then each instalment's share, days and end of month, then RiBa.
    QVariantList Riga(const QString& descrizione)
    {
        // Counting instalments from 0, instalment n has its share at index 1 + 3n, its days at 2 +
        // 3n and its end of month at 3 + 3n; RiBa is at 13. The second share is therefore at index
        // 4. The tests below use these positions.
        const auto r = Db().Righe(QStringLiteral("SELECT Descrizione, Percentuale1, Giorni1, FineMese1, Percentuale2, Giorni2, FineMese2, "
                                                 "Percentuale3, Giorni3, FineMese3, Percentuale4, Giorni4, FineMese4, RicevutaBancaria "
                                                 "FROM CondPag WHERE Descrizione = ?"),
                                  {descrizione});
        return r.isEmpty() ? QVariantList() : r.first();
    }
};

using Finestre = GestoreFinestre<frmEditCondPag>;

}  // namespace

class TestFrmCondPag : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(); }
    // Set again before each test and data row, so that a warning in any of them is a failure.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }
    void aggiunta_data();
    void aggiunta();
    void modifica();
    void tabPerRata();
    void eliminazione_data();
    void eliminazione();
};

void TestFrmCondPag::aggiunta_data()
{
    // Shares and days hold four texts, one for each instalment, and the test reads all four: a
    // shorter list would be read past its end.
    QTest::addColumn<QStringList>("percentuali");  // as typed
    QTest::addColumn<QStringList>("giorni");
    QTest::addColumn<QStringList>("messaggi");
    QTest::addColumn<QVariantList>("riga");
    const QString somma = QStringLiteral("La somma delle percentuali deve essere uguale a 100");
    // 16.75 + 52.01 + 31.24 is 100 to the cent, although the last two have no exact binary form.
    // Point and comma are both accepted. The 1 after the second instalment's days and the final 1
    // are the two boxes the test ticks.
    QTest::newRow("tre rate al centesimo") << QStringList{"16.75", "52,01", "31,24", ""} << QStringList{"30", "60", "90", ""}
                                           << QStringList()
                                           << QVariantList{"nuova", 16.75, 30, 0, 52.01, 60, 1, 31.24, 90, 0, 0.0, 0, 0, 1};
    // Empty days and shares are saved as 0. The end of month ticked on the second instalment is
    // saved even though its share is 0.
    QTest::newRow("una rata, giorni vuoti") << QStringList{"100", "", "", ""} << QStringList{"", "", "", ""} << QStringList()
                                            << QVariantList{"nuova", 100.0, 0, 0, 0.0, 0, 1, 0.0, 0, 0, 0.0, 0, 0, 1};
    QTest::newRow("somma 90") << QStringList{"30", "30", "30", ""} << QStringList{"", "", "", ""} << QStringList{somma}
                              << QVariantList();
    // The shares do add up to 100, so the missing first one is the sole complaint.
    QTest::newRow("prima mancante") << QStringList{"", "100", "", ""} << QStringList{"", "", "", ""}
                                    << QStringList{"Prima percentuale mancante"} << QVariantList();
    // Both checks speak, in this order: the first failure does not stop the second.
    QTest::newRow("prima mancante e somma") << QStringList{"", "50", "", ""} << QStringList{"", "", "", ""}
                                            << QStringList{"Prima percentuale mancante", somma} << QVariantList();
    // Letters never reach the boxes; thirteen decimals cannot be typed.
    QTest::newRow("tasti rifiutati") << QStringList{"9a9,8999999999999", "0,100000000001", "", ""}
                                     << QStringList{"3x0", "", "", ""} << QStringList()
                                     << QVariantList{"nuova", 99.899999999999, 30, 0, 0.100000000001, 0, 1, 0.0, 0, 0, 0.0, 0, 0, 1};
}

void TestFrmCondPag::aggiunta()
{
    QFETCH(QStringList, percentuali);
    QFETCH(QStringList, giorni);
    QFETCH(QStringList, messaggi);
    QFETCH(QVariantList, riga);
    Ditta d;
    frmBrCondPag br;
    QString fuoco;
    // Fills in all four instalments, ticks the same two boxes for every case and presses OK once.
    Finestre f([&](frmEditCondPag& e, const bool&) {
        QCOMPARE(e.windowTitle(), QStringLiteral("Aggiunta condizioni di pagamento"));
        QVERIFY(e.cmdSucc->isHidden());
        Scrivi(e.txtDescr, QStringLiteral("nuova"));
        for (int i = 0; i < 4; ++i) {
            // For the refused keys, "9a9,8999999999999" loses the letter and the thirteenth
            // decimal and becomes 99,899999999999; with 0,100000000001 that makes exactly 100. The
            // days "3x0" become 30.
            Scrivi(e.txtPerc[i], percentuali[i]);
            Scrivi(e.txtGiorni[i], giorni[i]);
        }
        e.txtFM[1]->click();
        e.chkRicBanc->click();
        Premi(&e, "cmdOK");
        // Noted while the window is still at hand; the test looks at it just for the refusals,
        // where the first share must have the focus.
        if (QWidget* w = e.focusWidget())
            fuoco = w->objectName();
    });
    Premi(&br, "cmdIns");
    QCOMPARE(d.amb.messaggi.Testi(), messaggi);
    QCOMPARE(f.rimastaAperta, !messaggi.isEmpty());
    if (!messaggi.isEmpty()) {
        QCOMPARE(fuoco, QStringLiteral("txtPerc1"));
        QVERIFY(d.Riga(QStringLiteral("nuova")).isEmpty());
        return;
    }
    const QVariantList scritta = d.Riga(QStringLiteral("nuova"));
    // Checked before the loop, which would otherwise read past the end when no row was found.
    QCOMPARE(scritta.size(), riga.size());
    // Compared as text, so a 100 read as an integer and an expected 100.0 count as equal.
    for (int i = 0; i < riga.size(); ++i)
        QCOMPARE(scritta.at(i).toString(), riga.at(i).toString());
    QCOMPARE(br.Data1().Recordset().Campo(QStringLiteral("Descrizione")).toString(), QStringLiteral("nuova"));
}

void TestFrmCondPag::modifica()
{
    Ditta d;
    frmBrCondPag br;
    // The edit window opens on the current row, so the browse window is first moved to term 2.
    QVERIFY(br.Data1().Recordset().Cerca({QStringLiteral("idCondPag")}, {2}));
    br.Data1().Aggiorna();
    QStringList mostrato;
    Finestre f([&](frmEditCondPag& e, const bool&) {
        QCOMPARE(e.windowTitle(), QStringLiteral("Modifica condizioni di pagamento"));
        mostrato << e.txtPerc[0]->text() << e.txtGiorni[1]->text() << e.txtPerc[2]->text() << e.txtGiorni[2]->text();
        QVERIFY(e.txtFM[0]->isChecked() && e.chkRicBanc->isChecked());
        // The new shares still add up to 100 (33.33 + 66.67); otherwise OK would be refused.
        Scrivi(e.txtPerc[0], QStringLiteral("33,33"));
        Scrivi(e.txtPerc[1], QStringLiteral("66,67"));
        Scrivi(e.txtGiorni[0], QString());  // saved as 0
        Premi(&e, "cmdOK");
    });
    Premi(&br, "cmdVar");
    QCOMPARE(mostrato, (QStringList{"50", "60", "", ""}));  // 0 shows as an empty box
    QVERIFY(d.amb.messaggi.mostrati.isEmpty());
    const QVariantList r = d.Riga(QStringLiteral("RiBa 30/60"));
    QCOMPARE(r.at(1).toDouble(), 33.33);
    QCOMPARE(r.at(2).toInt(), 0);
    QCOMPARE(r.at(4).toDouble(), 66.67);
}

// Tab goes through each instalment whole, then the next: "50 Tab 30" is half at 30 days.
void TestFrmCondPag::tabPerRata()
{
    Ditta d;
    frmBrCondPag br;
    Finestre f([&](frmEditCondPag& e, const bool&) {
        // Keys go to whichever box has the application's focus, and that exists only in an active
        // window.
        QApplication::setActiveWindow(&e);
        QVERIFY(QTest::qWaitForWindowActive(&e));
        e.txtDescr->setFocus();
        // The focused box is looked up again at every call, so each text lands where the previous
        // Tab really led.
        const auto tab = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); };
        const auto scrivi = [](const char* t) { QTest::keyClicks(QApplication::focusWidget(), QLatin1String(t)); };
        scrivi("a rate");
        tab();
        scrivi("50");
        tab();
        scrivi("30");
        tab();
        QCOMPARE(QApplication::focusWidget(), e.txtFM[0]);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        // From here the second instalment: share, days, then its end-of-month box, passed over
        // without ticking. The next Tab must arrive at the third share.
        tab();
        scrivi("50");
        tab();
        scrivi("60");
        tab();
        tab();
        QCOMPARE(QApplication::focusWidget(), e.txtPerc[2]);
        Premi(&e, "cmdOK");
    });
    Premi(&br, "cmdIns");
    QVERIFY(d.amb.messaggi.mostrati.isEmpty());
    const QVariantList r = d.Riga(QStringLiteral("a rate"));
    QVERIFY(!r.isEmpty());
    QCOMPARE(r.at(1).toDouble(), 50.0);
    QCOMPARE(r.at(2).toInt(), 30);
    QCOMPARE(r.at(3).toInt(), 1);
    QCOMPARE(r.at(4).toDouble(), 50.0);
    QCOMPARE(r.at(5).toInt(), 60);
    // The second end of month was passed over, so it is 0 while the first is 1.
    QCOMPARE(r.at(6).toInt(), 0);
}

// Term 1 is free; term 2 is the one given to ROSSI.
void TestFrmCondPag::eliminazione_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("eliminata");
    QTest::newRow("libera") << 1 << true;
    QTest::newRow("usata da un cliente") << 2 << false;
}

void TestFrmCondPag::eliminazione()
{
    QFETCH(int, id);
    QFETCH(bool, eliminata);
    Ditta d;
    frmBrCondPag br;
    QVERIFY(br.Data1().Recordset().Cerca({QStringLiteral("idCondPag")}, {id}));
    br.Data1().Aggiorna();
    // The yes answers the question, which comes in both cases; for the term in use the refusal
    // follows it.
    d.amb.messaggi.risposte = {true};
    Premi(&br, "cmdDel");
    QStringList attesi{modCondPag::TestoDomandaElimina()};
    if (!eliminata)
        attesi << modCondPag::TestoInUso();
    QCOMPARE(d.amb.messaggi.Testi(), attesi);
    QCOMPARE(Db().Valore(QStringLiteral("SELECT COUNT(*) FROM CondPag WHERE idCondPag = ?"), {id}).toInt(), eliminata ? 0 : 1);
    // The grid must agree with the table: one row left after a deletion, two after a refusal.
    QCOMPARE(br.DBGrid1->model()->rowCount(), eliminata ? 1 : 2);
}

QTEST_MAIN(TestFrmCondPag)
#include "tst_frmCondPag.moc"
