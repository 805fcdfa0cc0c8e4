// The quote and generic-document window: adding and changing a document with its rows, its
// checks in order, the client's notes, the two kinds' counters and captions, and two windows
// changing the same quote.
#include <QtTest>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "DatiProva.h"
#include "FinestreModali.h"
#include "FinestreDocumenti.h"
#include "Fixture.h"
#include "core/StackParametri.h"
#include "core/modDatabase.h"
#include "core/modOpzioni.h"
#include "core/ui/DateGiornoUD.h"
#include "core/ui/FinestraRecord.h"
#include "core/ui/RegistroFinestre.h"
#include "documents/frmEditPreventivi.h"
#include "documents/frmRigheDocumenti.h"
#include "documents/ui/ModelloRigheDocumento.h"

using documenti::TipoDocumento;
using M = ModelloRigheDocumento;

namespace {

// Looked up at each call, so it follows the database opened by the running test's Ditta.
db::Connessione& Db() { return modDatabase::Db(); }

// A new firm for each test, with the global options and session date set again so that changes
// made by one test, such as the generic document's caption, do not reach the next. The firm must
// be entered and its database opened before the first insert.
struct Ditta {
    AmbienteTest amb;
    qint64 rossi = 0, verdi = 0;
    Ditta()
    {
        amb.EntraInDitta(QStringLiteral("Preventivi"));
        modDatabase::ApriDatabase();
        OpzioniProgramma = modOpzioni::OpzioniPredefinite();
        OpzioniProgramma.InserimentiMultipli = false;
        // The date proposed on a new document, and the source of its year, 2024.
        DatiSessione.DataDiLavoro = QDate(2024, 5, 10);
        datiprova::IVA(22, QStringLiteral("Iva 22%"), 22.0);
        // ROSSI has two lines of notes marked to go into quotes, so a quote for ROSSI gains rows
        // that the user did not type. VERDI has none, which keeps the tests that use it free of
        // them.
        rossi = datiprova::CliFor(QStringLiteral("ROSSI"), QStringLiteral("C"),
                                  {{QStringLiteral("Note"), QStringLiteral("Consegna al magazzino\nOrari 8-12")},
                                   {QStringLiteral("NoteInPreventivo"), 1}});
        verdi = datiprova::CliFor(QStringLiteral("VERDI"));
    }
};

// Opens the window through the registry, which takes its arguments from the parameter stack. They
// are pushed first to last and followed by their number: a new quote pushes its code and 1, quote
// 7 pushes its code, 7 and 2. An id of 0 means a new document. If the registry made a window of
// another class the cast, and so the pointer returned, would be null. The caller owns the window.
std::unique_ptr<frmEditPreventivi> Apri(TipoDocumento tipo, qint64 id = 0)
{
    StackParametri::Push(documenti::Codice(tipo));
    if (id)
        StackParametri::Push(id);
    StackParametri::Push(id ? 2 : 1);
    return std::unique_ptr<frmEditPreventivi>(qobject_cast<frmEditPreventivi*>(RegistroFinestre::Crea(QStringLiteral("frmEditPreventivi"))));
}

using finestredocumenti::Righe;

// QLineEdit does not signal the end of editing when its text is set by code, so the lookup is
// called as well. It completes a partial name: ROS becomes ROSSI.
void Cliente(frmEditPreventivi& f, const QString& nome)
{
    f.txtCliente->setText(nome);
    f.CercaCliente();
}

// The header's columns in a fixed order that the tests rely on: index 6 is Note1. An id that is
// not stored gives an empty list.
QVariantList Testata(qint64 id)
{
    return Db().Righe(QStringLiteral("SELECT Numero, Anno, IdClifor, ImportoVoci, ImportoIVA, ImportoTotale, Note1, StampaNote, "
                                     "ConsegnaPrevista, Moneta FROM TestataPreventivi WHERE IdDocumento = ?"),
                      {id})
        .value(0);
}

}  // namespace

// Lets the enum be a column of the test data, which is carried as a meta type. The macro has to
// stand outside any namespace and before the first use of the type in a column.
Q_DECLARE_METATYPE(TipoDocumento)

class TestFrmEditPreventivi : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(); }
    void aggiuntaEModifica();
    void validazione_data();
    void validazione();
    void dueFinestreStessoPreventivo();
    void documentoGenerico();
    void noteCliente_data();
    void noteCliente();
    void numeroIncollato();
    void righeIngrandite();
};

