// The real serial port on a pseudo-terminal pair, with a register simulator on the other end
// that speaks the ELA and the DLE framings: it answers, refuses or stays silent.
#include <QtTest>

#include <atomic>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "Fixture.h"
#include "core/modOpzioni.h"
#include "documents/RegistratoriSeriali.h"

using namespace RegistratoriSeriali;
using namespace VenditaDettaglio;

namespace {

// Each behaviour still records the frame it received. Risponde sends byte 6, plus a reply for
// model 6, Rifiuta sends byte 21, and Tace writes nothing, so the sender runs into its own
// timeout.
enum class Comportamento { Risponde, Rifiuta, Tace };

// The register's end of the pair: reads frames and answers them by protocol.
class Simulatore {
public:
    // The thread starts last because Gira reads m_master, which has no valid value until openpty
    // has filled it.
    Simulatore(int modello, Comportamento c) : m_modello(modello), m_comportamento(c)
    {
        // Raw mode stops the terminal layer from echoing, editing or translating bytes. The
        // framings use control bytes such as 2, 3, 16 and 21, which have to pass unchanged.
        termios t{};
        cfmakeraw(&t);
        QVERIFY(openpty(&m_master, &m_slave, m_nome, &t, nullptr) == 0);
        m_filo = std::thread([this] { Gira(); });
    }
    ~Simulatore()
    {
        // The order matters: the flag ends the loop in Leggi, join waits for the thread to leave,
        // and only then are the descriptors closed, so the thread cannot poll a closed one.
        m_fine = true;
        m_filo.join();
        ::close(m_master);
        ::close(m_slave);
    }
    QString Dispositivo() const { return QString::fromLocal8Bit(m_nome); }
    // Returns a copy taken under the lock, since the thread may still be appending while the test
    // reads.
    QList<QByteArray> Trame() const
    {
        std::lock_guard<std::mutex> g(m_mutex);
        return m_trame;
    }

private:
    // Gives the next byte as 0 to 255, or -1 once the simulator is stopping. Reading into an
    // unsigned char keeps a byte such as 255 from looking like -1.
    int Leggi()
    {
        while (!m_fine) {
            // The 20 ms limit bounds how long the destructor waits in join when no data comes.
            pollfd p{m_master, POLLIN, 0};
            if (::poll(&p, 1, 20) > 0) {
                unsigned char b;
                if (::read(m_master, &b, 1) == 1)
                    return b;
            }
        }
        return -1;
    }
    // A failed or short write is put in the same list as the frames, so it shows up as a wrong
    // frame count in the test.
    void Scrivi(const QByteArray& b)
    {
        if (::write(m_master, b.constData(), size_t(b.size())) != b.size())
            Registra("scrittura non riuscita");
    }
    void Registra(const QByteArray& t)
    {
        std::lock_guard<std::mutex> g(m_mutex);
        m_trame << t;
    }

    // Bytes that do not open a frame of the chosen model are read and dropped. A frame is recorded
    // before it is answered, so a sender that has its answer can already find the frame in Trame.
    void Gira()
    {
        while (!m_fine) {
            int b = Leggi();
            if (b < 0)
                return;
            QByteArray trama(1, char(b));
            // An ELA frame runs from byte 2 to the first byte 3. Its check digits are kept as
            // received and not verified here; the test compares the whole frame with TramaELA.
            if (m_modello == 4 && b == 2) {
                while ((b = Leggi()) >= 0 && b != 3)
                    trama.append(char(b));
                trama.append(char(3));
                Registra(trama);
                if (m_comportamento == Comportamento::Risponde)
                    Scrivi(QByteArray(1, 6));
                else if (m_comportamento == Comportamento::Rifiuta)
                    Scrivi(QByteArray(1, 21));
            } else if (m_modello == 6 && b == 16) {
                // DLE STX ... DLE ETX check; a doubled DLE inside is text.
                for (;;) {
                    b = Leggi();
                    if (b < 0)
                        return;
                    trama.append(char(b));
                    if (b == 16) {
                        // The byte after a DLE is consumed together with it. In 16 16 3 the first
                        // two bytes form a doubled DLE and the 3 is then plain text, not the end
                        // of the frame.
                        const int dopo = Leggi();
                        trama.append(char(dopo));
                        if (dopo == 3) {
                            // The check byte follows ETX and can have any value, 16 included, so
                            // it is read outside the DLE test.
                            trama.append(char(Leggi()));
                            break;
                        }
                    }
                }
                Registra(trama);
                if (m_comportamento == Comportamento::Risponde) {
                    Scrivi(QByteArray(1, 6));
                    // The literal is split so that the A does not become part of the hexadecimal
                    // escape before it. The length 7 counts DLE, STX, O, K, DLE, ETX and the last
                    // byte.
                    Scrivi(QByteArray("\x10\x02" "OK\x10\x03" "A", 7));
                    // The writer must confirm the reply with a lone byte 6. It is consumed here
                    // and is not counted as a frame; anything else adds an entry that upsets the
                    // count.
                    if (Leggi() != 6)
                        Registra("manca l'ACK");
                } else if (m_comportamento == Comportamento::Rifiuta)
                    Scrivi(QByteArray(1, 21));
            }
        }
    }

