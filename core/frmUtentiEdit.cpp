/*
 * Edits one entry of ElencoUtenti: name, password and rights by area. The constructor pops the
 * user's number, counted from one, from StackParametri, so the caller must push it before opening
 * the window. While the window is open AggiornaAbilitazioni keeps the boxes in step with the
 * access ticks. cmdOK_Click collects the ticks through PermessiDaControlli, lets ModificaUtente
 * work on a copy and puts the copy in the list if it succeeds; "Annulla" leaves the list as it
 * was.
 */
#include "core/frmUtentiEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/StackParametri.h"
#include "core/modMessaggi.h"
#include "core/ui/Controlli.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/TestoMaiuscolo.h"
#include "core/ui/modFinestre.h"

using modUtenti::NumeroAree;

REGISTRA_FINESTRA(frmUtentiEdit)

namespace {

QCheckBox* Spunta(QWidget* genitore, const QString& nome, const QString& testo)
{
    auto* c = new QCheckBox(testo, genitore);
    c->setObjectName(nome);
    return c;
}

// Both password boxes are made here so that they share the length limit and the TestoMaiuscolo
// treatment. A difference between them could make the same typed password fail to match its
// confirmation.
QLineEdit* CasellaPassword(QWidget* genitore, const char* nome)
{
    auto* c = new QLineEdit(genitore);
    c->setObjectName(QLatin1String(nome));
    c->setEchoMode(QLineEdit::Password);
    c->setMaxLength(modUtenti::LunghezzaMassimaPassword);
    TestoMaiuscolo(c);
    return c;
}

}  // namespace

frmUtentiEdit::frmUtentiEdit(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmUtentiEdit"));
    setWindowTitle(QStringLiteral("Utenti"));
    modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("InsVarUtenti.htm"));

    txtUsername = new QLineEdit(this);
    txtUsername->setObjectName(QStringLiteral("txtUsername"));
    txtPassword = CasellaPassword(this, "txtPassword");
    txtPassword2 = CasellaPassword(this, "txtPassword2");
    chkAmministratore = Spunta(this, QStringLiteral("chkAmministratore"), QStringLiteral("Amministratore"));
    chkTabelle = Spunta(this, QStringLiteral("chkTabelle"), QStringLiteral("Accede alle tabelle"));
    chkCopie = Spunta(this, QStringLiteral("chkCopie"), QStringLiteral("Esecuzione copie"));

    auto* dati = new QGridLayout;
    dati->addWidget(Controlli::Etichetta(this, QStringLiteral("Nome utente"), txtUsername), 0, 0);
    dati->addWidget(txtUsername, 0, 1);
    dati->addWidget(Controlli::Etichetta(this, QStringLiteral("Password"), txtPassword), 1, 0);
    dati->addWidget(txtPassword, 1, 1);
    dati->addWidget(Controlli::Etichetta(this, QStringLiteral("Conferma password"), txtPassword2), 2, 0);
    dati->addWidget(txtPassword2, 2, 1);
    auto* qualifiche = new QVBoxLayout;
    qualifiche->addWidget(chkAmministratore);
    qualifiche->addWidget(chkTabelle);
    qualifiche->addWidget(chkCopie);
    // Column 2, spanning rows 0 to 2, puts the three ticks beside the name and the two passwords.
    dati->addLayout(qualifiche, 0, 2, 3, 1);

    auto* moduli = new QGroupBox(this);
    auto* griglia = new QGridLayout(moduli);
    griglia->addWidget(new QLabel(QStringLiteral("Accesso al modulo"), moduli), 0, 0);
    griglia->addWidget(new QLabel(QStringLiteral("Azioni permesse"), moduli), 0, 1, 1, 3);
    // The area number serves as array index, as ending of the object names and as grid row.
    // Counting from 1 leaves grid row 0 to the headings, and array slot 0 is not filled.
    for (int area = 1; area <= NumeroAree; ++area) {
        const QString n = QString::number(area);
        chkAccesso[area] = Spunta(moduli, QStringLiteral("chkAccesso") + n, modUtenti::NomeArea(area));
        chkAggiungi[area] = Spunta(moduli, QStringLiteral("chkAggiungi") + n, QStringLiteral("Aggiungi"));
        chkModifica[area] = Spunta(moduli, QStringLiteral("chkModifica") + n, QStringLiteral("Modifica"));
        chkElimina[area] = Spunta(moduli, QStringLiteral("chkElimina") + n, QStringLiteral("Elimina"));
        griglia->addWidget(chkAccesso[area], area, 0);
        griglia->addWidget(chkAggiungi[area], area, 1);
        griglia->addWidget(chkModifica[area], area, 2);
        griglia->addWidget(chkElimina[area], area, 3);
        // toggled also fires when code changes a tick, so filling the window or ticking the
        // administrator box refreshes the enabling too. No access box may be ticked before this
        // loop has ended, because AggiornaAbilitazioni goes through the boxes of the whole range.
        connect(chkAccesso[area], &QCheckBox::toggled, this, &frmUtentiEdit::AggiornaAbilitazioni);
        // Its rights stay as stored: only an administrator tick changes them.
        if (area == modUtenti::AreaNascosta)
            for (QCheckBox* c : {chkAccesso[area], chkAggiungi[area], chkModifica[area], chkElimina[area]})
                c->hide();
    }

    cmdOK = Controlli::Pulsante(this, "cmdOK", QStringLiteral("OK"));
    cmdOK->setDefault(true);
    cmdAnnulla = Controlli::Pulsante(this, "cmdAnnulla", QStringLiteral("Annulla"));
    cmdAiuto = Controlli::Pulsante(this, "cmdAiuto", QStringLiteral("&?"));
    auto* sinistra = new QVBoxLayout;
    sinistra->addLayout(dati);
    sinistra->addWidget(moduli, 1);
    auto* principale = new QHBoxLayout(this);
    principale->addLayout(sinistra, 1);
    principale->addLayout(Controlli::ColonnaPulsanti({cmdOK, cmdAnnulla, cmdAiuto}));
    // The password is typed right after the name, before the ticks beside them.
    modFinestre::ImpostaOrdineTab(this, {txtUsername, txtPassword, txtPassword2});

    connect(cmdOK, &QPushButton::clicked, this, &frmUtentiEdit::cmdOK_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    // setChecked does not emit clicked, so filling in a stored administrator does not set the
    // other ticks.
    connect(chkAmministratore, &QCheckBox::clicked, this, &frmUtentiEdit::chkAmministratore_Click);

    // A value that is not a number becomes 0 and fails the range test. With three users the
    // numbers 1 to 3 pass, giving the indexes 0 to 2 that at() needs.
    const int numero = StackParametri::Pop().toInt();
    if (numero < 1 || numero > ElencoUtenti.size())
        modMessaggi::ErroreInterno(QStringLiteral("Errore selezione utente"));
    m_indice = numero - 1;
    const UtenteProgramma& u = ElencoUtenti.at(m_indice);
    // The password boxes are left empty, so the stored password is not shown and ModificaUtente
    // receives just what is typed here.
    txtUsername->setText(u.Utente);
    chkAmministratore->setChecked(u.Permessi.Amministratore);
    chkTabelle->setChecked(u.Permessi.Tabelle);
    chkCopie->setChecked(u.Permessi.Copie);
    for (int area = 1; area <= NumeroAree; ++area) {
        const PermessiModulo& m = u.Permessi.Moduli[area];
        // Access is stored the other way round: NonAccede false shows as a tick.
        // PermessiDaControlli turns it back.
        chkAccesso[area]->setChecked(!m.NonAccede);
        chkAggiungi[area]->setChecked(m.Aggiungi);
        chkModifica[area]->setChecked(m.Modifica);
        chkElimina[area]->setChecked(m.Elimina);
    }
    // The boxes start without a tick, so a user with access to no area causes no toggled signal.
    // This call sets the enabling in that case too.
    AggiornaAbilitazioni();
    txtUsername->setFocus();
}

