/*
 * Turns Unicode text into Windows-1252 bytes and fits them into fields of fixed width. CodificaIn
 * is the tolerant path behind Codifica, Campo and Accoda: it copies plain ASCII directly, and
 * otherwise composes the text, looks up each character with Byte and hands those without a byte to
 * Piega for a replacement. CodificaEsatta walks the text the same way but gives up at the first
 * character without a byte. Widths are applied after encoding, since one character may become no
 * byte, one or several.
 */
#include "core/CampiFissi.h"

#include <QHash>
#include <QStringDecoder>

namespace campifissi {

namespace {

// Every printable character of the code page and its byte, read from the code page itself.
const QHash<char32_t, char>& CodePage()
{
    // Built once, at the first call, and only read afterwards.
    static const QHash<char32_t, char> tabella = [] {
        QHash<char32_t, char> t;
        for (int b = 0x20; b <= 0xFF; ++b) {
            const char byte = char(b);
            QStringDecoder decodifica("windows-1252");
            const QString s = decodifica(QByteArrayView(&byte, 1));
            // Bytes to which the code page gives no printable character, such as 0x7F, are left
            // out, so Byte finds nothing for control characters.
            if (s.size() != 1 || s.at(0) == QChar::ReplacementCharacter || QChar::category(s.at(0).unicode()) == QChar::Other_Control)
                continue;
            t.insert(s.at(0).unicode(), byte);
        }
        return t;
    }();
    return tabella;
}

std::optional<char> Byte(char32_t c)
{
    // Printable ASCII is answered without the table, and so does not depend on the system's
    // converter.
    if (c >= 0x20 && c < 0x7F)
        return char(c);
    const auto& t = CodePage();
    const auto i = t.constFind(c);
    if (i == t.constEnd())
        return std::nullopt;
    return *i;
}

// Piega asks this only after Byte has failed, so a format character that has its own byte, such as
// the soft hyphen (0xAD), is still written.
bool Segno(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
        return true;
    default:
        return false;
    }
}

// Letters that no decomposition leads to a letter of the code page.
std::optional<char> LetteraBase(char32_t c)
{
    switch (c) {
    case U'Ł': return 'L';
    case U'ł': return 'l';
    case U'Đ': return 'D';
    case U'đ': return 'd';
    case U'Ħ': return 'H';
    case U'ħ': return 'h';
    case U'ı': return 'i';
    case U'Ŧ': return 'T';
    case U'ŧ': return 't';
    default: return std::nullopt;
    }
}

// A character outside the code page: its letters without their accents, else "?". Marks and
// invisible format characters standing alone write nothing.
void Piega(char32_t c, QByteArray& uscita)
{
    const QChar::Category categoria = QChar::category(c);
    if (categoria == QChar::Other_Control || categoria == QChar::Separator_Line || categoria == QChar::Separator_Paragraph) {
        // One blank for each character: a carriage return and line feed inside a value become two
        // blanks and cannot end the record early.
        uscita += ' ';
        return;
    }
    if (Segno(c))
        return;
    if (const auto b = LetteraBase(c)) {
        uscita += *b;
        return;
    }
    // The compatibility decomposition separates accents and opens ligatures: "ā" gives "a" and a
    // mark that is skipped, while "ﬁ" gives the two bytes "fi".
    const QList<uint> parti = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KD).toUcs4();
    QByteArray base;
    for (const uint p : parti) {
        if (Segno(p))
            continue;
        const auto b = Byte(p);
        if (!b) {
            // One part without a byte discards the whole result: "⅓" decomposes into 1, a fraction
            // slash and 3, and becomes "?" rather than a misleading "13".
            base.clear();
            break;
        }
        base += *b;
    }
    uscita += base.isEmpty() ? QByteArray("?") : base;
}

}  // namespace

namespace {

// Each character of the text as one code point, composed first, so that a letter typed as base
// and accent is the code page's accented letter; stops when `carattere` gives false.
template <class F>
bool PerCarattere(const QString& testo, F&& carattere)
{
    const QString t = testo.normalized(QString::NormalizationForm_C);
    for (qsizetype i = 0; i < t.size(); ++i) {
        char32_t c = t.at(i).unicode();
        // Characters above U+FFFF take two UTF-16 units and are joined here, so that they are
        // replaced once and not twice. A surrogate without its partner is passed on as it is.
        if (QChar::isHighSurrogate(c) && i + 1 < t.size() && t.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(t.at(i), t.at(i + 1));
            ++i;
        }
        if (!carattere(c))
            return false;
    }
    return true;
}

// Appends to `uscita` and leaves the bytes already there untouched, which lets Accoda encode
// straight into a record.
void CodificaIn(QStringView testo, QByteArray& uscita)
{
    // Printable ASCII, most values, is its own byte and no normalisation changes it.
    const qsizetype n = testo.size();
    const char16_t* p = testo.utf16();
    qsizetype ascii = 0;
    while (ascii < n && p[ascii] >= 0x20 && p[ascii] < 0x7F)
        ++ascii;
    if (ascii == n) {
        const qsizetype inizio = uscita.size();
        uscita.resize(inizio + n);
        char* d = uscita.data() + inizio;
        for (qsizetype i = 0; i < n; ++i)
            d[i] = char(p[i]);
        return;
    }
    PerCarattere(testo.toString(), [&](char32_t c) {
        if (const auto b = Byte(c))
            uscita += *b;
        else
            Piega(c, uscita);
        // Piega has dealt with whatever Byte could not, so the walk goes on to the end of the
        // text.
        return true;
    });
}

}  // namespace

