// The agents' commissions on the year's invoices issued ("F"), for all agents, written into the
// report file: 10,000 invoices of 10 rows issued through the engine for three agents, one per
// commission method; beside one prepared statement through the SQLite C API reading the same
// headers and rows and writing a line per invoice with fprintf, interleaved in the same run.
//   build/bench/bench_Provvigioni [fatture, default 10000] [volte, default 3]

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

#include "bench/Banco.h"
#include "bench/FatturaBench.h"
#include "tools/GeneraDitta.h"
#include "bench/SqliteGrezzo.h"
#include "core/modStampa.h"
#include "documents/Fatturazione.h"
#include "documents/Provvigioni.h"
#include "documents/modImportiRiga.h"

namespace {

// Every invoice's header with its rows, in the report's order, read once; a line per invoice
// with its rows' amount. The invoices read.
qint64 Grezzo(sqlite3* h, const QString& file)
{
    // The loop below tells invoices apart by a change of IdDocumento, so the ORDER BY must keep an
    // invoice's rows together. The joins are inner: an invoice without rows, or without an agent,
    // does not appear. The dates repeat the report's range set in main.
    Istruzione q(h, "SELECT t.IdDocumento, t.Numero, t.Data, t.TipoDocumento, t.ImportoTotale, t.ImportoIVA, t.ScontoAbituale, "
                    "f.nomeAbituale, r.Codice, r.quantita, r.Prezzo, r.sconto FROM Agenti a JOIN CliFor g ON g.idCliFor = a.idCliFor "
                    "JOIN TestataFatture t ON t.idAgente = a.idCliFor JOIN CliFor f ON f.idCliFor = t.idCliFor "
                    "JOIN RigheFatture r ON r.idDocumento = t.IdDocumento WHERE t.Data >= '2025-01-01' AND t.Data <= '2025-12-31' "
                    "ORDER BY g.nomeAbituale, a.idCliFor, f.nomeAbituale, t.Anno, t.Numero, r.NumeroRiga");
    FILE* f = std::fopen(QFile::encodeName(file).constData(), "wb");
    // -1 means no invoice read yet, which keeps the first call of scrivi from printing an empty
    // line.
    qint64 fatture = 0, documento = -1;
    double somma = 0;
    int numero = 0;
    std::string data, nome;
    // Prints the invoice gathered so far, through references to the variables above, so it must
    // run before they are overwritten. The last column is a flat twentieth whatever the agent's
    // method: 200.00 gives 10.00.
    const auto scrivi = [&] {
        if (documento >= 0)
            std::fprintf(f, "%7d %-10.10s %-25.25s %13.2f %13.2f\r\n", numero, data.c_str(), nome.c_str(), somma, somma / 20);
    };
    while (sqlite3_step(q.st) == SQLITE_ROW) {
        if (sqlite3_column_int64(q.st, 0) != documento) {
            scrivi();
            ++fatture;
            documento = sqlite3_column_int64(q.st, 0);
            numero = sqlite3_column_int(q.st, 1);
            // Copied into strings because SQLite's text pointers last only until the next step,
            // while the line is printed after it.
            data = reinterpret_cast<const char*>(sqlite3_column_text(q.st, 2));
            nome = reinterpret_cast<const char*>(sqlite3_column_text(q.st, 7));
            somma = 0;
        }
        // A quantity of zero, or NULL, which reads as zero, counts as one: price 50 with discount
        // 10 adds 45, and with quantity 3 it adds 135.
        const double quantita = sqlite3_column_double(q.st, 9);
        somma += (quantita ? quantita : 1) * sqlite3_column_double(q.st, 10) * (1 - sqlite3_column_double(q.st, 11) / 100);
    }
    // The last invoice has no following one to trigger its line. On an empty result this prints
    // nothing.
    scrivi();
    std::fclose(f);
    return fatture;
}

}  // namespace

