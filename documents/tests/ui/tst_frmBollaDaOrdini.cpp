// A client's customer orders read into a delivery note, and one order read by number.
#include <QtTest>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "DatiProva.h"
#include "FinestreModali.h"
#include "Fixture.h"
#include "GestoreFinestre.h"
#include "core/StackParametri.h"
#include "core/modOpzioni.h"
#include "core/ui/DateGiornoMeseUD.h"
#include "core/ui/modFinestre.h"
#include "documents/frmBollaDaOrdini.h"
#include "documents/frmChiediNumeroAnno.h"

using CaricaDocumenti::DocumentoInCorso;
using CaricaDocumenti::TipoDocumento;

namespace {

// Stores an order of 2014 with one line, 2 pieces of ART1. altri adds or replaces columns: Evaso
// and PrezziUnitariIVACompresa fall back to "N" when not given, while number, year, date, client
// and currency come from here even if altri holds them.
void Ordine(int numero, const QString& data, qint64 cliente, double prezzo, QVariantMap altri = {})
{
    altri.insert(QStringLiteral("Numero"), numero);
    altri.insert(QStringLiteral("Anno"), 2014);
    altri.insert(QStringLiteral("Data"), data);
    altri.insert(QStringLiteral("IdClifor"), cliente);
    altri.insert(QStringLiteral("Moneta"), QStringLiteral("E"));
    if (!altri.contains(QStringLiteral("Evaso")))
        altri.insert(QStringLiteral("Evaso"), QStringLiteral("N"));
    if (!altri.contains(QStringLiteral("PrezziUnitariIVACompresa")))
        altri.insert(QStringLiteral("PrezziUnitariIVACompresa"), QStringLiteral("N"));
    // The header goes in first because its id is needed to tie the line to it.
    const qint64 id = datiprova::Inserisci(QStringLiteral("TestataOrdCli"), altri);
    datiprova::Inserisci(QStringLiteral("RigheOrdCli"), {{QStringLiteral("idDocumento"), id}, {QStringLiteral("NumeroRiga"), 1},
                                                         {QStringLiteral("Codice"), QStringLiteral("ART1")},
                                                         {QStringLiteral("Descrizione"), QStringLiteral("Viti")},
                                                         {QStringLiteral("quantita"), 2}, {QStringLiteral("Prezzo"), prezzo}});
}

}  // namespace

class TestFrmBollaDaOrdini : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(QLatin1String("This plugin does not support")); }
    void init();
    void cleanup() { amb.reset(); }

    void leggiOrdini_data();
    void leggiOrdini();
    void comandoOrdiniCliente();
    void unOrdine();

private:
    DocumentoInCorso Bolla()
    {
        DocumentoInCorso b;
        b.Tipo = TipoDocumento::Ddt;
        b.Cliente = Nominativo{};
        b.Cliente->idCliFor = qint32(rossi);
        b.Cliente->nomeAbituale = QStringLiteral("ROSSI");
        // The note line is there to tell whether a command adds the client's notes after the rows
        // of the orders.
        b.Cliente->NoteInBolla = true;
        b.Cliente->RigheNote = {QStringLiteral("Consegna al piano")};
        return b;
    }

    std::unique_ptr<AmbienteTest> amb;
    qint64 rossi = 0;
};

void TestFrmBollaDaOrdini::init()
{
    amb = std::make_unique<AmbienteTest>();
    amb->EntraInDitta(QStringLiteral("Bolle"));
    // Options and session data are global and outlive the environment, so they are set again
    // before each test.
    OpzioniProgramma = modOpzioni::OpzioniPredefinite();
    DatiSessione = DatiSessioneT();
    // The working date decides the period proposed by the window: from the first of its month,
    // 01/03/2014, to the day itself, 20/03/2014.
    DatiSessione.DataDiLavoro = QDate(2014, 3, 20);
    QVERIFY(modDatabase::ApriDatabase());
    rossi = datiprova::CliFor(QStringLiteral("ROSSI"));
}

void TestFrmBollaDaOrdini::leggiOrdini_data()
{
    QTest::addColumn<QString>("dataIni");
    QTest::addColumn<bool>("ivaCompresa");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<QStringList>("righe");
    // Both orders have the same article at the same price, so the second line is merged into the
    // first. The heading of order 2 remains with no line under it.
    QTest::newRow("letti e uniti") << "01/03/2014" << false << QString()
                                   << QStringList{"Ordine cliente n. 1 del 02/03/2014:", "Viti", "Ordine cliente n. 2 del 03/03/2014:"};
    // Day 32 does not exist, so the window stops before reading any order.
    QTest::newRow("data non valida") << "32/03/2014" << false << "Data non valida" << QStringList{};
    // The delivery note has prices with VAT included and the stored orders do not. The reading
    // stops at the first of them and names it.
    QTest::newRow("prezzi ivati") << "01/03/2014" << true << "Impossibile proseguire: l'ordine numero 1 utilizza prezzi unitari I.V.A. esclusa"
                                  << QStringList{};
    // The orders are dated the 2nd and the 3rd, so a period from the 4th finds none. That is not
    // an error: no message is shown and the window closes.
    QTest::newRow("nessun ordine") << "04/03/2014" << false << QString() << QStringList{};
}

