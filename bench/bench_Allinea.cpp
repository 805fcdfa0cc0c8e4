// The updater's alignment of a large older firm, beside the same rebuild written by hand through
// the C API; and the comparison of a firm already aligned.
//
//     bench_Allinea [journal rows, 1000000] [delivery notes, 60000] [runs, 3] [generated firm to reuse]
//
// The firm is generated (tools/GeneraDitta.h) in a folder under /dev/shm (or BREVIX_BANCO_CARTELLA)
// unless a file is named, then put in an older form: the journal rows table with a NOT NULL mark
// the template lacks and none of its indexes, so the alignment rebuilds it and makes them all.
// Each run copies the older firm twice and aligns one copy with the updater's engine and the
// other with the hand-written statements, in one transaction each, alternating which goes first.
// The engine's checks before the commit (rows without their referred row, the structure, the
// integrity check) are timed apart.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include "Aggiornamento/modAggiornamento.h"
#include "Aggiornamento/modAllineamento.h"
#include "Banco.h"
#include "tools/GeneraDitta.h"
#include "SqliteGrezzo.h"
#include "core/Schema.h"

namespace {

const QString Tabella = QStringLiteral("GiornaleRighe");

// The journal rows table as an older version had it: idTestata NOT NULL, no index.
void FormaVecchia(const QString& file)
{
    db::Connessione c(file, db::Connessione::Modo::Esclusivo);
    db::Transazione t(c);
    Schema::Tabella vecchia = *Schema::TrovaTabella(Tabella);
    for (Schema::Colonna& col : vecchia.colonne)
        if (col.nome == QLatin1String("idTestata"))
            col.richiesta = true;
    QStringList colonne;
    for (const Schema::Colonna& col : vecchia.colonne) colonne << QLatin1Char('"') + col.nome + QLatin1Char('"');
    c.Esegui(QStringLiteral("PRAGMA legacy_alter_table = ON"));
    c.Esegui(Schema::IstruzioneCreaTabella(vecchia, QStringLiteral("Vecchia"), {}));
    c.Esegui(QStringLiteral("INSERT INTO Vecchia (%1) SELECT %1 FROM %2").arg(colonne.join(QStringLiteral(", ")), Tabella));
    c.Esegui(QStringLiteral("DROP TABLE ") + Tabella);
    c.Esegui(QStringLiteral("ALTER TABLE Vecchia RENAME TO ") + Tabella);
    c.Esegui(QStringLiteral("PRAGMA legacy_alter_table = OFF"));
    t.Conferma();
}

// The same rebuild by hand: new table, rows copied, old one dropped, new one renamed, its
// indexes made, in one transaction through the C API.
double Grezzo(const QString& file, const modAllineamento::Catalogo& modello)
{
    QElapsedTimer t;
    t.start();
    sqlite3* db = nullptr;
    Controlla(sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), db);
    const Schema::Tabella& s = *Schema::TrovaTabella(Tabella);
    QStringList colonne;
    for (const Schema::Colonna& col : s.colonne) colonne << QLatin1Char('"') + col.nome + QLatin1Char('"');
    QStringList sql = {QStringLiteral("PRAGMA synchronous = FULL"), QStringLiteral("PRAGMA legacy_alter_table = ON"),
                       QStringLiteral("BEGIN IMMEDIATE"), Schema::IstruzioneCreaTabella(s, QStringLiteral("Nuova"), {}),
                       QStringLiteral("INSERT INTO Nuova (%1) SELECT %1 FROM %2").arg(colonne.join(QStringLiteral(", ")), Tabella),
                       QStringLiteral("DROP TABLE ") + Tabella, QStringLiteral("ALTER TABLE Nuova RENAME TO ") + Tabella};
    for (const modAllineamento::IndiceCatalogo& i : modello.Tabella(Tabella)->indici) sql << i.sql;
    sql << QStringLiteral("COMMIT");
    for (const QString& istruzione : sql)
        Controlla(sqlite3_exec(db, istruzione.toUtf8().constData(), nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
    return t.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char** argv)
{
    AvvioBanco avvio(argc, argv);
    const int righe = avvio.Numero(1, 1000000);
    const int bolle = avvio.Numero(2, 60000);
    const int giri = std::max(1, avvio.Numero(3, 3));
    QTextStream out(stdout);

    const QString base = qEnvironmentVariable("BREVIX_BANCO_CARTELLA",
                                              QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm")
                                                                                                 : QDir::tempPath());
    QTemporaryDir dir(base + QStringLiteral("/bench_Allinea-XXXXXX"));
    QString generata = avvio.Testo(4);
    if (generata.isEmpty()) {
        generata = NuovaDitta(dir.path());
        QElapsedTimer g;
        g.start();
        db::Connessione c(generata);
        generaditta::Parametri p;
        p.Anni = 1;
        p.RigheGiornaleUltimoAnno = righe;
        p.Bolle = bolle;
        p.RigheBolla = 5;
        const generaditta::Risultato r = generaditta::Genera(c, p);
        out << "Ditta generata in " << g.elapsed() / 1000 << " s: " << r.RigheGiornale << " righe di giornale, " << r.Bolle
            << " d.d.t. di 5 righe" << Qt::endl;
    }
    const QString vecchia = dir.filePath(QStringLiteral("Vecchia.mdb"));
    CopiaScrivibile(generata, vecchia);
    FormaVecchia(vecchia);
    out << "Ditta nella forma vecchia: " << QFileInfo(vecchia).size() / (1024 * 1024) << " MB" << Qt::endl;

    modAllineamento::Catalogo modello;
    {
        db::Connessione m(QStringLiteral(BREVIX_MODELLO_BENCH), db::Connessione::Modo::SolaLettura);
        modello = modAllineamento::LeggiCatalogo(m);
    }

    const QString nostra = dir.filePath(QStringLiteral("Brevix.mdb")), grezza = dir.filePath(QStringLiteral("Grezza.mdb"));
    QList<double> senzaControlli, controlli, totali, basi;
    const qint64 inizioKb = MemoriaKb();
    for (int i = 0; i < giri; ++i) {
        const auto motore = [&] {
            CopiaScrivibile(vecchia, nostra);
            QElapsedTimer t;
            t.start();
            const modAggiornamento::EsitoArchivio e = modAggiornamento::AggiornaDatabase(nostra, modello);
            const double ms = t.nsecsElapsed() / 1e6;
            if (!e.aggiornato)
                qFatal("allineamento non riuscito: %s", qPrintable(e.motivo));
            totali << ms;
            controlli << e.msControlli;
            senzaControlli << ms - e.msControlli;
        };
        const auto base = [&] {
            CopiaScrivibile(vecchia, grezza);
            basi << Grezzo(grezza, modello);
        };
        if (i % 2 == 0) {
            motore();
            base();
        } else {
            base();
            motore();
        }
    }
    Riporta(QStringLiteral("Allineamento con il motore, senza i controlli"), senzaControlli);
    Riporta(QStringLiteral("  i controlli prima della conferma"), controlli);
    Riporta(QStringLiteral("  in tutto"), totali);
    Riporta(QStringLiteral("Base SQLite (le stesse istruzioni a mano)"), basi);
    Rapporti(QStringLiteral("Allineamento senza i controlli"), senzaControlli, basi);
    out << "Memoria prima degli allineamenti: " << inizioKb << " kB, dopo: " << MemoriaKb() << " kB" << Qt::endl;

    // The firm just aligned: the comparison alone, then the whole update that finds nothing to do.
    QList<double> confronti;
    {
        db::Connessione c(nostra, db::Connessione::Modo::Esclusivo);
        for (int i = 0; i < 5; ++i) {
            QElapsedTimer t;
            t.start();
            if (!modAllineamento::ConfrontaDatabase(modAllineamento::LeggiCatalogo(c), modello).isEmpty())
                qFatal("la ditta allineata risulta diversa");
            confronti << t.nsecsElapsed() / 1e6;
        }
    }
    Riporta(QStringLiteral("Confronto di una ditta allineata"), confronti);
    QElapsedTimer t;
    t.start();
    const modAggiornamento::EsitoArchivio e = modAggiornamento::AggiornaDatabase(nostra, modello);
    out << "Aggiornamento di una ditta allineata: " << QString::number(t.nsecsElapsed() / 1e6, 'f', 1) << " ms, di cui controlli "
        << QString::number(e.msControlli, 'f', 1) << " ms" << (e.aggiornato ? "" : " (non riuscito)") << Qt::endl;
    return 0;
}
