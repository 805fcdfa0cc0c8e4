// The stock journal windows: the list of one date, change with and without the stock
// correction, deletion, the external program and the rights.
#include <QtTest>
#include <QLabel>
#include <QTableView>

#include "DatiProva.h"
#include "Fixture.h"
#include "GestoreFinestre.h"
#include "core/modDatabase.h"
#include "core/modOpzioni.h"
#include "core/ui/DateGiornoUD.h"
#include "platform/Database.h"
#include "platform/ui/ModelloPaginato.h"
#include "warehouse/frmBrMovMag.h"
#include "warehouse/frmEditMovMag.h"

using modDatabase::Db;

namespace {

// Ground for each test: a company with an open database, the globals at their defaults, a customer
// and three articles with a stock of 10 each. One code has an apostrophe, to show that it passes
// whole through the queries.
struct Ditta {
    AmbienteTest amb;
    qint64 rossi = 0;
    Ditta()
    {
        amb.EntraInDitta(QStringLiteral("Giornale"));
        modDatabase::ApriDatabase();
        // Options, user, external programs and session data are globals, so whatever an earlier
        // test changed in them is undone here.
        OpzioniProgramma = modOpzioni::OpzioniPredefinite();
        UtenteCorrente = UtenteProgramma();
        ProgrammiEsterni = ProgrammiEsterniT();
        // The work date is fixed because the browse opens on it and the movements are dated the
        // same day unless a test says otherwise.
        DatiSessione.DataDiLavoro = QDate(2026, 12, 14);
        rossi = datiprova::CliFor(QStringLiteral("ROSSI"), QStringLiteral("C"));
        for (const char* c : {"L'ANTA", "BULLONE", "CANCELLATO"})
            datiprova::Articolo(QString::fromUtf8(c), {{QStringLiteral("Descrizione"), QStringLiteral("Descr. ") + QString::fromUtf8(c)},
                                                       {QStringLiteral("Giacenza"), 10}});
    }
    // Writes a journal row directly and returns its id. The article's stock is not touched and
    // stays 10, so any difference found later comes from the windows. Reason 1 is a load, 2 an
    // unload.
    qint32 Movimento(const QString& codice, double quantita, int causale, const QString& data = QStringLiteral("2026-12-14"))
    {
        return qint32(datiprova::Inserisci(QStringLiteral("GiornaleMagazzino"), {{QStringLiteral("Codice"), codice},
                                                                                 {QStringLiteral("quantita"), quantita},
                                                                                 {QStringLiteral("DataMovimento"), data},
                                                                                 {QStringLiteral("DataRegistrazione"), data},
                                                                                 {QStringLiteral("idCausale"), causale},
                                                                                 {QStringLiteral("NDocumento"), QStringLiteral("1")},
                                                                                 {QStringLiteral("IdClifor"), rossi},
                                                                                 {QStringLiteral("PrezzoNetto"), 3.0}}));
    }
};

// The stock as stored, read afresh at each call.
double Giacenza(const QString& codice)
{
    return Db().Valore(QStringLiteral("SELECT Giacenza FROM Magazzino WHERE Codice = ?"), {codice}).toDouble();
}

// The text of a cell as the list shows it, so a quantity of 2.5 is compared as "2,5". The columns
// are code, description, quantity, date and party.
QString Cella(const frmBrMovMag& br, int riga, int colonna) { return br.DBGrid1->model()->index(riga, colonna).data().toString(); }

using Finestre = GestoreFinestre<frmEditMovMag>;

}  // namespace

// Each test makes its own Ditta, so the slots do not depend on one another.
class TestFrmMovMag : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this slot once, before all the others.
    void initTestCase() { IgnoraAvvisiOffscreen(); }
    void elencoDelGiorno();
    void modifica_data();
    void modifica();
    void modificaSoloDocumentoESuccessivo();
    void altraStazioneDuranteLaModifica();
    void controlliDellaData();
    void eliminazione_data();
    void eliminazione();
    void programmaEsterno();
    void diritti();
};

