// The start script's example-firm step: run into an empty program folder it makes AZ_Esempio,
// which the program opens with a balanced journal, both years and the data a newcomer explores;
// the program's own reports and year-end work on it as on a firm kept from its windows; a folder
// that already holds a firm is left byte for byte; a failing maker leaves no firm.
#include <QtTest>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

#include "Fixture.h"
#include "accounting/modBilancioContabile.h"
#include "accounting/modChiusure.h"
#include "core/Contesto.h"
#include "core/modErroriCondivisione.h"
#include "core/modEsercizi.h"
#include "core/modOpzioni.h"
#include "core/modStampa.h"
#include "core/modTesto.h"
#include "documents/EleBollFatt.h"
#include "documents/Provvigioni.h"
#include "documents/StampaDocumenti.h"
#include "fiscal/CertificazioniRitenute.h"
#include "fiscal/EstrattoContoCliFor.h"
#include "fiscal/RicevuteBancarie.h"
#include "fiscal/SituazioneCliFor.h"
#include "fiscal/modRiBa.h"
#include "platform/Database.h"
#include "platform/Stampante.h"
#include "tools/GeneraDitta.h"
#include "warehouse/modElencoArticoli.h"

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

// A report's body written to a file and read back as lines, trailing blanks dropped.
QStringList Report(const std::function<void(modStampa::FileStampa&)>& scrivi)
{
    QTemporaryDir dir;
    const QString percorso = dir.filePath(QStringLiteral("report.txt"));
    {
        modStampa::FileStampa f(true);
        if (!f.ApriFileStampa(percorso))
            return {};
        scrivi(f);
        f.ChiudiFileStampa();
    }
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList linee;
    for (const QString& l : QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n")))
        linee << QString(l).remove(QRegularExpression(QStringLiteral(" +$")));
    return linee;
}

// An amount as the reports print it ("1.234,56", "-0,50"), in cents.
qint64 Centesimi(QString testo)
{
    testo.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = testo.toDouble(&ok);
    return ok ? qRound64(v * 100) : std::numeric_limits<qint64>::min();
}

// The balance (Dare less Avere, in cents) each party's section of the cards or the statement
// ends with: the last "Saldo" line, whose amount ends at the Dare column (108) or the Avere one.
QMap<QString, qint64> SaldiSezioni(const QStringList& righe)
{
    QMap<QString, qint64> saldi;
    QString parte;
    for (int i = 0; i + 1 < righe.size(); ++i) {
        const QString& r = righe.at(i);
        if (r.size() > 100 && r.count(QLatin1Char('-')) == r.size()) {
            parte = righe.at(i + 1).trimmed();
            saldi.insert(parte, 0);
        } else if (!parte.isEmpty() && r.trimmed().startsWith(QStringLiteral("Saldo"))) {
            const QString importo = r.trimmed().mid(5).trimmed();
            saldi[parte] = importo.isEmpty() ? 0 : (r.size() <= 108 ? 1 : -1) * Centesimi(importo);
        }
    }
    return saldi;
}

// The balance situation's lines: name, Dare, Avere and balance.
QMap<QString, qint64> SaldiSituazione(const QStringList& righe)
{
    QMap<QString, qint64> saldi;
    static const QRegularExpression riga(QStringLiteral("^(\\S.*\\S)\\s+(-?[0-9.]+,\\d\\d)\\s+(-?[0-9.]+,\\d\\d)\\s+(-?[0-9.]+,\\d\\d)$"));
    for (const QString& r : righe)
        if (const QRegularExpressionMatch m = riga.match(r); m.hasMatch() && m.captured(1) != QLatin1String("TOTALI"))
            saldi.insert(m.captured(1), Centesimi(m.captured(2)) - Centesimi(m.captured(3)));
    return saldi;
}

// The session on an accounting and VAT year kept in euro.
void Sessione(Contesto& c, int anno)
{
    DatiSessioneT& s = c.Sessione;
    s.AnnoContabile = s.AnnoIVA = anno;
    s.DataIniContabile = s.DataIniIVA = QDate(anno, 1, 1);
    s.DataFinContabile = s.DataFinIVA = QDate(anno, 12, 31);
    s.DataDiLavoro = QDate::currentDate();
    s.MonetaEsercizio = QStringLiteral("E");
}

// The F24's day of a month: the 16th, or the next working day when it falls on a Saturday, a
// Sunday or a national holiday.
QDate GiornoF24(int anno, int mese)
{
    QDate d(anno, mese, 16);
    while (d.dayOfWeek() > 5 || generaditta::FestaNazionale(d))
        d = d.addDays(1);
    return d;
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
    void pagamentiSenzaNominativo();
    void contiClassificati();
    void schedeEstrattiGiornale_data();
    void schedeEstrattiGiornale();
    void bilancioQuadrato();
    void chiusureEsercizioPrecedente();
    void dischettoRiBa();
    void provvigioni();
    void certificazioniRitenute();
    void inventarioCostoMedio();
    void elencoFatture();
    void fatturaConIntestazione();
    void giacenze();
    void ricaviSopraCosti();
    void esentiEdEsclusi_data();
    void esentiEdEsclusi();
    void bolliSenzaIva();
    void carichiAcquistati();
    void acquistiDaOgniFornitore();
    void tributiVersati();
    void giorniLavorativi_data();
    void giorniLavorativi();
    void liquidazioniIva();
    void partiteIvaValide();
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
    // The twelve clients and the firm itself, the client of its reverse-charge self-invoices.
    riga("clienti con partita IVA", "SELECT COUNT(*) FROM CliFor WHERE ClienteOFornitore = 'C' AND PartitaIVA <> ''", 13, 13);
    riga("fornitori", "SELECT COUNT(*) FROM CliFor WHERE ClienteOFornitore = 'F' AND PartitaIVA <> ''", 13, 13);
    riga("telefoni", "SELECT COUNT(*) FROM CliFor WHERE Telefono1 <> ''", 20, molti);
    riga("indirizzi di posta", "SELECT COUNT(*) FROM CliFor WHERE \"E-Mail\" <> ''", 20, molti);
    riga("fornitori senza telefono o posta",
         "SELECT COUNT(*) FROM CliFor WHERE ClienteOFornitore = 'F' AND (COALESCE(Telefono1, '') = '' OR COALESCE(\"E-Mail\", '') = '')", 0, 0);
    // Every client buys goods: no account of its own but the goods revenue, and every sale on it.
    riga("clienti con un conto diverso dai ricavi merci",
         "SELECT COUNT(*) FROM CliFor WHERE ClienteOFornitore = 'C' AND COALESCE(idContoCliente, '') NOT IN ('', '005.001.001')", 0, 0);
    riga("vendite su ricavi diversi dalle merci",
         "SELECT COUNT(*) FROM GiornaleRighe r JOIN GiornaleTestata t ON t.idTestata = r.idTestata JOIN PrimanotaDocumenti p "
         "ON p.idPrimanota = t.idPrimanota WHERE p.TipoIVA = 'V' AND r.idConto LIKE '005.%' AND r.idConto <> '005.001.001'", 0, 0);
    riga("clienti con vendite sui ricavi merci",
         "SELECT COUNT(DISTINCT p.IdClifor) FROM GiornaleRighe r JOIN GiornaleTestata t ON t.idTestata = r.idTestata "
         "JOIN PrimanotaDocumenti p ON p.idPrimanota = t.idPrimanota WHERE p.TipoIVA = 'V' AND r.idConto = '005.001.001'", 8, 12);
    riga("ABI e CAB di chi paga con ricevuta bancaria",
         "SELECT COUNT(*) FROM CliFor f JOIN CondPag p ON p.idCondPag = f.idCondPag WHERE p.RicevutaBancaria = 1 "
         "AND f.ClienteOFornitore = 'C' AND (COALESCE(f.ABI, '') = '' OR COALESCE(f.CAB, '') = '')", 0, 0);
    riga("clienti dell'agente", "SELECT COUNT(*) FROM CliFor WHERE idAgente IN (SELECT idCliFor FROM Agenti)", 2, molti);
    riga("esente come lo scrive la finestra",
         "SELECT COUNT(*) FROM TabellaIVA WHERE Esente = 'S' AND NonImponibile = 'N' AND EsclusoFuoriCampo = 'N'", 1, molti);
    riga("codici IVA con le nature scritte",
         "SELECT COUNT(*) FROM TabellaIVA WHERE Esente IS NULL OR NonImponibile IS NULL OR EsclusoFuoriCampo IS NULL "
         "OR NonEsposta IS NULL OR ReverseCharge IS NULL", 0, 0);
    riga("modello per le note di accredito", "SELECT COUNT(*) FROM DatiAzienda d JOIN ModelliTestata m ON m.idModello = "
         "d.ModelloNotaAccredito WHERE m.TipoIVA = 'V' AND m.NotaAccredito = 'S'", 1, 1);
    riga("modelli di pagamento che ripartiscono l'importo",
         "SELECT COUNT(*) FROM ModelliTestata t WHERE TipoIVA = 'N' AND TipoIVARiferimento IN ('A', 'V') AND NOT EXISTS "
         "(SELECT 1 FROM ModelliRighe r WHERE r.idModello = t.idModello AND r.Tipo = 'NO')", 2, molti);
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
    riga("vendite al banco", "SELECT COUNT(*) FROM GiornaleMagazzino WHERE idCausale = 7", 12, molti);
    riga("bolle", "SELECT COUNT(*) FROM TestataBolle", 36, 36);
    riga("righe delle bolle",
         "SELECT COUNT(*) FROM RigheBolle r JOIN Magazzino m ON m.Codice = r.Codice AND m.Descrizione = r.Descrizione", 108, 108);
    riga("ordini clienti", "SELECT COUNT(*) FROM TestataOrdCli WHERE ImportoVoci > 0", 12, 12);
    riga("righe degli ordini",
         "SELECT COUNT(*) FROM RigheOrdCli r JOIN Magazzino m ON m.Codice = r.Codice AND m.Descrizione = r.Descrizione", 12, 12);
    // The exporter's quotes bear no VAT, by its declaration of intent.
    riga("preventivi",
         "SELECT COUNT(*) FROM TestataPreventivi WHERE ImportoVoci > 0 AND (ImportoIVA > 0 OR IdClifor IN "
         "(SELECT idCliFor FROM CliFor WHERE idTabIVA = 41))",
         12, 12);
    riga("conto economico generale tra i conti economici", "SELECT COUNT(*) FROM PianoConti WHERE idConto = '006.001.001' AND Tipo = 'CE'", 1, 1);
    // On the first working day of the previous year: 1 January is a holiday, the 2nd or the
    // Monday after it.
    riga("apertura con il capitale versato",
         "SELECT COUNT(*) FROM GiornaleRighe r JOIN GiornaleTestata t ON t.idTestata = r.idTestata WHERE r.idConto = '003.001.001' "
         "AND r.ImportoAvereEuro > 0 AND t.DataCompetenza = (SELECT date(g, CASE strftime('%w', g) WHEN '6' THEN '+2 days' "
         "WHEN '0' THEN '+1 days' ELSE '+0 days' END) FROM (SELECT date('now', 'localtime', 'start of year', '-1 year', '+1 day') AS g))",
         1, 1);
    riga("documenti con la moneta scritta",
         "SELECT COUNT(*) FROM (SELECT Moneta FROM TestataFatture UNION ALL SELECT Moneta FROM TestataFattAcc UNION ALL "
         "SELECT Moneta FROM TestataBolle UNION ALL SELECT Moneta FROM TestataPreventivi UNION ALL SELECT Moneta FROM "
         "TestataDocGen1 UNION ALL SELECT Moneta FROM TestataOrdCli UNION ALL SELECT Moneta FROM TestataOrdForn) "
         "WHERE COALESCE(Moneta, '') NOT IN ('L', 'E')", 0, 0);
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
    // The taxable amount of the sales and takings, with the stamp duty the invoices charge
    // outside their VAT rows, is what the revenue accounts received.
    const qint64 bolli = Valore(QStringLiteral("SELECT CAST(round(COALESCE(SUM(SpeseBolli), 0) * 10000) AS INTEGER) FROM TestataFatture"));
    QVERIFY(bolli > 0);
    const qint64 imponibile = Valore(QStringLiteral(
        "SELECT SUM(i.Imponibile) FROM PrimanotaIVA i JOIN PrimanotaDocumenti p ON p.idPrimanota = i.idPrimanota "
        "WHERE p.TipoIVA IN ('V', 'C') AND p.NRegistroIVA = 1")) + bolli;
    QVERIFY(imponibile > bolli);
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

void TestDittaEsempio::pagamentiSenzaNominativo()
{
    QVERIFY(aperta);
    QVERIFY(Valore(QStringLiteral("SELECT COUNT(*) FROM GiornaleTestata WHERE Tipo = 'M'")) > 100);
    // A registration's articles reach their party through the registration.
    QCOMPARE(Valore(QStringLiteral("SELECT COUNT(*) FROM GiornaleRighe r JOIN GiornaleTestata t ON t.idTestata = r.idTestata "
                                   "WHERE t.idPrimanota IS NOT NULL AND r.IdClifor IS NOT NULL")),
             0);
}

void TestDittaEsempio::contiClassificati()
{
    QVERIFY(aperta);
    QCOMPARE(Valore(QStringLiteral("SELECT COUNT(*) FROM PianoConti WHERE COALESCE(Tipo2, '') NOT IN ('AC', 'PR')")), 0);
    // Each account as its mastro.
    QCOMPARE(Valore(QStringLiteral("SELECT COUNT(*) FROM PianoConti c JOIN PianoConti m ON m.idConto = substr(c.idConto, 1, 3) "
                                   "WHERE c.Tipo <> m.Tipo OR c.Tipo2 <> m.Tipo2")),
             0);
    Contesto& ctx = Contesto::Corrente();
    modBilancioContabile::Opzioni o;
    o.DataIni = QDate(QDate::currentDate().year() - 1, 1, 1);
    o.DataFin = QDate::currentDate();
    QVERIFY(modBilancioContabile::ControllaTipo2Conti(ctx.Db(), o));
}

void TestDittaEsempio::schedeEstrattiGiornale_data()
{
    QTest::addColumn<bool>("clienti");
    QTest::newRow("clienti") << true;
    QTest::newRow("fornitori") << false;
}

void TestDittaEsempio::schedeEstrattiGiornale()
{
    QFETCH(bool, clienti);
    QVERIFY(aperta);
    Contesto& ctx = Contesto::Corrente();
    const QDate inizio(QDate::currentDate().year() - 1, 1, 1), fine = QDate::currentDate();
    Sessione(ctx, fine.year());
    estrattoconto::Opzioni o;
    o.Clienti = clienti;
    o.DataIni = o.DataIniProposta = inizio;
    o.DataFin = fine;
    const QMap<QString, qint64> schede = SaldiSezioni(Report([&](modStampa::FileStampa& f) { estrattoconto::ScriviSchedeCliFor(ctx, f, o); }));
    const QMap<QString, qint64> estratti = SaldiSezioni(Report([&](modStampa::FileStampa& f) { estrattoconto::ScriviEstrattoConto(ctx, f, o); }));
    situazioneclifor::OpzioniSituazione os;
    os.Clienti = clienti;
    os.DataIni = inizio;
    os.DataFin = fine;
    const QMap<QString, qint64> situazione =
        SaldiSituazione(Report([&](modStampa::FileStampa& f) { situazioneclifor::ScriviSituazioneContabileCliFor(ctx, f, os); }));

    // The journal: the rows on the side's accounts of the party's registrations, and of the
    // articles without registration tagged with it.
    QMap<QString, qint64> giornale;
    const QString righe = QStringLiteral(
        "SELECT f.nomeAbituale, SUM(r.ImportoDareEuro - r.ImportoAvereEuro) / 100 FROM GiornaleRighe r "
        "JOIN GiornaleTestata t ON t.idTestata = r.idTestata JOIN PianoConti c ON c.idConto = r.idConto "
        "LEFT JOIN PrimanotaDocumenti d ON d.idPrimanota = t.idPrimanota "
        "JOIN CliFor f ON f.idCliFor = CASE WHEN t.idPrimanota IS NULL THEN r.IdClifor ELSE d.IdClifor END "
        "WHERE c.ClienteFornitore = ? AND t.DataCompetenza BETWEEN ? AND ? GROUP BY f.nomeAbituale");
    for (const QVariantList& r : modDatabase::Db().Righe(righe, {clienti ? QStringLiteral("C") : QStringLiteral("F"),
                                                                 inizio.toString(Qt::ISODate), fine.toString(Qt::ISODate)}))
        giornale.insert(r.at(0).toString(), r.at(1).toLongLong());
    QVERIFY(giornale.size() >= 10);
    for (auto it = giornale.cbegin(); it != giornale.cend(); ++it) {
        const QByteArray nome = it.key().toUtf8();
        QVERIFY2(schede.contains(it.key()), nome.constData());
        QVERIFY2(estratti.contains(it.key()), nome.constData());
        QVERIFY2(situazione.contains(it.key()), nome.constData());
        QCOMPARE(schede.value(it.key()), it.value());
        QCOMPARE(estratti.value(it.key()), it.value());
        QCOMPARE(situazione.value(it.key()), it.value());
    }
    QCOMPARE(schede.size(), giornale.size());
}

void TestDittaEsempio::bilancioQuadrato()
{
    QVERIFY(aperta);
    const int anno = QDate::currentDate().year() - 1;
    modBilancioContabile::Opzioni o;
    o.DataIni = QDate(anno, 1, 1);
    o.DataFin = QDate(anno, 12, 31);
    const QStringList righe = Report([&](modStampa::FileStampa& f) { modBilancioContabile::ScriviBilancio(modDatabase::Db(), f, o); });
    const QStringList quadratura = righe.filter(QRegularExpression(QStringLiteral("^QUADRATURA ")));
    QCOMPARE(quadratura.size(), 1);
    const QStringList importi = quadratura.first().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QCOMPARE(importi.size(), 3);
    QVERIFY(Centesimi(importi.at(1)) > 0);
    QCOMPARE(importi.at(1), importi.at(2));
    // The equity: the capital paid in at the opening, on the Avere side.
    const QStringList capitale = righe.filter(QRegularExpression(QStringLiteral("^003\\.001\\.001 ")));
    QCOMPARE(capitale.size(), 1);
    const QStringList colonne = capitale.first().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QVERIFY2(Centesimi(colonne.last()) < 0, qPrintable(capitale.first()));
    QCOMPARE(-Centesimi(colonne.last()),
             Valore(QStringLiteral("SELECT SUM(ImportoAvereEuro - ImportoDareEuro) / 100 FROM GiornaleRighe WHERE idConto = '003.001.001'")));
}

// Both closings of the previous year, from the menus' data, on a copy of the firm: every
// income-statement account and every balance-sheet account of the year ends at zero, and the
// next year opens with the balance sheet.
void TestDittaEsempio::chiusureEsercizioPrecedente()
{
    QVERIFY(aperta);
    const int anno = QDate::currentDate().year() - 1;
    const QString copia = amb->ProgrammaFile(QStringLiteral("Chiusure")) + QStringLiteral("/Brevix.mdb");
    QVERIFY(QDir().mkpath(QFileInfo(copia).path()));
    modDatabase::Db().Esegui(QStringLiteral("VACUUM INTO ?"), {copia});
    Contesto ctx;
    ctx.ImpostaConnessione(std::make_unique<db::Connessione>(copia));
    ctx.Opzioni = Contesto::Corrente().Opzioni;
    ctx.Utente = Contesto::Corrente().Utente;
    Sessione(ctx, anno);
    const modChiusure::Esercizio esercizio{anno, QDate(anno, 1, 1), QDate(anno, 12, 31), contabilita::Moneta::Euro};

    modChiusure::DatiContoEconomico ce;
    ce.Anno = esercizio;
    ce.DataRegistrazione = ce.DataCompetenza = esercizio.DataFin;
    ce.ContoGenerale = QStringLiteral("006.001.001");
    ce.ContoUtile = QStringLiteral("003.002.001");
    ce.ContoPerdita = QStringLiteral("001.004.001");
    std::optional<QString> avviso;
    QVERIFY(modErroriCondivisione::EseguiSenzaDomande(ctx.Db(), [&](modErroriCondivisione::Scrittura& s) {
        avviso = modChiusure::ChiudiContoEconomico(s, ctx, ce);
    }));
    QVERIFY2(!avviso, qPrintable(avviso.value_or(QString())));

    modChiusure::DatiStatoPatrimoniale sp;
    sp.Anno = esercizio;
    sp.DataRegistrazione = sp.DataChiusura = esercizio.DataFin;
    sp.DataApertura = esercizio.DataFin.addDays(1);
    sp.ContoChiusura = QStringLiteral("007.001.001");
    sp.ContoApertura = QStringLiteral("007.001.002");
    const std::optional<QString> rifiuto = modChiusure::ControllaStatoPatrimoniale(ctx.Db(), sp);
    QVERIFY2(!rifiuto, qPrintable(rifiuto.value_or(QString())));
    QVERIFY(modErroriCondivisione::EseguiSenzaDomande(ctx.Db(), [&](modErroriCondivisione::Scrittura& s) {
        avviso = modChiusure::ChiudiStatoPatrimoniale(s, ctx, sp);
    }));
    QVERIFY2(!avviso, qPrintable(avviso.value_or(QString())));

    const modChiusure::Marche marche = modChiusure::LeggiMarche(ctx.Db(), anno);
    QVERIFY(marche.ContoEconomico && marche.StatoPatrimoniale);
    const QVariantList periodo = {QDate(anno, 1, 1).toString(Qt::ISODate), QDate(anno, 12, 31).toString(Qt::ISODate)};
    // Every account of the year, and every party on the side accounts, at zero.
    QCOMPARE(ctx.Db().Valore(QStringLiteral("SELECT COUNT(*) FROM (SELECT r.idConto FROM GiornaleRighe r JOIN GiornaleTestata t "
                                            "ON t.idTestata = r.idTestata WHERE t.DataCompetenza BETWEEN ? AND ? GROUP BY r.idConto "
                                            "HAVING SUM(r.ImportoDareEuro) <> SUM(r.ImportoAvereEuro))"),
                             periodo)
                 .toLongLong(),
             0);
    QVERIFY(ctx.Db().Valore(QStringLiteral("SELECT COUNT(*) FROM GiornaleRighe r JOIN GiornaleTestata t ON t.idTestata = r.idTestata "
                                           "WHERE t.DataCompetenza = ? AND r.idConto = '007.001.002'"),
                            {QDate(anno + 1, 1, 1).toString(Qt::ISODate)})
                .toLongLong()
            > 0);
    // A profit: the revenues were above the costs.
    QVERIFY(ctx.Db().Valore(QStringLiteral("SELECT SUM(ImportoAvereEuro) FROM GiornaleRighe WHERE idConto = '003.002.001'")).toLongLong() > 0);
}

// The bank-receipt file of the last month with receipts to issue, and of every open one.
void TestDittaEsempio::dischettoRiBa()
{
    QVERIFY(aperta);
    db::Connessione& c = modDatabase::Db();
    const QDate oggi = QDate::currentDate();
    const modRiBa::Presentatore presentatore{QStringLiteral("A1B2C"), QStringLiteral("05387"), QStringLiteral("02400"),
                                             QStringLiteral("000012345678"), QStringLiteral("FERRAMENTA ESEMPIO"), oggi};
    const QList<ricevute::RigaRiBa> tutte = ricevute::SelezionaScadenzeRiBa(c, {true, QDate(oggi.year() - 1, 1, 1), oggi});
    QVERIFY(tutte.size() > 5);
    QDate ultima;
    for (const ricevute::RigaRiBa& r : tutte)
        ultima = std::max(ultima, r.ricevuta.dataFattura);
    const QDate mese(ultima.year(), ultima.month(), 1);
    const QList<ricevute::RigaRiBa> ultimoMese = ricevute::SelezionaScadenzeRiBa(c, {true, mese, mese.addMonths(1).addDays(-1)});
    QVERIFY(!ultimoMese.isEmpty());
    QTemporaryDir dir;
    for (const QList<ricevute::RigaRiBa>* righe : {&ultimoMese, &tutte}) {
        QList<modRiBa::RicevutaRiBa> r;
        for (const ricevute::RigaRiBa& riga : *righe)
            r << riga.ricevuta;
        const modRiBa::RisultatoDischetto esito = modRiBa::CreaDischettoRiBa(dir.filePath(QStringLiteral("riba.txt")), presentatore, r, Moneta::Euro);
        QVERIFY2(esito.esito == modRiBa::EsitoDischetto::Creato, qPrintable(esito.messaggio));
        QFile file(dir.filePath(QStringLiteral("riba.txt")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.size(), qint64(122) * (7 * r.size() + 2));
    }
}

void TestDittaEsempio::provvigioni()
{
    QVERIFY(aperta);
    Contesto& ctx = Contesto::Corrente();
    const int anno = QDate::currentDate().year() - 1;
    Sessione(ctx, anno);
    const QList<QVariantList> fatture = ctx.Db().Righe(QStringLiteral(
        "SELECT f.IdDocumento, f.idAgente FROM TestataFatture f WHERE f.idAgente IS NOT NULL AND f.Anno = ?"), {anno});
    QVERIFY(fatture.size() >= 5);
    Importo totale;
    for (const QVariantList& f : fatture) {
        const Provvigioni::Provvigione p =
            Provvigioni::ProvvigioneFattura(ctx, modAgenti::LeggiAgente(ctx.Db(), f.at(1).toInt()), f.at(0).toInt(), 0, 100);
        QVERIFY2(!p.rifiuto, qPrintable(p.rifiuto.value_or(QString())));
        QVERIFY(p.importo > Importo());
        totale += p.importo;
    }
    Provvigioni::Opzioni o;
    o.DataIni = QDate(anno, 1, 1);
    o.DataFin = QDate(anno, 12, 31);
    std::optional<QString> rifiuto;
    const QStringList righe = Report([&](modStampa::FileStampa& f) { rifiuto = Provvigioni::ScriviProvvigioni(ctx, f, o); });
    QVERIFY2(!rifiuto, qPrintable(rifiuto.value_or(QString())));
    QVERIFY(totale > Importo());
    QVERIFY(!righe.filter(QRegularExpression(QStringLiteral("[1-9][0-9.]*,\\d\\d$"))).isEmpty());
}

// The adviser's certificate: the fees paid in the year, and the tax withheld on the
// withholding account by their payments.
void TestDittaEsempio::certificazioniRitenute()
{
    QVERIFY(aperta);
    Contesto& ctx = Contesto::Corrente();
    const int anno = QDate::currentDate().year() - 1;
    const QList<certificazioniritenute::Fornitore> fornitori = certificazioniritenute::Fornitori(ctx, std::nullopt);
    QCOMPARE(fornitori.size(), 1);
    const QString conto = certificazioniritenute::LeggiContoRDA(ctx);
    QCOMPARE(conto, QStringLiteral("002.002.002"));
    const certificazioniritenute::Calcolo calcolo = certificazioniritenute::CalcolaCertificazione(ctx, fornitori.first().id, anno, conto);
    QVERIFY(calcolo.registrazioni);
    QVERIFY(calcolo.pagato);
    QVERIFY(calcolo.importi.G > Importo());
    const qint64 trattenute = Valore(
        QStringLiteral("SELECT SUM(r.ImportoAvereEuro) FROM GiornaleRighe r JOIN GiornaleTestata t ON t.idTestata = r.idTestata "
                       "JOIN PrimanotaDocumenti d ON d.idPrimanota = t.idPrimanota WHERE t.Tipo = 'M' AND r.idConto = ? AND d.IdClifor = ? "
                       "AND t.DataArticolo BETWEEN ? AND ?"),
        {conto, fornitori.first().id, QDate(anno, 1, 1).toString(Qt::ISODate), QDate(anno, 12, 31).toString(Qt::ISODate)});
    QVERIFY(trattenute > 0);
    QCOMPARE(calcolo.importi.W.Decimillesimi(), trattenute);
    // The adviser is a person: his certificate bears his own tax code, not his VAT number.
    const QString codice = fornitori.first().CodiceFiscale;
    QCOMPARE(codice.size(), 16);
    QVERIFY2(modTesto::CodiceFiscaleValido(codice), qPrintable(codice));
    QVERIFY(codice != fornitori.first().PartitaIVA);
    QCOMPARE(codice.mid(6, 5), fornitori.first().DNascita.toString(QStringLiteral("yy")) + QStringLiteral("D12"));
}

void TestDittaEsempio::inventarioCostoMedio()
{
    QVERIFY(aperta);
    Contesto& ctx = Contesto::Corrente();
    const QDate oggi = QDate::currentDate();
    modElencoArticoli::Opzioni o;
    o.modo = QStringLiteral("I");
    o.dataStampa = oggi;
    o.valorizzata = true;
    o.costoMedio = true;
    o.dataValIni = QDate(oggi.year() - 1, 1, 1);
    o.dataValFin = oggi;
    QCOMPARE(modElencoArticoli::Controlla(ctx.Db(), o), QString());
    modElencoArticoli::Risultato r;
    const QStringList righe = Report([&](modStampa::FileStampa& f) { r = modElencoArticoli::ScriviElencoArticoli(ctx, f, o); });
    QCOMPARE(r.articoli, 100);
    QVERIFY(!r.ultimoCostoUsato);
    // The report ends with the value of the whole stock.
    QStringList pieni = righe;
    pieni.removeAll(QString());
    QVERIFY(!pieni.isEmpty());
    QVERIFY2(Centesimi(pieni.last().split(QLatin1Char(' '), Qt::SkipEmptyParts).last()) > 0, qPrintable(pieni.last()));
}

// The sales: invoices priced at the client's band, and their list for the year.
void TestDittaEsempio::elencoFatture()
{
    QVERIFY(aperta);
    // Priced at the client's band as the rows editor proposes: the article's net cost with the
    // band's mark-up (within the half cent the editor's rounding to the price decimals moves it).
    QCOMPARE(Valore(QStringLiteral(
                 "SELECT COUNT(*) FROM RigheFatture r JOIN TestataFatture f ON f.IdDocumento = r.IdDocumento "
                 "JOIN CliFor c ON c.idCliFor = f.IdClifor JOIN Magazzino m ON m.Codice = r.Codice "
                 "WHERE abs(r.Prezzo - m.PrezzoNetto * (100 + CASE c.FasciaDiPrezzo WHEN '2' THEN m.Ricar2 "
                 "WHEN '3' THEN m.Ricar3 ELSE m.Ricar1 END) / 100) > 0.00501")),
             0);
    QVERIFY(Valore(QStringLiteral("SELECT COUNT(DISTINCT c.FasciaDiPrezzo) FROM TestataFatture f JOIN CliFor c ON c.idCliFor = f.IdClifor")) >= 2);
    // The year's list by client with the subtotals ends with the total of the year's invoices.
    const int anno = QDate::currentDate().year() - 1;
    EleBollFatt::Richiesta r;
    r.dal = QDate(anno, 1, 1);
    r.al = QDate(anno, 12, 31);
    r.perCliFor = true;
    r.totali = EleBollFatt::Totali::Tutti;
    QStringList righe = Report([&](modStampa::FileStampa& f) { EleBollFatt::ScriviElenco(Contesto::Corrente(), f, r); });
    righe.removeAll(QString());
    QVERIFY(righe.size() > 60);
    const qint64 totale = Valore(QStringLiteral("SELECT CAST(round(SUM(ImportoTotale) * 100) AS INTEGER) FROM TestataFatture WHERE Anno = ?"), {anno});
    QVERIFY(totale > 0);
    QVERIFY2(righe.last().contains(QLocale(QLocale::Italian).toString(totale / 100.0, 'f', 2)), qPrintable(righe.last()));
}

// An invoice printed as the print command prints it with the firm's options names the seller
// in its letterhead: the firm's name and VAT number as its data keep them, above the client
// (another party than the firm itself, whose name would otherwise be there anyway).
void TestDittaEsempio::fatturaConIntestazione()
{
    QVERIFY(aperta);
    Contesto& ctx = Contesto::Corrente();
    QVERIFY(modOpzioni::LeggiOpzioni(ctx).isEmpty());
    const QList<QVariantList> ditta = modDatabase::Db().Righe(QStringLiteral("SELECT RagioneSociale1, PartitaIVA FROM DatiAzienda"));
    QCOMPARE(ditta.size(), 1);
    const QString nome = ditta.at(0).at(0).toString(), partitaIva = ditta.at(0).at(1).toString();
    QCOMPARE(nome, QStringLiteral("Ferramenta Esempio s.r.l."));
    const QList<QVariantList> fattura = modDatabase::Db().Righe(QStringLiteral(
        "SELECT f.IdDocumento, f.Anno, c.RagioneSociale1 FROM TestataFatture f JOIN CliFor c ON c.idCliFor = f.IdClifor "
        "WHERE c.PartitaIVA <> ? ORDER BY f.Data DESC, f.Numero DESC LIMIT 1"),
        {partitaIva});
    QCOMPARE(fattura.size(), 1);
    Sessione(ctx, fattura.at(0).at(1).toInt());
    const StampaDocumenti::StileStampa stile =
        StampaDocumenti::RendererDi(TipoDocumento::Fattura, StampaDocumenti::Stile(ctx, TipoDocumento::Fattura));
    QCOMPARE(stile.tipo, StampaDocumenti::StileStampa::Tipo::Renderer);
    StampanteRegistrata s(210, 297);
    DomandePolitica si(true);
    Esiti avvisi;
    QCOMPARE(stile.renderer(ctx, s, si, avvisi, fattura.at(0).at(0).toInt(), stile.riquadri), StampaModuli::EsitoStampa::Stampato);
    QVERIFY2(avvisi.Elenco().isEmpty(), qPrintable(avvisi.Messaggi().join(QLatin1Char('\n'))));
    const QString pagina = s.Testi(1).join(QLatin1Char('\n'));
    for (const QString& atteso : {nome, partitaIva, fattura.at(0).at(2).toString()})
        QVERIFY2(pagina.contains(atteso), qPrintable(atteso + QStringLiteral(" in:\n") + pagina));
}

// Stock on hand is what the loads brought less what the printed documents and the counter took.
void TestDittaEsempio::giacenze()
{
    QVERIFY(aperta);
    QCOMPARE(Valore(QStringLiteral("SELECT COUNT(*) FROM Magazzino WHERE Giacenza > 0")), 100);
    QCOMPARE(Valore(QStringLiteral(
                 "SELECT COUNT(*) FROM Magazzino m WHERE abs(m.Giacenza - (SELECT COALESCE(SUM(CASE c.CaricoScarico WHEN 'C' "
                 "THEN g.quantita ELSE -g.quantita END), 0) FROM GiornaleMagazzino g JOIN CausMovMag c ON c.idCausale = g.idCausale "
                 "WHERE g.Codice = m.Codice)) > 0.0001")),
             0);
    // Loads from the suppliers, unloads by the invoices, the delivery notes and the counter.
    for (const int causale : {1, 3, 6, 7})
        QVERIFY2(Valore(QStringLiteral("SELECT COUNT(*) FROM GiornaleMagazzino WHERE idCausale = ?"), {causale}) > 0,
                 qPrintable(QString::number(causale)));
    QCOMPARE(Valore(QStringLiteral("SELECT COUNT(*) FROM TestataFatture WHERE COALESCE(Stampato, 'N') <> 'S'")), 0);
    QCOMPARE(Valore(QStringLiteral("SELECT COUNT(*) FROM TestataBolle WHERE COALESCE(Stampato, 'N') <> 'S'")), 0);
}

void TestDittaEsempio::ricaviSopraCosti()
{
    QVERIFY(aperta);
    const int anno = QDate::currentDate().year() - 1;
    const QString saldo = QStringLiteral("SELECT SUM(r.ImportoAvereEuro - r.ImportoDareEuro) FROM GiornaleRighe r JOIN GiornaleTestata t "
                                         "ON t.idTestata = r.idTestata JOIN PianoConti c ON c.idConto = r.idConto WHERE c.Tipo = 'CE' "
                                         "AND c.Tipo2 = ? AND t.DataCompetenza BETWEEN ? AND ?");
    const QVariantList periodo = {QDate(anno, 1, 1).toString(Qt::ISODate), QDate(anno, 12, 31).toString(Qt::ISODate)};
    const qint64 ricavi = Valore(saldo, QVariantList{QStringLiteral("PR")} + periodo);
    const qint64 costi = -Valore(saldo, QVariantList{QStringLiteral("AC")} + periodo);
    QVERIFY(costi > 0);
    QVERIFY2(ricavi > costi, qPrintable(QStringLiteral("%1 %2").arg(ricavi).arg(costi)));
}

// Sales on the exempt and the non-taxable codes, a purchase on the excluded one: the VAT
// registers' lines of those codes and the yearly lists' "Esenti" and "Escl/FC" columns hold them.
void TestDittaEsempio::esentiEdEsclusi_data()
{
    QTest::addColumn<bool>("clienti");
    QTest::addColumn<int>("codice");
    QTest::addColumn<int>("colonna");  // of the totals: documents, taxable, VAT, exempt, excluded, total
    QTest::newRow("vendite esenti") << true << 8 << 3;
    QTest::newRow("vendite non imponibili") << true << 41 << 3;
    QTest::newRow("acquisti esclusi") << false << 15 << 4;
}

void TestDittaEsempio::esentiEdEsclusi()
{
    QFETCH(bool, clienti);
    QFETCH(int, codice);
    QFETCH(int, colonna);
    QVERIFY(aperta);
    const int anno = QDate::currentDate().year() - 1;
    const qint64 registro = Valore(QStringLiteral("SELECT COALESCE(SUM(i.Imponibile), 0) FROM PrimanotaIVA i JOIN PrimanotaDocumenti p "
                                                  "ON p.idPrimanota = i.idPrimanota WHERE p.TipoIVA = ? AND i.idTabIVA = ? AND p.EsercizioIVA = ?"),
                                   {clienti ? QStringLiteral("V") : QStringLiteral("A"), codice, anno});
    QVERIFY(registro > 0);
    QCOMPARE(Valore(QStringLiteral("SELECT COALESCE(SUM(ImportoIVA), 0) FROM PrimanotaIVA WHERE idTabIVA = ?"), {codice}), 0);
    situazioneclifor::OpzioniElenco o;
    o.Anno = anno;
    o.Clienti = clienti;
    QStringList righe = Report([&](modStampa::FileStampa& f) { situazioneclifor::ScriviElencoContabileCliFor(Contesto::Corrente(), f, o); });
    righe.removeAll(QString());
    QVERIFY(!righe.isEmpty());
    const QStringList totali = righe.last().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QCOMPARE(totali.size(), 6);
    QVERIFY2(Centesimi(totali.at(colonna)) * 100 >= registro, qPrintable(righe.last()));
}

// An invoice billing more than 77,47 euro without VAT (its registration's rows on codes of rate
// 0) carries the 2,00 euro stamp duty, in its client's due dates; the others none.
// The exporter's invoices are such.
void TestDittaEsempio::bolliSenzaIva()
{
    QVERIFY(aperta);
    const QList<QVariantList> fatture = modDatabase::Db().Righe(QStringLiteral(
        "SELECT f.IdDocumento, COALESCE(f.SpeseBolli, 0), "
        "(SELECT COALESCE(SUM(i.Imponibile), 0) FROM PrimanotaIVA i JOIN TabellaIVA t ON t.idTabIVA = i.idTabIVA "
        " WHERE i.idPrimanota = p.idPrimanota AND t.Aliquota = 0), "
        "(SELECT COALESCE(SUM(i.Imponibile + i.ImportoIVA), 0) FROM PrimanotaIVA i WHERE i.idPrimanota = p.idPrimanota), "
        "(SELECT SUM(m.Importo) FROM PrimanotaMovimenti m WHERE m.idPrimanota = p.idPrimanota) "
        "FROM TestataFatture f JOIN PrimanotaDocumenti p ON p.IdDocumento = f.IdDocumento AND p.CreatoDa = 'F_' "
        "WHERE COALESCE(f.TipoDocumento, 'F') <> 'N'"));
    QVERIFY(fatture.size() > 60);
    int conBollo = 0;
    for (const QVariantList& f : fatture) {
        const QByteArray id = f.at(0).toByteArray();
        const bool dovuto = f.at(2).toLongLong() > 774700;
        const qint64 bollo = dovuto ? 20000 : 0;
        QCOMPARE(qRound64(f.at(1).toDouble() * 10000), bollo);
        conBollo += dovuto ? 1 : 0;
        // Outside the VAT rows, in what the client owes.
        QVERIFY2(f.at(4).toLongLong() == f.at(3).toLongLong() + bollo, id.constData());
    }
    QVERIFY(conBollo > 0);
}

// Every stock load comes with its supplier's invoice for the same goods, registered on the
// goods template: the goods bought in the books are what the warehouse received.
void TestDittaEsempio::carichiAcquistati()
{
    QVERIFY(aperta);
    const QList<QVariantList> carichi = modDatabase::Db().Righe(QStringLiteral(
        "SELECT g.IdClifor, g.NDocumento, g.DataDocumento, SUM(g.quantita * g.PrezzoNetto), COUNT(*) FROM GiornaleMagazzino g "
        "WHERE g.idCausale = 1 GROUP BY g.IdClifor, g.NDocumento, g.DataDocumento"));
    QVERIFY(carichi.size() >= 36);
    for (const QVariantList& c : carichi) {
        const qint64 imponibile =
            Valore(QStringLiteral("SELECT SUM(i.Imponibile) FROM PrimanotaIVA i JOIN PrimanotaDocumenti p ON p.idPrimanota = i.idPrimanota "
                                  "WHERE p.TipoIVA = 'A' AND p.IdClifor = ? AND p.NDocumento = ? AND p.DataDocumento = ?"),
                   {c.at(0), c.at(1), c.at(2)});
        // Each row of the invoice rounded to the cent.
        const qint64 merce = qRound64(c.at(3).toDouble() * 10000);
        QVERIFY2(qAbs(imponibile - merce) <= 50 * c.at(4).toLongLong(), qPrintable(c.at(1).toString()));
    }
    const qint64 acquisti = Valore(QStringLiteral("SELECT SUM(ImportoDareEuro - ImportoAvereEuro) FROM GiornaleRighe WHERE idConto = '004.001.001'"));
    const qint64 caricato =
        Valore(QStringLiteral("SELECT CAST(round(SUM(quantita * PrezzoNetto) * 10000) AS INTEGER) FROM GiornaleMagazzino WHERE idCausale = 1"));
    const qint64 righe = Valore(QStringLiteral("SELECT COUNT(*) FROM GiornaleMagazzino WHERE idCausale = 1"));
    QVERIFY2(qAbs(acquisti - caricato) <= 50 * righe, qPrintable(QStringLiteral("%1 %2").arg(acquisti).arg(caricato)));
}

// The goods suppliers sell goods and nothing else; the others (utilities, the adviser, the
// landlord) never goods.
void TestDittaEsempio::acquistiDaOgniFornitore()
{
    QVERIFY(aperta);
    const QString costi = QStringLiteral(
        "SELECT COUNT(*) FROM GiornaleRighe r JOIN GiornaleTestata t ON t.idTestata = r.idTestata JOIN PrimanotaDocumenti p "
        "ON p.idPrimanota = t.idPrimanota JOIN PianoConti c ON c.idConto = r.idConto WHERE p.TipoIVA = 'A' AND c.Tipo = 'CE' "
        "AND (r.idConto = '004.001.001') = (p.IdClifor NOT IN (SELECT IdClifor FROM LinkMagazzinoFornitori))");
    QCOMPARE(Valore(costi), 0);
    for (const char* conto : {"004.001.001", "004.002.001", "004.002.002", "004.002.003"})
        QVERIFY2(Valore(QStringLiteral("SELECT COUNT(*) FROM GiornaleRighe WHERE idConto = ?"), {QString::fromLatin1(conto)}) > 0, conto);
}

// Salaries are paid net; the tax withheld and the contributions owed in a month are paid by the
// F24 of the next one: at the end of the previous year the tax and social accounts hold only
// what December withheld and owed, and none is in credit.
void TestDittaEsempio::tributiVersati()
{
    QVERIFY(aperta);
    const int anno = QDate::currentDate().year() - 1;
    const QString saldo = QStringLiteral("SELECT COALESCE(SUM(r.ImportoAvereEuro - r.ImportoDareEuro), 0) FROM GiornaleRighe r JOIN GiornaleTestata t "
                                         "ON t.idTestata = r.idTestata WHERE r.idConto = ? AND t.DataCompetenza BETWEEN ? AND ?");
    const QString dicembre = QStringLiteral("SELECT COALESCE(SUM(r.ImportoAvereEuro), 0) FROM GiornaleRighe r JOIN GiornaleTestata t "
                                            "ON t.idTestata = r.idTestata WHERE r.idConto = ? AND t.DataCompetenza BETWEEN ? AND ?");
    const QString inizio = QDate(anno, 1, 1).toString(Qt::ISODate), fine = QDate(anno, 12, 31).toString(Qt::ISODate);
    for (const char* conto : {"002.002.002", "002.003.002"}) {
        const QString c = QString::fromLatin1(conto);
        const qint64 dovuto = Valore(dicembre, {c, QDate(anno, 12, 1).toString(Qt::ISODate), fine});
        QVERIFY2(dovuto > 0, conto);
        QCOMPARE(Valore(saldo, {c, inizio, fine}), dovuto);
    }
    QCOMPARE(Valore(saldo, {QStringLiteral("002.003.001"), inizio, fine}), 0);
    // One F24 a month from February: January's has no month before it in the firm. Each on its
    // month's day, never on a day off.
    const QList<QVariantList> f24 = modDatabase::Db().Righe(
        QStringLiteral("SELECT DataCompetenza FROM GiornaleTestata WHERE Descrizione LIKE 'Pagamento F24 %' AND DataCompetenza BETWEEN ? AND ? "
                       "ORDER BY DataCompetenza"),
        {inizio, fine});
    QCOMPARE(f24.size(), 11);
    bool festivo = false;
    for (int mese = 2; mese <= 12; ++mese) {
        QCOMPARE(f24.at(mese - 2).at(0).toDate(), GiornoF24(anno, mese));
        festivo = festivo || QDate(anno, mese, 16).dayOfWeek() > 5;
    }
    // Some year's 16th falls on a week-end: those of the year before are checked moved.
    QVERIFY(festivo || QDate(anno, 1, 16).dayOfWeek() > 5);
    // No tax or social account in credit.
    QCOMPARE(Valore(QStringLiteral("SELECT COUNT(*) FROM (SELECT r.idConto FROM GiornaleRighe r JOIN GiornaleTestata t ON t.idTestata = r.idTestata "
                                   "WHERE (r.idConto LIKE '002.002.%' OR r.idConto LIKE '002.003.%') AND t.DataCompetenza BETWEEN ? AND ? "
                                   "GROUP BY r.idConto HAVING SUM(r.ImportoDareEuro) > SUM(r.ImportoAvereEuro))"),
                    {inizio, fine}),
             0);
}

void TestDittaEsempio::giorniLavorativi_data()
{
    QTest::addColumn<QString>("data");  // the column holding the date
    QTest::addColumn<QString>("da");    // what is dated, with `nome` naming each
    QTest::addColumn<QString>("nome");
    QTest::newRow("fatture") << "Data" << "TestataFatture" << "'fattura ' || Numero || '/' || Anno";
    for (const char* colonna : {"DataCompetenza", "DataArticolo"})
        QTest::addRow("movimenti di banca, %s", colonna)
            << QString::fromLatin1(colonna)
            << "GiornaleTestata WHERE idTestata IN (SELECT idTestata FROM GiornaleRighe WHERE idConto = '001.001.002')"
            << "Descrizione";
}

// Invoices are issued and the bank moves on working days, as the F24 are paid: never on a
// Saturday, a Sunday or a national holiday.
void TestDittaEsempio::giorniLavorativi()
{
    QFETCH(QString, data);
    QFETCH(QString, da);
    QFETCH(QString, nome);
    QVERIFY(aperta);
    // A year has no working day before its first one (1 January is a holiday): what today's year
    // holds until then stays on its day.
    const QDate oggi = QDate::currentDate();
    const QDate lavorativo = generaditta::Lavorativo(QDate(oggi.year(), 1, 1));
    const QDate controllatiFino = oggi < lavorativo ? QDate(oggi.year() - 1, 12, 31) : oggi;
    // Every date read as a day of the week: none is left out of the check.
    const QString sql = QStringLiteral("SELECT %1 || ' del ' || %2, date(%2) FROM %3").arg(nome, data, da);
    const QList<QVariantList> righe = modDatabase::Db().Righe(sql);
    QVERIFY(righe.size() > 20);
    QStringList festivi;
    for (const QVariantList& r : righe) {
        const QDate giorno = QDate::fromString(r.at(1).toString(), Qt::ISODate);
        QVERIFY2(giorno.isValid(), qPrintable(r.at(0).toString()));
        if (giorno <= controllatiFino && !generaditta::GiornoLavorativo(giorno))
            festivi << r.at(0).toString();
    }
    QVERIFY2(festivi.isEmpty(), qPrintable(QStringLiteral("%1 di %2: ").arg(festivi.size()).arg(righe.size())
                                           + festivi.mid(0, 10).join(QStringLiteral("; "))));
}

// A quarterly firm: each quarter past is settled at its end as definitive, its VAT moved from the
// VAT accounts to the treasury's, and what it leaves to pay (with the 1% interest of quarterly
// payers, when at least the minimum of 25,82) is paid by the F24 of the 16th of the second month
// after it (of March for the last quarter); a credit, or a debit below the minimum, goes to the
// next quarter, the next year's first included. The figures from the VAT rows themselves.
void TestDittaEsempio::liquidazioniIva()
{
    QVERIFY(aperta);
    const QDate oggi = QDate::currentDate();
    const auto iso = [](const QDate& d) { return d.toString(Qt::ISODate); };
    // Sales and takings VAT, purchases VAT registered in the period, in 1/10000 euro, each row's
    // deductible share to the cent; credit notes subtract.
    const auto iva = [&](const QDate& dal, const QDate& al, bool vendite) {
        qint64 totale = 0;
        for (const QVariantList& r : modDatabase::Db().Righe(
                 QStringLiteral("SELECT i.ImportoIVA, t.PercDetr, d.NotaAccredito FROM PrimanotaIVA i JOIN PrimanotaDocumenti d "
                                "ON d.idPrimanota = i.idPrimanota JOIN TabellaIVA t ON t.idTabIVA = i.idTabIVA "
                                "WHERE d.DataRegistrazione BETWEEN ? AND ? AND (d.TipoIVA = 'A') = ?"),
                 {iso(dal), iso(al), !vendite})) {
            const qint64 cent = qRound64(r.at(0).toDouble() * r.at(1).toDouble() / 100.0 / 100.0) * 100;
            totale += r.at(2).toString() == QLatin1String("S") ? -cent : cent;
        }
        return totale;
    };
    // The rows of an account in the articles of a day, Dare less Avere; and its balance up to a day.
    const auto movimento = [&](const char* conto, const QDate& data, const QString& descrizione) {
        return Valore(QStringLiteral("SELECT COALESCE(SUM(r.ImportoDareEuro - r.ImportoAvereEuro), 0) FROM GiornaleRighe r JOIN "
                                     "GiornaleTestata t ON t.idTestata = r.idTestata WHERE r.idConto = ? AND t.DataCompetenza = ? "
                                     "AND t.Descrizione LIKE ?"),
                      {QString::fromLatin1(conto), iso(data), descrizione});
    };
    const auto saldo = [&](const char* conto, const QDate& al) {
        return Valore(QStringLiteral("SELECT COALESCE(SUM(r.ImportoDareEuro - r.ImportoAvereEuro), 0) FROM GiornaleRighe r JOIN "
                                     "GiornaleTestata t ON t.idTestata = r.idTestata WHERE r.idConto = ? AND t.DataCompetenza <= ?"),
                      {QString::fromLatin1(conto), iso(al)});
    };
    const auto cent = [](qint64 decimillesimi) { return (decimillesimi + (decimillesimi < 0 ? -50 : 50)) / 100 * 100; };
    static const char* const nomi[] = {"primo", "secondo", "terzo", "quarto"};
    qint64 credito = 0, debito = 0;
    int liquidate = 0, versate = 0, aCredito = 0;
    for (const int anno : {oggi.year() - 1, oggi.year()}) {
        QDate ultima;
        for (int q = 0; q < 4; ++q) {
            const QDate dal(anno, 3 * q + 1, 1), al = dal.addMonths(3).addDays(-1);
            if (al > oggi)
                break;
            const QString trimestre = QStringLiteral("%1 trimestre %2").arg(QLatin1String(nomi[q])).arg(anno);
            const QByteArray nome = trimestre.toUtf8();
            const qint64 vendite = iva(dal, al, true), acquisti = iva(dal, al, false);
            QVERIFY2(vendite > 0 && acquisti > 0, nome.constData());
            // The balance: positive a credit.
            const qint64 s = acquisti - vendite + credito - debito;
            qint64 interessi = 0, versamento = 0;
            credito = debito = 0;
            if (s > 0) {
                credito = s;
                ++aCredito;
            } else {
                interessi = qRound64(-s / 100.0);
                if (-s + interessi < 258200)
                    debito = -s + interessi;
                else
                    versamento = cent(-s + interessi);
            }
            // The settlement's entry, on its last day.
            const QString liquidazione = QStringLiteral("Liquidazione IVA ") + trimestre;
            QCOMPARE(Valore(QStringLiteral("SELECT COUNT(*) FROM GiornaleTestata WHERE Descrizione = ? AND DataCompetenza = ?"),
                            {liquidazione, iso(al)}),
                     1);
            QCOMPARE(movimento("002.002.001", al, liquidazione), vendite);
            QCOMPARE(movimento("001.003.001", al, liquidazione), -acquisti);
            QCOMPARE(movimento("004.004.001", al, liquidazione), cent(interessi));
            QCOMPARE(movimento("002.002.003", al, liquidazione), acquisti - vendite - cent(interessi));
            // The VAT accounts are closed by it.
            QCOMPARE(saldo("002.002.001", al), 0);
            QCOMPARE(saldo("001.003.001", al), 0);
            ++liquidate;
            ultima = al;
            // Its F24, on its day when that has come.
            const QDate giorno = q == 3 ? GiornoF24(anno + 1, 3) : GiornoF24(anno, 3 * q + 5);
            const QString f24 = QStringLiteral("Pagamento F24 di % e IVA ") + trimestre;
            QCOMPARE(Valore(QStringLiteral("SELECT COUNT(*) FROM GiornaleTestata WHERE Descrizione LIKE ?"), {f24}),
                     versamento > 0 && giorno <= oggi ? 1 : 0);
            if (versamento > 0 && giorno <= oggi) {
                QCOMPARE(movimento("002.002.003", giorno, f24), versamento);
                // Paid from the bank with the rest of the form.
                QCOMPARE(-movimento("001.001.002", giorno, f24), movimento("002.002.002", giorno, f24) + movimento("002.003.002", giorno, f24)
                                                                     + versamento);
                QCOMPARE(saldo("002.002.003", giorno), 0);
                ++versate;
            } else {
                QCOMPARE(saldo("002.002.003", al), -(versamento + debito - credito));
            }
        }
        // The last definitive settlement of the year and what it carries.
        const QList<QVariantList> esercizio = modDatabase::Db().Righe(
            QStringLiteral("SELECT UltimaStampaLiquidazioneIVA, CreditoPrec, DebitoPrec, ArrotPrec FROM EserciziIVA WHERE Anno = ?"), {anno});
        QCOMPARE(esercizio.size(), 1);
        QCOMPARE(esercizio.first().at(0).toString().left(10), ultima.isValid() ? iso(ultima) : QString());
        if (ultima.isValid()) {
            QCOMPARE(esercizio.first().at(1).toLongLong(), credito);
            QCOMPARE(esercizio.first().at(2).toLongLong(), debito);
            QCOMPARE(esercizio.first().at(3).toLongLong(), 0);
        }
    }
    QVERIFY(liquidate >= 4);
    QVERIFY(versate >= 2);
}

// Every party's VAT number, and the firm's, is one the program's check accepts, given by an
// office in use: the eighth to the tenth digit 001 to 100, 120, 121, 888 or 999.
void TestDittaEsempio::partiteIvaValide()
{
    QVERIFY(aperta);
    const QList<QVariantList> partite = modDatabase::Db().Righe(QStringLiteral(
        "SELECT nomeAbituale, COALESCE(PartitaIVA, '') FROM CliFor UNION ALL SELECT RagioneSociale1, COALESCE(PartitaIVA, '') FROM DatiAzienda"));
    QCOMPARE(partite.size(), 27);
    QSet<QString> diverse;
    for (const QVariantList& p : partite) {
        const QString partita = p.at(1).toString();
        const QByteArray nome = (p.at(0).toString() + QLatin1Char(' ') + partita).toUtf8();
        QVERIFY2(modTesto::PartitaIvaValida(partita), nome.constData());
        const int ufficio = partita.mid(7, 3).toInt();
        QVERIFY2((ufficio >= 1 && ufficio <= 100) || ufficio == 120 || ufficio == 121 || ufficio == 888 || ufficio == 999, nome.constData());
        diverse.insert(partita);
    }
    // The reverse-charge client is the firm itself; every other party has its own.
    QCOMPARE(diverse.size(), partite.size() - 1);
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
