#include "platform/Cursore.h"

#include "platform/Database.h"

#include <sqlite3.h>

namespace db {

Cursore::Cursore(Connessione& c, const QString& sql) : m_c(c), m_sql(sql)
{
    m_istruzione = c.PreparaIstruzione(sql);
}

Cursore::~Cursore() { sqlite3_finalize(m_istruzione); }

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

}  // namespace db
