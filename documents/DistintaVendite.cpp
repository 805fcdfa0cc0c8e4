/*
 * Turns a list of sales into fixed-width text lines and prints them page by page. Righe does the
 * layout without touching a printer: it derives column positions from the configured widths, then
 * builds title, headings, rows and total. Stampa places those lines from the configured margins
 * and breaks pages. Columns are aligned with spaces, so they line up on paper only in a
 * fixed-pitch font.
 */
#include "documents/DistintaVendite.h"

#include <algorithm>

#include "core/Contesto.h"
#include "core/modTesto.h"
#include "platform/Stampante.h"

namespace DistintaVendite {

namespace {

using VenditaDettaglio::RigaVendita;

// A line buffer: texts placed at a character column (from 1).
class Riga {
public:
    // Pads the buffer until the text fits, then overwrites that stretch, leaving the rest alone.
    // On an empty line, "AB" at column 10 pads to 11 characters and replaces the last two. The
    // column must be at least 1.
    void Colonna(const QString& testo, int colonna)
    {
        const int inizio = colonna - 1;
        if (m_testo.size() < inizio + testo.size())
            m_testo = m_testo.leftJustified(inizio + int(testo.size()));
        m_testo.replace(inizio, testo.size(), testo);
    }
    QString Testo() const { return m_testo; }

private:
    QString m_testo;
};

// Longer text is cut to the width, so the columns after it keep their place.
QString ADestra(const QString& testo, int larghezza) { return testo.rightJustified(larghezza, u' ', true); }

QString Quantita(Contesto& c, const decimale::Numero& q)
{
    const bool decimali = c.Opzioni.QuantitaConDecimali;
    // A quantity that cannot be rescaled counts as 0. Without decimals a zero prints blank, and so
    // does 0.4, which rounds to it; with decimals a zero is still printed.
    const decimale::Intero v = decimale::Riscala(q, decimali ? 2 : 0, decimale::Regola::MetaLontanoDaZero).value_or(0);
    if (!decimali)
        return v == 0 ? QString() : decimale::Testo(v, 0, false);
    return decimale::Testo(v, 2, false);
}

QString Prezzo(Contesto& c, const Importo& i)
{
    return modTesto::FormattaPrezzo(c, decimale::Numero{i.Decimillesimi(), 4}, c.Opzioni.MonetaDefault);
}

}  // namespace

QString TestoErrore() { return QStringLiteral("Si è verificato un errore tentando di stampare la distinta degli articoli venduti"); }

QStringList Righe(Contesto& c, const VenditaDettaglio::ListaVendita& lista, const QDateTime& ora)
{
    const OpzioniVenditaAlDettaglio& o = c.Opzioni.VenditaAlDettaglio;
    // Negative widths count as 0, which hides the column.
    const int larghezze[5] = {std::max<int>(0, o.LunghezzaCodiceInDistintaVendite), std::max<int>(0, o.LunghezzaDescrizioneInDistintaVendite),
                              std::max<int>(0, o.LunghezzaQuantitaInDistintaVendite), std::max<int>(0, o.LunghezzaPrezzoInDistintaVendite),
                              std::max<int>(0, o.LunghezzaImportoInDistintaVendite)};
    int larghezzaRiga = 0;
    int inizi[5];
    int colonna = 1;
    // Each visible column is followed by one space. Widths 10, 20, 6, 8 and 9 start at 1, 12, 33,
    // 40 and 49 and make a line of 57; a hidden column takes no room.
    for (int i = 0; i < 5; ++i) {
        larghezzaRiga += larghezze[i] + (i < 4 && larghezze[i] > 0 ? 1 : 0);
        inizi[i] = colonna;
        if (larghezze[i] > 0)
            colonna += larghezze[i] + 1;
    }
    // Builds one line from the five column texts, leaving out the columns of width 0.
    auto linea = [&](const QStringList& testi) {
        Riga r;
        for (int i = 0; i < 5; ++i)
            if (larghezze[i] > 0)
                r.Colonna(testi.at(i), inizi[i]);
        return r.Testo();
    };

    QStringList righe;
    const QString quando = ora.toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    QString titolo = QStringLiteral("DISTINTA ARTICOLI VENDUTI - ") + quando;
    // The full title is 44 characters long; on a narrower line only the date and time remain.
    if (titolo.size() > larghezzaRiga)
        titolo = quando;
    righe << titolo << QString();
    righe << linea({QStringLiteral("Codice").left(larghezze[0]), QStringLiteral("Descrizione").left(larghezze[1]),
                    ADestra(QStringLiteral("Q.tà"), larghezze[2]), ADestra(QStringLiteral("Prezzo"), larghezze[3]),
                    ADestra(QStringLiteral("Importo"), larghezze[4])});
    righe << QString();
    Importo totale;
    for (const RigaVendita& r : lista.Righe) {
        const Importo importo = VenditaDettaglio::ImportoRiga(r);
        // Sums the row amounts themselves, so hidden or cut columns do not alter the total.
        totale += importo;
        righe << linea({r.Codice.left(larghezze[0]), r.Descrizione.left(larghezze[1]), ADestra(Quantita(c, r.Quantita), larghezze[2]),
                        ADestra(Prezzo(c, r.Prezzo), larghezze[3]), ADestra(Prezzo(c, importo), larghezze[4])});
    }
    // The total goes under the amounts, or under the prices when the amount column is hidden; with
    // both hidden it is left out.
    const int ultima = larghezze[4] > 0 ? 4 : (larghezze[3] > 0 ? 3 : -1);
    if (ultima >= 0) {
        Riga trattini;
        trattini.Colonna(QString(larghezze[ultima], u'-'), inizi[ultima]);
        Riga somma;
        somma.Colonna(ADestra(Prezzo(c, totale), larghezze[ultima]), inizi[ultima]);
        righe << trattini.Testo() << somma.Testo();
    }
    return righe;
}

void Stampa(Contesto& c, Stampante& p, const VenditaDettaglio::ListaVendita& lista, const QDateTime& ora)
{
    const OpzioniVenditaAlDettaglio& o = c.Opzioni.VenditaAlDettaglio;
    try {
        // The font comes first because the line heights used for paging depend on it.
        p.ImpostaCarattere({o.CarattereDistinta.Nome, double(o.CarattereDistinta.Punti), o.CarattereDistinta.Grassetto, false});
        double y = o.MargineSuperioreDistintaVendite;
        for (const QString& riga : Righe(c, lista, ora)) {
            // Tested before each line, so a page is started only when there is something to put on
            // it. Headings are not repeated.
            if (y + p.AltezzaRiga() > p.Altezza()) {
                p.NuovaPagina();
                y = o.MargineSuperioreDistintaVendite;
            }
            p.ImpostaX(o.MargineSinistroDistintaVendite);
            p.ImpostaY(y);
            p.StampaAccanto(riga);
            y += p.AltezzaRiga();
        }
        p.Fine();
    } catch (const ErroreStampante&) {
        // Cancels the job on a printer error, then lets the caller report it.
        p.Annulla();
        throw;
    }
}

}  // namespace DistintaVendite
