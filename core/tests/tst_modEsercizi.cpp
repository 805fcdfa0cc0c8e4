/*
 * Checks the rules for choosing a fiscal year: which year a date falls in, which currency a year
 * uses, whether the user's choice is acceptable, and whether a new year's dates are free.
 * Table-driven tests pair a slot ending in _data, which fills the rows, with the slot of the same
 * name, which runs once for each row. The pure rules work on year lists built in memory, while the
 * overlap and reading tests insert records into a company database created inside the test. The
 * session test writes through the current context and reads the shared session values back.
 */
#include <QtTest>

#include "Fixture.h"
#include "core/DatiSessione.h"
#include "core/modDate.h"
#include "core/modEsercizi.h"
#include "DatiProva.h"

using namespace modEsercizi;

namespace {

// Dereferences the conversion result without checking it, so pass only literals that are real
// dates, written day first as in 31/12/2005.
QDate D(const char* testo) { return *modDate::ConvertiData(QString::fromLatin1(testo)); }

// Sets just the year and its two bounds. The last-print dates keep their defaults, and
// impostaSessione relies on an untouched one being null.
Esercizio E(int anno, const char* inizio, const char* fine)
{
    Esercizio e;
    e.Anno = anno;
    e.DataIni = D(inizio);
    e.DataFin = D(fine);
    return e;
}

// Latest first, as the lists are read; 2003 is missing and the VAT year 2004b overlaps 2005.
const QList<Esercizio> Anni = {E(2005, "01/01/2005", "31/12/2005"), E(2004, "01/01/2004", "31/12/2004"),
                               E(2002, "01/01/2002", "31/12/2002")};
// The second year runs from 01/07/2004 to 30/06/2005, so the first six months of 2005 belong to
// both entries.
const QList<Esercizio> AnniSovrapposti = {E(2005, "01/01/2005", "31/12/2005"), E(2004, "01/07/2004", "30/06/2005")};

}  // namespace

// Lets a list of years travel through the QVariant-based test table, in addColumn and QFETCH. The
// macro has to stay at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<modEsercizi::Esercizio>)

class TestModEsercizi : public QObject {
    Q_OBJECT

private slots:
    void esercizioDellaData_data();
    void esercizioDellaData();
    void moneta_data();
    void moneta();
    void verificaScelta_data();
    void verificaScelta();
    void impostaSessione();
    void dateEsercizio_data();
    void dateEsercizio();
    void letturaEsercizi();
    void tipoErrato();
};

void TestModEsercizi::esercizioDellaData_data()
{
    QTest::addColumn<QList<Esercizio>>("anni");
    QTest::addColumn<QDate>("data");
    // Expected index in the list, not the year number; -1 means that no year contains the date.
    QTest::addColumn<int>("scelto");
    QTest::newRow("dentro l'ultimo") << Anni << D("15/03/2005") << 0;
    // Both bounds belong to the year: 31/12/2004 must give index 1, and 01/01/2002 in the next row
    // index 2.
    QTest::newRow("ultimo giorno del precedente") << Anni << D("31/12/2004") << 1;
    QTest::newRow("primo giorno") << Anni << D("01/01/2002") << 2;
    // Falls in the gap: after 2002 ends and before 2004 starts, so the nearest year must not be
    // picked instead.
    QTest::newRow("tra due esercizi") << Anni << D("15/06/2003") << -1;
    QTest::newRow("dopo l'ultimo") << Anni << D("01/01/2006") << -1;
    QTest::newRow("prima del primo") << Anni << D("31/12/2001") << -1;
    // 01/03/2005 lies in both years, and index 1, the one that started earlier, must win over the
    // first match in list order. From 01/07/2005 only index 0 still contains the date.
    QTest::newRow("sovrapposti: vince il più vecchio") << AnniSovrapposti << D("01/03/2005") << 1;
    QTest::newRow("sovrapposti: fuori dal vecchio") << AnniSovrapposti << D("01/07/2005") << 0;
    QTest::newRow("nessun esercizio") << QList<Esercizio>() << D("01/07/2005") << -1;
}

void TestModEsercizi::esercizioDellaData()
{
    QFETCH(QList<Esercizio>, anni);
    QFETCH(QDate, data);
    QFETCH(int, scelto);
    QCOMPARE(EsercizioDellaData(anni, data), scelto);
}

