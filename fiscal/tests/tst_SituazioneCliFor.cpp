/*
 * Checks the printed account balances and yearly VAT lists of customers and suppliers against
 * report text written out by hand, column by column. A test fills Movimenti with parties and
 * registrations, sets the options, runs a report writer through Situazione or Elenco and compares
 * the lines it returns with one of the tables below. The tables share one set of movements, so a
 * row added to the fixture can change several of them at once. The heading tests call the heading
 * functions directly, with no movements, and check the fixed line widths.
 */
#include <QtTest>

#include "fiscal/SituazioneCliFor.h"
#include "fiscal/tests/DittaEstratti.h"

using namespace situazioneclifor;

namespace {

// The party prints' movements, and for the yearly list a supplier whose two purchases' VAT
// rows were stored interleaved, with exempt and excluded codes.
struct Movimenti : MovimentiCliFor {
    qint32 neri = 0;
    // Incremented before use, so the three purchases made in the constructor get 101, 102 and 103.
    int m_progressivo = 100;
    Movimenti()
    {
        // Code 8 is flagged exempt and code 9 excluded, both at rate 0. The flag alone tells them
        // apart, and it decides the column: in NERI's row 30,00 stands under the first and 45,00
        // under the second.
        Esegui(QStringLiteral("INSERT INTO TabellaIVA (idTabIVA, Descrizione, Aliquota, PercDetr, EsenteNonImponibile) "
                              "VALUES (8, 'Esente art. 10', 0, 100, 'S')"));
        Esegui(QStringLiteral("INSERT INTO TabellaIVA (idTabIVA, Descrizione, Aliquota, PercDetr, EsclusoFuoriCampo) "
                              "VALUES (9, 'Fuori campo', 0, 100, 'S')"));
        neri = Parte(QStringLiteral("NERI"), QStringLiteral("F"));
        // The fiscal code is what lets NERI through the ConCodiceFiscale filter. The address,
        // postcode, town and province are printed on the party's first line, so ElencoFornitori
        // and ElencoCodiceFiscale depend on these exact values.
        Esegui(QStringLiteral("UPDATE CliFor SET CodiceFiscale = 'NRENRE80A01F205X', Indirizzo = 'VIA VERDI 2', cap = '10100', "
                              "Citta = 'TORINO', Provincia = 'TO' WHERE idCliFor = ?"),
               {neri});
        const qint32 a = Acquisto(QStringLiteral("2024-04-01"), QStringLiteral("N"));
        const qint32 b = Acquisto(QStringLiteral("2024-04-02"), QStringLiteral("N"));
        // Three rows of the first purchase, two of the second between them.
        RigaIva(a, 22, "100", "22");
        RigaIva(b, 22, "200", "44");
        RigaIva(a, 8, "30", "0");
        RigaIva(b, 9, "40", "0");
        RigaIva(a, 9, "5", "0");
        // A purchase of another year.
        RigaIva(Acquisto(QStringLiteral("2023-12-30"), QStringLiteral("N")), 22, "1000", "220");
    }
    // Inserts a purchase of NERI and returns its id for RigaIva. The VAT year is cut from the
    // first four characters of the date, so the date must be written year first: "2023-12-30"
    // gives 2023. ImportoTotale is stored as 0, so the 441,00 expected in the list can only come
    // from the VAT rows.
    qint32 Acquisto(const QString& data, const QString& nota)
    {
        return Inserisci(QStringLiteral("INSERT INTO PrimanotaDocumenti (DataRegistrazione, DataDocumento, NDocumento, progrIVA, "
                                        "NRegistroIVA, EsercizioIVA, IdClifor, ImportoTotale, TipoIVA, NotaAccredito, CreatoDa) "
                                        "VALUES (?, ?, 'X', ?, 1, ?, ?, 0, 'A', ?, 'P_')"),
                         {data, data, ++m_progressivo, data.left(4).toInt(), neri, nota});
    }
    // Appends a VAT row to a registration. The order number is the count of that registration's
    // rows plus one, which is why the id is bound twice: the interleaved calls still number the
    // first purchase 1, 2, 3 and the second 1, 2. The VAT amount is stored as given, not worked
    // out from the code's rate.
    void RigaIva(qint32 reg, int codice, const char* imponibile, const char* iva)
    {
        Esegui(QStringLiteral("INSERT INTO PrimanotaIVA (idPrimanota, nOrdine, idTabIVA, Imponibile, ImportoIVA, NRegistroIVA) "
                              "VALUES (?, (SELECT COUNT(*) + 1 FROM PrimanotaIVA WHERE idPrimanota = ?), ?, ?, ?, 1)"),
               {reg, reg, codice, I(imponibile).PerDb(), I(iva).PerDb()});
    }
    QStringList Situazione(const OpzioniSituazione& o)
    {
        return RigheReport([&](modStampa::FileStampa& f) { ScriviSituazioneContabileCliFor(ctx, f, o); });
    }
    QStringList Elenco(const OpzioniElenco& o)
    {
        return RigheReport([&](modStampa::FileStampa& f) { ScriviElencoContabileCliFor(ctx, f, o); });
    }
};

// The period shared by the balance tests. DataIniPrecedente counts only when EsercizioPrecedente
// is set: with these same dates ROSSI's balance is 10,00 without the flag and 0,00 with it.
OpzioniSituazione Semestre()
{
    OpzioniSituazione o;
    o.DataIni = QDate(2024, 1, 1);
    o.DataFin = QDate(2024, 6, 30);
    o.DataIniPrecedente = QDate(2023, 1, 1);
    return o;
}

// ROSSI through its registrations and through its opening row, added on one line.
const char* const SituazioneClienti = R"(
ROSSI                                   251,50          241,50           10,00
                               --------------- --------------- ---------------
TOTALI                                  251,50          241,50           10,00
)";

