// The VAT registers: the side and the deductible split of a VAT row, a whole register of a
// small firm, the deferred-VAT boxes, the definitive date, and the data that stop a print.
#include <QtTest>

#include <QTemporaryDir>

#include "DittaIVA.h"
#include "accounting/modRigheIVA.h"
#include "core/modErroriCondivisione.h"
#include "fiscal/IVAPeriodo.h"
#include "fiscal/modRegistriIVA.h"

using namespace dittaiva;

// Qt Test runs the private slots in the order declared, and a slot ending in _data supplies the
// rows for the one it is named after. One object serves the whole run, so the temporary folder is
// shared by all tests and goes away with it.
class TestRegistriIVA : public QObject {
    Q_OBJECT

private slots:
    void lato_data();
    void lato();
    void ripartizione_data();
    void ripartizione();
    void registroVendite();
    void registroAcquisti();
    void soloRiepilogoEIntestazione();
    void ivaPerCassa();
    void codiceMancante_data();
    void codiceMancante();
    void stampaDefinitiva();

private:
    // Prints a register and returns its lines. When printing fails, the error text comes back as
    // the only line, so the comparison in the calling test shows the reason.
    QStringList Stampa(Ditta& d, const modRegistriIVA::OpzioniRegistro& o);
    QTemporaryDir tmp;
};

QStringList TestRegistriIVA::Stampa(Ditta& d, const modRegistriIVA::OpzioniRegistro& o)
{
    // Every call reuses this file name, so the lines are read into memory before another print can
    // replace them.
    const QString percorso = tmp.filePath(QStringLiteral("registro.txt"));
    QString errore;
    if (!modRegistriIVA::ScriviRegistro(d.ctx(), o, percorso, errore))
        return {errore};
    return Righe(percorso);
}

// Purchases stand on the credit side, sales and takings on the debit side, and a credit note moves
// the row to the opposite one.
void TestRegistriIVA::lato_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<bool>("nota");
    QTest::addColumn<bool>("credito");
    QTest::newRow("fattura d'acquisto") << "A" << false << true;
    QTest::newRow("nota di credito d'acquisto") << "A" << true << false;
    QTest::newRow("fattura di vendita") << "V" << false << false;
    QTest::newRow("nota di credito di vendita") << "V" << true << true;
    QTest::newRow("corrispettivo") << "C" << false << false;
    QTest::newRow("nota di credito di corrispettivi") << "C" << true << true;
}

void TestRegistriIVA::lato()
{
    QFETCH(QString, tipo);
    QFETCH(bool, nota);
    QFETCH(bool, credito);
    QCOMPARE(ivaperiodo::LatoCredito(tipo, nota), credito);
}

// Amounts are written as text and compared as text, without trailing zeros: 26,50 is expected as
// 26,5. In each row the deductible and non-deductible parts add up to the starting amount.
void TestRegistriIVA::ripartizione_data()
{
    QTest::addColumn<bool>("lire");
    QTest::addColumn<double>("perc");
    QTest::addColumn<QString>("imponibile");
    QTest::addColumn<QString>("iva");
    QTest::addColumn<QString>("impDetr");
    QTest::addColumn<QString>("impIndetr");
    QTest::addColumn<QString>("ivaDetr");
    QTest::addColumn<QString>("ivaIndetr");
    QTest::newRow("euro 40%") << false << 40.0 << "1000" << "220" << "400" << "600" << "88" << "132";
    // The journal posts 501 lire as non-deductible: the register deducts the 500 left.
    QTest::newRow("lire 50%") << true << 50.0 << "1001" << "1001" << "501" << "500" << "500" << "501";
    // Tax 53,01: the journal posts 26,51 non-deductible, the register deducts 26,50.
    QTest::newRow("euro 50% al centesimo") << false << 50.0 << "240,95" << "53,01" << "120,48" << "120,47" << "26,5" << "26,51";
    QTest::newRow("interamente detraibile") << false << 100.0 << "100" << "22" << "100" << "0" << "22" << "0";
    QTest::newRow("indetraibile") << false << 0.0 << "100" << "22" << "0" << "100" << "0" << "22";
    // A negative amount mirrors the positive one: -120,475 becomes -120,48, so halves are rounded
    // away from zero and a note cancels its invoice exactly.
    QTest::newRow("nota negativa") << false << 50.0 << "-240,95" << "-53,01" << "-120,48" << "-120,47" << "-26,5" << "-26,51";
}

