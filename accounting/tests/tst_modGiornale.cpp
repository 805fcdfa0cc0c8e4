// Journal articles and their rows, and entry templates.
#include <QtTest>

#include "DittaContabile.h"
#include "accounting/ValoriDb.h"
#include "accounting/modGiornale.h"
#include "accounting/modModelli.h"

using namespace dittacontabile;
using contabilita::Moneta;

namespace {

// Amounts go through the Euro setters, so only the euro columns are filled and the lire ones stay
// zero, which articoloScrittoELetto checks after reading back. NumeroRiga is left alone: the
// position in the list decides it at write time.
RigaGiornale Riga(const QString& conto, const Importo& dare, const Importo& avere, const QString& descrizione = {})
{
    RigaGiornale r;
    r.idConto = conto;
    modGiornale::ImpostaDare(r, dare, Moneta::Euro);
    modGiornale::ImpostaAvere(r, avere, Moneta::Euro);
    r.Descrizione = descrizione;
    return r;
}

// `n` rows numbered in their accounts so that the order shows.
QList<RigaGiornale> Righe(int n, const QString& prefisso = QStringLiteral("R"))
{
    QList<RigaGiornale> righe;
    // The counter drives account, debit and text together, so a lost or swapped row shows in
    // whichever field a test compares. For i = 7 the row has account 001.001.007, a debit of 7
    // euro and the text R7.
    for (int i = 1; i <= n; ++i)
        righe << Riga(QStringLiteral("001.001.%1").arg(i, 3, 10, QLatin1Char('0')), Importo::DaUnita(i), Importo(),
                      prefisso + QString::number(i));
    return righe;
}

// idTestata stays unset, which makes a write create a new article; a test that wants to rewrite
// one sets it afterwards. The total is fixed at 122,00 whatever rows go with it, so Righe(2), with
// debits of 1 + 2 = 3 and no credit, is stored under it without balancing.
TestataGiornale Testata(const QString& tipo = QStringLiteral("D"), std::optional<qint32> idPrimanota = std::nullopt, qint16 link = 0)
{
    TestataGiornale t;
    t.DataArticolo = QDate(2024, 3, 10);
    t.DataCompetenza = QDate(2024, 3, 11);
    t.Descrizione = QStringLiteral("Fattura 12");
    t.ContoDare = QStringLiteral("DIVERSI");
    t.ContoAvere = QStringLiteral("003.001.001");
    t.Importo = Importo();
    t.ImportoEuro = I("122,00");
    t.idPrimanota = idPrimanota;
    t.Tipo = tipo;
    t.Link = link;
    return t;
}

// Identifiers come back in NumeroRiga order, so entry k belongs to row k + 1. riscritturaRighe
// depends on this when it compares the lists taken before and after a rewrite position by
// position.
QList<qint32> IdRighe(db::Connessione& c, qint32 idTestata)
{
    QList<qint32> id;
    for (const QVariantList& r : c.Righe(QStringLiteral("SELECT idRiga FROM GiornaleRighe WHERE idTestata = ? ORDER BY NumeroRiga"),
                                         {idTestata}))
        id << r.first().toInt();
    return id;
}

// Odd rows are IMP on the debit side and even rows TOT on the credit side, so neighbours differ in
// every field set here. With n = 3 the accounts end in 001, 002, 003 and the sides run D, A, D.
QList<RigaModello> RigheModello(int n)
{
    QList<RigaModello> righe;
    for (int i = 1; i <= n; ++i) {
        RigaModello r;
        r.idConto = QStringLiteral("005.001.%1").arg(i, 3, 10, QLatin1Char('0'));
        r.Tipo = i % 2 ? QStringLiteral("IMP") : QStringLiteral("TOT");
        r.DareAvere = i % 2 ? QStringLiteral("D") : QStringLiteral("A");
        righe << r;
    }
    return righe;
}

}  // namespace

// Tests that touch the database build their own Ditta, so nothing stored by one is seen by the
// next and they can run in any order. A slot ending in _data feeds the slot of the same name,
// which runs once for each row it adds.
class TestModGiornale : public QObject {
    Q_OBJECT

private slots:
    void articoloScrittoELetto();
    void articoloNonTrovato();
    void letturaPerRegistrazione();
    void nuovoScrittoDueVolte();
    void articoloEliminatoDaAltri();
    void riscritturaRighe_data();
    void riscritturaRighe();
    void articoloLungo();
    void eliminaArticolo();
    void contaRighe_data();
    void contaRighe();
    void importiPerMoneta_data();
    void importiPerMoneta();
    void indiciDeiLibri_data();
    void indiciDeiLibri();
    void modelloLetto();
    void righeModello_data();
    void righeModello();
    void contaRigheModello();
    void eliminaModello();
    void timbroAlSecondo();
};

