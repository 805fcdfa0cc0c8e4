/*
 * Turns RTF into paragraphs of formatted runs and back, flattens them to plain text, and prints
 * them with word wrap and page breaks. Reading is one pass in which braces push and pop a
 * formatting state and control words change its top. Fonts and colours are looked up as each
 * character arrives, so their tables must come before the text that uses them; writing therefore
 * emits the tables first.
 */
#include "core/TestoRtf.h"

#include <QMap>
#include <QStringDecoder>

#include "platform/Stampante.h"

namespace TestoRtf {

namespace {

// What a brace group inherits and gives back: an opening brace copies the whole state, the closing
// one drops the copy. Paragraph alignment is not here, so it outlives the group that set it.
struct Stato {
    Frammento formato;
    int carattere = 0;
    int colore = 0;
    bool salta = false;  // inside a destination that holds no text
    int uc = 1;          // characters after \uN that stand for it
};

class Lettore {
public:
    explicit Lettore(const QString& rtf) : t(rtf) {}

    Testo Leggi()
    {
        stack.push_back(Stato{});
        while (i < t.size()) {
            const QChar c = t[i];
            if (c == u'{') {
                ++i;
                stack.push_back(stack.back());
                inizioGruppo = true;
                continue;
            }
            if (c == u'}') {
                ++i;
                ChiudiGruppo();
                continue;
            }
            if (c == u'\\') {
                Controllo();
                continue;
            }
            inizioGruppo = false;
            ++i;
            if (c == u'\r' || c == u'\n')
                continue;
            Carattere(c);
        }
        // Text after the last \par still counts as a paragraph, while a final \par adds no empty
        // one. Input with neither text nor \par yields one empty paragraph.
        if (!corrente.Frammenti.isEmpty() || testo.isEmpty())
            testo << corrente;
        return testo;
    }

private:
    Stato& s() { return stack.back(); }

    void ChiudiGruppo()
    {
        // Only the group that opened the destination has an entry at its depth; groups nested
        // inside merely inherit salta. A last font name with no semicolon, as in {\fonttbl{\f0
        // Arial}}, is therefore stored when the outer group closes.
        const QString dest = stack.back().salta ? destinazione.value(int(stack.size())) : QString();
        if (dest == u"fonttbl" && !nomeFont.trimmed().isEmpty())
            FineFont();
        // Depths are reused, so a leftover entry would label the next group opened at this level.
        destinazione.remove(int(stack.size()));
        // The base state stays even when closing braces outnumber opening ones, because s() needs
        // an element.
        if (stack.size() > 1)
            stack.pop_back();
    }

    // Files the collected name under the current font number and empties the buffer, so a later
    // flush of the same entry finds nothing: "Arial;" becomes "Arial".
    void FineFont()
    {
        QString n = nomeFont.trimmed();
        if (n.endsWith(u';'))
            n.chop(1);
        font.insert(fontCorrente, n.trimmed());
        nomeFont.clear();
    }

    void Carattere(QChar c)
    {
        if (s().salta) {
            const QString dest = destinazione.value(DestinazioneAperta());
            if (dest == u"fonttbl") {
                if (c == u';') {
                    nomeFont += c;
                    FineFont();
                } else {
                    nomeFont += c;
                }
            } else if (dest == u"colortbl" && c == u';') {
                // \red255\green128\blue0; gives 0xFF8000. A table that opens with a bare semicolon
                // stores 0 at index 0, which keeps the later indexes in step with \cfN.
                colori << ((rosso << 16) | (verde << 8) | blu);
                rosso = verde = blu = 0;
            }
            return;
        }
        if (saltaCaratteri > 0) {
            --saltaCaratteri;
            return;
        }
        Frammento f = s().formato;
        f.Carattere = font.value(s().carattere, f.Carattere);
        f.Colore = s().colore > 0 && s().colore < colori.size() ? colori[s().colore] : 0;
        if (!corrente.Frammenti.isEmpty() && corrente.Frammenti.last().StessoFormato(f)) {
            corrente.Frammenti.last().Testo += c;
        } else {
            f.Testo = c;
            corrente.Frammenti << f;
        }
    }

    // The depth of the innermost group that opened a destination.
    int DestinazioneAperta() const
    {
        for (int d = int(stack.size()); d > 0; --d)
            if (destinazione.contains(d))
                return d;
        return 0;
    }

