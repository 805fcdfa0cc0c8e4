// Bulk work on a firm of 50,000 articles, 100,000 supplier links and 500,000 stock journal rows:
//   1. the discount change over every article (all links, the preferred one carried to the
//      article), beside the same links and articles updated by plain prepared statements through
//      the SQLite C API in one transaction;
//   2. the inventory valued at average cost at a past date, written to a report file, beside a
//      plain GROUP BY Codice of the same movements.
// Each run on a fresh copy of the generated firm file, the figures interleaved.
//   build/bench/bench_MagazzinoMassivo [articles, default 50000] [movements, default 500000] [runs, default 3]

#include "Banco.h"
#include "tools/GeneraDitta.h"

#include <QFile>
#include <sqlite3.h>

#include "core/Contesto.h"
#include "core/modErroriCondivisione.h"
#include "core/modStampa.h"
#include "warehouse/modElencoArticoli.h"
#include "warehouse/modModificheMassive.h"

namespace {

// A private copy of the model firm with a context open on it, so that one measurement's writes
// never reach the next. The member order matters: ctx is declared after dir and so is destroyed
// first, closing the database before the temporary folder is deleted.
struct Copia {
    QTemporaryDir dir;
    QString file;
    Contesto ctx;
    explicit Copia(const QString& modello)
    {
        file = CopiaScrivibile(modello, QDir(dir.path()).filePath(QStringLiteral("Brevix.mdb")));
        ctx.ImpostaConnessione(std::make_unique<db::Connessione>(file));
        ctx.Opzioni = modOpzioni::OpzioniPredefinite();
        ctx.Opzioni.MonetaDefault = QStringLiteral("E");
    }
};

// Times the program's own discount change over all the articles. It modifies the copy it receives,
// so each call needs a fresh one.
double Sconti(Copia& c)
{
    // The codes are collected before the timer starts, so reading the list of articles is not part
    // of the figure.
    const QStringList codici = [&] {
        QStringList l;
        for (const QVariantList& r : c.ctx.Db().Righe(QStringLiteral("SELECT Codice FROM Magazzino ORDER BY Famiglia, Codice")))
            l << r.at(0).toString();
        return l;
    }();
    // Discounts of 10 and 5 with the third left at its default; ScontiGrezzi writes the same 10, 5
    // and 0. Changing one side means changing the other, along with the factors used there to work
    // out the net price.
    const std::array<decimale::Numero, 3> sconti{decimale::Numero{10, 0}, decimale::Numero{5, 0}, {}};
    QElapsedTimer t;
    t.start();
    modErroriCondivisione::EseguiSenzaDomande(c.ctx.Db(), [&](modErroriCondivisione::Scrittura& s) {
        modModificheMassive::ModificaSconti(s, c.ctx, codici, sconti, -1);
    });
    return t.nsecsElapsed() / 1e6;
}

// The same writes, their values worked out beforehand.
double ScontiGrezzi(Copia& c)
{
    sqlite3* h = c.ctx.Db().Motore();
    struct Legame {
        qint64 id;
        double netto;
    };
    struct Articolo {
        QByteArray codice;
        double netto;
    };
    // Both lists are filled completely before the transaction begins, so the timed part contains
    // writes and no reading or price calculation.
    QList<Legame> legami;
    QList<Articolo> articoli;
    for (const QVariantList& r : c.ctx.Db().Righe(QStringLiteral(
             "SELECT l.idMagazzinoFornitori, m.PrezzoListino, l.Preferenziale, m.Codice FROM LinkMagazzinoFornitori l "
             "JOIN Magazzino m ON m.Codice = l.CodiceArticolo ORDER BY m.Famiglia, m.Codice"))) {
        // The discounts apply one after the other, so 10 and 5 take off 14.5% and not 15%. A list
        // price of 20.00 gives 20 * 0.9 * 0.95 = 17.10, rounded to the cent.
        const double netto = std::round(r.at(1).toDouble() * 0.9 * 0.95 * 100) / 100;
        legami << Legame{r.at(0).toLongLong(), netto};
        // Each link gets its new price, but an article is updated only through a link marked S. An
        // article without one would keep its old net price.
        if (r.at(2).toString() == u"S")
            articoli << Articolo{r.at(3).toString().toUtf8(), netto};
    }
    QElapsedTimer t;
    t.start();
    // A single explicit transaction for both loops; otherwise each UPDATE would commit on its own
    // and the baseline would mostly measure commits.
    sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* l = nullptr;
    sqlite3_stmt* a = nullptr;
    sqlite3_prepare_v2(h, "UPDATE LinkMagazzinoFornitori SET Sc1 = 10, Sc2 = 5, Sc3 = 0, PrezzoNetto = ? WHERE idMagazzinoFornitori = ?", -1,
                       &l, nullptr);
    sqlite3_prepare_v2(h, "UPDATE Magazzino SET PrezzoNetto = ? WHERE Codice = ?", -1, &a, nullptr);
    for (const Legame& x : legami) {
        sqlite3_bind_double(l, 1, x.netto);
        sqlite3_bind_int64(l, 2, x.id);
        sqlite3_step(l);
        sqlite3_reset(l);
    }
    for (const Articolo& x : articoli) {
        sqlite3_bind_double(a, 1, x.netto);
        // SQLITE_STATIC is enough here, since the bytes belong to an element of articoli, which
        // stays unchanged until after the statement has run. A temporary in its place would leave
        // SQLite with a dangling pointer.
        sqlite3_bind_text(a, 2, x.codice.constData(), int(x.codice.size()), SQLITE_STATIC);
        sqlite3_step(a);
        sqlite3_reset(a);
    }
    sqlite3_finalize(l);
    sqlite3_finalize(a);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    return t.nsecsElapsed() / 1e6;
}

// Times the valued inventory from opening the report to closing it, so the cost of writing the
// file is included. The report goes into the copy's own temporary folder and disappears with it.
double Inventario(Copia& c, const QDate& data, int anno)
{
    modElencoArticoli::Opzioni o;
    o.modo = QStringLiteral("I");
    o.dataStampa = data;
    o.valorizzata = true;
    o.costoMedio = true;
    // The valuation period runs from 1 January of the given year to the print date: for 30 June,
    // the first six months.
    o.dataValIni = QDate(anno, 1, 1);
    o.dataValFin = data;
    o.ordine = modElencoArticoli::Opzioni::Ordine::Famiglia;
    QElapsedTimer t;
    t.start();
    modStampa::FileStampa f(true);
    f.ApriFileStampa(QDir(c.dir.path()).filePath(QStringLiteral("KZ_inventario.txt")));
    const auto r = modElencoArticoli::ScriviElencoArticoli(c.ctx, f, o);
    f.ChiudiFileStampa();
    // With no articles written the time would mean nothing, so the program stops rather than
    // report it.
    if (r.articoli == 0)
        qFatal("inventario vuoto");
    return t.nsecsElapsed() / 1e6;
}

// Only reads, so it leaves the copy as it found it and another measurement can follow on the same
// one.
double Raggruppa(Copia& c)
{
    sqlite3* h = c.ctx.Db().Motore();
    QElapsedTimer t;
    t.start();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "SELECT Codice, SUM(quantita) FROM GiornaleMagazzino GROUP BY Codice", -1, &st, nullptr);
    double somma = 0;
    // Adding the code's byte length to the quantity makes each step fetch both columns, as a real
    // reader would. The total also shows afterwards that the query returned data.
    while (sqlite3_step(st) == SQLITE_ROW)
        somma += sqlite3_column_double(st, 1) + sqlite3_column_bytes(st, 0);
    sqlite3_finalize(st);
    const double ms = t.nsecsElapsed() / 1e6;
    if (somma == 0)
        qFatal("nessun movimento");
    return ms;
}

}  // namespace

