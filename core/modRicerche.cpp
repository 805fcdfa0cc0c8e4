/*
 * Turns the text a user types into SQL conditions with bound values and runs them as SELECTs on
 * parties and articles. Two builders share the text work: IniziaCon gives one LIKE pattern plus a
 * comparison per cased non-ASCII letter, Contiene an OR of whole patterns. The search functions
 * pick the column from a kind letter, splice the condition's text into their statement and append
 * its values in the order of the question marks. That order must be kept in any change, because
 * the placeholders are positional.
 */
#include "core/modRicerche.h"

#include "platform/Database.h"
#include "platform/Messaggi.h"
#include "platform/RifiutoOperazione.h"

namespace modRicerche {

namespace {

// Beyond this many patterns the remaining accented letters of a "contains" search match only
// as typed.
constexpr int MassimoVarianti = 64;

// SQLite's LIKE has no escape character by default, so each LIKE built here carries this clause;
// without it the backslashes added by EscapeLike would be matched as ordinary characters.
const QString Escape = QStringLiteral(" ESCAPE '\\'");

QString Carattere(char32_t c) { return QString::fromUcs4(&c, 1); }

// The LIKE text of one character typed by the user.
QString CarattereLike(char32_t c) { return c < 0x80 ? EscapeLike(Carattere(c)) : Carattere(c); }

// One comparison per accented letter, chained: the cap keeps the chain far below the depth
// the database allows an expression (1000), and the pattern below its length limit.
void VerificaLunghezza(const QString& testo)
{
    // Counts code points, not UTF-16 units, so a character outside the basic plane counts once;
    // exactly 255 characters still pass.
    if (testo.toUcs4().size() > LunghezzaMassima)
        throw RifiutoOperazione(TestoTroppoLungo());
}

}  // namespace

QString TestoTroppoLungo()
{
    return QStringLiteral("Testo da cercare troppo lungo: sono ammessi al massimo %1 caratteri").arg(LunghezzaMassima);
}

QString EscapeLike(const QString& testo)
{
    QString r;
    r.reserve(testo.size());
    for (const QChar c : testo) {
        // The backslash is escaped too, or one typed by the user would change the meaning of what
        // follows it: 50%_a becomes 50\%\_a.
        if (c == u'\\' || c == u'%' || c == u'_')
            r += u'\\';
        r += c;
    }
    return r;
}

QStringList FormeMaiuscoleMinuscole(char32_t carattere)
{
    QStringList forme{Carattere(carattere)};
    // The letter è yields è and È, its title case being the same as its upper case and so dropped
    // as a duplicate; ß yields only itself, because its full upper case is two letters.
    for (const char32_t f : {QChar::toLower(carattere), QChar::toUpper(carattere), QChar::toTitleCase(carattere)}) {
        const QString s = Carattere(f);
        if (!forme.contains(s))
            forme << s;
    }
    return forme;
}

Condizione IniziaCon(const QString& colonna, const QString& testo)
{
    // ASCII letters are left to LIKE, which ignores their case; every other letter with more
    // than one form takes one position of "_" and a comparison with its forms, so that the
    // pattern's fixed beginning still narrows the index.
    VerificaLunghezza(testo);
    QString modello;
    QStringList confronti;
    QVariantList valoriConfronti;
    int posizione = 0;
    for (const char32_t c : testo.toUcs4()) {
        // Counted from 1 and in code points, as SQLite's substr counts characters.
        ++posizione;
        const QStringList forme = c < 0x80 ? QStringList() : FormeMaiuscoleMinuscole(c);
        if (forme.size() <= 1) {
            modello += CarattereLike(c);
            continue;
        }
        // For "caffè" the pattern becomes "caff_%" and the fifth character is checked with
        // "substr(colonna, 5, 1) IN (?, ?)", binding è and È. The underscore keeps the later
        // characters in their places.
        modello += u'_';
        QStringList segnaposti;
        for (const QString& f : forme) {
            segnaposti << QStringLiteral("?");
            valoriConfronti << f;
        }
        confronti << QStringLiteral("substr(%1, %2, 1) IN (%3)").arg(colonna).arg(posizione).arg(segnaposti.join(u", "));
    }
    Condizione r;
    r.sql = u'(' + colonna + QStringLiteral(" LIKE ?") + Escape;
    // An empty text leaves just "%", which matches each value except NULL.
    r.valori << modello + u'%';
    for (const QString& c : confronti)
        r.sql += QStringLiteral(" AND ") + c;
    r.sql += u')';
    // The comparisons' values follow the pattern because their placeholders come after the LIKE in
    // the statement.
    r.valori += valoriConfronti;
    return r;
}

Condizione Contiene(const QString& colonna, const QString& testo)
{
    // Every combination of the forms of the non-ASCII letters becomes one pattern.
    VerificaLunghezza(testo);
    QList<QStringList> pezzi;
    int combinazioni = 1;
    for (const char32_t c : testo.toUcs4()) {
        QStringList forme = c < 0x80 ? QStringList() : FormeMaiuscoleMinuscole(c);
        // The match may start anywhere, so substr at a fixed position can't be used as in
        // IniziaCon and the patterns multiply instead. Six letters with two forms each reach 64; a
        // seventh would make 128 and is therefore taken only as typed.
        if (forme.size() > 1 && combinazioni * forme.size() <= MassimoVarianti)
            combinazioni *= int(forme.size());
        else
            forme = QStringList{CarattereLike(c)};
        pezzi << forme;
    }
    // Starts from one empty pattern, since starting from none would leave the product empty. For
    // "èa" the list grows to è, È and then to èa, Èa.
    QStringList modelli{QString()};
    for (const QStringList& forme : pezzi) {
        QStringList nuovi;
        for (const QString& m : modelli)
            for (const QString& f : forme)
                nuovi << m + f;
        modelli = nuovi;
    }
    Condizione r;
    QStringList alternative;
    for (const QString& m : modelli) {
        alternative << colonna + QStringLiteral(" LIKE ?") + Escape;
        r.valori << u'%' + m + u'%';
    }
    // The parentheses hold the OR together when a caller joins the condition to others with AND.
    r.sql = u'(' + alternative.join(QStringLiteral(" OR ")) + u')';
    return r;
}

db::Recordset CercaCliFor(db::Connessione& connessione, const QString& testo, const QString& tipo, bool soloNonAnnullati)
{
    QString sql;
    QVariantList valori;
    if (tipo == u"A") {
        const Condizione c = IniziaCon(QStringLiteral("CliFor.nomeAbituale"), testo);
        sql = QStringLiteral("SELECT CliFor.* FROM CliFor INNER JOIN Agenti ON CliFor.idCliFor = Agenti.idCliFor WHERE ") + c.sql;
        valori = c.valori;
        if (soloNonAnnullati)
            sql += QStringLiteral(" AND IFNULL(CliFor.Annullato, 0) = 0");
    } else if (tipo == u"C" || tipo == u"F") {
        const Condizione c = IniziaCon(QStringLiteral("nomeAbituale"), testo);
        sql = QStringLiteral("SELECT * FROM CliFor WHERE ClienteOFornitore IN (?, 'E') AND ") + c.sql;
        // The kind's placeholder stands before those of the text, so its value goes in first.
        valori << tipo;
        valori += c.valori;
        if (soloNonAnnullati)
            sql += QStringLiteral(" AND IFNULL(Annullato, 0) = 0");
    } else {
        Messaggi::ErroreInterno(QStringLiteral("Errore parametro"));
    }
    sql += QStringLiteral(" ORDER BY nomeAbituale");
    return db::Recordset::Apri(connessione, sql, valori);
}

db::Recordset CercaCliForDaPartitaIva(db::Connessione& connessione, const QString& partitaIva, const QString& tipo, bool soloNonAnnullati)
{
    // A party marked "E" is found under either kind. The number is compared as given, without
    // trimming.
    QString sql = QStringLiteral("SELECT * FROM CliFor WHERE ClienteOFornitore IN (?, 'E') AND PartitaIVA = ?");
    if (soloNonAnnullati)
        sql += QStringLiteral(" AND IFNULL(Annullato, 0) = 0");
    sql += QStringLiteral(" ORDER BY nomeAbituale");
    return db::Recordset::Apri(connessione, sql, {tipo, partitaIva});
}

db::Recordset CercaArticoli(db::Connessione& connessione, const QString& testo, const QString& tipo, const QVariant& idFornitore)
{
    // A blank text lets every article through, those without a family or description too.
    const bool tutti = testo.trimmed().isEmpty();
    const auto iniziaCon = [tutti](const QString& colonna, const QString& t) {
        // The constant 1 is true for each row and binds nothing, whereas LIKE '%' would drop the
        // rows whose column is NULL.
        return tutti ? Condizione{QStringLiteral("1"), {}} : IniziaCon(colonna, t);
    };
    const auto contiene = [tutti](const QString& colonna, const QString& t) {
        return tutti ? Condizione{QStringLiteral("1"), {}} : Contiene(colonna, t);
    };
    QString sql;
    QVariantList valori;
    if (tipo == u"C") {
        const Condizione c = iniziaCon(QStringLiteral("Codice"), testo);
        sql = QStringLiteral("SELECT * FROM Magazzino WHERE ") + c.sql + QStringLiteral(" ORDER BY Codice");
        valori = c.valori;
    } else if (tipo == u"F") {
        const Condizione c = iniziaCon(QStringLiteral("Famiglia"), testo);
        sql = QStringLiteral("SELECT * FROM Magazzino WHERE ") + c.sql + QStringLiteral(" ORDER BY Famiglia, Codice");
        valori = c.valori;
    } else if (tipo == u"P") {
        // An article the party sells under two codes is listed once, at its first code.
        const Condizione c = iniziaCon(QStringLiteral("LinkMagazzinoFornitori.CodPForn"), testo);
        sql = QStringLiteral("SELECT Magazzino.* FROM LinkMagazzinoFornitori INNER JOIN Magazzino "
                             "ON LinkMagazzinoFornitori.CodiceArticolo = Magazzino.Codice "
                             "WHERE LinkMagazzinoFornitori.IdClifor = ? AND ")
              + c.sql
              + QStringLiteral(" GROUP BY Magazzino.Codice ORDER BY MIN(LinkMagazzinoFornitori.CodPForn), Magazzino.Codice");
        // The party's id is bound before the text's values. It limits the result even when the
        // text is blank, so kind "P" then lists that party's articles only.
        valori << idFornitore;
        valori += c.valori;
    } else if (tipo == u"D") {
        const Condizione descrizione = contiene(QStringLiteral("Descrizione"), testo);
        const Condizione note = contiene(QStringLiteral("Note"), testo);
        // The flag decides which single column is searched for an article; a NULL flag counts as 0
        // and selects Descrizione.
        sql = QStringLiteral("SELECT * FROM Magazzino WHERE (IFNULL(Note2Descr, 0) = 0 AND ") + descrizione.sql
              + QStringLiteral(") OR (IFNULL(Note2Descr, 0) <> 0 AND ") + note.sql
              + QStringLiteral(") ORDER BY Famiglia, Codice");
        valori = descrizione.valori + note.valori;
    } else {
        Messaggi::ErroreInterno(QStringLiteral("Errore parametro"));
    }
    return db::Recordset::Apri(connessione, sql, valori);
}

db::Recordset CercaArticoloDaBarcode(db::Connessione& connessione, const QString& barcode)
{
    // Plain equality needs no wildcard escaping, so the barcode goes in unchanged.
    return db::Recordset::Apri(connessione, QStringLiteral("SELECT * FROM Magazzino WHERE Barcode = ?"), {barcode});
}

}  // namespace modRicerche
