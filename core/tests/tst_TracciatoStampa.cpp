// Report columns: the integer formats against the text routines they stand in for, and a small
// table laid out with its titles, page totals and carried-forward lines.
#include <QtTest>

#include <QTemporaryDir>

#include "Fixture.h"
#include "core/TracciatoStampa.h"
#include "core/modDate.h"
#include "core/modStampa.h"
#include "core/modTesto.h"
#include "platform/Cursore.h"
#include "platform/Database.h"

using namespace modStampa;

namespace {

// Amounts travel as raw integers, so the two ends of the 64-bit range are legal input. Minimo is
// the awkward one: its magnitude has no positive qint64, so a formatter cannot simply flip the
// sign.
constexpr qint64 Massimo = std::numeric_limits<qint64>::max();
constexpr qint64 Minimo = std::numeric_limits<qint64>::min();

// Opens without text mode, so the \r\n and \f bytes the reports contain reach the comparisons
// untouched. A file that cannot be opened yields a marker text instead of an empty string, which
// could pass for an empty report.
QString Leggi(const QString& percorso)
{
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<illeggibile>");
    return QString::fromUtf8(f.readAll());
}

}  // namespace

// Qt Test pairs a slot with its namesake ending in _data and runs it once per row declared there,
// so the names must stay matched and the column names must equal those given to QFETCH.
class TestTracciatoStampa : public QObject {
    Q_OBJECT

private slots:
    void importi_data();
    void importi();
    void numeri_data();
    void numeri();
    void date_data();
    void date();
    void testiUtf8_data();
    void testiUtf8();
    void testiDalCursore();
    void titoliELinea();
    void pagineConRiporto_data();
    void pagineConRiporto();
};

// Every amount is formatted for every width and decimals the reports use, as the text routine does.
void TestTracciatoStampa::importi_data()
{
    // The unit is one ten-thousandth: 19362700 stands for 1.936,27.
    QTest::addColumn<qint64>("decimillesimi");
    const QList<std::pair<const char*, qint64>> valori = {
        {"zero", 0},
        {"un decimillesimo", 1},
        {"meno un decimillesimo", -1},
        {"mezzo centesimo meno uno", 49},
        {"mezzo centesimo", 50},
        {"meno mezzo centesimo", -50},
        {"meno quasi mezzo centesimo", -49},
        {"mezza lira", 5000},
        {"meno mezza lira", -5000},
        {"lire del cambio", 19362700},
        {"milioni", 12345678900},
        {"meno milioni", -12345678900},
        {"riporto di cifre", 99999999999995},
        {"troppo largo con i punti", 123456789012345},
        {"il piu' grande", Massimo},
        {"il piu' piccolo", Minimo},
        {"il piu' piccolo piu' uno", Minimo + 1},
    };
    for (const auto& [nome, v] : valori)
        QTest::newRow(nome) << v;
}

void TestTracciatoStampa::importi()
{
    QFETCH(qint64, decimillesimi);
    const Importo i = Importo::DaDecimillesimi(decimillesimi);
    // Each amount goes through 5 widths, 4 decimals and both zero modes, 40 combinations. The
    // narrow widths are there on purpose: what happens when an amount does not fit must also
    // match.
    for (int larghezza : {8, 13, 15, 18, 30})
        for (int decimali : {0, 1, 2, 4})
            for (bool noZero : {false, true}) {
                // The leading x proves that the formatter appends to what the buffer already holds
                // instead of replacing it.
                QByteArray scritto = "x";
                formati::AccodaImporto(scritto, decimillesimi, larghezza, decimali, noZero);
                const QString atteso = noZero ? modTesto::ImportoInColonnaNoZero(i, larghezza, decimali)
                                              : modTesto::ImportoInColonna(i, larghezza, decimali);
                // The message carries the loop values, since the row name tells only the amount.
                // The two texts go into one arg call, so a percent sign inside the first is not
                // taken as a placeholder for the second.
                QVERIFY2(QString::fromUtf8(scritto) == u'x' + atteso,
                         qPrintable(QStringLiteral("%1 %2 %3: [%4] [%5]").arg(larghezza).arg(decimali).arg(noZero).arg(QString::fromUtf8(scritto), atteso)));
            }
}

