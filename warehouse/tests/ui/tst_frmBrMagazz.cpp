// The warehouse browse, its advanced search and the article chooser, headless.
#include <QtTest>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "DatiProva.h"
#include "FinestreModali.h"
#include "Fixture.h"
#include "core/StackParametri.h"
#include "core/frmMain.h"
#include "core/modDatabase.h"
#include "core/modFileIni.h"
#include "core/modOpzioni.h"
#include "core/modUtenti.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modScelte.h"
#include "masterdata/modCodiciIva.h"
#include "platform/Database.h"
#include "platform/ui/Modale.h"
#include "platform/ui/ModelloPaginato.h"
#include "warehouse/frmBrMagazz.h"
#include "warehouse/frmCopiaArticoliMagazzino.h"
#include "warehouse/frmEditMagazz.h"
#include "warehouse/frmEleMag.h"
#include "warehouse/frmRicercaMagazzino.h"
#include "warehouse/frmScArt.h"
#include "warehouse/ui/SceltaArticolo.h"

#include <sqlite3.h>

using modDatabase::Db;

namespace {

// Each test builds its own Banco before any window, since the windows read the database and the
// global options it prepares. A test that needs other options sets them after this constructor,
// which would overwrite them, and before creating the window.
struct Banco {
    AmbienteTest amb;
    qint64 fornitore = 0;
    // With false the archive holds the supplier but no articles, for tests that want an empty list
    // or insert their own numbered ones.
    explicit Banco(bool articoli = true)
    {
        amb.EntraInDitta(QStringLiteral("Alfa"));
        QVERIFY(modDatabase::ApriDatabase());
        // These three are globals that outlive a test. Resetting them here keeps an option,
        // external program or user right set by one test from reaching the next.
        OpzioniProgramma = modOpzioni::OpzioniPredefinite();
        ProgrammiEsterni = ProgrammiEsterniT();
        UtenteCorrente = UtenteProgramma();
        fornitore = datiprova::CliFor(QStringLiteral("BIANCHI"), QStringLiteral("F"));
        if (!articoli)
            return;
        // code | family | description | stock | band-2 mark-up
        for (const char* r : {"AB1|VITI|VITE M4|3|10", "AB2|VITI|VITE M5|0|20", "ABC|BULL|BULLONE|1|0",
                              "D'AB|VITI|VITE D'ACCIAIO|2|0", "X%1|ALTRO|SCONTO 100%|0|0"}) {
            // By family and then code the five articles run X%1, ABC, AB1, AB2, D'AB, the order
            // many tests expect. D'AB and X%1 carry characters with a meaning in SQL text and LIKE
            // patterns, and AB2 and X%1 have no stock.
            const QStringList p = QString::fromLatin1(r).split(QLatin1Char('|'));
            datiprova::Articolo(p[0], {{QStringLiteral("Famiglia"), p[1]}, {QStringLiteral("Descrizione"), p[2]},
                                       {QStringLiteral("Giacenza"), p[3].toDouble()}, {QStringLiteral("PrezzoNetto"), 10.0},
                                       {QStringLiteral("Ricar2"), p[4].toDouble()}});
        }
        // AB2 is the one article tied to BIANCHI, which makes it the sole result expected by
        // ricercaPerFornitore.
        datiprova::Inserisci(QStringLiteral("LinkMagazzinoFornitori"),
                             {{QStringLiteral("CodiceArticolo"), QStringLiteral("AB2")}, {QStringLiteral("IdClifor"), fornitore}});
    }
};

// Every modal window shown is handed to `azione`, then closed when still open.
class Finestre {
public:
    using Azione = std::function<void(QDialog*)>;
    // Replaces the modal handler for the lifetime of the object. The handler captures this, so the
    // object must stay in place while installed. Nested instances work because each keeps the
    // handler it found and the last one built is destroyed first.
    explicit Finestre(Azione azione = {}) : m_azione(std::move(azione))
    {
        m_prima = Modale::ImpostaGestore([this](QDialog* d) {
            // The window is shown rather than executed, so no modal loop waits for a user: the
            // action runs at once and the caller gets its result when the action returns. The name
            // is noted first, so nomi counts a window even if the action fails.
            d->show();
            nomi << d->objectName();
            if (m_azione)
                m_azione(d);
            // An action that just returns therefore amounts to cancelling. A window the action
            // closed itself keeps its own result, so an OK inside the action reaches the caller as
            // accepted.
            if (d->isVisible())
                d->reject();
            return d->result();
        });
    }
    ~Finestre() { Modale::ImpostaGestore(m_prima); }
    QStringList nomi;

private:
    Azione m_azione;
    Modale::Gestore m_prima;
};

// A window of another part standing in for the real one: it records what was pushed for it.
struct FinestraFinta {
    // The factory keeps the pointer to the caller's list, not this object, so the list must be
    // declared before the fake and outlive its registration.
    QString nome;
    QVariantList *ricevuti;
    FinestraFinta(const QString& n, QVariantList* r) : nome(n), ricevuti(r)
    {
        RegistroFinestre::Registra(nome, [r](QWidget* g) -> QDialog* {
            // Draining the stack when the window is created does what the real window would do
            // with its parameters, and lets cleanup() find it empty. Each value goes to the front,
            // so the one popped last comes first in the list, such as "C" in {"C", "D'AB"}.
            while (StackParametri::Numero() > 0)
                r->prepend(StackParametri::Pop());
            auto* d = new QDialog(g);
            // Finestre records object names, so a fake shows up in nomi as "finta" whatever window
            // it replaces.
            d->setObjectName(QStringLiteral("finta"));
            return d;
        });
    }
    ~FinestraFinta() { RegistroFinestre::Rimuovi(nome); }
};

// Reads the article codes from column 1, in grid order. With a paged model this covers the rows
// loaded so far, so a test on a long list loads them first or moves to the last article.
QStringList Griglia(const frmBrMagazz& br)
{
    QStringList c;
    QAbstractItemModel* m = br.DBGrid1->model();
    for (int r = 0; r < m->rowCount(); ++r)
        c << m->index(r, 1).data().toString();
    return c;
}

// A failed QVERIFY leaves this helper, not the calling test. The failure is recorded, but the test
// goes on from wherever the grid stands.
void Posiziona(frmBrMagazz& br, const QString& codice) { QVERIFY(br.VaiAlCodice(codice)); }

// Counts the stored articles, not the rows of the grid, so a deletion can be checked apart from
// what the browse shows.
int Articoli() { return Db().Valore(QStringLiteral("SELECT COUNT(*) FROM Magazzino")).toInt(); }

}  // namespace

// Qt Test runs each slot once per row of the matching _data slot, or once if there is none. The
// tests share no window or fixture object; what survives between them is the global state that
// Banco resets and the parameter stack that cleanup() checks.
class TestFrmBrMagazz : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(QLatin1String("This plugin does not support")); }
    // Runs after each test and each data row. A value left on the stack means a window was
    // prepared with a parameter it did not take, and the next window opened would receive it.
    void cleanup() { QCOMPARE(StackParametri::Numero(), 0); }

    void apertoDalComando();
    void opzioniNascondono();
    void percorsoModificaCodiceIva();
    void costoMedioRestaAlSuoPosto();
    void selezione_data();
    void selezione();
    void selezioneVuotaTieneLaLista();
    void pagineConFamiglieVuote();
    void pagineDellaDescrizione();
    void elimina_data();
    void elimina();
    void eliminaComponente();
    void elencoVuotoNonFaNulla();
    void comandiNonDisponibili_data();
    void comandiNonDisponibili();
    void comandiPerNome_data();
    void comandiPerNome();
    void dirittiComandi_data();
    void dirittiComandi();
    void programmaEsterno();
    void modificaSullElenco();
    void modificaInFondo_data();
    void modificaInFondo();
    void dopoLaFinestra_data();
    void dopoLaFinestra();
    void duplicaSullElenco();
    void ricercaAvanzata();
    void ricercaAvanzataSenzaRisultati();
    void ricercaPerFornitore();
    void sceltaArticolo();
    void sceltaVuotaOAnnullata_data();
    void sceltaVuotaOAnnullata();
    void sceltaSoloPresentiVuota();
    void sceltaPrezzoFascia();
    void sceltaValoriDanneggiati_data();
    void sceltaValoriDanneggiati();
};

