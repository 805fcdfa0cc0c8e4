#pragma once
// What the form renderers of every kind share: the print row of a document row, placed by the
// kind's row layout, the column moves of compound discounts and extended descriptions, the
// postcode-town-province line and the currency conversion of stored charges.

#include <QList>
#include <QString>
#include <functional>

#include "documents/DisegnoModuli.h"
#include "documents/StampaModuli.h"
#include "documents/modImportiRiga.h"
#include "documents/modRigheDocumento.h"
#include "platform/Importo.h"

class Contesto;
class Stampante;
struct OpzioniDocumento;

namespace modRigheModulo {

// Where each datum of a document row sits in a kind's row layout (0-based column, -1 none).
struct ColonneRiga {
    int codice = 0;
    int quantita = 1;
    int quantitaCodificata = -1;
    int um = 2;
    int descrizione = 3;
    int prezzo = 4;
    int sconto = 5;
    int importo = 6;
    int codiceIva = 7;
    int aliquota = 8;
    bool prezzoEntroLunghezza = false;  // the price fitted to the column's length
};

// The nine columns of invoices, quotes, generic documents and orders.
inline constexpr ColonneRiga ColonneNove{};
// Accompanying invoices and delivery notes: the quantity in code letters after the quantity.
inline constexpr ColonneRiga ColonneDieci{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, false};

// The row layout padded to the columns `c` uses.
QList<modStampaModuli::ColonnaModulo> ColonneUsate(const QList<modStampaModuli::ColonnaModulo>& layout, const ColonneRiga& c);

// A discount text with a "+" in any row.
bool ScontoComposto(const VociDocumento& voci);
// Code, quantity, unit, description and price move left (1, 5, 4, 3 and 5 mm) to make room for
// a compound discount.
void SpostaPerScontoComposto(QList<modStampaModuli::ColonnaModulo>& col, const ColonneRiga& c);
// The code is not printed; the description takes its place when `descrizioneAlPosto`.
void DescrizioneEstesa(QList<modStampaModuli::ColonnaModulo>& col, const ColonneRiga& c, bool descrizioneAlPosto);

// The print row of one printable line: its items in layout order.
modStampaModuli::RigaStampa RigaModulo(Contesto& ctx, const modStampaModuli::ComposizioneModulo& m, const RigaDocumento& v,
                                       const QList<modStampaModuli::ColonnaModulo>& col, const ColonneRiga& c,
                                       const QString& moneta, int tipoCalcolo, const modImportiRiga::AliquoteIVA& aliquote);

// A rate as the forms print it: its decimals with a comma ("22", "4,5").
QString TestoAliquota(double aliquota);
bool Pieno(const QString& testo);
// "cap Città (PR)": the blank only after a postcode, the province in brackets only when given.
QString CapCitta(const QString& cap, const QString& citta, const QString& provincia);
// An amount stored in currency `da` ("L"/"E") in the document's currency, at 1936,27 lire to the
// euro.
Importo InMonetaDocumento(const Importo& importo, const QString& da, const QString& documento);

// What every page shows under the data: the company block when the kind's options say so, then
// the drawn outline (with boxes) or the kind's scanned form, then `poi` when given.
std::function<void(Stampante&)> SfondoPagina(Contesto& ctx, const OpzioniDocumento& o, const QString& tipo,
                                             const modDisegnoModuli::ArgomentiDisegno& disegno, bool riquadri,
                                             std::function<void(Stampante&)> poi = {});

// A print given up before its job started: the message, the job dropped.
modStampaModuli::EsitoStampa Abbandona(Stampante& s, const QString& messaggio);

}  // namespace modRigheModulo
