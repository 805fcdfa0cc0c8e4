#include "core/ui/FinestraGuida.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {
QPointer<FinestraGuida> aperta;
}

FinestraGuida::FinestraGuida(QWidget* genitore) : QDialog(genitore)
{
    // Not a work window: its place is not saved and it has no topic of its own.
    setObjectName(QStringLiteral("FinestraGuida"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Guida in linea"));
    pagina = new QTextBrowser(this);
    pagina->setObjectName(QStringLiteral("Pagina"));
    pagina->setOpenLinks(true);
    pagina->setOpenExternalLinks(false);
    cmdIndice = new QPushButton(QStringLiteral("Indice"), this);
    cmdIndice->setObjectName(QStringLiteral("cmdIndice"));
    cmdIndietro = new QPushButton(QStringLiteral("Indietro"), this);
    cmdIndietro->setObjectName(QStringLiteral("cmdIndietro"));
    cmdIndietro->setEnabled(false);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(cmdIndice);
    pulsanti->addWidget(cmdIndietro);
    pulsanti->addStretch();
    auto* l = new QVBoxLayout(this);
    l->addLayout(pulsanti);
    l->addWidget(pagina);
    resize(640, 520);
    connect(cmdIndice, &QPushButton::clicked, this, [this] { pagina->setSource(QUrl::fromLocalFile(indice)); });
    connect(cmdIndietro, &QPushButton::clicked, pagina, &QTextBrowser::backward);
    connect(pagina, &QTextBrowser::backwardAvailable, cmdIndietro, &QPushButton::setEnabled);
}

FinestraGuida* FinestraGuida::Mostra(const QString& file, const QString& indice)
{
    // A work window shown modally blocks every other window: the help window then opens as one
    // of its own, above it and able to take input.
    QWidget* sopra = QApplication::activeModalWidget();
    if (aperta && aperta->parentWidget() != sopra) {
        aperta->close();
        aperta = nullptr;
    }
    if (!aperta)
        aperta = new FinestraGuida(sopra);
    aperta->indice = indice;
    aperta->pagina->setSource(QUrl::fromLocalFile(file));
    aperta->show();
    aperta->raise();
    aperta->activateWindow();
    return aperta;
}

FinestraGuida* FinestraGuida::Aperta() { return aperta; }
