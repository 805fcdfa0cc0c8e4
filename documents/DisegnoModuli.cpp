/*
 * Draws the blank outline of a document as lines, boxes and captions, in millimetres from an
 * origin given by the caller. DisegnaModulo checks the kind, sets the line width and wraps the
 * printer and the arguments in a Disegno, which adds the origin to each coordinate. It then draws
 * title, header, rows box and footer through the helpers for that kind. The rows box comes from
 * FasciaRighe, and the footers subtract the same Accorciare, so both move up together. The line
 * width is put back at the end, while the font stays as the last caption or title left it.
 */
#include "documents/DisegnoModuli.h"

#include <QLocale>

#include "platform/Stampante.h"

namespace DisegnoModuli {

namespace {

const QString Arial = QStringLiteral("Arial");

// Drawing relative to the kind's origin.
class Disegno {
public:
    Disegno(Stampante& s, const ArgomentiDisegno& a) : s(s), a(a) {}

    void Box(double x1, double y1, double x2, double y2) { s.Riquadro(a.X + x1, a.Y + y1, a.X + x2, a.Y + y2); }
    void Linea(double x1, double y1, double x2, double y2) { s.Linea(a.X + x1, a.Y + y1, a.X + x2, a.Y + y2); }
    // Starts from the current font, so attributes other than name and size, such as bold, carry
    // over from whatever the caller had set.
    void Punti(double punti)
    {
        Stampante::Carattere c = s.CarattereCorrente();
        c.Nome = Arial;
        c.Punti = punti;
        s.ImpostaCarattere(c);
    }
    void Testo(const QString& testo, double x, double y)
    {
        s.ImpostaX(a.X + x);
        s.ImpostaY(a.Y + y);
        s.Stampa(testo);
    }
    // Captions are 8 point Arial. The font is set only when it differs, so a run of captions sets
    // it once, while the first caption after a title switches it back from the title size.
    void Didascalia(const QString& testo, double x, double y)
    {
        if (s.CarattereCorrente().Punti != 8 || s.CarattereCorrente().Nome != Arial)
            Punti(8);
        Testo(testo, x, y);
    }
    // A title fitted to `limite` mm: 18 points down to 10.
    double AdattaTitolo(const QString& titolo, double limite)
    {
        // Stops at the first size that fits. With a limit of 80, a title 100 mm wide at 18 points
        // is about 89 at 16 and 78 at 14, so 14 stays. A title too wide even at 10 points is left
        // at 10 and exceeds the limit.
        for (double p : {18.0, 16.0, 14.0, 12.0, 10.0}) {
            Punti(p);
            if (s.LarghezzaTesto(titolo) <= limite)
                break;
        }
        // Measured in the size just chosen, which also remains the current font: the caller must
        // print the title before drawing a caption.
        return s.LarghezzaTesto(titolo);
    }
    QString Moneta() const { return a.Moneta == u"L" ? QStringLiteral("LIRE") : QStringLiteral("EURO"); }

