#pragma once
// The command tables of the menu windows (the main window, "Contabilità"): each item names the
// right it needs, the year it needs, whether it opens the firm database, the value it pushes
// and the window it opens by name. A window keeps only the items it handles itself.

#include <QHash>
#include <QString>
#include <functional>
#include <vector>

class QAction;
class QMenuBar;
class QWidget;

namespace Comandi {

enum class Diritto { Nessuno, Area, Tabelle, Copie, Amministratore };
enum class Esercizio { Nessuno, Contabile, ContabileEIva };

struct Comando {
    const char* voce;  // object name of the menu item; "-" for a separator, "-name" for a named one
    const char* testo = "";
    Diritto diritto = Diritto::Nessuno;
    int area = 0;      // with Diritto::Area
    int azione = 1;    // with Diritto::Area: 1 open, 3 change
    Esercizio esercizio = Esercizio::Nessuno;
    bool apreDb = false;
    const char* push = nullptr;
    const char* finestra = nullptr;
    bool clessidra = true;
    int speciale = 0;  // the window's own handling; 0 for none
};

struct Menu {
    const char* nome;
    const char* testo;
    std::vector<Comando> voci;
};

using Tabella = std::vector<Menu>;

const Comando* Trova(const Tabella& tabella, const QString& voce);
// Builds the menus on the bar; each item runs `esegui` with its name. Returns the items (and the
// named separators) by name.
QHash<QString, QAction*> CreaMenu(QMenuBar* barra, const Tabella& tabella, const std::function<void(const QString&)>& esegui);
// The firm opened (when the command needs it), then the right and the year the command needs;
// false, after the message, when any is missing.
bool Consentito(const Comando& c, QWidget* genitore);
// Opens the command's window with the hourglass, after opening the firm when asked
// (AperturaDitta: a firm that does not open stops the command) and pushing its value (a window not registered is
// RegistroFinestre::ApriComando's internal error).
void Apri(const Comando& c, QWidget* genitore);

}  // namespace Comandi
