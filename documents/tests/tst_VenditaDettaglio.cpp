// The retail counter's lists and the closing of a sale, with a scripted register and printer.
#include <QtTest>

#include "Fixture.h"
#include "core/RecordCondivisi.h"
#include "core/modDatabase.h"
#include "core/modOpzioni.h"
#include "documents/VenditaDettaglio.h"
#include "platform/Database.h"
#include "warehouse/modMagazzino.h"

using namespace VenditaDettaglio;
using modErroriCondivisione::Scrittura;

namespace {

// The result is dereferenced without a check, so the literal must be a readable number, written
// with a decimal comma as in "0,5".
decimale::Numero Q(const char* testo) { return *decimale::DaTesto(QString::fromLatin1(testo)); }
Importo E(const char* testo) { return *Importo::DaTesto(QString::fromLatin1(testo)); }

// The description repeats the code and the other fields keep their defaults, so a test that cares
// about a long description or a department sets it afterwards.
RigaVendita Riga(const char* codice, const char* quantita, const char* prezzo)
{
    RigaVendita r;
    r.Codice = QString::fromLatin1(codice);
    r.Descrizione = r.Codice;
    r.Quantita = Q(quantita);
    r.Prezzo = E(prezzo);
    return r;
}

// Stands in for the user: answers are consumed in the order they were queued, and each question is
// recorded before it is answered. With the queue empty the answer is No, so a question the test
// did not foresee cannot let a step go ahead and still shows up in chieste.
class Risposte : public Domande {
public:
    QList<bool> risposte;
    QStringList chieste;
    QStringList conSi;  // those whose box has Yes as its default
    bool Chiedi(const QString& d) override
    {
        chieste << d;
        return risposte.isEmpty() ? false : risposte.takeFirst();
    }
    // Goes through Chiedi, so the question lands in both lists and takes its answer from the same
    // queue. The Yes default is only recorded: with no answer queued the result is still No.
    bool ChiediSi(const QString& d) override
    {
        conSi << d;
        return Chiedi(d);
    }
};

// A firm with a small stock, a journal and scripted devices. The record of what the devices did
// lives here and not in the Dispositivi, so it adds up over several closings of the same list.
struct Ditta {
    AmbienteTest amb;
    // Bound to a member of amb, which must therefore stay declared before it: members are
    // initialised in declaration order.
    Contesto& ctx = amb.contesto;
    // What happened, in order: "scontrino", "distinta", "scarico".
    QStringList passi;
    QList<EsitoScontrino> esitiScontrino;  // one per call; none left: Emesso
    int scontriniEmessi = 0;
    QList<QStringList> inviati;  // each receipt sent: its rows as "code quantity"
    // Read each time the unload unit runs, so a test can make one closing fail and let the next
    // one through.
    bool guastoScarico = false;

    Ditta()
    {
        amb.EntraInDitta(QStringLiteral("Banco"));
        modDatabase::ApriDatabase();
        // Replaces the options as a whole, so the switches below have to be set after it or they
        // would be lost.
        ctx.Opzioni = modOpzioni::OpzioniPredefinite();
        ctx.Opzioni.GestireGiornaleDiMagazzino = true;
        ctx.Opzioni.RegistratoreDiCassa.StampareScontrino = true;
        ctx.Opzioni.VenditaAlDettaglio.StampaDistintaArticoliVenduti = true;
        ctx.Sessione.DataDiLavoro = QDate(2026, 4, 9);
        // Stock 10 against a minimum of 9 leaves room for one unit: selling 2 brings an article to
        // 8 and under its minimum, selling 0,5 leaves 9,5 and does not.
        for (const char* codice : {"A1", "A2", "A3"})
            c().Esegui(QStringLiteral("INSERT INTO Magazzino (Codice, Descrizione, Giacenza, ScortaMinima, Note2Descr) VALUES (?, ?, 10, 9, 0)"),
                       {QLatin1String(codice), QLatin1String(codice)});
    }
    db::Connessione& c() { return ctx.Db(); }

