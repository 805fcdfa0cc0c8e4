#include "Esempio/DittaEsempio.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "accounting/ContestoContabile.h"
#include "bench/GeneraDitta.h"
#include "core/Contatori.h"
#include "core/modDatiAzienda.h"
#include "core/modOpzioni.h"
#include "documents/modFatture.h"
#include "documents/modImportiRiga.h"
#include "masterdata/CodiceIva.h"
#include "masterdata/CondPag.h"
#include "warehouse/Articolo.h"

namespace dittaesempio {

namespace {

using generaditta::dettaglio::T;
using modErroriCondivisione::Scrittura;

// A year's worth of each kind of work; the current year gets its share up to today.
constexpr int RegistrazioniAnno = 240;
constexpr int FattureAnno = 60;
constexpr int ArticoliGiornaleAnno = 48;
constexpr int PagateSuCento = 85;
constexpr int Bolle = 36;
constexpr int Ordini = 12;
constexpr int Preventivi = 12;

struct Parte {
    const char* nome;
    const char* ragione;
    const char* indirizzo;
    const char* cap;
    const char* citta;
    const char* provincia;
};

const Parte Clienti[] = {
    {"ROSSI EDILIZIA", "Edilizia Rossi s.r.l.", "Via Emilia 120", "40026", "IMOLA", "BO"},
    {"BIANCHI COSTRUZIONI", "Bianchi Costruzioni s.p.a.", "Via Mazzini 8", "41121", "MODENA", "MO"},
    {"VERDI IDRAULICA", "Idraulica Verdi di Verdi Luca", "Via Saffi 33", "47121", "FORLI'", "FC"},
    {"COLOMBO FALEGNAMERIA", "Falegnameria Colombo s.n.c.", "Via dei Mille 5", "42121", "REGGIO EMILIA", "RE"},
    {"FERRARI IMPIANTI", "Impianti Elettrici Ferrari s.r.l.", "Via Po 41", "43121", "PARMA", "PR"},
    {"ESPOSITO GIARDINI", "Giardini Esposito s.r.l.", "Viale Carducci 17", "48121", "RAVENNA", "RA"},
    {"ROMANO RISTRUTTURAZIONI", "Ristrutturazioni Romano s.a.s.", "Via Garibaldi 64", "44121", "FERRARA", "FE"},
    {"RICCI CARPENTERIA", "Carpenteria Ricci s.r.l.", "Via dell'Artigiano 2", "40033", "CASALECCHIO DI RENO", "BO"},
    {"MARINO MANUTENZIONI", "Manutenzioni Marino s.r.l.", "Via Cavour 90", "47921", "RIMINI", "RN"},
    {"GRECO SERRAMENTI", "Serramenti Greco s.n.c.", "Via Matteotti 12", "40017", "SAN GIOVANNI IN PERSICETO", "BO"},
    {"BRUNO TERMOIDRAULICA", "Termoidraulica Bruno s.r.l.", "Via Roma 3", "29121", "PIACENZA", "PC"},
    {"GALLO OFFICINA", "Officina Meccanica Gallo s.r.l.", "Via Bologna 150", "40024", "CASTEL SAN PIETRO TERME", "BO"},
};

// The goods suppliers first, one a family of articles; then utilities, advice and rent.
const Parte Fornitori[] = {
    {"VITERIE LOMBARDE", "Viterie Lombarde s.p.a.", "Via Milano 200", "20099", "SESTO SAN GIOVANNI", "MI"},
    {"UTENSILERIA NORD", "Utensileria Nord s.r.l.", "Via Torino 18", "10093", "COLLEGNO", "TO"},
    {"ELETTROUTENSILI ITALIA", "Elettroutensili Italia s.p.a.", "Via dell'Industria 7", "36100", "VICENZA", "VI"},
    {"COLORIFICIO EMILIANO", "Colorificio Emiliano s.r.l.", "Via Modena 55", "41012", "CARPI", "MO"},
    {"IDROTERMICA VENETA", "Idrotermica Veneta s.r.l.", "Via Padova 81", "35010", "VIGONZA", "PD"},
    {"CONTI MATERIALE ELETTRICO", "Materiale Elettrico Conti s.r.l.", "Via Volta 9", "24126", "BERGAMO", "BG"},
    {"VERDE FORNITURE", "Verde Forniture s.r.l.", "Via dei Campi 4", "37135", "VERONA", "VR"},
    {"SICUREZZA LAVORO", "Sicurezza Lavoro s.r.l.", "Via Brescia 27", "25124", "BRESCIA", "BS"},
    {"MORETTI SERRATURE", "Serrature Moretti s.p.a.", "Via Novara 60", "28021", "BORGOMANERO", "NO"},
    {"ENERGIA SERVIZI", "Energia Servizi s.p.a.", "Viale Berti Pichat 2", "40127", "BOLOGNA", "BO"},
    {"STUDIO FONTANA", "Studio Fontana commercialisti associati", "Via Indipendenza 44", "40121", "BOLOGNA", "BO"},
    {"BARBIERI IMMOBILIARE", "Immobiliare Barbieri s.r.l.", "Via Stalingrado 70", "40128", "BOLOGNA", "BO"},
};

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

// An article as the documents sell it.
struct Venduto {
    QString codice;
    QString descrizione;
    qint64 prezzo;  // euro cents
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

qint64 Percento(qint64 centesimi, int percento) { return (centesimi * (100 + percento) + 50) / 100; }

void AltriCodiciIva(Scrittura& s, Contesto& ctx, Domande& si)
{
    struct Codice {
        int id;
        const char* descrizione;
        const char* aliquota;
        bool CodiceIva::*natura;
    };
    const Codice codici[] = {{5, "IVA 5%", "5", nullptr},
                             {41, "Non imponibile art. 8 c.1 lett. a", "0", &CodiceIva::NonImponibile},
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

void AltriConti(Scrittura& s, Contesto& ctx)
{
    generaditta::dettaglio::ScriviConti(s, ctx, {{"004.002.004", "Spese bancarie", "A", "CE"},
                                                 {"004.002.005", "Trasporti su acquisti", "A", "CE"},
                                                 {"005.002", "Altri ricavi", "A", "CE"},
                                                 {"005.002.001", "Rimborsi spese di trasporto", "A", "CE"}});
}

// Collections and payments, without VAT.
void ModelliIncassiPagamenti(Scrittura& s)
{
    const auto riga = [](const char* conto, const char* lato) {
        return QStringList{T(conto), QStringLiteral("NO"), T(lato)};
    };
    generaditta::dettaglio::ScriviModello(s, {"Incasso da cliente", "N", 0, {riga("001.001.002", "D"), riga("001.002.001", "A")}});
    generaditta::dettaglio::ScriviModello(s, {"Pagamento a fornitore", "N", 0, {riga("002.001.001", "D"), riga("001.001.002", "A")}});
}

// The generator's parties get real names, addresses, VAT numbers and payment terms (the i-th
// party the i-th term, round the list).
void NomiParti(Scrittura& s, Contesto& ctx, Domande& si, const QList<qint32>& id, TipoCliFor tipo, const Parte* parti, int n,
               int primaPartitaIva, const QList<qint32>& condizioni)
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
        p->PartitaIVA = generaditta::dettaglio::PartitaIvaDiProva(primaPartitaIva + i * 104729);
        p->CodiceFiscale = p->PartitaIVA;
        p->PartitaIVADigitata = true;
        p->idCondPag = condizioni.at(i % condizioni.size());
        Controlla(p->RagioneSociale1, p->Valida(ctx, si));
        p->Scrivi(s, ctx);
    }
}

// A hundred articles, ten a family, each bought from its family's supplier at a 10% discount.
QList<Venduto> ScriviArticoli(Scrittura& s, Contesto& ctx, Domande& si, const QList<qint32>& fornitori)
{
    QList<Venduto> venduti;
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
            // Sold at the first band's mark-up on the list cost.
            venduti << Venduto{a.Codice, a.Descrizione, Percento(listino, 40)};
        }
    }
    return venduti;
}

void DatiDitta(Scrittura& s, Contesto& ctx, Domande& si, const generaditta::Anagrafica& a)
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
}

