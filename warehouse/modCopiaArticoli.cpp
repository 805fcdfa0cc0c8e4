/*
 * Duplicates an article with one INSERT ... SELECT per table, so the values stay inside the
 * database. The column lists are built from the schema at run time: a column added there is copied
 * too, unless it is named among the exclusions. ValidaCopia gives the user the reasons for a
 * refusal, while CopiaArticolo repeats just the blank check and relies on the others having
 * passed.
 */
#include "warehouse/modCopiaArticoli.h"

#include <QStringList>

#include "core/Colonne.h"
#include "core/Contesto.h"
#include "core/Schema.h"
#include "core/modErroriCondivisione.h"
#include "core/modTesto.h"
#include "platform/Database.h"

namespace modCopiaArticoli {

namespace {

// The columns of a table from the schema, quoted, less those named.
QStringList ColonneCopiate(const QString& tabella, const QStringList& escluse)
{
    // The table must exist in the schema, as the lookup result is dereferenced directly. The
    // quotes keep a column name valid even when it is an SQL keyword.
    QStringList c;
    for (const Schema::Colonna& col : Schema::TrovaTabella(tabella)->colonne)
        if (!escluse.contains(col.nome, Qt::CaseInsensitive))
            c << QLatin1Char('"') + col.nome + QLatin1Char('"');
    return c;
}

bool Esiste(db::Connessione& d, const QString& codice)
{
    // Selecting the constant 1 means a NULL in a column cannot be mistaken for a missing row.
    return d.Valore(QStringLiteral("SELECT 1 FROM Magazzino WHERE Codice = ?"), {codice}).isValid();
}

}  // namespace

QString TestoVecchioMancante() { return QStringLiteral("Codice dell'articolo da copiare mancante"); }
QString TestoNuovoMancante() { return QStringLiteral("Codice del nuovo articolo da creare mancante"); }
QString TestoVecchioAssente() { return QStringLiteral("Il codice dell'articolo da copiare non è presente in archivio"); }
QString TestoNuovoPresente() { return QStringLiteral("Il codice del nuovo articolo da creare è già presente in archivio"); }

Esiti ValidaCopia(Contesto& c, const QString& vecchio, const QString& nuovo)
{
    Esiti e;
    const QString campoVecchio = QStringLiteral("txtCodVecchio");
    const QString campoNuovo = QStringLiteral("txtCodNuovo");
    // Blank codes are caught before any query runs. A new code equal to the source is refused by
    // the last test, since it is already present.
    if (modTesto::StringaVuota(vecchio))
        e.Rifiuta(TestoVecchioMancante(), campoVecchio);
    else if (modTesto::StringaVuota(nuovo))
        e.Rifiuta(TestoNuovoMancante(), campoNuovo);
    else if (!Esiste(c.Db(), vecchio.trimmed()))
        e.Rifiuta(TestoVecchioAssente(), campoVecchio);
    else if (Esiste(c.Db(), nuovo.trimmed()))
        e.Rifiuta(TestoNuovoPresente(), campoNuovo);
    return e;
}

void CopiaArticolo(modErroriCondivisione::Scrittura& s, const QString& nuovo, const QString& vecchio)
{
    if (modTesto::StringaVuota(nuovo) || modTesto::StringaVuota(vecchio))
        return;
    namespace M = Colonne::Magazzino;
    namespace L = Colonne::LinkMagazzinoFornitori;
    // Codice is left out because the new code is bound in its place; the other excluded columns
    // take their table defaults. With UM as the one copied column, the statement reads INSERT INTO
    // Magazzino (Codice, "UM") SELECT ?, "UM" FROM Magazzino WHERE Codice = ?, so the new code is
    // bound first and the source second.
    const QString articoli = ColonneCopiate(Tabelle::Magazzino, {M::Codice, M::Barcode, M::Giacenza, M::QImpegnata}).join(u',');
    // Column names come from the schema; the codes are bound.
    s.Esegui(QStringLiteral("INSERT INTO Magazzino (Codice, %1) SELECT ?, %1 FROM Magazzino WHERE Codice = ?").arg(articoli),
             {nuovo.trimmed(), vecchio.trimmed()});
    // The link's own key is excluded so that each copy gets a new one.
    const QString legami = ColonneCopiate(Tabelle::LinkMagazzinoFornitori, {L::idMagazzinoFornitori, L::CodiceArticolo,
                                                                             L::CodPForn, L::UltimoCarico})
                               .join(u',');
    // The ordering inserts the copies in the sequence of the source's links. A source without
    // links adds no rows.
    s.Esegui(QStringLiteral("INSERT INTO LinkMagazzinoFornitori (CodiceArticolo, %1) SELECT ?, %1 FROM LinkMagazzinoFornitori "
                            "WHERE CodiceArticolo = ? ORDER BY idMagazzinoFornitori")
                 .arg(legami),
             {nuovo.trimmed(), vecchio.trimmed()});
}

}  // namespace modCopiaArticoli