void TestTracciatoStampa::numeri_data()
{
    QTest::addColumn<qint64>("numero");
    // The pairs straddle width 5, the minus sign counting as a character: 99999 and -9999 fill it
    // exactly, 100000 and -10000 need six. 2147483647 fills width 10.
    for (qint64 n : {qint64(0), qint64(7), qint64(-3), qint64(99999), qint64(100000), qint64(-9999), qint64(-10000), qint64(2147483647)})
        QTest::newRow(qPrintable(QString::number(n))) << n;
}

void TestTracciatoStampa::numeri()
{
    QFETCH(qint64, numero);
    // Width 3 is too small for several of the numbers, so overflow is compared as well as padding.
    for (int larghezza : {3, 5, 10}) {
        QByteArray scritto;
        formati::AccodaNumero(scritto, numero, larghezza);
        QCOMPARE(QString::fromUtf8(scritto), modTesto::NumeroInColonna(numero, larghezza));
    }
}

// A stored date is cut from its text exactly when the reading through QDate gives a date; any
// other text is left to that reading.
void TestTracciatoStampa::date_data()
{
    QTest::addColumn<QString>("testo");
    // True means the fast routine must accept the text and append the date; false means it must
    // refuse and append nothing.
    QTest::addColumn<bool>("tagliata");
    QTest::newRow("giorno") << "2024-03-02" << true;
    // The first ten characters hold the date; what follows, after a blank or a T, does not matter.
    QTest::newRow("con l'ora") << "2024-03-02 10:11:12" << true;
    QTest::newRow("ISO con l'ora") << "2024-03-02T10:11:12" << true;
    QTest::newRow("29 febbraio bisestile") << "2024-02-29" << true;
    QTest::newRow("29 febbraio del 2000") << "2000-02-29" << true;
    // Divisible by 100 but not by 400, so 1900 is not a leap year while 2000 above is.
    QTest::newRow("29 febbraio del 1900") << "1900-02-29" << false;
    QTest::newRow("29 febbraio non bisestile") << "2023-02-29" << false;
    QTest::newRow("31 aprile") << "2024-04-31" << false;
    QTest::newRow("mese 13") << "2024-13-01" << false;
    QTest::newRow("giorno zero") << "2024-01-00" << false;
    QTest::newRow("anno uno") << "0001-01-01" << true;
    // QDate has no year zero, so the fast routine must refuse it too, while year one is the first
    // accepted.
    QTest::newRow("anno zero") << "0000-01-01" << false;
    QTest::newRow("ultimo giorno") << "9999-12-31" << true;
    QTest::newRow("vuota") << "" << false;
    QTest::newRow("corta") << "2024-3-2" << false;
    QTest::newRow("senza separatori") << "20240302" << false;
    QTest::newRow("con le barre") << "2024/03/02" << false;
    QTest::newRow("lettere") << "2024-0a-02" << false;
}

void TestTracciatoStampa::date()
{
    QFETCH(QString, testo);
    QFETCH(bool, tagliata);
    // The reference takes the slow road: first ten characters, QDate, then the program's own date
    // text. It is compared only for accepted rows.
    const QString atteso = modDate::DataInTesto(QDate::fromString(testo.left(10), Qt::ISODate));
    QByteArray scritto;
    QCOMPARE(formati::AccodaDataIso(scritto, testo.toUtf8()), tagliata);
    // After a refusal the buffer must be untouched, so that a fallback can append its own text
    // without leftovers in front.
    if (tagliata)
        QCOMPARE(QString::fromUtf8(scritto), atteso);
    else
        QVERIFY(scritto.isEmpty());
}