    // The callbacks capture this fixture, so they must not outlive it. Calling this again for a
    // second closing is harmless to the counts, because nothing is kept in the returned object.
    Dispositivi Dispositivi_()
    {
        Dispositivi d;
        // Rows are recorded before the outcome is chosen, so a send that ends interrupted appears
        // in inviati but does not raise scontriniEmessi. The difference is what tells a repeated
        // send from a repeated receipt.
        d.Scontrino = [this](ListaVendita& lista) {
            passi << QStringLiteral("scontrino");
            QStringList righe;
            for (const RigaVendita& r : lista.Righe)
                righe << r.Codice + u' ' + decimale::Testo(r.Quantita.cifre, r.Quantita.scala, false);
            inviati << righe;
            const EsitoScontrino e = esitiScontrino.isEmpty() ? EsitoScontrino::Emesso : esitiScontrino.takeFirst();
            if (e == EsitoScontrino::Emesso)
                ++scontriniEmessi;
            return e;
        };
        d.Distinta = [this](const ListaVendita&) { passi << QStringLiteral("distinta"); };
        // Notes the step before running it, so a unit that fails or is refused still counts as an
        // attempted unload.
        d.Unita = [this](const modErroriCondivisione::Operazione& op) {
            passi << QStringLiteral("scarico");
            // The trigger sees the rows already inserted by the running unit: from an empty
            // journal the first two movements pass, and the third finds a count of 2 and aborts.
            // It is stored in the database, so it has to be dropped once the fault is switched
            // off.
            if (guastoScarico) {
                c().Esegui(QStringLiteral("CREATE TRIGGER IF NOT EXISTS Guasto BEFORE INSERT ON GiornaleMagazzino "
                                          "WHEN (SELECT COUNT(*) FROM GiornaleMagazzino) >= 2 BEGIN SELECT RAISE(ABORT, 'guasto'); END"));
            } else
                c().Esegui(QStringLiteral("DROP TRIGGER IF EXISTS Guasto"));
            // A database error becomes false, the same answer as a unit that was given up, so
            // Chiudi meets the failure as a result and not as an exception.
            try {
                return modErroriCondivisione::EseguiSenzaDomande(c(), op);
            } catch (const db::ErroreDb&) {
                return false;
            }
        };
        return d;
    }

    // The order by code is what lets the tests address A1, A2 and A3 as rows 0, 1 and 2, with the
    // stock in column 1.
    QList<QVariantList> Magazzino()
    {
        return c().Righe(QStringLiteral("SELECT Codice, Giacenza FROM Magazzino ORDER BY Codice"));
    }
    int Movimenti() { return c().Valore(QStringLiteral("SELECT COUNT(*) FROM GiornaleMagazzino")).toInt(); }
};

// Puts the rows in directly, without the checks of Aggiungi, so a test can start from a list of
// its choice whatever the limits are.
ListaVendita Lista(std::initializer_list<RigaVendita> righe)
{
    ListaVendita l;
    for (const RigaVendita& r : righe)
        l.Righe << r;
    return l;
}

}  // namespace

// Qt Test runs each slot ending in _data first and then repeats its namesake once per row. Tests
// that touch stock build their own Ditta, and their expected figures count from 10 pieces and an
// empty journal.
class TestVenditaDettaglio : public QObject {
    Q_OBJECT
private slots:
    void barcodePrezzo_data();
    void barcodePrezzo();
    void reparto_data();
    void reparto();
    void quantitaVeloce_data();
    void quantitaVeloce();
    void importiEsatti();
    void limiteScontrino();
    void centunesimaRiga();
    void controlliAggiunta_data();
    void controlliAggiunta();
    void operatori();
    void chiusura_data();
    void chiusura();
    void scaricoAbbandonatoPoiUnoScontrino();
    void descrizioniNonAccorciate_data();
    void descrizioniNonAccorciate();
    void causaleVenditaNonRegistrata();
    void registratoreInterrotto_data();
    void registratoreInterrotto();
    void listaEmessaNonSiCambia();
    void listaIncertaNonSiCambia_data();
    void listaIncertaNonSiCambia();
    void quantitaGrande();
};

void TestVenditaDettaglio::barcodePrezzo_data()
{
    QTest::addColumn<bool>("gestisci");
    QTest::addColumn<QString>("prefisso");
    QTest::addColumn<int>("inizio");
    QTest::addColumn<int>("lunghezza");
    QTest::addColumn<int>("decimali");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("prezzo");
    using T = BarcodePrezzo::Tipo;
    // Positions count from 1: characters 8 to 12 of 2100000123459 are 12345, which two implied
    // decimals turn into 123,45. The last digit, 9, lies outside the price.
    QTest::newRow("inizio 8 lunghezza 5 due decimali") << true << "21" << 8 << 5 << 2 << "2100000123459" << int(T::Prezzo) << "123,45";
    QTest::newRow("senza decimali") << true << "21" << 8 << 5 << 0 << "2100000123459" << int(T::Prezzo) << "12345";
    // A point written in the code sets the decimals itself: characters 3 to 7 are 12.50, read as
    // 12,5 although the implied decimals are 0.
    QTest::newRow("con punto") << true << "21" << 3 << 5 << 0 << "2112.50" << int(T::Prezzo) << "12,5";
    // From here to the length below 1, the settings or the prefix say this is no price barcode, so
    // the outcome is Nessuno and the text stays free to be read as something else.
    QTest::newRow("opzione spenta") << false << "21" << 8 << 5 << 2 << "2100000123459" << int(T::Nessuno) << "0";
    QTest::newRow("altro prefisso") << true << "22" << 8 << 5 << 2 << "2100000123459" << int(T::Nessuno) << "0";
    QTest::newRow("prefisso vuoto") << true << "" << 8 << 5 << 2 << "2100000123459" << int(T::Nessuno) << "0";
    QTest::newRow("inizio sotto 1") << true << "21" << 0 << 5 << 2 << "2100000123459" << int(T::Nessuno) << "0";
    QTest::newRow("lunghezza sotto 1") << true << "21" << 8 << 0 << 2 << "2100000123459" << int(T::Nessuno) << "0";
    // The prefix matches, so the code does claim to carry a price and failing to read it is
    // Illeggibile, not Nessuno. Here there are 11 characters where the price ends at the 12th; in
    // the next case the slice is 1A345.
    QTest::newRow("troppo corto") << true << "21" << 8 << 5 << 2 << "21000001234" << int(T::Illeggibile) << "0";
    QTest::newRow("non numerico") << true << "21" << 8 << 5 << 2 << "21000001A3459" << int(T::Illeggibile) << "0";
}