void TestModGiornale::articoloScrittoELetto()
{
    Ditta d;
    const qint32 reg = d.Primanota();
    TestataGiornale t = Testata(QStringLiteral("D"), reg);
    // A balanced entry: debits of 100,00 and 22,00 against a credit of 122,00, the total that
    // Testata puts in the header.
    QList<RigaGiornale> righe = {Riga(QStringLiteral("005.001.001"), I("100,00"), Importo(), QStringLiteral("Merce")),
                                 Riga(QStringLiteral("004.001.001"), I("22,00"), Importo()),
                                 Riga(QStringLiteral("003.001.001"), Importo(), I("122,00"))};
    // Only the third row gets a customer or supplier, so the read must return a value there and an
    // unset optional on the second.
    righe[2].IdClifor = d.fornitore;
    // An empty cost field is set here on purpose and left unset on the other rows: the two states
    // must stay distinct through the database.
    righe[0].CDC = QStringLiteral("");
    qint32 id = 0;
    d.Unita([&](auto& s) { id = modGiornale::ScriviArticoloGiornale(s, d.ctx, t, righe); });
    QVERIFY(id > 0);
    QVERIFY(!t.idTestata);  // the caller's record is not changed

    // Identifier and kind are all the read is given; every other field checked below must have
    // come from the database.
    TestataGiornale letta;
    letta.idTestata = id;
    letta.Tipo = QStringLiteral("D");
    QList<RigaGiornale> lette;
    modGiornale::LeggiArticoloGiornale(d.c(), letta, lette);
    QCOMPARE(letta.idTestata, std::optional<qint32>(id));
    QCOMPARE(letta.DataArticolo, QDate(2024, 3, 10));
    QCOMPARE(letta.DataCompetenza, QDate(2024, 3, 11));
    QCOMPARE(letta.Descrizione, t.Descrizione);
    QCOMPARE(letta.ContoDare, QStringLiteral("DIVERSI"));
    QCOMPARE(letta.ImportoEuro, I("122,00"));
    QCOMPARE(letta.idPrimanota, std::optional<qint32>(reg));
    QVERIFY(!letta.idModello);
    QVERIFY(letta.UltimaModifica.isValid());
    // The stored stamp is cut to the second and some time passes before the check, so a window of
    // a minute is used instead of equality.
    QVERIFY(qAbs(letta.UltimaModifica.secsTo(QDateTime::currentDateTime())) < 60);
    // The user name is checked straight from the table, next to the fields that come back through
    // the record.
    QCOMPARE(d.c().Valore(QStringLiteral("SELECT nomeUtente FROM GiornaleTestata WHERE idTestata = ?"), {id}).toString(),
             QStringLiteral("PROVA"));

    QCOMPARE(lette.size(), 3);
    // The rows were passed without numbers, so 1, 2, 3 here proves that the write numbers them by
    // list position and that the read returns them in that order.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(lette.at(i).NumeroRiga, qint16(i + 1));
        QCOMPARE(lette.at(i).idTestata, std::optional<qint32>(id));
        QCOMPARE(lette.at(i).idConto, righe.at(i).idConto);
        QCOMPARE(lette.at(i).ImportoDareEuro, righe.at(i).ImportoDareEuro);
        QCOMPARE(lette.at(i).ImportoAvereEuro, righe.at(i).ImportoAvereEuro);
        QCOMPARE(lette.at(i).ImportoDare, Importo());
        QCOMPARE(lette.at(i).ImportoAvere, Importo());
    }
    QCOMPARE(lette.at(0).Descrizione, QStringLiteral("Merce"));
    // In Qt a null QString equals an empty one, so this accepts either form, but it fails if the
    // optional comes back unset.
    QCOMPARE(lette.at(0).CDC, std::optional<QString>(QString()));
    QVERIFY(!lette.at(1).CDC);
    QVERIFY(!lette.at(1).IdClifor);
    QCOMPARE(lette.at(2).IdClifor, std::optional<qint32>(d.fornitore));
}

// A read that finds nothing reports it by clearing idTestata and emptying the row list, and leaves
// the other header fields as the caller had them. Callers therefore have to test idTestata before
// trusting the rest.
void TestModGiornale::articoloNonTrovato()
{
    Ditta d;
    qint32 id = 0;
    d.Unita([&](auto& s) { id = modGiornale::ScriviArticoloGiornale(s, d.ctx, Testata(QStringLiteral("D")), Righe(2)); });
    // Found by identifier only with its own kind.
    TestataGiornale t;
    t.idTestata = id;
    t.Tipo = QStringLiteral("M");
    // The text and the four rows below are put in beforehand so that the checks can tell what a
    // failed read clears from what it keeps.
    t.Descrizione = QStringLiteral("resta");
    QList<RigaGiornale> righe = Righe(4);
    modGiornale::LeggiArticoloGiornale(d.c(), t, righe);
    QVERIFY(!t.idTestata);
    QVERIFY(righe.isEmpty());
    QCOMPARE(t.Descrizione, QStringLiteral("resta"));
}

