#pragma once
// A text report written to a file of its own and read back as lines, without the blanks that
// pad texts left empty.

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
