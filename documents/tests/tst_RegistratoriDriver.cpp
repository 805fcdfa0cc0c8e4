// Receipts through the driver programs: the command files byte for byte, and the model 8
// exchange with a fake driver that answers after a given number of looks.
#include <QtTest>

#include <QDir>
#include <QFile>

#include "Fixture.h"
#include "core/modOpzioni.h"
#include "documents/RegistratoriDriver.h"

using namespace RegistratoriDriver;
using namespace VenditaDettaglio;

namespace {

// The optional is dereferenced without a check, so the text must be a valid number, with a decimal
// comma.
decimale::Numero N(const char* t) { return *decimale::DaTesto(QString::fromLatin1(t)); }

RigaVendita Riga(const QString& descrizione, const char* quantita, const char* prezzo, qint16 reparto, bool noScontrino = false)
{
    RigaVendita r;
    r.Codice = QStringLiteral("X");
    r.Descrizione = descrizione;
    r.Quantita = N(quantita);
    r.Prezzo = *Importo::DaTesto(QString::fromLatin1(prezzo));
    r.Reparto = reparto;
    r.NoScontrino = noScontrino;
    return r;
}

// The first description has a quote, a euro sign, a semicolon and more letters than the drivers
// take. The second row has a fractional quantity and department 11, which models 9 and 10 turn
// into 1 while model 8 keeps it.
ListaVendita Vendita()
{
    ListaVendita l;
    l.Righe << Riga(QStringLiteral("L'ACQUA € ;FRIZZANTE"), "2", "0,5", 3) << Riga(QStringLiteral("Pane"), "0,5", "12,25", 11);
    return l;
}

// A file that cannot be opened gives a marker and not an empty array, so a missing file and an
// empty one look different in a comparison.
QByteArray Leggi(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(manca)");
}

// Opening for writing empties an existing file, and the QFile closes when the function returns, so
// the text is on disk for the next step.
void Scrivi(const QString& file, const QByteArray& testo)
{
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(testo);
}

// Every test builds its own Driver, so settings files, options and leftovers of one case do not
// reach another.
struct Driver {
    AmbienteTest amb;
    // Refers into amb, which is therefore declared first; options changed through c are the ones
    // the writer sees.
    Contesto& c = amb.contesto;
    QString ditta;
    QString ingresso, uscita;
    // Number of the last look that was followed by a pause. It stays 0 when the writer never
    // waits.
    int sguardi = 0;
    int rispondeAl = 0;  // the look at which the fake driver's answer is there; 0 never
    // The outcome counts on the third line; elaAnomalia shows that the same OK on the second line
    // is not accepted.
    QByteArray risposta = "STATO\r\nCASSA OK\r\nESITO : OK.\r\n";
    // Filled at the first pause and then kept. If the command is not there by then, the "(manca)"
    // marker is stored and not replaced, so the command must be written before the writer starts
    // waiting.
    QByteArray comandoLetto;

    Driver()
    {
        ditta = amb.EntraInDitta(QStringLiteral("Driver"));
        c.Opzioni = modOpzioni::OpzioniPredefinite();
        c.Opzioni.RegistratoreDiCassa.StampareScontrino = true;
        ingresso = ditta + QStringLiteral("/in");
        uscita = ditta + QStringLiteral("/out");
        QDir().mkpath(ingresso);
        QDir().mkpath(uscita);
        // One folder is given without a final slash and the other with it, and the lines end in CR
        // LF here but in LF below, so these forms must all be read correctly.
        Scrivi(ditta + QStringLiteral("/ElaExecuteIni.txt"), (ingresso + "\r\n" + uscita + "/\r\n").toUtf8());
        Scrivi(ditta + QStringLiteral("/DitronIni.txt"), (ditta + "/ditron.txt\n" + ditta + "/ditron.ok\n").toUtf8());
        Scrivi(ditta + QStringLiteral("/DataprocessIni.txt"), (ditta + "/dp.txt\n").toUtf8());
    }

    // The cash answer is fixed by the caller, by default 20 with no discount. The pause function
    // returns at once, so even a full timeout takes no real time.
    EsitoScontrino Ricevuta(int modello, ListaVendita& l, Esiti& avvisi, Contante cassa = {Importo::DaUnita(20), Importo()})
    {
        return RegistratoriDriver::Scrivi(
            c, modello, l, [cassa](const Importo&) { return cassa; },
            [this](int sguardo, int ms) {
                QCOMPARE(ms, 300);
                sguardi = sguardo;
                // The driver reads its command and, at the chosen look, writes its answer.
                if (comandoLetto.isEmpty())
                    comandoLetto = Leggi(ingresso + "/Scontrino.txt");
                // The answer is written in the pause before the chosen look. With rispondeAl 66
                // that is the pause after look 65, and look 66 finds the file.
                if (sguardo + 1 == rispondeAl)
                    Scrivi(uscita + "/Scontrino.txt", risposta);
            },
            avvisi);
    }
};

}  // namespace

