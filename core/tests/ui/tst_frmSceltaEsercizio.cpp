/*
 * Checks how the window for the working date chooses the VAT and accounting years that contain it,
 * and what OK and Cancel leave in DatiSessione. Each test starts inside a new firm, writes its
 * years with CreaEsercizi and then constructs the window, which reads them in its constructor.
 * Mostra has to come before OK, which has no effect until the window is shown, and before Scrivi,
 * which needs real keyboard focus. Results are read from the window's lists, from DatiSessione and
 * from the messages recorded in amb.
 */
#include <QtTest>

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include "FinestreModali.h"
#include "Fixture.h"
#include "GuastiArchivio.h"
#include "core/DatiSessione.h"
#include "core/frmSceltaEsercizio.h"
#include "core/modDate.h"
#include "core/modEsercizi.h"
#include "core/modOpzioni.h"
#include "DatiProva.h"
#include "core/ui/DateGiornoMeseUD.h"
#include "core/ui/RegistroFinestre.h"
#include "platform/ui/Modale.h"

namespace {

// The window opens on today's date, so the test years are built around the current one; fixed
// years would stop containing today.
const int Anno = QDate::currentDate().year();
// Same format as the text of the date box, so the two can be compared directly.
QString Oggi() { return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")); }

}  // namespace

class TestFrmSceltaEsercizio : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void avvioSceglieGliEserciziDiOggi();
    void cambioDataSceglieIPrecedenti();
    void invioDopoLaData();
    void fineEsercizioPrecedente();
    void controlliOk_data();
    void controlliOk();
    void dittaInLire();
    void senzaEsercizi();
    void clicSuOkDopoLAvviso_data();
    void clicSuOkDopoLAvviso();
    void annullaLasciaLaSessione();
    void erroreInLettura();
    void dittaChiusaCheNonSiApre();
    void registrata();

private:
    // Calendar years of both kinds; `moneta` is the firm's default currency.
    void CreaEsercizi(const QList<int>& anni, const QString& moneta = QStringLiteral("E"), bool iva = true);
    void Mostra(frmSceltaEsercizio& f);
    void Scrivi(frmSceltaEsercizio& f, const QString& data);

    // Held by pointer so that init and cleanup can replace the whole environment around each test
    // and each data row.
    std::unique_ptr<AmbienteTest> amb;
};

void TestFrmSceltaEsercizio::initTestCase()
{
    // Runs once, before the first init, which turns warnings into failures; this is the start of a
    // message printed by Qt's offscreen platform and not by the window.
    IgnoraAvvisiOffscreen(QLatin1String("This plugin does not support"));
}

void TestFrmSceltaEsercizio::init()
{
    // The pattern matches any warning. It is set here and not in initTestCase because Qt Test
    // keeps it for one test function only.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    amb = std::make_unique<AmbienteTest>();
    amb->EntraInDitta(QStringLiteral("Alfa"));
}

// The old environment is destroyed here, before init builds the next one, so two never exist
// together. The test's window is a local variable and is already gone by now.
void TestFrmSceltaEsercizio::cleanup() { amb.reset(); }

// Writes the same row to both tables: 2024 becomes 2024-01-01 to 2024-12-31. With iva false the
// VAT table stays empty, which gives a firm whose date is in an accounting year but in no VAT
// year.
void TestFrmSceltaEsercizio::CreaEsercizi(const QList<int>& anni, const QString& moneta, bool iva)
{
    // The firm's database stays open after this, so the window normally finds it open. A failure
    // returns from this helper only, and the test goes on.
    QVERIFY(modDatabase::ApriDatabase());
    for (int anno : anni) {
        const QVariantMap riga{{QStringLiteral("Anno"), anno},
                               {QStringLiteral("DataIni"), QStringLiteral("%1-01-01").arg(anno)},
                               {QStringLiteral("DataFin"), QStringLiteral("%1-12-31").arg(anno)}};
        datiprova::Inserisci(QStringLiteral("EserciziContabili"), riga);
        if (iva)
            datiprova::Inserisci(QStringLiteral("EserciziIVA"), riga);
    }
    // The currency is changed in the table after the opening, and must be set before the window is
    // built: dittaInLire finds it in OpzioniProgramma right after construction.
    modDatabase::Db().Esegui(QStringLiteral("UPDATE KZER00 SET MonetaDefault = ?"), {moneta});
}

