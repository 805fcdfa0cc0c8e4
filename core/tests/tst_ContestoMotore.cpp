// Engine code takes the context as an argument: the ambient names of core/Contesto.h (views of
// the current context kept for window code) must not appear in any engine file of the tree, nor
// the current context itself, the ambient connection or a message box: engine routines give
// their notices back and the window shows them.
// The folders are layered: nothing in platform/ includes a header of core/ or of a subsystem
// above, nothing in core/ one of a subsystem above.

#include <QtTest>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>

namespace {

// The folder holding CMakeLists.txt, found from this file's place in the tree.
QString CartellaSorgenti()
{
    const QString contesto = QFINDTESTDATA("../Contesto.h");
    if (contesto.isEmpty())
        return QString();
    QDir d = QFileInfo(contesto).dir();
    return d.cdUp() && d.exists(QStringLiteral("CMakeLists.txt")) ? d.absolutePath() : QString();
}

QString Leggi(const QString& percorso)
{
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// The names `#define`d in core/Contesto.h.
QStringList NomiAmbiente(const QString& contesto)
{
    QStringList nomi;
    static const QRegularExpression define(QStringLiteral(R"(^\s*#\s*define\s+(\w+)\s)"), QRegularExpression::MultilineOption);
    for (auto m = define.globalMatch(contesto); m.hasNext();)
        nomi << m.next().captured(1);
    return nomi;
}

// The text with comments, string and character literals and preprocessor lines blanked, line
// breaks kept so that line numbers stay right.
QString SoloCodice(const QString& testo)
{
    QString out;
    out.reserve(testo.size());
    enum class Stato { Codice, Riga, Blocco, Stringa, Carattere } stato = Stato::Codice;
    bool inizioRiga = true;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const QChar c = testo.at(i);
        const QChar dopo = i + 1 < testo.size() ? testo.at(i + 1) : QChar();
        if (c == u'\n') {
            if (stato == Stato::Riga)
                stato = Stato::Codice;
            out += c;
            inizioRiga = true;
            continue;
        }
        switch (stato) {
        case Stato::Codice:
            if (inizioRiga && c == u'#') {
                stato = Stato::Riga;
            } else if (c == u'/' && dopo == u'/') {
                stato = Stato::Riga;
            } else if (c == u'/' && dopo == u'*') {
                stato = Stato::Blocco;
                ++i;
            } else if (c == u'"') {
                stato = Stato::Stringa;
            } else if (c == u'\'') {
                stato = Stato::Carattere;
            } else {
                out += c;
            }
            break;
        case Stato::Riga:
            break;
        case Stato::Blocco:
            if (c == u'*' && dopo == u'/') {
                stato = Stato::Codice;
                ++i;
            }
            break;
        case Stato::Stringa:
        case Stato::Carattere:
            if (c == u'\\')
                ++i;
            else if (c == (stato == Stato::Stringa ? u'"' : u'\''))
                stato = Stato::Codice;
            break;
        }
        if (!c.isSpace())
            inizioRiga = false;
        out += stato == Stato::Codice ? QString() : QStringLiteral(" ");
    }
    return out;
}

// "line: name" for each use of one of `nomi` in the code of `testo`.
QStringList Usi(const QString& testo, const QStringList& nomi)
{
    const QRegularExpression nome(QStringLiteral(R"(\b(%1)\b)").arg(nomi.join(u'|')));
    QStringList usi;
    const QStringList righe = SoloCodice(testo).split(u'\n');
    for (qsizetype n = 0; n < righe.size(); ++n)
        for (auto m = nome.globalMatch(righe.at(n)); m.hasNext();)
            usi << QString::number(n + 1) + QStringLiteral(": ") + m.next().captured(1);
    return usi;
}

// The subsystems listed in CMakeLists.txt, lowest first.
QStringList Sottosistemi(const QString& radice)
{
    static const QRegularExpression elenco(QStringLiteral(R"(set\(BREVIX_SUBSYSTEMS\s+([^)]*)\))"));
    const auto m = elenco.match(Leggi(radice + QStringLiteral("/CMakeLists.txt")));
    return m.hasMatch() ? m.captured(1).split(QRegularExpression(QStringLiteral(R"(\s+)")), Qt::SkipEmptyParts) : QStringList();
}

// "line: header" for each include of `testo` that names a header of one of `cartelle`, also
// through a relative path ("../documents/x.h").
QStringList IncludeDi(const QString& testo, const QStringList& cartelle)
{
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*[<\"]([^>\"]+)[>\"]"));
    QStringList trovati;
    const QStringList righe = testo.split(u'\n');
    for (qsizetype n = 0; n < righe.size(); ++n) {
        const auto m = include.match(righe.at(n));
        if (!m.hasMatch())
            continue;
        QStringList parti = m.captured(1).split(u'/', Qt::SkipEmptyParts);
        while (!parti.isEmpty() && (parti.first() == QLatin1String("..") || parti.first() == QLatin1String(".")))
            parti.removeFirst();
        if (parti.size() > 1 && cartelle.contains(parti.first()))
            trovati << QString::number(n + 1) + QStringLiteral(": ") + m.captured(1);
    }
    return trovati;
}

