/*
 * Asks for an old and a new VAT code and hands both to modCodiciIva, which works on the database
 * of the current context. The constructor fills the two lists from the same source. OK passes the
 * choices on, shows the messages gathered during the run and closes the window only if the routine
 * reports success. The window itself writes no data.
 */
#include "masterdata/frmModificaCodiceIva.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Contesto.h"
#include "core/Record.h"
#include "core/ui/Avvisi.h"
#include "core/ui/Controlli.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modFinestre.h"
#include "core/ui/modScelte.h"
#include "masterdata/modCodiciIva.h"

REGISTRA_FINESTRA(frmModificaCodiceIva)

namespace {

// Wrapping folds the long warnings within the window's width instead of stretching it to one line;
// the parent owns the label.
QLabel* Testo(QWidget* genitore, const QString& testo)
{
    auto* l = new QLabel(testo, genitore);
    l->setWordWrap(true);
    return l;
}

}  // namespace

frmModificaCodiceIva::frmModificaCodiceIva(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmModificaCodiceIva"));
    setWindowTitle(QStringLiteral("Modifica codice I.V.A."));
    cmbIvaVecchio = new QComboBox(this);
    cmbIvaVecchio->setObjectName(QStringLiteral("cmbIvaVecchio"));
    cmbIvaNuovo = new QComboBox(this);
    cmbIvaNuovo->setObjectName(QStringLiteral("cmbIvaNuovo"));
    cmdOK = Controlli::Pulsante(this, "cmdOK", QStringLiteral("OK"));
    cmdOK->setDefault(true);
    cmdAnnulla = Controlli::Pulsante(this, "cmdAnnulla", QStringLiteral("Annulla"));
    cmdHelp = Controlli::Pulsante(this, "cmdHelp", QStringLiteral("&?"));

    auto* l = new QVBoxLayout(this);
    l->addWidget(Testo(this, QStringLiteral("Questo comando permette di modificare il codice I.V.A. degli articoli di magazzino.")));
    l->addWidget(Testo(this, QStringLiteral("IMPORTANTE: questa è una operazione che si rende necessaria solo in circostanze "
                                            "eccezionali, come il cambiamento di aliquota I.V.A. da parte del legislatore. Si "
                                            "raccomanda di consultare la Guida per informazioni approfondite sul funzionamento di "
                                            "questa opzione.")));
    l->addWidget(Testo(this, QStringLiteral("Se Brevix è installato su una rete è necessario che nessun altro computer utilizzi il "
                                            "programma durante questa operazione.")));
    auto* campi = new QFormLayout;
    campi->addRow(QStringLiteral("Vecchio codice I.V.A."), cmbIvaVecchio);
    campi->addRow(QStringLiteral("Nuovo codice I.V.A."), cmbIvaNuovo);
    l->addLayout(campi);
    auto* pulsanti = Controlli::RigaPulsanti({cmdOK, cmdAnnulla, cmdHelp});
    l->addLayout(pulsanti);
    resize(480, 300);

    connect(cmdOK, &QPushButton::clicked, this, &frmModificaCodiceIva::cmdOK_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("ModificaCodiceIva.htm"));

    modScelte::CaricaComboIva(cmbIvaVecchio);
    modScelte::CaricaComboIva(cmbIvaNuovo);
}

// A false result leaves the window open with both choices intact, so the user can change them and
// press OK again.
void frmModificaCodiceIva::cmdOK_Click()
{
    // An index below zero means that nothing is selected; the missing code then reaches the
    // routine as a null QVariant.
    const auto scelto = [](QComboBox* lista) { return lista->currentIndex() < 0 ? QVariant() : lista->currentData(); };
    setCursor(Qt::WaitCursor);
    DomandeUtente domande;
    Esiti esiti;
    const bool fatto = modCodiciIva::ModificaCodiceIvaArticoli(Contesto::Corrente().Db(), domande, esiti, scelto(cmbIvaVecchio),
                                                               scelto(cmbIvaNuovo));
    // The wait cursor set on this window ends before the messages are shown, so the user does not
    // read them under a busy pointer.
    unsetCursor();
    // The messages are shown on failure as well as on success, before the window may close.
    avvisi::Mostra(esiti);
    if (fatto)
        accept();
}
