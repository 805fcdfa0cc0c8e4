/*
 * Runs the statement and account-card printing for clients and suppliers against a prepared set of
 * movements and compares the text produced, line by line, with the expected pages below. Most
 * tests build a new Movimenti, take the half-year options from Semestre, change one or two of them
 * and ask Estratto or Schede for the lines. The statement groups rows by document and closes each
 * one, while the cards list rows by date under optional opening balances. The heading builders are
 * checked separately without any movements, and the page-break test writes its own file so that it
 * can see the raw form feed.
 */
#include <QtTest>

#include "fiscal/EstrattoContoCliFor.h"
#include "fiscal/tests/DittaEstratti.h"

using namespace estrattoconto;

namespace {

// Adds the two reports to the shared fixture, so that a test gets either one as a list of lines
// from a single call. The lambdas hold o and the fixture by reference, so RigheReport has to run
// them before it returns; keeping one for later would leave it with a dangling reference to the
// options.
struct Movimenti : MovimentiCliFor {
    QStringList Estratto(const Opzioni& o)
    {
        return RigheReport([&](modStampa::FileStampa& f) { ScriviEstrattoConto(ctx, f, o); });
    }
    QStringList Schede(const Opzioni& o)
    {
        return RigheReport([&](modStampa::FileStampa& f) { ScriviSchedeCliFor(ctx, f, o); });
    }
};

// Base options for nearly every test: first half of 2024, with the whole of 2023 as the previous
// year. Callers get their own copy and may change it freely. True selects clients, false
// suppliers.
Opzioni Semestre(bool clienti = true)
{
    Opzioni o;
    o.DataIni = QDate(2024, 1, 1);
    o.DataFin = QDate(2024, 6, 30);
    // Equal to DataIni here, so there is no initial part of the year to summarise. Tests that need
    // one move only DataIni: with 1 March, the span from 1 January up to that day becomes the
    // opening balance.
    o.DataIniProposta = QDate(2024, 1, 1);
    o.DataIniPrecedente = QDate(2023, 1, 1);
    o.DataFinPrecedente = QDate(2023, 12, 31);
    o.Clienti = clienti;
    return o;
}

// Full client statement. The two receipts split 120,75 into 60,38 and 60,37, so the rounding cent
// must not leave a balance on the first document. The party totals add up the documents: 120,75 +
// 120,75 = 241,50 on each side. VERDI does not appear, having no document in the period.
const char* const EstrattoClienti = R"(
----------------------------------------------------------------------------------------------------------------------------
ROSSI
-----
10/02/2024 10/02/2024 1/2024     10/02/2024 Fattura di vendita                 1 DIVERSI              120,75
15/03/2024 15/03/2024 1/2024     10/02/2024 Incasso                            1 001.002.001                           60,38
12/04/2024 12/04/2024 1/2024     10/02/2024 Incasso                            1 001.002.001                           60,37
                                                                                             --------------- ---------------
                                            Totali documento                                          120,75          120,75
                                            Saldo

20/05/2024 20/05/2024 2/2024     20/05/2024 Fattura di vendita                 2 DIVERSI              120,75
                                                                                             --------------- ---------------
                                            Totali documento                                          120,75
                                            Saldo                                                     120,75

05/06/2024 05/06/2024 3/2024     05/06/2024 Nota di accredito                  3 DIVERSI                              120,75
                                                                                             --------------- ---------------
                                            Totali documento                                                          120,75
                                            Saldo                                                                     120,75

                                                                                             --------------- ---------------
                                            Totali nominativo                                         241,50          241,50
                                            Saldo
)";

// Same period with settled documents left out. The party totals drop from 241,50 to 120,75 because
// they sum only the documents printed. The open invoice and the credit note cancel each other for
// the party, yet both stay, since each document is judged on its own balance.
const char* const EstrattoClientiNonSaldati = R"(
----------------------------------------------------------------------------------------------------------------------------
ROSSI
-----
20/05/2024 20/05/2024 2/2024     20/05/2024 Fattura di vendita                 2 DIVERSI              120,75
                                                                                             --------------- ---------------
                                            Totali documento                                          120,75
                                            Saldo                                                     120,75

