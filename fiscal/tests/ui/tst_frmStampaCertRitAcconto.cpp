// The withholding certificates window: what it proposes, its checks, the supplier and account
// boxes, the run and its notices, and the account kept when the window closes.
#include <QtTest>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "FinestreModali.h"
#include "core/modOpzioni.h"
#include "core/ui/DateGiornoMeseUD.h"
#include "core/ui/ProceduraReport.h"
#include "fiscal/frmStampaCertRitAcconto.h"
#include "fiscal/tests/DittaIVA.h"
#include "platform/Stampante.h"

using namespace dittaiva;

namespace {

// Print job that hands over the text of its first page when it is destroyed, the last moment at
// which the pages are still there to read.
class Spia : public StampanteRegistrata {
public:
    explicit Spia(QStringList& testi) : m_testi(testi) {}
    ~Spia() override
    {
        // An unfinished job adds nothing, so an empty list means that no certificate was
        // completed.
        if (finito)
            m_testi << Testi(1).join(QLatin1Char('\n'));
    }

private:
    // Belongs to the test object, which outlives the jobs; the destructor writes to it.
    QStringList& m_testi;
};

// The box is left, as when the focus moves on.
void Lascia(QWidget* casella)
{
    // The event is sent straight to the box, so its leaving code runs even if the window is not
    // active. The focus itself does not move.
    QFocusEvent uscita(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(casella, &uscita);
}

}  // namespace

// QtTest calls init before each test and cleanup after it, also when the test failed, so the tests
// share no company, options or printed text.
class TestFrmStampaCertRitAcconto : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(QLatin1String("This plugin does not support")); }
    void init();
    void cleanup();

    void apertura();
    void controlli_data();
    void controlli();
    void fornitoreNonSoggetto();
    void stampa();
    void contoSalvatoAllaChiusura();

private:
    std::unique_ptr<Ditta> d;
    QStringList certificati;
    // Supplier subject to withholding, created by init and invoiced by stampa.
    qint32 studio = 0;
    // Factory found in place by init, put back by cleanup.
    ProceduraReport::FabbricaLavoro fabbricaPrima;
};

void TestFrmStampaCertRitAcconto::init()
{
    d = std::make_unique<Ditta>();
    // The window takes no company as argument, so the company must be open in the context before a
    // window is built.
    d->ApriNelContesto();
    OpzioniProgramma = modOpzioni::OpzioniPredefinite();
    certificati.clear();
    // From here on a report gets a Spia in place of a real printer job.
    fabbricaPrima = ProceduraReport::ImpostaFabbricaLavoro([this](const QString&) { return std::make_unique<Spia>(certificati); });
    // Two accounts are needed: the first is the one stored for the company, the second the one
    // contoSalvatoAllaChiusura changes to.
    for (const char* conto : {"003.002.001", "003.002.002"})
        d->Esegui(QStringLiteral("INSERT INTO PianoConti (idConto, Descrizione, ClienteFornitore, Tipo) VALUES (?, ?, 'A', 'SP')"),
                  {QString::fromLatin1(conto), QStringLiteral("Ritenute ") + QLatin1String(conto)});
    d->Esegui(QStringLiteral("UPDATE DatiAzienda SET idContoRDA = '003.002.001'"));
    studio = d->Inserisci(QStringLiteral("INSERT INTO CliFor (nomeAbituale, RagioneSociale1, ClienteOFornitore, Ritenuta) "
                                         "VALUES ('STUDIO', 'Studio Verdi', 'F', 'S')"));
    // The opening proposals come from this date: 2024 for the year and 30/06/2024 for the print
    // date.
    d->amb.contesto.Sessione.DataDiLavoro = QDate(2024, 6, 30);
}

void TestFrmStampaCertRitAcconto::cleanup()
{
    // The factory captures this object, so the earlier one is restored before the company is
    // released.
    ProceduraReport::ImpostaFabbricaLavoro(fabbricaPrima);
    d.reset();
}

void TestFrmStampaCertRitAcconto::apertura()
{
    frmStampaCertRitAcconto w;
    w.show();
    QCOMPARE(w.txtAnno->text(), QStringLiteral("2024"));
    QCOMPARE(w.txtContoRDA->text(), QStringLiteral("003.002.001"));
    QCOMPARE(w.lblContoRDA->text(), QStringLiteral("Ritenute 003.002.001"));
    QCOMPARE(w.txtDataStampa->Text(), QStringLiteral("30/06/2024"));
}

