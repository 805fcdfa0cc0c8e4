// Invoices, credit notes and batch-invoiced delivery notes in the firm's currency and in the
// other one, in a euro firm and in a lire firm: each is saved without a refusal, and every
// figure it posts adds up. The document's totals stay its own across the save; in the firm's
// and the year's currency each line of the VAT summary is converted once and the totals are the
// sums of those lines: the stored header, the registration's header (the sum of its VAT rows),
// the journal (Dare = Avere) and the due dates (their sum is the registration's total). The
// printed form shows the window's figures, whose summary lines give the stored header and the
// registration's VAT rows.
#include <QtTest>

#include <QTemporaryDir>

#include "DittaFatture.h"
#include "ModuliDiProva.h"
#include "core/modEsercizi.h"
#include "core/modTesto.h"
#include "documents/ElencoDocumenti.h"
#include "documents/FatturazioneDdt.h"
#include "documents/RegoleBolleOrdini.h"
#include "documents/StampaCartaIntestata.h"
#include "documents/StampaFattura.h"
#include "documents/StampaFatturaAcc.h"
#include "documents/tests/AvvisiProva.h"
#include "documents/tests/FatturazioneDiProva.h"
#include "fiscal/RicevuteBancarie.h"
#include "fiscal/modRegistriIVA.h"

using modFatture::Fattura;

namespace {

enum class Tipo { Fattura, Nota, Bolle };

// Answers Yes and remembers the questions.
class DomandeContate : public Domande {
public:
    bool Chiedi(const QString& domanda) override
    {
        chieste << domanda;
        return true;
    }
    QStringList chieste;
};

Moneta DaLire(bool lire) { return lire ? Moneta::Lire : Moneta::Euro; }

// Document headers store their amounts as plain reals.
Importo Reale(const QVariant& v) { return *Importo::DaDouble(v.toDouble()); }

// One amount of `da` in `a`, to the cent or the lira.
Importo Converti(const Importo& v, Moneta da, Moneta a)
{
    if (da == a)
        return v;
    return da == Moneta::Lire ? modTesto::LireInEuro(v) : modTesto::EuroInLire(v);
}

// The euro firm of the invoice tests, made a lire firm or given a lire year when asked, with
// three-instalment terms by bank receipt whose last instalment takes the remainder and a
// credit-note template.
struct DittaMonete : Ditta {
    qint32 terzi = 0;
    DittaMonete(bool lire, bool annoLire)
    {
        const QString m = lire ? QStringLiteral("L") : QStringLiteral("E");
        ctx.Sessione.MonetaEsercizio = annoLire ? QStringLiteral("L") : QStringLiteral("E");
        ctx.Opzioni.MonetaDefault = m;
        OpzioniProgramma.MonetaDefault = m;
        ctx.Sessione.DataDiLavoro = QDate(2024, 3, 15);
        c().Esegui(QStringLiteral("INSERT INTO CondPag (Descrizione, Percentuale1, Giorni1, FineMese1, Percentuale2, Giorni2, "
                                  "FineMese2, Percentuale3, Giorni3, FineMese3, RicevutaBancaria) VALUES ('Tre rate', 33, 30, 0, 33, 60, 0, 34, 90, 0, 1)"));
        terzi = qint32(c().UltimoId());
        c().Esegui(QStringLiteral("UPDATE CliFor SET idCondPag = ? WHERE idCliFor = ?"), {terzi, cliente});
        ModelloNota();
    }
    Moneta MonetaDitta() const { return Codici::MonetaInUso(ctx.Opzioni.MonetaDefault); }
    QList<QVariantList> Righe(const QString& sql, const QVariantList& v) { return c().Righe(sql, v); }
};

struct Caso {
    bool dittaLire = false;
    bool docLire = false;
    Tipo tipo = Tipo::Fattura;
    bool ivaCompresa = false;
    QString prezzo1, prezzo2;  // at 22 % and at 10 %
    int quantita = 1;          // of the first row
    QString scontoRiga;        // percent, on the first row
    double scontoTestata = 0;
    QString speseBanca;        // in the document's currency
    std::optional<bool> annoLire;  // none: the firm's currency
    // Bank charges as the firm stores them (a client's), and as the document shows them.
    QString speseBancaDitta, speseBancaDocumento;
};

RigaDocumento Voce(const QString& codice, const QString& prezzo, int quantita, qint32 iva, const QString& sconto = QString())
{
    RigaDocumento r;
    r.Codice = codice;
    r.Descrizione = QStringLiteral("Articolo ") + codice;
    r.Quantita = decimale::Numero{quantita, 0};
    r.Prezzo = *decimale::DaTesto(prezzo);
    if (!sconto.isEmpty())
        r.Sconto = *decimale::DaTesto(sconto);
    r.IdTabIVA = iva;
    return r;
}

VociDocumento Voci(const Caso& k)
{
    return {Voce(QStringLiteral("A"), k.prezzo1, k.quantita, 22, k.scontoRiga), Voce(QStringLiteral("B"), k.prezzo2, 1, 10)};
}

// The VAT summary as the invoice computes it, each line converted on its own into `a`, summed.
std::pair<Importo, Importo> LineeConvertite(DittaMonete& d, const Fattura& f, Moneta a)
{
    modImportiRiga::ParametriRiepilogo p;
    p.moneta = Codici::Codice(f.Doc.Moneta);
    p.scontoTestata = f.Doc.Fattura.ScontoAbituale;
    p.prezziIvati = f.Doc.PrezziUnitariIVACompresa;
    p.tipoCalcolo = f.Doc.TipoCalcoloImportoRighe;
    p.spese = f.SpeseBanca() + f.SpeseTrasporto();
    Importo imponibile, iva;
    for (const RigaRiepilogoIVA& l : modImportiRiga::CalcolaRiepilogoIVA(f.Doc.Voci, p, modImportiRiga::AliquoteDaArchivio(d.c()))) {
        imponibile += Converti(l.Imponibile, f.Doc.Moneta, a);
        iva += Converti(l.Imposta, f.Doc.Moneta, a);
    }
    return {imponibile, iva};
}

// One line of the printed VAT summary.
struct LineaStampata {
    qint32 codice = 0;
    Importo imponibile, imposta;
};


// ---- what a document holds outside its VAT lines ----

enum class Impianto { Euro, Lire, EuroAnnoLire };  // the firm's currency, and the year's
enum class Fuori { Nulla, Bolli, SenzaCodice, Entrambi };
enum class Genere { Fattura, Nota, Accompagnatoria, Bolle };
// "Spese banca esenti IVA" off, or on with the firm's exempt code, or on without one.
enum class Esenti { No, ConCodice, SenzaCodice };

struct CasoFuori {
    Impianto impianto = Impianto::Euro;
    bool docLire = false;
    Fuori fuori = Fuori::Nulla;
    Genere genere = Genere::Fattura;
    Esenti esenti = Esenti::No;
};

// The fixture's code for exempt bank charges, at 0 %, and another exempt code.
constexpr qint32 CodiceEsente = 8;
constexpr qint32 AltroEsente = 9;

// A row as typed: price, quantity and VAT code (none: 0).
struct Digitata {
    QString prezzo;
    int quantita = 1;
    qint32 iva = 0;
};

// The figures of a document as the row, summary and invoice rules give them, in its currency:
// each row's amount (price times quantity, to the cent halves away from zero or to the lira
// halves to even), one line per VAT code with the charges on the largest one, each line's VAT
// (to the cent halves away from zero, a fraction of a lira up); stamp duty and the rows without
// a VAT code outside the lines. The fixture's VAT codes 22 and 10 are rates of 22 and 10 %.
struct Attese {
    QList<std::pair<Importo, Importo>> linee;  // taxable, VAT
    QList<qint32> codici;                      // of the lines
    Importo netto, fuori, imponibile, iva;
};

Attese Calcola(const QList<Digitata>& voci, Moneta moneta, const Importo& banca, const Importo& trasporto, const Importo& bolli)
{
    const bool lire = moneta == Moneta::Lire;
    QList<qint32> codici;
    QList<Importo> imponibili;
    Attese a;
    for (const Digitata& v : voci) {
        const Importo prodotto = *Importo::DaTesto(v.prezzo) * v.quantita;
        const Importo importo = lire ? prodotto.ArrotondaPari(0) : prodotto.Arrotonda(2);
        a.netto += importo;
        if (v.iva == 0) {
            a.fuori += importo;
            continue;
        }
        const qsizetype i = codici.indexOf(v.iva);
        if (i < 0) {
            codici << v.iva;
            imponibili << importo;
        } else {
            imponibili[i] += importo;
        }
    }
    qsizetype massimo = 0;
    for (qsizetype i = 1; i < imponibili.size(); ++i)
        if (imponibili.at(i) > imponibili.at(massimo))
            massimo = i;
    imponibili[massimo] += banca + trasporto;
    for (qsizetype i = 0; i < codici.size(); ++i) {
        const Importo imposta = imponibili.at(i).Per(Importo::DaUnita(codici.at(i)).Diviso(Importo::DaUnita(100)));
        a.linee << std::pair{imponibili.at(i), lire ? imposta.ArrotondaPerEccesso(0) : imposta.Arrotonda(2)};
        a.codici << codici.at(i);
        a.iva += a.linee.last().second;
    }
    a.fuori += bolli;
    a.imponibile = a.netto + banca + trasporto + bolli;
    return a;
}

// Exempt bank charges: left out of the lines, they are a line of their own on the firm's exempt
// code without VAT, or without that code outside the lines; either way part of the taxable total.
void BancaEsente(Attese& a, const Importo& banca, bool conCodice)
{
    if (banca.Zero())
        return;
    if (conCodice) {
        a.linee << std::pair{banca, Importo()};
        a.codici << CodiceEsente;
    } else {
        a.fuori += banca;
    }
    a.imponibile += banca;
}

// The lines as "code taxable VAT", each converted once into `in`, by code.
QStringList LineeIn(const Attese& a, Moneta da, Moneta in)
{
    QStringList l;
    for (qsizetype i = 0; i < a.linee.size(); ++i)
        l << QStringLiteral("%1 %2 %3").arg(a.codici.at(i)).arg(Converti(a.linee.at(i).first, da, in).Testo(),
                                                                 Converti(a.linee.at(i).second, da, in).Testo());
    l.sort();
    return l;
}
QStringList RigheIVAScritte(const QList<RigaIVA>& righe)
{
    QStringList l;
    for (const RigaIVA& r : righe)
        l << QStringLiteral("%1 %2 %3").arg(r.idTabIVA).arg(r.Imponibile.Testo(), r.ImportoIVA.Testo());
    l.sort();
    return l;
}

// An amount as printed: thousands dots, decimal comma.
std::optional<Importo> Stampato(QString testo)
{
    return Importo::DaTesto(testo.trimmed().remove(u'.'));
}

// The VAT summary box a form printed: each line's code, taxable amount and VAT, by code.
QStringList LineeStampate(Contesto& ctx, const StampanteRegistrata& s, const QString& tipo, bool riquadri)
{
    const auto importo = [&](int ordinale) {
        const std::optional<QString> t = moduliprova::DatoStampato(ctx, s, tipo, ordinale, riquadri);
        return (t ? Stampato(*t) : std::nullopt).value_or(Importo()).Testo();
    };
    QStringList linee;
    for (int r = 0; r < 4; ++r) {
        const std::optional<QString> c = moduliprova::DatoStampato(ctx, s, tipo, 2100 + 400 * r, riquadri);
        if (c && !c->trimmed().isEmpty())
            linee << QStringLiteral("%1 %2 %3").arg(c->trimmed(), importo(2200 + 400 * r), importo(2400 + 400 * r));
    }
    linee.sort();
    return linee;
}

// The column totals of the sales VAT register of March 2024 (taxable, VAT, total), as printed.
QList<Importo> TotaliRegistroVendite(Contesto& ctx)
{
    QTemporaryDir cartella;
    const QString percorso = cartella.filePath(QStringLiteral("registro.txt"));
    modRegistriIVA::OpzioniRegistro o;
    o.Tipo = QStringLiteral("V");
    o.DataIni = QDate(2024, 3, 1);
    o.DataFin = QDate(2024, 3, 31);
    QString errore;
    if (!modRegistriIVA::ScriviRegistro(ctx, o, percorso, errore))
        return {};
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QStringList righe = QString::fromUtf8(f.readAll()).split(u'\n');
    for (qsizetype i = 0; i + 1 < righe.size(); ++i)
        if (righe.at(i).trimmed().startsWith(QStringLiteral("---------------     ---------------"))) {
            QList<Importo> totali;
            for (const QString& t : righe.at(i + 1).split(u' ', Qt::SkipEmptyParts))
                totali << Stampato(t).value_or(Importo());
            return totali;
        }
    return {};
}

// The amount the letterhead prints after `etichetta` (two words) and the currency on the last page.
std::optional<Importo> RigaCartaIntestata(const StampanteRegistrata& s, const QString& etichetta)
{
    for (const QString& t : s.Testi(s.Pagine()))
        if (const qsizetype i = t.indexOf(etichetta); i >= 0)
            return Stampato(t.mid(i).split(u' ', Qt::SkipEmptyParts).value(3));
    return std::nullopt;
}

// The taxable total and the VAT in `in`: each line converted once, what lies outside them once.
std::pair<Importo, Importo> In(const Attese& a, Moneta da, Moneta in)
{
    Importo imponibile = Converti(a.fuori, da, in), iva;
    for (const auto& [t, v] : a.linee) {
        imponibile += Converti(t, da, in);
        iva += Converti(v, da, in);
    }
    return {imponibile, iva};
}

// A stored price as an amount.
Importo Prezzo(const decimale::Numero& n) { return *Importo::DaTesto(decimale::Testo(n.cifre, n.scala, false)); }

// A journal's rows by account, each one's amount on its side in the year's currency, with the
// two sides' totals.
struct Giornale {
    QMap<QString, Importo> conti;
    Importo dare, avere;
};

Giornale Articolo(const QList<RigaGiornale>& righe, Moneta anno)
{
    Giornale g;
    for (const RigaGiornale& r : righe) {
        const Importo dare = modGiornale::Dare(r, anno), avere = modGiornale::Avere(r, anno);
        g.conti[r.idConto] += dare + avere;
        g.dare += dare;
        g.avere += avere;
    }
    return g;
}

// ---- the exempt bank charges kept with the document ----

// What changes after the save: the option turned the other way, or the firm's exempt code
// removed, set where there was none, or changed to another exempt code.
enum class Dopo { Opzione, CodiceTolto, CodiceMesso, CodiceCambiato, Nulla };

struct CasoEsenti {
    bool prima = false;  // "Spese banca esenti IVA" when the document is saved
    Genere genere = Genere::Fattura;
    bool conCodice = false;  // the firm's exempt code set when the document is saved
    bool vecchio = false;    // stored before the flag was kept: the flag and the code emptied
    Dopo dopo = Dopo::Opzione;
    bool senzaCodice = false;  // stored when the flag but not the code was kept: the code emptied
    // 40,00 at 22 % and 100,00 on the exempt code, the charges not exempt on the larger line, the
    // exempt code's: read as not exempt or as exempt on that code it gives the same VAT rows.
    bool pari = false;
};

// The amounts the letterhead prints after `etichetta` on the last page, the first on each text.
QList<Importo> ImportiDopo(const StampanteRegistrata& s, const QString& etichetta)
{
    QList<Importo> importi;
    for (const QString& t : s.Testi(s.Pagine()))
        if (const qsizetype i = t.indexOf(etichetta); i >= 0)
            for (const QString& parola : t.mid(i + etichetta.size()).split(u' ', Qt::SkipEmptyParts))
                if (const std::optional<Importo> v = Stampato(parola)) {
                    importi << *v;
                    break;
                }
    return importi;
}

// The first of them.
std::optional<Importo> ImportoDopo(const StampanteRegistrata& s, const QString& etichetta)
{
    const QList<Importo> importi = ImportiDopo(s, etichetta);
    return importi.isEmpty() ? std::nullopt : std::optional<Importo>(importi.first());
}

// ---- a document read from a year of another currency ----

struct CasoAnno {
    bool dittaLire = false;
    bool annoLire = false;  // of the year it is booked in: 2001 in lire, 2024 in euro; read from the other
    bool docLire = false;
    Genere genere = Genere::Fattura;
    bool annoEliminato = false;  // the accounting year it is booked in removed before it is read
};

// The firm's calendar year of `anno` chosen in the fiscal-year window on `data`.
void Lavora(Contesto& ctx, const QDate& data)
{
    const int anno = data.year();
    modEsercizi::ImpostaSessione(ctx, data, {anno, QDate(anno, 1, 1), QDate(anno, 12, 31)}, {anno, QDate(anno, 1, 1), QDate(anno, 12, 31)});
}

// The money a stored invoice holds, with its dates: its header, its registration's header, VAT
// rows, due dates and journal rows.
QList<QList<QVariantList>> Registrato(DittaMonete& d, const QString& testata)
{
    return {d.Righe(QStringLiteral("SELECT Data, ImportoVoci, ImportoIVA, ImportoTotale, SpeseBanca, SpeseTrasporto, SpeseBolli, "
                                   "SpeseBancaEsenti FROM %1").arg(testata), {}),
            d.Righe(QStringLiteral("SELECT DataRegistrazione, EsercizioIVA, progrIVA, ImportoTotale, ImportoIVA, Saldato "
                                   "FROM PrimanotaDocumenti"), {}),
            d.Righe(QStringLiteral("SELECT idTabIVA, Imponibile, ImportoIVA FROM PrimanotaIVA ORDER BY 1, 2"), {}),
            d.Righe(QStringLiteral("SELECT DataScadenza, Importo, DataMovimento FROM PrimanotaMovimenti ORDER BY 1"), {}),
            d.Righe(QStringLiteral("SELECT t.DataArticolo, t.Importo, t.ImportoEuro, r.idConto, r.ImportoDare, r.ImportoAvere, "
                                   "r.ImportoDareEuro, r.ImportoAvereEuro FROM GiornaleRighe r JOIN GiornaleTestata t "
                                   "ON t.idTestata = r.idTestata ORDER BY r.NumeroRiga"), {})};
}

}  // namespace

