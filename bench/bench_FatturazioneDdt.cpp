// The deferred invoicing of delivery notes on the generator's firm: 10,000 open notes of 20 rows
// for 1,000 clients billed plain, one durable unit per client; beside a baseline that reads the
// same open notes' headers and rows and writes the same invoice headers, rows, note marks,
// counters, registrations, VAT rows, due dates and journal rows as plain prepared statements
// through the SQLite C API with one durable commit per client. Each run works on a fresh copy
// of the same firm, the engine's runs alternated with the baseline's; CPU and wall times.
// Then one client with 500 notes of 40 rows: its grouped composition against its plain one.
// Run it from a folder in memory (/dev/shm) to leave the disk's syncs out of the figures.
//   build/bench/bench_FatturazioneDdt [bolle, 10000] [clienti, 1000] [volte, 3] [copia della ditta dopo la prima fatturazione]

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <ctime>

#include "bench/Banco.h"
#include "tools/GeneraDitta.h"
#include "bench/SqliteGrezzo.h"
#include "core/modLetture.h"
#include "documents/FatturazioneDdt.h"
#include "platform/Messaggi.h"

using modErroriCondivisione::Scrittura;

namespace {

// The first constant shapes the March notes billed by both sides; the other two shape the April
// notes of the one big client, 500 x 40 = 20000 rows.
constexpr int RighePerBolla = 20;
constexpr int BolleGrandi = 500;
constexpr int RigheBollaGrande = 40;

// Notes of March 2025 (or April for the big client), numbered from `primo`; rows drawn from 60
// articles at two prices, so that a grouped invoice merges many of them.
void ScriviBolle(db::Connessione& c, const QList<qint32>& clienti, int bolle, int righe, int primo, const QDate& data)
{
    modErroriCondivisione::EseguiSenzaDomande(c, [&](Scrittura& s) {
        for (int i = 0; i < bolle; ++i) {
            // Clients are served in turn, so 10000 notes over 1000 clients give ten each. Adding i
            // % 28 days to the first of the month keeps the date inside it, at most on the 28th.
            s.Esegui(QStringLiteral("INSERT INTO TestataBolle (Numero, Anno, Data, IdClifor, Moneta, DescrizioneEstesa, "
                                    "PrezziUnitariIVACompresa, TipoCalcoloImportoRighe, FatturareDDT, UltimaModifica) "
                                    "VALUES (?, 2025, ?, ?, 'E', 'N', 'N', 1, 'S', '2025-03-01 10:00:00.000')"),
                     {primo + i, data.addDays(i % 28).toString(Qt::ISODate), clienti.at(i % clienti.size())});
            // Read before the rows, whose own inserts would change the last id.
            const qint64 id = s.Connessione().UltimoId();
            for (int r = 0; r < righe; ++r) {
                // Consecutive notes start seven articles apart and wrap at 60: note 10, row 5
                // gives 75 % 60 = 15. The price follows the article, 10 for even and 12.5 for odd,
                // so the same article has the same price in every note and its rows can be merged.
                const int articolo = (i * 7 + r) % 60;
                s.Esegui(QStringLiteral("INSERT INTO RigheBolle (idDocumento, NumeroRiga, Codice, Descrizione, quantita, Prezzo, "
                                        "sconto, UM, idTabIVA) VALUES (?, ?, ?, ?, ?, ?, 0, 'PZ', 22)"),
                         {id, r + 1, QStringLiteral("ART%1").arg(articolo, 4, 10, QLatin1Char('0')),
                          QStringLiteral("Articolo di prova %1").arg(articolo), 1 + r % 5, 10.0 + (articolo % 2) * 2.5});
            }
        }
    });
}

// The firm under test with its own connection and context. The context borrows the address of c,
// so c is declared first: it is built before the context and destroyed after it.
struct DittaBanco {
    db::Connessione c;
    Contesto ctx;
    generaditta::Anagrafica anagrafica;

