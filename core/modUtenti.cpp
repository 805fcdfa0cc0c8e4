/*
 * Controls who may use the program and what each user may do. CaricaUtenti turns the rows of
 * Utenti into users, decoding each rights string only if its checksum matches; SalvaUtenti encodes
 * them back. ControlloAccesso::Accedi checks the typed password and fills the current user, which
 * the permission checks then read from the context. Failed logins are counted both in memory and
 * in Utenti, and the count sets a growing wait. Rights strings, checksums and password hashes
 * depend on one another: a change to a letter, a position or the checksum arithmetic makes stored
 * users load as disabled.
 */
#include "core/modUtenti.h"

#include "core/modDatabase.h"
#include "core/modErroriCondivisione.h"
#include "core/modOpzioni.h"
#include "core/Record.h"
#include "platform/Database.h"
#include "platform/Messaggi.h"
#include "platform/Registro.h"

#include <QThread>
#include <algorithm>
#include <sodium.h>

namespace modUtenti {

namespace {

const QString Par = QStringLiteral("\r\n\r\n");
const QString PasswordErrata = QStringLiteral("Password non corretta");

// The letter for true and the letter for false of each flag of the rights string.
struct Coppia {
    // Written for a set flag; the other letter is for a clear one. A letter outside the pair makes
    // decoding fail, so these letters are part of the stored format.
    char vero;
    char falso;
};
constexpr Coppia CoppiaAmministratore{'K', 'D'};
constexpr Coppia CoppiaTabelle{'H', 'Q'};
constexpr Coppia CoppiaCopie{'W', 'F'};
// In order: NonAccede, Aggiungi, Modifica, Elimina. A user who may enter, add and change but not
// delete gets P, M, R, G, and with the filler the block reads PMRGXBLZEY.
constexpr Coppia CoppieBlocco[4] = {{'J', 'P'}, {'M', 'T'}, {'R', 'C'}, {'V', 'G'}};
// Brings the four letters of a block to ten characters. Decoding does not look at it, but the
// checksum covers it.
const QString RiempitivoBlocco = QStringLiteral("XBLZEY");
// Two letters and thirteen blocks of ten characters take up positions 1 to 132, so the letter for
// copies is the 133rd and the block of area 14 runs from 134 to 143.
constexpr int PosizioneCopie = 133;           // 1-based
constexpr int InizioArea14 = 134;             // 1-based
constexpr int LunghezzaSenzaArea14 = 133;

QChar Lettera(Coppia c, bool valore) { return QLatin1Char(valore ? c.vero : c.falso); }

// True when the letter is one of its pair; the flag is then set.
bool LeggiLettera(Coppia c, QChar lettera, bool& valore)
{
    // On an unknown letter the flag keeps the value it had, so a caller must not use it after
    // false.
    if (lettera == QLatin1Char(c.vero))
        valore = true;
    else if (lettera == QLatin1Char(c.falso))
        valore = false;
    else
        return false;
    return true;
}

// The password hashes and the checksum stand on their own: nothing else in the program needs
// libsodium set up.
void InizializzaSodium()
{
    // The static makes the initialisation run once, at the first call. sodium_init returns 1 when
    // the library was already set up, so only a negative result is a failure.
    static const bool pronto = sodium_init() >= 0;
    if (!pronto)
        Messaggi::ErroreInterno(QStringLiteral("Impossibile inizializzare la libreria crittografica"));
}

// The hash of the master password's initial value.
const char* const HashPasswordPrincipaleIniziale =
    "$argon2id$v=19$m=65536,t=2,p=1$U+NpWwdew8It5aHZiG8AYg$v+0XmC1hnwe4f0XEW4nTHh63kUGfB1wK2CprzrpgGa8";

// Shared by the whole process and read by CalcolaHashPassword for new hashes only. A stored hash
// carries its own cost, so changing this leaves existing passwords verifiable.
CostoHash costoHash = CostoHash::Interattivo;

// Given back as a notice: the window shows it in an information box.
void Rifiuto(Esiti& avvisi, const QString& prima, const QString& seconda) { avvisi.Avvisa(prima + Par + seconda); }

}  // namespace

QString NomeArea(int area)
{
    // Areas count from 1, so the first entry is only a placeholder. The order must follow the area
    // numbers used for Moduli and in the rights string.
    static const char* const nomi[NumeroAree + 1] = {
        "", "Clienti", "Fornitori", "Magazzino", "Distinte base", "Movim. magazz.", "Preventivi/Ord. cli", "D.D.T.",
        "Fatture", "Ordini", "Fatt. acc.", "Primanota", "Vendite", "Contabilità", "Agenti"};
    return area >= 1 && area <= NumeroAree ? QString::fromUtf8(nomi[area]) : QString();
}

// Actions 2, 3 and 4 ask for the right to add, change and delete; any other number needs only
// access to the area. NonAccede wins over the other three flags. A refusal is added to avvisi and
// false is returned, so the caller must stop there.
bool VerificaPermesso(Contesto& c, int area, int azione, Esiti& avvisi)
{
    if (!c.Opzioni.ControlloAccessi || c.Utente.Permessi.Amministratore)
        return true;
    // The area indexes Moduli just below. A number out of range is a mistake in the calling code,
    // so it is reported as an internal error and not as a missing permission.
    if (area < 1 || area > NumeroAree)
        Messaggi::ErroreInterno(QStringLiteral("Errore selezione modulo"));
    const PermessiModulo& m = c.Utente.Permessi.Moduli[area];
    bool ok = !m.NonAccede;
    if (ok && azione == 2) ok = m.Aggiungi;
    if (ok && azione == 3) ok = m.Modifica;
    if (ok && azione == 4) ok = m.Elimina;
    if (!ok)
        Rifiuto(avvisi, QStringLiteral("L'utente corrente non ha il permesso di eseguire l'operazione richiesta."),
                QStringLiteral("Per eseguire l'operazione è necessario accedere al programma con un altro nome utente."));
    return ok;
}

bool AccessoDaChiedere(const Contesto& c)
{
    // A login sets a name, or only the administrator's right (the master password).
    return c.Opzioni.ControlloAccessi && c.Utente.Utente.isEmpty() && !c.Utente.Permessi.Amministratore;
}

// Matches the logged-in user against the list in c.Utenti. Name, stored hash and enabled state
// must all agree; the user then takes over the rights found in the list. If not, or if the users
// could not be read, the current user is emptied and, with access control on, AccessoDaChiedere
// becomes true unless a new user has the administrator's right by default.
void RiconosciUtenteCorrente(Contesto& c, bool utentiLetti)
{
    // A login with the master password has no name and no row in the list, so it is left as it is.
    if (c.Utente.Utente.isEmpty())
        return;
    if (utentiLetti)
        for (const UtenteProgramma& u : c.Utenti)
            if (!u.Disabilitato && u.Utente.compare(c.Utente.Utente, Qt::CaseInsensitive) == 0 && u.Password == c.Utente.Password) {
                c.Utente = u;
                return;
            }
    c.Utente = UtenteProgramma{};
}

bool VerificaAmministratore(Contesto& c, Esiti& avvisi)
{
    if (!c.Opzioni.ControlloAccessi || c.Utente.Permessi.Amministratore)
        return true;
    Rifiuto(avvisi, QStringLiteral("L'utente corrente non ha la qualifica di Amministratore."),
            QStringLiteral("Per eseguire l'operazione richiesta è necessario accedere al programma con un nome utente che abbia la qualifica da amministratore."));
    return false;
}

// Looks at the Tabelle flag alone: unlike in VerificaPermesso, the administrator's right does not
// stand in for it. VerificaEsecuzioneCopie treats Copie the same way.
bool VerificaAccessoTabelle(Contesto& c, Esiti& avvisi)
{
    if (!c.Opzioni.ControlloAccessi || c.Utente.Permessi.Tabelle)
        return true;
    Rifiuto(avvisi, QStringLiteral("L'utente corrente non ha il permesso di accedere alle tabelle."),
            QStringLiteral("Per eseguire l'operazione richiesta è necessario accedere al programma con un nome utente che abbia il permesso di accedere alle tabelle."));
    return false;
}

bool VerificaEsecuzioneCopie(Contesto& c, Esiti& avvisi)
{
    if (!c.Opzioni.ControlloAccessi || c.Utente.Permessi.Copie)
        return true;
    Rifiuto(avvisi, QStringLiteral("L'utente corrente non ha il permesso di eseguire le copie dei dati."),
            QStringLiteral("Per eseguire l'operazione richiesta è necessario accedere al programma con un nome utente che abbia questo permesso."));
    return false;
}

QString CodificaPermessiModulo(const PermessiModulo& m)
{
    QString s;
    s += Lettera(CoppieBlocco[0], m.NonAccede);
    s += Lettera(CoppieBlocco[1], m.Aggiungi);
    s += Lettera(CoppieBlocco[2], m.Modifica);
    s += Lettera(CoppieBlocco[3], m.Elimina);
    return s + RiempitivoBlocco;
}

// Needs only the four letters, in the order CodificaPermessiModulo writes them. It stops at the
// first unknown one, so after false m may be partly filled.
bool DecodificaPermessiModulo(const QString& blocco, PermessiModulo& m)
{
    if (blocco.size() < 4)
        return false;
    return LeggiLettera(CoppieBlocco[0], blocco.at(0), m.NonAccede) && LeggiLettera(CoppieBlocco[1], blocco.at(1), m.Aggiungi)
           && LeggiLettera(CoppieBlocco[2], blocco.at(2), m.Modifica) && LeggiLettera(CoppieBlocco[3], blocco.at(3), m.Elimina);
}

// Writes administrator, tables, areas 1 to 13, copies, then area 14. The last block comes after
// the letter for copies so that shorter strings without it keep all their other positions. The
// order must match DecodificaAbilitazioni.
QString CodificaAbilitazioni(const PermessiUtente& p)
{
    QString s;
    s += Lettera(CoppiaAmministratore, p.Amministratore);
    s += Lettera(CoppiaTabelle, p.Tabelle);
    for (int area = 1; area <= 13; ++area)
        s += CodificaPermessiModulo(p.Moduli[area]);
    s += Lettera(CoppiaCopie, p.Copie);
    s += CodificaPermessiModulo(p.Moduli[14]);
    return s;
}

// The checksum comes first: if the rights or the stored hash differ from what was summed, nothing
// is decoded. After a later failure p may hold some decoded flags, so callers must discard it, as
// CaricaUtenti does.
bool DecodificaAbilitazioni(const QString& s, qint32 checksum, PermessiUtente& p, const QString& passwordMemorizzata)
{
    if (ChecksumRiga(s, passwordMemorizzata) != checksum)
        return false;
    bool ok = true;
    if (s.size() < 2 || !LeggiLettera(CoppiaAmministratore, s.at(0), p.Amministratore))
        ok = false;
    if (s.size() < 2 || !LeggiLettera(CoppiaTabelle, s.at(1), p.Tabelle))
        ok = false;
    // Block n starts at index 2 + (n - 1) * 10: area 1 at 2, area 13 at 122. On a string that is
    // too short, mid returns fewer characters and the block decoder refuses anything under four.
    for (int area = 1; area <= 13; ++area)
        if (!DecodificaPermessiModulo(s.mid(2 + (area - 1) * LunghezzaBlocco, LunghezzaBlocco), p.Moduli[area])) {
            ok = false;
            break;
        }
    if (s.size() >= LunghezzaAbilitazioni) {
        if (!DecodificaPermessiModulo(s.mid(InizioArea14 - 1, LunghezzaBlocco), p.Moduli[14]))
            ok = false;
    } else {
        // Written before the last area existed: full rights on it.
        p.Moduli[14] = PermessiModulo{false, true, true, true};
    }
    // The length test must stay before the access, since at() needs an index inside the string;
    // 133 characters are just enough for index 132.
    if (s.size() < LunghezzaSenzaArea14 || !LeggiLettera(CoppiaCopie, s.at(PosizioneCopie - 1), p.Copie))
        ok = false;
    return ok;
}

// The result is stored in Utenti.Checksum, so any change to a constant, to the order of steps or
// to the key invalidates the stored rows.
qint32 ChecksumStringa(const QString& testo)
{
    // Short texts are lengthened, odd and even positions mixed apart, joined, combined with a
    // key, then summed with weights: every character changes the result.
    static const QString chiave = QStringLiteral("Brevix#Ut3nti!Ch1ave:ContaBilita/Magazzino");
    QString t = testo.toUpper();
    if (t.isEmpty())
        t = QStringLiteral("0");
    // Each pass doubles the length by putting a derived letter after every character. The text "0"
    // first becomes "0W", since 48 % 26 is 22 and the letter 22 after A is W; after four passes it
    // has 16 characters.
    while (t.size() < 16) {
        QString lungo;
        for (int i = 0; i < t.size(); ++i) {
            lungo += t.at(i);
            lungo += QChar(u'A' + (t.at(i).unicode() + 7 * i) % 26);
        }
        t = lungo;
    }
    // Positions count from 1 here, so index 0 is odd and goes to dispari. Each code is mapped to a
    // value from 1 to 251, or 1 to 241 for pari: a "0" in first place gives (48 * 31 + 17) % 251 +
    // 1 = 251.
    QString dispari, pari;
    for (int i = 0; i < t.size(); ++i) {
        const uint c = t.at(i).unicode();
        if (i % 2 == 0)
            dispari += QChar(char16_t((c * 31 + (i + 1) * 17) % 251 + 1));
        else
            pari += QChar(char16_t((c * 37 + (i + 1) * 13) % 241 + 1));
    }
    const QString unito = dispari + pari;
    quint32 somma = 7919;
    for (int i = 0; i < unito.size(); ++i) {
        const quint32 c = unito.at(i).unicode() ^ chiave.at(i % chiave.size()).unicode();
        const quint32 pos = quint32(i + 1);
        // The weight is the position times a factor that cycles from 1 to 7: position 1 weighs 2,
        // position 6 weighs 42, position 7 weighs 7. Moving a character therefore changes its
        // share. The unsigned sum wraps on overflow, which is well defined.
        somma += pos * c * (pos % 7 + 1);
    }
    return qint32(somma);
}

qint32 ChecksumRiga(const QString& abilitazioni, const QString& passwordMemorizzata)
{
    // Ties the rights to the password hash of the same row, so neither can be exchanged alone
    // without changing the sum. The addition is unsigned because signed overflow would be
    // undefined.
    return qint32(quint32(ChecksumStringa(abilitazioni)) + quint32(ChecksumStringa(passwordMemorizzata)));
}

void ImpostaCostoHash(CostoHash costo) { costoHash = costo; }

QString CalcolaHashPassword(const QString& chiara)
{
    InizializzaSodium();
    const QByteArray p = chiara.toUtf8();
    const bool minimo = costoHash == CostoHash::Minimo;
    // crypto_pwhash_str fills this with a terminated ASCII text holding algorithm, cost, salt and
    // hash, so Latin-1 is enough to store it and no separate salt column is needed. It fails when
    // the memory for the chosen cost cannot be obtained.
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, p.constData(), quint64(p.size()),
                          minimo ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          minimo ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        Messaggi::ErroreInterno(QStringLiteral("Memoria insufficiente per proteggere la password"));
    return QString::fromLatin1(hash);
}

bool PasswordCorretta(const QString& hash, const QString& chiara)
{
    // An empty stored hash means a user without a password: only an empty entry matches.
    if (hash.isEmpty())
        return chiara.isEmpty();
    InizializzaSodium();
    const QByteArray h = hash.toLatin1();
    const QByteArray p = chiara.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), p.constData(), quint64(p.size())) == 0;
}

