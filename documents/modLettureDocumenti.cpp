#include "documents/modLettureDocumenti.h"

#include <QDate>
#include <optional>

#include "core/Contesto.h"
#include "core/TipiDocumento.h"
#include "core/modDatabase.h"
#include "core/modMessaggi.h"
#include "core/modTesto.h"
#include "platform/Database.h"
#include "platform/Messaggi.h"

using modDatabase::Db;
using modTesto::NullAStringa;

namespace modLettureDocumenti {

namespace {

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
std::optional<db::Recordset> Testata(db::Connessione& c, const QString& tipo, const QString& anno, const QString& numero,
                                      const QString& lettera = QString())
{
    const auto a = Numero(anno);
    const auto n = Numero(numero);
    if (!a || !n)
        return std::nullopt;
    const QString tabella = TabellaTestata(tipo);
    QString sql = QStringLiteral("SELECT * FROM ") + tabella + QStringLiteral(" WHERE Anno = ? AND Numero = ?");
    QVariantList valori{*a, *n};
    if (tipo == u"B_") {
        sql += QStringLiteral(" AND IFNULL(LetteraDopoNumero, '') = ? COLLATE NOCASE");
        // A null text would bind as Null and match nothing.
        valori << (lettera.isNull() ? QStringLiteral("") : lettera);
    }
    db::Recordset rs = db::Recordset::Apri(c, sql, valori);
    if (rs.RecordCount() == 0)
        return std::nullopt;
    return rs;
}

bool Esiste(const QString& tipo, const QString& anno, const QString& numero, bool mostraMessaggio,
            const QString& messaggio)
{
    if (Testata(Db(), tipo, anno, numero))
        return true;
    if (mostraMessaggio && !modTesto::StringaVuota(anno) && !modTesto::StringaVuota(numero))
        modMessaggi::Messaggio(messaggio);
    return false;
}

using Copia = void (*)(const db::Recordset&, DatiTestataDocumentoT&);

// Reads the header; `giaFatturato` tells from the row whether the document was invoiced
// already, and then, when asked, the user decides.
DatiTestataDocumento Leggi(Contesto& c, const QString& tipo, const QString& anno, const QString& numero, const QString& lettera,
                           bool mostraMessaggio, const QString& messaggio, Copia copia, bool chiedere = false,
                           bool (*giaFatturato)(const db::Recordset&) = nullptr, const QString& domanda = QString())
{
    const auto rs = Testata(c.Db(), tipo, anno, numero, lettera);
    if (!rs) {
        if (mostraMessaggio && !modTesto::StringaVuota(anno) && !modTesto::StringaVuota(numero))
            modMessaggi::Messaggio(messaggio);
        return std::nullopt;
    }
    DatiTestataDocumentoT d;
    copia(*rs, d);
    if (chiedere && giaFatturato && giaFatturato(*rs) && !modMessaggi::ChiediConfermaNo(domanda))
        return std::nullopt;
    return d;
}

void Comuni(TipoDocumento tipo, const db::Recordset& rs, DatiTestataDocumentoT& d)
{
    d.TipoDocumento = tipo;
    d.IdDocumento = rs.Campo(QStringLiteral("IdDocumento")).toInt();
    d.IdClifor = rs.Campo(QStringLiteral("IdClifor")).toInt();
    d.Numero = NullAStringa(rs.Campo(QStringLiteral("Numero")));
    d.Anno = NullAStringa(rs.Campo(QStringLiteral("Anno")));
    const QVariant data = rs.Campo(QStringLiteral("Data"));
    const QDate giorno = QDate::fromString(NullAStringa(data).left(10), Qt::ISODate);
    d.Data = giorno.isValid() ? giorno.toString(QStringLiteral("dd/MM/yyyy")) : NullAStringa(data);
    d.NonTrovato = false;
    d.Moneta = Codici::MonetaDaDb(rs.Campo(QStringLiteral("Moneta")));
    d.PrezziUnitariIVACompresa = NullAStringa(rs.Campo(QStringLiteral("PrezziUnitariIVACompresa"))) == u"S";
}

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

// Billed by an invoice or by an accompanying invoice.
bool Fatturato(const db::Recordset& rs)
{
    return !rs.Campo(QStringLiteral("idFattura")).isNull() || !rs.Campo(QStringLiteral("idFattAcc")).isNull();
}

const QString NonRegistratoPreventivo = QStringLiteral("Preventivo non registrato");
const QString NonRegistratoDocGenerico = QStringLiteral("Documento generico non registrato");
const QString NonRegistratoOrdineCliente = QStringLiteral("Ordine cliente non registrato");
const QString NonRegistratoDdt = QStringLiteral("Documento di trasporto non registrato");
const QString NonRegistrataFattura = QStringLiteral("Fattura non registrata");
const QString NonRegistrataFatturaAcc = QStringLiteral("Fattura accompagnatoria non registrata");

}  // namespace

QString TabellaTestata(const QString& tipo)
{
    const TipologiaDocumento* t = TipiDocumento::DaCodice(tipo);
    if (!t)
        Messaggi::ErroreInterno(QStringLiteral("Tipo documento"));
    return t->Testata();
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

DatiTestataDocumento LeggiFattura(Contesto& c, const QString& anno, const QString& numero, bool mostraMessaggio)
{
    return Leggi(c, QStringLiteral("F_"), anno, numero, QString(), mostraMessaggio, NonRegistrataFattura, &CaricaTestataFattura);
}

DatiTestataDocumento LeggiFatturaAcc(Contesto& c, const QString& anno, const QString& numero, bool mostraMessaggio)
{
    return Leggi(c, QStringLiteral("FA"), anno, numero, QString(), mostraMessaggio, NonRegistrataFatturaAcc,
                 &CaricaTestataFatturaAcc);
}

DatiTestataDocumento LeggiOrdineCliente(Contesto& c, const QString& anno, const QString& numero, bool mostraMessaggio)
{
    return Leggi(c, QStringLiteral("OC"), anno, numero, QString(), mostraMessaggio, NonRegistratoOrdineCliente,
                 &CaricaTestataOrdineCliente);
}

DatiTestataDocumento LeggiOrdineFornitore(Contesto& c, const QString& anno, const QString& numero, bool mostraMessaggio)
{
    return Leggi(c, QStringLiteral("OF"), anno, numero, QString(), mostraMessaggio,
                 QStringLiteral("Ordine fornitore non registrato"), &CaricaTestataOrdineFornitore);
}

DatiTestataDocumento PreventivoDaFatturare(Contesto& c, const QString& anno, const QString& numero, bool mostraMessaggio, bool chiedere)
{
    return Leggi(c, QStringLiteral("P_"), anno, numero, QString(), mostraMessaggio, NonRegistratoPreventivo,
                 &CaricaTestataPreventivo, chiedere, &Fatturato,
                 QStringLiteral("Questo preventivo è già stato fatturato: lo fatturo di nuovo ?"));
}

DatiTestataDocumento DocGenericoDaFatturare(Contesto& c, const QString& anno, const QString& numero, bool mostraMessaggio, bool chiedere)
{
    return Leggi(c, QStringLiteral("D1"), anno, numero, QString(), mostraMessaggio, NonRegistratoDocGenerico,
                 &CaricaTestataDocGenerico, chiedere, &Fatturato,
                 QStringLiteral("Questo documento generico è già stato fatturato: lo fatturo di nuovo ?"));
}

DatiTestataDocumento DdtDaFatturareNumeroLettera(Contesto& c, const QString& anno, const QString& numero, bool mostraMessaggio, bool chiedere)
{
    QString cifre = numero.trimmed();
    QString lettera;
    if (!cifre.isEmpty() && !cifre.back().isDigit()) {
        lettera = cifre.back();
        cifre.chop(1);
    }
    return Leggi(c, QStringLiteral("B_"), anno, cifre, lettera, mostraMessaggio, NonRegistratoDdt, &CaricaTestataDdt,
                 chiedere, &Fatturato,
                 QStringLiteral("Questo documento di trasporto è già stato fatturato: lo fatturo di nuovo ?"));
}

void CaricaTestataPreventivo(const db::Recordset& rs, DatiTestataDocumentoT& d)
{
    Comuni(TipoDocumento::Preventivo, rs, d);
    d.idBolla = rs.Campo(QStringLiteral("idBolla"));
    d.idOrdCli = rs.Campo(QStringLiteral("idOrdCli"));
    Condizioni(rs, d);
}

void CaricaTestataDocGenerico(const db::Recordset& rs, DatiTestataDocumentoT& d)
{
    Comuni(TipoDocumento::DocGenerico, rs, d);
    d.idBolla = rs.Campo(QStringLiteral("idBolla"));
    Condizioni(rs, d);
}

void CaricaTestataOrdineCliente(const db::Recordset& rs, DatiTestataDocumentoT& d)
{
    Comuni(TipoDocumento::OrdineCliente, rs, d);
    d.idFattura = rs.Campo(QStringLiteral("idFattura"));
    d.idBolla = rs.Campo(QStringLiteral("idBolla"));
    Condizioni(rs, d);
}

void CaricaTestataOrdineFornitore(const db::Recordset& rs, DatiTestataDocumentoT& d)
{
    Comuni(TipoDocumento::OrdineFornitore, rs, d);
    d.Caricato = NullAStringa(rs.Campo(QStringLiteral("Caricato")));
}

void CaricaTestataDdt(const db::Recordset& rs, DatiTestataDocumentoT& d)
{
    Comuni(TipoDocumento::Ddt, rs, d);
    d.idDestinazione = rs.Campo(QStringLiteral("idDestinazione")).toInt();
    d.LetteraDopoNumero = NullAStringa(rs.Campo(QStringLiteral("LetteraDopoNumero")));
}

void CaricaTestataFattura(const db::Recordset& rs, DatiTestataDocumentoT& d) { Comuni(TipoDocumento::Fattura, rs, d); }

void CaricaTestataFatturaAcc(const db::Recordset& rs, DatiTestataDocumentoT& d) { Comuni(TipoDocumento::FatturaAcc, rs, d); }

}  // namespace modLettureDocumenti
