/*
 * Turns a font name into an installed family, then builds a QFont from a printer font record with
 * it. An empty family name is the sign of failure that passes from the first step to the second.
 */
#include "platform/ui/Caratteri.h"

#include <QFontDatabase>
#include <QList>
#include <QPair>

namespace Caratteri {

QString Famiglia(const QString& nome)
{
    static const QList<QPair<QString, QString>> sostituti = {
        {QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")},
    };
    if (nome.trimmed().isEmpty())
        return QString();
    if (QFontDatabase::hasFamily(nome))
        return nome;
    for (const auto& [originale, sostituto] : sostituti)
        if (nome.compare(originale, Qt::CaseInsensitive) == 0 && QFontDatabase::hasFamily(sostituto))
            return sostituto;
    return QString();
}

bool Font(const Stampante::Carattere& carattere, QFont& font)
{
    const QString famiglia = Famiglia(carattere.Nome);
    // On failure the caller's font is left untouched.
    if (famiglia.isEmpty() || carattere.Punti <= 0)
        return false;
    QFont f(famiglia);
    f.setPointSizeF(carattere.Punti);
    f.setBold(carattere.Grassetto);
    f.setItalic(carattere.Corsivo);
    font = f;
    return true;
}

}  // namespace Caratteri
