/*
 * Edits the final notes of one document kind: a print flag, three lines of text, two margins and a
 * font. The constructor pops the kind, copies its record into m_note and fills the boxes from that
 * copy. A chosen font goes straight into m_note, while the other boxes are read only when OK is
 * pressed. OK checks both margins and then puts the whole copy back into OpzioniProgramma, so
 * Annulla drops every change, the font included.
 */
#include "core/frmNoteDocumento.h"

#include <QCheckBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "core/StackParametri.h"
#include "core/modMessaggi.h"
#include "core/modPersonalizzazione.h"
#include "core/modTastiera.h"
#include "core/ui/Controlli.h"
#include "core/ui/FiltroCasella.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modFinestre.h"
#include "platform/ui/Modale.h"

REGISTRA_FINESTRA(frmNoteDocumento)

frmNoteDocumento::frmNoteDocumento(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmNoteDocumento"));
    // The caller must push the kind before the dialog is built. It can be popped only once, so
    // m_tipo keeps it for cmdOk_Click, which looks the record up again.
    m_tipo = StackParametri::Pop().toString();
    const NoteFinaliDocumento* note = modPersonalizzazione::NoteDelTipo(OpzioniProgramma, m_tipo);
    if (!note)
        modMessaggi::ErroreInterno(QStringLiteral("Errore parametro"));
    // A copy and not a reference, so that nothing typed here reaches the options before OK.
    m_note = *note;
    setWindowTitle(modPersonalizzazione::TitoloNote(m_tipo));

    const auto casella = [this](const char* nome) {
        auto* t = new QLineEdit(this);
        t->setObjectName(QLatin1String(nome));
        return t;
    };
    chkStampaRighe = new QCheckBox(QStringLiteral("Stampa note finali"), this);
    chkStampaRighe->setObjectName(QStringLiteral("chkStampaRighe"));
    txtRiga1 = casella("txtRiga1");
    txtRiga2 = casella("txtRiga2");
    txtRiga3 = casella("txtRiga3");
    txtMargSup = casella("txtMargSup");
    txtMargSin = casella("txtMargSin");
    // The filter judges one key at a time; whether the finished text is a usable margin is decided
    // later, in cmdOk_Click.
    for (QLineEdit* t : {txtMargSup, txtMargSin})
        filtrocasella::Applica(t, [](char16_t tasto, modTastiera::StatoCasella&) { return modTastiera::SoloCifre(tasto); });
    lblFont = new QLabel(this);
    lblFont->setObjectName(QStringLiteral("lblFont"));
    cmdModificaFont = Controlli::Pulsante(this, "cmdModificaFont", QStringLiteral("Modifica carattere"));
    cmdOk = Controlli::Pulsante(this, "cmdOk", QStringLiteral("OK"));
    cmdOk->setDefault(true);
    cmdAbort = Controlli::Pulsante(this, "cmdAbort", QStringLiteral("Annulla"));
    cmdHelp = Controlli::Pulsante(this, "cmdHelp", QStringLiteral("&?"));

    auto* campi = new QFormLayout;
    campi->addRow(chkStampaRighe);
    campi->addRow(Controlli::Etichetta(this, QStringLiteral("Testo da stampare"), txtRiga1), txtRiga1);
    campi->addRow(QString(), txtRiga2);
    campi->addRow(QString(), txtRiga3);
    campi->addRow(Controlli::Etichetta(this, QStringLiteral("Margine superiore (mm)"), txtMargSup), txtMargSup);
    campi->addRow(Controlli::Etichetta(this, QStringLiteral("Margine sinistro (mm)"), txtMargSin), txtMargSin);
    auto* carattere = new QHBoxLayout;
    carattere->addWidget(lblFont, 1);
    carattere->addWidget(cmdModificaFont);
    campi->addRow(QStringLiteral("Tipo di carattere"), carattere);
    auto* tutto = new QVBoxLayout(this);
    tutto->addLayout(campi);
    tutto->addLayout(Controlli::RigaPulsanti({cmdOk, cmdAbort, cmdHelp}));

    connect(chkStampaRighe, &QCheckBox::toggled, this, &frmNoteDocumento::AbilitaRighe);
    connect(cmdModificaFont, &QPushButton::clicked, this, &frmNoteDocumento::cmdModificaFont_Click);
    connect(cmdOk, &QPushButton::clicked, this, &frmNoteDocumento::cmdOk_Click);
    connect(cmdAbort, &QPushButton::clicked, this, &frmNoteDocumento::cmdAbort_Click);
    modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("NoteDocumento.htm"));

    chkStampaRighe->setChecked(m_note.Stampa);
    txtRiga1->setText(m_note.Riga1);
    txtRiga2->setText(m_note.Riga2);
    txtRiga3->setText(m_note.Riga3);
    txtMargSup->setText(modPersonalizzazione::ZeroAVuoto(m_note.MargineSuperiore));
    txtMargSin->setText(modPersonalizzazione::ZeroAVuoto(m_note.MargineSinistro));
    lblFont->setText(modPersonalizzazione::TestoCarattere(m_note.Carattere));
    // The connected signal is not enough here: toggled fires only on a change. With Stampa false
    // the new check box is already unchecked, setChecked emits nothing, and without this call the
    // boxes would stay enabled.
    AbilitaRighe();
    chkStampaRighe->setFocus();
}