void TestVenditaDettaglio::barcodePrezzo()
{
    QFETCH(bool, gestisci);
    QFETCH(QString, prefisso);
    QFETCH(int, inizio);
    QFETCH(int, lunghezza);
    QFETCH(int, decimali);
    QFETCH(QString, testo);
    QFETCH(int, tipo);
    QFETCH(QString, prezzo);
    OpzioniVenditaAlDettaglio o;
    o.GestisciBarcodeConPrezzo = gestisci;
    o.PrefissoBarcodeConPrezzo = prefisso;
    o.PosizioneInizialePrezzoInBarcode = qint16(inizio);
    o.LunghezzaPrezzoInBarcode = qint16(lunghezza);
    o.DecimaliImplicitiPrezzoInBarcode = qint16(decimali);
    const BarcodePrezzo b = LeggiBarcodePrezzo(o, testo);
    QCOMPARE(int(b.tipo), tipo);
    // Checked for each outcome: without a readable price the field must be zero, not a leftover of
    // a partial reading.
    QCOMPARE(b.prezzo.Testo(), prezzo);
    if (b.tipo == BarcodePrezzo::Tipo::Prezzo) {
        const RigaVendita r = RigaBanco(b.prezzo);
        QCOMPARE(r.Codice, QStringLiteral("Banco"));
        QCOMPARE(r.Reparto, qint16(1));
    }
}

// Only the first character counts: 3B gives 3. A leading 9, 0 or letter, or an empty text, falls
// back to department 1 and is not refused.
void TestVenditaDettaglio::reparto_data()
{
    QTest::addColumn<QString>("collocazione");
    QTest::addColumn<int>("reparto");
    QTest::newRow("3") << "3B" << 3;
    QTest::newRow("8") << "8" << 8;
    QTest::newRow("9") << "9A" << 1;
    QTest::newRow("vuota") << "" << 1;
    QTest::newRow("lettera") << "A5" << 1;
    QTest::newRow("zero") << "0" << 1;
}

void TestVenditaDettaglio::reparto()
{
    QFETCH(QString, collocazione);
    QFETCH(int, reparto);
    QCOMPARE(int(RepartoDaCollocazione(collocazione)), reparto);
}

// Separates a quantity typed in a hurry from an article code: 100 is a quantity while 1234 is not.
// Zero is no quantity, but a fraction such as 0,5 is.
void TestVenditaDettaglio::quantitaVeloce_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<bool>("quantita");
    QTest::newRow("3") << "3" << true;
    QTest::newRow("100") << "100" << true;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("quattro cifre") << "1234" << false;
    QTest::newRow("codice") << "A12" << false;
    QTest::newRow("mezzo") << "0,5" << true;
    QTest::newRow("vuoto") << "" << false;
}

void TestVenditaDettaglio::quantitaVeloce()
{
    QFETCH(QString, testo);
    QFETCH(bool, quantita);
    QCOMPARE(TestoQuantitaVeloce(testo), quantita);
}

void TestVenditaDettaglio::importiEsatti()
{
    // 3 × 0,10 is 0,30 to the last digit; each product is kept to money before it is added.
    ListaVendita l = Lista({Riga("A1", "3", "0,1"), Riga("A2", "0,5", "0,0001"), Riga("A3", "1,5", "0,0001")});
    QCOMPARE(ImportoRiga(l.Righe[0]), E("0,3"));
    // Half a ten-thousandth goes to the even neighbour, 0; rounding halves upwards would give
    // 0,0001 here.
    QCOMPARE(ImportoRiga(l.Righe[1]), Importo());                    // 0,00005 to even: 0
    QCOMPARE(ImportoRiga(l.Righe[2]), Importo::DaDecimillesimi(2));  // 0,00015 to even: 0,0002
    // The sum of the rounded rows: 0,3 + 0 + 0,0002.
    QCOMPARE(l.Totale(), E("0,3002"));
}

