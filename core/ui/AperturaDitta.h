#pragma once
// The one way the program opens the firm: the checked opening, then the firm's own settings and,
// when its access control is on and nobody has logged in, the login.

class QWidget;

namespace AperturaDitta {

// True when the firm is open, already or now. A firm that opens now has its settings read from
// its file, whatever was read before (another file may have been put at its path meanwhile), a
// login made before holds only as one of its own users' (modUtenti::RiconosciUtenteCorrente),
// and its own row decides whether the login comes first. False, once the user has been told, when the
// opening is refused (another user's lock met while its row is read included) or the login is
// cancelled: the firm stays closed, the command stops and the program goes on.
bool Apri(QWidget* genitore);

// Start-up's opening, after the main window is shown: the checks first (a busy firm waited for
// and asked about once), then the firm's settings and, for a firm that opened, the login its row
// asks. A firm that did not open (busy, damaged, or another user's lock met while its row is
// read) asks no login: nobody is in, and a firm whose row cannot be read has access control as
// last remembered for it until a command opens it. False when the login is cancelled or missing
// (the program ends); `aperta` tells whether the firm opened.
bool ApriAllAvvio(QWidget* principale, bool& aperta);

// For the firm held open without the checks (the maintenance's exclusive use, which may repair
// a file the opening refuses): the login, as for Apri, when its row (read now, with its users,
// unless the settings are already those of this connection) says access control is on, or
// cannot be read. A login for a firm whose users cannot be read lists nobody: only the master
// password lets in (here and before a restore).
// False when the login is cancelled: the firm is closed.
bool AccessoSenzaControlli(QWidget* genitore);

// Before a restore replaces the firm: its row, read now when the firm is closed, decides the
// login; only a file whose row cannot be read (damaged, missing, unreadable) leaves it to what
// was last remembered for the firm. False, once the user has been told, when another user holds
// the firm, and when the login is cancelled: nothing is open.
bool AccessoPrimaDelRipristino(QWidget* genitore);

// The message when access control is on but the login window is missing.
const char* const TestoLoginMancante =
    "Impossibile proseguire: il controllo degli accessi è attivo ma la scelta dell'utente non è disponibile.";

}  // namespace AperturaDitta