int main(int argc, char** argv)
{
    const AvvioBanco avvio(argc, argv);
    const int n = avvio.Numero(1, 10000);
    const int volte = avvio.Numero(2, 3);
    QTemporaryDir dir;
    const QString file = NuovaDitta(dir.path());
    QTextStream out(stdout);

    db::Connessione c(file);
    Contesto ctx;
    ctx.PrestaConnessione(&c);
    OpzioniProgramma.MonetaDefault = ctx.Opzioni.MonetaDefault = QStringLiteral("E");
    generaditta::Parametri p;
    p.PrimoAnno = 2025;
    p.Anni = 2;
    QRandomGenerator g(p.Seme);
    const generaditta::Anagrafica anagrafica = generaditta::PreparaDittaFatture(ctx, p, g);

    // The agents, one per method, and the articles their rule by article reads.
    QList<qint32> agenti;
    {
        db::Transazione t(c);
        for (const auto& [nome, metodo] : {std::pair{"AGENTE FASCE", "S"}, {"AGENTE FISSO", "F"}, {"AGENTE ARTICOLI", "A"}}) {
            c.Esegui(QStringLiteral("INSERT INTO CliFor (nomeAbituale, RagioneSociale1, ClienteOFornitore, Annullato) VALUES (?, ?, 'F', 0)"),
                     {QString::fromLatin1(nome), QString::fromLatin1(nome)});
            // Taken between the two INSERTs: the agent's row in Agenti is keyed by the id its
            // CliFor row has just received.
            agenti << qint32(c.UltimoId());
            // The three agents share the same rate and bands and differ only in TipoProvvigione.
            c.Esegui(QStringLiteral("INSERT INTO Agenti (idCliFor, TipoProvvigione, ProvvFissa, Fascia1Fin, Fascia1Provv, Fascia2Fin, "
                                    "Fascia2Provv) VALUES (?, ?, 5, 5, 8, 10, 6)"),
                     {agenti.last(), QString::fromLatin1(metodo)});
        }
        // Rates cycle through 1 to 4 by article: ART0000 gets 1, ART0005 gets 2. OR IGNORE leaves
        // an article that already exists with the rate it has.
        for (int i = 0; i < fatturabench::Righe; ++i)
            c.Esegui(QStringLiteral("INSERT OR IGNORE INTO Magazzino (Codice, Descrizione, provvigione, Note2Descr) VALUES (?, 'Articolo', ?, 0)"),
                     {QStringLiteral("ART%1").arg(i, 4, 10, QLatin1Char('0')), 1 + i % 4});
        t.Conferma();
    }
    QElapsedTimer emissione;
    emissione.start();
    const auto aliquote = modImportiRiga::AliquoteDaArchivio(c);
    // A thousand invoices to a unit, the last one cut at n: 2500 gives 1-1000, 1001-2000 and
    // 2001-2500.
    for (int primo = 1; primo <= n; primo += 1000) {
        const bool ok = modErroriCondivisione::EseguiSenzaDomande(c, [&](modErroriCondivisione::Scrittura& s) {
            for (int i = primo; i < primo + 1000 && i <= n; ++i) {
                modDocumenti::Documento d = fatturabench::Fattura(i, anagrafica.clienti.at(i % anagrafica.clienti.size()),
                                                                  anagrafica.condizioni.at(i % anagrafica.condizioni.size()));
                // Invoices go round the three agents in turn: number 1 to the "F" agent, 2 to "A",
                // 3 to "S". The 3 must match the length of the list above.
                d.Fattura.idAgente = agenti.at(i % 3);
                const RiepilogoIVA riepilogo = fatturabench::Importi(d, aliquote);
                if (Fatturazione::Registra(s, ctx, d, riepilogo, {}).registrazione.Rifiuto)
                    qFatal("invoice refused");
            }
        });
        if (!ok)
            qFatal("unit");
    }
    // Whole seconds, since the division is between integers: 12900 ms prints as 12.
    out << n << " fatture emesse in " << emissione.elapsed() / 1000 << " s" << Qt::endl;

    // The same year as the dates written into Grezzo's query; if only one changes, the two sides
    // no longer read the same invoices.
    Provvigioni::Opzioni o;
    o.DataIni = QDate(2025, 1, 1);
    o.DataFin = QDate(2025, 12, 31);
    const QString nostro = dir.filePath(QStringLiteral("KZ_nostro")), base = dir.filePath(QStringLiteral("KZ_base"));
    QList<double> nostri, basi;
    QList<qint64> memoria;
    qint64 fatture = 0;
    for (int v = 0; v < volte; ++v) {
        QElapsedTimer t;
        t.start();
        // The baseline runs first in every round, on the same connection, and its time includes
        // opening and closing its file, as ours does.
        fatture = Grezzo(c.Motore(), base);
        basi << t.nsecsElapsed() / 1e6;
        // Sampled after the baseline and again after the report, so each round adds a before and
        // an after: three rounds print six figures. The timer restarts afterwards, which keeps the
        // sampling out of our time.
        memoria << MemoriaKb();
        t.restart();
        modStampa::FileStampa f;
        if (!f.ApriFileStampa(nostro))
            return 1;
        // A value here is the text of a refusal; an empty optional means the report was written.
        if (const std::optional<QString> rifiuto = Provvigioni::ScriviProvvigioni(ctx, f, o))
            qFatal("%s", qPrintable(*rifiuto));
        if (!f.ChiudiFileStampa())
            return 1;
        nostri << t.nsecsElapsed() / 1e6;
        memoria << MemoriaKb();
    }
    // The count comes from the baseline's last run, the size from the report's own file.
    out << "Provvigioni sulle fatture emesse, tre agenti: " << fatture << " fatture (" << QFileInfo(nostro).size() << " byte)" << Qt::endl;
    Riporta(QStringLiteral("  ScriviProvvigioni nel file di stampa"), nostri);
    Riporta(QStringLiteral("  una query con l'API C e fprintf    "), basi);
    RapportoMediane(QStringLiteral("  provvigioni"), nostri, basi);
    out << "  memoria (kB) prima e dopo ogni report:";
    for (const qint64 m : memoria)
        out << ' ' << m;
    out << Qt::endl;
    ctx.PrestaConnessione(nullptr);
    return 0;
}
