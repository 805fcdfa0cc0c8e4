/*
 * Reminds the user to make backups and can lead straight to the backup command.
 * ControllaSollecitoCopie asks whether a reminder is due and opens the window through
 * RegistroFinestre. While the window closes, done pushes the answer on StackParametri, and
 * ControllaSollecitoCopie pops it once Apri has returned. The one push and the one pop have to
 * stay paired, or a later Pop would receive a value meant for someone else.
 */
#include "core/frmSollecitaBackup.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Contesto.h"
#include "core/StackParametri.h"
#include "core/frmMain.h"
#include "core/modDate.h"
#include "core/modOpzioni.h"
#include "core/modSollecitoCopie.h"
#include "core/modUtenti.h"
#include "core/ui/Controlli.h"
#include "core/ui/Permessi.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modFinestre.h"

// ControllaSollecitoCopie opens the window by this name, written as a string, so the two must
// change together.
REGISTRA_FINESTRA(frmSollecitaBackup)

frmSollecitaBackup::frmSollecitaBackup(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmSollecitaBackup"));
    setWindowTitle(QStringLiteral("Brevix"));
    auto* titolo = new QLabel(QStringLiteral("Sollecito esecuzione copie"), this);
    titolo->setObjectName(QStringLiteral("lblTitolo"));
    // The title starts from the label's own font and grows by four points, 9 becoming 13, so it
    // follows the font in use instead of fixing a size.
    QFont f = titolo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    titolo->setFont(f);
    auto* testo = new QLabel(QStringLiteral("Il comando di esecuzione copie non è stato eseguito da un numero elevato di giorni. E' opportuno "
                                            "effettuare le copie di sicurezza dei dati con una certa frequenza, per diminuire il rischio "
                                            "di perdita di dati."),
                             this);
    testo->setObjectName(QStringLiteral("lblTesto"));
    // With an invalid date toString would give an empty text, so the label then says that the date
    // cannot be determined.
    const QDate ultima = OpzioniProgramma.DataUltimoBackup;
    lblData = new QLabel(ultima.isValid()
                             ? QStringLiteral("Le copie di sicurezza dei dati sono state eseguite per l'ultima volta in data ")
                                   + ultima.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(".")
                             : QStringLiteral("Non è possibile determinare la data in cui sono state eseguite le copie di sicurezza dei "
                                              "dati per l'ultima volta."),
                         this);
    lblData->setObjectName(QStringLiteral("lblData"));
    auto* spiegazione = new QLabel(QStringLiteral("Potete premere il pulsante Chiudi per chiudere questa finestra, il pulsante ? per "
                                                  "ottenere maggiori informazioni oppure il pulsante Esegui copie per eseguire "
                                                  "direttamente le copie dei dati. In ogni caso potete procedere all'esecuzione copie "
                                                  "con il comando di menu Archivi/Esecuzione copie dalla finestra principale di Brevix."),
                                   this);
    spiegazione->setObjectName(QStringLiteral("lblSpiegazione"));
    // Without word wrap these long sentences would ask for a window as wide as their longest line.
    for (QLabel* l : {testo, lblData, spiegazione})
        l->setWordWrap(true);
    chkNonPresentare = new QCheckBox(QStringLiteral("Non presentare questa finestra in futuro"), this);
    chkNonPresentare->setObjectName(QStringLiteral("chkNonPresentare"));
    cmdEseguiCopie = Controlli::Pulsante(this, "cmdEseguiCopie", QStringLiteral("&Esegui copie"));
    cmdChiudi = Controlli::Pulsante(this, "cmdChiudi", QStringLiteral("Chiudi"));
    cmdChiudi->setDefault(true);
    cmdHelp = Controlli::Pulsante(this, "cmdHelp", QStringLiteral("&?"));
    auto* tutto = new QVBoxLayout(this);
    // Labels and a check box have different pointer types, from which a braced list cannot deduce
    // one, hence the casts. The list order is the order from top to bottom.
    for (QWidget* w : {static_cast<QWidget*>(titolo), static_cast<QWidget*>(testo), static_cast<QWidget*>(lblData),
                       static_cast<QWidget*>(spiegazione), static_cast<QWidget*>(chkNonPresentare)})
        tutto->addWidget(w);
    tutto->addLayout(Controlli::RigaPulsanti({cmdEseguiCopie, cmdChiudi, cmdHelp}));
    resize(520, 300);
    connect(cmdEseguiCopie, &QPushButton::clicked, this, &frmSollecitaBackup::cmdEseguiCopie_Click);
    connect(cmdChiudi, &QPushButton::clicked, this, &frmSollecitaBackup::cmdChiudi_Click);
    modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("SollecitoEsecuzioneCopie.htm"));
    // "Chiudi" is the default button and also starts with the focus, so a hasty Return or space
    // closes the reminder and does not start a backup.
    cmdChiudi->setFocus();
}

// When the permission check refuses, the window stays open and m_esegui stays false.
void frmSollecitaBackup::cmdEseguiCopie_Click()
{
    if (!permessi::VerificaEsecuzioneCopie(Contesto::Corrente()))
        return;
    m_esegui = true;
    accept();
}

// accept and reject both come through here, so the two buttons, Escape and the close box all leave
// a result. m_chiusa keeps a second call from pushing a second value, which the single Pop would
// leave on the stack.
void frmSollecitaBackup::done(int risultato)
{
    if (!m_chiusa) {
        m_chiusa = true;
        // The tick counts however the window is left, with "Chiudi" as well as with "Esegui
        // copie".
        if (chkNonPresentare->isChecked()) {
            OpzioniProgramma.SollecitareEsecuzioneCopie = false;
            modOpzioni::SalvaOpzioni(Contesto::Corrente(), false);
        }
        // Pushed before QDialog::done closes the window, so that the value is in place when Apri
        // returns to the caller.
        StackParametri::Push(m_esegui);
    }
    QDialog::done(risultato);
}

void frmSollecitaBackup::ControllaSollecitoCopie(frmMain* principale)
{
    // A reminder is a courtesy: nothing here may stop the start-up.
    try {
        const QDate oggi = QDate::currentDate();
        if (!modSollecitoCopie::SollecitoDovuto(OpzioniProgramma, oggi))
            return;
        // A negative result leaves before the Pop and without recording a reminder.
        if (RegistroFinestre::Apri(QStringLiteral("frmSollecitaBackup"), principale) < 0)
            return;
        // Recorded whatever the user answered. The day was read before the window opened, so a
        // reminder left open past midnight counts for the day it was due.
        OpzioniProgramma.DataUltimoSollecitoBackup = oggi;
        modOpzioni::SalvaOpzioni(Contesto::Corrente(), false);
        // Pop comes first so that the value leaves the stack even when principale is null;
        // swapped, the test could skip it.
        if (StackParametri::Pop().toBool() && principale)
            principale->EseguiComando(QStringLiteral("mnuEsecuzioneCopie"));
    } catch (const std::exception&) {
    }
}
