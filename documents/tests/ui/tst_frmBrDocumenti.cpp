// The document browse windows: what each kind lists and allows, the selection boxes and the
// entry windows they open.
#include <QtTest>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>

#include "DatiProva.h"
#include "FinestreModali.h"
#include "Fixture.h"
#include "core/StackParametri.h"
#include "core/modDatabase.h"
#include "core/modFileIni.h"
#include "core/modOpzioni.h"
#include "core/ui/FinestraRecord.h"
#include "core/ui/RegistroFinestre.h"
#include "documents/ElencoDocumenti.h"
#include "documents/frmChiediNumeroAnno.h"
#include "documents/frmEditFatture.h"
#include "documents/frmEditPreventivi.h"
#include "documents/frmRigheDocumenti.h"
#include "documents/frmStampaFatture.h"
#include "documents/ui/ModelloRigheDocumento.h"
#include "documents/ui/frmBrDocumenti.h"
#include "masterdata/frmScCliFor.h"
#include "platform/Database.h"
#include "platform/ui/Modale.h"
#include "platform/ui/ModelloPaginato.h"

using documenti::TipoDocumento;

namespace {

// Set up at the start of each test that needs data: it enters a company, opens its database, puts
// the global options back to their defaults and registers two parties. Because the options are
// global, a test changes them after building this object; changes made before it would be
// overwritten.
struct Ditta {
    AmbienteTest amb;
    qint64 rossi = 0, bianchi = 0;
    Ditta()
    {
        // The order matters: the company is entered before its database is opened, and the two
        // parties can be stored only once the database is open.
        amb.EntraInDitta(QStringLiteral("Elenchi"));
        modDatabase::ApriDatabase();
        OpzioniProgramma = modOpzioni::OpzioniPredefinite();
        rossi = datiprova::CliFor(QStringLiteral("ROSSI"));
        bianchi = datiprova::CliFor(QStringLiteral("BIANCHI"));
    }
    // Writes a document header straight into the table of its kind, without going through a
    // window, and returns its id. Year, number, party and date replace whatever the caller put in
    // the extra values under those names. A connection can be given to write as another station
    // does.
    qint64 Documento(TipoDocumento tipo, int anno, int numero, qint64 cliente, QVariantMap altri = {}, db::Connessione* c = nullptr)
    {
        altri.insert(QStringLiteral("Anno"), anno);
        altri.insert(QStringLiteral("Numero"), numero);
        altri.insert(QStringLiteral("IdClifor"), cliente);
        // Unlike the other four fields, the currency is filled in only when the caller has not
        // given one.
        if (!altri.contains(QStringLiteral("Moneta")))
            altri.insert(QStringLiteral("Moneta"), QStringLiteral("E"));
        // The date follows from the number, so documents of one year get different dates in number
        // order: number 7 of 2024 falls on 8 January 2024, the date that celle() expects. Numbers
        // must stay small enough not to run into the next year, since Numeri() reads the year from
        // the date.
        altri.insert(QStringLiteral("Data"), QDate(anno, 1, 1).addDays(numero).toString(Qt::ISODate));
        return datiprova::Inserisci(documenti::TabellaTestata(tipo), altri, c);
    }
};

// Builds the browse through the window registry, by the name registered for the kind, and hands
// its ownership to the caller. The result is null if the registry gives no window or one of
// another class.
std::unique_ptr<frmBrDocumenti> Apri(TipoDocumento tipo)
{
    // Quotes and generic documents share the last window name below, so the name alone cannot tell
    // them apart: the code of the kind is left on the parameter stack for the window to take.
    // Tests that later expect an empty stack also prove that it was taken.
    if (tipo == TipoDocumento::Preventivo || tipo == TipoDocumento::DocGenerico)
        StackParametri::Push(documenti::Codice(tipo));
    const QString nome = tipo == TipoDocumento::Fattura       ? QStringLiteral("frmBrFatture")
                         : tipo == TipoDocumento::FatturaAcc  ? QStringLiteral("frmBrFattAcc")
                         : tipo == TipoDocumento::Ddt         ? QStringLiteral("frmBrBolle")
                         : tipo == TipoDocumento::OrdineCliente ? QStringLiteral("frmBrOrdCli")
                         : tipo == TipoDocumento::OrdineFornitore ? QStringLiteral("frmBrOrdForn")
                                                                  : QStringLiteral("frmBrPreventivi");
    std::unique_ptr<frmBrDocumenti> f(qobject_cast<frmBrDocumenti*>(RegistroFinestre::Crea(nome)));
    return f;
}

// Gives the listed documents as "year/number" in grid order. The year is the last four characters
// of the date in column 1 and the number is the text of column 0, so 08/01/2024 with 7 becomes
// "2024/7".
QStringList Numeri(frmBrDocumenti& f)
{
    // The model loads its rows in pages, and the row count covers just those loaded so far.
    // Without this a long list would be compared by its first part alone.
    f.Modello()->CaricaTutto();
    QStringList n;
    for (int r = 0; r < f.DBGrid1->model()->rowCount(); ++r)
        n << f.DBGrid1->model()->index(r, 1).data().toString().right(4) + QLatin1Char('/')
                 + f.DBGrid1->model()->index(r, 0).data().toString();
    return n;
}

// The documents by id as the browse lists them, read to the end.
QList<qint64> Elencati(frmBrDocumenti& f)
{
    f.Modello()->CaricaTutto();
    QList<qint64> id;
    // The third part of a row's key is the document id, after year and number, the same order in
    // which Registrati() sorts. Comparing ids tells apart documents that show the same year and
    // number.
    for (int r = 0; r < f.Modello()->rowCount(); ++r)
        id << f.Modello()->Chiave(r).value(2).toLongLong();
    return id;
}

// The documents of a kind in one query, newest first as the browse orders them.
QList<qint64> Registrati(TipoDocumento tipo)
{
    // Reads the same source as the browse but without the paged model, so the result can serve as
    // the reference for what the pages put together should list. The id comes last in the sorting
    // to give documents with equal year and number a fixed order.
    db::Connessione& c = modDatabase::Db();
    QList<qint64> id;
    for (const QVariantList& r : c.Righe(QStringLiteral("SELECT IdDocumento FROM ") + ElencoDocumenti::Sorgente(c, tipo)
                                         + QStringLiteral(" ORDER BY Anno DESC, Numero DESC, IdDocumento DESC")))
        id << r.first().toLongLong();
    return id;
}

// Windows other engineers' work registers, replaced for a test by ones that record the values
// popped from the parameter stack as they open.
struct AperturaRegistrata {
    // The two lists grow together, one entry per opening: the window's name and the single value
    // it took from the stack. A test that finds one expected value here and an empty stack
    // afterwards knows that exactly one parameter was pushed.
    QStringList nomi;
    QVariantList presi;
    explicit AperturaRegistrata(const QStringList& finestre) : m_finestre(finestre)
    {
        // The registered function keeps a pointer to this object, so the object must stay alive
        // and in place for as long as a window can be opened under these names.
        for (const QString& nome : finestre)
            RegistroFinestre::Registra(nome, [this, nome](QWidget* g) -> QDialog* {
                nomi << nome;
                presi << StackParametri::Pop();
                auto* d = new QDialog(g);
                d->setObjectName(nome);
                return d;
            });
    }
    // Removes the names at the end of the test; otherwise the registry would go on calling
    // functions that point to a destroyed object.
    ~AperturaRegistrata()
    {
        for (const QString& nome : m_finestre)
            RegistroFinestre::Rimuovi(nome);
    }

private:
    QStringList m_finestre;
};

// An order whose rows commit 5 + 2 of "A1".
qint64 OrdineA1(Ditta& d)
{
    // The article has to exist because committing adds to its stock record, which ImpegnataA1()
    // reads. The rows are written directly to the table, so storing the order commits nothing: the
    // quantity stays 0 until the command is run, and then becomes 5 + 2 = 7.
    datiprova::Articolo(QStringLiteral("A1"));
    const qint64 id = d.Documento(TipoDocumento::OrdineCliente, 2024, 1, d.rossi);
    int n = 0;
    for (const double q : {5.0, 2.0})
        datiprova::Inserisci(QStringLiteral("RigheOrdCli"), {{QStringLiteral("idDocumento"), id},
                                                             {QStringLiteral("NumeroRiga"), ++n},
                                                             {QStringLiteral("Codice"), QStringLiteral("A1")},
                                                             {QStringLiteral("quantita"), q}});
    return id;
}

// Reads the committed quantity from the stock record. A missing article also counts as 0, which
// the empty-list case of azioniSenzaDiritto() relies on, since it never stores "A1".
double ImpegnataA1()
{
    return modDatabase::Db().Valore(QStringLiteral("SELECT QImpegnata FROM Magazzino WHERE Codice = 'A1'")).toDouble();
}

// The questions are compared character by character with the messages recorded, so wording,
// accents and the space before the question mark are part of what is tested.
const QString DomandaImpegna = QStringLiteral("Sei sicuro di voler impegnare l'ordine selezionato ?");
const QString DomandaSeconda =
    QStringLiteral("Questo ordine è già stato impegnato: sei sicuro di volerlo impegnare una seconda volta?");
const QString DomandaAltroCliente = QStringLiteral(
    "Questo fattura corrisponde ad un cliente diverso da quello del documento di trasporto: sei sicuro di voler proseguire?");

}  // namespace

