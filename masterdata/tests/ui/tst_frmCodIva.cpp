// The VAT-code windows driven through their controls, and the change of the articles' code.
#include <QtTest>
#include <QCheckBox>
#include <QComboBox>

#include "DatiProva.h"
#include "Fixture.h"
#include "GestoreFinestre.h"
#include "core/StackParametri.h"
#include "core/modDatabase.h"
#include "core/modOpzioni.h"
#include "core/ui/RegistroFinestre.h"
#include "masterdata/frmBrCodIVA.h"
#include "masterdata/frmEditCodIva.h"
#include "masterdata/frmModificaCodiceIva.h"
#include "masterdata/modCodiciIva.h"
#include "platform/Database.h"
#include "platform/Recordset.h"

using modDatabase::Db;

namespace {

// Starting data for a test: firm Iva with codes 22, 10 and 4, and three articles, A1 and A2 on
// code 22 and B1 on code 10. No article has code 4. The numbers expected below come from these
// rows (3 codes, 2 articles to change, code 10 in use), so a row added here changes them.
struct Ditta {
    AmbienteTest amb;
    Ditta()
    {
        amb.EntraInDitta(QStringLiteral("Iva"));
        modDatabase::ApriDatabase();
        // The six flags are written as 'N' in the statement, so the bound values are just code,
        // description, rate and deductible percentage.
        const QString ins = QStringLiteral("INSERT INTO TabellaIVA (idTabIVA, Descrizione, Aliquota, PercDetr, Esente, NonImponibile, "
                                           "EsclusoFuoriCampo, NonEsposta, IgnoraInElencoCliFor, ReverseCharge) "
                                           "VALUES (?, ?, ?, ?, 'N', 'N', 'N', 'N', 'N', 'N')");
        Db().Esegui(ins, {22, "Iva 22%", 22.0, 100});
        Db().Esegui(ins, {10, "Iva 10%", 10.0, 100});
        Db().Esegui(ins, {4, "Iva 4%", 4.0, 100});
        Db().Esegui(QStringLiteral("INSERT INTO Magazzino (Codice, idTabIVA) VALUES ('A1', 22), ('A2', 22), ('B1', 10)"));
    }
    // The columns come back in the order of the expected lists of the tests: code, description,
    // rate, deductible percentage, then the six flags. Changing the order here means changing
    // those lists too. A code that does not exist gives an empty list, which the deletion test
    // reads as "deleted".
    QVariantList Riga(int codice)
    {
        const auto r = Db().Righe(QStringLiteral("SELECT idTabIVA, Descrizione, Aliquota, PercDetr, Esente, NonImponibile, "
                                                 "EsclusoFuoriCampo, NonEsposta, IgnoraInElencoCliFor, ReverseCharge "
                                                 "FROM TabellaIVA WHERE idTabIVA = ?"),
                                  {codice});
        return r.isEmpty() ? QVariantList() : r.first();
    }
    int Codici() { return Db().Valore(QStringLiteral("SELECT COUNT(*) FROM TabellaIVA")).toInt(); }
};

// Makes the given code the current row of the browse window, the one that cmdVar and the Delete
// key then act on. A failed QVERIFY returns from this helper alone: the calling test is marked
// failed but runs on.
void Posiziona(frmBrCodIVA& br, int codice)
{
    QVERIFY(br.Data1().Recordset().Cerca({QStringLiteral("idTabIVA")}, {codice}));
    br.Data1().Aggiorna();
}

using Finestre = GestoreFinestre<frmEditCodIva>;

}  // namespace

class TestFrmCodIva : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(); }
    void init()
    {
        // Any warning fails the test that raised it. It is set here because Qt Test runs init
        // before every test function and data row, and the pattern does not outlast the one it was
        // set for.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        // The stack is shared by the whole program. A test that stopped halfway may have left
        // values on it, and aggiuntaPerAltraFinestra expects to find exactly one.
        while (StackParametri::Numero() > 0)
            StackParametri::Pop();
    }
    void aggiunta_data();
    void aggiunta();
    void modifica();
    void modificaCodiceUsato_data();
    void modificaCodiceUsato();
    void eliminazione_data();
    void eliminazione();
    void aggiuntaPerAltraFinestra_data();
    void aggiuntaPerAltraFinestra();
    void codiceUnicoRilettoAllaChiusura();
    void modificaCodiceArticoli();
};

