/*
 * Collects the settings of a print and hands them on by two routes: the printer settings through
 * the panel and StampanteCorrente, the answer through StackParametri. The constructor pops its
 * parameters, so the caller pushes them before creating the dialog. OK checks the copies, applies
 * the settings and accepts; done then pushes the answer. m_risposto is shared by done and the
 * destructor so that one dialog leaves one answer.
 */
#include "core/frmclsPrintDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/StackParametri.h"
#include "core/modMessaggi.h"
#include "core/ui/Controlli.h"
#include "core/ui/FiltroCasella.h"
#include "core/ui/PannelloStampanti.h"
#include "core/ui/modFinestre.h"
#include "platform/ui/FrecceSuGiu.h"
#include "platform/ui/StampanteCorrente.h"

frmclsPrintDialog::frmclsPrintDialog(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmclsPrintDialog"));
    setWindowTitle(QStringLiteral("Scelta stampante"));

    pannello = new PannelloStampanti(this);
    txtCopie = new QLineEdit(this);
    txtCopie->setObjectName(QStringLiteral("txtCopie"));
    // Four characters keep the count within 9999, so its conversion to int cannot overflow.
    txtCopie->setMaxLength(4);
    filtrocasella::Applica(txtCopie, [](char16_t tasto, modTastiera::StatoCasella&) { return modTastiera::SoloCifre(tasto); });
    udCopie = new FrecceSuGiu(this);
    udCopie->setObjectName(QStringLiteral("udCopie"));
    chkBozza = new QCheckBox(QStringLiteral("Bozza"), this);
    chkBozza->setObjectName(QStringLiteral("chkBozza"));

    cmdOK = Controlli::Pulsante(this, "cmdOK", QStringLiteral("OK"));
    cmdOK->setDefault(true);
    cmdAnnulla = Controlli::Pulsante(this, "cmdAnnulla", QStringLiteral("Annulla"));
    cmdAiuto = Controlli::Pulsante(this, "cmdAiuto", QStringLiteral("&?"));

    auto* copie = new QHBoxLayout;
    copie->addWidget(Controlli::Etichetta(this, QStringLiteral("Numero di copie:"), txtCopie));
    copie->addWidget(txtCopie);
    copie->addWidget(udCopie);
    copie->addStretch(1);
    copie->addWidget(chkBozza);
    auto* sinistra = new QVBoxLayout;
    sinistra->addWidget(pannello, 1);
    sinistra->addLayout(copie);
    auto* principale = new QHBoxLayout(this);
    principale->addLayout(sinistra, 1);
    principale->addLayout(Controlli::ColonnaPulsanti({cmdOK, cmdAnnulla, cmdAiuto}));
    resize(460, 320);

    connect(cmdOK, &QPushButton::clicked, this, &frmclsPrintDialog::cmdOK_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("SceltaStampante.htm"));
    // A double click in the panel runs the same check of the copies as the OK button.
    connect(pannello, &PannelloStampanti::DoppioClick, this, &frmclsPrintDialog::cmdOK_Click);
    // An empty box reads as 0, so the first click up gives 1.
    connect(udCopie, &FrecceSuGiu::ClickSu, this, [this] { txtCopie->setText(QString::number(Copie() + 1)); });
    connect(udCopie, &FrecceSuGiu::ClickGiu, this, [this] {
        // Down stops at 1: 2 becomes 1, while 1 or an empty box stays as it is.
        if (Copie() > 1)
            txtCopie->setText(QString::number(Copie() - 1));
    });

    // The flag is popped first, and the starting copies only when it is true: a caller passing
    // false must not push a count.
    m_restituisciCopie = StackParametri::Pop().toBool();
    txtCopie->setText(m_restituisciCopie ? QString::number(StackParametri::Pop().toInt()) : QStringLiteral("1"));
    pannello->lbStampanti->setFocus();
}

frmclsPrintDialog::~frmclsPrintDialog()
{
    // Never shown or never closed: that is no OK.
    if (!m_risposto)
        StackParametri::Push(false);
}

// Gives 0 for an empty or non-numeric text, which cmdOK_Click then refuses.
int frmclsPrintDialog::Copie() const { return txtCopie->text().trimmed().toInt(); }

void frmclsPrintDialog::cmdOK_Click()
{
    const int copie = Copie();
    // Checked before anything is applied: a refused count leaves the dialog open and the printer
    // settings untouched.
    if (copie < 1) {
        modMessaggi::Messaggio(QStringLiteral("Numero di copie non corretto"));
        txtCopie->setFocus();
        return;
    }
    pannello->Applica();
    // What the window shows is what the next print gets: one copy and no draft are set too.
    if (!m_restituisciCopie)
        StampanteCorrente::ImpostaCopie(copie);
    // Draft is set in both modes, since only the copies can go back to the caller.
    StampanteCorrente::ImpostaBozza(chkBozza->isChecked());
    accept();
}

void frmclsPrintDialog::done(int risultato)
{
    // Closed with OK, Annulla, Esc or the close box: the caller always finds its answer.
    if (!m_risposto) {
        // Set before the pushes, so neither a second call nor the destructor adds another answer.
        m_risposto = true;
        if (risultato == QDialog::Accepted) {
            // The copies go under the flag: for 3 copies the stack receives 3, then true, and the
            // caller pops true before 3.
            if (m_restituisciCopie)
                StackParametri::Push(Copie());
            StackParametri::Push(true);
        } else {
            StackParametri::Push(false);
        }
    }
    // Comes last because the base class ends exec() and emits its signals here, when the answer
    // must already be on the stack.
    QDialog::done(risultato);
}
