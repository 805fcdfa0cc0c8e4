/*
 * Drives a price-list import in two steps that share one window. Phase 1 checks the named file,
 * shows what it learned and reveals the import options, while locking the file name. Phase 2 reads
 * the options, opens the same file and runs modMetel::Importa inside a write unit, reporting
 * progress in lblSituazione. Between the two steps the state lives in the disabled name box and in
 * m_conSigla, so phase 2 depends on phase 1 having succeeded; its button stays hidden until then.
 */
#include "warehouse/frmLeggiMetel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Contesto.h"
#include "core/modDatabase.h"
#include "core/modErroriCondivisione.h"
#include "core/modMessaggi.h"
#include "core/ui/Controlli.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/DimensioneFinestre.h"
#include "core/ui/modFinestre.h"
#include "core/ui/modScelte.h"
#include "platform/ui/Modale.h"
#include "warehouse/modMetel.h"

REGISTRA_FINESTRA(frmLeggiMetel)

frmLeggiMetel::frmLeggiMetel(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmLeggiMetel"));
    setWindowTitle(QStringLiteral("Importazione listino METEL"));
    modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("ImportazioneListinoMetel.htm"));

    txtFilnam = new QLineEdit(this);
    txtFilnam->setObjectName(QStringLiteral("txtFilnam"));
    cmdSfoglia = Controlli::Pulsante(this, "cmdSfoglia", QStringLiteral("Sfoglia..."));
    lblInfo = new QLabel(QStringLiteral("Informazioni sul listino:"), this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    txtInfo = new QPlainTextEdit(this);
    txtInfo->setObjectName(QStringLiteral("txtInfo"));
    txtInfo->setReadOnly(true);
    txtInfo->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Width and height follow the font instead of fixed pixels. With a W 14 pixels wide the
    // minimum width is 70 * 14 / 2 = 490; with a line spacing of 16 the height is 16 * 6 + 12 =
    // 108, room for about six lines.
    txtInfo->setMinimumWidth(txtInfo->fontMetrics().horizontalAdvance(QString(70, u'W')) / 2);
    txtInfo->setFixedHeight(txtInfo->fontMetrics().lineSpacing() * 6 + 12);
    cmbIva = new QComboBox(this);
    cmbIva->setObjectName(QStringLiteral("cmbIva"));
    lblIVA = Controlli::Etichetta(this, QStringLiteral("I.V.A."), cmbIva);
    lblIVA->setObjectName(QStringLiteral("lblIVA"));
    chkAggiornaCostiFornitori = new QCheckBox(QStringLiteral("Aggiorna costi fornitori"), this);
    chkAggiornaCostiFornitori->setObjectName(QStringLiteral("chkAggiornaCostiFornitori"));
    lblSituazione = new QLabel(this);
    lblSituazione->setObjectName(QStringLiteral("lblSituazione"));
    cmdFase1 = Controlli::Pulsante(this, "cmdFase1", QStringLiteral("Fase 1: Lettura informazioni"));
    cmdFase2 = Controlli::Pulsante(this, "cmdFase2", QStringLiteral("Fase 2: Importazione listino"));
    cmdAnnulla = Controlli::Pulsante(this, "cmdAnnulla", QStringLiteral("Annulla"));
    cmdHelp = Controlli::Pulsante(this, "cmdHelp", QStringLiteral("&?"));
    auto* avvertenza = new QLabel(QStringLiteral("ATTENZIONE: si raccomanda di effettuare le copie di sicurezza dei dati prima di "
                                                 "procedere. E' possibile consultare la Guida (pulsante ?) per ottenere "
                                                 "informazioni più approfondite."),
                                  this);
    avvertenza->setWordWrap(true);

    auto* v = new QVBoxLayout(this);
    v->addWidget(avvertenza);
    v->addWidget(Controlli::Etichetta(this, QStringLiteral("Nome file listino"), txtFilnam));
    auto* file = new QHBoxLayout;
    file->addWidget(txtFilnam, 1);
    file->addWidget(cmdSfoglia);
    v->addLayout(file);
    v->addWidget(lblInfo);
    v->addWidget(txtInfo);
    auto* iva = new QHBoxLayout;
    iva->addWidget(lblIVA);
    iva->addWidget(cmbIva, 1);
    v->addLayout(iva);
    v->addWidget(chkAggiornaCostiFornitori);
    v->addWidget(lblSituazione);
    v->addLayout(Controlli::RigaPulsanti({cmdFase1, cmdFase2, cmdAnnulla, cmdHelp}));

    connect(cmdSfoglia, &QPushButton::clicked, this, &frmLeggiMetel::cmdSfoglia_Click);
    connect(cmdFase1, &QPushButton::clicked, this, &frmLeggiMetel::cmdFase1_Click);
    connect(cmdFase2, &QPushButton::clicked, this, &frmLeggiMetel::cmdFase2_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &QDialog::reject);

    modFinestre::CaricaForm(this, false);
    modScelte::CaricaComboIva(cmbIva);
    // Everything that belongs to phase 2 starts hidden. The same list is made visible again in
    // cmdFase1_Click, so a widget added to one list must be added to the other.
    for (QWidget* w : std::initializer_list<QWidget*>{lblInfo, txtInfo, cmdFase2, lblIVA, cmbIva, chkAggiornaCostiFornitori})
        w->setVisible(false);
    lblSituazione->clear();
    cmdFase1->setDefault(true);
    txtFilnam->setFocus();
}

