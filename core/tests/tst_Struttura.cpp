// The layering of the sources: the core sits below the subsystems and never includes the
// document or stock code (tests excluded: they may drive any layer).
#include <QtTest>

#include <QDirIterator>
#include <QRegularExpression>

class TestStruttura : public QObject {
    Q_OBJECT

private slots:
    void coreNonIncludeSottosistemi();
};

void TestStruttura::coreNonIncludeSottosistemi()
{
    // This file is core/tests/tst_Struttura.cpp: its folder's parent is core/.
    QDir core = QFileInfo(QStringLiteral(__FILE__)).absoluteDir();
    QVERIFY(core.cdUp());
    QCOMPARE(core.dirName(), QStringLiteral("core"));
    const QRegularExpression inclusione(QStringLiteral(R"(^\s*#\s*include\s*[<"](documents|warehouse)/)"),
                                        QRegularExpression::MultilineOption);
    QStringList violazioni;
    int letti = 0;
    QDirIterator it(core.absolutePath(), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString percorso = it.next();
        const QString relativo = core.relativeFilePath(percorso);
        if (relativo.startsWith(QLatin1String("tests/")))
            continue;
        QFile f(percorso);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(percorso));
        ++letti;
        const QString testo = QString::fromUtf8(f.readAll());
        for (auto m = inclusione.globalMatch(testo); m.hasNext();)
            violazioni << relativo + QStringLiteral(": ") + m.next().captured(0).trimmed();
    }
    QVERIFY2(letti > 50, "core sources not found");
    QVERIFY2(violazioni.isEmpty(), qPrintable(violazioni.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(TestStruttura)
#include "tst_Struttura.moc"
