#pragma once
#include <QString>

// Whether another copy of the program runs on this computer for this user.
namespace IstanzaUnica {

// Takes the program's lock and keeps it until Rilascia() or the end of the process; returns
// false when another running copy holds it.
bool Acquisisci(const QString& nomeProgramma);
void Rilascia();
QString NomeFileBlocco(const QString& nomeProgramma);

}  // namespace IstanzaUnica
