// The communication of VAT operations of a year of many registrations over many parties: the
// file in both forms and the aggregated listing, each beside the plain query (registrations
// joined with their VAT rows, codes and parties, grouped by party and side, stepped through the
// SQLite C API) in the same run; the process's memory before and after each output.
//   build/bench/bench_ComunicazioneIVA [registrazioni, default 50000] [parti, default 5000] [volte, default 3]

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

#include "bench/Banco.h"
#include "tools/GeneraDitta.h"
#include "bench/SqliteGrezzo.h"
#include "core/modStampa.h"
#include "fiscal/ComunicazioneIVA.h"

namespace {

// Builds a firm for one year, then in each round times a raw grouped query, the communication file
// in its two forms and the aggregated listing. All of them work on the same generated firm, and
// the query runs on the engine's own SQLite handle. misura is the common path: it files each time
// under its output and appends memory readings to one shared list. Grezzo also serves as a check,
// since its number of groups, taken once before the rounds, must come back the same in each.
constexpr int Anno = 2012;

// Returns the number of party and side groups. The sums and names read go into somma, whose sign
// decides the result, so the reads cannot be dropped as unused.
qint64 Grezzo(sqlite3* h)
{
    // The upper date is excluded, so an entry on 31 December 2012 with a time of day still counts.
    // IS NOT 'S' also keeps codes where the field is NULL, which <> would drop. A registration
    // with two VAT rows adds 2 to COUNT(*).
    Istruzione q(h, "SELECT f.nomeAbituale, d.TipoIVA, SUM(i.Imponibile), SUM(i.ImportoIVA), COUNT(*) FROM PrimanotaDocumenti d "
                    "JOIN CliFor f ON f.idCliFor = d.IdClifor JOIN PrimanotaIVA i ON i.idPrimanota = d.idPrimanota "
                    "JOIN TabellaIVA t ON t.idTabIVA = i.idTabIVA WHERE d.DataRegistrazione >= ? AND d.DataRegistrazione < ? "
                    "AND t.IgnoraInElencoCliFor IS NOT 'S' GROUP BY f.nomeAbituale, d.TipoIVA");
    // These bounds are the year in Anno written out; the two must change together.
    sqlite3_bind_text(q.st, 1, "2012-01-01", -1, SQLITE_STATIC);
    sqlite3_bind_text(q.st, 2, "2013-01-01", -1, SQLITE_STATIC);
    qint64 righe = 0, somma = 0;
    while (sqlite3_step(q.st) == SQLITE_ROW) {
        ++righe;
        somma += sqlite3_column_int64(q.st, 2) + sqlite3_column_int64(q.st, 3) + sqlite3_column_bytes(q.st, 0);
    }
    return somma < 0 ? -1 : righe;
}

}  // namespace

