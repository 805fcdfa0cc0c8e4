/*
 * Copies stored documents into the one being edited in memory, and later marks them as taken. Each
 * loader reads the source rows, appends them with a heading row where one is due, and records the
 * source in Sorgenti. MarcaturaAlSalvataggio wraps that list in a callback, which hands it to
 * MarcaSorgenti once the save knows the document's id. CaricaDocumento works on a copy and
 * replaces the caller's document at the end, while the loaders of a client's documents append to
 * it directly, so their price checks must come first. Unione does the merging of equal rows for
 * all of them.
 */
#include "documents/CaricaDocumenti.h"

#include <QHash>
#include <QSet>

#include "core/Contesto.h"
#include "core/modDate.h"
#include "core/modFileIni.h"
#include "core/modLetture.h"
#include "core/modOpzioni.h"
#include "documents/FatturazioneDdt.h"
#include "documents/modFatture.h"
#include "platform/Database.h"
#include "platform/Messaggi.h"
#include "platform/Recordset.h"

namespace CaricaDocumenti {

namespace {

using T = TipoDocumento;

// A fixed pattern, so headings do not change with the system's locale; an invalid date gives an
// empty text.
QString DataTesto(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// The noun of a source in the refusals and questions.
QString Nome(T tipo)
{
    switch (tipo) {
    case T::Ddt: return QStringLiteral("il documento di trasporto");
    case T::Preventivo: return QStringLiteral("il preventivo");
    case T::OrdineCliente: return QStringLiteral("l'ordine");
    case T::DocGenerico: return QStringLiteral("il documento generico");
    // No value is returned after this call, so ErroreInterno must not come back to the caller.
    default: Messaggi::ErroreInterno(QStringLiteral("Tipo documento non corretto"));
    }
}

QString Dimostrativo(T tipo)
{
    switch (tipo) {
    case T::Ddt: return QStringLiteral("Questo documento di trasporto");
    case T::Preventivo: return QStringLiteral("Questo preventivo");
    case T::OrdineCliente: return QStringLiteral("Questo ordine");
    default: return QStringLiteral("Questo documento generico");
    }
}

QString NomeTarget(T target)
{
    switch (target) {
    case T::Fattura: return QStringLiteral("fattura");
    case T::FatturaAcc: return QStringLiteral("fattura accompagnatoria");
    default: return QStringLiteral("documento di trasporto");
    }
}

// "questa fattura" / "questo documento di trasporto".
QString QuestoTarget(T target)
{
    return (target == T::Ddt ? QStringLiteral("questo ") : QStringLiteral("questa ")) + NomeTarget(target);
}

// Only the target's mode is passed: the text is built once the two are known to differ, so the
// source's mode is the opposite one.
QString TestoPrezzi(T target, T sorgente, bool targetIvaCompresa)
{
    const QString mio = targetIvaCompresa ? QStringLiteral("compresa") : QStringLiteral("esclusa");
    const QString suo = targetIvaCompresa ? QStringLiteral("esclusa") : QStringLiteral("compresa");
    return QStringLiteral("Impossibile proseguire: ") + QuestoTarget(target) + QStringLiteral(" utilizza i prezzi unitari I.V.A. ")
        + mio + QStringLiteral(" mentre ") + Nome(sorgente) + QStringLiteral(" utilizza prezzi I.V.A. ") + suo;
}

// A quote loaded into an accompanying invoice asks "Questo preventivo corrisponde ad un cliente
// diverso da quello della fattura: ...", while a delivery note there gets "della fattura
// accompagnatoria".
QString DomandaAltroCliente(T target, T sorgente)
{
    // The accompanying invoice names itself only for delivery notes; its other kinds ask as the invoice does.
    const T nominato = target == T::FatturaAcc && sorgente != T::Ddt ? T::Fattura : target;
    return Dimostrativo(sorgente) + QStringLiteral(" corrisponde ad un cliente diverso da quello ")
        + (nominato == T::Ddt ? QStringLiteral("del ") : QStringLiteral("della ")) + NomeTarget(nominato)
        + QStringLiteral(": proseguo e sostituisco il cliente?");
}

// Also used to look up a destination, which is a CliFor row like a client. No row gives nothing,
// and the callers decide how to refuse.
std::optional<Nominativo> LeggiCliente(db::Connessione& c, qint32 id)
{
    db::Recordset rs = db::Recordset::Apri(c, QStringLiteral("SELECT * FROM CliFor WHERE idCliFor = ?"), {id});
    if (rs.RecordCount() == 0)
        return std::nullopt;
    return modLetture::CaricaCliFor(rs);
}

// The client's defaults on the invoice being loaded into, as the invoice takes them.
void ValoriCliente(DocumentoInCorso& doc, const Nominativo& cliente)
{
    // The invoice rules work on a full Documento, so the values go through a temporary one. It
    // holds just the kind and what NelDocumento copies; the other fields keep their defaults while
    // the rules run.
    modDocumenti::Documento d;
    d.Tipo = doc.Tipo;
    NelDocumento(doc, d);
    modFatture::ValoriCliente(d, cliente, modFatture::OrigineCliente::Documenti);
    // DalDocumento also brings the rows back. Restoring the saved ones means that taking the
    // client's defaults can never alter the rows already entered.
    const VociDocumento voci = doc.Voci;
    DalDocumento(d, doc);
    doc.Voci = voci;
}

// Looks at the digits alone, so a zero price counts as missing whatever its number of decimals.
bool SenzaPrezzo(const RigaDocumento& r) { return r.Prezzo.cifre == 0; }

QString OrdineIntestazione(qint32 numero, const QString& data)
{
    return QStringLiteral("Ordine cliente n. ") + QString::number(numero) + QStringLiteral(" del ") + data + QLatin1Char(':');
}

// Starts with AND because it is appended to a query that already has a WHERE. A link to either
// kind of invoice is enough to leave a document out.
const char* const NonFatturato = " AND idFattura IS NULL AND idFattAcc IS NULL";

// The flag is set only when lines are really added: a call made while there are still no rows
// leaves the notes due for a later one, and once added they are not repeated by the next loading.
void AggiungiNote(DocumentoInCorso& doc, bool dovute)
{
    if (!doc.Aggiunta || !doc.Cliente || doc.Cliente->RigheNote.isEmpty() || doc.Voci.isEmpty() || doc.NoteClienteAggiunte
        || !dovute)
        return;
    modRigheDocumento::AggiungiNoteCliente(doc.Voci, doc.Cliente->RigheNote);
    doc.NoteClienteAggiunte = true;
}

// False while no client is chosen. An accompanying invoice follows the invoice setting, not the
// delivery note one.
bool NoteDovute(const DocumentoInCorso& doc)
{
    return doc.Cliente && (doc.Tipo == T::Ddt ? doc.Cliente->NoteInBolla : doc.Cliente->NoteInFattura);
}

// The kind and id are all that MarcaSorgenti reads from a source, so the loaders of a client's
// documents need not read full headers.
modDocumenti::Documento SoloChiave(T tipo, qint32 id)
{
    modDocumenti::Documento d;
    d.Tipo = tipo;
    d.IdDocumento = id;
    return d;
}

}  // namespace

QList<VoceCarica> VociMenuCarica(Contesto& ctx, TipoDocumento target, bool aggiunta)
{
    if (!aggiunta && !ctx.Impostazioni.PermettiFatturazioneDdtInEditFatture)
        return {};
    QList<VoceCarica> voci = {
        {"mnuFattPrev", QStringLiteral("Fattura un preventivo"), T::Preventivo, false},
        {"mnuFattPrevCli", QStringLiteral("Fattura i preventivi di un cliente"), T::Preventivo, true},
        {"mnuFattOrdCli", QStringLiteral("Fattura un ordine cliente"), T::OrdineCliente, false},
        {"mnuFattOrdCliCLi", QStringLiteral("Fattura gli ordini di un cliente"), T::OrdineCliente, true},
        {"mnuFattBoll", QStringLiteral("Fattura un d.d.t."), T::Ddt, false},
        {"mnuFattDdtCli", QStringLiteral("Fattura i d.d.t. di un cliente"), T::Ddt, true},
        {"mnuFattDocGen1", QStringLiteral("Fattura un documento generico"), T::DocGenerico, false},
        {"mnuFattDocGen1Cli", QStringLiteral("Fattura i documenti generici di un cliente"), T::DocGenerico, true},
    };
    // The two conditions are independent: with generic documents switched off an invoice keeps six
    // items and an accompanying invoice five.
    voci.removeIf([&](const VoceCarica& v) {
        return (v.sorgente == T::DocGenerico && !ctx.Opzioni.AttivareDocumentiGenerici1)
            || (target == T::FatturaAcc && v.sorgente == T::OrdineCliente && v.cliente);
    });
    return voci;
}

QString ComponiIntestazione(const QString& modello, const QString& numero, const QString& data, const QString& lettera)
{
    QString testo;
    // One pass over the template, so a "$" or "%" inside the inserted texts is not replaced again.
    // "Nostro d.d.t. n. $ del %:" with number 12, letter A and 05/03/2024 gives "Nostro d.d.t. n.
    // 12A del 05/03/2024:". There is no escape: a "%" meant literally in a personalised text also
    // becomes the date.
    for (const QChar ch : modello) {
        if (ch == u'$')
            testo += numero + lettera;
        else if (ch == u'%')
            testo += data;
        else
            testo += ch;
    }
    return testo;
}

QString ModelloIntestazione(Contesto& ctx, TipoDocumento sorgente)
{
    // A pointer to member selects the options block of the source kind, so the same two settings
    // are read separately for each kind.
    const OpzioniDocumento& o = ctx.Opzioni.*(TipiDocumento::Di(sorgente).opzioni);
    switch (sorgente) {
    case T::Ddt:
        return o.PersonalizzaTestoInFattureDifferite ? o.TestoPersonalizzatoInFattureDifferite : QStringLiteral("Nostro d.d.t. n. $ del %:");
    case T::Preventivo:
        return o.PersonalizzaTestoInFattureDifferite ? o.TestoPersonalizzatoInFattureDifferite : QStringLiteral("Nostro preventivo n. $ del %:");
    case T::DocGenerico:
        // Generic documents have no built-in wording: with an empty personalised text the heading
        // row is still added, with an empty description.
        return o.TestoPersonalizzatoInFattureDifferite;
    default:
        Messaggi::ErroreInterno(QStringLiteral("Tipo documento non corretto"));
    }
}

RigaDocumento RigaIntestazione(const QString& descrizione)
{
    RigaDocumento r;
    r.Descrizione = descrizione;
    return r;
}

// This and NelDocumento must list the same fields. One missing from either side would be lost or
// reset when ValoriCliente sends the values through a Documento and back.
void DalDocumento(const modDocumenti::Documento& d, DocumentoInCorso& doc)
{
    doc.BancaAppoggio = d.Importi.BancaAppoggio;
    doc.BancaAppoggio2 = d.Importi.BancaAppoggio2;
    doc.ABI = d.Fattura.ABI;
    doc.CAB = d.Fattura.CAB;
    doc.SpeseBanca = d.Fattura.SpeseBanca;
    doc.SpeseTrasporto = d.Fattura.SpeseTrasporto;
    doc.idCondPag = d.Importi.idCondPag;
    doc.Voci = d.Voci;
}

void NelDocumento(const DocumentoInCorso& doc, modDocumenti::Documento& d)
{
    d.Importi.BancaAppoggio = doc.BancaAppoggio;
    d.Importi.BancaAppoggio2 = doc.BancaAppoggio2;
    d.Fattura.ABI = doc.ABI;
    d.Fattura.CAB = doc.CAB;
    d.Fattura.SpeseBanca = doc.SpeseBanca;
    d.Fattura.SpeseTrasporto = doc.SpeseTrasporto;
    d.Importi.idCondPag = doc.idCondPag;
    d.Voci = doc.Voci;
}

Esiti CaricaDocumento(Contesto& ctx, DocumentoInCorso& doc, const modDocumenti::Documento& sorgente, Domande& domande)
{
    Esiti esiti;
    const T tipo = sorgente.Tipo;
    const bool fattura = doc.Tipo == T::Fattura || doc.Tipo == T::FatturaAcc;
    const bool accompagnatoria = doc.Tipo == T::FatturaAcc;
    // Any target that is not one of the two invoices is treated as a delivery note and accepts
    // orders only.
    if ((fattura && tipo != T::Ddt && tipo != T::Preventivo && tipo != T::OrdineCliente && tipo != T::DocGenerico)
        || (!fattura && tipo != T::OrdineCliente))
        Messaggi::ErroreInterno(QStringLiteral("Tipo documento non corretto"));
    db::Connessione& c = ctx.Db();

    // Kind checks.
    if (tipo != T::Preventivo && sorgente.PrezziUnitariIVACompresa != doc.PrezziIVACompresa) {
        // Quotes are left out of this test, so a quote loads whatever its price mode.
        esiti.Rifiuta(TestoPrezzi(doc.Tipo, tipo, doc.PrezziIVACompresa));
        return esiti;
    }
    if (tipo == T::OrdineCliente) {
        // Only links of the target's own sort count: an order already in a delivery note raises no
        // question when it is invoiced, and an invoiced one raises none when it goes into a
        // delivery note.
        const QString legame = fattura ? QStringLiteral("idFattura IS NOT NULL OR idFattAcc IS NOT NULL") : QStringLiteral("idBolla IS NOT NULL");
        // Asked of the database rather than of the header passed in, so a link written after the
        // chooser read the order is noticed.
        const bool trasferito =
            c.Valore(QStringLiteral("SELECT count(*) FROM TestataOrdCli WHERE IdDocumento = ? AND (%1)").arg(legame), {sorgente.IdDocumento})
                .toInt()
            > 0;
        const QString domanda = fattura ? QStringLiteral("Questo ordine è già stato trasferito in una fattura: vuoi proseguire?")
                                        : QStringLiteral("Questo ordine è già stato trasferito in un documento di trasporto: vuoi proseguire?");
        if (trasferito && !esiti.Chiedi(domande, domanda))
            return esiti;
    }

    // The client, asked about when it replaces another.
    const std::optional<Nominativo> cliente = LeggiCliente(c, sorgente.IdClifor.value_or(0));
    if (!cliente) {
        // A source without a client is looked up as 0, so it stops here too unless CliFor has a
        // row with that id.
        esiti.Rifiuta(QString());
        return esiti;
    }
    // Asked only when a client is already chosen and differs; an empty document takes the source's
    // client without a question.
    if (doc.Cliente && doc.Cliente->idCliFor != cliente->idCliFor && !esiti.Chiedi(domande, DomandaAltroCliente(doc.Tipo, tipo)))
        return esiti;
    // An accompanying invoice takes the note's destination: a missing one stops before anything changes.
    std::optional<qint32> destinazione = doc.idDestinazione;
    // The only combination that changes the destination; every other loading keeps the one the
    // document has.
    if (accompagnatoria && tipo == T::Ddt) {
        destinazione = sorgente.Trasporto.idDestinazione.value_or(0);
        if (!LeggiCliente(c, sorgente.Trasporto.idDestinazione.value_or(0))) {
            esiti.Rifiuta(QStringLiteral("Impossibile proseguire: la destinazione di questo documento di trasporto non è presente in archivio"));
            return esiti;
        }
    }

    // Every check passed: from here the document changes.
    VociDocumento righe = modRigheDocumento::LeggiVoci(ctx, c, TipiDocumento::Di(tipo).Righe(), sorgente.IdDocumento, doc.Moneta, QString());
    // All changes go into a copy that replaces the document in the last step, so leaving early by
    // an error keeps the caller's document whole.
    DocumentoInCorso nuovo = doc;
    nuovo.Cliente = cliente;
    nuovo.idDestinazione = destinazione;
    if (fattura) {
        // Saved beforehand because ValoriCliente rewrites both bank lines.
        const QString banca2 = nuovo.BancaAppoggio2;
        ValoriCliente(nuovo, *cliente);
        // An accompanying invoice takes only the first bank line for a note.
        if (accompagnatoria && tipo == T::Ddt)
            nuovo.BancaAppoggio2 = banca2;
        // A delivery note leaves the payment terms as the client's defaults set them. The other
        // kinds bring their own, and a source without terms clears them.
        if (tipo != T::Ddt) {
            nuovo.idCondPag = sorgente.Importi.idCondPag;
            // When both bank lines equal the client's, the ABI and CAB just taken from the
            // defaults still fit. If either differs, both lines come from the source and an
            // invoice drops the two codes, which would refer to another bank; an accompanying
            // invoice keeps them.
            if (sorgente.Importi.BancaAppoggio != cliente->BancaAppoggio || sorgente.Importi.BancaAppoggio2 != cliente->BancaAppoggio2) {
                nuovo.BancaAppoggio = sorgente.Importi.BancaAppoggio;
                nuovo.BancaAppoggio2 = sorgente.Importi.BancaAppoggio2;
                if (!accompagnatoria) {
                    nuovo.ABI.clear();
                    nuovo.CAB.clear();
                }
            }
        }
    }

    // The heading and the rows.
    const qsizetype inizio = nuovo.Voci.size();
    if (tipo == T::OrdineCliente) {
        // In an accompanying invoice the rows of an order follow the existing ones with no heading
        // between.
        if (!accompagnatoria)
            nuovo.Voci.append(RigaIntestazione(OrdineIntestazione(sorgente.Numero, modDate::DataInTesto(sorgente.Data))));
    } else {
        // A delivery note in an accompanying invoice has a fixed heading that ignores the
        // personalised text. The letter is passed empty for every kind, so "$" becomes the bare
        // number.
        const QString modello = accompagnatoria && tipo == T::Ddt ? QStringLiteral("Nostro d.d.t. n. $ del %:") : ModelloIntestazione(ctx, tipo);
        nuovo.Voci.append(RigaIntestazione(ComponiIntestazione(modello, QString::number(sorgente.Numero), modDate::DataInTesto(sorgente.Data), QString())));
    }
    if (doc.Tipo == T::Ddt && ctx.Impostazioni.RaggruppaSingoloOrdineClienteInDdt) {
        // Merging starts after the heading just added. With 3 rows already present inizio is 3,
        // the heading takes index 3 and merging begins at 4, so neither older rows nor the heading
        // can receive a quantity.
        Unione unione(nuovo.Voci, inizio + 1);
        for (const RigaDocumento& r : righe)
            unione.Aggiungi(r);
    } else {
        nuovo.Voci.append(righe);
    }
    // The whole header is kept here, unlike the key-only entries of a client's loading.
    nuovo.Sorgenti.append(sorgente);
    // An order loaded into either kind of invoice adds no note lines at this point; NoteCliente
    // can still add them afterwards.
    if (tipo != T::OrdineCliente || doc.Tipo == T::Ddt)
        AggiungiNote(nuovo, NoteDovute(nuovo));
    doc = std::move(nuovo);
    return esiti;
}

void NoteCliente(DocumentoInCorso& doc) { AggiungiNote(doc, NoteDovute(doc)); }

QString ChiaveUnione(const RigaDocumento& r)
{
    // The separator stops neighbouring fields from running together: without it code "A1" with VAT
    // code 2 and code "A" with VAT code 12 would both begin "A12". A missing VAT code leaves its
    // place empty, and upper and lower case differ.
    const QChar sep(0x1f);
    return r.Codice + sep + (r.IdTabIVA ? QString::number(*r.IdTabIVA) : QString()) + sep + r.Descrizione + sep
        + decimale::Testo(r.Prezzo.cifre, r.Prezzo.scala, false) + sep + decimale::Testo(r.Sconto.cifre, r.Sconto.scala, false) + sep
        + r.UM;
}

// Keeps a reference to the caller's list and positions inside it. The list must outlive this
// object, and meanwhile others may append rows but not insert, remove or reorder them.
Unione::Unione(VociDocumento& voci, qsizetype da) : m_voci(voci)
{
    // The loaders here pass the current size as the start, so nothing is indexed and only rows
    // given to Aggiungi can merge with one another.
    for (qsizetype i = da; i < voci.size(); ++i)
        m_prime.insert(ChiaveUnione(voci.at(i)), i);
}

void Unione::Aggiungi(const RigaDocumento& riga)
{
    const QString chiave = ChiaveUnione(riga);
    const auto it = m_prime.constFind(chiave);
    if (it == m_prime.constEnd()) {
        // The size before the append is the index the new row will get, so these two lines cannot
        // be swapped.
        m_prime.insert(chiave, m_voci.size());
        m_voci.append(riga);
        return;
    }
    // Only the quantity grows. Whatever the later row holds outside the six key fields is dropped
    // in favour of the first row's values.
    RigaDocumento& prima = m_voci[*it];
    prima.Quantita = FatturazioneDdt::SommaQuantita(prima.Quantita, riga.Quantita);
}

QList<Candidato> DocumentiDaFatturare(Contesto& ctx, const Selezione& sel, bool perControllo)
{
    if (sel.Tipo != T::Ddt && sel.Tipo != T::Preventivo && sel.Tipo != T::DocGenerico && sel.Tipo != T::OrdineCliente)
        Messaggi::ErroreInterno(QStringLiteral("Tipo documento non corretto"));
    const bool bolle = sel.Tipo == T::Ddt;
    // NULL stands in for the letter of the other kinds, so the columns keep the same positions for
    // the reading below. Both ends of the period are included.
    QString sql = QStringLiteral("SELECT IdDocumento, Numero, %1, Data, PrezziUnitariIVACompresa FROM %2 WHERE IdClifor = ? AND Data >= ? AND Data <= ?")
                      .arg(bolle ? QStringLiteral("LetteraDopoNumero") : QStringLiteral("NULL"), TipiDocumento::Di(sel.Tipo).Testata())
        + QLatin1String(NonFatturato);
    // Values are bound by position: each condition added below must append its value in the same
    // order as its "?".
    QVariantList valori{sel.IdCliente, sel.Dal.toString(Qt::ISODate), sel.Al.toString(Qt::ISODate)};
    QString ordine = QStringLiteral(" ORDER BY Anno, Numero");
    if (bolle) {
        // Applies to the price check as well, so notes not meant for invoicing cannot cause a
        // refusal.
        sql += QStringLiteral(" AND FatturareDDT = 'S'");
        if (!perControllo) {
            if (!sel.Causale.isEmpty()) {
                sql += QStringLiteral(" AND Causale = ?");
                valori << sel.Causale;
            }
            if (sel.IdDestinazione) {
                sql += QStringLiteral(" AND idDestinazione = ?");
                valori << *sel.IdDestinazione;
            }
            if (ctx.Impostazioni.FatturaDdtClientePerData)
                ordine = QStringLiteral(" ORDER BY Data, Anno, Numero");
        }
    }
    QList<Candidato> candidati;
    // Only the first ten characters of the date are parsed, so "2024-03-05T00:00:00" reads as 5
    // March 2024. A price mode other than "S", NULL included, means I.V.A. excluded.
    for (const QVariantList& r : ctx.Db().Righe(sql + ordine, valori))
        candidati.append({r.at(0).toInt(), r.at(1).toInt(), r.at(2).toString(), QDate::fromString(r.at(3).toString().left(10), Qt::ISODate),
                          r.at(4).toString() == u"S"});
    return candidati;
}

QString ControllaDocumentiIVACompresa(Contesto& ctx, const Selezione& sel, bool ivaCompresa)
{
    // Looks at more than will be loaded: a delivery note that the chosen causal or destination
    // would leave out can still stop the loading.
    for (const Candidato& d : DocumentiDaFatturare(ctx, sel, true)) {
        if (d.PrezziIVACompresa == ivaCompresa)
            continue;
        QString nome = Nome(sel.Tipo);
        // Orders are called "l'ordine cliente" here, while the single loading says just
        // "l'ordine".
        nome = sel.Tipo == T::OrdineCliente ? QStringLiteral("l'ordine cliente") : nome;
        return QStringLiteral("Impossibile proseguire: ") + nome + QStringLiteral(" numero ") + QString::number(d.Numero)
            + (d.PrezziIVACompresa ? QStringLiteral(" utilizza prezzi unitari I.V.A. compresa") : QStringLiteral(" utilizza prezzi unitari I.V.A. esclusa"));
    }
    return QString();
}

void CaricaDocumentiCliente(Contesto& ctx, DocumentoInCorso& doc, const Selezione& sel)
{
    const QList<Candidato> candidati = DocumentiDaFatturare(ctx, sel);
    const QString righe = TipiDocumento::Di(sel.Tipo).Righe();
    // The letter is printed only in the plain loading; grouped headings show the number alone, and
    // order headings never carry a letter.
    const auto intestazione = [&](const Candidato& d, bool conLettera) {
        const QString data = DataTesto(d.Data);
        if (sel.Tipo == T::OrdineCliente)
            return OrdineIntestazione(d.Numero, data);
        return ComponiIntestazione(ModelloIntestazione(ctx, sel.Tipo), QString::number(d.Numero), data, conLettera ? d.Lettera : QString());
    };
    // The grouping choice is ignored for quotes and generic documents, which always load plainly.
    const bool raggruppa = sel.Raggruppa && (sel.Tipo == T::Ddt || sel.Tipo == T::OrdineCliente);
    // In the plain loading rows without a price are kept, whatever IgnoraSenzaPrezzo says.
    if (!raggruppa) {
        for (const Candidato& d : candidati) {
            const VociDocumento voci = modRigheDocumento::LeggiVoci(ctx, ctx.Db(), righe, d.IdDocumento, doc.Moneta, QString());
            doc.Voci.append(RigaIntestazione(intestazione(d, true)));
            doc.Voci.append(voci);
            doc.Sorgenti.append(SoloChiave(sel.Tipo, d.IdDocumento));
        }
        return;
    }
    // Every heading first, then the rows of all the documents merged below them.
    for (const Candidato& d : candidati)
        doc.Voci.append(RigaIntestazione(intestazione(d, false)));
    // Created after the headings so that its start lies below them: two documents loaded into an
    // empty one put headings at 0 and 1, and merging begins at 2. Equal rows with quantities 2 and
    // 3 then become one row of 5.
    Unione unione(doc.Voci, doc.Voci.size());
    for (const Candidato& d : candidati) {
        const VociDocumento voci = modRigheDocumento::LeggiVoci(ctx, ctx.Db(), righe, d.IdDocumento, doc.Moneta, QString());
        // Recorded even if every row is then dropped for lack of a price, so the save marks this
        // document too.
        doc.Sorgenti.append(SoloChiave(sel.Tipo, d.IdDocumento));
        for (const RigaDocumento& r : voci)
            if (!sel.IgnoraSenzaPrezzo || !SenzaPrezzo(r))
                unione.Aggiungi(r);
    }
}

namespace {

// An order whose Evaso is NULL is not returned, because a comparison with NULL is not true; a NULL
// IgnoraBolleFatture is turned into an empty text and so does not exclude the order. Both callers
// read the columns by position.
QList<QVariantList> OrdiniAperti(Contesto& ctx, qint32 idCliente, const QDate& dal, const QDate& al, bool soloDaLeggere)
{
    return ctx.Db().Righe(QStringLiteral("SELECT IdDocumento, Numero, Data, PrezziUnitariIVACompresa FROM TestataOrdCli "
                                         "WHERE IdClifor = ? AND Evaso <> 'S' AND Data >= ? AND Data <= ?%1 ORDER BY Anno, Numero")
                              .arg(soloDaLeggere ? QStringLiteral(" AND IFNULL(IgnoraBolleFatture, '') <> 'S'") : QString()),
                          {idCliente, dal.toString(Qt::ISODate), al.toString(Qt::ISODate)});
}

}  // namespace

QString ControllaOrdiniIVA(Contesto& ctx, qint32 idCliente, const QDate& dal, const QDate& al, bool ivaCompresa)
{
    for (const QVariantList& r : OrdiniAperti(ctx, idCliente, dal, al, false)) {
        // Anything but "S", NULL included, counts as prices without I.V.A.
        const bool suoIvaCompresa = r.at(3).toString() == u"S";
        if (suoIvaCompresa != ivaCompresa)
            return QStringLiteral("Impossibile proseguire: l'ordine numero ") + r.at(1).toString()
                + (suoIvaCompresa ? QStringLiteral(" utilizza prezzi unitari I.V.A. compresa") : QStringLiteral(" utilizza prezzi unitari I.V.A. esclusa"));
    }
    return QString();
}

void LeggiOrdiniCliente(Contesto& ctx, DocumentoInCorso& doc, qint32 idCliente, const QDate& dal, const QDate& al,
                        bool ignoraSenzaPrezzo)
{
    // One merger serves all the orders, so a later row can add to one under an earlier heading. In
    // an empty document, order 7 with 2 pieces and order 8 with 3 of an equal row give heading 7,
    // one row of 5, then heading 8 with nothing below it.
    Unione unione(doc.Voci, doc.Voci.size());
    for (const QVariantList& r : OrdiniAperti(ctx, idCliente, dal, al, true)) {
        const qint32 id = r.at(0).toInt();
        const VociDocumento voci = modRigheDocumento::LeggiVoci(ctx, ctx.Db(), QStringLiteral("RigheOrdCli"), id, doc.Moneta, QString());
        // The heading stays apart from the merge: a later order's heading is never merged away.
        doc.Voci.append(RigaIntestazione(OrdineIntestazione(r.at(1).toInt(), DataTesto(QDate::fromString(r.at(2).toString().left(10), Qt::ISODate)))));
        doc.Sorgenti.append(SoloChiave(T::OrdineCliente, id));
        for (const RigaDocumento& riga : voci)
            if (!ignoraSenzaPrezzo || !SenzaPrezzo(riga))
                unione.Aggiungi(riga);
    }
}

void MarcaSorgenti(modErroriCondivisione::Scrittura& s, TipoDocumento target, qint32 idDocumento, const QDate& data,
                   const QList<modDocumenti::Documento>& sorgenti)
{
    // The link column a target writes on its sources, and the kinds it may have read.
    QString legame;
    QList<T> ammessi;
    switch (target) {
    case T::Fattura: legame = QStringLiteral("idFattura"); ammessi = {T::Preventivo, T::OrdineCliente, T::Ddt, T::DocGenerico}; break;
    case T::FatturaAcc: legame = QStringLiteral("idFattAcc"); ammessi = {T::Preventivo, T::OrdineCliente, T::Ddt, T::DocGenerico}; break;
    case T::Ddt: legame = QStringLiteral("idBolla"); ammessi = {T::Preventivo, T::OrdineCliente}; break;
    case T::OrdineCliente: legame = QStringLiteral("idOrdCli"); ammessi = {T::Preventivo}; break;
    // The list of accepted kinds stays empty for any other target, so its first source is an
    // internal error, while an empty list of sources passes without writing.
    default: break;
    }
    // A source read twice is marked once.
    QSet<std::pair<int, qint32>> marcate;
    for (const modDocumenti::Documento& d : sorgenti) {
        const T tipo = d.Tipo;
        if (!ammessi.contains(tipo))
            Messaggi::ErroreInterno(QStringLiteral("Tipo doc. non gestito"));
        // The kind is part of the key because ids belong to separate header tables: quote 5 and
        // order 5 are two sources, and both must be marked.
        const std::pair<int, qint32> chiave{int(tipo), d.IdDocumento};
        if (marcate.contains(chiave))
            continue;
        marcate.insert(chiave);
        // An invoice or a delivery note closes the orders it took on its own date.
        const bool chiude = tipo == T::OrdineCliente && (target == T::Fattura || target == T::Ddt);
        // Table and column names cannot be bound as parameters, so they go into the text. Invoice
        // 40 taking order 7 sets idFattura to 40, Evaso to "S" and DataEvasione to the invoice
        // date where IdDocumento is 7. An existing link is not tested: an order transferred again
        // after the user's yes points to the newer document.
        QString sql = QStringLiteral("UPDATE %1 SET %2 = ?").arg(TipiDocumento::Di(tipo).Testata(), legame);
        QVariantList valori{idDocumento};
        if (chiude) {
            sql += QStringLiteral(", Evaso = ?, DataEvasione = ?");
            valori << QStringLiteral("S") << data.toString(Qt::ISODate);
        }
        // Must come last, after the optional closing values, because the WHERE holds the final
        // "?".
        valori << d.IdDocumento;
        s.Esegui(sql + QStringLiteral(" WHERE IdDocumento = ?"), valori);
    }
}

modDocumenti::ScrittureAggiuntive MarcaturaAlSalvataggio(Contesto& ctx, TipoDocumento target, bool aggiunta, const QDate& data,
                                                  QList<modDocumenti::Documento> sorgenti)
{
    // The option is read when the callback is made, not when the save runs it.
    if ((!aggiunta && !ctx.Impostazioni.PermettiFatturazioneDdtInEditFatture) || sorgenti.isEmpty())
        return {};
    // Everything is captured by value, since the callback runs later, when the caller's own list
    // may have changed or gone; the document's id arrives only then, as an argument.
    return [target, data, sorgenti = std::move(sorgenti)](modErroriCondivisione::Scrittura& s, qint32 idDocumento) {
        MarcaSorgenti(s, target, idDocumento, data, sorgenti);
    };
}

void SciogliSorgentiFatturaAcc(modErroriCondivisione::Scrittura& s, qint32 idFatturaAcc)
{
    // Selects by the link itself, so it frees any number of documents and finding none is no
    // error. Evaso is left alone, in keeping with MarcaSorgenti, which does not close orders for
    // an accompanying invoice.
    for (const T tipo : {T::Ddt, T::Preventivo, T::OrdineCliente, T::DocGenerico})
        s.Esegui(QStringLiteral("UPDATE %1 SET idFattAcc = NULL WHERE idFattAcc = ?").arg(TipiDocumento::Di(tipo).Testata()), {idFatturaAcc});
}

}  // namespace CaricaDocumenti