bool PasswordPrincipaleCorretta(const QString& chiara)
{
    const QString hash = Registro::Leggi(QLatin1String(SezionePasswordPrincipale), QLatin1String(ChiavePasswordPrincipale),
                                         QLatin1String(HashPasswordPrincipaleIniziale));
    // An empty setting must not let an empty password in as administrator.
    return !hash.isEmpty() && PasswordCorretta(hash, chiara);
}

QString TestoUtenteAlterato(const QString& utente)
{
    return QStringLiteral("Le informazioni di accesso relative all'utente ") + utente
           + QStringLiteral(" sono state alterate in modo non autorizzato. Questo utente è stato disabilitato");
}

// Replaces elenco and returns the names of the users whose rights did not pass the check. Those
// users stay in the list, disabled, so that a later SalvaUtenti does not drop them.
QStringList CaricaUtenti(db::Connessione& c, QList<UtenteProgramma>& elenco)
{
    elenco.clear();
    QStringList alterati;
    const auto righe = c.Righe(QStringLiteral("SELECT Utente, Password, Abilitazioni, Checksum FROM Utenti ORDER BY Utente"));
    for (const QVariantList& r : righe) {
        UtenteProgramma u;
        u.Utente = r.at(0).toString();
        u.Password = r.at(1).isNull() ? QString() : r.at(1).toString();
        const QString abilitazioni = r.at(2).isNull() ? QString() : r.at(2).toString();
        bool numero = false;
        const qint32 checksum = r.at(3).toInt(&numero);
        // Decoded into a separate object, so that half-read rights never reach u.
        PermessiUtente p;
        if (numero && DecodificaAbilitazioni(abilitazioni, checksum, p, u.Password)) {
            u.Permessi = p;
        } else {
            u.Disabilitato = true;
            // The text and number as read are kept for SalvaUtenti, which writes them back in
            // place of fresh ones.
            u.AbilitazioniLette = abilitazioni;
            u.ChecksumLetto = checksum;
            for (PermessiModulo& m : u.Permessi.Moduli)
                m.NonAccede = true;
            alterati << u.Utente;
        }
        elenco << u;
    }
    return alterati;
}

