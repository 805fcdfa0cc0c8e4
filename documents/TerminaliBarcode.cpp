/*
 * Readings travel from a serial terminal to document rows in two separate stages. Trasferisci
 * sends the start command from Di, splits the incoming bytes at each CR and passes the lines to
 * LeggiRiga until the terminal answers <ACK>; Righe then looks up the barcodes and builds the
 * rows. The line is supplied by the caller, and Porta only tells which port the firm's file names.
 */
#include "documents/TerminaliBarcode.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include "core/Contesto.h"
#include "documents/modGrigliaRighe.h"

namespace TerminaliBarcode {

Protocollo Di(Terminale t)
{
    Protocollo p;
    if (t == Terminale::A) {
        p.file = QStringLiteral("TermSerM.txt");
        p.impostazioni = *seriale::LeggiTesto(QStringLiteral("9600,M,7,1"));
        // The literal is split because a hexadecimal escape takes every hex digit after it:
        // written as one, the "0" would become part of the escape.
        p.inizio = QByteArray("\x1B" "0\r");
        p.fine = QByteArray("\x1B" "1\r");
    } else {
        p.file = QStringLiteral("term_ser.txt");
        p.impostazioni = *seriale::LeggiTesto(QStringLiteral("9600,E,7,1"));
        p.inizio = QByteArray("S\r\n");
        p.fine = QByteArray("Z\r\n");
    }
    return p;
}

std::optional<int> Porta(Contesto& c, Terminale t)
{
    QFile f(QDir(c.CartellaDitta.isEmpty() ? QDir::currentPath() : c.CartellaDitta).filePath(Di(t).file));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    // An empty or non-numeric first line gives port 0, which differs from the empty result for a
    // file that cannot be opened.
    return qint16(QTextStream(&f).readLine().trimmed().toInt());
}

// A line without a blank inside gives an empty barcode, which Righe skips. "8001234 +.5" gives
// barcode 8001234 and the number text "+,5", which becomes ",5" and then "0,5".
Lettura LeggiRiga(const QString& riga)
{
    Lettura l;
    const QString t = riga.trimmed();
    const qsizetype spazio = t.indexOf(u' ');
    if (spazio < 0)
        return l;
    l.barcode = t.left(spazio).trimmed();
    const QString resto = t.mid(spazio).trimmed();
    // The number at the start: a sign, digits, one point and digits; the rest is ignored.
    QString numero;
    bool punto = false;
    for (qsizetype i = 0; i < resto.size(); ++i) {
        const QChar ch = resto.at(i);
        // isDigit also accepts digits of other scripts, so the limit keeps only ASCII ones.
        if (ch.isDigit() && ch.unicode() < 128)
            numero += ch;
        else if ((ch == u'-' || ch == u'+') && i == 0)
            numero += ch;
        else if (ch == u'.' && !punto) {
            punto = true;
            numero += u',';
        } else
            break;
    }
    // A point with no digits after it is dropped: "3." counts as 3, and a lone "." leaves nothing,
    // so the quantity keeps its default.
    while (numero.endsWith(u','))
        numero.chop(1);
    if (numero == u"-" || numero == u"+" || numero.isEmpty())
        return l;
    if (numero.startsWith(u'+'))
        numero.remove(0, 1);
    if (numero.startsWith(u','))
        numero.prepend(u'0');
    if (numero.startsWith(QStringLiteral("-,")))
        numero.insert(1, u'0');
    l.quantita = decimale::DaTesto(numero).value_or(decimale::Numero{});
    return l;
}

QString TestoNessunaRisposta() { return QStringLiteral("Nessuna risposta dal lettore di codici a barre"); }

std::optional<QList<Lettura>> Trasferisci(seriale::Linea& l, Terminale t, Esiti& avvisi)
{
    const Protocollo p = Di(t);
    l.Invia(p.inizio);
    QList<Lettura> letture;
    QByteArray ricevuti;
    QByteArray riga;
    for (;;) {
        qsizetype fine = ricevuti.indexOf('\r');
        if (fine < 0) {
            // Keep only what a line may hold; the rest of a long line is dropped up to its CR.
            riga += ricevuti;
            ricevuti.clear();
            if (riga.size() > LunghezzaMassimaRiga)
                riga.truncate(LunghezzaMassimaRiga);
            // The wait starts again at every call, so a long transfer goes on as long as data
            // keeps arriving. On silence the readings already collected are discarded.
            const QByteArray altri = l.Ricevi(4000);
            if (altri.isEmpty()) {
                avvisi.Avvisa(TestoNessunaRisposta());
                return std::nullopt;
            }
            ricevuti = altri;
            continue;
        }
        // `riga` may already hold the start of this line from earlier receptions. Bytes after the
        // CR stay in `ricevuti` for the next pass: "AB 1\rCD" yields one line and keeps "CD".
        riga += ricevuti.left(fine);
        ricevuti.remove(0, fine + 1);
        if (riga.size() > LunghezzaMassimaRiga)
            riga.truncate(LunghezzaMassimaRiga);
        const QString testo = QString::fromLatin1(riga);
        riga.clear();
        // Trimming also removes the LF that a CR LF ending leaves at the start of the next line.
        if (testo.trimmed() == u"<ACK>")
            break;
        letture << LeggiRiga(testo);
    }
    l.Pausa(200);
    l.Invia(p.fine);
    return letture;
}

VociDocumento Righe(Contesto& c, const QList<Lettura>& letture, const Documento& d, Esiti& avvisi)
{
    VociDocumento voci;
    // The party's data is read once for all the readings; a document without a party uses the
    // defaults.
    const modGrigliaRighe::DatiParte parte =
        d.idCliFor > 0 ? modGrigliaRighe::LeggiParte(c.Db(), d.idCliFor) : modGrigliaRighe::DatiParte();
    for (const Lettura& l : letture) {
        if (!l.barcode.isEmpty())
            modGrigliaRighe::AggiungiRigaDaBarcode(c, d, parte, l.barcode, l.quantita, voci, avvisi);
    }
    return voci;
}

}  // namespace TerminaliBarcode
