/*
 * Collects a rise or a cut, as a percentage or a euro amount, and applies it to the purchase
 * costs, sale prices or both of a list of articles. The base window supplies the body layout and
 * the Cancel button, and the constructor adds the choices to it. On OK the choices become a signed
 * Variazione, an Ambito and a supplier id, and the same choices are spelled out in a confirmation
 * sentence. ModificaMassiva::Esegui asks that question and runs mm::ModificaCosti, and the handler
 * picks the closing message from both results.
 */
#include "warehouse/frmModificaCostoArticoli.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/Contesto.h"
#include "core/modMessaggi.h"
#include "core/ui/Controlli.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modFinestre.h"
#include "warehouse/modModificheMassive.h"
#include "warehouse/ui/CaselleMagazzino.h"
#include "warehouse/ui/ModificaMassiva.h"

namespace mm = modModificheMassive;

REGISTRA_FINESTRA(frmModificaCostoArticoli)

using CaselleMagazzino::Opzione;

frmModificaCostoArticoli::frmModificaCostoArticoli(QWidget* genitore)
    : Finestra(genitore, QStringLiteral("frmModificaCostoArticoli"), QStringLiteral("Modifica costi e prezzi articoli"),
               QStringLiteral("ModificaCostiPrezziArticoli.htm"))
{
    optAumento = Opzione(this, "optAumento", QStringLiteral("Aumento"));
    optDiminuisco = Opzione(this, "optDiminuisco", QStringLiteral("Diminuisco"));
    optCostiEPrezzi = Opzione(this, "optCostiEPrezzi", QStringLiteral("Costi di acquisto e prezzi di vendita"));
    optSoloCosti = Opzione(this, "optSoloCosti", QStringLiteral("Solo i costi di acquisto"));
    optSoloPrezzi = Opzione(this, "optSoloPrezzi", QStringLiteral("Solo i prezzi di vendita"));
    optPercento = Opzione(this, "optPercento", QStringLiteral("del"));
    optEuro = Opzione(this, "optEuro", QStringLiteral("di"));
    txtPerc = ModificaMassiva::CasellaNumero(this, "txtPerc", 3, 2);
    txtEuro = ModificaMassiva::CasellaNumero(this, "txtEuro", 9, 2);
    txtFornitore = ModificaMassiva::CasellaFornitoreTesto(this);
    m_fornitore = new ModificaMassiva::CasellaFornitore(txtFornitore, cmdAbort);

    // Frames a set of radio buttons and makes them exclude one another. Adding a button to the
    // frame's layout also reparents it to the frame, and the button group belongs to the frame
    // too, so both are destroyed with it.
    const auto gruppo = [this](std::initializer_list<QRadioButton*> opzioni) {
        auto* g = new QFrame(this);
        g->setFrameShape(QFrame::StyledPanel);
        auto* v = new QVBoxLayout(g);
        auto* esclusivi = new QButtonGroup(g);
        for (QRadioButton* o : opzioni) {
            v->addWidget(o);
            esclusivi->addButton(o);
        }
        return g;
    };
    QVBoxLayout* principale = Corpo();
    auto* scelte = new QHBoxLayout;
    scelte->addWidget(gruppo({optAumento, optDiminuisco}));
    scelte->addWidget(gruppo({optCostiEPrezzi, optSoloCosti, optSoloPrezzi}));
    principale->addLayout(scelte);
    auto* importi = new QGridLayout;
    // This pair sits in the grid beside its amount boxes and not in a frame, so it gets its own
    // group, owned by the window.
    auto* esclusivi = new QButtonGroup(this);
    esclusivi->addButton(optPercento);
    esclusivi->addButton(optEuro);
    importi->addWidget(optPercento, 0, 0);
    importi->addWidget(txtPerc, 0, 1);
    importi->addWidget(new QLabel(QStringLiteral("%"), this), 0, 2);
    importi->addWidget(optEuro, 1, 0);
    importi->addWidget(txtEuro, 1, 1);
    importi->addWidget(new QLabel(QStringLiteral("euro"), this), 1, 2);
    m_lblFornitore = Controlli::Etichetta(this, QStringLiteral("Fornitore"), txtFornitore);
    importi->addWidget(m_lblFornitore, 2, 0);
    importi->addWidget(txtFornitore, 2, 1, 1, 2);
    importi->setColumnStretch(3, 1);
    principale->addLayout(importi);

    optAumento->setChecked(true);
    optCostiEPrezzi->setChecked(true);
    optPercento->setChecked(true);
    // Set by hand because optPercento was checked before the toggled handler below was connected,
    // so that handler has not run yet.
    txtEuro->setEnabled(false);
    // One connection serves both buttons: they are exclusive, so choosing optEuro unchecks
    // optPercento and fires this with false, which enables txtEuro and disables txtPerc.
    connect(optPercento, &QRadioButton::toggled, this, [this](bool si) {
        txtPerc->setEnabled(si);
        txtEuro->setEnabled(!si);
    });
    for (QRadioButton* o : {optCostiEPrezzi, optSoloCosti, optSoloPrezzi})
        connect(o, &QRadioButton::clicked, this, &frmModificaCostoArticoli::ImpostaVisibilitaFornitore);
    // The clicked signal comes from user action and not from setChecked, so the starting state
    // needs this direct call.
    ImpostaVisibilitaFornitore();
    Completa();
    txtPerc->setFocus();
}

