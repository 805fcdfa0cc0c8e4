// The CBI bank-receipt file of many receipts: the receipts' selection read and the file written
// by the program's writer (every field encoded, every record checked, the file synced under
// another name and renamed into place), beside the same join read through the SQLite C API and
// the same records written with fprintf, synced and renamed the same way, in the same run; and
// the selection beside the same rows only stepped. A file holds at most 4,680 receipts, so both
// write as many files as the receipts need. Memory before, with the list, and after.
//   build/bench/bench_DischettoRiBa [ricevute, default 10000] [volte, default 5]

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "bench/Banco.h"
#include "bench/ScadenzeGrezze.h"
#include "fiscal/RicevuteBancarie.h"
#include "fiscal/modRiBa.h"
#include "platform/Messaggi.h"

namespace {

// Times two ways of getting from the selection to finished bank files over one freshly filled
// database. Each round runs the program's selection and writer, then the fprintf version, then a
// pass that only reads; a differing receipt count from any of them ends the run through qFatal.
// The two raw passes share one SELECT text and one pair of bound dates, so they step the same
// rows. Anno feeds the generated data and the program's period, while the bound dates and the
// 311224 in the raw records are literals that have to change with it.
constexpr int Anno = 2024;

// A NULL column comes back as an empty string, because strlen and the %s formats below cannot take
// a null pointer. The text belongs to SQLite and lasts only until the statement is stepped again,
// so callers use it within the row.
const char* Testo(sqlite3_stmt* st, int k)
{
    const unsigned char* t = sqlite3_column_text(st, k);
    return t ? reinterpret_cast<const char*>(t) : "";
}

// DDMMYY of an ISO date.
void Data(const char* iso, char* uscita)
{
    // Picks day, month and two-digit year by offset: 2024-03-15 gives 150324, six characters and
    // the terminator that make up the 7. The input must be a full ISO date, since its length is
    // not looked at.
    std::snprintf(uscita, 7, "%.2s%.2s%.2s", iso + 8, iso + 5, iso + 2);
}

// The program's selection of the year's receipts.
constexpr const char* Selezione = "SELECT m.idMovimento, m.DataScadenza, m.Importo, t.Numero, t.Data, t.ImportoTotale, t.ImportoIVA, "
                                  "t.BancaAppoggio, t.BancaAppoggio2, t.ABI, t.CAB, f.nomeAbituale, f.RagioneSociale1, "
                                  "f.RagioneSociale2, f.Indirizzo, f.cap, f.Citta, f.Provincia, f.PartitaIVA, f.CodiceFiscale "
                                  "FROM CondPag p JOIN TestataFatture t ON p.idCondPag = t.idCondPag "
                                  "JOIN CliFor f ON f.idCliFor = t.IdClifor "
                                  "JOIN PrimanotaDocumenti d ON t.IdDocumento = d.IdDocumento "
                                  "JOIN PrimanotaMovimenti m ON d.idPrimanota = m.idPrimanota "
                                  "WHERE m.DataMovimento IS NULL AND t.Data >= ? AND t.Data <= ? AND p.RicevutaBancaria = 1 "
                                  "AND d.CreatoDa = 'F_' AND COALESCE(d.NotaAccredito, '') <> 'S' AND COALESCE(m.StampatoRIBA, '') <> 'S' "
                                  "ORDER BY m.DataScadenza, t.Data, t.Numero, m.idMovimento";

// The year's dates, as the program binds them.
void LegaAnno(Istruzione& q)
{
    // Both ends are included by the query's >= and <=. SQLITE_STATIC spares a copy, which is fine
    // for literals because they outlive the statement.
    sqlite3_bind_text(q.st, 1, "2024-01-01", -1, SQLITE_STATIC);
    sqlite3_bind_text(q.st, 2, "2024-12-31", -1, SQLITE_STATIC);
}

// The selection's rows stepped with every column read as text: the least any list of them costs.
qint64 SoloLettura(sqlite3* h)
{
    Istruzione q(h, Selezione);
    LegaAnno(q);
    qint64 righe = 0, byte = 0;
    while (sqlite3_step(q.st) == SQLITE_ROW) {
        ++righe;
        // Asking for text makes SQLite convert the numeric columns too, and strlen walks every
        // byte of the result.
        for (int k = 0; k < sqlite3_column_count(q.st); ++k)
            byte += std::strlen(Testo(q.st, k));
    }
    // The byte total takes part in the result so that the reading above has a use and cannot be
    // dropped as dead work.
    return byte > 0 ? righe : 0;
}

// The same selection, then the records of each receipt with fprintf, a file every 4,680, each
// synced and renamed into place.
qint64 Grezzo(sqlite3* h, const QByteArray& base)
{
    Istruzione q(h, Selezione);
    LegaAnno(q);
    // The widths add up to 120 characters before the line end: 3 + 5 + 5 + 6 + 26 + 68 + 1 + 6
    // with the leading space, type and closing fields. Width pads and precision cuts, so a long or
    // short text leaves the length alone.
    const char* testa = " %2s%-5.5s%05d%s%-26.26s%68sE%6s\r\n";
    FILE* f = nullptr;
    int n = 0, file = 0;
    long long totale = 0, scritte = 0;
    // Needs an open file. It leaves f null, which is how the loop knows that the next row must
    // open a new one.
    const auto chiudi = [&] {
        // The trailer counts the file's records: seven for each receipt plus header and trailer,
        // so 3 receipts give 23 and a full file of 4,680 gives 32,762.
        std::fprintf(f, " EF%-5.5s%05d%s%-26.26s%07d%015lld000000000000000%07d%24sE%6s\r\n", "AB12", 3069, "311224",
                     "ROSSI FORNITURE SRL", n, totale, n * 7 + 2, "", "");
        // Made durable under another name and then renamed, as the program must write a bank file.
        std::fflush(f);
        // fflush has to come first: fdatasync only reaches what the kernel already holds, not what
        // is still in the stdio buffer.
        if (fdatasync(fileno(f)) != 0)
            qFatal("fdatasync");
        std::fclose(f);
        f = nullptr;
        const QByteArray nome = base + QByteArray::number(file);
        // On later rounds the final name already exists and rename replaces it.
        if (std::rename((nome + ".tmp").constData(), nome.constData()) != 0)
            qFatal("rename");
    };
    while (sqlite3_step(q.st) == SQLITE_ROW) {
        // Opened only when a row is there to go in, so exactly 4,680 receipts make one file and
        // not a second one with no receipts. The number and the total restart with each file,
        // while scritte runs on over all of them.
        if (!f) {
            f = std::fopen((base + QByteArray::number(++file) + ".tmp").constData(), "wb");
            std::fprintf(f, testa, "IB", "AB12", 3069, "311224", "ROSSI FORNITURE SRL", "", "");
            n = 0;
            totale = 0;
        }
        ++n;
        ++scritte;
        char scadenza[8], dataFattura[16];
        Data(Testo(q.st, 1), scadenza);
        const char* df = Testo(q.st, 4);
        std::snprintf(dataFattura, sizeof dataFattura, "%.2s/%.2s/%.4s", df + 8, df + 5, df);
        // The stored integer loses its last two digits to become cents: 1234500 gives 12345,
        // written as 0000000012345 in the thirteen-digit field.
        const long long centesimi = sqlite3_column_int64(q.st, 2) / 100;
        totale += centesimi;
        char ragione[128], banca[128], riferimento[64], importo[64];
        std::snprintf(ragione, sizeof ragione, "%s %s", Testo(q.st, 12), Testo(q.st, 13));
        std::snprintf(banca, sizeof banca, "%s %s", Testo(q.st, 7), Testo(q.st, 8));
        std::snprintf(riferimento, sizeof riferimento, "Fattura n. %d del %s", sqlite3_column_int(q.st, 3), dataFattura);
        std::snprintf(importo, sizeof importo, "di euro %13.2f", sqlite3_column_double(q.st, 5) + sqlite3_column_double(q.st, 6));
        // The seven records of a receipt carry the same number n, which starts again from 1 in
        // each file. Changing any width here means adjusting the filler of the same record to keep
        // it at 120 characters.
        std::fprintf(f, " 14%07d%12s%s30000%013lld-%05d%05d%-12.12s%5.5s%5.5s%12s%-5.5s4%22sE\r\n", n, "", scadenza, centesimi,
                     3069, 1600, "000012345678", Testo(q.st, 9), Testo(q.st, 10), "", "AB12", "");
        std::fprintf(f, " 20%07d%-24.24s%86s\r\n", n, "ROSSI FORNITURE SRL", "");
        std::fprintf(f, " 30%07d%-60.60s%-16.16s%34s\r\n", n, ragione, Testo(q.st, 18), "");
        std::fprintf(f, " 40%07d%-30.30s%5.5s%-22.22s %-2.2s%-50.50s\r\n", n, Testo(q.st, 14), Testo(q.st, 15), Testo(q.st, 16),
                     Testo(q.st, 17), banca);
        std::fprintf(f, " 50%07d%-40.40s%-40.40s%30s\r\n", n, riferimento, importo, "");
        std::fprintf(f, " 51%07d%010d%-20.20s%80s\r\n", n, n, "ROSSI FORNITURE SRL", "");
        std::fprintf(f, " 70%07d%110s\r\n", n, "");
        if (n == modRiBa::MassimoRicevute)
            chiudi();
    }
    // The last file is usually not full, so the limit inside the loop has not closed it; with no
    // rows at all f is still null and nothing is written.
    if (f)
        chiudi();
    return scritte;
}

}  // namespace

