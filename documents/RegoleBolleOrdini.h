#pragma once
// The rules of delivery notes and customer orders on the record in memory: where the goods go,
// the start of transport, the invoicing flag a transport reason gives, the totals line of a note
// that prints its prices, and an order's fulfilment.

#include <QString>
#include <optional>

#include "core/RecordCondivisi.h"
#include "documents/modDocumenti.h"
#include "documents/modImportiRiga.h"

namespace RegoleBolleOrdini {

using modDocumenti::Documento;

// ---- delivery notes ----

// Typed as destination while adding: the address is written into the note itself.
inline const QString DestinazioneNellaBolla = QStringLiteral("---");

// What leaving the destination box does.
enum class Destinazione {
    Niente,   // nothing to do
    InBolla,  // the address goes into the note: its window opens
    Cerca,    // the text is looked up among the clients
    Cliente,  // the client is the destination
};
// `cambiata`: the text changed since the box got the focus, or the client-changed flag is set.
Destinazione DopoDestinazione(bool aggiunta, const QString& testo, bool cambiata, bool conCliente);

using modDocumenti::DatiTrasporto;
using modDocumenti::IndirizzoDestinazione;
// The destination: a client record, or (`inBolla`) the address typed into the note, whose
// destination id is then the client's.
void ImpostaDestinazione(Documento& d, qint32 idDestinazione, bool inBolla, const IndirizzoDestinazione& indirizzo);
IndirizzoDestinazione IndirizzoDi(const Documento& d);
bool DestinazioneInBolla(const Documento& d);

// Start of transport as typed: a blank date is stored Null; a text that is not a date is kept
// for the checks, which refuse it.
void ImpostaInizioTrasporto(Documento& d, const QString& data, const QString& ora);
// What a note proposes for a new one: its date and the time now ("hh:mm"), when the option asks.
QString OraProposta();

// A transport reason picked from the list ticks "Fatturare questo d.d.t." only for "S".
bool FatturareDaCausale(const QString& fatturareDDT);

// "Imponibile € ... - IVA € ... - Totale € ...": the rows' total, the VAT of their summary (no
// charges, no header discount) and their sum, in the note's currency and under its sign ("L."
// for a lire note).
QString RigaTotali(const Documento& d, const modImportiRiga::AliquoteIVA& aliquote);

// ---- transport data of an accompanying invoice ----

// What the transport controls hold: a client record as destination (-1 none), the texts as
// typed, weight and packages 0 when empty, the carrier chosen from its list (none) with the
// list's text, and who carries the goods: "M", "D", "V" or empty for none.
struct Trasporto {
    qint32 idDestinazione = -1;
    QString Causale;
    double Peso = 0;
    qint32 NColli = 0;
    QString AspBeni;
    QString DataPart;  // as typed; dd/mm/yyyy as stored
    QString OraPart;
    std::optional<qint32> idVettore1;
    QString Vettore1;
    QString ACura;
    QString Porto;
};
// The carrier a client's document starts with: the client's usual one, or when it has none
// the carrier whose description is the client's carrier text; nothing when neither.
std::optional<qint32> VettoreDelCliente(db::Connessione& c, const Nominativo& cliente);

// Binds the transport columns of an accompanying invoice in the order its save writes them:
// destination (Null for none), reason, weight, packages, appearance, start of transport (Null
// when blank, a bad text kept for the checks), its time, carrier (Null for none), its text,
// who carries, carriage.
void ImpostaTrasporto(Documento& d, const Trasporto& t);
Trasporto TrasportoDi(const Documento& d);

// ---- customer orders ----

// Ticked: "S" with the date typed (Null when blank). Not ticked: "N", no date, and the links to
// the note and invoice that fulfilled it cleared. The date text is checked in both cases.
void ImpostaEvaso(Documento& d, bool evaso, const QString& data);

}  // namespace RegoleBolleOrdini
