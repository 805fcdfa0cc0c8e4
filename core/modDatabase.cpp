/*
 * Opens and closes the firm's database held by the current Contesto, and checks, updates and
 * describes its structure. ApriDatabase hands the work to Apri, whose steps run in a fixed order:
 * file checks, connection, integrity, missing columns, structure check, indexes, then the values
 * cached in the context. The steps that touch the database mostly go through PassoApertura, which
 * retries or refuses according to the error. A refusal closes the connection, shows its message
 * and throws Rifiutata, which ApriDatabase turns into false. The orphan functions stand apart from
 * the opening: they work on the connection or the lists they are given.
 */
#include "core/modDatabase.h"

#include "core/AllineaIndici.h"
#include "core/Contesto.h"
#include "core/RifiutoOperazione.h"
#include "core/modErroriCondivisione.h"
#include "core/Schema.h"
#include "core/modMessaggi.h"
#include "core/modOpzioni.h"
#include "platform/Database.h"
#include "platform/Registro.h"

#include <QDir>
#include <QFileInfo>
#include <memory>

namespace modDatabase {

namespace {

// Looked up at each call instead of being kept, so every function here acts on the context that is
// current at that moment.
Contesto& C() { return Contesto::Corrente(); }

// Reached twice when an opening is refused, first from Rifiuta and then from the AperturaInCorso
// destructor, so it must stay harmless when no connection is set.
void Chiudi() { C().ImpostaConnessione(nullptr); }

}  // namespace

QString NomeFileDatabase() { return NomeFileDatabase(C()); }

// Without a firm folder the name is resolved against the process's working directory at the time
// of the call, so the result can change if that directory does.
QString NomeFileDatabase(const Contesto& c)
{
    const QDir cartella = c.CartellaDitta.isEmpty() ? QDir::current() : QDir(c.CartellaDitta);
    return cartella.absoluteFilePath(QStringLiteral("Brevix.mdb"));
}

// Null while no connection is set; the opening functions below test this same pointer to know
// whether the firm is open.
db::Connessione* DatabaseDitta() { return C().Connessione(); }

db::Connessione& Db() { return C().Db(); }

QString SitoInternet() { return Registro::Leggi(QStringLiteral("Programma"), QStringLiteral("SitoInternet"), QStringLiteral("www.brevix.it")); }

QString TestoStrutturaNonAggiornata()
{
    const QString par = QStringLiteral("\r\n\r\n");
    return QStringLiteral("ATTENZIONE: La struttura degli archivi non è aggiornata alla versione di Brevix che si sta utilizzando.") + par
           + QStringLiteral("Per questo motivo il programma non è in grado di funzionare correttamente.") + par
           + QStringLiteral("Per risolvere il problema è sufficiente effettuare l'aggiornamento alla versione più recente.") + par
           + QStringLiteral("Per ottenere l'aggiornamento è possibile collegarsi al sito internet \"") + SitoInternet()
           + QStringLiteral("\" e seguire il collegamento \"Aggiornamenti\".");
}

// Lists what the schema expects and the file lacks: a missing table by its name, a missing column
// as table.column. Names are looked up in lower case, so a difference of case is not a lack.
// Tables and columns the schema does not know are ignored; an empty list means the structure is
// complete.
QStringList MancantiNellaStruttura(db::Connessione& c)
{
    const QHash<QString, QSet<QString>> presenti = c.Struttura();
    QStringList mancanti;
    for (const Schema::Tabella& t : Schema::Tabelle()) {
        const auto it = presenti.constFind(t.nome.toLower());
        if (it == presenti.constEnd()) {
            mancanti << t.nome;
            // A missing table is listed once, without its columns, and there is no column set to
            // look into.
            continue;
        }
        for (const Schema::Colonna& col : t.colonne)
            if (!it->contains(col.nome.toLower()))
                mancanti << t.nome + QLatin1Char('.') + col.nome;
    }
    return mancanti;
}

bool ControllaStrutturaArchivi() { return MancantiNellaStruttura(Db()).isEmpty(); }

// Adds the columns introduced after the file's version. With a file at version 3 and a schema at
// 5, the columns marked 4 and 5 are added and those marked 3 or less are not looked at. Missing
// tables are skipped, not created: the structure check that follows in Apri reports them. The
// version is read again at each call, so PassoApertura can run the whole step anew.
void AggiornaStruttura(db::Connessione& c)
{
    // A file that never had its version set reads 0, the SQLite default, and counts as version 1.
    const int versione = qMax(1, c.Valore(QStringLiteral("PRAGMA user_version")).toInt());
    // A file from a later version is left untouched too, its number included.
    if (versione >= Schema::Versione())
        return;
    db::Transazione t(c);
    for (const Schema::Tabella& tabella : Schema::Tabelle()) {
        if (!c.EsisteTabella(tabella.nome))
            continue;
        QStringList aggiunte;
        // A column already present is passed over, because ALTER TABLE fails on a duplicate name.
        for (const Schema::Colonna& colonna : tabella.colonne)
            if (colonna.versione > versione && !c.EsisteColonna(tabella.nome, colonna.nome)) {
                c.Esegui(QStringLiteral("ALTER TABLE \"%1\" ADD COLUMN ").arg(tabella.nome) + Schema::DefinizioneColonna(colonna));
                aggiunte << colonna.nome;
            }
        // The indexes over a column just added.
        for (const Schema::Indice& indice : tabella.indici)
            for (const QString& colonna : indice.colonne)
                if (aggiunte.contains(colonna)) {
                    c.Esegui(Schema::IstruzioneIndice(tabella, indice));
                    // One match is enough: an index over two added columns would otherwise be
                    // created twice.
                    break;
                }
    }
    // Written in the same transaction as the columns, so the file never carries the new number
    // without them.
    c.Esegui(QStringLiteral("PRAGMA user_version = %1").arg(Schema::Versione()));
    t.Conferma();
}

QString TestoOrfani(const Orfani& o)
{
    const QString righe = o.righe == 1 ? QStringLiteral("1 riga") : QStringLiteral("%1 righe").arg(o.righe);
    return QStringLiteral("%1, %2 (ad esempio %3)").arg(o.relazione, righe, o.esempio);
}

// Compares the two lists relation by relation, on row counts alone. A relation going from 2
// orphans to 5 is reported with 5, the whole count and not the increase; one going from 5 to 3 is
// not reported.
QStringList NuoviOrfani(const QList<Orfani>& prima, const QList<Orfani>& dopo)
{
    QStringList nuovi;
    for (const Orfani& d : dopo) {
        // OrfaniRelazioni leaves out relations without orphans, so one absent from the earlier
        // list had none.
        qint64 gia = 0;
        for (const Orfani& p : prima)
            if (p.relazione == d.relazione)
                gia = p.righe;
        if (d.righe > gia)
            nuovi << TestoOrfani(d);
    }
    return nuovi;
}

// Finds, for each relation, the rows whose reference points to no existing row. NULL, 0, -1 and
// the empty string count as "no reference" and are not orphans. One query counts the rows and
// picks the lowest rowid; a second reads that row's key to give the user an example.
QList<Orfani> OrfaniRelazioni(db::Connessione& c)
{
    const QHash<QString, QSet<QString>> presenti = c.Struttura();
    const auto esiste = [&](const QString& tabella, const QString& colonna) {
        const auto it = presenti.constFind(tabella.toLower());
        return it != presenti.constEnd() && it->contains(colonna.toLower());
    };
    const auto nome = [](const QString& n) { return QLatin1Char('"') + n + QLatin1Char('"'); };
    QList<Orfani> trovati;
    for (const Schema::Relazione& r : Schema::Relazioni()) {
        // A file of an older structure may lack either end of the relation, and the query would
        // then fail.
        if (!esiste(r.tabella, r.colonna) || !esiste(r.tabellaRiferita, r.colonnaRiferita))
            continue;
        const Schema::Colonna* riferita = Schema::TrovaColonna(r.tabellaRiferita, r.colonnaRiferita);
        // References to a code column match whatever the case of ASCII letters: "ab1" finds "AB1"
        // and is no orphan.
        const QString collazione =
            riferita && riferita->tipo == Schema::Tipo::Codice ? QStringLiteral(" COLLATE NOCASE") : QString();
        const QString dove = QStringLiteral("FROM %1 AS f WHERE f.%2 IS NOT NULL AND f.%2 NOT IN (0, -1, '') AND NOT EXISTS "
                                            "(SELECT 1 FROM %3 AS p WHERE p.%4 = f.%2%5)")
                                 .arg(nome(r.tabella), nome(r.colonna), nome(r.tabellaRiferita), nome(r.colonnaRiferita), collazione);
        const QVariantList conta = c.Righe(QStringLiteral("SELECT COUNT(*), MIN(f.rowid) ") + dove).value(0);
        if (conta.value(0).toLongLong() == 0)
            continue;
        const Schema::Tabella* t = Schema::TrovaTabella(r.tabella);
        QStringList chiave = t ? Schema::ChiaveTabella(*t) : QStringList();
        // Key columns the file does not have are dropped; if none is left, the rowid identifies
        // the row.
        chiave.removeIf([&](const QString& k) { return !esiste(r.tabella, k); });
        if (chiave.isEmpty())
            chiave << QStringLiteral("rowid");
        // Removed and appended again, so the referring column comes last and appears once even
        // when it is part of the key: key (A, B) with referring column A gives B, A.
        chiave.removeAll(r.colonna);
        chiave << r.colonna;
        QStringList colonne;
        for (const QString& k : chiave) colonne << nome(k);
        const QVariantList valori = c.Righe(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(colonne.join(QStringLiteral(", ")), nome(r.tabella)),
                                            {conta.at(1)})
                                        .value(0);
        QStringList esempio;
        for (int i = 0; i < chiave.size(); ++i)
            esempio << chiave.at(i) + QStringLiteral(" = ") + valori.value(i).toString();
        trovati << Orfani{Schema::NomeRelazione(r), conta.at(0).toLongLong(), r.tabella + QStringLiteral(": ") + esempio.join(QStringLiteral(", "))};
    }
    return trovati;
}

// Caches the one VAT code when the table holds exactly one row, and 0 when it holds none or
// several. Two rows are enough to tell these cases apart, hence the LIMIT.
void LeggiCodiceIvaUnico()
{
    const auto righe = Db().Righe(QStringLiteral("SELECT idTabIVA FROM TabellaIVA LIMIT 2"));
    C().CodiceIvaUnico = righe.size() == 1 ? righe.first().first().toInt() : 0;
}

int CodiceIvaUnico() { return C().CodiceIvaUnico; }

// Skips the integrity, structure and index steps of ApriDatabase. A connection already set is kept
// as it is, and errors from opening reach the caller as exceptions, with no message shown here.
void ApriDatabaseSenzaControlli()
{
    if (!C().Connessione())
        C().ImpostaConnessione(std::make_unique<db::Connessione>(NomeFileDatabase()));
}

namespace {

// Closes the connection being opened unless the opening ends well, whatever ends it.
class AperturaInCorso {
public:
    ~AperturaInCorso()
    {
        if (!m_riuscita)
            Chiudi();
    }
    void Riuscita() { m_riuscita = true; }

private:
    bool m_riuscita = false;
};

// A firm that cannot be opened: the user was told, the opening gives up.
struct Rifiutata {};

// Closes first, so that the file is not held while the message is on screen. It always throws, so
// anything the caller must record, such as altroUtente, has to be set before the call.
[[noreturn]] void Rifiuta(const QString& testo)
{
    Chiudi();
    modMessaggi::Messaggio(testo);
    throw Rifiutata{};
}

// A firm file that is not there, named, with the way back that damage gets too.
QString TestoMancante(const QString& file)
{
    return QStringLiteral("Impossibile aprire gli archivi: il file \"") + QDir::toNativeSeparators(file)
           + QStringLiteral("\" non esiste.\r\n\r\nPer continuare a lavorare è necessario ripristinare gli archivi dall'ultima "
                            "copia di salvataggio (menu Archivi, Ripristino copie).");
}

// A firm file this user may not read: the engine would only say it cannot open it.
QString TestoNonLeggibile(const QString& file)
{
    return QStringLiteral("Impossibile aprire gli archivi: questo utente non ha il permesso di leggere il file \"")
           + QDir::toNativeSeparators(file)
           + QStringLiteral("\".\r\n\r\nOgni utente della ditta deve poter leggere e scrivere questo file e la cartella che lo "
                            "contiene: chiedere all'amministratore del sistema di concedere questi permessi.");
}

bool Danno(int numero) { return numero == db::ErrDanneggiato || numero == db::ErrFormatoNonRiconosciuto; }

// A step of the opening: another user's lock has been waited for already; still there, the
// user may try again. Damage is told as such; anything else is unexpected.
template <class F>
auto PassoApertura(bool& altroUtente, F&& passo) -> decltype(passo())
{
    // Each retry runs the step again from its beginning, so a step passed here must be repeatable.
    for (;;) {
        try {
            return passo();
        } catch (const db::ErroreDb& e) {
            // Only the connection step in Apri catches these. From a later step they leave
            // ApriDatabase as exceptions, and AperturaInCorso closes the connection on the way.
            if (e.numero() == db::ErrUsoEsclusivo || e.numero() == db::ErrFileBlocco || e.numero() == db::ErrSolaLettura)
                throw;  // the caller's
            if (Danno(e.numero()))
                Rifiuta(db::TestoDanneggiato(NomeFileDatabase()));
            // The step writes (an older file brought up to this version) and got the write lock,
            // but others reading the firm keep it from committing: the firm is open elsewhere, and
            // closing it there is what lets the step through.
            if (e.numero() == db::ErrSalvataggioBloccato) {
                if (modErroriCondivisione::MessaggioRiprovaCondivisione(TestoApertaAltrove()))
                    continue;
                altroUtente = true;
                Rifiuta(TestoApertaAltroveAnnullata());
            }
            // A read already asked the user, who chose to give up.
            const int esito = e.comunicato() ? modErroriCondivisione::Abbandonato
                                             : modErroriCondivisione::ClassificaErroreLettura(e.numero(), e.descrizione());
            if (esito == modErroriCondivisione::Riprova)
                continue;
            if (esito == modErroriCondivisione::Abbandonato) {
                altroUtente = true;
                Rifiuta(TestoAttesaAnnullata());
            }
            Rifiuta(modMessaggi::TestoErroreImprevisto(e.numero(), e.descrizione()));
        }
    }
}

void Apri(bool esclusivo, bool& altroUtente)
{
    const QFileInfo file(NomeFileDatabase());
    if (!file.isFile())
        Rifiuta(TestoMancante(file.absoluteFilePath()));
    // An empty file would open as an empty database: a firm's never is.
    if (file.size() == 0)
        Rifiuta(db::TestoDanneggiato(file.absoluteFilePath()));
    if (!file.isReadable())
        Rifiuta(TestoNonLeggibile(file.absoluteFilePath()));
    try {
        // Another user holding the file exclusively is waited for as a lock is.
        PassoApertura(altroUtente, [&] {
            C().ImpostaConnessione(std::make_unique<db::Connessione>(
                NomeFileDatabase(), esclusivo ? db::Connessione::Modo::Esclusivo : db::Connessione::Modo::Condiviso));
        });
    } catch (const db::ErroreDb& e) {
        if (e.numero() == db::ErrFileBlocco || e.numero() == db::ErrSolaLettura)
            Rifiuta(e.descrizione());  // nothing is lost: the user is told what to mend
        // Only ErrUsoEsclusivo gets this far: PassoApertura retries or refuses the other errors
        // itself.
        altroUtente = true;
        Rifiuta(TestoUsoEsclusivo(esclusivo));
    }
    // Comes before the steps that write, so that columns and indexes are added only to a file that
    // passed the check.
    if (!PassoApertura(altroUtente, [] { return C().Connessione()->ControllaIntegrita(); }))
        Rifiuta(db::TestoDanneggiato(file.absoluteFilePath()));
    // Must precede the structure check, which would otherwise refuse an older firm for the very
    // columns added here.
    PassoApertura(altroUtente, [] { AggiornaStruttura(*C().Connessione()); });
    if (!PassoApertura(altroUtente, [] { return MancantiNellaStruttura(*C().Connessione()).isEmpty(); }))
        Rifiuta(TestoStrutturaNonAggiornata()
                + QStringLiteral("\r\n\r\nSe l'aggiornamento è già installato, chiudere Brevix contabilità ed eseguire ./Aggiorna "
                                 "nella cartella del programma prima di riaprire l'azienda."));
    // An older firm gets the indexes this version keeps; rows that stop a unique one are listed.
    const QStringList avvisi = PassoApertura(altroUtente, [] { return AllineaIndici(*C().Connessione()); });
    // Shown once the step has ended, so a retry does not repeat them. They are notices: the
    // opening goes on.
    for (const QString& avviso : avvisi)
        modMessaggi::Messaggio(avviso);
    PassoApertura(altroUtente, [] { LeggiCodiceIvaUnico(); });
    // Not run through PassoApertura: a database error here is not offered for retry, and a
    // RifiutoOperazione refuses the opening with its own text.
    try {
        modOpzioni::LeggiMonetaDefault(C());
    } catch (const db::ErroreDb& e) {
        if (Danno(e.numero()))
            Rifiuta(db::TestoDanneggiato(file.absoluteFilePath()));
        Rifiuta(modMessaggi::TestoErroreImprevisto(e.numero(), e.descrizione()));
    } catch (const RifiutoOperazione& e) {
        Rifiuta(e.Messaggio());
    }
}

}  // namespace

// The flag is the mode that was asked for: an exclusive opening is stopped by anyone using the
// firm, a shared one only by a user holding it exclusively.
QString TestoUsoEsclusivo(bool esclusivo)
{
    if (esclusivo)
        return QStringLiteral("Impossibile proseguire: un altro utente sta utilizzando gli archivi.\r\n\r\nRiprovare quando "
                              "gli altri utenti della ditta avranno chiuso Brevix.");
    return QStringLiteral("Impossibile proseguire: un altro utente sta utilizzando gli archivi in modo esclusivo (ad esempio "
                          "per l'esecuzione copie, il ripristino o la manutenzione).\r\n\r\nRiprovare quando avrà terminato: "
                          "ogni comando che usa gli archivi li apre di nuovo.");
}

QString TestoAttesaAnnullata()
{
    return QStringLiteral("Gli archivi non sono stati aperti: un altro utente li sta aggiornando.\r\n\r\nRiprovare tra "
                          "qualche istante: ogni comando che usa gli archivi li apre di nuovo.");
}

QString TestoApertaAltrove()
{
    return QStringLiteral("La ditta è aperta su un'altra postazione: gli archivi devono essere aggiornati a questa versione di "
                          "Brevix, ma non è possibile farlo finché la ditta resta aperta altrove.\r\n\r\nChiudere la ditta "
                          "sull'altra postazione, poi premere Riprova; Annulla lascia la ditta chiusa.");
}

QString TestoApertaAltroveAnnullata()
{
    return QStringLiteral("Gli archivi non sono stati aperti: la ditta è aperta su un'altra postazione e gli archivi devono "
                          "essere aggiornati a questa versione di Brevix.\r\n\r\nChiudere la ditta sull'altra postazione e "
                          "riprovare: ogni comando che usa gli archivi li apre di nuovo.");
}

bool ApriDatabase(bool esclusivo)
{
    bool altroUtente = false;
    return ApriDatabase(esclusivo, altroUtente);
}

bool ApriDatabase(bool esclusivo, bool& altroUtente)
{
    altroUtente = false;
    // An open connection is never reopened in another mode. Asking for exclusive use while it is
    // shared returns false, with no message and altroUtente left false.
    if (C().Connessione())
        return !esclusivo || C().Connessione()->Esclusiva();
    // Stands outside the try so that it also covers exceptions other than Rifiutata, which pass
    // through to the caller.
    AperturaInCorso apertura;
    try {
        Apri(esclusivo, altroUtente);
    } catch (const Rifiutata&) {
        return false;
    }
    apertura.Riuscita();
    return true;
}

void ChiudiDatabase() { Chiudi(); }

}  // namespace modDatabase
