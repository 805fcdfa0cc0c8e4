#include "core/modDatabase.h"

#include "core/Schema.h"
#include "core/modErroriCondivisione.h"
#include "core/modMessaggi.h"
#include "core/modOpzioni.h"
#include "platform/Database.h"
#include "platform/Registro.h"

#include <QDir>
#include <QFileInfo>
#include <memory>

namespace modDatabase {

namespace {
std::unique_ptr<db::Connessione> connessione;
int codiceIvaUnico = 0;
}  // namespace

QString NomeFileDatabase() { return QDir::current().absoluteFilePath(QStringLiteral("Brevix.mdb")); }

db::Connessione* DatabaseDitta() { return connessione.get(); }

db::Connessione& Db()
{
    if (!connessione)
        modMessaggi::ErroreInterno(QStringLiteral("Database non aperto"));
    return *connessione;
}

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

QStringList MancantiNellaStruttura(db::Connessione& c)
{
    const QHash<QString, QSet<QString>> presenti = c.Struttura();
    QStringList mancanti;
    for (const Schema::Tabella& t : Schema::Tabelle()) {
        const auto it = presenti.constFind(t.nome.toLower());
        if (it == presenti.constEnd()) {
            mancanti << t.nome;
            continue;
        }
        for (const Schema::Colonna& col : t.colonne)
            if (!it->contains(col.nome.toLower()))
                mancanti << t.nome + QLatin1Char('.') + col.nome;
    }
    return mancanti;
}

bool ControllaStrutturaArchivi() { return MancantiNellaStruttura(Db()).isEmpty(); }

void LeggiCodiceIvaUnico()
{
    const auto righe = Db().Righe(QStringLiteral("SELECT idTabIVA FROM TabellaIVA LIMIT 2"));
    codiceIvaUnico = righe.size() == 1 ? righe.first().first().toInt() : 0;
}

int CodiceIvaUnico() { return codiceIvaUnico; }

void ApriDatabaseSenzaControlli()
{
    if (!connessione)
        connessione = std::make_unique<db::Connessione>(NomeFileDatabase());
}

namespace {

// Closes the connection being opened unless the opening ends well, whatever ends it.
class AperturaInCorso {
public:
    ~AperturaInCorso()
    {
        if (!m_riuscita)
            connessione.reset();
    }
    void Riuscita() { m_riuscita = true; }

private:
    bool m_riuscita = false;
};

[[noreturn]] void Danneggiato()
{
    connessione.reset();
    modMessaggi::Messaggio(db::TestoDanneggiato(NomeFileDatabase()));
    modMessaggi::TerminaProgramma(1);
}

// A step of the opening: another user's lock has been waited for already; still there, the
// user may try again. Damage is told as such; anything else is unexpected.
template <class F>
auto PassoApertura(F&& passo) -> decltype(passo())
{
    for (;;) {
        try {
            return passo();
        } catch (const db::ErroreDb& e) {
            if (e.numero() == db::ErrUsoEsclusivo || e.numero() == db::ErrFileBlocco)
                throw;  // the caller's
            if (e.numero() == db::ErrDanneggiato || e.numero() == db::ErrFormatoNonRiconosciuto)
                Danneggiato();
            const int esito = modErroriCondivisione::ClassificaErroreCondivisione(e.numero(), e.descrizione());
            if (esito == modErroriCondivisione::Riprova)
                continue;
            if (esito == modErroriCondivisione::Abbandonato) {
                connessione.reset();
                modMessaggi::TerminaProgramma(1);
            }
            modMessaggi::ErroreImprevisto(e);
        }
    }
}

}  // namespace

bool ApriDatabase(bool esclusivo)
{
    if (connessione)
        return !esclusivo || connessione->Esclusiva();
    AperturaInCorso apertura;
    // An empty file would open as an empty database: a firm's never is.
    if (QFileInfo(NomeFileDatabase()).size() == 0 && QFileInfo::exists(NomeFileDatabase()))
        Danneggiato();
    try {
        PassoApertura([&] {
            connessione = std::make_unique<db::Connessione>(
                NomeFileDatabase(), esclusivo ? db::Connessione::Modo::Esclusivo : db::Connessione::Modo::Condiviso);
        });
    } catch (const db::ErroreDb& e) {
        if (e.numero() == db::ErrFileBlocco) {
            // Nothing is lost: the user is told what to mend and the program goes on.
            modMessaggi::Messaggio(e.descrizione());
            return false;
        }
        modMessaggi::Messaggio(QStringLiteral("Impossibile proseguire: un altro utente sta utilizzando gli archivi"));
        modMessaggi::TerminaProgramma(1);
    }
    if (!PassoApertura([] { return connessione->ControllaIntegrita(); }))
        Danneggiato();
    if (!PassoApertura([] { return MancantiNellaStruttura(*connessione).isEmpty(); })) {
        connessione.reset();
        modMessaggi::Messaggio(TestoStrutturaNonAggiornata());
        modMessaggi::TerminaProgramma(1);
    }
    PassoApertura([] { LeggiCodiceIvaUnico(); });
    modOpzioni::LeggiMonetaDefault();
    apertura.Riuscita();
    return true;
}

void ChiudiDatabase() { connessione.reset(); }

}  // namespace modDatabase
