#pragma once
// The stock journal by hand: a movement changed or deleted, with the optional correction of the
// article's stock (and nothing else: committed quantity, links, costs and components stay).

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <optional>

#include "core/Record.h"

namespace db { class Connessione; }
namespace modErroriCondivisione { class Scrittura; }

namespace modGiornaleMagazzino {

// One GiornaleMagazzino row as the edit window shows it: texts as typed.
struct MovimentoGiornale {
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
    double quantitaLetta = 0;   // as read, for the stock correction
    QVariantList letti;         // every column as read: the optimistic check

    static std::optional<MovimentoGiornale> Leggi(db::Connessione& c, qint32 id);

    // The checks in order; the field of a refusal is the control's name.
    Esiti Valida() const;
    // True when the quantity typed differs from the one read.
    bool QuantitaCambiata() const;
    // Asked when the quantity changed: true to correct the stock too (Yes is the default).
    bool ChiediCorrezione(Domande& domande) const;
    // The signed change of the article's stock that follows the new quantity.
    double Correzione() const;
    // Writes the row when it is still as read (3197/3167 otherwise) and, when asked, corrects
    // the stock in the same unit.
    void Scrivi(modErroriCondivisione::Scrittura& s, bool correggiGiacenza) const;
};

// Deletes the movement; with the correction the stock gets an unload back and loses a load.
void EliminaMovimento(modErroriCondivisione::Scrittura& s, qint32 id, bool correggiGiacenza);

QString DomandaCorrezione();
QString DomandaElimina();
QString DomandaCorreggiElimina();

}  // namespace modGiornaleMagazzino
