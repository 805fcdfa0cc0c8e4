#pragma once
// A registration with VAT as it is edited: its journal article, due dates, VAT rows, payment
// articles and the template in use. One object per registration being edited, handed to the
// routines that read, compute and write its parts; nothing of it lives in globals.
//
//     Registrazione r = Registrazione::Leggi(c, idPrimanota, &avvisi);   // or a new one
//     ... the entry window changes r through the routines of its parts ...
//     // inside the caller's unit of work, after the registration row is written:
//     if (auto rifiuto = r.Scrivi(s, ctx, idPrimanota, nRegistroIVA, articoloModificato))
//         ... the unit is given up: show *rifiuto once it has ended ...

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "accounting/ContestoContabile.h"
#include "accounting/modGiornale.h"
#include "accounting/modModelli.h"
#include "accounting/modMovimentiGiornale.h"
#include "accounting/modRigheIVA.h"
#include "accounting/modScadenze.h"

struct Registrazione {
    TestataGiornale TestataArticolo;          // the journal article (kind "D")
    QList<RigaGiornale> RigheArticolo;
    QList<Scadenza> ElencoScadenze;
    QList<RigaIVA> RigheIVA;
    qint16 NRegistroIVA = 1;                  // the register stored on the VAT rows
    TestataModello ModelloInUso;
    QList<RigaModello> RigheModello;
    ::CacheMovimentiGiornale CacheMovimentiGiornale;  // payment articles of the due dates

    int NRigheArticolo() const { return int(RigheArticolo.size()); }
    int NScadenze() const { return int(ElencoScadenze.size()); }
    int NRigheIVA() const { return int(RigheIVA.size()); }
    int NRigheModello() const { return int(RigheModello.size()); }

    // The parts of a stored registration. Notices to show (payment articles left out) are
    // added to `avvisi` when given.
    static Registrazione Leggi(db::Connessione& c, qint32 idPrimanota, QStringList* avvisi = nullptr);
    // The template in use with its rows; false (and nothing but ModelloInUso.Trovato changed)
    // when it does not exist.
    bool UsaModello(db::Connessione& c, qint32 idModello);

    // Writes the parts of the registration whose row `idPrimanota` the caller has written in
    // the same unit: due dates, VAT rows in register `nRegistroIVA`, the journal article (when
    // `scriviArticolo`: a new registration or a changed article) and the payment articles.
    // The payment articles are checked against the due dates first: on a refusal nothing is
    // written, the unit is given up (the caller's own writes are rolled back with it) and the
    // message is returned for the caller to show.
    std::optional<QString> Scrivi(modErroriCondivisione::Scrittura& s, const contabilita::ContestoContabile& ctx,
                                  qint32 idPrimanota, qint16 nRegistroIVA, bool scriviArticolo) const;

    // Deletes a stored registration with everything that belongs to it: VAT rows, due dates,
    // journal and payment articles with their rows.
    static void Elimina(modErroriCondivisione::Scrittura& s, qint32 idPrimanota);
};
