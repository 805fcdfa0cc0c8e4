// The counter window worked through its controls: both modes, operators, the closing.
#include <QtTest>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include "FinestreModali.h"
#include "Fixture.h"
#include "core/StackParametri.h"
#include "core/modDatabase.h"
#include "core/modOpzioni.h"
#include "documents/frmChiediContante.h"
#include "documents/frmVenditaDettaglio.h"
#include "platform/Database.h"
#include "platform/Stampante.h"

using namespace VenditaDettaglio;

namespace {

// A print job that leaves its first page's texts behind when the window drops it.
struct Stampa : StampanteRegistrata {
    // A reference to the list held by Negozio: the job is destroyed by the window, and its texts
    // must outlive it.
    QList<QStringList>& stampe;
    explicit Stampa(QList<QStringList>& s) : stampe(s) {}
    ~Stampa() override
    {
        // A job dropped without finito set adds nothing, so the size of the list counts finished
        // jobs only. The base part still exists while this destructor runs, so Testi can be
        // called.
        if (finito)
            stampe << Testi(1);
    }
};

// Sets up a shop with two articles and replaces the window's receipt writer and print-job factory
// with recorders. Both hooks capture this object, so a test declares its Negozio before the
// window: the window is then destroyed first, while the hooks are still valid.
struct Negozio {
    AmbienteTest amb;
    // Bound to a member of amb, so amb has to stay declared above it.
    Contesto& ctx = amb.contesto;
    QList<QStringList> stampe;  // the pages of the jobs sent
    int scontrini = 0;
    // Outcomes for the coming receipts, used up one per call from the front. With the list empty a
    // receipt succeeds, so a test queues only the failures it wants.
    QList<EsitoScontrino> esiti;
    // The hooks found in place, kept so that the destructor can put them back.
    frmVenditaDettaglio::Scrittore primaS;
    frmVenditaDettaglio::NuovoLavoro primaL;

    Negozio()
    {
        amb.EntraInDitta(QStringLiteral("Negozio"));
        modDatabase::ApriDatabase();
        // Replaces the whole option set, so the individual switches have to be set after it or
        // they would be lost.
        ctx.Opzioni = modOpzioni::OpzioniPredefinite();
        ctx.Opzioni.RegistratoreDiCassa.StampareScontrino = true;
        ctx.Opzioni.VenditaAlDettaglio.StampaDistintaArticoliVenduti = true;
        ctx.Sessione.DataDiLavoro = QDate(2026, 4, 9);
        // Prices are VAT-inclusive: no VAT code, a markup of 0 over the net cost.
        ctx.Db().Esegui(QStringLiteral("INSERT INTO Magazzino (Codice, Descrizione, Barcode, Giacenza, PrezzoNetto, Collocazione, Famiglia, Note2Descr) "
                                       "VALUES ('VITE', 'Vite 3x20', '8001', 50, 0.25, '3A', 'FERR', 0), "
                                       "('COLLA', 'Colla', '8002', 5, 4.5, '', 'CHIM', 0)"));
        // Only an issued receipt raises the counter; an interrupted one goes back to the window
        // without being counted.
        primaS = frmVenditaDettaglio::ImpostaScrittore([this](ListaVendita&, QWidget*) {
            const EsitoScontrino e = esiti.isEmpty() ? EsitoScontrino::Emesso : esiti.takeFirst();
            if (e == EsitoScontrino::Emesso)
                ++scontrini;
            return e;
        });
        // Every request gets a new job, so two copies printed as two jobs leave two entries in
        // stampe.
        primaL = frmVenditaDettaglio::ImpostaNuovoLavoro([this](const QString&) {
            return std::unique_ptr<Stampante>(std::make_unique<Stampa>(stampe));
        });
    }
    ~Negozio()
    {
        // The hooks belong to the class, not to one window: left in place they would point to a
        // destroyed Negozio in the next test.
        frmVenditaDettaglio::ImpostaScrittore(primaS);
        frmVenditaDettaglio::ImpostaNuovoLavoro(primaL);
    }
    double Giacenza(const char* codice)
    {
        return ctx.Db().Valore(QStringLiteral("SELECT Giacenza FROM Magazzino WHERE Codice = ?"), {QLatin1String(codice)}).toDouble();
    }
    // Counts the rows of the stock journal, which is how the tests tell a sale that was unloaded
    // from one that was not.
    int Movimenti() { return ctx.Db().Valore(QStringLiteral("SELECT COUNT(*) FROM GiornaleMagazzino")).toInt(); }
};

// Types a code and ends it as a scanner does.
void Leggi(frmVenditaDettaglio& f, const QString& codice)
{
    f.txtCodice->setText(codice);
    QTest::keyClick(f.txtCodice, Qt::Key_Return);
}

// The cell has to exist, as item() gives null for an empty one. The text comes back as displayed,
// so the figures keep their trailing space, as in "3 ".
QString Cella(frmVenditaDettaglio& f, int riga, int colonna) { return f.grdVendite->item(riga, colonna)->text(); }

}  // namespace

