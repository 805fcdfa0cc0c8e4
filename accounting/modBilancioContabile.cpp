/*
 * Checks, reads and writes the accounting balance sheet of a period. ControllaTipo2Conti should
 * pass before ScriviBilancio is called, because the reading query takes only classified accounts
 * and would leave the others out of the totals without notice. ScriviBilancio loads the sums per
 * account into four lists, then a Scrittore writes them as two sections, with subtotals added up
 * in memory. Check and print share the same joins, period and account filter, so both look at the
 * same journal rows.
 */
#include "accounting/modBilancioContabile.h"

#include "accounting/modStampeContabili.h"
#include "core/TracciatoStampa.h"
#include "core/modDate.h"
#include "core/modStampa.h"
#include "platform/Cursore.h"
#include "platform/Database.h"
#include "platform/Importo.h"
#include "platform/Lettura.h"

#include <array>
#include <vector>

namespace modBilancioContabile {

namespace {

using modStampa::FileStampa;

using ColonneBilancio = modStampeContabili::ColonneSaldi;

// Debit and credit are kept apart all the way up; a balance is worked out only when a line is
// written.
struct Totali {
    Importo Dare;
    Importo Avere;
    Totali& operator+=(const Totali& t)
    {
        Dare += t.Dare;
        Avere += t.Avere;
        return *this;
    }
};

struct Conto {
    QString Codice;
    QString Descrizione;
    Totali Somme;
};

// An account marked to be ignored is left out; a Null mark is not a mark.
QString Filtro(const Opzioni& o)
{
    return o.FiltroConti ? QStringLiteral(" AND PianoConti.IgnoraInSituazioneContabile IS NOT 'S'") : QString();
}

// Joins and conditions common to the check and the print. The two placeholders are the first and
// last day, both included, and Periodo supplies them in this order; a condition with its own
// placeholder would need its value added there.
const QString DaRighe = QStringLiteral(
    " FROM GiornaleTestata INNER JOIN GiornaleRighe ON GiornaleTestata.idTestata = GiornaleRighe.idTestata "
    "INNER JOIN PianoConti ON PianoConti.idConto = GiornaleRighe.idConto "
    "WHERE GiornaleTestata.DataCompetenza >= ? AND GiornaleTestata.DataCompetenza <= ? AND PianoConti.Tipo IN ('SP', 'CE')");

QVariantList Periodo(const Opzioni& o)
{
    return {o.DataIni.toString(Qt::ISODate), o.DataFin.toString(Qt::ISODate)};
}

// The four parts in their order: assets, liabilities, costs, revenues.
enum Parte { Attivita, Passivita, Costi, Ricavi };
// Indexed by Parte, so the labels must stay in the order of the enum.
const std::array<const char*, 4> Etichette = {"TOTALE ATTIVITA'", "TOTALE PASSIVITA'", "TOTALE COSTI", "TOTALE RICAVI"};

// Returns the accounts in four lists, each in order of account code because the query sorts by it.
// The two comparisons in the SELECT yield 0 or 1 and form the list index: an SP account with AC
// gives 0 * 2 + 0 = 0, Attivita, and a CE account with PR gives 1 * 2 + 1 = 3, Ricavi. The filters
// on Tipo and Tipo2 keep Null out of both comparisons and the index within 0 to 3.
std::array<std::vector<Conto>, 4> LeggiParti(db::Connessione& c, const Opzioni& o)
{
    const modStampeContabili::Colonne col(o.Moneta);
    db::Cursore r(c, QStringLiteral("SELECT GiornaleRighe.idConto, Sum(GiornaleRighe.%1), Sum(GiornaleRighe.%2), "
                                    "PianoConti.Descrizione, PianoConti.Tipo = 'CE', PianoConti.Tipo2 = 'PR'")
                             .arg(col.Dare, col.Avere)
                         + DaRighe + QStringLiteral(" AND PianoConti.Tipo2 IN ('AC', 'PR')") + Filtro(o)
                         + QStringLiteral(" GROUP BY GiornaleRighe.idConto ORDER BY GiornaleRighe.idConto"));
    r.Esegui(Periodo(o));
    std::array<std::vector<Conto>, 4> parti;
    while (r.Successiva())
        parti[r.Intero(4) * 2 + r.Intero(5)].push_back(
            {r.Testo(0), r.Testo(3), {Importo::DaDecimillesimi(r.Intero(1)), Importo::DaDecimillesimi(r.Intero(2))}});
    return parti;
}

// Writes the lines of the report on one column layout and returns the totals upwards: Parte to
// Sezione, and Sezione to ScriviBilancio.
class Scrittore {
public:
    Scrittore(FileStampa& f, const Opzioni& o) : m_col(modStampeContabili::Colonne(o.Moneta).Decimali), m_f(f) {}

    // Writes the accounts of one part, a row of dashes under the three amount columns, and the
    // total. A part without accounts still gets its dashes and a zero total.
    Totali Parte(const std::vector<Conto>& conti, const char* etichetta)
    {
        Totali t;
        for (const Conto& conto : conti) {
            Riga(conto.Codice, conto.Descrizione, conto.Somme);
            t += conto.Somme;
        }
        const QString trattini(15, u'-');
        for (const int n : {m_col.Dare, m_col.Avere, m_col.Saldo})
            m_f.Testo(m_col.t[n], trattini);
        m_f.ScriviRiga();
        Riga(QLatin1String(etichetta), QString(), t);
        return t;
    }