// Changes what can be clicked but no tick, so the rights under a disabled box are kept and can be
// used again once access is given.
void frmUtentiEdit::AggiornaAbilitazioni()
{
    // Bills of materials and stock movements belong to the warehouse.
    const bool magazzino = chkAccesso[3]->isChecked();
    for (int area = 1; area <= NumeroAree; ++area) {
        // Areas 4 and 5 depend on area 3. With 3 unticked and 4 ticked, the access box of 4 and
        // its three actions are disabled; with 3 ticked, the actions of 4 follow its own access
        // tick.
        const bool dipende = area == 4 || area == 5;
        chkAccesso[area]->setEnabled(!dipende || magazzino);
        const bool azioni = chkAccesso[area]->isChecked() && (!dipende || magazzino);
        for (QCheckBox* c : {chkAggiungi[area], chkModifica[area], chkElimina[area]})
            c->setEnabled(azioni);
    }
}

void frmUtentiEdit::chkAmministratore_Click()
{
    // setChecked works on hidden and disabled boxes as well, so the area that is not shown gets
    // its rights with the others, and the toggled signals refresh the enabling along the way.
    if (chkAmministratore->isChecked())
        for (int area = 1; area <= NumeroAree; ++area)
            for (QCheckBox* c : {chkAccesso[area], chkAggiungi[area], chkModifica[area], chkElimina[area]})
                c->setChecked(true);
    chkTabelle->setChecked(true);
    chkCopie->setChecked(true);
}

// Reads the ticks whether or not their boxes are enabled or visible, so the rights of the hidden
// area return as they were loaded, unless the administrator tick set them.
PermessiUtente frmUtentiEdit::PermessiDaControlli() const
{
    PermessiUtente p;
    p.Amministratore = chkAmministratore->isChecked();
    p.Tabelle = chkTabelle->isChecked();
    p.Copie = chkCopie->isChecked();
    // The braces fill PermessiModulo by position: NonAccede, Aggiungi, Modifica, Elimina.
    // Reordering either side alone would swap rights without an error.
    for (int area = 1; area <= NumeroAree; ++area)
        p.Moduli[area] = PermessiModulo{!chkAccesso[area]->isChecked(), chkAggiungi[area]->isChecked(),
                                        chkModifica[area]->isChecked(), chkElimina[area]->isChecked()};
    return p;
}

void frmUtentiEdit::cmdOK_Click()
{
    // A copy, so that a refused change leaves the entry in the list untouched. ElencoUtenti goes
    // to ModificaUtente with the old entry still at m_indice.
    UtenteProgramma u = ElencoUtenti.at(m_indice);
    const modUtenti::EsitoModifica esito = modUtenti::ModificaUtente(u, txtUsername->text(), txtPassword->text(), txtPassword2->text(),
                                                                     PermessiDaControlli(), ElencoUtenti, m_indice);
    if (!esito.ok) {
        // An error in the name takes the focus to the name box, another error to the first
        // password box; the window stays open with what was typed.
        modMessaggi::Messaggio(esito.messaggio);
        (esito.campo == modUtenti::EsitoModifica::Nome ? txtUsername : txtPassword)->setFocus();
        return;
    }
    // Until this assignment a user just added by frmUtentiBrowse still has the empty name by which
    // that window recognises a cancelled entry and removes it.
    ElencoUtenti[m_indice] = u;
    accept();
}
