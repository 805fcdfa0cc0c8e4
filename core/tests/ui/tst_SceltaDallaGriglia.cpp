// A cell whose value is looked up in a chooser, or refused with a message, gives the keyboard
// back to its grid when that window closes, though the grid's window is activated again only
// some time later, as a window manager does it: after a pick on the cell Enter or Tab leads to,
// after a cancel or a refusal on the same cell. The keys typed then land there, and Enter never
// presses a button of the window. On a grid of its own and on the program's grids that look
// something up.
#include <QtTest>

#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "DatiProva.h"
#include "FinestreModali.h"
#include "GestoreFinestre.h"
#include "accounting/frmEditLibroGiornale.h"
#include "accounting/frmEditPrimanota.h"
#include "accounting/frmScConti.h"
#include "accounting/tests/DittaGiornale.h"
#include "core/StackParametri.h"
#include "core/modMessaggi.h"
#include "core/modOpzioni.h"
#include "core/ui/Griglia.h"
#include "core/ui/ModelloRighe.h"
#include "core/ui/modArchivi.h"
#include "documents/frmRigheDocumenti.h"
#include "documents/modRigheDocumento.h"
#include "documents/tests/RigheProva.h"
#include "documents/ui/ModelloRigheDocumento.h"
#include "masterdata/frmScCliFor.h"
#include "platform/ui/Modale.h"
#include "warehouse/frmEditMagazz.h"
#include "warehouse/frmScArt.h"

using griglie::GrigliaRegistrazione;

