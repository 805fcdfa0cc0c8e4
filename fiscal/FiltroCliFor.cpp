/*
 * Builds the SQL text that picks journal rows by party, with values bound through question marks.
 * A caller joins one of the two FROM clauses, which end in WHERE, to RigheGiornale, which opens
 * with a bare condition and adds those of Condizioni; values must be bound in the order appended.
 */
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
        // The suffix stretches the upper limit: "ROSSI" becomes "ROSSIzzz", which still takes in
        // "ROSSINI".
        valori << NomeFin + QStringLiteral("zzz");
    }
    if (!Tipo.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND CliFor.Tipo LIKE ? ESCAPE '\\'");
        // Escaped so that a % or _ in the type matches literally.
        valori << modRicerche::EscapeLike(Tipo) + QLatin1Char('%');
    }
    return sql;
}

QString FiltroCliFor::RigheGiornale(const QDate& dal, const QDate& al, QVariantList& valori) const
{
    // Appended before Condizioni runs, as these three question marks come first.
    valori << (Clienti ? QStringLiteral("C") : QStringLiteral("F")) << dal.toString(Qt::ISODate) << al.toString(Qt::ISODate);
    return QStringLiteral(" PianoConti.ClienteFornitore = ? AND GiornaleTestata.DataCompetenza >= ? "
                          "AND GiornaleTestata.DataCompetenza <= ?")
           + Condizioni(valori);
}

QString FiltroCliFor::DaRegistrazione()
{
    return QStringLiteral("FROM GiornaleRighe INNER JOIN GiornaleTestata ON GiornaleTestata.idTestata = GiornaleRighe.idTestata "
                          "INNER JOIN PianoConti ON PianoConti.idConto = GiornaleRighe.idConto "
                          "INNER JOIN PrimanotaDocumenti ON PrimanotaDocumenti.idPrimanota = GiornaleTestata.idPrimanota "
                          "INNER JOIN CliFor ON CliFor.idCliFor = PrimanotaDocumenti.IdClifor WHERE");
}

// The LEFT JOIN keeps articles without a registration, their document columns NULL.
QString FiltroCliFor::DaRiga()
{
    return QStringLiteral("FROM GiornaleRighe INNER JOIN GiornaleTestata ON GiornaleTestata.idTestata = GiornaleRighe.idTestata "
                          "INNER JOIN PianoConti ON PianoConti.idConto = GiornaleRighe.idConto "
                          "INNER JOIN CliFor ON CliFor.idCliFor = GiornaleRighe.IdClifor "
                          "LEFT JOIN PrimanotaDocumenti ON PrimanotaDocumenti.idPrimanota = GiornaleTestata.idPrimanota WHERE");
}
