/*
 * Builds the SQL and bound values of the register queries, converts between typed texts and stored
 * values, and prepares and writes an address label. The query builders only return an
 * Interrogazione; PartitaIvaGiaPresente and VettoreCliFor run their own SELECT on the connection
 * passed in. Each built query starts from SqlRegistro, gains its conditions through Aggiungi and
 * gets its ORDER BY last. For a label, the lines of RigheEtichetta go to ScriviEtichetta, which
 * has TestoEtichetta clean and convert them before it opens the device. Nothing is remembered
 * between calls apart from constant texts and lists.
 */
#include "masterdata/modCliFor.h"

#include <QDate>
#include <QFile>
#include <iconv.h>

#include "core/Contesto.h"
#include "core/modDate.h"
#include "core/modRicerche.h"
#include "core/modTesto.h"
#include "platform/Database.h"
#include "platform/Importo.h"
#include "platform/Messaggi.h"
#include "platform/Registro.h"

using modTesto::StringaVuota;

namespace modCliFor {

namespace {

// The WHERE is already open, so further conditions only need " AND ". The register fills the first
// placeholder and must stay the first bound value; 'E' brings in the parties common to both
// registers.
const QString SqlRegistro = QStringLiteral("SELECT * FROM CliFor WHERE ClienteOFornitore IN (?, 'E')");
const QString OrdineNome = QStringLiteral(" ORDER BY NomeAbituale");

void VerificaTipo(const QString& tipo)
{
    if (!TipoValido(tipo))
        Messaggi::ErroreInterno(QStringLiteral("CliFor non corretto"));
}

// Placeholders are positional: the text and its values are appended together, so the nth value
// keeps matching the nth "?".
void Aggiungi(Interrogazione& q, const modRicerche::Condizione& c)
{
    q.sql += QStringLiteral(" AND ") + c.sql;
    q.valori += c.valori;
}

// `colonna` equals `testo`, in any case (as the database engine of the program compares texts).
modRicerche::Condizione Uguale(const QString& colonna, const QString& testo)
{
    // The prefix condition does the comparison and the equal length leaves out longer texts:
    // "Rossi" finds "ROSSI" but not "Rossini". The length is counted in code points, because a
    // character outside the basic plane takes two units in a QString and size() would count it
    // twice.
    modRicerche::Condizione c = modRicerche::IniziaCon(colonna, testo);
    c.sql = QStringLiteral("(%1 AND length(%2) = ?)").arg(c.sql, colonna);
    c.valori << qlonglong(testo.toUcs4().size());
    return c;
}

}  // namespace

// ---- registers ----

bool TipoValido(const QString& tipo) { return tipo == u"C" || tipo == u"F"; }

QString Parola(const QString& tipo) { return tipo == u"C" ? QStringLiteral("cliente") : QStringLiteral("fornitore"); }

QString ParolaPlurale(const QString& tipo) { return tipo == u"C" ? QStringLiteral("clienti") : QStringLiteral("fornitori"); }

bool NelRegistro(const QVariant& clienteOFornitore, const QString& tipo)
{
    // A Null column becomes an empty text and matches neither register. TipoValido is needed
    // because a `tipo` of "E" would otherwise equal the "E" of a shared party.
    const QString v = clienteOFornitore.toString();
    return TipoValido(tipo) && (v == tipo || v == u"E");
}

QString ClienteOFornitoreDaSalvare(bool clienteEFornitore, const QString& tipo)
{
    return clienteEFornitore ? QStringLiteral("E") : tipo;
}

// ---- queries ----

Interrogazione ElencoRegistro(const QString& tipo)
{
    VerificaTipo(tipo);
    return {SqlRegistro + OrdineNome, {tipo}};
}

Interrogazione SelezioneRapida(const QString& tipo, const QString& nome, const QString& tipoCliFor)
{
    VerificaTipo(tipo);
    if (StringaVuota(nome) && StringaVuota(tipoCliFor))
        return ElencoRegistro(tipo);
    Interrogazione q{SqlRegistro, {tipo}};
    QString ordine;
    if (!StringaVuota(nome)) {
        Aggiungi(q, modRicerche::IniziaCon(QStringLiteral("NomeAbituale"), nome));
        ordine = OrdineNome;
    }
    // The type's order replaces the one set for the name, since a query can hold a single ORDER
    // BY; it is appended after the last condition.
    if (!StringaVuota(tipoCliFor)) {
        Aggiungi(q, modRicerche::IniziaCon(QStringLiteral("Tipo"), tipoCliFor));
        ordine = QStringLiteral(" ORDER BY Tipo, NomeAbituale");
    }
    q.sql += ordine;
    return q;
}

const QStringList& TestiModi()
{
    static const QStringList t{QStringLiteral("Inizia con"), QStringLiteral("Uguale a"), QStringLiteral("Contiene")};
    return t;
}

Modo ModoDaTesto(const QString& testo)
{
    // The positions follow the order of TestiModi(), so reordering that list means changing these
    // indexes. An unknown or empty text falls through to IniziaCon.
    if (testo == TestiModi().at(1))
        return Modo::UgualeA;
    if (testo == TestiModi().at(2))
        return Modo::Contiene;
    return Modo::IniziaCon;
}

const QStringList& ColonneRicerca()
{
    static const QStringList c{QStringLiteral("NomeAbituale"), QStringLiteral("Tipo"),       QStringLiteral("RagioneSociale1"),
                               QStringLiteral("RagioneSociale2"), QStringLiteral("PartitaIVA"), QStringLiteral("CodiceFiscale"),
                               QStringLiteral("Indirizzo"),    QStringLiteral("CAP"),        QStringLiteral("Citta"),
                               QStringLiteral("Provincia"),    QStringLiteral("Note")};
    return c;
}

Interrogazione RicercaAvanzata(const QString& tipo, const QList<Criterio>& criteri)
{
    VerificaTipo(tipo);
    Interrogazione q{SqlRegistro, {tipo}};
    for (const Criterio& c : criteri) {
        // Column names reach the SQL only from the program's own list.
        if (!ColonneRicerca().contains(c.colonna))
            Messaggi::ErroreInterno(QStringLiteral("Colonna di ricerca non prevista: ") + c.colonna);
        // The column is checked before this skip, so an unknown column is an internal error even
        // when its text is blank.
        if (StringaVuota(c.testo))
            continue;
        switch (c.modo) {
        case Modo::IniziaCon:
            Aggiungi(q, modRicerche::IniziaCon(c.colonna, c.testo));
            break;
        case Modo::UgualeA:
            Aggiungi(q, Uguale(c.colonna, c.testo));
            break;
        case Modo::Contiene:
            Aggiungi(q, modRicerche::Contiene(c.colonna, c.testo));
            break;
        }
    }
    q.sql += OrdineNome;
    return q;
}

bool PartitaIvaGiaPresente(db::Connessione& c, const QString& partitaIva, const QString& tipo, const QVariant& idEscluso)
{
    VerificaTipo(tipo);
    // A party only in the other register does not count: with "C", a row marked "F" may carry the
    // same number.
    QString sql = QStringLiteral("SELECT 1 FROM CliFor WHERE PartitaIVA = ? AND ClienteOFornitore IN ('E', ?)");
    QVariantList valori{partitaIva, tipo};
    // Comparing with Null in SQL is never true, so binding a Null id here would hide every
    // duplicate; a new party leaves the condition out.
    if (!idEscluso.isNull()) {
        sql += QStringLiteral(" AND idCliFor <> ?");
        valori << idEscluso;
    }
    return c.Valore(sql + QStringLiteral(" LIMIT 1"), valori).isValid();
}

// ---- boxes and row ----

std::optional<QVariant> ImportoDaTesto(const QString& testo)
{
    // A blank box is stored as a zero amount, not as Null; an empty optional is kept for
    // unreadable text, so the caller can tell the two apart.
    if (StringaVuota(testo))
        return Importo().PerDb();
    const auto i = Importo::DaTesto(testo);
    if (!i)
        return std::nullopt;
    return i->PerDb();
}

QString TestoImporto(const QVariant& valore)
{
    const Importo i = Importo::DaDb(valore);
    return i.Zero() ? QString() : modTesto::FormattaImporto(i, QStringLiteral("E"));
}

std::optional<double> ScontoDaTesto(const QString& testo)
{
    try {
        return modTesto::ValoreDouble(testo);
    } catch (const modTesto::ErroreValore&) {
        return std::nullopt;
    }
}

QString TestoSconto(const QVariant& valore)
{
    const double v = valore.isNull() ? 0 : valore.toDouble();
    if (v == 0)
        return QString();
    // With two fixed decimals there is a point to stop the removal of zeros, so 10 goes "10.00",
    // "10.", "10" and does not shrink to "1"; 12.5 goes "12.50", "12.5", "12,5".
    QString t = QString::number(v, 'f', 2);
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u'.'))
        t.chop(1);
    return t.replace(u'.', u',');
}

