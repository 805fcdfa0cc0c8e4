#pragma once
// Archive maintenance and the conversion of a lire firm to euro: both rewrite the firm while
// nobody else uses it, in one unit, checked before it is committed.

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "core/Record.h"
#include "core/TipiDocumento.h"
#include "core/modDatabase.h"

class Contesto;
namespace db { class Connessione; }
namespace modErroriCondivisione { class Scrittura; }

namespace modManutenzione {

inline const QString TestoAltriUtenti = QStringLiteral("Impossibile procedere: i dati sono utilizzati da altri utenti");
inline const QString TestoGiaInEuro = QStringLiteral("La conversione ad EURO è già stata effettuata");

// Gives the context a connection of its own to its firm, held exclusively; the refusal when
// somebody else uses the firm (then the context has no connection). The caller closes it and
// opens the firm shared again afterwards.
std::optional<QString> ApriEsclusivo(Contesto& c);

// Payment or collection articles dated in the period that no due date refers to.
qint64 MovimentiOrfani(db::Connessione& c, const QDate& inizio, const QDate& fine);

struct Opzioni {
    QDate eliminaFino;  // stock movements up to this day are deleted; none when null
};

// The purge, the counters of the work year, the orphan articles (asked), the links to documents
// that are gone; then the whole file's check and the relation check against `prima`, the
// findings before the run: anything new gives the unit up with its refusal in `esiti`.
void Riordina(modErroriCondivisione::Scrittura& s, Contesto& c, Domande& d, const Opzioni& o,
              const QList<modDatabase::Orfani>& prima, Esiti& esiti, const std::function<void(const QString&)>& stato = {});

// The leftovers of killed runs removed (modCopie::TogliAvanzi), the full check of the file, then
// VACUUM in place when the disk has room for it; the refusal otherwise (a damaged file is left
// untouched).
std::optional<QString> Compatta(Contesto& c);

// The lire firm converted to euro in the caller's unit, with the same checks as Riordina. Every
// invoice and accompanying invoice of a lire year comes out with the header and due dates the
// euro firm computes for it; a schedule wholly paid keeps what was collected. A file whose own
// row already says euro is refused (TestoGiaInEuro) and left as it is. An invoice stored before
// its exempt-charges flag or code was kept first gets those its figures are computed with
// (ImpostaLetturaEsenti).
void ConvertiInEuro(modErroriCondivisione::Scrittura& s, Contesto& ctx, const QList<modDatabase::Orfani>& prima, Esiti& esiti);
// Its statements, in their order.
QStringList IstruzioniEuro(const Contesto& ctx);

// How a stored invoice or accompanying invoice whose header keeps no exempt-charges flag or code
// was computed: the layer that computes invoices reads it from the document and its registration
// (`idPrimanota`, its first).
struct EsentiLetti {
    bool esenti = false;
    qint32 codice = 0;  // the exempt code the charges went onto; 0 none
};
using LetturaEsenti = std::function<EsentiLetti(Contesto& ctx, TipoDocumento tipo, qint32 idDocumento, qint32 idPrimanota)>;
void ImpostaLetturaEsenti(LetturaEsenti lettura);

}  // namespace modManutenzione
