#pragma once
// The one routine through which stock moves, with the walks over a bill of materials. Every
// routine writes in the caller's unit of work and opens none.

#include <QString>
#include <QStringList>
#include <stdexcept>

#include "core/modErroriCondivisione.h"

class Contesto;

namespace modMagazzino {

// One movement of one article. Numbers are texts with the decimal comma, dates "dd/mm/yyyy".
struct MovimentoMagazzino {
    QString Codice;
    QString Quantita;
    qint32 IdClifor = -1;        // supplier on loads, client on unloads; -1 for none
    QString NDocumento;
    QString DataDocumento;       // blank: not stored
    QString DataRegistrazione;
    QString DataMovimento;
    qint32 idCausale = 0;        // CausMovMag
    QString PrezzoListino;       // blank counts as 0
    QString Sc1;
    QString Sc2;
    QString Sc3;
    QString PrezzoNetto;
    bool AggiornaCostiPrezzi = false;
    bool NonAggiornareSconti = false;
};

// A bill of materials that holds its own article, directly or through its components: the
// walk stops before writing anything more and the caller's unit of work must be rolled back.
class DistintaCiclica : public std::runtime_error {
public:
    explicit DistintaCiclica(const QString& codice);
    const QString& Codice() const { return m_codice; }
    // The message for the user.
    QString Messaggio() const;

private:
    QString m_codice;
};

// Books the movement. `SottoScorta` is set when the article (or a component) ended below zero
// or below its minimum stock; an article of a family that is never unloaded leaves it as it was.
void MovimentaMagazzino(modErroriCondivisione::Scrittura& s, Contesto& c, const MovimentoMagazzino& m, bool& SottoScorta);

// True when the reason unloads; a reason not in CausMovMag is an internal error.
bool IsCausaleScarico(modErroriCondivisione::Scrittura& s, qint32 idCausale);
// True when the article's family is listed under FamigliaArticoliNonScaricare= (a missing
// article has the empty family).
bool IsFamigliaNonScaricare(modErroriCondivisione::Scrittura& s, Contesto& c, const QString& codice);

// Unloads the components of a composite for a quantity of it (reason 5).
void ScaricaComponentiDistinta(modErroriCondivisione::Scrittura& s, Contesto& c, const QString& codice, const QString& quantita,
                               const QString& dataRegistrazione, const QString& dataMovimento, bool& SottoScorta);
// Adds the committed quantity of the components, at every level.
void ImpegnaComponentiDistinta(modErroriCondivisione::Scrittura& s, Contesto& c, const QString& codice, const QString& quantita);

// The quantity text of a component: the options' quantity decimals, or a whole number.
QString FormattaQuantitaComponente(Contesto& c, double quantita);

}  // namespace modMagazzino
