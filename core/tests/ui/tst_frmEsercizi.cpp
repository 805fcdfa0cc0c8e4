/*
 * Drives the browse window of the accounting and VAT years, and the edit window it opens, through
 * their real controls against a fresh database. The kind of year, "C" or "I", travels on the
 * parameter stack, so it is pushed before the browse window is built. Edit windows are worked by a
 * handler that must be in place before the add or change button is clicked, as it runs during that
 * click. Tests then compare the recorded messages, the table rows and the grid. Most count on the
 * years 2004 and 2005 that init() puts in both tables.
 */
#include <QtTest>

#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "FinestreModali.h"
#include "Fixture.h"
#include "core/StackParametri.h"
#include "core/frmBrEsercizi.h"
#include "core/frmEditEsercizi.h"
#include "core/modOpzioni.h"
#include "DatiProva.h"
#include "core/ui/RegistroFinestre.h"
#include "platform/ui/Modale.h"

namespace {

// Works each edit window the browse window shows; a window still open afterwards is cancelled.
using Finestre = GestoreFinestre<frmEditEsercizi>;

// Sends real key presses, so the text meets the same input checks as a user's typing, which
// setText() would bypass. An empty text just leaves the box empty.
void Scrivi(QLineEdit* casella, const QString& testo)
{
    casella->selectAll();
    casella->del();
    QTest::keyClicks(casella, testo);
}

// Fills the three boxes without confirming, so the caller decides when to press OK.
void Compila(frmEditEsercizi& f, const QString& anno, const QString& inizio, const QString& fine)
{
    Scrivi(f.txtAnno, anno);
    Scrivi(f.txtDataIni, inizio);
    Scrivi(f.txtDataFin, fine);
}

// Returns the text as displayed, with the year in column 0, the start in column 1 and the end in
// column 2.
QString Cella(frmBrEsercizi& br, int riga, int colonna)
{
    return br.DBGrid1->model()->index(riga, colonna).data().toString();
}

}  // namespace

class TestFrmEsercizi : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void tipoErrato();
    void elenco_data();
    void elenco();
    void elencoVuoto();
    void aggiunta();
    void validazione_data();
    void validazione();
    void codiceDoppio();
    void modifica();
    void modificaRistretta();
    void utilizziF24();
    void eliminazione();
    void eliminazioneContabile();
    void codiceInUso();
    void soloCifre();
    void pagine();

private:
    // Inserts a year directly in the table, past the checks of the edit window. Without dates it
    // covers the calendar year.
    void Esercizio(const char* tabella, int anno, const QString& inizio = {}, const QString& fine = {});
    std::unique_ptr<frmBrEsercizi> Apri(const char* tipo);
    int Righe(const char* tabella);

    // Built anew for each test, so no test sees another's rows or messages.
    std::unique_ptr<AmbienteTest> amb;
};

void TestFrmEsercizi::initTestCase()
{
    IgnoraAvvisiOffscreen(QLatin1String("This plugin does not support"));
}

void TestFrmEsercizi::init()
{
    // Turns any warning into a failure. The setting lasts for a single test function, which is why
    // it is made here and not in initTestCase().
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    amb = std::make_unique<AmbienteTest>();
    amb->EntraInDitta(QStringLiteral("Alfa"));
    QVERIFY(modDatabase::ApriDatabase());
    for (int anno : {2004, 2005}) {
        Esercizio("EserciziContabili", anno);
        Esercizio("EserciziIVA", anno);
    }
}

void TestFrmEsercizi::cleanup()
{
    // Each window must take off the stack the parameters meant for it; one left behind would be
    // read by the next window as its own.
    QCOMPARE(StackParametri::Numero(), 0);
    amb.reset();
}