QByteArray Codifica(const QString& testo)
{
    QByteArray uscita;
    uscita.reserve(testo.size());
    CodificaIn(testo, uscita);
    return uscita;
}

// The width is checked on the encoded bytes. A cut keeps the first bytes whatever the alignment:
// "ABCDEFG" in 5 gives "ABCDE" also when aligned right.
std::optional<QByteArray> Campo(const QString& testo, int larghezza, Allinea allinea, char riempimento, Eccesso eccesso)
{
    QByteArray b = Codifica(testo);
    if (b.size() > larghezza) {
        if (eccesso == Eccesso::Rifiuta)
            return std::nullopt;
        b.truncate(larghezza);
    }
    return allinea == Allinea::Sinistra ? b.leftJustified(larghezza, riempimento) : b.rightJustified(larghezza, riempimento);
}

// Gives the same bytes as Campo with Eccesso::Taglia, without a temporary field. On the right, the
// filler goes in at `inizio`, before the new text: "42" in 5 with '0' adds "00042" after the
// earlier fields.
void Accoda(QByteArray& record, QStringView testo, int larghezza, Allinea allinea, char riempimento)
{
    const qsizetype inizio = record.size();
    CodificaIn(testo, record);
    const qsizetype scritti = record.size() - inizio;
    if (scritti >= larghezza)
        record.truncate(inizio + larghezza);
    else if (allinea == Allinea::Sinistra)
        record.append(larghezza - scritti, riempimento);
    else
        record.insert(inizio, larghezza - scritti, riempimento);
}

QByteArray Testo(const QString& testo, int larghezza)
{
    // Campo returns empty only under Eccesso::Rifiuta, so with Taglia the result can be
    // dereferenced unchecked.
    return *Campo(testo, larghezza, Allinea::Sinistra, ' ', Eccesso::Taglia);
}

QByteArray Codice(const QString& testo, int larghezza)
{
    // Trimming comes first because outer blanks would count as part of the code: " 12 " in 5
    // becomes "00012", not "0 12 ".
    return *Campo(testo.trimmed(), larghezza, Allinea::Destra, '0', Eccesso::Taglia);
}

std::optional<QByteArray> Numero(qint64 n, int larghezza)
{
    if (n < 0 || larghezza < 0)
        return std::nullopt;
    QByteArray b(larghezza, '0');
    // Digits are written from the right over the zeros: 305 in 5 gives "00305". With 12345 in 4,
    // `i` reaches -1 while 1 is still left, so the number is refused and not cut. Zero skips the
    // loop and stays all zeros.
    for (qsizetype i = larghezza - 1; n > 0; --i, n /= 10) {
        if (i < 0)
            return std::nullopt;
        b[i] = char('0' + n % 10);
    }
    return b;
}

// An empty text succeeds with an empty array, which callers must tell apart from a refusal.
// Composition still applies: "e" followed by a combining acute accent is accepted as "é".
std::optional<QByteArray> CodificaEsatta(const QString& testo)
{
    // Most values are printable ASCII, which no normalisation changes.
    bool ascii = true;
    for (const QChar c : testo)
        if (c.unicode() < 0x20 || c.unicode() >= 0x7F) {
            ascii = false;
            break;
        }
    if (ascii)
        return testo.toLatin1();
    QByteArray uscita;
    uscita.reserve(testo.size());
    const bool intero = PerCarattere(testo, [&](char32_t c) {
        const auto b = Byte(c);
        if (b)
            uscita += *b;
        // False stops the walk at the first character without a byte; what was collected so far is
        // then discarded.
        return b.has_value();
    });
    if (!intero)
        return std::nullopt;
    return uscita;
}

bool CodePageDisponibile()
{
    // Plain ASCII values are encoded even without the converter, so its absence would show only at
    // the first accented letter; this asks for it directly.
    return QStringDecoder("windows-1252").isValid();
}

}  // namespace campifissi