05/06/2024 05/06/2024 3/2024     05/06/2024 Nota di accredito                  3 DIVERSI                              120,75
                                                                                             --------------- ---------------
                                            Totali documento                                                          120,75
                                            Saldo                                                                     120,75

                                                                                             --------------- ---------------
                                            Totali nominativo                                         120,75          120,75
                                            Saldo
)";

// Client cards from 1 March. The invoice of 10/02 is not listed but is part of the 130,75 carried
// in the initial balance. Both opening lines count in the totals: Dare 130,75 + 120,75 = 251,50,
// and Avere 10,00 + 60,38 + 60,37 + 120,75 = 251,50. For VERDI the initial balance is zero, so its
// line is printed with both amount cells empty.
const char* const SchedeClienti = R"(
----------------------------------------------------------------------------------------------------------------------------
ROSSI
-----
                                            SALDO ESERCIZIO PRECEDENTE                                                 10,00
                                            SALDO PARTE INIZIALE ESERCIZIO                            130,75
15/03/2024 15/03/2024 1/2024     10/02/2024 Incasso                            1 001.002.001                           60,38
12/04/2024 12/04/2024 1/2024     10/02/2024 Incasso                            1 001.002.001                           60,37
20/05/2024 20/05/2024 2/2024     20/05/2024 Fattura di vendita                 2 DIVERSI              120,75
05/06/2024 05/06/2024 3/2024     05/06/2024 Nota di accredito                  3 DIVERSI                              120,75
                                                                                             --------------- ---------------
                                            Totali                                                    251,50          251,50
                                            Saldo
----------------------------------------------------------------------------------------------------------------------------
VERDI
-----
                                            SALDO ESERCIZIO PRECEDENTE                                 50,00
                                            SALDO PARTE INIZIALE ESERCIZIO
                                                                                             --------------- ---------------
                                            Totali                                                     50,00
                                            Saldo                                                      50,00
)";

// Supplier statement with purchases shown net of reverse-charge VAT: 1.220,00 - 220,00 = 1.000,00,
// which the payment then closes. Grouping by document puts the payment of 20/03 for F-1 ahead of
// the F-2 rows dated 15/03.
const char* const EstrattoFornitori = R"(
----------------------------------------------------------------------------------------------------------------------------
BIANCHI
-------
15/03/2024 15/03/2024 F-1        15/03/2024 Acquisto merci                     1 DIVERSI                            1.000,00
20/03/2024 20/03/2024 F-1        15/03/2024 Pagamento                          1 001.002.001        1.000,00
                                                                                             --------------- ---------------
                                            Totali documento                                        1.000,00        1.000,00
                                            Saldo

15/03/2024 15/03/2024 F-2        15/03/2024 Acquisto merci                     2 DIVERSI                            1.000,00
15/03/2024 15/03/2024 F-2        15/03/2024 Pagamento immediato                2 001.002.001        1.000,00
                                                                                             --------------- ---------------
                                            Totali documento                                        1.000,00        1.000,00
                                            Saldo

                                                                                             --------------- ---------------
                                            Totali nominativo                                       2.000,00        2.000,00
                                            Saldo
)";

// The same purchases on the cards, gross and in date order, so the payment of F-1 comes last. The
// transfer rows carry no document number or protocol. Each side reaches 2.440,00: two purchases of
// 1.220,00 against two transfers of 220,00 and two payments of 1.000,00. Both opening lines appear
// although their balances are zero.
const char* const SchedeFornitori = R"(
----------------------------------------------------------------------------------------------------------------------------
BIANCHI
-------
                                            SALDO ESERCIZIO PRECEDENTE
                                            SALDO PARTE INIZIALE ESERCIZIO
