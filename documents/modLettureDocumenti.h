#pragma once
// Document headers by kind, year and number. Year and number are texts as typed; a blank or
// non-numeric one counts as not found, without a refusal. When `esiti` is given, a document not
// found adds the refusal named beside each routine to it, for the caller to show.

#include <QString>

#include <optional>

#include "core/Record.h"
#include "documents/modDocumenti.h"

class Contesto;

namespace modLettureDocumenti {

// A header read (the document without its rows): nothing when the year or number is blank, no
// such document exists or the user chose not to take it.
using DatiTestataDocumento = std::optional<modDocumenti::Documento>;
using documenti::TipoDocumento;

// The header table of a document kind ("P_", "D1", "OC", "OF", "B_", "F_", "FA"); any other
// kind is an internal error.
QString TabellaTestata(const QString& tipo);

// "Preventivo non registrato", "Documento generico non registrato", "Ordine cliente non
// registrato", "Ordine non registrato" (a supplier order), "Documento di trasporto non
// registrato", "Fattura non registrata", "Fattura accompagnatoria non registrata".
bool Esiste(Contesto& c, TipoDocumento tipo, const QString& anno, const QString& numero, Esiti* esiti);
// The same refusals, a supplier order's "Ordine fornitore non registrato".
DatiTestataDocumento Leggi(Contesto& c, TipoDocumento tipo, const QString& anno, const QString& numero, Esiti* esiti);
// The same, and when `chiedere` and the document was invoiced already, the question whether to
// invoice it again, put to `domande` and kept in `esiti` when given (No gives nothing).
DatiTestataDocumento PreventivoDaFatturare(Contesto& c, Domande& domande, const QString& anno, const QString& numero, Esiti* esiti,
                                   bool chiedere);
DatiTestataDocumento DocGenericoDaFatturare(Contesto& c, Domande& domande, const QString& anno, const QString& numero, Esiti* esiti,
                                   bool chiedere);
// A number text that ends with a letter ("15B") seeks that letter after the number.
DatiTestataDocumento DdtDaFatturareNumeroLettera(Contesto& c, Domande& domande, const QString& anno, const QString& numero, Esiti* esiti,
                                   bool chiedere);

}  // namespace modLettureDocumenti
