#include "platform/Cursore.h"

#include "platform/Database.h"

#include <QStringEncoder>
#include <algorithm>
#include <sqlite3.h>

namespace db {

// The connection's kept statement of the same text is borrowed while the cursor lives, so that
// a cursor made once per document or per unit is not prepared again each time.
Cursore::Cursore(Connessione& c, const QString& sql) : m_c(c), m_sql(sql)
{
    if (Connessione::Preparata* p = c.Tenuta(sql)) {
        p->inUso = true;
        m_prestata = &p->inUso;
        m_istruzione = p->istruzione;
    } else {
        m_istruzione = c.PreparaIstruzione(sql);
    }
}

Cursore::~Cursore()
{
    if (!m_prestata) {
        sqlite3_finalize(m_istruzione);
        return;
    }
    sqlite3_reset(m_istruzione);
    sqlite3_clear_bindings(m_istruzione);
    *m_prestata = false;
}

void Cursore::Esegui(const QVariantList& valori)
{
    Chiudi();
    sqlite3_clear_bindings(m_istruzione);
    const int attesi = sqlite3_bind_parameter_count(m_istruzione);
    if (attesi != valori.size())
        throw ErroreDb(ErrGenerico,
                       QStringLiteral("Valori non corrispondenti ai parametri dell'istruzione (%1 invece di %2)").arg(valori.size()).arg(attesi),
                       m_sql);
    for (int i = 0; i < valori.size(); ++i)
        LegaValore(m_istruzione, i + 1, valori.at(i));
    m_inCorso = true;
}

bool Cursore::Successiva()
{
    if (!m_inCorso)
        return false;
    m_c.VerificaTransazione(m_sql);
    // Only the first step can meet another user's lock: from then on the read lock is held.
    const bool prima = !m_letta;
    for (;;) {
        const int rc = sqlite3_step(m_istruzione);
        if (rc == SQLITE_ROW) {
            m_letta = true;
            return true;
        }
        if (rc == SQLITE_DONE) {
            Chiudi();
            return false;
        }
        try {
            m_c.SollevaMotore(rc, m_sql);
        } catch (ErroreDb& e) {
            sqlite3_reset(m_istruzione);
            if (!prima || !ChiediDiNuovoLettura(m_c, e)) {
                Chiudi();
                throw;
            }
        }
    }
}

void Cursore::Chiudi()
{
    sqlite3_reset(m_istruzione);
    m_inCorso = false;
    m_letta = false;
}

int Cursore::NumeroColonne() const { return sqlite3_column_count(m_istruzione); }

QStringList Cursore::NomiColonne() const
{
    QStringList nomi;
    for (int i = 0; i < NumeroColonne(); ++i)
        nomi << QString::fromUtf8(sqlite3_column_name(m_istruzione, i));
    return nomi;
}

QVariant Cursore::Valore(int colonna) const { return LeggiColonna(m_istruzione, colonna); }
qint64 Cursore::Intero(int colonna) const { return sqlite3_column_int64(m_istruzione, colonna); }
double Cursore::Reale(int colonna) const { return sqlite3_column_double(m_istruzione, colonna); }
bool Cursore::Nullo(int colonna) const { return sqlite3_column_type(m_istruzione, colonna) == SQLITE_NULL; }

decimale::Numero Cursore::Numero(int colonna) const
{
    switch (sqlite3_column_type(m_istruzione, colonna)) {
    case SQLITE_INTEGER: return decimale::Numero{sqlite3_column_int64(m_istruzione, colonna), 0};
    case SQLITE_FLOAT: return decimale::DaReale(sqlite3_column_double(m_istruzione, colonna)).value_or(decimale::Numero{});
    case SQLITE_NULL: return decimale::Numero{};
    default: return decimale::DaDb(Valore(colonna));
    }
}

QByteArrayView Cursore::TestoUtf8(int colonna) const
{
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(m_istruzione, colonna));
    return t ? QByteArrayView(t, sqlite3_column_bytes(m_istruzione, colonna)) : QByteArrayView();
}

QString Cursore::Testo(int colonna) const
{
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(m_istruzione, colonna));
    return t ? QString::fromUtf8(t, sqlite3_column_bytes(m_istruzione, colonna)) : QString();
}

void Cursore::Legato(int codice, int parametro) const
{
    if (codice != SQLITE_OK)
        throw ErroreDb(ErrGenerico, QStringLiteral("Parametro %1 non valido").arg(parametro), m_sql);
}

void Cursore::Lega(int parametro, qint64 valore) { Legato(sqlite3_bind_int64(m_istruzione, parametro, valore), parametro); }
void Cursore::Lega(int parametro, double valore) { Legato(sqlite3_bind_double(m_istruzione, parametro, valore), parametro); }
void Cursore::LegaNullo(int parametro) { Legato(sqlite3_bind_null(m_istruzione, parametro), parametro); }

void Cursore::Lega(int parametro, QStringView testo)
{
    // The text is turned into UTF-8 in the parameter's own buffer, whose room is kept from row
    // to row: no allocation per value, here or in SQLite. A text with surrogates goes the way of
    // every other bound text, which writes a lone one as "?" where the encoder would write
    // U+FFFD: the bytes stored are the same.
    const bool senzaSurrogati = std::none_of(testo.begin(), testo.end(), [](QChar c) { return c.isSurrogate(); });
    if (senzaSurrogati && parametro >= 1 && parametro <= sqlite3_bind_parameter_count(m_istruzione)) {
        if (m_testi.size() < parametro)
            m_testi.resize(parametro);
        // Written into the spare buffer: the one bound now stays untouched until the engine
        // takes the new one. A refused bind (the statement being read, a text over the
        // engine's limit) would otherwise leave the statement pointing at freed bytes.
        m_riserva.resize(testo.size() * 3);
        QStringEncoder codifica(QStringEncoder::Utf8);
        const char* fine = codifica.appendToBuffer(m_riserva.data(), testo);
        const int codice =
            sqlite3_bind_text(m_istruzione, parametro, m_riserva.constData(), int(fine - m_riserva.constData()), SQLITE_STATIC);
        // Bound: the buffer it replaced is no longer read and becomes the spare.
        if (codice == SQLITE_OK)
            m_testi[parametro - 1].swap(m_riserva);
        Legato(codice, parametro);
    } else {
        const QByteArray u = testo.toUtf8();
        Legato(sqlite3_bind_text(m_istruzione, parametro, u.isNull() ? "" : u.constData(), int(u.size()), SQLITE_TRANSIENT), parametro);
    }
}

int Cursore::Scrivi()
{
    Chiudi();
    m_c.VerificaTransazione(m_sql);
    const int rc = sqlite3_step(m_istruzione);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        struct Azzera {
            sqlite3_stmt* istruzione;
            ~Azzera() { sqlite3_reset(istruzione); }
        } azzera{m_istruzione};
        m_c.SollevaMotore(rc, m_sql);
    }
    sqlite3_reset(m_istruzione);
    return sqlite3_changes(m_c.Motore());
}

}  // namespace db