// Cancelling the file dialog leaves the name already in the box untouched. The name may also be
// typed by hand, since phase 1 checks whatever the box holds.
void frmLeggiMetel::cmdSfoglia_Click()
{
    QFileDialog dialogo(this);
    dialogo.setObjectName(QStringLiteral("dlgListino"));
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setNameFilter(QStringLiteral("Tutti i file (*)"));
    if (Modale::Mostra(&dialogo) == QDialog::Accepted && !dialogo.selectedFiles().isEmpty())
        txtFilnam->setText(dialogo.selectedFiles().constFirst());
}

// Runs the check and switches the window to phase 2. A failed check returns before any widget is
// shown or disabled, so the user can choose another file and press the same button again.
void frmLeggiMetel::cmdFase1_Click()
{
    lblSituazione->setText(modMetel::TestoControllo());
    // Controlla runs on this thread and the event loop gets no turn before it returns, so without
    // an immediate repaint the notice would never be seen: the label is cleared right after.
    lblSituazione->repaint();
    const modMetel::Controllo c = modMetel::Controlla(txtFilnam->text());
    lblSituazione->clear();
    if (!c.Valido()) {
        modMessaggi::Messaggio(c.errore);
        if (c.fuocoNome)
            txtFilnam->setFocus();
        return;
    }
    // The copy is needed because replace works in place and c is const. CR LF pairs become single
    // newlines for the text box.
    txtInfo->setPlainText(QString(c.informazioni).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // Kept for phase 2, which passes it on as an import option without running the check again.
    m_conSigla = c.ConSigla();
    // A warning, unlike an error, does not stop the passage to phase 2.
    if (!c.avviso.isEmpty())
        modMessaggi::Notifica(c.avviso);
    for (QWidget* w : std::initializer_list<QWidget*>{lblInfo, txtInfo, cmdFase2, lblIVA, cmbIva, chkAggiornaCostiFornitori})
        w->setVisible(true);
    // From here the name cannot change, so phase 2 opens the path that was checked. Cancel stays
    // enabled and is the way out if the wrong file was chosen.
    for (QWidget* w : std::initializer_list<QWidget*>{cmdFase1, txtFilnam, cmdSfoglia})
        w->setEnabled(false);
    // The window grows to show what was hidden.
    layout()->activate();
    // The layout was activated first so that sizeHint counts the widgets just shown. The window
    // never shrinks: at height 300 with a hint of 420 it asks for 420, while at height 500 it
    // keeps 500.
    modFinestre::Ridimensiona(this, QSize(width(), qMax(height(), sizeHint().height())));
    cmdFase2->setDefault(true);
    cmbIva->setFocus();
}

void frmLeggiMetel::cmdFase2_Click()
{
    // Qt gives index -1 when nothing is selected, which includes an empty list. The window stays
    // open, so a rate can be chosen and the button pressed again.
    if (cmbIva->currentIndex() < 0) {
        modMessaggi::Messaggio(modMetel::TestoIvaMancante());
        cmbIva->setFocus();
        return;
    }
    // Opened before the write unit starts, so a file that has become unreadable since phase 1
    // closes the window with nothing written. The object outlives the import, which reads from it
    // by reference.
    QFile file(txtFilnam->text());
    if (!file.open(QIODevice::ReadOnly)) {
        modMessaggi::Messaggio(modMetel::TestoErroreLettura());
        reject();
        return;
    }
    modMetel::Opzioni o;
    o.idTabIVA = cmbIva->currentData();
    o.aggiornaCostiFornitori = chkAggiornaCostiFornitori->isChecked();
    o.conSigla = m_conSigla;
    // Importa calls this with a running number. Events are pumped here because the import occupies
    // the interface thread and the label would otherwise not refresh.
    const auto avanzamento = [this](qint64 numero) {
        lblSituazione->setText(modMetel::TestoImportato(numero));
        // Repainted only: nothing typed or clicked meanwhile is taken.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // Two separate outcomes come back: scritto tells whether the write unit went through, r what
    // the import itself reported. They are tested in that order, because r has meaning only when
    // the unit succeeded.
    modMetel::Risultato r;
    const bool scritto = modErroriCondivisione::EseguiScrittura(modDatabase::Db(), [&](modErroriCondivisione::Scrittura& s) {
        r = modMetel::Importa(s, Contesto::Corrente(), file, o, avanzamento);
    });
    if (!scritto) {
        reject();
        return;
    }
    if (!r.Riuscito()) {
        modMessaggi::Messaggio(r.errore);
        // What was imported before the error stays: the browse shows it.
        accept();
        return;
    }
    modMessaggi::Notifica(modMetel::TestoFine());
    accept();
}
