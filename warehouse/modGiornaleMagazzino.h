#pragma once
// The stock journal by hand: a movement changed or deleted, with the optional correction of the
// article's stock (and nothing else: committed quantity, links, costs and components stay).

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <optional>

#include "core/Record.h"
#include "platform/Decimale.h"

class Contesto;
namespace db { class Connessione; }
namespace modErroriCondivisione { class Scrittura; }

namespace modGiornaleMagazzino {

// One GiornaleMagazzino row as the edit window shows it: texts as typed. Movements are added
// by the stock operations only: here they are changed.
struct MovimentoGiornale {
    using Chiave = qint32;  // idGiornaleMagazzino
    using Scritto = Record::RigaScritta<Chiave>;

    qint32 idGiornaleMagazzino = 0;
    QString Codice;
    QString Quantita;       // "quantita"
    QString DataMovimento;  // "dd/mm/yyyy"
    QString NDocumento;
    QString DataDocumento;  // empty: Null
    qint32 IdClifor = -1;   // -1: Null
    QString Prezzo;         // PrezzoNetto; empty: 0
    qint32 idCausale = 0;
    bool scarico = false;       // the reason unloads
    decimale::Numero quantitaLetta;  // as read, for the stock correction
    QVariantList letti;         // every column as read: the optimistic check
    bool CorreggiGiacenza = false;  // the write corrects the article's stock too

    static std::optional<MovimentoGiornale> Leggi(Contesto& c, qint32 id);
    bool Aggiunta() const { return idGiornaleMagazzino == 0; }

    // The checks in order; the field of a refusal is the control's name. Once they pass, a
    // changed quantity asks whether the stock is corrected too (CorreggiGiacenza): either
    // answer lets the movement be written.
    Esiti Valida(Contesto& c, Domande& domande);
    // True when the quantity typed differs from the one read.
    bool QuantitaCambiata() const;
    // Asked when the quantity changed: true to correct the stock too (Yes is the default).
    bool ChiediCorrezione(Domande& domande) const;
    // The signed change of the article's stock that follows the new quantity.
    decimale::Numero Correzione() const;
    // Writes the row when it is still as read (3197/3167 otherwise; a movement never stored
    // is 3167) and, with CorreggiGiacenza, corrects the stock in the same unit.
    Scritto Scrivi(modErroriCondivisione::Scrittura& s, Contesto& c) const;
    // Once committed: the stored row is the copy the next write compares with.
    void Applica(Contesto& c, const Scritto& scritto);

private:
    void DaLetti(const QVariantList& riga);
};

static_assert(RecordTipizzato<MovimentoGiornale>);

// Deletes the movement; with the correction the stock gets an unload back and loses a load.
void EliminaMovimento(modErroriCondivisione::Scrittura& s, qint32 id, bool correggiGiacenza);

QString DomandaCorrezione();
QString DomandaElimina();
QString DomandaCorreggiElimina();

}  // namespace modGiornaleMagazzino