void TestFrmBrMagazz::apertoDalComando()
{
    Banco b;
    QStringList codici;
    QString titolo;
    bool paginata = false;
    // QVERIFY and QCOMPARE inside this lambda leave the lambda alone, so the test continues after
    // a failure. What the window showed is copied to outer variables and compared below, where a
    // failure stops the test.
    Finestre f([&](QDialog* d) {
        auto* br = qobject_cast<frmBrMagazz*>(d);
        QVERIFY(br);
        titolo = br->windowTitle();
        codici = Griglia(*br);
        paginata = qobject_cast<ModelloPaginato*>(br->DBGrid1->model()) != nullptr;
        QCOMPARE(br->CodiceCorrente(), QStringLiteral("X%1"));
        // Keyboard focus can be read reliably only once the window is active, hence the wait
        // before hasFocus().
        QVERIFY(QTest::qWaitForWindowActive(br));
        QVERIFY(br->DBGrid1->hasFocus());
    });
    frmMain w;
    w.EseguiComando(QStringLiteral("mnuMagazzino"));
    QCOMPARE(f.nomi, QStringList{QStringLiteral("frmBrMagazz")});
    QCOMPARE(titolo, QStringLiteral("Magazzino"));
    // The families ALTRO, BULL, VITI decide the order before the codes do, which puts ABC ahead of
    // AB1. The first row, X%1, is the one current on opening.
    QCOMPARE(codici, (QStringList{"X%1", "ABC", "AB1", "AB2", "D'AB"}));
    QVERIFY(paginata);
    QVERIFY(b.amb.messaggi.mostrati.isEmpty());
}

void TestFrmBrMagazz::opzioniNascondono()
{
    Banco b;
    // Set before the browse is built, because the constructor is what shows or hides the commands
    // here; the window is not even shown.
    OpzioniProgramma.GestireGiornaleDiMagazzino = false;
    OpzioniProgramma.GestireQuantitaImpegnata = true;
    frmBrMagazz br;
    // isVisible() would be false for every child of a window that was not shown. isVisibleTo()
    // tells whether the button would appear with its window. Menu actions carry their own flag, so
    // isVisible() serves for them.
    for (QPushButton* p : {br.cmdCarico, br.cmdScarico, br.cmdMovMag})
        QVERIFY(!p->isVisibleTo(&br));
    QVERIFY(!br.mnuElencoMovimenti->isVisible());
    QVERIFY(!br.mnuSottoScorta->isVisible());
    QVERIFY(br.mnuImpegnaArticolo->isVisible());
    QVERIFY(br.cmdDistinta->isVisibleTo(&br));
}

// The refusal of a used VAT code sends to "Modifica codice I.V.A." by the captions the menus
// show: the main window's item that opens this window, then this window's own item.
void TestFrmBrMagazz::percorsoModificaCodiceIva()
{
    Banco b(false);
    // Captions hold an & before their shortcut letter, which the message to the user does not
    // show, so it is removed before comparing.
    const auto testo = [](const QString& t) { return QString(t).remove(QLatin1Char('&')); };
    frmMain w;
    auto* archivi = w.findChild<QMenu*>(QStringLiteral("mnuFile"));
    auto* magazzino = w.findChild<QAction*>(QStringLiteral("mnuMagazzino"));
    QVERIFY(archivi && magazzino);
    QVERIFY(archivi->actions().contains(magazzino));
    frmBrMagazz br;
    auto* azioni = br.findChild<QMenu*>(QStringLiteral("mnuAzioni"));
    QVERIFY(azioni && azioni->actions().contains(br.mnuModificaCodiceIva));
    // The sentence is built from the live captions, so renaming a menu, an item or the window
    // without adapting the message makes this fail. The two actions() checks above confirm that
    // each item really sits in the menu named for it.
    const QString atteso = QStringLiteral("con il menu \"%1/%2\" della finestra \"%3\" (menu \"%4/%5\" della finestra principale).")
                               .arg(testo(azioni->title()), testo(br.mnuModificaCodiceIva->text()), br.windowTitle(),
                                    testo(archivi->title()), testo(magazzino->text()));
    QVERIFY2(modCodiciIva::TestoCodiceUsato().endsWith(atteso), qPrintable(atteso));
}

void TestFrmBrMagazz::costoMedioRestaAlSuoPosto()
{
    // The inventory valued at the average cost: the period's dates appear below the two ways,
    // which stay where they were.
    Banco b;
    // frmEleMag takes the kind of list from the stack, so the value must be pushed before the
    // window is built. Were it left there, cleanup() would fail.
    StackParametri::Push(QStringLiteral("I"));
    frmEleMag f;
    f.show();
    // Showing or hiding a widget posts a layout request, and positions stay old until it is
    // delivered. The repeated passes also deliver requests raised by an earlier one, as happens
    // with nested layouts.
    const auto disponi = [] {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    };
    auto* valorizzata = f.findChild<QCheckBox*>(QStringLiteral("chkValor"));
    auto* medio = f.findChild<QRadioButton*>(QStringLiteral("optCostoMedio"));
    auto* ultimo = f.findChild<QRadioButton*>(QStringLiteral("optUltimoCosto"));
    auto* inizio = f.findChild<QWidget*>(QStringLiteral("txtDataValIni"));
    QVERIFY(valorizzata && medio && ultimo && inizio);
    valorizzata->click();
    disponi();
    QVERIFY(medio->isVisible());
    QVERIFY(!inizio->isVisible());
    // Where the options stand in their frame, and how far from the window's left edge.
    QWidget* riquadro = medio->parentWidget();
    // Positions inside the frame reveal options moving against each other but not a shift of the
    // frame itself. The distance from the window's left edge is therefore kept as well.
    const QPoint posto = medio->mapTo(riquadro, QPoint(0, 0));
    const QPoint postoUltimo = ultimo->mapTo(riquadro, QPoint(0, 0));
    const int sinistra = medio->mapTo(&f, QPoint(0, 0)).x();
    medio->click();
    disponi();
    QVERIFY(inizio->isVisible());
    QVERIFY(inizio->mapTo(riquadro, QPoint(0, 0)).y() > posto.y());  // laid out, on the next line
    QCOMPARE(medio->mapTo(riquadro, QPoint(0, 0)), posto);
    QCOMPARE(ultimo->mapTo(riquadro, QPoint(0, 0)), postoUltimo);
    QCOMPARE(medio->mapTo(&f, QPoint(0, 0)).x(), sinistra);
    // Going back to the last cost hides the dates again, and the options must not have moved on
    // the way back either.
    ultimo->click();
    disponi();
    QVERIFY(!inizio->isVisible());
    QCOMPARE(medio->mapTo(riquadro, QPoint(0, 0)), posto);
}