// Waits for the window to be active, because Qt gives no widget keyboard focus in an inactive one,
// and checks that loading is over, since the tests press OK right afterwards.
void TestFrmSceltaEsercizio::Mostra(frmSceltaEsercizio& f)
{
    f.show();
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QVERIFY(!f.InCaricamento());
}

// Types a date and leaves the box.
void TestFrmSceltaEsercizio::Scrivi(frmSceltaEsercizio& f, const QString& data)
{
    // The date control is a composite one; the focus and the text belong to the line edit inside
    // it.
    QLineEdit* casella = f.txtData->txtData();
    casella->setFocus();
    QVERIFY(casella->hasFocus());
    casella->setText(data);
    // Moving the focus away is what makes the window look for the years of the new date; setting
    // the text alone would not stand for a user leaving the box.
    f.cmbEsercizioContabile->setFocus();
}

void TestFrmSceltaEsercizio::avvioSceglieGliEserciziDiOggi()
{
    CreaEsercizi({Anno - 1, Anno});
    // Only the current year gets a last sales print date, so finding 31 January in the session
    // shows that it came from the chosen VAT year.
    modDatabase::Db().Esegui(QStringLiteral("UPDATE EserciziIVA SET UltimaStampaVendite = ? WHERE Anno = ?"),
                             {QStringLiteral("%1-01-31").arg(Anno), Anno});
    // Opened, with its checks, by the command: the years are read from that opening, which stays.
    db::Connessione* aperta = modDatabase::DatabaseDitta();
    QVERIFY(aperta);
    frmSceltaEsercizio f;
    // The same pointer before and after shows that the constructor used the open database and did
    // not close and reopen it.
    QCOMPARE(modDatabase::DatabaseDitta(), aperta);
    QCOMPARE(f.windowTitle(), QStringLiteral("Brevix: Scelta esercizio"));
    QCOMPARE(f.txtData->Text(), Oggi());
    QCOMPARE(f.cmbEsercizioIVA->count(), 2);
    QCOMPARE(f.cmbEsercizioIVA->itemText(0), QString::number(Anno));  // latest first
    QCOMPARE(f.cmbEsercizioIVA->currentText(), QString::number(Anno));
    QCOMPARE(f.cmbEsercizioContabile->currentText(), QString::number(Anno));
    QVERIFY(amb->messaggi.mostrati.isEmpty());

    // "OK" means nothing before the window is shown.
    f.cmdOK->click();
    // 0 is also the value of QDialog::Rejected, so the session year is checked as well to show
    // that nothing was stored.
    QCOMPARE(f.result(), 0);
    QCOMPARE(DatiSessione.AnnoContabile, 0);

    Mostra(f);
    f.cmdOK->click();
    QCOMPARE(f.result(), int(QDialog::Accepted));
    QCOMPARE(DatiSessione.AnnoContabile, Anno);
    QCOMPARE(DatiSessione.AnnoIVA, Anno);
    QCOMPARE(DatiSessione.DataDiLavoro, QDate::currentDate());
    QCOMPARE(DatiSessione.DataIniIVA, QDate(Anno, 1, 1));
    QCOMPARE(DatiSessione.DataFinContabile, QDate(Anno, 12, 31));
    QCOMPARE(DatiSessione.UltimaStampaVendite, QDate(Anno, 1, 31));
    QCOMPARE(DatiSessione.MonetaEsercizio, QStringLiteral("E"));
    // Besides the session, OK sets the date proposed for new entries to the working date.
    QCOMPARE(DataRegistrazioneProposta, QDate::currentDate());
    QVERIFY(amb->messaggi.mostrati.isEmpty());
}

