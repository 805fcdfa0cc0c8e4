/*
 * Prints the stock journal as fixed-column text and adds up loads and unloads as the rows go by.
 * Intestazione builds the heading rows and ScriviElencoMovimenti the body; they share no state,
 * but both lay out their columns from the same Opzioni, so a column moved in one has to be moved
 * in the other. The body turns the options into one SQL condition with bound values, reads the
 * rows in the order asked, and closes an article's totals when the code changes. Grand totals
 * follow the last row, with their money value in the full layout.
 */
#include "warehouse/modElencoMovimenti.h"

#include "core/Contesto.h"
#include "core/modRicerche.h"
#include "core/modStampa.h"
#include "core/modTesto.h"
#include "platform/Cursore.h"
#include "platform/Lettura.h"
#include "warehouse/modElencoArticoli.h"
#include "warehouse/modMagazzino.h"

namespace modElencoMovimenti {

using decimale::Numero;
using modMagazzino::Prodotto;
using modMagazzino::Somma;

namespace {

// A Null or unreadable date prints as blank, so the column stays empty and the rest of the row
// keeps its place.
QString Data(const QVariant& v)
{
    const QDate d = v.toDate();
    return v.isNull() || !d.isValid() ? QString() : d.toString(QStringLiteral("dd/MM/yyyy"));
}

// The totals-only option counts just for the summary sorted by code; with the full layout or
// another order it is ignored and the movements are listed.
bool SoloTotali(const Opzioni& o) { return o.soloTotali && !o.completa && o.ordine == Opzioni::Ordine::Codice; }

}  // namespace

// The width is where the last column ends: in the full layout the reason starts at 106 and takes
// 15 characters, up to 120; in the summary the document number starts at 114 and takes 10, up to
// 123.
int Larghezza(const Opzioni& o) { return o.completa ? 120 : 123; }

QStringList Intestazione(const Opzioni& o, const QString& ragioneSociale, const QDate& dataLavoro, bool stampante)
{
    const int larghezza = Larghezza(o);
    const QString trattini(larghezza, u'-');
    QString titolo;
    modStampa::AccodaInColonna(titolo, QStringLiteral("ELENCO MOVIMENTI DI MAGAZZINO"), o.completa ? 46 : 47);
    // Starting at width + 1 less the placeholder's length makes it end on the last column: 3
    // characters in a width of 120 would start at 118.
    if (stampante)
        modStampa::AccodaInColonna(titolo, modStampa::SegnapostoPagina(), larghezza + 1 - int(modStampa::SegnapostoPagina().size()));
    QStringList r{modElencoArticoli::PrimaRiga(ragioneSociale, dataLavoro, larghezza), trattini, titolo, trattini};
    if (o.completa)
        r << QStringLiteral("Fam.  Codice           UM Data mov.                   Prezzo   Carico  Scarico Cliente/Fornitore         Causale")
          << QStringLiteral("F     Descrizione                                                              Data e n. documento");
    else
        r << QStringLiteral("Fam.  Codice           Descrizione               UM Data mov.    Carico  Scarico Cliente/Fornitore    Data e n. documento");
    r << trattini;
    return r;
}

qint64 ScriviElencoMovimenti(Contesto& c, modStampa::FileStampa& file, const Opzioni& o)
{
    const modElencoArticoli::Formati f = modElencoArticoli::Formati::DaContesto(c);
    // Conditions and values grow together. The "?" are bound by position, so each condition added
    // to dove needs its values added to valori at the same moment.
    QStringList dove{QStringLiteral("g.DataMovimento >= ?"), QStringLiteral("g.DataMovimento <= ?")};
    QVariantList valori{o.dataIni.toString(Qt::ISODate), o.dataFin.toString(Qt::ISODate)};
    if (!o.codIni.isEmpty()) {
        dove << QStringLiteral("g.Codice >= ?");
        valori << o.codIni;
    }
    if (!o.codFin.isEmpty()) {
        dove << QStringLiteral("g.Codice <= ?");
        // The suffix lets the upper limit take the codes that begin with it: an end of "AB"
        // becomes "ABzz", which still admits "AB12".
        valori << o.codFin + QStringLiteral("zz");
    }
    if (!o.famiglia.isEmpty()) {
        const modRicerche::Condizione k = modRicerche::IniziaCon(QStringLiteral("m.Famiglia"), o.famiglia);
        dove << k.sql;
        valori << k.valori;
    }
    if (!o.collocazione.isEmpty()) {
        dove << QStringLiteral("m.Collocazione = ?");
        valori << o.collocazione;
    }
    // Adds an equality test, or nothing when the option is Null. The column name goes into the SQL
    // text, so it must be a literal from this code; the value is bound.
    const auto uguale = [&](const char* colonna, const QVariant& v) {
        if (!v.isNull()) {
            dove << QLatin1String(colonna) + QStringLiteral(" = ?");
            valori << v;
        }
    };
    uguale("g.idCliFor", o.idCliFor);
    uguale("m.idProduttore", o.idProduttore);
    uguale("g.idCausale", o.idCausale);
    QString ordine;
    // The order by code keeps the rows of one article next to each other, which the totals per
    // article depend on. The other two orders can scatter them.
    switch (o.ordine) {
    case Opzioni::Ordine::Codice: ordine = QStringLiteral("g.Codice, g.DataMovimento"); break;
    case Opzioni::Ordine::Data: ordine = QStringLiteral("g.DataMovimento, g.Codice"); break;
    case Opzioni::Ordine::CliFor: ordine = QStringLiteral("cf.NomeAbituale, m.Famiglia, g.Codice, g.DataMovimento"); break;
    }
    // Columns: 0 Famiglia, 1 Codice, 2 Descrizione, 3 UM, 4 DataMovimento, 5 PrezzoNetto, 6 quantita,
    // 7 CaricoScarico, 8 NomeAbituale, 9 causale, 10 DataDocumento, 11 NDocumento.
    const QString sql = QStringLiteral(
                            "SELECT m.Famiglia, m.Codice, m.Descrizione, m.UM, g.DataMovimento, g.PrezzoNetto, g.quantita, "
                            "k.CaricoScarico, cf.NomeAbituale, k.Descrizione, g.DataDocumento, g.NDocumento "
                            "FROM GiornaleMagazzino g JOIN Magazzino m ON m.Codice = g.Codice "
                            "JOIN CausMovMag k ON k.idCausale = g.idCausale "
                            "LEFT JOIN CliFor cf ON cf.IdClifor = g.idCliFor WHERE ") +
                        dove.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY ") + ordine + QStringLiteral(", g.rowid");

    const bool perArticolo = o.ordine == Opzioni::Ordine::Codice;
    const bool soloTotali = SoloTotali(o);
    Numero carArt, scaArt, carTot, scaTot;
    Importo valCar, valSca;
    QString precedente, famiglia, descrizione, um;
    bool primo = true;
    qint64 n = 0;

    // Closes the article whose rows have just been read. It prints from the variables of the last
    // row, so it must run before they take the next row's values.
    const auto totaliArticolo = [&] {
        if (soloTotali) {
            file.Colonna(famiglia.left(5), 1);
            file.Colonna(precedente.left(16), 7);
            file.Colonna(descrizione.left(25), 24);
            file.Colonna(um.left(2), 50);
            file.Colonna(f.Q(carArt, 8), 64);
            file.Colonna(f.Q(scaArt, 8), 73);
            file.ScriviRiga();
        } else {
            // The totals stand under the quantity columns of the rows: 62 and 71 in the full
            // layout, 64 and 73 in the summary.
            const int col = o.completa ? 62 : 64;
            file.Colonna(QStringLiteral("-------- --------"), col);
            file.ScriviRiga();
            file.Colonna(QStringLiteral("Totali"), col - 7);
            file.Colonna(f.Q(carArt, 8), col);
            file.Colonna(f.Q(scaArt, 8), col + 9);
            file.ScriviRiga();
            file.ScriviRiga();
        }
        // The next article starts again from zero; the grand totals are kept apart and go on.
        carArt = scaArt = Numero{};
    };

    db::Lettura lettura(c.Db());
    db::Cursore righe(c.Db(), sql);
    righe.Esegui(valori);
    while (righe.Successiva()) {
        const QString codice = righe.Testo(1);
        // The code has changed, so the previous article is closed here, ahead of the assignments
        // below. The first row has no article before it to close.
        if (perArticolo && !primo && codice != precedente)
            totaliArticolo();
        primo = false;
        precedente = codice;
        famiglia = righe.Testo(0);
        descrizione = righe.Testo(2);
        um = righe.Testo(3);
        ++n;
        const QString tipo = righe.Testo(7);
        // A direction other than "C" or "S" enters no total, and its row is printed without a
        // quantity.
        const bool carico = tipo == u"C";
        const bool scarico = tipo == u"S";
        const Numero q = decimale::DaDb(righe.Valore(6));
        if (carico) {
            carArt = Somma(carArt, q);
            carTot = Somma(carTot, q);
        } else if (scarico) {
            scaArt = Somma(scaArt, q);
            scaTot = Somma(scaTot, q);
        }
        // In a totals-only list the row has already been counted and summed; its article is
        // printed as one line when it is closed.
        if (soloTotali)
            continue;
        file.Colonna(famiglia.left(5), 1);
        file.Colonna(codice.left(16), 7);
        if (o.completa) {
            file.Colonna(um.left(2), 24);
            file.Colonna(Data(righe.Valore(4)), 27);
            // The price is rounded before it is multiplied, so that the value agrees with the
            // printed figures: with two decimals 1.005 counts as 1.01, and 10 pieces are worth
            // 10.10 rather than 10.05.
            const Numero prezzo = modMagazzino::Arrotondato(decimale::DaDb(righe.Valore(5)), f.prezzi);
            const QString testoPrezzo = f.A(prezzo, 13, f.prezzi, true);
            file.Colonna(testoPrezzo, 48);
            if (carico)
                file.Colonna(f.Q(q, 8), 62);
            else if (scarico)
                file.Colonna(f.Q(q, 8), 71);
            file.Colonna(righe.Testo(8).left(25), 80);
            file.Colonna(righe.Testo(9).left(15), 106);
            file.ScriviRiga();
            // The value counts the price as printed: nothing for a blank or overflowing one.
            if ((carico || scarico) && prezzo.cifre != 0 && !testoPrezzo.contains(u'*'))
                (carico ? valCar : valSca) += modElencoArticoli::Formati::AImporto(Prodotto(q, prezzo));
            file.Colonna(descrizione.left(40), 7);
            file.Colonna(Data(righe.Valore(10)), 80);
            file.Colonna(righe.Testo(11).left(10), 91);
            file.ScriviRiga();
            file.ScriviRiga();
        } else {
            file.Colonna(descrizione.left(25), 24);
            file.Colonna(um.left(2), 50);
            file.Colonna(Data(righe.Valore(4)), 53);
            if (carico)
                file.Colonna(f.Q(q, 8), 64);
            else if (scarico)
                file.Colonna(f.Q(q, 8), 73);
            file.Colonna(righe.Testo(8).left(20), 82);
            file.Colonna(Data(righe.Valore(10)), 103);
            file.Colonna(righe.Testo(11).left(10), 114);
            file.ScriviRiga();
        }
    }
    // The loop closes an article when another begins, so the last one is closed here. With no rows
    // there is nothing to close, and the grand totals below are still printed.
    if (perArticolo && !primo)
        totaliArticolo();

    file.ScriviRiga();
    if (o.completa) {
        const QString moneta = c.Opzioni.MonetaDefault == u"L" ? QStringLiteral("Lire ") : QStringLiteral("EURO ");
        const auto valore = [&](const Importo& v) {
            return QStringLiteral("(") + moneta + modTesto::ImportoInColonnaNoZero(v, 13, f.denaro) + QStringLiteral(")");
        };
        file.Colonna(QStringLiteral("Totale carichi"), 55);
        file.Colonna(f.Q(carTot, 10), 69);
        file.Colonna(valore(valCar), 80);
        file.ScriviRiga();
        file.Colonna(QStringLiteral("Totale scarichi"), 53);
        file.Colonna(f.Q(scaTot, 10), 69);
        file.Colonna(valore(valSca), 80);
        file.ScriviRiga();
    } else {
        file.Colonna(QStringLiteral("Totale carichi"), 55);
        file.Colonna(f.Q(carTot, 10), 71);
        file.ScriviRiga();
        file.Colonna(QStringLiteral("Totale scarichi"), 55);
        file.Colonna(f.Q(scaTot, 10), 71);
        file.ScriviRiga();
    }
    return n;
}

}  // namespace modElencoMovimenti