// The work date's movements by code, their article's description and party; one of a deleted
// article and one of another day are not listed; a day without movements disables the commands.
void TestFrmMovMag::elencoDelGiorno()
{
    Ditta d;
    d.Movimento(QStringLiteral("L'ANTA"), 5, 2);
    // Added after L'ANTA but expected before it: the order is by code, not by entry.
    d.Movimento(QStringLiteral("BULLONE"), 2.5, 1);
    d.Movimento(QStringLiteral("CANCELLATO"), 1, 1);
    d.Movimento(QStringLiteral("BULLONE"), 7, 1, QStringLiteral("2026-12-13"));
    // The article goes while its movement stays in the journal, which leaves a movement with no
    // article to describe it.
    Db().Esegui(QStringLiteral("DELETE FROM Magazzino WHERE Codice = 'CANCELLATO'"));
    // The list is filled when the window is built, without a show, so the movements have to be in
    // place before this line.
    frmBrMovMag br;
    QCOMPARE(br.windowTitle(), QStringLiteral("Movimenti di magazzino"));
    QCOMPARE(br.txtData->Text(), QStringLiteral("14/12/2026"));
    QCOMPARE(br.DBGrid1->model()->rowCount(), 2);
    QCOMPARE(Cella(br, 0, 0), QStringLiteral("BULLONE"));
    QCOMPARE(Cella(br, 0, 1), QStringLiteral("Descr. BULLONE"));
    QCOMPARE(Cella(br, 0, 2), QStringLiteral("2,5"));
    QCOMPARE(Cella(br, 1, 0), QStringLiteral("L'ANTA"));
    QCOMPARE(Cella(br, 1, 3), QStringLiteral("14/12/2026"));
    QCOMPARE(Cella(br, 1, 4), QStringLiteral("ROSSI"));
    QVERIFY(br.cmdVar->isEnabled());

    // A day with no movements: the list is empty, and the grid and both commands go off until a
    // day with rows is searched.
    br.txtData->SetText(QStringLiteral("01/01/2026"));
    Premi(&br, "cmdCerca");
    QCOMPARE(br.DBGrid1->model()->rowCount(), 0);
    QVERIFY(!br.DBGrid1->isEnabled());
    QVERIFY(!br.cmdVar->isEnabled());
    QVERIFY(!br.cmdDel->isEnabled());
    // The movement of 7 pieces left out of the first list is found under its own date.
    br.txtData->SetText(QStringLiteral("13/12/2026"));
    Premi(&br, "cmdCerca");
    QCOMPARE(br.DBGrid1->model()->rowCount(), 1);
    QCOMPARE(Cella(br, 0, 2), QStringLiteral("7"));
}

// Quantity 5 -> 3: the stock follows when the answer is Yes (up for an unload, down for a
// load), not when it is No; an apostrophe in the code changes nothing of that.
void TestFrmMovMag::modifica_data()
{
    // From 5 to 3 there are 2 pieces less. An unload of 2 less leaves 10 + 2 = 12 in stock, a load
    // of 2 less leaves 10 - 2 = 8, and with the answer No the stock stays 10.
    QTest::addColumn<int>("causale");
    QTest::addColumn<bool>("risposta");
    QTest::addColumn<double>("giacenza");
    QTest::addRow("scarico, sì") << 2 << true << 12.0;
    QTest::addRow("carico, sì") << 1 << true << 8.0;
    QTest::addRow("scarico, no") << 2 << false << 10.0;
}

