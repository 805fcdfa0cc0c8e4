#pragma once
// Keyboard filters for the key-press handlers of boxes and grid cells. Each takes the typed
// character and returns it (possibly changed) to keep it, or 0 to swallow it. They judge the text
// the key would give, the selection replaced. Backspace and Ctrl+A, C, V, X, Z always pass.

#include <QString>

namespace modTastiera {

// What a filter sees of a box or grid cell. A few filters change it (empty a fully selected
// text, move the caret): the handler writes it back to the box before typing the character.
struct StatoCasella {
    QString testo;
    int inizioSelezione = 0;     // caret position
    int lunghezzaSelezione = 0;
};

bool TastoControllo(char16_t tasto);
char16_t BloccaInvio(char16_t tasto);
char16_t BloccaApice(char16_t tasto);
char16_t SoloCifre(char16_t tasto);
// The digits of a text (what a digits-only box keeps of pasted text).
QString SoloCifre(const QString& testo);
char16_t LunghezzaMassima(char16_t tasto, const StatoCasella& casella, int lunghezzaMassima);
// Digits only, at most `lunghezzaMassima` of them.
char16_t Cifre(char16_t tasto, const StatoCasella& casella, int lunghezzaMassima);
char16_t CifreConSegno(char16_t tasto, const StatoCasella& casella);
char16_t Decimale(char16_t tasto);
// Decimali 0 ends the program with an internal error.
char16_t NDecKeyPress(char16_t tasto, StatoCasella& casella, int lunghezzaTotale, int decimali);
char16_t DecimaleConSegno(char16_t tasto, StatoCasella& casella, int lunghezzaTotale, int decimali);
char16_t CifreEPiuGriglia(char16_t tasto, StatoCasella& cella);

// Amount boxes: "E" two decimals in 15 characters, "L" digits only; any other currency ends
// the program with an internal error.
char16_t ImportoKeyPress(char16_t tasto, StatoCasella& casella, const QString& moneta);
char16_t ImportoNegKeyPress(char16_t tasto, StatoCasella& casella, const QString& moneta);

}  // namespace modTastiera
