/*
 * Finds the header of a quote, order, transport document or invoice from its type code and the
 * year and number as typed. Testata picks the table and fetches the row; the Esiste... functions
 * stop there, while the reading functions go through Leggi, which copies the row into the global
 * DatiTestataDocumento with the loader of that type. The ...DaFatturare functions can also ask the
 * user whether to invoice again a document that already was. Since the record is shared, each read
 * overwrites the last one, and callers must take what they need before the next.
 */
#include "core/modLettureDocumenti.h"

#include <QDate>
#include <optional>

#include "core/modDatabase.h"
#include "core/modMessaggi.h"
#include "core/modTesto.h"
#include "platform/Database.h"

using modDatabase::Db;
using modTesto::NullAStringa;

namespace modLettureDocumenti {

namespace {

// A blank, or text that is not a whole number, gives nothing, so it never reaches the query;
// blanks around the digits are ignored.
std::optional<qint64> Numero(const QString& testo)
{
    if (modTesto::StringaVuota(testo))
        return std::nullopt;
    bool ok = false;
    const qint64 n = testo.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

// The header row of a document; nothing when the year or number is blank or no row matches.
std::optional<db::Recordset> Testata(const QString& tipo, const QString& anno, const QString& numero,
                                      const QString& lettera = QString())
{
    const auto a = Numero(anno);
    const auto n = Numero(numero);
    if (!a || !n)
        return std::nullopt;
    // The table name is joined into the SQL as text, which works because it can only come from the
    // fixed list in TabellaTestata. Year, number and letter are bound as parameters.
    const QString tabella = TabellaTestata(tipo);
    QString sql = QStringLiteral("SELECT * FROM ") + tabella + QStringLiteral(" WHERE Anno = ? AND Numero = ?");
    QVariantList valori{*a, *n};
    // Transport documents can share a number and differ by letter, so 12 and 12A are two
    // documents. IFNULL makes a Null letter equal to an empty one, so a search without a letter
    // finds only the document that has none; NOCASE lets "a" find "A".
    if (tipo == u"B_") {
        sql += QStringLiteral(" AND IFNULL(LetteraDopoNumero, '') = ? COLLATE NOCASE");
        // A null text would bind as Null and match nothing.
        valori << (lettera.isNull() ? QStringLiteral("") : lettera);
    }
    db::Recordset rs = db::Recordset::Apri(Db(), sql, valori);
    if (rs.RecordCount() == 0)
        return std::nullopt;
    return rs;
}

bool Esiste(const QString& tipo, const QString& anno, const QString& numero, bool mostraMessaggio,
            const QString& messaggio)
{
    if (Testata(tipo, anno, numero))
        return true;
    // The message is held back while the year or number is still blank. A text such as "abc" is
    // not blank, so it is reported as not registered.
    if (mostraMessaggio && !modTesto::StringaVuota(anno) && !modTesto::StringaVuota(numero))
        modMessaggi::Messaggio(messaggio);
    return false;
}

using Copia = void (*)(const db::Recordset&, DatiTestataDocumentoT&);

// Loads the header into DatiTestataDocumento; `giaFatturato` tells from the row whether the
// document was invoiced already, and then, when asked, the user decides.
bool Leggi(const QString& tipo, const QString& anno, const QString& numero, const QString& lettera, bool mostraMessaggio,
           const QString& messaggio, Copia copia, bool chiedere = false,
           bool (*giaFatturato)(const db::Recordset&) = nullptr, const QString& domanda = QString())
{
    const auto rs = Testata(tipo, anno, numero, lettera);
    if (!rs) {
        // Only the flag is set: the other fields keep what an earlier read left there, so they
        // mean nothing while NonTrovato is true.
        DatiTestataDocumento.NonTrovato = true;
        if (mostraMessaggio && !modTesto::StringaVuota(anno) && !modTesto::StringaVuota(numero))
            modMessaggi::Messaggio(messaggio);
        return false;
    }
    // The loader must run first, because it resets NonTrovato to false through Comuni; the
    // question below may then set it again, and the return value depends on both.
    copia(*rs, DatiTestataDocumento);
    // The tests run from left to right, so the dialog opens only when the caller wants it and the
    // row is marked as invoiced. With `chiedere` false an invoiced document is accepted without a
    // word. If the user declines, the result is false without the "not registered" message,
    // although the record is already filled.
    if (chiedere && giaFatturato && giaFatturato(*rs) && !modMessaggi::ChiediConfermaNo(domanda))
        DatiTestataDocumento.NonTrovato = true;
    return !DatiTestataDocumento.NonTrovato;
}

void Comuni(const QString& tipo, const db::Recordset& rs, DatiTestataDocumentoT& d)
{
    // The part common to all types, called by every loader. Fields that neither this nor the
    // loader of the type sets keep their earlier values, so read only those that belong to
    // TipoDocumento.
    d.TipoDocumento = tipo;
    d.IdDocumento = rs.Campo(QStringLiteral("IdDocumento")).toInt();
    d.IdClifor = rs.Campo(QStringLiteral("IdClifor")).toInt();
    d.Numero = NullAStringa(rs.Campo(QStringLiteral("Numero")));
    d.Anno = NullAStringa(rs.Campo(QStringLiteral("Anno")));
    const QVariant data = rs.Campo(QStringLiteral("Data"));
    // Takes the date from the first ten characters: "2024-03-05" becomes "05/03/2024". A value
    // that is not an ISO date is shown as stored.
    const QDate giorno = QDate::fromString(NullAStringa(data).left(10), Qt::ISODate);
    d.Data = giorno.isValid() ? giorno.toString(QStringLiteral("dd/MM/yyyy")) : NullAStringa(data);
    d.NonTrovato = false;
    d.Moneta = NullAStringa(rs.Campo(QStringLiteral("Moneta")));
    // Only a capital "S" means that unit prices include VAT; Null or any other text means that
    // they do not.
    d.PrezziUnitariIVACompresa = NullAStringa(rs.Campo(QStringLiteral("PrezziUnitariIVACompresa"))) == u"S";
}

// Payment, delivery and note fields, loaded for quotes, generic documents and customer orders
// only. idCondPag is kept as the column gives it, so Null stays distinct from 0.
void Condizioni(const db::Recordset& rs, DatiTestataDocumentoT& d)
{
    d.idCondPag = rs.Campo(QStringLiteral("idCondPag"));
    d.BancaAppoggio = NullAStringa(rs.Campo(QStringLiteral("BancaAppoggio")));
    d.BancaAppoggio2 = NullAStringa(rs.Campo(QStringLiteral("BancaAppoggio2")));
    d.ConsegnaPrevista = NullAStringa(rs.Campo(QStringLiteral("ConsegnaPrevista")));
    d.ValiditaOfferta = NullAStringa(rs.Campo(QStringLiteral("ValiditaOfferta")));
    d.Note1 = NullAStringa(rs.Campo(QStringLiteral("Note1")));
    d.Note2 = NullAStringa(rs.Campo(QStringLiteral("Note2")));
    d.Note3 = NullAStringa(rs.Campo(QStringLiteral("Note3")));
    d.StampaNote = NullAStringa(rs.Campo(QStringLiteral("StampaNote"))) == u"S";
}

// Only Null means not invoiced; any stored value counts as an invoice, 0 included.
bool ConFattura(const db::Recordset& rs) { return !rs.Campo(QStringLiteral("idFattura")).isNull(); }
bool DdtFatturato(const db::Recordset& rs)
{
    // A transport document has two invoice columns, and either one being filled is enough.
    return ConFattura(rs) || !rs.Campo(QStringLiteral("idFattAcc")).isNull();
}

// Texts shared by the check and the read of the same type, so both report alike. Supplier orders
// have no constant here because their two functions word the message differently.
const QString NonRegistratoPreventivo = QStringLiteral("Preventivo non registrato");
const QString NonRegistratoDocGenerico = QStringLiteral("Documento generico non registrato");
const QString NonRegistratoOrdineCliente = QStringLiteral("Ordine cliente non registrato");
const QString NonRegistratoDdt = QStringLiteral("Documento di trasporto non registrato");
const QString NonRegistrataFattura = QStringLiteral("Fattura non registrata");
const QString NonRegistrataFatturaAcc = QStringLiteral("Fattura accompagnatoria non registrata");

}  // namespace

QString TabellaTestata(const QString& tipo)
{
    // Built once, at the first call. Type codes are compared exactly, so "b_" or a code without
    // its underscore is not found.
    static const QList<std::pair<QString, QString>> tabelle = {
        {QStringLiteral("P_"), QStringLiteral("TestataPreventivi")}, {QStringLiteral("D1"), QStringLiteral("TestataDocGen1")},
        {QStringLiteral("OC"), QStringLiteral("TestataOrdCli")},     {QStringLiteral("OF"), QStringLiteral("TestataOrdForn")},
        {QStringLiteral("B_"), QStringLiteral("TestataBolle")},      {QStringLiteral("F_"), QStringLiteral("TestataFatture")},
        {QStringLiteral("FA"), QStringLiteral("TestataFattAcc")}};
    for (const auto& [t, tabella] : tabelle)
        if (t == tipo)
            return tabella;
    // An unknown type is a programming error, not user input. There is no table to return here, so
    // this relies on ErroreInterno not coming back.
    modMessaggi::ErroreInterno(QStringLiteral("Tipo documento"));
}

bool EsistePreventivo(const QString& anno, const QString& numero, bool mostraMessaggio)
{
    return Esiste(QStringLiteral("P_"), anno, numero, mostraMessaggio, NonRegistratoPreventivo);
}

bool EsisteDocGenerico(const QString& anno, const QString& numero, bool mostraMessaggio)
{
    return Esiste(QStringLiteral("D1"), anno, numero, mostraMessaggio, NonRegistratoDocGenerico);
}

bool EsisteOrdineCliente(const QString& anno, const QString& numero, bool mostraMessaggio)
{
    return Esiste(QStringLiteral("OC"), anno, numero, mostraMessaggio, NonRegistratoOrdineCliente);
}

bool EsisteOrdineFornitore(const QString& anno, const QString& numero, bool mostraMessaggio)
{
    return Esiste(QStringLiteral("OF"), anno, numero, mostraMessaggio, QStringLiteral("Ordine non registrato"));
}

bool EsisteDdt(const QString& anno, const QString& numero, bool mostraMessaggio)
{
    // No letter is passed, so only a document without one is found, and "12A" fails as a number.
    // DdtDaFatturareNumeroLettera is the function that accepts a letter.
    return Esiste(QStringLiteral("B_"), anno, numero, mostraMessaggio, NonRegistratoDdt);
}

bool EsisteFattura(const QString& anno, const QString& numero, bool mostraMessaggio)
{
    return Esiste(QStringLiteral("F_"), anno, numero, mostraMessaggio, NonRegistrataFattura);
}

bool EsisteFatturaAcc(const QString& anno, const QString& numero, bool mostraMessaggio)
{
    return Esiste(QStringLiteral("FA"), anno, numero, mostraMessaggio, NonRegistrataFatturaAcc);
}

bool LeggiFattura(const QString& anno, const QString& numero, bool mostraMessaggio)
{
    // Leaves out the question arguments, so an invoice is read without any check for earlier
    // invoicing; the same holds for the other Leggi... functions below.
    return Leggi(QStringLiteral("F_"), anno, numero, QString(), mostraMessaggio, NonRegistrataFattura, &CaricaTestataFattura);
}

bool LeggiFatturaAcc(const QString& anno, const QString& numero, bool mostraMessaggio)
{
    return Leggi(QStringLiteral("FA"), anno, numero, QString(), mostraMessaggio, NonRegistrataFatturaAcc,
                 &CaricaTestataFatturaAcc);
}

bool LeggiOrdineCliente(const QString& anno, const QString& numero, bool mostraMessaggio)
{
    return Leggi(QStringLiteral("OC"), anno, numero, QString(), mostraMessaggio, NonRegistratoOrdineCliente,
                 &CaricaTestataOrdineCliente);
}

bool LeggiOrdineFornitore(const QString& anno, const QString& numero, bool mostraMessaggio)
{
    return Leggi(QStringLiteral("OF"), anno, numero, QString(), mostraMessaggio,
                 QStringLiteral("Ordine fornitore non registrato"), &CaricaTestataOrdineFornitore);
}

bool PreventivoDaFatturare(const QString& anno, const QString& numero, bool mostraMessaggio, bool chiedere)
{
    return Leggi(QStringLiteral("P_"), anno, numero, QString(), mostraMessaggio, NonRegistratoPreventivo,
                 &CaricaTestataPreventivo, chiedere, &ConFattura,
                 QStringLiteral("Questo preventivo è già stato fatturato: lo fatturo di nuovo ?"));
}

bool DocGenericoDaFatturare(const QString& anno, const QString& numero, bool mostraMessaggio, bool chiedere)
{
    return Leggi(QStringLiteral("D1"), anno, numero, QString(), mostraMessaggio, NonRegistratoDocGenerico,
                 &CaricaTestataDocGenerico, chiedere, &ConFattura,
                 QStringLiteral("Questo documento generico è già stato fatturato: lo fatturo di nuovo ?"));
}

bool DdtDaFatturareNumeroLettera(const QString& anno, const QString& numero, bool mostraMessaggio, bool chiedere)
{
    // Splits one trailing character that is not a digit off the number: "12A" becomes "12" and
    // "A", and "12 A" works too, because the blank left behind is trimmed later. "12AB" leaves
    // "12A", which is not a number, so it is reported as not registered. "A" alone leaves an empty
    // number and fails without a message.
    QString cifre = numero.trimmed();
    QString lettera;
    if (!cifre.isEmpty() && !cifre.back().isDigit()) {
        lettera = cifre.back();
        cifre.chop(1);
    }
    return Leggi(QStringLiteral("B_"), anno, cifre, lettera, mostraMessaggio, NonRegistratoDdt, &CaricaTestataDdt,
                 chiedere, &DdtFatturato,
                 QStringLiteral("Questo documento di trasporto è già stato fatturato: lo fatturo di nuovo ?"));
}

void CaricaTestataPreventivo(const db::Recordset& rs, DatiTestataDocumentoT& d)
{
    // The keys of linked documents are copied as they come, so a Null still tells that there is no
    // link.
    Comuni(QStringLiteral("P_"), rs, d);
    d.idBolla = rs.Campo(QStringLiteral("idBolla"));
    d.idOrdCli = rs.Campo(QStringLiteral("idOrdCli"));
    Condizioni(rs, d);
}

void CaricaTestataDocGenerico(const db::Recordset& rs, DatiTestataDocumentoT& d)
{
    Comuni(QStringLiteral("D1"), rs, d);
    d.idBolla = rs.Campo(QStringLiteral("idBolla"));
    Condizioni(rs, d);
}

void CaricaTestataOrdineCliente(const db::Recordset& rs, DatiTestataDocumentoT& d)
{
    Comuni(QStringLiteral("OC"), rs, d);
    d.idFattura = rs.Campo(QStringLiteral("idFattura"));
    d.idBolla = rs.Campo(QStringLiteral("idBolla"));
    Condizioni(rs, d);
}

void CaricaTestataOrdineFornitore(const db::Recordset& rs, DatiTestataDocumentoT& d)
{
    Comuni(QStringLiteral("OF"), rs, d);
    d.Caricato = NullAStringa(rs.Campo(QStringLiteral("Caricato")));
}

void CaricaTestataDdt(const db::Recordset& rs, DatiTestataDocumentoT& d)
{
    // Payment terms and notes are not loaded for this type. A Null destination becomes 0, as
    // idDestinazione is a plain integer.
    Comuni(QStringLiteral("B_"), rs, d);
    d.idDestinazione = rs.Campo(QStringLiteral("idDestinazione")).toInt();
    d.LetteraDopoNumero = NullAStringa(rs.Campo(QStringLiteral("LetteraDopoNumero")));
}

// Invoices of both kinds load the common fields only.
void CaricaTestataFattura(const db::Recordset& rs, DatiTestataDocumentoT& d) { Comuni(QStringLiteral("F_"), rs, d); }

void CaricaTestataFatturaAcc(const db::Recordset& rs, DatiTestataDocumentoT& d) { Comuni(QStringLiteral("FA"), rs, d); }

}  // namespace modLettureDocumenti
