#pragma once
// Conditions of the disk a test cannot otherwise meet on a build machine: another OS user's
// rights (the tests often run as root, whom no permission stops) and a disk that has no space
// left.

#include <QFile>
#include <QString>
#include <QtTest>

#include <atomic>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

// For its lifetime the process acts as an unprivileged user, so that file permissions apply
// as they would to any user of the firm. Run as root, the effective user becomes "nobody"
// (the real one stays root, so it can come back); run as anyone else, nothing changes: the
// permissions already apply. The folders the test reaches must let others pass through.
class ComeAltroUtente {
public:
    ComeAltroUtente()
    {
        if (::geteuid() == 0)
            m_cambiato = ::seteuid(Nessuno) == 0;
    }
    ~ComeAltroUtente()
    {
        if (m_cambiato && ::seteuid(0) != 0)
            qFatal("cannot return to the test's own user");
    }
    ComeAltroUtente(const ComeAltroUtente&) = delete;
    ComeAltroUtente& operator=(const ComeAltroUtente&) = delete;
    // False when the rights of a plain user could not be taken on.
    bool Attivo() const { return ::geteuid() != 0; }

private:
    static constexpr uid_t Nessuno = 65534;
    bool m_cambiato = false;
};

// Every file the engine writes fails as a full disk fails (the engine's unix layer answers
// SQLITE_FULL to ENOSPC and to a short write), until space is freed. Installed as the
// engine's default layer for the object's lifetime; connections opened meanwhile use it.
class DiscoPieno {
public:
    DiscoPieno()
    {
        m_reale = sqlite3_vfs_find(nullptr);
        m_vfs = *m_reale;
        m_vfs.zName = "brevix_disco_pieno";
        m_vfs.xOpen = &Apri;
        sqlite3_vfs_register(&m_vfs, 1);
        Corrente() = this;
    }
    ~DiscoPieno()
    {
        sqlite3_vfs_register(m_reale, 1);
        sqlite3_vfs_unregister(&m_vfs);
        Corrente() = nullptr;
    }
    DiscoPieno(const DiscoPieno&) = delete;
    DiscoPieno& operator=(const DiscoPieno&) = delete;

    void Riempi() { m_pieno = true; }
    void Libera() { m_pieno = false; }
    // Writes refused so far.
    int rifiutate = 0;

private:
    sqlite3_vfs* m_reale = nullptr;
    sqlite3_vfs m_vfs{};
    std::atomic<bool> m_pieno{false};
    // The real layer's methods for files, and the same with the write replaced (one pair per
    // kind of file the real layer hands out).
    struct Metodi {
        const sqlite3_io_methods* reali = nullptr;
        sqlite3_io_methods nostri{};
    };
    Metodi m_metodi[8];

    static DiscoPieno*& Corrente()
    {
        static DiscoPieno* corrente = nullptr;
        return corrente;
    }

    static int Apri(sqlite3_vfs*, sqlite3_filename nome, sqlite3_file* file, int flag, int* usati)
    {
        DiscoPieno* d = Corrente();
        const int rc = d->m_reale->xOpen(d->m_reale, nome, file, flag, usati);
        if (rc != SQLITE_OK || !file->pMethods)
            return rc;
        for (Metodi& m : d->m_metodi) {
            if (!m.reali) {
                m.reali = file->pMethods;
                m.nostri = *file->pMethods;
                m.nostri.xWrite = &Scrivi;
            }
            if (m.reali == file->pMethods) {
                file->pMethods = &m.nostri;
                return rc;
            }
        }
        return rc;  // more kinds than foreseen: this one writes normally
    }

    static int Scrivi(sqlite3_file* file, const void* dati, int quanti, sqlite3_int64 posizione)
    {
        DiscoPieno* d = Corrente();
        for (const Metodi& m : d->m_metodi) {
            if (&m.nostri != file->pMethods)
                continue;
            if (d->m_pieno) {
                ++d->rifiutate;
                return SQLITE_FULL;
            }
            return m.reali->xWrite(file, dati, quanti, posizione);
        }
        return SQLITE_IOERR_WRITE;
    }
};

// A file's or folder's permission bits for a while; the earlier ones come back at the end, so
// that the temporary folder can still be removed.
class PermessiPerUnPo {
public:
    PermessiPerUnPo(const QString& percorso, mode_t modo) : m_nome(QFile::encodeName(percorso))
    {
        struct stat st = {};
        m_valido = ::stat(m_nome.constData(), &st) == 0;
        m_prima = st.st_mode & 07777;
        QVERIFY2(m_valido && ::chmod(m_nome.constData(), modo) == 0, m_nome.constData());
    }
    ~PermessiPerUnPo()
    {
        if (m_valido)
            ::chmod(m_nome.constData(), m_prima);
    }
    PermessiPerUnPo(const PermessiPerUnPo&) = delete;
    PermessiPerUnPo& operator=(const PermessiPerUnPo&) = delete;

private:
    QByteArray m_nome;
    mode_t m_prima = 0;
    bool m_valido = false;
};
