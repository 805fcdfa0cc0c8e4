#include "accounting/modSituazioneContabile.h"

#include "accounting/modStampeContabili.h"
#include "core/TracciatoStampa.h"
#include "core/modDate.h"
#include "core/modStampa.h"
#include "core/modTesto.h"
#include "platform/Cursore.h"
#include "platform/Database.h"
#include "platform/Importo.h"
#include "platform/Lettura.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace modSituazioneContabile {

namespace {

using modStampa::FileStampa;
using modStampeContabili::Colonne;

using ColonneSituazione = modStampeContabili::ColonneSaldi;

struct Totali {
    Importo Dare;
    Importo Avere;
    void Azzera() { Dare = Avere = Importo(); }
};

// An account of a section with its totals.
struct ContoSezione {
    QString Codice;
    QString Descrizione;
    Importo Dare;
    Importo Avere;
};

// Accounts marked to be ignored are left out everywhere; an account whose mark is Null is
// printed: only an explicit "S" leaves it out.
QString FiltroIgnorati() { return QStringLiteral(" AND PianoConti.IgnoraInSituazioneContabile IS NOT 'S'"); }

// Both sections come from one statement over the period's rows, so that they are one state of
// the journal whatever other users commit meanwhile; the rows are summed by account here and
// the sections split afterwards. (Grouped by the engine the rows would be sorted first, which
// costs several times the reading.) Each account sums the rows from the start of its own
// section (the balance sheet may start in the year before), and beside them the rows from the
// start of the selected year, for the split of the balance sheet. The accounts of a chart are
// few: they are held, and the rows are read before anything is written.
struct Sezioni {
    QList<ContoSezione> SP;
    QList<ContoSezione> CE;
    Totali CorrenteSP;  // balance-sheet rows from the start of the selected year
};

// A date as the rows store it; none for an invalid date (nothing starts from it).
std::optional<std::string> DataTesto(const QDate& d)
{
    if (!d.isValid())
        return std::nullopt;
    return d.toString(Qt::ISODate).toStdString();
}

// Codes compare as the database compares them: ASCII letters without case. A row's code is
// looked up where the engine holds it, without a copy, in a table of the chart's codes with
// room to spare, hashed eight bytes at a time: this runs once for each row of the period.
std::string_view Vista(QByteArrayView v) { return {v.data(), std::size_t(v.size())}; }

constexpr char Minuscola(char ch) { return ch >= 'A' && ch <= 'Z' ? char(ch - 'A' + 'a') : ch; }

std::uint64_t Parola(std::string_view t, std::size_t da)
{
    std::uint64_t w;
    std::memcpy(&w, t.data() + da, 8);
    return w;
}

bool UgualeCodice(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    // Written alike almost always: compared eight bytes at a time first.
    const std::size_t n = a.size();
    if (n >= 8) {
        std::size_t i = 0;
        while (i + 8 < n && Parola(a, i) == Parola(b, i))
            i += 8;
        if (i + 8 >= n && Parola(a, n - 8) == Parola(b, n - 8))
            return true;
    }
    for (std::size_t i = 0; i < n; ++i)
        if (Minuscola(a[i]) != Minuscola(b[i]))
            return false;
    return true;
}

class IndiceCodici {
public:
    static constexpr std::size_t Nessuno = std::size_t(-1);

    explicit IndiceCodici(const std::vector<std::string>& codici)
    {
        std::size_t posti = 16;
        while (posti < 2 * codici.size())
            posti *= 2;
        m_posti.resize(posti);
        m_maschera = posti - 1;
        for (std::size_t i = 0; i < codici.size(); ++i) {
            std::size_t p = Hash(codici[i]) & m_maschera;
            while (m_posti[p].posizione != Nessuno && !UgualeCodice(m_posti[p].codice, codici[i]))
                p = (p + 1) & m_maschera;
            if (m_posti[p].posizione == Nessuno)  // the first of codes equal without case
                m_posti[p] = {codici[i], i};
        }
    }

    // The code's position in the list given, or Nessuno.
    std::size_t Trova(std::string_view codice) const
    {
        for (std::size_t p = Hash(codice) & m_maschera;; p = (p + 1) & m_maschera) {
            const Posto& posto = m_posti[p];
            if (posto.posizione == Nessuno || UgualeCodice(posto.codice, codice))
                return posto.posizione;
        }
    }

private:
    // Bit 5 set in every byte: equal codes without case hash alike (other bytes may collide,
    // which the comparison settles).
    static std::uint64_t Hash(std::string_view codice)
    {
        constexpr std::uint64_t minuscole = 0x2020202020202020ull;
        constexpr std::uint64_t k = 0x9e3779b97f4a7c15ull;
        std::uint64_t h = codice.size() * k;
        const char* p = codice.data();
        std::size_t n = codice.size();
        for (; n >= 8; p += 8, n -= 8) {
            std::uint64_t w;
            std::memcpy(&w, p, 8);
            h = (h ^ (w | minuscole)) * k;
            h ^= h >> 32;
        }
        if (n > 0) {
            std::uint64_t w = 0;
            std::memcpy(&w, p, n);
            h = (h ^ (w | minuscole)) * k;
            h ^= h >> 32;
        }
        return h;
    }

