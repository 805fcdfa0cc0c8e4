#include "core/modDatabase.h"

#include "core/Contesto.h"
#include "core/modMessaggi.h"
#include "core/modOpzioni.h"
#include "platform/Database.h"
#include "platform/Registro.h"

#include <QDir>
#include <memory>

namespace modDatabase {

namespace {

Contesto& C() { return Contesto::Corrente(); }

void Chiudi() { C().ImpostaConnessione(nullptr); }

}  // namespace

QString NomeFileDatabase()
{
    const QDir cartella = C().CartellaDitta.isEmpty() ? QDir::current() : QDir(C().CartellaDitta);
    return cartella.absoluteFilePath(QStringLiteral("Brevix.mdb"));
}

db::Connessione* DatabaseDitta() { return C().Connessione(); }

db::Connessione& Db() { return C().Db(); }

QString SitoInternet() { return Registro::Leggi(QStringLiteral("Programma"), QStringLiteral("SitoInternet"), QStringLiteral("www.brevix.it")); }

QString TestoStrutturaNonAggiornata()
{
    const QString par = QStringLiteral("\r\n\r\n");
    return QStringLiteral("ATTENZIONE: La struttura degli archivi non è aggiornata alla versione di Brevix che si sta utilizzando.") + par
           + QStringLiteral("Per questo motivo il programma non è in grado di funzionare correttamente.") + par
           + QStringLiteral("Per risolvere il problema è sufficiente effettuare l'aggiornamento alla versione più recente.") + par
           + QStringLiteral("Per ottenere l'aggiornamento è possibile collegarsi al sito internet \"") + SitoInternet()
           + QStringLiteral("\" e seguire il collegamento \"Aggiornamenti\".");
}

bool ControllaStrutturaArchivi()
{
    try {
        Db().Valore(QStringLiteral("SELECT ECF_Fax FROM DatiAzienda"));
        return true;
    } catch (const db::ErroreDb&) {
        return false;
    }
}

void LeggiCodiceIvaUnico()
{
    const auto righe = Db().Righe(QStringLiteral("SELECT idTabIVA FROM TabellaIVA LIMIT 2"));
    C().CodiceIvaUnico = righe.size() == 1 ? righe.first().first().toInt() : 0;
}

int CodiceIvaUnico() { return C().CodiceIvaUnico; }

void ApriDatabaseSenzaControlli()
{
    if (!C().Connessione())
        C().ImpostaConnessione(std::make_unique<db::Connessione>(NomeFileDatabase()));
}

bool ApriDatabase(bool esclusivo)
{
    if (C().Connessione())
        return !esclusivo || C().Connessione()->Esclusiva();
    try {
        C().ImpostaConnessione(std::make_unique<db::Connessione>(
            NomeFileDatabase(), esclusivo ? db::Connessione::Modo::Esclusivo : db::Connessione::Modo::Condiviso));
    } catch (const db::ErroreDb& e) {
        if (e.numero() == db::ErrUsoEsclusivo) {
            modMessaggi::Messaggio(QStringLiteral("Impossibile proseguire: un altro utente sta utilizzando gli archivi"));
            modMessaggi::TerminaProgramma(1);
        }
        modMessaggi::ErroreImprevisto(e);
    }
    if (!ControllaStrutturaArchivi()) {
        Chiudi();
        modMessaggi::Messaggio(TestoStrutturaNonAggiornata());
        modMessaggi::TerminaProgramma(1);
    }
    try {
        LeggiCodiceIvaUnico();
    } catch (const db::ErroreDb& e) {
        Chiudi();
        modMessaggi::ErroreImprevisto(e);
    }
    modOpzioni::LeggiMonetaDefault();
    return true;
}

void ChiudiDatabase() { Chiudi(); }

}  // namespace modDatabase