// The engine files: the files at the top of each subsystem folder listed in CMakeLists.txt,
// windows (frm*) excluded; ui/ and tests/ are below the top and never visited.
QStringList FileMotore(const QString& radice)
{
    QStringList file;
    for (const QString& cartella : Sottosistemi(radice)) {
        QDirIterator it(radice + u'/' + cartella, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files);
        while (it.hasNext()) {
            const QFileInfo f(it.next());
            if (!f.fileName().startsWith(QLatin1String("frm")))
                file << f.absoluteFilePath();
        }
    }
    file.removeAll(QDir(radice).absoluteFilePath(QStringLiteral("core/Contesto.h")));
    file.sort();
    return file;
}

// "line: use" for each reach of the engine code of `testo` into the current context
// (Contesto::Corrente), the ambient connection (a free or modDatabase:: call of Db(), not a
// context's or connection's own Db()) or the message boxes (modMessaggi::).
QStringList UsiAmbiente(const QString& testo)
{
    static const QRegularExpression uso(
        QStringLiteral(R"((\bContesto\s*::\s*Corrente\b)|(\bDb\s*\()|(\bmodMessaggi\s*::))"));
    // What stands before a call of Db(): a member access, or a qualification and its name.
    static const QRegularExpression prima(QStringLiteral(R"((\.|->)\s*$|(\w+)\s*::\s*$)"));
    QStringList usi;
    const QStringList righe = SoloCodice(testo).split(u'\n');
    for (qsizetype n = 0; n < righe.size(); ++n)
        for (auto m = uso.globalMatch(righe.at(n)); m.hasNext();) {
            const auto u = m.next();
            QString nome = QStringLiteral("modMessaggi::");
            if (u.hasCaptured(1)) {
                nome = QStringLiteral("Contesto::Corrente");
            } else if (u.hasCaptured(2)) {
                const auto p = prima.match(righe.at(n).left(u.capturedStart(2)));
                if (p.hasMatch() && (p.hasCaptured(1) || p.captured(2) != QLatin1String("modDatabase")))
                    continue;  // a context's or a connection's own, or another class's
                nome = QStringLiteral("Db()");
            }
            usi << QString::number(n + 1) + QStringLiteral(": ") + nome;
        }
    return usi;
}

// The seams that hold what the rule keeps out of the engine, each allowed the name it defines:
// the context, the ambient connection (which is the current context's) and the message boxes.
bool Cucitura(const QString& relativo, const QString& uso)
{
    static const QList<std::pair<QString, QStringList>> cuciture = {
        {QStringLiteral("Contesto::Corrente"), {QStringLiteral("core/Contesto.cpp"), QStringLiteral("core/modDatabase.cpp")}},
        {QStringLiteral("Db()"), {QStringLiteral("core/modDatabase.h"), QStringLiteral("core/modDatabase.cpp")}},
        // The message seam itself; the firm's opening and a unit of work's Riprova/Annulla, which
        // every engine routine runs under; the program's answers to a validation's questions.
        {QStringLiteral("modMessaggi::"),
         {QStringLiteral("core/modMessaggi.h"), QStringLiteral("core/modMessaggi.cpp"), QStringLiteral("core/modDatabase.cpp"),
          QStringLiteral("core/modErroriCondivisione.cpp"), QStringLiteral("core/Record.cpp")}},
    };
    for (const auto& [nome, file] : cuciture)
        if (uso.endsWith(QStringLiteral(": ") + nome))
            return file.contains(relativo);
    return false;
}

}  // namespace