void TestFrmSceltaEsercizio::cambioDataSceglieIPrecedenti()
{
    CreaEsercizi({Anno - 1, Anno});
    frmSceltaEsercizio f;
    Mostra(f);
    // 31 December is the last day of the earlier year, so this also checks that the end date
    // belongs to the year.
    Scrivi(f, QStringLiteral("31/12/%1").arg(Anno - 1));
    QCOMPARE(f.cmbEsercizioIVA->currentText(), QString::number(Anno - 1));
    QCOMPARE(f.cmbEsercizioContabile->currentText(), QString::number(Anno - 1));
    // A date that is not valid changes nothing.
    Scrivi(f, QStringLiteral("31/13/%1").arg(Anno));
    QCOMPARE(f.cmbEsercizioIVA->currentText(), QString::number(Anno - 1));
    QVERIFY(amb->messaggi.mostrati.isEmpty());
    // A date in no year keeps the selection and says so.
    Scrivi(f, QStringLiteral("01/01/%1").arg(Anno + 1));
    QCOMPARE(f.cmbEsercizioIVA->currentText(), QString::number(Anno - 1));
    QCOMPARE(amb->messaggi.Testi(), QStringList{modEsercizi::TestoEserciziNonTrovati()});
    QCOMPARE(amb->messaggi.mostrati.first().tipo, Messaggi::Tipo::Notifica);
    QVERIFY(amb->messaggi.Ultimo().contains(QStringLiteral("\r\n\r\nProbabilmente siamo all'inizio di un nuovo anno")));
}

// A date typed and Return at once, without leaving the box: the years of that date are taken.
void TestFrmSceltaEsercizio::invioDopoLaData()
{
    CreaEsercizi({Anno - 1, Anno});
    frmSceltaEsercizio f;
    Mostra(f);
    QLineEdit* casella = f.txtData->txtData();
    casella->setFocus();
    // Today's date is already in the box; selecting it makes the typed digits replace it.
    casella->selectAll();
    // Only digits are typed, 31122024 for 2024, and the box reads them as 31/12/2024.
    QTest::keyClicks(casella, QStringLiteral("3112%1").arg(Anno - 1));
    // The focus never leaves the box here, so Return itself must take the new date and choose its
    // years before OK's checks. Otherwise the date would be compared with the years chosen for
    // today.
    QTest::keyClick(casella, Qt::Key_Return);
    QCOMPARE(amb->messaggi.Testi(), QStringList());
    QCOMPARE(f.result(), int(QDialog::Accepted));
    QCOMPARE(DatiSessione.AnnoContabile, Anno - 1);
    QCOMPARE(DatiSessione.AnnoIVA, Anno - 1);
    QCOMPARE(DatiSessione.DataDiLavoro, QDate(Anno - 1, 12, 31));
}

void TestFrmSceltaEsercizio::fineEsercizioPrecedente()
{
    CreaEsercizi({Anno - 1, Anno});
    frmSceltaEsercizio f;
    Mostra(f);
    // One click moves the date to the last day of the year before and both lists with it; OK then
    // accepts them as they are.
    f.cmdFineEsPrec->click();
    QCOMPARE(f.txtData->Text(), QStringLiteral("31/12/%1").arg(Anno - 1));
    QCOMPARE(f.cmbEsercizioContabile->currentText(), QString::number(Anno - 1));
    QCOMPARE(f.cmbEsercizioIVA->currentText(), QString::number(Anno - 1));
    f.cmdOK->click();
    QCOMPARE(DatiSessione.AnnoContabile, Anno - 1);
    QCOMPARE(DatiSessione.DataDiLavoro, QDate(Anno - 1, 12, 31));
}

void TestFrmSceltaEsercizio::controlliOk_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<int>("iva");  // year to select in the VAT list after typing (0: as selected)
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<QString>("fuoco");
    QTest::newRow("data mancante") << QString() << 0 << QStringLiteral("Data mancante") << QStringLiteral("txtData");
    QTest::newRow("data non corretta") << QStringLiteral("30/02/2020") << 0 << QStringLiteral("Data non corretta")
                                       << QStringLiteral("txtData");
    // Today is a valid date with years of its own; the refusal comes from picking the year before
    // in the VAT list alone.
    QTest::newRow("data fuori dall'IVA") << Oggi() << Anno - 1
                                         << QStringLiteral("La data non fa parte dell'esercizio I.V.A. selezionato")
                                         << QStringLiteral("cmbEsercizioIVA");
}

