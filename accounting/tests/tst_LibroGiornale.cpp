// The journal book and the provisional journal written to their report files.
#include <QtTest>

#include <QTemporaryDir>

#include "DittaLibri.h"
#include "accounting/modBrogliaccio.h"
#include "accounting/modLibroGiornale.h"

using namespace dittalibri;

namespace {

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
    QString t;
    for (const char* r : righe)
        t += QString::fromUtf8(r) + QLatin1Char('\n');
    return t;
}

}  // namespace

class TestLibroGiornale : public QObject {
    Q_OBJECT

private slots:
    void libroGiornale_data();
    void libroGiornale();
    void brogliaccio_data();
    void brogliaccio();

private:
    QTemporaryDir tmp;
};

void TestLibroGiornale::libroGiornale_data()
{
    QTest::addColumn<QDate>("dal");
    QTest::addColumn<QDate>("al");
    QTest::addColumn<bool>("intestazione");
    QTest::addColumn<qint32>("prossimo");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("due giorni") << QDate(2003, 3, 1) << QDate(2003, 3, 31) << true << qint32(45) << Testo({
                   "-------------------------------------------------------------------------------------------------------------------------------------",
                   "                                             LIBRO GIORNALE DAL 01/03/2003 AL 31/03/2003",
                   "-------------------------------------------------------------------------------------------------------------------------------------",
                   "   N. Data reg.  Data comp.   IVA N. Doc.    Data doc.  Descrizione                                              Dare           Avere",
                   "-------------------------------------------------------------------------------------------------------------------------------------",
                   "   42 03/03/2003 03/03/2003     7 FT 12/2003 01/03/2003 Vendita merci a cliente con fattura",
                   "                                            002.001.001 ROSSI                                                1.220,00                ",
                   "                                            006.001.001 Merci c/vendite                                                      1.000,00",
                   "                                            004.002.001 IVA vendite                                                            220,00",
                   "   43 03/03/2003 03/03/2003                             Versamento in banca",
                   "                                            001.002.001 Banca                                                  500,50                ",
                   "                                            001.001.001 Cassa                                                                  500,50",
                   "                                                        TOTALI DEL GIORNO 03/03/2003 ----------------        1.720,50        1.720,50",
                   "   44 04/03/2003 04/03/2003                             Pagamento fornitore",
                   "                                            003.001.001 BIANCHI                                          1.234.567,89                ",
                   "                                            001.001.001 Cassa                                                            1.234.567,89",
                   "                                                        TOTALI DEL GIORNO 04/03/2003 ----------------    1.234.567,89    1.234.567,89",
                   "                                                        TOTALI PROGRESSIVI --------------------------    1.236.288,39    1.236.288,39"});
    QTest::newRow("un giorno senza intestazione") << QDate(2003, 3, 3) << QDate(2003, 3, 3) << false << qint32(44) << Testo({
                   "   42 03/03/2003 03/03/2003     7 FT 12/2003 01/03/2003 Vendita merci a cliente con fattura",
                   "                                            002.001.001 ROSSI                                                1.220,00                ",
                   "                                            006.001.001 Merci c/vendite                                                      1.000,00",
                   "                                            004.002.001 IVA vendite                                                            220,00",
                   "   43 03/03/2003 03/03/2003                             Versamento in banca",
                   "                                            001.002.001 Banca                                                  500,50                ",
                   "                                            001.001.001 Cassa                                                                  500,50",
                   "                                                        TOTALI DEL GIORNO 03/03/2003 ----------------        1.720,50        1.720,50",
                   "                                                        TOTALI PROGRESSIVI --------------------------        1.720,50        1.720,50"});
    QTest::newRow("periodo vuoto") << QDate(2003, 4, 1) << QDate(2003, 4, 30) << true << qint32(42) << Testo({
                   "-------------------------------------------------------------------------------------------------------------------------------------",
                   "                                             LIBRO GIORNALE DAL 01/04/2003 AL 30/04/2003",
                   "-------------------------------------------------------------------------------------------------------------------------------------",
                   "   N. Data reg.  Data comp.   IVA N. Doc.    Data doc.  Descrizione                                              Dare           Avere",
                   "-------------------------------------------------------------------------------------------------------------------------------------"});
}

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
    o.PrimoNumero = 42;
    o.Valuta = modLibroGiornale::ValutaEsercizio::DaSessione(d.amb.contesto.Sessione);
    const QString percorso = tmp.filePath(QStringLiteral("giornale.txt"));
    qint32 numero = 0;
    QVERIFY(modLibroGiornale::ScriviLibroGiornale(d.c(), o, percorso, intestazione, numero));
    const QString testo = Leggi(percorso);
    QCOMPARE(testo.split(QLatin1Char('\n')), atteso.split(QLatin1Char('\n')));
    QCOMPARE(numero, prossimo);
}

void TestLibroGiornale::brogliaccio_data()
{
    QTest::addColumn<bool>("soloUtente");
    QTest::addColumn<bool>("cdc");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("per data con centri di costo") << false << true << Testo({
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
                   "-------------------------------------------------------------------------------------------------------------------------------",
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
    QTest::newRow("inserite dall'utente in un giorno") << true << false << Testo({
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
                   "-------------------------------------------------------------------------------------------------------------------------------",
                   "                                                  TOTALI DEL GIORNO 03/03/2003 ----------------        1.720,50        1.720,50",
                   "                                                  TOTALI GENERALI -----------------------------        1.720,50        1.720,50"});
}

void TestLibroGiornale::brogliaccio()
{
    QFETCH(bool, soloUtente);
    QFETCH(bool, cdc);
    QFETCH(QString, atteso);
    Ditta d;
    d.Sessione();
    modBrogliaccio::OpzioniBrogliaccio o;
    o.DataIni = QDate(2003, 3, 1);
    o.DataFin = QDate(2003, 3, 31);
    o.SoloQuestoUtente = soloUtente;
    o.DataInsIni = QDate(2003, 3, 3);
    o.DataInsFin = QDate(2003, 3, 3);
    o.NomeUtente = QStringLiteral("mario");
    o.CentriDiCosto = cdc;
    o.Valuta = modLibroGiornale::ValutaEsercizio::DaSessione(d.amb.contesto.Sessione);
    const QString percorso = tmp.filePath(QStringLiteral("brogliaccio.txt"));
    QVERIFY(modBrogliaccio::ScriviBrogliaccio(d.c(), o, percorso, {}));
    const QString testo = Leggi(percorso);
    QCOMPARE(testo.split(QLatin1Char('\n')), atteso.split(QLatin1Char('\n')));
}

QTEST_MAIN(TestLibroGiornale)
#include "tst_LibroGiornale.moc"
