// The layout window of pre-printed forms: what it refuses to keep, and a datum moved in it
// printing at its new place.
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "Fixture.h"
#include "core/StackParametri.h"
#include "core/TracciatiModuli.h"
#include "core/frmPersStDocumenti.h"
#include "core/modDatabase.h"
#include "documents/StampaModuli.h"

// Drives the layout window by filling its cells and boxes and clicking its close button, then
// checks the dialog result, the last message shown and what reached the database. Each test, and
// each row of a data-driven one, starts in a test environment of its own with the company entered
// and the database open. The document type goes on the parameter stack before the window is built,
// because the window takes it from there. One test calls the validation function without a window,
// and the last one follows a saved position through the layout reader to the composed page.
class tst_frmPersStDocumenti : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<AmbienteTest> amb;

    // Compares column 0 with the whole description and gives the first match, or -1 when there is
    // none. Callers pass the row straight to item(), which returns null for -1, so the description
    // must be in the grid letter for letter.
    int RigaDi(QTableWidget* g, const QString& descrizione)
    {
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->item(r, 0)->text() == descrizione)
                return r;
        return -1;
    }

private slots:
    void init()
    {
        amb = std::make_unique<AmbienteTest>();
        amb->EntraInDitta(QStringLiteral("Moduli"));
        modDatabase::ApriDatabase();
    }
    void cleanup() { amb.reset(); }

    // Each refused row breaks one rule and keeps the other values good (lines from 83 to 178,
    // length 6). An empty messaggio means the window must accept. The last row has 50 DPI, under
    // the minimum of 100, and still passes because the image is switched off.
    void validaDati_data()
    {
        QTest::addColumn<QString>("inizio");
        QTest::addColumn<QString>("fine");
        QTest::addColumn<QString>("lunghezzaNumero");  // width of "Numero fattura"
        QTest::addColumn<bool>("immagine");
        QTest::addColumn<QString>("dpi");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("inizio vuoto") << "" << "178" << "6" << false << "" << "La casella \"Inizio righe\" non può essere vuota.";
        QTest::newRow("fine vuota") << "83" << "" << "6" << false << "" << "La casella \"Fine righe\" non può essere vuota.";
        QTest::newRow("fine uguale a inizio") << "83" << "83" << "6" << false << ""
                                              << "La casella \"Fine righe\" deve contenere un numero maggiore di quello contenuto "
                                                 "nella casella \"Inizio righe\".";
        QTest::newRow("numerico senza lunghezza") << "83" << "178" << "" << false << ""
                                                  << "Il dato \"Numero fattura\" è numerico ma ha lunghezza uguale a zero. Tutti i "
                                                     "dati numerici devono avere una lunghezza maggiore di zero, necessaria per "
                                                     "posizionare correttamente il dato in fase di stampa.";
        QTest::newRow("immagine senza file") << "83" << "178" << "6" << true << "300" << "Nome file immagine mancante";
        QTest::newRow("immagine spenta") << "83" << "178" << "6" << false << "50" << "";
    }
    void validaDati()
    {
        QFETCH(QString, inizio);
        QFETCH(QString, fine);
        QFETCH(QString, lunghezzaNumero);
        QFETCH(bool, immagine);
        QFETCH(QString, dpi);
        QFETCH(QString, messaggio);
        // Must come before the constructor: the window learns from the stack which document it
        // edits, and the title below proves that "F_" arrived.
        StackParametri::Push(QStringLiteral("F_"));
        frmPersStDocumenti f;
        QCOMPARE(f.windowTitle(), QStringLiteral("Personalizzazione stampa fatture"));
        f.txtIniRighe->setText(inizio);
        f.txtFineRighe->setText(fine);
        // In this grid column 3 is the length, while columns 1 and 2 are X and Y.
        f.grdTestata->item(RigaDi(f.grdTestata, QStringLiteral("Numero fattura")), 3)->setText(lunghezzaNumero);
        f.chkStampaTracciatoModulo->setChecked(immagine);
        f.txtDPIModulo->setText(dpi);
        f.cmdChiudi->click();
        QCOMPARE(amb->messaggi.Ultimo(), messaggio);
        // Ties the two outcomes together: the dialog is accepted exactly when the row expects no
        // message.
        QCOMPARE(f.result() == QDialog::Accepted, messaggio.isEmpty());
    }

    // A position the printing surface cannot hold is refused and nothing is kept.
    void posizioneFuoriFoglio_data()
    {
        QTest::addColumn<int>("colonna");  // 1 X, 2 Y
        QTest::addColumn<QString>("valore");
        QTest::addColumn<bool>("accettata");
        QTest::newRow("X 32767") << 1 << "32767" << true;
        QTest::newRow("X 32768") << 1 << "32768" << false;
        QTest::newRow("X 9999999") << 1 << "9999999" << false;
        // 65586 is 65536 + 50, so a value cut to 16 bits before the check would pass as 50.
        QTest::newRow("Y 65586") << 2 << "65586" << false;
        // The comma is the decimal mark. The limit applies to the number with its fraction:
        // 32767,1 is refused, though its whole part, 32767, would be allowed.
        QTest::newRow("Y 32766,9") << 2 << "32766,9" << true;
        QTest::newRow("Y 32767,1") << 2 << "32767,1" << false;
    }
    void posizioneFuoriFoglio()
    {
        QFETCH(int, colonna);
        QFETCH(QString, valore);
        QFETCH(bool, accettata);
        const QString sql = QStringLiteral("SELECT X, Y FROM StampaPersonalizzata WHERE TipoDocumento = 'F_' AND TestataRighe = 'T' "
                                           "AND NumeroOrdine = 700");
        // Read before the window opens, so that the same query afterwards shows whether closing
        // wrote anything. Number 700 is the row of "Data fattura".
        const QList<QVariantList> prima = modDatabase::Db().Righe(sql);
        StackParametri::Push(QStringLiteral("F_"));
        frmPersStDocumenti f;
        f.grdTestata->item(RigaDi(f.grdTestata, QStringLiteral("Data fattura")), colonna)->setText(valore);
        f.cmdChiudi->click();
        QCOMPARE(f.result() == QDialog::Accepted, accettata);
        if (accettata) {
            QCOMPARE(amb->messaggi.Ultimo(), QString());
            // Asks only that the stored position changed, not which figure it holds; spostaUnDato
            // checks exact values.
            QVERIFY(modDatabase::Db().Righe(sql) != prima);
            return;
        }
        QCOMPARE(amb->messaggi.Ultimo(), QStringLiteral("La posizione del dato \"Data fattura\" non è corretta: X e Y devono essere "
                                                        "compresi tra -32767 e 32767 millimetri."));
        QCOMPARE(modDatabase::Db().Righe(sql), prima);
    }

    // Both ends belong to the range: 100 and 2400 pass, 99 and 2401 do not.
    void risoluzioneImmagine_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<bool>("accettata");
        QTest::newRow("99") << 99 << false;
        QTest::newRow("100") << 100 << true;
        QTest::newRow("2400") << 2400 << true;
        QTest::newRow("2401") << 2401 << false;
    }
    void risoluzioneImmagine()
    {
        QFETCH(int, dpi);
        QFETCH(bool, accettata);
        modTracciatiModuli::TracciatoModulo t = modTracciatiModuli::Leggi(modDatabase::Db(), QStringLiteral("B_"));
        // The image has to be on and its file has to exist, otherwise the resolution would not be
        // what decides the result.
        t.StampaImmagine = true;
        t.FileImmagine = amb->ProgrammaFile(QStringLiteral("MDB_Vuoto/Brevix.mdb"));  // any existing file
        t.Dpi = dpi;
        QCOMPARE(modTracciatiModuli::Valida(t).isEmpty(), accettata);
        if (!accettata)
            QCOMPARE(modTracciatiModuli::Valida(t), QStringLiteral("Risoluzione non corretta (da 100 a 2400 DPI)"));
    }

    // Moving "Data fattura" to (50,5; 12) and off the first page's last items moves it on paper.
    void spostaUnDato()
    {
        StackParametri::Push(QStringLiteral("F_"));
        {
            frmPersStDocumenti f;
            const int r = RigaDi(f.grdTestata, QStringLiteral("Data fattura"));
            f.grdTestata->item(r, 1)->setText(QStringLiteral("50,5"));
            f.grdTestata->item(r, 2)->setText(QString());  // an empty cell is 0
            f.txtMargSup->setText(QStringLiteral("7"));
            f.cmdChiudi->click();
            QCOMPARE(f.result(), int(QDialog::Accepted));
        }
        // With false the reader returns the layout just saved through the window; the same call
        // with true, further down, returns the drawn set, where the X of datum 700 is still 141.
        const StampaModuli::Tracciato t = StampaModuli::LeggiTracciato(modDatabase::Db(), QStringLiteral("F_"), false, 0);
        const auto data = std::find_if(t.Dati.begin(), t.Dati.end(), [](const auto& d) { return d.NumeroOrdine == 700; });
        QCOMPARE(data->X, 50.5);
        QCOMPARE(data->Y, 0.0);
        // The drawn set is left as it was.
        const StampaModuli::Tracciato t2 = StampaModuli::LeggiTracciato(modDatabase::Db(), QStringLiteral("F_"), true, 0);
        QCOMPARE(std::find_if(t2.Dati.begin(), t2.Dati.end(), [](const auto& d) { return d.NumeroOrdine == 700; })->X, 141.0);
        // The top margin typed in the window goes to the options of the document being edited, so
        // the invoices get 7 and the delivery notes stay at 0.
        QCOMPARE(OpzioniProgramma.Fatturazione.MargineSuperioreImmaginePrestampato, qint16(7));
        QCOMPARE(OpzioniProgramma.Bolle.MargineSuperioreImmaginePrestampato, qint16(0));
        // The 4 and the 40 are added to the positions: X is 50.5 + 4 = 54.5, rounded to 54, and Y
        // is 0 + 40 = 40.
        StampaModuli::ComposizioneModulo m(t, 4, 40, 0);
        // Walks the layout in its own order and skips each datum ahead of 700, so that the text
        // added next is the last item on the page.
        for (const auto& d : t.Dati) {
            if (d.NumeroOrdine == 700)
                break;
            m.SaltaDato(d.NumeroOrdine);
        }
        m.AggiungiDatoTesto(QStringLiteral("15/03/2024"), 700, false);
        QCOMPARE(m.OgniPagina.last().X, qint16(54));  // 50,5 + 4, halves to even
        QCOMPARE(m.OgniPagina.last().Y, qint16(40));
    }
};

QTEST_MAIN(tst_frmPersStDocumenti)
#include "tst_frmPersStDocumenti.moc"