void TestFrmEsercizi::Esercizio(const char* tabella, int anno, const QString& inizio, const QString& fine)
{
    datiprova::Inserisci(QLatin1String(tabella),
                         {{QStringLiteral("Anno"), anno},
                          {QStringLiteral("DataIni"), inizio.isEmpty() ? QStringLiteral("%1-01-01").arg(anno) : inizio},
                          {QStringLiteral("DataFin"), fine.isEmpty() ? QStringLiteral("%1-12-31").arg(anno) : fine}});
}

std::unique_ptr<frmBrEsercizi> TestFrmEsercizi::Apri(const char* tipo)
{
    // The push has to come first, because the constructor takes the kind from the stack.
    StackParametri::Push(QLatin1String(tipo));
    return std::make_unique<frmBrEsercizi>();
}

int TestFrmEsercizi::Righe(const char* tabella)
{
    // A table name cannot be bound as a query parameter, so it is joined to the text; the callers
    // pass literals.
    return modDatabase::Db().Valore(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(tabella)).toInt();
}

void TestFrmEsercizi::tipoErrato()
{
    StackParametri::Push(QStringLiteral("X"));
    // "X" is neither of the two kinds, and the constructor must end with the internal error
    // instead of giving a window.
    QVERIFY_TERMINA(frmBrEsercizi());
    QCOMPARE(amb->messaggi.Ultimo(), QStringLiteral("Errore interno: Errore parametro"));
}

void TestFrmEsercizi::elenco_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("titolo");
    QTest::newRow("contabili") << QStringLiteral("C") << QStringLiteral("Esercizi contabili");
    QTest::newRow("IVA") << QStringLiteral("I") << QStringLiteral("Esercizi I.V.A.");
}

void TestFrmEsercizi::elenco()
{
    QFETCH(QString, tipo);
    QFETCH(QString, titolo);
    auto br = Apri(qPrintable(tipo));
    QCOMPARE(br->windowTitle(), titolo);
    QCOMPARE(br->DBGrid1->model()->rowCount(), 2);
    // The newest year comes first, and the ISO dates of the table appear as day/month/year.
    QCOMPARE(Cella(*br, 0, 0), QStringLiteral("2005"));
    QCOMPARE(Cella(*br, 0, 1), QStringLiteral("01/01/2005"));
    QCOMPARE(Cella(*br, 0, 2), QStringLiteral("31/12/2005"));
    QCOMPARE(Cella(*br, 1, 0), QStringLiteral("2004"));
    QVERIFY(br->cmdVar->isEnabled() && br->cmdDel->isEnabled() && br->DBGrid1->isEnabled());
}

void TestFrmEsercizi::elencoVuoto()
{
    // Emptied before the window is built, so the window starts with no current row to change or
    // delete.
    modDatabase::Db().Esegui(QStringLiteral("DELETE FROM EserciziContabili"));
    auto br = Apri("C");
    QCOMPARE(br->DBGrid1->model()->rowCount(), 0);
    QVERIFY(!br->cmdVar->isEnabled() && !br->cmdDel->isEnabled() && !br->DBGrid1->isEnabled());
    br->cmdVar->click();  // disabled: nothing opens
}

