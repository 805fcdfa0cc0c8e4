// Receipts on serial cash registers: number forms, the three framings, and the byte stream of
// each model for one sale, on a scripted line.
#include <QtTest>

#include "Fixture.h"
#include "core/modOpzioni.h"
#include "documents/RegistratoriSeriali.h"
#include "documents/TestoDispositivo.h"

using namespace RegistratoriSeriali;
using namespace VenditaDettaglio;

namespace {

// Building from numbers allows zero bytes, which would end a plain C string, and values above 127
// such as 145.
QByteArray By(std::initializer_list<int> b)
{
    QByteArray r;
    for (int x : b)
        r.append(char(x));
    return r;
}

// A line whose register answers by script: `risposte` gives, for each send, what arrives after
// it (one entry per Ricevi).
class LineaProva : public seriale::Linea {
public:
    // Everything sent, in order, including the single ACK bytes of model 6.
    QList<QByteArray> invii;
    // Left empty, the register is silent: nothing is queued and Ricevi returns an empty array.
    std::function<QList<QByteArray>(const QByteArray&)> risposte;
    QList<QByteArray> coda;
    int pause = 0;
    int svuotate = 0;
    // Drops the answers still queued. The count lets a test check that the writer clears the line
    // before each attempt.
    void SvuotaRicezione() override
    {
        ++svuotate;
        coda.clear();
    }
    // The answers are queued during the send itself, so a flush has to come before it; one made
    // afterwards would throw the answer away.
    void Invia(const QByteArray& dati) override
    {
        invii << dati;
        if (risposte)
            coda += risposte(dati);
    }
    // An empty array stands for a wait that ran out. The time limit is ignored, so tests of
    // silence finish at once.
    QByteArray Ricevi(int) override { return coda.isEmpty() ? QByteArray() : coda.takeFirst(); }
    // Pauses are added up and not slept, which lets a test check the total.
    void Pausa(int ms) override { pause += ms; }
};

decimale::Numero N(const char* t) { return *decimale::DaTesto(QString::fromLatin1(t)); }

// The rows differ on purpose. The first has quantity 1, for which several models send no quantity
// command; the second has a department above 9; the third has a control byte, a semicolon and a
// quote in its text.
ListaVendita Vendita()
{
    ListaVendita l;
    RigaVendita a;
    a.Codice = QStringLiteral("A1");
    a.Descrizione = QStringLiteral("Vite da legno 3x");  // 16 characters
    a.Quantita = N("1");
    a.Prezzo = *Importo::DaTesto(u"12,5");
    a.Reparto = 3;
    RigaVendita b;
    b.Codice = QStringLiteral("A2");
    b.Descrizione = QStringLiteral("Colla");
    b.Quantita = N("2,5");
    b.Prezzo = *Importo::DaTesto(u"0,5");
    b.Reparto = 12;
    // The copy also keeps the code and the price 0,5 of the second row.
    RigaVendita c = b;
    c.Quantita = N("0,5");
    c.Descrizione = QStringLiteral("Ago\x10;\"x");
    c.Reparto = 2;
    l.Righe << a << b << c;
    return l;
}

// The answers of a register that works: a line ending in EOT (model 2), text (5), any byte (3),
// ACK (4 and 7), ACK and then its reply (6).
QList<QByteArray> Funziona(int modello, const QByteArray& inviato)
{
    switch (modello) {
    // The answer comes in two pieces and the EOT is in the second, so one Ricevi is not enough to
    // see it.
    case 2: return {QByteArray("OK\r\n"), QByteArray("\x04\r")};
    case 5: return {QByteArray(" "), QByteArray("OK")};
    case 3: return {QByteArray("\x06")};
    case 4:
    case 7: return {QByteArray("\x06")};
    // A lone byte 6 is the writer's confirmation and gets no answer; otherwise an extra ACK would
    // be queued. The reply is just DLE STX and a letter, which is enough for the writer to confirm
    // it.
    case 6: return inviato == QByteArray(1, 6) ? QList<QByteArray>{} : QList<QByteArray>{QByteArray(1, 6), QByteArray("\x10\x02r")};
    // Model 1 ends here: its receipts are issued although nothing ever comes back.
    default: return {};
    }
}

// Joins the context, the scripted line and the counters for one register. The line is a member, so
// what was sent can still be examined after the writer has let go of its handle.
struct Cassa {
    AmbienteTest amb;
    Contesto& c = amb.contesto;
    LineaProva linea;
    int aperture = 0;
    int richieste = 0;
    seriale::Impostazioni aperta;
    // 20 in cash and a discount of 1, the amounts found in the closing commands of models 3, 4 and
    // 7.
    Contante contante{Importo::DaUnita(20), Importo::DaUnita(1)};
    Cassa()
    {
        c.Opzioni = modOpzioni::OpzioniPredefinite();
        c.Opzioni.RegistratoreDiCassa.StampareScontrino = true;
        // "E" makes models 1 and 5 send prices in cents; with "L" they send the plain number.
        c.Opzioni.MonetaDefault = QStringLiteral("E");
    }
    EsitoScontrino Scrivi(int modello, ListaVendita& l, Esiti& avvisi, bool apre = true)
    {
        return RegistratoriSeriali::Scrivi(
            c, modello, l,
            [this](const Importo&) {
                ++richieste;
                return contante;
            },
            [this, apre](int, const seriale::Impostazioni& i) -> std::unique_ptr<seriale::Linea> {
                // Counted before the refusal, so an attempt on a port that does not open counts
                // too.
                ++aperture;
                aperta = i;
                if (!apre)
                    return nullptr;
                // The line outlives the writer's handle: hand out a forwarding one.
                struct Inoltro : seriale::Linea {
                    LineaProva& l;
                    explicit Inoltro(LineaProva& x) : l(x) {}
                    void SvuotaRicezione() override { l.SvuotaRicezione(); }
                    void Invia(const QByteArray& d) override { l.Invia(d); }
                    QByteArray Ricevi(int ms) override { return l.Ricevi(ms); }
                    void Pausa(int ms) override { l.Pausa(ms); }
                };
                return std::make_unique<Inoltro>(linea);
            },
            [](const std::function<void()>& f) { f(); }, avvisi);
    }
};

}  // namespace

