#pragma once
// The hourglass on one window while a routine works, restored however the routine ends. Only
// that window's own cursor changes: a window opened meanwhile keeps its pointer. A window
// closed meanwhile is simply left alone.

#include <QPointer>
#include <QWidget>

class Clessidra {
public:
    explicit Clessidra(QWidget* finestra) : m_finestra(finestra)
    {
        if (m_finestra)
            m_finestra->setCursor(Qt::WaitCursor);
    }
    ~Clessidra()
    {
        if (m_finestra)
            m_finestra->unsetCursor();
    }
    Clessidra(const Clessidra&) = delete;
    Clessidra& operator=(const Clessidra&) = delete;

private:
    QPointer<QWidget> m_finestra;
};