void TestFrmEsercizi::aggiunta()
{
    auto br = Apri("I");
    Finestre finestre([](frmEditEsercizi& f, const bool&) {
        QCOMPARE(f.windowTitle(), QStringLiteral("Aggiunta esercizi I.V.A."));
        // isHidden() reads the button's own state. Moving between rows and the F24 uses need a
        // stored year, which does not exist while adding.
        QVERIFY(f.cmdPrec->isHidden() && f.cmdSucc->isHidden() && f.cmdUtilizziF24->isHidden());
        QCOMPARE(f.txtAnno->text(), QString());
        // Short and unseparated dates are accepted: "1/1/06" is stored as 2006-01-01 and
        // "31122006" as 2006-12-31.
        Compila(f, QStringLiteral("2006"), QStringLiteral("1/1/06"), QStringLiteral("31122006"));
        f.cmdOK->click();
    });
    br->cmdIns->click();
    QCOMPARE(finestre.aperte, 1);
    QVERIFY(!finestre.rimastaAperta);
    QVERIFY(amb->messaggi.mostrati.isEmpty());
    const auto riga = modDatabase::Db().Righe(QStringLiteral("SELECT DataIni, DataFin, CreditoPrec FROM EserciziIVA WHERE Anno = 2006"));
    QCOMPARE(riga.size(), 1);
    QCOMPARE(riga.first().at(0).toString(), QStringLiteral("2006-01-01"));
    QCOMPARE(riga.first().at(1).toString(), QStringLiteral("2006-12-31"));
    // The window gives no earlier credit for the new year, so the column stays Null and not zero.
    QVERIFY(riga.first().at(2).isNull());
    // The browse window shows the new year, current and in its place.
    QCOMPARE(br->Data1().Recordset().Campo(QStringLiteral("Anno")).toInt(), 2006);
    QCOMPARE(Cella(*br, 0, 0), QStringLiteral("2006"));
    QCOMPARE(br->DBGrid1->currentIndex().row(), 0);
}

void TestFrmEsercizi::validazione_data()
{
    QTest::addColumn<QString>("anno");
    QTest::addColumn<QString>("inizio");
    QTest::addColumn<QString>("fine");
    QTest::addColumn<QString>("messaggio");
    // Each row holds a single error in otherwise good data, so the expected message can only come
    // from that check.
    QTest::newRow("codice mancante") << QString() << QStringLiteral("01/01/2006") << QStringLiteral("31/12/2006")
                                     << QStringLiteral("Codice mancante");
    QTest::newRow("data iniziale mancante") << QStringLiteral("2006") << QString() << QStringLiteral("31/12/2006")
                                            << QStringLiteral("Data iniziale mancante");
    QTest::newRow("data iniziale non corretta") << QStringLiteral("2006") << QStringLiteral("32/01/2006")
                                                << QStringLiteral("31/12/2006") << QStringLiteral("Data iniziale non corretta");
    // A lone blank counts as a missing date, not as a wrong one.
    QTest::newRow("data finale mancante") << QStringLiteral("2006") << QStringLiteral("01/01/2006") << QStringLiteral(" ")
                                          << QStringLiteral("Data finale mancante");
    // 31/12/2206 exists in the calendar, yet it is refused as not correct: the check also limits
    // how far off the year may be.
    QTest::newRow("data finale non corretta") << QStringLiteral("2006") << QStringLiteral("01/01/2006")
                                              << QStringLiteral("31/12/2206") << QStringLiteral("Data finale non corretta");
    QTest::newRow("date invertite") << QStringLiteral("2006") << QStringLiteral("31/12/2006") << QStringLiteral("01/01/2006")
                                    << QStringLiteral("La data iniziale è successiva alla data finale");
    // From 01/07/2005 to 30/06/2006 shares July to December with the stored 2005, the year the
    // message must name.
    QTest::newRow("sovrapposto") << QStringLiteral("2006") << QStringLiteral("01/07/2005") << QStringLiteral("30/06/2006")
                                 << QStringLiteral("Le date di questo esercizio si sovrappongono a quelle dell'esercizio 2005");
}

void TestFrmEsercizi::validazione()
{
    QFETCH(QString, anno);
    QFETCH(QString, inizio);
    QFETCH(QString, fine);
    QFETCH(QString, messaggio);
    auto br = Apri("C");
    Finestre finestre([&](frmEditEsercizi& f, const bool&) {
        Compila(f, anno, inizio, fine);
        f.cmdOK->click();
    });
    br->cmdIns->click();
    // A refused OK leaves the edit window open for correction; the handler then cancels it, and
    // the table keeps its two rows.
    QVERIFY(finestre.rimastaAperta);
    QCOMPARE(amb->messaggi.Testi(), QStringList{messaggio});
    QCOMPARE(Righe("EserciziContabili"), 2);
}

