// Archive maintenance and the conversion to euro on a small firm: counters rebuilt from what is
// stored, old movements purged, orphan articles asked about, broken links cleared, and the euro
// conversion as one unit that either converts every column or leaves the firm as it was.
#include <QtTest>

#include <QRandomGenerator>

#include "DomandeProva.h"
#include "ContenutoArchivio.h"
#include "Fixture.h"
#include "core/Contatori.h"
#include "core/modDatabase.h"
#include "core/modErroriCondivisione.h"
#include "core/modManutenzione.h"
#include "core/modTesto.h"
#include "platform/Database.h"

namespace {

using modErroriCondivisione::Scrittura;

// Runs the maintenance routines against an archive on disk and reads the outcome back with plain
// SQL. A Ditta enters a firm, opens its database and sets the accounting year; a test then inserts
// just the rows it needs, runs the code under test as one write unit and queries the tables. The
// orphans of the relations are listed before the unit starts and handed to it. Reorganisation goes
// through the Riordina helper, while the euro tests start their unit themselves. Bookkeeping
// amounts are integers in ten-thousandths, so 1000 lire is written as 10000000, whereas prices and
// document headers hold plain decimals.
struct Ditta {
    AmbienteTest amb;
    int anno = QDate::currentDate().year();
    Ditta()
    {
        amb.EntraInDitta(QStringLiteral("Prova"));
        QVERIFY(modDatabase::ApriDatabase());
        // The accounting year is the whole current calendar year, so rows the tests date anno - 1
        // fall outside it and must not affect its counters or be purged with its orphans.
        amb.contesto.Sessione.DataIniContabile = QDate(anno, 1, 1);
        amb.contesto.Sessione.DataFinContabile = QDate(anno, 12, 31);
    }
    // Asks for the current connection at each call instead of keeping a reference, because
    // altriUtenti closes the database while its Ditta is still alive.
    db::Connessione& Db() { return modDatabase::Db(); }
    void Esegui(const QString& sql, const QVariantList& v = {}) { Db().Esegui(sql, v); }
    QVariant Valore(const QString& sql, const QVariantList& v = {}) { return Db().Valore(sql, v); }
    // A missing counter row must stay distinguishable from a stored 0: the "non creata" case of
    // contatori expects an invalid QVariant here.
    QVariant Contatore(const QString& codice) { return Valore(QStringLiteral("SELECT Progressivo FROM ProgrDocumenti WHERE Anno = ? AND TipoDocumento = ?"), {anno, codice}); }
    // The maintenance in one unit, as the window runs it; true when committed.
    bool Riordina(Domande& d, const modManutenzione::Opzioni& o = {}, Esiti* fuori = nullptr)
    {
        // Listed before the unit opens, so that it describes the archive as it was before the
        // maintenance wrote anything.
        const auto prima = modDatabase::OrfaniRelazioni(Db());
        Esiti esiti;
        const bool ok = modErroriCondivisione::EseguiSenzaDomande(Db(), [&](Scrittura& s) {
            modManutenzione::Riordina(s, amb.contesto, d, o, prima, esiti);
        });
        // Copied out whether or not the unit was committed, so a caller can also look at the
        // results of a run that returned false.
        if (fuori)
            *fuori = esiti;
        return ok;
    }
};

}  // namespace

