/*
 * Edits the reverse-charge settings on behalf of the company data window, without writing to the
 * database. The constructor copies the values from that window's hidden boxes, and cmdOK_Click
 * copies them back once the boxes are confirmed; with Annulla they stay as they were. Account
 * boxes are checked by the rule shared with frmDatiDitta. The client is shown by name, while
 * m_idCliFor holds the number that is really handed back, so the two have to be kept in step
 * whenever the name changes.
 */
#include "core/frmDatiReverseCharge.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/CodiciConto.h"
#include "core/Contesto.h"
#include "core/RecordCondivisi.h"
#include "core/frmDatiDitta.h"
#include "core/modLetture.h"
#include "core/modTastiera.h"
#include "core/modTesto.h"
#include "core/ui/CasellaRicerca.h"
#include "core/ui/Controlli.h"
#include "core/ui/FiltroCasella.h"
#include "core/ui/LimiteColonna.h"
#include "core/ui/TestoMaiuscolo.h"
#include "core/ui/modFinestre.h"
#include "core/ui/modScelte.h"

// The company window is both the Qt parent and the reference kept in m_ditta. It must outlive this
// window, since OK writes into its boxes.
frmDatiReverseCharge::frmDatiReverseCharge(frmDatiDitta& ditta) : QDialog(&ditta), m_ditta(ditta)
{
    setObjectName(QStringLiteral("frmDatiReverseCharge"));
    setWindowTitle(QStringLiteral("Dati per reverse charge"));
    const auto casella = [this](const char* nome) {
        auto* t = new QLineEdit(this);
        t->setObjectName(QLatin1String(nome));
        return t;
    };
    const auto descrizione = [this](const char* nome) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(nome));
        return l;
    };
    txtRCRegIVA = casella("txtRCRegIVA");
    filtrocasella::Applica(txtRCRegIVA, [](char16_t t, modTastiera::StatoCasella&) { return modTastiera::SoloCifre(t); });
    txtRCidConto = casella("txtRCidConto");
    lblRCidConto = descrizione("lblDescrRCidConto");
    txtRCidContoCliente = casella("txtRCidContoCliente");
    lblRCidContoCliente = descrizione("lblDescrRCidContoCliente");
    txtCliente = casella("txtCliente");
    TestoMaiuscolo(txtCliente);
    txtRCidContoIvaVendite = casella("txtRCidContoIvaVendite");
    lblRCidContoIvaVendite = descrizione("lblDescrRCidContoIvaVendite");
    txtRCDescrVendita = casella("txtRCDescrVendita");
    txtRCDescrVenditaIncasso = casella("txtRCDescrVenditaIncasso");
    txtRCDescrSenzaIVA = casella("txtRCDescrSenzaIVA");
    namespace C = Colonne::DatiAzienda;
    // The register number and the client are left out: the first is a number, and the second shows
    // a name while the value handed back is the client's number.
    for (const auto& [t, colonna] : {std::pair{txtRCidConto, C::RCidConto}, std::pair{txtRCidContoCliente, C::RCidContoCliente},
                                     std::pair{txtRCidContoIvaVendite, C::RCidContoIvaVendite},
                                     std::pair{txtRCDescrVendita, C::RCDescrVendita},
                                     std::pair{txtRCDescrVenditaIncasso, C::RCDescrVenditaIncasso},
                                     std::pair{txtRCDescrSenzaIVA, C::RCDescrSenzaIva}})
        limitecolonna::Applica(t, colonna);
    // An account code shown whole beside its description, however long that is.
    for (QLineEdit* t : {txtRCidConto, txtRCidContoCliente, txtRCidContoIvaVendite})
        Controlli::LarghezzaPer(t, QStringLiteral("999.999.999"));

    auto* campi = new QFormLayout;
    const auto conDescrizione = [this](QLineEdit* t, QLabel* l) {
        auto* r = new QHBoxLayout;
        r->addWidget(t);
        r->addWidget(l, 1);
        return r;
    };
    campi->addRow(Controlli::Etichetta(this, QStringLiteral("Numero registro I.V.A. vendite"), txtRCRegIVA), txtRCRegIVA);
    campi->addRow(Controlli::Etichetta(this, QStringLiteral("Conto transitorio ricavi"), txtRCidConto), conDescrizione(txtRCidConto, lblRCidConto));
    campi->addRow(Controlli::Etichetta(this, QStringLiteral("Cliente"), txtCliente), txtCliente);
    campi->addRow(Controlli::Etichetta(this, QStringLiteral("Conto cliente"), txtRCidContoCliente),
                  conDescrizione(txtRCidContoCliente, lblRCidContoCliente));
    campi->addRow(Controlli::Etichetta(this, QStringLiteral("Conto I.V.A. vendite"), txtRCidContoIvaVendite),
                  conDescrizione(txtRCidContoIvaVendite, lblRCidContoIvaVendite));
    campi->addRow(Controlli::Etichetta(this, QStringLiteral("Descr. registrazione I.V.A. vendite"), txtRCDescrVendita), txtRCDescrVendita);
    campi->addRow(Controlli::Etichetta(this, QStringLiteral("Descr. incasso I.V.A. vendite"), txtRCDescrVenditaIncasso),
                  txtRCDescrVenditaIncasso);
    campi->addRow(Controlli::Etichetta(this, QStringLiteral("Descr.registrazione senza I.V.A."), txtRCDescrSenzaIVA), txtRCDescrSenzaIVA);

    cmdOK = Controlli::Pulsante(this, "cmdOK", QStringLiteral("OK"));
    cmdOK->setDefault(true);
    cmdAnnulla = Controlli::Pulsante(this, "cmdAnnulla", QStringLiteral("Annulla"));
    cmdHelp = Controlli::Pulsante(this, "cmdHelp", QStringLiteral("&?"));
    auto* tutto = new QVBoxLayout(this);
    tutto->addLayout(campi);
    tutto->addLayout(Controlli::RigaPulsanti({cmdOK, cmdAnnulla, cmdHelp}));
    connect(cmdOK, &QPushButton::clicked, this, &frmDatiReverseCharge::cmdOK_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &frmDatiReverseCharge::cmdAnnulla_Click);
    modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("DatiReverseCharge.htm"));
    // eventFilter treats any watched line edit other than txtCliente as an account box. Adding a
    // box of another kind here would have its text checked as an account code.
    for (QLineEdit* t : {txtCliente, txtRCidConto, txtRCidContoCliente, txtRCidContoIvaVendite})
        t->installEventFilter(this);
    // Leaving the box does not call txtCliente_LostFocus directly: eventFilter goes through
    // Conferma of the search box, which is given the function here.
    CasellaRicerca::Imposta(txtCliente, [this] { return txtCliente_LostFocus(); });

    // The values the firm window holds.
    txtRCRegIVA->setText(ditta.txtRCRegIVA->text());
    for (auto [mio, suo] : {std::pair{txtRCidConto, ditta.txtRCidConto}, std::pair{txtRCidContoCliente, ditta.txtRCidContoCliente},
                            std::pair{txtRCidContoIvaVendite, ditta.txtRCidContoIvaVendite}}) {
        mio->setText(suo->text());
        // The account boxes arrive by setText, without a loss of focus, so their descriptions are
        // looked up at once.
        Descrizione(mio)->setText(conti::DescrizioneCasellaConto(Contesto::Corrente().Db(), mio->text()));
    }
    txtRCDescrVendita->setText(ditta.txtRCDescrVendita->text());
    txtRCDescrVenditaIncasso->setText(ditta.txtRCDescrVenditaIncasso->text());
    txtRCDescrSenzaIVA->setText(ditta.txtRCDescrSenzaIVA->text());
    bool ok = false;
    m_idCliFor = ditta.txtRCidCliFor->text().toInt(&ok);
    // toInt gives 0 when it fails, so without this test a blank box would be taken for client 0
    // instead of no client.
    if (!ok)
        m_idCliFor = -1;
    if (m_idCliFor != -1) {
        txtCliente->setText(modLetture::NomeCliFor(Contesto::Corrente().Db(), m_idCliFor));
        // Records that the name now in the box belongs to this number. Leaving the box untouched
        // then passes SceltaGiaPresa and opens no new search.
        modScelte::SceltaPresa(txtCliente, m_idCliFor);
    }
    txtRCRegIVA->setFocus();
}

