/*
 * Builds a dialog around two functions supplied by the caller and runs them through
 * ProceduraReport when OK is pressed. The constructor takes the output choice and the buttons from
 * the finestrastampa helpers and keeps pointers to those it needs later. Nothing is computed until
 * cmdOk_Click, which can run repeatedly while the window stays open.
 */
#include "masterdata/ui/ElencoSemplice.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "accounting/ui/FinestraStampa.h"
#include "core/Contesto.h"
#include "core/ui/ProceduraReport.h"

ElencoSemplice::ElencoSemplice(QWidget* genitore, const QString& nome, const QString& titolo, Intestazione intestazione,
                               Corpo corpo)
    : QDialog(genitore), m_intestazione(std::move(intestazione)), m_corpo(std::move(corpo))
{
    setObjectName(nome);
    setWindowTitle(titolo);
    const finestrastampa::Uscita uscita = finestrastampa::CreaUscita(this, false);
    optVideo = uscita.optVideo;
    optStampante = uscita.optStampante;
    auto* campi = new QVBoxLayout;
    campi->addWidget(uscita.Frame2);
    campi->addStretch();
    const finestrastampa::Pulsanti p = finestrastampa::CompletaFinestra(this, campi, QString());
    cmdOk = p.cmdOk;
    cmdAbort = p.cmdAbort;
    // These lists have no help topic.
    p.cmdHelp->hide();
    // Wide enough for the whole caption in the title bar.
    setMinimumWidth(fontMetrics().horizontalAdvance(titolo) + 160);
    connect(cmdOk, &QPushButton::clicked, this, &ElencoSemplice::cmdOk_Click);
    (optVideo->isChecked() ? optVideo : optStampante)->setFocus();
}

void ElencoSemplice::cmdOk_Click()
{
    Contesto& ctx = Contesto::Corrente();
    // Read once, so the page headers, the output and the decision to close all follow the same
    // choice.
    const bool stampante = optStampante->isChecked();
    const bool fatto = ProceduraReport::Esegui(
        this, stampante ? ProceduraReport::Uscita::Stampante : ProceduraReport::Uscita::Video, m_intestazione(ctx, stampante),
        [&](modStampa::FileStampa& f) { m_corpo(ctx, f); }, ProceduraReport::Elenchi(), windowTitle());
    // A print that was not completed leaves the window open for another try.
    if (fatto && stampante)
        accept();
}
