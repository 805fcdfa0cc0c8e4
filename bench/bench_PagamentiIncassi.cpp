// One confirmation of "Pagamenti/incassi" collecting many due dates of a firm with many open
// ones (its checks, then one payment article per due date and the due dates closed, in one
// durable unit), beside the same statements through the SQLite C API in one transaction on
// the same file in the same run. Each run pays due dates not paid before.
//   build/bench/bench_PagamentiIncassi [scadenze aperte, default 100000] [pagate, default 1000] [volte, default 5]

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include "bench/Banco.h"
#include "bench/ScadenzeGrezze.h"
#include "core/modErroriCondivisione.h"
#include "fiscal/PagamentiIncassi.h"
#include "platform/Messaggi.h"

namespace {

// The ledger year for the generated firm and for the session's date ranges. The payment dates are
// written out separately, "2024-12-31" in Grezzo and "31/12/2024" in main, so a change of year has
// to reach all three.
constexpr int Anno = 2024;

// The statements the posting runs for each due date: the template read once, then the
// article, its rows (the existing ones read first), the due date closed and the registration
// marked paid once none of its due dates is open.
void Grezzo(sqlite3* h, const QList<pagamenti::ScadenzaAperta>& scadenze, int modello)
{
    // Takes the write lock at once rather than at the first INSERT. SQLite does not nest
    // transactions, so the connection must have none open when this is called.
    Controlla(sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), h);
    {
        // The inner block ends the lives of the prepared statements before COMMIT runs. The
        // template's rows are stepped through only for the cost of reading them.
        Istruzione testataModello(h, "SELECT * FROM ModelliTestata WHERE idModello = ?");
        sqlite3_bind_int(testataModello.st, 1, modello);
        while (sqlite3_step(testataModello.st) == SQLITE_ROW) {
        }
        Istruzione righeModello(h, "SELECT idConto, Tipo, DareAvere FROM ModelliRighe WHERE idModello = ? ORDER BY NumeroRiga");
        sqlite3_bind_int(righeModello.st, 1, modello);
        while (sqlite3_step(righeModello.st) == SQLITE_ROW) {
        }
        // ?1 appears twice, so one bound date fills both DataArticolo and DataCompetenza.
        Istruzione testata(h, "INSERT INTO GiornaleTestata (DataArticolo, DataCompetenza, Descrizione, ContoDare, ContoAvere, Importo, "
                              "ImportoEuro, idPrimanota, Tipo, LinkPrimanotaMovimenti, idModello, nomeUtente, UltimaModifica) "
                              "VALUES (?1, ?1, 'Incasso', '001.001.002', '001.002.001', 0, ?2, ?3, 'M', ?4, ?5, 'BENCH', "
                              "'2024-12-31 10:00:00.000')");
        // An article just inserted has no rows yet, so this finds none; it stays because the
        // posting pays for the same read.
        Istruzione esistenti(h, "SELECT idRiga FROM GiornaleRighe WHERE idTestata = ? ORDER BY NumeroRiga, idRiga");
        Istruzione riga(h, "INSERT INTO GiornaleRighe (idConto, ImportoDare, ImportoAvere, ImportoDareEuro, ImportoAvereEuro, "
                           "Descrizione, IdClifor, CDC, NumeroRiga, idTestata) VALUES (?, 0, 0, ?, ?, NULL, NULL, NULL, ?, ?)");
        // The IS NULL condition makes closing a due date a one-time step: on one already paid the
        // UPDATE changes no row, which the check on sqlite3_changes then catches.
        Istruzione chiudi(h, "UPDATE PrimanotaMovimenti SET DataMovimento = ? WHERE idMovimento = ? AND DataMovimento IS NULL");
        Istruzione aperte(h, "SELECT COUNT(*) FROM PrimanotaMovimenti WHERE idPrimanota = ? AND DataMovimento IS NULL");
        Istruzione saldato(h, "UPDATE PrimanotaDocumenti SET Saldato = 'S' WHERE idPrimanota = ?");
        const char* data = "2024-12-31";
        for (const pagamenti::ScadenzaAperta& sc : scadenze) {
            const qint64 importo = sc.importo.Decimillesimi();
            sqlite3_bind_text(testata.st, 1, data, -1, SQLITE_STATIC);
            sqlite3_bind_int64(testata.st, 2, importo);
            sqlite3_bind_int(testata.st, 3, sc.idPrimanota);
            sqlite3_bind_int(testata.st, 4, sc.Link);
            sqlite3_bind_int(testata.st, 5, modello);
            testata.Esegui();
            // Read before the rows go in, since each INSERT into GiornaleRighe replaces the last
            // rowid.
            const sqlite3_int64 id = sqlite3_last_insert_rowid(h);
            sqlite3_bind_int64(esistenti.st, 1, id);
            while (sqlite3_step(esistenti.st) == SQLITE_ROW) {
            }
            // A statement that has been stepped must be reset before it can be bound again for the
            // next due date.
            sqlite3_reset(esistenti.st);
            const char* conti[] = {"001.001.002", "001.002.001"};
            for (int r = 0; r < 2; ++r) {
                sqlite3_bind_text(riga.st, 1, conti[r], -1, SQLITE_STATIC);
                // The first row carries the amount as debit, the second as credit: 500 gives (500,
                // 0) and (0, 500), so the article balances.
                sqlite3_bind_int64(riga.st, 2, r == 0 ? importo : 0);
                sqlite3_bind_int64(riga.st, 3, r == 0 ? 0 : importo);
                sqlite3_bind_int(riga.st, 4, r + 1);
                sqlite3_bind_int64(riga.st, 5, id);
                riga.Esegui();
            }
            sqlite3_bind_text(chiudi.st, 1, data, -1, SQLITE_STATIC);
            sqlite3_bind_int(chiudi.st, 2, sc.idMovimento);
            chiudi.Esegui();
            // Must follow the UPDATE directly, because another write would overwrite the count.
            // Stopping here leaves the transaction uncommitted.
            if (sqlite3_changes(h) != 1)
                qFatal("scadenza già pagata");
            // Counted after this due date is closed, so it no longer counts itself. With three
            // open and one paid, 2 remain and the registration is left alone; at 0 it is marked.
            sqlite3_bind_int(aperte.st, 1, sc.idPrimanota);
            Controlla(sqlite3_step(aperte.st), h);
            const int ancoraAperte = sqlite3_column_int(aperte.st, 0);
            sqlite3_reset(aperte.st);
            if (ancoraAperte == 0) {
                sqlite3_bind_int(saldato.st, 1, sc.idPrimanota);
                saldato.Esegui();
            }
        }
    }
    Controlla(sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr), h);
}

}  // namespace

