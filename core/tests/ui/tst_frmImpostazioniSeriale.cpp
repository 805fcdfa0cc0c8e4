// The sales-list layout and serial-port settings dialogs of the options window.
#include <QtTest>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "FinestreModali.h"
#include "Fixture.h"
#include "core/StackParametri.h"
#include "core/frmDistintaVendite.h"
#include "core/frmImpostazioniSeriale.h"
#include "core/modOpzioni.h"

namespace {

// With no button checked the result is the empty string, which is how the data rows express a
// setting that matches none of the captions.
QString Scelto(QButtonGroup* g)
{
    return g->checkedButton() ? g->checkedButton()->text() : QString();
}

// The caption must match exactly. A caption that no button carries gives null, so the caller
// checks the result before clicking.
QAbstractButton* Pulsante(QButtonGroup* g, const QString& testo)
{
    for (QAbstractButton* b : g->buttons())
        if (b->text() == testo)
            return b;
    return nullptr;
}

}  // namespace

class TestFrmImpostazioniSeriale : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(QLatin1String("This plugin does not support")); }
    void seriale_data();
    void seriale();
    void distinta();
    void distintaPredefinite();
};

// Each row pushes one settings string, lists the captions that must then be checked, the text the
// dialog must show, an optional click, the closing button and the string handed back.
void TestFrmImpostazioniSeriale::seriale_data()
{
    QTest::addColumn<QString>("spinto");
    QTest::addColumn<QStringList>("scelti");  // speed, parity, data bits, stop bits as captioned
    QTest::addColumn<QString>("risultato");
    QTest::addColumn<QString>("clic");        // a button clicked afterwards (group:caption), or none
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("reso");
    QTest::newRow("2400,E,7,1") << "2400,E,7,1" << QStringList{"2400", "Pari (E)", "7", "1"} << "2400,E,7,1" << "" << true << "2400,E,7,1";
    // 4800 is not among the speed buttons, so no speed is checked and the text loses its first
    // field, leaving "N,8,1". Clicking 9600 fills the gap and OK returns "9600,N,8,1".
    QTest::newRow("velocita 4800") << "4800,N,8,1" << QStringList{"", "Nessuna (N)", "8", "1"} << "N,8,1" << "v:9600" << true
                                   << "9600,N,8,1";
    // The caption writes one and a half stop bits with a comma, but the settings string needs a
    // point, because there the comma separates the fields.
    QTest::newRow("stop 1.5") << "9600,M,7,1.5" << QStringList{"9600", "Segno (M)", "7", "1,5"} << "9600,M,7,1.5" << "" << true
                              << "9600,M,7,1.5";
    // The parity click changes only the dialog. Annulla must still hand back the string that was
    // pushed.
    QTest::newRow("annulla") << "9600,N,8,1" << QStringList{"9600", "Nessuna (N)", "8", "1"} << "9600,N,8,1" << "p:Pari (E)" << false
                             << "9600,N,8,1";
    // A string without commas is not split at all: even its valid speed is ignored, nothing is
    // checked, and OK returns an empty string.
    QTest::newRow("senza virgole") << "9600" << QStringList{"", "", "", ""} << "" << "" << true << "";
}

void TestFrmImpostazioniSeriale::seriale()
{
    QFETCH(QString, spinto);
    QFETCH(QStringList, scelti);
    QFETCH(QString, risultato);
    QFETCH(QString, clic);
    QFETCH(bool, ok);
    QFETCH(QString, reso);
    AmbienteTest amb;
    // The push has to come before the dialog is built, since its buttons are compared right after
    // construction with no further call.
    StackParametri::Push(spinto);
    {
        // The inner block destroys the dialog before the stack is examined, so the checks below
        // see its final effect.
        frmImpostazioniSeriale f;
        QCOMPARE(f.windowTitle(), QStringLiteral("Impostazioni porta seriale"));
        QCOMPARE(Scelto(f.grpVelocita), scelti.at(0));
        QCOMPARE(Scelto(f.grpParita), scelti.at(1));
        QCOMPARE(Scelto(f.grpBitDati), scelti.at(2));
        QCOMPARE(Scelto(f.grpBitStop), scelti.at(3));
        QCOMPARE(f.txtSettings->text(), risultato);
        if (!clic.isEmpty()) {
            // The first letter picks the group, v for speed and anything else for parity. The
            // caption starts after the colon, so "v:9600" looks for "9600" in grpVelocita.
            QButtonGroup* g = clic.startsWith(u'v') ? f.grpVelocita : f.grpParita;
            QAbstractButton* b = Pulsante(g, clic.mid(2));
            QVERIFY(b);
            QTest::mouseClick(b, Qt::LeftButton);
        }
        QTest::mouseClick(ok ? f.cmdOk : f.cmdAbort, Qt::LeftButton);
    }
    // One value must be left whichever button closed the dialog, so a caller can pop once without
    // asking how it ended.
    QCOMPARE(StackParametri::Numero(), 1);
    QCOMPARE(StackParametri::Pop().toString(), reso);
}

