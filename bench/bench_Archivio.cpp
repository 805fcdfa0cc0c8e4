// Data access at the scale of a firm, each figure beside a raw SQLite baseline measured in the
// same run on a copy of the same template:
//   1. journal rows (GiornaleRighe) inserted through the statement cache of Connessione::Esegui,
//      against one statement prepared with the C API, both in one transaction;
//   2. the same rows streamed through db::Cursore, against stepping the same query;
//   3. a paged grid model over invoice headers (TestataFatture): first page shown, and shown
//      again after a row is added, against the first page's query by key.
// Memory (resident size) is reported before and after streaming and paging.
//   build/bench/bench_Archivio [journal rows, default 1000000] [headers, default 100000]

#include "Banco.h"

#include <QTableView>
#include <sqlite3.h>

#include "platform/Cursore.h"
#include "platform/ui/ModelloPaginato.h"

namespace {

// QFile::copy carries the template's permissions over, so a read-only template would give a copy
// that can't be written; owner write is set for that reason. The copy goes away with `dir`.
QString Copia(QTemporaryDir& dir, const QString& nome)
{
    const QString file = dir.filePath(nome);
    QFile::copy(QStringLiteral(BREVIX_MODELLO_BENCH), file);
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    return file;
}

// The nine placeholders follow the order of ValoriRiga's list; a change to one needs the same
// change in the other.
const char* const InserisciRiga =
    "INSERT INTO GiornaleRighe (idTestata, NumeroRiga, idConto, ImportoDare, ImportoAvere, ImportoDareEuro, "
    "ImportoAvereEuro, Descrizione, IdClifor) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";
// Both readers fetch columns 1 to 4 by position, so reordering this list means changing the
// indexes in both loops.
const char* const LeggiRighe = "SELECT idRiga, idConto, ImportoDare, ImportoAvere, Descrizione FROM GiornaleRighe ORDER BY idRiga";

// Builds row i from its index alone, so both databases receive identical rows, four to an article,
// odd ones in debit and even ones in credit. Row 5 gives article 2, row number 1, account 6.6.6,
// debit 62500, credit 0 and client 5.
QVariantList ValoriRiga(int i)
{
    const qint64 importo = (i % 977) * 12500;
    return {i / 4 + 1, i % 4, QStringLiteral("%1.%2.%3").arg(i % 7 + 1).arg(i % 13 + 1).arg(i % 41 + 1), i % 2 ? importo : 0,
            i % 2 ? 0 : importo, i % 2 ? importo : 0, i % 2 ? 0 : importo, QStringLiteral("Registrazione n. %1").arg(i / 4 + 1),
            i % 1000};
}

// Binds strings as UTF-16 with their length in bytes, and anything else as a 64-bit integer, which
// suits ValoriRiga but would lose fractions and nulls. SQLite numbers parameters from 1, hence k +
// 1; the text is copied because `t` ends with its branch.
void LegaGrezzo(sqlite3_stmt* st, const QVariantList& v)
{
    for (int k = 0; k < v.size(); ++k) {
        if (v.at(k).typeId() == QMetaType::QString) {
            const QString t = v.at(k).toString();
            sqlite3_bind_text16(st, k + 1, t.utf16(), int(t.size() * 2), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_int64(st, k + 1, v.at(k).toLongLong());
        }
    }
}

// The ratio is ours over the baseline, so 2.00 means twice the time of plain SQLite.
void Rapporto(const QString& cosa, double nostro, double base)
{
    QTextStream(stdout) << cosa << ": " << QString::number(nostro, 'f', 3) << " ms, base SQLite " << QString::number(base, 'f', 3)
                        << " ms, rapporto " << QString::number(nostro / base, 'f', 2) << Qt::endl;
}

// Sorts its own copy, leaving the caller's order alone. With an even count it returns the upper of
// the two middle values, the 11th of 20; the list must not be empty.
double Mediana(QList<double> t)
{
    std::sort(t.begin(), t.end());
    return t.at(t.size() / 2);
}

}  // namespace

// The parts depend on their order: streaming reads the rows that the first part put in both files.
// Exit code 1 means a raw insert failed, 2 that the two readers' sums differ, 3 that the added
// header was not at the expected position.
int main(int argc, char** argv)
{
    SenzaSchermo();
    QApplication app(argc, argv);
    // An argument that is not a number reads as 0, not as the default.
    const int righe = argc > 1 ? QByteArray(argv[1]).toInt() : 1000000;
    const int testate = argc > 2 ? QByteArray(argv[2]).toInt() : 100000;
    QTemporaryDir dir;
    const QString nostro = Copia(dir, QStringLiteral("nostro.mdb")), grezzo = Copia(dir, QStringLiteral("grezzo.mdb"));
    QTextStream out(stdout);

    // 1. Inserting journal rows.
    double tNostro = 0, tGrezzo = 0;
    {
        db::Connessione c(nostro);
        QElapsedTimer t;
        // Started after the connection is open and read after the commit, so the time covers the
        // transaction but not the opening; the raw side is timed over the same span.
        t.start();
        db::Transazione tr(c);
        const QString sql = QString::fromLatin1(InserisciRiga);
        for (int i = 0; i < righe; ++i)
            c.Esegui(sql, ValoriRiga(i));
        tr.Conferma();
        tNostro = t.nsecsElapsed() / 1e6;
    }
    {
        sqlite3* h = nullptr;
        sqlite3_open(QFile::encodeName(grezzo).constData(), &h);
        // Set before BEGIN because SQLite refuses to change this setting inside a transaction.
        sqlite3_exec(h, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
        QElapsedTimer t;
        t.start();
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, InserisciRiga, -1, &st, nullptr);
        for (int i = 0; i < righe; ++i) {
            LegaGrezzo(st, ValoriRiga(i));
            if (sqlite3_step(st) != SQLITE_DONE)
                return 1;
            // Reset keeps the old bindings, but the next LegaGrezzo overwrites all nine.
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        tGrezzo = t.nsecsElapsed() / 1e6;
        sqlite3_close(h);
    }
    Rapporto(QStringLiteral("%1 righe di giornale inserite").arg(righe), tNostro, tGrezzo);

    // 2. Streaming them.
    {
        db::Connessione c(nostro);
        QList<double> nostri, grezzi;
        qint64 memoriaPrima = 0, memoriaDopo = 0, sommaNostra = 0, sommaGrezza = 0;
        sqlite3* h = nullptr;
        sqlite3_open_v2(QFile::encodeName(grezzo).constData(), &h, SQLITE_OPEN_READONLY, nullptr);
        for (int giro = 0; giro < 3; ++giro) {
            memoriaPrima = MemoriaKb();
            QElapsedTimer t;
            t.start();
            db::Cursore cur(c, QString::fromLatin1(LeggiRighe));
            cur.Esegui();
            // Cleared on each pass, so the comparison after the loop is between the sums of the
            // last pass.
            sommaNostra = 0;
            // Debit minus credit plus two text lengths makes the loop use four columns and gives a
            // figure to check: row 5 adds 62500 + 18 + 5 = 62523.
            while (cur.Successiva())
                sommaNostra += cur.Intero(2) - cur.Intero(3) + cur.Testo(4).size() + cur.Testo(1).size();
            nostri << t.nsecsElapsed() / 1e6;
            memoriaDopo = MemoriaKb();

            t.restart();
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(h, LeggiRighe, -1, &st, nullptr);
            sommaGrezza = 0;
            while (sqlite3_step(st) == SQLITE_ROW) {
                // The text is requested before its size, so the size is that of the UTF-16 form,
                // halved from bytes to characters. The QString copies it, since SQLite's pointer
                // holds only until the next step.
                const auto* d = static_cast<const QChar*>(sqlite3_column_text16(st, 4));
                const QString descrizione(d, sqlite3_column_bytes16(st, 4) / 2);
                const auto* k = static_cast<const QChar*>(sqlite3_column_text16(st, 1));
                const QString conto(k, sqlite3_column_bytes16(st, 1) / 2);
                sommaGrezza += sqlite3_column_int64(st, 2) - sqlite3_column_int64(st, 3) + descrizione.size() + conto.size();
            }
            sqlite3_finalize(st);
            grezzi << t.nsecsElapsed() / 1e6;
        }
        sqlite3_close(h);
        // Guards the timings: they are comparable only if both sides read the same content.
        if (sommaNostra != sommaGrezza)
            return 2;
        Rapporto(QStringLiteral("%1 righe lette con il cursore").arg(righe), Mediana(nostri), Mediana(grezzi));
        out << "  memoria durante la lettura: " << memoriaPrima << " kB prima, " << memoriaDopo << " kB dopo" << Qt::endl;
    }

    // 3. Paged model over invoice headers.
    {
        db::Connessione c(nostro);
        {
            db::Transazione tr(c);
            // Header 5000, for example, gets year 2001, date 2024-09-15, client 15 and total 6250.
            for (int i = 1; i <= testate; ++i)
                if (i != 50)  // a gap in the first page, for the row added below
                    c.Esegui(QStringLiteral("INSERT INTO TestataFatture (IdDocumento, Numero, Anno, Data, IdClifor, Moneta, "
                                            "ImportoTotale, TipoDocumento) VALUES (?, ?, ?, ?, ?, 'E', ?, 'F')"),
                             {i, i, 2000 + i / 5000, QStringLiteral("2024-%1-15").arg(i % 12 + 1, 2, 10, QLatin1Char('0')),
                              i % 997, i * 1.25});
            tr.Conferma();
        }
        const QList<ModelloPaginato::Colonna> colonne = {{QStringLiteral("Numero"), QStringLiteral("Numero"), {}},
                                                         {QStringLiteral("Anno"), QStringLiteral("Anno"), {}},
                                                         {QStringLiteral("Data"), QStringLiteral("Data"), {}},
                                                         {QStringLiteral("Cliente"), QStringLiteral("IdClifor"), {}},
                                                         {QStringLiteral("Totale"), QStringLiteral("ImportoTotale"), {}}};
        const int visibili = 30;
        // Asks the model for the text of its first 30 rows, as a grid's first screen would,
        // without painting; a shorter model is read whole.
        const auto mostra = [&](const ModelloPaginato& m) {
            qint64 n = 0;
            for (int r = 0; r < qMin(visibili, m.rowCount()); ++r)
                for (int k = 0; k < m.columnCount(); ++k)
                    n += m.index(r, k).data().toString().size();
            return n;
        };
        const char* const primaPagina =
            "SELECT IdDocumento, Numero, Anno, Data, IdClifor, ImportoTotale FROM TestataFatture ORDER BY IdDocumento LIMIT 100";
        // The handle belongs to `c`, so the baseline shares its connection and must not close it.
        sqlite3* h = c.Motore();
        const auto base = [&] {
            QElapsedTimer t;
            t.start();
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(h, primaPagina, -1, &st, nullptr);
            qint64 n = 0;
            while (sqlite3_step(st) == SQLITE_ROW)
                for (int k = 1; k < 6; ++k)
                    n += sqlite3_column_bytes16(st, k);
            sqlite3_finalize(st);
            // `n` sums lengths and is never negative, so the last term adds 0; it just makes the
            // result depend on what was read.
            return t.nsecsElapsed() / 1e6 + (n < 0 ? 1 : 0);
        };
        QList<double> prima, dopo, basi;
        qint64 memoria0 = MemoriaKb(), memoria1 = 0;
        for (int giro = 0; giro < 20; ++giro) {
            basi << base();
            QElapsedTimer t;
            t.start();
            ModelloPaginato m(c, QStringLiteral("TestataFatture"), {QStringLiteral("IdDocumento")}, colonne);
            mostra(m);
            prima << t.nsecsElapsed() / 1e6;
            // Lands in the gap left at 50, within the page already shown. The timer restarts
            // afterwards, so the INSERT itself is not counted.
            c.Esegui(QStringLiteral("INSERT INTO TestataFatture (IdDocumento, Numero, Anno, Moneta) VALUES (50, 50, 2000, 'E')"));
            t.restart();
            // Ids 1 to 49 come before it, so its zero-based position is 49; this needs a headers
            // argument of at least 49.
            if (m.RigaAggiunta({50}) != 49)
                return 3;
            mostra(m);
            dopo << t.nsecsElapsed() / 1e6;
            // Reopens the gap, so the next round starts from the same rows and can insert id 50
            // again.
            c.Esegui(QStringLiteral("DELETE FROM TestataFatture WHERE IdDocumento = 50"));
            // Done once and after this round's timings are stored, so loading everything does not
            // enter them; memory is read while the model still holds its pages.
            if (giro == 0) {
                m.CaricaTutto();  // the grid scrolled to the end once
                mostra(m);
                memoria1 = MemoriaKb();
                out << "  modello paginato su " << m.rowCount() << " testate, pagine di righe in memoria: " << m.PagineInMemoria()
                    << Qt::endl;
            }
        }
        Rapporto(QStringLiteral("modello paginato su %1 testate, prima pagina mostrata").arg(testate), Mediana(prima), Mediana(basi));
        Rapporto(QStringLiteral("modello paginato, mostrato di nuovo dopo un'aggiunta"), Mediana(dopo), Mediana(basi));
        out << "  memoria: " << memoria0 << " kB prima, " << memoria1 << " kB dopo aver percorso tutte le righe" << Qt::endl;
    }
    return 0;
}