// Lets the kind be a column type of the test tables, which keep their values as QVariant. The
// macro has to stand at global scope, outside the unnamed namespace above.
Q_DECLARE_METATYPE(TipoDocumento)

class TestFrmBrDocumenti : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(); }
    void tipoVuoto_data();
    void tipoVuoto();
    void selezione_data();
    void selezione();
    void parteNonRegistrata();
    void unaSceltaPerSelezione_data();
    void unaSceltaPerSelezione();
    void cifreIncollate();
    void celle();
    void colonne_data();
    void colonne();
    void titoliEMenu();
    void ricevuteBancarie();
    void ricevuteBancarieDiritti_data();
    void ricevuteBancarieDiritti();
    // Qt Test pairs a test with the slot of the same name plus "_data", so this forwards to the
    // table of the seven kinds. The title column comes along and is simply not fetched.
    void tastiUnici_data() { tipoVuoto_data(); }
    void tastiUnici();
    void ridimensiona_data();
    void ridimensiona();
    void diritti();
    void elenchi_data();
    void elenchi();
    void impegna_data();
    void impegna();
    void segnaFatturato_data();
    void segnaFatturato();
    void azioniSenzaDiritto_data();
    void azioniSenzaDiritto();
    void aggiuntaDalBrowse_data();
    void aggiuntaDalBrowse();
    void dopoLaFinestra_data();
    void dopoLaFinestra();
    void eliminaDalBrowse_data();
    void eliminaDalBrowse();
    void stampaDalBrowse();
    void intervalloDalMenu_data();
    void intervalloDalMenu();
};

void TestFrmBrDocumenti::tipoVuoto_data()
{
    QTest::addColumn<TipoDocumento>("tipo");
    QTest::addColumn<QString>("titolo");
    QTest::newRow("fatture") << TipoDocumento::Fattura << "Fatture";
    QTest::newRow("fatture acc.") << TipoDocumento::FatturaAcc << "Fatture accompagnatorie";
    QTest::newRow("d.d.t.") << TipoDocumento::Ddt << "Documenti di trasporto";
    QTest::newRow("preventivi") << TipoDocumento::Preventivo << "Preventivi";
    // The part in brackets is the text set in the options for the generic document, here its
    // default; titoliEMenu() checks the title again with another text.
    QTest::newRow("documenti generici") << TipoDocumento::DocGenerico << "Documenti generici - (DOCUMENTO GENERICO)";
    QTest::newRow("ordini cliente") << TipoDocumento::OrdineCliente << "Ordini cliente";
    QTest::newRow("ordini fornitore") << TipoDocumento::OrdineFornitore << "Ordini fornitore";
}

void TestFrmBrDocumenti::tipoVuoto()
{
    QFETCH(TipoDocumento, tipo);
    QFETCH(QString, titolo);
    Ditta d;
    // Another kind's documents do not show.
    d.Documento(tipo == TipoDocumento::Fattura ? TipoDocumento::Preventivo : TipoDocumento::Fattura, 2024, 1, d.rossi);
    auto f = Apri(tipo);
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), titolo);
    QCOMPARE(f->Modello()->rowCount(), 0);
    // With no rows there is no current document, so the grid and the buttons that act on one are
    // disabled, while adding stays possible.
    QVERIFY(!f->DBGrid1->isEnabled());
    QVERIFY(!f->cmdVar->isEnabled());
    QVERIFY(!f->cmdDel->isEnabled());
    QVERIFY(!f->cmdStampa->isEnabled());
    // The bank receipt button does not exist in the browse of some kinds, where the pointer is
    // null; it has to be tested before it is used.
    QVERIFY(!f->cmdRicBanc || !f->cmdRicBanc->isEnabled());
    QVERIFY(f->cmdIns->isEnabled());
}

void TestFrmBrDocumenti::selezione_data()
{
    QTest::addColumn<QString>("anno");
    // When true, the digits in the year box are confirmed with Ctrl+N and are matched against the
    // document number instead of the year: 15 then finds 2024/15 and 2023/15.
    QTest::addColumn<bool>("ctrlN");
    QTest::addColumn<QString>("parte");
    QTest::addColumn<QStringList>("attesi");
    QTest::addColumn<QString>("messaggio");
    const QStringList tutti{"2025/3", "2024/15", "2024/2", "2024/1", "2023/15"};
    QTest::newRow("entrambe vuote") << "" << false << "" << tutti << "";
    QTest::newRow("anno e cliente") << "2024" << false << "ROSSI" << QStringList{"2024/15", "2024/1"} << "";
    QTest::newRow("Ctrl+N tra gli anni") << "15" << true << "" << QStringList{"2024/15", "2023/15"} << "";
    // Both conditions must hold together: number 15 exists in two years, but the one of 2024
    // belongs to ROSSI, so just 2023/15 is left.
    QTest::newRow("Ctrl+N e cliente") << "15" << true << "BIANCHI" << QStringList{"2023/15"} << "";
    // Nothing found: the list stays as it was.
    QTest::newRow("nessuno") << "2030" << false << "" << tutti << "Non è stato trovato nessun preventivo";
}

void TestFrmBrDocumenti::selezione()
{
    QFETCH(QString, anno);
    QFETCH(bool, ctrlN);
    QFETCH(QString, parte);
    QFETCH(QStringList, attesi);
    QFETCH(QString, messaggio);
    Ditta d;
    const TipoDocumento p = TipoDocumento::Preventivo;
    d.Documento(p, 2023, 15, d.bianchi);
    d.Documento(p, 2024, 2, d.bianchi);
    d.Documento(p, 2024, 15, d.rossi);
    d.Documento(p, 2024, 1, d.rossi);
    d.Documento(p, 2025, 3, d.bianchi);
    auto f = Apri(p);
    // The documents were stored in mixed order, so this shows that the browse itself sorts by year
    // and then by number, both descending. It is also the list that an unsuccessful selection must
    // leave in place.
    QCOMPARE(Numeri(*f), (QStringList{"2025/3", "2024/15", "2024/2", "2024/1", "2023/15"}));
    f->txtAnno->setText(anno);
    f->txtCliente->setText(parte);
    // Ctrl+N runs the selection by itself, without "Seleziona" being pressed.
    if (ctrlN)
        QTest::keyClick(f->txtAnno, Qt::Key_N, Qt::ControlModifier);
    else
        f->cmdSeleziona_Click();
    // The cases that expect no message compare with an empty text, which is what the recorder
    // gives when nothing was shown.
    QCOMPARE(d.amb.messaggi.Ultimo(), messaggio);
    QCOMPARE(Numeri(*f), attesi);
    // The next selection is by year again.
    if (ctrlN) {
        // If the search by number outlived its own selection, 2024 would be looked up as a
        // document number and the list would not change to the three quotes of that year.
        f->txtAnno->setText(QStringLiteral("2024"));
        f->txtCliente->clear();
        f->cmdSeleziona_Click();
        QCOMPARE(Numeri(*f), (QStringList{"2024/15", "2024/2", "2024/1"}));
    }
}