void TestFrmCodIva::aggiunta_data()
{
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QString>("aliquota");
    QTest::addColumn<QStringList>("caselle");
    QTest::addColumn<bool>("reverseCharge");  // the firm's reverse charge
    // Also decides the outcome: an empty list means the code is saved and the window closes,
    // otherwise the window stays open and nothing is added.
    QTest::addColumn<QStringList>("messaggi");
    // In the order of Ditta::Riga; empty where the code is refused.
    QTest::addColumn<QVariantList>("riga");
    // The rate is typed with a point and the box shows a comma. The deductible percentage is 0
    // because the test leaves that box alone.
    QTest::newRow("aliquota decimale") << "5" << "22.5" << QStringList() << false << QStringList()
                                       << QVariantList{5, "nuovo", 22.5, 0, "N", "N", "N", "N", "N", "N"};
    // A third integer digit or a third decimal cannot be typed.
    QTest::newRow("cifre in piu") << "6" << "123,456" << QStringList() << false << QStringList()
                                  << QVariantList{6, "nuovo", 12.45, 0, "N", "N", "N", "N", "N", "N"};
    // The reverse charge box is visible only when the firm has the option, hence the true. The
    // rate left empty is saved as 0.
    QTest::newRow("esente e reverse charge") << "7" << "" << QStringList{"chkEsente", "chkReverseCharge"} << true << QStringList()
                                             << QVariantList{7, "nuovo", 0.0, 0, "S", "N", "N", "N", "N", "S"};
    // Each of the two boxes is valid alone; ticked together they are refused.
    QTest::newRow("esente e non imponibile") << "7" << "" << QStringList{"chkEsente", "chkNonImponibile"} << false
                                             << QStringList{modCodiciIva::TestoNatureMultiple()} << QVariantList();
    // Refused for the way it is written: as a number, 05 would be the free code 5.
    QTest::newRow("zero iniziale") << "05" << "" << QStringList() << false << QStringList{"Codice non corretto"} << QVariantList();
    // Eleven nines are above 2147483647, the largest value of a 32-bit integer.
    QTest::newRow("oltre la chiave") << "99999999999" << "" << QStringList() << false << QStringList{"Codice non corretto"}
                                     << QVariantList();
    // Code 22 is among those inserted by Ditta.
    QTest::newRow("doppio") << "22" << "" << QStringList() << false << QStringList{modCodiciIva::TestoCodiceDoppio()}
                            << QVariantList();
}

void TestFrmCodIva::aggiunta()
{
    QFETCH(QString, codice);
    QFETCH(QString, aliquota);
    QFETCH(QStringList, caselle);
    QFETCH(bool, reverseCharge);
    QFETCH(QStringList, messaggi);
    QFETCH(QVariantList, riga);
    Ditta d;
    // Set before the windows are built, since the edit window is expected to show or hide its box
    // accordingly as soon as it opens.
    OpzioniProgramma.ReverseCharge = reverseCharge;
    frmBrCodIVA br;
    QString aliquotaMostrata;
    // Runs while cmdIns is being handled further down, so it must be in place before that press. A
    // check that fails in here leaves the lambda, not the test.
    Finestre f([&](frmEditCodIva& e, const bool&) {
        QCOMPARE(e.windowTitle(), QStringLiteral("Aggiunta codici I.V.A."));
        QVERIFY(e.txtCodice->isEnabled());
        QCOMPARE(e.chkReverseCharge->isVisible(), reverseCharge);
        Scrivi(e.txtCodice, codice);
        Scrivi(e.txtDescr, QStringLiteral("nuovo"));
        // Typed key by key, so the box can refuse single keys: of "123,456" it takes 12, refuses
        // 3, takes the comma and 45, refuses 6, and 12,45 is saved.
        Scrivi(e.txtAliquota, aliquota);
        aliquotaMostrata = e.txtAliquota->text();
        // The names in the data are object names; one that matches no check box would give a null
        // pointer here.
        for (const QString& c : caselle)
            e.findChild<QCheckBox*>(c)->click();
        Premi(&e, "cmdOK");
    });
    Premi(&br, "cmdIns");
    // The whole list is compared, so a message too many fails as well as one missing.
    QCOMPARE(d.amb.messaggi.Testi(), messaggi);
    QCOMPARE(f.rimastaAperta, !messaggi.isEmpty());
    if (QTest::currentDataTag() == QByteArray("aliquota decimale"))
        QCOMPARE(aliquotaMostrata, QStringLiteral("22,5"));
    // The row count is what proves the refusal: for the duplicate, row 22 exists in any case and
    // reading it would tell nothing.
    if (!messaggi.isEmpty()) {
        QCOMPARE(d.Codici(), 3);
        return;
    }
    QCOMPARE(d.Riga(riga.first().toInt()), riga);
    // After the insertion the browse window stands on the new code.
    QCOMPARE(br.Data1().Recordset().Campo(QStringLiteral("idTabIVA")).toInt(), riga.first().toInt());
}

