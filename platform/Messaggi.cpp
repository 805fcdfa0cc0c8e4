#include "platform/Messaggi.h"

#include "platform/IstanzaUnica.h"

#include <QTextStream>
#include <cstdio>
#include <cstdlib>

namespace Messaggi {

namespace {

// Without a window system (a tool, or before the program installs its own): the text goes to
// standard error and every question is answered "No"/"Cancel".
class GestoreConsole : public Gestore {
public:
    bool Mostra(Tipo, const QString& testo) override
    {
        QTextStream(stderr) << "Brevix: " << testo << Qt::endl;
        return false;
    }
    [[noreturn]] void Termina(int codice) override
    {
        std::fflush(nullptr);
        std::_Exit(codice);
    }
};

GestoreConsole console;
Gestore* corrente = &console;

}  // namespace

Gestore* GestoreCorrente() { return corrente; }

Gestore* ImpostaGestore(Gestore* g)
{
    Gestore* prima = corrente;
    corrente = g ? g : &console;
    return prima;
}

void SegnalaErroreInterno(const QString& testo) { corrente->Mostra(Tipo::Messaggio, QStringLiteral("Errore interno: ") + testo); }

void Termina(int codice)
{
    IstanzaUnica::Rilascia();
    corrente->Termina(codice);
    std::abort();  // a handler must not return
}

void ErroreInterno(const QString& testo)
{
    SegnalaErroreInterno(testo);
    Termina(1);
}

}  // namespace Messaggi
