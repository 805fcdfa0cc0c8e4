#pragma once
// A journal article without VAT (idPrimanota Null) as a typed record: read, validated and
// written without a window. Articles of a registration with VAT or of a payment are read here
// too, for viewing only.
//
//   auto a = ArticoloSenzaIVA::Leggi(ctx, idTestata);          // or a new ArticoloSenzaIVA
//   a->TestoData = "10/03/2024"; a->Righe = ...;
//   ArticoloSenzaIVA::Scritto scritto;
//   if (a->Valida(ctx, domande).Valido() && EseguiSenzaDomande(c, [&](Scrittura& s) { scritto = a->Scrivi(s, ctx); }))
//       a->Applica(ctx, scritto);

#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>

#include "accounting/ContestoContabile.h"
#include "accounting/modGiornale.h"
#include "core/CampiRecord.h"
#include "core/Record.h"

class Contesto;

struct ArticoloSenzaIVA {
    using Chiave = qint32;  // idTestata
    // `Rifiuto`: the write gave its unit up (nothing written), with the field it is about.
    struct Scritto : Record::RigaScritta<Chiave> {
        std::optional<QString> Rifiuto;
        QString CampoRifiuto;
    };

    // Dates as typed, "dd/mm/yyyy" once valid.
    QString TestoData;
    QString TestoCompetenza;
    QString Descrizione;
    std::optional<qint32> idModello;
    QList<RigaGiornale> Righe;
    // The currency the amounts are typed in: the year's, or lire when the competence date of a
    // euro year's article falls in a lire year.
    contabilita::Moneta MonetaArticolo = contabilita::Moneta::Euro;

    // The stored header as read (for a new article: none).
    std::optional<qint32> idTestata;
    std::optional<qint32> idPrimanota;  // set: the article of a registration, not changeable here

    // A new article in the session's year: both dates the proposed date.
    static ArticoloSenzaIVA Nuovo(Contesto& c);
    static std::optional<ArticoloSenzaIVA> Leggi(Contesto& c, qint32 idTestata);

    bool Aggiunta() const { return !idTestata.has_value(); }
    bool NonModificabile() const { return idPrimanota.has_value(); }

    // The currency of an article whose competence date is that text, in the session's year.
    static contabilita::Moneta MonetaPerCompetenza(Contesto& c, const QString& testoCompetenza);

    // Totals of the rows in the article's currency.
    Importo TotaleDare() const;
    Importo TotaleAvere() const;

    // Spreads `importo` over the rows of a template without VAT: each row takes the whole amount
    // on its side ("NO" rows none). Only for an article with no rows and an amount not zero;
    // a blank description takes the template's. False when nothing was applied.
    bool ApplicaModello(Contesto& c, qint32 idModello, const QString& descrizioneModello, const Importo& importo);

    // The checks of the entry, in order, stopping at the first refusal or question answered
    // No. Trailing empty rows are dropped first; valid dates are rewritten "dd/mm/yyyy".
    Esiti Valida(Contesto& c, Domande& domande);

    // The header as it will be written (amounts from the debit total, ContoDare/ContoAvere,
    // "DIVERSI" for several accounts on one side).
    TestataGiornale Testata(Contesto& c) const;

    // Adds or changes the article with its rows in the caller's unit. A header changed or
    // deleted by another user since it was read raises 3197 or 3167 and nothing is written.
    // A date or competence date no recorded accounting year holds any more (another user
    // deleted or narrowed it since Valida; a stored article left on that date is not checked)
    // gives the unit up with EsercizioFiscale::TestoDataSenzaEsercizio on DataArticolo or
    // DataCompetenza. Returns the header as stored.
    Scritto Scrivi(modErroriCondivisione::Scrittura& s, Contesto& c) const;
    // Once committed: sets idTestata and the copy the next write compares with; the proposed
    // date of the next entry becomes this one's date.
    void Applica(Contesto& c, const Scritto& scritto);

    // Deletes an article without VAT with its rows; an article of a registration is refused
    // (3200) and nothing changes.
    static void Elimina(modErroriCondivisione::Scrittura& s, qint32 idTestata);

    // The header's columns as read and compared; the journal routines write them (Testata).
    static const campi::Tabella<ArticoloSenzaIVA>& Campi();

private:
    QVariantList m_letti;  // header columns as read, for the optimistic check
};

static_assert(RecordTipizzato<ArticoloSenzaIVA>);