// Two to four different articles, 1 to 10 pieces each, at 22%.
VociDocumento Righe(QRandomGenerator& g, const QList<Venduto>& articoli)
{
    VociDocumento voci;
    const int n = 2 + int(g.bounded(3));
    const int primo = int(g.bounded(articoli.size()));
    for (int i = 0; i < n; ++i) {
        const Venduto& v = articoli.at((primo + i * 37) % articoli.size());
        RigaDocumento r;
        r.Codice = v.codice;
        r.Descrizione = v.descrizione;
        r.Quantita = decimale::Numero{1 + g.bounded(10), 0};
        r.Prezzo = decimale::Numero{v.prezzo, 2};
        r.UM = QStringLiteral("PZ");
        r.IdTabIVA = 22;
        voci << r;
    }
    return voci;
}

// An invoice as the invoice window issues it, numbered as its sales-register progressive.
void Fattura(Scrittura& s, Contesto& ctx, Domande& si, const QDate& data, qint32 cliente, qint32 condizione, const VociDocumento& voci)
{
    ctx.Sessione.DataDiLavoro = ctx.DataProposta = data;
    modFatture::Fattura f = modFatture::Fattura::Nuova(ctx);
    f.Doc.Numero = f.progrIVA;
    f.Doc.Data = data;
    f.Doc.IdClifor = cliente;
    f.Doc.Importi.idCondPag = condizione;
    f.Doc.Voci = voci;
    f.Ricalcola(ctx);
    f.CostruisciGiornale(ctx);
    Controlla(QStringLiteral("Fattura %1").arg(f.Doc.Numero), f.Valida(ctx, si));
    const Fatturazione::FatturaScritta scritta = f.Scrivi(s, ctx);
    if (scritta.registrazione.Rifiuto)
        Rifiutato(QStringLiteral("Fattura %1").arg(f.Doc.Numero), {*scritta.registrazione.Rifiuto});
}

