/*
 * Exercises the viewer window on real files in a temporary report folder. init points TMPDIR at
 * that folder, FileStampa creates report files there through modStampa, and the tests build their
 * own frmAnteprima on them; cleanup puts the environment back. Modal dialogs are answered by a
 * GestoreFinestre callback, which has to exist before the action is triggered because trigger
 * returns only after the dialog has closed. Tests on stored fonts look at Registro after close,
 * since the window writes its settings only then.
 */
#include <QtTest>

#include <QApplication>

#include <QAction>
#include <QClipboard>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <memory>

#include "Anteprima/frmAnteprima.h"
#include "FinestreModali.h"
#include "Fixture.h"
#include "core/modStampa.h"
#include "core/ui/FinestraGuida.h"
#include "core/ui/modFinestre.h"
#include "platform/Registro.h"

namespace {

// The raw bytes have CR LF line ends and a final one; Testo is what CaricaFile makes of them, with
// the CRs and the last newline gone.
const QByteArray Contenuto = "ELENCO CLIENTI\r\n--------------\r\nROSSI SRL      1.234,50\r\n";
const QString Testo = QStringLiteral("ELENCO CLIENTI\n--------------\nROSSI SRL      1.234,50");

}  // namespace

// Qt Test calls init and cleanup around every test function and every data row, so settings, files
// and recorded messages do not pass from one case to the next.
class TestFrmAnteprima : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void argomentiUnitiInUnPercorso_data();
    void argomentiUnitiInUnPercorso();
    void senzaArgomento();
    void eliminaSoloFileDiStampa_data();
    void eliminaSoloFileDiStampa();
    void escChiudeAncheConNote();
    void annota();
    void pulsantiInItaliano_data();
    void pulsantiInItaliano();
    void copia();
    void carattereRicordato();
    void carattereNonCambiatoNonScrive();
    void carattereAnnullatoTieneIlPrimo();
    void salva();
    void guida_data();
    void guida();

private:
    QString FileStampa(const QByteArray& contenuto = Contenuto);
    QString ScegliCarattere(frmAnteprima& f, const QFont& font, bool conferma);

    std::unique_ptr<AmbienteTest> amb;
    std::unique_ptr<QTemporaryDir> tmp;
    // Kept apart from tmpPrima because qgetenv returns an empty value both for an unset variable
    // and for one set to nothing.
    bool tmpImpostata = false;
    QByteArray tmpPrima;
    // A subfolder of tmp, so that a file put directly in tmp lies outside the report folder.
    QString stampe;
};

void TestFrmAnteprima::initTestCase() { IgnoraAvvisiOffscreen(QLatin1String("This plugin does not support")); }

void TestFrmAnteprima::init()
{
    amb = std::make_unique<AmbienteTest>();
    // The name main sets too, so the window and the checks use the settings the real viewer would.
    Registro::ImpostaApplicazione(frmAnteprima::Applicazione());
    // The report folder has blanks in its name, as a profile folder may.
    tmp = std::make_unique<QTemporaryDir>();
    stampe = tmp->filePath(QStringLiteral("Stampe di prova"));
    QDir().mkpath(stampe);
    tmpImpostata = qEnvironmentVariableIsSet("TMPDIR");
    tmpPrima = qgetenv("TMPDIR");
    // On Unix, Qt takes the temporary folder from TMPDIR; encodeName gives the path in the file
    // system's encoding.
    qputenv("TMPDIR", QFile::encodeName(stampe));
}

void TestFrmAnteprima::cleanup()
{
    // A variable that was unset is removed again, not left behind as an empty one.
    if (tmpImpostata)
        qputenv("TMPDIR", tmpPrima);
    else
        qunsetenv("TMPDIR");
    // Deletes the folder with the report files still in it, such as those of windows that were
    // never closed.
    tmp.reset();
    Registro::ImpostaApplicazione(QString());
    amb.reset();
}