// A whole round: a quote is added with two rows, read back from the tables, then opened again and
// changed. The first window lives in its own block, so it is gone before the second opens and what
// the second shows can only come from the database.
void TestFrmEditPreventivi::aggiuntaEModifica()
{
    Ditta d;
    qint64 id = 0;
    {
        auto f = Apri(TipoDocumento::Preventivo);
        QCOMPARE(f->windowTitle(), QStringLiteral("Aggiunta preventivi"));
        // No quote exists yet, so numbering starts at 1.
        QCOMPARE(f->txtNumero->text(), QStringLiteral("1"));
        QCOMPARE(f->txtData->Text(), QStringLiteral("10/05/2024"));
        QVERIFY(!f->frMoneta->isVisibleTo(f.get()));
        Cliente(*f, QStringLiteral("ROS"));
        QCOMPARE(f->txtCliente->text(), QStringLiteral("ROSSI"));
        f->txtConsegnaPrevista->setText(QStringLiteral("entro giugno"));
        f->txtNote1->setText(QStringLiteral("prima nota"));
        f->chkStampaNote->setChecked(true);
        // Must be in place before cmdRighe_Click, which waits for the editor to close. Each row is
        // given as description, quantity, price and VAT code, in text as a user types it, with a
        // decimal comma.
        GestoreFinestre<frmRigheDocumenti> righe([](frmRigheDocumenti& r, const bool&) {
            Righe(r.Modello(), {{QStringLiteral("Prima riga"), QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("22")},
                                {QStringLiteral("Seconda riga"), QStringLiteral("1"), QStringLiteral("5,5"), QStringLiteral("22")}});
            r.accept();
        });
        f->cmdRighe_Click();
        QCOMPARE(righe.aperte, 1);
        // 2 x 10 plus 1 x 5,5 makes 25,50, and 22% of that is 5,61.
        QCOMPARE(f->txtImpVoci->text(), QStringLiteral("25,50"));
        QCOMPARE(f->txtImpIva->text(), QStringLiteral("5,61"));
        // The grid must show what the editor accepted; index 1 is the second row.
        QCOMPARE(f->TDBGrid1->model()->index(1, M::ColDescrizione).data().toString(), QStringLiteral("Seconda riga"));
        f->cmdOK->click();
        QCOMPARE(d.amb.messaggi.Testi(), QStringList{});
        QCOMPARE(f->result(), int(QDialog::Accepted));
        id = f->property("idUltimoSalvato").toLongLong();
    }
    QVERIFY(id > 0);
    // The amounts are now numbers, not formatted text. ImportoTotale is expected equal to
    // ImportoVoci, with the VAT in its own column.
    QCOMPARE(Testata(id), (QVariantList{1, 2024, d.rossi, 25.5, 5.61, 25.5, "prima nota", "S", "entro giugno", "E"}));
    // The two rows, then the client's notes after an empty row.
    QCOMPARE(Db().Valore(QStringLiteral("SELECT COUNT(*) FROM RighePreventivi WHERE idDocumento = ?"), {id}).toInt(), 5);

    auto f = Apri(TipoDocumento::Preventivo, id);
    QCOMPARE(f->windowTitle(), QStringLiteral("Modifica preventivi"));
    // The number of a stored quote cannot be changed.
    QVERIFY(!f->txtNumero->isEnabled());
    QCOMPARE(f->txtCliente->text(), QStringLiteral("ROSSI"));
    QCOMPARE(f->txtNote1->text(), QStringLiteral("prima nota"));
    QVERIFY(f->chkStampaNote->isChecked());
    QCOMPARE(f->txtImpVoci->text(), QStringLiteral("25,50"));
    QCOMPARE(f->TDBGrid1->model()->index(0, M::ColDescrizione).data().toString(), QStringLiteral("Prima riga"));
    // Loading the record into the fields must not count as a change by the user.
    QVERIFY(!f->DatiModificati);
    f->txtNote1->setText(QStringLiteral("cambiata"));
    f->cmdOK->click();
    QCOMPARE(d.amb.messaggi.Testi(), QStringList{});
    QCOMPARE(Testata(id).at(6).toString(), QStringLiteral("cambiata"));
    // A stored quote never gets the notes again.
    QCOMPARE(Db().Valore(QStringLiteral("SELECT COUNT(*) FROM RighePreventivi WHERE idDocumento = ?"), {id}).toInt(), 5);
}

