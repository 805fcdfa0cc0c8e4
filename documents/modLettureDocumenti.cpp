/*
 * Finds the header row of a document from its kind, year and number as typed, and words the
 * refusal when there is none. The public routines choose a kind code and a message and go through
 * one shared query, which parses the texts and picks the table. The routines that precede
 * invoicing can also ask the user about a document already invoiced. An empty result may mean
 * blank input, no match or a No from the user; only a failed search adds a refusal.
 */
#include "documents/modLettureDocumenti.h"

#include <QDate>
#include <optional>

#include "core/Contesto.h"
#include "core/TipiDocumento.h"
#include "core/Record.h"
#include "core/modTesto.h"
#include "platform/Database.h"
#include "platform/Messaggi.h"

using modDocumenti::Documento;

namespace modLettureDocumenti {

namespace {

// The whole trimmed text must be a number: " 12 " gives 12, while "12a" gives nothing, just like a
// blank.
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
    // This must come before `k` is used: an unknown kind stops here with an internal error, so the
    // pointer is not null when it is dereferenced below.
    const QString tabella = TabellaTestata(tipo);
    // The table name is joined into the text because SQL cannot bind it as a parameter; year and
    // number are bound.
    QString sql = QStringLiteral("SELECT * FROM ") + tabella + QStringLiteral(" WHERE Anno = ? AND Numero = ?");
    QVariantList valori{*a, *n};
    // Only "B_" numbers carry a letter; for other kinds `lettera` is ignored. An empty letter
    // matches only documents without one, so 15 does not find 15B, while "b" and "B" are the same.
    if (tipo == u"B_") {
        sql += QStringLiteral(" AND IFNULL(LetteraDopoNumero, '') = ? COLLATE NOCASE");
        // A null text would bind as Null and match nothing.
        valori << (lettera.isNull() ? QStringLiteral("") : lettera);
    }
    QStringList nomi;
    // The query takes every column in table order, so the names travel with the values for
    // DaTestata to tell them apart.
    const QList<QVariantList> righe = c.Righe(sql + QStringLiteral(" LIMIT 1"), valori, &nomi);
    if (righe.isEmpty())
        return std::nullopt;
    return Documento::DaTestata(k->tipo, nomi, righe.first());
}

// The refusal of a document not found, given only for a typed year and number.
void NonTrovato(Esiti* esiti, const QString& anno, const QString& numero, const QString& messaggio)
{
    // The texts are tested, not the parsed numbers: a typed text that is not a number adds the
    // refusal too.
    if (esiti && !modTesto::StringaVuota(anno) && !modTesto::StringaVuota(numero))
        esiti->Rifiuta(messaggio);
}

bool EsisteTestata(Contesto& c, const QString& tipo, const QString& anno, const QString& numero, Esiti* esiti, const QString& messaggio)
{
    // No letter is passed, so for "B_" only a document without a letter counts as existing.
    if (Testata(c.Db(), tipo, anno, numero))
        return true;
    NonTrovato(esiti, anno, numero, messaggio);
    return false;
}

// Reads the header; when a question is given and the document was invoiced already (by an
// invoice or by an accompanying invoice), the user decides.
DatiTestataDocumento LeggiTestata(Contesto& c, const QString& tipo, const QString& anno, const QString& numero, const QString& lettera,
                                  Esiti* esiti, const QString& messaggio, Domande* domande = nullptr, const QString& domanda = QString())
{
    std::optional<Documento> d = Testata(c.Db(), tipo, anno, numero, lettera);
    if (!d) {
        NonTrovato(esiti, anno, numero, messaggio);
        return std::nullopt;
    }
    const bool fatturato = d->Stato.idFattura || d->Stato.idFattAcc;
    // The pointer is tested first because both branches dereference it. With `esiti` the question
    // goes through it, so that the answer is kept there; a No returns nothing and adds no refusal.
    if (domande && fatturato && !(esiti ? esiti->Chiedi(*domande, domanda) : domande->Chiedi(domanda)))
        return std::nullopt;
    return d;
}

// The texts for quotes, generic documents and delivery notes are used both by NonRegistrato and by
// the reads before invoicing, so the wording stays the same in both.
const QString NonRegistratoPreventivo = QStringLiteral("Preventivo non registrato");
const QString NonRegistratoDocGenerico = QStringLiteral("Documento generico non registrato");
const QString NonRegistratoOrdineCliente = QStringLiteral("Ordine cliente non registrato");
const QString NonRegistratoDdt = QStringLiteral("Documento di trasporto non registrato");
const QString NonRegistrataFattura = QStringLiteral("Fattura non registrata");
const QString NonRegistrataFatturaAcc = QStringLiteral("Fattura accompagnatoria non registrata");

}  // namespace