// The last label is also the answer for any box not named above, so a fourth account box needs its
// own case or its description would appear beside the VAT account.
QLabel* frmDatiReverseCharge::Descrizione(QLineEdit* conto) const
{
    if (conto == txtRCidConto)
        return lblRCidConto;
    if (conto == txtRCidContoCliente)
        return lblRCidContoCliente;
    return lblRCidContoIvaVendite;
}

bool frmDatiReverseCharge::ContoLostFocus(QLineEdit* casella) { return frmDatiDitta::ControllaConto(casella, Descrizione(casella)); }

// Turns the typed name into a client number and returns false when the box cannot be left. Blank
// means no client and is accepted. A name already matched, say to client 42, passes without a
// search. Other text goes to ScegliCliente: a choice replaces both the name and the number, while
// no choice resets the number to -1 and returns the focus to the box.
bool frmDatiReverseCharge::txtCliente_LostFocus()
{
    if (modTesto::StringaVuota(txtCliente->text())) {
        m_idCliFor = -1;
        return true;
    }
    if (m_idCliFor != -1 && modScelte::SceltaGiaPresa(txtCliente, m_idCliFor))
        return true;
    if (const modScelte::CliForScelto scelto = modScelte::ScegliCliente(txtCliente->text(), false)) {
        m_idCliFor = scelto->idCliFor;
        // The box takes the client's usual name in place of the text searched for, and SceltaPresa
        // follows so that it is this final name which counts as matched.
        txtCliente->setText(scelto->nomeAbituale);
        modScelte::SceltaPresa(txtCliente, scelto->idCliFor);
        return true;
    }
    m_idCliFor = -1;
    txtCliente->setFocus();
    return false;
}