// Text is measured in UTF-16 units, as QString cuts it; what the fast reading cannot give exactly
// is refused.
void TestTracciatoStampa::testiUtf8_data()
{
    QTest::addColumn<QByteArray>("testo");
    // The limit is in UTF-16 units, not bytes; a negative one means no limit.
    QTest::addColumn<int>("massimo");
    QTest::addColumn<bool>("misurato");
    QTest::newRow("ascii intero") << QByteArray("Cassa") << 10 << true;
    QTest::newRow("ascii tagliato") << QByteArray("Merci c/vendite") << 5 << true;
    // Nine units end after the blank and take ten bytes, because the accented letter is one unit
    // but two bytes.
    QTest::newRow("accenti") << QString::fromUtf8("Quantità più").toUtf8() << 9 << true;
    QTest::newRow("senza limite") << QString::fromUtf8("Quantità più").toUtf8() << -1 << true;
    // The emoji is two units and four bytes, so three units end right after it, at byte five. With
    // a limit of two, in the next row, the cut would fall inside the pair, which no whole UTF-8
    // sequence can express.
    QTest::newRow("coppia intera") << QString::fromUtf8("a\U0001F600b").toUtf8() << 3 << true;
    QTest::newRow("coppia divisa") << QString::fromUtf8("a\U0001F600b").toUtf8() << 2 << false;
    QTest::newRow("byte non valido") << QByteArray("ab\xff") << -1 << false;
    QTest::newRow("sequenza tronca") << QByteArray("ab\xc3") << -1 << false;
    // C0 AF spells in two bytes a character that fits in one; UTF-8 forbids such overlong forms.
    QTest::newRow("forma lunga") << QByteArray("a\xc0\xafz") << -1 << false;
    // These bytes are well formed but encode U+FFFF, a noncharacter, and the fast reading is
    // expected to refuse them as well.
    QTest::newRow("non carattere") << QByteArray("a\xef\xbf\xbf") << -1 << false;
    // The limit is reached before the bad byte, so the measure succeeds: bytes beyond the cut must
    // not cause a refusal.
    QTest::newRow("non valido dopo il taglio") << QByteArray("abc\xff") << 3 << true;
}

void TestTracciatoStampa::testiUtf8()
{
    QFETCH(QByteArray, testo);
    QFETCH(int, massimo);
    QFETCH(bool, misurato);
    // Both results start at -1, a value no successful measure gives, so an output left unset fails
    // the comparison.
    qsizetype byte = -1;
    int unita = -1;
    QCOMPARE(formati::MisuraUtf8(testo, massimo, byte, unita), misurato);
    if (!misurato)
        return;
    // Without a limit the byte count serves as one: a text never has more UTF-16 units than UTF-8
    // bytes, so nothing is cut.
    const QString atteso = QString::fromUtf8(testo).left(massimo < 0 ? testo.size() : massimo);
    QCOMPARE(QString::fromUtf8(testo.left(byte)), atteso);
    QCOMPARE(unita, int(atteso.size()));
}

