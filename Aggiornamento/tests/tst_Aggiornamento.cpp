// Every database of an installation folder: which ones, in what order, each one on its own, and
// a database killed in the middle of its alignment.
#include <QtTest>

#include "Aggiornamento/modAggiornamento.h"
#include "DittaVecchia.h"
#include "Fixture.h"
#include "ProvaUccisioni.h"
#include "core/modDatabase.h"
#include "platform/Database.h"

using namespace dittavecchia;
using db::Connessione;

class TestAggiornamento : public QObject {
    Q_OBJECT

private slots:
    void archiviDellaCartella();
    void ogniArchivioPerConto();
    void modelloNonScrivibile();
    void resocontoDiOgniArchivio();
    void senzaAziende();
    void uccisoAMeta();
};

void TestAggiornamento::archiviDellaCartella()
{
    AmbienteTest amb;
    QTemporaryDir fuori;
    const QDir p(amb.Programma());
    QFile::copy(AmbienteTest::Modello(), p.filePath(QStringLiteral("Brevix.mdb")));
    amb.CreaDitta(QStringLiteral("Zeta"));
    amb.CreaDitta(QStringLiteral("Alfa"));
    p.mkpath(QStringLiteral("AZ_Vuota"));                                   // without a database
    p.mkpath(QStringLiteral("az_minuscola"));
    QFile::copy(AmbienteTest::Modello(), p.filePath(QStringLiteral("az_minuscola/Brevix.mdb")));
    QFile::copy(AmbienteTest::Modello(), fuori.filePath(QStringLiteral("Brevix.mdb")));
    QVERIFY(QFile::link(fuori.path(), p.filePath(QStringLiteral("AZ_Fuori"))));  // a link leading outside
    p.mkpath(QStringLiteral("AZ_Collegata"));
    QVERIFY(QFile::link(fuori.filePath(QStringLiteral("Brevix.mdb")), p.filePath(QStringLiteral("AZ_Collegata/Brevix.mdb"))));
    QCOMPARE(modAggiornamento::ArchiviDaAggiornare(amb.Programma() + QLatin1Char('/')),
             (QStringList{QStringLiteral("Brevix.mdb"), QStringLiteral("MDB_Vuoto/Brevix.mdb"), QStringLiteral("AZ_Alfa/Brevix.mdb"),
                          QStringLiteral("AZ_Zeta/Brevix.mdb")}));
}

// A firm in use and a firm of a newer version are left as they were; the rest are aligned; the
// template the update wrote is gone at the end, and a stale one did not count.
void TestAggiornamento::ogniArchivioPerConto()
{
    AmbienteTest amb;
    const QDir p(amb.Programma());
    const QString cartella = amb.Programma() + QLatin1Char('/');
    for (const char* n : {"Alfa", "Beta", "Gamma", "Delta"})
        Rendi(amb.CreaDitta(QString::fromLatin1(n)) + QStringLiteral("/Brevix.mdb"));
    {
        Connessione c(p.filePath(QStringLiteral("AZ_Delta/Brevix.mdb")));
        c.Esegui(QStringLiteral("PRAGMA user_version = %1").arg(Schema::Versione() + 1));
    }
    Rendi(p.filePath(QStringLiteral("MDB_Vuoto/Brevix.mdb")));
    {
        QFile vecchio(p.filePath(modAggiornamento::NomeModello()));
        QVERIFY(vecchio.open(QIODevice::WriteOnly));
        vecchio.write("non un archivio");
    }
    const QString occupata = p.filePath(QStringLiteral("AZ_Beta/Brevix.mdb"));
    Connessione altroUtente(occupata);
    const QByteArray primaBeta = LeggiFile(occupata);
    const QByteArray primaDelta = LeggiFile(p.filePath(QStringLiteral("AZ_Delta/Brevix.mdb")));

    const modAggiornamento::Resoconto r = modAggiornamento::AggiornaArchivi(cartella);
    QCOMPARE(r.errore, QString());
    QVERIFY(!QFile::exists(p.filePath(modAggiornamento::NomeModello())));
    QStringList archivi;
    for (const auto& a : r.archivi) archivi << a.archivio + (a.aggiornato ? QStringLiteral(" si") : QStringLiteral(" no"));
    QCOMPARE(archivi, (QStringList{QStringLiteral("MDB_Vuoto/Brevix.mdb si"), QStringLiteral("AZ_Alfa/Brevix.mdb si"),
                                   QStringLiteral("AZ_Beta/Brevix.mdb no"), QStringLiteral("AZ_Delta/Brevix.mdb no"),
                                   QStringLiteral("AZ_Gamma/Brevix.mdb si")}));
    QVERIFY(r.ConErrori());
    QVERIFY(LeggiFile(occupata) == primaBeta);
    QVERIFY(LeggiFile(p.filePath(QStringLiteral("AZ_Delta/Brevix.mdb"))) == primaDelta);
    for (const char* a : {"MDB_Vuoto/Brevix.mdb", "AZ_Alfa/Brevix.mdb", "AZ_Gamma/Brevix.mdb"}) {
        Connessione c(p.filePath(QString::fromLatin1(a)));
        QCOMPARE(modDatabase::MancantiNellaStruttura(c), QStringList());
    }
    const QString testo = modAggiornamento::TestoResoconto(r);
    QVERIFY2(testo.contains(QStringLiteral("AZ_Beta/Brevix.mdb: non aggiornato. ") + db::DescrizioneErrore(db::ErrUsoEsclusivo)),
             qPrintable(testo));
    QVERIFY(testo.contains(QStringLiteral("AZ_Delta/Brevix.mdb: non aggiornato. La versione di Brevix contabilità presente sul "
                                          "computer è più recente")));
    // The orphan each aligned older firm already had is told.
    QVERIFY(testo.contains(QStringLiteral("AZ_Alfa/Brevix.mdb: aggiornato.\r\nRighe senza la riga")));
}

