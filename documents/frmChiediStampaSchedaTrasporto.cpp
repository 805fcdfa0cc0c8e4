/*
 * Gives modSchedaTrasporto a window for its question about printing the transport card and a way
 * to start jobs on the current printer. Both are installed as callbacks during static
 * initialisation. When asked, ChiediConFinestra pushes whether the commissioner is missing, opens
 * the window by name and pops the answer, which cmdStampa_Click or done() has left on
 * StackParametri. The answer is two values for printing and one for not printing, so both ends
 * must agree on that.
 */
#include "documents/frmChiediStampaSchedaTrasporto.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/StackParametri.h"
#include "core/ui/Controlli.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modFinestre.h"
#include "documents/modSchedaTrasporto.h"
#include "platform/ui/StampanteCorrente.h"

REGISTRA_FINESTRA(frmChiediStampaSchedaTrasporto)

namespace {

// The card's question through this window, and its job on the current printer.
modSchedaTrasporto::RispostaScheda ChiediConFinestra(bool committenteMancante)
{
    StackParametri::Push(committenteMancante);
    RegistroFinestre::Apri(QStringLiteral("frmChiediStampaSchedaTrasporto"));
    modSchedaTrasporto::RispostaScheda r;
    r.Stampa = StackParametri::Pop().toBool();
    // The text lies under the Boolean only when that is true; popping it after a false would take
    // a value that belongs to another exchange.
    if (r.Stampa)
        r.Committente = StackParametri::Pop().toString();
    return r;
}

// The comma expression exists for its two calls, which run while this constant is initialised; its
// value is just the final true. The order of initialisation between source files is not fixed, so
// these calls must not count on statics of other files being ready.
const bool installata = (modSchedaTrasporto::ImpostaDomanda(ChiediConFinestra),
                         modSchedaTrasporto::ImpostaNuovoLavoro([](const QString& titolo) { return StampanteCorrente::NuovoLavoro(titolo); }),
                         true);

}  // namespace

frmChiediStampaSchedaTrasporto::frmChiediStampaSchedaTrasporto(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmChiediStampaSchedaTrasporto"));
    setWindowTitle(QStringLiteral("Stampa scheda di trasporto"));
    m_mancante = StackParametri::Pop().toBool();
    lblDomanda = new QLabel(QStringLiteral("Vuoi stampare la scheda di trasporto?"), this);
    lblDomanda->setObjectName(QStringLiteral("lblDomanda"));
    lblCommittente = new QLabel(QStringLiteral("Non sono stati specificati i dati del committente. E' possibile lasciarli vuoti o "
                                               "utilizzare i dati del cliente del documento di trasporto."),
                                this);
    lblCommittente->setObjectName(QStringLiteral("lblCommittente"));
    lblCommittente->setWordWrap(true);
    frCommittente = new QGroupBox(this);
    frCommittente->setObjectName(QStringLiteral("frCommittente"));
    optLasciaVuoto = new QRadioButton(QStringLiteral("Lascia vuoti i dati del committente"), frCommittente);
    optLasciaVuoto->setObjectName(QStringLiteral("optLasciaVuoto"));
    optStampaDatiCliente = new QRadioButton(QStringLiteral("Stampa i dati del cliente"), frCommittente);
    optStampaDatiCliente->setObjectName(QStringLiteral("optStampaDatiCliente"));
    auto* scelte = new QVBoxLayout(frCommittente);
    scelte->addWidget(optLasciaVuoto);
    scelte->addWidget(optStampaDatiCliente);
    // One option is chosen from the start, so printing without touching the frame leaves the
    // commissioner data as they are.
    optLasciaVuoto->setChecked(true);
    cmdStampa = Controlli::Pulsante(this, "cmdStampa", QStringLiteral("Stampa"));
    cmdStampa->setDefault(true);
    cmdNonStampare = Controlli::Pulsante(this, "cmdNonStampare", QStringLiteral("Non stampare"));
    auto* tutto = new QVBoxLayout(this);
    tutto->addWidget(lblDomanda);
    tutto->addWidget(lblCommittente);
    tutto->addWidget(frCommittente);
    tutto->addLayout(Controlli::RigaPulsanti({cmdStampa, cmdNonStampare}));
    connect(cmdStampa, &QPushButton::clicked, this, &frmChiediStampaSchedaTrasporto::cmdStampa_Click);
    connect(cmdNonStampare, &QPushButton::clicked, this, &frmChiediStampaSchedaTrasporto::cmdNonStampare_Click);
    // The explanation and the two options appear only when commissioner data are missing;
    // otherwise the window is reduced to the question and its buttons.
    lblCommittente->setVisible(m_mancante);
    frCommittente->setVisible(m_mancante);
    if (m_mancante) {
        lblCommittente->setMinimumWidth(420);
        optLasciaVuoto->setFocus();
    } else {
        // 1875 twips: the question and the buttons only.
        setFixedHeight(1875 / modFinestre::TwipPerPixel);
        cmdStampa->setFocus();
    }
}

void frmChiediStampaSchedaTrasporto::cmdStampa_Click()
{
    // The text goes first and the Boolean last, so that the Boolean is popped first. "C" needs
    // both a missing commissioner and the client option; with m_mancante false the hidden options
    // have no say and the text is "V".
    StackParametri::Push(m_mancante && optStampaDatiCliente->isChecked() ? QStringLiteral("C") : QStringLiteral("V"));
    StackParametri::Push(true);
    // Set before accept(), which runs done(): otherwise done() would push a false on top of this
    // answer.
    m_risposto = true;
    accept();
}

void frmChiediStampaSchedaTrasporto::done(int risultato)
{
    // "Non stampare" and the close box answer the same.
    if (!m_risposto) {
        // A single false with no text under it is the whole answer. The flag then keeps a repeated
        // call from pushing another.
        StackParametri::Push(false);
        m_risposto = true;
    }
    QDialog::done(risultato);
}
