// The range dialog: what each kind shows, the checks of OK in order, digits only in its boxes
// and the values it gives back.
#include <QtTest>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "FinestreModali.h"
#include "Fixture.h"
#include "core/StackParametri.h"
#include "core/modDatabase.h"
#include "documents/frmStampaFatture.h"
#include "platform/ui/FrecceSuGiu.h"

namespace {

// Every test builds its own Ditta before calling Apri, so the company, its open database and the
// work date are in place when the dialog is constructed. The work date of 10 May 2013 is where the
// 2013 in both year boxes comes from.
struct Ditta {
    AmbienteTest amb;
    Ditta()
    {
        amb.EntraInDitta(QStringLiteral("Intervalli"));
        modDatabase::ApriDatabase();
        amb.contesto.Sessione.DataDiLavoro = QDate(2013, 5, 10);
    }
};

// The dialog has no constructor argument for its kind: the code travels on the parameter stack, so
// the push has to come before the construction. Each push serves one dialog, and a second dialog
// needs a second call.
std::unique_ptr<frmStampaFatture> Apri(const QString& codice)
{
    StackParametri::Push(codice);
    return std::make_unique<frmStampaFatture>();
}

// Expects at least five values, ordered first number, first year, last number, last year, copies.
// A shorter list would fail in valori.at(k).
void Scrivi(frmStampaFatture& f, const QStringList& valori)
{
    QLineEdit* caselle[] = {f.txtNumeroIni, f.txtAnnoIni, f.txtNumeroFin, f.txtAnnoFin, f.txtNCopie};
    for (int k = 0; k < 5; ++k)
        caselle[k]->setText(valori.at(k));
}

}  // namespace

class TestFrmStampaFatture : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(); }
    void aspetto_data();
    void aspetto();
    void rifiuti_data();
    void rifiuti();
    void cifreEFrecce();
    void confermaEAnnulla();
};

// For F_ the three criteria give three states of the check box: 1 hidden and clear, 2 visible and
// clear, 3 hidden but ticked. The B_ and FA rows use 2, the value that shows the box for F_, to
// prove that those kinds keep it hidden regardless.
void TestFrmStampaFatture::aspetto_data()
{
    QTest::addColumn<QString>("codice");
    QTest::addColumn<int>("criterio");
    QTest::addColumn<QString>("titolo");
    QTest::addColumn<QString>("primo");
    QTest::addColumn<QString>("ultimo");
    QTest::addColumn<bool>("scaricaVisibile");
    QTest::addColumn<bool>("scaricaSpuntato");
    QTest::newRow("fatture, mai") << "F_" << 1 << "Stampa fatture" << "Stampo dalla fattura numero" << "alla fattura numero" << false
                                  << false;
    QTest::newRow("fatture, chiedi") << "F_" << 2 << "Stampa fatture" << "Stampo dalla fattura numero" << "alla fattura numero" << true
                                     << false;
    QTest::newRow("fatture, sempre") << "F_" << 3 << "Stampa fatture" << "Stampo dalla fattura numero" << "alla fattura numero" << false
                                     << true;
    QTest::newRow("d.d.t.") << "B_" << 2 << "Stampa documenti di trasporto" << "Stampo dal d.d.t. numero" << "al d.d.t. numero" << false
                            << false;
    QTest::newRow("fatture accompagnatorie") << "FA" << 2 << "Stampa fatture accompagnatorie" << "Stampo dalla fattura numero"
                                             << "alla fattura numero" << false << false;
}

void TestFrmStampaFatture::aspetto()
{
    QFETCH(QString, codice);
    QFETCH(int, criterio);
    QFETCH(QString, titolo);
    QFETCH(QString, primo);
    QFETCH(QString, ultimo);
    QFETCH(bool, scaricaVisibile);
    QFETCH(bool, scaricaSpuntato);
    Ditta d;
    // Set before Apri, because the check box is examined straight after the dialog opens, with no
    // refresh in between.
    d.amb.contesto.Opzioni.CriterioScaricoFattura = qint16(criterio);
    auto f = Apri(codice);
    // Without show() the isVisible() check below would be false in every row, since a child widget
    // counts as visible only when its window is.
    f->show();
    // An empty stack proves that the dialog took its code off and left nothing for the next window
    // to pick up.
    QCOMPARE(StackParametri::Numero(), 0);
    QCOMPARE(f->windowTitle(), titolo);
    QCOMPARE(f->lblNIni->text(), primo);
    QCOMPARE(f->lblNFin->text(), ultimo);
    QCOMPARE(f->chkScarica->isVisible(), scaricaVisibile);
    QCOMPARE(f->chkScarica->isChecked(), scaricaSpuntato);
    // Both years from the work date, one copy, the focus on the first number.
    QCOMPARE(f->txtAnnoIni->text(), QStringLiteral("2013"));
    QCOMPARE(f->txtAnnoFin->text(), QStringLiteral("2013"));
    QCOMPARE(f->txtNCopie->text(), QStringLiteral("1"));
    QCOMPARE(f->focusWidget(), f->txtNumeroIni);
}

