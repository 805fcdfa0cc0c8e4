// The backup reminder: when it is due, counted in days from the last backup or the installation.
#include <QtTest>

#include "Fixture.h"
#include "core/modOpzioni.h"
#include "core/modSollecitoCopie.h"
#include "platform/Registro.h"

class TestSollecitoCopie : public QObject {
    Q_OBJECT

private slots:
    void dovuto_data();
    void dovuto();
    void dataInstallazione_data();
    void dataInstallazione();
};

// Each row gives its dates as days before a fixed today, with -1 for a date that isn't there.
void TestSollecitoCopie::dovuto_data()
{
    QTest::addColumn<bool>("attivo");
    QTest::addColumn<int>("giorni");
    QTest::addColumn<int>("ultimoBackup");     // days ago; -1 none
    QTest::addColumn<int>("installazione");    // days ago; -1 none
    QTest::addColumn<int>("ultimoSollecito");  // days ago; -1 none
    QTest::addColumn<bool>("dovuto");
    QTest::newRow("20 giorni, soglia 15") << true << 15 << 20 << -1 << -1 << true;
    // The threshold is included: with a limit of 15, the reminder is due on day 15 and not on day
    // 14.
    QTest::newRow("15 giorni, soglia 15") << true << 15 << 15 << -1 << -1 << true;
    QTest::newRow("14 giorni") << true << 15 << 14 << -1 << -1 << false;
    QTest::newRow("10 giorni") << true << 15 << 10 << -1 << -1 << false;
    // At most one reminder a day: one given today silences it, and one given yesterday, as in the
    // next row, does not.
    QTest::newRow("già sollecitato oggi") << true << 15 << 20 << -1 << 0 << false;
    QTest::newRow("sollecitato ieri") << true << 15 << 20 << -1 << 1 << true;
    QTest::newRow("opzione spenta") << false << 15 << 20 << -1 << -1 << false;
    // Zero days turns the reminder off; it does not mean that one is always due.
    QTest::newRow("zero giorni") << true << 0 << 20 << -1 << -1 << false;
    QTest::newRow("senza backup: installazione") << true << 15 << -1 << 30 << -1 << true;
    QTest::newRow("installazione recente") << true << 15 << -1 << 3 << -1 << false;
    // The installation date counts only when there is no backup. Here 300 days would be enough,
    // but the backup is 2 days old.
    QTest::newRow("il backup conta più dell'installazione") << true << 15 << 2 << 300 << -1 << false;
    // Without either date there is nothing to count from, so no reminder is due.
    QTest::newRow("nessuna data") << true << 15 << -1 << -1 << -1 << false;
}

void TestSollecitoCopie::dovuto()
{
    QFETCH(bool, attivo);
    QFETCH(int, giorni);
    QFETCH(int, ultimoBackup);
    QFETCH(int, installazione);
    QFETCH(int, ultimoSollecito);
    QFETCH(bool, dovuto);
    AmbienteTest amb;
    // Today is fixed and passed in, so the rows don't depend on the clock.
    const QDate oggi(2026, 12, 14);
    if (installazione >= 0)
        Registro::Scrivi(QStringLiteral("Installazione"), QStringLiteral("Data"),
                         oggi.addDays(-installazione).toString(QStringLiteral("dd/MM/yyyy")));
    OpzioniProgrammaT o;
    o.SollecitareEsecuzioneCopie = attivo;
    o.SollecitareEsecuzioneCopieDopoGiorni = qint16(giorni);
    // For -1 the date keeps the value of a new OpzioniProgrammaT, which stands for no backup made.
    if (ultimoBackup >= 0)
        o.DataUltimoBackup = oggi.addDays(-ultimoBackup);
    if (ultimoSollecito >= 0)
        o.DataUltimoSollecitoBackup = oggi.addDays(-ultimoSollecito);
    QCOMPARE(modSollecitoCopie::SollecitoDovuto(o, oggi), dovuto);
}

void TestSollecitoCopie::dataInstallazione_data()
{
    QTest::addColumn<QString>("profilo");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QDate>("data");
    // The day comes first: 01/02/2025 is the first of February.
    QTest::newRow("data") << QString() << "01/02/2025" << QDate(2025, 2, 1);
    QTest::newRow("vuota") << QString() << "" << QDate();
    // A day that doesn't exist gives a null date; it is not moved on into March.
    QTest::newRow("non valida") << QString() << "31/02/2025" << QDate();
    QTest::newRow("testo") << QString() << "ieri" << QDate();
    // Kept under "Brevix" whatever the profile.
    QTest::newRow("con un profilo") << QStringLiteral("Sede") << "01/02/2025" << QDate(2025, 2, 1);
}

void TestSollecitoCopie::dataInstallazione()
{
    QFETCH(QString, profilo);
    QFETCH(QString, testo);
    QFETCH(QDate, data);
    AmbienteTest amb;
    // Written before the profile is set and read after it, so the last row shows that the profile
    // does not change where the date is looked up.
    Registro::Scrivi(QStringLiteral("Installazione"), QStringLiteral("Data"), testo);
    Registro::ImpostaApplicazione(profilo);
    QCOMPARE(modSollecitoCopie::DataInstallazione(), data);
    // The profile is set through a static call and outlives this function, so it is put back for
    // the rows and tests that follow.
    Registro::ImpostaApplicazione(QString());
}

QTEST_GUILESS_MAIN(TestSollecitoCopie)
#include "tst_modSollecitoCopie.moc"
