#pragma once
// The structure of a firm database brought to the template's: what the two catalogues hold, the
// list of their differences, and the alignment itself, run inside the caller's unit of work.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace db { class Connessione; }

namespace modAllineamento {

struct ColonnaCatalogo {
    QString nome;
    QString tipo;          // as declared
    bool richiesta = false;  // NOT NULL
    QVariant predefinito;  // the default's SQL text, null for none
};

struct IndiceCatalogo {
    QString nome;
    bool unico = false;
    QStringList colonne;  // in order; an expression shows as "<espressione>"
    QString sql;
};

struct TabellaCatalogo {
    QString nome;
    QString sql;  // the statement that made it
    QList<ColonnaCatalogo> colonne;
    QList<IndiceCatalogo> indici;  // made by CREATE INDEX, not the ones a key makes itself
    const ColonnaCatalogo* Colonna(const QString& nome) const;
    const IndiceCatalogo* Indice(const QString& nome) const;
};

// The triggers that keep the relations: name and statement.
struct TriggerCatalogo {
    QString nome;
    QString sql;
};

// What a database file holds: its user tables (not the engine's own "sqlite_" ones) with their
// columns and indexes, and its relation triggers.
struct Catalogo {
    QList<TabellaCatalogo> tabelle;
    QList<TriggerCatalogo> relazioni;
    const TabellaCatalogo* Tabella(const QString& nome) const;
    const TriggerCatalogo* Relazione(const QString& nome) const;
};

Catalogo LeggiCatalogo(db::Connessione& c);

// The differences between a database and the template, one line each, empty when they agree:
// on every table of the template, the table, each of its columns and NOT NULL marks, each of
// its indexes by name with its columns in order, and the relation triggers. Types, defaults
// and what only the database has are not compared.
QStringList ConfrontaDatabase(const Catalogo& corrente, const Catalogo& riferimento);

// Brings the database to the template within the caller's unit: relation triggers dropped
// first; missing tables made; missing columns added (old rows read their default); a table
// whose NOT NULL marks differ rebuilt with its rows, the columns only the database has kept;
// on every template table the indexes that are not the template's dropped and the template's
// made; the relation triggers made again. Tables the template lacks are left as they are.
// Returns the notices of unique indexes left out because stored rows break them. Throws
// db::ErroreDb, the unit then to be rolled back.
QStringList AllineaStruttura(db::Connessione& c, const Catalogo& riferimento);

}  // namespace modAllineamento
