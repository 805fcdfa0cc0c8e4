#pragma once
// Changes to every article of a list at once (the working set of the article browse): costs and
// selling prices, band percentages, purchase discounts, commissions, and one more supplier link.
// Each routine works in the caller's unit of work over the codes given; a failure anywhere
// leaves the unit to be rolled back whole, and a Retry runs the routine again from the first code.

#include <QString>
#include <QStringList>
#include <array>

#include "platform/Decimale.h"

class Contesto;
namespace modErroriCondivisione { class Scrittura; }

namespace modModificheMassive {

using decimale::Numero;

// The question every bulk change asks: the start of the window's text, the number of articles,
// the common warning, then the window's last sentence.
QString TestoConferma(const QString& inizio, qsizetype articoli, const QString& ultima);

// x × (1 + percento / 100) + importo.
struct Variazione {
    Numero percento;
    Numero importo;
    Numero Applica(const Numero& x) const;
};

enum class Ambito { CostiEPrezzi, SoloCosti, SoloPrezzi };

// The costs of an article that a cost change reads and writes.
struct CostiArticolo {
    struct Legame {
        qint64 id = 0;
        qint64 idCliFor = 0;
        bool preferito = false;
        Numero netto;
    };
    QString codice;
    Numero listino;
    Numero netto;
    std::array<Numero, 4> ricar{};
    QList<Legame> legami;
};

// How prices are derived and rounded: the option "Logica calcolo prezzo di vendita" ("R"
// mark-up on the net cost, otherwise discount from the list cost) and the price decimals of
// the firm's currency.
struct Regole {
    bool ricarico = true;
    int decimali = 2;
    static Regole Da(Contesto& c);
};

// The four band prices from the present values.
std::array<Numero, 4> CalcolaPrezziFasce(const CostiArticolo& a, const Regole& r);
// The costs changed: the links of the supplier (every link when idFornitore is -1), the list
// cost and the net cost as the supplier allows; a result below 0 sets `negativo`.
void VariaCostiAcquisto(CostiArticolo& a, const Variazione& v, qint64 idFornitore, const Regole& r, bool& negativo);
// The non-zero percentages that give the prices from the present costs.
void RicalcolaRicarichi(CostiArticolo& a, const std::array<Numero, 4>& prezzi, const Regole& r);
void ModificaCostoArticolo(CostiArticolo& a, const Variazione& v, qint64 idFornitore, const Regole& r, bool& negativo);
void ModificaSoloCosti(CostiArticolo& a, const Variazione& v, qint64 idFornitore, const Regole& r, bool& negativo);
void ModificaSoloPrezzi(CostiArticolo& a, const Variazione& v, const Regole& r, bool& negativo);

enum class EsitoCosti { Modificati, Negativi };
// The cost and price change over the codes. Negativi: some cost or price would fall below 0;
// the unit has been given up (Rinuncia) and nothing is to be stored.
EsitoCosti ModificaCosti(modErroriCondivisione::Scrittura& s, Contesto& c, const QStringList& codici, Ambito ambito,
                         const Variazione& v, qint64 idFornitore);
// Ricar1..Ricar4 of every article set to the values.
void ModificaRicarichi(modErroriCondivisione::Scrittura& s, const QStringList& codici, const std::array<Numero, 4>& ricarichi);
// The three discounts set on the supplier's links (every link with idFornitore -1), their net
// cost from the list cost; the article's net cost follows its preferred link.
void ModificaSconti(modErroriCondivisione::Scrittura& s, Contesto& c, const QStringList& codici,
                    const std::array<Numero, 3>& sconti, qint64 idFornitore);
// The commission percentage of every article.
void ModificaProvvigione(modErroriCondivisione::Scrittura& s, const QStringList& codici, const Numero& provvigione);
// A link to the supplier for every article not yet linked to it: preferred when it is the
// article's first, whose net cost it then becomes.
void AggiungiFornitore(modErroriCondivisione::Scrittura& s, Contesto& c, const QStringList& codici, qint64 idFornitore,
                       const std::array<Numero, 3>& sconti);

// A number typed in a percentage or amount box ("12,5", a dot taken for the comma); blank or not
// a number gives 0.
Numero ValoreCasella(const QString& testo);

// The messages.
QString TestoPercentualeMancante();
QString TestoImportoMancante();
QString TestoNegativi();
QString TestoCostiModificati();
QString TestoCostiNonModificati();
QString TestoRicaricoMancante();
QString TestoRicarichiModificati();
QString TestoRicarichiNonModificati();
QString TestoScontiMancanti();
QString TestoScontiModificati();
QString TestoScontiNonModificati();
QString TestoProvvigioneMancante();
QString TestoProvvigioniModificate();
QString TestoProvvigioniNonModificate();
QString TestoFornitoreMancante();
QString TestoOperazioneTerminata();
QString TestoAvvertenzaRete();
QString TestoAvvertenzaGuida();

}  // namespace modModificheMassive
