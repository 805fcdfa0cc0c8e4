#pragma once
// The lists of articles the warehouse browse shows: all of them, the quick selection by code,
// family and description, and the advanced search. A list is a condition on Magazzino with
// bound values and the columns that order it (ending in the code, so that each row has its
// own key and the browse can read it a page at a time). Also the deletion of an article.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace db { class Connessione; }
namespace modErroriCondivisione { class Scrittura; }

namespace modElencoMagazzino {

struct Elenco {
    QString filtro;        // empty: every article
    QVariantList valori;   // bound to the filter's "?"
    QStringList ordine;    // key columns, in order
};

// Every article (with stock other than zero when `soloPresenti`), by family and code.
Elenco Tutti(bool soloPresenti);

// The quick selection: the code, family and description that begin with the texts given (blank
// ones are left out), by the order of the last text given: code; family and code; description.
// All blank: Tutti.
Elenco SelezioneRapida(const QString& codice, const QString& famiglia, const QString& descrizione, bool soloPresenti);

// How an advanced-search text matches its column.
enum class Confronto { IniziaCon, UgualeA, Contiene };

// Columns an advanced search may name, in the window's order.
const QStringList& ColonneRicerca();

struct Criterio {
    QString colonna;  // one of ColonneRicerca()
    QString testo;    // blank: not used
    Confronto confronto = Confronto::IniziaCon;
};

struct Ricerca {
    QList<Criterio> criteri;
    QVariant idProduttore;  // Null: any producer
    QVariant idFornitore;   // Null or not above 0: any supplier
    bool soloPresenti = false;
};

// The articles matching every criterion given, by family and code. A column outside
// ColonneRicerca() is the internal error "Errore parametro".
Elenco RicercaAvanzata(const Ricerca& r);

// True when the list holds no article.
bool Vuoto(db::Connessione& c, const Elenco& e);
// The codes of the list, in its order (the working set of the bulk commands).
QStringList Codici(db::Connessione& c, const Elenco& e);
// "SELECT * FROM Magazzino" for the list, in its order, with the values to bind.
QString Sql(const Elenco& e);

// True when the article is the parent of a bill of materials.
bool HaDistinta(db::Connessione& c, const QString& codice);

enum class Eliminazione { Eliminato, HaDistinta, NonTrovato };
// Deletes the article and its supplier links in the caller's unit. An article with a bill of
// materials is kept (HaDistinta); one that is a component of another's bill makes the database
// refuse (db::ErroreDb with db::ErrRiferimento), as would any other table referring to it.
Eliminazione EliminaArticolo(modErroriCondivisione::Scrittura& s, const QString& codice);

}  // namespace modElencoMagazzino
