// Help pages: only plain page names of the program's help folder open, F1 opens the page the
// window's "&?" opens, and without a browser the pages open in the program's help window.
#include <QtTest>
#include <QPointer>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "FinestreModali.h"
#include "Fixture.h"
#include "core/ui/FinestraGuida.h"
#include "core/ui/modFinestre.h"

namespace {

void ScriviPagina(const QString& file, const QString& testo)
{
    // Opening for writing empties an older page, and the destructor closes the file on return, so
    // the page is complete on disk before a test opens it.
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(testo.toUtf8());
}

}  // namespace

class TestGuida : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(QLatin1String("This plugin does not support")); }
    void init()
    {
        amb = std::make_unique<AmbienteTest>();
        QVERIFY(programma.isValid());
        QVERIFY(QDir(programma.path()).mkpath(QStringLiteral("Guida/html")));
        modFinestre::ImpostaCartellaProgramma(programma.path());
        for (const char* nome : {"Default.htm", "Prova_2.htm"})
            ScriviPagina(Html(QLatin1String(nome)), QStringLiteral("<html><body><p>%1</p><a href=\"Collegata.htm\">vai</a></body></html>")
                                                        .arg(QLatin1String(nome)));
        ScriviPagina(Html(QStringLiteral("Collegata.htm")), QStringLiteral("<html><body><p>Pagina collegata</p></body></html>"));
        // These two pages really exist outside the help folder. Without them the names with ".."
        // would fail merely as missing files, and the test would prove nothing about the name
        // rule.
        ScriviPagina(programma.filePath(QStringLiteral("Guida/Fuori.htm")), QStringLiteral("<html/>"));
        ScriviPagina(programma.filePath(QStringLiteral("Segreto.htm")), QStringLiteral("<html/>"));
        aperte.clear();
        prima = modFinestre::ImpostaApertura([this](const QString& file) {
            aperte << file;
            return browser;
        });
        // Read by the lambda at each call, so a test can set it to false after init() has run; it
        // is set back here for the next test.
        browser = true;
    }
    void cleanup()
    {
        modFinestre::ImpostaApertura(prima);
        // The help window outlives the call that opened it. Left alive, it would be reused by the
        // next test with its old history.
        if (FinestraGuida::Aperta())
            delete FinestraGuida::Aperta();
        amb.reset();
    }

    // Only a plain page name opens; a name reaching out of the help folder is a missing page.
    void nomi_data()
    {
        QTest::addColumn<QString>("argomento");
        QTest::addColumn<bool>("aperta");
        QTest::newRow("pagina") << QStringLiteral("Prova_2.htm") << true;
        QTest::newRow("cartella sopra") << QStringLiteral("../Fuori.htm") << false;
        QTest::newRow("programma") << QStringLiteral("../../Segreto.htm") << false;
        QTest::newRow("sottocartella") << QStringLiteral("html/Prova_2.htm") << false;
        // An existing page is refused when named by its full path. Data functions run before
        // init(), so this row may use only the folder's path, which is there from the construction
        // of the test object, and not the pages.
        QTest::newRow("percorso assoluto") << programma.filePath(QStringLiteral("Guida/html/Prova_2.htm")) << false;
        QTest::newRow("altro tipo") << QStringLiteral("Prova_2.txt") << false;
        QTest::newRow("mancante") << QStringLiteral("Assente.htm") << false;
    }
    void nomi()
    {
        QFETCH(QString, argomento);
        QFETCH(bool, aperta);
        modFinestre::MostraGuida(nullptr, argomento);
        // Comparing the whole list checks both the resolved path and that the page was opened
        // exactly once, or not at all.
        QCOMPARE(aperte, aperta ? QStringList{Html(argomento)} : QStringList());
        QCOMPARE(amb->messaggi.mostrati.size(), aperta ? 0 : 1);
        if (!aperta)
            QVERIFY(amb->messaggi.Ultimo().startsWith(QLatin1String("Impossibile trovare la guida in linea: il file \"")));
    }

    // F1 opens what "&?" opens, once, from a field or from the window itself; the main window
    // opens the index.
    void f1_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("campo");
        QTest::addColumn<QString>("attesa");
        QTest::newRow("finestra di lavoro, dal campo") << QStringLiteral("frmProva") << true << QStringLiteral("Prova_2.htm");
        QTest::newRow("finestra di lavoro, senza campo") << QStringLiteral("frmProva") << false << QStringLiteral("Prova_2.htm");
        QTest::newRow("finestra principale") << QStringLiteral("frmMain") << true << QStringLiteral("Default.htm");
        QTest::newRow("finestra senza argomento") << QStringLiteral("frmAltra") << true << QString();
    }
    void f1()
    {
        QFETCH(QString, nome);
        QFETCH(bool, campo);
        QFETCH(QString, attesa);
        QDialog d;
        d.setObjectName(nome);
        auto* casella = new QLineEdit(&d);
        auto* aiuto = new QPushButton(QStringLiteral("&?"), &d);
        // The button must not take the focus: with the field disabled it would be the next
        // candidate, and the case without a field would no longer test the window itself.
        aiuto->setFocusPolicy(Qt::NoFocus);
        auto* l = new QVBoxLayout(&d);
        l->addWidget(casella);
        l->addWidget(aiuto);
        if (nome == QLatin1String("frmProva"))
            modFinestre::ImpostaArgomentoGuida(&d, QStringLiteral("Prova_2.htm"));
        // A disabled field cannot hold the focus, so F1 is sent to the dialog.
        if (!campo)
            casella->setEnabled(false);
        d.show();
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QTest::keyClick(campo ? static_cast<QWidget*>(casella) : &d, Qt::Key_F1);
        const QStringList attese = attesa.isEmpty() ? QStringList() : QStringList{Html(attesa)};
        // If both the field and the dialog answered the same F1, the list would hold two entries
        // and this would fail. For frmAltra, which has no topic, it must stay empty.
        QCOMPARE(aperte, attese);
        if (nome != QLatin1String("frmProva"))
            return;
        // The list only grows, so the entry left by F1 is removed before the button is tried.
        aperte.clear();
        aiuto->click();
        QCOMPARE(aperte, attese);
    }

    // Without a browser the page opens in the help window, which follows links, goes back and
    // to the index.
    void senzaBrowser()
    {
        browser = false;
        modFinestre::MostraGuida(nullptr, QStringLiteral("Prova_2.htm"));
        // The browser is still asked first; its refusal leads to the help window and not to an
        // error message.
        QCOMPARE(aperte.size(), 1);
        QVERIFY(amb->messaggi.mostrati.isEmpty());
        FinestraGuida* g = FinestraGuida::Aperta();
        QVERIFY(g);
        QVERIFY(g->isVisible());
        QTextBrowser* pagina = g->Pagina();
        QCOMPARE(pagina->source(), QUrl::fromLocalFile(Html(QStringLiteral("Prova_2.htm"))));
        QVERIFY(pagina->toPlainText().contains(QLatin1String("Prova_2.htm")));
        auto* indietro = g->findChild<QPushButton*>(QStringLiteral("cmdIndietro"));
        auto* indice = g->findChild<QPushButton*>(QStringLiteral("cmdIndice"));
        QVERIFY(indietro && indice);
        QCOMPARE(indietro->text(), QStringLiteral("Indietro"));
        QCOMPARE(indice->text(), QStringLiteral("Indice"));
        QVERIFY(!indietro->isEnabled());

        // The relative link.
        pagina->setFocus();
        // Tab selects the first link in the page and Return follows it, which works only while the
        // page has the focus. The history then runs Prova_2, Collegata, back to Prova_2, and on to
        // Default.
        QTest::keyClick(pagina, Qt::Key_Tab);
        QTest::keyClick(pagina, Qt::Key_Return);
        QCOMPARE(pagina->source(), QUrl::fromLocalFile(Html(QStringLiteral("Collegata.htm"))));
        QVERIFY(pagina->toPlainText().contains(QLatin1String("Pagina collegata")));
        QVERIFY(indietro->isEnabled());
        indietro->click();
        QCOMPARE(pagina->source(), QUrl::fromLocalFile(Html(QStringLiteral("Prova_2.htm"))));
        indice->click();
        QCOMPARE(pagina->source(), QUrl::fromLocalFile(Html(QStringLiteral("Default.htm"))));

        // Another page reuses the same window.
        modFinestre::MostraGuida(nullptr, QStringLiteral("Collegata.htm"));
        QCOMPARE(FinestraGuida::Aperta(), g);
        QCOMPARE(pagina->source(), QUrl::fromLocalFile(Html(QStringLiteral("Collegata.htm"))));
    }

    // Help asked from a window shown modally opens as a window of its own, so the modal window
    // neither hides it nor blocks its input; closing that window takes the help with it.
    void senzaBrowserSopraUnaFinestraModale()
    {
        browser = false;
        auto modale = std::make_unique<QDialog>();
        modale->setWindowModality(Qt::ApplicationModal);
        // show() returns at once, where exec() would hold the test until the dialog closed.
        modale->show();
        QCOMPARE(QApplication::activeModalWidget(), modale.get());
        modFinestre::MostraGuida(modale.get(), QStringLiteral("Prova_2.htm"));
        // QPointer turns null when its object is deleted, so the last check can tell that the help
        // window went with its parent.
        QPointer<FinestraGuida> g = FinestraGuida::Aperta();
        QVERIFY(g);
        QCOMPARE(g->parentWidget(), modale.get());
        QVERIFY(g->isWindow());
        modale.reset();
        QVERIFY(!g);
    }

private:
    // The cleaned path has the same form as the one passed to the opener, so the two can be
    // compared as plain strings.
    QString Html(const QString& nome) const { return QDir::cleanPath(programma.filePath(QStringLiteral("Guida/html/") + nome)); }

    std::unique_ptr<AmbienteTest> amb;
    // Lives as long as the test object, so init() rewrites the same pages for each test, while amb
    // is built anew.
    QTemporaryDir programma;
    QStringList aperte;
    bool browser = true;
    modFinestre::ApriPagina prima;
};

QTEST_MAIN(TestGuida)
#include "tst_Guida.moc"