void TestModGiornale::letturaPerRegistrazione()
{
    Ditta d;
    const qint32 reg = d.Primanota();
    qint32 link5 = 0, link2 = 0, vuoto = 0;
    d.Unita([&](auto& s) {
        // Link 5 is written before link 2 on purpose. The read by registration must return the one
        // written first; a choice by lowest link would give the other article and fail.
        link5 = modGiornale::ScriviArticoloGiornale(s, d.ctx, Testata(QStringLiteral("M"), reg, 5), Righe(2));
        link2 = modGiornale::ScriviArticoloGiornale(s, d.ctx, Testata(QStringLiteral("M"), reg, 2), Righe(3));
        vuoto = modGiornale::ScriviArticoloGiornale(s, d.ctx, Testata(QStringLiteral("D"), reg), {});
    });
    // By registration: the first payment article, whatever its link.
    TestataGiornale t;
    t.idPrimanota = reg;
    t.Tipo = QStringLiteral("M");
    QList<RigaGiornale> righe;
    modGiornale::LeggiArticoloGiornale(d.c(), t, righe);
    QCOMPARE(t.idTestata, std::optional<qint32>(link5));
    // The search did not set Link, so 5 is filled in from the article found. The two rows confirm
    // it too, since the link 2 article has three.
    QCOMPARE(t.Link, qint16(5));
    QCOMPARE(righe.size(), 2);
    // By identifier a payment article needs its link too.
    TestataGiornale m;
    m.idTestata = link2;
    m.Tipo = QStringLiteral("M");
    // The identifier exists but belongs to link 2, so this combination must find nothing.
    m.Link = 5;
    modGiornale::LeggiArticoloGiornale(d.c(), m, righe);
    QVERIFY(!m.idTestata);
    // The failed read above cleared idTestata, so it has to be set again before the second
    // attempt.
    m.idTestata = link2;
    m.Link = 2;
    modGiornale::LeggiArticoloGiornale(d.c(), m, righe);
    QCOMPARE(m.idTestata, std::optional<qint32>(link2));
    QCOMPARE(righe.size(), 3);
    // An article with no rows reads as none.
    TestataGiornale dd;
    dd.idPrimanota = reg;
    dd.Tipo = QStringLiteral("D");
    modGiornale::LeggiArticoloGiornale(d.c(), dd, righe);
    // The header is still found and its identifier filled in; only the row list is empty. That
    // list held three rows from the previous read, so this also shows that it is cleared and not
    // appended to.
    QCOMPARE(dd.idTestata, std::optional<qint32>(vuoto));
    QVERIFY(righe.isEmpty());
}

// A header without idTestata is new each time it is written. The record is const and never
// receives the identifier of the first write, so the second makes another article instead of
// replacing it.
void TestModGiornale::nuovoScrittoDueVolte()
{
    Ditta d;
    const TestataGiornale t = Testata(QString());
    d.Unita([&](auto& s) {
        modGiornale::ScriviArticoloGiornale(s, d.ctx, t, Righe(2));
        modGiornale::ScriviArticoloGiornale(s, d.ctx, t, Righe(2));
    });
    // In SQL a NULL is not equal to '', so a count of 2 also proves that the null QString given as
    // Tipo is stored as an empty string.
    QCOMPARE(d.Conta(QStringLiteral("GiornaleTestata"), QStringLiteral("Tipo = ''")), 2);
    QCOMPARE(d.Conta(QStringLiteral("GiornaleRighe")), 4);
}

// Rewriting an article whose header has vanished in the meantime must fail with
// ErrRecordEliminato, not recreate it. The final count of zero covers both the two old rows, gone
// with the header, and the three new ones, which must not be left without an article.
void TestModGiornale::articoloEliminatoDaAltri()
{
    Ditta d;
    qint32 id = 0;
    d.Unita([&](auto& s) { id = modGiornale::ScriviArticoloGiornale(s, d.ctx, Testata(), Righe(2)); });
    d.Esegui(QStringLiteral("DELETE FROM GiornaleTestata WHERE idTestata = ?"), {id});
    TestataGiornale t = Testata();
    t.idTestata = id;
    QCOMPARE(d.UnitaFallita([&](auto& s) { modGiornale::ScriviArticoloGiornale(s, d.ctx, t, Righe(3)); }),
             int(db::ErrRecordEliminato));
    QCOMPARE(d.Conta(QStringLiteral("GiornaleRighe")), 0);
}

