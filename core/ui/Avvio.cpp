#include "core/ui/Avvio.h"

#include "core/Contesto.h"
#include "core/RifiutoOperazione.h"

#include "core/frmMain.h"
#include "core/frmSceltaAzienda.h"
#include "core/frmSollecitaBackup.h"
#include "core/modDatabase.h"
#include "core/modMessaggi.h"
#include "core/modOpzioni.h"
#include "core/modTesto.h"
#include "core/ui/AperturaDitta.h"
#include "core/ui/Avvisi.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modFinestre.h"
#include "platform/IstanzaUnica.h"
#include "platform/Registro.h"
#include "platform/ui/GestoreMessaggiQt.h"
#include "platform/ui/LinguaQt.h"
#include "platform/ui/Modale.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>

using namespace modMessaggi;

namespace Avvio {


QString ProfiloDaRigaDiComando(const QStringList& argomenti)
{
    const QString riga = argomenti.mid(1).join(QLatin1Char(' '));
    return modTesto::StringaVuota(riga) ? QString() : riga;
}

QString ControllaProfilo(const QString& profilo)
{
    // The profile names the settings file: nothing that could lead outside its folder.
    bool valido = !profilo.startsWith(QLatin1Char('.')) && !profilo.contains(QLatin1String(".."));
    for (const QChar ch : profilo)
        if (ch == QLatin1Char('/') || ch == QLatin1Char('\\') || ch.category() == QChar::Other_Control)
            valido = false;
    if (valido)
        return QString();
    return QStringLiteral("Impossibile proseguire: il nome del profilo indicato sulla riga di comando (") + profilo
           + QStringLiteral(") contiene delle lettere non accettabili.");
}

QString MessaggioFileImpostazioni(const QString& profilo)
{
    const QString file = Registro::NomeFile();
    if (profilo.isEmpty())
        return QStringLiteral("Impossibile proseguire: non è possibile scrivere il file delle impostazioni (") + file + QStringLiteral(").");
    return QStringLiteral("Impossibile proseguire: con il nome del profilo indicato sulla riga di comando (") + profilo
           + QStringLiteral(") non è possibile scrivere il file delle impostazioni (") + file
           + QStringLiteral("). Si consiglia di indicare un nome più corto.");
}

frmMain* Avvia(const QStringList& argomenti)
{
    if (!IstanzaUnica::Acquisisci(QStringLiteral("BrevixC"))) {
        Messaggio(QStringLiteral("Questa applicazione è già in esecuzione"));
        TerminaProgramma(0);
    }
    if (!modTesto::SeparatoriDiversi()) {
        const QString cr2 = QStringLiteral("\r\r");
        Messaggio(QStringLiteral("Non è possibile eseguire Brevix a causa di una impostazione non corretta di Windows.") + cr2
                  + QStringLiteral("Nelle impostazioni internazionali relative ai numeri il separatore decimale ed il separatore delle migliaia sono uguali. Questa è una incongruenza che rende impossibile la corretta esecuzione di Brevix.")
                  + cr2
                  + QStringLiteral("Per modificare questa impostazioni è necessario premere il pulsante AVVIO, poi selezionare IMPOSTAZIONI e PANNELLO DI CONTROLLO. Selezionare IMPOSTAZIONI INTERNAZIONALI ed effettuare un click sulla linguetta NUMERI. L'impostazione normale è il punto come separatore delle migliaia e la virgola come separatore decimale."));
        TerminaProgramma(0);
    }
    const QString profilo = ProfiloDaRigaDiComando(argomenti);
    if (!profilo.isEmpty()) {
        const QString rifiuto = ControllaProfilo(profilo);
        if (!rifiuto.isEmpty()) {
            Messaggio(rifiuto);
            TerminaProgramma(1);
        }
    }
    Registro::ImpostaApplicazione(profilo);
    if (!Registro::FileScrivibile()) {
        // Nothing the user sets would ever be saved.
        Messaggio(MessaggioFileImpostazioni(profilo));
        TerminaProgramma(1);
    }
    modDatabase::ChiudiDatabase();

    auto* principale = new frmMain;
    principale->setAttribute(Qt::WA_DeleteOnClose);
    {
        frmSceltaAzienda scelta;
        if (Modale::Mostra(&scelta) != QDialog::Accepted || scelta.AziendaScelta().isEmpty()) {
            delete principale;
            TerminaProgramma(0);
        }
        principale->setWindowTitle(frmMain::TitoloBase() + QStringLiteral(" - ") + scelta.AziendaScelta());
    }

    // What this user set shapes the window; the firm's own settings come with its opening.
    modOpzioni::LeggiImpostazioniUtente(Contesto::Corrente());
    principale->ApplicaOpzioni();
    modFinestre::RipristinaPosizione(principale, false);
    principale->show();
    // Painted before the opening, which may wait for a firm another user holds: not a blank
    // frame meanwhile (bounded, for a display that never exposes it).
    QElapsedTimer esposta;
    esposta.start();
    while (principale->windowHandle() && !principale->windowHandle()->isExposed() && esposta.elapsed() < 2000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    QApplication::processEvents();
    principale->SistemaToolbar();
    modFinestre::ImpostaEspansione(OpzioniProgramma.AdattaFormPerAltaRisoluzione);
    principale->ImpostaVisibilitaManuali();

    // A firm that does not open is told as such and start-up goes on with it closed, so that it
    // can be restored. One that opens stays open for the year window and the first command: its
    // checks ran.
    bool aperta = false;
    if (!AperturaDitta::ApriAllAvvio(principale, aperta))
        TerminaProgramma(0);
    principale->ApplicaOpzioni();
    // A firm that did not open has neither years to choose nor data to copy: its commands
    // refuse it until a restore brings it back.
    if (aperta) {
        frmSollecitaBackup::ControllaSollecitoCopie(principale);
        RegistroFinestre::Apri(QStringLiteral("frmSceltaEsercizio"), principale);
    } else {
        principale->ProponiEserciziAllApertura();
    }
    principale->AvviaTimer();
    return principale;
}

bool CaricaTraduzioniQt() { return LinguaQt::Carica(); }

int Esegui(QApplication& app)
{
    static GestoreMessaggiQt gestore;
    Messaggi::ImpostaGestore(&gestore);
    // The program's one context: every window and routine of this run works in it.
    Contesto contesto;
    QApplication::setApplicationName(QStringLiteral("BrevixC"));
    CaricaTraduzioniQt();
    try {
        Avvia(app.arguments());
    } catch (const RifiutoOperazione& e) {
        // Before the main loop no window is there to go back to.
        Messaggio(e.Messaggio());
        TerminaProgramma(1);
    }
    return app.exec();
}

}  // namespace Avvio
