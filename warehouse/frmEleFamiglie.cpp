/*
 * Offers the choice between screen and printer for the list of article families and, on OK, hands
 * its header and writer to ProceduraReport.
 */
#include "warehouse/frmEleFamiglie.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "accounting/ui/FinestraStampa.h"
#include "core/Contesto.h"
#include "core/modDate.h"
#include "core/modLetture.h"
#include "core/ui/ProceduraReport.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modFinestre.h"
#include "warehouse/modElencoFamiglie.h"

REGISTRA_FINESTRA(frmEleFamiglie)

frmEleFamiglie::frmEleFamiglie(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmEleFamiglie"));
    setWindowTitle(QStringLiteral("Elenco famiglie"));
    // The output frame and its two options come from a shared helper; the members only keep
    // pointers to them.
    const finestrastampa::Uscita uscita = finestrastampa::CreaUscita(this, true);
    optVideo = uscita.optVideo;
    optStampante = uscita.optStampante;
    auto* campi = new QVBoxLayout;
    campi->addWidget(uscita.Frame2);
    const finestrastampa::Pulsanti p = finestrastampa::CompletaFinestra(this, campi, QStringLiteral("ElencoFamiglieMagazzino.htm"));
    cmdOk = p.cmdOk;
    cmdAbort = p.cmdAbort;
    cmdHelp = p.cmdHelp;
    connect(cmdOk, &QPushButton::clicked, this, &frmEleFamiglie::cmdOk_Click);
    // The first focus lands on the output option that is already checked, so Enter or Space does
    // not change the choice.
    modFinestre::CaricaForm(this, false);
    (optVideo->isChecked() ? optVideo : optStampante)->setFocus();
}

void frmEleFamiglie::cmdOk_Click()
{
    // The window stays open after printing too.
    Contesto& c = Contesto::Corrente();
    const bool stampante = optStampante->isChecked();
    // The output choice is used twice, for the destination and for the header, so both must come
    // from the same reading of optStampante.
    ProceduraReport::Esegui(this, stampante ? ProceduraReport::Uscita::Stampante : ProceduraReport::Uscita::Video,
                            modElencoFamiglie::Intestazione(modLetture::RagioneSocialeDitta(c.Db()), modDate::DataLavoro(c), stampante),
                            [&](modStampa::FileStampa& f) { modElencoFamiglie::ScriviElencoFamiglie(c, f); });
}
