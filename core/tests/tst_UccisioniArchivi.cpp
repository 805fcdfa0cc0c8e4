// The restore, the maintenance and the conversion to euro killed at any of their file operations
// leave the firm wholly as it was or wholly done; a backup taken while another process writes
// restores to a sound database.
//
// The system calls that change files are taken over in this program (the engine's and ours
// alike): in the child the n-th one kills the process, n drawn from a seeded generator over one
// full run's count, so every step, the final rename included, can be hit without timers.
#include <QtTest>

#include <atomic>
#include <csignal>
#include <dlfcn.h>
#include <fcntl.h>
#include <random>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ContenutoArchivio.h"
#include "Fixture.h"
#include "DomandeProva.h"
#include "core/modCopie.h"
#include "core/modErroriCondivisione.h"
#include "core/modManutenzione.h"
#include "core/modDatabase.h"
#include "platform/CopiaDatabase.h"
#include "platform/Database.h"

namespace {

// Shared with the children, so a child's count reaches the test.
struct Contatore {
    std::atomic<int> operazioni{0};
    std::atomic<int> limite{0};
};
Contatore* g_contatore = nullptr;
bool g_armato = false;  // this process only: set in the child

void Conta()
{
    if (!g_contatore || !g_armato)
        return;
    const int n = ++g_contatore->operazioni;
    if (g_contatore->limite > 0 && n >= g_contatore->limite)
        ::raise(SIGKILL);
}

template <class F>
F Reale(const char* nome)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, nome));
}

}  // namespace

extern "C" {
ssize_t write(int fd, const void* b, size_t n)
{
    static auto r = Reale<ssize_t (*)(int, const void*, size_t)>("write");
    Conta();
    return r(fd, b, n);
}
ssize_t pwrite64(int fd, const void* b, size_t n, off64_t o)
{
    static auto r = Reale<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    Conta();
    return r(fd, b, n, o);
}
ssize_t pwrite(int fd, const void* b, size_t n, off_t o)
{
    static auto r = Reale<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    Conta();
    return r(fd, b, n, o);
}
int fsync(int fd)
{
    static auto r = Reale<int (*)(int)>("fsync");
    Conta();
    return r(fd);
}
int fdatasync(int fd)
{
    static auto r = Reale<int (*)(int)>("fdatasync");
    Conta();
    return r(fd);
}
int rename(const char* a, const char* b) noexcept
{
    static auto r = Reale<int (*)(const char*, const char*)>("rename");
    Conta();
    return r(a, b);
}
int unlink(const char* p) noexcept
{
    static auto r = Reale<int (*)(const char*)>("unlink");
    Conta();
    return r(p);
}
int ftruncate64(int fd, off64_t l) noexcept
{
    static auto r = Reale<int (*)(int, off64_t)>("ftruncate64");
    Conta();
    return r(fd, l);
}
int ftruncate(int fd, off_t l) noexcept
{
    static auto r = Reale<int (*)(int, off_t)>("ftruncate");
    Conta();
    return r(fd, l);
}
}

namespace {

class DialogoProva : public modCopie::Dialogo {
public:
    bool Prosegui(const QString&) override { return true; }
    bool Chiedi(const QString&) override { return true; }
    qint64 SpazioLibero(const QString&) override { return 2000000000; }
};


// Runs `lavoro` in a child, killed at file operation `limite` (0: never); the child's status.
int Figlio(int limite, const std::function<bool()>& lavoro)
{
    g_contatore->operazioni = 0;
    g_contatore->limite = limite;
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        g_armato = true;
        bool fatto = false;
        try {
            fatto = lavoro();
        } catch (...) {
        }
        g_armato = false;
        ::_exit(fatto ? 0 : 7);
    }
    int stato = 0;
    while (::waitpid(pid, &stato, 0) < 0 && errno == EINTR) {
    }
    return stato;
}

