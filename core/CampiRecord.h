#pragma once
// The field table of a typed record: each column once, with the member it fills and how its
// stored value converts to and from the member. The record's column list, its read, its write
// and its check against the row as read all come from the table, and a window binds its
// controls to the same entries (Legami), so an outcome names the column of the field.
//
//   const campi::Tabella<CodiceIva>& CodiceIva::Campi()
//   {
//       namespace C = Colonne::TabellaIVA;
//       static const campi::Tabella<CodiceIva> t(Tabelle::TabellaIVA, C::idTabIVA, {
//           campi::Testo(C::Descrizione, &CodiceIva::Descrizione),
//           campi::SN(C::Esente, &CodiceIva::Esente),
//           ...
//       });
//       return t;
//   }
//
// The row as read (`letti`) is kept by the record in Colonne() order: a write compares it with
// the row as it is now, column by column, and changes nothing when another user changed it.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <optional>
#include <utility>

#include "core/Colonne.h"
#include "core/Record.h"
#include "core/modErroriCondivisione.h"
#include "platform/Decimale.h"
#include "platform/Importo.h"

namespace db { class Connessione; }

namespace campi {

// A column as the table names it: a generated column name brings its table and the length of
// its text; a bare name takes them from the table it is put in.
struct NomeColonna {
    NomeColonna(const ColonnaDb& c) : nome(c), tabella(QLatin1String(c.tabella)), lunghezza(c.lunghezza), generata(true) {}
    NomeColonna(const QString& n) : nome(n) {}
    NomeColonna(const char* n) : nome(QString::fromLatin1(n)) {}

    QString nome;
    QString tabella;
    int lunghezza = 0;
    bool generata = false;  // a generated name: a box bound to it takes its length
};

// ---- the conversions, one per kind of stored value ----

// Text: Null reads as a null text; a null text is stored as an empty one.
QString TestoDaDb(const QVariant& v);
QVariant TestoPerDb(const QString& t);
// Text whose empty value is stored as Null.
QVariant TestoONullPerDb(const QString& t);
// "S"/"N" text flags.
bool SNDaDb(const QVariant& v);
QVariant SNPerDb(bool v);
// Yes/no columns (0/1); a text "S", "1" or "-1" reads as yes too.
bool SiNoDaDb(const QVariant& v);
QVariant SiNoPerDb(bool v);
// Dates as ISO text; an invalid date is Null.
QDate DataDaDb(const QVariant& v);
QVariant DataPerDb(const QDate& d);
// Whole numbers: Null is 0.
qint32 InteroDaDb(const QVariant& v);
// Nullable ids.
std::optional<qint32> IdDaDb(const QVariant& v);
QVariant IdPerDb(const std::optional<qint32>& id);
// Exact decimals in a REAL column: written as a double, read back through its 15 significant
// digits (the digits written), normalised; an integer or a text reads exactly. Null is 0.
decimale::Numero NumeroDaDb(const QVariant& v);
QVariant NumeroPerDb(const decimale::Numero& n);
// Money in a REAL column: written as a double, read back through its 15 significant digits
// to four decimals. Null is 0.
::Importo DenaroRealeDaDb(const QVariant& v);
QVariant DenaroRealePerDb(const ::Importo& i);
// A double (a percentage kept as the column keeps it). Null is 0.
double RealeDaDb(const QVariant& v);
// The same value stored twice compares equal (scale aside).
bool StessoNumero(const decimale::Numero& a, const decimale::Numero& b);

// ---- one entry ----

template <class R>
struct Voce {
    NomeColonna colonna;
    // The address of the member in a record, to find the entry of a member; empty for a
    // column no member holds (computed when written).
    std::function<const void*(const R&)> membro;
    std::function<QVariant(const R&)> perDb;        // the value to store; empty: never written
    std::function<void(R&, const QVariant&)> daDb;  // the stored value into the member; empty: not read back