void TestVenditaDettaglio::limiteScontrino()
{
    Ditta d;
    d.ctx.Impostazioni.MaxImportoScontrino = 100;
    ListaVendita l;
    QVERIFY(Aggiungi(d.ctx, l, Riga("A1", "2", "40")).Valido());
    // 80 is already on the list, so this row would bring it to 100,01. The row of 20 further down
    // reaches exactly 100 and is taken: the limit itself is allowed.
    const Esiti e = Aggiungi(d.ctx, l, Riga("A2", "1", "20,01"));
    QVERIFY(!e.Valido());
    QCOMPARE(e.Messaggi().join(QString()),
             QStringLiteral("Impossibile accettare questo codice perché l'importo dello scontrino supererebbe il massimo consentito di euro 100"));
    // A refused row leaves the list as it was, so the operator can go on with another article.
    QCOMPARE(l.Righe.size(), 1);
    QVERIFY(Aggiungi(d.ctx, l, Riga("A2", "1", "20")).Valido());
    QCOMPARE(l.Totale(), E("100"));
}

void TestVenditaDettaglio::centunesimaRiga()
{
    Ditta d;
    ListaVendita l;
    // The same article each time: equal rows are not merged, so each call uses up one of the
    // places.
    for (int i = 0; i < RigheMassime; ++i)
        QVERIFY(Aggiungi(d.ctx, l, Riga("A1", "1", "1")).Valido());
    const Esiti e = Aggiungi(d.ctx, l, Riga("A1", "1", "1"));
    QVERIFY(!e.Valido());
    QCOMPARE(e.Messaggi().join(QString()), QStringLiteral("La lista contiene già 100 righe: chiudere la vendita con F12"));
    QCOMPARE(l.Righe.size(), RigheMassime);
}

void TestVenditaDettaglio::controlliAggiunta_data()
{
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QString>("quantita");
    QTest::addColumn<bool>("veloce");
    QTest::addColumn<double>("limite");
    QTest::addColumn<bool>("risposta");
    QTest::addColumn<bool>("valido");
    QTest::addColumn<int>("domande");
    QTest::addColumn<QString>("campo");
    QTest::newRow("senza articolo") << "" << "1" << false << 0.0 << false << false << 0 << "txtCodice";
    // A blank counts as no quantity. The field that gets the focus depends on the mode: txtQMov in
    // the standard one, txtCodice in the quick one.
    QTest::newRow("senza quantita standard") << "A1" << " " << false << 0.0 << false << false << 0 << "txtQMov";
    QTest::newRow("senza quantita veloce") << "A1" << "" << true << 0.0 << false << false << 0 << "txtCodice";
    // Seven digits raise one question and the answer decides; on No the focus returns to the
    // quantity. Six digits raise none.
    QTest::newRow("grande si") << "A1" << "1234567" << false << 0.0 << true << true << 1 << "";
    QTest::newRow("grande no") << "A1" << "1234567" << false << 0.0 << false << false << 1 << "txtQMov";
    QTest::newRow("sei cifre") << "A1" << "123456" << false << 0.0 << false << true << 0 << "";
    // With a receipt limit of 50 the question is not asked, so the row is valid although the
    // queued answer is No.
    QTest::newRow("con limite non chiede") << "A1" << "1234567" << false << 50.0 << false << true << 0 << "";
}

void TestVenditaDettaglio::controlliAggiunta()
{
    QFETCH(QString, codice);
    QFETCH(QString, quantita);
    QFETCH(bool, veloce);
    QFETCH(double, limite);
    QFETCH(bool, risposta);
    QFETCH(bool, valido);
    QFETCH(int, domande);
    QFETCH(QString, campo);
    Ditta d;
    d.ctx.Impostazioni.MaxImportoScontrino = limite;
    Risposte r;
    // Queued in the cases without a question too, where it must stay unused; the count of chieste
    // is what proves it.
    r.risposte = {risposta};
    const Esiti e = ControllaAggiunta(d.ctx, codice, quantita, veloce, r);
    QCOMPARE(e.Valido(), valido);
    QCOMPARE(r.chieste.size(), domande);
    QCOMPARE(e.CampoFuoco(), campo);
}