void TestFrmBrMagazz::selezione_data()
{
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QString>("famiglia");
    QTest::addColumn<QString>("descrizione");
    QTest::addColumn<bool>("presenti");
    QTest::addColumn<QStringList>("attesi");
    // ABC starts with AB too, but its description is BULLONE, so the two filters together leave
    // AB1 and AB2.
    QTest::newRow("codice e descrizione") << "AB" << "" << "VITE" << false << QStringList{"AB1", "AB2"};
    // A search by description alone also sorts by it: VITE D'ACCIAIO, VITE M4, VITE M5, which puts
    // D'AB first although its code is the last of the three.
    QTest::newRow("descrizione per descrizione") << "" << "" << "VITE" << false << QStringList{"D'AB", "AB1", "AB2"};
    // With the text filters empty the list keeps the family order, less AB2 and X%1, whose stock
    // is 0.
    QTest::newRow("solo presenti, filtri vuoti") << "" << "" << "" << true << QStringList{"ABC", "AB1", "D'AB"};
    // The family filter matches from the start of the text: VI finds VITI. AB2 belongs to it but
    // has no stock.
    QTest::newRow("famiglia e presenti") << "" << "VI" << "" << true << QStringList{"AB1", "D'AB"};
    QTest::newRow("apice nel codice") << "D'" << "" << "" << false << QStringList{"D'AB"};
    QTest::newRow("percento nel codice") << "X%" << "" << "" << false << QStringList{"X%1"};
}

void TestFrmBrMagazz::selezione()
{
    QFETCH(QString, codice);
    QFETCH(QString, famiglia);
    QFETCH(QString, descrizione);
    QFETCH(bool, presenti);
    QFETCH(QStringList, attesi);
    Banco b;
    frmBrMagazz br;
    br.txtSeleziona->setText(codice);
    br.txtFamiglia->setText(famiglia);
    br.txtDescrizione->setText(descrizione);
    br.chkSoloPresenti->setChecked(presenti);
    br.cmdSeleziona->click();
    QCOMPARE(Griglia(br), attesi);
    // After a search that finds something, Enter is meant for the change button, so the article
    // found can be opened without the mouse.
    QVERIFY(br.cmdVar->isDefault());
    QVERIFY(b.amb.messaggi.mostrati.isEmpty());
    // Unticking with the filters empty shows every article again.
    if (codice.isEmpty() && famiglia.isEmpty() && descrizione.isEmpty()) {
        // click() reverses the tick and sends the signals of a user's click. No press on
        // cmdSeleziona follows, so the box must refresh the list by itself.
        br.chkSoloPresenti->click();
        QCOMPARE(Griglia(br).size(), 5);
    }
}

// A search without results must leave the previous list in the grid, tell the user, and put the
// focus back in the filter that was filled in.
void TestFrmBrMagazz::selezioneVuotaTieneLaLista()
{
    Banco b;
    frmBrMagazz br;
    br.show();
    QVERIFY(QTest::qWaitForWindowActive(&br));
    br.txtSeleziona->setText(QStringLiteral("AB"));
    br.cmdSeleziona->click();
    br.txtSeleziona->clear();
    // Joined into the SQL text as it is, this description would alter the condition. Matched as
    // plain text it finds nothing, which is what the message below confirms.
    br.txtDescrizione->setText(QStringLiteral("' OR ''='"));
    br.cmdSeleziona->click();
    QCOMPARE(b.amb.messaggi.Ultimo(), QStringLiteral("Non è stato trovato nessun articolo"));
    // The rows of the first search, in code order: by family ABC would have come first.
    QCOMPARE(Griglia(br), (QStringList{"AB1", "AB2", "ABC"}));
    QCOMPARE(QApplication::focusWidget(), br.txtDescrizione);
}

void TestFrmBrMagazz::pagineConFamiglieVuote()
{
    // More articles without a family than a page holds: every one of them is reached.
    Banco b(false);
    // Blank families sort first, so N000 to N259 fill the rows before F000. A page that ends among
    // them must continue by code, since the family is the same for all 260. Comparing families
    // alone would lose or repeat rows.
    for (int i = 0; i < 260; ++i)
        datiprova::Articolo(QStringLiteral("N%1").arg(i, 3, 10, QLatin1Char('0')));
    for (int i = 0; i < 30; ++i)
        datiprova::Articolo(QStringLiteral("F%1").arg(i, 3, 10, QLatin1Char('0')), {{QStringLiteral("Famiglia"), QStringLiteral("FAM")}});
    frmBrMagazz br;
    auto* m = qobject_cast<ModelloPaginato*>(br.DBGrid1->model());
    QVERIFY(m);
    QVERIFY(m->rowCount() < 290);  // one page read at opening
    m->CaricaTutto();
    QCOMPARE(m->rowCount(), 290);
    // Checks the seam between the groups: 260 articles without family take rows 0 to 259, and the
    // first of FAM follows at 260.
    QCOMPARE(m->index(259, 1).data().toString(), QStringLiteral("N259"));
    QCOMPARE(m->index(260, 1).data().toString(), QStringLiteral("F000"));
    QVERIFY(br.VaiAlCodice(QStringLiteral("F029")));
    QCOMPARE(br.CodiceCorrente(), QStringLiteral("F029"));
}

void TestFrmBrMagazz::pagineDellaDescrizione()
{
    // A supplier's price list searched by description: each page is read along the articles'
    // description order from where the one before it ended, never by a walk of every article.
    Banco b(false);
    {
        // One transaction for the 2000 inserts avoids a commit for each of them, which would
        // dominate the running time.
        db::Transazione t(Db());
        // 7 and 2000 share no factor, so (i * 7) % 2000 yields each code once, in an order unlike
        // that of insertion: 0, 7, 14 and so on. The remainder by 13 gives CAVO 13 descriptions of
        // about 146 articles each, so pages have to resume within equal descriptions.
        for (int i = 0; i < 2000; ++i)
            Db().Esegui(QStringLiteral("INSERT INTO Magazzino (Codice, Descrizione, Giacenza, Note2Descr) VALUES (?, ?, 0, 0)"),
                        {QStringLiteral("C%1").arg((i * 7) % 2000, 4, 10, QLatin1Char('0')),
                         QStringLiteral("%1 %2").arg(i < 1900 ? QStringLiteral("CAVO") : QStringLiteral("VITE")).arg(i % 13)});
        t.Conferma();
    }
    // Measures work in steps of the SQLite engine instead of time, so the limit below does not
    // depend on the speed of the machine. Declared after the Banco, it is destroyed first and
    // takes its handler off while the database is still there.
    struct Passi {
        sqlite3* motore = Db().Motore();
        qint64 n = 0;
        // An interval of 1 asks for a call at about each instruction of SQLite's virtual machine.
        // The handler belongs to the connection, so it counts the queries of the browse too, as
        // they run on the same Db().
        Passi() { sqlite3_progress_handler(motore, 1, &Passo, this); }
        ~Passi() { sqlite3_progress_handler(motore, 0, nullptr, nullptr); }
        static int Passo(void* p)
        {
            // The return value matters: anything other than 0 would make SQLite interrupt the
            // running query.
            ++static_cast<Passi*>(p)->n;
            return 0;
        }
        // Returns the steps counted since the previous call and starts again from zero, so each
        // reading covers one stretch of work.
        qint64 Prendi() { return std::exchange(n, 0); }
    } passi;
    // The yardstick: no description starts with ZZ, so the steps go into looking for matches and
    // not into returning rows.
    Db().Righe(QStringLiteral("SELECT COUNT(*) FROM Magazzino WHERE Descrizione LIKE 'ZZ%'"));
    const qint64 tutti = passi.Prendi();
    frmBrMagazz br;
    br.txtDescrizione->setText(QStringLiteral("CAVO"));
    br.cmdSeleziona->click();
    auto* m = qobject_cast<ModelloPaginato*>(br.DBGrid1->model());
    QVERIFY(m);
    // Discards the steps spent on building the browse and on the first page, so that the loop
    // measures just the later pages.
    passi.Prendi();
    int pagine = 0;
    // The view would fetch pages as the user scrolls. Calling the model directly makes each page a
    // separate measurement, and a page that walked the whole archive would exceed a third of the
    // yardstick.
    while (m->canFetchMore(QModelIndex())) {
        m->fetchMore(QModelIndex());
        const qint64 pagina = passi.Prendi();
        ++pagine;
        QVERIFY2(pagina < tutti / 3, qPrintable(QStringLiteral("pagina %1: %2 passi, la lettura di ogni articolo %3").arg(pagine).arg(pagina).arg(tutti)));
    }
    QCOMPARE(m->rowCount(), 1900);
    // C1883 comes from i = 269, as 269 * 7 = 1883. Its description is CAVO 9, the last of the 13
    // in text order, so it is found near the end of the list.
    QVERIFY(br.VaiAlCodice(QStringLiteral("C1883")));
}