// ErroreInterno must not return here, since `t` is null in that case and is dereferenced next.
QString TabellaTestata(const QString& tipo)
{
    const TipologiaDocumento* t = TipiDocumento::DaCodice(tipo);
    if (!t)
        Messaggi::ErroreInterno(QStringLiteral("Tipo documento"));
    return t->Testata();
}

namespace {

// The refusal of a document of the kind not found.
QString NonRegistrato(TipoDocumento tipo)
{
    // With no default label, a compiler that checks enum switches can point out a kind added
    // without its text.
    switch (tipo) {
    case TipoDocumento::Preventivo: return NonRegistratoPreventivo;
    case TipoDocumento::DocGenerico: return NonRegistratoDocGenerico;
    case TipoDocumento::OrdineCliente: return NonRegistratoOrdineCliente;
    case TipoDocumento::OrdineFornitore: return QStringLiteral("Ordine fornitore non registrato");
    case TipoDocumento::Ddt: return NonRegistratoDdt;
    case TipoDocumento::Fattura: return NonRegistrataFattura;
    case TipoDocumento::FatturaAcc: return NonRegistrataFatturaAcc;
    }
    return {};
}

}  // namespace

bool Esiste(Contesto& c, TipoDocumento tipo, const QString& anno, const QString& numero, Esiti* esiti)
{
    // The existence check words a supplier order shorter than its read.
    return EsisteTestata(c, documenti::Codice(tipo), anno, numero, esiti,
                         tipo == TipoDocumento::OrdineFornitore ? QStringLiteral("Ordine non registrato") : NonRegistrato(tipo));
}

// Passes no Domande, so a document already invoiced is returned without a question. A delivery
// note with a letter is not found this way; DdtDaFatturareNumeroLettera handles those.
DatiTestataDocumento Leggi(Contesto& c, TipoDocumento tipo, const QString& anno, const QString& numero, Esiti* esiti)
{
    return LeggiTestata(c, documenti::Codice(tipo), anno, numero, QString(), esiti, NonRegistrato(tipo));
}

// With `chiedere` false a null pointer goes down in place of `domande`, and an invoiced quote is
// returned as if it were not.
DatiTestataDocumento PreventivoDaFatturare(Contesto& c, Domande& domande, const QString& anno, const QString& numero, Esiti* esiti,
                                   bool chiedere)
{
    return LeggiTestata(c, QStringLiteral("P_"), anno, numero, QString(), esiti, NonRegistratoPreventivo,
                 chiedere ? &domande : nullptr,
                 QStringLiteral("Questo preventivo è già stato fatturato: lo fatturo di nuovo ?"));
}

// Same path as PreventivoDaFatturare, with the generic document's code and texts.
DatiTestataDocumento DocGenericoDaFatturare(Contesto& c, Domande& domande, const QString& anno, const QString& numero, Esiti* esiti,
                                   bool chiedere)
{
    return LeggiTestata(c, QStringLiteral("D1"), anno, numero, QString(), esiti, NonRegistratoDocGenerico,
                 chiedere ? &domande : nullptr,
                 QStringLiteral("Questo documento generico è già stato fatturato: lo fatturo di nuovo ?"));
}

DatiTestataDocumento DdtDaFatturareNumeroLettera(Contesto& c, Domande& domande, const QString& anno, const QString& numero, Esiti* esiti,
                                   bool chiedere)
{
    QString cifre = numero.trimmed();
    QString lettera;
    // Only the last character is split off, and any non-digit counts: "15B" becomes 15 and "B".
    // "15AB" leaves "15A", which is not a number and so is not found; "B" alone leaves a blank
    // number, which gives no refusal.
    if (!cifre.isEmpty() && !cifre.back().isDigit()) {
        lettera = cifre.back();
        cifre.chop(1);
    }
    return LeggiTestata(c, QStringLiteral("B_"), anno, cifre, lettera, esiti, NonRegistratoDdt, chiedere ? &domande : nullptr,
                 QStringLiteral("Questo documento di trasporto è già stato fatturato: lo fatturo di nuovo ?"));
}

}  // namespace modLettureDocumenti
