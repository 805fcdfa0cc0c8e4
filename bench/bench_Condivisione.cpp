// A firm shared by N processes saving at once (N = 2, 4, 8), with and without one process
// reading all the time: saves through the register framework (edit window, optimistic check,
// write protocol, the lock waits of the database layer), beside N raw SQLite processes doing the
// same work with SQLite's own busy timeout. Reports commits per second, Retry boxes (errors for
// the raw processes) and the slowest save.
//   build/bench/bench_Condivisione [milliseconds per run, default 1500]

#include "Banco.h"

#include <QDateTime>
#include <QProcess>
#include <sqlite3.h>

#include "core/StackParametri.h"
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
    prova::frmBrProva br(c);
    br.Data1().Recordset().SetAbsolutePosition(indice);
    StackParametri::Push(modArchivi::AzModifica);
    prova::frmEditProva f(br);
    int salvati = 0, falliti = 0;
    double lentissimo = 0;
    const qint64 fine = AttendiInizio(durata);
    while (QDateTime::currentMSecsSinceEpoch() < fine) {
        f.txtDescr->setText(QStringLiteral("processo %1 salvataggio %2").arg(indice).arg(salvati));
        QElapsedTimer t;
        t.start();
        if (modArchivi::SalvaRecord(f))
            ++salvati;
        else
            ++falliti;
        lentissimo = qMax(lentissimo, t.nsecsElapsed() / 1e6);
        f.DaRecordAControls();  // the window shows the row as saved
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

int Grezzo(const QString& file, int indice, bool scrive, int durata)
{
    sqlite3* h = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(h, db::AttesaBlocchi);
    sqlite3_exec(h, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    sqlite3_stmt *leggi = nullptr, *scrivi = nullptr, *conta = nullptr;
    sqlite3_prepare_v2(h, "SELECT * FROM Prova WHERE id = ?", -1, &leggi, nullptr);
    sqlite3_prepare_v2(h, "UPDATE Prova SET Descrizione = ? WHERE id = ?", -1, &scrivi, nullptr);
    sqlite3_prepare_v2(h, "SELECT count(*), sum(length(Descrizione)) FROM Prova", -1, &conta, nullptr);
    const int id = indice + 1;
    int fatti = 0, errori = 0;
    double lentissimo = 0;
    const qint64 fine = AttendiInizio(durata);
    while (QDateTime::currentMSecsSinceEpoch() < fine) {
        QElapsedTimer t;
        t.start();
        if (!scrive) {
            while (sqlite3_step(conta) == SQLITE_ROW) {
            }
            sqlite3_reset(conta);
            ++fatti;
            continue;
        }
        bool ok = sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (ok) {
            sqlite3_bind_int(leggi, 1, id);
            while (sqlite3_step(leggi) == SQLITE_ROW) {
            }
            sqlite3_reset(leggi);
            const QByteArray testo = QStringLiteral("grezzo %1 salvataggio %2").arg(indice).arg(fatti).toUtf8();
            sqlite3_bind_text(scrivi, 1, testo.constData(), int(testo.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(scrivi, 2, id);
            ok = sqlite3_step(scrivi) == SQLITE_DONE;
            sqlite3_reset(scrivi);
            ok = ok && sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
            if (!ok)
                sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        ok ? ++fatti : ++errori;
        lentissimo = qMax(lentissimo, t.nsecsElapsed() / 1e6);
    }
    sqlite3_finalize(leggi);
    sqlite3_finalize(scrivi);
    sqlite3_finalize(conta);
    sqlite3_close(h);
    QTextStream(stdout) << fatti << ' ' << errori << ' ' << lentissimo << " 0" << Qt::endl;
    return 0;
}

struct Esito {
    int salvati = 0, riprova = 0, altri = 0, letture = 0;
    double lentissimo = 0;
};

Esito Giro(const QString& programma, const QString& file, bool grezzo, int n, bool lettore, int durata)
{
    QList<QProcess*> processi;
    for (int i = 0; i < n + (lettore ? 1 : 0); ++i) {
        auto* p = new QProcess;
        const bool legge = i == n;
        const QString modo = grezzo ? (legge ? QStringLiteral("grezzo-lettore") : QStringLiteral("grezzo"))
                                    : (legge ? QStringLiteral("lettore") : QStringLiteral("scrittore"));
        p->start(programma, {modo, file, QString::number(i), QString::number(durata)});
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
    Esito e;
    for (int i = 0; i < processi.size(); ++i) {
        QProcess* p = processi.at(i);
        p->waitForFinished(60000);
        const QList<QByteArray> v = p->readAllStandardOutput().trimmed().split(' ');
        if (v.size() == 4) {
            if (i == n) {
                e.letture += v.at(0).toInt();
            } else {
                e.salvati += v.at(0).toInt();
                e.riprova += v.at(1).toInt();
                e.lentissimo = qMax(e.lentissimo, v.at(2).toDouble());
                e.altri += v.at(3).toInt();
            }
        } else {
            ++e.altri;
        }
        delete p;
    }
    return e;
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
        return Grezzo(a.at(2), indice, a.at(1) == u"grezzo", durata);
    }
    const int durata = a.size() > 1 ? a.at(1).toInt() : 1500;
    Banco banco(1000);
    const QString file = banco.c->File();
    banco.c.reset();
    QTextStream out(stdout);
    out << "processi, lettore: Brevix salvataggi/s, riquadri Riprova, salvataggio più lento | SQLite salvataggi/s, errori, "
           "più lento | rapporto"
        << Qt::endl;
    for (const int n : {2, 4, 8}) {
        for (const bool lettore : {false, true}) {
            const Esito nostro = Giro(app.applicationFilePath(), file, false, n, lettore, durata);
            const Esito grezzo = Giro(app.applicationFilePath(), file, true, n, lettore, durata);
            const double s = durata / 1000.0;
            out << n << (lettore ? " + lettore" : "          ") << ": " << QString::number(nostro.salvati / s, 'f', 0) << "/s, "
                << nostro.riprova << " Riprova, " << QString::number(nostro.lentissimo, 'f', 1) << " ms"
                << (nostro.altri ? QStringLiteral(" (%1 non salvati)").arg(nostro.altri) : QString()) << " | "
                << QString::number(grezzo.salvati / s, 'f', 0) << "/s, " << grezzo.riprova << " errori, "
                << QString::number(grezzo.lentissimo, 'f', 1) << " ms | "
                << QString::number(grezzo.salvati ? double(nostro.salvati) / grezzo.salvati : 0, 'f', 2)
                << (lettore ? QStringLiteral("  (letture: %1 / %2)").arg(nostro.letture).arg(grezzo.letture) : QString())
                << Qt::endl;
        }
    }
    return 0;
}