// Rewrites the whole table: a user missing from elenco is deleted. Everything runs through the
// caller's Scrittura, and the failure counts must be read before the DELETE.
void SalvaUtenti(modErroriCondivisione::Scrittura& s, const QList<UtenteProgramma>& elenco)
{
    // The list does not hold the failed logins: read inside the unit, they come back by name.
    QHash<QString, QVariantList> fallimenti;
    const auto righe = s.Passo([&] {
        return s.Connessione().Righe(QStringLiteral("SELECT Utente, Fallimenti, UltimoFallimento FROM Utenti"));
    });
    for (const QVariantList& r : righe)
        fallimenti.insert(r.at(0).toString().toLower(), {r.at(1), r.at(2)});
    s.Esegui(QStringLiteral("DELETE FROM Utenti"));
    const QString sql = QStringLiteral(
        "INSERT INTO Utenti (Utente, Password, Abilitazioni, Checksum, Fallimenti, UltimoFallimento) VALUES (?, ?, ?, ?, ?, ?)");
    for (const UtenteProgramma& u : elenco) {
        // Encoding a disabled user afresh would give it a matching checksum and so enable it at
        // the next load. Only a new password, through ModificaUtente, leads to that.
        const QString abilitazioni = u.Disabilitato ? u.AbilitazioniLette : CodificaAbilitazioni(u.Permessi);
        const qint32 checksum = u.Disabilitato ? u.ChecksumLetto : ChecksumRiga(abilitazioni, u.Password);
        // Names are matched without regard to case. A new or renamed user has no earlier entry and
        // starts from zero failures.
        const QVariantList f = fallimenti.value(u.Utente.toLower(), {0, QString()});
        s.Esegui(sql, {u.Utente, u.Password, abilitazioni, checksum, f.at(0), f.at(1)});
    }
}

