// The accounting balance sheet as the user reads it: the four parts with their totals, the
// sections' results and the final check, the refusal of accounts without classification and
// the accounts left out by the exclusion mark.
#include <QtTest>

#include "accounting/modBilancioContabile.h"
#include "accounting/tests/DittaChiusure.h"
#include "accounting/tests/TestoStampa.h"
#include "core/modStampa.h"

using dittachiusure::Ditta;

namespace {

using testostampa::Confronta;
using testostampa::Righe;

// A cash sale of 1,000 and a purchase of 400 from the supplier, in March 2024.
struct Bilancio : Ditta {
    // The base is built first, so Articolo and fornitore are already usable here. Each row gives
    // account, debit, credit and, for the supplier's account, the subject. An empty debit string
    // marks a credit row. Both entries balance on their own, and the expected totals in the tests
    // below rest on these amounts.
    Bilancio()
    {
        Articolo(QStringLiteral("2024-03-01"), {{"001.001.001", "1000"}, {"006.001.001", "", "1000"}});
        Articolo(QStringLiteral("2024-03-02"), {{"005.001.001", "400"}, {"003.001.001", "", "400", fornitore}});
    }
    // The fields are filled by position: first day, last day, the "E" option and the exclusion
    // filter. The fixed 2024 period takes in the two March entries, while an entry dated 2025
    // stays outside it.
    static modBilancioContabile::Opzioni Anno(bool filtro = false)
    {
        return {QDate(2024, 1, 1), QDate(2024, 12, 31), QStringLiteral("E"), filtro};
    }
    // Runs the real writer on this object's database and returns its output as rows. With video
    // false the same balance comes out in its printer form, where the two sections are separated
    // differently.
    QStringList Testo(const modBilancioContabile::Opzioni& o, bool video = true)
    {
        return testostampa::Testo([&](modStampa::FileStampa& f) { modBilancioContabile::ScriviBilancio(c(), f, o); }, video);
    }
};

// One hundred dashes, the full width of the report, compared as a whole row.
const QString Linea(100, u'-');

}  // namespace

// Qt Test runs each private slot, and one with a matching _data slot once per data row. The tests
// that need accounts build a Bilancio of their own inside the function, so the changes one case
// makes to the chart of accounts or the journal are made on its own object.
class TestBilancioContabile : public QObject {
    Q_OBJECT

private slots:
    void bilancioCompleto();
    void perditaEParteVuota();
    void separatoreInStampa();
    void classificazione_data();
    void classificazione();
    void esclusione_data();
    void esclusione();
    void intestazione();
};

void TestBilancioContabile::bilancioCompleto()
{
    Bilancio d;
    // Each balance is debit minus credit: the first section gives 1,000 - 400 = 600, the second
    // 400 - 1,000 = -600. The profit is shown with the opposite sign of the second section, so it
    // equals the difference of the first. The final check adds the debits of both sections, 1,000
    // + 400, and the credits, 400 + 1,000, and both reach 1,400. On video two empty rows part the
    // sections.
    Confronta(d.Testo(Bilancio::Anno()), Righe({
        "001.001.001 Cassa                                           1.000,00            0,00        1.000,00",
        "                                                     --------------- --------------- ---------------",
        "TOTALE ATTIVITA'                                            1.000,00            0,00        1.000,00",
        "----------------------------------------------------------------------------------------------------",
        "003.001.001 Debiti v/fornitori                                  0,00          400,00         -400,00",
        "                                                     --------------- --------------- ---------------",
        "TOTALE PASSIVITA'                                               0,00          400,00         -400,00",
        "----------------------------------------------------------------------------------------------------",
        "TOTALE STATO PATRIMONIALE                                   1.000,00          400,00          600,00",
        "----------------------------------------------------------------------------------------------------",
        "DIFFERENZA SALDI                                                                              600,00",
        "----------------------------------------------------------------------------------------------------",
        "",
        "",
        "005.001.001 Merci c/acquisti                                  400,00            0,00          400,00",
        "                                                     --------------- --------------- ---------------",
        "TOTALE COSTI                                                  400,00            0,00          400,00",
        "----------------------------------------------------------------------------------------------------",
        "006.001.001 Merci c/vendite                                     0,00        1.000,00       -1.000,00",
        "                                                     --------------- --------------- ---------------",
        "TOTALE RICAVI                                                   0,00        1.000,00       -1.000,00",
        "----------------------------------------------------------------------------------------------------",
        "TOTALE CONTO ECONOMICO                                        400,00        1.000,00         -600,00",
        "----------------------------------------------------------------------------------------------------",
        "UTILE                                                                                         600,00",
        "----------------------------------------------------------------------------------------------------",
        "QUADRATURA                                                  1.400,00        1.400,00",
        "----------------------------------------------------------------------------------------------------",
    }));
}

