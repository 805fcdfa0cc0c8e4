// The entry templates list through a report job: "&Elenco causali" of the templates browse
// prints it on the current printer in the normal list font without asking for a printer; the
// job's routines on the program's own reports: an unknown report, the viewer, a job with no
// font, and a destination neither printer nor screen, refused while the program goes on.
#include <QtTest>

#include <QAction>
#include <QTemporaryDir>

#include "DatiProva.h"
#include "FinestreModali.h"
#include "Fixture.h"
#include "accounting/frmBrModelliPrimanota.h"
#include "core/StackParametri.h"
#include "core/modDatabase.h"
#include "core/modMessaggi.h"
#include "core/modOpzioni.h"
#include "core/modReport.h"
#include "core/modStampa.h"
#include "core/tests/ui/StampeCatturate.h"
#include "core/ui/ProceduraReport.h"
#include "core/ui/ReportProprio.h"
#include "platform/Database.h"
#include "platform/Stampante.h"
#include "platform/ui/Modale.h"
#include "platform/ui/StampanteCorrente.h"

namespace {

// Builds the job the tests hand to EseguiReport. The defaults go in first, because the setters
// then change only their own part. Destination 1 ends up as a print job and 0 as a viewer file.
// The result of ImpostaDestinazioneStampa is dropped here, so pass only those two values.
modReport::LavoroReport Causali(int destinazione)
{
    modReport::LavoroReport l;
    modReport::InizializzaReport(l);
    modReport::ImpostaReport(l, QStringLiteral("caus prim ele.rpt"));
    modReport::ImpostaDestinazioneStampa(l, destinazione);
    // The value carries its own quotes because it is a formula and not plain text: 'ROSSI SRL'
    // comes out in the heading without them.
    modReport::AggiungiFormula(l, QStringLiteral("NomeCliente"), QStringLiteral("'ROSSI SRL'"));
    return l;
}

}  // namespace