QVariant DataDaTesto(const QString& testo)
{
    if (StringaVuota(testo))
        return QVariant();
    return modDate::DataSql(testo);
}

QString TestoData(const QVariant& valore)
{
    if (valore.isNull())
        return QString();
    // A stored text may carry a time after the date: of "2024-03-15 00:00:00" only the first ten
    // characters are read.
    const QDate d = valore.typeId() == QMetaType::QDate ? valore.toDate() : QDate::fromString(valore.toString().left(10), Qt::ISODate);
    return modDate::DataInTesto(d);
}

bool Vero(const QVariant& valore)
{
    if (valore.isNull())
        return false;
    // Text needs its own test because "S" read as a number would be 0. The match is exact: "N", an
    // empty text and a lower-case "s" are all false.
    if (valore.typeId() == QMetaType::QString)
        return valore.toString() == u"S" || valore.toString() == u"-1" || valore.toString() == u"1";
    return valore.toLongLong() != 0;
}

QVariant VettoreCliFor(db::Connessione& c, const QVariant& idVettore1, const QString& vettore1)
{
    if (!idVettore1.isNull() || StringaVuota(vettore1))
        return idVettore1;
    // Several carriers may share a description; ordering by idRecord makes the lowest one the
    // answer each time.
    return c.Valore(QStringLiteral("SELECT idRecord FROM TabellaVettori WHERE Descrizione = ? ORDER BY idRecord LIMIT 1"), {vettore1});
}