void TestRegistriIVA::ripartizione()
{
    QFETCH(bool, lire);
    QFETCH(double, perc);
    QFETCH(QString, imponibile);
    QFETCH(QString, iva);
    // The parsed value is dereferenced without a test, so each text in the table has to be a valid
    // amount.
    const auto imp = [](const QString& t) { return *Importo::DaTesto(t); };
    const ivaperiodo::Ripartizione r = ivaperiodo::Ripartisci(imp(imponibile), imp(iva), perc, lire);
    // QTEST compares with the named column of the current data row, which is why the four expected
    // values are not fetched above.
    QTEST(r.ImponibileDetraibile.Testo(), "impDetr");
    QTEST(r.ImponibileIndetraibile.Testo(), "impIndetr");
    QTEST(r.IVADetraibile.Testo(), "ivaDetr");
    QTEST(r.IVAIndetraibile.Testo(), "ivaIndetr");
    // The non-deductible tax is the journal's own.
    RigaIVA riga;
    // Tax and percentage are the only fields set. Comparing with the function the journal uses
    // ties the two roundings together: changing one alone fails here.
    riga.ImportoIVA = imp(iva);
    riga.PercDetr = perc;
    QCOMPARE(r.IVAIndetraibile, modRigheIVA::IvaIndetraibile(riga, lire ? Moneta::Lire : Moneta::Euro));
}

namespace {

// Sales and purchases of March 2024: several rows, a credit note, a registration without a
// party, an exempt code, a reverse-charge purchase with its sales twin, partly deductible
// purchases; and a sale of April that no March register shows.
void Marzo(Ditta& d)
{
    // Two VAT rows under one registration give two register lines, the second without number, date
    // or document. The document text is longer than its column, and the print shows just "FT
    // 1/2024".
    d.Registrazione({.data = "2024-03-05", .tipo = "V", .progr = 1, .documento = "FT 1/2024 BIS", .cliFor = d.rossi},
                    {{22, "1000", "220"}, {10, "200", "20"}});
    // The amounts of the note are entered as positive; the nota flag makes the register print them
    // as negative and the summary place them under credit.
    d.Registrazione({.data = "2024-03-10", .tipo = "V", .progr = 2, .documento = "NC 1", .nota = true, .cliFor = d.rossi},
                    {{22, "100", "22"}});
    d.Registrazione({.data = "2024-03-15", .tipo = "V", .progr = 3, .documento = "FT 2/2024"}, {{8, "500", "0"}});
    // The reverse-charge document is registered twice, here as a sale and next as a purchase, so
    // its 66 of tax is due in one register and deductible in the other.
    d.Registrazione({.data = "2024-03-20", .tipo = "V", .progr = 4, .documento = "RC 7", .cliFor = d.bianchi}, {{17, "300", "66"}});
    d.Registrazione({.data = "2024-03-20", .tipo = "A", .progr = 1, .documento = "RC 7", .cliFor = d.bianchi}, {{17, "300", "66"}});
    // These two codes are deductible at 40 % and 50 %, which gives the purchase summary something
    // to split.
    d.Registrazione({.data = "2024-03-22", .tipo = "A", .progr = 2, .documento = "F 88", .cliFor = d.bianchi},
                    {{40, "1000", "220"}, {50, "240,95", "53,01"}});
    d.Registrazione({.data = "2024-04-02", .tipo = "V", .progr = 5, .documento = "FT 3/2024", .cliFor = d.rossi}, {{22, "50", "11"}});
}

// The period defaults to the whole of March 2024. Register number and summary flag keep their own
// defaults, and tests that need others set them afterwards.
modRegistriIVA::OpzioniRegistro Opzioni(const char* tipo, QDate dal = QDate(2024, 3, 1), QDate al = QDate(2024, 3, 31))
{
    modRegistriIVA::OpzioniRegistro o;
    o.Tipo = QString::fromLatin1(tipo);
    o.DataIni = dal;
    o.DataFin = al;
    return o;
}

// The heading of the register is 116 characters wide, the summary boxes 103.
const QString Trattini116(116, u'-');
const QString Sep(103, u'-');

// A title line of a box: "|", the text, "|" at column 103.
QString Riquadro(const char* testo)
{
    // The bar and text are padded to 102 characters, so the closing bar is the 103rd, in line with
    // Sep. The text is decoded from UTF-8 first, so that the typographic apostrophe in the
    // deferred-VAT titles counts as one character in the padding.
    return (QStringLiteral("|") + QString::fromUtf8(testo)).leftJustified(102) + QLatin1Char('|');
}

}  // namespace