// The pairs cover fewer rows, more rows, the same number, and an empty list on either side, where
// there is nothing to keep or nothing to reuse.
void TestModGiornale::riscritturaRighe_data()
{
    QTest::addColumn<int>("prima");
    QTest::addColumn<int>("dopo");
    QTest::newRow("5 -> 3") << 5 << 3;
    QTest::newRow("3 -> 5") << 3 << 5;
    QTest::newRow("4 -> 4") << 4 << 4;
    QTest::newRow("2 -> 0") << 2 << 0;
    QTest::newRow("0 -> 2") << 0 << 2;
}

void TestModGiornale::riscritturaRighe()
{
    QFETCH(int, prima);
    QFETCH(int, dopo);
    Ditta d;
    qint32 id = 0, altro = 0;
    d.Unita([&](auto& s) {
        // Each set of rows has its own prefix: V for the old ones, N for the replacements, A for
        // the other article. A row that was not overwritten would still read V.
        id = modGiornale::ScriviArticoloGiornale(s, d.ctx, Testata(), Righe(prima, QStringLiteral("V")));
        // A second article is stored only to show that rewriting the first leaves its rows alone.
        altro = modGiornale::ScriviArticoloGiornale(s, d.ctx, Testata(), Righe(2, QStringLiteral("A")));
    });
    // Must be read before the rewrite, since these identifiers are the reference for which rows
    // were kept and which deleted.
    const QList<qint32> idPrima = IdRighe(d.c(), id);
    const QList<RigaGiornale> nuove = Righe(dopo, QStringLiteral("N"));
    d.Unita([&](auto& s) { modGiornale::ScriviRigheGiornale(s, id, nuove); });

    const QList<RigaGiornale> lette = modGiornale::LeggiRigheGiornale(d.c(), id);
    QCOMPARE(lette.size(), dopo);
    for (int i = 0; i < dopo; ++i) {
        QCOMPARE(lette.at(i).NumeroRiga, qint16(i + 1));
        QCOMPARE(lette.at(i).Descrizione, QStringLiteral("N%1").arg(i + 1));
        QCOMPARE(lette.at(i).ImportoDareEuro, Importo::DaUnita(i + 1));
    }
    // Stored rows are reused in place, surplus ones deleted.
    const QList<qint32> idDopo = IdRighe(d.c(), id);
    // Reuse extends to the shorter of the two lengths. For 5 -> 3 the first three identifiers must
    // be unchanged and those at positions 3 and 4 gone; for 3 -> 5 three are kept and the deletion
    // loop does not run.
    const int riusate = qMin(prima, dopo);
    QCOMPARE(idDopo.mid(0, riusate), idPrima.mid(0, riusate));
    for (int k = riusate; k < prima; ++k)
        QCOMPARE(d.Conta(QStringLiteral("GiornaleRighe"), QStringLiteral("idRiga = ?"), {idPrima.at(k)}), 0);
    QCOMPARE(modGiornale::LeggiRigheGiornale(d.c(), altro).size(), 2);
}

// A long article must come back complete and in order: 87 rows, with R87 still the last.
void TestModGiornale::articoloLungo()
{
    Ditta d;
    qint32 id = 0;
    d.Unita([&](auto& s) { id = modGiornale::ScriviArticoloGiornale(s, d.ctx, Testata(), Righe(87)); });
    const QList<RigaGiornale> lette = modGiornale::LeggiRigheGiornale(d.c(), id);
    QCOMPARE(lette.size(), 87);
    QCOMPARE(lette.last().Descrizione, QStringLiteral("R87"));
}

