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

// The header table of a document kind ("P_", "D1", "OC", "OF", "B_", "F_", "FA"); any other
// kind is an internal error.
QString TabellaTestata(const QString& tipo);

bool EsistePreventivo(Contesto& c, const QString& anno, const QString& numero, Esiti* esiti); // "Preventivo non registrato"
bool EsisteDocGenerico(Contesto& c, const QString& anno, const QString& numero, Esiti* esiti); // "Documento generico non registrato"
bool EsisteOrdineCliente(Contesto& c, const QString& anno, const QString& numero, Esiti* esiti); // "Ordine cliente non registrato"
bool EsisteOrdineFornitore(Contesto& c, const QString& anno, const QString& numero, Esiti* esiti); // "Ordine non registrato"
bool EsisteDdt(Contesto& c, const QString& anno, const QString& numero, Esiti* esiti); // "Documento di trasporto non registrato"
bool EsisteFattura(Contesto& c, const QString& anno, const QString& numero, Esiti* esiti); // "Fattura non registrata"
bool EsisteFatturaAcc(Contesto& c, const QString& anno, const QString& numero, Esiti* esiti); // "Fattura accompagnatoria non registrata"

DatiTestataDocumento LeggiFattura(Contesto& c, const QString& anno, const QString& numero, Esiti* esiti);
DatiTestataDocumento LeggiFatturaAcc(Contesto& c, const QString& anno, const QString& numero, Esiti* esiti);
DatiTestataDocumento LeggiOrdineCliente(Contesto& c, const QString& anno, const QString& numero, Esiti* esiti);
DatiTestataDocumento LeggiOrdineFornitore(Contesto& c, const QString& anno, const QString& numero, Esiti* esiti);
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
