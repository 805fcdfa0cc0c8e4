// The payment article window: the amount proposed and spread by a template, confirmation into
// the work article, cancellation, refusals that keep it open.
#include <QtTest>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "FinestreModali.h"
#include "Fixture.h"
#include "accounting/frmEditMovimentiPrimanota.h"
#include "accounting/ui/GriglieRegistrazione.h"
#include "core/DatiSessione.h"
#include "core/StackParametri.h"
#include "core/modDatabase.h"
#include "core/modOpzioni.h"
#include "core/ui/DateGiornoMeseUD.h"
#include "platform/Database.h"

namespace {

// Reads an amount written with a decimal comma, such as "1039,61". The result is dereferenced
// unchecked, so the text must be a valid amount.
Importo I(const char* t) { return *Importo::DaTesto(QString::fromUtf8(t)); }

// Plays the caller of the window: the firm, the year, the accounts and templates, and the work
// article the window fills. The tests read the cache after the window has closed, and it must
// outlive the window, so Banco is declared first.
struct Banco {
    AmbienteTest amb;
    CacheMovimentiGiornale cache;
    Banco()
    {
        amb.EntraInDitta(QStringLiteral("Pagamenti"));
        modDatabase::ApriDatabase();
        db::Connessione& c = modDatabase::Db();
        c.Esegui(QStringLiteral("INSERT INTO EserciziContabili (Anno, DataIni, DataFin) VALUES (2024, '2024-01-01', '2024-12-31')"));
        // The session repeats the year written in the table above; the two have to agree for dates
        // of 2024 to be accepted.
        DatiSessione.AnnoContabile = 2024;
        DatiSessione.DataIniContabile = QDate(2024, 1, 1);
        DatiSessione.DataFinContabile = QDate(2024, 12, 31);
        DatiSessione.MonetaEsercizio = QStringLiteral("E");
        c.Esegui(QStringLiteral("INSERT INTO PianoConti (idConto, Descrizione) VALUES ('003.001.001', 'Fornitori'), "
                                "('001.001.001', 'Cassa')"));
        // Template 5 refers to "A" and template 6 to "V", so a window opened with kind "A" must
        // offer one template out of two.
        c.Esegui(QStringLiteral("INSERT INTO ModelliTestata (idModello, Descrizione, TipoIVA, TipoIVARiferimento) VALUES "
                                "(5, 'Pagamento fornitore', 'N', 'A'), (6, 'Incasso cliente', 'N', 'V')"));
        // Template 5 puts the whole amount in debit on 003.001.001 and in credit on 001.001.001:
        // with 80 proposed, both totals are 80. Template 6 has no rows.
        c.Esegui(QStringLiteral("INSERT INTO ModelliRighe (idModello, NumeroRiga, idConto, Tipo, DareAvere) VALUES "
                                "(5, 1, '003.001.001', 'TOT', 'D'), (5, 2, '001.001.001', 'TOT', 'A')"));
        while (StackParametri::Numero() > 0)
            StackParametri::Pop();
        // The caller's work article: the due date of 15/03/2024, link 2, not paid yet.
        cache.TestataMovimento.Tipo = QStringLiteral("M");
        // Link and Tipo belong to the caller; nuovoDaModello() checks that confirming leaves them
        // as they are.
        cache.TestataMovimento.Link = 2;
        cache.TestataMovimento.DataArticolo = QDate(2024, 3, 15);
    }
    // The caller's pushes: the due date's amount, then the kind.
    void Spingi(const char* importo, const char* tipo = "A")
    {
        StackParametri::Push(QVariant::fromValue(I(importo)));
        StackParametri::Push(QString::fromLatin1(tipo));
    }
};

// Delivers the focus-out event straight to the widget, so whatever reacts to leaving a field runs
// at once, without the window being active or the real focus moving.
void Lascia(QWidget* w)
{
    QFocusEvent uscita(QEvent::FocusOut);
    QApplication::sendEvent(w, &uscita);
}

}  // namespace