// Text read from the cursor as the database holds it is written as the database's own
// conversion would give it, cut or whole, left or right, also where the fast reading gives up.
void TestTracciatoStampa::testiDalCursore()
{
    AmbienteTest amb;
    db::Connessione c(amb.CreaDitta(QStringLiteral("Testi")) + QStringLiteral("/Brevix.mdb"));
    c.Esegui(QStringLiteral("CREATE TABLE Testi (n INTEGER, Testo TEXT)"));
    // At width 5 the two emoji texts differ: after abcd the cut falls inside the pair, after abc
    // it falls just behind it.
    const QStringList testi = {QString(), QStringLiteral("Cassa"), QStringLiteral("Merci c/vendite per conto terzi"),
                               QString::fromUtf8("Quantità più"), QString::fromUtf8("abcd😀fgh"), QString::fromUtf8("abc😀fgh")};
    for (int i = 0; i < testi.size(); ++i)
        c.Esegui(QStringLiteral("INSERT INTO Testi VALUES (?, ?)"), {i, testi.at(i)});
    // The cast keeps the bytes as they are, so an FF, which is never valid UTF-8, reaches the
    // cursor inside a text. A bound string could not put it there.
    c.Esegui(QStringLiteral("INSERT INTO Testi VALUES (99, CAST(X'4c6972652061ff62' AS TEXT))"));
    // The column's TEXT affinity stores this number as text.
    c.Esegui(QStringLiteral("INSERT INTO Testi VALUES (98, 12.5)"));
    // Three ways to lay out the same field: cut at the width, written whole past it, and
    // right-aligned. Starts count from 1, so 3 leaves two blanks in front.
    const QList<ColonnaStampa> colonne = {{.Larghezza = 5, .Inizio = 3},
                                          {.Larghezza = 5, .Inizio = 3, .Intera = true},
                                          {.Larghezza = 8, .Allineamento = Allinea::Destra, .Inizio = 2}};
    QTemporaryDir cartella;
    FileStampa veloce(false), lento(false);
    QVERIFY(veloce.ApriFileStampa(cartella.filePath(QStringLiteral("veloce"))));
    QVERIFY(lento.ApriFileStampa(cartella.filePath(QStringLiteral("lento"))));
    Impaginatore v(veloce), l(lento);
    db::Cursore k(c, QStringLiteral("SELECT Testo FROM Testi ORDER BY n"));
    k.Esegui();
    int righe = 0;
    while (k.Successiva()) {
        for (const ColonnaStampa& colonna : colonne) {
            // This overload takes the cursor and the field number and reads the field itself; the
            // one below receives a QString already converted. Both files must get their lines in
            // the same order for the final comparison to mean anything.
            v.Testo(colonna, k, 0);
            v.ScriviRiga();
            l.Testo(colonna, k.Testo(0));
            l.ScriviRiga();
        }
        ++righe;
    }
    // Six bound rows plus the two literal ones. Without this count, two empty files would compare
    // equal.
    QCOMPARE(righe, 8);
    QVERIFY(veloce.ChiudiFileStampa());
    QVERIFY(lento.ChiudiFileStampa());
    const QString scritto = Leggi(cartella.filePath(QStringLiteral("veloce")));
    QCOMPARE(scritto, Leggi(cartella.filePath(QStringLiteral("lento"))));
    // Agreement alone would not catch an error common to both roads, so one row is checked
    // literally. The 12-unit text is cut to 5, then written whole, and in the right-aligned column
    // of width 8 it also comes out whole, from that column's start.
    QVERIFY(scritto.contains(QString::fromUtf8("  Quant\r\n  Quantità più\r\n Quantità più\r\n")));
}

// Titles take their column's alignment; the rule is as long as the widest layout; a column
// without its own start follows the one before after a blank.
void TestTracciatoStampa::titoliELinea()
{
    Tracciato a, b;
    a.Aggiungi({.Titolo = QStringLiteral("N."), .Larghezza = 5, .Allineamento = Allinea::Destra, .Tipo = Formato::Numero});
    a.Aggiungi({.Titolo = QStringLiteral("Data"), .Larghezza = 10, .Tipo = Formato::Data});
    const int descrizione = a.Aggiungi({.Titolo = QStringLiteral("Descrizione"), .Larghezza = 20});
    b.Aggiungi({.Larghezza = 8, .Inizio = 7});
    b.Aggiungi({.Titolo = QStringLiteral("Dare"), .Larghezza = 15, .Allineamento = Allinea::Destra, .Tipo = Formato::Importo,
                .Inizio = 40});
    // The first column covers 1 to 5, the second, after a blank, 7 to 16, so the third starts at
    // 18 and, 20 wide, ends at 37.
    QCOMPARE(a[descrizione].Inizio, 18);
    // The titles of both layouts share one line. The untitled column of b, which also starts at 7,
    // leaves Data intact.
    QCOMPARE(RigaTitoli({&a, &b}), QStringLiteral("   N. Data       Descrizione                      Dare"));
    // The last column starts at 40 and is 15 wide: 40 + 15 - 1 = 54.
    QCOMPARE(b.Linea(), QString(54, u'-'));
    QCOMPARE(a.Fine(), 37);
}

