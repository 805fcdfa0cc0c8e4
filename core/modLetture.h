#pragma once
// Small read routines that look something up in the firm database by key: a party, an article,
// a VAT code, a cost centre, a VAT progressive. Each is one probe on a key or index of the
// connection given; none writes. Database errors reach the caller as db::ErroreDb. Given an
// Esiti, a routine adds to it the notice named beside it, for the window to show.

#include <QString>
#include <QVariant>
#include <optional>
#include <stdexcept>

#include "core/RecordCondivisi.h"
#include "platform/Decimale.h"

class Contesto;
class Esiti;
namespace db { class Connessione; }

namespace modLetture {

// ---- parties and firm ----
// The party of the current CliFor row of `rs`.
Nominativo CaricaCliFor(const db::Recordset& rs);
// The party with that id; nothing when there is none.
std::optional<Nominativo> LeggiCliFor(Contesto& c, qint32 id);
// The party's usual name, "" for Null or a missing id.
QString NomeCliFor(db::Connessione& c, const QVariant& id);
// RagioneSociale1 and RagioneSociale2 of the firm, each trimmed, joined by one blank.
QString RagioneSocialeDitta(db::Connessione& c);
// The note lines of a party (at most 18) or an article (at most 198): the note split at its
// line ends, each line cut to 40 characters, up to the first empty line.
QStringList RigheNote(const QVariant& note, int massimo);

// ---- articles ----
// Fills the record from the current Magazzino row of `rs`, with the supplier link of the party
// (Null: none) and the selling prices of the record's FasciaDiPrezzo.
void CaricaArticolo(Contesto& c, const db::Recordset& rs, DatiArticoloT& d, const QVariant& idFornitore);
// Blank code or no such article: NonTrovato true; else CaricaArticolo.
void LeggiArticolo(Contesto& c, DatiArticoloT& d, const QString& codice, const QVariant& idFornitore);
// The article whose barcode is exactly `barcode`, as LeggiArticolo; false (NonTrovato) when none
// has it: each caller tells the user in its own words.
bool LeggiArticoloDaBarcode(Contesto& c, DatiArticoloT& d, const QString& barcode, const QVariant& idFornitore);
bool ArticoloHaDistinta(db::Connessione& c, const QString& codice);
QString DescrizioneArticolo(db::Connessione& c, const QString& codice);
QString DescrizioneArticoloDaBarcode(db::Connessione& c, const QString& barcode);
// "Codice articolo già registrato"
bool CodiceArticoloGiaRegistrato(db::Connessione& c, const QString& codice, Esiti* avvisi = nullptr);
// "Codice a barre già registrato"
bool BarcodeGiaRegistrato(db::Connessione& c, const QString& barcode, Esiti* avvisi = nullptr);
// "Codice presso fornitore già registrato (" + code + ")"
bool CodPFornGiaRegistrato(db::Connessione& c, const QString& codice, const QVariant& idFornitore,
                           Esiti* avvisi = nullptr);
// x plus p % of it, exactly: x·(1 + p/100). Factors beyond 38 digits first lose what lies past
// the 18th decimal.
decimale::Numero ConPercento(const decimale::Numero& x, const decimale::Numero& p);
// The price of a selling band, exactly and unrounded: the net cost plus `percentuale` % under
// mark-up logic, the list cost less `percentuale` % under discount logic; then plus `aliquota` %
// of VAT. The one computation behind the article window, the lookups, the reports and the bulk
// changes; each caller decides the logic, the VAT and any rounding.
decimale::Numero PrezzoFascia(bool logicaRicarico, const decimale::Numero& percentuale, const decimale::Numero& netto,
                              const decimale::Numero& listino, const decimale::Numero& aliquota = {});
// A selling price rounded as the option "Arrotondamento prezzi vendita" says (1 as it is, 2 to
// one decimal, 3 to units, halves away from zero); a value outside the list is the default 1.
decimale::Numero ArrotondaPrezzoVendita(Contesto& c, const decimale::Numero& prezzo);
// The option "Logica calcolo prezzo di vendita" read one way everywhere: "S" is a discount on
// the list price; "R" and any other text a mark-up on the cost (the default).
bool LogicaRicarico(const Contesto& c);
// The refusal (RifiutoOperazione) of a selling price of the article that cannot be computed:
// its stored costs or percentages are far beyond any real one.
[[noreturn]] void RifiutaPrezzoFuoriMisura(const QString& codice);
// Runs `calcolo`, the prices of the article `codice`: a result beyond range (std::overflow_error
// of the exact decimals) becomes RifiutaPrezzoFuoriMisura.
template <class F>
auto PrezzoDiArticolo(const QString& codice, F&& calcolo) -> decltype(calcolo())
{
    try {
        return calcolo();
    } catch (const std::overflow_error&) {
        RifiutaPrezzoFuoriMisura(codice);
    }
}
// The selling price for a markup (or, with the option "Logica calcolo prezzo di vendita" "S",
// a discount on the list price), with the VAT of `codiceIva` when it is not blank, rounded as
// the option "Arrotondamento prezzi vendita" says; formatted as a price in the default
// currency, or as a plain number. Blank, Null or unreadable values count as 0. A result beyond
// range is std::overflow_error: an article's caller runs it through PrezzoDiArticolo.
QString CalcolaPrezzoVendita(Contesto& c, const QVariant& ricarico, const QVariant& costo, const QVariant& listino,
                             const QString& codiceIva, bool formattato);

// ---- VAT codes, cost centres, VAT progressives ----
double AliquotaIva(db::Connessione& c, const QString& codice);          // 0 when missing
QString DescrizioneIva(db::Connessione& c, const QString& codice);      // "" when missing
int PercentualeDetraibile(db::Connessione& c, const QString& codice);   // -1 when missing
bool CodiceIvaReverseCharge(db::Connessione& c, const QString& codice);
// "Codice IVA non registrato"; a blank code is not registered.
bool EsisteCodiceIva(db::Connessione& c, const QString& codice, Esiti* avvisi = nullptr);
// "Centro di costo non registrato"
bool EsisteCentroDiCosto(db::Connessione& c, const QString& cdc, Esiti* avvisi = nullptr);
QString DescrizioneCentroDiCosto(db::Connessione& c, const QVariant& cdc);
// "Progressivo IVA non registrato"
bool EsisteProgressivoIva(db::Connessione& c, int annoIva, const QString& progressivo, const QString& tipoIva,
                          int registro, Esiti* avvisi = nullptr);

}  // namespace modLetture