// One window, two presses of OK. The first is refused for the empty description, the second saves.
// The code box is disabled because the code identifies the row being changed.
void TestFrmCodIva::modifica()
{
    Ditta d;
    frmBrCodIVA br;
    Posiziona(br, 22);
    Finestre f([&](frmEditCodIva& e, const bool&) {
        QCOMPARE(e.windowTitle(), QStringLiteral("Modifica codici I.V.A."));
        QVERIFY(!e.txtCodice->isEnabled());
        QCOMPARE(e.txtAliquota->text(), QStringLiteral("22"));
        Scrivi(e.txtDescr, QStringLiteral(""));
        Scrivi(e.txtPercDetr, QString());
        Premi(&e, "cmdOK");  // description missing
        // The refused press has already turned the empty percentage into 0, which is then what
        // gets saved in place of 100.
        QCOMPARE(e.txtPercDetr->text(), QStringLiteral("0"));
        Scrivi(e.txtDescr, QStringLiteral("Ordinaria"));
        e.chkNonEsposta->click();
        Premi(&e, "cmdOK");
    });
    Premi(&br, "cmdVar");
    // A single message: the second press went through without any.
    QCOMPARE(d.amb.messaggi.Testi(), QStringList{QStringLiteral("Descrizione mancante")});
    // NonEsposta is the eighth column read by Riga, hence the S in that place.
    QCOMPARE(d.Riga(22), (QVariantList{22, "Ordinaria", 22.0, 0, "N", "N", "N", "S", "N", "N"}));
    // The grid row shows the new description without the browse window being reopened.
    QCOMPARE(br.DBGrid1->model()->index(br.Data1().Recordset().AbsolutePosition(), 1).data().toString(), QStringLiteral("Ordinaria"));
}

void TestFrmCodIva::modificaCodiceUsato_data()
{
    // The cases show that a code in use keeps its rate, percentage and flags, while its
    // description may still change; an unused code may change its rate too.
    QTest::addColumn<QString>("tabella");    // the rows using code 22; empty for none
    QTest::addColumn<QString>("controllo");  // what the user changes
    QTest::addColumn<QString>("colonna");    // its column
    QTest::addColumn<QVariant>("valore");    // the column as saved
    QTest::addColumn<bool>("salvato");
    QTest::newRow("riga di fattura, aliquota") << "RigheFatture" << "txtAliquota" << "Aliquota" << QVariant(23.0) << false;
    QTest::newRow("riga di ordine fornitore, detraibilita") << "RigheOrdForn" << "txtPercDetr" << "PercDetr" << QVariant(50) << false;
    QTest::newRow("registrazione, esente") << "PrimanotaIVA" << "chkEsente" << "Esente" << QVariant("S") << false;
    QTest::newRow("riga di fattura, descrizione") << "RigheFatture" << "txtDescr" << "Descrizione" << QVariant("Ordinaria") << true;
    QTest::newRow("non usato, aliquota") << "" << "txtAliquota" << "Aliquota" << QVariant(23.0) << true;
}