// Five rows, two per page: each page closes with its totals and the running ones and the next
// opens with them; zero amounts of a "no zero" column stay blank, also in the totals; a text
// longer than its column is cut, a whole one is not; the last page gets its totals from Chiudi.
void TestTracciatoStampa::pagineConRiporto_data()
{
    QTest::addColumn<int>("perPagina");
    QTest::addColumn<QString>("atteso");
    const QString intestazione = QStringLiteral("Cod.   Descrizione       Data                  Dare      Avere Nota\r\n");
    // Dare closes page one at 1.234,50; page two adds 999.999,99, so 1.001.234,49 is carried
    // forward, and the last 0,01 makes 1.001.234,50. The last page has its totals but nothing to
    // carry, so the line with the running ones is absent there. The labels start at column 5, the
    // form feed stands on a line of its own, and the titles are repeated after it.
    QTest::newRow("due per pagina") << 2 << intestazione + QStringLiteral(
        "A1     Primo articolo lu 02/03/2024        1.234,50            x\r\n"
        "B2     Secondo           29/02/2024                      -0,01 nota lunghissima che non si taglia\r\n"
        "    Totale pagina                          1.234,50      -0,01\r\n"
        "    A riportare                            1.234,50      -0,01\r\n"
        "\f\r\n"
        "Cod.   Descrizione       Data                  Dare      Avere Nota\r\n"
        "    Riporto                                1.234,50      -0,01\r\n"
        "C3     Terzo                             999.999,99            \r\n"
        "D4     Quarto            31/12/2024                     100,00 \r\n"
        "    Totale pagina                        999.999,99     100,00\r\n"
        "    A riportare                        1.001.234,49      99,99\r\n"
        "\f\r\n"
        "Cod.   Descrizione       Data                  Dare      Avere Nota\r\n"
        "    Riporto                            1.001.234,49      99,99\r\n"
        "E5     Quinto            01/01/2025            0,01            \r\n"
        "    Totale pagina                              0,01           \r\n"
        "TOTALE                                 1.001.234,50      99,99\r\n");
    // Zero rows per page turns paging off: no page totals, no carried lines, yet the running
    // totals are still kept for the closing line.
    QTest::newRow("senza pagine") << 0 << intestazione + QStringLiteral(
        "A1     Primo articolo lu 02/03/2024        1.234,50            x\r\n"
        "B2     Secondo           29/02/2024                      -0,01 nota lunghissima che non si taglia\r\n"
        "C3     Terzo                             999.999,99            \r\n"
        "D4     Quarto            31/12/2024                     100,00 \r\n"
        "E5     Quinto            01/01/2025            0,01            \r\n"
        "TOTALE                                 1.001.234,50      99,99\r\n");
}