class TestFrmVenditaDettaglio : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(QLatin1String("This plugin does not support")); }
    void apertura();
    void veloceConQuantita();
    void standard();
    void barcodePrezzo();
    void nonTrovato();
    void operatori();
    void chiusuraConF12();
    void interrottoPoiStampato();
    void elimina();
    void chiusuraFinestra();
    void contante_data();
    void contante();
};

void TestFrmVenditaDettaglio::apertura()
{
    Negozio b;
    // Given before the window is built, which is when the price band is expected to be selected.
    b.ctx.Opzioni.VenditaAlDettaglio.FasciaDiPrezzoVendite = 3;
    frmVenditaDettaglio f;
    QCOMPARE(f.windowTitle(), QStringLiteral("Vendita al dettaglio"));
    QCOMPARE(f.lblUtente->text(), QStringLiteral("Utente 1 (F4 cambia)"));
    QCOMPARE(f.lblModalitaInput->text(), QStringLiteral("Modalità  V E L O C E"));
    QCOMPARE(f.cmdModalita->text(), QStringLiteral("F5 - Standard"));
    QVERIFY(f.optBarcode->isChecked());
    // In fast mode the quantity cannot be typed in its own box; it arrives through the code box,
    // as veloceConQuantita shows. F5 unlocks it.
    QVERIFY(f.txtQMov->isReadOnly());
    QCOMPARE(f.txtQMov->text(), QStringLiteral("1"));
    QCOMPARE(f.cmbFasciaPrezzo->currentText(), QStringLiteral("3"));
    QTest::keyClick(f.txtCodice, Qt::Key_F5);
    QCOMPARE(f.Modalita(), QStringLiteral("S"));
    QCOMPARE(f.lblModalitaInput->text(), QStringLiteral("Modalità  S T A N D A R D"));
    QCOMPARE(f.cmdModalita->text(), QStringLiteral("F5 - Veloce"));
    QVERIFY(!f.txtQMov->isReadOnly());
}

void TestFrmVenditaDettaglio::veloceConQuantita()
{
    // "3" then a scan adds one row of 3; the next scan is 1 again.
    Negozio b;
    frmVenditaDettaglio f;
    // A short number ended by Return is taken as the quantity for the next scan, not as a barcode:
    // no row is added and the code box is emptied.
    Leggi(f, QStringLiteral("3"));
    QCOMPARE(f.txtQMov->text(), QStringLiteral("3"));
    QVERIFY(f.txtCodice->text().isEmpty());
    Leggi(f, QStringLiteral("8001"));
    QCOMPARE(f.grdVendite->rowCount(), 1);
    QCOMPARE(Cella(f, 0, 0), QStringLiteral("VITE"));
    QCOMPARE(Cella(f, 0, 2), QStringLiteral("3 "));
    QCOMPARE(Cella(f, 0, 3), QStringLiteral("0,25 "));
    // Still 50 with three pieces on the list: stock goes down when the list is closed, not when a
    // row is added.
    QCOMPARE(Cella(f, 0, 4), QStringLiteral("50 "));
    QCOMPARE(f.txtQMov->text(), QStringLiteral("1"));
    Leggi(f, QStringLiteral("8001"));
    QCOMPARE(Cella(f, 1, 2), QStringLiteral("1 "));
    // 3 x 0.25 plus 1 x 0.25 makes 1.00. The second scan made its own row instead of raising the
    // quantity of the first.
    QCOMPARE(f.txtTotale->text(), QStringLiteral("1,00"));
    QCOMPARE(f.Banco().Corrente.Righe.at(0).Reparto, qint16(3));
    QVERIFY(b.amb.messaggi.mostrati.isEmpty());
}

