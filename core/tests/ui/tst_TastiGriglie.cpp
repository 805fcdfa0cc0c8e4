// The keys and clicks of every entry grid in a window whose default button is OK: Tab on a
// row's last cell, Enter after it or on a list, a pick from a list on the new-row line and a
// click in another cell while typing. The value typed next lands in the cell the user chose,
// and OK is never pressed from the grid.
#include <QtTest>
#include <QComboBox>
#include <QLineEdit>
#include <functional>
#include <memory>

#include "DatiProva.h"
#include "FinestreModali.h"
#include "Fixture.h"
#include "GrigliaConOK.h"
#include "accounting/ui/GriglieRegistrazione.h"
#include "core/modDatabase.h"
#include "documents/tests/RigheProva.h"
#include "documents/ui/ModelloRigheDocumento.h"
#include "platform/Database.h"

using namespace griglie;
using contabilita::Moneta;

namespace {

enum class Griglia { Modelli, IVA, Giornale, Righe, Scadenze };
enum class Azione {
    Tab,       // Tab from the start cell
    TabInvio,  // Tab, then Enter
    Invio,     // Enter on the cell being typed
    Scelta,    // an item picked from the start cell's list, then Tab
    Clic,      // a click on the end cell while the start cell is being typed
    Codice,    // a code typed in the start cell's open list, Enter, then Tab
};

Importo I(const char* t) { return *Importo::DaTesto(QString::fromUtf8(t)); }

// A firm with two accounts, the VAT codes 10 and 22 and one article; one entry in each grid.
struct Banco {
    std::unique_ptr<AmbienteTest> amb = righeprova::Ditta();
    QList<RigaModello> modelli;
    QList<RigaIVA> iva;
    QList<RigaGiornale> giornale;
    VociDocumento voci;
    QList<Scadenza> scadenze;
    CacheMovimentiGiornale pagamenti;
    std::unique_ptr<ModelloGriglia> modello;

    explicit Banco(Griglia g)
    {
        db::Connessione& c = modDatabase::Db();
        const QList<QVariantList> conti = {{"001", "Attivo", "SP"},       {"001.001", "Liquidità", "SP"},
                                           {"001.001.001", "Cassa", "SP"}, {"005", "Costi", "CE"},
                                           {"005.001", "Acquisti", "CE"},  {"005.001.001", "Merci c/acquisti", "CE"}};
        for (const QVariantList& r : conti)
            c.Esegui(QStringLiteral("INSERT INTO PianoConti (idConto, Descrizione, Tipo, ClienteFornitore) VALUES (?, ?, ?, 'A')"), r);
        datiprova::Articolo(QStringLiteral("ARTICOLO1"), {{QStringLiteral("Descrizione"), QStringLiteral("vite")}});
        switch (g) {
        case Griglia::Modelli: {
            modelli = {RigaModello{-1, -1, QStringLiteral("005.001.001"), QStringLiteral("TOT"), QStringLiteral("D")}};
            auto* m = new ModelloModelli(modelli);
            m->AggiungiTipiImporto({{QStringLiteral("IMP"), QStringLiteral("Imponibile")}, {QStringLiteral("IVA"), QStringLiteral("I.V.A.")}});
            modello.reset(m);
            break;
        }
        case Griglia::IVA: {
            iva = {modRigheIVA::InizializzaRigaIVA()};
            iva[0].idTabIVA = 22;
            iva[0].Imponibile = I("100");
            iva[0].ImportoIVA = I("22");
            auto* m = new ModelloIVA(iva, Moneta::Euro);
            m->RiempiElencoCodiciIVA();
            modello.reset(m);
            break;
        }
        case Griglia::Giornale:
            giornale = {RigaGiornale()};
            giornale[0].idConto = QStringLiteral("001.001.001");
            giornale[0].ImportoDareEuro = I("10");
            modello = std::make_unique<ModelloGiornale>(giornale, Moneta::Euro, false);
            break;
        case Griglia::Righe: {
            voci = {righeprova::Riga(QStringLiteral("dadi"))};
            ParametriGrigliaRighe p;
            p.soloLettura = false;
            auto* m = new ModelloRigheDocumento(amb->contesto, voci, p);
            m->ImpostaRicerca(RicercaArticoli::Codice);
            modello.reset(m);
            break;
        }
        case Griglia::Scadenze:
            scadenze = {Scadenza()};
            scadenze[0].DataScadenza = QDate(2024, 2, 29);
            scadenze[0].Importo = I("60");
            scadenze[0].Link = 1;
            modello = std::make_unique<ModelloScadenze>(scadenze, pagamenti, Moneta::Euro, [] { return I("140"); });
            break;
        }
    }
};

bool CellaLista(GrigliaRegistrazione* g, const QModelIndex& i) { return !g->Modello()->ValoriColonna(i.column()).isEmpty(); }

// The offscreen platform leaves a closed popup the active window: the window takes it back, as
// it does on a desktop.
void ChiudiLista(GrigliaRegistrazione* g, QComboBox* lista)
{
    lista->hidePopup();
    QTRY_VERIFY(!lista->view()->isVisible());
    g->window()->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), g->window());
}

