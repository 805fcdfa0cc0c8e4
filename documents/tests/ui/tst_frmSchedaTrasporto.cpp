// The transport card's two windows: the data window's round trip of its boxes and print rule
// (an invalid VAT number reported and stored), and the ask window answering the card's question
// through the stack, from the card routine itself.
#include <QtTest>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "../ModuliDiProva.h"
#include "FinestreModali.h"
#include "core/StackParametri.h"
#include "core/ui/RegistroFinestre.h"
#include "documents/frmChiediStampaSchedaTrasporto.h"
#include "documents/frmDatiSchedaTrasporto.h"

using namespace moduliprova;

namespace {

// Columns and boxes are parallel lists: position k in one belongs to position k in the other.
// Adding, removing or moving an entry must be done in both. The commissioner's VAT number is at
// index 4, which the round-trip test relies on.
const QStringList Colonne = {"STCommittente1", "STCommittente2", "STCommittente3", "STCommittente4", "STCommittentePIva",
                             "STCaricatore1", "STCaricatore2", "STCaricatore3", "STCaricatore4", "STCaricatorePIva",
                             "STProprietario1", "STProprietario2", "STProprietario3", "STProprietario4", "STProprietarioPIva",
                             "STLuogoCarico", "STLuogoCompilazione", "STDatiCompilatore"};
const QStringList Caselle = {"txtCommittente1", "txtCommittente2", "txtCommittente3", "txtCommittente4", "txtPIvaCommittente",
                             "txtCaricatore1", "txtCaricatore2", "txtCaricatore3", "txtCaricatore4", "txtPIvaCaricatore",
                             "txtProprietario1", "txtProprietario2", "txtProprietario3", "txtProprietario4", "txtPIvaProprietario",
                             "txtLuogoCarico", "txtLuogoCompilazione", "txtDatiCompilatore"};

// Reads the stored card data as text, in the order of Colonne with the print rule last. A missing
// row gives an empty list, and a null column an empty string.
QStringList Riga(Ditta& d)
{
    const QVariantList r = d.c().Righe(QStringLiteral("SELECT %1, STStampare FROM KZER00").arg(Colonne.join(u','))).value(0);
    QStringList t;
    for (const QVariant& v : r) t << v.toString();
    return t;
}

}  // namespace