void TestFrmVenditaDettaglio::standard()
{
    Negozio b;
    frmVenditaDettaglio f;
    QTest::keyClick(f.txtCodice, Qt::Key_F5);
    f.optCodice->setChecked(true);
    // In standard mode a reading only fills the article boxes. The row is added by the button,
    // which becomes the default one while an article is waiting.
    Leggi(f, QStringLiteral("COLLA"));
    QCOMPARE(f.txtCodArt->text(), QStringLiteral("COLLA"));
    QCOMPARE(f.txtDescr->text(), QStringLiteral("Colla"));
    QCOMPARE(f.txtQMov->text(), QStringLiteral("1"));
    QCOMPARE(f.txtPrezzo->text(), QStringLiteral("4,50"));
    QVERIFY(f.cmdAggiungi->isDefault());
    f.txtQMov->setText(QStringLiteral("2"));
    // The proposed price of 4.50 can be overwritten: 2 x 4 gives the total of 8.00.
    f.txtPrezzo->setText(QStringLiteral("4"));
    QTest::mouseClick(f.cmdAggiungi, Qt::LeftButton);
    QCOMPARE(f.Banco().Corrente.Righe.size(), 1);
    QCOMPARE(f.txtTotale->text(), QStringLiteral("8,00"));
    QVERIFY(f.txtQMov->text().isEmpty());
    QVERIFY(f.txtCodArt->text().isEmpty());
    // Nothing found waiting: "Articolo non specificato".
    f.txtQMov->setText(QStringLiteral("1"));
    QTest::mouseClick(f.cmdAggiungi, Qt::LeftButton);
    QCOMPARE(b.amb.messaggi.Ultimo(), QStringLiteral("Articolo non specificato"));
}

void TestFrmVenditaDettaglio::barcodePrezzo()
{
    // The price prefix wins in every search mode; the counter row is never unloaded.
    Negozio b;
    OpzioniVenditaAlDettaglio& o = b.ctx.Opzioni.VenditaAlDettaglio;
    o.GestisciBarcodeConPrezzo = true;
    o.PrefissoBarcodeConPrezzo = QStringLiteral("21");
    // The position counts from 1. In 2100000123459 the five digits from the eighth are 12345, and
    // two implied decimals make them 123.45.
    o.PosizioneInizialePrezzoInBarcode = 8;
    o.LunghezzaPrezzoInBarcode = 5;
    o.DecimaliImplicitiPrezzoInBarcode = 2;
    frmVenditaDettaglio f;
    // Searching by description would normally look for this text among the descriptions; the
    // prefix has to be recognised before that.
    f.optDescrizione->setChecked(true);
    Leggi(f, QStringLiteral("2100000123459"));
    QCOMPARE(f.Banco().Corrente.Righe.size(), 1);
    QCOMPARE(Cella(f, 0, 0), QStringLiteral("Banco"));
    QCOMPARE(f.Banco().Corrente.Totale(), *Importo::DaTesto(u"123,45"));
    // Has the prefix but only eight characters, so a single digit is left where five are needed
    // for the price. It is refused as an unknown barcode and the list keeps its one row.
    Leggi(f, QStringLiteral("21000001"));
    QCOMPARE(b.amb.messaggi.Ultimo(), QStringLiteral("Codice a barre non registrato"));
    QCOMPARE(f.Banco().Corrente.Righe.size(), 1);
    QTest::keyClick(f.grdVendite, Qt::Key_F12);
    // The list was closed, as the next check shows, but a row entered by price alone has no
    // article to unload, so the journal stays empty.
    QCOMPARE(b.Movimenti(), 0);
    QVERIFY(f.Banco().Corrente.Vuota());
}

