#pragma once
// Kill tests: a write runs in a child process that is killed with SIGKILL in the middle of its
// work, many times over; after each kill the firm is opened again through its opening check
// (which undoes from the journal whatever unit the kill left half-done) and the caller's
// invariant check runs on what is left.
//
//     ProvaUccisioni prova(2024);                       // the seed: a failure repeats with it
//     prova.Esegui(25, [&] { /* the write, in the child */ },
//                  [&] { /* invariant checks: QVERIFY, QCOMPARE */ },
//                  [&] { /* before each run, in the test's process: what the write needs */ });
//
// The moment of each kill: the child counts the engine's file operations (writes, syncs,
// truncations, deletions: the deletion of the journal is the commit itself) and kills itself
// at the n-th, n drawn from a seeded generator over one full run's count and a little beyond.
// So every step of a unit, its commit included, can be hit, with no timer and no sleep; a run
// drawn beyond the count completes.
//
// The write runs in the child with the firm opened there (its own connection: the test's
// process holds none while a child runs). It reaches the database through modDatabase::Db().
// Nothing is shown in the child: a message or an exception there fails the test.

#include <QString>
#include <QtTest>

#include <atomic>
#include <csignal>
#include <functional>
#include <random>
#include <sqlite3.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Fixture.h"
#include "core/modDatabase.h"

class ProvaUccisioni {
public:
    explicit ProvaUccisioni(quint32 seme) : m_caso(seme), m_seme(seme)
    {
        void* p = ::mmap(nullptr, sizeof(Condivisi), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        QVERIFY(p != MAP_FAILED);
        m_condivisi = new (p) Condivisi;
    }
    ~ProvaUccisioni()
    {
        if (m_condivisi)
            ::munmap(m_condivisi, sizeof(Condivisi));
    }
    ProvaUccisioni(const ProvaUccisioni&) = delete;
    ProvaUccisioni& operator=(const ProvaUccisioni&) = delete;

    // Runs `volte` writes, each in a child killed at a random moment, each followed by the firm
    // opened again through its check and `invariante`. `prepara`, when given, runs before each
    // write in the test's process with the firm open. Leaves the firm open. Runs that completed
    // and runs killed are counted.
    void Esegui(int volte, const std::function<void()>& scrittura, const std::function<void()>& invariante,
                const std::function<void()>& prepara = {})
    {
        // One run to its end tells how many operations a write takes.
        Apri();
        if (prepara)
            prepara();
        const int operazioni = Figlio(scrittura, 0);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(operazioni > 0, "the write did not touch the file");
        Verifica(invariante, 0, 0);
        std::uniform_int_distribution<int> momento(1, operazioni + operazioni / 8 + 1);
        for (int i = 1; i <= volte && !QTest::currentTestFailed(); ++i) {
            if (prepara)
                prepara();
            const int n = momento(m_caso);
            Figlio(scrittura, n);
            if (!QTest::currentTestFailed())
                Verifica(invariante, i, n);
        }
        // Kills that missed every write would prove nothing.
        if (!QTest::currentTestFailed())
            QVERIFY2(uccisi > volte / 2,
                     qPrintable(QStringLiteral("only %1 runs of %2 were killed").arg(uccisi).arg(volte)));
    }

    int uccisi = 0;
    int completati = 0;
    // A write that opens what it needs itself (another program's work on the firm folder):
    // neither the child nor the test's process opens the firm, and the invariant opens what it
    // checks; the kill moments count from the start of the write.
    bool senzaApertura = false;

private:
    struct Condivisi {
        std::atomic<int> operazioni{0};
        int limite = 0;       // the operation that kills, 0 for none
        bool attivo = false;  // counting: the firm is open in the child
    };

    std::mt19937 m_caso;
    quint32 m_seme;
    Condivisi* m_condivisi = nullptr;

    void Apri()
    {
        modDatabase::ChiudiDatabase();
        if (senzaApertura)
            return;
        QVERIFY2(modDatabase::ApriDatabase(), "the firm does not open after a kill");
    }

    void Verifica(const std::function<void()>& invariante, int giro, int momento)
    {
        invariante();
        if (QTest::currentTestFailed())
            qWarning("kill test: seed %u, run %d, killed at file operation %d", m_seme, giro, momento);
    }

    // Runs the write in a child killed at operation `limite` (0: never); returns how many
    // operations it made.
    int Figlio(const std::function<void()>& scrittura, int limite)
    {
        // The child opens the firm on its own: a connection shared across the fork would share
        // its locks.
        modDatabase::ChiudiDatabase();
        m_condivisi->operazioni = 0;
        m_condivisi->limite = limite;
        m_condivisi->attivo = false;
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid < 0) {
            QTest::qFail("fork", __FILE__, __LINE__);
            return 0;
        }
        if (pid == 0)
            ::_exit(NelFiglio(scrittura));
        int stato = 0;
        while (::waitpid(pid, &stato, 0) < 0 && errno == EINTR) {
        }
        if (WIFSIGNALED(stato) && WTERMSIG(stato) == SIGKILL && limite > 0) {
            ++uccisi;
        } else if (WIFEXITED(stato) && WEXITSTATUS(stato) == 0) {
            ++completati;
        } else {
            QTest::qFail(qPrintable(QStringLiteral("the write failed in the child (status %1, seed %2, kill at %3)")
                                        .arg(stato)
                                        .arg(m_seme)
                                        .arg(limite)),
                         __FILE__, __LINE__);
        }
        Apri();
        return m_condivisi->operazioni.load();
    }

