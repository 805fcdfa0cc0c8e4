// The warehouse at a firm's scale: 50,000 articles with 100,000 supplier links. Each figure
// beside the same query (or write) run through the SQLite C API in the same run:
//   1. the warehouse browse opened until its first screen is painted, against the first page's
//      query;
//   2. a code prefix and a description prefix typed in the quick selection until the grid is
//      painted again, against the same bound query's first page;
//   3. an article saved through its typed record (row and links) in its own durable
//      transaction, against the same rows written by statements prepared once.
//   build/bench/bench_Magazzino [articles, default 50000] [times, default 20]

#include "Banco.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <sqlite3.h>

#include "core/Contesto.h"
#include "core/modErroriCondivisione.h"
#include "platform/Messaggi.h"
#include "warehouse/Articolo.h"
#include "warehouse/frmBrMagazz.h"

namespace {

// The word for article i is taken at i % 8, so DADO, at index 2, goes to articles 2, 10, 18 and so
// on. The description search in part 2 depends on this word being here.
const QStringList Parole = {QStringLiteral("VITE"),   QStringLiteral("BULLONE"), QStringLiteral("DADO"),
                            QStringLiteral("RONDELLA"), QStringLiteral("TASSELLO"), QStringLiteral("CHIODO"),
                            QStringLiteral("GANCIO"), QStringLiteral("STAFFA")};

// Pads the number to six digits, so 12 becomes ART000012. Below one million articles the text
// order of the codes is therefore also their numeric order, and a prefix such as ART0012 covers a
// run of a hundred codes.
QString Codice(int i) { return QStringLiteral("ART%1").arg(i, 6, 10, QLatin1Char('0')); }

}  // namespace

