#pragma once
// A realistic firm for the benchmarks, made through the program's own routines: accounting and
// VAT years, a chart of accounts, VAT codes, payment terms, entry templates, clients and
// suppliers, registrations with VAT (purchases, sales, takings, a few reverse-charge purchases)
// with their due dates and payments, and journal articles without VAT that bring the last year
// up to the journal rows asked for (1,000,000 takes a few minutes). The work runs in a few large
// units, so the firm file sees one durable commit per unit.
//
//     db::Connessione c(file);
//     generaditta::Parametri p;
//     p.RigheGiornaleUltimoAnno = 1000000;
//     const generaditta::Risultato r = generaditta::Genera(c, p);
//
// Header only: the benchmarks, their tests and the example firm's maker include it.

#include <QDate>
#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include "accounting/ModelloContabile.h"
#include "accounting/RegistrazioneIVA.h"
#include "accounting/modGiornale.h"
#include "accounting/modModelli.h"
#include "core/Contesto.h"
#include "core/EsercizioFiscale.h"
#include "core/Record.h"
#include "core/modErroriCondivisione.h"
#include "core/modTesto.h"
#include "documents/DocumentiSorgente.h"
#include "documents/RegoleBolleOrdini.h"
#include "documents/modDocumenti.h"
#include "masterdata/CliFor.h"
#include "masterdata/CodiceIva.h"
#include "masterdata/CondPag.h"
#include "masterdata/PianoConti.h"
#include "platform/Database.h"
#include "platform/Importo.h"

