// The full client list (133 columns, three lines and an empty line per party) of a firm of many
// parties, written into the report file by the list routine, beside the same query read through
// the SQLite C API and written with fprintf in the same run; the process's memory before and
// after each list.
//   build/bench/bench_EleCliFor [nominativi, default 100000] [volte, default 3] [a file that keeps the list]

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <cstdio>

#include "bench/Banco.h"
#include "bench/SqliteGrezzo.h"
#include "core/modStampa.h"
#include "masterdata/EleCliFor.h"
#include "platform/Messaggi.h"

namespace {

// Fills CliFor with numbered parties inside one transaction, so the rows cost a single commit. The
// inner block ends the statement's life before COMMIT. Indirizzo2 is a literal in the SQL, so
// parameter 5 is cap and the numbering runs to 16.
void Prepara(sqlite3* h, int nominativi)
{
    Controlla(sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr), h);
    {
        Istruzione q(h, "INSERT INTO CliFor (nomeAbituale, RagioneSociale1, RagioneSociale2, Indirizzo, Indirizzo2, cap, Citta, "
                        "Provincia, PartitaIVA, CodiceFiscale, Tipo, Telefono1, Telefono2, Fax, \"E-Mail\", ClienteOFornitore, "
                        "Annullato) VALUES (?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (int i = 1; i <= nominativi; ++i) {
            const auto testo = [&](int colonna, const QString& t) {
                const QByteArray b = t.toUtf8();
                // The UTF-8 bytes die when the lambda returns, before Esegui runs, so SQLite has
                // to take its own copy.
                sqlite3_bind_text(q.st, colonna, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            };
            // Zero padding makes text order equal numeric order up to 999999: 42 becomes 000042.
            // Both lists sort on the name built from it.
            const QString n = QString::number(i).rightJustified(6, u'0');
            testo(1, QStringLiteral("CLIENTE ") + n);
            testo(2, QStringLiteral("RAGIONE SOCIALE DEL CLIENTE NUMERO ") + n);
            testo(3, i % 3 ? QString() : QStringLiteral("SEDE AMMINISTRATIVA"));
            testo(4, QStringLiteral("VIA DEI MILLE ") + QString::number(i % 200));
            testo(5, QStringLiteral("20100"));
            testo(6, QStringLiteral("MILANO"));
            testo(7, QStringLiteral("MI"));
            // One digit, six of counter and four fixed make the 11 digits of a VAT number: party
            // 42 gets 00000420123.
            testo(8, QStringLiteral("0") + n + QStringLiteral("0123"));
            testo(9, QStringLiteral("CLNCLN80A01F205") + QChar(u'A' + i % 26));
            testo(10, i % 2 ? QStringLiteral("INGROSSO") : QStringLiteral("DETTAGLIO"));
            testo(11, QStringLiteral("02 ") + n);
            testo(12, i % 4 ? QString() : QStringLiteral("333 ") + n);
            testo(13, QStringLiteral("02 9") + n);
            testo(14, QStringLiteral("cliente") + n + QStringLiteral("@esempio.it"));
            // Every tenth party is E and the rest are C. The list's condition accepts both, so the
            // generated parties all reach the output.
            testo(15, i % 10 ? QStringLiteral("C") : QStringLiteral("E"));
            sqlite3_bind_int(q.st, 16, 0);
            q.Esegui();
        }
    }
    Controlla(sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr), h);
}

// The same query and lines through the C API and fprintf.
void Grezzo(sqlite3* h, const char* percorso)
{
    // Binary mode keeps the C library from translating line ends, so the \r\n in the formats
    // reaches the file unchanged.
    FILE* f = std::fopen(percorso, "wb");
    Istruzione q(h, "SELECT \"nomeAbituale\",\"RagioneSociale1\",\"RagioneSociale2\",\"Indirizzo\",\"Indirizzo2\",\"cap\",\"Citta\","
                    "\"Provincia\",\"PartitaIVA\",\"CodiceFiscale\",\"Tipo\",\"Telefono1\",\"Telefono2\",\"Fax\",\"E-Mail\" FROM CliFor "
                    "WHERE (ClienteOFornitore = ? OR ClienteOFornitore = 'E') ORDER BY NomeAbituale");
    sqlite3_bind_text(q.st, 1, "C", -1, SQLITE_STATIC);
    // A NULL column comes back as a null pointer, which %s must not receive, so it becomes empty
    // text. The pointers hold only until the next step, and the three fprintf calls use them
    // before that.
    const auto t = [&](int c) {
        const unsigned char* s = sqlite3_column_text(q.st, c);
        return s ? reinterpret_cast<const char*>(s) : "";
    };
    while (sqlite3_step(q.st) == SQLITE_ROW) {
        std::fprintf(f, "%-25.25s %-30.30s %-30.30s %-17.17s %s\r\n", t(0), t(1), t(3), t(11), t(14));
        std::fprintf(f, "%-25s %-30.30s %-30.30s %-17.17s\r\n", t(8), t(2), t(4), t(12));
        // The widths line up with the two lines above: 5 + 25 blanks fill the first 30-wide
        // column, and 5 + 1 + 21 + 1 + 2 fill the second. The doubled line end adds the empty line
        // after the party.
        std::fprintf(f, "%-25s %-5.5s%25s %-5.5s %-21s %-2s %-17.17s\r\n\r\n", t(9), t(10), "", t(5), t(6), t(7), t(13));
    }
    std::fclose(f);
}

}  // namespace

int main(int argc, char** argv)
{
    const AvvioBanco avvio(argc, argv);
    const int nominativi = avvio.Numero(1, 100000);
    const int volte = avvio.Numero(2, 3);

    DittaNuova ditta;
    db::Connessione& c = ditta.c;
    Contesto& ctx = ditta.ctx;
    Prepara(c.Motore(), nominativi);

    EleCliFor::Richiesta r;
    // The same type that Grezzo binds as its parameter; change both together, or the two lists no
    // longer hold the same parties.
    r.tipo = QStringLiteral("C");

    const QString nostro = ditta.dir.filePath(QStringLiteral("KZ_elenco"));
    const QByteArray grezzo = QFile::encodeName(ditta.dir.filePath(QStringLiteral("grezzo.txt")));
    // Each side is passed as a callback that writes one whole list, ours through the report file
    // object and the raw one by file name. A false result becomes exit code 1.
    const bool scritto = ConfrontaElenco(
        QString::number(nominativi) + QStringLiteral(" nominativi, elenco completo dei clienti"), volte, nostro, grezzo, avvio.Testo(3), [&](const char* file) { Grezzo(c.Motore(), file); },
        [&](modStampa::FileStampa& f) { EleCliFor::ScriviElenco(ctx, f, r); });
    if (!scritto)
        return 1;
    return 0;
}
