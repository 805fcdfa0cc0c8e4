// The window that loads a client's open documents into an invoice.
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "DatiProva.h"
#include "FinestreModali.h"
#include "Fixture.h"
#include "core/StackParametri.h"
#include "core/modOpzioni.h"
#include "core/ui/DateGiornoMeseUD.h"
#include "core/ui/modFinestre.h"
#include "documents/frmFatturaBolle.h"

using CaricaDocumenti::TipoDocumento;

namespace {

// Adds an open note with a single line of goods, quantity 2 at price 3, and returns its key.
// Values in altri add columns to the header, but the columns set here without a check replace
// those of the same name.
qint64 Bolla(int numero, const QString& data, qint64 cliente, QVariantMap altri = {})
{
    altri.insert(QStringLiteral("Numero"), numero);
    // The year is the first four characters of the date, so the date must be written year first:
    // "2014-03-02" gives 2014.
    altri.insert(QStringLiteral("Anno"), data.left(4).toInt());
    altri.insert(QStringLiteral("Data"), data);
    altri.insert(QStringLiteral("IdClifor"), cliente);
    altri.insert(QStringLiteral("Moneta"), QStringLiteral("E"));
    altri.insert(QStringLiteral("FatturareDDT"), QStringLiteral("S"));
    // This is the one preset column a caller can override; otherwise the note has prices without
    // VAT.
    if (!altri.contains(QStringLiteral("PrezziUnitariIVACompresa")))
        altri.insert(QStringLiteral("PrezziUnitariIVACompresa"), QStringLiteral("N"));
    // The header goes in first because the line needs its key in idDocumento.
    const qint64 id = datiprova::Inserisci(QStringLiteral("TestataBolle"), altri);
    datiprova::Inserisci(QStringLiteral("RigheBolle"), {{QStringLiteral("idDocumento"), id}, {QStringLiteral("NumeroRiga"), 1},
                                                        {QStringLiteral("Codice"), QStringLiteral("ART1")},
                                                        {QStringLiteral("Descrizione"), QStringLiteral("Viti")},
                                                        {QStringLiteral("quantita"), 2}, {QStringLiteral("Prezzo"), 3}});
    return id;
}

// The five values must be on the stack, in this order and with the type last, before the window is
// built. The name is ROSSI whatever key is passed, so callers pass the key of that client.
std::unique_ptr<frmFatturaBolle> Apri(const QString& tipo, qint64 cliente, bool ivaCompresa = false)
{
    StackParametri::Push(ivaCompresa);
    StackParametri::Push(cliente);
    StackParametri::Push(QStringLiteral("ROSSI"));
    StackParametri::Push(QStringLiteral("E"));
    StackParametri::Push(tipo);
    auto f = std::make_unique<frmFatturaBolle>();
    // The tests use isVisible, which is true for a control only when its window is shown too.
    f->show();
    return f;
}

}  // namespace

// Every test works on a new company with a client, a destination and a transport reason. The notes
// are added by the tests that need them, and the results are read from the window's Documento,
// even after it has closed.
class TestFrmFatturaBolle : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(QLatin1String("This plugin does not support")); }
    void init();
    void cleanup() { amb.reset(); }

    void tipi_data();
    void tipi();
    void dataNonValida();
    void prezziDiversi();
    void destinazione();
    void senzaCliente();

private:
    std::unique_ptr<AmbienteTest> amb;
    qint64 rossi = 0, nord = 0;
};

void TestFrmFatturaBolle::init()
{
    amb = std::make_unique<AmbienteTest>();
    amb->EntraInDitta(QStringLiteral("Alfa"));
    OpzioniProgramma = modOpzioni::OpzioniPredefinite();
    DatiSessione = DatiSessioneT();
    // From this day the window proposes 01/03/2014 to 20/03/2014, a range that includes the notes
    // dated 2 and 3 March used below.
    DatiSessione.DataDiLavoro = QDate(2014, 3, 20);
    QVERIFY(modDatabase::ApriDatabase());
    rossi = datiprova::CliFor(QStringLiteral("ROSSI"));
    // The destination is a record of the same table as the client, and a note refers to it through
    // idDestinazione.
    nord = datiprova::CliFor(QStringLiteral("MAGAZZINO NORD"));
    datiprova::Inserisci(QStringLiteral("TabellaCausaliTrasporto"), {{QStringLiteral("Descrizione"), QStringLiteral("VENDITA")}});
}