// Opens the movement from the browse, checks what the edit window shows, changes the quantity and
// saves. The journal takes the new quantity whatever the answer; only the stock depends on it.
void TestFrmMovMag::modifica()
{
    Ditta d;
    QFETCH(int, causale);
    QFETCH(bool, risposta);
    const qint32 id = d.Movimento(QStringLiteral("L'ANTA"), 5, causale);
    frmBrMovMag br;
    // The handler does the user's part inside the edit window, so it must be in place before
    // cmdVar is pressed.
    Finestre f([&](frmEditMovMag& e, const bool&) {
        QCOMPARE(e.windowTitle(), QStringLiteral("Modifica movimenti di magazzino"));
        QCOMPARE(e.txtCodice->text(), QStringLiteral("L'ANTA"));
        QCOMPARE(e.txtDescr->text(), QStringLiteral("Descr. L'ANTA"));
        // The label follows the reason and not the party: ROSSI was made a customer, yet a load
        // shows it under "Fornitore".
        QCOMPARE(e.lblCliFor->text(), causale == 1 ? QStringLiteral("Fornitore") : QStringLiteral("Cliente"));
        QCOMPARE(e.txtCliFor->text(), QStringLiteral("ROSSI"));
        QCOMPARE(e.txtPrezzo->text(), QStringLiteral("3,00"));
        Scrivi(e.txtQMov, QStringLiteral("3"));
        Premi(&e, "cmdOK");
    });
    d.amb.messaggi.risposte = {risposta};
    Premi(&br, "cmdVar");
    // One window was opened and it closed by itself on OK.
    QCOMPARE(f.aperte, 1);
    QVERIFY(!f.rimastaAperta);
    QCOMPARE(d.amb.messaggi.Testi(),
             QStringList{QStringLiteral("E' stata modificata la quantità movimentata: vuoi correggere anche la giacenza a magazzino ?")});
    // QTEST compares with the "giacenza" column of the current data row.
    QTEST(Giacenza(QStringLiteral("L'ANTA")), "giacenza");
    QCOMPARE(Db().Valore(QStringLiteral("SELECT quantita FROM GiornaleMagazzino WHERE idGiornaleMagazzino = ?"), {id}).toDouble(), 3.0);
    // The browse shows the new quantity without a new search.
    QCOMPARE(Cella(br, 0, 2), QStringLiteral("3"));
}

// Only the document number: no question; "&Succ." saves and shows the next row.
void TestFrmMovMag::modificaSoloDocumentoESuccessivo()
{
    // BULLONE sorts first, so it is the row that cmdVar opens, and L'ANTA is the next one.
    Ditta d;
    const qint32 primo = d.Movimento(QStringLiteral("BULLONE"), 5, 2);
    d.Movimento(QStringLiteral("L'ANTA"), 4, 1);
    frmBrMovMag br;
    Finestre f([&](frmEditMovMag& e, const bool&) {
        Scrivi(e.txtNDoc, QStringLiteral("99"));
        // Saves the number 99 on BULLONE and loads L'ANTA into the same window.
        Premi(&e, "cmdSucc");
        QCOMPARE(e.txtCodice->text(), QStringLiteral("L'ANTA"));
        QCOMPARE(e.txtQMov->text(), QStringLiteral("4"));
        // Filling the boxes with the next row must not count as a change by the user.
        QVERIFY(!e.DatiModificati());
        // On the last row there is no next one: the window keeps showing L'ANTA, with no message.
        Premi(&e, "cmdSucc");
        QCOMPARE(e.txtCodice->text(), QStringLiteral("L'ANTA"));
        Premi(&e, "cmdAbort");
    });
    Premi(&br, "cmdVar");
    // The quantity was not changed, so nothing is asked and the stock stays 10.
    QVERIFY(d.amb.messaggi.mostrati.isEmpty());
    QCOMPARE(Db().Valore(QStringLiteral("SELECT NDocumento FROM GiornaleMagazzino WHERE idGiornaleMagazzino = ?"), {primo}).toString(),
             QStringLiteral("99"));
    QCOMPARE(Giacenza(QStringLiteral("BULLONE")), 10.0);
}

