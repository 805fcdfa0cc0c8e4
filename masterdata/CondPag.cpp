/*
 * Maps a payment term to its row, where each instalment has its own numbered share, days and
 * month-end columns, and hands the typed texts to the checks. Reading shows 0 as blank, and
 * writing turns blank back into 0. A text that cannot be read would be written as 0 too, so Valida
 * has to pass before a write. Valida also translates the box named by the checks into the matching
 * column.
 */
#include "masterdata/CondPag.h"

#include "core/Colonne.h"
#include "core/Contesto.h"
#include "core/modTesto.h"
#include "masterdata/Tabelle.h"
#include "platform/Decimale.h"

namespace {

// Arrays count from 0 and columns from 1: Numero("Giorni", 0) is "Giorni1".
QString Numero(const QString& nome, int i) { return nome + QString::number(i + 1); }

// Shares and days as the boxes show them: 0 and Null as blank.
QString TestoPercentuale(const QVariant& v)
{
    if (v.isNull() || v.toDouble() == 0)
        return QString();
    // A value that does not convert to a decimal is shown as its own text, not as blank, so it
    // does not look like 0.
    const auto n = decimale::DaDouble(v.toDouble());
    if (!n)
        return v.toString();
    const decimale::Numero normale = decimale::Normalizzato(*n);
    return decimale::Testo(normale.cifre, normale.scala, false);
}

QString TestoGiorni(const QVariant& v) { return (v.isNull() || v.toInt() == 0) ? QString() : QString::number(v.toInt()); }

}  // namespace

const campi::Tabella<CondizionePagamento>& CondizionePagamento::Campi()
{
    using R = CondizionePagamento;
    // Built once, on the first call; later calls return the same table.
    static const campi::Tabella<R> t = [] {
        // The i-th instalment's member of a series.
        const auto rata = [](const QString& nome, int i, auto R::*serie, std::function<QVariant(const R&)> perDb,
                             std::function<void(R&, const QVariant&)> daDb) {
            // The address is that of element i, not of the whole array, so each instalment counts
            // as a separate field. The lambdas capture i by value because they outlive the loop
            // that builds them.
            return campi::Voce<R>{Numero(nome, i), [serie, i](const R& r) -> const void* { return &(r.*serie)[i]; }, std::move(perDb),
                                  std::move(daDb)};
        };
        QList<campi::Voce<R>> voci{campi::Contatore(QStringLiteral("idCondPag"), &R::idCondPag),
                                   campi::Testo(Colonne::CondPag::Descrizione, &R::Descrizione)};
        for (int i = 0; i < modCondPag::NumeroRate; ++i) {
            voci << rata(QStringLiteral("Percentuale"), i, &R::Percentuale,
                         [i](const R& r) {
                             // The share is a whole number scaled by DecimaliPercentuale: with two
                             // decimals, "16,75" is read as 1675 and written as 16.75.
                             const decimale::Intero quota = modCondPag::LeggiPercentuale(r.Percentuale[i]).value_or(0);
                             return QVariant(decimale::ToDouble(decimale::Numero{quota, modCondPag::DecimaliPercentuale}));
                         },
                         [i](R& r, const QVariant& v) { r.Percentuale[i] = TestoPercentuale(v); })
                 << rata(QStringLiteral("Giorni"), i, &R::Giorni,
                         [i](const R& r) { return QVariant(modCondPag::LeggiGiorni(r.Giorni[i]).value_or(0)); },
                         [i](R& r, const QVariant& v) { r.Giorni[i] = TestoGiorni(v); })
                 << rata(QStringLiteral("FineMese"), i, &R::FineMese, [i](const R& r) { return QVariant(r.FineMese[i] ? 1 : 0); },
                         [i](R& r, const QVariant& v) { r.FineMese[i] = v.toBool(); });
        }
        voci << campi::Con<R>(
            Colonne::CondPag::RicevutaBancaria, &R::RicevutaBancaria, [](const R& r) { return QVariant(r.RicevutaBancaria ? 1 : 0); },
            [](R& r, const QVariant& v) { r.RicevutaBancaria = v.toBool(); });
        return campi::Tabella<R>(Tabelle::CondPag, QStringLiteral("idCondPag"), voci);
    }();
    return t;
}

Esiti CondizionePagamento::Valida(Contesto&, Domande&) const
{
    const modCondPag::EsitoValidazione v = modCondPag::ValidaCondPag(Descrizione, Percentuale, Giorni);
    // The checks name the box to focus; the outcome names its column.
    QString campo = v.fuoco;
    // Only the prefix is replaced, so a number after it survives: "txtPerc2" becomes
    // "Percentuale2", the form Numero gives the columns.
    campo.replace(QLatin1String("txtDescr"), QLatin1String("Descrizione"))
        .replace(QLatin1String("txtPerc"), QLatin1String("Percentuale"))
        .replace(QLatin1String("txtGiorni"), QLatin1String("Giorni"));
    Esiti e;
    // The checks return one box for all their messages, and it goes with the last one. Of three
    // messages, the first two are refused with no column and the third carries campo.
    for (int i = 0; i < v.messaggi.size(); ++i)
        e.Rifiuta(v.messaggi.at(i), i + 1 == v.messaggi.size() ? campo : QString());
    return e;
}
