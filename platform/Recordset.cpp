/*
 * Keeps the rows of a query in memory, walks them with m_pos and writes changes back one row at a
 * time. Apri and ApriTabella both load through Carica; the second also records the table and its
 * key columns, and a non-empty m_tabella is what allows changes. AddNew or Edit must come before
 * Imposta and Update: they prepare m_buffer, and m_impostati marks the fields given a value, so
 * that Update sends just those. After a write the row is read again by its key, which brings in
 * what the database actually stored.
 */
#include "platform/Recordset.h"

#include "platform/Database.h"
#include "platform/Messaggi.h"

namespace db {

namespace {

// Quotes an identifier for SQL, doubling the quotes inside it: a"b becomes "a""b". Names cannot be
// bound as values, so they have to pass through here.
QString Nome(const QString& n) { return QLatin1Char('"') + QString(n).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"'); }

// Null equals only null, unlike in SQL. If either side is text, both are compared as text ignoring
// case, so the number 5 equals "5".
bool Uguali(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
    return a == b;
}

// A field the query does not return is a fault of the program, never a database error: a
// write in progress must not take it for a sharing error.
[[noreturn]] void CampoSconosciuto(const QString& nome, const QString& sql)
{
    Messaggi::ErroreInterno(QStringLiteral("campo %1 inesistente in %2").arg(nome, sql));
}

}  // namespace

Recordset Recordset::Apri(Connessione& c, const QString& sql, const QVariantList& valori)
{
    Recordset r;
    r.m_c = &c;
    r.m_sql = sql;
    r.m_valori = valori;
    r.Carica();
    return r;
}

Recordset Recordset::ApriTabella(Connessione& c, const QString& tabella, const QString& sql, const QVariantList& valori)
{
    Recordset r;
    r.m_c = &c;
    r.m_tabella = tabella;
    r.m_sql = sql.isEmpty() ? QStringLiteral("SELECT * FROM ") + Nome(tabella) : sql;
    r.m_valori = valori;
    // pk is 0 for columns outside the key and otherwise their place in it, counted from 1, so
    // m_chiave holds the whole key in key order.
    const auto info = c.Righe(QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk"), {tabella});
    for (const QVariantList& riga : info)
        r.m_chiave << riga.first().toString();
    if (r.m_chiave.isEmpty())
        throw ErroreDb(ErrGenerico, QStringLiteral("La tabella %1 non ha una chiave").arg(tabella));
    r.Carica();
    // ChiaveRiga takes the key values out of the loaded rows, so a query that leaves out a key
    // column is refused here, before a row can be addressed by an incomplete key.
    for (const QString& k : r.m_chiave)
        if (r.IndiceCampo(k) < 0)
            throw ErroreDb(ErrGenerico, QStringLiteral("La lettura di %1 non comprende la chiave %2").arg(tabella, k), r.m_sql);
    return r;
}

void Recordset::Carica()
{
    // Names and rows come from the same call, so a field index fits both. A change in progress is
    // given up, because m_modo goes back to Nessuna.
    m_righe = m_c->Righe(m_sql, m_valori, &m_nomi);
    m_pos = 0;
    m_modo = Modifica::Nessuna;
}

void Recordset::Requery()
{
    if (!m_c)
        throw ErroreDb(ErrGenerico, QStringLiteral("Recordset non aperto"));
    Carica();
}

void Recordset::SetAbsolutePosition(int pos)
{
    if (pos < 0 || pos >= m_righe.size())
        throw ErroreDb(ErrNessunRecordCorrente, DescrizioneErrore(ErrNessunRecordCorrente));
    m_pos = pos;
}

void Recordset::MoveNext()
{
    // The step past the last row is allowed: with 3 rows m_pos goes from 2 to 3, which is Eof, and
    // only the next call throws. MovePrevious mirrors this, down to -1.
    if (Eof())
        throw ErroreDb(ErrNessunRecordCorrente, DescrizioneErrore(ErrNessunRecordCorrente));
    ++m_pos;
}

void Recordset::MovePrevious()
{
    if (Bof())
        throw ErroreDb(ErrNessunRecordCorrente, DescrizioneErrore(ErrNessunRecordCorrente));
    --m_pos;
}

int Recordset::IndiceCampo(const QString& nome) const
{
    // The length first: case folding keeps it, and most names differ in it.
    for (int i = 0; i < m_nomi.size(); ++i)
        if (m_nomi.at(i).size() == nome.size() && m_nomi.at(i).compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void Recordset::VerificaCorrente() const
{
    if (Bof() || Eof())
        throw ErroreDb(ErrNessunRecordCorrente, DescrizioneErrore(ErrNessunRecordCorrente));
}

void Recordset::VerificaAggiornabile() const
{
    if (!Aggiornabile())
        throw ErroreDb(ErrGenerico, QStringLiteral("Impossibile aggiornare: il recordset è di sola lettura."), m_sql);
}

QVariant Recordset::Campo(int i) const
{
    if (i < 0 || i >= m_nomi.size())
        CampoSconosciuto(QString::number(i), m_sql);
    // A field set by Imposta shows its new value before Update. During AddNew the others read as
    // null from the buffer, without needing a current row; during Edit they come from the loaded
    // row.
    if (m_modo != Modifica::Nessuna && m_impostati.value(i))
        return m_buffer.at(i);
    if (m_modo == Modifica::Aggiunta)
        return m_buffer.at(i);
    VerificaCorrente();
    return m_righe.at(m_pos).at(i);
}

QVariant Recordset::Campo(const QString& nome) const
{
    const int i = IndiceCampo(nome);
    if (i < 0)
        CampoSconosciuto(nome, m_sql);
    return Campo(i);
}

QVariantList Recordset::ChiaveRiga(int i) const
{
    QVariantList k;
    for (const QString& n : m_chiave)
        k << m_righe.at(i).at(IndiceCampo(n));
    return k;
}

QVariant Recordset::Bookmark() const
{
    VerificaCorrente();
    // The key still finds the row after others are added or deleted; a read-only set has no key
    // and gives the bare index.
    if (Aggiornabile())
        return QVariant(ChiaveRiga(m_pos));
    return QVariant(m_pos);
}

bool Recordset::SetBookmark(const QVariant& segnalibro)
{
    if (!Aggiornabile()) {
        const int p = segnalibro.toInt();
        if (p < 0 || p >= m_righe.size())
            return false;
        m_pos = p;
        return true;
    }
    const QVariantList chiave = segnalibro.toList();
    // The keys are compared with Uguali, so text keys match in either case. When no row matches,
    // the position is left alone.
    for (int i = 0; i < m_righe.size(); ++i) {
        const QVariantList k = ChiaveRiga(i);
        bool uguale = k.size() == chiave.size();
        for (int j = 0; uguale && j < k.size(); ++j)
            uguale = Uguali(k.at(j), chiave.at(j));
        if (uguale) {
            m_pos = i;
            return true;
        }
    }
    return false;
}

bool Recordset::TrovaPrimo(const std::function<bool(const Recordset&)>& condizione)
{
    // m_pos itself walks the rows, so that the condition can read each candidate through Campo. A
    // match leaves it there; otherwise the old position is put back. The return expression clears
    // m_noMatch and yields true in one step.
    const int prima = m_pos;
    for (m_pos = 0; m_pos < m_righe.size(); ++m_pos)
        if (condizione(*this))
            return !(m_noMatch = false);
    m_pos = prima;
    m_noMatch = true;
    return false;
}

bool Recordset::TrovaUltimo(const std::function<bool(const Recordset&)>& condizione)
{
    const int prima = m_pos;
    for (m_pos = int(m_righe.size()) - 1; m_pos >= 0; --m_pos)
        if (condizione(*this))
            return !(m_noMatch = false);
    m_pos = prima;
    m_noMatch = true;
    return false;
}

bool Recordset::TrovaSuccessivo(const std::function<bool(const Recordset&)>& condizione)
{
    // The current row is skipped, so repeated calls go from match to match, and a failed one stays
    // on the last match.
    const int prima = m_pos;
    for (m_pos = prima + 1; m_pos < m_righe.size(); ++m_pos)
        if (condizione(*this))
            return !(m_noMatch = false);
    m_pos = prima;
    m_noMatch = true;
    return false;
}

bool Recordset::TrovaPrecedente(const std::function<bool(const Recordset&)>& condizione)
{
    const int prima = m_pos;
    // From Eof, where m_pos equals the row count, the search begins at the last row.
    for (m_pos = prima - 1; m_pos >= 0; --m_pos)
        if (condizione(*this))
            return !(m_noMatch = false);
    m_pos = prima;
    m_noMatch = true;
    return false;
}

bool Recordset::Cerca(const QStringList& campi, const QVariantList& valori)
{
    QList<int> indici;
    for (const QString& c : campi)
        indici << IndiceCampo(c);
    return TrovaPrimo([&](const Recordset& r) {
        // An unknown field matches no row instead of being reported as a program fault, and a
        // value missing from valori counts as null. The loaded row is read directly, so a change
        // in progress does not affect the search.
        for (int j = 0; j < indici.size(); ++j)
            if (indici.at(j) < 0 || !Uguali(r.m_righe.at(r.m_pos).at(indici.at(j)), valori.value(j)))
                return false;
        return true;
    });
}

void Recordset::AddNew()
{
    VerificaAggiornabile();
    m_modo = Modifica::Aggiunta;
    // All nulls, with nothing marked as set: columns never given to Imposta stay out of the INSERT
    // and get the table's defaults. The current position plays no part, so this also works on an
    // empty set.
    m_buffer = QVariantList(m_nomi.size());
    m_impostati = QList<bool>(m_nomi.size(), false);
}

void Recordset::Edit()
{
    VerificaAggiornabile();
    VerificaCorrente();
    m_modo = Modifica::Modifica;
    // The whole row is copied, not just the fields to change, because Update takes the new key
    // from this buffer even when the key was not set.
    m_buffer = m_righe.at(m_pos);
    m_impostati = QList<bool>(m_nomi.size(), false);
}

void Recordset::Imposta(const QString& nome, const QVariant& valore)
{
    if (m_modo == Modifica::Nessuna)
        throw ErroreDb(ErrGenerico, QStringLiteral("Aggiornamento senza AddNew o Edit."), m_sql);
    const int i = IndiceCampo(nome);
    if (i < 0)
        CampoSconosciuto(nome, m_sql);
    m_buffer[i] = valore;
    // Marked even if the value is the same as before, so the column will be written.
    m_impostati[i] = true;
}

QVariant Recordset::ValoreInModifica(const QString& nome) const { return Campo(nome); }

void Recordset::CancelUpdate()
{
    m_modo = Modifica::Nessuna;
    m_buffer.clear();
    m_impostati.clear();
}

// Reads one row by key into place i, or appends it when i is negative. The names of the result are
// used as columns of m_tabella, so the opening query must return them under their own names. Its
// WHERE is not applied again: a changed row stays in the set even if it no longer meets the
// condition.
bool Recordset::RileggiRiga(int i, const QVariantList& chiave)
{
    QStringList nomi, condizioni;
    for (const QString& n : m_nomi)
        nomi << Nome(n);
    for (const QString& k : m_chiave)
        condizioni << Nome(k) + QStringLiteral(" = ?");
    // One arg call with all the texts fills the places in a single pass, so a "%2" inside a name
    // is not taken for a place.
    const auto righe = m_c->Righe(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                                      .arg(nomi.join(QStringLiteral(", ")), Nome(m_tabella), condizioni.join(QStringLiteral(" AND "))),
                                  chiave);
    if (righe.isEmpty())
        return false;
    if (i < 0)
        m_righe.append(righe.first());
    else
        m_righe[i] = righe.first();
    return true;
}

bool Recordset::RileggiCorrente()
{
    VerificaAggiornabile();
    VerificaCorrente();
    return RileggiRiga(m_pos, ChiaveRiga(m_pos));
}

void Recordset::Update()
{
    VerificaAggiornabile();
    if (m_modo == Modifica::Nessuna)
        throw ErroreDb(ErrGenerico, QStringLiteral("Aggiornamento senza AddNew o Edit."), m_sql);
    QStringList colonne;
    QVariantList valori;
    for (int i = 0; i < m_nomi.size(); ++i) {
        if (!m_impostati.at(i))
            continue;
        colonne << Nome(m_nomi.at(i));
        valori << m_buffer.at(i);
    }
    if (m_modo == Modifica::Aggiunta) {
        QString sql;
        // An INSERT with an empty column list is not valid SQL, so a row with no field set needs
        // this form.
        if (colonne.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(Nome(m_tabella));
        } else {
            QStringList segnaposto(colonne.size(), QStringLiteral("?"));
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(Nome(m_tabella), colonne.join(QStringLiteral(", ")), segnaposto.join(QStringLiteral(", ")));
        }
        m_c->Esegui(sql, valori);
        QVariantList chiave;
        // A single key column that was not set is numbered by the database, and its value is
        // fetched right after the insert; otherwise the key is what Imposta put in the buffer.
        if (m_chiave.size() == 1 && !m_impostati.at(IndiceCampo(m_chiave.first())))
            chiave << m_c->UltimoId();
        else
            for (const QString& k : m_chiave)
                chiave << m_buffer.at(IndiceCampo(k));
        // Comes after the key is gathered, since it empties both m_buffer and m_impostati.
        CancelUpdate();
        RileggiRiga(-1, chiave);
        m_ultimoModificato = QVariant(chiave);
        return;
    }
    // The old key, from the row at the current position: the position must not move between Edit
    // and Update.
    const QVariantList chiave = ChiaveRiga(m_pos);
    if (!colonne.isEmpty()) {
        QStringList assegnazioni, condizioni;
        for (const QString& c : colonne)
            assegnazioni << c + QStringLiteral(" = ?");
        for (const QString& k : m_chiave)
            condizioni << Nome(k) + QStringLiteral(" = ?");
        const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                .arg(Nome(m_tabella), assegnazioni.join(QStringLiteral(", ")), condizioni.join(QStringLiteral(" AND ")));
        // The values follow the order of the placeholders, first SET and then WHERE: changing id
        // from 7 to 9 binds 9, then 7. No row touched means that the row is gone, so the buffer is
        // dropped before the error is raised.
        if (m_c->Esegui(sql, valori + chiave) == 0) {
            CancelUpdate();
            throw ErroreDb(ErrRecordEliminato, DescrizioneErrore(ErrRecordEliminato), sql);
        }
    }
    // The key itself may have changed.
    QVariantList nuovaChiave;
    // In that example the row must now be looked up as 9, which the buffer holds; an untouched key
    // is there too, copied by Edit.
    for (const QString& k : m_chiave)
        nuovaChiave << m_buffer.at(IndiceCampo(k));
    CancelUpdate();
    RileggiRiga(m_pos, nuovaChiave);
    m_ultimoModificato = QVariant(nuovaChiave);
}

void Recordset::Delete()
{
    VerificaAggiornabile();
    VerificaCorrente();
    QStringList condizioni;
    for (const QString& k : m_chiave)
        condizioni << Nome(k) + QStringLiteral(" = ?");
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2").arg(Nome(m_tabella), condizioni.join(QStringLiteral(" AND ")));
    // When the row is already gone from the database the error leaves it in memory, and the
    // position does not move.
    if (m_c->Esegui(sql, ChiaveRiga(m_pos)) == 0)
        throw ErroreDb(ErrRecordEliminato, DescrizioneErrore(ErrRecordEliminato), sql);
    // m_pos stays the same and so falls on the next row; after deleting the last of 3 rows it is 2
    // with 2 rows left, which is Eof.
    m_righe.removeAt(m_pos);
}

}  // namespace db
