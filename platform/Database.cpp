#include "platform/Database.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlDriver>
#include <QUrl>

#include <sqlite3.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace db {

namespace {

QAtomicInt contatoreConnessioni;

int NumeroDaSqlite(int codice, const QString& testo, const QString& sql)
{
    const int primario = codice & 0xff;
    if (codice == SQLITE_CONSTRAINT_PRIMARYKEY || codice == SQLITE_CONSTRAINT_UNIQUE)
        return ErrChiaveDuplicata;
    if (codice == SQLITE_CONSTRAINT_FOREIGNKEY)
        return ErrRiferimento;
    if (codice == SQLITE_CONSTRAINT_TRIGGER && testo.contains(QLatin1String("BREVIX_RIFERIMENTO")))
        return ErrRiferimento;
    if (primario == SQLITE_BUSY) {
        if (sql.trimmed().startsWith(QLatin1String("COMMIT"), Qt::CaseInsensitive))
            return ErrSalvataggioBloccato;
        return ErrBloccato;
    }
    if (primario == SQLITE_LOCKED)
        return ErrTabellaBloccata;
    if (primario == SQLITE_NOTADB)
        return ErrFormatoNonRiconosciuto;
    return ErrGenerico;
}

}  // namespace

ErroreDb::ErroreDb(int numero, QString descrizione, QString sql)
    : m_numero(numero), m_descrizione(std::move(descrizione)), m_sql(std::move(sql))
{
    m_what = QStringLiteral("%1: %2").arg(m_numero).arg(m_descrizione).toUtf8();
}

QString DescrizioneErrore(int numero)
{
    switch (numero) {
    case ErrNessunRecordCorrente: return QStringLiteral("Nessun record corrente.");
    case ErrChiaveDuplicata:
        return QStringLiteral("Le modifiche richieste alla tabella non sono state apportate perché creerebbero valori duplicati nell'indice o nella chiave primaria.");
    case ErrFileNonTrovato: return QStringLiteral("Impossibile trovare il file.");
    case ErrRecordEliminato: return QStringLiteral("Il record è stato eliminato da un altro utente.");
    case ErrSalvataggioBloccato: return QStringLiteral("Impossibile salvare: gli archivi sono attualmente bloccati da un altro utente.");
    case ErrRecordModificato: return QStringLiteral("I dati sono stati modificati da un altro utente.");
    case ErrRiferimento: return QStringLiteral("Impossibile eliminare il record: altri archivi contengono record correlati.");
    case ErrBloccato: return QStringLiteral("Impossibile aggiornare: gli archivi sono attualmente bloccati da un altro utente.");
    case ErrTabellaBloccata: return QStringLiteral("Impossibile bloccare la tabella: è attualmente in uso da parte di un altro utente.");
    case ErrFormatoNonRiconosciuto: return QStringLiteral("Formato di database non riconosciuto.");
    case ErrUsoEsclusivo: return QStringLiteral("Gli archivi sono aperti in modo esclusivo da un altro utente, oppure sono in uso da parte di altri utenti.");
    default: return QStringLiteral("Errore del motore di database.");
    }
}

void Solleva(const QSqlError& errore, const QString& sql)
{
    bool ok = false;
    const int codice = errore.nativeErrorCode().toInt(&ok);
    const QString testo = errore.databaseText().isEmpty() ? errore.text() : errore.databaseText();
    const int numero = ok ? NumeroDaSqlite(codice, testo, sql) : ErrGenerico;
    QString descrizione = DescrizioneErrore(numero);
    if (numero == ErrGenerico && !testo.isEmpty())
        descrizione = testo;
    throw ErroreDb(numero, descrizione, sql);
}

// ---- BloccoFile ----

BloccoFile::~BloccoFile() { Rilascia(); }

QString BloccoFile::NomeFileBlocco(const QString& fileDatabase)
{
    const QFileInfo fi(fileDatabase);
    return fi.absolutePath() + QLatin1Char('/') + fi.completeBaseName() + QStringLiteral(".ldb");
}

