#pragma once
// Program users, their rights and the login check.

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class Contesto;
class Esiti;
namespace db { class Connessione; }
namespace modErroriCondivisione { class Scrittura; }

struct PermessiModulo {
    bool NonAccede = false;
    bool Aggiungi = false;
    bool Modifica = false;
    bool Elimina = false;
    friend bool operator==(const PermessiModulo&, const PermessiModulo&) = default;
};

struct PermessiUtente {
    bool Amministratore = false;
    bool Tabelle = false;
    bool Copie = false;
    std::array<PermessiModulo, 15> Moduli{};  // areas 1 to 14; index 0 unused
    friend bool operator==(const PermessiUtente&, const PermessiUtente&) = default;
};

struct UtenteProgramma {
    QString Utente;
    // The salted slow hash of the password, as stored; empty for a user whose password was
    // never set (it then logs in with an empty password). The clear text is never kept.
    QString Password;
    PermessiUtente Permessi;
    // A row whose check failed: kept as it was read (rights string and checksum written back
    // unchanged), listed but never let in until an administrator gives it a new password.
    bool Disabilitato = false;
    QString AbilitazioniLette;
    qint32 ChecksumLetto = 0;
};


namespace modUtenti {

constexpr int NumeroAree = 14;
constexpr int LunghezzaAbilitazioni = 143;
constexpr int LunghezzaBlocco = 10;
// The area whose row the user window hides ("Fatt. acc."): its rights are kept as stored.
constexpr int AreaNascosta = 10;
// Passwords are typed in boxes of this length.
constexpr int LunghezzaMassimaPassword = 107;

// Captions of the 14 areas, index 1 to 14.
QString NomeArea(int area);

// Actions: 1 access, 2 add, 3 modify, 4 delete. A refusal is added to `avvisi` as a notice.
bool VerificaPermesso(Contesto& c, int area, int azione, Esiti& avvisi);
bool VerificaAmministratore(Contesto& c, Esiti& avvisi);
bool VerificaAccessoTabelle(Contesto& c, Esiti& avvisi);
bool VerificaEsecuzioneCopie(Contesto& c, Esiti& avvisi);
// Access control is on and nobody has logged in during this run: the login comes before the firm.
bool AccessoDaChiedere(const Contesto& c);
// The login against the firm's users read again where the file at its path may be another one
// (its connection had been let go): a user who logged in by name stays in while his row is
// there, enabled, with the password he logged in with, and has that row's rights; otherwise, or
// when the users could not be read (`utentiLetti` false), nobody is in, and the firm's row
// decides whether the login is asked. The master password lets in to any firm: it stays.
void RiconosciUtenteCorrente(Contesto& c, bool utentiLetti);

// The stored form of the rights.
QString CodificaAbilitazioni(const PermessiUtente& permessi);
QString CodificaPermessiModulo(const PermessiModulo& modulo);
bool DecodificaPermessiModulo(const QString& blocco, PermessiModulo& modulo);
// False when the checksum does not match the rights string and the stored password hash, or a
// letter is outside its pair.
bool DecodificaAbilitazioni(const QString& abilitazioni, qint32 checksum, PermessiUtente& permessi,
                            const QString& passwordMemorizzata);
qint32 ChecksumStringa(const QString& testo);
qint32 ChecksumRiga(const QString& abilitazioni, const QString& passwordMemorizzata);

// Passwords: a salted slow hash, compared case-sensitively. Tests that make many hashes may
// lower the cost of the new ones (checking reads the cost from the hash itself).
QString CalcolaHashPassword(const QString& chiara);
enum class CostoHash { Interattivo, Minimo };
void ImpostaCostoHash(CostoHash costo);
bool PasswordCorretta(const QString& hash, const QString& chiara);

// The master password: a setting of the user's settings store holding a hash; the hash of the
// initial value when the setting is absent.
bool PasswordPrincipaleCorretta(const QString& chiara);
// Where the setting lives.
inline const char* SezionePasswordPrincipale = "Utenti";
inline const char* ChiavePasswordPrincipale = "PasswordPrincipale";

// Reads the users of the firm into `elenco` in name order. Rows that fail their check are
// kept, disabled; their names are returned so that the caller can tell the user.
QStringList CaricaUtenti(db::Connessione& c, QList<UtenteProgramma>& elenco);
// The message for a row that failed its check.
QString TestoUtenteAlterato(const QString& utente);
// Rewrites the table from the list within the caller's unit of work; the failed logins of the
// users it keeps are carried over.
void SalvaUtenti(modErroriCondivisione::Scrittura& s, const QList<UtenteProgramma>& elenco);

// A user's failed logins in a row, as the firm database keeps them: so that a new start of
// the program does not clear the slow-down.
struct FallimentiAccesso {
    int numero = 0;
    QDateTime ultimo;  // the last one, UTC
};
FallimentiAccesso LeggiFallimenti(db::Connessione& c, const QString& utente);
// One more failure at `quando`; returns the count it reached (other workstations' included).
int RegistraFallimento(modErroriCondivisione::Scrittura& s, const QString& utente, const QDateTime& quando);
void AzzeraFallimenti(modErroriCondivisione::Scrittura& s, const QString& utente);

// A new user: access to every area, nothing else.
UtenteProgramma NuovoUtente();
// The user as the edit window leaves it: name, rights and, when `nuovaPassword` is not empty,
// a new password (which also enables a disabled row). A disabled user needs a new password.
struct EsitoModifica {
    enum Campo { Nessuno, Nome, Password };
    bool ok = false;
    QString messaggio;
    Campo campo = Nessuno;  // the box to focus after a refusal
};
EsitoModifica ModificaUtente(UtenteProgramma& utente, const QString& nome, const QString& password,
                             const QString& conferma, const PermessiUtente& permessi,
                             const QList<UtenteProgramma>& elenco, int indice);

// The login check. A successful master password gives the administrator right only.
struct EsitoAccesso {
    bool ok = false;
    QString messaggio;  // the refusal shown to the user
};
class ControlloAccesso {
public:
    // The pause after repeated failures; tests put a function of their own here.
    using Pausa = std::function<void(int millisecondi)>;
    // Runs a piece of work on the firm database, where the failures are counted; throws
    // db::ErroreDb when it cannot. Without one (or while it fails) they are counted for this
    // run only.
    using Archivio = std::function<void(const std::function<void(db::Connessione&)>& lavoro)>;
    using Orologio = std::function<QDateTime()>;
    explicit ControlloAccesso(Pausa pausa = {}, Archivio archivio = {}, Orologio ora = {});
    // The firm database of `c` (the current context), opened for the work and closed again when
    // it was closed.
    static Archivio ArchivioDitta(Contesto& c);
    // `indice` is the chosen user's position in `elenco`, -1 for none. A wait still due from
    // the user's earlier failures, counted by an earlier run or another workstation, comes
    // before the check.
    EsitoAccesso Accedi(const QList<UtenteProgramma>& elenco, int indice, const QString& password,
                        UtenteProgramma& corrente);
    // The chosen user's failures in a row, as last counted.
    int Fallimenti() const { return m_fallimenti; }
    // Milliseconds waited before answering the n-th failure in a row.
    static int Ritardo(int fallimenti);

private:
    Pausa m_pausa;
    Archivio m_archivio;
    Orologio m_ora;
    int m_fallimenti = 0;
    // Per user (lower case): the failures this run counted and waited for.
    QHash<QString, int> m_attesi;

    FallimentiAccesso Leggi(const QString& utente);
    int Conta(const QString& utente);
    void Azzera(const QString& utente);
};

}  // namespace modUtenti

#include "core/Contesto.h"  // the context behind the names above
