/*
 * Turns article rows into fixed-width report lines, with a one-letter mode choosing the layout
 * from a small table. ScriviElencoArticoli first sums the journal into a hash keyed by article
 * code, when the inventory needs it, then builds one SELECT from the chosen filters and streams
 * its rows to the print file. In the inventory, quantities and costs are rounded to their printed
 * decimals before they are multiplied or added up. Intestazione supplies the heading lines
 * separately from the body. ScriviElencoArticoli does not call Controlla, so a caller that wants
 * its checks has to run it first.
 */
#include "warehouse/modElencoArticoli.h"

#include <QHash>

#include "core/Contesto.h"
#include "core/modLetture.h"
#include "core/modStampa.h"
#include "core/modTesto.h"
#include "platform/Cursore.h"
#include "platform/Database.h"
#include "platform/Importo.h"
#include "platform/Lettura.h"
#include "warehouse/modMagazzino.h"

namespace modElencoArticoli {

using decimale::Numero;
using modMagazzino::Arrotondato;
using modMagazzino::Prodotto;
using modMagazzino::Somma;

namespace {

// Widths and columns are in characters, with columns counted from 1: the 15-character title of "E"
// starts at 48 and ends at 62 of 113.
struct Modo {
    const char* lettera;
    int larghezza;
    int colonnaTitolo;
    const char* titolo;
};

constexpr Modo Modi[] = {{"E", 113, 48, "ELENCO ARTICOLI"},
                         {"P", 118, 47, "ELENCO ARTICOLI CON PREZZI"},
                         {"I", 103, 35, "INVENTARIO ARTICOLI DI MAGAZZINO"},
                         {"L", 80, 36, "LISTINO PREZZI"},
                         {"S", 84, 28, "ELENCO ARTICOLI SOTTO SCORTA"}};

// The match is exact and case-sensitive. The pointer leads into the constant table, so it stays
// valid and nobody frees it; an unknown mode gives null, which callers must test.
const Modo* Trova(const QString& modo)
{
    for (const Modo& m : Modi)
        if (modo == QLatin1String(m.lettera))
            return &m;
    return nullptr;
}

QString Data(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }
// Year-month-day text sorts in date order, so it serves both as a bound value and in the plain
// string comparison of GiacenzaPassata.
QString Iso(const QDate& d) { return d.toString(Qt::ISODate); }

// What the journal says of each article: loads and unloads after the stock date, and the
// loads of the average-cost period.
struct Giornale {
    Numero caricati, scaricati;  // after the stock date
    // Sums of quantity and of quantity times net price; their quotient is the average cost.
    Numero quantitaMedio, valoreMedio;
};

// One query classifies each movement and the loop adds it to the sums of its article. With neither
// a past date nor an average cost asked for, the hash comes back empty and the journal is not
// read.
QHash<QString, Giornale> LeggiGiornale(db::Connessione& c, const Opzioni& o, bool passata, bool medio)
{
    QHash<QString, Giornale> g;
    if (!passata && !medio)
        return g;
    // In code order (the journal's index), each article's sums gathered before it goes into the
    // table: one entry per article, not one look-up per movement. Column 1 says what the row is:
    // 1 a load after the date, 2 an unload after it, 3 a load of the period, 4 both 1 and 3.
    const QString dopo = QStringLiteral("(g.DataMovimento > ?)");
    // Both ends of the period are included, and a load of zero quantity is left out. Each use of
    // this text takes two bound values, the start and then the end.
    const QString periodo = QStringLiteral("(c.CaricoScarico = 'C' AND g.quantita <> 0 AND g.DataMovimento >= ? AND g.DataMovimento <= ?)");
    QString tipo, dove;
    QVariantList valori;
    if (passata && medio) {
        // Testing 'S' first is enough for type 2, because the WHERE lets an unload through only
        // when it is after the stock date. With stock date 30 June and a period covering the whole
        // year, a load of 15 July gets 4 and one of 10 March gets 3.
        tipo = QStringLiteral("CASE WHEN c.CaricoScarico = 'S' THEN 2 WHEN %1 AND %2 THEN 4 WHEN %1 THEN 1 ELSE 3 END").arg(dopo, periodo);
        // The values follow the question marks as they stand in the finished SQL: date, start,
        // end, date for the CASE, then date, start, end for the WHERE, seven in all. Changing
        // either text means changing this order too.
        valori << Iso(o.dataStampa) << Iso(o.dataValIni) << Iso(o.dataValFin) << Iso(o.dataStampa);
        dove = QStringLiteral("(%1 AND c.CaricoScarico IN ('C', 'S')) OR %2").arg(dopo, periodo);
        valori << Iso(o.dataStampa) << Iso(o.dataValIni) << Iso(o.dataValFin);
    } else if (passata) {
        tipo = QStringLiteral("CASE WHEN c.CaricoScarico = 'S' THEN 2 ELSE 1 END");
        dove = dopo + QStringLiteral(" AND c.CaricoScarico IN ('C', 'S')");
        valori << Iso(o.dataStampa);
    } else {
        tipo = QStringLiteral("3");
        dove = periodo;
        valori << Iso(o.dataValIni) << Iso(o.dataValFin);
    }
    // The loop below relies on ORDER BY g.Codice: if the rows of one article were not adjacent,
    // its later group would replace the earlier one in the hash.
    db::Cursore k(c, QStringLiteral("SELECT g.Codice, %1, g.quantita, g.PrezzoNetto FROM GiornaleMagazzino g "
                                    "JOIN CausMovMag c ON c.idCausale = g.idCausale WHERE %2 ORDER BY g.Codice")
                         .arg(tipo, dove));
    k.Esegui(valori);
    // Null until the first row has been read, which keeps chiudi from storing an entry for no
    // article.
    QByteArray codice;
    Giornale x;
    // Stores the sums of the article just finished. It runs at each change of code and once more
    // after the loop, since no change follows the last article.
    const auto chiudi = [&] {
        if (!codice.isNull())
            g.insert(QString::fromUtf8(codice), x);
    };
    while (k.Successiva()) {
        // Comparing the raw UTF-8 bytes avoids building a string for each movement. The view owns
        // no bytes, so the code is copied into codice when it changes.
        const QByteArrayView riga = k.TestoUtf8(0);
        if (codice.isNull() || riga != QByteArrayView(codice)) {
            chiudi();
            codice = riga.toByteArray();
            x = Giornale();
        }
        const qint64 t = k.Intero(1);
        // A quantity that cannot be converted counts as zero.
        const Numero q = decimale::DaReale(k.Reale(2)).value_or(Numero{});
        if (t == 1 || t == 4)
            x.caricati = Somma(x.caricati, q);
        else if (t == 2)
            x.scaricati = Somma(x.scaricati, q);
        // A separate test, not an else, because type 4 has to feed both the loads after the date
        // and the average.
        if (t == 3 || t == 4) {
            x.quantitaMedio = Somma(x.quantitaMedio, q);
            x.valoreMedio = Somma(x.valoreMedio, Prodotto(q, decimale::DaDb(k.Valore(3))));
        }
    }
    chiudi();
    return g;
}

}  // namespace

bool ModoValido(const QString& modo) { return Trova(modo); }
int Larghezza(const QString& modo) { return Trova(modo) ? Trova(modo)->larghezza : 0; }
QString Titolo(const QString& modo) { return Trova(modo) ? QString::fromLatin1(Trova(modo)->titolo) : QString(); }

QString PrimaRiga(const QString& ragioneSociale, const QDate& data, int larghezza)
{
    const QString giorno = Data(data);
    // With width 80 and a ten-character date the name keeps at most 69 characters, column 70 stays
    // free and the date fills 71 to 80.
    QString riga = ragioneSociale.left(larghezza - int(giorno.size()) - 1);
    modStampa::AccodaInColonna(riga, giorno, larghezza + 1 - int(giorno.size()));
    return riga;
}

// An unknown mode gives an empty list. In the other cases the column headings stand between two
// dashed rules.
QStringList Intestazione(const Opzioni& o, const QString& ragioneSociale, const QDate& dataLavoro, bool stampante)
{
    const Modo* m = Trova(o.modo);
    if (!m)
        return {};
    const QString trattini(m->larghezza, u'-');
    QString titolo;
    modStampa::AccodaInColonna(titolo, QString::fromLatin1(m->titolo), m->colonnaTitolo);
    if (stampante)
        modStampa::AccodaInColonna(titolo, modStampa::SegnapostoPagina(), m->larghezza + 1 - int(modStampa::SegnapostoPagina().size()));
    // The producer's name overwrites the start of the title line in place, so the title and page
    // slot do not move. The title of "L" begins at column 36, so a name cut to 30 characters
    // leaves at least five blanks before it.
    if (o.modo == u"L" && !o.idProduttore.isNull()) {
        const QString produttore = o.nomeProduttore.left(30);
        titolo.replace(0, qMin(produttore.size(), titolo.size()), produttore);
    }
    // These texts must stay aligned with the columns ScriviElencoArticoli writes to: Codice at 7,
    // Descrizione at 24 and, outside mode "P", UM at 65.
    QStringList colonne;
    if (o.modo == u"E")
        colonne << QStringLiteral("Fam.  Codice           Descrizione                              UM IVA Sc.min Q.riord Q.conf Produttore");
    else if (o.modo == u"P")
        colonne << QStringLiteral("Fam.  Codice           Descrizione               Costo listino      Prezzo 1      Prezzo 2      Prezzo 3      Prezzo 4")
                << QStringLiteral("                       Fornitore               Pref.   Sc.1    Sc.2    Sc.3    Costo netto Cod.p.forn.      Ult.carico");
    else if (o.modo == u"I")
        colonne << (o.valorizzata && o.costoMedio
                        ? QStringLiteral("Fam.  Codice           Descrizione                              UM Giacenza   Costo medio        Valore")
                        : QStringLiteral("Fam.  Codice           Descrizione                              UM Giacenza         Costo        Valore"));
    else if (o.modo == u"L")
        colonne << QStringLiteral("Fam.  Codice           Descrizione                              UM        Prezzo");
    else
        colonne << QStringLiteral("Fam.  Codice           Descrizione                              UM Giacenza Sc. min.");
    // The inventory is headed by the date its stock refers to, the other reports by the working
    // date.
    return QStringList{PrimaRiga(ragioneSociale, o.modo == u"I" ? o.dataStampa : dataLavoro, m->larghezza), trattini, titolo, trattini}
           + colonne + QStringList{trattini};
}

bool GiacenzaPassata(db::Connessione& c, const QDate& data)
{
    const QVariant massima = c.Valore(QStringLiteral("SELECT MAX(DataMovimento) AS MaxData FROM GiornaleMagazzino"));
    // An empty journal gives a null maximum and so false. The comparison is strict: a last
    // movement on 30 June does not make 30 June a past date, one on 1 July does.
    return !massima.isNull() && massima.toString().left(10) > Iso(data);
}

QString Controlla(db::Connessione& c, const Opzioni& o)
{
    // Equal dates pass, giving a period of one day.
    if (o.modo == u"I" && o.valorizzata && o.costoMedio && o.dataValIni > o.dataValFin)
        return TestoDateValInvertite();
    // The "only present" filter tests the stored Giacenza, which is today's stock. On a past date
    // it would drop an article that had stock then and has none now, so the two choices are
    // refused together. The journal is queried only if the filter is on.
    if (o.modo == u"I" && o.soloPresenti && GiacenzaPassata(c, o.dataStampa))
        return TestoPresentiPassati();
    return {};
}

Numero PrezzoFasciaArticolo(Contesto& c, const Numero& netto, const Numero& listino, const Numero& ricarico, const Numero& aliquota)
{
    if (listino.cifre == 0)
        return {};
    // The VAT rate is passed as zero unless the option asks for VAT-inclusive prices.
    return modLetture::PrezzoFascia(modLetture::LogicaRicarico(c), ricarico, netto, listino,
                                    c.Opzioni.PrezziArticoliIVACompresa ? aliquota : Numero{});
}

QString Formati::Q(const Numero& n, int larghezza) const
{
    return modTesto::NumeroDecimaliInColonna(modTesto::ValoreNumero(AImporto(Arrotondato(n, quantita))), larghezza, quantita);
}

QString Formati::A(const Numero& n, int larghezza, int decimali, bool biancoSeZero) const
{
    // Straight from the exact number: unit costs may carry more decimals than an amount holds.
    const Numero r = Arrotondato(n, decimali);
    // The test comes after rounding, so 0.004 in a two-decimal column is blank as well.
    if (biancoSeZero && r.cifre == 0)
        return QString(larghezza, u' ');
    const QString testo = modTesto::FormattaDecimale(r, decimali, larghezza);
    // A number too wide for its column is shown as asterisks, since cutting digits would print a
    // wrong figure and letting it run on would shift the line.
    return testo.size() > larghezza ? QString(larghezza, u'*') : modTesto::AllineaDestra(testo, larghezza);
}

// Rescales to four decimals, halves going away from zero, and takes the digits as ten-thousandths:
// 12.34565 becomes 123457, that is 12.3457. If rescaling fails the amount is zero.
Importo Formati::AImporto(const Numero& n)
{
    const auto d = decimale::Riscala(n, 4, decimale::Regola::MetaLontanoDaZero);
    return d ? Importo::DaDecimillesimi(qint64(*d)) : Importo();
}

// Quantities have no decimals unless the option turns them on. With currency "L" prices get two
// decimals and amounts none; with any other, prices follow the configured cost decimals and
// amounts get two.
Formati Formati::DaContesto(const Contesto& c)
{
    Formati f;
    f.quantita = c.Opzioni.QuantitaConDecimali ? c.Opzioni.NumeroDecimaliQuantita : 0;
    f.prezzi = c.Opzioni.MonetaDefault == u"L" ? 2 : c.Decimali.Costi;
    f.denaro = c.Opzioni.MonetaDefault == u"L" ? 0 : 2;
    return f;
}

Risultato ScriviElencoArticoli(Contesto& c, modStampa::FileStampa& file, const Opzioni& o)
{
    Risultato ris;
    if (!Trova(o.modo))
        return ris;
    db::Connessione& d = c.Db();
    const Formati f = Formati::DaContesto(c);
    const bool inventario = o.modo == u"I";
    const bool medio = inventario && o.valorizzata && o.costoMedio;

    // Declared ahead of the queries and kept until the function returns, so the date check, the
    // journal sums and the article rows all fall within one read.
    db::Lettura lettura(d);
    const bool passata = inventario && GiacenzaPassata(d, o.dataStampa);
    const QHash<QString, Giornale> giornale = LeggiGiornale(d, o, passata, medio);

    // Columns 0..: Famiglia, Codice, Descrizione, UM, idTabIVA, ScortaMinima, QRiordino, Qconfezione,
    // Giacenza, PrezzoListino, PrezzoNetto, Ricar1..4, producer, Aliquota.
    QString sql = QStringLiteral(
        "SELECT m.Famiglia, m.Codice, m.Descrizione, m.UM, m.idTabIVA, m.ScortaMinima, m.QRiordino, m.Qconfezione, "
        "m.Giacenza, m.PrezzoListino, m.PrezzoNetto, m.Ricar1, m.Ricar2, m.Ricar3, m.Ricar4, p.Descrizione, i.Aliquota "
        "FROM Magazzino m JOIN TabellaIVA i ON i.idTabIVA = m.idTabIVA LEFT JOIN TabellaProduttori p ON p.idRecord = m.idProduttore");
    // Conditions and values grow together: whoever adds a condition with a question mark must
    // append its value at the same point, because binding goes by position.
    QStringList condizioni;
    QVariantList valori;
    // The upper limit is extended with "zz" to take in what begins with it: "AB" becomes "ABzz",
    // which admits "AB12" and stops before "AC". A blank limit adds no condition.
    const auto intervallo = [&](const QString& colonna, const QString& da, const QString& a) {
        if (!modTesto::StringaVuota(da)) {
            condizioni << colonna + QStringLiteral(" >= ?");
            valori << da;
        }
        if (!modTesto::StringaVuota(a)) {
            condizioni << colonna + QStringLiteral(" <= ?");
            valori << a + QStringLiteral("zz");
        }
    };
    intervallo(QStringLiteral("m.Codice"), o.codIni, o.codFin);
    intervallo(QStringLiteral("m.Famiglia"), o.famIni, o.famFin);
    intervallo(QStringLiteral("m.Descrizione"), o.descrIni, o.descrFin);
    if (!o.idProduttore.isNull()) {
        condizioni << QStringLiteral("m.idProduttore = ?");
        valori << o.idProduttore;
    }
    if (!modTesto::StringaVuota(o.collocazione)) {
        condizioni << QStringLiteral("m.Collocazione = ?");
        valori << o.collocazione;
    }
    if (o.modo == u"S")
        condizioni << QStringLiteral("m.Giacenza < m.ScortaMinima");
    // Not applied to mode "S", where it would hide the articles that have run out completely.
    if (o.soloPresenti && o.modo != u"S")
        condizioni << QStringLiteral("m.Giacenza > 0");
    // EXISTS lists an article once however its links are stored. Mode "P" applies the supplier
    // later, while reading the links.
    if (inventario && o.idFornitore >= 0) {
        condizioni << QStringLiteral("EXISTS (SELECT 1 FROM LinkMagazzinoFornitori l WHERE l.CodiceArticolo = m.Codice AND l.IdClifor = ?)");
        valori << o.idFornitore;
    }
    if (!condizioni.isEmpty())
        sql += QStringLiteral(" WHERE ") + condizioni.join(QStringLiteral(" AND "));
    // Family order is also what makes the inventory subtotals work, as they need the rows of a
    // family to be adjacent.
    sql += o.ordine == Opzioni::Ordine::Codice        ? QStringLiteral(" ORDER BY m.Codice")
           : o.ordine == Opzioni::Ordine::Descrizione ? QStringLiteral(" ORDER BY m.Descrizione, m.Codice")
                                                      : QStringLiteral(" ORDER BY m.Famiglia, m.Codice");

    const QString sqlLegami = QStringLiteral(
        "SELECT c.nomeAbituale, l.Preferenziale, l.Sc1, l.Sc2, l.Sc3, l.PrezzoNetto, l.CodPForn, l.UltimoCarico, l.IdClifor "
        "FROM LinkMagazzinoFornitori l JOIN CliFor c ON c.idCliFor = l.IdClifor WHERE l.CodiceArticolo = ? "
        "ORDER BY l.Preferenziale DESC, c.nomeAbituale");
    // Built once and executed again for each article in mode "P".
    db::Cursore legami(d, sqlLegami);

    // The cuts keep each text inside its column: a 40-character description from 24 ends at 63,
    // before UM at 65, and the 25 characters of mode "P" end at 48, before the price at 50.
    const auto inizioRiga = [&](const db::Cursore& k, int descrizione) {
        file.Colonna(k.Testo(0).left(5), 1);
        file.Colonna(k.Testo(1).left(16), 7);
        file.Colonna(k.Testo(2).left(descrizione), 24);
    };
    // A null discount leaves its five characters blank.
    const auto sconto = [](const QVariant& v) {
        return v.isNull() ? QString(5, u' ') : modTesto::NumeroDecimaliInColonna(modTesto::ValoreNumero(Formati::AImporto(Arrotondato(decimale::DaDb(v), 2))), 5, 2);
    };

    // Inventory totals, exact.
    Numero qFamiglia, qTotale;
    Importo vFamiglia, vTotale;
    QString famigliaPrecedente;
    // A flag of its own is needed because an empty family is a possible value and could not mean
    // that no row has been read yet.
    bool primaRiga = true;
    const bool subtotali = inventario && o.ordine == Opzioni::Ordine::Famiglia;
    // Writes a dashed line and then the totals under it. Without valuation v is still zero, since
    // only valued rows add to it.
    const auto blocco = [&](const Numero& q, const Importo& v) {
        file.Colonna(QStringLiteral("--------"), 68);
        if (o.valorizzata)
            file.Colonna(QStringLiteral("-------------"), 91);
        file.ScriviRiga();
        file.Colonna(QStringLiteral("Totali"), 61);
        file.Colonna(f.Q(q, 8), 68);
        file.Colonna(modTesto::ImportoInColonnaNoZero(v, 13, f.denaro), 91);
        file.ScriviRiga();
    };

    db::Cursore k(d, sql);
    k.Esegui(valori);
    while (k.Successiva()) {
        const QString codice = k.Testo(1);
        if (o.modo == u"E") {
            inizioRiga(k, 40);
            file.Colonna(k.Testo(3).left(2), 65);
            file.Colonna(modTesto::NumeroInColonna(modTesto::ValoreNumero(k.Intero(4)), 3), 68);
            file.Colonna(f.Q(decimale::DaDb(k.Valore(5)), 6), 72);
            file.Colonna(f.Q(decimale::DaDb(k.Valore(6)), 7), 79);
            file.Colonna(f.Q(decimale::DaDb(k.Valore(7)), 6), 87);
            file.Colonna(k.Testo(15).left(20), 94);
            file.ScriviRiga();
        } else if (o.modo == u"P") {
            // The links first: with a supplier chosen an article not linked to it is skipped.
            QList<QVariantList> righe;
            legami.Esegui({codice});
            while (legami.Successiva()) {
                if (o.idFornitore >= 0 && legami.Intero(8) != o.idFornitore)
                    continue;
                // The links are copied out because the article line must be printed above them,
                // yet whether to print it is known only after they have been read.
                QVariantList r;
                for (int i = 0; i < 8; ++i)
                    r << legami.Valore(i);
                righe << r;
            }
            // Skipped articles do not reach the counter at the end of the loop. With no supplier
            // chosen, an article without links is still printed.
            if (o.idFornitore >= 0 && righe.isEmpty())
                continue;
            inizioRiga(k, 25);
            const Numero listino = decimale::DaDb(k.Valore(9)), netto = decimale::DaDb(k.Valore(10));
            // The four band prices follow at columns 64, 78, 92 and 106; the last, 13 wide, ends
            // at 118, the width of this mode.
            file.Colonna(f.A(listino, 13, f.prezzi, false), 50);
            for (int n = 0; n < 4; ++n)
                file.Colonna(f.A(modLetture::PrezzoDiArticolo(codice, [&] {
                                     return PrezzoFasciaArticolo(c, netto, listino, decimale::DaDb(k.Valore(11 + n)),
                                                                 decimale::DaDb(k.Valore(16)));
                                 }),
                                 13, f.prezzi, false),
                             64 + 14 * n);
            file.ScriviRiga();
            for (const QVariantList& r : righe) {
                file.Colonna(modTesto::NullAStringa(r.at(0)).left(25), 24);
                file.Colonna(modTesto::NullAStringa(r.at(1)).left(1), 50);
                file.Colonna(sconto(r.at(2)), 55);
                file.Colonna(sconto(r.at(3)), 63);
                file.Colonna(sconto(r.at(4)), 71);
                file.Colonna(f.A(decimale::DaDb(r.at(5)), 13, f.prezzi, true), 78);
                file.Colonna(modTesto::NullAStringa(r.at(6)), 92);
                // Only the first ten characters are parsed, which drops a time part if there is
                // one.
                if (!r.at(7).isNull())
                    file.Colonna(Data(QDate::fromString(r.at(7).toString().left(10), Qt::ISODate)), 109);
                file.ScriviRiga();
            }
            if (!righe.isEmpty())
                file.ScriviRiga();
        } else if (o.modo == u"L") {
            inizioRiga(k, 40);
            file.Colonna(k.Testo(3).left(2), 65);
            // Brings the band into 1 to 4 and then to a zero-based offset: 0 gives 0 and 7 gives
            // 3, so the column read below is one of the four Ricar fields.
            const int n = qBound(1, o.fascia, 4) - 1;
            file.Colonna(f.A(modLetture::PrezzoDiArticolo(codice, [&] {
                                 return PrezzoFasciaArticolo(c, decimale::DaDb(k.Valore(10)), decimale::DaDb(k.Valore(9)),
                                                             decimale::DaDb(k.Valore(11 + n)), decimale::DaDb(k.Valore(16)));
                             }),
                             13, f.prezzi, true),
                         68);
            file.ScriviRiga();
        } else if (o.modo == u"S") {
            inizioRiga(k, 40);
            file.Colonna(k.Testo(3).left(2), 65);
            file.Colonna(f.Q(decimale::DaDb(k.Valore(8)), 8), 68);
            file.Colonna(f.Q(decimale::DaDb(k.Valore(5)), 8), 77);
            file.ScriviRiga();
        } else {
            // The inventory is the final else, which holds because unknown modes returned at the
            // top. A mode added to the table needs its own branch, or it would print as an
            // inventory.
            const QString famiglia = k.Testo(0);
            // The totals of the previous family are written and cleared before the current row is
            // added to them.
            if (subtotali && !primaRiga && famiglia != famigliaPrecedente) {
                blocco(qFamiglia, vFamiglia);
                file.ScriviRiga();
                qFamiglia = {};
                vFamiglia = Importo();
            }
            primaRiga = false;
            famigliaPrecedente = famiglia;
            Numero giacenza = decimale::DaDb(k.Valore(8));
            // An article absent from the journal hash gets zero sums, so its stock stays as
            // stored.
            const Giornale g = giornale.value(codice);
            // Works back from today's stock by undoing later movements: 100 now, with 30 loaded
            // and 12 unloaded since the date, was 82.
            if (passata)
                giacenza = Somma(modMagazzino::Differenza(giacenza, g.caricati), g.scaricati);
            // The figures the line shows: the value is computed from them, exactly.
            const Numero stampata = Arrotondato(giacenza, f.quantita);
            inizioRiga(k, 40);
            file.Colonna(k.Testo(3).left(2), 65);
            file.Colonna(f.Q(stampata, 8), 68);
            qFamiglia = Somma(qFamiglia, stampata);
            qTotale = Somma(qTotale, stampata);
            if (o.valorizzata) {
                Numero costo;
                bool daMedio = false;
                // Loads summing to zero give no average: the last cost stands in.
                if (medio && g.quantitaMedio.cifre != 0) {
                    // Loads of 10 at 2.00 and 30 at 4.00 give 140 / 40 = 3.50.
                    costo = Arrotondato(modMagazzino::Quoziente(g.valoreMedio, g.quantitaMedio, 18), f.prezzi);
                    // An average that rounds to zero counts as missing too, and the last cost is
                    // used.
                    daMedio = costo.cifre != 0;
                }
                if (!daMedio) {
                    costo = Arrotondato(decimale::DaDb(k.Valore(10)), f.prezzi);
                    // Once set the flag stays set; it is raised only when an average was asked
                    // for, not when the last cost was the choice.
                    ris.ultimoCostoUsato = ris.ultimoCostoUsato || medio;
                }
                file.Colonna(f.A(costo, 13, f.prezzi, true), 77);
                // With no quantity decimals, a stock of 2.4 is shown as 2 and at 3.50 is worth
                // 7.00, not 8.40.
                const Importo valore = Formati::AImporto(Prodotto(stampata, costo));
                file.Colonna(modTesto::ImportoInColonnaNoZero(valore, 13, f.denaro), 91);
                vFamiglia += valore;
                vTotale += valore;
            }
            file.ScriviRiga();
        }
        ++ris.articoli;
    }
    if (inventario) {
        // The last family has no change of family after it, so its totals are written here. With
        // no rows this block is skipped, but the grand total is still printed.
        if (subtotali && !primaRiga) {
            blocco(qFamiglia, vFamiglia);
            file.ScriviRiga();
        }
        blocco(qTotale, vTotale);
    }
    return ris;
}

QString TestoUltimoCosto()
{
    return QStringLiteral("Per alcuni articoli non è stato possibile determinare il costo medio, per cui è stato utilizzato l'ultimo costo.");
}
QString TestoDateValMancanti() { return QStringLiteral("Data iniziale o finale mancante"); }
QString TestoDateValErrate() { return QStringLiteral("Data iniziale o finale non corretta"); }
QString TestoDateValInvertite() { return QStringLiteral("La data iniziale è successiva alla data finale"); }
QString TestoDataStampaMancante() { return QStringLiteral("Data di stampa mancante"); }
QString TestoDataStampaErrata() { return QStringLiteral("Data di stampa non corretta"); }
QString TestoPresentiPassati()
{
    return QStringLiteral("E' stato richiesto il calcolo delle giacenze relative ad una data passata. In questo caso è impossibile "
                          "selezionare la casella \"Solo articoli presenti\" che si riferisce alle giacenze relative a questo momento");
}

}  // namespace modElencoArticoli