// The header's totals from the rows, as a document window shows them (kinds without amounts
// do not store them).
void Totali(Contesto& ctx, modDocumenti::Documento& d)
{
    const auto aliquote = modImportiRiga::AliquoteDaArchivio(ctx.Db());
    const RiepilogoIVA riepilogo = modImportiRiga::CalcolaRiepilogoIVA(d.Voci, {}, aliquote);
    d.Importi.ImportoVoci = d.Importi.ImportoTotale = modImportiRiga::TotaleImportoRighe(d.Voci, QStringLiteral("E"), false, 1, aliquote);
    d.Importi.ImportoIVA = Importo();
    for (const RigaRiepilogoIVA& r : riepilogo)
        d.Importi.ImportoIVA += r.Imposta;
}

// A quote with its totals, as the quote window saves it.
void Preventivo(Scrittura& s, Contesto& ctx, Domande& si, const QDate& data, qint32 cliente, qint32 condizione, const VociDocumento& voci)
{
    modDocumenti::Documento d;
    d.Tipo = TipoDocumento::Preventivo;
    d.Data = data;
    d.ProponiNumero(ctx.Db());
    d.IdClifor = cliente;
    d.Importi.idCondPag = condizione;
    d.Offerta.ConsegnaPrevista = QStringLiteral("Pronta consegna");
    d.Offerta.ValiditaOfferta = QStringLiteral("30 giorni");
    d.Voci = voci;
    Totali(ctx, d);
    Controlla(QStringLiteral("Preventivo %1").arg(d.Numero), d.Valida(ctx, si));
    d.Scrivi(s, ctx);
}

// The generator's delivery notes and orders sell the articles by their code: their rows take
// the article's description and price.
void ArticoliNeiDocumenti(Scrittura& s, Contesto& ctx, const QList<Venduto>& articoli)
{
    QHash<QString, const Venduto*> perCodice;
    for (const Venduto& v : articoli)
        perCodice.insert(v.codice, &v);
    for (const auto& [tipo, tabella] : {std::pair{TipoDocumento::Ddt, QStringLiteral("TestataBolle")},
                                        std::pair{TipoDocumento::OrdineCliente, QStringLiteral("TestataOrdCli")}}) {
        for (const QVariantList& riga : s.Connessione().Righe(QStringLiteral("SELECT IdDocumento FROM %1").arg(tabella))) {
            std::optional<modDocumenti::Documento> d = modDocumenti::Documento::Leggi(ctx, {tipo, riga.at(0).toInt()});
            if (!d)
                throw std::runtime_error("documento non trovato");
            for (RigaDocumento& r : d->Voci)
                if (const Venduto* v = perCodice.value(r.Codice)) {
                    r.Descrizione = v->descrizione;
                    r.Prezzo = decimale::Numero{v->prezzo, 2};
                }
            Totali(ctx, *d);
            d->Scrivi(s, ctx);
        }
    }
}

