#include "core/ui/DateGiornoUD.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include "core/modDate.h"
#include "core/ui/Controlli.h"
#include "platform/ui/FrecceSuGiu.h"

DateGiornoUD::DateGiornoUD(QWidget* genitore) : DateGiornoUD(genitore, false) {}

DateGiornoUD::DateGiornoUD(QWidget* genitore, bool conMese) : QWidget(genitore)
{
    m_txtData = new QLineEdit(this);
    m_txtData->setObjectName(QStringLiteral("txtData"));
    Controlli::LarghezzaPer(m_txtData, QStringLiteral("28/08/2088"));  // a whole date
    m_udGiorno = new FrecceSuGiu(this);
    m_udGiorno->setObjectName(QStringLiteral("udGiorno"));

    auto* disposizione = new QHBoxLayout(this);
    disposizione->setContentsMargins(0, 0, 0, 0);
    disposizione->setSpacing(0);
    disposizione->addWidget(m_txtData, 1);
    disposizione->addWidget(m_udGiorno);

    connect(m_udGiorno, &FrecceSuGiu::ClickSu, this, [this] { SetText(modDate::GiornoSuccessivo(Text())); });
    connect(m_udGiorno, &FrecceSuGiu::ClickGiu, this, [this] { SetText(modDate::GiornoPrecedente(Text())); });
    if (conMese) {
        m_udMese = new FrecceSuGiu(this);
        m_udMese->setObjectName(QStringLiteral("udMese"));
        // The two pairs look alike: a gap sets them apart and each arrow says what it steps.
        disposizione->addSpacing(3);
        disposizione->addWidget(m_udMese);
        m_udMese->Su()->setToolTip(QStringLiteral("Mese successivo"));
        m_udMese->Giu()->setToolTip(QStringLiteral("Mese precedente"));
        m_udGiorno->Su()->setToolTip(QStringLiteral("Giorno successivo"));
        m_udGiorno->Giu()->setToolTip(QStringLiteral("Giorno precedente"));
        connect(m_udMese, &FrecceSuGiu::ClickSu, this, [this] { SetText(modDate::MeseSuccessivo(Text())); });
        connect(m_udMese, &FrecceSuGiu::ClickGiu, this, [this] { SetText(modDate::MesePrecedente(Text())); });
    }

    // As high as the box: in a taller row of a window the arrows would stretch above and below it.
    setSizePolicy(m_txtData->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);

    connect(m_txtData, &QLineEdit::textChanged, this, &DateGiornoUD::Change);
    m_txtData->installEventFilter(this);
    setFocusProxy(m_txtData);
}

QString DateGiornoUD::Text() const { return m_txtData->text(); }

void DateGiornoUD::SetText(const QString& testo) { m_txtData->setText(testo); }

bool DateGiornoUD::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (oggetto == m_txtData) {
        if (evento->type() == QEvent::FocusIn) {
            // Typing replaces the whole date.
            m_txtData->selectAll();
        } else if (evento->type() == QEvent::FocusOut) {
            // A date typed in short ("10122026") is shown whole once the box is left.
            const QString normale = modDate::NormalizzaData(m_txtData->text());
            if (normale != m_txtData->text())
                SetText(normale);
        } else if (evento->type() == QEvent::KeyPress) {
            return Tasto(static_cast<QKeyEvent*>(evento));
        }
    }
    return QWidget::eventFilter(oggetto, evento);
}

// True when the key is used up here; false lets the box type it.
bool DateGiornoUD::Tasto(QKeyEvent* evento)
{
    const QString testo = evento->text();
    // Arrows, Home, Delete and the like move or edit in the box; X11 gives Delete the text
    // 127, which must not count as a typed character.
    if (testo.isEmpty() || evento->key() == Qt::Key_Delete)
        return false;
    const int codice = testo.at(0).unicode();
    if (codice == '+') {
        SetText(modDate::GiornoSuccessivo(Text()));
        return true;
    }
    if (codice == '-') {
        SetText(modDate::GiornoPrecedente(Text()));
        return true;
    }
    if (codice >= 'A')
        return true;
    int scelto = codice;
    emit KeyPress(scelto);
    if (scelto == codice)
        return false;
    if (scelto >= ' ')
        m_txtData->insert(QString(QChar(scelto)));
    return true;
}
