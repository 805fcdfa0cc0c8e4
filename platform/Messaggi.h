#pragma once
// The seam every message box and every end of the program goes through. The program installs
// a handler that shows real boxes; tests install one that records texts and answers from a
// script.

#include <QString>
#include <exception>

namespace Messaggi {

enum class Tipo {
    Messaggio,         // exclamation, OK
    Notifica,          // information, OK
    ChiediConferma,    // exclamation, Yes/No, Yes default
    ChiediConfermaNo,  // exclamation, Yes/No, No default
    ChiediOkAnnulla,   // information, OK/Cancel, OK default
    RiprovaAnnulla     // exclamation, Retry/Cancel, Retry default
};

class Gestore {
public:
    virtual ~Gestore() = default;
    // Shows the box; returns true for Yes, OK or Retry.
    virtual bool Mostra(Tipo tipo, const QString& testo) = 0;
    // Ends the program at once, saving nothing. Must not return.
    [[noreturn]] virtual void Termina(int codice) = 0;
};

// The handler in use; never null once the program or a test has started.
Gestore* GestoreCorrente();
// Installs a handler (not owned); returns the previous one.
Gestore* ImpostaGestore(Gestore* g);

// Ends the program through the handler in use. The handlers end it without running destructors,
// so what the program holds outside itself goes first: its single-instance lock in the
// temporary folder. Every end the program itself decides comes here.
[[noreturn]] void Termina(int codice);

// A broken contract between parts of the program: "Errore interno: " and the text, then the
// program ends. The program's modMessaggi::ErroreInterno is this.
[[noreturn]] void ErroreInterno(const QString& testo);
// The same message for a fault the program survives: the caller abandons the operation and
// the program goes on.
void SegnalaErroreInterno(const QString& testo);

// Thrown by the test handler where the program would end.
class ProgrammaTerminato : public std::exception {
public:
    explicit ProgrammaTerminato(int codice) : m_codice(codice) {}
    int codice() const { return m_codice; }
    const char* what() const noexcept override { return "programma terminato"; }

private:
    int m_codice;
};

}  // namespace Messaggi
