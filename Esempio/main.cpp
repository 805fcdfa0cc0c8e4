// GeneraEsempio <firm database>: fills a copy of the empty firm template with the example firm,
// dated from today. Exit status 0 when the firm is complete; otherwise the reason goes to the
// error output and the file must be thrown away.
#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QTextStream>
#include <cstdlib>
#include <exception>

#include "Esempio/DittaEsempio.h"
#include "core/Contesto.h"
#include "platform/Database.h"
#include "platform/Messaggi.h"

namespace {

// Nobody is there to answer: messages go to the error output, questions get No.
class GestoreSenzaUtente : public Messaggi::Gestore {
public:
    bool Mostra(Messaggi::Tipo, const QString& testo) override
    {
        QTextStream(stderr) << testo << Qt::endl;
        return false;
    }
    [[noreturn]] void Termina(int codice) override { std::exit(codice == 0 ? 1 : codice); }
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    GestoreSenzaUtente gestore;
    Messaggi::ImpostaGestore(&gestore);
    QTextStream err(stderr);
    const QStringList argomenti = app.arguments();
    if (argomenti.size() != 2 || !QFileInfo(argomenti.at(1)).isFile()) {
        err << "Uso: GeneraEsempio <copia del modello vuoto Brevix.mdb>" << Qt::endl;
        return 2;
    }
    try {
        db::Connessione c(argomenti.at(1));
        const dittaesempio::Risultato r = dittaesempio::Genera(c, QDate::currentDate());
        QTextStream(stdout) << "Ditta di esempio: " << r.Articoli << " articoli, " << r.RegistrazioniIVA << " registrazioni con IVA, "
                            << r.Fatture << " fatture, " << r.Bolle << " bolle, " << r.Ordini << " ordini, " << r.Preventivi
                            << " preventivi" << Qt::endl;
    } catch (const std::exception& e) {
        err << "Ditta di esempio non creata: " << QString::fromStdString(e.what()) << Qt::endl;
        return 1;
    }
    return 0;
}
