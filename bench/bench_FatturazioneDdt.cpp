// The deferred invoicing of delivery notes on the generator's firm: 10,000 open notes of 20 rows
// for 1,000 clients billed plain, one durable unit per client; beside the same invoice headers,
// rows, note marks, counters, registrations, VAT rows, due dates and journal rows written as
// plain prepared statements through the SQLite C API with one durable commit per client (a copy
// of the same firm, same run). Then one client with 500 notes of 40 rows: its grouped
// composition against its plain one.
//   build/bench/bench_FatturazioneDdt [bolle, 10000] [clienti, 1000]

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include "bench/Banco.h"
#include "tools/GeneraDitta.h"
#include "bench/SqliteGrezzo.h"
#include "core/modLetture.h"
#include "documents/FatturazioneDdt.h"
#include "platform/Messaggi.h"

using modErroriCondivisione::Scrittura;

namespace {

constexpr int RighePerBolla = 20;
constexpr int BolleGrandi = 500;
constexpr int RigheBollaGrande = 40;

// Notes of March 2025 (or April for the big client), numbered from `primo`; rows drawn from 60
// articles at two prices, so that a grouped invoice merges many of them.
void ScriviBolle(db::Connessione& c, const QList<qint32>& clienti, int bolle, int righe, int primo, const QDate& data)
{
    modErroriCondivisione::EseguiSenzaDomande(c, [&](Scrittura& s) {
        for (int i = 0; i < bolle; ++i) {
            s.Esegui(QStringLiteral("INSERT INTO TestataBolle (Numero, Anno, Data, IdClifor, Moneta, DescrizioneEstesa, "
                                    "PrezziUnitariIVACompresa, TipoCalcoloImportoRighe, FatturareDDT, UltimaModifica) "
                                    "VALUES (?, 2025, ?, ?, 'E', 'N', 'N', 1, 'S', '2025-03-01 10:00:00.000')"),
                     {primo + i, data.addDays(i % 28).toString(Qt::ISODate), clienti.at(i % clienti.size())});
            const qint64 id = s.Connessione().UltimoId();
            for (int r = 0; r < righe; ++r) {
                const int articolo = (i * 7 + r) % 60;
                s.Esegui(QStringLiteral("INSERT INTO RigheBolle (idDocumento, NumeroRiga, Codice, Descrizione, quantita, Prezzo, "
                                        "sconto, UM, idTabIVA) VALUES (?, ?, ?, ?, ?, ?, 0, 'PZ', 22)"),
                         {id, r + 1, QStringLiteral("ART%1").arg(articolo, 4, 10, QLatin1Char('0')),
                          QStringLiteral("Articolo di prova %1").arg(articolo), 1 + r % 5, 10.0 + (articolo % 2) * 2.5});
            }
        }
    });
}

struct DittaBanco {
    db::Connessione c;
    Contesto ctx;
    generaditta::Anagrafica anagrafica;

    DittaBanco(const QString& file, int clienti) : c(Copia(file))
    {
        ctx.PrestaConnessione(&c);
        OpzioniProgramma.MonetaDefault = ctx.Opzioni.MonetaDefault = QStringLiteral("E");
        generaditta::Parametri p;
        p.PrimoAnno = 2025;
        p.Anni = 1;
        p.Clienti = clienti;
        QRandomGenerator g(p.Seme);
        anagrafica = generaditta::PreparaDittaFatture(ctx, p, g);
    }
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
        if (!r)
            qFatal("richiesta rifiutata: %s", qPrintable(esiti.Messaggi().join(u'|')));
        return *r;
    }
};