    // The balance is debit minus credit in every part, so an account with 100 debit and 350 credit
    // shows -250. Passing false for saldo leaves that column empty.
    void Riga(const QString& primo, const QString& descrizione, const Totali& t, bool saldo = true)
    {
        const modStampa::Tracciato& tr = m_col.t;
        m_f.Testo(tr[m_col.Codice], primo);
        if (!descrizione.isEmpty())
            m_f.Testo(tr[m_col.Descrizione], descrizione);
        m_f.Importo(tr[m_col.Dare], t.Dare);
        m_f.Importo(tr[m_col.Avere], t.Avere);
        if (saldo)
            m_f.Importo(tr[m_col.Saldo], t.Dare - t.Avere);
        m_f.ScriviRiga();
    }

    void Risultato(const QString& etichetta, const Importo& importo)
    {
        m_f.Testo(m_col.t[m_col.Codice], etichetta);
        m_f.Importo(m_col.t[m_col.Saldo], importo);
        m_f.ScriviRiga();
    }

    void Linea()
    {
        m_f.Testo(m_col.t[m_col.Codice], m_col.t.Linea());
        m_f.ScriviRiga();
    }

    // One section: its two parts, its total and its result.
    Totali Sezione(const std::array<std::vector<Conto>, 4>& parti, bool contoEconomico)
    {
        // The enum places the two parts of a section side by side: 0 and 1 for the balance sheet,
        // 2 and 3 for the income statement.
        const int primo = contoEconomico ? Costi : Attivita;
        Totali sezione;
        for (const int p : {primo, primo + 1}) {
            sezione += Parte(parti[p], Etichette[p]);
            Linea();
        }
        Riga(contoEconomico ? QStringLiteral("TOTALE CONTO ECONOMICO") : QStringLiteral("TOTALE STATO PATRIMONIALE"), QString(), sezione);
        Linea();
        // The two results have opposite signs on purpose. With costs of 300 in debit and revenues
        // of 500 in credit, UTILE is 200 and a loss would be negative. If debits and credits agree
        // over both sections, the balance sheet shows the same 200 as debit minus credit.
        if (contoEconomico)
            Risultato(QStringLiteral("UTILE"), sezione.Avere - sezione.Dare);
        else
            Risultato(QStringLiteral("DIFFERENZA SALDI"), sezione.Dare - sezione.Avere);
        Linea();
        return sezione;
    }

private:
    const ColonneBilancio m_col;
    modStampa::Impaginatore m_f;
};

}  // namespace

// Looks for one offending row and stops there. The query selects a constant, so a Null value can
// only mean that no row was found. COALESCE is needed because Null NOT IN (...) is not true in SQL
// and the account would slip through.
bool ControllaTipo2Conti(db::Connessione& c, const Opzioni& o)
{
    // A Null classification is no classification.
    return c.Valore(QStringLiteral("SELECT 1") + DaRighe + QStringLiteral(" AND COALESCE(PianoConti.Tipo2, '') NOT IN ('AC', 'PR')")
                        + Filtro(o) + QStringLiteral(" LIMIT 1"),
                    Periodo(o))
        .isNull();
}

QString TestoClassificazione()
{
    return QStringLiteral("Impossibile proseguire: per uno o più conti non è stata impostata la distinzione tra \"Attività/Costi\" "
                          "e \"Passività/Ricavi\". Per maggiori informazioni potete premere il pulsante ?");
}

// The decimals come from the same Colonne as in Scrittore, so the titles stand over the amounts of
// the body.
QStringList Intestazione(const Opzioni& o, const QString& ragioneSociale, const QDateTime& adesso, bool stampante)
{
    return modStampeContabili::IntestazioneSaldi(23, QStringLiteral("BILANCIO CONTABILE"), o.DataIni, o.DataFin,
                                                 modStampeContabili::Colonne(o.Moneta).Decimali, ragioneSociale, adesso, stampante);
}

void ScriviBilancio(db::Connessione& c, FileStampa& file, const Opzioni& o)
{
    // Everything is read into memory inside the inner block, so the read is over before the first
    // line is written.
    std::array<std::vector<Conto>, 4> parti;
    {
        db::Lettura lettura(c);
        parti = LeggiParti(c, o);
    }
    Scrittore s(file, o);
    Totali totale = s.Sezione(parti, false);
    // The sections are set apart by two blank lines on screen and by a new page on paper.
    if (file.PerVideo()) {
        file.ScriviRiga();
        file.ScriviRiga();
    } else {
        file.ScriviSaltoPagina();
    }
    totale += s.Sezione(parti, true);
    // Debits and credits of both sections go side by side without a balance; equal figures mean
    // the period agrees.
    s.Riga(QStringLiteral("QUADRATURA"), QString(), totale, false);
    s.Linea();
}

}  // namespace modBilancioContabile