// Qt Test runs the private slots in order and feeds a slot from the one with the same name plus
// _data. Tests that need an archive build their own Ditta, once per data row, so no row depends on
// what an earlier one stored.
class TestManutenzione : public QObject {
    Q_OBJECT

private slots:
    void contatori_data()
    {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<QString>("testata");
        QTest::addColumn<QVariant>("prima");  // the counter row's value; invalid: no row
        QTest::addColumn<QList<int>>("numeri");  // the year's documents
        QTest::addColumn<QVariant>("dopo");
        // With no invoices left in the year the counter goes back to 0, here from 7.
        QTest::newRow("fatture assenti: 0") << "F_" << "TestataFatture" << QVariant(7) << QList<int>{} << QVariant(0);
        QTest::newRow("fatture: il massimo") << "F_" << "TestataFatture" << QVariant(2) << QList<int>{3, 9, 4} << QVariant(9);
        QTest::newRow("fatture acc. assenti: 0") << "FA" << "TestataFattAcc" << QVariant(5) << QList<int>{} << QVariant(0);
        // Quotes behave differently from invoices: with none in the year the counter keeps its 7
        // instead of being reset.
        QTest::newRow("preventivi assenti: invariato") << "P_" << "TestataPreventivi" << QVariant(7) << QList<int>{} << QVariant(7);
        // The stored value is no lower bound. A counter at 20 with 12 as the largest quote comes
        // down to 12.
        QTest::newRow("preventivi: anche più basso") << "P_" << "TestataPreventivi" << QVariant(20) << QList<int>{12} << QVariant(12);
        // An invalid "prima" means no counter row. The order numbered 4 must not cause one to be
        // inserted, so the value read afterwards is still invalid.
        QTest::newRow("ordini senza riga: non creata") << "OC" << "TestataOrdCli" << QVariant() << QList<int>{4} << QVariant();
        QTest::newRow("d.d.t.") << "B_" << "TestataBolle" << QVariant(1) << QList<int>{6} << QVariant(6);
        QTest::newRow("ordini fornitore") << "OF" << "TestataOrdForn" << QVariant(1) << QList<int>{2} << QVariant(2);
    }
    void contatori()
    {
        QFETCH(QString, codice);
        QFETCH(QString, testata);
        QFETCH(QVariant, prima);
        QFETCH(QList<int>, numeri);
        QFETCH(QVariant, dopo);
        Ditta d;
        // Skipped for the case without a row, which would otherwise start with a counter row
        // holding Null.
        if (prima.isValid())
            d.Esegui(QStringLiteral("INSERT INTO ProgrDocumenti (Anno, TipoDocumento, Progressivo) VALUES (?, ?, ?)"), {d.anno, codice, prima});
        for (int n : numeri)
            d.Esegui(QStringLiteral("INSERT INTO \"%1\" (Numero, Anno) VALUES (?, ?)").arg(testata), {n, d.anno});
        // Another year's larger number does not count.
        d.Esegui(QStringLiteral("INSERT INTO \"%1\" (Numero, Anno) VALUES (99, ?)").arg(testata), {d.anno - 1});
        DomandeProva no;
        QVERIFY(d.Riordina(no));
        QCOMPARE(d.Contatore(codice), dopo);
    }

    // Three registers: nine VAT counters, each the largest progressive of its register and kind.
    void registriIva()
    {
        Ditta d;
        // The number of registers decides which counters are rebuilt, so it has to be set before
        // Riordina runs.
        d.amb.contesto.Opzioni.NRegistriIVA = 3;
        // The first register has no number in its codes; the second and third append 2 and 3.
        const QStringList codici = {"IVA_ACQ", "IVA_VEND", "IVA_CORR", "IVA_ACQ2", "IVA_VEND2", "IVA_CORR2", "IVA_ACQ3", "IVA_VEND3", "IVA_CORR3"};
        // Starting at 50 tells a counter that was rebuilt to 0 from one that was merely left
        // alone.
        for (const QString& c : codici)
            d.Esegui(QStringLiteral("INSERT INTO ProgrDocumenti (Anno, TipoDocumento, Progressivo) VALUES (?, ?, 50)"), {d.anno, c});
        // Type V in register 2 feeds IVA_VEND2. With 4 here and 8 in the next row the expected
        // value is the larger, 8.
        d.Esegui(QStringLiteral("INSERT INTO PrimanotaDocumenti (ProgrIVA, EsercizioIVA, TipoIVA, NRegistroIVA) VALUES (4, ?, 'V', 2)"), {d.anno});
        d.Esegui(QStringLiteral("INSERT INTO PrimanotaDocumenti (ProgrIVA, EsercizioIVA, TipoIVA, NRegistroIVA) VALUES (8, ?, 'V', 2)"), {d.anno});
        d.Esegui(QStringLiteral("INSERT INTO PrimanotaDocumenti (ProgrIVA, EsercizioIVA, TipoIVA, NRegistroIVA) VALUES (3, ?, 'A', 1)"), {d.anno});
        // The 70 belongs to last year's VAT, so IVA_CORR3 must end at 0 and not at 70.
        d.Esegui(QStringLiteral("INSERT INTO PrimanotaDocumenti (ProgrIVA, EsercizioIVA, TipoIVA, NRegistroIVA) VALUES (70, ?, 'C', 3)"), {d.anno - 1});
        DomandeProva no;
        QVERIFY(d.Riordina(no));
        QStringList valori;
        for (const QString& c : codici)
            valori << c + u'=' + d.Contatore(c).toString();
        // Compared as one list of code=value strings in the order of codici, so a failure names
        // the counter that differs.
        QCOMPARE(valori, (QStringList{"IVA_ACQ=3", "IVA_VEND=0", "IVA_CORR=0", "IVA_ACQ2=0", "IVA_VEND2=8", "IVA_CORR2=0", "IVA_ACQ3=0",
                                      "IVA_VEND3=0", "IVA_CORR3=0"}));
    }