void TestModEsercizi::moneta_data()
{
    QTest::addColumn<QDate>("fine");
    QTest::addColumn<QString>("moneta");
    QTest::newRow("31/12/2001") << D("31/12/2001") << QStringLiteral("L");
    // The currency depends on the year's end date, and the switch comes after 01/01/2002: that day
    // still gives L, the next one E.
    QTest::newRow("01/01/2002 è ancora in lire") << D("01/01/2002") << QStringLiteral("L");
    QTest::newRow("02/01/2002") << D("02/01/2002") << QStringLiteral("E");
    QTest::newRow("31/12/2005") << D("31/12/2005") << QStringLiteral("E");
}

void TestModEsercizi::moneta()
{
    QFETCH(QDate, fine);
    QFETCH(QString, moneta);
    QCOMPARE(MonetaEsercizio(fine), moneta);
}

void TestModEsercizi::verificaScelta_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<int>("iva");        // index in Anni, -1 none
    QTest::addColumn<int>("contabile");
    QTest::addColumn<QString>("monetaDitta");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<int>("fuoco");
    using C = EsitoScelta::Campo;
    // These locals hide the helper function E, so years cannot be built inside this function; rows
    // refer to them by index.
    const QString E = QStringLiteral("E"), L = QStringLiteral("L");
    QTest::newRow("buona") << QStringLiteral("15/03/2005") << 0 << 0 << E << QString() << int(C::Nessuno);
    // Blanks alone count as a missing date, not as a wrong one, so the message differs from the
    // next row's.
    QTest::newRow("data mancante") << QStringLiteral("  ") << 0 << 0 << E << QStringLiteral("Data mancante") << int(C::Data);
    QTest::newRow("data non corretta") << QStringLiteral("31/02/2005") << 0 << 0 << E << QStringLiteral("Data non corretta")
                                       << int(C::Data);
    // A real calendar date, yet refused with the same message as 31/02/2005: being parseable is
    // not enough.
    QTest::newRow("anno fuori limiti") << QStringLiteral("01/01/2101") << 0 << 0 << E << QStringLiteral("Data non corretta")
                                       << int(C::Data);
    QTest::newRow("nessun esercizio IVA") << QStringLiteral("15/03/2005") << -1 << 0 << E
                                          << QStringLiteral("Non è stato selezionato un esercizio I.V.A.") << int(C::EsercizioIVA);
    QTest::newRow("nessun esercizio contabile") << QStringLiteral("15/03/2005") << 0 << -1 << E
                                                << QStringLiteral("Non è stato selezionato un esercizio contabile")
                                                << int(C::EsercizioContabile);
    // Index 1 is 2004, which does not contain 15/03/2005, while the accounting year at index 0
    // does. The focus must therefore go to the VAT field; the next row swaps the two.
    QTest::newRow("fuori dall'IVA") << QStringLiteral("15/03/2005") << 1 << 0 << E
                                    << QStringLiteral("La data non fa parte dell'esercizio I.V.A. selezionato") << int(C::EsercizioIVA);
    QTest::newRow("fuori dal contabile") << QStringLiteral("15/03/2005") << 0 << 1 << E
                                         << QStringLiteral("La data non fa parte dell'esercizio contabile selezionato")
                                         << int(C::EsercizioContabile);
    // The year ends on 31/12/2005 and so is in E while the company is still in L. The result
    // carries the conversion text but points at no field.
    QTest::newRow("ditta in lire, esercizio in euro") << QStringLiteral("15/03/2005") << 0 << 0 << L
                                                      << TestoConversioneEuro() << int(C::Nessuno);
    // Indexes 3 and 4 are not in Anni: verificaScelta appends those two years. Both end by
    // 01/01/2002, so they are still in L and no conversion is asked for.
    QTest::newRow("ditta in lire, esercizio in lire") << QStringLiteral("15/03/2001") << 3 << 3 << L << QString()
                                                      << int(C::Nessuno);
    QTest::newRow("ditta in lire, fine al 01/01/2002") << QStringLiteral("01/01/2002") << 4 << 4 << L << QString()
                                                       << int(C::Nessuno);
}

