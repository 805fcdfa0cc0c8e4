// The one reading of a stored currency code: "L" and "E" only; any other value is a damaged
// file, refused with the wording the firm's opening uses, whoever's currency it is.
#include <QtTest>

#include "core/Codici.h"
#include "core/RifiutoOperazione.h"

class tst_Codici : public QObject {
    Q_OBJECT

private slots:
    void monetaLetta_data()
    {
        QTest::addColumn<QVariant>("valore");
        QTest::addColumn<std::optional<Moneta>>("attesa");  // none: refused
        QTest::newRow("L") << QVariant(QStringLiteral("L")) << std::optional<Moneta>(Moneta::Lire);
        QTest::newRow("E") << QVariant(QStringLiteral("E")) << std::optional<Moneta>(Moneta::Euro);
        QTest::newRow("vuota") << QVariant(QStringLiteral("")) << std::optional<Moneta>();
        QTest::newRow("e minuscola") << QVariant(QStringLiteral("e")) << std::optional<Moneta>();
        QTest::newRow("l minuscola") << QVariant(QStringLiteral("l")) << std::optional<Moneta>();
        QTest::newRow("spazio") << QVariant(QStringLiteral(" ")) << std::optional<Moneta>();
        QTest::newRow("E con spazio") << QVariant(QStringLiteral("E ")) << std::optional<Moneta>();
        QTest::newRow("altra lettera") << QVariant(QStringLiteral("X")) << std::optional<Moneta>();
        QTest::newRow("parola") << QVariant(QStringLiteral("EUR")) << std::optional<Moneta>();
        QTest::newRow("Null") << QVariant() << std::optional<Moneta>();
    }
    void monetaLetta()
    {
        QFETCH(QVariant, valore);
        QFETCH(std::optional<Moneta>, attesa);
        std::optional<Moneta> letta;
        QString rifiuto;
        try {
            letta = Codici::MonetaDaDb(valore, Codici::DelDocumento);
        } catch (const RifiutoOperazione& e) {
            rifiuto = e.Messaggio();
        }
        QCOMPARE(letta, attesa);
        if (attesa) {
            QVERIFY(rifiuto.isEmpty());
            QCOMPARE(Codici::Codice(*letta), valore.toString());  // read back as it is written
            return;
        }
        QCOMPARE(rifiuto, QStringLiteral("Impossibile proseguire: la moneta del documento (\"") + valore.toString()
                              + QStringLiteral("\") non è né lire (L) né euro (E).\r\n\r\nPer continuare a lavorare è necessario "
                                               "ripristinare gli archivi dall'ultima copia di salvataggio (menu Archivi, "
                                               "Ripristino copie)."));
    }

    // The firm's refusal at opening is the same text with its own subject.
    void testoDellApertura()
    {
        QString rifiuto;
        try {
            Codici::MonetaDaDb(QStringLiteral("e"), QStringLiteral("di conto della ditta"), QStringLiteral("Impossibile aprire gli archivi"));
        } catch (const RifiutoOperazione& e) {
            rifiuto = e.Messaggio();
        }
        QVERIFY(rifiuto.startsWith(QStringLiteral("Impossibile aprire gli archivi: la moneta di conto della ditta (\"e\") non è né")));
    }

    // The currency the program holds for the firm and the year: lire only for "L".
    void monetaInUso_data()
    {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<Moneta>("attesa");
        QTest::newRow("L") << "L" << Moneta::Lire;
        QTest::newRow("E") << "E" << Moneta::Euro;
        QTest::newRow("anno non scelto") << "" << Moneta::Euro;
    }
    void monetaInUso()
    {
        QFETCH(QString, codice);
        QFETCH(Moneta, attesa);
        QCOMPARE(Codici::MonetaInUso(codice), attesa);
    }
};

QTEST_GUILESS_MAIN(tst_Codici)
#include "tst_Codici.moc"