    // The purge date is inclusive: with a limit of 31 December 2003 the movements of the 30th and
    // 31st go and the one of 1 January 2004 stays.
    void eliminaMovimenti()
    {
        Ditta d;
        for (const char* g : {"2003-12-30", "2003-12-31", "2004-01-01"})
            d.Esegui(QStringLiteral("INSERT INTO GiornaleMagazzino (DataMovimento) VALUES (?)"), {QLatin1String(g)});
        DomandeProva no;
        modManutenzione::Opzioni o;
        // Only this test sets a limit; the others run with default options.
        o.eliminaFino = QDate(2003, 12, 31);
        QVERIFY(d.Riordina(no, o));
        QCOMPARE(d.Valore(QStringLiteral("SELECT group_concat(DataMovimento) FROM GiornaleMagazzino")).toString(), QStringLiteral("2004-01-01"));
    }

    void articoliOrfani_data()
    {
        QTest::addColumn<bool>("risposta");
        QTest::newRow("No: restano") << false;
        QTest::newRow("Sì: eliminati") << true;
    }
    // The archive holds three collection articles and a single due date. Only the first article
    // qualifies for the question, so Yes leaves two and No leaves three.
    void articoliOrfani()
    {
        QFETCH(bool, risposta);
        Ditta d;
        // A collection article whose due date is gone, one still tied to its due date, and an
        // orphan of another year.
        const QString giorno = QDate(d.anno, 3, 1).toString(Qt::ISODate);
        // Registration 10 gets articles with links 1 and 2. No due date will carry link 1, which
        // makes this one the orphan of the current year.
        d.Esegui(QStringLiteral("INSERT INTO GiornaleTestata (Tipo, DataCompetenza, idPrimanota, LinkPrimanotaMovimenti) VALUES ('M', ?, 10, 1)"), {giorno});
        d.Esegui(QStringLiteral("INSERT INTO GiornaleTestata (Tipo, DataCompetenza, idPrimanota, LinkPrimanotaMovimenti) VALUES ('M', ?, 10, 2)"), {giorno});
        // This due date matches the second article on both the registration, 10, and the link, 2;
        // the article is therefore not an orphan.
        d.Esegui(QStringLiteral("INSERT INTO PrimanotaMovimenti (idPrimanota, LinkGiornaleTestata, Importo) VALUES (10, 2, 0)"));
        // It has no due date either, but it is dated last year, so it has to survive a Yes.
        d.Esegui(QStringLiteral("INSERT INTO GiornaleTestata (Tipo, DataCompetenza, idPrimanota, LinkPrimanotaMovimenti) VALUES ('M', ?, 11, 1)"),
                 {QDate(d.anno - 1, 3, 1).toString(Qt::ISODate)});
        // A broken link is cleared whatever the answer.
        d.Esegui(QStringLiteral("INSERT INTO TestataPreventivi (Numero, Anno, idFattAcc) VALUES (1, ?, 999)"), {d.anno});
        DomandeProva domande;
        // One answer is prepared, for the one question the test expects.
        domande.risposte = {risposta};
        QVERIFY(d.Riordina(domande));
        // Exactly one question, even though the broken quote link below the articles is repaired
        // in the same run: links are cleared without asking.
        QCOMPARE(domande.chieste.size(), 1);
        QVERIFY(domande.chieste.first().startsWith(QStringLiteral("Sono state individuate delle registrazioni non corrette")));
        QCOMPARE(d.Valore(QStringLiteral("SELECT COUNT(*) FROM GiornaleTestata WHERE Tipo = 'M'")).toInt(), risposta ? 2 : 3);
        // Checked for both answers. A No declines the deletion but does not undo the rest of the
        // unit.
        QVERIFY(d.Valore(QStringLiteral("SELECT idFattAcc FROM TestataPreventivi")).isNull());
    }

