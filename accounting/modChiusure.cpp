/*
 * Closes an accounting year by writing journal articles from balances summed in the database.
 * Income accounts are emptied into a general account, whose net then goes to profit or loss;
 * balance-sheet accounts are closed in two passes, assets then liabilities, each followed by its
 * mirrored reopening. Both closings read the year's marks again inside the caller's unit, load the
 * balances before writing an article and set their closed mark last. The balance sheet is refused
 * until the income statement's mark is set. ControllaStatoPatrimoniale only reads and is not
 * called by the closing itself, so the caller runs it first.
 */
#include "accounting/modChiusure.h"

#include <algorithm>
#include <vector>

#include "accounting/ValoriDb.h"
#include "accounting/modGiornale.h"
#include "core/Contesto.h"
#include "core/modDate.h"
#include "core/modErroriCondivisione.h"
#include "core/modEsercizi.h"
#include "core/modTesto.h"
#include "platform/Cursore.h"
#include "platform/Database.h"
#include "platform/Importo.h"

using contabilita::DataDb;
using contabilita::Moneta;
using modErroriCondivisione::Scrittura;

namespace modChiusure {

namespace {

const QString Par = QStringLiteral("\r\n\r\n");
const QString Diversi = QStringLiteral("DIVERSI");

// The balance of one account, or of one party on one account; both currencies are read, the
// year's currency decides which pair counts.
struct Saldo {
    // Conto and CliFor are filled by the two readers below, not by LeggiSaldo. An empty CliFor
    // tells an account's balance from a party's, and Scrivi relies on that to choose where the
    // euro amount comes from.
    QString Conto;
    std::optional<qint32> CliFor;
    Importo Dare, Avere;          // lire
    Importo DareEuro, AvereEuro;  // euro
    bool Nullo = false;           // a sum of the year's currency was Null
};

// These two pick the year's currency, so the side a balance falls on is decided by that pair
// alone, even when the other currency is also stored.
Importo DareDi(const Saldo& s, Moneta m) { return m == Moneta::Lire ? s.Dare : s.DareEuro; }
Importo AvereDi(const Saldo& s, Moneta m) { return m == Moneta::Lire ? s.Avere : s.AvereEuro; }

// The sums are in columns 1..4 (lire Dare, euro Dare, lire Avere, euro Avere) after the
// columns before them.
Saldo LeggiSaldo(const db::Cursore& r, int primaSomma, Moneta m)
{
    // The sums are read as whole ten-thousandths, so no floating point enters the balances. The
    // caller passes the position of the first sum: 1 after the account alone, 3 after party, name
    // and account.
    Saldo s;
    s.Dare = Importo::DaDecimillesimi(r.Intero(primaSomma));
    s.DareEuro = Importo::DaDecimillesimi(r.Intero(primaSomma + 1));
    s.Avere = Importo::DaDecimillesimi(r.Intero(primaSomma + 2));
    s.AvereEuro = Importo::DaDecimillesimi(r.Intero(primaSomma + 3));
    // The credit sum of a currency lies two columns after its debit sum. With the first sum at 1,
    // a lire year tests columns 1 and 3 for Null and a euro year tests 2 and 4.
    const int dare = m == Moneta::Lire ? primaSomma : primaSomma + 1;
    s.Nullo = r.Nullo(dare) || r.Nullo(dare + 2);
    return s;
}

// The order of the four sums is the one LeggiSaldo reads by offset; changing it here means
// changing the offsets there.
const QString Somme = QStringLiteral(
    "Sum(GiornaleRighe.ImportoDare), Sum(GiornaleRighe.ImportoDareEuro), Sum(GiornaleRighe.ImportoAvere), "
    "Sum(GiornaleRighe.ImportoAvereEuro)");
// Inner joins: a row whose account is not in PianoConti drops out of the balances and of the
// checks built on this text.
const QString Righe = QStringLiteral(
    "FROM GiornaleTestata INNER JOIN GiornaleRighe ON GiornaleTestata.idTestata = GiornaleRighe.idTestata "
    "INNER JOIN PianoConti ON PianoConti.idConto = GiornaleRighe.idConto ");

// The balances per account of a kind over the year by competence date. Balance-sheet accounts
// leave out clients and suppliers, whose balances go party by party; a Null mark is neither.
std::vector<Saldo> SaldiConti(db::Connessione& c, const Esercizio& e, const QString& tipo)
{
    // The year's bounds are both included, and the three placeholders are filled in the order
    // first day, last day, kind of account.
    QString sql = QStringLiteral("SELECT GiornaleRighe.idConto, ") + Somme + QLatin1Char(' ') + Righe
                  + QStringLiteral("WHERE GiornaleTestata.DataCompetenza >= ? AND GiornaleTestata.DataCompetenza <= ? "
                                   "AND PianoConti.Tipo = ? ");
    // Without COALESCE a Null mark would make the NOT IN test Null, and the account would vanish
    // from the closing instead of counting as an ordinary one.
    if (tipo == QLatin1String("SP"))
        sql += QStringLiteral("AND COALESCE(PianoConti.ClienteFornitore, 'A') NOT IN ('C', 'F') ");
    sql += QStringLiteral("GROUP BY GiornaleRighe.idConto ORDER BY GiornaleRighe.idConto");
    std::vector<Saldo> saldi;
    db::Cursore r(c, sql);
    r.Esegui({DataDb(e.DataIni), DataDb(e.DataFin), tipo});
    while (r.Successiva()) {
        Saldo s = LeggiSaldo(r, 1, e.Moneta);
        s.Conto = r.Testo(0);
        saldi.push_back(std::move(s));
    }
    return saldi;
}

// The balances per party and client or supplier account up to the year's end, with no lower
// bound: the rows of registrations with the registration's party, then the rows of articles
// without registration with their own party. A party may have one balance from each part.
std::vector<Saldo> SaldiClientiFornitori(db::Connessione& c, const Esercizio& e)
{
    // Each half groups by party and account. UNION ALL keeps the halves apart, so a party with 100
    // in debit from registrations and 100 in credit from other articles yields two balances, one
    // closed with the assets and one with the liabilities. The final order is by name, then party,
    // then account.
    const QString gruppo = QStringLiteral("GROUP BY CliFor.idCliFor, CliFor.NomeAbituale, PianoConti.idConto ");
    const QString colonne = QStringLiteral("SELECT CliFor.idCliFor, CliFor.NomeAbituale, PianoConti.idConto, ") + Somme + QLatin1Char(' ');
    const QString dove = QStringLiteral("WHERE GiornaleTestata.DataCompetenza <= ? AND PianoConti.ClienteFornitore IN ('C', 'F') ");
    const QString sql = colonne + Righe
                        + QStringLiteral("INNER JOIN PrimanotaDocumenti ON PrimanotaDocumenti.idPrimanota = GiornaleTestata.idPrimanota "
                                         "INNER JOIN CliFor ON CliFor.idCliFor = PrimanotaDocumenti.IdClifor ")
                        + dove + gruppo + QStringLiteral("UNION ALL ") + colonne + Righe
                        + QStringLiteral("INNER JOIN CliFor ON CliFor.idCliFor = GiornaleRighe.IdClifor ") + dove
                        + QStringLiteral("AND GiornaleTestata.idPrimanota IS NULL ") + gruppo + QStringLiteral("ORDER BY 2, 1, 3");
    std::vector<Saldo> saldi;
    db::Cursore r(c, sql);
    const QVariant fine = DataDb(e.DataFin);
    // The year's end is bound twice, once for each half of the union.
    r.Esegui({fine, fine});
    while (r.Successiva()) {
        Saldo s = LeggiSaldo(r, 3, e.Moneta);
        s.CliFor = qint32(r.Intero(0));
        s.Conto = r.Testo(2);
        saldi.push_back(std::move(s));
    }
    return saldi;
}

// A header of a closing article: an article without VAT, new.
TestataGiornale Testata(const QString& descrizione, const QDate& data, const QDate& competenza, const QString& dare,
                        const QString& avere)
{
    // The amount is left out here and set later by ImportoTestata, because a pass knows its total
    // only after its rows are built.
    TestataGiornale t;
    t.DataArticolo = data;
    t.DataCompetenza = competenza;
    t.Descrizione = descrizione;
    t.ContoDare = dare;
    t.ContoAvere = avere;
    t.Tipo = QStringLiteral("D");
    t.Link = 0;
    return t;
}

// The header's amount in the year's currency: the other column 0.
void ImportoTestata(TestataGiornale& t, const Importo& importo, Moneta m)
{
    if (m == Moneta::Lire)
        t.Importo = importo;
    else
        t.ImportoEuro = importo;
}

RigaGiornale Riga(const QString& conto, std::optional<qint32> cliFor = std::nullopt)
{
    // A row starts with an account and at most a party; the amounts are put in afterwards, on one
    // side only.
    RigaGiornale r;
    r.idConto = conto;
    r.IdClifor = cliFor;
    return r;
}

void ScambiaLati(QList<RigaGiornale>& righe)
{
    // Both currencies change sides together, so a row's lire and euro stay on the same side.
    for (RigaGiornale& r : righe) {
        std::swap(r.ImportoDare, r.ImportoAvere);
        std::swap(r.ImportoDareEuro, r.ImportoAvereEuro);
    }
}

// Inside the unit: the marks as they are now, and the notice when they no longer allow it.
std::optional<QString> Rifiuto(Scrittura& s, const QStringList& avvisi)
{
    if (avvisi.isEmpty())
        return std::nullopt;
    // The unit is given up before the notice is returned, so a caller that gets a text back must
    // write nothing more through it. An empty list leaves the unit untouched.
    s.Rinuncia();
    return avvisi.join(Par);
}

void Segna(Scrittura& s, int anno, const QString& colonna)
{
    // The column name goes into the statement as text because a name cannot be bound as a
    // parameter; the callers here pass fixed literals. The mark is set in the same unit as the
    // articles, so the two stand or fall together.
    s.Esegui(QStringLiteral("UPDATE EserciziContabili SET %1 = 'S' WHERE Anno = ?").arg(colonna), {anno});
}

// One side of the balance sheet: the closing article, then its reopening. `attivita`: the
// debit balances (assets), else the credit balances (liabilities).
struct Lato {
    bool attivita;
    QString chiusura;   // the closing article's description
    QString apertura;   // the reopening's
};

// The two differences a converted reopening left.
struct Differenze {
    // Each amount is what one pass posted on the difference account of that side. A pass fills at
    // most one of them, and both stay zero when the reopening is not converted.
    Importo Dare;
    Importo Avere;
};

// Holds the balances for both passes. They are loaded once, in the constructor, because the
// articles written by the first pass would change the sums if the second read them again. The unit
// and the closing's data are kept by reference and must outlive the object.
class ChiusuraPatrimoniale {
public:
    ChiusuraPatrimoniale(Scrittura& s, Contesto& c, const DatiStatoPatrimoniale& d)
        : m_s(s), m_ctx(contabilita::ContestoDi(c)), m_d(d), m_m(d.Anno.Moneta)
    {
        m_conti = SaldiConti(s.Connessione(), d.Anno, QStringLiteral("SP"));
        m_parti = SaldiClientiFornitori(s.Connessione(), d.Anno);
    }

