// The receipt of a supplier order into stock.
#include <QtTest>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "DatiProva.h"
#include "FinestreModali.h"
#include "Fixture.h"
#include "GestoreFinestre.h"
#include "core/modOpzioni.h"
#include "core/ui/DateGiornoUD.h"
#include "documents/frmCaricaOrdine.h"

using modDatabase::Db;

// Every test function, and every row of its data, starts from a new company with one supplier, one
// article and two orders. The rows can therefore load order 5 repeatedly without seeing each
// other's stock movements.
class TestFrmCaricaOrdine : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(QLatin1String("This plugin does not support")); }
    void init();
    // Qt Test runs this after a failed check as well, so the environment never survives into the
    // next row.
    void cleanup() { amb.reset(); }

    void cerca_data();
    void cerca();
    void procedi_data();
    void procedi();
    void opzioneSalvata_data();
    void opzioneSalvata();

private:
    std::unique_ptr<AmbienteTest> amb;
    qint64 fornitore = 0;
};

void TestFrmCaricaOrdine::init()
{
    amb = std::make_unique<AmbienteTest>();
    amb->EntraInDitta(QStringLiteral("Ordini"));
    // The options are a global that outlives the single test, and opzioneSalvata() changes one of
    // them: without this reset the outcome would depend on the order of the tests.
    OpzioniProgramma = modOpzioni::OpzioniPredefinite();
    OpzioniProgramma.GestireGiornaleDiMagazzino = true;
    DatiSessione = DatiSessioneT();
    // Source of two defaults that cerca() checks: the year 2014 and the movement date 20/03/2014.
    DatiSessione.DataDiLavoro = QDate(2014, 3, 20);
    QVERIFY(modDatabase::ApriDatabase());
    fornitore = datiprova::CliFor(QStringLiteral("FORNITORE SPA"), QStringLiteral("F"));
    // Opening stock of 10: procedi() expects it unchanged after a refusal and 14 after loading the
    // 4 pieces of order 5.
    datiprova::Articolo(QStringLiteral("A1"), {{QStringLiteral("Giacenza"), 10}});
    // Two orders alike except for number and mark: 5 is still to be loaded, 6 is already marked as
    // loaded.
    for (const auto& [numero, caricato] : {std::pair{5, "N"}, std::pair{6, "S"}}) {
        const qint64 id = datiprova::Inserisci(QStringLiteral("TestataOrdForn"), {{QStringLiteral("Numero"), numero}, {QStringLiteral("Anno"), 2014},
                                                                                  {QStringLiteral("Moneta"), QStringLiteral("E")},
                                                                                  {QStringLiteral("Data"), QStringLiteral("2014-03-01")},
                                                                                  {QStringLiteral("IdClifor"), fornitore},
                                                                                  {QStringLiteral("Caricato"), QLatin1String(caricato)}});
        // The price of 2.0 with a 50 discount gives the net cost of 1.0 that procedi() looks for
        // in the stock journal.
        datiprova::Inserisci(QStringLiteral("RigheOrdForn"), {{QStringLiteral("idDocumento"), id}, {QStringLiteral("NumeroRiga"), 1},
                                                              {QStringLiteral("Codice"), QStringLiteral("A1")}, {QStringLiteral("quantita"), 4},
                                                              {QStringLiteral("Prezzo"), 2.0}, {QStringLiteral("sconto"), 50}});
    }
}

void TestFrmCaricaOrdine::cerca_data()
{
    QTest::addColumn<QString>("numero");
    QTest::addColumn<QString>("anno");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<bool>("trovato");
    QTest::newRow("senza numero") << "" << "2014" << "Numero mancante" << false;
    QTest::newRow("senza anno") << "5" << "" << "Anno mancante" << false;
    QTest::newRow("non registrato") << "9" << "2014" << "Ordine fornitore non registrato" << false;
    QTest::newRow("trovato") << "5" << "2014" << "" << true;
    // An order already loaded gives a warning but still counts as found, so the user may go on and
    // load it again.
    QTest::newRow("già caricato") << "6" << "2014" << "ATTENZIONE: Questo ordine fornitore è già stato caricato a magazzino" << true;
}

// Follows the window from its initial state, with cmdOk disabled, through a search that either
// succeeds or leaves everything as it was.
void TestFrmCaricaOrdine::cerca()
{
    QFETCH(QString, numero);
    QFETCH(QString, anno);
    QFETCH(QString, messaggio);
    QFETCH(bool, trovato);
    frmCaricaOrdine f;
    f.show();
    QCOMPARE(f.txtAnno->text(), QStringLiteral("2014"));
    QCOMPARE(f.txtDataMov->Text(), QStringLiteral("20/03/2014"));
    QVERIFY(!f.cmdOk->isEnabled());
    Scrivi(f.txtNumero, numero);
    // Overwrites the proposed 2014, which is how the "senza anno" row gets an empty year.
    Scrivi(f.txtAnno, anno);
    f.cmdCerca->click();
    QCOMPARE(amb->messaggi.Ultimo(), messaggio);
    // A found order switches the window from searching to loading: cmdOk becomes enabled and
    // default, while the number and the search button are locked. The number on screen thus cannot
    // drift away from the order about to be loaded.
    QCOMPARE(f.cmdOk->isEnabled(), trovato);
    QCOMPARE(f.cmdOk->isDefault(), trovato);
    QCOMPARE(f.cmdCerca->isEnabled(), !trovato);
    QCOMPARE(f.txtNumero->isEnabled(), !trovato);
    QCOMPARE(f.txtFornitore->text(), trovato ? QStringLiteral("FORNITORE SPA") : QString());
}

