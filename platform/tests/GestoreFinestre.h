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

// The window made the active one, as when the user turns to it: the one the test works in loses
// the keyboard to another window, or gets it back.
inline bool Passa(QWidget* w)
{
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}

// A chooser worked from the keyboard: `giu` rows down from the first and OK, Annulla when
// negative; then `sotto`, the window it was opened from, active again.
template <class Scelta>
void ScegliDaTastiera(Scelta& s, int giu, QWidget* sotto)
{
    QVERIFY(Passa(&s));
    s.DBGrid1->setFocus();
    for (int i = 0; i < giu; ++i)
        QTest::keyClick(s.DBGrid1, Qt::Key_Down);
    (giu < 0 ? s.cmdAnnulla : s.cmdOK)->click();
    QCoreApplication::processEvents();
    QVERIFY(Passa(sotto));
}
