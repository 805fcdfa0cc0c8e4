/*
 * Asks for the cash received and the discount on a sale and hands both back through
 * StackParametri. Chiedi pushes the total and opens the window by name, the constructor pops the
 * total, cmdOk_Click checks the typed amounts into m_esito, and done() pushes the two results that
 * Chiedi then pops. The pushes and pops have to stay matched in number and order on both sides.
 */
#include "documents/frmChiediContante.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Contesto.h"
#include "core/StackParametri.h"
#include "core/modTastiera.h"
#include "core/ui/Avvisi.h"
#include "core/ui/Controlli.h"
#include "core/ui/FiltroCasella.h"
#include "core/ui/RegistroFinestre.h"
#include "platform/ui/Modale.h"

REGISTRA_FINESTRA(frmChiediContante)

frmChiediContante::frmChiediContante(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmChiediContante"));
    setWindowTitle(QStringLiteral("Contante"));
    m_totale = StackParametri::Pop().value<Importo>();
    const QString moneta = Contesto::Corrente().Opzioni.MonetaDefault;

    txtContanti = new QLineEdit(this);
    txtContanti->setObjectName(QStringLiteral("txtContanti"));
    txtSconto = new QLineEdit(this);
    txtSconto->setObjectName(QStringLiteral("txtSconto"));
    for (QLineEdit* casella : {txtContanti, txtSconto}) {
        casella->setAlignment(Qt::AlignRight);
        // The filter is used long after the constructor has returned, so moneta is captured by
        // value.
        filtrocasella::Applica(casella, [moneta](char16_t tasto, modTastiera::StatoCasella& stato) {
            return modTastiera::ImportoKeyPress(tasto, stato, moneta);
        });
    }
    // The cash box proposes the whole total and is selected at the end, so typing replaces it; the
    // discount starts empty.
    txtContanti->setText(VenditaDettaglio::TestoTotaleContante(m_totale, moneta));
    cmdOk = Controlli::Pulsante(this, "cmdOk", QStringLiteral("OK"));
    cmdOk->setDefault(true);
    cmdAbort = Controlli::Pulsante(this, "cmdAbort", QStringLiteral("Annulla"));

    auto* campi = new QFormLayout;
    campi->addRow(Controlli::Etichetta(this, QStringLiteral("Importo contanti"), txtContanti), txtContanti);
    campi->addRow(Controlli::Etichetta(this, QStringLiteral("Sconto"), txtSconto), txtSconto);
    auto* principale = new QVBoxLayout(this);
    principale->addLayout(campi);
    principale->addLayout(Controlli::RigaPulsanti({cmdOk, cmdAbort}));

    connect(cmdOk, &QPushButton::clicked, this, &frmChiediContante::cmdOk_Click);
    connect(cmdAbort, &QPushButton::clicked, this, &QDialog::reject);
    txtContanti->setFocus();
    txtContanti->selectAll();
}

// m_esito is assigned only after the check has passed, so a refused entry followed by Annulla
// leaves it at its initial amounts.
void frmChiediContante::cmdOk_Click()
{
    VenditaDettaglio::Contante esito;
    const Esiti e = VenditaDettaglio::ControllaContante(m_totale, txtContanti->text(), txtSconto->text(), esito);
    if (!e.Valido()) {
        avvisi::Mostra(e);
        // Any field name other than txtSconto, or none, sends the user back to the cash box.
        QLineEdit* casella = e.CampoFuoco() == u"txtSconto" ? txtSconto : txtContanti;
        casella->setFocus();
        casella->selectAll();
        return;
    }
    m_esito = esito;
    accept();
}

void frmChiediContante::done(int risultato)
{
    // One pair of results per window, even if done() runs again: a second pair would stay on the
    // stack and be popped by the next reader.
    if (!m_spinto) {
        // The caller pops the cash first.
        StackParametri::Push(QVariant::fromValue(m_esito.Sconto));
        StackParametri::Push(QVariant::fromValue(m_esito.Contanti));
        m_spinto = true;
    }
    QDialog::done(risultato);
}

VenditaDettaglio::Contante frmChiediContante::Chiedi(const Importo& totale, QWidget* genitore)
{
    StackParametri::Push(QVariant::fromValue(totale));
    RegistroFinestre::Apri(QStringLiteral("frmChiediContante"), genitore);
    VenditaDettaglio::Contante c;
    // With cash 50 and discount 2, done() pushes 2 and then 50, so the first pop here gives the
    // cash.
    c.Contanti = StackParametri::Pop().value<Importo>();
    c.Sconto = StackParametri::Pop().value<Importo>();
    return c;
}