namespace generaditta {

struct Parametri {
    int PrimoAnno = 2022;
    int Anni = 3;                      // the last is PrimoAnno + Anni - 1
    int RegistrazioniPerAnno = 2000;   // with VAT
    int AcquistoMinimo = 20;           // taxable amount of a purchase, euro
    int AcquistoMassimo = 8000;
    qint64 RigheGiornaleUltimoAnno = 0;  // articles without VAT fill the last year up to this many journal rows
    int Clienti = 200;
    int Fornitori = 100;
    int PagateSuCento = 80;            // due dates paid, per hundred
    int PerUnita = 20000;              // registrations or articles per unit of work
    bool Valida = false;               // run the entry checks on every registration (much slower)
    bool SoloVendite = false;          // every registration a sale of register 1
    bool VenditeDaFatture = false;     // sales come from the invoices: a drawn sale becomes daily takings
    int Bolle = 0;                     // delivery notes spread over the years, made last
    int RigheBolla = 3;                // rows of each delivery note
    bool DueRigheIVA = false;          // a second VAT row (10%) on every registration
    bool PartiteIVA = false;           // a valid VAT number on every party
    quint32 Seme = 20240101;
    bool Tipo2 = false;                // every account classified "AC" (assets, costs) or "PR" (liabilities, revenues)
    int SottocontiSenzaIVA = 0;        // articles without VAT spread over this many sub-accounts of their own (0: the chart's)
    bool AnnoVuotoDopo = false;        // one more year after the last, with no rows but the last year's late payments
    int Articoli = 0;                  // warehouse articles, with their supplier links
    int LegamiPerArticolo = 2;
    qint64 MovimentiMagazzino = 0;     // stock journal rows over the last year
};

struct Risultato {
    int RegistrazioniIVA = 0;
    int ArticoliSenzaIVA = 0;
    qint64 RigheGiornale = 0;           // in the whole firm
    qint64 RigheGiornaleUltimoAnno = 0;  // articles dated (competence) in the last year
    int Bolle = 0;
    int Articoli = 0;
    qint64 LegamiMagazzino = 0;
    qint64 MovimentiMagazzino = 0;
};

// Easter Sunday of a year of the Gregorian calendar, by the computus.
inline QDate Pasqua(int anno)
{
    const int a = anno % 19, b = anno / 100, c = anno % 100, d = b / 4, e = b % 4, f = (b + 8) / 25, g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30, i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7, m = (a + 11 * h + 22 * l) / 451;
    const int n = h + l - 7 * m + 114;
    return QDate(anno, n / 31, n % 31 + 1);
}

// Italy's national holidays: the fixed ones and Easter Monday.
inline bool FestaNazionale(const QDate& d)
{
    static const int feste[][2] = {{1, 1}, {1, 6}, {4, 25}, {5, 1}, {6, 2}, {8, 15}, {11, 1}, {12, 8}, {12, 25}, {12, 26}};
    for (const auto& [mese, giorno] : feste)
        if (d.month() == mese && d.day() == giorno)
            return true;
    return d == Pasqua(d.year()).addDays(1);
}

// Neither a Saturday, a Sunday nor a national holiday.
inline bool GiornoLavorativo(const QDate& d) { return d.dayOfWeek() <= 5 && !FestaNazionale(d); }

// The day itself when it is a working day, otherwise the next one or, when `dopo` is false, the
// one before.
inline QDate Lavorativo(QDate d, bool dopo = true)
{
    while (d.isValid() && !GiornoLavorativo(d))
        d = d.addDays(dopo ? 1 : -1);
    return d;
}

namespace dettaglio {

using modErroriCondivisione::Scrittura;

struct Conto {
    const char* codice;
    const char* descrizione;
    const char* clienteFornitore;
    const char* tipo;
    const char* tipo2;  // "AC" assets and costs, "PR" liabilities and revenues
};

// Mastri and conti first: a level is written after the one above it.
inline const QList<Conto>& Piano()
{
    static const QList<Conto> p = {
        {"001", "Attivo circolante", "A", "SP", "AC"},
        {"001.001", "Disponibilità liquide", "A", "SP", "AC"},
        {"001.001.001", "Cassa", "A", "SP", "AC"},
        {"001.001.002", "Banca c/c", "A", "SP", "AC"},
        {"001.002", "Crediti commerciali", "A", "SP", "AC"},
        {"001.002.001", "Crediti v/clienti", "C", "SP", "AC"},
        {"001.002.002", "Clienti reverse charge", "A", "SP", "AC"},
        {"001.003", "Crediti tributari", "A", "SP", "AC"},
        {"001.003.001", "IVA ns/credito", "A", "SP", "AC"},
        {"002", "Passività", "A", "SP", "PR"},
        {"002.001", "Debiti commerciali", "A", "SP", "PR"},
        {"002.001.001", "Debiti v/fornitori", "F", "SP", "PR"},
        {"002.002", "Debiti tributari", "A", "SP", "PR"},
        {"002.002.001", "IVA ns/debito", "A", "SP", "PR"},
        {"002.002.002", "Erario c/ritenute", "A", "SP", "PR"},
        {"002.003", "Debiti v/personale", "A", "SP", "PR"},
        {"002.003.001", "Dipendenti c/retribuzioni", "A", "SP", "PR"},
        {"002.003.002", "Enti previdenziali", "A", "SP", "PR"},
        {"002.004", "Conti transitori", "A", "SP", "PR"},
        {"002.004.001", "Transitorio reverse charge", "A", "SP", "PR"},
        {"003", "Patrimonio netto", "A", "SP", "PR"},
        {"003.001", "Capitale", "A", "SP", "PR"},
        {"003.001.001", "Capitale sociale", "A", "SP", "PR"},
        {"004", "Costi", "A", "CE", "AC"},
        {"004.001", "Acquisti", "A", "CE", "AC"},
        {"004.001.001", "Merci c/acquisti", "A", "CE", "AC"},
        {"004.001.002", "Materie prime", "A", "CE", "AC"},
        {"004.002", "Servizi", "A", "CE", "AC"},
        {"004.002.001", "Consulenze", "A", "CE", "AC"},
        {"004.002.002", "Utenze", "A", "CE", "AC"},
        {"004.002.003", "Affitti passivi", "A", "CE", "AC"},
        {"004.003", "Personale", "A", "CE", "AC"},
        {"004.003.001", "Salari e stipendi", "A", "CE", "AC"},
        {"004.003.002", "Oneri sociali", "A", "CE", "AC"},
        {"005", "Ricavi", "A", "CE", "PR"},
        {"005.001", "Vendite", "A", "CE", "PR"},
        {"005.001.001", "Merci c/vendite", "A", "CE", "PR"},
        {"005.001.002", "Prestazioni di servizi", "A", "CE", "PR"},
    };
    return p;
}

inline QString T(const char* s) { return QString::fromUtf8(s); }

// A valid VAT number made from a number: a serial of seven digits, the code of an office that
// gives VAT numbers (001 to 100, 120, 121, 888, 999) and the one check digit the program's own
// check accepts. Numbers below a billion give different VAT numbers.
inline QString PartitaIvaDiProva(qint64 n)
{
    static const QList<int> uffici = [] {
        QList<int> u;
        for (int i = 1; i <= 100; ++i)
            u << i;
        return u << 120 << 121 << 888 << 999;
    }();
    const qint64 k = n < 0 ? -n : n;
    const QString base = QStringLiteral("%1%2")
                             .arg(k / uffici.size() % 9999999 + 1, 7, 10, QLatin1Char('0'))
                             .arg(uffici.at(int(k % uffici.size())), 3, 10, QLatin1Char('0'));
    for (char cifra = '0'; cifra <= '9'; ++cifra)
        if (modTesto::PartitaIvaValida(base + QLatin1Char(cifra)))
            return base + QLatin1Char(cifra);
    return {};
}

// An amount between `min` and `max` euro, to the cent.
inline Importo Caso(QRandomGenerator& g, int min, int max)
{
    return Importo::DaDecimillesimi(qint64(g.bounded(min * 100, max * 100 + 1)) * 100);
}

// The last accounting year recorded: the empty one after the last when asked for.
inline int UltimoAnnoRegistrato(const Parametri& p) { return p.PrimoAnno + p.Anni - (p.AnnoVuotoDopo ? 0 : 1); }

inline void Anni(Scrittura& s, Contesto& ctx, const Parametri& p)
{
    for (int a = p.PrimoAnno; a <= UltimoAnnoRegistrato(p); ++a)
        for (const char* tipo : {"C", "I"}) {
            EsercizioFiscale e;
            e.tipo = T(tipo);
            e.Anno = QString::number(a);
            e.DataIni = QDate(a, 1, 1).toString(QStringLiteral("dd/MM/yyyy"));
            e.DataFin = QDate(a, 12, 31).toString(QStringLiteral("dd/MM/yyyy"));
            e.Scrivi(s, ctx);
        }
}

// The sub-accounts the articles without VAT spread over: every other one a cost ("004.1xx.zzz"),
// the rest deposits ("001.1xx.zzz"), with their conti.
struct Sottoconti {
    QStringList costi, depositi;
};
inline Sottoconti ScriviSottoconti(Scrittura& s, Contesto& ctx, int n)
{
    Sottoconti sc;
    QString ultimoConto[2];
    for (int i = 0; i < n; ++i) {
        const bool costo = i % 2 == 0;
        const int k = i / 2;
        const QString conto = QStringLiteral("%1.%2").arg(QLatin1String(costo ? "004" : "001")).arg(100 + k / 999);
        PianoConti riga;
        riga.Tipo = costo ? QStringLiteral("CE") : QStringLiteral("SP");
        if (conto != ultimoConto[costo]) {
            ultimoConto[costo] = conto;
            riga.idConto = conto;
            riga.Descrizione = costo ? QStringLiteral("Spese diverse %1").arg(k / 999) : QStringLiteral("Depositi %1").arg(k / 999);
            riga.Scrivi(s, ctx);
        }
        riga.idConto = conto + QStringLiteral(".%1").arg(k % 999 + 1, 3, 10, QLatin1Char('0'));
        riga.Descrizione = (costo ? QStringLiteral("Spesa %1") : QStringLiteral("Deposito %1")).arg(k + 1);
        riga.Scrivi(s, ctx);
        (costo ? sc.costi : sc.depositi) << riga.idConto;
    }
    return sc;
}

// An article without VAT over the sub-accounts: two costs paid from one deposit.
inline qint64 ArticoloSottoconti(Scrittura& s, const contabilita::ContestoContabile& cctx, const QDate& data, QRandomGenerator& g,
                                 const Sottoconti& sc)
{
    TestataGiornale t;
    t.DataArticolo = t.DataCompetenza = data;
    t.Tipo = QStringLiteral("D");
    t.Descrizione = QStringLiteral("Spese varie");
    const Importo a = Caso(g, 10, 2000), b = Caso(g, 10, 2000);
    QList<RigaGiornale> righe(3);
    righe[0].idConto = sc.costi.at(int(g.bounded(sc.costi.size())));
    righe[1].idConto = sc.costi.at(int(g.bounded(sc.costi.size())));
    righe[2].idConto = sc.depositi.at(int(g.bounded(sc.depositi.size())));
    modGiornale::ImpostaDare(righe[0], a, contabilita::Moneta::Euro);
    modGiornale::ImpostaDare(righe[1], b, contabilita::Moneta::Euro);
    modGiornale::ImpostaAvere(righe[2], a + b, contabilita::Moneta::Euro);
    t.ContoDare = QStringLiteral("DIVERSI");
    t.ContoAvere = righe[2].idConto;
    t.ImportoEuro = a + b;
    modGiornale::ScriviArticoloGiornale(s, cctx, t, righe);
    return righe.size();
}

inline void ScriviConti(Scrittura& s, Contesto& ctx, const QList<Conto>& conti)
{
    for (const Conto& c : conti) {
        PianoConti conto;
        conto.idConto = T(c.codice);
        conto.Descrizione = T(c.descrizione);
        conto.ClienteFornitore = T(c.clienteFornitore);
        conto.Tipo = T(c.tipo);
        conto.Tipo2 = T(c.tipo2);
        conto.Scrivi(s, ctx);
    }
}

inline void PianoDeiConti(Scrittura& s, Contesto& ctx) { ScriviConti(s, ctx, Piano()); }

inline void CodiciIva(Scrittura& s, Contesto& ctx)
{
    struct Codice {
        int id;
        const char* descrizione;
        const char* aliquota;
        const char* detraibile;
        bool esente, reverseCharge;
    };
    const Codice codici[] = {{22, "IVA 22%", "22", "100", false, false},
                             {10, "IVA 10%", "10", "100", false, false},
                             {4, "IVA 4%", "4", "100", false, false},
                             {122, "IVA 22% detraibile 40%", "22", "40", false, false},
                             {922, "Reverse charge 22%", "22", "100", false, true},
                             {8, "Esente art. 10", "0", "100", true, false}};
    for (const Codice& c : codici) {
        CodiceIva v;
        v.idTabIVA = QString::number(c.id);
        v.Descrizione = T(c.descrizione);
        v.Aliquota = T(c.aliquota);
        v.PercDetr = T(c.detraibile);
        v.Esente = c.esente;
        v.ReverseCharge = c.reverseCharge;
        v.Scrivi(s, ctx);
    }
}

inline QList<qint32> CondizioniPagamento(Scrittura& s, Contesto& ctx)
{
    struct Condizione {
        const char* descrizione;
        int percentuale[2], giorni[2];
        bool fineMese;
    };
    const Condizione condizioni[] = {{"Rimessa diretta", {100, 0}, {0, 0}, false},
                                     {"30 giorni data fattura", {100, 0}, {30, 0}, false},
                                     {"30/60 giorni fine mese", {50, 50}, {30, 60}, true}};
    QList<qint32> id;
    for (const Condizione& c : condizioni) {
        CondizionePagamento v;
        v.Descrizione = T(c.descrizione);
        for (int i = 0; i < 2 && c.percentuale[i] > 0; ++i) {
            v.Percentuale[i] = QString::number(c.percentuale[i]);
            v.Giorni[i] = QString::number(c.giorni[i]);
            v.FineMese[i] = c.fineMese;
        }
        id << v.Scrivi(s, ctx).chiave;
    }
    return id;
}

struct Modello {
    const char* descrizione;
    const char* tipoIva;
    int codiceIva;  // 0: none
    QList<QStringList> righe;  // account, kind, side
};

// `tipoIva` "A", "V", "C", or "N" for a template without VAT (then `riferimento` says the side
// it posts, "A" or "V", or "N" none); amounts spread by the rows' kinds.
inline qint32 ScriviModello(Scrittura& s, Contesto& ctx, const Modello& m, const char* riferimento = "N", bool notaAccredito = false)
{
    ModelloContabile v = ModelloContabile::Nuovo(QByteArray(m.tipoIva) == "N" ? QStringLiteral("N") : QStringLiteral("I"));
    v.Descrizione = T(m.descrizione);
    v.TipoIVA = T(m.tipoIva);
    v.TipoIVARiferimento = T(riferimento);
    if (m.codiceIva)
        v.idTabIVA = m.codiceIva;
    v.Scadenze = QByteArray(m.tipoIva) == "C" || QByteArray(m.tipoIva) == "N" ? QStringLiteral("N") : QStringLiteral("S");
    v.NotaAccredito = notaAccredito ? QStringLiteral("S") : QStringLiteral("N");
    for (const QStringList& r : m.righe) {
        RigaModello riga = modModelli::InizializzaRigaModello();
        riga.idConto = r.at(0);
        riga.Tipo = r.at(1);
        riga.DareAvere = r.at(2);
        v.Righe << riga;
    }
    return v.Scrivi(s, ctx).chiave;
}

struct Modelli {
    QList<qint32> acquisti, vendite;
    qint32 corrispettivi = 0, reverseCharge = 0;
};

inline Modelli ScriviModelli(Scrittura& s, Contesto& ctx)
{
    const auto tre = [](const char* a, const char* b, const char* c, bool acquisto) {
        return QList<QStringList>{{T(a), QStringLiteral("IMP"), acquisto ? QStringLiteral("D") : QStringLiteral("A")},
                                  {T(b), QStringLiteral("IVA"), acquisto ? QStringLiteral("D") : QStringLiteral("A")},
                                  {T(c), QStringLiteral("TOT"), acquisto ? QStringLiteral("A") : QStringLiteral("D")}};
    };
    Modelli m;
    m.acquisti << ScriviModello(s, ctx, {"Acquisto merci", "A", 22, tre("004.001.001", "001.003.001", "002.001.001", true)})
               << ScriviModello(s, ctx, {"Acquisto materie prime", "A", 4, tre("004.001.002", "001.003.001", "002.001.001", true)})
               << ScriviModello(s, ctx, {"Consulenza", "A", 22, tre("004.002.001", "001.003.001", "002.001.001", true)})
               << ScriviModello(s, ctx, {"Utenze", "A", 10, tre("004.002.002", "001.003.001", "002.001.001", true)})
               << ScriviModello(s, ctx, {"Affitto auto", "A", 122, tre("004.002.003", "001.003.001", "002.001.001", true)});
    m.vendite << ScriviModello(s, ctx, {"Vendita merci", "V", 22, tre("005.001.001", "002.002.001", "001.002.001", false)})
              << ScriviModello(s, ctx, {"Prestazione di servizi", "V", 22, tre("005.001.002", "002.002.001", "001.002.001", false)});
    m.corrispettivi = ScriviModello(s, ctx, {"Corrispettivi giornalieri", "C", 22, tre("005.001.001", "002.002.001", "001.001.001", false)});
    m.reverseCharge = ScriviModello(s, ctx, {"Acquisto in reverse charge", "A", 922, tre("004.001.001", "001.003.001", "002.001.001", true)});
    ScriviModello(s, ctx, {"Stipendi", "N", 0,
                      {{QStringLiteral("004.003.001"), QStringLiteral("NO"), QStringLiteral("D")},
                       {QStringLiteral("004.003.002"), QStringLiteral("NO"), QStringLiteral("D")},
                       {QStringLiteral("002.003.001"), QStringLiteral("NO"), QStringLiteral("A")},
                       {QStringLiteral("002.003.002"), QStringLiteral("NO"), QStringLiteral("A")}}});
    return m;
}

// What the registrations draw from.
struct Anagrafica {
    Modelli modelli;
    QList<qint32> clienti, fornitori, condizioni;
    Sottoconti sottoconti;
};

inline QList<qint32> ScriviParti(Scrittura& s, Contesto& ctx, TipoCliFor tipo, int n, QRandomGenerator& g)
{
    static const QStringList citta = {QStringLiteral("MILANO"), QStringLiteral("TORINO"), QStringLiteral("BOLOGNA"),
                                      QStringLiteral("NAPOLI"), QStringLiteral("FIRENZE"), QStringLiteral("BARI")};
    const bool cliente = tipo == TipoCliFor::Cliente;
    QList<qint32> id;
    for (int i = 1; i <= n; ++i) {
        CliFor p = CliFor::Nuovo(tipo);
        p.nomeAbituale = (cliente ? QStringLiteral("CLIENTE %1") : QStringLiteral("FORNITORE %1")).arg(i, 5, 10, QLatin1Char('0'));
        p.RagioneSociale1 = (cliente ? QStringLiteral("Cliente %1 s.r.l.") : QStringLiteral("Fornitore %1 s.p.a.")).arg(i);
        p.Citta = citta.at(int(g.bounded(citta.size())));
        p.Indirizzo = QStringLiteral("Via Roma %1").arg(i);
        if (cliente)
            // Most clients have no account of their own, so sales post to the template's revenue
            // account; a few have their own revenue account, which replaces it.
            p.idContoCliente = i % 8 == 5 ? QStringLiteral("005.001.002") : QString();
        else
            // A few suppliers have their own cost account, which replaces the template's.
            p.idContoFornitore = i % 7 == 0 ? QStringLiteral("004.002.001") : QString();
        id << p.Scrivi(s, ctx).chiave.idCliFor.toInt();
    }
    return id;
}

inline void Sessione(Contesto& ctx, int anno)
{
    DatiSessioneT& s = ctx.Sessione;
    s.AnnoContabile = s.AnnoIVA = anno;
    s.DataIniContabile = s.DataIniIVA = QDate(anno, 1, 1);
    s.DataFinContabile = s.DataFinIVA = QDate(anno, 12, 31);
    s.DataDiLavoro = QDate(anno, 12, 31);
    s.MonetaEsercizio = QStringLiteral("E");
}

inline void OpzioniReverseCharge(Contesto& ctx)
{
    OpzioniProgrammaT& o = ctx.Opzioni;
    o.MonetaDefault = QStringLiteral("E");
    o.NRegistriIVA = 2;
    o.ReverseCharge = true;
    o.RCRegIva = 2;
    o.RCidConto = QStringLiteral("002.004.001");
    o.RCidContoCliente = QStringLiteral("001.002.002");
    o.RCidContoIvaVendite = QStringLiteral("002.002.001");
    o.RCDescrVendita = QStringLiteral("Autofattura reverse charge");
    o.RCDescrVenditaIncasso = QStringLiteral("Incasso autofattura reverse charge");
    o.RCDescrSenzaIva = QStringLiteral("Giroconto IVA reverse charge");
}

// The payment article of a due date: the party's account against the bank. Its rows name no
// party: a registration's articles reach their party through the registration.
inline void Paga(Contesto& ctx, RegistrazioneIVA& r, int indice, const QDate& data)
{
    const Scadenza& sc = r.Parti.ElencoScadenze.at(indice);
    const bool acquisto = r.TipoIVA == QLatin1String("A");
    const QString parte = acquisto ? QStringLiteral("002.001.001") : QStringLiteral("001.002.001");
    const QString banca = QStringLiteral("001.001.002");
    TestataGiornale t;
    t.Tipo = QStringLiteral("M");
    t.DataArticolo = t.DataCompetenza = data;
    t.Descrizione = (acquisto ? QStringLiteral("Pagamento fattura ") : QStringLiteral("Incasso fattura ")) + r.NDocumento;
    t.ContoDare = acquisto ? parte : banca;
    t.ContoAvere = acquisto ? banca : parte;
    t.ImportoEuro = sc.Importo;
    RigaGiornale dare, avere;
    dare.idConto = t.ContoDare;
    avere.idConto = t.ContoAvere;
    modGiornale::ImpostaDare(dare, sc.Importo, contabilita::Moneta::Euro);
    modGiornale::ImpostaAvere(avere, sc.Importo, contabilita::Moneta::Euro);
    DomandePolitica no(false);
    r.PagaScadenza(ctx, indice, t, {dare, avere}, no);
}

// One registration with VAT dated `data`, made as the entry window makes it.
inline RegistrazioneIVA NuovaRegistrazione(Contesto& ctx, const Parametri& p, const Anagrafica& a, const QDate& data,
                                           QRandomGenerator& g)
{
    const Modelli& m = a.modelli;
    const QList<qint32>& clienti = a.clienti;
    const QList<qint32>& fornitori = a.fornitori;
    const QList<qint32>& condizioni = a.condizioni;
    ctx.DataProposta = data;
    int genere = p.SoloVendite ? 50 : int(g.bounded(100));
    // Sales invoices registered by hand would take numbers in the invoices' own series.
    if (p.VenditeDaFatture && genere >= 44 && genere < 90)
        genere = 90;
    RegistrazioneIVA r = RegistrazioneIVA::Nuova(ctx);
    qint32 modello;
    Importo imponibile;
    if (genere < 44) {  // purchases
        modello = genere == 0 ? m.reverseCharge : m.acquisti.at(int(g.bounded(m.acquisti.size())));
        r.IdCliForDocumento = fornitori.at(int(g.bounded(fornitori.size())));
        imponibile = Caso(g, p.AcquistoMinimo, p.AcquistoMassimo);
    } else if (genere < 90) {
        modello = m.vendite.at(int(g.bounded(m.vendite.size())));
        r.IdCliForDocumento = clienti.at(int(g.bounded(clienti.size())));
        imponibile = Caso(g, 50, 12000);
    } else {
        modello = m.corrispettivi;
        imponibile = Caso(g, 200, 3000);
    }
    r.ApplicaModello(ctx, modello);
    RigaIVA& iva = r.Parti.RigheIVA[0];
    iva.Imponibile = imponibile;
    modRigheIVA::ImpostaDaImponibileRiga(ctx.Db(), iva, contabilita::Moneta::Euro);
    if (p.DueRigheIVA) {
        RigaIVA seconda = modRigheIVA::InizializzaRigaIVA();
        seconda.idTabIVA = 10;
        seconda.Imponibile = Caso(g, 10, 2000);
        modRigheIVA::ImpostaDaImponibileRiga(ctx.Db(), seconda, contabilita::Moneta::Euro);
        r.Parti.RigheIVA << seconda;
    }
    r.ImportoTotale = r.Totali(ctx).Totale();
    if (r.TipoIVA == QLatin1String("V"))
        r.NDocumento = QString::number(r.progrIVA) + QLatin1Char('/') + QString::number(data.year());
    else if (r.TipoIVA == QLatin1String("A"))
        r.NDocumento = QStringLiteral("FA%1").arg(g.bounded(1, 99999));
    // Suppliers date their invoices a few days earlier.
    r.DataDocumento = r.TipoIVA == QLatin1String("A") ? data.addDays(-qint64(g.bounded(0, 8))) : data;
    if (r.TipoIVA == QLatin1String("C")) {
        r.DataDocumento.reset();
        r.Scadenze = false;
    } else {
        r.idCondPag = condizioni.at(int(g.bounded(condizioni.size())));
        r.CalcolaScadenze(ctx);
        // Instalments are rounded one by one: the last takes the cent left over, as a user would.
        Importo dovuto = r.ImportoTotale - (r.ReverseCharge(ctx) ? r.Totali(ctx).TotIVA : Importo());
        for (const Scadenza& sc : r.Parti.ElencoScadenze)
            dovuto -= sc.Importo;
        if (!r.Parti.ElencoScadenze.isEmpty())
            r.Parti.ElencoScadenze.last().Importo += dovuto;
    }
    r.Descrizione = r.Parti.ModelloInUso.Descrizione + QLatin1Char(' ') + r.NDocumento;
    r.RigheDaModello(ctx);
    for (int i = 0; i < r.Parti.ElencoScadenze.size(); ++i)
        if (int(g.bounded(100)) < p.PagateSuCento) {
            // As in the payment window, a payment needs a recorded year: one falling due after
            // the last stays open.
            const QDate pagata = std::max(r.Parti.ElencoScadenze.at(i).DataScadenza, data);
            if (pagata.year() <= UltimoAnnoRegistrato(p))
                Paga(ctx, r, i, pagata);
        }
    return r;
}

// An article without VAT: salaries, rent, bank charges, transfers, of 2 to 6 rows.
inline qint64 ArticoloSenzaIva(Scrittura& s, const contabilita::ContestoContabile& cctx, const QDate& data, QRandomGenerator& g)
{
    TestataGiornale t;
    t.DataArticolo = t.DataCompetenza = data;
    t.Tipo = QStringLiteral("D");
    QList<RigaGiornale> righe;
    const auto riga = [&righe](const char* conto, const Importo& dare, const Importo& avere) {
        RigaGiornale r;
        r.idConto = T(conto);
        modGiornale::ImpostaDare(r, dare, contabilita::Moneta::Euro);
        modGiornale::ImpostaAvere(r, avere, contabilita::Moneta::Euro);
        righe << r;
    };
    const int genere = int(g.bounded(4));
    if (genere == 0) {
        const Importo lordo = Caso(g, 1200, 3500), oneri = Caso(g, 300, 900), ritenute = Caso(g, 150, 700);
        t.Descrizione = QStringLiteral("Stipendi");
        riga("004.003.001", lordo, Importo());
        riga("004.003.002", oneri, Importo());
        riga("002.003.001", Importo(), lordo - ritenute);
        riga("002.002.002", Importo(), ritenute);
        riga("002.003.002", Importo(), oneri);
    } else if (genere == 1) {
        const Importo affitto = Caso(g, 400, 2500);
        t.Descrizione = QStringLiteral("Affitto locali");
        riga("004.002.003", affitto, Importo());
        riga("001.001.002", Importo(), affitto);
    } else if (genere == 2) {
        const Importo contanti = Caso(g, 100, 5000);
        t.Descrizione = QStringLiteral("Versamento in banca");
        riga("001.001.002", contanti, Importo());
        riga("001.001.001", Importo(), contanti);
    } else {
        const Importo f24 = Caso(g, 200, 4000), inps = Caso(g, 100, 2000);
        t.Descrizione = QStringLiteral("Pagamento F24");
        riga("002.002.002", f24, Importo());
        riga("002.003.002", inps, Importo());
        riga("001.001.002", Importo(), f24 + inps);
    }
    // The header names the one account of a side, or "DIVERSI".
    Importo totale;
    int dare = 0, avere = 0;
    for (const RigaGiornale& r : righe) {
        totale += r.ImportoDareEuro;
        if (!r.ImportoDareEuro.Zero())
            t.ContoDare = ++dare == 1 ? r.idConto : QStringLiteral("DIVERSI");
        if (!r.ImportoAvereEuro.Zero())
            t.ContoAvere = ++avere == 1 ? r.idConto : QStringLiteral("DIVERSI");
    }
    t.ImportoEuro = totale;
    modGiornale::ScriviArticoloGiornale(s, cctx, t, righe);
    return righe.size();
}

}  // namespace dettaglio

using dettaglio::Anagrafica;
// The context's session on one year (euro).
using dettaglio::Sessione;

// ---- delivery notes and customer orders ----

// The rows of the benchmarks' documents: "ART0000" ..., quantity 1, 2, ..., price 12,34, 12,35, ...
inline VociDocumento RigheDiProva(int righe)
{
    VociDocumento v;
    for (int i = 0; i < righe; ++i) {
        RigaDocumento r;
        r.Codice = QStringLiteral("ART%1").arg(i, 4, 10, QLatin1Char('0'));
        r.Descrizione = QStringLiteral("Articolo di prova %1").arg(i);
        r.Quantita = decimale::Numero{i + 1, 0};
        r.Prezzo = decimale::Numero{1234 + i, 2};
        r.UM = QStringLiteral("PZ");
        r.IdTabIVA = 22;
        v << r;
    }
    return v;
}

// A delivery note or customer order of `righe` rows for a client, dated `data`, numbered `numero`.
inline modDocumenti::Documento DocumentoCommerciale(TipoDocumento tipo, qint32 numero, const QDate& data, qint32 cliente, int righe)
{
    modDocumenti::Documento d;
    d.Tipo = tipo;
    d.Numero = numero;
    d.Data = data;
    d.IdClifor = cliente;
    if (tipo == TipoDocumento::Ddt) {
        RegoleBolleOrdini::ImpostaDestinazione(d, cliente, false, {});
        RegoleBolleOrdini::ImpostaInizioTrasporto(d, data.toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("08:30"));
        d.Trasporto.Causale = QStringLiteral("Vendita");
        d.Bolla.FatturareDDT = true;
        d.Trasporto.AspBeni = QStringLiteral("Scatole");
        d.Trasporto.ACura = QStringLiteral("M");
        d.Trasporto.NColli = righe;
    }
    d.Voci = RigheDiProva(righe);
    return d;
}

struct BolleOrdini {
    QList<qint32> ordini;  // the customer orders, in number order
    int bolle = 0;
};

// Customer orders of one row in `anno`, then delivery notes of `righe` rows spread over the
// years from `primoAnno` to `anno` in date order (with `lavorativi`, each on its day's working
// day or the next one), each saved through the document record as its window saves it,
// `perUnita` documents to a unit of work.
inline BolleOrdini GeneraBolleOrdini(Contesto& ctx, const dettaglio::Anagrafica& a, int primoAnno, int anno, int bolle, int righe, int ordini,
                                     bool lavorativi = false, int perUnita = 5000)
{
    BolleOrdini r;
    const auto serie = [&](TipoDocumento tipo, int quanti, int primo, int nRighe) {
        const int anni = anno - primo + 1;
        const int perAnno = (quanti + anni - 1) / anni;
        for (int fatti = 0; fatti < quanti;) {
            const int fine = std::min(quanti, fatti + std::max(1, perUnita));
            modErroriCondivisione::EseguiSenzaDomande(ctx.Db(), [&](dettaglio::Scrittura& s) {
                for (int i = fatti; i < fine; ++i) {
                    const int annoDoc = primo + i / perAnno, k = i % perAnno;
                    const QDate giorno = QDate(annoDoc, 1, 1).addDays(qint64(k) * 364 / perAnno);
                    const QDate data = lavorativi ? Lavorativo(giorno) : giorno;
                    const modDocumenti::Documento d =
                        DocumentoCommerciale(tipo, k + 1, data, a.clienti.at(i % a.clienti.size()), nRighe);
                    const modDocumenti::DocumentoScritto w = d.Scrivi(s, ctx);
                    if (tipo == TipoDocumento::OrdineCliente)
                        r.ordini << w.chiave.IdDocumento;
                }
            });
            fatti = fine;
        }
    };
    serie(TipoDocumento::OrdineCliente, ordini, anno, 1);
    serie(TipoDocumento::Ddt, bolle, primoAnno, righe);
    r.bolle = bolle;
    return r;
}

// The firm's tables in one unit of work, on the context's connection: years, chart, VAT codes,
// terms, templates, parties; the context gets the reverse-charge settings.
inline dettaglio::Anagrafica PreparaDitta(Contesto& ctx, const Parametri& p, QRandomGenerator& g)
{
    using namespace dettaglio;
    OpzioniReverseCharge(ctx);
    Anagrafica a;
    modErroriCondivisione::EseguiSenzaDomande(ctx.Db(), [&](Scrittura& s) {
        Anni(s, ctx, p);
        PianoDeiConti(s, ctx);
        CodiciIva(s, ctx);
        a.condizioni = CondizioniPagamento(s, ctx);
        a.modelli = ScriviModelli(s, ctx);
        a.clienti = ScriviParti(s, ctx, TipoCliFor::Cliente, std::max(1, p.Clienti), g);
        a.fornitori = ScriviParti(s, ctx, TipoCliFor::Fornitore, std::max(1, p.Fornitori), g);
        // The firm itself as the client of its reverse-charge sales.
        CliFor rc = CliFor::Nuovo(TipoCliFor::Cliente);
        rc.nomeAbituale = QStringLiteral("AUTOFATTURE");
        rc.RagioneSociale1 = QStringLiteral("Autofatture reverse charge");
        ctx.Opzioni.RCidCliFor = rc.Scrivi(s, ctx).chiave.idCliFor.toInt();
        if (p.SottocontiSenzaIVA > 0)
            a.sottoconti = ScriviSottoconti(s, ctx, p.SottocontiSenzaIVA);
        if (p.Tipo2)
            s.Esegui(QStringLiteral("UPDATE PianoConti SET Tipo2 = CASE WHEN substr(idConto, 1, 3) IN ('001', '004') THEN 'AC' ELSE 'PR' END"));
        if (p.PartiteIVA) {
            int n = 0;
            for (const QList<qint32>* parti : {&a.clienti, &a.fornitori})
                for (const qint32 id : *parti)
                    s.Esegui(QStringLiteral("UPDATE CliFor SET PartitaIVA = ? WHERE idCliFor = ?"), {PartitaIvaDiProva(++n), id});
        }
    });
    return a;
}

// The firm the invoice benchmarks issue on: PreparaDitta, the session on the first year and the
// first sales template as the invoices' template.
inline dettaglio::Anagrafica PreparaDittaFatture(Contesto& ctx, const Parametri& p, QRandomGenerator& g)
{
    dettaglio::Anagrafica a = PreparaDitta(ctx, p, g);
    Sessione(ctx, p.PrimoAnno);
    ctx.Db().Esegui(QStringLiteral("UPDATE DatiAzienda SET ModelloFatturazione = ?"), {a.modelli.vendite.first()});
    return a;
}

// A registration with VAT dated `data` as a user enters it (template, VAT row, due dates, some
// paid), not saved; the context's session must be the date's year (Sessione).
inline RegistrazioneIVA RegistrazioneCasuale(Contesto& ctx, const Parametri& p, const dettaglio::Anagrafica& a, const QDate& data,
                                              QRandomGenerator& g)
{
    return dettaglio::NuovaRegistrazione(ctx, p, a, data, g);
}

// The warehouse: articles in 150 families with list and net costs and four band mark-ups,
// links to the suppliers (the first preferred), and stock movements over the last year, loads
// with their cost and unloads of every kind.
inline void Magazzino(db::Connessione& c, const Parametri& p, const QList<qint32>& fornitori, Risultato& ris, QRandomGenerator& g)
{
    if (p.Articoli <= 0)
        return;
    const auto codice = [](qint64 i) { return QStringLiteral("ART%1").arg(i, 6, 10, QLatin1Char('0')); };
    const int ultimo = p.PrimoAnno + p.Anni - 1;
    for (int fatti = 0; fatti < p.Articoli;) {
        const int fine = std::min(p.Articoli, fatti + std::max(1, p.PerUnita));
        modErroriCondivisione::EseguiSenzaDomande(c, [&](modErroriCondivisione::Scrittura& s) {
            for (int i = fatti; i < fine; ++i) {
                const double listino = 10 + g.bounded(9000) / 100.0;
                s.Esegui(QStringLiteral("INSERT INTO Magazzino (Codice, Famiglia, Descrizione, UM, idTabIVA, PrezzoListino, PrezzoNetto, "
                                        "Giacenza, ScortaMinima, Ricar1, Ricar2, Ricar3, Ricar4, Note2Descr) "
                                        "VALUES (?, ?, ?, 'PZ', 22, ?, ?, ?, 5, 30, 25, 20, 0, 0)"),
                         {codice(i), QStringLiteral("F%1").arg(i % 150, 3, 10, QLatin1Char('0')),
                          QStringLiteral("ARTICOLO %1").arg(i), listino, listino * 0.8, double(g.bounded(100))});
                for (int k = 0; k < p.LegamiPerArticolo && k < fornitori.size(); ++k) {
                    s.Esegui(QStringLiteral("INSERT INTO LinkMagazzinoFornitori (CodiceArticolo, IdClifor, Preferenziale, Sc1, Sc2, Sc3, "
                                            "PrezzoNetto) VALUES (?, ?, ?, 20, 0, 0, ?)"),
                             {codice(i), fornitori.at((i + k * 7) % fornitori.size()), k == 0 ? QStringLiteral("S") : QStringLiteral("N"),
                              listino * 0.8});
                    ++ris.LegamiMagazzino;
                }
                ++ris.Articoli;
            }
        });
        fatti = fine;
    }
    for (qint64 fatti = 0; fatti < p.MovimentiMagazzino;) {
        const qint64 fine = std::min(p.MovimentiMagazzino, fatti + std::max(1, p.PerUnita));
        modErroriCondivisione::EseguiSenzaDomande(c, [&](modErroriCondivisione::Scrittura& s) {
            for (qint64 i = fatti; i < fine; ++i) {
                const QDate data = QDate(ultimo, 1, 1).addDays(i * 365 / p.MovimentiMagazzino);
                const int causale = g.bounded(3) == 0 ? 1 : 2 + int(g.bounded(7));
                s.Esegui(QStringLiteral("INSERT INTO GiornaleMagazzino (Codice, quantita, DataMovimento, DataRegistrazione, idCausale, "
                                        "PrezzoNetto) VALUES (?, ?, ?, ?, ?, ?)"),
                         {codice(g.bounded(p.Articoli)), double(1 + g.bounded(10)), data.toString(Qt::ISODate),
                          data.toString(Qt::ISODate), causale, causale == 1 ? QVariant(5 + g.bounded(5000) / 100.0) : QVariant()});
                ++ris.MovimentiMagazzino;
            }
        });
        fatti = fine;
    }
}

inline Risultato Genera(db::Connessione& c, const Parametri& p)
{
    using namespace dettaglio;
    Risultato ris;
    QRandomGenerator g(p.Seme);
    // The routines work in a context of their own on the caller's connection.
    Contesto ctx;
    ctx.PrestaConnessione(&c);
    const contabilita::ContestoContabile cctx{contabilita::Moneta::Euro, QStringLiteral("GENERATORE")};
    const auto unita = [&c](const auto& op) { modErroriCondivisione::EseguiSenzaDomande(c, [&](Scrittura& s) { op(s); }); };
    const Anagrafica anagrafica = PreparaDitta(ctx, p, g);

    const int ultimo = p.PrimoAnno + p.Anni - 1;
    for (int anno = p.PrimoAnno; anno <= ultimo; ++anno) {
        Sessione(ctx, anno);
        const int giorni = QDate(anno, 1, 1).daysTo(QDate(anno, 12, 31)) + 1;
        for (int fatte = 0; fatte < p.RegistrazioniPerAnno;) {
            const int fine = std::min(p.RegistrazioniPerAnno, fatte + std::max(1, p.PerUnita));
            unita([&](Scrittura& s) {
                for (int i = fatte; i < fine; ++i) {
                    const QDate data = QDate(anno, 1, 1).addDays(qint64(i) * giorni / p.RegistrazioniPerAnno);
                    RegistrazioneIVA r = NuovaRegistrazione(ctx, p, anagrafica, data, g);
                    if (p.Valida) {
                        DomandePolitica si(true);
                        r.Valida(ctx, si);
                    }
                    const RegistrazioneScritta scritta = r.Scrivi(s, ctx);
                    if (scritta.Rifiuto)
                        qFatal("generaditta: %s", qPrintable(*scritta.Rifiuto));
                    ++ris.RegistrazioniIVA;
                }
            });
            fatte = fine;
        }
    }

    // The last year's articles without VAT, until it holds the rows asked for.
    const QDate inizio(ultimo, 1, 1), fine(ultimo, 12, 31);
    const auto righeAnno = [&] {
        return c.Valore(QStringLiteral("SELECT COUNT(*) FROM GiornaleRighe r JOIN GiornaleTestata t ON t.idTestata = r.idTestata "
                                       "WHERE t.DataCompetenza BETWEEN ? AND ?"),
                        {inizio.toString(Qt::ISODate), fine.toString(Qt::ISODate)})
            .toLongLong();
    };
    qint64 righe = righeAnno();
    const qint64 mancano = p.RigheGiornaleUltimoAnno - righe;
    if (mancano > 0) {
        // Spread over the year in date order: three rows per article on average.
        const qint64 stima = std::max<qint64>(1, mancano / 3);
        qint64 k = 0;
        while (righe < p.RigheGiornaleUltimoAnno) {
            unita([&](Scrittura& s) {
                for (int i = 0; i < p.PerUnita && righe < p.RigheGiornaleUltimoAnno; ++i, ++k) {
                    const QDate data = inizio.addDays(std::min<qint64>(k * 365 / stima, inizio.daysTo(fine)));
                    if (!anagrafica.sottoconti.costi.isEmpty()) {
                        righe += ArticoloSottoconti(s, cctx, data, g, anagrafica.sottoconti);
                        ++ris.ArticoliSenzaIVA;
                        continue;
                    }
                    righe += ArticoloSenzaIva(s, cctx, data, g);
                    ++ris.ArticoliSenzaIVA;
                }
            });
        }
    }
    ris.RigheGiornaleUltimoAnno = righe;
    ris.RigheGiornale = c.Valore(QStringLiteral("SELECT COUNT(*) FROM GiornaleRighe")).toLongLong();
    if (p.Bolle > 0)
        ris.Bolle = GeneraBolleOrdini(ctx, anagrafica, p.PrimoAnno, ultimo, p.Bolle, std::max(1, p.RigheBolla), 0).bolle;
    Magazzino(c, p, anagrafica.fornitori, ris, g);
    return ris;
}

}  // namespace generaditta
