#include "core/frmImpostaStampante.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/Controlli.h"
#include "core/ui/PannelloStampanti.h"
#include "core/ui/RegistroFinestre.h"

REGISTRA_FINESTRA(frmImpostaStampante)

frmImpostaStampante::frmImpostaStampante(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmImpostaStampante"));
    setWindowTitle(QStringLiteral("Imposta stampante"));

    pannello = new PannelloStampanti(this);
    pannello->fraOrientamento->setEnabled(false);
    auto* nota = new QLabel(QStringLiteral("Orientamento disabilitato perché si perde dopo la prima stampa"), this);
    nota->setObjectName(QStringLiteral("lblOrientamento"));
    nota->setWordWrap(true);

    cmdOK = Controlli::Pulsante(this, "cmdOK", QStringLiteral("OK"));
    cmdOK->setDefault(true);
    cmdAnnulla = Controlli::Pulsante(this, "cmdAnnulla", QStringLiteral("Annulla"));

    auto* sinistra = new QVBoxLayout;
    sinistra->addWidget(pannello, 1);
    sinistra->addWidget(nota);
    auto* principale = new QHBoxLayout(this);
    principale->addLayout(sinistra, 1);
    principale->addLayout(Controlli::ColonnaPulsanti({cmdOK, cmdAnnulla}));
    resize(440, 300);

    connect(cmdOK, &QPushButton::clicked, this, &frmImpostaStampante::cmdOK_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(pannello, &PannelloStampanti::DoppioClick, this, &frmImpostaStampante::cmdOK_Click);
    pannello->lbStampanti->setFocus();
}

void frmImpostaStampante::cmdOK_Click()
{
    pannello->Applica();
    accept();
}