class TestRegistratoriSeriali : public QObject {
    Q_OBJECT
private slots:
    void forme_data();
    void forme();
    void codiciTasto();
    void cp1252();
    void controlloEla_data();
    void controlloEla();
    void tramaDle();
    void modelli_data();
    void modelli();
    void descrizioniAccorciate();
    void stxTreInviiPoiInterrotto();
    void nakTreVolte();
    void silenzio_data();
    void silenzio();
    void portaChiusa();
    void contanteAnnullato();
    void impostazioni_data();
    void impostazioni();
};

// The plain form uses a point and drops the zero before it (.5), the regional form uses a comma
// and keeps it (0,5), and cents are a whole number with its sign (-2,25 gives -225). Zeros at the
// end of the decimals disappear.
void TestRegistratoriSeriali::forme_data()
{
    QTest::addColumn<QString>("numero");
    QTest::addColumn<QString>("semplice");
    QTest::addColumn<QString>("regionale");
    QTest::addColumn<QString>("centesimi");
    QTest::newRow("3") << "3" << "3" << "3" << "300";
    QTest::newRow("12,5") << "12,5" << "12.5" << "12,5" << "1250";
    QTest::newRow("0,5") << "0,5" << ".5" << "0,5" << "50";
    QTest::newRow("-2,25") << "-2,25" << "-2.25" << "-2,25" << "-225";
    QTest::newRow("zeri in coda") << "1,2500" << "1.25" << "1,25" << "125";
    QTest::newRow("1250") << "1250" << "1250" << "1250" << "125000";
}

void TestRegistratoriSeriali::forme()
{
    QFETCH(QString, numero);
    QFETCH(QString, semplice);
    QFETCH(QString, regionale);
    QFETCH(QString, centesimi);
    const decimale::Numero n = *decimale::DaTesto(numero);
    QCOMPARE(TestoDispositivo::FormaSemplice(n), semplice);
    QCOMPARE(TestoDispositivo::FormaRegionale(n), regionale);
    QCOMPARE(TestoDispositivo::Centesimi(n), centesimi);
}

