/*
 * Brings the databases of an installation folder to the structure of a freshly written empty
 * template. AggiornaArchivi writes the template, reads its catalogue once and passes it to
 * AggiornaDatabase for each file that ArchiviDaAggiornare lists. Each database has its own
 * connection and transaction, so one that fails is recorded with its reason and the next is still
 * tried. TestoResoconto turns the collected results into the text shown to the user.
 */
#include "Aggiornamento/modAggiornamento.h"

#include "Aggiornamento/modAllineamento.h"
#include "Aggiornamento/modTabelleFisse.h"
#include "core/Schema.h"
#include "core/modAziende.h"
#include "core/modDatabase.h"
#include "core/modModello.h"
#include "platform/CopiaDatabase.h"
#include "platform/Database.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <memory>

namespace modAggiornamento {

namespace {

const QString CrLf = QStringLiteral("\r\n");

// Why the unit must not be committed, empty when it may.
QString ControlliPrimaDellaConferma(db::Connessione& c, const QList<modDatabase::Orfani>& prima)
{
    // Runs on the uncommitted state, and the first check that fails gives the reason. Rows already
    // orphaned in prima do not block the commit; AggiornaDatabase reports them as notices instead.
    const QStringList mancanti = modDatabase::MancantiNellaStruttura(c);
    if (!mancanti.isEmpty())
        return QStringLiteral("Dopo l'allineamento mancano ancora nella struttura degli archivi: ") + mancanti.join(QStringLiteral(", "));
    const QStringList nuovi = modDatabase::NuoviOrfani(prima, modDatabase::OrfaniRelazioni(c));
    if (!nuovi.isEmpty())
        return QStringLiteral("L'allineamento lascerebbe righe senza la riga a cui si riferiscono: ") + nuovi.join(QStringLiteral("; "));
    const QStringList integrita = db::Integrita(c, 10);
    if (!integrita.isEmpty())
        return QStringLiteral("Il controllo dell'archivio allineato ha trovato errori: ") + integrita.join(QStringLiteral("; "));
    return {};
}

}  // namespace

QString NomeModello() { return QStringLiteral("BXTMP.MDB"); }

// Called before the template is written and again on every way out of AggiornaArchivi. A file that
// is not there just makes remove return false.
void EliminaTemporanei(const QString& cartella)
{
    const QDir d(cartella);
    QFile::remove(d.filePath(QStringLiteral("BXTMP.EXE")));
    QFile::remove(d.filePath(NomeModello()));
}

// An empty list of databases is not an error; TestoResoconto then says that no firm was found.
bool Resoconto::ConErrori() const
{
    if (!errore.isEmpty())
        return true;
    for (const EsitoArchivio& a : archivi)
        if (!a.aggiornato || !a.avvisi.isEmpty())
            return true;
    return false;
}

QStringList ArchiviDaAggiornare(const QString& cartella)
{
    const QDir dir(cartella);
    // Links are resolved here as well, so both sides of the comparison below are real paths. The
    // result is empty when the folder does not exist.
    const QString radice = QFileInfo(cartella).canonicalFilePath();
    if (radice.isEmpty())
        return {};
    // A link may lead anywhere: only what really lies inside the folder is touched.
    const auto dentro = [&](const QString& relativo) {
        // The slash after radice matters: with "/opt/brevix" alone, a link to
        // "/opt/brevix2/Brevix.mdb" would pass as inside.
        const QFileInfo fi(dir.filePath(relativo));
        return fi.isFile() && fi.canonicalFilePath().startsWith(radice + QLatin1Char('/'));
    };
    const QString database = QStringLiteral("Brevix.mdb");
    QStringList archivi;
    for (const QString& a : {database, QStringLiteral("MDB_Vuoto/") + database})
        if (dentro(a))
            archivi << a;
    for (const QString& ditta : dir.entryList({modAziende::PrefissoCartella + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot,
                                              QDir::Name)) {
        if (!ditta.startsWith(modAziende::PrefissoCartella))  // the pattern ignores case; the prefix does not
            continue;
        const QString a = ditta + QLatin1Char('/') + database;
        if (dentro(a))
            archivi << a;
    }
    return archivi;
}

EsitoArchivio AggiornaDatabase(const QString& file, const modAllineamento::Catalogo& modello)
{
    EsitoArchivio esito;
    esito.archivio = file;
    // An empty file would open as an empty database and be made a firm without its rows.
    if (QFileInfo(file).size() == 0) {
        // size() is also 0 for a file that does not exist, so a database removed after it was
        // listed ends here too.
        esito.motivo = db::TestoDanneggiato(file);
        return esito;
    }
    std::unique_ptr<db::Connessione> c;
    try {
        c = std::make_unique<db::Connessione>(file, db::Connessione::Modo::Esclusivo);
        const int versione = c->Valore(QStringLiteral("PRAGMA user_version")).toInt();
        if (versione > Schema::Versione()) {
            esito.motivo = QStringLiteral("La versione di Brevix contabilità presente sul computer è più recente");
            return esito;
        }
        // Any return or db::ErroreDb before unita.Conferma() undoes the structure, the fixed rows
        // and the version together.
        db::Transazione unita(*c);
        QElapsedTimer controlli;
        qint64 nsControlli = 0;
        // The rows without their referred row before anything is written: those the update
        // adds are told apart from those it found.
        QList<modDatabase::Orfani> prima;
        // Also stands for "this update writes something": it decides whether the final checks run
        // and becomes esito.modificato.
        bool primaLetti = false;
        const auto leggiPrima = [&] {
            controlli.start();
            prima = modDatabase::OrfaniRelazioni(*c);
            nsControlli += controlli.nsecsElapsed();
            primaLetti = true;
        };
        QStringList avvisi = modTabelleFisse::ConvertiCampiValuta(*c);
        // Compared even when the version matches. Tables and columns that only this database has
        // do not count as differences.
        const bool struttura = !modAllineamento::ConfrontaDatabase(modAllineamento::LeggiCatalogo(*c), modello).isEmpty();
        if (struttura || versione != Schema::Versione())
            leggiPrima();
        if (struttura)
            avvisi << modAllineamento::AllineaStruttura(*c, modello);
        {
            // Fixed rows to write on a database otherwise aligned: undone, looked at, written again.
            db::PuntoSalvataggio fisse(*c);
            // Reading the orphans is put off until a write proves necessary. If version and
            // structure match but three fixed rows are written, the first call returns 3, the
            // savepoint is undone, prima is read from the untouched rows, and the second call
            // writes them again. When prima was read earlier, the first call stands.
            if (modTabelleFisse::AllineaTabelle(*c) > 0 && !primaLetti) {
                fisse.Annulla();
                leggiPrima();
                modTabelleFisse::AllineaTabelle(*c);
            }
            fisse.Conferma();
        }
        if (versione != Schema::Versione())
            c->Esegui(QStringLiteral("PRAGMA user_version = %1").arg(Schema::Versione()));
        // A database already aligned and with its fixed rows has nothing written to check.
        if (primaLetti) {
            controlli.restart();
            esito.motivo = ControlliPrimaDellaConferma(*c, prima);
            nsControlli += controlli.nsecsElapsed();
        }
        // Nanoseconds to milliseconds, both readings added: 2500000 becomes 2.5.
        esito.msControlli = nsControlli / 1e6;
        if (!esito.motivo.isEmpty())
            return esito;  // the unit is rolled back
        unita.Conferma();
        esito.aggiornato = true;
        esito.modificato = primaLetti;
        // prima is empty when it was never read, so a database with nothing to write gives no
        // notices about old orphans.
        for (const modDatabase::Orfani& o : prima)
            avvisi << QStringLiteral("Righe senza la riga a cui si riferiscono, già presenti prima dell'aggiornamento: ") + modDatabase::TestoOrfani(o);
        // Set only after the commit: a database left as it was carries its reason but no notices.
        esito.avvisi = avvisi;
    } catch (const db::ErroreDb& e) {
        esito.motivo = e.descrizione();
    }
    return esito;
}

Resoconto AggiornaArchivi(const QString& cartella)
{
    Resoconto r;
    const QDir dir(cartella);
    const QString modello = dir.filePath(NomeModello());
    EliminaTemporanei(cartella);
    QString errore;
    if (!modModello::CreaDatabaseVuoto(modello, &errore)) {
        r.errore = QStringLiteral("Impossibile scrivere il modello degli archivi %1: %2").arg(modello, errore);
        EliminaTemporanei(cartella);
        return r;
    }
    modAllineamento::Catalogo catalogo;
    try {
        // The connection lives only inside the try, so the template is closed before
        // EliminaTemporanei deletes it.
        db::Connessione riferimento(modello, db::Connessione::Modo::SolaLettura);
        catalogo = modAllineamento::LeggiCatalogo(riferimento);
    } catch (const db::ErroreDb& e) {
        r.errore = QStringLiteral("Impossibile leggere il modello degli archivi %1: %2").arg(modello, e.descrizione());
        EliminaTemporanei(cartella);
        return r;
    }
    for (const QString& archivio : ArchiviDaAggiornare(cartella)) {
        EsitoArchivio e = AggiornaDatabase(dir.filePath(archivio), catalogo);
        // Replaces the full path with the relative one: TestoResoconto recognises a firm by the
        // prefix at the start of this name.
        e.archivio = archivio;
        r.archivi << e;
    }
    EliminaTemporanei(cartella);
    return r;
}

QString TestoResoconto(const Resoconto& r)
{
    if (!r.errore.isEmpty())
        return r.errore;
    // The firms first: they are what the user looks for.
    QList<EsitoArchivio> archivi = r.archivi;
    const auto ditta = [](const EsitoArchivio& a) { return a.archivio.startsWith(modAziende::PrefissoCartella); };
    // Keeps the update order within each group: Brevix.mdb, MDB_Vuoto/Brevix.mdb, AZ_1/Brevix.mdb
    // puts the AZ_1 entry first and leaves the other two as they were. altri equals begin() when
    // there is no firm.
    const auto altri = std::stable_partition(archivi.begin(), archivi.end(), ditta);
    QStringList parti;
    if (altri == archivi.begin())
        parti << QStringLiteral("Nessuna azienda trovata nella cartella di installazione.");
    for (const EsitoArchivio& a : archivi) {
        QString riga = a.archivio;
        if (!a.aggiornato)
            riga += QStringLiteral(": non aggiornato. ") + a.motivo;
        else if (a.modificato)
            riga += QStringLiteral(": aggiornato.");
        else
            riga += QStringLiteral(": già aggiornato, nessuna modifica.");
        if (!a.avvisi.isEmpty())
            riga += CrLf + a.avvisi.join(CrLf);
        parti << riga;
    }
    const QString titolo = r.ConErrori() ? QStringLiteral("Alcuni archivi non sono stati aggiornati o richiedono attenzione:")
                                         : QStringLiteral("Aggiornamento terminato");
    return titolo + CrLf + CrLf + parti.join(CrLf + CrLf);
}

}  // namespace modAggiornamento
