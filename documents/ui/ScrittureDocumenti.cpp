/*
 * Runs the save, the deletion and the printed mark of a document, each as one write unit, and
 * turns its outcome into messages. The unit may run more than once, so what its body collects is
 * reset at the start of each run. Results reach the document, and stock notices the user, only
 * after the unit has succeeded.
 */
#include "documents/ui/ScrittureDocumenti.h"

#include "core/Contesto.h"
#include "core/modMessaggi.h"
#include "platform/Database.h"
#include "warehouse/modMagazzino.h"

namespace ScrittureDocumenti {

using modErroriCondivisione::Scrittura;

int MessaggioNumeroDuplicato(int numero, const QString&, TipoDocumento tipo)
{
    // Errors other than a duplicate key go back to the write protocol as not handled.
    if (numero != db::ErrChiaveDuplicata)
        return modErroriCondivisione::NonGestito;
    modMessaggi::Messaggio(modDocumenti::TestoNumeroDuplicato(tipo));
    return modErroriCondivisione::Abbandonato;
}

bool Salva(Contesto& ctx, db::Connessione& c, modDocumenti::Documento& doc, const modDocumenti::ScrittureAggiuntive& azioni)
{
    bool modificato = false;
    modDocumenti::DocumentoScritto scritto;
    const bool ok = modErroriCondivisione::EseguiScrittura(
        c,
        [&](Scrittura& s) {
            // A run given up earlier must not leave its mark on the one that follows.
            modificato = false;
            try {
                scritto = doc.Scrivi(s, ctx, azioni);
            } catch (const db::ErroreDb& e) {
                // Only a record changed meanwhile is dealt with here, by giving up the unit; other
                // errors go on to the handler below.
                if (e.numero() != db::ErrRecordModificato)
                    throw;
                modificato = true;
                s.Rinuncia();
            }
        },
        [&](const db::ErroreDb& e) { return MessaggioNumeroDuplicato(e.numero(), e.descrizione(), doc.Tipo); });
    // Tested before `ok`, so a record changed meanwhile gets its own message and `doc` is not
    // updated.
    if (modificato) {
        modMessaggi::Messaggio(modDocumenti::TestoDatiModificati);
        return false;
    }
    if (!ok && scritto.Rifiuto)
        modMessaggi::Messaggio(*scritto.Rifiuto);
    // The new values enter `doc` only now, so a failed save does not apply them to the record in
    // memory.
    if (ok)
        doc.Applica(ctx, scritto);
    return ok;
}

bool Cancella(db::Connessione& c, const QString& domanda, const QString& messaggioInUso, TipoDocumento tipo, qint32 idDocumento,
              const modDocumenti::AltreIstruzioni& altre)
{
    if (!modMessaggi::ChiediConfermaNo(domanda))
        return false;
    // Declining the question ends above, before a unit is opened. In the unit, a reference error
    // shows the in-use message and abandons the deletion.
    return modErroriCondivisione::EseguiScrittura(
        c, [&](Scrittura& s) { modDocumenti::CancellaDocumento(s, tipo, idDocumento, altre); },
        [&](const db::ErroreDb& e) {
            if (e.numero() != db::ErrRiferimento)
                return int(modErroriCondivisione::NonGestito);
            modMessaggi::Notifica(messaggioInUso);
            return int(modErroriCondivisione::Abbandonato);
        });
}

bool SegnaStampato(Contesto& ctx, db::Connessione& c, TipoDocumento tipo, qint32 idDocumento, const VociDocumento& voci,
                   bool scarica, qint32 causale)
{
    bool sotto = false;
    bool ok;
    Esiti movimenti;
    try {
        ok = modErroriCondivisione::EseguiScrittura(c, [&](Scrittura& s) {
            // Without this a second run would show the notices of the first one twice.
            movimenti = Esiti();
            modDocumenti::SegnaStampato(s, ctx, tipo, idDocumento, voci, scarica, causale, sotto, &movimenti);
        });
    } catch (const RifiutoOperazione& e) {  // a cyclic bill, a reason not registered
        // The refusal leaves EseguiScrittura as an exception, so the notices below are skipped and
        // the result is false.
        modMessaggi::Messaggio(e.Messaggio());
        return false;
    }
    if (ok)
        for (const QString& avviso : movimenti.Messaggi())
            modMessaggi::Notifica(avviso);
    // The below-minimum notice also needs its option; the movement notices above do not.
    if (ok && sotto && ctx.Opzioni.AvvertireSottoScorta)
        modMessaggi::Notifica(modDocumenti::TestoSottoScorta);
    return ok;
}

}  // namespace ScrittureDocumenti
