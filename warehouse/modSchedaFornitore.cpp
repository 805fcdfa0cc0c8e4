/*
 * Prints one supplier's articles as fixed-width text, the heading apart from the rows.
 * Intestazione only returns lines, while ScriviScheda queries the database and writes to the print
 * file as it reads. The two share one column layout: the positions given to Colonna must match the
 * column titles in the last heading text, so a change to one needs the other.
 */
#include "warehouse/modSchedaFornitore.h"

#include "core/Contesto.h"
#include "core/modStampa.h"
#include "platform/Cursore.h"
#include "platform/Database.h"
#include "platform/Decimale.h"
#include "platform/Lettura.h"
#include "warehouse/modElencoArticoli.h"

namespace modSchedaFornitore {

QStringList Intestazione(const QString& ragioneSociale, const QDate& dataLavoro, const QString& fornitore, bool stampante)
{
    const QString trattini(Larghezza, u'-');
    // The name is padded to 25 characters but not cut, so a longer one pushes the page slot to the
    // right.
    QString titolo = QStringLiteral("                  SCHEDA FORNITORE ") + fornitore.leftJustified(25, u' ');
    if (stampante)
        titolo += QStringLiteral("                     ") + modStampa::SegnapostoPagina();
    return {modElencoArticoli::PrimaRiga(ragioneSociale, dataLavoro, Larghezza), trattini, titolo, trattini,
            QStringLiteral("Fam.  Codice           Descrizione                              UM Giacenza         Costo"), trattini};
}

void ScriviScheda(Contesto& c, modStampa::FileStampa& file, qint64 idFornitore)
{
    const modElencoArticoli::Formati f = modElencoArticoli::Formati::DaContesto(c);
    db::Lettura lettura(c.Db());
    db::Cursore righe(c.Db(), QStringLiteral("SELECT m.Famiglia, m.Codice, m.Descrizione, m.UM, m.Giacenza, l.PrezzoNetto "
                                             "FROM Magazzino m JOIN LinkMagazzinoFornitori l ON m.Codice = l.CodiceArticolo "
                                             "WHERE l.IdClifor = ? ORDER BY m.Famiglia, m.Codice"));
    righe.Esegui({idFornitore});
    while (righe.Successiva()) {
        file.Colonna(righe.Testo(0).left(5), 1);
        file.Colonna(righe.Testo(1).left(16), 7);
        file.Colonna(righe.Testo(2).left(40), 24);
        file.Colonna(righe.Testo(3).left(2), 65);
        file.Colonna(f.Q(decimale::DaDb(righe.Valore(4)), 8), 68);
        // Starting at column 77 with 13 positions, the cost ends at column 89, which is Larghezza.
        file.Colonna(f.A(decimale::DaDb(righe.Valore(5)), 13, f.prezzi, true), 77);
        file.ScriviRiga();
    }
}

}  // namespace modSchedaFornitore
