/*
 * Turns a sale list into the command sequence of one of seven serial cash registers and sends it
 * one command at a time. Scrivi asks for cash where the model needs it, has ComandiModello build
 * the whole sequence before the port is opened, then lets `esegui` run the exchange, in which
 * Invia picks the framing and the wait for the answer by model. A register that stops answering
 * raises Interruzione, caught inside that exchange and turned into a notice and the outcome
 * Interrotto. The outcome and the notices are shared by reference with the exchange, so `esegui`
 * must not return before it has ended.
 */
#include "documents/RegistratoriSeriali.h"

#include <QElapsedTimer>
#include <exception>

#include "core/Contesto.h"
#include "documents/TestoDispositivo.h"

namespace RegistratoriSeriali {

namespace {

using namespace TestoDispositivo;
using VenditaDettaglio::Contante;
using VenditaDettaglio::EsitoScontrino;
using VenditaDettaglio::ListaVendita;
using VenditaDettaglio::RigaVendita;

constexpr char STX = 2, ETX = 3, EOT = 4, ACK = 6, DLE = 16, NAK = 21, ESC = 27, CR = 13;

// The register stopped answering: the exchange ends with this message.
struct Interruzione {
    QString messaggio;
};

QByteArray B(const QString& testo) { return Cp1252(testo); }
// The length is taken after the conversion to Cp1252, so it counts the bytes actually sent.
QByteArray F(const QString& testo) { return Campo(Cp1252(testo)); }
QByteArray Byte(int b) { return QByteArray(1, char(b)); }
// Tests the normalized form rather than the digits as stored.
bool Uno(const decimale::Numero& q) { return decimale::Normalizzato(q).cifre == 1 && decimale::Normalizzato(q).scala == 0; }

// A description as a register may print it: no control characters.
QString Testo(const QString& descrizione, int lunghezza, bool maiuscole)
{
    QString t = SenzaControlli(descrizione.left(lunghezza));
    return maiuscole ? t.toUpper() : t;
}

// Prices of models 1 and 5: cents unless the firm keeps lire.
QString PrezzoSaremaSweda(Contesto& c, const Importo& prezzo)
{
    return c.Opzioni.MonetaDefault == u"L" ? FormaSemplice(Numero(prezzo)) : Centesimi(Numero(prezzo));
}

// The commands in sending order, each one an exchange of its own. The default -1 matches no index.
struct Comandi {
    QList<QByteArray> testi;
    int chiusura = -1;  // the index of the closing command of model 6 (no pause after it)
};

// Builds the sequence without touching the port. It also writes to the caller's rows: corrected
// departments for each model, shortened descriptions for models 3, 4, 6 and 7.
Comandi ComandiModello(Contesto& c, int modello, ListaVendita& lista, const Contante& cassa)
{
    const bool chiudere = c.Opzioni.RegistratoreDiCassa.ChiudereScontrino;
    Comandi k;
    QList<QByteArray>& t = k.testi;
    for (RigaVendita& r : lista.Righe) {
        // Model 7 sends the department as a length-prefixed field and has no upper limit here. The
        // others are held to 1..9, which keeps it to one digit, or to one byte of a fixed range
        // for model 6.
        if (modello == 7) {
            if (r.Reparto < 1)
                r.Reparto = 1;
        } else if (r.Reparto < 1 || r.Reparto > 9)
            r.Reparto = 1;
    }
    switch (modello) {
    case 1:
        for (const RigaVendita& r : lista.Righe) {
            QByteArray riga;
            // A quote inside the description would end the quoted text early, so it becomes a
            // space. "Pane", quantity 2, price 1.50 in cents and department 3 give "PANE"2*150H3R.
            if (!r.Descrizione.trimmed().isEmpty())
                riga += '"' + B(Testo(r.Descrizione, 10, true).replace(u'"', u' ')) + '"';
            riga += B(FormaSemplice(r.Quantita)) + '*';
            riga += B(PrezzoSaremaSweda(c, r.Prezzo)) + 'H';
            riga += QByteArray::number(r.Reparto) + 'R';
            t << riga;
        }
        if (chiudere)
            t << "1T";
        break;
    case 2:
    case 5:
        for (const RigaVendita& r : lista.Righe) {
            // Any quantity but 1 is sent: a register told nothing sells one whole unit.
            if (!Uno(r.Quantita))
                t << "KR" + B(FormaSemplice(r.Quantita)) + "* ";
            // The two models share the command layout but not the price: model 2 takes it in plain
            // form, model 5 by the rule of model 1.
            const QString prezzo = modello == 2 ? FormaSemplice(Numero(r.Prezzo)) : PrezzoSaremaSweda(c, r.Prezzo);
            QByteArray riga = "KR" + B(prezzo) + 'R' + QByteArray::number(r.Reparto);
            if (!r.Descrizione.trimmed().isEmpty())
                riga += B(Testo(r.Descrizione, 15, true));
            t << riga;
        }
        if (chiudere)
            t << (modello == 2 ? "KRT2" : "KRT1");
        break;
    case 3:
        // Models 3, 4 and 7 use length-prefixed fields: "3" goes out as "!3", since 32 + 1 is the
        // code of "!". A lone space is therefore a field of length zero, and the six spaces in the
        // row command below are six empty fields.
        t << "p" + F(QStringLiteral("3")) << "q" + F(QStringLiteral("0"));
        for (RigaVendita& r : lista.Righe) {
            r.Descrizione = r.Descrizione.left(15);
            t << "q" + F(QStringLiteral("10")) + F(QString::number(r.Reparto)) + F(FormaSemplice(Numero(r.Prezzo))) +
                     F(FormaSemplice(r.Quantita)) + QByteArray(6, ' ') + F(Testo(r.Descrizione, 15, false));
        }
        if (!cassa.Sconto.Zero())
            t << "q" + F(QStringLiteral("30")) + F(FormaSemplice(Numero(cassa.Sconto)));
        // Sent whatever ChiudereScontrino says: models 3, 4 and 7 end with the payment and do not
        // look at that option.
        t << "q" + F(QStringLiteral("50")) + F(FormaSemplice(Numero(cassa.Contanti)));
        break;
    case 4:
        t << "$1322";
        for (RigaVendita& r : lista.Righe) {
            r.Descrizione = r.Descrizione.left(12);
            // This model gets the row's amount where the others get the price; the quantity
            // travels as text with "*" after it, "2*" for two.
            t << "$1325" + F(FormaSemplice(Numero(VenditaDettaglio::ImportoRiga(r)))) + F(Testo(r.Descrizione, 12, false)) + ' ' +
                     F(FormaSemplice(r.Quantita) + u'*') + F(QStringLiteral("0"));
        }
        if (!cassa.Sconto.Zero())
            t << "$1327" + F(FormaSemplice(Numero(cassa.Sconto))) + ' ';
        t << "$1329" + F(FormaSemplice(Numero(cassa.Contanti))) + F(QStringLiteral("CONTANTE"));
        t << "$1323";
        t << "#912" + F(QStringLiteral("1"));
        break;
    case 7:
        // The fields written out by hand follow the rule of Campo: "!1" is "1" with its length
        // byte, and "&Sconto" below is a text of six letters, 32 + 6 being the code of "&".
        // Changing such a text means changing the character before it.
        t << "$1020!1";
        for (RigaVendita& r : lista.Righe) {
            r.Descrizione = r.Descrizione.left(12);
            t << "$1021!1!1" + F(QString::number(r.Reparto)) + "  " + F(Testo(r.Descrizione, 12, false)) +
                     F(FormaRegionale(Numero(r.Prezzo))) + F(FormaRegionale(r.Quantita));
        }
        if (!cassa.Sconto.Zero())
            t << "$1028" << "$1025!2!1&Sconto" + F(FormaRegionale(Numero(cassa.Sconto))) + ' ';
        t << "$1030!1!1" + F(QStringLiteral("CONTANTE")) + F(FormaRegionale(Numero(cassa.Contanti)));
        break;
    case 6:
        for (RigaVendita& r : lista.Righe) {
            if (!r.Descrizione.trimmed().isEmpty()) {
                QString testo = r.Descrizione.left(25).toUpper();
                // The length is sent as a byte, and 16 is the value of DLE, which frames the
                // messages; one more space makes it 17.
                if (testo.size() == 16)
                    testo += u' ';
                r.Descrizione = testo;
                const QByteArray b = B(SenzaControlli(testo));
                t << "A*" + Byte(19) + Byte(int(b.size())) + b + Byte(145);
            }
            if (!Uno(r.Quantita))
                t << "A" + CodiciTasto(r.Quantita) + Byte(ESC);
            // The department is part of the key code: 75 for department 1 up to 83 for department
            // 9, which relies on the limits set at the top.
            t << "A" + CodiciTasto(Numero(r.Prezzo)) + Byte(74 + r.Reparto);
        }
        if (chiudere) {
            // Taken before the append, so it is the index the closing command is about to get.
            k.chiusura = int(t.size());
            t << "A1";
        }
        break;
    default: break;
    }
    return k;
}

// Model 2: the answer as lines ended by CR (or CR LF), until one begins with EOT; each line
// is awaited at most the answer time.
void RigheFinoEot(seriale::Linea& l)
{
    QByteArray ricevuti;
    for (;;) {
        qsizetype fine;
        while ((fine = ricevuti.indexOf(CR)) < 0) {
            const QByteArray altri = l.Ricevi(AttesaRisposta);
            if (altri.isEmpty())
                throw Interruzione{TestoNessunaRisposta()};
            ricevuti += altri;
        }
        QByteArray riga = ricevuti.left(fine);
        // What follows the CR stays in the buffer, since one read may bring several lines or part
        // of the next.
        ricevuti.remove(0, fine + 1);
        // With CR LF endings the LF is left at the head of the next line, where it would hide an
        // EOT.
        if (riga.startsWith('\n'))
            riga.remove(0, 1);
        if (riga.startsWith(EOT))
            return;
    }
}

// Model 5: something other than blanks within the answer time, then what follows it.
void RispostaSweda(seriale::Linea& l)
{
    l.Pausa(50);
    QElapsedTimer t;
    t.start();
    QByteArray ricevuti;
    while (ricevuti.trimmed().isEmpty()) {
        // The answer time covers the whole wait, not each read: if blanks have used 1500 ms, the
        // next read gets 2500.
        const qint64 resta = AttesaRisposta - t.elapsed();
        const QByteArray altri = resta > 0 ? l.Ricevi(int(resta)) : QByteArray();
        if (altri.isEmpty())
            throw Interruzione{QStringLiteral("Il registratore di cassa non risponde")};
        ricevuti += altri;
    }
    l.Pausa(50);
    // Takes what has arrived after the answer and drops it, so it is not read as the answer to the
    // next command.
    l.Ricevi(0);
    l.Pausa(200);
}

void Invia(seriale::Linea& l, int modello, const Comandi& k, Esiti& avvisi)
{
    for (int i = 0; i < k.testi.size(); ++i) {
        const QByteArray& testo = k.testi.at(i);
        switch (modello) {
        // Model 1 is sent unframed and no answer is awaited, so a silent register goes unnoticed
        // here.
        case 1: l.Invia(testo); break;
        case 2:
            l.Invia(testo + CR);
            RigheFinoEot(l);
            break;
        case 5:
            l.Invia(testo + CR);
            RispostaSweda(l);
            break;
        case 3:
            // InviaSTX never reports a refusal, so silence is the only case to handle.
            if (InviaSTX(l, testo) == Risposta::Nessuna)
                throw Interruzione{TestoNessunaRisposta()};
            break;
        case 4:
        case 7:
            switch (InviaELA(l, testo)) {
            case Risposta::Nessuna: throw Interruzione{TestoNessunaRisposta()};
            // A refusal here only adds a notice and the next command is still sent, unlike model 6
            // below, where it ends the exchange.
            case Risposta::Rifiutata: avvisi.Avvisa(QStringLiteral("Il registratore non riceve correttamente i comandi")); break;
            case Risposta::Ricevuta: break;
            }
            break;
        case 6:
            switch (InviaDLE(l, testo)) {
            case Risposta::Nessuna: throw Interruzione{TestoNessunaRisposta()};
            case Risposta::Rifiutata:
                throw Interruzione{QStringLiteral("Si è verificato un errore o il registratore non funziona correttamente")};
            case Risposta::Ricevuta: break;
            }
            if (i != k.chiusura)
                l.Pausa(200);
            break;
        default: break;
        }
    }
}

}  // namespace

bool ModelloSeriale(int modello) { return modello >= 1 && modello <= 7; }

QString TestoImpostazioni(Contesto& c, int modello)
{
    const OpzioniRegistratoreDiCassa& r = c.Opzioni.RegistratoreDiCassa;
    // An option left empty falls back to the model's own text: with ISLanker empty, model 2 opens
    // at "2400,n,7,1".
    const auto o = [](const QString& opzione, const char* proprio) { return opzione.isEmpty() ? QString::fromLatin1(proprio) : opzione; };
    switch (modello) {
    case 1: return o(r.ISSarema, "9600,n,8,1");
    case 2: return o(r.ISLanker, "2400,n,7,1");
    case 3: return o(r.ISOlivettiNonEla, "9600,n,8,2");
    case 4:
    case 7: return o(r.ISOlivettiEla, "9600,n,8,1");
    case 5: return o(r.ISSweda, "2400,e,7,1");
    case 6: return o(r.ISCasio, "9600,n,8,1");
    default: return QString();
    }
}

QString TestoPortaNonAperta() { return QStringLiteral("Impossibile aprire la porta di comunicazione: probabilmente è già aperta"); }
QString TestoNessunaRisposta() { return QStringLiteral("Nessuna risposta dal registratore"); }

// The prefix is a single byte, so x may hold at most 223 bytes. "CONTANTE" has 8 and gets byte 40.
QByteArray Campo(const QByteArray& x) { return Byte(32 + int(x.size())) + x; }

QByteArray TramaSTX(const QByteArray& testo) { return Byte(STX) + testo + Byte(ETX); }

QByteArray TramaELA(const QByteArray& testo)
{
    uint somma = 0;
    // Bytes are added as unsigned: accented Cp1252 letters lie above 127 and could otherwise count
    // as negative. "$1322" adds up to 236, hexadecimal EC, and is sent with the check "00EC".
    for (char ch : testo)
        somma += uchar(ch);
    return Byte(STX) + testo + QByteArray::number(somma, 16).toUpper().rightJustified(4, '0') + Byte(ETX);
}

QByteArray TramaDLE(const QByteArray& testo)
{
    QByteArray doppio;
    // Doubling lets the receiver tell a DLE in the text from the one that opens or closes the
    // frame.
    for (char ch : testo) {
        doppio.append(ch);
        if (ch == DLE)
            doppio.append(ch);
    }
    // The explicit length is needed because the literal contains zero bytes, at which a plain
    // conversion would stop.
    const QByteArray corpo = QByteArray("\x01\x00\x00\x00", 4) + doppio;
    // Starting from ETX includes it in the check without a step of its own. For the text "A1" the
    // values 3, 1, 0x41 and 0x31 give 0x72. A doubled DLE cancels itself out.
    char controllo = ETX;
    for (char ch : corpo)
        controllo ^= ch;
    return Byte(DLE) + Byte(STX) + corpo + Byte(DLE) + Byte(ETX) + controllo;
}

Risposta InviaSTX(seriale::Linea& l, const QByteArray& testo)
{
    // Up to three attempts of 4 seconds each. Emptying the input first keeps a late answer to an
    // earlier command from counting for this one; whatever bytes then arrive are taken as
    // received.
    for (int invio = 0; invio < 3; ++invio) {
        l.SvuotaRicezione();
        l.Invia(TramaSTX(testo));
        if (!l.Ricevi(AttesaRisposta).isEmpty())
            return Risposta::Ricevuta;
    }
    return Risposta::Nessuna;
}

Risposta InviaELA(seriale::Linea& l, const QByteArray& testo)
{
    QByteArray risposta;
    for (int invio = 0; invio < 3; ++invio) {
        l.SvuotaRicezione();
        l.Invia(TramaELA(testo));
        risposta = l.Ricevi(AttesaRisposta);
        if (!risposta.isEmpty() && risposta.at(0) != NAK)
            return Risposta::Ricevuta;
    }
    // The last attempt decides: two NAKs followed by silence give Nessuna, two silences followed
    // by a NAK give Rifiutata.
    return risposta.isEmpty() ? Risposta::Nessuna : Risposta::Rifiutata;
}

// Sends once, without the repeats of the other two senders.
Risposta InviaDLE(seriale::Linea& l, const QByteArray& testo)
{
    l.SvuotaRicezione();
    l.Invia(TramaDLE(testo));
    l.Pausa(10);
    const QByteArray risposta = l.Ricevi(AttesaRisposta);
    if (risposta.isEmpty())
        return Risposta::Nessuna;
    if (risposta.at(0) != ACK)
        return Risposta::Rifiutata;
    // The reply may come in the same read as the ACK; its content is not examined.
    l.Pausa(20);
    // If the ACK came alone, the reply is awaited separately; its absence is not an error, and the
    // closing ACK is sent in either case.
    if (risposta.size() == 1)
        l.Ricevi(AttesaRisposta);
    l.Invia(Byte(ACK));
    return Risposta::Ricevuta;
}

EsitoScontrino Scrivi(Contesto& c, int modello, ListaVendita& lista, const RichiestaContante& contante, const Apertura& apri,
                      const Esecuzione& esegui, Esiti& avvisi)
{
    if (!c.Opzioni.RegistratoreDiCassa.StampareScontrino || lista.Vuota() || !ModelloSeriale(modello))
        return EsitoScontrino::NonInviato;
    Contante cassa;
    // These three models send a payment command, so they need the cash amount; the same flag later
    // chooses line settings and a final pause.
    const bool conContante = modello == 3 || modello == 4 || modello == 7;
    if (conContante) {
        cassa = contante(lista.Totale());
        if (cassa.Contanti.Zero())
            return EsitoScontrino::NonInviato;
    }
    // This value stands when the port cannot be opened.
    EsitoScontrino esito = EsitoScontrino::NonInviato;
    try {
        // Building comes first, so an error here leaves the register untouched.
        const Comandi k = ComandiModello(c, modello, lista, cassa);
        std::optional<seriale::Impostazioni> imp = seriale::LeggiTesto(TestoImpostazioni(c, modello));
        if (imp) {
            // Model 6 sends byte 19 in its descriptions, which is XOFF: with software flow control
            // on, it would be taken as a request to stop.
            imp->XonXoff = modello != 6;
            imp->DtrRts = conContante;
            imp->ScartaNulli = conContante;
        }
        const int porta = c.Opzioni.RegistratoreDiCassa.PortaDaUsare;
        esegui([&] {
            try {
                // Settings text that cannot be read leaves the line null as well, so it ends in
                // the same notice as a port that does not open.
                std::unique_ptr<seriale::Linea> l = imp ? apri(porta, *imp) : nullptr;
                if (!l) {
                    avvisi.Avvisa(TestoPortaNonAperta());
                    return;
                }
                Invia(*l, modello, k, avvisi);
                if (conContante)
                    l->Pausa(200);
                esito = EsitoScontrino::Emesso;
            } catch (const Interruzione& i) {
                // Caught inside the function passed to `esegui`, which may run it on another
                // thread, where an escaping exception would not reach the outer handler.
                avvisi.Avvisa(i.messaggio);
                esito = EsitoScontrino::Interrotto;
            } catch (const std::exception& e) {
                avvisi.Avvisa(VenditaDettaglio::TestoErroreImprevisto(e));
            }
        });
    } catch (const std::exception& e) {
        avvisi.Avvisa(VenditaDettaglio::TestoErroreImprevisto(e));
        esito = EsitoScontrino::NonInviato;
    }
    return esito;
}

}  // namespace RegistratoriSeriali
