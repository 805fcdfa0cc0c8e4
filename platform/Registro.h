#pragma once
// The per-user settings store ("registry"): sections and keys under an application name, kept
// with QSettings in an INI file of the user's configuration folder.

#include <QString>
#include <QStringList>

namespace Registro {

// The application name under which everything is stored: "Brevix", or the profile named on
// the command line.
void ImpostaApplicazione(const QString& nome);
QString Applicazione();

// Where the settings files live; tests point it at a temporary folder.
void ImpostaCartella(const QString& cartella);
QString NomeFile();
// True when the settings file of the current application can be written: its folder, the
// file itself and the companion files the store makes while saving (a name too long for the
// file system fails here). Nothing is changed.
bool FileScrivibile();

// Section and key are kept exactly as given ("/" and "\" included). Writing the value a key
// already holds, or deleting a key that is not there, changes nothing and writes nothing.
QString Leggi(const QString& sezione, const QString& chiave, const QString& predefinito = QString());
bool Esiste(const QString& sezione, const QString& chiave);
// The same from the store of another application (the installation's own data is kept under
// "Brevix" whatever the profile).
QString LeggiDa(const QString& applicazione, const QString& sezione, const QString& chiave);
void Scrivi(const QString& sezione, const QString& chiave, const QString& valore);
// A write that may wait: read back at once, written to the file with the others waiting once
// control returns to the event loop, before the store changes, and at the latest when the
// program ends normally. A crash loses only these.
void ScriviDopo(const QString& sezione, const QString& chiave, const QString& valore);
// Writes at once what ScriviDopo keeps waiting (one rewrite of the file, none when nothing
// differs from it).
void ScriviInAttesa();
void Elimina(const QString& sezione, const QString& chiave);
QStringList Chiavi(const QString& sezione);
// How many times this process has rewritten a settings file.
int Riscritture();

// Writes made while a Lotto lives reach the file together when the last Lotto ends, instead of
// one file rewrite each.
class Lotto {
public:
    Lotto();
    ~Lotto();
    Lotto(const Lotto&) = delete;
    Lotto& operator=(const Lotto&) = delete;
};

}  // namespace Registro