// The focus is on the grid, on its editor or in the popup of its list.
bool NellaGriglia(GrigliaRegistrazione* g)
{
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (w == g)
            return true;
    return false;
}

// Types into the current cell: a list takes the letters as a person types them with the list
// closed; a typed cell opens at the first key unless it is open already.
void Scrivi(GrigliaRegistrazione* g, const QString& testo)
{
    const QModelIndex i = g->currentIndex();
    if (CellaLista(g, i)) {
        if (!g->InModifica())
            QTest::keyClick(g, Qt::Key_F4);
        auto* lista = qobject_cast<QComboBox*>(g->indexWidget(i));
        QVERIFY(lista);
        ChiudiLista(g, lista);
        lista->setFocus();
        QTest::keyClicks(lista, testo);
        return;
    }
    int inizio = 0;
    if (!g->InModifica()) {
        QTest::keyClick(g, testo.at(0).toLatin1());
        inizio = 1;
    }
    auto* casella = qobject_cast<QLineEdit*>(g->indexWidget(i));
    QVERIFY(casella);
    QTest::keyClicks(casella, testo.mid(inizio));
}

// Opens the cell's list and works its popup as a person does, then Enter: the pick closes the
// list and the focus stays in the grid.
void NellaListaAperta(GrigliaRegistrazione* g, const QModelIndex& i, const std::function<void(QComboBox*)>& azione)
{
    g->ApriLista(i);
    auto* lista = qobject_cast<QComboBox*>(g->indexWidget(i));
    QVERIFY(lista);
    QTRY_VERIFY(lista->view()->isVisible());
    QTRY_COMPARE(QApplication::activePopupWidget(), lista->view()->window());
    // Under a window manager the window has no focused control while the popup is open and gets
    // the focus back only after the pick, when the list is gone.
    lista->clearFocus();
    azione(lista);
    if (QTest::currentTestFailed())
        return;
    QTest::keyClick(lista->view(), Qt::Key_Return);
    QTRY_VERIFY(!lista->view()->isVisible());
    // The window's focus stays in the grid: it does not pass to the window's next control.
    QCOMPARE(g->window()->focusWidget(), g);
    ChiudiLista(g, lista);
}

// Picks an item from the cell's open list, as with the mouse or the keyboard in its popup.
void Scegli(GrigliaRegistrazione* g, const QModelIndex& i, const QString& voce)
{
    NellaListaAperta(g, i, [&](QComboBox* lista) {
        const int k = lista->findText(voce);
        QVERIFY(k >= 0);
        lista->view()->setCurrentIndex(lista->model()->index(k, 0));
    });
}

// Types a code into the cell's open list.
void DigitaNellaLista(GrigliaRegistrazione* g, const QModelIndex& i, const QString& testo)
{
    NellaListaAperta(g, i, [&](QComboBox* lista) { QTest::keyClicks(lista->view(), testo); });
}

}  // namespace

Q_DECLARE_METATYPE(Griglia)
Q_DECLARE_METATYPE(Azione)

class TestTastiGriglie : public QObject {
    Q_OBJECT

private slots:
    // A list's popup asks for what the offscreen platform cannot do (raise, keyboard grab).
    void initTestCase() { IgnoraAvvisiOffscreen(QLatin1String("This plugin does not support")); }
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }
    void tasti_data();
    void tasti();
    void righeRilette_data();
    void righeRilette();
};