// From the previous year's start: ROSSI's closing row of 2023 evens it, VERDI appears.
const char* const SituazionePrecedente = R"(
ROSSI                                   251,50          251,50            0,00
VERDI                                    50,00            0,00           50,00
                               --------------- --------------- ---------------
TOTALI                                  301,50          251,50           50,00
)";

// Same period as SituazionePrecedente. ROSSI, evened at 251,50 on both sides, drops out, and the
// totals cover only the printed rows: 50,00 instead of 301,50 in the first column.
const char* const SituazioneNonZero = R"(
VERDI                                    50,00            0,00           50,00
                               --------------- --------------- ---------------
TOTALI                                   50,00            0,00           50,00
)";

// The reverse-charge purchases and their transfer rows, the payments.
const char* const SituazioneFornitori = R"(
BIANCHI                               2.440,00        2.440,00            0,00
                               --------------- --------------- ---------------
TOTALI                                2.440,00        2.440,00            0,00
)";

// The credit note lowers ROSSI's amounts and counts as one more document.
const char* const ElencoClienti = R"(
  1 AUTOFATTURE
                    2       2.000,00         440,00          0,00          0,00       2.440,00

  2 ROSSI                     VIA ROMA 1                     20100 MILANO                   MI
    01234567890     3         100,50          20,25          0,00          0,00         120,75

                 ----   ------------   ------------  ------------  ------------   ------------
                    5       2.100,50         460,25          0,00          0,00       2.560,75
)";

// NERI's two purchases counted once each though their VAT rows were stored interleaved;
// exempt and excluded amounts in their columns; 2023 left out.
const char* const ElencoFornitori = R"(
  1 BIANCHI
                    2       2.000,00         440,00          0,00          0,00       2.440,00

  2 NERI                      VIA VERDI 2                    10100 TORINO                   TO
                    2         300,00          66,00         30,00         45,00         441,00

                 ----   ------------   ------------  ------------  ------------   ------------
                    4       2.300,00         506,00         30,00         45,00       2.881,00
)";

// BIANCHI is filtered out, so NERI is numbered 1 instead of 2 and the totals repeat its amounts
// alone: 300,00 + 66,00 + 30,00 + 45,00 = 441,00.
const char* const ElencoCodiceFiscale = R"(
  1 NERI                      VIA VERDI 2                    10100 TORINO                   TO
                    2         300,00          66,00         30,00         45,00         441,00

                 ----   ------------   ------------  ------------  ------------   ------------
                    2         300,00          66,00         30,00         45,00         441,00
)";

}  // namespace

