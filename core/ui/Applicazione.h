#pragma once
// The program's application object. Every event of every window is delivered through it, so it
// is the one place where an error that leaves a window's slot or event handler is caught: the
// user is told, in Italian, and the window stays as it was, with what was typed; the program
// goes on. It also puts the user's Retry/Cancel question on reads that still find another
// user's lock once the wait is over.

#include <QApplication>
#include <exception>

#include "platform/Database.h"

class Applicazione : public QApplication {
public:
    Applicazione(int& argc, char** argv);
    ~Applicazione() override;

    bool notify(QObject* destinatario, QEvent* evento) override;

    // What the user is told of an error that reached the application object.
    static void Segnala(const db::ErroreDb& errore);
    static void Segnala(const std::exception& errore);
    // The question it puts on such a read: true to read again.
    static bool ChiediLetturaBloccata(const db::ErroreDb& errore);

private:
    db::DomandaLetturaBloccata m_domandaPrima;
};