void TestTracciatoStampa::pagineConRiporto()
{
    QFETCH(int, perPagina);
    QFETCH(QString, atteso);
    AmbienteTest amb;
    db::Connessione c(amb.CreaDitta(QStringLiteral("Tabella")) + QStringLiteral("/Brevix.mdb"));
    c.Esegui(QStringLiteral("CREATE TABLE Voci (Codice TEXT, Descrizione TEXT, Data TEXT, Dare INTEGER, Avere INTEGER, Nota TEXT)"));
    // Amounts are raw ten-thousandths: 12345000 prints as 1.234,50 and -100 as -0,01. NULL dates,
    // amounts and notes must print as blanks, and B2 carries a time that the date column drops.
    c.Esegui(QStringLiteral("INSERT INTO Voci VALUES ('A1', 'Primo articolo lungo', '2024-03-02', 12345000, 0, 'x'), "
                            "('B2', 'Secondo', '2024-02-29 08:00:00', 0, -100, 'nota lunghissima che non si taglia'), "
                            "('C3', 'Terzo', NULL, 9999999900, NULL, NULL), "
                            "('D4', 'Quarto', '2024-12-31', 0, 1000000, ''), "
                            "('E5', 'Quinto', '2025-01-01', 100, 0, NULL)"));
    Tracciato t;
    // Campo is the position of the field in the SELECT below, so the two orders must change
    // together.
    t.Aggiungi({.Titolo = QStringLiteral("Cod."), .Larghezza = 6, .Campo = 0});
    t.Aggiungi({.Titolo = QStringLiteral("Descrizione"), .Larghezza = 17, .Campo = 1});
    t.Aggiungi({.Titolo = QStringLiteral("Data"), .Larghezza = 10, .Tipo = Formato::Data, .Campo = 2});
    // The index is kept because the closing line writes its total through this same column.
    const int dare = t.Aggiungi({.Titolo = QStringLiteral("Dare"), .Larghezza = 15, .Allineamento = Allinea::Destra,
                                 .Tipo = Formato::ImportoNoZero, .Decimali = 2, .Campo = 3, .Totale = true});
    const int avere = t.Aggiungi({.Titolo = QStringLiteral("Avere"), .Larghezza = 10, .Allineamento = Allinea::Destra,
                                  .Tipo = Formato::ImportoNoZero, .Decimali = 2, .Campo = 4, .Totale = true});
    // A whole text runs past its width, so this column stands last, where it covers nothing.
    t.Aggiungi({.Titolo = QStringLiteral("Nota"), .Larghezza = 4, .Intera = true, .Campo = 5});
    const QString titoli = RigaTitoli({&t});

    QTemporaryDir cartella;
    const QString percorso = cartella.filePath(QStringLiteral("voci.txt"));
    FileStampa f(false);
    QVERIFY(f.ApriFileStampa(percorso));
    // The layout is handed over by address, so t must outlive the paginator. The heading given
    // here opens the pages after the first; the first page's is written by hand just below.
    Impaginatore righe(f, {.RighePerPagina = perPagina, .Corpo = &t, .ColonnaEtichetta = 5, .TotalePagina = QStringLiteral("Totale pagina"),
                           .ARiportare = QStringLiteral("A riportare"), .Riporto = QStringLiteral("Riporto"), .Intestazione = {titoli}});
    f.Colonna(titoli, 1);
    f.ScriviRiga();
    db::Cursore k(c, QStringLiteral("SELECT Codice, Descrizione, Data, Dare, Avere, Nota FROM Voci ORDER BY Codice"));
    k.Esegui();
    while (k.Successiva())
        righe.RigaDalCursore(t, k);
    // Must come before the closing line: it writes the last page's totals, which would otherwise
    // be missing above TOTALE. The running totals remain readable afterwards.
    righe.Chiudi();
    righe.Testo(t[0], QStringLiteral("TOTALE"));
    righe.Importo(t[dare], righe.Progressivo(t[dare]));
    righe.Importo(t[avere], righe.Progressivo(t[avere]));
    righe.ScriviRigaLibera();
    // The file is closed before it is read back, so the comparison sees the complete report.
    QVERIFY(f.ChiudiFileStampa());
    QCOMPARE(Leggi(percorso), atteso);
    // Pages count from 1: five rows at two per page make three, and without paging the number
    // stays at 1.
    QCOMPARE(righe.Pagina(), perPagina ? 3 : 1);
}

// Runs on a QCoreApplication, so no display is needed. The moc include that follows is required
// because the Q_OBJECT class is defined in a .cpp.
QTEST_GUILESS_MAIN(TestTracciatoStampa)
#include "tst_TracciatoStampa.moc"