// One code for each key: digits 1 to 9 are themselves, zero is 10 and the decimal point is 13. Two
// decimals are always entered in these cases, so 3 becomes 3, 13, 10, 10.
void TestRegistratoriSeriali::codiciTasto()
{
    QCOMPARE(TestoDispositivo::CodiciTasto(N("12,5")), By({1, 2, 13, 5, 10}));
    QCOMPARE(TestoDispositivo::CodiciTasto(N("0,5")), By({10, 13, 5, 10}));
    QCOMPARE(TestoDispositivo::CodiciTasto(N("3")), By({3, 13, 10, 10}));
}

// A character that code page 1252 lacks, such as the omega, becomes a question mark. Control
// characters become one blank each, so the length of the text does not change.
void TestRegistratoriSeriali::cp1252()
{
    QCOMPARE(TestoDispositivo::Cp1252(QStringLiteral("€ è Ω")), QByteArray("\x80 \xE8 ?"));
    QCOMPARE(TestoDispositivo::SenzaControlli(QStringLiteral("a\x02" "b\x7F" "c\r")), QStringLiteral("a b c "));
}

// The check is the sum of the text bytes in hexadecimal, padded to four digits: A is 0x41 and
// gives 0041. A larger sum is not cut, so the check can be longer.
void TestRegistratoriSeriali::controlloEla_data()
{
    QTest::addColumn<QByteArray>("testo");
    QTest::addColumn<QByteArray>("controllo");
    QTest::newRow("A") << QByteArray("A") << QByteArray("0041");
    QTest::newRow("vuoto") << QByteArray() << QByteArray("0000");
    // 300 bytes of 255: 76500, five digits kept.
    QTest::newRow("oltre FFFF") << QByteArray(300, char(0xFF)) << QByteArray("12AD4");
}

// The frame is STX, the text, the check and ETX; STX and ETX are not part of the sum.
void TestRegistratoriSeriali::controlloEla()
{
    QFETCH(QByteArray, testo);
    QFETCH(QByteArray, controllo);
    QCOMPARE(TramaELA(testo), QByteArray(1, 2) + testo + controllo + QByteArray(1, 3));
}

void TestRegistratoriSeriali::tramaDle()
{
    // The DLE of the text is doubled and the check covers the doubled text and ETX.
    const QByteArray t = TramaDLE(By({'A', 16, 'B'}));
    // The text is preceded by the bytes 1, 0, 0, 0, which the check also covers. The opening DLE
    // STX and the DLE before ETX are left out of it.
    const QByteArray corpo = By({1, 0, 0, 0, 'A', 16, 16, 'B'});
    char x = 3;
    for (char ch : corpo)
        x ^= ch;
    QCOMPARE(t, By({16, 2}) + corpo + By({16, 3}) + QByteArray(1, x));
    // The two DLE bytes cancel out in the XOR. 'A' ^ 'B' is 3, which cancels the ETX, so the check
    // here is 1.
    QCOMPARE(x, char(1 ^ 'A' ^ 'B' ^ 3));
    // The first character of a field is 32 plus its length: an empty field is a blank, and the 8
    // letters of CONTANTE give 40, the open parenthesis.
    QCOMPARE(Campo(""), QByteArray(" "));
    QCOMPARE(Campo("CONTANTE"), QByteArray("(CONTANTE"));
}

