/*
 * Makes a box upper case through a validator that rewrites the text it is given and accepts
 * everything.
 */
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

// The box owns the validator, which replaces any set before.
void TestoMaiuscolo(QLineEdit* casella) { casella->setValidator(new Maiuscole(casella)); }