// Another station adds and deletes movements of the day while one is open here: after Annulla
// the list is the day's movements as stored, the one opened current.
void TestFrmMovMag::altraStazioneDuranteLaModifica()
{
    // The three rows are listed as BULLONE 2, BULLONE 3 and L'ANTA 5, and the last is opened.
    Ditta d;
    const qint32 anta = d.Movimento(QStringLiteral("L'ANTA"), 5, 2);
    const qint32 bullone = d.Movimento(QStringLiteral("BULLONE"), 2, 1);
    d.Movimento(QStringLiteral("BULLONE"), 3, 1);
    frmBrMovMag br;
    br.DBGrid1->setCurrentIndex(br.DBGrid1->model()->index(2, 0));
    QCOMPARE(Cella(br, 2, 0), QStringLiteral("L'ANTA"));
    Finestre f([&](frmEditMovMag&, const bool&) {
        // A second connection to the same file plays the other station. It writes while the edit
        // window is open.
        db::Connessione altra(modDatabase::NomeFileDatabase());
        // This movement has no party and is still expected in the list.
        datiprova::Inserisci(QStringLiteral("GiornaleMagazzino"), {{QStringLiteral("Codice"), QStringLiteral("BULLONE")},
                                                                 {QStringLiteral("quantita"), 9},
                                                                 {QStringLiteral("DataMovimento"), QStringLiteral("2026-12-14")},
                                                                 {QStringLiteral("idCausale"), 1}},
                             &altra);
        // One row is added and one deleted, so the count stays 3 and would not show whether the
        // list was read again. The rows themselves are compared below for that reason.
        altra.Esegui(QStringLiteral("DELETE FROM GiornaleMagazzino WHERE idGiornaleMagazzino = ?"), {bullone});
    });
    Premi(&br, "cmdVar");
    QCOMPARE(f.aperte, 1);
    QStringList righe;
    for (int r = 0; r < br.DBGrid1->model()->rowCount(); ++r)
        righe << Cella(br, r, 0) + QLatin1Char('/') + Cella(br, r, 2);
    QCOMPARE(righe, (QStringList{"BULLONE/3", "BULLONE/9", "L'ANTA/5"}));
    // The current row is checked by the movement's id, the second value of the row's key, and not
    // by its position.
    QCOMPARE(br.Modello()->Chiave(br.DBGrid1->currentIndex().row()).value(1).toInt(), anta);
}

// A quantity of 0 is refused with its hint and the window stays open with the value typed.
void TestFrmMovMag::controlliDellaData()
{
    // Two refusals are checked: the zero quantity in the edit window, then the missing date in the
    // browse.
    Ditta d;
    d.Movimento(QStringLiteral("BULLONE"), 5, 2);
    frmBrMovMag br;
    Finestre f([&](frmEditMovMag& e, const bool&) {
        Scrivi(e.txtQMov, QStringLiteral("0"));
        Premi(&e, "cmdOK");
        QCOMPARE(e.txtQMov->text(), QStringLiteral("0"));
    });
    Premi(&br, "cmdVar");
    // The handler ended with the edit window still open, which is what a refused OK must leave
    // behind.
    QVERIFY(f.rimastaAperta);
    QCOMPARE(d.amb.messaggi.Testi(),
             QStringList{QStringLiteral("Quantità 0 non accettabile: se è il caso è possibile eliminare il movimento")});
    // A search with an empty date gives only its message. The earlier messages are cleared first
    // so that they are not counted again.
    br.txtData->SetText(QString());
    d.amb.messaggi.Pulisci();
    Premi(&br, "cmdCerca");
    QCOMPARE(d.amb.messaggi.Testi(), QStringList{QStringLiteral("Data mancante")});
}

