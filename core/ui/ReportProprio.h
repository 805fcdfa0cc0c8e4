#pragma once
// Runs a report job on the program's own reports: the report named by the job from the table
// of reports, to the printer (the current one, in the job's font) or to the viewer (captioned
// with the job's title). The job's routines are in core/modReport.h.

#include "core/modReport.h"

class QWidget;

namespace ReportProprio {

// False when nothing was printed or shown: an abandoned job, an unknown report ("Errore
// aprendo il report: " and its name is shown), or a report stopped on the way.
bool EseguiReport(QWidget* finestra, const modReport::LavoroReport& lavoro);
// "Errore in stampa: " and the text of what failed.
void ErroreStampaReport(const QString& testo);

}  // namespace ReportProprio