void TestFrmBrMagazz::elimina_data()
{
    QTest::addColumn<QString>("codice");
    QTest::addColumn<bool>("diritto");
    QTest::addColumn<bool>("distinta");
    QTest::addColumn<bool>("risposta");
    QTest::addColumn<QStringList>("messaggi");
    QTest::addColumn<bool>("eliminato");
    QTest::addColumn<QString>("poi");
    const QString domanda = QStringLiteral("Sei sicuro di voler eliminare questo articolo ?");
    // Within VITI the order is AB1, AB2, D'AB. Deleting the last row moves to the one before it,
    // AB2; deleting AB2 in the next case moves to the one that takes its place, D'AB.
    QTest::newRow("apice, ultimo, confermato") << "D'AB" << true << false << true << QStringList{domanda} << true << "AB2";
    QTest::newRow("in mezzo, confermato") << "AB2" << true << false << true << QStringList{domanda} << true << "D'AB";
    QTest::newRow("non confermato") << "AB1" << true << false << false << QStringList{domanda} << false << "AB1";
    // The answer is yes, yet the article stays: an article with a bill of materials is refused
    // before the question is put, so the answer goes unused.
    QTest::newRow("con distinta, nessuna domanda")
        << "AB1" << true << true << true
        << QStringList{QStringLiteral("Questo articolo ha una distinta base: è necessario eliminare tutti i componenti della "
                                      "distinta prima di poter eliminare l'articolo.")}
        << false << "AB1";
    // The empty list is not compared in this case; elimina() checks that a single notice appeared.
    QTest::newRow("senza diritto") << "AB1" << false << false << true << QStringList() << false << "AB1";
}

void TestFrmBrMagazz::elimina()
{
    QFETCH(QString, codice);
    QFETCH(bool, diritto);
    QFETCH(bool, distinta);
    QFETCH(bool, risposta);
    QFETCH(QStringList, messaggi);
    QFETCH(bool, eliminato);
    QFETCH(QString, poi);
    Banco b;
    if (distinta)
        datiprova::Inserisci(QStringLiteral("DistinteMagazzino"), {{QStringLiteral("CodPadre"), codice},
                                                                    {QStringLiteral("CodFiglio"), QStringLiteral("ABC")},
                                                                    {QStringLiteral("quantita"), 1}});
    // Rights count only with access control on. Index 3 holds the rights used for articles, and
    // the four flags are no access, add, change and delete, so here just the right to delete
    // varies.
    OpzioniProgramma.ControlloAccessi = true;
    UtenteCorrente.Permessi.Moduli[3] = PermessiModulo{false, true, true, diritto};
    frmBrMagazz br;
    br.txtFamiglia->setText(QStringLiteral("VITI"));
    br.cmdSeleziona->click();
    Posiziona(br, codice);
    // Clears the messages of the preparation, so that those compared below come from the delete
    // button alone.
    b.amb.messaggi.Pulisci();
    b.amb.messaggi.risposte = {risposta};
    br.cmdDel->click();
    if (!diritto)
        QCOMPARE(b.amb.messaggi.mostrati.size(), 1);  // the rights notice only
    else
        QCOMPARE(b.amb.messaggi.Testi(), messaggi);
    // Looks in the table as well as in the grid: either one could be right while the other is not,
    // for example a row removed from view but still stored.
    const int restano = Db().Valore(QStringLiteral("SELECT COUNT(*) FROM Magazzino WHERE Codice = ?"), {codice}).toInt();
    QCOMPARE(restano, eliminato ? 0 : 1);
    QCOMPARE(Griglia(br).contains(codice), !eliminato);
    QCOMPARE(br.CodiceCorrente(), poi);
}

void TestFrmBrMagazz::eliminaComponente()
{
    Banco b;
    // Here D'AB is the component and AB1 the parent, the reverse of the case in elimina(). This
    // use is reported after the user confirms, and the article must survive in the table and stay
    // current.
    datiprova::Inserisci(QStringLiteral("DistinteMagazzino"), {{QStringLiteral("CodPadre"), QStringLiteral("AB1")},
                                                                {QStringLiteral("CodFiglio"), QStringLiteral("D'AB")},
                                                                {QStringLiteral("quantita"), 1}});
    frmBrMagazz br;
    Posiziona(br, QStringLiteral("D'AB"));
    b.amb.messaggi.risposte = {true};
    br.cmdDel->click();
    QCOMPARE(b.amb.messaggi.Ultimo(), QStringLiteral("Impossibile eliminare questo articolo: è utilizzato in altri archivi"));
    QCOMPARE(Articoli(), 5);
    QCOMPARE(br.CodiceCorrente(), QStringLiteral("D'AB"));
}

void TestFrmBrMagazz::elencoVuotoNonFaNulla()
{
    Banco b(false);
    QVariantList ricevuti;
    // Registered so that a load window opened by mistake would succeed and leave a trace in nomi
    // or ricevuti, rather than stop at an unregistered name.
    FinestraFinta carico(QStringLiteral("frmCarScar"), &ricevuti);
    Finestre f;
    frmBrMagazz br;
    QVERIFY(!br.cmdVar->isEnabled());
    QVERIFY(!br.cmdDel->isEnabled());
    QVERIFY(!br.DBGrid1->isEnabled());
    QCOMPARE(br.CodiceCorrente(), QString());
    // click() on a disabled button does nothing, so the handlers are called directly: they must
    // cope by themselves with having no current article.
    br.cmdVar_Click();
    br.cmdDel_Click();
    br.cmdCarico_Click();
    br.cmdDistinta_Click();
    for (QAction* a : {br.mnuDuplicaArticolo, br.mnuModificaCosti, br.mnuAggiungiFornitore, br.mnuImpegnaArticolo})
        a->trigger();
    QVERIFY(f.nomi.isEmpty());
    QVERIFY(ricevuti.isEmpty());
    QVERIFY(b.amb.messaggi.mostrati.isEmpty());
}

void TestFrmBrMagazz::comandiNonDisponibili_data()
{
    QTest::addColumn<QString>("voce");
    QTest::addColumn<QString>("finestra");
    QTest::newRow("elenco articoli") << "mnuElencoArticoli" << "frmEleMag";
    QTest::newRow("elenco movimenti") << "mnuElencoMovimenti" << "frmEleGMag";
    QTest::newRow("famiglie") << "mnuElencoFamiglie" << "frmEleFamiglie";
    QTest::newRow("costi") << "mnuModificaCosti" << "frmModificaCostoArticoli";
    QTest::newRow("provvigione") << "mnuModificaProvvigione" << "frmModificaProvvigioneArticoli";
    QTest::newRow("metel") << "mnuImportaMetel" << "frmLeggiMetel";
    QTest::newRow("scarico") << "cmdScarico" << "frmCarScar";
}

void TestFrmBrMagazz::comandiNonDisponibili()
{
    QFETCH(QString, voce);
    QFETCH(QString, finestra);
    Banco b;
    // Takes the window out of the registry, whether or not something registered it, so the command
    // finds no factory under that name. The user must get one message naming the window, and no
    // dialog may open.
    RegistroFinestre::Rimuovi(finestra);
    Finestre f;
    frmBrMagazz br;
    // The data gives a command by object name, which may be a menu action or a button. The action
    // is looked for first; a name that is neither would dereference a null pointer in the else
    // branch.
    if (auto* a = br.findChild<QAction*>(voce))
        a->trigger();
    else
        br.findChild<QPushButton*>(voce)->click();
    QVERIFY(f.nomi.isEmpty());
    QCOMPARE(b.amb.messaggi.Testi(), QStringList{QStringLiteral("Errore interno: ") + RegistroFinestre::TestoNonRegistrata(finestra)});
}