// OK checks in order; the first failure is told, its box takes the focus, the dialog stays.
void TestFrmStampaFatture::rifiuti_data()
{
    QTest::addColumn<QStringList>("valori");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<QString>("casella");
    // Four boxes are wrong at once here: the number is empty, and 1980, 0 and 2051 are each
    // refused in a later row. Only the first may be reported.
    QTest::newRow("primo numero vuoto") << QStringList{"", "1980", "0", "2051", "10"} << "Numero iniziale non valido" << "txtNumeroIni";
    // 32767 is the largest signed 16-bit value, so 40000 is refused although it is a well-formed
    // number.
    QTest::newRow("primo numero oltre 32767") << QStringList{"40000", "2013", "1", "2013", "1"} << "Numero iniziale non valido"
                                              << "txtNumeroIni";
    // The last number is 0 as well, which shows that the first year is checked before it.
    QTest::newRow("anno 1980") << QStringList{"1", "1980", "0", "2013", "1"} << "Anno iniziale non valido" << "txtAnnoIni";
    QTest::newRow("ultimo numero 0") << QStringList{"1", "2013", "0", "2013", "1"} << "Numero finale non valido" << "txtNumeroFin";
    QTest::newRow("anno finale 2051") << QStringList{"1", "2013", "5", "2051", "1"} << "Anno finale non valido" << "txtAnnoFin";
    QTest::newRow("copie 0") << QStringList{"1", "2013", "5", "2013", "0"} << "Numero di copie non valido" << "txtNCopie";
}

void TestFrmStampaFatture::rifiuti()
{
    QFETCH(QStringList, valori);
    QFETCH(QString, messaggio);
    QFETCH(QString, casella);
    Ditta d;
    auto f = Apri(QStringLiteral("F_"));
    f->show();
    Scrivi(*f, valori);
    f->cmdOk->click();
    // The whole list is compared, not just the last message, so a second complaint after the first
    // would fail the test.
    QCOMPARE(d.amb.messaggi.Testi(), QStringList{messaggio});
    QCOMPARE(f->focusWidget()->objectName(), casella);
    QVERIFY(f->isVisible());
    QVERIFY(!f->Intervallo());
}

// Pasted text keeps its digits; the arrows add and take one.
void TestFrmStampaFatture::cifreEFrecce()
{
    Ditta d;
    auto f = Apri(QStringLiteral("B_"));
    // Goes through the clipboard because filtering is expected on what the user pastes: "1;2-2"
    // loses its separators and becomes 122, not the first group alone.
    QApplication::clipboard()->setText(QStringLiteral("1;2-2"));
    f->txtNumeroIni->paste();
    QCOMPARE(f->txtNumeroIni->text(), QStringLiteral("122"));
    QApplication::clipboard()->setText(QStringLiteral("n. 7"));
    f->txtNumeroFin->paste();
    QCOMPARE(f->txtNumeroFin->text(), QStringLiteral("7"));
    // Starting from 3 leaves room both ways, so the copies can go to 4 and back. The years start
    // from the work date, hence 2014 after one step up and 2012 after one down.
    f->txtNCopie->setText(QStringLiteral("3"));
    f->udAnnoIni->Su()->click();
    f->udAnnoFin->Giu()->click();
    f->udNCopie->Su()->click();
    QCOMPARE(f->txtAnnoIni->text(), QStringLiteral("2014"));
    QCOMPARE(f->txtAnnoFin->text(), QStringLiteral("2012"));
    QCOMPARE(f->txtNCopie->text(), QStringLiteral("4"));
    f->udNCopie->Giu()->click();
    QCOMPARE(f->txtNCopie->text(), QStringLiteral("3"));
}

void TestFrmStampaFatture::confermaEAnnulla()
{
    Ditta d;
    d.amb.contesto.Opzioni.CriterioScaricoFattura = 2;
    {
        auto f = Apri(QStringLiteral("F_"));
        // The last number, 2, is lower than the first, 10, yet the range is valid because its year
        // is later: numbers of different years are not compared alone.
        Scrivi(*f, {"10", "2012", "2", "2013", "2"});
        f->chkScarica->setChecked(true);
        f->cmdOk->click();
        QCOMPARE(f->result(), int(QDialog::Accepted));
        // QVERIFY leaves the test function on failure, so the dereference on the next line is
        // never reached without a value.
        QVERIFY(f->Intervallo());
        const StampaDocumenti::Intervallo& i = *f->Intervallo();
        // The extra parentheses keep the commas inside the braces from being read as separate
        // macro arguments.
        QCOMPARE((QList<int>{i.numeroIni, i.annoIni, i.numeroFin, i.annoFin, i.copie}), (QList<int>{10, 2012, 2, 2013, 2}));
        QVERIFY(i.scarica);
    }
    auto f = Apri(QStringLiteral("F_"));
    // The same values that were accepted above, so the button pressed is the only reason for the
    // missing range.
    Scrivi(*f, {"10", "2012", "2", "2013", "2"});
    f->cmdAbort->click();
    QCOMPARE(f->result(), int(QDialog::Rejected));
    QVERIFY(!f->Intervallo());
    QVERIFY(d.amb.messaggi.Testi().isEmpty());
}

// The test class is declared in a .cpp file, so its generated moc code has to be included here,
// after the class.
QTEST_MAIN(TestFrmStampaFatture)
#include "tst_frmStampaFatture.moc"