15/03/2024 15/03/2024 F-1        15/03/2024 Acquisto merci                     1 DIVERSI                            1.220,00
15/03/2024 15/03/2024                       Giroconto IVA                        002.001.002          220,00
15/03/2024 15/03/2024 F-2        15/03/2024 Acquisto merci                     2 DIVERSI                            1.220,00
15/03/2024 15/03/2024 F-2        15/03/2024 Pagamento immediato                2 001.002.001        1.000,00
15/03/2024 15/03/2024                       Giroconto IVA                        002.001.002          220,00
20/03/2024 20/03/2024 F-1        15/03/2024 Pagamento                          1 001.002.001        1.000,00
                                                                                             --------------- ---------------
                                            Totali                                                  2.440,00        2.440,00
                                            Saldo
)";

}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. No state is kept in the class: tests that need movements create their
// own, so they do not depend on the order they run in.
class tst_EstrattoContoCliFor : public QObject {
    Q_OBJECT

private slots:
    void intestazione_data()
    {
        QTest::addColumn<bool>("estratto");
        QTest::addColumn<bool>("stampante");
        QTest::addColumn<int>("fineTitolo");
        QTest::newRow("estratto a video") << true << false << 88;
        QTest::newRow("estratto in stampa") << true << true << 128;
        QTest::newRow("schede a video") << false << false << 84;
        QTest::newRow("schede in stampa") << false << true << 124;
    }
    void intestazione()
    {
        QFETCH(bool, estratto);
        QFETCH(bool, stampante);
        QFETCH(int, fineTitolo);
        Opzioni o = Semestre(false);
        // Suppliers are chosen, so the title must read FORNITORI. The print date is passed in
        // rather than taken from the clock, which keeps the result the same on any day.
        const QStringList v = estratto ? IntestazioneEstratto(o, QStringLiteral("ALFA SRL"), QDate(2024, 7, 2), stampante)
                                       : IntestazioneSchede(o, QStringLiteral("ALFA SRL"), QDate(2024, 7, 2), stampante);
        QCOMPARE(v.size(), 6);
        // The company name is padded to 114 columns and the date takes 10, filling the 124 of the
        // page width.
        QCOMPARE(v[0], QStringLiteral("ALFA SRL").leftJustified(114) + QStringLiteral("02/07/2024"));
        for (int i : {1, 3, 5})
            QCOMPARE(v[i], QString(124, u'-'));
        // The length fixes where the title ends, and so its centring, which the contains check
        // below cannot see. For a printed statement it is 128, wider than the ruled lines.
        QCOMPARE(v[2].size(), fineTitolo);
        QVERIFY(v[2].contains((estratto ? QStringLiteral("ESTRATTO CONTO ") : QStringLiteral("SCHEDE "))
                              + QStringLiteral("FORNITORI DAL 01/01/2024 AL 30/06/2024")));
        // Compares two booleans, so it also fails when the page mark turns up in the on-screen
        // heading.
        QCOMPARE(v[2].endsWith(QStringLiteral("Pag. @@@")), stampante);
        QCOMPARE(v[4], QStringLiteral("Data comp. Data reg.  N. doc.    Data doc.  Descrizione                    Prot. "
                                      "Contropartita          Dare           Avere"));
        QCOMPARE(v[4].size(), 124);
    }

    // Documents closed one by one: the invoice paid in two instalments is even, the one paid
    // after the period stays open, the credit note leaves its balance on the Avere side; an
    // even balance is an empty cell. Settled documents can be left out.
    void estrattoClienti()
    {
        Movimenti d;
        Opzioni o = Semestre();
        // The same fixture serves all four calls in this test, so printing must leave the
        // movements unchanged.
        QCOMPARE(d.Estratto(o), RigheAttese(EstrattoClienti));
        o.SoloNonSaldati = true;
        QCOMPARE(d.Estratto(o), RigheAttese(EstrattoClientiNonSaldati));
        // A party whose documents are all settled is left out.
        o.DataFin = QDate(2024, 4, 30);
        // With the period ending on 30 April only the first invoice and its two receipts remain,
        // and they balance. The party must then vanish entirely, with no name heading or empty
        // totals left behind.
        QVERIFY(d.Estratto(o).isEmpty());
        o.SoloNonSaldati = false;
        // The same period with settled documents included: 3 heading lines, 3 movements, 3 lines
        // closing the document, a blank and 3 lines closing the party make 13.
        QCOMPARE(d.Estratto(o).size(), 13);
    }

