// The journal articles browse: order, looks, filters, rights and deletion.
#include <QtTest>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include "FinestreModali.h"
#include "accounting/frmBrLibroGiornale.h"
#include "accounting/frmContabilita.h"
#include "accounting/tests/DittaGiornale.h"
#include "core/ui/DateGiornoMeseUD.h"
#include "core/ui/RegistroFinestre.h"
#include "platform/ui/ModelloPaginato.h"

using dittagiornale::Ditta;

namespace {

// Compared with the whole text of the box, so a change of wording in the window fails the test.
const QString NessunaTrovata = QStringLiteral("Non è stata trovata nessuna registrazione");

// Takes the dates from the grid's model as displayed and leaves the whole list read: a test about
// paging must look at its counts first.
QStringList Date(frmBrLibroGiornale& f)
{
    // rowCount() gives the rows read so far, so without this a long list would come back cut at
    // its first page.
    f.Modello()->CaricaTutto();
    QStringList d;
    for (int r = 0; r < f.DBGrid1->model()->rowCount(); ++r)
        d << f.DBGrid1->model()->index(r, frmBrLibroGiornale::ColData).data().toString();
    return d;
}

// Three articles without VAT and one of a registration.
struct Articoli : Ditta {
    // reg is the registration conIva belongs to; the other three have none. Tests go by these ids
    // because two of the articles share day and amount.
    qint32 reg = 0, conIva = 0, primo = 0, secondo = 0, terzo = 0;
    Articoli()
    {
        reg = Registrazione(QStringLiteral("2024-02-05"), QStringLiteral("A"), fornitore);
        conIva = Articolo(QStringLiteral("2024-02-05"), "1220", reg);
        primo = Articolo(QStringLiteral("2024-01-15"), "10");
        // Same day and amount as conIva but written after it: the pair shows the order within a
        // day and what the filter on VAT takes away.
        secondo = Articolo(QStringLiteral("2024-02-05"), "1220", QVariant(), QStringLiteral("Pagamento affitto"));
        terzo = Articolo(QStringLiteral("2024-04-01"), "30");
        // Its amount is 1220 too, so a search by amount that ignored the year would find it. The
        // table holds five articles while the browse lists four.
        Articolo(QStringLiteral("2023-12-31"), "1220");  // the year before
    }
};

}  // namespace

// A test builds its firm before the window, which then finds the data ready and is destroyed
// first. Answers to the boxes are queued in d.amb.messaggi.risposte; the boxes shown pile up in
// mostrati until Pulisci().
class TestFrmBrLibroGiornale : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(); }
    void elencoDellAnno();
    void filtri_data();
    void filtri();
    void nessunaTrovata();
    void elimina();
    void eliminaInEsercizioChiuso();
    void dirittiPrimanota_data();
    void dirittiPrimanota();
    void dalMenu();
    void colonneSeguonoLeRighe();
};

void TestFrmBrLibroGiornale::elencoDellAnno()
{
    Articoli d;
    frmBrLibroGiornale f;
    QCOMPARE(f.windowTitle(), QStringLiteral("Seleziona articolo contabile"));
    QCOMPARE(Date(f), (QStringList{"01/04/2024", "05/02/2024", "05/02/2024", "15/01/2024"}));
    QCOMPARE(f.DBGrid1->model()->index(1, frmBrLibroGiornale::ColImporto).data().toString(), QStringLiteral("1.220,00"));
    QVERIFY(f.DBGrid1->isColumnHidden(frmBrLibroGiornale::ColPrimanota));
    // Same day: the later article first; the registration's is grey and cannot be deleted.
    f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(1, 0));
    QCOMPARE(*f.IdCorrente(), d.secondo);
    QVERIFY(f.cmdDel->isEnabled());
    // With no colour from the model the view paints the row in its normal one.
    QVERIFY(!f.DBGrid1->model()->index(1, 0).data(Qt::ForegroundRole).isValid());
    // One line for each account of the article, then the article's own description.
    QCOMPARE(f.txtDescrizione->toPlainText(),
             QStringLiteral("005.001.001 - Spese varie\n001.001.001 - Cassa\nPagamento affitto"));
    f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(2, 0));
    QCOMPARE(*f.IdCorrente(), d.conIva);
    QVERIFY(!f.cmdDel->isEnabled());
    QVERIFY(f.cmdVar->isEnabled());
    // Taken from the window's palette and not written as a fixed colour, so the check holds under
    // any style.
    QCOMPARE(f.DBGrid1->model()->index(2, 0).data(Qt::ForegroundRole).value<QColor>(),
             f.palette().color(QPalette::Disabled, QPalette::Text));
    // Del on it does nothing.
    QTest::keyClick(f.DBGrid1, Qt::Key_Delete);
    // Not even the question appears: the key is stopped before it.
    QVERIFY(d.amb.messaggi.mostrati.isEmpty());
    QCOMPARE(d.Conta(QStringLiteral("GiornaleTestata")), 5);
}

