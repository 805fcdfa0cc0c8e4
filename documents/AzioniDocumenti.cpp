/*
 * Runs small SQL jobs on stored customer orders, invoices and delivery notes. The two functions
 * that write go through the caller's Scrittura, and the others only read on a plain connection.
 * ImpegnaOrdine sets the flag that OrdineImpegnato reads but does not look at it itself, so a
 * caller that wants one commitment per order asks first.
 */
#include "documents/AzioniDocumenti.h"

#include "core/Contesto.h"
#include "core/modErroriCondivisione.h"
#include "platform/Database.h"

namespace AzioniDocumenti {

int ImpegnaOrdine(modErroriCondivisione::Scrittura& s, Contesto&, qint32 idOrdine)
{
    // The rows as they are now, read inside the unit; rows without a code or quantity commit nothing.
    const QList<QVariantList> righe = s.Passo([&] {
        return s.Connessione().Righe(QStringLiteral("SELECT Codice, quantita FROM RigheOrdCli WHERE idDocumento = ? "
                                                    "AND quantita > 0 AND TRIM(IFNULL(Codice, '')) <> '' ORDER BY NumeroRiga"),
                                     {idOrdine});
    });
    // Adds up the rows changed in Magazzino: a code with no article there adds 0, and two order
    // rows of the same article add 2.
    int impegnate = 0;
    for (const QVariantList& r : righe) {
        // The quantity stays a number from row to article: no text, so no decimal separator.
        impegnate += s.Esegui(QStringLiteral("UPDATE Magazzino SET QImpegnata = COALESCE(QImpegnata, 0) + ? WHERE Codice = ?"),
                              {r.at(1).toDouble(), r.at(0)});
    }
    // The flag is set even when no row committed an article.
    s.Esegui(QStringLiteral("UPDATE TestataOrdCli SET Impegnato = 'S' WHERE IdDocumento = ?"), {idOrdine});
    return impegnate;
}

bool OrdineImpegnato(db::Connessione& c, qint32 idOrdine)
{
    return c.Valore(QStringLiteral("SELECT Impegnato FROM TestataOrdCli WHERE IdDocumento = ?"), {idOrdine}).toString()
           == QLatin1String("S");
}

namespace {
// The query must take the id as its one parameter and give the party in its first column. A row
// whose party is NULL still counts as found, with 0.
Parte LeggiParte(db::Connessione& c, const QString& sql, qint32 id)
{
    const QList<QVariantList> r = c.Righe(sql, {id});
    if (r.isEmpty())
        return {};
    return {true, r.first().at(0).toInt()};
}
}  // namespace

Parte ParteFattura(db::Connessione& c, qint32 idFattura)
{
    return LeggiParte(c, QStringLiteral("SELECT IdClifor FROM TestataFatture WHERE IdDocumento = ?"), idFattura);
}

Parte ParteDdt(db::Connessione& c, qint32 idDdt)
{
    return LeggiParte(c, QStringLiteral("SELECT IdClifor FROM TestataBolle WHERE IdDocumento = ?"), idDdt);
}

bool SegnaDdtFatturato(modErroriCondivisione::Scrittura& s, Contesto&, qint32 idDdt, qint32 idFattura)
{
    // Testing the link in the UPDATE itself leaves no gap between check and write: an already
    // linked note changes no row, so the result is not 1.
    return s.Esegui(QStringLiteral("UPDATE TestataBolle SET idFattura = ? WHERE IdDocumento = ? AND idFattura IS NULL"),
                    {idFattura, idDdt})
           == 1;
}

}  // namespace AzioniDocumenti