// Del on the grid: the two questions, the stock given back or not, the row gone from the list.
void TestFrmMovMag::eliminazione_data()
{
    // The first answer confirms the deletion, the second the stock correction. Undoing an unload
    // of 4 gives 10 + 4 = 14. After No to the first the second is not asked, so that row has a
    // single answer.
    QTest::addColumn<QList<bool>>("risposte");
    QTest::addColumn<double>("giacenza");
    QTest::addColumn<int>("righe");
    QTest::addRow("con correzione") << QList<bool>{true, true} << 14.0 << 1;
    QTest::addRow("senza correzione") << QList<bool>{true, false} << 10.0 << 1;
    QTest::addRow("non eliminato") << QList<bool>{false} << 10.0 << 2;
}

// Two movements of the same article, of 4 and of 1: a stock of 14 shows that the first was
// deleted, as the second would give 11.
void TestFrmMovMag::eliminazione()
{
    Ditta d;
    // Set for all three rows, so deletion is tested with this option on.
    OpzioniProgramma.GestireQuantitaImpegnata = true;
    d.Movimento(QStringLiteral("L'ANTA"), 4, 2);
    d.Movimento(QStringLiteral("L'ANTA"), 1, 2);
    frmBrMovMag br;
    br.show();
    QFETCH(QList<bool>, risposte);
    d.amb.messaggi.risposte = risposte;
    // The key goes to the grid itself, since Del is handled there and not by the button.
    br.DBGrid1->setFocus();
    QTest::keyClick(br.DBGrid1, Qt::Key_Delete);
    // As many questions as answers: none was asked in excess and none was skipped.
    QCOMPARE(d.amb.messaggi.mostrati.size(), risposte.size());
    QTEST(Giacenza(QStringLiteral("L'ANTA")), "giacenza");
    // The list and the table must agree on how many movements are left.
    QTEST(br.DBGrid1->model()->rowCount(), "righe");
    QTEST(Db().Valore(QStringLiteral("SELECT COUNT(*) FROM GiornaleMagazzino")).toInt(), "righe");
}

// A change program in the settings file is started instead of the edit window.
void TestFrmMovMag::programmaEsterno()
{
    // With an external program set, cmdVar must start that and never create the edit window.
    Ditta d;
    d.Movimento(QStringLiteral("BULLONE"), 5, 2);
    // A program that does nothing and ends at once with success, found on Unix-like systems.
    ProgrammiEsterni.ProgrammaModificaMovimentiMagazzino = QStringLiteral("/bin/true");
    frmBrMovMag br;
    Finestre f([](frmEditMovMag&, const bool&) { QFAIL("the edit window must not open"); });
    Premi(&br, "cmdVar");
    QCOMPARE(f.aperte, 0);
    // If a message did appear, its text is printed with the failure.
    QVERIFY2(d.amb.messaggi.mostrati.isEmpty(), qPrintable(d.amb.messaggi.Testi().join(u'|')));
}

// With access control on and the rights to change and delete withdrawn, both commands are refused
// with a message each, no window opens and the movement is still there.
void TestFrmMovMag::diritti()
{
    Ditta d;
    d.Movimento(QStringLiteral("BULLONE"), 5, 2);
    OpzioniProgramma.ControlloAccessi = true;
    UtenteCorrente.Permessi.Moduli[5].Modifica = false;
    UtenteCorrente.Permessi.Moduli[5].Elimina = false;
    frmBrMovMag br;
    Finestre f([](frmEditMovMag&, const bool&) { QFAIL("the edit window must not open"); });
    Premi(&br, "cmdVar");
    Premi(&br, "cmdDel");
    QCOMPARE(f.aperte, 0);
    QCOMPARE(d.amb.messaggi.mostrati.size(), 2);
    QCOMPARE(Db().Valore(QStringLiteral("SELECT COUNT(*) FROM GiornaleMagazzino")).toInt(), 1);
    // The option is global, so it is switched off again at the end.
    OpzioniProgramma.ControlloAccessi = false;
}

QTEST_MAIN(TestFrmMovMag)
#include "tst_frmMovMag.moc"
