// The retail counter at a shop's pace: sales of 100 rows closed through the closing's engine
// (receipt and printer stubbed, the unload of reason 7 with its journal rows in one unit and one
// durable commit per sale) on a firm of 50,000 articles. Beside it, interleaved in the same run
// on a copy of the firm, the same stock reads, updates and journal inserts through statements
// prepared once with the SQLite C API, one commit per sale. Figures per sale, the ratio's
// minimum, median and maximum over rounds of 100 sales.
//   build/bench/bench_VenditaDettaglio [articles, default 50000] [sales, default 1000] [rows, default 100]

#include "Banco.h"
#include "SqliteGrezzo.h"

#include <QFile>
#include <sqlite3.h>

#include "core/Contesto.h"
#include "core/modErroriCondivisione.h"
#include "documents/VenditaDettaglio.h"

namespace {

using namespace VenditaDettaglio;

QString Codice(int i) { return QStringLiteral("ART%1").arg(i, 6, 10, QLatin1Char('0')); }

// The articles of sale `v`, spread over the whole warehouse.
int Articolo(int v, int r, int articoli) { return int((qint64(v) * 100 + r) * 7919 % articoli); }

ListaVendita Vendita(int v, int righe, int articoli)
{
    ListaVendita l;
    for (int r = 0; r < righe; ++r) {
        RigaVendita riga;
        riga.Codice = Codice(Articolo(v, r, articoli));
        riga.Descrizione = QStringLiteral("Articolo");
        riga.Quantita = decimale::Numero{1 + r % 3, 0};
        riga.Prezzo = Importo::DaDecimillesimi(12340 + r);
        l.Righe << riga;
    }
    return l;
}

// The baseline: per row the stock read, the new stock written, the journal row inserted.
struct ScaricoGrezzo {
    explicit ScaricoGrezzo(sqlite3* h)
        : h(h),
          leggi(h, "SELECT Giacenza FROM Magazzino WHERE Codice = ?"),
          aggiorna(h, "UPDATE Magazzino SET Giacenza = ? WHERE Codice = ?"),
          giornale(h, "INSERT INTO GiornaleMagazzino (Codice, quantita, DataMovimento, DataRegistrazione, idCausale, NDocumento, "
                      "DataDocumento, IdClifor, PrezzoNetto) VALUES (?, ?, '2026-04-09', '2026-04-09', 7, '', NULL, NULL, ?)"),
          inizio(h, "BEGIN IMMEDIATE"),
          fine(h, "COMMIT")
    {
    }
    void Vendita(int v, int righe, int articoli)
    {
        inizio.Esegui();
        for (int r = 0; r < righe; ++r) {
            const QByteArray codice = Codice(Articolo(v, r, articoli)).toUtf8();
            const double q = 1 + r % 3;
            sqlite3_bind_text(leggi.st, 1, codice.constData(), -1, SQLITE_TRANSIENT);
            Controlla(sqlite3_step(leggi.st), h);
            const double giacenza = sqlite3_column_double(leggi.st, 0);
            sqlite3_reset(leggi.st);
            sqlite3_bind_double(aggiorna.st, 1, giacenza - q);
            sqlite3_bind_text(aggiorna.st, 2, codice.constData(), -1, SQLITE_TRANSIENT);
            aggiorna.Esegui();
            sqlite3_bind_text(giornale.st, 1, codice.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(giornale.st, 2, q);
            sqlite3_bind_double(giornale.st, 3, 1.23 + r / 10000.0);
            giornale.Esegui();
        }
        fine.Esegui();
    }
    sqlite3* h;
    Istruzione leggi, aggiorna, giornale, inizio, fine;
};

}  // namespace

int main(int argc, char** argv)
{
    const AvvioBanco avvio(argc, argv);
    const int articoli = avvio.Numero(1, 50000);
    const int vendite = avvio.Numero(2, 1000);
    const int righe = avvio.Numero(3, 100);
    const int perGiro = 100;
    QTemporaryDir dir;
    const QString file = NuovaDitta(dir.path());
    QTextStream out(stdout);
    {
        db::Connessione c(file);
        QElapsedTimer t;
        t.start();
        db::Transazione tr(c);
        for (int i = 0; i < articoli; ++i)
            c.Esegui(QStringLiteral("INSERT INTO Magazzino (Codice, Famiglia, Descrizione, UM, PrezzoListino, PrezzoNetto, Giacenza, "
                                    "ScortaMinima, Ricar1, Note2Descr) VALUES (?, ?, ?, 'PZ', ?, ?, 100000, 1, 30, 0)"),
                     {Codice(i), QStringLiteral("F%1").arg(i % 150, 3, 10, QLatin1Char('0')), QStringLiteral("ARTICOLO %1").arg(i),
                      10.0 + i % 50, 8.0 + i % 40});
        tr.Conferma();
        c.Esegui(QStringLiteral("ANALYZE"));
        out << articoli << " articoli creati in " << t.elapsed() << " ms" << Qt::endl;
    }
    const QString copia = dir.filePath(QStringLiteral("Grezzo.mdb"));
    QFile::copy(file, copia);

    Contesto ctx;
    ctx.ImpostaConnessione(std::make_unique<db::Connessione>(file));
    ctx.Opzioni = modOpzioni::OpzioniPredefinite();
    ctx.Opzioni.GestireGiornaleDiMagazzino = true;
    ctx.Opzioni.RegistratoreDiCassa.StampareScontrino = true;
    ctx.Opzioni.VenditaAlDettaglio.StampaDistintaArticoliVenduti = true;
    ctx.Sessione.DataDiLavoro = QDate(2026, 4, 9);
    DomandePolitica si(true);
    Dispositivi d;
    d.Scontrino = [](ListaVendita&) { return EsitoScontrino::Emesso; };
    d.Distinta = [](const ListaVendita&) {};
    d.Unita = [&ctx](const modErroriCondivisione::Operazione& op) { return modErroriCondivisione::EseguiSenzaDomande(ctx.Db(), op); };

    sqlite3* h = nullptr;
    Controlla(sqlite3_open(copia.toUtf8().constData(), &h), h);
    sqlite3_exec(h, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    ScaricoGrezzo grezzo(h);

    QList<double> nostri, basi, rapporti;
    for (int inizio = 0; inizio < vendite; inizio += perGiro) {
        QList<double> n, b;
        for (int v = inizio; v < std::min(vendite, inizio + perGiro); ++v) {
            ListaVendita l = Vendita(v, righe, articoli);
            QElapsedTimer t;
            t.start();
            Esiti avvisi;
            if (Chiudi(ctx, l, si, d, avvisi) != FineChiusura::Chiusa)
                return 1;
            n << t.nsecsElapsed() / 1e6;
            t.restart();
            grezzo.Vendita(v, righe, articoli);
            b << t.nsecsElapsed() / 1e6;
        }
        nostri += n;
        basi += b;
        rapporti << MedianaTempi(n) / MedianaTempi(b);
    }
    const qint64 movimenti = ctx.Db().Valore(QStringLiteral("SELECT COUNT(*) FROM GiornaleMagazzino")).toLongLong();
    if (movimenti != qint64(vendite) * righe)
        return 2;
    RapportoMediane(QStringLiteral("Vendita di %1 righe chiusa e scaricata").arg(righe), nostri, basi);
    std::sort(rapporti.begin(), rapporti.end());
    out << "  rapporto per giri di " << perGiro << " vendite: minimo " << QString::number(rapporti.first(), 'f', 2) << ", mediana "
        << QString::number(rapporti.at(rapporti.size() / 2), 'f', 2) << ", massimo " << QString::number(rapporti.last(), 'f', 2)
        << "; memoria " << MemoriaKb() << " kB" << Qt::endl;
    sqlite3_close(h);
    return 0;
}
