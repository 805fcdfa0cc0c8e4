/*
 * Turns date texts typed by users into calendar dates and back, and shifts them by days or months.
 * Each date text goes through ConvertiData, which gives a real calendar date or nothing; the
 * callers differ in what they make of nothing: the text returned as it came, false, or an
 * exception. The shifts also need a year from 1900 to 2100, while NormalizzaData, FineMese and
 * DataSql take whatever converts.
 */
#include "core/modDate.h"

#include <QRegularExpression>
#include <cstdio>

#include "core/Contesto.h"
#include "core/modTesto.h"

namespace modDate {

namespace {

const QString Formato = QStringLiteral("dd/MM/yyyy");

int Secolo(int anno, int cifre)
{
    // cifre is the length of the year as typed, not its value: "12" becomes 2012, while "0012"
    // stays year 12.
    if (cifre > 2)
        return anno;
    return anno < 30 ? 2000 + anno : 1900 + anno;
}

}  // namespace

std::optional<QDate> ConvertiData(const QString& testo)
{
    // The \2 makes the second separator repeat the first, so "5/3-2012" is refused.
    static const QRegularExpression separata(
        QStringLiteral("^(\\d{1,2})([/.\\- ])(\\d{1,2})\\2(\\d{2}|\\d{4})$"));
    // With no separators day and month need both digits: "5312" does not match.
    static const QRegularExpression compatta(QStringLiteral("^(\\d{2})(\\d{2})(\\d{2}|\\d{4})$"));
    const QString t = testo.trimmed();
    QString giorno, mese, anno;
    if (const auto m = separata.match(t); m.hasMatch()) {
        giorno = m.captured(1);
        mese = m.captured(3);
        anno = m.captured(4);
    } else if (const auto c = compatta.match(t); c.hasMatch()) {
        giorno = c.captured(1);
        mese = c.captured(2);
        anno = c.captured(3);
    } else {
        return std::nullopt;
    }
    // QDate takes impossible numbers such as 31/02 and only marks itself invalid, so the test
    // below is what refuses them.
    const QDate d(Secolo(anno.toInt(), int(anno.size())), mese.toInt(), giorno.toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

bool DataValida(const QString& testo)
{
    const auto d = ConvertiData(testo);
    return d && d->year() >= 1900 && d->year() <= 2100;
}

QString NormalizzaData(const QString& testo)
{
    const auto d = ConvertiData(testo);
    return d ? d->toString(Formato) : testo;
}

QString DataInTesto(const QDate& data)
{
    if (data.isNull())
        return QString();
    // Written for every row of reports, files and invoiced notes: the plain years without
    // reading the format each time.
    if (data.year() >= 1 && data.year() <= 9999) {
        // Ten characters and the terminator: the year range tested above keeps the text within the
        // buffer.
        char testo[16];
        const int n = std::snprintf(testo, sizeof testo, "%02d/%02d/%04d", data.day(), data.month(), data.year());
        return QString::fromLatin1(testo, n);
    }
    return data.toString(Formato);
}

QString DataSql(const QString& testo)
{
    const auto d = ConvertiData(testo);
    if (!d)
        throw modTesto::ErroreValore(QStringLiteral("Tipo non corrispondente"));
    return d->toString(Qt::ISODate);
}

QString DataSqlDaData(const QString& testo) { return DataSql(testo); }

QString AggiungiGiorni(const QString& testo, int giorni)
{
    if (!DataValida(testo))
        return testo;
    // The result is not range-checked: 31/12/2100 plus one day gives 01/01/2101, which a further
    // shift returns unchanged.
    return ConvertiData(testo)->addDays(giorni).toString(Formato);
}

QString GiornoSuccessivo(const QString& testo) { return AggiungiGiorni(testo, 1); }
QString GiornoPrecedente(const QString& testo) { return AggiungiGiorni(testo, -1); }

QString AggiungiMesi(const QString& testo, int mesi)
{
    if (!DataValida(testo))
        return testo;
    const QDate d = *ConvertiData(testo);
    QDate r = d.addMonths(mesi);  // a day the target month lacks becomes its last day
    // addMonths alone would take 28/02/2023 to 28/03/2023; as the last day of its month it has to
    // become 31/03/2023.
    if (d.day() == d.daysInMonth())
        r = QDate(r.year(), r.month(), r.daysInMonth());
    return r.toString(Formato);
}

QString MeseSuccessivo(const QString& testo) { return AggiungiMesi(testo, 1); }
QString MesePrecedente(const QString& testo) { return AggiungiMesi(testo, -1); }

QString FineMese(const QString& testo)
{
    const auto d = ConvertiData(testo);
    if (!d)
        return testo;
    return QDate(d->year(), d->month(), 1).addMonths(1).addDays(-1).toString(Formato);
}

bool UltimoGiornoDelMese(const QString& testo)
{
    const auto d = ConvertiData(testo);
    return d && d->addDays(1).month() != d->month();
}

QString NomeMese(int mese)
{
    static const char16_t* const Nomi[] = {u"Gennaio", u"Febbraio", u"Marzo",     u"Aprile",
                                           u"Maggio",  u"Giugno",   u"Luglio",    u"Agosto",
                                           u"Settembre", u"Ottobre", u"Novembre", u"Dicembre"};
    if (mese < 1 || mese > 12)
        return QString();
    return QString::fromUtf16(Nomi[mese - 1]);
}

QDate DataLavoro(Contesto& c)
{
    return c.Sessione.DataDiLavoro.isValid() ? c.Sessione.DataDiLavoro : QDate::currentDate();
}

}  // namespace modDate
