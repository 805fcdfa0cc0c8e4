/*
 * Prints the number of articles in each family and closes with their total. Intestazione builds
 * the heading lines and ScriviElencoFamiglie the body; neither calls the other, so the caller
 * joins them. The first heading line comes from PrimaRiga of the article reports, given this
 * list's own width.
 */
#include "warehouse/modElencoFamiglie.h"

#include "core/Contesto.h"
#include "core/modStampa.h"
#include "core/modTesto.h"
#include "platform/Cursore.h"
#include "platform/Lettura.h"
#include "warehouse/modElencoArticoli.h"

namespace modElencoFamiglie {

QStringList Intestazione(const QString& ragioneSociale, const QDate& dataLavoro, bool stampante)
{
    const QString trattini(Larghezza, u'-');
    QString titolo;
    modStampa::AccodaInColonna(titolo, QStringLiteral("ELENCO FAMIGLIE MAGAZZINO"), 16);
    if (stampante)
        modStampa::AccodaInColonna(titolo, modStampa::SegnapostoPagina(), Larghezza + 1 - int(modStampa::SegnapostoPagina().size()));
    return {modElencoArticoli::PrimaRiga(ragioneSociale, dataLavoro, Larghezza), trattini, titolo, trattini,
            QStringLiteral("Famiglia   N. Articoli"), trattini};
}

qint64 ScriviElencoFamiglie(Contesto& c, modStampa::FileStampa& file)
{
    db::Lettura lettura(c.Db());
    // COALESCE puts null and empty families into one group, which sorts first.
    db::Cursore righe(c.Db(), QStringLiteral("SELECT COALESCE(Famiglia, ''), COUNT(*) FROM Magazzino GROUP BY COALESCE(Famiglia, '') "
                                             "ORDER BY 1"));
    righe.Esegui();
    qint64 totale = 0;
    while (righe.Successiva()) {
        file.Colonna(righe.Testo(0), 1);
        file.Colonna(modTesto::NumeroInColonna(modTesto::ValoreNumero(righe.Intero(1)), 10), 13);
        file.ScriviRiga();
        // The total is added up from the printed counts, so it needs no second query and is 0 for
        // an empty register.
        totale += righe.Intero(1);
    }
    file.Colonna(QStringLiteral("----------"), 13);
    file.ScriviRiga();
    file.Colonna(QStringLiteral("Totale:"), 1);
    file.Colonna(modTesto::NumeroInColonna(modTesto::ValoreNumero(totale), 10), 13);
    file.ScriviRiga();
    return totale;
}

}  // namespace modElencoFamiglie
