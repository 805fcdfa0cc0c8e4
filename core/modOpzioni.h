#pragma once
// The options record every subsystem reads.

#include <QString>
#include <functional>

struct OpzioniProgrammaT {
    QString MonetaDefault = QStringLiteral("E");  // "L" or "E", refreshed at every database opening
    bool ControlloAccessi = false;                 // KZER00.RIBA_Flag = "S"
};

extern OpzioniProgrammaT OpzioniProgramma;

namespace modOpzioni {

// Fills OpzioniProgramma.MonetaDefault from KZER00; DatabaseDitta must be open.
void LeggiMonetaDefault();

// Called with the default currency each time it is read; the main window hides its euro
// conversion item through it.
extern std::function<void(const QString&)> AllaLetturaMonetaDefault;

}  // namespace modOpzioni