namespace {

// ---- a grid of its own ----

struct Voce {
    QString codice;
    QString quantita;
};

// The chooser of the test grid: its items, Enter or a double click picks, Esc cancels.
class SceltaProva : public QDialog {
public:
    explicit SceltaProva(const QStringList& voci) : QDialog(QApplication::activeWindow())
    {
        lista = new QListWidget(this);
        lista->addItems(voci);
        lista->setCurrentRow(0);
        auto* pulsanti = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        auto* l = new QVBoxLayout(this);
        l->addWidget(lista);
        l->addWidget(pulsanti);
        connect(pulsanti, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(pulsanti, &QDialogButtonBox::rejected, this, &QDialog::reject);
        connect(lista, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    }
    QListWidget* lista;
};

// A row of an order on the test grid.
struct Ordine {
    QString codice;
    QString quantita;
    QString nota;
    QString risposta;  // the answer to the question that followed the code
};

const QStringList Articoli = {QStringLiteral("ALFA"), QStringLiteral("ALTO"), QStringLiteral("BETA")};

// A code: taken when whole, "ZZ" not registered, else picked in the chooser among the codes it
// begins.
bool ControllaCodice(QString& testo)
{
    testo = testo.trimmed().toUpper();
    if (Articoli.contains(testo))
        return true;
    if (testo == u"ZZ") {
        modMessaggi::Messaggio(QStringLiteral("Articolo non registrato"));
        return false;
    }
    SceltaProva s(Articoli.filter(QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(testo))));
    if (Modale::Mostra(&s) != QDialog::Accepted)
        return false;
    testo = s.lista->currentItem()->text();
    return true;
}

// A window with a field before the grid and one after it, and OK its default button; every
// button pressed is counted.
struct Finestra {
    explicit Finestra(griglie::ModelloGriglia& modello)
    {
        prima = new QLineEdit(&d);
        prima->setObjectName(QStringLiteral("prima"));
        g = new GrigliaRegistrazione(&d);
        g->ImpostaModello(&modello);
        dopo = new QLineEdit(&d);
        dopo->setObjectName(QStringLiteral("dopo"));
        auto* ok = new QPushButton(QStringLiteral("OK"), &d);
        ok->setDefault(true);
        auto* l = new QVBoxLayout(&d);
        for (QWidget* w : {static_cast<QWidget*>(prima), static_cast<QWidget*>(g), static_cast<QWidget*>(dopo),
                           static_cast<QWidget*>(ok)})
            l->addWidget(w);
        QObject::connect(ok, &QPushButton::clicked, &d, [this] { ++premuti; });
        d.resize(600, 400);
    }
    QDialog d;
    QLineEdit* prima;
    GrigliaRegistrazione* g;
    QLineEdit* dopo;
    int premuti = 0;
};

// The window made the active one, as a window manager does when the user turns to it.
bool Attiva(QWidget* w)
{
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}

// Another window of the desktop: the keyboard is there between the end of a chooser or a
// message and the activation of the window under it.
QWidget* altrove = nullptr;

// Qt itself hands the activation back to the window under a chooser as it closes; a window
// manager takes it away again until it gives it back.
void SenzaTastiera()
{
    altrove->show();
    QVERIFY(Attiva(altrove));
}

// What the program's event loop does before the window manager gives the window back: the
// moves the grid asked for, and the editors closed meanwhile deleted.
void Rientro()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A message box as the program shows one: its own window takes the keyboard, OK closes it, and
// the window under it is not active again yet.
void MessaggioInFinestra()
{
    QDialog box;
    box.show();
    QVERIFY(Attiva(&box));
    QTest::keyClick(&box, Qt::Key_Escape);
    QVERIFY(!box.isVisible());
    SenzaTastiera();
}

// A message box closed by Enter on its default button or by Esc, as MessaggioInFinestra.
void MessaggioChiusoCon(bool invio)
{
    QDialog box;
    auto* ok = new QPushButton(QStringLiteral("OK"), &box);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &box, &QDialog::accept);
    box.show();
    QVERIFY(Attiva(&box));
    QTest::keyClick(QApplication::focusWidget(), invio ? Qt::Key_Return : Qt::Key_Escape);
    QVERIFY(!box.isVisible());
    SenzaTastiera();
}

// The test grid's chooser worked by the user while this lives: the row `giu` picked by Enter
// ("invio") or a double click ("doppio clic"), or Esc; each one shown counted.
struct SceltaDellUtente {
    SceltaDellUtente(int giu, const QString& scelta)
    {
        prima = Modale::ImpostaGestore([this, giu, scelta](QDialog* d) {
            auto* s = dynamic_cast<SceltaProva*>(d);
            if (!s)
                return int(QDialog::Rejected);
            ++aperte;
            s->show();
            if (!Attiva(s))
                return int(QDialog::Rejected);
            s->lista->setCurrentRow(giu);
            s->lista->setFocus();
            if (scelta == u"invio")
                QTest::keyClick(s->lista, Qt::Key_Return);
            else if (scelta == u"doppio clic")
            {
                const QPoint punto = s->lista->visualItemRect(s->lista->item(giu)).center();
                QTest::mouseClick(s->lista->viewport(), Qt::LeftButton, {}, punto);
                QTest::mouseDClick(s->lista->viewport(), Qt::LeftButton, {}, punto);
            }
            else
                QTest::keyClick(s->lista, Qt::Key_Escape);
            if (s->isVisible())
                s->reject();
            SenzaTastiera();
            return s->result();
        });
    }
    ~SceltaDellUtente() { Modale::ImpostaGestore(prima); }
    SceltaDellUtente(const SceltaDellUtente&) = delete;
    SceltaDellUtente& operator=(const SceltaDellUtente&) = delete;
    int aperte = 0;
    Modale::Gestore prima;
};

// The focus is on the grid or on its editor.
bool NellaGriglia(GrigliaRegistrazione* g)
{
    QWidget* f = QApplication::focusWidget();
    return f && (f == g || g->isAncestorOf(f));
}

// Types into the cell being typed, or into the current one, whichever has the keyboard: as the
// user's keys come, to the focus.
void Digita(const QString& testo)
{
    for (const QChar c : testo) {
        QWidget* f = QApplication::focusWidget();
        QVERIFY(f);
        if (c == u'\r')
            QTest::keyClick(f, Qt::Key_Return);
        else if (c == u'\x1b')
            QTest::keyClick(f, Qt::Key_Escape);
        else if (c == u'\t')
            QTest::keyClick(f, Qt::Key_Tab);
        else
            QTest::keyClick(f, c.toLatin1());
    }
}

// Every push button of a window, counted when pressed.
struct Pulsanti {
    explicit Pulsanti(QWidget* f)
    {
        for (QPushButton* b : f->findChildren<QPushButton*>())
            QObject::connect(b, &QPushButton::clicked, b, [this, b] { premuti << b->objectName() + b->text(); });
    }
    QStringList premuti;
};

// ---- the program's grids ----

// A firm whose articles, accounts and suppliers begin alike: ART0090 and ART0091, 005.001.001
// and 005.001.002, BIANCHI and BIANCONI; the VAT codes 22 and 10.
struct Banco {
    dittagiornale::Ditta d;
    qint32 altroFornitore = 0;  // BIANCONI: in no article's card
    Banco()
    {
        d.amb.contesto.Opzioni = modOpzioni::OpzioniPredefinite();
        d.amb.contesto.Opzioni.MonetaDefault = QStringLiteral("E");
        OpzioniProgramma.MonetaDefault = QStringLiteral("E");
        OpzioniProgramma.InserimentiMultipli = false;
        datiprova::IVA(22, QStringLiteral("Iva 22%"), 22);
        datiprova::IVA(10, QStringLiteral("Iva 10%"), 10);
        datiprova::Articolo(QStringLiteral("ART0090"), {{QStringLiteral("Descrizione"), QStringLiteral("Vite")}});
        datiprova::Articolo(QStringLiteral("ART0091"), {{QStringLiteral("Descrizione"), QStringLiteral("Dado")}});
        altroFornitore = qint32(datiprova::CliFor(QStringLiteral("BIANCONI"), QStringLiteral("F")));
        // BIANCHI supplies both articles.
        for (const char* codice : {"ART0090", "ART0091"})
            datiprova::Inserisci(QStringLiteral("LinkMagazzinoFornitori"), {{QStringLiteral("CodiceArticolo"), QLatin1String(codice)},
                                                                          {QStringLiteral("IdClifor"), d.fornitore},
                                                                          {QStringLiteral("Preferenziale"), QStringLiteral("S")}});
        while (StackParametri::Numero() > 0)
            StackParametri::Pop();
    }
};

// A grid of the program in its window, shown.
struct Aperta {
    std::unique_ptr<QWidget> finestra;
    GrigliaRegistrazione* griglia = nullptr;
    VociDocumento voci;  // the rows of a rows window
};

using Apri = std::function<void(Banco&, Aperta&)>;

GrigliaRegistrazione* Griglia(QWidget* f, const char* nome)
{
    auto* g = f->findChild<GrigliaRegistrazione*>(QLatin1String(nome));
    if (!g)
        qFatal("grid %s not found", nome);
    return g;
}

Apri Righe(TipoDocumento tipo, VociDocumento voci = {}, bool fornitoreAltro = false)
{
    return [tipo, voci, fornitoreAltro](Banco& b, Aperta& a) {
        a.voci = voci;
        ArgomentiRigheDocumenti arg;
        arg.tipo = tipo;
        // A supplier's order is for one who supplies the articles (or for one who does not),
        // a sale for a client.
        arg.idCliFor = tipo != TipoDocumento::OrdineFornitore ? b.d.cliente : fornitoreAltro ? b.altroFornitore : b.d.fornitore;
        a.finestra = std::make_unique<frmRigheDocumenti>(b.d.amb.contesto, arg, a.voci);
        a.griglia = Griglia(a.finestra.get(), "TDBGrid1");
    };
}

void ContiDellaRegistrazioneIVA(Banco&, Aperta& a)
{
    StackParametri::Push(1);
    a.finestra = std::make_unique<frmEditPrimanota>();
    a.griglia = Griglia(a.finestra.get(), "grdConti");
}

void LibroGiornale(Banco&, Aperta& a)
{
    StackParametri::Push(int(modArchivi::AzAggiunta));
    a.finestra = std::make_unique<frmEditLibroGiornale>();
    a.griglia = Griglia(a.finestra.get(), "grdConti");
}

// The journal's first row on the suppliers' account, whose party column takes a supplier.
void LibroGiornaleFornitore(Banco& b, Aperta& a)
{
    LibroGiornale(b, a);
    QAbstractItemModel* m = a.griglia->model();
    QVERIFY(m->setData(m->index(0, 0), QStringLiteral("3.1.1")));
}

void FornitoriArticolo(Banco&, Aperta& a)
{
    StackParametri::Push(int(modArchivi::AzAggiuntaEsterna));
    a.finestra = std::make_unique<frmEditMagazz>();
    a.griglia = Griglia(a.finestra.get(), "grdFornitori");
}

// A chooser of the program worked from the keyboard: `giu` rows down from the first and Enter,
// Esc when negative; the window under it is left to be activated later.
template <class Scelta>
std::unique_ptr<GestoreFinestre<Scelta>> SceltaDaTastiera(const int& giu)
{
    return std::make_unique<GestoreFinestre<Scelta>>([&giu](Scelta& s, const bool& chiusa) {
        QVERIFY(Attiva(&s));
        s.DBGrid1->setFocus();
        for (int i = 0; i < giu; ++i)
            QTest::keyClick(s.DBGrid1, Qt::Key_Down);
        QTest::keyClick(s.DBGrid1, giu < 0 ? Qt::Key_Escape : Qt::Key_Return);
        QVERIFY(chiusa);
        SenzaTastiera();
    });
}

}  // namespace