class tst_frmSchedaTrasporto : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(); }

    void datiAndataERitorno_data()
    {
        QTest::addColumn<QString>("regola");
        QTest::addColumn<QString>("opzione");
        QTest::addColumn<QString>("nuovaOpzione");
        QTest::addColumn<QString>("nuovaRegola");
        QTest::newRow("sempre, poi mai") << "S" << "optStampareSempre" << "optStampareMai" << "M";
        QTest::newRow("mai, poi chiedere") << "M" << "optStampareMai" << "optStampareChiedere" << "C";
        // With no rule stored, the window falls back on the option to ask.
        QTest::newRow("vuota, poi sempre") << "" << "optStampareChiedere" << "optStampareSempre" << "S";
    }
    // Writes a known value in every column, checks that each box shows its own, changes all of
    // them and the rule, confirms, and reads the table back.
    void datiAndataERitorno()
    {
        QFETCH(QString, regola);
        QFETCH(QString, opzione);
        QFETCH(QString, nuovaOpzione);
        QFETCH(QString, nuovaRegola);
        Ditta d;
        QStringList valori;
        // The lower-case column name serves as the value, so each one is different and two swapped
        // boxes would be noticed.
        for (const QString& c : Colonne) valori << c.toLower();
        // The join puts " = ?, " between the names and the pattern adds the last " = ?", giving
        // one placeholder per column. The rule is bound after them, as its placeholder comes last.
        d.c().Esegui(QStringLiteral("UPDATE KZER00 SET %1 = ?, STStampare = ?").arg(Colonne.join(QStringLiteral(" = ?, "))),
                     QVariantList(valori.begin(), valori.end()) << regola);
        std::unique_ptr<QDialog> f(RegistroFinestre::Crea(QStringLiteral("frmDatiSchedaTrasporto")));
        QVERIFY(f);
        f->show();
        for (int k = 0; k < Caselle.size(); ++k)
            QCOMPARE(f->findChild<QLineEdit*>(Caselle[k])->text(), valori[k]);
        QVERIFY(f->findChild<QRadioButton*>(opzione)->isChecked());
        // Every box written back as typed; an invalid VAT number is reported when left, and kept.
        for (int k = 0; k < Caselle.size(); ++k) {
            valori[k] = QStringLiteral("nuovo %1").arg(k);
            f->findChild<QLineEdit*>(Caselle[k])->setText(valori[k]);
        }
        auto* piva = f->findChild<QLineEdit*>(QStringLiteral("txtPIvaCommittente"));
        // Too short for an Italian VAT number, which has 11 digits.
        piva->setText(QStringLiteral("12345"));
        valori[4] = QStringLiteral("12345");
        // Sending the event directly triggers the check made on leaving the box, without depending
        // on the window being active.
        QFocusEvent uscita(QEvent::FocusOut);
        QApplication::sendEvent(piva, &uscita);
        QCOMPARE(d.amb.messaggi.Ultimo(), QStringLiteral("Partita I.V.A. non corretta"));
        f->findChild<QRadioButton*>(nuovaOpzione)->setChecked(true);
        f->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        QCOMPARE(f->result(), int(QDialog::Accepted));
        // The new rule is appended to match the order in which Riga() returns the columns.
        QCOMPARE(Riga(d), valori << nuovaRegola);
    }

    void annullaNonScrive()
    {
        Ditta d;
        // Taken before the window opens, so the comparison covers the print rule as well as the
        // texts.
        const QStringList prima = Riga(d);
        std::unique_ptr<QDialog> f(RegistroFinestre::Crea(QStringLiteral("frmDatiSchedaTrasporto")));
        f->show();
        f->findChild<QLineEdit*>(QStringLiteral("txtLuogoCarico"))->setText(QStringLiteral("ALTROVE"));
        f->findChild<QPushButton*>(QStringLiteral("cmdAnnulla"))->click();
        QCOMPARE(Riga(d), prima);
    }

    // "Scheda di trasporto" of the options window opens the data window.
    void apertaDaPersonalizzazione()
    {
        Ditta d;
        // Cancels as soon as the window is up; otherwise the click below would wait for it to be
        // closed.
        GestoreFinestre<frmDatiSchedaTrasporto> dati([](frmDatiSchedaTrasporto& f, const bool&) { f.cmdAnnulla_Click(); });
        std::unique_ptr<QDialog> p(RegistroFinestre::Crea(QStringLiteral("frmPersonalizzazione")));
        QVERIFY(p);
        p->findChild<QPushButton*>(QStringLiteral("cmdSchedaTrasporto"))->click();
        QCOMPARE(dati.aperte, 1);
    }

    // The card asks through the window: the commissioner choice only when its data are missing;
    // the answer decides the job and whose data fill the commissioner box.
    void domandaDallaScheda_data()
    {
        QTest::addColumn<bool>("committente");
        QTest::addColumn<QString>("azione");
        QTest::addColumn<bool>("stampata");
        QTest::addColumn<QString>("riga1");
        // The expected line is searched as a whole string, trailing blank included.
        QTest::newRow("mancante, dati del cliente") << false << "optStampaDatiCliente" << true << "ROSSI MARIO SRL ";
        // The card is printed with an empty commissioner box; with no expected text, just the
        // number of jobs is checked.
        QTest::newRow("mancante, lascia vuoti") << false << "optLasciaVuoto" << true << "";
        QTest::newRow("presente, stampa") << true << "" << true << "COMMITTENTE SRL";
        QTest::newRow("non stampare") << false << "cmdNonStampare" << false << "";
        // Closing the window counts as a refusal to print, even when the commissioner's data are
        // present.
        QTest::newRow("chiusa") << true << "chiudi" << false << "";
    }
    void domandaDallaScheda()
    {
        QFETCH(bool, committente);
        QFETCH(QString, azione);
        QFETCH(bool, stampata);
        QFETCH(QString, riga1);
        Ditta d;
        // Rule C makes the card routine ask, and the first commissioner line decides whether the
        // data count as missing.
        d.c().Esegui(QStringLiteral("UPDATE KZER00 SET STStampare = 'C', STCommittente1 = ?"),
                     {committente ? QStringLiteral("COMMITTENTE SRL") : QString()});
        QList<StampanteRegistrata::Operazione> stampato;
        int lavori = 0;
        // A print job that records instead of printing. The routine owns the job and it may be
        // gone by the time of the checks, so Chiudi() copies the operations into the test's
        // variables, held by reference, and counts the job.
        struct Lavoro : StampanteRegistrata {
            QList<Operazione>& fuori;
            int& n;
            Lavoro(QList<Operazione>& f, int& n) : fuori(f), n(n) {}
            void Chiudi() override { fuori = operazioni, ++n; }
        };
        // Installs the recording job and keeps the previous factory. The lambda refers to locals
        // of this test, so the old factory is put back right after the call.
        const auto prima = modSchedaTrasporto::ImpostaNuovoLavoro(
            [&](const QString&) { return std::make_unique<Lavoro>(stampato, lavori); });
        // The depth before the call is the reference: the check is that the exchange leaves the
        // stack as it was, not that it is empty.
        const int pila = StackParametri::Numero();
        GestoreFinestre<frmChiediStampaSchedaTrasporto> chiedi([&](frmChiediStampaSchedaTrasporto& f, const bool&) {
            QCOMPARE(f.frCommittente->isVisible(), !committente);
            QCOMPARE(f.lblCommittente->isVisible(), !committente);
            // The two widgets have different pointer types, so one is cast to give the conditional
            // a common type. The focus starts on the choice when there is one to make, otherwise
            // on the print button.
            QCOMPARE(f.focusWidget(), committente ? static_cast<QWidget*>(f.cmdStampa) : f.optLasciaVuoto);
            QVERIFY(f.optLasciaVuoto->isChecked());
            if (azione == u"chiudi")
                f.close();
            else if (azione == u"cmdNonStampare")
                f.cmdNonStampare->click();
            else {
                // An empty action means that no commissioner choice is offered and the test goes
                // straight to printing.
                if (!azione.isEmpty())
                    f.findChild<QRadioButton*>(azione)->setChecked(true);
                f.cmdStampa->click();
            }
        });
        Esiti avvisi;
        modSchedaTrasporto::StampaSchedaTrasporto(d.ctx, avvisi, d.vettore, QStringLiteral("B_"), 7, QDate(2024, 3, 15), d.cliente);
        modSchedaTrasporto::ImpostaNuovoLavoro(prima);
        QCOMPARE(chiedi.aperte, 1);
        QCOMPARE(StackParametri::Numero(), pila);  // every answer taken off the stack
        QCOMPARE(lavori, stampata ? 1 : 0);
        // Searches the recorded texts only when a card was printed and a first line is expected;
        // otherwise the job count above is the whole check.
        if (stampata && !riga1.isEmpty()) {
            QStringList testi;
            for (const auto& o : stampato) testi << o.testo;
            QVERIFY2(testi.contains(riga1), qPrintable(riga1));
        }
    }
};

QTEST_MAIN(tst_frmSchedaTrasporto)
#include "tst_frmSchedaTrasporto.moc"