    void Controllo()
    {
        ++i;  // the backslash
        if (i >= t.size())
            return;
        const QChar c = t[i];
        if (!c.isLetter()) {
            ++i;
            if (c == u'\'') {
                bool ok = false;
                const int codice = t.mid(i, 2).toInt(&ok, 16);
                i += 2;
                if (ok) {
                    const char b = char(codice);
                    QStringDecoder dec("windows-1252");
                    // Without a windows-1252 decoder the byte serves as the code point: 0xE9 is é
                    // either way, but 0x80 is the euro sign only through the decoder.
                    const QString u = dec.isValid() ? dec.decode(QByteArrayView(&b, 1)) : QString(QChar(codice));
                    for (QChar x : u) Carattere(x);
                }
            } else if (c == u'*') {
                Salta(QStringLiteral("*"));
            } else if (c == u'~') {
                Carattere(QChar(0xA0));
            } else if (c == u'\\' || c == u'{' || c == u'}') {
                Carattere(c);
            }
            inizioGruppo = false;
            return;
        }
        // A word takes up to 32 letters, then an optional number of up to 10 characters including
        // its sign. \fs24 followed by a space gives "fs" and 24, and that one space is swallowed.
        const qsizetype inizio = i;
        while (i < t.size() && t[i].isLetter() && i - inizio < 32) ++i;
        const QString parola = t.mid(inizio, i - inizio);
        bool conNumero = false;
        int numero = 0;
        const qsizetype n0 = i;
        if (i < t.size() && (t[i] == u'-' || t[i].isDigit())) {
            ++i;
            while (i < t.size() && t[i].isDigit() && i - n0 < 10) ++i;
            numero = t.mid(n0, i - n0).toInt(&conNumero);
        }
        if (i < t.size() && t[i] == u' ')
            ++i;
        Parola(parola, conNumero, numero);
        inizioGruppo = false;
    }

    void Salta(const QString& dest)
    {
        if (!s().salta)
            destinazione.insert(int(stack.size()), dest);
        s().salta = true;
    }

    void Parola(const QString& p, bool conNumero, int n)
    {
        static const QStringList destinazioniSaltate = {
            QStringLiteral("stylesheet"), QStringLiteral("info"), QStringLiteral("pict"), QStringLiteral("header"),
            QStringLiteral("footer"), QStringLiteral("object"), QStringLiteral("field"), QStringLiteral("fldinst"),
            QStringLiteral("listtable"), QStringLiteral("listoverridetable"), QStringLiteral("rsidtbl"),
            QStringLiteral("generator"), QStringLiteral("themedata"), QStringLiteral("latentstyles"), QStringLiteral("xmlnstbl")};
        // \b and \b1 turn the attribute on, \b0 turns it off.
        const bool attivo = n != 0 || !conNumero;
        if (p == u"fonttbl" || p == u"colortbl") {
            Salta(p);
            // Replaces a "*" already recorded for this group, since Salta adds no label once
            // skipping has begun and the table would otherwise be dropped.
            destinazione.insert(int(stack.size()), p);
            return;
        }
        if (destinazioniSaltate.contains(p)) {
            Salta(p);
            return;
        }
        if (s().salta) {
            const QString dest = destinazione.value(DestinazioneAperta());
            if (dest == u"fonttbl" && p == u"f") {
                // Saves a name left without a semicolon while fontCorrente still holds its number;
                // setting the new number first would file it under the wrong font.
                if (!nomeFont.trimmed().isEmpty())
                    FineFont();
                nomeFont.clear();
                fontCorrente = n;
            } else if (dest == u"colortbl") {
                if (p == u"red") rosso = quint32(n) & 0xff;
                else if (p == u"green") verde = quint32(n) & 0xff;
                else if (p == u"blue") blu = quint32(n) & 0xff;
            }
            return;
        }
        Frammento& f = s().formato;
        if (p == u"par") {
            testo << corrente;
            const Allineamento a = corrente.Allinea;
            corrente = Paragrafo{};
            corrente.Allinea = a;
        } else if (p == u"pard") {
            corrente.Allinea = Allineamento::Sinistra;
        } else if (p == u"ql") {
            corrente.Allinea = Allineamento::Sinistra;
        } else if (p == u"qc") {
            corrente.Allinea = Allineamento::Centro;
        } else if (p == u"qr") {
            corrente.Allinea = Allineamento::Destra;
        } else if (p == u"qj") {
            corrente.Allinea = Allineamento::Giustificato;
        } else if (p == u"plain") {
            const QString c = f.Carattere;
            f = Frammento{};
            f.Carattere = c;
            s().colore = 0;
        } else if (p == u"f") {
            s().carattere = n;
        } else if (p == u"fs") {
            // RTF sizes are half points: \fs21 is 10.5. A missing, zero or negative size leaves
            // the current one.
            if (conNumero && n > 0)
                f.Punti = n / 2.0;
        } else if (p == u"b") {
            f.Grassetto = attivo;
        } else if (p == u"i") {
            f.Corsivo = attivo;
        } else if (p == u"ul") {
            f.Sottolineato = attivo;
        } else if (p == u"ulnone") {
            f.Sottolineato = false;
        } else if (p == u"strike") {
            f.Barrato = attivo;
        } else if (p == u"cf") {
            s().colore = n;
        } else if (p == u"uc") {
            s().uc = std::max(0, n);
        } else if (p == u"u" && conNumero) {
            // Negative numbers stand for the upper half of the 16-bit range: -4064 becomes 61472.
            // The skip count is set afterwards, because Carattere would otherwise take this very
            // character for the first fallback.
            Carattere(QChar(char16_t(n < 0 ? n + 65536 : n)));
            saltaCaratteri = s().uc;
        } else if (p == u"tab") {
            Carattere(u'\t');
        } else if (p == u"line") {
            Carattere(QChar::LineSeparator);
        }
        // any other control word is skipped
    }

