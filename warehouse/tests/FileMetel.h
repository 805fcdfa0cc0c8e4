/*
 * Builds price-list text by writing fields at fixed columns. Intestazione makes the heading line,
 * Rec::Riga an article line from defaults a test may change, and File joins them with a CR LF
 * after every line, the last included.
 */
#pragma once
// Small METEL price-list files built in memory from the format's column table, for the tests.

#include <QByteArray>
#include <QList>

namespace {

// A field placed at its 1-based column in a line of blanks.
inline void Metti(QByteArray& riga, int colonna, const QByteArray& testo)
{
    // Grows the line just enough for the field: "000042" at column 35 needs 34 + 6 = 40
    // characters, so a line of 23 gains 17 blanks.
    if (riga.size() < colonna - 1 + testo.size())
        riga.append(QByteArray(colonna - 1 + testo.size() - riga.size(), ' '));
    riga.replace(colonna - 1, testo.size(), testo);
}

inline QByteArray Intestazione(const QByteArray& versione = "020", const QByteArray& identificativo = "LISTINO METEL")
{
    QByteArray r;
    Metti(r, 1, identificativo.leftJustified(20, ' '));
    Metti(r, 21, "ABC");
    Metti(r, 35, "000042");
    Metti(r, 41, "20240301");
    Metti(r, 49, "20240215");
    Metti(r, 57, QByteArray("Listino materiale elettrico").leftJustified(30, ' '));
    Metti(r, 126, versione);
    return r;
}

struct Rec {
    QByteArray codice = "INT01";
    QByteArray barcode = "8012345678901";
    QByteArray descrizione = "Interruttore";
    QByteArray prezzo = "00000012345";
    QByteArray unita = "000010";
    QByteArray valuta = "EUR";
    QByteArray produttore = "ABC";
    QByteArray sconto;
    QByteArray statistica;
    QByteArray Riga() const
    {
        QByteArray r;
        Metti(r, 1, produttore);
        // A code over 16 characters is not cut, but the barcode written next at column 20 covers
        // the excess; the fields therefore go in ascending order.
        Metti(r, 4, codice.leftJustified(16, ' '));
        Metti(r, 20, barcode.leftJustified(13, ' '));
        Metti(r, 33, descrizione.leftJustified(40, ' '));
        Metti(r, 76, "00010");
        Metti(r, 86, "00005");
        Metti(r, 109, prezzo);
        Metti(r, 120, unita);
        Metti(r, 126, valuta);
        Metti(r, 129, "PZ");
        Metti(r, 142, sconto.leftJustified(18, ' '));
        Metti(r, 160, statistica.leftJustified(18, ' '));
        return r;
    }
};

inline Rec Articolo(const QByteArray& codice, const QByteArray& barcode = QByteArray())
{
    // The barcode given replaces the default one even when empty, which leaves 13 blanks.
    Rec r;
    r.codice = codice;
    r.barcode = barcode;
    return r;
}

inline QByteArray File(const QList<QByteArray>& righe, const QByteArray& intestazione = Intestazione())
{
    QByteArray f = intestazione + "\r\n";
    for (const QByteArray& r : righe)
        f += r + "\r\n";
    return f;
}

}  // namespace
