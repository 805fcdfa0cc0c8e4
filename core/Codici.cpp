/*
 * Translates between the enums of the program and the short codes kept in the database. One
 * constant table per enum serves both directions, through a pair of templates that search it by
 * code or by value, so a new code needs a single new entry. Currencies have two further readings:
 * a strict one for stored rows, which throws, and a lenient one for the currency already in use,
 * which falls back to euro.
 */
#include "core/Codici.h"

#include "core/RifiutoOperazione.h"

#include <array>
#include <utility>

namespace Codici {

namespace {

// Compares the whole text and its case, so "e" or "P" finds nothing where the table holds "E" or
// "P_".
template <class E, std::size_t N>
std::optional<E> Cerca(const std::array<std::pair<E, const char*>, N>& tabella, const QString& codice)
{
    for (const auto& [valore, testo] : tabella)
        if (codice == QLatin1String(testo))
            return valore;
    return std::nullopt;
}

// A value missing from the table gives a null text, so each new enumerator needs its entry here
// before it is stored.
template <class E, std::size_t N>
QString Testo(const std::array<std::pair<E, const char*>, N>& tabella, E valore)
{
    for (const auto& [v, testo] : tabella)
        if (v == valore)
            return QLatin1String(testo);
    return QString();
}

// These letters are what existing rows contain, so changing one makes those rows unreadable. The
// same letter may recur in another table: "E" is euro here and both registers below.
constexpr std::array<std::pair<Moneta, const char*>, 2> monete{{{Moneta::Lire, "L"}, {Moneta::Euro, "E"}}};
constexpr std::array<std::pair<TipoCliFor, const char*>, 4> tipiCliFor{
    {{TipoCliFor::Cliente, "C"}, {TipoCliFor::Fornitore, "F"}, {TipoCliFor::Entrambi, "E"}, {TipoCliFor::Agente, "A"}}};
constexpr std::array<std::pair<TipoDocumento, const char*>, 7> tipiDocumento{{{TipoDocumento::Preventivo, "P_"},
                                                                               {TipoDocumento::DocGenerico, "D1"},
                                                                               {TipoDocumento::OrdineCliente, "OC"},
                                                                               {TipoDocumento::OrdineFornitore, "OF"},
                                                                               {TipoDocumento::Ddt, "B_"},
                                                                               {TipoDocumento::Fattura, "F_"},
                                                                               {TipoDocumento::FatturaAcc, "FA"}}};

}  // namespace

QString Codice(Moneta m) { return Testo(monete, m); }
QString Codice(TipoCliFor t) { return Testo(tipiCliFor, t); }
QString Codice(TipoDocumento t) { return Testo(tipiDocumento, t); }

std::optional<Moneta> MonetaDaCodice(const QString& codice) { return Cerca(monete, codice); }
std::optional<TipoCliFor> TipoCliForDaCodice(const QString& codice) { return Cerca(tipiCliFor, codice); }
std::optional<TipoDocumento> TipoDocumentoDaCodice(const QString& codice) { return Cerca(tipiDocumento, codice); }

Moneta MonetaDaDb(const QVariant& valore, const QString& dichi, const QString& inizio)
{
    const QString codice = valore.toString();
    // Null skips the lookup and ends in the refusal, where the quoted value appears as an empty
    // text.
    if (const std::optional<Moneta> m = valore.isNull() ? std::nullopt : MonetaDaCodice(codice))
        return *m;
    throw RifiutoOperazione(TestoMonetaDanneggiata(codice, dichi, inizio));
}

QString TestoMonetaDanneggiata(const QString& valore, const QString& dichi, const QString& inizio)
{
    // With "e", "del documento" and the default opening, the message starts: Impossibile
    // proseguire: la moneta del documento ("e").
    return inizio + QStringLiteral(": la moneta ") + dichi + QStringLiteral(" (\"") + valore
           + QStringLiteral("\") non è né lire (L) né euro (E).\r\n\r\nPer continuare a lavorare è necessario ripristinare gli "
                            "archivi dall'ultima copia di salvataggio (menu Archivi, Ripristino copie).");
}

// Never throws, unlike MonetaDaDb: an empty code gives euro.
Moneta MonetaInUso(const QString& codice) { return codice == u"L" ? Moneta::Lire : Moneta::Euro; }

}  // namespace Codici