int main(int argc, char** argv)
{
    const AvvioBanco avvio(argc, argv);
    const int scadenze = avvio.Numero(1, 100000);
    const int pagate = avvio.Numero(2, 1000);
    const int volte = avvio.Numero(3, 5);
    // Each run uses up two sets of due dates, ours and the baseline's: the defaults need 2 * 1000
    // * 5 = 10000. This also keeps the step between picks at 2 * volte or more, on which the index
    // below relies.
    if (2 * pagate * volte > scadenze) {
        QTextStream(stderr) << "servono almeno " << 2 * pagate * volte << " scadenze aperte" << Qt::endl;
        return 1;
    }

    DittaNuova ditta;
    db::Connessione& c = ditta.c;
    Contesto& ctx = ditta.ctx;
    const scadenzegrezze::Ditta generata = scadenzegrezze::Genera(c.Motore(), scadenze, Anno, 500);
    DatiSessioneT& s = ctx.Sessione;
    s.AnnoContabile = s.AnnoIVA = Anno;
    s.DataIniContabile = s.DataIniIVA = QDate(Anno, 1, 1);
    s.DataFinContabile = s.DataFinIVA = QDate(Anno, 12, 31);
    s.DataDiLavoro = QDate(Anno, 12, 31);

    QElapsedTimer t;
    t.start();
    // Read once and not refreshed, so later runs still see due dates paid since; only the choice
    // of indexes keeps them from being picked again.
    const QList<pagamenti::ScadenzaAperta> aperte = pagamenti::ScadenzeAperte(c, pagamenti::Lato::Vendite);
    const double msElenco = t.nsecsElapsed() / 1e6;
    const QList<pagamenti::VoceModello> modelli = pagamenti::ModelliPerLato(c, pagamenti::Lato::Vendite);
    // The size check keeps the indexes below in range, and the template check makes both sides
    // post with the same one.
    if (aperte.size() != scadenze || modelli.isEmpty() || modelli.first().idModello != generata.modelloIncasso)
        qFatal("ditta non preparata");

    QList<double> nostri, grezzi;
    for (int v = 0; v < volte; ++v) {
        // Due dates spread over the list, as a user picks them; ours and the baseline's apart.
        QList<pagamenti::ScadenzaAperta> nostre, loro;
        for (int i = 0; i < pagate; ++i) {
            // With the defaults the step is 100: run 0 takes 0, 100, 200 for ours and 1, 101, 201
            // for the baseline, run 1 takes 2, 102 and 3, 103. The offsets reach 2 * volte - 1 at
            // most, below the step, so no due date is picked twice.
            const int k = (i * (scadenze / pagate)) + 2 * v;
            nostre << aperte.at(k);
            loro << aperte.at(k + 1);
        }
        pagamenti::Pagamenti p;
        p.selezionate = nostre;
        p.modello = modelli.first();
        p.data = QStringLiteral("31/12/2024");
        p.descrizione = QStringLiteral("Incasso");

        // Building the lists is left out of the time; the checks and the write are both in it.
        t.restart();
        DomandePolitica si(true);
        if (!p.Valida(ctx, si).Valido())
            qFatal("conferma rifiutata");
        // Set from inside the unit and still false if the posting did not register, so it is
        // tested along with the unit's own result.
        bool scritto = false;
        const bool ok = modErroriCondivisione::EseguiSenzaDomande(
            c, [&](modErroriCondivisione::Scrittura& w) { scritto = pagamenti::RegistraPagamentiIncassi(w, ctx, p).Registrati(); });
        nostri << t.nsecsElapsed() / 1e6;
        if (!ok || !scritto)
            qFatal("pagamenti non registrati");

        t.restart();
        Grezzo(c.Motore(), loro, generata.modelloIncasso);
        grezzi << t.nsecsElapsed() / 1e6;
    }
    // Counts over the whole table, so it holds only if the generated firm starts with no due date
    // paid. The defaults must end at 10000.
    const int pagateInTutto =
        c.Valore(QStringLiteral("SELECT COUNT(*) FROM PrimanotaMovimenti WHERE DataMovimento IS NOT NULL")).toInt();
    if (pagateInTutto != 2 * pagate * volte)
        qFatal("scadenze pagate: %d", pagateInTutto);

    QTextStream out(stdout);
    out << scadenze << " scadenze aperte, " << pagate << " incassate con una conferma (elenco delle aperte letto in "
        << QString::number(msElenco, 'f', 1) << " ms)" << Qt::endl;
    Riporta(QStringLiteral("  Valida e RegistraPagamentiIncassi in una unità"), nostri);
    Riporta(QStringLiteral("  le stesse istruzioni con l'API C di SQLite    "), grezzi);
    RapportoMediane(QStringLiteral("  conferma"), nostri, grezzi);
    return 0;
}
