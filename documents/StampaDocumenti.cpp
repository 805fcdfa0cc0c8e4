/*
 * Carries out the print command for one document or a range of them and then records the result.
 * StampaDocumento and StampaIntervallo both look up the renderer by kind and style, hand the
 * copies to StampaCopie and, if it answers true, call Segna, which writes the printed mark and the
 * stock unload. Printing has to come before marking, so that an abandoned copy leaves the document
 * unmarked. A single document may put questions to the user, while a range takes its choices
 * beforehand from ValidaIntervallo. Notices are gathered step by step in a local Esiti and passed
 * on through Mostra.
 */
#include "documents/StampaDocumenti.h"

#include <QDir>

#include "core/Contesto.h"
#include "core/Record.h"
#include "core/modOpzioni.h"
#include "core/modSistema.h"
#include "documents/StampaBolla.h"
#include "documents/StampaCartaIntestata.h"
#include "documents/StampaFattura.h"
#include "documents/StampaFatturaAcc.h"
#include "documents/StampaPreventivo.h"
#include "documents/modDocumenti.h"
#include "documents/modRigheDocumento.h"
#include "platform/Database.h"
#include "platform/Messaggi.h"
#include "platform/Stampante.h"
#include "warehouse/modMagazzino.h"

namespace StampaDocumenti {

namespace {

using T = TipoDocumento;

// One entry of the table searched by RendererDi. Each pair of tipo and stile must appear once,
// because the search stops at the first match and a second entry would never be reached.
struct RigaRenderer {
    T tipo;
    int stile;
    Renderer renderer;
};

// The letterhead renderer of a kind, in the call shape of the others.
template <T tipo>
StampaModuli::EsitoStampa CartaIntestata(Contesto& ctx, Stampante& s, Domande&, Esiti& avvisi, qint32 idDocumento, bool)
{
    // The kind is a template argument because Renderer is a plain function pointer and can carry
    // no data of its own. The questions and the boxes flag are dropped: this style asks nothing,
    // and RendererDi sets the flag for style 4 alone.
    return StampaCartaIntestata::Stampa(ctx, s, avvisi, idDocumento, tipo);
}

// Every kind and style that prints something. A style missing here prints nothing.
const RigaRenderer Renderers[] = {
    {T::Fattura, 1, &StampaFattura::StampaFatturaModulo},
    {T::Fattura, 3, &CartaIntestata<T::Fattura>},
    {T::Fattura, 4, &StampaFattura::StampaFatturaModulo},
    {T::FatturaAcc, 1, &StampaFatturaAcc::StampaFatturaModulo},
    {T::FatturaAcc, 3, &CartaIntestata<T::FatturaAcc>},
    {T::FatturaAcc, 4, &StampaFatturaAcc::StampaFatturaModulo},
    {T::Ddt, 1, &StampaBolla::StampaBollaModulo},
    {T::Ddt, 3, &CartaIntestata<T::Ddt>},
    {T::Ddt, 4, &StampaBolla::StampaBollaModulo},
    {T::Preventivo, 3, &CartaIntestata<T::Preventivo>},
    {T::Preventivo, 4, &StampaPreventivo::StampaPreventivoModulo},
    {T::DocGenerico, 3, &CartaIntestata<T::DocGenerico>},
    {T::DocGenerico, 4, &StampaPreventivo::StampaDocGenericoModulo},
    {T::OrdineCliente, 3, &CartaIntestata<T::OrdineCliente>},
    {T::OrdineCliente, 4, &StampaPreventivo::StampaOrdineClienteModulo},
    {T::OrdineFornitore, 3, &CartaIntestata<T::OrdineFornitore>},
    {T::OrdineFornitore, 4, &StampaPreventivo::StampaOrdineFornitoreModulo},
};

// The unload candidate of a first print ("P_", "D1", "OC", "OF" never unload).
bool CandidatoScarico(const Contesto& ctx, T tipo)
{
    // For invoices true is just the starting point: StampaDocumento still clears it for a document
    // already printed or by the unload criterion, and StampaIntervallo uses the dialog's choice
    // instead.
    switch (tipo) {
    case T::Fattura:
    case T::FatturaAcc: return true;
    case T::Ddt: return ctx.Opzioni.Bolle.ScaricareMagazzino;
    default: return false;
    }
}

// The stock movement reason of a print; -1 for kinds that never unload.
qint32 Causale(T tipo, bool intervallo)
{
    // The range flag changes the reason of accompanying invoices alone: 4 from a range, 6 from a
    // single print.
    switch (tipo) {
    case T::Fattura: return 6;
    case T::FatturaAcc: return intervallo ? 4 : 6;
    case T::Ddt: return 3;
    default: return -1;
    }
}

// Hands the notices of one step to the command's side.
void Mostra(const Ambiente& a, const Esiti& avvisi)
{
    // The callback is optional and an empty list is not passed on, so callers can hand over their
    // notices after each step without testing them first.
    if (a.avvisi && !avvisi.Elenco().isEmpty())
        a.avvisi(avvisi);
}

// Runs the external print program for one copy and waits for it up to its time limit; only a
// program that cannot be started is reported.
void EseguiProgrammaStampa(const Ambiente& a, const QString& programma, qint32 idDocumento)
{
    // The outcome is not returned: StampaCopie goes on to the next copy, so with three copies a
    // program that cannot start is reported three times.
    if (modSistema::EseguiComandoAttesa(programma, {QString::number(idDocumento)}, modSistema::AttesaProgrammi) == modSistema::NonAvviato) {
        Esiti avvisi;
        avvisi.Rifiuta(TestoProgrammaNonAvviato(programma, idDocumento));
        Mostra(a, avvisi);
    }
}

// Prints the copies of one document; false when a copy was abandoned or its job dropped.
bool StampaCopie(Contesto& ctx, Ambiente& a, qint32 idDocumento, int copie, const QString& programma, const StileStampa& stile)
{
    // A count of 0 runs no copy and still answers true, so the caller goes on to the printed mark.
    for (int copia = 0; copia < copie; ++copia) {
        // The external program takes precedence over the renderer, whatever the style, and no job
        // is created for it.
        if (!programma.isEmpty()) {
            EseguiProgrammaStampa(a, programma, idDocumento);
            continue;
        }
        // A style without a renderer is skipped before a job is asked for, so the user is not made
        // to choose a file for nothing. The answer stays true and the document is marked.
        if (stile.tipo != StileStampa::Tipo::Renderer)
            continue;
        // Each copy gets its own job, released at the end of its turn. A null job ends the
        // document: with three copies and the second one dropped, the first is already out but the
        // document stays unmarked.
        std::unique_ptr<Stampante> lavoro = a.nuovoLavoro();
        if (!lavoro)
            return false;
        Esiti avvisi;
        const EsitoStampa esito = stile.renderer(ctx, *lavoro, a.domande, avvisi, idDocumento, stile.riquadri);
        // Shown before the outcome is tested, otherwise the message of an abandoned copy would be
        // lost with the early return.
        Mostra(a, avvisi);
        if (esito == EsitoStampa::Abbandonato)
            return false;
    }
    return true;
}

// The printed mark with the rows read again for the unload, in one unit; a bill of materials
// that holds itself refuses it, an article left below its minimum is told after the commit.
void Segna(Contesto& ctx, const Ambiente& a, T tipo, qint32 idDocumento, bool scarica, qint32 causale, const QString& moneta)
{
    // The rows are read only when there is something to unload; otherwise an empty list goes along
    // with scarica false.
    db::Connessione& c = ctx.Db();
    const VociDocumento voci =
        scarica ? modRigheDocumento::LeggiVoci(ctx, c, documenti::TabellaRighe(tipo), idDocumento, moneta, QString()) : VociDocumento();
    bool sotto = false;
    Esiti avvisi;
    try {
        // A unit run again starts its notices afresh.
        Esiti movimenti;
        // The body may run more than once, so it must not touch anything outside the database that
        // it does not reset itself.
        const bool fatto = modErroriCondivisione::EseguiScrittura(c, [&](modErroriCondivisione::Scrittura& s) {
            movimenti = Esiti();
            modDocumenti::SegnaStampato(s, ctx, tipo, idDocumento, voci, scarica, causale, sotto, &movimenti);
        });
        // Notices of the movements are passed on only after the write has succeeded; before that
        // they could describe movements that were never stored.
        if (fatto)
            for (const QString& avviso : movimenti.Messaggi())
                avvisi.Avvisa(avviso);
        if (fatto && sotto && ctx.Opzioni.AvvertireSottoScorta)
            avvisi.Avvisa(modDocumenti::TestoSottoScorta);
    } catch (const RifiutoOperazione& e) {  // a cyclic bill, a reason not registered
        // The refusal becomes a message and goes no further, since the copies have already been
        // dealt with. The callers still report the document as printed.
        avvisi.Rifiuta(e.Messaggio());
    }
    Mostra(a, avvisi);
}

QString MonetaDi(const QVariant& v) { return Codici::Codice(Codici::MonetaDaDb(v, Codici::DelDocumento)); }

// Puts the current folder back however the copies end.
class CartellaCorrente {
public:
    CartellaCorrente() : m_cartella(QDir::currentPath()) {}
    ~CartellaCorrente() { QDir::setCurrent(m_cartella); }
    // A copy would put the folder back a second time, at the end of its own life.
    CartellaCorrente(const CartellaCorrente&) = delete;
    CartellaCorrente& operator=(const CartellaCorrente&) = delete;

private:
    QString m_cartella;
};

}  // namespace

// Styles 1 and 4 share a renderer where both exist and differ by the boxes flag: a Ddt gives
// StampaBollaModulo with false for 1 and true for 4. A pair not in the table, such as Preventivo
// with style 1, gives type Nulla with a null renderer, so the type must be tested before the call.
StileStampa RendererDi(TipoDocumento tipo, int stile)
{
    for (const RigaRenderer& r : Renderers)
        if (r.tipo == tipo && r.stile == stile)
            return StileStampa{StileStampa::Tipo::Renderer, r.renderer, stile == 4};
    return {};
}

// The kind's description holds a pointer to the member of Opzioni with that kind's options, which
// spares a switch here and wherever the copies or the printer choice are read.
int Stile(const Contesto& ctx, TipoDocumento tipo) { return (ctx.Opzioni.*(TipiDocumento::Di(tipo).opzioni)).TipoModulo; }

QString ProgrammaStampa(const Contesto& ctx, TipoDocumento tipo)
{
    const ProgrammiEsterniT& p = ctx.Programmi;
    QString programma;
    switch (tipo) {
    case T::Fattura: programma = p.ProgrammaStampaFatture; break;
    case T::FatturaAcc: programma = p.ProgrammaStampaFattureAccompagnatorie; break;
    case T::Ddt: programma = p.ProgrammaStampaDdt; break;
    case T::Preventivo: programma = p.ProgrammaStampaPreventivi; break;
    case T::DocGenerico: break;
    case T::OrdineCliente: programma = p.ProgrammaStampaOrdiniCliente; break;
    case T::OrdineFornitore: programma = p.ProgrammaStampaOrdini; break;
    }
    // A setting made of blanks becomes empty, which StampaCopie takes as no program.
    return programma.trimmed();
}

QString DomandaRistampa(TipoDocumento tipo)
{
    switch (tipo) {
    case T::Fattura: return QStringLiteral("Questa fattura è già stata stampata, la ristampo ?");
    case T::FatturaAcc: return QStringLiteral("Questa fattura accompagnatoria è già stata stampata, la ristampo ?");
    case T::Ddt: return QStringLiteral("Questo documento di trasporto è già stato stampato, lo ristampo ?");
    default: return QString();
    }
}

QString DomandaScaricoFattura()
{
    return QStringLiteral("Scarico dal magazzino gli articoli presenti in questa fattura?\n\n(per eliminare questa domanda selezionare il "
                          "menu \"Opzioni/Personalizzazione\" dalla finestra principale di Brevix ed effettuare un click sulla "
                          "linguetta \"Fatture\")");
}

QString TestoProgrammaNonAvviato(const QString& programma, qint32 idDocumento)
{
    // Built from the same program and argument that EseguiProgrammaStampa runs, so the two must
    // change together.
    return QStringLiteral("Si è verificato un errore tentando di eseguire il seguente comando:\r\n\r\n")
           + modSistema::TestoComando(programma, {QString::number(idDocumento)});
}

// Reprint question and printer choice come first, while leaving still has no effect; then the
// copies, the unload question and the mark.
Esito StampaDocumento(Contesto& ctx, Ambiente& a, TipoDocumento tipo, qint32 idDocumento)
{
    const int stile = Stile(ctx, tipo);
    const StileStampa st = RendererDi(tipo, stile);
    const QString programma = ProgrammaStampa(ctx, tipo);
    const QList<QVariantList> testata =
        ctx.Db().Righe(QStringLiteral("SELECT Stampato FROM %1 WHERE IdDocumento = ?").arg(documenti::TabellaTestata(tipo)), {idDocumento});
    // No such document: leaves before any question is asked.
    if (testata.isEmpty())
        return Esito::Annullato;
    bool scarica = CandidatoScarico(ctx, tipo);
    // A document already printed is not unloaded a second time, whatever the options say. The
    // reprint question belongs to style 1; with the other styles the document prints again without
    // asking.
    if (testata.first().first().toString() == u"S") {
        scarica = false;
        const QString domanda = DomandaRistampa(tipo);
        if (stile == 1 && !domanda.isEmpty() && !a.domande.Chiedi(domanda))
            return Esito::Annullato;
    }
    int copie = (ctx.Opzioni.*(TipiDocumento::Di(tipo).opzioni)).NumeroCopie;
    if ((ctx.Opzioni.*(TipiDocumento::Di(tipo).opzioni)).ChiedereStampanteDaUsare) {
        const std::optional<int> scelte = a.sceltaStampante(copie);
        if (!scelte)
            return Esito::Annullato;
        // The number chosen with the printer replaces the one from the options.
        copie = *scelte;
    }
    {
        // The inner block ends the guard's life here, so the folder is back in place before the
        // unload question and the mark.
        const CartellaCorrente cartella;
        if (!StampaCopie(ctx, a, idDocumento, copie, programma, st))
            return Esito::Abbandonato;
    }
    // Reached with scarica true only on a first print. Criterion 1 does not unload, 2 asks, and
    // other values unload without asking. Answering No still leaves the document to be marked.
    if (tipo == T::Fattura && scarica) {
        switch (ctx.Opzioni.CriterioScaricoFattura) {
        case 1: scarica = false; break;
        case 2: scarica = a.domande.Chiedi(DomandaScaricoFattura()); break;
        default: break;
        }
    }
    Segna(ctx, a, tipo, idDocumento, scarica, Causale(tipo, false), ctx.Opzioni.MonetaDefault);
    return Esito::Stampato;
}

// The values are checked in the order of the boxes and the first one refused is returned. A start
// later than the end is not refused: StampaIntervallo then stops at the first document it meets.
std::variant<Intervallo, RifiutoIntervallo> ValidaIntervallo(const TestiIntervallo& t, bool scarica)
{
    // Text that is not a number reads as 0; the values travel as 16-bit integers.
    const auto numero = [](const QString& testo) {
        // A number too large for an int also fails the conversion and gives 0, which the checks
        // below refuse. "40000" converts, but is refused as a document number because it exceeds
        // 32767.
        bool ok = false;
        const int n = testo.trimmed().toInt(&ok);
        return ok ? n : 0;
    };
    Intervallo i;
    i.numeroIni = numero(t.numeroIni);
    i.annoIni = numero(t.annoIni);
    i.numeroFin = numero(t.numeroFin);
    i.annoFin = numero(t.annoFin);
    i.copie = numero(t.copie);
    i.scarica = scarica;
    const auto anno = [](int a) { return a >= 1981 && a <= 2050; };
    const auto positivo = [](int n) { return n > 0 && n <= 32767; };
    if (!positivo(i.numeroIni))
        return RifiutoIntervallo{QStringLiteral("Numero iniziale non valido"), QStringLiteral("txtNumeroIni")};
    if (!anno(i.annoIni))
        return RifiutoIntervallo{QStringLiteral("Anno iniziale non valido"), QStringLiteral("txtAnnoIni")};
    if (!positivo(i.numeroFin))
        return RifiutoIntervallo{QStringLiteral("Numero finale non valido"), QStringLiteral("txtNumeroFin")};
    if (!anno(i.annoFin))
        return RifiutoIntervallo{QStringLiteral("Anno finale non valido"), QStringLiteral("txtAnnoFin")};
    if (i.copie < 1 || i.copie > 9)
        return RifiutoIntervallo{QStringLiteral("Numero di copie non valido"), QStringLiteral("txtNCopie")};
    return i;
}

EsitoIntervallo StampaIntervallo(Contesto& ctx, Ambiente& a, TipoDocumento tipo, const Intervallo& i)
{
    if (tipo != T::Fattura && tipo != T::FatturaAcc && tipo != T::Ddt)
        Messaggi::ErroreInterno(QStringLiteral("Errore parametro"));
    EsitoIntervallo esito;
    // The copies come from the dialog, so the printer choice is asked without them and its number
    // is ignored. Cancelling returns the default result: Annullato, with no last document.
    if ((ctx.Opzioni.*(TipiDocumento::Di(tipo).opzioni)).ChiedereStampanteDaUsare && !a.sceltaStampante(std::nullopt))
        return esito;
    // Oldest first; the list is small (identifiers only) and read once.
    const QList<QVariantList> elenco =
        ctx.Db().Righe(QStringLiteral("SELECT IdDocumento, Anno, Numero, Moneta FROM %1 ORDER BY Anno, Numero, IdDocumento")
                           .arg(documenti::TabellaTestata(tipo)));
    // Starts as the newest document and is overwritten by each one printed, so it keeps the newest
    // when none is.
    if (!elenco.isEmpty())
        esito.ultimo = elenco.last().at(0).toInt();
    // Compares the year first and then the number: 900 of 2023 comes before 1 of 2024.
    const auto prima = [](const QVariantList& r, int anno, int numero) {
        const int a = r.at(1).toInt();
        return a < anno || (a == anno && r.at(2).toInt() < numero);
    };
    qsizetype inizio = 0;
    while (inizio < elenco.size() && prima(elenco.at(inizio), i.annoIni, i.numeroIni))
        ++inizio;
    if (elenco.isEmpty() || elenco.last().at(1).toInt() < i.annoIni || inizio == elenco.size()) {
        Esiti avvisi;
        avvisi.Avvisa(TestoNienteDaStampare);
        Mostra(a, avvisi);
        return esito;
    }
    // From here the result is Stampato even if each document is abandoned; the count in stampati
    // tells how many were done.
    esito.esito = Esito::Stampato;
    // The external program stands for the renderer in the delivery-note range only.
    const QString programma = tipo == T::Ddt ? ProgrammaStampa(ctx, tipo) : QString();
    const StileStampa st = RendererDi(tipo, Stile(ctx, tipo));
    // The invoice criterion of the options is not consulted here, because the dialog has already
    // settled the unload for the whole range.
    const bool scarica = tipo == T::Fattura ? i.scarica : CandidatoScarico(ctx, tipo);
    const CartellaCorrente cartella;
    for (qsizetype k = inizio; k < elenco.size(); ++k) {
        const QVariantList& r = elenco.at(k);
        // Adding one makes the end inclusive: with a final number of 20, document 20 is before 21
        // and prints, while 21 ends the loop. Stopping at once is right because the list is in
        // ascending order.
        if (!prima(r, i.annoFin, i.numeroFin + 1))
            break;
        if (a.passo)
            a.passo();
        const qint32 id = r.at(0).toInt();
        // An abandoned document is neither marked nor counted, and the range carries on with the
        // next.
        if (!StampaCopie(ctx, a, id, i.copie, programma, st))
            continue;
        // Each document is marked in a unit of its own, so those already done stay marked whatever
        // happens to later ones. The currency is that of the document's own row.
        Segna(ctx, a, tipo, id, scarica, Causale(tipo, true), MonetaDi(r.at(3)));
        ++esito.stampati;
        esito.ultimo = id;
    }
    return esito;
}

}  // namespace StampaDocumenti
