// The account chooser opened by an account search that finds several accounts.
#include <QtTest>
#include <QPushButton>
#include <QTableView>

#include "FinestreModali.h"
#include "Fixture.h"
#include "accounting/frmScConti.h"
#include "accounting/modConti.h"
#include "core/modDatabase.h"
#include "platform/Database.h"
#include "platform/ui/Modale.h"

namespace {

// Works each chooser window shown; a window still open afterwards is closed by its close box.
class Chooser {
public:
    explicit Chooser(std::function<void(frmScConti&)> azione) : m_azione(std::move(azione))
    {
        // The lambda captures this, so the handler must not outlive the object; the handler it
        // replaces is kept for the destructor to put back.
        m_prima = Modale::ImpostaGestore([this](QDialog* d) {
            auto* f = dynamic_cast<frmScConti*>(d);
            // A dialog of another class is answered as rejected and not counted, so aperte counts
            // account choosers only.
            if (!f)
                return int(QDialog::Rejected);
            ++aperte;
            d->show();
            titolo = d->windowTitle();
            // Rows and current row are read before the action runs, so they describe the window as
            // it opened and not as the test left it.
            righe = f->DBGrid1->model()->rowCount();
            primaRiga = f->DBGrid1->currentIndex().row();
            m_azione(*f);
            // The "chiudi" case does nothing in its action, so the window is still visible here
            // and close() ends it; the other cases have already closed it.
            if (d->isVisible())
                d->close();
            return d->result();
        });
    }
    ~Chooser() { Modale::ImpostaGestore(m_prima); }
    int aperte = 0;
    int righe = 0;
    int primaRiga = -1;
    QString titolo;

private:
    std::function<void(frmScConti&)> m_azione;
    Modale::Gestore m_prima;
};

}  // namespace

class TestFrmScConti : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(); }
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }
    void scelta_data();
    void scelta();
};

void TestFrmScConti::scelta_data()
{
    QTest::addColumn<QString>("come");
    QTest::addColumn<bool>("valido");
    QTest::addColumn<QString>("codice");
    QTest::newRow("OK subito: la prima riga") << "ok" << true << "002.001.001";
    QTest::newRow("doppio clic sulla seconda") << "doppioclic" << true << "002.001.002";
    QTest::newRow("seconda riga con i tasti e OK") << "giu" << true << "002.001.002";
    QTest::newRow("Annulla") << "annulla" << false << "";
    QTest::newRow("chiusura della finestra") << "chiudi" << false << "";
}

void TestFrmScConti::scelta()
{
    QFETCH(QString, come);
    QFETCH(bool, valido);
    QFETCH(QString, codice);
    AmbienteTest amb;
    amb.EntraInDitta(QStringLiteral("Scelta"));
    modDatabase::ApriDatabase();
    // All three codes begin with 002.001, so the partial code "2.1." matches each of them and the
    // chooser has to open.
    for (const char* c : {"002.001.001", "002.001.002", "002.001.003"})
        modDatabase::Db().Esegui(QStringLiteral("INSERT INTO PianoConti (idConto, Descrizione) VALUES (?, ?)"),
                                 {QLatin1String(c), QStringLiteral("conto ") + QLatin1String(c)});
    Chooser scelta([&](frmScConti& f) {
        if (come == QLatin1String("ok")) {
            f.cmdOk->click();
        } else if (come == QLatin1String("doppioclic")) {
            // visualRect gives viewport coordinates, which is why the mouse events go to the
            // viewport and not to the view. Index (1, 1) lies in the second row.
            const QPoint p = f.DBGrid1->visualRect(f.DBGrid1->model()->index(1, 1)).center();
            QTest::mouseClick(f.DBGrid1->viewport(), Qt::LeftButton, {}, p);
            QTest::mouseDClick(f.DBGrid1->viewport(), Qt::LeftButton, {}, p);
        } else if (come == QLatin1String("giu")) {
            // Row 0 is current when the window opens, so a single Down reaches row 1, account
            // 002.001.002.
            f.DBGrid1->setFocus();
            QTest::keyClick(f.DBGrid1, Qt::Key_Down);
            f.cmdOk->click();
        } else if (come == QLatin1String("annulla")) {
            f.cmdAbort->click();
        }
    });
    // The handler works the chooser inside this call, so the values recorded in scelta are
    // complete when it returns.
    const DatiCodiceConto conto = modConti::InterpretaCodiceConto(amb.contesto, QStringLiteral("2.1."));
    QCOMPARE(conto.Valido, valido);
    QCOMPARE(scelta.aperte, 1);
    QCOMPARE(scelta.titolo, QStringLiteral("Scelta conto"));
    QCOMPARE(scelta.righe, 3);
    QCOMPARE(scelta.primaRiga, 0);
    QCOMPARE(conto.Codice, codice);
    // Cancelling or closing the chooser gives an invalid account without any message.
    QVERIFY(amb.messaggi.mostrati.isEmpty());
}

QTEST_MAIN(TestFrmScConti)
#include "tst_frmScConti.moc"
