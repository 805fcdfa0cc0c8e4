/*
 * Gives list windows their common actions: Ins and Del act as the window's own buttons, and
 * EliminaRecord deletes the current row of Data1 after a confirmation. ValoreCambiato compares a
 * value read with the present one.
 */
#include "core/ui/modArchivi.h"

#include <QKeyEvent>

#include "core/modMessaggi.h"
#include "platform/Database.h"
#include "platform/Recordset.h"
#include "platform/ui/ControlloDati.h"

using modErroriCondivisione::Scrittura;

namespace modArchivi {

namespace {

db::Connessione& ConnessioneDi(const db::Recordset& rs)
{
    if (!rs.ConnessioneDati())
        modMessaggi::ErroreInterno(QStringLiteral("Recordset non aperto"));
    return *rs.ConnessioneDati();
}

bool SenzaModificatori(Qt::KeyboardModifiers m)
{
    // The keypad modifier is not in the mask, so Ins and Del on the numeric keypad work too.
    return (m & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0;
}

}  // namespace

void ModificaDaGriglia(FinestraElenco& elenco) { elenco.cmdVar_Click(); }

bool TastiInsCanc(FinestraElenco& elenco, int tasto, Qt::KeyboardModifiers modificatori)
{
    if (!SenzaModificatori(modificatori))
        return false;
    if (tasto == Qt::Key_Insert) {
        elenco.cmdIns_Click();
        return true;
    }
    if (tasto == Qt::Key_Delete) {
        elenco.cmdDel_Click();
        return true;
    }
    return false;
}

bool TastiInsCanc(FinestraElenco& elenco, QKeyEvent* evento)
{
    if (!TastiInsCanc(elenco, evento->key(), evento->modifiers()))
        return false;
    // Accepted only when the key was used; otherwise the event is left as it came.
    evento->accept();
    return true;
}

bool EliminaRecord(FinestraElenco& elenco, const QString& domanda, const QString& messaggioInUso, const AltreIstruzioni& altre)
{
    if (!modMessaggi::ChiediConfermaNo(domanda))
        return false;
    db::Recordset& rs = elenco.Data1().Recordset();
    // Without a current record there is nothing to delete, even after a yes.
    if (rs.Bof() || rs.Eof())
        return false;
    const bool eliminato = modErroriCondivisione::EseguiScrittura(
        ConnessioneDi(rs),
        [&](Scrittura& s) {
            // The extra statements run first, so they can deal with what refers to the record
            // before it goes.
            if (altre)
                altre(s);
            s.Passo([&] { rs.Delete(); });
        },
        [&](const db::ErroreDb& e) {
            // Only a reference error means the record is in use and abandons the write; other
            // errors are handed back as not handled.
            if (e.numero() != db::ErrRiferimento)
                return int(modErroriCondivisione::NonGestito);
            modMessaggi::Notifica(messaggioInUso);
            return int(modErroriCondivisione::Abbandonato);
        },
        &rs);
    // Deleting the last of three rows can leave the set past its end; stepping back makes the
    // second current. An emptied set is not moved.
    if (eliminato && rs.Eof() && rs.RecordCount() > 0)
        rs.MovePrevious();
    // Refreshed after a failed write as well.
    elenco.Data1().Aggiorna();
    return eliminato;
}

bool ValoreCambiato(const QVariant& letto, const QVariant& attuale)
{
    // Two nulls count as equal, while null against 0 is a change.
    if (letto.isNull() || attuale.isNull())
        return letto.isNull() != attuale.isNull();
    return letto != attuale;
}

}  // namespace modArchivi
