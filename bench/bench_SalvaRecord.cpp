// Saving one changed row of a register through its record window (validation, optimistic
// check, write, commit) and showing it again, over a table of 1,000 and of 20,000 rows; beside
// the same check, update and re-read as plain SQLite statements, one durable commit each.

#include "Banco.h"

#include "core/ui/modArchivi.h"

namespace {

// The row read, checked unchanged, written and read again, as raw statements.
QList<double> SalvaGrezzo(const QString& file, qint64 id, int volte)
{
    // A separate connection to the same file, so the raw figures pass through none of the window's
    // or db::Connessione's code.
    sqlite3* h = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    // With FULL each COMMIT waits for the disk; a laxer setting would make the raw side cheaper
    // than a durable save.
    sqlite3_exec(h, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    sqlite3_stmt *leggi = nullptr, *scrivi = nullptr;
    sqlite3_prepare_v2(h, "SELECT Codice, Descrizione, Note FROM Prova WHERE id = ?", -1, &leggi, nullptr);
    sqlite3_prepare_v2(h, "UPDATE Prova SET Codice = ?, Descrizione = ?, Note = ? WHERE id = ?", -1, &scrivi, nullptr);
    // Reads the row and returns its code, copied into a QString before the reset because the
    // pointer given by sqlite3_column_text does not outlive it. The reset also lets the statement
    // be bound again on the next call.
    const auto riga = [&] {
        sqlite3_bind_int64(leggi, 1, id);
        sqlite3_step(leggi);
        const QString codice = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(leggi, 0)));
        sqlite3_reset(leggi);
        return codice;
    };
    QList<double> tempi;
    for (int i = 0; i < volte; ++i) {
        // Built before the clock starts, so formatting stays out of the figure, and different at
        // each round, so the update has a new value to write.
        const QByteArray descr = QStringLiteral("grezza %1").arg(i).toUtf8();
        QElapsedTimer t;
        t.start();
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        // The code is read inside the write transaction and written back as it was; the
        // description changes and Note is set to NULL.
        const QByteArray codice = riga().toUtf8();
        sqlite3_bind_text(scrivi, 1, codice.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(scrivi, 2, descr.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_null(scrivi, 3);
        sqlite3_bind_int64(scrivi, 4, id);
        sqlite3_step(scrivi);
        sqlite3_reset(scrivi);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        // The second reading, after the commit, is the counterpart of ApriChiave in main; only its
        // time matters.
        riga();
        tempi << t.nsecsElapsed() / 1e6;
    }
    // Statements go before the connection: sqlite3_close answers SQLITE_BUSY while one is still
    // prepared.
    sqlite3_finalize(leggi);
    sqlite3_finalize(scrivi);
    sqlite3_close(h);
    return tempi;
}

}  // namespace

int main(int argc, char** argv)
{
    SenzaSchermo();
    QApplication app(argc, argv);
    for (const int righe : {1000, 20000}) {
        Banco banco(righe);
        prova::frmBrProva br;
        // A row halfway down the table: position 500 of 1,000, 10,000 of 20,000.
        br.Data1().Recordset().SetAbsolutePosition(righe / 2);
        const QVariant chiave = br.Data1().Recordset().Campo(QStringLiteral("id"));
        FinestraProvaBanco f(nullptr, modArchivi::AzModifica);
        if (!f.ApriChiave(chiave))
            return 1;
        QList<double> salva, rileggi;
        for (int i = 0; i < 200; ++i) {
            f.txtDescr->setText(QStringLiteral("modificata %1").arg(i));
            QElapsedTimer t;
            t.start();
            if (!f.SalvaOra())
                return 1;
            salva << t.nsecsElapsed() / 1e6;
            t.restart();
            f.ApriChiave(chiave);
            rileggi << t.nsecsElapsed() / 1e6;
        }
        const QList<double> grezzo = SalvaGrezzo(banco.c->File(), chiave.toLongLong(), 200);
        Riporta(QStringLiteral("Salvataggio del record, tabella di %1 righe").arg(righe), salva);
        Riporta(QStringLiteral("Rilettura del record, tabella di %1 righe").arg(righe), rileggi);
        Riporta(QStringLiteral("SQLite diretto: lettura, scrittura, commit e rilettura, tabella di %1 righe").arg(righe), grezzo);
        // The raw loop times save and re-read together, so the window's two medians are added
        // before dividing: 3 ms and 1 ms against 2 ms give 2.00.
        QTextStream(stdout) << "Rapporto (salvataggio + rilettura) / SQLite diretto: "
                            << QString::number((MedianaTempi(salva) + MedianaTempi(rileggi)) / MedianaTempi(grezzo), 'f', 2)
                            << Qt::endl;
    }
    return 0;
}
