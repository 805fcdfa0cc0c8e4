/*
 * Writes the journal day book: articles with their rows, the VAT rows of their registrations, day
 * totals and general totals. The main routine makes one pass over sorted rows and detects a new
 * article by the change of idTestata. What belongs after an article or a day is therefore written
 * when the next one begins, and once more after the loop for the last. The overload with a path
 * opens the report file, puts the heading in front and closes it.
 */
#include "accounting/modBrogliaccio.h"

#include "accounting/RigheGiornale.h"
#include "accounting/ValoriDb.h"
#include "platform/Cursore.h"

namespace modBrogliaccio {

using modLibroGiornale::DataStampa;
using modLibroGiornale::RigaLibro;
using modLibroGiornale::Totali;
using modStampa::Allinea;
using modStampa::Formato;

namespace {

// The columns: the article line without number, the party and cost centre before the row's
// account, and the VAT rows of a registration.
struct Colonne {
    // The VAT columns alternate fixed words and values. Campo gives the position of the value in
    // the query of RigheIVA: 0 taxable amount, 1 VAT code, 2 tax, 3 description. RigheIVA::Scrivi
    // uses literal indexes for all columns but Imponibile, so a column inserted here means
    // changing that method too.
    explicit Colonne(int decimali) : righe(0, decimali)
    {
        iva.Aggiungi({.Titolo = QStringLiteral("Imponibile"), .Larghezza = 10});
        Imponibile = iva.Aggiungi({.Larghezza = 15, .Allineamento = Allinea::Destra, .Tipo = Formato::ImportoNoZero, .Decimali = decimali,
                                   .Campo = 0});
        iva.Aggiungi({.Titolo = QStringLiteral("Cod."), .Larghezza = 4});
        iva.Aggiungi({.Larghezza = 3, .Allineamento = Allinea::Destra, .Tipo = Formato::Numero, .Campo = 1});
        iva.Aggiungi({.Titolo = QStringLiteral("I.V.A."), .Larghezza = 6});
        iva.Aggiungi({.Larghezza = 15, .Allineamento = Allinea::Destra, .Tipo = Formato::ImportoNoZero, .Decimali = decimali, .Campo = 2});
        iva.Aggiungi({.Larghezza = 30, .Intera = true, .Campo = 3});
    }
    modLibroGiornale::TracciatoArticolo articolo{false};
    modLibroGiornale::TracciatoRighe righe;
    const modStampa::ColonnaStampa Nome{.Larghezza = 28, .Inizio = 1, .Intera = true};
    const modStampa::ColonnaStampa CDC{.Larghezza = 9, .Inizio = 29, .Intera = true};
    // The row's own description and its cost centre's, each on a line of its own.
    const modStampa::ColonnaStampa Note{.Larghezza = 45, .Inizio = 51, .Intera = true};
    modStampa::Tracciato iva;  // its titles are the fixed words of each line
    int Imponibile;
    int Linea() const { return righe.t.Fine(); }
};

// The day's totals line is always written, its lire line only when there are lire.
void TotaliGiorno(modStampa::Impaginatore& f, const Colonne& col, const QDate& giorno, const Totali& t, int colonna, int decimali)
{
    const QString data = DataStampa(giorno);
    col.righe.Totali(f, QStringLiteral("TOTALI DEL GIORNO ") + data + QStringLiteral(" ----------------"), colonna, t.Dare, t.Avere, decimali);
    if (!t.DareLire.Zero() || !t.AvereLire.Zero())
        col.righe.Totali(f, QStringLiteral("TOTALI DEL GIORNO ") + data + QStringLiteral(" (LIRE) ---------"), colonna, t.DareLire,
                         t.AvereLire, 0);
}

void Linea(modStampa::Impaginatore& f, const Colonne& col)
{
    f.Testo({.Inizio = 1, .Intera = true}, QString(col.Linea(), QLatin1Char('-')));
    f.ScriviRiga();
}

// The VAT rows of one registration.
class RigheIVA {
public:
    // One cursor serves the whole print; Scrivi runs it again with the id of each registration.
    explicit RigheIVA(db::Connessione& c)
        : m_cursore(c, QStringLiteral("SELECT PrimanotaIVA.Imponibile, PrimanotaIVA.idTabIVA, PrimanotaIVA.ImportoIVA, "
                                      "TabellaIVA.Descrizione FROM PrimanotaIVA "
                                      "INNER JOIN TabellaIVA ON TabellaIVA.idTabIVA = PrimanotaIVA.idTabIVA "
                                      "WHERE PrimanotaIVA.idPrimanota = ? ORDER BY PrimanotaIVA.nOrdine"))
    {
    }
    // Writes one line per VAT row in nOrdine order, and nothing for a registration without any.
    // The words are repeated on each line because the page heading has no titles for these
    // columns.
    void Scrivi(modStampa::Impaginatore& f, const Colonne& col, qint64 idPrimanota)
    {
        m_cursore.Esegui({idPrimanota});
        while (m_cursore.Successiva()) {
            f.Testo(col.iva[0], col.iva[0].Titolo);
            f.Importo(col.iva[col.Imponibile], Importo::DaDecimillesimi(m_cursore.Intero(0)));
            f.Testo(col.iva[2], col.iva[2].Titolo);
            f.Numero(col.iva[3], m_cursore.Intero(1));
            f.Testo(col.iva[4], col.iva[4].Titolo);
            f.Importo(col.iva[5], Importo::DaDecimillesimi(m_cursore.Intero(2)));
            f.Testo(col.iva[6], m_cursore, 3);
            f.ScriviRiga();
        }
    }

private:
    db::Cursore m_cursore;
};

}  // namespace

// The layout is built here only for its widths and titles, since no amount is written.
QStringList Intestazione(const QString& ragioneSociale, const QDate& dataLavoro, const QDate& dal, const QDate& al, bool stampante)
{
    const Colonne col(2);
    QString ditta;
    modStampa::AccodaInColonna(ditta, ragioneSociale, 1);
    // Starting nine columns before the end lets a date of ten characters finish exactly at the
    // right edge of the line.
    modStampa::AccodaInColonna(ditta, DataStampa(dataLavoro), col.Linea() - 9);
    QString titolo = QString(44, QLatin1Char(' ')) + QStringLiteral("BROGLIACCIO DAL ") + DataStampa(dal) + QStringLiteral(" AL ")
                     + DataStampa(al);
    if (stampante)
        titolo += QString(35, QLatin1Char(' ')) + modStampa::SegnapostoPagina();
    const QString linea = col.righe.t.Linea();
    // The titles come from the same article and row layouts the body uses, so a change of column
    // widths moves both.
    return {ditta, linea, titolo, linea, modStampa::RigaTitoli({&col.articolo.Colonne(), &col.righe.t}), linea};
}

void ScriviBrogliaccio(db::Connessione& c, const OpzioniBrogliaccio& o, modStampa::FileStampa& file)
{
    const int decimali = o.Valuta.Decimali();
    QString dove;
    QVariantList valori;
    // Two ways to choose the articles: those last modified by one user in a range of days, or
    // those whose article date lies in a range, both ends included. The values must be added in
    // the order of the placeholders.
    if (o.SoloQuestoUtente) {
        dove = QStringLiteral("GiornaleTestata.UltimaModifica >= ? AND GiornaleTestata.UltimaModifica < ? AND GiornaleTestata.nomeUtente = ?");
        // The modification limit is the day after the last one, excluded. With a last day of 31
        // March the test is before 1 April, so a change made at 18:00 on the 31st is still
        // included.
        valori << contabilita::DataDb(o.DataInsIni) << contabilita::DataDb(o.DataInsFin.addDays(1)) << o.NomeUtente;
    } else {
        dove = QStringLiteral("GiornaleTestata.DataArticolo BETWEEN ? AND ?");
        valori << contabilita::DataDb(o.DataIni) << contabilita::DataDb(o.DataFin);
    }
    // Narrows either choice to entries whose competence date falls before the start of the current
    // accounting year. Its placeholder comes last in the text, so its value is added last.
    if (o.SoloEsercizioPrecedente) {
        dove += QStringLiteral(" AND GiornaleTestata.DataCompetenza < ?");
        valori << contabilita::DataDb(o.Valuta.DataIniContabile);
    }
    // Both orders keep the rows of an article together, which the loop relies on to recognise a
    // new one. For a single user the articles follow their id, so a day total covers a run of
    // consecutive articles with the same date.
    const QString ordine = o.SoloQuestoUtente
                               ? QStringLiteral("GiornaleTestata.idTestata, GiornaleRighe.NumeroRiga")
                               : QStringLiteral("GiornaleTestata.DataArticolo, GiornaleTestata.idTestata, GiornaleRighe.NumeroRiga");
    modLibroGiornale::LettoreRighe righe(c, dove, ordine, true, o.Valuta);
    RigheIVA iva(c);
    righe.Esegui(valori);
    const Colonne col(decimali);
    const modStampa::Tracciato& riga = col.righe.t;
    modStampa::Impaginatore f(file);

    Totali giorno, generali;
    QDate dataGiorno;
    qint64 articolo = 0;
    // False until the first row arrives. It stops the loop from closing an article or a day that
    // does not exist yet, and tells afterwards whether there is anything to total.
    bool stampato = false;
    bool registrazione = false;
    qint64 idPrimanota = 0;
    while (righe.Successiva()) {
        const RigaLibro& r = righe.Riga();
        const bool nuovo = !stampato || r.idTestata != articolo;
        if (nuovo) {
            // The current row already belongs to the new article, so the previous one is closed
            // from the values remembered in registrazione and idPrimanota. Its VAT rows must come
            // before the day totals.
            if (stampato && registrazione)
                iva.Scrivi(f, col, idPrimanota);
            // The day is compared only when an article changes. The totals are written with the
            // old date and then cleared, before the new row is added further down.
            if (stampato && r.DataArticolo != dataGiorno) {
                Linea(f, col);
                TotaliGiorno(f, col, dataGiorno, giorno, 45, decimali);
                giorno.Azzera();
            }
            // These are replaced only after the previous article and day have been closed with
            // them.
            dataGiorno = r.DataArticolo;
            articolo = r.idTestata;
            registrazione = r.ConRegistrazione;
            idPrimanota = r.idPrimanota;
            stampato = true;
            Linea(f, col);
            col.articolo.Scrivi(f, righe.Cursore());
        }
        // Rows in lire are printed without decimals, the others with those of the currency.
        const int dec = r.InLire ? 0 : decimali;
        // Each row goes into the day and the general totals alike; the lire flag goes with it
        // because lire have their own total lines.
        giorno.Aggiungi(r.Dare, r.Avere, r.InLire);
        generali.Aggiungi(r.Dare, r.Avere, r.InLire);
        // The party of the registration appears on the first row of the article only, while a
        // party set on a row is written on that row wherever it occurs.
        if (nuovo && !r.NomeCliForRegistrazione.isEmpty())
            f.Testo(col.Nome, r.NomeCliForRegistrazione);
        if (!r.NomeCliForRiga.isEmpty())
            f.Testo(col.Nome, r.NomeCliForRiga);
        if (o.CentriDiCosto)
            f.Testo(col.CDC, r.CDC);
        f.Testo(riga[col.righe.Conto], r.idConto);
        f.Testo(riga[col.righe.Descrizione], r.DescrizioneConto);
        f.Importo(riga[col.righe.Dare], r.Dare, dec);
        f.Importo(riga[col.righe.Avere], r.Avere, dec);
        f.ScriviRiga();
        // A description made only of spaces counts as empty and gets no line of its own.
        if (!r.DescrizioneRiga.trimmed().isEmpty()) {
            f.Testo(col.Note, r.DescrizioneRiga);
            f.ScriviRiga();
        }
        if (r.CDCInTabella) {
            f.Testo(col.Note, r.DescrizioneCDC);
            f.ScriviRiga();
        }
    }
    // With no rows at all the body stays empty, without dashes or zero totals.
    if (!stampato)
        return;
    // No further article comes to trigger the closing steps, so the last article and the last day
    // are closed here in the same order as in the loop.
    if (registrazione)
        iva.Scrivi(f, col, idPrimanota);
    Linea(f, col);
    TotaliGiorno(f, col, dataGiorno, giorno, 51, decimali);
    col.righe.Totali(f, QStringLiteral("TOTALI GENERALI -----------------------------"), 51, generali.Dare, generali.Avere, decimali);
    // As with the day totals, the lire line appears only if one of the two lire sums is not zero.
    if (!generali.DareLire.Zero() || !generali.AvereLire.Zero())
        col.righe.Totali(f, QStringLiteral("TOTALI GENERALI (LIRE) ----------------------"), 51, generali.DareLire, generali.AvereLire, 0);
}

// Returns false at once if the file cannot be opened; otherwise the result is that of closing it.
// The heading lines are written before the body, from column 1.
bool ScriviBrogliaccio(db::Connessione& c, const OpzioniBrogliaccio& o, const QString& percorso, const QStringList& intestazione)
{
    modStampa::FileStampa f(true);
    if (!f.ApriFileStampa(percorso))
        return false;
    for (const QString& riga : intestazione) {
        f.Colonna(riga, 1);
        f.ScriviRiga();
    }
    ScriviBrogliaccio(c, o, f);
    return f.ChiudiFileStampa();
}

}  // namespace modBrogliaccio