class TestRegistratoriDriver : public QObject {
    Q_OBJECT
private slots:
    void ditron();
    void dataprocess();
    void elaRispostaAl66();
    void elaSenzaRisposta_data();
    void elaSenzaRisposta();
    void elaAnomalia_data();
    void elaAnomalia();
    void cartaQuasiFinita();
    void tuttiNoScontrino();
    void treTotali();
    void impostazioniRifiutate_data();
    void impostazioniRifiutate();
    void contanteZero();
};

void TestRegistratoriDriver::ditron()
{
    Driver d;
    // A confirmation left by an earlier receipt must be removed. Nothing writes a new one here and
    // the result is still Emesso, so the writer does not wait for it.
    Scrivi(d.ditta + "/ditron.ok", "vecchio");
    ListaVendita l = Vendita();
    Esiti avvisi;
    QCOMPARE(d.Ricevuta(9, l, avvisi), EsitoScontrino::Emesso);
    QVERIFY(avvisi.Messaggi().isEmpty());
    QVERIFY(!QFile::exists(d.ditta + "/ditron.ok"));
    // The quote is doubled before the text is cut to 16 characters, so L''ACQUA € ;FRIZ loses one
    // letter more than it would if cut first. The euro sign is the single byte 0x80.
    QCOMPARE(Leggi(d.ditta + "/ditron.txt"),
             QByteArray("CLEAR        ;preme il tasto C\r\n"
                        "CHIAVE REG   ;conferma che la cassa si trovi in assetto REGistrazione\r\n"
                        "\r\n"
                        "VEND REP=3,QTY=2,PREZZO=0.5,DES='L''ACQUA \x80 ;FRIZ'\r\n"
                        "VEND REP=1,QTY=0,5,PREZZO=12.25,DES='Pane'\r\n"
                        "\r\n"
                        "CHIUS T=1  ;Chiusura in contanti\r\n"));
    // The list printed afterwards shows the doubled quote.
    QCOMPARE(l.Righe.at(0).Descrizione, QStringLiteral("L''ACQUA € ;FRIZ"));
    // Department 11 is replaced by 1 in the caller's row, not just in the file.
    QCOMPARE(l.Righe.at(1).Reparto, qint16(1));
}

void TestRegistratoriDriver::dataprocess()
{
    Driver d;
    d.c.Opzioni.RegistratoreDiCassa.ChiudereScontrino = false;
    ListaVendita l = Vendita();
    // 127 is also the field separator of this file. In a description it must become a blank, like
    // the CR, or it would start a new field.
    l.Righe[1].Descrizione = QStringLiteral("Pane\x7F" "fresco\r");
    Esiti avvisi;
    QCOMPARE(d.Ricevuta(10, l, avvisi), EsitoScontrino::Emesso);
    const QByteArray s(1, 127);
    // Prices are in cents: 0,5 gives 50 and 12,25 gives 1225. The quote is not doubled here, so
    // the 16 characters reach FRIZZ. With ChiudereScontrino off the file ends after the rows.
    QCOMPARE(Leggi(d.ditta + "/dp.txt"), "1" + s + "L'ACQUA \x80 ;FRIZZ" + s + "2000" + s + "50" + s + "3" + s + s + s + "1" + s + "1" + s + "\r\n" +
                                             "1" + s + "Pane fresco " + s + "0,5000" + s + "1225" + s + "1" + s + s + s + "1" + s + "1" + s + "\r\n");
    d.c.Opzioni.RegistratoreDiCassa.ChiudereScontrino = true;
    ListaVendita l2 = Vendita();
    QCOMPARE(d.Ricevuta(10, l2, avvisi), EsitoScontrino::Emesso);
    // With ChiudereScontrino on, a closing line of type 2 follows the rows; only this end of the
    // file is compared.
    QVERIFY(Leggi(d.ditta + "/dp.txt").endsWith("2" + s + "1" + s + "0" + QByteArray(7, 127) + "\r\n"));
}

