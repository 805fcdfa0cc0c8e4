// The installed help: the build folder's Guida/ holds one page for each topic and nothing else,
// every page is well formed with its language, charset, title and sections, its links stay
// inside the help and reach every page from the index; the main window and the viewer find
// their pages, and the program folder made by the start script gets them all.
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "FinestreModali.h"
#include "Fixture.h"
#include "core/frmMain.h"
#include "core/ui/modFinestre.h"

namespace {

// Every help topic of the program, by page name without ".htm".
const char* const Argomenti[] = {
    "AggiungiFornitoreArticoli", "BollaDaOrdini", "CalcoloProvvigioniAgentiFatturazione",
    "CalcoloProvvigioniAgentiPrimanota", "CaricaOrdineFornitore", "CaricoScaricoMagazzino", "ChiusuraContoEconomico",
    "ChiusuraStatoPatrimoniale", "ComunicazioneOperazioniIVA", "Contabilita", "ConversioneEuro", "CopiaDistintaBase",
    "DatiAzienda", "DatiReverseCharge", "DatiSchedaTrasporto", "Default", "DefinizioneDatiUtente",
    "DestinazioneMerce", "DistintaBaseValorizzata", "DuplicaArticoloMagazzino", "ElencoArticoliMagazzino",
    "ElencoArticoliMagazzinoConPrezzi", "ElencoArticoliSottoScorta", "ElencoCliFor", "ElencoContabileCliFor",
    "ElencoDdt", "ElencoDischettoRiBa", "ElencoDocumentiGenerici", "ElencoFamiglieMagazzino", "ElencoFattAcc",
    "ElencoFatture", "ElencoMaterialiNecessari", "ElencoMovimentiMagazzino", "ElencoOrdCli", "ElencoOrdiniFornitore",
    "ElencoPreventivi", "EsecuzioneCopie", "FatturazioneAutomaticaDdt", "FatturazioneDocumentiGenerici",
    "FatturazioneDocumentiTrasporto", "FatturazioneOrdCli", "FatturazionePreventivi", "ImpegnaArticolo",
    "ImportazioneListinoMetel", "ImpostazioniPortaSeriale", "IndirizzoSedeLegale", "InsVarAgenti",
    "InsVarArticoliMagazzino", "InsVarArticoloContabile", "InsVarAspettoBeni", "InsVarBancheAppoggio",
    "InsVarCausaliTrasporto", "InsVarClienti", "InsVarCodIva", "InsVarComponentiDistinta",
    "InsVarCondizioniPagamento", "InsVarConto", "InsVarDdt", "InsVarEsercizi", "InsVarFattAcc", "InsVarFatture",
    "InsVarFornitori", "InsVarModelliContabiliConIva", "InsVarModelliContabiliSenzaIva", "InsVarOrdCli",
    "InsVarOrdForn", "InsVarPreventivi", "InsVarProduttoriArticoli", "InsVarRegistrazioniConIva", "InsVarUtenti",
    "InsVarVettori", "IntestazioneBollati", "InventarioArticoliMagazzino", "ListinoPrezzi", "ManutenzioneArchivi",
    "ModificaCodiceIva", "ModificaCostiPrezziArticoli", "ModificaMovimentiMagazzino", "ModificaProvvigioneArticoli",
    "ModificaRicaricoArticoli", "ModificaScontiArticoli", "NoteDocumento", "Novita", "PersonalizzazioneDdt",
    "PersonalizzazioneDistintaArticoliVenduti", "PersonalizzazioneDistinteBase", "PersonalizzazioneDocumentiGenerici",
    "PersonalizzazioneElenchi", "PersonalizzazioneFattAcc", "PersonalizzazioneFatture", "PersonalizzazioneGenerale",
    "PersonalizzazioneMagazzino", "PersonalizzazioneModuli", "PersonalizzazioneOrdCli", "PersonalizzazioneOrdForn",
    "PersonalizzazionePreventivi", "PersonalizzazioneVenditaDettaglio", "RegistrazioneIncassoPagamento",
    "RegistrazionePagamentiIncassi", "RicercaAvanzataCliFor", "RicercaAvanzataMagazzino", "RichiestaDatiDocumento",
    "RigheDdt", "RigheDocumentoGenerico", "RigheFattAcc", "RigheFatture", "RigheOrdCli", "RigheOrdineFornitore",
    "RighePreventivo", "RubricaTelefonicaCliFor", "ScaricaDocumentoGenerico", "SceltaArticoloMagazzino",
    "SceltaAzienda", "SceltaConto", "SceltaEsercizio", "SceltaNominativo", "SceltaStampante", "SceltaUtente",
    "SchedaFornitore", "SelezioneAgenti", "SelezioneArticoloContabile", "SelezioneArticoloMagazzino",
    "SelezioneAspettoBeni", "SelezioneBancaAppoggio", "SelezioneCausaleTrasporto", "SelezioneCliFor",
    "SelezioneCodiceIva", "SelezioneComponenteDistinta", "SelezioneCondizionePagamento", "SelezioneConto",
    "SelezioneDdt", "SelezioneEsercizio", "SelezioneFattAcc", "SelezioneFattura", "SelezioneModelloContabile",
    "SelezioneMovimentoMagazzino", "SelezioneOrdCli", "SelezioneOrdineFornitore", "SelezionePreventivo",
    "SelezioneProduttoreArticoli", "SelezioneRegistrazioneConIva", "SelezioneUtente", "SelezioneVettore",
    "SollecitoEsecuzioneCopie", "StampaBilancioContabile", "StampaBrogliaccio", "StampaCertificazioniRitenuteAcconto",
    "StampaEstrattoContoCliFor", "StampaFatture", "StampaLibroGiornale", "StampaLiquidazioneIva", "StampaRegistriIva",
    "StampaRicevutaBancaria", "StampaScadenzarioCliFor", "StampaSchedeCliFor", "StampaSchedeContabili",
    "StampaSituazioneContabile", "StampaSituazioneContabileCliFor", "TipiCarattereStampe", "UsoGuida",
    "UtilizziIvaF24", "VenditaDettaglio",
};

// Pages of their own form: the index, what this version does, how the help works.
const QStringList FormaPropria = {QStringLiteral("Default.htm"), QStringLiteral("Novita.htm"), QStringLiteral("UsoGuida.htm")};
// Compared in this order with the first four h2 headings of a page, so renaming or reordering an
// entry means changing the pages as well.
const QStringList Sezioni = {QStringLiteral("A cosa serve"), QStringLiteral("Campi e pulsanti"), QStringLiteral("Tasti"),
                             QStringLiteral("Nel lavoro di ogni giorno")};

// The expected file names, sorted by QString's own comparison. The lists read from disk get the
// same sort before they are compared, so the order of the table above does not matter.
QStringList Pagine()
{
    QStringList pagine;
    for (const char* a : Argomenti)
        pagine << QLatin1String(a) + QStringLiteral(".htm");
    std::sort(pagine.begin(), pagine.end());
    return pagine;
}

// Has no final slash: callers append "/html/", "/argomenti.txt" or a slash of their own.
QString CartellaGuida() { return AmbienteTest::CartellaBinari() + QStringLiteral("/Guida"); }

// What a page holds, as the checks need it.
struct Lettura {
    // Empty when the page was read to its end without a fault. Otherwise the other fields hold
    // just what came before the fault.
    QString errore;
    QString lingua;
    QString charset;
    QString titolo;
    QStringList sezioni;
    // Raw values in page order, duplicates included, taken from whatever element carries them; a
    // stylesheet link counts like a link in the text.
    QStringList collegamenti;  // href and src values
    QStringList vietati;       // elements a page must not have
    bool accelerati = false;   // "&?": a button named with its accelerator mark, not as shown
};

// Reads the page as XML in one pass. The flags tell which element the text being gathered belongs
// to, and the text is stored when that element closes. Title and section headings must be plain
// text: a child element inside an h2 ends the gathering at its own end tag, so the heading is not
// recorded and the page fails the section check.
Lettura Leggi(const QString& file)
{
    Lettura l;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        l.errore = QStringLiteral("non si apre");
        return l;
    }
    QXmlStreamReader x(&f);
    QString testo;
    bool inTitolo = false, inSezione = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            const QString n = x.name().toString().toLower();
            const QXmlStreamAttributes a = x.attributes();
            if (n == u"html")
                l.lingua = a.value(QStringLiteral("lang")).toString();
            else if (n == u"meta" && a.hasAttribute(QStringLiteral("charset")))
                l.charset = a.value(QStringLiteral("charset")).toString();
            else if (n == u"title")
                inTitolo = true;
            else if (n == u"h2")
                inSezione = true;
            else if (QStringList{"script", "iframe", "frame", "frameset", "img", "object", "embed"}.contains(n))
                l.vietati << n;
            for (const char* attributo : {"href", "src"})
                if (a.hasAttribute(QLatin1String(attributo)))
                    l.collegamenti << a.value(QLatin1String(attributo)).toString();
            // Each start tag empties the buffer, so a heading does not pick up the paragraph text
            // that came before it.
            testo.clear();
        } else if (x.isCharacters()) {
            // Added rather than assigned, because the text of one element can arrive in several
            // pieces, for instance when a comment splits it.
            testo += x.text();
            // The reader hands over decoded text, so this matches a mark written with an escaped
            // ampersand. A bare one would already make the page malformed.
            if (x.text().contains(QLatin1String("&?")))
                l.accelerati = true;
        } else if (x.isEndElement()) {
            if (inTitolo && x.name() == u"title")
                l.titolo = testo.simplified();
            if (inSezione && x.name() == u"h2")
                l.sezioni << testo.simplified();
            inTitolo = inSezione = false;
        }
    }
    // The loop also ends at the first XML fault, because atEnd() is true once an error is raised.
    // This check tells that case from a page read in full.
    if (x.hasError())
        l.errore = QStringLiteral("riga %1: %2").arg(x.lineNumber()).arg(x.errorString());
    return l;
}

