/*
 * Converts between the text of option controls and the values of the options record, and checks
 * entries before they are accepted. Nothing is kept between calls: the functions work on their
 * arguments alone. Where a code or model selects a field, the result is a pointer into the
 * caller's record, so writing through it changes the option itself. Checks that can refuse return
 * the message to show, empty meaning accepted, while the parsers return an empty optional so that
 * a rejected entry is not confused with 0.
 */
#include "core/modPersonalizzazione.h"

#include "core/Contesto.h"
#include "core/modOpzioni.h"
#include "core/modTesto.h"
#include "core/modUtenti.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace modPersonalizzazione {

// The match is exact and case-sensitive. TitoloNote tests the same five codes, so a new kind has
// to be added to both. Callers must test for null before writing through the result.
NoteFinaliDocumento* NoteDelTipo(OpzioniProgrammaT& o, const QString& codice)
{
    if (codice == QLatin1String("P_")) return &o.NoteFinaliPreventivi;
    if (codice == QLatin1String("B_")) return &o.NoteFinaliBolle;
    if (codice == QLatin1String("F_")) return &o.NoteFinaliFatture;
    if (codice == QLatin1String("FA")) return &o.NoteFinaliFattureAccompagnatorie;
    if (codice == QLatin1String("OF")) return &o.NoteFinaliOrdiniFornitore;
    return nullptr;
}

QString TitoloNote(const QString& codice)
{
    if (codice == QLatin1String("P_")) return QStringLiteral("Note finali preventivi");
    if (codice == QLatin1String("B_")) return QStringLiteral("Note finali documenti di trasporto");
    if (codice == QLatin1String("F_")) return QStringLiteral("Note finali fatture");
    if (codice == QLatin1String("FA")) return QStringLiteral("Note finali fatture accompagnatorie");
    if (codice == QLatin1String("OF")) return QStringLiteral("Note finali ordini fornitore");
    return QString();
}

QString TestoCarattere(const CarattereStampa& c)
{
    return c.Nome + QStringLiteral(", ") + QStringLiteral(" %1").arg(c.Punti) + QStringLiteral(" punti, ")
           + (c.Grassetto ? QStringLiteral("grassetto") : QStringLiteral("non grassetto"));
}

std::optional<qint16> Numero16(const QString& testo)
{
    const QString t = testo.trimmed();
    if (t.isEmpty())
        return qint16(0);
    bool ok = false;
    const int n = t.toInt(&ok);
    // Parsing as int first lets the range be tested before narrowing: "40000" parses but exceeds
    // 32767, and the cast alone would turn it into a negative number.
    if (!ok || n < std::numeric_limits<qint16>::min() || n > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return qint16(n);
}

QString ZeroAVuoto(qint16 n) { return n == 0 ? QString() : QString::number(n); }

qint16 Copie(qint16 n) { return n == 0 ? qint16(1) : n; }

std::optional<float> Percentuale(const QString& testo)
{
    try {
        const double v = modTesto::ValoreDouble(testo);
        // NaN has to be caught by isfinite, because the comparison with 1000 is false for it. Both
        // signs pass up to a magnitude of 1000.
        if (!std::isfinite(v) || std::fabs(v) > 1000)
            return std::nullopt;
        return float(v);
    } catch (const modTesto::ErroreValore&) {
        // The parser's exception stops here, so callers have only the empty result to handle.
        return std::nullopt;
    }
}

QString TestoPercentuale(float p)
{
    if (p == 0)
        return QString();
    // Seven significant digits hide the noise of widening a float: 20.1f becomes about 20.1000004
    // as a double but still shows as "20,1".
    QString t = QLocale(QLocale::Italian).toString(double(p), 'g', 7);
    // A grouped value such as "1.000" is reduced to plain digits, the form in which a percentage
    // is typed.
    t.remove(QLocale(QLocale::Italian).groupSeparator());
    return t;
}

bool DicituraValida(const QString& testo)
{
    return !modTesto::StringaVuota(testo) && testo.count(QLatin1Char('$')) <= 1 && testo.count(QLatin1Char('%')) <= 1;
}

QString ControllaAccorciamento(const QString& tipo, qint16 mm)
{
    struct Limite {
        const char* tipo;
        int massimo;
        const char* nome;
    };
    static const Limite limiti[] = {{"F_", 50, "fattura"},
                                    {"B_", 50, "D.D.T."},
                                    {"P_", 90, "preventivi"},
                                    {"OF", 90, "ordini fornitore"},
                                    {"FA", 50, "fatture accompagnatorie"},
                                    {"D1", 90, "documento generico"}};
    for (const Limite& l : limiti) {
        // The limit itself is allowed: for "F_" 50 passes and 51 is refused. A kind without a row,
        // such as "OC", runs through the loop and gets the empty result.
        if (tipo != QLatin1String(l.tipo) || mm <= l.massimo)
            continue;
        return QStringLiteral("Non è possibile accorciare la stampa %1 di un valore superiore a %2 millimetri. E' necessario inserire un "
                              "valore inferiore o uguale a %2.")
            .arg(QString::fromUtf8(l.nome))
            .arg(l.massimo);
    }
    return QString();
}

// Models 4 and 7 share one field, so changing the settings of one changes the other's. The pointer
// is valid only as long as the record it was taken from.
QString* SerialeDelModello(OpzioniProgrammaT& o, int modello)
{
    OpzioniRegistratoreDiCassa& r = o.RegistratoreDiCassa;
    switch (modello) {
    case 1: return &r.ISSarema;
    case 2: return &r.ISLanker;
    case 4:
    case 7: return &r.ISOlivettiEla;
    case 5: return &r.ISSweda;
    case 6: return &r.ISCasio;
    default: return nullptr;
    }
}

QString SerialePredefinito(int modello)
{
    switch (modello) {
    case 2:
    case 5: return modello == 2 ? QStringLiteral("2400,N,7,1") : QStringLiteral("2400,E,7,1");
    case 1:
    case 4:
    case 6:
    case 7: return QStringLiteral("9600,N,8,1");
    default: return QString();
    }
}

QString ControllaUtenti(Contesto& c, bool controlloAccessi)
{
    if (!controlloAccessi)
        return QString();
    const QString crlf2 = QStringLiteral("\r\n\r\n");
    // An empty list is tested before the search for an administrator, so that it gets its own
    // message instead of the one about a missing administrator.
    if (c.Utenti.isEmpty())
        return QStringLiteral("E' stato abilitato il controllo degli accessi ma non è stato definito nessun utente. In questo modo in futuro "
                              "sarebbe impossibile accedere al programma.")
               + crlf2 + QStringLiteral("E' necessario disabilitare il controllo degli accessi oppure definire almento un utente.");
    // One administrator is enough, so the first one found ends the check.
    for (const UtenteProgramma& u : c.Utenti)
        if (u.Permessi.Amministratore)
            return QString();
    return QStringLiteral("Nessun utente è definito come amministratore.") + crlf2
           + QStringLiteral("E' necessario che almeno un utente sia definito come amministratore per poter modificare gli utenti in "
                            "seguito. In alternativa è possibile disabilitare il controllo utenti.");
}

}  // namespace modPersonalizzazione
