/*
 * Decides whether a transport card accompanies a document, gathers its contents and draws it on
 * one page. StampaSchedaTrasporto drives the flow: it builds the heading, reads the stored
 * parties, asks when needed, then looks up the carrier and, if chosen, the client. The result goes
 * into a ContenutoScheda, which DisegnaScheda lays out through the Scheda helper. The question,
 * the print job and the entry call sit in replaceable function objects shared by the whole
 * process, so whoever installs one changes it for later callers too.
 */
#include "documents/modSchedaTrasporto.h"

#include "core/Contesto.h"
#include "core/modDate.h"
#include "core/Record.h"
#include "platform/Database.h"
#include "platform/Messaggi.h"
#include "platform/Stampante.h"

namespace modSchedaTrasporto {

namespace {

const QString Arial = QStringLiteral("Arial");
// Positions are in millimetres, as the 25.4 / 300 dot conversion in DisegnaScheda implies: a width
// setting of 3 becomes 0.254. The frame runs from 20 to 190.
constexpr double Sinistra = 20;
constexpr double Larghezza = 170;

// Function-local: the windows install their handlers from static objects of other files.
Domanda& DomandaCorrente()
{
    // Starts empty, and StampaSchedaTrasporto then takes a default RispostaScheda, which means no
    // printing.
    static Domanda d;
    return d;
}
NuovoLavoro& LavoroCorrente()
{
    static NuovoLavoro l;
    return l;
}
Chiamata& ChiamataCorrente()
{
    // Never empty: it starts with the real function and ImpostaChiamata puts that back when given
    // an empty one, so ChiamaSchedaTrasporto calls it without a test.
    static Chiamata c = StampaSchedaTrasporto;
    return c;
}

QString Testo(const QVariant& v) { return v.toString(); }

// Takes five consecutive columns starting at `da`: four lines, then the VAT number. Each SELECT
// that feeds it must keep that order.
SoggettoScheda Soggetto(const QVariantList& r, int da)
{
    return {{Testo(r[da]), Testo(r[da + 1]), Testo(r[da + 2]), Testo(r[da + 3])}, Testo(r[da + 4])};
}

// The order is a contract: LeggiDatiSchedaTrasporto reads by position (parties at 0, 5 and 10,
// single fields at 15 to 18) and ScriviDatiSchedaTrasporto binds its values in the same sequence.
// The separator must stay exactly a comma and one blank, because the writer splits on it to build
// the assignments.
const QString ColonneST = QStringLiteral(
    "STCommittente1, STCommittente2, STCommittente3, STCommittente4, STCommittentePIva, "
    "STCaricatore1, STCaricatore2, STCaricatore3, STCaricatore4, STCaricatorePIva, "
    "STProprietario1, STProprietario2, STProprietario3, STProprietario4, STProprietarioPIva, "
    "STLuogoCarico, STLuogoCompilazione, STDatiCompilatore, STStampare");

class Scheda {
public:
    Scheda(Contesto& ctx, Stampante& s) : s(s), dati(ctx.Opzioni.CarattereStampaSuCartaIntestataConRiquadri.Nome) {}

    void Carattere(const QString& nome, double punti, bool corsivo = false) { s.ImpostaCarattere({nome, punti, false, corsivo}); }
    // Empty text returns before the position is touched, so blank fields leave the cursor where it
    // was.
    void Scrivi(const QString& testo, double x, double y)
    {
        if (testo.isEmpty())
            return;
        s.ImpostaX(x);
        s.ImpostaY(y);
        s.Stampa(testo);
    }
    // The width is measured in the current font, so Carattere must be called first. A text 50 wide
    // starts at 20 + (170 - 50) / 2 = 80.
    void Centrato(const QString& testo)
    {
        s.ImpostaX(Sinistra + (Larghezza - s.LarghezzaTesto(testo)) / 2);
        s.Stampa(testo);
    }
    void Etichetta(const QString& testo, double x, double y)
    {
        Carattere(Arial, 8);
        Scrivi(testo, x, y);
    }
    void Dato(const QString& testo, double x, double y)
    {
        Carattere(dati, 10);
        Scrivi(testo, x, y);
    }