void TestModGiornale::eliminaArticolo()
{
    Ditta d;
    qint32 id = 0, altro = 0;
    d.Unita([&](auto& s) {
        id = modGiornale::ScriviArticoloGiornale(s, d.ctx, Testata(), Righe(4));
        altro = modGiornale::ScriviArticoloGiornale(s, d.ctx, Testata(), Righe(2));
    });
    // Only the identifier is needed; header and rows both go, while the rows of the other article,
    // checked just below, stay.
    d.Unita([&](auto& s) { modGiornale::EliminaArticoloGiornale(s, id); });
    QCOMPARE(d.Conta(QStringLiteral("GiornaleTestata"), QStringLiteral("idTestata = ?"), {id}), 0);
    QCOMPARE(d.Conta(QStringLiteral("GiornaleRighe"), QStringLiteral("idTestata = ?"), {id}), 0);
    QCOMPARE(d.Conta(QStringLiteral("GiornaleRighe"), QStringLiteral("idTestata = ?"), {altro}), 2);

    // A header deleted by itself (as the browse windows do) takes its rows along.
    d.Esegui(QStringLiteral("DELETE FROM GiornaleTestata WHERE idTestata = ?"), {altro});
    QCOMPARE(d.Conta(QStringLiteral("GiornaleRighe")), 0);

    // A failure after the rows went leaves the article whole.
    d.Unita([&](auto& s) { id = modGiornale::ScriviArticoloGiornale(s, d.ctx, Testata(), Righe(3)); });
    // The fault hits the deletion of the header, by which time the rows have already been deleted.
    // Finding all three again shows that the whole unit of work is rolled back, not just the
    // failing statement.
    d.Guasto(QStringLiteral("GiornaleTestata"), QStringLiteral("DELETE"));
    QVERIFY(d.UnitaFallita([&](auto& s) { modGiornale::EliminaArticoloGiornale(s, id); }) != 0);
    QCOMPARE(d.Conta(QStringLiteral("GiornaleRighe"), QStringLiteral("idTestata = ?"), {id}), 3);
}

void TestModGiornale::contaRighe_data()
{
    // Each row: account, debit in euro, credit in lire ("" no amount), text.
    QTest::addColumn<QStringList>("conti");
    // The amounts are text so that "" can stand for a row with no amount at all; contaRighe
    // converts only the others.
    QTest::addColumn<QStringList>("importi");
    QTest::addColumn<QStringList>("testi");
    QTest::addColumn<int>("attese");
    // An account is enough to make a row count, even with no amount.
    QTest::newRow("account, then two empty rows") << QStringList{"001.001.001", "", ""} << QStringList{"", "", ""}
                                                  << QStringList{"", "", ""} << 1;
    // Counting runs up to the last row that is filled in, so the blank second row is kept because
    // the third has an account: 3, not 2.
    QTest::newRow("a trailing row with an account stays") << QStringList{"001.001.001", "", "002.001.001"}
                                                          << QStringList{"5", "", ""} << QStringList{"", "", ""} << 3;
    // The account here is a single space and is treated as empty, so with only a text beside it
    // the row is dropped.
    QTest::newRow("a text alone does not count") << QStringList{"001.001.001", " "} << QStringList{"5", ""}
                                                 << QStringList{"", "nota"} << 1;
    QTest::newRow("an amount alone counts") << QStringList{"001.001.001", ""} << QStringList{"5", "3"}
                                            << QStringList{"", ""} << 2;
    // Only the blank row at the end goes. The one in the middle keeps its place, giving 3 out of
    // 4.
    QTest::newRow("an empty row in the middle stays") << QStringList{"001.001.001", "", "002.001.001", ""}
                                                      << QStringList{"", "", "", ""} << QStringList{"", "", "", ""} << 3;
    QTest::newRow("all empty") << QStringList{"", ""} << QStringList{"", ""} << QStringList{"", ""} << 0;
}

// ContaRigheGiornale does more than count: it also cuts the trailing empty rows off the caller's
// list. Hence the two checks, on the returned number and on the size of the list afterwards.
void TestModGiornale::contaRighe()
{
    QFETCH(QStringList, conti);
    QFETCH(QStringList, importi);
    QFETCH(QStringList, testi);
    QFETCH(int, attese);
    QList<RigaGiornale> righe;
    for (int i = 0; i < conti.size(); ++i) {
        RigaGiornale r;
        r.idConto = conti.at(i);
        r.Descrizione = testi.at(i);
        if (!importi.at(i).isEmpty())
            r.ImportoAvere = *Importo::DaTesto(importi.at(i));
        righe << r;
    }
    QCOMPARE(modGiornale::ContaRigheGiornale(righe), attese);
    QCOMPARE(righe.size(), attese);
}

void TestModGiornale::importiPerMoneta_data()
{
    QTest::addColumn<bool>("lire");
    QTest::addColumn<Importo>("importo");
    QTest::addColumn<Importo>("colonnaLire");
    QTest::addColumn<Importo>("colonnaEuro");
    QTest::newRow("euro year") << false << I("51,65") << Importo() << I("51,65");
    // At the fixed rate of 1936.27 lire per euro, 100000 lire are 51.6457 euro, rounded to 51,65.
    // The lire column keeps the amount as entered.
    QTest::newRow("lire year") << true << I("100000") << I("100000") << I("51,65");
    QTest::newRow("lire year, half cent away from zero") << true << I("-29") << I("-29") << I("-0,01");
}

