#pragma once
// The backup reminder at start-up: shown when no backup was made for the configured number of
// days, at most once a day.

#include <QDate>

struct OpzioniProgrammaT;

namespace modSollecitoCopie {

// The date the days are counted from: the last backup, else the installation date (settings of
// application "Brevix", section "Installazione", key "Data"); null when there is neither.
QDate DataRiferimento(const OpzioniProgrammaT& opzioni);
QDate DataInstallazione();

// True when the reminder is due today: the option is on with days above 0, no reminder was
// shown today and at least that many days passed since the reference date.
bool SollecitoDovuto(const OpzioniProgrammaT& opzioni, const QDate& oggi);

}  // namespace modSollecitoCopie
