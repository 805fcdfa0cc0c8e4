#include "platform/IstanzaUnica.h"

#include <QDir>
#include <QLockFile>
#include <memory>
#include <unistd.h>

namespace IstanzaUnica {

namespace {
std::unique_ptr<QLockFile> blocco;
}

QString NomeFileBlocco(const QString& nomeProgramma)
{
    return QDir::tempPath() + QStringLiteral("/%1-%2.lock").arg(nomeProgramma).arg(::getuid());
}

bool Acquisisci(const QString& nomeProgramma)
{
    if (blocco)
        return true;
    auto b = std::make_unique<QLockFile>(NomeFileBlocco(nomeProgramma));
    b->setStaleLockTime(0);  // a lock left by a dead process is recognised by its process id
    if (!b->tryLock(0))
        return false;
    blocco = std::move(b);
    return true;
}

void Rilascia() { blocco.reset(); }

}  // namespace IstanzaUnica
