#pragma once
// The payment (or collection) article of one due date as the payment window edits it: the
// dates and text as typed, the template and the rows in the currency they are typed in. Its
// checks run in their fixed order; once they pass it fills the work article of the cache.
//
//     ArticoloPagamento a = ...;                       // from the window's controls and rows
//     const Esiti e = a.Valida(ctx, domande);          // may drop trailing rows, add lire amounts
//     if (e.Valido()) a.InTestata(ctx, cache.TestataMovimento), cache.RigheMovimento = a.Righe;

#include <QDate>
#include <QList>
#include <QMetaType>
#include <QString>
#include <optional>

#include "accounting/ContestoContabile.h"
#include "accounting/Registrazione.h"
#include "accounting/modGiornale.h"
#include "accounting/modScadenze.h"
#include "core/Record.h"
#include "platform/Importo.h"

class Contesto;

struct ArticoloPagamento {
    QString Data;            // the payment date as typed
    QString DataCompetenza;  // as typed
    QString Descrizione;
    std::optional<qint32> idModello;
    contabilita::Moneta MonetaArticolo = contabilita::Moneta::Euro;  // the currency the rows are typed in
    QList<RigaGiornale> Righe;

    // The checks in their order, stopping at the first failure (trailing empty rows are dropped
    // and the lire amounts of a lire year kept in euro are added whatever happened before).
    // Rewrites Data as "dd/mm/yyyy" once it is a date.
    Esiti Valida(Contesto& ctx, Domande& domande);
    // Dates, text, template, the amounts from the debit total by the currencies of the year and
    // of the article, and the debit and credit accounts ("DIVERSI" for several rows). Kind,
    // link, registration and identifiers are left as they are.
    void InTestata(Contesto& ctx, TestataGiornale& testata) const;
};

namespace modArticoloPagamento {

// The currency the amounts of a payment dated `data` (competence `competenza`) are typed in,
// and whether the window says "Importo in lire". With the archives in lire always lire; in euro
// lire only for a lire payment date, or a euro payment date with a lire competence date.
struct MonetaPagamento {
    contabilita::Moneta moneta = contabilita::Moneta::Euro;
    bool mostraLire = false;
};
MonetaPagamento MonetaArticolo(Contesto& ctx, const QString& data, const QString& competenza);

// What the payment article of a due date is opened with: the due date's amount, kept in the
// firm's currency, and for the last open due date of a euro firm's registration kept in lire
// what the party's row leaves in lire.
struct Dovuto {
    Importo Scadenza;
    std::optional<Importo> RestoInLire;
};

// What the invoice behind a registration computed its due dates from: their base in the
// firm's currency, and its withholding tax in lire, the part of the party's row they leave
// to the client.
struct BaseDocumento {
    Importo Base;
    Importo RitenutaInLire;
};

// Due date `indice` of a registration (its due dates, journal rows, VAT rows and payment
// articles) of VAT type `tipoIVA` ("A", "V", "C"). The rest in lire is the party's row (its
// rows on the account the chart marks for clients, for a sale, or suppliers, for a purchase)
// less what the other due dates took in lire (their payment articles, or each converted),
// given when every other due date is paid, the firm keeps its archives in euro and the due
// dates add up to the party's row in euro as the program converts it: at once (the entry
// window's payment terms) or VAT row by VAT row (an invoice's lines). Due dates that add up to
// the base of the invoice behind the registration (`documento`) get that rest less its
// withholding, whatever way its lines were converted. A schedule changed by hand, or one that
// leaves part of the row to others otherwise (reverse charge), gets none.
Dovuto DovutoScadenza(Contesto& ctx, const Registrazione& parti, const QString& tipoIVA, int indice,
                      const std::optional<BaseDocumento>& documento = std::nullopt);

// The base of an invoice's registration (`creatoDa` "F_" or "FA") as its stored header gives it:
// taxable and VAT less the withholding; none for any other registration or a header not found.
std::optional<BaseDocumento> BaseFatturaRegistrata(Contesto& ctx, const QString& creatoDa, std::optional<qint32> idDocumento);

// The amount the article of currency `moneta` proposes: a euro firm's due date in a lire article
// is converted into lire, or is the rest in lire when it has one.
Importo ImportoProposto(Contesto& ctx, const Dovuto& dovuto, contabilita::Moneta moneta);

// The rows a template without VAT makes for an amount: each row its account, the whole amount
// on its side ("NO" rows none), in the article's currency.
QList<RigaGiornale> RigheDaModello(db::Connessione& c, qint32 idModello, const Importo& importo, contabilita::Moneta moneta);

// The account of the only row with an amount on that side, "DIVERSI" for several, empty for none.
QString ContoDare(const QList<RigaGiornale>& righe);
QString ContoAvere(const QList<RigaGiornale>& righe);

}  // namespace modArticoloPagamento

Q_DECLARE_METATYPE(modArticoloPagamento::Dovuto)