// The exit code tells which check failed: 1 when the browse doesn't open on the expected article,
// 2 when a quick selection leaves the grid empty, 3 when an article can't be read back with
// exactly two links. A complete run returns 0.
int main(int argc, char** argv)
{
    const AvvioBanco avvio(argc, argv);
    const auto [articoli, volte] = avvio.ArticoliEVolte();
    const int fornitori = 200;
    QTemporaryDir dir;
    const QString file = NuovaDitta(dir.path());
    Contesto contesto;
    contesto.ImpostaConnessione(std::make_unique<db::Connessione>(file));
    // The context holds the connection and this is a reference into it, so contesto must outlive
    // every use of c and of the raw handle taken from it below.
    db::Connessione& c = contesto.Db();
    QTextStream out(stdout);

    {
        QElapsedTimer t;
        t.start();
        // One transaction covers the whole generation. Without it each of the more than 150,000
        // default inserts would be committed by itself, and the setup would take far longer than
        // the measurements.
        db::Transazione tr(c);
        for (int f = 1; f <= fornitori; ++f)
            c.Esegui(QStringLiteral("INSERT INTO CliFor (idCliFor, nomeAbituale, RagioneSociale1, ClienteOFornitore, Annullato) "
                                    "VALUES (?, ?, ?, 'F', 0)"),
                     {f, QStringLiteral("FORNITORE %1").arg(f), QStringLiteral("Fornitore %1 srl").arg(f)});
        for (int i = 0; i < articoli; ++i) {
            const QString parola = Parole.at(i % Parole.size());
            // Every value is derived from i, so each run generates the same firm. Article 12 gets
            // family F012, description TASSELLO 12X0 (12 % 8 = 4, 12 % 97 = 12, 12 / 97 = 0), list
            // price 22, net price 20 and stock 5.
            c.Esegui(QStringLiteral("INSERT INTO Magazzino (Codice, Famiglia, Descrizione, UM, PrezzoListino, PrezzoNetto, Giacenza, "
                                    "Ricar1, Note2Descr) VALUES (?, ?, ?, 'PZ', ?, ?, ?, 30, 0)"),
                     {Codice(i), QStringLiteral("F%1").arg(i % 150, 3, 10, QLatin1Char('0')),
                      QStringLiteral("%1 %2X%3").arg(parola).arg(i % 97).arg(i / 97), 10.0 + i % 50, 8.0 + i % 40, double(i % 7)});
            // The two links are seven suppliers apart, so they always name different suppliers,
            // and the modulo keeps the ids within 1 to 200. Article 199 is linked to suppliers 200
            // and 7 (206 % 200 + 1).
            for (int k = 0; k < 2; ++k)
                c.Esegui(QStringLiteral("INSERT INTO LinkMagazzinoFornitori (CodiceArticolo, IdClifor, CodPForn, PrezzoNetto, Sc1) "
                                        "VALUES (?, ?, ?, ?, 0)"),
                         {Codice(i), (i + k * 7) % fornitori + 1, QStringLiteral("P%1-%2").arg(i).arg(k), 8.0 + k});
        }
        tr.Conferma();
        // Run once the tables are filled, so that the query planner's statistics describe the
        // generated rows and not an empty firm.
        c.Esegui(QStringLiteral("ANALYZE"));
        out << articoli << " articoli e " << 2 * articoli << " legami con " << fornitori << " fornitori creati in "
            << t.elapsed() << " ms" << Qt::endl;
    }
    sqlite3* h = c.Motore();

    // 1. The browse's first screen.
    {
        QList<double> nostri, basi;
        for (int i = 0; i < volte; ++i) {
            // Baseline and browse alternate inside each round, so a slow spell of the machine
            // weighs on both lists rather than on one of them.
            basi << PrimaPagina(h, "SELECT Famiglia, Codice, Famiglia, Codice, Descrizione, Giacenza FROM Magazzino "
                                   "ORDER BY Famiglia, Codice LIMIT 100");
            QElapsedTimer t;
            t.start();
            // A new browse is built in each round after the timer has started, so its construction
            // counts in the figure along with the first painting.
            frmBrMagazz br;
            nostri << MostraFinoAlDipinto(br, br.DBGrid1, t);
            // Family F000 sorts first and ART000000 is its lowest code, so this confirms that the
            // browse stands on the same first row as the baseline's ORDER BY Famiglia, Codice.
            if (br.CodiceCorrente() != QStringLiteral("ART000000"))
                return 1;
        }
        RapportoMediane(QStringLiteral("Magazzino aperto, prima schermata mostrata"), nostri, basi);
    }

    // 2. Quick selection by code and by description.
    {
        // One browse serves all the rounds of both cases. It is shown and its pending events are
        // handled before any timer starts, which keeps the cost of opening it out of the selection
        // figures.
        frmBrMagazz br;
        br.resize(640, 560);
        br.show();
        QCoreApplication::processEvents();
        // Pairs what is typed in the form with its baseline: testo goes into casella, while
        // parametro is the same prefix with a % added, bound to sql. The casella pointers belong
        // to br, so the list must not outlive it.
        struct Caso {
            QString nome;
            QLineEdit* casella;
            QString testo;
            const char* sql;
            QString parametro;
        };
        // Both prefixes need enough articles to match. ART0012 first matches article 1200, so
        // fewer than 1,201 articles give it no rows. DADO 5X needs i % 8 = 2 and i % 97 = 5, which
        // is article 490 and every 776th after it: 64 rows out of 50,000.
        const QList<Caso> casi = {
            {QStringLiteral("Selezione per inizio del codice (ART0012)"), br.txtSeleziona, QStringLiteral("ART0012"),
             "SELECT Codice, Famiglia, Codice, Descrizione, Giacenza FROM Magazzino WHERE Codice LIKE ? ESCAPE '\\' "
             "ORDER BY Codice LIMIT 100",
             QStringLiteral("ART0012%")},
            {QStringLiteral("Selezione per inizio della descrizione (DADO 5X)"), br.txtDescrizione, QStringLiteral("DADO 5X"),
             "SELECT Descrizione, Codice, Famiglia, Codice, Descrizione, Giacenza FROM Magazzino WHERE Descrizione LIKE ? "
             "ESCAPE '\\' ORDER BY Descrizione, Codice LIMIT 100",
             QStringLiteral("DADO 5X%")}};
        for (const Caso& k : casi) {
            QList<double> nostri, basi;
            int righe = 0;
            for (int i = 0; i < volte; ++i) {
                basi << PrimaPagina(h, QString::fromUtf8(k.sql), k.parametro.isNull() ? QVariantList() : QVariantList{k.parametro});
                // Both boxes are emptied before one is filled, because the previous case or round
                // leaves its prefix behind and the two conditions could otherwise be combined.
                // This happens before the timer starts, so the figure covers the click and the
                // painting.
                br.txtSeleziona->clear();
                br.txtDescrizione->clear();
                k.casella->setText(k.testo);
                QElapsedTimer t;
                t.start();
                br.cmdSeleziona->click();
                // grab() renders the viewport at once into a pixmap, so the painting falls inside
                // the timed span without waiting for the event loop.
                br.DBGrid1->viewport()->grab();
                nostri << t.nsecsElapsed() / 1e6;
                righe = br.DBGrid1->model()->rowCount();
            }
            // An empty grid would paint quickly and give a meaningless figure, so it ends the run
            // instead of being reported.
            if (righe == 0)
                return 2;
            RapportoMediane(k.nome, nostri, basi);
        }
    }

    // 3. Saving an article with its two links through its typed record (read before, not timed),
    // each save its own durable transaction; the baseline writes the same rows with statements
    // prepared once.
    {
        QList<double> nostri, basi;
        const char* aggiornaArticolo = "UPDATE Magazzino SET Descrizione = ?, PrezzoNetto = ?, UltimaModifica = ? WHERE Codice = ?";
        const char* eliminaLegami = "DELETE FROM LinkMagazzinoFornitori WHERE CodiceArticolo = ?";
        const char* inserisciLegame = "INSERT INTO LinkMagazzinoFornitori (CodiceArticolo, IdClifor, Preferenziale, Sc1, "
                                      "PrezzoNetto, CodPForn) VALUES (?, ?, ?, 0, ?, ?)";
        sqlite3_stmt* a = nullptr;
        sqlite3_stmt* e = nullptr;
        sqlite3_stmt* l = nullptr;
        // Prepared before the rounds, so the baseline's figure holds binding, stepping and
        // committing but no SQL parsing.
        sqlite3_prepare_v2(h, aggiornaArticolo, -1, &a, nullptr);
        sqlite3_prepare_v2(h, eliminaLegami, -1, &e, nullptr);
        sqlite3_prepare_v2(h, inserisciLegame, -1, &l, nullptr);
        // The length is in bytes, hence two for each UTF-16 unit. SQLITE_TRANSIENT makes SQLite
        // take its own copy, which is needed because callers pass temporaries such as Codice(m)
        // that are gone before sqlite3_step runs.
        const auto testo = [](sqlite3_stmt* st, int k, const QString& t) {
            sqlite3_bind_text16(st, k, t.utf16(), int(t.size() * 2), SQLITE_TRANSIENT);
        };
        for (int i = 0; i < volte; ++i) {
            // The stride of 2477 spreads the saves over the table instead of touching neighbouring
            // rows: with 50,000 articles the rounds take 0, 2477, 4954 and so on. The modulo keeps
            // the number valid for smaller firms.
            const int n = (i * 2477) % articoli;
            const QString codice = Codice(n);
            const QString descrizione = QStringLiteral("ARTICOLO CAMBIATO %1").arg(i);
            std::optional<Articolo> art = Articolo::Leggi(contesto, codice);
            // The baseline below deletes and inserts two links, so the comparison holds only if
            // the record being saved also carries two.
            if (!art || art->Fornitori.size() != 2)
                return 3;
            art->Descrizione = descrizione;
            art->Fornitori.first().PrezzoNetto = decimale::Numero{95, 1};  // 9,5
            QElapsedTimer t;
            t.start();
            // The timer spans the whole call, transaction included, just as the baseline's timer
            // runs from BEGIN to COMMIT.
            modErroriCondivisione::EseguiSenzaDomande(c, [&](modErroriCondivisione::Scrittura& s) { art->Scrivi(s, contesto); });
            nostri << t.nsecsElapsed() / 1e6;

            const int m = (n + 1) % articoli;  // another article, so that neither write finds the other's pages
            t.restart();
            sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            testo(a, 1, descrizione);
            sqlite3_bind_double(a, 2, 9.25);
            testo(a, 3, QStringLiteral("2026-12-14 21:00:00"));
            testo(a, 4, Codice(m));
            sqlite3_step(a);
            // A statement that has been stepped must be reset before new values can be bound to
            // it. The reset keeps the old bindings, so each use binds all its parameters again.
            sqlite3_reset(a);
            testo(e, 1, Codice(m));
            sqlite3_step(e);
            sqlite3_reset(e);
            for (int k = 0; k < 2; ++k) {
                testo(l, 1, Codice(m));
                // Uses the same formula as the generation, so the article gets back the two
                // suppliers it had before the DELETE. The first one is marked S, the second N.
                sqlite3_bind_int(l, 2, (m + k * 7) % fornitori + 1);
                testo(l, 3, k == 0 ? QStringLiteral("S") : QStringLiteral("N"));
                sqlite3_bind_double(l, 4, 9.25);
                testo(l, 5, QStringLiteral("P%1-%2").arg(m).arg(k));
                sqlite3_step(l);
                sqlite3_reset(l);
            }
            sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
            basi << t.nsecsElapsed() / 1e6;
        }
        // The statements belong to the connection held by contesto and have to be finalized before
        // it closes.
        sqlite3_finalize(a);
        sqlite3_finalize(e);
        sqlite3_finalize(l);
        RapportoMediane(QStringLiteral("Articolo salvato con i suoi due legami (Articolo::Scrivi)"), nostri, basi);
    }
    return 0;
}
