/*
 * Exercises the dialog that picks a document by number and year, either typed or taken from a
 * grid, and hands its header back through Scelto(). Most tests write the headers they need with
 * Testata(), open the window with Apri(), drive its widgets and then read messages, result and
 * choice. Apri() passes the kind and the flag on the parameter stack, while Scegli() takes them as
 * arguments and is tested apart. The init() slot gives each test a new company with one client and
 * a working date in 2026.
 */
#include <QtTest>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>

#include "FinestreModali.h"
#include "Fixture.h"
#include "core/DatiSessione.h"
#include "core/RecordCondivisi.h"
#include "core/StackParametri.h"
#include "documents/frmChiediNumeroAnno.h"
#include "core/modOpzioni.h"
#include "DatiProva.h"
#include "core/ui/RegistroFinestre.h"
#include "platform/ui/FrecceSuGiu.h"

namespace {

// Writes one document header into the given table. The extra columns come in altri, taken by value
// and completed here; since insert() replaces an existing key, the fixed columns win over the same
// names in altri. The date is 3 February of the year given, for example 2025-02-03, so headers of
// the same year share the same date.
void Testata(const QString& tabella, int numero, int anno, qint64 cliente, QVariantMap altri = {})
{
    altri.insert(QStringLiteral("Numero"), numero);
    altri.insert(QStringLiteral("Anno"), anno);
    altri.insert(QStringLiteral("Data"), QStringLiteral("%1-02-03").arg(anno));
    altri.insert(QStringLiteral("IdClifor"), cliente);
    altri.insert(QStringLiteral("Moneta"), QStringLiteral("E"));
    datiprova::Inserisci(tabella, altri);
}

// Pushes the kind first and the flag second, before the constructor that takes both. The window is
// shown and not executed, so the call returns at once and the test can work on it; the caller owns
// it and can still read result() and Scelto() after it has closed.
std::unique_ptr<frmChiediNumeroAnno> Apri(const QString& tipo, bool chiedere)
{
    StackParametri::Push(tipo);
    StackParametri::Push(chiedere);
    auto f = std::make_unique<frmChiediNumeroAnno>();
    f->show();
    return f;
}

}  // namespace

class TestFrmChiediNumeroAnno : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void titoli_data();
    void titoli();
    void tipoNonGestito();
    void sceltaDallaGriglia();
    void nonTrovatoEAnnulla();
    void mancanti();
    void giaFatturato_data();
    void giaFatturato();
    void frecceAnno();
    void sceltaConTipoDato();
    void registrata();

private:
    // Created by init() and released by cleanup(), so no header written by one test is seen by
    // another.
    std::unique_ptr<AmbienteTest> amb;
    qint64 cliente = 0;
};

void TestFrmChiediNumeroAnno::initTestCase() { IgnoraAvvisiOffscreen(QLatin1String("This plugin does not support")); }

void TestFrmChiediNumeroAnno::init()
{
    amb = std::make_unique<AmbienteTest>();
    amb->EntraInDitta(QStringLiteral("Alfa"));
    // Options and session are globals, reset here so that nothing set by an earlier test carries
    // over.
    OpzioniProgramma = OpzioniProgrammaT();
    DatiSessione = DatiSessioneT();
    // The window proposes the year of this date, so tests that look for a 2026 document need to
    // type only the number.
    DatiSessione.DataDiLavoro = QDate(2026, 5, 20);
    QVERIFY(modDatabase::ApriDatabase());
    cliente = datiprova::CliFor(QStringLiteral("ROSSI"));
}

void TestFrmChiediNumeroAnno::cleanup() { amb.reset(); }

void TestFrmChiediNumeroAnno::titoli_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("titolo");
    QTest::addColumn<QString>("etichetta");
    QTest::newRow("P_") << "P_" << "Seleziona preventivo" << "Preventivo n.";
    QTest::newRow("D1") << "D1" << "Seleziona documento generico" << "Documento n.";
    QTest::newRow("OC") << "OC" << "Seleziona ordine cliente" << "Ordine n.";
    QTest::newRow("OF") << "OF" << "Seleziona ordine fornitore" << "Ordine n.";
    QTest::newRow("B_") << "B_" << "Seleziona documento di trasporto" << "D.d.t. numero";
    QTest::newRow("F_") << "F_" << "Seleziona fattura" << "Fattura numero";
    QTest::newRow("FA") << "FA" << "Seleziona fattura accompagnatoria" << "Fatt. acc. n.";
}

// Checks the state at opening for each kind: its wording, the proposed year, an empty number and
// no choice yet.
void TestFrmChiediNumeroAnno::titoli()
{
    QFETCH(QString, tipo);
    QFETCH(QString, titolo);
    QFETCH(QString, etichetta);
    auto f = Apri(tipo, false);
    QCOMPARE(f->windowTitle(), titolo);
    QCOMPARE(f->lblNumero->text(), etichetta);
    QCOMPARE(f->txtAnno->text(), QStringLiteral("2026"));
    QVERIFY(f->txtNumero->text().isEmpty());
    QVERIFY(!f->Scelto());
    QVERIFY(f->cmdOk->isDefault());
    // Both parameters must have been taken off: one left behind would be read by the next window
    // that uses the stack.
    QCOMPARE(StackParametri::Numero(), 0);
}

