#pragma once
// The database layer: one SQLite file per firm, opened shared or exclusively, with the engine's
// errors turned into the numbers the rest of the program knows (Jet's).

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <exception>
#include <memory>

struct sqlite3;

namespace db {

// Error numbers the program reacts to.
enum Errore : int {
    ErrNessunRecordCorrente = 3021,
    ErrChiaveDuplicata = 3022,
    ErrFileNonTrovato = 3024,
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

private:
    int m_numero;
    QString m_descrizione;
    QString m_sql;
    QByteArray m_what;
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

private:
    int m_fd = -1;
};

class Connessione {
public:
    enum class Modo { Condiviso, Esclusivo, SolaLettura };

    // Opens an existing database file. Throws ErroreDb: 3024 missing file, 3356 exclusive use
    // refused, 3343 not a database.
    Connessione(const QString& file, Modo modo = Modo::Condiviso);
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

    // Units of work. The outermost level runs BEGIN IMMEDIATE (a writer learns at once that
    // another one is busy); inner levels join it. Only the outermost level commits or rolls
    // back; an inner level closed with Annulla dooms the whole unit, whose outermost Conferma
    // then rolls back and throws. Prefer Transazione, which pairs them.
    void Inizia();
    void Conferma();
    void Annulla();
    bool InTransazione() const { return m_livello > 0; }
    // True when an inner level of the open unit gave up: the unit can only be rolled back.
    bool Condannata() const { return m_condannata; }

private:
    QString m_nome;
    QString m_file;
    Modo m_modo;
    sqlite3* m_motore = nullptr;
    int m_livello = 0;
    quint64 m_unita = 0;  // which unit is open: a level of an ended unit must not touch a later one
    bool m_condannata = false;
    int m_puntiSalvataggio = 0;
    BloccoFile m_blocco;

    void VerificaTransazione(const QString& sql) const;
    void Grezza(const QString& sql);
    void AnnullaTutto();
    friend class Transazione;
    friend class PuntoSalvataggio;
};

// Turns a failed statement's error into an ErroreDb.
[[noreturn]] void Solleva(const class QSqlError& errore, const QString& sql);

// One level of a unit of work (see Connessione::Inizia). The outermost Transazione on a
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
// done since it was made (ROLLBACK TO), and the unit goes on.
class PuntoSalvataggio {
public:
    explicit PuntoSalvataggio(Connessione& c);
    ~PuntoSalvataggio();
    PuntoSalvataggio(const PuntoSalvataggio&) = delete;
    PuntoSalvataggio& operator=(const PuntoSalvataggio&) = delete;
    void Conferma();
    void Annulla();

private:
    Connessione& m_c;
    QString m_nome;
    quint64 m_unita = 0;
    bool m_condannataPrima = false;
    bool m_aperto = false;
};

}  // namespace db
