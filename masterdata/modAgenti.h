#pragma once
// Agents (table Agenti, one row per agent party of CliFor) and their commission rules: a fixed
// percentage ("F"), a percentage by discount bands ("S", up to eight) or the articles' own ("A").

#include <QString>
#include <QVariant>
#include <array>
#include <optional>

namespace db { class Connessione; }

namespace modAgenti {

constexpr int NumeroFasce = 8;

// One agent's rule as LeggiAgente loads it.
struct RegolaAgente {
    QString TipoProvvigione;  // "F", "S" or "A"
    float ProvvFissa = 0;
    std::array<float, NumeroFasce> FineFascia{};
    std::array<float, NumeroFasce> ProvvigioneFascia{};
    int NFasce = 0;  // bands loaded: the first ones up to the first whose end is 0
};

// The agent's rule; the row must exist (callers take agents from Agenti): a missing one is an
// internal error.
RegolaAgente LeggiAgente(db::Connessione& c, qint32 idCliFor);

// The commission percentage for an effective discount, from the loaded bands: the first band
// reaching the discount, the last band above every end, the first band for 0 and below.
float ProvvigioneDaSconto(const RegolaAgente& regola, float sconto);

// The article's own commission percentage, or for a blank or unknown code the refusal's text.
struct PercentualeArticolo {
    float percentuale = 0;
    std::optional<QString> rifiuto;
};
PercentualeArticolo ProvvigioneArticolo(db::Connessione& c, const QString& codice);

// The edit window's values as typed.
struct DatiAgente {
    bool nominativoScelto = false;
    QString TipoProvvigione;  // "F", "S", "A" (or empty: none chosen)
    QString ProvvFissa;
    std::array<QString, NumeroFasce> FasciaFin;
    std::array<QString, NumeroFasce> FasciaProvv;
};

struct Esito {
    QString messaggio;  // empty: the agent can be saved
    QString fuoco;      // the control to focus, by object name
};
// The checks of the edit window, in their order; the first failure is the answer.
Esito Valida(const DatiAgente& d);

// A percentage as typed, in single precision; blank is 0. Nothing when it is not a number.
std::optional<float> LeggiPercentuale(const QString& testo);

// A stored percentage as the boxes show it: 0 and Null as an empty box, at most two decimals.
QString TestoPercentuale(const QVariant& valore);
// A typed percentage as it is stored; blank is 0 (the checks have read it already).
double ValorePercentuale(const QString& testo);

QString TestoDomandaElimina();
QString TestoInUso();
QString TestoGiaAgente();

}  // namespace modAgenti