void TestModEsercizi::verificaScelta()
{
    QFETCH(QString, data);
    QFETCH(int, iva);
    QFETCH(int, contabile);
    QFETCH(QString, monetaDitta);
    QFETCH(QString, messaggio);
    QFETCH(int, fuoco);
    // Appending keeps indexes 0 to 2 as they are in Anni. New years must go at the end, or the
    // rows using 3 and 4 would point at the wrong ones.
    const QList<Esercizio> anni = Anni + QList<Esercizio>{E(2001, "01/01/2001", "31/12/2001"), E(20012, "02/01/2001", "01/01/2002")};
    // A negative index becomes a null pointer, meaning no selection, and at() is then not
    // evaluated. The other pointers refer into the local list, which stays alive and unchanged
    // through the checks.
    const EsitoScelta esito = VerificaScelta(data, iva < 0 ? nullptr : &anni.at(iva), contabile < 0 ? nullptr : &anni.at(contabile),
                                             monetaDitta);
    QCOMPARE(esito.messaggio, messaggio);
    QCOMPARE(int(esito.fuoco), fuoco);
    // Validity must agree with the message: a result is valid exactly when there is no text to
    // show.
    QCOMPARE(esito.Valida(), messaggio.isEmpty());
}

void TestModEsercizi::impostaSessione()
{
    // The two years differ in number and bounds but both contain 15/03/2005, so VAT and accounting
    // values swapped in the session would be noticed.
    Esercizio iva = E(2005, "01/01/2005", "31/12/2005");
    iva.UltimaStampaVendite = D("31/03/2005");
    Esercizio contabile = E(2004, "01/07/2004", "30/06/2005");
    contabile.UltimaStampaGiornale = D("28/02/2005");
    Contesto fresco;
    ImpostaSessione(Contesto::Corrente(), D("15/03/2005"), iva, contabile);
    QCOMPARE(DatiSessione.DataDiLavoro, D("15/03/2005"));
    QCOMPARE(DatiSessione.AnnoIVA, 2005);
    QCOMPARE(DatiSessione.DataIniIVA, D("01/01/2005"));
    QCOMPARE(DatiSessione.UltimaStampaVendite, D("31/03/2005"));
    // This date was never set on the VAT year, so it must arrive as null.
    QVERIFY(DatiSessione.UltimaStampaAcquisti.isNull());
    QCOMPARE(DatiSessione.AnnoContabile, 2004);
    QCOMPARE(DatiSessione.DataFinContabile, D("30/06/2005"));
    QCOMPARE(DatiSessione.UltimaStampaGiornale, D("28/02/2005"));
    // Both years end after 01/01/2002, so E is expected whichever end date decides.
    QCOMPARE(DatiSessione.MonetaEsercizio, QStringLiteral("E"));
    QCOMPARE(DataRegistrazioneProposta, D("15/03/2005"));
    QCOMPARE(modDate::DataLavoro(Contesto::Corrente()), D("15/03/2005"));
}

void TestModEsercizi::dateEsercizio_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QDate>("inizio");
    QTest::addColumn<QDate>("fine");
    // The year to leave out of the overlap check; an empty QVariant leaves out none.
    QTest::addColumn<QVariant>("escluso");
    QTest::addColumn<QString>("messaggio");
    const QString C = QStringLiteral("C"), I = QStringLiteral("I");
    QTest::newRow("contiguo") << C << D("01/01/2006") << D("31/12/2006") << QVariant() << QString();
    QTest::newRow("invertito") << C << D("31/12/2006") << D("01/01/2006") << QVariant()
                               << QStringLiteral("La data iniziale è successiva alla data finale");
    // Equal bounds are allowed: only a start later than the end is refused.
    QTest::newRow("un giorno") << C << D("01/01/2006") << D("01/01/2006") << QVariant() << QString();
    // Sharing the single day 31/12/2005 is already an overlap, since the end date is part of the
    // year.
    QTest::newRow("sovrapposto alla fine") << C << D("31/12/2005") << D("31/12/2006") << QVariant()
                                           << QStringLiteral("Le date di questo esercizio si sovrappongono a quelle dell'esercizio 2005");
    // The range covers both 2004 and 2005, and the message must name 2004.
    QTest::newRow("che ne contiene un altro") << C << D("01/01/2003") << D("31/12/2006") << QVariant()
                                              << QStringLiteral("Le date di questo esercizio si sovrappongono a quelle dell'esercizio 2004");
    // The new dates lie inside the stored 2005, which would clash with itself if it were not
    // excluded.
    QTest::newRow("lo stesso esercizio modificato") << C << D("01/02/2005") << D("31/12/2005") << QVariant(2005) << QString();
    // 2004 is taken among the accounting years, but the VAT table holds only 2005, so these dates
    // are free for type I.
    QTest::newRow("l'altro tipo non conta") << I << D("01/01/2004") << D("31/12/2004") << QVariant() << QString();
}