    struct Posto {
        std::string codice;
        std::size_t posizione = Nessuno;
    };
    std::vector<Posto> m_posti;
    std::size_t m_maschera = 0;
};

Sezioni LeggiSezioni(db::Connessione& c, const Opzioni& o)
{
    struct Conto {
        QString Codice;
        QString Descrizione;
        bool SP = false;
        bool Escluso = false;  // printed in no section, yet counted in the current-year split
        qint64 Righe = 0;
        qint64 Dare = 0, Avere = 0;
        qint64 DareCorrente = 0, AvereCorrente = 0;
    };
    QString sqlPiano = QStringLiteral("SELECT idConto, Descrizione, Tipo = 'SP', idConto = ? FROM PianoConti "
                                      "WHERE Tipo IN ('SP', 'CE')");
    if (o.FiltroConti)
        sqlPiano += FiltroIgnorati();
    sqlPiano += QStringLiteral(" ORDER BY idConto");
    const QString ignorato = o.ContoIgnorato.trimmed();
    std::vector<Conto> conti;
    std::vector<std::string> codici;
    {
        db::Cursore piano(c, sqlPiano);
        piano.Esegui({ignorato.isEmpty() ? QVariant() : QVariant(ignorato)});
        while (piano.Successiva()) {
            codici.emplace_back(Vista(piano.TestoUtf8(0)));
            conti.push_back({piano.Testo(0), piano.Testo(1), piano.Intero(2) != 0, piano.Intero(3) != 0});
        }
    }
    const IndiceCodici perCodice(codici);

    const std::optional<std::string> inizioSP = DataTesto(o.EsercizioPrecedente ? o.DataIniPrecedente : o.DataIni);
    const std::optional<std::string> inizioCE = DataTesto(o.DataIni);
    // The split is printed only with the year before.
    const std::optional<std::string> inizioAnno = o.EsercizioPrecedente ? DataTesto(o.DataIniContabile) : std::nullopt;
    std::optional<std::string> dal;
    for (const auto* inizio : {&inizioSP, &inizioCE, &inizioAnno})
        if (*inizio && (!dal || **inizio < *dal))
            dal = **inizio;
    if (dal && o.DataFin.isValid()) {
        // Every row read is on or after the earliest start: the date is read only when some
        // start is later.
        bool perData = false;
        for (const auto* inizio : {&inizioSP, &inizioCE, &inizioAnno})
            perData = perData || (*inizio && **inizio != *dal);
        const Colonne col(o.Moneta);
        db::Cursore righe(c, QStringLiteral("SELECT GiornaleRighe.idConto, GiornaleRighe.%1, GiornaleRighe.%2%3 "
                                            "FROM GiornaleTestata INNER JOIN GiornaleRighe "
                                            "ON GiornaleRighe.idTestata = GiornaleTestata.idTestata "
                                            "WHERE GiornaleTestata.DataCompetenza BETWEEN ? AND ?")
                                 .arg(col.Dare, col.Avere,
                                      perData ? QStringLiteral(", GiornaleTestata.DataCompetenza") : QString()));
        const auto dalle = [perData](const std::optional<std::string>& inizio, std::string_view data) {
            return inizio && (!perData || data >= *inizio);
        };
        righe.Esegui({QString::fromStdString(*dal), o.DataFin});
        while (righe.Successiva()) {
            const std::size_t trovato = perCodice.Trova(Vista(righe.TestoUtf8(0)));
            if (trovato == IndiceCodici::Nessuno)
                continue;  // not an account of either section
            Conto& conto = conti[trovato];
            const std::string_view data = perData ? Vista(righe.TestoUtf8(3)) : std::string_view();
            const qint64 dare = righe.Intero(1);
            const qint64 avere = righe.Intero(2);
            const std::optional<std::string>& inizio = conto.SP ? inizioSP : inizioCE;
            if (dalle(inizio, data)) {
                ++conto.Righe;
                conto.Dare += dare;
                conto.Avere += avere;
            }
            if (conto.SP && dalle(inizioAnno, data)) {
                conto.DareCorrente += dare;
                conto.AvereCorrente += avere;
            }
        }
    }

    Sezioni s;
    for (const Conto& conto : conti) {
        if (conto.SP) {
            s.CorrenteSP.Dare += Importo::DaDecimillesimi(conto.DareCorrente);
            s.CorrenteSP.Avere += Importo::DaDecimillesimi(conto.AvereCorrente);
        }
        if (conto.Righe == 0 || conto.Escluso)
            continue;
        (conto.SP ? s.SP : s.CE)
            .append({conto.Codice, conto.Descrizione, Importo::DaDecimillesimi(conto.Dare), Importo::DaDecimillesimi(conto.Avere)});
    }
    return s;
}

// The income-statement accounts of one cost centre, as the sections above.
QList<ContoSezione> ContiCentro(db::Cursore& righe, const Opzioni& o, const QString& centro)
{
    QVariantList v = {o.DataIni, o.DataFin, centro};
    if (!o.ContoIgnorato.trimmed().isEmpty())
        v << o.ContoIgnorato.trimmed();
    righe.Esegui(v);
    QList<ContoSezione> conti;
    while (righe.Successiva())
        conti.append({righe.Testo(0), righe.Testo(3), Importo::DaDecimillesimi(righe.Intero(1)), Importo::DaDecimillesimi(righe.Intero(2))});
    return conti;
}

QString SqlCentro(const Opzioni& o)
{
    const Colonne col(o.Moneta);
    QString sql = QStringLiteral("SELECT GiornaleRighe.idConto, Sum(GiornaleRighe.%1), Sum(GiornaleRighe.%2), "
                                 "PianoConti.Descrizione FROM GiornaleTestata INNER JOIN GiornaleRighe "
                                 "ON GiornaleRighe.idTestata = GiornaleTestata.idTestata INNER JOIN PianoConti "
                                 "ON PianoConti.idConto = GiornaleRighe.idConto "
                                 "WHERE GiornaleTestata.DataCompetenza BETWEEN ? AND ? AND PianoConti.Tipo = 'CE' "
                                 "AND GiornaleRighe.CDC = ?")
                      .arg(col.Dare, col.Avere);
    if (o.FiltroConti)
        sql += FiltroIgnorati();
    if (!o.ContoIgnorato.trimmed().isEmpty())
        sql += QStringLiteral(" AND GiornaleRighe.idConto <> ?");
    sql += QStringLiteral(" GROUP BY GiornaleRighe.idConto ORDER BY GiornaleRighe.idConto");
    return sql;
}

class Scrittore {
public:
    Scrittore(db::Connessione& c, FileStampa& f, const Opzioni& o)
        : m_c(c), m_o(o), m_col(Colonne(o.Moneta).Decimali), m_f(f)
    {
    }

