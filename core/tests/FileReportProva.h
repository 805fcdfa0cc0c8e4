#pragma once
// A report written into a temporary file as the viewer gets it (the header lines, then the
// body) and read back line by line, trailing blanks dropped.

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include "core/modStampa.h"

namespace fileprova {

inline QStringList Scritto(const QStringList& intestazione, const std::function<void(modStampa::FileStampa&)>& corpo)
{
    QTemporaryDir dir;
    const QString percorso = dir.filePath(QStringLiteral("KZ_elenco"));
    modStampa::FileStampa f(true);
    if (!f.ApriFileStampa(percorso))
        return {QStringLiteral("<file non aperto>")};
    for (const QString& riga : intestazione) {
        f.Colonna(riga, 1);
        f.ScriviRiga();
    }
    corpo(f);
    f.ChiudiFileStampa();
    QFile letto(percorso);
    if (!letto.open(QIODevice::ReadOnly))
        return {QStringLiteral("<file non letto>")};
    QStringList righe = QString::fromUtf8(letto.readAll()).split(QStringLiteral("\r\n"));
    if (!righe.isEmpty() && righe.last().isEmpty())
        righe.removeLast();
    for (QString& l : righe)
        while (l.endsWith(u' ')) l.chop(1);
    return righe;
}

// A line of texts each starting at its column (counted from 1).
inline QString Riga(std::initializer_list<std::pair<int, QString>> pezzi)
{
    QString r;
    for (const auto& [colonna, testo] : pezzi) {
        while (r.size() < colonna - 1) r += u' ';
        r += testo;
    }
    while (r.endsWith(u' ')) r.chop(1);
    return r;
}

}  // namespace fileprova

// Shows the written lines whole when they differ.
#define CONFRONTA_RIGHE(attuali, attese)                                                                 \
    do {                                                                                                 \
        const QStringList a_ = (attuali);                                                                \
        const QStringList e_ = (attese);                                                                 \
        if (a_ != e_)                                                                                    \
            qInfo().noquote() << "SCRITTE" << QTest::currentDataTag() << "\n" + a_.join(u'\n') << "\nATTESE\n" + e_.join(u'\n'); \
        QCOMPARE(a_, e_);                                                                                \
    } while (false)