void TestFrmBrLibroGiornale::filtri_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("importo");
    QTest::addColumn<bool>("soloSenzaIVA");
    QTest::addColumn<QStringList>("date");
    QTest::newRow("giorno") << "05/02/2024" << "" << false << QStringList{"05/02/2024", "05/02/2024"};
    // With no day the search covers the year: of the three articles of 1220, the one of 31/12/2023
    // stays out.
    QTest::newRow("importo in tutto l'anno") << "" << "1.220,00" << false << QStringList{"05/02/2024", "05/02/2024"};
    // The amount may be typed without separators or decimals; conIva matches it but has a
    // registration, so secondo alone is left.
    QTest::newRow("importo senza iva") << "" << "1220" << true << QStringList{"05/02/2024"};
    QTest::newRow("solo senza iva") << "" << "" << true << QStringList{"01/04/2024", "05/02/2024", "15/01/2024"};
}

void TestFrmBrLibroGiornale::filtri()
{
    QFETCH(QString, data);
    QFETCH(QString, importo);
    QFETCH(bool, soloSenzaIVA);
    QFETCH(QStringList, date);
    Articoli d;
    frmBrLibroGiornale f;
    f.txtSelezionaData->SetText(data);
    f.txtImporto->setText(importo);
    if (soloSenzaIVA)
        f.chkSoloSenzaIVA->click();  // the click selects at once
    else
        f.cmdSeleziona->click();
    QCOMPARE(Date(f), date);
    QVERIFY(d.amb.messaggi.mostrati.isEmpty());
    // Enter now presses cmdVar instead of selecting again.
    QVERIFY(f.cmdVar->isDefault());
}

// Two selections that must fail follow one that works, and its two rows have to survive both.
void TestFrmBrLibroGiornale::nessunaTrovata()
{
    Articoli d;
    frmBrLibroGiornale f;
    f.show();
    f.txtImporto->setText(QStringLiteral("1.220,00"));
    f.cmdSeleziona->click();
    QCOMPARE(Date(f).size(), 2);
    // Nothing of that amount on that day: the message, the list stays.
    f.txtSelezionaData->SetText(QStringLiteral("15/01/2024"));
    f.cmdSeleziona->click();
    QCOMPARE(d.amb.messaggi.Testi(), QStringList{NessunaTrovata});
    QCOMPARE(Date(f).size(), 2);
    // The focus lands on the edit box inside the date control, ready for another day.
    QCOMPARE(f.focusWidget(), f.txtSelezionaData->txtData());
    d.amb.messaggi.Pulisci();
    // A date that is no date.
    f.txtSelezionaData->SetText(QStringLiteral("31/02/2024"));
    f.cmdSeleziona->click();
    QCOMPARE(d.amb.messaggi.Testi(), QStringList{QStringLiteral("Data non corretta")});
    QCOMPARE(Date(f).size(), 2);
}

