/*
 * Lets the user pick a name and type a password, and closes as accepted only when the access check
 * succeeds. The list is filled once from ElencoUtenti, which must be loaded beforehand and keep
 * its order while the window is open, because a chosen row is turned back into a position there
 * through m_indici. A failed attempt shows the reason and leaves the window open for another try.
 */
#include "core/frmChiediUtente.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/modMessaggi.h"
#include "core/ui/Controlli.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/TestoMaiuscolo.h"
#include "core/ui/modFinestre.h"

REGISTRA_FINESTRA(frmChiediUtente)

frmChiediUtente::frmChiediUtente(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmChiediUtente"));
    setWindowTitle(QStringLiteral("Scelta utente"));
    modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("SceltaUtente.htm"));

    lbUtenti = new QListWidget(this);
    lbUtenti->setObjectName(QStringLiteral("lbUtenti"));
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    // The field itself stops at this length, so longer typed or pasted text is cut before it
    // reaches the check.
    txtPassword->setMaxLength(modUtenti::LunghezzaMassimaPassword);
    TestoMaiuscolo(txtPassword);

    lblSoloPasswordPrincipale = new QLabel(QStringLiteral("Nessun utente disponibile: è possibile accedere solo con la password principale."), this);
    lblSoloPasswordPrincipale->setObjectName(QStringLiteral("lblSoloPasswordPrincipale"));
    lblSoloPasswordPrincipale->setWordWrap(true);

    auto* campi = new QVBoxLayout;
    campi->addWidget(new QLabel(QStringLiteral("Scegliere un utente per l'accesso a Brevix"), this));
    campi->addWidget(Controlli::Etichetta(this, QStringLiteral("Utente"), lbUtenti));
    campi->addWidget(lbUtenti, 1);
    campi->addWidget(lblSoloPasswordPrincipale);
    campi->addWidget(Controlli::Etichetta(this, QStringLiteral("Password"), txtPassword));
    campi->addWidget(txtPassword);

    cmdOK = Controlli::Pulsante(this, "cmdOK", QStringLiteral("OK"));
    cmdOK->setDefault(true);
    cmdAnnulla = Controlli::Pulsante(this, "cmdAnnulla", QStringLiteral("Annulla"));
    cmdAiuto = Controlli::Pulsante(this, "cmdAiuto", QStringLiteral("&?"));
    auto* principale = new QHBoxLayout(this);
    principale->addLayout(campi, 1);
    principale->addLayout(Controlli::ColonnaPulsanti({cmdOK, cmdAnnulla, cmdAiuto}));
    resize(380, 260);

    connect(cmdOK, &QPushButton::clicked, this, &frmChiediUtente::cmdOK_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    // A double click only moves on to the password; it does not attempt the login.
    connect(lbUtenti, &QListWidget::itemDoubleClicked, this, [this] { txtPassword->setFocus(); });

    // Rows that failed their check cannot log in.
    for (int i = 0; i < ElencoUtenti.size(); ++i)
        if (!ElencoUtenti.at(i).Disabilitato) {
            // The list and m_indici must grow together, since row n is looked up as m_indici[n].
            // With users 0, 1 and 2 and user 1 disabled, row 1 stands for position 2.
            lbUtenti->addItem(ElencoUtenti.at(i).Utente);
            m_indici << i;
        }
    // Selecting the first row makes OK usable without a click; on an empty list the current row
    // stays -1.
    if (lbUtenti->count() > 0)
        lbUtenti->setCurrentRow(0);
    // Nobody to choose (a firm whose users cannot be read, or has none): said.
    lblSoloPasswordPrincipale->setVisible(lbUtenti->count() == 0);
    lbUtenti->setFocus();
}

void frmChiediUtente::cmdOK_Click()
{
    const int riga = lbUtenti->currentRow();
    // -1 means that no user is chosen. The check is still called with it, because with an empty
    // list the main password is the only way in.
    const int indice = riga >= 0 && riga < m_indici.size() ? m_indici.at(riga) : -1;
    const modUtenti::EsitoAccesso esito = m_controllo.Accedi(ElencoUtenti, indice, txtPassword->text(), UtenteCorrente);
    // The typed password is not kept.
    txtPassword->clear();
    if (esito.ok) {
        accept();
        return;
    }
    modMessaggi::Messaggio(esito.messaggio);
    // The focus goes to what the user has to supply next: the password when a user is chosen or
    // none can be, otherwise the list.
    if (indice >= 0 || lbUtenti->count() == 0)
        txtPassword->setFocus();
    else
        lbUtenti->setFocus();
}