Q_DECLARE_METATYPE(Apri)

class TestSceltaDallaGriglia : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        IgnoraAvvisiOffscreen(QLatin1String("This plugin does not support"));
        m_altrove.setObjectName(QStringLiteral("altrove"));
        m_altrove.resize(200, 100);
        altrove = &m_altrove;
    }
    void cleanup()
    {
        while (StackParametri::Numero() > 0)
            StackParametri::Pop();
    }
    void grigliaPropria_data();
    void grigliaPropria();
    void griglieDelProgramma_data();
    void griglieDelProgramma();
    void finestraDopoLaCella_data();
    void finestraDopoLaCella();
    void testoRifiutato_data();
    void testoRifiutato();
    void ordineFornitoreNonInScheda_data();
    void ordineFornitoreNonInScheda();
    void righeTestoRifiutato_data();
    void righeTestoRifiutato();

private:
    QWidget m_altrove;
};

void TestSceltaDallaGriglia::grigliaPropria_data()
{
    QTest::addColumn<QString>("digitato");  // in the code cell, with its Enter or Tab
    QTest::addColumn<QString>("scelta");    // in the chooser: "invio", "doppio clic", "esc"; "" none
    QTest::addColumn<int>("giu");           // the chooser's rows down from the first
    QTest::addColumn<bool>("vaiA");         // the model moves to the quantity after a pick
    QTest::addColumn<QPoint>("cella");      // (row, column) current when the window is back
    QTest::addColumn<QString>("poi");       // typed at once
    QTest::addColumn<QString>("codice");    // the row's code and quantity then
    QTest::addColumn<QString>("quantita");

    QTest::newRow("Invio, scelta con Invio") << "al\r" << "invio" << 1 << false << QPoint(0, 1) << "7\r" << "ALTO" << "7";
    QTest::newRow("Invio, scelta con doppio clic") << "al\r" << "doppio clic" << 0 << false << QPoint(0, 1) << "7\r" << "ALFA" << "7";
    QTest::newRow("Tab, scelta con Invio") << "al\t" << "invio" << 1 << false << QPoint(0, 1) << "7\r" << "ALTO" << "7";
    QTest::newRow("Invio, scelta, il modello sposta") << "al\r" << "invio" << 1 << true << QPoint(0, 1) << "7\r" << "ALTO" << "7";
    QTest::newRow("Tab, scelta, il modello sposta") << "al\t" << "invio" << 0 << true << QPoint(0, 1) << "7\r" << "ALFA" << "7";
    QTest::newRow("Invio, annullata con Esc") << "al\r" << "esc" << 0 << false << QPoint(0, 0) << "beta\t7\r" << "BETA" << "7";
    QTest::newRow("Tab, annullata con Esc") << "al\t" << "esc" << 0 << true << QPoint(0, 0) << "beta\t7\r" << "BETA" << "7";
    QTest::newRow("Invio, non registrato") << "zz\r" << "" << 0 << false << QPoint(0, 0) << "beta\t7\r" << "BETA" << "7";
}

