// Barcode terminals: the dialogue on a scripted line and the rows the readings become.
#include <QtTest>

#include <QFile>

#include "Fixture.h"
#include "core/modOpzioni.h"
#include "documents/TerminaliBarcode.h"

using namespace TerminaliBarcode;

namespace {

// A terminal that sends its chunks one per read, then stays silent.
class TerminaleProva : public seriale::Linea {
public:
    // Each command sent, in order, so a test can compare the whole outgoing side of the
    // conversation.
    QList<QByteArray> invii;
    QList<QByteArray> dati;
    // Sum of the milliseconds asked for; nothing sleeps, so the tests run at full speed.
    int pause = 0;
    void SvuotaRicezione() override {}
    void Invia(const QByteArray& d) override { invii << d; }
    // An empty array stands for a read that timed out. The wait argument is ignored, so silence
    // costs no time.
    QByteArray Ricevi(int) override { return dati.isEmpty() ? QByteArray() : dati.takeFirst(); }
    void Pausa(int ms) override { pause += ms; }
};

}  // namespace

// Qt Test runs a slot ending in _data first, then the slot of the same name once for each row it
// added.
class TestTerminaliBarcode : public QObject {
    Q_OBJECT
private slots:
    void riga_data();
    void riga();
    void dialogo_data();
    void dialogo();
    void silenzioDopoDieci();
    void trecentoLetture();
    void rigaLunghissima();
    void righeDocumento();
    void porta();
};

void TestTerminaliBarcode::riga_data()
{
    QTest::addColumn<QString>("riga");
    QTest::addColumn<QString>("barcode");
    QTest::addColumn<QString>("quantita");
    QTest::newRow("intera") << "8001 3" << "8001" << "3";
    // The point is the decimal separator on the line, while the expected text is written with a
    // comma. In the next row a comma ends the number, so 2,5 is read as 2.
    QTest::newRow("punto") << "8001 2.5" << "8001" << "2,5";
    QTest::newRow("virgola") << "8001 2,5" << "8001" << "2";
    QTest::newRow("piu spazi") << "  8001    4x " << "8001" << "4";
    // Without a blank there is no telling barcode from quantity: the barcode stays empty and the
    // quantity is 0.
    QTest::newRow("senza spazio") << "8001" << "" << "0";
    QTest::newRow("a capo") << "\n8001 1" << "8001" << "1";
}

void TestTerminaliBarcode::riga()
{
    QFETCH(QString, riga);
    QFETCH(QString, barcode);
    QFETCH(QString, quantita);
    const Lettura l = LeggiRiga(riga);
    QCOMPARE(l.barcode, barcode);
    const decimale::Numero n = decimale::Normalizzato(l.quantita);
    QCOMPARE(decimale::Testo(n.cifre, n.scala, false), quantita);
}

void TestTerminaliBarcode::dialogo_data()
{
    QTest::addColumn<int>("terminale");
    QTest::addColumn<QByteArray>("inizio");
    QTest::addColumn<QByteArray>("fine");
    QTest::addColumn<QString>("impostazioni");
    // The literal is split after \x1B because a hex escape takes every hex digit that follows:
    // joined, the 0 would become part of it.
    QTest::newRow("A") << int(Terminale::A) << QByteArray("\x1B" "0\r") << QByteArray("\x1B" "1\r") << "9600,M,7,1";
    QTest::newRow("B") << int(Terminale::B) << QByteArray("S\r\n") << QByteArray("Z\r\n") << "9600,E,7,1";
}

void TestTerminaliBarcode::dialogo()
{
    QFETCH(int, terminale);
    QFETCH(QByteArray, inizio);
    QFETCH(QByteArray, fine);
    QFETCH(QString, impostazioni);
    const Terminale t = Terminale(terminale);
    QCOMPARE(Di(t).impostazioni, *seriale::LeggiTesto(impostazioni));
    TerminaleProva l;
    // The second reading is cut between two reads: "80" and "02 1.5" must join into 8002. The line
    // feed after a CR belongs to no reading, and <ACK> closes the transfer even with a blank after
    // it, without being counted.
    l.dati = {"8001 3\r\n80", "02 1.5\r", "\n<ACK> \r"};
    Esiti avvisi;
    const auto letture = Trasferisci(l, t, avvisi);
    QVERIFY(letture);
    QCOMPARE(letture->size(), 2);
    QCOMPARE(letture->at(1).barcode, QStringLiteral("8002"));
    QCOMPARE(l.invii, (QList<QByteArray>{inizio, fine}));
    QCOMPARE(l.pause, 200);
    QVERIFY(avvisi.Messaggi().isEmpty());
}