void TestRegistriIVA::registroVendite()
{
    Ditta d;
    Marzo(d);
    // The totals subtract the credit note: 1.000 + 200 - 100 + 500 + 300 = 1.900, with tax 220 +
    // 20 - 22 + 0 + 66 = 284. The summary does not net it: code 22 shows 1.000 under debit and 100
    // under credit. The exempt code has a box of its own, and the April sale appears nowhere.
    const QStringList atteso = {
        Trattini116,
        "                                REGISTRO I.V.A. VENDITE DAL 01/03/2024 AL 31/03/2024",
        Trattini116,
        "   N. Data prot. N. doc.    Data doc.       Imponibile Cod.        Imposta          Totale Ragione sociale",
        Trattini116,
        "    1 05/03/2024 FT 1/2024  05/03/2024        1.000,00  22          220,00        1.220,00 ROSSI",
        "                                                200,00  10           20,00          220,00 ROSSI",
        "    2 10/03/2024 NC 1       10/03/2024         -100,00  22          -22,00         -122,00 ROSSI",
        // The empty name still places its column: the line is padded up to it.
        "    3 15/03/2024 FT 2/2024  15/03/2024          500,00   8            0,00          500,00 ",
        "    4 20/03/2024 RC 7       20/03/2024          300,00  17           66,00          366,00 BIANCHI",
        "                                       ---------------     --------------- ---------------",
        "                                              1.900,00              284,00        2.184,00",
        "",
        "",
        Sep,
        Riquadro("                        RIEPILOGO I.V.A. VENDITE DAL 01/03/2024 AL 31/03/2024"),
        Sep,
        "|                                 |          C R E D I T O          |           D E B I T O           |",
        Sep,
        "|            I.V.A.               |     Imponibile |        Imposta |     Imponibile |        Imposta |",
        Sep,
        "|10 IVA 10%                       |           0,00 |           0,00 |         200,00 |          20,00 |",
        "|17 Reverse charge 22%            |           0,00 |           0,00 |         300,00 |          66,00 |",
        "|22 IVA 22%                       |         100,00 |          22,00 |       1.000,00 |         220,00 |",
        Sep,
        "|                     T O T A L I |         100,00 |          22,00 |       1.500,00 |         306,00 |",
        "",
        "| 8 Esente art. 10                |           0,00 |           0,00 |         500,00 |           0,00 |",
        Sep,
        "|                     T O T A L I |           0,00 |           0,00 |         500,00 |           0,00 |",
    };
    QCOMPARE(Stampa(d, Opzioni("V")), atteso);
}

void TestRegistriIVA::registroAcquisti()
{
    Ditta d;
    Marzo(d);
    const QStringList righe = Stampa(d, Opzioni("A"));
    // Skips the five heading lines and takes seven: three rows, the rule, the totals and two blank
    // lines. The register prints the full amounts, whatever part is deductible: 300 + 1.000 +
    // 240,95 = 1.540,95.
    const QStringList corpo = righe.mid(5, 7);
    const QStringList attesoCorpo = {
        "    1 20/03/2024 RC 7       20/03/2024          300,00  17           66,00          366,00 BIANCHI",
        "    2 22/03/2024 F 88       22/03/2024        1.000,00  40          220,00        1.220,00 BIANCHI",
        "                                                240,95  50           53,01          293,96 BIANCHI",
        "                                       ---------------     --------------- ---------------",
        "                                              1.540,95              339,01        1.879,96",
        "",
        "",
    };
    QCOMPARE(corpo, attesoCorpo);
    // The deductible boxes: the 50 % code deducts 26,50 of 53,01, as the journal leaves it.
    const QStringList riepilogo = righe.mid(12);
    const QStringList attesoRiepilogo = {
        Sep,
        "|                     RIEPILOGO I.V.A. ACQUISTI      DAL 01/03/2024 AL 31/03/2024                     |",
        Sep,
        "|                                 |                        C  R  E  D  I  T  O                        |",
        Sep,
        "|                                 |       D E T R A I B I L E       |   N O N   D E T R A I B I L E   |",
        Sep,
        "|            I.V.A.               |     Imponibile |        Imposta |     Imponibile |        Imposta |",
        Sep,
        "|17 Reverse charge 22%            |         300,00 |          66,00 |           0,00 |           0,00 |",
        "|40 IVA 22% detraibile 40%        |         400,00 |          88,00 |         600,00 |         132,00 |",
        "|50 IVA 22% detraibile 50%        |         120,48 |          26,50 |         120,47 |          26,51 |",
        Sep,
        "|                     T O T A L I |         820,48 |         180,50 |         720,47 |         158,51 |",
        "",
        "",
        Sep,
        "|                                 |                          D  E  B  I  T  O                         |",
        Sep,
        "|                                 |       D E T R A I B I L E       |   N O N   D E T R A I B I L E   |",
        Sep,
        "|            I.V.A.               |     Imponibile |        Imposta |     Imponibile |        Imposta |",
        Sep,
    };
    QCOMPARE(riepilogo, attesoRiepilogo);
}