void TestFrmBrMagazz::comandiPerNome_data()
{
    QTest::addColumn<QString>("voce");
    QTest::addColumn<QString>("finestra");
    QTest::addColumn<QVariantList>("argomenti");
    // The arguments tell apart commands that share a window: L and S select the kind of list in
    // frmEleMag, C and S the direction in frmCarScar. Commands that act on an article add its code
    // after that, and those with an empty list must push nothing.
    QTest::newRow("listino") << "mnuListino" << "frmEleMag" << QVariantList{"L"};
    QTest::newRow("sotto scorta") << "mnuSottoScorta" << "frmEleMag" << QVariantList{"S"};
    QTest::newRow("carico") << "cmdCarico" << "frmCarScar" << QVariantList{"C", "D'AB"};
    QTest::newRow("scarico") << "cmdScarico" << "frmCarScar" << QVariantList{"S", "D'AB"};
    QTest::newRow("movimenti") << "cmdMovMag" << "frmBrMovMag" << QVariantList{};
    QTest::newRow("distinta") << "cmdDistinta" << "frmBrDistintaArticolo" << QVariantList{"D'AB"};
    QTest::newRow("impegna") << "mnuImpegnaArticolo" << "frmImpegnaArticolo" << QVariantList{"D'AB"};
    QTest::newRow("sconti") << "mnuModificaSconti" << "frmModificaScontiArticoli" << QVariantList{};
}

void TestFrmBrMagazz::comandiPerNome()
{
    QFETCH(QString, voce);
    QFETCH(QString, finestra);
    QFETCH(QVariantList, argomenti);
    Banco b;
    QVariantList ricevuti;
    FinestraFinta finta(finestra, &ricevuti);
    Finestre f;
    frmBrMagazz br;
    Posiziona(br, QStringLiteral("D'AB"));
    if (auto* a = br.findChild<QAction*>(voce))
        a->trigger();
    else
        br.findChild<QPushButton*>(voce)->click();
    // The fake opened once, with exactly the expected parameters. The current article must not
    // change, although the window was closed without a choice.
    QCOMPARE(f.nomi, QStringList{QStringLiteral("finta")});
    QCOMPARE(ricevuti, argomenti);
    QCOMPARE(br.CodiceCorrente(), QStringLiteral("D'AB"));
    QVERIFY(b.amb.messaggi.mostrati.isEmpty());
}

void TestFrmBrMagazz::dirittiComandi_data()
{
    QTest::addColumn<QString>("voce");
    QTest::addColumn<QString>("finestra");
    QTest::addColumn<int>("area");
    QTest::addColumn<QString>("permessi");  // no access, add, change, delete: "x" set
    QTest::addColumn<bool>("aperta");
    // Each refused case grants rights other than the one needed, so a check against the wrong flag
    // would let the window open. Here change and delete are granted but duplicating needs add.
    QTest::newRow("duplica senza aggiunta") << "mnuDuplicaArticolo" << "frmCopiaArticoliMagazzino" << 3
                                            << "--xx" << false;
    QTest::newRow("duplica con aggiunta") << "mnuDuplicaArticolo" << "frmCopiaArticoliMagazzino" << 3
                                          << "-x--" << true;
    QTest::newRow("impegno senza modifica") << "mnuImpegnaArticolo" << "frmImpegnaArticolo" << 3
                                            << "-x-x" << false;
    QTest::newRow("sconti senza modifica") << "mnuModificaSconti" << "frmModificaScontiArticoli" << 3
                                           << "-x-x" << false;
    // Loading stock is judged by the rights of area 5, the movements, and not by those of area 3,
    // the articles.
    QTest::newRow("carico senza aggiunta movimenti") << "cmdCarico" << "frmCarScar" << 5
                                                     << "--xx" << false;
    QTest::newRow("movimenti senza accesso") << "cmdMovMag" << "frmBrMovMag" << 5 << "xxxx"
                                             << false;
    // The first flag denies access and outweighs the other three, set here as well. The next case
    // has none of the four and opens, so viewing needs no further right.
    QTest::newRow("distinta senza accesso") << "cmdDistinta" << "frmBrDistintaArticolo" << 4
                                            << "xxxx" << false;
    QTest::newRow("distinta con accesso") << "cmdDistinta" << "frmBrDistintaArticolo" << 4
                                          << "----" << true;
}

void TestFrmBrMagazz::dirittiComandi()
{
    QFETCH(QString, voce);
    QFETCH(QString, finestra);
    QFETCH(int, area);
    QFETCH(QString, permessi);
    QFETCH(bool, aperta);
    Banco b;
    OpzioniProgramma.ControlloAccessi = true;
    OpzioniProgramma.GestireQuantitaImpegnata = true;
    // Just the area under test is changed. The others keep the values of the default user, so a
    // command that consults a different area shows up as a wrong result.
    UtenteCorrente.Permessi.Moduli[area] =
        PermessiModulo{permessi.at(0) == u'x', permessi.at(1) == u'x', permessi.at(2) == u'x', permessi.at(3) == u'x'};
    QVariantList ricevuti;
    FinestraFinta finta(finestra, &ricevuti);
    Finestre f;
    frmBrMagazz br;
    if (auto* a = br.findChild<QAction*>(voce))
        a->trigger();
    else
        br.findChild<QPushButton*>(voce)->click();
    // Exactly one of two things may happen: the window opens with no message, or it stays closed
    // with one notice.
    QCOMPARE(f.nomi.size(), aperta ? 1 : 0);
    QCOMPARE(b.amb.messaggi.mostrati.size(), aperta ? 0 : 1);
}

void TestFrmBrMagazz::programmaEsterno()
{
    Banco b;
    ProgrammiEsterni.ProgrammaInserimentoVariazioneMagazzino = QStringLiteral("/nessuna/cartella/programma");
    Finestre f;
    frmBrMagazz br;
    br.cmdIns->click();
    br.cmdVar->click();
    // The program is started instead (here it cannot be), never the edit window.
    QVERIFY(f.nomi.isEmpty());
    const QStringList m = b.amb.messaggi.Testi();
    QCOMPARE(m.size(), 2);
    // Inserting has no article to name, while changing must name the current one. X%1 also shows
    // that the code survives in the message: a later arg() on a text already holding it would take
    // its %1 for a place marker.
    QVERIFY(!m.at(0).contains(QStringLiteral("X%1")));
    QVERIFY(m.at(1).contains(QStringLiteral("X%1")));
}

void TestFrmBrMagazz::modificaSullElenco()
{
    Banco b;
    frmBrMagazz br;
    // The edit window must walk the list as filtered, so the three articles of VITI are expected
    // and X%1 and ABC are not.
    br.txtFamiglia->setText(QStringLiteral("VITI"));
    br.cmdSeleziona->click();
    Posiziona(br, QStringLiteral("AB2"));
    QStringList righe;
    QString corrente;
    Finestre f([&](QDialog* d) {
        auto* e = qobject_cast<frmEditMagazz*>(d);
        QVERIFY(e);
        // The list the window walks: back to its first article, then to its last.
        const auto primo = [e] {
            // Steps back until the code stops changing, which marks the start of the list. From
            // AB2: it moves to AB1, the next step leaves AB1, and the loop ends. prima starts
            // empty, so at least one step is tried.
            for (QString prima; prima != e->txtCodice->text();) {
                prima = e->txtCodice->text();
                e->cmdPrec_Click();
            }
        };
        primo();
        righe << e->txtCodice->text();
        for (QString prima; prima != e->txtCodice->text();) {
            prima = e->txtCodice->text();
            e->cmdSucc_Click();
            // The last step does not move, so without this test the final article would be listed
            // twice.
            if (prima != e->txtCodice->text())
                righe << e->txtCodice->text();
        }
        primo();  // the window left the first article current
    });
    b.amb.messaggi.Pulisci();
    br.cmdVar->click();
    QCOMPARE(f.nomi, QStringList{QStringLiteral("frmEditMagazz")});
    QCOMPARE(righe, (QStringList{"AB1", "AB2", "D'AB"}));
    // The browse was on AB2 when the window opened. It follows the article the window was left on,
    // even though nothing was saved.
    QCOMPARE(br.CodiceCorrente(), QStringLiteral("AB1"));
}