namespace {
const QString FormatoFallimento = QStringLiteral("yyyy-MM-dd hh:mm:ss");
}

FallimentiAccesso LeggiFallimenti(db::Connessione& c, const QString& utente)
{
    FallimentiAccesso f;
    const auto righe = c.Righe(QStringLiteral("SELECT Fallimenti, UltimoFallimento FROM Utenti WHERE Utente = ?"), {utente});
    if (righe.isEmpty())
        return f;
    // A Null count reads as 0, and a negative one is raised to 0.
    f.numero = qMax(0, righe.first().at(0).toInt());
    f.ultimo = QDateTime::fromString(righe.first().at(1).toString(), FormatoFallimento);
    // The stored text has no time zone, and RegistraFallimento writes it in UTC. Without this line
    // it would count as local time and the elapsed time in Accedi would be off by the zone's
    // offset. A missing time stays invalid, and Accedi then skips the leftover wait.
    f.ultimo.setTimeSpec(Qt::UTC);
    return f;
}

int RegistraFallimento(modErroriCondivisione::Scrittura& s, const QString& utente, const QDateTime& quando)
{
    // The database adds one to its own current value, so failures stored by other runs are counted
    // too. coalesce lets a Null count start from 0.
    s.Esegui(QStringLiteral("UPDATE Utenti SET Fallimenti = coalesce(Fallimenti, 0) + 1, UltimoFallimento = ? WHERE Utente = ?"),
             {quando.toUTC().toString(FormatoFallimento), utente});
    return s.Valore(QStringLiteral("SELECT Fallimenti FROM Utenti WHERE Utente = ?"), {utente}).toInt();
}

