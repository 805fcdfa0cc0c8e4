#pragma once
// Document headers by kind, year and number. Year and number are texts as typed; a blank or
// non-numeric one counts as not found, without a message. "Show message" arguments show the
// warning named beside each routine when the document is not found.

#include <QString>

#include "core/RecordCondivisi.h"

namespace modLettureDocumenti {

// The header table of a document kind ("P_", "D1", "OC", "OF", "B_", "F_", "FA"); any other
// kind is an internal error.
QString TabellaTestata(const QString& tipo);

bool EsistePreventivo(const QString& anno, const QString& numero, bool mostraMessaggio);      // "Preventivo non registrato"
bool EsisteDocGenerico(const QString& anno, const QString& numero, bool mostraMessaggio);     // "Documento generico non registrato"
bool EsisteOrdineCliente(const QString& anno, const QString& numero, bool mostraMessaggio);   // "Ordine cliente non registrato"
bool EsisteOrdineFornitore(const QString& anno, const QString& numero, bool mostraMessaggio); // "Ordine non registrato"
bool EsisteDdt(const QString& anno, const QString& numero, bool mostraMessaggio);             // "Documento di trasporto non registrato"
bool EsisteFattura(const QString& anno, const QString& numero, bool mostraMessaggio);         // "Fattura non registrata"
bool EsisteFatturaAcc(const QString& anno, const QString& numero, bool mostraMessaggio);      // "Fattura accompagnatoria non registrata"

// Fill DatiTestataDocumento; NonTrovato true when blank or not found. True when loaded.
bool LeggiFattura(const QString& anno, const QString& numero, bool mostraMessaggio);
bool LeggiFatturaAcc(const QString& anno, const QString& numero, bool mostraMessaggio);
bool LeggiOrdineCliente(const QString& anno, const QString& numero, bool mostraMessaggio);
bool LeggiOrdineFornitore(const QString& anno, const QString& numero, bool mostraMessaggio);
// The same, and when `chiedere` and the document was invoiced already, the question whether to
// invoice it again (No, the default, sets NonTrovato).
bool PreventivoDaFatturare(const QString& anno, const QString& numero, bool mostraMessaggio, bool chiedere);
bool DocGenericoDaFatturare(const QString& anno, const QString& numero, bool mostraMessaggio, bool chiedere);
// A number text that ends with a letter ("15B") seeks that letter after the number.
bool DdtDaFatturareNumeroLettera(const QString& anno, const QString& numero, bool mostraMessaggio, bool chiedere);

// Copy the current row of a header recordset into the record, as each kind's columns allow;
// fields a kind lacks keep what they held.
void CaricaTestataPreventivo(const db::Recordset& rs, DatiTestataDocumentoT& d = DatiTestataDocumento);
void CaricaTestataDocGenerico(const db::Recordset& rs, DatiTestataDocumentoT& d = DatiTestataDocumento);
void CaricaTestataOrdineCliente(const db::Recordset& rs, DatiTestataDocumentoT& d = DatiTestataDocumento);
void CaricaTestataOrdineFornitore(const db::Recordset& rs, DatiTestataDocumentoT& d = DatiTestataDocumento);
void CaricaTestataDdt(const db::Recordset& rs, DatiTestataDocumentoT& d = DatiTestataDocumento);
void CaricaTestataFattura(const db::Recordset& rs, DatiTestataDocumentoT& d = DatiTestataDocumento);
void CaricaTestataFatturaAcc(const db::Recordset& rs, DatiTestataDocumentoT& d = DatiTestataDocumento);

}  // namespace modLettureDocumenti
