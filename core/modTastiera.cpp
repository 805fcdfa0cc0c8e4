/*
 * Decides, key by key, what may be typed into a text box or grid cell. The stricter filters are
 * built on the simpler ones: they let editing keys through, then work out the text that would
 * result with the selection replaced and judge that text instead of the key alone. No state is
 * kept between calls; all of it comes in through StatoCasella, which the decimal filters may
 * change to move the caret.
 */
#include "core/modTastiera.h"

#include <algorithm>

#include "platform/Messaggi.h"

namespace modTastiera {

namespace {

bool Cifra(char16_t t) { return t >= u'0' && t <= u'9'; }

// The text the key would give: the selected part replaced by the key, as the box will do.
QString TestoRisultante(const StatoCasella& c, char16_t tasto)
{
    // The selection is clamped to the text, so an out-of-date position cannot cut outside it. Text
    // "123" with the "2" selected and key 5 gives "153".
    const qsizetype pos = std::clamp<qsizetype>(c.inizioSelezione, 0, c.testo.size());
    const qsizetype fine = std::clamp<qsizetype>(pos + c.lunghezzaSelezione, pos, c.testo.size());
    return c.testo.left(pos) + QChar(tasto) + c.testo.mid(fine);
}

// The text left once the selected part is taken away.
QString TestoSenzaSelezione(const StatoCasella& c)
{
    // A blank is put in place of the selection and then removed from the same position: "12,5"
    // with the comma selected becomes "12 5" and then "125".
    QString t = TestoRisultante(c, u' ');
    return t.remove(std::clamp<qsizetype>(c.inizioSelezione, 0, c.testo.size()), 1);
}

bool MenoAmmesso(const StatoCasella& c)
{
    // A minus goes only at the very start, and only if none is left outside the selection; typing
    // it over a selected "-5" is therefore accepted.
    return c.inizioSelezione == 0 && !TestoSenzaSelezione(c).contains(u'-');
}

}  // namespace

// Backspace and the editing shortcuts: Ctrl+A, Ctrl+C, Ctrl+V, Ctrl+X, Ctrl+Z.
bool TastoControllo(char16_t tasto) { return tasto == 8 || tasto == 1 || tasto == 3 || tasto == 22 || tasto == 24 || tasto == 26; }

char16_t BloccaInvio(char16_t tasto) { return tasto == 13 ? 0 : tasto; }

char16_t BloccaApice(char16_t tasto) { return tasto == u'\'' ? 0 : tasto; }

char16_t SoloCifre(char16_t tasto)
{
    return (TastoControllo(tasto) || Cifra(tasto)) ? tasto : 0;
}

QString SoloCifre(const QString& testo)
{
    QString cifre;
    for (const QChar ch : testo)
        if (Cifra(ch.unicode()))
            cifre += ch;
    return cifre;
}

char16_t LunghezzaMassima(char16_t tasto, const StatoCasella& casella, int lunghezzaMassima)
{
    // Editing keys add no character, so they must pass even when the box is full.
    if (TastoControllo(tasto))
        return tasto;
    return TestoRisultante(casella, tasto).size() > lunghezzaMassima ? 0 : tasto;
}

char16_t Cifre(char16_t tasto, const StatoCasella& casella, int lunghezzaMassima)
{
    return SoloCifre(tasto) == 0 ? 0 : LunghezzaMassima(tasto, casella, lunghezzaMassima);
}

char16_t CifreConSegno(char16_t tasto, const StatoCasella& casella)
{
    if (tasto == u'-')
        return MenoAmmesso(casella) ? tasto : 0;
    return SoloCifre(tasto);
}

char16_t Decimale(char16_t tasto)
{
    // A typed point becomes a comma, the only separator the filters below look for.
    if (tasto == u'.')
        tasto = u',';
    return (TastoControllo(tasto) || Cifra(tasto) || tasto == u',') ? tasto : 0;
}

char16_t NDecKeyPress(char16_t tasto, StatoCasella& casella, int lunghezzaTotale, int decimali)
{
    if (decimali == 0)
        Messaggi::ErroreInterno(QStringLiteral("NDecKeyPress va chiamata con decimali"));
    tasto = Decimale(tasto);
    if (tasto == 0 || TastoControllo(tasto))
        return tasto;
    const qsizetype virgola = casella.testo.indexOf(u',');
    // A second comma moves the caret past the one already there.
    if (tasto == u',' && virgola >= 0 && TestoSenzaSelezione(casella).contains(u',')) {
        // The key is swallowed but the caret moves: in "12,34" it goes to 3, just before the
        // decimals. The handler must write the state back for this to show.
        casella.inizioSelezione = int(virgola) + 1;
        casella.lunghezzaSelezione = 0;
        return 0;
    }
    const QString risultato = TestoRisultante(casella, tasto);
    const qsizetype separatore = risultato.indexOf(u',');
    const QString intera = (separatore < 0 ? risultato : risultato.left(separatore)).trimmed();
    const QString frazione = separatore < 0 ? QString() : risultato.mid(separatore + 1).trimmed();
    // One place is set aside for the comma: with 15 and 2 the whole part has at most 12
    // characters. A minus sign counts among them.
    if (intera.size() > lunghezzaTotale - decimali - 1 || frazione.size() > decimali)
        return 0;
    return tasto;
}

char16_t DecimaleConSegno(char16_t tasto, StatoCasella& casella, int lunghezzaTotale, int decimali)
{
    // The minus is judged by position only and skips the length check; the digits typed after it
    // do count it.
    if (tasto == u'-')
        return MenoAmmesso(casella) ? tasto : 0;
    return NDecKeyPress(tasto, casella, lunghezzaTotale, decimali);
}

char16_t CifreEPiuGriglia(char16_t tasto, StatoCasella& cella)
{
    if (TastoControllo(tasto))
        return tasto;
    if (!Cifra(tasto) && tasto != u'+')
        return 0;
    const QString resto = TestoSenzaSelezione(cella);
    const bool piu = resto.contains(u'+');
    if (tasto == u'+')
        return piu ? 0 : tasto;
    // Without a plus the cell takes two digits: after "12" a third is refused but "+" is accepted,
    // and from then on digits have no limit here.
    return (resto.size() >= 2 && !piu) ? 0 : tasto;
}

char16_t ImportoKeyPress(char16_t tasto, StatoCasella& casella, const QString& moneta)
{
    if (moneta == u"E")
        return NDecKeyPress(tasto, casella, 15, 2);
    if (moneta == u"L")
        return SoloCifre(tasto);
    Messaggi::ErroreInterno(QStringLiteral("Errore moneta in ImportoKeyPress"));
}

char16_t ImportoNegKeyPress(char16_t tasto, StatoCasella& casella, const QString& moneta)
{
    if (moneta == u"E")
        return DecimaleConSegno(tasto, casella, 15, 2);
    if (moneta == u"L")
        return CifreConSegno(tasto, casella);
    Messaggi::ErroreInterno(QStringLiteral("Errore moneta in ImportoKeyPress"));
}

}  // namespace modTastiera
