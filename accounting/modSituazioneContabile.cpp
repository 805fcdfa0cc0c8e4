#include "accounting/modSituazioneContabile.h"

#include "accounting/modStampeContabili.h"
#include "core/modDate.h"
#include "core/modStampa.h"
#include "core/modTesto.h"
#include "platform/Cursore.h"
#include "platform/Database.h"
#include "platform/Importo.h"

namespace modSituazioneContabile {

namespace {

using modStampa::FileStampa;
using modStampeContabili::Colonne;

const QString Trattini = QStringLiteral("--------------- --------------- ---------------");

struct Totali {
    Importo Dare;
    Importo Avere;
    void Azzera() { Dare = Avere = Importo(); }
};

// The selection of one section, prepared once and run for each cost centre.
class Sezione {
public:
    Sezione(db::Connessione& c, const Opzioni& o, bool perCentro)
        : m_o(o), m_perCentro(perCentro), m_righe(c, Sql(o, perCentro))
    {
    }

    // Goes to the first account; false when the section has none.
    bool Apri(const QString& tipo, const QDate& dal, const QDate& al, const QString& centro)
    {
        QVariantList v = {dal, al, tipo};
        if (m_perCentro)
            v << centro;
        if (!m_o.ContoIgnorato.trimmed().isEmpty())
            v << m_o.ContoIgnorato.trimmed();
        m_righe.Esegui(v);
        return m_righe.Successiva();
    }
    db::Cursore& Righe() { return m_righe; }

private:
    static QString Sql(const Opzioni& o, bool perCentro)
    {
        const Colonne col(o.Moneta);
        // Accounts first, then their rows through the account index, then the article by key:
        // the date filter is read from the article of each row.
        QString sql = QStringLiteral("SELECT GiornaleRighe.idConto, Sum(GiornaleRighe.%1) AS TotDare, Sum(GiornaleRighe.%2) AS TotAvere, "
                                     "PianoConti.Descrizione FROM GiornaleTestata INNER JOIN GiornaleRighe "
                                     "ON GiornaleRighe.idTestata = GiornaleTestata.idTestata INNER JOIN PianoConti "
                                     "ON PianoConti.idConto = GiornaleRighe.idConto "
                                     "WHERE GiornaleTestata.DataCompetenza BETWEEN ? AND ? AND PianoConti.Tipo = ?")
                          .arg(col.Dare, col.Avere);
        if (o.FiltroConti)
            sql += FiltroIgnorati();
        if (perCentro)
            sql += QStringLiteral(" AND GiornaleRighe.CDC = ?");
        if (!o.ContoIgnorato.trimmed().isEmpty())
            sql += QStringLiteral(" AND GiornaleRighe.idConto <> ?");
        sql += QStringLiteral(" GROUP BY GiornaleRighe.idConto, PianoConti.Descrizione, PianoConti.Tipo "
                              "ORDER BY GiornaleRighe.idConto");
        return sql;
    }

    const Opzioni& m_o;
    bool m_perCentro;
    db::Cursore m_righe;

public:
    // An account whose mark is Null is printed: only an explicit "S" leaves it out.
    static QString FiltroIgnorati() { return QStringLiteral(" AND PianoConti.IgnoraInSituazioneContabile IS NOT 'S'"); }
};

class Scrittore {
public:
    Scrittore(db::Connessione& c, FileStampa& f, const Opzioni& o)
        : m_c(c), m_f(f), m_o(o), m_decimali(Colonne(o.Moneta).Decimali)
    {
    }

