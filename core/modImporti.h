#pragma once
// Prices and quantities as typed and shown: the masks derived from the decimals options, the
// key filters of price and quantity boxes, the money formats that leave zero blank, and the
// price with its VAT added. The amount filters are in modTastiera.

#include <QString>
#include <functional>

#include "core/modTastiera.h"
#include "platform/Importo.h"

class Contesto;


namespace modImporti {

// Rebuilds the decimals and masks from the options; run after every options load and after
// the options window saves.
void ImpostaFormatiImporti(Contesto& c);

// The decimals of prices in the firm's default currency, as text.
QString DecimaliPrezzi(Contesto& c);

// Blank for zero, else FormattaImporto / FormattaPrezzo.
QString FormattaImportoNoZero(const Importo& importo, const QString& moneta);
QString FormattaPrezzoNoZero(Contesto& c, double prezzo, const QString& moneta);

// Key filters of unit price boxes in the given currency and of quantity boxes.
char16_t PrezzoKeyPress(Contesto& c, char16_t tasto, modTastiera::StatoCasella& casella, const QString& moneta);
// Also one "-", at the start of a box that has none yet.
char16_t PrezzoNegKeyPress(Contesto& c, char16_t tasto, modTastiera::StatoCasella& casella, const QString& moneta);
char16_t QuantitaKeyPress(Contesto& c, char16_t tasto, modTastiera::StatoCasella& casella);
// The filters above for a box of a window working in `c`.
std::function<char16_t(char16_t, modTastiera::StatoCasella&)> FiltroPrezzo(Contesto& c, const QString& moneta);
std::function<char16_t(char16_t, modTastiera::StatoCasella&)> FiltroQuantita(Contesto& c);

// The price with the VAT of the code added (a missing code adds none), rounded to the
// decimals of prices in the firm's default currency, halves away from zero.
double PrezzoIvato(Contesto& c, double prezzo, const QString& codiceIva);

}  // namespace modImporti

#include "core/Contesto.h"  // the context behind the names above
