#pragma once
// The agents' commissions on the invoices of a period: issued ("F", every invoice and credit
// note dated in it counts whole) or collected ("I", every collection recorded in it counts for
// the share of the invoice it pays). One section per agent with a line per invoice or
// collection and the totals, read in one snapshot.

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

#include "masterdata/modAgenti.h"
#include "platform/Importo.h"

class Contesto;
namespace modStampa { class FileStampa; }

namespace Provvigioni {

// The commission on one invoice for the agent's rule: each row with an amount at its
// percentage (fixed, by the effective discount, or the article's; another method letter keeps
// the previous row's), the sum less the usual discount, then the share (percent) of it.
struct Provvigione {
    Importo importo;
    std::optional<QString> rifiuto;  // an article rule that cannot be applied: its text
};
Provvigione ProvvigioneFattura(Contesto& ctx, const modAgenti::RegolaAgente& regola, qint32 idDocumento, float scontoAbituale,
                               float quota);

enum class Modo { Emesse, Incassate };

struct Opzioni {
    Modo modo = Modo::Emesse;
    QDate DataIni, DataFin;
    std::optional<qint32> idAgente;  // none: every agent
};

// The four page-header lines; for the printer the title carries the page-number slot.
QStringList Intestazione(const Opzioni& o, const QString& ragioneSociale, const QDate& dataLavoro, bool stampante);

// Writes every agent's section. The refusal that stops the report (nothing in the period, an
// invoice whose article rule cannot be applied); the file is then to be dropped.
std::optional<QString> ScriviProvvigioni(Contesto& ctx, modStampa::FileStampa& file, const Opzioni& o);

inline const QString TestoNienteDaStampare = QStringLiteral("Non è stato trovato niente da stampare");

}  // namespace Provvigioni