// The supplier matters only when costs are changed, so its label and box disappear together for
// the prices-only choice.
void frmModificaCostoArticoli::ImpostaVisibilitaFornitore()
{
    m_lblFornitore->setVisible(!optSoloPrezzi->isChecked());
    txtFornitore->setVisible(!optSoloPrezzi->isChecked());
}

// Checks the input, builds the change and runs it. Nothing is written before the user confirms; a
// missing amount or a refused confirmation leaves the window open with its choices.
void frmModificaCostoArticoli::cmdOk_Click()
{
    // With prices only the supplier box is hidden, so its content is not verified and cannot block
    // the operation.
    if (!optSoloPrezzi->isChecked() && !m_fornitore->Verifica())
        return;
    const bool percento = optPercento->isChecked();
    QLineEdit* casella = percento ? txtPerc : txtEuro;
    if (casella->text().trimmed().isEmpty()) {
        modMessaggi::Messaggio(percento ? mm::TestoPercentualeMancante() : mm::TestoImportoMancante());
        casella->setFocus();
        return;
    }
    const bool aumento = optAumento->isChecked();
    // The boxes hold an amount and the radio button gives its direction, so the sign is applied
    // here: 10 with optDiminuisco becomes -10.
    decimale::Numero valore = mm::ValoreCasella(casella->text());
    if (!aumento)
        valore.cifre = -valore.cifre;
    // The first member carries the percentage and the second the euro amount; the unused one stays
    // default. A 10 percent cut is {-10, {}}, a rise of 5 euro is {{}, 5}.
    const mm::Variazione v = percento ? mm::Variazione{valore, {}} : mm::Variazione{{}, valore};
    const mm::Ambito ambito = optSoloCosti->isChecked()    ? mm::Ambito::SoloCosti
                              : optSoloPrezzi->isChecked() ? mm::Ambito::SoloPrezzi
                                                           : mm::Ambito::CostiEPrezzi;
    // For prices only, -1 is passed in place of an id, even if a supplier was entered before the
    // box was hidden.
    const qint64 fornitore = ambito == mm::Ambito::SoloPrezzi ? -1 : m_fornitore->Id();
    // Read once, so the count shown in the confirmation and the list handed to ModificaCosti are
    // the same.
    const QStringList codici = ModificaMassiva::Codici(this);
    // For a 10 percent rise on costs only this gives "Questa operazione aumenterà del 10% solo i
    // costi di acquisto di ". The open ending is deliberate input for TestoConferma, which also
    // receives the number of articles.
    const QString inizio = QStringLiteral("Questa operazione ")
                           + (aumento ? QStringLiteral("aumenterà ") : QStringLiteral("diminuirà "))
                           + (percento ? QStringLiteral("del ") + casella->text() + QStringLiteral("% ")
                                       : QStringLiteral("di ") + casella->text() + QStringLiteral(" euro "))
                           + (ambito == mm::Ambito::CostiEPrezzi ? QStringLiteral("sia i costi di acquisto che i prezzi di vendita ")
                              : ambito == mm::Ambito::SoloCosti  ? QStringLiteral("solo i costi di acquisto ")
                                                                 : QStringLiteral("solo i prezzi di vendita "))
                           + QStringLiteral("di ");
    // Filled by the write lambda; it keeps this starting value if the lambda does not run, which
    // is why fatto is examined as well.
    mm::EsitoCosti esito = mm::EsitoCosti::Modificati;
    const auto fatto = ModificaMassiva::Esegui(
        this,
        mm::TestoConferma(inizio, codici.size(), QStringLiteral("Premere SI per procedere con la modifica, premere NO per interrompere l'operazione.")),
        [&](modErroriCondivisione::Scrittura& s) { esito = mm::ModificaCosti(s, Contesto::Corrente(), codici, ambito, v, fornitore); });
    if (fatto == ModificaMassiva::Esito::NonConfermata)
        return;
    // Tested before Fatta so that a run reporting negative values shows its own message and not
    // the success one. Both cases close the window, while the last branch leaves it open for
    // another try.
    if (esito == mm::EsitoCosti::Negativi) {
        modMessaggi::Messaggio(mm::TestoNegativi());
        accept();
    } else if (fatto == ModificaMassiva::Esito::Fatta) {
        modMessaggi::Notifica(mm::TestoCostiModificati());
        accept();
    } else {
        modMessaggi::Notifica(mm::TestoCostiNonModificati());
    }
}
