// The entry templates list: its header lines on screen and on paper and one line per template
// by description, headed by the name the job gives.
#include <QtTest>

#include "DatiProva.h"
#include "Fixture.h"
#include "accounting/ElencoCausali.h"
#include "core/modDatabase.h"
#include "core/modOpzioni.h"
#include "core/modReport.h"
#include "core/tests/FileReportProva.h"

using fileprova::Riga;

class tst_ElencoCausali : public QObject {
    Q_OBJECT

private slots:
    void elenco_data()
    {
        // Screen and paper differ only in the title line. On paper it is filled up to the full
        // width with the page marker: 35 spaces, 14 letters, 28 spaces and 8 characters make 85.
        QTest::addColumn<bool>("stampante");
        QTest::addColumn<QString>("titolo");
        QTest::newRow("video") << false << QString(35, u' ') + "ELENCO CAUSALI";
        QTest::newRow("stampante") << true << QString(35, u' ') + "ELENCO CAUSALI" + QString(28, u' ') + "Pag. @@@";
    }
    void elenco()
    {
        QFETCH(bool, stampante);
        QFETCH(QString, titolo);
        AmbienteTest amb;
        amb.EntraInDitta(QStringLiteral("Causali"));
        modDatabase::ApriDatabase();
        Contesto& ctx = amb.contesto;
        ctx.Opzioni = modOpzioni::OpzioniPredefinite();
        // The heading prints the working date, so it is fixed here to keep the expected text the
        // same on any day.
        ctx.Sessione.DataDiLavoro = QDate(2024, 5, 2);
        const auto modello = [](int id, const char* descrizione, const char* tipo) {
            datiprova::Inserisci(QStringLiteral("ModelliTestata"), {{QStringLiteral("idModello"), id},
                                                                    {QStringLiteral("Descrizione"), QString::fromLatin1(descrizione)},
                                                                    {QStringLiteral("TipoIVA"), QString::fromLatin1(tipo)}});
        };
        // Inserted neither by code nor by description. The expected order ACQUISTI, GIROCONTO,
        // VENDITE has codes 1, 1234567, 3, so sorting by code would fail the test.
        modello(3, "VENDITE", "V");
        modello(1, "ACQUISTI", "A");
        // Seven digits do not fit the six-character code column, which must then show asterisks
        // instead of a cut number.
        modello(1234567, "GIROCONTO", "N");

        // The report has to be registered before TrovaReport can find it by name.
        ElencoCausali::Registra();
        const modReport::Report* report = modReport::TrovaReport(QStringLiteral("caus prim ele.rpt"));
        QVERIFY(report);
        modReport::LavoroReport lavoro;
        // The value is a quoted text, as in a report formula; the quotes must not reach the
        // printed heading.
        modReport::AggiungiFormula(lavoro, QStringLiteral("NomeCliente"), QStringLiteral("'BREVIX SRL'"));
        const QString linea(85, u'-');
        const QStringList scritte = fileprova::Scritto(report->intestazione(ctx, lavoro, stampante),
                                                       [&](modStampa::FileStampa& f) { report->corpo(ctx, f, lavoro); });
        // Riga places each text at its column, counted from 1: code at 1, description at 8, type
        // at 60, under the matching headings.
        CONFRONTA_RIGHE(scritte, (QStringList{QStringLiteral("BREVIX SRL") + QString(65, u' ') + QStringLiteral("02/05/2024"), linea,
                                              titolo, linea, QStringLiteral("Codice Descrizione") + QString(41, u' ') + QStringLiteral("Tipo I.V.A."),
                                              linea, Riga({{1, "     1"}, {8, "ACQUISTI"}, {60, "A"}}),
                                              Riga({{1, "******"}, {8, "GIROCONTO"}, {60, "N"}}),
                                              Riga({{1, "     3"}, {8, "VENDITE"}, {60, "V"}})}));
        if (stampante)
            QCOMPARE(scritte.value(2).size(), 85);
    }
};

QTEST_GUILESS_MAIN(tst_ElencoCausali)
#include "tst_ElencoCausali.moc"
