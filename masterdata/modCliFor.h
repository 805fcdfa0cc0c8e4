#pragma once
// Clients and suppliers without their windows: the two registers over CliFor, the queries of the
// browse window and of the advanced search, the checks of the edit window, the conversions
// between its boxes and the row, and the quick address label for a raw printer.
//
// A register is "C" (clients) or "F" (suppliers); a party marked "E" belongs to both.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <optional>

namespace db { class Connessione; }

namespace modCliFor {

// ---- registers ----

// True for "C" and "F".
bool TipoValido(const QString& tipo);
// "cliente"/"fornitore" and "clienti"/"fornitori".
QString Parola(const QString& tipo);
QString ParolaPlurale(const QString& tipo);
// True when a row whose ClienteOFornitore is `clienteOFornitore` is listed in register `tipo`.
bool NelRegistro(const QVariant& clienteOFornitore, const QString& tipo);
// What the edit window writes into ClienteOFornitore: "E" when "Cliente/Fornitore" is ticked.
QString ClienteOFornitoreDaSalvare(bool clienteEFornitore, const QString& tipo);

// ---- queries (text typed by the user is bound and matched literally) ----

struct Interrogazione {
    QString sql;
    QVariantList valori;
};

// The whole register by usual name.
Interrogazione ElencoRegistro(const QString& tipo);
// "Sele&ziona": usual name and type each beginning with the typed text (blank: not asked); with
// a type the rows go by type, then usual name. Both blank: the whole register.
Interrogazione SelezioneRapida(const QString& tipo, const QString& nome, const QString& tipoCliFor);

enum class Modo { IniziaCon, UgualeA, Contiene };
// The mode of the list item ("Inizia con", "Uguale a", "Contiene").
Modo ModoDaTesto(const QString& testo);
const QStringList& TestiModi();

// One criterion of the advanced search: a column of ColonneRicerca().
struct Criterio {
    QString colonna;
    QString testo;
    Modo modo = Modo::IniziaCon;
};
// The eleven columns of the advanced search, in the window's order.
const QStringList& ColonneRicerca();
// Every criterion with a non-blank text narrows the register; none: the whole register. A
// column outside ColonneRicerca() is an internal error.
Interrogazione RicercaAvanzata(const QString& tipo, const QList<Criterio>& criteri);

// Another party of the same register (or marked "E") has this VAT number; `idEscluso` is the
// party being changed (Null for a new one).
bool PartitaIvaGiaPresente(db::Connessione& c, const QString& partitaIva, const QString& tipo, const QVariant& idEscluso);

// ---- boxes and row ----

// Amount boxes: blank is 0; nothing for an unreadable text.
std::optional<QVariant> ImportoDaTesto(const QString& testo);
QString TestoImporto(const QVariant& valore);  // empty for zero
// Discount box: blank is 0; nothing for an unreadable text.
std::optional<double> ScontoDaTesto(const QString& testo);
QString TestoSconto(const QVariant& valore);   // empty for zero
// Birth date: the stored value of a "dd/mm/yyyy" text, Null for blank.
QVariant DataDaTesto(const QString& testo);
QString TestoData(const QVariant& valore);
// Yes/no and "S"/"N" columns.
bool Vero(const QVariant& valore);
// The carrier of a party: `idVettore1` when set, else the carrier whose description is the
// party's old free text `vettore1` (Null when none).
QVariant VettoreCliFor(db::Connessione& c, const QVariant& idVettore1, const QString& vettore1);

// ---- quick label ----

// The nine lines of the label: the two company lines, the first address line, postcode, town
// and province, then five empty lines.
QStringList RigheEtichetta(const QString& ragioneSociale1, const QString& ragioneSociale2, const QString& indirizzo,
                           const QString& cap, const QString& citta, const QString& provincia);
// Without control characters (escape sequences of a printer included).
QString TogliCaratteriControllo(const QString& testo);
// A text in the printer's code page (CP850); characters it lacks become "?".
QByteArray InCodicePagina(const QString& testo);
// The bytes sent to the printer: each line cleaned, converted and ended with CR LF.
QByteArray TestoEtichetta(const QStringList& righe);
// The printer device or print queue file of the labels (settings section "Etichette", key
// "Dispositivo"); "/dev/lp0" when not set.
QString DispositivoEtichette();
// Writes the label to the device; nothing when written, else the message saying why not, for
// the window to show.
[[nodiscard]] std::optional<QString> ScriviEtichetta(const QStringList& righe, const QString& dispositivo = DispositivoEtichette());

}  // namespace modCliFor
