/*
 * Converts a firm's archives from lire to euro after two confirmations and an administrator check.
 * The normal connection is closed, the firm is opened exclusively, access is checked again, and
 * the conversion runs as one unit of work; then the exclusive connection is dropped and the firm
 * is opened normally. Contesto::Corrente() carries the options and the connection through these
 * steps, so their order matters. Messages gather in one Esiti and are shown after the reopening,
 * and the window closes as accepted only when the conversion went through.
 */
#include "core/frmConvertiEuro.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Contesto.h"
#include "core/modDatabase.h"
#include "core/modErroriCondivisione.h"
#include "core/modManutenzione.h"
#include "core/modMessaggi.h"
#include "core/ui/Avvisi.h"
#include "core/ui/AperturaDitta.h"
#include "core/ui/Clessidra.h"
#include "core/ui/Controlli.h"
#include "core/ui/Permessi.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modFinestre.h"

REGISTRA_FINESTRA(frmConvertiEuro)

frmConvertiEuro::frmConvertiEuro(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmConvertiEuro"));
    setWindowTitle(QStringLiteral("Conversione a EURO"));
    auto* tutto = new QVBoxLayout(this);
    for (const QString& t :
         {QStringLiteral("Questa finestra permette di convertire gli archivi di Brevix contabilità in modo da lavorare in EURO, la nuova "
                         "moneta europea."),
          QStringLiteral("Prima di procedere si raccomanda di consultare la guida, premendo il pulsante ?."),
          QStringLiteral("ATTENZIONE: la conversione è irreversibile, dopo averla effettuata non sarà più possibile tornare a lavorare in "
                         "lire."),
          QStringLiteral("IMPORTANTE: prima di procedere è di fondamentale importanza aver effettuato le copie di sicurezza dei dati. In caso "
                         "di interruzione dell'energia elettrica o di blocco del computer durante la conversione gli archivi diventerebbero "
                         "infatti inutilizzabili. Per informazioni su come effettuare le copie potete consultare la guida, premendo il "
                         "pulsante ?.")}) {
        auto* l = new QLabel(t, this);
        l->setWordWrap(true);
        tutto->addWidget(l);
    }
    cmdOk = Controlli::Pulsante(this, "cmdOk", QStringLiteral("Procedi"));
    cmdOk->setDefault(true);
    cmdAbort = Controlli::Pulsante(this, "cmdAbort", QStringLiteral("Annulla"));
    cmdHelp = Controlli::Pulsante(this, "cmdHelp", QStringLiteral("&?"));
    tutto->addLayout(Controlli::RigaPulsanti({cmdOk, cmdAbort, cmdHelp}));
    setMinimumWidth(560);
    modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("ConversioneEuro.htm"));
    connect(cmdOk, &QPushButton::clicked, this, &frmConvertiEuro::cmdOk_Click);
    connect(cmdAbort, &QPushButton::clicked, this, &QDialog::reject);
    cmdOk->setFocus();
}

void frmConvertiEuro::cmdOk_Click()
{
    Contesto& c = Contesto::Corrente();
    // A firm already in euro stops here, before any question, because a second run would convert
    // the converted amounts again.
    if (c.Opzioni.MonetaDefault == QLatin1String("E")) {
        modMessaggi::Notifica(modManutenzione::TestoGiaInEuro);
        return;
    }
    // Both questions come before the database is closed, so answering No to either leaves the firm
    // open and unchanged.
    if (!modMessaggi::ChiediConfermaNo(QStringLiteral("Sei sicuro di voler procedere con la conversione ad EURO?\n\nDopo aver effettuato "
                                                      "la conversione non sarà possibile tornare a lavorare in lire.")))
        return;
    if (!modMessaggi::ChiediConfermaNo(QStringLiteral("Prima di procedere con la conversione è di fondamentale importanza aver eseguito le "
                                                      "copie di sicurezza dei dati.\n\nPremere SI per procedere con la conversione, premere "
                                                      "NO per interrompere l'operazione")))
        return;
    // This first check turns away a user without the right before the firm is closed; it is
    // repeated below on the exclusive connection.
    if (!permessi::VerificaAmministratore(c))
        return;
    Clessidra clessidra(this);
    // The program's own normal connection has to go before the firm can be held exclusively.
    modDatabase::ChiudiDatabase();
    // A returned value is the text of a refusal. It is shown, and the firm is then opened normally
    // so that work can go on.
    if (const auto rifiuto = modManutenzione::ApriEsclusivo(c)) {
        modMessaggi::Messaggio(*rifiuto);
        AperturaDitta::Apri(this);
        return;
    }
    // Held alone, the firm may be another file than the one the login was made for: its row and
    // users ask the login again when they want it, and the right is then the logged-in user's.
    if (!AperturaDitta::AccessoSenzaControlli(this))
        return;
    if (!permessi::VerificaAmministratore(c)) {
        // The exclusive hold is released before the normal opening, as it is after the conversion.
        c.ImpostaConnessione(nullptr);
        AperturaDitta::Apri(this);
        return;
    }
    // Declared outside the try because both are read after it. fatto stays false when an exception
    // skips its assignment.
    Esiti esiti;
    bool fatto = false;
    try {
        // The orphans are listed before the unit begins, so the conversion receives the state that
        // was there before it changed anything.
        const QList<modDatabase::Orfani> prima = modDatabase::OrfaniRelazioni(c.Db());
        fatto = modErroriCondivisione::EseguiSenzaDomande(c.Db(), [&](modErroriCondivisione::Scrittura& s) {
            // Starting from an empty list keeps messages of an earlier run of this operation from
            // adding up, should it be run again.
            esiti = Esiti();
            modManutenzione::ConvertiInEuro(s, c, prima, esiti);
        });
    } catch (const db::ErroreDb& e) {
        esiti.Rifiuta(QStringLiteral("Si è verificato un errore durante la conversione: gli archivi non sono stati modificati\n\n")
                      + e.descrizione());
    }
    // Reached after a success and after a caught database error alike, so in both cases the
    // exclusive connection is given up before the firm is reopened.
    c.ImpostaConnessione(nullptr);
    AperturaDitta::Apri(this);  // also reads the firm's currency again
    avvisi::Mostra(esiti);
    // Without a completed conversion the window stays open, and the messages just shown tell why.
    if (!fatto)
        return;
    modMessaggi::Notifica(QStringLiteral("Conversione terminata, ora Brevix è predisposto per il funzionamento in EURO."));
    accept();
}
