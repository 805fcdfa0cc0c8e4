/*
 * Works directly on the program folder to list, create and delete firms, keeping no state between
 * calls. CaricaListaAccesso yields the list with which ElencoAziende filters the folders it finds.
 * A new name passes through NomeNormalizzato and ControllaNuovoNome before CreaAzienda, which
 * repeats the checks on its own. Creation and deletion both rely on a rename, so a firm's database
 * appears, and its folder disappears, in one step.
 */
#include "core/modAziende.h"

#include "platform/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace modAziende {

namespace {

// The dot is among them, so a new name can hold neither an extension nor "..".
const QString CaratteriVietati = QStringLiteral("\\/:*?.<>|\"");

QString NomeModello(const QString& cartellaProgramma) { return QDir(cartellaProgramma).filePath(QStringLiteral("MDB_Vuoto/Brevix.mdb")); }

// Characters a user cannot see or tell from a blank: two names differing only by them would
// look the same in the list.
bool Invisibile(QChar ch)
{
    // Callers pass single UTF-16 units, so a character outside the basic plane, such as an emoji,
    // arrives as two surrogates and is refused.
    switch (ch.category()) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    case QChar::Separator_Space:
        // The ordinary blank is allowed; a no-break space (U+00A0) is not.
        return ch != QLatin1Char(' ');
    default:
        return false;
    }
}

// The name is one folder name below the program folder: no separators, nothing unprintable.
bool NomeSemplice(const QString& nome)
{
    // Looser than the check for new names: a folder whose name contains a dot can still be
    // deleted. An empty name would mean the bare prefix.
    if (nome.isEmpty())
        return false;
    for (const QChar ch : nome)
        if (ch == QLatin1Char('/') || ch == QLatin1Char('\\') || ch.category() == QChar::Other_Control)
            return false;
    return true;
}

}  // namespace

// Looks up the user, then a group, then its firms, stopping at the first step that decides.
// Callers must test rifiuto before using the list, because a refusal leaves ristretta false.
ListaAccesso CaricaListaAccesso(const QString& cartellaProgramma, const QString& utente)
{
    ListaAccesso lista;
    const QString file = QDir(cartellaProgramma).filePath(QStringLiteral("Utenti.mdb"));
    // Without the file nobody is restricted: the default list allows every firm.
    if (!QFileInfo::exists(file))
        return lista;
    db::Connessione c(file, db::Connessione::Modo::SolaLettura);
    // The list was kept in a Jet file, whose text comparisons ignore case.
    const auto utenti = c.Righe(QStringLiteral("SELECT AccessoTotale FROM Utenti WHERE UPPER(Utente) = UPPER(?)"), {utente});
    if (utenti.isEmpty()) {
        lista.rifiuto = QStringLiteral("L'utente di Windows corrente (") + utente
                        + QStringLiteral(") non è nell'elenco di quelli autorizzati ad accedere agli archivi");
        return lista;
    }
    // A non-zero AccessoTotale gives every firm, and the groups are not read.
    if (utenti.first().first().toInt() != 0)
        return lista;
    const auto gruppi = c.Righe(QStringLiteral("SELECT Gruppo FROM UtentiGruppi WHERE UPPER(Utente) = UPPER(?)"), {utente});
    if (gruppi.isEmpty()) {
        lista.rifiuto = QStringLiteral("L'utente di Windows corrente (") + utente + QStringLiteral(") non è assegnato a nessun gruppo");
        return lista;
    }
    const auto aziende = c.Righe(QStringLiteral("SELECT Azienda FROM GruppiAziende WHERE UPPER(Gruppo) = UPPER(?)"),
                                 {gruppi.first().first()});
    if (aziende.isEmpty()) {
        lista.rifiuto = QStringLiteral("All'utente di Windows corrente (") + utente + QStringLiteral(") non è assegnata nessuna azienda");
        return lista;
    }
    // Set only once at least one firm was found, so a restricted list is never empty.
    lista.ristretta = true;
    for (const QVariantList& r : aziende)
        lista.aziende << r.first().toString();
    return lista;
}

bool AziendaConsentita(const ListaAccesso& lista, const QString& nome)
{
    if (!lista.ristretta)
        return true;
    // Case is ignored: "Alfa" in the list allows the folder "AZ_ALFA".
    for (const QString& a : lista.aziende)
        if (a.toUpper() == nome.toUpper())
            return true;
    return false;
}

