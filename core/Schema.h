#pragma once
// The one description of the firm database. The template database, the structure check and
// the updater all derive from it.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace Schema {

// Version of the structure described here; stored as the database's user_version.
int Versione();

enum class Tipo {
    Contatore,  // auto-number key: INTEGER PRIMARY KEY AUTOINCREMENT
    Intero,     // 16/32-bit integers, whole numbers: INTEGER
    Importo,    // currency (four decimals): INTEGER ten-thousandths, see Importo
    Reale,      // double/single: REAL
    Testo,      // text: TEXT
    Codice,     // text code or text key, compared ignoring case: TEXT COLLATE NOCASE
    Memo,       // long text: TEXT
    SiNo,       // yes/no: INTEGER 0/1, never null
    Data,       // date: ISO text yyyy-mm-dd
    DataOra,    // date and time: ISO text yyyy-mm-dd hh:mm:ss
    Binario     // pictures and other blobs: BLOB
};

struct Colonna {
    QString nome;
    Tipo tipo = Tipo::Testo;
    int lunghezza = 0;          // largest text accepted (Jet field size), 0 when not stated
    bool richiesta = false;     // NOT NULL
    QVariant predefinito;       // DEFAULT, invalid for none
    int versione = 1;           // structure version that introduced the column
};

struct Indice {
    QString nome;
    QStringList colonne;
    bool unico = false;
    // Unique keys where a missing text counts as the empty one (a letter after a number that
    // may be Null or ""): both must collide.
    bool nullComeVuoto = false;
};

// What deleting a referenced row does to the rows that refer to it.
enum class AllaCancellazione {
    Rifiuta,    // refused while referring rows exist (error 3200)
    Cascata,    // referring rows are deleted too
    Annulla     // referring column set to Null
};

struct Relazione {
    QString tabella;            // referring table
    QString colonna;            // referring column
    QString tabellaRiferita;    // referenced table
    QString colonnaRiferita;    // referenced column (key or code)
    AllaCancellazione azione = AllaCancellazione::Rifiuta;
    // A changed key is carried to the referring rows. Without it a key that is still referred
    // to by a refusing relation cannot change (error 3200).
    bool aggiornaACascata = false;
};

struct Tabella {
    QString nome;
    QList<Colonna> colonne;
    QList<Indice> indici;       // the key of a Contatore column needs no index here
    QStringList chiavePrimaria; // for tables whose key is not a Contatore column
    int versione = 1;
};

// Rows the template database carries.
struct RigheFisse {
    QString tabella;
    QStringList colonne;
    QList<QVariantList> righe;
};

const QList<Tabella>& Tabelle();
const QList<Relazione>& Relazioni();
const QList<RigheFisse>& Righe();

// The name of the triggers that keep a relation ("rel_<referred>_<table>_<column>"; the one on
// a changed key adds "_agg").
QString NomeRelazione(const Relazione& r);

const Tabella* TrovaTabella(const QString& nome);
const Colonna* TrovaColonna(const QString& tabella, const QString& colonna);

// The key columns of a table: its Contatore column or its chiavePrimaria.
QStringList ChiaveTabella(const Tabella& t);
// The columns of a named index of a firm table; "PrimaryKey" names the key unless the table
// has an index of that name. Empty when unknown.
QStringList ColonneIndice(const QString& tabella, const QString& indice);
// The name the index has in the database file (index names are per database in SQLite).
QString NomeIndiceSql(const QString& tabella, const QString& indice);

// Statements that create the whole structure in an empty database, fixed rows included.
QStringList IstruzioniCreazione();
QString IstruzioneCreaTabella(const Tabella& t);
// The same table under another name, with further column definitions after the described ones.
QString IstruzioneCreaTabella(const Tabella& t, const QString& nome, const QStringList& altreColonne);
// A column as CREATE TABLE and ALTER TABLE ... ADD COLUMN declare it.
QString DefinizioneColonna(const Colonna& c);
QString IstruzioneIndice(const Tabella& t, const Indice& i);
// Tables and their indexes only, for any list of tables.
QStringList IstruzioniTabelle(const QList<Tabella>& tabelle);

// The layout rows of the print forms the template carries.
RigheFisse RigheStampaPersonalizzata();
RigheFisse RigheStampaPersonalizzata2();

// The side databases: the access list Utenti.mdb of the program folder and the barcode
// unloading lists Movim.mdb of a firm folder. Not part of the template.
const QList<Tabella>& TabelleUtenti();
const QList<Tabella>& TabelleMovim();
QStringList IstruzioniCreazioneUtenti();
QStringList IstruzioniCreazioneMovim();

}  // namespace Schema
