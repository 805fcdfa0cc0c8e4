#include "fiscal/FiltroCliFor.h"

#include "core/modRicerche.h"

QString FiltroCliFor::Condizioni(QVariantList& valori) const
{
    QString sql;
    if (!NomeIni.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND CliFor.nomeAbituale >= ?");
        valori << NomeIni;
    }
    if (!NomeFin.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND CliFor.nomeAbituale <= ?");
        valori << NomeFin + QStringLiteral("zzz");
    }
    if (!Tipo.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND CliFor.Tipo LIKE ? ESCAPE '\\'");
        valori << modRicerche::EscapeLike(Tipo) + QLatin1Char('%');
    }
    return sql;
}

QString FiltroCliFor::RigheGiornale(const QDate& dal, const QDate& al, QVariantList& valori) const
{
    valori << (Clienti ? QStringLiteral("C") : QStringLiteral("F")) << dal.toString(Qt::ISODate) << al.toString(Qt::ISODate);
    return QStringLiteral(" PianoConti.ClienteFornitore = ? AND GiornaleTestata.DataCompetenza >= ? "
                          "AND GiornaleTestata.DataCompetenza <= ?")
           + Condizioni(valori);
}