    void legami_data()
    {
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<QString>("colonna");
        QTest::addColumn<QString>("documenti");
        // Each entry gives the table holding the link, the link column and the table the link
        // points to.
        const QList<std::array<const char*, 3>> legami = {
            {"TestataBolle", "idFattura", "TestataFatture"},     {"TestataPreventivi", "idFattura", "TestataFatture"},
            {"TestataDocGen1", "idFattura", "TestataFatture"},   {"TestataOrdCli", "idFattura", "TestataFatture"},
            {"TestataBolle", "idFattAcc", "TestataFattAcc"},     {"TestataPreventivi", "idOrdCli", "TestataOrdCli"},
            {"TestataPreventivi", "idBolla", "TestataBolle"},    {"TestataOrdCli", "idBolla", "TestataBolle"},
            {"TestataPreventivi", "idFattAcc", "TestataFattAcc"}, {"TestataOrdCli", "idFattAcc", "TestataFattAcc"},
            {"TestataDocGen1", "idFattAcc", "TestataFattAcc"}};
        // The row name is built as table.column, so a failure shows which link was mishandled.
        for (const auto& l : legami)
            QTest::addRow("%s.%s", l[0], l[1]) << QString::fromLatin1(l[0]) << QString::fromLatin1(l[1]) << QString::fromLatin1(l[2]);
    }
    // A link to a document that is gone becomes Null; one to a document that is there stays.
    void legami()
    {
        QFETCH(QString, tabella);
        QFETCH(QString, colonna);
        QFETCH(QString, documenti);
        Ditta d;
        d.Esegui(QStringLiteral("INSERT INTO \"%1\" (Numero, Anno) VALUES (1, ?)").arg(documenti), {d.anno});
        // Read straight after the insert, because the next insert on this connection would replace
        // the last id.
        const qint64 esiste = d.Db().UltimoId();
        d.Esegui(QStringLiteral("INSERT INTO \"%1\" (Numero, Anno, \"%2\") VALUES (1, ?, ?)").arg(tabella, colonna), {d.anno, esiste});
        // No document has the id esiste + 100, since the document table received a single row
        // above; this is the broken link.
        d.Esegui(QStringLiteral("INSERT INTO \"%1\" (Numero, Anno, \"%2\") VALUES (2, ?, ?)").arg(tabella, colonna), {d.anno, esiste + 100});
        DomandeProva no;
        QVERIFY(d.Riordina(no));
        // COALESCE makes the cleared link visible: group_concat skips Nulls, and without it the
        // result would show only the surviving id.
        QCOMPARE(d.Valore(QStringLiteral("SELECT group_concat(COALESCE(\"%2\", 'null')) FROM \"%1\" ORDER BY Numero").arg(tabella, colonna)).toString(),
                 QString::number(esiste) + QStringLiteral(",null"));
    }

    void nuoviOrfani_data()
    {
        QTest::addColumn<QList<qint64>>("prima");  // rows of relations R1, R2; -1 not found
        QTest::addColumn<QList<qint64>>("dopo");
        QTest::addColumn<int>("nuovi");
        QTest::newRow("nessuno") << QList<qint64>{-1, -1} << QList<qint64>{-1, -1} << 0;
        QTest::newRow("già presenti, invariati") << QList<qint64>{3, -1} << QList<qint64>{3, -1} << 0;
        // Fewer rows than before is not new damage: a relation going from 3 orphans to 1 is not
        // reported.
        QTest::newRow("già presenti, diminuiti") << QList<qint64>{3, -1} << QList<qint64>{1, -1} << 0;
        // Growth in a relation already known counts: 3 orphans becoming 4 gives one entry.
        QTest::newRow("cresciuti") << QList<qint64>{3, -1} << QList<qint64>{4, -1} << 1;
        // R2 was absent before and has one orphan now, so it is reported although R1 is unchanged.
        QTest::newRow("nuova relazione") << QList<qint64>{3, -1} << QList<qint64>{3, 1} << 1;
    }
    void nuoviOrfani()
    {
        QFETCH(QList<qint64>, prima);
        QFETCH(QList<qint64>, dopo);
        QFETCH(int, nuovi);
        // Turns row counts into the list form, index 0 becoming R1. A negative count leaves the
        // relation out altogether, so R2 can appear in one list and not in the other.
        const auto elenco = [](const QList<qint64>& righe) {
            QList<modDatabase::Orfani> o;
            for (int i = 0; i < righe.size(); ++i)
                if (righe.at(i) >= 0)
                    o.append({QStringLiteral("R%1").arg(i + 1), righe.at(i), QString()});
            return o;
        };
        QCOMPARE(modDatabase::NuoviOrfani(elenco(prima), elenco(dopo)).size(), nuovi);
    }

