/*
 * Reads the unpaid due dates collected by bank receipt, prints them as a fixed-column list, checks
 * and keeps the presenter data, and marks receipts as issued. SelezionaScadenzeRiBa builds the
 * list of RigaRiBa that ScriviElencoRiBa prints and SegnaRiBaStampate marks. That mark,
 * StampatoRIBA = 'S', is the one the selection filters on, so a marked receipt drops out of the
 * next selection. The two writing functions work through the caller's Scrittura and do not open a
 * unit of their own. Presenter data should pass Valida before Presentatore converts it.
 */
#include "fiscal/RicevuteBancarie.h"

#include "accounting/ValoriDb.h"
#include "accounting/modScadenze.h"
#include "core/modDate.h"
#include "core/modErroriCondivisione.h"
#include "core/modStampa.h"
#include "core/modTesto.h"
#include "platform/Cursore.h"
#include "platform/Database.h"

#include <array>
#include <optional>
#include <unordered_map>

namespace ricevute {

namespace {

QString Data(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }
bool Vuoto(const QString& s) { return s.trimmed().isEmpty(); }

// The number the n digits at `da` write; nothing when one of them is not a digit.
std::optional<int> Cifre(QByteArrayView t, qsizetype da, qsizetype n)
{
    // The digits build up from the left: "2024" gives 2, 20, 202, 2024. The range is not tested
    // here, so the caller must know that da + n lies within the text.
    int v = 0;
    for (qsizetype i = da; i < da + n; ++i) {
        if (t[i] < '0' || t[i] > '9')
            return std::nullopt;
        v = v * 10 + (t[i] - '0');
    }
    return v;
}

// A stored date (its first ten characters, ISO); Null is no date. The plain yyyy-MM-dd form is
// read straight from the row; anything else is left to QDate.
QDate DataDb(const db::Cursore& k, int colonna)
{
    if (k.Nullo(colonna))
        return {};
    const QByteArrayView t = k.TestoUtf8(colonna);
    // The length is tested first because the lines below index up to the tenth character. Whatever
    // follows is ignored: "2024-03-15 00:00:00" reads as 15 March 2024.
    if (t.size() >= 10 && t[4] == '-' && t[7] == '-') {
        const std::optional<int> anno = Cifre(t, 0, 4), mese = Cifre(t, 5, 2), giorno = Cifre(t, 8, 2);
        // QDate has no year 0, so that year is left to the parser below. An impossible day such as
        // 2024-02-30 becomes an invalid QDate, which Data prints as empty text.
        if (anno && mese && giorno && *anno > 0)
            return QDate(*anno, *mese, *giorno);
    }
    return QDate::fromString(k.Testo(colonna).left(10), Qt::ISODate);
}

// A client's name, address and bank come back on each of its receipts: the texts of the last
// receipt of each client are kept, and a text equal to the one kept there is shared rather than
// converted again, so the list holds about one copy of them a client instead of one a receipt.
// Straight from the row's UTF-8: Null stays a null string, as the generic read gave it.
class TestiCliente {
public:
    static constexpr int Colonne = 13;  // columns 7 to 19
    const QString& Testo(const db::Cursore& k, int colonna)
    {
        // Column 7 maps to slot 0 and column 19 to slot 12. A column outside that range would
        // index past both arrays, so adding a text column to the SELECT means changing Colonne and
        // this offset too.
        const int i = colonna - 7;
        const QByteArrayView letto = k.TestoUtf8(colonna);
        // Null and empty text compare equal as byte views, so nullness is compared on its own;
        // otherwise a change between the two would return the wrong kind of string. A new object
        // starts with null slots, so a first Null matches and returns a null QString.
        if (m_utf8[i].isNull() != letto.isNull() || QByteArrayView(m_utf8[i]) != letto) {
            // This constructor copies the bytes, so the kept text does not depend on the view into
            // the row.
            m_utf8[i] = QByteArray(letto.data(), letto.size());
            m_testo[i] = QString::fromUtf8(letto);
        }
        // The reference is to the slot itself and changes when the same column is read with
        // another text. Callers must copy it, which for a QString shares the data.
        return m_testo[i];
    }

private:
    std::array<QByteArray, Colonne> m_utf8;
    std::array<QString, Colonne> m_testo;
};

// The counterpart for a cursor row of the public function below: Null gives 0, and so does a
// number that DaDouble cannot turn into an amount.
Importo ImportoTestata(const db::Cursore& k, int colonna)
{
    return k.Nullo(colonna) ? Importo() : Importo::DaDouble(k.Reale(colonna)).value_or(Importo());
}

}  // namespace

Importo ImportoTestata(const QVariant& v)
{
    return v.isNull() ? Importo() : Importo::DaDouble(v.toDouble()).value_or(Importo());
}

QList<RigaRiBa> SelezionaScadenzeRiBa(db::Connessione& c, const Periodo& p)
{
    // One of two fixed column names, put in both places of the WHERE clause by arg. The dates of
    // the period are bound as parameters, first the start and then the end.
    const QString data = p.perDataFattura ? QStringLiteral("t.Data") : QStringLiteral("m.DataScadenza");
    // An unset StampatoRIBA counts as not issued. A credit note is owed to the client: the bank
    // collects nothing for it.
    const QString sql =
        QStringLiteral("SELECT m.idMovimento, m.DataScadenza, m.Importo, t.Numero, t.Data, t.ImportoTotale, t.ImportoIVA, "
                       "t.BancaAppoggio, t.BancaAppoggio2, t.ABI, t.CAB, f.nomeAbituale, f.RagioneSociale1, "
                       "f.RagioneSociale2, f.Indirizzo, f.cap, f.Citta, f.Provincia, f.PartitaIVA, f.CodiceFiscale, t.IdClifor "
                       "FROM CondPag p JOIN TestataFatture t ON p.idCondPag = t.idCondPag "
                       "JOIN CliFor f ON f.idCliFor = t.IdClifor "
                       "JOIN PrimanotaDocumenti d ON t.IdDocumento = d.IdDocumento "
                       "JOIN PrimanotaMovimenti m ON d.idPrimanota = m.idPrimanota "
                       "WHERE m.DataMovimento IS NULL AND %1 >= ? AND %1 <= ? AND p.RicevutaBancaria = 1 "
                       "AND d.CreatoDa = 'F_' AND COALESCE(d.NotaAccredito, '') <> 'S' AND COALESCE(m.StampatoRIBA, '') <> 'S' "
                       "ORDER BY m.DataScadenza, t.Data, t.Numero, m.idMovimento")
            .arg(data);
    db::Cursore k(c, sql);
    k.Esegui({contabilita::DataDb(p.dataIni), contabilita::DataDb(p.dataFin)});
    QList<RigaRiBa> righe;
    // Keyed by client because the rows come in date order, so receipts of different clients
    // alternate and a single set of last texts would be replaced again and again.
    std::unordered_map<qint64, TestiCliente> clienti;
    while (k.Successiva()) {
        // Filled in place: a receipt holds fifteen strings, not worth copying.
        RigaRiBa& riga = righe.emplace_back();
        riga.idMovimento = qint32(k.Intero(0));
        modRiBa::RicevutaRiBa& x = riga.ricevuta;
        x.dataScadenza = DataDb(k, 1);
        // The amount of the due date is read as an integer, while the two header amounts below are
        // REAL and go through ImportoTestata.
        x.importo = Importo::DaDecimillesimi(k.Intero(2));
        x.numeroFattura = qint32(k.Intero(3));
        x.dataFattura = DataDb(k, 4);
        x.importoTotale = ImportoTestata(k, 5);
        x.importoIVA = ImportoTestata(k, 6);
        // The first receipt of a client creates its empty entry here; later ones find the texts
        // already converted.
        TestiCliente& testi = clienti[k.Intero(20)];
        x.bancaAppoggio = testi.Testo(k, 7);
        x.bancaAppoggio2 = testi.Testo(k, 8);
        x.abi = testi.Testo(k, 9);
        x.cab = testi.Testo(k, 10);
        x.nomeAbituale = riga.NomeAbituale = testi.Testo(k, 11);
        x.ragioneSociale1 = testi.Testo(k, 12);
        x.ragioneSociale2 = testi.Testo(k, 13);
        x.indirizzo = testi.Testo(k, 14);
        x.cap = testi.Testo(k, 15);
        x.citta = testi.Testo(k, 16);
        x.provincia = testi.Testo(k, 17);
        x.partitaIVA = testi.Testo(k, 18);
        x.codiceFiscale = testi.Testo(k, 19);
    }
    return righe;
}

QStringList Intestazione(const Periodo& p, const QString& ragioneSociale, const QDate& dataLavoro, bool stampante)
{
    const QString trattino(78, QLatin1Char('-'));
    // With ten-character dates the longer of the two titles takes 67 of the 78 columns, leaving 11
    // for the page slot, which is padded to end at column 78.
    const QString titolo = (p.perDataFattura ? QStringLiteral("   ELENCO RICEVUTE BANCARIE - FATTURE DAL ")
                                             : QStringLiteral("   ELENCO RICEVUTE BANCARIE - SCADENZE DAL ")) +
                           Data(p.dataIni) + QStringLiteral(" AL ") + Data(p.dataFin);
    // The date takes the last 10 columns: a name of 20 characters is followed by 48 blanks. A name
    // longer than 68 gets no blanks and pushes the date to the right, qMax keeping the count from
    // going negative.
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
    // Writes each text at its column and then ends the line, so an empty list of pairs gives a
    // blank line.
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
        // Once set, the flag stays set for the rest of the list. Printing goes on regardless, and
        // the caller learns of it from the return value.
        senzaPartitaIVA = senzaPartitaIVA || Vuoto(identificativo);
        riga({{1, QStringLiteral("Data di pagamento")}, {22, Data(x.dataScadenza)}, {41, QStringLiteral("Cliente")},
              {49, x.ragioneSociale1}});
        riga({{1, lire ? QStringLiteral("Lire") : QStringLiteral("Euro")}, {19, importo(x.importo)}, {49, x.ragioneSociale2}});
        riga({{49, x.indirizzo}});
        riga({{1, QStringLiteral("Fattura n.")}, {12, modTesto::NumeroInColonna(modTesto::ValoreNumero(x.numeroFattura), 5)},
              {18, QStringLiteral("del")}, {22, Data(x.dataFattura)},
              {49, x.cap + QLatin1Char(' ') + x.citta + QLatin1Char('(') + x.provincia + QLatin1Char(')')}});
        // The invoice amount is the header total plus its VAT, so 100 and 22 print as 122. It may
        // differ from the amount of the receipt above, which is that of one due date.
        riga({{11, lire ? QStringLiteral("di lire") : QStringLiteral("di euro")}, {19, importo(x.importoTotale + x.importoIVA)},
              {34, QStringLiteral("P. I.V.A./C.F.")}, {49, identificativo}});
        riga({});
        // Sixty characters from column 7 end at column 66, which keeps a blank before the label at
        // 68.
        riga({{1, QStringLiteral("Banca")}, {7, x.bancaAppoggio.left(60)}, {68, QStringLiteral("ABI")}, {72, x.abi}});
        riga({{7, x.bancaAppoggio2.left(60)}, {68, QStringLiteral("CAB")}, {72, x.cab}});
        riga({{1, QString(78, QLatin1Char('-'))}});
        totale += x.importo;
    }
    // The closing lines are printed for an empty list too, with a count of 0.
    riga({});
    riga({{1, QStringLiteral("Numero totale di ricevute:")}, {28, QString::number(righe.size()).rightJustified(4)}});
    riga({{1, QStringLiteral("Importo totale:")}, {19, importo(totale)}});
    return senzaPartitaIVA;
}