// The rows follow the order of the checks: date, number, client, rows, number already taken,
// number against date. Each case passes the checks before its own, and the early cases also fail
// the later ones, so a check moved out of its place would show another message.
void TestFrmEditPreventivi::validazione_data()
{
    QTest::addColumn<TipoDocumento>("tipo");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("numero");
    QTest::addColumn<bool>("cliente");
    QTest::addColumn<bool>("righe");
    QTest::addColumn<QString>("messaggio");
    const auto p = TipoDocumento::Preventivo;
    // Each row breaks the checks from its own on: the first failing one speaks.
    QTest::newRow("data") << p << "31/02/2024" << "" << false << false << "Data non corretta";
    QTest::newRow("numero") << p << "10/05/2024" << "" << false << false << "Numero mancante";
    QTest::newRow("cliente") << p << "10/05/2024" << "4" << false << false << "Cliente mancante";
    QTest::newRow("righe") << p << "10/05/2024" << "4" << true << false << "Non sono state memorizzate righe per questo preventivo";
    // The same check as the row before, on the other kind of document; only the last word of the
    // message differs.
    QTest::newRow("righe, generico") << TipoDocumento::DocGenerico << "10/05/2024" << "4" << true << false
                                     << "Non sono state memorizzate righe per questo documento";
    // Everything is filled in here, and 3 is the number of the document that the test stores
    // beforehand.
    QTest::newRow("numero registrato") << p << "10/05/2024" << "3" << true << true << "Numero già registrato";
    // Quote 3 is of 1 June: a number 4 of 10 May breaks the order; No keeps the window open.
    QTest::newRow("numero e data") << p << "10/05/2024" << "4" << true << true
                                   << "Il numero e la data sono in conflitto tra loro. Sei sicuro di voler proseguire?";
}

