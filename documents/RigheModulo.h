#pragma once
// What the form renderers of every kind share: the print row of a document row, placed by the
// kind's row layout, the column moves of compound discounts and extended descriptions, the
// postcode-town-province line, the totals, VAT summary and due dates of invoices.

#include <QList>
#include <QString>
#include <array>
#include <functional>

#include "documents/DisegnoModuli.h"
#include "documents/StampaModuli.h"
#include "documents/modDocumenti.h"
#include "documents/modImportiRiga.h"
#include "documents/modRigheDocumento.h"
#include "masterdata/CliFor.h"
#include "platform/Importo.h"

class Contesto;
class Stampante;
struct NoteFinaliDocumento;
struct Scadenza;
struct OpzioniDocumento;
namespace Fatturazione {
struct FigureFattura;
struct SpeseEsenti;
}  // namespace Fatturazione

namespace RigheModulo {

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
};

// The nine columns of invoices, quotes, generic documents and orders.
inline constexpr ColonneRiga ColonneNove{};
// Accompanying invoices and delivery notes: the quantity in code letters after the quantity.
inline constexpr ColonneRiga ColonneDieci{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

// A discount text with a "+" in any row.
bool ScontoComposto(const VociDocumento& voci);

// The row layout padded to the columns `c` uses. A compound discount moves code, quantity,
// unit, description and price left (1, 5, 4, 3 and 5 mm); an extended description leaves the
// code out, the description taking its place when `descrizioneAlPosto`.
QList<StampaModuli::ColonnaModulo> ColonneDocumento(const QList<StampaModuli::ColonnaModulo>& layout, const ColonneRiga& c,
                                                       bool scontoComposto, bool descrizioneEstesa, bool descrizioneAlPosto);

// The print row of one printable line: its items in layout order.
StampaModuli::RigaStampa RigaModulo(Contesto& ctx, const StampaModuli::ComposizioneModulo& m, const RigaDocumento& v,
                                       const QList<StampaModuli::ColonnaModulo>& col, const ColonneRiga& c,
                                       const QString& moneta, int tipoCalcolo, const modImportiRiga::AliquoteIVA& aliquote);

// A rate as the forms print it: its decimals with a comma ("22", "4,5").
QString TestoAliquota(double aliquota);
bool Pieno(const QString& testo);
// "cap Città (PR)": the blank only after a postcode, the province in brackets only when given.
QString CapCitta(const QString& cap, const QString& citta, const QString& provincia);

// The bold of the font options: with boxes every item when "Carattere stampa su carta intestata
// con riquadri" is bold; on the form the header and footer items with "Carattere normale moduli",
// the rows with "Carattere compresso moduli".
void Grassetto(const Contesto& ctx, StampaModuli::ComposizioneModulo& m, bool riquadri);

// The page frame of a kind: its rows band below the top margin and its final notes (none when
// `note` is null) at the kind's margins.
StampaModuli::PagineModulo Pagine(const StampaModuli::Tracciato& t, const OpzioniDocumento& o, const QString& tipo,
                                     bool riquadri, const NoteFinaliDocumento* note);
// The drawn outline's origin, shortening, line width, currency and description width.
DisegnoModuli::ArgomentiDisegno Disegno(const Contesto& ctx, const OpzioniDocumento& o, int accorciare, const QString& moneta,
                                           bool descrizioneEstesa);

// Whether a party prints from its registered office: any of its office columns but the second
// address line filled.
bool SedeLegale(const CliFor& nominativo);
// The transport data of delivery notes and accompanying invoices at their thirteen ordinals: an
// "X" for the sender, the addressee or the carrier (ACura "M", "D", "V"), who in words, reason,
// carriage, start date and time, the two carriers (only for "V"), appearance, weight (after
// `prefissoPeso`) and packages, the last two empty when 0.
void AggiungiTrasporto(StampaModuli::ComposizioneModulo& m, const modDocumenti::Documento& doc, const std::array<int, 13>& ordinali,
                       const QString& prefissoPeso = {});

// An address block: two name lines, two address lines and the postcode-town line at five
// ordinals. With boxes a filled second address line moves the name and first address lines up by
// `su` mm and the town line down by `giu`.
struct Indirizzo {
    QString RagioneSociale1, RagioneSociale2, Indirizzo1, Indirizzo2, CapCitta;
};
// The party's block (the registered office's with `sl`).
Indirizzo IndirizzoDi(const CliFor& nominativo, bool sl = false);
void AggiungiIndirizzo(StampaModuli::ComposizioneModulo& m, const Indirizzo& a, const std::array<int, 5>& ordinali, bool grassetto,
                       double su, double giu);

// Rows total, header discount, net goods, transport, bank and their sum, VAT: the ordinals 1200 to
// 1600 of both invoice forms. The first two are in use whenever there is a discount.
struct TotaliMerce {
    Importo righe;
    double sconto = 0;
    Importo netto, trasporto, banca, iva;
};
void AggiungiTotaliMerce(StampaModuli::ComposizioneModulo& m, const TotaliMerce& t, const QString& moneta);
// The print rows of an invoice's rows placed in `m` by `col`, with their total in the document's
// currency and the header discount. Net goods, charges and VAT are the caller's (the invoice's
// own figures, modFatture::Figure).
TotaliMerce RigheFattura(Contesto& ctx, StampaModuli::ComposizioneModulo& m, const modDocumenti::Documento& doc,
                         const VociDocumento& voci, const QList<StampaModuli::ColonnaModulo>& col, const ColonneRiga& c,
                         const modImportiRiga::AliquoteIVA& aliquote);

// One VAT summary line; with `conDescrizione` the code's description prints in place of the tax.
struct LineaIva {
    int codice = 0;
    double aliquota = 0;
    Importo imponibile, imposta;
    QString descrizione;
    bool conDescrizione = false;
};
// The four summary lines from 2100 (four empty texts for each missing line).
void AggiungiRiepilogoIva(StampaModuli::ComposizioneModulo& m, const QList<LineaIva>& linee, const QString& moneta, bool biancoSeZero);
// The base an invoice's due dates were computed on, in the firm's currency
// (Fatturazione::BaseScadenze): the VAT rows of its registration `idPrimanota`, the document's
// own figures computed with its exemption `speseBancaEsenti` and the withholding `ritenuta` (document currency).
Importo BaseScadenze(Contesto& ctx, const modDocumenti::Documento& doc, const Fatturazione::FigureFattura& figure,
                     const Fatturazione::SpeseEsenti& speseBancaEsenti, qint32 idPrimanota, const Importo& ritenuta);
// The four due dates from 3700, stored in the firm's currency `ditta`. In another currency each
// is converted to the lira or the cent; when the stored ones add up to `base` (the firm's
// currency, BaseScadenze) the last takes the rest of `daPagare`, so that the printed due dates
// add up to the printed amount to pay, and a schedule changed by hand prints as it is.
void AggiungiScadenze(StampaModuli::ComposizioneModulo& m, const QList<Scadenza>& scadenze, const QString& ditta,
                      const QString& moneta, const Importo& daPagare, const Importo& base, bool forzaInUso);
// The total in the other currency (lire for a euro document, euro for a lire one).
void AggiungiAltraMoneta(StampaModuli::ComposizioneModulo& m, const Importo& totale, const QString& moneta, int ordinale);

// What every page shows under the data: the company block when the kind's options say so, then
// the drawn outline (with boxes) or the kind's scanned form, then `poi` when given.
std::function<void(Stampante&)> SfondoPagina(Contesto& ctx, Esiti& avvisi, const OpzioniDocumento& o, const QString& tipo,
                                             const DisegnoModuli::ArgomentiDisegno& disegno, bool riquadri,
                                             std::function<void(Stampante&)> poi = {});

// A print given up before its job started: the message (if any) added to `avvisi`, the job dropped.
StampaModuli::EsitoStampa Abbandona(Stampante& s, Esiti& avvisi, const QString& messaggio);

}  // namespace RigheModulo