void TestFrmCaricaOrdine::procedi_data()
{
    QTest::addColumn<QString>("dataMovimento");
    QTest::addColumn<QString>("dataDocumento");
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("senza data movimento") << "" << "" << "Data movimento mancante";
    // The movement date is valid here, so that the refusal can only come from the document date,
    // 30 February.
    QTest::newRow("data documento errata") << "06/03/2014" << "30/02/2014" << "Data documento non corretta";
    // An empty document date is accepted, unlike an empty movement date.
    QTest::newRow("caricato") << "06/03/2014" << "" << "";
}

void TestFrmCaricaOrdine::procedi()
{
    // The order moves once at its net cost and is marked; a refused date writes nothing.
    QFETCH(QString, dataMovimento);
    QFETCH(QString, dataDocumento);
    QFETCH(QString, messaggio);
    frmCaricaOrdine f;
    f.show();
    // The year is not typed: the proposed 2014 is already that of the order.
    Scrivi(f.txtNumero, QStringLiteral("5"));
    f.cmdCerca->click();
    Scrivi(f.txtNDoc, QStringLiteral("B-1"));
    f.txtDataMov->SetText(dataMovimento);
    f.txtDataDoc->SetText(dataDocumento);
    f.cmdOk->click();
    QCOMPARE(amb->messaggi.Ultimo(), messaggio);
    // An empty message stands for success, and every expectation below is chosen from this one
    // value.
    const bool caricato = messaggio.isEmpty();
    QCOMPARE(f.isVisible(), !caricato);
    QCOMPARE(Db().Valore(QStringLiteral("SELECT Giacenza FROM Magazzino")).toDouble(), caricato ? 14.0 : 10.0);
    // The whole list is compared, so a second movement for the same order would fail too. The date
    // typed as 06/03/2014 is stored as 2014-03-06.
    const QList<QVariantList> giornale =
        caricato ? QList<QVariantList>{{QStringLiteral("B-1"), QStringLiteral("2014-03-06"), 1.0}} : QList<QVariantList>{};
    QCOMPARE(Db().Righe(QStringLiteral("SELECT NDocumento, DataMovimento, PrezzoNetto FROM GiornaleMagazzino")), giornale);
    QCOMPARE(Db().Valore(QStringLiteral("SELECT Caricato FROM TestataOrdForn WHERE Numero = 5")).toString(),
             caricato ? QStringLiteral("S") : QStringLiteral("N"));
}

void TestFrmCaricaOrdine::opzioneSalvata_data()
{
    QTest::addColumn<bool>("clic");
    QTest::addColumn<bool>("procedi");
    // Cancelling drops the loading but not the choice made on the check box, which is kept as it
    // is when the order is loaded.
    QTest::newRow("cambiata e annullato") << true << false;
    QTest::newRow("cambiata e caricato") << true << true;
    QTest::newRow("non toccata") << false << false;
}

void TestFrmCaricaOrdine::opzioneSalvata()
{
    QFETCH(bool, clic);
    QFETCH(bool, procedi);
    // The expectations below are written as !clic, which is right only if the option starts
    // switched on.
    QVERIFY(OpzioniProgramma.AggiornaCostiMagazzinoDuranteCaricoOrdineFornitore);
    {
        // The inner block destroys the window before the option is read, so that anything it does
        // while closing is already done.
        frmCaricaOrdine f;
        f.show();
        QVERIFY(f.chkAggiornaCostiMagazzino->isChecked());
        if (clic)
            f.chkAggiornaCostiMagazzino->click();
        Scrivi(f.txtNumero, QStringLiteral("5"));
        f.cmdCerca->click();
        if (procedi)
            f.cmdOk->click();
        else
            f.cmdAbort->click();
        // Both buttons close the window: the cancel at once, the loading because order 5 and the
        // proposed date are valid.
        QVERIFY(!f.isVisible());
    }
    // One click turns the box from on to off, so clic true must leave the option false, and no
    // click leaves it true.
    QCOMPARE(OpzioniProgramma.AggiornaCostiMagazzinoDuranteCaricoOrdineFornitore, !clic);
    // Stored: a fresh read of the options finds it.
    OpzioniProgramma.AggiornaCostiMagazzinoDuranteCaricoOrdineFornitore = true;
    // In the rows with a click, memory has just been put back to true, so only a value really
    // stored can bring false back.
    modOpzioni::LeggiOpzioni(Contesto::Corrente());
    QCOMPARE(OpzioniProgramma.AggiornaCostiMagazzinoDuranteCaricoOrdineFornitore, !clic);
}

QTEST_MAIN(TestFrmCaricaOrdine)
#include "tst_frmCaricaOrdine.moc"
