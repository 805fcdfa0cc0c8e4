/*
 * Invoices the open delivery notes of a period in one run, at most one invoice for each client.
 * Controlla turns the window's texts into a Richiesta that the later steps take unchanged; Clienti
 * lists who has open notes, and Esegui runs Fattura for each of them in a unit of its own. Fattura
 * reads the client's notes again, has Componi lay out the rows, computes the figures and hands the
 * document with its VAT rows, due dates and journal article to Fatturazione::Registra. In that
 * same unit the notes receive the invoice's id, which takes them out of the Aperte condition their
 * selections share, so a later run does not find them again.
 */
#include "documents/FatturazioneDdt.h"

#include <stdexcept>

#include "accounting/SaldiChiusi.h"
#include "accounting/modConti.h"
#include "core/Contesto.h"
#include "core/modDatiAzienda.h"
#include "core/modDate.h"
#include "core/modLetture.h"
#include "core/modOpzioni.h"
#include "core/modTesto.h"
#include "documents/Fatturazione.h"
#include "documents/modDocumenti.h"
#include "documents/modFatture.h"
#include "platform/Cursore.h"
#include "platform/Database.h"

namespace FatturazioneDdt {

namespace {

using modErroriCondivisione::Scrittura;

const QString CrLf = QStringLiteral("\r\n");

// The period's open notes (columns of `b`, the notes' table or its alias); the date bound as two
// ISO texts, the end's whole day included.
QString Aperte(const QString& b = QString())
{
    // The two question marks are bound by Periodo, in this order; a query that adds its own
    // parameters must keep them in step with the text, as BolleCliente does with the client before
    // the period.
    return QStringLiteral("%1idFattura IS NULL AND %1idFattAcc IS NULL AND %1FatturareDDT = 'S' AND %1Data >= ? AND %1Data < ?")
        .arg(b.isEmpty() ? b : b + u'.');
}

// The end is passed as the day after and compared with "<": for 1 to 31 March the bounds are 1
// March and 1 April, so a note stored with a time on the 31st is still taken.
QVariantList Periodo(const Richiesta& r)
{
    return {r.Inizio.toString(Qt::ISODate), r.Fine.addDays(1).toString(Qt::ISODate)};
}

Moneta MonetaDitta(const Contesto& ctx) { return Codici::MonetaInUso(ctx.Opzioni.MonetaDefault); }

}  // namespace

// Goes through the template once, character by character, so what is put in for "$" or "%" is
// never itself searched for marks. Each occurrence is replaced: note 12 with the standard text
// gives "Nostro d.d.t. n. 12 del", its date and a colon. A personalised text without marks comes
// out as it is, the same for each note.
QString TestoIntestazione(const OpzioniDocumento& bolle, qint32 numero, const QDate& data)
{
    const QString modello = bolle.PersonalizzaTestoInFattureDifferite ? bolle.TestoPersonalizzatoInFattureDifferite
                                                                      : QStringLiteral("Nostro d.d.t. n. $ del %:");
    const QString n = QString::number(numero);
    const QString d = modDate::DataInTesto(data);
    QString testo;
    testo.reserve(modello.size() + 16);
    for (const QChar ch : modello) {
        if (ch == u'$')
            testo += n;
        else if (ch == u'%')
            testo += d;
        else
            testo += ch;
    }
    return testo;
}

// Only the description is set; quantity, price and VAT code keep the defaults of a new row. The
// CONAI wording uses it too.
RigaDocumento RigaIntestazione(const QString& testo)
{
    RigaDocumento r;
    r.Descrizione = testo;
    return r;
}

// Both quantities are brought to the larger of the two scales before adding, so no decimal is
// rounded away: 1.5 (15 at scale 1) and 2.25 (225 at scale 2) become 150 + 225 = 375 at scale 2,
// that is 3.75.
decimale::Numero SommaQuantita(const decimale::Numero& a, const decimale::Numero& b)
{
    const int scala = std::max(a.scala, b.scala);
    decimale::Numero somma;
    somma.scala = scala;
    somma.cifre = *decimale::Riscala(a, scala, decimale::Regola::MetaLontanoDaZero)
                  + *decimale::Riscala(b, scala, decimale::Regola::MetaLontanoDaZero);
    return decimale::Normalizzato(somma);
}

// ---- merging ----

bool Raggruppamento::Chiave::operator==(const Chiave& b) const
{
    // Rows merge only when all of these agree; the quantity is left out because it is what gets
    // summed. Numbers are compared by digits and scale, not by value: 10 at scale 0 and 100 at
    // scale 1 are two different prices here.
    return codice == b.codice && descrizione == b.descrizione && um == b.um && scontoTxt == b.scontoTxt && iva == b.iva
           && prezzo.cifre == b.prezzo.cifre && prezzo.scala == b.prezzo.scala && sconto.cifre == b.sconto.cifre
           && sconto.scala == b.sconto.scala;
}

// Must read no field that the equality ignores, or equal keys could land in different buckets and
// stay unmerged. The digits are wider than 64 bits and are hashed in two halves; has_value keeps a
// row without a VAT code apart from one whose code is -1.
size_t qHash(const Raggruppamento::Chiave& k, size_t seme)
{
    const auto numero = [](const decimale::Numero& n) {
        return qHashMulti(0, quint64(n.cifre), quint64(n.cifre >> 64), n.scala);
    };
    return qHashMulti(seme, k.codice, k.descrizione, k.um, k.scontoTxt, k.iva.value_or(-1), k.iva.has_value(),
                      numero(k.prezzo), numero(k.sconto));
}

// The first row with a given key stays in its place and takes the quantities of the later ones;
// whatever else those rows hold outside the key is dropped. Rows with only a description follow
// the same rule, so the same text on two notes appears once.
void Raggruppamento::Aggiungi(const RigaDocumento& riga)
{
    Chiave k{riga.Codice, riga.Descrizione, riga.UM, riga.ScontoTxt, riga.IdTabIVA, riga.Prezzo, riga.Sconto};
    const auto it = m_posizioni.constFind(k);
    if (it != m_posizioni.cend()) {
        RigaDocumento& prima = m_voci[*it];
        prima.Quantita = SommaQuantita(prima.Quantita, riga.Quantita);
        return;
    }
    // The size before the append is the index the new row is about to get, so the two lines cannot
    // be swapped. An index stays good when the list grows and moves its rows, which a pointer
    // would not.
    m_posizioni.insert(std::move(k), m_voci.size());
    m_voci.append(riga);
}

// ---- the checks of OK ----

QString TestoConferma() { return QStringLiteral("Sei sicuro di voler proseguire con la fatturazione automatica?"); }

QString TestoPrezziMisti()
{
    return QStringLiteral("Impossibile proseguire: alcuni documenti di trasporto contengono prezzi unitari I.V.A. compresa e altri "
                          "contengono prezzi unitari I.V.A. esclusa");
}

QString TestoNessunaBolla()
{
    return QStringLiteral("Non sono stati trovati documenti di trasporto da fatturare per questo periodo di tempo");
}

QString TestoFine(int fatture)
{
    return QStringLiteral("Elaborazione terminata: sono state create ") + QString::number(fatture) + QStringLiteral(" fatture");
}

QString TestoInterrotta(int fatture)
{
    return QStringLiteral("Elaborazione interrotta: sono state create ") + QString::number(fatture) + QStringLiteral(" fatture");
}

// Returns none when the period holds both kinds of price, otherwise whether they include VAT. A
// period without open notes gives false, not none, so it is not taken for a mixed one. A missing
// flag counts as VAT excluded; without the IS NULL test such notes would match neither search,
// since a comparison with NULL is not true in SQL.
std::optional<bool> PrezziIvaCompresa(db::Connessione& c, const QDate& inizio, const QDate& fine)
{
    Richiesta r;
    r.Inizio = inizio;
    r.Fine = fine;
    const auto trova = [&](const char* condizione) {
        return c.Valore(QStringLiteral("SELECT 1 FROM TestataBolle WHERE %1 AND %2 LIMIT 1").arg(Aperte(), QLatin1String(condizione)),
                        Periodo(r))
            .isValid();
    };
    const bool compresa = trova("PrezziUnitariIVACompresa = 'S'");
    const bool esclusa = trova("(PrezziUnitariIVACompresa IS NULL OR PrezziUnitariIVACompresa <> 'S')");
    if (compresa && esclusa)
        return std::nullopt;
    return compresa;
}

// Gives the checked request, or none at the first refusal or the first question not confirmed. The
// order matters: texts are proved valid before they are converted, and the dates are known before
// the checks on notes, accounting year and printed registers that use them. Nothing is written
// here.
std::optional<Richiesta> Controlla(Contesto& ctx, const Testi& t, Domande& domande, Esiti& esiti)
{
    db::Connessione& c = ctx.Db();
    if (!esiti.Chiedi(domande, TestoConferma()))
        return std::nullopt;
    const struct {
        const QString& testo;
        const char* campo;
        const char* nome;
    } date[] = {{t.DataIni, "txtDataIni", "Data iniziale"},
                {t.DataFin, "txtDataFin", "Data finale"},
                {t.DataFattura, "txtDataFattura", "Data di fatturazione"}};
    // All three dates are checked for presence before any is checked for validity, so an empty
    // invoice date is reported ahead of a malformed initial one.
    for (const auto& d : date)
        if (modTesto::StringaVuota(d.testo)) {
            esiti.Rifiuta(QString::fromUtf8(d.nome) + QStringLiteral(" mancante"), QLatin1String(d.campo));
            return std::nullopt;
        }
    for (const auto& d : date)
        if (!modDate::DataValida(d.testo)) {
            esiti.Rifiuta(QString::fromUtf8(d.nome) + QStringLiteral(" non corretta"), QLatin1String(d.campo));
            return std::nullopt;
        }
    // The conversions are dereferenced without a test of their own; they rely on the validity loop
    // just above.
    Richiesta r;
    r.Inizio = *modDate::ConvertiData(t.DataIni);
    r.Fine = *modDate::ConvertiData(t.DataFin);
    r.DataFattura = *modDate::ConvertiData(t.DataFattura);
    r.Raggruppa = t.Raggruppa;
    // Leaving out unpriced rows goes with grouping only: without it the option is dropped here,
    // and the notes are copied row by row.
    r.IgnoraSenzaPrezzo = t.Raggruppa && t.IgnoraSenzaPrezzo;
    // The same day is accepted: notes up to 31 March can be invoiced on 31 March, not on the 30th.
    if (r.Fine > r.DataFattura) {
        esiti.Rifiuta(QStringLiteral("La data fattura non può essere precedente alla data finale di fatturazione d.d.t."),
                      QStringLiteral("txtDataFattura"));
        return std::nullopt;
    }
    // The run has a single IvaCompresa for all its invoices, so the search covers all clients
    // together: one client with gross prices and another with net ones are enough to stop it.
    const std::optional<bool> compresa = PrezziIvaCompresa(c, r.Inizio, r.Fine);
    if (!compresa) {
        esiti.Rifiuta(TestoPrezziMisti());
        return std::nullopt;
    }
    r.IvaCompresa = *compresa;
    if (const std::optional<QString> fuori = modConti::DataFuoriEsercizio(ctx, r.DataFattura, QStringLiteral("data fattura"))) {
        esiti.Rifiuta(*fuori, QStringLiteral("txtDataFattura"));
        return std::nullopt;
    }
    // For both registers the day of the last final print itself already asks: with a print up to
    // 31 March, an invoice of 31 March needs the confirmation and one of 1 April does not.
    const DatiSessioneT& sessione = ctx.Sessione;
    if (sessione.UltimaStampaGiornale.isValid() && r.DataFattura <= sessione.UltimaStampaGiornale
        && !esiti.Chiedi(domande, QStringLiteral("Il libro giornale è già stato stampato in via definitiva per la data di questa "
                                                 "fattura. Sei sicuro di voler proseguire?")))
        return std::nullopt;
    if (sessione.UltimaStampaVendite.isValid() && r.DataFattura <= sessione.UltimaStampaVendite
        && !esiti.Chiedi(domande, QStringLiteral("Il registro I.V.A. vendite è già stato stampato in via definitiva per la data di "
                                                 "questa fattura. Sei sicuro di voler proseguire?")))
        return std::nullopt;
    if (!saldichiusi::ConfermaData(c, domande, esiti, r.DataFattura, QStringLiteral("txtDataFattura")))
        return std::nullopt;

    const modDatiAzienda::DatiAzienda azienda = modDatiAzienda::DatiAzienda::Leggi(ctx).value_or(modDatiAzienda::DatiAzienda{});
    if (azienda.ModelloFatturazione.isNull()) {
        esiti.Rifiuta(QStringLiteral("Impossibile proseguire: non è stato definito il modello contabile da utilizzare per la "
                                     "fatturazione.")
                      + CrLf + CrLf
                      + QStringLiteral("Per definire il modello contabile eseguite il menu \"Opzioni/Dati azienda\" dalla finestra "
                                       "principale."));
        return std::nullopt;
    }
    r.idModello = azienda.ModelloFatturazione.toInt();
    // The firm's data hold only the model's id, so its header is read to make sure the model is
    // still there before its rows are used.
    TestataModello modello;
    modello.idModello = r.idModello;
    modModelli::LeggiModello(c, modello);
    if (!modello.Trovato) {
        esiti.Rifiuta(QStringLiteral("Modello contabile non trovato"));
        return std::nullopt;
    }
    // Read once for the whole run: every invoice is posted from these same rows, even if the model
    // is changed meanwhile.
    r.RigheModello = modModelli::LeggiRigheModello(c, r.idModello);
    QStringList conti;
    for (const RigaModello& m : r.RigheModello)
        conti << m.idConto;
    // Only a notice: unlike the refusals around it, it lets the run go on.
    if (const std::optional<QString> avviso = Fatturazione::AvvisoContiClienti(c, conti, QStringLiteral(" nel modello contabile")))
        esiti.Avvisa(*avviso);
    if (ctx.Opzioni.Fatturazione.SpeseBancaEsentiIVA && azienda.CodIVASpBancEsenti.isNull()) {
        esiti.Rifiuta(QStringLiteral("Si stanno registrando delle fatture con spese bancarie esenti I.V.A. ma non è stato specificato il "
                                     "codice I.V.A. da usare per queste spese esenti: il riquadro I.V.A. non sarà compilato "
                                     "correttamente.")
                      + CrLf + CrLf
                      + QStringLiteral("Per risolvere questo problema selezionate il menu \"Opzioni/Dati azienda\" dalla finestra "
                                       "principale e selezionate il codice I.V.A. da utilizzare per le spese bancarie esenti."));
        return std::nullopt;
    }
    r.ContoSpeseBanca = azienda.ContoSpeseBancarie;
    r.ContoSpeseTrasporto = azienda.ContoSpeseTrasporto;
    return r;
}

// ---- reading the notes ----

QList<Cliente> Clienti(db::Connessione& c, const Richiesta& r)
{
    // The order by name and then by id is also the order in which the invoices take their numbers.
    // The inner join leaves out notes whose client has no CliFor row.
    QList<Cliente> elenco;
    for (const QVariantList& v :
         c.Righe(QStringLiteral("SELECT DISTINCT b.idCliFor, f.NomeAbituale FROM TestataBolle b JOIN CliFor f ON f.idCliFor = b.idCliFor "
                                "WHERE %1 ORDER BY f.NomeAbituale, b.idCliFor")
                     .arg(Aperte(QStringLiteral("b"))),
                 Periodo(r)))
        elenco.append({v.at(0).toInt(), v.at(1).toString()});
    return elenco;
}

// Applies the same open-and-in-period condition as Clienti, so a note invoiced since the list was
// made is no longer returned. Only the first ten characters of the date are parsed, which drops
// any time stored after the day.
QList<Bolla> BolleCliente(db::Connessione& c, const Richiesta& r, qint32 idCliFor)
{
    QList<Bolla> bolle;
    for (const QVariantList& v : c.Righe(QStringLiteral("SELECT IdDocumento, Numero, Data FROM TestataBolle WHERE idCliFor = ? AND %1 "
                                                        "ORDER BY Anno, Numero")
                                             .arg(Aperte()),
                                         QVariantList{idCliFor} + Periodo(r)))
        bolle.append({v.at(0).toInt(), v.at(1).toInt(), QDate::fromString(v.at(2).toString().left(10), Qt::ISODate)});
    return bolle;
}

// ---- composing ----

Composizione Componi(Contesto& ctx, const Richiesta& r, const Nominativo& cliente, const QList<Bolla>& bolle,
                     const modImportiRiga::AliquoteIVA& aliquote)
{
    const OpzioniProgrammaT& o = ctx.Opzioni;
    const QString moneta = o.MonetaDefault;
    // The reader appends a note's rows to the list it is given, so one reader serves all the notes
    // of the client.
    modRigheDocumento::LettoreVoci lettore(ctx, ctx.Db(), documenti::TabellaRighe(TipoDocumento::Ddt), moneta, QString());
    Composizione f;
    VociDocumento& voci = f.Voci;
    // Ungrouped, each note's heading is followed by its own rows. Grouped, all the headings come
    // first and the rows are merged across notes: notes 12 and 15 with 5 and 3 pieces of the same
    // article at the same price give two headings and one row of 8.
    if (!r.Raggruppa) {
        for (const Bolla& b : bolle) {
            voci.append(RigaIntestazione(TestoIntestazione(o.Bolle, b.Numero, b.Data)));
            lettore.Leggi(b.IdDocumento, voci);
        }
    } else {
        for (const Bolla& b : bolle)
            voci.append(RigaIntestazione(TestoIntestazione(o.Bolle, b.Numero, b.Data)));
        Raggruppamento gruppi(voci);
        VociDocumento lette;
        // The list is emptied for each note because the reader appends; otherwise the rows of the
        // first note would be added again with the second, and their quantities counted twice.
        for (const Bolla& b : bolle) {
            lette.clear();
            lettore.Leggi(b.IdDocumento, lette);
            for (const RigaDocumento& riga : std::as_const(lette))
                if (!r.IgnoraSenzaPrezzo || riga.Prezzo.cifre != 0)
                    gruppi.Aggiungi(riga);
        }
    }
    // An empty row sets the wording apart from the goods; the built-in text stands in when the
    // option holds none.
    if (o.Fatturazione.ControllaDicituraCONAI) {
        voci.append(RigaDocumento());
        const QString conai = o.Fatturazione.TestoDicituraCONAI;
        voci.append(RigaIntestazione(conai.isEmpty() ? QStringLiteral("CONTRIBUTO AMBIENTALE CONAI ASSOLTO") : conai));
    }
    if ((cliente.NoteInFattura || cliente.NoteInPreventivo) && !cliente.RigheNote.isEmpty())
        modRigheDocumento::AggiungiNoteCliente(voci, cliente.RigheNote);

    // Read here for each client and returned with the rows, so that Fattura computes the VAT rows,
    // the due dates and the article with the same exemption even if the option changes in between.
    const Fatturazione::SpeseEsenti esenti = Fatturazione::SpeseEsentiDelGiorno(ctx);
    modImportiRiga::ParametriRiepilogo p;
    p.spese = modImportiRiga::SpeseRiepilogo({cliente.SpeseTrasporto, cliente.SpeseBanca, Importo()}, esenti.Esenti);
    p.moneta = moneta;
    p.scontoTestata = 0;
    p.prezziIvati = r.IvaCompresa;
    p.tipoCalcolo = modImportiRiga::CalcoloFormato;
    f.Riepilogo = modImportiRiga::CalcolaRiepilogoIVA(voci, p, aliquote);
    f.SpeseBancaEsenti = esenti;
    return f;
}

// ---- posting one client ----

FatturaCliente Fattura(Scrittura& s, Contesto& ctx, const Richiesta& r, qint32 idCliFor)
{
    // Ends in one of three ways: Saltato when there is nothing left to invoice, Rifiuto with a
    // message, or the id and number of the invoice. The first two give the unit up before
    // returning, so no part of an invoice is left behind.
    FatturaCliente esito;
    const Nominativo cliente = modLetture::LeggiCliFor(ctx, idCliFor).value_or(Nominativo());
    // Read under the unit's lock: notes invoiced by someone else meanwhile are not seen.
    const QList<Bolla> bolle = s.Passo([&] { return BolleCliente(s.Connessione(), r, idCliFor); });
    if (bolle.isEmpty()) {
        esito.Saltato = true;
        s.Rinuncia();
        return esito;
    }
    const Moneta ditta = MonetaDitta(ctx);
    std::optional<Composizione> composta;
    // An amount too large to compute becomes this client's refusal, and the run can go on with the
    // others.
    try {
        composta = s.Passo([&] { return Componi(ctx, r, cliente, bolle, modImportiRiga::AliquoteDaArchivio(ctx.Db())); });
    } catch (const std::overflow_error&) {
        s.Rinuncia();
        esito.Rifiuto = modImportiRiga::TestoImportoTroppoGrande;
        return esito;
    }
    const Composizione& f = *composta;

    modDocumenti::Documento doc;
    doc.Tipo = TipoDocumento::Fattura;
    doc.Data = r.DataFattura;
    // The counter is chosen by the document's year and type, so type and date are set before it is
    // read.
    doc.Numero = Contatori::Successivo(Contatori::Valore(s, doc.Anno(), documenti::Codice(doc.Tipo)));
    // The first free progressive under the unit's lock: one another user's registration took
    // since the run started (a changed registration does not move the counter) is passed over.
    const std::optional<qint32> progressivo = s.Passo(
        [&] { return RegistrazioneIVA::PrimoProgressivoLibero(s.Connessione(), ctx.Sessione.AnnoIVA, QStringLiteral("V"), 1); });
    // A number of 0 means the document counter has no next value; together with a missing VAT
    // progressive it ends in the same message.
    if (doc.Numero == 0 || !progressivo) {
        s.Rinuncia();
        esito.Rifiuto = Contatori::TestoNumerazioneEsaurita;
        return esito;
    }
    doc.IdClifor = idCliFor;
    doc.Moneta = ditta;
    const OpzioniDocumento& fatturazione = ctx.Opzioni.Fatturazione;
    if (fatturazione.StampaLetteraDopoNumero && !fatturazione.LetteraDopoNumero.isEmpty())
        doc.LetteraDopoNumero = fatturazione.LetteraDopoNumero;
    doc.PrezziUnitariIVACompresa = r.IvaCompresa;
    doc.TipoCalcoloImportoRighe = modImportiRiga::CalcoloFormato;
    modFatture::ValoriCliente(doc, cliente, modFatture::OrigineCliente::Documenti);
    // The client's agent, as the invoice window takes it, so that the commissions count the invoice.
    doc.Fattura.idAgente = cliente.idAgente && *cliente.idAgente > 0 ? cliente.idAgente : std::nullopt;
    // Terms no longer stored count as none: one undated instalment, and no link to a missing row.
    if (doc.Importi.idCondPag
        && !s.Valore(QStringLiteral("SELECT 1 FROM CondPag WHERE idCondPag = ?"), {*doc.Importi.idCondPag}).isValid())
        doc.Importi.idCondPag.reset();
    doc.Voci = f.Voci;
    // The invoice's figures as the invoice window gives them; both header amounts hold the
    // taxable total, charges and rows without a VAT code included.
    // The option as the client's summary was computed with it.
    const Fatturazione::SpeseEsenti esenti = f.SpeseBancaEsenti;
    const modFatture::FigureFattura figure = s.Passo(
        [&] { return modFatture::Figure(doc, doc.Voci, ditta, esenti, modImportiRiga::AliquoteDaArchivio(ctx.Db())); });
    doc.Importi.ImportoVoci = doc.Importi.ImportoTotale = figure.Imponibile();
    doc.Importi.ImportoIVA = figure.IVA();
    // Feeds both the due dates and the article, so the two agree. With 100 of goods, 10 of them
    // without a VAT code, and 22% on the rest, the VAT rows hold 90 and 19.80 and this is 10: the
    // due dates add up to 119.80, and the article has 100 of taxable and 19.80 of VAT.
    const Importo fuori = Fatturazione::FuoriRigheIVA(ctx, figure, ditta, esenti);

    Fatturazione::DatiRegistrazione dati;
    dati.progrIVA = *progressivo;
    dati.ProgressivoProposto = true;
    // Runs once the invoice has its id, inside the same unit, so notes are marked only if the
    // invoice is stored. It marks the notes read above one by one, not the period again: a note
    // that was not put on the invoice cannot be closed by it. The list is captured by reference,
    // which holds because Registra is called before this function returns.
    dati.azioni = [&bolle](Scrittura& w, qint32 idFattura) {
        db::Cursore marca(w.Connessione(), QStringLiteral("UPDATE TestataBolle SET idFattura = ? WHERE IdDocumento = ?"));
        // The invoice id is bound once and stays for all the updates; only the note changes in the
        // loop.
        marca.Lega(1, idFattura);
        for (const Bolla& b : bolle) {
            marca.Lega(2, b.IdDocumento);
            w.Passo([&] { return marca.Scrivi(); });
        }
    };
    dati.ComunicazioneIVA = 0;  // "In base all'importo", as a new invoice of the window
    Registrazione parti;
    const Moneta anno = Fatturazione::MonetaRegistrazioneDocumento(ctx, doc);
    // The VAT rows come first because the base of the due dates and the article's totals are both
    // derived from them.
    parti.RigheIVA = Fatturazione::RigheIVA(ctx, anno, figure.Riepilogo, ditta, figure.SpeseBanca, esenti);
    // A fresh list for every client on the invoice's total (no withholding); terms no longer
    // stored give one undated instalment.
    const Importo totale = Fatturazione::BaseScadenze(ctx, anno, parti.RigheIVA, figure.Riepilogo, ditta, figure.SpeseBanca, esenti,
                                                      fuori, Importo());
    // The base is in the firm's currency, while Scadenze expects the document's; they are the same
    // here because doc.Moneta was set to the firm's. The empty list means there are no earlier due
    // dates to follow.
    parti.ElencoScadenze = Fatturazione::Scadenze(s.Connessione(), totale, doc.Importi.idCondPag, doc.Data, ditta, ditta, {});
    // The article from the VAT rows and what lies outside them, so that it balances in the
    // year's currency too and the client owes the due dates' total.
    const Fatturazione::TotaliArticolo totali =
        Fatturazione::TotaliDaRigheIVA(ctx, anno, parti.RigheIVA, ditta, figure.SpeseBanca, figure.SpeseTrasporto, fuori);
    parti.RigheArticolo = Fatturazione::RigheArticolo(ctx, anno, r.RigheModello, cliente.idContoCliente.trimmed(), totali,
                                                      r.ContoSpeseBanca, r.ContoSpeseTrasporto);
    dati.Parti = parti;
    dati.SpeseBancaEsenti = esenti;

    const Fatturazione::FatturaScritta scritta = Fatturazione::Registra(s, ctx, doc, figure.Riepilogo, dati);
    // A progressive taken meanwhile comes back without a Rifiuto, so both are tested and the
    // missing message is supplied here.
    if (scritta.registrazione.Rifiuto || scritta.registrazione.ProgressivoOccupato) {
        s.Rinuncia();
        esito.Rifiuto = scritta.registrazione.Rifiuto.value_or(RegistrazioneIVA::TestoProgressivoRegistrato());
        return esito;
    }
    esito.IdDocumento = scritta.chiave.IdDocumento;
    // The number comes from what was written, since Registra leaves the document it is given
    // unchanged.
    esito.Numero = scritta.documento.Numero;
    return esito;
}

// Each client is a separate unit, so invoices already stored stay when a later client is refused
// or the run is interrupted. A refusal becomes a notice and the loop goes on; a skipped client
// adds neither an invoice nor a notice.
Risultato Esegui(Contesto& ctx, const Richiesta& r, const QList<Cliente>& clienti, const EseguiUnita& esegui)
{
    Risultato risultato;
    for (const Cliente& cliente : clienti) {
        FatturaCliente esito;
        const std::optional<bool> fatta = esegui([&](Scrittura& s) {
            // Cleared at the start of each attempt: if esegui runs the function again, nothing of
            // the earlier attempt is left in the result.
            esito = {};
            esito = Fattura(s, ctx, r, cliente.idCliFor);
        });
        if (!fatta) {
            // The user gave up on an error the next client would meet again.
            risultato.Interrotto = true;
            break;
        }
        // An id alone is not enough: the invoice counts only when esegui also reports the unit as
        // done.
        if (*fatta && esito.IdDocumento > 0)
            ++risultato.Fatture;
        else if (esito.Rifiuto)
            risultato.Avvisi << *esito.Rifiuto;
    }
    return risultato;
}

}  // namespace FatturazioneDdt
