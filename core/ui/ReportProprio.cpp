/*
 * Turns a report job into one call of ProceduraReport::Esegui, with the header lines and body
 * writer of the report found by name.
 */
#include "core/ui/ReportProprio.h"

#include "core/Contesto.h"
#include "core/modMessaggi.h"
#include "core/ui/ProceduraReport.h"

namespace ReportProprio {

bool EseguiReport(QWidget* finestra, const modReport::LavoroReport& lavoro)
{
    if (lavoro.Abbandonato)
        return false;
    const modReport::Report* report = modReport::TrovaReport(lavoro.NomeReport);
    if (!report) {
        modMessaggi::Messaggio(modReport::ErroreApertura(lavoro.NomeReport));
        return false;
    }
    Contesto& ctx = Contesto::Corrente();
    // Only destination 1 prints; every other value goes to the viewer.
    const bool stampante = lavoro.Destinazione == 1;
    ProceduraReport::ParametriStampa parametri = ProceduraReport::Elenchi();
    // The printer window is skipped even when the option for lists asks for it. The list font
    // stays unless the job names its own.
    parametri.sceltaStampante = false;
    if (!lavoro.NomeFont.isEmpty())
        parametri.carattere = CarattereStampa{lavoro.NomeFont, lavoro.PuntiFont, lavoro.GrassettoFont};
    // The body runs within this call, so the lambda may hold the context and the job by reference.
    return ProceduraReport::Esegui(
        finestra, stampante ? ProceduraReport::Uscita::Stampante : ProceduraReport::Uscita::Video,
        report->intestazione(ctx, lavoro, stampante), [&](modStampa::FileStampa& f) { report->corpo(ctx, f, lavoro); }, parametri,
        lavoro.TitoloFinestra);
}

void ErroreStampaReport(const QString& testo) { modMessaggi::Messaggio(QStringLiteral("Errore in stampa: ") + testo); }

}  // namespace ReportProprio
