/*
 * Prints numbered heading pages for a statutory book on an open printer job, setting the font once
 * and then repeating three lines on each page.
 */
#include "accounting/modBollati.h"

#include "core/modOpzioni.h"
#include "core/modStampa.h"
#include "platform/Stampante.h"

namespace modBollati {

QString NumeroPagina(const QString& esercizio, int pagina)
{
    // Padding never cuts: 12 becomes 0012, while 12345 keeps its five digits.
    return QStringLiteral("Pag. ") + esercizio + QLatin1Char('/') + QString::number(pagina).rightJustified(4, QLatin1Char('0'));
}

bool StampaBollati(Stampante& s, const modLibroGiornale::DatiDittaBollato& ditta, const OpzioniBollati& o,
                   const CarattereStampa& carattere, Esiti& avvisi)
{
    if (!modStampa::ImpostaFontStampante(s, carattere, avvisi))
        return false;
    modStampa::RigaStampante riga(s);
    int pagina = o.PaginaIniziale;
    for (int i = 1; i <= o.NumeroPagine; ++i, ++pagina) {
        // The break comes before every page but the first, so no blank sheet follows the last one.
        // With zero pages nothing is printed and the result is still true.
        if (i > 1)
            s.NuovaPagina();
        s.ImpostaY(o.MargineSuperiore);
        riga.IniziaRiga(qint16(o.MargineSinistro));
        riga.ColonnaRiga(ditta.RagioneSociale, 1);
        riga.ColonnaRiga(NumeroPagina(o.Esercizio, pagina), 90);
        riga.StampaRiga();
        riga.ColonnaRiga(ditta.Indirizzo, 1);
        riga.ColonnaRiga(QStringLiteral("Partita I.V.A. ") + ditta.PartitaIVA, 50);
        riga.StampaRiga();
        riga.ColonnaRiga(o.DescrizioneRegistro, 1);
        riga.StampaRiga();
    }
    return true;
}

}  // namespace modBollati
