#pragma once
// Work windows by name, so that the main window opens the windows of every subsystem without
// knowing their classes. Each window's source registers it with REGISTRA_FINESTRA.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QDialog;
class QWidget;

namespace RegistroFinestre {

using Fabbrica = std::function<QDialog*(QWidget* genitore)>;

// Registers (or replaces) the factory of a window.
void Registra(const QString& nome, Fabbrica fabbrica);
void Rimuovi(const QString& nome);
bool Esiste(const QString& nome);
// Every registered name, sorted.
QStringList Nomi();
// Creates the window (owned by the caller); null when no such window is registered.
QDialog* Crea(const QString& nome, QWidget* genitore = nullptr);
// Creates the window, shows it modally through Modale::Mostra and destroys it; returns the
// dialog's result, or -1 when no such window is registered.
int Apri(const QString& nome, QWidget* genitore = nullptr);

// Every window a command names is registered in the program: a name without a window is a
// fault of the program, told as this internal error, which the program survives.
QString TestoNonRegistrata(const QString& nome);
// A menu command: pushes `parametro` (when valid) and shows the window modally; a name without
// a window gets the internal error instead, with nothing pushed. False when nothing was shown.
bool ApriComando(const QString& nome, const QVariant& parametro = QVariant(), QWidget* genitore = nullptr);

}  // namespace RegistroFinestre

#define REGISTRA_FINESTRA(Classe)                                                                       \
    namespace {                                                                                         \
    const bool registrata_##Classe = (RegistroFinestre::Registra(QStringLiteral(#Classe),                \
                                                                 [](QWidget* g) -> QDialog* { return new Classe(g); }), \
                                      true);                                                            \
    }
