/*
 * Each helper fills a map of column names and values and hands it to one generic insert, which
 * builds the SQL from the map. The caller's extra columns go into the same map, so a test names
 * just the columns it cares about. The helpers for single tables write through modDatabase::Db();
 * the generic insert alone can be given another connection.
 */
#pragma once
// Rows the tests of the lookups and choosers write into a firm database.

#include <QStringList>
#include <QVariantMap>

#include "core/modDatabase.h"
#include "platform/Database.h"

namespace datiprova {

// Inserts one row; returns the new row's id.
inline qint64 Inserisci(const QString& tabella, const QVariantMap& valori, db::Connessione* c = nullptr)
{
    db::Connessione& conn = c ? *c : modDatabase::Db();
    QStringList colonne, segnaposti;
    QVariantList dati;
    // One pass fills the three lists, so each value stays in step with its column and placeholder.
    // Values are bound, while table and column names become part of the SQL text and must be plain
    // names. The map needs at least one entry, since an empty column list is not valid SQL.
    for (auto it = valori.cbegin(); it != valori.cend(); ++it) {
        colonne << QLatin1Char('"') + it.key() + QLatin1Char('"');
        segnaposti << QStringLiteral("?");
        dati << it.value();
    }
    conn.Esegui(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)").arg(tabella, colonne.join(u','), segnaposti.join(u',')),
                dati);
    return conn.UltimoId();
}

// A party of kind "C", "F" or "E".
inline qint64 CliFor(const QString& nome, const QString& tipo = QStringLiteral("C"), QVariantMap altri = {})
{
    // The name and kind replace entries of the same name in altri, while RagioneSociale1 and
    // Annullato are filled in only when the caller left them out.
    altri.insert(QStringLiteral("nomeAbituale"), nome);
    altri.insert(QStringLiteral("ClienteOFornitore"), tipo);
    if (!altri.contains(QStringLiteral("RagioneSociale1")))
        altri.insert(QStringLiteral("RagioneSociale1"), nome);
    if (!altri.contains(QStringLiteral("Annullato")))
        altri.insert(QStringLiteral("Annullato"), 0);
    return Inserisci(QStringLiteral("CliFor"), altri);
}

inline qint64 Agente(const QString& nome, QVariantMap altri = {})
{
    // The CliFor row comes first because the Agenti row needs its id; that id is the one returned,
    // not the id of the Agenti row.
    const qint64 id = CliFor(nome, QStringLiteral("F"), std::move(altri));
    Inserisci(QStringLiteral("Agenti"), {{QStringLiteral("idCliFor"), id}, {QStringLiteral("TipoProvvigione"), QStringLiteral("F")}});
    return id;
}

inline void Articolo(const QString& codice, QVariantMap altri = {})
{
    altri.insert(QStringLiteral("Codice"), codice);
    if (!altri.contains(QStringLiteral("Note2Descr")))
        altri.insert(QStringLiteral("Note2Descr"), 0);
    Inserisci(QStringLiteral("Magazzino"), altri);
}

inline void IVA(int codice, const QString& descrizione, double aliquota, QVariantMap altri = {})
{
    // The key is chosen by the caller, so tests can refer to the code directly and no id is
    // returned.
    altri.insert(QStringLiteral("idTabIVA"), codice);
    altri.insert(QStringLiteral("Descrizione"), descrizione);
    altri.insert(QStringLiteral("Aliquota"), aliquota);
    Inserisci(QStringLiteral("TabellaIVA"), altri);
}

}  // namespace datiprova