    // One section's accounts; without accounts only the section's totals are written.
    // `correnteSP`: the balance sheet from the start of the selected year, for its split.
    void ScriviSezione(const QString& tipo, const QList<ContoSezione>& conti, const Totali& correnteSP = Totali())
    {
        m_conto.clear();
        m_mastro.clear();
        m_totConto.Azzera();
        m_totMastro.Azzera();
        Totali sezione;
        for (const ContoSezione& conto : conti) {
            const QString& codice = conto.Codice;
            const Importo& dare = conto.Dare;
            const Importo& avere = conto.Avere;
            if (m_o.TotConto && codice.left(7) != m_conto) {
                if (!m_conto.isEmpty())
                    BloccoTotale(QStringLiteral("TOTALE CONTO"), m_conto, m_totConto);
                m_conto = codice.left(7);
                m_totConto.Azzera();
            }
            if (m_o.TotMastro) {
                if (codice.left(3) != m_mastro) {
                    if (!m_mastro.isEmpty()) {
                        BloccoTotale(QStringLiteral("TOTALE MASTRO"), m_mastro, m_totMastro);
                        if (m_o.SeparatoreMastri)
                            Separatore();
                    }
                    m_mastro = codice.left(3);
                    m_totMastro.Azzera();
                }
            } else {
                if (m_o.SeparatoreMastri && !m_mastro.isEmpty() && codice.left(3) != m_mastro)
                    Separatore();
                m_mastro = codice.left(3);
            }
            if (!m_o.NonStampareSottoconti)
                Riga(codice, conto.Descrizione, dare, avere);
            m_totConto.Dare += dare;
            m_totMastro.Dare += dare;
            sezione.Dare += dare;
            m_totConto.Avere += avere;
            m_totMastro.Avere += avere;
            sezione.Avere += avere;
        }

        if (m_o.TotConto && !m_conto.isEmpty())
            BloccoTotale(QStringLiteral("TOTALE CONTO"), m_conto, m_totConto);
        if (m_o.TotMastro && !m_mastro.isEmpty())
            BloccoTotale(QStringLiteral("TOTALE MASTRO"), m_mastro, m_totMastro);
        Trattini();
        m_f.ScriviRiga();
        if (tipo == QLatin1String("SP") && m_o.EsercizioPrecedente) {
            const Totali& corrente = correnteSP;
            Riga(QStringLiteral("TOTALE ESERCIZIO PRECEDENTE"), QString(), sezione.Dare - corrente.Dare,
                 sezione.Avere - corrente.Avere);
            Riga(QStringLiteral("TOTALE ESERCIZIO CORRENTE"), QString(), corrente.Dare, corrente.Avere);
        }
        Riga(QStringLiteral("TOTALE ") + (tipo == QLatin1String("SP") ? QStringLiteral("STATO PATRIMONIALE")
                                                                        : QStringLiteral("CONTO ECONOMICO")),
             QString(), sezione.Dare, sezione.Avere);
        m_f.ScriviRiga();
    }

private:
    void Riga(const QString& primo, const QString& descrizione, const Importo& dare, const Importo& avere)
    {
        const modStampa::Tracciato& t = m_col.t;
        m_f.Testo(t[m_col.Codice], primo);
        if (!descrizione.isEmpty())
            m_f.Testo(t[m_col.Descrizione], descrizione);
        m_f.Importo(t[m_col.Dare], dare);
        m_f.Importo(t[m_col.Avere], avere);
        m_f.Importo(t[m_col.Saldo], dare - avere);
        m_f.ScriviRiga();
    }