QStringList ElencoAziende(const QString& cartellaProgramma, const ListaAccesso& lista)
{
    QStringList nomi;
    const QStringList cartelle = QDir(cartellaProgramma).entryList({PrefissoCartella + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot,
                                                                    QDir::Name | QDir::IgnoreCase);
    for (const QString& c : cartelle) {
        if (!c.startsWith(PrefissoCartella))  // the pattern ignores case; the prefix does not
            continue;
        // "AZ_Alfa" gives "Alfa".
        const QString nome = c.mid(PrefissoCartella.size());
        if (AziendaConsentita(lista, nome))
            nomi << nome;
    }
    return nomi;
}

// Composing makes an "e" followed by a combining grave accent equal to a typed "è", so both
// spellings lead to one folder name.
QString NomeNormalizzato(const QString& nome) { return nome.trimmed().normalized(QString::NormalizationForm_C); }

QString ControllaNuovoNome(const QString& nome, const QStringList& elencate)
{
    // The listed names are normalized too, so a folder with decomposed accents still counts as a
    // duplicate. An empty name is not refused here; CreaAzienda does that.
    const QString normale = NomeNormalizzato(nome);
    // Folders are told apart ignoring case, so names are too.
    for (const QString& e : elencate)
        if (NomeNormalizzato(e).compare(normale, Qt::CaseInsensitive) == 0)
            return QStringLiteral("Impossibile proseguire: esiste già una azienda con il nome appena introdotto");
    // The name becomes a folder name: besides the ten letters of the prompt, characters that
    // cannot be seen are refused too.
    for (const QChar ch : normale)
        if (CaratteriVietati.contains(ch) || Invisibile(ch))
            return QStringLiteral("Impossibile proseguire: il nome azienda specificato contiene delle lettere non accettabili");
    return QString();
}

bool CreaAzienda(const QString& cartellaProgramma, const QString& nome, QString* errore)
{
    // The empty list limits this check to the characters; duplicates are sought on the disk below.
    // A name that is not normalized, such as " Alfa", is refused rather than corrected.
    if (nome.isEmpty() || nome != NomeNormalizzato(nome) || !ControllaNuovoNome(nome, {}).isEmpty()) {
        if (errore) *errore = QStringLiteral("nome non accettabile: %1").arg(nome);
        return false;
    }
    const QDir programma(cartellaProgramma);
    const QString nomeCartella = PrefissoCartella + nome;
    // Firm folders are told apart ignoring case, as on the file systems the firms may be shared from.
    for (const QString& esistente : programma.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        // Files and hidden entries count as well, and so do firms that the access list keeps out
        // of the window.
        if (esistente.compare(nomeCartella, Qt::CaseInsensitive) == 0) {
            if (errore) *errore = QStringLiteral("esiste già %1").arg(esistente);
            return false;
        }
    }
    const QString modello = NomeModello(cartellaProgramma);
    // Tested before the folder is made, so a missing template leaves nothing to undo.
    if (!QFileInfo(modello).isFile()) {
        if (errore) *errore = QStringLiteral("manca %1").arg(modello);
        return false;
    }
    // mkdir also fails when the folder already exists, so the cleanup below removes only a folder
    // made by this call.
    if (!programma.mkdir(nomeCartella)) {
        if (errore) *errore = QStringLiteral("impossibile creare la cartella %1").arg(nomeCartella);
        return false;
    }
    const QString cartella = programma.filePath(nomeCartella);
    // The copy gets its final name only when complete: a copy cut short never stands as
    // "Brevix.mdb".
    const QString temporaneo = cartella + QStringLiteral("/Brevix.mdb.nuovo");
    const QString finale = cartella + QStringLiteral("/Brevix.mdb");
    if (QFile::copy(modello, temporaneo)) {
        // QFile::copy carries over the template's permissions; a read-only template would
        // otherwise give a database its owner cannot write.
        QFile::setPermissions(temporaneo, QFile::permissions(temporaneo) | QFile::WriteOwner);
        if (QFile::rename(temporaneo, finale))
            return true;
    }
    if (errore) *errore = QStringLiteral("impossibile copiare %1").arg(modello);
    QFile::remove(temporaneo);
    QDir(cartella).removeRecursively();
    return false;
}

EsitoEliminazione EliminaAzienda(const QString& cartellaProgramma, const QString& nome, QString* dettaglio)
{
    QDir programma(cartellaProgramma);
    const QString cartella = programma.filePath(PrefissoCartella + nome);
    // A link would lead the removal to whatever folder it points at.
    if (!NomeSemplice(nome) || QFileInfo(cartella).isSymLink() || !QFileInfo(cartella).isDir()) {
        if (dettaglio) *dettaglio = cartella;
        return EsitoEliminazione::Errore;
    }
    const QString database = cartella + QStringLiteral("/Brevix.mdb");
    db::BloccoFile blocco;
    // A folder without a database can still be deleted, with no lock to take.
    if (QFileInfo::exists(database)) {
        try {
            blocco.Acquisisci(database, true);
        } catch (const db::ErroreDb& e) {
            if (dettaglio) *dettaglio = e.descrizione();
            // Nothing has been moved yet, so after either outcome the firm is still whole.
            return e.numero() == db::ErrUsoEsclusivo ? EsitoEliminazione::InUso : EsitoEliminazione::Errore;
        }
    }
    // One rename takes the firm away whole; only then are its files removed.
    const QString accantonata = programma.filePath(QStringLiteral(".eliminata-") + QUuid::createUuid().toString(QUuid::Id128));
    // The new name lacks the firm prefix, so ElencoAziende stops listing it even if the removal is
    // interrupted. The random part keeps it apart from the remains of earlier deletions.
    if (!programma.rename(PrefissoCartella + nome, QFileInfo(accantonata).fileName())) {
        if (dettaglio) *dettaglio = cartella;
        return EsitoEliminazione::Errore;
    }
    // Kept until after the rename, so that nobody opens the firm between the check and the move.
    blocco.Rilascia();
    if (!QDir(accantonata).removeRecursively()) {
        // The firm is already gone from the list; the caller gets the path of the set-aside folder
        // that still holds files.
        if (dettaglio) *dettaglio = accantonata;
        return EsitoEliminazione::ResiduiNonRimossi;
    }
    return EsitoEliminazione::Eliminata;
}

}  // namespace modAziende
