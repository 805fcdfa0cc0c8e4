// The templates browse and window, headless: fields by name, OK, the database checked.
#include <QtTest>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "FinestreModali.h"
#include "accounting/frmBrModelliPrimanota.h"
#include "accounting/frmEditModelliPrimanota.h"
#include "accounting/tests/DittaGiornale.h"
#include "core/StackParametri.h"

using dittagiornale::Ditta;

namespace {

// Types a template into the window: description and rows "account|side|type".
void Scrivi(frmEditModelliPrimanota& f, const QString& descrizione, const QStringList& righe)
{
    // Fields are reached by object name, so the names here must match those the window gives its
    // widgets; findChild returns null for a name that isn't there.
    f.findChild<QLineEdit*>(QStringLiteral("txtDescr"))->setText(descrizione);
    auto* g = f.findChild<QTableView*>(QStringLiteral("grdModelli"));
    // Rows go in from the top, and none is inserted here: the model must already offer row r when
    // its turn comes, or setData has no cell to write.
    for (int r = 0; r < righe.size(); ++r) {
        // Each string needs all three parts, since p.at(c) asserts on a missing one. A part may be
        // empty, as in "1.1.1||TOT", and its cell is then left as it is.
        const QStringList p = righe.at(r).split(u'|');
        for (int c = 0; c < 3; ++c)
            if (!p.at(c).isEmpty())
                QVERIFY2(g->model()->setData(g->model()->index(r, c == 0 ? 0 : c + 1), p.at(c)), qPrintable(p.at(c)));
    }
}

// The header of the template as stored, by column.
QVariantMap Testata(Ditta& d, const QString& descrizione)
{
    const QStringList colonne = {"Descrizione", "TipoIVA", "TipoIVARiferimento", "idTabIVA", "Scadenze", "NotaAccredito"};
    // The inner query turns the description into its idModello, the outer one reads the columns in
    // the order of the list. With no match, value(0) gives an empty row and each entry of the map
    // becomes an empty string.
    const QVariantList riga = d.c()
                                  .Righe(QStringLiteral("SELECT ") + colonne.join(u',') + QStringLiteral(" FROM ModelliTestata WHERE idModello = ?"),
                                         {d.Valore(QStringLiteral("SELECT idModello FROM ModelliTestata WHERE Descrizione = ?"), {descrizione})})
                                  .value(0);
    QVariantMap t;
    for (int i = 0; i < colonne.size(); ++i)
        t.insert(colonne.at(i), riga.value(i).toString());
    return t;
}

}  // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. Each row is a separate call, so the local Ditta is built anew and nothing stored by
// one case reaches the next.
class TestFrmModelliPrimanota : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(); }
    void parametro_data();
    void parametro();
    void nuoviModelli_data();
    void nuoviModelli();
    void descrizioneDuplicata();
    void modificaUnCampo_data();
    void modificaUnCampo();
    void latoDaTastiera_data();
    void latoDaTastiera();
};

void TestFrmModelliPrimanota::parametro_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("titolo");
    QTest::addColumn<int>("righe");
    // Of the three templates the test stores, types A and V are listed under "I" and type N under
    // "N", hence 2 and 1.
    QTest::newRow("con iva") << "I" << "Modelli contabili con I.V.A." << 2;
    QTest::newRow("senza iva") << "N" << "Modelli contabili senza I.V.A." << 1;
}

void TestFrmModelliPrimanota::parametro()
{
    QFETCH(QString, tipo);
    QFETCH(QString, titolo);
    QFETCH(int, righe);
    Ditta d;
    for (const char* r : {"A|Acquisti", "V|Vendite", "N|Giroconto"}) {
        const QStringList p = QString::fromLatin1(r).split(u'|');
        d.Esegui(QStringLiteral("INSERT INTO ModelliTestata (Descrizione, TipoIVA, TipoIVARiferimento, Scadenze, NotaAccredito) "
                                "VALUES (?, ?, 'N', 'N', 'N')"),
                 {p.at(1), p.at(0)});
    }
    // The window finds its kind on the parameter stack, so the push has to come before the
    // constructor.
    StackParametri::Push(tipo);
    frmBrModelliPrimanota f;
    QCOMPARE(f.windowTitle(), titolo);
    QCOMPARE(f.DBGrid1->model()->rowCount(), righe);
    // The window must have taken its parameter off the stack; one left behind could be read by the
    // next window opened.
    QCOMPARE(StackParametri::Numero(), 0);
}

