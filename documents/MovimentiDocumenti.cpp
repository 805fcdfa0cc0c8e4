/*
 * Turns the rows of one document into stock movements, one call of the stock routine per row, and
 * afterwards flags the document's header as done. Both commands begin a movement with the same
 * helper, which fills the party, dates and reason, and then add the article, quantity and prices
 * themselves. They write through the Scrittura they are given, so movements and flag belong to the
 * same unit of work. The typed dates are parsed here without a check of their own, so ValidaDate
 * has to come first.
 */
#include "documents/MovimentiDocumenti.h"

#include "core/Contesto.h"
#include "core/modDate.h"
#include "warehouse/modMagazzino.h"
#include "platform/Database.h"

namespace MovimentiDocumenti {

namespace {

using modErroriCondivisione::Scrittura;

// A typed date "dd/mm/yyyy"; invalid for a blank or unreadable text.
QDate Data(const QString& testo) { return QDate::fromString(testo.trimmed(), QStringLiteral("dd/MM/yyyy")); }

// The price less a discount percent, exactly.
decimale::Numero Netto(const decimale::Numero& prezzo, const decimale::Numero& sconto)
{
    // Builds the remaining fraction from integer digits, so no binary rounding enters: a discount
    // of 12,5 has digits 125 and scale 1, which gives (1000 - 125) at scale 3, that is 0,875, and
    // a price of 10 becomes 8,75.
    const decimale::Numero restante{decimale::Potenza10(sconto.scala + 2) - sconto.cifre, sconto.scala + 2};
    return modMagazzino::Prodotto(prezzo, restante);
}

// A blank document date becomes an invalid QDate here. The registration date is the working date
// of the context, not a typed one.
modMagazzino::MovimentoMagazzino Movimento(Contesto& ctx, const DatiMovimento& m, qint32 idCliFor, qint32 causale)
{
    modMagazzino::MovimentoMagazzino mov;
    mov.IdClifor = idCliFor;
    mov.NDocumento = m.NDocumento;
    mov.DataDocumento = Data(m.DataDocumento);
    mov.DataRegistrazione = modDate::DataLavoro(ctx);
    mov.DataMovimento = Data(m.DataMovimento);
    mov.idCausale = causale;
    return mov;
}

// The table name is put into the text because SQL cannot bind an identifier; the id is bound. A
// null party becomes -1.
qint32 Parte(Scrittura& s, const QString& tabella, qint32 idDocumento)
{
    const QVariant id = s.Valore(QStringLiteral("SELECT IdClifor FROM %1 WHERE IdDocumento = ?").arg(tabella), {idDocumento});
    return id.isNull() ? -1 : id.toInt();
}

}  // namespace

// The checks form one chain, so at most one refusal is added, and the document date is looked at
// once the movement date has passed. A blank document date is accepted.
Esiti ValidaDate(const DatiMovimento& m)
{
    Esiti e;
    if (m.DataMovimento.trimmed().isEmpty())
        e.Rifiuta(QStringLiteral("Data movimento mancante"), QStringLiteral("txtDataMov"));
    else if (!modDate::DataValida(m.DataMovimento))
        e.Rifiuta(QStringLiteral("Data movimento non corretta"), QStringLiteral("txtDataMov"));
    else if (!m.DataDocumento.trimmed().isEmpty() && !modDate::DataValida(m.DataDocumento))
        e.Rifiuta(QStringLiteral("Data documento non corretta"), QStringLiteral("txtDataDoc"));
    return e;
}

void CaricaOrdineFornitore(Scrittura& s, Contesto& ctx, qint32 idDocumento, const DatiMovimento& m, bool aggiornaCosti, Esiti& avvisi)
{
    const qint32 fornitore = Parte(s, QStringLiteral("TestataOrdForn"), idDocumento);
    // Only rows of an article in the archive with a quantity above 0 move.
    const QList<QVariantList> righe = s.Passo([&] {
        // A row with a NULL quantity or code drops out too, because a comparison with NULL is not
        // true.
        return s.Connessione().Righe(QStringLiteral("SELECT R.Codice, R.quantita, R.Prezzo, R.sconto FROM RigheOrdForn R "
                                                    "INNER JOIN Magazzino M ON M.Codice = R.Codice "
                                                    "WHERE R.idDocumento = ? AND R.quantita > 0 AND R.Codice <> '' ORDER BY R.NumeroRiga"),
                                     {idDocumento});
    });
    for (const QVariantList& r : righe) {
        const decimale::Numero prezzo = modMagazzino::NumeroDb(r.at(2));
        modMagazzino::MovimentoMagazzino mov = Movimento(ctx, m, fornitore, CausaleCaricoOrdine);
        mov.Codice = r.at(0).toString();
        mov.Quantita = modMagazzino::QuantitaOpzioni(ctx, modMagazzino::NumeroDb(r.at(1)));
        mov.PrezzoListino = prezzo;
        mov.PrezzoNetto = Netto(prezzo, modMagazzino::NumeroDb(r.at(3)));
        mov.AggiornaCostiPrezzi = aggiornaCosti;
        mov.NonAggiornareSconti = aggiornaCosti;
        bool sottoScorta = false;
        modMagazzino::MovimentaMagazzino(s, ctx, mov, sottoScorta, avvisi);
    }
    // Comes after the loop, so the flag is set once the rows have gone through the stock routine.
    s.Esegui(QStringLiteral("UPDATE TestataOrdForn SET Caricato = 'S' WHERE IdDocumento = ?"), {idDocumento});
}

// Reads through the context's connection and not through a Scrittura; the caller hands the result
// to ScaricaDocumentoGenerico, which does not read the rows again.
VociDocumento RigheDaScaricare(Contesto& ctx, qint32 idDocumento)
{
    return modRigheDocumento::LeggiVoci(ctx, ctx.Db(), QStringLiteral("RigheDocGen1"), idDocumento, QStringLiteral("E"), QString());
}

void ScaricaDocumentoGenerico(Scrittura& s, Contesto& ctx, qint32 idDocumento, const VociDocumento& righe, const DatiMovimento& m,
                              Esiti& avvisi)
{
    const qint32 cliente = Parte(s, QStringLiteral("TestataDocGen1"), idDocumento);
    for (const RigaDocumento& r : righe) {
        // A row without a code, or with blanks alone, names no article to move.
        if (r.Codice.trimmed().isEmpty())
            continue;
        modMagazzino::MovimentoMagazzino mov = Movimento(ctx, m, cliente, CausaleScaricoDocumento);
        mov.Codice = r.Codice;
        mov.Quantita = r.Quantita;
        mov.PrezzoNetto = r.Prezzo;
        bool sottoScorta = false;
        modMagazzino::MovimentaMagazzino(s, ctx, mov, sottoScorta, avvisi);
    }
    s.Esegui(QStringLiteral("UPDATE TestataDocGen1 SET Scaricato = 'S' WHERE IdDocumento = ?"), {idDocumento});
}

}  // namespace MovimentiDocumenti