Q_DECLARE_METATYPE(Caso)
Q_DECLARE_METATYPE(CasoFuori)
Q_DECLARE_METATYPE(CasoEsenti)
Q_DECLARE_METATYPE(CasoAnno)

class TestMoneteFatture : public QObject {
    Q_OBJECT

private slots:
    void conti_data();
    void conti();
    void fuoriRigheIVA_data();
    void fuoriRigheIVA();
    void esentiDelDocumento_data();
    void esentiDelDocumento();
    void annoDellaRegistrazione_data();
    void annoDellaRegistrazione();
};

void TestMoneteFatture::conti_data()
{
    QTest::addColumn<Caso>("k");
    const auto caso = [](bool dittaLire, bool docLire, Tipo tipo, bool ivaCompresa, const char* p1, const char* p2, int q,
                         const char* scontoRiga = "", double scontoTestata = 0, const char* banca = "") {
        return Caso{dittaLire, docLire, tipo, ivaCompresa, QString::fromUtf8(p1), QString::fromUtf8(p2), q,
                    QString::fromUtf8(scontoRiga), scontoTestata, QString::fromUtf8(banca), std::nullopt, {}, {}};
    };
    const bool E = false, L = true;
    // Euro firm.
    QTest::newRow("ditta E, doc E") << caso(E, E, Tipo::Fattura, false, "40", "15,50", 2, "", 0, "5");
    QTest::newRow("ditta E, doc E, 4 decimali, sconti") << caso(E, E, Tipo::Fattura, false, "0,1234", "7,777", 997, "7,5", 3);
    QTest::newRow("ditta E, doc L, netti") << caso(E, L, Tipo::Fattura, false, "123457", "45679", 3);
    QTest::newRow("ditta E, doc L, sconti") << caso(E, L, Tipo::Fattura, false, "123457", "45679", 3, "7,5", 3, "5000");
    QTest::newRow("ditta E, doc L, IVA compresa") << caso(E, L, Tipo::Fattura, true, "999999", "12345", 1, "", 2);
    QTest::newRow("ditta E, doc L, 3 decimali") << caso(E, L, Tipo::Fattura, false, "12,345", "1000001", 1000, "5");
    QTest::newRow("ditta E, doc L, 4 decimali IVA compresa") << caso(E, L, Tipo::Fattura, true, "1,2345", "999,9999", 777, "", 1.5);
    QTest::newRow("ditta E, doc L, quasi il massimo") << caso(E, L, Tipo::Fattura, false, "350000000000001", "999999", 1);
    QTest::newRow("ditta E, doc L, nota") << caso(E, L, Tipo::Nota, false, "123457", "45679", 3, "7,5", 3, "5000");
    QTest::newRow("ditta E, bolle E") << caso(E, E, Tipo::Bolle, false, "33,333", "15,5", 3, "7,5");
    QTest::newRow("ditta E, bolle L") << caso(E, L, Tipo::Bolle, false, "123457", "45679", 3, "7,5");
    QTest::newRow("ditta E, bolle L, IVA compresa") << caso(E, L, Tipo::Bolle, true, "999999", "12345", 1);
    // Lire firm.
    QTest::newRow("ditta L, doc L") << caso(L, L, Tipo::Fattura, false, "1000000", "999999", 1, "", 0, "5000");
    QTest::newRow("ditta L, doc E, netti") << caso(L, E, Tipo::Fattura, false, "516,46", "12,35", 3);
    QTest::newRow("ditta L, doc E, sconti") << caso(L, E, Tipo::Fattura, false, "516,46", "12,35", 3, "5", 2.5, "2,58");
    QTest::newRow("ditta L, doc E, IVA compresa 3 decimali") << caso(L, E, Tipo::Fattura, true, "12,345", "516,457", 7, "", 2);
    QTest::newRow("ditta L, doc E, 4 decimali") << caso(L, E, Tipo::Fattura, false, "0,1234", "33,3333", 9999, "10");
    QTest::newRow("ditta L, doc E, quasi il massimo") << caso(L, E, Tipo::Fattura, false, "300000000000,01", "516,46", 1);
    QTest::newRow("ditta L, doc E, nota") << caso(L, E, Tipo::Nota, true, "516,46", "12,35", 3, "5", 2.5);
    QTest::newRow("ditta L, bolle L") << caso(L, L, Tipo::Bolle, false, "1000000", "999999", 1, "3");
    QTest::newRow("ditta L, bolle E") << caso(L, E, Tipo::Bolle, false, "516,46", "12,35", 3, "5");
    QTest::newRow("ditta L, bolle E, IVA compresa") << caso(L, E, Tipo::Bolle, true, "516,4567", "12,35", 3);
    // A lire firm in a euro year, and a euro firm in a lire year.
    const auto anno = [](Caso k, bool lire) {
        k.annoLire = lire;
        return k;
    };
    QTest::newRow("ditta L anno E, doc L") << anno(caso(L, L, Tipo::Fattura, false, "123457", "45679", 3, "7,5", 3, "5000"), E);
    QTest::newRow("ditta L anno E, doc E") << anno(caso(L, E, Tipo::Fattura, true, "516,46", "12,35", 3, "5", 2.5, "2,58"), E);
    QTest::newRow("ditta E anno L, doc L") << anno(caso(E, L, Tipo::Fattura, false, "999999", "45679", 3, "7,5", 3, "5000"), L);
    QTest::newRow("ditta E anno L, bolle E") << anno(caso(E, E, Tipo::Bolle, false, "33,333", "15,5", 3, "7,5"), L);
    // A client's bank charges a hair under half a lira or half a cent once converted: rounded
    // once, the window and the form show the same charge.
    const auto speseCliente = [](Caso k, const char* ditta, const char* documento) {
        k.speseBancaDitta = QString::fromUtf8(ditta);
        k.speseBancaDocumento = QString::fromUtf8(documento);
        return k;
    };
    QTest::newRow("ditta E, doc L, spese del cliente")
        << speseCliente(caso(E, L, Tipo::Fattura, false, "123457", "45679", 3), "0,5539", "1072");
    QTest::newRow("ditta L, doc E, spese del cliente")
        << speseCliente(caso(L, E, Tipo::Fattura, false, "516,46", "12,35", 3), "10330", "5,33");
}