// In a euro year the setters fill the euro column and leave lire at zero; in a lire year they
// store the lire amount and its euro value. Dare and Avere must then return the amount first
// given, so they read the column of the year's currency and never convert back.
void TestModGiornale::importiPerMoneta()
{
    QFETCH(bool, lire);
    QFETCH(Importo, importo);
    QFETCH(Importo, colonnaLire);
    QFETCH(Importo, colonnaEuro);
    const Moneta anno = lire ? Moneta::Lire : Moneta::Euro;
    RigaGiornale r;
    modGiornale::ImpostaDare(r, importo, anno);
    QCOMPARE(r.ImportoDare, colonnaLire);
    QCOMPARE(r.ImportoDareEuro, colonnaEuro);
    // Checked before ImpostaAvere is called, to show that setting the debit does not touch the
    // credit side.
    QVERIFY(r.ImportoAvere.Zero() && r.ImportoAvereEuro.Zero());
    QCOMPARE(modGiornale::Dare(r, anno), importo);
    modGiornale::ImpostaAvere(r, importo, anno);
    QCOMPARE(r.ImportoAvere, colonnaLire);
    QCOMPARE(r.ImportoAvereEuro, colonnaEuro);
    QCOMPARE(modGiornale::Avere(r, anno), importo);
    // The column names follow the same choice as the getters, so a query built with them for a
    // given currency reads the field that Dare or Avere would return.
    QCOMPARE(modGiornale::ColonnaDare(anno), lire ? QStringLiteral("ImportoDare") : QStringLiteral("ImportoDareEuro"));
    QCOMPARE(modGiornale::ColonnaAvere(anno), lire ? QStringLiteral("ImportoAvere") : QStringLiteral("ImportoAvereEuro"));
}

// Each query is paired with text that its SQLite plan must contain, mostly the name of one index.
// Renaming or dropping an index, or changing its columns, can make a case fail even though the
// query would still give correct results.
void TestModGiornale::indiciDeiLibri_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("indice");
    QTest::newRow("rows of an account in a period")
        << "SELECT r.ImportoDareEuro FROM GiornaleRighe r JOIN GiornaleTestata t ON t.idTestata = r.idTestata "
           "WHERE r.idConto = '001.001.001' AND t.DataCompetenza BETWEEN '2024-01-01' AND '2024-12-31'"
        << "GiornaleRighe_Conto";
    QTest::newRow("articles by competence date")
        << "SELECT idTestata FROM GiornaleTestata WHERE DataCompetenza BETWEEN '2024-01-01' AND '2024-12-31' ORDER BY DataCompetenza"
        << "GiornaleTestata_DataCompetenza";
    QTest::newRow("journal book by article date")
        << "SELECT idTestata FROM GiornaleTestata WHERE DataArticolo >= '2024-01-01' ORDER BY DataArticolo, idTestata"
        << "GiornaleTestata_DataArticolo";
    QTest::newRow("articles of a registration") << "SELECT idTestata FROM GiornaleTestata WHERE idPrimanota = 5 AND Tipo = 'M'"
                                                << "GiornaleTestata_Primanota";
    QTest::newRow("rows of an article") << "SELECT idRiga FROM GiornaleRighe WHERE idTestata = 5 ORDER BY NumeroRiga"
                                        << "GiornaleRighe_Testata";
    // This fragment spans two plan lines: the headers must be searched first by date range, then
    // the rows by article, both from covering indexes without reading the tables. It relies on the
    // wording of SQLite's plan and on the newline that indiciDeiLibri uses to join the lines.
    QTest::newRow("a period's rows by account, from the indexes alone")
        << "SELECT t.DataCompetenza, r.idConto, r.ImportoDareEuro, r.ImportoAvereEuro FROM GiornaleTestata t JOIN GiornaleRighe r "
           "ON r.idTestata = t.idTestata WHERE t.DataCompetenza BETWEEN '2024-01-01' AND '2024-12-31'"
        << "COVERING INDEX GiornaleTestata_DataCompetenza (DataCompetenza>? AND DataCompetenza<?)\nSEARCH r USING COVERING INDEX "
           "GiornaleRighe_Testata";
    QTest::newRow("due dates of a registration")
        << "SELECT idMovimento FROM PrimanotaMovimenti WHERE idPrimanota = 5 ORDER BY DataScadenza" << "PrimanotaMovimenti_Primanota";
    QTest::newRow("VAT rows of a registration") << "SELECT idRegistrazione FROM PrimanotaIVA WHERE idPrimanota = 5 ORDER BY nOrdine"
                                                << "PrimanotaIVA_Primanota";
    QTest::newRow("rows of a template") << "SELECT idRiga FROM ModelliRighe WHERE idModello = 5 ORDER BY NumeroRiga"
                                        << "ModelliRighe_Modello";
}

