// A firm written by a version before the documents' currency column: the update adds the
// column and each header takes the firm's currency, never an empty one; a code already stored
// stays as it is.
#include <QtTest>

#include "Aggiornamento/modAggiornamento.h"
#include "DittaVecchia.h"
#include "Fixture.h"
#include "core/TipiDocumento.h"
#include "platform/Database.h"

using namespace dittavecchia;

class tst_MonetaAggiornata : public QObject {
    Q_OBJECT

private slots:
    void colonnaAggiunta_data()
    {
        QTest::addColumn<QString>("ditta");
        QTest::newRow("ditta in lire") << "L";
        QTest::newRow("ditta in euro") << "E";
    }
    void colonnaAggiunta()
    {
        QFETCH(QString, ditta);
        AmbienteTest amb;
        const QString file = amb.CreaDitta(QStringLiteral("Vecchia")) + QStringLiteral("/Brevix.mdb");
        {
            db::Connessione c(file);
            c.Esegui(QStringLiteral("UPDATE KZER00 SET MonetaDefault = ?"), {ditta});
            for (const TipologiaDocumento& t : TipiDocumento::Elenco()) {
                c.Esegui(QStringLiteral("INSERT INTO %1 (Numero, Anno) VALUES (1, 2001)").arg(t.Testata()));
                TabellaDiversa(c, t.Testata(), [](Schema::Tabella& s) {
                    s.colonne.removeIf([](const Schema::Colonna& col) { return col.nome == QLatin1String("Moneta"); });
                });
            }
            // A newer row of one table already has its code.
            c.Esegui(QStringLiteral("ALTER TABLE TestataFatture ADD COLUMN Moneta TEXT(1)"));
            c.Esegui(QStringLiteral("INSERT INTO TestataFatture (Numero, Anno, Moneta) VALUES (2, 2002, 'E')"));
        }
        const modAggiornamento::EsitoArchivio e = modAggiornamento::AggiornaDatabase(file, Modello());
        QVERIFY2(e.aggiornato, qPrintable(e.motivo));
        db::Connessione c(file, db::Connessione::Modo::SolaLettura);
        for (const TipologiaDocumento& t : TipiDocumento::Elenco())
            QCOMPARE(c.Valore(QStringLiteral("SELECT group_concat(COALESCE(Moneta, '<Null>'), ',') FROM (SELECT Moneta FROM %1 "
                                             "ORDER BY Numero)").arg(t.Testata())).toString(),
                     t.tipo == TipoDocumento::Fattura ? ditta + QStringLiteral(",E") : ditta);
    }
};

QTEST_GUILESS_MAIN(tst_MonetaAggiornata)
#include "tst_MonetaAggiornata.moc"
