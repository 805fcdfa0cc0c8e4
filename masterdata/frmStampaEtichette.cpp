/*
 * Prints address labels for the rows held by the list window that is its parent. The constructor
 * loads the sheet layout from the firm's folder and keeps the window from opening if that fails.
 * OK copies the parent's rows, asks for confirmation and places the labels on a new print job. The
 * job ends with Fine() when the placing succeeds and with Annulla() when it does not.
 */
#include "masterdata/frmStampaEtichette.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Contesto.h"
#include "core/modMessaggi.h"
#include "core/ui/Clessidra.h"
#include "core/ui/Controlli.h"
#include "core/ui/ProceduraReport.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modArchivi.h"
#include "platform/Recordset.h"
#include "platform/Stampante.h"
#include "platform/ui/ControlloDati.h"
#include "platform/ui/Modale.h"

REGISTRA_FINESTRA(frmStampaEtichette)

frmStampaEtichette::frmStampaEtichette(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmStampaEtichette"));
    setWindowTitle(QStringLiteral("Stampa etichette"));
    auto* testo = new QLabel(QStringLiteral("Questo comando stamperà gli indirizzi di tutti i nominativi selezionati nella finestra "
                                            "sottostante. Premete OK per procedere alla stampa."),
                             this);
    testo->setObjectName(QStringLiteral("lblTesto"));
    testo->setWordWrap(true);
    cmdOk = Controlli::Pulsante(this, "cmdOk", QStringLiteral("OK"));
    cmdOk->setDefault(true);
    cmdAbort = Controlli::Pulsante(this, "cmdAbort", QStringLiteral("Annulla"));
    auto* tutto = new QVBoxLayout(this);
    tutto->addWidget(testo);
    tutto->addLayout(Controlli::RigaPulsanti({cmdOk, cmdAbort}));
    resize(420, 130);
    connect(cmdOk, &QPushButton::clicked, this, &frmStampaEtichette::cmdOk_Click);
    connect(cmdAbort, &QPushButton::clicked, this, &QDialog::reject);
    cmdOk->setFocus();

    const auto letto = Etichette::LeggiFoglioEtichette(QDir(Contesto::Corrente().CartellaDitta).filePath(Etichette::NomeFileFoglio()));
    // The result holds either the sheet or, on failure, an int that goes into the warning text;
    // m_foglio is then not loaded, so the window must not open.
    if (const int* riga = std::get_if<int>(&letto)) {
        modMessaggi::Messaggio(Etichette::AvvisoFoglioNonValido(*riga));
        Modale::NonAprire(this);
        return;
    }
    m_foglio = std::get<Etichette::Foglio>(letto);
}

void frmStampaEtichette::cmdOk_Click()
{
    // The cast crosses from QWidget to the list interface and gives null for a parent of another
    // kind, or for none, in which case nothing is printed.
    auto* elenco = dynamic_cast<modArchivi::FinestraElenco*>(parentWidget());
    if (!elenco)
        return;
    // A copy of the rows shown, in their order.
    const db::Recordset righe = elenco->Data1().Recordset();
    if (righe.RecordCount() == 0)
        return;
    if (!modMessaggi::ChiediConfermaNo(Etichette::DomandaStampa(righe.RecordCount())))
        return;
    Clessidra clessidra(this);
    std::unique_ptr<Stampante> lavoro = ProceduraReport::NuovoLavoro(windowTitle());
    if (!lavoro)
        return;
    try {
        // Zero means success; another value goes into the sheet warning, and the job is cancelled
        // before that message appears.
        if (const int riga = Etichette::PosizionaEtichette(*lavoro, m_foglio, righe)) {
            lavoro->Annulla();
            modMessaggi::Messaggio(Etichette::AvvisoFoglioNonValido(riga));
            return;
        }
        lavoro->Fine();
    } catch (const ErroreStampante&) {
        lavoro->Annulla();
        modMessaggi::Messaggio(QStringLiteral("Impossibile stampare"));
    }
}
