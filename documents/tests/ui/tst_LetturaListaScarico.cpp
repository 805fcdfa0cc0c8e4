// The rows editor reading an unloading list of Movim.mdb (a fake of its tables: no Jet file with
// the lists can be made here), the list chooser and the list window.
#include <QtTest>

#include <QAction>
#include <QCryptographicHash>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

#include "FinestreModali.h"
#include "Fixture.h"
#include "core/StackParametri.h"
#include "core/modDatabase.h"
#include "core/modOpzioni.h"
#include "documents/frmRigheDocumenti.h"
#include "documents/ui/ModelloRigheDocumento.h"
#include "warehouse/frmScegliListaScarico.h"
#include "warehouse/frmVisualizzaListaScarico.h"
#include "warehouse/tests/ArchivioListeProva.h"

namespace {

// Reads unloading lists into the rows editor through the chooser a user would see, and opens the
// chooser and the list window alone. Before each test init builds a company with three articles
// and puts the fake archive in place; the test fills the lists it needs and then opens the
// windows. Chooser and list window exchange values through StackParametri, so what is pushed, and
// in which order, is part of what is tested. The editor's tests go through LeggiDalMenu, then
// compare the rows and the messages shown.
void File(const QString& nome, const QByteArray& testo)
{
    QFile f(nome);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(testo);
}

// Gives the SHA-256 of the content, so that a test can compare the archive before and after a
// reading. A file that does not open gives an empty array.
QByteArray Impronta(const QString& nome)
{
    QFile f(nome);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Collects the texts in the model's row order and as displayed, so the expected values carry the
// screen's formats, such as a decimal comma.
QStringList Colonna(const QTableView* griglia, int colonna)
{
    QStringList testi;
    for (int r = 0; r < griglia->model()->rowCount(); ++r)
        testi << griglia->model()->index(r, colonna).data().toString();
    return testi;
}

// Expected both when the archive is missing and when it is not a Jet file.
const QString Illeggibile = QStringLiteral("Impossibile leggere l'archivio delle liste di scarico Movim.mdb");
// The position matters: init gives article i the barcode 8001 + i, and the test with 250 readings
// finds the expected code again with n % 3.
const char* const CodiciArticoli[] = {"VITE", "DADO", "BULLONE"};

}  // namespace

class TestLetturaListaScarico : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(QLatin1String("This plugin does not support")); }
    void init();
    void cleanup();
    void listeDallaPiuRecente();
    void sceltaDellaLista_data();
    void sceltaDellaLista();
    void barcodeSenzaArticolo();
    void duecentocinquantaRigheInOrdine();
    void stessaListaDueVolte();
    void archivioIlleggibile_data();
    void archivioIlleggibile();

private:
    // Reads list `id` through the editor's menu, the chooser answering on that list; the
    // chooser's openings are counted.
    int LeggiDalMenu(frmRigheDocumenti& f, int id);

    // Declared before liste, so that it is also destroyed after it.
    std::unique_ptr<AmbienteTest> amb;
    // While it exists the lists come from the fake tables; archivioIlleggibile drops it to have
    // the file itself read.
    std::unique_ptr<ListeProva> liste;
};

void TestLetturaListaScarico::init()
{
    amb = std::make_unique<AmbienteTest>();
    amb->EntraInDitta(QStringLiteral("Liste"));
    QVERIFY(modDatabase::ApriDatabase());
    amb->contesto.Opzioni = modOpzioni::OpzioniPredefinite();
    // For i = 0 this stores VITE, described "vite", with barcode 8001; for i = 2 BULLONE with
    // 8003. The lower case description lets a test tell it from the code.
    for (int i = 0; i < 3; ++i)
        amb->contesto.Db().Esegui(QStringLiteral("INSERT INTO Magazzino (Codice, Descrizione, Barcode, UM, PrezzoNetto, Note2Descr) "
                                                 "VALUES (?, ?, ?, 'PZ', 2, 0)"),
                                  {QString::fromLatin1(CodiciArticoli[i]), QString::fromLatin1(CodiciArticoli[i]).toLower(), QString::number(8001 + i)});
    File(QStringLiteral("TermSerM.txt"), "1\r\n");
    // Plain text, not a Jet database: the file has to exist for the lists to be offered, while
    // their content comes from liste.
    File(QStringLiteral("Movim.mdb"), "un file che solo la prova legge");
    liste = std::make_unique<ListeProva>();
}

