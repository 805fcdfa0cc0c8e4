// The METEL price-list import window, headless.
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "DatiProva.h"
#include "Fixture.h"
#include "core/modDatabase.h"
#include "core/modOpzioni.h"
#include "warehouse/frmLeggiMetel.h"
#include "warehouse/modMetel.h"
#include "warehouse/tests/FileMetel.h"

using modDatabase::Db;

namespace {

// An article record of the test price list, with its price unit.
QByteArray Riga(const QByteArray& codice, const QByteArray& unita = "000001")
{
    // Starts from the standard article for the code and replaces just the price unit. The default
    // of "000001" imports normally, while errore passes "000000" to get a record the import
    // refuses.
    Rec r = Articolo(codice);
    r.unita = unita;
    return r.Riga();
}

// Test bench with an entered company, an open database, default options and one VAT rate. Declare
// it before the window, so that the window is destroyed first.
struct Banco {
    AmbienteTest amb;
    Banco()
    {
        amb.EntraInDitta(QStringLiteral("Alfa"));
        QVERIFY(modDatabase::ApriDatabase());
        OpzioniProgramma = modOpzioni::OpzioniPredefinite();
        // The tests pick this rate as index 0 of the VAT combo, and importazione then expects 22
        // in the article's idTabIVA.
        datiprova::IVA(22, QStringLiteral("Iva 22%"), 22);
    }
    // Writes the records as a price list and returns its path, or an empty string if the file
    // cannot be opened. The QFile is closed when the function returns, so the content is on disk
    // before the window reads it.
    QString File(const QList<QByteArray>& righe)
    {
        const QString nome = amb.ProgrammaFile(QStringLiteral("listino.txt"));
        QFile f(nome);
        if (!f.open(QIODevice::WriteOnly))
            return {};
        // The leading :: is needed, as inside Banco the plain name File means this method.
        f.write(::File(righe));
        return nome;
    }
};

int Articoli() { return Db().Valore(QStringLiteral("SELECT count(*) FROM Magazzino")).toInt(); }

}  // namespace

// Each test builds its own Banco and window, so article counts start from an empty table. The
// first button checks and reads the file, then reveals the VAT combo and the second button, which
// does the import.
class TestFrmLeggiMetel : public QObject {
    Q_OBJECT
private slots:
    void fase1Rifiutata_data();
    void fase1Rifiutata();
    void importazione();
    void ivaMancante();
    void errore();
    void codiciLunghi();
};

void TestFrmLeggiMetel::fase1Rifiutata_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("vuoto") << "" << modMetel::TestoNomeMancante();
    QTest::newRow("assente") << "manca.txt" << modMetel::TestoFileMancante();
}

void TestFrmLeggiMetel::fase1Rifiutata()
{
    QFETCH(QString, nome);
    QFETCH(QString, messaggio);
    Banco b;
    frmLeggiMetel f;
    // Children of a hidden window report isVisible as false, so without show the checks on hidden
    // controls would pass for the wrong reason.
    f.show();
    QVERIFY(!f.cmdFase2->isVisible());
    QVERIFY(!f.cmbIva->isVisible());
    f.txtFilnam->setText(nome);
    // Focus is moved away from the file name first, so finding it there after the click proves
    // that the refusal put it back.
    f.cmdFase1->setFocus();
    f.cmdFase1->click();
    QCOMPARE(b.amb.messaggi.Testi(), QStringList{messaggio});
    QCOMPARE(f.focusWidget(), f.txtFilnam);
    QVERIFY(f.cmdFase1->isEnabled());
    QVERIFY(!f.cmdFase2->isVisible());
}

void TestFrmLeggiMetel::importazione()
{
    Banco b;
    frmLeggiMetel f;
    f.show();
    f.txtFilnam->setText(b.File({Riga("A1"), Riga("A2")}));
    f.cmdFase1->click();
    QVERIFY(b.amb.messaggi.mostrati.isEmpty());
    QVERIFY(f.txtInfo->isVisible());
    QVERIFY(f.txtInfo->toPlainText().startsWith(QStringLiteral("Sigla del produttore: ABC\n")));
    QVERIFY(f.cmdFase2->isVisible());
    // Once the file has been read, its name is locked, so the import works on the list whose
    // details are on screen.
    QVERIFY(!f.cmdFase1->isEnabled());
    QVERIFY(!f.txtFilnam->isEnabled());
    QVERIFY(!f.cmdSfoglia->isEnabled());
    QCOMPARE(f.cmbIva->currentIndex(), -1);
    f.cmbIva->setCurrentIndex(0);
    f.cmdFase2->click();
    QCOMPARE(b.amb.messaggi.Testi(), QStringList{modMetel::TestoFine()});
    QVERIFY(!f.isVisible());
    QCOMPARE(Articoli(), 2);
    // The stored code is the producer's mark followed by the article code: ABC and A2 give ABCA2.
    QCOMPARE(Db().Valore(QStringLiteral("SELECT idTabIVA FROM Magazzino WHERE Codice = 'ABCA2'")).toInt(), 22);
}

void TestFrmLeggiMetel::ivaMancante()
{
    Banco b;
    frmLeggiMetel f;
    f.show();
    f.txtFilnam->setText(b.File({Riga("A1")}));
    f.cmdFase1->click();
    // As in the refused first phase, focus starts elsewhere so that its arrival on the VAT combo
    // means something.
    f.txtInfo->setFocus();
    f.cmdFase2->click();
    QCOMPARE(b.amb.messaggi.Testi(), QStringList{modMetel::TestoIvaMancante()});
    QCOMPARE(f.focusWidget(), f.cmbIva);
    QVERIFY(f.isVisible());
    QCOMPARE(Articoli(), 0);
}

void TestFrmLeggiMetel::errore()
{
    Banco b;
    frmLeggiMetel f;
    f.show();
    // The bad record sits third, with a valid one after it, to show where the import stops.
    f.txtFilnam->setText(b.File({Riga("A1"), Riga("A2"), Riga("A3", "000000"), Riga("A4")}));
    f.cmdFase1->click();
    f.cmbIva->setCurrentIndex(0);
    f.cmdFase2->click();
    QCOMPARE(b.amb.messaggi.Testi(),
             QStringList{modMetel::TestoErroreLettura() + QStringLiteral("\r\nRiga 4: unità di prezzo uguale a zero")});
    QVERIFY(!f.isVisible());
    // The two articles before the error stay in the table, and A4 after it is not read in.
    QCOMPARE(Articoli(), 2);
}

void TestFrmLeggiMetel::codiciLunghi()
{
    Banco b;
    frmLeggiMetel f;
    f.show();
    // One 14-character code is enough to raise the warning for the list.
    f.txtFilnam->setText(b.File({Riga("A1"), Riga("ABCDEFGHIJKLMN")}));
    f.cmdFase1->click();
    QCOMPARE(b.amb.messaggi.Testi(), QStringList{modMetel::TestoCodiciLunghi()});
    b.amb.messaggi.Pulisci();
    f.cmbIva->setCurrentIndex(0);
    f.cmdFase2->click();
    // Here the codes are stored without the ABC prefix, and that includes the short A1, not just
    // the long code that caused the warning.
    QCOMPARE(Db().Valore(QStringLiteral("SELECT count(*) FROM Magazzino WHERE Codice IN ('A1', 'ABCDEFGHIJKLMN')")).toInt(), 2);
}

QTEST_MAIN(TestFrmLeggiMetel)
#include "tst_frmLeggiMetel.moc"