// The grid's window loses its activation to the chooser (or the message) and has it back only
// once that is gone and the key that opened it is done with.
void TestSceltaDallaGriglia::grigliaPropria()
{
    QFETCH(QString, digitato);
    QFETCH(QString, scelta);
    QFETCH(int, giu);
    QFETCH(bool, vaiA);
    QFETCH(QPoint, cella);
    QFETCH(QString, poi);
    AmbienteTest amb;
    QList<Voce> righe;
    using Colonna = griglie::ColonnaRiga<Voce>;
    griglie::ModelloRighe<Voce>* modello = nullptr;
    griglie::ModelloRighe<Voce> m(righe,
                                  {{QStringLiteral("Codice"), [](const Voce& v) { return v.codice; },
                                    [&modello](Voce& v, const QString& t) {
                                        v.codice = t;
                                        if (modello)
                                            emit modello->VaiA(0, 1);
                                    },
                                    [](int, QString& t) { return ControllaCodice(t); }},
                                   Colonna::Testo(QStringLiteral("Quantità"), &Voce::quantita)},
                                  [] { return Voce(); });
    if (vaiA)
        modello = &m;
    Finestra w(m);
    w.d.show();
    QVERIFY(Attiva(&w.d));
    const SceltaDellUtente sceltaProva(giu, scelta);
    const int& aperte = sceltaProva.aperte;
    amb.messaggi.mostrando = [](const GestoreTest::Voce&) { MessaggioInFinestra(); };

    w.g->setFocus();
    w.g->setCurrentIndex(m.index(0, 0));
    Digita(digitato);
    QCOMPARE(aperte, scelta.isEmpty() ? 0 : 1);
    QCOMPARE(amb.messaggi.mostrati.size(), scelta.isEmpty() ? 1 : 0);
    // The window is given back its activation only now, with the grid's own moves done.
    QVERIFY(!w.d.isActiveWindow());
    Rientro();
    QVERIFY(Attiva(&w.d));
    QVERIFY2(NellaGriglia(w.g), qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString()));
    QCOMPARE(w.g->currentIndex(), m.index(cella.x(), cella.y()));

    Digita(poi);
    QCOMPARE(aperte, scelta.isEmpty() ? 0 : 1);
    QCOMPARE(m.NumeroRighe(), 1);
    QTEST(righe.at(0).codice, "codice");
    QTEST(righe.at(0).quantita, "quantita");
    QCOMPARE(w.premuti, 0);
    QCOMPARE(w.prima->text(), QString());
    QCOMPARE(w.dopo->text(), QString());
    QVERIFY(NellaGriglia(w.g));
}

