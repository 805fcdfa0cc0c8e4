#include "fiscal/RicevuteBancarie.h"

#include "accounting/ValoriDb.h"
#include "core/modDate.h"
#include "core/modErroriCondivisione.h"
#include "core/modStampa.h"
#include "core/modTesto.h"
#include "platform/Database.h"

namespace ricevute {

namespace {

QString Data(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }
bool Vuoto(const QString& s) { return s.trimmed().isEmpty(); }

}  // namespace

Importo ImportoTestata(const QVariant& v)
{
    return v.isNull() ? Importo() : Importo::DaDouble(v.toDouble()).value_or(Importo());
}

QList<RigaRiBa> SelezionaScadenzeRiBa(db::Connessione& c, const Periodo& p)
{
    const QString data = p.perDataFattura ? QStringLiteral("t.Data") : QStringLiteral("m.DataScadenza");
    // An unset StampatoRIBA counts as not issued. A credit note is owed to the client: the bank
    // collects nothing for it.
    const QString sql =
        QStringLiteral("SELECT m.idMovimento, m.DataScadenza, m.Importo, t.Numero, t.Data, t.ImportoTotale, t.ImportoIVA, "
                       "t.BancaAppoggio, t.BancaAppoggio2, t.ABI, t.CAB, f.nomeAbituale, f.RagioneSociale1, "
                       "f.RagioneSociale2, f.Indirizzo, f.cap, f.Citta, f.Provincia, f.PartitaIVA, f.CodiceFiscale "
                       "FROM CondPag p JOIN TestataFatture t ON p.idCondPag = t.idCondPag "
                       "JOIN CliFor f ON f.idCliFor = t.IdClifor "
                       "JOIN PrimanotaDocumenti d ON t.IdDocumento = d.IdDocumento "
                       "JOIN PrimanotaMovimenti m ON d.idPrimanota = m.idPrimanota "
                       "WHERE m.DataMovimento IS NULL AND %1 >= ? AND %1 <= ? AND p.RicevutaBancaria = 1 "
                       "AND d.CreatoDa = 'F_' AND COALESCE(d.NotaAccredito, '') <> 'S' AND COALESCE(m.StampatoRIBA, '') <> 'S' "
                       "ORDER BY m.DataScadenza, t.Data, t.Numero, m.idMovimento")
            .arg(data);
    QList<RigaRiBa> righe;
    for (const QVariantList& r : c.Righe(sql, {contabilita::DataDb(p.dataIni), contabilita::DataDb(p.dataFin)})) {
        RigaRiBa riga;
        riga.idMovimento = r[0].toInt();
        modRiBa::RicevutaRiBa& x = riga.ricevuta;
        x.dataScadenza = contabilita::DataDaDb(r[1]);
        x.importo = Importo::DaDb(r[2]);
        x.numeroFattura = r[3].toInt();
        x.dataFattura = contabilita::DataDaDb(r[4]);
        x.importoTotale = ImportoTestata(r[5]);
        x.importoIVA = ImportoTestata(r[6]);
        x.bancaAppoggio = r[7].toString();
        x.bancaAppoggio2 = r[8].toString();
        x.abi = r[9].toString();
        x.cab = r[10].toString();
        x.nomeAbituale = riga.NomeAbituale = r[11].toString();
        x.ragioneSociale1 = r[12].toString();
        x.ragioneSociale2 = r[13].toString();
        x.indirizzo = r[14].toString();
        x.cap = r[15].toString();
        x.citta = r[16].toString();
        x.provincia = r[17].toString();
        x.partitaIVA = r[18].toString();
        x.codiceFiscale = r[19].toString();
        righe << riga;
    }
    return righe;
}

QStringList Intestazione(const Periodo& p, const QString& ragioneSociale, const QDate& dataLavoro, bool stampante)
{
    const QString trattino(78, QLatin1Char('-'));
    const QString titolo = (p.perDataFattura ? QStringLiteral("   ELENCO RICEVUTE BANCARIE - FATTURE DAL ")
                                             : QStringLiteral("   ELENCO RICEVUTE BANCARIE - SCADENZE DAL ")) +
                           Data(p.dataIni) + QStringLiteral(" AL ") + Data(p.dataFin);
    return {ragioneSociale + QString(qMax(0, 78 - 10 - int(ragioneSociale.size())), QLatin1Char(' ')) + Data(dataLavoro),
            trattino,
            stampante ? titolo + QString(78 - int(titolo.size()) - int(modStampa::SegnapostoPagina().size()), QLatin1Char(' ')) +
                            modStampa::SegnapostoPagina()
                      : titolo,
            trattino};
}

bool ScriviElencoRiBa(modStampa::FileStampa& file, const QList<RigaRiBa>& righe, Moneta moneta)
{
    const bool lire = moneta == Moneta::Lire;
    const int decimali = lire ? 0 : 2;
    const auto importo = [&](const Importo& i) { return modTesto::ImportoInColonnaNoZero(modTesto::ValoreNumero(i), 13, decimali); };
    const auto riga = [&](std::initializer_list<std::pair<int, QString>> colonne) {
        for (const auto& [colonna, testo] : colonne)
            file.Colonna(testo, colonna);
        file.ScriviRiga();
    };
    bool senzaPartitaIVA = false;
    Importo totale;
    for (const RigaRiBa& r : righe) {
        const modRiBa::RicevutaRiBa& x = r.ricevuta;
        const QString identificativo = Vuoto(x.partitaIVA) ? x.codiceFiscale : x.partitaIVA;
        senzaPartitaIVA = senzaPartitaIVA || Vuoto(identificativo);
        riga({{1, QStringLiteral("Data di pagamento")}, {22, Data(x.dataScadenza)}, {41, QStringLiteral("Cliente")},
              {49, x.ragioneSociale1}});
        riga({{1, lire ? QStringLiteral("Lire") : QStringLiteral("Euro")}, {19, importo(x.importo)}, {49, x.ragioneSociale2}});
        riga({{49, x.indirizzo}});
        riga({{1, QStringLiteral("Fattura n.")}, {12, modTesto::NumeroInColonna(modTesto::ValoreNumero(x.numeroFattura), 5)},
              {18, QStringLiteral("del")}, {22, Data(x.dataFattura)},
              {49, x.cap + QLatin1Char(' ') + x.citta + QLatin1Char('(') + x.provincia + QLatin1Char(')')}});
        riga({{11, lire ? QStringLiteral("di lire") : QStringLiteral("di euro")}, {19, importo(x.importoTotale + x.importoIVA)},
              {34, QStringLiteral("P. I.V.A./C.F.")}, {49, identificativo}});
        riga({});
        riga({{1, QStringLiteral("Banca")}, {7, x.bancaAppoggio.left(60)}, {68, QStringLiteral("ABI")}, {72, x.abi}});
        riga({{7, x.bancaAppoggio2.left(60)}, {68, QStringLiteral("CAB")}, {72, x.cab}});
        riga({{1, QString(78, QLatin1Char('-'))}});
        totale += x.importo;
    }
    riga({});
    riga({{1, QStringLiteral("Numero totale di ricevute:")}, {28, QString::number(righe.size()).rightJustified(4)}});
    riga({{1, QStringLiteral("Importo totale:")}, {19, importo(totale)}});
    return senzaPartitaIVA;
}

Esiti DatiPresentatore::Valida() const
{
    Esiti e;
    const QList<std::pair<QString, QString>> obbligatori = {
        {abi, QStringLiteral("txtABI")}, {cab, QStringLiteral("txtCAB")}, {contoCorrente, QStringLiteral("txtCC")},
        {codiceAzienda, QStringLiteral("txtCodAzienda")}};
    const QStringList messaggi = {QStringLiteral("Codice ABI mancante"), QStringLiteral("Codice CAB mancante"),
                                  QStringLiteral("Conto corrente mancante"), QStringLiteral("Codice azienda mancante")};
    for (int i = 0; i < obbligatori.size(); ++i)
        if (Vuoto(obbligatori[i].first)) {
            e.Rifiuta(messaggi[i], obbligatori[i].second);
            return e;
        }
    if (Vuoto(dataPresentazione))
        e.Rifiuta(QStringLiteral("Data presentazione mancante"), QStringLiteral("txtDataPresentazione"));
    else if (!modDate::DataValida(dataPresentazione))
        e.Rifiuta(QStringLiteral("Data presentazione non corretta"), QStringLiteral("txtDataPresentazione"));
    else if (Vuoto(ragioneSociale))
        e.Rifiuta(QStringLiteral("Ragione sociale mancante"), QStringLiteral("txtRagSoc"));
    return e;
}

modRiBa::Presentatore DatiPresentatore::Presentatore() const
{
    return {codiceAzienda, abi, cab, contoCorrente, ragioneSociale,
            modDate::ConvertiData(dataPresentazione).value_or(QDate())};
}

DatiPresentatore LeggiDatiPresentatore(db::Connessione& c)
{
    DatiPresentatore d;
    const QList<QVariantList> r =
        c.Righe(QStringLiteral("SELECT RIBA_CodAzienda, RIBA_ABI, RIBA_CAB, RIBA_CC, RIBA_RagioneSociale FROM KZER00 LIMIT 1"));
    if (!r.isEmpty()) {
        d.codiceAzienda = r[0][0].toString();
        d.abi = r[0][1].toString();
        d.cab = r[0][2].toString();
        d.contoCorrente = r[0][3].toString();
        d.ragioneSociale = r[0][4].toString();
    }
    return d;
}

void SalvaDatiPresentatoreRiBa(modErroriCondivisione::Scrittura& s, const DatiPresentatore& d)
{
    s.Esegui(QStringLiteral("UPDATE KZER00 SET RIBA_ABI = ?, RIBA_CAB = ?, RIBA_CC = ?, RIBA_CodAzienda = ?, RIBA_RagioneSociale = ?"),
             {d.abi, d.cab, d.contoCorrente, d.codiceAzienda, d.ragioneSociale});
}

void SegnaRiBaStampate(modErroriCondivisione::Scrittura& s, const QList<RigaRiBa>& righe)
{
    for (const RigaRiBa& r : righe)
        s.Esegui(QStringLiteral("UPDATE PrimanotaMovimenti SET StampatoRIBA = 'S' WHERE idMovimento = ?"), {r.idMovimento});
}

}  // namespace ricevute
