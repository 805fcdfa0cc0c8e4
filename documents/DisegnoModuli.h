#pragma once
// The empty forms the program draws on plain paper (print style 4): title, header boxes, rows
// box with its column separators and footer boxes of each document kind, with their captions.
// The geometry is fixed; the layout rows of set 2 put the data inside these boxes.

#include <QString>

class Stampante;

namespace DisegnoModuli {

struct ArgomentiDisegno {
    double X = 0;        // the kind's "Margine sinistro"
    double Y = 0;        // the kind's "Margine superiore"
    int Accorciare = 0;  // moves the rows bottom and everything below it up
    int Spessore = 1;    // line width in printer dots ("Spessore riquadri stampa documenti")
    bool NotaAccredito = false;
    QString Moneta = QStringLiteral("E");
    bool DescrizioneEstesa = false;
    bool PartitaIva = true;      // the party has a VAT number (else its tax code heads the cell)
    bool CodiceFiscale = false;  // the party has a tax code
    bool StampaScadenze = false;
    bool ScontoAbituale = false;
    double Ritenuta = 0;         // withholding percentage, 0 none
    bool CoordinateBancarie = false;
    bool ScontoComposto = false;
    bool NumeroConAnno = false;
    bool PrezziDdt = false;
    bool RitiroMerce = false;           // invoices: goods-collection box
    bool Bolli = false;                 // accompanying invoices: a stamp-duty cell
    bool FirmaAccettazione = false;     // customer orders: acceptance signature caption
    bool PreventivoPersonalizzato = false;
    QString Titolo;                     // quotes, orders, generic documents, accompanying invoices
};

// The outline of kind `tipo` ("F_", "FA", "B_", "P_", "D1", "OC", "OF"); nothing for another.
void DisegnaModulo(Stampante& s, const QString& tipo, const ArgomentiDisegno& a);

// The rows box top and bottom of the kind's outline, below the origin (bottom already moved up).
struct Fascia {
    double inizio = 0;
    double fine = 0;
};
Fascia FasciaRighe(const QString& tipo, int accorciare);

// Printed size in millimetres of a picture of that many pixels at `dpi` dots per inch (> 0).
void CalcolaDimensioniImmagine(int larghezzaPixel, int altezzaPixel, int dpi, double& larghezza, double& altezza);

}  // namespace DisegnoModuli
