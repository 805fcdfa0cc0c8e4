// The benchmarks' firm generator: a small firm whose books hold together.
#include <QtTest>

#include "Fixture.h"
#include "tools/GeneraDitta.h"
#include "platform/Database.h"

class TestGeneraDitta : public QObject {
    Q_OBJECT

private slots:
    void dittaCoerente();
    void dittaPerLeChiusure();
};

void TestGeneraDitta::dittaCoerente()
{
    AmbienteTest amb;
    db::Connessione c(amb.CreaDitta(QStringLiteral("Generata")) + QStringLiteral("/Brevix.mdb"));
    generaditta::Parametri p;
    p.PrimoAnno = 2023;
    p.Anni = 2;
    p.RegistrazioniPerAnno = 150;
    p.Clienti = 6;
    p.Fornitori = 4;
    p.RigheGiornaleUltimoAnno = 1500;
    p.PerUnita = 40;  // several units of work
    const generaditta::Risultato r = generaditta::Genera(c, p);
    const auto n = [&c](const QString& sql, const QVariantList& v = {}) { return c.Valore(sql, v).toLongLong(); };

    QCOMPARE(r.RegistrazioniIVA, 300);
    QVERIFY(r.ArticoliSenzaIVA > 0);
    QVERIFY2(r.RigheGiornaleUltimoAnno >= 1500 && r.RigheGiornaleUltimoAnno < 1505, qPrintable(QString::number(r.RigheGiornaleUltimoAnno)));
    QCOMPARE(r.RigheGiornale, n(QStringLiteral("SELECT COUNT(*) FROM GiornaleRighe")));
    QCOMPARE(n(QStringLiteral("SELECT COUNT(*) FROM GiornaleRighe r JOIN GiornaleTestata t ON t.idTestata = r.idTestata "
                              "WHERE t.DataCompetenza BETWEEN '2024-01-01' AND '2024-12-31'")),
             r.RigheGiornaleUltimoAnno);
    QCOMPARE(n(QStringLiteral("SELECT COUNT(DISTINCT IdClifor) FROM PrimanotaDocumenti WHERE TipoIVA = 'V' AND NRegistroIVA = 1")), 6);

    // Every article balances, and so does each year.
    QCOMPARE(n(QStringLiteral("SELECT COUNT(*) FROM (SELECT idTestata FROM GiornaleRighe GROUP BY idTestata "
                              "HAVING SUM(ImportoDareEuro) <> SUM(ImportoAvereEuro))")),
             0LL);
    QCOMPARE(n(QStringLiteral("SELECT COUNT(*) FROM GiornaleTestata t WHERE ImportoEuro <> (SELECT SUM(ImportoDareEuro) FROM "
                              "GiornaleRighe r WHERE r.idTestata = t.idTestata)")),
             0LL);
    // Every registration with VAT has its article, its VAT row and, when it has due dates, the
    // total in due dates (less the tax of a reverse-charge purchase).
    QCOMPARE(n(QStringLiteral("SELECT COUNT(*) FROM PrimanotaDocumenti p WHERE (SELECT COUNT(*) FROM GiornaleTestata t "
                              "WHERE t.idPrimanota = p.idPrimanota AND t.Tipo = 'D') <> 1 OR NOT EXISTS (SELECT 1 FROM "
                              "PrimanotaIVA i WHERE i.idPrimanota = p.idPrimanota)")),
             0LL);
    QCOMPARE(n(QStringLiteral("SELECT COUNT(*) FROM PrimanotaDocumenti p WHERE p.Scadenze = 'S' AND p.NRegistroIVA = 1 AND "
                              "p.ImportoTotale - (SELECT SUM(m.Importo) FROM PrimanotaMovimenti m WHERE m.idPrimanota = p.idPrimanota) "
                              "<> (SELECT CASE WHEN t.ReverseCharge = 'S' THEN SUM(i.ImportoIVA) ELSE 0 END FROM PrimanotaIVA i "
                              "JOIN TabellaIVA t ON t.idTabIVA = i.idTabIVA WHERE i.idPrimanota = p.idPrimanota)")),
             0LL);
    // Payments: one article per paid due date, of its amount; "Saldato" says whether all are paid.
    QVERIFY(n(QStringLiteral("SELECT COUNT(*) FROM PrimanotaMovimenti WHERE DataMovimento IS NOT NULL")) > 0);
    QVERIFY(n(QStringLiteral("SELECT COUNT(*) FROM PrimanotaMovimenti WHERE DataMovimento IS NULL")) > 0);
    QCOMPARE(n(QStringLiteral("SELECT COUNT(*) FROM PrimanotaMovimenti m WHERE (m.DataMovimento IS NOT NULL) <> EXISTS (SELECT 1 "
                              "FROM GiornaleTestata t WHERE t.idPrimanota = m.idPrimanota AND t.Tipo = 'M' AND "
                              "t.LinkPrimanotaMovimenti = m.LinkGiornaleTestata AND t.ImportoEuro = m.Importo)")),
             0LL);
    QCOMPARE(n(QStringLiteral("SELECT COUNT(*) FROM PrimanotaDocumenti p WHERE p.Saldato <> CASE WHEN p.Scadenze = 'N' THEN 'NA' "
                              "WHEN EXISTS (SELECT 1 FROM PrimanotaMovimenti m WHERE m.idPrimanota = p.idPrimanota AND "
                              "m.DataMovimento IS NULL) THEN 'N' ELSE 'S' END")),
             0LL);
    // Like every article of a registration, the payments name no party on their rows.
    QCOMPARE(n(QStringLiteral("SELECT COUNT(*) FROM GiornaleRighe r JOIN GiornaleTestata t ON t.idTestata = r.idTestata "
                              "WHERE t.idPrimanota IS NOT NULL AND r.IdClifor IS NOT NULL")),
             0LL);
    // The chart, the VAT codes and the terms as their windows write them.
    QCOMPARE(n(QStringLiteral("SELECT COUNT(*) FROM PianoConti WHERE COALESCE(Tipo2, '') NOT IN ('AC', 'PR')")), 0LL);
    QCOMPARE(n(QStringLiteral("SELECT COUNT(*) FROM TabellaIVA WHERE Esente IS NULL OR NonImponibile IS NULL OR EsclusoFuoriCampo IS NULL")),
             0LL);
    QCOMPARE(n(QStringLiteral("SELECT COUNT(*) FROM TabellaIVA WHERE Esente = 'S'")), 1LL);
    // Counters hold the last progressive of each register and year; progressives follow the dates.
    QCOMPARE(n(QStringLiteral("SELECT COUNT(*) FROM (SELECT EsercizioIVA, TipoIVA, NRegistroIVA, MAX(progrIVA) m, COUNT(*) k "
                              "FROM PrimanotaDocumenti GROUP BY 1, 2, 3) g WHERE g.m <> g.k OR g.m <> (SELECT Progressivo FROM "
                              "ProgrDocumenti d WHERE d.Anno = g.EsercizioIVA AND d.TipoDocumento = CASE g.TipoIVA WHEN 'A' THEN "
                              "'IVA_ACQ' WHEN 'V' THEN 'IVA_VEND' ELSE 'IVA_CORR' END || CASE g.NRegistroIVA WHEN 1 THEN '' "
                              "ELSE g.NRegistroIVA END)")),
             0LL);
    QCOMPARE(n(QStringLiteral("SELECT COUNT(*) FROM PrimanotaDocumenti a JOIN PrimanotaDocumenti b ON a.EsercizioIVA = b.EsercizioIVA "
                              "AND a.TipoIVA = b.TipoIVA AND a.NRegistroIVA = b.NRegistroIVA AND a.progrIVA < b.progrIVA AND "
                              "a.DataRegistrazione > b.DataRegistrazione")),
             0LL);
    // Revenue lands on revenue accounts: the taxable amounts of the sales and takings of the
    // first register are the income statement's Avere; receivables take only the totals.
    const QString ricavi = QStringLiteral(
        "SELECT COALESCE(SUM(r.ImportoAvereEuro - r.ImportoDareEuro), 0) FROM GiornaleRighe r JOIN GiornaleTestata t "
        "ON t.idTestata = r.idTestata JOIN PrimanotaDocumenti p ON p.idPrimanota = t.idPrimanota "
        "JOIN PianoConti c ON c.idConto = r.idConto WHERE t.Tipo = 'D' AND p.TipoIVA IN ('V', 'C') AND p.NRegistroIVA = 1 "
        "AND c.Tipo = 'CE'");
    const qint64 imponibili = n(QStringLiteral("SELECT SUM(i.Imponibile) FROM PrimanotaIVA i JOIN PrimanotaDocumenti p "
                                               "ON p.idPrimanota = i.idPrimanota WHERE p.TipoIVA IN ('V', 'C') AND p.NRegistroIVA = 1"));
    QVERIFY(imponibili > 0);
    QCOMPARE(n(ricavi), imponibili);
    QCOMPARE(n(QStringLiteral("SELECT COUNT(*) FROM CliFor WHERE ClienteOFornitore = 'C' AND COALESCE(idContoCliente, '') <> '' "
                              "AND idContoCliente NOT LIKE '005.%'")),
             0LL);
    QVERIFY(n(QStringLiteral("SELECT COUNT(*) FROM CliFor WHERE ClienteOFornitore = 'C' AND idContoCliente LIKE '005.%'")) > 0);
    QCOMPARE(n(QStringLiteral("SELECT COUNT(*) FROM GiornaleRighe WHERE idConto = '001.002.001' AND ImportoAvereEuro <> 0 "
                              "AND idTestata IN (SELECT idTestata FROM GiornaleTestata WHERE Tipo = 'D')")),
             0LL);
    // Each reverse-charge purchase has its sale in the second sales register.
    QCOMPARE(n(QStringLiteral("SELECT COUNT(*) FROM PrimanotaDocumenti WHERE TipoIVA = 'V' AND NRegistroIVA = 2")),
             n(QStringLiteral("SELECT COUNT(*) FROM PrimanotaIVA WHERE idTabIVA = 922 AND NRegistroIVA = 1")));
    // The same seed makes the same firm.
    AmbienteTest amb2;
    db::Connessione c2(amb2.CreaDitta(QStringLiteral("Generata")) + QStringLiteral("/Brevix.mdb"));
    generaditta::Genera(c2, p);
    const QString somma = QStringLiteral("SELECT SUM(ImportoDareEuro) || '/' || COUNT(*) FROM GiornaleRighe");
    QCOMPARE(c2.Valore(somma).toString(), c.Valore(somma).toString());
}

