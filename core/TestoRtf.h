#pragma once
// The firm's letterhead and the final text files are kept as RTF. This reads and writes the
// subset of RTF the letterhead editor produces: paragraphs with their alignment, and runs of text
// with font family and size, bold, italic, underline, strike-through and colour. Any other
// control word or destination (pictures, tables, styles, document information) is skipped: the
// text around it is kept and reading never fails.
//
// It also prints such a text on the printing surface, wrapped to a width and continued on new
// pages (the surface has no colours: colour is kept in the text, not on paper).

#include <QList>
#include <QString>

class Stampante;

namespace TestoRtf {

enum class Allineamento { Sinistra, Centro, Destra, Giustificato };

struct Frammento {
    QString Testo;
    QString Carattere = QStringLiteral("Arial");
    double Punti = 12;
    bool Grassetto = false;
    bool Corsivo = false;
    bool Sottolineato = false;
    bool Barrato = false;
    quint32 Colore = 0;  // 0xRRGGBB

    bool StessoFormato(const Frammento& f) const
    {
        return Carattere == f.Carattere && Punti == f.Punti && Grassetto == f.Grassetto && Corsivo == f.Corsivo &&
               Sottolineato == f.Sottolineato && Barrato == f.Barrato && Colore == f.Colore;
    }
    friend bool operator==(const Frammento&, const Frammento&) = default;
};

struct Paragrafo {
    Allineamento Allinea = Allineamento::Sinistra;
    QList<Frammento> Frammenti;  // neighbours of the same format are joined
    friend bool operator==(const Paragrafo&, const Paragrafo&) = default;
};

using Testo = QList<Paragrafo>;

// Never fails; a text that is not RTF at all is read as plain text.
Testo Leggi(const QString& rtf);
QString Scrivi(const Testo& testo);
// The plain text, paragraphs separated by "\n".
QString TestoSemplice(const Testo& testo);

// Prints the text from (x, y), wrapped at `larghezza` mm (0: the printable width less x),
// starting new pages below `fondo` mm (0: the printable height). Leaves the position below it.
void Stampa(Stampante& s, const Testo& testo, double x, double y, double larghezza = 0, double fondo = 0);

}  // namespace TestoRtf
