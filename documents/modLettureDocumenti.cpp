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
using modDocumenti::Documento;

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

// The header of a document; nothing when the year or number is blank or no row matches.
std::optional<Documento> Testata(db::Connessione& c, const QString& tipo, const QString& anno, const QString& numero,
                                 const QString& lettera = QString())
{
    const auto a = Numero(anno);
    const auto n = Numero(numero);
    if (!a || !n)
        return std::nullopt;
    const TipologiaDocumento* k = TipiDocumento::DaCodice(tipo);
    const QString tabella = TabellaTestata(tipo);
    QString sql = QStringLiteral("SELECT * FROM ") + tabella + QStringLiteral(" WHERE Anno = ? AND Numero = ?");
    QVariantList valori{*a, *n};
    if (tipo == u"B_") {
        sql += QStringLiteral(" AND IFNULL(LetteraDopoNumero, '') = ? COLLATE NOCASE");
        // A null text would bind as Null and match nothing.
        valori << (lettera.isNull() ? QStringLiteral("") : lettera);
    }
    QStringList nomi;
    const QList<QVariantList> righe = c.Righe(sql + QStringLiteral(" LIMIT 1"), valori, &nomi);
    if (righe.isEmpty())
        return std::nullopt;
    return Documento::DaTestata(k->tipo, nomi, righe.first());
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

// Reads the header; when asked and the document was invoiced already (by an invoice or by an
// accompanying invoice), the user decides.
DatiTestataDocumento Leggi(Contesto& c, const QString& tipo, const QString& anno, const QString& numero, const QString& lettera,
                           bool mostraMessaggio, const QString& messaggio, bool chiedere = false, const QString& domanda = QString())
{
    std::optional<Documento> d = Testata(c.Db(), tipo, anno, numero, lettera);
    if (!d) {
        if (mostraMessaggio && !modTesto::StringaVuota(anno) && !modTesto::StringaVuota(numero))
            modMessaggi::Messaggio(messaggio);
        return std::nullopt;
    }
    const bool fatturato = d->Stato.idFattura || d->Stato.idFattAcc;
    if (chiedere && fatturato && !modMessaggi::ChiediConfermaNo(domanda))
        return std::nullopt;
    return d;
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
    return Leggi(c, QStringLiteral("F_"), anno, numero, QString(), mostraMessaggio, NonRegistrataFattura);
}

DatiTestataDocumento LeggiFatturaAcc(Contesto& c, const QString& anno, const QString& numero, bool mostraMessaggio)
{
    return Leggi(c, QStringLiteral("FA"), anno, numero, QString(), mostraMessaggio, NonRegistrataFatturaAcc);
}

DatiTestataDocumento LeggiOrdineCliente(Contesto& c, const QString& anno, const QString& numero, bool mostraMessaggio)
{
    return Leggi(c, QStringLiteral("OC"), anno, numero, QString(), mostraMessaggio, NonRegistratoOrdineCliente);
}

DatiTestataDocumento LeggiOrdineFornitore(Contesto& c, const QString& anno, const QString& numero, bool mostraMessaggio)
{
    return Leggi(c, QStringLiteral("OF"), anno, numero, QString(), mostraMessaggio,
                 QStringLiteral("Ordine fornitore non registrato"));
}

DatiTestataDocumento PreventivoDaFatturare(Contesto& c, const QString& anno, const QString& numero, bool mostraMessaggio, bool chiedere)
{
    return Leggi(c, QStringLiteral("P_"), anno, numero, QString(), mostraMessaggio, NonRegistratoPreventivo,
                 chiedere,
                 QStringLiteral("Questo preventivo è già stato fatturato: lo fatturo di nuovo ?"));
}

DatiTestataDocumento DocGenericoDaFatturare(Contesto& c, const QString& anno, const QString& numero, bool mostraMessaggio, bool chiedere)
{
    return Leggi(c, QStringLiteral("D1"), anno, numero, QString(), mostraMessaggio, NonRegistratoDocGenerico,
                 chiedere,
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
    return Leggi(c, QStringLiteral("B_"), anno, cifre, lettera, mostraMessaggio, NonRegistratoDdt, chiedere,
                 QStringLiteral("Questo documento di trasporto è già stato fatturato: lo fatturo di nuovo ?"));
}

}  // namespace modLettureDocumenti