// EXPLAIN QUERY PLAN describes how the query would run without running it, so identifiers such as
// 5 need not exist in the new database.
void TestModGiornale::indiciDeiLibri()
{
    QFETCH(QString, sql);
    QFETCH(QString, indice);
    Ditta d;
    QStringList piano;
    // The readable description of a step is the last column of the plan output; the ones before it
    // are numbers.
    for (const QVariantList& r : d.c().Righe(QStringLiteral("EXPLAIN QUERY PLAN ") + sql))
        piano << r.last().toString();
    // The whole plan is the failure message, so a failing case shows which path SQLite chose
    // instead.
    QVERIFY2(piano.join(u'\n').contains(indice), qPrintable(piano.join(u'\n')));
}

void TestModGiornale::modelloLetto()
{
    Ditta d;
    const qint32 id = d.Modello(QStringLiteral("Acquisti"));
    // These two columns are set by hand after creation, to check that the read picks up a number
    // held in an optional and a flag that was changed later.
    d.Esegui(QStringLiteral("UPDATE ModelliTestata SET idTabIVA = 22, NotaAccredito = 'S' WHERE idModello = ?"), {id});
    TestataModello m;
    m.idModello = id;
    modModelli::LeggiModello(d.c(), m);
    QVERIFY(m.Trovato);
    QCOMPARE(m.Descrizione, QStringLiteral("Acquisti"));
    QCOMPARE(m.TipoIVA, QStringLiteral("A"));
    QCOMPARE(m.idTabIVA, std::optional<qint32>(22));
    QCOMPARE(m.Scadenze, QStringLiteral("S"));
    QCOMPARE(m.NotaAccredito, QStringLiteral("S"));

    TestataModello assente;
    assente.idModello = id + 100;
    assente.Descrizione = QStringLiteral("resta");
    // Trovato is preset to true so that the read has to clear it. Otherwise a record left over
    // from an earlier successful read would still look found.
    assente.Trovato = true;
    modModelli::LeggiModello(d.c(), assente);
    QVERIFY(!assente.Trovato);
    QCOMPARE(assente.Descrizione, QStringLiteral("resta"));
}

// The row names give the new count first, the columns the stored count first: "4 over 6" is prima
// = 6 and dopo = 4.
void TestModGiornale::righeModello_data()
{
    QTest::addColumn<int>("prima");
    QTest::addColumn<int>("dopo");
    QTest::newRow("4 over 6") << 6 << 4;
    QTest::newRow("6 over 4") << 4 << 6;
    QTest::newRow("21 over 3") << 3 << 21;
    QTest::newRow("none over 2") << 2 << 0;
}

void TestModGiornale::righeModello()
{
    QFETCH(int, prima);
    QFETCH(int, dopo);
    Ditta d;
    const qint32 id = d.Modello(QStringLiteral("Vendite"));
    const qint32 altro = d.Modello(QStringLiteral("Altro"));
    d.Unita([&](auto& s) {
        modModelli::SalvaRigheModello(s, id, RigheModello(prima));
        modModelli::SalvaRigheModello(s, altro, RigheModello(2));
    });
    QList<RigaModello> nuove = RigheModello(dopo);
    // Reversing gives the reused positions other contents than before. Going from 6 to 4, position
    // 1 held account 005.001.001 and must now hold 005.001.004; in the same order, a save that
    // skipped existing rows would pass unnoticed.
    std::reverse(nuove.begin(), nuove.end());
    d.Unita([&](auto& s) { modModelli::SalvaRigheModello(s, id, nuove); });
    const QList<RigaModello> lette = modModelli::LeggiRigheModello(d.c(), id);
    QCOMPARE(lette.size(), dopo);
    for (int i = 0; i < dopo; ++i) {
        QCOMPARE(lette.at(i).idConto, nuove.at(i).idConto);
        QCOMPARE(lette.at(i).Tipo, nuove.at(i).Tipo);
        QCOMPARE(lette.at(i).DareAvere, nuove.at(i).DareAvere);
        QCOMPARE(lette.at(i).idModello, id);
        QVERIFY(lette.at(i).idRiga > 0);
    }
    QCOMPARE(d.Conta(QStringLiteral("ModelliRighe"), QStringLiteral("idModello = ?"), {id}), dopo);
    // The numbers are read directly because the loaded rows are only compared by position. They
    // must run from 1 without gaps after growing as well as after shrinking.
    const auto numeri = d.c().Righe(QStringLiteral("SELECT NumeroRiga FROM ModelliRighe WHERE idModello = ? ORDER BY NumeroRiga"), {id});
    for (int i = 0; i < numeri.size(); ++i)
        QCOMPARE(numeri.at(i).first().toInt(), i + 1);
    // The other template, saved with two rows before the rewrite, must still have both.
    QCOMPARE(modModelli::LeggiRigheModello(d.c(), altro).size(), 2);
}