void TestRegistratoriDriver::elaRispostaAl66()
{
    Driver d;
    d.rispondeAl = 66;
    ListaVendita l = Vendita();
    Esiti avvisi;
    // The discount of 1,5 gives the 1025 line in the expected command. A receipt without discount
    // is not compared here.
    QCOMPARE(d.Ricevuta(8, l, avvisi, {Importo::DaUnita(20), *Importo::DaTesto(u"1,5")}), EsitoScontrino::Emesso);
    // The answer appears after look 65, so look 66 succeeds and no further pause follows.
    QCOMPARE(d.sguardi, 65);
    QVERIFY(avvisi.Messaggi().isEmpty());
    QCOMPARE(d.comandoLetto, QByteArray("1020 ; 1\r\n"
                                        "1021 ; 1 ; 1 ; 3 ; ; ; L'ACQUA \x80  F ; 0,5 ; 2\r\n"
                                        "1021 ; 1 ; 1 ; 11 ; ; ; Pane ; 12,25 ; 0,5\r\n"
                                        "1028\r\n"
                                        "1025 ; 2 ; 1 ; Sconto ; 1,5\r\n"
                                        "1030 ; 1 ; 1 ; CONTANTE ; 20\r\n"));
    // The row keeps its text cut to 12 characters, semicolon included. Only in the command file
    // does the semicolon become a blank, because there it separates the fields.
    QCOMPARE(l.Righe.at(0).Descrizione, QStringLiteral("L'ACQUA € ;F"));
    // Both files are gone afterwards.
    QVERIFY(!QFile::exists(d.ingresso + "/Scontrino.txt"));
    // An answer left behind could be taken for the reply to the next receipt.
    QVERIFY(!QFile::exists(d.uscita + "/Scontrino.txt"));
}

// The same timeout has two outcomes: by default it interrupts the sale with a message, and with
// the option on the receipt counts as issued and nothing is said.
void TestRegistratoriDriver::elaSenzaRisposta_data()
{
    QTest::addColumn<bool>("ignora");
    QTest::addColumn<int>("esito");
    QTest::addColumn<QStringList>("messaggi");
    QTest::newRow("messaggio") << false << int(EsitoScontrino::Interrotto)
                               << QStringList{"Impossibile leggere il file di risposta dal registratore di cassa"};
    QTest::newRow("ignorata") << true << int(EsitoScontrino::Emesso) << QStringList{};
}

void TestRegistratoriDriver::elaSenzaRisposta()
{
    QFETCH(bool, ignora);
    QFETCH(int, esito);
    QFETCH(QStringList, messaggi);
    Driver d;
    d.c.Impostazioni.IgnoraTimeoutStampaScontrino = ignora;
    ListaVendita l = Vendita();
    Esiti avvisi;
    QCOMPARE(int(d.Ricevuta(8, l, avvisi)), esito);
    QCOMPARE(d.sguardi, 66);  // 67 looks, 66 pauses
    QCOMPARE(avvisi.Messaggi(), messaggi);
    QVERIFY(!QFile::exists(d.ingresso + "/Scontrino.txt"));
}

void TestRegistratoriDriver::elaAnomalia_data()
{
    QTest::addColumn<QByteArray>("risposta");
    QTest::addColumn<QString>("messaggio");
    // The message quotes each line of the answer after a newline of its own, hence the empty line
    // between the introduction and the first one.
    const QString inizio = QStringLiteral("Si è verificata una anomalia stampando lo scontrino. La risposta del registratore di cassa è la seguente:\n");
    QTest::newRow("terza riga") << QByteArray("A\r\nB\r\nESITO : KO.\r\n") << inizio + "\nA\nB\nESITO : KO.";
    // The text OK is present, but on the second line of a short answer, and that is an anomaly
    // too.
    QTest::newRow("due righe") << QByteArray("A\r\nESITO : OK.\r\n") << inizio + "\nA\nESITO : OK.";
}

void TestRegistratoriDriver::elaAnomalia()
{
    QFETCH(QByteArray, risposta);
    QFETCH(QString, messaggio);
    Driver d;
    d.rispondeAl = 2;
    d.risposta = risposta;
    ListaVendita l = Vendita();
    Esiti avvisi;
    QCOMPARE(d.Ricevuta(8, l, avvisi), EsitoScontrino::Interrotto);
    QCOMPARE(avvisi.Messaggi(), QStringList{messaggio});
}

void TestRegistratoriDriver::cartaQuasiFinita()
{
    Driver d;
    d.rispondeAl = 2;
    // If this one-line answer were still there at the first look, it would be read as the reply
    // and reported as an anomaly.
    Scrivi(d.uscita + "/Scontrino.txt", "vecchia risposta");  // deleted before the command
    // The paper warning is on the second line and the outcome on the third is OK, so the receipt
    // is issued and the message is just a notice.
    d.risposta = "A\r\nCARTA G=QUASI FINE\r\nESITO : OK.\r\n";
    ListaVendita l = Vendita();
    Esiti avvisi;
    QCOMPARE(d.Ricevuta(8, l, avvisi), EsitoScontrino::Emesso);
    QCOMPARE(avvisi.Messaggi(), QStringList{QStringLiteral("Il registratore di cassa comunica che la carta sta per esaurirsi")});
}

