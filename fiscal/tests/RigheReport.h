#pragma once
// A text report written to a file of its own and read back as lines, without the blanks that
// pad texts left empty; the expected report as a raw text opening and closing on a newline.

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

#include "core/modStampa.h"

inline QStringList RigheReport(const std::function<void(modStampa::FileStampa&)>& scrivi)
{
    QTemporaryDir dir;
    const QString percorso = dir.filePath(QStringLiteral("report.txt"));
    modStampa::FileStampa f(true);
    f.ApriFileStampa(percorso);
    scrivi(f);
    f.ChiudiFileStampa();
    QFile file(percorso);
    file.open(QIODevice::ReadOnly);
    QStringList linee;
    for (const QString& l : QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n")))
        linee << QString(l).remove(QRegularExpression(QStringLiteral(" +$")));
    linee.removeLast();
    return linee;
}

// The lines of a raw text written from the line after its opening to the one before its close.
inline QStringList RigheAttese(const char* testo)
{
    QStringList r = QString::fromUtf8(testo).split(u'\n');
    r.removeFirst();
    r.removeLast();
    return r;
}