// Each operator has a list of their own, and Passa parks the current one and brings back the
// other's. Operator 1 leaves a list worth 2 x 1,5 = 3, operator 2 one worth 7, and both are found
// again unchanged.
void TestVenditaDettaglio::operatori()
{
    Ditta d;
    d.ctx.Opzioni.VenditaAlDettaglio.NumeroUtenti = 3;
    // The array counts from 0 and operators from 1, so index 1 names operator 2.
    d.ctx.Opzioni.VenditaAlDettaglio.NomeUtente[1] = QStringLiteral("Anna");
    Banco b;
    b.Corrente = Lista({Riga("A1", "2", "1,5")});
    QCOMPARE(b.Successivo(d.ctx), 2);
    b.Passa(b.Successivo(d.ctx));
    QVERIFY(b.Corrente.Vuota());
    QVERIFY(b.AltreListeNonVuote());
    b.Corrente = Lista({Riga("A2", "1", "7")});
    b.Passa(3);
    // With three operators the one after 3 is 1 again.
    QCOMPARE(b.Successivo(d.ctx), 1);
    b.Passa(1);
    QCOMPARE(b.Corrente.Righe.size(), 1);
    QCOMPARE(b.Corrente.Totale(), E("3"));
    b.Passa(2);
    QCOMPARE(b.Corrente.Totale(), E("7"));
    QCOMPARE(NomeOperatore(d.ctx, 2), QStringLiteral("Anna"));
    // An operator without a name of their own gets a generic one built from the number.
    QCOMPARE(NomeOperatore(d.ctx, 4), QStringLiteral("Utente 4"));
}

// The steps are compared as a whole list, so both their order and the absence of a step are
// checked: the receipt comes first, then the printed list, then the unload.
void TestVenditaDettaglio::chiusura_data()
{
    QTest::addColumn<int>("scontrino");  // what the register does
    QTest::addColumn<bool>("scarica");
    QTest::addColumn<QStringList>("passi");
    QTest::addColumn<int>("fine");
    QTest::newRow("emesso") << int(EsitoScontrino::Emesso) << true << QStringList{"scontrino", "distinta", "scarico"}
                            << int(FineChiusura::Chiusa);
    // The cash dialog closed: no receipt, the list still printed and unloaded.
    QTest::newRow("contante annullato") << int(EsitoScontrino::NonInviato) << true << QStringList{"scontrino", "distinta", "scarico"}
                                        << int(FineChiusura::Chiusa);
    // With unloading switched off the unit is not even started, and the sale still counts as
    // closed.
    QTest::newRow("senza scarico") << int(EsitoScontrino::Emesso) << false << QStringList{"scontrino", "distinta"}
                                   << int(FineChiusura::Chiusa);
    // When the register goes silent nothing else may follow, because it is unknown whether the
    // receipt exists.
    QTest::newRow("interrotto") << int(EsitoScontrino::Interrotto) << true << QStringList{"scontrino"} << int(FineChiusura::Interrotta);
}

void TestVenditaDettaglio::chiusura()
{
    QFETCH(int, scontrino);
    QFETCH(bool, scarica);
    QFETCH(QStringList, passi);
    QFETCH(int, fine);
    Ditta d;
    d.ctx.Opzioni.VenditaAlDettaglio.ScaricaMagazzino = scarica;
    d.ctx.Opzioni.AvvertireSottoScorta = true;
    d.esitiScontrino = {EsitoScontrino(scontrino)};
    // Three rows but two expected movements: A1 goes from 10 to 8 and A2 from 10 to 9,5, while the
    // RigaBanco row has no article to unload.
    ListaVendita l = Lista({Riga("A1", "2", "1,5"), RigaBanco(E("4")), Riga("A2", "0,5", "3")});
    Risposte r;
    Esiti avvisi;
    QCOMPARE(int(Chiudi(d.ctx, l, r, d.Dispositivi_(), avvisi)), fine);
    QCOMPARE(d.passi, passi);
    const bool chiusa = fine == int(FineChiusura::Chiusa);
    // The list is emptied only by a completed closing; after an interruption its rows are still
    // needed for the next attempt.
    QCOMPARE(l.Vuota(), chiusa);
    const bool scaricata = chiusa && scarica;
    // The counter row is never unloaded.
    QCOMPARE(d.Movimenti(), scaricata ? 2 : 0);
    QCOMPARE(d.Magazzino().at(0).at(1).toDouble(), scaricata ? 8.0 : 10.0);
    QCOMPARE(d.Magazzino().at(1).at(1).toDouble(), scaricata ? 9.5 : 10.0);
    if (scaricata) {
        QCOMPARE(d.c().Valore(QStringLiteral("SELECT idCausale FROM GiornaleMagazzino WHERE Codice = 'A1'")).toInt(), 7);
        // Due to A1, whose 8 pieces are below the minimum of 9; A2 stays above it with 9,5.
        QCOMPARE(avvisi.Messaggi(), QStringList{TestoSottoScorta()});
    }
    if (fine == int(FineChiusura::Interrotta))
        QCOMPARE(l.Scontrino, StatoScontrino::Incerto);
}

