// A firm shared by N processes saving at once (N = 2, 4, 8), with and without one process
// reading all the time: saves through the register framework (edit window, optimistic check,
// write protocol, the lock waits of the database layer), beside N raw SQLite processes doing the
// same work with SQLite's own busy timeout. Reports commits per second, Retry boxes (errors for
// the raw processes) and the slowest save.
// Then N users adding registrations with VAT to one register (each proposed its progressive when
// it opens the registration, then validated and saved as the OK button does): registrations per
// second, duplicate progressives (must be 0), OKs refused, progressives given in place of a
// proposal taken meanwhile; beside N raw SQLite processes each taking the next number of a
// counter and inserting a row under a unique key.
//   build/bench/bench_Condivisione [milliseconds per run, default 1500]
//   build/bench/bench_Condivisione iva [milliseconds, default 60000] [users, default 8]

#include "Banco.h"

#include <QDateTime>
#include <QProcess>
#include <functional>
#include <sqlite3.h>

#include "tools/GeneraDitta.h"
#include "core/ui/modArchivi.h"
#include "platform/Messaggi.h"

namespace {

// Counts the Retry boxes and answers Retry; any other box is counted too.
class Conta : public Messaggi::Gestore {
public:
    int riprova = 0, altri = 0;
    bool Mostra(Messaggi::Tipo tipo, const QString& testo) override
    {
        if (tipo == Messaggi::Tipo::RiprovaAnnulla) {
            ++riprova;
            return true;
        }
        if (altri++ == 0)
            QTextStream(stderr) << testo << Qt::endl;
        return false;
    }
    [[noreturn]] void Termina(int codice) override { ::_exit(10 + codice); }
};

// Tells the parent this process is ready and waits for the start, so that every process runs
// the same span of time however long it took to start. Returns the end of the span.
qint64 AttendiInizio(int durata)
{
    QTextStream(stdout) << "pronto" << Qt::endl;
    QFile in;
    in.open(stdin, QIODevice::ReadOnly);
    in.readLine();
    return QDateTime::currentMSecsSinceEpoch() + durata;
}

int Scrittore(const QString& file, int indice, int durata)
{
    Conta conta;
    Messaggi::ImpostaGestore(&conta);
    db::Connessione c(file);
    Contesto::Corrente().PrestaConnessione(&c);
    prova::frmBrProva br;
    br.Data1().Recordset().SetAbsolutePosition(indice);
    const QVariant chiave = br.Data1().Recordset().Campo(QStringLiteral("id"));
    FinestraProvaBanco f(nullptr, modArchivi::AzModifica);
    f.ApriChiave(chiave);
    int salvati = 0, falliti = 0;
    double lentissimo = 0;
    const qint64 fine = AttendiInizio(durata);
    while (QDateTime::currentMSecsSinceEpoch() < fine) {
        f.txtDescr->setText(QStringLiteral("processo %1 salvataggio %2").arg(indice).arg(salvati));
        QElapsedTimer t;
        t.start();
        if (f.SalvaOra())
            ++salvati;
        else
            ++falliti;
        lentissimo = qMax(lentissimo, t.nsecsElapsed() / 1e6);
        f.ApriChiave(chiave);  // the window shows the row as saved
    }
    QTextStream(stdout) << salvati << ' ' << conta.riprova << ' ' << lentissimo << ' ' << (falliti + conta.altri) << Qt::endl;
    return 0;
}

int Lettore(const QString& file, int durata)
{
    db::Connessione c(file);
    const qint64 fine = AttendiInizio(durata);
    int letture = 0;
    while (QDateTime::currentMSecsSinceEpoch() < fine) {
        c.Righe(QStringLiteral("SELECT count(*), sum(length(Descrizione)) FROM Prova"));
        ++letture;
    }
    QTextStream(stdout) << letture << " 0 0 0" << Qt::endl;
    return 0;
}

// A raw connection with SQLite's own busy timeout and the firm's durability.
sqlite3* ApriGrezzo(const QString& file)
{
    sqlite3* h = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(h, db::AttesaBlocchi);
    sqlite3_exec(h, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    return h;
}

// The raw processes' loop over the span: `lavoro` (its statements; false when one failed) in a
// transaction of its own each time, or alone for a reader; prints what was done.
int GiriGrezzi(sqlite3* h, int durata, bool transazione, const std::function<bool(int fatti)>& lavoro)
{
    int fatti = 0, errori = 0;
    double lentissimo = 0;
    const qint64 fine = AttendiInizio(durata);
    while (QDateTime::currentMSecsSinceEpoch() < fine) {
        QElapsedTimer t;
        t.start();
        bool ok = !transazione || sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (ok) {
            ok = lavoro(fatti);
            if (transazione) {
                ok = ok && sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
                if (!ok)
                    sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
            }
        }
        ok ? ++fatti : ++errori;
        lentissimo = qMax(lentissimo, t.nsecsElapsed() / 1e6);
    }
    QTextStream(stdout) << fatti << ' ' << errori << ' ' << lentissimo << " 0 0" << Qt::endl;
    return 0;
}

// Runs a prepared statement to its end; false when it failed.
bool Passo(sqlite3_stmt* istruzione)
{
    int rc;
    while ((rc = sqlite3_step(istruzione)) == SQLITE_ROW) {
    }
    sqlite3_reset(istruzione);
    return rc == SQLITE_DONE;
}

int Grezzo(const QString& file, int indice, bool scrive, int durata)
{
    sqlite3* h = ApriGrezzo(file);
    sqlite3_stmt *leggi = nullptr, *scrivi = nullptr, *conta = nullptr;
    sqlite3_prepare_v2(h, "SELECT * FROM Prova WHERE id = ?", -1, &leggi, nullptr);
    sqlite3_prepare_v2(h, "UPDATE Prova SET Descrizione = ? WHERE id = ?", -1, &scrivi, nullptr);
    sqlite3_prepare_v2(h, "SELECT count(*), sum(length(Descrizione)) FROM Prova", -1, &conta, nullptr);
    const int id = indice + 1;
    GiriGrezzi(h, durata, scrive, [&](int fatti) {
        if (!scrive)
            return Passo(conta);
        sqlite3_bind_int(leggi, 1, id);
        Passo(leggi);
        const QByteArray testo = QStringLiteral("grezzo %1 salvataggio %2").arg(indice).arg(fatti).toUtf8();
        sqlite3_bind_text(scrivi, 1, testo.constData(), int(testo.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(scrivi, 2, id);
        return Passo(scrivi);
    });
    for (sqlite3_stmt* i : {leggi, scrivi, conta})
        sqlite3_finalize(i);
    sqlite3_close(h);
    return 0;
}

// What the registrations draw from, read back from the firm the parent prepared.
generaditta::Anagrafica LeggiAnagrafica(db::Connessione& c)
{
    const auto id = [&c](const char* sql) {
        QList<qint32> v;
        for (const QVariantList& r : c.Righe(QString::fromLatin1(sql)))
            v << r.first().toInt();
        return v;
    };
    generaditta::Anagrafica a;
    a.modelli.vendite = id("SELECT idModello FROM ModelliTestata WHERE TipoIVA = 'V' ORDER BY idModello");
    a.clienti = id("SELECT idCliFor FROM CliFor WHERE nomeAbituale LIKE 'CLIENTE %' ORDER BY idCliFor");
    a.condizioni = id("SELECT idCondPag FROM CondPag ORDER BY idCondPag");
    return a;
}

const QDate DataIVA(2025, 6, 30);

// One user adding sales: the registration proposed when it is opened, then OK (checks with Yes
// to every question, the save with its lock waits and Retry boxes).
int UtenteIVA(const QString& file, int indice, int durata)
{
    Conta conta;
    Messaggi::ImpostaGestore(&conta);
    db::Connessione c(file);
    Contesto ctx;
    ctx.PrestaConnessione(&c);
    generaditta::Sessione(ctx, DataIVA.year());
    ctx.Opzioni.MonetaDefault = QStringLiteral("E");
    generaditta::Parametri p;
    p.SoloVendite = true;
    QRandomGenerator g(p.Seme + quint32(indice));
    const generaditta::Anagrafica a = LeggiAnagrafica(c);
    DomandePolitica si(true);
    int salvate = 0, rifiutate = 0, cambiate = 0;
    double lentissimo = 0;
    const qint64 fine = AttendiInizio(durata);
    while (QDateTime::currentMSecsSinceEpoch() < fine) {
        RegistrazioneIVA r = generaditta::RegistrazioneCasuale(ctx, p, a, DataIVA, g);
        QElapsedTimer t;
        t.start();
        const SalvataggioRegistrazione esito = r.Salva(
            ctx, si, [&](const modErroriCondivisione::Operazione& op) { return modErroriCondivisione::EseguiScrittura(c, op); });
        lentissimo = qMax(lentissimo, t.nsecsElapsed() / 1e6);
        if (esito.Salvata) {
            ++salvate;
            cambiate += esito.Avviso ? 1 : 0;
        } else if (rifiutate++ == 0) {
            QTextStream(stderr) << esito.Rifiuto.value_or(esito.Controlli.Messaggi().join(u'|')) << Qt::endl;
        }
    }
    QTextStream(stdout) << salvate << ' ' << conta.riprova << ' ' << lentissimo << ' ' << (rifiutate + conta.altri) << ' '
                        << cambiate << Qt::endl;
    return 0;
}

// The raw baseline: the next number of a counter and a row under a unique key, one transaction
// each, with SQLite's own busy timeout.
int GrezzoIVA(const QString& file, int indice, int durata)
{
    sqlite3* h = ApriGrezzo(file);
    sqlite3_stmt *leggi = nullptr, *conta = nullptr, *inserisci = nullptr;
    sqlite3_prepare_v2(h, "SELECT Progressivo FROM ProvaContatore", -1, &leggi, nullptr);
    sqlite3_prepare_v2(h, "UPDATE ProvaContatore SET Progressivo = ?", -1, &conta, nullptr);
    sqlite3_prepare_v2(h, "INSERT INTO ProvaIVA (progr, testo) VALUES (?, ?)", -1, &inserisci, nullptr);
    GiriGrezzi(h, durata, true, [&](int fatti) {
        sqlite3_int64 n = 0;
        if (sqlite3_step(leggi) == SQLITE_ROW)
            n = sqlite3_column_int64(leggi, 0) + 1;
        sqlite3_reset(leggi);
        sqlite3_bind_int64(conta, 1, n);
        const QByteArray testo = QStringLiteral("grezzo %1 registrazione %2").arg(indice).arg(fatti).toUtf8();
        sqlite3_bind_int64(inserisci, 1, n);
        sqlite3_bind_text(inserisci, 2, testo.constData(), int(testo.size()), SQLITE_TRANSIENT);
        return n > 0 && Passo(conta) && Passo(inserisci);
    });
    for (sqlite3_stmt* i : {leggi, conta, inserisci})
        sqlite3_finalize(i);
    sqlite3_close(h);
    return 0;
}

struct Conteggi {
    int salvati = 0, riprova = 0, altri = 0, letture = 0, cambiate = 0, terminati = 0;
    double lentissimo = 0;
};

// Runs n processes of `modo` (and one reader of `lettore` when given) over the same span and adds
// up what they report.
Conteggi Giro(const QString& programma, const QString& file, const QString& modo, int n, const QString& lettore, int durata)
{
    QList<QProcess*> processi;
    for (int i = 0; i < n + (lettore.isEmpty() ? 0 : 1); ++i) {
        auto* p = new QProcess;
        p->start(programma, {i == n ? lettore : modo, file, QString::number(i), QString::number(durata)});
        processi << p;
    }
    for (QProcess* p : processi)
        while (!p->canReadLine() && p->waitForReadyRead(30000)) {
        }
    for (QProcess* p : processi) {
        p->readLine();
        p->write("via\n");
        p->waitForBytesWritten();
    }
    Conteggi e;
    for (int i = 0; i < processi.size(); ++i) {
        QProcess* p = processi.at(i);
        p->waitForFinished(durata + 60000);
        const QList<QByteArray> v = p->readAllStandardOutput().trimmed().split(' ');
        if (v.size() >= 4) {
            if (i == n) {
                e.letture += v.at(0).toInt();
            } else {
                e.salvati += v.at(0).toInt();
                e.riprova += v.at(1).toInt();
                e.lentissimo = qMax(e.lentissimo, v.at(2).toDouble());
                e.altri += v.at(3).toInt();
                e.cambiate += v.value(4).toInt();
            }
        } else {
            ++e.terminati;
        }
        delete p;
    }
    return e;
}

// A firm with what sales registrations need, and the raw writers' tables.
void PreparaDittaIVA(const QString& file)
{
    QFile::copy(QStringLiteral(BREVIX_MODELLO_BENCH), file);
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    db::Connessione c(file);
    Contesto ctx;
    ctx.PrestaConnessione(&c);
    generaditta::Parametri p;
    p.PrimoAnno = DataIVA.year();
    p.Anni = 1;
    QRandomGenerator g(p.Seme);
    generaditta::PreparaDitta(ctx, p, g);
    c.Esegui(QStringLiteral("CREATE TABLE ProvaIVA (id INTEGER PRIMARY KEY, progr INTEGER UNIQUE, testo TEXT)"));
    c.Esegui(QStringLiteral("CREATE TABLE ProvaContatore (Progressivo INTEGER)"));
    c.Esegui(QStringLiteral("INSERT INTO ProvaContatore VALUES (0)"));
}

// N users saving registrations of one register for `durata` milliseconds, beside N raw writers.
void GiroIVA(QTextStream& out, const QString& programma, int n, int durata)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Brevix.mdb"));
    PreparaDittaIVA(file);
    const Conteggi nostro = Giro(programma, file, QStringLiteral("iva"), n, QString(), durata);
    const Conteggi grezzo = Giro(programma, file, QStringLiteral("grezzo-iva"), n, QString(), durata);
    db::Connessione c(file);
    const int registrazioni = c.Valore(QStringLiteral("SELECT COUNT(*) FROM PrimanotaDocumenti")).toInt();
    const int doppioni = c.Valore(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM PrimanotaDocumenti GROUP BY EsercizioIVA, "
                                                 "TipoIVA, NRegistroIVA, progrIVA HAVING COUNT(*) > 1)"))
                             .toInt();
    const int ultimo = c.Valore(QStringLiteral("SELECT MAX(progrIVA) FROM PrimanotaDocumenti")).toInt();
    const double s = durata / 1000.0;
    out << n << " utenti, " << QString::number(s, 'f', 1) << " s: " << QString::number(nostro.salvati / s, 'f', 1)
        << " registrazioni/s (" << nostro.salvati << ", nel registro " << registrazioni << ", ultimo progressivo " << ultimo
        << "), doppioni " << doppioni << ", OK rifiutati " << nostro.altri << ", progressivi cambiati " << nostro.cambiate << ", "
        << nostro.riprova << " Riprova, più lenta " << QString::number(nostro.lentissimo, 'f', 1) << " ms"
        << (nostro.terminati ? QStringLiteral(", %1 processi terminati").arg(nostro.terminati) : QString()) << " | SQLite "
        << QString::number(grezzo.salvati / s, 'f', 1) << " righe/s, " << grezzo.riprova << " errori, più lenta "
        << QString::number(grezzo.lentissimo, 'f', 1) << " ms | rapporto "
        << QString::number(grezzo.salvati ? double(nostro.salvati) / grezzo.salvati : 0, 'f', 3) << Qt::endl;
}

}  // namespace

int main(int argc, char** argv)
{
    SenzaSchermo();
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() == 5) {
        const int indice = a.at(3).toInt(), durata = a.at(4).toInt();
        if (a.at(1) == u"scrittore")
            return Scrittore(a.at(2), indice, durata);
        if (a.at(1) == u"lettore")
            return Lettore(a.at(2), durata);
        if (a.at(1) == u"iva")
            return UtenteIVA(a.at(2), indice, durata);
        if (a.at(1) == u"grezzo-iva")
            return GrezzoIVA(a.at(2), indice, durata);
        return Grezzo(a.at(2), indice, a.at(1) == u"grezzo", durata);
    }
    QTextStream out(stdout);
    if (a.size() > 1 && a.at(1) == u"iva") {
        out << "Registrazioni con IVA in un solo registro" << Qt::endl;
        GiroIVA(out, app.applicationFilePath(), a.size() > 3 ? a.at(3).toInt() : 8, a.size() > 2 ? a.at(2).toInt() : 60000);
        return 0;
    }
    const int durata = a.size() > 1 ? a.at(1).toInt() : 1500;
    Banco banco(1000);
    const QString file = banco.c->File();
    banco.c.reset();
    out << "processi, lettore: Brevix salvataggi/s, riquadri Riprova, salvataggio più lento | SQLite salvataggi/s, errori, "
           "più lento | rapporto"
        << Qt::endl;
    for (const int n : {2, 4, 8}) {
        for (const bool lettore : {false, true}) {
            const Conteggi nostro = Giro(app.applicationFilePath(), file, QStringLiteral("scrittore"), n,
                                      lettore ? QStringLiteral("lettore") : QString(), durata);
            const Conteggi grezzo = Giro(app.applicationFilePath(), file, QStringLiteral("grezzo"), n,
                                      lettore ? QStringLiteral("grezzo-lettore") : QString(), durata);
            const double s = durata / 1000.0;
            out << n << (lettore ? " + lettore" : "          ") << ": " << QString::number(nostro.salvati / s, 'f', 0) << "/s, "
                << nostro.riprova << " Riprova, " << QString::number(nostro.lentissimo, 'f', 1) << " ms"
                << (nostro.altri + nostro.terminati ? QStringLiteral(" (%1 non salvati)").arg(nostro.altri + nostro.terminati)
                                                     : QString())
                << " | "
                << QString::number(grezzo.salvati / s, 'f', 0) << "/s, " << grezzo.riprova << " errori, "
                << QString::number(grezzo.lentissimo, 'f', 1) << " ms | "
                << QString::number(grezzo.salvati ? double(nostro.salvati) / grezzo.salvati : 0, 'f', 2)
                << (lettore ? QStringLiteral("  (letture: %1 / %2)").arg(nostro.letture).arg(grezzo.letture) : QString())
                << Qt::endl;
        }
    }
    out << "Registrazioni con IVA in un solo registro" << Qt::endl;
    for (const int n : {2, 4, 8})
        GiroIVA(out, app.applicationFilePath(), n, durata);
    return 0;
}