// Takes things down in the reverse order of init. liste may already be empty after
// archivioIlleggibile, and resetting it again does nothing.
void TestLetturaListaScarico::cleanup()
{
    liste.reset();
    amb.reset();
}

int TestLetturaListaScarico::LeggiDalMenu(frmRigheDocumenti& f, int id)
{
    // The handler must be in place before the menu entry is triggered, because the chooser opens
    // and is answered inside trigger().
    GestoreFinestre<frmScegliListaScarico> scelta([id](frmScegliListaScarico& s, const bool&) {
        const QStringList descrizioni = Colonna(s.DBGrid1, 1);
        // The row is looked up by description because the chooser sorts by date, not by number. A
        // list read through here must therefore be called "Lista " followed by its id.
        const int riga = int(descrizioni.indexOf(QStringLiteral("Lista ") + QString::number(id)));
        if (riga < 0)
            return;
        s.DBGrid1->setCurrentIndex(s.DBGrid1->model()->index(riga, 0));
        s.cmdOk->click();
    });
    // The first entry reads the lists; the second is the one that reads a terminal.
    f.mnuBarcode->actions().at(0)->trigger();
    return scelta.aperte;
}

// The dates are chosen so that the right order, 2, 1, 3, is neither that of insertion nor that of
// the ids, in either direction.
void TestLetturaListaScarico::listeDallaPiuRecente()
{
    liste->Lista(1, QStringLiteral("2024-05-02 09:15:00"), QStringLiteral("Lista 1"));
    liste->Lista(2, QStringLiteral("2024-05-03 18:40:00"), QStringLiteral("Lista 2"));
    liste->Lista(3, QStringLiteral("2024-04-30 07:00:00"), QStringLiteral("Lista 3"));
    frmScegliListaScarico s;
    QCOMPARE(Colonna(s.DBGrid1, 0), (QStringList{"03/05/2024 18:40", "02/05/2024 09:15", "30/04/2024 07:00"}));
    QCOMPARE(Colonna(s.DBGrid1, 1), (QStringList{"Lista 2", "Lista 1", "Lista 3"}));
    QCOMPARE(s.windowTitle(), QStringLiteral("Selezione lista di scarico"));
}

void TestLetturaListaScarico::sceltaDellaLista_data()
{
    QTest::addColumn<int>("liste");
    QTest::addColumn<QString>("pulsante");
    QTest::addColumn<qint32>("scelta");
    QTest::addColumn<bool>("chiusa");
    // The lists are dated 1 and 2 May and the newest comes first, so the second row is list 1.
    QTest::newRow("OK sulla seconda") << 2 << "cmdOk" << qint32(1) << true;
    QTest::newRow("Annulla") << 2 << "cmdAbort" << qint32(-1) << true;
    // With nothing to choose OK leaves the window open, and the -1 arrives only when the test
    // closes it.
    QTest::newRow("OK senza liste") << 0 << "cmdOk" << qint32(-1) << false;
}

