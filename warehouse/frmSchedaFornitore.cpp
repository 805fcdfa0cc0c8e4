/*
 * Prints or previews the record sheet of a single supplier. The identifier comes from
 * StackParametri, and the name read for it serves both as the label and in the report heading. The
 * shared finestrastampa helpers supply the output options and the buttons, and cmdOk_Click passes
 * the heading and a writing callback to ProceduraReport::Esegui.
 */
#include "warehouse/frmSchedaFornitore.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "accounting/ui/FinestraStampa.h"
#include "core/Contesto.h"
#include "core/StackParametri.h"
#include "core/modDate.h"
#include "core/modLetture.h"
#include "core/ui/ProceduraReport.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modFinestre.h"
#include "warehouse/modSchedaFornitore.h"

REGISTRA_FINESTRA(frmSchedaFornitore)

frmSchedaFornitore::frmSchedaFornitore(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmSchedaFornitore"));
    setWindowTitle(QStringLiteral("Scheda fornitore"));
    // Popped only if something was pushed; otherwise m_idFornitore keeps its initial value and the
    // label shows whatever NomeCliFor gives for that.
    if (StackParametri::Numero() > 0)
        m_idFornitore = StackParametri::Pop().toLongLong();
    lblFornitore = new QLabel(modLetture::NomeCliFor(Contesto::Corrente().Db(), m_idFornitore), this);
    lblFornitore->setObjectName(QStringLiteral("lblFornitore"));
    const finestrastampa::Uscita uscita = finestrastampa::CreaUscita(this, true);
    optVideo = uscita.optVideo;
    optStampante = uscita.optStampante;
    auto* campi = new QVBoxLayout;
    campi->addWidget(lblFornitore);
    campi->addWidget(uscita.Frame2);
    const finestrastampa::Pulsanti p = finestrastampa::CompletaFinestra(this, campi, QStringLiteral("SchedaFornitore.htm"));
    cmdOk = p.cmdOk;
    cmdAbort = p.cmdAbort;
    cmdHelp = p.cmdHelp;
    connect(cmdOk, &QPushButton::clicked, this, &frmSchedaFornitore::cmdOk_Click);
    modFinestre::CaricaForm(this, false);
    (optVideo->isChecked() ? optVideo : optStampante)->setFocus();
}

void frmSchedaFornitore::cmdOk_Click()
{
    Contesto& c = Contesto::Corrente();
    // Read once, so that the heading, the output chosen and the decision to close all agree.
    const bool stampante = optStampante->isChecked();
    const QStringList intestazione = modSchedaFornitore::Intestazione(modLetture::RagioneSocialeDitta(c.Db()), modDate::DataLavoro(c),
                                                                      lblFornitore->text(), stampante);
    // The sheet's contents are written by the callback, into the print file that Esegui supplies.
    const bool fatto = ProceduraReport::Esegui(this, stampante ? ProceduraReport::Uscita::Stampante : ProceduraReport::Uscita::Video,
                                               intestazione, [&](modStampa::FileStampa& f) {
                                                   modSchedaFornitore::ScriviScheda(c, f, m_idFornitore);
                                               });
    // Closes only after a printout that succeeded. After a preview, or when Esegui returns false,
    // the window stays open and the user can print or try again.
    if (fatto && stampante)
        accept();
}
