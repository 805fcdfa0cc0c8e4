#include "platform/ui/ModelloPaginato.h"

#include "platform/Database.h"
#include "platform/ui/Celle.h"

#include <QScopedValueRollback>
#include <algorithm>

namespace {
QString Nome(const QString& n) { return QLatin1Char('"') + QString(n).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"'); }

QString Elenco(const QStringList& nomi)
{
    QStringList quotati;
    for (const QString& n : nomi)
        quotati << Nome(n);
    return quotati.join(QLatin1String(", "));
}

// Keeps a page in memory while the views are told of a change the table has already.
class Fissa {
public:
    Fissa(int& fissata, int pagina) : m_fissata(fissata) { m_fissata = pagina; }
    ~Fissa() { m_fissata = -1; }

private:
    int& m_fissata;
};

bool Intero(const QVariant& v)
{
    const int t = v.typeId();
    return t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::UInt || t == QMetaType::Bool;
}

bool Numero(const QVariant& v)
{
    const int t = v.typeId();
    return Intero(v) || t == QMetaType::Double || t == QMetaType::ULongLong;
}

// The storage class's rank in the engine's order: Null, numbers, texts, blobs.
int Classe(const QVariant& v)
{
    if (v.isNull())
        return 0;
    if (Numero(v))
        return 1;
    return v.typeId() == QMetaType::QByteArray ? 3 : 2;
}

template <class T>
int Ordine(const T& x, const T& y)
{
    return x < y ? -1 : (y < x ? 1 : 0);
}

// Bytes as memcmp compares them, then the shorter first; NOCASE folds ASCII letters only, RTRIM
// leaves out trailing spaces.
int ConfrontaByte(QByteArray a, QByteArray b, ModelloPaginato::Collazione collazione)
{
    if (collazione == ModelloPaginato::Collazione::Spazi) {
        while (a.endsWith(' '))
            a.chop(1);
        while (b.endsWith(' '))
            b.chop(1);
    }
    const qsizetype n = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        uchar x = uchar(a.at(i)), y = uchar(b.at(i));
        if (collazione == ModelloPaginato::Collazione::Maiuscole) {
            if (x >= 'A' && x <= 'Z')
                x += 'a' - 'A';
            if (y >= 'A' && y <= 'Z')
                y += 'a' - 'A';
        }
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}
}  // namespace

ModelloPaginato::ModelloPaginato(db::Connessione& c, const QString& tabella, const QStringList& chiave,
                                 const QList<Colonna>& colonne, const QString& filtro, const QVariantList& valori,
                                 int righePerPagina, QObject* genitore, Verso verso)
    : QAbstractTableModel(genitore), m_c(c), m_tabella(tabella), m_chiave(chiave), m_colonne(colonne), m_filtro(filtro),
      m_valori(valori), m_righePerPagina(qMax(1, righePerPagina)), m_segno(verso == Verso::Decrescente ? -1 : 1)
{
    QStringList campi = m_chiave;
    for (const Colonna& col : m_colonne)
        campi << col.campo;
    m_select = QStringLiteral("SELECT ") + Elenco(campi) + QStringLiteral(" FROM ") + Nome(m_tabella);
    QStringList diretto, inverso;
    for (const QString& k : m_chiave) {
        diretto << Nome(k) + (m_segno < 0 ? QStringLiteral(" DESC") : QString());
        inverso << Nome(k) + (m_segno < 0 ? QString() : QStringLiteral(" DESC"));
    }
    m_ordine = QStringLiteral(" ORDER BY ") + diretto.join(QLatin1String(", "));
    m_ordineInverso = QStringLiteral(" ORDER BY ") + inverso.join(QLatin1String(", "));
    fetchMore(QModelIndex());
}

void ModelloPaginato::ImpostaPagine(int righePerPagina, int pagineInMemoria)
{
    m_righePerPagina = qMax(1, righePerPagina);
    m_massimoPagine = qMax(2, pagineInMemoria);
    Ricarica();
}

void ModelloPaginato::Ricarica()
{
    beginResetModel();
    m_pagine.clear();
    m_inizi.clear();
    m_cache.clear();
    m_righe = 0;
    m_ultimaChiave.clear();
    m_finito = false;
    endResetModel();
    fetchMore(QModelIndex());
}

void ModelloPaginato::CaricaTutto()
{
    while (canFetchMore(QModelIndex()))
        fetchMore(QModelIndex());
}

QString ModelloPaginato::Dove(const QString& condizione) const
{
    QStringList parti;
    if (!m_filtro.isEmpty())
        parti << QLatin1Char('(') + m_filtro + QLatin1Char(')');
    if (!condizione.isEmpty())
        parti << condizione;
    return parti.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parti.join(QLatin1String(" AND "));
}

// -1, 0, 1 as the engine orders two values of key column `colonna`: by storage class, numbers by
// value, texts by the column's collation on their UTF-8 bytes, blobs by their bytes.
int ModelloPaginato::Confronta(int colonna, const QVariant& a, const QVariant& b) const
{
    const int ca = Classe(a), cb = Classe(b);
    if (ca != cb)
        return ca < cb ? -1 : 1;
    switch (ca) {
    case 0: return 0;
    case 1:
        return Intero(a) && Intero(b) ? Ordine(a.toLongLong(), b.toLongLong()) : Ordine(a.toDouble(), b.toDouble());
    case 3: return ConfrontaByte(a.toByteArray(), b.toByteArray(), Collazione::Binaria);
    default: return ConfrontaByte(a.toString().toUtf8(), b.toString().toUtf8(), Collazioni().value(colonna));
    }
}

int ModelloPaginato::Cmp(const QVariantList& a, const QVariantList& b) const
{
    for (int i = 0; i < qMin(a.size(), b.size()); ++i)
        if (const int c = Confronta(i, a.at(i), b.at(i)))
            return m_segno * c;
    return 0;
}

const QList<ModelloPaginato::Collazione>& ModelloPaginato::Collazioni() const
{
    if (m_collazioniLette)
        return m_collazioni;
    // The collation of a column of a table, view or query is the one a compound select takes
    // from its first select: the two probes tell case folded (NOCASE) and trailing spaces
    // left out (RTRIM) from the bytes as they are.
    QStringList prove;
    for (const QString& k : std::as_const(m_chiave))
        for (const char* altro : {"'A'", "'a '"})
            prove << QStringLiteral("(SELECT COUNT(*) FROM (SELECT %1 FROM %2 WHERE 0 UNION SELECT 'a' UNION SELECT %3))")
                         .arg(Nome(k), Nome(m_tabella), QLatin1String(altro));
    QVariantList uguali;
    try {
        uguali = m_c.Righe(QStringLiteral("SELECT ") + prove.join(QLatin1String(", "))).value(0);
    } catch (const db::ErroreDb&) {
        // Asked again next time; meanwhile the bytes as they are.
        static const QList<Collazione> nessuna;
        return nessuna;
    }
    for (int i = 0; i < m_chiave.size(); ++i)
        m_collazioni << (uguali.value(2 * i).toInt() == 1       ? Collazione::Maiuscole
                         : uguali.value(2 * i + 1).toInt() == 1 ? Collazione::Spazi
                                                                : Collazione::Binaria);
    m_collazioniLette = true;
    return m_collazioni;
}

QList<ModelloPaginato::Tratto> ModelloPaginato::Tratti(const QString& operatore, const QVariantList& chiave) const
{
    // One statement for each range of the key's index the rows lie in, nearest first: the
    // rows sharing the key's first columns and past it on the next one, from the last column
    // to the first. Each is an equality on the first columns and a bound on one, so the engine
    // seeks where the range starts: a single condition with alternatives joined by OR has no
    // bound and walks the index from its top for every page.
    const auto uguali = [&](int colonne) {
        Tratto t;
        QStringList parti;
        for (int i = 0; i < colonne; ++i) {
            parti << Nome(m_chiave.at(i)) + QStringLiteral(" IS ?");
            t.valori << chiave.value(i);
        }
        t.condizione = parti.join(QLatin1String(" AND "));
        return t;
    };
    QList<Tratto> tratti;
    if (operatore == u"=" || operatore == u">=")
        tratti << uguali(int(m_chiave.size()));
    if (operatore == u"=")
        return tratti;
    // Null comes before every value: first going up, last going down. The bound is said to be
    // narrow, so that a filter's own bound on the same column (the year's dates) is not taken
    // in its place.
    const bool versoAlto = (operatore == u"<") == (m_segno < 0);
    for (int i = int(m_chiave.size()) - 1; i >= 0; --i) {
        const QString k = Nome(m_chiave.at(i));
        const QVariant& v = chiave.value(i);
        QList<QPair<QString, QVariantList>> passi;
        if (versoAlto && v.isNull())
            passi.append({k + QStringLiteral(" IS NOT NULL"), {}});
        else if (versoAlto)
            passi.append({QStringLiteral("likelihood(%1 > ?, 0.001)").arg(k), {v}});
        else if (!v.isNull())
            passi << qMakePair(QStringLiteral("likelihood(%1 < ?, 0.001)").arg(k), QVariantList{v})
                  << qMakePair(k + QStringLiteral(" IS NULL"), QVariantList{});
        for (const auto& [condizione, valori] : passi) {
            Tratto t = uguali(i);
            t.condizione = t.condizione.isEmpty() ? condizione : t.condizione + QStringLiteral(" AND ") + condizione;
            t.valori += valori;
            tratti << t;
        }
    }
    return tratti;
}

QList<QVariantList> ModelloPaginato::Leggi(const QString& operatore, const QVariantList& chiave, int quante) const
{
    // "<" reads backwards, the nearest row first.
    const QString& ordine = operatore == u"<" ? m_ordineInverso : m_ordine;
    if (chiave.isEmpty())
        return m_c.Righe(m_select + Dove(QString()) + ordine + QStringLiteral(" LIMIT ?"), m_valori + QVariantList{quante});
    QList<QVariantList> righe;
    for (const Tratto& t : Tratti(operatore, chiave)) {
        if (righe.size() >= quante)
            break;
        righe += m_c.Righe(m_select + Dove(t.condizione) + ordine + QStringLiteral(" LIMIT ?"),
                           m_valori + t.valori + QVariantList{quante - int(righe.size())});
    }
    return righe;
}

bool ModelloPaginato::canFetchMore(const QModelIndex& genitore) const
{
    return !genitore.isValid() && !m_finito && !m_inLettura;
}

void ModelloPaginato::fetchMore(const QModelIndex& genitore)
{
    // A view told of the new rows may ask for more before they are counted: not then.
    if (genitore.isValid() || m_finito || m_inLettura)
        return;
    const QScopedValueRollback<bool> inLettura(m_inLettura, true);
    QList<QVariantList> righe;
    try {
        righe = Leggi(QStringLiteral(">"), m_ultimaChiave, m_righePerPagina);
    } catch (const db::ErroreDb&) {
        return;  // a grid asking for rows has nobody to tell: it may ask again
    }
    m_finito = righe.size() < m_righePerPagina;
    if (righe.isEmpty())
        return;
    beginInsertRows(QModelIndex(), m_righe, m_righe + int(righe.size()) - 1);
    m_pagine.append({righe.first().mid(0, m_chiave.size()), int(righe.size())});
    m_inizi.append(m_righe);
    m_righe += int(righe.size());
    m_ultimaChiave = righe.last().mid(0, m_chiave.size());
    Tieni(int(m_pagine.size()) - 1, std::move(righe));
    endInsertRows();
}

void ModelloPaginato::Tieni(int pagina, QList<QVariantList> righe) const
{
    while (m_cache.size() >= m_massimoPagine && !m_cache.contains(pagina)) {
        auto vecchia = m_cache.end();
        for (auto it = m_cache.begin(); it != m_cache.end(); ++it)
            if (it.key() != m_fissata && (vecchia == m_cache.end() || it->uso < vecchia->uso))
                vecchia = it;
        if (vecchia == m_cache.end())
            break;
        m_cache.erase(vecchia);
    }
    m_cache[pagina] = Righe{std::move(righe), ++m_uso};
}

const QList<QVariantList>* ModelloPaginato::RighePagina(int pagina) const
{
    if (pagina < 0 || pagina >= m_pagine.size())
        return nullptr;
    auto it = m_cache.find(pagina);
    if (it == m_cache.end()) {
        try {
            Tieni(pagina, Leggi(QStringLiteral(">="), m_pagine.at(pagina).primaChiave, m_pagine.at(pagina).righe));
        } catch (const db::ErroreDb&) {
            return nullptr;  // shown blank; read again when asked again
        }
        it = m_cache.find(pagina);
    }
    it->uso = ++m_uso;
    return &it->righe;
}

int ModelloPaginato::Inizio(int pagina) const { return m_inizi.at(pagina); }

int ModelloPaginato::PaginaDi(int riga) const
{
    const auto it = std::upper_bound(m_inizi.cbegin(), m_inizi.cend(), riga);
    return int(it - m_inizi.cbegin()) - 1;
}

int ModelloPaginato::PaginaDiChiave(const QVariantList& chiave) const
{
    const auto it = std::upper_bound(m_pagine.cbegin(), m_pagine.cend(), chiave,
                                     [this](const QVariantList& k, const Pagina& p) { return Cmp(k, p.primaChiave) < 0; });
    return int(it - m_pagine.cbegin()) - 1;
}

void ModelloPaginato::Ricalcola()
{
    m_inizi.clear();
    m_righe = 0;
    for (const Pagina& p : std::as_const(m_pagine)) {
        m_inizi.append(m_righe);
        m_righe += p.righe;
    }
}

QVariantList ModelloPaginato::Chiave(int riga) const
{
    const int p = PaginaDi(riga);
    const auto* righe = riga < m_righe ? RighePagina(p) : nullptr;
    if (!righe || riga - Inizio(p) >= righe->size())
        return {};
    return righe->at(riga - Inizio(p)).mid(0, m_chiave.size());
}

int ModelloPaginato::RigaDiChiave(const QVariantList& chiave) const
{
    const int p = qMax(0, PaginaDiChiave(chiave));
    const auto* righe = RighePagina(p);
    if (!righe)
        return -1;
    for (int i = 0; i < righe->size(); ++i)
        if (Cmp(righe->at(i).mid(0, m_chiave.size()), chiave) == 0)
            return Inizio(p) + i;
    return -1;
}

int ModelloPaginato::Raggiungi(const QVariantList& chiave)
{
    // Page after page, each from where the one before it ended, until the key is among them.
    while (canFetchMore(QModelIndex()) && (m_righe == 0 || Cmp(chiave, m_ultimaChiave) > 0)) {
        const int prima = m_righe;
        fetchMore(QModelIndex());
        if (m_righe == prima)
            break;
    }
    if (m_righe == 0)
        return -1;
    const int p = qMax(0, PaginaDiChiave(chiave));
    const auto* righe = RighePagina(p);
    if (!righe)
        return -1;
    int posizione = 0;
    while (posizione < righe->size() && Cmp(righe->at(posizione).mid(0, m_chiave.size()), chiave) < 0)
        ++posizione;
    return qMin(Inizio(p) + posizione, m_righe - 1);
}

int ModelloPaginato::Segui(const QVariantList& chiave)
{
    // Pages held, or known by their first key and size, cannot tell rows written since they
    // were read: a row could fall between two of them or show in both.
    Ricarica();
    if (chiave.isEmpty())
        return m_righe > 0 ? 0 : -1;
    return Raggiungi(chiave);
}

int ModelloPaginato::RigaAggiunta(const QVariantList& chiave)
{
    if (m_pagine.isEmpty()) {
        m_finito = false;
        fetchMore(QModelIndex());
        return RigaDiChiave(chiave);
    }
    if (!m_finito && Cmp(chiave, m_ultimaChiave) > 0)
        return -1;  // beyond the rows read so far: the grid reads it when it gets there
    const QList<QVariantList> letta = Leggi(QStringLiteral("="), chiave, 1);
    if (letta.isEmpty())
        return -1;  // not among the rows shown
    const int p = qMax(0, PaginaDiChiave(chiave));
    if (!m_cache.contains(p)) {
        // The page as it was shown, without the new row: views told of the change read it.
        QList<QVariantList> righe = Leggi(QStringLiteral(">="), m_pagine.at(p).primaChiave, m_pagine.at(p).righe + 1);
        righe.removeIf([&](const QVariantList& r) { return Cmp(r.mid(0, m_chiave.size()), chiave) == 0; });
        righe = righe.mid(0, m_pagine.at(p).righe);
        Tieni(p, std::move(righe));
    }
    const QList<QVariantList>& righe = m_cache[p].righe;
    int posizione = 0;
    while (posizione < righe.size() && Cmp(righe.at(posizione).mid(0, m_chiave.size()), chiave) < 0)
        ++posizione;
    const int riga = Inizio(p) + posizione;
    // The table has the row already: the page must not be read again while the views are told.
    Fissa fissa(m_fissata, p);
    beginInsertRows(QModelIndex(), riga, riga);
    m_cache[p].righe.insert(posizione, letta.first());
    ++m_pagine[p].righe;
    if (posizione == 0)
        m_pagine[p].primaChiave = chiave;
    if (Cmp(chiave, m_ultimaChiave) > 0)
        m_ultimaChiave = chiave;
    Ricalcola();
    endInsertRows();
    return riga;
}

void ModelloPaginato::RigaModificata(const QVariantList& chiave)
{
    const int riga = RigaDiChiave(chiave);
    if (riga < 0)
        return;
    const QList<QVariantList> letta = Leggi(QStringLiteral("="), chiave, 1);
    if (letta.isEmpty())
        return;
    const int p = PaginaDi(riga);
    auto it = m_cache.find(p);
    if (it != m_cache.end())
        it->righe[riga - Inizio(p)] = letta.first();
    emit dataChanged(index(riga, 0), index(riga, columnCount() - 1));
}

void ModelloPaginato::RigaEliminata(const QVariantList& chiave)
{
    if (m_pagine.isEmpty())
        return;
    const int p = qMax(0, PaginaDiChiave(chiave));
    int posizione = -1;
    if (m_cache.contains(p)) {
        const QList<QVariantList>& righe = m_cache[p].righe;
        for (int i = 0; i < righe.size() && posizione < 0; ++i)
            if (Cmp(righe.at(i).mid(0, m_chiave.size()), chiave) == 0)
                posizione = i;
    } else {
        // The row is gone from the table: rebuild the page as it was shown, the row in its place.
        const int dimensione = m_pagine.at(p).righe;
        QList<QVariantList> righe = Leggi(QStringLiteral(">="), m_pagine.at(p).primaChiave, dimensione);
        const QVariantList* seguente = p + 1 < m_pagine.size() ? &m_pagine.at(p + 1).primaChiave : nullptr;
        const bool traborda = !righe.isEmpty() && righe.size() == dimensione
                              && (seguente ? Cmp(righe.last().mid(0, m_chiave.size()), *seguente) >= 0
                                           : Cmp(righe.last().mid(0, m_chiave.size()), m_ultimaChiave) > 0);
        if (righe.size() < dimensione || traborda) {
            if (traborda)
                righe.removeLast();
            posizione = 0;
            while (posizione < righe.size() && Cmp(righe.at(posizione).mid(0, m_chiave.size()), chiave) < 0)
                ++posizione;
            QVariantList segnaposto = chiave;
            for (int i = 0; i < m_colonne.size(); ++i)
                segnaposto << QVariant();
            righe.insert(posizione, segnaposto);
            Tieni(p, std::move(righe));
        }
    }
    if (posizione < 0)
        return;  // not among the rows shown
    const int riga = Inizio(p) + posizione;
    Fissa fissa(m_fissata, p);
    beginRemoveRows(QModelIndex(), riga, riga);
    m_cache[p].righe.removeAt(posizione);
    Pagina& pagina = m_pagine[p];
    --pagina.righe;
    if (pagina.righe == 0) {
        // The pages after it move up by one in the cache too.
        m_pagine.removeAt(p);
        QHash<int, Righe> cache;
        for (auto c = m_cache.begin(); c != m_cache.end(); ++c)
            if (c.key() != p)
                cache.insert(c.key() > p ? c.key() - 1 : c.key(), std::move(*c));
        m_cache = std::move(cache);
    } else if (posizione == 0) {
        pagina.primaChiave = m_cache[p].righe.first().mid(0, m_chiave.size());
    }
    if (Cmp(chiave, m_ultimaChiave) == 0) {
        const QList<QVariantList> ultima = Leggi(QStringLiteral("<"), chiave, 1);
        m_ultimaChiave = ultima.isEmpty() ? QVariantList() : ultima.first().mid(0, m_chiave.size());
    }
    Ricalcola();
    endRemoveRows();
}

int ModelloPaginato::rowCount(const QModelIndex& genitore) const { return genitore.isValid() ? 0 : m_righe; }

int ModelloPaginato::columnCount(const QModelIndex& genitore) const { return genitore.isValid() ? 0 : int(m_colonne.size()); }

QVariant ModelloPaginato::data(const QModelIndex& indice, int ruolo) const
{
    if (!checkIndex(indice, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (ruolo != Qt::DisplayRole && ruolo != Qt::TextAlignmentRole)
        return {};
    const Colonna& c = m_colonne.at(indice.column());
    if (ruolo == Qt::TextAlignmentRole)
        return Celle::Cella(c, QVariant(), ruolo);
    const int p = PaginaDi(indice.row());
    const auto* righe = RighePagina(p);
    const int i = indice.row() - (p >= 0 ? Inizio(p) : 0);
    if (!righe || i >= righe->size())
        return {};
    return Celle::Cella(c, righe->at(i).at(m_chiave.size() + indice.column()), ruolo);
}

QVariant ModelloPaginato::headerData(int sezione, Qt::Orientation orientamento, int ruolo) const
{
    if (orientamento == Qt::Vertical)
        return ruolo == Qt::DisplayRole ? QAbstractTableModel::headerData(sezione, orientamento, ruolo) : QVariant();
    return Celle::Titolo(m_colonne, sezione, ruolo);
}
