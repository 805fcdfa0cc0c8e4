/*
 * Tests the record window frmEditProva against a real database table, Prova: opening by key,
 * stepping along a browse, refusing or questioning a save, adding several records in a row, and
 * meeting a change made by someone else. Each test first builds a Banco, which enters a firm,
 * opens the database and creates the tables; only then can a window be made. The checks compare
 * three things: what the window shows, what the table holds when read back with SQL, and which
 * messages were collected in amb.messaggi.
 */
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include "FinestreModali.h"
#include "FinestreProva.h"
#include "GestoreFinestre.h"
#include "Fixture.h"
#include "core/modDatabase.h"
#include "core/modOpzioni.h"
#include "core/ui/ElencoPaginato.h"
#include "core/ui/FinestraRecord.h"
#include "core/ui/modArchivi.h"
#include "platform/ui/ModelloPaginato.h"

using modDatabase::Db;

namespace {

using prova::CodiceLungo;
using prova::CodiceMancante;
using prova::SenzaDescrizione;

using prova::frmEditProva;

// The paged browse of Prova by code, 100 rows a page.
class frmBrProvaPaginato : public ElencoPaginato {
public:
    // The row key is the code followed by the id, so ChiaveCorrente().at(1) is the id that Apri
    // expects. Swapping the two columns would break every caller that uses position 1.
    frmBrProvaPaginato() : ElencoPaginato(nullptr, "frmBrProvaPaginato", QStringLiteral("Prove"), QString())
    {
        ImpostaModello(std::make_unique<ModelloPaginato>(Db(), QStringLiteral("Prova"),
                                                         QStringList{QStringLiteral("Codice"), QStringLiteral("id")},
                                                         QList<ModelloPaginato::Colonna>{{QStringLiteral("Codice"), QStringLiteral("Codice")}}),
                       {});
    }
    void cmdIns_Click() override {}
    void cmdVar_Click() override {}
    void cmdDel_Click() override {}
    // The row must already be loaded, since the model has no valid index for a row it does not
    // count yet. That is why the scrolling test calls CaricaTutto() before going to row 99999.
    void Vai(int riga) { DBGrid1->setCurrentIndex(DBGrid1->model()->index(riga, 0)); }
};

struct Banco {
    AmbienteTest amb;
    Banco()
    {
        amb.EntraInDitta(QStringLiteral("Alfa"));
        QVERIFY(modDatabase::ApriDatabase());
        prova::CreaTabelle(Db());
        // This option is global and one test turns it on, so every Banco puts it back.
        OpzioniProgramma.InserimentiMultipli = false;
    }
    // Rows C000001.. with descriptions d1..
    void Righe(int quante)
    {
        // One statement fills the table, fast enough for 100000 rows. Padding to six digits makes
        // text order equal number order, so 0-based row 99 is C000100. The first row is produced
        // before the limit is tested, so quante must be at least 1.
        Db().Esegui(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                   "INSERT INTO Prova (Codice, Descrizione) SELECT printf('C%06d', i), 'd' || i FROM n"),
                    {quante});
    }
    qint32 Id(const QString& codice) { return Db().Valore(QStringLiteral("SELECT id FROM Prova WHERE Codice = ?"), {codice}).toInt(); }
    // Returned as a QVariant so that a missing row, which altroUtente expects as an invalid value,
    // differs from an empty description.
    QVariant Descrizione(const QString& codice)
    {
        return Db().Valore(QStringLiteral("SELECT Descrizione FROM Prova WHERE Codice = ?"), {codice});
    }
    int Conta() { return Db().Valore(QStringLiteral("SELECT count(*) FROM Prova")).toInt(); }
};

// The window has to be active before a test reads QApplication::focusWidget(), which follows the
// active window.
void Mostra(QWidget* f)
{
    f->show();
    QApplication::setActiveWindow(f);
    QVERIFY(QTest::qWaitForWindowActive(f));
}

}  // namespace

class TestFinestraRecord : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(QLatin1String("This plugin does not support")); }

    void apriPerChiave();
    void scorrimentoElencoPaginato();
    void rifiutoConFuoco();
    void domandaNo();
    void avvisoEInserimentiMultipli();
    void altroUtente_data();
    void altroUtente();
};