void TestFrmSceltaEsercizio::controlliOk()
{
    QFETCH(QString, data);
    QFETCH(int, iva);
    QFETCH(QString, messaggio);
    QFETCH(QString, fuoco);
    CreaEsercizi({Anno - 1, Anno});
    frmSceltaEsercizio f;
    Mostra(f);
    Scrivi(f, data);
    // The year is picked after the date has been typed, because leaving the date box selects the
    // years again and would undo the choice.
    if (iva)
        f.cmbEsercizioIVA->setCurrentText(QString::number(iva));
    // Drops whatever was shown while typing, so that only the messages from OK are compared.
    amb->messaggi.Pulisci();
    f.cmdOK->click();
    QCOMPARE(amb->messaggi.Testi(), QStringList{messaggio});
    QVERIFY(f.isVisible());
    QCOMPARE(DatiSessione.AnnoContabile, 0);
    QVERIFY(f.focusWidget());
    // For the date, the focus may be on the composite control or on the line edit inside it, which
    // has another object name; both are accepted.
    QVERIFY(f.focusWidget()->objectName() == fuoco
            || (fuoco == u"txtData" && f.focusWidget() == f.txtData->txtData()));
}

void TestFrmSceltaEsercizio::dittaInLire()
{
    // Today's year exists in both tables, so the currency is the only thing that can stop OK.
    CreaEsercizi({Anno}, QStringLiteral("L"));
    frmSceltaEsercizio f;
    QCOMPARE(OpzioniProgramma.MonetaDefault, QStringLiteral("L"));
    Mostra(f);
    f.cmdOK->click();
    QCOMPARE(amb->messaggi.Testi(), QStringList{modEsercizi::TestoConversioneEuro()});
    QVERIFY(amb->messaggi.Ultimo().endsWith(
        QStringLiteral("\r\n\r\nPer effettuare la conversione selezionate il menu \"Opzioni/Conversione a EURO\" dal menu principale.")));
    QVERIFY(f.isVisible());
    QCOMPARE(DatiSessione.AnnoContabile, 0);
}

void TestFrmSceltaEsercizio::senzaEsercizi()
{
    CreaEsercizi({Anno}, QStringLiteral("E"), false);
    frmSceltaEsercizio f;
    QCOMPARE(f.cmbEsercizioIVA->count(), 0);
    QCOMPARE(f.cmbEsercizioContabile->currentText(), QString::number(Anno));
    // The notice comes from the constructor, and only once, although one of the two lists did find
    // its year.
    QCOMPARE(amb->messaggi.Testi(), QStringList{modEsercizi::TestoEserciziNonTrovati()});
    Mostra(f);
    amb->messaggi.Pulisci();
    // click() does not move the focus, so the date box still has it when OK's check runs. The
    // complaint about the VAT year therefore comes first, and the notice follows when the check
    // moves the focus to the list.
    f.cmdOK->click();
    // The focus leaves the date for the list, which looks for the years again.
    QCOMPARE(amb->messaggi.Testi(), (QStringList{QStringLiteral("Non è stato selezionato un esercizio I.V.A."),
                                                 modEsercizi::TestoEserciziNonTrovati()}));
    QCOMPARE(f.focusWidget(), f.cmbEsercizioIVA);
}

// Leaving the date by a click on OK shows the notice; OK's checks then run once, whether the
// notice took the click's release (a press alone) or not.
void TestFrmSceltaEsercizio::clicSuOkDopoLAvviso_data()
{
    QTest::addColumn<bool>("rilascio");
    QTest::newRow("rilascio preso dall'avviso") << false;
    QTest::newRow("clic intero") << true;
}

void TestFrmSceltaEsercizio::clicSuOkDopoLAvviso()
{
    QFETCH(bool, rilascio);
    CreaEsercizi({Anno}, QStringLiteral("E"), false);
    frmSceltaEsercizio f;
    Mostra(f);
    // The date box must have the focus, so that pressing OK with the mouse takes it away and sets
    // off the notice.
    f.txtData->txtData()->setFocus();
    amb->messaggi.Pulisci();
    if (rilascio)
        QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    else
        QTest::mousePress(f.cmdOK, Qt::LeftButton);
    // Delivers the events still queued by the press, so that a check run late is counted, as would
    // be a second run of it.
    QCoreApplication::processEvents();
    // The order is the reverse of senzaEsercizi: the mouse press moves the focus first, so the
    // notice comes before OK's own complaint.
    QCOMPARE(amb->messaggi.Testi(),
             (QStringList{modEsercizi::TestoEserciziNonTrovati(), QStringLiteral("Non è stato selezionato un esercizio I.V.A.")}));
    // A press without its release would normally leave the button drawn as held down.
    QVERIFY(!f.cmdOK->isDown());
}