    // With another user in, nothing can be opened exclusively.
    void altriUtenti()
    {
        Ditta d;
        // The path is taken while the connection is still open, since it comes from the connection
        // itself.
        const QString file = d.Db().File();
        // The firm's own connection is closed first, so that the one opened next is what stands in
        // the way.
        modDatabase::ChiudiDatabase();
        // Plays the other user. It stays open until the end of the test, past the attempt at
        // exclusive access.
        db::Connessione altro(file);
        // A returned text means refusal, and the refusal must also leave the context without a
        // connection.
        QCOMPARE(modManutenzione::ApriEsclusivo(d.amb.contesto), std::optional<QString>(modManutenzione::TestoAltriUtenti));
        QVERIFY(!d.amb.contesto.Connessione());
    }

    void compatta()
    {
        Ditta d;
        d.Esegui(QStringLiteral("CREATE TABLE Ingombro (x BLOB)"));
        // 200 rows of 4000 bytes put about 800000 bytes in the file.
        for (int i = 0; i < 200; ++i)
            d.Esegui(QStringLiteral("INSERT INTO Ingombro VALUES (randomblob(4000))"));
        d.Esegui(QStringLiteral("DELETE FROM Ingombro"));
        // Measured after the DELETE: SQLite normally keeps the freed pages in the file, so the
        // space is still there to be recovered.
        const qint64 prima = QFileInfo(d.Db().File()).size();
        // An empty optional is success; a text would be the reason for failing.
        QCOMPARE(modManutenzione::Compatta(d.amb.contesto), std::optional<QString>());
        // The margin of 500000 is well under the 800000 bytes freed, leaving room for page
        // overhead and for what else changes in the file.
        QVERIFY(QFileInfo(d.Db().File()).size() < prima - 500000);
    }

    // The currency columns follow LireInEuro to the cent, negative amounts and halves included.
    void euroComeLireInEuro()
    {
        Ditta d;
        // L marks the firm as keeping its accounts in lire, the state the conversion starts from.
        d.Esegui(QStringLiteral("UPDATE KZER00 SET MonetaDefault = 'L'"));
        QList<qint64> lire = {0, 1000, 1000000, 96814, 96813, 96815, -96814, -1000, 1936270, 999999999999};
        // The fixed seed produces the same 300 amounts on each run, so a failure can be repeated.
        QRandomGenerator g(11);
        // The bound fits an int, and the shift gives amounts from -1000000000 to 999999999 lire.
        for (int i = 0; i < 300; ++i)
            lire << qint64(g.bounded(2000000000)) - 1000000000;
        for (qint64 l : lire)
            d.Esegui(QStringLiteral("INSERT INTO PrimanotaMovimenti (idPrimanota, Importo) VALUES (1, ?)"), {l * 10000});
        const auto prima = modDatabase::OrfaniRelazioni(d.Db());
        Esiti esiti;
        QVERIFY(modErroriCondivisione::EseguiSenzaDomande(d.Db(), [&](Scrittura& s) { modManutenzione::ConvertiInEuro(s, d.amb.contesto, prima, esiti); }));
        // Ordering by rowid returns the rows as they were inserted, which lets row i be matched
        // with lire.at(i).
        const QList<QVariantList> righe = d.Db().Righe(QStringLiteral("SELECT Importo FROM PrimanotaMovimenti ORDER BY rowid"));
        QCOMPARE(righe.size(), lire.size());
        // The expected value comes from LireInEuro rather than from constants, so the stored
        // result and the function used elsewhere cannot drift apart by a cent unnoticed.
        for (int i = 0; i < lire.size(); ++i)
            QCOMPARE(righe.at(i).first().toLongLong(), modTesto::LireInEuro(Importo::DaDecimillesimi(lire.at(i) * 10000)).Decimillesimi());
    }

