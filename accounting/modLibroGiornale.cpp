/*
 * Prints the journal book for a range of article dates and keeps the record of its definitive
 * printing. One pass over a sorted cursor writes a numbered line per article, its rows, the totals
 * when the day changes and the running totals at the end. ValutaEsercizio decides which rows are
 * in lire, and those are summed apart from the rest. Printing stores nothing: it hands back the
 * next free number, and RegistraStampaDefinitiva is a separate step for the caller. The company
 * details for the stamped book's heading are also read here.
 */
#include "accounting/modLibroGiornale.h"

#include "accounting/RigheGiornale.h"
#include "accounting/ValoriDb.h"
#include "core/Contatori.h"
#include "core/DatiSessione.h"
#include "core/modErroriCondivisione.h"
#include "platform/Cursore.h"
#include "platform/Database.h"

namespace modLibroGiornale {

namespace {

// Key under which the year's last article number is stored; with another key the numbers already
// stored would no longer be found.
const QString TipoContatore = QStringLiteral("STA_GIORN");

// The book's columns: the numbered article line, the row line six places right of the
// provisional journal's, totals labelled where the descriptions go.
struct Colonne {
    explicit Colonne(int decimali) : righe(6, decimali) {}
    TracciatoArticolo articolo{true};
    TracciatoRighe righe;
    int Etichetta() const { return righe.t[righe.Descrizione].Inizio; }
};

// The day totals lines; a day whose totals are all zero writes nothing.
void TotaliGiorno(modStampa::Impaginatore& f, const Colonne& col, const QDate& giorno, const Totali& t, int decimali)
{
    const QString data = DataStampa(giorno);
    // The two lines are independent: a day holding rows of both currencies prints both. In a lire
    // year the amounts are in Dare and Avere, so they come out on this line, without the lire
    // label.
    if (!t.Dare.Zero() || !t.Avere.Zero())
        col.righe.Totali(f, QStringLiteral("TOTALI DEL GIORNO ") + data + QStringLiteral(" ----------------"), col.Etichetta(), t.Dare,
                         t.Avere, decimali);
    if (!t.DareLire.Zero() || !t.AvereLire.Zero())
        col.righe.Totali(f, QStringLiteral("TOTALI DEL GIORNO ") + data + QStringLiteral(" (LIRE) ---------"), col.Etichetta(),
                         t.DareLire, t.AvereLire, 0);
}

}  // namespace

// A session without a currency counts as euro, since the comparisons below need a definite "E" or
// "L".
ValutaEsercizio ValutaEsercizio::DaSessione(const DatiSessioneT& s)
{
    ValutaEsercizio v;
    v.Moneta = s.MonetaEsercizio.isEmpty() ? QStringLiteral("E") : s.MonetaEsercizio;
    v.DataIniContabile = s.DataIniContabile;
    return v;
}

bool ValutaEsercizio::Cambio() const
{
    // True for a euro year whose eve still fell in the lire period. A year starting on 1 January
    // 2002 has 31 December 2001 as its eve and qualifies; one starting on 1 January 2003 does not.
    return Moneta == QLatin1String("E") && DataIniContabile.isValid() && DataIniContabile.addDays(-1) < QDate(2002, 1, 1);
}

bool ValutaEsercizio::RigaInLire(const QDate& dataCompetenza) const
{
    // Goes by the accrual date, not the article date: in a euro year starting on 1 January 2002,
    // an article accrued on 31 December 2001 is in lire even if dated later. Without a valid date
    // the row follows the year's currency.
    return Cambio() && dataCompetenza.isValid() && dataCompetenza <= DataIniContabile.addDays(-1);
}

int ValutaEsercizio::Decimali() const { return Moneta == QLatin1String("L") ? 0 : 2; }

// Keeps the two currencies in separate sums, because adding lire to euro would give a meaningless
// total.
void Totali::Aggiungi(const Importo& dare, const Importo& avere, bool lire)
{
    if (lire) {
        DareLire += dare;
        AvereLire += avere;
    } else {
        Dare += dare;
        Avere += avere;
    }
}

QStringList Intestazione(const QDate& dataIni, const QDate& dataFin)
{
    const Colonne col(2);
    const QString linea = col.righe.t.Linea();
    return {linea,
            QString(45, QLatin1Char(' ')) + QStringLiteral("LIBRO GIORNALE DAL ") + DataStampa(dataIni) + QStringLiteral(" AL ")
                + DataStampa(dataFin),
            linea, modStampa::RigaTitoli({&col.articolo.Colonne(), &col.righe.t}), linea};
}

QString SqlLibroGiornale()
{
    // ScriviLibroGiornale relies on this order. Were the rows of two articles of one day mixed,
    // each switch between them would print the article line again and use up another number. Both
    // ends of the date range are included.
    return SqlRighe(QStringLiteral("GiornaleTestata.DataArticolo BETWEEN ? AND ?"),
                    QStringLiteral("GiornaleTestata.DataArticolo, GiornaleTestata.idTestata, GiornaleRighe.NumeroRiga"), false);
}

// Returns the number after the last one used: starting at 101 with three articles it returns 104.
// With no articles in the range it writes nothing and returns PrimoNumero unchanged.
qint32 ScriviLibroGiornale(db::Connessione& c, const OpzioniLibroGiornale& o, modStampa::FileStampa& f)
{
    const int decimali = o.Valuta.Decimali();
    const Colonne col(decimali);
    const modStampa::Tracciato& riga = col.righe.t;
    db::Cursore righe(c, SqlLibroGiornale());
    righe.Esegui({contabilita::DataDb(o.DataIni), contabilita::DataDb(o.DataFin)});
    modStampa::Impaginatore libro(f);

    qint32 numero = o.PrimoNumero;
    Totali giorno, progressivi;
    QDate dataGiorno;
    QByteArray testoGiorno;  // the day as stored, so that a new article of the same day is not read again
    qint64 articolo = 0;
    bool stampato = false;
    bool inLire = false;
    bool colonneLire = o.Valuta.Moneta == QLatin1String("L");
    while (righe.Successiva()) {
        // What belongs to the article is read and written once, on its first row.
        if (!stampato || righe.Intero(campi::idTestata) != articolo) {
            const QByteArrayView testo = righe.TestoUtf8(campi::DataArticolo);
            // The stored text is compared first because it is cheap; the date is converted only
            // when the text differs. Two texts that give the same date do not close the day.
            if (!stampato || testo != testoGiorno) {
                const QDate data = contabilita::DataDaDb(righe.Valore(campi::DataArticolo));
                if (stampato && data != dataGiorno) {
                    // Runs while dataGiorno is still the old day and before the new article's line
                    // is written. Only the day's sums are cleared; the running ones go on to the
                    // end.
                    TotaliGiorno(libro, col, dataGiorno, giorno, decimali);
                    giorno.Azzera();
                }
                dataGiorno = data;
                // Copied because the view does not own its bytes and the text has to outlast the
                // current row.
                testoGiorno = testo.toByteArray();
            }
            articolo = righe.Intero(campi::idTestata);
            stampato = true;
            // Decided once per article, so its rows all print and add up in the same currency.
            inLire = o.Valuta.Cambio() && o.Valuta.RigaInLire(contabilita::DataDaDb(righe.Valore(campi::DataCompetenza)));
            // Lire rows and lire years print the lire columns, every other row the euro ones.
            colonneLire = inLire || o.Valuta.Moneta == QLatin1String("L");
            col.articolo.Scrivi(libro, righe, numero);
            ++numero;
        }
        // Debit and credit must come from the same currency, the one chosen for the article; the
        // other pair of columns is ignored.
        const Importo dare = Importo::DaDecimillesimi(righe.Intero(colonneLire ? campi::DareLire : campi::DareEuro));
        const Importo avere = Importo::DaDecimillesimi(righe.Intero(colonneLire ? campi::AvereLire : campi::AvereEuro));
        giorno.Aggiungi(dare, avere, inLire);
        progressivi.Aggiungi(dare, avere, inLire);
        libro.Testo(riga[col.righe.Conto], righe, campi::idConto);
        // The account's description, or for a client or supplier account the party's name.
        const QByteArrayView tipo = righe.TestoUtf8(campi::ClienteFornitore);
        // For a client or supplier the name on the row wins; the registration's name is used only
        // when the row has none.
        if (tipo != "C" && tipo != "F")
            libro.Testo(riga[col.righe.Descrizione], righe, campi::DescrizioneConto);
        else
            libro.Testo(riga[col.righe.Descrizione], righe,
                        righe.TestoUtf8(campi::NomeCliForRiga).isEmpty() ? campi::NomeCliForRegistrazione : campi::NomeCliForRiga);
        // A lire row prints without decimals even in a euro book.
        const int dec = inLire ? 0 : decimali;
        libro.Importo(riga[col.righe.Dare], dare, dec);
        libro.Importo(riga[col.righe.Avere], avere, dec);
        libro.ScriviRiga();
    }
    // The last day has no following row to trigger its totals, so they are written here. The
    // running totals line is printed even when zero, while its lire counterpart appears only if
    // there were lire amounts.
    if (stampato) {
        TotaliGiorno(libro, col, dataGiorno, giorno, decimali);
        col.righe.Totali(libro, QStringLiteral("TOTALI PROGRESSIVI --------------------------"), col.Etichetta(), progressivi.Dare,
                         progressivi.Avere, decimali);
        if (!progressivi.DareLire.Zero() || !progressivi.AvereLire.Zero())
            col.righe.Totali(libro, QStringLiteral("TOTALI PROGRESSIVI (LIRE) -------------------"), col.Etichetta(), progressivi.DareLire,
                             progressivi.AvereLire, 0);
    }
    return numero;
}

bool ScriviLibroGiornale(db::Connessione& c, const OpzioniLibroGiornale& o, const QString& percorso, bool intestazioneNelFile,
                         qint32& prossimo)
{
    modStampa::FileStampa f(intestazioneNelFile);
    // When the file cannot be opened, prossimo keeps the value the caller gave it.
    if (!f.ApriFileStampa(percorso))
        return false;
    if (intestazioneNelFile) {
        for (const QString& riga : Intestazione(o.DataIni, o.DataFin)) {
            f.Colonna(riga, 1);
            f.ScriviRiga();
        }
    }
    prossimo = ScriviLibroGiornale(c, o, f);
    // A failed close also returns false, but by then prossimo has been set, so the caller must
    // check the result before relying on the number.
    return f.ChiudiFileStampa();
}

QDate UltimaStampaDefinitiva(db::Connessione& c, int anno)
{
    return contabilita::DataDaDb(c.Valore(QStringLiteral("SELECT UltimaStampaGiornale FROM EserciziContabili WHERE Anno = ?"), {anno}));
}

// Both changes go through the caller's unit of work, so the date and the number belong to the same
// save. The number is the last one used, one less than ScriviLibroGiornale returns: 103 when it
// returned 104.
void RegistraStampaDefinitiva(modErroriCondivisione::Scrittura& s, int anno, const QDate& dataFin, qint32 ultimoNumero)
{
    s.Esegui(QStringLiteral("UPDATE EserciziContabili SET UltimaStampaGiornale = ? WHERE Anno = ?"), {contabilita::DataDb(dataFin), anno});
    // The counter may also go down, so that a reprint ending at a lower number is recorded as it
    // is.
    Contatori::Alza(s, anno, TipoContatore, ultimoNumero, Contatori::Verso::AncheInBasso);
}

DatiDittaBollato LeggiDatiDitta(db::Connessione& c)
{
    DatiDittaBollato d;
    const QList<QVariantList> righe = c.Righe(QStringLiteral(
        "SELECT RagioneSociale1, RagioneSociale2, PartitaIVA, Indirizzo, cap, Citta, Provincia, IntestazioneGiornale FROM DatiAzienda LIMIT 1"));
    // Without a company row the details stay empty and the heading is still built.
    if (righe.isEmpty())
        return d;
    const QVariantList& r = righe.first();
    d.RagioneSociale = r.at(0).toString().trimmed() + QLatin1Char(' ') + r.at(1).toString().trimmed();
    d.PartitaIVA = r.at(2).toString();
    d.Indirizzo = r.at(3).toString() + QLatin1Char(' ') + r.at(4).toString() + QLatin1Char(' ') + r.at(5).toString() + QStringLiteral(" (")
                  + r.at(6).toString() + QLatin1Char(')');
    d.IntestazioneGiornale = r.at(7).toString();
    return d;
}

// Reads the company details again at each call; the year, page and vertical position are passed
// through as given, so advancing the page number is up to the caller.
modStampa::IntestazioneRegistroT IntestazioneBollato(db::Connessione& c, const QString& anno, qint16 pagina, qint16 posizioneY)
{
    const DatiDittaBollato d = LeggiDatiDitta(c);
    modStampa::IntestazioneRegistroT r;
    r.RagioneSociale = d.RagioneSociale;
    r.PartitaIVA = d.PartitaIVA;
    r.Indirizzo = d.Indirizzo;
    r.Intestazione = d.IntestazioneGiornale;
    r.Anno = anno;
    r.Pagina = pagina;
    r.PosizioneY = posizioneY;
    return r;
}

}  // namespace modLibroGiornale