// What the engine writes for each client, as prepared statements with one durable commit per
// client: counters, header, rows (headings and note rows), marks, registration, VAT row, due
// date, article and its three rows.
double Grezzo(const QString& file, int righePerBolla, int modello)
{
    sqlite3* db = nullptr;
    Controlla(sqlite3_open(QFile::encodeName(file).constData(), &db), db);
    Controlla(sqlite3_exec(db, "PRAGMA foreign_keys = ON; PRAGMA synchronous = FULL", nullptr, nullptr, nullptr), db);
    QList<std::pair<qint32, QList<qint32>>> clienti;
    {
        sqlite3_stmt* st = nullptr;
        Controlla(sqlite3_prepare_v2(db, "SELECT IdClifor, IdDocumento FROM TestataBolle WHERE idFattura IS NULL AND Data < '2025-04-01' "
                                         "ORDER BY IdClifor, Numero", -1, &st, nullptr), db);
        while (sqlite3_step(st) == SQLITE_ROW) {
            const qint32 cliente = sqlite3_column_int(st, 0);
            if (clienti.isEmpty() || clienti.last().first != cliente)
                clienti.append(std::pair<qint32, QList<qint32>>(cliente, {}));
            clienti.last().second << sqlite3_column_int(st, 1);
        }
        sqlite3_finalize(st);
    }
    Controlla(sqlite3_exec(db, "INSERT OR IGNORE INTO ProgrDocumenti (Anno, TipoDocumento, Progressivo) VALUES (2025, 'F_', 0), "
                               "(2025, 'IVA_VEND', 0)", nullptr, nullptr, nullptr), db);
    Istruzione inizia(db, "BEGIN IMMEDIATE"), conferma(db, "COMMIT");
    Istruzione contatore(db, "UPDATE ProgrDocumenti SET Progressivo = ? WHERE Anno = 2025 AND TipoDocumento = ?");
    Istruzione testata(db, "INSERT INTO TestataFatture (Numero, Anno, Data, IdClifor, Moneta, DescrizioneEstesa, PrezziUnitariIVACompresa, "
                           "TipoCalcoloImportoRighe, UltimaModifica, ImportoVoci, ImportoIVA, ImportoTotale, TipoDocumento, SpeseBanca, "
                           "SpeseTrasporto) VALUES (?, 2025, '2025-03-31', ?, 'E', 'N', 'N', 1, '2025-03-31 10:00:00.000', 1000.5, "
                           "220.11, 1000.5, 'F', 0, 0)");
    Istruzione riga(db, "INSERT INTO RigheFatture (idDocumento, NumeroRiga, Codice, Descrizione, quantita, Prezzo, sconto, UM, idTabIVA) "
                        "VALUES (?, ?, ?, ?, ?, ?, 0, 'PZ', 22)");
    Istruzione marca(db, "UPDATE TestataBolle SET idFattura = ? WHERE IdDocumento = ?");
    VenditaGrezza vendita(db, 2025, "2025-03-31", "2025-04-30");
    QElapsedTimer t;
    t.start();
    int numero = 0;
    for (const auto& [cliente, bolle] : clienti) {
        inizia.Esegui();
        ++numero;
        for (const char* codice : {"F_", "IVA_VEND"}) {
            sqlite3_bind_int(contatore.st, 1, numero);
            sqlite3_bind_text(contatore.st, 2, codice, -1, SQLITE_STATIC);
            contatore.Esegui();
        }
        sqlite3_bind_int(testata.st, 1, numero);
        sqlite3_bind_int(testata.st, 2, cliente);
        testata.Esegui();
        const sqlite3_int64 doc = sqlite3_last_insert_rowid(db);
        int n = 0;
        for (const qint32 bolla : bolle) {
            const QByteArray intestazione = QStringLiteral("Nostro d.d.t. n. %1 del 05/03/2025:").arg(bolla).toUtf8();
            sqlite3_bind_int64(riga.st, 1, doc);
            sqlite3_bind_int(riga.st, 2, ++n);
            sqlite3_bind_null(riga.st, 3);
            sqlite3_bind_text(riga.st, 4, intestazione.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(riga.st, 5, 0);
            sqlite3_bind_double(riga.st, 6, 0);
            riga.Esegui();
            for (int r = 0; r < righePerBolla; ++r) {
                const int art = (bolla * 7 + r) % 60;
                const QByteArray codice = QStringLiteral("ART%1").arg(art, 4, 10, QLatin1Char('0')).toUtf8();
                const QByteArray descrizione = QStringLiteral("Articolo di prova %1").arg(art).toUtf8();
                sqlite3_bind_int64(riga.st, 1, doc);
                sqlite3_bind_int(riga.st, 2, ++n);
                sqlite3_bind_text(riga.st, 3, codice.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(riga.st, 4, descrizione.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_double(riga.st, 5, 1 + r % 5);
                sqlite3_bind_double(riga.st, 6, 10.0 + (art % 2) * 2.5);
                riga.Esegui();
            }
            sqlite3_bind_int64(marca.st, 1, doc);
            sqlite3_bind_int(marca.st, 2, bolla);
            marca.Esegui();
        }
        const QByteArray testo = QStringLiteral("%1/2025").arg(numero).toUtf8();
        vendita.Scrivi(testo, numero, cliente, modello, doc);
        conferma.Esegui();
    }
    const double ms = double(t.nsecsElapsed()) / 1e6;
    sqlite3_close(db);
    return ms;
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
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/bench_FatturazioneDdt-XXXXXX"));
    const QString file = dir.filePath(QStringLiteral("Brevix.mdb")), copia = dir.filePath(QStringLiteral("Grezzo.mdb"));
    QTextStream out(stdout);

    DittaBanco b(file, nClienti);
    const QList<qint32> clienti = b.anagrafica.clienti.mid(0, nClienti);
    ScriviBolle(b.c, clienti, bolle, RighePerBolla, 1, QDate(2025, 3, 1));
    const qint32 grande = clienti.first();
    ScriviBolle(b.c, {grande}, BolleGrandi, RigheBollaGrande, bolle + 1, QDate(2025, 4, 1));
    b.c.Esegui(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    QFile::copy(file, copia);

    // The grouped composition of the big client against its plain one (reads only).
    const auto componi = [&](bool raggruppa) {
        const FatturazioneDdt::Richiesta r = b.Richiesta(QStringLiteral("01/04/2025"), QStringLiteral("30/04/2025"), raggruppa);
        const Nominativo cliente = modLetture::LeggiCliFor(b.ctx, grande).value_or(Nominativo());
        const QList<FatturazioneDdt::Bolla> elenco = FatturazioneDdt::BolleCliente(b.c, r, grande);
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

    // The plain run over March: one unit per client.
    const FatturazioneDdt::Richiesta marzo = b.Richiesta(QStringLiteral("01/03/2025"), QStringLiteral("31/03/2025"), false);
    QElapsedTimer t;
    t.start();
    const QList<FatturazioneDdt::Cliente> elenco = FatturazioneDdt::Clienti(b.c, marzo);
    const FatturazioneDdt::Risultato fatto = FatturazioneDdt::Esegui(b.ctx, marzo, elenco, [&](const modErroriCondivisione::Operazione& op) {
        return modErroriCondivisione::EseguiSenzaDomande(b.c, op);
    });
    const double motore = double(t.nsecsElapsed()) / 1e6;
    const qint64 righeFatture = b.c.Valore(QStringLiteral("SELECT COUNT(*) FROM RigheFatture")).toLongLong();
    const double grezzo = Grezzo(copia, RighePerBolla, b.anagrafica.modelli.vendite.first());

    out << "Fatturazione differita: " << bolle << " d.d.t. di " << RighePerBolla << " righe, " << elenco.size() << " clienti, "
        << fatto.Fatture << " fatture (" << righeFatture << " righe di fattura)" << Qt::endl;
    out << "  motore, una transazione per cliente: " << QString::number(motore, 'f', 0) << " ms" << Qt::endl;
    out << "  SQLite diretto, le stesse scritture con un COMMIT per cliente: " << QString::number(grezzo, 'f', 0) << " ms" << Qt::endl;
    out << "  rapporto motore/diretto: " << QString::number(motore / grezzo, 'f', 2) << " (obiettivo: entro 3)" << Qt::endl;
    out << "Un cliente con " << BolleGrandi << " d.d.t. di " << RigheBollaGrande << " righe, composizione (mediana di 5):" << Qt::endl;
    out << "  semplice: " << QString::number(semplice, 'f', 1) << " ms (" << righeSemplice << " righe)" << Qt::endl;
    out << "  raggruppata: " << QString::number(raggruppata, 'f', 1) << " ms (" << righeRaggruppata << " righe)" << Qt::endl;
    out << "  rapporto raggruppata/semplice: " << QString::number(raggruppata / semplice, 'f', 2) << " (obiettivo: entro 1,5)" << Qt::endl;
    return fatto.Fatture == elenco.size() ? 0 : 1;
}
