#include "Esempio/DittaEsempio.h"

#include <QLocale>
#include <QMap>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <tuple>

#include "accounting/ContestoContabile.h"
#include "accounting/modRigheIVA.h"
#include "core/DatiUtente.h"
#include "core/modDatiAzienda.h"
#include "core/modLetture.h"
#include "core/modOpzioni.h"
#include "documents/VenditaDettaglio.h"
#include "documents/modFatture.h"
#include "documents/modGrigliaRighe.h"
#include "documents/modImportiRiga.h"
#include "fiscal/CertificazioniRitenute.h"
#include "fiscal/PagamentiIncassi.h"
#include "fiscal/RicevuteBancarie.h"
#include "fiscal/modLiquidazioneIVA.h"
#include "masterdata/Agente.h"
#include "masterdata/CodiceIva.h"
#include "masterdata/CondPag.h"
#include "tools/GeneraDitta.h"
#include "warehouse/Articolo.h"
#include "warehouse/modCaricoScarico.h"
#include "warehouse/modValoriMagazzino.h"

namespace dittaesempio {

namespace {

using generaditta::dettaglio::T;
using modErroriCondivisione::Scrittura;

// A year's worth of each kind of work; the current year gets its share up to today.
constexpr int CorrispettiviAnno = 200;
constexpr int FattureAnno = 60;
constexpr int PagateSuCento = 85;
constexpr int Bolle = 36;
constexpr int Ordini = 12;
constexpr int Preventivi = 12;
constexpr int VenditeBancoAnno = 12;

struct Parte {
    const char* nome;
    const char* ragione;
    const char* indirizzo;
    const char* cap;
    const char* citta;
    const char* provincia;
    const char* telefono;  // "": none
    const char* email;
};

const Parte Clienti[] = {
    {"ROSSI EDILIZIA", "Edilizia Rossi s.r.l.", "Via Emilia 120", "40026", "IMOLA", "BO", "0542 612345", "amministrazione@edilizia-rossi.it"},
    {"BIANCHI COSTRUZIONI", "Bianchi Costruzioni s.p.a.", "Via Mazzini 8", "41121", "MODENA", "MO", "059 223344", "info@bianchicostruzioni.it"},
    {"VERDI IDRAULICA", "Idraulica Verdi di Verdi Luca", "Via Saffi 33", "47121", "FORLI'", "FC", "0543 778899", ""},
    {"COLOMBO FALEGNAMERIA", "Falegnameria Colombo s.n.c.", "Via dei Mille 5", "42121", "REGGIO EMILIA", "RE", "0522 431122", "ordini@falegnameriacolombo.it"},
    {"FERRARI IMPIANTI", "Impianti Elettrici Ferrari s.r.l.", "Via Po 41", "43121", "PARMA", "PR", "0521 998877", "info@ferrari-impianti.it"},
    {"ESPOSITO GIARDINI", "Giardini Esposito s.r.l.", "Viale Carducci 17", "48121", "RAVENNA", "RA", "0544 215566", "esposito.giardini@email.it"},
    {"ROMANO RISTRUTTURAZIONI", "Ristrutturazioni Romano s.a.s.", "Via Garibaldi 64", "44121", "FERRARA", "FE", "", "romano.ristrutturazioni@email.it"},
    {"RICCI CARPENTERIA", "Carpenteria Ricci s.r.l.", "Via dell'Artigiano 2", "40033", "CASALECCHIO DI RENO", "BO", "051 574411", "amministrazione@carpenteriaricci.it"},
    {"MARINO MANUTENZIONI", "Manutenzioni Marino s.r.l.", "Via Cavour 90", "47921", "RIMINI", "RN", "0541 390012", "info@marinomanutenzioni.it"},
    {"GRECO SERRAMENTI", "Serramenti Greco s.n.c.", "Via Matteotti 12", "40017", "SAN GIOVANNI IN PERSICETO", "BO", "051 821133", ""},
    {"BRUNO TERMOIDRAULICA", "Termoidraulica Bruno s.r.l.", "Via Roma 3", "29121", "PIACENZA", "PC", "0523 334455", "bruno.termoidraulica@email.it"},
    {"GALLO OFFICINA", "Officina Meccanica Gallo s.r.l.", "Via Bologna 150", "40024", "CASTEL SAN PIETRO TERME", "BO", "051 941020", "officinagallo@email.it"},
};

// The goods suppliers first, one a family of articles; then utilities, advice and rent.
const Parte Fornitori[] = {
    {"VITERIE LOMBARDE", "Viterie Lombarde s.p.a.", "Via Milano 200", "20099", "SESTO SAN GIOVANNI", "MI", "02 26251100", "ordini@viterielombarde.it"},
    {"UTENSILERIA NORD", "Utensileria Nord s.r.l.", "Via Torino 18", "10093", "COLLEGNO", "TO", "011 4152233", "vendite@utensilerianord.it"},
    {"ELETTROUTENSILI ITALIA", "Elettroutensili Italia s.p.a.", "Via dell'Industria 7", "36100", "VICENZA", "VI", "0444 560011", "commerciale@elettroutensili-italia.it"},
    {"COLORIFICIO EMILIANO", "Colorificio Emiliano s.r.l.", "Via Modena 55", "41012", "CARPI", "MO", "059 690077", "info@colorificioemiliano.it"},
    {"IDROTERMICA VENETA", "Idrotermica Veneta s.r.l.", "Via Padova 81", "35010", "VIGONZA", "PD", "049 8095544", "ordini@idrotermicaveneta.it"},
    {"CONTI MATERIALE ELETTRICO", "Materiale Elettrico Conti s.r.l.", "Via Volta 9", "24126", "BERGAMO", "BG", "035 318822", "ordini@conti-elettrico.it"},
    {"VERDE FORNITURE", "Verde Forniture s.r.l.", "Via dei Campi 4", "37135", "VERONA", "VR", "045 8201133", "info@verdeforniture.it"},
    {"SICUREZZA LAVORO", "Sicurezza Lavoro s.r.l.", "Via Brescia 27", "25124", "BRESCIA", "BS", "030 2425566", "vendite@sicurezzalavoro.it"},
    {"MORETTI SERRATURE", "Serrature Moretti s.p.a.", "Via Novara 60", "28021", "BORGOMANERO", "NO", "0322 845500", "info@morettiserrature.it"},
    {"ENERGIA SERVIZI", "Energia Servizi s.p.a.", "Viale Berti Pichat 2", "40127", "BOLOGNA", "BO", "800 123456", "clienti@energiaservizi.it"},
    {"FONTANA CONSULENZE", "Fontana dott. Marco commercialista", "Via Indipendenza 44", "40121", "BOLOGNA", "BO", "051 235566", "studio@fontanaconsulenze.it"},
    {"BARBIERI IMMOBILIARE", "Immobiliare Barbieri s.r.l.", "Via Stalingrado 70", "40128", "BOLOGNA", "BO", "051 6334455",
     "amministrazione@immobiliarebarbieri.it"},
};
// The utilities, the adviser (paid net of the withholding tax) and the landlord.
constexpr int FornitoriMerci = 9;
constexpr int Utenze = 9;
constexpr int Consulente = 10;
constexpr int Locatore = 11;
// A client that exports most of what it makes: its declaration of intent lets it buy without VAT.
constexpr int Esportatore = 11;
// Clients paying in two instalments are charged interest for the deferral, exempt from VAT.
const char* const TerminiDilazionati = "30/60 giorni fine mese";

// The adviser's own tax code: FONTANA Marco, born in Bologna on 12 April 1968.
const char* const CodiceFiscaleConsulente = "FNTMRC68D12A944C";

// The agent who brings some of the clients, paid a commission on their invoices.
const Parte AgenteParte = {"NERI RAPPRESENTANZE", "Neri Paolo rappresentanze", "Via Marconi 21", "40122", "BOLOGNA", "BO",
                           "347 1234567", "paolo.neri@email.it"};

struct Famiglia {
    const char* codice;
    int costoBase;  // euro cents of the family's cheapest article
    const char* articoli[10];
};

const Famiglia Famiglie[] = {
    {"VITI", 350, {"Viti legno 4x40 conf. 200", "Viti legno 5x60 conf. 100", "Viti autofilettanti 3,5x25 conf. 500",
                   "Tasselli nylon 8 mm conf. 100", "Tasselli nylon 10 mm conf. 50", "Bulloni M8x40 conf. 50",
                   "Dadi M8 zincati conf. 100", "Rondelle piane 8 mm conf. 200", "Chiodi 3x50 kg 1", "Ancoranti chimici 300 ml"}},
    {"UTMAN", 650, {"Martello da carpentiere 600 g", "Cacciavite a taglio 6x150", "Cacciavite croce PH2", "Pinza universale 180 mm",
                    "Chiave inglese regolabile 250 mm", "Set chiavi combinate 8 pezzi", "Metro a nastro 5 m", "Livella 60 cm",
                    "Seghetto per metallo", "Taglierina a lama spezzata"}},
    {"ELUT", 3900, {"Trapano avvitatore 18 V", "Trapano a percussione 750 W", "Smerigliatrice 115 mm", "Seghetto alternativo 600 W",
                    "Levigatrice orbitale", "Tassellatore SDS 800 W", "Pistola termica 2000 W", "Batteria 18 V 4 Ah",
                    "Caricabatteria rapido 18 V", "Set punte HSS 19 pezzi"}},
    {"VERN", 590, {"Idropittura bianca 14 l", "Smalto sintetico bianco 750 ml", "Impregnante legno noce 2,5 l", "Antiruggine grigio 750 ml",
                   "Pennello piatto 50 mm", "Rullo antigoccia 22 cm", "Nastro carta 50 mm x 50 m", "Diluente nitro 1 l",
                   "Stucco in pasta 1 kg", "Telo protettivo 4x5 m"}},
    {"IDRA", 450, {"Rubinetto a sfera 1/2\"", "Raccordo a T ottone 1/2\"", "Tubo multistrato 16 mm rotolo 50 m", "Nastro PTFE 12 m",
                   "Flessibile inox 30 cm", "Sifone per lavello", "Miscelatore lavabo", "Valvola di non ritorno 3/4\"",
                   "Canapa idraulica 100 g", "Pasta sigillante 250 g"}},
    {"ELET", 120, {"Cavo unipolare 2,5 mmq matassa 100 m", "Interruttore unipolare", "Presa schuko", "Scatola da incasso 3 moduli",
                   "Placca 3 moduli bianca", "Lampadina LED E27 10 W", "Prolunga 10 m", "Multipresa 6 posti",
                   "Nastro isolante 19 mm", "Morsetti a leva conf. 50"}},
    {"GIAR", 490, {"Tubo da giardino 25 m", "Lancia a pistola", "Forbici da potatura", "Rastrello 14 denti", "Vanga a punta",
                   "Concime universale 5 kg", "Terriccio 50 l", "Irrigatore oscillante", "Guanti da giardino", "Sacchi per rifiuti verdi conf. 10"}},
    {"SICU", 290, {"Guanti da lavoro in nitrile", "Occhiali di protezione", "Mascherina FFP2 conf. 10", "Cuffie antirumore",
                   "Casco da cantiere", "Scarpe antinfortunistiche S3", "Gilet alta visibilita'", "Ginocchiere", "Cassetta pronto soccorso",
                   "Estintore a polvere 6 kg"}},
    {"SERR", 780, {"Cilindro europeo 30x30", "Serratura da infilare", "Lucchetto ottone 40 mm", "Maniglia per porta cromo",
                   "Cerniera anuba 14 mm", "Chiudiporta aereo", "Catenaccio 120 mm", "Cassetta postale", "Duplicato chiave",
                   "Pomolo per portoncino"}},
    {"ACCE", 220, {"Colla vinilica 1 kg", "Silicone trasparente 280 ml", "Schiuma poliuretanica 750 ml", "Pistola per silicone",
                   "Nastro biadesivo 19 mm", "Carta abrasiva grana 120 conf. 10", "Spazzola in acciaio", "Lubrificante spray 400 ml",
                   "Cassetta porta attrezzi", "Scala in alluminio 5 gradini"}},
};

// An article as the example buys it: its code, supplier and costs.
struct Comprato {
    QString codice;
    qint32 fornitore = 0;
    decimale::Numero listino;
    decimale::Numero netto;
};

[[noreturn]] void Rifiutato(const QString& cosa, const QStringList& messaggi)
{
    throw std::runtime_error(QString(cosa + QStringLiteral(": ") + messaggi.join(QStringLiteral("; "))).toStdString());
}

void Controlla(const QString& cosa, const Esiti& e)
{
    if (!e.Valido())
        Rifiutato(cosa, e.Messaggi());
}

void Unita(db::Connessione& c, const std::function<void(Scrittura&)>& op)
{
    if (!modErroriCondivisione::EseguiSenzaDomande(c, op))
        throw std::runtime_error("unità di lavoro non confermata");
}

QString Data(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// The firm works on working days: what would fall on a Saturday, a Sunday or a national holiday
// moves to the next working day, or to the one before.
using generaditta::GiornoLavorativo;
using generaditta::Lavorativo;

void AltriCodiciIva(Scrittura& s, Contesto& ctx, Domande& si)
{
    struct Codice {
        int id;
        const char* descrizione;
        const char* aliquota;
        bool CodiceIva::*natura;
    };
    const Codice codici[] = {{5, "IVA 5%", "5", nullptr},
                             {41, "Non imponibile art. 8 c.1 lett. c", "0", &CodiceIva::NonImponibile},
                             {15, "Escluso art. 15", "0", &CodiceIva::EsclusoFuoriCampo}};
    for (const Codice& c : codici) {
        CodiceIva v;
        v.idTabIVA = QString::number(c.id);
        v.Descrizione = T(c.descrizione);
        v.Aliquota = T(c.aliquota);
        v.PercDetr = QStringLiteral("100");
        if (c.natura)
            v.*c.natura = true;
        Controlla(v.Descrizione, v.Valida(ctx, si));
        v.Scrivi(s, ctx);
    }
}

// The bank-receipt term first: its clients need their bank's ABI and CAB.
QList<qint32> AltreCondizioni(Scrittura& s, Contesto& ctx, Domande& si)
{
    QList<qint32> id;
    CondizionePagamento riba;
    riba.Descrizione = QStringLiteral("Ri.Ba. 60 giorni fine mese");
    riba.Percentuale = {QStringLiteral("100"), {}, {}, {}};
    riba.Giorni = {QStringLiteral("60"), {}, {}, {}};
    riba.FineMese[0] = true;
    riba.RicevutaBancaria = true;
    CondizionePagamento bonifico;
    bonifico.Descrizione = QStringLiteral("Bonifico 60 giorni data fattura");
    bonifico.Percentuale = riba.Percentuale;
    bonifico.Giorni = riba.Giorni;
    for (const CondizionePagamento* c : {&riba, &bonifico}) {
        Controlla(c->Descrizione, c->Valida(ctx, si));
        id << c->Scrivi(s, ctx).chiave;
    }
    return id;
}

// The accounts the closings of a year work on, each under a mastro of its own classification:
// the general account of the income statement is itself an income-statement account.
namespace chiusura {
const char* const ContoGenerale = "006.001.001";
const char* const ContoUtile = "003.002.001";
const char* const ContoPerdita = "001.004.001";
const char* const ContoChiusura = "007.001.001";
const char* const ContoApertura = "007.001.002";
}  // namespace chiusura

// The treasury's account the quarters' VAT is settled on, and the cost of the interest a
// quarterly payer adds to it.
const char* const ContoErarioIva = "002.002.003";
const char* const ContoInteressiIva = "004.004.001";

// An amount in euro cents.
Importo Euro(qint64 centesimi) { return Importo::DaDecimillesimi(centesimi * 100); }

// `centesimi` times `centesimiPercento` / 10000 (a rate in hundredths of a percent), to the cent.
qint64 Quota(qint64 centesimi, qint64 centesimiPercento) { return (centesimi * centesimiPercento + 5000) / 10000; }

void AltriConti(Scrittura& s, Contesto& ctx)
{
    generaditta::dettaglio::ScriviConti(s, ctx,
                                        {{"001.004", "Perdite", "A", "SP", "AC"},
                                         {chiusura::ContoPerdita, "Perdita d'esercizio", "A", "SP", "AC"},
                                         {"003.002", "Risultato d'esercizio", "A", "SP", "PR"},
                                         {chiusura::ContoUtile, "Utile d'esercizio", "A", "SP", "PR"},
                                         {ContoErarioIva, "Erario c/IVA", "A", "SP", "PR"},
                                         {"004.002.004", "Spese bancarie", "A", "CE", "AC"},
                                         {"004.002.005", "Trasporti su acquisti", "A", "CE", "AC"},
                                         {"004.004", "Oneri finanziari", "A", "CE", "AC"},
                                         {ContoInteressiIva, "Interessi su IVA trimestrale", "A", "CE", "AC"},
                                         {"005.002", "Altri ricavi", "A", "CE", "PR"},
                                         {"005.002.001", "Rimborsi spese di trasporto", "A", "CE", "PR"},
                                         {"006", "Conto economico", "A", "CE", "PR"},
                                         {"006.001", "Chiusura del conto economico", "A", "CE", "PR"},
                                         {chiusura::ContoGenerale, "Conto economico generale", "A", "CE", "PR"},
                                         {"007", "Stato patrimoniale", "A", "SP", "PR"},
                                         {"007.001", "Chiusura e riapertura", "A", "SP", "PR"},
                                         {chiusura::ContoChiusura, "Stato patrimoniale finale", "A", "SP", "PR"},
                                         {chiusura::ContoApertura, "Stato patrimoniale iniziale", "A", "SP", "PR"}});
}

struct AltriModelliScritti {
    qint32 notaAccredito = 0;
    qint32 affitto = 0;
};

// Collections and payments without VAT, whose rows take the due date's amount; the sales
// credit note; the rent of the premises.
AltriModelliScritti AltriModelli(Scrittura& s, Contesto& ctx)
{
    using generaditta::dettaglio::ScriviModello;
    const auto riga = [](const char* conto, const char* tipo, const char* lato) { return QStringList{T(conto), T(tipo), T(lato)}; };
    ScriviModello(s, ctx, {"Incasso da cliente", "N", 0, {riga("001.001.002", "TOT", "D"), riga("001.002.001", "TOT", "A")}}, "V");
    ScriviModello(s, ctx, {"Pagamento a fornitore", "N", 0, {riga("002.001.001", "TOT", "D"), riga("001.001.002", "TOT", "A")}}, "A");
    AltriModelliScritti m;
    m.notaAccredito = ScriviModello(s, ctx,
                                    {"Nota di accredito a cliente", "V", 22,
                                     {riga("005.001.001", "IMP", "D"), riga("002.002.001", "IVA", "D"), riga("001.002.001", "TOT", "A")}},
                                    "N", true);
    m.affitto = ScriviModello(
        s, ctx, {"Affitto locali", "A", 22, {riga("004.002.003", "IMP", "D"), riga("001.003.001", "IVA", "D"), riga("002.001.001", "TOT", "A")}});
    return m;
}

// The generator's parties get real names, addresses, phones, VAT numbers and payment terms
// (the i-th party the i-th term, round the list); clients paying by bank receipt their bank's
// codes, every third client the agent, some clients another price band, the exporter its
// declaration of intent.
void NomiParti(Scrittura& s, Contesto& ctx, Domande& si, const QList<qint32>& id, TipoCliFor tipo, const Parte* parti, int n,
               int primaPartitaIva, const QList<qint32>& condizioni, qint32 riba, std::optional<qint32> agente)
{
    for (int i = 0; i < n && i < id.size(); ++i) {
        std::optional<CliFor> p = CliFor::Leggi(ctx, {id.at(i), tipo});
        if (!p)
            throw std::runtime_error("anagrafica non trovata");
        p->nomeAbituale = T(parti[i].nome);
        p->RagioneSociale1 = T(parti[i].ragione);
        p->Indirizzo = T(parti[i].indirizzo);
        p->cap = T(parti[i].cap);
        p->Citta = T(parti[i].citta);
        p->Provincia = T(parti[i].provincia);
        p->Telefono1 = T(parti[i].telefono);
        p->EMail = T(parti[i].email);
        p->PartitaIVA = generaditta::dettaglio::PartitaIvaDiProva(primaPartitaIva + i * 104729);
        p->CodiceFiscale = p->PartitaIVA;
        p->PartitaIVADigitata = true;
        p->idCondPag = condizioni.at(i % condizioni.size());
        if (p->idCondPag.toInt() == riba) {
            p->BancaAppoggio = QStringLiteral("Banca di Bologna, filiale di ") + p->Citta;
            p->ABI = QStringLiteral("0%1").arg(5000 + i * 37);
            p->CAB = QStringLiteral("%1").arg(2400 + i * 15, 5, 10, QLatin1Char('0'));
        }
        if (tipo == TipoCliFor::Cliente) {
            // Every client buys goods: its sales go to the goods revenue of the invoice template.
            p->idContoCliente.clear();
            p->FasciaDiPrezzo = QString::number(1 + i % 3);
            if (agente && i % 3 == 0)
                p->idAgente = *agente;
            if (i == Esportatore)
                p->idTabIVA = 41;
        } else {
            // A supplier's costs go where its invoices' template puts them.
            p->idContoFornitore.clear();
        }
        Controlla(p->RagioneSociale1, p->Valida(ctx, si));
        p->Scrivi(s, ctx);
    }
}

// The adviser: a person, with his own tax code, whose fees bear the withholding tax, paid on
// 30 days.
void Consulenza(Scrittura& s, Contesto& ctx, Domande& si, qint32 id, qint32 condizione)
{
    std::optional<CliFor> p = CliFor::Leggi(ctx, {id, TipoCliFor::Fornitore});
    if (!p)
        throw std::runtime_error("anagrafica non trovata");
    p->CodiceFiscale = T(CodiceFiscaleConsulente);
    p->Ritenuta = true;
    p->DNascita = QDate(1968, 4, 12);
    p->LNascita = QStringLiteral("BOLOGNA");
    p->PNascita = QStringLiteral("BO");
    p->ResIndirizzo = QStringLiteral("Via Castiglione 18");
    p->ResCitta = QStringLiteral("BOLOGNA");
    p->ResProvincia = QStringLiteral("BO");
    p->idCondPag = condizione;
    Controlla(p->RagioneSociale1, p->Valida(ctx, si));
    p->Scrivi(s, ctx);
}

// The agent's party (a supplier) and its rule: a fixed commission.
qint32 ScriviAgente(Scrittura& s, Contesto& ctx, Domande& si)
{
    CliFor p = CliFor::Nuovo(TipoCliFor::Fornitore);
    p.nomeAbituale = T(AgenteParte.nome);
    p.RagioneSociale1 = T(AgenteParte.ragione);
    p.Indirizzo = T(AgenteParte.indirizzo);
    p.cap = T(AgenteParte.cap);
    p.Citta = T(AgenteParte.citta);
    p.Provincia = T(AgenteParte.provincia);
    p.Telefono1 = T(AgenteParte.telefono);
    p.EMail = T(AgenteParte.email);
    p.PartitaIVA = generaditta::dettaglio::PartitaIvaDiProva(1414213562);
    p.CodiceFiscale = p.PartitaIVA;
    p.PartitaIVADigitata = true;
    Controlla(p.RagioneSociale1, p.Valida(ctx, si));
    const qint32 id = p.Scrivi(s, ctx).chiave.idCliFor.toInt();
    Agente a;
    a.idCliFor = id;
    a.TipoProvvigione = QStringLiteral("F");
    a.ProvvFissa = QStringLiteral("5");
    Controlla(p.RagioneSociale1, a.Valida(ctx, si));
    return a.Scrivi(s, ctx).chiave;
}

// A hundred articles, ten a family, each bought from its family's supplier at a 10% discount
// and sold at the band mark-ups on the net cost.
QList<Comprato> ScriviArticoli(Scrittura& s, Contesto& ctx, Domande& si, const QList<qint32>& fornitori)
{
    QList<Comprato> articoli;
    int n = 0;
    for (int f = 0; f < int(std::size(Famiglie)); ++f) {
        const Famiglia& fam = Famiglie[f];
        for (int k = 0; k < 10; ++k, ++n) {
            const qint64 listino = fam.costoBase + fam.costoBase * k * 3 / 10;
            Articolo a = Articolo::Nuovo();
            a.Codice = QStringLiteral("ART%1").arg(n, 4, 10, QLatin1Char('0'));
            a.Famiglia = T(fam.codice);
            a.Descrizione = T(fam.articoli[k]);
            a.UM = QStringLiteral("PZ");
            a.idTabIVA = 22;
            a.PrezzoListino = decimale::Numero{listino, 2};
            a.ScortaMinima = decimale::Numero{5, 0};
            a.Ricar = {decimale::Numero{40, 0}, decimale::Numero{30, 0}, decimale::Numero{25, 0}, decimale::Numero{}};
            RigaFornitoreArticolo legame;
            legame.IdClifor = fornitori.at(f % fornitori.size());
            legame.CodiceArticolo = a.Codice;
            legame.Preferenziale = QStringLiteral("S");
            legame.Sc1 = decimale::Numero{10, 0};
            legame.PrezzoNetto = Articolo::CostoNetto(ctx, a.PrezzoListino, legame.Sc1, {}, {});
            a.Fornitori = {legame};
            Controlla(a.Codice, a.Valida(ctx, si));
            a.Scrivi(s, ctx);
            articoli << Comprato{a.Codice, legame.IdClifor, a.PrezzoListino, legame.PrezzoNetto};
        }
    }
    return articoli;
}

// The letterhead the invoices print on plain paper, as the letterhead editor keeps it: the
// firm's name, its trade, address, VAT number and tax code (one number, as for a company).
TestoRtf::Testo CartaIntestata(const modDatiAzienda::ValoriDatiAzienda& d)
{
    const auto paragrafo = [](const QString& testo, double punti, bool grassetto, bool corsivo) {
        TestoRtf::Frammento f;
        f.Testo = testo;
        f.Punti = punti;
        f.Grassetto = grassetto;
        f.Corsivo = corsivo;
        TestoRtf::Paragrafo p;
        p.Frammenti << f;
        return p;
    };
    return {paragrafo(d.RagioneSociale1, 16, true, false), paragrafo(d.RagioneSociale2, 10, false, true),
            paragrafo(QStringLiteral("%1 - %2 %3 (%4)").arg(d.Indirizzo, d.cap, d.Citta, d.Provincia), 10, false, false),
            paragrafo(QStringLiteral("Partita IVA e codice fiscale ") + d.PartitaIVA, 10, false, false)};
}

void DatiDitta(Scrittura& s, Contesto& ctx, Domande& si, const generaditta::Anagrafica& a, qint32 notaAccredito)
{
    modDatiAzienda::DatiAzienda d = modDatiAzienda::DatiAzienda::Leggi(ctx).value_or(modDatiAzienda::DatiAzienda{});
    d.RagioneSociale1 = QStringLiteral("Ferramenta Esempio s.r.l.");
    d.RagioneSociale2 = QStringLiteral("Commercio all'ingrosso di ferramenta e utensileria");
    d.PartitaIVA = generaditta::dettaglio::PartitaIvaDiProva(2718281828);
    d.Indirizzo = QStringLiteral("Via dell'Industria 24");
    d.cap = QStringLiteral("40138");
    d.Citta = QStringLiteral("BOLOGNA");
    d.Provincia = QStringLiteral("BO");
    d.IVATrimestraleMensile = QStringLiteral("T");
    // The second register takes the reverse-charge self-invoices.
    d.NRegistriIVA = 2;
    d.RegistriCambiati = true;
    d.IntestazioneGiornale = d.IntestazioneIvaAcquisti = d.IntestazioneIvaVendite = d.IntestazioneCorrispettivi =
        d.RagioneSociale1 + QStringLiteral(" - P.IVA ") + d.PartitaIVA;
    d.ModelloFatturazione = a.modelli.vendite.first();
    d.ModelloNotaAccredito = notaAccredito;
    const OpzioniProgrammaT& o = ctx.Opzioni;
    d.ReverseCharge = true;
    d.RCRegIva = o.RCRegIva;
    d.RCidConto = o.RCidConto;
    d.RCidCliFor = o.RCidCliFor;
    d.RCidContoCliente = o.RCidContoCliente;
    d.RCidContoIvaVendite = o.RCidContoIvaVendite;
    d.RCDescrVendita = o.RCDescrVendita;
    d.RCDescrVenditaIncasso = o.RCDescrVenditaIncasso;
    d.RCDescrSenzaIva = o.RCDescrSenzaIva;
    Controlla(QStringLiteral("Dati ditta"), d.Valida(ctx, si));
    d.Scrivi(s, ctx);
    modDatiUtente::DatiUtente intestazione = modDatiUtente::Leggi(s.Connessione());
    intestazione.TestoRtf = TestoRtf::Scrivi(CartaIntestata(d));
    modDatiUtente::Scrivi(s.Connessione(), intestazione);
    // The client of the reverse-charge self-invoices is the firm itself.
    std::optional<CliFor> autofatture = CliFor::Leggi(ctx, {o.RCidCliFor, TipoCliFor::Cliente});
    if (!autofatture)
        throw std::runtime_error("anagrafica delle autofatture non trovata");
    autofatture->PartitaIVA = autofatture->CodiceFiscale = d.PartitaIVA;
    autofatture->PartitaIVADigitata = true;
    autofatture->Indirizzo = d.Indirizzo;
    autofatture->cap = d.cap;
    autofatture->Citta = d.Citta;
    autofatture->Provincia = d.Provincia;
    Controlla(autofatture->RagioneSociale1, autofatture->Valida(ctx, si));
    autofatture->Scrivi(s, ctx);
    certificazioniritenute::ScriviContoRDA(s, QStringLiteral("002.002.002"));
    // The firm's bank, presenting its receipts, as the receipts window keeps it.
    ricevute::DatiPresentatore banca;
    banca.codiceAzienda = QStringLiteral("A1B2C");
    banca.abi = QStringLiteral("05387");
    banca.cab = QStringLiteral("02400");
    banca.contoCorrente = QStringLiteral("000012345678");
    banca.ragioneSociale = QStringLiteral("FERRAMENTA ESEMPIO");
    ricevute::SalvaDatiPresentatoreRiBa(s, banca);
}

// `n` rows of different articles, `minimo` to `massimo` pieces each, priced as the rows editor
// proposes them for the party: the article looked up and applied to the row, then the quantity.
VociDocumento Righe(Contesto& ctx, QRandomGenerator& g, qint32 cliente, const QList<Comprato>& articoli, int n, int minimo, int massimo)
{
    const modGrigliaRighe::DatiParte parte = modGrigliaRighe::LeggiParte(ctx.Db(), cliente);
    VociDocumento voci;
    const int primo = int(g.bounded(articoli.size()));
    for (int i = 0; i < n; ++i) {
        DatiArticoloT a;
        a.FasciaDiPrezzo = QString::number(parte.fascia);
        modLetture::LeggiArticolo(ctx, a, articoli.at((primo + i * 37) % articoli.size()).codice, QVariant());
        modGrigliaRighe::ApplicaArticolo(voci, i, modGrigliaRighe::RigaDaArticolo(ctx, a, parte, false, false, Moneta::Euro));
        voci[i].Quantita = decimale::Numero{minimo + g.bounded(massimo - minimo + 1), 0};
    }
    return voci;
}

// A document printed and its rows unloaded with the reason of its kind, as the print command does.
void Stampato(Scrittura& s, Contesto& ctx, TipoDocumento tipo, qint32 idDocumento, const VociDocumento& voci)
{
    // The reasons the print command unloads with: "Fattura" and "Bolla".
    const qint32 causale = tipo == TipoDocumento::Ddt ? 3 : 6;
    bool sottoScorta = false;
    Esiti avvisi;
    modDocumenti::SegnaStampato(s, ctx, tipo, idDocumento, voci, true, causale, sottoScorta, &avvisi);
}

// The stamp duty an invoice carries when what it bills without VAT (exempt, non-taxable or
// excluded codes) exceeds 77,47 euro.
const Importo SogliaBollo = Euro(7747), Bollo = Euro(200);

// What the invoice's VAT rows hold on codes without VAT.
Importo SenzaIva(Contesto& ctx, const modFatture::Fattura& f)
{
    Importo t;
    for (const RigaIVA& r : f.Parti.RigheIVA)
        if (r.idTabIVA >= 0 && modRigheIVA::LeggiCodiceIva(ctx.Db(), r.idTabIVA).Aliquota == 0)
            t += r.Imponibile;
    return t;
}

// An invoice as the invoice window issues it to the client chosen, numbered as its
// sales-register progressive, with the stamp duty typed when it is due, then printed.
void Fattura(Scrittura& s, Contesto& ctx, Domande& si, const QDate& data, qint32 cliente, const VociDocumento& voci)
{
    ctx.Sessione.DataDiLavoro = ctx.DataProposta = data;
    modFatture::Fattura f = modFatture::Fattura::Nuova(ctx);
    f.Doc.Numero = f.progrIVA;
    f.Doc.Data = data;
    f.Doc.IdClifor = cliente;
    const std::optional<Nominativo> n = modLetture::LeggiCliFor(ctx, cliente);
    if (!n)
        throw std::runtime_error("cliente non trovato");
    modFatture::ValoriCliente(f.Doc, *n, modFatture::OrigineCliente::Scelto);
    f.Doc.Voci = voci;
    f.Ricalcola(ctx);
    if (SenzaIva(ctx, f) > SogliaBollo) {
        f.Doc.Fattura.SpeseBolli = f.InMonetaFirma(Bollo);
        f.Ricalcola(ctx);
    }
    f.CostruisciGiornale(ctx);
    Controlla(QStringLiteral("Fattura %1").arg(f.Doc.Numero), f.Valida(ctx, si));
    const Fatturazione::FatturaScritta scritta = f.Scrivi(s, ctx);
    if (scritta.registrazione.Rifiuto)
        Rifiutato(QStringLiteral("Fattura %1").arg(f.Doc.Numero), {*scritta.registrazione.Rifiuto});
    Stampato(s, ctx, TipoDocumento::Fattura, scritta.chiave.IdDocumento, voci);
}

// A quote with its totals, as the quote window saves it.
void Preventivo(Scrittura& s, Contesto& ctx, Domande& si, const QDate& data, qint32 cliente, const VociDocumento& voci)
{
    modDocumenti::Documento d;
    d.Tipo = TipoDocumento::Preventivo;
    d.Data = data;
    d.ProponiNumero(ctx.Db());
    d.IdClifor = cliente;
    const std::optional<Nominativo> n = modLetture::LeggiCliFor(ctx, cliente);
    if (n)
        d.Importi.idCondPag = n->idCondPag;
    d.Offerta.ConsegnaPrevista = QStringLiteral("Pronta consegna");
    d.Offerta.ValiditaOfferta = QStringLiteral("30 giorni");
    d.Voci = voci;
    modDocumenti::CalcolaTotali(ctx, d);
    Controlla(QStringLiteral("Preventivo %1").arg(d.Numero), d.Valida(ctx, si));
    d.Scrivi(s, ctx);
}

// The generator's delivery notes and orders get the articles of the firm, priced for their
// client; the delivery notes are printed, which unloads them.
void ArticoliNeiDocumenti(Scrittura& s, Contesto& ctx, QRandomGenerator& g, const QList<Comprato>& articoli)
{
    for (const auto& [tipo, tabella] : {std::pair{TipoDocumento::Ddt, QStringLiteral("TestataBolle")},
                                        std::pair{TipoDocumento::OrdineCliente, QStringLiteral("TestataOrdCli")}}) {
        for (const QVariantList& riga : s.Connessione().Righe(QStringLiteral("SELECT IdDocumento FROM %1 ORDER BY IdDocumento").arg(tabella))) {
            std::optional<modDocumenti::Documento> d = modDocumenti::Documento::Leggi(ctx, {tipo, riga.at(0).toInt()});
            if (!d)
                throw std::runtime_error("documento non trovato");
            d->Voci = Righe(ctx, g, d->IdClifor.value_or(0), articoli, int(d->Voci.size()), 2, 12);
            modDocumenti::CalcolaTotali(ctx, *d);
            const modDocumenti::DocumentoScritto w = d->Scrivi(s, ctx);
            if (tipo == TipoDocumento::Ddt)
                Stampato(s, ctx, tipo, w.chiave.IdDocumento, d->Voci);
        }
    }
}

// A registration with VAT of a supplier's invoice on a template, as the entry window makes it:
// one VAT row for each code and amount, due dates by the supplier's terms (the last instalment
// takes the cent left over), those fallen due by today mostly paid from the bank.
void Acquisto(Scrittura& s, Contesto& ctx, QRandomGenerator& g, qint32 modello, qint32 fornitore, const QDate& data,
              const QString& numero, const QList<std::pair<qint32, Importo>>& righeIva, const QDate& oggi)
{
    ctx.DataProposta = data;
    RegistrazioneIVA r = RegistrazioneIVA::Nuova(ctx);
    r.ApplicaModello(ctx, modello);
    r.IdCliForDocumento = fornitore;
    for (int i = 0; i < righeIva.size(); ++i) {
        RigaIVA riga = modRigheIVA::InizializzaRigaIVA();
        riga.idTabIVA = righeIva.at(i).first;
        riga.Imponibile = righeIva.at(i).second;
        riga.PercDetr = 100;
        modRigheIVA::ImpostaDaImponibileRiga(ctx.Db(), riga, contabilita::Moneta::Euro);
        if (i < r.Parti.RigheIVA.size())
            r.Parti.RigheIVA[i] = riga;
        else
            r.Parti.RigheIVA << riga;
    }
    r.ImportoTotale = r.Totali(ctx).Totale();
    r.NDocumento = numero;
    r.DataDocumento = data;
    const std::optional<Nominativo> n = modLetture::LeggiCliFor(ctx, fornitore);
    if (!n || !n->idCondPag)
        throw std::runtime_error("condizioni di pagamento del fornitore non trovate");
    r.idCondPag = *n->idCondPag;
    r.CalcolaScadenze(ctx);
    Importo dovuto = r.ImportoTotale;
    for (const Scadenza& sc : r.Parti.ElencoScadenze)
        dovuto -= sc.Importo;
    if (!r.Parti.ElencoScadenze.isEmpty())
        r.Parti.ElencoScadenze.last().Importo += dovuto;
    r.Descrizione = r.Parti.ModelloInUso.Descrizione + QLatin1Char(' ') + numero;
    r.RigheDaModello(ctx);
    for (int i = 0; i < r.Parti.ElencoScadenze.size(); ++i) {
        const QDate scadenza = Lavorativo(std::max(r.Parti.ElencoScadenze.at(i).DataScadenza, data));
        if (scadenza <= oggi && int(g.bounded(100)) < PagateSuCento)
            generaditta::dettaglio::Paga(ctx, r, i, scadenza);
    }
    const RegistrazioneScritta scritta = r.Scrivi(s, ctx);
    if (scritta.Rifiuto)
        Rifiutato(r.Descrizione, {*scritta.Rifiuto});
}

// Each article brought back to `scorta` pieces by a load from its supplier at its net cost, as
// the stock window books it, each supplier's goods on an invoice of its own registered on the
// goods template: the books buy what the warehouse received. Returns the invoices registered.
int Carico(Scrittura& s, Contesto& ctx, Domande& si, QRandomGenerator& g, const QDate& data, const QList<Comprato>& articoli, int scorta,
           qint32 modelloMerci, const QDate& oggi)
{
    const QString numero = QStringLiteral("FA%1/%2").arg(data.dayOfYear()).arg(data.year() % 100, 2, 10, QLatin1Char('0'));
    QMap<qint32, qint64> centesimi;
    for (const Comprato& a : articoli) {
        const int giacenza = int(std::floor(s.Valore(QStringLiteral("SELECT Giacenza FROM Magazzino WHERE Codice = ?"), {a.codice}).toDouble()));
        const int quantita = scorta - giacenza;
        if (quantita <= 0)
            continue;
        modCaricoScarico::CaricoScarico m;
        m.carico = true;
        m.CodArt = a.codice;
        m.articoloValido = true;
        m.Quantita = QString::number(quantita);
        m.IdCliFor = QString::number(a.fornitore);
        m.NDocumento = numero;
        m.DataMovimento = m.DataDocumento = Data(data);
        m.PrezzoListino = modValoriMagazzino::Testo(a.listino);
        m.Sc1 = QStringLiteral("10");
        m.PrezzoNetto = modValoriMagazzino::Testo(a.netto);
        Controlla(QStringLiteral("Carico ") + a.codice, m.Valida(si));
        Esiti avvisi;
        modCaricoScarico::Registra(s, ctx, m, Data(data), avvisi);
        // The supplier's invoice rounds each row to the cent.
        const std::optional<decimale::Intero> riga =
            decimale::Riscala(decimale::Prodotto(a.netto, decimale::Numero{quantita, 0}), 2, decimale::Regola::MetaLontanoDaZero);
        if (!riga)
            throw std::runtime_error("importo del carico fuori misura");
        centesimi[a.fornitore] += qint64(*riga);
    }
    for (auto it = centesimi.cbegin(); it != centesimi.cend(); ++it)
        Acquisto(s, ctx, g, modelloMerci, it.key(), data, numero, {{22, Euro(it.value())}}, oggi);
    return int(centesimi.size());
}

// The month's rent of the premises; January's invoice also passes on half the registration tax
// of the lease, outside the scope of VAT.
void Affitto(Scrittura& s, Contesto& ctx, QRandomGenerator& g, qint32 modello, qint32 locatore, const QDate& data, const QDate& oggi)
{
    QList<std::pair<qint32, Importo>> righe = {{22, Euro(180000)}};
    if (data.month() == 1)
        righe.append({15, Euro(Quota(180000 * 12, 50))});
    Acquisto(s, ctx, g, modello, locatore, data, QStringLiteral("%1/%2").arg(data.month()).arg(data.year()), righe, oggi);
}

// The month's electricity and water bill.
void Bolletta(Scrittura& s, Contesto& ctx, QRandomGenerator& g, qint32 modello, qint32 fornitore, const QDate& data, const QDate& oggi)
{
    const Importo importo = generaditta::dettaglio::Caso(g, 180, 420);
    const QString numero = QStringLiteral("E%1%2").arg(data.year() % 100, 2, 10, QLatin1Char('0')).arg(data.month(), 2, 10, QLatin1Char('0'));
    Acquisto(s, ctx, g, modello, fornitore, data, numero, {{10, importo}}, oggi);
}

// A day's takings on the takings template.
void Corrispettivi(Scrittura& s, Contesto& ctx, QRandomGenerator& g, qint32 modello, const QDate& data)
{
    ctx.DataProposta = data;
    RegistrazioneIVA r = RegistrazioneIVA::Nuova(ctx);
    r.ApplicaModello(ctx, modello);
    RigaIVA& iva = r.Parti.RigheIVA[0];
    iva.Imponibile = generaditta::dettaglio::Caso(g, 200, 2500);
    modRigheIVA::ImpostaDaImponibileRiga(ctx.Db(), iva, contabilita::Moneta::Euro);
    r.ImportoTotale = r.Totali(ctx).Totale();
    r.DataDocumento.reset();
    r.Scadenze = false;
    r.Descrizione = r.Parti.ModelloInUso.Descrizione + QStringLiteral(" del ") + Data(data);
    r.RigheDaModello(ctx);
    const RegistrazioneScritta scritta = r.Scrivi(s, ctx);
    if (scritta.Rifiuto)
        Rifiutato(r.Descrizione, {*scritta.Rifiuto});
}

// A journal article without VAT: rows of account, Dare and Avere; the header names the one
// account of a side, or "DIVERSI".
void Articolo(Scrittura& s, const contabilita::ContestoContabile& cctx, const QDate& data, const QString& descrizione,
              const QList<std::tuple<const char*, Importo, Importo>>& righe)
{
    TestataGiornale t;
    t.DataArticolo = t.DataCompetenza = data;
    t.Tipo = QStringLiteral("D");
    t.Descrizione = descrizione;
    QList<RigaGiornale> r;
    Importo totale;
    int dare = 0, avere = 0;
    for (const auto& [conto, d, a] : righe) {
        if (d.Zero() && a.Zero())
            continue;
        RigaGiornale riga;
        riga.idConto = T(conto);
        modGiornale::ImpostaDare(riga, d, contabilita::Moneta::Euro);
        modGiornale::ImpostaAvere(riga, a, contabilita::Moneta::Euro);
        if (!d.Zero())
            t.ContoDare = ++dare == 1 ? riga.idConto : QStringLiteral("DIVERSI");
        if (!a.Zero())
            t.ContoAvere = ++avere == 1 ? riga.idConto : QStringLiteral("DIVERSI");
        totale += d;
        r << riga;
    }
    t.ImportoEuro = totale;
    modGiornale::ScriviArticoloGiornale(s, cctx, t, r);
}

// The firm's start: the partners' capital paid in, most of it into the bank.
void Apertura(Scrittura& s, const contabilita::ContestoContabile& cctx, const QDate& data)
{
    Articolo(s, cctx, data, QStringLiteral("Apertura dei conti: capitale sociale versato"),
             {{"001.001.001", Euro(200000), {}}, {"001.001.002", Euro(9800000), {}}, {"003.001.001", {}, Euro(10000000)}});
}

// The month's payroll of the two employees (December's with the thirteenth month): gross pay and
// the firm's contributions as costs; the employees' contributions and income tax withheld; the
// net paid from the bank the same day.
void Stipendi(Scrittura& s, const contabilita::ContestoContabile& cctx, const QDate& data)
{
    const qint64 lordo = data.month() == 12 ? 880000 : 440000;
    const qint64 oneri = Quota(lordo, 3000), contributi = Quota(lordo, 919), irpef = Quota(lordo - contributi, 2000);
    const qint64 netto = lordo - contributi - irpef;
    const QString mese = QLocale(QLocale::Italian).monthName(data.month()) + QLatin1Char(' ') + QString::number(data.year());
    Articolo(s, cctx, data, QStringLiteral("Stipendi di ") + mese,
             {{"004.003.001", Euro(lordo), {}},
              {"004.003.002", Euro(oneri), {}},
              {"002.003.001", {}, Euro(netto)},
              {"002.002.002", {}, Euro(irpef)},
              {"002.003.002", {}, Euro(oneri + contributi)}});
    Articolo(s, cctx, data, QStringLiteral("Pagamento stipendi di ") + mese, {{"002.003.001", Euro(netto), {}}, {"001.001.002", {}, Euro(netto)}});
}

// The F24 is paid on the 16th, or on the next working day when the 16th is not one.
QDate GiornoF24(int anno, int mese) { return Lavorativo(QDate(anno, mese, 16)); }

// A quarter's VAT to pay by the F24 of its day.
struct VersamentoIva {
    QDate data;
    Importo importo;
    QString trimestre;  // "primo trimestre 2024"
};

// The month's F24: the tax withheld in the month before (salaries and the adviser's fees),
// the contributions owed for it and the VAT of a quarter due that day, paid from the bank.
// Returns whether there was anything to pay.
bool F24(Scrittura& s, const contabilita::ContestoContabile& cctx, const QDate& data, const std::optional<VersamentoIva>& iva)
{
    const QDate inizio = QDate(data.year(), data.month(), 1).addMonths(-1), fine = QDate(data.year(), data.month(), 1).addDays(-1);
    const auto maturato = [&](const char* conto) {
        return Importo::DaDecimillesimi(
            s.Valore(QStringLiteral("SELECT COALESCE(SUM(r.ImportoAvereEuro), 0) FROM GiornaleRighe r JOIN GiornaleTestata t "
                                    "ON t.idTestata = r.idTestata WHERE r.idConto = ? AND t.DataCompetenza BETWEEN ? AND ?"),
                     {T(conto), inizio.toString(Qt::ISODate), fine.toString(Qt::ISODate)})
                .toLongLong());
    };
    const Importo ritenute = maturato("002.002.002"), contributi = maturato("002.003.002");
    const Importo versamentoIva = iva ? iva->importo : Importo();
    if (ritenute.Zero() && contributi.Zero() && versamentoIva.Zero())
        return false;
    Articolo(s, cctx, data,
             QStringLiteral("Pagamento F24 di ") + QLocale(QLocale::Italian).monthName(inizio.month()) + QLatin1Char(' ')
                 + QString::number(inizio.year()) + (iva ? QStringLiteral(" e IVA ") + iva->trimestre : QString()),
             {{"002.002.002", ritenute, {}},
              {"002.003.002", contributi, {}},
              {ContoErarioIva, versamentoIva, {}},
              {"001.001.002", {}, ritenute + contributi + versamentoIva}});
    return true;
}

// The quarter ending on `fine` settled as the settlement window settles it, with the amounts
// carried from the quarter before (into a new year as the user types them in its first
// settlement) and the window's proposals, printed as definitive; then its entry: the quarter's VAT
// moved from the VAT accounts to the treasury's, with the interest of a quarterly payer. Returns
// what is left to pay, to the cent as the F24 pays it, and that F24's day.
std::optional<VersamentoIva> LiquidazioneIva(Scrittura& s, Contesto& ctx, const contabilita::ContestoContabile& cctx, const QDate& fine,
                                             modLiquidazioneIVA::Esito& riportato)
{
    const QDate inizio = QDate(fine.year(), fine.month(), 1).addMonths(-2);
    modLiquidazioneIVA::Parametri p;
    p.CreditoPrec = riportato.Credito;
    p.DebitoPrec = riportato.Debito;
    p.Arrotondamento = riportato.Arrotondamento;
    p.ImportoMinimo = Euro(2582);
    p.InteressiTrim = Importo::DaUnita(1);
    p.TestoInteressi = QStringLiteral("1");
    p.Trimestrale = true;
    p.NRegistri = std::max<int>(1, ctx.Opzioni.NRegistriIVA);
    const QList<modLiquidazioneIVA::TotaliRegistro> totali = modLiquidazioneIVA::CalcolaTotali(ctx, inizio, fine);
    QTemporaryDir cartella;
    modStampa::FileStampa stampa;
    if (!cartella.isValid() || !stampa.ApriFileStampa(cartella.filePath(QStringLiteral("liquidazione.txt"))))
        throw std::runtime_error("stampa della liquidazione IVA non aperta");
    const modLiquidazioneIVA::Esito e = modLiquidazioneIVA::ScriviLiquidazione(stampa, p, totali);
    if (!stampa.ChiudiFileStampa())
        throw std::runtime_error("stampa della liquidazione IVA non scritta");
    modLiquidazioneIVA::MemorizzaLiquidazioneDefinitiva(s, fine.year(), fine, e);
    riportato = e;

    Importo debito, credito;
    for (const modLiquidazioneIVA::TotaliRegistro& t : totali) {
        debito += t.Vendite - t.VenditeNoteAccredito + t.Corrispettivi - t.CorrispettiviNoteAccredito;
        credito += t.Acquisti - t.AcquistiNoteAccredito;
    }
    const Importo interessi = e.Interessi.Arrotonda(2);
    const Importo erario = debito - credito + interessi;  // owed to the treasury when positive
    const QString trimestre = modLiquidazioneIVA::NomeTrimestre(inizio).toLower();
    if (!debito.Zero() || !credito.Zero())
        Articolo(s, cctx, fine, QStringLiteral("Liquidazione IVA ") + trimestre,
                 {{"002.002.001", debito, {}},
                  {"001.003.001", {}, credito},
                  {ContoInteressiIva, interessi, {}},
                  {ContoErarioIva, erario.Segno() < 0 ? -erario : Importo(), erario.Segno() > 0 ? erario : Importo()}});
    if (e.Versamento.Zero())
        return std::nullopt;
    // The F24 of the second month after the quarter; the last quarter's in March.
    const QDate giorno = fine.month() == 12 ? GiornoF24(fine.year() + 1, 3) : GiornoF24(fine.year(), fine.month() + 2);
    return VersamentoIva{giorno, e.Versamento.Arrotonda(2), trimestre};
}

// Clients paying in two instalments are charged 1% of the goods for the deferral, a financial
// service exempt from VAT.
void InteressiDilazione(Contesto& ctx, qint32 cliente, VociDocumento& voci)
{
    const bool dilazionato = ctx.Db()
                                 .Valore(QStringLiteral("SELECT COUNT(*) FROM CliFor c JOIN CondPag p ON p.idCondPag = c.idCondPag "
                                                        "WHERE c.idCliFor = ? AND p.Descrizione = ?"),
                                         {cliente, T(TerminiDilazionati)})
                                 .toLongLong()
                             > 0;
    if (!dilazionato)
        return;
    qint64 merce = 0;
    for (const RigaDocumento& r : voci)
        if (const std::optional<decimale::Intero> c =
                decimale::Riscala(decimale::Prodotto(r.Quantita, r.Prezzo), 2, decimale::Regola::MetaLontanoDaZero))
            merce += qint64(*c);
    RigaDocumento interessi;
    interessi.Descrizione = QStringLiteral("Interessi per dilazione di pagamento");
    interessi.Quantita = decimale::Numero{1, 0};
    interessi.Prezzo = decimale::Numero{Quota(merce, 100), 2};
    interessi.IdTabIVA = 8;
    voci << interessi;
}

// A sale at the counter of two or three articles, unloaded at the day's date as its closing does.
void VenditaAlBanco(Scrittura& s, Contesto& ctx, QRandomGenerator& g, const QDate& data, const QList<Comprato>& articoli)
{
    ctx.Sessione.DataDiLavoro = ctx.DataProposta = data;
    VenditaDettaglio::ListaVendita lista;
    const int n = 2 + int(g.bounded(2));
    for (int i = 0; i < n; ++i) {
        DatiArticoloT a;
        a.FasciaDiPrezzo = QStringLiteral("1");
        modLetture::LeggiArticolo(ctx, a, articoli.at(int(g.bounded(articoli.size()))).codice, QVariant());
        Controlla(QStringLiteral("Vendita al dettaglio"),
                  VenditaDettaglio::Aggiungi(ctx, lista, VenditaDettaglio::RigaArticolo(ctx, a, QString::number(1 + g.bounded(3)), {}, true)));
    }
    Esiti avvisi;
    VenditaDettaglio::Scarica(s, ctx, lista, avvisi);
}

// A fee of the adviser registered on the consulting template and paid at its due date, net of
// the 20% withheld, which goes to the withholding account.
void Parcella(Scrittura& s, Contesto& ctx, const generaditta::Anagrafica& a, qint32 consulente, qint32 condizione, const QDate& data,
              const QDate& oggi)
{
    ctx.DataProposta = data;
    RegistrazioneIVA r = RegistrazioneIVA::Nuova(ctx);
    r.ApplicaModello(ctx, a.modelli.acquisti.at(2));
    r.IdCliForDocumento = consulente;
    RigaIVA& iva = r.Parti.RigheIVA[0];
    iva.Imponibile = Importo::DaDecimillesimi(qint64(900) * 10000);
    modRigheIVA::ImpostaDaImponibileRiga(ctx.Db(), iva, contabilita::Moneta::Euro);
    r.ImportoTotale = r.Totali(ctx).Totale();
    r.NDocumento = QStringLiteral("%1/%2").arg(data.month()).arg(data.year());
    r.DataDocumento = data;
    r.idCondPag = condizione;
    r.CalcolaScadenze(ctx);
    r.Descrizione = QStringLiteral("Parcella ") + r.NDocumento;
    r.RigheDaModello(ctx);
    const Importo ritenuta = Importo::DaDecimillesimi(qint64(180) * 10000);
    for (int i = 0; i < r.Parti.ElencoScadenze.size(); ++i) {
        const Scadenza& sc = r.Parti.ElencoScadenze.at(i);
        const QDate pagata = Lavorativo(sc.DataScadenza);
        if (pagata > oggi)
            continue;
        TestataGiornale t;
        t.Tipo = QStringLiteral("M");
        t.DataArticolo = t.DataCompetenza = pagata;
        t.Descrizione = QStringLiteral("Pagamento parcella ") + r.NDocumento;
        t.ContoDare = QStringLiteral("002.001.001");
        t.ContoAvere = QStringLiteral("DIVERSI");
        t.ImportoEuro = sc.Importo;
        QList<RigaGiornale> righe(3);
        righe[0].idConto = QStringLiteral("002.001.001");
        righe[1].idConto = QStringLiteral("001.001.002");
        righe[2].idConto = QStringLiteral("002.002.002");
        modGiornale::ImpostaDare(righe[0], sc.Importo, contabilita::Moneta::Euro);
        modGiornale::ImpostaAvere(righe[1], sc.Importo - ritenuta, contabilita::Moneta::Euro);
        modGiornale::ImpostaAvere(righe[2], ritenuta, contabilita::Moneta::Euro);
        DomandePolitica no(false);
        r.PagaScadenza(ctx, i, t, righe, no);
    }
    const RegistrazioneScritta scritta = r.Scrivi(s, ctx);
    if (scritta.Rifiuto)
        Rifiutato(r.Descrizione, {*scritta.Rifiuto});
}

// The cash of the takings, but for some change, paid into the bank at the end of a month.
void Versamento(Scrittura& s, const contabilita::ContestoContabile& cctx, const QDate& data)
{
    const QString cassa = QStringLiteral("001.001.001"), banca = QStringLiteral("001.001.002");
    const qint64 saldo = s.Valore(QStringLiteral("SELECT COALESCE(SUM(r.ImportoDareEuro - r.ImportoAvereEuro), 0) FROM GiornaleRighe r "
                                                 "JOIN GiornaleTestata t ON t.idTestata = r.idTestata WHERE r.idConto = ? "
                                                 "AND t.DataCompetenza <= ?"),
                                  {cassa, data.toString(Qt::ISODate)})
                             .toLongLong();
    // Whole hundreds of euro, leaving at least five hundred in the till.
    const qint64 centinaia = (saldo / 10000 - 500) / 100;
    if (centinaia <= 0)
        return;
    const Importo importo = Importo::DaUnita(centinaia * 100);
    TestataGiornale t;
    t.DataArticolo = t.DataCompetenza = data;
    t.Tipo = QStringLiteral("D");
    t.Descrizione = QStringLiteral("Versamento incassi del mese");
    t.ContoDare = banca;
    t.ContoAvere = cassa;
    t.ImportoEuro = importo;
    QList<RigaGiornale> righe(2);
    righe[0].idConto = banca;
    righe[1].idConto = cassa;
    modGiornale::ImpostaDare(righe[0], importo, contabilita::Moneta::Euro);
    modGiornale::ImpostaAvere(righe[1], importo, contabilita::Moneta::Euro);
    modGiornale::ScriviArticoloGiornale(s, cctx, t, righe);
}

// The clients' due dates a month past, collected on the day they fell due as the payments
// window posts them, but for those the bank collects by receipt: those stay open for the
// receipts window.
void Incassi(db::Connessione& c, Contesto& ctx, Domande& si, QRandomGenerator& g, const QDate& oggi)
{
    std::optional<pagamenti::VoceModello> modello;
    for (const pagamenti::VoceModello& m : pagamenti::ModelliPerLato(c, pagamenti::Lato::Vendite))
        if (m.descrizione == QLatin1String("Incasso da cliente"))
            modello = m;
    if (!modello)
        throw std::runtime_error("modello di incasso non trovato");
    const QList<pagamenti::ScadenzaAperta> aperte = pagamenti::ScadenzeAperte(c, pagamenti::Lato::Vendite);
    Unita(c, [&](Scrittura& s) {
        for (const pagamenti::ScadenzaAperta& sc : aperte) {
            const bool ricevuta = s.Valore(QStringLiteral("SELECT COALESCE(p.RicevutaBancaria, 0) FROM PrimanotaDocumenti d "
                                                          "JOIN CondPag p ON p.idCondPag = d.idCondPag WHERE d.idPrimanota = ?"),
                                           {sc.idPrimanota})
                                      .toBool();
            if (ricevuta || sc.DataScadenza > oggi.addDays(-30) || int(g.bounded(100)) >= PagateSuCento)
                continue;
            const QDate incassata = Lavorativo(sc.DataScadenza);
            generaditta::Sessione(ctx, incassata.year());
            pagamenti::Pagamenti p;
            p.selezionate = {sc};
            p.modello = modello;
            p.data = Data(incassata);
            p.descrizione = QStringLiteral("Incasso fattura ") + sc.NDocumento;
            Controlla(p.descrizione, p.Valida(ctx, si));
            if (!pagamenti::RegistraPagamentiIncassi(s, ctx, p).Registrati())
                throw std::runtime_error("incasso non registrato");
        }
    });
}

// `n` dates spread evenly over the working days from `inizio` to `fine`; over all its days when
// it has none, as a year whose first working day is still to come.
QList<QDate> Date(const QDate& inizio, const QDate& fine, int n)
{
    QList<QDate> giorni;
    for (QDate d = inizio; d <= fine; d = d.addDays(1))
        if (GiornoLavorativo(d))
            giorni << d;
    for (QDate d = inizio; giorni.isEmpty() && d <= fine; d = d.addDays(1))
        giorni << d;
    QList<QDate> d;
    for (int i = 0; i < n; ++i)
        d << giorni.at(qsizetype(qint64(i) * giorni.size() / n));
    return d;
}

}  // namespace

Risultato Genera(db::Connessione& c, const QDate& oggi)
{
    Risultato ris;
    const int anno = oggi.year(), precedente = anno - 1;
    Contesto ctx;
    ctx.PrestaConnessione(&c);
    ctx.Opzioni = modOpzioni::OpzioniPredefinite();
    ctx.Opzioni.MonetaDefault = QStringLiteral("E");
    ctx.Utente.Utente = QStringLiteral("ESEMPIO");
    const contabilita::ContestoContabile cctx{contabilita::Moneta::Euro, ctx.Utente.Utente};
    DomandePolitica si(true);

    generaditta::Parametri p;
    p.PrimoAnno = precedente;
    p.Anni = 2;
    p.Clienti = int(std::size(Clienti));
    p.Fornitori = int(std::size(Fornitori));
    QRandomGenerator g(p.Seme);
    generaditta::Anagrafica a = generaditta::PreparaDitta(ctx, p, g);

    QList<Comprato> articoli;
    QList<qint32> condizioni;
    AltriModelliScritti modelli;
    const qint32 consulente = a.fornitori.at(Consulente), locatore = a.fornitori.at(Locatore), utenze = a.fornitori.at(Utenze);
    Unita(c, [&](Scrittura& s) {
        AltriConti(s, ctx);
        AltriCodiciIva(s, ctx, si);
        const QList<qint32> altre = AltreCondizioni(s, ctx, si);
        condizioni = a.condizioni + altre;
        modelli = AltriModelli(s, ctx);
        const qint32 agente = ScriviAgente(s, ctx, si);
        NomiParti(s, ctx, si, a.clienti, TipoCliFor::Cliente, Clienti, p.Clienti, 1203456780, condizioni, altre.first(), agente);
        NomiParti(s, ctx, si, a.fornitori, TipoCliFor::Fornitore, Fornitori, p.Fornitori, 1607654320, condizioni, altre.first(), {});
        Consulenza(s, ctx, si, consulente, a.condizioni.at(1));
        articoli = ScriviArticoli(s, ctx, si, a.fornitori.mid(0, FornitoriMerci));
        DatiDitta(s, ctx, si, a, modelli.notaAccredito);
    });
    ris.Articoli = articoli.size();
    const qint32 merci = a.modelli.acquisti.at(0), bollette = a.modelli.acquisti.at(3);
    // What each VAT settlement carries to the next, and the quarters' VAT still to pay.
    modLiquidazioneIVA::Esito riportato;
    QList<VersamentoIva> ivaDaVersare;

    // Each year's work in date order, on working days: the opening of the first year, stock loads
    // each quarter with their suppliers' invoices, takings, invoices, the rent, the bills, the
    // adviser's fees, counter sales, salaries, the F24 and the takings paid into the bank, up to
    // today; each quarter's VAT settlement after the rest of its last day, whatever day that is.
    for (int y : {precedente, anno}) {
        generaditta::Sessione(ctx, y);
        const QDate inizio(y, 1, 1), fine = y == anno ? oggi : QDate(y, 12, 31);
        const qint64 giorni = inizio.daysTo(fine) + 1;
        const auto quota = [&](int perAnno) { return std::max<int>(1, int(perAnno * giorni / 365)); };
        enum Genere { AperturaConti, CaricoMerci, Incasso, FatturaEmessa, Locazione, Utenza, ParcellaConsulente, Banco, Paghe, Tributi,
                      VersamentoCassa, Liquidazione };
        QList<std::pair<QDate, Genere>> lavoro;
        if (y == precedente)
            lavoro.append({Lavorativo(inizio), AperturaConti});
        for (int mese = 1; mese <= 12; mese += 3)
            if (const QDate d = Lavorativo(QDate(y, mese, 1)); d <= fine)
                lavoro.append({d, CaricoMerci});
        for (const QDate& d : Date(inizio, fine, quota(CorrispettiviAnno)))
            lavoro.append({d, Incasso});
        // The sort below keeps the invoices' numbers in date order.
        for (const QDate& d : Date(inizio, fine, quota(FattureAnno)))
            lavoro.append({d, FatturaEmessa});
        for (const QDate& d : Date(inizio, fine, quota(VenditeBancoAnno)))
            lavoro.append({d, Banco});
        for (int mese = 1; mese <= 12; ++mese) {
            const QDate primo(y, mese, 1);
            for (const auto& [d, genere] : {std::pair{Lavorativo(primo), Locazione},
                                            std::pair{Lavorativo(primo.addDays(9)), ParcellaConsulente},
                                            std::pair{GiornoF24(y, mese), Tributi}, std::pair{Lavorativo(primo.addDays(19)), Utenza},
                                            std::pair{Lavorativo(primo.addDays(26)), Paghe},
                                            std::pair{Lavorativo(primo.addMonths(1).addDays(-1), false), VersamentoCassa}})
                if (d <= fine)
                    lavoro.append({d, genere});
        }
        for (int mese = 3; mese <= 12; mese += 3)
            if (const QDate d = QDate(y, mese, 1).addMonths(1).addDays(-1); d <= fine)
                lavoro.append({d, Liquidazione});
        std::stable_sort(lavoro.begin(), lavoro.end(), [](const auto& x, const auto& z) { return x.first < z.first; });
        Unita(c, [&](Scrittura& s) {
            for (const auto& [data, genere] : lavoro) {
                ctx.Sessione.DataDiLavoro = QDate(y, 12, 31);
                switch (genere) {
                case AperturaConti:
                    Apertura(s, cctx, data);
                    ++ris.ArticoliGiornale;
                    break;
                case CaricoMerci:
                    ris.RegistrazioniIVA += Carico(s, ctx, si, g, data, articoli, 80, merci, oggi);
                    break;
                case Incasso:
                    Corrispettivi(s, ctx, g, a.modelli.corrispettivi, data);
                    ++ris.RegistrazioniIVA;
                    break;
                case FatturaEmessa: {
                    const qint32 cliente = a.clienti.at(int(g.bounded(p.Clienti)));
                    VociDocumento voci = Righe(ctx, g, cliente, articoli, 2 + int(g.bounded(3)), 5, 40);
                    InteressiDilazione(ctx, cliente, voci);
                    Fattura(s, ctx, si, data, cliente, voci);
                    ++ris.Fatture;
                    break;
                }
                case Locazione:
                    Affitto(s, ctx, g, modelli.affitto, locatore, data, oggi);
                    ++ris.RegistrazioniIVA;
                    break;
                case Utenza:
                    Bolletta(s, ctx, g, bollette, utenze, data, oggi);
                    ++ris.RegistrazioniIVA;
                    break;
                case ParcellaConsulente:
                    Parcella(s, ctx, a, consulente, a.condizioni.at(1), data, oggi);
                    ++ris.RegistrazioniIVA;
                    break;
                case Banco:
                    VenditaAlBanco(s, ctx, g, data, articoli);
                    break;
                case Paghe:
                    Stipendi(s, cctx, data);
                    ris.ArticoliGiornale += 2;
                    break;
                case Tributi: {
                    std::optional<VersamentoIva> iva;
                    for (qsizetype i = 0; i < ivaDaVersare.size(); ++i)
                        if (ivaDaVersare.at(i).data == data) {
                            iva = ivaDaVersare.takeAt(i);
                            break;
                        }
                    ris.ArticoliGiornale += F24(s, cctx, data, iva) ? 1 : 0;
                    break;
                }
                case VersamentoCassa:
                    Versamento(s, cctx, data);
                    break;
                case Liquidazione:
                    if (const std::optional<VersamentoIva> iva = LiquidazioneIva(s, ctx, cctx, data, riportato))
                        ivaDaVersare << *iva;
                    ++ris.ArticoliGiornale;
                    break;
                }
            }
        });
    }

    Incassi(c, ctx, si, g, oggi);

    // Delivery notes and customer orders of the previous year, then quotes of the last twelve months.
    generaditta::Sessione(ctx, precedente);
    const generaditta::BolleOrdini bo = generaditta::GeneraBolleOrdini(ctx, a, precedente, precedente, Bolle, 3, Ordini, true);
    ris.Bolle = bo.bolle;
    ris.Ordini = bo.ordini.size();
    Unita(c, [&](Scrittura& s) { ArticoliNeiDocumenti(s, ctx, g, articoli); });
    Unita(c, [&](Scrittura& s) {
        for (const QDate& d : Date(oggi.addDays(-364), oggi, Preventivi)) {
            generaditta::Sessione(ctx, d.year());
            const qint32 cliente = a.clienti.at(int(g.bounded(p.Clienti)));
            Preventivo(s, ctx, si, d, cliente, Righe(ctx, g, cliente, articoli, 2 + int(g.bounded(3)), 1, 10));
            ++ris.Preventivi;
        }
    });
    return ris;
}

}  // namespace dittaesempio