    // Each purchase is netted by the VAT of its transfer article, also the one paid in the
    // entry window, whose payment article comes before the reverse-charge articles.
    void estrattoFornitoriReverseCharge()
    {
        Movimenti d;
        QCOMPARE(d.Estratto(Semestre(false)), RigheAttese(EstrattoFornitori));
        Opzioni o = Semestre(false);
        o.SoloNonSaldati = true;
        // Netting has to come before the test for settled documents. On the gross amounts each
        // purchase would still show 1.220,00 - 1.000,00 = 220,00 open and the list would not be
        // empty.
        QVERIFY(d.Estratto(o).isEmpty());
    }

    // A year kept in lire nets nothing.
    void reverseChargeInLire()
    {
        Movimenti d;
        // Copies the euro figures into the other pair of amount columns, so the lire statement
        // works on the same numbers and can be compared directly with the euro one.
        d.Esegui(QStringLiteral("UPDATE GiornaleRighe SET ImportoDare = ImportoDareEuro, ImportoAvere = ImportoAvereEuro"));
        Opzioni o = Semestre(false);
        o.Moneta = QStringLiteral("L");
        const QStringList t = d.Estratto(o);
        // Checked before the loop, because a filter that found nothing would let the loop pass
        // without testing a single row.
        QCOMPARE(t.filter(QStringLiteral("Acquisto merci")).size(), 2);
        for (const QString& riga : t.filter(QStringLiteral("Acquisto merci")))
            QVERIFY2(riga.endsWith(QStringLiteral("1.220")), qPrintable(riga));
        // 2.440 Avere against 2.000 Dare.
        QCOMPARE(t.last(), QStringLiteral("Saldo").rightJustified(49) + QStringLiteral("440").rightJustified(124 - 49));
    }

    // Opening lines of the previous year and of the part of the year before the start, rows
    // before the start neither printed nor summed, a party with only previous-year rows.
    void schedeClienti()
    {
        Movimenti d;
        Opzioni o = Semestre();
        o.EsercizioPrecedente = true;
        // Only DataIni moves, while DataIniProposta stays at 1 January. The gap between them is
        // what gives the initial balance something to carry.
        o.DataIni = QDate(2024, 3, 1);
        QCOMPARE(d.Schede(o), RigheAttese(SchedeClienti));
    }

    // Both ways: the purchases' own rows and the transfer rows tagged with the supplier, in
    // date order; no reverse-charge netting on the cards.
    void schedeFornitori()
    {
        Movimenti d;
        Opzioni o = Semestre(false);
        o.EsercizioPrecedente = true;
        // The supplier rows start on 15 March, so this date hides none of them and both opening
        // lines come out with empty amounts.
        o.DataIni = QDate(2024, 3, 1);
        QCOMPARE(d.Schede(o), RigheAttese(SchedeFornitori));
    }

    // The previous-year line follows its own option. The initial-part line needs both its option
    // and a start later than DataIniProposta: with 1 January there is nothing before the start, so
    // the option alone prints no line.
    void righeDiApertura_data()
    {
        QTest::addColumn<bool>("precedente");
        QTest::addColumn<bool>("iniziale");
        QTest::addColumn<QDate>("inizio");
        QTest::addColumn<QStringList>("aperture");
        QTest::newRow("nessuna") << false << false << QDate(2024, 3, 1) << QStringList{};
        QTest::newRow("parte iniziale") << false << true << QDate(2024, 3, 1) << QStringList{"SALDO PARTE INIZIALE ESERCIZIO"};
        QTest::newRow("inizio non spostato") << false << true << QDate(2024, 1, 1) << QStringList{};
        QTest::newRow("esercizio precedente") << true << false << QDate(2024, 1, 1) << QStringList{"SALDO ESERCIZIO PRECEDENTE"};
    }
    void righeDiApertura()
    {
        QFETCH(bool, precedente);
        QFETCH(bool, iniziale);
        QFETCH(QDate, inizio);
        QFETCH(QStringList, aperture);
        Movimenti d;
        Opzioni o = Semestre();
        o.EsercizioPrecedente = precedente;
        o.SaldoIniziale = iniziale;
        o.DataIni = inizio;
        // Keeps the report to one party. VERDI has previous-year rows and would otherwise add a
        // second SALDO ESERCIZIO PRECEDENTE to the list.
        o.NomeFin = QStringLiteral("ROSSI");
        // Opening lines are recognised by their capitals at column 44; the closing line reads
        // Saldo and does not match. Thirty characters hold the longer label exactly and stop
        // before the amounts.
        QStringList trovate;
        for (const QString& r : d.Schede(o))
            if (r.startsWith(QString(44, u' ') + QStringLiteral("SALDO ")))
                trovate << r.mid(44, 30).trimmed();
        QCOMPARE(trovate, aperture);
    }