void TestSceltaDallaGriglia::griglieDelProgramma_data()
{
    QTest::addColumn<Apri>("apri");
    QTest::addColumn<QPoint>("da");         // (row, column) of the lookup cell
    QTest::addColumn<QString>("digitato");  // there, with its Enter or Tab
    QTest::addColumn<int>("giu");           // the chooser's rows down from the first; -1 a message
    QTest::addColumn<QPoint>("a");          // the cell current when the window is back
    QTest::addColumn<QString>("poi");       // typed at once, with its Enter
    QTest::addColumn<QString>("atteso");    // what that cell shows then

    using T = TipoDocumento;
    using M = ModelloRigheDocumento;
    const QPoint codice(0, M::ColCodice), quantita(0, M::ColQuantita);
    const QStringList tipi = {"preventivo", "ordine cliente", "ddt", "fattura", "fattura accompagnatoria", "ordine fornitore"};
    const T tipo[] = {T::Preventivo, T::OrdineCliente, T::Ddt, T::Fattura, T::FatturaAcc, T::OrdineFornitore};
    for (int i = 0; i < tipi.size(); ++i)
        QTest::addRow("righe %s: codice", qPrintable(tipi.at(i)))
            << Righe(tipo[i]) << codice << "art\r" << 1 << quantita << "3\r" << "3";
    const VociDocumento riga = {righeprova::Riga(QStringLiteral("viti"), QStringLiteral("1"), QStringLiteral("10"))};
    QTest::newRow("righe fattura: codice I.V.A. non registrato")
        << Righe(T::Fattura, riga) << QPoint(0, M::ColIVA) << "99\r" << -1 << QPoint(0, M::ColIVA) << "22\r" << "22";
    QTest::newRow("registrazione con I.V.A.: conto") << Apri(ContiDellaRegistrazioneIVA) << QPoint(0, 0) << "5.1.\r" << 1 << QPoint(0, 2)
                                                     << "Acquisto\r" << "Acquisto";
    QTest::newRow("libro giornale: conto") << Apri(LibroGiornale) << QPoint(0, 0) << "5.1.\r" << 0 << QPoint(0, 2) << "Spese\r"
                                           << "Spese";
    QTest::newRow("libro giornale: fornitore") << Apri(LibroGiornaleFornitore) << QPoint(0, 7) << "bian\t" << 1 << QPoint(1, 0)
                                               << "1.1.1\r" << "001.001.001";
    QTest::newRow("fornitori dell'articolo") << Apri(FornitoriArticolo) << QPoint(0, frmEditMagazz::ColFornitore) << "bian\r" << 1
                                             << QPoint(0, frmEditMagazz::ColPref) << "S\r" << "S";
}

void TestSceltaDallaGriglia::griglieDelProgramma()
{
    QFETCH(Apri, apri);
    QFETCH(QPoint, da);
    QFETCH(QString, digitato);
    QFETCH(int, giu);
    QFETCH(QPoint, a);
    QFETCH(QString, poi);
    Banco b;
    Aperta aperta;
    apri(b, aperta);
    QVERIFY(aperta.griglia);
    QWidget* f = aperta.finestra.get();
    GrigliaRegistrazione* g = aperta.griglia;
    f->show();
    QVERIFY(Attiva(f));
    Pulsanti pulsanti(f);
    const auto articoli = SceltaDaTastiera<frmScArt>(giu);
    const auto conti = SceltaDaTastiera<frmScConti>(giu);
    const auto parti = SceltaDaTastiera<frmScCliFor>(giu);
    const auto scelte = [&] { return articoli->aperte + conti->aperte + parti->aperte; };
    b.d.amb.messaggi.Pulisci();
    b.d.amb.messaggi.mostrando = [](const GestoreTest::Voce&) { MessaggioInFinestra(); };

    g->setFocus();
    g->setCurrentIndex(g->model()->index(da.x(), 0));
    g->setCurrentIndex(g->model()->index(da.x(), da.y()));
    Digita(digitato);
    QCOMPARE(scelte(), giu < 0 ? 0 : 1);
    QCOMPARE(b.d.amb.messaggi.mostrati.size(), giu < 0 ? 1 : 0);
    QVERIFY(!f->isActiveWindow());
    Rientro();
    QVERIFY(Attiva(f));
    QVERIFY2(NellaGriglia(g), qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString()));
    QCOMPARE(g->currentIndex(), g->model()->index(a.x(), a.y()));

    Digita(poi);
    QCoreApplication::processEvents();
    QTEST(g->model()->index(a.x(), a.y()).data().toString().trimmed(), "atteso");
    QCOMPARE(scelte(), giu < 0 ? 0 : 1);
    QCOMPARE(pulsanti.premuti, QStringList());
    QVERIFY(f->isVisible());
    QVERIFY(NellaGriglia(g));
}

void TestSceltaDallaGriglia::finestraDopoLaCella_data()
{
    QTest::addColumn<QString>("finestra");  // what the code calls for: "avviso", "domanda" after it is stored;
                                            // "avviso nel controllo", "scelta", "scelta e avviso"
    QTest::addColumn<bool>("vaiA");         // the model moves to the quantity once the code is stored
    QTest::addColumn<QString>("uscita");    // the code cell left by "invio", "tab", "clic" on the note
    QTest::addColumn<QString>("chiusura");  // each notice or question closed by "invio" or "esc"

    for (const char* finestra : {"avviso", "domanda", "avviso nel controllo", "scelta", "scelta e avviso"})
        for (const bool vaiA : {false, true})
            for (const char* uscita : {"invio", "tab", "clic"})
                for (const char* chiusura : {"invio", "esc"}) {
                    // The chooser alone shows no notice to close.
                    if (QLatin1String(finestra) == u"scelta" && QLatin1String(chiusura) == u"esc")
                        continue;
                    QTest::addRow("%s, %s, %s, chiusa con %s", finestra, vaiA ? "il modello sposta" : "fermo", uscita, chiusura)
                        << QString::fromLatin1(finestra) << vaiA << QString::fromLatin1(uscita) << QString::fromLatin1(chiusura);
                }
}

