// The journal book and the provisional journal written to their report files.
#include <QtTest>

#include <QTemporaryDir>

#include "DittaLibri.h"
#include "accounting/modBrogliaccio.h"
#include "accounting/modLibroGiornale.h"

using namespace dittalibri;

namespace {

// Turns CRLF into LF, so that a report compares equal to the texts Testo builds whichever of the
// two line ends it was written with. A file that cannot be opened gives a marker text found in no
// golden text, so the comparison fails with a telling line rather than with an empty one.
QString Leggi(const QString& percorso)
{
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<illeggibile>");
    return QString::fromUtf8(f.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Golden texts: lines as the report file holds them (trailing blanks are not written).
QString Testo(std::initializer_list<const char*> righe)
{
    // A newline follows the last line too, so the report must end with one as well: after the
    // split both sides then hold a final empty element. The blanks inside the golden lines count
    // in the comparison, including those that fill the empty Avere column after a Dare amount.
    QString t;
    for (const char* r : righe)
        t += QString::fromUtf8(r) + QLatin1Char('\n');
    return t;
}

}  // namespace

// Both report writers are checked in the same way: a new Ditta is built, the options are filled by
// hand, the report is written to a file in tmp, and the text read back by Leggi is compared with a
// golden text from Testo. The journal book also returns the next free article number, which is
// checked beside the text. The firm is built anew for each data row, so what one row inserts or
// changes in its session does not reach the next.
class TestLibroGiornale : public QObject {
    Q_OBJECT

private slots:
    void libroGiornale_data();
    void libroGiornale();
    void cambioLireEImportiNegativi_data();
    void cambioLireEImportiNegativi();
    void brogliaccio_data();
    void brogliaccio();

private:
    // Shared by the tests and removed with the object. The file names are fixed, so the rows of
    // one data function write over the same file. As some rows expect a shorter text than the row
    // before, this also shows that the writer leaves nothing of the old report behind.
    QTemporaryDir tmp;
};

// Three periods over the same books: two days with the heading, one day without it, and a period
// that holds no articles. The numbering starts from 42 in all three.
void TestLibroGiornale::libroGiornale_data()
{
    QTest::addColumn<QDate>("dal");
    QTest::addColumn<QDate>("al");
    QTest::addColumn<bool>("intestazione");
    // The number the first article after the report would take: 42 plus the articles printed, so
    // 45 after three, 44 after two and still 42 after none.
    QTest::addColumn<qint32>("prossimo");
    QTest::addColumn<QString>("atteso");
    // The first day's two articles, numbered from the counter.
    const QString primoGiorno = Testo({
                   "   42 03/03/2003 03/03/2003     7 FT 12/2003 01/03/2003 Vendita merci a cliente con fattura",
                   "                                            002.001.001 ROSSI                                                1.220,00                ",
                   "                                            006.001.001 Merci c/vendite                                                      1.000,00",
                   "                                            004.002.001 IVA vendite                                                            220,00",
                   "   43 03/03/2003 03/03/2003                             Versamento in banca",
                   "                                            001.002.001 Banca                                                  500,50                ",
                   "                                            001.001.001 Cassa                                                                  500,50",
                   "                                                        TOTALI DEL GIORNO 03/03/2003 ----------------        1.720,50        1.720,50"});
    // The day totals add up both articles of 3 March: 1.220,00 + 500,50 = 1.720,50. The running
    // totals at the end add the second day: 1.720,50 + 1.234.567,89 = 1.236.288,39. The fifth
    // column shows 7 only on the invoice; the other two articles leave it blank, together with the
    // document number and date.
    QTest::newRow("due giorni") << QDate(2003, 3, 1) << QDate(2003, 3, 31) << true << qint32(45)
                                << Testo({
                   "-------------------------------------------------------------------------------------------------------------------------------------",
                   "                                             LIBRO GIORNALE DAL 01/03/2003 AL 31/03/2003",
                   "-------------------------------------------------------------------------------------------------------------------------------------",
                   "   N. Data reg.  Data comp.   IVA N. Doc.    Data doc.  Descrizione                                              Dare           Avere",
                   "-------------------------------------------------------------------------------------------------------------------------------------"}) + primoGiorno + Testo({
                   "   44 04/03/2003 04/03/2003                             Pagamento fornitore",
                   "                                            003.001.001 BIANCHI                                          1.234.567,89                ",
                   "                                            001.001.001 Cassa                                                            1.234.567,89",
                   "                                                        TOTALI DEL GIORNO 04/03/2003 ----------------    1.234.567,89    1.234.567,89",
                   "                                                        TOTALI PROGRESSIVI --------------------------    1.236.288,39    1.236.288,39"});
    // With intestazione false the text begins straight with the first article. There is one day
    // only, so the running totals repeat that day's 1.720,50.
    QTest::newRow("un giorno senza intestazione") << QDate(2003, 3, 3) << QDate(2003, 3, 3) << false << qint32(44)
                                                  << primoGiorno + Testo({
                   "                                                        TOTALI PROGRESSIVI --------------------------        1.720,50        1.720,50"});
    // A period without articles still gets its heading, but no totals line of any kind, and the
    // counter comes back unchanged at 42.
    QTest::newRow("periodo vuoto") << QDate(2003, 4, 1) << QDate(2003, 4, 30) << true << qint32(42) << Testo({
                   "-------------------------------------------------------------------------------------------------------------------------------------",
                   "                                             LIBRO GIORNALE DAL 01/04/2003 AL 30/04/2003",
                   "-------------------------------------------------------------------------------------------------------------------------------------",
                   "   N. Data reg.  Data comp.   IVA N. Doc.    Data doc.  Descrizione                                              Dare           Avere",
                   "-------------------------------------------------------------------------------------------------------------------------------------"});
}

// Runs one period through ScriviLibroGiornale and checks both of its results, the text and the
// next number.
void TestLibroGiornale::libroGiornale()
{
    QFETCH(QDate, dal);
    QFETCH(QDate, al);
    QFETCH(bool, intestazione);
    QFETCH(qint32, prossimo);
    QFETCH(QString, atteso);
    Ditta d;
    d.Sessione();
    modLibroGiornale::OpzioniLibroGiornale o;
    o.DataIni = dal;
    o.DataFin = al;
    // A start other than 1 shows that the printed numbers come from this counter and not from the
    // position of the article in the report: the first article prints as 42.
    o.PrimoNumero = 42;
    o.Valuta = modLibroGiornale::ValutaEsercizio::DaSessione(d.amb.contesto.Sessione);
    const QString percorso = tmp.filePath(QStringLiteral("giornale.txt"));
    // Starts at a value that no row expects, so the writer has to set it even when the period is
    // empty and nothing is printed.
    qint32 numero = 0;
    QVERIFY(modLibroGiornale::ScriviLibroGiornale(d.c(), o, percorso, intestazione, numero));
    const QString testo = Leggi(percorso);
    // Compared as lists of lines, so that a failure names the index of the first line that differs
    // instead of showing two whole reports.
    QCOMPARE(testo.split(QLatin1Char('\n')), atteso.split(QLatin1Char('\n')));
    QCOMPARE(numero, prossimo);
}

// The euro year that begins on 1 January 2002 prints its articles of competence of the year
// before in lire, with their own totals; a day of reversing entries keeps its totals line.
void TestLibroGiornale::cambioLireEImportiNegativi_data()
{
    // Only the text varies here, and there is a single row; the articles themselves are inserted
    // by the test.
    QTest::addColumn<QString>("atteso");
    // The first article is of competence 31/12/2001, so its amounts come from the lire columns and
    // count only in the lire totals. The euro totals of 10 January are therefore 500,00, not
    // 1.500,00. On 11 January there is no lire article and so no lire line for the day. The
    // running totals keep the two currencies apart: 500,00 - 10,00 = 490,00 in euro and 1.936.270
    // in lire.
    QTest::newRow("gennaio 2002") << Testo({
                   "    1 10/01/2002 31/12/2001                             Fattura di dicembre",
                   "                                            002.001.001                                                     1.936.270                ",
                   "                                            006.001.001 Merci c/vendite                                                     1.936.270",
                   "    2 10/01/2002 10/01/2002                             Incasso",
                   "                                            001.001.001 Cassa                                                  500,00                ",
                   "                                            002.001.001                                                                        500,00",
                   "                                                        TOTALI DEL GIORNO 10/01/2002 ----------------          500,00          500,00",
                   "                                                        TOTALI DEL GIORNO 10/01/2002 (LIRE) ---------       1.936.270       1.936.270",
                   "    3 11/01/2002 11/01/2002                             Storno versamento",
                   "                                            001.002.001 Banca                                                  -10,00                ",
                   "                                            001.001.001 Cassa                                                                  -10,00",
                   "                                                        TOTALI DEL GIORNO 11/01/2002 ----------------          -10,00          -10,00",
                   "                                                        TOTALI PROGRESSIVI --------------------------          490,00          490,00",
                   "                                                        TOTALI PROGRESSIVI (LIRE) -------------------       1.936.270       1.936.270"});
}

// Builds its own three articles for January 2002 instead of using those of March 2003, which lie
// outside the printed period.
void TestLibroGiornale::cambioLireEImportiNegativi()
{
    QFETCH(QString, atteso);
    Ditta d;
    d.Sessione();
    // Has to come before DaSessione reads the session further down: this date is what puts the
    // competence of 31/12/2001 in the year before.
    d.amb.contesto.Sessione.DataIniContabile = QDate(2002, 1, 1);
    // Inserts one article of two rows, the first in Dare and the second in Avere, for the same
    // amount. Lire and euro are passed separately and have to agree at 1936,27 lire per euro: 1000
    // euro are 1936270 lire, 500 are 968135 and -10 are -19362,7.
    const auto articolo = [&](const char* data, const char* competenza, const char* descrizione, const char* dare, const char* avere, const char* lire,
                              const char* euro) {
        // The header goes in first, because its id is what ties the two rows to it.
        const qint32 id = d.Inserisci(QStringLiteral("INSERT INTO GiornaleTestata (DataArticolo, DataCompetenza, Descrizione) "
                                                     "VALUES (?, ?, ?)"),
                                      {QString::fromLatin1(data), QString::fromLatin1(competenza), QString::fromLatin1(descrizione)});
        // The side a row does not use is stored as NULL in both currencies. No IdClifor is given
        // either, so account 002.001.001 prints without a party name, where the other test shows
        // ROSSI.
        for (int n = 1; n <= 2; ++n)
            d.Esegui(QStringLiteral("INSERT INTO GiornaleRighe (idTestata, NumeroRiga, idConto, ImportoDare, ImportoAvere, ImportoDareEuro, "
                                    "ImportoAvereEuro) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {id, n, QString::fromLatin1(n == 1 ? dare : avere), n == 1 ? I(lire).PerDb() : QVariant(),
                      n == 2 ? I(lire).PerDb() : QVariant(), n == 1 ? I(euro).PerDb() : QVariant(), n == 2 ? I(euro).PerDb() : QVariant()});
    };
    // Registered in 2002 but of competence 2001: the date of competence, not that of the article,
    // decides that it prints in lire.
    articolo("2002-01-10", "2001-12-31", "Fattura di dicembre", "002.001.001", "006.001.001", "1936270", "1000");
    articolo("2002-01-10", "2002-01-10", "Incasso", "001.001.001", "002.001.001", "968135", "500");
    // Negative on both sides, so the totals of its day are -10,00. A totals line printed only for
    // amounts above zero would be lost here.
    articolo("2002-01-11", "2002-01-11", "Storno versamento", "001.002.001", "001.001.001", "-19362,7", "-10");
    modLibroGiornale::OpzioniLibroGiornale o;
    o.DataIni = QDate(2002, 1, 1);
    o.DataFin = QDate(2002, 1, 31);
    o.PrimoNumero = 1;
    o.Valuta = modLibroGiornale::ValutaEsercizio::DaSessione(d.amb.contesto.Sessione);
    // Checks the setup before the text: unless the year counts as the one of the currency change,
    // the lire lines could not be expected, and the comparison below would fail for a less obvious
    // reason.
    QVERIFY(o.Valuta.Cambio());
    const QString percorso = tmp.filePath(QStringLiteral("lire.txt"));
    qint32 numero = 0;
    QVERIFY(modLibroGiornale::ScriviLibroGiornale(d.c(), o, percorso, false, numero));
    const QString testo = Leggi(percorso);
    QCOMPARE(testo.split(QLatin1Char('\n')), atteso.split(QLatin1Char('\n')));
    // Three articles numbered from 1; the one in lire takes its number from the same sequence as
    // the others.
    QCOMPARE(numero, 4);
}

// Three ways to select from the same firm: by date with cost centres, by the user and the day of
// saving, and by competence in the year before. The last two must give the same text, since both
// leave only the articles of 3 March.
void TestLibroGiornale::brogliaccio_data()
{
    QTest::addColumn<bool>("soloUtente");
    QTest::addColumn<bool>("cdc");
    QTest::addColumn<bool>("esercizioPrecedente");
    QTest::addColumn<QString>("atteso");
    // The first day's articles, alike whether selected by date or by the day they were saved.
    const QString primoGiorno = Testo({
                   "-------------------------------------------------------------------------------------------------------------------------------",
                   "03/03/2003 03/03/2003     7 FT 12/2003 01/03/2003 Vendita merci a cliente con fattura",
                   "ROSSI                                 002.001.001 Crediti v/clienti                                    1.220,00                ",
                   "                                      006.001.001 Merci c/vendite                                                      1.000,00",
                   "                                      004.002.001 IVA vendite                                                            220,00",
                   "Imponibile        1.000,00 Cod.  22 I.V.A.          220,00 IVA 22%",
                   "-------------------------------------------------------------------------------------------------------------------------------",
                   "03/03/2003 03/03/2003                             Versamento in banca",
                   "                                      001.002.001 Banca                                                  500,50                ",
                   "                                      001.001.001 Cassa                                                                  500,50",
                   "-------------------------------------------------------------------------------------------------------------------------------"});
    // Cost centres show on the second day only, where the supplier's row carries AMM before the
    // account and Amministrazione beneath it. The first day's articles have none, which is why
    // their text can be shared with the rows that leave the option off.
    QTest::newRow("per data con centri di costo") << false << true << false << primoGiorno + Testo({
                   "                                            TOTALI DEL GIORNO 03/03/2003 ----------------              1.720,50        1.720,50",
                   "-------------------------------------------------------------------------------------------------------------------------------",
                   "04/03/2003 04/03/2003                             Pagamento fornitore",
                   "BIANCHI                     AMM       003.001.001 Debiti v/fornitori                               1.234.567,89                ",
                   "                                                  Saldo fattura 5",
                   "                                                  Amministrazione",
                   "                                      001.001.001 Cassa                                                            1.234.567,89",
                   "-------------------------------------------------------------------------------------------------------------------------------",
                   "                                                  TOTALI DEL GIORNO 04/03/2003 ----------------    1.234.567,89    1.234.567,89",
                   "                                                  TOTALI GENERALI -----------------------------    1.236.288,39    1.236.288,39"});
    // With a single day left, the general totals equal that day's: 1.220,00 + 500,50 = 1.720,50.
    const QString soloPrimoGiorno = primoGiorno + Testo({
                   "                                                  TOTALI DEL GIORNO 03/03/2003 ----------------        1.720,50        1.720,50",
                   "                                                  TOTALI GENERALI -----------------------------        1.720,50        1.720,50"});
    // The period still covers the whole of March, so it is the user and the saving day that keep
    // the article of 4 March out.
    QTest::newRow("inserite dall'utente in un giorno") << true << false << false << soloPrimoGiorno;
    // An accounting year beginning on the second day: only the first day is of the year before.
    QTest::newRow("competenza dell'esercizio precedente") << false << false << true << soloPrimoGiorno;
}

// Fills the options for all three selections at once and lets the flags of the row decide which of
// them count.
void TestLibroGiornale::brogliaccio()
{
    QFETCH(bool, soloUtente);
    QFETCH(bool, cdc);
    QFETCH(bool, esercizioPrecedente);
    QFETCH(QString, atteso);
    Ditta d;
    d.Sessione();
    modBrogliaccio::OpzioniBrogliaccio o;
    o.DataIni = QDate(2003, 3, 1);
    o.DataFin = QDate(2003, 3, 31);
    o.SoloQuestoUtente = soloUtente;
    // Set in every row, but used only with SoloQuestoUtente: the row by date has the same two
    // values and still prints the article of 4 March.
    o.DataInsIni = QDate(2003, 3, 3);
    o.DataInsFin = QDate(2003, 3, 3);
    o.NomeUtente = QStringLiteral("mario");
    o.CentriDiCosto = cdc;
    o.Valuta = modLibroGiornale::ValutaEsercizio::DaSessione(d.amb.contesto.Sessione);
    o.SoloEsercizioPrecedente = esercizioPrecedente;
    // Has to follow the assignment of Valuta above, which would overwrite the date. With the year
    // beginning on 4 March, the articles of competence 3 March belong to the year before and the
    // one of 4 March does not.
    if (esercizioPrecedente)
        o.Valuta.DataIniContabile = QDate(2003, 3, 4);
    const QString percorso = tmp.filePath(QStringLiteral("brogliaccio.txt"));
    QVERIFY(modBrogliaccio::ScriviBrogliaccio(d.c(), o, percorso, {}));
    const QString testo = Leggi(percorso);
    QCOMPARE(testo.split(QLatin1Char('\n')), atteso.split(QLatin1Char('\n')));
}

// Unlike QTEST_GUILESS_MAIN, this creates a GUI application object when the test is linked with Qt
// Gui or Widgets, so running it may need a platform plugin.
QTEST_MAIN(TestLibroGiornale)
#include "tst_LibroGiornale.moc"