    // Writes one closing article and its reopening, and returns the euro difference the reopening
    // needed. The same list of rows serves both articles, so the order is fixed: build, write the
    // closing, swap the sides, write the reopening.
    Differenze Scrivi(const Lato& lato)
    {
        QList<RigaGiornale> righe;
        righe.reserve(qsizetype(m_conti.size() + m_parti.size() + 1));
        Importo totale;
        for (const std::vector<Saldo>* insieme : {&m_conti, &m_parti})
            for (const Saldo& saldo : *insieme) {
                // A balance with a Null sum in the year's currency is left out of both passes.
                if (saldo.Nullo)
                    continue;
                const Importo dare = DareDi(saldo, m_m);
                const Importo avere = AvereDi(saldo, m_m);
                // The comparison is not strict on the skipping side, so a zero balance is in
                // neither pass and any other is in exactly one. With 1000 in debit and 400 in
                // credit the account is an asset of 600; the liabilities pass skips it.
                if (lato.attivita ? dare <= avere : avere <= dare)
                    continue;
                const Importo importo = lato.attivita ? dare - avere : avere - dare;
                RigaGiornale r = Riga(saldo.Conto, saldo.CliFor);
                // An account is emptied on the side opposite its balance: assets in credit,
                // liabilities in debit. The references let the code below fill the right pair
                // without asking again.
                Importo& lire = lato.attivita ? r.ImportoAvere : r.ImportoDare;
                Importo& euro = lato.attivita ? r.ImportoAvereEuro : r.ImportoDareEuro;
                // In a lire year both columns are filled, since a converted reopening later keeps
                // just the euro ones. In a euro year the lire columns stay zero.
                if (m_m == Moneta::Lire) {
                    lire = importo;
                    // A party's euro is what its rows stored, not a conversion.
                    euro = saldo.CliFor ? (lato.attivita ? saldo.DareEuro - saldo.AvereEuro : saldo.AvereEuro - saldo.DareEuro)
                                        : modTesto::LireInEuro(importo);
                } else {
                    euro = importo;
                }
                righe << r;
                totale += importo;
            }
        // The closing account takes the whole total on the other side, which balances the article
        // in the year's currency. This row must be the last one, as the reopening finds it by
        // position.
        RigaGiornale ultima = Riga(m_d.ContoChiusura);
        if (lato.attivita)
            modGiornale::ImpostaDare(ultima, totale, m_m);
        else
            modGiornale::ImpostaAvere(ultima, totale, m_m);
        righe << ultima;

        TestataGiornale chiusura = lato.attivita
                                       ? Testata(lato.chiusura, m_d.DataRegistrazione, m_d.DataChiusura, m_d.ContoChiusura, Diversi)
                                       : Testata(lato.chiusura, m_d.DataRegistrazione, m_d.DataChiusura, Diversi, m_d.ContoChiusura);
        ImportoTestata(chiusura, totale, m_m);
        modGiornale::ScriviArticoloGiornale(m_s, m_ctx, chiusura, righe);

        // Reopening is the closing turned round. A client closed with 600 in credit comes back
        // with 600 in debit, and the last row, now in credit, is moved from the closing to the
        // opening account.
        ScambiaLati(righe);
        righe.last().idConto = m_d.ContoApertura;
        TestataGiornale apertura = lato.attivita
                                       ? Testata(lato.apertura, m_d.DataRegistrazione, m_d.DataApertura, Diversi, m_d.ContoApertura)
                                       : Testata(lato.apertura, m_d.DataRegistrazione, m_d.DataApertura, m_d.ContoApertura, Diversi);
        Differenze differenze;
        if (!m_d.Conversione) {
            ImportoTestata(apertura, totale, m_m);
        } else {
            Importo dare, avere;
            // The lire are cleared and the euro sides added up again, because amounts converted
            // one by one, or stored by the parties' rows, need not balance even when the lire did.
            for (RigaGiornale& r : righe) {
                r.ImportoDare = r.ImportoAvere = Importo();
                dare += r.ImportoDareEuro;
                avere += r.ImportoAvereEuro;
            }
            // The missing amount goes on the lighter side. With 100.03 in debit and 100.00 in
            // credit, a credit row of 0.03 is added on ContoDifferenzeAvere; with the sums
            // reversed, a debit row on ContoDifferenzeDare.
            if (dare > avere) {
                differenze.Avere = dare - avere;
                RigaGiornale r = Riga(m_d.ContoDifferenzeAvere);
                r.ImportoAvereEuro = differenze.Avere;
                righe << r;
            } else if (avere > dare) {
                differenze.Dare = avere - dare;
                RigaGiornale r = Riga(m_d.ContoDifferenzeDare);
                r.ImportoDareEuro = differenze.Dare;
                righe << r;
            }
            // After the extra row both sides reach the larger sum, 100.03 in that example, and
            // this is the article's amount.
            apertura.ImportoEuro = std::max(dare, avere);
        }
        modGiornale::ScriviArticoloGiornale(m_s, m_ctx, apertura, righe);
        return differenze;
    }