void AzzeraFallimenti(modErroriCondivisione::Scrittura& s, const QString& utente)
{
    s.Esegui(QStringLiteral("UPDATE Utenti SET Fallimenti = 0, UltimoFallimento = NULL WHERE Utente = ?"), {utente});
}

UtenteProgramma NuovoUtente() { return UtenteProgramma{}; }

// Checks everything before changing utente, so a refusal leaves it untouched. indice is the user's
// own place in elenco, left out of the search for duplicate names; an index outside the list
// compares with every user. Nothing is stored here: that is up to SalvaUtenti.
EsitoModifica ModificaUtente(UtenteProgramma& utente, const QString& nome, const QString& password, const QString& conferma,
                             const PermessiUtente& permessi, const QList<UtenteProgramma>& elenco, int indice)
{
    if (nome.trimmed().isEmpty())
        return {false, QStringLiteral("Nome utente mancante"), EsitoModifica::Nome};
    if (password != conferma)
        return {false, QStringLiteral("La password e la conferma password non diverse"), EsitoModifica::Password};
    for (int i = 0; i < elenco.size(); ++i)
        if (i != indice && elenco.at(i).Utente.compare(nome, Qt::CaseInsensitive) == 0)
            return {false, QStringLiteral("Esiste già un utente con questo nome"), EsitoModifica::Nome};
    if (utente.Disabilitato && password.isEmpty())
        return {false, QStringLiteral("Per riattivare questo utente è necessario indicare una nuova password"),
                EsitoModifica::Password};
    utente.Utente = nome;
    utente.Permessi = permessi;
    // An empty password keeps the present hash. A new one also enables the user again, so the kept
    // text and checksum are dropped and SalvaUtenti encodes the new rights.
    if (!password.isEmpty()) {
        utente.Password = CalcolaHashPassword(password);
        utente.Disabilitato = false;
        utente.AbilitazioniLette.clear();
        utente.ChecksumLetto = 0;
    }
    return {true, QString(), EsitoModifica::Nessuno};
}