// A window the code cell calls for, before its value is stored or after, opens once, once the
// key or the click that left the cell is done with; the next keys go to the next cell.
void TestSceltaDallaGriglia::finestraDopoLaCella()
{
    QFETCH(QString, finestra);
    QFETCH(bool, vaiA);
    QFETCH(QString, uscita);
    QFETCH(QString, chiusura);
    const bool scelta = finestra.startsWith(u"scelta");
    const bool invio = chiusura == u"invio";
    AmbienteTest amb;
    QList<Ordine> righe;
    int controlli = 0;
    using Colonna = griglie::ColonnaRiga<Ordine>;
    griglie::ModelloRighe<Ordine>* modello = nullptr;
    griglie::ModelloRighe<Ordine> m(righe,
                                    {{QStringLiteral("Codice"), [](const Ordine& o) { return o.codice; },
                                      [&](Ordine& o, const QString& t) {
                                          o.codice = t;
                                          if (vaiA)
                                              emit modello->VaiA(0, 1);
                                      },
                                      [&](int, QString& t) {
                                          ++controlli;
                                          if (!ControllaCodice(t))
                                              return false;
                                          // The stock shown as the code is taken.
                                          if (finestra == u"avviso nel controllo")
                                              modMessaggi::Notifica(QStringLiteral("Giacenza: 5"));
                                          return true;
                                      }},
                                     Colonna::Testo(QStringLiteral("Quantità"), &Ordine::quantita),
                                     Colonna::Testo(QStringLiteral("Nota"), &Ordine::nota)},
                                    [] { return Ordine(); });
    modello = &m;
    // What the code stored calls for: a notice, or a question whose answer the row keeps.
    QObject::connect(&m, &griglie::ModelloGriglia::ColonnaAggiornata, &m, [&](int riga, int colonna) {
        if (colonna != 0)
            return;
        if (finestra == u"avviso" || finestra == u"scelta e avviso")
            m.DopoConferma([] { modMessaggi::Notifica(QStringLiteral("Articolo di un altro fornitore")); });
        if (finestra == u"domanda")
            m.DopoConferma([&righe, riga] {
                righe[riga].risposta = modMessaggi::ChiediConferma(QStringLiteral("Riordinare?")) ? QStringLiteral("sì") : QStringLiteral("no");
            });
    });
    Finestra w(m);
    w.d.show();
    QVERIFY(Attiva(&w.d));
    const SceltaDellUtente sceltaProva(1, QStringLiteral("invio"));
    amb.messaggi.invio = invio;
    amb.messaggi.mostrando = [invio](const GestoreTest::Voce&) { MessaggioChiusoCon(invio); };

    w.g->setFocus();
    w.g->setCurrentIndex(m.index(0, 0));
    Digita(scelta ? QStringLiteral("al") : QStringLiteral("alfa"));
    const QModelIndex nota = m.index(0, 2);
    if (uscita == u"clic")
        QTest::mouseClick(w.g->viewport(), Qt::LeftButton, {}, w.g->visualRect(nota).center());
    else
        Digita(uscita == u"tab" ? QStringLiteral("\t") : QStringLiteral("\r"));
    Rientro();
    QVERIFY(Attiva(&w.d));
    QVERIFY2(NellaGriglia(w.g), qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString()));
    QCOMPARE(w.g->currentIndex(), m.index(0, uscita == u"clic" ? 2 : 1));

    Digita(QStringLiteral("7\r"));
    Rientro();
    QCOMPARE(sceltaProva.aperte, scelta ? 1 : 0);
    QCOMPARE(amb.messaggi.mostrati.size(), finestra == u"scelta" ? 0 : 1);
    // Checked and stored once.
    QCOMPARE(controlli, 1);
    QCOMPARE(m.NumeroRighe(), 1);
    QCOMPARE(righe.at(0).codice, scelta ? QStringLiteral("ALTO") : QStringLiteral("ALFA"));
    QCOMPARE(uscita == u"clic" ? righe.at(0).nota : righe.at(0).quantita, QStringLiteral("7"));
    QCOMPARE(uscita == u"clic" ? righe.at(0).quantita : righe.at(0).nota, QString());
    QCOMPARE(righe.at(0).risposta, finestra != u"domanda" ? QString() : invio ? QStringLiteral("sì") : QStringLiteral("no"));
    QCOMPARE(w.premuti, 0);
    QCOMPARE(w.prima->text(), QString());
    QCOMPARE(w.dopo->text(), QString());
    QVERIFY(NellaGriglia(w.g));
}

void TestSceltaDallaGriglia::testoRifiutato_data()
{
    QTest::addColumn<QString>("digitato");  // over the row's code BETA, with its Enter or Tab
    QTest::addColumn<QString>("scelta");    // in the chooser; "" none
    QTest::addColumn<QString>("poi");       // typed at once
    QTest::addColumn<QString>("codice");    // the row's code then

    QTest::newRow("Esc nella scelta, corretto") << "al\r" << "esc" << "alfa\r" << "ALFA";
    QTest::newRow("Esc nella scelta da Tab, corretto") << "al\t" << "esc" << "alto\r" << "ALTO";
    QTest::newRow("non registrato, corretto") << "zz\r" << "" << "alfa\r" << "ALFA";
    QTest::newRow("Esc nella scelta, poi Invio") << "al\r" << "esc" << "\r" << "BETA";
    QTest::newRow("non registrato, Esc") << "zz\r" << "" << "\x1b" << "BETA";
}

