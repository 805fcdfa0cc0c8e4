/*
 * Converts stored column values into record members and back, one pair of functions for most kinds
 * of value. The entry builders of the header wrap these pairs in the functions that Tabella runs
 * over each column when it reads, writes or compares a row. The conversions keep no state, so they
 * can be called in any order. The last two functions serve the table itself: one completes a
 * column name while the table is built, the other stops a read whose values do not match the
 * columns.
 */
#include "core/CampiRecord.h"

#include "core/Schema.h"
#include "platform/Messaggi.h"
#include "core/modTesto.h"

namespace campi {

QString TestoDaDb(const QVariant& v) { return modTesto::NullAStringa(v); }

QVariant TestoPerDb(const QString& t) { return t.isNull() ? QVariant(QStringLiteral("")) : QVariant(t); }

QVariant TestoONullPerDb(const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); }

// The match is exact: a lowercase "s" or an "S" followed by a space reads as false.
bool SNDaDb(const QVariant& v) { return !v.isNull() && v.toString() == u"S"; }

QVariant SNPerDb(bool v) { return v ? QStringLiteral("S") : QStringLiteral("N"); }

bool SiNoDaDb(const QVariant& v)
{
    if (v.isNull())
        return false;
    // Text is tested before the numeric reading because "S" converts to the number 0 and would
    // read as no.
    if (v.typeId() == QMetaType::QString)
        return v.toString() == u"S" || v.toString() == u"-1" || v.toString() == u"1";
    return v.toLongLong() != 0;
}

QVariant SiNoPerDb(bool v) { return v ? 1 : 0; }

QDate DataDaDb(const QVariant& v)
{
    if (v.isNull())
        return QDate();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    // The first ten characters drop a time part: "2024-03-15 00:00:00" reads as 15 March 2024. A
    // text that is no ISO date gives an invalid date, which DataPerDb stores as Null.
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

QVariant DataPerDb(const QDate& d) { return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant(); }

qint32 InteroDaDb(const QVariant& v) { return v.isNull() ? 0 : v.toInt(); }

// Null stays distinct from a stored 0, which InteroDaDb would merge.
std::optional<qint32> IdDaDb(const QVariant& v) { return v.isNull() ? std::nullopt : std::optional<qint32>(v.toInt()); }

QVariant IdPerDb(const std::optional<qint32>& id) { return id ? QVariant(*id) : QVariant(); }

decimale::Numero NumeroDaDb(const QVariant& v)
{
    if (v.isNull())
        return {};
    std::optional<decimale::Numero> n;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
        // An integer keeps its digits at scale 0 and never passes through a double.
        n = decimale::Numero{v.toLongLong(), 0};
        break;
    case QMetaType::QString:
        return decimale::Normalizzato(decimale::DaDb(v));
    default:
        n = decimale::DaDouble(v.toDouble());
    }
    return decimale::Normalizzato(n.value_or(decimale::Numero{}));
}

QVariant NumeroPerDb(const decimale::Numero& n) { return decimale::ToDouble(n); }

::Importo DenaroRealeDaDb(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
        return ::Importo::DaUnita(v.toLongLong());
    return ::Importo::DaDouble(v.toDouble()).value_or(::Importo());
}

QVariant DenaroRealePerDb(const ::Importo& i) { return i.ToDouble(); }

double RealeDaDb(const QVariant& v) { return v.isNull() ? 0 : v.toDouble(); }

// Both sides are normalised first, so 150 at scale 2 and 15 at scale 1 count as the same 1.5.
bool StessoNumero(const decimale::Numero& a, const decimale::Numero& b)
{
    const decimale::Numero x = decimale::Normalizzato(a);
    const decimale::Numero y = decimale::Normalizzato(b);
    return x.cifre == y.cifre && x.scala == y.scala;
}

void CompletaLunghezza(NomeColonna& colonna, const QString& tabella)
{
    // A generated name already carries its table and length and is left alone. A bare name not
    // found in the schema keeps length 0, meaning not stated.
    if (!colonna.tabella.isEmpty())
        return;
    colonna.tabella = tabella;
    if (const Schema::Colonna* c = Schema::TrovaColonna(tabella, colonna.nome))
        colonna.lunghezza = c->lunghezza;
}

void ErroreRigaDisallineata(const QString& tabella)
{
    Messaggi::ErroreInterno(QStringLiteral("Valori letti non corrispondenti alle colonne di ") + tabella);
}

}  // namespace campi