void TestFrmChiediNumeroAnno::tipoNonGestito()
{
    StackParametri::Push(QStringLiteral("XX"));
    StackParametri::Push(false);
    // The window is built here and not through Apri(), because the constructor is the statement
    // expected to end the program.
    QVERIFY_TERMINA(frmChiediNumeroAnno f);
    QVERIFY(amb->messaggi.Ultimo().contains(QStringLiteral("Tipo documento non gestito")));
}

void TestFrmChiediNumeroAnno::sceltaDallaGriglia()
{
    Testata(QStringLiteral("TestataBolle"), 14, 2025, cliente);
    // Two delivery notes share number 15 and year 2026 and differ only in the letter, so number
    // and year alone would not tell them apart.
    Testata(QStringLiteral("TestataBolle"), 15, 2026, cliente, {{QStringLiteral("LetteraDopoNumero"), QStringLiteral("B")}});
    Testata(QStringLiteral("TestataBolle"), 15, 2026, cliente);
    auto f = Apri(QStringLiteral("B_"), false);
    QAbstractItemModel* m = f->DBGrid1->model();
    QCOMPARE(m->rowCount(), 3);
    // Newest first; the letter follows the number.
    QCOMPARE(m->index(2, 0).data().toString(), QStringLiteral("14"));
    // The two notes numbered 15 have the same date, so either may come first. The test finds out
    // which row holds 15B and uses that row from here on.
    int conLettera = m->index(0, 0).data().toString() == u"15B" ? 0 : 1;
    QCOMPARE(m->index(conLettera, 0).data().toString(), QStringLiteral("15B"));
    // Moving to a row is enough to fill number and year, with no click or confirmation. Column 1
    // is used, not the number's own, to show that the row is what counts.
    f->DBGrid1->setCurrentIndex(m->index(2, 1));
    QCOMPARE(f->txtNumero->text(), QStringLiteral("14"));
    QCOMPARE(f->txtAnno->text(), QStringLiteral("2025"));
    f->DBGrid1->setCurrentIndex(m->index(conLettera, 1));
    QCOMPARE(f->txtNumero->text(), QStringLiteral("15B"));
    QCOMPARE(f->txtAnno->text(), QStringLiteral("2026"));
    QTest::mouseClick(f->cmdOk, Qt::LeftButton);
    QCOMPARE(f->result(), int(QDialog::Accepted));
    QVERIFY(f->Scelto());
    QCOMPARE(QString::number(f->Scelto()->Numero), QStringLiteral("15"));
    // The field shows 15B as one text, but the header returned keeps number 15 and letter B apart.
    QCOMPARE(f->Scelto()->LetteraDopoNumero, QStringLiteral("B"));
    QVERIFY(f->Scelto()->Tipo == TipoDocumento::Ddt);
}

void TestFrmChiediNumeroAnno::nonTrovatoEAnnulla()
{
    Testata(QStringLiteral("TestataFatture"), 3, 2026, cliente);
    auto f = Apri(QStringLiteral("F_"), false);
    // Typed as keystrokes so that the field's own filter applies: the x is refused and 9 remains,
    // a number with no invoice.
    QTest::keyClicks(f->txtNumero, QStringLiteral("9x"));
    QCOMPARE(f->txtNumero->text(), QStringLiteral("9"));
    QTest::mouseClick(f->cmdOk, Qt::LeftButton);
    QVERIFY(f->isVisible());
    QCOMPARE(amb->messaggi.Ultimo(), QStringLiteral("Fattura non registrata"));
    QVERIFY(!f->Scelto());
    // After a failed search the window stays open with the focus back on the number, ready for a
    // correction.
    QCOMPARE(f->focusWidget(), f->txtNumero);
    // The number now belongs to an existing invoice, so the empty choice after cmdAbort is due to
    // the cancel and not to a failed search.
    f->txtNumero->setText(QStringLiteral("3"));
    QTest::mouseClick(f->cmdAbort, Qt::LeftButton);
    QCOMPARE(f->result(), int(QDialog::Rejected));
    QVERIFY(!f->Scelto());

    auto g = Apri(QStringLiteral("F_"), false);
    g->txtNumero->setText(QStringLiteral("3"));
    // Return in the number field does the work of cmdOk, the default button.
    QTest::keyClick(g->txtNumero, Qt::Key_Return);
    QCOMPARE(g->result(), int(QDialog::Accepted));
    QVERIFY(g->Scelto());
    QCOMPARE(g->Scelto()->IdClifor, std::optional<qint32>(qint32(cliente)));
}