void TestFrmVenditaDettaglio::nonTrovato()
{
    Negozio b;
    frmVenditaDettaglio f;
    Leggi(f, QStringLiteral("9999"));
    QCOMPARE(b.amb.messaggi.Testi(), QStringList{QStringLiteral("Codice a barre non registrato")});
    QVERIFY(f.Banco().Corrente.Vuota());
}

void TestFrmVenditaDettaglio::operatori()
{
    Negozio b;
    b.ctx.Opzioni.VenditaAlDettaglio.NumeroUtenti = 2;
    // The names are indexed from 0, so this is the second operator; the first has no name of its
    // own and appears as "Utente 1".
    b.ctx.Opzioni.VenditaAlDettaglio.NomeUtente[1] = QStringLiteral("Marta");
    frmVenditaDettaglio f;
    Leggi(f, QStringLiteral("8002"));
    // F4 is sent to the combo box on purpose: Qt uses that key there to open the drop-down list,
    // so the window has to catch it first.
    QTest::keyClick(f.cmbFasciaPrezzo, Qt::Key_F4);
    QCOMPARE(f.lblUtente->text(), QStringLiteral("Marta (F4 cambia)"));
    QCOMPARE(f.grdVendite->rowCount(), 0);
    QCOMPARE(f.txtTotale->text(), QStringLiteral("0,00"));
    Leggi(f, QStringLiteral("8001"));
    Leggi(f, QStringLiteral("8001"));
    // With two operators the next one after the second is the first again. The first list returns
    // intact with its 4.50, so each operator's sale is kept apart.
    QTest::keyClick(f.txtCodice, Qt::Key_F4);
    QCOMPARE(f.lblUtente->text(), QStringLiteral("Utente 1 (F4 cambia)"));
    QCOMPARE(f.grdVendite->rowCount(), 1);
    QCOMPARE(f.txtTotale->text(), QStringLiteral("4,50"));
    QCOMPARE(f.grdVendite->currentRow(), -1);
    // Goes straight to the second operator, whose two scans of 0.25 are still there.
    f.MostraUtente2();
    QCOMPARE(f.txtTotale->text(), QStringLiteral("0,50"));
}

void TestFrmVenditaDettaglio::chiusuraConF12()
{
    Negozio b;
    b.ctx.Opzioni.VenditaAlDettaglio.NumeroCopieDistintaArticoliVenduti = 2;
    frmVenditaDettaglio f;
    Leggi(f, QStringLiteral("8001"));
    Leggi(f, QStringLiteral("8002"));
    QTest::keyClick(f.txtQMov, Qt::Key_F12);
    QCOMPARE(b.scontrini, 1);
    // One receipt but two printed lists, as the copies option applies to the list of articles
    // alone.
    QCOMPARE(b.stampe.size(), 2);
    QVERIFY(b.stampe.at(0).first().startsWith(QStringLiteral("DISTINTA ARTICOLI VENDUTI - 09/04/2026 ")));
    QCOMPARE(b.Giacenza("VITE"), 49.0);
    QCOMPARE(b.Giacenza("COLLA"), 4.0);
    // One movement for each of the two rows, both under reason 7.
    QCOMPARE(b.ctx.Db().Valore(QStringLiteral("SELECT COUNT(*) FROM GiornaleMagazzino WHERE idCausale = 7")).toInt(), 2);
    QCOMPARE(f.grdVendite->rowCount(), 0);
    QCOMPARE(f.txtTotale->text(), QStringLiteral("0,00"));
    // An empty list: F12 does nothing.
    QTest::keyClick(f.txtCodice, Qt::Key_F12);
    QCOMPARE(b.scontrini, 1);
    QCOMPARE(b.stampe.size(), 2);
}