void TestFrmModelliPrimanota::nuoviModelli_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("opzione");
    QTest::addColumn<QStringList>("attesi");  // TipoIVA, TipoIVARiferimento, Scadenze, NotaAccredito
    QTest::newRow("vendite con scadenze") << "I" << "optVendite" << QStringList{"V", "N", "S", "N"};
    QTest::newRow("senza iva per gli acquisti") << "N" << "optRifAcquisti" << QStringList{"N", "A", "N", "N"};
}

void TestFrmModelliPrimanota::nuoviModelli()
{
    QFETCH(QString, tipo);
    QFETCH(QString, opzione);
    QFETCH(QStringList, attesi);
    Ditta d;
    // The handler has to exist before cmdIns is clicked, because its callback works the edit
    // window while that click is still in progress. A failed check inside returns from the
    // callback only, and OK is then not pressed.
    GestoreFinestre<frmEditModelliPrimanota> g([&](frmEditModelliPrimanota& f, const bool&) {
        QCOMPARE(f.windowTitle(), QStringLiteral("Aggiunta modelli contabili"));
        // isVisibleTo asks whether the group would show along with the window, so the answer
        // doesn't depend on the window being on screen. One group is shown for each kind, never
        // both.
        QCOMPARE(f.frIVA->isVisibleTo(&f), tipo == QLatin1String("I"));
        QCOMPARE(f.frIVARif->isVisibleTo(&f), tipo == QLatin1String("N"));
        f.findChild<QRadioButton*>(opzione)->click();
        if (tipo == QLatin1String("I"))
            f.chkScadenze->click();
        Scrivi(f, QStringLiteral("Modello"), {QStringLiteral("1.1.1|D|TOT"), QStringLiteral("1.2.1|A|TOT")});
        f.cmdOK->click();
    });
    StackParametri::Push(tipo);
    frmBrModelliPrimanota b;
    b.cmdIns->click();
    QCOMPARE(g.aperte, 1);
    QVERIFY(!g.rimastaAperta);
    QVERIFY2(d.amb.messaggi.mostrati.isEmpty(), qPrintable(d.amb.messaggi.Testi().join(u'|')));
    const auto r = d.c().Righe(QStringLiteral("SELECT TipoIVA, TipoIVARiferimento, Scadenze, NotaAccredito, idTabIVA, idModello "
                                              "FROM ModelliTestata"));
    QCOMPARE(r.size(), 1);
    // The first four columns are selected in the same order as attesi; idTabIVA and idModello
    // follow at 4 and 5.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(r.first().at(i).toString(), attesi.at(i));
    // No VAT code was chosen, so NULL must be stored, not 0 or an empty string.
    QVERIFY(r.first().at(4).isNull());
    QCOMPARE(d.Conta(QStringLiteral("ModelliRighe"), QStringLiteral("idModello = ?"), {r.first().at(5)}), 2);
    // The browse shows the new template without being reopened.
    QCOMPARE(b.DBGrid1->model()->rowCount(), 1);
}