void TestVenditaDettaglio::descrizioniNonAccorciate_data()
{
    QTest::addColumn<int>("scontrino");  // what the register does
    QTest::newRow("registratore che non risponde") << int(EsitoScontrino::Interrotto);
    QTest::newRow("scontrino emesso") << int(EsitoScontrino::Emesso);
}

void TestVenditaDettaglio::descrizioniNonAccorciate()
{
    // A register shortens the descriptions it sends to its own width; the list shown on the
    // screen, and printed after the receipt, keeps them whole.
    QFETCH(int, scontrino);
    Ditta d;
    RigaVendita lunga = Riga("A1", "1", "2");
    lunga.Descrizione = QStringLiteral("Vite da legno 3x20 zincata");
    ListaVendita l = Lista({lunga, Riga("A2", "1", "3")});
    Dispositivi disp = d.Dispositivi_();
    QStringList inviate, distinta;
    // Replaces the fixture's register with one that alters the rows it receives. Chiudi has to
    // hand it a copy: given the list itself, the cut to "Vite da legn" would reach the screen and
    // the printed list.
    disp.Scontrino = [&](ListaVendita& copia) {
        for (RigaVendita& r : copia.Righe) {
            r.Descrizione = r.Descrizione.left(12);
            inviate << r.Descrizione;
        }
        return EsitoScontrino(scontrino);
    };
    disp.Distinta = [&](const ListaVendita& stampata) {
        for (const RigaVendita& r : stampata.Righe)
            distinta << r.Descrizione;
    };
    Risposte r;
    Esiti avvisi;
    const FineChiusura fine = Chiudi(d.ctx, l, r, disp, avvisi);
    QCOMPARE(inviate, (QStringList{"Vite da legn", "A2"}));
    // An interrupted closing keeps the list, so the description is checked there. A completed one
    // has emptied it, so the check moves to what was printed.
    if (EsitoScontrino(scontrino) == EsitoScontrino::Interrotto) {
        QCOMPARE(fine, FineChiusura::Interrotta);
        QCOMPARE(l.Righe.size(), 2);
        QCOMPARE(l.Righe.at(0).Descrizione, lunga.Descrizione);
        QCOMPARE(l.Scontrino, StatoScontrino::Incerto);
    } else {
        QCOMPARE(fine, FineChiusura::Chiusa);
        QCOMPARE(distinta, (QStringList{lunga.Descrizione, "A2"}));
    }
}

void TestVenditaDettaglio::scaricoAbbandonatoPoiUnoScontrino()
{
    // The unload fails at its third movement: nothing moves, the list stays marked issued, and
    // the next closing unloads it without a second receipt.
    Ditta d;
    ListaVendita l = Lista({Riga("A1", "1", "1"), Riga("A2", "1", "1"), Riga("A3", "1", "1")});
    Risposte r;
    Esiti avvisi;
    d.guastoScarico = true;
    QCOMPARE(Chiudi(d.ctx, l, r, d.Dispositivi_(), avvisi), FineChiusura::ScaricoAbbandonato);
    // The two movements inserted before the fault are undone with the third: the unload is one
    // unit, applied whole or not at all.
    QCOMPARE(d.Movimenti(), 0);
    QCOMPARE(d.Magazzino().at(2).at(1).toDouble(), 10.0);
    QCOMPARE(l.Scontrino, StatoScontrino::Emesso);
    QCOMPARE(l.Righe.size(), 3);
    d.guastoScarico = false;
    QCOMPARE(Chiudi(d.ctx, l, r, d.Dispositivi_(), avvisi), FineChiusura::Chiusa);
    QCOMPARE(d.scontriniEmessi, 1);
    // The second closing skips only the register: the list is printed again and the unload is
    // tried again.
    QCOMPARE(d.passi, (QStringList{"scontrino", "distinta", "scarico", "distinta", "scarico"}));
    QCOMPARE(d.Movimenti(), 3);
    QCOMPARE(l.Scontrino, StatoScontrino::DaEmettere);
    // A list marked Emesso leaves nothing to ask; the question about the receipt belongs to
    // Incerto.
    QVERIFY(r.chieste.isEmpty());
}

