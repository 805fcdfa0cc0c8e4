#pragma once
// Text, number and money helpers: blanks and Null, SQL text, fixed-width report columns,
// money and price formats, amounts in words, tax code and VAT number checks.
// Numbers are written the Italian way (comma decimals, dot thousands) whatever the
// machine's language.

#include <QString>
#include <QVariant>
#include <stdexcept>

#include "core/Codici.h"
#include "platform/Decimale.h"
#include "platform/Importo.h"

class Contesto;


namespace modTesto {

// A value that cannot be read as a number where one is required.
class ErroreValore : public std::runtime_error {
public:
    explicit ErroreValore(const QString& testo) : std::runtime_error(testo.toStdString()) {}
};

// ---- texts, blanks and Null ----
bool StringaVuota(const QString& testo);
QString NullAStringa(const QVariant& valore);
QVariant StringaANull(const QString& testo);
QVariant VuotoAZero(const QVariant& valore);
QVariant ZeroAVuoto(const QVariant& valore);
// 0 for Null or a blank text; a text that is not a number throws ErroreValore.
double ValoreDouble(const QVariant& valore);
// The exact decimal value of a number typed the Italian way; 0 for a blank text, ErroreValore
// for a text that is not a number.
decimale::Numero ValoreDecimale(const QString& testo);
// The same as an amount. Numbers and texts count as lire or euro: a stored Currency column
// must be read with Importo::DaDb instead.
Importo ValoreCurrency(const QVariant& valore);
// Kept for old-style SQL text; every value in this program is bound instead.
QString SqlStringa(const QString& testo);
QString TraApici(const QString& testo);
QString ZeriIniziali(const QString& testo, int larghezza);
QString AllineaDestra(const QString& testo, int larghezza);
QString AllineaSinistra(const QString& testo, int larghezza);
// Any box with text() and setSelection() (a QLineEdit).
template <class Casella>
void SelezionaTesto(Casella* casella)
{
    casella->setSelection(0, casella->text().length());
}
bool FileEsiste(const QString& percorso);
// False when the folder cannot be made current.
bool CambiaCartella(const QString& cartella);
// The system's regional decimal and thousands separators differ.
bool SeparatoriDiversi();

// ---- numbers in report columns ----
// A value for a column: an amount, a number or a text (a blank text is empty).
class ValoreNumero {
public:
    ValoreNumero(const Importo& importo);
    ValoreNumero(double numero);
    ValoreNumero(int numero);
    ValoreNumero(qint64 numero);
    ValoreNumero(const QString& testo);
    ValoreNumero(const char* testo);

    enum class Tipo { Importo, Numero, Testo };
    Tipo tipo() const { return tipo_; }
    const ::Importo& importo() const { return importo_; }
    double numero() const { return numero_; }
    const QString& testo() const { return testo_; }
    bool Vuoto() const;

private:
    Tipo tipo_;
    ::Importo importo_;
    double numero_ = 0;
    QString testo_;
};

QString ImportoInColonna(const ValoreNumero& valore, int larghezza, int decimali);
QString ImportoInColonnaNoZero(const ValoreNumero& valore, int larghezza, int decimali);
QString NumeroInColonna(const ValoreNumero& valore, int larghezza);
QString DecimaleInColonna(const ValoreNumero& valore, int larghezza);
QString NumeroDecimaliInColonna(const ValoreNumero& valore, int larghezza, int decimali);

// ---- formats without a fixed width ----
QString FormattaCurrency(const Importo& importo, int decimali, int larghezzaMassima = 0);
QString FormattaDouble(double numero, int decimali, int larghezzaMassima = 0);
// The same from an exact number.
QString FormattaDecimale(const decimale::Numero& numero, int decimali, int larghezzaMassima = 0);
// "L" without decimals, any other currency with two.
QString FormattaImporto(const Importo& importo, const QString& moneta);
// Unit prices: "L" with two decimals, any other currency with the decimals of unit costs.
QString FormattaPrezzo(Contesto& c, double prezzo, const QString& moneta, int larghezzaMassima = 0);
// The same for an exact price, without passing through double.
QString FormattaPrezzo(Contesto& c, const decimale::Numero& prezzo, const QString& moneta, int larghezzaMassima = 0);
// The exact price FormattaPrezzo shows: its decimals, halves away from zero (the price unchanged
// when it cannot be rescaled).
decimale::Numero PrezzoMostrato(Contesto& c, const decimale::Numero& prezzo, const QString& moneta);
// Other currencies than "L" and "E" end the program with an internal error.
QString Imp2StrMoneta(const ValoreNumero& valore, int larghezza, const QString& moneta);
QString Imp2StrNoZeroMoneta(const ValoreNumero& valore, int larghezza, const QString& moneta);
// An amount on a printed document, as Imp2StrMoneta (Imp2StrNoZeroMoneta with `biancoSeZero`)
// but never cut: one too wide even without thousands separators is printed whole, past the width.
QString ImportoInteroMoneta(const ValoreNumero& valore, int larghezza, const QString& moneta, bool biancoSeZero = false);
QString FormattaValuta(const QString& testo, bool euro = false);
// The new text of an amount box; a blank or unreadable text is returned unchanged.
QString FormattaCampoImporto(const QString& testo, bool euro = false);
template <class Casella>
void FormattaCampoImporto(Casella* casella, bool euro = false)
{
    const QString nuovo = FormattaCampoImporto(casella->text(), euro);
    if (nuovo != casella->text())
        casella->setText(nuovo);
}
// Blank for zero, else the decimals of quantities.
QString FormattaQuantita(Contesto& c, double quantita);
// The same for an exact quantity.
QString FormattaQuantita(Contesto& c, const decimale::Numero& quantita);

// ---- lire and euro ----
// Lire to euro at 1936,27: the exact quotient to the nearest cent, halves away from zero.
Importo LireInEuro(const Importo& lire);
// Euro to lire at 1936,27: the exact product to the nearest lira, halves away from zero.
Importo EuroInLire(const Importo& euro);
// An amount of currency `da` in currency `a` by the two rules above; unchanged in its own.
Importo Converti(const Importo& importo, Moneta da, Moneta a);
// The rate as the database engine reads a number ("1936.27"), for conversions in SQL.
QString CambioSql();

// ---- checks and words ----
QString NumeroInLettere(const Importo& importo);
QString CentinaiaInLettere(int n);
bool CodiceFiscaleValido(const QString& codice);
bool PartitaIvaValida(const QString& partitaIva);

}  // namespace modTesto

#include "core/Contesto.h"  // the context behind the names above
