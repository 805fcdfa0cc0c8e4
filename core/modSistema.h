#pragma once
#include <QString>

// What the program asks of the operating system.
namespace modSistema {

// The login name of the process, upper case, at most 20 characters.
QString NomeUtenteWindows();

// Starts an external program named in the settings file without waiting: the document id is
// its one argument, none when the id is 0 or negative. A program that cannot be started is
// reported; returns whether it started.
bool EseguiProgrammaDocumento(const QString& percorso, int id);

}  // namespace modSistema