// Three deletions on one firm: refused, confirmed by key, then one of a printed article. Row
// numbers in the later steps count on the earlier ones having worked.
void TestFrmBrLibroGiornale::elimina()
{
    Articoli d;
    frmBrLibroGiornale f;
    f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(1, 0));
    QCOMPARE(*f.IdCorrente(), d.secondo);
    d.amb.messaggi.risposte = {false};
    f.cmdDel->click();
    QCOMPARE(d.amb.messaggi.Testi(), QStringList{QStringLiteral("Sei sicuro di voler eliminare questa registrazione ?")});
    QCOMPARE(d.Conta(QStringLiteral("GiornaleTestata"), QStringLiteral("idTestata = ?"), {d.secondo}), 1);
    d.amb.messaggi.Pulisci();
    d.amb.messaggi.risposte = {true};
    QTest::keyClick(f.DBGrid1, Qt::Key_Delete);
    QCOMPARE(d.amb.messaggi.mostrati.size(), 1);
    QCOMPARE(d.Conta(QStringLiteral("GiornaleTestata"), QStringLiteral("idTestata = ?"), {d.secondo}), 0);
    // The article's rows must go with its header, or they would stay without an owner.
    QCOMPARE(d.Conta(QStringLiteral("GiornaleRighe"), QStringLiteral("idTestata = ?"), {d.secondo}), 0);
    QCOMPARE(Date(f), (QStringList{"01/04/2024", "05/02/2024", "15/01/2024"}));
    QCOMPARE(*f.IdCorrente(), d.conIva);  // the next row
    // The journal printed up to that day: the question says so.
    DatiSessione.UltimaStampaGiornale = QDate(2024, 1, 31);
    // Row 2 is primo now that secondo is gone. Its 15 January falls within the print up to 31
    // January, a date set with the window already open, so it is read at deletion.
    f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(2, 0));
    d.amb.messaggi.Pulisci();
    d.amb.messaggi.risposte = {true};
    f.cmdDel->click();
    // This question takes the place of the usual one; it is not asked as well.
    QCOMPARE(d.amb.messaggi.Testi(),
             QStringList{QStringLiteral("Per questa registrazione è già stato stampato in via definitiva il libro giornale: sei sicuro "
                                        "di volerla eliminare?")});
    QCOMPARE(d.Conta(QStringLiteral("GiornaleTestata"), QStringLiteral("idTestata = ?"), {d.primo}), 0);
}

// The year's balance sheet closed: after the usual question, one about the closed year; No
// keeps the article.
void TestFrmBrLibroGiornale::eliminaInEsercizioChiuso()
{
    Articoli d;
    d.Esegui(QStringLiteral("UPDATE EserciziContabili SET ChiusoContoEconomico = 'S', ChiusoStatoPatrimoniale = 'S' WHERE Anno = 2024"));
    frmBrLibroGiornale f;
    f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(1, 0));
    QCOMPARE(*f.IdCorrente(), d.secondo);
    const QStringList domande = {QStringLiteral("Sei sicuro di voler eliminare questa registrazione ?"),
                                 QStringLiteral("L'esercizio 2024 è già stato chiuso: l'operazione modificherà i saldi di chiusura. "
                                                "Vuoi proseguire?")};
    d.amb.messaggi.risposte = {true, false};
    f.cmdDel->click();
    QCOMPARE(d.amb.messaggi.Testi(), domande);
    QCOMPARE(d.amb.messaggi.mostrati.last().tipo, Messaggi::Tipo::ChiediConfermaNo);  // No the default
    QCOMPARE(d.Conta(QStringLiteral("GiornaleTestata"), QStringLiteral("idTestata = ?"), {d.secondo}), 1);
    d.amb.messaggi.Pulisci();
    // Both questions come again: the Yes given to the first one a moment ago is not remembered.
    d.amb.messaggi.risposte = {true, true};
    f.cmdDel->click();
    QCOMPARE(d.amb.messaggi.Testi(), domande);
    QCOMPARE(d.Conta(QStringLiteral("GiornaleTestata"), QStringLiteral("idTestata = ?"), {d.secondo}), 0);
    QCOMPARE(d.Conta(QStringLiteral("GiornaleRighe"), QStringLiteral("idTestata = ?"), {d.secondo}), 0);
}

void TestFrmBrLibroGiornale::dirittiPrimanota_data()
{
    QTest::addColumn<int>("area");
    QTest::newRow("contabilità") << 13;
    QTest::newRow("primanota") << 11;
}