void TestFrmCodIva::modificaCodiceUsato()
{
    QFETCH(QString, tabella);
    QFETCH(QString, controllo);
    QFETCH(QString, colonna);
    QFETCH(QVariant, valore);
    QFETCH(bool, salvato);
    Ditta d;
    // The VAT register has columns of its own; the two document tables take the same set of
    // values. With no table named, code 22 is used by the articles alone, and that does not block
    // the change.
    if (tabella == u"PrimanotaIVA")
        datiprova::Inserisci(tabella, {{"idPrimanota", 1}, {"nOrdine", 1}, {"idTabIVA", 22}, {"Imponibile", 100}, {"ImportoIVA", 22}});
    else if (!tabella.isEmpty())
        datiprova::Inserisci(tabella, {{"idDocumento", 1}, {"NumeroRiga", 1}, {"Codice", ""}, {"quantita", 1}, {"Prezzo", 100}, {"idTabIVA", 22}});
    // Taken before the window opens, to compare the whole row after a refusal and not just the
    // column touched.
    const QVariantList prima = d.Riga(22);
    frmBrCodIVA br;
    Posiziona(br, 22);
    Finestre f([&](frmEditCodIva& e, const bool&) {
        QWidget* w = e.findChild<QWidget*>(controllo);
        // The kind of control found decides whether to type or to click. Any double in the data is
        // typed as 23, so a new row with another rate needs a change here.
        if (auto* casella = qobject_cast<QLineEdit*>(w))
            Scrivi(casella, valore.typeId() == QMetaType::Double ? QStringLiteral("23") : valore.toString());
        else
            qobject_cast<QCheckBox*>(w)->click();
        Premi(&e, "cmdOK");
        // A refusal puts the focus back on what was changed.
        QVERIFY(salvato || e.focusWidget() == w);
    });
    Premi(&br, "cmdVar");
    QCOMPARE(d.amb.messaggi.Testi(), salvato ? QStringList() : QStringList{modCodiciIva::TestoCodiceUsato()});
    QCOMPARE(f.rimastaAperta, !salvato);
    if (salvato)
        QCOMPARE(Db().Valore(QStringLiteral("SELECT %1 FROM TabellaIVA WHERE idTabIVA = 22").arg(colonna)), valore);
    else
        QCOMPARE(d.Riga(22), prima);
}

// Code 4 is on no article; code 10 is on article B1.
void TestFrmCodIva::eliminazione_data()
{
    QTest::addColumn<int>("codice");
    QTest::addColumn<bool>("eliminato");
    QTest::newRow("libero") << 4 << true;
    QTest::newRow("usato da un articolo") << 10 << false;
}

void TestFrmCodIva::eliminazione()
{
    QFETCH(int, codice);
    QFETCH(bool, eliminato);
    Ditta d;
    frmBrCodIVA br;
    Posiziona(br, codice);
    // One yes, for the question. The refusal comes after the question, so the code in use shows
    // both messages in that order.
    d.amb.messaggi.risposte = {true};
    QTest::keyClick(br.DBGrid1, Qt::Key_Delete);
    QStringList attesi{modCodiciIva::TestoDomandaElimina()};
    if (!eliminato)
        attesi << modCodiciIva::TestoInUso();
    QCOMPARE(d.amb.messaggi.Testi(), attesi);
    QCOMPARE(d.Riga(codice).isEmpty(), eliminato);
}

// The result is the new code, or -1 when nothing was added. In the last row OK is refused because
// 22 exists, and the window left open ends as a cancellation.
void TestFrmCodIva::aggiuntaPerAltraFinestra_data()
{
    QTest::addColumn<QString>("codice");
    QTest::addColumn<bool>("conferma");
    QTest::addColumn<int>("risultato");
    QTest::newRow("aggiunto") << "8" << true << 8;
    QTest::newRow("annullato") << "8" << false << -1;
    QTest::newRow("doppio, poi annullato") << "22" << true << -1;
}

