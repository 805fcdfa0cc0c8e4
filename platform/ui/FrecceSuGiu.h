#pragma once
// A pair of up and down arrows beside a box: each click is a signal, the box's owner steps the value.

#include <QWidget>

class QToolButton;

class FrecceSuGiu : public QWidget {
    Q_OBJECT

public:
    explicit FrecceSuGiu(QWidget* genitore = nullptr);
    QToolButton* Su() const { return m_su; }
    QToolButton* Giu() const { return m_giu; }

signals:
    void ClickSu();
    void ClickGiu();

private:
    QToolButton* m_su;
    QToolButton* m_giu;
};
