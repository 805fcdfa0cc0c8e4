/*
 * Takes a serial settings string apart at its commas and joins the chosen parts again. Leggi
 * passes each piece through Offerto, so the Scelta it returns holds only spellings from the four
 * lists or empty strings.
 */
#include "core/TestoSeriale.h"

namespace TestoSeriale {

namespace {

// Returns the list's own spelling, not the caller's, so "n" comes back as "N".
QString Offerto(const QString& valore, const QStringList& valori)
{
    for (const QString& v : valori)
        if (v.compare(valore, Qt::CaseInsensitive) == 0)
            return v;
    return QString();
}

}  // namespace

QStringList Velocita()
{
    return {QStringLiteral("300"),  QStringLiteral("600"),   QStringLiteral("1200"),  QStringLiteral("2400"),
            QStringLiteral("9600"), QStringLiteral("14400"), QStringLiteral("19200"), QStringLiteral("28800")};
}
QStringList Parita() { return {QStringLiteral("E"), QStringLiteral("O"), QStringLiteral("N"), QStringLiteral("M"), QStringLiteral("S")}; }
QStringList BitDati() { return {QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")}; }
QStringList BitStop() { return {QStringLiteral("1"), QStringLiteral("1.5"), QStringLiteral("2")}; }

// In "9600,n,8,1" the commas stand at 4, 6 and 8: the speed is the first four characters, parity
// and data bits are the characters at 5 and 7, and the stop bits are the rest.
Scelta Leggi(const QString& testo)
{
    Scelta s;
    const qsizetype prima = testo.indexOf(u',');
    if (prima < 0)
        return s;
    s.velocita = Offerto(testo.left(prima), Velocita());
    const qsizetype seconda = testo.indexOf(u',', prima + 1);
    if (seconda < 0)
        return s;
    s.parita = Offerto(testo.mid(seconda - 1, 1), Parita());
    const qsizetype terza = testo.indexOf(u',', seconda + 1);
    if (terza < 0)
        return s;
    s.bitDati = Offerto(testo.mid(terza - 1, 1), BitDati());
    s.bitStop = Offerto(testo.mid(terza + 1), BitStop());
    return s;
}

QString Testo(const Scelta& s)
{
    QString t;
    for (const QString& parte : {s.velocita, s.parita, s.bitDati})
        if (!parte.isEmpty())
            t += parte + u',';
    return t + s.bitStop;
}

}  // namespace TestoSeriale
