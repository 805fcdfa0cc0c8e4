#pragma once
// The stock movement report: the journal over a date range with filters, full or summary, with
// load and unload totals per article (when sorted by code) and overall.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

class Contesto;
namespace modStampa { class FileStampa; }

namespace modElencoMovimenti {

struct Opzioni {
    QDate dataIni, dataFin;
    QString codIni, codFin;  // blank: no limit; the end takes what begins with it
    QString famiglia;        // families that begin with it
    QString collocazione;    // exact
    QVariant idCliFor, idProduttore, idCausale;  // Null: any
    enum class Ordine { Codice, Data, CliFor } ordine = Ordine::Codice;
    bool completa = false;
    bool soloTotali = false;  // summary sorted by code only
};

int Larghezza(const Opzioni& o);
QStringList Intestazione(const Opzioni& o, const QString& ragioneSociale, const QDate& dataLavoro, bool stampante);
// The number of movements listed.
qint64 ScriviElencoMovimenti(Contesto& c, modStampa::FileStampa& file, const Opzioni& o);

}  // namespace modElencoMovimenti