// QtTest pairs the slots by name: the one ending in _data runs first and fills the table, then its
// partner runs once per row. Renaming one of a pair without the other separates them.
class tst_SituazioneCliFor : public QObject {
    Q_OBJECT

private slots:
    void situazione_data()
    {
        QTest::addColumn<bool>("clienti");
        QTest::addColumn<bool>("precedente");
        QTest::addColumn<bool>("nonZero");
        QTest::addColumn<QString>("atteso");
        // The report tables are C strings put into a QString column; QtTest converts them when the
        // row is added, so QFETCH must ask for QString.
        QTest::newRow("clienti") << true << false << false << SituazioneClienti;
        QTest::newRow("esercizio precedente") << true << true << false << SituazionePrecedente;
        // The previous year stays on here because only then does ROSSI close at zero. With it off,
        // the balance would be 10,00 and the filter would have nothing to remove.
        QTest::newRow("saldo diverso da zero") << true << true << true << SituazioneNonZero;
        QTest::newRow("fornitori") << false << false << false << SituazioneFornitori;
    }
    void situazione()
    {
        QFETCH(bool, clienti);
        QFETCH(bool, precedente);
        QFETCH(bool, nonZero);
        QFETCH(QString, atteso);
        Movimenti d;
        OpzioniSituazione o = Semestre();
        o.Clienti = clienti;
        o.EsercizioPrecedente = precedente;
        o.SoloSaldoNonZero = nonZero;
        QCOMPARE(d.Situazione(o), RigheAttese(qPrintable(atteso)));
    }

    void filtriSituazione_data()
    {
        QTest::addColumn<QString>("nomeIni");
        QTest::addColumn<QString>("nomeFin");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QStringList>("nomi");
        // "ROSSI" sorts after "ROSS", so a plain "not beyond" comparison would lose it. The end
        // name must also admit names that begin with it, while VERDI stays out.
        QTest::newRow("fine nome come prefisso") << "" << "ROSS" << "" << QStringList{"ROSSI"};
        QTest::newRow("inizio") << "S" << "" << "" << QStringList{"VERDI"};
        QTest::newRow("tipo") << "" << "" << "GROS" << QStringList{"ROSSI"};
        // An underscore stands for one arbitrary character in an SQL LIKE pattern. Here it has to
        // be matched as itself, so nobody is found.
        QTest::newRow("jolly alla lettera") << "" << "" << "_" << QStringList{};
    }
    void filtriSituazione()
    {
        QFETCH(QString, nomeIni);
        QFETCH(QString, nomeFin);
        QFETCH(QString, tipo);
        QFETCH(QStringList, nomi);
        Movimenti d;
        OpzioniSituazione o = Semestre();
        // With the previous year included both ROSSI and VERDI have a row, so a filter that did
        // nothing would show up as an extra name.
        o.EsercizioPrecedente = true;
        o.NomeIni = nomeIni;
        o.NomeFin = nomeFin;
        o.Tipo = tipo;
        QStringList righe = d.Situazione(o);
        // Drops the rule and the totals line, leaving one line per party. The row that finds
        // nobody relies on those two lines still being printed: 2 - 2 leaves an empty list.
        righe.resize(righe.size() - 2);
        QStringList trovati;
        // Takes the text before the first blank as the name, which works only while the expected
        // parties have one-word names.
        for (const QString& r : righe)
            trovati << r.section(u' ', 0, 0);
        QCOMPARE(trovati, nomi);
    }

    void elenco_data()
    {
        QTest::addColumn<bool>("clienti");
        // The filter travels as an int and the test turns it back with Nominativi(filtro), so the
        // column and its QFETCH must both say int.
        QTest::addColumn<int>("filtro");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("clienti") << true << int(Nominativi::Tutti) << ElencoClienti;
        QTest::newRow("fornitori") << false << int(Nominativi::Tutti) << ElencoFornitori;
        QTest::newRow("con codice fiscale") << false << int(Nominativi::ConCodiceFiscale) << ElencoCodiceFiscale;
    }
    void elenco()
    {
        QFETCH(bool, clienti);
        QFETCH(int, filtro);
        QFETCH(QString, atteso);
        Movimenti d;
        OpzioniElenco o;
        o.Anno = 2024;
        o.Clienti = clienti;
        o.Filtro = Nominativi(filtro);
        QCOMPARE(d.Elenco(o), RigheAttese(qPrintable(atteso)));
    }

    // AUTOFATTURE, printed without a VAT number, is left out, so ROSSI moves from number 2 to
    // number 1. The five lines are ROSSI's two, a blank, the rule and the totals; a second party
    // would add three more.
    void conPartitaIva()
    {
        Movimenti d;
        OpzioniElenco o;
        o.Anno = 2024;
        o.Filtro = Nominativi::ConPartitaIVA;
        const QStringList t = d.Elenco(o);
        QCOMPARE(t.first(), QStringLiteral("  1 ROSSI                     VIA ROMA 1                     20100 MILANO                   MI"));
        QCOMPARE(t.size(), 5);
    }

