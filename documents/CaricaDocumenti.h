#pragma once
// Documents loaded into the document being edited: one quote, order, delivery note or generic
// document chosen by number into an invoice, an accompanying invoice or (orders) a delivery
// note; all open documents of one kind of a client in a period; and the marks the target's save
// sets on its sources. The loaders change only the document in memory and write nothing: the
// sources are marked by the target's save, inside its unit (MarcaSorgenti).
//
//     CaricaDocumenti::DocumentoInCorso doc{...};            // what the window holds
//     const Esiti e = CaricaDocumenti::CaricaDocumento(ctx, doc, scelto, domande);
//     // e.Valido(): rows, client and sources changed; otherwise doc is as it was

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

#include "core/Record.h"
#include "core/RecordCondivisi.h"
#include "core/TipiDocumento.h"
#include "core/modErroriCondivisione.h"
#include "documents/modDocumenti.h"
#include "documents/modRigheDocumento.h"
#include "platform/Importo.h"

class Contesto;

namespace CaricaDocumenti {

using documenti::TipoDocumento;

// The document being edited as the loaders change it: an invoice, an accompanying invoice or a
// delivery note (which loads customer orders only).
struct DocumentoInCorso {
    TipoDocumento Tipo = TipoDocumento::Fattura;
    bool Aggiunta = true;                 // the window is adding a new document
    bool PrezziIVACompresa = false;
    QString Moneta = QStringLiteral("E"); // "L"/"E": rows are read in it
    std::optional<Nominativo> Cliente;    // nothing while no client is chosen
    QString BancaAppoggio;
    QString BancaAppoggio2;
    QString ABI;
    QString CAB;
    Importo SpeseBanca;
    Importo SpeseTrasporto;
    std::optional<qint32> idCondPag;
    std::optional<qint32> idDestinazione; // accompanying invoices
    VociDocumento Voci;
    // The documents loaded, marked by the save. Entries of a client's loading hold only the
    // kind and IdDocumento.
    QList<modDocumenti::Documento> Sorgenti;
    bool NoteClienteAggiunte = false;
};

// The invoice header fields a loading reads and changes (bank lines, ABI/CAB, charges, terms,
// rows), from the invoice into the loading and back.
void DalDocumento(const modDocumenti::Documento& d, DocumentoInCorso& doc);
void NelDocumento(const DocumentoInCorso& doc, modDocumenti::Documento& d);

// The items of the "Prev./D.d.t." pop-up of an invoice or accompanying invoice, in order: the
// invoice's eight (the two of generic documents only with "Attivare documenti generici 1"),
// the accompanying invoice's seven (no client's orders). Empty when the button is hidden: a
// stored document without PermettiFatturazioneDdtInEditFatture.
struct VoceCarica {
    const char* nome;      // the menu item's name
    QString testo;
    TipoDocumento sorgente;
    bool cliente;          // all the client's documents through frmFatturaBolle; else one by number
};
QList<VoceCarica> VociMenuCarica(Contesto& ctx, TipoDocumento target, bool aggiunta);

// The heading row that introduces a source's rows: every "$" of the template becomes the number
// followed by the letter, every "%" the date text.
QString ComponiIntestazione(const QString& modello, const QString& numero, const QString& data, const QString& lettera);
// The heading template of a source kind loaded into an invoice (the personalised text when the
// kind's options say so).
QString ModelloIntestazione(Contesto& ctx, TipoDocumento sorgente);
RigaDocumento RigaIntestazione(const QString& descrizione);

// Loads one document chosen by number (its header as the chooser read it) into `doc`: the kind
// checks, the client, bank and payment terms, a heading row and the source's rows, the source
// in Sorgenti and the client's note lines when due. Refusals come back as outcomes (an empty
// text: stop without a message), questions go to `domande`; any refusal or No leaves `doc`
// untouched. The kinds a target loads: quotes, orders, delivery notes and generic documents
// into invoices and accompanying invoices; orders into delivery notes.
Esiti CaricaDocumento(Contesto& ctx, DocumentoInCorso& doc, const modDocumenti::Documento& sorgente, Domande& domande);

// The client's note lines after the rows, once, when adding and the client's notes are meant for
// the target (NoteInFattura, or NoteInBolla for a delivery note) and there are rows.
void NoteCliente(DocumentoInCorso& doc);

// With RaggruppaSingoloOrdineClienteInDdt a delivery note merges equal rows of one order.
// The six texts two rows must share to be merged: code, VAT code, description, price, discount
// and unit (numbers as they are written, so 10 and 10,00 differ).
QString ChiaveUnione(const RigaDocumento& r);
// Appends rows to `voci`, each merged into the first equal row from index `da` on (quantities
// added, written without trailing zeros), else appended. Rows before `da` never take part.
class Unione {
public:
    Unione(VociDocumento& voci, qsizetype da);
    void Aggiungi(const RigaDocumento& riga);

private:
    VociDocumento& m_voci;
    QHash<QString, qsizetype> m_prime;
};

// The open documents of a client chosen for loading.
struct Selezione {
    TipoDocumento Tipo = TipoDocumento::Ddt;  // Ddt, Preventivo, DocGenerico, OrdineCliente
    qint32 IdCliente = 0;
    QDate Dal;
    QDate Al;
    QString Causale;                          // delivery notes: empty for any
    std::optional<qint32> IdDestinazione;     // delivery notes: nothing for any
    bool Raggruppa = false;                   // delivery notes and orders: merge equal rows
    bool IgnoraSenzaPrezzo = false;           // with Raggruppa: rows without a price dropped
};

// One document of a selection, in its order.
struct Candidato {
    qint32 IdDocumento = 0;
    qint32 Numero = 0;
    QString Lettera;
    QDate Data;
    bool PrezziIVACompresa = false;
};

// The documents the loading takes: not billed (idFattura and idFattAcc Null) and dated in the
// period; delivery notes also to be invoiced, of the causal and destination chosen, by date
// with FatturaDdtClientePerData; the rest by year and number. `perControllo` gives what the
// price-mode check looks at: causal and destination ignored, by year and number.
QList<Candidato> DocumentiDaFatturare(Contesto& ctx, const Selezione& sel, bool perControllo = false);
// The refusal naming the first document whose price mode differs from the invoice's; empty
// when none does.
QString ControllaDocumentiIVACompresa(Contesto& ctx, const Selezione& sel, bool ivaCompresa);
// Appends the selection's documents (plain, or merged with Raggruppa) to `doc` in its
// currency, with their sources. Checks nothing: run the price-mode check first.
void CaricaDocumentiCliente(Contesto& ctx, DocumentoInCorso& doc, const Selezione& sel);

// A delivery note's reading of its client's open orders: not fulfilled (Evaso "N"), dated in
// the period; all of them checked for the price mode, those not flagged IgnoraBolleFatture read.
QString ControllaOrdiniIVA(Contesto& ctx, qint32 idCliente, const QDate& dal, const QDate& al, bool ivaCompresa);
// Appends the orders read, each under its heading, merging equal rows across the orders.
void LeggiOrdiniCliente(Contesto& ctx, DocumentoInCorso& doc, qint32 idCliente, const QDate& dal, const QDate& al,
                        bool ignoraSenzaPrezzo);

// In the target's save unit: marks every source with the saved document, once however often it
// was read. An invoice sets idFattura and closes orders (Evaso "S", DataEvasione its date); an
// accompanying invoice sets idFattAcc; a delivery note sets idBolla on quotes and orders and
// closes the orders; a customer order sets idOrdCli on quotes. Any other source is an internal
// error.
void MarcaSorgenti(modErroriCondivisione::Scrittura& s, TipoDocumento target, qint32 idDocumento, const QDate& data,
                   const QList<modDocumenti::Documento>& sorgenti);

// The further writes of an invoice's or accompanying invoice's save marking `sorgenti` with the
// saved document (MarcaSorgenti at its date): when adding, or on a change with
// PermettiFatturazioneDdtInEditFatture; no writes otherwise.
modDocumenti::ScrittureAggiuntive MarcaturaAlSalvataggio(Contesto& ctx, TipoDocumento target, bool aggiunta, const QDate& data,
                                                  QList<modDocumenti::Documento> sorgenti);

// In the unit deleting an accompanying invoice: its delivery notes, quotes, orders and generic
// documents are free to be billed again (idFattAcc back to Null).
void SciogliSorgentiFatturaAcc(modErroriCondivisione::Scrittura& s, qint32 idFatturaAcc);

}  // namespace CaricaDocumenti
