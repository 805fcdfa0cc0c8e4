#pragma once
// The searches behind the choosers: parties by the beginning of their usual name or by VAT
// number, articles by code, family, supplier's code, description or barcode.
//
// What the user types is matched literally: "%", "_" and "\" are escaped and the text is
// bound as a value. Letters match in any case, accented ones too ("è" finds "È"): ASCII letters
// through LIKE, the others through an explicit comparison with each case form of the letter,
// so that a prefix search still uses the index of its column.
//
// A text longer than LunghezzaMassima characters is refused before any SQL is built
// (RifiutoOperazione with TestoTroppoLungo()): longer than any name, code or description looked
// up, and no text then reaches the database's own limits on an expression's depth or a pattern's
// length, whose error would otherwise reach the user.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include "platform/Recordset.h"

namespace modRicerche {

// A condition of a WHERE clause with the values it binds.
struct Condizione {
    QString sql;
    QVariantList valori;
};

// The longest text a search takes, in characters.
constexpr int LunghezzaMassima = 255;
// The refusal of a longer one.
QString TestoTroppoLungo();

// `testo` with the LIKE wildcards and the escape character "\" escaped.
QString EscapeLike(const QString& testo);
// The case forms of a character (itself first); one element when it has no other.
QStringList FormeMaiuscoleMinuscole(char32_t carattere);
// `colonna` begins with `testo`, in any case. `colonna` comes from the program's own names.
// Both refuse a text longer than LunghezzaMassima (RifiutoOperazione).
Condizione IniziaCon(const QString& colonna, const QString& testo);
// `colonna` contains `testo` anywhere, in any case.
Condizione Contiene(const QString& colonna, const QString& testo);

// Parties of kind "C" (clients and parties marked "E"), "F" (suppliers and "E") or "A"
// (agents) whose usual name begins with the text, by usual name; with `soloNonAnnullati`
// cancelled parties are left out.
db::Recordset CercaCliFor(db::Connessione& c, const QString& testo, const QString& tipo, bool soloNonAnnullati);
// Parties of kind "C" or "F" with exactly that VAT number.
db::Recordset CercaCliForDaPartitaIva(db::Connessione& c, const QString& partitaIva, const QString& tipo, bool soloNonAnnullati);

// Articles by kind: "C" code begins with the text (by code), "F" family begins with it (by
// family and code), "P" the party's own article code begins with it (by that code), "D" the
// description contains it, or the notes for articles whose notes continue their description
// (by family and code). A blank text matches every article. Any other kind is the internal
// error "Errore parametro".
db::Recordset CercaArticoli(db::Connessione& c, const QString& testo, const QString& tipo, const QVariant& idFornitore);
// The article with exactly that barcode (none or one row).
db::Recordset CercaArticoloDaBarcode(db::Connessione& c, const QString& barcode);

}  // namespace modRicerche