// The closing notice names each firm and what was done to it, firms first: an older one
// aligned, a current one already aligned; run again, every one already aligned.
void TestAggiornamento::resocontoDiOgniArchivio()
{
    AmbienteTest amb;
    const QDir p(amb.Programma());
    const QString cartella = amb.Programma() + QLatin1Char('/');
    Rendi(amb.CreaDitta(QStringLiteral("Alfa")) + QStringLiteral("/Brevix.mdb"));
    amb.CreaDitta(QStringLiteral("Beta"));
    const QString allineato = QStringLiteral(": già aggiornato, nessuna modifica.");
    QString testo = modAggiornamento::TestoResoconto(modAggiornamento::AggiornaArchivi(cartella));
    // Alfa's orphan rows, there before the update, are told under it.
    QVERIFY2(testo.contains(QStringLiteral("\r\n\r\nAZ_Alfa/Brevix.mdb: aggiornato.\r\nRighe senza la riga")), qPrintable(testo));
    QVERIFY2(testo.contains(QStringLiteral("\r\n\r\nAZ_Beta/Brevix.mdb") + allineato), qPrintable(testo));
    QVERIFY2(testo.indexOf(QStringLiteral("AZ_Beta")) < testo.indexOf(QStringLiteral("MDB_Vuoto/Brevix.mdb")), qPrintable(testo));
    testo = modAggiornamento::TestoResoconto(modAggiornamento::AggiornaArchivi(cartella));
    QVERIFY2(testo.startsWith(QStringLiteral("Aggiornamento terminato\r\n\r\nAZ_Alfa/Brevix.mdb") + allineato), qPrintable(testo));
    for (const char* a : {"AZ_Beta/Brevix.mdb", "MDB_Vuoto/Brevix.mdb"})
        QVERIFY2(testo.contains(QStringLiteral("\r\n\r\n") + QString::fromLatin1(a) + allineato), qPrintable(testo));
    QVERIFY2(!testo.contains(QStringLiteral(": aggiornato.")), qPrintable(testo));
}

// A folder without firms says so.
void TestAggiornamento::senzaAziende()
{
    AmbienteTest amb;
    const QString testo = modAggiornamento::TestoResoconto(modAggiornamento::AggiornaArchivi(amb.Programma() + QLatin1Char('/')));
    QVERIFY2(testo.contains(QStringLiteral("Nessuna azienda trovata nella cartella di installazione.")), qPrintable(testo));
}

// The template cannot be written (its name is taken by a folder the update may not remove):
// nothing is touched.
void TestAggiornamento::modelloNonScrivibile()
{
    AmbienteTest amb;
    const QString ditta = amb.CreaDitta(QStringLiteral("Alfa")) + QStringLiteral("/Brevix.mdb");
    Rendi(ditta);
    const QByteArray prima = LeggiFile(ditta);
    QVERIFY(QDir(amb.Programma()).mkpath(modAggiornamento::NomeModello() + QStringLiteral("/dentro")));
    const modAggiornamento::Resoconto r = modAggiornamento::AggiornaArchivi(amb.Programma() + QLatin1Char('/'));
    QVERIFY2(r.errore.startsWith(QStringLiteral("Impossibile scrivere il modello degli archivi")), qPrintable(r.errore));
    QVERIFY(r.ConErrori());
    QVERIFY(r.archivi.isEmpty());
    QVERIFY(LeggiFile(ditta) == prima);
}

// Killed at any moment of its alignment, the firm is wholly the old one or wholly the aligned
// one, sound, with the orphans it had.
void TestAggiornamento::uccisoAMeta()
{
    AmbienteTest amb;
    const QString file = amb.CreaDitta(QStringLiteral("Grande")) + QStringLiteral("/Brevix.mdb");
    Rendi(file, Dati{1500});
    const QString vecchio = amb.ProgrammaFile(QStringLiteral("vecchia.mdb"));
    QVERIFY(QFile::copy(file, vecchio));
    const QByteArray impVecchia = Impronta(file);
    const modAllineamento::Catalogo modello = Modello();
    const auto orfani = [&] {
        Connessione c(file);
        QStringList o;
        for (const modDatabase::Orfani& x : modDatabase::OrfaniRelazioni(c)) o << x.relazione + QString::number(x.righe);
        return o;
    };
    const QStringList orfaniPrima = orfani();
    QCOMPARE(orfaniPrima.size(), 1);
    QByteArray impAllineata;

    ProvaUccisioni prova(5101);
    prova.senzaApertura = true;
    prova.Esegui(
        30,
        [&] {
            const modAggiornamento::EsitoArchivio e = modAggiornamento::AggiornaDatabase(file, modello);
            QVERIFY2(e.aggiornato, qPrintable(e.motivo));
        },
        [&] {
            {
                Connessione c(file);
                QCOMPARE(c.Valore(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
            }
            QCOMPARE(orfani(), orfaniPrima);
            const QByteArray imp = Impronta(file);
            if (impAllineata.isEmpty()) {
                QVERIFY(imp != impVecchia);
                impAllineata = imp;
            }
            QVERIFY2(imp == impVecchia || imp == impAllineata, "neither the old firm nor the aligned one");
        },
        [&] {
            QFile::remove(file);
            QVERIFY(QFile::copy(vecchio, file));
            QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        });
    QVERIFY(prova.uccisi > 0);
}

QTEST_GUILESS_MAIN(TestAggiornamento)
#include "tst_Aggiornamento.moc"