void TestVenditaDettaglio::causaleVenditaNonRegistrata()
{
    // The firm's table of movement reasons lacks the sale's: the unload is refused and told, the
    // list stays marked issued, and once the reason is back the next closing unloads it.
    Ditta d;
    // The row is kept so that the very same reason can be put back later. If it were not there,
    // value(0) would give an empty list and the size check would stop the test before it could
    // prove anything.
    const QVariantList causale = d.c().Righe(QStringLiteral("SELECT idCausale, Descrizione, CaricoScarico FROM CausMovMag "
                                                            "WHERE idCausale = ?"),
                                             {CausaleVendita})
                                     .value(0);
    QCOMPARE(causale.size(), 3);
    d.c().Esegui(QStringLiteral("DELETE FROM CausMovMag WHERE idCausale = ?"), {CausaleVendita});
    ListaVendita l = Lista({Riga("A1", "1", "1"), Riga("A2", "1", "1")});
    Risposte r;
    Esiti avvisi;
    QCOMPARE(Chiudi(d.ctx, l, r, d.Dispositivi_(), avvisi), FineChiusura::ScaricoAbbandonato);
    QCOMPARE(avvisi.Messaggi(), QStringList{modMagazzino::TestoCausaleNonRegistrata(CausaleVendita)});
    // The refusal travels in the outcomes, which become invalid; further down the test also checks
    // that no message was shown apart from them.
    QVERIFY(!avvisi.Valido());
    QCOMPARE(d.Movimenti(), 0);
    QCOMPARE(d.Magazzino().at(0).at(1).toDouble(), 10.0);
    QCOMPARE(l.Scontrino, StatoScontrino::Emesso);
    QCOMPARE(l.Righe.size(), 2);
    QVERIFY(d.amb.messaggi.mostrati.isEmpty());
    d.c().Esegui(QStringLiteral("INSERT INTO CausMovMag (idCausale, Descrizione, CaricoScarico) VALUES (?, ?, ?)"), causale);
    // A fresh object, so that the refusal of the first closing does not mix with the outcomes of
    // the second.
    Esiti dopo;
    QCOMPARE(Chiudi(d.ctx, l, r, d.Dispositivi_(), dopo), FineChiusura::Chiusa);
    QCOMPARE(d.scontriniEmessi, 1);
    QCOMPARE(d.Movimenti(), 2);
}

void TestVenditaDettaglio::registratoreInterrotto_data()
{
    QTest::addColumn<bool>("stampato");  // the answer to "did it print?"
    QTest::addColumn<int>("scontrini");
    // The interrupted send never counts as issued, so Yes leaves the total at 0 and No brings it
    // to 1 through the second send.
    QTest::newRow("si: non si rimanda") << true << 0;
    QTest::newRow("no: si rimanda") << false << 1;
}

void TestVenditaDettaglio::registratoreInterrotto()
{
    QFETCH(bool, stampato);
    QFETCH(int, scontrini);
    Ditta d;
    ListaVendita l = Lista({Riga("A1", "1", "1")});
    Risposte r;
    Esiti avvisi;
    d.esitiScontrino = {EsitoScontrino::Interrotto};
    QCOMPARE(Chiudi(d.ctx, l, r, d.Dispositivi_(), avvisi), FineChiusura::Interrotta);
    QCOMPARE(d.Movimenti(), 0);
    QCOMPARE(l.Righe.size(), 1);
    // Only the steps of the second closing are to be counted below.
    d.passi.clear();
    // The scripted outcomes are used up by now, so a second send, if there is one, succeeds.
    r.risposte = {stampato};
    QCOMPARE(Chiudi(d.ctx, l, r, d.Dispositivi_(), avvisi), FineChiusura::Chiusa);
    // One question over both closings: the first asked nothing, the second asked before going on.
    QCOMPARE(r.chieste, QStringList{QStringLiteral("Il registratore ha stampato lo scontrino?")});
    QCOMPARE(d.scontriniEmessi, scontrini);
    QCOMPARE(d.passi.count(QStringLiteral("scontrino")), scontrini);
    // Whichever the answer, the goods have left the shop, so the unload happens exactly once.
    QCOMPARE(d.Movimenti(), 1);
}

void TestVenditaDettaglio::listaEmessaNonSiCambia()
{
    Ditta d;
    ListaVendita l = Lista({Riga("A1", "1", "1")});
    // Set by hand to reach the state a failed unload leaves behind, without running a closing.
    l.Scontrino = StatoScontrino::Emesso;
    const Esiti aggiunta = Aggiungi(d.ctx, l, Riga("A2", "1", "1"));
    QCOMPARE(aggiunta.Messaggi(), QStringList{TestoScontrinoGiaEmesso()});
    QVERIFY(!Elimina(l, 0).Valido());
    QCOMPARE(l.Righe.size(), 1);
    // Emptying the list ends that sale and clears the mark with it, otherwise the next sale could
    // not take its first row.
    l.Svuota();
    QCOMPARE(l.Scontrino, StatoScontrino::DaEmettere);
    QVERIFY(Aggiungi(d.ctx, l, Riga("A2", "1", "1")).Valido());
}