    // ---- in the child ----

    int NelFiglio(const std::function<void()>& scrittura)
    {
        Contatore contatore(m_condivisi);
        auto* messaggi = dynamic_cast<GestoreTest*>(Messaggi::GestoreCorrente());
        const qsizetype mostrati = messaggi ? messaggi->mostrati.size() : 0;
        try {
            if (!senzaApertura && !modDatabase::ApriDatabase())
                return 3;
            // The opening's own reads are not the write under test.
            m_condivisi->attivo = true;
            scrittura();
            modDatabase::ChiudiDatabase();
        } catch (...) {
            return 4;
        }
        if (messaggi && messaggi->mostrati.size() != mostrati)
            return 5;
        return QTest::currentTestFailed() ? 6 : 0;
    }

    // The engine's default file layer with every file operation counted: at the limit the
    // process kills itself before the operation.
    class Contatore {
    public:
        explicit Contatore(Condivisi* condivisi)
        {
            Corrente() = condivisi;
            m_reale = sqlite3_vfs_find(nullptr);
            m_vfs = *m_reale;
            m_vfs.zName = "brevix_uccisioni";
            m_vfs.xOpen = &ApriFile;
            m_vfs.xDelete = &Elimina;
            Reale() = m_reale;
            sqlite3_vfs_register(&m_vfs, 1);
        }
        ~Contatore()
        {
            sqlite3_vfs_register(m_reale, 1);
            sqlite3_vfs_unregister(&m_vfs);
        }

    private:
        sqlite3_vfs* m_reale;
        sqlite3_vfs m_vfs{};

        static Condivisi*& Corrente()
        {
            static Condivisi* c = nullptr;
            return c;
        }
        static sqlite3_vfs*& Reale()
        {
            static sqlite3_vfs* r = nullptr;
            return r;
        }
        struct Metodi {
            const sqlite3_io_methods* reali = nullptr;
            sqlite3_io_methods nostri{};
        };
        static Metodi* Tabella()
        {
            static Metodi m[8];
            return m;
        }
        static void Conta()
        {
            Condivisi* c = Corrente();
            if (!c->attivo)
                return;
            const int n = ++c->operazioni;
            if (c->limite > 0 && n >= c->limite)
                ::raise(SIGKILL);
        }
        static const sqlite3_io_methods* Reali(sqlite3_file* f)
        {
            for (int i = 0; i < 8; ++i)
                if (&Tabella()[i].nostri == f->pMethods)
                    return Tabella()[i].reali;
            return nullptr;
        }
        static int ApriFile(sqlite3_vfs*, sqlite3_filename nome, sqlite3_file* file, int flag, int* usati)
        {
            const int rc = Reale()->xOpen(Reale(), nome, file, flag, usati);
            if (rc != SQLITE_OK || !file->pMethods)
                return rc;
            for (int i = 0; i < 8; ++i) {
                Metodi& m = Tabella()[i];
                if (!m.reali) {
                    m.reali = file->pMethods;
                    m.nostri = *file->pMethods;
                    m.nostri.xWrite = &Scrivi;
                    m.nostri.xSync = &Sincronizza;
                    m.nostri.xTruncate = &Tronca;
                }
                if (m.reali == file->pMethods) {
                    file->pMethods = &m.nostri;
                    break;
                }
            }
            return rc;
        }
        static int Scrivi(sqlite3_file* f, const void* dati, int quanti, sqlite3_int64 posizione)
        {
            Conta();
            return Reali(f)->xWrite(f, dati, quanti, posizione);
        }
        static int Sincronizza(sqlite3_file* f, int flag)
        {
            Conta();
            return Reali(f)->xSync(f, flag);
        }
        static int Tronca(sqlite3_file* f, sqlite3_int64 dimensione)
        {
            Conta();
            return Reali(f)->xTruncate(f, dimensione);
        }
        static int Elimina(sqlite3_vfs*, const char* nome, int sincronizza)
        {
            Conta();
            return Reale()->xDelete(Reale(), nome, sincronizza);
        }
    };
};
