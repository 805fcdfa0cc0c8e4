#include "core/ui/TestoMaiuscolo.h"

#include <QLineEdit>
#include <QValidator>

namespace {

class Maiuscole : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& testo, int&) const override
    {
        testo = testo.toUpper();
        return Acceptable;
    }
};

}  // namespace

void TestoMaiuscolo(QLineEdit* casella)
{
    casella->setValidator(new Maiuscole(casella));
    // The capitals are written over what was typed, which clears the box's "modified" flag:
    // what the user typed stays typed (a lookup box looks it up).
    QObject::connect(casella, &QLineEdit::textEdited, casella, [casella] { casella->setModified(true); });
}