int main(int argc, char** argv)
{
    const AvvioBanco avvio(argc, argv);
    const int ricevute = avvio.Numero(1, 10000);
    const int volte = avvio.Numero(2, 5);

    DittaNuova ditta;
    db::Connessione& c = ditta.c;
    scadenzegrezze::Genera(c.Motore(), ricevute, Anno, 500);
    // These are the same values that the raw version has as literals, so both sides write the same
    // presenter.
    const modRiBa::Presentatore presentatore{QStringLiteral("AB12"), QStringLiteral("3069"), QStringLiteral("1600"),
                                             QStringLiteral("000012345678"), QStringLiteral("ROSSI FORNITURE SRL"),
                                             QDate(Anno, 12, 31)};
    const ricevute::Periodo periodo{true, QDate(Anno, 1, 1), QDate(Anno, 12, 31)};
    const QString nostro = ditta.dir.filePath(QStringLiteral("RIBA"));
    const QByteArray grezzo = QFile::encodeName(ditta.dir.filePath(QStringLiteral("grezzo")));

    QList<double> nostri, grezzi, letture, lettureGrezze;
    qint64 byteNostri = 0, byteGrezzi = 0;
    // Taken before the first selection, as the baseline for the two later figures.
    const qint64 memoriaPrima = MemoriaKb();
    qint64 memoriaPicco = 0;
    for (int v = 0; v < volte; ++v) {
        QElapsedTimer t;
        t.start();
        const QList<ricevute::RigaRiBa> righe = ricevute::SelezionaScadenzeRiBa(c, periodo);
        letture << t.nsecsElapsed() / 1e6;
        // Sampled while the list is alive and before any file is written; the highest value of all
        // rounds is kept.
        memoriaPicco = std::max(memoriaPicco, MemoriaKb());
        byteNostri = 0;
        // Cuts the list into files of at most 4,680: 10,000 receipts become 4,680, 4,680 and 640.
        // Numbering starts at 1, as in the raw version.
        for (qsizetype i = 0, file = 1; i < righe.size(); i += modRiBa::MassimoRicevute, ++file) {
            QList<modRiBa::RicevutaRiBa> parte;
            parte.reserve(modRiBa::MassimoRicevute);
            for (qsizetype k = i; k < std::min(righe.size(), i + modRiBa::MassimoRicevute); ++k)
                parte << righe.at(k).ricevuta;
            const QString percorso = nostro + QString::number(file);
            if (modRiBa::CreaDischettoRiBa(percorso, presentatore, parte, Moneta::Euro).esito != modRiBa::EsitoDischetto::Creato)
                qFatal("dischetto non creato");
            byteNostri += QFileInfo(percorso).size();
        }
        // The timer has run on since before the selection, so this figure includes the one stored
        // in letture.
        nostri << t.nsecsElapsed() / 1e6;
        if (righe.size() != ricevute)
            qFatal("ricevute lette: %lld", qlonglong(righe.size()));

        t.restart();
        if (Grezzo(c.Motore(), grezzo) != ricevute)
            qFatal("ricevute grezze diverse");
        grezzi << t.nsecsElapsed() / 1e6;
        byteGrezzi = 0;
        // Counts on the raw files being numbered without gaps from 1: the first missing name ends
        // the sum.
        for (int file = 1; QFileInfo::exists(QString::fromLocal8Bit(grezzo + QByteArray::number(file))); ++file)
            byteGrezzi += QFileInfo(QString::fromLocal8Bit(grezzo + QByteArray::number(file))).size();

        t.restart();
        if (SoloLettura(c.Motore()) != ricevute)
            qFatal("selezione grezza diversa");
        lettureGrezze << t.nsecsElapsed() / 1e6;
    }
    // The list went out of scope with the last round, so this shows what the process still holds
    // without it.
    const qint64 memoriaDopo = MemoriaKb();

    QTextStream out(stdout);
    // Rounds the division up: 10,000 receipts give 14,679 / 4,680 = 3 files.
    out << ricevute << " ricevute in " << (ricevute + modRiBa::MassimoRicevute - 1) / modRiBa::MassimoRicevute << " file ("
        << byteNostri << " byte; grezzo " << byteGrezzi << " byte)" << Qt::endl;
    Riporta(QStringLiteral("  SelezionaScadenzeRiBa e CreaDischettoRiBa"), nostri);
    Riporta(QStringLiteral("    di cui la selezione                   "), letture);
    Riporta(QStringLiteral("  API C di SQLite e fprintf               "), grezzi);
    Riporta(QStringLiteral("    la sola selezione, colonne come testo "), lettureGrezze);
    Rapporti(QStringLiteral("  dischetto"), nostri, grezzi);
    RapportoMediane(QStringLiteral("  selezione"), letture, lettureGrezze);
    out << "  memoria: prima " << memoriaPrima << " kB, con la lista delle ricevute " << memoriaPicco << " kB, dopo " << memoriaDopo
        << " kB" << Qt::endl;
    return 0;
}