void TestFrmModelliPrimanota::descrizioneDuplicata()
{
    Ditta d;
    d.Esegui(QStringLiteral("INSERT INTO ModelliTestata (Descrizione, TipoIVA, TipoIVARiferimento, Scadenze, NotaAccredito) "
                            "VALUES ('Giroconto', 'N', 'N', 'N', 'N')"));
    bool aperta = false;
    GestoreFinestre<frmEditModelliPrimanota> g([&](frmEditModelliPrimanota& f, const bool& chiusa) {
        // The stored "Giroconto" differs in case and is of type N, while this window is opened for
        // "I": the description has to be unique regardless of case and across both kinds.
        Scrivi(f, QStringLiteral("giroconto"), {QStringLiteral("1.1.1|D|TOT")});
        f.cmdOK->click();
        // chiusa is a reference, so reading it after the click tells whether OK closed the window.
        aperta = !chiusa;
    });
    StackParametri::Push(QStringLiteral("I"));
    frmBrModelliPrimanota b;
    b.cmdIns->click();
    QVERIFY(aperta);  // refused: the window stays open
    QCOMPARE(d.amb.messaggi.Testi(), QStringList{QStringLiteral("Questa descrizione è già presente in archivio")});
    QCOMPARE(d.Conta(QStringLiteral("ModelliTestata")), 1);
    // A refusal leaves nothing half written: no second header and no rows either.
    QCOMPARE(d.Conta(QStringLiteral("ModelliRighe")), 0);
}

void TestFrmModelliPrimanota::modificaUnCampo_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("controllo");  // a box takes "Servizi", a list the code 10, a button is clicked
    QTest::addColumn<QString>("colonna");
    QTest::addColumn<QString>("salvato");
    // Each saved value differs from the stored one, so an edit that is lost makes its case fail.
    // The check boxes are toggled by the click: Scadenze goes from N to S, NotaAccredito from S to
    // N.
    QTest::newRow("descrizione") << "I" << "txtDescr" << "Descrizione" << "Servizi";
    QTest::newRow("tipo") << "I" << "optVendite" << "TipoIVA" << "V";
    QTest::newRow("codice iva") << "I" << "cmbIva" << "idTabIVA" << "10";
    QTest::newRow("scadenze") << "I" << "chkScadenze" << "Scadenze" << "S";
    QTest::newRow("nota accredito") << "I" << "chkNotaAccredito" << "NotaAccredito" << "N";
    QTest::newRow("riferimento") << "N" << "optRifCorrispScorporo" << "TipoIVARiferimento" << "C";
}

// A stored template, every column its own value, changed in one control: that column is saved
// and every other is saved as it was shown.
void TestFrmModelliPrimanota::modificaUnCampo()
{
    QFETCH(QString, tipo);
    QFETCH(QString, controllo);
    QFETCH(QString, colonna);
    QFETCH(QString, salvato);
    Ditta d;
    // Both codes must exist, 22 for the stored template and 10 for the change; OR IGNORE keeps any
    // already in the table.
    d.Esegui(QStringLiteral("INSERT OR IGNORE INTO TabellaIVA (idTabIVA, Descrizione, Aliquota, PercDetr) VALUES "
                            "(10, 'IVA 10%', 10, 100), (22, 'IVA 22%', 22, 100)"));
    // One template for each kind, so the browse lists exactly one and cmdVar has no other to open.
    d.Esegui(QStringLiteral("INSERT INTO ModelliTestata (Descrizione, TipoIVA, TipoIVARiferimento, idTabIVA, Scadenze, NotaAccredito) "
                            "VALUES ('Corrispettivi', 'C', 'A', 22, 'N', 'S'), ('Giroconto', 'N', 'V', NULL, 'S', 'N')"));
    d.Esegui(QStringLiteral("INSERT INTO ModelliRighe (idModello, NumeroRiga, idConto, Tipo, DareAvere) "
                            "SELECT idModello, 1, '001.001.001', 'TOT', 'D' FROM ModelliTestata"));
    const QString descrizione = tipo == u"I" ? QStringLiteral("Corrispettivi") : QStringLiteral("Giroconto");
    // Read before the edit, then changed in one entry. For "codice iva" idTabIVA goes from "22" to
    // "10" while the other five stay as stored, so a column altered by mistake shows up in the
    // final comparison.
    QVariantMap atteso = Testata(d, descrizione);
    atteso[colonna] = salvato;
    GestoreFinestre<frmEditModelliPrimanota> g([&](frmEditModelliPrimanota& f, const bool&) {
        QWidget* w = f.findChild<QWidget*>(controllo);
        QVERIFY(w);
        if (auto* t = qobject_cast<QLineEdit*>(w))
            t->setText(salvato);
        else if (auto* l = qobject_cast<QComboBox*>(w))
            l->setCurrentIndex(l->findData(salvato.toInt()));
        else
            qobject_cast<QAbstractButton*>(w)->click();
        // Checked before OK: changing the control alone must mark the data as modified.
        QVERIFY(f.DatiModificati);
        f.cmdOK->click();
    });
    StackParametri::Push(tipo);
    frmBrModelliPrimanota b;
    QCOMPARE(b.DBGrid1->model()->rowCount(), 1);
    b.cmdVar->click();
    QCOMPARE(g.aperte, 1);
    QVERIFY2(!g.rimastaAperta, qPrintable(d.amb.messaggi.Testi().join(u'|')));
    // When the description itself was changed, the template can only be found under its new name.
    QCOMPARE(Testata(d, colonna == u"Descrizione" ? salvato : descrizione), atteso);
}