    // Copia runs while the argument of c is evaluated, so the file exists and is writable before
    // the connection opens it.
    DittaBanco(const QString& file, int clienti) : c(Copia(file))
    {
        ctx.PrestaConnessione(&c);
        // The currency is set both in the global options and in the context's. It is the same E
        // that the notes and the raw invoice headers carry.
        OpzioniProgramma.MonetaDefault = ctx.Opzioni.MonetaDefault = QStringLiteral("E");
        generaditta::Parametri p;
        p.PrimoAnno = 2025;
        p.Anni = 1;
        p.Clienti = clienti;
        // The generator starts from the seed in the parameters, so the same parameters draw the
        // same numbers.
        QRandomGenerator g(p.Seme);
        anagrafica = generaditta::PreparaDittaFatture(ctx, p, g);
    }
    // Static because it is called before the members exist. It returns its own argument so that
    // the copy can be made inside the initializer.
    static const QString& Copia(const QString& f)
    {
        QFile::copy(QStringLiteral(BREVIX_MODELLO_BENCH), f);
        QFile::setPermissions(f, QFile::ReadOwner | QFile::WriteOwner);
        return f;
    }
    FatturazioneDdt::Richiesta Richiesta(const QString& ini, const QString& fin, bool raggruppa)
    {
        DomandePolitica si(true);
        Esiti esiti;
        const auto r = FatturazioneDdt::Controlla(ctx, {ini, fin, fin, raggruppa, false}, si, esiti);
        // A refused request ends the process with the collected messages, so the dereference below
        // is reached only with a value.
        if (!r)
            qFatal("richiesta rifiutata: %s", qPrintable(esiti.Messaggi().join(u'|')));
        return *r;
    }
};

// CPU milliseconds of this process so far: the figure a loaded machine disturbs least.
double CpuMs()
{
    timespec t{};
    // This clock counts the processor time of all the process's threads and leaves out time spent
    // waiting for the disk. Two seconds and 500000000 ns give 2500 ms.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// One run's wall and CPU milliseconds.
struct Tempi {
    double parete = 0, cpu = 0;
};

// Runs the work once and returns both figures. The CPU reading is taken just inside the wall
// clock's start, and the braces evaluate left to right, so the wall time is read first at the end.
template <class F>
Tempi Misura(F&& lavoro)
{
    QElapsedTimer t;
    t.start();
    const double cpu = CpuMs();
    lavoro();
    return {double(t.nsecsElapsed()) / 1e6, CpuMs() - cpu};
}

// A note's row as read back for its invoice.
struct RigaLetta {
    QByteArray codice, descrizione, um, scontoTxt;
    double quantita = 0, prezzo = 0, sconto = 0;
    int iva = 0;
    // True by default for the heading rows, which set only a description: they are written with a
    // NULL rate and zero amounts, while rows read from a note overwrite it.
    bool senzaIva = true;
};

// The bytes are not copied, so the array passed in must stay alive and unchanged until the
// statement has run. In Grezzo the list of rows guarantees this. The flag turns empty text into
// NULL and is used for ScontoTxt only.
void LegaTesto(sqlite3_stmt* st, int i, const QByteArray& t, bool nulloSeVuoto)
{
    if (nulloSeVuoto && t.isEmpty())
        sqlite3_bind_null(st, i);
    else
        sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_STATIC);
}

QByteArray TestoColonna(sqlite3_stmt* st, int i)
{
    // Copies the bytes out, since SQLite's pointer ends with the next step or reset. A NULL column
    // gives a null pointer with length 0, hence an empty array.
    return QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
}

// What the engine must read and write for each client, as prepared statements with one durable
// commit per client: the clients of the period; in each unit their open notes' headers and
// rows, counters, invoice header, rows (a heading per note, then its rows as read), marks,
// registration, VAT row, due date, article and its three rows.
void Grezzo(const QString& file, int modello)
{
    sqlite3* db = nullptr;
    Controlla(sqlite3_open(QFile::encodeName(file).constData(), &db), db);
    // Foreign keys are a setting of each connection and have to be turned on here. FULL makes each
    // commit wait for its sync, which is what makes one commit per client durable.
    Controlla(sqlite3_exec(db, "PRAGMA foreign_keys = ON; PRAGMA synchronous = FULL", nullptr, nullptr, nullptr), db);
    // The counters are later changed with UPDATE, which does nothing on a missing row, so both
    // rows must exist first. Existing ones are left as they are.
    Controlla(sqlite3_exec(db, "INSERT OR IGNORE INTO ProgrDocumenti (Anno, TipoDocumento, Progressivo) VALUES (2025, 'F_', 0), "
                               "(2025, 'IVA_VEND', 0)", nullptr, nullptr, nullptr), db);
// The condition for an open March note, shared by the client list and the note query so that they
// agree. The upper limit is exclusive, which keeps out the big client's notes starting on 1 April.
#define APERTE "idFattura IS NULL AND idFattAcc IS NULL AND FatturareDDT = 'S' AND Data >= '2025-03-01' AND Data < '2025-04-01'"
    QList<qint32> clienti;
    {
        // The prefix b. reaches only the first name of the condition; the others are unqualified
        // and must not exist in CliFor too, or the join becomes ambiguous. The block ends this
        // statement before the first unit begins.
        Istruzione elenco(db, "SELECT DISTINCT b.idCliFor, f.NomeAbituale FROM TestataBolle b JOIN CliFor f ON f.idCliFor = b.idCliFor "
                              "WHERE b." APERTE " ORDER BY f.NomeAbituale, b.idCliFor");
        while (sqlite3_step(elenco.st) == SQLITE_ROW)
            clienti << sqlite3_column_int(elenco.st, 0);
    }
    Istruzione inizia(db, "BEGIN IMMEDIATE"), conferma(db, "COMMIT");
    Istruzione bolle(db, "SELECT IdDocumento, Numero, Data FROM TestataBolle WHERE idCliFor = ? AND " APERTE " ORDER BY Anno, Numero");
    Istruzione righeBolla(db, "SELECT Codice, Descrizione, quantita, Prezzo, sconto, UM, idTabIVA, ScontoTxt FROM RigheBolle "
                              "WHERE idDocumento = ? ORDER BY NumeroRiga");
#undef APERTE
    Istruzione contatore(db, "UPDATE ProgrDocumenti SET Progressivo = ? WHERE Anno = 2025 AND TipoDocumento = ?");
    // Amounts are fixed in the text: the baseline pays for writing a header but not for computing
    // totals, which is part of the engine's work.
    Istruzione testata(db, "INSERT INTO TestataFatture (Numero, Anno, Data, IdClifor, Moneta, DescrizioneEstesa, PrezziUnitariIVACompresa, "
                           "TipoCalcoloImportoRighe, UltimaModifica, ImportoVoci, ImportoIVA, ImportoTotale, TipoDocumento, SpeseBanca, "
                           "SpeseTrasporto) VALUES (?, 2025, '2025-03-31', ?, 'E', 'N', 'N', 1, '2025-03-31 10:00:00.000', 1000.5, "
                           "220.11, 1000.5, 'F', 0, 0)");
    Istruzione riga(db, "INSERT INTO RigheFatture (idDocumento, NumeroRiga, Codice, Descrizione, quantita, Prezzo, sconto, UM, idTabIVA, "
                        "ScontoTxt) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Istruzione marca(db, "UPDATE TestataBolle SET idFattura = ? WHERE IdDocumento = ?");
    // Built once, like the statements above, and called once per client at the end of the unit.
    VenditaGrezza vendita(db, 2025, "2025-03-31", "2025-04-30");
    struct Bolla {
        qint32 id, numero;
        QByteArray data;
    };
    QList<Bolla> lette;
    QList<RigaLetta> righe;
    int numero = 0;
    for (const qint32 cliente : clienti) {
        // The write lock is taken before the notes are read, so no other connection can change
        // them between the reading and the commit.
        inizia.Esegui();
        lette.clear();
        sqlite3_bind_int(bolle.st, 1, cliente);
        while (sqlite3_step(bolle.st) == SQLITE_ROW)
            lette.append({sqlite3_column_int(bolle.st, 0), sqlite3_column_int(bolle.st, 1), TestoColonna(bolle.st, 2)});
        // A statement stepped by hand must be reset before it can be bound again for the next
        // client.
        sqlite3_reset(bolle.st);
        righe.clear();
        for (const Bolla& b : lette) {
            const QByteArray d = b.data;
            RigaLetta intestazione;
            // The stored date is cut by position: note 5 of 2025-03-05 gives "Nostro d.d.t. n. 5
            // del 05/03/2025:". With ten notes of 20 rows, an invoice has 10 x 21 = 210 rows.
            intestazione.descrizione = "Nostro d.d.t. n. " + QByteArray::number(b.numero) + " del " + d.mid(8, 2) + '/' + d.mid(5, 2) + '/'
                                       + d.left(4) + ':';
            righe.append(intestazione);
            sqlite3_bind_int(righeBolla.st, 1, b.id);
            while (sqlite3_step(righeBolla.st) == SQLITE_ROW) {
                sqlite3_stmt* st = righeBolla.st;
                RigaLetta r;
                r.codice = TestoColonna(st, 0);
                r.descrizione = TestoColonna(st, 1);
                r.quantita = sqlite3_column_double(st, 2);
                r.prezzo = sqlite3_column_double(st, 3);
                r.sconto = sqlite3_column_double(st, 4);
                r.um = TestoColonna(st, 5);
                // The type is asked before the value because a NULL rate reads as 0 through
                // column_int, and only the type tells the two apart.
                r.senzaIva = sqlite3_column_type(st, 6) == SQLITE_NULL;
                r.iva = sqlite3_column_int(st, 6);
                r.scontoTxt = TestoColonna(st, 7);
                righe.append(std::move(r));
            }
            sqlite3_reset(righeBolla.st);
        }
        ++numero;
        // Both counters receive the same number, so invoice and VAT register advance together: the
        // third client sets both to 3.
        for (const char* codice : {"F_", "IVA_VEND"}) {
            sqlite3_bind_int(contatore.st, 1, numero);
            sqlite3_bind_text(contatore.st, 2, codice, -1, SQLITE_STATIC);
            contatore.Esegui();
        }
        sqlite3_bind_int(testata.st, 1, numero);
        sqlite3_bind_int(testata.st, 2, cliente);
        testata.Esegui();
        // Kept in a variable because the row inserts that follow move the last rowid; rows, note
        // marks and registration all refer to it.
        const sqlite3_int64 doc = sqlite3_last_insert_rowid(db);
        int n = 0;
        for (const RigaLetta& r : righe) {
            sqlite3_bind_int64(riga.st, 1, doc);
            // Numbering restarts at 1 for each invoice and counts the headings as well, in the
            // order in which the rows were read.
            sqlite3_bind_int(riga.st, 2, ++n);
            LegaTesto(riga.st, 3, r.codice, false);
            LegaTesto(riga.st, 4, r.descrizione, false);
            sqlite3_bind_double(riga.st, 5, r.quantita);
            sqlite3_bind_double(riga.st, 6, r.prezzo);
            sqlite3_bind_double(riga.st, 7, r.sconto);
            LegaTesto(riga.st, 8, r.um, false);
            if (r.senzaIva)
                sqlite3_bind_null(riga.st, 9);
            else
                sqlite3_bind_int(riga.st, 9, r.iva);
            LegaTesto(riga.st, 10, r.scontoTxt, true);
            riga.Esegui();
        }
        // Setting idFattura takes the notes out of the open condition. It is done in the same
        // transaction as the invoice, so a note is never marked without its invoice being there.
        for (const Bolla& b : lette) {
            sqlite3_bind_int64(marca.st, 1, doc);
            sqlite3_bind_int(marca.st, 2, b.id);
            marca.Esegui();
        }
        const QByteArray testo = QByteArray::number(numero) + "/2025";
        vendita.Scrivi(testo, numero, cliente, modello, doc);
        conferma.Esegui();
    }
    sqlite3_close(db);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    GestoreSilenzioso silenzioso;
    Messaggi::ImpostaGestore(&silenzioso);
    const QStringList a = app.arguments();
    const int bolle = a.size() > 1 ? a.at(1).toInt() : 10000;
    const int nClienti = a.size() > 2 ? a.at(2).toInt() : 1000;
    const int volte = a.size() > 3 ? std::max(1, a.at(3).toInt()) : 3;
    const QString conserva = a.value(4);
    // Created under the current directory, so the folder the program is started from decides which
    // disk the figures include.
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/bench_FatturazioneDdt-XXXXXX"));
    const QString file = dir.filePath(QStringLiteral("Brevix.mdb")), pronta = dir.filePath(QStringLiteral("Pronta.mdb"));
    const QString motore = dir.filePath(QStringLiteral("Motore.mdb")), grezzo = dir.filePath(QStringLiteral("Grezzo.mdb"));
    QTextStream out(stdout);

    DittaBanco b(file, nClienti);
    const QList<qint32> clienti = b.anagrafica.clienti.mid(0, nClienti);
    ScriviBolle(b.c, clienti, bolle, RighePerBolla, 1, QDate(2025, 3, 1));
    const qint32 grande = clienti.first();
    // Numbering continues after the March notes, from 10001 with the defaults, so no number is
    // repeated in the year. The April dates keep these notes out of the March billing.
    ScriviBolle(b.c, {grande}, BolleGrandi, RigheBollaGrande, bolle + 1, QDate(2025, 4, 1));
    // Moves the write-ahead log into the database file. The next line copies that file alone, and
    // rows still in the log would be absent from the copy.
    b.c.Esegui(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    CopiaScrivibile(file, pronta);

    // The grouped composition of the big client against its plain one (reads only).
    const auto componi = [&](bool raggruppa) {
        const FatturazioneDdt::Richiesta r = b.Richiesta(QStringLiteral("01/04/2025"), QStringLiteral("30/04/2025"), raggruppa);
        const Nominativo cliente = modLetture::LeggiCliFor(b.ctx, grande).value_or(Nominativo());
        const QList<FatturazioneDdt::Bolla> elenco = FatturazioneDdt::BolleCliente(b.c, r, grande);
        // The request, the client, the notes and the rates are loaded once before the loop, so the
        // five timings cover the call to Componi and not this preparation.
        const auto aliquote = modImportiRiga::AliquoteDaArchivio(b.c);
        QList<double> tempi;
        qsizetype righe = 0;
        for (int i = 0; i < 5; ++i) {
            QElapsedTimer t;
            t.start();
            righe = FatturazioneDdt::Componi(b.ctx, r, cliente, elenco, aliquote).Voci.size();
            tempi << double(t.nsecsElapsed()) / 1e6;
        }
        return std::pair{MedianaTempi(tempi), righe};
    };
    const auto [semplice, righeSemplice] = componi(false);
    const auto [raggruppata, righeRaggruppata] = componi(true);

    // The plain run over March, one unit per client, each run on a fresh copy of the firm,
    // alternated with the baseline on another copy.
    QList<double> pareteMotore, cpuMotore, pareteGrezzo, cpuGrezzo;
    qsizetype clientiMarzo = 0;
    qint64 righeFatture = 0;
    int fatture = 0;
    bool esatto = true;
    const qint64 memoriaPrima = MemoriaKb();
    for (int v = 0; v < volte; ++v) {
        // Billing marks the notes, so a second run on the same file would find none open. Each
        // round therefore starts again from the untouched copy.
        CopiaScrivibile(pronta, motore);
        {
            // The block closes this connection before the file is copied to the kept name or
            // replaced in the next round.
            db::Connessione c(motore);
            b.ctx.PrestaConnessione(&c);
            const FatturazioneDdt::Richiesta marzo = b.Richiesta(QStringLiteral("01/03/2025"), QStringLiteral("31/03/2025"), false);
            FatturazioneDdt::Risultato fatto;
            // The search for the clients is inside the measure because Grezzo makes the same
            // search in its own time.
            const Tempi t = Misura([&] {
                const QList<FatturazioneDdt::Cliente> elenco = FatturazioneDdt::Clienti(c, marzo);
                clientiMarzo = elenco.size();
                // The engine hands each unit of work to this callback, which runs it on the
                // connection of the current copy without questions to a user.
                fatto = FatturazioneDdt::Esegui(b.ctx, marzo, elenco, [&](const modErroriCondivisione::Operazione& op) {
                    return modErroriCondivisione::EseguiSenzaDomande(c, op);
                });
            });
            pareteMotore << t.parete;
            cpuMotore << t.cpu;
            fatture = fatto.Fatture;
            // Stays true only if each run produced exactly one invoice per client found; a single
            // mismatch is remembered to the end.
            esatto = esatto && fatto.Fatture == clientiMarzo;
            righeFatture = c.Valore(QStringLiteral("SELECT COUNT(*) FROM RigheFatture")).toLongLong();
            // The context must go back to the firm's own connection before c is destroyed at the
            // end of the block, or it would keep a dangling pointer.
            b.ctx.PrestaConnessione(&b.c);
        }
        // Only the first round's result is kept, and only when a fourth argument names a file.
        if (v == 0 && !conserva.isEmpty())
            CopiaScrivibile(motore, conserva);
        CopiaScrivibile(pronta, grezzo);
        // The baseline opens its own connection and prepares its statements inside the measure, on
        // a copy equal to the one the engine started from.
        const Tempi g = Misura([&] { Grezzo(grezzo, b.anagrafica.modelli.vendite.first()); });
        pareteGrezzo << g.parete;
        cpuGrezzo << g.cpu;
    }
    const qint64 memoriaDopo = MemoriaKb();

    out << "Fatturazione differita: " << bolle << " d.d.t. di " << RighePerBolla << " righe, " << clientiMarzo << " clienti, "
        << fatture << " fatture (" << righeFatture << " righe di fattura), " << volte << " volte alternate" << Qt::endl;
    out << "  base: SQLite diretto, le stesse letture dei d.d.t. e le stesse scritture con un COMMIT per cliente" << Qt::endl;
    Riporta(QStringLiteral("  motore, CPU"), cpuMotore);
    Riporta(QStringLiteral("  base, CPU  "), cpuGrezzo);
    Riporta(QStringLiteral("  motore, tempo"), pareteMotore);
    Riporta(QStringLiteral("  base, tempo  "), pareteGrezzo);
    Rapporti(QStringLiteral("  CPU"), cpuMotore, cpuGrezzo);
    Rapporti(QStringLiteral("  tempo"), pareteMotore, pareteGrezzo);
    // The targets are printed for the reader and not checked; a slow run still ends normally.
    out << "  obiettivo: CPU entro 1,3 volte la base" << Qt::endl;
    out << "  memoria: " << memoriaPrima << " kB prima delle esecuzioni, " << memoriaDopo << " kB dopo" << Qt::endl;
    out << "Un cliente con " << BolleGrandi << " d.d.t. di " << RigheBollaGrande << " righe, composizione (mediana di 5):" << Qt::endl;
    out << "  semplice: " << QString::number(semplice, 'f', 1) << " ms (" << righeSemplice << " righe)" << Qt::endl;
    out << "  raggruppata: " << QString::number(raggruppata, 'f', 1) << " ms (" << righeRaggruppata << " righe)" << Qt::endl;
    out << "  rapporto raggruppata/semplice: " << QString::number(raggruppata / semplice, 'f', 2) << " (obiettivo: entro 1,5)" << Qt::endl;
    // The exit code depends only on the invoice counts, not on the times.
    return esatto ? 0 : 1;
}
