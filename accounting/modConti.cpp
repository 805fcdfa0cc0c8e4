/*
 * Answers the questions the accounting windows ask about accounts, dates and registrations. Dates
 * are tested against the years held in the session first, and the recorded years are queried only
 * when the session's do not hold them. The refusal functions return a text when something is wrong
 * and nothing when it is in order. A credit note goes through a chain: a search for the due date
 * it may reduce, a question to the user, and then a separate call that writes the reduction in the
 * caller's unit.
 */
#include "accounting/modConti.h"

#include "accounting/modScadenze.h"
#include "core/Contesto.h"
#include "core/modDate.h"
#include "core/modErroriCondivisione.h"
#include "core/modManutenzione.h"
#include "core/modEsercizi.h"
#include "core/Record.h"
#include "core/modRicerche.h"
#include "platform/Database.h"


namespace modConti {

namespace {

const QString CrLf = QStringLiteral("\r\n");

// ISO text sorts in date order, which is what lets the queries compare dates as strings. An
// invalid date becomes Null.
QVariant DataDb(const QDate& data) { return data.isValid() ? QVariant(data.toString(Qt::ISODate)) : QVariant(); }

// Both ends belong to the period. If any of the three dates is invalid the answer is no, so an
// unset year holds no date.
bool NelPeriodo(const QDate& data, const QDate& inizio, const QDate& fine)
{
    return data.isValid() && inizio.isValid() && fine.isValid() && inizio <= data && data <= fine;
}

// The first recorded year of a table, in order of start, whose period holds the date.
std::optional<QVariantList> EsercizioDellaData(db::Connessione& c, const QString& tabella, const QDate& data)
{
    if (!data.isValid())
        return std::nullopt;
    // The table name is placed in the text because it cannot be bound; the callers here pass one
    // of two fixed names. Should two years overlap on the date, the one that starts first wins.
    const QString sql = QStringLiteral("SELECT Anno, DataIni, DataFin FROM ") + tabella
                        + QStringLiteral(" WHERE DataIni <= ? AND DataFin >= ? ORDER BY DataIni LIMIT 1");
    const QString d = data.toString(Qt::ISODate);
    const auto righe = c.Righe(sql, {d, d});
    if (righe.isEmpty())
        return std::nullopt;
    return righe.first();
}

QVariant CampoConto(db::Connessione& c, const QVariant& idConto, const char* campo)
{
    // A Null or empty code gives a Null value without a query. The field name goes into the
    // statement as text, so it has to be a fixed column name and never something typed in.
    if (idConto.isNull() || idConto.toString().isEmpty())
        return QVariant();
    return c.Valore(QStringLiteral("SELECT %1 FROM PianoConti WHERE idConto = ?").arg(QLatin1String(campo)), {idConto.toString()});
}

QString DueDecimali(const Importo& importo) { return modTesto::FormattaCurrency(importo, 2); }

}  // namespace

// ---- account data ----

QString TipoConto(db::Connessione& c, const QVariant& idConto) { return CampoConto(c, idConto, "Tipo").toString(); }

QString ClienteFornitoreConto(db::Connessione& c, const QVariant& idConto)
{
    // Any other stored mark is an account of any use: the party searches know only these.
    const QString cf = CampoConto(c, idConto, "ClienteFornitore").toString();
    // An account that is not found, or a Null code, also ends up as "A".
    return cf == u"C" || cf == u"F" ? cf : QStringLiteral("A");
}

// Joins the descriptions of the levels a code is made of. A code of ten characters reads its first
// 3, its first 7 and then itself; one of seven reads its first 3 and itself, since only strictly
// shorter levels count. A level that is not recorded is skipped together with its separator.
QString DescrizioneLivelliConto(db::Connessione& c, const QVariant& idConto)
{
    const QString codice = idConto.isNull() ? QString() : idConto.toString();
    if (codice.isEmpty())
        return QString();
    QString risultato;
    // The levels above the code's own, each followed by " - " when found.
    for (int lunghezza : {3, 7})
        if (codice.size() > lunghezza) {
            const QVariant d = CampoConto(c, codice.left(lunghezza), "Descrizione");
            if (!d.isNull())
                risultato += d.toString() + QStringLiteral(" - ");
        }
    const QVariant d = CampoConto(c, codice, "Descrizione");
    if (!d.isNull())
        risultato += d.toString();
    return risultato;
}

std::optional<QString> SaldoConto(Contesto& c, const QString& idConto, const QString& descrizione)
{
    if (idConto.trimmed().isEmpty())
        return std::nullopt;
    // The currency selects the pair of columns once, and the same choice formats the amounts
    // below, so figures and symbol cannot disagree.
    const bool lire = c.Sessione.MonetaEsercizio == QLatin1String("L");
    const QString dare = lire ? QStringLiteral("ImportoDare") : QStringLiteral("ImportoDareEuro");
    const QString avere = lire ? QStringLiteral("ImportoAvere") : QStringLiteral("ImportoAvereEuro");
    const auto righe = c.Db().Righe(
        QStringLiteral("SELECT SUM(r.%1), SUM(r.%2) FROM GiornaleRighe r INNER JOIN GiornaleTestata t ON r.idTestata = t.idTestata "
                       "WHERE r.idConto = ? AND t.DataCompetenza >= ? AND t.DataCompetenza <= ?")
            .arg(dare, avere),
        {idConto.trimmed(), DataDb(c.Sessione.DataIniContabile.addYears(-1)), DataDb(modDate::DataLavoro(c))});
    // A sum over no rows gives one row of Nulls, not an empty result, so the Null test is the one
    // that detects an account without entries.
    if (righe.isEmpty() || righe.first().at(0).isNull() || righe.first().at(1).isNull()) {
        return QStringLiteral("Non ci sono registrazioni su questo conto per questo esercizio");
    }
    const QString moneta = lire ? QStringLiteral("L") : QStringLiteral("E");
    const Importo totDare = Importo::DaDb(righe.first().at(0));
    const Importo totAvere = Importo::DaDb(righe.first().at(1));
    // The difference is debit less credit: 300 in debit and 500 in credit show as minus 200.
    return QStringLiteral("Conto ") + idConto + QStringLiteral(" - ") + descrizione + CrLf + CrLf
           + QStringLiteral("Totale dare: ") + modTesto::FormattaImporto(totDare, moneta) + CrLf
           + QStringLiteral("Totale avere: ") + modTesto::FormattaImporto(totAvere, moneta) + CrLf + CrLf
           + QStringLiteral("Differenza: ") + modTesto::FormattaImporto(totDare - totAvere, moneta);
}

// ---- years and dates ----

namespace {

// Returns nothing when the date is inside the selected year. The caller's wording follows "La ",
// so it must be a feminine noun without article: "data di registrazione" gives "La data di
// registrazione non fa parte...". An invalid date is reported as outside.
std::optional<QString> FuoriContabile(const DatiSessioneT& sessione, const QDate& data, const QString& testo)
{
    if (NelPeriodo(data, sessione.DataIniContabile, sessione.DataFinContabile))
        return std::nullopt;
    return QStringLiteral("La ") + testo + QStringLiteral(" non fa parte dell'esercizio contabile selezionato (")
           + QString::number(sessione.AnnoContabile) + QStringLiteral(")");
}

// The same test and wording rule on the session's VAT year, which has its own bounds and number.
std::optional<QString> FuoriIVA(const DatiSessioneT& sessione, const QDate& data, const QString& testo)
{
    if (NelPeriodo(data, sessione.DataIniIVA, sessione.DataFinIVA))
        return std::nullopt;
    return QStringLiteral("La ") + testo + QStringLiteral(" non fa parte dell'esercizio I.V.A. selezionato (")
           + QString::number(sessione.AnnoIVA) + QStringLiteral(")");
}

}  // namespace

bool DataInEsercizioContabile(Contesto& c, const QDate& data)
{
    return NelPeriodo(data, c.Sessione.DataIniContabile, c.Sessione.DataFinContabile);
}

std::optional<QString> DataFuoriEsercizioContabile(Contesto& c, const QDate& data, const QString& testo)
{
    return FuoriContabile(c.Sessione, data, testo);
}

bool DataInEsercizioIVA(Contesto& c, const QDate& data)
{
    return NelPeriodo(data, c.Sessione.DataIniIVA, c.Sessione.DataFinIVA);
}

std::optional<QString> DataFuoriEsercizioIVA(Contesto& c, const QDate& data, const QString& testo)
{
    return FuoriIVA(c.Sessione, data, testo);
}

// True only when the date lies in both selected years, which need not cover the same days.
bool DataInEsercizio(Contesto& c, const QDate& data) { return DataInEsercizioContabile(c, data) && DataInEsercizioIVA(c, data); }

std::optional<QString> DataFuoriEsercizio(Contesto& c, const QDate& data, const QString& testo)
{
    // The accounting year is tested first and a single notice is returned, even when the date is
    // outside both years.
    if (auto a = FuoriContabile(c.Sessione, data, testo))
        return a;
    return FuoriIVA(c.Sessione, data, testo);
}

int AnnoEsercizioContabile(Contesto& c, const QDate& data)
{
    // The selected year answers without a query and takes precedence over the recorded ones. A
    // date that no year holds, or an invalid one, gives -1, which callers must test before using
    // the number.
    if (NelPeriodo(data, c.Sessione.DataIniContabile, c.Sessione.DataFinContabile))
        return c.Sessione.AnnoContabile;
    const auto e = EsercizioDellaData(c.Db(), QStringLiteral("EserciziContabili"), data);
    return e ? e->at(0).toInt() : -1;
}

int AnnoEsercizioIVA(Contesto& c, const QDate& data)
{
    // Works as AnnoEsercizioContabile does, on the VAT years, with the same -1.
    if (NelPeriodo(data, c.Sessione.DataIniIVA, c.Sessione.DataFinIVA))
        return c.Sessione.AnnoIVA;
    const auto e = EsercizioDellaData(c.Db(), QStringLiteral("EserciziIVA"), data);
    return e ? e->at(0).toInt() : -1;
}

QString ValutaEsercizio(Contesto& c, const QDate& data)
{
    if (NelPeriodo(data, c.Sessione.DataIniContabile, c.Sessione.DataFinContabile))
        return c.Sessione.MonetaEsercizio;
    const auto e = EsercizioDellaData(c.Db(), QStringLiteral("EserciziContabili"), data);
    if (!e)
        return QString();
    // Column 2 is the year's last day: for a year other than the selected one the currency is
    // worked out from its end, not read from a stored field. An empty string means no year holds
    // the date.
    return modEsercizi::MonetaEsercizio(QDate::fromString(e->at(2).toString(), Qt::ISODate));
}

::Moneta MonetaRegistrazione(Contesto& c, const QDate& data)
{
    // Without a valid date there is no year to look for, so the session's currency is used.
    if (!data.isValid())
        return Codici::MonetaInUso(c.Sessione.MonetaEsercizio);
    const QString valuta = ValutaEsercizio(c, data);
    // No recorded year holds the date: its calendar year's, by the rule a year's currency
    // follows from its end. The selected year has nothing to do with a stored registration.
    return Codici::MonetaInUso(valuta.isEmpty() ? modEsercizi::MonetaEsercizio(QDate(data.year(), 12, 31)) : valuta);
}

std::optional<QString> DateEsercizioPrecedente(Contesto& c, QDate& dataIni, QDate& dataFin)
{
    // The dates are cleared and then always set again, by the recorded year or by the estimate
    // below, so the caller's earlier values do not survive.
    dataIni = QDate();
    dataFin = QDate();
    // The previous year is the one holding the day before the selected year starts, so a year
    // beginning on 1 July looks for the one that holds 30 June, whatever its length.
    const auto e = EsercizioDellaData(c.Db(), QStringLiteral("EserciziContabili"), c.Sessione.DataIniContabile.addDays(-1));
    if (e) {
        dataIni = QDate::fromString(e->at(1).toString(), Qt::ISODate);
        dataFin = QDate::fromString(e->at(2).toString(), Qt::ISODate);
        return std::nullopt;
    }
    // With no such year the selected one is moved back by a year. The dates are usable, but the
    // returned notice tells the user they are an estimate.
    dataIni = c.Sessione.DataIniContabile.addYears(-1);
    dataFin = c.Sessione.DataFinContabile.addYears(-1);
    return QStringLiteral("ATTENZIONE: non è stato possibile determinare automaticamente l'esercizio precedente. Si consiglia "
                          "di verificare che i dati relativi agli esercizi contabili siano corretti.");
}

// ---- currency ----

Importo ImpostaDaImponibile(const Importo& imponibile, double aliquota, const QString& moneta)
{
    // Lire are rounded up to the unit and euro to the cent: 1001 lire at 20% give 200.2 and so
    // 201, while 10.03 euro give 2.006 and so 2.01.
    const Importo imposta = imponibile.Per(aliquota / 100.0);
    return moneta == QLatin1String("L") ? imposta.ArrotondaPerEccesso(0) : imposta.Arrotonda(2);
}

Scorporo ScorporaLordo(const Importo& lordo, double aliquota, const QString& moneta)
{
    // Only the tax is rounded, and the taxable amount is then the gross less that tax, so the two
    // parts add up to the gross exactly. For 100.00 euro at 20% the net is about 83.3333, the tax
    // goes up to 16.67 and the result is 83.33 and 16.67.
    const Importo imponibile = lordo.Diviso(1.0 + aliquota / 100.0);
    const Importo imposta = (lordo - imponibile).ArrotondaPerEccesso(moneta == QLatin1String("L") ? 0 : 2);
    return {lordo - imposta, imposta};
}

// ---- registrations ----

PropostaNotaAccredito CercaScadenzaNotaAccredito(db::Connessione& c, const QString& tipoIVA, int idCliFor, const Importo& totale,
                                                 const QDate& dataRegistrazione, int nRegistroIVA)
{
    PropostaNotaAccredito p;
    // Each dead end leaves through this helper, which fills the notice and leaves Domanda empty.
    // ControllaNotaAccredito tells the two outcomes apart by that empty question.
    const auto motivo = [&p](const QString& testo) {
        p.Avviso = testo + CrLf + CrLf
                   + QStringLiteral("Se questa nota di accredito modifica la scadenza di pagamento/incasso di un documento precedente "
                                    "sarà necessario modificarla manualmente.");
        return p;
    };
    const QString precedente = QStringLiteral("La registrazione precedente a questa nota di accredito per lo stesso nominativo ");
    // Takes the latest document by registration date, then by id, for the same party, VAT type and
    // register. Credit notes are left out, and so is whatever was registered a year or more before
    // this one.
    const auto documenti = c.Righe(
        QStringLiteral("SELECT idPrimanota, NDocumento, DataDocumento, ImportoTotale FROM PrimanotaDocumenti "
                       "WHERE IdClifor = ? AND TipoIVA = ? AND NRegistroIVA = ? AND NotaAccredito = 'N' AND DataRegistrazione > ? "
                       "ORDER BY DataRegistrazione DESC, idPrimanota DESC LIMIT 1"),
        {idCliFor, tipoIVA, nRegistroIVA, DataDb(dataRegistrazione.addYears(-1))});
    if (documenti.isEmpty())
        return motivo(QStringLiteral("Non è stato possibile trovare una registrazione precedente a questa nota di accredito per lo "
                                     "stesso nominativo."));
    const QVariantList& doc = documenti.first();
    // The proposal needs exactly one due date: with none there is nothing to reduce, and with
    // several the code does not choose among them.
    const auto scadenze = c.Righe(
        QStringLiteral("SELECT idMovimento, DataScadenza, Importo, DataMovimento FROM PrimanotaMovimenti WHERE idPrimanota = ?"),
        {doc.at(0)});
    if (scadenze.isEmpty())
        return motivo(precedente + QStringLiteral("non ha scadenze di pagamento/incasso."));
    if (scadenze.size() >= 2)
        return motivo(precedente + QStringLiteral("ha più di una scadenza di pagamento/incasso."));
    const QVariantList& scadenza = scadenze.first();
    // A movement date already filled in means the due date is settled, so its amount is no longer
    // touched.
    if (!scadenza.at(3).isNull())
        return motivo(precedente + QStringLiteral("ha una scadenza di pagamento/incasso che risulta già saldata."));
    const Importo dovuto = Importo::DaDb(scadenza.at(2));
    // An equal amount is accepted and brings the due date to zero; a smaller one would become
    // negative.
    if (dovuto < totale)
        return motivo(precedente
                      + QStringLiteral("ha una scadenza di importo inferiore a quello della nota di accredito che si sta registrando."));
    const auto data = [](const QVariant& v) { return modDate::DataInTesto(QDate::fromString(v.toString(), Qt::ISODate)); };
    // Nothing is written here. The question shows the amount before and after, so a due date of
    // 500.00 with a credit note of 120.00 is proposed at 380.00.
    p.Domanda =
        QStringLiteral("Si sta registrando una nota di accredito che potrebbe modificare la scadenza di un documento precedente "
                       "per lo stesso nominativo.")
        + CrLf + QStringLiteral("Ho trovato il documento n. ") + doc.at(1).toString() + QStringLiteral(" del ") + data(doc.at(2))
        + QStringLiteral(" di euro ") + DueDecimali(Importo::DaDb(doc.at(3))) + CrLf + CrLf
        + QStringLiteral("Vuoi modificare l'importo della scadenza del ") + data(scadenza.at(1)) + CrLf
        + QStringLiteral("da euro ") + DueDecimali(dovuto) + CrLf + QStringLiteral("a euro ") + DueDecimali(dovuto - totale)
        + QStringLiteral("?");
    p.idMovimento = scadenza.at(0).toInt();
    return p;
}

int ControllaNotaAccredito(db::Connessione& c, Domande& domande, Esiti& esiti, const QString& tipoIVA, int idCliFor,
                           const Importo& totale, const QDate& dataRegistrazione, int nRegistroIVA)
{
    const PropostaNotaAccredito p = CercaScadenzaNotaAccredito(c, tipoIVA, idCliFor, totale, dataRegistrazione, nRegistroIVA);
    // The result is the due date to reduce, or -1 both when there is no proposal and when the user
    // declines. The reduction itself is left to the caller, through RiduciImportoScadenza.
    if (p.Domanda.isEmpty()) {
        esiti.Avvisa(p.Avviso);
        return -1;
    }
    return esiti.Chiedi(domande, p.Domanda) ? p.idMovimento : -1;
}

void RiduciImportoScadenza(modErroriCondivisione::Scrittura& s, int idMovimento, const Importo& importo)
{
    // The database subtracts from the amount stored at that moment, not from the one shown in the
    // question, so a change made in between is not overwritten.
    s.Esegui(QStringLiteral("UPDATE PrimanotaMovimenti SET Importo = Importo - ? WHERE idMovimento = ?"),
             {importo.PerDb(), idMovimento});
    modScadenze::TimbraRegistrazioneDellaScadenza(s, idMovimento);
}

bool ProgressivoIVACoerente(db::Connessione& c, int esercizioIVA, const QString& tipoIVA, int nRegistroIVA, int progrIVA, const QDate& data)
{
    const QVariant d = DataDb(data);
    // Counts the registrations that break the order of numbers and dates in the same year, type
    // and register. For number 12, a number 11 with a later date or a number 13 with an earlier
    // one is a conflict; equal dates are accepted, and another number 12 is not looked at.
    const QVariant n = c.Valore(
        QStringLiteral("SELECT COUNT(*) FROM PrimanotaDocumenti WHERE EsercizioIVA = ? AND TipoIVA = ? AND NRegistroIVA = ? "
                       "AND ((progrIVA < ? AND DataRegistrazione > ?) OR (progrIVA > ? AND DataRegistrazione < ?))"),
        {esercizioIVA, tipoIVA, nRegistroIVA, progrIVA, d, progrIVA, d});
    return n.toInt() == 0;
}

bool EsistonoMovimentiOrfani(Contesto& c)
{
    return modManutenzione::MovimentiOrfani(c.Db(), c.Sessione.DataIniContabile, c.Sessione.DataFinContabile) > 0;
}

}  // namespace modConti