void TestFrmSceltaEsercizio::annullaLasciaLaSessione()
{
    CreaEsercizi({Anno});
    // A year that the window could not have chosen; finding it again afterwards proves that Cancel
    // did not write to the session.
    DatiSessione.AnnoContabile = 1999;
    frmSceltaEsercizio f;
    Mostra(f);
    f.cmdAnnulla->click();
    QCOMPARE(f.result(), int(QDialog::Rejected));
    QCOMPARE(DatiSessione.AnnoContabile, 1999);
    QCOMPARE(DatiSessione.AnnoIVA, 0);
}

void TestFrmSceltaEsercizio::erroreInLettura()
{
    CreaEsercizi({Anno});
    // The accounting years cannot be read from the open firm.
    modDatabase::Db().Esegui(QStringLiteral("PRAGMA foreign_keys = OFF"));
    modDatabase::Db().Esegui(QStringLiteral("DROP TABLE EserciziContabili"));
    frmSceltaEsercizio f;
    // The reading error is told first, then the notice that no year was found. The VAT list is
    // still filled, so a failure in one table does not empty the other.
    QCOMPARE(amb->messaggi.mostrati.size(), 2);
    QVERIFY(amb->messaggi.Testi().first().startsWith(QStringLiteral("Impossibile leggere gli esercizi dagli archivi:\r\n\r\n")));
    QCOMPARE(amb->messaggi.Testi().last(), modEsercizi::TestoEserciziNonTrovati());
    QCOMPARE(f.cmbEsercizioIVA->currentText(), QString::number(Anno));
    QCOMPARE(f.cmbEsercizioContabile->count(), 0);
}

// Found closed, the firm is opened with its checks: one that does not open is told as such,
// shows no years and stays closed; the program goes on.
void TestFrmSceltaEsercizio::dittaChiusaCheNonSiApre()
{
    CreaEsercizi({Anno});
    // The full path is taken while the firm is open, to be used after closing both for damaging
    // the file and for the expected message.
    const QString file = QFileInfo(modDatabase::NomeFileDatabase()).absoluteFilePath();
    // Closed before the damage, so that the window has to open the file again and run its checks.
    modDatabase::ChiudiDatabase();
    GuastaArchivio(file, Guasto::Pagine);
    frmSceltaEsercizio f;
    // value(0) gives an empty string if no message was shown, so the comparison fails cleanly
    // instead of reading past the list.
    QCOMPARE(amb->messaggi.Testi().value(0), MessaggioGuasto(file, Guasto::Pagine));
    QVERIFY(!modDatabase::DatabaseDitta());
    QCOMPARE(f.cmbEsercizioIVA->count(), 0);
    QCOMPARE(f.cmbEsercizioContabile->count(), 0);
}

void TestFrmSceltaEsercizio::registrata()
{
    CreaEsercizi({Anno});
    QString titolo;
    // Opens the window by its registered name, as the program does, and cancels it at once. The
    // title, empty until the handler runs, shows which window was opened.
    Modale::ImpostaGestore([&titolo](QDialog* d) {
        titolo = d->windowTitle();
        return int(QDialog::Rejected);
    });
    QCOMPARE(RegistroFinestre::Apri(QStringLiteral("frmSceltaEsercizio")), int(QDialog::Rejected));
    // The handler refers to the local titolo, and cleanup in this class does not remove it, so it
    // is removed here.
    Modale::ImpostaGestore({});
    QCOMPARE(titolo, QStringLiteral("Brevix: Scelta esercizio"));
}

QTEST_MAIN(TestFrmSceltaEsercizio)
#include "tst_frmSceltaEsercizio.moc"