class TestContestoMotore : public QObject {
    Q_OBJECT

private slots:
    void riconosceGliUsi_data();
    void riconosceGliUsi();
    void motoreSenzaNomiAmbiente();
    void riconosceAmbienteEMessaggi_data();
    void riconosceAmbienteEMessaggi();
    void motoreSenzaAmbienteNeMessaggi();
    void riconosceGliInclude_data();
    void riconosceGliInclude();
    void nessunLivelloIncludeQuelliSopra();
};

void TestContestoMotore::riconosceGliUsi_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QStringList>("usi");
    QTest::newRow("uso") << "int a;\nif (OpzioniProgramma.CDC) f();" << QStringList{"2: OpzioniProgramma"};
    QTest::newRow("due sulla riga") << "x = DatiSessione.AnnoIVA + UtenteCorrente.Id;"
                                    << QStringList{"1: DatiSessione", "1: UtenteCorrente"};
    QTest::newRow("argomento") << "f(c.Opzioni.CDC, c.Sessione);" << QStringList();
    QTest::newRow("nome del tipo") << "OpzioniProgrammaT& o = c.Opzioni;" << QStringList();
    QTest::newRow("commento") << "// reads OpzioniProgramma\n/* DatiSessione\n UtenteCorrente */ int a;" << QStringList();
    QTest::newRow("testo") << R"(s = "OpzioniProgramma \" DatiSessione"; c = '"'; ElencoUtenti;)" << QStringList{"1: ElencoUtenti"};
    QTest::newRow("include") << "#include \"core/DatiSessione.h\"\nDatiSessione.Anno;" << QStringList{"2: DatiSessione"};
}

void TestContestoMotore::riconosceGliUsi()
{
    QFETCH(QString, testo);
    QTEST(Usi(testo, {QStringLiteral("OpzioniProgramma"), QStringLiteral("DatiSessione"), QStringLiteral("UtenteCorrente"),
                      QStringLiteral("ElencoUtenti")}),
          "usi");
}

void TestContestoMotore::motoreSenzaNomiAmbiente()
{
    const QString radice = CartellaSorgenti();
    QVERIFY2(!radice.isEmpty(), "source tree not found from the test's own source file");
    const QStringList nomi = NomiAmbiente(Leggi(radice + QStringLiteral("/core/Contesto.h")));
    QVERIFY(nomi.contains(QStringLiteral("OpzioniProgramma")));
    const QStringList file = FileMotore(radice);
    // The engine of every subsystem is visited.
    for (const char* atteso : {"core/Record.cpp", "accounting/modConti.cpp", "warehouse/modMagazzino.cpp", "core/modImporti.cpp"})
        QVERIFY2(file.contains(QDir(radice).absoluteFilePath(QLatin1String(atteso))), atteso);
    QStringList trovati;
    for (const QString& f : file)
        for (const QString& uso : Usi(Leggi(f), nomi))
            trovati << QDir(radice).relativeFilePath(f) + u':' + uso;
    QVERIFY2(trovati.isEmpty(), qPrintable(QStringLiteral("\n") + trovati.join(u'\n')));
}

void TestContestoMotore::riconosceAmbienteEMessaggi_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QStringList>("usi");
    QTest::newRow("contesto corrente") << "f(Contesto::Corrente());\nContesto :: Corrente().Db();"
                                       << QStringList{"1: Contesto::Corrente", "2: Contesto::Corrente"};
    QTest::newRow("connessione ambiente") << "auto& c = Db();\nx = modDatabase::Db().Valore(s);\nusing modDatabase::Db;"
                                          << QStringList{"1: Db()", "2: Db()"};
    QTest::newRow("connessione del contesto") << "ctx.Db().Righe(s);\np->Db();\nc . Db();\ndb::Connessione& Contesto::Db()\nLeggiDb();"
                                              << QStringList();
    QTest::newRow("messaggi") << "modMessaggi::Messaggio(t);\nusing modMessaggi::Notifica;\nMessaggi::ErroreInterno(t);"
                              << QStringList{"1: modMessaggi::", "2: modMessaggi::"};
    QTest::newRow("commenti e testi") << "// Contesto::Corrente() and Db()\n/* modMessaggi::Messaggio */ s = \"Db()\";"
                                      << QStringList();
}

