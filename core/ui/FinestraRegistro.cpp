/*
 * Untemplated helpers behind the FinestraRegistro template: they lay out the window and make its
 * named controls, which the caller still places in the body.
 */
#include "core/ui/FinestraRegistro.h"

#include <QVBoxLayout>

#include "core/ui/Controlli.h"
#include "core/ui/modFinestre.h"

namespace finestraregistro {

QBoxLayout* Disponi(FinestraRecordBase& f, QHBoxLayout* pulsanti, const QString& guida)
{
    auto* tutto = new QVBoxLayout(&f);
    // Made without a parent: addLayout hands it to the outer layout.
    auto* corpo = new QVBoxLayout;
    tutto->addLayout(corpo);
    tutto->addLayout(pulsanti);
    modFinestre::ImpostaArgomentoGuida(&f, guida);
    return corpo;
}

QLineEdit* Casella(QWidget* finestra, const char* nome)
{
    auto* t = new QLineEdit(finestra);
    t->setObjectName(QLatin1String(nome));
    return t;
}

QCheckBox* Spunta(QWidget* finestra, const char* nome, const QString& testo)
{
    auto* c = new QCheckBox(testo, finestra);
    c->setObjectName(QLatin1String(nome));
    return c;
}

QPushButton* Pulsante(FinestraRecordBase& f, QHBoxLayout* pulsanti, const char* nome, const QString& testo)
{
    QPushButton* b = Controlli::Pulsante(&f, nome, testo);
    // With OK at 2, the first button takes 2 and pushes OK to 3, the next takes 3: they stand in
    // call order.
    pulsanti->insertWidget(pulsanti->indexOf(f.cmdOK), b);
    return b;
}

}  // namespace finestraregistro
