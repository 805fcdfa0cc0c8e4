#pragma once
// The program's application object. Every event of every window is delivered through it, so it
// is where an error that leaves a window's slot or event handler is caught (the slots of the
// shared windows catch theirs themselves, the same way, through Protetto): the user is told, in
// Italian, and the window stays as it was, with what was typed; the program goes on. It also
// puts the user's Retry/Cancel question on reads that still find another user's lock once the
// wait is over.

#include <QApplication>
#include <exception>

#include "platform/Database.h"

class Applicazione : public QApplication {
public:
    Applicazione(int& argc, char** argv);
    ~Applicazione() override;

    bool notify(QObject* destinatario, QEvent* evento) override;

    // Runs a slot of the shared windows, telling an error that leaves it as notify() would.
    // Qt is built without exceptions: what its code holds while one passes through it (the
    // button's guard, the copy of a mouse event) is never freed. notify() remains the last
    // resort of the other slots and of the event handlers.
    template <class F>
    static void Protetto(F&& slot)
    {
        try {
            slot();
        } catch (...) {
            Gestisci();
        }
    }

    // What the user is told of an error that reached the application object.
    static void Segnala(const db::ErroreDb& errore);
    static void Segnala(const std::exception& errore);
    // The question it puts on such a read: true to read again.
    static bool ChiediLetturaBloccata(const db::ErroreDb& errore);

private:
    // Tells the error being handled, as above; an end of the program goes on.
    static void Gestisci();

    db::DomandaLetturaBloccata m_domandaPrima;
};