int main(int argc, char** argv)
{
    const AvvioBanco avvio(argc, argv);
    const int registrazioni = avvio.Numero(1, 50000);
    const int parti = avvio.Numero(2, 5000);
    const int volte = avvio.Numero(3, 3);

    DittaNuova ditta;
    generaditta::Parametri p;
    p.PrimoAnno = Anno;
    p.Anni = 1;
    p.RegistrazioniPerAnno = registrazioni;
    p.Clienti = parti / 2;
    // Takes the remainder, so an odd number loses no party: 5,001 gives 2,500 customers and 2,501
    // suppliers.
    p.Fornitori = parti - parti / 2;
    p.DueRigheIVA = true;
    p.PartiteIVA = true;
    QElapsedTimer generazione;
    generazione.start();
    generaditta::Genera(ditta.c, p);
    const double secondiGenerazione = generazione.elapsed() / 1000.0;

    comunicazioneiva::Dichiarante d = *comunicazioneiva::Dichiarante::Leggi(ditta.ctx);
    // Sample values set on the local object; ECF_Forma is left to the rounds, which switch it
    // before each file.
    d.PartitaIVA = QStringLiteral("01234567897");
    d.ECF_CodiceFiscale = QStringLiteral("01234567897");
    d.ECF_Denominazione = QStringLiteral("DITTA DI PROVA SRL");
    d.ECF_ComuneSedeLegale = QStringLiteral("MILANO");
    d.ECF_ProvSedeLegale = QStringLiteral("MI");
    d.ECF_CodiceAttivita = QStringLiteral("471100");
    comunicazioneiva::OpzioniFile o;
    o.anno = Anno;
    o.codiceFiscaleProduttore = QStringLiteral("12345678903");
    const QString file = ditta.dir.filePath(QStringLiteral("comunicazione.nsp"));
    const QString elenco = ditta.dir.filePath(QStringLiteral("KZ_elenco"));
    // An untimed first pass, which gives the count the timed ones are compared with.
    const qint64 gruppi = Grezzo(ditta.c.Motore());

    QList<double> aggregata, analitica, listato, grezzi;
    QList<qint64> memoria;
    // Indexed by the bool an: 0 holds the aggregated form, 1 the analytic one.
    comunicazioneiva::Contatori contatori[2];
    // Appends two memory readings per call, outside the timed span. A round makes four calls, so
    // three rounds leave 24 values: query, aggregated, analytic and listing, each before and
    // after.
    const auto misura = [&](QList<double>& tempi, const auto& f) {
        memoria << MemoriaKb();
        QElapsedTimer t;
        t.start();
        f();
        tempi << t.nsecsElapsed() / 1e6;
        memoria << MemoriaKb();
    };
    for (int v = 0; v < volte; ++v) {
        misura(grezzi, [&] {
            if (Grezzo(ditta.c.Motore()) != gruppi)
                qFatal("gruppi diversi");
        });
        // Both forms are written to the same path, one after the other.
        for (const bool an : {false, true}) {
            d.ECF_Forma = an ? QStringLiteral("AN") : QStringLiteral("AG");
            misura(an ? analitica : aggregata, [&] {
                const comunicazioneiva::Esito e = comunicazioneiva::CreaComunicazione(ditta.ctx, d, o, file);
                // An internal error carries its own text; a write error is only a flag, so the
                // word "scrittura" stands in for it.
                if (e.erroreInterno || e.erroreScrittura)
                    qFatal("comunicazione: %s", qPrintable(e.erroreInterno.value_or(QStringLiteral("scrittura"))));
                contatori[an] = e.contatori;
            });
        }
        misura(listato, [&] {
            modStampa::FileStampa f(true);
            if (!f.ApriFileStampa(elenco))
                qFatal("elenco");
            comunicazioneiva::OpzioniElenco oe;
            oe.anno = Anno;
            const comunicazioneiva::Esito e = comunicazioneiva::ScriviElenco(ditta.ctx, f, oe);
            // The file is closed inside the timed span, and a failed close stops the run like a
            // failed listing.
            if (e.erroreInterno || !f.ChiudiFileStampa())
                qFatal("elenco");
        });
    }
    QTextStream out(stdout);
    // The counters are those of the last round, each having replaced the one before.
    out << registrazioni << " registrazioni del " << Anno << " su " << parti << " nominativi (generate in " << secondiGenerazione
        << " s); " << gruppi << " gruppi per nominativo e lato; " << contatori[0].FA << " righe FA in " << contatori[0].C
        << " record C; " << contatori[1].FE + contatori[1].FR + contatori[1].NE + contatori[1].NR << " righe in " << contatori[1].D
        << " record D" << Qt::endl;
    Riporta(QStringLiteral("  file, forma aggregata       "), aggregata);
    Riporta(QStringLiteral("  file, forma analitica       "), analitica);
    Riporta(QStringLiteral("  elenco aggregato            "), listato);
    Riporta(QStringLiteral("  la sola query con l'API C   "), grezzi);
    // The three outputs are set against the same list of raw query times.
    RapportoMediane(QStringLiteral("  file aggregato"), aggregata, grezzi);
    RapportoMediane(QStringLiteral("  file analitico"), analitica, grezzi);
    RapportoMediane(QStringLiteral("  elenco aggregato"), listato, grezzi);
    out << "  memoria (kB) prima e dopo ogni misura:";
    for (const qint64 m : memoria)
        out << ' ' << m;
    out << Qt::endl;
    return 0;
}