void TestFrmEsercizi::codiceDoppio()
{
    auto br = Apri("C");
    Finestre finestre([](frmEditEsercizi& f, const bool&) {
        // The dates in 2007 are free, so the repeated code 2005 is the sole reason to refuse.
        Compila(f, QStringLiteral("2005"), QStringLiteral("01/01/2007"), QStringLiteral("31/12/2007"));
        f.cmdOK->click();
    });
    br->cmdIns->click();
    QVERIFY(finestre.rimastaAperta);
    QCOMPARE(amb->messaggi.Testi(),
             QStringList{QStringLiteral("Questo codice è già presente in archivio e non può essere immesso una seconda volta")});
    QCOMPARE(Righe("EserciziContabili"), 2);
}

void TestFrmEsercizi::modifica()
{
    auto br = Apri("C");
    Finestre finestre([](frmEditEsercizi& f, const bool&) {
        QCOMPARE(f.windowTitle(), QStringLiteral("Modifica esercizi contabili"));
        QVERIFY(f.cmdUtilizziF24->isHidden());
        QVERIFY(!f.cmdPrec->isHidden());
        QCOMPARE(f.txtAnno->text(), QStringLiteral("2005"));
        QCOMPARE(f.txtDataIni->text(), QStringLiteral("01/01/2005"));
        QCOMPARE(f.txtDataFin->text(), QStringLiteral("31/12/2005"));
        // Loading the record into the boxes must not count as an edit; typing below does.
        QVERIFY(!f.DatiModificati);
        // Its own dates do not overlap themselves.
        Scrivi(f.txtDataFin, QStringLiteral("30/06/2006"));
        QVERIFY(f.DatiModificati);
        f.cmdOK->click();
    });
    br->cmdVar->click();
    QVERIFY(!finestre.rimastaAperta);
    QVERIFY(amb->messaggi.mostrati.isEmpty());
    QCOMPARE(modDatabase::Db().Valore(QStringLiteral("SELECT DataFin FROM EserciziContabili WHERE Anno = 2005")).toString(),
             QStringLiteral("2006-06-30"));
    QCOMPARE(Cella(*br, 0, 2), QStringLiteral("30/06/2006"));
}

// A year whose new end would leave out December's registration is refused and stays open;
// moving its end later is kept.
void TestFrmEsercizi::modificaRistretta()
{
    // Makes 15/12/2005 a date that the year 2005 has to keep covering.
    datiprova::Inserisci(QStringLiteral("PrimanotaDocumenti"), {{QStringLiteral("DataRegistrazione"), QStringLiteral("2005-12-15")}});
    auto br = Apri("C");
    // Reads the end date from the table each time it is called, so it shows what is saved and not
    // what is typed.
    const auto fine = [] {
        return modDatabase::Db().Valore(QStringLiteral("SELECT DataFin FROM EserciziContabili WHERE Anno = 2005")).toString();
    };
    QStringList rimasta;
    Finestre finestre([&](frmEditEsercizi& f, const bool& chiusa) {
        Scrivi(f.txtDataFin, QStringLiteral("30/11/2005"));
        f.cmdOK->click();
        // chiusa is a reference, so it reflects whether the OK just pressed closed the window. The
        // stored date is noted only if it stayed open, which is why rimasta must hold exactly one
        // entry.
        if (!chiusa)
            rimasta << fine();
        // An end of 31/01/2006 takes in the December registration again, so the same window can
        // now be confirmed.
        Scrivi(f.txtDataFin, QStringLiteral("31/01/2006"));
        f.cmdOK->click();
    });
    br->cmdVar->click();
    QVERIFY(!finestre.rimastaAperta);
    QCOMPARE(amb->messaggi.Testi(),
             QStringList{QStringLiteral("Impossibile modificare le date dell'esercizio: la registrazione del 15/12/2005 ne resterebbe fuori")});
    QCOMPARE(rimasta, QStringList{QStringLiteral("2005-12-31")});
    QCOMPARE(fine(), QStringLiteral("2006-01-31"));
}