void TestFrmBollaDaOrdini::leggiOrdini()
{
    QFETCH(QString, dataIni);
    QFETCH(bool, ivaCompresa);
    QFETCH(QString, messaggio);
    QFETCH(QStringList, righe);
    Ordine(1, QStringLiteral("2014-03-02"), rossi, 3);
    Ordine(2, QStringLiteral("2014-03-03"), rossi, 3);
    // The window takes its opening data from this stack and not from its constructor, so the four
    // values must be pushed beforehand and in this order.
    StackParametri::Push(ivaCompresa);
    StackParametri::Push(rossi);
    StackParametri::Push(QStringLiteral("ROSSI"));
    StackParametri::Push(QStringLiteral("E"));
    frmBollaDaOrdini f;
    f.show();
    QCOMPARE(f.windowTitle(), QStringLiteral("Leggi ordini cliente"));
    QCOMPARE(modFinestre::ArgomentoGuida(&f), QStringLiteral("BollaDaOrdini.htm"));
    QCOMPARE(f.lblNomeCliente->text(), QStringLiteral("ROSSI"));
    QCOMPARE(f.txtDataIni->Text(), QStringLiteral("01/03/2014"));
    QCOMPARE(f.txtDataFin->Text(), QStringLiteral("20/03/2014"));
    f.txtDataIni->SetText(dataIni);
    f.cmdOk->click();
    QCOMPARE(amb->messaggi.Ultimo(), messaggio);
    // The window stays open only when there is a message, so that the user can correct the data;
    // otherwise OK closes it.
    QCOMPARE(f.isVisible(), !messaggio.isEmpty());
    QStringList lette;
    for (const RigaDocumento& r : f.Documento().Voci)
        lette << r.Descrizione;
    QCOMPARE(lette, righe);
    // Index 1 is the merged line, after the heading of order 1: 2 + 2 = 4 pieces.
    if (!righe.isEmpty())
        QCOMPARE(modRigheDocumento::TestoNumero(f.Documento().Voci.at(1).Quantita), QStringLiteral("4"));
}

void TestFrmBollaDaOrdini::comandoOrdiniCliente()
{
    // Without a client nothing opens; with one the window opens on it and, whatever is done
    // there, the client's note lines follow the rows read.
    DocumentoInCorso vuota;
    vuota.Tipo = TipoDocumento::Ddt;
    // Installed before the command, which opens the window by itself. The handler only checks the
    // client and never presses OK.
    GestoreFinestre<frmBollaDaOrdini> annulla([](frmBollaDaOrdini& f, const bool&) {
        QCOMPARE(f.lblNomeCliente->text(), QStringLiteral("ROSSI"));
    });
    QVERIFY(!frmBollaDaOrdini::LeggiOrdiniCliente(nullptr, vuota));
    QCOMPARE(amb->messaggi.Ultimo(), QStringLiteral("E' necessario aver selezionato un cliente"));
    QCOMPARE(annulla.aperte, 0);
    DocumentoInCorso bolla = Bolla();
    QVERIFY(frmBollaDaOrdini::LeggiOrdiniCliente(nullptr, bolla));
    QCOMPARE(annulla.aperte, 1);
    // Nothing was read, so the note line is not added either, although the command returned true.
    QVERIFY(bolla.Voci.isEmpty());

    Ordine(1, QStringLiteral("2014-03-02"), rossi, 3);
    // From here the window is answered with OK. The delivery note is the same one as before, still
    // empty.
    GestoreFinestre<frmBollaDaOrdini> ok([](frmBollaDaOrdini& f, const bool&) { f.cmdOk->click(); });
    QVERIFY(frmBollaDaOrdini::LeggiOrdiniCliente(nullptr, bolla));
    // Four rows in total, with the client's note as the last one. The order read is also recorded
    // among the sources.
    QCOMPARE(bolla.Voci.size(), 4);
    QCOMPARE(bolla.Voci.last().Descrizione, QStringLiteral("Consegna al piano"));
    QCOMPARE(bolla.Sorgenti.size(), 1);
}

void TestFrmBollaDaOrdini::unOrdine()
{
    // One order chosen by number: an order already in a delivery note is asked about.
    Ordine(8, QStringLiteral("2014-03-02"), rossi, 3, {{QStringLiteral("idBolla"), 4}});
    DocumentoInCorso bolla = Bolla();
    // Fills in the dialog that asks for number and year, which LeggiUnOrdine opens by itself.
    GestoreFinestre<frmChiediNumeroAnno> scelta([](frmChiediNumeroAnno& f, const bool&) {
        Scrivi(f.txtNumero, QStringLiteral("8"));
        Scrivi(f.txtAnno, QStringLiteral("2014"));
        f.cmdOk->click();
    });
    // The order already has an idBolla, so a question is expected; the Yes must be queued before
    // the call.
    amb->messaggi.risposte = {true};
    QVERIFY(frmBollaDaOrdini::LeggiUnOrdine(nullptr, bolla));
    // Comparing the whole list shows that the question was asked once and that no other message
    // came with it.
    QCOMPARE(amb->messaggi.Testi(), QStringList{QStringLiteral("Questo ordine è già stato trasferito in un documento di trasporto: vuoi proseguire?")});
    QCOMPARE(bolla.Voci.first().Descrizione, QStringLiteral("Ordine cliente n. 8 del 02/03/2014:"));
    QCOMPARE(bolla.Sorgenti.size(), 1);
    QCOMPARE(QString::number(bolla.Sorgenti.first().Numero), QStringLiteral("8"));
}

QTEST_MAIN(TestFrmBollaDaOrdini)
#include "tst_frmBollaDaOrdini.moc"