void TestFrmVenditaDettaglio::interrottoPoiStampato()
{
    // A register that stops keeps the list unprinted and unloaded; the next F12 asks whether it
    // printed, and Yes unloads without a second receipt.
    Negozio b;
    frmVenditaDettaglio f;
    Leggi(f, QStringLiteral("8001"));
    // Queued for the next F12 only; any receipt after that would succeed.
    b.esiti = {EsitoScontrino::Interrotto};
    QTest::keyClick(f.txtCodice, Qt::Key_F12);
    QCOMPARE(f.grdVendite->rowCount(), 1);
    QCOMPARE(b.stampe.size(), 0);
    QCOMPARE(b.Movimenti(), 0);
    // Until the question is answered the list stays as it was sent.
    Leggi(f, QStringLiteral("8002"));
    f.grdVendite->setCurrentCell(0, 0);
    QTest::mouseClick(f.cmdDel, Qt::LeftButton);
    // One message for the refused scan and one for the refused deletion; the row count and the
    // first cell then confirm that neither changed the list.
    QCOMPARE(b.amb.messaggi.Testi(), (QStringList{TestoScontrinoGiaEmesso(), TestoScontrinoGiaEmesso()}));
    QCOMPARE(f.grdVendite->rowCount(), 1);
    QCOMPARE(Cella(f, 0, 0), QStringLiteral("VITE"));
    // Emptied so that the question asked by the next F12 is the first and only message examined.
    b.amb.messaggi.mostrati.clear();
    b.amb.messaggi.risposte = {true};
    QTest::keyClick(f.txtCodice, Qt::Key_F12);
    QCOMPARE(b.amb.messaggi.Testi(), QStringList{QStringLiteral("Il registratore ha stampato lo scontrino?")});
    QCOMPARE(b.amb.messaggi.mostrati.first().tipo, Messaggi::Tipo::ChiediConfermaNo);
    // Still 0 although the list was unloaded. The outcome queue is empty by now, so a second call
    // to the writer would have counted a receipt.
    QCOMPARE(b.scontrini, 0);
    QCOMPARE(b.Movimenti(), 1);
    QCOMPARE(f.grdVendite->rowCount(), 0);
}

void TestFrmVenditaDettaglio::elimina()
{
    Negozio b;
    frmVenditaDettaglio f;
    Leggi(f, QStringLiteral("8001"));
    Leggi(f, QStringLiteral("8002"));
    f.grdVendite->setCurrentCell(0, 0);
    QTest::mouseClick(f.cmdDel, Qt::LeftButton);
    QCOMPARE(f.grdVendite->rowCount(), 1);
    QCOMPARE(Cella(f, 0, 0), QStringLiteral("COLLA"));
    // No row stays selected after a deletion, so a second click on the button cannot remove the
    // row that moved up.
    QCOMPARE(f.grdVendite->currentRow(), -1);
    QCOMPARE(f.txtTotale->text(), QStringLiteral("4,50"));
    // Refusing the confirmation has to leave the list untouched; the same click with a yes then
    // empties it.
    b.amb.messaggi.risposte = {false};
    QTest::mouseClick(f.cmdSvuota, Qt::LeftButton);
    QCOMPARE(f.grdVendite->rowCount(), 1);
    b.amb.messaggi.risposte = {true};
    QTest::mouseClick(f.cmdSvuota, Qt::LeftButton);
    QCOMPARE(f.grdVendite->rowCount(), 0);
    QCOMPARE(b.amb.messaggi.Ultimo(), QStringLiteral("Sei sicuro di voler eliminare la lista corrente senza scaricarla?"));
}