void TestFrmCodIva::aggiuntaPerAltraFinestra()
{
    QFETCH(QString, codice);
    QFETCH(bool, conferma);
    QFETCH(int, risultato);
    Ditta d;
    Finestre f([&](frmEditCodIva& e, const bool&) {
        QCOMPARE(e.CurAz, 4);
        Scrivi(e.txtCodice, codice);
        Scrivi(e.txtDescr, QStringLiteral("nuovo"));
        Premi(&e, conferma ? "cmdOK" : "cmdAbort");
    });
    // The action goes on the stack before the window is opened by name. The window takes it (CurAz
    // is 4) and leaves one value, so the count is 1 both before and after.
    StackParametri::Push(4);
    RegistroFinestre::Apri(QStringLiteral("frmEditCodIva"));
    QCOMPARE(StackParametri::Numero(), 1);
    QCOMPARE(StackParametri::Pop().toInt(), risultato);
    QCOMPARE(d.Codici(), risultato > 0 ? 4 : 3);
}

// With a single code in the table modDatabase remembers it as the only one. Adding a second code
// and closing the browse window must bring that value to 0, meaning no single code.
void TestFrmCodIva::codiceUnicoRilettoAllaChiusura()
{
    Ditta d;
    // The articles go first because they refer to the codes deleted next.
    Db().Esegui(QStringLiteral("DELETE FROM Magazzino"));
    Db().Esegui(QStringLiteral("DELETE FROM TabellaIVA WHERE idTabIVA <> 22"));
    modDatabase::LeggiCodiceIvaUnico();
    QCOMPARE(modDatabase::CodiceIvaUnico(), 22);
    d.amb.messaggi.risposte = {true};
    {
        frmBrCodIVA br;
        Finestre f([&](frmEditCodIva& e, const bool&) {
            Scrivi(e.txtCodice, QStringLiteral("4"));
            Scrivi(e.txtDescr, QStringLiteral("Iva 4%"));
            Premi(&e, "cmdOK");
        });
        Premi(&br, "cmdIns");
        Premi(&br, "cmdChiudi");
    }
    QCOMPARE(modDatabase::CodiceIvaUnico(), 0);
}

void TestFrmCodIva::modificaCodiceArticoli()
{
    Ditta d;
    // chiusa is a reference, so it can be read again after each press of OK to see whether the
    // window has closed in the meantime.
    GestoreFinestre<frmModificaCodiceIva> f([&](frmModificaCodiceIva& m, const bool& chiusa) {
        QCOMPARE(m.cmbIvaVecchio->currentIndex(), -1);
        QCOMPARE(m.cmbIvaNuovo->count(), 3);
        Premi(&m, "cmdOK");  // nothing chosen
        QVERIFY(!chiusa);
        m.cmbIvaVecchio->setCurrentIndex(m.cmbIvaVecchio->findData(4));
        m.cmbIvaNuovo->setCurrentIndex(m.cmbIvaNuovo->findData(10));
        Premi(&m, "cmdOK");  // no article has code 4
        QVERIFY(!chiusa);
        // The new code chosen before, 10, is still selected; just the old one changes.
        m.cmbIvaVecchio->setCurrentIndex(m.cmbIvaVecchio->findData(22));
        // findData looks for the numeric code, not for this text, which has a blank before a
        // two-digit code.
        QCOMPARE(m.cmbIvaVecchio->currentText(), QStringLiteral(" 22 - Iva 22%"));
        Premi(&m, "cmdOK");
        QVERIFY(chiusa);
    });
    d.amb.messaggi.risposte = {true, true, true};  // the third answers the question
    QVERIFY(RegistroFinestre::Esiste(QStringLiteral("frmModificaCodiceIva")));
    QCOMPARE(RegistroFinestre::Apri(QStringLiteral("frmModificaCodiceIva")), int(QDialog::Accepted));
    QCOMPARE(d.amb.messaggi.Testi(),
             (QStringList{"E' necessario selezionare entrambi i codici I.V.A.",
                          "Impossibile proseguire: non ci sono articoli di magazzino con il vecchio codice I.V.A.",
                          "Questo comando modificherà il codice I.V.A. di 2 articoli di magazzino: sei sicuro di voler proseguire?",
                          "Il codice I.V.A. è stato modificato"}));
    // A1 and A2 moved from 22 to 10, where B1 already was: 2 + 1 = 3.
    QCOMPARE(Db().Valore(QStringLiteral("SELECT COUNT(*) FROM Magazzino WHERE idTabIVA = 10")).toInt(), 3);
}

QTEST_MAIN(TestFrmCodIva)
#include "tst_frmCodIva.moc"
