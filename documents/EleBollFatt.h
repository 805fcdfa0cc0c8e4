#pragma once
// The period lists of documents of one kind: one line per document (number, date, party and
// its amounts; delivery notes with packages, weight, reason and the invoice that billed them),
// subtotals per party for invoice lists, and the grand totals. The headers are read through one
// cursor in one statement, every value bound, and written line by line into the report file.

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/Codici.h"

class Contesto;
namespace modStampa { class FileStampa; }

namespace EleBollFatt {

// Party subtotals: none, subtotals after each party's lines, or only the subtotals.
enum class Totali { Nessuno, Tutti, Solo };

struct Richiesta {
    TipoDocumento tipo = TipoDocumento::Fattura;
    QDate dal;
    QDate al;
    std::optional<qint32> idCliFor;  // one party only
    QString tipoCliente;             // invoices: the client type, compared as typed; empty for all
    bool perCliFor = false;          // sorted by party's short name, else by date
    Totali totali = Totali::Nessuno;
    bool ritenute = false;           // invoices: withholding column
    bool condizioniPagamento = false;  // invoices: payment-terms column
    bool soloDaEvadere = false;      // customer orders: only those not fulfilled
};

// The caption of the list window of the kind ("Elenco fatture", ...).
QString Titolo(Contesto& ctx, TipoDocumento tipo);
// Its help topic ("ElencoFatture.htm", ...).
QString ArgomentoGuida(TipoDocumento tipo);

// The six page-header lines: firm and work date, rule, title with the period (and "Pag. @@@"
// when printing), rule, column headings, rule.
QStringList Intestazione(Contesto& ctx, const Richiesta& r, bool stampante);

// Writes the body of the list into the report file.
void ScriviElenco(Contesto& ctx, modStampa::FileStampa& file, const Richiesta& r);

}  // namespace EleBollFatt
