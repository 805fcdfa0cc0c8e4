/*
 * Lets the user choose, create or delete a firm, and makes the chosen firm's folder the current
 * directory of the whole process. The program folder is remembered at construction and passed to
 * the modAziende calls, which do the work on disk. The list is read again after an addition or a
 * deletion has been tried, so it follows the folders and not the expected result. The dialog ends
 * either accepted, with the name in m_scelta and the folder in Contesto, or rejected, with
 * m_annullata set.
 */
#include "core/frmSceltaAzienda.h"

#include "core/Contesto.h"

#include "core/modMessaggi.h"
#include "core/modSistema.h"
#include "core/ui/Controlli.h"
#include "core/ui/modFinestre.h"
#include "platform/Database.h"
#include "platform/ui/Modale.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace modMessaggi;

// The current directory must still be the program folder here. It is stored because cmdOK_Click
// later moves the process into a firm's folder, after which currentPath() no longer gives the
// program folder.
frmSceltaAzienda::frmSceltaAzienda(QWidget* genitore) : QDialog(genitore), m_cartellaProgramma(QDir::currentPath())
{
    setObjectName(QStringLiteral("frmSceltaAzienda"));
    setWindowTitle(QStringLiteral("Brevix: Scelta azienda"));
    modFinestre::ImpostaCartellaProgramma(m_cartellaProgramma);

    auto* etichetta = new QLabel(QStringLiteral("Azienda:"), this);
    lbAziende = new QListWidget(this);
    lbAziende->setObjectName(QStringLiteral("lbAziende"));
    etichetta->setBuddy(lbAziende);

    cmdOK = Controlli::Pulsante(this, "cmdOK", QStringLiteral("OK"));
    cmdOK->setDefault(true);
    cmdAnnulla = Controlli::Pulsante(this, "cmdAnnulla", QStringLiteral("Annulla"));
    cmdAggiungi = Controlli::Pulsante(this, "cmdAggiungi", QStringLiteral("&Aggiungi"));
    cmdElimina = Controlli::Pulsante(this, "cmdElimina", QStringLiteral("&Elimina"));
    cmdAiuto = Controlli::Pulsante(this, "cmdAiuto", QStringLiteral("&?"));

    auto* pulsanti = Controlli::ColonnaPulsanti({cmdOK, cmdAnnulla, cmdAggiungi, cmdElimina, cmdAiuto});
    auto* sinistra = new QVBoxLayout;
    sinistra->addWidget(etichetta);
    sinistra->addWidget(lbAziende);
    auto* principale = new QHBoxLayout(this);
    principale->addLayout(sinistra, 1);
    principale->addLayout(pulsanti);
    resize(420, 280);

    connect(cmdOK, &QPushButton::clicked, this, &frmSceltaAzienda::cmdOK_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &frmSceltaAzienda::cmdAnnulla_Click);
    connect(cmdAggiungi, &QPushButton::clicked, this, &frmSceltaAzienda::cmdAggiungi_Click);
    connect(cmdElimina, &QPushButton::clicked, this, &frmSceltaAzienda::cmdElimina_Click);
    modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("SceltaAzienda.htm"));
    // The current firm is the chosen one, however it became current: arrows choose, Enter opens.
    lbAziende->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(lbAziende, &QListWidget::currentItemChanged, this, [](QListWidgetItem* voce) {
        if (voce)
            voce->setSelected(true);
    });
    connect(lbAziende, &QListWidget::itemSelectionChanged, this, &frmSceltaAzienda::AggiornaPulsanti);
    connect(lbAziende, &QListWidget::itemDoubleClicked, this, &frmSceltaAzienda::cmdOK_Click);

    // Must come after the buttons and the list are created, because filling ends in
    // AggiornaPulsanti, which uses them.
    RiempiLista();
    modFinestre::RipristinaPosizione(this, false);
}

// Asks for the access list again at each call, using the Windows user name, and lists the firms
// according to it. A non-empty refusal is shown and then ends the program with code 1.
void frmSceltaAzienda::RiempiLista()
{
    modAziende::ListaAccesso accesso;
    try {
        accesso = modAziende::CaricaListaAccesso(m_cartellaProgramma, modSistema::NomeUtenteWindows());
    } catch (const db::ErroreDb& e) {
        modMessaggi::ErroreImprevisto(e);
    }
    if (!accesso.rifiuto.isEmpty()) {
        modMessaggi::Messaggio(accesso.rifiuto);
        modMessaggi::TerminaProgramma(1);
    }
    lbAziende->clear();
    lbAziende->addItems(modAziende::ElencoAziende(m_cartellaProgramma, accesso));
    // Clearing the list resets its selection without a selection signal, so the buttons have to be
    // updated by hand.
    AggiornaPulsanti();
}

void frmSceltaAzienda::AggiornaPulsanti()
{
    // Both tests are needed: the current item can be unselected, for example after a Ctrl+click on
    // it.
    const bool selezionata = lbAziende->currentItem() && lbAziende->currentItem()->isSelected();
    cmdOK->setEnabled(selezionata);
    cmdElimina->setEnabled(selezionata);
}

