/*
 * Builds an empty SQLite database from the schema statements in a side file, inside one
 * transaction, and puts it in the target's place only after the commit. A build that fails removes
 * the side file and leaves an existing target as it was.
 */
#include "core/modModello.h"

#include "core/Schema.h"
#include "platform/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace modModello {

bool CreaDatabaseVuoto(const QString& file, QString* errore)
{
    const QFileInfo fi(file);
    QDir().mkpath(fi.absolutePath());
    const QString temporaneo = fi.absoluteFilePath() + QStringLiteral(".nuovo");
    // A leftover side file would be opened as an existing database, and creating its tables again
    // would fail.
    QFile::remove(temporaneo);
    const QString nome = QStringLiteral("brevix_modello");
    bool ok = true;
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        d.setDatabaseName(temporaneo);
        if (!d.open()) {
            if (errore) *errore = d.lastError().text();
            ok = false;
        } else {
            QSqlQuery q(d);
            // In this mode a closed database is one single file, so the rename moves all of it.
            q.exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
            q.exec(QStringLiteral("BEGIN"));
            for (const QString& sql : Schema::IstruzioniCreazione()) {
                if (!q.exec(sql)) {
                    if (errore) *errore = q.lastError().text() + QStringLiteral("\n") + sql;
                    ok = false;
                    break;
                }
            }
            if (ok && !q.exec(QStringLiteral("COMMIT"))) {
                if (errore) *errore = q.lastError().text();
                ok = false;
            }
            q.finish();
            d.close();
        }
    }
    // Qt wants no database or query object alive on the connection here, hence the inner block.
    QSqlDatabase::removeDatabase(nome);
    if (!ok) {
        QFile::remove(temporaneo);
        return false;
    }
    // QFile::rename does not overwrite an existing file.
    QFile::remove(fi.absoluteFilePath());
    if (!QFile::rename(temporaneo, fi.absoluteFilePath())) {
        if (errore) *errore = QStringLiteral("impossibile rinominare %1").arg(temporaneo);
        return false;
    }
    return true;
}

}  // namespace modModello