void TestRegistriIVA::soloRiepilogoEIntestazione()
{
    Ditta d;
    Marzo(d);
    // With two registers configured the heading carries "N. 2"; in the sales test above it has no
    // number.
    d.ctx().Opzioni.NRegistriIVA = 2;
    // Protocol 1 is already taken by a March sale in the first register: the two registers number
    // their entries separately.
    d.Registrazione({.data = "2024-03-25", .tipo = "V", .progr = 1, .documento = "R2", .cliFor = d.rossi, .registro = 2},
                    {{22, "10", "2,2", 2}});
    modRegistriIVA::OpzioniRegistro o = Opzioni("V");
    o.NRegistro = 2;
    QCOMPARE(modRegistriIVA::Intestazione(d.ctx(), o).at(1),
             QStringLiteral("                                REGISTRO I.V.A. VENDITE N. 2 DAL 01/03/2024 AL 31/03/2024"));
    o.SoloRiepilogo = true;
    const QStringList righe = Stampa(d, o);
    // No heading, no rows, no totals: the summary of register 2 only.
    QCOMPARE(righe.first(), Sep);
    QVERIFY(righe.contains(QStringLiteral("|22 IVA 22%                       |           0,00 |           0,00 |          10,00 |           2,20 |")));
    // Ten lines: title and column heads with their rules make seven, then the row of code 22, a
    // rule and the totals. A row from register 1 or an exempt box would add to them.
    QCOMPARE(righe.size(), 10);
}

void TestRegistriIVA::ivaPerCassa()
{
    Ditta d;
    // Switched on before the invoices are entered and the register is printed; it is this setting
    // that the deferred-VAT boxes are tested under.
    d.ctx().Impostazioni.LiquidazioneIVAPerCassaCliente = true;
    // Registered in March, half collected in March; an invoice of February collected in March;
    // a payment of an invoice whose total is 0 collects nothing.
    const qint32 marzo = d.FatturaPerCassa("2024-03-10", 1, {{22, "1000", "220"}});
    // The invoice amounts to 1.220, so 610 collects half of it: 500 of taxable amount and 110 of
    // tax go to the paid box, while the issued box shows the invoice in full.
    d.Pagamento(marzo, "2024-03-20", "610");
    // Collected in full in March but registered in February, so it belongs to the paid box of
    // March and not to the issued one.
    const qint32 febbraio = d.FatturaPerCassa("2024-02-10", 2, {{10, "100", "10"}});
    d.Pagamento(febbraio, "2024-03-05", "110");
    // The invoice total is 0 although its VAT row is not, so there is no total to measure the
    // payment against. Code 22 must stay at 500 and 110 in the paid box.
    const qint32 zero = d.FatturaPerCassa("2024-02-12", 3, {{22, "100", "22"}}, false, "0");
    d.Pagamento(zero, "2024-03-06", "50");
    const QStringList righe = Stampa(d, Opzioni("V"));
    const int emesse = int(righe.indexOf(Riquadro(" FATTURE CON IVA AD ESIGIBILITA’ DIFFERITA EMESSE")));
    const int pagate = int(righe.indexOf(Riquadro(" FATTURE CON IVA AD ESIGIBILITA’ DIFFERITA PAGATE")));
    // A title that is not found gives index -1. Checking both positions and their order first
    // keeps the slices below meaningful, and a failure shows the whole print.
    QVERIFY2(emesse > 0 && pagate > emesse, qPrintable(righe.join(u'\n')));
    // Rows begin six lines after the title, past the column heads and their rules. The length
    // leaves out those six and the two lines that precede the next title, hence 8.
    QCOMPARE(righe.mid(emesse + 6, pagate - emesse - 8),
             (QStringList{"|22 IVA 22%                       |           0,00 |           0,00 |       1.000,00 |         220,00 |", Sep,
                          "|                     T O T A L I |           0,00 |           0,00 |       1.000,00 |         220,00 |"}));
    // Taken up to the end of the print, so this also shows that the paid box comes last. The
    // totals join both months: 100 + 500 = 600 and 10 + 110 = 120.
    QCOMPARE(righe.mid(pagate + 6),
             (QStringList{"|10 IVA 10%                       |           0,00 |           0,00 |         100,00 |          10,00 |",
                          "|22 IVA 22%                       |           0,00 |           0,00 |         500,00 |         110,00 |", Sep,
                          "|                     T O T A L I |           0,00 |           0,00 |         600,00 |         120,00 |"}));
}

