// The print layouts the template carries: one row per datum ('T') and per rows column ('R') of
// each document kind, and the rows band of each kind. The renderers expect exactly these
// ordinals in this order. Positions are millimetres from the kind's margins; both sets start
// equal and are placed inside the boxes the program draws, the user moves the first set to fit
// a pre-printed form.
#include "core/Schema.h"

namespace Schema {

namespace {

// One positioned datum of a document kind. The lists below fill it by position in braces, so a
// field added or moved here shifts the meaning of their values; a new one belongs at the end with
// a default, as fuoriSet2 has, so that shorter initialisers still compile.
struct Dato {
    // Becomes NumeroOrdine, part of the table's primary key with the document kind and 'T', so it
    // must not repeat within one kind. The same number may stand for another datum in another
    // kind.
    int ordine;
    const char* descrizione;
    bool numerico;
    double x, y;
    // Written to both Lung and Lung2, as x and y go to both sets.
    int lung;
    bool fine;  // printed once after the rows (moved up by the print shortening)
    // A datum not in use still gets its row, flagged "N", so that it can be switched on later
    // without inserting anything.
    bool inUso;
    bool fuoriSet2 = false;  // not in use on the drawn form unless an option puts it there
};

// One column of the rows band. It has no ordinal: RigheStampaPersonalizzata numbers the columns
// 100, 200, 300 by their place in the list, so an entry inserted in the middle renumbers those
// after it. New columns go last unless the renderers change too.
struct ColonnaRighe {
    const char* descrizione;
    double x;
    int lung;
    bool inUso;
};

constexpr bool N = true;   // numeric datum
constexpr bool TX = false; // text datum
// Value for the field fine: FINE is stored as "F" and INIZIO as "I" in InizioFine.
constexpr bool FINE = true;
constexpr bool INIZIO = false;
constexpr bool SI = true;
constexpr bool NO = false;

// The descriptions contain accented letters such as those of "città" and "Quantità", held as UTF-8
// bytes; a Latin-1 conversion would turn each of them into two wrong characters.
QString S(const char* t) { return QString::fromUtf8(t); }

// Four VAT summary lines: code, taxable amount, rate and tax of each.
void RiepilogoIva(QList<Dato>& d, double y, double passo)
{
    // Dato keeps the bare pointer and copies no text. That works because these are string
    // literals, which live as long as the program; text built at run time would leave the pointer
    // dangling.
    static const char* codice[] = {"Codice I.V.A. riga 1", "Codice I.V.A. riga 2", "Codice I.V.A. riga 3", "Codice I.V.A. riga 4"};
    static const char* imponibile[] = {"Imponibile riga 1", "Imponibile riga 2", "Imponibile riga 3", "Imponibile riga 4"};
    static const char* aliquota[] = {"Aliquota riga 1", "Aliquota riga 2", "Aliquota riga 3", "Aliquota riga 4"};
    static const char* imposta[] = {"Imposta riga 1", "Imposta riga 2", "Imposta riga 3", "Imposta riga 4"};
    for (int k = 0; k < 4; ++k) {
        // With y 189 and passo 5 the four lines fall at 189, 194, 199 and 204 mm.
        const double yk = y + k * passo;
        d << Dato{2100 + 400 * k, codice[k], N, 1, yk, 3, FINE, SI} << Dato{2200 + 400 * k, imponibile[k], N, 9, yk, 12, FINE, SI}
          << Dato{2300 + 400 * k, aliquota[k], N, 39.5, yk, 4, FINE, SI} << Dato{2400 + 400 * k, imposta[k], N, 48, yk, 12, FINE, SI};
    }
}

// Four due dates: date and amount of each. On the drawn form their box exists only with the
// option "Stampa scadenze", which also puts them in use.
void Scadenze(QList<Dato>& d, double y, double passo, bool inUso)
{
    // Same arrangement as in RiepilogoIva: literals indexed by k, of which Dato stores the
    // pointer.
    static const char* data[] = {"Data scadenza 1", "Data scadenza 2", "Data scadenza 3", "Data scadenza 4"};
    static const char* importo[] = {"Importo scadenza 1", "Importo scadenza 2", "Importo scadenza 3", "Importo scadenza 4"};
    // Dates take 3700, 3900, 4100, 4300 and amounts 3800, 4000, 4200, 4400, so callers continue
    // from 4500. The closing true is fuoriSet2: with inUso SI the row is stored as in use in the
    // first set and not in use in the second.
    for (int k = 0; k < 4; ++k)
        d << Dato{3700 + 200 * k, data[k], TX, 1, y + k * passo, 10, FINE, inUso, true}
          << Dato{3800 + 200 * k, importo[k], N, 42, y + k * passo, 12, FINE, inUso, true};
}

// Data of the invoice, kind "F_". The fixed list stops at 2050 because the two shared blocks take
// 2100 to 4400; what follows them starts at 4500.
QList<Dato> DatiFattura()
{
    // Some entries are alternatives sharing one position, of which one is in use: 1600 and 1700
    // both sit at 165, 208, and 2000 and 2050 at 165, 218. Turning on the second without turning
    // off or moving the first would print one over the other.
    QList<Dato> d = {
        {0, "Ragione sociale", TX, 102, 6, 40, INIZIO, SI},
        {100, "Ragione sociale (seconda riga)", TX, 102, 11, 40, INIZIO, SI},
        {200, "Indirizzo", TX, 102, 16, 40, INIZIO, SI},
        {250, "Indirizzo (seconda riga)", TX, 102, 21, 40, INIZIO, SI},
        {300, "CAP, città e provincia", TX, 102, 26, 40, INIZIO, SI},
        {350, "Tipo cliente", TX, 102, 31, 20, INIZIO, SI},
        {400, "Partita I.V.A.", TX, 2, 45, 16, INIZIO, SI},
        {500, "Codice fiscale", TX, 51, 45, 16, INIZIO, SI},
        {700, "Data fattura", TX, 141, 45, 10, INIZIO, SI},
        {800, "Numero fattura", N, 166, 45, 6, INIZIO, SI},
        {900, "Numero pagina", N, 183, 45, 2, INIZIO, SI},
        {1000, "Condizioni di pagamento", TX, 2, 55, 60, INIZIO, SI},
        {1100, "Banca di appoggio", TX, 2, 65, 60, INIZIO, SI},
        {1150, "Banca di appoggio (seconda riga)", TX, 2, 69, 60, INIZIO, SI},
        {1168, "ABI", TX, 181, 65, 5, INIZIO, SI},
        {1185, "CAB", TX, 181, 69, 5, INIZIO, SI},
        {1200, "Totale merce", N, 103, 188, 12, FINE, SI},
        {1230, "Percentuale sconto", N, 134, 188, 6, FINE, SI},
        {1270, "Netto merce", N, 165, 188, 12, FINE, SI},
        {1300, "Spese trasporto e imballo", N, 103, 198, 12, FINE, SI},
        {1400, "Spese banca", N, 134, 198, 12, FINE, SI},
        {1500, "Totale spese", N, 165, 198, 12, FINE, SI},
        {1600, "Totale I.V.A.", N, 165, 208, 12, FINE, SI},
        {1650, "Spese bolli", N, 134, 208, 12, FINE, SI},
        {1700, "Totale I.V.A. e bolli", N, 165, 208, 12, FINE, NO},
        {1800, "Percentuale ritenuta d'acconto", N, 103, 218, 5, FINE, NO},
        {1900, "Importo ritenuta d'acconto", N, 134, 218, 12, FINE, SI},
        {2000, "Netto a pagare", N, 165, 218, 12, FINE, SI},
        {2050, "Totale fattura", N, 165, 218, 12, FINE, NO},
    };
    // The appended blocks come in rising ordinal order, which keeps the whole list sorted.
    RiepilogoIva(d, 189, 5);
    // Lines at 221, 224.5, 228 and 231.5 mm.
    Scadenze(d, 221, 3.5, SI);
    d << Dato{4500, "Titolo documento", TX, 40, 15, 20, INIZIO, NO} << Dato{4600, "Nome moneta", TX, 165, 214, 5, FINE, NO}
      << Dato{4700, "Totale in altra moneta", N, 165, 228, 14, FINE, NO};
    return d;
}

// Data of the accompanying invoice, kind "FA". Several ordinals differ in meaning from the plain
// invoice: 400 is the destination's name here and the VAT number there, and 4500 is a transport
// flag here and the document title there.
QList<Dato> DatiFattAcc()
{
    QList<Dato> d = {
        {0, "Ragione sociale", TX, 102, 20, 40, INIZIO, SI},
        {100, "Ragione sociale (seconda riga)", TX, 102, 24, 40, INIZIO, SI},
        {200, "Indirizzo", TX, 102, 28, 40, INIZIO, SI},
        {250, "Indirizzo (seconda riga)", TX, 102, 32, 40, INIZIO, SI},
        {300, "CAP, città e provincia", TX, 102, 36, 40, INIZIO, SI},
        {400, "Destinazione: ragione sociale", TX, 2, 20, 40, INIZIO, SI},
        {450, "Destinazione: ragione sociale (seconda riga)", TX, 2, 24, 40, INIZIO, SI},
        {500, "Destinazione: indirizzo", TX, 2, 28, 40, INIZIO, SI},
        {525, "Destinazione: indirizzo (seconda riga)", TX, 2, 32, 40, INIZIO, SI},
        {550, "Destinazione: CAP, città e provincia", TX, 2, 36, 40, INIZIO, SI},
        {680, "Partita I.V.A.", TX, 2, 47, 16, INIZIO, SI},
        {690, "Codice fiscale", TX, 51, 47, 16, INIZIO, SI},
        {700, "Data fattura", TX, 136, 47, 10, INIZIO, SI},
        {800, "Numero fattura", N, 161, 47, 6, INIZIO, SI},
        {900, "Numero pagina", N, 184, 47, 2, INIZIO, SI},
        {1000, "Condizioni di pagamento", TX, 2, 56, 60, INIZIO, SI},
        {1100, "Banca di appoggio", TX, 2, 65, 60, INIZIO, SI},
        {1150, "Banca di appoggio (seconda riga)", TX, 2, 69, 60, INIZIO, SI},
        {1200, "Totale merce", N, 103, 163, 12, FINE, SI},
        {1230, "Percentuale sconto", N, 134, 163, 6, FINE, SI},
        {1270, "Netto merce", N, 165, 163, 12, FINE, SI},
        {1300, "Spese trasporto e imballo", N, 103, 172, 12, FINE, SI},
        {1400, "Spese banca", N, 134, 172, 12, FINE, SI},
        {1500, "Totale spese", N, 165, 172, 12, FINE, SI},
        {1600, "Totale I.V.A.", N, 165, 181, 12, FINE, SI},
        {1700, "Totale I.V.A. (ripetuto)", N, 165, 181, 12, FINE, NO},
        {2000, "Totale fattura", N, 165, 190, 12, FINE, SI},
    };
    // The first VAT line starts one millimetre below the totals at 163, just as the invoice has
    // 189 against 188.
    RiepilogoIva(d, 164, 5);
    Scadenze(d, 0, 0, NO);  // no due-dates box on this form
    // The three one-character marks 4500 to 4700 and the text 4800 share position 2, 201. The text
    // is in use and the marks are off, so they do not overprint until the user changes the layout.
    d << Dato{4500, "Trasporto a cura del mittente", TX, 2, 201, 1, FINE, NO}
      << Dato{4600, "Trasporto a cura del destinatario", TX, 2, 201, 1, FINE, NO}
      << Dato{4700, "Trasporto a cura del vettore", TX, 2, 201, 1, FINE, NO}
      << Dato{4800, "Trasporto a cura del", TX, 2, 201, 12, FINE, SI}
      << Dato{4900, "Causale del trasporto", TX, 41, 201, 30, FINE, SI}
      << Dato{5000, "Porto", TX, 97, 47, 20, INIZIO, SI}
      << Dato{5100, "Data inizio trasporto", TX, 96, 201, 10, FINE, SI}
      << Dato{5200, "Ora inizio trasporto", TX, 120, 201, 5, FINE, SI}
      << Dato{5300, "Vettore", TX, 2, 219, 60, FINE, SI}
      << Dato{5400, "Vettore (seconda riga)", TX, 2, 223, 60, FINE, SI}
      << Dato{5500, "Aspetto esteriore dei beni", TX, 2, 210, 40, FINE, SI}
      << Dato{5600, "Peso", N, 96, 210, 8, FINE, SI}
      << Dato{5700, "Numero colli", N, 126, 210, 5, FINE, SI}
      << Dato{5800, "Tipo documento di trasporto", TX, 146, 201, 10, FINE, NO}
      << Dato{5900, "Nome moneta", TX, 165, 186, 5, FINE, NO}
      << Dato{6000, "Totale in altra moneta", N, 165, 194, 14, FINE, NO};
    return d;
}

// Data of the delivery note, kind "B_". It appends neither shared block: its own ordinals 2100 to
// 2400 hold the carrier, appearance, weight and packages, and would clash with those of
// RiepilogoIva.
QList<Dato> DatiBolla()
{
    return {
        {100, "Ragione sociale", TX, 102, 21, 40, INIZIO, SI},
        {200, "Ragione sociale (seconda riga)", TX, 102, 26, 40, INIZIO, SI},
        {300, "Indirizzo", TX, 102, 31, 40, INIZIO, SI},
        {350, "Indirizzo (seconda riga)", TX, 102, 36, 40, INIZIO, SI},
        {400, "CAP, città e provincia", TX, 102, 41, 40, INIZIO, SI},
        {450, "Tipo cliente", TX, 102, 46, 20, INIZIO, SI},
        {500, "Destinazione: ragione sociale", TX, 2, 21, 40, INIZIO, SI},
        {600, "Destinazione: ragione sociale (seconda riga)", TX, 2, 26, 40, INIZIO, SI},
        {700, "Destinazione: indirizzo", TX, 2, 31, 40, INIZIO, SI},
        {750, "Destinazione: indirizzo (seconda riga)", TX, 2, 36, 40, INIZIO, SI},
        {800, "Destinazione: CAP, città e provincia", TX, 2, 41, 40, INIZIO, SI},
        {900, "Partita I.V.A. o codice fiscale", TX, 2, 60, 16, INIZIO, SI},
        {1000, "Data d.d.t.", TX, 136, 60, 10, INIZIO, SI},
        {1100, "Numero d.d.t.", N, 161, 60, 6, INIZIO, SI},
        {1200, "Numero pagina", N, 177, 60, 2, INIZIO, SI},
        {1300, "Trasporto a cura del mittente", TX, 2, 193, 1, FINE, NO},
        {1400, "Trasporto a cura del destinatario", TX, 2, 193, 1, FINE, NO},
        {1500, "Trasporto a cura del vettore", TX, 2, 193, 1, FINE, NO},
        {1600, "Trasporto a cura del", TX, 2, 193, 12, FINE, SI},
        {1700, "Causale del trasporto", TX, 41, 193, 30, FINE, SI},
        {1750, "Porto", TX, 51, 60, 30, INIZIO, SI},
        {1800, "Data inizio trasporto", TX, 96, 193, 10, FINE, SI},
        {1900, "Ora inizio trasporto", TX, 120, 193, 5, FINE, SI},
        {2000, "Vettore", TX, 2, 213, 60, FINE, SI},
        {2100, "Vettore (seconda riga)", TX, 2, 217, 60, FINE, SI},
        {2200, "Aspetto esteriore dei beni", TX, 2, 203, 40, FINE, SI},
        {2300, "Peso", N, 96, 203, 10, FINE, SI},
        {2400, "Numero colli", N, 126, 203, 5, FINE, SI},
        {2430, "Annotazioni (prima riga)", TX, 2, 228, 80, FINE, SI},
        {2460, "Annotazioni (seconda riga)", TX, 2, 232, 80, FINE, SI},
        {2500, "Tipo documento di trasporto", TX, 146, 193, 14, FINE, NO},
    };
}

// Quotes, generic documents and customer orders; supplier orders change the lines noted.
QList<Dato> DatiPreventivo(const char* tipo)
{
    // qstrcmp compares the characters; comparing the pointers would depend on how the compiler
    // stores equal literals. "D1" matches none of the three and so takes the customer-side
    // branches without the fax line.
    const bool preventivo = qstrcmp(tipo, "P_") == 0;
    const bool ordineCliente = qstrcmp(tipo, "OC") == 0;
    const bool ordineFornitore = qstrcmp(tipo, "OF") == 0;
    QList<Dato> d = {
        {0, "Ragione sociale", TX, 102, 6, 40, INIZIO, SI},
        {100, "Ragione sociale (seconda riga)", TX, 102, 11, 40, INIZIO, SI},
        {200, "Indirizzo", TX, 102, 16, 40, INIZIO, SI},
        {250, "Indirizzo (seconda riga)", TX, 102, 21, 40, INIZIO, SI},
        {300, "CAP, città e provincia", TX, 102, 26, 40, INIZIO, SI},
    };
    // A supplier order gets no rows 400 and 450 at all, rather than rows switched off.
    if (!ordineFornitore)
        d << Dato{400, "Partita I.V.A. o codice fiscale", TX, 2, 45, 16, INIZIO, SI}
          << Dato{450, "Telefoni ed e-mail", TX, 51, 45, 40, INIZIO, SI};
    // The page number stands 3 mm further right on customer orders. Both choices are written as
    // doubles because a conditional between two integers would be a narrowing conversion inside
    // the braces, which C++ rejects.
    d << Dato{700, "Data", TX, 141, 45, 10, INIZIO, SI} << Dato{800, "Numero", N, 166, 45, 6, INIZIO, SI}
      << Dato{900, "Numero pagina", N, ordineCliente ? 186.0 : 183.0, 45, 2, INIZIO, SI}
      << Dato{1000, "Condizioni di pagamento", TX, 2, 188, 60, FINE, SI}
      << Dato{1100, "Banca di appoggio", TX, 2, 198, 60, FINE, SI}
      << Dato{1105, "Banca di appoggio (seconda riga)", TX, 2, 202, 60, FINE, SI};
    // Ordinals 1110 and 1120 are shared by the two branches with different meanings: carrier lines
    // for a supplier order, expected delivery and offer validity for the others. A reader must
    // know the kind before interpreting them.
    if (ordineFornitore) {
        d << Dato{1110, "Vettore", TX, 2, 56, 60, INIZIO, SI} << Dato{1120, "Vettore (seconda riga)", TX, 2, 61, 60, INIZIO, SI};
    } else {
        d << Dato{1110, "Consegna prevista", TX, 2, 55, 60, INIZIO, SI};
        // The fax line exists for quotes alone; 1115 is placed between its neighbours so the list
        // stays in ordinal order.
        if (preventivo) d << Dato{1115, "Fax", TX, 166, 55, 15, INIZIO, SI};
        d << Dato{1120, "Validità offerta", TX, 2, 65, 60, INIZIO, SI};
    }
    d << Dato{1130, "Note (prima riga)", TX, 2, 212, 60, FINE, SI} << Dato{1140, "Note (seconda riga)", TX, 2, 216, 60, FINE, SI}
      << Dato{1150, "Note (terza riga)", TX, 2, 220, 60, FINE, SI} << Dato{1200, "Netto merce", N, 165, 188, 12, FINE, SI}
      << Dato{1600, "Totale I.V.A.", N, 165, 198, 12, FINE, SI} << Dato{2000, "Totale", N, 165, 208, 12, FINE, SI};
    return d;
}

// The rows box with prices: code, quantity, unit, description, price, discount, amount, VAT.
QList<ColonnaRighe> ColonneConPrezzi()
{
    // The order fixes the ordinals: article code 100, quantity 200, up to VAT rate 900. The VAT
    // rate shares x 189.5 with the VAT code and is off, since one of the two fits there.
    return {{"Codice articolo", 1, 16, SI},   {"Quantità", 121, 8, SI}, {"Unità di misura", 114.5, 2, SI},
            {"Descrizione", 35, 0, SI},       {"Prezzo unitario", 137, 10, SI}, {"Sconto", 158.5, 3, SI},
            {"Importo", 165, 12, SI},         {"Codice I.V.A.", 189.5, 2, SI},  {"Aliquota I.V.A.", 189.5, 2, NO}};
}

// The priced columns plus the coded quantity as third entry. From there on ordinals are 100 higher
// than in ColonneConPrezzi: the unit price is 600 here and 500 there.
QList<ColonnaRighe> ColonneFattAcc()
{
    return {{"Codice articolo", 1, 16, SI},  {"Quantità", 121, 8, SI},         {"Quantità codificata", 121, 8, NO},
            {"Unità di misura", 114.5, 2, SI}, {"Descrizione", 35, 0, SI},      {"Prezzo unitario", 137, 10, SI},
            {"Sconto", 158.5, 3, SI},         {"Importo", 165, 12, SI},         {"Codice I.V.A.", 189.5, 2, SI},
            {"Aliquota I.V.A.", 189.5, 2, NO}};
}

// The rows box without prices; the priced columns stay off until the user places them.
QList<ColonnaRighe> ColonneBolla()
{
    // The ten entries keep the order of ColonneFattAcc, so both kinds use the same ordinals; just
    // positions and use differ. Keep the two lists aligned when adding a column.
    return {{"Codice articolo", 1, 16, SI}, {"Quantità", 47, 8, SI},         {"Quantità codificata", 47, 8, NO},
            {"Unità di misura", 40.5, 2, SI}, {"Descrizione", 67, 0, SI},     {"Prezzo unitario", 137, 10, NO},
            {"Sconto", 158.5, 3, NO},       {"Importo", 165, 12, NO},       {"Codice I.V.A.", 189.5, 2, NO},
            {"Aliquota I.V.A.", 189.5, 2, NO}};
}

// A document kind with what both tables need, so that the layout rows and the band rows are built
// from the same list and cover the same kinds.
struct Modulo {
    const char* tipo;
    QList<Dato> dati;
    QList<ColonnaRighe> colonne;
    int inizioRighe, fineRighe;
};

// Builds the list anew at each call, which costs little because the firm's fixed rows are built
// once, in Righe().
QList<Modulo> Moduli()
{
    // The kind is written twice for the last four: the first goes into the table's key, the
    // argument of DatiPreventivo selects the lines. The two must agree, or a kind would be stored
    // with another's layout.
    return {
        {"F_", DatiFattura(), ColonneConPrezzi(), 83, 178}, {"FA", DatiFattAcc(), ColonneFattAcc(), 81, 154},
        {"B_", DatiBolla(), ColonneBolla(), 74, 183},        {"P_", DatiPreventivo("P_"), ColonneConPrezzi(), 79, 178},
        {"D1", DatiPreventivo("D1"), ColonneConPrezzi(), 79, 178}, {"OC", DatiPreventivo("OC"), ColonneConPrezzi(), 79, 178},
        {"OF", DatiPreventivo("OF"), ColonneConPrezzi(), 79, 178},
    };
}

// The flag columns hold one letter rather than 0 and 1.
QString SN(bool b) { return b ? S("S") : S("N"); }

}  // namespace

// Flattens the kinds into rows of fifteen values, the first layout set followed by the second.
RigheFisse RigheStampaPersonalizzata()
{
    RigheFisse f;
    f.tabella = S("StampaPersonalizzata");
    // The values of each row below follow this order by position; a column added or moved here
    // must be changed in both QVariantList lines.
    f.colonne = {S("TipoDocumento"), S("TestataRighe"), S("NumeroOrdine"), S("Descrizione"), S("X"), S("Y"), S("InUso"),
                 S("InizioFine"), S("Lung"), S("X2"), S("Y2"), S("InUso2"), S("InizioFine2"), S("Lung2"), S("Numerico")};
    for (const Modulo& m : Moduli()) {
        for (const Dato& d : m.dati) {
            const QString fine = d.fine ? S("F") : S("I");
            // A due date of the invoice comes out with InUso "S" and InUso2 "N", because inUso is
            // true and fuoriSet2 is too; other data get the same flag in both sets.
            f.righe << QVariantList{S(m.tipo), S("T"), d.ordine, S(d.descrizione), d.x, d.y, SN(d.inUso), fine, d.lung,
                                    d.x, d.y, SN(d.inUso && !d.fuoriSet2), fine, d.lung, SN(d.numerico)};
        }
        // Numbering restarts for each kind. A column 100 does not collide with a datum 100 of the
        // same kind, since 'R' and 'T' are part of the key.
        int ordine = 0;
        for (const ColonnaRighe& c : m.colonne) {
            ordine += 100;
            // Y is 0 because a column has no height of its own; the vertical extent of the rows is
            // stored per kind in StampaPersonalizzata2.
            f.righe << QVariantList{S(m.tipo), S("R"), ordine, S(c.descrizione), c.x, 0.0, SN(c.inUso), S("I"), c.lung,
                                    c.x, 0.0, SN(c.inUso), S("I"), c.lung, S("N")};
        }
    }
    return f;
}

RigheFisse RigheStampaPersonalizzata2()
{
    RigheFisse f;
    f.tabella = S("StampaPersonalizzata2");
    f.colonne = {S("TipoDocumento"), S("InizioRighe"), S("FineRighe"), S("InizioRighe2"), S("FineRighe2")};
    // The band is stored twice, for the first and the second set: "F_" gives 83, 178, 83, 178.
    for (const Modulo& m : Moduli())
        f.righe << QVariantList{S(m.tipo), m.inizioRighe, m.fineRighe, m.inizioRighe, m.fineRighe};
    return f;
}

}  // namespace Schema
