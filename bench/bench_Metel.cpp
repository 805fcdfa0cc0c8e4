// A supplier's METEL price list imported into a firm without those articles, beside the same
// article rows inserted into Magazzino with one prepared statement in one transaction through
// the SQLite C API; then the same list imported again (every record an update) and the check of
// phase 1 (header and longest code). Each run on a fresh copy of the firm file, the figures
// interleaved, memory before and after.
//   build/bench/bench_Metel [lines, default 200000] [runs, default 3]

#include "Banco.h"

#include <QBuffer>
#include <QFile>
#include <sqlite3.h>

#include "core/Contesto.h"
#include "core/modErroriCondivisione.h"
#include "warehouse/modMetel.h"

namespace {

// Columns count from 1, hence the - 1. As many bytes are replaced as are written, so the record
// keeps its length as long as the text ends within it: an 11-byte code at column 4 fills columns 4
// to 14.
void Metti(QByteArray& riga, int colonna, const QByteArray& testo) { riga.replace(colonna - 1, testo.size(), testo); }

// The code without the supplier's prefix, always 11 characters up to 99,999,999: 12 gives
// ART00000012. ScriviListino and InserisciGrezzo share it so that both describe the same articles.
QByteArray Codice(int i) { return "ART" + QByteArray::number(i).rightJustified(8, '0'); }

// The list: a header and one record per article, with a barcode, two families and a price.
void ScriviListino(const QString& percorso, int righe)
{
    QFile f(percorso);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("listino");
    // Starting from blanks leaves every column not set below as a space, which keeps the fixed
    // positions intact.
    QByteArray testa(128, ' ');
    Metti(testa, 1, "LISTINO METEL");
    Metti(testa, 21, "ABC");
    Metti(testa, 35, "000001");
    Metti(testa, 41, "2024030120240215");
    Metti(testa, 57, "Listino di prova");
    Metti(testa, 126, "020");
    f.write(testa + "\r\n");
    for (int i = 0; i < righe; ++i) {
        // Each record is 177 bytes plus CR LF, so 200,000 lines make a file of about 35 MB.
        QByteArray r(177, ' ');
        Metti(r, 1, "ABC");
        Metti(r, 4, Codice(i));
        // Two digits and eleven more make 13, filling columns 20 to 32 right up to the description
        // at 33. A longer value would be partly overwritten by it.
        Metti(r, 20, "80" + QByteArray::number(i).rightJustified(11, '0'));
        Metti(r, 33, "Interruttore magnetotermico " + QByteArray::number(i));
        Metti(r, 76, "00010");
        Metti(r, 86, "00005");
        // The price is in hundredths, padded to eleven digits: article 0 has 00000001000, which
        // InserisciGrezzo writes as 10.00. The values repeat after 90,000 articles.
        Metti(r, 109, QByteArray::number(1000 + i % 90000).rightJustified(11, '0'));
        Metti(r, 120, "000001");
        Metti(r, 126, "EUR");
        Metti(r, 129, "PZ");
        Metti(r, 142, "SC" + QByteArray::number(i % 40));
        Metti(r, 160, "ST" + QByteArray::number(i % 15));
        f.write(r + "\r\n");
    }
}

// Imports the list into the given firm and returns the milliseconds taken. The file is opened
// before the timer starts, and a failed import ends the program so that its time never enters the
// figures.
double Importa(DittaNuova& d, const QString& listino)
{
    QFile f(listino);
    f.open(QIODevice::ReadOnly);
    modMetel::Opzioni o;
    // Refers to the VAT row with id 1, so PreparaDitta must have run on this firm first.
    o.idTabIVA = 1;
    modMetel::Risultato r;
    QElapsedTimer t;
    t.start();
    // The lambda writes its result into r by reference, so the outcome can be checked once the
    // transaction has ended and the time has been taken.
    modErroriCondivisione::EseguiSenzaDomande(d.c, [&](modErroriCondivisione::Scrittura& s) { r = modMetel::Importa(s, d.ctx, f, o); });
    const double ms = t.nsecsElapsed() / 1e6;
    if (!r.Riuscito())
        qFatal("%s", qPrintable(r.errore));
    return ms;
}

// The same rows through the C API: one prepared insert, one transaction.
double InserisciGrezzo(DittaNuova& d, int righe)
{
    sqlite3* h = d.c.Motore();
    QElapsedTimer t;
    t.start();
    sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h,
                       "INSERT INTO Magazzino (Barcode, Descrizione, Qconfezione, QRiordino, PrezzoListino, UM, Note, PrezzoNetto, "
                       "Codice, idTabIVA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       -1, &st, nullptr);
    for (int i = 0; i < righe; ++i) {
        // The list's ABC prefix is joined to the code, so article 12 is stored as ABCART00000012.
        const QByteArray codice = "ABC" + Codice(i);
        const QByteArray barcode = "80" + QByteArray::number(i).rightJustified(11, '0');
        const QByteArray descrizione = "Interruttore magnetotermico " + QByteArray::number(i);
        // Repeats the two families of the list record as lines of the note: article 41 has SC1 (41
        // % 40) and ST11 (41 % 15).
        const QByteArray note = "Famiglia di sconto: SC" + QByteArray::number(i % 40) + "\r\nFamiglia statistica: ST"
                                + QByteArray::number(i % 15) + "\r\n";
        // The same price as in the list, converted from hundredths: article 250 gives 1250 / 100 =
        // 12.50.
        const double prezzo = (1000 + i % 90000) / 100.0;
        sqlite3_bind_text(st, 1, barcode.constData(), int(barcode.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, descrizione.constData(), int(descrizione.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(st, 3, 10);
        sqlite3_bind_double(st, 4, 5);
        sqlite3_bind_double(st, 5, prezzo);
        sqlite3_bind_text(st, 6, "PZ", 2, SQLITE_STATIC);
        sqlite3_bind_text(st, 7, note.constData(), int(note.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(st, 8, prezzo);
        sqlite3_bind_text(st, 9, codice.constData(), int(codice.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 10, 1);
        // Every insert is checked, since a refused row would make the baseline look faster than it
        // is.
        if (sqlite3_step(st) != SQLITE_DONE)
            qFatal("%s", sqlite3_errmsg(h));
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    return t.nsecsElapsed() / 1e6;
}

// Adds the VAT rate that both the import options and the raw insert refer to by id 1. It is called
// before either timer starts.
void PreparaDitta(DittaNuova& d)
{
    d.c.Esegui(QStringLiteral("INSERT INTO TabellaIVA (idTabIVA, Descrizione, Aliquota) VALUES (1, 'Iva 22%', 22)"));
}

}  // namespace

int main(int argc, char** argv)
{
    const AvvioBanco avvio(argc, argv);
    const int righe = avvio.Numero(1, 200000);
    const int volte = avvio.Numero(2, 3);
    QTextStream out(stdout);
    QTemporaryDir dir;
    const QString listino = dir.filePath(QStringLiteral("listino.txt"));
    // Written once and then only read, so all the rounds work on the same list.
    ScriviListino(listino, righe);
    out << "Listino METEL di " << righe << " righe, " << QFileInfo(listino).size() / 1024 << " kB" << Qt::endl;

    const qint64 memoriaPrima = MemoriaKb();
    QList<double> importazioni, reimportazioni, grezzi, controlli;
    for (int v = 0; v < volte; ++v) {
        {
            // The raw insert has a firm of its own: the import that follows must start from one
            // that doesn't yet contain these codes.
            DittaNuova d;
            PreparaDitta(d);
            grezzi << InserisciGrezzo(d, righe);
        }
        {
            DittaNuova d;
            PreparaDitta(d);
            importazioni << Importa(d, listino);
            // Runs on the firm just filled by the line above, so every code already exists. The
            // order of these two calls is what separates the figure for new articles from the one
            // for updates.
            reimportazioni << Importa(d, listino);
            // The count must still equal the number of lines after both imports: fewer would mean
            // articles left out, more would mean that the second pass had duplicated some.
            if (d.c.Valore(QStringLiteral("SELECT count(*) FROM Magazzino")).toInt() != righe)
                qFatal("articoli mancanti");
        }
        QElapsedTimer t;
        t.start();
        // Works from the file's path and needs no firm, so it is timed outside the two blocks
        // above.
        const modMetel::Controllo c = modMetel::Controlla(listino);
        controlli << t.nsecsElapsed() / 1e6;
        if (!c.Valido())
            qFatal("controllo");
    }
    const qint64 memoriaDopo = MemoriaKb();
    Riporta(QStringLiteral("Importazione (articoli nuovi)"), importazioni);
    Riporta(QStringLiteral("Inserimento grezzo (C API, una transazione)"), grezzi);
    RapportoMediane(QStringLiteral("Importazione contro inserimento grezzo"), importazioni, grezzi);
    Riporta(QStringLiteral("Reimportazione (aggiornamenti)"), reimportazioni);
    RapportoMediane(QStringLiteral("Reimportazione contro inserimento grezzo"), reimportazioni, grezzi);
    Riporta(QStringLiteral("Fase 1 (intestazione e codice più lungo)"), controlli);
    out << "Memoria: prima " << memoriaPrima << " kB, dopo " << memoriaDopo << " kB, differenza " << memoriaDopo - memoriaPrima
        << " kB" << Qt::endl;
    return 0;
}