// A loss prints a negative result; a part without accounts prints its dashes and zeros.
void TestBilancioContabile::perditaEParteVuota()
{
    Bilancio d;
    // These two accounts are the two sides of the purchase, so the whole entry goes and the
    // journal still balances. The liabilities are left without any movement.
    d.Esegui(QStringLiteral("DELETE FROM GiornaleRighe WHERE idConto IN ('003.001.001', '005.001.001')"));
    // Costs of 2,400 against revenues of 1,000 give a result of -1,400. Cash has 1,000 in debit
    // and 2,400 in credit, so the final check is 3,400 on both sides.
    d.Articolo(QStringLiteral("2024-04-01"), {{"005.001.001", "2400"}, {"001.001.001", "", "2400"}});
    const QStringList t = d.Testo(Bilancio::Anno());
    // The search wants the entire row, spacing included, and gives -1 if it is absent, which the
    // comparison with 5 also catches.
    const int passivita = int(t.indexOf(QStringLiteral("TOTALE PASSIVITA'                                               0,00            0,00            0,00")));
    // After the assets' line, dashes and total, and the line of the part.
    QCOMPARE(passivita, 5);
    // Reached only if the total stands at index 5, since a failed QCOMPARE leaves the function, so
    // rows 3 and 4 exist.
    QCOMPARE(t.at(3), Linea);
    QCOMPARE(t.at(4), QStringLiteral("                                                     --------------- --------------- ---------------"));
    // The label remains UTILE for a loss too; only the sign tells them apart.
    QVERIFY(t.contains(QStringLiteral("UTILE                                                                                      -1.400,00")));
    QVERIFY(t.contains(QStringLiteral("QUADRATURA                                                  3.400,00        3.400,00")));
}

void TestBilancioContabile::separatoreInStampa()
{
    Bilancio d;
    // In the printer form a row holding only a form feed takes the place of the two empty rows,
    // and the costs start right after it.
    const QStringList t = d.Testo(Bilancio::Anno(), false);
    const int differenza = int(t.indexOf(QStringLiteral("DIFFERENZA SALDI                                                                              600,00")));
    // Must come before the reads below: a missing row would give -1 and shift them to the top of
    // the list.
    QVERIFY(differenza > 0);
    QCOMPARE(t.at(differenza + 1), Linea);
    QCOMPARE(t.at(differenza + 2), QStringLiteral("\f"));
    QVERIFY(t.at(differenza + 3).startsWith(QStringLiteral("005.001.001")));
}

void TestBilancioContabile::classificazione_data()
{
    QTest::addColumn<QString>("conto");
    // A QVariant, so that a row can carry a database NULL as well as a text such as "XX".
    QTest::addColumn<QVariant>("tipo2");
    QTest::addColumn<QString>("competenza");
    QTest::addColumn<bool>("stampabile");
    QTest::newRow("costo classificato") << "005.001.001" << QVariant(QStringLiteral("AC")) << "2024-05-01" << true;
    QTest::newRow("costo XX con righe") << "005.001.001" << QVariant(QStringLiteral("XX")) << "2024-05-01" << false;
    QTest::newRow("costo senza classificazione con righe") << "005.001.001" << QVariant() << "2024-05-01" << false;
    QTest::newRow("attività senza classificazione con righe") << "001.003.001" << QVariant() << "2024-05-01" << false;
    // This account has no movement in the base data, so the 2025 entry is its only one and falls
    // outside the period. With 005.001.001 the March purchase would still count.
    QTest::newRow("senza classificazione, righe fuori periodo") << "001.003.001" << QVariant() << "2025-05-01" << true;
}

