#pragma once
// Helpers of the register window tests: the modal window handler, typing in a box, pressing a
// button by name, and a box's focus arriving or leaving as the window's checks see it.

#include <QApplication>
#include <QFocusEvent>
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

inline void Entra(QWidget* w)
{
    QFocusEvent entrata(QEvent::FocusIn);
    QApplication::sendEvent(w, &entrata);
}

inline void Lascia(QWidget* w)
{
    QFocusEvent uscita(QEvent::FocusOut);
    QApplication::sendEvent(w, &uscita);
}
