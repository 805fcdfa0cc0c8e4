#pragma once
// Bills of materials: a component added or changed (never the parent itself, never a component
// that holds the parent through its own bill), a bill copied from another article, an article
// committed with its components, and the two reports of a bill.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <optional>

#include "core/Record.h"

class Contesto;
namespace db { class Connessione; }
namespace modErroriCondivisione { class Scrittura; }
namespace modStampa { class FileStampa; }

namespace modDistinte {

// Rights area of bills of materials and of articles.
constexpr int AreaDistinte = 4;
constexpr int AreaArticoli = 3;

// One DistinteMagazzino row as the edit window shows it.
struct ComponenteDistinta {
    using Chiave = qint32;  // idDistinte
    using Scritto = Record::RigaScritta<Chiave>;

    QVariant idDistinte;  // Null for a new component
    QString CodPadre;
    QString CodFiglio;
    QString Quantita;     // as typed, decimal comma
    QString Sequenza;
    QVariantList letti;   // the row as read: the optimistic check

    static std::optional<ComponenteDistinta> Leggi(Contesto& c, qint32 id);
    bool Aggiunta() const { return idDistinte.isNull(); }
    // The checks in order; the field of a refusal is the control's name.
    Esiti Valida(Contesto& c, Domande& domande) const;
    // Adds or changes the row in the caller's unit (a changed row only when still as read);
    // a component that would make the bill cyclic raises modMagazzino::DistintaCiclica.
    Scritto Scrivi(modErroriCondivisione::Scrittura& s, Contesto& c) const;
    // Once committed: the key and the copy the next write compares with.
    void Applica(Contesto& c, const Scritto& scritto);
};

static_assert(RecordTipizzato<ComponenteDistinta>);

// True when `figlio` as a component of `padre` makes a cycle: it is the parent, or its own bill
// holds the parent at some level.
bool CreaCiclo(db::Connessione& c, const QString& padre, const QString& figlio);
// The refusal of such a component (DistintaCiclica carries the component's code).
QString TestoCiclo(const QString& padre, const QString& figlio);

// The checks of a copy from `sorgente` onto `destinazione`, in order.
Esiti ValidaCopia(db::Connessione& c, const QString& destinazione, const QString& sorgente);
// Appends the source's components to the target's; the target's own components stay.
void CopiaDistinta(modErroriCondivisione::Scrittura& s, const QString& sorgente, const QString& destinazione);

void EliminaComponente(modErroriCondivisione::Scrittura& s, qint32 id);

// Commits `quantita` of the article and, at every level, of its components.
Esiti ValidaImpegno(const QString& quantita);
void ImpegnaArticolo(modErroriCondivisione::Scrittura& s, Contesto& c, const QString& codice, const QString& quantita);

// The two reports of one bill.
enum class Elenco { Valorizzata, MaterialiNecessari };
// "V" or "N" as the windows pass it; nothing for any other text.
std::optional<Elenco> ElencoDaCodice(const QString& codice);
QString TitoloFinestra(Elenco tipo);
// Materials needed without a quantity to produce.
Esiti ValidaElenco(Elenco tipo, const QString& quantitaDaProdurre);
// The heading block: firm line, dashes, title (with the page slot when printing), article,
// quantity line (materials needed), dashes, column heading, dashes.
QStringList Intestazione(Contesto& c, Elenco tipo, const QString& codice, const QString& quantitaDaProdurre,
                         bool stampante);
// One line per component, then the totals of the valued bill.
void ScriviDistinta(Contesto& c, modStampa::FileStampa& file, Elenco tipo, const QString& codice,
                    const QString& quantitaDaProdurre);

QString DomandaElimina();
QString TestoNonEliminabile();

}  // namespace modDistinte