    const QString& Nome() const { return colonna.nome; }
    // The longest text the column takes, 0 when not stated.
    int Lunghezza() const { return colonna.lunghezza; }
    bool Scritta() const { return bool(perDb); }
};

// An entry with its own conversion (a value kept as typed, a code normalised when written).
template <class R, class M>
Voce<R> Con(NomeColonna colonna, M R::*m, std::function<QVariant(const R&)> perDb, std::function<void(R&, const QVariant&)> daDb)
{
    return {std::move(colonna), [m](const R& r) -> const void* { return &(r.*m); }, std::move(perDb), std::move(daDb)};
}
// A column written from the record but read into no member (a value derived from others).
template <class R>
Voce<R> Calcolata(NomeColonna colonna, std::function<QVariant(const R&)> perDb)
{
    return {std::move(colonna), {}, std::move(perDb), {}};
}

template <class R>
Voce<R> Testo(NomeColonna colonna, QString R::*m)
{
    return Con<R>(std::move(colonna), m, [m](const R& r) { return TestoPerDb(r.*m); }, [m](R& r, const QVariant& v) { r.*m = TestoDaDb(v); });
}
template <class R>
Voce<R> TestoONull(NomeColonna colonna, QString R::*m)
{
    return Con<R>(std::move(colonna), m, [m](const R& r) { return TestoONullPerDb(r.*m); },
                  [m](R& r, const QVariant& v) { r.*m = TestoDaDb(v); });
}
template <class R>
Voce<R> SN(NomeColonna colonna, bool R::*m)
{
    return Con<R>(std::move(colonna), m, [m](const R& r) { return SNPerDb(r.*m); }, [m](R& r, const QVariant& v) { r.*m = SNDaDb(v); });
}
template <class R>
Voce<R> SiNo(NomeColonna colonna, bool R::*m)
{
    return Con<R>(std::move(colonna), m, [m](const R& r) { return SiNoPerDb(r.*m); }, [m](R& r, const QVariant& v) { r.*m = SiNoDaDb(v); });
}
template <class R>
Voce<R> Data(NomeColonna colonna, QDate R::*m)
{
    return Con<R>(std::move(colonna), m, [m](const R& r) { return DataPerDb(r.*m); }, [m](R& r, const QVariant& v) { r.*m = DataDaDb(v); });
}
template <class R>
Voce<R> Intero(NomeColonna colonna, qint32 R::*m)
{
    return Con<R>(std::move(colonna), m, [m](const R& r) { return QVariant(r.*m); }, [m](R& r, const QVariant& v) { r.*m = InteroDaDb(v); });
}
// A key the table numbers: read, never written.
template <class R>
Voce<R> Contatore(NomeColonna colonna, qint32 R::*m)
{
    return Con<R>(std::move(colonna), m, {}, [m](R& r, const QVariant& v) { r.*m = InteroDaDb(v); });
}
template <class R>
Voce<R> Id(NomeColonna colonna, std::optional<qint32> R::*m)
{
    return Con<R>(std::move(colonna), m, [m](const R& r) { return IdPerDb(r.*m); }, [m](R& r, const QVariant& v) { r.*m = IdDaDb(v); });
}
// An id kept as the stored value itself (Null for none).
template <class R>
Voce<R> Id(NomeColonna colonna, QVariant R::*m)
{
    return Con<R>(std::move(colonna), m, [m](const R& r) { return r.*m; }, [m](R& r, const QVariant& v) { r.*m = v; });
}
// Money in a currency column: the exact count of ten-thousandths.
template <class R>
Voce<R> Denaro(NomeColonna colonna, ::Importo R::*m)
{
    return Con<R>(std::move(colonna), m, [m](const R& r) { return (r.*m).PerDb(); }, [m](R& r, const QVariant& v) { r.*m = ::Importo::DaDb(v); });
}
// Money in a REAL column.
template <class R>
Voce<R> DenaroReale(NomeColonna colonna, ::Importo R::*m)
{
    return Con<R>(std::move(colonna), m, [m](const R& r) { return DenaroRealePerDb(r.*m); },
                  [m](R& r, const QVariant& v) { r.*m = DenaroRealeDaDb(v); });
}
template <class R>
Voce<R> Reale(NomeColonna colonna, double R::*m)
{
    return Con<R>(std::move(colonna), m, [m](const R& r) { return QVariant(r.*m); }, [m](R& r, const QVariant& v) { r.*m = RealeDaDb(v); });
}
template <class R>
Voce<R> Numero(NomeColonna colonna, decimale::Numero R::*m)
{
    return Con<R>(std::move(colonna), m, [m](const R& r) { return NumeroPerDb(r.*m); }, [m](R& r, const QVariant& v) { r.*m = NumeroDaDb(v); });
}

// ---- the table ----

// Resolves the lengths of bare column names from the schema description of `tabella`.
void CompletaLunghezza(NomeColonna& colonna, const QString& tabella);

template <class R>
class Tabella {
public:
    // The table, its key column and the entries. A key column among the entries and written is
    // the record's own (a code); otherwise the table numbers a new row.
    Tabella(QString tabella, QString colonnaChiave, QList<Voce<R>> voci)
        : m_tabella(std::move(tabella)), m_chiave(std::move(colonnaChiave)), m_voci(std::move(voci))
    {
        for (Voce<R>& v : m_voci) {
            CompletaLunghezza(v.colonna, m_tabella);
            m_colonne << v.Nome();
            if (v.Scritta())
                m_scritte << v.Nome();
        }
        m_indiceChiave = int(m_colonne.indexOf(m_chiave));
    }

    const QString& NomeTabella() const { return m_tabella; }
    const QString& ColonnaChiave() const { return m_chiave; }
    const QList<Voce<R>>& Voci() const { return m_voci; }
    // Every column, as read and compared.
    const QStringList& Colonne() const { return m_colonne; }
    // The columns a write stores.
    const QStringList& ColonneScritte() const { return m_scritte; }

