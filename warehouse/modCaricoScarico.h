#pragma once
// A stock load or unload typed by hand: the checks of its OK button, the arguments it passes to
// MovimentaMagazzino and the values the window remembers between openings.

#include <QString>

#include "core/Record.h"
#include "core/modNumeriDocumento.h"
#include "warehouse/modMagazzino.h"

class Contesto;

namespace modCaricoScarico {

// Rights area of stock movements.
constexpr int AreaMovimenti = 5;
constexpr int CausaleCarico = 1;
constexpr int CausaleScarico = 2;

// The window's values as typed. Numbers are texts with the decimal comma, dates "dd/mm/yyyy".
struct CaricoScarico {
    bool carico = true;
    QString CodArt;               // the article found (empty: none)
    bool articoloValido = false;  // the last search found it
    QString Quantita;
    QString IdCliFor = QStringLiteral("-1");
    QString NomeCliFor;
    QString NDocumento;
    QString DataMovimento;
    QString DataDocumento;
    QString PrezzoListino;
    QString Sc1;
    QString Sc2;
    QString Sc3;
    QString PrezzoNetto;
    bool AggiornaCostiPrezzi = false;
    bool CodPForn = false;  // "Cerca codice presso fornitore"

    // The checks of OK in order; the field of a refusal is the control's name. A refusal
    // without a message: the search has already said why (nothing is shown).
    Esiti Valida(Domande& domande) const;
    // The movement passed to MovimentaMagazzino; `dataLavoro` is the work date "dd/mm/yyyy".
    modMagazzino::MovimentoMagazzino Movimento(const QString& dataLavoro) const;

    // The six remembered texts, and the window's values taken back from them (an empty date
    // becomes the work date, an empty party "-1"; unloads never search by supplier code).
    modNumeriDocumento::ValoriCondivisi Valori() const;
    void Ripristina(const modNumeriDocumento::ValoriCondivisi& valori, const QString& dataLavoro);
};

// Books the movement in the caller's unit; true when the article ended below its minimum stock.
// The notices of the movement are added to `avvisi`.
bool Registra(modErroriCondivisione::Scrittura& s, Contesto& c, const CaricoScarico& m, const QString& dataLavoro, Esiti& avvisi);

// The net cost of a list cost and three cascaded discounts, as the box shows it.
QString CalcolaNetto(Contesto& c, const QString& listino, const QString& sc1, const QString& sc2, const QString& sc3);

QString TestoSottoScorta();

}  // namespace modCaricoScarico