// Disabled boxes keep their text and cmdOk_Click still reads them, so switching the notes off and
// on again loses nothing.
void frmNoteDocumento::AbilitaRighe()
{
    for (QWidget* w : {static_cast<QWidget*>(txtRiga1), static_cast<QWidget*>(txtRiga2), static_cast<QWidget*>(txtRiga3),
                       static_cast<QWidget*>(txtMargSup), static_cast<QWidget*>(txtMargSin), static_cast<QWidget*>(cmdModificaFont)})
        w->setEnabled(chkStampaRighe->isChecked());
}

void frmNoteDocumento::cmdModificaFont_Click()
{
    QFont attuale(m_note.Carattere.Nome, m_note.Carattere.Punti);
    attuale.setBold(m_note.Carattere.Grassetto);
    QFontDialog dialogo(attuale, this);
    dialogo.setObjectName(QStringLiteral("dlgCarattere"));
    // Leaving the font dialog without accepting keeps the font already in m_note.
    if (Modale::Mostra(&dialogo) != QDialog::Accepted)
        return;
    const QFont scelto = dialogo.selectedFont();
    m_note.Carattere.Nome = scelto.family();
    // Punti is a whole number, so a fractional size is rounded and not cut: 10.5 becomes 11 and
    // 8.25 becomes 8.
    m_note.Carattere.Punti = qint16(std::lround(scelto.pointSizeF() > 0 ? scelto.pointSizeF() : scelto.pointSize()));
    m_note.Carattere.Grassetto = scelto.bold();
    lblFont->setText(modPersonalizzazione::TestoCarattere(m_note.Carattere));
}

void frmNoteDocumento::cmdOk_Click()
{
    const std::optional<qint16> sup = modPersonalizzazione::Numero16(txtMargSup->text());
    const std::optional<qint16> sin = modPersonalizzazione::Numero16(txtMargSin->text());
    // Checked before m_note is touched, so a refused margin leaves the dialog open with nothing
    // half stored. Focus goes to the wrong box; when both are wrong, sup is empty and the upper
    // margin comes first.
    if (!sup || !sin) {
        modMessaggi::Messaggio(QStringLiteral("Margine non corretto"));
        (sup ? txtMargSin : txtMargSup)->setFocus();
        return;
    }
    // The font is missing from this list because cmdModificaFont_Click has already stored it in
    // m_note. The finished copy then replaces the record of m_tipo in a single assignment.
    m_note.Stampa = chkStampaRighe->isChecked();
    m_note.Riga1 = txtRiga1->text();
    m_note.Riga2 = txtRiga2->text();
    m_note.Riga3 = txtRiga3->text();
    m_note.MargineSuperiore = *sup;
    m_note.MargineSinistro = *sin;
    *modPersonalizzazione::NoteDelTipo(OpzioniProgramma, m_tipo) = m_note;
    accept();
}
