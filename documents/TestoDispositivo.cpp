/*
 * Text and decimal numbers become the strings and bytes a device expects, through functions that
 * keep no state. The two written forms share Senza, which keeps the decimals needed, while
 * Centesimi and CodiciTasto first rescale to two decimals, each with its own rounding.
 */
#include "documents/TestoDispositivo.h"

namespace TestoDispositivo {

namespace {

// The characters of the bytes 0x80..0x9F; 0 where the code page has none.
constexpr char16_t Alti[32] = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                               0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                               0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

QString Senza(const decimale::Numero& n, QChar separatore, bool zeroIniziale)
{
    const decimale::Numero m = decimale::Normalizzato(n);
    QString t = decimale::Testo(m.cifre, m.scala, false, zeroIniziale);
    if (separatore != u',')
        t.replace(u',', separatore);
    return t;
}

}  // namespace

QByteArray Cp1252(const QString& testo)
{
    QByteArray b;
    b.reserve(testo.size());
    for (QChar ch : testo) {
        const char16_t u = ch.unicode();
        // In these two ranges the code page and Unicode agree, so the code is the byte itself.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            b.append(char(u));
            continue;
        }
        char c = '?';
        // The position in the table gives the byte: U+2019 is at index 18, hence 0x80 + 18 = 0x92.
        for (int i = 0; i < 32; ++i)
            if (Alti[i] != 0 && Alti[i] == u)
                c = char(0x80 + i);
        b.append(c);
    }
    return b;
}

QString SenzaControlli(const QString& testo)
{
    QString t = testo;
    for (QChar& ch : t)
        if (ch.unicode() < 32 || ch.unicode() == 127)
            ch = u' ';
    return t;
}

QString FormaSemplice(const decimale::Numero& n) { return Senza(n, u'.', false); }

QString FormaRegionale(const decimale::Numero& n) { return Senza(n, u',', true); }

QString Centesimi(const decimale::Numero& n)
{
    // A half goes to the even neighbour: 0.125 gives 12 and 0.135 gives 14. A value that cannot be
    // rescaled gives 0.
    const decimale::Intero c = decimale::Riscala({n.cifre, n.scala}, 2, decimale::Regola::MetaPari).value_or(0);
    return decimale::Testo(c, 0, false);
}

QByteArray CodiciTasto(const decimale::Numero& n)
{
    // Here a half goes away from zero, and the sign is dropped below: -0.125 becomes "0,13", sent
    // as 10 13 1 3.
    const decimale::Intero v = decimale::Riscala(n, 2, decimale::Regola::MetaLontanoDaZero).value_or(0);
    const QString t = decimale::Testo(v < 0 ? -v : v, 2, false, true);
    QByteArray b;
    for (QChar ch : t) {
        if (ch == u',')
            b.append(char(13));
        else if (ch == u'0')
            b.append(char(10));
        else if (ch.isDigit())
            b.append(char(ch.unicode() - u'0'));
    }
    return b;
}

}  // namespace TestoDispositivo
