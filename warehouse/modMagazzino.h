#pragma once
// The one routine through which stock moves, with the walks over a bill of materials. Every
// routine writes in the caller's unit of work and opens none.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <stdexcept>

#include "core/Record.h"
#include "core/RifiutoOperazione.h"
#include "core/modErroriCondivisione.h"
#include "platform/Decimale.h"

class Contesto;

namespace modMagazzino {

// One movement of one article, in exact numbers. Prices stay decimal numbers rather than
// amounts: the columns they reach are REAL, and a row's price may carry more than four decimals.
struct MovimentoMagazzino {
    QString Codice;
    decimale::Numero Quantita;
    qint32 IdClifor = -1;        // supplier on loads, client on unloads; -1 for none
    QString NDocumento;
    QDate DataDocumento;         // invalid: not stored
    QDate DataRegistrazione;
    QDate DataMovimento;
    qint32 idCausale = 0;        // CausMovMag
    decimale::Numero PrezzoListino;
    decimale::Numero Sc1;
    decimale::Numero Sc2;
    decimale::Numero Sc3;
    decimale::Numero PrezzoNetto;
    bool AggiornaCostiPrezzi = false;
    bool NonAggiornareSconti = false;
};

// A bill of materials that holds its own article, directly or through its components: the
// walk stops before writing anything more and the caller's unit of work must be rolled back.
// A movement is refused the same way for a reason missing from CausMovMag.
class DistintaCiclica : public RifiutoOperazione {
public:
    explicit DistintaCiclica(const QString& codice);
    const QString& Codice() const { return m_codice; }

private:
    QString m_codice;
};

// Books the movement, or refuses it (RifiutoOperazione) for a reason not in CausMovMag.
// `SottoScorta` is set when the article (or a component) ended below zero
// or below its minimum stock; an article of a family that is never unloaded leaves it as it was.
// An article no longer in the archive moves nothing: its notice is added to `avvisi`, for the
// window to show.
void MovimentaMagazzino(modErroriCondivisione::Scrittura& s, Contesto& c, const MovimentoMagazzino& m, bool& SottoScorta,
                        Esiti& avvisi);

// True when the reason unloads; a reason not in CausMovMag is refused (RifiutoOperazione).
bool IsCausaleScarico(modErroriCondivisione::Scrittura& s, qint32 idCausale);
// True when the article's family is listed under FamigliaArticoliNonScaricare= (a missing
// article has the empty family).
bool IsFamigliaNonScaricare(modErroriCondivisione::Scrittura& s, Contesto& c, const QString& codice);

// Unloads the components of a composite for a quantity of it (reason 5).
void ScaricaComponentiDistinta(modErroriCondivisione::Scrittura& s, Contesto& c, const QString& codice,
                               const decimale::Numero& quantita, const QDate& dataRegistrazione, const QDate& dataMovimento,
                               bool& SottoScorta, Esiti& avvisi);
// Adds `quantita` to the article's committed quantity (computed here, written whole); false
// when the article is not in Magazzino.
bool Impegna(modErroriCondivisione::Scrittura& s, const QString& codice, const decimale::Numero& quantita);
// Adds the committed quantity of the components, at every level.
void ImpegnaComponentiDistinta(modErroriCondivisione::Scrittura& s, Contesto& c, const QString& codice,
                               const decimale::Numero& quantita);

// The notice of an article no longer in the archive.
QString TestoArticoloMancante(const QString& codice);
// The refusal of a movement whose reason is not in CausMovMag.
QString TestoCausaleNonRegistrata(qint32 idCausale);

// A quantity rounded to the options' quantity decimals (a whole number without them).
decimale::Numero QuantitaOpzioni(Contesto& c, const decimale::Numero& quantita);
using decimale::Prodotto;
// a + b and a - b, exactly.
decimale::Numero Somma(const decimale::Numero& a, const decimale::Numero& b);
decimale::Numero Differenza(const decimale::Numero& a, const decimale::Numero& b);
// -1, 0 or 1 as a is below, equal to or above b.
int Confronta(const decimale::Numero& a, const decimale::Numero& b);
using decimale::Quoziente;
// The number rounded to `decimali`, halves away from zero.
decimale::Numero Arrotondato(const decimale::Numero& n, int decimali);
// A stored number exactly as its column holds it (0 for Null).
decimale::Numero NumeroDb(const QVariant& valore);
// The value bound to a REAL column.
QVariant Reale(const decimale::Numero& n);

}  // namespace modMagazzino
