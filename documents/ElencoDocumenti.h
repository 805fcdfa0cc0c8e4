#pragma once
// What the browse of a document kind reads: its headers with the party's usual name and the
// cells derived from them, newest first, and the selection by year or number and by party.
// Every value of a selection is bound: what the user types or pastes never becomes SQL.

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

#include "core/TipiDocumento.h"

namespace db { class Connessione; }

namespace ElencoDocumenti {

// Columns of the source besides the header's own.
inline const QString NomeAbituale = QStringLiteral("NomeAbituale");
inline const QString NumeroMostrato = QStringLiteral("NumeroMostrato");  // the number and its letter
inline const QString ImportoConIVA = QStringLiteral("ImportoConIVA");    // taxable total plus VAT; below zero for a credit note
inline const QString ImportoSenzaIVA = QStringLiteral("ImportoSenzaIVA");  // taxable total; below zero for a credit note
inline const QString Fatturato = QStringLiteral("Fatturato");            // "S" once invoiced (delivery notes)
inline const QString NotaCredito = QStringLiteral("NotaCredito");        // "S" for a credit note (invoices)

// The source of the kind's browse on this connection (a view of the connection only): the
// headers whose party exists, with the columns above.
QString Sorgente(db::Connessione& c, TipoDocumento tipo);
// The order of the rows, newest first, read backwards: year, number, identifier.
QStringList Chiave();
// The column of the amount shown: with VAT when "Documenti IVA compresa" is on.
QString CampoImporto(bool documentiIVACompresa);

struct Selezione {
    QString condizione;  // empty: every document of the kind
    QVariantList valori;
};
// The selection of the year box (its digits only) (by number when `perNumero`) and of the chosen party; a blank
// year box and no party select everything.
Selezione Seleziona(const QString& annoONumero, bool perNumero, std::optional<qint32> idCliFor);
// The browse key of a document when the selection lists it; nothing otherwise.
std::optional<QVariantList> ChiaveNellaSelezione(db::Connessione& c, TipoDocumento tipo, const Selezione& s, qint32 idDocumento);

}  // namespace ElencoDocumenti
