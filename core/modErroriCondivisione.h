#pragma once
// The write protocol every writer follows when several copies of the program share one firm
// database: one transaction, lock errors waited out automatically, then rollback, classification
// and the user's choice between giving up and trying the whole operation again.
//
//     bool ok = modErroriCondivisione::EseguiScrittura(Db(), [&](Scrittura& s) {
//         s.Esegui("UPDATE ... WHERE id = ?", {id});
//         s.Esegui("INSERT ...", {...});
//     });

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>

#include "platform/Database.h"

namespace db { class Recordset; }

namespace modErroriCondivisione {

// Results of the classification and of a window's own error handling.
enum Esito : int {
    NonGestito = 1,  // not a sharing error: the caller decides
    Abbandonato = 2, // the operation is given up (the user has been told)
    Riprova = 3      // try the whole operation again
};

// Automatic waits of a lock error: how many per operation and how long each.
constexpr int RiproveAutomatiche = 2;
constexpr int PausaRiprova = 1000;  // milliseconds

// True for the lock errors that are waited out automatically (3260, 3262).
bool ErroreBloccoRiprovabile(int numero);

// Tells the user about a sharing error, a full disk or a lost write permission (3027: the
// database layer's description names the file) and returns 1 (not one: nothing shown),
// 2 (given up) or 3 (the user chose Retry).
int ClassificaErroreCondivisione(int numero, const QString& descrizione);
// The same for a read (the opening of the firm among them): another user's lock is told as
// keeping the data from being read, not from being saved; any other error as above.
int ClassificaErroreLettura(int numero, const QString& descrizione);
// The Retry/Cancel question of a full disk.
QString TestoDiscoPieno();

// The Retry/Cancel box; true for Retry.
bool MessaggioRiprovaCondivisione(const QString& testo);

// An error nobody handles: its message, then the program ends without saving anything.
[[noreturn]] void ErroreCondivisioneFatale(int numero, const QString& descrizione);
QString TestoErroreCondivisioneFatale(int numero, const QString& descrizione);

// The pause before an automatic retry. The whole program waits (there is no other thread);
// tests put a function of their own here so that no real time passes.
using FunzionePausa = std::function<void(int millisecondi)>;
// Installs a pause function; an empty one restores the real wait. Returns the previous one.
FunzionePausa ImpostaPausa(FunzionePausa pausa);

// One run of an operation inside its unit of work. Engine operations take it as their first
// argument and write through it; they never begin or commit themselves. Every statement goes through Passo (or
// Esegui), which waits out a lock error by running the same statement again; statements that
// already succeeded are not repeated.
class Scrittura {
public:
    explicit Scrittura(db::Connessione& c) : m_c(c) {}
    Scrittura(const Scrittura&) = delete;
    Scrittura& operator=(const Scrittura&) = delete;

    db::Connessione& Connessione() const { return m_c; }

    template <class F>
    auto Passo(F&& istruzione) -> decltype(istruzione())
    {
        for (;;) {
            try {
                return istruzione();
            } catch (const db::ErroreDb& e) {
                if (!AttendiBlocco(e))
                    throw;
            }
        }
    }

    int Esegui(const QString& sql, const QVariantList& valori = {})
    {
        return Passo([&] { return m_c.Esegui(sql, valori); });
    }
    QVariant Valore(const QString& sql, const QVariantList& valori = {})
    {
        return Passo([&] { return m_c.Valore(sql, valori); });
    }

    // Ends the operation without writing anything: the transaction is rolled back and
    // EseguiScrittura returns false, with no message.
    void Rinuncia() { m_rinuncia = true; }
    bool Rinunciato() const { return m_rinuncia; }

private:
    // Counts the error; for a lock error still within the automatic retries waits and returns
    // true (run the statement again).
    bool AttendiBlocco(const db::ErroreDb& e);

    db::Connessione& m_c;
    int m_errori = 0;
    bool m_rinuncia = false;
};

using Operazione = std::function<void(Scrittura&)>;
// A writer's own handling of an error that is not a sharing error: 1 not handled (the program
// ends), 2 handled (the operation gives up), 3 run the operation again.
using GestoreErrori = std::function<int(const db::ErroreDb&)>;

// Runs the operation in a transaction and commits it. On an error the transaction is rolled
// back first; then sharing errors and a full disk are told to the user (Retry starts the whole
// operation again), other errors go to `gestisci` and, unhandled, end the program. When `rs` is given
// (the rows a window shows), it is put back as it was before a rolled-back attempt.
// True when the operation was committed. Only windows and commands call it, never inside an
// open transaction (an internal error: the unit it would join is not its own).
bool EseguiScrittura(db::Connessione& c, const Operazione& operazione, const GestoreErrori& gestisci = {},
                     db::Recordset* rs = nullptr);

// The same unit for callers with nobody to ask (batch work, generators, tests): one
// transaction, lock errors waited out as above, any other error rolled back and thrown as
// db::ErroreDb. Inside an open unit it joins it (giving up there dooms that unit). False when
// the operation gave up (Rinuncia).
bool EseguiSenzaDomande(db::Connessione& c, const Operazione& operazione);

}  // namespace modErroriCondivisione
