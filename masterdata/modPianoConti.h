#pragma once
// The chart of accounts (PianoConti) as its windows keep it: a three-level tree of mastri,
// conti and sottoconti in which a child needs its parent, a node with children stays, and the
// kind of account (balance sheet or income statement) comes from the mastro.

#include <QString>
#include <QVariant>
#include <optional>

#include "accounting/modConti.h"

namespace db { class Connessione; }
namespace modErroriCondivisione { class Scrittura; }

namespace modPianoConti {

enum class Livello { Mastro, Conto, Sottoconto };
// The level of a stored row: SConto < 0 a mastro, else SSConto < 0 a conto, else a sottoconto.
Livello LivelloNodo(const QVariant& sConto, const QVariant& ssConto);

// Messages of the windows.
QString TestoDomandaElimina();
QString TestoInUso();
QString TestoContiDipendenti();
QString TestoCodiceDoppio();
// A changed code the old one's children or other archives still need.
QString TestoCodiceConDipendenti();
QString TestoCodiceInUso();

struct EsitoValidazione {
    QString messaggio;   // empty when the row may be saved
    DatiCodiceConto conto;  // the code's levels, valid once the code is well written
    QString tipoMastro;  // for a conto or sottoconto, the Tipo of its mastro
    bool mastroTrovato = false;  // set even when a later check fails
    bool Valido() const { return messaggio.isEmpty(); }
};
// The checks of the edit window, in order, stopping at the first failure. `codicePrecedente` is the
// stored code of the row being changed, empty when adding: a node with children cannot take
// another code.
EsitoValidazione ValidaConto(db::Connessione& c, const QString& codice, const QString& descrizione,
                             const QString& codicePrecedente = QString());

// The kind (Tipo) of the mastro of a conto or sottoconto code; nothing for a mastro's own
// code, a malformed code or a mastro not in the chart.
std::optional<QString> TipoDelMastro(db::Connessione& c, const QString& codice);
// The subdivision (Tipo2: "AC", "PR") of that mastro, proposed for a new account beneath it;
// nothing as above, or when the mastro has none.
std::optional<QString> SuddivisioneDelMastro(db::Connessione& c, const QString& codice);

// True when rows lie beneath the node: any conto or sottoconto under a mastro, any
// sottoconto under a conto; a sottoconto has none.
bool HaContiDipendenti(db::Connessione& c, const QString& idConto);

// The kind of a mastro goes to every row whose code begins with the mastro's code: `tipo`
// "CE" or "SP", `tipo2` "AC", "PR" or empty to leave it as it is.
void AggiornaTipoMastro(modErroriCondivisione::Scrittura& s, const QString& mastro, const QString& tipo, const QString& tipo2);

}  // namespace modPianoConti