    // Covers the two ways amounts are converted. Decimal columns are divided by 1936.27 and keep
    // their fraction; integer columns are rounded to the cent, so 1000 lire, 0.5164 euro, is
    // stored as 5200.
    void conversione()
    {
        Ditta d;
        d.Esegui(QStringLiteral("UPDATE KZER00 SET MonetaDefault = 'L'"));
        d.Esegui(QStringLiteral("INSERT INTO Magazzino (Codice, PrezzoListino, PrezzoNetto) VALUES ('A1', 1936.27, 1000)"));
        d.Esegui(QStringLiteral("INSERT INTO PrimanotaMovimenti (idPrimanota, Importo) VALUES (1, ?)"), {qint64(1000) * 10000});
        d.Esegui(QStringLiteral("INSERT INTO PrimanotaMovimenti (idPrimanota, Importo) VALUES (1, ?)"), {qint64(1000000) * 10000});
        d.Esegui(QStringLiteral("INSERT INTO GiornaleTestata (Tipo) VALUES ('G')"));
        // The debit is 0 but its euro column already holds 77, a marker that shows whether a zero
        // amount overwrites it. The credit is 100000 lire.
        d.Esegui(QStringLiteral("INSERT INTO GiornaleRighe (idTestata, NumeroRiga, ImportoDare, ImportoAvere, ImportoDareEuro) VALUES (?, 1, 0, ?, 77)"),
                 {d.Db().UltimoId(), qint64(100000) * 10000});
        // An order of a version that stored no currency, a generic document in euro.
        d.Esegui(QStringLiteral("INSERT INTO TestataOrdCli (Numero, Anno, ImportoTotale) VALUES (1, ?, 3872.54)"), {d.anno});
        d.Esegui(QStringLiteral("INSERT INTO RigheOrdCli (idDocumento, NumeroRiga, Prezzo) VALUES (?, 1, 1000)"), {d.Db().UltimoId()});
        d.Esegui(QStringLiteral("INSERT INTO TestataDocGen1 (Numero, Anno, Moneta, ImportoIVA) VALUES (1, ?, 'E', 1936.27)"), {d.anno});
        d.Esegui(QStringLiteral("INSERT INTO RigheDocGen1 (idDocumento, NumeroRiga, Prezzo) VALUES (?, 1, 1936.27)"), {d.Db().UltimoId()});
        d.Esegui(QStringLiteral("INSERT INTO TestataFatture (Numero, Anno, ImportoTotale, SpeseBolli) VALUES (1, ?, 1936270, 3872.54)"), {d.anno});
        // A client's charges, proposed on its next invoices: 2.500 and 10.000 lire.
        d.Esegui(QStringLiteral("INSERT INTO CliFor (nomeAbituale, Tipo, RagioneSociale1, SpeseBanca, SpeseTrasporto) VALUES ('ROSSI', 'C', 'ROSSI', ?, ?)"),
                 {qint64(2500) * 10000, qint64(10000) * 10000});
        const auto prima = modDatabase::OrfaniRelazioni(d.Db());
        Esiti esiti;
        QVERIFY(modErroriCondivisione::EseguiSenzaDomande(d.Db(), [&](Scrittura& s) { modManutenzione::ConvertiInEuro(s, d.amb.contesto, prima, esiti); }));
        QVERIFY(esiti.Valido());
        QCOMPARE(d.Valore(QStringLiteral("SELECT MonetaDefault FROM KZER00")).toString(), QStringLiteral("E"));
        QCOMPARE(d.Valore(QStringLiteral("SELECT PrezzoListino FROM Magazzino")).toDouble(), 1.0);
        QCOMPARE(d.Valore(QStringLiteral("SELECT PrezzoNetto FROM Magazzino")).toDouble(), 1000 / 1936.27);
        // 1000 lire gives 0.52 and 1000000 gives 516.46 euro, in ten-thousandths.
        QCOMPARE(d.Valore(QStringLiteral("SELECT group_concat(Importo) FROM PrimanotaMovimenti")).toString(), QStringLiteral("5200,5164600"));
        // The credit becomes 51.65 euro, and the 77 is still there because the debit was 0.
        QCOMPARE(d.Valore(QStringLiteral("SELECT ImportoAvereEuro || '/' || ImportoDareEuro FROM GiornaleRighe")).toString(), QStringLiteral("516500/77"));
        QCOMPARE(d.Valore(QStringLiteral("SELECT Prezzo FROM RigheOrdCli")).toDouble(), 1000 / 1936.27);
        // The missing currency is filled in with L, while the total is divided all the same:
        // 3872.54 becomes 2.
        QCOMPARE(d.Valore(QStringLiteral("SELECT Moneta || '/' || ImportoTotale FROM TestataOrdCli")).toString(), QStringLiteral("L/2.0"));
        // The document keeps its E, yet its amounts are divided like the others: 1936.27 becomes
        // 1. The mark does not exempt it.
        QCOMPARE(d.Valore(QStringLiteral("SELECT Moneta || '/' || ImportoIVA FROM TestataDocGen1")).toString(), QStringLiteral("E/1.0"));
        QCOMPARE(d.Valore(QStringLiteral("SELECT Prezzo FROM RigheDocGen1")).toDouble(), 1.0);
        QCOMPARE(d.Valore(QStringLiteral("SELECT ImportoTotale || '/' || SpeseBolli FROM TestataFatture")).toString(), QStringLiteral("1000.0/2.0"));
        // Charges are rounded to the cent: 2500 lire is 1.2911, stored as 1.29, and 10000 is
        // 5.1646, stored as 5.16.
        QCOMPARE(d.Valore(QStringLiteral("SELECT SpeseBanca || '/' || SpeseTrasporto FROM CliFor WHERE RagioneSociale1 = 'ROSSI'")).toString(),
                 QStringLiteral("12900/51600"));
    }

