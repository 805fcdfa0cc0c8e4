#pragma once
// What the benchmarks share: a firm database in a temporary folder holding the test register
// with a number of rows, and timing figures.

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <memory>

#include "platform/tests/FinestreProva.h"
#include "platform/Database.h"

class Banco {
public:
    explicit Banco(int righe)
    {
        const QString file = m_dir.filePath(QStringLiteral("Brevix.mdb"));
        QFile::copy(QStringLiteral(BREVIX_MODELLO_BENCH), file);
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        c = std::make_unique<db::Connessione>(file);
        prova::CreaTabelle(*c);
        db::Transazione t(*c);
        for (int i = 0; i < righe; ++i)
            c->Esegui(QStringLiteral("INSERT INTO Prova (Codice, Descrizione, Note) VALUES (?, ?, ?)"),
                      {QStringLiteral("C%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("Descrizione della riga %1").arg(i),
                       i % 3 ? QVariant(QStringLiteral("nota %1").arg(i)) : QVariant()});
        t.Conferma();
    }
    std::unique_ptr<db::Connessione> c;

private:
    QTemporaryDir m_dir;
};

// Milliseconds of each run: the median, the fastest and the slowest.
inline void Riporta(const QString& cosa, QList<double> tempi)
{
    std::sort(tempi.begin(), tempi.end());
    QTextStream(stdout) << cosa << ": " << tempi.size() << " volte, mediana " << QString::number(tempi.at(tempi.size() / 2), 'f', 3)
                        << " ms, minimo " << QString::number(tempi.first(), 'f', 3) << " ms, massimo "
                        << QString::number(tempi.last(), 'f', 3) << " ms" << Qt::endl;
}

inline void SenzaSchermo()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The resident memory of this process (VmRSS), in kB; 0 where it cannot be read.
inline qint64 MemoriaKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& riga : f.readAll().split('\n'))
        if (riga.startsWith("VmRSS:"))
            return riga.mid(6).trimmed().split(' ').first().toLongLong();
    return 0;
}