// An empty pause or clock is replaced by the real one. An empty archive is allowed: failures are
// then counted in memory only.
ControlloAccesso::ControlloAccesso(Pausa pausa, Archivio archivio, Orologio ora)
    : m_pausa(std::move(pausa)), m_archivio(std::move(archivio)), m_ora(std::move(ora))
{
    if (!m_pausa)
        m_pausa = [](int ms) { QThread::msleep(ulong(ms)); };
    if (!m_ora)
        m_ora = [] { return QDateTime::currentDateTimeUtc(); };
}

ControlloAccesso::Archivio ControlloAccesso::ArchivioDitta(Contesto& c)
{
    // The function holds a reference to c, so the context must outlive it.
    return [&c](const std::function<void(db::Connessione&)>& lavoro) {
        // At login the firm's database is usually closed, so that the first command opens it
        // with its checks: it is closed again.
        const bool aperto = modDatabase::DatabaseDitta() != nullptr;
        modDatabase::ApriDatabaseSenzaControlli();
        // The destructor closes the database also when lavoro throws, but only if it was closed on
        // entry. A database already in use stays open.
        struct Chiusura {
            bool chiudi;
            ~Chiusura()
            {
                if (chiudi)
                    modDatabase::ChiudiDatabase();
            }
        } chiusura{!aperto};
        lavoro(c.Db());
    };
}

FallimentiAccesso ControlloAccesso::Leggi(const QString& utente)
{
    FallimentiAccesso f;
    f.numero = m_attesi.value(utente.toLower());
    if (m_archivio) {
        try {
            // f is replaced only when the read succeeds. An exception leaves the count from
            // m_attesi, with no time of the last failure.
            m_archivio([&](db::Connessione& c) { f = LeggiFallimenti(c, utente); });
        } catch (const db::ErroreDb&) {
            // Not readable now: this run's own count holds.
        }
    }
    return f;
}

