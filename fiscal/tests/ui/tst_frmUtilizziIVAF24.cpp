/*
 * Drives the window that lists a year's uses of VAT on F24 and checks what its grid shows, accepts
 * and writes to UtilizziIVA. Each test starts from a fresh environment with two uses in 2005 and
 * one in 2006, and opens the window on 2005 with parameters passed through StackParametri. Cells
 * are written either straight into the model or with real keystrokes in the editor, because the
 * key filter works only in the second case. A row is saved when the current index leaves it or
 * when the window closes, so the tests move to another row or click cmdChiudi before reading the
 * database.
 */
#include <QtTest>

#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "FinestreModali.h"
#include "Fixture.h"
#include "core/StackParametri.h"
#include "core/modDate.h"
#include "core/modOpzioni.h"
#include "core/tests/DatiProva.h"
#include "fiscal/frmUtilizziIVAF24.h"
#include "platform/Importo.h"

namespace {

// Same order as the columns of the grid, which apertura() checks through the headers.
enum { ColAnno, ColData, ColImporto, ColDescrizione };

// The result of DaTesto is used without a check, so the text must be a valid amount.
qint64 Decimillesimi(const char* testo) { return Importo::DaTesto(QString::fromUtf8(testo))->Decimillesimi(); }

}  // namespace

class TestFrmUtilizziIVAF24 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void apertura();
    void importiInLire();
    void salvataggio_data();
    void salvataggio();
    void modificaRiga();
    void chiusuraConRigaSbagliata();
    void scritturaDaTastiera_data();
    void scritturaDaTastiera();
    void modificataDaAltri();

private:
    std::unique_ptr<frmUtilizziIVAF24> Apri();
    void Scrivi(frmUtilizziIVAF24& f, int riga, int colonna, const QString& testo);
    QList<QVariantList> Righe();

    std::unique_ptr<AmbienteTest> amb;
};

void TestFrmUtilizziIVAF24::initTestCase()
{
    IgnoraAvvisiOffscreen(QLatin1String("This plugin does not support"));
}

void TestFrmUtilizziIVAF24::init()
{
    // Any warning not expected fails the test, so faults that Qt only reports on the console are
    // noticed.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    amb = std::make_unique<AmbienteTest>();
    amb->EntraInDitta(QStringLiteral("Alfa"));
    QVERIFY(modDatabase::ApriDatabase());
    // Both years exist, so a date in 2006 is refused because it is outside the year of the window
    // and not because its year is unknown.
    for (int anno : {2005, 2006})
        datiprova::Inserisci(QStringLiteral("EserciziIVA"), {{QStringLiteral("Anno"), anno},
                                                             {QStringLiteral("DataIni"), QStringLiteral("%1-01-01").arg(anno)},
                                                             {QStringLiteral("DataFin"), QStringLiteral("%1-12-31").arg(anno)}});
    const auto uso = [](int anno, const char* data, const char* importo, const char* descrizione) {
        datiprova::Inserisci(QStringLiteral("UtilizziIVA"), {{QStringLiteral("Anno"), anno},
                                                             {QStringLiteral("Data"), QLatin1String(data)},
                                                             {QStringLiteral("Importo"), Decimillesimi(importo)},
                                                             {QStringLiteral("Descrizione"), QString::fromUtf8(descrizione)}});
    };
    // March is inserted before February on purpose: the grid must sort by date, so "secondo" is
    // row 0 and "primo" row 1.
    uso(2005, "2005-03-10", "100", "primo");
    uso(2005, "2005-02-15", "1234,5", "secondo");
    uso(2006, "2006-01-20", "7", "altro anno");
}

void TestFrmUtilizziIVAF24::cleanup()
{
    // The window must have taken all its parameters from the stack; one left behind would be read
    // by the next window.
    QCOMPARE(StackParametri::Numero(), 0);
    amb.reset();
}

// The parameters go on the stack before the window is built, in the order start, end, year. The
// window gives them back as DataIni(), DataFin() and Anno().
std::unique_ptr<frmUtilizziIVAF24> TestFrmUtilizziIVAF24::Apri()
{
    StackParametri::Push(QDate(2005, 1, 1));
    StackParametri::Push(QDate(2005, 12, 31));
    StackParametri::Push(2005);
    auto f = std::make_unique<frmUtilizziIVAF24>();
    f->show();
    return f;
}

