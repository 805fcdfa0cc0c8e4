/*
 * Works out whether a change to the journal moves the balances of a closed year, and asks the user
 * if it does. Callers fill a Variazione with what goes out and what comes in; AnniCambiati
 * subtracts the stored rows, adds the new ones, and reports the years where some sum is not zero.
 * Conferma turns that list into at most one question. The stored rows are read from the database
 * at that moment, so the check has to run before the operation writes.
 */
#include "accounting/SaldiChiusi.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>

#include "accounting/Registrazione.h"
#include "accounting/ValoriDb.h"
#include "core/Record.h"
#include "platform/Database.h"

namespace saldichiusi {

namespace {

struct Anno {
    int anno = 0;
    QDate inizio, fine;
};

// Lire and euro, debit and credit: a change in any of them moves a balance.
using Importi = std::array<Importo, 4>;

// Net change per closed year, account and party, plus the years marked as changed outright.
// Amounts that go out and come back equal cancel, whatever the order of the calls.
class Saldi {
public:
    explicit Saldi(QList<Anno> chiusi) : m_chiusi(std::move(chiusi)) {}

    // The closed year holding the date, 0 for none.
    int AnnoDi(const QDate& d) const
    {
        // Both end dates belong to the year. An invalid date matches none and gives 0, which Somma
        // and Cambia take as nothing to record.
        for (const Anno& a : m_chiusi)
            if (d.isValid() && a.inizio <= d && d <= a.fine)
                return a.anno;
        return 0;
    }

    void Somma(const QDate& competenza, const QString& conto, const QVariant& cliFor, const Importi& importi, bool togli)
    {
        const int anno = AnnoDi(competenza);
        if (anno == 0)
            return;
        // Year, account and party form the key, as in "2023|1001|42". Trimming lets a padded
        // stored account meet the same account in memory, and a Null party becomes empty text;
        // otherwise the two sides would not cancel.
        Importi& s = m_saldi[QString::number(anno) + QLatin1Char('|') + conto.trimmed() + QLatin1Char('|') + cliFor.toString()];
        for (size_t i = 0; i < s.size(); ++i) {
            if (togli)
                s[i] -= importi[i];
            else
                s[i] += importi[i];
        }
    }
    void Cambia(const QDate& competenza)
    {
        // A date alone has no amounts to net, so the year is marked directly and no later sum can
        // clear it.
        if (const int anno = AnnoDi(competenza))
            m_anni.insert(anno);
    }

