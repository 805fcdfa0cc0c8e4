#pragma once
// Every modal window is shown through here, so that a test can answer it without a blocking
// event loop.

#include <QString>
#include <functional>
#include <optional>

class QDialog;

namespace Modale {

using Gestore = std::function<int(QDialog*)>;

// Shows the window modally and returns its result (QDialog::Accepted or Rejected).
int Mostra(QDialog* finestra);
// Marks a window that found, while being made, that it cannot work (the user has been told):
// Mostra then returns Rejected without showing it.
void NonAprire(QDialog* finestra);
// Replaces how windows are shown; an empty function restores exec(). Returns the previous one.
Gestore ImpostaGestore(Gestore g);

// An input box titled "Brevix" (a QInputDialog shown through Mostra), of a fixed size; no value
// on Cancel.
std::optional<QString> ChiediTesto(const QString& domanda, const QString& predefinito = QString());

}  // namespace Modale
