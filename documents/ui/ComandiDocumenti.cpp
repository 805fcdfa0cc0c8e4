/*
 * Wraps the print and delete engines in what the user sees: the hourglass, the printer dialog, the
 * range dialog and the notices. The print functions build a Comando, whose callbacks let the
 * engine ask and report without knowing any window. Deleting needs no printer, so it passes just
 * the questions and shows the collected results afterwards. Engine outcomes are reduced here to a
 * bool or to the id of a document.
 */
#include "documents/ui/ComandiDocumenti.h"

#include <QCoreApplication>
#include <memory>

#include "core/Contesto.h"
#include "core/Record.h"
#include "core/StackParametri.h"
#include "core/ui/Clessidra.h"
#include "core/ui/FinestraRecord.h"
#include "core/ui/ProceduraReport.h"
#include "core/ui/clsPrintDialog.h"
#include "documents/EliminazioneDocumenti.h"
#include "documents/StampaDocumenti.h"
#include "documents/frmStampaFatture.h"
#include "platform/Stampante.h"
#include "platform/ui/Modale.h"

namespace ComandiDocumenti {

namespace {

using StampaDocumenti::Esito;

// The printer window "Scelta stampante", with the copies proposed when given.
std::optional<int> SceltaStampante(std::optional<int> copie)
{
    clsPrintDialog dialogo;
    // CancelError makes a cancelled dialog arrive as the Annullato exception, turned below into
    // nullopt. That keeps it distinct from 0, which means a printer was chosen with no copies
    // proposed.
    dialogo.CancelError = true;
    dialogo.RestituisciNCopie = copie.has_value();
    dialogo.nCopie = qint16(copie.value_or(0));
    try {
        dialogo.ShowPrinter();
    } catch (const clsPrintDialog::Annullato&) {
        return std::nullopt;
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return copie ? int(dialogo.nCopie) : 0;
}

struct Comando {
    // Must stay declared before ambiente, which is initialised from it: members are built in
    // declaration order.
    DomandeUtente domande;
    StampaDocumenti::Ambiente ambiente;
    explicit Comando(TipoDocumento tipo)
        : ambiente{domande, [tipo] { return ProceduraReport::NuovoLavoro(QString::fromUtf8(TipiDocumento::Di(tipo).titolo)); },
                   SceltaStampante, [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); },
                   [](const Esiti& avvisi) { FinestraRecordBase::MostraEsiti(avvisi, nullptr); }}
    {
    }
};

}  // namespace

bool Stampa(QWidget* finestra, TipoDocumento tipo, qint32 idDocumento)
{
    Comando c(tipo);
    Clessidra clessidra(finestra);
    return StampaDocumenti::StampaDocumento(Contesto::Corrente(), c.ambiente, tipo, idDocumento) == Esito::Stampato;
}

std::optional<qint32> StampaIntervallo(QWidget* finestra, TipoDocumento tipo)
{
    Contesto& ctx = Contesto::Corrente();
    // The kind's code has to be on the parameter stack before the dialog is constructed.
    StackParametri::Push(TipiDocumento::Di(tipo).Codice());
    std::optional<StampaDocumenti::Intervallo> intervallo;
    {
        // The block destroys the dialog before the events are processed and the printing starts,
        // so the range is copied out first.
        frmStampaFatture dialogo(finestra);
        Modale::Mostra(&dialogo);
        intervallo = dialogo.Intervallo();
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!intervallo)
        return std::nullopt;
    Comando c(tipo);
    Clessidra clessidra(finestra);
    const StampaDocumenti::EsitoIntervallo esito = StampaDocumenti::StampaIntervallo(ctx, c.ambiente, tipo, *intervallo);
    // A cancelled walk gives nothing, exactly as a cancelled dialog does, so the caller keeps its
    // current document.
    if (esito.esito == Esito::Annullato)
        return std::nullopt;
    return esito.ultimo;
}

bool Elimina(TipoDocumento tipo, qint32 idDocumento)
{
    DomandeUtente domande;
    Esiti esiti;
    const bool eliminato = EliminazioneDocumenti::EliminaDocumento(Contesto::Corrente(), domande, esiti, tipo, idDocumento)
                           == EliminazioneDocumenti::Esito::Eliminato;
    FinestraRecordBase::MostraEsiti(esiti, nullptr);
    return eliminato;
}

}  // namespace ComandiDocumenti