void TestTerminaliBarcode::silenzioDopoDieci()
{
    // Ten good readings but no <ACK>: when the queue runs dry the transfer fails as a whole and
    // the ten are not returned.
    TerminaleProva l;
    for (int i = 0; i < 10; ++i)
        l.dati << QByteArray("8001 1\r");
    Esiti avvisi;
    QVERIFY(!Trasferisci(l, Terminale::B, avvisi));
    QCOMPARE(avvisi.Messaggi(), QStringList{QStringLiteral("Nessuna risposta dal lettore di codici a barre")});
    // No end command after silence.
    QCOMPARE(l.invii.size(), 1);
}

void TestTerminaliBarcode::trecentoLetture()
{
    TerminaleProva l;
    QByteArray tutto;
    for (int i = 0; i < 300; ++i)
        tutto += "8001 1\r";
    // One read of 2,106 bytes: 300 lines of 7 and the closing 6. The 1,024 limit holds for a line,
    // not for a read.
    l.dati = {tutto + "<ACK>\r"};
    Esiti avvisi;
    const auto letture = Trasferisci(l, Terminale::A, avvisi);
    QVERIFY(letture);
    QCOMPARE(letture->size(), 300);
}

void TestTerminaliBarcode::rigaLunghissima()
{
    // A line past 1,024 characters keeps its first 1,024; the rest up to its CR is dropped:
    // here the blank's quantity, so the trimmed line has no blank and is no reading of an
    // article. The next line is read whole.
    TerminaleProva l;
    // 600 + 423 letters make 1,023, so the blank is character 1,024 and the 7 is the first one
    // dropped.
    l.dati = {QByteArray(600, 'A'), QByteArray(423, 'A') + " 7" + QByteArray(3000, '9') + "\r8001 2\r", "<ACK>\r"};
    Esiti avvisi;
    const auto letture = Trasferisci(l, Terminale::A, avvisi);
    QVERIFY(letture);
    // The cut line still counts as a reading, with an empty barcode and quantity 0.
    QCOMPARE(letture->size(), 2);
    QCOMPARE(letture->first().barcode, QString());
    QCOMPARE(letture->first().quantita.cifre, decimale::Intero(0));
    QCOMPARE(letture->at(1).barcode, QStringLiteral("8001"));
    QCOMPARE(decimale::ToDouble(letture->at(1).quantita), 2.0);
}

void TestTerminaliBarcode::righeDocumento()
{
    AmbienteTest amb;
    amb.EntraInDitta(QStringLiteral("Terminali"));
    modDatabase::ApriDatabase();
    Contesto& c = amb.contesto;
    c.Opzioni = modOpzioni::OpzioniPredefinite();
    c.Db().Esegui(QStringLiteral("INSERT INTO Magazzino (Codice, Descrizione, Barcode, UM, PrezzoNetto, Note2Descr) "
                                 "VALUES ('VITE', 'Vite', '8001', 'PZ', 2, 0)"));
    Esiti avvisi;
    // Four readings give two rows: 9999 is unknown and leaves a message, "nessuno" has no barcode
    // and is passed over silently, and the two of 8001 stay separate rows of 2.5 and 3 rather than
    // one of 5.5.
    const VociDocumento v = Righe(c, {LeggiRiga(QStringLiteral("8001 2.5")), LeggiRiga(QStringLiteral("9999 1")),
                                      LeggiRiga(QStringLiteral("nessuno")), LeggiRiga(QStringLiteral("8001 3"))},
                                  {}, avvisi);
    QCOMPARE(v.size(), 2);
    QCOMPARE(v.at(0).Codice, QStringLiteral("VITE"));
    QCOMPARE(v.at(0).UM, QStringLiteral("PZ"));
    QCOMPARE(decimale::ToDouble(v.at(0).Quantita), 2.5);
    QCOMPARE(decimale::ToDouble(v.at(1).Quantita), 3.0);
    QCOMPARE(avvisi.Messaggi(), QStringList{QStringLiteral("Articolo 9999 non registrato")});
}

void TestTerminaliBarcode::porta()
{
    AmbienteTest amb;
    Contesto& c = amb.contesto;
    c.CartellaDitta = amb.CreaDitta(QStringLiteral("Porta"));
    // The firm's folder has no term_ser.txt yet, so there is no port to return.
    QVERIFY(!Porta(c, Terminale::A));
    QFile f(c.CartellaDitta + QStringLiteral("/term_ser.txt"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The port number is taken from the first line; the text after it does not disturb the result.
    f.write("3\r\naltro\r\n");
    // Closing flushes the buffered text to disk, where Porta reads it.
    f.close();
    QCOMPARE(Porta(c, Terminale::B), std::optional<int>(3));
}

QTEST_GUILESS_MAIN(TestTerminaliBarcode)
#include "tst_TerminaliBarcode.moc"