    int m_modello;
    Comportamento m_comportamento;
    // Holding the slave side open here too keeps the master readable when the code under test
    // closes its own handle.
    int m_master = -1, m_slave = -1;
    char m_nome[128] = {};
    // Atomic because the destructor sets it while the thread reads it.
    std::atomic<bool> m_fine{false};
    std::thread m_filo;
    mutable std::mutex m_mutex;
    QList<QByteArray> m_trame;
};

// One row is enough to go through a whole receipt. The byte 16 inside the description is there to
// try the DLE framing.
ListaVendita Vendita()
{
    ListaVendita l;
    RigaVendita r;
    r.Codice = QStringLiteral("A1");
    r.Descrizione = QStringLiteral("Chiave\x10inglese");
    r.Quantita = *decimale::DaTesto(u"2");
    r.Prezzo = *Importo::DaTesto(u"7,5");
    r.Reparto = 2;
    l.Righe << r;
    return l;
}

}  // namespace

class TestRegistratoreSimulato : public QObject {
    Q_OBJECT
private slots:
    void scontrino_data();
    void scontrino();
    void impostazioniNonApplicabili_data();
    void impostazioniNonApplicabili();
    void letturaTesto_data();
    void letturaTesto();
};

// Five ELA commands accepted give 5 frames, and refused three times each they give 5 * 3 = 15.
// With DLE the row takes three frames (description, quantity, price) and the closing one makes 4;
// a refusal or silence stops the sale at the first.
void TestRegistratoreSimulato::scontrino_data()
{
    QTest::addColumn<int>("modello");
    QTest::addColumn<int>("comportamento");
    QTest::addColumn<int>("esito");
    QTest::addColumn<QStringList>("messaggi");
    QTest::addColumn<int>("trame");
    QTest::newRow("ELA risponde") << 4 << int(Comportamento::Risponde) << int(EsitoScontrino::Emesso) << QStringList{} << 5;
    // Every command refused three times: each gives its message and the receipt goes on.
    QTest::newRow("ELA rifiuta") << 4 << int(Comportamento::Rifiuta) << int(EsitoScontrino::Emesso)
                                 << QStringList(5, QStringLiteral("Il registratore non riceve correttamente i comandi")) << 15;
    QTest::newRow("DLE risponde") << 6 << int(Comportamento::Risponde) << int(EsitoScontrino::Emesso) << QStringList{} << 4;
    QTest::newRow("DLE rifiuta") << 6 << int(Comportamento::Rifiuta) << int(EsitoScontrino::Interrotto)
                                 << QStringList{QStringLiteral("Si è verificato un errore o il registratore non funziona correttamente")} << 1;
    QTest::newRow("DLE tace") << 6 << int(Comportamento::Tace) << int(EsitoScontrino::Interrotto)
                              << QStringList{QStringLiteral("Nessuna risposta dal registratore")} << 1;
}