    QList<int> Cambiati() const
    {
        QSet<int> anni = m_anni;
        // Replacing a debit of 100 with 100 on the same key leaves zero and the year is not
        // reported; replacing it with 120 leaves 20 and it is. Moving the row to another account
        // leaves -100 and 100, so it counts too. The year is read back from the first part of the
        // key.
        for (auto i = m_saldi.cbegin(); i != m_saldi.cend(); ++i)
            if (std::any_of(i.value().cbegin(), i.value().cend(), [](const Importo& v) { return !v.Zero(); }))
                anni.insert(i.key().section(QLatin1Char('|'), 0, 0).toInt());
        QList<int> elenco(anni.cbegin(), anni.cend());
        // The set has no order of its own, and Conferma relies on the first element being the
        // earliest year.
        std::sort(elenco.begin(), elenco.end());
        return elenco;
    }

private:
    QList<Anno> m_chiusi;
    QHash<QString, Importi> m_saldi;
    QSet<int> m_anni;
};

// The four amounts follow the order used for the new rows in AnniCambiati: lire debit, lire
// credit, euro debit, euro credit. The closing space separates the WHERE text appended to it.
const QString RigheMemorizzate = QStringLiteral(
    "SELECT GiornaleTestata.DataCompetenza, GiornaleRighe.idConto, GiornaleRighe.IdClifor, GiornaleRighe.ImportoDare, "
    "GiornaleRighe.ImportoAvere, GiornaleRighe.ImportoDareEuro, GiornaleRighe.ImportoAvereEuro "
    "FROM GiornaleTestata INNER JOIN GiornaleRighe ON GiornaleRighe.idTestata = GiornaleTestata.idTestata ");

void TogliMemorizzate(db::Connessione& c, Saldi& saldi, const QString& condizione, const QVariantList& valori)
{
    for (const QVariantList& r : c.Righe(RigheMemorizzate + condizione, valori))
        saldi.Somma(contabilita::DataDaDb(r.at(0)), r.at(1).toString(), r.at(2),
                    {Importo::DaDb(r.at(3)), Importo::DaDb(r.at(4)), Importo::DaDb(r.at(5)), Importo::DaDb(r.at(6))}, true);
}

}  // namespace

void Variazione::Togli(qint32 idTestata) { m_testate << idTestata; }

void Variazione::TogliRegistrazione(qint32 idPrimanota, const QString& tipo) { m_registrazioni.append({idPrimanota, tipo}); }

void Variazione::Metti(const QDate& competenza, const QList<RigaGiornale>& righe) { m_messi.append({competenza, righe}); }

void Variazione::MettiData(const QDate& competenza) { m_date << competenza; }

void Variazione::MettiRegistrazione(const Registrazione& parti, const QDate& data, bool articolo)
{
    // Without `articolo` the article's rows stay out, matching ConfermaRegistrazione, which then
    // does not take the stored article out either.
    if (articolo)
        Metti(data, parti.RigheArticolo);
    for (const MovimentoGiornale& m : parti.CacheMovimentiGiornale.Movimenti)
        if (m.Testata.Link > 0)
            Metti(m.Testata.DataCompetenza, m.Righe);
}

QList<int> AnniCambiati(db::Connessione& c, const Variazione& v)
{
    QList<Anno> chiusi;
    for (const QVariantList& r : c.Righe(QStringLiteral("SELECT Anno, DataIni, DataFin FROM EserciziContabili "
                                                        "WHERE ChiusoStatoPatrimoniale = 'S' ORDER BY Anno")))
        chiusi.append({r.at(0).toInt(), contabilita::DataDaDb(r.at(1)), contabilita::DataDaDb(r.at(2))});
    // With no closed year nothing can be moved, so the stored articles are not read.
    if (chiusi.isEmpty())
        return {};
    Saldi saldi(chiusi);
    // Each article should be described once: an id listed twice, or also covered by its
    // registration, would be subtracted twice and leave a false difference.
    for (const qint32 id : v.Testate())
        TogliMemorizzate(c, saldi, QStringLiteral("WHERE GiornaleTestata.idTestata = ?"), {id});
    for (const auto& [id, tipo] : v.Registrazioni()) {
        if (tipo.isEmpty())
            TogliMemorizzate(c, saldi, QStringLiteral("WHERE GiornaleTestata.idPrimanota = ?"), {id});
        else
            TogliMemorizzate(c, saldi, QStringLiteral("WHERE GiornaleTestata.idPrimanota = ? AND GiornaleTestata.Tipo = ?"), {id, tipo});
    }
    // A row without a party passes a null QVariant, which gives the same key as a Null read from
    // the database.
    for (const auto& [competenza, righe] : v.Messi())
        for (const RigaGiornale& r : righe)
            saldi.Somma(competenza, r.idConto, r.IdClifor ? QVariant(*r.IdClifor) : QVariant(),
                        {r.ImportoDare, r.ImportoAvere, r.ImportoDareEuro, r.ImportoAvereEuro}, false);
    for (const QDate& d : v.Date())
        saldi.Cambia(d);
    return saldi.Cambiati();
}

QString Domanda(int anno)
{
    return QStringLiteral("L'esercizio ") + QString::number(anno)
           + QStringLiteral(" è già stato chiuso: l'operazione modificherà i saldi di chiusura. Vuoi proseguire?");
}

bool Conferma(db::Connessione& c, Domande& domande, Esiti& esiti, const Variazione& v, const QString& campo)
{
    const QList<int> anni = AnniCambiati(c, v);
    // No question is put when the list is empty. With 2021 and 2023 both moved, only 2021 is
    // named, and the answer covers the whole operation.
    return anni.isEmpty() || esiti.Chiedi(domande, Domanda(anni.first()), campo);
}

bool ConfermaData(db::Connessione& c, Domande& domande, Esiti& esiti, const QDate& competenza, const QString& campo)
{
    Variazione v;
    v.MettiData(competenza);
    return Conferma(c, domande, esiti, v, campo);
}

bool ConfermaRegistrazione(db::Connessione& c, Domande& domande, Esiti& esiti, std::optional<qint32> memorizzata,
                           const Registrazione& parti, const QDate& data, bool articolo, const QString& campo)
{
    Variazione v;
    // A new registration has nothing stored to take out. For a stored one, "D" selects its article
    // and "M" its payment articles.
    if (memorizzata) {
        if (articolo)
            v.TogliRegistrazione(*memorizzata, QStringLiteral("D"));
        v.TogliRegistrazione(*memorizzata, QStringLiteral("M"));
    }
    v.MettiRegistrazione(parti, data, articolo);
    return Conferma(c, domande, esiti, v, campo);
}

// Nothing is put in, so the stored rows count in full unless they cancel among themselves. The
// local Esiti is dropped on return; the caller gets only the yes or no.
bool ConfermaEliminaRegistrazione(db::Connessione& c, Domande& domande, qint32 idPrimanota)
{
    Variazione v;
    v.TogliRegistrazione(idPrimanota);
    Esiti esiti;
    return Conferma(c, domande, esiti, v);
}

bool ConfermaEliminaArticolo(db::Connessione& c, Domande& domande, qint32 idTestata)
{
    Variazione v;
    v.Togli(idTestata);
    Esiti esiti;
    return Conferma(c, domande, esiti, v);
}

}  // namespace saldichiusi
