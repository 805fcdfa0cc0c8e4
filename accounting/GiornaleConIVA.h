#pragma once
// The journal of a record with VAT (a registration, an invoice or credit note) against the
// figures it is saved with: one rule for every record that writes such a journal.
//
// A side is held by what the registers carry: the party's side is the sum over the journal's
// accounts the chart reserves to the kind's parties (clients for sales, suppliers for purchases;
// takings have none), the VAT side the sum over the kind's VAT accounts. How the journal splits
// either side, or any other row, is the user's. Where a template gives a journal, its builder's
// rows for the figures give the sides: a journal never edited by hand follows them unasked; one
// edited by hand whose side no longer holds what the builder gives is asked about, the question
// naming the side and both amounts (Yes rebuilds it, each row's cost centre and text kept on the
// rebuilt row of its account; No keeps it for these very figures and sides). Where no template
// gives one, the journal's sides are held against the figures themselves, and unlike them the
// save is refused; nothing empties a journal the user typed.
//
//     giornaleiva::Seguito s;                      // one per record being edited
//     s.Proposto(righe);                           // the journal was set to the builder's rows
//     s.Letto(giornale, atteso, anno);             // or: a stored record was read
//     if (s.DaSeguire(giornale, atteso)) giornale = *atteso.Righe, s.Proposto(giornale);
//     if (auto rifiuto = s.Difforme(...)) ...      // no template: refuse
//     else if (auto lato = s.Discorde(...)) ...    // ask naming *lato: Yes ConCentriETesti(giornale, *atteso.Righe), No s.Tieni(...)

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "accounting/ContestoContabile.h"
#include "accounting/modGiornale.h"
#include "accounting/modModelli.h"
#include "platform/Importo.h"

namespace db { class Connessione; }

namespace giornaleiva {

using contabilita::Moneta;

// One side the journal must carry: the party's or the VAT's.
struct Lato {
    QStringList Conti;      // its accounts; none: it cannot be told
    // Dare less Avere the figures allow on those accounts together, in the year's currency; the
    // first is the one a refusal names.
    QList<Importo> Saldi;
    QString Nome;           // as a refusal names the accounts: "il conto del cliente"
    QString Figura;         // and the figure: "il totale"
    // Unlike the figures also when the journal carries none of its accounts (the VAT side
    // without a template: no VAT account while the VAT rows carry tax).
    bool AncheSenzaConti = false;
};

// What the figures being saved give the journal.
struct Atteso {
    // The builder's rows; none when no template gives a journal.
    std::optional<QList<RigaGiornale>> Righe;
    QList<Lato> Lati;
};

// Two journals alike row by row, trailing empty rows aside: account, amounts in both currencies,
// text, party and cost centre (not where or whether they are stored).
bool StesseRighe(QList<RigaGiornale> a, QList<RigaGiornale> b);
// The builder's rows `righe` replacing the journal `prima`: each takes the cost centre and text
// of the first row of `prima` on its account not taken by an earlier one.
QList<RigaGiornale> ConCentriETesti(const QList<RigaGiornale>& prima, QList<RigaGiornale> righe);
// What the rows on `conti` add up to, Dare less Avere, in the year's currency.
Importo Saldo(const QList<RigaGiornale>& righe, const QStringList& conti, Moneta anno);

// The sides of a builder's rows `righe` (which follow the template's rows one by one) for a
// record of VAT type `tipoIVA` whose journal is `giornale`: the party's and VAT sides on their
// accounts among those of both, as LatiSenzaModello has them, the template's own "IVA" rows'
// accounts with the VAT's; each holding what the builder's rows give it.
QList<Lato> LatiDelModello(db::Connessione& c, const QString& tipoIVA, const QList<RigaModello>& modello,
                           const QList<RigaGiornale>& righe, const QList<RigaGiornale>& giornale, const QString& contoIvaVendite,
                           Moneta anno);

// The figures a journal no template gives must carry.
struct Figure {
    QString TipoIVA;             // "A" purchases, "V" sales, "C" takings
    bool NotaAccredito = false;
    Importo Totale;              // the registration's total (an invoice's with its stamp duty)
    Importo IVA;                 // the VAT rows' tax
    Importo IVAIndetraibile;     // of which not deductible
};
// Without a template: the party's side on the journal's accounts reserved to the kind's parties
// (clients for sales, suppliers for purchases; takings have none) holds the total; the VAT side,
// on the journal's accounts the firm keeps that VAT on (those of the "IVA" rows of its templates
// of the kind, and for sales the reverse-charge sales VAT account `contoIvaVendite`), holds the
// tax, or its deductible share, and a journal with none of those accounts while the VAT rows carry
// tax is unlike it. The party is in Dare for a sale, in Avere for a purchase, the VAT on the other
// side; a credit note turns both.
QList<Lato> LatiSenzaModello(db::Connessione& c, const QList<RigaGiornale>& giornale, const Figure& f,
                             const QString& contoIvaVendite);

class Seguito {
public:
    // The journal was set to the builder's rows: rows unlike them were edited by hand.
    void Proposto(const QList<RigaGiornale>& righe);
    // A stored record was read with its journal: the builder's rows for its stored figures
    // count as proposed, and a journal unlike its figures is kept as stored until they change.
    void Letto(const QList<RigaGiornale>& giornale, const Atteso& atteso, Moneta anno);
    // A journal never edited by hand that the builder no longer gives: to be set to its rows.
    bool DaSeguire(const QList<RigaGiornale>& giornale, const Atteso& atteso) const;
    // A journal edited by hand whose party or VAT side is not what the builder gives, unless it
    // was kept against these very rows with these very sides: the side as a question names it,
    // with both amounts ("Nella registrazione contabile il conto I.V.A. (…) porta …, ma l'I.V.A.
    // delle righe I.V.A. è …"). An empty or unbalanced journal is left to the checks that refuse it.
    std::optional<QString> Discorde(const QList<RigaGiornale>& giornale, const Atteso& atteso, Moneta anno) const;
    // A No to the recompute question: a journal that disagreed is kept with the builder's rows
    // and its own sides, and is not asked about again until one of them changes.
    void Tieni(const QList<RigaGiornale>& giornale, const Atteso& atteso, Moneta anno);
    // No template: the refusal of a journal whose sides are unlike the figures, naming both;
    // nothing for an empty or unbalanced journal, or one kept as stored (Letto).
    std::optional<QString> Difforme(const QList<RigaGiornale>& giornale, const Atteso& atteso, Moneta anno) const;

private:
    struct Impronta {
        std::optional<QList<RigaGiornale>> Righe;
        QList<QList<Importo>> Attesi;
        QList<Importo> Lati;
        bool operator==(const Impronta& altra) const;
    };
    static Impronta ImprontaDi(const QList<RigaGiornale>& giornale, const Atteso& atteso, Moneta anno);
    bool TenutoCosi(const QList<RigaGiornale>& giornale, const Atteso& atteso, Moneta anno) const;

    QList<RigaGiornale> m_proposto;
    std::optional<Impronta> m_tenuto;
};

}  // namespace giornaleiva
