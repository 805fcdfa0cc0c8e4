// The balance sheet closing killed in the middle, again and again: after each kill the firm
// opens through its check and holds either none of the closing's articles with the year still
// open, or all of them with the year closed; the journal always balances.
#include <QtTest>

#include "ProvaUccisioni.h"
#include "accounting/tests/DittaChiusure.h"
#include "core/Contesto.h"
#include "core/modErroriCondivisione.h"

using dittachiusure::Ditta;

namespace {

// Number of rounds passed to ProvaUccisioni::Esegui. Each round can stop the closing at a
// different point, so a smaller value makes it easier to miss a bad moment.
constexpr int Volte = 30;

// Forty asset accounts, twenty liability accounts and thirty clients with balances, so that
// the closing writes its four articles over many pages.
struct DittaGrande : Ditta {
    // Highest article id before the closing runs. The check counts the articles above it and the
    // reset deletes them, so it is the only line between the firm's own journal and the closing's
    // work.
    qint32 ultimo = 0;
    DittaGrande()
    {
        // Codes run from 010.001.001 to 010.060.001. The first 40 accounts get Tipo2 "AC" and the
        // other 20 "PR"; the row count expected later depends on this split.
        for (int i = 1; i <= 60; ++i) {
            const QString conto = QStringLiteral("010.%1.001").arg(i, 3, 10, QLatin1Char('0'));
            Esegui(QStringLiteral("INSERT INTO PianoConti (idConto, Descrizione, Tipo, Tipo2, ClienteFornitore) VALUES (?, ?, 'SP', ?, 'A')"),
                   {conto, QStringLiteral("Conto %1").arg(i), i <= 40 ? "AC" : "PR"});
        }
        for (int i = 1; i <= 30; ++i)
            Esegui(QStringLiteral("INSERT INTO CliFor (nomeAbituale, RagioneSociale1, ClienteOFornitore) VALUES (?, ?, 'C')"),
                   {QStringLiteral("CLIENTE %1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Cliente %1").arg(i)});
        const QList<QVariantList> clienti = c().Righe(QStringLiteral("SELECT idCliFor FROM CliFor WHERE nomeAbituale LIKE 'CLIENTE %'"));
        // Each account gets its own balanced article against 006.001.001. Account 1 has 101 in
        // debit and the counterpart 101 in credit; from account 41 the sides swap, with 141 in
        // credit on the account and 141 in debit on the counterpart.
        for (int i = 1; i <= 60; ++i) {
            const qint32 id = Articolo(QStringLiteral("2024-02-01"), {});
            const QString conto = QStringLiteral("010.%1.001").arg(i, 3, 10, QLatin1Char('0'));
            const Importo importo = Importo::DaUnita(100 + i);
            Esegui(QStringLiteral("INSERT INTO GiornaleRighe (idTestata, NumeroRiga, idConto, ImportoDareEuro, ImportoAvereEuro) "
                                  "VALUES (?, 1, ?, ?, ?), (?, 2, '006.001.001', ?, ?)"),
                   {id, conto, i <= 40 ? importo.PerDb() : 0, i <= 40 ? 0 : importo.PerDb(), id, i <= 40 ? 0 : importo.PerDb(),
                    i <= 40 ? importo.PerDb() : 0});
        }
        for (const QVariantList& cliente : clienti)
            Articolo(QStringLiteral("2024-03-01"), {{"002.001.001", "250", "", cliente.at(0)}, {"006.001.001", "", "250"}});
        Segna(2024, true, false);
        // Read after the last insertion, or the check would count the firm's own articles as the
        // closing's and the reset would delete them.
        ultimo = UltimoArticolo();
    }
};

}  // namespace

class TestUccisioniChiusure : public QObject {
    Q_OBJECT

private slots:
    void chiusuraStatoPatrimoniale();
};

// Esegui receives three steps: the closing itself, the check on what the firm holds, and the
// return to the open year. A failed QVERIFY or QCOMPARE leaves only the lambda it stands in, but
// QtTest still records the failure.
void TestUccisioniChiusure::chiusuraStatoPatrimoniale()
{
    DittaGrande d;
    const qint32 ultimo = d.ultimo;
    const QString cartella = d.amb.ProgrammaFile(QStringLiteral("AZ_Contabile"));
    d.conn.reset();  // the test's process holds no connection while a child writes
    QDir::setCurrent(cartella);
    Contesto::Corrente().Sessione.MonetaEsercizio = QStringLiteral("E");
    const modChiusure::DatiStatoPatrimoniale dati = Ditta::StatoPatrimoniale(2024);
    ProvaUccisioni prova(20241231);
    prova.Esegui(
        Volte,
        [&] {
            // Two things must hold for a good closing: the write goes through, and
            // ChiudiStatoPatrimoniale gives back no warning. The warning is carried out of the
            // write in this variable.
            std::optional<QString> avviso;
            QVERIFY(modErroriCondivisione::EseguiSenzaDomande(modDatabase::Db(), [&](modErroriCondivisione::Scrittura& s) {
                avviso = modChiusure::ChiudiStatoPatrimoniale(s, Contesto::Corrente(), dati);
            }));
            QVERIFY(!avviso);
        },
        [&] {
            db::Connessione& c = modDatabase::Db();
            QCOMPARE(c.Valore(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
            const int articoli = c.Valore(QStringLiteral("SELECT COUNT(*) FROM GiornaleTestata WHERE idTestata > ?"), {ultimo}).toInt();
            const QString marca = c.Valore(QStringLiteral("SELECT ChiusoStatoPatrimoniale FROM EserciziContabili WHERE Anno = 2024")).toString();
            // Only two pairs pass, 0 with N and 4 with S. Two articles, or four with the year
            // still marked N, would mean that the journal and the mark were not written as one
            // unit.
            QVERIFY2((articoli == 0 && marca == QLatin1String("N")) || (articoli == 4 && marca == QLatin1String("S")),
                     qPrintable(QStringLiteral("%1 articles, mark %2").arg(articoli).arg(marca)));
            // A full closing has 2 * 41 + 2 * 51 = 184 rows, so an article that kept its heading
            // but lost some rows is caught too.
            if (articoli == 4)
                QCOMPARE(c.Valore(QStringLiteral("SELECT COUNT(*) FROM GiornaleRighe r JOIN GiornaleTestata t ON t.idTestata = r.idTestata "
                                                 "WHERE t.idTestata > ?"), {ultimo}).toInt(),
                         2 * (40 + 1) + 2 * (20 + 30 + 1));
            QCOMPARE(c.Valore(QStringLiteral("SELECT COALESCE(SUM(ImportoDareEuro), 0) - COALESCE(SUM(ImportoAvereEuro), 0) "
                                             "FROM GiornaleRighe")).toLongLong(),
                     0LL);
        },
        [&] {
            // Each run starts from the open year.
            db::Connessione& c = modDatabase::Db();
            // Rows go before their headings, so that no row is left pointing at a deleted article.
            c.Esegui(QStringLiteral("DELETE FROM GiornaleRighe WHERE idTestata > ?"), {ultimo});
            c.Esegui(QStringLiteral("DELETE FROM GiornaleTestata WHERE idTestata > ?"), {ultimo});
            // Without this the next check could find no articles beside the mark S, a pair it
            // refuses.
            c.Esegui(QStringLiteral("UPDATE EserciziContabili SET ChiusoStatoPatrimoniale = 'N' WHERE Anno = 2024"));
        });
    QVERIFY(prova.completati >= 1);
}

QTEST_GUILESS_MAIN(TestUccisioniChiusure)
#include "tst_UccisioniChiusure.moc"
