/*
 * Stacks two arrow buttons in a narrow column and passes their clicks on as the widget's own
 * signals; it holds no value itself.
 */
#include "platform/ui/FrecceSuGiu.h"

#include <QToolButton>
#include <QVBoxLayout>

FrecceSuGiu::FrecceSuGiu(QWidget* genitore) : QWidget(genitore)
{
    auto* disposizione = new QVBoxLayout(this);
    disposizione->setContentsMargins(0, 0, 0, 0);
    disposizione->setSpacing(0);
    const auto crea = [this, disposizione](Qt::ArrowType freccia, const char* nome) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(nome));
        b->setArrowType(freccia);
        // Holding an arrow down repeats the click, so the owner gets one signal per step.
        b->setAutoRepeat(true);
        // Clicking an arrow leaves the keyboard focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        // As high as the box beside them: the arrows take no height of their own.
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
        b->setFixedWidth(16);
        disposizione->addWidget(b);
        return b;
    };
    m_su = crea(Qt::UpArrow, "su");
    m_giu = crea(Qt::DownArrow, "giu");
    connect(m_su, &QToolButton::clicked, this, &FrecceSuGiu::ClickSu);
    connect(m_giu, &QToolButton::clicked, this, &FrecceSuGiu::ClickGiu);
    // The width stays fixed, while the height can follow the layout it is placed in.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}