void frmSceltaAzienda::cmdOK_Click()
{
    QListWidgetItem* voce = lbAziende->currentItem();
    if (!voce || !voce->isSelected()) {
        Messaggio(QStringLiteral("E' necessario selezionare un'azienda"));
        lbAziende->setFocus();
        return;
    }
    const QString nome = voce->text();
    // The folder is the prefix plus the listed name, under the program folder. If it can't be
    // entered, the dialog stays open with a refreshed list and m_scelta is not touched.
    if (!QDir::setCurrent(QDir(m_cartellaProgramma).filePath(modAziende::PrefissoCartella + nome))) {
        Messaggio(QStringLiteral("Impossibile aprire la cartella dell'azienda ") + nome);
        RiempiLista();
        return;
    }
    m_scelta = nome;
    // Read back after the change of directory, so it holds the absolute path of the firm's folder.
    Contesto::Corrente().CartellaDitta = QDir::currentPath();
    modFinestre::SalvaPosizione(this, false);
    accept();
}

void frmSceltaAzienda::cmdAnnulla_Click()
{
    m_annullata = true;
    modFinestre::SalvaPosizione(this, false);
    // The base class must be named: a plain reject() would call the override below, which comes
    // back here without end.
    QDialog::reject();
}

void frmSceltaAzienda::reject()
{
    // Escape and the close box count as "Annulla": going on in the program folder would open
    // no firm's database.
    cmdAnnulla_Click();
}

void frmSceltaAzienda::cmdAggiungi_Click()
{
    const QString crlf = QStringLiteral("\r\n");
    const QString domanda = QStringLiteral("Introdurre il nome della nuova azienda da creare.") + crlf + crlf
                            + QStringLiteral("Il nome deve essere più corto di 15 lettere e non deve contenere le seguenti dieci lettere: \\/:*?.<>|\"")
                            + crlf + crlf
                            + QStringLiteral("Questo nome non ha valore fiscale ma verrà utilizzato solo per scegliere l'azienda su cui lavorare: non è quindi indispensabile introdurre il nome esatto dell'azienda, è sufficiente introdurre un nome che permetta di distinguerla dalle altre.");
    const std::optional<QString> risposta = Modale::ChiediTesto(domanda);
    // No answer and an answer of only spaces both leave without a message.
    if (!risposta || risposta->trimmed().isEmpty())
        return;
    const QString nome = modAziende::NomeNormalizzato(*risposta);
    // The names on show go to the check together with the normalized name; a non-empty result is
    // the text of the refusal.
    QStringList elencate;
    for (int i = 0; i < lbAziende->count(); ++i)
        elencate << lbAziende->item(i)->text();
    const QString rifiuto = modAziende::ControllaNuovoNome(nome, elencate);
    if (!rifiuto.isEmpty()) {
        Messaggio(rifiuto);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool creata = modAziende::CreaAzienda(m_cartellaProgramma, nome);
    QApplication::restoreOverrideCursor();
    RiempiLista();
    if (creata) {
        // The list was refilled first, so the new firm can be found in it. The match ignores case,
        // and value(0) gives null when nothing matches. Making the item current also selects it,
        // through the handler set in the constructor, and so enables "OK" and "Elimina".
        if (QListWidgetItem* nuova = lbAziende->findItems(nome, Qt::MatchFixedString).value(0))
            lbAziende->setCurrentItem(nuova);
        Notifica(QStringLiteral("La nuova azienda è stata creata con successo"));
    }
    else
        Messaggio(QStringLiteral("Si è verificato un errore cercando di creare l'azienda. Si consiglia di utilizzare solo lettere e cifre nel nome dell'azienda."));
}

// Deletes only after two separate confirmations.
void frmSceltaAzienda::cmdElimina_Click()
{
    QListWidgetItem* voce = lbAziende->currentItem();
    if (!voce || !voce->isSelected())
        return;
    if (!ChiediConfermaNo(QStringLiteral("Sei sicuro di voler eliminare l'azienda selezionata?")))
        return;
    if (!ChiediConfermaNo(QStringLiteral("Se si elimina una azienda tutti i dati verranno persi e non saranno più recuperabili in alcun modo.\r\n\r\n"
                                         "Sei veramente sicuro di voler eliminare l'azienda selezionata e perdere tutti i dati dell'azienda?")))
        return;
    QString dettaglio;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto esito = modAziende::EliminaAzienda(m_cartellaProgramma, voce->text(), &dettaglio);
    // The normal cursor comes back before the outcome is shown, so the message boxes don't appear
    // under the wait cursor.
    QApplication::restoreOverrideCursor();
    switch (esito) {
    case modAziende::EsitoEliminazione::Eliminata:
        break;
    case modAziende::EsitoEliminazione::InUso:
        Messaggio(QStringLiteral("Impossibile eliminare l'azienda: un altro utente sta utilizzando gli archivi. L'azienda non è stata modificata."));
        break;
    case modAziende::EsitoEliminazione::Errore:
        Messaggio(QStringLiteral("Si è verificato un errore cercando di eliminare l'azienda. L'azienda non è stata modificata."));
        break;
    // Here the firm does count as deleted; dettaglio names the folder where some files remain.
    case modAziende::EsitoEliminazione::ResiduiNonRimossi:
        Messaggio(QStringLiteral("L'azienda è stata eliminata, ma non è stato possibile cancellare alcuni file nella cartella \"")
                  + dettaglio + QStringLiteral("\"."));
        break;
    }
    // Runs for every outcome. It destroys the list items, so voce must not be used after it.
    RiempiLista();
}
