#include "core/ui/modArchivi.h"

#include <QDialog>
#include <QKeyEvent>
#include <memory>

#include "core/StackParametri.h"
#include "core/modMessaggi.h"
#include "core/modOpzioni.h"
#include "core/ui/Clessidra.h"
#include "platform/Database.h"
#include "platform/Recordset.h"
#include "platform/ui/ControlloDati.h"
#include "platform/ui/Modale.h"

using modErroriCondivisione::Scrittura;

namespace modArchivi {

namespace {

const QString TestoModificatiDaAltri = QStringLiteral(
    "Questi stessi dati sono stati appena modificati da un altro utente. E' impossibile registrare le modifiche.");

db::Connessione& ConnessioneDi(const db::Recordset& rs)
{
    if (!rs.ConnessioneDati())
        modMessaggi::ErroreInterno(QStringLiteral("Recordset non aperto"));
    return *rs.ConnessioneDati();
}

int ApriEdit(FinestraElenco& elenco, const CreaFinestra& crea, int azione)
{
    int esito;
    {
        Clessidra c(elenco.Finestra());
        StackParametri::Push(azione);
        FinestraModifica* f = crea();
        std::unique_ptr<QDialog> finestra(f->Finestra());
        esito = Modale::Mostra(finestra.get());
        RiposizionaDopoAggiunta(*f);
    }
    elenco.Data1().Aggiorna();
    return esito;
}

void Sposta(FinestraModifica& f, const AltreIstruzioni& altre, bool avanti)
{
    SpostaRecord(f, [&] { return SalvaRecord(f, altre); }, avanti);
}

// The further writes may have changed other rows of the same table (a mastro's kind reaches
// its accounts): the rows are read again, so that the row shown next is the row as stored and
// its own save is checked against that.
// (An add reads its rows again when the window closes.)
void RileggiDopoAltreIstruzioni(db::Recordset& rs)
{
    const QVariant riga = rs.LastModified();
    rs.Requery();
    if (!riga.isValid() || !rs.SetBookmark(riga))
        rs.MoveFirst();
}

bool SenzaModificatori(Qt::KeyboardModifiers m)
{
    return (m & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0;
}

}  // namespace

// ---- FinestraModifica ----

QVariant FinestraModifica::UltimoSalvato() const
{
    if (UltimaChiave.isValid())
        return QVariant(QVariantList{UltimaChiave});
    return rsAna ? rsAna->LastModified() : QVariant();
}

void FinestraModifica::RiordinaAddNew()
{
    if (!rsAna)
        return;
    const QVariant aggiunto = UltimoSalvato();
    rsAna->Requery();
    if (aggiunto.isValid())
        rsAna->SetBookmark(aggiunto);
}

void FinestraModifica::cmdPrec_Click() { RecordPrecedente(*this); }
void FinestraModifica::cmdSucc_Click() { RecordSuccessivo(*this); }

void FinestraModifica::RicordaValoriLetti()
{
    ValoriLetti.clear();
    if (rsAna && !rsAna->Bof() && !rsAna->Eof())
        for (int i = 0; i < rsAna->NumeroCampi(); ++i)
            ValoriLetti.append(rsAna->Campo(i));
    DatiModificati = false;
}

// ---- Browse window ----

int ApriEditAggiunta(FinestraElenco& elenco, const CreaFinestra& crea) { return ApriEdit(elenco, crea, AzAggiunta); }
int ApriEditModifica(FinestraElenco& elenco, const CreaFinestra& crea) { return ApriEdit(elenco, crea, AzModifica); }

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
    evento->accept();
    return true;
}

bool TastiPagina(FinestraModifica& finestra, int& tasto, Qt::KeyboardModifiers)
{
    if (tasto == Qt::Key_PageUp) {
        tasto = 0;
        finestra.cmdPrec_Click();
        return true;
    }
    if (tasto == Qt::Key_PageDown) {
        tasto = 0;
        finestra.cmdSucc_Click();
        return true;
    }
    return false;
}

bool TastiPagina(FinestraModifica& finestra, QKeyEvent* evento)
{
    int tasto = evento->key();
    if (!TastiPagina(finestra, tasto, evento->modifiers()))
        return false;
    evento->accept();
    return true;
}

bool EliminaRecord(FinestraElenco& elenco, const QString& domanda, const QString& messaggioInUso, const AltreIstruzioni& altre)
{
    if (!modMessaggi::ChiediConfermaNo(domanda))
        return false;
    db::Recordset& rs = elenco.Data1().Recordset();
    if (rs.Bof() || rs.Eof())
        return false;
    const bool eliminato = modErroriCondivisione::EseguiScrittura(
        ConnessioneDi(rs),
        [&](Scrittura& s) {
            if (altre)
                altre(s);
            s.Passo([&] { rs.Delete(); });
        },
        [&](const db::ErroreDb& e) {
            if (e.numero() != db::ErrRiferimento)
                return int(modErroriCondivisione::NonGestito);
            modMessaggi::Notifica(messaggioInUso);
            return int(modErroriCondivisione::Abbandonato);
        },
        &rs);
    if (eliminato && rs.Eof() && rs.RecordCount() > 0)
        rs.MovePrevious();
    elenco.Data1().Aggiorna();
    return eliminato;
}

// ---- Edit window ----

bool ValoreCambiato(const QVariant& letto, const QVariant& attuale)
{
    if (letto.isNull() || attuale.isNull())
        return letto.isNull() != attuale.isNull();
    return letto != attuale;
}

bool SalvaRecord(FinestraModifica& f, db::Recordset& rs, const QVariantList& valoriLetti, const AltreIstruzioni& altre)
{
    if (!f.RecordValidated())
        return false;
    if (!f.Aggiunta() && valoriLetti.size() != rs.NumeroCampi())
        modMessaggi::ErroreInterno(QStringLiteral("ValoriLetti non corrispondenti ai campi del recordset"));
    bool cambiatoDaAltri = false;
    const bool salvato = modErroriCondivisione::EseguiScrittura(
        ConnessioneDi(rs),
        [&](Scrittura& s) {
            if (f.Aggiunta()) {
                rs.AddNew();
            } else {
                // The row as stored now, read under the transaction's lock.
                if (!s.Passo([&] { return rs.RileggiCorrente(); }))
                    throw db::ErroreDb(db::ErrRecordEliminato, db::DescrizioneErrore(db::ErrRecordEliminato));
                for (int i = 0; i < rs.NumeroCampi(); ++i) {
                    if (ValoreCambiato(valoriLetti.at(i), rs.Campo(i))) {
                        cambiatoDaAltri = true;
                        s.Rinuncia();
                        return;
                    }
                }
                rs.Edit();
            }
            f.DaControlsARecord();
            s.Passo([&] { rs.Update(); });
            if (altre)
                altre(s);
        },
        [&](const db::ErroreDb& e) { return f.GestisciErroriParticolari(e.numero(), e.descrizione()); }, &rs);
    if (salvato && altre && !f.Aggiunta())
        RileggiDopoAltreIstruzioni(rs);
    if (cambiatoDaAltri) {
        // Show the other user's data the next time the row is shown.
        try {
            rs.RileggiCorrente();
        } catch (const db::ErroreDb&) {
        }
        modMessaggi::Messaggio(TestoModificatiDaAltri);
    }
    return salvato;
}

namespace {

// The typed-record save: the record writes itself; a row changed by another user since it was
// read gets the message of the optimistic check and nothing is written.
bool SalvaTipizzato(FinestraModifica& f, RecordFinestra& r, const AltreIstruzioni& altre)
{
    if (!f.RecordValidated())
        return false;
    db::Recordset& rs = *f.rsAna;
    bool cambiatoDaAltri = false;
    QVariant chiave;
    const bool salvato = modErroriCondivisione::EseguiScrittura(
        ConnessioneDi(rs),
        [&](Scrittura& s) {
            try {
                chiave = r.ScriviRecord(s);
            } catch (const db::ErroreDb& e) {
                if (e.numero() != db::ErrRecordModificato)
                    throw;
                cambiatoDaAltri = true;
                s.Rinuncia();
                return;
            }
            if (altre)
                altre(s);
        },
        [&](const db::ErroreDb& e) { return f.GestisciErroriParticolari(e.numero(), e.descrizione()); });
    if (cambiatoDaAltri) {
        // Show the other user's data the next time the row is shown.
        try {
            rs.RileggiCorrente();
        } catch (const db::ErroreDb&) {
        }
        modMessaggi::Messaggio(TestoModificatiDaAltri);
    }
    if (!salvato)
        return false;
    r.RecordConfermato();
    f.UltimaChiave = chiave;
    // The rows shown follow the row written: read again in place, or found again when it is
    // new or its key changed.
    // A save may change other rows too (a mastro's kind reaches its accounts): with further
    // writes every row is read again, so that the row shown next is the row as stored.
    const bool stessaRiga = !f.Aggiunta() && !rs.Bof() && !rs.Eof() && rs.Campo(r.ColonnaChiave()) == chiave;
    if (!stessaRiga || r.CambiaAltreRighe() || !rs.RileggiCorrente()) {
        rs.Requery();
        rs.SetBookmark(f.UltimoSalvato());
    }
    return true;
}

}  // namespace

bool SalvaRecord(FinestraModifica& f, const AltreIstruzioni& altre)
{
    if (!f.rsAna)
        modMessaggi::ErroreInterno(QStringLiteral("rsAna non impostato"));
    if (RecordFinestra* r = f.RecordTipizzato())
        return SalvaTipizzato(f, *r, altre);
    return SalvaRecord(f, *f.rsAna, f.ValoriLetti, altre);
}

void ConfermaRecord(FinestraModifica& f, QWidget* fuoco, const AltreIstruzioni& altre)
{
    Conferma(f, fuoco, [&] { return SalvaRecord(f, altre); });
}

void Conferma(FinestraModifica& f, QWidget* fuoco, const std::function<bool()>& salva)
{
    if (f.DatiModificati) {
        if (!salva())
            return;
        if (f.CurAz == AzAggiunta) {
            f.AggiuntiRecords = true;
            if (OpzioniProgramma.InserimentiMultipli) {
                f.SvuotaControls();
                if (fuoco)
                    fuoco->setFocus();
                return;
            }
        }
    }
    f.Finestra()->accept();
}

void SpostaRecord(FinestraModifica& f, const std::function<bool()>& salva, bool avanti)
{
    // Only a row being changed is moved from: an add window has none, and moving would turn
    // the next save of a shown row into a further add.
    if (f.Aggiunta() || !f.rsAna)
        return;
    Clessidra c(f.Finestra());
    if (f.DatiModificati && !salva())
        return;
    db::Recordset& rs = *f.rsAna;
    if (rs.RecordCount() == 0)
        return;
    if (avanti) {
        if (!rs.Eof())
            rs.MoveNext();
        if (rs.Eof())
            rs.MovePrevious();
    } else {
        if (!rs.Bof())
            rs.MovePrevious();
        if (rs.Bof())
            rs.MoveNext();
    }
    f.DaRecordAControls();
}

void RecordSuccessivo(FinestraModifica& f, const AltreIstruzioni& altre) { Sposta(f, altre, true); }
void RecordPrecedente(FinestraModifica& f, const AltreIstruzioni& altre) { Sposta(f, altre, false); }

void RiposizionaDopoAggiunta(FinestraModifica& f)
{
    if (f.CurAz != AzAggiunta || !f.AggiuntiRecords || !f.rsAna)
        return;
    const QVariant ultimo = f.UltimoSalvato();
    if (ultimo.isValid())
        f.rsAna->SetBookmark(ultimo);
    f.RiordinaAddNew();
}

}  // namespace modArchivi