void TestVenditaDettaglio::listaIncertaNonSiCambia_data()
{
    QTest::addColumn<bool>("aggiunta");  // a row added, else the first one deleted
    QTest::addColumn<bool>("stampato");  // the answer to "did it print?"
    QTest::newRow("aggiunta, sì") << true << true;
    QTest::newRow("aggiunta, no") << true << false;
    QTest::newRow("eliminazione, sì") << false << true;
    QTest::newRow("eliminazione, no") << false << false;
}

void TestVenditaDettaglio::listaIncertaNonSiCambia()
{
    // The register went silent: the list may have been printed as sent, so it refuses changes
    // until the question is answered; the stock and the journal then follow the sent rows.
    QFETCH(bool, aggiunta);
    QFETCH(bool, stampato);
    Ditta d;
    ListaVendita l = Lista({Riga("A1", "1", "1"), Riga("A2", "2", "3")});
    Risposte r;
    Esiti avvisi;
    d.esitiScontrino = {EsitoScontrino::Interrotto};
    QCOMPARE(Chiudi(d.ctx, l, r, d.Dispositivi_(), avvisi), FineChiusura::Interrotta);
    QCOMPARE(l.Scontrino, StatoScontrino::Incerto);
    const QStringList inviate{"A1 1", "A2 2"};
    QCOMPARE(d.inviati, QList<QStringList>{inviate});
    // Adding and deleting are refused alike: either would make the list differ from the receipt
    // that may already be printed.
    const Esiti modifica = aggiunta ? Aggiungi(d.ctx, l, Riga("A3", "1", "1")) : Elimina(l, 0);
    QCOMPARE(modifica.Messaggi(), QStringList{TestoScontrinoGiaEmesso()});
    QCOMPARE(modifica.CampoFuoco(), QStringLiteral("txtCodice"));
    QCOMPARE(l.Righe.size(), 2);
    QCOMPARE(l.Scontrino, StatoScontrino::Incerto);

    r.risposte = {stampato};
    QCOMPARE(Chiudi(d.ctx, l, r, d.Dispositivi_(), avvisi), FineChiusura::Chiusa);
    QCOMPARE(r.chieste, QStringList{TestoScontrinoStampato()});
    // No sends exactly the list again.
    QCOMPARE(d.inviati, stampato ? QList<QStringList>{inviate} : (QList<QStringList>{inviate, inviate}));
    QStringList giacenze;
    for (const QVariantList& a : d.Magazzino())
        giacenze << a.at(0).toString() + u' ' + QString::number(a.at(1).toDouble());
    // A1 is 10 - 1 and A2 is 10 - 2. A3 stays at 10 because its row was refused, and A1 is
    // unloaded because its deletion was.
    QCOMPARE(giacenze, (QStringList{"A1 9", "A2 8", "A3 10"}));
    QStringList giornale;
    // The journal keeps sold quantities as positive numbers, 1 and 2, next to the reason; the
    // stock is what goes down.
    for (const QVariantList& m : d.c().Righe(QStringLiteral("SELECT Codice, quantita, idCausale FROM GiornaleMagazzino ORDER BY Codice")))
        giornale << m.at(0).toString() + u' ' + QString::number(m.at(1).toDouble()) + u'/' + m.at(2).toString();
    QCOMPARE(giornale, (QStringList{"A1 1/7", "A2 2/7"}));
    QVERIFY(l.Vuota());
    QCOMPARE(l.Scontrino, StatoScontrino::DaEmettere);
}

void TestVenditaDettaglio::quantitaGrande()
{
    // A quantity above 999999 asks before anything is sent; No stops the closing.
    Ditta d;
    ListaVendita l = Lista({Riga("A1", "1000000,5", "1")});
    Risposte r;
    Esiti avvisi;
    // No answer is queued, so Risposte says No. Fermata differs from Interrotta in that no device
    // has been called, so there is nothing uncertain to settle later.
    QCOMPARE(Chiudi(d.ctx, l, r, d.Dispositivi_(), avvisi), FineChiusura::Fermata);
    QCOMPARE(r.chieste, QStringList{DomandaQuantitaGrande(QStringLiteral("1000000,5"))});
    // The question must come through ChiediSi, the box with Yes as its default.
    QCOMPARE(r.conSi, r.chieste);
    QVERIFY(d.passi.isEmpty());
    // An empty list ends the same way, before the register, the printer or the unload is reached.
    ListaVendita vuota;
    QCOMPARE(Chiudi(d.ctx, vuota, r, d.Dispositivi_(), avvisi), FineChiusura::Fermata);
    QVERIFY(d.passi.isEmpty());
}

// Runs without a graphical application, so questions and devices have to come from the scripted
// Risposte and Dispositivi_, never from real windows.
QTEST_GUILESS_MAIN(TestVenditaDettaglio)
#include "tst_VenditaDettaglio.moc"