// `n` dates spread evenly from `inizio` to `fine`.
QList<QDate> Date(const QDate& inizio, const QDate& fine, int n)
{
    QList<QDate> d;
    const qint64 giorni = inizio.daysTo(fine) + 1;
    for (int i = 0; i < n; ++i)
        d << inizio.addDays(qint64(i) * giorni / n);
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
    p.PagateSuCento = 0;  // paid below, never after today
    p.VenditeDaFatture = true;  // invoice numbers without gaps
    QRandomGenerator g(p.Seme);
    const generaditta::Anagrafica a = generaditta::PreparaDitta(ctx, p, g);

    QList<Venduto> venduti;
    QList<qint32> condizioni;
    Unita(c, [&](Scrittura& s) {
        AltriConti(s, ctx);
        AltriCodiciIva(s, ctx, si);
        condizioni = a.condizioni + AltreCondizioni(s, ctx, si);
        ModelliIncassiPagamenti(s);
        NomiParti(s, ctx, si, a.clienti, TipoCliFor::Cliente, Clienti, p.Clienti, 1203456780, condizioni);
        NomiParti(s, ctx, si, a.fornitori, TipoCliFor::Fornitore, Fornitori, p.Fornitori, 1607654320, condizioni);
        venduti = ScriviArticoli(s, ctx, si, a.fornitori.mid(0, 9));
        DatiDitta(s, ctx, si, a);
    });
    ris.Articoli = venduti.size();

    // Each year's work in date order: registrations with their payments up to today, invoices,
    // salaries, rent and the like.
    for (int y : {precedente, anno}) {
        generaditta::Sessione(ctx, y);
        const QDate inizio(y, 1, 1), fine = y == anno ? oggi : QDate(y, 12, 31);
        const qint64 giorni = inizio.daysTo(fine) + 1;
        const auto quota = [&](int perAnno) { return std::max<int>(1, int(perAnno * giorni / 365)); };
        enum Genere { Registrazione, FatturaEmessa, SenzaIva };
        QList<std::pair<QDate, Genere>> lavoro;
        for (const QDate& d : Date(inizio, fine, quota(RegistrazioniAnno)))
            lavoro.append({d, Registrazione});
        for (const QDate& d : Date(inizio, fine, quota(FattureAnno)))
            lavoro.append({d, FatturaEmessa});
        for (const QDate& d : Date(inizio, fine, quota(ArticoliGiornaleAnno)))
            lavoro.append({d, SenzaIva});
        std::stable_sort(lavoro.begin(), lavoro.end(), [](const auto& x, const auto& z) { return x.first < z.first; });
        Unita(c, [&](Scrittura& s) {
            for (const auto& [data, genere] : lavoro) {
                if (genere == Registrazione) {
                    ctx.Sessione.DataDiLavoro = QDate(y, 12, 31);
                    RegistrazioneIVA r = generaditta::RegistrazioneCasuale(ctx, p, a, data, g);
                    for (int i = 0; i < r.Parti.ElencoScadenze.size(); ++i) {
                        const QDate scadenza = std::max(r.Parti.ElencoScadenze.at(i).DataScadenza, data);
                        if (scadenza <= oggi && int(g.bounded(100)) < PagateSuCento)
                            generaditta::dettaglio::Paga(ctx, r, i, scadenza);
                    }
                    const RegistrazioneScritta scritta = r.Scrivi(s, ctx);
                    if (scritta.Rifiuto)
                        Rifiutato(r.Descrizione, {*scritta.Rifiuto});
                    ++ris.RegistrazioniIVA;
                } else if (genere == FatturaEmessa) {
                    const int k = int(g.bounded(p.Clienti));
                    Fattura(s, ctx, si, data, a.clienti.at(k), condizioni.at(k % condizioni.size()), Righe(g, venduti));
                    ++ris.Fatture;
                } else {
                    generaditta::dettaglio::ArticoloSenzaIva(s, cctx, data, g);
                    ++ris.ArticoliGiornale;
                }
            }
        });
    }

    // Delivery notes and customer orders of the previous year, then quotes of the last twelve months.
    const generaditta::BolleOrdini bo = generaditta::GeneraBolleOrdini(ctx, a, precedente, precedente, Bolle, 3, Ordini);
    ris.Bolle = bo.bolle;
    ris.Ordini = bo.ordini.size();
    Unita(c, [&](Scrittura& s) { ArticoliNeiDocumenti(s, ctx, venduti); });
    Unita(c, [&](Scrittura& s) {
        for (const QDate& d : Date(oggi.addDays(-364), oggi, Preventivi)) {
            generaditta::Sessione(ctx, d.year());
            const int k = int(g.bounded(p.Clienti));
            Preventivo(s, ctx, si, d, a.clienti.at(k), condizioni.at(k % condizioni.size()), Righe(g, venduti));
            ++ris.Preventivi;
        }
    });
    return ris;
}

}  // namespace dittaesempio