// Template rows are judged by account alone: the blank second row stays because the third has an
// account, while the last two do not count although their type and side are still set. That leaves
// 3 of 5.
void TestModGiornale::contaRigheModello()
{
    QList<RigaModello> righe = RigheModello(5);
    righe[1].idConto = QStringLiteral(" ");
    righe[3].idConto.clear();
    righe[4].idConto.clear();
    QCOMPARE(modModelli::ContaRigheModello(righe), 3);
    // The result is 3, the zero-based position right after the kept rows 0 to 2.
    QCOMPARE(modModelli::AggiungiRigaModello(righe), 3);
    // A new row carries -1 in both identifiers, which cannot be confused with a stored row:
    // righeModello checks that those have an idRiga above zero.
    QCOMPARE(righe.last().idRiga, -1);
    QCOMPARE(righe.last().idModello, -1);
    QVERIFY(righe.last().idConto.isEmpty());
}

void TestModGiornale::eliminaModello()
{
    Ditta d;
    const qint32 id = d.Modello(QStringLiteral("Libero"));
    const qint32 usato = d.Modello(QStringLiteral("Usato"));
    d.Unita([&](auto& s) {
        modModelli::SalvaRigheModello(s, id, RigheModello(3));
        modModelli::SalvaRigheModello(s, usato, RigheModello(2));
    });
    TestataGiornale t = Testata();
    // The reference from an article header is what makes this template count as in use; the rows
    // it has of its own do not prevent deletion, as the other template shows.
    t.idModello = usato;
    d.Unita([&](auto& s) { modGiornale::ScriviArticoloGiornale(s, d.ctx, t, Righe(1)); });

    d.Unita([&](auto& s) { modModelli::EliminaModello(s, id); });
    QCOMPARE(d.Conta(QStringLiteral("ModelliTestata"), QStringLiteral("idModello = ?"), {id}), 0);
    QCOMPARE(d.Conta(QStringLiteral("ModelliRighe"), QStringLiteral("idModello = ?"), {id}), 0);

    // In use: refused, and nothing of it goes.
    QCOMPARE(d.UnitaFallita([&](auto& s) { modModelli::EliminaModello(s, usato); }), int(db::ErrRiferimento));
    // Header and both rows must survive the refusal, so a deletion of the rows made before the
    // error cannot remain.
    QCOMPARE(d.Conta(QStringLiteral("ModelliTestata"), QStringLiteral("idModello = ?"), {usato}), 1);
    QCOMPARE(d.Conta(QStringLiteral("ModelliRighe"), QStringLiteral("idModello = ?"), {usato}), 2);
}

// The stamp a save writes is the current time cut to the second, and reads back as itself.
void TestModGiornale::timbroAlSecondo()
{
    // One second is taken off because cutting to the second can put the stamp before the real
    // time. At 10:00:05.700 the stamp is 10:00:05.000, earlier than the start of the test but
    // still later than 10:00:04.700.
    const QDateTime prima = QDateTime::currentDateTime().addSecs(-1);
    const QDateTime adesso = contabilita::Adesso();
    // A second, separate reading of the clock. It may fall in the next second, so it is compared
    // with the two limits and never with adesso.
    const QString testo = contabilita::AdessoDb().toString();
    const QDateTime dopo = QDateTime::currentDateTime();
    QCOMPARE(adesso.time().msec(), 0);
    QCOMPARE(adesso.timeSpec(), Qt::LocalTime);
    QCOMPARE(contabilita::DataOraDaDb(contabilita::DataOraDb(adesso)), adesso);
    QVERIFY(adesso > prima && adesso <= dopo);
    // Nineteen characters are a date of ten, a separator and a time of eight, which leaves no room
    // for milliseconds or a time zone.
    QCOMPARE(testo.size(), 19);
    const QDateTime letto = contabilita::DataOraDaDb(testo);
    QCOMPARE(letto.toString(contabilita::FormatoDataOra()), testo);
    QVERIFY(letto > prima && letto <= dopo);
}

// The guiless main creates a QCoreApplication, so the tests run without a display. The moc file is
// included below because the Q_OBJECT class is declared in this source and not in a header.
QTEST_GUILESS_MAIN(TestModGiornale)
#include "tst_modGiornale.moc"