void TestTastiGriglie::tasti_data()
{
    QTest::addColumn<Griglia>("griglia");
    QTest::addColumn<Azione>("azione");
    QTest::addColumn<QPoint>("da");         // (row, column) where the action starts
    QTest::addColumn<QString>("testo");     // typed there (an item of a list), or nothing
    QTest::addColumn<QString>("valoreDa");  // what that cell shows afterwards
    QTest::addColumn<QPoint>("a");          // the current cell after the action
    QTest::addColumn<QString>("seguito");   // typed next
    QTest::addColumn<QString>("atteso");    // what the current cell shows then
    QTest::addColumn<int>("righe");         // entries at the end

    const auto riga = [](const char* nome, Griglia g, Azione a, QPoint da, const char* testo, const char* valoreDa, QPoint dopo,
                         const char* seguito, const char* atteso, int righe) {
        QTest::newRow(nome) << g << a << da << QString::fromUtf8(testo) << QString::fromUtf8(valoreDa) << dopo
                            << QString::fromUtf8(seguito) << QString::fromUtf8(atteso) << righe;
    };
    using G = Griglia;
    using A = Azione;
    riga("modelli: Tab sulla lista dell'ultima colonna", G::Modelli, A::Tab, {0, 3}, "V", "Vuoto", {1, 0}, "1.1.1", "001.001.001", 2);
    riga("modelli: Invio dopo il Tab", G::Modelli, A::TabInvio, {0, 3}, "V", "Vuoto", {1, 1}, "", "", 1);
    riga("modelli: Invio sulla lista", G::Modelli, A::Invio, {0, 2}, "A", "Avere", {0, 3}, "I", "Imponibile", 1);
    riga("modelli: scelta dalla lista sulla riga nuova", G::Modelli, A::Scelta, {1, 2}, "Avere", "Avere", {1, 3}, "T", "Totale", 2);
    riga("modelli: clic durante la modifica", G::Modelli, A::Clic, {1, 0}, "1.1.1", "001.001.001", {1, 2}, "A", "Avere", 2);
    riga("iva: Tab sull'ultima colonna", G::IVA, A::Tab, {0, 3}, "244", "244,00", {1, 0}, "I", "Iva 10%", 2);
    riga("iva: Invio dopo il Tab", G::IVA, A::TabInvio, {0, 3}, "244", "244,00", {1, 1}, "", "", 1);
    riga("iva: scelta dalla lista sulla riga nuova", G::IVA, A::Scelta, {1, 0}, "Iva 22%", "Iva 22%", {1, 1}, "100", "100,00", 2);
    riga("iva: codice digitato sulla lista", G::IVA, A::Tab, {1, 0}, "22", "Iva 22%", {1, 1}, "100", "100,00", 2);
    riga("iva: codice digitato sulla lista aperta", G::IVA, A::Codice, {1, 0}, "22", "Iva 22%", {1, 1}, "100", "100,00", 2);
    riga("iva: clic durante la modifica", G::IVA, A::Clic, {0, 1}, "200", "200,00", {0, 2}, "40", "40,00", 1);
    riga("giornale: Tab sull'ultima colonna", G::Giornale, A::Tab, {0, 5}, "", "", {1, 0}, "5.1.1", "005.001.001", 2);
    riga("giornale: Invio dopo il Tab", G::Giornale, A::TabInvio, {0, 5}, "", "", {1, 1}, "", "", 1);
    riga("giornale: clic durante la modifica", G::Giornale, A::Clic, {1, 0}, "5.1.1", "005.001.001", {1, 3}, "50", "50,00", 2);
    riga("righe: Tab dalla colonna IVA", G::Righe, A::Tab, {0, 6}, "22", "22", {1, 0}, "articolo1", "ARTICOLO1", 2);
    riga("righe: Invio dopo il Tab", G::Righe, A::TabInvio, {0, 6}, "22", "22", {1, 1}, "", "", 1);
    riga("righe: clic durante la modifica", G::Righe, A::Clic, {1, 0}, "articolo1", "ARTICOLO1", {1, 1}, "bulloni", "bulloni", 2);
    riga("scadenze: Tab sull'ultima colonna", G::Scadenze, A::Tab, {0, 2}, "", "", {1, 0}, "5/3/24", "05/03/2024", 2);
    riga("scadenze: Invio dopo il Tab", G::Scadenze, A::TabInvio, {0, 2}, "", "", {1, 1}, "", "", 1);
    riga("scadenze: clic durante la modifica", G::Scadenze, A::Clic, {1, 0}, "5/3/24", "05/03/2024", {1, 1}, "80", "80,00", 2);
}

