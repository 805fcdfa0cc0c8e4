/*
 * Edits a seven-field address block held in another window's line edits, without touching them
 * until the user confirms. The constructor builds its own boxes and fills them from the caller's.
 * OK copies the texts back by position and closes, while Annulla just rejects, so the caller's
 * boxes keep their old texts. Caselle() fixes the order that both copies share.
 */
#include "masterdata/frmIndirizzoSedeLegale.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/modMessaggi.h"
#include "core/ui/Controlli.h"
#include "core/ui/modFinestre.h"
#include "core/ui/TestoMaiuscolo.h"

frmIndirizzoSedeLegale::frmIndirizzoSedeLegale(const QList<QLineEdit*>& campi, QWidget* genitore)
    : QDialog(genitore), m_campi(campi)
{
    setObjectName(QStringLiteral("frmIndirizzoSedeLegale"));
    setWindowTitle(QStringLiteral("Indirizzo sede legale"));
    // The copy loops index m_campi by position up to the seven boxes of Caselle(), so the list
    // must have exactly that length.
    if (m_campi.size() != 7)
        modMessaggi::ErroreInterno(QStringLiteral("Campi della sede legale"));

    const auto casella = [this](const char* nome) {
        auto* t = new QLineEdit(this);
        t->setObjectName(QLatin1String(nome));
        return t;
    };
    txtRagSoc1 = casella("txtRagSoc1");
    txtRagSoc2 = casella("txtRagSoc2");
    txtIndirizzo = casella("txtIndirizzo");
    txtIndirizzo2 = casella("txtIndirizzo2");
    txtCAP = casella("txtCAP");
    txtCitta = casella("txtCitta");
    txtProv = casella("txtProv");
    TestoMaiuscolo(txtProv);

    auto* g = new QGridLayout;
    const auto etichetta = [this, g](const QString& testo, QLineEdit* t, int riga, int colonna) {
        g->addWidget(Controlli::Etichetta(this, testo, t), riga, colonna);
    };
    etichetta(QStringLiteral("Ragione sociale"), txtRagSoc1, 0, 0);
    g->addWidget(txtRagSoc1, 0, 1, 1, 5);
    g->addWidget(txtRagSoc2, 1, 1, 1, 5);
    etichetta(QStringLiteral("Indirizzo"), txtIndirizzo, 2, 0);
    g->addWidget(txtIndirizzo, 2, 1, 1, 5);
    g->addWidget(txtIndirizzo2, 3, 1, 1, 5);
    etichetta(QStringLiteral("C.A.P."), txtCAP, 4, 0);
    g->addWidget(txtCAP, 4, 1);
    etichetta(QStringLiteral("Città"), txtCitta, 4, 2);
    g->addWidget(txtCitta, 4, 3);
    etichetta(QStringLiteral("Prov."), txtProv, 4, 4);
    g->addWidget(txtProv, 4, 5);
    // The town's column takes the spare width when the window grows.
    g->setColumnStretch(3, 1);

    cmdOK = Controlli::Pulsante(this, "cmdOK", QStringLiteral("OK"));
    cmdOK->setDefault(true);
    cmdAnnulla = Controlli::Pulsante(this, "cmdAnnulla", QStringLiteral("Annulla"));
    cmdAiuto = Controlli::Pulsante(this, "cmdAiuto", QStringLiteral("&?"));
    auto* pulsanti = Controlli::RigaPulsanti({cmdOK, cmdAnnulla, cmdAiuto});
    auto* l = new QVBoxLayout(this);
    l->addLayout(g);
    l->addLayout(pulsanti);

    connect(cmdOK, &QPushButton::clicked, this, &frmIndirizzoSedeLegale::cmdOK_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("IndirizzoSedeLegale.htm"));

    const QList<QLineEdit*> mie = Caselle();
    for (int i = 0; i < mie.size(); ++i)
        mie.at(i)->setText(m_campi.at(i)->text());
    resize(420, 190);
}

// The order is the contract with the caller's list: index 4 is the postcode on both sides, so
// reordering here alone would write texts into the wrong boxes.
QList<QLineEdit*> frmIndirizzoSedeLegale::Caselle() const
{
    return {txtRagSoc1, txtRagSoc2, txtIndirizzo, txtIndirizzo2, txtCAP, txtCitta, txtProv};
}

// The pointers in m_campi are not owned here, so the window that holds those boxes must outlive
// this dialog.
void frmIndirizzoSedeLegale::cmdOK_Click()
{
    const QList<QLineEdit*> mie = Caselle();
    for (int i = 0; i < mie.size(); ++i)
        m_campi.at(i)->setText(mie.at(i)->text());
    accept();
}
