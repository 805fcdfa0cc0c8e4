#pragma once
// Helpers of the register window tests: the modal window handler, typing in a box and
// pressing a button by name.

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "FinestreModali.h"

inline void Scrivi(QLineEdit* casella, const QString& testo)
{
    casella->setFocus();
    casella->selectAll();
    if (testo.isEmpty())
        casella->clear();
    else
        QTest::keyClicks(casella, testo);
}

inline void Premi(QWidget* finestra, const char* nome)
{
    auto* b = finestra->findChild<QPushButton*>(QLatin1String(nome));
    QVERIFY2(b, nome);
    b->click();
}
