/*
 * Turns values into the texts shown in fields and report columns, and texts or database values
 * back into numbers. Most formatting goes through exact decimal numbers: a value becomes a
 * decimale::Numero, is rescaled once with halves away from zero, and is then written and fitted to
 * its width. Column functions replace or pad text to a width, while the others treat a width only
 * as a reason to drop the thousands separators. The rest covers lire and euro conversion, numbers
 * in words and the check characters of Italian tax codes.
 */
#include "core/modTesto.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include "core/Contesto.h"
#include "platform/Decimale.h"
#include "platform/Messaggi.h"

using decimale::Intero;
using decimale::Regola;

namespace modTesto {

namespace {

const QString TipoNonCorrispondente = QStringLiteral("Tipo non corrispondente");

// The number a column value stands for; nothing for a blank text or a text that is not
// a number (which is then shown as it is, as the platform's formatting does).
std::optional<decimale::Numero> NumeroDi(const ValoreNumero& v)
{
    switch (v.tipo()) {
    case ValoreNumero::Tipo::Importo:
        // An amount is already a whole count of ten-thousandths, so it is taken over exactly: 12,5
        // is 125000 with scale 4.
        return decimale::Numero{v.importo().Decimillesimi(), 4};
    case ValoreNumero::Tipo::Numero:
        return decimale::DaDouble(v.numero());
    case ValoreNumero::Tipo::Testo:
        return decimale::DaTesto(v.testo());
    }
    return std::nullopt;
}

// The value with a fixed number of decimals, halves away from zero. A value that is not a
// number keeps its own text.
QString Formatta(const std::optional<decimale::Numero>& n, const QString& altrimenti, int decimali,
                 bool raggruppa, bool zeroIniziale = true)
{
    if (!n)
        return altrimenti;
    const auto cifre = decimale::Riscala(*n, decimali, Regola::MetaLontanoDaZero);
    // A number that cannot be rescaled falls back on its own text, just like a value that is not a
    // number.
    if (!cifre)
        return altrimenti;
    return decimale::Testo(*cifre, decimali, raggruppa, zeroIniziale);
}

QString TestoDi(const ValoreNumero& v)
{
    if (v.tipo() == ValoreNumero::Tipo::Testo)
        return v.testo();
    if (v.tipo() == ValoreNumero::Tipo::Numero)
        return QString::number(v.numero());
    return v.importo().Testo();
}

QString InColonna(QString testo, int larghezza)
{
    // A value too wide becomes asterisks rather than being cut, since a cut number would read as a
    // different one: 12345 in four places gives "****".
    if (testo.trimmed().size() > larghezza)
        return QString(larghezza, u'*');
    return AllineaDestra(testo, larghezza);
}

QString DoubleInTesto(double d)
{
    const auto n = decimale::DaDouble(d);
    if (!n)
        return QString::number(d);
    return decimale::Testo(n->cifre, n->scala, false);
}

}  // namespace

// ---- texts, blanks and Null ----

bool StringaVuota(const QString& testo) { return testo.trimmed().isEmpty(); }

QString NullAStringa(const QVariant& valore)
{
    if (valore.isNull())
        return QString();
    switch (valore.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return DoubleInTesto(valore.toDouble());
    case QMetaType::QDate:
        return valore.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    default:
        // The type number of Importo is assigned by Qt at run time, so it cannot be a case label
        // and is compared here.
        if (valore.typeId() == qMetaTypeId<Importo>())
            return valore.value<Importo>().Testo();
        return valore.toString();
    }
}

QVariant StringaANull(const QString& testo)
{
    // Only a text of length zero becomes Null; one made of blanks is kept, although StringaVuota
    // calls it empty.
    if (testo.isEmpty())
        return QVariant();
    return testo;
}

QVariant VuotoAZero(const QVariant& valore)
{
    // A Null is let through unchanged even when its type is QString; only a real empty text
    // becomes 0.
    if (valore.typeId() == QMetaType::QString && !valore.isNull() && valore.toString().isEmpty())
        return 0;
    return valore;
}

QVariant ZeroAVuoto(const QVariant& valore)
{
    if (valore.isNull())
        return valore;
    bool zero = false;
    if (valore.typeId() == QMetaType::QString) {
        const auto n = decimale::DaTesto(valore.toString());
        // A text counts as zero by its value, so "0" and "0,00" are both emptied, while a text
        // that is not a number comes back as it was.
        zero = n && n->cifre == 0;
    } else if (valore.typeId() == qMetaTypeId<Importo>()) {
        zero = valore.value<Importo>().Zero();
    } else {
        bool ok = false;
        const double d = valore.toDouble(&ok);
        zero = ok && d == 0;
    }
    return zero ? QVariant(QString()) : valore;
}

double ValoreDouble(const QVariant& valore)
{
    if (valore.isNull())
        return 0;
    if (valore.typeId() == QMetaType::QString) {
        const QString t = valore.toString();
        if (StringaVuota(t))
            return 0;
        // Texts are read by decimale::DaTesto, as in ValoreDecimale, and not by QVariant's own
        // conversion, which follows the C locale. Null and blank count as 0, anything else
        // unreadable throws.
        const auto n = decimale::DaTesto(t);
        if (!n)
            throw ErroreValore(TipoNonCorrispondente);
        return decimale::ToDouble(*n);
    }
    if (valore.typeId() == qMetaTypeId<Importo>())
        return valore.value<Importo>().ToDouble();
    bool ok = false;
    const double d = valore.toDouble(&ok);
    if (!ok)
        throw ErroreValore(TipoNonCorrispondente);
    return d;
}

decimale::Numero ValoreDecimale(const QString& testo)
{
    if (StringaVuota(testo))
        return {};
    const auto n = decimale::DaTesto(testo);
    if (!n)
        throw ErroreValore(TipoNonCorrispondente);
    return *n;
}

Importo ValoreCurrency(const QVariant& valore)
{
    if (valore.isNull())
        return {};
    if (valore.typeId() == qMetaTypeId<Importo>())
        return valore.value<Importo>();
    // Stays empty when the conversion fails, so an unreadable text and a type with no numeric
    // value both end in the one throw below.
    std::optional<Importo> i;
    switch (valore.typeId()) {
    case QMetaType::QString: {
        const QString t = valore.toString();
        if (StringaVuota(t))
            return {};
        i = Importo::DaTesto(t);
        break;
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Short:
        // Whole numbers become units directly, without passing through a double, which cannot hold
        // every 64-bit integer.
        return Importo::DaUnita(valore.toLongLong());
    default: {
        bool ok = false;
        const double d = valore.toDouble(&ok);
        if (ok)
            i = Importo::DaDouble(d);
    }
    }
    if (!i)
        throw ErroreValore(TipoNonCorrispondente);
    return *i;
}

QString SqlStringa(const QString& testo)
{
    // Only the apostrophes inside are doubled ("l'anno" becomes "l''anno"); the enclosing quotes
    // are left to the caller.
    QString r = testo;
    return r.replace(u'\'', QStringLiteral("''"));
}

QString TraApici(const QString& testo)
{
    // A text with an apostrophe is enclosed in double quotes and any other in single ones; the
    // text itself is not changed.
    const QChar apice = testo.contains(u'\'') ? u'"' : u'\'';
    return apice + testo + apice;
}

QString ZeriIniziali(const QString& testo, int larghezza)
{
    const QString t = testo.trimmed();
    // The blanks around the text are dropped before padding, so " 42 " in five places gives
    // "00042". A longer text comes back uncut.
    return t.size() < larghezza ? QString(larghezza - t.size(), u'0') + t : t;
}

QString AllineaDestra(const QString& testo, int larghezza)
{
    // A text longer than the width is returned whole, so callers that must keep a column check the
    // length first.
    return testo.size() < larghezza ? QString(larghezza - testo.size(), u' ') + testo : testo;
}

QString AllineaSinistra(const QString& testo, int larghezza)
{
    return testo.size() < larghezza ? testo + QString(larghezza - testo.size(), u' ') : testo;
}

bool FileEsiste(const QString& percorso)
{
    if (StringaVuota(percorso))
        return false;
    const QFileInfo info(percorso);
    const QString nome = info.fileName();
    // A file name with * or ? is taken as a pattern and is true when at least one file in the
    // folder matches. Wildcards in the folder part are not expanded.
    if (nome.contains(u'*') || nome.contains(u'?')) {
        const QDir cartella = info.dir();
        return !cartella.entryList({nome}, QDir::Files | QDir::Hidden | QDir::System).isEmpty();
    }
    return info.isFile();
}

bool CambiaCartella(const QString& cartella)
{
    // The existence test is needed because canonicalPath is empty for a missing folder: if the
    // current folder had been deleted, two missing folders would otherwise compare as equal.
    if (QDir(cartella).canonicalPath() == QDir::current().canonicalPath() && QDir(cartella).exists())
        return true;
    return QDir::setCurrent(cartella);
}

bool SeparatoriDiversi()
{
    const QLocale sistema = QLocale::system();
    return sistema.decimalPoint() != sistema.groupSeparator();
}

// ---- numbers in report columns ----

ValoreNumero::ValoreNumero(const ::Importo& importo) : tipo_(Tipo::Importo), importo_(importo) {}
ValoreNumero::ValoreNumero(double numero) : tipo_(Tipo::Numero), numero_(numero) {}
// Whole numbers are held as amounts rather than doubles, so they follow the exact path in
// NumeroDi.
ValoreNumero::ValoreNumero(int numero) : tipo_(Tipo::Importo), importo_(::Importo::DaUnita(numero)) {}
ValoreNumero::ValoreNumero(qint64 numero) : tipo_(Tipo::Importo), importo_(::Importo::DaUnita(numero)) {}
ValoreNumero::ValoreNumero(const QString& testo) : tipo_(Tipo::Testo), testo_(testo) {}
ValoreNumero::ValoreNumero(const char* testo) : tipo_(Tipo::Testo), testo_(QString::fromUtf8(testo)) {}

// Only a text can be blank; a numeric zero is a value and is told apart by its digits where that
// matters.
bool ValoreNumero::Vuoto() const { return tipo_ == Tipo::Testo && StringaVuota(testo_); }

namespace {

// The amount with thousands separators, or without them when they make it wider than
// `larghezza`.
QString ImportoEntro(const ValoreNumero& valore, int larghezza, int decimali)
{
    const auto n = NumeroDi(valore);
    const QString altrimenti = TestoDi(valore);
    const QString testo = Formatta(n, altrimenti, decimali, true);
    // With two decimals and width 8, 12345,67 takes nine characters when grouped and eight without
    // the separator, so the second form is used. That one may still be too wide, and the caller
    // decides what happens then.
    return testo.trimmed().size() > larghezza ? Formatta(n, altrimenti, decimali, false) : testo;
}

}  // namespace

QString ImportoInColonna(const ValoreNumero& valore, int larghezza, int decimali)
{
    // A blank prints as zero here, whereas NumeroInColonna leaves it blank. The second call cannot
    // come back to this branch, as a number is never blank.
    if (valore.Vuoto())
        return ImportoInColonna(ValoreNumero(0), larghezza, decimali);
    const QString testo = ImportoEntro(valore, larghezza, decimali);
    if (testo.trimmed().size() > larghezza)
        return QString(larghezza, u'*');
    return AllineaDestra(testo, larghezza);
}

QString ImportoInColonnaNoZero(const ValoreNumero& valore, int larghezza, int decimali)
{
    const auto n = NumeroDi(valore);
    // Zero is judged before rounding: 0,004 with two decimals is not blanked and prints as a
    // rounded zero.
    if (valore.Vuoto() || (n && n->cifre == 0))
        return QString(larghezza, u' ');
    return ImportoInColonna(valore, larghezza, decimali);
}

QString NumeroInColonna(const ValoreNumero& valore, int larghezza)
{
    if (valore.Vuoto())
        return QString(larghezza, u' ');
    return InColonna(Formatta(NumeroDi(valore), TestoDi(valore), 0, false), larghezza);
}

QString DecimaleInColonna(const ValoreNumero& valore, int larghezza)
{
    if (valore.Vuoto())
        return QString(larghezza, u' ');
    const auto n = NumeroDi(valore);
    QString testo = TestoDi(valore);
    if (n) {
        // An amount arrives with scale 4 whatever its value, so it is normalised first to show its
        // own decimals and not four fixed ones.
        const decimale::Numero proprio = decimale::Normalizzato(*n);
        testo = decimale::Testo(proprio.cifre, proprio.scala, false);
    }
    return InColonna(testo, larghezza);
}

QString NumeroDecimaliInColonna(const ValoreNumero& valore, int larghezza, int decimali)
{
    if (valore.Vuoto())
        return QString(larghezza, u' ');
    if (decimali == 0)
        return NumeroInColonna(valore, larghezza);
    return InColonna(Formatta(NumeroDi(valore), TestoDi(valore), decimali, false), larghezza);
}

// ---- formats without a fixed width ----

QString FormattaCurrency(const Importo& importo, int decimali, int larghezzaMassima)
{
    const decimale::Numero n{importo.Decimillesimi(), 4};
    QString testo = Formatta(n, QString(), decimali, true);
    // A maximum width of 0 means no limit. Past the limit only the thousands separators go; the
    // result is neither cut nor starred and can still be wider.
    if (larghezzaMassima > 0 && testo.size() > larghezzaMassima)
        testo = Formatta(n, QString(), decimali, false);
    return testo;
}

QString FormattaDouble(double numero, int decimali, int larghezzaMassima)
{
    const auto n = decimale::DaDouble(numero);
    const QString altrimenti = QString::number(numero);
    QString testo = Formatta(n, altrimenti, decimali, true);
    if (larghezzaMassima > 0 && testo.size() > larghezzaMassima)
        testo = Formatta(n, altrimenti, decimali, false);
    return testo;
}

QString FormattaDecimale(const decimale::Numero& numero, int decimali, int larghezzaMassima)
{
    // Used only if rescaling fails: the number is then shown with its own decimals.
    const QString altrimenti = decimale::Testo(numero.cifre, numero.scala, false);
    QString testo = Formatta(numero, altrimenti, decimali, true);
    if (larghezzaMassima > 0 && testo.size() > larghezzaMassima)
        testo = Formatta(numero, altrimenti, decimali, false);
    return testo;
}

QString FormattaImporto(const Importo& importo, const QString& moneta)
{
    // Any currency other than "L" gets two decimals here, while Imp2StrMoneta stops on an unknown
    // one.
    return FormattaCurrency(importo, moneta == u"L" ? 0 : 2);
}

namespace {

// Prices in lire have two decimals, although amounts in lire have none; for any other currency the
// configured cost decimals apply.
int DecimaliPrezzo(Contesto& c, const QString& moneta) { return moneta == u"L" ? 2 : c.Decimali.Costi; }

}  // namespace

QString FormattaPrezzo(Contesto& c, double prezzo, const QString& moneta, int larghezzaMassima)
{
    return FormattaDouble(prezzo, DecimaliPrezzo(c, moneta), larghezzaMassima);
}

QString FormattaPrezzo(Contesto& c, const decimale::Numero& prezzo, const QString& moneta, int larghezzaMassima)
{
    return FormattaDecimale(prezzo, DecimaliPrezzo(c, moneta), larghezzaMassima);
}

decimale::Numero PrezzoMostrato(Contesto& c, const decimale::Numero& prezzo, const QString& moneta)
{
    const int decimali = DecimaliPrezzo(c, moneta);
    // Gives the price as a number equal to what FormattaPrezzo shows, so a calculation can agree
    // with the display. With two decimals 1,005 becomes 1,01, while 1,5 comes back untouched with
    // its own scale.
    if (prezzo.scala <= decimali)
        return prezzo;
    const auto cifre = decimale::Riscala(prezzo, decimali, decimale::Regola::MetaLontanoDaZero);
    return cifre ? decimale::Numero{*cifre, decimali} : prezzo;
}

QString Imp2StrMoneta(const ValoreNumero& valore, int larghezza, const QString& moneta)
{
    if (moneta == u"L")
        return ImportoInColonna(valore, larghezza, 0);
    if (moneta == u"E")
        return ImportoInColonna(valore, larghezza, 2);
    // ErroreInterno does not return, which is why no value follows it.
    Messaggi::ErroreInterno(QStringLiteral("Errore moneta Imp2StrMoneta"));
}

QString Imp2StrNoZeroMoneta(const ValoreNumero& valore, int larghezza, const QString& moneta)
{
    if (moneta == u"L")
        return ImportoInColonnaNoZero(valore, larghezza, 0);
    if (moneta == u"E")
        return ImportoInColonnaNoZero(valore, larghezza, 2);
    Messaggi::ErroreInterno(QStringLiteral("Errore moneta Imp2StrNoZeroMoneta"));
}

QString ImportoInteroMoneta(const ValoreNumero& valore, int larghezza, const QString& moneta, bool biancoSeZero)
{
    int decimali = 0;
    if (moneta == u"E")
        decimali = 2;
    else if (moneta != u"L")
        Messaggi::ErroreInterno(biancoSeZero ? QStringLiteral("Errore moneta Imp2StrNoZeroMoneta")
                                             : QStringLiteral("Errore moneta Imp2StrMoneta"));
    const auto n = NumeroDi(valore);
    // The blank case is settled before the empty value is turned into zero below; in the other
    // order an empty value would print as a zero amount.
    if (biancoSeZero && (valore.Vuoto() || (n && n->cifre == 0)))
        return QString(larghezza, u' ');
    if (valore.Vuoto())
        return ImportoInteroMoneta(ValoreNumero(0), larghezza, moneta);
    // Unlike ImportoInColonna this puts no asterisks: an amount too wide is written in full and
    // pushes the rest of the line to the right.
    return AllineaDestra(ImportoEntro(valore, larghezza, decimali), larghezza);
}

QString FormattaValuta(const QString& testo, bool euro)
{
    if (StringaVuota(testo))
        return QString();
    // Asks for neither thousands separators nor a leading zero, while FormattaCampoImporto asks
    // for both. A text that is not a number comes back unchanged.
    return Formatta(decimale::DaTesto(testo), testo, euro ? 2 : 0, false, false);
}

QString FormattaCampoImporto(const QString& testo, bool euro)
{
    if (StringaVuota(testo))
        return testo;
    return Formatta(decimale::DaTesto(testo), testo, euro ? 2 : 0, true);
}

QString FormattaQuantita(Contesto& c, double quantita)
{
    // A zero quantity is shown as an empty text, not as 0.
    if (quantita == 0)
        return QString();
    // A negative setting is treated as no decimals.
    const int decimali = c.Decimali.Quantita > 0 ? c.Decimali.Quantita : 0;
    return Formatta(decimale::DaDouble(quantita), QString::number(quantita), decimali, false);
}

QString FormattaQuantita(Contesto& c, const decimale::Numero& quantita)
{
    if (quantita.cifre == 0)
        return QString();
    const int decimali = c.Decimali.Quantita > 0 ? c.Decimali.Quantita : 0;
    return Formatta(quantita, decimale::Testo(quantita.cifre, quantita.scala, false), decimali, false);
}

// ---- lire and euro ----

// Both conversions round the exact result once: keeping four decimals first would round
// twice and miss the nearest cent (29 lire are 0,014977 euro: 0,01, not 0,02).
Importo LireInEuro(const Importo& lire)
{
    // cents = lire (ten-thousandths) x 100 / 19362700
    const Intero centesimi =
        decimale::Dividi(Intero(lire.Decimillesimi()) * 100, CambioLireEuro.Decimillesimi(), Regola::MetaLontanoDaZero);
    // Cents go back to ten-thousandths. For 29 lire, 290000 x 100 / 19362700 is 1,4977, rounded to
    // 1 cent, that is 100 ten-thousandths.
    return Importo::DaDecimillesimi(qint64(centesimi * 100));
}

// The result is in whole lire: 1 euro is 10000 x 19362700 / 10^8 = 1936,27, hence 1936. The
// product is formed in Intero because in 64 bits it would overflow above about 47,6 million euro.
Importo EuroInLire(const Importo& euro)
{
    // lire = euro (ten-thousandths) x 19362700 / 10^8
    const Intero lire = decimale::Dividi(Intero(euro.Decimillesimi()) * CambioLireEuro.Decimillesimi(),
                                         decimale::Potenza10(8), Regola::MetaLontanoDaZero);
    return Importo::DaUnita(qint64(lire));
}

Importo Converti(const Importo& importo, Moneta da, Moneta a)
{
    // Equal currencies return the amount without rounding. Converting there and back need not give
    // the start again: 1 lira is 0,05 cents, which rounds to 0.
    if (da == a)
        return importo;
    return da == Moneta::Lire ? LireInEuro(importo) : EuroInLire(importo);
}

QString CambioSql()
{
    const qint64 c = CambioLireEuro.Decimillesimi();
    // The rate is written with a point whatever the system's locale, as SQL needs. The fraction is
    // padded to four digits before its final zeros are cut: 19362700 gives "1936.2700" and then
    // "1936.27".
    QString t = QString::number(c / Importo::Scala) + QLatin1Char('.') + QString::number(c % Importo::Scala).rightJustified(4, u'0');
    while (t.endsWith(u'0'))
        t.chop(1);
    return t;
}

// ---- checks and words ----

namespace {

// The index is the number itself, up to 19, as Italian has a word of its own for each of these.
const char16_t* const Unita[] = {u"",        u"uno",         u"due",      u"tre",        u"quattro",
                                 u"cinque",  u"sei",         u"sette",    u"otto",       u"nove",
                                 u"dieci",   u"undici",      u"dodici",   u"tredici",    u"quattordici",
                                 u"quindici", u"sedici",     u"diciassette", u"diciotto", u"diciannove"};
// Indexed by the tens digit. The first two entries only keep the rank, since numbers below 20 are
// taken from Unita.
const char16_t* const Decine[] = {u"",          u"dieci",    u"venti",    u"trenta",  u"quaranta",
                                  u"cinquanta", u"sessanta", u"settanta", u"ottanta", u"novanta"};

// Takes off billions, millions and thousands in turn and leaves the last three digits to
// CentinaiaInLettere: 2001 gives "duemila" and "uno". One of a group has its own word ("mille",
// not "unomila"). The number must not be negative, and 0 gives an empty text.
QString InLettere(qint64 n)
{
    QString r;
    if (n > 999'999'999) {
        const qint64 g = n / 1'000'000'000;
        // Beyond 999 billions the count of billions is itself written in full.
        r += g == 1 ? QStringLiteral("unmiliardo") : InLettere(g) + QStringLiteral("miliardi");
        n %= 1'000'000'000;
    }
    if (n > 999'999) {
        // The billions are already gone, so this count is at most 999 and within the range of
        // CentinaiaInLettere.
        const int g = int(n / 1'000'000);
        r += g == 1 ? QStringLiteral("unmilione") : CentinaiaInLettere(g) + QStringLiteral("milioni");
        n %= 1'000'000;
    }
    if (n > 999) {
        const int g = int(n / 1000);
        r += g == 1 ? QStringLiteral("mille") : CentinaiaInLettere(g) + QStringLiteral("mila");
        n %= 1000;
    }
    return r + CentinaiaInLettere(int(n));
}

}  // namespace

QString NumeroInLettere(const Importo& importo)
{
    // The amount is rounded to whole units before its sign is tested, so 1999,60 is written as
    // "duemila" and an amount that rounds to 0 gets no "meno".
    const qint64 n = importo.Arrotonda(0).ParteIntera();
    if (n < 0)
        return QStringLiteral("meno") + InLettere(-n);
    return InLettere(n);
}

QString CentinaiaInLettere(int n)
{
    if (n < 0 || n > 999)
        return QString();
    QString r;
    if (n > 99) {
        // One hundred is plain "cento"; only from 200 on does the digit come first, as in
        // "duecento".
        if (n / 100 != 1)
            r += QString::fromUtf16(Unita[n / 100]);
        r += QStringLiteral("cento");
        n %= 100;
    }
    // From 10 to 19 this step is skipped and the whole word comes from Unita: 117 is "cento" and
    // "diciassette".
    if (n > 19) {
        QString decina = QString::fromUtf16(Decine[n / 10]);
        n %= 10;
        // The final vowel of the tens drops before "uno" and "otto", so the units digit must
        // already be separated here.
        if (n == 1 || n == 8)
            decina.chop(1);  // ventuno, trentotto
        r += decina;
    }
    if (n != 0)
        r += QString::fromUtf16(Unita[n]);
    return r;
}

bool CodiceFiscaleValido(const QString& codice)
{
    static const QString Alfabeto = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    // Values of the odd positions, letters A..Z then digits 0..9 (a digit counts as the
    // letter of the same rank); even positions count 0..25 and 0..9.
    static const int Dispari[36] = {1,  0,  5,  7,  9,  13, 15, 17, 19, 21, 2,  4,  18, 20, 11, 3,  6,  8,
                                    12, 14, 16, 10, 22, 25, 24, 23, 1,  0,  5,  7,  9,  13, 15, 17, 19, 21};
    // Blanks around the code are ignored, but lower-case letters are refused, since they are not
    // in the alphabet. Only length, characters and the check letter are tested, not which
    // positions hold letters or digits.
    const QString c = codice.trimmed();
    if (c.size() != 16)
        return false;
    int somma = 0;
    for (int i = 0; i < 15; ++i) {
        const qsizetype k = Alfabeto.indexOf(c[i]);
        if (k < 0)
            return false;
        const int pari = k < 26 ? int(k) : int(k) - 26;
        // The loop counts from 0, so an even index is an odd position of the code. At an even
        // position a digit counts as itself: "7" has rank 33, and 33 - 26 is 7.
        somma += (i % 2 == 0) ? Dispari[k] : pari;
    }
    // The remainder is between 0 and 25, so the last character can only match a letter.
    return c[15] == Alfabeto[somma % 26];
}

bool PartitaIvaValida(const QString& partitaIva)
{
    // Eleven characters after trimming mean at least eleven in the text itself, so the indexes 0
    // to 10 used below exist. Blanks at the end do no harm.
    if (partitaIva.trimmed().size() != 11)
        return false;
    // Positions count on the text as given: leading blanks make it invalid.
    int somma = 0;
    for (int i = 0; i < 10; ++i) {
        const QChar c = partitaIva[i];
        if (c < u'0' || c > u'9')
            return false;
        int cifra = c.unicode() - u'0';
        // Every second digit is doubled, and taking 9 from a result above 9 equals adding its two
        // digits: 7 gives 14 and then 5.
        if (i % 2 == 1) {
            cifra *= 2;
            if (cifra > 9)
                cifra -= 9;
        }
        somma += cifra;
    }
    // The outer remainder turns 10 into 0 when the sum is a multiple of ten. For 12345678903 the
    // first ten digits give 47, so the last must be 3.
    const int controllo = (10 - somma % 10) % 10;
    return partitaIva[10] == QChar(u'0' + controllo);
}

}  // namespace modTesto
