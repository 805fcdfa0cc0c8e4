#pragma once
// A grid's view of a large table, read a page at a time in the order of its key, for the
// browses of documents, journal and stock. Every page is read by key (after the last key of
// the page before it), so the first page costs one short query whatever the size of the table,
// and the grid asks for more pages as it scrolls. Only a few pages of rows are held; of the
// others only their first key and size are kept, so a page read again follows its first key.
// A row deleted or changed in place here can be told alone (its page is read again); after an
// edit window closes the set is read again from its first page up to the row to show (Segui),
// since the window, or another station meanwhile, may have written any number of rows anywhere.
//
// Keys compare exactly as the engine orders them: Null first, then numbers by value, then texts
// by their column's collation (read from the table when first needed), then blobs.

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

#include "platform/ui/ModelloRecordset.h"

namespace db { class Connessione; }

class ModelloPaginato : public QAbstractTableModel {
    Q_OBJECT

public:
    using Colonna = ModelloRecordset::Colonna;
    // The order of the rows by their key: the newest first is Decrescente.
    enum class Verso { Crescente, Decrescente };

    // `tabella`, `chiave` (the columns that order the rows and tell one from another) and the
    // columns' fields come from the program's own lists; `filtro` is an SQL condition whose
    // values are bound. The first page is read at once.
    ModelloPaginato(db::Connessione& c, const QString& tabella, const QStringList& chiave, const QList<Colonna>& colonne,
                    const QString& filtro = QString(), const QVariantList& valori = {}, int righePerPagina = 100,
                    QObject* genitore = nullptr, Verso verso = Verso::Crescente);

    // How a key column orders its texts, as the engine's BINARY, NOCASE and RTRIM do.
    enum class Collazione { Binaria, Maiuscole, Spazi };

    // Rows per page and how many pages of rows are held; the rows are read again.
    void ImpostaPagine(int righePerPagina, int pagineInMemoria);
    int PagineInMemoria() const { return int(m_cache.size()); }

    // Forgets every page and reads the first one again.
    void Ricarica();
    // Reads pages until the last one (the grid going to the end).
    void CaricaTutto();
    // The key of a row, and the row of a key (-1 when it is not among the rows read so far).
    QVariantList Chiave(int riga) const;
    int RigaDiChiave(const QVariantList& chiave) const;
    // The row of `chiave`, the pages after the rows read so far read one after the other until
    // they hold it; when the set lacks it, the row after where it would be (the last one at
    // the end). -1 for an empty set.
    int Raggiungi(const QVariantList& chiave);
    // After an edit window closed: every page is forgotten and the set read again, page after
    // page as Raggiungi does, up to the row of `chiave` (the row saved, or the one the window
    // left current), so that whatever the window or another station wrote shows where it lies.
    // Returns the row of `chiave`; when it left the set, the row after where it would be (the
    // last one at the end); the first row for an empty `chiave`; -1 for an empty set.
    int Segui(const QVariantList& chiave);
    // A row was added / changed / deleted in the table: show it, reading that row (or its
    // page) only. RigaAggiunta returns its row, -1 when it falls outside the set, or after the
    // rows read so far (it shows when the grid reaches it).
    int RigaAggiunta(const QVariantList& chiave);
    void RigaModificata(const QVariantList& chiave);
    void RigaEliminata(const QVariantList& chiave);

    int rowCount(const QModelIndex& genitore = QModelIndex()) const override;
    int columnCount(const QModelIndex& genitore = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int ruolo = Qt::DisplayRole) const override;
    QVariant headerData(int sezione, Qt::Orientation orientamento, int ruolo = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& genitore) const override;
    void fetchMore(const QModelIndex& genitore) override;

private:
    struct Pagina {
        QVariantList primaChiave;
        int righe = 0;
    };
    struct Righe {
        QList<QVariantList> righe;  // key values first, then the columns'
        quint64 uso = 0;
    };
    // A condition on the rows with the values it binds.
    struct Tratto {
        QString condizione;
        QVariantList valori;
    };
    const QList<QVariantList>* RighePagina(int pagina) const;
    // Up to `quante` rows whose key is <operatore> `chiave` (">", ">=", "=" in the rows' order;
    // "<" the rows before it, the nearest first).
    QList<QVariantList> Leggi(const QString& operatore, const QVariantList& chiave, int quante) const;
    int PaginaDi(int riga) const;
    int PaginaDiChiave(const QVariantList& chiave) const;  // the page it falls in, -1 before the first
    int Inizio(int pagina) const;
    void Tieni(int pagina, QList<QVariantList> righe) const;
    void Ricalcola();
    QString Dove(const QString& condizione) const;
    // The conditions of the rows whose key is <operatore> `chiave`, in the order they are read.
    QList<Tratto> Tratti(const QString& operatore, const QVariantList& chiave) const;
    int Cmp(const QVariantList& a, const QVariantList& b) const;  // as the rows are ordered
    int Confronta(int colonna, const QVariant& a, const QVariant& b) const;
    // Read from the table the first time two texts are compared.
    const QList<Collazione>& Collazioni() const;

    db::Connessione& m_c;
    QString m_tabella;
    QStringList m_chiave;
    mutable QList<Collazione> m_collazioni;  // of each key column
    mutable bool m_collazioniLette = false;
    QList<Colonna> m_colonne;
    QString m_filtro;
    QVariantList m_valori;
    QString m_select;  // SELECT <key>, <columns> FROM <table>
    QString m_ordine;  // ORDER BY <key>
    QString m_ordineInverso;
    int m_righePerPagina = 100;
    int m_segno = 1;  // -1: decreasing order
    int m_massimoPagine = 8;
    QList<Pagina> m_pagine;     // every page read so far, in order
    QList<int> m_inizi;         // first row of each page
    int m_righe = 0;
    QVariantList m_ultimaChiave;  // of the last row read
    bool m_finito = false;        // the last page has been read
    mutable QHash<int, Righe> m_cache;
    mutable quint64 m_uso = 0;
    int m_fissata = -1;  // the page that must stay in memory
    bool m_inLettura = false;
};