void TestContestoMotore::riconosceAmbienteEMessaggi()
{
    QFETCH(QString, testo);
    QTEST(UsiAmbiente(testo), "usi");
}

void TestContestoMotore::motoreSenzaAmbienteNeMessaggi()
{
    const QString radice = CartellaSorgenti();
    QVERIFY2(!radice.isEmpty(), "source tree not found from the test's own source file");
    const QStringList file = FileMotore(radice);
    QVERIFY(file.contains(QDir(radice).absoluteFilePath(QStringLiteral("core/modLetture.cpp"))));
    // One line per file and name, with the lines where it is used: the list stays readable.
    QStringList trovati;
    for (const QString& f : file) {
        const QString relativo = QDir(radice).relativeFilePath(f);
        QMap<QString, QStringList> righe;
        for (const QString& uso : UsiAmbiente(Leggi(f)))
            if (!Cucitura(relativo, uso))
                righe[uso.section(QStringLiteral(": "), 1)] << uso.section(QStringLiteral(": "), 0, 0);
        for (auto it = righe.cbegin(); it != righe.cend(); ++it)
            trovati << relativo + QStringLiteral(" ") + it.key() + QStringLiteral(" ") + it.value().join(u',');
    }
    QVERIFY2(trovati.isEmpty(), qPrintable(QStringLiteral("\n") + trovati.join(u'\n')));
}

void TestContestoMotore::riconosceGliInclude_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QStringList>("trovati");
    QTest::newRow("sopra") << "#include <QString>\n#include \"masterdata/modCliFor.h\"" << QStringList{"2: masterdata/modCliFor.h"};
    QTest::newRow("stesso livello") << "#include \"core/Contatori.h\"\n#include \"platform/Database.h\"" << QStringList();
    QTest::newRow("parentesi angolari") << "  #  include <documents/ui/Griglia.h>" << QStringList{"1: documents/ui/Griglia.h"};
    QTest::newRow("percorso relativo") << "#include \"../../warehouse/Articolo.h\"" << QStringList{"1: ../../warehouse/Articolo.h"};
    QTest::newRow("commento") << "// #include \"fiscal/x.h\"" << QStringList();
    QTest::newRow("nome simile") << "#include \"masterdataX/y.h\"\n#include \"accounting.h\"" << QStringList();
}

void TestContestoMotore::riconosceGliInclude()
{
    QFETCH(QString, testo);
    QTEST(IncludeDi(testo, {QStringLiteral("masterdata"), QStringLiteral("accounting"), QStringLiteral("warehouse"),
                            QStringLiteral("documents"), QStringLiteral("fiscal")}),
          "trovati");
}

void TestContestoMotore::nessunLivelloIncludeQuelliSopra()
{
    const QString radice = CartellaSorgenti();
    QVERIFY2(!radice.isEmpty(), "source tree not found from the test's own source file");
    const QStringList sottosistemi = Sottosistemi(radice);
    QCOMPARE(sottosistemi.mid(0, 2), (QStringList{QStringLiteral("platform"), QStringLiteral("core")}));
    for (const char* atteso : {"masterdata", "accounting", "warehouse", "documents", "fiscal"})
        QVERIFY2(sottosistemi.mid(2).contains(QLatin1String(atteso)), atteso);
    QStringList trovati;
    for (qsizetype livello = 0; livello < sottosistemi.size(); ++livello) {
        const QString& cartella = sottosistemi.at(livello);
        QVERIFY2(QDir(radice).exists(cartella), qPrintable(cartella));
        // Every folder after this one in the build's order stands above it.
        const QStringList sopra = sottosistemi.mid(livello + 1);
        int visitati = 0;
        // Tests are linked with the whole program and may reach any folder.
        QDirIterator it(radice + u'/' + cartella, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            const QString relativo = QDir(radice).relativeFilePath(f);
            if (relativo.split(u'/').contains(QLatin1String("tests")))
                continue;
            ++visitati;
            for (const QString& inc : IncludeDi(Leggi(f), sopra))
                trovati << relativo + u':' + inc;
        }
        QVERIFY2(visitati > 10, qPrintable(cartella));
    }
    QVERIFY2(trovati.isEmpty(), qPrintable(QStringLiteral("\n") + trovati.join(u'\n')));
}

QTEST_GUILESS_MAIN(TestContestoMotore)
#include "tst_ContestoMotore.moc"