// Stops at the first failure, so the result holds at most one refusal, tied to the field to
// correct. An untouched Esiti means that all checks passed.
Esiti DatiPresentatore::Valida() const
{
    Esiti e;
    const QList<std::pair<QString, QString>> obbligatori = {
        {abi, QStringLiteral("txtABI")}, {cab, QStringLiteral("txtCAB")}, {contoCorrente, QStringLiteral("txtCC")},
        {codiceAzienda, QStringLiteral("txtCodAzienda")}};
    const QStringList messaggi = {QStringLiteral("Codice ABI mancante"), QStringLiteral("Codice CAB mancante"),
                                  QStringLiteral("Conto corrente mancante"), QStringLiteral("Codice azienda mancante")};
    // The two lists are matched by index: a box added to one needs its message at the same place
    // in the other.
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

// The values are positional and must follow the member order of Presentatore. A date that does not
// convert becomes a null QDate, which Valida is there to rule out beforehand.
modRiBa::Presentatore DatiPresentatore::Presentatore() const
{
    return {codiceAzienda, abi, cab, contoCorrente, ragioneSociale,
            modDate::ConvertiData(dataPresentazione).value_or(QDate())};
}

// Without a settings row all the boxes come back empty. The presentation date is not stored, so it
// is left empty here in either case.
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

// The values follow the order of the placeholders, which starts from the ABI and differs from the
// order of the read above. The presentation date is left out.
void SalvaDatiPresentatoreRiBa(modErroriCondivisione::Scrittura& s, const DatiPresentatore& d)
{
    s.Esegui(QStringLiteral("UPDATE KZER00 SET RIBA_ABI = ?, RIBA_CAB = ?, RIBA_CC = ?, RIBA_CodAzienda = ?, RIBA_RagioneSociale = ?"),
             {d.abi, d.cab, d.contoCorrente, d.codiceAzienda, d.ragioneSociale});
}

void SegnaRiBaStampate(modErroriCondivisione::Scrittura& s, const QList<RigaRiBa>& righe)
{
    for (const RigaRiBa& r : righe) {
        // DataMovimento is not touched by this statement: issuing a receipt is not a payment.
        // Marking the same due date twice writes the same value again.
        s.Esegui(QStringLiteral("UPDATE PrimanotaMovimenti SET StampatoRIBA = 'S' WHERE idMovimento = ?"), {r.idMovimento});
        modScadenze::TimbraRegistrazioneDellaScadenza(s, r.idMovimento);
    }
}

}  // namespace ricevute
