#pragma once
// Address labels of parties: a whole selection on a label sheet the firm describes in
// "BrevixFoglioEtichette.txt", and single parties from a queue on the fixed sheet of two columns
// and eight rows, used from the bottom up. Everything is drawn on a printing surface in
// millimetres.

#include <QList>
#include <QString>
#include <QStringList>
#include <variant>

class Contesto;
class Stampante;
namespace db { class Recordset; }

namespace Etichette {

// The file of the label sheet, in the firm folder.
QString NomeFileFoglio();

// A label sheet; measures in millimetres (hundredths of an inch are converted when read).
struct Foglio {
    QString carattere;
    int punti = 0;
    bool grassetto = false;
    bool millimetri = true;  // the unit the file gives its measures in
    double larghezza = 0;
    double altezza = 0;
    double margineSuperiore = 0;
    double margineSinistro = 0;
    int righe = 0;
    int colonne = 0;
    double spazioVerticale = 0;
    double spazioOrizzontale = 0;
};

// The sheet, or the number of the first line the file lacks or gets wrong.
std::variant<Foglio, int> LeggiFoglioEtichette(const QString& percorso);
// "File BrevixFoglioEtichette.txt non valido (riga N)".
QString AvvisoFoglioNonValido(int riga);

// The five lines of a party's label, from its row's fields.
struct Indirizzo {
    QString ragioneSociale1, ragioneSociale2, indirizzo, indirizzo2, cap, citta, provincia;
};
QStringList RigheEtichetta(const Indirizzo& a);

// The question before a sheet print of `numero` parties.
QString DomandaStampa(int numero);

// Prints one label's five lines from (x, y) millimetres from the paper's edge, each line one
// printer line below.
void StampaEtichettaFoglio(Stampante& s, const Indirizzo& a, double x, double y);
// The line of the sheet file that puts a label of the sheet off the job's paper (margin, label
// size, rows or columns, gaps, or a font taller than the label), 0 when the whole sheet lies
// on it.
int RigaFuoriCarta(const Stampante& s, const Foglio& foglio);
// The labels of the rows, left to right and top to bottom, a new page when the sheet is full,
// in the sheet's font. A sheet with a label off the paper prints nothing: the line of the
// file at fault is returned, else 0.
int PosizionaEtichette(Stampante& s, const Foglio& foglio, const db::Recordset& righe);

// The fixed queued sheet: 2 columns by 8 rows of 105 x 36 mm labels.
constexpr int RigheCoda = 8;
struct Posto {
    bool nuovaPagina;  // a new sheet starts before this label
    int riga;
    int colonna;
};
// Where `numero` queued labels go starting from the typed row and column: after column 1 comes
// column 2, after column 2 column 1 of the row above; above row 1 a new sheet at row 8 column 1.
QList<Posto> PostiCoda(int riga, int colonna, int numero);
// The corner of a label of the queued sheet, in millimetres.
double XCoda(int colonna);
double YCoda(int riga);
// Reads the party by its usual name (bound) and prints its label at the queued sheet's place;
// a name no party has any more leaves the label empty.
void StampaEtichettaIndirizzo(Contesto& ctx, Stampante& s, int riga, int colonna, const QString& nome);
// The queue printed on the fixed sheet ("Courier New" 11), from the typed row and column.
void StampaCoda(Contesto& ctx, Stampante& s, const QStringList& nomi, int riga, int colonna);

}  // namespace Etichette