    // A party box: title, subtitle beside it on the same baseline, the box and its data.
    void Soggetto(double y, const QString& titolo, const QString& sottotitolo, const SoggettoScheda& d, const QString* albo)
    {
        const double x = Sinistra;
        Carattere(Arial, 10);
        // Measured while the 10-point font is still active; the subtitle below needs this height
        // after the font has changed.
        const double h10 = s.AltezzaRiga();
        s.ImpostaX(x);
        s.ImpostaY(y);
        s.StampaAccanto(titolo);
        Carattere(Arial, 8, true);
        // Lowers the smaller subtitle by the difference between the two line heights. With heights
        // of 4 and 3.2 it would start at y + 0.8.
        s.ImpostaY(y + h10 - s.AltezzaRiga());
        s.Stampa(sottotitolo);
        const double t = s.Y() + 1;
        // A non-null `albo` makes the box 9 taller, room for the register label at 29.5 and its
        // number at 33.5.
        s.Riquadro(x, t, x + Larghezza, t + (albo ? 39 : 30));
        Etichetta(QStringLiteral("Denominazione sociale / Ragione sociale / Ditta - Indirizzo e Sede Azienda - (riferimenti "
                                 "telefonici o mail)"), x + 1, t + 1);
        Etichetta(QStringLiteral("Partita I.V.A."), x + 1, t + 20.5);
        if (albo)
            Etichetta(QStringLiteral("Numero Iscrizione Albo Autotrasportatori"), x + 1, t + 29.5);
        const double righe[] = {5, 8.5, 12, 15.5};
        for (int k = 0; k < 4; ++k) Dato(d.Righe[k], x + 2, t + righe[k]);
        Dato(d.PartitaIva, x + 2, t + 24.5);
        if (albo)
            Dato(*albo, x + 2, t + 33.5);
    }