// For models 3, 4 and 7 the strings are sequences of such fields, so the mark before a text gives
// its length: "," is 12, "%" is 5, and a blank is an empty field. A change to a text here needs a
// matching mark.
void TestRegistratoriSeriali::modelli_data()
{
    QTest::addColumn<int>("modello");
    QTest::addColumn<QString>("moneta");
    QTest::addColumn<QList<QByteArray>>("invii");
    const QByteArray cr(1, '\r');
    // Texts are in capitals and cut to 10 characters. The quote inside the third one becomes a
    // blank because quotes enclose the description.
    QTest::newRow("1 euro") << 1 << "E"
                            << QList<QByteArray>{"\"VITE DA LE\"1*1250H3R", "\"COLLA\"2.5*50H1R", "\"AGO ; X\".5*50H2R", "1T"};
    QTest::newRow("1 lire") << 1 << "L"
                            << QList<QByteArray>{"\"VITE DA LE\"1*12.5H3R", "\"COLLA\"2.5*.5H1R", "\"AGO ; X\".5*.5H2R", "1T"};
    // Quantity goes in a command of its own before the price, and is left out when it is 1. This
    // model keeps the decimal point in prices even in euro, unlike model 5.
    QTest::newRow("2") << 2 << "E"
                       << QList<QByteArray>{"KR12.5R3VITE DA LEGNO 3" + cr, "KR2.5* " + cr, "KR.5R1COLLA" + cr, "KR.5* " + cr,
                                            "KR.5R2AGO ;\"X" + cr, "KRT2" + cr};
    QTest::newRow("5 euro") << 5 << "E"
                            << QList<QByteArray>{"KR1250R3VITE DA LEGNO 3" + cr, "KR2.5* " + cr, "KR50R1COLLA" + cr, "KR.5* " + cr,
                                                 "KR50R2AGO ;\"X" + cr, "KRT1" + cr};
    QTest::newRow("5 lire") << 5 << "L"
                            << QList<QByteArray>{"KR12.5R3VITE DA LEGNO 3" + cr, "KR2.5* " + cr, "KR.5R1COLLA" + cr, "KR.5* " + cr,
                                                 "KR.5R2AGO ;\"X" + cr, "KRT1" + cr};
    QTest::newRow("3") << 3 << "E"
                       << QList<QByteArray>{TramaSTX("p!3"),
                                            TramaSTX("q!0"),
                                            TramaSTX("q\"10!3$12.5!1      /Vite da legno 3"),
                                            TramaSTX("q\"10!1\".5#2.5      %Colla"),
                                            TramaSTX("q\"10!2\".5\".5      'Ago ;\"x"),
                                            TramaSTX("q\"30!1"),
                                            TramaSTX("q\"50\"20")};
    // The amount sent first is the total of the row: 2,5 * 0,5 = 1.25 for the second and 0,5 * 0,5
    // = .25 for the third.
    QTest::newRow("4") << 4 << "E"
                       << QList<QByteArray>{TramaELA("$1322"),
                                            TramaELA("$1325$12.5,Vite da legn \"1*!0"),
                                            TramaELA("$1325$1.25%Colla $2.5*!0"),
                                            TramaELA("$1325#.25'Ago ;\"x #.5*!0"),
                                            TramaELA("$1327!1 "),
                                            TramaELA("$1329\"20(CONTANTE"),
                                            TramaELA("$1323"),
                                            TramaELA("#912!1")};
    // Numbers have the regional form with a comma, and department 12 is sent as it is.
    QTest::newRow("7") << 7 << "E"
                       << QList<QByteArray>{TramaELA("$1020!1"),
                                            TramaELA("$1021!1!1!3  ,Vite da legn$12,5!1"),
                                            TramaELA("$1021!1!1\"12  %Colla#0,5#2,5"),
                                            TramaELA("$1021!1!1!2  'Ago ;\"x#0,5#0,5"),
                                            TramaELA("$1028"),
                                            TramaELA("$1025!2!1&Sconto!1 "),
                                            TramaELA("$1030!1!1(CONTANTE\"20")};
    const QByteArray ack(1, 6);
    // Each frame is followed by the writer's own ACK. The byte after 19 is the length of the text,
    // 17 for the first because a blank is added. Prices end with 74 plus the department, so 77 is
    // department 3; quantities end with 27 and are left out when they are 1.
    QTest::newRow("6") << 6 << "E"
                       << QList<QByteArray>{TramaDLE("A*" + By({19, 17}) + "VITE DA LEGNO 3X " + By({145})), ack,
                                            TramaDLE("A" + By({1, 2, 13, 5, 10, 77})), ack,
                                            TramaDLE("A*" + By({19, 5}) + "COLLA" + By({145})), ack,
                                            TramaDLE("A" + By({2, 13, 5, 10, 27})), ack,
                                            TramaDLE("A" + By({10, 13, 5, 10, 75})), ack,
                                            TramaDLE("A*" + By({19, 7}) + "AGO ;\"X" + By({145})), ack,
                                            TramaDLE("A" + By({10, 13, 5, 10, 27})), ack,
                                            TramaDLE("A" + By({10, 13, 5, 10, 76})), ack,
                                            TramaDLE("A1"), ack};
}