    Stampante& s;
    // Held by reference, like the printer: both must outlive this object, as they do inside
    // DisegnaModulo.
    const ArgomentiDisegno& a;
};

// A compound discount needs more room, so the columns before it shift left: its cell runs from 153
// to 164 instead of 158 to 164, 11 mm rather than 6. The description and quantity columns give up
// 2 mm and 1 mm, the code column 2 mm, and price keeps its 22 mm.
void RigheConPrezzi(Disegno& d, double t, double b)
{
    const bool sc = d.a.ScontoComposto;
    d.Box(0, t, 195, b);
    // With extended descriptions there is no code column: the separator and its caption go, and
    // the description runs from the left edge.
    if (!d.a.DescrizioneEstesa)
        d.Linea(sc ? 32 : 34, t, sc ? 32 : 34, b);
    // These positions must stay in step with the captions below, which are placed by hand inside
    // each column.
    for (double x : {sc ? 110.0 : 114.0, sc ? 116.0 : 120.0, sc ? 131.0 : 136.0, sc ? 153.0 : 158.0, 164.0, 189.0})
        d.Linea(x, t, x, b);
    if (!d.a.DescrizioneEstesa) {
        d.Didascalia(QStringLiteral("Codice"), 12, t + 1);
        d.Didascalia(QStringLiteral("Descrizione"), sc ? 64 : 67, t + 1);
    } else {
        d.Didascalia(QStringLiteral("Descrizione"), sc ? 48 : 50, t + 1);
    }
    d.Didascalia(QStringLiteral("UM"), sc ? 110.5 : 114.5, t + 1);
    d.Didascalia(QStringLiteral("Quantità"), sc ? 118 : 122.5, t + 1);
    d.Didascalia(QStringLiteral("Prezzo"), sc ? 137.5 : 142.5, t + 1);
    d.Didascalia(QStringLiteral("Sc."), 159, t + 1);
    d.Didascalia(QStringLiteral("Importo"), 172, t + 1);
    d.Didascalia(QStringLiteral("IVA"), 189.5, t + 1);
}

// Here the description comes last and takes the space the price columns would use, from 66 to the
// right edge at 190.
void RigheSenzaPrezzi(Disegno& d, double t, double b)
{
    d.Box(0, t, 190, b);
    for (double x : {40.0, 46.0, 66.0})
        d.Linea(x, t, x, b);
    if (!d.a.DescrizioneEstesa)
        d.Didascalia(QStringLiteral("Codice"), 15, t + 1);
    d.Didascalia(QStringLiteral("UM"), 40.5, t + 1);
    d.Didascalia(QStringLiteral("Quantità"), 50, t + 1);
    d.Didascalia(QStringLiteral("Descrizione"), 120, t + 1);
}

// The box ends at 78, leaving a gap before the totals cells, which start at 102. On invoices it
// ends 30 mm below h, 3 mm above the due-dates box.
void RiquadroIVA(Disegno& d, double h)
{
    d.Box(0, h, 78, h + 30);
    for (double x : {8.0, 39.0, 47.0})
        d.Linea(x, h, x, h + 30);
    d.Didascalia(QStringLiteral("Cod."), 1, h + 1);
    d.Didascalia(QStringLiteral("Imponibile"), 9, h + 1);
    d.Didascalia(QStringLiteral("%"), 42, h + 1);
    d.Didascalia(QStringLiteral("Imposta"), 48, h + 1);
}

void RiquadroScadenze(Disegno& d, double h)
{
    d.Box(0, h, 78, h + 20);
    d.Linea(39, h, 39, h + 20);
    d.Didascalia(QStringLiteral("Scadenza"), 1, h + 1);
    d.Didascalia(QStringLiteral("Importo"), 42, h + 1);
}

// A plain number as the system writes it: no trailing zeros.
QString Percentuale(double p) { return QLocale::system().toString(p, 'g', 15); }

// The totals cells of invoices (rows 10 mm high, with stamp duty, withholding and goods
// collection) and of accompanying invoices (9 mm, without withholding and collection, with the
// stamp duty only when the document has it).
void Totali(Disegno& d, double f, bool fattura)
{
    // Four rows of this height make the right-hand column. Before any shortening, an invoice runs
    // from 183 to 223 and an accompanying invoice from 158 to 194, just above its transport box at
    // 196.
    const double h = fattura ? 10 : 9;
    const bool ritenuta = fattura && d.a.Ritenuta != 0;
    const bool ritiro = fattura && d.a.RitiroMerce;
    d.Box(164, f, 195, f + 4 * h);
    for (int k = 1; k <= 3; ++k)
        d.Linea(164, f + k * h, 195, f + k * h);
    // Without a customary discount the first row has only the net goods cell on the right.
    if (d.a.ScontoAbituale) {
        d.Box(102, f, 164, f + h);
        d.Linea(133, f, 133, f + h);
    }
    d.Box(102, f + h, 164, f + 2 * h);
    d.Linea(133, f + h, 133, f + 2 * h);
    const bool bolli = fattura || d.a.Bolli;
    if (bolli)
        d.Box(133, f + 2 * h, 164, f + 3 * h);
    // The first box appears when either withholding or collection is needed, the second only when
    // both are. The fixed 30 equals three rows, because both flags require an invoice, whose rows
    // are 10 mm high. With f at 183 the boxes span 213 to 223 and 223 to 233.
    if (ritenuta || ritiro)
        d.Box(102, f + 30, 164, f + 40);
    if (ritenuta && ritiro)
        d.Box(102, f + 40, 164, f + 50);
    d.Didascalia(QStringLiteral("Netto merce"), 165, f + 1);
    if (d.a.ScontoAbituale) {
        d.Didascalia(QStringLiteral("Totale merce"), 103, f + 1);
        d.Didascalia(QStringLiteral("% Sconto"), 134, f + 1);
    }
    d.Didascalia(QStringLiteral("Trasporto/Imballo"), 103, f + h + 1);
    d.Didascalia(QStringLiteral("Spese banca"), 134, f + h + 1);
    d.Didascalia(QStringLiteral("Totale spese"), 165, f + h + 1);
    if (bolli)
        d.Didascalia(QStringLiteral("Spese bolli"), 134, f + 2 * h + 1);
    d.Didascalia(QStringLiteral("I.V.A."), 165, f + 2 * h + 1);
    // With withholding the last cell holds the amount left to pay, so its caption changes with it.
    d.Didascalia((ritenuta ? QStringLiteral("Netto a pagare ") : QStringLiteral("Totale fattura ")) + d.Moneta(), 165, f + 3 * h + 1);
    // Withholding takes the upper box when both are present, pushing the collection caption 10 mm
    // down; alone, collection uses the upper box.
    if (ritiro)
        d.Didascalia(QStringLiteral("Data e ora del ritiro - Firma"), 103, ritenuta ? f + 41 : f + 31);
    if (ritenuta)
        d.Didascalia(QStringLiteral("Ritenuta d'acconto ") + Percentuale(d.a.Ritenuta) + QStringLiteral("%"), 103, f + 31);
}

// The transport cells of delivery notes (larga false) and accompanying invoices.
void Trasporto(Disegno& d, double f, bool fattAcc)
{
    const double w = fattAcc ? 195 : 190;
    // Offsets of the three inner row lines. Accompanying invoices get rows of 9, 9, 12 and 12 mm,
    // 42 in all; delivery notes get 10, 10, 15 and 15, 50 in all.
    const double r1 = fattAcc ? 9 : 10, r2 = fattAcc ? 18 : 20, r3 = fattAcc ? 30 : 35;
    d.Box(0, f, w, f + (fattAcc ? 42 : 50));
    for (double y : {r1, r2, r3})
        d.Linea(0, f + y, w, f + y);
    // The separators differ by row: 95 and 145 cross the first two, 40 only the first, 125 only
    // the second and 135 only the third. The last row is a single cell for notes.
    d.Linea(40, f, 40, f + r1);
    d.Linea(95, f, 95, f + r2);
    d.Linea(145, f, 145, f + r2);
    d.Linea(125, f + r1, 125, f + r2);
    d.Linea(135, f + r2, 135, f + r3);
    const double y1 = f + 1, y2 = f + r1 + 1, y3 = f + r2 + 1, y4 = f + r3 + 1;
    d.Didascalia(QStringLiteral("Trasporto a cura del"), 1, y1);
    d.Didascalia(QStringLiteral("Causale del trasporto"), 41, y1);
    d.Didascalia(QStringLiteral("Inizio trasporto"), 96, y1);
    d.Didascalia(QStringLiteral("Firma del conducente"), 146, y1);
    d.Didascalia(QStringLiteral("Aspetto esteriore dei beni"), 1, y2);
    d.Didascalia(QStringLiteral("Peso"), 96, y2);
    d.Didascalia(QStringLiteral("Numero colli"), 126, y2);
    d.Didascalia(QStringLiteral("Firma del destinatario"), 146, y2);
    d.Didascalia(QStringLiteral("Vettori"), 1, y3);
    d.Didascalia(QStringLiteral("Data e ora del ritiro - Firma"), 136, y3);
    d.Didascalia(QStringLiteral("Annotazioni - variazioni"), 1, y4);
}

void TestataFattura(Disegno& d)
{
    // A number printed with its year needs a wider cell. Moving the separators at 140 and 165 to
    // 129 and 154 widens it from 15 to 26 mm; the date keeps its 25 mm and the page cell at 180
    // does not move.
    const double m = d.a.NumeroConAnno ? -11 : 0;
    d.Box(100, 0, 195, 35);
    d.Didascalia(QStringLiteral("Destinatario"), 101, 1);
    d.Box(0, 40, 195, 74);
    d.Linea(0, 50, 195, 50);
    d.Linea(0, 60, 195, 60);
    d.Linea(50, 40, 50, 50);
    if (d.a.CodiceFiscale)
        d.Linea(100, 40, 100, 50);
    d.Linea(140 + m, 40, 140 + m, 50);
    d.Linea(165 + m, 40, 165 + m, 50);
    d.Linea(180, 40, 180, 50);
    d.Didascalia(QStringLiteral("Partita I.V.A."), 1, 41);
    if (d.a.CodiceFiscale)
        d.Didascalia(QStringLiteral("Codice fiscale"), 51, 41);
    d.Didascalia(QStringLiteral("Data fattura"), 141 + m, 41);
    d.Didascalia(QStringLiteral("N. fattura"), 166 + m, 41);
    d.Didascalia(QStringLiteral("Pagina"), 181, 41);
    d.Didascalia(QStringLiteral("Condizioni di pagamento"), 1, 51);
    d.Didascalia(QStringLiteral("Banca di appoggio"), 1, 61);
    // The two bank codes are stacked at the right of the last header row, 4 mm apart.
    if (d.a.CoordinateBancarie) {
        d.Didascalia(QStringLiteral("ABI"), 173, 65);
        d.Didascalia(QStringLiteral("CAB"), 173, 69);
    }
}

void TestataFattAcc(Disegno& d)
{
    // The date and number separators move left by 6 and the page separator right by 5, so the
    // number cell grows from 15 to 26 mm while the page cell shrinks from 20 to 15.
    const double m = d.a.NumeroConAnno ? -6 : 0, n = d.a.NumeroConAnno ? 5 : 0;
    d.Box(100, 15, 195, 40);
    d.Didascalia(QStringLiteral("Destinatario/Intestazione fattura"), 101, 16);
    d.Box(0, 15, 95, 40);
    d.Didascalia(QStringLiteral("Destinazione merce"), 1, 16);
    d.Box(0, 42, 195, 73);
    d.Linea(0, 51, 195, 51);
    d.Linea(0, 60, 195, 60);
    // The line at 95 stays even without a tax code, since it also opens the Porto cell.
    for (double x : {50.0, 95.0, 135 + m, 160 + m, 175 + n})
        d.Linea(x, 42, x, 51);
    d.Didascalia(QStringLiteral("Partita I.V.A."), 1, 43);
    if (d.a.CodiceFiscale)
        d.Didascalia(QStringLiteral("Codice fiscale"), 51, 43);
    d.Didascalia(QStringLiteral("Porto"), 96, 43);
    d.Didascalia(QStringLiteral("Data fattura"), 136 + m, 43);
    d.Didascalia(QStringLiteral("N. fatt."), 161 + m, 43);
    d.Didascalia(QStringLiteral("Pagina"), 176 + n, 43);
    d.Didascalia(QStringLiteral("Condizioni di pagamento"), 1, 52);
    d.Didascalia(QStringLiteral("Banca di appoggio"), 1, 61);
}

QString IdParte(const Disegno& d) { return d.a.PartitaIva ? QStringLiteral("Partita I.V.A.") : QStringLiteral("Codice fiscale"); }

void TestataDdt(Disegno& d)
{
    d.Box(100, 15, 190, 50);
    d.Didascalia(QStringLiteral("Destinatario/Intestazione fattura"), 101, 16);
    d.Box(0, 15, 90, 50);
    d.Didascalia(QStringLiteral("Destinazione merce"), 1, 16);
    d.Box(0, 55, 190, 65);
    for (double x : {50.0, 135.0, 160.0, 175.0})
        d.Linea(x, 55, x, 65);
    d.Didascalia(IdParte(d), 1, 56);
    d.Didascalia(QStringLiteral("Porto"), 51, 56);
    d.Didascalia(QStringLiteral("Data d.d.t."), 136, 56);
    d.Didascalia(QStringLiteral("N. d.d.t."), 161, 56);
    d.Didascalia(QStringLiteral("Pagina"), 176, 56);
}

// Quotes, generic documents and customer orders.
void TestataGenerica(Disegno& d, const QString& tipo)
{
    // The three kinds share this grid with small changes: customer orders widen the number cell
    // from 15 to 18 mm, and quotes split the second row at 165 for a fax cell.
    const bool oc = tipo == u"OC", p = tipo == u"P_";
    d.Box(100, 0, 195, 35);
    d.Didascalia(QStringLiteral("Destinatario"), 101, 1);
    d.Box(0, 40, 195, 70);
    d.Linea(0, 50, 195, 50);
    d.Linea(0, 60, 195, 60);
    for (double x : {50.0, 140.0, 165.0, oc ? 183.0 : 180.0})
        d.Linea(x, 40, x, 50);
    if (p)
        d.Linea(165, 50, 165, 60);
    d.Didascalia(IdParte(d), 1, 41);
    d.Didascalia(QStringLiteral("Telefono"), 51, 41);
    QString data = QStringLiteral("Data"), numero = QStringLiteral("N.");
    if (oc) {
        data = QStringLiteral("Data ordine");
        numero = QStringLiteral("N. ord.");
    } else if (p && !d.a.PreventivoPersonalizzato) {
        data = QStringLiteral("Data preventivo");
        numero = QStringLiteral("N. prev.");
    }
    d.Didascalia(data, 141, 41);
    d.Didascalia(numero, 166, 41);
    d.Didascalia(QStringLiteral("Pagina"), oc ? 184 : 181, 41);
    d.Didascalia(QStringLiteral("Consegna prevista"), 1, 51);
    if (p)
        d.Didascalia(QStringLiteral("Fax"), 166, 51);
    d.Didascalia(QStringLiteral("Validità offerta"), 1, 61);
}

// There is no line at 60 here, so the carriers cell takes the full height from 50 to 70.
void TestataOrdineFornitore(Disegno& d)
{
    d.Box(100, 0, 195, 35);
    d.Didascalia(QStringLiteral("Fornitore"), 101, 1);
    d.Box(0, 40, 195, 70);
    d.Linea(0, 50, 195, 50);
    for (double x : {140.0, 165.0, 180.0})
        d.Linea(x, 40, x, 50);
    d.Didascalia(QStringLiteral("Data ordine"), 141, 41);
    d.Didascalia(QStringLiteral("N. ord."), 166, 41);
    d.Didascalia(QStringLiteral("Pagina"), 181, 41);
    d.Didascalia(QStringLiteral("Vettori"), 1, 51);
}

void PiedeGenerico(Disegno& d, const QString& tipo, double f)
{
    const bool p = tipo == u"P_";
    d.Box(0, f, 195, f + 45);
    d.Linea(0, f + 10, 195, f + 10);
    d.Linea(164, f + 20, 195, f + 20);
    d.Linea(0, f + 24, 164, f + 24);
    // On quotes the vertical line stops below the three totals cells, so the acceptance area that
    // starts at 136 extends under them to the right edge. Elsewhere it runs to the bottom and
    // leaves a separate cell under the totals, where customer orders may carry the signature
    // caption.
    d.Linea(164, f, 164, f + (p ? 30 : 45));
    d.Linea(164, f + 30, 195, f + 30);
    if (p)
        d.Linea(136, f + 24, 136, f + 45);
    d.Didascalia(QStringLiteral("Condizioni di pagamento"), 1, f + 1);
    d.Didascalia(QStringLiteral("Banca di appoggio"), 1, f + 11);
    d.Didascalia(QStringLiteral("Note"), 1, f + 25);
    d.Didascalia(QStringLiteral("Netto merce"), 165, f + 1);
    d.Didascalia(QStringLiteral("I.V.A."), 165, f + 11);
    d.Didascalia((tipo == u"OF" ? QStringLiteral("Totale ordine ") : QStringLiteral("Totale ")) + d.Moneta(), 165, f + 21);
    if (tipo == u"OC" && d.a.FirmaAccettazione)
        d.Didascalia(QStringLiteral("Firma per accettazione"), 165, f + 31);
    if (p) {
        d.Didascalia(QStringLiteral("Timbro e firma"), 137, f + 25);
        // The line height is that of the caption font, because the caption just before has already
        // set it.
        d.Didascalia(QStringLiteral("per accettazione"), 137, f + 25 + d.s.AltezzaRiga());
    }
}

}  // namespace

// Shared by the outline and by code that must place rows inside it. Only the bottom moves: for
// "F_" with accorciare 10 the band is 77 to 170 and the VAT box starts at 173, keeping the 3 mm
// gap. An unlisted kind gets the generic band.
Fascia FasciaRighe(const QString& tipo, int accorciare)
{
    if (tipo == u"F_")
        return {77, 180.0 - accorciare};
    if (tipo == u"FA")
        return {75, 156.0 - accorciare};
    if (tipo == u"B_")
        return {68, 185.0 - accorciare};
    return {73, 180.0 - accorciare};
}

void DisegnaModulo(Stampante& s, const QString& tipo, const ArgomentiDisegno& a)
{
    static const QStringList tipi = {QStringLiteral("F_"), QStringLiteral("FA"), QStringLiteral("B_"), QStringLiteral("P_"),
                                     QStringLiteral("D1"), QStringLiteral("OC"), QStringLiteral("OF")};
    // Checked before touching the printer, because the last branch below would otherwise draw any
    // unknown kind as a generic document.
    if (!tipi.contains(tipo))
        return;
    const double spessore = s.SpessoreLinea();
    // A printer dot taken at 300 dots per inch.
    s.ImpostaSpessoreLinea(a.Spessore * 25.4 / 300);
    Disegno d(s, a);
    const Fascia r = FasciaRighe(tipo, a.Accorciare);
    const double A = a.Accorciare;
    if (tipo == u"F_") {
        // A credit note differs from an invoice only in its title, which is longer and therefore
        // smaller and further left.
        if (a.NotaAccredito) {
            d.Punti(16);
            d.Testo(QStringLiteral("NOTA DI ACCREDITO"), 20, 15);
        } else {
            d.Punti(20);
            d.Testo(QStringLiteral("FATTURA"), 40, 15);
        }
        TestataFattura(d);
        RigheConPrezzi(d, r.inizio, r.fine);
        RiquadroIVA(d, 183 - A);
        Totali(d, 183 - A, true);
        if (a.StampaScadenze)
            RiquadroScadenze(d, 216 - A);
    } else if (tipo == u"FA") {
        // The title starts at 100, so a limit of 95 keeps it within the right edge at 195.
        d.AdattaTitolo(a.Titolo, 95);
        d.Testo(a.Titolo, 100, 0);
        TestataFattAcc(d);
        RigheConPrezzi(d, r.inizio, r.fine);
        RiquadroIVA(d, 158 - A);
        Totali(d, 158 - A, false);
        Trasporto(d, 196 - A, true);
    } else if (tipo == u"B_") {
        d.Punti(15);
        d.Testo(QStringLiteral("DOCUMENTO DI TRASPORTO"), 100, 0);
        d.Punti(9);
        d.Testo(QStringLiteral("(D.P.R. 472 del 14/08/1996)"), 118, 6);
        TestataDdt(d);
        if (a.PrezziDdt)
            RigheConPrezzi(d, r.inizio, r.fine);
        else
            RigheSenzaPrezzi(d, r.inizio, r.fine);
        Trasporto(d, 188 - A, false);
    } else {
        const double w = d.AdattaTitolo(a.Titolo, 80);
        // Centres the title on 50. With a width up to 80 it stays between 10 and 90, clear of the
        // recipient box at 100.
        d.Testo(a.Titolo, 50 - w / 2, 15);
        if (tipo == u"OF")
            TestataOrdineFornitore(d);
        else
            TestataGenerica(d, tipo);
        RigheConPrezzi(d, r.inizio, r.fine);
        PiedeGenerico(d, tipo, 183 - A);
    }
    s.ImpostaSpessoreLinea(spessore);
}

void CalcolaDimensioniImmagine(int larghezzaPixel, int altezzaPixel, int dpi, double& larghezza, double& altezza)
{
    // The cast keeps the division from truncating: 100 pixels at 300 dpi would give 0 with
    // integers. 600 pixels at 300 dpi are 2 inches, or 50.8 mm.
    larghezza = double(larghezzaPixel) / dpi * 25.4;
    altezza = double(altezzaPixel) / dpi * 25.4;
}

}  // namespace DisegnoModuli
