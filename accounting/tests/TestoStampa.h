#pragma once
// Reports and journals compared as text, line by line, so that a failure names the first line
// that differs; a report body as the viewer gets it.

#include <QtTest>

#include "core/modStampa.h"

namespace testostampa {

inline QStringList Righe(std::initializer_list<const char*> righe)
{
    QStringList r;
    for (const char* t : righe)
        r << QString::fromUtf8(t);
    return r;
}

inline void Confronta(const QStringList& scritto, const QStringList& atteso)
{
    for (int i = 0; i < std::min(scritto.size(), atteso.size()); ++i)
        QVERIFY2(scritto.at(i) == atteso.at(i), qPrintable(QStringLiteral("riga %1:\n%2\n%3").arg(i + 1).arg(scritto.at(i), atteso.at(i))));
    QCOMPARE(scritto.size(), atteso.size());
}

// The body a writer puts in a report file for the screen (or the printer), one text line per
// report line, without trailing blanks.
template <class Scrivi>
QStringList Testo(Scrivi scrivi, bool video = true)
{
    QTemporaryDir cartella;
    const QString percorso = cartella.filePath(QStringLiteral("KZ_prova"));
    modStampa::FileStampa f(video);
    if (!f.ApriFileStampa(percorso))
        return {};
    scrivi(f);
    if (!f.ChiudiFileStampa())
        return {};
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList righe = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    righe.removeLast();  // after the last line's end
    for (QString& r : righe)
        while (r.endsWith(QLatin1Char(' ')))
            r.chop(1);
    return righe;
}

}  // namespace testostampa