void TestFrmImpostazioniSeriale::distinta()
{
    AmbienteTest amb;
    Contesto& c = amb.contesto;
    // The defaults must be in place before the dialog is built, because its fields are filled from
    // the current options.
    c.Opzioni = modOpzioni::OpzioniPredefinite();
    frmDistintaVendite f;
    QCOMPARE(f.txtLCodice->text(), QStringLiteral("16"));
    QCOMPARE(f.lblFont->text(), QStringLiteral("Courier New,  9 punti, non grassetto"));
    // An emptied field is accepted and saved as 0, while the price next to it is saved as typed,
    // 12.
    f.txtLQta->clear();
    f.txtLPrezzo->setText(QStringLiteral("12"));
    // A letter typed into a numeric field is dropped, so the margin must still read as the stored
    // option.
    QTest::keyClicks(f.txtMargSup, QStringLiteral("a"));
    QCOMPARE(f.txtMargSup->text(), QString::number(c.Opzioni.VenditaAlDettaglio.MargineSuperioreDistintaVendite));
    QTest::mouseClick(f.cmdOk, Qt::LeftButton);
    QCOMPARE(c.Opzioni.VenditaAlDettaglio.LunghezzaQuantitaInDistintaVendite, qint16(0));
    QCOMPARE(c.Opzioni.VenditaAlDettaglio.LunghezzaPrezzoInDistintaVendite, qint16(12));
    // Annulla changes nothing.
    frmDistintaVendite g;
    // The first dialog saved the code length unchanged at 16, so a 3 found in the options after
    // Annulla could only come from this second one.
    g.txtLCodice->setText(QStringLiteral("3"));
    QTest::mouseClick(g.cmdAbort, Qt::LeftButton);
    QCOMPARE(c.Opzioni.VenditaAlDettaglio.LunghezzaCodiceInDistintaVendite, qint16(16));
}

void TestFrmImpostazioniSeriale::distintaPredefinite()
{
    AmbienteTest amb;
    Contesto& c = amb.contesto;
    c.Opzioni = modOpzioni::OpzioniPredefinite();
    // The defaults button is expected to put 21 in the top margin field, so that default follows
    // the accounting margin and is not a constant of the dialog.
    c.Opzioni.Contabilita.MargineSuperiore = 21;
    c.Opzioni.VenditaAlDettaglio.LunghezzaDescrizioneInDistintaVendite = 5;
    // Description length and font both differ from the defaults, so the checks after the click can
    // tell a real reset from fields that were left alone.
    c.Opzioni.VenditaAlDettaglio.CarattereDistinta = {QStringLiteral("Arial"), 12, true};
    frmDistintaVendite f;
    QCOMPARE(f.txtLDescr->text(), QStringLiteral("5"));
    QTest::mouseClick(f.cmdPredefinite, Qt::LeftButton);
    QCOMPARE(f.txtLDescr->text(), QStringLiteral("30"));
    QCOMPARE(f.txtMargSup->text(), QStringLiteral("21"));
    QCOMPARE(f.lblFont->text(), QStringLiteral("Courier New,  9 punti, non grassetto"));
    // Only on screen until OK.
    QCOMPARE(c.Opzioni.VenditaAlDettaglio.LunghezzaDescrizioneInDistintaVendite, qint16(5));
    // OK writes what is on screen, here the restored defaults, so the stored font goes from Arial
    // 12 bold to Courier New 9 not bold.
    QTest::mouseClick(f.cmdOk, Qt::LeftButton);
    QCOMPARE(c.Opzioni.VenditaAlDettaglio.CarattereDistinta, (CarattereStampa{QStringLiteral("Courier New"), 9, false}));
}

QTEST_MAIN(TestFrmImpostazioniSeriale)
#include "tst_frmImpostazioniSeriale.moc"