void TestLetturaListaScarico::sceltaDellaLista()
{
    // Whichever way it closes, the chooser pushes one value: the list, or -1.
    QFETCH(int, liste);
    QFETCH(QString, pulsante);
    // QFETCH declares a local liste, the number of lists, which hides the member; hence this->.
    // The date pattern has room for one digit, so it serves up to 9 lists.
    for (int i = 1; i <= liste; ++i)
        this->liste->Lista(i, QStringLiteral("2024-05-0%1 10:00:00").arg(i), QStringLiteral("Lista ") + QString::number(i));
    // Taken before the window exists, so that the later comparison counts only what the chooser
    // pushed.
    const int prima = StackParametri::Numero();
    {
        frmScegliListaScarico s;
        s.show();
        s.DBGrid1->setCurrentIndex(s.DBGrid1->model()->index(1, 0));
        s.findChild<QPushButton*>(pulsante)->click();
        // Has to come before close(), which would hide the window in every case.
        QTEST(s.isHidden(), "chiusa");
        // Closes the window OK left open. For one already closed this must not push a second
        // value, which the count of prima + 1 checks.
        s.close();
    }
    QCOMPARE(StackParametri::Numero(), prima + 1);
    QTEST(StackParametri::Pop().toInt(), "scelta");
}

void TestLetturaListaScarico::barcodeSenzaArticolo()
{
    // Shown with an empty description; read into the document, skipped with its notice.
    liste->Lista(5, QStringLiteral("2024-05-02 09:15:00"), QStringLiteral("Lista 5"));
    // Stored as 2, 1, 3 to show that the order comes from the row number. Quantities are texts
    // with a decimal point: 1.5 is displayed as 1,5.
    liste->Riga(5, 2, QStringLiteral("9999"), QStringLiteral("4"));
    liste->Riga(5, 1, QStringLiteral("8001"), QStringLiteral("1.5"));
    liste->Riga(5, 3, QStringLiteral("8003"), QStringLiteral("2"));
    // The list window takes its date, description and id from the stack, so they are pushed in
    // this order before it is built.
    StackParametri::Push(QDateTime(QDate(2024, 5, 2), QTime(9, 15)));
    StackParametri::Push(QStringLiteral("Lista 5"));
    StackParametri::Push(5);
    {
        frmVisualizzaListaScarico v;
        QCOMPARE(v.txtData->text(), QStringLiteral("02/05/2024 09:15"));
        QCOMPARE(v.txtDescrizione->text(), QStringLiteral("Lista 5"));
        QCOMPARE(Colonna(v.DBGrid1, 0), (QStringList{"8001", "9999", "8003"}));
        QCOMPARE(Colonna(v.DBGrid1, 1), (QStringList{"vite", "", "bullone"}));
        QCOMPARE(Colonna(v.DBGrid1, 2), (QStringList{"1,5", "4", "2"}));
    }
    VociDocumento voci;
    frmRigheDocumenti f(amb->contesto, ArgomentiRigheDocumenti(), voci);
    QVERIFY(f.cmdBarcode->isVisibleTo(&f));
    QCOMPARE(LeggiDalMenu(f, 5), 1);
    // Three readings give two rows: 9999 matches no article and leaves no gap between the other
    // two.
    QCOMPARE(f.Righe().size(), 2);
    QCOMPARE(f.Righe().at(0).Codice, QStringLiteral("VITE"));
    QCOMPARE(f.Righe().at(1).Codice, QStringLiteral("BULLONE"));
    QCOMPARE(amb->messaggi.Testi(), QStringList{QStringLiteral("Articolo 9999 non registrato")});
}

