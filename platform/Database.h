#pragma once
// The database layer: one SQLite file per firm, opened shared or exclusively, with the engine's
// errors turned into the numbers the rest of the program knows (Jet's).

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QHash>
#include <QSet>
#include <exception>
#include <functional>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

// Error numbers the program reacts to.
enum Errore : int {
    ErrNessunRecordCorrente = 3021,
    ErrChiaveDuplicata = 3022,
    ErrFileNonTrovato = 3024,
    ErrDiscoPieno = 3026,          // no space left for the write (the disk or the database is full)
    ErrSolaLettura = 3027,         // this user cannot write the file or its folder
    ErrDanneggiato = 3049,         // the file is damaged
    ErrFileBlocco = 3051,          // the lock file beside the database cannot be used
    ErrRecordEliminato = 3167,     // the row was deleted by another user
    ErrSalvataggioBloccato = 3186, // commit refused: others are reading
    ErrRecordModificato = 3197,    // the row was changed by another user
    ErrRiferimento = 3200,         // the row is referred to by another table
    ErrBloccato = 3260,            // the database is locked by another user's write
    ErrTabellaBloccata = 3262,
    ErrFormatoNonRiconosciuto = 3343,
    ErrUsoEsclusivo = 3356,        // the file is held exclusively, or others use it
    ErrGenerico = 3000
};

class ErroreDb : public std::exception {
public:
    ErroreDb(int numero, QString descrizione, QString sql = QString());
    int numero() const { return m_numero; }
    const QString& descrizione() const { return m_descrizione; }
    const QString& sql() const { return m_sql; }
    const char* what() const noexcept override { return m_what.constData(); }
    // True once the user has been told of it and chose to give up: whoever catches it further
    // up ends the operation without telling it again.
    bool comunicato() const { return m_comunicato; }
    void SegnaComunicato() { m_comunicato = true; }

private:
    int m_numero;
    QString m_descrizione;
    QString m_sql;
    QByteArray m_what;
    bool m_comunicato = false;
};

// The Italian description of an error number, as the messages show it.
QString DescrizioneErrore(int numero);

// Lock file beside a database: shared by every open connection, exclusive for the one that
// must be alone. Locks are open-file-description locks, so two connections of one process
// exclude each other as two processes do.
class BloccoFile {
public:
    BloccoFile() = default;
    ~BloccoFile();
    BloccoFile(const BloccoFile&) = delete;
    BloccoFile& operator=(const BloccoFile&) = delete;

    // Throws ErroreDb(3356) when the lock cannot be had at once.
    void Acquisisci(const QString& fileDatabase, bool esclusivo);
    void Rilascia();
    static QString NomeFileBlocco(const QString& fileDatabase);
    // Runs `lavoro` while nobody else holds the lock file of `fileDatabase`, this lock (if
    // held) made exclusive meanwhile and given back as it was; false, nothing run, when
    // another holds it.
    bool DaSolo(const QString& fileDatabase, const std::function<void()>& lavoro);

private:
    int m_fd = -1;
    bool m_esclusivo = false;
};

class Connessione {
public:
    enum class Modo { Condiviso, Esclusivo, SolaLettura };

    // Opens an existing database file. Throws ErroreDb: 3024 missing file, 3356 exclusive use
    // refused, 3343 not a database, 3051 unusable lock file, 3027 a file or folder this user
    // cannot write (opened to write) or a journal left by a crash that only such a user can undo.
    Connessione(const QString& file, Modo modo = Modo::Condiviso);
    // Every cursor on it must be gone first: the kept statements it lends are finalised here.
    ~Connessione();
    Connessione(const Connessione&) = delete;
    Connessione& operator=(const Connessione&) = delete;

    Modo modo() const { return m_modo; }
    bool Esclusiva() const { return m_modo == Modo::Esclusivo; }
    const QString& File() const { return m_file; }
    QSqlDatabase Qt() const;
    // The engine's own handle, for what Qt SQL does not reach (kept inside the database layer).
    sqlite3* Motore() const { return m_motore; }

