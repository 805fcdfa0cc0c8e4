#pragma once
// Every table of a database with its rows as text, to tell whether two states of a firm are the
// same; and a whole file's bytes.

#include <QFile>
#include <QStringList>

#include "platform/Database.h"

inline QStringList ContenutoArchivio(db::Connessione& c)
{
    QStringList tutto;
    for (const QVariantList& t : c.Righe(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))) {
        tutto << t.first().toString();
        for (const QVariantList& riga : c.Righe(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(t.first().toString()))) {
            QStringList v;
            for (const QVariant& x : riga)
                v << (x.isNull() ? QStringLiteral("<null>") : x.toString());
            tutto << v.join(u'|');
        }
    }
    return tutto;
}

inline QStringList ContenutoArchivio(const QString& file)
{
    db::Connessione c(file, db::Connessione::Modo::SolaLettura);
    return ContenutoArchivio(c);
}

inline QByteArray LeggiFile(const QString& percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