// Types a cell as the grid does: the row becomes current, the cell's value is set.
void TestFrmUtilizziIVAF24::Scrivi(frmUtilizziIVAF24& f, int riga, int colonna, const QString& testo)
{
    QAbstractItemModel* m = f.TDBGrid1->model();
    f.TDBGrid1->setCurrentIndex(m->index(riga, colonna));
    // Goes straight to the model without an editor, so the key filter does not apply, as with
    // pasted text. A failed QVERIFY here leaves only this helper: the test is marked as failed but
    // goes on.
    QVERIFY(m->setData(m->index(riga, colonna), testo, Qt::EditRole));
}

// Leaves out just the 2006 use inserted by init(), by its date, so a row wrongly saved on
// 01/01/2006 would still be counted. With the order by idRiga the last row is the newest.
QList<QVariantList> TestFrmUtilizziIVAF24::Righe()
{
    return modDatabase::Db().Righe(
        QStringLiteral("SELECT Anno, Data, Importo, Descrizione FROM UtilizziIVA WHERE Data <> '2006-01-20' ORDER BY idRiga"));
}

void TestFrmUtilizziIVAF24::apertura()
{
    auto f = Apri();
    QCOMPARE(f->windowTitle(), QStringLiteral("Utilizzi I.V.A. su F24 - Esercizio 2005"));
    QCOMPARE(f->Anno(), 2005);
    QCOMPARE(f->DataIni(), QDate(2005, 1, 1));
    QCOMPARE(f->DataFin(), QDate(2005, 12, 31));
    QAbstractItemModel* m = f->TDBGrid1->model();
    QCOMPARE(m->columnCount(), 4);
    QStringList titoli;
    for (int c = 0; c < 4; ++c)
        titoli << m->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(titoli, (QStringList{QStringLiteral("Anno"), QStringLiteral("Data"), QStringLiteral("Importo"), QStringLiteral("Descrizione")}));
    QCOMPARE(m->rowCount(), 3);  // the two uses of 2005 and the row for a new one
    QCOMPARE(m->index(0, ColData).data().toString(), QStringLiteral("15/02/2005"));
    QCOMPARE(m->index(0, ColImporto).data().toString(), QStringLiteral("1.234,50"));
    QCOMPARE(m->index(1, ColDescrizione).data().toString(), QStringLiteral("primo"));
    QCOMPARE(m->index(1, ColAnno).data().toString(), QStringLiteral("2005"));
    // The row for a new use has no date until one is typed.
    QCOMPARE(m->index(2, ColData).data().toString(), QString());
    QCOMPARE(f->cmdChiudi->text(), QStringLiteral("&Chiudi"));
}

void TestFrmUtilizziIVAF24::importiInLire()
{
    // The currency is set both in the table and in the options already loaded, before the window
    // opens.
    modDatabase::Db().Esegui(QStringLiteral("UPDATE KZER00 SET MonetaDefault = 'L'"));
    OpzioniProgramma.MonetaDefault = QStringLiteral("L");
    auto f = Apri();
    // 1234,5 is shown rounded to whole lire.
    QCOMPARE(f->TDBGrid1->model()->index(0, ColImporto).data().toString(), QStringLiteral("1.235"));
    // Lire have no decimals, also when pasted past the key filter.
    const int prima = Righe().size();
    Scrivi(*f, 2, ColData, QStringLiteral("15/02/2005"));
    Scrivi(*f, 2, ColImporto, QStringLiteral("12,5"));
    f->TDBGrid1->setCurrentIndex(f->TDBGrid1->model()->index(0, 0));
    QCOMPARE(amb->messaggi.Testi(), QStringList{QStringLiteral("Importo non corretto")});
    QCOMPARE(Righe().size(), prima);
    // Only the amount is typed again: the refused row has kept its date, and this time it is
    // saved.
    Scrivi(*f, 2, ColImporto, QStringLiteral("12"));
    f->TDBGrid1->setCurrentIndex(f->TDBGrid1->model()->index(0, 0));
    QCOMPARE(Righe().size(), prima + 1);
}