class TestFrmEditMovimentiPrimanota : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(); }
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }
    void nuovoDaModello();
    void senzaModificheNonConferma_data();
    void senzaModificheNonConferma();
    void articoloEsistente();
    void rifiutoRestaAperta();
    void importoNellaMonetaDellArticolo_data();
    void importoNellaMonetaDellArticolo();
};

// Follows a payment from the proposed amount to the confirmed article: amount and date come from
// the caller, the template makes the rows, and OK writes into the caller's cache.
void TestFrmEditMovimentiPrimanota::nuovoDaModello()
{
    Banco b;
    b.Spingi("80");
    frmEditMovimentiPrimanota f(b.cache);
    f.show();
    // Both values must be gone by now, since the window later leaves its answer on the same stack.
    QCOMPARE(StackParametri::Numero(), 0);
    QCOMPARE(f.windowTitle(), QStringLiteral("Registrazione incasso/pagamento"));
    QCOMPARE(f.cmbModelli->count(), 1);  // the templates for purchases only
    QCOMPARE(f.txtImporto->text(), QStringLiteral("80,00"));
    QCOMPARE(f.txtData->Text(), QStringLiteral("15/03/2024"));
    QVERIFY(f.lblImportoInLire->isHidden());
    QVERIFY(f.cmdOk->isDefault());
    // Leaving the date of a new article gives it to the competence date.
    Lascia(f.txtData->txtData());
    QCOMPARE(f.txtDataCompetenza->Text(), QStringLiteral("15/03/2024"));
    f.cmbModelli->setCurrentIndex(0);
    Lascia(f.cmbModelli);
    // Two rows from the template and one more below them; the confirmed article holds two, so the
    // extra row must not reach the cache.
    QCOMPARE(f.grdConti->model()->rowCount(), 3);
    QCOMPARE(f.txtDescrizione->text(), QStringLiteral("Pagamento fornitore"));
    QCOMPARE(f.txtTotDare->text(), QStringLiteral("80,00"));
    QCOMPARE(f.txtDifferenza->text(), QString());
    f.cmdOk->click();
    QCOMPARE(f.result(), int(QDialog::Accepted));
    // The caller learns the outcome from the stack, where the window leaves true for a confirmed
    // article and false otherwise.
    QCOMPARE(StackParametri::Pop().toBool(), true);
    const TestataGiornale& t = b.cache.TestataMovimento;
    QCOMPARE(t.ImportoEuro, I("80"));
    // An article in euro fills ImportoEuro and leaves Importo at zero; only in lire are both
    // filled, as the currency rows further down show.
    QVERIFY(t.Importo.Zero());
    QCOMPARE(t.ContoDare, QStringLiteral("003.001.001"));
    QCOMPARE(t.ContoAvere, QStringLiteral("001.001.001"));
    QCOMPARE(t.DataCompetenza, QDate(2024, 3, 15));
    QCOMPARE(t.idModello.value_or(0), 5);
    QCOMPARE(t.Link, qint16(2));
    QCOMPARE(t.Tipo, QStringLiteral("M"));
    QCOMPARE(b.cache.RigheMovimento.size(), 2);
    QVERIFY(b.amb.messaggi.mostrati.isEmpty());
}

// Two ways out that must both count as "not confirmed": OK with nothing touched, and cancel with
// something changed.
void TestFrmEditMovimentiPrimanota::senzaModificheNonConferma_data()
{
    QTest::addColumn<QString>("pulsante");
    QTest::newRow("OK senza modifiche") << "cmdOk";
    QTest::newRow("Annulla dopo una modifica") << "cmdAbort";
}

// In either case the window closes, leaves exactly one false on the stack and does not touch the
// work article.
void TestFrmEditMovimentiPrimanota::senzaModificheNonConferma()
{
    QFETCH(QString, pulsante);
    Banco b;
    b.Spingi("80");
    frmEditMovimentiPrimanota f(b.cache);
    f.show();
    // Gives cancel something to lose: "cambiata" must not reach the cache, whose description is
    // checked to be empty at the end.
    if (pulsante == u"cmdAbort")
        f.txtDescrizione->setText(QStringLiteral("cambiata"));
    f.findChild<QPushButton*>(pulsante)->click();
    QVERIFY(!f.isVisible());
    QCOMPARE(StackParametri::Numero(), 1);
    QCOMPARE(StackParametri::Pop().toBool(), false);
    QVERIFY(b.cache.RigheMovimento.isEmpty());
    QVERIFY(b.cache.TestataMovimento.Descrizione.isEmpty());
}

