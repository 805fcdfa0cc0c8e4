#pragma once
// Book pages: the firm's heading printed in advance on blank sheets of a statutory book, each
// page numbered with a year text, a slash and four digits ("2003/0001").

#include <QString>

#include "accounting/modLibroGiornale.h"

class Esiti;
class Stampante;
struct CarattereStampa;

namespace modBollati {

struct OpzioniBollati {
    QString Esercizio;  // the year text of the page numbers
    int PaginaIniziale = 1;
    int NumeroPagine = 0;
    QString DescrizioneRegistro;
    int MargineSinistro = 8;    // mm
    int MargineSuperiore = 30;  // mm
};

// "Pag. " + year text + "/" + the number with at least four digits.
QString NumeroPagina(const QString& esercizio, int pagina);

// Prints the pages on the job in the font; false when the font could not be applied (its
// refusal goes to `avvisi`) and nothing was printed. Throws ErroreStampante.
bool StampaBollati(Stampante& s, const modLibroGiornale::DatiDittaBollato& ditta, const OpzioniBollati& o,
                   const CarattereStampa& carattere, Esiti& avvisi);

}  // namespace modBollati
