/*
 * Checks the description, percentages and days of a payment condition as typed. ValidaCondPag
 * gathers the messages, using SommaCento for the total and LeggiGiorni for each delay. Percentages
 * are handled as whole numbers scaled by DecimaliPercentuale, so their sum is exact.
 */
#include "masterdata/modCondPag.h"

#include "core/modTesto.h"

namespace modCondPag {

QString TestoDomandaElimina() { return QStringLiteral("Sei sicuro di voler eliminare questa condizione di pagamento ?"); }
QString TestoInUso()
{
    return QStringLiteral("Impossibile eliminare questa condizione di pagamento: è utilizzata in altri archivi");
}

std::optional<decimale::Intero> LeggiPercentuale(const QString& testo)
{
    if (modTesto::StringaVuota(testo))
        return decimale::Intero(0);
    const auto n = decimale::DaTesto(QStringView(testo).trimmed());
    if (!n)
        return std::nullopt;
    const decimale::Numero normale = decimale::Normalizzato(*n);
    if (normale.scala > DecimaliPercentuale)
        return std::nullopt;
    // The scale has been checked above, so this only adds zeros and does not round. The result
    // must be from 0 to just under 1000 percent.
    const auto valore = decimale::Riscala(normale, DecimaliPercentuale, decimale::Regola::MetaLontanoDaZero);
    if (!valore || *valore < 0 || *valore >= 1000 * decimale::Potenza10(DecimaliPercentuale))
        return std::nullopt;
    return valore;
}

bool SommaCento(const Testi& percentuali)
{
    // Blank instalments add 0, so 30 and 70 with the others blank reach 100. One unreadable
    // percentage makes the whole check fail.
    decimale::Intero somma = 0;
    for (const QString& p : percentuali) {
        const auto v = LeggiPercentuale(p);
        if (!v)
            return false;
        somma += *v;
    }
    return somma == 100 * decimale::Potenza10(DecimaliPercentuale);
}

std::optional<int> LeggiGiorni(const QString& testo)
{
    const QString t = testo.trimmed();
    if (t.isEmpty())
        return 0;
    // Five characters at most keep toInt from overflowing before the 32767 limit is tested.
    if (t.size() > 5)
        return std::nullopt;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    const int n = t.toInt();
    if (n > 32767)
        return std::nullopt;
    return n;
}

EsitoValidazione ValidaCondPag(const QString& descrizione, const Testi& percentuali, const Testi& giorni)
{
    EsitoValidazione e;
    const auto errore = [&e](const QString& messaggio, const QString& controllo) {
        e.messaggi << messaggio;
        // Each error replaces the focus, so it ends on the control of the last failed check, while
        // all messages are kept.
        e.fuoco = controllo;
        e.valido = false;
    };
    const QString primaPercentuale = QStringLiteral("txtPerc1");
    if (modTesto::StringaVuota(descrizione))
        errore(QStringLiteral("Descrizione mancante"), QStringLiteral("txtDescr"));
    if (modTesto::StringaVuota(percentuali[0]))
        errore(QStringLiteral("Prima percentuale mancante"), primaPercentuale);
    if (!SommaCento(percentuali))
        errore(QStringLiteral("La somma delle percentuali deve essere uguale a 100"), primaPercentuale);
    // Only the first wrong delay is reported; controls are numbered from 1, so index 0 is
    // txtGiorni1.
    for (int i = 0; i < NumeroRate; ++i)
        if (!LeggiGiorni(giorni[i])) {
            errore(QStringLiteral("Giorni di ritardo non corretti"), QStringLiteral("txtGiorni") + QString::number(i + 1));
            break;
        }
    // The blank first delay is only flagged for the caller; the texts passed in stay unchanged.
    if (e.valido && modTesto::StringaVuota(giorni[0]))
        e.primoGiornoAZero = true;
    return e;
}

}  // namespace modCondPag
