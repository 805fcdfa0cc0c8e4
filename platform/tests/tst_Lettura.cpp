// A read of several statements that must agree: one state of the file for all of them, another
// user's commit held off until it ends (waited for, not refused, while the read is shorter than
// the lock wait), nothing added inside a unit of work.
#include <QtTest>

#include "Fixture.h"
#include "platform/Database.h"
#include "platform/Lettura.h"

using namespace db;

namespace {

struct DueUtenti {
    AmbienteTest amb;
    std::unique_ptr<Connessione> lettore;
    std::unique_ptr<Connessione> scrittore;
    DueUtenti()
    {
        const QString file = amb.CreaDitta(QStringLiteral("Lettura")) + QStringLiteral("/Brevix.mdb");
        lettore = std::make_unique<Connessione>(file);
        lettore->Esegui(QStringLiteral("CREATE TABLE R (id INTEGER PRIMARY KEY, importo INTEGER)"));
        lettore->Esegui(QStringLiteral("INSERT INTO R (importo) VALUES (10), (20)"));
        scrittore = std::make_unique<Connessione>(file);
    }
    int Somma() { return lettore->Valore(QStringLiteral("SELECT SUM(importo) FROM R")).toInt(); }
    int Righe() { return lettore->Valore(QStringLiteral("SELECT COUNT(*) FROM R")).toInt(); }
};

}  // namespace

class TestLettura : public QObject {
    Q_OBJECT

private slots:
    void unoStatoPerTutteLeIstruzioni();
    void salvataggioAttendeLaFine();
    void dentroUnaTransazioneNonAggiunge();
};

// Another user's commit cannot land between two statements of the read: it waits the whole
// lock wait and is refused, the transaction still open; once the read ends it goes through.
void TestLettura::unoStatoPerTutteLeIstruzioni()
{
    DueUtenti d;
    {
        Lettura lettura(*d.lettore);
        QCOMPARE(d.Somma(), 30);
        Transazione t(*d.scrittore);
        d.scrittore->Esegui(QStringLiteral("INSERT INTO R (importo) VALUES (5)"));
        BloccoPerUnPo attesa(AttesaBlocchi * 2, {});
        try {
            t.Conferma();
            QFAIL("commit landed inside the read");
        } catch (const ErroreDb& e) {
            QCOMPARE(e.numero(), int(ErrSalvataggioBloccato));
        }
        QCOMPARE(attesa.attesa, AttesaBlocchi);
        QCOMPARE(d.Righe(), 2);
        QCOMPARE(d.Somma(), 30);
        lettura.Chiudi();
        t.Conferma();
    }
    QCOMPARE(d.Somma(), 35);
}

// A read shorter than the lock wait: the save made meanwhile waits for its end and succeeds.
void TestLettura::salvataggioAttendeLaFine()
{
    DueUtenti d;
    auto lettura = std::make_unique<Lettura>(*d.lettore);
    QCOMPARE(d.Somma(), 30);
    Transazione t(*d.scrittore);
    d.scrittore->Esegui(QStringLiteral("UPDATE R SET importo = 15 WHERE importo = 10"));
    int somma = 0;
    BloccoPerUnPo attesa(AttesaBlocchi / 2, [&] {
        somma = d.Somma();  // the read's last statement, in its state
        lettura.reset();
    });
    t.Conferma();
    QVERIFY2(attesa.attesa >= AttesaBlocchi / 2 && attesa.attesa < AttesaBlocchi, qPrintable(QString::number(attesa.attesa)));
    QCOMPARE(somma, 30);
    QCOMPARE(d.Somma(), 35);
}

void TestLettura::dentroUnaTransazioneNonAggiunge()
{
    DueUtenti d;
    Transazione t(*d.lettore);
    d.lettore->Esegui(QStringLiteral("INSERT INTO R (importo) VALUES (1)"));
    {
        Lettura lettura(*d.lettore);
        QCOMPARE(d.Somma(), 31);
    }
    QVERIFY(d.lettore->InTransazione());
    t.Conferma();
    QCOMPARE(d.Somma(), 31);
    // And a read within a read ends nothing: the outer one still holds its state.
    Lettura esterna(*d.lettore);
    { Lettura interna(*d.lettore); }
    QCOMPARE(d.Somma(), 31);
    Transazione altra(*d.scrittore);
    d.scrittore->Esegui(QStringLiteral("INSERT INTO R (importo) VALUES (1)"));
    BloccoPerUnPo attesa(AttesaBlocchi * 2, {});
    try {
        altra.Conferma();
        QFAIL("commit landed inside the outer read");
    } catch (const ErroreDb& e) {
        QCOMPARE(e.numero(), int(ErrSalvataggioBloccato));
    }
}

QTEST_GUILESS_MAIN(TestLettura)
#include "tst_Lettura.moc"
