#pragma once
// Checks that end in a fixed message.

#include <QString>
#include <QVariant>

namespace modControlli {

// True for a valid tax code; otherwise, when `mostra`, the notice "Codice fiscale non corretto".
bool ControllaCodiceFiscale(const QString& codice, bool mostra);
// True for a valid VAT number; otherwise, when `mostra`, the notice "Partita I.V.A. non corretta".
bool ControllaPartitaIva(const QString& partitaIva, bool mostra);
// Warns that the client's preferential VAT code replaces the articles' own; nothing when Null.
void AvvisoIvaPreferenziale(const QVariant& codice);

}  // namespace modControlli