    // The values of every column (a column never written gives its value as read).
    QVariantList Valori(const R& r) const
    {
        QVariantList v;
        v.reserve(m_voci.size());
        for (const Voce<R>& c : m_voci)
            v << (c.perDb ? c.perDb(r) : QVariant());
        return v;
    }
    // The fields from a row as read, in Colonne() order.
    void DaValori(R& r, const QVariantList& letti) const
    {
        if (letti.size() != m_voci.size())
            Disallineati();
        for (int i = 0; i < m_voci.size(); ++i)
            if (m_voci.at(i).daDb)
                m_voci.at(i).daDb(r, letti.at(i));
    }
    // A column of a row as read (Colonne() order); invalid when the row or the column is not there.
    QVariant Letto(const QVariantList& letti, const QString& colonna) const
    {
        const qsizetype i = m_colonne.indexOf(colonna);
        return i < 0 || i >= letti.size() ? QVariant() : letti.at(i);
    }
    // The key of a row as read; invalid for none.
    QVariant ChiaveLetta(const QVariantList& letti) const
    {
        return m_indiceChiave < 0 || letti.isEmpty() ? QVariant() : letti.at(m_indiceChiave);
    }

    // The entry of a column, or of a member; null when there is none.
    const Voce<R>* Di(const QString& colonna) const
    {
        for (const Voce<R>& v : m_voci)
            if (v.Nome() == colonna)
                return &v;
        return nullptr;
    }
    template <class M>
    const Voce<R>* Di(M R::*m) const
    {
        static const R campione{};
        const void* indirizzo = &(campione.*m);
        for (const Voce<R>& v : m_voci)
            if (v.membro && v.membro(campione) == indirizzo)
                return &v;
        return nullptr;
    }

    // The row of `chiave` in Colonne() order, nothing when it is gone. `tabella` names another
    // table of the same columns (empty: the record's own).
    std::optional<QVariantList> LeggiRiga(db::Connessione& c, const QVariant& chiave, const QString& tabella = QString()) const
    {
        return Record::LeggiRiga(c, Nome(tabella), m_chiave, chiave, m_colonne);
    }
    // Fills `r` from the row of `chiave` and returns the row as read; nothing, with `r`
    // unchanged, when the row is gone.
    std::optional<QVariantList> Leggi(db::Connessione& c, const QVariant& chiave, R& r, const QString& tabella = QString()) const
    {
        std::optional<QVariantList> riga = LeggiRiga(c, chiave, tabella);
        if (riga)
            DaValori(r, *riga);
        return riga;
    }
    // Inside the caller's unit: 3167 when the row read is gone, 3197 when it changed.
    void VerificaNonCambiato(modErroriCondivisione::Scrittura& s, const QVariant& chiaveLetta, const QVariantList& letti,
                             const QString& tabella = QString()) const
    {
        Record::VerificaNonCambiato(s, Nome(tabella), m_chiave, chiaveLetta, m_colonne, letti);
    }
    // Writes `r` in the caller's unit: a new row when no key was read (`chiaveLetta` Null),
    // else, once the row is found as `letti` holds it, over the row of `chiaveLetta`. Returns
    // the key and the row as stored, which the record keeps as read.
    Record::RigaScritta<QVariant> Scrivi(modErroriCondivisione::Scrittura& s, const R& r, const QVariant& chiaveLetta,
                                         const QVariantList& letti, const QString& tabella = QString()) const
    {
        const QString t = Nome(tabella);
        QVariantList valori;
        valori.reserve(m_scritte.size());
        QVariant chiavePropria;
        for (const Voce<R>& c : m_voci)
            if (c.perDb) {
                valori << c.perDb(r);
                if (c.Nome() == m_chiave)
                    chiavePropria = valori.last();
            }
        const bool propria = m_indiceChiave >= 0 && m_voci.at(m_indiceChiave).Scritta();
        QVariant chiave;
        if (chiaveLetta.isNull()) {
            chiave = Record::ScriviRiga(s, t, m_chiave, QVariant(), m_scritte, valori);
        } else {
            VerificaNonCambiato(s, chiaveLetta, letti, t);
            chiave = Record::ScriviRiga(s, t, m_chiave, chiaveLetta, m_scritte, valori);
        }
        if (propria)
            chiave = chiavePropria;
        return {chiave, *Record::LeggiRiga(s.Connessione(), t, m_chiave, chiave, m_colonne)};
    }

private:
    const QString& Nome(const QString& tabella) const { return tabella.isEmpty() ? m_tabella : tabella; }
    void Disallineati() const;

    QString m_tabella;
    QString m_chiave;
    QList<Voce<R>> m_voci;
    QStringList m_colonne;
    QStringList m_scritte;
    int m_indiceChiave = -1;
};

// An internal error: a row of another shape than the table's.
[[noreturn]] void ErroreRigaDisallineata(const QString& tabella);

template <class R>
void Tabella<R>::Disallineati() const
{
    ErroreRigaDisallineata(m_tabella);
}

}  // namespace campi