// No header is written, since both messages must come before any search: with number 1 and no year
// the answer is "Anno mancante", not that the order is unregistered. The focus goes each time to
// the field that is empty.
void TestFrmChiediNumeroAnno::mancanti()
{
    auto f = Apri(QStringLiteral("OC"), false);
    QTest::mouseClick(f->cmdOk, Qt::LeftButton);
    QCOMPARE(amb->messaggi.Ultimo(), QStringLiteral("Numero mancante"));
    QCOMPARE(f->focusWidget(), f->txtNumero);
    f->txtNumero->setText(QStringLiteral("1"));
    f->txtAnno->clear();
    QTest::mouseClick(f->cmdOk, Qt::LeftButton);
    QCOMPARE(amb->messaggi.Ultimo(), QStringLiteral("Anno mancante"));
    QCOMPARE(f->focusWidget(), f->txtAnno);
    QVERIFY(f->isVisible());
}

void TestFrmChiediNumeroAnno::giaFatturato_data()
{
    QTest::addColumn<bool>("risposta");
    QTest::newRow("no") << false;
    QTest::newRow("si") << true;
}

void TestFrmChiediNumeroAnno::giaFatturato()
{
    QFETCH(bool, risposta);
    Testata(QStringLiteral("TestataFatture"), 1, 2026, cliente);
    // The quote carries an idFattura, which is what makes the window ask for confirmation before
    // accepting it.
    Testata(QStringLiteral("TestataPreventivi"), 4, 2026, cliente, {{QStringLiteral("idFattura"), 1}});
    auto f = Apri(QStringLiteral("P_"), true);
    f->txtNumero->setText(QStringLiteral("4"));
    // The answer is set before the click, because the question is asked and answered while the
    // click is being handled.
    amb->messaggi.risposte = {risposta};
    QTest::mouseClick(f->cmdOk, Qt::LeftButton);
    QCOMPARE(amb->messaggi.mostrati.size(), 1);
    // A no leaves the window open with nothing chosen, a yes closes it with the quote as the
    // choice.
    QCOMPARE(f->isVisible(), !risposta);
    QCOMPARE(bool(f->Scelto()), risposta);
    // Without the flag no question is asked.
    amb->messaggi.Pulisci();
    auto g = Apri(QStringLiteral("P_"), false);
    g->txtNumero->setText(QStringLiteral("4"));
    QTest::mouseClick(g->cmdOk, Qt::LeftButton);
    QVERIFY(amb->messaggi.mostrati.isEmpty());
    QCOMPARE(g->result(), int(QDialog::Accepted));
}

void TestFrmChiediNumeroAnno::frecceAnno()
{
    auto f = Apri(QStringLiteral("FA"), false);
    // Only arrows beside the year: no box of their own showing a number.
    QVERIFY(f->findChildren<QSpinBox*>().isEmpty());
    // Starting from 2026, one step up gives 2027 and two steps down give 2025.
    f->udAnno->Su()->click();
    QCOMPARE(f->txtAnno->text(), QStringLiteral("2027"));
    f->udAnno->Giu()->click();
    f->udAnno->Giu()->click();
    QCOMPARE(f->txtAnno->text(), QStringLiteral("2025"));
}

void TestFrmChiediNumeroAnno::registrata()
{
    // The window must be known to the registry under this exact name.
    QVERIFY(RegistroFinestre::Esiste(QStringLiteral("frmChiediNumeroAnno")));
}

// Opened with its kind given, without the parameter stack: the header chosen comes back, and
// nothing when cancelled.
void TestFrmChiediNumeroAnno::sceltaConTipoDato()
{
    Testata(QStringLiteral("TestataFatture"), 3, 2026, cliente);
    QString titolo;
    bool annulla = false;
    // The handler has to exist before Scegli() is called, which opens the window itself and
    // returns only the outcome. It must press one of the two buttons, otherwise the window would
    // stay open. It captures by reference, so setting annulla later changes what the second
    // opening does.
    GestoreFinestre<frmChiediNumeroAnno> g([&](frmChiediNumeroAnno& f, const bool&) {
        titolo = f.windowTitle();
        f.txtNumero->setText(QStringLiteral("3"));
        QTest::mouseClick(annulla ? f.cmdAbort : f.cmdOk, Qt::LeftButton);
    });
    const auto scelto = frmChiediNumeroAnno::Scegli(nullptr, TipoDocumento::Fattura, false);
    QCOMPARE(g.aperte, 1);
    QCOMPARE(titolo, QStringLiteral("Seleziona fattura"));
    QVERIFY(scelto);
    QCOMPARE(scelto->Numero, 3);
    QVERIFY(scelto->Tipo == TipoDocumento::Fattura);
    // Scegli() leaves nothing on the parameter stack.
    QCOMPARE(StackParametri::Numero(), 0);
    annulla = true;
    // The handler types the valid number 3 this time too, so only the cancel can explain the empty
    // result.
    QVERIFY(!frmChiediNumeroAnno::Scegli(nullptr, TipoDocumento::Fattura, false));
    // The count goes from 1 to 2, proof that the empty result came from a window really opened.
    QCOMPARE(g.aperte, 2);
}

QTEST_MAIN(TestFrmChiediNumeroAnno)
#include "tst_frmChiediNumeroAnno.moc"
