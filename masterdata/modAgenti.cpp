/*
 * Reads, checks and applies the commission rules of agents. LeggiAgente() loads a rule and
 * ProvvigioneDaSconto() picks a percentage from its discount bands, while ProvvigioneArticolo()
 * takes the percentage from the stock article instead. For editing, Valida() checks the typed
 * texts and names the box to correct, and two helpers convert between stored values and text. The
 * band search relies on ends that rise without gaps, which is what Valida() demands.
 */
#include "masterdata/modAgenti.h"

#include "core/modDatiAzienda.h"
#include "core/modTesto.h"
#include "platform/Database.h"
#include "platform/Messaggi.h"

#include <cmath>

namespace modAgenti {

RegolaAgente LeggiAgente(db::Connessione& c, qint32 idCliFor)
{
    QStringList colonne{QStringLiteral("TipoProvvigione"), QStringLiteral("ProvvFissa")};
    // The pairs follow two fixed columns, so band i, counted from 0, sits at 2 + 2i and 3 + 2i:
    // Fascia2Fin and Fascia2Provv are at 4 and 5. A change of column order must be matched in
    // those indexes.
    for (int i = 1; i <= NumeroFasce; ++i)
        colonne << QStringLiteral("Fascia%1Fin").arg(i) << QStringLiteral("Fascia%1Provv").arg(i);
    const auto righe = c.Righe(QStringLiteral("SELECT ") + colonne.join(QStringLiteral(", "))
                                   + QStringLiteral(" FROM Agenti WHERE idCliFor = ?"),
                               {idCliFor});
    if (righe.isEmpty())
        Messaggi::ErroreInterno(QStringLiteral("Agente non registrato"));
    const QVariantList& r = righe.first();
    RegolaAgente regola;
    regola.TipoProvvigione = r.at(0).toString();
    if (regola.TipoProvvigione == QLatin1String("F")) {
        regola.ProvvFissa = r.at(1).toFloat();
    } else if (regola.TipoProvvigione == QLatin1String("S")) {
        for (int i = 0; i < NumeroFasce; ++i) {
            const float fine = r.at(2 + 2 * i).toFloat();
            // An end of zero, which is also what a null column gives, marks the first unused band:
            // later ones are ignored and NFasce counts those before it.
            if (fine == 0)
                break;
            regola.FineFascia[i] = fine;
            regola.ProvvigioneFascia[i] = r.at(3 + 2 * i).toFloat();
            regola.NFasce = i + 1;
        }
    }
    return regola;
}

// Band ends are inclusive. With ends 10 and 20 and commissions 5 and 3, a discount of 10 gives 5,
// 10.5 gives 3, and 25, beyond the last end, still gives 3. A rule with no bands gives 0.
float ProvvigioneDaSconto(const RegolaAgente& regola, float sconto)
{
    const int n = regola.NFasce;
    if (n == 0)
        return 0;
    if (sconto <= regola.FineFascia[0])
        return regola.ProvvigioneFascia[0];
    for (int i = 0; i + 1 < n; ++i)
        if (regola.FineFascia[i] < sconto && sconto <= regola.FineFascia[i + 1])
            return regola.ProvvigioneFascia[i + 1];
    return regola.ProvvigioneFascia[n - 1];
}

// The optional text tells failure from success: with a message the 0 is only a filler, with
// std::nullopt the percentage counts. A null provvigione in the table reads as 0 without a
// message.
PercentualeArticolo ProvvigioneArticolo(db::Connessione& c, const QString& codice)
{
    if (modTesto::StringaVuota(codice))
        return {0, QStringLiteral("IMPOSSIBILE PROSEGUIRE: Si è chiesto di calcolare la provvigione in base agli articoli "
                                  "fatturati, ma una fattura contiene un importo privo di codice di magazzino")};
    const auto righe = c.Righe(QStringLiteral("SELECT provvigione FROM Magazzino WHERE Codice = ?"), {codice});
    if (righe.isEmpty())
        return {0, QStringLiteral("IMPOSSIBILE PROSEGUIRE: Si è chiesto di calcolare la provvigione in base agli articoli "
                                  "fatturati ma una fattura contiene il codice \"")
                       + codice + QStringLiteral("\" che non è registrato in magazzino")};
    return {righe.first().first().toFloat(), std::nullopt};
}

std::optional<float> LeggiPercentuale(const QString& testo)
{
    try {
        return float(modTesto::ValoreDouble(testo));
    } catch (const modTesto::ErroreValore&) {
        return std::nullopt;
    }
}

// Returns at the first failure with the message and the name of the box; an empty Esito means
// valid. A type other than "A" and "F" is checked as bands.
Esito Valida(const DatiAgente& d)
{
    if (!d.nominativoScelto)
        return {QStringLiteral("Nominativo mancante"), QStringLiteral("txtCliente")};
    if (d.TipoProvvigione == QLatin1String("A"))
        return {};
    const QString nonCorretta = QStringLiteral("Percentuale non corretta");
    if (d.TipoProvvigione == QLatin1String("F")) {
        if (modTesto::StringaVuota(d.ProvvFissa))
            return {QStringLiteral("Provvigione mancante"), QStringLiteral("txtProvvFissa")};
        if (!LeggiPercentuale(d.ProvvFissa))
            return {nonCorretta, QStringLiteral("txtProvvFissa")};
        return {};
    }
    bool vuotaVista = false;
    // Starting from 0 forces the first end above zero, so that it cannot be taken for the
    // unused-band marker in LeggiAgente().
    float precedente = 0;
    for (int i = 0; i < NumeroFasce; ++i) {
        const QString fin = QStringLiteral("txtFasciaFin%1").arg(i);
        const QString provv = QStringLiteral("txtFasciaProvv%1").arg(i);
        const bool fineVuota = modTesto::StringaVuota(d.FasciaFin[i]);
        const bool provvVuota = modTesto::StringaVuota(d.FasciaProvv[i]);
        const std::optional<float> fine = LeggiPercentuale(d.FasciaFin[i]);
        if (!fine)
            return {nonCorretta, fin};
        if (!LeggiPercentuale(d.FasciaProvv[i]))
            return {nonCorretta, provv};
        // Once a blank end has been seen, a filled one further down counts as a gap.
        if (!fineVuota && vuotaVista)
            return {QStringLiteral("E' necessario che non ci siano interruzioni tra i vari sconti"), fin};
        // Ends must rise strictly: 10 followed by 10 is refused.
        if (!fineVuota && !(*fine > precedente))
            return {QStringLiteral("E' necessario che gli sconti siano in ordine cresente, dal più piccolo al più grande"), fin};
        if (fineVuota && !provvVuota)
            return {QStringLiteral("Per ogni provvigione è necessario inserire uno sconto"), fin};
        if (!fineVuota && provvVuota)
            return {QStringLiteral("Per ogni sconto è necessario inserire una provvigione"), provv};
        if (fineVuota)
            vuotaVista = true;
        else
            precedente = *fine;
    }
    // No test in the loop demands at least one band, so a set left wholly blank is caught here.
    if (modTesto::StringaVuota(d.FasciaFin[0]))
        return {QStringLiteral("E' necessario introdurre dei dati"), QStringLiteral("txtFasciaFin0")};
    return {};
}

QString TestoPercentuale(const QVariant& valore)
{
    // Stored in single precision: shown as typed, with at most two decimals.
    if (valore.isNull() || valore.toDouble() == 0)
        return QString();
    // A 12.3 kept in single precision reads as about 12.3000002; multiplied by 100, rounded to
    // 1230 and divided again, it shows as 12.3.
    return modDatiAzienda::TestoNumero(std::round(valore.toDouble() * 100) / 100);
}

// Unreadable text gives 0 and cannot be told from a typed zero; LeggiPercentuale() keeps the two
// apart.
double ValorePercentuale(const QString& testo)
{
    try {
        return modTesto::ValoreDouble(testo);
    } catch (const modTesto::ErroreValore&) {
        return 0;
    }
}

QString TestoDomandaElimina() { return QStringLiteral("Sei sicuro di voler eliminare questo agente?"); }
QString TestoInUso() { return QStringLiteral("Impossibile eliminare questo agente: è utilizzato in altri archivi"); }
QString TestoGiaAgente() { return QStringLiteral("Questo nome abituale è già presente in archivio."); }

}  // namespace modAgenti