// Nothing is copied until the boxes are confirmed, so a refusal keeps this window open and the
// company window's values whole. The copies are plain text; the company window turns them into
// numbers in its own DaControlli.
void frmDatiReverseCharge::cmdOK_Click()
{
    if (!ConfermaCaselle(this))
        return;
    m_ditta.txtRCRegIVA->setText(txtRCRegIVA->text());
    m_ditta.txtRCidConto->setText(txtRCidConto->text());
    m_ditta.txtRCidContoCliente->setText(txtRCidContoCliente->text());
    // A blank name wins over the number still remembered: with client 42 chosen and the name then
    // cleared, "-1" is handed back even if m_idCliFor still holds 42.
    m_ditta.txtRCidCliFor->setText(QString::number(modTesto::StringaVuota(txtCliente->text()) ? -1 : m_idCliFor));
    m_ditta.txtRCidContoIvaVendite->setText(txtRCidContoIvaVendite->text());
    m_ditta.txtRCDescrVendita->setText(txtRCDescrVendita->text());
    m_ditta.txtRCDescrVenditaIncasso->setText(txtRCDescrVenditaIncasso->text());
    m_ditta.txtRCDescrSenzaIVA->setText(txtRCDescrSenzaIVA->text());
    accept();
}

// The checks are skipped when the focus has gone to cmdAnnulla, so a wrong client or account does
// not stand in the way of cancelling. Their results are not used here, because each check puts the
// focus back by itself. The event always goes on to QDialog.
bool frmDatiReverseCharge::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (modScelte::CasellaLasciata(evento) && focusWidget() != cmdAnnulla) {
        if (oggetto == txtCliente)
            CasellaRicerca::Di(txtCliente)->Conferma();
        else if (auto* conto = qobject_cast<QLineEdit*>(oggetto))
            ContoLostFocus(conto);
    }
    return QDialog::eventFilter(oggetto, evento);
}
