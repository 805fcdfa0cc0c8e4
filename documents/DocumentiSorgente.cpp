/*
 * Carries a quote into a delivery note or customer order held in memory, and prepares the writes
 * that mark the quotes read once that document is saved. LeggiPreventivo first runs its checks and
 * questions, then reads the quote's rows, and only after that changes the document, so a refusal,
 * a No or a failed read leaves it as it was. Each successful reading adds the quote to the
 * caller's list of sources. That list later goes to SegnaSorgenti, which writes nothing itself but
 * returns the function for the save to run.
 */
#include "documents/DocumentiSorgente.h"

#include "core/Contesto.h"
#include "core/modDate.h"
#include "core/modLetture.h"
#include "core/modOpzioni.h"
#include "documents/CaricaDocumenti.h"
#include "platform/Database.h"
#include "platform/Messaggi.h"

namespace DocumentiSorgente {

using modDocumenti::Documento;

namespace {

bool Bolla(const Documento& d) { return d.Tipo == TipoDocumento::Ddt; }

// An empty text is stored Null.
QString TestoONull(const QString& t) { return t.isEmpty() ? QString() : t; }

}  // namespace

QString TestoIntestazione(const QString& modello, const QString& numero, const QString& data)
{
    // Plain substitution: a heading is a description, not a file name.
    QString testo;
    // The template is walked once and what is inserted is not scanned again, so a "%" inside the
    // number would stay as it is. With number 12 and date 03/05/2024, "n. $ del %:" gives "n. 12
    // del 03/05/2024:". A marker may be repeated or left out.
    for (const QChar ch : modello) {
        if (ch == QLatin1Char('$'))
            testo += numero;
        else if (ch == QLatin1Char('%'))
            testo += data;
        else
            testo += ch;
    }
    return testo;
}

RigaDocumento RigaIntestazione(const QString& testo)
{
    RigaDocumento r;
    // The row is emptied before the description is set, so that emptying cannot take the text away
    // again.
    modRigheDocumento::SvuotaRiga(r);
    r.Descrizione = testo;
    return r;
}

bool LeggiPreventivo(Contesto& ctx, Documento& doc, Elenco& sorgenti, const modDocumenti::Documento& preventivo,
                     Domande& domande, Esiti& esiti, Nominativo& cliente, bool& noteAggiunte)
{
    // From here on whatever is not a delivery note is handled as a customer order, so a further
    // kind would need its own branches below.
    if (doc.Tipo != TipoDocumento::Ddt && doc.Tipo != TipoDocumento::OrdineCliente)
        Messaggi::ErroreInterno(QStringLiteral("Tipo doc. non gestito"));
    const bool bolla = Bolla(doc);
    const QString questo = bolla ? QStringLiteral("questo documento di trasporto") : QStringLiteral("questo ordine");
    if (preventivo.PrezziUnitariIVACompresa != doc.PrezziUnitariIVACompresa) {
        const QString nostro = doc.PrezziUnitariIVACompresa ? QStringLiteral("compresa") : QStringLiteral("esclusa");
        const QString suo = preventivo.PrezziUnitariIVACompresa ? QStringLiteral("compresa") : QStringLiteral("esclusa");
        esiti.Rifiuta(QStringLiteral("Impossibile proseguire: %1 utilizza i prezzi unitari I.V.A. %2 mentre il preventivo utilizza "
                                     "prezzi I.V.A. %3")
                          .arg(questo, nostro, suo));
        return false;
    }
    // Only the link for the kind being entered counts: a quote already turned into an order raises
    // no question when it is read into a delivery note.
    const std::optional<qint32>& giaTrasferito = bolla ? preventivo.Stato.idBolla : preventivo.Stato.idOrdCli;
    if (giaTrasferito
        && !esiti.Chiedi(domande, bolla ? QStringLiteral("Questo preventivo è già stato trasferito in un documento di trasporto: vuoi "
                                                         "proseguire?")
                                        : QStringLiteral("Questo preventivo è già stato trasferito in un ordine cliente: vuoi "
                                                         "proseguire?")))
        return false;
    // A quote without a party is looked up as 0. When no party is found the reading ends here
    // without adding a message to `esiti`.
    const std::optional<Nominativo> letto = modLetture::LeggiCliFor(ctx, preventivo.IdClifor.value_or(0));
    if (!letto)
        return false;
    // A document with no client yet, or with 0, takes the quote's client without a question.
    if (doc.IdClifor && *doc.IdClifor > 0 && *doc.IdClifor != preventivo.IdClifor
        && !esiti.Chiedi(domande, bolla ? QStringLiteral("Questo preventivo corrisponde ad un cliente diverso da quello del documento "
                                                         "di trasporto: proseguo e sostituisco il cliente?")
                                        : QStringLiteral("Questo preventivo corrisponde ad un cliente diverso da quello "
                                                         "dell'ordine: proseguo e sostituisco il cliente?")))
        return false;

    // The rows are read before the first assignment to `doc`, so an exception from the database
    // leaves the document unchanged.
    const VociDocumento righe = modRigheDocumento::LeggiVoci(ctx, ctx.Db(), documenti::TabellaRighe(TipoDocumento::Preventivo),
                                                            preventivo.IdDocumento, Codici::Codice(doc.Moneta), QString());
    doc.IdClifor = preventivo.IdClifor;
    // These fields replace what the order already holds, even when the quote's are blank; with
    // several quotes the last one read prevails. A delivery note takes just the client and the
    // rows.
    if (!bolla) {
        doc.Importi.idCondPag = preventivo.Importi.idCondPag;
        doc.Importi.BancaAppoggio = preventivo.Importi.BancaAppoggio;
        doc.Importi.BancaAppoggio2 = preventivo.Importi.BancaAppoggio2;
        doc.Offerta.ConsegnaPrevista = TestoONull(preventivo.Offerta.ConsegnaPrevista);
        doc.Offerta.ValiditaOfferta = TestoONull(preventivo.Offerta.ValiditaOfferta);
        doc.Note.Note1 = TestoONull(preventivo.Note.Note1);
        doc.Note.Note2 = TestoONull(preventivo.Note.Note2);
        doc.Note.Note3 = TestoONull(preventivo.Note.Note3);
        doc.Note.StampaNote = preventivo.Note.StampaNote;
    }
    const OpzioniDocumento& o = ctx.Opzioni.Preventivi;
    const QString modello = o.PersonalizzaTestoInFattureDifferite ? o.TestoPersonalizzatoInFattureDifferite
                                                                   : QStringLiteral("Nostro preventivo n. $ del %:");
    doc.Voci.append(RigaIntestazione(TestoIntestazione(modello, QString::number(preventivo.Numero), modDate::DataInTesto(preventivo.Data))));
    doc.Voci.append(righe);
    sorgenti.append(preventivo);
    // The client's lines go after the quote's rows. The flag is raised only when lines were really
    // added, so a first quote whose client has none leaves the chance to the next one.
    if (bolla && doc.Nuovo() && !noteAggiunte && letto->NoteInBolla && !letto->RigheNote.isEmpty()) {
        modRigheDocumento::AggiungiNoteCliente(doc.Voci, letto->RigheNote);
        noteAggiunte = true;
    }
    cliente = *letto;
    return true;
}

modDocumenti::ScrittureAggiuntive SegnaSorgenti(const Documento& doc, const Elenco& sorgenti)
{
    // An empty function tells the save that there is nothing further to write.
    if (!doc.Nuovo() || sorgenti.isEmpty())
        return {};
    // Kind, date and sources are captured by value because the function runs after this call has
    // returned; a date changed in the document in the meantime would not reach the marks. The
    // identifier comes from the save as an argument.
    return [tipo = doc.Tipo, data = doc.Data, sorgenti](modErroriCondivisione::Scrittura& s, qint32 id) {
        CaricaDocumenti::MarcaSorgenti(s, tipo, id, data, sorgenti);
    };
}

}  // namespace DocumentiSorgente
