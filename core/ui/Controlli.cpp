#include "core/ui/Controlli.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace Controlli {

QPushButton* Pulsante(QWidget* genitore, const char* nome, const QString& testo)
{
    auto* b = new QPushButton(testo, genitore);
    b->setObjectName(QLatin1String(nome));
    b->setAutoDefault(false);
    return b;
}

QLabel* Etichetta(QWidget* genitore, const QString& testo, QWidget* amico)
{
    auto* l = new QLabel(testo, genitore);
    l->setBuddy(amico);
    return l;
}

QTableView* GrigliaElenco(QWidget* genitore, const char* nome)
{
    auto* g = new QTableView(genitore);
    g->setObjectName(QLatin1String(nome));
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

QHBoxLayout* RigaPulsanti(std::initializer_list<QPushButton*> pulsanti)
{
    auto* riga = new QHBoxLayout;
    riga->addStretch();
    for (QPushButton* b : pulsanti)
        riga->addWidget(b);
    return riga;
}

QVBoxLayout* ColonnaPulsanti(std::initializer_list<QPushButton*> pulsanti)
{
    auto* colonna = new QVBoxLayout;
    for (QPushButton* b : pulsanti)
        colonna->addWidget(b);
    colonna->addStretch();
    return colonna;
}

}  // namespace Controlli
