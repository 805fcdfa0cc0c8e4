#include "core/modCopie.h"

#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include "core/Contesto.h"
#include "core/Schema.h"
#include "core/modDatabase.h"
#include "core/modDate.h"
#include "core/modOpzioni.h"
#include "core/modSistema.h"
#include "platform/CopiaDatabase.h"
#include "platform/Database.h"

namespace modCopie {

namespace {

const QString kImmagine = QStringLiteral("Brevix.mdc");
// The backup's image in the firm's folder, followed by six characters drawn for it.
const QString kPrefissoImmagine = QStringLiteral("BXimmagine.");
const QString kTemporaneo = QStringLiteral("BXTMP.mdb");
const QString kUltimo = QStringLiteral("ULTIMO");
const QString kUltimoDat = QStringLiteral("ULTIMO.DAT");
constexpr qint64 kBuffer = 1 << 20;

const QString kProblemiVerifica = QStringLiteral(
    "La verifica delle copie ha evidenziato problemi.\n\nProbabilmente il dischetto utilizzato è difettoso e le "
    "copie appena eseguite non sono affidabili.\n\nSi consiglia di eseguire le copie su un altro dischetto.");
const QString kVerificaRiuscita = QStringLiteral("La verifica ha avuto successo: le copie possono essere lette correttamente.");
const QString kNonUtilizzabile = QStringLiteral("Le copie non contengono un archivio utilizzabile: ripristino non eseguito");
const QString kFormato = QStringLiteral("Le copie non sono in un formato riconosciuto: ripristino non eseguito");
const QString kAltriUtenti = QStringLiteral("Impossibile procedere: i dati sono utilizzati da altri utenti");

// A failed file operation with the system's error number.
struct ErroreIo {
    int numero;
    QString percorso;
    QString Testo() const { return QString::fromLocal8Bit(std::strerror(numero)); }
};

// A file through the system calls, so that every failure keeps its cause.
class File {
public:
    File(const QString& percorso, int flag, mode_t modo = 0600) : m_percorso(percorso)
    {
        m_fd = ::open(QFile::encodeName(percorso).constData(), flag | O_CLOEXEC, modo);
        if (m_fd < 0)
            throw ErroreIo{errno, percorso};
    }
    // A descriptor already open on `percorso`, closed with the object.
    File(int fd, const QString& percorso) : m_percorso(percorso), m_fd(fd) {}
    ~File()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    qint64 Leggi(char* dati, qint64 n)
    {
        for (;;) {
            const ssize_t r = ::read(m_fd, dati, size_t(n));
            if (r >= 0)
                return r;
            if (errno != EINTR)
                throw ErroreIo{errno, m_percorso};
        }
    }
    void Scrivi(const char* dati, qint64 n)
    {
        while (n > 0) {
            const ssize_t r = ::write(m_fd, dati, size_t(n));
            if (r < 0) {
                if (errno == EINTR)
                    continue;
                throw ErroreIo{errno, m_percorso};
            }
            dati += r;
            n -= r;
        }
    }
    void Sincronizza()
    {
        if (::fsync(m_fd) != 0)
            throw ErroreIo{errno, m_percorso};
    }
    void Chiudi()
    {
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0)
            throw ErroreIo{errno, m_percorso};
    }
    qint64 Lunghezza() const
    {
        struct stat s {};
        return ::fstat(m_fd, &s) == 0 ? qint64(s.st_size) : -1;
    }
    int Descrittore() const { return m_fd; }
    void Riavvolgi()
    {
        if (::lseek(m_fd, 0, SEEK_SET) != 0)
            throw ErroreIo{errno, m_percorso};
    }

private:
    QString m_percorso;
    int m_fd = -1;
};

void Rimuovi(const QString& percorso)
{
    ::unlink(QFile::encodeName(percorso).constData());
}

void SincronizzaCartella(const QString& cartella)
{
    const int fd = ::open(QFile::encodeName(cartella).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The file of that name in the folder, whatever its case; empty when there is none.
QString Trova(const QString& cartella, const QString& nome)
{
    const QStringList voci = QDir(cartella).entryList(QDir::Files | QDir::Hidden);
    for (const QString& v : voci)
        if (v.compare(nome, Qt::CaseInsensitive) == 0)
            return QDir(cartella).filePath(v);
    return QString();
}

// The volume `numero` is the last one when the marker stands beside it and the next volume
// does not: a folder used for every volume holds them all, with the marker.
bool UltimoVolume(const QString& cartella, int numero)
{
    return (!Trova(cartella, kUltimo).isEmpty() || !Trova(cartella, kUltimoDat).isEmpty())
           && !QFileInfo::exists(NomeVolume(cartella, numero + 1));
}

// A file this run makes in the firm's folder, which other users may write: created anew
// (O_EXCL, never through a link, mode 0600) and known by its device and inode, so that each
// later use by name first checks that the name is still it. Removed with the object.
class FileCreato {
public:
    // Under `percorso`, where nothing may stand; with `unico`, under `percorso` followed by
    // six characters drawn for a name nobody else has.
    explicit FileCreato(const QString& percorso, bool unico = false)
    {
        QByteArray nome = QFile::encodeName(percorso);
        int fd;
        if (unico) {
            nome += "XXXXXX";
            fd = ::mkostemp(nome.data(), O_CLOEXEC);
        } else {
            fd = ::open(nome.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        }
        if (fd < 0)
            throw ErroreIo{errno, percorso};
        m_nome = QFile::decodeName(nome);
        m_file = std::make_unique<File>(fd, m_nome);
        const auto id = db::IdentitaAperto(fd);
        if (!id)
            throw ErroreIo{EEXIST, m_nome};
        m_id = *id;
    }
    ~FileCreato() { Rimuovi(m_nome); }
    FileCreato(const FileCreato&) = delete;
    FileCreato& operator=(const FileCreato&) = delete;

    const QString& Nome() const { return m_nome; }
    const db::IdentitaFile& Identita() const { return m_id; }
    // The descriptor it was made with, until Chiudi.
    File& Scrittura() { return *m_file; }
    void Chiudi()
    {
        if (m_file)
            m_file->Chiudi();
        m_file.reset();
    }
    // Before the engine opens it by name: the name must still be this file (EEXIST: something
    // else stands there).
    void Controlla() const
    {
        if (!db::StessoFile(m_nome, m_id))
            throw ErroreIo{EEXIST, m_nome};
    }

private:
    QString m_nome;
    db::IdentitaFile m_id;
    std::unique_ptr<File> m_file;
};

// Clears the name of a file this run is about to make: whatever stands there is removed, a
// link without following it. A folder is not removed: false.
bool Sgombra(const QString& percorso)
{
    const QByteArray nome = QFile::encodeName(percorso);
    struct stat s {};
    if (::lstat(nome.constData(), &s) != 0)
        return true;
    if (S_ISDIR(s.st_mode))
        return false;
    if (::unlink(nome.constData()) != 0 && errno != ENOENT)
        throw ErroreIo{errno, percorso};
    return true;
}

QString TestoCartellaAlPosto(const QString& percorso, const QString& coda)
{
    return QStringLiteral("Nella cartella dell'azienda c'è una cartella di nome \"") + QFileInfo(percorso).fileName()
           + QStringLiteral("\" che impedisce di creare il file temporaneo: eliminarla o rinominarla, poi ripetere l'operazione.\n\n")
           + coda;
}

// Space in megabytes, rounded up, as the messages give it.
QString Megabyte(qint64 byte)
{
    byte = std::max<qint64>(byte, 0);
    return QLocale(QLocale::Italian).toString(byte / 1048576 + (byte % 1048576 != 0)) + QStringLiteral(" MB");
}

// A sum of lengths that stops at the largest one (a stated length may be anything).
qint64 Somma(qint64 a, qint64 b)
{
    return a > std::numeric_limits<qint64>::max() - b ? std::numeric_limits<qint64>::max() : a + b;
}

// The firm's disk cannot hold what a restore or a verify must write there.
QString TestoSpazioDitta(qint64 necessario, qint64 libero, const QString& coda)
{
    return QStringLiteral("Spazio insufficiente sul disco dell'azienda: sono necessari almeno ") + Megabyte(necessario)
           + QStringLiteral(" liberi, disponibili ") + Megabyte(libero) + QStringLiteral(".\n\nLiberare spazio sul disco e ripetere "
                                                                                      "l'operazione; ")
           + coda;
}

bool DiscoPieno(int numero) { return numero == ENOSPC || numero == EDQUOT || numero == EFBIG; }

// The two lines of the firm's data in a database; nothing when it has no row. Throws db::ErroreDb.
std::optional<NomeDitta> NomeInArchivio(db::Connessione& c)
{
    const QList<QVariantList> righe = c.Righe(QStringLiteral("SELECT RagioneSociale1, RagioneSociale2 FROM DatiAzienda"));
    if (righe.isEmpty())
        return std::nullopt;
    return NomeDitta{righe.first().value(0).toString(), righe.first().value(1).toString()};
}

// Anything under that name, a dangling link included.
bool EsisteNome(const QString& percorso)
{
    struct stat s {};
    return ::lstat(QFile::encodeName(percorso).constData(), &s) == 0;
}

// The process's umask, read without setting it: umask() can only be read by changing it, and
// a file made meanwhile by another thread would get the wrong mode. Where the system does not
// tell it, the usual 022.
mode_t Maschera()
{
    QFile stato(QStringLiteral("/proc/self/status"));
    if (stato.open(QIODevice::ReadOnly)) {
        for (QByteArray riga = stato.readLine(); !riga.isEmpty(); riga = stato.readLine()) {
            if (!riga.startsWith("Umask:"))
                continue;
            bool ok = false;
            const uint m = riga.mid(6).trimmed().toUInt(&ok, 8);
            if (ok)
                return mode_t(m & 0777);
        }
    }
    return 022;
}

// A firm file put where none was gets the mode of a firm made from the template (the
// template's, writable by its owner), not the restore's private one: the firm's other users
// reach it as they reach any firm. Without a template, what a new file gets.
void ModoDiNuovaDitta(const QString& temporaneo, const QString& cartellaDitta)
{
    const QString modello = QDir(cartellaDitta).absoluteFilePath(QStringLiteral("../MDB_Vuoto/Brevix.mdb"));
    struct stat s {};
    mode_t modo;
    if (::stat(QFile::encodeName(modello).constData(), &s) == 0 && S_ISREG(s.st_mode)) {
        modo = (s.st_mode & 0777) | S_IWUSR;
    } else {
        modo = 0666 & ~Maschera();
    }
    const int fd = ::open(QFile::encodeName(temporaneo).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        throw db::ErroreDb(db::ErrGenerico, QString::fromLocal8Bit(std::strerror(errno)));
    int errore = 0;
    if (::fstat(fd, &s) != 0)
        errore = errno;
    else if (!S_ISREG(s.st_mode))
        errore = EINVAL;
    else if (::fchmod(fd, modo) != 0)
        errore = errno;
    ::close(fd);
    if (errore != 0)
        throw db::ErroreDb(db::ErrGenerico, QString::fromLocal8Bit(std::strerror(errore)));
}

// ---- the image ----

QByteArray CampoExtra(qint64 lunghezza, const QString& ditta)
{
    QByteArray dati;
    for (int i = 0; i < 8; ++i)
        dati.append(char((quint64(lunghezza) >> (8 * i)) & 0xFF));
    dati.append(ditta.toUtf8().left(60000));
    QByteArray extra("BX");
    extra.append(char(dati.size() & 0xFF));
    extra.append(char((dati.size() >> 8) & 0xFF));
    return extra + dati;
}

// Compresses `in` into the new file `out`.
void Comprimi(File& in, File& out, const QString& ditta, const QDate& giorno)
{
    const qint64 lunghezza = in.Lunghezza();
    z_stream z {};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw ErroreIo{ENOMEM, QString()};
    QByteArray extra = CampoExtra(lunghezza, ditta);
    QByteArray commento = (QStringLiteral("Brevix ") + ditta + QLatin1Char(' ') + giorno.toString(Qt::ISODate)).toLatin1();
    gz_header h {};
    h.extra = reinterpret_cast<Bytef*>(extra.data());
    h.extra_len = uInt(extra.size());
    h.comment = reinterpret_cast<Bytef*>(commento.data());
    h.os = 3;
    deflateSetHeader(&z, &h);
    QByteArray bufIn(kBuffer, Qt::Uninitialized), bufOut(kBuffer, Qt::Uninitialized);
    int flush = Z_NO_FLUSH;
    try {
        do {
            const qint64 n = in.Leggi(bufIn.data(), kBuffer);
            flush = n == 0 ? Z_FINISH : Z_NO_FLUSH;
            z.next_in = reinterpret_cast<Bytef*>(bufIn.data());
            z.avail_in = uInt(n);
            do {
                z.next_out = reinterpret_cast<Bytef*>(bufOut.data());
                z.avail_out = uInt(kBuffer);
                deflate(&z, flush);
                out.Scrivi(bufOut.constData(), kBuffer - z.avail_out);
            } while (z.avail_out == 0);
        } while (flush != Z_FINISH);
    } catch (...) {
        deflateEnd(&z);
        throw;
    }
    deflateEnd(&z);
    out.Sincronizza();
}

// The length our subfield of the gzip extra field states ("BX", its length, 8 bytes of length
// little endian, the firm's name); nothing when the field has none.
std::optional<quint64> LunghezzaNellExtra(const QByteArray& extra)
{
    for (int i = 0; i + 4 <= extra.size();) {
        const int lung = uchar(extra[i + 2]) | (uchar(extra[i + 3]) << 8);
        if (extra[i] == 'B' && extra[i + 1] == 'X' && lung >= 8 && i + 4 + lung <= extra.size()) {
            quint64 v = 0;
            for (int k = 7; k >= 0; --k)
                v = (v << 8) | uchar(extra[i + 4 + k]);
            return v;
        }
        i += 4 + lung;
    }
    return std::nullopt;
}

// The length an image states, read from its first bytes before anything is copied; nothing
// when they do not say (the decompression then judges the image).
std::optional<qint64> LunghezzaDichiarata(const QByteArray& inizio)
{
    // The fixed header, then with FEXTRA the field's length and the field.
    if (inizio.size() < 12 || uchar(inizio[0]) != 0x1f || uchar(inizio[1]) != 0x8b || !(uchar(inizio[3]) & 0x04))
        return std::nullopt;
    const int lung = uchar(inizio[10]) | (uchar(inizio[11]) << 8);
    if (inizio.size() < 12 + lung)
        return std::nullopt;
    const std::optional<quint64> v = LunghezzaNellExtra(inizio.mid(12, lung));
    if (!v || *v > quint64(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    return qint64(*v);
}

// Decompresses an image given in pieces into a file, checking what the gzip member promises:
// its header, the length stated in the extra field (never written beyond it, and refused at
// once when larger than the room given), the checksum and the length at its end.
class Decompressore {
public:
    enum class Esito { Bene, Formato, Danneggiato, Spazio };

    // Writes into `destinazione`, already open, never beyond `spazio` bytes; the file must
    // outlive the decompressor's use, up to Stacca.
    Decompressore(File& destinazione, qint64 spazio) : m_out(&destinazione), m_spazio(spazio)
    {
        m_extra.resize(65536);
        m_h.extra = reinterpret_cast<Bytef*>(m_extra.data());
        m_h.extra_max = uInt(m_extra.size());
        m_buf.resize(kBuffer);
    }
    ~Decompressore()
    {
        if (m_avviato)
            inflateEnd(&m_z);
    }

    // False once the image is found wrong (see Risultato); then the rest is ignored.
    bool Aggiungi(const char* dati, qint64 n)
    {
        if (m_esito != Esito::Bene)
            return false;
        if (!m_avviato) {
            m_inizio.append(dati, int(std::min<qint64>(n, 2 - m_inizio.size())));
            if (m_inizio.size() >= 2 && (uchar(m_inizio[0]) != 0x1f || uchar(m_inizio[1]) != 0x8b))
                return Sbaglia(Esito::Formato);
            if (inflateInit2(&m_z, 15 + 16) != Z_OK)
                return Sbaglia(Esito::Danneggiato);
            inflateGetHeader(&m_z, &m_h);
            m_avviato = true;
        }
        if (m_finito)
            return n == 0 || Sbaglia(Esito::Danneggiato);  // bytes after the member
        m_z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dati));
        m_z.avail_in = uInt(n);
        while (m_z.avail_in > 0 && !m_finito) {
            m_z.next_out = reinterpret_cast<Bytef*>(m_buf.data());
            m_z.avail_out = uInt(m_buf.size());
            const int r = inflate(&m_z, Z_NO_FLUSH);
            if (r != Z_OK && r != Z_STREAM_END && r != Z_BUF_ERROR)
                return Sbaglia(Esito::Danneggiato);
            if (m_h.done == 1 && m_dichiarata < 0 && !LeggiIntestazione())
                return false;
            const qint64 prodotti = m_buf.size() - m_z.avail_out;
            if (prodotti > 0) {
                if (m_dichiarata < 0 || m_scritti + prodotti > m_dichiarata)
                    return Sbaglia(Esito::Danneggiato);
                Uscita().Scrivi(m_buf.constData(), prodotti);
                m_scritti += prodotti;
            }
            if (r == Z_STREAM_END)
                m_finito = true;
            else if (r == Z_BUF_ERROR && m_z.avail_in > 0 && prodotti == 0)
                return Sbaglia(Esito::Danneggiato);
        }
        if (m_finito && m_z.avail_in > 0)
            return Sbaglia(Esito::Danneggiato);
        return true;
    }

    // The outcome once every piece was given; the file is synced when it is good.
    Esito Risultato()
    {
        if (m_esito == Esito::Bene && !m_avviato)
            m_esito = m_inizio.isEmpty() ? Esito::Danneggiato : Esito::Formato;
        if (m_esito == Esito::Bene && (!m_finito || m_scritti != m_dichiarata))
            m_esito = Esito::Danneggiato;
        if (m_esito == Esito::Bene)
            Uscita().Sincronizza();
        return m_esito;
    }
    // The file written is no longer reached from here (it is about to be closed).
    void Stacca() { m_out = nullptr; }
    qint64 Dichiarata() const { return m_dichiarata; }
    qint64 Scritti() const { return m_scritti; }

private:
    File& Uscita() const
    {
        Q_ASSERT_X(m_out, "Decompressore", "used after its file was let go");
        return *m_out;
    }
    bool Sbaglia(Esito e)
    {
        m_esito = e;
        return false;
    }
    bool LeggiIntestazione()
    {
        const std::optional<quint64> v = LunghezzaNellExtra(m_extra.left(int(m_h.extra_len)));
        if (!v)
            return Sbaglia(Esito::Formato);
        if (*v > quint64(std::numeric_limits<qint64>::max()))
            return Sbaglia(Esito::Danneggiato);
        m_dichiarata = qint64(*v);
        if (m_dichiarata > m_spazio)
            return Sbaglia(Esito::Spazio);
        return true;
    }

    File* m_out;
    qint64 m_spazio;
    z_stream m_z {};
    gz_header m_h {};
    QByteArray m_extra, m_buf, m_inizio;
    bool m_avviato = false, m_finito = false;
    qint64 m_dichiarata = -1, m_scritti = 0;
    Esito m_esito = Esito::Bene;
};

// Feeds a whole file to the decompressor. Throws ErroreIo when the file cannot be read (or
// the decompressed file written).
bool Alimenta(Decompressore& dec, File& in)
{
    QByteArray buf(kBuffer, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.Leggi(buf.data(), kBuffer);
        if (n == 0)
            return true;
        if (!dec.Aggiungi(buf.constData(), n))
            return false;
    }
}

bool Alimenta(Decompressore& dec, const QString& percorso)
{
    File in(percorso, O_RDONLY);
    return Alimenta(dec, in);
}

// ---- the medium ----

bool NomeDiVolume(const QString& nome)
{
    static const QRegularExpression volume(QStringLiteral("^brevix\\.\\d{3}$"), QRegularExpression::CaseInsensitiveOption);
    return volume.match(nome).hasMatch();
}

bool FileDiCopia(const QString& nome)
{
    return NomeDiVolume(nome) || nome.compare(kUltimo, Qt::CaseInsensitive) == 0
           || nome.compare(kUltimoDat, Qt::CaseInsensitive) == 0 || nome.compare(kImmagine, Qt::CaseInsensitive) == 0;
}

// A folder on the medium under a name the copies use, and what it stops.
QString TestoCartellaSulSupporto(const QString& nome, const QString& impedisce, const QString& coda)
{
    return QStringLiteral("Il dischetto/chiavetta contiene una cartella di nome \"") + nome + QStringLiteral("\" che impedisce di ")
           + impedisce + QStringLiteral(": eliminarla o rinominarla, poi ripetere l'operazione.\n\n") + coda;
}
QString TestoCartellaCopie(const QString& nome)
{
    return TestoCartellaSulSupporto(nome, QStringLiteral("scrivere le copie"), QStringLiteral("Copie non eseguite."));
}
// A folder stands under the name of the volume to read.
QString TestoCartellaVolume(const QString& cartella, int numero, const QString& coda)
{
    return TestoCartellaSulSupporto(QFileInfo(NomeVolume(cartella, numero)).fileName(), QStringLiteral("leggere le copie"), coda);
}
// A volume read as a file turned out to be a folder.
QString TestoCartellaLettura(const ErroreIo& e, const QString& coda)
{
    return TestoCartellaSulSupporto(QFileInfo(e.percorso).fileName(), QStringLiteral("leggere le copie"), coda);
}

enum class Fase { Accesso, Scrittura };

// The medium's failure in the words the user knows, by its cause.
QString TestoSupporto(const ErroreIo& e, Fase fase)
{
    switch (e.numero) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case ENOTDIR:
    case ENOMEDIUM:
        return QStringLiteral("Dischetto/chiavetta non inserito, copie non eseguite");
    case EROFS:
    case EACCES:
    case EPERM:
        return QStringLiteral("Dischetto protetto da scrittura, copie non eseguite");
    default:
        break;
    }
    if (fase == Fase::Scrittura) {
        const QString avviso = QStringLiteral("\n\nATTENZIONE: il contenuto del dischetto/chiavetta è stato comunque eliminato.");
        if (e.numero == ENOSPC || e.numero == EDQUOT)
            return QStringLiteral("Spazio su dischetto insufficiente, copie non eseguite.") + avviso;
        return QStringLiteral("Errore ") + e.Testo() + QStringLiteral(" scrivendo sul dischetto/chiavetta, copie non eseguite.") + avviso;
    }
    return QStringLiteral("Errore ") + e.Testo() + QStringLiteral(" di accesso al dischetto/chiavetta, copie non eseguite");
}

// The earlier backup's files of the folder: refused when one is read-only, asked about when
// one was made on the work day, removed once both checks passed. `scritti` are this run's own
// files: neither asked about nor removed. `tutti` false: only the volume's own file.
bool PreparaSupporto(Contesto& c, Dialogo& d, const QString& cartella, int numero, const QStringList& scritti, Esiti& esiti)
{
    // A folder named like any volume would later be taken for one by the restore, which asks
    // for volumes while the next name exists: refused before anything is removed.
    const QStringList cartelle = QDir(cartella).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& nome : cartelle)
        if (NomeDiVolume(nome)) {
            esiti.Rifiuta(TestoCartellaCopie(nome));
            return false;
        }
    // Links too, dangling ones included (System): they are removed, never followed.
    const QFileInfoList voci = QDir(cartella).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    QStringList daTogliere;
    for (const QFileInfo& f : voci) {
        if (!FileDiCopia(f.fileName()) || scritti.contains(f.fileName(), Qt::CaseInsensitive))
            continue;
        if (numero == 1 || f.fileName().compare(QFileInfo(NomeVolume(cartella, numero)).fileName(), Qt::CaseInsensitive) == 0)
            daTogliere << f.absoluteFilePath();
        if (!f.isSymLink() && !(f.permissions() & QFileDevice::WriteOwner)) {
            esiti.Avvisa(QStringLiteral("Il dischetto/chiavetta contiene dei files contrassegnati come sola lettura.\n\n"
                                        "Questi files sono spesso importanti: le copie non verranno eseguite per non danneggiarli.\n\n"
                                        "Si raccomanda di controllare il contenuto del dischetto e di utilizzare un altro dischetto per "
                                        "effettuare le copie."));
            return false;
        }
    }
    const QDate lavoro = modDate::DataLavoro(c);
    for (const QFileInfo& f : voci) {
        if (scritti.contains(f.fileName(), Qt::CaseInsensitive) || !f.fileName().startsWith(QStringLiteral("Brevix.0"), Qt::CaseInsensitive)
            || f.isSymLink())
            continue;
        if (f.lastModified().date() == lavoro
            && !d.Chiedi(QStringLiteral("Il dischetto/chiavetta appena inserito contiene delle copie eseguite oggi. Sei sicuro di voler "
                                        "proseguire?\n\nPremere SI per proseguire l'operazione ed eliminare il contenuto originario "
                                        "del dischetto/chiavetta, premere NO per annullare l'esecuzione copie senza eliminare il "
                                        "contenuto del dischetto/chiavetta.")))
            return false;
    }
    for (const QString& p : daTogliere)
        if (::unlink(QFile::encodeName(p).constData()) != 0 && errno != ENOENT) {
            esiti.Rifiuta(TestoSupporto(ErroreIo{errno, p}, Fase::Accesso));
            return false;
        }
    return true;
}

// Writes the next volume; false when the backup must stop (its message is in `esiti`).
bool ScriviVolume(Contesto& c, Dialogo& d, File& immagine, qint64& restanti, int numero, const QString& cartella,
                  qint64 lunghezza, QStringList& scritti, Esiti& esiti, int& ultimoPercento)
{
    try {
        if (!PreparaSupporto(c, d, cartella, numero, scritti, esiti))
            return false;
    } catch (const ErroreIo& e) {
        esiti.Rifiuta(TestoSupporto(e, Fase::Accesso));
        return false;
    }
    const qint64 quanti = ByteVolume(restanti, d.SpazioLibero(cartella));
    const QString nome = NomeVolume(cartella, numero);
    const QString ultimo = QDir(cartella).filePath(kUltimo);
    // Whatever still stands under the names this volume writes (a link, dangling or not, that
    // would lead the copy out of the folder) goes first; a folder stops the backup.
    try {
        for (const QString& n : quanti == restanti ? QStringList{nome, ultimo} : QStringList{nome})
            if (!Sgombra(n)) {
                esiti.Rifiuta(TestoCartellaCopie(QFileInfo(n).fileName()));
                return false;
            }
    } catch (const ErroreIo& e) {
        esiti.Rifiuta(TestoSupporto(e, Fase::Accesso));
        return false;
    }
    // Each file made anew, never through a link.
    constexpr int kNuovo = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW;
    try {
        if (quanti <= 0)
            throw ErroreIo{ENOSPC, cartella};
        File volume(nome, kNuovo);
        scritti << QFileInfo(nome).fileName();
        QByteArray buf(kBuffer, Qt::Uninitialized);
        qint64 daScrivere = quanti;
        while (daScrivere > 0) {
            const qint64 n = immagine.Leggi(buf.data(), std::min(daScrivere, kBuffer));
            if (n == 0)
                throw ErroreIo{EIO, nome};
            volume.Scrivi(buf.constData(), n);
            daScrivere -= n;
            restanti -= n;
            const int percento = lunghezza > 0 ? int(qRound64(double(lunghezza - restanti) * 100.0 / double(lunghezza))) : 100;
            if (percento != ultimoPercento) {
                ultimoPercento = percento;
                d.Avanzamento(percento);
            }
        }
        volume.Sincronizza();
        volume.Chiudi();
        if (restanti == 0) {
            File marcatore(ultimo, kNuovo);
            marcatore.Chiudi();
            scritti << kUltimo;
        }
        SincronizzaCartella(cartella);
    } catch (const ErroreIo& e) {
        esiti.Rifiuta(TestoSupporto(e, Fase::Scrittura));
        return false;
    }
    return true;
}

// What a verify leaves free on the firm's disk, where others go on working: at least 16 MB
// and 5 % of the free space.
constexpr qint64 kMargineVerifica = qint64(16) << 20;
qint64 MargineVerifica(qint64 libero)
{
    libero = std::max<qint64>(libero, 0);
    return std::max(kMargineVerifica, libero / 20 + (libero % 20 != 0));
}
// The free space a verify of an image of that length needs, its margin included.
qint64 NecessarioVerifica(qint64 lunghezza)
{
    if (lunghezza > std::numeric_limits<qint64>::max() / 20)
        return std::numeric_limits<qint64>::max();
    return std::max(Somma(lunghezza, kMargineVerifica), (lunghezza * 20 + 18) / 19);
}

// The decompressed copy a verify reads back: a new private file in the firm's folder, never
// written beyond the free space of that disk less the verify's margin. Esito ends its use:
// the decompressor writes no more after it.
struct CopiaVerifica {
    CopiaVerifica(Dialogo& d, const QString& cartellaDitta)
        : libero(d.SpazioLibero(cartellaDitta)), file(QDir(cartellaDitta).filePath(QStringLiteral("BXcopia.")), true),
          dec(file.Scrittura(), libero - MargineVerifica(libero))
    {
    }
    qint64 libero;
    FileCreato file;
    Decompressore dec;

    // The refusal once every piece was given: a full firm disk is named as such, anything
    // else is the medium's fault; empty when the copy is a sound database.
    QString Esito(const QString& codaSpazio)
    {
        const Decompressore::Esito e = dec.Risultato();
        if (e == Decompressore::Esito::Spazio)
            return TestoSpazioDitta(NecessarioVerifica(dec.Dichiarata()), libero, codaSpazio);
        if (e != Decompressore::Esito::Bene)
            return kProblemiVerifica;
        // The decompressor names the file it wrote: it lets go of it before it is closed.
        dec.Stacca();
        file.Chiudi();
        file.Controlla();
        return db::IntegritaCompleta(file.Nome()).isEmpty() ? QString() : kProblemiVerifica;
    }
    // A failure to write the copy (not to read the medium) that is the firm disk's.
    bool DiscoDittaPieno(const ErroreIo& e) const { return e.percorso == file.Nome() && DiscoPieno(e.numero); }
    // Its message: the disk held what was written before it was full.
    QString TestoDiscoPieno(const QString& coda) const
    {
        return TestoSpazioDitta(NecessarioVerifica(dec.Dichiarata()), std::min(libero, dec.Scritti()), coda);
    }
};

const QString kCodaVerifica = QStringLiteral("impossibile effettuare la verifica");

// Reads back the volumes (or the single image) through the decompressor into a private file and
// runs the full check on it: true when it passed or the user cancelled.
bool VerificaVolumi(Dialogo& d, const QString& cartella, const QString& cartellaDitta, bool unVolume, Esiti& esiti)
{
    d.Stato(QStringLiteral("Verifica dei dati in corso..."));
    std::optional<CopiaVerifica> copia;
    try {
        copia.emplace(d, cartellaDitta);
        for (int numero = 1;; ++numero) {
            // A folder under the volume's name would only be asked for again and again.
            if (QFileInfo(NomeVolume(cartella, numero)).isDir()) {
                esiti.Rifiuta(TestoCartellaVolume(cartella, numero, QStringLiteral("Impossibile effettuare la verifica.")));
                return false;
            }
            for (;;) {
                const QString testo = unVolume
                                          ? QStringLiteral("Si prega di estrarre ed inserire nuovamente il dischetto/chiavetta per procedere "
                                                           "alla verifica dei dati.\n\nIMPORTANTE: se non si efettua questa operazione la "
                                                           "verifica non sarà affidabile.")
                                          : QStringLiteral("Si prega di inserire il dischetto/chiavetta numero ") + QString::number(numero)
                                                + QStringLiteral(" per procedere alla verifica dei dati.");
                if (!d.Prosegui(testo)) {
                    esiti.Avvisa(QStringLiteral("E' stata annullata l'operazione di verifica dei dati.\n\nNon è stato possibile "
                                                "verificare che i dischetti non contengano errori."));
                    return true;
                }
                if (QFileInfo::exists(NomeVolume(cartella, numero)))
                    break;
            }
            bool letto;
            try {
                letto = Alimenta(copia->dec, NomeVolume(cartella, numero));
            } catch (const ErroreIo& e) {
                if (copia->DiscoDittaPieno(e))
                    throw;
                if (e.numero == EISDIR && e.percorso == NomeVolume(cartella, numero)) {
                    esiti.Rifiuta(TestoCartellaLettura(e, QStringLiteral("Impossibile effettuare la verifica.")));
                    return false;
                }
                letto = false;
            }
            if (!letto && copia->dec.Risultato() != Decompressore::Esito::Spazio) {
                esiti.Rifiuta(kProblemiVerifica);
                return false;
            }
            if (!letto || UltimoVolume(cartella, numero))
                break;
        }
        const QString rifiuto = copia->Esito(kCodaVerifica);
        if (!rifiuto.isEmpty()) {
            esiti.Rifiuta(rifiuto);
            return false;
        }
    } catch (const ErroreIo& e) {
        if (copia && copia->DiscoDittaPieno(e))
            esiti.Rifiuta(copia->TestoDiscoPieno(kCodaVerifica));
        else
            esiti.Avvisa(QStringLiteral("Si è verificato un errore imprevisto numero ") + QString::number(e.numero)
                         + QStringLiteral(". Non è stato possibile completare la verifica dei dati."));
        return false;
    }
    esiti.Avvisa(kVerificaRiuscita);
    return true;
}

bool VerificaDati(Dialogo& d, const QString& immagine, const QString& cartellaDitta, Esiti& esiti)
{
    d.Stato(QStringLiteral("Verifica dati in corso..."));
    std::optional<CopiaVerifica> copia;
    try {
        copia.emplace(d, cartellaDitta);
        try {
            Alimenta(copia->dec, immagine);
        } catch (const ErroreIo& e) {
            if (e.numero == ENOENT && e.percorso == immagine) {
                esiti.Rifiuta(QStringLiteral("Il dischetto/chiavetta non contiene copie dei dati, impossibile effettuare la verifica"));
                return true;
            }
            if (e.numero == ENODEV || e.numero == ENXIO || e.numero == ENOMEDIUM) {
                esiti.Rifiuta(QStringLiteral("Dischetto/chiavetta non inserito, impossibile effettuare la verifica"));
                return true;
            }
            if (copia->DiscoDittaPieno(e))
                throw;
            esiti.Rifiuta(kProblemiVerifica);
            return false;
        }
        const QString rifiuto = copia->Esito(kCodaVerifica);
        if (!rifiuto.isEmpty()) {
            esiti.Rifiuta(rifiuto);
            return false;
        }
    } catch (const ErroreIo& e) {
        esiti.Rifiuta(copia && copia->DiscoDittaPieno(e) ? copia->TestoDiscoPieno(kCodaVerifica) : kProblemiVerifica);
        return false;
    }
    esiti.Avvisa(kVerificaRiuscita);
    return true;
}

// The leftovers' removal itself; the caller knows nobody else has the firm open.
void RimuoviAvanzi(const QString& cartellaDitta, const QString& file)
{
    const QDir cartella(cartellaDitta);
    const QString bloccoTemporaneo = QFileInfo(db::BloccoFile::NomeFileBlocco(cartella.filePath(kTemporaneo))).fileName();
    const QStringList nomi = cartella.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& nome : nomi) {
        const bool proprio = nome.startsWith(QLatin1String("BXcopia.")) || nome.startsWith(kPrefissoImmagine) || nome == kImmagine
                             || nome == kTemporaneo
                             || nome == kTemporaneo + QStringLiteral("-journal") || nome == bloccoTemporaneo;
        const QString percorso = cartella.filePath(nome);
        struct stat st {};
        if (proprio && QFileInfo(percorso).absoluteFilePath() != QFileInfo(file).absoluteFilePath()
            && ::lstat(QFile::encodeName(percorso).constData(), &st) == 0 && S_ISREG(st.st_mode))
            Rimuovi(percorso);
    }
}

}  // namespace

qint64 Dialogo::SpazioLibero(const QString& cartella)
{
    return modSistema::SpazioLiberoDisco(cartella);
}

qint64 ByteVolume(qint64 restanti, qint64 libero)
{
    const qint64 capacita = std::min(libero, MassimoVolume) - RiservaVolume;
    if (capacita <= 0 || restanti <= 0)
        return 0;
    const qint64 blocchi = (capacita + BloccoVolume - 1) / BloccoVolume;
    return std::min(restanti, blocchi * BloccoVolume);
}

QString NomeVolume(const QString& cartella, int numero)
{
    return QDir(cartella).filePath(QStringLiteral("Brevix.%1").arg(numero, 3, 10, QLatin1Char('0')));
}

QString CartellaDitta(const Contesto& c)
{
    return QDir(c.CartellaDitta.isEmpty() ? QDir::currentPath() : c.CartellaDitta).absolutePath();
}

QString CartellaImpostata(const QString& opzione)
{
    static const QRegularExpression lettera(QStringLiteral("^\\s*[A-Za-z](:[\\\\/]?)?\\s*$"));
    return lettera.match(opzione).hasMatch() ? QString() : opzione;
}

QString ControllaCartella(const QString& cartella, const QString& cartellaDitta)
{
    if (CartellaImpostata(cartella).trimmed().isEmpty())
        return QStringLiteral("Non è stata specificata la cartella per l'esecuzione copie");
    const QFileInfo fi(cartella);
    if (!fi.isAbsolute() || !fi.isDir())
        return QStringLiteral("La cartella per le copie non esiste: impostarla dal menu Opzioni/Personalizzazione");
    const QString copie = fi.canonicalFilePath();
    const QString ditta = QFileInfo(cartellaDitta).canonicalFilePath();
    if (!ditta.isEmpty() && (copie == ditta || copie.startsWith(ditta + QLatin1Char('/'))))
        return QStringLiteral("La cartella per le copie non può essere la cartella dell'azienda");
    return QString();
}

EsitoCopie EseguiCopie(Contesto& c, Dialogo& d, const QString& cartella, bool verifica)
{
    EsitoCopie r;
    const QString cartellaDitta = CartellaDitta(c);
    TogliAvanzi(c);
    // The image is not left behind, whatever the way out.
    std::unique_ptr<FileCreato> compressa;
    File* in = nullptr;
    int volumi = 0;
    qint64 lunghezzaUltimo = 0;
    try {
        d.Stato(QStringLiteral("Compressione dati in corso..."));
        // Under a name of its own, as the snapshot: another user's backup of the firm, running
        // at the same time, neither clears nor removes it.
        compressa = std::make_unique<FileCreato>(QDir(cartellaDitta).filePath(kPrefissoImmagine), true);
        {
            FileCreato istantanea(QDir(cartellaDitta).filePath(QStringLiteral("BXcopia.")), true);
            istantanea.Controlla();
            db::Istantanea(c.Db(), istantanea.Nome());
            // What the engine wrote is read through the descriptor the file was made with.
            istantanea.Controlla();
            istantanea.Scrittura().Riavvolgi();
            const NomeDitta nome = LeggiDittaInUso(c);
            Comprimi(istantanea.Scrittura(), compressa->Scrittura(),
                     (nome.riga1.trimmed() + QLatin1Char(' ') + nome.riga2.trimmed()).trimmed(), QDate::currentDate());
        }
        d.Stato(QStringLiteral("Trasferimento dati su dischetto/chiavetta in corso..."));
        in = &compressa->Scrittura();
        in->Riavvolgi();
        const qint64 lunghezza = in->Lunghezza();
        qint64 restanti = lunghezza;
        int ultimoPercento = 0;
        d.Avanzamento(0);
        QStringList scritti;
        while (restanti > 0) {
            ++volumi;
            if (!d.Prosegui(QStringLiteral("Inserire il dischetto/chiavetta numero ") + QString::number(volumi)
                            + QStringLiteral(".\n\nPremere OK per proseguire con l'esecuzione copie, premere ANNULLA per "
                                             "interrompere l'operazione."))) {
                r.esiti.Avvisa(volumi == 1 ? QStringLiteral("Copie non eseguite")
                                           : QStringLiteral("Copie non eseguite\n\nATTENZIONE: i dischetti precedenti non potranno "
                                                            "essere utilizzati per un eventuale ripristino."));
                return r;
            }
            const qint64 prima = restanti;
            if (!ScriviVolume(c, d, *in, restanti, volumi, cartella, lunghezza, scritti, r.esiti, ultimoPercento))
                return r;
            lunghezzaUltimo = prima - restanti;
        }
    } catch (const db::ErroreDb& e) {
        r.esiti.Rifiuta(QStringLiteral("Si è verificato un errore numero ") + QString::number(e.numero())
                        + QStringLiteral(". Le copie non sono state effettuate."));
        return r;
    } catch (const ErroreIo& e) {
        r.esiti.Rifiuta(QStringLiteral("Si è verificato un errore numero ") + QString::number(e.numero)
                        + QStringLiteral(". Le copie non sono state effettuate."));
        return r;
    }
    d.Avanzamento(0);
    compressa.reset();
    // The date counts a backup only once its verification passed or was cancelled.
    if (verifica && !VerificaVolumi(d, cartella, cartellaDitta, volumi == 1, r.esiti))
        return r;
    c.Opzioni.DataUltimoBackup = QDate::currentDate();
    modOpzioni::SalvaOpzioni(c, false);
    const qint64 libero = d.SpazioLibero(cartella);
    const int percento = lunghezzaUltimo > 0 && libero >= 0
                             ? int(qRound64(double(lunghezzaUltimo) * 100.0 / double(lunghezzaUltimo + libero)))
                             : 0;
    r.esiti.Avvisa(QStringLiteral("Copie eseguite.\n\nE' stato utilizzato il ") + QString::number(percento)
                   + QStringLiteral("% dello spazio disponibile sull'ultimo dischetto/chiavetta."));
    r.riuscita = true;
    return r;
}

EsitoCopie Verifica(Contesto& c, Dialogo& d, const QString& cartella)
{
    EsitoCopie r;
    TogliAvanzi(c);
    // Without a connection of its own, the run still says the firm is in use, so that another
    // user's clearing of leftovers spares its copy.
    db::BloccoFile inUso;
    if (!c.Connessione()) {
        try {
            inUso.Acquisisci(modDatabase::NomeFileDatabase(c), false);
        } catch (const db::ErroreDb&) {
        }
    }
    const QString immagine = Trova(cartella, kImmagine);
    r.riuscita = !immagine.isEmpty() ? VerificaDati(d, immagine, CartellaDitta(c), r.esiti)
                                     : VerificaVolumi(d, cartella, CartellaDitta(c), false, r.esiti);
    return r;
}

void TogliAvanzi(Contesto& c)
{
    const QString cartellaDitta = CartellaDitta(c);
    const QString file = modDatabase::NomeFileDatabase(c);
    const auto togli = [&] { RimuoviAvanzi(cartellaDitta, file); };
    if (db::Connessione* aperta = c.Connessione()) {
        aperta->DaSolo(togli);
    } else {
        db::BloccoFile nessuno;
        nessuno.DaSolo(file, togli);
    }
}

NomeDitta LeggiDittaInUso(Contesto& c)
{
    // A firm that does not open must still be restorable: a closed one is read through a
    // read-only connection of its own, without the opening's checks.
    try {
        std::optional<NomeDitta> nome;
        if (db::Connessione* aperta = c.Connessione()) {
            nome = NomeInArchivio(*aperta);
        } else {
            db::Connessione sola(modDatabase::NomeFileDatabase(c), db::Connessione::Modo::SolaLettura);
            nome = NomeInArchivio(sola);
        }
        if (nome)
            return *nome;
    } catch (const db::ErroreDb&) {
    }
    return {QStringLiteral("NON DETERMINATA"), QString()};
}

EsitoRipristino Ripristina(Contesto& c, Dialogo& d, const QString& cartella, const NomeDitta& inUso)
{
    EsitoRipristino r;
    const QString cartellaDitta = CartellaDitta(c);
    const QString file = modDatabase::NomeFileDatabase(c);
    const QString immagine = QDir(cartellaDitta).filePath(kImmagine);
    const QString temporaneo = QDir(cartellaDitta).filePath(kTemporaneo);
    const QString bloccoTemporaneo = db::BloccoFile::NomeFileBlocco(temporaneo);
    // The image rebuilt here and the database decompressed from it, each made anew by this run.
    std::unique_ptr<FileCreato> compressa, decompressa;
    auto pulisci = [&] {
        compressa.reset();
        decompressa.reset();
        Rimuovi(bloccoTemporaneo);
    };
    const auto imprevisto = [&](int numero) {
        pulisci();
        r.esiti.Avvisa(QStringLiteral("Si è verificato un errore imprevisto numero ") + QString::number(numero)
                       + QStringLiteral(". Non è stato possibile effettuare il ripristino dei dati."));
        return r;
    };
    const QString coda = QStringLiteral("ripristino non eseguito");
    const auto sostituito = [&](const QString& percorso) {
        pulisci();
        r.esiti.Rifiuta(QStringLiteral("Il file temporaneo \"") + QDir::toNativeSeparators(percorso)
                        + QStringLiteral("\" è stato sostituito da un altro durante il ripristino: ") + coda);
        return r;
    };
    // Nobody else may be in while the file changes: the lock is held to the end.
    db::BloccoFile blocco;
    try {
        blocco.Acquisisci(file, true);
    } catch (const db::ErroreDb& e) {
        r.esiti.Rifiuta(e.numero() == db::ErrUsoEsclusivo ? kAltriUtenti : e.descrizione());
        return r;
    }
    RimuoviAvanzi(cartellaDitta, file);
    // The names this run makes are cleared, never following a link planted there; a folder
    // standing on one stops the restore before anything is written.
    try {
        for (const QString& nome : {immagine, temporaneo, bloccoTemporaneo, temporaneo + QStringLiteral("-journal")})
            if (!Sgombra(nome)) {
                r.esiti.Rifiuta(TestoCartellaAlPosto(nome, QStringLiteral("Ripristino non eseguito.")));
                return r;
            }
    } catch (const ErroreIo& e) {
        return imprevisto(e.numero);
    }

    // The firm's disk holds the image and the database decompressed from it: the image's
    // length and the length it states are weighed against its free space before each copy.
    const qint64 libero = d.SpazioLibero(cartellaDitta);
    qint64 lunghezza = 0, dichiarata = 0;
    struct SenzaSpazio {
        qint64 necessario;
    };
    QByteArray buf(kBuffer, Qt::Uninitialized);
    const auto accoda = [&](File& in) {
        const qint64 quanto = in.Lunghezza();
        qint64 n = in.Leggi(buf.data(), kBuffer);
        if (lunghezza == 0)
            dichiarata = LunghezzaDichiarata(buf.left(int(n))).value_or(0);
        const qint64 necessario = Somma(Somma(lunghezza, std::max<qint64>(quanto, n)), dichiarata);
        if (necessario > libero)
            throw SenzaSpazio{necessario};
        try {
            for (; n > 0; n = in.Leggi(buf.data(), kBuffer)) {
                compressa->Scrittura().Scrivi(buf.constData(), n);
                lunghezza += n;
            }
        } catch (const ErroreIo& e) {
            if (e.percorso == immagine && DiscoPieno(e.numero))
                throw SenzaSpazio{necessario};
            throw;
        }
    };
    const auto senzaSpazio = [&](qint64 necessario) {
        pulisci();
        r.esiti.Rifiuta(TestoSpazioDitta(necessario, libero, coda));
        return r;
    };
    const QString sorgente = Trova(cartella, kImmagine);
    if (!sorgente.isEmpty()) {
        d.Stato(QStringLiteral("Recupero dati da dischetto in corso..."));
        try {
            File in(sorgente, O_RDONLY);
            compressa = std::make_unique<FileCreato>(immagine);
            accoda(in);
        } catch (const SenzaSpazio& e) {
            return senzaSpazio(e.necessario);
        } catch (const ErroreIo& e) {
            pulisci();
            if (e.percorso == sorgente && e.numero == ENOENT)
                r.esiti.Rifiuta(QStringLiteral("Il dischetto non contiene copie dei dati, ripristino non eseguito"));
            else if (e.percorso == sorgente && (e.numero == ENODEV || e.numero == ENXIO || e.numero == ENOMEDIUM))
                r.esiti.Rifiuta(QStringLiteral("Dischetto non inserito, ripristino non eseguito"));
            else if (e.percorso == immagine && e.numero == EEXIST)
                return sostituito(immagine);
            else
                r.esiti.Rifiuta(QStringLiteral("Errore ") + QString::number(e.numero) + QStringLiteral(" leggendo il dischetto, ripristino non eseguito"));
            return r;
        }
    } else {
        d.Stato(QStringLiteral("Recupero dati da dischetto/chiavetta in corso..."));
        try {
            compressa = std::make_unique<FileCreato>(immagine);
            for (int numero = 1;; ++numero) {
                if (QFileInfo(NomeVolume(cartella, numero)).isDir()) {
                    pulisci();
                    r.esiti.Rifiuta(TestoCartellaVolume(cartella, numero, QStringLiteral("Ripristino non eseguito.")));
                    return r;
                }
                bool chiedi = numero > 1 || !QFileInfo::exists(NomeVolume(cartella, numero));
                while (chiedi) {
                    if (!d.Prosegui(QStringLiteral("Si prega di inserire il dischetto/chiavetta numero ") + QString::number(numero)
                                    + QStringLiteral(" per procedere al ripristino dei dati."))) {
                        pulisci();
                        r.esiti.Avvisa(QStringLiteral("Il ripristino dei dati è stato annullato"));
                        return r;
                    }
                    chiedi = !QFileInfo::exists(NomeVolume(cartella, numero));
                }
                File in(NomeVolume(cartella, numero), O_RDONLY);
                accoda(in);
                if (UltimoVolume(cartella, numero))
                    break;
            }
        } catch (const SenzaSpazio& e) {
            return senzaSpazio(e.necessario);
        } catch (const ErroreIo& e) {
            if (e.percorso == immagine && e.numero == EEXIST)
                return sostituito(immagine);
            if (e.percorso != immagine && e.numero == EISDIR) {
                pulisci();
                r.esiti.Rifiuta(TestoCartellaLettura(e, QStringLiteral("Ripristino non eseguito.")));
                return r;
            }
            return imprevisto(e.numero);
        }
    }

    d.Stato(QStringLiteral("Decompressione dati in corso..."));
    try {
        decompressa = std::make_unique<FileCreato>(temporaneo);
        Decompressore dec(decompressa->Scrittura(), libero - lunghezza);
        try {
            compressa->Scrittura().Riavvolgi();
            Alimenta(dec, compressa->Scrittura());
        } catch (const ErroreIo& e) {
            if (e.percorso == temporaneo && DiscoPieno(e.numero))
                return senzaSpazio(Somma(lunghezza, dec.Dichiarata()));
            throw;
        }
        const Decompressore::Esito esito = dec.Risultato();
        if (esito == Decompressore::Esito::Spazio)
            return senzaSpazio(Somma(lunghezza, dec.Dichiarata()));
        if (esito == Decompressore::Esito::Formato) {
            pulisci();
            r.esiti.Rifiuta(kFormato);
            return r;
        }
        if (esito != Decompressore::Esito::Bene) {
            pulisci();
            r.esiti.Rifiuta(kNonUtilizzabile);
            return r;
        }
        // Closed before the engine opens it: closing a descriptor later would drop the engine's locks.
        decompressa->Chiudi();
    } catch (const ErroreIo& e) {
        if (e.percorso == temporaneo && e.numero == EEXIST)
            return sostituito(temporaneo);
        pulisci();
        r.esiti.Rifiuta(kNonUtilizzabile);
        return r;
    }
    compressa.reset();

    // What is put in place must be a whole database this program can open. Each time the
    // engine opens it by name, the name must still be the file decompressed here.
    const auto intatto = [&] { return db::StessoFile(temporaneo, decompressa->Identita()); };
    if (!intatto())
        return sostituito(temporaneo);
    const int versione = db::VersioneFile(temporaneo);
    NomeDitta copie;
    bool utilizzabile = versione >= 0 && versione <= Schema::Versione() && db::IntegritaCompleta(temporaneo).isEmpty();
    if (utilizzabile) {
        if (!intatto())
            return sostituito(temporaneo);
        try {
            db::Connessione copia(temporaneo, db::Connessione::Modo::Esclusivo);
            // An earlier version gets now what the opening would add; what is still missing
            // then needs the updater.
            modDatabase::AggiornaStruttura(copia);
            const QStringList mancanti = modDatabase::MancantiNellaStruttura(copia);
            if (versione == Schema::Versione())
                utilizzabile = mancanti.isEmpty();
            else
                r.daAggiornare = !mancanti.isEmpty();
            if (const auto nome = NomeInArchivio(copia))
                copie = *nome;
        } catch (const db::ErroreDb&) {
            utilizzabile = false;
        }
        Rimuovi(bloccoTemporaneo);
    }
    if (!utilizzabile) {
        pulisci();
        r.daAggiornare = false;
        r.esiti.Rifiuta(kNonUtilizzabile);
        return r;
    }
    if (copie.riga1 != inUso.riga1 || copie.riga2 != inUso.riga2) {
        if (!d.Chiedi(QStringLiteral("Le copie da ripristinare contengono una ragione sociale diversa da quella in uso.\n\n"
                                     "I dati in uso contengono la seguente ragione sociale: ")
                      + inUso.riga1.trimmed() + QLatin1Char(' ') + inUso.riga2.trimmed()
                      + QStringLiteral("\n\nI dati da ripristinare contengono la seguente ragione sociale: ") + copie.riga1.trimmed()
                      + QLatin1Char(' ') + copie.riga2.trimmed() + QStringLiteral("\n\nSei sicuro di voler proseguire con il ripristino?"))) {
            pulisci();
            r.daAggiornare = false;
            r.esiti.Avvisa(QStringLiteral("Il ripristino non è stato effettuato"));
            return r;
        }
    }
    QString nonSincronizzata;
    try {
        if (!EsisteNome(file))
            ModoDiNuovaDitta(temporaneo, cartellaDitta);
        nonSincronizzata = db::SostituisciDatabase(file, temporaneo, decompressa->Identita());
    } catch (const db::ErroreDb& e) {
        pulisci();
        r.daAggiornare = false;
        r.esiti.Rifiuta(QStringLiteral("Non è stato possibile sostituire l'archivio: ripristino non eseguito\n\n") + e.descrizione());
        return r;
    }
    pulisci();
    r.sostituito = true;
    r.esiti.Avvisa(QStringLiteral("Ripristino terminato"));
    // The firm is the restored one already; only the folder's record of it may not be on the
    // disk yet.
    if (!nonSincronizzata.isEmpty())
        r.esiti.Avvisa(QStringLiteral("ATTENZIONE: non è stato possibile completare la scrittura su disco della cartella "
                                      "dell'azienda (")
                       + nonSincronizzata
                       + QStringLiteral("). Il ripristino è stato eseguito: se il computer dovesse spegnersi in modo anomalo "
                                        "prima di chiudere il programma, ripeterlo."));
    if (r.daAggiornare)
        r.esiti.Avvisa(QStringLiteral("Le copie sono state eseguite con una versione precedente del programma: chiudere Brevix "
                                      "contabilità ed eseguire ./Aggiorna nella cartella del programma prima di riaprire l'azienda"));
    return r;
}

}  // namespace modCopie
