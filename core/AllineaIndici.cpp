/*
 * Compares the indexes of each table in the schema description with those SQLite lists for it, and
 * queues the statements that bring them into line. A unique index to be made is first checked
 * against the stored rows: if some share a key, nothing is queued for it and a message naming them
 * is added to the result. The queued statements then run in one transaction, so they take effect
 * together or not at all. Lock errors reach the caller; another database error there is dropped
 * and the messages are still returned.
 */
#include "core/AllineaIndici.h"

#include <QDate>
#include <QHash>

#include "core/Schema.h"
#include "core/modDate.h"
#include "core/modErroriCondivisione.h"
#include "platform/Database.h"

namespace modDatabase {

namespace {

const QString CrLf = QStringLiteral("\r\n");

// Quoted, a name is read by SQLite as an identifier even when it is a keyword or holds a space.
QString Nome(const QString& n) { return QLatin1Char('"') + n + QLatin1Char('"'); }

// A null pointer counts as not textual, so ChiaviRipetute then excludes the column's Nulls instead
// of reading them as empty text.
bool Testuale(const Schema::Colonna* c)
{
    return c && (c->tipo == Schema::Tipo::Testo || c->tipo == Schema::Tipo::Codice || c->tipo == Schema::Tipo::Memo);
}

// The key values the rows of a table share against a unique index, with how many rows share
// each; keys holding a Null never collide.
QList<QVariantList> ChiaviRipetute(db::Connessione& c, const Schema::Tabella& t, const Schema::Indice& i)
{
    QStringList chiave, nonNulle;
    for (const QString& n : i.colonne) {
        // With nullComeVuoto a Null and an empty text are the same key: rows ('X', Null) and ('X',
        // '') fall into one group with a count of 2.
        if (i.nullComeVuoto && Testuale(Schema::TrovaColonna(t.nome, n))) {
            chiave << QStringLiteral("IFNULL(%1, '')").arg(Nome(n));
        } else {
            chiave << Nome(n);
            nonNulle << Nome(n) + QStringLiteral(" IS NOT NULL");
        }
    }
    const QString dove = nonNulle.isEmpty() ? QString() : QStringLiteral(" WHERE ") + nonNulle.join(QStringLiteral(" AND "));
    // Each returned row holds the key values in the order of the index columns and then the count;
    // the message builders read them by position.
    return c.Righe(QStringLiteral("SELECT %1, COUNT(*) FROM %2%3 GROUP BY %1 HAVING COUNT(*) > 1 ORDER BY %1")
                       .arg(chiave.join(QStringLiteral(", ")), Nome(t.nome), dove));
}

QString Registro(const QString& tipoIVA)
{
    if (tipoIVA.compare(QLatin1String("A"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("acquisti");
    if (tipoIVA.compare(QLatin1String("V"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("vendite");
    return QStringLiteral("corrispettivi");
}

// The registrations that share a VAT progressive: year, register, progressive, and each
// registration by its date and document number.
QString ProgressiviRipetuti(db::Connessione& c, const QList<QVariantList>& chiavi)
{
    // The first four values of each key are taken as year, register type, register number and
    // progressive, so the ProgrIVA index must declare its columns in that order.
    QStringList righe;
    for (const QVariantList& k : chiavi) {
        QStringList registrazioni;
        for (const QVariantList& r :
             c.Righe(QStringLiteral("SELECT DataRegistrazione, NDocumento FROM PrimanotaDocumenti WHERE EsercizioIVA = ? AND "
                                    "TipoIVA = ? AND NRegistroIVA = ? AND progrIVA = ? ORDER BY DataRegistrazione, idPrimanota"),
                     {k.at(0), k.at(1), k.at(2), k.at(3)})) {
            // Only the first ten characters, the yyyy-MM-dd part, go to the parser, so a time
            // stored after the date is ignored.
            QString testo = QStringLiteral("del ")
                            + modDate::DataInTesto(QDate::fromString(r.at(0).toString().left(10), Qt::ISODate));
            if (!r.at(1).toString().trimmed().isEmpty())
                testo += QStringLiteral(" (documento n. ") + r.at(1).toString().trimmed() + QLatin1Char(')');
            registrazioni << testo;
        }
        righe << QStringLiteral("Esercizio I.V.A. %1, registro %2 n. %3, progressivo %4: registrazioni %5")
                     .arg(k.at(0).toString(), Registro(k.at(1).toString()), k.at(2).toString(), k.at(3).toString(),
                          registrazioni.join(QStringLiteral(", ")));
    }
    return QStringLiteral("Gli archivi contengono registrazioni I.V.A. con lo stesso progressivo nello stesso registro:") + CrLf
           + CrLf + righe.join(CrLf) + CrLf + CrLf
           + QStringLiteral("Correggere i progressivi delle registrazioni elencate. Le nuove registrazioni non possono comunque "
                            "ripetere un progressivo già usato.");
}

// For an index of two columns each entry of `chiavi` holds three values: the loop over the columns
// names the first two, and last() is the number of rows sharing them.
QString RigheRipetute(const Schema::Tabella& t, const Schema::Indice& i, const QList<QVariantList>& chiavi)
{
    QStringList righe;
    for (const QVariantList& k : chiavi) {
        QStringList valori;
        for (int n = 0; n < i.colonne.size(); ++n)
            valori << i.colonne.at(n) + QStringLiteral(" = ") + k.at(n).toString();
        righe << valori.join(QStringLiteral(", ")) + QStringLiteral(": ") + k.last().toString() + QStringLiteral(" righe");
    }
    return QStringLiteral("Gli archivi contengono righe ripetute nella tabella %1:").arg(t.nome) + CrLf + CrLf
           + righe.join(CrLf) + CrLf + CrLf + QStringLiteral("Correggere o eliminare le righe ripetute.");
}

}  // namespace

QStringList AllineaIndici(db::Connessione& c)
{
    QStringList avvisi, istruzioni;
    for (const Schema::Tabella& t : Schema::Tabelle()) {
        QHash<QString, bool> presenti;  // name (lower case) and whether unique
        for (const QVariantList& r : c.Righe(QStringLiteral("SELECT name, \"unique\" FROM pragma_index_list(?)"), {t.nome}))
            presenti.insert(r.at(0).toString().toLower(), r.at(1).toInt() != 0);
        for (const Schema::Indice& i : t.indici) {
            const QString nome = Schema::NomeIndiceSql(t.nome, i.nome);
            // Index names are compared in lower case because SQLite ignores their case. Name and
            // uniqueness are the whole test; the columns of an existing index are not compared.
            const auto trovato = presenti.constFind(nome.toLower());
            if (trovato != presenti.constEnd() && *trovato == i.unico)
                continue;
            if (i.unico) {
                // SQLite refuses to create a unique index over repeated keys, and in the shared
                // transaction that one failure would undo the other indexes too, so the rows are
                // checked beforehand.
                const QList<QVariantList> chiavi = ChiaviRipetute(c, t, i);
                if (!chiavi.isEmpty()) {
                    avvisi << (t.nome == QLatin1String("PrimanotaDocumenti") && i.nome == QLatin1String("ProgrIVA")
                                   ? ProgressiviRipetuti(c, chiavi)
                                   : RigheRipetute(t, i, chiavi));
                    // Skipping here also skips the DROP, so an existing index that is not unique
                    // stays in use until the rows are corrected and the firm is opened again.
                    continue;
                }
            }
            // The new index takes the same name, so the old one must be dropped first; the list
            // keeps this order when it is run.
            if (trovato != presenti.constEnd())
                istruzioni << QStringLiteral("DROP INDEX ") + Nome(nome);
            istruzioni << Schema::IstruzioneIndice(t, i);
        }
    }
    // With the indexes already in line, or held back by repeated rows, the opening ends here
    // without starting a transaction.
    if (istruzioni.isEmpty())
        return avvisi;
    try {
        db::Transazione unita(c);
        for (const QString& sql : istruzioni)
            c.Esegui(sql);
        // Reached only when each statement has succeeded; a dropped index is therefore never
        // committed without its replacement.
        unita.Conferma();
    } catch (const db::ErroreDb& e) {
        // The indexes wait for an opening that can write; other users' locks are the caller's.
        if (modErroriCondivisione::ErroreBloccoRiprovabile(e.numero()) || e.numero() == db::ErrSalvataggioBloccato)
            throw;
    }
    return avvisi;
}

}  // namespace modDatabase
