/*
 * Applies one change to a whole list of articles: costs, prices, mark-ups, discounts, commission
 * or a new supplier. Prices are not stored but derived from the costs and the four Ricar
 * percentages, so a change of costs or prices works in memory on a CostiArticolo: the four prices
 * are computed first, then costs or prices are varied, then the percentages that yield the wanted
 * prices are worked out from the new costs. Swapping these steps would lose the old prices. The
 * other changes write straight to Magazzino and LinkMagazzinoFornitori. The caller's Scrittura
 * carries all the writes.
 */
#include "warehouse/modModificheMassive.h"

#include <QSet>

#include "core/Contesto.h"
#include "core/modErroriCondivisione.h"
#include "core/modLetture.h"
#include "core/modTesto.h"
#include "platform/Cursore.h"
#include "platform/Database.h"
#include "warehouse/Articolo.h"
#include "warehouse/modMagazzino.h"
#include "warehouse/modValoriMagazzino.h"

namespace modModificheMassive {

using modErroriCondivisione::Scrittura;
using modMagazzino::Arrotondato;
using modMagazzino::Confronta;
using modMagazzino::Differenza;
using modMagazzino::NumeroDb;
using modMagazzino::Reale;

namespace {

// Intermediate results keep 18 decimals: far beyond what a REAL column holds.
constexpr int Decimali = 18;

// Rounding after each product keeps the digits from growing along a chain of operations.
Numero Per(const Numero& a, const Numero& b) { return Arrotondato(modMagazzino::Prodotto(a, b), Decimali); }
Numero Diviso(const Numero& a, const Numero& b) { return modMagazzino::Quoziente(a, b, Decimali); }
const Numero Cento{100, 0};
// The digits alone decide, whatever the number of decimals: 0.00 is zero too.
bool Zero(const Numero& n) { return n.cifre == 0; }
bool Negativo(const Numero& n) { return n.cifre < 0; }

// A code as the NOCASE collation of code columns compares it: ASCII letters in upper case.
QString ChiaveCodice(QString codice)
{
    // A general upper-casing would also join à and À, which NOCASE keeps apart.
    for (QChar& ch : codice)
        if (ch >= u'a' && ch <= u'z')
            ch = QChar(ch.unicode() - (u'a' - u'A'));
    return codice;
}

QList<QVariantList> Righe(Scrittura& s, const QString& sql, const QVariantList& valori)
{
    return s.Passo([&] { return s.Connessione().Righe(sql, valori); });
}

CostiArticolo LeggiCosti(Scrittura& s, const QString& codice)
{
    CostiArticolo a;
    a.codice = codice;
    const auto r = Righe(s, QStringLiteral("SELECT PrezzoListino, PrezzoNetto, Ricar1, Ricar2, Ricar3, Ricar4 FROM Magazzino WHERE Codice = ?"),
                         {codice});
    // An article that is gone comes back with zeros and no links: the variations leave zeros as
    // they are, and the final UPDATE matches no row.
    if (r.isEmpty())
        return a;
    a.listino = NumeroDb(r.first().at(0));
    a.netto = NumeroDb(r.first().at(1));
    for (int n = 0; n < 4; ++n)
        a.ricar[n] = NumeroDb(r.first().at(2 + n));
    for (const QVariantList& l : Righe(s, QStringLiteral("SELECT idMagazzinoFornitori, IdClifor, Preferenziale, PrezzoNetto "
                                                         "FROM LinkMagazzinoFornitori WHERE CodiceArticolo = ? "
                                                         "ORDER BY idMagazzinoFornitori"),
                                       {codice}))
        a.legami << CostiArticolo::Legame{l.at(0).toLongLong(), l.at(1).toLongLong(), modTesto::NullAStringa(l.at(2)) == u"S",
                                         NumeroDb(l.at(3))};
    return a;
}

// The two states are paired by position, so `dopo` must hold the same links in the same order as
// `prima`; ModificaCosti ensures it by starting from a copy.
void ScriviCosti(Scrittura& s, const CostiArticolo& prima, const CostiArticolo& dopo)
{
    for (qsizetype i = 0; i < dopo.legami.size(); ++i)
        if (Confronta(prima.legami.at(i).netto, dopo.legami.at(i).netto) != 0)
            s.Esegui(QStringLiteral("UPDATE LinkMagazzinoFornitori SET PrezzoNetto = ? WHERE idMagazzinoFornitori = ?"),
                     {Reale(dopo.legami.at(i).netto), dopo.legami.at(i).id});
    s.Esegui(QStringLiteral("UPDATE Magazzino SET PrezzoListino = ?, PrezzoNetto = ?, Ricar1 = ?, Ricar2 = ?, Ricar3 = ?, Ricar4 = ? "
                            "WHERE Codice = ?"),
             {Reale(dopo.listino), Reale(dopo.netto), Reale(dopo.ricar[0]), Reale(dopo.ricar[1]), Reale(dopo.ricar[2]),
              Reale(dopo.ricar[3]), dopo.codice});
}

// The prices changed in place; zero prices stay zero.
void VariaPrezzi(std::array<Numero, 4>& prezzi, const Variazione& v, bool& negativo)
{
    for (Numero& p : prezzi)
        if (!Zero(p)) {
            // Unlike costs, prices are not rounded here, so the percentages are worked out from
            // the full value.
            p = v.Applica(p);
            negativo = negativo || Negativo(p);
        }
}

}  // namespace

// No space is put between `inizio` and the count, so `inizio` must end with its own.
QString TestoConferma(const QString& inizio, qsizetype articoli, const QString& ultima)
{
    return inizio + QString::number(articoli)
           + QStringLiteral(" articoli di magazzino. \r\n\r\nSi raccomanda di procedere all'esecuzione copie prima di proseguire, "
                            "in modo da poter ripristinare, se necessario, la situazione precedente.\r\n\r\n"
                            "Sei sicuro di voler procedere?\r\r")
           + ultima;
}

Numero Variazione::Applica(const Numero& x) const
{
    // The percentage acts first and the amount is added to its result: 100 with percento 10 and
    // importo -5 gives 105, not 104.5.
    return modMagazzino::Somma(Per(x, modMagazzino::Somma(Numero{1, 0}, Diviso(percento, Cento))), importo);
}

Regole Regole::Da(Contesto& c)
{
    // In lire, costs are rounded to 2 decimals whatever the options say.
    return {modLetture::LogicaRicarico(c), c.Opzioni.MonetaDefault == u"L" ? 2 : c.Decimali.Costi};
}

// Works from the costs `a` holds at the moment of the call, so it has to run before
// VariaCostiAcquisto alters them.
std::array<Numero, 4> CalcolaPrezziFasce(const CostiArticolo& a, const Regole& r)
{
    return modLetture::PrezzoDiArticolo(a.codice, [&] {
        std::array<Numero, 4> p{};
        for (int n = 0; n < 4; ++n)
            p[n] = modLetture::PrezzoFascia(r.ricarico, a.ricar[n], a.netto, a.listino);
        return p;
    });
}

void VariaCostiAcquisto(CostiArticolo& a, const Variazione& v, qint64 idFornitore, const Regole& r, bool& negativo)
{
    // A negative idFornitore stands for every supplier.
    const bool tutti = idFornitore < 0;
    const auto varia = [&](Numero& x) {
        // The sign is tested after rounding: with 2 decimals -0.001 becomes 0 and does not count
        // as negative. The flag is only ever raised, so it gathers the outcome of all the costs.
        x = Arrotondato(v.Applica(x), r.decimali);
        negativo = negativo || Negativo(x);
    };
    bool preferito = false;
    for (CostiArticolo::Legame& l : a.legami) {
        if (!tutti && l.idCliFor != idFornitore)
            continue;
        // A cost of 0 stays 0; otherwise an importo of 5 would give a cost of 5 to a link that had
        // none.
        if (!Zero(l.netto))
            varia(l.netto);
        // Outside the test above, so that a preferred link counts even when its own cost is 0.
        preferito = preferito || l.preferito;
    }
    // The list price belongs to the article and not to a supplier, so a change for one supplier
    // leaves it alone.
    if (tutti && !Zero(a.listino))
        varia(a.listino);
    // The net cost moves with its preferred link: a change for a supplier who is not the preferred
    // one does not touch it.
    if ((tutti || preferito) && !Zero(a.netto))
        varia(a.netto);
    // With no links the net cost equals the list price, replacing whatever the step above gave,
    // even when one supplier was chosen.
    if (a.legami.isEmpty())
        a.netto = a.listino;
}

void RicalcolaRicarichi(CostiArticolo& a, const std::array<Numero, 4>& prezzi, const Regole& r)
{
    // Under mark-up logic a net cost of 0 gives no percentage: they stay as they are.
    const Numero& base = r.ricarico ? a.netto : a.listino;
    if (Zero(base))
        return;
    for (int n = 0; n < 4; ++n) {
        // A percentage of 0 is kept at 0 and not derived from the price.
        if (Zero(a.ricar[n]))
            continue;
        // Mark-up: net 80 and price 100 give 100 × 20 / 80 = 25. Discount: list 200 and price 150
        // give 100 × 50 / 200 = 25.
        const Numero differenza = r.ricarico ? Differenza(prezzi[n], a.netto) : Differenza(a.listino, prezzi[n]);
        // Multiplying before dividing leaves a single rounding, at 16 decimals.
        a.ricar[n] = modMagazzino::Quoziente(modMagazzino::Prodotto(Cento, differenza), base, 16);
    }
}

void ModificaCostoArticolo(CostiArticolo& a, const Variazione& v, qint64 idFornitore, const Regole& r, bool& negativo)
{
    // Costs and prices move together. Net 80 and price 100 raised by 10% become 88 and 110, and
    // the mark-up stays 25; raised by an amount of 5 they become 85 and 105, and it falls to about
    // 23.53.
    std::array<Numero, 4> prezzi = CalcolaPrezziFasce(a, r);
    VariaCostiAcquisto(a, v, idFornitore, r, negativo);
    VariaPrezzi(prezzi, v, negativo);
    RicalcolaRicarichi(a, prezzi, r);
}

void ModificaSoloCosti(CostiArticolo& a, const Variazione& v, qint64 idFornitore, const Regole& r, bool& negativo)
{
    // The prices are held and the percentages absorb the new cost: with price 100, a net cost
    // going from 80 to 90 takes the mark-up from 25 to about 11.11.
    const std::array<Numero, 4> prezzi = CalcolaPrezziFasce(a, r);
    VariaCostiAcquisto(a, v, idFornitore, r, negativo);
    RicalcolaRicarichi(a, prezzi, r);
}

void ModificaSoloPrezzi(CostiArticolo& a, const Variazione& v, const Regole& r, bool& negativo)
{
    // The costs stay, so the percentages alone carry the change: on net 80, a price going from 100
    // to 110 takes the mark-up from 25 to 37.5.
    std::array<Numero, 4> prezzi = CalcolaPrezziFasce(a, r);
    VariaPrezzi(prezzi, v, negativo);
    RicalcolaRicarichi(a, prezzi, r);
}

EsitoCosti ModificaCosti(Scrittura& s, Contesto& c, const QStringList& codici, Ambito ambito, const Variazione& v, qint64 idFornitore)
{
    const Regole r = Regole::Da(c);
    // One flag for the whole list: it is not reset between articles.
    bool negativo = false;
    for (const QString& codice : codici) {
        const CostiArticolo prima = LeggiCosti(s, codice);
        CostiArticolo dopo = prima;
        switch (ambito) {
        case Ambito::CostiEPrezzi: ModificaCostoArticolo(dopo, v, idFornitore, r, negativo); break;
        case Ambito::SoloCosti: ModificaSoloCosti(dopo, v, idFornitore, r, negativo); break;
        case Ambito::SoloPrezzi: ModificaSoloPrezzi(dopo, v, r, negativo); break;
        }
        ScriviCosti(s, prima, dopo);
    }
    // By now every article has been written, so the unit itself is given up: a single negative
    // cost or price cancels the change for the entire list.
    if (negativo) {
        s.Rinuncia();
        return EsitoCosti::Negativi;
    }
    return EsitoCosti::Modificati;
}

void ModificaRicarichi(Scrittura& s, const QStringList& codici, const std::array<Numero, 4>& ricarichi)
{
    // All four are replaced, zeros included, and costs are not touched, so it is the derived
    // prices that move.
    for (const QString& codice : codici)
        s.Esegui(QStringLiteral("UPDATE Magazzino SET Ricar1 = ?, Ricar2 = ?, Ricar3 = ?, Ricar4 = ? WHERE Codice = ?"),
                 {Reale(ricarichi[0]), Reale(ricarichi[1]), Reale(ricarichi[2]), Reale(ricarichi[3]), codice});
}

void ModificaSconti(Scrittura& s, Contesto& c, const QStringList& codici, const std::array<Numero, 3>& sconti, qint64 idFornitore)
{
    // The listed articles with their chosen links in one pass ordered by code (a lookup per
    // article cost most of the run), then one update of those links per article: they all take
    // the same discounts and the same net cost.
    const bool tutti = idFornitore < 0;
    QSet<QString> elencati;
    elencati.reserve(codici.size());
    // The codes are folded as the database compares them, so a listed "ab1" still finds the stored
    // "AB1".
    for (const QString& codice : codici)
        elencati.insert(ChiaveCodice(codice));
    struct Scelto {
        QString codice;
        Numero listino, presente;
        bool preferito = false;
    };
    QList<Scelto> scelti;
    s.Passo([&] {
        // Starts from an empty list in case Passo runs this block again; leftovers of an
        // interrupted pass would otherwise stay in it.
        scelti.clear();
        // The join leaves out articles without links, which have no discounts to change.
        db::Cursore k(s.Connessione(),
                      QStringLiteral("SELECT m.Codice, m.PrezzoListino, m.PrezzoNetto, l.IdClifor, l.Preferenziale FROM Magazzino m "
                                     "JOIN LinkMagazzinoFornitori l ON l.CodiceArticolo = m.Codice ")
                          + (tutti ? QString() : QStringLiteral("WHERE l.IdClifor = ? ")) + QStringLiteral("ORDER BY m.Codice"));
        k.Esegui(tutti ? QVariantList{} : QVariantList{idFornitore});
        while (k.Successiva()) {
            // This can only happen when all suppliers are chosen, since the WHERE on IdClifor
            // already excludes Null.
            if (k.Nullo(3))
                continue;
            const QString codice = k.Testo(0);
            // The order by code keeps an article's links together, so comparing with the last
            // entry is enough to tell a new article. Without that order the same article would be
            // entered twice.
            if (scelti.isEmpty() || scelti.last().codice != codice) {
                // An article not in the list adds no entry, so each of its rows comes back to this
                // test and is skipped before reaching last().
                if (!elencati.contains(ChiaveCodice(codice)))
                    continue;
                scelti << Scelto{codice, NumeroDb(k.Valore(1)), NumeroDb(k.Valore(2))};
            }
            // One preferred link among the chosen ones is enough, wherever it comes in the order.
            scelti.last().preferito = scelti.last().preferito || k.Testo(4) == u"S";
        }
    });
    const QVariant sc1 = Reale(sconti[0]), sc2 = Reale(sconti[1]), sc3 = Reale(sconti[2]);
    for (const Scelto& a : scelti) {
        // The cost depends only on the list price and the discounts, so one value serves every
        // link of the article.
        const Numero costo = Articolo::CostoNetto(c, a.listino, sconti[0], sconti[1], sconti[2]);
        const QVariantList valori{sc1, sc2, sc3, Reale(costo), a.codice};
        if (tutti)
            s.Esegui(QStringLiteral("UPDATE LinkMagazzinoFornitori SET Sc1 = ?, Sc2 = ?, Sc3 = ?, PrezzoNetto = ? WHERE CodiceArticolo = ?"),
                     valori);
        else
            s.Esegui(QStringLiteral("UPDATE LinkMagazzinoFornitori SET Sc1 = ?, Sc2 = ?, Sc3 = ?, PrezzoNetto = ? "
                                    "WHERE CodiceArticolo = ? AND IdClifor = ?"),
                     valori + QVariantList{idFornitore});
        // The article's net cost follows its preferred link.
        if (a.preferito && Confronta(costo, a.presente) != 0)
            s.Esegui(QStringLiteral("UPDATE Magazzino SET PrezzoNetto = ? WHERE Codice = ?"), {Reale(costo), a.codice});
    }
}

void ModificaProvvigione(Scrittura& s, const QStringList& codici, const Numero& provvigione)
{
    // Only the stored percentage changes; costs and prices are not recomputed.
    for (const QString& codice : codici)
        s.Esegui(QStringLiteral("UPDATE Magazzino SET provvigione = ? WHERE Codice = ?"), {Reale(provvigione), codice});
}

void AggiungiFornitore(Scrittura& s, Contesto& c, const QStringList& codici, qint64 idFornitore, const std::array<Numero, 3>& sconti)
{
    for (const QString& codice : codici) {
        // All the links are read, rather than just this supplier's, because whether there are any
        // also decides the preference below.
        const auto legami = Righe(s, QStringLiteral("SELECT IdClifor FROM LinkMagazzinoFornitori WHERE CodiceArticolo = ?"), {codice});
        bool presente = false;
        for (const QVariantList& l : legami)
            presente = presente || l.at(0).toLongLong() == idFornitore;
        // An existing link keeps its discounts and cost. This also covers a code listed twice: the
        // second time its new link is found.
        if (presente)
            continue;
        const Numero listino = NumeroDb(s.Valore(QStringLiteral("SELECT PrezzoListino FROM Magazzino WHERE Codice = ?"), {codice}));
        const Numero costo = Articolo::CostoNetto(c, listino, sconti[0], sconti[1], sconti[2]);
        // The first link becomes the preferred one and its cost becomes the article's net cost. A
        // later link is entered as "N" and leaves the net cost with the link already preferred.
        const bool primo = legami.isEmpty();
        s.Esegui(QStringLiteral("INSERT INTO LinkMagazzinoFornitori (CodiceArticolo, IdClifor, Preferenziale, Sc1, Sc2, Sc3, "
                                "PrezzoNetto, CodPForn, UltimoCarico) VALUES (?, ?, ?, ?, ?, ?, ?, NULL, NULL)"),
                 {codice, idFornitore, primo ? QStringLiteral("S") : QStringLiteral("N"), Reale(sconti[0]), Reale(sconti[1]),
                  Reale(sconti[2]), Reale(costo)});
        if (primo)
            s.Esegui(QStringLiteral("UPDATE Magazzino SET PrezzoNetto = ? WHERE Codice = ?"), {Reale(costo), codice});
    }
}

// Point and comma both count as the decimal mark, so 12.5 and 12,5 read alike and a point cannot
// separate thousands. The copy is needed because replace() changes the string in place.
Numero ValoreCasella(const QString& testo) { return modValoriMagazzino::Decimale(QString(testo).replace(u'.', u',')); }

QString TestoPercentualeMancante() { return QStringLiteral("Non è stata digitata la percentuale"); }
QString TestoImportoMancante() { return QStringLiteral("Non è stato digitato l'importo"); }
// Its statement that nothing was changed rests on ModificaCosti giving up the unit.
QString TestoNegativi()
{
    return QStringLiteral("Questa modifica è stata annullata perché avrebbe causato dei costi o prezzi negativi. Si consiglia di "
                          "rivedere l'importo inserito in diminuzione di costi o prezzi. Costi e prezzi non sono stati modificati.");
}
QString TestoCostiModificati() { return QStringLiteral("La modifica è stata effettuata"); }
QString TestoCostiNonModificati() { return QStringLiteral("I costi di acquisto NON sono stati modificati"); }
QString TestoRicaricoMancante() { return QStringLiteral("Non è stato digitato nessun ricarico"); }
QString TestoRicarichiModificati() { return QStringLiteral("I ricarichi sono stati modificati"); }
QString TestoRicarichiNonModificati() { return QStringLiteral("I ricarichi NON sono stati modificati"); }
// Worded as a question, unlike the other texts for missing values: discounts of zero can be
// applied.
QString TestoScontiMancanti() { return QStringLiteral("Non è stato digitato nessuno sconto, sei sicuro di voler proseguire?"); }
QString TestoScontiModificati() { return QStringLiteral("Gli sconti sono stati modificati"); }
QString TestoScontiNonModificati() { return QStringLiteral("Gli sconti NON sono stati modificati"); }
QString TestoProvvigioneMancante() { return QStringLiteral("Non è stato digitata nessuna provvigione"); }
QString TestoProvvigioniModificate() { return QStringLiteral("Le provvigioni sono state modificate"); }
QString TestoProvvigioniNonModificate() { return QStringLiteral("Le provvigioni NON sono state modificate"); }
QString TestoFornitoreMancante() { return QStringLiteral("E' necessario selezionare un fornitore"); }
QString TestoOperazioneTerminata() { return QStringLiteral("Operazione terminata"); }
QString TestoAvvertenzaRete()
{
    return QStringLiteral("Se Brevix è installato su una rete è necessario che nessun altro computer utilizzi il programma "
                          "durante questa operazione.");
}
QString TestoAvvertenzaGuida()
{
    return QStringLiteral("IMPORTANTE: si raccomanda di consultare la Guida per informazioni approfondite sul funzionamento di "
                          "questa opzione.");
}

}  // namespace modModificheMassive