// One full run, then `volte` runs each killed at a random operation; before each run `rimetti`
// puts the firm back, after it the firm must open, pass the full check and be `vecchio` or
// `nuovo` (the full run's outcome) as a whole.
void Uccisioni(int volte, const QString& file, const std::function<bool()>& lavoro, const std::function<void()>& rimetti,
               const std::function<QStringList()>& contenuto)
{
    rimetti();
    const QStringList vecchio = contenuto();
    const int completo = Figlio(0, lavoro);
    QVERIFY2(WIFEXITED(completo) && WEXITSTATUS(completo) == 0, "the work did not complete");
    const int operazioni = g_contatore->operazioni.load();
    QVERIFY(operazioni > 3);
    const QStringList nuovo = contenuto();
    QVERIFY(nuovo != vecchio);
    std::mt19937 caso(2026);
    std::uniform_int_distribution<int> momento(1, operazioni + operazioni / 8 + 1);
    int uccisi = 0, vecchi = 0;
    for (int giro = 1; giro <= volte; ++giro) {
        rimetti();
        const int n = momento(caso);
        const int stato = Figlio(n, lavoro);
        if (WIFSIGNALED(stato) && WTERMSIG(stato) == SIGKILL)
            ++uccisi;
        else
            QVERIFY2(WIFEXITED(stato) && WEXITSTATUS(stato) == 0, qPrintable(QStringLiteral("run %1 status %2").arg(giro).arg(stato)));
        // The firm opens through its check, is whole, and is one state or the other.
        QVERIFY2(modDatabase::ApriDatabase(), qPrintable(QStringLiteral("kill at %1").arg(n)));
        modDatabase::ChiudiDatabase();
        QVERIFY2(db::IntegritaCompleta(file).isEmpty(), qPrintable(QStringLiteral("kill at %1").arg(n)));
        const QStringList ora = contenuto();
        QVERIFY2(ora == vecchio || ora == nuovo, qPrintable(QStringLiteral("kill at %1: a mix").arg(n)));
        vecchi += ora == vecchio;
    }
    QVERIFY2(uccisi > volte / 2, qPrintable(QStringLiteral("only %1 runs killed").arg(uccisi)));
    QVERIFY(vecchi > 0);
}

}  // namespace