// Either area alone, when it denies the right, must stop both the deletion and the insertion.
void TestFrmBrLibroGiornale::dirittiPrimanota()
{
    QFETCH(int, area);
    Articoli d;
    OpzioniProgramma.ControlloAccessi = true;
    UtenteCorrente.Permessi = PermessiUtente();
    // Areas 1 to 14 get the same rights and then one loses two of them, so a refusal can come from
    // that area alone.
    for (int a = 1; a <= 14; ++a)
        UtenteCorrente.Permessi.Moduli[a] = PermessiModulo{false, true, true, true};
    UtenteCorrente.Permessi.Moduli[area].Elimina = false;
    UtenteCorrente.Permessi.Moduli[area].Aggiungi = false;
    frmBrLibroGiornale f;
    f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(1, 0));
    // A Yes is ready: if the question were asked after all, the article would go and the count
    // below would show it.
    d.amb.messaggi.risposte = {true};
    f.cmdDel->click();
    QCOMPARE(d.amb.messaggi.mostrati.size(), 1);
    QVERIFY(d.amb.messaggi.Ultimo().startsWith(QStringLiteral("L'utente corrente non ha il permesso di eseguire l'operazione richiesta.")));
    QCOMPARE(d.Conta(QStringLiteral("GiornaleTestata")), 5);
    d.amb.messaggi.Pulisci();
    int aperte = 0;
    // The handler stands in for opening a dialog and counts the attempts. It refers to a local
    // variable, so the previous one is put back before the function ends.
    const Modale::Gestore prima = Modale::ImpostaGestore([&](QDialog*) {
        ++aperte;
        return int(QDialog::Rejected);
    });
    f.cmdIns->click();
    Modale::ImpostaGestore(prima);
    QCOMPARE(aperte, 0);
    QCOMPARE(d.amb.messaggi.mostrati.size(), 1);
}

void TestFrmBrLibroGiornale::dalMenu()
{
    Articoli d;
    int viste = 0;
    // Must exist before the menu's click, which returns once the callback has closed the window.
    // The count is compared outside, because a failed QCOMPARE in here would leave just the
    // callback.
    GestoreFinestre<frmBrLibroGiornale> g([&](frmBrLibroGiornale& f, const bool&) {
        viste = f.Modello()->rowCount();
        f.cmdChiudi->click();
    });
    frmContabilita menu;
    menu.cmdRegNoIVA->click();
    QCOMPARE(g.aperte, 1);
    QCOMPARE(viste, 4);
    QVERIFY(!g.rimastaAperta);
}

// Columns fit every value read so far: a wide amount of the second page, read as the grid
// goes down, widens its column; the first page's values keep theirs.
void TestFrmBrLibroGiornale::colonneSeguonoLeRighe()
{
    Ditta d;
    // The oldest date puts the wide amount last, at row 120, beyond the first 100 rows.
    d.Articolo(QStringLiteral("2024-01-02"), "1234567890,12");
    for (int i = 0; i < 120; ++i)
        d.Articolo(QStringLiteral("2024-03-01"), "5");
    frmBrLibroGiornale f;
    f.resize(900, 600);
    f.show();
    QAbstractItemModel* m = f.DBGrid1->model();
    // The extra pixel is the grid line, which takes its room from the column width.
    const auto intera = [&](int riga, int colonna) {
        return f.DBGrid1->sizeHintForIndex(m->index(riga, colonna)).width() + 1 <= f.DBGrid1->columnWidth(colonna);
    };
    QCOMPARE(m->rowCount(), 100);
    // Measured while the amounts read are all 5,00, so the later growth can come from the wide one
    // alone.
    const int prima = f.DBGrid1->columnWidth(frmBrLibroGiornale::ColImporto);
    f.Modello()->CaricaTutto();
    QCOMPARE(m->rowCount(), 121);
    QCOMPARE(m->index(120, frmBrLibroGiornale::ColImporto).data().toString(), QStringLiteral("1.234.567.890,12"));
    QVERIFY(f.DBGrid1->columnWidth(frmBrLibroGiornale::ColImporto) > prima);
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c : {frmBrLibroGiornale::ColData, frmBrLibroGiornale::ColImporto})
            QVERIFY2(intera(r, c), qPrintable(QStringLiteral("riga %1, colonna %2").arg(r).arg(c)));
}

// Builds the application object that widgets need and runs the slots. The moc file is included
// below because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestFrmBrLibroGiornale)
#include "tst_frmBrLibroGiornale.moc"