// The name comes from modStampa itself, so the file has the folder and prefix that let the viewer
// delete it at closing. An empty result means no name could be made.
QString TestFrmAnteprima::FileStampa(const QByteArray& contenuto)
{
    QString percorso;
    if (!modStampa::NomeFileTemporaneo(QString(), modStampa::PrefissoFileStampa(), 0, percorso))
        return QString();
    QFile f(percorso);
    if (f.open(QIODevice::WriteOnly))
        f.write(contenuto);
    return percorso;
}

void TestFrmAnteprima::argomentiUnitiInUnPercorso_data()
{
    QTest::addColumn<QStringList>("argomenti");
    QTest::addColumn<QString>("percorso");
    QTest::newRow("nessuno") << QStringList() << "";
    // The first row covers the empty path; the last two must give the same path, whether the shell
    // kept it whole or split it into three arguments.
    QTest::newRow("uno con spazi") << QStringList{"/tmp/Stampe di prova/KZ_a.tmp"} << "/tmp/Stampe di prova/KZ_a.tmp";
    QTest::newRow("spezzato dalla shell") << QStringList{"/tmp/Stampe", "di", "prova/KZ_a.tmp"} << "/tmp/Stampe di prova/KZ_a.tmp";
}

void TestFrmAnteprima::argomentiUnitiInUnPercorso()
{
    QFETCH(QStringList, argomenti);
    QFETCH(QString, percorso);
    QCOMPARE(frmAnteprima::PercorsoDaArgomenti(argomenti), percorso);
}

void TestFrmAnteprima::senzaArgomento()
{
    // A report belonging to nobody in this test: a viewer opened without a path must leave it
    // alone.
    const QString altro = FileStampa();
    frmAnteprima f{QString()};
    QCOMPARE(f.windowTitle(), QStringLiteral("Anteprima di stampa"));
    QCOMPARE(f.txtTesto->toPlainText(), QStringLiteral("File non trovato"));
    QVERIFY(f.txtTesto->isReadOnly());
    QVERIFY(f.close());
    QVERIFY(QFileInfo::exists(altro));
    // The folder holds that one file and nothing else, so the viewer created nothing either.
    QCOMPARE(QDir(stampe).entryList(QDir::Files), QStringList{QFileInfo(altro).fileName()});
}

// One row may be deleted; each of the others breaks a single condition: the folder, the prefix, or
// being a file and not a link.
void TestFrmAnteprima::eliminaSoloFileDiStampa_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<bool>("eliminato");
    QTest::newRow("file di stampa in cartella con spazi") << "stampa" << true;
    QTest::newRow("fuori dalla cartella delle stampe") << "fuori" << false;
    QTest::newRow("senza prefisso KZ_") << "prefisso" << false;
    QTest::newRow("collegamento KZ_ a un altro file") << "collegamento" << false;
}

void TestFrmAnteprima::eliminaSoloFileDiStampa()
{
    QFETCH(QString, caso);
    QFETCH(bool, eliminato);
    QString percorso;
    // Has the KZ_ prefix but lies above the report folder, so in the "fuori" case only the folder
    // can save it.
    const QString prezioso = tmp->filePath(QStringLiteral("KZ_prezioso.txt"));
    {
        // The inner block closes the file, so its bytes are on disk before it is copied or linked.
        QFile p(prezioso);
        QVERIFY(p.open(QIODevice::WriteOnly));
        p.write(Contenuto);
    }
    if (caso == QLatin1String("stampa")) {
        percorso = FileStampa();
    } else if (caso == QLatin1String("fuori")) {
        percorso = prezioso;
    } else if (caso == QLatin1String("prefisso")) {
        percorso = QDir(stampe).filePath(QStringLiteral("Bilancio 2026.txt"));
        QVERIFY(QFile::copy(prezioso, percorso));
    } else {
        percorso = QDir(stampe).filePath(QStringLiteral("KZ_collegamento.tmp"));
        QVERIFY(QFile::link(prezioso, percorso));
    }
    {
        frmAnteprima f(percorso);
        QCOMPARE(f.txtTesto->toPlainText(), Testo);  // shown in every case
        QVERIFY(f.close());
    }
    // exists follows links and is false for a dangling one, so isSymLink is checked as well: the
    // link itself must still be there.
    QCOMPARE(!QFileInfo(percorso).exists() && !QFileInfo(percorso).isSymLink(), eliminato);
    // In the link case this proves that the target was not deleted through the link.
    QVERIFY(QFileInfo(prezioso).isFile());
}

