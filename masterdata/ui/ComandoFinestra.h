#pragma once
// A menu command that shows a window by its registered name.

#include <QString>
#include <QVariant>

class QWidget;

namespace ComandoFinestra {

// The notice of a command whose window this version lacks.
QString TestoNonDisponibile();

// Pushes `parametro` (when valid) and shows the window modally; a window this version lacks
// gets the notice instead. False when the window was not shown.
bool Apri(const QString& nome, const QVariant& parametro = QVariant(), QWidget* genitore = nullptr);

}  // namespace ComandoFinestra