void TestMoneteFatture::conti()
{
    QFETCH(Caso, k);
    const bool annoLire = k.annoLire.value_or(k.dittaLire);
    DittaMonete d(k.dittaLire, annoLire);
    const Moneta ditta = d.MonetaDitta();
    const Moneta anno = DaLire(annoLire);
    const Moneta doc = DaLire(k.docLire);

    // Typed and saved: in the window, or as notes invoiced in batch.
    std::optional<Fattura> scritta;
    Importo netto, imponibile, iva;
    if (k.tipo == Tipo::Bolle) {
        for (int n = 1; n <= 2; ++n) {
            Documento b;
            b.Tipo = TipoDocumento::Ddt;
            b.Numero = n;
            b.Data = QDate(2024, 3, n);
            b.IdClifor = d.cliente;
            b.Moneta = doc;
            b.PrezziUnitariIVACompresa = k.ivaCompresa;
            b.Voci = Voci(k);
            b.Bolla.FatturareDDT = true;
            QVERIFY(modErroriCondivisione::EseguiSenzaDomande(d.c(), [&](Scrittura& s) { b.Scrivi(s, d.ctx); }));
        }
        DomandeContate si;
        const std::optional<FatturazioneDdt::Risultato> fatto = fatturazioneprova::FatturaMarzo2024(d.ctx, si);
        QVERIFY(fatto);
        QVERIFY2(fatto->Avvisi.isEmpty(), qPrintable(fatto->Avvisi.join(u'|')));
        QCOMPARE(fatto->Fatture, 1);
        const qint32 id = d.Valore(QStringLiteral("SELECT IdDocumento FROM TestataFatture")).toInt();
        scritta = Fattura::Leggi(d.ctx, {TipoDocumento::Fattura, id});
        QVERIFY(scritta);
        QCOMPARE(scritta->Doc.Moneta, ditta);
        netto = scritta->NettoMerce();
        imponibile = scritta->ImponibileTotale;
        iva = scritta->IVATotale;
    } else {
        Fattura f = Fattura::Nuova(d.ctx);
        f.Doc.Moneta = doc;
        f.Doc.IdClifor = d.cliente;
        f.Doc.Importi.idCondPag = d.terzi;
        f.Doc.PrezziUnitariIVACompresa = k.ivaCompresa;
        f.Doc.Fattura.ScontoAbituale = k.scontoTestata;
        if (!k.speseBanca.isEmpty())
            f.Doc.Fattura.SpeseBanca = f.InMonetaFirma(*Importo::DaTesto(k.speseBanca));
        if (!k.speseBancaDitta.isEmpty())
            f.Doc.Fattura.SpeseBanca = *Importo::DaTesto(k.speseBancaDitta);
        QVERIFY(f.ImpostaNotaAccredito(d.ctx, k.tipo == Tipo::Nota));
        f.Doc.Voci = Voci(k);
        f.Ricalcola(d.ctx);
        f.CostruisciGiornale(d.ctx);
        QVERIFY(!f.ImportoTroppoGrande);
        if (!k.speseBanca.isEmpty())
            QCOMPARE(f.SpeseBanca(), *Importo::DaTesto(k.speseBanca));
        if (!k.speseBancaDitta.isEmpty())
            QCOMPARE(f.SpeseBanca(), *Importo::DaTesto(k.speseBancaDocumento));
        DomandeContate domande;
        const Esiti e = f.Valida(d.ctx, domande);
        QVERIFY2(e.Valido(), qPrintable(e.Messaggi().join(u'|')));
        QCOMPARE(domande.chieste, QStringList());
        netto = f.NettoMerce();
        imponibile = f.ImponibileTotale;
        iva = f.IVATotale;
        QVERIFY(d.Salva(f));

        // The stored header: the net goods read back as they were, the totals those of the
        // summary's lines converted one by one.
        const auto [righe, imposta] = LineeConvertite(d, f, ditta);
        const QString testata = QStringLiteral("SELECT %1 FROM TestataFatture WHERE IdDocumento = ?");
        const Importo voci = Reale(d.Valore(testata.arg(QStringLiteral("ImportoVoci")), {f.Doc.IdDocumento}));
        QCOMPARE(modDocumenti::InMonetaDocumento(voci, doc, ditta), netto);
        QCOMPARE(Reale(d.Valore(testata.arg(QStringLiteral("ImportoTotale")), {f.Doc.IdDocumento})),
                 doc == ditta ? imponibile : righe);
        QCOMPARE(Reale(d.Valore(testata.arg(QStringLiteral("ImportoIVA")), {f.Doc.IdDocumento})), doc == ditta ? iva : imposta);

        // The VAT rows are the lines converted into the year's currency.
        const auto [righeAnno, impostaAnno] = LineeConvertite(d, f, anno);
        const modRigheIVA::TotaliIVA proposte = modRigheIVA::CalcolaTotaliIVA(f.Parti.RigheIVA, anno);
        QCOMPARE(proposte.TotImponibile, righeAnno);
        QCOMPARE(proposte.TotIVA, impostaAnno);

        // Opened again, the window shows the figures it saved.
        scritta = Fattura::Leggi(d.ctx, {TipoDocumento::Fattura, f.Doc.IdDocumento});
        QVERIFY(scritta);
        QCOMPARE(scritta->NettoMerce(), netto);
        QCOMPARE(scritta->ImponibileTotale, imponibile);
        QCOMPARE(scritta->IVATotale, iva);
    }
    const qint32 idPrimanota = *scritta->idPrimanota;

    // The registration's header is the sum of its VAT rows (in another currency than the year's,
    // the lines' converted into its own, as the stored header).
    const QVariantList righeIVA = d.Righe(QStringLiteral("SELECT SUM(Imponibile), SUM(ImportoIVA), COUNT(*) FROM PrimanotaIVA "
                                                         "WHERE idPrimanota = ?"),
                                          {idPrimanota})
                                      .first();
    QCOMPARE(righeIVA.at(2).toInt(), 2);
    const Importo totaleRighe = Importo::DaDb(righeIVA.at(0)) + Importo::DaDb(righeIVA.at(1));
    const Importo totale = Importo::DaDb(d.Registrazione(QStringLiteral("ImportoTotale"), idPrimanota));
    const Importo imposta = Importo::DaDb(d.Registrazione(QStringLiteral("ImportoIVA"), idPrimanota));
    if (anno == ditta) {
        QCOMPARE(totale, totaleRighe);
        QCOMPARE(imposta, Importo::DaDb(righeIVA.at(1)));
    }
    // The document's header and the registration's agree.
    QCOMPARE(Reale(d.Valore(QStringLiteral("SELECT ImportoIVA FROM TestataFatture"))), imposta);
    QCOMPARE(Reale(d.Valore(QStringLiteral("SELECT ImportoTotale FROM TestataFatture"))) + imposta, totale);

    // The journal balances in the year's currency, the party holding the rows' total.
    const QString colonna = annoLire ? QString() : QStringLiteral("Euro");
    const QVariantList lati =
        d.Righe(QStringLiteral("SELECT SUM(r.ImportoDare%1), SUM(r.ImportoAvere%1), MAX(r.ImportoDare%1 + r.ImportoAvere%1) "
                               "FROM GiornaleRighe r JOIN GiornaleTestata t ON t.idTestata = r.idTestata WHERE t.idPrimanota = ?")
                    .arg(colonna),
                {idPrimanota})
            .first();
    QVERIFY(!Importo::DaDb(lati.at(0)).Zero());
    QCOMPARE(Importo::DaDb(lati.at(0)), Importo::DaDb(lati.at(1)));
    QCOMPARE(Importo::DaDb(lati.at(2)), totaleRighe);

    // The due dates add up to the registration's total, none of them with a fraction of the unit.
    const QList<QVariantList> scadenze =
        d.Righe(QStringLiteral("SELECT Importo FROM PrimanotaMovimenti WHERE idPrimanota = ? ORDER BY DataScadenza"), {idPrimanota});
    QCOMPARE(scadenze.size(), 3);
    Importo somma;
    for (const QVariantList& s : scadenze) {
        const Importo rata = Importo::DaDb(s.at(0));
        QCOMPARE(rata, rata.Arrotonda(contabilita::DecimaliMoneta(ditta)));
        somma += rata;
    }
    QCOMPARE(somma, totale);

    // The printed form (pre-printed set) shows the window's figures in the document's currency;
    // its summary lines, each converted once, give the stored header in the firm's currency and
    // the registration's VAT rows in the year's.
    {
        const Moneta stampata = scritta->Doc.Moneta;
        const QList<int> dati{1270, 1600, 1900, 2000, 2200, 2400, 2600, 2800, 3000, 3200, 3400, 3600};
        // Wide enough for the largest amounts with their thousands dots, which a narrower datum drops.
        for (int o : dati)
            d.c().Esegui(QStringLiteral("UPDATE StampaPersonalizzata SET Lung = 24 WHERE TipoDocumento = 'F_' AND TestataRighe = 'T' "
                                        "AND NumeroOrdine = ?"),
                         {o});
        StampanteRegistrata s;
        QCOMPARE(ComeDalComando(&StampaFattura::StampaFatturaModulo, d.ctx, s, scritta->Doc.IdDocumento, false),
                 StampaModuli::EsitoStampa::Stampato);
        // Every amount datum as printed: a blank one is zero, anything else must read as an amount.
        const auto testo = [&](int ordinale) {
            return moduliprova::DatoStampato(d.ctx, s, QStringLiteral("F_"), ordinale, false).value_or(QString()).trimmed();
        };
        QMap<int, Importo> importi;
        for (int o : dati) {
            const QString t = testo(o);
            const std::optional<Importo> v = t.isEmpty() ? Importo() : Importo::DaTesto(t);
            QVERIFY2(v, qPrintable(QStringLiteral("datum %1 prints \"%2\"").arg(o).arg(t)));
            importi.insert(o, *v);
        }
        QList<LineaStampata> linee;
        for (int k = 0; k < 4; ++k)
            if (const QString codice = testo(2100 + 400 * k); !codice.isEmpty())
                linee << LineaStampata{codice.toInt(), importi.value(2200 + 400 * k), importi.value(2400 + 400 * k)};
        QCOMPARE(linee.size(), 2);
        QCOMPARE(importi.value(1270), scritta->NettoMerce());
        QCOMPARE(importi.value(1900), Importo());
        QCOMPARE(importi.value(1600), scritta->IVATotale);
        QCOMPARE(importi.value(2000), scritta->ImponibileTotale + scritta->IVATotale);
        Importo righe, imposte, righeDitta, imposteDitta;
        for (const LineaStampata& l : linee) {
            righe += l.imponibile;
            imposte += l.imposta;
            righeDitta += Converti(l.imponibile, stampata, ditta);
            imposteDitta += Converti(l.imposta, stampata, ditta);
            const QList<QVariantList> registrata =
                d.Righe(QStringLiteral("SELECT Imponibile, ImportoIVA FROM PrimanotaIVA WHERE idPrimanota = ? AND idTabIVA = ?"),
                        {idPrimanota, l.codice});
            QCOMPARE(registrata.size(), 1);
            QCOMPARE(Importo::DaDb(registrata[0][0]), Converti(l.imponibile, stampata, anno));
            QCOMPARE(Importo::DaDb(registrata[0][1]), Converti(l.imposta, stampata, anno));
        }
        QCOMPARE(righe, scritta->ImponibileTotale);
        QCOMPARE(imposte, scritta->IVATotale);
        QCOMPARE(Reale(d.Valore(QStringLiteral("SELECT ImportoTotale FROM TestataFatture"))), righeDitta);
        QCOMPARE(Reale(d.Valore(QStringLiteral("SELECT ImportoIVA FROM TestataFatture"))), imposteDitta);
    }

    // The bank receipts, one per due date of an invoice, each for the invoice's total.
    const QList<ricevute::RigaRiBa> ricevute =
        ricevute::SelezionaScadenzeRiBa(d.c(), {true, QDate(2024, 1, 1), QDate(2024, 12, 31)});
    QCOMPARE(ricevute.size(), k.tipo == Tipo::Nota ? 0 : 3);
    Importo ricevuto;
    for (const ricevute::RigaRiBa& r : ricevute) {
        QCOMPARE(r.ricevuta.importoTotale + r.ricevuta.importoIVA, totale);
        ricevuto += r.ricevuta.importo;
    }
    QCOMPARE(ricevuto, k.tipo == Tipo::Nota ? Importo() : totale);
}