// An empty message means that the row must be saved. The limits of the year are covered on both
// sides of its end: 31/12/2005 is accepted and 01/01/2006 refused. The use on 15/02/2005 shares
// its date with an existing one, which is allowed.
void TestFrmUtilizziIVAF24::salvataggio_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("importo");
    QTest::addColumn<QString>("anno");
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("ultimo giorno") << QStringLiteral("31/12/2005") << QStringLiteral("50") << QString() << QString();
    QTest::newRow("primo giorno") << QStringLiteral("1/1/05") << QStringLiteral("0,5") << QString() << QString();
    QTest::newRow("anno diverso scritto") << QStringLiteral("15/02/2005") << QStringLiteral("50") << QStringLiteral("1999") << QString();
    QTest::newRow("anno successivo") << QStringLiteral("01/01/2006") << QStringLiteral("50") << QString()
                                     << QStringLiteral("La data non fa parte dell'esercizio IVA specificato");
    QTest::newRow("data mancante") << QString() << QStringLiteral("50") << QString() << QStringLiteral("Data mancante");
    QTest::newRow("data non corretta") << QStringLiteral("30/02/2005") << QStringLiteral("50") << QString()
                                       << QStringLiteral("Data non corretta");
    QTest::newRow("importo mancante") << QStringLiteral("15/02/2005") << QString() << QString() << QStringLiteral("Importo mancante");
    QTest::newRow("importo non corretto") << QStringLiteral("15/02/2005") << QStringLiteral("1,2,3") << QString()
                                          << QStringLiteral("Importo non corretto");
    QTest::newRow("euro con tre decimali") << QStringLiteral("15/02/2005") << QStringLiteral("12,555") << QString()
                                           << QStringLiteral("Importo non corretto");
}