    // The upper name bound takes in names that begin with it: ROSSI sorts after ROSS but is still
    // included. A percent sign in the type must match only itself, so it finds nobody. An
    // apostrophe must not break the query, and O' sorts before both names, so both are returned.
    void filtri_data()
    {
        QTest::addColumn<QString>("nomeIni");
        QTest::addColumn<QString>("nomeFin");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QStringList>("nomi");
        QTest::newRow("tutti") << "" << "" << "" << QStringList{"ROSSI", "VERDI"};
        QTest::newRow("fine nome come prefisso") << "" << "ROSS" << "" << QStringList{"ROSSI"};
        QTest::newRow("inizio") << "S" << "" << "" << QStringList{"VERDI"};
        QTest::newRow("tipo") << "" << "" << "GROS" << QStringList{"ROSSI"};
        QTest::newRow("jolly alla lettera") << "" << "" << "%" << QStringList{};
        QTest::newRow("apice") << "O'" << "" << "" << QStringList{"ROSSI", "VERDI"};
    }
    void filtri()
    {
        QFETCH(QString, nomeIni);
        QFETCH(QString, nomeFin);
        QFETCH(QString, tipo);
        QFETCH(QStringList, nomi);
        Movimenti d;
        Opzioni o = Semestre();
        // VERDI has only previous-year rows, so without this option it would be missing whatever
        // the filters say.
        o.EsercizioPrecedente = true;
        o.NomeIni = nomeIni;
        o.NomeFin = nomeFin;
        o.Tipo = tipo;
        const QStringList t = d.Schede(o);
        QStringList trovati;
        // A party name is the line right after a full-width rule. The underline below the name is
        // only as long as the name, so it is not taken for one. Starting at 1 keeps i - 1 in
        // range, and an empty report simply yields no names.
        for (qsizetype i = 1; i < t.size(); ++i)
            if (t[i - 1] == QString(124, u'-'))
                trovati << t[i];
        QCOMPARE(trovati, nomi);
    }

    // Asked for, a form feed between parties, none after the last.
    void cambioPagina_data()
    {
        QTest::addColumn<bool>("estratto");
        QTest::newRow("estratto") << true;
        QTest::newRow("schede") << false;
    }
    void cambioPagina()
    {
        QFETCH(bool, estratto);
        Movimenti d;
        // A second client with a document: VERDI's invoice.
        d.Emetti(4, QDate(2024, 6, 10), d.condPag, false, d.verdi);
        // The extra invoice above falls inside this period, so both reports print two parties and
        // there is one boundary between them to check.
        Opzioni o = Semestre();
        o.CambioPagina = true;
        QTemporaryDir dir;
        const QString percorso = dir.filePath(QStringLiteral("r.txt"));
        modStampa::FileStampa f(false);
        f.ApriFileStampa(percorso);
        estratto ? ScriviEstrattoConto(d.ctx, f, o) : ScriviSchedeCliFor(d.ctx, f, o);
        // Closed before the file is read back, so that everything written is on disk.
        f.ChiudiFileStampa();
        QFile file(percorso);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList righe = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
        // A count of one excludes a feed after the last party as well as a missing one. QCOMPARE
        // leaves the test when it fails, so the index found next is valid.
        QCOMPARE(righe.count(QStringLiteral("\f")), 1);
        const qsizetype salto = righe.indexOf(QStringLiteral("\f"));
        QVERIFY(righe.at(salto - 1).trimmed().startsWith(QStringLiteral("Saldo")));
        // The feed is followed by the full-width rule and then the name, so the new page opens
        // with the complete party heading.
        QCOMPARE(righe.at(salto + 2), QStringLiteral("VERDI"));
    }
};

// Provides main and runs the test class. The moc file has to be included here because the Q_OBJECT
// class is declared in this source and not in a header.
QTEST_MAIN(tst_EstrattoContoCliFor)
#include "tst_EstrattoContoCliFor.moc"