void TestTastiGriglie::tasti()
{
    QFETCH(Griglia, griglia);
    QFETCH(Azione, azione);
    QFETCH(QPoint, da);
    QFETCH(QString, testo);
    QFETCH(QPoint, a);
    QFETCH(QString, seguito);
    Banco b(griglia);
    QVERIFY(b.amb);
    ModelloGriglia& m = *b.modello;

    GrigliaConOK w(m);
    w.d.resize(1000, 400);
    QVERIFY(w.Mostra());
    GrigliaRegistrazione* g = w.g;

    // Into the row from its first cell, as the new-row line asks.
    g->setCurrentIndex(m.index(da.x(), 0));
    const QModelIndex inizio = m.index(da.x(), da.y());
    g->setCurrentIndex(inizio);
    if (azione == Azione::Scelta) {
        Scegli(g, inizio, testo);
    } else if (azione == Azione::Codice) {
        DigitaNellaLista(g, inizio, testo);
    } else if (!testo.isEmpty()) {
        Scrivi(g, testo);
    }
    if (QTest::currentTestFailed())
        return;
    switch (azione) {
    case Azione::Tab:
    case Azione::TabInvio:
    case Azione::Scelta:
    case Azione::Codice: QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); break;
    case Azione::Invio: QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); break;
    case Azione::Clic: QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(m.index(a.x(), a.y())).center()); break;
    }
    if (azione == Azione::TabInvio)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();  // the moves a stored value asks for
    QCOMPARE(w.premuto, 0);
    QVERIFY(w.d.isVisible());

    QCOMPARE(g->currentIndex(), m.index(a.x(), a.y()));
    QVERIFY(NellaGriglia(g));
    QTEST(m.index(da.x(), da.y()).data().toString().trimmed(), "valoreDa");
    if (!seguito.isEmpty()) {
        Scrivi(g, seguito);
        g->ConfermaModifica();
        QTEST(m.index(a.x(), a.y()).data().toString().trimmed(), "atteso");
    }
    QTEST(m.NumeroRighe(), "righe");
    QCOMPARE(w.premuto, 0);
    QCOMPARE(b.amb->messaggi.mostrati.size(), 0);
}

// A window that shows its figures again after each value stored (its rows read anew, which closes
// the open editor): the edit ends without a word from Qt, and the value is kept.
void TestTastiGriglie::righeRilette_data()
{
    QTest::addColumn<Azione>("azione");
    QTest::newRow("Invio") << Azione::Invio;
    QTest::newRow("Tab") << Azione::Tab;
    QTest::newRow("scelta dalla lista") << Azione::Scelta;
}

void TestTastiGriglie::righeRilette()
{
    QFETCH(Azione, azione);
    Banco b(Griglia::IVA);
    QVERIFY(b.amb);
    ModelloGriglia& m = *b.modello;
    connect(&m, &ModelloGriglia::ColonnaAggiornata, &m, [&m] { m.Aggiorna(); });
    GrigliaConOK w(m);
    w.d.resize(1000, 400);
    QVERIFY(w.Mostra());
    GrigliaRegistrazione* g = w.g;
    const bool lista = azione == Azione::Scelta;
    const QModelIndex cella = m.index(0, lista ? 0 : 1);
    g->setCurrentIndex(cella);
    if (lista) {
        Scegli(g, cella, QStringLiteral("Iva 10%"));
    } else {
        Scrivi(g, QStringLiteral("300"));
        QTest::keyClick(QApplication::focusWidget(), azione == Azione::Invio ? Qt::Key_Return : Qt::Key_Tab);
    }
    QCoreApplication::processEvents();
    QCOMPARE(m.index(0, cella.column()).data().toString().trimmed(), lista ? QStringLiteral("Iva 10%") : QStringLiteral("300,00"));
    QVERIFY(!g->InModifica());
    QCOMPARE(w.premuto, 0);
}

QTEST_MAIN(TestTastiGriglie)
#include "tst_TastiGriglie.moc"
