#pragma once
// Work windows by name, so that the main window opens the windows of every subsystem without
// knowing their classes. Each window's source registers it with REGISTRA_FINESTRA.

#include <QString>
#include <functional>

class QDialog;
class QWidget;

namespace RegistroFinestre {

using Fabbrica = std::function<QDialog*(QWidget* genitore)>;

// Registers (or replaces) the factory of a window.
void Registra(const QString& nome, Fabbrica fabbrica);
void Rimuovi(const QString& nome);
bool Esiste(const QString& nome);
// Creates the window, shows it modally through Modale::Mostra and destroys it; returns the
// dialog's result, or -1 when no such window is registered.
int Apri(const QString& nome, QWidget* genitore = nullptr);

}  // namespace RegistroFinestre

#define REGISTRA_FINESTRA(Classe)                                                                       \
    namespace {                                                                                         \
    const bool registrata_##Classe = (RegistroFinestre::Registra(QStringLiteral(#Classe),                \
                                                                 [](QWidget* g) -> QDialog* { return new Classe(g); }), \
                                      true);                                                            \
    }