void TestLetturaListaScarico::duecentocinquantaRigheInOrdine()
{
    // More readings than the editor's first slots; stored in reverse, read by NumeroRiga, after
    // the document's rows less its trailing empty ones.
    liste->Lista(9, QStringLiteral("2024-05-02 09:15:00"), QStringLiteral("Lista 9"));
    // Reading n has barcode 8001 + n % 3 and quantity n: reading 1 is 8002, DADO, and reading 3 is
    // 8001, VITE. The quantity is different in each one, so a swapped or lost reading shows.
    for (int n = 250; n >= 1; --n)
        liste->Riga(9, n, QString::number(8001 + n % 3), QString::number(n));
    RigaDocumento testo;
    testo.Descrizione = QStringLiteral("Intestazione");
    VociDocumento voci{testo, RigaDocumento(), RigaDocumento()};
    frmRigheDocumenti f(amb->contesto, ArgomentiRigheDocumenti(), voci);
    QCOMPARE(LeggiDalMenu(f, 9), 1);
    // The two empty rows at the end are dropped and the heading stays: 1 + 250 = 251.
    QCOMPARE(f.Righe().size(), 251);
    QCOMPARE(f.Righe().first().Descrizione, QStringLiteral("Intestazione"));
    // The heading holds index 0, so reading n is found at index n.
    for (int n = 1; n <= 250; ++n) {
        const RigaDocumento& r = f.Righe().at(n);
        QCOMPARE(r.Codice, QLatin1String(CodiciArticoli[n % 3]));
        QCOMPARE(modRigheDocumento::TestoNumero(r.Quantita), QString::number(n));
    }
    QVERIFY(amb->messaggi.Testi().isEmpty());
    QCOMPARE(f.Modello().rowCount(), 252);  // the rows and the new-row line
}

void TestLetturaListaScarico::stessaListaDueVolte()
{
    liste->Lista(4, QStringLiteral("2024-05-02 09:15:00"), QStringLiteral("Lista 4"));
    liste->Riga(4, 1, QStringLiteral("8002"), QStringLiteral("3"));
    liste->Riga(4, 2, QStringLiteral("8001"), QStringLiteral("0.30000001"));
    // Copies of the fake tables, with the file's hash and time below, taken before the editor
    // runs: reading a list must change none of them.
    const ArchivioJet::Righe testate = liste->dati().testate.righe;
    const ArchivioJet::Righe righe = liste->dati().righe.righe;
    const QByteArray impronta = Impronta(QStringLiteral("Movim.mdb"));
    const QDateTime modificato = QFileInfo(QStringLiteral("Movim.mdb")).lastModified();
    VociDocumento voci;
    frmRigheDocumenti f(amb->contesto, ArgomentiRigheDocumenti(), voci);
    QCOMPARE(LeggiDalMenu(f, 4), 1);
    QCOMPARE(LeggiDalMenu(f, 4), 1);
    QCOMPARE(f.Righe().size(), 4);
    // The second reading is appended as it is: 2 + 2 = 4 rows, with no quantities added together.
    QCOMPARE(f.Righe().mid(2), f.Righe().mid(0, 2));
    // The list's 0.30000001 comes out as 0,3.
    QCOMPARE(modRigheDocumento::TestoNumero(f.Righe().at(1).Quantita), QStringLiteral("0,3"));
    QCOMPARE(liste->dati().testate.righe, testate);
    QCOMPARE(liste->dati().righe.righe, righe);
    QCOMPARE(Impronta(QStringLiteral("Movim.mdb")), impronta);
    QCOMPARE(QFileInfo(QStringLiteral("Movim.mdb")).lastModified(), modificato);
}

void TestLetturaListaScarico::archivioIlleggibile_data()
{
    QTest::addColumn<bool>("mancante");
    QTest::newRow("file mancante") << true;
    QTest::newRow("file non Jet, letto davvero") << false;
}

void TestLetturaListaScarico::archivioIlleggibile()
{
    // The message, no chooser, nothing added.
    QFETCH(bool, mancante);
    if (mancante)
        QVERIFY(QFile::remove(QStringLiteral("Movim.mdb")));
    else
        liste.reset();
    RigaDocumento testo;
    testo.Descrizione = QStringLiteral("Intestazione");
    VociDocumento voci{testo, RigaDocumento()};
    frmRigheDocumenti f(amb->contesto, ArgomentiRigheDocumenti(), voci);
    QCOMPARE(LeggiDalMenu(f, 1), 0);
    QCOMPARE(amb->messaggi.Testi(), QStringList{Illeggibile});
    // Even the empty row at the end is still there, since it is dropped only when readings are
    // appended.
    QCOMPARE(f.Righe(), voci);
}

QTEST_MAIN(TestLetturaListaScarico)
#include "tst_LetturaListaScarico.moc"
