// The invoice list of a year of many invoices, sorted by client with the client subtotals,
// written into the report file by the list routine, beside the same join and order read through
// the SQLite C API and written with fprintf in the same run; the process's memory before and
// after each list.
//   build/bench/bench_EleBollFatt [fatture, default 100000] [volte, default 3] [a file that keeps the list]

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <cstdio>

#include "bench/Banco.h"
#include "bench/SqliteGrezzo.h"
#include "core/modStampa.h"
#include "documents/EleBollFatt.h"
#include "platform/Messaggi.h"

namespace {

// Fills a new database with a year of invoices for 500 clients, then has the program's list
// routine and a plain SQLite and fprintf version write the same list. Prepara has to finish first,
// because both writers read the rows it commits. The dates, order and totals stand twice, in the
// SQL of Grezzo and in the request that main builds, and must agree or the two timings would
// measure different work.
constexpr int Clienti = 500;

// Every value is derived from the loop index, so each run with the same count gets the same data.
// The tables must start empty: the invoices refer to clients 1 to 500 and to payment condition 1
// by number, without reading the ids back.
void Prepara(sqlite3* h, int fatture)
{
    // A single transaction spares a commit for each insert.
    Controlla(sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr), h);
    {
        Istruzione cliente(h, "INSERT INTO CliFor (nomeAbituale, RagioneSociale1, ClienteOFornitore, Annullato) VALUES (?, ?, 'C', 0)");
        for (int i = 1; i <= Clienti; ++i) {
            // The zeros make text order agree with number order: CLIENTE 0002 comes before CLIENTE
            // 0010.
            const QByteArray nome = QStringLiteral("CLIENTE %1").arg(i, 4, 10, QLatin1Char('0')).toUtf8();
            sqlite3_bind_text(cliente.st, 1, nome.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(cliente.st, 2, nome.constData(), -1, SQLITE_TRANSIENT);
            cliente.Esegui();
        }
        Controlla(sqlite3_exec(h, "INSERT INTO CondPag (Descrizione) VALUES ('30 giorni data fattura')", nullptr, nullptr, nullptr), h);
        Istruzione fattura(h, "INSERT INTO TestataFatture (Numero, Anno, Data, IdClifor, Moneta, TipoDocumento, ImportoTotale, "
                              "ImportoIVA, UsaRitenutaAcconto, ImportoRitAcc, idCondPag) VALUES (?, 2024, ?, ?, 'E', ?, ?, ?, ?, ?, 1)");
        for (int i = 0; i < fatture; ++i) {
            // Spreads the invoices evenly and in order over the year: of 100,000, number 50,000
            // falls 182 days after 1 January, on 1 July, and the last one on 30 December, so none
            // leaves 2024.
            const QByteArray data = QDate(2024, 1, 1).addDays(i * 365 / fatture).toString(Qt::ISODate).toUtf8();
            sqlite3_bind_int(fattura.st, 1, i + 1);
            sqlite3_bind_text(fattura.st, 2, data.constData(), -1, SQLITE_TRANSIENT);
            // 7919 has no factor in common with 500, so any 500 invoices in a row reach each
            // client once, in scattered order; index 1 gives 419 + 1 = 420.
            sqlite3_bind_int(fattura.st, 3, (i * 7919) % Clienti + 1);
            // One invoice in fifty gets N, which the raw list subtracts.
            sqlite3_bind_text(fattura.st, 4, i % 50 ? "F" : "N", -1, SQLITE_STATIC);
            sqlite3_bind_double(fattura.st, 5, 100.0 + i % 1000);
            sqlite3_bind_double(fattura.st, 6, 22.0 + i % 220);
            // One invoice in five carries a withholding, always of 20.
            sqlite3_bind_text(fattura.st, 7, i % 5 ? "N" : "S", -1, SQLITE_STATIC);
            sqlite3_bind_double(fattura.st, 8, i % 5 ? 0.0 : 20.0);
            fattura.Esegui();
        }
    }
    Controlla(sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr), h);
}