// Each test reads three places: amb->messaggi for what the user was told, stampe->lavori for
// printed jobs and stampe->anteprime for texts sent to the viewer. A refused report must leave
// both lists of stampe empty.
class tst_ReportCausali : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(QLatin1String("This plugin does not support")); }
    void init()
    {
        amb = std::make_unique<AmbienteTest>();
        amb->EntraInDitta(QStringLiteral("Causali"));
        modDatabase::ApriDatabase();
        // The options are global and the tests overwrite the fonts in them without putting them
        // back, so each test starts again from the defaults.
        OpzioniProgramma = modOpzioni::OpzioniPredefinite();
        OpzioniProgramma.SceltaAutomaticaCarattereCompresso = false;
        // The job prints on the current printer: the printer window must not appear.
        OpzioniProgramma.ChiedereStampanteDaUsarePerElenchi = true;
        // Fixed because the report heading prints this date: the tests expect 20/03/2024.
        DatiSessione.DataDiLavoro = QDate(2024, 3, 20);
        modDatabase::Db().Esegui(QStringLiteral("UPDATE DatiAzienda SET RagioneSociale1 = 'BREVIX SRL', RagioneSociale2 = ''"));
        // The part after the bar is bound first, as Descrizione, and the part before it second, as
        // TipoIVA: "A|ACQUISTI" stores ACQUISTI with type A. The printed rows number the two
        // templates 1 and 2 in this order.
        for (const char* r : {"A|ACQUISTI", "N|GIROCONTO"})
            modDatabase::Db().Esegui(QStringLiteral("INSERT INTO ModelliTestata (Descrizione, TipoIVA, TipoIVARiferimento, Scadenze, NotaAccredito) "
                                                    "VALUES (?, ?, 'N', 'N', 'N')"),
                                     {QString::fromLatin1(r).section(u'|', 1), QString::fromLatin1(r).section(u'|', 0, 0)});
        stampe = std::make_unique<StampeCatturate>();
    }
    void cleanup()
    {
        // Taken down in the reverse order of init(): the capture goes before the environment it
        // was set up in.
        stampe.reset();
        amb.reset();
    }

    void dalleCausali_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("riga");
        // The two rows push different types yet expect the same first line, so the type must not
        // filter the printed list.
        QTest::newRow("con iva") << "I" << "     1 ACQUISTI";
        QTest::newRow("senza iva") << "N" << "     1 ACQUISTI";
    }
    void dalleCausali()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, riga);
        OpzioniProgramma.CarattereNormaleElenchi = CarattereStampa{QStringLiteral("Arial"), 9, true};
        // The browse takes the type from the parameter stack and not as an argument, so it has to
        // be there before the window is created.
        StackParametri::Push(tipo);
        frmBrModelliPrimanota br;
        int finestre = 0;
        // Counts and rejects each modal window, so an unwanted one shows up as a failed count
        // instead of blocking the run.
        const Modale::Gestore prima = Modale::ImpostaGestore([&](QDialog* d) {
            ++finestre;
            d->reject();
            return int(QDialog::Rejected);
        });
        br.findChild<QAction*>(QStringLiteral("mnuStampa"))->trigger();
        // Put back before the first check: a failing QCOMPARE returns at once and would leave a
        // handler that refers to dead locals.
        Modale::ImpostaGestore(prima);
        QCOMPARE(finestre, 0);
        QVERIFY2(amb->messaggi.Testi().isEmpty(), qPrintable(amb->messaggi.Testi().join(u'|')));
        QCOMPARE(stampe->lavori.size(), 1);
        const QStringList& t = stampe->lavori.at(0).testi;
        // The name takes 10 characters and 65 spaces follow, so the date starts at column 75.
        // value() gives an empty string past the end, so a short page fails the comparison instead
        // of asserting.
        QCOMPARE(t.value(0).trimmed(), QStringLiteral("BREVIX SRL") + QString(65, u' ') + QStringLiteral("20/03/2024"));
        // 35 spaces, 14 characters of title and 28 spaces put the page slot at column 77; it ends
        // at column 85, as the date above does.
        QCOMPARE(t.value(2), QString(35, u' ') + QStringLiteral("ELENCO CAUSALI") + QString(28, u' ') + QStringLiteral("Pag.   1"));
        // Every template, whatever the browse lists.
        QVERIFY(t.value(6).startsWith(riga));
        QVERIFY(t.value(7).startsWith(QStringLiteral("     2 GIROCONTO")));
        QVERIFY(stampe->lavori.at(0).Caratteri().contains(Stampante::Carattere({QStringLiteral("Arial"), 9, true, false})));
        QVERIFY(stampe->anteprime.isEmpty());
    }

    void reportSconosciuto()
    {
        modReport::LavoroReport l = Causali(1);
        modReport::ImpostaReport(l, QStringLiteral("elenco clienti.rpt"));
        // The refusal is a false result plus one message naming the report file; neither a print
        // job nor a viewer file may have been started.
        QVERIFY(!ReportProprio::EseguiReport(nullptr, l));
        QCOMPARE(amb->messaggi.Testi(), QStringList{QStringLiteral("Errore aprendo il report: elenco clienti.rpt")});
        QVERIFY(stampe->lavori.isEmpty());
        QVERIFY(stampe->anteprime.isEmpty());
    }

    // The viewer gets the report file, without the page slot.
    void video()
    {
        QVERIFY(ReportProprio::EseguiReport(nullptr, Causali(0)));
        QCOMPARE(stampe->anteprime.size(), 1);
        const QStringList righe = stampe->anteprime.at(0).split(QStringLiteral("\r\n"));
        // The name comes from the NomeCliente formula. It is one character shorter than BREVIX
        // SRL, so 66 spaces keep the date at column 75.
        QCOMPARE(righe.value(0), QStringLiteral("ROSSI SRL") + QString(66, u' ') + QStringLiteral("20/03/2024"));
        QCOMPARE(righe.value(2), QString(35, u' ') + QStringLiteral("ELENCO CAUSALI"));
        QVERIFY(stampe->lavori.isEmpty());
    }

    // No font given: the report's own, the compressed list font.
    void senzaCarattere()
    {
        OpzioniProgramma.CarattereCompressoElenchi = CarattereStampa{QStringLiteral("Courier New"), 7, false};
        QVERIFY(ReportProprio::EseguiReport(nullptr, Causali(1)));
        QCOMPARE(stampe->lavori.size(), 1);
        QVERIFY(stampe->lavori.at(0).Caratteri().contains(Stampante::Carattere({QStringLiteral("Courier New"), 7, false, false})));
    }

    // A destination neither printer nor screen: the internal error's message, nothing printed,
    // and the program goes on.
    void destinazioneNonValida()
    {
        modReport::LavoroReport l = Causali(1);
        // The setter reports a bad value by returning the error text and shows nothing itself;
        // showing it is left to the caller.
        const std::optional<QString> errore = modReport::ImpostaDestinazioneStampa(l, 2);
        QVERIFY(errore);
        try {
            modMessaggi::SegnalaErroreInterno(*errore);
            // Running the job after the refused destination must fail without a second message:
            // the list compared below holds just one.
            QVERIFY(!ReportProprio::EseguiReport(nullptr, l));
        } catch (const Messaggi::ProgrammaTerminato&) {
            QFAIL("the program ended");
        }
        QCOMPARE(amb->messaggi.Testi(), QStringList{QStringLiteral("Errore interno: Destinazione di stampa non valida")});
        QVERIFY(stampe->lavori.isEmpty());
        QVERIFY(stampe->anteprime.isEmpty());
    }

private:
    // Declared before stampe, so that it is destroyed after it even without cleanup().
    std::unique_ptr<AmbienteTest> amb;
    std::unique_ptr<StampeCatturate> stampe;
};

QTEST_MAIN(tst_ReportCausali)
#include "tst_ReportCausali.moc"
