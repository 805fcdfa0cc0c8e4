#pragma once
// Small read routines that look something up in the firm database by key: a party, an article,
// a VAT code, a cost centre, a VAT progressive. Each is one probe on a key or index of the open
// firm database (modDatabase::Db()); none writes. Database errors reach the caller as
// db::ErroreDb. "Show message" arguments show the warning named beside each routine.

#include <QString>
#include <QVariant>
#include <optional>

#include "core/RecordCondivisi.h"

class Contesto;

namespace modLetture {

// ---- parties and firm ----
// The party of the current CliFor row of `rs`.
Nominativo CaricaCliFor(const db::Recordset& rs);
// The party with that id; nothing when there is none.
std::optional<Nominativo> LeggiCliFor(Contesto& c, qint32 id);
// The party's usual name, "" for Null or a missing id.
QString NomeCliFor(const QVariant& id);
// RagioneSociale1 and RagioneSociale2 of the firm, each trimmed, joined by one blank.
QString RagioneSocialeDitta();
// The note lines of a party (at most 18) or an article (at most 198): the note split at its
// line ends, each line cut to 40 characters, up to the first empty line.
QStringList RigheNote(const QVariant& note, int massimo);

// ---- articles ----
// Fills the record from the current Magazzino row of `rs`, with the supplier link of the party
// (Null: none) and the selling prices of the record's FasciaDiPrezzo.
void CaricaArticolo(Contesto& c, const db::Recordset& rs, DatiArticoloT& d, const QVariant& idFornitore);
// Blank code or no such article: NonTrovato true; else CaricaArticolo.
void LeggiArticolo(Contesto& c, DatiArticoloT& d, const QString& codice, const QVariant& idFornitore);
bool ArticoloHaDistinta(const QString& codice);
QString DescrizioneArticolo(const QString& codice);
QString DescrizioneArticoloDaBarcode(const QString& barcode);
// "Codice articolo già registrato"
bool CodiceArticoloGiaRegistrato(const QString& codice, bool mostraMessaggio);
// "Codice a barre già registrato"
bool BarcodeGiaRegistrato(const QString& barcode, bool mostraMessaggio);
// "Codice presso fornitore già registrato (" + code + ")"
bool CodPFornGiaRegistrato(const QString& codice, const QVariant& idFornitore, bool mostraMessaggio);
// The selling price for a markup (or, with the option "Logica calcolo prezzo di vendita" "S",
// a discount on the list price), with the VAT of `codiceIva` when it is not blank, rounded as
// the option "Arrotondamento prezzi vendita" says; formatted as a price in the default
// currency, or as a plain number. Blank, Null or unreadable values count as 0.
QString CalcolaPrezzoVendita(Contesto& c, const QVariant& ricarico, const QVariant& costo, const QVariant& listino,
                             const QString& codiceIva, bool formattato);

// ---- VAT codes, cost centres, VAT progressives ----
double AliquotaIva(const QString& codice);          // 0 when missing
QString DescrizioneIva(const QString& codice);      // "" when missing
int PercentualeDetraibile(const QString& codice);   // -1 when missing
bool CodiceIvaReverseCharge(const QString& codice);
// "Codice IVA non registrato"; a blank code is not registered.
bool EsisteCodiceIva(const QString& codice, bool mostraMessaggio);
// "Centro di costo non registrato"
bool EsisteCentroDiCosto(const QString& cdc, bool mostraMessaggio);
QString DescrizioneCentroDiCosto(const QVariant& cdc);
// "Progressivo IVA non registrato"
bool EsisteProgressivoIva(int annoIva, const QString& progressivo, const QString& tipoIva, bool mostraMessaggio,
                          int registro);

}  // namespace modLetture
