#pragma once
// The firms of an installation: folders "AZ_" + name below the program folder, each with its
// own "Brevix.mdb", and the optional access list "Utenti.mdb".

#include <QString>
#include <QStringList>

namespace modAziende {

const QString PrefissoCartella = QStringLiteral("AZ_");

struct ListaAccesso {
    bool ristretta = false;
    QStringList aziende;  // allowed firm names when restricted
    QString rifiuto;      // why the user may not go on; empty when allowed
};

// Reads "Utenti.mdb" of the folder for the current user. A user who is not listed, has no
// group or no firm gets the refusal with which the program ends. Throws db::ErroreDb when the
// list cannot be read.
ListaAccesso CaricaListaAccesso(const QString& cartellaProgramma, const QString& utente);
bool AziendaConsentita(const ListaAccesso& lista, const QString& nome);

// Firm names found in the folder, allowed by the list, in alphabetical order.
QStringList ElencoAziende(const QString& cartellaProgramma, const ListaAccesso& lista);

// A typed firm name as it is kept: without leading and trailing blanks, accents composed.
QString NomeNormalizzato(const QString& nome);

// The message refusing a new firm's name, or an empty text when the name can be used.
// `elencate` are the names the window lists; they are compared ignoring case, as the folders
// are. The name is checked as NomeNormalizzato gives it.
QString ControllaNuovoNome(const QString& nome, const QStringList& elencate);

// Creates the folder and copies the template into it; on failure nothing is left behind. A
// name that ControllaNuovoNome refuses, or that is not as NomeNormalizzato gives it, is refused.
bool CreaAzienda(const QString& cartellaProgramma, const QString& nome, QString* errore = nullptr);

enum class EsitoEliminazione { Eliminata, InUso, Errore, ResiduiNonRimossi };
// Deletes a firm all or nothing: the folder is first moved aside in one step (the firm stays
// whole if that fails, or if someone is using it), then removed. Only a real folder named by
// one plain folder name of the program folder is touched (Errore otherwise).
EsitoEliminazione EliminaAzienda(const QString& cartellaProgramma, const QString& nome, QString* dettaglio = nullptr);

}  // namespace modAziende