int ControlloAccesso::Conta(const QString& utente)
{
    int n = m_attesi.value(utente.toLower()) + 1;
    if (m_archivio) {
        try {
            m_archivio([&](db::Connessione& c) {
                // The larger number wins: the stored one when other runs have added failures, this
                // run's own when earlier ones could not be written.
                modErroriCondivisione::EseguiSenzaDomande(
                    c, [&](modErroriCondivisione::Scrittura& s) { n = qMax(n, RegistraFallimento(s, utente, m_ora())); });
            });
        } catch (const db::ErroreDb&) {
            // Not written: the slow-down still holds for this run.
        }
    }
    // Records the total that Accedi is about to wait for, so the next attempt does not take the
    // same failures for ones not yet waited for.
    m_attesi.insert(utente.toLower(), n);
    return n;
}

void ControlloAccesso::Azzera(const QString& utente)
{
    m_attesi.remove(utente.toLower());
    if (!m_archivio)
        return;
    try {
        m_archivio([&](db::Connessione& c) {
            modErroriCondivisione::EseguiSenzaDomande(c, [&](modErroriCondivisione::Scrittura& s) { AzzeraFallimenti(s, utente); });
        });
    } catch (const db::ErroreDb&) {
        // The next failure counts on from the stored number: a longer wait, never a shorter one.
    }
}

int ControlloAccesso::Ritardo(int fallimenti)
{
    if (fallimenti < 3)
        return 0;
    // The third failure costs 1000 ms, then 2000, 4000, 8000 and 16000; from the eighth, 32000 is
    // cut to 30000. Limiting the exponent to 5 keeps the shift from overflowing however high the
    // count grows.
    return std::min(30000, 1000 << std::min(fallimenti - 3, 5));
}

// Fills corrente only on success. The order matters: master password, choice of user, wait left
// over from earlier failures, then the user's password. It blocks the calling thread while it
// waits.
EsitoAccesso ControlloAccesso::Accedi(const QList<UtenteProgramma>& elenco, int indice, const QString& password,
                                      UtenteProgramma& corrente)
{
    // Tried before indice is looked at, so it works with no user chosen. The resulting user has no
    // name, only the administrator's right, which AccessoDaChiedere accepts as a login.
    if (PasswordPrincipaleCorretta(password)) {
        corrente = UtenteProgramma{};
        corrente.Permessi.Amministratore = true;
        m_fallimenti = 0;
        return {true, QString()};
    }
    if (indice < 0 || indice >= elenco.size()) {
        // With nobody to choose (a firm whose users could not be read) only the master password
        // opens: any other is simply wrong.
        const bool nessuno = std::none_of(elenco.begin(), elenco.end(), [](const UtenteProgramma& u) { return !u.Disabilitato; });
        return {false, nessuno ? PasswordErrata : QStringLiteral("E' necessario selezionare un utente")};
    }
    const UtenteProgramma& u = elenco.at(indice);
    const FallimentiAccesso prima = Leggi(u.Utente);
    // A stored count above this run's own means failures from another run. With 5 stored and the
    // last one 1 second ago, 4000 ms are due and 3000 are still to wait.
    if (prima.numero > m_attesi.value(u.Utente.toLower()) && prima.ultimo.isValid()) {
        // Failures this run has not waited for: what is left of their wait comes first.
        const int dovuto = Ritardo(prima.numero);
        // If the clock has gone back, the elapsed time would be negative and lengthen the wait;
        // taken as 0, it leaves at most the full delay.
        const qint64 trascorsi = qMax<qint64>(0, prima.ultimo.msecsTo(m_ora()));
        if (trascorsi < dovuto)
            m_pausa(int(dovuto - trascorsi));
    }
    // A disabled user is refused whatever the password, with the same message, and the attempt
    // counts as a failure.
    if (u.Disabilitato || !PasswordCorretta(u.Password, password)) {
        m_fallimenti = Conta(u.Utente);
        if (const int ms = Ritardo(m_fallimenti); ms > 0)
            m_pausa(ms);
        return {false, PasswordErrata};
    }
    corrente = u;
    // Skips opening the database when there is no count to clear, either stored or in memory.
    if (prima.numero > 0 || m_attesi.contains(u.Utente.toLower()))
        Azzera(u.Utente);
    m_fallimenti = 0;
    return {true, QString()};
}

}  // namespace modUtenti
