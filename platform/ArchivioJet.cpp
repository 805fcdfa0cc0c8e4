/*
 * Reads whole tables out of an .mdb file through libmdb, as text. Apri opens the file, loads the
 * catalog and hands the handle to an ArchivioMdb, which closes it on destruction. Tabella gives
 * nullopt when the table or a requested column cannot be read, but an empty list when the table
 * has no rows.
 */
#include "platform/ArchivioJet.h"

#include <QFile>
#include <cstring>
#include <vector>

#include <mdbtools.h>

namespace ArchivioJet {

namespace {

class ArchivioMdb : public Archivio {
public:
    explicit ArchivioMdb(MdbHandle* mdb) : m_mdb(mdb) {}
    ~ArchivioMdb() override { mdb_close(m_mdb); }
    ArchivioMdb(const ArchivioMdb&) = delete;
    ArchivioMdb& operator=(const ArchivioMdb&) = delete;

    std::optional<Righe> Tabella(const QString& nome, const QStringList& colonne) override
    {
        QByteArray nomeTabella = nome.toUtf8();
        MdbTableDef* tabella = mdb_read_table_by_name(m_mdb, nomeTabella.data(), MDB_TABLE);
        if (!tabella)
            return std::nullopt;
        // Leggi has several early returns; freeing the definition here covers them all.
        std::optional<Righe> righe = Leggi(tabella, colonne);
        mdb_free_tabledef(tabella);
        return righe;
    }

private:
    std::optional<Righe> Leggi(MdbTableDef* tabella, const QStringList& colonne)
    {
        if (!mdb_read_columns(tabella) || mdb_rewind_table(tabella) != 0)
            return std::nullopt;
        // libmdb writes each bound column's text, up to its bind size, at every fetched row.
        const size_t misura = m_mdb->bind_size + 1;
        // libmdb keeps the addresses of these buffers once bound, so they get their full size here
        // and must not be resized while rows are fetched.
        std::vector<std::vector<char>> valori(size_t(colonne.size()), std::vector<char>(misura, '\0'));
        std::vector<int> lunghezze(size_t(colonne.size()), 0);
        for (qsizetype i = 0; i < colonne.size(); ++i) {
            QByteArray nomeColonna = colonne.at(i).toUtf8();
            if (mdb_bind_column_by_name(tabella, nomeColonna.data(), valori[size_t(i)].data(), &lunghezze[size_t(i)]) < 0)
                return std::nullopt;
        }
        Righe righe;
        for (;;) {
            // Cleared before each fetch, so a column the fetch leaves untouched reads as empty and
            // does not repeat the previous row.
            for (size_t i = 0; i < valori.size(); ++i) {
                valori[i][0] = '\0';
                lunghezze[i] = 0;
            }
            if (!mdb_fetch_row(tabella))
                break;
            QStringList riga;
            riga.reserve(colonne.size());
            for (size_t i = 0; i < valori.size(); ++i)
                riga << QString::fromUtf8(valori[i].data(), qsizetype(strnlen(valori[i].data(), misura - 1)));
            righe << riga;
        }
        return righe;
    }

    MdbHandle* m_mdb;
};

}  // namespace

std::unique_ptr<Archivio> Apri(const QString& file)
{
    if (!QFile::exists(file))
        return nullptr;
    // Without MDB_WRITABLE the file is opened O_RDONLY: nothing here can change it.
    MdbHandle* mdb = mdb_open(QFile::encodeName(file).constData(), MDB_NOFLAGS);
    if (!mdb)
        return nullptr;
    if (!mdb_read_catalog(mdb, MDB_TABLE)) {
        // No ArchivioMdb owns the handle yet, so it is closed by hand.
        mdb_close(mdb);
        return nullptr;
    }
    // Both formats are the same, so a date reads alike, for example 2024-03-05 00:00:00, whichever
    // of the two libmdb applies.
    mdb_set_date_fmt(mdb, "%Y-%m-%d %H:%M:%S");
    mdb_set_shortdate_fmt(mdb, "%Y-%m-%d %H:%M:%S");
    return std::make_unique<ArchivioMdb>(mdb);
}

}  // namespace ArchivioJet
