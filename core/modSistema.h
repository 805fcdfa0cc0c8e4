#pragma once
#include <QString>
#include <QStringList>
#include <array>

class Esiti;

// What the program asks of the operating system.
namespace modSistema {

// The login name of the process, upper case, at most 20 characters; "" when unknown.
QString NomeUtenteWindows();
// There is no Windows version here.
bool WindowsVistaOSuccessivo();
// The text up to its first NUL character.
QString TroncaAlNull(const QString& testo);
inline QString TogliNull(const QString& testo) { return TroncaAlNull(testo); }

// A new empty file of the temporary folder whose name starts with `prefisso`, created so that
// no other process can have chosen the same name; "" when it cannot be created.
QString CreaFileTemporaneo(const QString& prefisso, const QString& estensione = QString());

// Free bytes of the file system holding the path; 0 on failure.
qint64 SpazioLiberoDisco(const QString& percorso);

// ---- external programs ----
// Results of EseguiComandoAttesa besides the program's own exit code.
constexpr int NonAvviato = -9;
constexpr int TempoScaduto = -10;
constexpr int Interrotto = -11;  // ended by a signal
constexpr int AttesaProgrammi = 10000;  // milliseconds

// Empty when the path names an existing executable file given as an absolute path, else why not.
QString ControllaProgramma(const QString& percorso);
// How a command is shown in messages: the path in double quotes, then the arguments.
QString TestoComando(const QString& percorso, const QStringList& argomenti);

// Starts the program with its arguments (never through a shell) and waits at most `attesa` ms:
// the exit code, NonAvviato, TempoScaduto (the program is left running, also after this one
// has ended) or Interrotto.
int EseguiComandoAttesa(const QString& percorso, const QStringList& argomenti, int attesa);
// Starts the program without waiting; false when it could not be started.
bool AvviaProgramma(const QString& percorso, const QStringList& argomenti);

// The programs named in the settings file. Each one that cannot be started, times out or ends
// with an error adds its refusal to `avvisi`; the result tells whether it went well.
bool EseguiProgramma(const QString& percorso, const QString& codice, Esiti& avvisi);
// The id is the one argument, none when it is 0 or negative.
bool EseguiProgrammaDocumento(const QString& percorso, qint32 id, Esiti& avvisi);
// Waits up to AttesaProgrammi; the id is always passed.
bool EseguiProgrammaAttesa(const QString& percorso, qint32 id, Esiti& avvisi);

// ---- files ----
bool FileLeggibile(const QString& percorso);
// Every plain, not hidden file of the folder can be read to its end (true for no files).
bool CartellaLeggibile(const QString& cartella);
// The text after the last full stop of the name's last part, "" when none.
QString EstensioneFile(const QString& nome);

// Four numbers: major, minor, build, revision.
using NumeriVersione = std::array<int, 4>;
// "a.b.c.d", or "" when the version cannot be read.
QString VersioneFile(const QString& percorso, bool daFileTesto = false);
bool LeggiVersioneFile(const QString& percorso, NumeriVersione& versione, bool daFileTesto);
bool LeggiVersioneDep(const QString& percorso, NumeriVersione& versione);
bool LeggiVersioneDepInvertita(const QString& percorso, NumeriVersione& versione);
bool ScomponiVersione(const QString& testo, NumeriVersione& versione);

// The program and the libraries it runs on, one line each (CR LF ended).
QString ElencoVersioniDll();
// One line of that list for a file.
QString RigaVersioneFile(const QString& nome, const QString& percorso);

}  // namespace modSistema
