// The invoice's pop-up that loads other documents.
#include <QtTest>

#include <QLineEdit>
#include <QPushButton>

#include "DatiProva.h"
#include "FinestreModali.h"
#include "Fixture.h"
#include "GestoreFinestre.h"
#include "core/modOpzioni.h"
#include "documents/frmChiediNumeroAnno.h"
#include "documents/frmFatturaBolle.h"
#include "documents/ui/MenuCarica.h"

using CaricaDocumenti::DocumentoInCorso;
using CaricaDocumenti::TipoDocumento;

// Triggers the entries of the loading menu on an invoice held in memory and follows their effect
// on its rows, on the update callback and on the entries themselves. The database gets one client
// with one delivery note of one row. The steps of the single test build on each other: each works
// on the rows, the client and the enabled entries left by the one before, so they cannot be
// reordered.
class TestMenuCarica : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(QLatin1String("This plugin does not support")); }
    void voci();
};

void TestMenuCarica::voci()
{
    AmbienteTest amb;
    amb.EntraInDitta(QStringLiteral("Menu"));
    // Options and session are globals, so both are set afresh before anything uses them.
    OpzioniProgramma = modOpzioni::OpzioniPredefinite();
    OpzioniProgramma.AttivareDocumentiGenerici1 = true;
    DatiSessione = DatiSessioneT();
    DatiSessione.DataDiLavoro = QDate(2014, 3, 20);
    QVERIFY(modDatabase::ApriDatabase());
    const qint64 rossi = datiprova::CliFor(QStringLiteral("ROSSI"));
    // Number and year are what the test later types into the window, and the date returns in the
    // description row as 05/03/2014.
    const qint64 id = datiprova::Inserisci(QStringLiteral("TestataBolle"), {{QStringLiteral("Numero"), 12}, {QStringLiteral("Anno"), 2014},
                                                                            {QStringLiteral("Data"), QStringLiteral("2014-03-05")},
                                                                            {QStringLiteral("IdClifor"), rossi}, {QStringLiteral("Moneta"), QStringLiteral("E")},
                                                                            {QStringLiteral("FatturareDDT"), QStringLiteral("S")},
                                                                            {QStringLiteral("PrezziUnitariIVACompresa"), QStringLiteral("N")}});
    datiprova::Inserisci(QStringLiteral("RigheBolle"), {{QStringLiteral("idDocumento"), id}, {QStringLiteral("NumeroRiga"), 1},
                                                        {QStringLiteral("Codice"), QStringLiteral("ART1")}, {QStringLiteral("quantita"), 2}});
    QWidget finestra;
    DocumentoInCorso doc;
    int aggiornamenti = 0;
    // The menu reaches the document and the counter through these callbacks, so both must outlive
    // it. It is also declared after its parent window: destroyed first, it is no longer a child
    // when the window goes.
    MenuCarica menu(&finestra, TipoDocumento::Fattura, true, [&doc] { return &doc; }, [&aggiornamenti] { ++aggiornamenti; });
    QCOMPARE(menu.actions().size(), 8);
    QCOMPARE(menu.Voce("mnuFattDocGen1Cli")->text(), QStringLiteral("Fattura i documenti generici di un cliente"));

    // Without a client: the message, the item stays enabled.
    menu.Voce("mnuFattDdtCli")->trigger();
    // doc is still empty here, so there is no client to load notes for.
    QCOMPARE(amb.messaggi.Ultimo(), QStringLiteral("E' necessario aver selezionato un cliente"));
    QVERIFY(menu.Voce("mnuFattDdtCli")->isEnabled());

    // One note chosen by number: the item stays enabled.
    {
        // Answers the window while it is open, so it must exist before the entry is triggered.
        GestoreFinestre<frmChiediNumeroAnno> scelta([](frmChiediNumeroAnno& f, const bool&) {
            Scrivi(f.txtNumero, QStringLiteral("12"));
            Scrivi(f.txtAnno, QStringLiteral("2014"));
            f.cmdOk->click();
        });
        menu.Voce("mnuFattBoll")->trigger();
    }
    // The note has one row, and a description row naming the note goes before it: 2 in all.
    QCOMPARE(doc.Voci.size(), 2);
    QCOMPARE(doc.Voci.first().Descrizione, QStringLiteral("Nostro d.d.t. n. 12 del 05/03/2014:"));
    QVERIFY(menu.Voce("mnuFattBoll")->isEnabled());

    // The client's notes and quotes: each item disabled after use; clearing enables the notes'.
    GestoreFinestre<frmFatturaBolle> bolle([](frmFatturaBolle& f, const bool&) { f.cmdOk->click(); });
    // The test never sets a client itself: this entry, refused at the start, can go on because
    // loading the note by number left its client in doc.
    menu.Voce("mnuFattDdtCli")->trigger();
    menu.Voce("mnuFattPrevCli")->trigger();
    // Notes and quotes are chosen in the same kind of window, so one handler answers both.
    QCOMPARE(bolle.aperte, 2);
    // The same note adds its two rows again, 2 + 2 = 4; the test stores no quote that could add
    // more.
    QCOMPARE(doc.Voci.size(), 4);
    // One update for each of the three loads, by number, notes and quotes; the entry refused for
    // want of a client gives none.
    QCOMPARE(aggiornamenti, 3);
    QVERIFY(!menu.Voce("mnuFattDdtCli")->isEnabled());
    // Disabled after use even though no quote was there to load.
    QVERIFY(!menu.Voce("mnuFattPrevCli")->isEnabled());
    menu.Svuota();
    QVERIFY(menu.Voce("mnuFattDdtCli")->isEnabled());
    QVERIFY(!menu.Voce("mnuFattPrevCli")->isEnabled());
}

QTEST_MAIN(TestMenuCarica)
#include "tst_MenuCarica.moc"