class TestUccisioniArchivi : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        void* p = ::mmap(nullptr, sizeof(Contatore), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        QVERIFY(p != MAP_FAILED);
        g_contatore = new (p) Contatore;
    }

    void ripristinoUcciso()
    {
        AmbienteTest amb;
        const QString ditta = amb.EntraInDitta(QStringLiteral("Prova"));
        const QString file = ditta + QStringLiteral("/Brevix.mdb");
        const QString copie = amb.Programma() + QStringLiteral("/chiavetta");
        QDir().mkpath(copie);
        QVERIFY(modDatabase::ApriDatabase());
        modDatabase::Db().Esegui(QStringLiteral("UPDATE DatiAzienda SET RagioneSociale1 = 'ROSSI SRL'"));
        modDatabase::Db().Esegui(QStringLiteral("CREATE TABLE ProvaCopie (x BLOB)"));
        for (int i = 0; i < 100; ++i)
            modDatabase::Db().Esegui(QStringLiteral("INSERT INTO ProvaCopie VALUES (randomblob(1000))"));
        DialogoProva d;
        QVERIFY(modCopie::EseguiCopie(amb.contesto, d, copie, false).riuscita);
        modDatabase::ChiudiDatabase();
        const QStringList nuovo = ContenutoArchivio(file);
        QVERIFY(modDatabase::ApriDatabase());
        modDatabase::Db().Esegui(QStringLiteral("DELETE FROM ProvaCopie WHERE rowid % 3 = 0"));
        modDatabase::Db().Esegui(QStringLiteral("UPDATE DatiAzienda SET Citta = 'ALTROVE'"));
        modDatabase::ChiudiDatabase();
        const QStringList vecchio = ContenutoArchivio(file);
        const QByteArray fileVecchio = LeggiFile(file);
        QVERIFY(vecchio != nuovo);

        Uccisioni(
            30, file,
            [&] {
                DialogoProva r;
                return modCopie::Ripristina(amb.contesto, r, copie, {QStringLiteral("ROSSI SRL"), QString()}).sostituito;
            },
            [&] {
                QFile f(file);
                QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write(fileVecchio);
            },
            [&] { return ContenutoArchivio(file); });
        Q_UNUSED(vecchio)
        Q_UNUSED(nuovo)
    }

    // The maintenance (purge, counters, links, compaction) and the conversion to euro, each one
    // unit on the firm held alone.
    void manutenzioneEConversioneUccise_data()
    {
        QTest::addColumn<bool>("conversione");
        QTest::newRow("manutenzione") << false;
        QTest::newRow("conversione") << true;
    }
    void manutenzioneEConversioneUccise()
    {
        QFETCH(bool, conversione);
        AmbienteTest amb;
        const QString ditta = amb.EntraInDitta(QStringLiteral("Prova"));
        const QString file = ditta + QStringLiteral("/Brevix.mdb");
        QVERIFY(modDatabase::ApriDatabase());
        db::Connessione& c = modDatabase::Db();
        const int anno = QDate::currentDate().year();
        c.Esegui(QStringLiteral("UPDATE KZER00 SET MonetaDefault = 'L'"));
        c.Esegui(QStringLiteral("INSERT INTO ProgrDocumenti (Anno, TipoDocumento, Progressivo) VALUES (?, 'F_', 40)"), {anno});
        for (int i = 0; i < 300; ++i) {
            c.Esegui(QStringLiteral("INSERT INTO Magazzino (Codice, PrezzoListino, PrezzoNetto) VALUES (?, ?, ?)"),
                     {QStringLiteral("A%1").arg(i), 1000 + i, 900 + i});
            c.Esegui(QStringLiteral("INSERT INTO GiornaleMagazzino (DataMovimento, PrezzoNetto) VALUES (?, ?)"),
                     {QDate(2003, 1, 1).addDays(i * 3).toString(Qt::ISODate), 500 + i});
            c.Esegui(QStringLiteral("INSERT INTO TestataFatture (Numero, Anno) VALUES (?, ?)"), {i + 1, anno - 1});
            c.Esegui(QStringLiteral("INSERT INTO TestataBolle (Numero, Anno, idFattura) VALUES (?, ?, ?)"), {i + 1, anno, 100000 + i});
        }
        modDatabase::ChiudiDatabase();
        const QByteArray fileVecchio = LeggiFile(file);
        const auto lavoro = [&] {
            if (modManutenzione::ApriEsclusivo(amb.contesto))
                return false;
            db::Connessione& db = amb.contesto.Db();
            const auto prima = modDatabase::OrfaniRelazioni(db);
            Esiti esiti;
            DomandePolitica si(true);
            modManutenzione::Opzioni o;
            o.eliminaFino = QDate(2003, 12, 31);
            const bool fatto = modErroriCondivisione::EseguiSenzaDomande(db, [&](modErroriCondivisione::Scrittura& s) {
                if (conversione)
                    modManutenzione::ConvertiInEuro(s, amb.contesto, prima, esiti);
                else
                    modManutenzione::Riordina(s, amb.contesto, si, o, prima, esiti);
            });
            const bool compattato = conversione || !modManutenzione::Compatta(amb.contesto);
            amb.contesto.ImpostaConnessione(nullptr);
            return fatto && compattato;
        };
        Uccisioni(
            25, file, lavoro,
            [&] {
                QFile::remove(file + QStringLiteral("-journal"));
                QFile f(file);
                QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write(fileVecchio);
            },
            [&] {
                QStringList tutto = ContenutoArchivio(file);
                tutto.sort();
                return tutto;
            });
    }

    // Another process writes in a loop while the backup runs: the copy is one sound state.
    void copiaMentreAltriScrivono()
    {
        try {
            CopiaMentreAltriScrivono();
        } catch (const db::ErroreDb& e) {
            QFAIL(qPrintable(e.descrizione() + QLatin1Char(' ') + e.sql()));
        }
    }

