#pragma once
// How the posting routines bind and read nullable keys, dates and stamps.

#include <QDate>
#include <QDateTime>
#include <QVariant>
#include <optional>

namespace contabilita {

inline QVariant DataDb(const QDate& d) { return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant(); }
inline QDate DataDaDb(const QVariant& v) { return v.isNull() ? QDate() : QDate::fromString(v.toString().left(10), Qt::ISODate); }

inline const QString& FormatoDataOra()
{
    static const QString f = QStringLiteral("yyyy-MM-dd hh:mm:ss");
    return f;
}
inline QVariant DataOraDb(const QDateTime& d) { return d.isValid() ? QVariant(d.toString(FormatoDataOra())) : QVariant(); }
inline QDateTime DataOraDaDb(const QVariant& v)
{
    if (v.isNull())
        return QDateTime();
    const QString t = v.toString();
    const QDateTime d = QDateTime::fromString(t, FormatoDataOra());
    return d.isValid() ? d : QDateTime::fromString(t, Qt::ISODate);
}
// The stamp a save writes: the current time to the second, as stored (cut, not rounded, as
// its text is), without a round trip through text.
inline QDateTime Adesso()
{
    const QDateTime adesso = QDateTime::currentDateTime();
    const QTime t = adesso.time();
    return QDateTime(adesso.date(), QTime(t.hour(), t.minute(), t.second()));
}
// The same stamp as the column stores it, for a writer that does not keep it.
inline QVariant AdessoDb() { return DataOraDb(QDateTime::currentDateTime()); }

// A text column that is never Null: an unset text is stored empty (the reverse-charge article
// without VAT carries the empty kind, and readers select kinds by value).
inline QVariant TestoDb(const QString& t) { return t.isNull() ? QVariant(QStringLiteral("")) : QVariant(t); }

template <class T>
QVariant NullabileDb(const std::optional<T>& v)
{
    return v ? QVariant::fromValue(*v) : QVariant();
}
inline std::optional<qint32> IdDaDb(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    return qint32(v.toLongLong());
}
inline std::optional<QString> TestoNullabileDaDb(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    return v.toString();
}

}  // namespace contabilita