void TestFrmAnteprima::escChiudeAncheConNote()
{
    const QString percorso = FileStampa();
    frmAnteprima f(percorso);
    f.show();
    // Key events need a window that is really shown.
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.tbAnnota->trigger();
    // With the focus in the text, the control would be the first to receive Esc; the window's
    // shortcut has to win.
    f.txtTesto->setFocus();
    QTest::keyClicks(f.txtTesto, QStringLiteral("nota"));
    QVERIFY(f.txtTesto->toPlainText().contains(QStringLiteral("nota")));
    QTest::keyClick(f.txtTesto, Qt::Key_Escape);
    QVERIFY(!f.isVisible());
    QVERIFY(!QFileInfo::exists(percorso));
    // Closing asks nothing about the typed notes, which are simply dropped.
    QVERIFY(amb->messaggi.mostrati.isEmpty());
}

void TestFrmAnteprima::annota()
{
    const QString percorso = FileStampa();
    frmAnteprima f(percorso);
    QVERIFY(f.txtTesto->isReadOnly());
    QVERIFY(f.tbAnnota->isCheckable());
    f.tbAnnota->trigger();
    QVERIFY(!f.txtTesto->isReadOnly());
    // appendPlainText ignores the read-only state, so that state is checked separately before and
    // after.
    f.txtTesto->appendPlainText(QStringLiteral("controllato"));
    f.tbAnnota->trigger();
    QVERIFY(f.txtTesto->isReadOnly());
    // Read while the window is still open: closing it would delete the file.
    QFile file(percorso);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), Contenuto);  // notes never reach the report file
}

void TestFrmAnteprima::copia()
{
    frmAnteprima f(FileStampa());
    // Old clipboard content must not be able to satisfy the first check.
    QGuiApplication::clipboard()->clear();
    // The toolbar's "Copia" is a different action from mnuCopia, so this also tests the
    // forwarding; the second copy uses the menu action directly.
    f.findChild<QAction*>(QStringLiteral("Copia"))->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), Testo);
    QTextCursor c = f.txtTesto->textCursor();
    c.setPosition(0);
    // Positions 0 to 6 select the six letters of "ELENCO".
    c.setPosition(6, QTextCursor::KeepAnchor);
    f.txtTesto->setTextCursor(c);
    f.mnuCopia->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("ELENCO"));
    f.close();
}

// The key is the button's object name and differs from its caption in the last two rows.
void TestFrmAnteprima::pulsantiInItaliano_data()
{
    QTest::addColumn<QString>("chiave");
    QTest::addColumn<QString>("testo");  // caption and tooltip alike
    QTest::newRow("salva") << "Salva" << "Salva";
    QTest::newRow("copia") << "Copia" << "Copia";
    QTest::newRow("annota") << "Annota" << "Annota";
    QTest::newRow("carattere") << "Font" << "Carattere";
    QTest::newRow("guida") << "Help" << "Guida";
}

void TestFrmAnteprima::pulsantiInItaliano()
{
    QFETCH(QString, chiave);
    QFETCH(QString, testo);
    frmAnteprima f(QString{});
    auto* barra = f.findChild<QToolBar*>(QStringLiteral("Toolbar1"));
    QVERIFY(barra);
    QAction* a = f.findChild<QAction*>(chiave);
    QVERIFY(a);
    QVERIFY(barra->actions().contains(a));
    QCOMPARE(a->text(), testo);
    QCOMPARE(a->toolTip(), testo);
    // The button shows that caption.
    auto* pulsante = qobject_cast<QToolButton*>(barra->widgetForAction(a));
    QVERIFY(pulsante);
    QCOMPARE(pulsante->text(), testo);
}