    // The two difference accounts netted against each other by the smaller of their sums.
    void Arrotondamento(const Differenze& attivita, const Differenze& passivita)
    {
        // With 0.05 in credit from the assets and 0.02 in debit from the liabilities, 0.02 is
        // posted against each account: the debit difference is cleared and 0.03 stays in credit.
        // If either sum is zero there is nothing to net and no article is written.
        const Importo dare = attivita.Dare + passivita.Dare;
        const Importo avere = attivita.Avere + passivita.Avere;
        if (dare.Zero() || avere.Zero())
            return;
        const Importo m = std::min(dare, avere);
        RigaGiornale primo = Riga(m_d.ContoDifferenzeAvere);
        primo.ImportoDareEuro = m;
        RigaGiornale secondo = Riga(m_d.ContoDifferenzeDare);
        secondo.ImportoAvereEuro = m;
        TestataGiornale t = Testata(QStringLiteral("ARROT. NETTO CONVERSIONE"), m_d.DataRegistrazione, m_d.DataApertura,
                                    m_d.ContoDifferenzeAvere, m_d.ContoDifferenzeDare);
        t.ImportoEuro = m;
        modGiornale::ScriviArticoloGiornale(m_s, m_ctx, t, {primo, secondo});
    }

private:
    Scrittura& m_s;
    const contabilita::ContestoContabile m_ctx;
    const DatiStatoPatrimoniale& m_d;
    const Moneta m_m;
    std::vector<Saldo> m_conti;
    std::vector<Saldo> m_parti;
};

}  // namespace

Esercizio EsercizioSelezionato(const Contesto& c)
{
    // Any session currency other than "L" is taken as euro.
    return {c.Sessione.AnnoContabile, c.Sessione.DataIniContabile, c.Sessione.DataFinContabile,
            c.Sessione.MonetaEsercizio == QLatin1String("L") ? Moneta::Lire : Moneta::Euro};
}

Marche LeggiMarche(db::Connessione& c, int anno)
{
    const QList<QVariantList> r = c.Righe(
        QStringLiteral("SELECT ChiusoContoEconomico, ChiusoStatoPatrimoniale FROM EserciziContabili WHERE Anno = ?"), {anno});
    // A year without a record counts as not closed on either side, so its income statement may be
    // closed while its balance sheet is refused.
    if (r.isEmpty())
        return {};
    return {r.first().at(0).toString() == QLatin1String("S"), r.first().at(1).toString() == QLatin1String("S")};
}

QStringList AvvisiContoEconomico(const Marche& m)
{
    if (m.ContoEconomico)
        return {QStringLiteral("ATTENZIONE: il conto economico è già stato chiuso per questo esercizio")};
    return {};
}

QStringList AvvisiStatoPatrimoniale(const Marche& m)
{
    // The two conditions are independent and both notices may be present; Rifiuto joins them with
    // a blank line.
    QStringList avvisi;
    if (!m.ContoEconomico)
        avvisi << QStringLiteral("ATTENZIONE: il conto economico non è ancora stato chiuso per questo esercizio.") + Par
                      + QStringLiteral("E' necessario chiudere per primo il conto economico.");
    if (m.StatoPatrimoniale)
        avvisi << QStringLiteral("ATTENZIONE: lo stato patrimoniale è già stato chiuso per questo esercizio");
    return avvisi;
}

QString TestoMovimentiOrfani()
{
    return QStringLiteral("Impossibile proseguire: sono state individuate delle registrazioni non corrette nell'esercizio corrente. "
                          "Si tratta di registrazioni di pagamenti o incassi non collegabili a nessuna registrazione IVA.")
           + Par
           + QStringLiteral("E' possibile risolvere il problema effettuando la manutenzione archivi dal menu \"Archivi/Manutenzione\" "
                            "della finestra principale.");
}

QString TestoConferma()
{
    return QStringLiteral("Questa operazione causerà delle modifiche irreversibili agli archivi.") + Par
           + QStringLiteral("Si raccomanda di procedere all'esecuzione copie prima di proseguire, in modo da poter ripristinare, "
                            "se necessario, la situazione precedente.")
           + Par + QStringLiteral("Sei sicuro di voler proseguire?");
}

QString TestoSuccesso() { return QStringLiteral("La chiusura è stata terminata con successo"); }
QString TestoFallimento() { return QStringLiteral("Non è stato possibile effettuare la chiusura"); }

std::optional<QString> ChiudiContoEconomico(Scrittura& s, Contesto& c, const DatiContoEconomico& d)
{
    if (auto rifiuto = Rifiuto(s, AvvisiContoEconomico(LeggiMarche(s.Connessione(), d.Anno.Anno))))
        return rifiuto;
    const Moneta m = d.Anno.Moneta;
    const contabilita::ContestoContabile ctx = contabilita::ContestoDi(c);
    // Read once, before the first article, so that the costs article cannot alter what the
    // revenues pass sees.
    const std::vector<Saldo> saldi = SaldiConti(s.Connessione(), d.Anno, QStringLiteral("CE"));

    // Costs then revenues: each account's balance brought to zero against the general account.
    Importo totali[2];
    // An account counts as a cost or a revenue by the side of its balance, not by its code. The
    // totals are kept at index 0 for costs and 1 for revenues. A side without balances still
    // produces an article, with the general account's row alone at zero.
    for (const bool costi : {true, false}) {
        QList<RigaGiornale> righe;
        righe.reserve(qsizetype(saldi.size() + 1));
        Importo& totale = totali[costi ? 0 : 1];
        for (const Saldo& saldo : saldi) {
            const Importo dare = DareDi(saldo, m);
            const Importo avere = AvereDi(saldo, m);
            if (saldo.Nullo || (costi ? dare <= avere : avere <= dare))
                continue;
            RigaGiornale r = Riga(saldo.Conto);
            if (costi)
                modGiornale::ImpostaAvere(r, dare - avere, m);
            else
                modGiornale::ImpostaDare(r, avere - dare, m);
            totale += costi ? dare - avere : avere - dare;
            righe << r;
        }
        RigaGiornale generale = Riga(d.ContoGenerale);
        if (costi)
            modGiornale::ImpostaDare(generale, totale, m);
        else
            modGiornale::ImpostaAvere(generale, totale, m);
        righe << generale;
        TestataGiornale t = Testata(QStringLiteral("CHIUSURA CONTO ECONOMICO"), d.DataRegistrazione, d.DataCompetenza,
                                    costi ? d.ContoGenerale : Diversi, costi ? Diversi : d.ContoGenerale);
        ImportoTestata(t, totale, m);
        modGiornale::ScriviArticoloGiornale(s, ctx, t, righe);
    }

    const Importo& costi = totali[0];
    const Importo& ricavi = totali[1];
    // Equal totals count as a profit of zero. With revenues 1200 and costs 1000 the general
    // account holds 1200 in credit and 1000 in debit; debiting it 200 against ContoUtile empties
    // it. With revenues 700 it is credited 300 against ContoPerdita, again reaching zero.
    const bool utile = ricavi >= costi;
    const Importo risultato = utile ? ricavi - costi : costi - ricavi;
    const QString dare = utile ? d.ContoGenerale : d.ContoPerdita;
    const QString avere = utile ? d.ContoUtile : d.ContoGenerale;
    RigaGiornale primo = Riga(dare);
    modGiornale::ImpostaDare(primo, risultato, m);
    RigaGiornale secondo = Riga(avere);
    modGiornale::ImpostaAvere(secondo, risultato, m);
    TestataGiornale t = Testata(utile ? QStringLiteral("RILEVATO UTILE D'ESERCIZIO") : QStringLiteral("RILEVATA PERDITA D'ESERCIZIO"),
                                d.DataRegistrazione, d.DataCompetenza, dare, avere);
    ImportoTestata(t, risultato, m);
    modGiornale::ScriviArticoloGiornale(s, ctx, t, {primo, secondo});

    Segna(s, d.Anno.Anno, QStringLiteral("ChiusoContoEconomico"));
    return std::nullopt;
}

bool ConversioneEuro(Moneta moneta, const QDate& fineSuccessivo)
{
    // An invalid date, as when no next year is known, means no conversion, and the next year must
    // end strictly after the euro's start.
    return moneta == Moneta::Lire && fineSuccessivo.isValid() && fineSuccessivo > modEsercizi::InizioEuro();
}

std::optional<QString> ControllaStatoPatrimoniale(db::Connessione& c, const DatiStatoPatrimoniale& d)
{
    const QVariantList anno = {DataDb(d.Anno.DataIni), DataDb(d.Anno.DataFin)};
    if (d.Conversione) {
        // One matching row is enough, hence LIMIT 1. The check matters because Scrivi takes a
        // party's euro from its stored rows: a lire amount with zero euro would reopen short by
        // that much.
        const QVariant senzaEuro = c.Valore(
            QStringLiteral("SELECT 1 ") + Righe
                + QStringLiteral("INNER JOIN PrimanotaDocumenti ON PrimanotaDocumenti.idPrimanota = GiornaleTestata.idPrimanota "
                                 "WHERE GiornaleTestata.DataCompetenza >= ? AND GiornaleTestata.DataCompetenza <= ? "
                                 "AND PianoConti.ClienteFornitore IN ('C', 'F') "
                                 "AND ((GiornaleRighe.ImportoDareEuro = 0 AND GiornaleRighe.ImportoDare <> 0) "
                                 "OR (GiornaleRighe.ImportoAvereEuro = 0 AND GiornaleRighe.ImportoAvere <> 0)) LIMIT 1"),
            anno);
        if (!senzaEuro.isNull())
            return QStringLiteral("Impossibile proseguire: uno o più importi in lire sono privi del corrispondente valore in euro.") + Par
                   + QStringLiteral("Si ricorda che prima di chiudere questo esercizio è necessario effettuare la conversione in euro.");
    }
    // Such rows would escape both balance queries: SaldiConti leaves out client and supplier
    // accounts, and SaldiClientiFornitori joins these articles through the party on the row. An
    // article appears once for each of its rows at fault.
    db::Cursore r(c, QStringLiteral("SELECT GiornaleTestata.DataArticolo, GiornaleTestata.ImportoEuro ") + Righe
                         + QStringLiteral("WHERE GiornaleTestata.DataCompetenza >= ? AND GiornaleTestata.DataCompetenza <= ? "
                                          "AND GiornaleTestata.idPrimanota IS NULL AND GiornaleRighe.IdClifor IS NULL "
                                          "AND PianoConti.ClienteFornitore IN ('C', 'F') "
                                          "ORDER BY GiornaleTestata.DataArticolo, GiornaleTestata.idTestata, GiornaleRighe.NumeroRiga"));
    r.Esegui(anno);
    QString elenco;
    while (r.Successiva())
        elenco += QStringLiteral("Data: ") + modDate::DataInTesto(contabilita::DataDaDb(r.Valore(0))) + QStringLiteral(" - Importo: ")
                  + Importo::DaDecimillesimi(r.Intero(1)).Testo() + QStringLiteral("\r\n");
    if (!elenco.isEmpty())
        return QStringLiteral("Impossibile proseguire: le seguenti registrazioni senza I.V.A. fanno riferimento ad un conto clienti "
                              "o fornitori ma manca il nominativo del corrispondente cliente o fornitore:")
               + Par + elenco;
    return std::nullopt;
}

std::optional<QString> ChiudiStatoPatrimoniale(Scrittura& s, Contesto& c, const DatiStatoPatrimoniale& d)
{
    if (auto rifiuto = Rifiuto(s, AvvisiStatoPatrimoniale(LeggiMarche(s.Connessione(), d.Anno.Anno))))
        return rifiuto;
    // Building the object loads the balances, so it has to come after the marks are checked and
    // before the first pass writes.
    ChiusuraPatrimoniale chiusura(s, c, d);
    const Differenze attivita = chiusura.Scrivi({true, QStringLiteral("CHIUSURA DELLE ATTIVITA'"), QStringLiteral("APERTURA DELLE ATTIVITA'")});
    const Differenze passivita =
        chiusura.Scrivi({false, QStringLiteral("CHIUSURA DELLE PASSIVITA'"), QStringLiteral("APERTURA DELLE PASSIVITA'")});
    // The netting needs the differences of both passes, so it can only follow them.
    if (d.Conversione)
        chiusura.Arrotondamento(attivita, passivita);
    Segna(s, d.Anno.Anno, QStringLiteral("ChiusoStatoPatrimoniale"));
    return std::nullopt;
}

}  // namespace modChiusure
