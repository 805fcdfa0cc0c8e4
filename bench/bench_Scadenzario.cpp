// The clients' schedule of a year of many due dates, grouped by client with the subtotals,
// written into the report file, beside the plain query (the same join, conditions and order
// stepped through the SQLite C API, every column read) in the same run; the process's memory
// before and after each schedule.
//   build/bench/bench_Scadenzario [scadenze, default 200000] [volte, default 3]

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include "bench/Banco.h"
#include "bench/ScadenzeGrezze.h"
#include "core/modStampa.h"
#include "fiscal/Scadenzario.h"
#include "platform/Messaggi.h"

namespace {

constexpr int Anno = 2024;

qint64 Grezzo(sqlite3* h)
{
    Istruzione q(h, "SELECT m.DataScadenza, m.DataMovimento, d.NDocumento, d.DataDocumento, f.nomeAbituale, m.Importo, "
                    "d.NotaAccredito, p.Descrizione FROM CliFor f JOIN PrimanotaDocumenti d ON d.IdClifor = f.idCliFor "
                    "JOIN PrimanotaMovimenti m ON m.idPrimanota = d.idPrimanota JOIN CondPag p ON p.idCondPag = d.idCondPag "
                    "WHERE m.DataScadenza >= ? AND m.DataScadenza <= ? AND f.ClienteOFornitore IN ('C', 'E') AND "
                    "d.TipoIVA <> 'A' ORDER BY f.nomeAbituale, m.DataScadenza, d.DataDocumento, m.idMovimento");
    sqlite3_bind_text(q.st, 1, "2024-01-01", -1, SQLITE_STATIC);
    sqlite3_bind_text(q.st, 2, "2024-12-31", -1, SQLITE_STATIC);
    qint64 righe = 0, byte = 0;
    while (sqlite3_step(q.st) == SQLITE_ROW) {
        ++righe;
        for (int k = 0; k < 8; ++k)
            byte += sqlite3_column_bytes(q.st, k);
    }
    return byte < 0 ? -1 : righe;
}

}  // namespace

int main(int argc, char** argv)
{
    const AvvioBanco avvio(argc, argv);
    const int scadenze = avvio.Numero(1, 200000);
    const int volte = avvio.Numero(2, 3);

    DittaNuova ditta;
    db::Connessione& c = ditta.c;
    // Every due date within the year: due on the invoice's day.
    scadenzegrezze::Genera(c.Motore(), scadenze, Anno, 2000, 0);
    scadenzario::Opzioni o;
    o.dataIni = QDate(Anno, 1, 1);
    o.dataFin = QDate(Anno, 12, 31);
    o.soloSospesi = false;
    o.raggruppa = true;
    const qint64 nelPeriodo = Grezzo(c.Motore());

    const QString nostro = ditta.dir.filePath(QStringLiteral("KZ_scadenzario"));
    QList<double> nostri, grezzi;
    QList<qint64> memoria;
    for (int v = 0; v < volte; ++v) {
        QElapsedTimer t;
        t.start();
        if (Grezzo(c.Motore()) != nelPeriodo)
            qFatal("righe diverse");
        grezzi << t.nsecsElapsed() / 1e6;

        memoria << MemoriaKb();
        t.restart();
        modStampa::FileStampa f;
        if (!f.ApriFileStampa(nostro))
            return 1;
        scadenzario::ScriviScadenzario(c, f, o);
        if (!f.ChiudiFileStampa())
            return 1;
        nostri << t.nsecsElapsed() / 1e6;
        memoria << MemoriaKb();
    }
    QTextStream out(stdout);
    out << nelPeriodo << " scadenze nell'anno, raggruppate per cliente (" << QFileInfo(nostro).size() << " byte)" << Qt::endl;
    Riporta(QStringLiteral("  ScriviScadenzario nel file di stampa"), nostri);
    Riporta(QStringLiteral("  la sola query con l'API C di SQLite "), grezzi);
    RapportoMediane(QStringLiteral("  scadenzario"), nostri, grezzi);
    out << "  memoria (kB) prima e dopo ogni scadenzario:";
    for (const qint64 m : memoria)
        out << ' ' << m;
    out << Qt::endl;
    return 0;
}