void TestRegistratoriSeriali::modelli()
{
    QFETCH(int, modello);
    QFETCH(QString, moneta);
    QFETCH(QList<QByteArray>, invii);
    Cassa k;
    k.c.Opzioni.MonetaDefault = moneta;
    k.linea.risposte = [modello](const QByteArray& b) { return Funziona(modello, b); };
    ListaVendita l = Vendita();
    Esiti avvisi;
    QCOMPARE(k.Scrivi(modello, l, avvisi), EsitoScontrino::Emesso);
    QCOMPARE(avvisi.Messaggi(), QStringList());
    QCOMPARE(k.linea.invii, invii);
    // One opening serves the whole receipt.
    QCOMPARE(k.aperture, 1);
    // The cash amount is requested just for the models that send it to the register.
    QCOMPARE(k.richieste, (modello == 3 || modello == 4 || modello == 7) ? 1 : 0);
    // The department outside 1 to 9 is set to 1 in the row itself (model 7 only raises one below 1).
    QCOMPARE(l.Righe.at(1).Reparto, qint16(modello == 7 ? 12 : 1));
}

void TestRegistratoriSeriali::descrizioniAccorciate()
{
    Cassa k;
    k.linea.risposte = [](const QByteArray& b) { return Funziona(6, b); };
    ListaVendita l = Vendita();
    Esiti avvisi;
    QCOMPARE(k.Scrivi(6, l, avvisi), EsitoScontrino::Emesso);
    // The row itself is rewritten: capitals, and a blank after the 16 characters.
    QCOMPARE(l.Righe.at(0).Descrizione, QStringLiteral("VITE DA LEGNO 3X "));
    // Nine frames are sent, so the total is 90 + 180 + 1600 = 1870 ms.
    QCOMPARE(k.linea.pause, 10 * 9 + 20 * 9 + 200 * 8);  // no pause after the closing "A1"
    // A new sale is needed because the first call has already changed the descriptions in its
    // rows.
    ListaVendita l4 = Vendita();
    k.linea.risposte = [](const QByteArray& b) { return Funziona(4, b); };
    QCOMPARE(k.Scrivi(4, l4, avvisi), EsitoScontrino::Emesso);
    QCOMPARE(l4.Righe.at(0).Descrizione, QStringLiteral("Vite da legn"));
    // The settings are those of the latest opening, made for model 4.
    QCOMPARE(k.aperta.XonXoff, true);
    QCOMPARE(k.aperta.DtrRts, true);
    QCOMPARE(k.aperta.ScartaNulli, true);
}

void TestRegistratoriSeriali::stxTreInviiPoiInterrotto()
{
    // Model 3 meets silence: the same frame three times, then the message; the sale stops.
    Cassa k;
    ListaVendita l = Vendita();
    Esiti avvisi;
    QCOMPARE(k.Scrivi(3, l, avvisi), EsitoScontrino::Interrotto);
    QCOMPARE(k.linea.invii, QList<QByteArray>(3, TramaSTX("p!3")));
    // The line is cleared before each attempt, so that a late answer to one send is not taken for
    // the answer to the next.
    QCOMPARE(k.linea.svuotate, 3);
    QCOMPARE(avvisi.Messaggi(), QStringList{QStringLiteral("Nessuna risposta dal registratore")});
}

void TestRegistratoriSeriali::nakTreVolte()
{
    // Model 4: a command refused three times gives its message and the receipt goes on.
    Cassa k;
    // Only the opening command is refused, all others are accepted. This gives exactly one message
    // and lets the test see that the last command still goes out.
    k.linea.risposte = [](const QByteArray& b) {
        return b == TramaELA("$1322") ? QList<QByteArray>{QByteArray(1, 21)} : QList<QByteArray>{QByteArray(1, 6)};
    };
    ListaVendita l = Vendita();
    Esiti avvisi;
    QCOMPARE(k.Scrivi(4, l, avvisi), EsitoScontrino::Emesso);
    QCOMPARE(avvisi.Messaggi(), QStringList{QStringLiteral("Il registratore non riceve correttamente i comandi")});
    QCOMPARE(k.linea.invii.count(TramaELA("$1322")), 3);
    QCOMPARE(k.linea.invii.last(), TramaELA("#912!1"));
}