// The summary alone prints no single rows, yet it must stop on the missing code just as the full
// register does.
void TestRegistriIVA::codiceMancante_data()
{
    QTest::addColumn<bool>("soloRiepilogo");
    QTest::newRow("registro") << false;
    QTest::newRow("solo riepilogo") << true;
}

void TestRegistriIVA::codiceMancante()
{
    QFETCH(bool, soloRiepilogo);
    Ditta d;
    Marzo(d);
    // The registration is first entered with the valid code 22, and its code is then replaced by
    // 99, which the table of codes does not hold.
    const qint32 id = d.Registrazione({.data = "2024-03-28", .tipo = "V", .progr = 9, .documento = "X", .cliFor = d.rossi}, {{22, "1", "0,22"}});
    d.CodiceMancante(id, 99);
    modRegistriIVA::OpzioniRegistro o = Opzioni("V");
    o.SoloRiepilogo = soloRiepilogo;
    const QString percorso = tmp.filePath(QStringLiteral("mancante.txt"));
    QString errore;
    QVERIFY(!modRegistriIVA::ScriviRegistro(d.ctx(), o, percorso, errore));
    // The message gives date, register and protocol, which is what the user needs to find the
    // registration and correct it.
    QCOMPARE(errore, QStringLiteral("Il codice I.V.A. 99 non esiste nella tabella dei codici I.V.A.: registrazione del 28/03/2024, "
                                    "registro vendite n. 1, protocollo 9. Correggere la registrazione: la stampa non è stata eseguita."));
    // A refused print must leave no file. In the second data row the path already holds the
    // purchases register written at the end of the first, so an earlier file has to be gone as
    // well.
    QVERIFY(!QFile::exists(percorso));
    // The purchases register of the same month does not meet the row and prints.
    QVERIFY(modRegistriIVA::ScriviRegistro(d.ctx(), Opzioni("A"), percorso, errore));
}

void TestRegistriIVA::stampaDefinitiva()
{
    Ditta d;
    // An invalid date means that no definitive print has been recorded for that year and side.
    QVERIFY(!modRegistriIVA::UltimaStampa(d.c(), 2024, QStringLiteral("V")).isValid());
    QVERIFY(modErroriCondivisione::EseguiSenzaDomande(d.c(), [](modErroriCondivisione::Scrittura& s) {
        modRegistriIVA::MemorizzaStampaDefinitiva(s, 2024, QStringLiteral("V"), QDate(2024, 3, 31));
    }));
    // The session is brought up to date by a separate call, made after the unit has succeeded, so
    // that it does not hold a date the database lacks.
    modRegistriIVA::AggiornaSessione(d.ctx(), 2024, QStringLiteral("V"), QDate(2024, 3, 31));
    QCOMPARE(modRegistriIVA::UltimaStampa(d.c(), 2024, QStringLiteral("V")), QDate(2024, 3, 31));
    // The date is kept by side: recording the sales print leaves the purchases without one, both
    // in the database and in the session.
    QVERIFY(!modRegistriIVA::UltimaStampa(d.c(), 2024, QStringLiteral("A")).isValid());
    QCOMPARE(d.ctx().Sessione.UltimaStampaVendite, QDate(2024, 3, 31));
    QVERIFY(!d.ctx().Sessione.UltimaStampaAcquisti.isValid());
}

// Runs on a core application without a graphical interface, so these tests need no display.
QTEST_GUILESS_MAIN(TestRegistriIVA)
#include "tst_RegistriIVA.moc"
