// The unload of a generic document from stock, and the browse command that opens it.
#include <QtTest>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "DatiProva.h"
#include "FinestreModali.h"
#include "Fixture.h"
#include "core/StackParametri.h"
#include "core/modOpzioni.h"
#include "core/ui/DateGiornoUD.h"
#include "core/ui/RegistroFinestre.h"
#include "documents/frmScaricaDocumento.h"

using modDatabase::Db;

// init() stores one generic document, number 7 of 2014, with three rows. The first tests build the
// unload window directly from stack parameters, while comandoElenco reaches it through the browse
// window's menu action.
class TestFrmScaricaDocumento : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(QLatin1String("This plugin does not support")); }
    void init();
    void cleanup() { amb.reset(); }

    void scarica();
    void parametriErrati();
    void comandoElenco_data();
    void comandoElenco();

private:
    std::unique_ptr<AmbienteTest> amb;
    // Id of the header inserted by init(), different in meaning from the document number 7 shown
    // in the windows.
    qint64 documento = 0;
};

void TestFrmScaricaDocumento::init()
{
    amb = std::make_unique<AmbienteTest>();
    amb->EntraInDitta(QStringLiteral("Generici"));
    // Options, user and session data are globals that outlive a test. They are reset here so that
    // the access control switched on by comandoElenco does not carry over into another test or
    // table row.
    OpzioniProgramma = modOpzioni::OpzioniPredefinite();
    OpzioniProgramma.GestireGiornaleDiMagazzino = true;
    OpzioniProgramma.AttivareDocumentiGenerici1 = true;
    UtenteCorrente = UtenteProgramma();
    DatiSessione = DatiSessioneT();
    // Differs on purpose from the document's date of 5 March, so the tests can tell which of the
    // two a box proposes.
    DatiSessione.DataDiLavoro = QDate(2014, 3, 20);
    QVERIFY(modDatabase::ApriDatabase());
    const qint64 cliente = datiprova::CliFor(QStringLiteral("ROSSI"));
    datiprova::Articolo(QStringLiteral("A1"), {{QStringLiteral("Giacenza"), 10}});
    documento = datiprova::Inserisci(QStringLiteral("TestataDocGen1"), {{QStringLiteral("Numero"), 7}, {QStringLiteral("Anno"), 2014},
                                                                         {QStringLiteral("Data"), QStringLiteral("2014-03-05")},
                                                                         {QStringLiteral("IdClifor"), cliente}, {QStringLiteral("Moneta"), QStringLiteral("E")},
                                                                         {QStringLiteral("Scaricato"), QStringLiteral("N")}});
    int n = 0;
    // Three kinds of row: no code, an article in stock, and a code with no article. Each has
    // quantity 3, and ++n numbers them from 1.
    for (const char* codice : {"", "A1", "PERSO"})
        datiprova::Inserisci(QStringLiteral("RigheDocGen1"), {{QStringLiteral("idDocumento"), documento}, {QStringLiteral("NumeroRiga"), ++n},
                                                              {QStringLiteral("Codice"), QLatin1String(codice)},
                                                              {QStringLiteral("Descrizione"), QStringLiteral("riga")},
                                                              {QStringLiteral("quantita"), 3}, {QStringLiteral("Prezzo"), 2.5}});
}

// First a confirmation with an impossible date, which must write nothing, then a good one that
// moves the stock, writes the journal and marks the document as unloaded.
void TestFrmScaricaDocumento::scarica()
{
    // The id goes in first and the kind second, so the window pops the kind first.
    StackParametri::Push(documento);
    StackParametri::Push(QStringLiteral("D1"));
    frmScaricaDocumento f;
    f.show();
    QCOMPARE(f.windowTitle(), QStringLiteral("Scarica documento generico"));
    QCOMPARE(f.lblNumeroData->text(), QStringLiteral("Numero 7 del 05/03/2014"));
    QCOMPARE(f.lblCliente->text(), QStringLiteral("Cliente: ROSSI"));
    QCOMPARE(f.txtNDoc->text(), QStringLiteral("7"));
    // Both dates start from the working date of the session, not from that of the document.
    QCOMPARE(f.txtDataMov->Text(), QStringLiteral("20/03/2014"));
    QCOMPARE(f.txtDataDoc->Text(), QStringLiteral("20/03/2014"));
    // 31 February does not exist: the window reports it, and the journal count below proves the
    // check comes before any writing.
    f.txtDataMov->SetText(QStringLiteral("31/02/2014"));
    f.cmdOk->click();
    QCOMPARE(amb->messaggi.Testi(), QStringList{QStringLiteral("Data movimento non corretta")});
    QCOMPARE(Db().Valore(QStringLiteral("SELECT COUNT(*) FROM GiornaleMagazzino")).toInt(), 0);
    amb->messaggi.Pulisci();
    f.txtDataMov->SetText(QStringLiteral("06/03/2014"));
    f.cmdOk->click();
    QVERIFY(!f.isVisible());
    QCOMPARE(amb->messaggi.Testi(),
             QStringList{QStringLiteral("L'Articolo di codice PERSO non è più presente in archivio: impossibile effettuarne lo scarico")});
    // Three rows, one movement: the row without a code is passed over silently, the unknown code
    // is reported, and A1 is recorded with the corrected movement date.
    QCOMPARE(Db().Righe(QStringLiteral("SELECT Codice, quantita, idCausale, NDocumento, DataMovimento FROM GiornaleMagazzino")),
             (QList<QVariantList>{{QStringLiteral("A1"), 3.0, qint64(8), QStringLiteral("7"), QStringLiteral("2014-03-06")}}));
    // 10 in stock less the 3 unloaded.
    QCOMPARE(Db().Valore(QStringLiteral("SELECT Giacenza FROM Magazzino")).toDouble(), 7.0);
    // The document counts as unloaded even though one of its rows could not be.
    QCOMPARE(Db().Valore(QStringLiteral("SELECT Scaricato FROM TestataDocGen1")).toString(), QStringLiteral("S"));
}

