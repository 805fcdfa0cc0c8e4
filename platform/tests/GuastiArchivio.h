#pragma once
// A firm's file spoilt as a failed disk or a mistake leaves it: gone, emptied, pages
// overwritten, or replaced by a file that is no database.

#include <QFile>
#include <QString>
#include <QtTest>

#include "platform/Database.h"

enum class Guasto { Mancante, Vuoto, Pagine, NonSqlite };

// The rows of a table of cases over every kind of spoilt file (column "guasto").
inline void RigheGuasti()
{
    QTest::addColumn<Guasto>("guasto");
    QTest::newRow("file mancante") << Guasto::Mancante;
    QTest::newRow("file vuoto") << Guasto::Vuoto;
    QTest::newRow("pagine danneggiate") << Guasto::Pagine;
    QTest::newRow("non SQLite") << Guasto::NonSqlite;
}

// Spoils the (closed) database `file`. Pagine overwrites the pages where the firm's data and
// settings start (`DatiAzienda`, `KZER00`), so that neither the name nor the settings read.
inline void GuastaArchivio(const QString& file, Guasto guasto)
{
    QFile f(file);
    switch (guasto) {
    case Guasto::Mancante:
        QVERIFY(f.remove());
        return;
    case Guasto::Vuoto:
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        return;
    case Guasto::NonSqlite:
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("Elenco dei clienti, da non perdere.\n").repeated(200));
        return;
    case Guasto::Pagine: {
        QList<qint64> pagine;
        qint64 dimensione = 0;
        {
            db::Connessione c(file);
            for (const char* tabella : {"DatiAzienda", "KZER00"})
                pagine << c.Valore(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = ?"),
                                   {QLatin1String(tabella)})
                              .toLongLong();
            dimensione = c.Valore(QStringLiteral("PRAGMA page_size")).toLongLong();
        }
        QVERIFY(f.open(QIODevice::ReadWrite));
        for (const qint64 pagina : pagine) {
            QVERIFY(pagina > 1);
            f.seek((pagina - 1) * dimensione);
            f.write(QByteArray(dimensione, '\xA5'));
        }
        return;
    }
    }
}

// What the opening of the firm says of such a file.
inline QString MessaggioGuasto(const QString& file, Guasto guasto)
{
    if (guasto != Guasto::Mancante)
        return db::TestoDanneggiato(file);
    return QStringLiteral("Impossibile aprire gli archivi: il file \"") + file
           + QStringLiteral("\" non esiste.\r\n\r\nPer continuare a lavorare è necessario ripristinare gli archivi dall'ultima "
                            "copia di salvataggio (menu Archivi, Ripristino copie).");
}