// With no row left for the receipt, each driver model must return before it writes anything, and
// without a message.
void TestRegistratoriDriver::tuttiNoScontrino()
{
    Driver d;
    ListaVendita l;
    l.Righe << Riga(QStringLiteral("Giornale"), "1", "2", 1, true);
    Esiti avvisi;
    for (int modello : {8, 9, 10})
        QCOMPARE(d.Ricevuta(modello, l, avvisi), EsitoScontrino::NonInviato);
    QVERIFY(avvisi.Messaggi().isEmpty());
    QVERIFY(!QFile::exists(d.ditta + "/ditron.txt"));
    QVERIFY(!QFile::exists(d.ditta + "/dp.txt"));
    QVERIFY(!QFile::exists(d.ingresso + "/Scontrino.txt"));
}

// The excluded row is worth 1234,50 and the printed one 2 * 1 = 2,00, together 1236,50. The
// message gives the three totals and does not stop the receipt, which leaves the excluded row out.
void TestRegistratoriDriver::treTotali()
{
    Driver d;
    ListaVendita l;
    l.Righe << Riga(QStringLiteral("Giornale"), "1", "1234,5", 1, true) << Riga(QStringLiteral("Pane"), "2", "1", 1);
    Esiti avvisi;
    QCOMPARE(d.Ricevuta(9, l, avvisi), EsitoScontrino::Emesso);
    QCOMPARE(avvisi.Messaggi(), QStringList{QStringLiteral("Totale vendita: 1.236,50\nTotale scontrinato: 2,00\nTotale non scontrinato: 1.234,50")});
    QVERIFY(!Leggi(d.ditta + "/ditron.txt").contains("Giornale"));
}

// The names in the second column choose the branch in the test below; a name not listed there
// would take the symbolic link branch.
void TestRegistratoriDriver::impostazioniRifiutate_data()
{
    QTest::addColumn<int>("modello");
    QTest::addColumn<QString>("caso");
    QTest::newRow("ela mancante") << 8 << "mancante";
    QTest::newRow("ditron relativo") << 9 << "relativo";
    QTest::newRow("ditron cartella") << 9 << "cartella";
    QTest::newRow("dataprocess collegamento") << 10 << "collegamento";
    QTest::newRow("ela collegamento") << 8 << "collegamento";
}

// Each case spoils the settings file that the Driver constructor wrote. The receipt must stop with
// exactly one message and leave no command anywhere.
void TestRegistratoriDriver::impostazioniRifiutate()
{
    QFETCH(int, modello);
    QFETCH(QString, caso);
    Driver d;
    const QString impostazioni = d.ditta + u'/' + FileImpostazioni(modello);
    const QString bersaglio = d.ditta + QStringLiteral("/bersaglio.txt");
    Scrivi(bersaglio, "da non toccare");
    if (caso == u"mancante")
        QFile::remove(impostazioni);
    else if (caso == u"relativo")
        Scrivi(impostazioni, "ditron.txt\n" + d.ditta.toUtf8() + "/ditron.ok\n");
    else if (caso == u"cartella")
        Scrivi(impostazioni, d.ingresso.toUtf8() + "\n" + d.ditta.toUtf8() + "/ditron.ok\n");
    else {
        const QString collegamento = d.ditta + QStringLiteral("/collegamento");
        // Model 8 lists folders in its settings while 9 and 10 list files, so the link points to
        // the matching kind. It is the link itself that must be refused, since its target exists.
        QVERIFY(QFile::link(modello == 8 ? d.ingresso : bersaglio, collegamento));
        Scrivi(impostazioni, collegamento.toUtf8() + "\n" + d.uscita.toUtf8() + "\n");
    }
    ListaVendita l = Vendita();
    Esiti avvisi;
    QCOMPARE(d.Ricevuta(modello, l, avvisi), EsitoScontrino::Interrotto);
    QCOMPARE(avvisi.Messaggi().size(), 1);
    // A missing settings file has its own wording; in the other cases the message must name the
    // file to correct.
    QVERIFY(avvisi.Messaggi().first().contains(caso == u"mancante" ? QStringLiteral("manca il file di configurazione")
                                                                    : FileImpostazioni(modello)));
    // Writing through the link would have replaced this text.
    QCOMPARE(Leggi(bersaglio), QByteArray("da non toccare"));
    QCOMPARE(QDir(d.ingresso).entryList(QDir::Files), QStringList());
}

// A cash amount of zero ends the receipt before the command is written, so there is nothing to
// wait for and the pause function is never called.
void TestRegistratoriDriver::contanteZero()
{
    Driver d;
    ListaVendita l = Vendita();
    Esiti avvisi;
    QCOMPARE(d.Ricevuta(8, l, avvisi, {Importo(), Importo()}), EsitoScontrino::NonInviato);
    QCOMPARE(d.sguardi, 0);
    QVERIFY(!QFile::exists(d.ingresso + "/Scontrino.txt"));
}

QTEST_GUILESS_MAIN(TestRegistratoriDriver)
#include "tst_RegistratoriDriver.moc"