void BloccoFile::Acquisisci(const QString& fileDatabase, bool esclusivo)
{
    Rilascia();
    const QByteArray nome = QFile::encodeName(NomeFileBlocco(fileDatabase));
    int fd = ::open(nome.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        fd = ::open(nome.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw ErroreDb(ErrGenerico, QStringLiteral("Impossibile creare il file di blocco degli archivi: %1")
                                        .arg(QString::fromLocal8Bit(strerror(errno))));
    struct flock fl = {};
    fl.l_type = esclusivo ? F_WRLCK : F_RDLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;
    if (::fcntl(fd, F_OFD_SETLK, &fl) != 0) {
        const int e = errno;
        ::close(fd);
        if (e == EAGAIN || e == EACCES)
            throw ErroreDb(ErrUsoEsclusivo, DescrizioneErrore(ErrUsoEsclusivo));
        throw ErroreDb(ErrGenerico, QStringLiteral("Impossibile bloccare gli archivi: %1").arg(QString::fromLocal8Bit(strerror(e))));
    }
    m_fd = fd;
}

void BloccoFile::Rilascia()
{
    if (m_fd >= 0) {
        ::close(m_fd);  // closing the description drops its lock
        m_fd = -1;
    }
}

// ---- Connessione ----

Connessione::Connessione(const QString& file, Modo modo) : m_modo(modo)
{
    const QFileInfo fi(file);
    m_file = fi.absoluteFilePath();
    if (!fi.exists() || !fi.isFile())
        throw ErroreDb(ErrFileNonTrovato, DescrizioneErrore(ErrFileNonTrovato) + QStringLiteral(" (") + m_file + QLatin1Char(')'));

    if (modo != Modo::SolaLettura)
        m_blocco.Acquisisci(m_file, modo == Modo::Esclusivo);

    m_nome = QStringLiteral("brevix_%1").arg(contatoreConnessioni.fetchAndAddRelaxed(1));
    QString erroreApertura;
    bool aperta = false;
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_nome);
        QString uri = QString::fromUtf8(QUrl::fromLocalFile(m_file).toEncoded());
        uri += modo == Modo::SolaLettura ? QStringLiteral("?mode=ro") : QStringLiteral("?mode=rw");
        d.setDatabaseName(uri);
        // No busy timeout of the engine: lock waits are the program's own.
        d.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=0"));
        aperta = d.open();
        if (!aperta)
            erroreApertura = d.lastError().text();
    }
    if (!aperta) {
        QSqlDatabase::removeDatabase(m_nome);
        m_blocco.Rilascia();
        throw ErroreDb(ErrGenerico, erroreApertura);
    }
    {
        const QVariant h = Qt().driver()->handle();
        if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
            m_motore = *static_cast<sqlite3* const*>(h.constData());
    }
    try {
        // Reading the schema tells a database from any other file.
        Valore(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        Esegui(QStringLiteral("PRAGMA foreign_keys = ON"));
        if (modo != Modo::SolaLettura)
            Esegui(QStringLiteral("PRAGMA synchronous = FULL"));
    } catch (...) {
        {
            QSqlDatabase dd = QSqlDatabase::database(m_nome, false);
            dd.close();
        }
        QSqlDatabase::removeDatabase(m_nome);
        m_blocco.Rilascia();
        throw;
    }
}

Connessione::~Connessione()
{
    AnnullaTutto();
    {
        QSqlDatabase d = QSqlDatabase::database(m_nome, false);
        d.close();
    }
    QSqlDatabase::removeDatabase(m_nome);
    m_blocco.Rilascia();
}

QSqlDatabase Connessione::Qt() const { return QSqlDatabase::database(m_nome, false); }

namespace {
QSqlQuery Prepara(const QSqlDatabase& d, const QString& sql, const QVariantList& valori)
{
    QSqlQuery q(d);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        Solleva(q.lastError(), sql);
    for (int i = 0; i < valori.size(); ++i)
        q.bindValue(i, valori.at(i));
    if (!q.exec())
        Solleva(q.lastError(), sql);
    return q;
}
}  // namespace

int Connessione::Esegui(const QString& sql, const QVariantList& valori)
{
    VerificaTransazione(sql);
    QSqlQuery q = Prepara(Qt(), sql, valori);
    const int n = q.numRowsAffected();
    q.finish();
    return n;
}

QVariant Connessione::Valore(const QString& sql, const QVariantList& valori)
{
    VerificaTransazione(sql);
    QSqlQuery q = Prepara(Qt(), sql, valori);
    QVariant v;
    if (q.next())
        v = q.value(0);
    else if (q.lastError().isValid())
        Solleva(q.lastError(), sql);
    q.finish();
    return v;
}

QList<QVariantList> Connessione::Righe(const QString& sql, const QVariantList& valori, QStringList* nomiColonne)
{
    VerificaTransazione(sql);
    QSqlQuery q = Prepara(Qt(), sql, valori);
    const QSqlRecord rec = q.record();
    if (nomiColonne) {
        nomiColonne->clear();
        for (int i = 0; i < rec.count(); ++i)
            nomiColonne->append(rec.fieldName(i));
    }
    QList<QVariantList> righe;
    while (q.next()) {
        QVariantList riga;
        riga.reserve(rec.count());
        for (int i = 0; i < rec.count(); ++i)
            riga.append(q.value(i));
        righe.append(riga);
    }
    if (q.lastError().isValid())
        Solleva(q.lastError(), sql);
    q.finish();
    return righe;
}

qint64 Connessione::UltimoId() { return Valore(QStringLiteral("SELECT last_insert_rowid()")).toLongLong(); }

bool Connessione::EsisteTabella(const QString& tabella)
{
    return Valore(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type IN ('table','view') AND name = ? COLLATE NOCASE"),
                  {tabella}).toInt() > 0;
}

bool Connessione::EsisteColonna(const QString& tabella, const QString& colonna)
{
    return Valore(QStringLiteral("SELECT count(*) FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE"), {tabella, colonna})
               .toInt() > 0;
}

namespace {
const QString TestoUnitaCondannata = QStringLiteral(
    "Le modifiche non sono state registrate: un'operazione interna non è stata completata.");
const QString TestoUnitaInterrotta = QStringLiteral(
    "Le modifiche non sono state registrate: la transazione è stata interrotta dal motore del database.");
}  // namespace

void Connessione::VerificaTransazione(const QString& sql) const
{
    // Inside a unit every statement must run in its transaction: were the engine to have
    // rolled it back (a full disk, an I/O error), a later statement would be committed alone.
    if (m_livello > 0 && m_motore && sqlite3_get_autocommit(m_motore))
        throw ErroreDb(ErrGenerico, TestoUnitaInterrotta, sql);
}

void Connessione::Grezza(const QString& sql)
{
    QSqlQuery q = Prepara(Qt(), sql, {});
    q.finish();
}

void Connessione::Inizia()
{
    if (m_livello == 0) {
        Grezza(QStringLiteral("BEGIN IMMEDIATE"));
        m_condannata = false;
        m_puntiSalvataggio = 0;
        ++m_unita;
    }
    ++m_livello;
}

void Connessione::Conferma()
{
    if (m_livello == 0)
        throw ErroreDb(ErrGenerico, QStringLiteral("Nessuna transazione da confermare"));
    if (m_livello > 1) {
        --m_livello;
        return;
    }
    if (m_condannata) {
        AnnullaTutto();
        throw ErroreDb(ErrGenerico, TestoUnitaCondannata);
    }
    if (m_motore && sqlite3_get_autocommit(m_motore)) {
        AnnullaTutto();
        throw ErroreDb(ErrGenerico, TestoUnitaInterrotta);
    }
    Grezza(QStringLiteral("COMMIT"));  // a refused commit leaves the transaction open
    m_livello = 0;
}

void Connessione::Annulla()
{
    if (m_livello == 0)
        return;
    if (m_livello > 1) {
        --m_livello;
        m_condannata = true;
        return;
    }
    AnnullaTutto();
}

void Connessione::AnnullaTutto()
{
    if (m_livello == 0)
        return;
    m_livello = 0;
    m_condannata = false;
    m_puntiSalvataggio = 0;
    if (m_motore && sqlite3_get_autocommit(m_motore))
        return;  // the engine has rolled back already
    try {
        Grezza(QStringLiteral("ROLLBACK"));
    } catch (const ErroreDb&) {
        // The engine may have rolled back already (a full disk, an I/O error).
    }
}

// ---- Transazione ----

Transazione::Transazione(Connessione& c) : m_c(c)
{
    m_esterna = !m_c.InTransazione();
    m_c.Inizia();
    m_unita = m_c.m_unita;
    m_aperta = true;
}

Transazione::~Transazione()
{
    if (!m_aperta || !m_c.InTransazione() || m_c.m_unita != m_unita)
        return;
    try {
        m_c.Annulla();
    } catch (...) {
    }
}

void Transazione::Conferma()
{
    if (!m_aperta || !m_c.InTransazione() || m_c.m_unita != m_unita) {
        m_aperta = false;
        throw ErroreDb(ErrGenerico, TestoUnitaCondannata);
    }
    try {
        m_c.Conferma();
    } catch (const ErroreDb&) {
        if (!m_c.InTransazione())
            m_aperta = false;
        throw;
    }
    m_aperta = false;
}

// ---- PuntoSalvataggio ----

PuntoSalvataggio::PuntoSalvataggio(Connessione& c) : m_c(c)
{
    if (!m_c.InTransazione())
        throw ErroreDb(ErrGenerico, QStringLiteral("Punto di salvataggio fuori da una transazione"));
    m_nome = QStringLiteral("brevix_punto_%1").arg(++m_c.m_puntiSalvataggio);
    m_c.Esegui(QStringLiteral("SAVEPOINT ") + m_nome);
    m_unita = m_c.m_unita;
    m_condannataPrima = m_c.m_condannata;
    m_aperto = true;
}

PuntoSalvataggio::~PuntoSalvataggio()
{
    try {
        Annulla();
    } catch (...) {
    }
}

void PuntoSalvataggio::Conferma()
{
    if (!m_aperto)
        return;
    m_aperto = false;
    if (m_c.InTransazione() && m_c.m_unita == m_unita)
        m_c.Esegui(QStringLiteral("RELEASE ") + m_nome);
}

void PuntoSalvataggio::Annulla()
{
    if (!m_aperto)
        return;
    m_aperto = false;
    if (!m_c.InTransazione() || m_c.m_unita != m_unita)
        return;
    m_c.Esegui(QStringLiteral("ROLLBACK TO ") + m_nome);
    m_c.Esegui(QStringLiteral("RELEASE ") + m_nome);
    // What was undone cannot doom the unit any more.
    m_c.m_condannata = m_condannataPrima;
}

}  // namespace db