    void intestazioneElenco_data()
    {
        QTest::addColumn<int>("filtro");
        QTest::addColumn<bool>("stampante");
        QTest::addColumn<QString>("titolo");
        // The title starts at column 38 whatever the filter text before it: 16 + 21 and 19 + 18
        // both make 37. The title takes 21 characters, and 28 blanks plus the 8 of the page mark
        // bring the printed line to 94.
        const QString fine = QString(28, u' ') + QStringLiteral("Pag. @@@");
        QTest::newRow("tutti a video") << int(Nominativi::Tutti) << false << QString(37, u' ') + QStringLiteral("ELENCO CLIENTI   2024");
        QTest::newRow("tutti in stampa") << int(Nominativi::Tutti) << true << QString(37, u' ') + QStringLiteral("ELENCO CLIENTI   2024") + fine;
        QTest::newRow("partita IVA") << int(Nominativi::ConPartitaIVA) << true
                                     << QStringLiteral("SOLO PARTITA IVA") + QString(21, u' ') + QStringLiteral("ELENCO CLIENTI   2024") + fine;
        QTest::newRow("codice fiscale") << int(Nominativi::ConCodiceFiscale) << false
                                        << QStringLiteral("SOLO CODICE FISCALE") + QString(18, u' ') + QStringLiteral("ELENCO CLIENTI   2024");
    }
    void intestazioneElenco()
    {
        QFETCH(int, filtro);
        QFETCH(bool, stampante);
        QFETCH(QString, titolo);
        OpzioniElenco o;
        o.Anno = 2024;
        o.Filtro = Nominativi(filtro);
        const QStringList v = IntestazioneElenco(o, QStringLiteral("ALFA"), QDate(2024, 7, 1), stampante);
        // Checked before the lines are indexed: a failing QCOMPARE leaves the test, so a shorter
        // list is never read past its end.
        QCOMPARE(v.size(), 7);
        // 84 columns for the firm and 10 for the date make the 94 of the rule.
        QCOMPARE(v[0], QStringLiteral("ALFA").leftJustified(84) + QStringLiteral("01/07/2024"));
        QCOMPARE(v[2], titolo);
        QCOMPARE(v[4], QStringLiteral("    Ragione sociale           Indirizzo                      CAP   Città"));
        QCOMPARE(v[5].size(), 94);
        QCOMPARE(v[6], QString(94, u'-'));
        // Only the printed title reaches the right margin, because the page mark closes it; on
        // screen it ends after the year, at column 58.
        if (stampante)
            QCOMPARE(v[2].size(), 94);
    }

    // The typed dates, whatever period the previous year gives the rows.
    void intestazioneSituazione()
    {
        OpzioniSituazione o = Semestre();
        o.EsercizioPrecedente = true;
        o.Clienti = false;
        // Six lines, 78 wide where they are filled: the firm's 62 columns plus 16 of date and
        // time. The period printed starts on 01/01/2024 although the previous year is switched on.
        const QStringList v = IntestazioneSituazione(o, QStringLiteral("ALFA"), QDateTime(QDate(2024, 7, 1), QTime(9, 5)), true);
        QCOMPARE(v, QStringList({QStringLiteral("ALFA").leftJustified(62) + QStringLiteral("01/07/2024 09:05"), QString(78, u'-'),
                                 QStringLiteral("SITUAZIONE CONTABILE FORNITORI DAL 01/01/2024 AL 30/06/2024           Pag. @@@"),
                                 QString(78, u'-'),
                                 QStringLiteral("Nominativo                                Dare           Avere           Saldo"),
                                 QString(78, u'-')}));
    }

    // A firm name as long as the line leaves the date and time in their columns, after a blank.
    void intestazioneNomeLungo()
    {
        const QString nome = QString(77, u'N');
        const QString situazione =
            IntestazioneSituazione(Semestre(), nome, QDateTime(QDate(2024, 7, 1), QTime(9, 5)), false).constFirst();
        // 61 letters, one blank and 16 characters of date and time make 78, so the 77-letter name
        // loses its last 16.
        QCOMPARE(situazione, nome.left(61) + QLatin1Char(' ') + QStringLiteral("01/07/2024 09:05"));
        OpzioniElenco o;
        o.Anno = 2024;
        // The heading list is a temporary, so its first line is copied into a QString within the
        // same statement. Here 83 letters, a blank and the 10 of the date make 94.
        const QString elenco = IntestazioneElenco(o, QString(100, u'N'), QDate(2024, 7, 1), false).constFirst();
        QCOMPARE(elenco, QString(83, u'N') + QLatin1Char(' ') + QStringLiteral("01/07/2024"));
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in a .cpp; without
// it the class's meta-object code would be missing at link time.
QTEST_MAIN(tst_SituazioneCliFor)
#include "tst_SituazioneCliFor.moc"