// Builds a document as far as the row of data asks, presses OK, and expects exactly one message,
// the window still open and nothing added.
void TestFrmEditPreventivi::validazione()
{
    QFETCH(TipoDocumento, tipo);
    QFETCH(QString, data);
    QFETCH(QString, numero);
    QFETCH(bool, cliente);
    QFETCH(bool, righe);
    QFETCH(QString, messaggio);
    Ditta d;
    // Both kinds get a document 3 dated 1 June, each in its own header table, so the final count
    // is 1 whichever kind is tested.
    for (const TipoDocumento t : {TipoDocumento::Preventivo, TipoDocumento::DocGenerico})
        datiprova::Inserisci(documenti::TabellaTestata(t), {{QStringLiteral("Anno"), 2024},
                                                            {QStringLiteral("Numero"), 3},
                                                            {QStringLiteral("Data"), QStringLiteral("2024-06-01")},
                                                            {QStringLiteral("IdClifor"), d.rossi}});
    auto f = Apri(tipo);
    f->txtData->SetText(data);
    f->txtNumero->setText(numero);
    if (cliente)
        Cliente(*f, QStringLiteral("VERDI"));
    // Always accepts the editor, but leaves it without rows when the case is about missing rows.
    GestoreFinestre<frmRigheDocumenti> editor([righe](frmRigheDocumenti& r, const bool&) {
        if (righe)
            Righe(r.Modello(), {{QStringLiteral("Riga"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("22")}});
        r.accept();
    });
    // Without a client the editor would not open and would leave a message of its own, as
    // noteCliente shows.
    if (cliente)
        f->cmdRighe_Click();
    // Drops whatever was said while the document was being prepared, so that what follows comes
    // from OK alone.
    d.amb.messaggi.Pulisci();
    f->cmdOK->click();
    // Compared before the count: if nothing was said, value(0) is an empty string and the failure
    // shows the text that was expected.
    QCOMPARE(d.amb.messaggi.Testi().value(0), messaggio);
    QCOMPARE(d.amb.messaggi.Testi().size(), 1);
    QVERIFY(f->result() != QDialog::Accepted);
    QCOMPARE(Db().Valore(QStringLiteral("SELECT COUNT(*) FROM %1").arg(documenti::TabellaTestata(tipo))).toInt(), 1);
}

// A quote carries the stamp of its last change, and a window may save only over the version it
// loaded. Both windows load the same version; the first save renews the stamp, so the second must
// be refused as a whole.
void TestFrmEditPreventivi::dueFinestreStessoPreventivo()
{
    Ditta d;
    qint64 id = 0;
    {
        auto f = Apri(TipoDocumento::Preventivo);
        Cliente(*f, QStringLiteral("ROSSI"));
        GestoreFinestre<frmRigheDocumenti> righe([](frmRigheDocumenti& r, const bool&) {
            Righe(r.Modello(), {{QStringLiteral("Riga"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("22")}});
            r.accept();
        });
        f->cmdRighe_Click();
        f->cmdOK->click();
        id = f->property("idUltimoSalvato").toLongLong();
    }
    const QString stampo = Db().Valore(QStringLiteral("SELECT UltimaModifica FROM TestataPreventivi WHERE IdDocumento = ?"), {id}).toString();
    // Both must be open before either saves. Opened after the first save, the second window would
    // hold the new stamp and have nothing to object to.
    auto prima = Apri(TipoDocumento::Preventivo, id);
    auto seconda = Apri(TipoDocumento::Preventivo, id);
    prima->txtNote1->setText(QStringLiteral("dalla prima"));
    prima->cmdOK->click();
    QCOMPARE(prima->result(), int(QDialog::Accepted));
    const QString dopo = Db().Valore(QStringLiteral("SELECT UltimaModifica FROM TestataPreventivi WHERE IdDocumento = ?"), {id}).toString();
    // The refusal rests on this: if a save left the stamp as it was, the second window could not
    // notice the change.
    QVERIFY(dopo != stampo);
    seconda->txtNote1->setText(QStringLiteral("dalla seconda"));
    // A field the first window never touched. Finding it null later shows that the refused save
    // did not write even the parts that do not clash.
    seconda->txtValiditaOfferta->setText(QStringLiteral("30 giorni"));
    seconda->cmdOK->click();
    QCOMPARE(d.amb.messaggi.Ultimo(), FinestraRecordBase::TestoModificatiDaAltri());
    QVERIFY(seconda->result() != QDialog::Accepted);
    // Nothing of the second window was written.
    QCOMPARE(Testata(id).at(6).toString(), QStringLiteral("dalla prima"));
    QVERIFY(Db().Valore(QStringLiteral("SELECT ValiditaOfferta FROM TestataPreventivi WHERE IdDocumento = ?"), {id}).isNull());
    // The refused save must not renew the stamp either.
    QCOMPARE(Db().Valore(QStringLiteral("SELECT UltimaModifica FROM TestataPreventivi WHERE IdDocumento = ?"), {id}).toString(), dopo);
}

// The kind of document decides both the caption and the counter. The options are set before the
// window opens, as the title is checked right after.
void TestFrmEditPreventivi::documentoGenerico()
{
    Ditta d;
    OpzioniProgramma.DocumentoGenerico1.TestoPersonalizzatoScritta = QStringLiteral("BUONO");
    OpzioniProgramma.DocumentoGenerico1.PrezziUnitariIVACompresa = true;
    // Sets the quotes' counter for 2024 to 7, so the next quote is 8 while the first generic
    // document is still 1.
    Db().Esegui(QStringLiteral("INSERT INTO ProgrDocumenti (Anno, TipoDocumento, Progressivo) VALUES (2024, 'P_', 7)"));
    auto f = Apri(TipoDocumento::DocGenerico);
    QCOMPARE(f->windowTitle(), QStringLiteral("Aggiunta documenti generici - (BUONO) - PREZZI UNITARI I.V.A. COMPRESA"));
    // Its own counter, independent of the quotes'.
    QCOMPARE(f->txtNumero->text(), QStringLiteral("1"));
    QCOMPARE(Apri(TipoDocumento::Preventivo)->txtNumero->text(), QStringLiteral("8"));
}

// The second column is how many times the client's last line of notes must be found: once in a
// quote, never in a generic document.
void TestFrmEditPreventivi::noteCliente_data()
{
    QTest::addColumn<TipoDocumento>("tipo");
    QTest::addColumn<int>("note");
    QTest::newRow("preventivo") << TipoDocumento::Preventivo << 1;
    QTest::newRow("documento generico") << TipoDocumento::DocGenerico << 0;
}

// The editor is accepted without typing, so the rows found at the end are those the window added
// by itself. It also checks that the editor stays shut until a client is chosen.
void TestFrmEditPreventivi::noteCliente()
{
    QFETCH(TipoDocumento, tipo);
    QFETCH(int, note);
    Ditta d;
    auto f = Apri(tipo);
    GestoreFinestre<frmRigheDocumenti> editor([](frmRigheDocumenti& r, const bool&) { r.accept(); });
    f->cmdRighe_Click();
    QCOMPARE(f->TDBGrid1->model()->rowCount(), 0);  // no client: the editor does not open
    QCOMPARE(d.amb.messaggi.Ultimo(), QStringLiteral("E' necessario aver selezionato un cliente"));
    QCOMPARE(editor.aperte, 0);
    Cliente(*f, QStringLiteral("ROSSI"));
    f->cmdRighe_Click();
    // A second visit to the rows, to show that the notes are not added again.
    f->cmdRighe_Click();
    QCOMPARE(editor.aperte, 2);
    // The notes come once, at the end, after the first visit.
    int trovate = 0;
    // Adds 1 for each row equal to the last line of the notes, so a repeated copy would give 2.
    for (const RigaDocumento& r : f->Record().Voci)
        trovate += r.Descrizione == QLatin1String("Orari 8-12");
    QCOMPARE(trovate, note);
    // Only for the quote: a generic document may have no rows here, and last() must not be called
    // on an empty list.
    if (note)
        QCOMPARE(f->Record().Voci.last().Descrizione, QStringLiteral("Orari 8-12"));
}

// Text pasted into the number keeps its digits only: the quotes, spaces and letters of the pasted
// text drop out and 12 is left. The field is cleared first because the window proposes a number,
// whose digits would join the pasted ones.
void TestFrmEditPreventivi::numeroIncollato()
{
    Ditta d;
    auto f = Apri(TipoDocumento::Preventivo);
    f->txtNumero->clear();
    QApplication::clipboard()->setText(QStringLiteral("1' OR '2"));
    f->txtNumero->paste();
    QCOMPARE(f->txtNumero->text(), QStringLiteral("12"));
}

// A click on the rows grid enlarges it over the controls below and a second one puts it back;
// leaving it, or choosing the client, puts it back too.
void TestFrmEditPreventivi::righeIngrandite()
{
    Ditta d;
    auto f = Apri(TipoDocumento::Preventivo);
    // The window must really be on screen: the test compares the laid-out geometry, sends mouse
    // clicks and moves the focus.
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    QTableView* g = f->TDBGrid1;
    const QRect normale = g->geometry();
    // The height to expect when enlarged: 4000 / 15 is an integer division and gives 266, cut to
    // the room between the grid's top and the window's bottom. In a window 500 high with the grid
    // at 300 it would be 200.
    const int alta = qMin(4000 / 15, f->height() - normale.top());
    QVERIFY2(alta > normale.height(), "the design leaves the grid room to grow");
    // A scroll area receives its mouse events on the viewport, so the click is sent there and not
    // to the grid.
    const auto clic = [g] { QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, QPoint(5, 5)); };
    clic();
    QCOMPARE(g->geometry(), QRect(normale.topLeft(), QSize(normale.width(), alta)));
    // bottom() is top + height - 1, so this holds even when the grid reaches the window's lower
    // edge.
    QVERIFY(g->geometry().bottom() < f->height());
    // In front of the buttons it covers.
    QCOMPARE(f->childAt(g->geometry().bottomLeft() + QPoint(3, -3))->window(), f.get());
    // childAt gives the topmost widget at a point, here 3 pixels inside the grid's lower left
    // corner. It must be a part of the grid, such as its viewport; a button still lying in front
    // would be returned instead.
    QVERIFY(g->isAncestorOf(f->childAt(g->geometry().bottomLeft() + QPoint(3, -3))));
    clic();
    QCOMPARE(g->geometry(), normale);
    clic();
    // The grid is enlarged again at this point, and losing the focus has to restore it without
    // another click.
    f->txtCliente->setFocus();
    QCOMPARE(g->geometry(), normale);
    clic();
    // Choosing a client restores the grid too, here through the lookup alone, with no focus moved
    // by the test.
    Cliente(*f, QStringLiteral("VERDI"));
    QCOMPARE(g->geometry(), normale);
}

QTEST_MAIN(TestFrmEditPreventivi)
#include "tst_frmEditPreventivi.moc"
