// The unloading lists of Movim.mdb: the lists newest first and a list's rows in their order,
// over a fake of the file's tables; the file reader itself on files that are not Jet databases.
#include <QtTest>

#include <QCryptographicHash>
#include <QTemporaryDir>

#include "ArchivioListeProva.h"
#include "core/Contesto.h"
#include "warehouse/ListeScarico.h"
#include "warehouse/modValoriMagazzino.h"

namespace {

// Returns the SHA-256 digest of the whole content. A file that cannot be opened gives an empty
// array, which differs from the 32-byte digest of an empty file.
QByteArray Impronta(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// WriteOnly truncates, so what the file held before is gone. The QFile closes at the end of the
// function, so the content is on disk before the caller starts reading.
void Scrivi(const QString& file, const QByteArray& contenuto)
{
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(contenuto);
}

}  // namespace

// The temporary folder is shared by all the tests and lives as long as the object, while the
// context is rebuilt for each one. Tests that declare a ListeProva read its tables; those without
// it reach the real reader.
class TestListeScarico : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_ctx = std::make_unique<Contesto>();
        m_ctx->CartellaDitta = m_dir.path();
        // The folder outlasts the single test, so a Movim.mdb left by the one before has to go:
        // fileMancante counts on finding none.
        QFile::remove(ListeScarico::File(*m_ctx));
    }
    void cleanup() { m_ctx.reset(); }

    void fileNellaCartellaDitta()
    {
        QCOMPARE(ListeScarico::File(*m_ctx), QDir(m_dir.path()).filePath(QStringLiteral("Movim.mdb")));
    }

    void listeDallaPiuRecente()
    {
        ListeProva prova;
        // An empty file is enough, because the rows come from the fake. It only has to exist:
        // without it the reading fails, as fileMancante shows.
        Scrivi(ListeScarico::File(*m_ctx), "");
        prova.Lista(1, QStringLiteral("2024-03-01 08:30:00"), QStringLiteral("Marzo"));
        prova.Lista(2, QString(), QStringLiteral("Senza data"));
        prova.Lista(3, QStringLiteral("2024-03-01 17:05:00"), QStringLiteral("Marzo sera"));
        prova.Lista(4, QStringLiteral("2023-12-31 23:59:00"), QStringLiteral("Dicembre"));
        // Added straight to the table because it has no list number. Its date is the newest of
        // all, so if it were not skipped it would come first in the result.
        prova.dati().testate.righe << QStringList{QString(), QStringLiteral("2025-01-01 00:00:00"), QStringLiteral("Senza numero")};
        const auto liste = ListeScarico::LeggiListe(*m_ctx);
        QVERIFY(liste);
        QList<qint32> ordine;
        for (const ListeScarico::Lista& l : *liste)
            ordine << l.idLista;
        // Lists 3 and 1 share the day, so the time decides: 17:05 comes before 08:30. List 2 has
        // no date and goes last, after December 2023.
        QCOMPARE(ordine, (QList<qint32>{3, 1, 4, 2}));
        QCOMPARE(ListeScarico::TestoData(liste->first().data), QStringLiteral("01/03/2024 17:05"));
        QCOMPARE(liste->first().descrizione, QStringLiteral("Marzo sera"));
        QCOMPARE(ListeScarico::TestoData(liste->last().data), QString());
    }

    void righeInOrdine()
    {
        // Rows stored out of order and mixed with another list's.
        ListeProva prova;
        Scrivi(ListeScarico::File(*m_ctx), "");
        prova.Riga(7, 3, QStringLiteral("C"), QStringLiteral("1"));
        prova.Riga(8, 1, QStringLiteral("ALTRA"), QStringLiteral("1"));
        prova.Riga(7, 1, QStringLiteral("A"), QStringLiteral("1"));
        // Position 10 must follow 2 and 3, which holds only if positions are compared as numbers;
        // as text "10" would come before "2".
        prova.Riga(7, 10, QStringLiteral("D"), QStringLiteral("1"));
        prova.Riga(7, 2, QStringLiteral("B"), QStringLiteral("1"));
        const auto righe = ListeScarico::LeggiRighe(*m_ctx, 7);
        QVERIFY(righe);
        QStringList barcode;
        for (const ListeScarico::RigaLista& r : *righe)
            barcode << r.barcode;
        QCOMPARE(barcode, (QStringList{"A", "B", "C", "D"}));
        // A list without rows is a successful, empty result, not the missing result that a failed
        // reading gives.
        QVERIFY(ListeScarico::LeggiRighe(*m_ctx, 9)->isEmpty());
    }

    void quantita_data()
    {
        QTest::addColumn<QString>("letta");
        QTest::addColumn<QString>("attesa");
        QTest::newRow("intera") << "3" << "3";
        QTest::newRow("punto") << "2.5" << "2,5";
        QTest::newRow("virgola del locale") << "2,5" << "2,5";
        // The single nearest to 0.3, written with 8 digits.
        QTest::newRow("singola") << "0.30000001" << "0,3";
        QTest::newRow("negativa") << "-1.25" << "-1,25";
        // 1.2345 times ten to the seventh: the exponent is expanded to all its digits, with no
        // grouping.
        QTest::newRow("esponente") << "1.2345e+07" << "12345000";
        QTest::newRow("Null") << "" << "0";
        QTest::newRow("non un numero") << "abc" << "0";
    }
    void quantita()
    {
        QFETCH(QString, letta);
        QFETCH(QString, attesa);
        ListeProva prova;
        Scrivi(ListeScarico::File(*m_ctx), "");
        prova.Riga(1, 1, QStringLiteral("A"), letta);
        const auto righe = ListeScarico::LeggiRighe(*m_ctx, 1);
        QVERIFY(righe && righe->size() == 1);
        QCOMPARE(modValoriMagazzino::Testo(righe->first().quantita), attesa);
    }

    void colonnaMancante()
    {
        ListeProva prova;
        Scrivi(ListeScarico::File(*m_ctx), "");
        // Takes a column away from the table of the rows only, so LeggiRighe fails while
        // LeggiListe, which reads the other table, still succeeds.
        prova.dati().righe.colonne.removeLast();
        QVERIFY(!ListeScarico::LeggiRighe(*m_ctx, 1));
        QVERIFY(ListeScarico::LeggiListe(*m_ctx));
    }

    void fileMancante()
    {
        ListeProva prova;
        QVERIFY(!ListeScarico::LeggiListe(*m_ctx));
        QVERIFY(!ListeScarico::LeggiRighe(*m_ctx, 1));
        // No opening was counted: the missing file is noticed before the archive is asked for.
        QCOMPARE(prova.dati().aperture, 0);
    }

    // The real reader: what is not a Jet database is refused and left as it was.
    void fileNonJet_data()
    {
        QTest::addColumn<QByteArray>("contenuto");
        QTest::newRow("vuoto") << QByteArray();
        QTest::newRow("testo") << QByteArray("TestataListe;RigheListe\r\n1;2;3\r\n");
        QTest::newRow("pagina di zeri") << QByteArray(4096, '\0');
        QByteArray intestazione(4096, '\0');
        // The 15 characters replace 15 bytes from offset 4, so the page stays 4096 bytes long and
        // has the signature but no tables behind it.
        intestazione.replace(4, 15, "Standard Jet DB");
        QTest::newRow("intestazione Jet senza tabelle") << intestazione;
        // 15 bytes of text plus 4081 zeros make a page of 4096 bytes, the same size as the two
        // cases above.
        QTest::newRow("database SQLite") << QByteArray("SQLite format 3").append(4081, '\0');
    }
    void fileNonJet()
    {
        QFETCH(QByteArray, contenuto);
        const QString file = ListeScarico::File(*m_ctx);
        Scrivi(file, contenuto);
        const QByteArray prima = Impronta(file);
        QVERIFY(!ListeScarico::LeggiListe(*m_ctx));
        QVERIFY(!ListeScarico::LeggiRighe(*m_ctx, 1));
        QCOMPARE(Impronta(file), prima);
        // The digest compares the file before and after the reading; the size also ties it to the
        // content that was meant to be written.
        QCOMPARE(QFileInfo(file).size(), contenuto.size());
    }

    // Calls the reader directly, so the missing file is met by Apri itself and not by a check made
    // earlier in ListeScarico.
    void fileMancanteReale() { QVERIFY(!ArchivioJet::Apri(QDir(m_dir.path()).filePath(QStringLiteral("Assente.mdb")))); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Contesto> m_ctx;
};

QTEST_GUILESS_MAIN(TestListeScarico)
#include "tst_ListeScarico.moc"
