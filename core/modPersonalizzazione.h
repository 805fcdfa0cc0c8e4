#pragma once
// Rules of the option windows: the options window, the generic-document options and the
// final notes. The windows copy their controls into the context's options through these.

#include <QString>
#include <optional>

class Contesto;
struct CarattereStampa;
struct NoteFinaliDocumento;
struct OpzioniProgrammaT;

namespace modPersonalizzazione {

// The final notes of a document kind ("P_", "B_", "F_", "FA", "OF"); null for another code.
NoteFinaliDocumento* NoteDelTipo(OpzioniProgrammaT& opzioni, const QString& codice);
// "Note finali preventivi", ...; empty for another code.
QString TitoloNote(const QString& codice);
// The font as the notes window shows it: "Courier New, 10 punti, non grassetto".
QString TestoCarattere(const CarattereStampa& c);

// A number typed in a numeric option box: blank is 0; nothing when it is not a whole number
// or does not fit a 16-bit option.
std::optional<qint16> Numero16(const QString& testo);
// The same as a box shows a number whose 0 is an empty box.
QString ZeroAVuoto(qint16 n);
// Copies: 0 (or blank) is stored as 1.
qint16 Copie(qint16 n);
// The withholding percentage as typed ("20" or "20,5"); nothing when it is not a number.
std::optional<float> Percentuale(const QString& testo);
QString TestoPercentuale(float p);

// A deferred-invoice text: not blank, at most one "$" (the number) and one "%" (the date).
bool DicituraValida(const QString& testo);

// The refusal of a shortening above the kind's limit, or empty. Kinds: "F_", "B_", "P_",
// "OF", "FA", "D1" (generic documents), "OC" (no limit).
QString ControllaAccorciamento(const QString& tipo, qint16 millimetri);

// The serial settings of a cash-register model, and the default used while they are empty;
// null and empty for a model without its own settings.
QString* SerialeDelModello(OpzioniProgrammaT& opzioni, int modello);
QString SerialePredefinito(int modello);

// The checks of the options window about the program users.
QString ControllaUtenti(Contesto& c, bool controlloAccessi);

}  // namespace modPersonalizzazione