    // A lire accompanying invoice of 278.021 lire (VAT lines 196.128 + 43.149 VAT at 22 and
    // 34.871 exempt, stamp duty 3.873): registered in a lire year with its lines as VAT rows, its
    // header takes them converted one by one, 101,29 + 22,28 + 18,01 and the stamp duty 2,00 once,
    // 121,30 taxable and 22,28 VAT, and its due dates add up to 143,58 (the total converted once
    // is 143,59): the last one not yet paid takes the cent. Due dates that did not add up to the
    // invoice, VAT rows edited by hand or a euro year's registration keep the plain conversion:
    // the header divided (22,2846 and 121,3011), each due date to its cent.
    void fatturaInLire_data()
    {
        QTest::addColumn<QDate>("registrata");
        QTest::addColumn<qint64>("ivaRiga");
        QTest::addColumn<QString>("scadenze");  // lire; a trailing '*' marks the last one paid
        QTest::addColumn<bool>("perRighe");
        QTest::addColumn<QString>("attese");    // ten-thousandths of euro
        QTest::newRow("una scadenza") << QDate(2001, 11, 15) << qint64(43149) << "278021" << true << "1435800";
        QTest::newRow("due scadenze") << QDate(2001, 11, 15) << qint64(43149) << "100000,178021" << true << "516500,919300";
        // Converted singly the two would be 51.65 and 91.94, or 143.59. The rows give 143.58, so
        // the last drops to 91.93.
        QTest::newRow("ultima pagata") << QDate(2001, 11, 15) << qint64(43149) << "100000,178021*" << true << "516400,919400";
        // The last one is paid and keeps 91.94, so the cent comes off the first, 51.64.
        QTest::newRow("scadenze modificate") << QDate(2001, 11, 15) << qint64(43149) << "100000,178020" << true << "516500,919400";
        // One lira more than the 43149 in the header is enough to drop the conversion by rows.
        QTest::newRow("righe IVA modificate") << QDate(2001, 11, 15) << qint64(43150) << "278021" << false << "1435900";
        // The invoice is still one of 2001; it is the registration date, in 2002, that makes the
        // difference.
        QTest::newRow("anno in euro") << QDate(2002, 3, 1) << qint64(43149) << "278021" << false << "1435900";
    }
    void fatturaInLire()
    {
        QFETCH(QDate, registrata);
        QFETCH(qint64, ivaRiga);
        QFETCH(QString, scadenze);
        QFETCH(bool, perRighe);
        QFETCH(QString, attese);
        Ditta d;
        d.Esegui(QStringLiteral("UPDATE KZER00 SET MonetaDefault = 'L'"));
        d.Esegui(QStringLiteral("INSERT INTO EserciziContabili (Anno, DataIni, DataFin) VALUES (2001, '2001-01-01', '2001-12-31')"));
        d.Esegui(QStringLiteral("INSERT INTO EserciziContabili (Anno, DataIni, DataFin) VALUES (2002, '2002-01-01', '2002-12-31')"));
        // The total is net of VAT: 196128 + 34871 + 3873 = 234872.
        d.Esegui(QStringLiteral("INSERT INTO TestataFattAcc (Numero, Anno, Moneta, ImportoVoci, ImportoIVA, ImportoTotale, SpeseBolli) "
                                "VALUES (1, 2001, 'L', 209136, 43149, 234872, 3873)"));
        const QVariant documento = d.Db().UltimoId();
        // The code FA together with the id ties this registration to the accompanying invoice
        // above.
        d.Esegui(QStringLiteral("INSERT INTO PrimanotaDocumenti (DataRegistrazione, CreatoDa, IdDocumento) VALUES (?, 'FA', ?)"),
                 {registrata.toString(Qt::ISODate), documento});
        const QVariant registrazione = d.Db().UltimoId();
        for (const QVariantList& r : QList<QVariantList>{{1, 196128, ivaRiga}, {2, 34871, 0}})
            d.Esegui(QStringLiteral("INSERT INTO PrimanotaIVA (idPrimanota, nOrdine, Imponibile, ImportoIVA) VALUES (?, ?, ?, ?)"),
                     {registrazione, r.at(0), r.at(1).toLongLong() * 10000, r.at(2).toLongLong() * 10000});
        const QStringList lire = scadenze.split(u',');
        // Due dates fall a month apart from 15 December 2001, so sorting by date later restores
        // the order of the string. A movement date marks the paid one.
        for (qsizetype i = 0; i < lire.size(); ++i)
            d.Esegui(QStringLiteral("INSERT INTO PrimanotaMovimenti (idPrimanota, DataScadenza, Importo, DataMovimento) VALUES (?, ?, ?, ?)"),
                     {registrazione, QDate(2001, 12, 15).addMonths(int(i)).toString(Qt::ISODate),
                      QString(lire.at(i)).remove(u'*').toLongLong() * 10000,
                      lire.at(i).endsWith(u'*') ? QVariant(QStringLiteral("2002-01-20")) : QVariant()});
        const auto prima = modDatabase::OrfaniRelazioni(d.Db());
        Esiti esiti;
        QVERIFY(modErroriCondivisione::EseguiSenzaDomande(d.Db(), [&](Scrittura& s) { modManutenzione::ConvertiInEuro(s, d.amb.contesto, prima, esiti); }));
        QVERIFY(esiti.Valido());
        QCOMPARE(d.Valore(QStringLiteral("SELECT ImportoIVA FROM TestataFattAcc")).toDouble(), perRighe ? 22.28 : 43149 / 1936.27);
        QCOMPARE(d.Valore(QStringLiteral("SELECT ImportoTotale FROM TestataFattAcc")).toDouble(), perRighe ? 121.3 : 234872 / 1936.27);
        // Divided in both outcomes: the conversion by rows replaces the VAT and the total, not
        // this column.
        QCOMPARE(d.Valore(QStringLiteral("SELECT ImportoVoci FROM TestataFattAcc")).toDouble(), 209136 / 1936.27);
        QCOMPARE(d.Valore(QStringLiteral("SELECT group_concat(Importo) FROM (SELECT Importo FROM PrimanotaMovimenti ORDER BY DataScadenza)"))
                     .toString(),
                 attese);
        // Temporary tables would outlive the unit on this connection, so none may be left behind.
        QCOMPARE(d.Valore(QStringLiteral("SELECT COUNT(*) FROM sqlite_temp_master")).toInt(), 0);
    }

