/*
 * Carries out two commands on a document picked in a list: committing a customer order and linking
 * a delivery note to an invoice. Both pass the same gates in the same order: the modify right,
 * then the questions, then a write through EseguiScrittura. A refusal at a gate returns false
 * before anything is written. The result tells whether the write went through, which for a
 * delivery note is not the same as the link having been made.
 */
#include "documents/ui/AzioniElenco.h"

#include <memory>

#include "core/Contatori.h"
#include "core/Contesto.h"
#include "core/StackParametri.h"
#include "core/TipiDocumento.h"
#include "core/modErroriCondivisione.h"
#include "core/modMessaggi.h"
#include "core/modUtenti.h"
#include "core/ui/Clessidra.h"
#include "core/ui/Permessi.h"
#include "core/ui/RegistroFinestre.h"
#include "documents/AzioniDocumenti.h"
#include "documents/frmChiediNumeroAnno.h"
#include "platform/ui/Modale.h"

namespace AzioniElenco {

namespace {
bool PuoModificare(Contesto& ctx, TipoDocumento tipo)
{
    return permessi::VerificaPermesso(ctx, TipiDocumento::Di(tipo).areaPermessi, 3);
}
}  // namespace

bool ImpegnaOrdine(QWidget* finestra, qint32 idOrdine)
{
    Contesto& ctx = Contesto::Corrente();
    if (!PuoModificare(ctx, TipoDocumento::OrdineCliente))
        return false;
    if (!modMessaggi::ChiediConfermaNo(QStringLiteral("Sei sicuro di voler impegnare l'ordine selezionato ?")))
        return false;
    // The stored state is read after the first yes, and the second question depends on it: a first
    // commitment asks once, a repeated one asks twice.
    if (AzioniDocumenti::OrdineImpegnato(ctx.Db(), idOrdine)
        && !modMessaggi::ChiediConfermaNo(
            QStringLiteral("Questo ordine è già stato impegnato: sei sicuro di volerlo impegnare una seconda volta?")))
        return false;
    bool impegnato = false;
    {
        // The inner block ends the hourglass before the success notice. The failure message is
        // shown from inside the write, while the hourglass still exists.
        Clessidra clessidra(finestra);
        // Any error rolls the whole commitment back: no article increased, the order as it was.
        impegnato = modErroriCondivisione::EseguiScrittura(
            ctx.Db(), [&](modErroriCondivisione::Scrittura& s) { AzioniDocumenti::ImpegnaOrdine(s, ctx, idOrdine); },
            [](const db::ErroreDb& e) {
                modMessaggi::Messaggio(QStringLiteral("L'ordine non è stato impegnato:\n") + e.descrizione());
                return int(modErroriCondivisione::Abbandonato);
            });
    }
    if (impegnato)
        modMessaggi::Notifica(QStringLiteral("L'ordine è stato impegnato"));
    return impegnato;
}

bool SegnaComeFatturato(QWidget* finestra, qint32 idDdt)
{
    Contesto& ctx = Contesto::Corrente();
    if (!PuoModificare(ctx, TipoDocumento::Ddt))
        return false;
    const AzioniDocumenti::Parte ddt = AzioniDocumenti::ParteDdt(ctx.Db(), idDdt);
    if (!ddt.trovata)
        return false;
    // Not asked whether the invoice was invoiced already.
    const modLettureDocumenti::DatiTestataDocumento scelta = frmChiediNumeroAnno::Scegli(finestra, TipoDocumento::Fattura, false);
    if (!scelta)
        return false;
    if (scelta->IdClifor != ddt.idCliFor
        && !modMessaggi::ChiediConfermaNo(QStringLiteral("Questo fattura corrisponde ad un cliente diverso da quello del documento di "
                                                         "trasporto: sei sicuro di voler proseguire?")))
        return false;
    bool segnato = false;
    // Two results are kept apart: ok says the write went through, segnato that the link was made.
    // With ok true and segnato false the user is told the data changed, and true is still
    // returned.
    const bool ok = modErroriCondivisione::EseguiScrittura(ctx.Db(), [&](modErroriCondivisione::Scrittura& s) {
        segnato = AzioniDocumenti::SegnaDdtFatturato(s, ctx, idDdt, scelta->IdDocumento);
    });
    if (ok && !segnato)
        modMessaggi::Messaggio(Contatori::TestoDatiModificati);
    return ok;
}

}  // namespace AzioniElenco