// The same join, order and lines through the C API and fprintf: number, date, client, taxable,
// VAT, total and withholding, and a subtotal at each change of client.
void Grezzo(sqlite3* h, const char* percorso)
{
    // Binary mode, because the formats write their own line ends.
    FILE* f = std::fopen(percorso, "wb");
    // Ordering by client name first keeps each client's rows together, which the subtotals depend
    // on. The LEFT JOIN keeps an invoice even if its payment condition is missing.
    Istruzione q(h, "SELECT t.Numero, t.Data, c.nomeAbituale, t.IdClifor, t.ImportoTotale, t.ImportoIVA, t.TipoDocumento, "
                    "t.UsaRitenutaAcconto, t.ImportoRitAcc, p.Descrizione FROM TestataFatture t JOIN CliFor c ON "
                    "c.idCliFor = t.IdClifor LEFT JOIN CondPag p ON p.idCondPag = t.idCondPag WHERE t.Data >= ? AND "
                    "t.Data <= ? ORDER BY c.nomeAbituale, t.Data, t.Numero");
    sqlite3_bind_text(q.st, 1, "2024-01-01", -1, SQLITE_STATIC);
    sqlite3_bind_text(q.st, 2, "2024-12-31", -1, SQLITE_STATIC);
    // No client has the id -1, so it stands for no client seen yet.
    sqlite3_int64 precedente = -1;
    // The first three are the current client's sums, the other three those of the whole list.
    double a = 0, b = 0, r = 0, ta = 0, tb = 0, tr = 0;
    const auto subtotale = [&] {
        std::fprintf(f, "%44s------------- ------------- ------------- -------------\r\n", "");
        std::fprintf(f, "%44s%13.2f %13.2f %13.2f %13.2f\r\n\r\n", "", a, b, a + b, r);
    };
    while (sqlite3_step(q.st) == SQLITE_ROW) {
        const sqlite3_int64 id = sqlite3_column_int64(q.st, 3);
        // The finished client's subtotal has to be written before the sums are cleared. At the
        // first row there is nothing to close.
        if (id != precedente) {
            if (precedente >= 0)
                subtotale();
            a = b = r = 0;
            precedente = id;
        }
        const char* d = reinterpret_cast<const char*>(sqlite3_column_text(q.st, 1));
        // Any type other than F counts negative: the first invoice, with 100 taxable and 22 VAT,
        // prints as -100.00, -22.00 and -122.00.
        const bool nota = sqlite3_column_text(q.st, 6)[0] != 'F';
        const double imponibile = sqlite3_column_double(q.st, 4) * (nota ? -1 : 1);
        const double iva = sqlite3_column_double(q.st, 5) * (nota ? -1 : 1);
        const bool ritenuta = sqlite3_column_text(q.st, 7)[0] == 'S';
        const double rit = ritenuta ? sqlite3_column_double(q.st, 8) : 0;
        std::fprintf(f, "%6lld %.2s/%.2s/%.4s %-25.25s %13.2f %13.2f %13.2f", sqlite3_column_int64(q.st, 0), d + 8, d + 5, d,
                     reinterpret_cast<const char*>(sqlite3_column_text(q.st, 2)), imponibile, iva, imponibile + iva);
        if (ritenuta)
            std::fprintf(f, " %13.2f", rit);
        std::fputs("\r\n", f);
        a += imponibile;
        b += iva;
        r += rit;
        ta += imponibile;
        tb += iva;
        tr += rit;
    }
    // No change of client follows the last one, so its subtotal is written here; an empty list
    // skips it and gets only the final line of zeros.
    if (precedente >= 0)
        subtotale();
    std::fprintf(f, "%44s------------- ------------- ------------- -------------\r\n", "");
    std::fprintf(f, "%44s%13.2f %13.2f %13.2f %13.2f\r\n", "", ta, tb, ta + tb, tr);
    std::fclose(f);
}

}  // namespace

int main(int argc, char** argv)
{
    const AvvioBanco avvio(argc, argv);
    const int fatture = avvio.Numero(1, 100000);
    const int volte = avvio.Numero(2, 3);

    DittaNuova ditta;
    db::Connessione& c = ditta.c;
    Contesto& ctx = ditta.ctx;
    // Uses the handle of the program's own connection, the same one the raw list reads from later.
    Prepara(c.Motore(), fatture);

    // Asks for what the raw query and its subtotals produce: the same year, order by client,
    // totals and withholdings.
    EleBollFatt::Richiesta r;
    r.tipo = TipoDocumento::Fattura;
    r.dal = QDate(2024, 1, 1);
    r.al = QDate(2024, 12, 31);
    r.perCliFor = true;
    r.totali = EleBollFatt::Totali::Tutti;
    r.ritenute = true;

    const QString nostro = ditta.dir.filePath(QStringLiteral("KZ_elenco"));
    const QByteArray grezzo = QFile::encodeName(ditta.dir.filePath(QStringLiteral("grezzo.txt")));
    // Both writers are handed over as functions, so that this one call can run and compare them;
    // the third argument of the command line goes along with them.
    const bool scritto = ConfrontaElenco(
        QString::number(fatture) + QStringLiteral(" fatture, elenco per cliente con i totali e le ritenute"), volte, nostro, grezzo, avvio.Testo(3), [&](const char* file) { Grezzo(c.Motore(), file); },
        [&](modStampa::FileStampa& f) { EleBollFatt::ScriviElenco(ctx, f, r); });
    if (!scritto)
        return 1;
    return 0;
}
