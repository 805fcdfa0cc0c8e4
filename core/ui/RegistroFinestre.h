#pragma once
// Work windows by name, so that the main window opens the windows of every subsystem without
// knowing their classes. Each window's source registers it with REGISTRA_FINESTRA.

#include <QString>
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
// Creates the window (owned by the caller); null when no such window is registered.
QDialog* Crea(const QString& nome, QWidget* genitore = nullptr);
// Creates the window, shows it modally through Modale::Mostra and destroys it; returns the
// dialog's result, or -1 when no such window is registered.
int Apri(const QString& nome, QWidget* genitore = nullptr);

// The notice of a command whose window this version lacks.
QString TestoNonDisponibile();
// A menu command: pushes `parametro` (when valid) and shows the window modally; a window this
// version lacks gets the notice instead, with nothing pushed. False when nothing was shown.
bool ApriComando(const QString& nome, const QVariant& parametro = QVariant(), QWidget* genitore = nullptr);

}  // namespace RegistroFinestre

#define REGISTRA_FINESTRA(Classe)                                                                       \
    namespace {                                                                                         \
    const bool registrata_##Classe = (RegistroFinestre::Registra(QStringLiteral(#Classe),                \
                                                                 [](QWidget* g) -> QDialog* { return new Classe(g); }), \
                                      true);                                                            \
    }