    // A failure in the journal's update leaves every table as it was, the currency included.
    void conversioneFallita()
    {
        Ditta d;
        d.Esegui(QStringLiteral("UPDATE KZER00 SET MonetaDefault = 'L'"));
        d.Esegui(QStringLiteral("INSERT INTO Magazzino (Codice, PrezzoListino, PrezzoNetto) VALUES ('A1', 1936.27, 1000)"));
        d.Esegui(QStringLiteral("INSERT INTO GiornaleTestata (Tipo) VALUES ('G')"));
        // A journal row must exist, because an SQLite trigger fires per updated row and would stay
        // silent on an empty table.
        d.Esegui(QStringLiteral("INSERT INTO GiornaleRighe (idTestata, NumeroRiga, ImportoDare, ImportoAvere) VALUES (?, 1, 10000000, 0)"), {d.Db().UltimoId()});
        // Makes the update fail from inside the database, at a known point of the conversion.
        d.Esegui(QStringLiteral("CREATE TRIGGER guasto BEFORE UPDATE OF ImportoDareEuro ON GiornaleRighe BEGIN SELECT RAISE(ABORT, 'disco guasto'); END"));
        // Taken after the trigger is created, so that the set-up itself is not seen as a
        // difference.
        const QStringList prima = ContenutoArchivio(d.Db());
        const auto orfani = modDatabase::OrfaniRelazioni(d.Db());
        Esiti esiti;
        bool errore = false;
        try {
            modErroriCondivisione::EseguiSenzaDomande(d.Db(), [&](Scrittura& s) { modManutenzione::ConvertiInEuro(s, d.amb.contesto, orfani, esiti); });
        } catch (const db::ErroreDb& e) {
            // The text is checked too, so an unrelated database error does not pass for the
            // planned one.
            errore = e.descrizione().contains(QStringLiteral("disco guasto"));
        }
        QVERIFY(errore);
        QCOMPARE(ContenutoArchivio(d.Db()), prima);
    }
};

QTEST_GUILESS_MAIN(TestManutenzione)
#include "tst_modManutenzione.moc"
