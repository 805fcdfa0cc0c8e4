/*
 * Maps an agent's fields to database columns and checks them before a save. Campi builds the map
 * once and both directions use it: percentages become values on the way out and text on the way
 * in. Valida copies the fields into modAgenti's own structure, lets it judge them, then turns the
 * box it names into a column through Campo. Fin and Provv supply the band columns to both halves.
 */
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

// Bands count from 0 in the code and from 1 in the column names: Fin(0) is Fascia1Fin.
QString Fin(int i) { return QStringLiteral("Fascia%1Fin").arg(i + 1); }
QString Provv(int i) { return QStringLiteral("Fascia%1Provv").arg(i + 1); }

}  // namespace

const campi::Tabella<Agente>& Agente::Campi()
{
    using R = Agente;
    static const campi::Tabella<R> t = [] {
        // A percentage as typed: stored as its value, shown as its text.
        const auto percentuale = [](const campi::NomeColonna& colonna, QString R::*campo) {
            // campo is captured by value because these lambdas live on in the static table after
            // the builder returns.
            return campi::Con<R>(
                colonna, campo, [campo](const R& r) { return QVariant(modAgenti::ValorePercentuale(r.*campo)); },
                [campo](R& r, const QVariant& v) { r.*campo = modAgenti::TestoPercentuale(v); });
        };
        const auto fascia = [](const QString& colonna, std::array<QString, NumeroFasce> R::*serie, int i) {
            // One entry shape serves both arrays: serie says which array, i which band, and the
            // first lambda gives the address of that element.
            return campi::Voce<R>{colonna, [serie, i](const R& r) -> const void* { return &(r.*serie)[i]; },
                                  [serie, i](const R& r) { return QVariant(modAgenti::ValorePercentuale((r.*serie)[i])); },
                                  [serie, i](R& r, const QVariant& v) { (r.*serie)[i] = modAgenti::TestoPercentuale(v); }};
        };
        // An agent's party never changes.
        QList<campi::Voce<R>> voci{
            campi::Con<R>(
                IdCliFor, &R::idCliFor, [](const R& r) { return QVariant(r.Aggiunta() ? r.idCliFor : r.ChiaveLetta().toInt()); },
                [](R& r, const QVariant& v) { r.idCliFor = v.toInt(); }),
            campi::Testo(Colonne::Agenti::TipoProvvigione, &R::TipoProvvigione),
            percentuale(Colonne::Agenti::ProvvFissa, &R::ProvvFissa)};
        for (int i = 0; i < NumeroFasce; ++i)
            voci << fascia(Fin(i), &R::FasciaFin, i);
        for (int i = 0; i < NumeroFasce; ++i)
            voci << fascia(Provv(i), &R::FasciaProvv, i);
        return campi::Tabella<R>(Tabelle::Agenti, IdCliFor, voci);
    }();
    return t;
}

namespace {

// The checks name the box to focus; the outcome names its column.
QString Campo(const QString& casella)
{
    // The digit is used as a zero-based index: txtFasciaProvv2 gives Fascia3Provv.
    static const QRegularExpression fascia(QStringLiteral("^txtFascia(Fin|Provv)(\\d)$"));
    if (casella == u"txtCliente")
        return IdCliFor;
    if (casella == u"txtProvvFissa")
        return QStringLiteral("ProvvFissa");
    const QRegularExpressionMatch m = fascia.match(casella);
    if (m.hasMatch())
        return m.captured(1) == u"Fin" ? Fin(m.captured(2).toInt()) : Provv(m.captured(2).toInt());
    // An unknown box gives an empty column name; the refusal still carries its message.
    return QString();
}

}  // namespace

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
    // The table is searched only when modAgenti found nothing and the agent is new, so at most one
    // refusal comes out. A stored agent would find its own row.
    if (!v.messaggio.isEmpty())
        e.Rifiuta(v.messaggio, Campo(v.fuoco));
    else if (Aggiunta() && !c.Db().Righe(QStringLiteral("SELECT 1 FROM Agenti WHERE idCliFor = ?"), {idCliFor}).isEmpty())
        e.Rifiuta(modAgenti::TestoGiaAgente(), IdCliFor);
    return e;
}
