#pragma once
// Account codes as the user types them (levels, search, chooser), an account's description,
// and the check of an account box. The chart of accounts belongs to the ledger, but the firm's
// own data windows take accounts too, so the code reading lives here, below every subsystem.
//
// Account codes have three levels of at most three digits each, written with three digits and
// joined by points: mastro 002, conto 002.012, sottoconto 002.012.123.

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

#include "platform/Recordset.h"

class Contesto;

// An account code as interpreted by the routines below, which return it.
struct DatiCodiceConto {
    QString Testo;          // the code or text as typed
    QString Codice;         // the normalised code of one, two or three levels
    qint16 Mastro = 0;
    qint16 Conto = -1;      // -1 when the code has one level
    qint16 Sottoconto = -1; // -1 when the code has fewer than three levels
    bool Valido = false;
    QString Avviso;         // why a typed text gave no account, for the window to show
};

namespace conti {

// The levels of a code as written: one to three groups of one to three digits joined by
// points, nothing else.
struct LivelliConto {
    qint16 Mastro = 0;
    qint16 Conto = -1;
    qint16 Sottoconto = -1;
    QString Codice;  // normalised: each level with three digits
    int Livelli() const { return Sottoconto >= 0 ? 3 : (Conto >= 0 ? 2 : 1); }
};
// Nothing for any other text ("1234.1.1", "-1.2.3", ".1", "1.", "1..2", "1.2.3.4", "").
std::optional<LivelliConto> LeggiLivelli(const QString& testo);

// The warning shown when InterpretaCodiceConto refuses a code.
QString TestoCodiceErrato();

// Turns a typed text into a code, searching when it begins with a letter or ends with a
// point; a malformed code gives the notice TestoCodiceErrato(). Whether the account exists is
// for the caller to check.
// With `soloSottoconti` a search offers only three-level accounts with a description, the
// ones a journal row takes.
DatiCodiceConto InterpretaCodiceConto(Contesto& c, const QString& testo, bool soloSottoconti = false);
// Searches the chart by description (a text beginning with a letter: contained anywhere) or
// by code prefix; one match is taken, several open the account chooser, none gives the notice
// "Conto non registrato". Valid when an account was taken.
DatiCodiceConto CercaConto(Contesto& c, const QString& testo, bool soloSottoconti = false);
// A code split into its levels; a malformed code is not valid. The second refuses codes
// without three levels.
DatiCodiceConto ScomponiCodiceConto(const QString& testo);
DatiCodiceConto ScomponiCodiceSottoconto(const QString& testo);

// The chooser shown when a search finds several accounts: it shows the rows found and returns
// the chosen account's code, nothing when cancelled. The window registers itself here; tests
// put their own.
using SceltaConto = std::function<std::optional<QString>(db::Recordset& trovati)>;
SceltaConto ImpostaSceltaConto(SceltaConto scelta);

// The account's description; empty for a Null or unknown code.
QString DescrizioneConto(db::Connessione& c, const QVariant& idConto);

// ---- account boxes ----

// An account box: a blank box passes; otherwise the text is interpreted as an account code
// (a code, a description or a prefix ending with a point, possibly through the account
// chooser) and must be in the chart of accounts. `codice` is the normalized code; `avviso` says
// why a box was refused, for the window to show.
struct EsitoConto {
    bool valido = true;
    QString codice;
    QString descrizione;
    QString avviso;
};
EsitoConto ControllaCasellaConto(Contesto& c, const QString& testo);
// The description shown beside an account box: empty for a blank code or one not in the chart.
QString DescrizioneCasellaConto(db::Connessione& c, const QString& codice);

}  // namespace conti