void TestMoneteFatture::fuoriRigheIVA_data()
{
    QTest::addColumn<CasoFuori>("k");
    const std::pair<Impianto, const char*> impianti[] = {
        {Impianto::Euro, "ditta E"}, {Impianto::Lire, "ditta L"}, {Impianto::EuroAnnoLire, "ditta E anno L"}};
    const std::pair<Fuori, const char*> fuori[] = {
        {Fuori::Nulla, "nulla"}, {Fuori::Bolli, "bolli"}, {Fuori::SenzaCodice, "senza codice"}, {Fuori::Entrambi, "bolli e senza codice"}};
    const std::pair<Genere, const char*> generi[] = {
        {Genere::Fattura, "fattura"}, {Genere::Nota, "nota"}, {Genere::Accompagnatoria, "accompagnatoria"}, {Genere::Bolle, "bolle"}};
    for (const auto& [impianto, nomeImpianto] : impianti)
        for (const bool docLire : {false, true})
            for (const auto& [f, nomeFuori] : fuori)
                for (const auto& [genere, nomeGenere] : generi)
                    QTest::addRow("%s, doc %s, %s, %s", nomeImpianto, docLire ? "L" : "E", nomeFuori, nomeGenere)
                        << CasoFuori{impianto, docLire, f, genere};
    // "Spese banca esenti IVA" on, with and without the firm's exempt code, in both invoice windows.
    const std::pair<Esenti, const char*> esenti[] = {{Esenti::ConCodice, "banca esente"},
                                                     {Esenti::SenzaCodice, "banca esente senza codice"}};
    for (const auto& [impianto, nomeImpianto] : impianti)
        for (const bool docLire : {false, true})
            for (const auto& [f, nomeFuori] : fuori)
                for (const auto& [genere, nomeGenere] : {generi[0], generi[2]})
                    for (const auto& [e, nomeEsenti] : esenti)
                        QTest::addRow("%s, doc %s, %s, %s, %s", nomeImpianto, docLire ? "L" : "E", nomeFuori, nomeGenere, nomeEsenti)
                            << CasoFuori{impianto, docLire, f, genere, e};
}