    // One section from the selection's current (first) account to its last.
    // Without accounts only the section's totals are written.
    void ScriviSezione(const QString& tipo, db::Cursore& righe, bool presente)
    {
        m_conto.clear();
        m_mastro.clear();
        m_totConto.Azzera();
        m_totMastro.Azzera();
        Totali sezione;
        while (presente) {
            const QString codice = righe.Testo(0);
            const Importo dare = Importo::DaDecimillesimi(righe.Intero(1));
            const Importo avere = Importo::DaDecimillesimi(righe.Intero(2));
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
                Riga(codice, righe.Testo(3), dare, avere);
            m_totConto.Dare += dare;
            m_totMastro.Dare += dare;
            sezione.Dare += dare;
            m_totConto.Avere += avere;
            m_totMastro.Avere += avere;
            sezione.Avere += avere;
            presente = righe.Successiva();
        }

        if (m_o.TotConto && !m_conto.isEmpty())
            BloccoTotale(QStringLiteral("TOTALE CONTO"), m_conto, m_totConto);
        if (m_o.TotMastro && !m_mastro.isEmpty())
            BloccoTotale(QStringLiteral("TOTALE MASTRO"), m_mastro, m_totMastro);
        m_f.Colonna(Trattini, 54);
        m_f.ScriviRiga();
        if (tipo == QLatin1String("SP") && m_o.EsercizioPrecedente) {
            const Totali corrente = TotaliEsercizioCorrente();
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
        m_f.Colonna(primo, 1);
        if (!descrizione.isEmpty())
            m_f.Colonna(descrizione, 13);
        m_f.Colonna(modTesto::ImportoInColonna(dare, 15, m_decimali), 54);
        m_f.Colonna(modTesto::ImportoInColonna(avere, 15, m_decimali), 70);
        m_f.Colonna(modTesto::ImportoInColonna(dare - avere, 15, m_decimali), 86);
        m_f.ScriviRiga();
    }

    void BloccoTotale(const QString& etichetta, const QString& codice, const Totali& t)
    {
        if (!m_o.NonStampareSottoconti) {
            m_f.Colonna(etichetta, 1);
            m_f.Colonna(Trattini, 54);
            m_f.ScriviRiga();
        }
        Riga(codice, modStampeContabili::DescrizioneConto(m_c, codice), t.Dare, t.Avere);
        if (!m_o.NonStampareSottoconti)
            m_f.ScriviRiga();
    }

    void Separatore()
    {
        m_f.Colonna(QString(100, u'-'), 1);
        m_f.ScriviRiga();
    }

    // The balance-sheet rows of the selected year alone, for the split of a section that
    // starts in the year before.
    Totali TotaliEsercizioCorrente()
    {
        const Colonne col(m_o.Moneta);
        QString sql = QStringLiteral("SELECT Sum(GiornaleRighe.%1), Sum(GiornaleRighe.%2) FROM GiornaleTestata "
                                     "INNER JOIN GiornaleRighe ON GiornaleRighe.idTestata = GiornaleTestata.idTestata "
                                     "INNER JOIN PianoConti ON PianoConti.idConto = GiornaleRighe.idConto "
                                     "WHERE GiornaleTestata.DataCompetenza BETWEEN ? AND ? AND PianoConti.Tipo = 'SP'")
                          .arg(col.Dare, col.Avere);
        if (m_o.FiltroConti)
            sql += Sezione::FiltroIgnorati();
        const QList<QVariantList> r = m_c.Righe(sql, {m_o.DataIniContabile, m_o.DataFin});
        Totali t;
        if (!r.isEmpty()) {
            t.Dare = Importo::DaDb(r.first().value(0));
            t.Avere = Importo::DaDb(r.first().value(1));
        }
        return t;
    }

    db::Connessione& m_c;
    FileStampa& m_f;
    const Opzioni& m_o;
    int m_decimali;
    QString m_conto;
    QString m_mastro;
    Totali m_totConto;
    Totali m_totMastro;
};

}  // namespace

QStringList Intestazione(const Opzioni& o, const QString& ragioneSociale, const QDateTime& adesso, bool stampante)
{
    QString prima = ragioneSociale;
    if (adesso.isValid()) {
        const QString quando = adesso.toString(QStringLiteral("dd/MM/yyyy hh:mm"));
        modStampa::AccodaInColonna(prima, quando, 100 - int(quando.size()) + 1);
    }
    QString titolo = QString(24, u' ') + QStringLiteral("SITUAZIONE CONTABILE DAL ") + modDate::DataInTesto(o.DataIni)
                     + QStringLiteral(" AL ") + modDate::DataInTesto(o.DataFin);
    if (stampante)
        titolo += QString(18, u' ') + modStampa::SegnapostoPagina();
    const QString linea(100, u'-');
    return {prima, linea, titolo, linea,
            QStringLiteral("Conto       Descrizione conto                                   Dare           Avere           Saldo"),
            linea};
}

Esito ScriviFileSituazioneContabile(db::Connessione& c, FileStampa& file, const Opzioni& o)
{
    Scrittore s(c, file, o);
    const bool perCentro = !o.CDCIni.trimmed().isEmpty() || !o.CDCFin.trimmed().isEmpty();
    Sezione sezione(c, o, perCentro);
    if (!perCentro) {
        const QDate inizioSP = o.EsercizioPrecedente ? o.DataIniPrecedente : o.DataIni;
        s.ScriviSezione(QStringLiteral("SP"), sezione.Righe(), sezione.Apri(QStringLiteral("SP"), inizioSP, o.DataFin, QString()));
        if (file.PerVideo()) {
            file.ScriviRiga();
            file.ScriviRiga();
        } else {
            file.ScriviSaltoPagina();
        }
        s.ScriviSezione(QStringLiteral("CE"), sezione.Righe(), sezione.Apri(QStringLiteral("CE"), o.DataIni, o.DataFin, QString()));
        return Esito::Scritto;
    }

    const QList<modStampeContabili::CentroDiCosto> centri = modStampeContabili::CentriDiCosto(c, o.CDCIni, o.CDCFin);
    if (centri.isEmpty())
        return Esito::NessunCentroDiCosto;
    for (const modStampeContabili::CentroDiCosto& centro : centri) {
        if (!sezione.Apri(QStringLiteral("CE"), o.DataIni, o.DataFin, centro.Codice))
            continue;
        modStampeContabili::TitoloCentro(file, centro);
        file.ScriviRiga();
        s.ScriviSezione(QStringLiteral("CE"), sezione.Righe(), true);
        file.ScriviRiga();
    }
    return Esito::Scritto;
}

}  // namespace modSituazioneContabile