// ---- quick label ----

QStringList RigheEtichetta(const QString& ragioneSociale1, const QString& ragioneSociale2, const QString& indirizzo,
                           const QString& cap, const QString& citta, const QString& provincia)
{
    // Separators are added only beside a filled part: "20121", "Milano", "MI" give "20121 Milano
    // (MI)", and without postcode and province just "Milano".
    QString quarta = cap;
    if (!StringaVuota(cap))
        quarta += u' ';
    quarta += citta;
    if (!StringaVuota(provincia))
        quarta += QStringLiteral(" (") + provincia + u')';
    // Empty parts keep their line, so the label is nine lines long whatever is filled in and the
    // following labels stay aligned.
    QStringList righe{ragioneSociale1, ragioneSociale2, indirizzo, quarta};
    for (int i = 0; i < 5; ++i)
        righe << QString();
    return righe;
}

QString TogliCaratteriControllo(const QString& testo)
{
    // The characters are dropped, not replaced by a space: "A", tab, "B" becomes "AB". Escape, CR
    // and LF fall in the control category, so a name cannot send a command or an extra line to the
    // printer.
    QString r;
    r.reserve(testo.size());
    for (const QChar c : testo) {
        switch (c.category()) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            continue;
        default:
            r += c;
        }
    }
    return r;
}

QByteArray InCodicePagina(const QString& testo)
{
    QByteArray r;
    // The code points are passed as they lie in memory, which is UTF-32LE on a little-endian
    // machine.
    iconv_t cd = iconv_open("CP850", "UTF-32LE");
    if (cd == iconv_t(-1)) {
        // No conversion table: plain ASCII still prints right.
        for (const char32_t c : testo.toUcs4())
            r += c < 0x80 ? char(c) : '?';
        return r;
    }
    // Converting one character at a time limits a failure to that character: "è" becomes one byte,
    // "€", which CP850 lacks, becomes "?", and the rest of the text goes on.
    for (const char32_t c : testo.toUcs4()) {
        char32_t in = c;
        char out[8];
        char* pin = reinterpret_cast<char*>(&in);
        char* pout = out;
        size_t nin = sizeof in, nout = sizeof out;
        if (iconv(cd, &pin, &nin, &pout, &nout) == size_t(-1) || pout == out) {
            // Puts the converter back in its initial state after a failure, before the next
            // character.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            r += '?';
        } else {
            r.append(out, int(pout - out));
        }
    }
    iconv_close(cd);
    return r;
}

QByteArray TestoEtichetta(const QStringList& righe)
{
    QByteArray r;
    // CR LF is added after the cleaning, which would otherwise remove it.
    for (const QString& riga : righe)
        r += InCodicePagina(TogliCaratteriControllo(riga)) + "\r\n";
    return r;
}

QString DispositivoEtichette()
{
    return Registro::Leggi(QStringLiteral("Etichette"), QStringLiteral("Dispositivo"), QStringLiteral("/dev/lp0"));
}

std::optional<QString> ScriviEtichetta(const QStringList& righe, const QString& dispositivo)
{
    const QByteArray dati = TestoEtichetta(righe);
    QFile f(dispositivo);
    // Append keeps the labels already in a queue file. Unbuffered makes a device error show in the
    // result of write, where a buffered one could surface only at closing. A partial write counts
    // as a failure too.
    if (StringaVuota(dispositivo) || !f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)
        || f.write(dati) != dati.size())
        return QStringLiteral("Impossibile stampare l'etichetta sulla stampante \"") + dispositivo + QStringLiteral("\".")
               + (f.errorString().isEmpty() ? QString() : u' ' + f.errorString());
    return std::nullopt;
}

}  // namespace modCliFor