void TestFinestraRecord::apriPerChiave()
{
    Banco b;
    b.Righe(3);
    frmEditProva f(nullptr, modArchivi::AzModifica);
    QVERIFY(f.Apri(b.Id(QStringLiteral("C000002"))));
    QCOMPARE(f.txtCodice->text(), QStringLiteral("C000002"));
    QCOMPARE(f.txtDescr->text(), QStringLiteral("d2"));
    QVERIFY(!f.DatiModificati);
    // A key no row has leaves the record shown.
    QVERIFY(!f.Apri(9999));
    QCOMPARE(f.txtCodice->text(), QStringLiteral("C000002"));
    // Without a browse there is nowhere to move.
    Mostra(&f);
    // Children of a hidden window are never visible, so this check means something only after
    // Mostra().
    QVERIFY(!f.cmdPrec->isVisible());
    QCOMPARE(QApplication::focusWidget(), f.txtCodice);
    // Nothing changed: OK closes without a write.
    f.cmdOK->click();
    QVERIFY(!f.isVisible());
    QVERIFY(b.amb.messaggi.mostrati.isEmpty());
}

// Previous and next follow the browse's rows across its pages, saving a change on the way.
void TestFinestraRecord::scorrimentoElencoPaginato()
{
    Banco b;
    b.Righe(100000);
    frmBrProvaPaginato elenco;
    QVERIFY(elenco.Modello()->rowCount() < 100000);  // paged: not every row is read
    // Row 99 is the last of the first page of 100, so the next step has to load the second page.
    elenco.Vai(99);
    frmEditProva f(nullptr, modArchivi::AzModifica);
    f.ImpostaScorrimento(elenco.Scorrimento(1));
    QVERIFY(f.Apri(elenco.ChiaveCorrente().at(1).toInt()));
    Mostra(&f);
    QVERIFY(f.cmdSucc->isVisible());
    QCOMPARE(f.txtCodice->text(), QStringLiteral("C000100"));
    Scrivi(f.txtDescr, QStringLiteral("cambiata"));
    f.cmdSucc->click();  // past the first page
    QCOMPARE(f.txtCodice->text(), QStringLiteral("C000101"));
    QCOMPARE(elenco.RigaCorrente(), 100);
    // Read from the table, not from the window: moving on must have written the change.
    QCOMPARE(b.Descrizione(QStringLiteral("C000100")).toString(), QStringLiteral("cambiata"));
    QTest::keyClick(&f, Qt::Key_PageUp);
    QCOMPARE(f.txtCodice->text(), QStringLiteral("C000100"));
    QCOMPARE(f.txtDescr->text(), QStringLiteral("cambiata"));
    QCOMPARE(elenco.RigaCorrente(), 99);

    // At either end the record stays.
    elenco.Vai(0);
    // Moving the browse by hand does not change the record in the window, so it is opened again by
    // the new row's id.
    QVERIFY(f.Apri(elenco.ChiaveCorrente().at(1).toInt()));
    f.cmdPrec->click();
    QCOMPARE(f.txtCodice->text(), QStringLiteral("C000001"));
    QCOMPARE(elenco.RigaCorrente(), 0);
    elenco.Modello()->CaricaTutto();
    elenco.Vai(99999);
    QVERIFY(f.Apri(elenco.ChiaveCorrente().at(1).toInt()));
    QTest::keyClick(&f, Qt::Key_PageDown);
    QCOMPARE(f.txtCodice->text(), QStringLiteral("C100000"));
    // Stepping back from C100000 to C099999 shows that the refused step forward left the position
    // on the last row.
    QTest::keyClick(&f, Qt::Key_PageUp);
    QCOMPARE(f.txtCodice->text(), QStringLiteral("C099999"));
    QVERIFY2(b.amb.messaggi.mostrati.isEmpty(), qPrintable(b.amb.messaggi.Testi().join(u'|')));
}

void TestFinestraRecord::rifiutoConFuoco()
{
    Banco b;
    frmEditProva f(nullptr, modArchivi::AzAggiuntaEsterna);
    Mostra(&f);
    // With the description filled in, the missing code is the only rule broken, so exactly one
    // message is expected.
    Scrivi(f.txtDescr, QStringLiteral("senza codice"));
    f.cmdOK->click();
    QCOMPARE(b.amb.messaggi.Testi(), QStringList{CodiceMancante});
    QCOMPARE(b.amb.messaggi.mostrati.first().tipo, Messaggi::Tipo::Messaggio);
    QCOMPARE(QApplication::focusWidget(), f.txtCodice);
    QVERIFY(f.isVisible());
    QCOMPARE(b.Conta(), 0);
    QVERIFY(!f.UltimaChiave().isValid());
}