// Stamp duty and rows without a VAT code are part of every figure of the whole document: the
// party's row of the journal holds the due dates and the withholding, which hold the stored
// taxable total and VAT; the journal balances with its revenue row; a reopened invoice shows
// what was saved and asks nothing; the window's total, the document list, a bank receipt and the
// printed total show the invoice's total. The VAT rows, the registration's header and the sales VAT register are the
// lines'; exempt bank charges are a line of the firm's exempt code in both invoice windows, or
// without that code the notice and outside the lines. Expected figures
// come from the rows as typed. A priced row without a VAT code is refused by the posting: its
// figures are checked as the invoice proposes them.
void TestMoneteFatture::fuoriRigheIVA()
{
    QFETCH(CasoFuori, k);
    const bool annoLire = k.impianto != Impianto::Euro;
    DittaMonete d(k.impianto == Impianto::Lire, annoLire);
    const Moneta ditta = d.MonetaDitta();
    const Moneta anno = DaLire(annoLire);
    const Moneta moneta = DaLire(k.docLire);
    const bool bolli = k.fuori == Fuori::Bolli || k.fuori == Fuori::Entrambi;
    const bool senzaCodice = k.fuori == Fuori::SenzaCodice || k.fuori == Fuori::Entrambi;
    const bool nota = k.genere == Genere::Nota;
    const bool accompagnatoria = k.genere == Genere::Accompagnatoria;
    const auto testo = [](bool lire, const char* inLire, const char* inEuro) { return QString::fromUtf8(lire ? inLire : inEuro); };
    const bool esenti = k.esenti != Esenti::No;
    if (esenti) {
        d.ctx.Opzioni.Fatturazione.SpeseBancaEsentiIVA = true;
        d.c().Esegui(QStringLiteral("INSERT INTO TabellaIVA (idTabIVA, Descrizione, Aliquota, PercDetr) "
                                    "VALUES (?, 'Esente art. 15', 0, 100)"),
                     {CodiceEsente});
        if (k.esenti == Esenti::ConCodice)
            d.c().Esegui(QStringLiteral("UPDATE DatiAzienda SET CodIVASpBancEsenti = ?"), {CodiceEsente});
    }

    QList<Digitata> voci{{testo(k.docLire, "77457", "40"), 2, 22}, {testo(k.docLire, "30011", "15,50"), 1, 10}};
    if (senzaCodice)
        voci << Digitata{testo(k.docLire, "14233", "7,35"), 1, 0};
    const auto righe = [&] {
        VociDocumento r;
        for (const Digitata& v : voci) {
            r << Voce(QStringLiteral("A%1").arg(r.size()), v.prezzo, v.quantita, v.iva);
            if (v.iva == 0)
                r.last().IdTabIVA.reset();
        }
        return r;
    };
    const QString rifiutoSenzaCodice = QStringLiteral(" contiene un codice I.V.A. non valido");

    std::optional<Fattura> fattura;
    Attese a;
    Moneta doc = moneta;    // the invoice's currency
    Importo ritenutaDitta;  // the withholding in the firm's currency
    bool scritta = true;
    DomandeContate domande;
    if (k.genere == Genere::Bolle) {
        // A note in its currency, invoiced in the firm's with the client's charges; stamp duty is
        // typed on the invoice opened again.
        d.c().Esegui(QStringLiteral("UPDATE CliFor SET SpeseBanca = ?, SpeseTrasporto = ? WHERE idCliFor = ?"),
                     {I(ditta == Moneta::Lire ? "5000" : "2,58").PerDb(), I(ditta == Moneta::Lire ? "6000" : "3,10").PerDb(),
                      d.cliente});
        Documento b;
        b.Tipo = TipoDocumento::Ddt;
        b.Numero = 1;
        b.Data = QDate(2024, 3, 1);
        b.IdClifor = d.cliente;
        b.Moneta = moneta;
        b.Voci = righe();
        b.Bolla.FatturareDDT = true;
        QVERIFY(modErroriCondivisione::EseguiSenzaDomande(d.c(), [&](Scrittura& s) { b.Scrivi(s, d.ctx); }));
        const std::optional<FatturazioneDdt::Risultato> fatto = fatturazioneprova::FatturaMarzo2024(d.ctx, domande);
        QVERIFY(fatto);
        if (senzaCodice) {
            QCOMPARE(fatto->Fatture, 0);
            QCOMPARE(fatto->Avvisi.size(), 1);
            QVERIFY2(fatto->Avvisi.first().endsWith(rifiutoSenzaCodice), qPrintable(fatto->Avvisi.first()));
            QCOMPARE(d.Conta(QStringLiteral("TestataFatture")), 0);
            return;
        }
        QCOMPARE(fatto->Fatture, 1);
        const qint32 id = d.Valore(QStringLiteral("SELECT IdDocumento FROM TestataFatture")).toInt();
        fattura = Fattura::Leggi(d.ctx, {TipoDocumento::Fattura, id});
        QVERIFY(fattura);
        doc = ditta;
        QCOMPARE(fattura->Doc.Moneta, doc);
        domande.chieste.clear();
        if (bolli) {
            fattura->Doc.Fattura.SpeseBolli = I(ditta == Moneta::Lire ? "2500" : "2");
            fattura->Ricalcola(d.ctx);
            Esiti e;
            QVERIFY(fattura->ControllaTotaleCambiato(d.ctx, domande, e));
            QCOMPARE(domande.chieste, QStringList{modFatture::TestoRicalcolo()});
            domande.chieste.clear();
            const Esiti v = fattura->Valida(d.ctx, domande);
            QVERIFY2(v.Valido(), qPrintable(v.Messaggi().join(u'|')));
            QVERIFY(d.Salva(*fattura));
        }
        // The invoice's priced rows as stored, in its currency.
        QList<Digitata> memorizzate;
        for (const RigaDocumento& r : fattura->Doc.Voci)
            if (r.Prezzo.cifre != 0 || r.IdTabIVA)
                memorizzate << Digitata{Prezzo(r.Prezzo).Testo(), int(decimale::ToDouble(r.Quantita)), r.IdTabIVA.value_or(0)};
        a = Calcola(memorizzate, doc, fattura->SpeseBanca(), fattura->SpeseTrasporto(), fattura->SpeseBolli());
    } else {
        Fattura f = Fattura::Nuova(d.ctx, accompagnatoria ? TipoDocumento::FatturaAcc : TipoDocumento::Fattura);
        f.Doc.Moneta = moneta;
        f.Doc.IdClifor = d.cliente;
        f.Doc.Importi.idCondPag = d.terzi;
        if (accompagnatoria)
            RegoleBolleOrdini::ImpostaTrasporto(f.Doc, {.idDestinazione = d.cliente});
        f.Doc.Fattura.UsaRitenutaAcconto = !accompagnatoria;
        f.Doc.Fattura.PercRitAcconto = 20;
        const Importo banca = I(k.docLire ? "5000" : "5"), trasporto = I(k.docLire ? "6000" : "3,10"),
                      bollo = bolli ? I(k.docLire ? "2500" : "2") : Importo();
        f.Doc.Fattura.SpeseBanca = f.InMonetaFirma(banca);
        f.Doc.Fattura.SpeseTrasporto = f.InMonetaFirma(trasporto);
        f.Doc.Fattura.SpeseBolli = f.InMonetaFirma(bollo);
        QVERIFY(f.ImpostaNotaAccredito(d.ctx, nota));
        f.Doc.Voci = righe();
        QStringList avvisi;
        f.Ricalcola(d.ctx, &avvisi);
        // The notice of exempt bank charges without the firm's code, in both invoice windows.
        QCOMPARE(avvisi, k.esenti == Esenti::SenzaCodice ? QStringList{Fatturazione::TestoCodiceSpeseEsentiMancante()} : QStringList());
        f.CostruisciGiornale(d.ctx);
        QCOMPARE(f.SpeseBanca(), banca);
        QCOMPARE(f.SpeseTrasporto(), trasporto);
        QCOMPARE(f.SpeseBolli(), bollo);
        a = Calcola(voci, moneta, esenti ? Importo() : banca, trasporto, bollo);
        if (esenti)
            BancaEsente(a, banca, k.esenti == Esenti::ConCodice);
        const Esiti e = f.Valida(d.ctx, domande);
        if (senzaCodice) {
            QVERIFY(!e.Valido());
            QVERIFY2(e.Messaggi().join(u'|').contains(rifiutoSenzaCodice), qPrintable(e.Messaggi().join(u'|')));
            scritta = false;
        } else {
            QVERIFY2(e.Valido(), qPrintable(e.Messaggi().join(u'|')));
            QCOMPARE(domande.chieste, QStringList());
            QVERIFY(d.Salva(f));
        }
        fattura = f;
    }
    const Fattura& f = *fattura;
    if (f.Doc.Fattura.UsaRitenutaAcconto && !accompagnatoria) {
        const Importo r = a.netto.Per(I("0,2"));
        ritenutaDitta = Converti(doc == Moneta::Lire ? r.ArrotondaPerEccesso(0) : r.Arrotonda(2), doc, ditta);
    }
    const auto [imponibileDitta, ivaDitta] = In(a, doc, ditta);
    const auto [imponibileAnno, ivaAnno] = In(a, doc, anno);

    // The invoice's own figures.
    QCOMPARE(f.ImponibileTotale, a.imponibile);
    QCOMPARE(f.IVATotale, a.iva);
    // The VAT rows are the lines, each converted once into the year's currency.
    QCOMPARE(RigheIVAScritte(f.Parti.RigheIVA), LineeIn(a, doc, anno));
    Importo lineeDitta, imposteDitta, lineeAnno, imposteAnno;
    for (const auto& [t, v] : a.linee) {
        lineeDitta += Converti(t, doc, ditta);
        imposteDitta += Converti(v, doc, ditta);
        lineeAnno += Converti(t, doc, anno);
        imposteAnno += Converti(v, doc, anno);
    }

    // The stored taxable total and VAT, the journal and the due dates, as saved or as proposed.
    Importo totaleTestata, ivaTestata, scadenze;
    Giornale g;
    if (scritta) {
        QVERIFY(f.idPrimanota);
        const qint32 idPrimanota = *f.idPrimanota;
        const QString testata = accompagnatoria ? QStringLiteral("TestataFattAcc") : QStringLiteral("TestataFatture");
        totaleTestata = Reale(d.Valore(QStringLiteral("SELECT ImportoTotale FROM %1").arg(testata)));
        ivaTestata = Reale(d.Valore(QStringLiteral("SELECT ImportoIVA FROM %1").arg(testata)));
        for (const QVariantList& r : d.Righe(QStringLiteral("SELECT Importo FROM PrimanotaMovimenti WHERE idPrimanota = ?"), {idPrimanota}))
            scadenze += Importo::DaDb(r.at(0));
        const Registrazione registrata = Registrazione::Leggi(d.c(), idPrimanota);
        g = Articolo(registrata.RigheArticolo, anno);
        QCOMPARE(RigheIVAScritte(registrata.RigheIVA), LineeIn(a, doc, anno));
        // The registration's header stays the sum of its VAT rows: the lines in the firm's currency.
        if (anno == ditta)
            QCOMPARE(Importo::DaDb(d.Registrazione(QStringLiteral("ImportoTotale"), idPrimanota)),
                     Importo::DaDb(d.Valore(QStringLiteral("SELECT SUM(Imponibile) + SUM(ImportoIVA) FROM PrimanotaIVA WHERE idPrimanota = ?"),
                                            {idPrimanota})));
        QCOMPARE(Importo::DaDb(d.Registrazione(QStringLiteral("ImportoTotale"), idPrimanota)), lineeDitta + imposteDitta);
        QCOMPARE(Importo::DaDb(d.Registrazione(QStringLiteral("ImportoIVA"), idPrimanota)), imposteDitta);
        // The sales VAT register: the lines in the year's currency, below zero for a credit note.
        const qint64 segno = nota ? -1 : 1;
        QCOMPARE(TotaliRegistroVendite(d.ctx),
                 (QList<Importo>{lineeAnno * segno, imposteAnno * segno, (lineeAnno + imposteAnno) * segno}));
    } else {
        totaleTestata = f.Doc.Importi.ImportoTotale;
        ivaTestata = f.Doc.Importi.ImportoIVA;
        for (const Scadenza& s : f.Parti.ElencoScadenze)
            scadenze += s.Importo;
        g = Articolo(f.Parti.RigheArticolo, anno);
    }
    QCOMPARE(totaleTestata, imponibileDitta);
    QCOMPARE(ivaTestata, ivaDitta);
    // Due dates and withholding: the invoice's total in the firm's currency.
    QCOMPARE(scadenze + ritenutaDitta, imponibileDitta + ivaDitta);
    // The party owes the invoice's total in the year's currency; the revenue row takes the
    // taxable total less the bank charges booked on their own account; Dare = Avere.
    QCOMPARE(g.conti.value(QStringLiteral("002.001.001")), imponibileAnno + ivaAnno);
    const Importo bancaAnno = Converti(f.SpeseBanca(), doc, anno);
    QCOMPARE(g.conti.value(QStringLiteral("006.002.001")), bancaAnno);
    QCOMPARE(g.conti.value(QStringLiteral("006.001.001")), imponibileAnno - bancaAnno);
    QCOMPARE(g.conti.value(QStringLiteral("004.002.001")), ivaAnno);
    QCOMPARE(g.dare, g.avere);
    // The window's "Totale" is what the party's row books.
    QCOMPARE(f.TotaleRegistrato(d.ctx), imponibileAnno + ivaAnno);
    if (!scritta)
        return;

    // Opened again: the figures saved, and nothing to recompute.
    const std::optional<Fattura> riletta =
        Fattura::Leggi(d.ctx, {accompagnatoria ? TipoDocumento::FatturaAcc : TipoDocumento::Fattura, f.Doc.IdDocumento});
    QVERIFY(riletta);
    Fattura r = *riletta;
    QCOMPARE(r.ImponibileTotale, a.imponibile);
    QCOMPARE(r.IVATotale, a.iva);
    QCOMPARE(r.TotaleScadenze(d.ctx), scadenze);
    QCOMPARE(r.TotaleDare(d.ctx), g.dare);
    QCOMPARE(r.TotaleAvere(d.ctx), g.avere);
    r.TotaliDaRigheIVA(d.ctx);
    QCOMPARE(r.ImponibileTotale, a.imponibile);
    Esiti e;
    DomandeContate nessuna;
    QVERIFY(!r.ControllaTotaleCambiato(d.ctx, nessuna, e));
    QCOMPARE(nessuna.chieste, QStringList());

    // The document list shows its total, below zero for a credit note.
    const QString elenco = ElencoDocumenti::Sorgente(d.c(), accompagnatoria ? TipoDocumento::FatturaAcc : TipoDocumento::Fattura);
    const Importo elencato = Reale(d.Valore(QStringLiteral("SELECT %1 FROM %2").arg(ElencoDocumenti::ImportoConIVA, elenco)));
    QCOMPARE(nota ? -elencato : elencato, imponibileDitta + ivaDitta);

    // The bank receipts: one per due date of an invoice, each showing the invoice's total.
    const QList<ricevute::RigaRiBa> ricevute =
        ricevute::SelezionaScadenzeRiBa(d.c(), {true, QDate(2024, 1, 1), QDate(2024, 12, 31)});
    QCOMPARE(ricevute.size(), nota || accompagnatoria ? 0 : 3);
    Importo ricevuto;
    for (const ricevute::RigaRiBa& x : ricevute) {
        QCOMPARE(x.ricevuta.importoTotale + x.ricevuta.importoIVA, imponibileDitta + ivaDitta);
        ricevuto += x.ricevuta.importo;
    }
    QCOMPARE(ricevuto, ricevute.isEmpty() ? Importo() : scadenze);

    // The printed total is the invoice's: on letterhead, and on the accompanying invoice's form
    // with its stamp duty.
    const TipoDocumento tipo = accompagnatoria ? TipoDocumento::FatturaAcc : TipoDocumento::Fattura;
    {
        StampanteRegistrata s;
        QCOMPARE(ComeDalComando(&StampaCartaIntestata::StampaFatturaCartaIntestata, d.ctx, s, f.Doc.IdDocumento, tipo),
                 StampaModuli::EsitoStampa::Stampato);
        QCOMPARE(RigaCartaIntestata(s, nota ? QStringLiteral("Totale nota") : QStringLiteral("Totale fattura")), a.imponibile + a.iva);
        QCOMPARE(RigaCartaIntestata(s, QStringLiteral("Spese bolli")),
                 f.SpeseBolli().Zero() ? std::nullopt : std::optional<Importo>(f.SpeseBolli()));
    }
    if (accompagnatoria) {
        d.c().Esegui(QStringLiteral("UPDATE StampaPersonalizzata SET Lung = 24 WHERE TipoDocumento = 'FA' AND TestataRighe = 'T' "
                                    "AND NumeroOrdine = 2000"));
        StampanteRegistrata s;
        QCOMPARE(ComeDalComando(&StampaFatturaAcc::StampaFatturaModulo, d.ctx, s, f.Doc.IdDocumento, false),
                 StampaModuli::EsitoStampa::Stampato);
        QCOMPARE(Stampato(moduliprova::DatoStampato(d.ctx, s, QStringLiteral("FA"), 2000, false).value_or(QString())),
                 a.imponibile + a.iva);
        // The stamp duty under the bank charges, on the VAT's line.
        const auto y = [&](int ordinale) {
            return d.Valore(QStringLiteral("SELECT Y FROM StampaPersonalizzata WHERE TipoDocumento = 'FA' AND TestataRighe = 'T' "
                                           "AND NumeroOrdine = ?"),
                            {ordinale})
                .toDouble();
        };
        const std::optional<QString> bolliStampati =
            moduliprova::DatoStampato(d.ctx, s, QStringLiteral("FA"), 1400, false, 0, y(1600) - y(1400));
        QCOMPARE(bolliStampati ? Stampato(*bolliStampati) : std::nullopt,
                 f.SpeseBolli().Zero() ? std::nullopt : std::optional<Importo>(f.SpeseBolli()));
    }
}