void TestFrmBrMagazz::modificaInFondo_data()
{
    QTest::addColumn<QString>("descrizione");  // empty: Annulla
    QTest::newRow("Annulla") << QString();
    QTest::newRow("OK, stessa descrizione") << QStringLiteral("ART 0299");
    QTest::newRow("OK, descrizione cambiata") << QStringLiteral("ART NUOVA");
}

// The article edited at the end of a long list stays current, shown as saved, the list whole.
void TestFrmBrMagazz::modificaInFondo()
{
    QFETCH(QString, descrizione);
    Banco b(false);
    datiprova::IVA(22, QStringLiteral("IVA 22%"), 22);
    {
        db::Transazione t(Db());
        // The articles carry VAT code 22, registered just above, so that the window can save them
        // without a further choice. With 300 of them and no family, A0299 is the last row.
        for (int i = 0; i < 300; ++i)
            Db().Esegui(QStringLiteral("INSERT INTO Magazzino (Codice, Descrizione, Giacenza, Note2Descr, idTabIVA) VALUES (?, ?, 0, 0, 22)"),
                        {QStringLiteral("A%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("ART %1").arg(i, 4, 10, QLatin1Char('0'))});
        t.Conferma();
    }
    frmBrMagazz br;
    // Reaching the last article makes the browse load the pages before it, which is the state the
    // edit must not lose.
    Posiziona(br, QStringLiteral("A0299"));
    Finestre f([&](QDialog* d) {
        auto* e = qobject_cast<frmEditMagazz*>(d);
        QVERIFY(e);
        QCOMPARE(e->txtCodice->text(), QStringLiteral("A0299"));
        // Returning with the window open makes Finestre reject it, which stands for Annulla.
        if (descrizione.isEmpty())
            return;
        e->txtDescr->setText(descrizione);
        e->cmdOk_Click();
        // OK leaves the window open when it refuses to save, so the messages shown are printed to
        // tell why.
        QVERIFY2(!e->isVisible(), qPrintable(b.amb.messaggi.Testi().join(QLatin1Char('|'))));
    });
    br.cmdVar->click();
    QCOMPARE(f.nomi, QStringList{QStringLiteral("frmEditMagazz")});
    QCOMPARE(br.CodiceCorrente(), QStringLiteral("A0299"));
    const QString attesa = descrizione.isEmpty() ? QStringLiteral("ART 0299") : descrizione;
    QCOMPARE(Db().Valore(QStringLiteral("SELECT Descrizione FROM Magazzino WHERE Codice = 'A0299'")).toString(), attesa);
    const QModelIndex corrente = br.DBGrid1->currentIndex();
    QStringList riga;
    // The cells of the row are all collected, so the check does not depend on which column holds
    // the description.
    for (int c = 0; c < br.DBGrid1->model()->columnCount(); ++c)
        riga << br.DBGrid1->model()->index(corrente.row(), c).data().toString();
    QVERIFY2(riga.contains(attesa), qPrintable(riga.join(QLatin1Char('|'))));
    QStringList codici = Griglia(br);
    // Nothing loads further pages here, so the 300 rows must already be in the grid with the
    // current one at the end. The second count, after removing duplicates, catches a page read
    // twice.
    QCOMPARE(codici.size(), 300);
    QCOMPARE(codici.last(), QStringLiteral("A0299"));
    codici.removeDuplicates();
    QCOMPARE(codici.size(), 300);
}

void TestFrmBrMagazz::dopoLaFinestra_data()
{
    // The names of the cases are also their parameters: the test recognises them by how they begin
    // or end, so renaming one can send it down another branch.
    QTest::addColumn<QString>("caso");
    for (const char* caso : {"due articoli in una finestra", "tre articoli in una finestra", "altra stazione, poi Annulla",
                             "altra stazione, poi OK", "Succ. dopo la famiglia cambiata", "unico trovato, descrizione che va prima"})
        QTest::newRow(caso) << QString::fromUtf8(caso);
}

// Whatever the article window or another station wrote, once the window closes the browse lists
// the articles as stored, on the article saved last (or left current), shown.
void TestFrmBrMagazz::dopoLaFinestra()
{
    QFETCH(QString, caso);
    Banco b(false);
    datiprova::IVA(22, QStringLiteral("IVA 22%"), 22);
    const QString inserisci =
        QStringLiteral("INSERT INTO Magazzino (Codice, Descrizione, Giacenza, Note2Descr, idTabIVA) VALUES (?, ?, 0, 0, 22)");
    {
        db::Transazione t(Db());
        for (int i = 0; i < 300; ++i)
            Db().Esegui(inserisci, {QStringLiteral("A%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("ART %1").arg(i, 4, 10, QLatin1Char('0'))});
        Db().Esegui(inserisci, {QStringLiteral("ZM8"), QStringLiteral("zanca M8")});
        t.Conferma();
    }
    const bool unico = caso.startsWith(QLatin1String("unico"));
    const bool aggiunta = caso.endsWith(QLatin1String("in una finestra"));
    // With multiple insertion on, the window stays open after each OK, ready for another article.
    // The other cases need it to close.
    OpzioniProgramma.InserimentiMultipli = aggiunta;
    frmBrMagazz br;
    br.show();
    auto* m = qobject_cast<ModelloPaginato*>(br.DBGrid1->model());
    QVERIFY(m);
    if (unico) {
        // A search by description that finds one article.
        br.txtDescrizione->setText(QStringLiteral("zanca"));
        br.cmdSeleziona->click();
        // Taken again after the search, because this pointer is used at the end to load the rest
        // of the list.
        m = qobject_cast<ModelloPaginato*>(br.DBGrid1->model());
        QCOMPARE(Griglia(br), QStringList{QStringLiteral("ZM8")});
    } else {
        // With the pages all loaded, stale rows before or after the current article would remain
        // visible if the browse refreshed only part of them.
        m->CaricaTutto();  // the grid read to its end
        Posiziona(br, QStringLiteral("A0150"));
    }
    QString atteso = unico ? QStringLiteral("ZM8") : QStringLiteral("A0150");
    Finestre f([&](QDialog* d) {
        auto* e = qobject_cast<frmEditMagazz*>(d);
        QVERIFY(e);
        if (aggiunta) {
            // "Inserimenti multipli": saved one after the other, the last one followed.
            QStringList codici{QStringLiteral("A0010B"), QStringLiteral("A0250B")};
            if (caso.startsWith(QLatin1String("tre")))
                codici.insert(1, QStringLiteral("A0150B"));
            for (const QString& codice : std::as_const(codici)) {
                e->txtCodice->setText(codice);
                e->txtDescr->setText(QStringLiteral("NUOVO"));
                e->cmbIva->setCurrentIndex(e->cmbIva->findData(22));
                // activated is sent when a user picks an entry, not by setCurrentIndex, so it is
                // emitted by hand to run what the window does on a choice.
                emit e->cmbIva->activated(e->cmbIva->currentIndex());
                e->cmdOk_Click();
                QVERIFY2(e->isVisible(), qPrintable(b.amb.messaggi.Testi().join(QLatin1Char('|'))));
            }
            QCOMPARE(Db().Valore(QStringLiteral("SELECT COUNT(*) FROM Magazzino WHERE Descrizione = 'NUOVO'")).toInt(), codici.size());
            atteso = codici.last();
            return;
        }
        if (caso.startsWith(QLatin1String("altra stazione"))) {
            // Another station adds and deletes articles in pages before and after this one.
            db::Connessione altra(modDatabase::NomeFileDatabase());
            altra.Esegui(inserisci, {QStringLiteral("A0020B"), QStringLiteral("ALTRA")});
            altra.Esegui(inserisci, {QStringLiteral("A0280B"), QStringLiteral("ALTRA")});
            altra.Esegui(QStringLiteral("DELETE FROM Magazzino WHERE Codice IN ('A0120', 'A0299')"));
            if (caso.endsWith(QLatin1String("Annulla")))
                return;
            e->txtDescr->setText(QStringLiteral("ART CAMBIATA"));
        } else if (unico) {
            // Only the first letter changes. By character code Z comes before z, so the new
            // description sorts ahead of the one the list was read with, and a refresh resuming
            // from the old one could miss the article.
            e->txtDescr->setText(QStringLiteral("Zanca M8"));
        } else {
            // Saved with a family that moves it to the end, then "Succ." to the next article.
            e->txtFam->setText(QStringLiteral("ZZ"));
            e->cmdSucc_Click();
            // The next article is counted from the old place of A0150. Counted from the new one
            // there would be none, since family ZZ makes it the last of the list.
            QCOMPARE(e->txtCodice->text(), QStringLiteral("A0151"));
            atteso = QStringLiteral("A0151");
            return;
        }
        e->cmdOk_Click();
        QVERIFY2(!e->isVisible(), qPrintable(b.amb.messaggi.Testi().join(QLatin1Char('|'))));
    });
    (aggiunta ? br.cmdIns : br.cmdVar)->click();
    QCOMPARE(f.nomi, QStringList{QStringLiteral("frmEditMagazz")});
    QVERIFY2(b.amb.messaggi.mostrati.isEmpty(), qPrintable(b.amb.messaggi.Testi().join(QLatin1Char('|'))));
    QCOMPARE(br.CodiceCorrente(), atteso);
    // Lets pending layout and scrolling finish, as the rectangle read next depends on them.
    QCoreApplication::processEvents();
    const QRect corrente = br.DBGrid1->visualRect(br.DBGrid1->currentIndex());
    // Being current is not enough: the centre of the cell must lie inside the visible part of the
    // grid.
    QVERIFY2(br.DBGrid1->viewport()->rect().contains(corrente.center()),
             qPrintable(QStringLiteral("riga %1").arg(br.DBGrid1->currentIndex().row())));
    m->CaricaTutto();
    // Compares the grid with the codes read afresh for the same list. A missing, repeated, deleted
    // or misplaced row in any page makes the two differ.
    QCOMPARE(Griglia(br), modElencoMagazzino::Codici(Db(), br.Lista()));
}

void TestFrmBrMagazz::duplicaSullElenco()
{
    Banco b;
    frmBrMagazz br;
    Posiziona(br, QStringLiteral("D'AB"));
    QString proposto;
    Finestre f([&](QDialog* d) {
        auto* c = qobject_cast<frmCopiaArticoliMagazzino*>(d);
        QVERIFY(c);
        // The copy window must come up with the current article as its source, apostrophe
        // included. It is then closed without copying, so the browse stays where it was.
        proposto = c->findChild<QLineEdit*>(QStringLiteral("txtCodVecchio"))->text();
    });
    br.mnuDuplicaArticolo->trigger();
    QCOMPARE(f.nomi, QStringList{QStringLiteral("frmCopiaArticoliMagazzino")});
    QCOMPARE(proposto, QStringLiteral("D'AB"));
    QCOMPARE(br.CodiceCorrente(), QStringLiteral("D'AB"));
}

void TestFrmBrMagazz::ricercaAvanzata()
{
    Banco b;
    frmBrMagazz br;
    Finestre f([](QDialog* d) {
        auto* r = qobject_cast<frmRicercaMagazzino*>(d);
        QVERIFY(r);
        QCOMPARE(r->cmbDescr->currentText(), QStringLiteral("Inizia con"));
        r->txtDescr->setText(QStringLiteral("ACCIAIO"));
        // ACCIAIO stands inside VITE D'ACCIAIO, so the default "Inizia con" would find nothing;
        // the choice of "Contiene" is what makes the search succeed.
        r->cmbDescr->setCurrentIndex(2);  // "Contiene"
        r->cmdOk->click();
        QVERIFY(!r->isVisible());
    });
    br.mnuRicercaAvanzata->trigger();
    QCOMPARE(Griglia(br), QStringList{QStringLiteral("D'AB")});
    // Opened again, it shows the criteria used last.
    QString testo;
    // This second handler takes over from f until the end of the test. The window is just read and
    // then rejected, so the text it shows comes from the earlier search.
    Finestre g([&](QDialog* d) { testo = qobject_cast<frmRicercaMagazzino*>(d)->txtDescr->text(); });
    br.mnuRicercaAvanzata->trigger();
    QCOMPARE(testo, QStringLiteral("ACCIAIO"));
    QVERIFY(br.FinestraRicerca());
    br.cmdChiudi->click();
    // The browse keeps the search window between uses, which is how the criteria last, and lets go
    // of it when it is closed.
    QVERIFY(!br.FinestraRicerca());
}

void TestFrmBrMagazz::ricercaAvanzataSenzaRisultati()
{
    Banco b;
    frmBrMagazz br;
    bool aperta = false;
    Finestre f([&](QDialog* d) {
        auto* r = qobject_cast<frmRicercaMagazzino*>(d);
        // Taken as a wildcard, % would match all five articles. It is searched for literally and
        // no code begins with it.
        r->txtCodice->setText(QStringLiteral("%"));
        r->cmdOk->click();
        // Read inside the action because Finestre closes the window as soon as the action ends. A
        // search without results must leave it open, with the list behind unchanged.
        aperta = r->isVisible();
    });
    br.mnuRicercaAvanzata->trigger();
    QVERIFY(aperta);
    QCOMPARE(b.amb.messaggi.Ultimo(), QStringLiteral("Non sono stati trovati articoli"));
    QCOMPARE(Griglia(br).size(), 5);
}

void TestFrmBrMagazz::ricercaPerFornitore()
{
    Banco b;
    frmBrMagazz br;
    QString mostrato;
    Finestre f([&](QDialog* d) {
        auto* r = qobject_cast<frmRicercaMagazzino*>(d);
        // Keys are typed, not set with setText, because only typing sends the textEdited signal a
        // window can use to notice a changed name.
        QTest::keyClicks(r->txtCliente, QStringLiteral("NESSUNO"));
        r->cmdOk->click();
        QVERIFY(r->isVisible());  // not found: no search
        // Selects the old name so that the next keys replace it instead of being added to it.
        r->txtCliente->selectAll();
        QTest::keyClicks(r->txtCliente, QStringLiteral("BIA"));
        r->cmdOk->click();
        // OK completed BIA to the full name of the supplier found. The window is closed by then,
        // but the field can still be read.
        mostrato = r->txtCliente->text();
    });
    br.mnuRicercaAvanzata->trigger();
    QCOMPARE(b.amb.messaggi.Testi(), QStringList{QStringLiteral("Fornitore non registrato")});
    QCOMPARE(mostrato, QStringLiteral("BIANCHI"));
    QCOMPARE(Griglia(br), QStringList{QStringLiteral("AB2")});
}

void TestFrmBrMagazz::sceltaArticolo()
{
    Banco b;
    QStringList colonne;
    Finestre f([&](QDialog* d) {
        auto* s = qobject_cast<frmScArt*>(d);
        QVERIFY(s);
        QCOMPARE(s->DBGrid1->model()->rowCount(), 3);
        // Lower-case ab matches AB1, AB2 and ABC, listed by code, so row 1 is AB2. In family order
        // it would have been AB1.
        s->DBGrid1->setCurrentIndex(s->DBGrid1->model()->index(1, 1));
        s->cmdOk->click();
    });
    QCOMPARE(ScegliArticolo(nullptr, QStringLiteral("ab")), std::optional<QString>(QStringLiteral("AB2")));
    QCOMPARE(f.nomi, QStringList{QStringLiteral("frmScArt")});
    // One match is taken at once.
    QCOMPARE(ScegliArticolo(nullptr, QStringLiteral("D'")), std::optional<QString>(QStringLiteral("D'AB")));
    // Still the one window from before: D' matches just D'AB, so the code is returned without
    // asking.
    QCOMPARE(f.nomi.size(), 1);
}

void TestFrmBrMagazz::sceltaVuotaOAnnullata_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<int>("finestre");
    QTest::addColumn<QStringList>("messaggi");
    // An empty text gives up silently, an unknown one gives a message, and a cancelled choice
    // opens a window but says nothing. In all three the caller gets nullopt.
    QTest::newRow("testo vuoto") << "" << 0 << QStringList();
    QTest::newRow("nessun articolo") << "QQ" << 0 << QStringList{QStringLiteral("Articolo non registrato")};
    QTest::newRow("annullata") << "AB" << 1 << QStringList();
}

void TestFrmBrMagazz::sceltaVuotaOAnnullata()
{
    QFETCH(QString, testo);
    QFETCH(int, finestre);
    QFETCH(QStringList, messaggi);
    Banco b;
    Finestre f([](QDialog* d) { qobject_cast<frmScArt*>(d)->cmdAbort->click(); });
    QCOMPARE(ScegliArticolo(nullptr, testo), std::nullopt);
    QCOMPARE(f.nomi.size(), finestre);
    QCOMPARE(b.amb.messaggi.Testi(), messaggi);
}

void TestFrmBrMagazz::sceltaSoloPresentiVuota()
{
    Banco b;
    datiprova::Articolo(QStringLiteral("ZZ1"), {{QStringLiteral("Giacenza"), 0.0}});
    datiprova::Articolo(QStringLiteral("ZZ2"), {{QStringLiteral("Giacenza"), 0.0}});
    OpzioniProgramma.SoloArticoliPresenti = true;
    bool aperta = false;
    Finestre f([&](QDialog* d) {
        auto* s = qobject_cast<frmScArt*>(d);
        // The box starts from the option set above. Rows without stock remain in the model and are
        // hidden in the grid, so row 0 exists although nothing can be seen.
        QVERIFY(s->chkSoloPresenti->isChecked());
        QVERIFY(s->DBGrid1->isRowHidden(0) && s->DBGrid1->isRowHidden(1));
        // With both rows hidden there is nothing to choose, so OK must neither close the window
        // nor return a hidden article.
        s->cmdOk->click();
        aperta = s->isVisible();
        s->chkSoloPresenti->click();  // unticked: both shown again
        QVERIFY(!s->DBGrid1->isRowHidden(1));
    });
    QCOMPARE(ScegliArticolo(nullptr, QStringLiteral("ZZ")), std::nullopt);
    QVERIFY(aperta);
    // Unticking the box stores the option at once, even though the choice itself was then
    // cancelled.
    QVERIFY(!OpzioniProgramma.SoloArticoliPresenti);  // remembered as left
}

void TestFrmBrMagazz::sceltaPrezzoFascia()
{
    Banco b;
    QStringList prezzi;
    bool prezzoNascosto = true;
    Finestre f([&](QDialog* d) {
        auto* s = qobject_cast<frmScArt*>(d);
        QCOMPARE(s->Fascia(), 2);
        prezzoNascosto = s->DBGrid1->isColumnHidden(5);
        for (int r = 0; r < s->DBGrid1->model()->rowCount(); ++r)
            prezzi << s->DBGrid1->model()->index(r, 5).data().toString();
        s->cmdOk->click();
    });
    // The last argument, 2, is the price band the window reports through Fascia(). OK is pressed
    // without picking a row, so the first one, AB1, is returned.
    const modScelte::DatiArticolo d = modScelte::ScegliArticoloDaCodice(QStringLiteral("AB"), QVariant(), false, 2);
    QVERIFY(d);
    QCOMPARE(d->Codice, QStringLiteral("AB1"));
    QVERIFY(!prezzoNascosto);
    // The net price is 10 and the band-2 mark-ups of AB1, AB2 and ABC are 10, 20 and 0 per cent,
    // hence 11, 12 and 10.
    QCOMPARE(prezzi, (QStringList{"11,00", "12,00", "10,00"}));
}

// Values no cell can show as numbers are shown without throwing from the grid: a rounding
// outside the option's list is the default, a price beyond range is blank, a stored text that is
// no number is shown as it is.
void TestFrmBrMagazz::sceltaValoriDanneggiati_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QStringList>("prezzi");
    QTest::addColumn<QStringList>("giacenze");
    // A stock of 0 is shown blank, as for AB2; the others have the two decimals set in the test.
    const QStringList giacenze{"3,00", "", "1,00"};
    QTest::newRow("arrotondamento 9") << "arrotondamento" << QStringList{"11,00", "12,00", "10,00"} << giacenze;
    // 1e29 marked up by 1e29 per cent gives about 1e56. Just that cell goes blank, while the
    // prices of the other rows stay as usual.
    QTest::newRow("ricarico 1e29 su 1e29") << "enorme" << QStringList{"11,00", "", "10,00"} << giacenze;
    // SQLite keeps a text that is not a number even in a numeric column. tre is shown as stored,
    // while 1,5 with a decimal comma is still read as a quantity and shown as 1,50.
    QTest::newRow("giacenza registrata come testo") << "testo" << QStringList{"11,00", "12,00", "10,00"}
                                                    << QStringList{"3,00", "tre", "1,50"};
}

void TestFrmBrMagazz::sceltaValoriDanneggiati()
{
    QFETCH(QString, caso);
    QFETCH(QStringList, prezzi);
    QFETCH(QStringList, giacenze);
    Banco b;
    OpzioniProgramma.QuantitaConDecimali = true;
    b.amb.contesto.Decimali.Quantita = 2;
    if (caso == u"arrotondamento")
        OpzioniProgramma.ArrotondamentoPrezziVendita = 9;
    else if (caso == u"enorme")
        Db().Esegui(QStringLiteral("UPDATE Magazzino SET PrezzoNetto = 1e29, Ricar2 = 1e29 WHERE Codice = 'AB2'"));
    else
        Db().Esegui(QStringLiteral("UPDATE Magazzino SET Giacenza = CASE Codice WHEN 'AB2' THEN 'tre' ELSE '1,5' END "
                                   "WHERE Codice IN ('AB2', 'ABC')"));
    QStringList letti, quantita;
    Finestre f([&](QDialog* d) {
        auto* s = qobject_cast<frmScArt*>(d);
        for (int r = 0; r < s->DBGrid1->model()->rowCount(); ++r) {
            letti << s->DBGrid1->model()->index(r, 5).data().toString();
            quantita << s->DBGrid1->model()->index(r, 3).data().toString();
        }
        // Reading the cells is not the whole check: drawing the grid also asks the model and
        // delegates for what they paint, and that must not throw either.
        s->DBGrid1->grab();  // painted whole
        s->cmdAbort->click();
    });
    // The window is cancelled, so the result converts to false; what counts are the cells
    // collected before that.
    QVERIFY(!modScelte::ScegliArticoloDaCodice(QStringLiteral("AB"), QVariant(), false, 2));
    QCOMPARE(letti, prezzi);
    QCOMPARE(quantita, giacenze);
    QVERIFY2(b.amb.messaggi.Testi().isEmpty(), qPrintable(b.amb.messaggi.Testi().join(u'|')));
}

// Starts a full QApplication, which these widget tests need. The generated moc text is included
// below because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestFrmBrMagazz)
#include "tst_frmBrMagazz.moc"