    // Runs a statement with bound values; returns the rows it changed. Throws ErroreDb.
    int Esegui(const QString& sql, const QVariantList& valori = {});
    // First column of the first row, or a null QVariant when there is none.
    QVariant Valore(const QString& sql, const QVariantList& valori = {});
    // Every row of a query, each as its values in column order.
    QList<QVariantList> Righe(const QString& sql, const QVariantList& valori = {}, QStringList* nomiColonne = nullptr);
    qint64 UltimoId();
    bool EsisteTabella(const QString& tabella);
    bool EsisteColonna(const QString& tabella, const QString& colonna);
    // Every table (lower case) with its columns (lower case).
    QHash<QString, QSet<QString>> Struttura();
    // The engine's quick check of the whole file, given about `millisecondi`: false when the
    // file is damaged. A check that cannot end in time counts as passed.
    bool ControllaIntegrita(int millisecondi = 3000);
    // Runs `lavoro` while no other connection, here or elsewhere, has the file open; false,
    // nothing run, when one has (see BloccoFile::DaSolo).
    bool DaSolo(const std::function<void()>& lavoro);
    // How many statements are kept prepared (for tests and benchmarks).
    int IstruzioniPreparate() const;

    // Throws the ErroreDb of the engine's last error on this connection.
    [[noreturn]] void SollevaMotore(int codice, const QString& sql) const;
    // Inside a unit, refuses a statement that would run outside its transaction.
    void VerificaTransazione(const QString& sql) const;

    // Units of work are opened through Transazione (see there).
    bool InTransazione() const { return m_livello > 0; }
    // True when an inner level of the open unit gave up: the unit can only be rolled back.
    bool Condannata() const { return m_livelloCondannato > 0; }

private:
    QString m_nome;
    QString m_file;
    Modo m_modo;
    sqlite3* m_motore = nullptr;
    int m_livello = 0;
    quint64 m_unita = 0;  // which unit is open: a level of an ended unit must not touch a later one
    int m_livelloCondannato = 0;  // the outermost level of the open unit that gave up, 0 for none
    int m_puntiSalvataggio = 0;
    BloccoFile m_blocco;

    // The levels of a unit, reached only through Transazione so that every level is paired.
    // The outermost level runs BEGIN IMMEDIATE (a writer learns at once that another one is
    // busy); inner levels join it. Only the outermost level commits or rolls back; an inner
    // level closed with Annulla dooms the whole unit, whose outermost Conferma then rolls back
    // and throws.
    void Inizia();
    void Conferma();
    void Annulla();
    void Grezza(const QString& sql);
    void Chiudi();
    void RifiutaSolaLettura();
    QList<QVariantList> LeggiRighe(const QString& sql, const QVariantList& valori, QStringList* nomiColonne);
    // Prepared statements kept by their text; one in use is never handed out twice.
    struct Preparata {
        sqlite3_stmt* istruzione = nullptr;
        bool inUso = false;
    };
    QHash<QString, Preparata*> m_preparate;
    sqlite3_stmt* PreparaIstruzione(const QString& sql) const;
    // The kept statement of `sql`, prepared and kept when there is none; nothing when the kept
    // one is in use (the caller then prepares one of its own).
    Preparata* Tenuta(const QString& sql);
    class Uso;
    qint64 m_attesa = 0;  // milliseconds waited for the current lock
    static int Attendi(void* connessione, int volte);
    void AnnullaTutto();
    friend class Transazione;
    friend class PuntoSalvataggio;
    friend class Cursore;
};

// Another user's lock: every statement (read, begin, commit) waits for it up to this long
// through the engine's busy handler, and only then fails (3260; 3186 for a commit). A shared
// connection waits as long for another user holding the file exclusively before 3356.
constexpr int AttesaBlocchi = 5000;  // milliseconds
// The pause between two looks at a lock. The wait counts the pauses asked for, so a test can
// install a function that passes no real time (and may end the other user's lock itself).
// An empty function restores the real pause. Returns the previous one.
using FunzionePausaBlocchi = std::function<void(int millisecondi)>;
FunzionePausaBlocchi ImpostaPausaBlocchi(FunzionePausaBlocchi pausa);