// For the year-end closings: every account classified, the articles without VAT over their own
// sub-accounts, and the next year open and empty.
void TestGeneraDitta::dittaPerLeChiusure()
{
    AmbienteTest amb;
    db::Connessione c(amb.CreaDitta(QStringLiteral("Generata")) + QStringLiteral("/Brevix.mdb"));
    generaditta::Parametri p;
    QVERIFY(!p.Tipo2 && p.SottocontiSenzaIVA == 0 && !p.AnnoVuotoDopo);  // by default the firm stays as it was
    p.PrimoAnno = 2024;
    p.Anni = 1;
    p.RegistrazioniPerAnno = 60;
    p.Clienti = 4;
    p.Fornitori = 3;
    p.RigheGiornaleUltimoAnno = 600;
    p.Tipo2 = true;
    p.SottocontiSenzaIVA = 10;
    p.AnnoVuotoDopo = true;
    const generaditta::Risultato r = generaditta::Genera(c, p);
    const auto n = [&c](const QString& sql) { return c.Valore(sql).toLongLong(); };

    QCOMPARE(n(QStringLiteral("SELECT COUNT(*) FROM PianoConti")), 38LL + 10 + 2);
    QCOMPARE(n(QStringLiteral("SELECT COUNT(*) FROM PianoConti WHERE COALESCE(Tipo2, '') NOT IN ('AC', 'PR')")), 0LL);
    QCOMPARE(n(QStringLiteral("SELECT COUNT(*) FROM PianoConti WHERE Tipo2 = 'PR' AND (idConto LIKE '001%' OR idConto LIKE '004%')")), 0LL);
    QCOMPARE(n(QStringLiteral("SELECT COUNT(*) FROM PianoConti WHERE Tipo2 = 'AC' AND NOT (idConto LIKE '001%' OR idConto LIKE '004%')")), 0LL);

    QVERIFY(r.ArticoliSenzaIVA > 0);
    const QString senzaIva = QStringLiteral("FROM GiornaleRighe r JOIN GiornaleTestata t ON t.idTestata = r.idTestata "
                                            "WHERE t.idPrimanota IS NULL AND t.Tipo = 'D'");
    QCOMPARE(n(QStringLiteral("SELECT COUNT(DISTINCT r.idConto) ") + senzaIva), 10LL);
    QCOMPARE(n(QStringLiteral("SELECT COUNT(*) ") + senzaIva + QStringLiteral(" AND (r.idConto LIKE '004.1__.___' AND r.ImportoDareEuro > 0 "
                                                                                 "OR r.idConto LIKE '001.1__.___' AND r.ImportoAvereEuro > 0)")),
             n(QStringLiteral("SELECT COUNT(*) ") + senzaIva));
    QCOMPARE(n(QStringLiteral("SELECT COUNT(*) FROM (SELECT idTestata FROM GiornaleRighe GROUP BY idTestata "
                              "HAVING SUM(ImportoDareEuro) <> SUM(ImportoAvereEuro))")),
             0LL);

    QCOMPARE(n(QStringLiteral("SELECT COUNT(*) FROM EserciziContabili WHERE Anno = 2025 AND DataIni = '2025-01-01' AND DataFin = '2025-12-31'")), 1LL);
    QCOMPARE(n(QStringLiteral("SELECT COUNT(*) FROM EserciziIVA WHERE Anno = 2025")), 1LL);
    // Only payments of the last year's due dates may fall in it.
    QCOMPARE(n(QStringLiteral("SELECT COUNT(*) FROM GiornaleTestata WHERE DataCompetenza >= '2025-01-01' AND Tipo <> 'M'")), 0LL);
    QCOMPARE(n(QStringLiteral("SELECT COUNT(*) FROM PrimanotaDocumenti WHERE DataRegistrazione >= '2025-01-01'")), 0LL);
}

QTEST_GUILESS_MAIN(TestGeneraDitta)
#include "tst_GeneraDitta.moc"
