#pragma once
// The documents read into the one being entered (its sources): reading a quote into a new
// delivery note or customer order, and the marks the save of a new document leaves on them.
// Both work on the record in memory; the marks run in the save's own unit of work.

#include <QList>
#include <QString>

#include "core/Record.h"
#include "core/RecordCondivisi.h"
#include "documents/modDocumenti.h"

class Contesto;

namespace DocumentiSorgente {

// The headers read into the open document, in the order read; the same one may come twice.
using Elenco = QList<modDocumenti::Documento>;

// A heading row's text: every "$" replaced by the source's number, every "%" by its date.
QString TestoIntestazione(const QString& modello, const QString& numero, const QString& data);
// The row introducing the rows taken from another document: only its description.
RigaDocumento RigaIntestazione(const QString& testo);

// Reads the quote `preventivo` into `doc`, a delivery note or a customer order being added:
// the VAT-inclusive conventions must match (a refusal), a quote already carried over and a
// client other than the document's are questions (No ends it). Then the document takes the
// quote's client (`cliente` gets it as read), a customer order its terms, bank lines, delivery,
// validity, notes and print flag; a heading row and the quote's rows in the document's currency
// are appended and the quote joins `sorgenti`. A delivery note then gets the client's note
// lines meant for delivery notes, once (`noteAggiunte`). Nothing changes unless it succeeds;
// false also when the quote's client is gone.
bool LeggiPreventivo(Contesto& ctx, modDocumenti::Documento& doc, Elenco& sorgenti, const modDocumenti::Documento& preventivo,
                     Domande& domande, Esiti& esiti, Nominativo& cliente, bool& noteAggiunte);

// The further writes of a new document's save on its sources (CaricaDocumenti::MarcaSorgenti
// with its kind and date): a delivery note links its quotes and orders and marks the orders
// fulfilled on its date, a customer order links its quotes. A stored document marks nothing.
modDocumenti::ScrittureAggiuntive SegnaSorgenti(const modDocumenti::Documento& doc, const Elenco& sorgenti);

}  // namespace DocumentiSorgente