void TestFrmEsercizi::utilizziF24()
{
    QVariantList tolti;
    // A plain dialog is registered under the name the button opens, and its factory takes the
    // three parameters off the stack. Leaving them there would also fail the check in cleanup().
    RegistroFinestre::Registra(QStringLiteral("frmUtilizziIVAF24"), [&tolti](QWidget*) -> QDialog* {
        for (int i = 0; i < 3; ++i)
            tolti << StackParametri::Pop();
        return new QDialog;
    });
    auto br = Apri("I");
    Finestre finestre([](frmEditEsercizi& f, const bool&) {
        QVERIFY(!f.cmdUtilizziF24->isHidden());
        // What is typed but not saved does not count: the year as stored.
        Scrivi(f.txtDataFin, QStringLiteral("30/11/2005"));
        f.cmdUtilizziF24->click();
    });
    br->cmdVar->click();
    // The registered function refers to the local list tolti, so it must be removed before the
    // test returns.
    RegistroFinestre::Rimuovi(QStringLiteral("frmUtilizziIVAF24"));
    // The last value pushed comes off first: the year, then its end, then its start. The end is
    // the stored 31/12/2005, not the typed 30/11.
    QCOMPARE(tolti, (QVariantList{2005, QDate(2005, 12, 31), QDate(2005, 1, 1)}));
}

void TestFrmEsercizi::eliminazione()
{
    // A use of VAT credit in 2005 ties that year to another table, while 2004 stays free.
    datiprova::Inserisci(QStringLiteral("UtilizziIVA"), {{QStringLiteral("Anno"), 2005},
                                                         {QStringLiteral("Data"), QStringLiteral("2005-02-15")},
                                                         {QStringLiteral("Importo"), 10000}});
    auto br = Apri("I");
    amb->messaggi.risposte = {true};
    br->cmdDel->click();
    // The question comes first and defaults to no; the refusal appears only after the user has
    // agreed, and both rows remain.
    QCOMPARE(amb->messaggi.Testi(), (QStringList{QStringLiteral("Sei sicuro di voler eliminare questo esercizio?"),
                                                 QStringLiteral("Impossibile eliminare questo esercizio: è utilizzato in altri archivi")}));
    QCOMPARE(amb->messaggi.mostrati.first().tipo, Messaggi::Tipo::ChiediConfermaNo);
    QCOMPARE(Righe("EserciziIVA"), 2);

    amb->messaggi.Pulisci();
    amb->messaggi.risposte = {true};
    // Positions count from 0 and the list runs from the newest year, so 1 is 2004.
    br->Data1().Recordset().SetAbsolutePosition(1);
    br->Data1().Aggiorna();
    br->cmdDel->click();
    QCOMPARE(Righe("EserciziIVA"), 1);
    QCOMPARE(br->DBGrid1->model()->rowCount(), 1);
}

// Another user registers in 2005 once the list is shown: the delete refuses the year; 2004,
// where nothing was registered, goes.
void TestFrmEsercizi::eliminazioneContabile()
{
    auto br = Apri("C");
    // Inserted after the list is loaded, so the delete must look for registrations at that moment
    // and cannot rely on what it read on opening.
    datiprova::Inserisci(QStringLiteral("PrimanotaDocumenti"), {{QStringLiteral("DataRegistrazione"), QStringLiteral("2005-05-02")}});
    amb->messaggi.risposte = {true};
    br->cmdDel->click();
    QCOMPARE(amb->messaggi.Testi(), (QStringList{QStringLiteral("Sei sicuro di voler eliminare questo esercizio?"),
                                                 QStringLiteral("Impossibile eliminare questo esercizio: è utilizzato in altri archivi")}));
    QCOMPARE(Righe("EserciziContabili"), 2);
    // A refused delete leaves the grid as it was.
    QCOMPARE(br->DBGrid1->model()->rowCount(), 2);

    amb->messaggi.Pulisci();
    amb->messaggi.risposte = {true};
    br->Data1().Recordset().SetAbsolutePosition(1);
    br->Data1().Aggiorna();
    br->cmdDel->click();
    QCOMPARE(amb->messaggi.Testi(), QStringList{QStringLiteral("Sei sicuro di voler eliminare questo esercizio?")});
    // The surviving row is checked by year, as a count alone would not show which one was deleted.
    QCOMPARE(modDatabase::Db().Valore(QStringLiteral("SELECT Anno FROM EserciziContabili")).toInt(), 2005);
    QCOMPARE(br->DBGrid1->model()->rowCount(), 1);
}

