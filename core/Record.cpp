/*
 * Collects the outcomes of a record's validation, and reads, compares and writes single table rows
 * for the typed records. A validation fills an Esiti in the order of its checks; one refusal or
 * one question answered No is enough to block the save. For a stored row, VerificaNonCambiato
 * comes before ScriviRiga in the same unit: the first raises an error if the row differs from the
 * values read at load time, the second writes without looking. Values are matched to column names
 * by position, so reading and comparing must use the same column list.
 */
#include "core/Record.h"

#include "core/Schema.h"
#include "core/modErroriCondivisione.h"
#include "core/modMessaggi.h"
#include "platform/Messaggi.h"
#include "platform/Database.h"

bool DomandeUtente::Chiedi(const QString& domanda) { return modMessaggi::ChiediConfermaNo(domanda); }
bool DomandeUtente::ChiediSi(const QString& domanda) { return modMessaggi::ChiediConferma(domanda); }

bool Esiti::Valido() const
{
    for (const Esito& e : m_esiti)
        if (e.tipo == Esito::Tipo::Rifiuto || (e.tipo == Esito::Tipo::Domanda && !e.risposta))
            return false;
    return true;
}

QString Esiti::CampoFuoco() const
{
    // Each blocking outcome overwrites the one before, so the last wins: refusals on DataIni and
    // then DataFin give DataFin. If the last one names no field the result is empty, even when an
    // earlier one named a field.
    QString campo;
    for (const Esito& e : m_esiti)
        if (e.tipo == Esito::Tipo::Rifiuto || (e.tipo == Esito::Tipo::Domanda && !e.risposta))
            campo = e.campo;
    return campo;
}

QStringList Esiti::Messaggi() const
{
    QStringList t;
    for (const Esito& e : m_esiti)
        t << e.messaggio;
    return t;
}

void Esiti::Rifiuta(const QString& messaggio, const QString& campo) { m_esiti.append({Esito::Tipo::Rifiuto, messaggio, campo}); }

void Esiti::Avvisa(const QString& messaggio, const QString& campo) { m_esiti.append({Esito::Tipo::Avviso, messaggio, campo}); }

bool Esiti::Chiedi(Domande& domande, const QString& domanda, const QString& campo, Predefinita predefinita)
{
    const bool si = predefinita == Predefinita::Si ? domande.ChiediSi(domanda) : domande.Chiedi(domanda);
    // The answer is stored with the question: a No makes Valido false later, a Yes leaves only its
    // text in Messaggi.
    m_esiti.append({Esito::Tipo::Domanda, domanda, campo, si});
    return si;
}

namespace Record {

namespace {

QString Nome(const QString& n) { return QLatin1Char('"') + n + QLatin1Char('"'); }

QString Elenco(const QStringList& colonne)
{
    QStringList n;
    for (const QString& c : colonne)
        n << Nome(c);
    return n.join(QStringLiteral(", "));
}

bool Cambiato(const QVariant& letto, const QVariant& attuale)
{
    // Null is settled before the text comparison, where it would turn into an empty text and equal
    // a stored empty one.
    if (letto.isNull() || attuale.isNull())
        return letto.isNull() != attuale.isNull();
    // Texts and numbers come back from SQLite in their stored type: compare as stored.
    if (letto.typeId() == QMetaType::QString || attuale.typeId() == QMetaType::QString)
        return letto.toString() != attuale.toString();
    return letto != attuale;
}

}  // namespace

std::optional<QVariantList> LeggiRiga(db::Connessione& c, const QString& tabella, const QString& colonnaChiave,
                                      const QVariant& chiave, const QStringList& colonne)
{
    // Names are quoted into the SQL because a placeholder can stand only for a value; the key is
    // bound. A Null key finds no row, since = is never true of NULL in SQL.
    const auto righe = c.Righe(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(Elenco(colonne), Nome(tabella), Nome(colonnaChiave)),
                               {chiave});
    if (righe.isEmpty())
        return std::nullopt;
    return righe.first();
}

void VerificaNonCambiato(modErroriCondivisione::Scrittura& s, const QString& tabella, const QString& colonnaChiave,
                         const QVariant& chiave, const QStringList& colonne, const QVariantList& letti)
{
    if (letti.size() != colonne.size())
        Messaggi::ErroreInterno(QStringLiteral("Valori letti non corrispondenti alle colonne di ") + tabella);
    const auto ora = s.Passo([&] { return LeggiRiga(s.Connessione(), tabella, colonnaChiave, chiave, colonne); });
    if (!ora)
        throw db::ErroreDb(db::ErrRecordEliminato, db::DescrizioneErrore(db::ErrRecordEliminato));
    for (int i = 0; i < colonne.size(); ++i)
        if (Cambiato(letti.at(i), ora->at(i)))
            throw db::ErroreDb(db::ErrRecordModificato, db::DescrizioneErrore(db::ErrRecordModificato));
}

QVariant ScriviRiga(modErroriCondivisione::Scrittura& s, const QString& tabella, const QString& colonnaChiave,
                    const QVariant& chiave, const QStringList& colonne, const QVariantList& valori)
{
    if (valori.size() != colonne.size())
        Messaggi::ErroreInterno(QStringLiteral("Valori non corrispondenti alle colonne di ") + tabella);
    if (chiave.isNull()) {
        QStringList segnaposti;
        for (int i = 0; i < colonne.size(); ++i)
            segnaposti << QStringLiteral("?");
        s.Esegui(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(Nome(tabella), Elenco(colonne), segnaposti.join(u',')), valori);
        // The id is asked for straight after the insert, before another insert on the connection
        // can replace it.
        return s.Connessione().UltimoId();
    }
    QStringList assegna;
    for (const QString& c : colonne)
        assegna << Nome(c) + QStringLiteral(" = ?");
    // The key is bound last because its placeholder follows those of the SET list. The number of
    // rows hit is not looked at: VerificaNonCambiato establishes beforehand that the row exists.
    s.Esegui(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(Nome(tabella), assegna.join(QStringLiteral(", ")), Nome(colonnaChiave)),
             valori + QVariantList{chiave});
    // This is the key searched for; if the values change the key column, the new key is in the
    // values, not here.
    return chiave;
}

std::optional<QString> TestoTroppoLungo(const QString& tabella, const QString& colonna, const QString& testo, const QString& nome)
{
    const Schema::Colonna* c = Schema::TrovaColonna(tabella, colonna);
    if (!c)
        Messaggi::ErroreInterno(QStringLiteral("Campo sconosciuto in %1: %2").arg(tabella, colonna));
    // A length of 0 or less means no limit. The limit itself still fits: with 30, a text of 30
    // passes and one of 31 is refused.
    if (c->lunghezza <= 0 || testo.size() <= c->lunghezza)
        return std::nullopt;
    const QString caratteri = c->lunghezza == 1 ? QStringLiteral("1 carattere") : QString::number(c->lunghezza) + QStringLiteral(" caratteri");
    return QStringLiteral("Il campo \"%1\" è troppo lungo: sono ammessi al massimo %2").arg(nome, caratteri);
}

}  // namespace Record