void TestBilancioContabile::classificazione()
{
    QFETCH(QString, conto);
    QFETCH(QVariant, tipo2);
    QFETCH(QString, competenza);
    QFETCH(bool, stampabile);
    Bilancio d;
    d.Esegui(QStringLiteral("UPDATE PianoConti SET Tipo2 = ? WHERE idConto = ?"), {tipo2, conto});
    // The temporary behind qPrintable lives until the end of this statement, so the conversion has
    // to stay inside the call.
    d.Articolo(competenza, {{qPrintable(conto), "10"}, {"001.001.001", "", "10"}});
    QCOMPARE(modBilancioContabile::ControllaTipo2Conti(d.c(), Bilancio::Anno()), stampabile);
}

void TestBilancioContabile::esclusione_data()
{
    QTest::addColumn<QVariant>("segno");
    QTest::addColumn<bool>("filtro");
    QTest::addColumn<bool>("stampato");
    // Only the mark S together with an active filter leaves the account out; N and NULL both keep
    // it.
    QTest::newRow("segno S, filtro attivo") << QVariant(QStringLiteral("S")) << true << false;
    QTest::newRow("segno S, senza filtro") << QVariant(QStringLiteral("S")) << false << true;
    QTest::newRow("segno N, filtro attivo") << QVariant(QStringLiteral("N")) << true << true;
    QTest::newRow("senza segno, filtro attivo") << QVariant() << true << true;
}

void TestBilancioContabile::esclusione()
{
    QFETCH(QVariant, segno);
    QFETCH(bool, filtro);
    QFETCH(bool, stampato);
    Bilancio d;
    // Clearing the classification along with setting the mark makes the check show whether the
    // account was considered at all.
    d.Esegui(QStringLiteral("UPDATE PianoConti SET IgnoraInSituazioneContabile = ?, Tipo2 = NULL WHERE idConto = '001.003.001'"), {segno});
    d.Articolo(QStringLiteral("2024-05-01"), {{"001.003.001", "10"}, {"001.001.001", "", "10"}});
    const modBilancioContabile::Opzioni o = Bilancio::Anno(filtro);
    // Excluded, its missing classification does not matter; printed, it refuses.
    QCOMPARE(modBilancioContabile::ControllaTipo2Conti(d.c(), o), !stampato);
    // With the classification back in place, only the exclusion can keep the row out of the text.
    d.Esegui(QStringLiteral("UPDATE PianoConti SET Tipo2 = 'AC' WHERE idConto = '001.003.001'"));
    QCOMPARE(d.Testo(o).contains(QStringLiteral("001.003.001 Macchinari                                         10,00            0,00           10,00")),
             stampato);
}

void TestBilancioContabile::intestazione()
{
    const modBilancioContabile::Opzioni o = Bilancio::Anno();
    // The time is passed in, so the text is predictable. Name, spaces and date fill the row: 9 +
    // 75 + 16 = 100.
    const QStringList video = modBilancioContabile::Intestazione(o, QStringLiteral("ROSSI SRL"), QDateTime(QDate(2024, 6, 3), QTime(9, 5)), false);
    QCOMPARE(video, (QStringList{
        QStringLiteral("ROSSI SRL") + QString(75, u' ') + QStringLiteral("03/06/2024 09:05"), Linea,
        QStringLiteral("                       BILANCIO CONTABILE DAL 01/01/2024 AL 31/12/2024"), Linea,
        QStringLiteral("Conto       Descrizione conto                                   Dare           Avere           Saldo"), Linea}));
    // For the printer the first row is the bare name, with no date, so an empty QDateTime will do.
    // The page placeholder goes on the title row, after 70 characters of title and 18 spaces.
    const QStringList stampa = modBilancioContabile::Intestazione(o, QStringLiteral("ROSSI SRL"), QDateTime(), true);
    QCOMPARE(stampa.at(0), QStringLiteral("ROSSI SRL"));
    QCOMPARE(stampa.at(2), QStringLiteral("                       BILANCIO CONTABILE DAL 01/01/2024 AL 31/12/2024")
                               + QString(18, u' ') + modStampa::SegnapostoPagina());
}

// Runs without a graphical application. The moc file is included below because the Q_OBJECT class
// is declared in this source and not in a header.
QTEST_GUILESS_MAIN(TestBilancioContabile)
#include "tst_BilancioContabile.moc"
