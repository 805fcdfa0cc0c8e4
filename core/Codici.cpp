#include "core/Codici.h"

#include <array>
#include <utility>

namespace Codici {

namespace {

template <class E, std::size_t N>
std::optional<E> Cerca(const std::array<std::pair<E, const char*>, N>& tabella, const QString& codice)
{
    for (const auto& [valore, testo] : tabella)
        if (codice == QLatin1String(testo))
            return valore;
    return std::nullopt;
}

template <class E, std::size_t N>
QString Testo(const std::array<std::pair<E, const char*>, N>& tabella, E valore)
{
    for (const auto& [v, testo] : tabella)
        if (v == valore)
            return QLatin1String(testo);
    return QString();
}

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

Moneta MonetaDaDb(const QVariant& valore)
{
    return !valore.isNull() && valore.toString() == u"L" ? Moneta::Lire : Moneta::Euro;
}

}  // namespace Codici
