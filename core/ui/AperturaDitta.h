#pragma once
// The one way a command opens the firm: the checked opening, then the firm's own settings and,
// when its access control is on and nobody has logged in, the login.

class QWidget;

namespace AperturaDitta {

// True when the firm is open, already or now. A firm that opens now after start-up could not
// open it (or after a restore put another file in place) has its settings read from it, and its
// own row decides whether the login comes first. False, once the user has been told, when the
// opening is refused or the login is cancelled: the firm stays closed, the command stops and
// the program goes on.
bool Apri(QWidget* genitore);

// For the firm held open without the checks (the maintenance's exclusive use, which may repair
// a file the opening refuses): the login, as for Apri, when its row (read now unless the
// settings are already the firm's) says access control is on, or cannot be read. False when the
// login is cancelled: the firm is closed.
bool AccessoSenzaControlli(QWidget* genitore);

// The message when access control is on but the login window is missing.
const char* const TestoLoginMancante =
    "Impossibile proseguire: il controllo degli accessi è attivo ma la scelta dell'utente non è disponibile.";

}  // namespace AperturaDitta