// A value refused leaves the cell in edit with the text typed, selected: typing replaces it;
// left as it is (Enter, Esc) the cell keeps its old value and nothing is asked again.
void TestSceltaDallaGriglia::testoRifiutato()
{
    QFETCH(QString, digitato);
    QFETCH(QString, scelta);
    QFETCH(QString, poi);
    AmbienteTest amb;
    QList<Voce> righe = {{QStringLiteral("BETA"), QStringLiteral("1")}};
    using Colonna = griglie::ColonnaRiga<Voce>;
    griglie::ModelloRighe<Voce> m(righe,
                                  {{QStringLiteral("Codice"), [](const Voce& v) { return v.codice; },
                                    [](Voce& v, const QString& t) { v.codice = t; }, [](int, QString& t) { return ControllaCodice(t); }},
                                   Colonna::Testo(QStringLiteral("Quantità"), &Voce::quantita)},
                                  [] { return Voce(); });
    Finestra w(m);
    w.d.show();
    QVERIFY(Attiva(&w.d));
    const SceltaDellUtente sceltaProva(0, QStringLiteral("esc"));
    amb.messaggi.mostrando = [](const GestoreTest::Voce&) { MessaggioInFinestra(); };

    w.g->setFocus();
    w.g->setCurrentIndex(m.index(0, 0));
    Digita(digitato);
    Rientro();
    QVERIFY(Attiva(&w.d));
    QCOMPARE(sceltaProva.aperte, scelta.isEmpty() ? 0 : 1);
    QCOMPARE(amb.messaggi.mostrati.size(), scelta.isEmpty() ? 1 : 0);
    QCOMPARE(w.g->currentIndex(), m.index(0, 0));
    QVERIFY(w.g->InModifica());
    auto* casella = qobject_cast<QLineEdit*>(w.g->indexWidget(m.index(0, 0)));
    QVERIFY(casella);
    QCOMPARE(QApplication::focusWidget(), casella);
    const QString testo = digitato.chopped(1);
    QCOMPARE(casella->text(), testo);
    QCOMPARE(casella->selectedText(), testo);
    QCOMPARE(righe.at(0).codice, QStringLiteral("BETA"));

    Digita(poi);
    Rientro();
    QVERIFY(Attiva(&w.d));
    QTEST(righe.at(0).codice, "codice");
    QCOMPARE(sceltaProva.aperte + amb.messaggi.mostrati.size(), 1);
    // Enter moves on, Esc stays.
    QCOMPARE(w.g->currentIndex(), m.index(0, poi == u"\x1b" ? 0 : 1));
    QCOMPARE(m.NumeroRighe(), 1);
    QCOMPARE(w.premuti, 0);
    QVERIFY(NellaGriglia(w.g));
}

void TestSceltaDallaGriglia::ordineFornitoreNonInScheda_data()
{
    QTest::addColumn<QString>("digitato");  // in the code cell, with its Enter or Tab
    QTest::addColumn<bool>("clic");         // then a click on the quantity
    QTest::addColumn<int>("giu");           // "Scelta articolo": rows down from the first; -1 not shown
    QTest::addColumn<bool>("giacenza");     // the stock is shown as an article is taken
    QTest::addColumn<bool>("invio");        // the notices closed by Enter, else by Esc

    QTest::newRow("codice e Invio") << "ART0090\r" << false << -1 << false << true;
    QTest::newRow("codice e Invio, avviso chiuso con Esc") << "ART0090\r" << false << -1 << false << false;
    QTest::newRow("codice e Tab") << "ART0090\t" << false << -1 << false << true;
    QTest::newRow("codice e clic sulla quantità") << "ART0090" << true << -1 << false << true;
    QTest::newRow("parte del codice e Invio, scelta") << "ART009\r" << false << 0 << false << true;
    QTest::newRow("parte del codice e Tab, scelta") << "ART009\t" << false << 0 << false << false;
    QTest::newRow("codice e Invio, con la giacenza") << "ART0090\r" << false << -1 << true << true;
    QTest::newRow("parte del codice e Invio, scelta, con la giacenza") << "ART009\r" << false << 0 << true << false;
}