// Opens the font dialog from the toolbar, sets `font` and accepts or cancels. Returns the family
// the dialog started with, read before it is changed, so the caller can check that it opened on
// the current font.
QString TestFrmAnteprima::ScegliCarattere(frmAnteprima& f, const QFont& font, bool conferma)
{
    QString preimpostato;
    GestoreFinestre<QFontDialog> g([&](QFontDialog& d, const bool&) {
        preimpostato = d.currentFont().family();
        QVERIFY(d.testOption(QFontDialog::MonospacedFonts));
        d.setCurrentFont(font);
        if (conferma)
            d.accept();
        else
            d.reject();
    });
    f.findChild<QAction*>(QStringLiteral("Font"))->trigger();
    return preimpostato;
}

// The first window stores 12 points bold as "12" and "-1"; the second must start from the stored
// values.
void TestFrmAnteprima::carattereRicordato()
{
    const QString mono = QStringLiteral("Liberation Mono");
    // Were the family missing, Qt would substitute another and the comparisons by name would mean
    // nothing.
    QVERIFY(QFontDatabase::hasFamily(mono));
    {
        frmAnteprima f(FileStampa());
        // No settings: "Courier New" 9 points, its stand-in where it is missing.
        QCOMPARE(f.txtTesto->font().pointSizeF(), 9.0);
        QVERIFY(!f.txtTesto->font().bold());
        QFont scelto(mono);
        scelto.setPointSize(12);
        scelto.setBold(true);
        const QString iniziale = f.txtTesto->font().family();
        QCOMPARE(ScegliCarattere(f, scelto, true), iniziale);
        QCOMPARE(f.txtTesto->font().pointSizeF(), 12.0);
        f.close();
    }
    QCOMPARE(Registro::Leggi(QStringLiteral("Font"), QStringLiteral("Nome")), mono);
    QCOMPARE(Registro::Leggi(QStringLiteral("Font"), QStringLiteral("Punti")), QStringLiteral("12"));
    QCOMPARE(Registro::Leggi(QStringLiteral("Font"), QStringLiteral("Grassetto")), QStringLiteral("-1"));
    QVERIFY(Registro::NomeFile().contains(QStringLiteral("KZ_Prevaro")));

    // A fractional size with the Italian comma has to come back as 10.5; the family and bold are
    // still those the first window stored.
    Registro::Scrivi(QStringLiteral("Font"), QStringLiteral("Punti"), QStringLiteral("10,5"));
    frmAnteprima g(FileStampa());
    QCOMPARE(g.txtTesto->font().family(), mono);
    QCOMPARE(g.txtTesto->font().pointSizeF(), 10.5);
    QVERIFY(g.txtTesto->font().bold());
    g.close();
}

// A cancelled dialog leaves the default 9 points and raises no flag, so closing must not create
// the keys.
void TestFrmAnteprima::carattereNonCambiatoNonScrive()
{
    frmAnteprima f(FileStampa());
    QFont altro(QStringLiteral("Liberation Mono"), 14);
    ScegliCarattere(f, altro, false);
    QCOMPARE(f.txtTesto->font().pointSizeF(), 9.0);
    f.close();
    QVERIFY(!Registro::Esiste(QStringLiteral("Font"), QStringLiteral("Nome")));
    QVERIFY(!Registro::Esiste(QStringLiteral("Font"), QStringLiteral("Punti")));
}

// 11 points accepted, then 16 cancelled: closing stores "11".
void TestFrmAnteprima::carattereAnnullatoTieneIlPrimo()
{
    frmAnteprima f(FileStampa());
    ScegliCarattere(f, QFont(QStringLiteral("Liberation Mono"), 11), true);
    ScegliCarattere(f, QFont(QStringLiteral("Liberation Mono"), 16), false);
    f.close();
    QCOMPARE(Registro::Leggi(QStringLiteral("Font"), QStringLiteral("Punti")), QStringLiteral("11"));
    QCOMPARE(Registro::Leggi(QStringLiteral("Font"), QStringLiteral("Grassetto")), QStringLiteral("0"));
}

