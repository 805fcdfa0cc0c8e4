#include "masterdata/CondPag.h"

#include "core/Colonne.h"
#include "core/Contesto.h"
#include "core/modTesto.h"
#include "masterdata/Tabelle.h"
#include "platform/Decimale.h"

namespace {

QString Numero(const QString& nome, int i) { return nome + QString::number(i + 1); }

}  // namespace

QStringList CondizionePagamento::NomiColonne()
{
    QStringList c{QStringLiteral("idCondPag"), QStringLiteral("Descrizione")};
    for (int i = 0; i < modCondPag::NumeroRate; ++i)
        c << Numero(QStringLiteral("Percentuale"), i) << Numero(QStringLiteral("Giorni"), i) << Numero(QStringLiteral("FineMese"), i);
    return c << QStringLiteral("RicevutaBancaria");
}

QString CondizionePagamento::Tabella() { return Tabelle::CondPag; }

namespace {

// Shares and days as the boxes show them: 0 and Null as blank.
QString TestoPercentuale(const QVariant& v)
{
    if (v.isNull() || v.toDouble() == 0)
        return QString();
    const auto n = decimale::DaDouble(v.toDouble());
    if (!n)
        return v.toString();
    const decimale::Numero normale = decimale::Normalizzato(*n);
    return decimale::Testo(normale.cifre, normale.scala, false);
}

QString TestoGiorni(const QVariant& v) { return (v.isNull() || v.toInt() == 0) ? QString() : QString::number(v.toInt()); }

}  // namespace

void CondizionePagamento::DaValori(const QVariantList& v)
{
    idCondPag = v.at(0).toInt();
    Descrizione = modTesto::NullAStringa(v.at(1));
    for (int i = 0; i < modCondPag::NumeroRate; ++i) {
        Percentuale[i] = TestoPercentuale(v.at(2 + 3 * i));
        Giorni[i] = TestoGiorni(v.at(3 + 3 * i));
        FineMese[i] = v.at(4 + 3 * i).toBool();
    }
    RicevutaBancaria = v.last().toBool();
}

Esiti CondizionePagamento::Valida(Contesto&, Domande&) const
{
    const modCondPag::EsitoValidazione v = modCondPag::ValidaCondPag(Descrizione, Percentuale, Giorni);
    // The checks name the box to focus; the outcome names its column.
    QString campo = v.fuoco;
    campo.replace(QLatin1String("txtDescr"), QLatin1String("Descrizione"))
        .replace(QLatin1String("txtPerc"), QLatin1String("Percentuale"))
        .replace(QLatin1String("txtGiorni"), QLatin1String("Giorni"));
    Esiti e;
    for (int i = 0; i < v.messaggi.size(); ++i)
        e.Rifiuta(v.messaggi.at(i), i + 1 == v.messaggi.size() ? campo : QString());
    return e;
}

QVariantList CondizionePagamento::Valori() const
{
    QVariantList valori{idCondPag, Descrizione.isNull() ? QStringLiteral("") : Descrizione};
    for (int i = 0; i < modCondPag::NumeroRate; ++i) {
        // The checks have read every share and day already.
        const decimale::Intero quota = modCondPag::LeggiPercentuale(Percentuale[i]).value_or(0);
        valori << decimale::ToDouble(decimale::Numero{quota, modCondPag::DecimaliPercentuale})
               << modCondPag::LeggiGiorni(Giorni[i]).value_or(0) << (FineMese[i] ? 1 : 0);
    }
    return valori << (RicevutaBancaria ? 1 : 0);
}