void TestFrmVenditaDettaglio::chiusuraFinestra()
{
    Negozio b;
    b.ctx.Opzioni.VenditaAlDettaglio.NumeroUtenti = 2;
    frmVenditaDettaglio f;
    f.show();
    Leggi(f, QStringLiteral("8001"));
    // Moves to the second operator, whose list is empty, and leaves the first one's row behind.
    // The question on closing is therefore about the lists of others.
    f.CambiaUtente();
    b.amb.messaggi.risposte = {false};
    f.cmdChiudi->click();
    QVERIFY(f.isVisible());
    QCOMPARE(b.amb.messaggi.Ultimo(),
             QStringLiteral("Una o più liste degli altri utenti non sono vuote: sei sicuro di voler chiudere la finestra?"));
    // Index 1 is price band 2. Once the window has closed, the choice is found in the options.
    f.cmbFasciaPrezzo->setCurrentIndex(1);
    b.amb.messaggi.risposte = {true};
    f.cmdChiudi->click();
    QVERIFY(!f.isVisible());
    QCOMPARE(b.ctx.Opzioni.VenditaAlDettaglio.FasciaDiPrezzoVendite, qint16(2));
}

// The total is 12.50 in every row. An empty cash box is refused as missing, while an explicit 0 is
// accepted when the discount covers the total. In "con sconto" 10 in cash and 2.50 of discount
// make exactly 12.50. A refused or closed dialog gives back zero for both amounts, whatever was
// typed.
void TestFrmVenditaDettaglio::contante_data()
{
    QTest::addColumn<QString>("contanti");
    QTest::addColumn<QString>("sconto");
    QTest::addColumn<bool>("ok");  // OK pressed, else the close box
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<QString>("attesiContanti");
    QTest::addColumn<QString>("attesoSconto");
    QTest::newRow("esatto") << "12,50" << "" << true << "" << "12,5" << "0";
    QTest::newRow("con sconto") << "10" << "2,5" << true << "" << "10" << "2,5";
    QTest::newRow("vuoto") << "" << "" << true << "Importo contanti mancante" << "0" << "0";
    QTest::newRow("insufficiente") << "12" << "" << true
                                   << "L'importo contanti non è sufficiente.\n\nIl totale della merce venduta è pari a euro 12,5" << "0"
                                   << "0";
    QTest::newRow("sconto oltre il totale") << "0" << "13" << true << "L'importo dello sconto è superiore al valore della merce venduta"
                                            << "0" << "0";
    QTest::newRow("sconto pari al totale") << "0" << "12,5" << true << "" << "0" << "12,5";
    QTest::newRow("chiusa") << "20" << "1" << false << "" << "0" << "0";
}

void TestFrmVenditaDettaglio::contante()
{
    QFETCH(QString, contanti);
    QFETCH(QString, sconto);
    QFETCH(bool, ok);
    QFETCH(QString, messaggio);
    QFETCH(QString, attesiContanti);
    QFETCH(QString, attesoSconto);
    Negozio b;
    // Has to exist before Chiedi, which does not return until the dialog is over; the callback
    // fills the boxes in the meantime.
    GestoreFinestre<frmChiediContante> g([&](frmChiediContante& d, const bool&) {
        // A failure here leaves only the callback, not the test function, though it is still
        // recorded as a failure.
        QCOMPARE(d.txtContanti->text(), QStringLiteral("12,50"));
        d.txtContanti->setText(contanti);
        d.txtSconto->setText(sconto);
        if (ok)
            QTest::mouseClick(d.cmdOk, Qt::LeftButton);
    });
    const Contante c = frmChiediContante::Chiedi(*Importo::DaTesto(u"12,5"), nullptr);
    // A single opening, even when OK was refused: the question is not asked again in a new dialog.
    QCOMPARE(g.aperte, 1);
    QCOMPARE(b.amb.messaggi.Ultimo(), messaggio);
    QCOMPARE(c.Contanti.Testo(), attesiContanti);
    QCOMPARE(c.Sconto.Testo(), attesoSconto);
    QCOMPARE(StackParametri::Numero(), 0);
}

// Uses a full QApplication, as the tests create widgets, and is followed by the moc code of the
// class declared above.
QTEST_MAIN(TestFrmVenditaDettaglio)
#include "tst_frmVenditaDettaglio.moc"
