#pragma once
// The schedule of clients' or suppliers' due dates in a period: one line per due date with
// its payment date, document, party and amount (credit notes negative), optionally grouped by
// party with subtotals and with the payment terms; the total at the end. Rows stream from the
// database in one read.

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/Codici.h"

namespace db { class Connessione; }
namespace modStampa { class FileStampa; }

namespace scadenzario {

struct Opzioni {
    QDate dataIni, dataFin;  // due dates, both included
    bool clienti = true;     // else suppliers
    QString nomeIni, nomeFin;  // blank: no limit; the end takes every name beginning with it
    QString tipo;              // prefix of the party's type; blank: any
    std::optional<qint32> idAgente;
    bool soloSospesi = true;
    bool raggruppa = false;
    bool condizioniPagamento = false;
    std::optional<qint32> idCondPag;  // only with the payment terms shown
    Moneta moneta = Moneta::Euro;     // the firm's default currency
};

// The six heading lines; for the printer the title carries the page-number slot.
QStringList Intestazione(const Opzioni& o, const QString& ragioneSociale, const QDate& dataLavoro, bool stampante);

void ScriviScadenzario(db::Connessione& c, modStampa::FileStampa& file, const Opzioni& o);

}  // namespace scadenzario