    // A reference, not a copy: the string must outlive the reader.
    const QString& t;
    qsizetype i = 0;
    QList<Stato> stack;
    QMap<int, QString> destinazione;  // group depth -> destination skipped there
    bool inizioGruppo = false;
    QMap<int, QString> font;
    int fontCorrente = 0;
    QString nomeFont;
    QList<quint32> colori;
    quint32 rosso = 0, verde = 0, blu = 0;
    int saltaCaratteri = 0;
    Testo testo;
    Paragrafo corrente;
};

QString Escape(const QString& testo)
{
    QString r;
    for (QChar c : testo) {
        const char16_t u = c.unicode();
        if (c == u'\\' || c == u'{' || c == u'}')
            r += u'\\' + QString(c);
        else if (c == u'\t')
            r += QStringLiteral("\\tab ");
        else if (c == QChar::LineSeparator)
            r += QStringLiteral("\\line ");
        else if (u >= 0x20 && u < 0x80)
            r += c;
        else if (u >= 0x20 || u == 0)
            r += QStringLiteral("\\u%1?").arg(qint16(u));
    }
    return r;
}

}  // namespace

Testo Leggi(const QString& rtf)
{
    if (!rtf.trimmed().startsWith(QStringLiteral("{\\rtf"))) {
        Testo t;
        for (const QString& riga : rtf.split(u'\n')) {
            Paragrafo p;
            if (!riga.isEmpty())
                p.Frammenti << Frammento{riga};
            t << p;
        }
        return t;
    }
    // Every paragraph ends with its \par: an empty one before the closing brace is kept, so a
    // text ending with an empty paragraph reads back as it was written.
    return Lettore(rtf).Leggi();
}

QString Scrivi(const Testo& testo)
{
    QStringList font;
    QList<quint32> colori;
    for (const Paragrafo& p : testo)
        for (const Frammento& f : p.Frammenti) {
            if (!font.contains(f.Carattere))
                font << f.Carattere;
            if (f.Colore != 0 && !colori.contains(f.Colore))
                colori << f.Colore;
        }
    // \deff0 refers to font 0, so the table needs an entry even for a text with no runs.
    if (font.isEmpty())
        font << Frammento{}.Carattere;
    QString r = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl");
    for (int k = 0; k < font.size(); ++k) r += QStringLiteral("{\\f%1\\fnil %2;}").arg(k).arg(Escape(font[k]));
    r += QStringLiteral("}{\\colortbl ;");
    for (quint32 c : colori) r += QStringLiteral("\\red%1\\green%2\\blue%3;").arg((c >> 16) & 0xff).arg((c >> 8) & 0xff).arg(c & 0xff);
    r += QStringLiteral("}\n");
    // Indexed by the numeric value of Allineamento, whose order these entries must follow.
    static const char* allinea[] = {"\\ql", "\\qc", "\\qr", "\\qj"};
    for (const Paragrafo& p : testo) {
        r += QStringLiteral("\\pard") + QLatin1String(allinea[int(p.Allinea)]);
        for (const Frammento& f : p.Frammenti) {
            // \plain clears what the previous run switched on, so only active attributes need
            // writing. Sizes round to the nearest half point.
            r += QStringLiteral("\\plain\\f%1\\fs%2").arg(font.indexOf(f.Carattere)).arg(qRound(f.Punti * 2));
            if (f.Grassetto) r += QStringLiteral("\\b");
            if (f.Corsivo) r += QStringLiteral("\\i");
            if (f.Sottolineato) r += QStringLiteral("\\ul");
            if (f.Barrato) r += QStringLiteral("\\strike");
            // One is added because the bare semicolon in the table header takes index 0.
            if (f.Colore != 0) r += QStringLiteral("\\cf%1").arg(colori.indexOf(f.Colore) + 1);
            // The space ends the last control word; the reader swallows just that one, so leading
            // spaces in the text survive.
            r += u' ' + Escape(f.Testo);
        }
        r += QStringLiteral("\\par\n");
    }
    r += u'}';
    return r;
}

QString TestoSemplice(const Testo& testo)
{
    QStringList righe;
    for (const Paragrafo& p : testo) {
        QString r;
        for (const Frammento& f : p.Frammenti) r += f.Testo;
        righe << r;
    }
    return righe.join(u'\n');
}

namespace {

Stampante::Carattere CarattereDi(const Frammento& f) { return {f.Carattere, f.Punti, f.Grassetto, f.Corsivo}; }

// A word with its trailing space, or the part of one that lies in a single run. The pointer refers
// into the text being printed, which must stay unchanged meanwhile.
struct Pezzo {
    const Frammento* f;
    QString testo;
    double larghezza;
};

}  // namespace

// Prints from (x, y) downwards. A width of 0 or less reaches to the right edge, and a bottom of 0
// or less to the page end.
void Stampa(Stampante& s, const Testo& testo, double x, double y, double larghezza, double fondo)
{
    if (larghezza <= 0)
        larghezza = s.Larghezza() - x;
    if (fondo <= 0)
        fondo = s.Altezza();
    const Stampante::Carattere prima = s.CarattereCorrente();
    double cy = y;
    for (const Paragrafo& p : testo) {
        // Words with their format, then lines as wide as the width allows.
        QList<Pezzo> pezzi;
        for (const Frammento& f : p.Frammenti) {
            if (!s.ImpostaCarattere(CarattereDi(f)))
                s.ImpostaCarattere(prima);
            QString parola;
            for (QChar c : f.Testo) {
                parola += c;
                if (c == u' ' || c == QChar::LineSeparator) {
                    pezzi << Pezzo{&f, parola, s.LarghezzaTesto(parola)};
                    parola.clear();
                }
            }
            if (!parola.isEmpty())
                pezzi << Pezzo{&f, parola, s.LarghezzaTesto(parola)};
        }
        if (pezzi.isEmpty()) {
            cy += s.AltezzaRiga();
            continue;
        }
        qsizetype k = 0;
        while (k < pezzi.size()) {
            qsizetype fine = k;
            double w = 0;
            // The first piece is accepted whatever its width, or an overlong word would stop the
            // loop from advancing. With width 100, pieces of 40, 35 and 30 put two here and the
            // third on the next line.
            while (fine < pezzi.size() && (fine == k || w + pezzi[fine].larghezza <= larghezza)) {
                w += pezzi[fine].larghezza;
                const bool aCapo = pezzi[fine].testo.endsWith(QChar::LineSeparator);
                ++fine;
                if (aCapo)
                    break;
            }
            double alta = 0;
            for (qsizetype j = k; j < fine; ++j) {
                s.ImpostaCarattere(CarattereDi(*pezzi[j].f));
                alta = std::max(alta, s.AltezzaRiga());
            }
            // A line already at the top stays, since a fresh page would give it no more room. With
            // y 50, fondo 280 and alta 10, a line at 275 moves to 50 on the next page.
            if (cy + alta > fondo && cy > y) {
                s.NuovaPagina();
                cy = y;
            }
            // Left and justified lines start at x. With 40 to spare, a centred line moves by 20
            // and a right-aligned one by 40.
            double cx = x;
            if (p.Allinea == Allineamento::Centro)
                cx += (larghezza - w) / 2;
            else if (p.Allinea == Allineamento::Destra)
                cx += larghezza - w;
            // Neighbouring words of one run print as one text.
            for (qsizetype j = k; j < fine;) {
                const Frammento& f = *pezzi[j].f;
                QString t;
                double avanzo = 0;
                for (; j < fine && pezzi[j].f == &f; ++j) {
                    t += pezzi[j].testo;
                    // Summing the measured pieces keeps the runs in step with w, on which the
                    // wrapping and alignment rest.
                    avanzo += pezzi[j].larghezza;
                }
                t.remove(QChar::LineSeparator);
                s.ImpostaCarattere(CarattereDi(f));
                s.ImpostaX(cx);
                s.ImpostaY(cy);
                s.StampaAccanto(t);
                const double lw = s.LarghezzaTesto(t.trimmed());
                if (f.Sottolineato)
                    s.Linea(cx, cy + s.AltezzaRiga() * 0.9, cx + lw, cy + s.AltezzaRiga() * 0.9);
                if (f.Barrato)
                    s.Linea(cx, cy + s.AltezzaRiga() * 0.55, cx + lw, cy + s.AltezzaRiga() * 0.55);
                cx += avanzo;
            }
            cy += alta;
            k = fine;
        }
    }
    // Hands back the font found at entry and a position just below the last line, so the caller
    // can print on.
    s.ImpostaCarattere(prima);
    s.ImpostaX(x);
    s.ImpostaY(cy);
}

}  // namespace TestoRtf
