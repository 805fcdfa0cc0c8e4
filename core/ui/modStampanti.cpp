#include "core/ui/modStampanti.h"

#include "core/modMessaggi.h"
#include "core/modOpzioni.h"

#include <QFontDatabase>
#include <QPrinterInfo>

namespace modStampanti {

namespace {

const QString Comando = QStringLiteral("\"Opzioni/Tipi di carattere per stampe\"");

// Fonts named by the program that Linux lacks, and their metric-compatible stand-ins.
QString FamigliaDisponibile(const QString& nome)
{
    static const QList<QPair<QString, QString>> sostituti = {
        {QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")},
    };
    if (QFontDatabase::hasFamily(nome))
        return nome;
    for (const auto& [originale, sostituto] : sostituti)
        if (nome.compare(originale, Qt::CaseInsensitive) == 0 && QFontDatabase::hasFamily(sostituto))
            return sostituto;
    return QString();
}

}  // namespace

int NumeroStampantiInstallate() { return int(QPrinterInfo::availablePrinterNames().size()); }

bool ControllaStampanti()
{
    // The PDF printer is always there: the refusal for a computer without printers, which
    // would also stop reports shown on screen, can no longer occur.
    return NumeroStampantiInstallate() + 1 > 0;
}

bool ImpostaFontStampante(QFont& fontStampante, const CarattereStampa& carattere)
{
    if (carattere.Nome.trimmed().isEmpty()) {
        modMessaggi::Messaggio(QStringLiteral("Non è stato selezionato un tipo di carattere per la stampante: impostarlo utilizzando il comando di menu ")
                               + Comando);
        return false;
    }
    bool riuscito = true;
    const QString famiglia = FamigliaDisponibile(carattere.Nome);
    QFont font;
    if (famiglia.isEmpty())
        riuscito = false;
    else
        font.setFamily(famiglia);
    if (carattere.Punti > 0)
        font.setPointSize(carattere.Punti);
    else
        riuscito = false;
    font.setBold(carattere.Grassetto);
    if (!riuscito) {
        modMessaggi::Messaggio(QStringLiteral("Impossibile assegnare alla stampante il tipo di carattere correntemente selezionato: impostare un tipo di carattere compatibile con la stampante utilizzando il comando di menu ")
                               + Comando);
        return false;
    }
    fontStampante = font;
    return true;
}

}  // namespace modStampanti