// The file a relative link names, or an empty string when the link leaves the help.
QString Destinazione(const QString& pagina, const QString& link)
{
    // From html/X.htm, "Novita.htm#iva" gives html/Novita.htm since the path leaves out the
    // fragment, "#iva" gives X.htm itself, and "mailto:..." gives an empty string because it has a
    // scheme. A link such as "../../x.htm" is still resolved here; SottoGuida is what turns it
    // down.
    const QUrl url(link);
    if (link.startsWith(QLatin1Char('/')) || link.startsWith(QLatin1Char('\\')) || !url.scheme().isEmpty() || !url.host().isEmpty())
        return QString();
    const QString percorso = url.path();
    if (percorso.isEmpty())
        return pagina;  // a place in the same page
    // Resolved against the folder of the linking page, not the working folder. Cleaning removes
    // the ".." steps, so one file has one spelling, which raggiungibili() needs because it uses
    // these paths as set keys.
    return QDir::cleanPath(QFileInfo(pagina).absoluteDir().absoluteFilePath(percorso));
}

bool SottoGuida(const QString& file)
{
    // The final slash keeps a sibling folder whose name merely begins with Guida from matching.
    const QString guida = QDir(CartellaGuida()).canonicalPath() + QLatin1Char('/');
    // Symbolic links are resolved before the comparison, so a link placed in the help but pointing
    // elsewhere is refused. The canonical path is empty for a file that does not exist, which
    // gives false.
    const QString vero = QFileInfo(file).canonicalFilePath();
    return !vero.isEmpty() && vero.startsWith(guida);
}