// A supplier's order names an article whose card lists another supplier: the notice opens once,
// after the code is taken, and the quantity typed at once is the row's.
void TestSceltaDallaGriglia::ordineFornitoreNonInScheda()
{
    QFETCH(QString, digitato);
    QFETCH(bool, clic);
    QFETCH(int, giu);
    QFETCH(bool, giacenza);
    QFETCH(bool, invio);
    using M = ModelloRigheDocumento;
    Banco b;
    b.d.amb.contesto.Opzioni.OrdiniFornitore.PopupGiacenza = giacenza;
    Aperta aperta;
    Righe(TipoDocumento::OrdineFornitore, {}, true)(b, aperta);
    auto* f = static_cast<frmRigheDocumenti*>(aperta.finestra.get());
    GrigliaRegistrazione* g = aperta.griglia;
    f->show();
    QVERIFY(Attiva(f));
    Pulsanti pulsanti(f);
    const auto articoli = SceltaDaTastiera<frmScArt>(giu);
    b.d.amb.messaggi.Pulisci();
    b.d.amb.messaggi.mostrando = [invio](const GestoreTest::Voce&) { MessaggioChiusoCon(invio); };

    g->setFocus();
    g->setCurrentIndex(g->model()->index(0, M::ColCodice));
    Digita(digitato);
    if (clic)
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(0, M::ColQuantita)).center());
    Rientro();
    QVERIFY(Attiva(f));
    QVERIFY2(NellaGriglia(g), qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString()));
    QCOMPARE(g->currentIndex(), g->model()->index(0, M::ColQuantita));

    Digita(QStringLiteral("4\r"));
    Rientro();
    QCOMPARE(articoli->aperte, giu < 0 ? 0 : 1);
    const QString avviso = QStringLiteral("Nella scheda magazzino di questo articolo non compare questo fornitore");
    const QStringList testi = b.d.amb.messaggi.Testi();
    QCOMPARE(testi.size(), giacenza ? 2 : 1);
    QCOMPARE(testi.last(), avviso);
    if (giacenza)
        QVERIFY2(testi.first().startsWith(QStringLiteral("Codice: ART0090\nDescrizione: Vite\nGiacenza: ")), qPrintable(testi.first()));
    QCOMPARE(pulsanti.premuti, QStringList());
    QVERIFY(f->isVisible());
    QVERIFY(NellaGriglia(g));

    // Closed: the order holds the article with the quantity typed.
    f->cmdChiudi->click();
    QVERIFY(!f->isVisible());
    QCOMPARE(aperta.voci.size(), 1);
    QCOMPARE(aperta.voci.at(0).Codice.trimmed(), QStringLiteral("ART0090"));
    const decimale::Numero quantita = decimale::Normalizzato(aperta.voci.at(0).Quantita);
    QVERIFY(quantita.cifre == 4 && quantita.scala == 0);
    QCOMPARE(testi.size(), b.d.amb.messaggi.mostrati.size());
}

void TestSceltaDallaGriglia::righeTestoRifiutato_data()
{
    QTest::addColumn<QString>("digitato");  // in the code cell, with its Enter
    QTest::addColumn<int>("giu");           // "Scelta articolo" closed by Esc (-1), or not shown (-2)
    QTest::addColumn<int>("messaggi");      // the notices shown

    QTest::newRow("Esc nella scelta") << "ART\r" << -1 << 0;
    QTest::newRow("non trovato") << "ZZZ\r" << -2 << 1;
}

// On the rows window a code refused stays in its cell as typed, selected; corrected, it is taken.
void TestSceltaDallaGriglia::righeTestoRifiutato()
{
    QFETCH(QString, digitato);
    QFETCH(int, giu);
    QFETCH(int, messaggi);
    using M = ModelloRigheDocumento;
    Banco b;
    Aperta aperta;
    Righe(TipoDocumento::Fattura)(b, aperta);
    QWidget* f = aperta.finestra.get();
    GrigliaRegistrazione* g = aperta.griglia;
    f->show();
    QVERIFY(Attiva(f));
    int annulla = -1;
    const auto articoli = SceltaDaTastiera<frmScArt>(annulla);
    b.d.amb.messaggi.Pulisci();
    b.d.amb.messaggi.mostrando = [](const GestoreTest::Voce&) { MessaggioInFinestra(); };

    g->setFocus();
    g->setCurrentIndex(g->model()->index(0, M::ColCodice));
    Digita(digitato);
    Rientro();
    QVERIFY(Attiva(f));
    QCOMPARE(articoli->aperte, giu == -1 ? 1 : 0);
    QCOMPARE(b.d.amb.messaggi.mostrati.size(), messaggi);
    const QModelIndex codice = g->model()->index(0, M::ColCodice);
    QCOMPARE(g->currentIndex(), codice);
    auto* casella = qobject_cast<QLineEdit*>(g->indexWidget(codice));
    QVERIFY(casella);
    QCOMPARE(QApplication::focusWidget(), casella);
    QCOMPARE(casella->text(), digitato.chopped(1));
    QCOMPARE(casella->selectedText(), digitato.chopped(1));

    Digita(QStringLiteral("ART0091\r"));
    Rientro();
    Digita(QStringLiteral("3\r"));
    Rientro();
    QCOMPARE(aperta.voci.size(), 0);
    const auto* righe = static_cast<frmRigheDocumenti*>(f);
    QCOMPARE(righe->Righe().size(), 1);
    QCOMPARE(righe->Righe().at(0).Codice.trimmed(), QStringLiteral("ART0091"));
    QCOMPARE(g->model()->index(0, M::ColQuantita).data().toString().trimmed(), QStringLiteral("3"));
    QCOMPARE(articoli->aperte, giu == -1 ? 1 : 0);
    QVERIFY(NellaGriglia(g));
}

QTEST_MAIN(TestSceltaDallaGriglia)
#include "tst_SceltaDallaGriglia.moc"