void TestModEsercizi::dateEsercizio()
{
    QFETCH(QString, tipo);
    QFETCH(QDate, inizio);
    QFETCH(QDate, fine);
    QFETCH(QVariant, escluso);
    QFETCH(QString, messaggio);
    // Declared before the connection, so that it is destroyed after it. Each row repeats the setup
    // and the inserts.
    AmbienteTest amb;
    db::Connessione c(amb.CreaDitta(QStringLiteral("Alfa")) + QStringLiteral("/Brevix.mdb"));
    // Stored dates are written year first, unlike the day-first text that D reads.
    for (int anno : {2004, 2005})
        datiprova::Inserisci(QStringLiteral("EserciziContabili"),
                             {{QStringLiteral("Anno"), anno},
                              {QStringLiteral("DataIni"), QStringLiteral("%1-01-01").arg(anno)},
                              {QStringLiteral("DataFin"), QStringLiteral("%1-12-31").arg(anno)}},
                             &c);
    datiprova::Inserisci(QStringLiteral("EserciziIVA"), {{QStringLiteral("Anno"), 2005},
                                                         {QStringLiteral("DataIni"), QStringLiteral("2005-01-01")},
                                                         {QStringLiteral("DataFin"), QStringLiteral("2005-12-31")}},
                         &c);
    QCOMPARE(ControllaDateEsercizio(c, tipo, inizio, fine, escluso), messaggio);
}

void TestModEsercizi::letturaEsercizi()
{
    AmbienteTest amb;
    db::Connessione c(amb.CreaDitta(QStringLiteral("Alfa")) + QStringLiteral("/Brevix.mdb"));
    // Inserted oldest first on purpose: the reader must return 2005 first, the order in which the
    // lists above are written.
    for (int anno : {2004, 2005})
        datiprova::Inserisci(QStringLiteral("EserciziIVA"),
                             {{QStringLiteral("Anno"), anno},
                              {QStringLiteral("DataIni"), QStringLiteral("%1-01-01").arg(anno)},
                              {QStringLiteral("DataFin"), QStringLiteral("%1-12-31").arg(anno)},
                              {QStringLiteral("UltimaStampaCorrispettivi"), QStringLiteral("%1-06-30").arg(anno)}},
                             &c);
    // One accounting year against two VAT years, so the sizes below show that each reader uses its
    // own table.
    datiprova::Inserisci(QStringLiteral("EserciziContabili"), {{QStringLiteral("Anno"), 2004},
                                                               {QStringLiteral("DataIni"), QStringLiteral("2004-01-01")},
                                                               {QStringLiteral("DataFin"), QStringLiteral("2004-12-31")},
                                                               {QStringLiteral("UltimaStampaGiornale"), QStringLiteral("2004-12-31")}},
                         &c);
    const QList<Esercizio> iva = LeggiEserciziIVA(c);
    QCOMPARE(iva.size(), 2);
    QCOMPARE(iva.first().Anno, 2005);
    QCOMPARE(iva.first().UltimaStampaCorrispettivi, D("30/06/2005"));
    // A column left out of the insert must be read back as a null date.
    QVERIFY(iva.first().UltimaStampaAcquisti.isNull());
    const QList<Esercizio> contabili = LeggiEserciziContabili(c);
    QCOMPARE(contabili.size(), 1);
    QCOMPARE(contabili.first().DataFin, D("31/12/2004"));
    QCOMPARE(contabili.first().UltimaStampaGiornale, D("31/12/2004"));
}

void TestModEsercizi::tipoErrato()
{
    // Must exist before the failing call, because the error text is read from its messages
    // afterwards.
    AmbienteTest amb;
    QVERIFY_TERMINA(Tabella(QStringLiteral("X")));
    QCOMPARE(amb.messaggi.Ultimo(), QStringLiteral("Errore interno: Errore parametro"));
}

// Runs the slots without a graphical application. The moc include that follows is needed because
// the Q_OBJECT class is defined in a source file, and it must come after the class.
QTEST_GUILESS_MAIN(TestModEsercizi)
#include "tst_modEsercizi.moc"