// The sources' folder, as the build folder's cache records it.
QString CartellaSorgenti()
{
    // Looks for the cache line of the form CMAKE_HOME_DIRECTORY:TYPE=path and returns what follows
    // the first equals sign, so a path holding another one stays whole. The result is empty when
    // the cache cannot be opened or has no such line.
    QFile cache(AmbienteTest::CartellaBinari() + QStringLiteral("/CMakeCache.txt"));
    if (!cache.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    while (!cache.atEnd()) {
        const QString riga = QString::fromUtf8(cache.readLine()).trimmed();
        if (riga.startsWith(QLatin1String("CMAKE_HOME_DIRECTORY:")))
            return riga.mid(riga.indexOf(QLatin1Char('=')) + 1);
    }
    return QString();
}

}  // namespace

// Checks the help as it lies in the build folder, so the build must have put it there first.
// QtTest pairs pagina and finestraPrincipale with the functions of the same name ending in _data
// and runs them once for each row. cartellaProgramma() does its writing in a temporary folder, so
// the build's help is not altered.
class TestPagineGuida : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(QLatin1String("This plugin does not support")); }

    // The list of topics, the pages of the folder and the program's topics are the same names.
    void elenco()
    {
        QVERIFY(QDir(CartellaGuida()).exists());
        const QStringList attese = Pagine();
        // A fixed count, so a topic cannot drop out of the table, the list and the folder together
        // unnoticed. A new topic needs its table entry, its line in argomenti.txt, its page and
        // this number raised.
        QCOMPARE(attese.size(), 162);
        // A name entered twice in the table would leave the set one short, at 161.
        QCOMPARE(QSet<QString>(attese.cbegin(), attese.cend()).size(), 162);

        QFile f(CartellaGuida() + QStringLiteral("/argomenti.txt"));
        QVERIFY(f.open(QIODevice::ReadOnly | QIODevice::Text));
        QStringList elencate;
        const QRegularExpression classe(QStringLiteral("^frm[A-Za-z0-9]+$"));
        while (!f.atEnd()) {
            // Trimming removes the line end too, so a blank line is really empty at the next test.
            const QString riga = QString::fromUtf8(f.readLine()).trimmed();
            if (riga.isEmpty() || riga.startsWith(QLatin1Char('#')))
                continue;
            // A line holds a page name and then one or more window classes, separated by blanks,
            // as in "Novita.htm frmMain". Repeated blanks do not produce empty parts.
            const QStringList parti = riga.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            elencate << parti.constFirst();
            QVERIFY2(parti.size() > 1, qPrintable(riga + QStringLiteral(": nessuna finestra")));
            for (const QString& p : parti.mid(1))
                QVERIFY2(classe.match(p).hasMatch(), qPrintable(riga));
            // The index and the two general pages belong to the main window and to no other.
            if (FormaPropria.contains(parti.constFirst()))
                QCOMPARE(parti.mid(1), QStringList{QStringLiteral("frmMain")});
        }
        // Duplicates are kept, so a page listed on two lines fails the comparison. Its windows
        // must share one line.
        std::sort(elencate.begin(), elencate.end());
        QCOMPARE(elencate, attese);

        QStringList presenti = QDir(CartellaGuida() + QStringLiteral("/html")).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
        // The stylesheet has to be there and is the one file allowed beside the pages. Another
        // stray file would stay in the list and break the comparison below.
        QVERIFY(presenti.removeOne(QStringLiteral("stile.css")));
        // The name order used by QDir need not be that of QString's comparison, so the list is
        // sorted again the way Pagine() does it.
        std::sort(presenti.begin(), presenti.end());
        QCOMPARE(presenti, attese);
        QVERIFY(QFileInfo(CartellaGuida() + QStringLiteral("/Prevaro/html/Default.htm")).isFile());
    }

    // Each page: well formed, Italian, UTF-8, a title, its sections, links only inside the help.
    void pagina_data()
    {
        QTest::addColumn<QString>("file");
        // One row for each page, so a failure carries the page name and the remaining pages are
        // still checked. Paths are relative to the Guida folder.
        for (const QString& p : Pagine())
            QTest::newRow(qPrintable(p)) << QStringLiteral("html/") + p;
        QTest::newRow("Prevaro") << QStringLiteral("Prevaro/html/Default.htm");
    }
    void pagina()
    {
        QFETCH(QString, file);
        const QString percorso = CartellaGuida() + QLatin1Char('/') + file;
        const Lettura l = Leggi(percorso);
        // Comes before the other checks because after a read fault the fields are incomplete, and
        // a missing title or section would hide the real cause.
        QVERIFY2(l.errore.isEmpty(), qPrintable(l.errore));
        QCOMPARE(l.lingua, QStringLiteral("it"));
        QCOMPARE(l.charset.toLower(), QStringLiteral("utf-8"));
        QVERIFY(!l.titolo.isEmpty());
        QCOMPARE(l.vietati, QStringList());
        QVERIFY2(!l.accelerati, "the help button is shown as \"?\"");
        // The five characters removed are "html/", so "html/Novita.htm" is looked up as
        // "Novita.htm" and is let off. "Prevaro/html/Default.htm" does not begin with that folder
        // and must have the usual sections despite its name. Headings after the first four are
        // free.
        if (!(file.startsWith(QLatin1String("html/")) && FormaPropria.contains(file.mid(5))))
            QCOMPARE(l.sezioni.mid(0, Sezioni.size()), Sezioni);
        for (const QString& link : l.collegamenti) {
            const QString arrivo = Destinazione(percorso, link);
            QVERIFY2(!arrivo.isEmpty(), qPrintable(link + QStringLiteral(": esce dalla guida")));
            // The target must exist and, with symbolic links resolved, lie under Guida. This holds
            // for stylesheets as much as for pages.
            QVERIFY2(QFileInfo(arrivo).isFile() && SottoGuida(arrivo), qPrintable(link + QStringLiteral(": non trovato nella guida")));
        }
    }

    // Links from the index reach every page of the program's help.
    void raggiungibili()
    {
        const QString html = CartellaGuida() + QStringLiteral("/html/");
        // The visit starts from the index, which goes into the visited set at once and so counts
        // as reached without a link back to it.
        QStringList daVisitare{QDir::cleanPath(html + QStringLiteral("Default.htm"))};
        QSet<QString> viste(daVisitare.cbegin(), daVisitare.cend());
        while (!daVisitare.isEmpty()) {
            const QString pagina = daVisitare.takeFirst();
            for (const QString& link : Leggi(pagina).collegamenti) {
                const QString arrivo = Destinazione(pagina, link);
                // Targets that are not existing .htm files are passed over here, since pagina() is
                // the test that reports dead links. A page is marked when it is queued, not when
                // it is read, so pages that link to each other are read once and the visit ends.
                if (arrivo.endsWith(QLatin1String(".htm")) && QFileInfo(arrivo).isFile() && !viste.contains(arrivo)) {
                    viste.insert(arrivo);
                    daVisitare << arrivo;
                }
            }
        }
        QStringList mancanti;
        for (const QString& p : Pagine())
            if (!viste.contains(QDir::cleanPath(html + p)))
                mancanti << p;
        QCOMPARE(mancanti, QStringList());
    }

    // The main window's help menu and F1 open their pages of the installed help.
    void finestraPrincipale_data()
    {
        QTest::addColumn<QString>("voce");
        QTest::addColumn<QString>("pagina");
        QTest::newRow("guida in linea") << QStringLiteral("mnuGuida") << QStringLiteral("Default.htm");
        QTest::newRow("novità") << QStringLiteral("mnuNovita") << QStringLiteral("Novita.htm");
        QTest::newRow("uso della guida") << QStringLiteral("mnuUsoGuida") << QStringLiteral("UsoGuida.htm");
        // An empty command tells the test to press the key instead of running a menu entry.
        QTest::newRow("F1") << QString() << QStringLiteral("Default.htm");
    }
    void finestraPrincipale()
    {
        QFETCH(QString, voce);
        QFETCH(QString, pagina);
        AmbienteTest amb;
        modFinestre::ImpostaCartellaProgramma(AmbienteTest::CartellaBinari());
        QStringList aperte;
        // Takes the place of the real opener: it notes the path and reports success, so no viewer
        // starts. The opener it replaces is kept and put back below.
        const modFinestre::ApriPagina prima = modFinestre::ImpostaApertura([&](const QString& file) {
            aperte << file;
            return true;
        });
        {
            // Lives in an inner block, so the window is destroyed while the recording opener is
            // still in place.
            frmMain w;
            w.show();
            if (voce.isEmpty()) {
                w.activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(&w));
                // The key goes to the widget that has the focus, as it would from the keyboard, or
                // to the window itself when none has it.
                QTest::keyClick(w.focusWidget() ? w.focusWidget() : static_cast<QWidget*>(&w), Qt::Key_F1);
            } else {
                w.EseguiComando(voce);
            }
        }
        modFinestre::ImpostaApertura(prima);
        // Comparing the whole list also proves that the page was opened exactly once.
        QCOMPARE(aperte, QStringList{QDir::cleanPath(CartellaGuida() + QStringLiteral("/html/") + pagina)});
        QVERIFY(amb.messaggi.mostrati.isEmpty());
    }

    // The start script's copy step puts every page in the program folder; a folder that
    // already holds a firm gets no example firm.
    void cartellaProgramma()
    {
        const QString sorgenti = CartellaSorgenti();
        // Stops here, showing the folder found, when the source folder is unknown or does not hold
        // the script.
        QVERIFY2(QFileInfo(sorgenti + QStringLiteral("/scripts/prepara_programma.sh")).isFile(), qPrintable(sorgenti));
        QTemporaryDir programma;
        QVERIFY(programma.isValid());
        // Plays the firm already present. The last check expects it to be the one AZ_ folder left
        // after the script has run.
        QVERIFY(QDir(programma.path()).mkpath(QStringLiteral("AZ_Presente")));
        QVERIFY(QDir(programma.path()).mkpath(QStringLiteral("Guida/html")));
        // A page that is not among the topics, as an older help could leave behind. The comparison
        // with Pagine() passes only if the script removes it.
        QFile vecchia(programma.filePath(QStringLiteral("Guida/html/Tolta.htm")));
        QVERIFY(vecchia.open(QIODevice::WriteOnly));
        vecchia.close();
        QProcess p;
        // The script takes the build folder first and the program folder second.
        p.start(QStringLiteral("bash"), {sorgenti + QStringLiteral("/scripts/prepara_programma.sh"), AmbienteTest::CartellaBinari(),
                                         programma.path()});
        QVERIFY(p.waitForFinished(120000));
        // A crash and a non-zero exit code both fail, and the script's own error text becomes the
        // failure message.
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, p.readAllStandardError().constData());
        QStringList presenti = QDir(programma.filePath(QStringLiteral("Guida/html"))).entryList(QDir::Files, QDir::Name);
        QVERIFY(presenti.removeOne(QStringLiteral("stile.css")));
        std::sort(presenti.begin(), presenti.end());
        QCOMPARE(presenti, Pagine());
        QVERIFY(QFileInfo(programma.filePath(QStringLiteral("Guida/Prevaro/html/Default.htm"))).isFile());
        QCOMPARE(QDir(programma.path()).entryList({QStringLiteral("AZ_*")}, QDir::Dirs), QStringList{QStringLiteral("AZ_Presente")});
    }
};

// The test class is declared in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(TestPagineGuida)
#include "tst_PagineGuida.moc"