void TestMoneteFatture::esentiDelDocumento_data()
{
    QTest::addColumn<CasoEsenti>("k");
    const std::pair<Genere, const char*> generi[] = {{Genere::Fattura, "fattura"},
                                                     {Genere::Nota, "nota di accredito"},
                                                     {Genere::Accompagnatoria, "fattura accompagnatoria"},
                                                     {Genere::Bolle, "fatturazione delle bolle"}};
    for (const bool prima : {true, false})
        for (const auto& [genere, nome] : generi)
            for (const bool conCodice : {true, false})
                for (const bool vecchio : {false, true}) {
                    // The batch run refuses to start with the option on and no exempt code.
                    if (genere == Genere::Bolle && prima && !conCodice)
                        continue;
                    QTest::addRow("%s, %s, %s, %s", prima ? "acceso poi spento" : "spento poi acceso", nome,
                                  conCodice ? "codice esente" : "senza codice esente", vecchio ? "salvata prima del campo" : "col campo")
                        << CasoEsenti{prima, genere, conCodice, vecchio};
                }
    // The option stays on; the firm's exempt code changes after the save.
    const std::pair<Dopo, const char*> dopo[] = {
        {Dopo::CodiceTolto, "codice tolto"}, {Dopo::CodiceMesso, "codice messo"}, {Dopo::CodiceCambiato, "codice cambiato"}};
    const std::pair<int, const char*> salvate[] = {{0, "col codice"}, {1, "salvata prima del codice"}, {2, "salvata prima del campo"}};
    for (const auto& [cambio, nomeCambio] : dopo)
        for (const auto& [genere, nome] : generi)
            for (const auto& [salvata, nomeSalvata] : salvate) {
                const bool conCodice = cambio != Dopo::CodiceMesso;
                if (genere == Genere::Bolle && !conCodice)
                    continue;
                QTest::addRow("%s, %s, %s", nomeCambio, nome, nomeSalvata)
                    << CasoEsenti{true, genere, conCodice, salvata == 2, cambio, salvata == 1};
            }
    // Saved not exempt before the flag was kept, its two readings tied; then the option on or
    // still off, with the firm's exempt code or without.
    const std::pair<Dopo, const char*> opzione[] = {{Dopo::Opzione, "opzione accesa"}, {Dopo::Nulla, "opzione spenta"}};
    for (const auto& [genere, nome] : generi)
        for (const bool conCodice : {false, true})
            for (const auto& [cambio, nomeCambio] : opzione)
                if (genere != Genere::Bolle)
                    QTest::addRow("pari, %s, %s, %s", nome, conCodice ? "codice esente" : "senza codice esente", nomeCambio)
                        << CasoEsenti{false, genere, conCodice, true, cambio, false, true};
}