int main(int argc, char** argv)
{
    const AvvioBanco avvio(argc, argv);
    generaditta::Parametri p;
    // The other parts of the firm are kept to a minimum, with one year, no registrations and one
    // customer, so that nearly all the generated data is articles, links and movements.
    p.Anni = 1;
    p.RegistrazioniPerAnno = 0;
    p.Clienti = 1;
    p.Fornitori = 100;
    p.Articoli = avvio.Numero(1, 50000);
    p.MovimentiMagazzino = avvio.Numero(2, 500000);
    const int volte = avvio.Numero(3, 3);
    QTextStream out(stdout);
    QTemporaryDir dir;
    const QString modello = NuovaDitta(dir.path());
    {
        QElapsedTimer t;
        t.start();
        // This connection lives only in this block. It is closed before the first Copia duplicates
        // the file, so the copies are taken from a finished database that nobody is writing to.
        db::Connessione c(modello);
        const generaditta::Risultato r = generaditta::Genera(c, p);
        // The statistics are stored in the database itself, so each copy inherits them and needs
        // no ANALYZE of its own.
        c.Esegui(QStringLiteral("ANALYZE"));
        out << r.Articoli << " articoli, " << r.LegamiMagazzino << " legami, " << r.MovimentiMagazzino << " movimenti generati in "
            << t.elapsed() << " ms" << Qt::endl;
    }
    // The middle of the first year, so the inventory is asked for at a date inside the year and
    // not at its end.
    const QDate data(p.PrimoAnno, 6, 30);

    const qint64 memoriaPrima = MemoriaKb();
    QList<double> sconti, scontiGrezzi, inventari, raggruppati;
    for (int v = 0; v < volte; ++v) {
        {
            // The raw updates and the program's change each get a new copy, because both rewrite
            // the same prices and the second would otherwise find them already changed.
            Copia c(modello);
            scontiGrezzi << ScontiGrezzi(c);
        }
        {
            Copia c(modello);
            sconti << Sconti(c);
        }
        {
            Copia c(modello);
            // These two share a copy, which works because the grouping writes nothing. Each round
            // adds one figure to every list, so the lists stay the same length and their entries
            // pair up by round.
            raggruppati << Raggruppa(c);
            inventari << Inventario(c, data, p.PrimoAnno);
        }
    }
    // Read after all the copies have been closed, so the difference from memoriaPrima shows what
    // the process still holds after every round.
    const qint64 memoriaDopo = MemoriaKb();
    Riporta(QStringLiteral("Modifica sconti di tutti gli articoli"), sconti);
    Riporta(QStringLiteral("Aggiornamenti grezzi (C API, una transazione)"), scontiGrezzi);
    Rapporti(QStringLiteral("Modifica sconti contro aggiornamenti grezzi"), sconti, scontiGrezzi);
    Riporta(QStringLiteral("Inventario a costo medio a una data passata"), inventari);
    Riporta(QStringLiteral("GROUP BY Codice dei movimenti"), raggruppati);
    Rapporti(QStringLiteral("Inventario contro GROUP BY"), inventari, raggruppati);
    out << "Memoria: prima " << memoriaPrima << " kB, dopo " << memoriaDopo << " kB" << Qt::endl;
    return 0;
}
