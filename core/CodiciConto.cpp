/*
 * Turns what a user types for an account into a normalised code, either by parsing its levels or
 * by searching the PianoConti table. InterpretaCodiceConto picks the route and leaves searches to
 * CercaConto, which hands several matches to a chooser shared by the whole program. That chooser
 * has to be registered through ImpostaSceltaConto before a search can find more than one account.
 * Parsing checks only the form of a code, so ControllaCasellaConto adds the lookup that proves the
 * account exists.
 */
#include "core/CodiciConto.h"

#include "core/Contesto.h"
#include "core/modRicerche.h"
#include "core/modTesto.h"
#include "platform/Database.h"
#include "platform/Messaggi.h"
#include "platform/RifiutoOperazione.h"

namespace conti {

namespace {

// Holds the one registered chooser, empty until ImpostaSceltaConto is called. Being local to the
// function, it is built at first use, whatever the start-up order.
SceltaConto& Scelta()
{
    static SceltaConto s;
    return s;
}

// Pads to three digits, 2 becoming "002", so that sorting codes as text also sorts them by number.
QString Livello(int n) { return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); }

// One group of a code: one to three digits.
std::optional<qint16> Gruppo(const QString& testo)
{
    // Three digits at most keep the value within 999, which fits a qint16 and the padded width of
    // Livello.
    if (testo.isEmpty() || testo.size() > 3)
        return std::nullopt;
    // Each character is checked because toInt alone would also accept a sign, as in "-1".
    for (const QChar c : testo)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return qint16(testo.toInt());
}

// Only the unaccented letters A to Z count, in either case.
bool Lettera(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

// Valid here means well formed; no table has been consulted.
DatiCodiceConto Valido(const QString& testo, const LivelliConto& l)
{
    DatiCodiceConto d;
    d.Testo = testo;
    d.Mastro = l.Mastro;
    d.Conto = l.Conto;
    d.Sottoconto = l.Sottoconto;
    d.Codice = l.Codice;
    d.Valido = true;
    return d;
}

DatiCodiceConto Rifiuta(const QString& testo)
{
    DatiCodiceConto d{testo};
    d.Avviso = TestoCodiceErrato();
    return d;
}

}  // namespace

std::optional<LivelliConto> LeggiLivelli(const QString& testo)
{
    // Splitting keeps empty parts, so "", "1." and "1..2" each yield an empty group, which Gruppo
    // refuses.
    const QStringList parti = testo.split(QLatin1Char('.'));
    if (parti.size() > 3)
        return std::nullopt;
    LivelliConto l;
    QStringList codice;
    for (int i = 0; i < parti.size(); ++i) {
        const auto n = Gruppo(parti.at(i));
        if (!n)
            return std::nullopt;
        (i == 0 ? l.Mastro : i == 1 ? l.Conto : l.Sottoconto) = *n;
        codice << Livello(*n);
    }
    // "2.12.123" comes out as "002.012.123", the form in which idConto is searched.
    l.Codice = codice.join(QLatin1Char('.'));
    return l;
}

QString TestoCodiceErrato()
{
    return QStringLiteral("Il codice del conto non è stato scritto correttamente:") + QStringLiteral("\r\r")
           + QStringLiteral("I codice dei conto sono formati da tre numeri separati da punti (es. 2.12.123). Se si scrive solo "
                            "uno o due numeri seguiti da un punto (es. 2. oppure 2.12.) sarà possibile scegliere tra tutti i "
                            "conti che iniziano come specificato.");
}

DatiCodiceConto InterpretaCodiceConto(Contesto& c, const QString& testoDigitato, bool soloSottoconti)
{
    const QString testo = testoDigitato.trimmed();
    const int punti = int(testo.count(QLatin1Char('.')));
    // Three points are refused before the trailing point is looked at, otherwise "1.2.3." would
    // pass as a prefix.
    if (punti >= 3)
        return Rifiuta(testoDigitato);
    if (!testo.endsWith(QLatin1Char('.'))) {
        if (!testo.isEmpty() && Lettera(testo.at(0))) {
            DatiCodiceConto d = CercaConto(c, testo, soloSottoconti);
            // CercaConto received the trimmed text; the result must carry what the user typed.
            d.Testo = testoDigitato;
            return d;
        }
        const auto l = LeggiLivelli(testo);
        // Without a final point the code must be complete: LeggiLivelli accepts "2.12", but here
        // it is refused because it has only one point.
        if (punti != 2 || !l)
            return Rifiuta(testoDigitato);
        return Valido(testoDigitato, *l);
    }
    // "2." or "2.12.": every account whose code begins so.
    const auto l = LeggiLivelli(testo.chopped(1));
    if (!l)
        return Rifiuta(testoDigitato);
    // The point is put back so that "2." searches for "002." and finds the accounts below 002, not
    // the row 002 itself.
    DatiCodiceConto d = CercaConto(c, l->Codice + QLatin1Char('.'), soloSottoconti);
    d.Testo = testoDigitato;
    // These are the levels typed, set even when the search took no account. The levels of an
    // account found are not split out; its full code is in Codice.
    d.Mastro = l->Mastro;
    if (l->Conto >= 0)
        d.Conto = l->Conto;
    return d;
}

DatiCodiceConto CercaConto(Contesto& c, const QString& testo, bool soloSottoconti)
{
    DatiCodiceConto d{testo};
    const bool descrizione = !testo.isEmpty() && Lettera(testo.at(0));
    modRicerche::Condizione dove;
    try {
        dove = descrizione ? modRicerche::Contiene(QStringLiteral("Descrizione"), testo)
                           : modRicerche::IniziaCon(QStringLiteral("idConto"), testo);
    } catch (const RifiutoOperazione& e) {  // a text too long to look up
        d.Avviso = e.Messaggio();
        return d;
    }
    // Eleven characters is the length of a full code: three groups of three digits and two points.
    // COALESCE makes a Null description count as blank, so that row is left out too.
    const QString sql = QStringLiteral("SELECT * FROM PianoConti WHERE ") + dove.sql
                        + (soloSottoconti ? QStringLiteral(" AND LENGTH(idConto) >= 11 AND TRIM(COALESCE(Descrizione, '')) <> ''")
                                          : QString())
                        + (descrizione ? QStringLiteral(" ORDER BY Descrizione") : QStringLiteral(" ORDER BY idConto"));
    db::Recordset rs = db::Recordset::Apri(c.Db(), sql, dove.valori);
    if (rs.RecordCount() == 0) {
        d.Avviso = QStringLiteral("Conto non registrato");
        return d;
    }
    // A single match is taken without asking, so the chooser is needed only from two rows up.
    if (rs.RecordCount() == 1) {
        d.Valido = true;
        d.Codice = rs.Campo(QStringLiteral("idConto")).toString();
        return d;
    }
    if (!Scelta())
        Messaggi::ErroreInterno(QStringLiteral("Finestra di scelta del conto non disponibile"));
    rs.MoveFirst();
    // A cancelled choice leaves the result not valid with an empty Avviso, so callers must test
    // Valido and not the notice.
    if (const auto scelto = Scelta()(rs)) {
        d.Valido = true;
        d.Codice = *scelto;
    }
    return d;
}

DatiCodiceConto ScomponiCodiceConto(const QString& testo)
{
    // Spaces around the code are ignored for parsing but kept in Testo. A malformed code returns
    // without a notice, unlike in InterpretaCodiceConto.
    const auto l = LeggiLivelli(testo.trimmed());
    return l ? Valido(testo, *l) : DatiCodiceConto{testo};
}

DatiCodiceConto ScomponiCodiceSottoconto(const QString& testo)
{
    const auto l = LeggiLivelli(testo.trimmed());
    return l && l->Livelli() == 3 ? Valido(testo, *l) : DatiCodiceConto{testo};
}

// Hands back the previous chooser, so a caller that replaces it for a while can put it back.
SceltaConto ImpostaSceltaConto(SceltaConto scelta)
{
    SceltaConto prima = std::move(Scelta());
    Scelta() = std::move(scelta);
    return prima;
}

QString DescrizioneConto(db::Connessione& c, const QVariant& idConto)
{
    if (idConto.isNull() || idConto.toString().isEmpty())
        return QString();
    // The comparison is with the stored form, so callers pass a normalised code: "002.012.123",
    // not "2.12.123".
    return c.Valore(QStringLiteral("SELECT Descrizione FROM PianoConti WHERE idConto = ?"), {idConto.toString()}).toString();
}

// ---- account boxes ----

EsitoConto ControllaCasellaConto(Contesto& c, const QString& testo)
{
    EsitoConto e;
    // A new EsitoConto starts as valid, which is how a blank box passes, with code and description
    // empty.
    if (modTesto::StringaVuota(testo))
        return e;
    // From here the box counts as refused until the last step, so each early return reports a
    // refusal.
    e.valido = false;
    const DatiCodiceConto conto = InterpretaCodiceConto(c, testo);
    if (!conto.Valido) {
        e.avviso = conto.Avviso;
        return e;
    }
    e.descrizione = DescrizioneConto(c.Db(), conto.Codice);
    // An empty description stands for a code not found, so an account stored without one is
    // refused with the same notice. The code is handed over only after this test.
    if (e.descrizione.isEmpty()) {
        e.avviso = QStringLiteral("Il codice del conto non è presente in archivio");
        return e;
    }
    e.codice = conto.Codice;
    e.valido = true;
    return e;
}

QString DescrizioneCasellaConto(db::Connessione& c, const QString& codice)
{
    if (modTesto::StringaVuota(codice))
        return QString();
    // Takes the code as stored and does no parsing or search, so it never opens the chooser.
    return DescrizioneConto(c, codice);
}

}  // namespace conti