// The work article comes in with rows of its own, and those win over both the proposed amount and
// the templates.
void TestFrmEditMovimentiPrimanota::articoloEsistente()
{
    Banco b;
    RigaGiornale dare, avere;
    dare.idConto = QStringLiteral("003.001.001");
    dare.ImportoDareEuro = I("50");
    avere.idConto = QStringLiteral("001.001.001");
    avere.ImportoAvereEuro = I("50");
    b.cache.RigheMovimento = {dare, avere};
    b.cache.TestataMovimento.Descrizione = QStringLiteral("Bonifico");
    b.Spingi("80");
    frmEditMovimentiPrimanota f(b.cache);
    f.show();
    // 80 was pushed, but an article that already has rows gets no proposal; its own 50 shows in
    // the totals.
    QCOMPARE(f.txtImporto->text(), QString());
    QCOMPARE(f.txtDescrizione->text(), QStringLiteral("Bonifico"));
    QCOMPARE(f.txtTotAvere->text(), QStringLiteral("50,00"));
    // A template does not replace rows already there.
    f.txtImporto->setText(QStringLiteral("80"));
    f.cmbModelli->setCurrentIndex(0);
    Lascia(f.cmbModelli);
    // Still the two rows of 50 and the extra one; had the template been applied, the first debit
    // would read 80. The trailing space in the compared text is part of what the cell shows.
    QCOMPARE(f.grdConti->model()->rowCount(), 3);
    QCOMPARE(f.grdConti->model()->index(0, 3).data().toString(), QStringLiteral("50,00 "));
}

// Two refusals in a row in the same window, each caught by a different check, then a cancel.
void TestFrmEditMovimentiPrimanota::rifiutoRestaAperta()
{
    Banco b;
    b.Spingi("80");
    frmEditMovimentiPrimanota f(b.cache);
    f.show();
    f.txtData->SetText(QString());
    f.cmdOk->click();
    QVERIFY(f.isVisible());
    QCOMPARE(b.amb.messaggi.Ultimo(), QStringLiteral("Data non corretta"));
    // A refused OK must not push an answer: the window is still open and will push one when it
    // closes, and the caller takes just one.
    QCOMPARE(StackParametri::Numero(), 0);
    // Both dates are made valid so that OK gets past the date checks and stops at the missing
    // rows.
    f.txtData->SetText(QStringLiteral("20/03/2024"));
    f.txtDataCompetenza->SetText(QStringLiteral("20/03/2024"));
    f.cmdOk->click();
    QVERIFY(f.isVisible());
    QCOMPARE(b.amb.messaggi.Ultimo(), QStringLiteral("Non sono state memorizzate righe per questa registrazione"));
    f.cmdAbort->click();
    QCOMPARE(StackParametri::Pop().toBool(), false);
}