void TestFrmStampaCertRitAcconto::controlli_data()
{
    QTest::addColumn<QString>("anno");
    QTest::addColumn<QString>("luogo");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("anno") << "" << "MILANO" << "30/06/2024" << "E' necessario introdurre l'anno";
    // A single space counts as no place at all.
    QTest::newRow("luogo") << "2024" << " " << "30/06/2024" << "E' necessario introdurre il luogo di stampa";
    QTest::newRow("data") << "2024" << "MILANO" << "" << "E' necessario introdurre la data di stampa";
    QTest::newRow("data errata") << "2024" << "MILANO" << "31/02/2024" << "La data di stampa non è corretta";
    // Here the three boxes are right, but init records no invoice, so the run finds nothing and
    // says so.
    QTest::newRow("niente") << "2024" << "MILANO" << "30/06/2024" << "Niente da stampare";
}

void TestFrmStampaCertRitAcconto::controlli()
{
    QFETCH(QString, anno);
    QFETCH(QString, luogo);
    QFETCH(QString, data);
    QFETCH(QString, messaggio);
    frmStampaCertRitAcconto w;
    w.show();
    w.txtAnno->setText(anno);
    w.txtLuogoStampa->setText(luogo);
    w.txtDataStampa->SetText(data);
    w.cmdOk->click();
    // Comparing the whole list, not just the last message, also shows that the checks stop at the
    // first fault.
    QCOMPARE(d->amb.messaggi.Testi(), QStringList{messaggio});
    QVERIFY(certificati.isEmpty());
}

void TestFrmStampaCertRitAcconto::fornitoreNonSoggetto()
{
    frmStampaCertRitAcconto w;
    w.show();
    QTest::keyClicks(w.txtFornitore, QStringLiteral("BIANCHI"));
    Lascia(w.txtFornitore);
    QCOMPARE(d->amb.messaggi.Testi(), QStringList{QStringLiteral("Questo fornitore non è soggetto a ritenuta d'acconto")});
    // The window's own focus widget is asked, not the application's, so the check does not depend
    // on the window being active.
    QCOMPARE(w.focusWidget(), w.txtFornitore);
}

void TestFrmStampaCertRitAcconto::stampa()
{
    // Taxable 1000 plus VAT 220 makes 1220. The payment of 1020 below leaves 200 unpaid, that is
    // 20% of the taxable amount, the part withheld.
    const qint32 f = d->Registrazione({.data = "2024-01-10", .tipo = "A", .progr = 1, .documento = "7", .cliFor = studio}, {{22, "1000", "220"}});
    d->Pagamento(f, "2024-03-01", "1020");
    frmStampaCertRitAcconto w;
    w.show();
    QTest::keyClicks(w.txtFornitore, QStringLiteral("STUDIO"));
    Lascia(w.txtFornitore);
    w.txtLuogoStampa->setText(QStringLiteral("MILANO"));
    w.cmdOk->click();
    QCOMPARE(d->amb.messaggi.Testi(), QStringList{QStringLiteral("Stampa terminata")});
    QCOMPARE(certificati.size(), 1);
    // The blanks are part of the check: they hold the amounts in their fixed-width columns.
    QVERIFY(certificati.at(0).contains(QStringLiteral("       1.000,00               0,00           1.000,00               0,00           1.000,00")));
    QVERIFY(certificati.at(0).contains(QStringLiteral("MILANO, 30/06/2024")));
}

void TestFrmStampaCertRitAcconto::contoSalvatoAllaChiusura()
{
    {
        frmStampaCertRitAcconto w;
        w.show();
        // The short form is padded to three digits a level when the box is left: 3.2.2 becomes
        // 003.002.002.
        w.txtContoRDA->setText(QStringLiteral("3.2.2"));
        Lascia(w.txtContoRDA);
        QCOMPARE(w.txtContoRDA->text(), QStringLiteral("003.002.002"));
        QCOMPARE(w.lblContoRDA->text(), QStringLiteral("Ritenute 003.002.002"));
        // The account is kept even when the window is closed by its cancel button. The inner block
        // destroys the window before the table is read.
        w.cmdAbort->click();
    }
    QCOMPARE(d->c().Valore(QStringLiteral("SELECT idContoRDA FROM DatiAzienda")).toString(), QStringLiteral("003.002.002"));
    {
        frmStampaCertRitAcconto w;
        w.show();
        // An account that does not exist is reported on leaving the box and must not replace the
        // stored one at closing.
        w.txtContoRDA->setText(QStringLiteral("9.9.9"));
        Lascia(w.txtContoRDA);
        QCOMPARE(d->amb.messaggi.Ultimo(), QStringLiteral("Il codice del conto non è presente in archivio"));
        w.cmdAbort->click();
    }
    QCOMPARE(d->c().Valore(QStringLiteral("SELECT idContoRDA FROM DatiAzienda")).toString(), QStringLiteral("003.002.002"));
}

QTEST_MAIN(TestFrmStampaCertRitAcconto)
#include "tst_frmStampaCertRitAcconto.moc"