void TestFrmBrDocumenti::parteNonRegistrata()
{
    Ditta d;
    // The "F" registers the party as a supplier; the two parties of Ditta are created without it
    // and count as clients.
    d.Documento(TipoDocumento::OrdineFornitore, 2024, 1, datiprova::CliFor(QStringLiteral("VERDI"), QStringLiteral("F")));
    auto f = Apri(TipoDocumento::OrdineFornitore);
    QCOMPARE(f->lblCliente->text(), QStringLiteral("Fornitore"));
    f->show();
    // The focus widget can be checked only while the window is active, so the test waits for that
    // before the refused selection, which must put the focus back in the party box.
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    // A client is not a supplier.
    f->txtCliente->setText(QStringLiteral("ROSSI"));
    f->cmdSeleziona_Click();
    QCOMPARE(d.amb.messaggi.Ultimo(), QStringLiteral("Fornitore non registrato"));
    QCOMPARE(QApplication::focusWidget(), f->txtCliente);
    // A refused party leaves the list as it was: the one order is still there, not an empty grid.
    QCOMPARE(f->Modello()->rowCount(), 1);
    // The supplier is found by the beginning of its name.
    f->txtCliente->setText(QStringLiteral("VER"));
    f->cmdSeleziona_Click();
    QCOMPARE(f->txtCliente->text(), QStringLiteral("VERDI"));
    QCOMPARE(f->Modello()->rowCount(), 1);
}

void TestFrmBrDocumenti::unaSceltaPerSelezione_data()
{
    QTest::addColumn<int>("riga");  // the row picked in the chooser; -1: Annulla
    QTest::addColumn<QStringList>("attesi");
    QTest::newRow("scelto") << 0 << QStringList{"2024/1"};
    QTest::newRow("annullata") << -1 << QStringList{"2024/2", "2024/1"};
}

// A part of a name typed in the party box and Enter, which presses "Seleziona": one chooser,
// whether the party is picked there or the choice cancelled (the box then keeps the focus).
void TestFrmBrDocumenti::unaSceltaPerSelezione()
{
    QFETCH(int, riga);
    QFETCH(QStringList, attesi);
    Ditta d;
    // With this second party two names begin with "RO", so the typed text is ambiguous and the
    // chooser has to open. With ROSSI alone there would be nothing to choose.
    datiprova::CliFor(QStringLiteral("ROSSI EDILIZIA"));
    d.Documento(TipoDocumento::Fattura, 2024, 1, d.rossi);
    d.Documento(TipoDocumento::Fattura, 2024, 2, d.bianchi);
    auto f = Apri(TipoDocumento::Fattura);
    f->show();
    QApplication::setActiveWindow(f.get());
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    // Called when the chooser opens. The active window is moved to the chooser and then back to
    // the browse, so the focus changes take place as they would on screen. A failed QVERIFY in
    // here leaves the lambda, not the test function, though the test is still marked as failed.
    GestoreFinestre<frmScCliFor> scelta([&](frmScCliFor& s, const bool&) {
        QApplication::setActiveWindow(&s);
        QVERIFY(QTest::qWaitForWindowActive(&s));
        // In the cancelled case the first row is made current all the same, which shows that
        // pressing Annulla discards a highlighted party.
        s.DBGrid1->setCurrentIndex(s.DBGrid1->model()->index(qMax(riga, 0), 0));
        (riga < 0 ? s.cmdAnnulla : s.cmdOK)->click();
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(f.get());
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
    });
    f->txtCliente->setFocus();
    QTest::keyClicks(f->txtCliente, QStringLiteral("RO"));
    QTest::keyClick(f->txtCliente, Qt::Key_Return);
    // Enter can ask for the party twice, once for the text in the box and once for the button it
    // presses. A second chooser would make this count 2.
    QCOMPARE(scelta.aperte, 1);
    QCOMPARE(Numeri(*f), attesi);
    if (riga < 0)
        QCOMPARE(QApplication::focusWidget(), f->txtCliente);
}

void TestFrmBrDocumenti::cifreIncollate()
{
    Ditta d;
    d.Documento(TipoDocumento::Fattura, 2024, 1, d.rossi);
    d.Documento(TipoDocumento::Fattura, 2023, 1, d.rossi);
    auto f = Apri(TipoDocumento::Fattura);
    // The box keeps the digits of the pasted text and joins them in order: 20, then 1 and 1, then
    // 24 give 201124.
    QApplication::clipboard()->setText(QStringLiteral("20' OR 1=1; --24"));
    f->txtAnno->paste();
    QCOMPARE(f->txtAnno->text(), QStringLiteral("201124"));
    // Emptied first, because pasting inserts at the cursor and would add to the digits already
    // there.
    f->txtAnno->clear();
    QApplication::clipboard()->setText(QStringLiteral("anno 2024"));
    f->txtAnno->paste();
    QCOMPARE(f->txtAnno->text(), QStringLiteral("2024"));
    f->cmdSeleziona_Click();
    QCOMPARE(Numeri(*f), QStringList{"2024/1"});
}

