#pragma once
// VAT codes (TabellaIVA): the checks of a code as typed, the single special nature a code may
// have, whether stored documents use a code, and the replacement of a code on every stock article.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace db { class Connessione; }

class Domande;
class Esiti;

namespace modCodiciIva {

QString TestoDomandaElimina();
QString TestoInUso();
QString TestoCodiceDoppio();
QString TestoNatureMultiple();
QString TestoCodiceUsato();

// A code as typed: digits only, not beginning with 0, within the 32-bit key. Nothing otherwise.
std::optional<qint32> LeggiCodice(const QString& testo);
// A rate as typed ("22,5"): at most two integer digits and two decimals; blank is 0.
std::optional<double> LeggiAliquota(const QString& testo);
// A deductible percentage as typed: digits only; blank is 0.
std::optional<int> LeggiPercDetr(const QString& testo);
// A rate for showing: Italian decimals, no trailing zeros ("22,5").
QString TestoAliquota(const QVariant& aliquota);

// The five natures of which at most one may be chosen; reverse charge is not one of them.
struct Nature {
    bool Esente = false;
    bool NonImponibile = false;
    bool EsclusoFuoriCampo = false;
    bool NonEsposta = false;
    bool IgnoraInElencoCliFor = false;
    int Scelte() const { return int(Esente) + int(NonImponibile) + int(EsclusoFuoriCampo) + int(NonEsposta) + int(IgnoraInElencoCliFor); }
};

struct EsitoValidazione {
    QStringList messaggi;  // in the order shown
    QStringList campi;     // the column each message is about, beside it
    bool valido = true;
    QString aliquota;      // the rate box after the check ("0" for a blank one)
    QString percDetr;      // the deductible box after the check
};
// The edit window's checks, in their order.
EsitoValidazione ValidaCodiceIva(const QString& codice, const QString& descrizione, const QString& aliquota,
                                 const QString& percDetr, const Nature& nature);

// A row of a document of any kind or a VAT row of a registration carries the code: what they
// booked was computed with its rate and placed by its flags.
bool UsatoDaDocumenti(db::Connessione& c, qint32 codice);

// What decides the figures computed with a code and stays as booked once it is used: the rate,
// the deductible percentage and the flags CodiceIva::ColonnaFissaCambiata watches, as the
// checks read them ("22" and "22,00" one rate): CodiceIva::LeggiFissi.
struct ValoriFissi {
    std::optional<double> Aliquota;
    std::optional<int> PercDetr;
    bool Esente = false;
    bool NonImponibile = false;
    bool EsclusoFuoriCampo = false;
    bool NonEsposta = false;
    bool IgnoraInElencoCliFor = false;
    bool ReverseCharge = false;
    friend bool operator==(const ValoriFissi&, const ValoriFissi&) = default;
};

// Articles that carry a code.
int ContaArticoli(db::Connessione& c, qint32 codice);
// "OK" of the window that moves the articles from one code to another: the checks, the
// question put to `domande`, the change in one transaction and the final notice, all recorded
// in `esiti` for the window to show. Null codes are lists without a selection. True when the
// articles were changed (the window then closes).
bool ModificaCodiceIvaArticoli(db::Connessione& c, Domande& domande, Esiti& esiti, const QVariant& vecchio,
                               const QVariant& nuovo);

}  // namespace modCodiciIva