// Whether the bank charges were left out of the VAT summary is the document's own: saved with
// "Spese banca esenti IVA" one way, the option then turned the other way, the document reopened,
// printed on both forms and on letterhead, saved again unchanged and listed in the sales VAT
// register shows every figure as booked, and nothing is asked. A document stored before the flag
// was kept reads it back from its registration's VAT rows. So is the exempt code its charges went
// onto: the firm's code removed, set or changed after the save changes none of it. One row of
// 100,00 at 22 % with 5,00 of bank charges and (but in the batch run) 2,00 of stamp duty. Where
// two readings give its registration (`pari`), the one the option of the day names when it is
// one of them, else not exempt: every print, reading and save takes it, and stores it.
void TestMoneteFatture::esentiDelDocumento()
{
    QFETCH(CasoEsenti, k);
    DittaMonete d(false, false);
    d.c().Esegui(QStringLiteral("INSERT INTO TabellaIVA (idTabIVA, Descrizione, Aliquota, PercDetr) VALUES (?, 'Esente art. 15', 0, 100)"),
                 {CodiceEsente});
    d.c().Esegui(QStringLiteral("INSERT INTO TabellaIVA (idTabIVA, Descrizione, Aliquota, PercDetr) VALUES (?, 'Esente art. 10', 0, 100)"),
                 {AltroEsente});
    if (k.conCodice)
        d.c().Esegui(QStringLiteral("UPDATE DatiAzienda SET CodIVASpBancEsenti = ?"), {CodiceEsente});
    d.ctx.Opzioni.Fatturazione.SpeseBancaEsentiIVA = k.prima;
    const bool bolle = k.genere == Genere::Bolle;
    const bool nota = k.genere == Genere::Nota;
    const bool accompagnatoria = k.genere == Genere::Accompagnatoria;
    const TipoDocumento tipo = accompagnatoria ? TipoDocumento::FatturaAcc : TipoDocumento::Fattura;
    const QString testata = accompagnatoria ? QStringLiteral("TestataFattAcc") : QStringLiteral("TestataFatture");
    const Importo bollo = bolle || k.pari ? Importo() : I("2");
    const VociDocumento voci = k.pari ? VociDocumento{Voce(QStringLiteral("A"), QStringLiteral("40"), 1, 22),
                                                      Voce(QStringLiteral("B"), QStringLiteral("100"), 1, CodiceEsente)}
                                      : VociDocumento{Voce(QStringLiteral("A"), QStringLiteral("100"), 1, 22)};

    // Issued with the option of the day.
    DomandeContate domande;
    qint32 id = 0;
    if (bolle) {
        d.c().Esegui(QStringLiteral("UPDATE CliFor SET SpeseBanca = ? WHERE idCliFor = ?"), {I("5").PerDb(), d.cliente});
        Documento b;
        b.Tipo = TipoDocumento::Ddt;
        b.Numero = 1;
        b.Data = QDate(2024, 3, 1);
        b.IdClifor = d.cliente;
        b.Voci = {Voce(QStringLiteral("A"), QStringLiteral("100"), 1, 22)};
        b.Bolla.FatturareDDT = true;
        QVERIFY(modErroriCondivisione::EseguiSenzaDomande(d.c(), [&](Scrittura& s) { b.Scrivi(s, d.ctx); }));
        const std::optional<FatturazioneDdt::Risultato> fatto = fatturazioneprova::FatturaMarzo2024(d.ctx, domande);
        QVERIFY(fatto);
        QCOMPARE(fatto->Fatture, 1);
        domande.chieste.clear();
        id = d.Valore(QStringLiteral("SELECT IdDocumento FROM TestataFatture")).toInt();
    } else {
        Fattura f = Fattura::Nuova(d.ctx, tipo);
        f.Doc.IdClifor = d.cliente;
        f.Doc.Importi.idCondPag = d.condPag;
        if (accompagnatoria)
            RegoleBolleOrdini::ImpostaTrasporto(f.Doc, {.idDestinazione = d.cliente});
        f.Doc.Fattura.SpeseBanca = I("5");
        f.Doc.Fattura.SpeseBolli = bollo;
        QVERIFY(f.ImpostaNotaAccredito(d.ctx, nota));
        f.Doc.Voci = voci;
        f.Ricalcola(d.ctx);
        f.CostruisciGiornale(d.ctx);
        const Esiti e = f.Valida(d.ctx, domande);
        QVERIFY2(e.Valido(), qPrintable(e.Messaggi().join(u'|')));
        QVERIFY(d.Salva(f));
        id = f.Doc.IdDocumento;
    }
    QCOMPARE(domande.chieste, QStringList());
    QVERIFY(id > 0);

    // What was booked. Exempt: 22 % of the goods alone, the charges a line of the exempt code
    // without VAT or, without that code, outside the lines; else 22 % of goods and charges.
    // Tied: 22 % of 40,00, the charges on the larger line, the exempt code's without VAT.
    const bool esenti = k.prima;
    const Importo imponibile = (k.pari ? I("140") : I("100")) + I("5") + bollo;
    const Importo iva = k.pari ? I("8,8") : esenti ? I("22") : I("23,10");
    const Importo totale = imponibile + iva;
    QStringList linee;
    if (k.pari) {
        linee << QStringLiteral("22 %1 %2").arg(I("40").Testo(), I("8,8").Testo())
              << QStringLiteral("%1 %2 %3").arg(CodiceEsente).arg(I("105").Testo(), Importo().Testo());
    } else if (esenti) {
        linee << QStringLiteral("22 %1 %2").arg(I("100").Testo(), I("22").Testo());
        if (k.conCodice)
            linee << QStringLiteral("%1 %2 %3").arg(CodiceEsente).arg(I("5").Testo(), Importo().Testo());
    } else {
        linee << QStringLiteral("22 %1 %2").arg(I("105").Testo(), I("23,10").Testo());
    }
    linee.sort();
    const Importo lineeImponibile = k.pari ? I("145") : esenti && !k.conCodice ? I("100") : I("105");
    // The reading kept: as booked; for a tie, from the first computation after the flag was emptied.
    bool esentiLetti = esenti;
    qint32 codiceLetto = esenti && k.conCodice ? CodiceEsente : 0;
    const qint32 idPrimanota =
        d.Valore(QStringLiteral("SELECT idPrimanota FROM PrimanotaDocumenti WHERE IdDocumento = ? AND CreatoDa = ?"),
                 {id, documenti::Codice(tipo)})
            .toInt();
    const auto registrato = [&] {
        QCOMPARE(RigheIVAScritte(Registrazione::Leggi(d.c(), idPrimanota).RigheIVA), linee);
        QCOMPARE(Importo::DaDb(d.Registrazione(QStringLiteral("ImportoIVA"), idPrimanota)), iva);
        QCOMPARE(Importo::DaDb(d.Registrazione(QStringLiteral("ImportoTotale"), idPrimanota)), lineeImponibile + iva);
        QCOMPARE(Reale(d.Valore(QStringLiteral("SELECT ImportoIVA FROM %1").arg(testata))), iva);
        QCOMPARE(Reale(d.Valore(QStringLiteral("SELECT ImportoTotale FROM %1").arg(testata))), imponibile);
        QCOMPARE(Importo::DaDb(d.Valore(QStringLiteral("SELECT SUM(Importo) FROM PrimanotaMovimenti WHERE idPrimanota = ?"), {idPrimanota})),
                 totale);
        QCOMPARE(d.Valore(QStringLiteral("SELECT SpeseBancaEsenti FROM %1").arg(testata)).toString(),
                 esentiLetti ? QStringLiteral("S") : QStringLiteral("N"));
        // The exempt code the charges went onto, 0 for none.
        QCOMPARE(d.Valore(QStringLiteral("SELECT CodIVASpeseEsenti FROM %1").arg(testata)), QVariant(qint64(codiceLetto)));
    };
    registrato();
    if (QTest::currentTestFailed())
        return;
    if (k.vecchio)
        d.c().Esegui(QStringLiteral("UPDATE %1 SET SpeseBancaEsenti = NULL").arg(testata));
    if (k.vecchio || k.senzaCodice)
        d.c().Esegui(QStringLiteral("UPDATE %1 SET CodIVASpeseEsenti = NULL").arg(testata));
    switch (k.dopo) {
    case Dopo::Opzione:
        d.ctx.Opzioni.Fatturazione.SpeseBancaEsentiIVA = !k.prima;
        break;
    case Dopo::CodiceTolto:
        d.c().Esegui(QStringLiteral("UPDATE DatiAzienda SET CodIVASpBancEsenti = NULL"));
        break;
    case Dopo::CodiceMesso:
        d.c().Esegui(QStringLiteral("UPDATE DatiAzienda SET CodIVASpBancEsenti = ?"), {CodiceEsente});
        break;
    case Dopo::CodiceCambiato:
        d.c().Esegui(QStringLiteral("UPDATE DatiAzienda SET CodIVASpBancEsenti = ?"), {AltroEsente});
        break;
    case Dopo::Nulla:
        break;
    }
    if (k.pari) {
        // The option of the day when it gives the registration, else not exempt.
        esentiLetti = k.dopo == Dopo::Opzione && k.conCodice;
        codiceLetto = esentiLetti ? CodiceEsente : 0;
    }
    // The summary of a tie as read: exempt charges stay out of the exempt code's line, which
    // with them is the registration's row.
    const Importo rigaEsente = esentiLetti ? I("100") : I("105");
    const QStringList riepilogo = {QStringLiteral("22 %1 %2").arg(I("40").Testo(), I("8,8").Testo()),
                                   QStringLiteral("%1 %2 %3").arg(CodiceEsente).arg(rigaEsente.Testo(), Importo().Testo())};
    d.ctx.Opzioni.CodIVASpBancEsenti = d.Valore(QStringLiteral("SELECT CodIVASpBancEsenti FROM DatiAzienda"));

    // Reopened: the figures booked, nothing to recompute.
    std::optional<Fattura> riletta = Fattura::Leggi(d.ctx, {tipo, id});
    QVERIFY(riletta);
    Fattura& r = *riletta;
    QCOMPARE(r.ImponibileTotale, imponibile);
    QCOMPARE(r.IVATotale, iva);
    QCOMPARE(r.Doc.Importi.ImportoTotale, imponibile);
    QCOMPARE(r.Doc.Importi.ImportoIVA, iva);
    QCOMPARE(r.TotaleRegistrato(d.ctx), totale);
    QCOMPARE(r.TotaleScadenze(d.ctx), totale);
    QCOMPARE(RigheIVAScritte(r.Parti.RigheIVA), linee);
    {
        Esiti e;
        DomandeContate nessuna;
        QVERIFY(!r.ControllaTotaleCambiato(d.ctx, nessuna, e));
        QCOMPARE(nessuna.chieste, QStringList());
    }

    // Printed again: the form of its kind and the letterhead.
    {
        const QString codice = documenti::Codice(tipo);
        StampanteRegistrata s;
        if (accompagnatoria)
            QCOMPARE(ComeDalComando(&StampaFatturaAcc::StampaFatturaModulo, d.ctx, s, id, true), StampaModuli::EsitoStampa::Stampato);
        else
            QCOMPARE(ComeDalComando(&StampaFattura::StampaFatturaModulo, d.ctx, s, id, true), StampaModuli::EsitoStampa::Stampato);
        const auto dato = [&](int ordinale, double dy = 0) {
            const std::optional<QString> t = moduliprova::DatoStampato(d.ctx, s, codice, ordinale, true, 0, dy);
            return t ? Stampato(*t) : std::nullopt;
        };
        QCOMPARE(dato(1600), std::optional<Importo>(iva));
        QCOMPARE(dato(2000), std::optional<Importo>(totale));
        const std::optional<Importo> bolli = bollo.Zero() ? std::nullopt : std::optional<Importo>(bollo);
        if (accompagnatoria) {
            // Under the bank charges, on the VAT's line.
            const auto y = [&](int ordinale) {
                return d.Valore(QStringLiteral("SELECT Y2 FROM StampaPersonalizzata WHERE TipoDocumento = 'FA' AND TestataRighe = 'T' "
                                               "AND NumeroOrdine = ?"),
                                {ordinale})
                    .toDouble();
            };
            QCOMPARE(dato(1400, y(1600) - y(1400)), bolli);
        } else {
            QCOMPARE(dato(1650), bolli);
        }
        // The VAT summary box, each line's code, taxable amount and VAT: the invoice form's the
        // registration's rows, the accompanying invoice's its summary.
        if (k.pari) {
            QCOMPARE(LineeStampate(d.ctx, s, codice, true), accompagnatoria ? riepilogo : linee);
        }
    }
    {
        StampanteRegistrata s;
        QCOMPARE(ComeDalComando(&StampaCartaIntestata::StampaFatturaCartaIntestata, d.ctx, s, id, tipo),
                 StampaModuli::EsitoStampa::Stampato);
        if (k.pari)
            QCOMPARE(ImportiDopo(s, QStringLiteral("% Imponibile")), (QList<Importo>{I("40"), rigaEsente}));
        QCOMPARE(ImportoDopo(s, QStringLiteral("% Imponibile")), std::optional<Importo>(k.pari ? I("40") : esenti ? I("100") : I("105")));
        QCOMPARE(ImportoDopo(s, QStringLiteral("Imposta")), std::optional<Importo>(iva));
        QCOMPARE(ImportoDopo(s, QStringLiteral("Spese bolli")), bollo.Zero() ? std::nullopt : std::optional<Importo>(bollo));
        QCOMPARE(ImportoDopo(s, nota ? QStringLiteral("Totale nota") : QStringLiteral("Totale fattura")), std::optional<Importo>(totale));
    }

    // Computed again: the notice of a missing exempt code only for a document booked without one.
    {
        QStringList avvisi;
        r.Ricalcola(d.ctx, &avvisi);
        QCOMPARE(avvisi.contains(Fatturazione::TestoCodiceSpeseEsentiMancante()), esenti && !k.conCodice);
        QCOMPARE(r.ImponibileTotale, imponibile);
        QCOMPARE(r.IVATotale, iva);
        QCOMPARE(RigheIVAScritte(r.Parti.RigheIVA), linee);
    }

    // Saved again unchanged: nothing asked, every figure as booked, the flag as it was.
    {
        DomandeContate nessuna;
        const Esiti e = r.Valida(d.ctx, nessuna);
        QVERIFY2(e.Valido(), qPrintable(e.Messaggi().join(u'|')));
        QCOMPARE(nessuna.chieste, QStringList());
        QVERIFY(d.Salva(r));
    }
    registrato();

    // The sales VAT register: the lines booked, below zero for a credit note.
    const qint64 segno = nota ? -1 : 1;
    QCOMPARE(TotaliRegistroVendite(d.ctx), (QList<Importo>{lineeImponibile * segno, iva * segno, (lineeImponibile + iva) * segno}));
}

