#include "masterdata/Agente.h"

#include <QRegularExpression>

#include "core/Colonne.h"
#include "core/Contesto.h"
#include "core/modTesto.h"
#include "masterdata/Tabelle.h"
#include "platform/Database.h"

namespace {

using modAgenti::NumeroFasce;

const QString IdCliFor = QStringLiteral("idCliFor");

QString Fin(int i) { return QStringLiteral("Fascia%1Fin").arg(i + 1); }
QString Provv(int i) { return QStringLiteral("Fascia%1Provv").arg(i + 1); }

}  // namespace

QString Agente::Tabella() { return Tabelle::Agenti; }

QStringList Agente::NomiColonne()
{
    QStringList c{IdCliFor, QStringLiteral("TipoProvvigione"), QStringLiteral("ProvvFissa")};
    for (int i = 0; i < NumeroFasce; ++i)
        c << Fin(i);
    for (int i = 0; i < NumeroFasce; ++i)
        c << Provv(i);
    return c;
}

namespace {

// The checks name the box to focus; the outcome names its column.
QString Campo(const QString& casella)
{
    static const QRegularExpression fascia(QStringLiteral("^txtFascia(Fin|Provv)(\\d)$"));
    if (casella == u"txtCliente")
        return IdCliFor;
    if (casella == u"txtProvvFissa")
        return QStringLiteral("ProvvFissa");
    const QRegularExpressionMatch m = fascia.match(casella);
    if (m.hasMatch())
        return m.captured(1) == u"Fin" ? Fin(m.captured(2).toInt()) : Provv(m.captured(2).toInt());
    return QString();
}

}  // namespace

void Agente::DaValori(const QVariantList& v)
{
    idCliFor = v.at(0).toInt();
    TipoProvvigione = modTesto::NullAStringa(v.at(1));
    ProvvFissa = modAgenti::TestoPercentuale(v.at(2));
    for (int i = 0; i < NumeroFasce; ++i) {
        FasciaFin[i] = modAgenti::TestoPercentuale(v.at(3 + i));
        FasciaProvv[i] = modAgenti::TestoPercentuale(v.at(3 + NumeroFasce + i));
    }
}

Esiti Agente::Valida(Contesto& c, Domande&) const
{
    modAgenti::DatiAgente d;
    d.nominativoScelto = idCliFor >= 0;
    d.TipoProvvigione = TipoProvvigione;
    d.ProvvFissa = ProvvFissa;
    d.FasciaFin = FasciaFin;
    d.FasciaProvv = FasciaProvv;
    const modAgenti::Esito v = modAgenti::Valida(d);
    Esiti e;
    if (!v.messaggio.isEmpty())
        e.Rifiuta(v.messaggio, Campo(v.fuoco));
    else if (Aggiunta() && !c.Db().Righe(QStringLiteral("SELECT 1 FROM Agenti WHERE idCliFor = ?"), {idCliFor}).isEmpty())
        e.Rifiuta(modAgenti::TestoGiaAgente(), IdCliFor);
    return e;
}

QVariantList Agente::Valori() const
{
    // An agent's party never changes.
    QVariantList valori{Aggiunta() ? idCliFor : ChiaveLetta().toInt(), TipoProvvigione, modAgenti::ValorePercentuale(ProvvFissa)};
    for (const QString& t : FasciaFin)
        valori << modAgenti::ValorePercentuale(t);
    for (const QString& t : FasciaProvv)
        valori << modAgenti::ValorePercentuale(t);
    return valori;
}