void TestFrmModelliPrimanota::latoDaTastiera_data()
{
    QTest::addColumn<QString>("lettera");  // typed once the account is taken by Enter
    QTest::addColumn<QString>("lato");     // the row's side stored
    QTest::newRow("D") << "D" << "D";
    QTest::newRow("A") << "A" << "A";
    QTest::newRow("a minuscola") << "a" << "A";
}

// The account typed and taken by Enter, the side is next: a letter picks the side it begins,
// Enter stores it and the amount type follows.
void TestFrmModelliPrimanota::latoDaTastiera()
{
    QFETCH(QString, lettera);
    QFETCH(QString, lato);
    Ditta d;
    GestoreFinestre<frmEditModelliPrimanota> g([&](frmEditModelliPrimanota& f, const bool&) {
        // Without an active window QApplication::focusWidget() is null and the keys would have no
        // target.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        auto* griglia = f.findChild<QTableView*>(QStringLiteral("grdModelli"));
        griglia->setFocus();
        griglia->setCurrentIndex(griglia->model()->index(0, 0));
        // The focus widget is asked for again at each key, since typing in a cell can open an
        // editor that takes the focus; events are processed in between to let that happen.
        const auto premi = [](const QString& testo) {
            for (const QChar c : testo) {
                QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
                QCoreApplication::processEvents();
            }
        };
        premi(QStringLiteral("1.1.1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();  // the moves the account asks for
        premi(lettera);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        // The short form "1.1.1" is expanded to the full code "001.001.001", and after the side in
        // column 2 the cursor has to be on the type in column 3.
        QCOMPARE(griglia->model()->index(0, 0).data().toString(), QStringLiteral("001.001.001"));
        QCOMPARE(griglia->currentIndex(), griglia->model()->index(0, 3));
        // The single letter is enough to pick TOT, the type expected in the stored row.
        premi(QStringLiteral("T"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        f.findChild<QLineEdit*>(QStringLiteral("txtDescr"))->setText(QStringLiteral("Modello"));
        f.cmdOK->click();
    });
    StackParametri::Push(QStringLiteral("N"));
    frmBrModelliPrimanota b;
    b.cmdIns->click();
    QCOMPARE(g.aperte, 1);
    QVERIFY2(!g.rimastaAperta, qPrintable(d.amb.messaggi.Testi().join(u'|')));
    // The whole table is compared, so an extra blank row saved from the grid would fail too. The
    // lowercase "a" must be stored as "A".
    QCOMPARE(d.c().Righe(QStringLiteral("SELECT idConto, DareAvere, Tipo FROM ModelliRighe")),
             (QList<QVariantList>{{QStringLiteral("001.001.001"), lato, QStringLiteral("TOT")}}));
}

// The macro supplies main with the application object widgets need. The .moc is included because
// the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(TestFrmModelliPrimanota)
#include "tst_frmModelliPrimanota.moc"