// A read outside a unit of work that still finds another user's lock once the wait is over
// (3260, 3262) asks this function: true reads again from the start (the wait starts again),
// false throws the error marked as told. Without a function the error is thrown as it is. The
// program installs the user's Retry/Cancel question; inside a unit the unit's owner decides.
using DomandaLetturaBloccata = std::function<bool(const ErroreDb& errore)>;
// Installs the question (empty: none); returns the previous one.
DomandaLetturaBloccata ImpostaDomandaLetturaBloccata(DomandaLetturaBloccata domanda);
// Runs a read outside a unit through the question above (a read inside a unit runs as it is).
// `lettura` must start from the beginning each time it is called.
template <class F>
auto LetturaConDomanda(const Connessione& c, F&& lettura) -> decltype(lettura());
// The question for one failed read: true to read again; false to throw, the error marked as
// told when the user gave up.
bool ChiediDiNuovoLettura(const Connessione& c, ErroreDb& errore);

// The text of a damaged database, naming its file.
QString TestoDanneggiato(const QString& file);
// The text of a file this user may not write, naming it.
QString TestoSolaLettura(const QString& file);
// The text of a journal left by a crash that this user cannot undo, naming the folder.
QString TestoDaRiparare(const QString& file);

// Binding and reading values the way the whole layer does (null QString and QByteArray bind
// Null; a Null column reads as a null QString variant).
void LegaValore(sqlite3_stmt* istruzione, int indice, const QVariant& valore);
QVariant LeggiColonna(sqlite3_stmt* istruzione, int colonna);

// Turns a failed statement's error into an ErroreDb.
[[noreturn]] void Solleva(const class QSqlError& errore, const QString& sql);

// One level of a unit of work. The outermost Transazione on a
// connection begins and ends the database transaction; inner ones join it. Going out of scope
// without Conferma() rolls back the outermost level, and dooms the unit from an inner one, so
// the outermost Conferma() then rolls back and throws ErroreDb.
class Transazione {
public:
    explicit Transazione(Connessione& c);
    ~Transazione();
    Transazione(const Transazione&) = delete;
    Transazione& operator=(const Transazione&) = delete;
    // Throws ErroreDb when the commit is refused (the level stays open: Conferma may be tried
    // again, or the scope's end rolls back) or when the unit was doomed (rolled back).
    void Conferma();
    bool Esterna() const { return m_esterna; }

private:
    Connessione& m_c;
    quint64 m_unita = 0;
    bool m_aperta = false;
    bool m_esterna = false;
};

// Partial undo inside an open unit: going out of scope without Conferma() undoes only what was
// done since it was made (ROLLBACK TO), and the unit goes on. Levels opened after it and given
// up are undone with it; a level it was made in that gave up keeps the unit doomed.
class PuntoSalvataggio {
public:
    explicit PuntoSalvataggio(Connessione& c);
    // Under a name of the caller's, the same for every point it makes: a loop making one point
    // per row runs the same three statements each time, prepared once.
    PuntoSalvataggio(Connessione& c, const QString& nome);
    ~PuntoSalvataggio();
    PuntoSalvataggio(const PuntoSalvataggio&) = delete;
    PuntoSalvataggio& operator=(const PuntoSalvataggio&) = delete;
    void Conferma();
    void Annulla();

private:
    Connessione& m_c;
    QString m_nome;
    quint64 m_unita = 0;
    int m_livello = 0;           // the level it was made in
    int m_condannatoPrima = 0;   // the doom it found
    bool m_aperto = false;
};

template <class F>
auto LetturaConDomanda(const Connessione& c, F&& lettura) -> decltype(lettura())
{
    for (;;) {
        try {
            return lettura();
        } catch (ErroreDb& e) {
            if (!ChiediDiNuovoLettura(c, e))
                throw;
        }
    }
}

}  // namespace db