void TestFrmScaricaDocumento::parametriErrati()
{
    StackParametri::Push(documento);
    StackParametri::Push(QStringLiteral("P_"));
    // The wrong kind makes the constructor itself end with an internal error, so the declaration
    // is the statement under test.
    QVERIFY_TERMINA(frmScaricaDocumento f);
    QCOMPARE(amb->messaggi.Ultimo(), QStringLiteral("Errore interno: Errore parametri"));
    // Both parameters were taken off the stack although the window never opened.
    QCOMPARE(StackParametri::Numero(), 0);
}

void TestFrmScaricaDocumento::comandoElenco_data()
{
    QTest::addColumn<bool>("permesso");
    QTest::addColumn<QString>("scaricato");
    // Answers given in turn to the questions the command asks; an empty list means that no
    // question is expected.
    QTest::addColumn<QList<bool>>("risposte");
    QTest::addColumn<int>("aperte");
    QTest::addColumn<QString>("messaggio");
    const QString domanda = QStringLiteral("Questo documento generico è già stato scaricato: sei sicuro di volerlo scaricare di nuovo?");
    QTest::newRow("da scaricare") << true << "N" << QList<bool>{} << 1 << QString();
    QTest::newRow("già scaricato, no") << true << "S" << QList<bool>{false} << 0 << domanda;
    QTest::newRow("già scaricato, sì") << true << "S" << QList<bool>{true} << 1 << domanda;
    QTest::newRow("senza permesso") << false << "N" << QList<bool>{} << 0
                                    << QStringLiteral("L'utente corrente non ha il permesso di eseguire l'operazione richiesta.");
}

void TestFrmScaricaDocumento::comandoElenco()
{
    QFETCH(bool, permesso);
    QFETCH(QString, scaricato);
    QFETCH(QList<bool>, risposte);
    QFETCH(int, aperte);
    QFETCH(QString, messaggio);
    Db().Esegui(QStringLiteral("UPDATE TestataDocGen1 SET Scaricato = ?"), {scaricato});
    OpzioniProgramma.ControlloAccessi = true;
    // The permission has an effect because access control was switched on just above.
    UtenteCorrente.Permessi.Moduli[5].Aggiungi = permesso;
    amb->messaggi.risposte = risposte;
    // Tells the browse window which kind of document to list; it has to be there before Crea()
    // builds the window.
    StackParametri::Push(QStringLiteral("D1"));
    std::unique_ptr<QDialog> elenco(RegistroFinestre::Crea(QStringLiteral("frmBrPreventivi")));
    elenco->show();
    qint64 idVisto = 0;
    GestoreFinestre<frmScaricaDocumento> finestre([&idVisto](frmScaricaDocumento& f, const bool&) {
        // Keeps the number read from the window, which proves that the listed document was the one
        // passed on.
        idVisto = f.txtNDoc->text().toLongLong();
    });
    elenco->findChild<QAction*>(QStringLiteral("mnuScarica"))->trigger();
    QCOMPARE(finestre.aperte, aperte);
    // Stays 0 when the unload window did not open.
    QCOMPARE(idVisto, aperte ? 7 : 0);
    // An empty expected text matches anything here, so for those cases the real check is the count
    // on the next line.
    QVERIFY(amb->messaggi.Ultimo().startsWith(messaggio));
    QCOMPARE(amb->messaggi.mostrati.size(), messaggio.isEmpty() ? 0 : 1);
    QCOMPARE(StackParametri::Numero(), 0);
}

QTEST_MAIN(TestFrmScaricaDocumento)
#include "tst_frmScaricaDocumento.moc"
