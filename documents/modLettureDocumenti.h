#pragma once
// Document headers by kind, year and number. Year and number are texts as typed; a blank or
// non-numeric one counts as not found, without a message. "Show message" arguments show the
// warning named beside each routine when the document is not found.

#include <QString>

#include <optional>

#include "documents/modDocumenti.h"

class Contesto;

namespace modLettureDocumenti {

// A header read (the document without its rows): nothing when the year or number is blank, no
// such document exists or the user chose not to take it.
using DatiTestataDocumento = std::optional<modDocumenti::Documento>;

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

DatiTestataDocumento LeggiFattura(Contesto& c, const QString& anno, const QString& numero, bool mostraMessaggio);
DatiTestataDocumento LeggiFatturaAcc(Contesto& c, const QString& anno, const QString& numero, bool mostraMessaggio);
DatiTestataDocumento LeggiOrdineCliente(Contesto& c, const QString& anno, const QString& numero, bool mostraMessaggio);
DatiTestataDocumento LeggiOrdineFornitore(Contesto& c, const QString& anno, const QString& numero, bool mostraMessaggio);
// The same, and when `chiedere` and the document was invoiced already, the question whether to
// invoice it again (No, the default, gives nothing).
DatiTestataDocumento PreventivoDaFatturare(Contesto& c, const QString& anno, const QString& numero, bool mostraMessaggio,
                                           bool chiedere);
DatiTestataDocumento DocGenericoDaFatturare(Contesto& c, const QString& anno, const QString& numero, bool mostraMessaggio,
                                            bool chiedere);
// A number text that ends with a letter ("15B") seeks that letter after the number.
DatiTestataDocumento DdtDaFatturareNumeroLettera(Contesto& c, const QString& anno, const QString& numero, bool mostraMessaggio,
                                                 bool chiedere);

}  // namespace modLettureDocumenti
