#include "core/modSistema.h"

#include "core/modMessaggi.h"

#include <QProcess>
#include <QStringList>
#include <pwd.h>
#include <unistd.h>

namespace modSistema {

QString NomeUtenteWindows()
{
    QString nome;
    if (const passwd* pw = ::getpwuid(::geteuid()))
        nome = QString::fromLocal8Bit(pw->pw_name);
    return nome.toUpper().left(20);
}

bool EseguiProgrammaDocumento(const QString& percorso, int id)
{
    QStringList argomenti;
    if (id > 0)
        argomenti << QString::number(id);
    if (QProcess::startDetached(percorso, argomenti))
        return true;
    QString comando = QLatin1Char('"') + percorso + QLatin1Char('"');
    if (id > 0)
        comando += QLatin1Char(' ') + QString::number(id);
    modMessaggi::Messaggio(QStringLiteral("Si è verificato un errore tentando di eseguire il seguente comando:\r\n\r\n") + comando);
    return false;
}

}  // namespace modSistema
