/*
 * Builds the panel of printer list, orientation buttons and sheet picture, and turns its state
 * into settings of the current printer. The constructor reads StampanteCorrente once to fill the
 * controls; from then on the choices live only in the widgets. Nothing goes back to
 * StampanteCorrente until Applica is called, so a window that closes without calling it changes
 * nothing.
 */
#include "core/ui/PannelloStampanti.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/ui/Controlli.h"
#include "platform/ui/StampanteCorrente.h"

namespace {

// A sheet with a few lines of text, upright or lying.
QPixmap Foglio(bool orizzontale)
{
    // The sheet is centred in a 48 by 48 picture: upright it is 32 by 44, which leaves 8 pixels on
    // each side and 2 above and below.
    const QSize dimensione = orizzontale ? QSize(44, 32) : QSize(32, 44);
    QPixmap p(48, 48);
    p.fill(Qt::transparent);
    QPainter pittore(&p);
    const QRect foglio(QPoint((48 - dimensione.width()) / 2, (48 - dimensione.height()) / 2), dimensione);
    pittore.fillRect(foglio, Qt::white);
    pittore.setPen(Qt::black);
    // A one-pixel pen draws one pixel past the width and height given, so the rectangle is shrunk
    // by one to keep the border on the white area.
    pittore.drawRect(foglio.adjusted(0, 0, -1, -1));
    // Upright, the top is 2 and the bottom 45, so lines fall at 8, 13 and so on to 38, seven in
    // all; lying, they run from 14 to 34, five in all.
    for (int y = foglio.top() + 6; y < foglio.bottom() - 4; y += 5)
        pittore.drawLine(foglio.left() + 4, y, foglio.right() - 5, y);
    return p;
}

}  // namespace

PannelloStampanti::PannelloStampanti(QWidget* genitore) : QWidget(genitore)
{
    lbStampanti = new QListWidget(this);
    lbStampanti->setObjectName(QStringLiteral("lbStampanti"));
    lbStampanti->addItems(StampanteCorrente::Elenco());
    // When no entry has exactly the current printer's name, no entry is made current here.
    const auto trovate = lbStampanti->findItems(StampanteCorrente::Nome(), Qt::MatchExactly);
    if (!trovate.isEmpty())
        lbStampanti->setCurrentItem(trovate.constFirst());

    fraOrientamento = new QGroupBox(QStringLiteral("Orientamento"), this);
    fraOrientamento->setObjectName(QStringLiteral("fraOrientamento"));
    optPortrait = new QRadioButton(QStringLiteral("Verticale"), fraOrientamento);
    optPortrait->setObjectName(QStringLiteral("optPortrait"));
    optLandscape = new QRadioButton(QStringLiteral("Orizzontale"), fraOrientamento);
    optLandscape->setObjectName(QStringLiteral("optLandscape"));
    pctIcon = new QLabel(fraOrientamento);
    pctIcon->setObjectName(QStringLiteral("pctIcon"));
    (StampanteCorrente::Orientamento() == StampanteCorrente::Verticale ? optPortrait : optLandscape)->setChecked(true);
    // Drawn by hand the first time, because setChecked does not emit the clicked signal that
    // redraws the picture later.
    MostraFoglio();

    auto* opzioni = new QVBoxLayout;
    opzioni->addWidget(optPortrait);
    opzioni->addWidget(optLandscape);
    auto* orientamento = new QHBoxLayout(fraOrientamento);
    orientamento->addLayout(opzioni);
    orientamento->addWidget(pctIcon);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(Controlli::Etichetta(this, QStringLiteral("Selezionare la stampante da usare:"), lbStampanti));
    l->addWidget(lbStampanti, 1);
    l->addWidget(fraOrientamento);

    connect(optPortrait, &QRadioButton::clicked, this, &PannelloStampanti::MostraFoglio);
    connect(optLandscape, &QRadioButton::clicked, this, &PannelloStampanti::MostraFoglio);
    connect(lbStampanti, &QListWidget::itemDoubleClicked, this, &PannelloStampanti::DoppioClick);
}

void PannelloStampanti::MostraFoglio() { pctIcon->setPixmap(Foglio(optLandscape->isChecked())); }

QString PannelloStampanti::Selezionata() const
{
    // An item can stay current after it has been deselected, so both states are tested.
    const QListWidgetItem* voce = lbStampanti->currentItem();
    return voce && voce->isSelected() ? voce->text() : QString();
}

int PannelloStampanti::Orientamento() const
{
    return optPortrait->isChecked() ? StampanteCorrente::Verticale : StampanteCorrente::Orizzontale;
}

void PannelloStampanti::Applica() const
{
    // The selected entry counts however it was reached, with the mouse or the keyboard.
    const QString scelta = Selezionata();
    // Without a selection the printer's name stays as it is, but the orientation below is still
    // applied.
    if (!scelta.isEmpty())
        StampanteCorrente::ImpostaNome(scelta);
    StampanteCorrente::ImpostaOrientamento(Orientamento());
}