void TestFrmEsercizi::codiceInUso()
{
    datiprova::Inserisci(QStringLiteral("UtilizziIVA"), {{QStringLiteral("Anno"), 2005},
                                                         {QStringLiteral("Data"), QStringLiteral("2005-02-15")},
                                                         {QStringLiteral("Importo"), 10000}});
    auto br = Apri("I");
    Finestre finestre([](frmEditEsercizi& f, const bool&) {
        // 2015 is not taken, so the refusal comes from the rows that refer to 2005 and not from a
        // duplicate. The dates are left alone for the same reason.
        Scrivi(f.txtAnno, QStringLiteral("2015"));
        f.cmdOK->click();
    });
    br->cmdVar->click();
    QVERIFY(finestre.rimastaAperta);
    QCOMPARE(amb->messaggi.Testi(),
             QStringList{QStringLiteral("Impossibile modificare il codice di questo esercizio: è utilizzato in altri archivi")});
    QCOMPARE(modDatabase::Db().Valore(QStringLiteral("SELECT count(*) FROM EserciziIVA WHERE Anno = 2005")).toInt(), 1);
}

void TestFrmEsercizi::soloCifre()
{
    auto br = Apri("C");
    Finestre finestre([](frmEditEsercizi& f, const bool&) {
        QTest::keyClicks(f.txtAnno, QStringLiteral("20a.6"));
        // Typed keys are judged one at a time: the letter and the point of "20a.6" are dropped and
        // 206 remains.
        QCOMPARE(f.txtAnno->text(), QStringLiteral("206"));
        QVERIFY(f.DatiModificati);
        // Pasted text with other characters is refused too, digits are taken.
        QGuiApplication::clipboard()->setText(QStringLiteral("20a6"));
        f.txtAnno->clear();
        f.txtAnno->paste();
        // A paste is judged as a whole: "20a6" is refused entirely, not reduced to its digits, and
        // the box stays empty.
        QCOMPARE(f.txtAnno->text(), QString());
        QGuiApplication::clipboard()->setText(QStringLiteral("2006"));
        f.txtAnno->paste();
        QCOMPARE(f.txtAnno->text(), QStringLiteral("2006"));
    });
    br->cmdIns->click();
}

void TestFrmEsercizi::pagine()
{
    auto br = Apri("C");
    QStringList visti;
    // Notes the year on opening and after each key. Page Down goes to the next row of the list,
    // which is the older year: 2005, 2004, 2004 again at the end, then 2005 with Page Up.
    Finestre finestre([&visti](frmEditEsercizi& f, const bool&) {
        visti << f.txtAnno->text();
        // The key goes to the window itself and not to a box, so paging must be handled at window
        // level.
        QTest::keyClick(&f, Qt::Key_PageDown);
        visti << f.txtAnno->text();
        QTest::keyClick(&f, Qt::Key_PageDown);  // the last row stays
        visti << f.txtAnno->text();
        QTest::keyClick(&f, Qt::Key_PageUp);
        visti << f.txtAnno->text();
    });
    br->cmdVar->click();
    QCOMPARE(visti, (QStringList{QStringLiteral("2005"), QStringLiteral("2004"), QStringLiteral("2004"), QStringLiteral("2005")}));
}

QTEST_MAIN(TestFrmEsercizi)
#include "tst_frmEsercizi.moc"
