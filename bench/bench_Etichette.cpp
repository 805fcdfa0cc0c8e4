// Address labels of many parties on a sheet of 3 x 8 labels printed to PDF through the label
// routine and the printing surface, beside the same texts at the same places drawn straight
// with QPainter on a QPdfWriter, interleaved in one run; the process's memory before and after.
//   build/bench/bench_Etichette [etichette, default 10000] [volte, default 3]

#include <QElapsedTimer>
#include <QTextStream>

#include "bench/PaginePdf.h"
#include "bench/SqliteGrezzo.h"
#include "masterdata/Etichette.h"
#include "platform/Recordset.h"

namespace {

// Writes one party per label inside a single transaction. The padded number keeps names in numeric
// order up to 999999, and the statement's block closes before COMMIT.
void Prepara(sqlite3* h, int nominativi)
{
    Controlla(sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr), h);
    {
        Istruzione q(h, "INSERT INTO CliFor (nomeAbituale, RagioneSociale1, RagioneSociale2, Indirizzo, cap, Citta, Provincia, "
                        "ClienteOFornitore, Annullato) VALUES (?, ?, ?, ?, '20100', 'MILANO', 'MI', 'C', 0)");
        for (int i = 1; i <= nominativi; ++i) {
            const QString n = QString::number(i).rightJustified(6, u'0');
            const QByteArray nome = (QStringLiteral("CLIENTE ") + n).toUtf8();
            const QByteArray ragione = (QStringLiteral("RAGIONE SOCIALE ") + n).toUtf8();
            const QByteArray indirizzo = (QStringLiteral("VIA DEI MILLE ") + QString::number(i % 200)).toUtf8();
            sqlite3_bind_text(q.st, 1, nome.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(q.st, 2, ragione.constData(), -1, SQLITE_TRANSIENT);
            // Both literals live as long as the program, so SQLite may keep the pointer; the other
            // texts are rebuilt at each turn and must be copied. Every third party has a second
            // name line.
            sqlite3_bind_text(q.st, 3, i % 3 ? "" : "SEDE LEGALE", -1, SQLITE_STATIC);
            sqlite3_bind_text(q.st, 4, indirizzo.constData(), -1, SQLITE_TRANSIENT);
            q.Esegui();
        }
    }
    Controlla(sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr), h);
}

}  // namespace

int main(int argc, char** argv)
{
    const AvvioBanco avvio(argc, argv);
    const int etichette = avvio.Numero(1, 10000);
    const int volte = avvio.Numero(2, 3);

    DittaNuova ditta;
    Prepara(ditta.c.Motore(), etichette);
    // Opened once outside the timed loop and passed to the recording and to each timed print, so
    // they all lay out the same rows in the same order.
    const db::Recordset righe = db::Recordset::Apri(ditta.c, QStringLiteral("SELECT * FROM CliFor ORDER BY nomeAbituale"));
    Etichette::Foglio foglio;
    foglio.carattere = QStringLiteral("Courier New");
    foglio.punti = 10;
    // Three labels of 70 fill the page width of 210, and eight of 36 plus the top margin of 5
    // reach 293 of 297. A sheet holds 24 labels, so 10000 need 417 sheets.
    foglio.larghezza = 70;
    foglio.altezza = 36;
    foglio.margineSuperiore = 5;
    foglio.righe = 8;
    foglio.colonne = 3;

    // The same texts at the same places, recorded once for the straight side.
    StampanteRegistrata registrata(210, 297);
    // The label routine itself fills the recording, so Diretto repeats the positions it computed.
    // The layout work therefore counts only in the routine's own time.
    Etichette::PosizionaEtichette(registrata, foglio, righe);

    QList<double> tempiNostri, tempiDiretti;
    qint64 memoriaPrima = 0, memoriaDopo = 0;
    qint64 byteNostri = 0, byteDiretti = 0;
    for (int v = 0; v < volte; ++v) {
        const QString nostro = ditta.dir.filePath(QStringLiteral("etichette%1.pdf").arg(v));
        const QString diretto = ditta.dir.filePath(QStringLiteral("diretto%1.pdf").arg(v));
        QElapsedTimer t;
        t.start();
        Diretto(diretto, registrata);
        tempiDiretti << t.nsecsElapsed() / 1e6;

        // Read after the straight print and before ours, so the difference with memoriaDopo
        // belongs to the label routine. Each round overwrites both, and the report shows the last
        // one.
        memoriaPrima = MemoriaKb();
        t.restart();
        {
            // The surface is finished and destroyed inside the block, before the clock is read.
            // The time thus includes completing the PDF, and the size read below is that of a
            // finished file.
            StampanteQt s(Pdf(nostro));
            Etichette::PosizionaEtichette(s, foglio, righe);
            s.Fine();
        }
        tempiNostri << t.nsecsElapsed() / 1e6;
        memoriaDopo = MemoriaKb();
        byteNostri = QFileInfo(nostro).size();
        byteDiretti = QFileInfo(diretto).size();
        // Removing both files in each round keeps the folder from growing with the number of
        // rounds.
        QFile::remove(nostro);
        QFile::remove(diretto);
    }
    QTextStream out(stdout);
    out << etichette << " etichette su " << registrata.Pagine() << " fogli in PDF (" << byteNostri << " byte; diretto " << byteDiretti
        << " byte)" << Qt::endl;
    Riporta(QStringLiteral("  PosizionaEtichette su StampanteQt"), tempiNostri);
    Riporta(QStringLiteral("  QPainter su QPdfWriter          "), tempiDiretti);
    // A ratio above 1 means that the label routine took longer than the straight drawing.
    out << "  rapporto delle mediane: " << QString::number(MedianaTempi(tempiNostri) / MedianaTempi(tempiDiretti), 'f', 2) << Qt::endl
        << "  memoria: " << memoriaPrima << " kB prima dell'ultima stampa, " << memoriaDopo << " kB dopo" << Qt::endl;
    return 0;
}
