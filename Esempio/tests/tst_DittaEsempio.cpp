// The start script's example-firm step: run into an empty program folder it makes AZ_Esempio,
// which the program opens with a balanced journal, both years and the data a newcomer explores;
// a folder that already holds a firm is left byte for byte; a failing maker leaves no firm.
#include <QtTest>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>

#include "Fixture.h"
#include "core/modEsercizi.h"

namespace {

// Runs the step of the start script that fills a program folder from a build folder.
bool Prepara(const QString& build, const QString& programma, QString* uscita = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"), {QStringLiteral(BREVIX_SORGENTI "/scripts/prepara_programma.sh"), build, programma});
    const bool finito = p.waitForFinished(120000);
    if (uscita)
        *uscita = QString::fromLocal8Bit(p.readAll());
    return finito && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Every file of the firm folders of a program folder with a hash of its bytes.
QMap<QString, QByteArray> Ditte(const QString& programma)
{
    QMap<QString, QByteArray> file;
    QDirIterator it(programma, {QStringLiteral("AZ_*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        QDirIterator f(it.next(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (f.hasNext()) {
            QFile d(f.next());
            if (!d.open(QIODevice::ReadOnly))
                return {};
            file.insert(QDir(programma).relativeFilePath(d.fileName()), QCryptographicHash::hash(d.readAll(), QCryptographicHash::Sha256));
        }
    }
    return file;
}

QStringList Nascoste(const QString& programma)
{
    return QDir(programma).entryList({QStringLiteral(".AZ_*")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
}

}  // namespace

class TestDittaEsempio : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void apertaDalProgramma();
    void contenuto_data();
    void contenuto();
    void giornaleQuadrato();
    void ricaviSuContiDiRicavo();
    void dueEsercizi();
    void dittaEsistenteNonToccata_data();
    void dittaEsistenteNonToccata();
    void erroreNonLasciaDitta();

private:
    std::unique_ptr<AmbienteTest> amb;
    QString programma;
    QString uscita;
    bool preparata = false;
    bool aperta = false;
    qint64 Valore(const QString& sql, const QVariantList& valori = {})
    {
        return modDatabase::Db().Valore(sql, valori).toLongLong();
    }
};

void TestDittaEsempio::initTestCase()
{
    amb = std::make_unique<AmbienteTest>();
    programma = amb->ProgrammaFile(QStringLiteral("Brevix"));
    preparata = Prepara(AmbienteTest::CartellaBinari(), programma, &uscita);
    QVERIFY2(preparata, qPrintable(uscita));
    QDir::setCurrent(programma + QStringLiteral("/AZ_Esempio"));
    aperta = modDatabase::ApriDatabase();
}

void TestDittaEsempio::cleanupTestCase() { amb.reset(); }

void TestDittaEsempio::apertaDalProgramma()
{
    QVERIFY(aperta);
    QVERIFY2(amb->messaggi.mostrati.isEmpty(), qPrintable(amb->messaggi.Testi().join(QLatin1Char('\n'))));
    QVERIFY(Nascoste(programma).isEmpty());
    QVERIFY(modDatabase::ControllaStrutturaArchivi());
    QVERIFY(modDatabase::OrfaniRelazioni(modDatabase::Db()).isEmpty());
}

void TestDittaEsempio::contenuto_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<qint64>("minimo");
    QTest::addColumn<qint64>("massimo");
    const qint64 molti = std::numeric_limits<qint64>::max();
    const auto riga = [](const char* nome, const char* sql, qint64 minimo, qint64 massimo) {
        QTest::newRow(nome) << QString::fromUtf8(sql) << minimo << massimo;
    };
    riga("ditta", "SELECT COUNT(*) FROM DatiAzienda WHERE RagioneSociale1 <> '' AND PartitaIVA <> '' AND Citta <> ''", 1, 1);
    riga("clienti con partita IVA", "SELECT COUNT(*) FROM CliFor WHERE ClienteOFornitore = 'C' AND PartitaIVA <> ''", 12, 12);
    riga("fornitori", "SELECT COUNT(*) FROM CliFor WHERE ClienteOFornitore = 'F' AND PartitaIVA <> ''", 12, 12);
    riga("clienti con condizioni di pagamento", "SELECT COUNT(*) FROM CliFor WHERE ClienteOFornitore = 'C' AND idCondPag > 0", 12, 12);
    riga("articoli", "SELECT COUNT(*) FROM Magazzino WHERE Descrizione <> '' AND PrezzoListino > 0 AND idTabIVA = 22", 100, 100);
    riga("fornitori degli articoli", "SELECT COUNT(DISTINCT CodiceArticolo) FROM LinkMagazzinoFornitori WHERE Preferenziale = 'S'", 100, 100);
    riga("conti a tre livelli", "SELECT COUNT(*) FROM PianoConti WHERE length(idConto) = 11", 20, molti);
    riga("mastri", "SELECT COUNT(*) FROM PianoConti WHERE length(idConto) = 3", 5, molti);
    riga("aliquote in vigore", "SELECT COUNT(DISTINCT Aliquota) FROM TabellaIVA WHERE Aliquota IN (22, 10, 5, 4)", 4, 4);
    riga("esente", "SELECT COUNT(*) FROM TabellaIVA WHERE Aliquota = 0 AND Esente = 'S'", 1, molti);
    riga("non imponibile", "SELECT COUNT(*) FROM TabellaIVA WHERE Aliquota = 0 AND NonImponibile = 'S'", 1, molti);
    riga("escluso", "SELECT COUNT(*) FROM TabellaIVA WHERE Aliquota = 0 AND EsclusoFuoriCampo = 'S'", 1, molti);
    riga("condizioni di pagamento", "SELECT COUNT(*) FROM CondPag", 4, molti);
    riga("modelli acquisti", "SELECT COUNT(*) FROM ModelliTestata WHERE TipoIVA = 'A'", 1, molti);
    riga("modelli vendite", "SELECT COUNT(*) FROM ModelliTestata WHERE TipoIVA = 'V'", 1, molti);
    riga("modelli incassi e pagamenti",
         "SELECT COUNT(*) FROM ModelliTestata t WHERE TipoIVA = 'N' AND EXISTS (SELECT 1 FROM ModelliRighe r WHERE "
         "r.idModello = t.idModello AND r.idConto = '001.001.002')",
         2, molti);
    riga("modello di fatturazione", "SELECT COUNT(*) FROM DatiAzienda d JOIN ModelliTestata m ON m.idModello = d.ModelloFatturazione "
         "WHERE m.TipoIVA = 'V'", 1, 1);
    riga("fatture dell'anno scorso", "SELECT COUNT(*) FROM TestataFatture WHERE Anno = strftime('%Y', 'now') - 1", 60, 60);
    riga("fatture registrate",
         "SELECT COUNT(*) FROM TestataFatture f JOIN PrimanotaDocumenti p ON p.IdDocumento = f.IdDocumento AND p.CreatoDa = 'F_' "
         "WHERE p.ImportoTotale = CAST(round((f.ImportoTotale + f.ImportoIVA) * 10000) AS INTEGER) AND p.NDocumento = f.Numero || '/' || f.Anno",
         61, molti);
    riga("numeri delle fatture senza salti",
         "SELECT COALESCE(SUM(n), 0) FROM (SELECT MAX(Numero) - COUNT(*) AS n FROM TestataFatture GROUP BY Anno)", 0, 0);
    riga("righe delle fatture", "SELECT COUNT(*) FROM RigheFatture r JOIN Magazzino m ON m.Codice = r.Codice", 122, molti);
    riga("bolle", "SELECT COUNT(*) FROM TestataBolle", 36, 36);
    riga("righe delle bolle",
         "SELECT COUNT(*) FROM RigheBolle r JOIN Magazzino m ON m.Codice = r.Codice AND m.Descrizione = r.Descrizione", 108, 108);
    riga("ordini clienti", "SELECT COUNT(*) FROM TestataOrdCli WHERE ImportoVoci > 0", 12, 12);
    riga("righe degli ordini",
         "SELECT COUNT(*) FROM RigheOrdCli r JOIN Magazzino m ON m.Codice = r.Codice AND m.Descrizione = r.Descrizione", 12, 12);
    riga("preventivi", "SELECT COUNT(*) FROM TestataPreventivi WHERE ImportoVoci > 0 AND ImportoIVA > 0", 12, 12);
    riga("registrazioni con IVA", "SELECT COUNT(*) FROM PrimanotaDocumenti WHERE CreatoDa = 'P_'", 240, molti);
    riga("incassi e pagamenti", "SELECT COUNT(*) FROM GiornaleTestata WHERE Tipo = 'M'", 100, molti);
    riga("nulla dopo oggi", "SELECT COUNT(*) FROM GiornaleTestata WHERE DataArticolo > date('now', 'localtime')", 0, 0);
    riga("documenti dopo oggi",
         "SELECT (SELECT COUNT(*) FROM TestataFatture WHERE Data > date('now', 'localtime')) + (SELECT COUNT(*) FROM "
         "TestataPreventivi WHERE Data > date('now', 'localtime'))",
         0, 0);
}

void TestDittaEsempio::contenuto()
{
    QFETCH(QString, sql);
    QFETCH(qint64, minimo);
    QFETCH(qint64, massimo);
    QVERIFY(aperta);
    const qint64 n = Valore(sql);
    QVERIFY2(n >= minimo && n <= massimo, qPrintable(QString::number(n)));
}

void TestDittaEsempio::giornaleQuadrato()
{
    QVERIFY(aperta);
    QVERIFY(Valore(QStringLiteral("SELECT COUNT(*) FROM GiornaleRighe")) > 1000);
    QCOMPARE(Valore(QStringLiteral("SELECT SUM(ImportoDareEuro) - SUM(ImportoAvereEuro) FROM GiornaleRighe")), 0);
    // Every article on its own.
    QCOMPARE(Valore(QStringLiteral("SELECT COUNT(*) FROM (SELECT idTestata FROM GiornaleRighe GROUP BY idTestata "
                                   "HAVING SUM(ImportoDareEuro) <> SUM(ImportoAvereEuro))")),
             0);
}

void TestDittaEsempio::ricaviSuContiDiRicavo()
{
    QVERIFY(aperta);
    // The taxable amount of the sales and takings is what the revenue accounts received.
    const qint64 imponibile = Valore(QStringLiteral(
        "SELECT SUM(i.Imponibile) FROM PrimanotaIVA i JOIN PrimanotaDocumenti p ON p.idPrimanota = i.idPrimanota "
        "WHERE p.TipoIVA IN ('V', 'C') AND p.NRegistroIVA = 1"));
    QVERIFY(imponibile > 0);
    QCOMPARE(Valore(QStringLiteral("SELECT SUM(r.ImportoAvereEuro - r.ImportoDareEuro) FROM GiornaleRighe r JOIN PianoConti c "
                                   "ON c.idConto = r.idConto WHERE c.Tipo = 'CE' AND r.idConto LIKE '005.%'")),
             imponibile);
    // The invoices' own postings among them.
    QVERIFY(Valore(QStringLiteral("SELECT SUM(r.ImportoAvereEuro) FROM GiornaleRighe r JOIN GiornaleTestata t ON t.idTestata = r.idTestata "
                                  "JOIN PrimanotaDocumenti p ON p.idPrimanota = t.idPrimanota WHERE p.CreatoDa = 'F_' "
                                  "AND r.idConto LIKE '005.%'"))
            > 0);
}

void TestDittaEsempio::dueEsercizi()
{
    QVERIFY(aperta);
    const int anno = QDate::currentDate().year();
    db::Connessione& c = modDatabase::Db();
    for (const auto& esercizi : {modEsercizi::LeggiEserciziContabili(c), modEsercizi::LeggiEserciziIVA(c)}) {
        QCOMPARE(esercizi.size(), 2);
        QCOMPARE(esercizi.at(0).Anno, anno);
        QCOMPARE(esercizi.at(1).Anno, anno - 1);
        QVERIFY(modEsercizi::EsercizioDellaData(esercizi, QDate::currentDate()) == 0);
    }
    for (const int y : {anno - 1, anno}) {
        QVERIFY2(Valore(QStringLiteral("SELECT COUNT(*) FROM PrimanotaDocumenti WHERE EsercizioIVA = ?"), {y}) > 0, qPrintable(QString::number(y)));
        QVERIFY2(Valore(QStringLiteral("SELECT COUNT(*) FROM TestataFatture WHERE Anno = ?"), {y}) > 0, qPrintable(QString::number(y)));
    }
}

void TestDittaEsempio::dittaEsistenteNonToccata_data()
{
    QTest::addColumn<bool>("esempio");
    QTest::newRow("la ditta di esempio") << true;
    QTest::newRow("un'altra ditta") << false;
}

void TestDittaEsempio::dittaEsistenteNonToccata()
{
    QFETCH(bool, esempio);
    QVERIFY(preparata);
    QString cartella = programma;
    if (!esempio) {
        cartella = amb->ProgrammaFile(QStringLiteral("Altro"));
        QVERIFY(QDir().mkpath(cartella + QStringLiteral("/AZ_Prova")));
        QVERIFY(QFile::copy(AmbienteTest::Modello(), cartella + QStringLiteral("/AZ_Prova/Brevix.mdb")));
    }
    const QMap<QString, QByteArray> prima = Ditte(cartella);
    QVERIFY(!prima.isEmpty());
    QString testo;
    QVERIFY2(Prepara(AmbienteTest::CartellaBinari(), cartella, &testo), qPrintable(testo));
    QCOMPARE(Ditte(cartella), prima);
    QVERIFY(Nascoste(cartella).isEmpty());
}

void TestDittaEsempio::erroreNonLasciaDitta()
{
    // A build folder whose maker writes part of the firm and fails.
    const QString build = amb->ProgrammaFile(QStringLiteral("BuildGuasta"));
    QVERIFY(QDir().mkpath(build + QStringLiteral("/MDB_Vuoto")));
    QVERIFY(QFile::copy(AmbienteTest::Modello(), build + QStringLiteral("/MDB_Vuoto/Brevix.mdb")));
    QFile guasto(build + QStringLiteral("/GeneraEsempio"));
    QVERIFY(guasto.open(QIODevice::WriteOnly));
    guasto.write("#!/bin/sh\necho parte >> \"$1\"\nexit 1\n");
    guasto.close();
    QVERIFY(guasto.setPermissions(guasto.permissions() | QFile::ExeOwner));
    const QString cartella = amb->ProgrammaFile(QStringLiteral("Vuota"));
    QVERIFY(!Prepara(build, cartella));
    QVERIFY(QFileInfo::exists(cartella + QStringLiteral("/MDB_Vuoto/Brevix.mdb")));
    QVERIFY(QDir(cartella).entryList({QStringLiteral("AZ_*")}, QDir::Dirs).isEmpty());
    QVERIFY(Nascoste(cartella).isEmpty());
}

QTEST_GUILESS_MAIN(TestDittaEsempio)
#include "tst_DittaEsempio.moc"
