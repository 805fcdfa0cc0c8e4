#include "accounting/modConti.h"

#include "core/Contesto.h"
#include "core/modDatabase.h"
#include "core/modDate.h"
#include "core/modErroriCondivisione.h"
#include "core/modEsercizi.h"
#include "core/modMessaggi.h"
#include "core/modRicerche.h"
#include "platform/Database.h"

using modDatabase::Db;
using modMessaggi::Messaggio;
using modMessaggi::Notifica;

namespace modConti {

namespace {

const QString CrLf = QStringLiteral("\r\n");

SceltaConto& Scelta()
{
    static SceltaConto s;
    return s;
}

QString Livello(int n) { return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); }

// One group of a code: one to three digits.
std::optional<qint16> Gruppo(const QString& testo)
{
    if (testo.isEmpty() || testo.size() > 3)
        return std::nullopt;
    for (const QChar c : testo)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return qint16(testo.toInt());
}

bool Lettera(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

QVariant DataDb(const QDate& data) { return data.isValid() ? QVariant(data.toString(Qt::ISODate)) : QVariant(); }

bool NelPeriodo(const QDate& data, const QDate& inizio, const QDate& fine)
{
    return data.isValid() && inizio.isValid() && fine.isValid() && inizio <= data && data <= fine;
}

// The first recorded year of a table, in order of start, whose period holds the date.
std::optional<QVariantList> EsercizioDellaData(db::Connessione& c, const QString& tabella, const QDate& data)
{
    if (!data.isValid())
        return std::nullopt;
    const QString sql = QStringLiteral("SELECT Anno, DataIni, DataFin FROM ") + tabella
                        + QStringLiteral(" WHERE DataIni <= ? AND DataFin >= ? ORDER BY DataIni LIMIT 1");
    const QString d = data.toString(Qt::ISODate);
    const auto righe = c.Righe(sql, {d, d});
    if (righe.isEmpty())
        return std::nullopt;
    return righe.first();
}

QVariant CampoConto(const QVariant& idConto, const char* campo)
{
    if (idConto.isNull() || idConto.toString().isEmpty())
        return QVariant();
    return Db().Valore(QStringLiteral("SELECT %1 FROM PianoConti WHERE idConto = ?").arg(QLatin1String(campo)),
                       {idConto.toString()});
}

QString DueDecimali(const Importo& importo) { return modTesto::FormattaCurrency(importo, 2); }

DatiCodiceConto Valido(const QString& testo, const LivelliConto& l)
{
    DatiCodiceConto d;
    d.Testo = testo;
    d.Mastro = l.Mastro;
    d.Conto = l.Conto;
    d.Sottoconto = l.Sottoconto;
    d.Codice = l.Codice;
    d.Valido = true;
    return d;
}

DatiCodiceConto Rifiuta(const QString& testo)
{
    Messaggio(TestoCodiceErrato());
    return DatiCodiceConto{testo};
}

}  // namespace

// ---- account codes ----

std::optional<LivelliConto> LeggiLivelli(const QString& testo)
{
    const QStringList parti = testo.split(QLatin1Char('.'));
    if (parti.size() > 3)
        return std::nullopt;
    LivelliConto l;
    QStringList codice;
    for (int i = 0; i < parti.size(); ++i) {
        const auto n = Gruppo(parti.at(i));
        if (!n)
            return std::nullopt;
        (i == 0 ? l.Mastro : i == 1 ? l.Conto : l.Sottoconto) = *n;
        codice << Livello(*n);
    }
    l.Codice = codice.join(QLatin1Char('.'));
    return l;
}

QString TestoCodiceErrato()
{
    return QStringLiteral("Il codice del conto non è stato scritto correttamente:") + QStringLiteral("\r\r")
           + QStringLiteral("I codice dei conto sono formati da tre numeri separati da punti (es. 2.12.123). Se si scrive solo "
                            "uno o due numeri seguiti da un punto (es. 2. oppure 2.12.) sarà possibile scegliere tra tutti i "
                            "conti che iniziano come specificato.");
}

DatiCodiceConto InterpretaCodiceConto(Contesto& c, const QString& testoDigitato, bool soloSottoconti)
{
    const QString testo = testoDigitato.trimmed();
    const int punti = int(testo.count(QLatin1Char('.')));
    if (punti >= 3)
        return Rifiuta(testoDigitato);
    if (!testo.endsWith(QLatin1Char('.'))) {
        if (!testo.isEmpty() && Lettera(testo.at(0))) {
            DatiCodiceConto d = CercaConto(c, testo, soloSottoconti);
            d.Testo = testoDigitato;
            return d;
        }
        const auto l = LeggiLivelli(testo);
        if (punti != 2 || !l)
            return Rifiuta(testoDigitato);
        return Valido(testoDigitato, *l);
    }
    // "2." or "2.12.": every account whose code begins so.
    const auto l = LeggiLivelli(testo.chopped(1));
    if (!l)
        return Rifiuta(testoDigitato);
    DatiCodiceConto d = CercaConto(c, l->Codice + QLatin1Char('.'), soloSottoconti);
    d.Testo = testoDigitato;
    d.Mastro = l->Mastro;
    if (l->Conto >= 0)
        d.Conto = l->Conto;
    return d;
}

DatiCodiceConto CercaConto(Contesto& c, const QString& testo, bool soloSottoconti)
{
    DatiCodiceConto d{testo};
    const bool descrizione = !testo.isEmpty() && Lettera(testo.at(0));
    const modRicerche::Condizione dove = descrizione ? modRicerche::Contiene(QStringLiteral("Descrizione"), testo)
                                                     : modRicerche::IniziaCon(QStringLiteral("idConto"), testo);
    const QString sql = QStringLiteral("SELECT * FROM PianoConti WHERE ") + dove.sql
                        + (soloSottoconti ? QStringLiteral(" AND LENGTH(idConto) >= 11 AND TRIM(COALESCE(Descrizione, '')) <> ''")
                                          : QString())
                        + (descrizione ? QStringLiteral(" ORDER BY Descrizione") : QStringLiteral(" ORDER BY idConto"));
    db::Recordset rs = db::Recordset::Apri(c.Db(), sql, dove.valori);
    if (rs.RecordCount() == 0) {
        Messaggio(QStringLiteral("Conto non registrato"));
        return d;
    }
    if (rs.RecordCount() == 1) {
        d.Valido = true;
        d.Codice = rs.Campo(QStringLiteral("idConto")).toString();
        return d;
    }
    if (!Scelta())
        modMessaggi::ErroreInterno(QStringLiteral("Finestra di scelta del conto non disponibile"));
    rs.MoveFirst();
    if (const auto scelto = Scelta()(rs)) {
        d.Valido = true;
        d.Codice = *scelto;
    }
    return d;
}

DatiCodiceConto ScomponiCodiceConto(const QString& testo)
{
    const auto l = LeggiLivelli(testo.trimmed());
    return l ? Valido(testo, *l) : DatiCodiceConto{testo};
}

DatiCodiceConto ScomponiCodiceSottoconto(const QString& testo)
{
    const auto l = LeggiLivelli(testo.trimmed());
    return l && l->Livelli() == 3 ? Valido(testo, *l) : DatiCodiceConto{testo};
}

SceltaConto ImpostaSceltaConto(SceltaConto scelta)
{
    SceltaConto prima = std::move(Scelta());
    Scelta() = std::move(scelta);
    return prima;
}

// ---- account data ----

QString DescrizioneConto(const QVariant& idConto) { return CampoConto(idConto, "Descrizione").toString(); }

QString TipoConto(const QVariant& idConto) { return CampoConto(idConto, "Tipo").toString(); }

QString ClienteFornitoreConto(const QVariant& idConto)
{
    const QString cf = CampoConto(idConto, "ClienteFornitore").toString();
    return cf.isEmpty() ? QStringLiteral("A") : cf;
}

QString DescrizioneLivelliConto(const QVariant& idConto)
{
    const QString codice = idConto.isNull() ? QString() : idConto.toString();
    if (codice.isEmpty())
        return QString();
    QString risultato;
    // The levels above the code's own, each followed by " - " when found.
    for (int lunghezza : {3, 7})
        if (codice.size() > lunghezza) {
            const QVariant d = CampoConto(codice.left(lunghezza), "Descrizione");
            if (!d.isNull())
                risultato += d.toString() + QStringLiteral(" - ");
        }
    const QVariant d = CampoConto(codice, "Descrizione");
    if (!d.isNull())
        risultato += d.toString();
    return risultato;
}

void MostraSaldoConto(Contesto& c, const QString& idConto, const QString& descrizione)
{
    if (idConto.trimmed().isEmpty())
        return;
    const bool lire = c.Sessione.MonetaEsercizio == QLatin1String("L");
    const QString dare = lire ? QStringLiteral("ImportoDare") : QStringLiteral("ImportoDareEuro");
    const QString avere = lire ? QStringLiteral("ImportoAvere") : QStringLiteral("ImportoAvereEuro");
    const auto righe = c.Db().Righe(
        QStringLiteral("SELECT SUM(r.%1), SUM(r.%2) FROM GiornaleRighe r INNER JOIN GiornaleTestata t ON r.idTestata = t.idTestata "
                       "WHERE r.idConto = ? AND t.DataCompetenza >= ? AND t.DataCompetenza <= ?")
            .arg(dare, avere),
        {idConto.trimmed(), DataDb(c.Sessione.DataIniContabile.addYears(-1)), DataDb(modDate::DataLavoro(c))});
    if (righe.isEmpty() || righe.first().at(0).isNull() || righe.first().at(1).isNull()) {
        Notifica(QStringLiteral("Non ci sono registrazioni su questo conto per questo esercizio"));
        return;
    }
    const QString moneta = lire ? QStringLiteral("L") : QStringLiteral("E");
    const Importo totDare = Importo::DaDb(righe.first().at(0));
    const Importo totAvere = Importo::DaDb(righe.first().at(1));
    Notifica(QStringLiteral("Conto ") + idConto + QStringLiteral(" - ") + descrizione + CrLf + CrLf
             + QStringLiteral("Totale dare: ") + modTesto::FormattaImporto(totDare, moneta) + CrLf
             + QStringLiteral("Totale avere: ") + modTesto::FormattaImporto(totAvere, moneta) + CrLf + CrLf
             + QStringLiteral("Differenza: ") + modTesto::FormattaImporto(totDare - totAvere, moneta));
}

// ---- years and dates ----

namespace {

std::optional<QString> FuoriContabile(const DatiSessioneT& sessione, const QDate& data, const QString& testo)
{
    if (NelPeriodo(data, sessione.DataIniContabile, sessione.DataFinContabile))
        return std::nullopt;
    return QStringLiteral("La ") + testo + QStringLiteral(" non fa parte dell'esercizio contabile selezionato (")
           + QString::number(sessione.AnnoContabile) + QStringLiteral(")");
}

std::optional<QString> FuoriIVA(const DatiSessioneT& sessione, const QDate& data, const QString& testo)
{
    if (NelPeriodo(data, sessione.DataIniIVA, sessione.DataFinIVA))
        return std::nullopt;
    return QStringLiteral("La ") + testo + QStringLiteral(" non fa parte dell'esercizio I.V.A. selezionato (")
           + QString::number(sessione.AnnoIVA) + QStringLiteral(")");
}

bool Mostra(const std::optional<QString>& avviso, bool mostra)
{
    if (avviso && mostra)
        Messaggio(*avviso);
    return !avviso;
}

}  // namespace

bool DataInEsercizioContabile(Contesto& c, const QDate& data, const QString& testo, bool mostra)
{
    return Mostra(FuoriContabile(c.Sessione, data, testo), mostra);
}

std::optional<QString> DataFuoriEsercizioContabile(Contesto& c, const QDate& data, const QString& testo)
{
    return FuoriContabile(c.Sessione, data, testo);
}

bool DataInEsercizioIVA(Contesto& c, const QDate& data, const QString& testo, bool mostra)
{
    return Mostra(FuoriIVA(c.Sessione, data, testo), mostra);
}

bool DataInEsercizio(Contesto& c, const QDate& data, const QString& testo, bool mostra)
{
    return Mostra(DataFuoriEsercizio(c, data, testo), mostra);
}

std::optional<QString> DataFuoriEsercizio(Contesto& c, const QDate& data, const QString& testo)
{
    if (auto a = FuoriContabile(c.Sessione, data, testo))
        return a;
    return FuoriIVA(c.Sessione, data, testo);
}

int AnnoEsercizioContabile(Contesto& c, const QDate& data)
{
    if (NelPeriodo(data, c.Sessione.DataIniContabile, c.Sessione.DataFinContabile))
        return c.Sessione.AnnoContabile;
    const auto e = EsercizioDellaData(c.Db(), QStringLiteral("EserciziContabili"), data);
    return e ? e->at(0).toInt() : -1;
}

int AnnoEsercizioIVA(Contesto& c, const QDate& data)
{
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
    return modEsercizi::MonetaEsercizio(QDate::fromString(e->at(2).toString(), Qt::ISODate));
}

void DateEsercizioPrecedente(Contesto& c, QDate& dataIni, QDate& dataFin)
{
    dataIni = QDate();
    dataFin = QDate();
    const auto e = EsercizioDellaData(c.Db(), QStringLiteral("EserciziContabili"), c.Sessione.DataIniContabile.addDays(-1));
    if (e) {
        dataIni = QDate::fromString(e->at(1).toString(), Qt::ISODate);
        dataFin = QDate::fromString(e->at(2).toString(), Qt::ISODate);
        return;
    }
    Notifica(QStringLiteral("ATTENZIONE: non è stato possibile determinare automaticamente l'esercizio precedente. Si consiglia "
                            "di verificare che i dati relativi agli esercizi contabili siano corretti."));
    dataIni = c.Sessione.DataIniContabile.addYears(-1);
    dataFin = c.Sessione.DataFinContabile.addYears(-1);
}

// ---- currency ----

Importo ImpostaDaImponibile(const Importo& imponibile, double aliquota, const QString& moneta)
{
    const Importo imposta = imponibile.Per(aliquota / 100.0);
    return moneta == QLatin1String("L") ? imposta.ArrotondaPerEccesso(0) : imposta.Arrotonda(2);
}

Scorporo ScorporaLordo(const Importo& lordo, double aliquota, const QString& moneta)
{
    const Importo imponibile = lordo.Diviso(1.0 + aliquota / 100.0);
    const Importo imposta = (lordo - imponibile).ArrotondaPerEccesso(moneta == QLatin1String("L") ? 0 : 2);
    return {lordo - imposta, imposta};
}

// ---- registrations ----

PropostaNotaAccredito CercaScadenzaNotaAccredito(db::Connessione& c, const QString& tipoIVA, int idCliFor, const Importo& totale,
                                                 const QDate& dataRegistrazione, int nRegistroIVA)
{
    PropostaNotaAccredito p;
    const auto motivo = [&p](const QString& testo) {
        p.Avviso = testo + CrLf + CrLf
                   + QStringLiteral("Se questa nota di accredito modifica la scadenza di pagamento/incasso di un documento precedente "
                                    "sarà necessario modificarla manualmente.");
        return p;
    };
    const QString precedente = QStringLiteral("La registrazione precedente a questa nota di accredito per lo stesso nominativo ");
    const auto documenti = c.Righe(
        QStringLiteral("SELECT idPrimanota, NDocumento, DataDocumento, ImportoTotale FROM PrimanotaDocumenti "
                       "WHERE IdClifor = ? AND TipoIVA = ? AND NRegistroIVA = ? AND NotaAccredito = 'N' AND DataRegistrazione > ? "
                       "ORDER BY DataRegistrazione DESC, idPrimanota DESC LIMIT 1"),
        {idCliFor, tipoIVA, nRegistroIVA, DataDb(dataRegistrazione.addYears(-1))});
    if (documenti.isEmpty())
        return motivo(QStringLiteral("Non è stato possibile trovare una registrazione precedente a questa nota di accredito per lo "
                                     "stesso nominativo."));
    const QVariantList& doc = documenti.first();
    const auto scadenze = c.Righe(
        QStringLiteral("SELECT idMovimento, DataScadenza, Importo, DataMovimento FROM PrimanotaMovimenti WHERE idPrimanota = ?"),
        {doc.at(0)});
    if (scadenze.isEmpty())
        return motivo(precedente + QStringLiteral("non ha scadenze di pagamento/incasso."));
    if (scadenze.size() >= 2)
        return motivo(precedente + QStringLiteral("ha più di una scadenza di pagamento/incasso."));
    const QVariantList& scadenza = scadenze.first();
    if (!scadenza.at(3).isNull())
        return motivo(precedente + QStringLiteral("ha una scadenza di pagamento/incasso che risulta già saldata."));
    const Importo dovuto = Importo::DaDb(scadenza.at(2));
    if (dovuto < totale)
        return motivo(precedente
                      + QStringLiteral("ha una scadenza di importo inferiore a quello della nota di accredito che si sta registrando."));
    const auto data = [](const QVariant& v) { return modDate::DataInTesto(QDate::fromString(v.toString(), Qt::ISODate)); };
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

int ControllaNotaAccredito(const QString& tipoIVA, int idCliFor, const Importo& totale, const QDate& dataRegistrazione,
                           int nRegistroIVA)
{
    const PropostaNotaAccredito p = CercaScadenzaNotaAccredito(Db(), tipoIVA, idCliFor, totale, dataRegistrazione, nRegistroIVA);
    if (p.Domanda.isEmpty()) {
        Notifica(p.Avviso);
        return -1;
    }
    return modMessaggi::ChiediConfermaNo(p.Domanda) ? p.idMovimento : -1;
}

void RiduciImportoScadenza(modErroriCondivisione::Scrittura& s, int idMovimento, const Importo& importo)
{
    s.Esegui(QStringLiteral("UPDATE PrimanotaMovimenti SET Importo = Importo - ? WHERE idMovimento = ?"),
             {importo.PerDb(), idMovimento});
}

bool ProgressivoIVACoerente(int esercizioIVA, const QString& tipoIVA, int nRegistroIVA, int progrIVA, const QDate& data)
{
    const QVariant d = DataDb(data);
    const QVariant n = Db().Valore(
        QStringLiteral("SELECT COUNT(*) FROM PrimanotaDocumenti WHERE EsercizioIVA = ? AND TipoIVA = ? AND NRegistroIVA = ? "
                       "AND ((progrIVA < ? AND DataRegistrazione > ?) OR (progrIVA > ? AND DataRegistrazione < ?))"),
        {esercizioIVA, tipoIVA, nRegistroIVA, progrIVA, d, progrIVA, d});
    return n.toInt() == 0;
}

bool EsistonoMovimentiOrfani(Contesto& c)
{
    const QVariant n = c.Db().Valore(
        QStringLiteral("SELECT COUNT(*) FROM GiornaleTestata t WHERE t.Tipo = 'M' AND t.DataCompetenza >= ? AND t.DataCompetenza <= ? "
                       "AND NOT EXISTS (SELECT 1 FROM PrimanotaMovimenti m WHERE m.idPrimanota = t.idPrimanota "
                       "AND m.LinkGiornaleTestata = t.LinkPrimanotaMovimenti)"),
        {DataDb(c.Sessione.DataIniContabile), DataDb(c.Sessione.DataFinContabile)});
    return n.toInt() > 0;
}

}  // namespace modConti
