#pragma once
// Stock moved by a whole document: the receipt of a supplier order (load, reason 1, then the
// order marked received) and the unload of a generic document (reason 8, then the document
// marked unloaded). Each runs in the caller's one unit of work; the notices the stock routine
// gives inside it are collected and shown once the unit has ended.

#include <QString>
#include <QStringList>

#include "core/Record.h"
#include "core/modErroriCondivisione.h"
#include "documents/modRigheDocumento.h"
#include "platform/Messaggi.h"

class Contesto;

namespace MovimentiDocumenti {

// Rights area of stock movements: both commands need its add right.
constexpr int AreaMovimenti = 5;
constexpr int AzioneAggiunta = 2;  // the add right of an area
constexpr qint32 CausaleCaricoOrdine = 1;
constexpr qint32 CausaleScaricoDocumento = 8;

// What the two windows ask. Dates "dd/mm/yyyy" as typed.
struct DatiMovimento {
    QString NDocumento;
    QString DataDocumento;   // blank: none
    QString DataMovimento;
};

// The date checks of both commands; the field of a refusal is its control's name.
Esiti ValidaDate(const DatiMovimento& m);

// Books every row of the supplier order whose code is an article and whose quantity is above 0
// (net cost: price less the row discount; costs updated when `aggiornaCosti`), then sets
// Caricato "S". An order without rows is marked with no movement.
void CaricaOrdineFornitore(modErroriCondivisione::Scrittura& s, Contesto& ctx, qint32 idDocumento, const DatiMovimento& m,
                           bool aggiornaCosti);

// The rows of a generic document as the unload moves them: prices in euro, as entered.
VociDocumento RigheDaScaricare(Contesto& ctx, qint32 idDocumento);
// Unloads every row with a code, then sets Scaricato "S".
void ScaricaDocumentoGenerico(modErroriCondivisione::Scrittura& s, Contesto& ctx, qint32 idDocumento, const VociDocumento& righe,
                              const DatiMovimento& m);

// While alive, the information notices shown through the message seam are kept instead of
// shown (other boxes go through); Mostra shows them, once the unit has ended. Riparti forgets
// those of a run given up and started again.
class AvvisiRaccolti : public Messaggi::Gestore {
public:
    AvvisiRaccolti();
    ~AvvisiRaccolti() override;
    AvvisiRaccolti(const AvvisiRaccolti&) = delete;
    AvvisiRaccolti& operator=(const AvvisiRaccolti&) = delete;

    bool Mostra(Messaggi::Tipo tipo, const QString& testo) override;
    [[noreturn]] void Termina(int codice) override;

    void Riparti() { m_avvisi.clear(); }
    const QStringList& Avvisi() const { return m_avvisi; }
    // Gives the handler back and shows the notices kept.
    void Mostra();

private:
    Messaggi::Gestore* m_precedente;
    QStringList m_avvisi;
    bool m_attivo = true;
};

}  // namespace MovimentiDocumenti