    // Dashes over the three sums, on the line composed.
    void Trattini()
    {
        const QString trattini(15, u'-');
        for (const int n : {m_col.Dare, m_col.Avere, m_col.Saldo})
            m_f.Testo(m_col.t[n], trattini);
    }

    void BloccoTotale(const QString& etichetta, const QString& codice, const Totali& t)
    {
        if (!m_o.NonStampareSottoconti) {
            m_f.Testo(m_col.t[m_col.Codice], etichetta);
            Trattini();
            m_f.ScriviRiga();
        }
        Riga(codice, modStampeContabili::DescrizioneConto(m_c, codice), t.Dare, t.Avere);
        if (!m_o.NonStampareSottoconti)
            m_f.ScriviRiga();
    }

    void Separatore()
    {
        m_f.Testo(m_col.t[m_col.Codice], m_col.t.Linea());
        m_f.ScriviRiga();
    }

    db::Connessione& m_c;
    const Opzioni& m_o;
    const ColonneSituazione m_col;
    modStampa::Impaginatore m_f;
    QString m_conto;
    QString m_mastro;
    Totali m_totConto;
    Totali m_totMastro;
};

}  // namespace

QStringList Intestazione(const Opzioni& o, const QString& ragioneSociale, const QDateTime& adesso, bool stampante)
{
    return modStampeContabili::IntestazioneSaldi(24, QStringLiteral("SITUAZIONE CONTABILE"), o.DataIni, o.DataFin,
                                                 Colonne(o.Moneta).Decimali, ragioneSociale, adesso, stampante);
}

Esito ScriviFileSituazioneContabile(db::Connessione& c, FileStampa& file, const Opzioni& o)
{
    // The descriptions of conti and mastri and the centres' blocks are read in the same state
    // as the sums.
    db::Lettura lettura(c);
    Scrittore s(c, file, o);
    const bool perCentro = !o.CDCIni.trimmed().isEmpty() || !o.CDCFin.trimmed().isEmpty();
    if (!perCentro) {
        const Sezioni sezioni = LeggiSezioni(c, o);
        s.ScriviSezione(QStringLiteral("SP"), sezioni.SP, sezioni.CorrenteSP);
        if (file.PerVideo()) {
            file.ScriviRiga();
            file.ScriviRiga();
        } else {
            file.ScriviSaltoPagina();
        }
        s.ScriviSezione(QStringLiteral("CE"), sezioni.CE);
        return Esito::Scritto;
    }

    const QList<modStampeContabili::CentroDiCosto> centri = modStampeContabili::CentriDiCosto(c, o.CDCIni, o.CDCFin);
    if (centri.isEmpty())
        return Esito::NessunCentroDiCosto;
    db::Cursore righe(c, SqlCentro(o));
    for (const modStampeContabili::CentroDiCosto& centro : centri) {
        const QList<ContoSezione> conti = ContiCentro(righe, o, centro.Codice);
        if (conti.isEmpty())
            continue;
        modStampeContabili::TitoloCentro(file, centro);
        file.ScriviRiga();
        s.ScriviSezione(QStringLiteral("CE"), conti);
        file.ScriviRiga();
    }
    return Esito::Scritto;
}

}  // namespace modSituazioneContabile