private:
    void CopiaMentreAltriScrivono()
    {
        AmbienteTest amb;
        db::ImpostaPausaBlocchi({});  // real waits: two processes share the file
        const QString ditta = amb.EntraInDitta(QStringLiteral("Prova"));
        const QString file = ditta + QStringLiteral("/Brevix.mdb");
        const QString copie = amb.Programma() + QStringLiteral("/chiavetta");
        QDir().mkpath(copie);
        QVERIFY(modDatabase::ApriDatabase());
        modDatabase::Db().Esegui(QStringLiteral("CREATE TABLE ProvaCopie (n INTEGER, x BLOB)"));
        // The firm stays open here as in the program; the writer has a connection of its own.
        g_contatore->operazioni = 0;  // the writer's count of units, and its stop flag
        g_contatore->limite = 0;
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            try {
                db::Connessione c(file);
                // Commits without waiting for the disk: the writer holds the file only for
                // moments, as users' saves do; with a sync at every unit, on a loaded machine it
                // held it nearly all the time and starved the snapshot's read lock.
                c.Esegui(QStringLiteral("PRAGMA synchronous = OFF"));
                for (int i = 0; g_contatore->limite == 0; ++i) {
                    db::Transazione t(c);
                    for (int k = 0; k < 10; ++k) {
                        c.Esegui(QStringLiteral("INSERT INTO ProvaCopie VALUES (?, randomblob(200))"), {i});
                        c.Esegui(QStringLiteral("INSERT INTO ProvaCopie VALUES (?, randomblob(200))"), {-i});
                    }
                    t.Conferma();
                    ++g_contatore->operazioni;
                }
            } catch (...) {
                ::_exit(3);
            }
            ::_exit(0);
        }
        // Wait for the writer to be going; the backup then runs while it writes.
        while (g_contatore->operazioni.load() < 20)
            QThread::yieldCurrentThread();
        DialogoProva d;
        const modCopie::EsitoCopie e = modCopie::EseguiCopie(amb.contesto, d, copie, true);
        const int durante = g_contatore->operazioni.load();
        g_contatore->limite = 1;
        int stato = 0;
        while (::waitpid(pid, &stato, 0) < 0 && errno == EINTR) {
        }
        QVERIFY2(e.riuscita, qPrintable(e.esiti.Messaggi().join(u'\n')));
        QVERIFY(WIFEXITED(stato) && WEXITSTATUS(stato) == 0);
        const modCopie::NomeDitta nome = modCopie::LeggiDittaInUso(amb.contesto);
        modDatabase::ChiudiDatabase();
        const int dopo = db::Connessione(file).Valore(QStringLiteral("SELECT count(*) FROM ProvaCopie")).toInt();
        QVERIFY(dopo > 20 * 20);
        const auto r = modCopie::Ripristina(amb.contesto, d, copie, nome);
        QVERIFY2(r.sostituito, qPrintable(r.esiti.Messaggi().join(u'\n')));
        QVERIFY(db::IntegritaCompleta(file).isEmpty());
        db::Connessione c(file);
        // Whole units only: the twenty rows of each one, none half.
        const int righe = c.Valore(QStringLiteral("SELECT count(*) FROM ProvaCopie")).toInt();
        QCOMPARE(righe % 20, 0);
        QCOMPARE(c.Valore(QStringLiteral("SELECT count(DISTINCT n) FROM ProvaCopie WHERE n >= 0")).toInt(), righe / 20);
        QVERIFY(righe >= 20 * 20 && righe <= 20 * (durante + 1));
    }
};

QTEST_GUILESS_MAIN(TestUccisioniArchivi)
#include "tst_UccisioniArchivi.moc"