void TestFrmBrDocumenti::celle()
{
    Ditta d;
    // Number 7 is listed below number 8, so this credit note is row 1 in the checks and the
    // ordinary invoice is row 0.
    d.Documento(TipoDocumento::Fattura, 2024, 7, d.rossi,
                {{QStringLiteral("LetteraDopoNumero"), QStringLiteral("B")}, {QStringLiteral("TipoDocumento"), QStringLiteral("N")},
                 {QStringLiteral("ImportoTotale"), 1000.0}, {QStringLiteral("ImportoIVA"), 220.0}});
    d.Documento(TipoDocumento::Fattura, 2024, 8, d.rossi, {{QStringLiteral("TipoDocumento"), QStringLiteral("F")}});
    {
        auto f = Apri(TipoDocumento::Fattura);
        auto* m = f->DBGrid1->model();
        // The letter stored after the number is shown attached to it in the same cell.
        QCOMPARE(m->index(1, 0).data().toString(), QStringLiteral("7B"));
        QCOMPARE(m->index(1, 1).data().toString(), QStringLiteral("08/01/2024"));
        QCOMPARE(m->index(1, 2).data().toString(), QStringLiteral("ROSSI"));
        // A credit note is listed below zero.
        QCOMPARE(m->index(1, 3).data().toString(), QStringLiteral("-1.000,00"));
        QCOMPARE(m->index(1, 2).data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
        // An ordinary invoice sets no colour of its own, so the grid's default applies; red marks
        // the credit note.
        QVERIFY(!m->index(0, 2).data(Qt::ForegroundRole).isValid());
    }
    // Changed between two browses, each closed at the end of its block, so the second one opens
    // with the new options. The amount now includes VAT, 1000 + 220 = 1220, still negative for a
    // credit note, and is written without decimals for the default currency "L".
    OpzioniProgramma.DocumentiIVACompresa = true;
    OpzioniProgramma.MonetaDefault = QStringLiteral("L");
    {
        auto f = Apri(TipoDocumento::Fattura);
        QCOMPARE(f->DBGrid1->model()->index(1, 3).data().toString(), QStringLiteral("-1.220"));
    }
    // Delivery notes: "Fatt" ticked for an accompanying invoice too, the menu item only while no invoice.
    d.Documento(TipoDocumento::Ddt, 2024, 1, d.rossi, {{QStringLiteral("idFattAcc"), 5}});
    d.Documento(TipoDocumento::Ddt, 2024, 2, d.rossi, {{QStringLiteral("idFattura"), 6}});
    auto b = Apri(TipoDocumento::Ddt);
    auto* m = b->DBGrid1->model();
    QCOMPARE(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Fatt"));
    QCOMPARE(m->index(0, 2).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(m->index(1, 2).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(m->index(1, 2).data(Qt::ToolTipRole).toString(), QStringLiteral("Spuntato se il d.d.t. è stato fatturato"));
    QVERIFY(!m->index(1, 3).data(Qt::ToolTipRole).isValid());
    // The command to mark a note as invoiced is expected as the first entry of this menu. Its
    // state must follow the current row, so it is read on both notes without reopening the window.
    QAction* segna = b->findChild<QMenu*>(QStringLiteral("mnuFatturazione"))->actions().first();
    QVERIFY(!segna->isEnabled());  // number 2, invoiced
    b->DBGrid1->setCurrentIndex(m->index(1, 0));
    QVERIFY(segna->isEnabled());  // number 1, accompanying invoice only
}

void TestFrmBrDocumenti::colonne_data()
{
    QTest::addColumn<TipoDocumento>("tipo");
    QTest::newRow("fatture") << TipoDocumento::Fattura;
    QTest::newRow("preventivi") << TipoDocumento::Preventivo;
    QTest::newRow("d.d.t.") << TipoDocumento::Ddt;
}

// The number, the date and the amount as wide as their values; the party's name whole and given
// the width left, in every kind's browse.
void TestFrmBrDocumenti::colonne()
{
    QFETCH(TipoDocumento, tipo);
    Ditta d;
    const qint64 lungo = datiprova::CliFor(QStringLiteral("COSTRUZIONI MECCANICHE ROSSI E FIGLI S.R.L."));
    // Delivery notes are stored without an amount; for the other kinds the two values differ
    // greatly in length, so a width taken from the short one would cut the long one.
    const auto importo = [tipo](double i) {
        return tipo == TipoDocumento::Ddt ? QVariantMap() : QVariantMap{{QStringLiteral("ImportoTotale"), i}};
    };
    d.Documento(tipo, 2026, 348, lungo, importo(1234567.89));
    d.Documento(tipo, 2026, 1, d.rossi, importo(12.0));
    auto f = Apri(tipo);
    f->resize(900, 500);
    f->show();
    // Lets the pending show and resize events run, so the column widths measured below are the
    // final ones.
    QCoreApplication::processEvents();
    QTableView* g = f->DBGrid1;
    const QAbstractItemModel* m = g->model();
    int nome = -1, somma = 0;
    for (int c = 0; c < m->columnCount(); ++c) {
        if (g->isColumnHidden(c))
            continue;
        somma += g->columnWidth(c);
        const QString titolo = m->headerData(c, Qt::Horizontal).toString();
        if (titolo == QLatin1String("Cliente"))
            nome = c;
        // Each visible cell has to fit in its column, the long party name included; the column
        // title is given as the message of a failure.
        for (int r = 0; r < m->rowCount(); ++r)
            QVERIFY2(g->columnWidth(c) >= g->sizeHintForIndex(m->index(r, c)).width(), qPrintable(titolo));
    }
    QVERIFY(nome >= 0);
    // The visible columns fill the grid exactly: a smaller sum would leave a gap on the right, a
    // larger one would need horizontal scrolling.
    QCOMPARE(somma, g->viewport()->width());
    for (int c = 0; c < m->columnCount(); ++c)
        if (!g->isColumnHidden(c) && c != nome)
            QVERIFY(g->columnWidth(c) < g->columnWidth(nome));
}

void TestFrmBrDocumenti::titoliEMenu()
{
    Ditta d;
    // Both texts are set before the windows are opened, because titles and menu entries are
    // checked on freshly built windows.
    OpzioniProgramma.DocumentoGenerico1.TestoPersonalizzatoScritta = QStringLiteral("BUONO DI RITIRO");
    ImpostazioniTesto.NomeSostitutivoDDTPlurale = QStringLiteral("Bolle di consegna");
    QCOMPARE(Apri(TipoDocumento::DocGenerico)->windowTitle(), QStringLiteral("Documenti generici - (BUONO DI RITIRO)"));
    auto b = Apri(TipoDocumento::Ddt);
    QCOMPARE(b->windowTitle(), QStringLiteral("Bolle di consegna"));
    const QList<QAction*> stampe = b->findChild<QMenu*>(QStringLiteral("mnuStampe"))->actions();
    QCOMPARE(stampe.at(0)->text(), QStringLiteral("Elenco Bolle di consegna"));
    QCOMPARE(stampe.at(1)->text(), QStringLiteral("Stampa Bolle di consegna"));
    // "Azioni": generic documents only among the two kinds; customer orders with committed quantities.
    QVERIFY(!Apri(TipoDocumento::Preventivo)->findChild<QMenu*>(QStringLiteral("mnuAzioni"))->menuAction()->isVisible());
    QVERIFY(Apri(TipoDocumento::DocGenerico)->findChild<QMenu*>(QStringLiteral("mnuAzioni"))->menuAction()->isVisible());
    QVERIFY(!Apri(TipoDocumento::OrdineCliente)->findChild<QMenu*>(QStringLiteral("mnuAzioni"))->menuAction()->isVisible());
    // The browse opened before this line was built with the option off; a new one is opened to see
    // the menu appear.
    OpzioniProgramma.GestireQuantitaImpegnata = true;
    QVERIFY(Apri(TipoDocumento::OrdineCliente)->findChild<QMenu*>(QStringLiteral("mnuAzioni"))->menuAction()->isVisible());
    QVERIFY(Apri(TipoDocumento::Fattura)->cmdRicBanc);
    QVERIFY(!Apri(TipoDocumento::Ddt)->cmdRicBanc);
}

// The bank receipts of invoices: the paper receipt of the current one, and the list or file.
void TestFrmBrDocumenti::ricevuteBancarie()
{
    Ditta d;
    d.Documento(TipoDocumento::Fattura, 2024, 1, d.rossi);
    auto f = Apri(TipoDocumento::Fattura);
    QStringList aperte;
    // Takes the place of the user for the dialogs opened, noting the name of each, so the order of
    // the two openings can be compared.
    GestoreFinestre<QDialog> gestore([&](QDialog& w, const bool&) { aperte << w.objectName(); });
    f->cmdRicBanc->click();
    f->findChild<QAction*>(QStringLiteral("mnuStampeRiBa"))->trigger();
    QCOMPARE(aperte, QStringList({"frmStampaRiBa", "frmEleRiBa"}));
    QCOMPARE(StackParametri::Numero(), 0);
    QVERIFY(d.amb.messaggi.Testi().isEmpty());
}

// The receipts' list writes accounting data: the invoices' rights alone do not open it.
void TestFrmBrDocumenti::ricevuteBancarieDiritti_data()
{
    QTest::addColumn<bool>("modificaContabilita");
    QTest::addColumn<bool>("aperta");
    QTest::newRow("solo le fatture") << false << false;
    QTest::newRow("modifica della contabilità") << true << true;
}

void TestFrmBrDocumenti::ricevuteBancarieDiritti()
{
    QFETCH(bool, modificaContabilita);
    QFETCH(bool, aperta);
    Ditta d;
    d.Documento(TipoDocumento::Fattura, 2024, 1, d.rossi);
    OpzioniProgramma.ControlloAccessi = true;
    UtenteProgramma u;
    u.Utente = QStringLiteral("MARIO");
    u.Permessi.Moduli[8] = {false, true, true, true};
    // The third flag of this entry is the one value that differs between the two cases; the rights
    // of entry 8 are the same in both. The outcome can therefore depend on nothing else.
    u.Permessi.Moduli[13] = {false, false, modificaContabilita, false};
    UtenteCorrente = u;
    auto f = Apri(TipoDocumento::Fattura);
    QStringList aperte;
    GestoreFinestre<QDialog> gestore([&](QDialog& w, const bool&) { aperte << w.objectName(); });
    f->findChild<QAction*>(QStringLiteral("mnuStampeRiBa"))->trigger();
    QCOMPARE(aperte, aperta ? QStringList{QStringLiteral("frmEleRiBa")} : QStringList());
    // The refusal must appear exactly when the window did not open, so neither a silent refusal
    // nor a warning followed by an opening passes.
    QCOMPARE(d.amb.messaggi.Testi().join(QLatin1Char(' ')).contains(QStringLiteral("non ha il permesso")), !aperta);
}

// Every button and menu title answers its own Alt key at the first press: no two share one.
void TestFrmBrDocumenti::tastiUnici()
{
    QFETCH(TipoDocumento, tipo);
    Ditta d;
    // With this option on, customer orders show their "Azioni" menu too, and its key joins the
    // comparison. Hidden menus are left out below, since they cannot answer a key.
    OpzioniProgramma.GestireQuantitaImpegnata = true;
    auto f = Apri(tipo);
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    QStringList testi;
    for (QPushButton* b : f->findChildren<QPushButton*>())
        testi << b->text();
    for (QAction* a : f->mnuBarra->actions())
        if (a->isVisible())
            testi << a->text();
    QMap<QChar, QString> tasti;
    for (const QString& t : testi) {
        // Looks for an ampersand followed by another character; that character is the key, made
        // upper case so that "&a" and "&A" count as the same. Texts without a key are skipped.
        const qsizetype i = t.indexOf(QRegularExpression(QStringLiteral("&[^&]")));
        if (i < 0)
            continue;
        const QChar tasto = t.at(i + 1).toUpper();
        QVERIFY2(!tasti.contains(tasto), qPrintable(tasti.value(tasto) + QStringLiteral(" / ") + t));
        tasti.insert(tasto, t);
    }
    QVERIFY(tasti.contains(QLatin1Char('A')));
    QCOMPARE(tasti.value(QLatin1Char('A')), QStringLiteral("&Aggiungi"));
    QVERIFY(f->mnuBarra->actions().first()->text().contains(QLatin1Char('&')));
}

// The window keeps its design width and never gets lower than its design height; the grid
// takes the height it gains.
void TestFrmBrDocumenti::ridimensiona_data()
{
    QTest::addColumn<int>("piuLarga");
    QTest::addColumn<int>("piuAlta");
    // The height the window is expected to gain, which must all go to the grid. Asking for 150
    // less width and 120 more height gives the same width and 120 more; asking for 100 less height
    // gives 0.
    QTest::addColumn<int>("cresce");
    QTest::newRow("più larga e più bassa") << 200 << -100 << 0;
    QTest::newRow("più stretta e più alta") << -150 << 120 << 120;
    QTest::newRow("più bassa") << 0 << -300 << 0;
}

void TestFrmBrDocumenti::ridimensiona()
{
    QFETCH(int, piuLarga);
    QFETCH(int, piuAlta);
    QFETCH(int, cresce);
    Ditta d;
    d.Documento(TipoDocumento::Fattura, 2024, 1, d.rossi);
    auto f = Apri(TipoDocumento::Fattura);
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    // Size and grid height are taken after the window has been shown and serve as the base for the
    // comparison, so no fixed pixel sizes are needed.
    const QSize progetto = f->size();
    const int griglia = f->DBGrid1->height();
    f->resize(progetto + QSize(piuLarga, piuAlta));
    // The resize may leave layout requests in the queue; they are delivered and the layout is
    // applied at once, before the sizes are read.
    QCoreApplication::sendPostedEvents();
    f->layout()->activate();
    QCOMPARE(f->size(), QSize(progetto.width(), progetto.height() + cresce));
    QCOMPARE(f->DBGrid1->height(), griglia + cresce);
}

void TestFrmBrDocumenti::diritti()
{
    Ditta d;
    d.Documento(TipoDocumento::Preventivo, 2024, 1, d.rossi);
    OpzioniProgramma.ControlloAccessi = true;
    UtenteProgramma u;
    // The user is given a name and no rights. With access control on, both adding and changing
    // must be refused.
    u.Utente = QStringLiteral("MARIO");
    UtenteCorrente = u;
    auto f = Apri(TipoDocumento::Preventivo);
    int aperte = 0;
    GestoreFinestre<QDialog> gestore([&](QDialog&, const bool&) { ++aperte; });
    f->cmdIns_Click();
    QVERIFY(d.amb.messaggi.Testi().join(QLatin1Char(' ')).contains(QStringLiteral("non ha il permesso")));
    // Cleared so that the refusal of the second command cannot be confused with the one already
    // recorded for the first.
    d.amb.messaggi.Pulisci();
    f->cmdVar_Click();
    QVERIFY(d.amb.messaggi.Testi().join(QLatin1Char(' ')).contains(QStringLiteral("non ha il permesso")));
    QCOMPARE(aperte, 0);
    // A refused command must not leave parameters behind, since the next window opened would take
    // them as its own.
    QCOMPARE(StackParametri::Numero(), 0);
}

// The list of each kind opens with the kind's code; the commissions with "F".
void TestFrmBrDocumenti::elenchi_data()
{
    QTest::addColumn<TipoDocumento>("tipo");
    QTest::addColumn<QString>("voce");
    QTest::addColumn<QString>("finestra");
    QTest::addColumn<QString>("spinto");
    QTest::newRow("fatture") << TipoDocumento::Fattura << "mnuElenco" << "frmEleBollFatt" << "F_";
    QTest::newRow("accompagnatorie") << TipoDocumento::FatturaAcc << "mnuElenco" << "frmEleBollFatt" << "FA";
    QTest::newRow("d.d.t.") << TipoDocumento::Ddt << "mnuElenco" << "frmEleBollFatt" << "B_";
    QTest::newRow("preventivi") << TipoDocumento::Preventivo << "mnuElenco" << "frmEleBollFatt" << "P_";
    QTest::newRow("documenti generici") << TipoDocumento::DocGenerico << "mnuElenco" << "frmEleBollFatt" << "D1";
    QTest::newRow("ordini cliente") << TipoDocumento::OrdineCliente << "mnuElenco" << "frmEleBollFatt" << "OC";
    QTest::newRow("ordini fornitore") << TipoDocumento::OrdineFornitore << "mnuElenco" << "frmEleBollFatt" << "OF";
    QTest::newRow("provvigioni") << TipoDocumento::Fattura << "mnuProvvigioni" << "frmCalcolaProvvigioniAgenti" << "F";
}

void TestFrmBrDocumenti::elenchi()
{
    QFETCH(TipoDocumento, tipo);
    QFETCH(QString, voce);
    QFETCH(QString, finestra);
    QFETCH(QString, spinto);
    Ditta d;
    // Registered before the command is triggered, so the opening reaches the recording window,
    // which takes the pushed value.
    AperturaRegistrata aperture({finestra});
    GestoreFinestre<QDialog> gestore([](QDialog&, const bool&) {});
    auto f = Apri(tipo);
    f->findChild<QAction*>(voce)->trigger();
    QCOMPARE(aperture.nomi, QStringList{finestra});
    QCOMPARE(aperture.presi, QVariantList{spinto});
    QCOMPARE(StackParametri::Numero(), 0);
    QVERIFY(d.amb.messaggi.Testi().isEmpty());
}

// Committing through the window: the questions in order, the notice, nothing without a Yes.
void TestFrmBrDocumenti::impegna_data()
{
    QTest::addColumn<bool>("giaImpegnato");
    QTest::addColumn<QList<bool>>("risposte");
    QTest::addColumn<QStringList>("testi");
    QTest::addColumn<double>("impegnata");
    const QString fatto = QStringLiteral("L'ordine è stato impegnato");
    QTest::newRow("sì") << false << QList<bool>{true} << QStringList{DomandaImpegna, fatto} << 7.0;
    QTest::newRow("no") << false << QList<bool>{false} << QStringList{DomandaImpegna} << 0.0;
    // The total is 7 and not 14 because the test marks the order as committed with a plain update,
    // without touching the stock: the quantity still starts from 0 when the second commitment adds
    // 5 + 2.
    QTest::newRow("seconda volta, sì") << true << QList<bool>{true, true} << QStringList{DomandaImpegna, DomandaSeconda, fatto}
                                       << 7.0;
    QTest::newRow("seconda volta, no") << true << QList<bool>{true, false} << QStringList{DomandaImpegna, DomandaSeconda} << 0.0;
}

void TestFrmBrDocumenti::impegna()
{
    QFETCH(bool, giaImpegnato);
    QFETCH(QList<bool>, risposte);
    QFETCH(QStringList, testi);
    QFETCH(double, impegnata);
    Ditta d;
    OpzioniProgramma.GestireQuantitaImpegnata = true;
    const qint64 id = OrdineA1(d);
    // Done before the browse is opened, so the list already reads the order as committed.
    if (giaImpegnato)
        modDatabase::Db().Esegui(QStringLiteral("UPDATE TestataOrdCli SET Impegnato = 'S' WHERE IdDocumento = ?"), {id});
    auto f = Apri(TipoDocumento::OrdineCliente);
    // The answers are used in the order of the questions. The recorded texts hold questions and
    // notices together, so their sequence is checked as well.
    d.amb.messaggi.risposte = risposte;
    f->findChild<QAction*>(QStringLiteral("mnuImpegna"))->trigger();
    QCOMPARE(d.amb.messaggi.Testi(), testi);
    QCOMPARE(ImpegnataA1(), impegnata);
}

// A delivery note marked with an invoice chosen by number and year.
void TestFrmBrDocumenti::segnaFatturato_data()
{
    QTest::addColumn<bool>("altroCliente");
    QTest::addColumn<QList<bool>>("risposte");
    QTest::addColumn<bool>("collegata");
    QTest::newRow("stesso cliente") << false << QList<bool>{} << true;
    QTest::newRow("altro cliente, sì") << true << QList<bool>{true} << true;
    QTest::newRow("altro cliente, no") << true << QList<bool>{false} << false;
}

void TestFrmBrDocumenti::segnaFatturato()
{
    QFETCH(bool, altroCliente);
    QFETCH(QList<bool>, risposte);
    QFETCH(bool, collegata);
    Ditta d;
    // The dialog's handler below fills in the number alone, so the year has to be the one the
    // dialog proposes; the working date is in 2024, the year of the invoice.
    DatiSessione.DataDiLavoro = QDate(2024, 5, 10);
    const qint64 fattura = d.Documento(TipoDocumento::Fattura, 2024, 12, altroCliente ? d.bianchi : d.rossi);
    // A second note, listed first, puts the one under test on row 1. A browse that fell back to
    // the first row after the update would then be noticed.
    d.Documento(TipoDocumento::Ddt, 2024, 2, d.rossi);
    const qint64 ddt = d.Documento(TipoDocumento::Ddt, 2024, 1, d.rossi);
    auto f = Apri(TipoDocumento::Ddt);
    f->DBGrid1->setCurrentIndex(f->DBGrid1->model()->index(1, 0));
    QAction* segna = f->findChild<QAction*>(QStringLiteral("mnuSegnaFatturato"));
    QVERIFY(segna->isEnabled());
    GestoreFinestre<frmChiediNumeroAnno> chiedi([](frmChiediNumeroAnno& c, const bool&) {
        QCOMPARE(c.windowTitle(), QStringLiteral("Seleziona fattura"));
        c.txtNumero->setText(QStringLiteral("12"));
        c.cmdOk_Click();
    });
    d.amb.messaggi.risposte = risposte;
    segna->trigger();
    QCOMPARE(chiedi.aperte, 1);
    QCOMPARE(d.amb.messaggi.Testi(), altroCliente ? QStringList{DomandaAltroCliente} : QStringList{});
    const QVariant id = modDatabase::Db().Valore(QStringLiteral("SELECT idFattura FROM TestataBolle WHERE IdDocumento = ?"), {ddt});
    // With No to the question about the other client, the link must remain null in the database,
    // not just unticked in the grid.
    QCOMPARE(id.isNull(), !collegata);
    // The same delivery note current, ticked, the item disabled once linked.
    QCOMPARE(f->ChiaveCorrente().value(2).toLongLong(), ddt);
    QCOMPARE(f->DBGrid1->currentIndex().siblingAtColumn(2).data(Qt::CheckStateRole).toInt(),
             int(collegata ? Qt::Checked : Qt::Unchecked));
    QCOMPARE(segna->isEnabled(), !collegata);
    // Beyond being filled in, the link must hold the id of the invoice that the number and year
    // refer to.
    if (collegata)
        QCOMPARE(id.toLongLong(), fattura);
    QCOMPARE(StackParametri::Numero(), 0);
}

// Both actions write: without the modify right of their kind nothing is asked or written, and
// with an empty list they do nothing.
void TestFrmBrDocumenti::azioniSenzaDiritto_data()
{
    QTest::addColumn<TipoDocumento>("tipo");
    QTest::addColumn<QString>("voce");
    QTest::addColumn<bool>("vuoto");
    QTest::newRow("impegna") << TipoDocumento::OrdineCliente << "mnuImpegna" << false;
    QTest::newRow("segna come fatturato") << TipoDocumento::Ddt << "mnuSegnaFatturato" << false;
    QTest::newRow("impegna, elenco vuoto") << TipoDocumento::OrdineCliente << "mnuImpegna" << true;
}

void TestFrmBrDocumenti::azioniSenzaDiritto()
{
    QFETCH(TipoDocumento, tipo);
    QFETCH(QString, voce);
    QFETCH(bool, vuoto);
    Ditta d;
    OpzioniProgramma.GestireQuantitaImpegnata = true;
    // The empty case leaves access control off, so its silence comes from the missing row and not
    // from a refusal. The other cases store both an order and a delivery note, whichever kind is
    // opened.
    if (!vuoto) {
        OrdineA1(d);
        d.Documento(TipoDocumento::Ddt, 2024, 1, d.rossi);
        OpzioniProgramma.ControlloAccessi = true;
        UtenteProgramma u;
        u.Utente = QStringLiteral("MARIO");
        UtenteCorrente = u;
    }
    auto f = Apri(tipo);
    int aperte = 0;
    GestoreFinestre<QDialog> gestore([&](QDialog&, const bool&) { ++aperte; });
    // Two Yes answers are ready on purpose: if the command did go on to ask, the write would go
    // through and the checks on the database below would fail.
    d.amb.messaggi.risposte = {true, true};
    f->findChild<QAction*>(voce)->trigger();
    if (vuoto)
        QVERIFY(d.amb.messaggi.Testi().isEmpty());
    else
        QVERIFY(d.amb.messaggi.Testi().join(QLatin1Char(' ')).contains(QStringLiteral("non ha il permesso")));
    QCOMPARE(aperte, 0);
    QCOMPARE(ImpegnataA1(), 0.0);
    QCOMPARE(modDatabase::Db().Valore(QStringLiteral("SELECT COUNT(*) FROM TestataBolle WHERE idFattura IS NOT NULL")).toInt(), 0);
    QCOMPARE(StackParametri::Numero(), 0);
}

// An accompanying invoice's window opens for "&Aggiungi" (its save is its own window's test).
void TestFrmBrDocumenti::aggiuntaDalBrowse_data()
{
    QTest::addColumn<TipoDocumento>("tipo");
    QTest::addColumn<QString>("anno");
    QTest::addColumn<QString>("avviso");
    QTest::addColumn<QStringList>("numeri");
    // The added quote becomes 2024/1: its year comes from the working date and it is the first of
    // that year, as the existing one is number 4 of 2023.
    QTest::newRow("elenco intero") << TipoDocumento::Preventivo << "" << "" << QStringList{"2024/1", "2023/4"};
    QTest::newRow("selezione che lo esclude")
        << TipoDocumento::Preventivo << "2023"
        << QStringLiteral("Non è possibile visualizzare il preventivo appena aggiunto: probabilmente avete chiesto di "
                          "visualizzarne solo alcuni mediante il pulsante SELEZIONA.")
        << QStringList{"2023/4"};
    // The window is closed without saving, so the list keeps its one invoice. The expected text is
    // the warning given when the client is looked up, which remains the last message.
    QTest::newRow("fattura accompagnatoria, annullata")
        << TipoDocumento::FatturaAcc << "" << QStringLiteral("ATTENZIONE: il cliente selezionato è privo di partita IVA")
        << QStringList{"2023/4"};
}

void TestFrmBrDocumenti::aggiuntaDalBrowse()
{
    QFETCH(TipoDocumento, tipo);
    QFETCH(QString, anno);
    QFETCH(QString, avviso);
    QFETCH(QStringList, numeri);
    Ditta d;
    // The row entered below uses VAT code 22, which has to be registered first.
    datiprova::IVA(22, QStringLiteral("Iva 22%"), 22.0);
    DatiSessione.DataDiLavoro = QDate(2024, 5, 10);
    d.Documento(tipo, 2023, 4, d.bianchi);
    auto f = Apri(tipo);
    if (!anno.isEmpty()) {
        f->txtAnno->setText(anno);
        f->cmdSeleziona_Click();
    }
    using M = ModelloRigheDocumento;
    // Answers the rows window, which opens inside the handler of the edit window when cmdRighe is
    // clicked. One row with description, quantity, price and VAT code is filled in before
    // accepting.
    GestoreFinestre<frmRigheDocumenti> righe([](frmRigheDocumenti& r, const bool&) {
        M& m = r.Modello();
        m.setData(m.index(0, M::ColDescrizione), QStringLiteral("Riga"));
        m.setData(m.index(0, M::ColQuantita), QStringLiteral("1"));
        m.setData(m.index(0, M::ColPrezzo), QStringLiteral("10"));
        m.setData(m.index(0, M::ColIVA), QStringLiteral("22"));
        r.accept();
    });
    // Written for a generic window type because the two handlers below receive different classes;
    // one of them opens in each case, which is why their counts are added together.
    const auto compila = [tipo](auto& e, const bool&) {
        QCOMPARE(e.Tipo(), tipo);
        QVERIFY(e.Aggiunta());
        e.txtCliente->setText(QStringLiteral("ROSSI"));
        e.CercaCliente();
        e.cmdRighe_Click();
        if (tipo == TipoDocumento::FatturaAcc)
            e.reject();
        else
            e.cmdOk->click();
    };
    // The invoices' windows hold an invoice, the others a document.
    GestoreFinestre<FinestraTestataDocumento<modDocumenti::Documento>> edit(compila);
    GestoreFinestre<frmEditFatture> editFattura(compila);
    f->cmdIns_Click();
    QCOMPARE(edit.aperte + editFattura.aperte, 1);
    QCOMPARE(d.amb.messaggi.Ultimo(), avviso);
    f->Modello()->CaricaTutto();
    QCOMPARE(Numeri(*f), numeri);
    // Two numbers are expected just when the new quote is visible, and it must then be the current
    // row, at the top as the newest.
    if (numeri.size() > 1)
        QCOMPARE(f->RigaCorrente(), 0);
    QCOMPARE(StackParametri::Numero(), 0);
}

void TestFrmBrDocumenti::dopoLaFinestra_data()
{
    QTest::addColumn<QString>("caso");
    // The case names steer the test: its branches look at how the text begins and ends. Renaming a
    // case can send it down another branch, and whatever matches none of them is treated as the
    // "Succ." case.
    for (const char* caso : {"due preventivi in una finestra", "tre preventivi in una finestra", "altra stazione, poi Annulla",
                             "altra stazione, poi OK", "Succ. dopo il numero cambiato"})
        QTest::newRow(caso) << QString::fromUtf8(caso);
}

// Whatever the edit window or another station wrote, once the window closes the browse lists
// the quotes as stored, on the quote saved last (or left current), shown.
void TestFrmBrDocumenti::dopoLaFinestra()
{
    QFETCH(QString, caso);
    constexpr TipoDocumento Tipo = TipoDocumento::Preventivo;
    Ditta d;
    {
        db::Transazione t(modDatabase::Db());
        for (int n = 1; n <= 250; ++n)
            d.Documento(Tipo, 2024, n, d.rossi);
        t.Conferma();
    }
    auto f = Apri(Tipo);
    f->show();
    // The grid read to its end, a quote of the second page current.
    const QList<qint64> prima = Elencati(*f);
    QCOMPARE(prima.size(), 250);
    // Rows run from number 250 down, so row 150 is quote number 100, with enough rows on both
    // sides for changes before and after it.
    constexpr int Aperta = 150;
    f->DBGrid1->setCurrentIndex(f->DBGrid1->model()->index(Aperta, 0));
    // The opened quote is the expected one unless the handler replaces it, as happens when
    // something is saved or the window moves on.
    qint64 atteso = prima.at(Aperta);
    const bool aggiunta = caso.endsWith(QLatin1String("in una finestra"));
    int aperte = 0;
    // The handler refers to local variables of this function, so the previous one is put back
    // before any check that could return early. Do not add such a check between here and the
    // restoring call.
    const Modale::Gestore precedente = Modale::ImpostaGestore([&](QDialog* e) {
        ++aperte;
        // Plays the part of a save: it notes the id on the edit window, where the browse can find
        // it after closing, and makes that document the expected one.
        const auto salvato = [&](qint64 id) {
            e->setProperty("idUltimoSalvato", id);
            atteso = id;
        };
        if (aggiunta) {
            // "Inserimenti multipli": saved one after the other, the last one followed.
            d.Documento(Tipo, 2024, 251, d.rossi);
            if (caso.startsWith(QLatin1String("tre")))
                d.Documento(Tipo, 2024, 252, d.rossi);
            // The last quote saved is of 2023, so it sorts after those of 2024 and ends up on the
            // last row. The browse has to follow it there, though the window then closes as
            // rejected and newer quotes were added at the top.
            salvato(d.Documento(Tipo, 2023, 7, d.rossi));
            return int(QDialog::Rejected);
        }
        if (caso.startsWith(QLatin1String("altra stazione"))) {
            // Another station adds and deletes quotes in pages before and after this one.
            db::Connessione altra(modDatabase::NomeFileDatabase());
            // Number 260 goes to the top and 2023/60 to the bottom, while the deleted rows 20 and
            // 220 are numbers 230 and 30. Above the opened quote one row comes and one goes, so it
            // must still be found, on row 150, among changed neighbours.
            d.Documento(Tipo, 2024, 260, d.rossi, {}, &altra);
            d.Documento(Tipo, 2023, 60, d.bianchi, {}, &altra);
            altra.Esegui(QStringLiteral("DELETE FROM ") + documenti::TabellaTestata(Tipo) + QStringLiteral(" WHERE IdDocumento IN (?, ?)"),
                         {prima.at(20), prima.at(220)});
            if (caso.endsWith(QLatin1String("OK"))) {
                salvato(prima.at(Aperta));
                return int(QDialog::Accepted);
            }
            return int(QDialog::Rejected);
        }
        // Saved with a number that moves it to the first page, then "Succ." to the next
        // (newer) quote.
        modDatabase::Db().Esegui(QStringLiteral("UPDATE ") + documenti::TabellaTestata(Tipo)
                                     + QStringLiteral(" SET Numero = 999 WHERE IdDocumento = ?"),
                                 {prima.at(Aperta)});
        salvato(prima.at(Aperta));
        auto* r = qobject_cast<FinestraRecordBase*>(e);
        // The handler must return an int, so the checking macros, which return nothing, cannot be
        // used here; qFatal ends the program instead.
        if (!r)
            qFatal("not a record window");
        r->cmdSucc_Click();
        // The step starts from the place the quote had when it was opened: from number 100 to 101,
        // one row above. From its new number 999 there would be no newer quote.
        atteso = prima.at(Aperta - 1);
        return int(QDialog::Rejected);
    });
    if (aggiunta)
        f->cmdIns_Click();
    else
        f->cmdVar_Click();
    Modale::ImpostaGestore(precedente);
    QCOMPARE(aperte, 1);
    QCOMPARE(StackParametri::Numero(), 0);
    QCOMPARE(f->ChiaveCorrente().value(2).toLongLong(), atteso);
    // Lets pending scrolling and layout finish before the position of the current row is measured.
    QCoreApplication::processEvents();
    const QRect corrente = f->DBGrid1->visualRect(f->DBGrid1->currentIndex());
    QVERIFY2(f->DBGrid1->viewport()->rect().contains(corrente.center()), qPrintable(QStringLiteral("riga %1").arg(f->RigaCorrente())));
    // Left for last because Elencati() loads the remaining pages; done earlier, it could hide a
    // browse that had not read as far as the current quote.
    QCOMPARE(Elencati(*f), Registrati(Tipo));
}

// The main function and the generated code included next need just the class declaration, so test
// methods can still be defined after them. The include is required because the class with Q_OBJECT
// is declared in a source file.
QTEST_MAIN(TestFrmBrDocumenti)
#include "tst_frmBrDocumenti.moc"

// "&Elimina" asks; Yes deletes the current document and the next one becomes current, No
// leaves the list as it was.
void TestFrmBrDocumenti::eliminaDalBrowse_data()
{
    QTest::addColumn<TipoDocumento>("tipo");
    QTest::addColumn<bool>("si");
    QTest::addColumn<QStringList>("dopo");
    QTest::addColumn<QString>("domanda");
    QTest::newRow("preventivo, sì") << TipoDocumento::Preventivo << true << QStringList{"2024/3", "2024/1"}
                                    << "Sei sicuro di voler eliminare questo preventivo ?";
    QTest::newRow("generico, no") << TipoDocumento::DocGenerico << false << QStringList{"2024/3", "2024/2", "2024/1"}
                                  << "Sei sicuro di voler eliminare questo documento generico ?";
    // Each kind has its own wording, and this one has no space before the question mark; the
    // comparison is exact.
    QTest::newRow("fattura, sì") << TipoDocumento::Fattura << true << QStringList{"2024/3", "2024/1"}
                                 << "Sei sicuro di voler eliminare questa fattura?";
}

void TestFrmBrDocumenti::eliminaDalBrowse()
{
    QFETCH(TipoDocumento, tipo);
    QFETCH(bool, si);
    QFETCH(QStringList, dopo);
    QFETCH(QString, domanda);
    Ditta d;
    for (int n = 1; n <= 3; ++n)
        d.Documento(tipo, 2024, n, d.rossi);
    auto f = Apri(tipo);
    // Row 1 of three is 2024/2, with a neighbour on each side.
    f->DBGrid1->setCurrentIndex(f->DBGrid1->model()->index(1, 0));
    d.amb.messaggi.risposte = {si};
    f->cmdDel->click();
    QCOMPARE(d.amb.messaggi.Testi(), QStringList{domanda});
    QCOMPARE(Numeri(*f), dopo);
    // The same row index fits both answers: after Yes row 1 is 2024/1, which moved up into the
    // place of the deleted document; after No it is still 2024/2.
    QCOMPARE(f->RigaCorrente(), 1);
    QCOMPARE(StackParametri::Numero(), 0);
}

// "&Stampa" on an invoice whose style prints nothing: marked printed, nothing asked.
void TestFrmBrDocumenti::stampaDalBrowse()
{
    Ditta d;
    const qint64 id = d.Documento(TipoDocumento::Fattura, 2024, 1, d.rossi);
    OpzioniProgramma.Fatturazione.TipoModulo = 2;
    OpzioniProgramma.CriterioScaricoFattura = 1;
    auto f = Apri(TipoDocumento::Fattura);
    f->cmdStampa->click();
    QVERIFY(d.amb.messaggi.Testi().isEmpty());
    // The mark is read from the database, since no message or window tells that the command did
    // anything.
    QCOMPARE(modDatabase::Db().Valore(QStringLiteral("SELECT Stampato FROM TestataFatture WHERE IdDocumento = ?"), {id}).toString(),
             QStringLiteral("S"));
}

// The range command: the dialog, then the whole list on the last document printed.
void TestFrmBrDocumenti::intervalloDalMenu_data()
{
    QTest::addColumn<TipoDocumento>("tipo");
    QTest::addColumn<int>("stile");
    QTest::addColumn<int>("dialoghi");
    // How many documents must be marked as printed: the range from 2 to 3 includes both ends, so 2
    // of the 4.
    QTest::addColumn<int>("segnati");
    QTest::newRow("fatture") << TipoDocumento::Fattura << 2 << 1 << 2;
    QTest::newRow("d.d.t. stile che non stampa") << TipoDocumento::Ddt << 2 << 1 << 2;
    QTest::newRow("fatture accompagnatorie stile che non stampa") << TipoDocumento::FatturaAcc << 2 << 1 << 2;
}

void TestFrmBrDocumenti::intervalloDalMenu()
{
    QFETCH(TipoDocumento, tipo);
    QFETCH(int, stile);
    QFETCH(int, dialoghi);
    QFETCH(int, segnati);
    Ditta d;
    for (int n = 1; n <= 4; ++n)
        d.Documento(tipo, 2024, n, d.rossi);
    (OpzioniProgramma.*(TipiDocumento::Di(tipo).opzioni)).TipoModulo = qint16(stile);
    // Opened after the style has been set in the option block of this kind, reached through the
    // member pointer that the kind's description holds.
    auto f = Apri(tipo);
    GestoreFinestre<frmStampaFatture> dialogo([](frmStampaFatture& w, const bool&) {
        w.txtNumeroIni->setText(QStringLiteral("2"));
        w.txtAnnoIni->setText(QStringLiteral("2024"));
        w.txtNumeroFin->setText(QStringLiteral("3"));
        w.txtAnnoFin->setText(QStringLiteral("2024"));
        w.cmdOk->click();
    });
    f->findChild<QAction*>(QStringLiteral("mnuStampaIntervallo"))->trigger();
    QCOMPARE(dialogo.aperte, dialoghi);
    QCOMPARE(modDatabase::Db().Valore(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Stampato = 'S'").arg(documenti::TabellaTestata(tipo))).toInt(),
             segnati);
    QCOMPARE(StackParametri::Numero(), 0);
    QVERIFY(d.amb.messaggi.Testi().isEmpty());
    QCOMPARE(Numeri(*f), (QStringList{"2024/4", "2024/3", "2024/2", "2024/1"}));
    // Number 3 is the last of the range, and in the newest-first list it stands on row 1, below
    // number 4.
    QCOMPARE(f->RigaCorrente(), 1);
}