// Model 4 repeats its command three times before giving up; models 2, 5 and 6 send once.
void TestRegistratoriSeriali::silenzio_data()
{
    QTest::addColumn<int>("modello");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<int>("invii");
    QTest::newRow("2") << 2 << "Nessuna risposta dal registratore" << 1;
    QTest::newRow("5") << 5 << "Il registratore di cassa non risponde" << 1;
    QTest::newRow("4") << 4 << "Nessuna risposta dal registratore" << 3;
    QTest::newRow("6") << 6 << "Nessuna risposta dal registratore" << 1;
}

// Silence interrupts the sale at the first command. For model 4 this differs from a refusal, after
// which the receipt goes on.
void TestRegistratoriSeriali::silenzio()
{
    QFETCH(int, modello);
    QFETCH(QString, messaggio);
    QFETCH(int, invii);
    Cassa k;
    ListaVendita l = Vendita();
    Esiti avvisi;
    QCOMPARE(k.Scrivi(modello, l, avvisi), EsitoScontrino::Interrotto);
    QCOMPARE(avvisi.Messaggi(), QStringList{messaggio});
    QCOMPARE(k.linea.invii.size(), invii);
}

// Nothing has been sent when the port fails to open, so the result is NonInviato and not
// Interrotto.
void TestRegistratoriSeriali::portaChiusa()
{
    Cassa k;
    ListaVendita l = Vendita();
    Esiti avvisi;
    QCOMPARE(k.Scrivi(1, l, avvisi, false), EsitoScontrino::NonInviato);
    QCOMPARE(avvisi.Messaggi(), QStringList{QStringLiteral("Impossibile aprire la porta di comunicazione: probabilmente è già aperta")});
}

void TestRegistratoriSeriali::contanteAnnullato()
{
    // Cash 0 (the dialog closed): nothing sent, the port not even opened; so for an option off.
    Cassa k;
    k.contante = {Importo(), Importo()};
    ListaVendita l = Vendita();
    Esiti avvisi;
    // These are the models that ask for the cash amount; the question comes before the opening,
    // which is why the count below stays at 0.
    for (int modello : {3, 4, 7})
        QCOMPARE(k.Scrivi(modello, l, avvisi), EsitoScontrino::NonInviato);
    // Model 1 does not ask for cash, so here it is the option alone that stops the receipt.
    k.c.Opzioni.RegistratoreDiCassa.StampareScontrino = false;
    QCOMPARE(k.Scrivi(1, l, avvisi), EsitoScontrino::NonInviato);
    QCOMPARE(k.aperture, 0);
    QVERIFY(avvisi.Messaggi().isEmpty());
}

// With the ISSarema option empty each model has its own settings; for model 1 a text in the option
// takes their place unchanged.
void TestRegistratoriSeriali::impostazioni_data()
{
    QTest::addColumn<int>("modello");
    QTest::addColumn<QString>("opzione");
    QTest::addColumn<QString>("testo");
    QTest::newRow("1 proprio") << 1 << "" << "9600,n,8,1";
    QTest::newRow("1 opzione") << 1 << "4800,E,7,2" << "4800,E,7,2";
    QTest::newRow("2") << 2 << "" << "2400,n,7,1";
    QTest::newRow("3") << 3 << "" << "9600,n,8,2";
    QTest::newRow("5") << 5 << "" << "2400,e,7,1";
}

void TestRegistratoriSeriali::impostazioni()
{
    QFETCH(int, modello);
    QFETCH(QString, opzione);
    QFETCH(QString, testo);
    Cassa k;
    k.c.Opzioni.RegistratoreDiCassa.ISSarema = opzione;
    QCOMPARE(TestoImpostazioni(k.c, modello), testo);
    const auto i = seriale::LeggiTesto(testo);
    QVERIFY(i);
    // The first field of the text is the speed: for 4800,E,7,2 the parsed value must be 4800.
    QCOMPARE(i->Velocita, testo.section(u',', 0, 0).toInt());
}

QTEST_GUILESS_MAIN(TestRegistratoriSeriali)
#include "tst_RegistratoriSeriali.moc"