// The due date's amount is kept in the firm's currency; the article proposes it in its own, and
// confirmed, its euro amount is the due date's again. 1.039,61 euro are 2.012.966 lire
// (2.012.965,6547), which are 1.039,61 euro (1.039,6099); 2.012.965 lire are 1.039,61 euro
// (1.039,6094). The last open due date of a registration in lire comes with what the party's
// row leaves in lire, and a lire article proposes that.
void TestFrmEditMovimentiPrimanota::importoNellaMonetaDellArticolo_data()
{
    QTest::addColumn<QString>("ditta");
    QTest::addColumn<QString>("dovuto");
    QTest::addColumn<QString>("resto");    // in lire, of the last open due date; "" none
    QTest::addColumn<QString>("data");     // the payment date typed over the due date's, if any
    QTest::addColumn<QString>("proposto");
    QTest::addColumn<bool>("lire");        // "Importo in lire" shown
    QTest::addColumn<QString>("importoLire");
    QTest::addColumn<QString>("importoEuro");
    // A euro article: the due date's amount is proposed untouched, and the lire amount stays 0.
    QTest::newRow("ditta in euro, anno in euro") << "E" << "1039,61" << "" << "" << "1.039,61" << false << "0" << "1039,61";
    QTest::newRow("ditta in euro, anno in lire") << "E" << "1039,61" << "" << "15/03/2001" << "2.012.966" << true << "2012966" << "1039,61";
    // The firm itself works in lire, so the amount is already in the article's currency and
    // "Importo in lire" stays hidden, though the article is in lire.
    QTest::newRow("ditta in lire") << "L" << "2012965" << "" << "15/03/2001" << "2.012.965" << false << "2012965" << "1039,61";
    // Same due date and year as the second row, but the remainder 2.012.965 is proposed in place
    // of the converted 2.012.966, one lira less.
    QTest::newRow("ultima aperta, anno in lire")
        << "E" << "1039,61" << "2012965" << "15/03/2001" << "2.012.965" << true << "2012965" << "1039,61";
    // The remainder counts for a lire article only; in 2024 it is passed and left unused.
    QTest::newRow("ultima aperta, anno in euro") << "E" << "1039,61" << "2012965" << "" << "1.039,61" << false << "0" << "1039,61";
}

void TestFrmEditMovimentiPrimanota::importoNellaMonetaDellArticolo()
{
    QFETCH(QString, ditta);
    QFETCH(QString, dovuto);
    QFETCH(QString, resto);
    QFETCH(QString, data);
    QFETCH(QString, proposto);
    QFETCH(bool, lire);
    QFETCH(QString, importoLire);
    QFETCH(QString, importoEuro);
    Banco b;
    // The payment date typed in some rows is 15/03/2001, which needs an accounting year to fall
    // in; Banco creates 2024 alone.
    modDatabase::Db().Esegui(QStringLiteral("INSERT INTO EserciziContabili (Anno, DataIni, DataFin) VALUES (2001, '2001-01-01', '2001-12-31')"));
    // Set before the window is built, because the first proposal already depends on it.
    Contesto::Corrente().Opzioni.MonetaDefault = ditta;
    // An empty text becomes "no remainder", which is not the same as a remainder of zero.
    const modArticoloPagamento::Dovuto d{I(dovuto.toUtf8().constData()),
                                         resto.isEmpty() ? std::nullopt : std::optional(I(resto.toUtf8().constData()))};
    StackParametri::Push(QVariant::fromValue(d));
    StackParametri::Push(QStringLiteral("A"));
    frmEditMovimentiPrimanota f(b.cache);
    f.show();
    // The window opens on the due date of 2024, so a firm in euro first proposes euro even in the
    // rows that end in lire.
    QCOMPARE(f.txtImporto->text(), ditta == u"L" ? proposto : QStringLiteral("1.039,61"));
    // Moved into a lire year, the amount still as proposed follows the article's currency.
    if (!data.isEmpty())
        f.txtData->SetText(data);
    // Setting the text is not enough: leaving the field is what makes the window look at the year
    // again. In the rows with no typed date this must change nothing.
    Lascia(f.txtData->txtData());
    QCOMPARE(f.txtImporto->text(), proposto);
    QCOMPARE(!f.lblImportoInLire->isHidden(), lire);
    // Applied after the date, so the rows are made from the amount in its final currency and both
    // sides balance for OK.
    f.cmbModelli->setCurrentIndex(0);
    Lascia(f.cmbModelli);
    f.cmdOk->click();
    QVERIFY2(f.result() == int(QDialog::Accepted), qPrintable(b.amb.messaggi.Ultimo()));
    QCOMPARE(StackParametri::Pop().toBool(), true);
    // Compared as amounts and not as text, so "0" here is the zero that a euro article keeps in
    // Importo.
    QCOMPARE(b.cache.TestataMovimento.Importo, I(importoLire.toUtf8().constData()));
    QCOMPARE(b.cache.TestataMovimento.ImportoEuro, I(importoEuro.toUtf8().constData()));
}

QTEST_MAIN(TestFrmEditMovimentiPrimanota)
#include "tst_frmEditMovimentiPrimanota.moc"