void TestRegistratoreSimulato::scontrino()
{
    QFETCH(int, modello);
    QFETCH(int, comportamento);
    QFETCH(int, esito);
    QFETCH(QStringList, messaggi);
    QFETCH(int, trame);
    AmbienteTest amb;
    Contesto& c = amb.contesto;
    // The defaults replace the whole options object, so the printing flag must be set after this
    // line or it would be lost.
    c.Opzioni = modOpzioni::OpzioniPredefinite();
    c.Opzioni.RegistratoreDiCassa.StampareScontrino = true;
    Simulatore sim(modello, Comportamento(comportamento));
    ListaVendita l = Vendita();
    Esiti avvisi;
    // The cash question answers 20 with no discount, the opener goes to the simulator's device
    // whatever port it is asked for, and the last function runs the work at once in the calling
    // thread. That is why the messages can be compared right after the call.
    const EsitoScontrino e = Scrivi(
        c, modello, l, [](const Importo&) { return Contante{Importo::DaUnita(20), Importo()}; },
        [&](int, const seriale::Impostazioni& i) { return seriale::Apri(sim.Dispositivo(), i); },
        [](const std::function<void()>& f) { f(); }, avvisi);
    QCOMPARE(int(e), esito);
    QCOMPARE(avvisi.Messaggi(), messaggi);
    const QList<QByteArray> ricevute = sim.Trame();
    QCOMPARE(ricevute.size(), trame);
    // In the expected DLE frame the byte 0x0E is the length of the text: CHIAVE INGLESE has 6 + 1
    // + 7 = 14 characters.
    if (modello == 6) {
        // The DLE of the description reached the register as a blank: a text cannot end a frame.
        QCOMPARE(ricevute.first(), TramaDLE(QByteArray("A*\x13\x0E" "CHIAVE INGLESE\x91")));
    } else
        QCOMPARE(ricevute.first(), TramaELA("$1322"));
}

// All these texts can be parsed; the column tells whether a port accepts them. termios has
// character sizes from 5 to 8 bits, one or two stop bits, and no constant for 14400 baud.
void TestRegistratoreSimulato::impostazioniNonApplicabili_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<bool>("apre");
    QTest::newRow("9600,N,8,1") << "9600,N,8,1" << true;
    QTest::newRow("segno") << "9600,M,7,1" << true;
    QTest::newRow("4 bit") << "9600,N,4,1" << false;
    QTest::newRow("1.5 stop") << "9600,N,8,1.5" << false;
    QTest::newRow("14400") << "14400,N,8,1" << false;
}

// Parsing is verified first, so a refusal by Apri comes from applying the settings and not from
// reading them. A device that does not exist must also give an empty result.
void TestRegistratoreSimulato::impostazioniNonApplicabili()
{
    QFETCH(QString, testo);
    QFETCH(bool, apre);
    Simulatore sim(4, Comportamento::Tace);
    const auto i = seriale::LeggiTesto(testo);
    QVERIFY(i);
    QCOMPARE(bool(seriale::Apri(sim.Dispositivo(), *i)), apre);
    QVERIFY(!seriale::Apri(QStringLiteral("/dev/nessuna-porta"), *i));
}

// Each invalid row breaks one thing: missing fields, an unknown parity letter, an unknown number
// of stop bits.
void TestRegistratoreSimulato::letturaTesto_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<bool>("valido");
    QTest::newRow("minuscole") << "2400,e,7,1" << true;
    QTest::newRow("senza virgole") << "9600" << false;
    QTest::newRow("parita ignota") << "9600,X,8,1" << false;
    QTest::newRow("stop ignoto") << "9600,N,8,3" << false;
}

void TestRegistratoreSimulato::letturaTesto()
{
    QFETCH(QString, testo);
    QFETCH(bool, valido);
    const auto i = seriale::LeggiTesto(testo);
    QCOMPARE(bool(i), valido);
    // Only the lower case row looks at the fields: the parity letter e must come out as E.
    if (i && testo == u"2400,e,7,1") {
        QCOMPARE(i->Parita, 'E');
        QCOMPARE(i->BitDati, 7);
    }
}

QTEST_GUILESS_MAIN(TestRegistratoreSimulato)
#include "tst_RegistratoreSimulato.moc"