void TestFinestraRecord::domandaNo()
{
    Banco b;
    frmEditProva f(nullptr, modArchivi::AzAggiuntaEsterna);
    Mostra(&f);
    Scrivi(f.txtCodice, QStringLiteral("A1"));
    // The answer has to be in place before the click, because the question is asked while OK is
    // being handled. False is No, and focus then goes to the field in question.
    b.amb.messaggi.risposte = {false};
    f.cmdOK->click();
    QCOMPARE(b.amb.messaggi.Testi(), QStringList{SenzaDescrizione});
    QCOMPARE(QApplication::focusWidget(), f.txtDescr);
    QVERIFY(f.isVisible());
    QCOMPARE(b.Conta(), 0);
    // Yes writes it.
    b.amb.messaggi.risposte = {true};
    f.cmdOK->click();
    QVERIFY(!f.isVisible());
    QCOMPARE(b.Conta(), 1);
    QCOMPARE(f.UltimaChiave().toInt(), b.Id(QStringLiteral("A1")));
}

void TestFinestraRecord::avvisoEInserimentiMultipli()
{
    Banco b;
    // Must follow Banco, whose constructor switches the option off.
    OpzioniProgramma.InserimentiMultipli = true;
    frmEditProva f(nullptr, modArchivi::AzAggiunta);
    Mostra(&f);
    Scrivi(f.txtCodice, QStringLiteral("LUNGHISSIMO"));
    Scrivi(f.txtDescr, QStringLiteral("uno"));
    f.cmdOK->click();
    // The notice is told as a notice, and the record is saved.
    QCOMPARE(b.amb.messaggi.Testi(), QStringList{CodiceLungo});
    QCOMPARE(b.amb.messaggi.mostrati.first().tipo, Messaggi::Tipo::Notifica);
    QCOMPARE(b.Descrizione(QStringLiteral("LUNGHISSIMO")).toString(), QStringLiteral("uno"));
    // The window stays open, empty, for the next one.
    QVERIFY(f.isVisible());
    QVERIFY(f.AggiuntiRecords);
    QVERIFY(f.txtCodice->text().isEmpty());
    QVERIFY(!f.DatiModificati);
    QCOMPARE(QApplication::focusWidget(), f.txtCodice);
    Scrivi(f.txtCodice, QStringLiteral("B2"));
    Scrivi(f.txtDescr, QStringLiteral("due"));
    f.cmdOK->click();
    QCOMPARE(b.Conta(), 2);
    QCOMPARE(f.UltimaChiave().toInt(), b.Id(QStringLiteral("B2")));
    // The form was emptied after the second save, so leaving now closes it without adding a third
    // row.
    f.cmdAbort->click();
    QVERIFY(!f.isVisible());
    QCOMPARE(b.Conta(), 2);
}

void TestFinestraRecord::altroUtente_data()
{
    QTest::addColumn<bool>("eliminata");
    QTest::newRow("cambiata") << false;
    QTest::newRow("eliminata") << true;
}

// Another user changes (or deletes) the row after it was read: the save is refused and nothing is written.
void TestFinestraRecord::altroUtente()
{
    QFETCH(bool, eliminata);
    Banco b;
    b.Righe(2);
    frmEditProva f(nullptr, modArchivi::AzModifica);
    QVERIFY(f.Apri(b.Id(QStringLiteral("C000001"))));
    Mostra(&f);
    Scrivi(f.txtDescr, QStringLiteral("mia"));
    {
        // A second connection to the same file plays the other user. The block closes it before OK
        // is clicked, so the save meets the changed row and not an open connection.
        db::Connessione altra(Db().File());
        altra.Esegui(eliminata ? QStringLiteral("DELETE FROM Prova WHERE Codice = 'C000001'")
                               : QStringLiteral("UPDATE Prova SET Descrizione = 'sua' WHERE Codice = 'C000001'"));
    }
    f.cmdOK->click();
    QVERIFY(f.isVisible());
    QVERIFY2(b.amb.messaggi.mostrati.size() == 1, qPrintable(b.amb.messaggi.Testi().join(u'|')));
    // Both cases must give exactly one message, but its wording is fixed only for the changed row.
    if (!eliminata)
        QCOMPARE(b.amb.messaggi.Ultimo(), FinestraRecordBase::TestoModificatiDaAltri());
    QCOMPARE(b.Descrizione(QStringLiteral("C000001")), eliminata ? QVariant() : QVariant(QStringLiteral("sua")));
    QCOMPARE(b.Conta(), eliminata ? 1 : 2);
    QVERIFY(!f.UltimaChiave().isValid());
}

QTEST_MAIN(TestFinestraRecord)
#include "tst_FinestraRecord.moc"