QTEST_MAIN(TestMoneteFatture)
void TestMoneteFatture::annoDellaRegistrazione_data()
{
    QTest::addColumn<CasoAnno>("k");
    const std::pair<Genere, const char*> generi[] = {
        {Genere::Fattura, "fattura"}, {Genere::Nota, "nota"}, {Genere::Accompagnatoria, "accompagnatoria"}};
    for (const bool eliminato : {false, true})
        for (const bool dittaLire : {false, true})
            for (const bool annoLire : {true, false})
                for (const bool docLire : {false, true})
                    for (const auto& [genere, nome] : generi)
                        QTest::addRow("ditta %s, anno %s letta dal %s, doc %s, %s%s", dittaLire ? "L" : "E", annoLire ? "L" : "E",
                                      annoLire ? "2024" : "2001", docLire ? "L" : "E", nome, eliminato ? ", anno eliminato" : "")
                            << CasoAnno{dittaLire, annoLire, docLire, genere, eliminato};
}

// A document booked in a year of one currency, read while working in a year of the other: its
// forms, its letterhead and the document reopened give its figures and its registration's as
// booked, in the currency of the year holding the registration's date; saved again unchanged,
// nothing is asked and every figure stays. Also once its accounting year was removed: the
// currency then follows the registration's date. Two VAT rates, bank and transport charges,
// stamp duty and three instalments; the figures from the rows as typed.
void TestMoneteFatture::annoDellaRegistrazione()
{
    QFETCH(CasoAnno, k);
    DittaMonete d(k.dittaLire, k.annoLire);
    for (const char* tabella : {"EserciziContabili", "EserciziIVA"})
        d.c().Esegui(QStringLiteral("INSERT INTO %1 (Anno, DataIni, DataFin) VALUES (2001, '2001-01-01', '2001-12-31')")
                         .arg(QLatin1String(tabella)));
    const QDate emessa = k.annoLire ? QDate(2001, 11, 15) : QDate(2024, 3, 15);
    const QDate lettura = k.annoLire ? QDate(2024, 3, 15) : QDate(2001, 11, 15);
    Lavora(d.ctx, emessa);
    const Moneta ditta = d.MonetaDitta();
    const Moneta anno = DaLire(k.annoLire);
    const Moneta doc = DaLire(k.docLire);
    const bool nota = k.genere == Genere::Nota;
    const bool accompagnatoria = k.genere == Genere::Accompagnatoria;
    const TipoDocumento tipo = accompagnatoria ? TipoDocumento::FatturaAcc : TipoDocumento::Fattura;
    const QString testata = accompagnatoria ? QStringLiteral("TestataFattAcc") : QStringLiteral("TestataFatture");
    const auto testo = [&](const char* inLire, const char* inEuro) { return QString::fromUtf8(k.docLire ? inLire : inEuro); };

    // Booked while working in its own year.
    const QList<Digitata> voci{{testo("77457", "40"), 2, 22}, {testo("30011", "15,50"), 1, 10}};
    const Importo banca = I(k.docLire ? "5000" : "5"), trasporto = I(k.docLire ? "6000" : "3,10"), bollo = I(k.docLire ? "2500" : "2");
    Fattura f = Fattura::Nuova(d.ctx, tipo);
    QCOMPARE(f.Doc.Data, emessa);
    f.Doc.Moneta = doc;
    f.Doc.IdClifor = d.cliente;
    f.Doc.Importi.idCondPag = d.terzi;
    if (accompagnatoria)
        RegoleBolleOrdini::ImpostaTrasporto(f.Doc, {.idDestinazione = d.cliente});
    f.Doc.Fattura.UsaRitenutaAcconto = false;
    f.Doc.Fattura.SpeseBanca = f.InMonetaFirma(banca);
    f.Doc.Fattura.SpeseTrasporto = f.InMonetaFirma(trasporto);
    f.Doc.Fattura.SpeseBolli = f.InMonetaFirma(bollo);
    QVERIFY(f.ImpostaNotaAccredito(d.ctx, nota));
    for (const Digitata& v : voci)
        f.Doc.Voci << Voce(QStringLiteral("A%1").arg(f.Doc.Voci.size()), v.prezzo, v.quantita, v.iva);
    f.Ricalcola(d.ctx);
    f.CostruisciGiornale(d.ctx);
    {
        DomandeContate domande;
        const Esiti e = f.Valida(d.ctx, domande);
        QVERIFY2(e.Valido(), qPrintable(e.Messaggi().join(u'|')));
        QCOMPARE(domande.chieste, QStringList());
        QVERIFY(d.Salva(f));
    }
    const qint32 id = f.Doc.IdDocumento;
    QVERIFY(f.idPrimanota);
    const qint32 idPrimanota = *f.idPrimanota;

    // What was booked: the lines each converted once into the year's currency for the VAT rows
    // and the journal, into the firm's for the registration's header and the due dates.
    const Attese a = Calcola(voci, doc, banca, trasporto, bollo);
    const Importo totale = a.imponibile + a.iva;
    const auto [imponibileDitta, ivaDitta] = In(a, doc, ditta);
    const auto [imponibileAnno, ivaAnno] = In(a, doc, anno);
    Importo lineeDitta, imposteDitta;
    for (const auto& [t, v] : a.linee) {
        lineeDitta += Converti(t, doc, ditta);
        imposteDitta += Converti(v, doc, ditta);
    }
    Importo scadenze;
    for (const QVariantList& r : d.Righe(QStringLiteral("SELECT Importo FROM PrimanotaMovimenti"), {}))
        scadenze += Importo::DaDb(r.at(0));
    const Registrazione registrata = Registrazione::Leggi(d.c(), idPrimanota);
    const Giornale g = Articolo(registrata.RigheArticolo, anno);
    QCOMPARE(RigheIVAScritte(registrata.RigheIVA), LineeIn(a, doc, anno));
    QCOMPARE(Importo::DaDb(d.Registrazione(QStringLiteral("ImportoTotale"), idPrimanota)), lineeDitta + imposteDitta);
    QCOMPARE(Importo::DaDb(d.Registrazione(QStringLiteral("ImportoIVA"), idPrimanota)), imposteDitta);
    QCOMPARE(scadenze, imponibileDitta + ivaDitta);
    QCOMPARE(g.conti.value(QStringLiteral("002.001.001")), imponibileAnno + ivaAnno);
    QCOMPARE(g.dare, g.avere);
    const QList<QList<QVariantList>> prima = Registrato(d, testata);
    if (k.annoEliminato)
        d.c().Esegui(QStringLiteral("DELETE FROM EserciziContabili WHERE Anno = ?"), {emessa.year()});

    // Read while working in a year of the other currency.
    Lavora(d.ctx, lettura);
    QCOMPARE(d.ctx.Sessione.MonetaEsercizio, QString(k.annoLire ? QStringLiteral("E") : QStringLiteral("L")));
    const QString codice = documenti::Codice(tipo);
    // The invoice form prints the due dates.
    d.c().Esegui(QStringLiteral("UPDATE StampaPersonalizzata SET InUso = 'S', InUso2 = 'S' WHERE TipoDocumento = ? "
                                "AND TestataRighe = 'T' AND NumeroOrdine BETWEEN 3700 AND 4400"),
                 {codice});
    for (const bool riquadri : {true, false}) {
        StampanteRegistrata s;
        if (accompagnatoria)
            QCOMPARE(ComeDalComando(&StampaFatturaAcc::StampaFatturaModulo, d.ctx, s, id, riquadri), StampaModuli::EsitoStampa::Stampato);
        else
            QCOMPARE(ComeDalComando(&StampaFattura::StampaFatturaModulo, d.ctx, s, id, riquadri), StampaModuli::EsitoStampa::Stampato);
        const auto dato = [&](int ordinale) {
            const std::optional<QString> t = moduliprova::DatoStampato(d.ctx, s, codice, ordinale, riquadri);
            return t ? Stampato(*t) : std::nullopt;
        };
        QCOMPARE(LineeStampate(d.ctx, s, codice, riquadri), LineeIn(a, doc, doc));
        QCOMPARE(dato(1600), std::optional<Importo>(a.iva));
        QCOMPARE(dato(2000), std::optional<Importo>(totale));
        // The due dates the invoice form prints in the document's currency add up to its total.
        Importo rate;
        for (int r = 0; r < 3; ++r)
            rate += dato(3800 + 200 * r).value_or(Importo());
        if (!accompagnatoria)
            QCOMPARE(rate, totale);
    }
    {
        StampanteRegistrata s;
        QCOMPARE(ComeDalComando(&StampaCartaIntestata::StampaFatturaCartaIntestata, d.ctx, s, id, tipo),
                 StampaModuli::EsitoStampa::Stampato);
        QCOMPARE(ImportoDopo(s, QStringLiteral("% Imponibile")), std::optional<Importo>(a.linee.first().first));
        QCOMPARE(ImportoDopo(s, QStringLiteral("Imposta")), std::optional<Importo>(a.linee.first().second));
        QCOMPARE(ImportoDopo(s, QStringLiteral("Spese bolli")), std::optional<Importo>(bollo));
        QCOMPARE(ImportoDopo(s, nota ? QStringLiteral("Totale nota") : QStringLiteral("Totale fattura")), std::optional<Importo>(totale));
    }

    // Reopened: its own figures, its VAT rows and journal in its year's currency, nothing to
    // recompute.
    std::optional<Fattura> riletta = Fattura::Leggi(d.ctx, {tipo, id});
    QVERIFY(riletta);
    Fattura& r = *riletta;
    QCOMPARE(r.ImponibileTotale, a.imponibile);
    QCOMPARE(r.IVATotale, a.iva);
    QCOMPARE(RigheIVAScritte(r.Parti.RigheIVA), LineeIn(a, doc, anno));
    QCOMPARE(r.TotaleRegistrato(d.ctx), imponibileAnno + ivaAnno);
    QCOMPARE(r.TotaleScadenze(d.ctx), scadenze);
    QCOMPARE(r.TotaleDare(d.ctx), g.dare);
    QCOMPARE(r.TotaleAvere(d.ctx), g.avere);
    r.TotaliDaRigheIVA(d.ctx);
    QCOMPARE(r.ImponibileTotale, a.imponibile);
    QCOMPARE(r.IVATotale, a.iva);
    {
        Esiti e;
        DomandeContate nessuna;
        QVERIFY(!r.ControllaTotaleCambiato(d.ctx, nessuna, e));
        QCOMPARE(nessuna.chieste, QStringList());
    }

    // Saved again unchanged: nothing asked, every figure as booked.
    {
        DomandeContate nessuna;
        const Esiti e = r.Valida(d.ctx, nessuna);
        QVERIFY2(e.Valido(), qPrintable(e.Messaggi().join(u'|')));
        QCOMPARE(nessuna.chieste, QStringList());
        QVERIFY(d.Salva(r));
    }
    const QList<QList<QVariantList>> dopo = Registrato(d, testata);
    for (qsizetype i = 0; i < prima.size(); ++i)
        QCOMPARE(dopo.at(i), prima.at(i));
}

#include "tst_MoneteFatture.moc"
