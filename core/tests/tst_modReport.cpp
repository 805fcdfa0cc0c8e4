// The report jobs: the job after its reset, the routines that fill it (a destination other
// than printer or screen and an eleventh formula abandon the job), the named values as the
// reports read them, and the table of reports by name.
#include <QtTest>

#include "core/modReport.h"

using namespace modReport;

// Each slot fills its own LavoroReport, so no job state passes between tests; a slot with a _data
// partner runs once per row of that table.
class tst_modReport : public QObject {
    Q_OBJECT

private slots:
    void inizializza()
    {
        LavoroReport l;
        l.NomeReport = QStringLiteral("x.rpt");
        l.Destinazione = 0;
        l.TitoloFinestra = QStringLiteral("Altro");
        l.NomeFont = QStringLiteral("Arial");
        l.PuntiFont = 12;
        l.GrassettoFont = true;
        // A successful call returns an empty optional, hence the negation. Every field is given a
        // value other than its reset value first, so the checks after InizializzaReport can't pass
        // by accident.
        QVERIFY(!AggiungiFormula(l, QStringLiteral("A"), QStringLiteral("'1'")));
        l.Abbandonato = true;
        InizializzaReport(l);
        QCOMPARE(l.NomeReport, QString());
        QCOMPARE(l.Destinazione, qint16(1));
        QCOMPARE(l.TitoloFinestra, QStringLiteral("Risultato Stampa"));
        QCOMPARE(l.NomeFont, QString());
        QCOMPARE(l.PuntiFont, qint16(0));
        QCOMPARE(l.GrassettoFont, false);
        QCOMPARE(l.NumeroFormule, qint16(0));
        QVERIFY(!l.Abbandonato);
        // The formulas' texts are not cleared, only no longer counted.
        QCOMPARE(l.NomiFormule[0], QStringLiteral("A"));
        // The lookup stops at NumeroFormule: with the count back to 0, the "A" still sitting in
        // slot 0 is not found and the result is an empty string.
        QCOMPARE(Formula(l, QStringLiteral("A")), QString());
    }

    void destinazione_data()
    {
        QTest::addColumn<int>("valore");
        QTest::addColumn<bool>("accettata");
        QTest::newRow("schermo") << 0 << true;
        QTest::newRow("stampante") << 1 << true;
        // 2 and -1 lie just outside the accepted range 0 to 1, one on each side.
        QTest::newRow("2") << 2 << false;
        QTest::newRow("-1") << -1 << false;
    }
    void destinazione()
    {
        QFETCH(int, valore);
        QFETCH(bool, accettata);
        LavoroReport l;
        InizializzaReport(l);
        // The reset leaves 1 here, so starting from 0 makes the "stampante" row show that the
        // value is really written.
        l.Destinazione = 0;
        const std::optional<QString> errore = ImpostaDestinazioneStampa(l, valore);
        // The error text and Abbandonato must agree: a refused value sets both, an accepted one
        // neither.
        QCOMPARE(!errore.has_value(), accettata);
        QCOMPARE(l.Abbandonato, !accettata);
        if (accettata)
            QCOMPARE(int(l.Destinazione), valore);
        else
            QCOMPARE(*errore, QStringLiteral("Destinazione di stampa non valida"));
    }

    void carattere()
    {
        LavoroReport l;
        ImpostaFontReport(l, CarattereStampa{QStringLiteral("Arial"), 9, true});
        QCOMPARE(l.NomeFont, QStringLiteral("Arial"));
        QCOMPARE(l.PuntiFont, qint16(9));
        QVERIFY(l.GrassettoFont);
    }

    // Ten formulas at most; the values lose the quotes around them, names ignore case.
    void formule()
    {
        LavoroReport l;
        ImpostaReport(l, QStringLiteral("caus prim ele.rpt"));
        QCOMPARE(l.NomeReport, QStringLiteral("caus prim ele.rpt"));
        for (int i = 1; i <= MassimoFormule; ++i)
            QVERIFY(!AggiungiFormula(l, QStringLiteral("F%1").arg(i), QStringLiteral("'testo %1'").arg(i)));
        // This pins MassimoFormule to 10, as the loop adds F1 to F10 and each one counts.
        QCOMPARE(l.NumeroFormule, qint16(10));
        QCOMPARE(Formula(l, QStringLiteral("f10")), QStringLiteral("testo 10"));
        QVERIFY(!l.Abbandonato);
        QVERIFY(AggiungiFormula(l, QStringLiteral("F11"), QStringLiteral("'x'")).has_value());
        QVERIFY(l.Abbandonato);
        // The refused F11 leaves the count at 10, so lookups stay within the filled slots.
        QCOMPARE(l.NumeroFormule, qint16(10));
    }

    void valoreFormula_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("valore");
        QTest::newRow("apici") << "'BREVIX SRL'" << "BREVIX SRL";
        // Only the outer pair of quotes goes; the apostrophe inside is part of the value.
        QTest::newRow("virgolette con apostrofo") << "\"L'ARTE SRL\"" << "L'ARTE SRL";
        QTest::newRow("senza apici") << "42" << "42";
        // A lone quote is both first and last character but not a pair, so it stays.
        QTest::newRow("un apice solo") << "'" << "'";
    }
    void valoreFormula()
    {
        QFETCH(QString, testo);
        QFETCH(QString, valore);
        LavoroReport l;
        AggiungiFormula(l, QStringLiteral("NomeCliente"), testo);
        QCOMPARE(Formula(l, QStringLiteral("NomeCliente")), valore);
        QCOMPARE(Formula(l, QStringLiteral("Altro")), QString());
    }

    void tabella()
    {
        // This must precede the registration, because the table belongs to the module and not to a
        // job.
        QVERIFY(!TrovaReport(QStringLiteral("prova.rpt")));
        RegistraReport(QStringLiteral("Prova.rpt"), {});
        QVERIFY(TrovaReport(QStringLiteral("prova.RPT")));
        // The extension is part of the key; only case is ignored.
        QVERIFY(!TrovaReport(QStringLiteral("prova")));
        QCOMPARE(ErroreApertura(QStringLiteral("manca.rpt")), QStringLiteral("Errore aprendo il report: manca.rpt"));
    }
};

QTEST_GUILESS_MAIN(tst_modReport)
#include "tst_modReport.moc"