void TestFrmAnteprima::salva()
{
    // The blank and the apostrophe check that the name reaches the file system unchanged.
    const QString destinazione = tmp->filePath(QStringLiteral("copia dell'elenco.txt"));
    frmAnteprima f(FileStampa());
    QStringList filtri;
    GestoreFinestre<QFileDialog> g([&](QFileDialog& d, const bool&) {
        filtri = d.nameFilters();
        QCOMPARE(d.acceptMode(), QFileDialog::AcceptSave);
        d.selectFile(destinazione);
        // accept is protected in QFileDialog but public in QDialog; being virtual, the call
        // through the base still runs the file dialog's own version.
        static_cast<QDialog&>(d).accept();
    });
    f.mnuSalva->trigger();
    QCOMPARE(filtri, (QStringList{"File di testo (*.txt)", "Tutti i files (*)"}));
    QFile salvato(destinazione);
    QVERIFY(salvato.open(QIODevice::ReadOnly));
    // The saved copy is the normalised text, not the report's original bytes.
    QCOMPARE(QString::fromUtf8(salvato.readAll()), Testo);
    f.close();
}

void TestFrmAnteprima::guida_data()
{
    QTest::addColumn<bool>("browser");
    QTest::addColumn<bool>("f1");  // F1 instead of the menu
    QTest::newRow("nel browser") << true << false;
    QTest::newRow("senza browser") << false << false;
    QTest::newRow("F1") << true << true;
}

void TestFrmAnteprima::guida()
{
    // The viewer's page beside its executable, opened once: in the browser, or in the
    // program's help window when no browser starts.
    QFETCH(bool, browser);
    QFETCH(bool, f1);
    // The page beside this test's executable, as the build puts it beside the viewer's.
    const QDir programma(QCoreApplication::applicationDirPath());
    // Only a folder this test creates is removed afterwards; a guide already beside the executable
    // stays.
    const bool creata = !programma.exists(QStringLiteral("Guida"));
    const QString pagina = programma.absoluteFilePath(QStringLiteral("Guida/Prevaro/html/Default.htm"));
    QVERIFY(QDir().mkpath(QFileInfo(pagina).path()));
    {
        QFile f(pagina);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<html><body><h2>A cosa serve</h2></body></html>");
    }
    // A failed QVERIFY returns from the function at once, and the guard still removes the folder
    // then.
    const auto togli = qScopeGuard([&] {
        if (creata)
            QDir(programma.absoluteFilePath(QStringLiteral("Guida"))).removeRecursively();
    });
    QStringList aperte;
    // Replaces the page opener: it records the file and answers whether a browser started. False
    // sends modFinestre to the help window.
    const modFinestre::ApriPagina prima = modFinestre::ImpostaApertura([&](const QString& file) {
        aperte << file;
        return browser;
    });
    frmAnteprima f{FileStampa()};
    if (f1) {
        f.show();
        // A window shortcut fires only in the active window, so the F1 row activates it and waits.
        QApplication::setActiveWindow(&f);
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QTest::keyClick(f.txtTesto, Qt::Key_F1);
    } else {
        f.findChild<QAction*>(QStringLiteral("mnuGuida"))->trigger();
    }
    modFinestre::ImpostaApertura(prima);
    // Exactly one entry: the page was requested once, by its absolute path.
    QCOMPARE(aperte, QStringList{pagina});
    QVERIFY(amb->messaggi.mostrati.isEmpty());
    FinestraGuida* g = FinestraGuida::Aperta();
    // The help window exists only when the opener reported no browser.
    QCOMPARE(bool(g), !browser);
    if (g) {
        QCOMPARE(g->Pagina()->source(), QUrl::fromLocalFile(pagina));
        QVERIFY(g->Pagina()->toPlainText().contains(QLatin1String("A cosa serve")));
        g->close();
    }
    QVERIFY(f.close());
}

// The moc include that follows is needed because the Q_OBJECT class is declared in this source
// file and not in a header.
QTEST_MAIN(TestFrmAnteprima)
#include "tst_frmAnteprima.moc"