    // Borrowed, not owned: the printer must outlive this helper.
    Stampante& s;
    QString dati;
};

}  // namespace

DatiSchedaTrasporto LeggiDatiSchedaTrasporto(db::Connessione& c)
{
    DatiSchedaTrasporto d;
    const QList<QVariantList> r = c.Righe(QStringLiteral("SELECT %1 FROM KZER00 LIMIT 1").arg(ColonneST));
    // With no settings row the result is all blank, which DaChiedere treats as a reason to ask.
    if (r.isEmpty())
        return d;
    d.Committente = Soggetto(r[0], 0);
    d.Caricatore = Soggetto(r[0], 5);
    d.Proprietario = Soggetto(r[0], 10);
    d.LuogoCarico = Testo(r[0][15]);
    d.LuogoCompilazione = Testo(r[0][16]);
    d.DatiCompilatore = Testo(r[0][17]);
    d.Stampare = Testo(r[0][18]);
    return d;
}

void ScriviDatiSchedaTrasporto(modErroriCondivisione::Scrittura& s, const DatiSchedaTrasporto& d)
{
    // Fifteen party values and then four single ones, matching the nineteen names in ColonneST.
    QVariantList v;
    for (const SoggettoScheda* p : {&d.Committente, &d.Caricatore, &d.Proprietario}) {
        for (const QString& r : p->Righe) v << r;
        v << p->PartitaIva;
    }
    const QString regola = d.Stampare == u"M" || d.Stampare == u"S" ? d.Stampare : QStringLiteral("C");
    v << d.LuogoCarico << d.LuogoCompilazione << d.DatiCompilatore << regola;
    QStringList assegna;
    for (const QString& colonna : ColonneST.split(QStringLiteral(", "))) assegna << colonna + QStringLiteral(" = ?");
    // There is no WHERE because the table is treated as one settings row. UPDATE adds nothing, so
    // an empty table stays empty.
    s.Connessione().Esegui(QStringLiteral("UPDATE KZER00 SET %1").arg(assegna.join(QStringLiteral(", "))), v);
}

// Lines holding only blanks count as empty; a VAT number alone is enough for the commissioner to
// be present.
bool CommittenteMancante(const DatiSchedaTrasporto& d)
{
    for (const QString& r : d.Committente.Righe)
        if (!r.trimmed().isEmpty())
            return false;
    return d.Committente.PartitaIva.trimmed().isEmpty();
}

bool DaChiedere(const DatiSchedaTrasporto& d)
{
    return CommittenteMancante(d) || (d.Stampare != u"M" && d.Stampare != u"S");
}

// Handing back the old function lets a caller put it back afterwards.
Domanda ImpostaDomanda(Domanda domanda) { return std::exchange(DomandaCorrente(), std::move(domanda)); }
NuovoLavoro ImpostaNuovoLavoro(NuovoLavoro lavoro) { return std::exchange(LavoroCorrente(), std::move(lavoro)); }

Chiamata ImpostaChiamata(Chiamata chiamata)
{
    return std::exchange(ChiamataCorrente(), chiamata ? std::move(chiamata) : Chiamata(StampaSchedaTrasporto));
}

void ChiamaSchedaTrasporto(Contesto& ctx, Esiti& avvisi, qint32 idVettore, const QString& tipoDocumento, qint32 numero, const QDate& data,
                           qint32 idCliFor)
{
    ChiamataCorrente()(ctx, avvisi, idVettore, tipoDocumento, numero, data, idCliFor);
}

QString Intestazione(const QString& tipoDocumento, qint32 numero, const QDate& data)
{
    QString documento;
    if (tipoDocumento == u"B_")
        documento = QStringLiteral("DEL DOCUMENTO DI TRASPORTO");
    else if (tipoDocumento == u"FA")
        documento = QStringLiteral("DELLA FATTURA ACCOMPAGNATORIA");
    else
        Messaggi::ErroreInterno(QStringLiteral("Tipo documento non corretto"));
    return QStringLiteral("AD INTEGRAZIONE ") + documento + QStringLiteral(" N. ") + QString::number(numero) +
           QStringLiteral(" DEL ") + modDate::DataInTesto(data) + u'.';
}

SoggettoScheda ClienteComeCommittente(db::Connessione& c, qint32 idCliFor)
{
    const QList<QVariantList> r = c.Righe(QStringLiteral("SELECT RagioneSociale1, RagioneSociale2, Indirizzo, Indirizzo2, cap, Citta, "
                                                         "Provincia, PartitaIVA FROM CliFor WHERE idCliFor = ?"),
                                          {idCliFor});
    // An unknown client gives a blank party, so the commissioner box is drawn with its labels
    // only.
    if (r.isEmpty())
        return {};
    const QVariantList& v = r[0];
    return {{Testo(v[0]) + u' ' + Testo(v[1]), Testo(v[2]) + u' ' + Testo(v[3]),
             Testo(v[4]) + u' ' + Testo(v[5]) + QStringLiteral(" (") + Testo(v[6]) + u')', QString()},
            Testo(v[7])};
}

void DisegnaScheda(Contesto& ctx, Stampante& s, const ContenutoScheda& c)
{
    // Kept so the printer gets its own line width back before the job ends.
    const double spessore = s.SpessoreLinea();
    // A printer dot taken at 300 dots per inch, as the drawn forms take it.
    s.ImpostaSpessoreLinea(ctx.Opzioni.SpessoreRiquadriStampaDocumenti * 25.4 / 300);
    Scheda k(ctx, s);
    k.Carattere(Arial, 15);
    s.ImpostaY(20);
    k.Centrato(QStringLiteral("SCHEDA DI TRASPORTO"));
    k.Carattere(Arial, 9);
    k.Centrato(QStringLiteral("(D.M. 554 del 30/06/2009)"));
    s.ImpostaY(s.Y() + s.AltezzaRiga());
    s.ImpostaX(Sinistra);
    s.Stampa(c.Intestazione);
    // The remaining layout hangs from this point. The carrier box is 39 high and the next starts
    // at 47; the others are 30 high and follow every 38, at 85 and 123. Changing a box height
    // means moving the offsets after it.
    const double Y = s.Y() + 4;
    k.Soggetto(Y, QStringLiteral("A - DATI DEL VETTORE "), QStringLiteral("(art.2, comma 1, lett. b - D.Lgs. 286/2005)"), c.Vettore,
               &c.IscrizioneAlbo);
    k.Soggetto(Y + 47, QStringLiteral("B - DATI DEL COMMITTENTE "), QStringLiteral("(art.2, comma 1, lett. c - D.Lgs. 286/2005)"),
               c.Committente, nullptr);
    k.Soggetto(Y + 85, QStringLiteral("C - DATI DEL CARICATORE "), QStringLiteral("(art.2, comma 1, lett. d - D.Lgs. 286/2005)"),
               c.Caricatore, nullptr);
    k.Soggetto(Y + 123, QStringLiteral("D - DATI DEL PROPRIETARIO DELLA MERCE "),
               QStringLiteral("(art.2, comma 1, lett. e - D.Lgs. 286/2005)"), c.Proprietario, nullptr);
    // These boxes get a label and no data. Each is 23 high, so they cover 163 to 186 and 188 to
    // 211, leaving 2 before the grid at 213.
    for (const auto& [dy, etichetta] : {std::pair{163.0, QStringLiteral("Osservazioni Varie")},
                                        std::pair{188.0, QStringLiteral("Eventuali Istruzioni")}}) {
        s.Riquadro(Sinistra, Y + dy, Sinistra + Larghezza, Y + dy + 23);
        k.Etichetta(etichetta, Sinistra + 1, Y + dy + 1);
    }
    // A grid of two rows, 10 high each, split at x = 115. Data sit 4 below their labels; the
    // signature cell gets none.
    const double y = Y + 213;
    s.Riquadro(Sinistra, y, Sinistra + Larghezza, y + 20);
    s.Linea(115, y, 115, y + 20);
    s.Linea(Sinistra, y + 10, Sinistra + Larghezza, y + 10);
    k.Etichetta(QStringLiteral("Luogo di carico merce"), 21, y + 1);
    k.Etichetta(QStringLiteral("Dati compilatore"), 116, y + 1);
    k.Etichetta(QStringLiteral("Luogo e data di compilazione"), 21, y + 11);
    k.Etichetta(QStringLiteral("Firma"), 116, y + 11);
    k.Dato(c.LuogoCarico, 22, y + 5);
    k.Dato(c.DatiCompilatore, 117, y + 5);
    k.Dato(c.LuogoDataCompilazione, 22, y + 15);
    s.ImpostaSpessoreLinea(spessore);
    s.Fine();
}

void StampaSchedaTrasporto(Contesto& ctx, Esiti& avvisi, qint32 idVettore, const QString& TipoDocumento, qint32 Numero, const QDate& Data,
                           qint32 IdCliFor)
{
    ContenutoScheda c;
    // Built before the print rule is read, so a wrong document kind is reported even when no card
    // would print.
    c.Intestazione = Intestazione(TipoDocumento, Numero, Data);
    db::Connessione& db = ctx.Db();
    const DatiSchedaTrasporto dati = LeggiDatiSchedaTrasporto(db);
    // Only a starting value: when DaChiedere holds, the answer replaces it. A rule of "S" with a
    // blank commissioner therefore still depends on the answer.
    bool stampa = dati.Stampare == u"S";
    QString committente = QStringLiteral("V");
    if (DaChiedere(dati)) {
        const RispostaScheda r = DomandaCorrente() ? DomandaCorrente()(CommittenteMancante(dati)) : RispostaScheda{};
        stampa = r.Stampa;
        committente = r.Committente;
    }
    // Leaving here avoids the carrier and client queries and opens no print job.
    if (!stampa)
        return;
    const QList<QVariantList> v = db.Righe(QStringLiteral("SELECT Descrizione, Descrizione2, Descrizione3, Descrizione4, PartitaIVA, "
                                                          "IscrizioneAlbo FROM TabellaVettori WHERE idRecord = ?"),
                                           {idVettore});
    // A carrier that is not found leaves its box blank, and the card still prints.
    if (!v.isEmpty()) {
        c.Vettore = Soggetto(v[0], 0);
        c.IscrizioneAlbo = Testo(v[0][5]);
    }
    c.Committente = committente == u"C" ? ClienteComeCommittente(db, IdCliFor) : dati.Committente;
    c.Caricatore = dati.Caricatore;
    c.Proprietario = dati.Proprietario;
    c.LuogoCarico = dati.LuogoCarico;
    c.DatiCompilatore = dati.DatiCompilatore;
    c.LuogoDataCompilazione = dati.LuogoCompilazione + QStringLiteral(", ") + modDate::DataInTesto(Data);
    // The job is opened last, once the contents are complete. No installed factory and a null job
    // both end quietly, without a notice.
    std::unique_ptr<Stampante> s = LavoroCorrente() ? LavoroCorrente()(QStringLiteral("Scheda di trasporto")) : nullptr;
    if (!s)
        return;
    // DisegnaScheda ends the job itself, so only the failure path cancels it. A printer error
    // becomes a notice instead of reaching the caller; other exceptions pass through.
    try {
        DisegnaScheda(ctx, *s, c);
    } catch (const ErroreStampante&) {
        avvisi.Rifiuta(QStringLiteral("Impossibile stampare"));
        s->Annulla();
    }
}

}  // namespace modSchedaTrasporto
