/*
 * Builds the named text boxes and option buttons of the stock windows and lets a key empty a combo
 * box. The box made for a column takes its length from the column and goes through the plain one.
 */
#include "warehouse/ui/CaselleMagazzino.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QRadioButton>

#include <QLineEdit>

#include "core/ui/LimiteColonna.h"

namespace CaselleMagazzino {

QLineEdit* Casella(QWidget* genitore, const char* nome, int lunghezza)
{
    auto* c = new QLineEdit(genitore);
    c->setObjectName(QString::fromLatin1(nome));
    c->setMaxLength(lunghezza);
    return c;
}

QLineEdit* Casella(QWidget* genitore, const char* nome, const ColonnaDb& colonna)
{
    QLineEdit* c = Casella(genitore, nome, limitecolonna::Lunghezza(colonna));
    limitecolonna::Applica(c, colonna);
    return c;
}

namespace {

// Installed on combo boxes only, which is what makes the cast in eventFilter valid.
class SvuotaScelta : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const int tasto = static_cast<QKeyEvent*>(e)->key();
            if (tasto == Qt::Key_Delete || tasto == Qt::Key_Backspace) {
                static_cast<QComboBox*>(o)->setCurrentIndex(-1);
                // The key stops here, so the combo box does not act on it as well.
                return true;
            }
        }
        return QObject::eventFilter(o, e);
    }
};

}  // namespace

QRadioButton* Opzione(QWidget* genitore, const char* nome, const QString& testo)
{
    auto* o = new QRadioButton(testo, genitore);
    o->setObjectName(QLatin1String(nome));
    return o;
}

void SvuotaConCanc(QComboBox* lista)
{
    // The list owns the filter, which is deleted with it.
    lista->installEventFilter(new SvuotaScelta(lista));
}

}  // namespace CaselleMagazzino