void TestFrmUtilizziIVAF24::salvataggio()
{
    QFETCH(QString, data);
    QFETCH(QString, importo);
    QFETCH(QString, anno);
    QFETCH(QString, messaggio);
    auto f = Apri();
    // Checks in the background that the model keeps Qt's rules while rows are edited and added.
    QAbstractItemModelTester verifica(f->TDBGrid1->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    const int prima = Righe().size();
    if (!anno.isEmpty())
        Scrivi(*f, 2, ColAnno, anno);
    Scrivi(*f, 2, ColData, data);
    Scrivi(*f, 2, ColImporto, importo);
    // Leaving the row writes it.
    f->TDBGrid1->setCurrentIndex(f->TDBGrid1->model()->index(0, 0));
    if (!messaggio.isEmpty()) {
        QCOMPARE(amb->messaggi.Testi(), QStringList{messaggio});
        QCOMPARE(Righe().size(), prima);
        // After a refusal the current row goes back to the one typed, still being edited, so the
        // user can correct it.
        QCOMPARE(f->TDBGrid1->currentIndex().row(), 2);
        QVERIFY(f->RigaInModifica());
        return;
    }
    QVERIFY(amb->messaggi.mostrati.isEmpty());
    const QList<QVariantList> righe = Righe();
    QCOMPARE(righe.size(), prima + 1);
    // The year comes from the window: a 1999 typed in the column is not stored.
    QCOMPARE(righe.last().at(0).toInt(), 2005);
    // Converted from the typed text, since one case writes the date as 1/1/05.
    QCOMPARE(righe.last().at(1).toString(), modDate::ConvertiData(data)->toString(Qt::ISODate));
    QCOMPARE(righe.last().at(2).toLongLong(), Importo::DaTesto(importo)->Decimillesimi());
    // A description not typed is stored as NULL.
    QVERIFY(righe.last().at(3).isNull());
    QVERIFY(!f->RigaInModifica());
    QCOMPARE(f->TDBGrid1->model()->rowCount(), 4);  // and a new row for the next use
    QCOMPARE(f->TDBGrid1->model()->index(2, ColAnno).data().toString(), QStringLiteral("2005"));
}

// The two cells are changed on the same row, so both are written together when row 0 becomes
// current. The emptied description must become NULL.
void TestFrmUtilizziIVAF24::modificaRiga()
{
    auto f = Apri();
    Scrivi(*f, 1, ColImporto, QStringLiteral("150,25"));
    Scrivi(*f, 1, ColDescrizione, QString());
    f->TDBGrid1->setCurrentIndex(f->TDBGrid1->model()->index(0, ColImporto));
    QVERIFY(amb->messaggi.mostrati.isEmpty());
    const auto riga = modDatabase::Db().Righe(QStringLiteral("SELECT Importo, Descrizione FROM UtilizziIVA WHERE Data = '2005-03-10'"));
    QCOMPARE(riga.first().at(0).toLongLong(), Decimillesimi("150,25"));
    QVERIFY(riga.first().at(1).isNull());
    QCOMPARE(f->TDBGrid1->model()->index(1, ColImporto).data().toString(), QStringLiteral("150,25"));
}

void TestFrmUtilizziIVAF24::chiusuraConRigaSbagliata()
{
    auto f = Apri();
    Scrivi(*f, 2, ColData, QStringLiteral("01/01/2006"));
    Scrivi(*f, 2, ColImporto, QStringLiteral("5"));
    // Closing first tries to save the row; the date outside the year is refused and the window
    // stays open.
    f->cmdChiudi->click();
    QVERIFY(f->isVisible());
    QCOMPARE(amb->messaggi.Testi(), QStringList{QStringLiteral("La data non fa parte dell'esercizio IVA specificato")});
    // Esc drops the row typed; then the window closes.
    QTest::keyClick(f->TDBGrid1, Qt::Key_Escape);
    QVERIFY(!f->RigaInModifica());
    QVERIFY(f->isVisible());
    f->cmdChiudi->click();
    QVERIFY(!f->isVisible());
    // Still the single message of the first attempt: after Esc there was no row left to check.
    QCOMPARE(amb->messaggi.mostrati.size(), 1);
}

// The third column is what must remain after the filter. In lire the comma and the letter are
// dropped, so 12,5a becomes 125; in euro the third decimal is dropped and a point counts as a
// comma.
void TestFrmUtilizziIVAF24::scritturaDaTastiera_data()
{
    QTest::addColumn<QString>("moneta");
    QTest::addColumn<QString>("tasti");
    QTest::addColumn<QString>("importo");
    QTest::newRow("lire: solo cifre") << QStringLiteral("L") << QStringLiteral("12,5a") << QStringLiteral("125");
    QTest::newRow("euro: due decimali") << QStringLiteral("E") << QStringLiteral("12,555") << QStringLiteral("12,55");
    QTest::newRow("euro: il punto è la virgola") << QStringLiteral("E") << QStringLiteral("7.5") << QStringLiteral("7,5");
}

void TestFrmUtilizziIVAF24::scritturaDaTastiera()
{
    QFETCH(QString, moneta);
    QFETCH(QString, tasti);
    QFETCH(QString, importo);
    OpzioniProgramma.MonetaDefault = moneta;
    auto f = Apri();
    QAbstractItemModel* m = f->TDBGrid1->model();
    const auto scrivi = [&](int colonna, const QString& testo) {
        const QModelIndex i = m->index(2, colonna);
        f->TDBGrid1->setCurrentIndex(i);
        f->TDBGrid1->edit(i);
        QLineEdit* editore = nullptr;
        // The editor of the previous cell may still exist, hidden and waiting to be deleted, so
        // the visible one is taken.
        for (QLineEdit* e : f->TDBGrid1->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                editore = e;
        QVERIFY(editore);
        QTest::keyClicks(editore, testo);
    };
    scrivi(ColData, QStringLiteral("31/12/2005"));
    scrivi(ColImporto, tasti);
    // Closing counts what the cell being typed holds.
    f->cmdChiudi->click();
    QVERIFY(amb->messaggi.mostrati.isEmpty());
    QVERIFY(!f->isVisible());
    // No use inserted by init() has this date, so exactly one row proves that closing saved it
    // once.
    const auto riga = modDatabase::Db().Righe(QStringLiteral("SELECT Importo FROM UtilizziIVA WHERE Data = '2005-12-31'"));
    QCOMPARE(riga.size(), 1);
    QCOMPARE(riga.first().at(0).toLongLong(), Importo::DaTesto(importo)->Decimillesimi());
}

void TestFrmUtilizziIVAF24::modificataDaAltri()
{
    auto f = Apri();
    // Another user changes the same use meanwhile.
    db::Connessione altro(modDatabase::Db().File());
    // Done through a second connection after the window has read its rows, so the grid still holds
    // 100 while the file holds 99.
    altro.Esegui(QStringLiteral("UPDATE UtilizziIVA SET Importo = ? WHERE Data = '2005-03-10'"), {Decimillesimi("99")});
    Scrivi(*f, 1, ColImporto, QStringLiteral("150"));
    // Leaving the row tries to save 150 over a use that has changed since it was read: one message
    // is shown, the 99 stays and the typed value is dropped.
    f->TDBGrid1->setCurrentIndex(f->TDBGrid1->model()->index(0, 0));
    QCOMPARE(amb->messaggi.mostrati.size(), 1);
    QCOMPARE(amb->messaggi.Testi().size(), 1);
    QCOMPARE(modDatabase::Db().Valore(QStringLiteral("SELECT Importo FROM UtilizziIVA WHERE Data = '2005-03-10'")).toLongLong(),
             Decimillesimi("99"));
    // The grid shows the other user's amount.
    QVERIFY(!f->RigaInModifica());
    QCOMPARE(f->TDBGrid1->model()->index(1, ColImporto).data().toString(), QStringLiteral("99,00"));
}

QTEST_MAIN(TestFrmUtilizziIVAF24)
#include "tst_frmUtilizziIVAF24.moc"
