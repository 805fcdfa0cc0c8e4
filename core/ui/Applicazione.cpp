#include "core/ui/Applicazione.h"

#include "core/RifiutoOperazione.h"
#include "core/modErroriCondivisione.h"
#include "core/modMessaggi.h"
#include "platform/Messaggi.h"

Applicazione::Applicazione(int& argc, char** argv) : QApplication(argc, argv)
{
    m_domandaPrima = db::ImpostaDomandaLetturaBloccata(ChiediLetturaBloccata);
}

bool Applicazione::ChiediLetturaBloccata(const db::ErroreDb& e)
{
    // The box the writes get, telling of a read: Retry reads again, Cancel ends what the window
    // was doing.
    return modErroriCondivisione::ClassificaErroreLettura(e.numero(), e.descrizione()) == modErroriCondivisione::Riprova;
}

Applicazione::~Applicazione() { db::ImpostaDomandaLetturaBloccata(std::move(m_domandaPrima)); }

bool Applicazione::notify(QObject* destinatario, QEvent* evento)
{
    try {
        return QApplication::notify(destinatario, evento);
    } catch (...) {
        Gestisci();
    }
    // The event is dealt with: nothing else is to receive it.
    return true;
}

void Applicazione::Gestisci()
{
    try {
        throw;
    } catch (const Messaggi::ProgrammaTerminato&) {
        throw;  // the end of the program a message asked for (in tests)
    } catch (const db::ErroreDb& e) {
        Segnala(e);
    } catch (const RifiutoOperazione& e) {
        modMessaggi::Messaggio(e.Messaggio());  // data or input refused: no internal error
    } catch (const std::exception& e) {
        Segnala(e);
    }
}

void Applicazione::Segnala(const db::ErroreDb& errore)
{
    if (errore.comunicato())
        return;  // the user has been asked already and chose to give up
    modMessaggi::Messaggio(modMessaggi::TestoErroreImprevisto(errore.numero(), errore.descrizione()));
}

void Applicazione::Segnala(const std::exception& errore) { modMessaggi::SegnalaErroreInterno(QString::fromLocal8Bit(errore.what())); }