// Grouping is offered for transport documents and client orders. The causale column is true for
// transport documents alone and also governs the destination box, since the two appear together.
void TestFrmFatturaBolle::tipi_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("titolo");
    QTest::addColumn<QString>("fatturo");
    QTest::addColumn<QString>("guida");
    QTest::addColumn<bool>("raggruppa");
    QTest::addColumn<bool>("causale");
    QTest::newRow("d.d.t.") << "B_" << "Fatturazione documenti di trasporto" << "Fatturo D.d.T. emessi dal"
                            << "FatturazioneDocumentiTrasporto.htm" << true << true;
    QTest::newRow("preventivi") << "P_" << "Fatturazione preventivi" << "Fatturo preventivi emessi dal" << "FatturazionePreventivi.htm"
                                << false << false;
    QTest::newRow("generici") << "D1" << "Fatturazione documenti generici" << "Fatturo documenti emessi dal"
                              << "FatturazioneDocumentiGenerici.htm" << false << false;
    QTest::newRow("ordini") << "OC" << "Fatturazione ordini cliente" << "Fatturo ordini emessi dal" << "FatturazioneOrdCli.htm" << true
                            << false;
}

void TestFrmFatturaBolle::tipi()
{
    QFETCH(QString, tipo);
    QFETCH(QString, titolo);
    QFETCH(QString, fatturo);
    QFETCH(QString, guida);
    QFETCH(bool, raggruppa);
    QFETCH(bool, causale);
    auto f = Apri(tipo, rossi);
    QCOMPARE(f->windowTitle(), titolo);
    QCOMPARE(f->lblFatturo->text(), fatturo);
    QCOMPARE(modFinestre::ArgomentoGuida(f.get()), guida);
    QCOMPARE(f->lblNomeCliente->text(), QStringLiteral("ROSSI"));
    QCOMPARE(f->chkRaggruppa->isVisible(), raggruppa);
    QCOMPARE(f->txtCausale->isVisible(), causale);
    QCOMPARE(f->txtDestinazione->isVisible(), causale);
    QCOMPARE(f->txtDataIni->Text(), QStringLiteral("01/03/2014"));
    QCOMPARE(f->txtDataFin->Text(), QStringLiteral("20/03/2014"));
    QVERIFY(!f->chkIgnoraSenzaPrezzo->isVisible());
    // The box about lines without a price stays hidden until grouping is ticked, so it can be
    // tested only for the kinds that offer grouping.
    if (raggruppa) {
        f->chkRaggruppa->click();
        QVERIFY(f->chkIgnoraSenzaPrezzo->isVisible());
    }
}

void TestFrmFatturaBolle::dataNonValida()
{
    // With a note that could be loaded, the empty document at the end comes from the refusal and
    // not from a lack of notes.
    Bolla(1, QStringLiteral("2014-03-02"), rossi);
    auto f = Apri(QStringLiteral("B_"), rossi);
    // 31 February has the right form but does not exist, so the check must reject the date itself
    // and not just its layout.
    f->txtDataIni->SetText(QStringLiteral("31/02/2014"));
    f->cmdOk->click();
    QCOMPARE(amb->messaggi.Ultimo(), QStringLiteral("Data non valida"));
    QVERIFY(f->isVisible());
    QVERIFY(f->Documento().Voci.isEmpty());
}

void TestFrmFatturaBolle::prezziDiversi()
{
    // A VAT-inclusive invoice and a VAT-exclusive note: refused naming it, nothing appended, open.
    Bolla(4, QStringLiteral("2014-03-02"), rossi);
    // The last argument makes the invoice VAT-inclusive, while the note has the preset "N", so the
    // two disagree.
    auto f = Apri(QStringLiteral("B_"), rossi, true);
    f->cmdOk->click();
    QCOMPARE(amb->messaggi.Ultimo(),
             QStringLiteral("Impossibile proseguire: il documento di trasporto numero 4 utilizza prezzi unitari I.V.A. esclusa"));
    QVERIFY(f->isVisible());
    QVERIFY(f->Documento().Voci.isEmpty());
}

