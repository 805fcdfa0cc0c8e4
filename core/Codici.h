#pragma once
// The coded values the firm database stores as letters, held as enums inside the program and
// converted only where a value is read from or written to a row.

#include <QString>
#include <QVariant>
#include <optional>

// The currency of a document, a year or an amount: "L" lire, "E" euro.
enum class Moneta { Lire, Euro };

// The register of a party: "C" client, "F" supplier, "E" both; "A" an agent (agents are
// parties chosen from their own list).
enum class TipoCliFor { Cliente, Fornitore, Entrambi, Agente };

// The seven commercial document kinds.
enum class TipoDocumento { Preventivo, DocGenerico, OrdineCliente, OrdineFornitore, Ddt, Fattura, FatturaAcc };

namespace Codici {

QString Codice(Moneta m);
QString Codice(TipoCliFor t);
QString Codice(TipoDocumento t);

// Nothing for a text that is not one of the codes (blank and Null included).
std::optional<Moneta> MonetaDaCodice(const QString& codice);
std::optional<TipoCliFor> TipoCliForDaCodice(const QString& codice);
std::optional<TipoDocumento> TipoDocumentoDaCodice(const QString& codice);

// The one reading of a stored currency: "L" lire, "E" euro. Anything else (Null, blank, "e")
// is a damaged file and throws RifiutoOperazione with TestoMonetaDanneggiata: `dichi` says
// whose currency it is ("del documento"), `inizio` what cannot go on.
Moneta MonetaDaDb(const QVariant& valore, const QString& dichi,
                  const QString& inizio = QStringLiteral("Impossibile proseguire"));
QString TestoMonetaDanneggiata(const QString& valore, const QString& dichi, const QString& inizio);
// `dichi` of a document header's currency.
inline const QString DelDocumento = QStringLiteral("del documento");

// The firm's or the year's currency as the program holds it (the firm's checked when the firm
// opens, the year's taken from its dates): "L" lire, anything else euro, a year not yet chosen
// included.
Moneta MonetaInUso(const QString& codice);

}  // namespace Codici