void TestFrmFatturaBolle::destinazione()
{
    // A destination not found keeps the dialog open; found, only its notes are loaded, also when
    // the destination was typed and OK pressed with Enter; an emptied box removes the filter.
    Bolla(1, QStringLiteral("2014-03-02"), rossi, {{QStringLiteral("idDestinazione"), nord}});
    // The second note has no destination. It is inside the same dates, so the filter alone can
    // keep it out.
    Bolla(2, QStringLiteral("2014-03-03"), rossi);
    auto f = Apri(QStringLiteral("B_"), rossi);
    f->txtDestinazione->setFocus();
    QTest::keyClicks(f->txtDestinazione, QStringLiteral("zzz"));
    QCOMPARE(f->txtDestinazione->text(), QStringLiteral("ZZZ"));
    // Enter is pressed while the focus is still in the box, so the typed name has to be looked up
    // before the dialog acts on OK. No name matches "ZZZ", and the dialog stays open.
    QTest::keyClick(f->txtDestinazione, Qt::Key_Return);
    QVERIFY(f->isVisible());
    QVERIFY(f->Documento().Voci.isEmpty());
    f->txtDestinazione->clear();
    QTest::keyClicks(f->txtDestinazione, QStringLiteral("mag"));
    QTest::keyClick(f->txtDestinazione, Qt::Key_Return);
    QVERIFY(!f->isVisible());
    QCOMPARE(f->txtDestinazione->text(), QStringLiteral("MAGAZZINO NORD"));
    // One note gives two entries, the line that cites it and its goods. Without the filter the two
    // notes would give four.
    QCOMPARE(f->Documento().Voci.size(), 2);
    QCOMPARE(f->Documento().Voci.first().Descrizione, QStringLiteral("Nostro d.d.t. n. 1 del 02/03/2014:"));

    // The first window loaded note 1 into its document without billing it, so a second window
    // still finds both notes.
    auto g = Apri(QStringLiteral("B_"), rossi);
    g->txtDestinazione->setText(QStringLiteral("MAG"));
    g->txtDestinazione->setFocus();
    g->txtDestinazione->clear();
    g->cmdOk->click();
    QCOMPARE(g->Documento().Sorgenti.size(), 2);
}

void TestFrmFatturaBolle::senzaCliente()
{
    // The new document has no client, so the call must return false before any dialog opens; the
    // counter staying at 0 proves it.
    CaricaDocumenti::DocumentoInCorso doc;
    GestoreFinestre<frmFatturaBolle> finestre([](frmFatturaBolle&, const bool&) {});
    QVERIFY(!frmFatturaBolle::DocumentiCliente(nullptr, doc, TipoDocumento::Ddt));
    QCOMPARE(amb->messaggi.Ultimo(), QStringLiteral("E' necessario aver selezionato un cliente"));
    QCOMPARE(finestre.aperte, 0);
    // With a client the dialog opens on it, and the client's notes follow what it loaded.
    Bolla(1, QStringLiteral("2014-03-02"), rossi);
    amb->contesto.Db().Esegui(QStringLiteral("UPDATE CliFor SET Note = 'Nota', NoteInFattura = 1 WHERE idCliFor = ?"), {rossi});
    // The client must be assigned before the next lines write its fields.
    doc.Cliente = Nominativo{};
    doc.Cliente->idCliFor = qint32(rossi);
    doc.Cliente->nomeAbituale = QStringLiteral("ROSSI");
    doc.Cliente->NoteInFattura = true;
    doc.Cliente->RigheNote = {QStringLiteral("Nota")};
    // The handler must be in place before the call, because the dialog is modal and is answered
    // from inside it.
    GestoreFinestre<frmFatturaBolle> ok([](frmFatturaBolle& f, const bool&) {
        QCOMPARE(f.lblNomeCliente->text(), QStringLiteral("ROSSI"));
        f.cmdOk->click();
    });
    QVERIFY(frmFatturaBolle::DocumentiCliente(nullptr, doc, TipoDocumento::Ddt));
    QCOMPARE(ok.aperte, 1);
    // Two entries come from the note, its citation and its goods. The other two come with the
    // client's notes, and the last of them holds the text.
    QCOMPARE(doc.Voci.size(), 4);
    QCOMPARE(doc.Voci.last().Descrizione, QStringLiteral("Nota"));
}

QTEST_MAIN(TestFrmFatturaBolle)
#include "tst_frmFatturaBolle.moc"
