// The delivery-note window: a note added from its browse and reopened with its transport data,
// the destination chosen, typed into the note or taken from the client, the reason's invoicing
// flag, the totals line of a note printing its prices, quotes and customer orders read in and
// marked on save, and the goods destination window.
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include "DatiProva.h"
#include "FinestreModali.h"
#include "FinestreDocumenti.h"
#include "Fixture.h"
#include "core/StackParametri.h"
#include "core/modDatabase.h"
#include "core/modFileIni.h"
#include "core/modOpzioni.h"
#include "core/ui/DateGiornoMeseUD.h"
#include "core/ui/DateGiornoUD.h"
#include "core/ui/RegistroFinestre.h"
#include "documents/frmBollaDaOrdini.h"
#include "documents/frmChiediNumeroAnno.h"
#include "documents/frmDestinazioneMerce.h"
#include "documents/frmEditBolle.h"
#include "documents/frmRigheDocumenti.h"
#include "documents/ui/DestinazioneCliente.h"
#include "documents/ui/ModelloRigheDocumento.h"
#include "documents/ui/frmBrDocumenti.h"
#include "platform/ui/ModelloPaginato.h"

using documenti::TipoDocumento;
using M = ModelloRigheDocumento;

namespace {

db::Connessione& Db() { return modDatabase::Db(); }

// The company the tests work in. The global options and texts are put back to their defaults here,
// so a test that changes them must declare its Ditta first and set them afterwards; otherwise its
// values are lost. What a test leaves in them is cleared by the next Ditta.
struct Ditta {
    AmbienteTest amb;
    qint64 rossi = 0, verdi = 0, vettore = 0;
    Ditta()
    {
        // The company is entered before its database is opened, and the lookup rows below need
        // that database.
        amb.EntraInDitta(QStringLiteral("Bolle"));
        modDatabase::ApriDatabase();
        OpzioniProgramma = modOpzioni::OpzioniPredefinite();
        OpzioniProgramma.InserimentiMultipli = false;
        ImpostazioniTesto = ImpostazioniTestoT();
        // The working date shows up again in the expected values: the proposed start of transport
        // is 10/03/2014, and an order closed by a note with an untouched date gets 2014-03-10.
        DatiSessione.DataDiLavoro = QDate(2014, 3, 10);
        datiprova::IVA(22, QStringLiteral("Iva 22%"), 22.0);
        datiprova::IVA(10, QStringLiteral("Iva 10%"), 10.0);
        // The carrier goes in before the clients because ROSSI stores its id as the usual carrier.
        // VERDI has none, so a carrier that appears in the box can be traced back to ROSSI.
        vettore = datiprova::Inserisci(QStringLiteral("TabellaVettori"), {{QStringLiteral("Descrizione"), QStringLiteral("CORRIERE")}});
        rossi = datiprova::CliFor(QStringLiteral("ROSSI"), QStringLiteral("C"), {{QStringLiteral("idVettore1"), vettore}});
        verdi = datiprova::CliFor(QStringLiteral("VERDI"));
    }
};

// Opens the window for a new note with id 0, or on the stored note with that id. The caller owns
// the window, so the tests that reopen a note in a second window keep the first one in a block
// that closes it.
std::unique_ptr<frmEditBolle> Apri(qint64 id = 0) { return finestredocumenti::Apri<frmEditBolle>("frmEditBolle", id); }

// The rows editor answering with one row of 2 x 10 at 22%, or these rows.
struct Editor : finestredocumenti::Editor {
    // A row is description, quantity, price and VAT code, all as text. The code has to be one that
    // Ditta registered, 22 or 10. The object must be alive when cmdRighe_Click runs, since it
    // answers the editor that call opens.
    explicit Editor(const QList<QStringList>& righe = {{"Viti", "2", "10", "22"}}) : finestredocumenti::Editor(righe) {}
};

// Does what leaving the client box would do. The text alone picks nobody: CercaCliente looks it
// up, and the beginning of a name is enough, as "ROS" for ROSSI.
void Cliente(frmEditBolle& f, const QString& nome)
{
    f.txtCliente->setText(nome);
    f.CercaCliente();
}

// The same for the destination. On a new note an empty text takes the client and "---" opens the
// goods destination window, so a handler for that window must exist before this is called.
void Destinazione(frmEditBolle& f, const QString& testo)
{
    f.txtDestinazione->setText(testo);
    f.CercaDestinazione();
}

// The columns are pasted into the SELECT, so one call can read several of them in the order the
// expected list uses. Only the id is bound as a parameter.
QStringList Testata(qint64 id, const QString& colonne)
{
    QStringList t;
    // With no such note value(0) gives an empty row and the result is an empty list. A NULL
    // becomes the word "NULL", which keeps it apart from an empty string: the tests expect one or
    // the other.
    for (const QVariant& v : Db().Righe(QStringLiteral("SELECT %1 FROM TestataBolle WHERE IdDocumento = ?").arg(colonne), {id}).value(0))
        t << (v.isNull() ? QStringLiteral("NULL") : v.toString());
    return t;
}

// An order of 2014 with its rows (description, quantity, price).
qint64 Ordine(int numero, const QString& data, qint64 cliente, const QList<QStringList>& righe, const QString& ivaCompresa = QStringLiteral("N"))
{
    // The order starts open and linked to no note, which Segni() shows as "7|NULL|N|NULL" for
    // number 7. The header is inserted first because its id ties the rows to it.
    const qint64 id = datiprova::Inserisci(QStringLiteral("TestataOrdCli"), {{QStringLiteral("Anno"), 2014},
                                                                             {QStringLiteral("Numero"), numero},
                                                                             {QStringLiteral("Data"), data},
                                                                             {QStringLiteral("IdClifor"), cliente},
                                                                             {QStringLiteral("Moneta"), QStringLiteral("E")},
                                                                             {QStringLiteral("Evaso"), QStringLiteral("N")},
                                                                             {QStringLiteral("PrezziUnitariIVACompresa"), ivaCompresa}});
    // The rows are numbered from 1 in the order given, and that is the order in which the tests
    // expect them in the note.
    for (int i = 0; i < righe.size(); ++i)
        datiprova::Inserisci(QStringLiteral("RigheOrdCli"), {{QStringLiteral("idDocumento"), id},
                                                             {QStringLiteral("NumeroRiga"), i + 1},
                                                             {QStringLiteral("Descrizione"), righe.at(i).at(0)},
                                                             {QStringLiteral("quantita"), righe.at(i).at(1)},
                                                             {QStringLiteral("Prezzo"), righe.at(i).at(2)}});
    return id;
}

// A quote of 01/03/2014 with one row, 3 "Bulloni" at 4.
qint64 Preventivo(int numero, qint64 cliente)
{
    // One row is enough here: the tests look at the heading, at the row that follows it and at the
    // link written on the header when the note is saved.
    const qint64 id = datiprova::Inserisci(QStringLiteral("TestataPreventivi"), {{QStringLiteral("Anno"), 2014},
                                                                                 {QStringLiteral("Numero"), numero},
                                                                                 {QStringLiteral("Data"), QStringLiteral("2014-03-01")},
                                                                                 {QStringLiteral("IdClifor"), cliente},
                                                                                 {QStringLiteral("Moneta"), QStringLiteral("E")},
                                                                                 {QStringLiteral("PrezziUnitariIVACompresa"), QStringLiteral("N")}});
    datiprova::Inserisci(QStringLiteral("RighePreventivi"), {{QStringLiteral("idDocumento"), id},
                                                             {QStringLiteral("NumeroRiga"), 1},
                                                             {QStringLiteral("Descrizione"), QStringLiteral("Bulloni")},
                                                             {QStringLiteral("quantita"), 3},
                                                             {QStringLiteral("Prezzo"), 4}});
    return id;
}

// The chooser answering with this number of 2014.
struct Scelta : GestoreFinestre<frmChiediNumeroAnno> {
    // Answers each chooser opened while the object lives, so one object can serve two reads of the
    // same number. The number is captured by value because the handler runs later, when the menu
    // item is triggered.
    explicit Scelta(int numero)
        : GestoreFinestre([numero](frmChiediNumeroAnno& c, const bool&) {
              c.txtNumero->setText(QString::number(numero));
              c.txtAnno->setText(QStringLiteral("2014"));
              c.cmdOk_Click();
          })
    {
    }
};

// The client's orders of March 2014, read with OK.
struct OrdiniDelMese : GestoreFinestre<frmBollaDaOrdini> {
    // Only the start date is set. The end date stays as the window proposes it, and the tests
    // count on it reaching at least 5 March, the date of the latest order.
    OrdiniDelMese()
        : GestoreFinestre([](frmBollaDaOrdini& b, const bool&) {
              b.txtDataIni->SetText(QStringLiteral("01/03/2014"));
              b.cmdOk->click();
          })
    {
    }
};

// Reads what the grid shows, headings and notes included, without going through the database; it
// therefore works on rows not saved yet.
QStringList Descrizioni(const frmEditBolle& f)
{
    QStringList d;
    for (int r = 0; r < f.TDBGrid1->model()->rowCount(); ++r)
        d << f.TDBGrid1->model()->index(r, M::ColDescrizione).data().toString();
    return d;
}

// The marks the sources hold: "number|idBolla|Evaso|DataEvasione" of each order, then
// "number|idBolla" of each quote.
QStringList Segni()
{
    QStringList s;
    // Sorting by number fixes the positions, so at(0) is the order with the lowest number. The
    // orders of all clients are listed, which lets a test see that another client's order was left
    // alone.
    for (const char* sql : {"SELECT Numero, idBolla, Evaso, DataEvasione FROM TestataOrdCli ORDER BY Numero",
                            "SELECT Numero, idBolla FROM TestataPreventivi ORDER BY Numero"})
        for (const QVariantList& r : Db().Righe(QLatin1String(sql))) {
            QStringList campi;
            for (const QVariant& v : r)
                campi << (v.isNull() ? QStringLiteral("NULL") : v.toString());
            s << campi.join(QLatin1Char('|'));
        }
    return s;
}

qint64 Salva(frmEditBolle& f, AmbienteTest& amb)
{
    // Saves with the button, so the note must already have what the save asks for: a client, a
    // destination and its rows.
    f.cmdOK->click();
    // On failure QCOMPARE leaves the function with a plain return, which a function returning a
    // value does not accept. The lambda takes that return: the failure is recorded and Salva still
    // goes on to give back the id.
    [&] { QCOMPARE(amb.messaggi.Testi(), QStringList{}); }();
    return f.property("idUltimoSalvato").toLongLong();
}

}  // namespace

class TestFrmEditBolle : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(); }
    void aggiuntaEModifica();
    void destinazione_data();
    void destinazione();
    void annullaDestinazioneInModifica();
    void destinazioneRinominata_data();
    void destinazioneRinominata();
    void causale();
    void vettoreCancellato_data();
    void vettoreCancellato();
    void rigaTotali_data();
    void rigaTotali();
    void leggiPreventivo();
    void leggiOrdine_data();
    void leggiOrdine();
    void leggiOrdiniCliente();
    void vettoreDallOrdine_data();
    void vettoreDallOrdine();
    void salvataggioSegnaSorgenti();
    void modificaNonSegna();
    void guastoInUnSegno();
    void dalBrowse_data();
    void dalBrowse();
};

// Adds a note in a first window, saves it and compares the stored header, then reopens it in a
// second window, empties some of the transport data and saves again.
void TestFrmEditBolle::aggiuntaEModifica()
{
    Ditta d;
    // Set before the window opens, because the checks right after the opening already expect the
    // letter, the changed names, the reason and the start of transport.
    OpzioniProgramma.Bolle.StampaLetteraDopoNumero = true;
    OpzioniProgramma.Bolle.LetteraDopoNumero = QStringLiteral("A");
    OpzioniProgramma.Bolle.ProporreInizioTrasporto = true;
    ImpostazioniTesto.NomeSostitutivoDDTPlurale = QStringLiteral("BOLLE");
    ImpostazioniTesto.NomeSostitutivoDDTSingolare = QStringLiteral("BOLLA");
    ImpostazioniTesto.CausaleTrasportoDefault = QStringLiteral("Vendita");
    qint64 id = 0;
    {
        auto f = Apri();
        QCOMPARE(f->windowTitle(), QStringLiteral("Aggiunta bolle"));
        QCOMPARE(f->chkFatturareDDt->text(), QStringLiteral("Fatturare bolla"));
        QCOMPARE(f->txtLetteraDopoNumeroBolla->text(), QStringLiteral("A"));
        // isVisibleTo tells whether the box would show once its window is shown. isVisible would
        // be false for everything here, since the window is still hidden.
        QVERIFY(f->txtLetteraDopoNumeroBolla->isVisibleTo(f.get()));
        // The kind's captions and boxes as laid out: the letter on the number's line, no caption
        // left without its box.
        const QList<QLabel*> etichette = f->findChildren<QLabel*>();
        for (QLabel* l : etichette)
            if (l->buddy() && l->isVisibleTo(f.get()))
                QVERIFY2(l->buddy()->isVisibleTo(f.get()), qPrintable(l->text()));
        // The caption is found through its buddy, the number box. It stays "D.d.T. numero" even
        // with the substitute names set, while the title and the invoicing box follow them.
        const auto etichetta = std::find_if(etichette.begin(), etichette.end(), [&](QLabel* l) { return l->buddy() == f->txtNumero; });
        QVERIFY(etichetta != etichette.end());
        QCOMPARE((*etichetta)->text(), QStringLiteral("D.d.T. numero"));
        // The layout gives the boxes their places when the window is shown; the coordinates
        // compared below mean nothing before that.
        f->show();
        QCOMPARE(f->txtLetteraDopoNumeroBolla->y(), f->txtNumero->y());
        QVERIFY(f->txtLetteraDopoNumeroBolla->x() > f->txtNumero->x());
        // The date comes from the working date and can be compared exactly. The hour has no fixed
        // value, so the test asks only that one is proposed.
        QCOMPARE(f->txtDIniTrasp->text(), QStringLiteral("10/03/2014"));
        QVERIFY(!f->txtHIniTrasp->text().isEmpty());
        QCOMPARE(f->txtCausale->currentText(), QStringLiteral("Vendita"));
        QVERIFY(f->chkFatturareDDt->isChecked());
        QVERIFY(!f->cmbCondPag->isVisibleTo(f.get()));
        QVERIFY(!f->cmbVett1->isVisibleTo(f.get()));
        Cliente(*f, QStringLiteral("ROS"));
        // The client's usual carrier is proposed.
        QCOMPARE(f->cmbVett1->currentText(), QStringLiteral("CORRIERE"));
        // An empty destination takes the client, found here from "ROS", and shows its full name.
        // The saved note then holds ROSSI's id both as client and as destination.
        Destinazione(*f, QString());
        QCOMPARE(f->txtDestinazione->text(), QStringLiteral("ROSSI"));
        // Choosing "Vettore" brings the carrier box into view; the carrier proposed with the
        // client was already in it.
        f->optVettore->click();
        QVERIFY(f->cmbVett1->isVisibleTo(f.get()));
        f->txtPeso->setText(QStringLiteral("12,5"));
        f->txtNColli->setText(QStringLiteral("3"));
        f->txtPorto->setText(QStringLiteral("Franco"));
        Editor editor;
        f->cmdRighe_Click();
        // After the rows editor the focus goes on to the reason for transport.
        QCOMPARE(f->focusWidget(), f->txtCausale);
        id = Salva(*f, d.amb);
    }
    QVERIFY(id > 0);
    // Values change form on the way to the table: the weight typed as "12,5" is stored as 12.5,
    // the start of transport as 2014-03-10 and the "Vettore" choice as "V" in ACura. The carrier
    // is stored both as id and as name.
    QCOMPARE(Testata(id, QStringLiteral("Numero, LetteraDopoNumero, IdClifor, idDestinazione, Causale, FatturareDDT, Peso, NColli, "
                                        "DataPart, idVettore1, Vettore1, ACura, Porto, DestinazioneInBolla, StampaPrezzi")),
             (QStringList{"1", "A", QString::number(d.rossi), QString::number(d.rossi), "Vendita", "S", "12.5", "3", "2014-03-10",
                          QString::number(d.vettore), "CORRIERE", "V", "Franco", "N", "N"}));
    auto f = Apri(id);
    QCOMPARE(f->windowTitle(), QStringLiteral("Modifica bolle"));
    // The letter was given when the note was added and cannot be edited afterwards.
    QVERIFY(!f->txtLetteraDopoNumeroBolla->isEnabled());
    QVERIFY(!f->cmdBollDocumenti->isVisibleTo(f.get()));
    QVERIFY(!f->chkStampaPrezzi->isEnabled());
    QCOMPARE(f->txtPeso->text(), QStringLiteral("12,5"));
    QVERIFY(f->optVettore->isChecked());
    QVERIFY(f->cmbVett1->isVisibleTo(f.get()));
    // Filling the boxes from the stored note must not count as a change by the user.
    QVERIFY(!f->DatiModificati);
    // "Vettore" without a carrier: the kind of transport stays, no carrier is stored.
    QTest::keyClick(f->cmbVett1->lineEdit(), Qt::Key_Backspace);
    f->txtNColli->clear();
    f->txtDIniTrasp->clear();
    Salva(*f, d.amb);
    // Emptied boxes are not all stored alike: the carrier's id and the start date become NULL, the
    // carrier's name an empty string and the number of packages 0.
    QCOMPARE(Testata(id, QStringLiteral("ACura, idVettore1, Vettore1, NColli, DataPart")), (QStringList{"V", "NULL", "", "0", "NULL"}));
}

void TestFrmEditBolle::vettoreCancellato_data()
{
    QTest::addColumn<bool>("scelto");  // the carrier from the list
    QTest::addColumn<QString>("scritto");
    QTest::addColumn<bool>("modificata");
    QTest::newRow("vuoto") << false << "" << false;
    QTest::newRow("dalla lista") << true << "" << true;
    QTest::newRow("scritto") << false << "Mio camion" << true;
}

// Delete or Backspace in the carrier clears it; with nothing to clear the note stays unchanged.
void TestFrmEditBolle::vettoreCancellato()
{
    QFETCH(bool, scelto);
    QFETCH(QString, scritto);
    Ditta d;
    auto f = Apri();
    f->optVettore->click();
    // A carrier taken from the list has an index behind it, a typed one is text alone. Both must
    // be cleared by the same key.
    if (scelto)
        f->cmbVett1->setCurrentIndex(f->cmbVett1->findText(QStringLiteral("CORRIERE")));
    else
        f->cmbVett1->setEditText(scritto);
    // Opening the window and choosing the carrier may already have marked the note as changed. The
    // flag is lowered here so that it tells only what the key does.
    f->DatiModificati = false;
    // The key goes to the edit inside the combo box, which receives the typing. Setting a text
    // leaves the cursor at its end, where Delete removes nothing in an ordinary edit, so an empty
    // box shows that the whole carrier was cleared.
    QTest::keyClick(f->cmbVett1->lineEdit(), Qt::Key_Delete);
    QCOMPARE(f->cmbVett1->currentIndex(), -1);
    QVERIFY(f->cmbVett1->currentText().isEmpty());
    QTEST(f->DatiModificati, "modificata");
}

void TestFrmEditBolle::destinazione_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<bool>("ok");  // the goods destination window: OK, or Annulla
    // Who the destination is, the DestinazioneInBolla flag, and name, address and province joined
    // by "|". The client is given by name because its id does not exist yet when this table is
    // built: Ditta creates it inside the test.
    QTest::addColumn<QStringList>("scritto");
    QTest::newRow("scelta") << "VER" << true << QStringList{"verdi", "N", ""};
    QTest::newRow("--- e OK") << "---" << true << QStringList{"rossi", "S", "Cantiere|Via Po 1|PR"};
    // Annulla drops the address but not the choice of "---": the note keeps the flag "S" and the
    // client's id, with three empty fields that join to "||".
    QTest::newRow("--- e Annulla") << "---" << false << QStringList{"rossi", "S", "||"};
    QTest::newRow("vuota: il cliente") << "" << true << QStringList{"rossi", "N", ""};
}

void TestFrmEditBolle::destinazione()
{
    QFETCH(QString, testo);
    QFETCH(bool, ok);
    QFETCH(QStringList, scritto);
    Ditta d;
    auto f = Apri();
    Cliente(*f, QStringLiteral("ROSSI"));
    // The handler is in place before the lookup because the window opens and closes inside that
    // call. It is ready for the other rows too, where it must stay unused.
    GestoreFinestre<frmDestinazioneMerce> merce([ok](frmDestinazioneMerce& m, const bool&) {
        QVERIFY(m.txtRagSoc1->text().isEmpty());
        m.txtRagSoc1->setText(QStringLiteral("Cantiere"));
        m.txtIndirizzo->setText(QStringLiteral("Via Po 1"));
        // Typed as keys, in lower case, where the stored province is expected in capitals: "pr"
        // becomes "PR".
        QTest::keyClicks(m.txtProv, QStringLiteral("pr"));
        if (ok)
            m.cmdOk->click();
        else
            m.cmdAbort->click();
    });
    Destinazione(*f, testo);
    // The window opens once for "---" and not at all for a name or an empty text.
    QCOMPARE(merce.aperte, testo == u"---" ? 1 : 0);
    QCOMPARE(f->txtDestinazione->isEnabled(), testo != u"---");
    Editor editor;
    f->cmdRighe_Click();
    const qint64 id = Salva(*f, d.amb);
    const QString atteso = scritto.at(0) == u"rossi" ? QString::number(d.rossi) : QString::number(d.verdi);
    const QStringList t = Testata(id, QStringLiteral("idDestinazione, DestinazioneInBolla, DDT_RagioneSociale1, DDT_Indirizzo, "
                                                     "DDT_Provincia"));
    QCOMPARE(t.mid(0, 2), (QStringList{atteso, scritto.at(1)}));
    // With the flag "N" the address fields are not compared: the table gives no expected value for
    // them.
    if (scritto.at(1) == u"S")
        QCOMPARE(t.mid(2).join(u'|'), scritto.at(2));
    // Reopened: the typed destination shows "---", disabled.
    auto g = Apri(id);
    QCOMPARE(g->txtDestinazione->text(), scritto.at(1) == u"S" ? QStringLiteral("---") : (atteso == QString::number(d.rossi) ? QStringLiteral("ROSSI") : QStringLiteral("VERDI")));
    QCOMPARE(g->txtDestinazione->isEnabled(), scritto.at(1) == u"N");
}

void TestFrmEditBolle::destinazioneRinominata_data()
{
    QTest::addColumn<bool>("cambiata");  // as after "+": the next leaving looks the text up
    QTest::addColumn<int>("esito");
    // With a lookup still due, leaving the box searches for the new name "ROSSI" and the id
    // becomes ROSSI's.
    QTest::newRow("ricerca in sospeso") << true << int(RegoleBolleOrdini::Destinazione::Cerca);
    // With none due, the new name is only shown: leaving the box reports nothing to do and the id
    // stays VERDI's, although the text reads "ROSSI".
    QTest::newRow("nessuna ricerca") << false << int(RegoleBolleOrdini::Destinazione::Niente);
}

// The change button's new name is shown; a lookup still due after "+" stays due, none is added.
void TestFrmEditBolle::destinazioneRinominata()
{
    QFETCH(bool, cambiata);
    QFETCH(int, esito);
    Ditta d;
    QLineEdit casella;
    QPushButton annulla;
    // The class is tried on two bare widgets, without a note window, so that its state can be set
    // directly.
    auto* destinazione = new DestinazioneCliente(&casella, &annulla);
    // The third argument is what the two data rows differ in: whether a lookup is still due when
    // the name changes.
    destinazione->Imposta(qint32(d.verdi), QStringLiteral("VERDI"), cambiata);
    destinazione->Rinomina(QStringLiteral("ROSSI"));
    QCOMPARE(casella.text(), QStringLiteral("ROSSI"));
    QCOMPARE(int(destinazione->Lascia(true, qint32(d.verdi), QStringLiteral("VERDI"))), esito);
    QCOMPARE(destinazione->Id(), qint32(cambiata ? d.rossi : d.verdi));
    QVERIFY(d.amb.messaggi.Testi().isEmpty());
}

void TestFrmEditBolle::annullaDestinazioneInModifica()
{
    Ditta d;
    qint64 id = 0;
    {
        auto f = Apri();
        Cliente(*f, QStringLiteral("ROSSI"));
        Destinazione(*f, QStringLiteral("VERDI"));
        Editor editor;
        f->cmdRighe_Click();
        id = Salva(*f, d.amb);
    }
    // While changing a note "---" is a name like any other.
    auto f = Apri(id);
    // Does nothing with the window; it is here to count that none opens.
    GestoreFinestre<frmDestinazioneMerce> merce([](frmDestinazioneMerce&, const bool&) {});
    Destinazione(*f, QStringLiteral("---"));
    QCOMPARE(merce.aperte, 0);
    QCOMPARE(d.amb.messaggi.Ultimo(), QStringLiteral("Cliente non registrato"));
    QVERIFY(f->txtDestinazione->isEnabled());
    // A note whose destination is in the note: the change button edits the address, Annulla keeps it.
    Db().Esegui(QStringLiteral("UPDATE TestataBolle SET DestinazioneInBolla = 'S', DDT_Citta = 'Parma'"));
    // A second window, because the flag and the town written by the UPDATE are read when the note
    // is loaded. The first one still holds the old values.
    auto g = Apri(id);
    // The window must open on the stored town. "Milano" is then typed and abandoned, so finding it
    // in the note afterwards would mean that Annulla had passed it on.
    GestoreFinestre<frmDestinazioneMerce> annulla([](frmDestinazioneMerce& m, const bool&) {
        QCOMPARE(m.txtCitta->text(), QStringLiteral("Parma"));
        m.txtCitta->setText(QStringLiteral("Milano"));
        m.cmdAbort->click();
    });
    g->cmdVariaDestinazione->click();
    QCOMPARE(annulla.aperte, 1);
    QCOMPARE(g->txtDestinazioneInBolla[5]->text(), QStringLiteral("Parma"));
    // Going through the change button marks the note as changed even though the address stayed the
    // same.
    QVERIFY(g->DatiModificati);
}

void TestFrmEditBolle::causale()
{
    Ditta d;
    // The two reasons differ in their invoicing flag and are in the table before the window opens,
    // since the test finds them in the list straight away.
    for (const auto& [descrizione, fatturare] : {std::pair{"Vendita", "S"}, std::pair{"Conto visione", "N"}})
        datiprova::Inserisci(QStringLiteral("TabellaCausaliTrasporto"),
                             {{QStringLiteral("Descrizione"), QString::fromUtf8(descrizione)}, {QStringLiteral("FatturareDDT"), fatturare}});
    auto f = Apri();
    QVERIFY(f->chkFatturareDDt->isChecked());
    const int visione = f->txtCausale->findText(QStringLiteral("Conto visione"));
    f->txtCausale->setCurrentIndex(visione);
    // Setting the index from code does not emit activated, which Qt sends only for a choice by the
    // user, so the test emits it itself.
    emit f->txtCausale->activated(visione);
    QVERIFY(!f->chkFatturareDDt->isChecked());
    // The user may tick it again; a typed reason leaves it alone.
    f->chkFatturareDDt->setChecked(true);
    f->txtCausale->setEditText(QStringLiteral("Reso"));
    QVERIFY(f->chkFatturareDDt->isChecked());
    const int vendita = f->txtCausale->findText(QStringLiteral("Vendita"));
    f->chkFatturareDDt->setChecked(false);
    // Only the signal is sent: the box still shows the typed "Reso". The flag therefore follows
    // the index carried by the signal and not the text on display.
    emit f->txtCausale->activated(vendita);
    QVERIFY(f->chkFatturareDDt->isChecked());
}

void TestFrmEditBolle::rigaTotali_data()
{
    QTest::addColumn<int>("tipoModulo");
    QTest::addColumn<bool>("visibile");
    QTest::newRow("modulo 4: visibile") << 4 << true;
    QTest::newRow("modulo 3: nascosta, vale lo stesso") << 3 << false;
}

void TestFrmEditBolle::rigaTotali()
{
    QFETCH(int, tipoModulo);
    QFETCH(bool, visibile);
    Ditta d;
    // Both options are set before the window opens: the kind of form decides whether the box is
    // shown, while the other option ticks it in either case.
    OpzioniProgramma.Bolle.TipoModulo = qint16(tipoModulo);
    OpzioniProgramma.Bolle.StampaPrezzi = true;
    auto f = Apri();
    QCOMPARE(f->chkStampaPrezzi->isVisibleTo(f.get()), visibile);
    QVERIFY(f->chkStampaPrezzi->isChecked());
    Cliente(*f, QStringLiteral("ROSSI"));
    f->txtNote1->setText(QStringLiteral("scritta a mano"));
    // The sums behind the expected line: 2 x 10 = 20 at 22% gives 4,40 and 1 x 5 at 10% gives
    // 0,50, so 25,00 taxable, 4,90 VAT and 29,90 in total. The line replaces the note written by
    // hand.
    Editor editor({{"a", "2", "10", "22"}, {"b", "1", "5", "10"}});
    f->cmdRighe_Click();
    QCOMPARE(f->txtNote1->text(), QStringLiteral("Imponibile € 25,00 - IVA € 4,90 - Totale € 29,90"));
    // Unticked, a return from the editor leaves the notes.
    f->chkStampaPrezzi->setChecked(false);
    f->txtNote1->setText(QStringLiteral("scritta a mano"));
    f->cmdRighe_Click();
    QCOMPARE(f->txtNote1->text(), QStringLiteral("scritta a mano"));
}

void TestFrmEditBolle::leggiPreventivo()
{
    Ditta d;
    // This client must be the first one inserted after Ditta: the quote below names it as d.verdi
    // + 1. Another client added in between would shift the id.
    datiprova::CliFor(QStringLiteral("NERI"), QStringLiteral("C"),
                      {{QStringLiteral("Note"), QStringLiteral("Citofonare")}, {QStringLiteral("NoteInBolla"), 1}});
    const qint64 idPrev = Preventivo(4, d.verdi + 1);
    auto f = Apri();
    const QList<QAction*> voci = f->mnuCaricaDati->actions();
    QStringList testi;
    for (const QAction* a : voci)
        testi << a->text();
    QCOMPARE(testi, (QStringList{"Leggi un preventivo", "Leggi un ordine cliente", "Leggi gli ordini di un cliente"}));
    GestoreFinestre<frmChiediNumeroAnno> chiedi([](frmChiediNumeroAnno& c, const bool&) {
        c.txtNumero->setText(QStringLiteral("4"));
        c.txtAnno->setText(QStringLiteral("2014"));
        c.cmdOk_Click();
    });
    voci.at(0)->trigger();
    QCOMPARE(chiedi.aperte, 1);
    QCOMPARE(f->txtCliente->text(), QStringLiteral("NERI"));
    // The quote brings a heading first, then its own row; the client's note comes at index 3
    // because NoteInBolla is set. Four rows in all are counted in the table after the save.
    QCOMPARE(f->TDBGrid1->model()->index(0, M::ColDescrizione).data().toString(), QStringLiteral("Nostro preventivo n. 4 del 01/03/2014:"));
    QCOMPARE(f->TDBGrid1->model()->index(1, M::ColDescrizione).data().toString(), QStringLiteral("Bulloni"));
    QCOMPARE(f->TDBGrid1->model()->index(3, M::ColDescrizione).data().toString(), QStringLiteral("Citofonare"));
    QCOMPARE(f->Sorgenti().size(), 1);
    QVERIFY(f->DatiModificati);
    // The quote brought the client but the note still needs a destination; the empty text takes
    // the client itself.
    Destinazione(*f, QString());
    const qint64 id = Salva(*f, d.amb);
    // The link is written by the save and not by the reading, so it can hold the id the new note
    // has just received.
    QCOMPARE(Db().Valore(QStringLiteral("SELECT idBolla FROM TestataPreventivi WHERE IdDocumento = ?"), {idPrev}).toLongLong(), id);
    QCOMPARE(Db().Valore(QStringLiteral("SELECT COUNT(*) FROM RigheBolle WHERE idDocumento = ?"), {id}).toInt(), 4);
}

void TestFrmEditBolle::leggiOrdine_data()
{
    // A 0 or 1 stands for the client because the real ids are known only once the test has built
    // its Ditta.
    QTest::addColumn<qint64>("cliente");   // 0: ROSSI, 1: VERDI
    QTest::addColumn<QString>("ivaCompresa");
    QTest::addColumn<bool>("si");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QStringList>("righe");
    const QString altro = QStringLiteral("Questo ordine corrisponde ad un cliente diverso da quello del documento di trasporto: proseguo e "
                                         "sostituisco il cliente?");
    // Reading adds to the note: the row already there stays first, followed by the order's heading
    // and its two rows. When the reading is refused "Viti" remains alone.
    const QStringList letto{"Viti", "Ordine cliente n. 7 del 02/03/2014:", "Dadi", "Rondelle"};
    QTest::newRow("stesso cliente") << qint64(0) << "N" << false << QString() << "ROSSI" << letto;
    QTest::newRow("altro cliente, sostituito") << qint64(1) << "N" << true << altro << "VERDI" << letto;
    QTest::newRow("altro cliente, no") << qint64(1) << "N" << false << altro << "ROSSI" << QStringList{"Viti"};
    QTest::newRow("prezzi I.V.A. compresa")
        << qint64(0) << "S" << false
        << "Impossibile proseguire: questo documento di trasporto utilizza i prezzi unitari I.V.A. esclusa mentre l'ordine utilizza prezzi "
           "I.V.A. compresa"
        << "ROSSI" << QStringList{"Viti"};
}

void TestFrmEditBolle::leggiOrdine()
{
    QFETCH(qint64, cliente);
    QFETCH(QString, ivaCompresa);
    QFETCH(bool, si);
    QFETCH(QString, messaggio);
    Ditta d;
    Ordine(7, QStringLiteral("2014-03-02"), cliente ? d.verdi : d.rossi, {{"Dadi", "5", "2"}, {"Rondelle", "1", "3"}}, ivaCompresa);
    auto f = Apri();
    Cliente(*f, QStringLiteral("ROSSI"));
    Editor editor;
    f->cmdRighe_Click();
    // The rows editor has already changed the note. With the flag lowered, finding it raised later
    // means that the order was read.
    f->DatiModificati = false;
    // The answer is queued before the item is triggered, because the question is asked and
    // answered inside that call.
    d.amb.messaggi.risposte = {si};
    Scelta scelta(7);
    f->mnuLeggiOrdine->trigger();
    QCOMPARE(scelta.aperte, 1);
    QCOMPARE(d.amb.messaggi.Testi(), messaggio.isEmpty() ? QStringList{} : QStringList{messaggio});
    QTEST(f->txtCliente->text(), "nome");
    QTEST(Descrizioni(*f), "righe");
    // One row was there before, so more than one means that the order was read. A refused order
    // must leave no source behind and the note unmarked.
    const bool letto = Descrizioni(*f).size() > 1;
    QCOMPARE(f->Sorgenti().size(), letto ? 1 : 0);
    QCOMPARE(f->DatiModificati, letto);
    // The expected total adds the row already there to those of the order: 2 x 10 + 5 x 2 + 1 x 3
    // = 33,00.
    if (letto) {
        // Read: the totals follow the rows and the destination is next; the item stays offered.
        QCOMPARE(f->txtImpVoci->text(), QStringLiteral("33,00"));
        QCOMPARE(f->focusWidget(), f->txtDestinazione);
        QVERIFY(f->mnuLeggiOrdine->isEnabled());
    }
}

void TestFrmEditBolle::vettoreDallOrdine_data()
{
    QTest::addColumn<QString>("primo");  // the client typed first, empty: none
    QTest::addColumn<bool>("proposto");
    // ROSSI's usual carrier, as a client typed would preselect it.
    QTest::newRow("cliente dall'ordine") << "" << true;
    QTest::newRow("cliente sostituito dall'ordine") << "VERDI" << true;
    QTest::newRow("stesso cliente: il vettore scelto resta") << "ROSSI" << false;
}

void TestFrmEditBolle::vettoreDallOrdine()
{
    QFETCH(QString, primo);
    QFETCH(bool, proposto);
    Ditta d;
    Ordine(7, QStringLiteral("2014-03-02"), d.rossi, {{"Dadi", "5", "2"}});
    auto f = Apri();
    if (!primo.isEmpty()) {
        Cliente(*f, primo);
        // Emptied after the client is typed, so a carrier found at the end can only have come with
        // the order. For ROSSI typed first it must stay empty, since the order does not change the
        // client.
        f->cmbVett1->setCurrentIndex(-1);
    }
    // Needed when VERDI was typed first: the order belongs to ROSSI and the window asks before
    // replacing the client.
    d.amb.messaggi.risposte = {true};
    Scelta scelta(7);
    f->mnuLeggiOrdine->trigger();
    QCOMPARE(scelta.aperte, 1);
    QCOMPARE(f->txtCliente->text(), QStringLiteral("ROSSI"));
    QCOMPARE(f->cmbVett1->currentIndex() >= 0 ? f->cmbVett1->currentData().toLongLong() : 0, proposto ? d.vettore : 0);
}

void TestFrmEditBolle::leggiOrdiniCliente()
{
    Ditta d;
    Ordine(1, QStringLiteral("2014-03-02"), d.rossi, {{"Dadi", "2", "2"}});
    Ordine(2, QStringLiteral("2014-03-05"), d.rossi, {{"Dadi", "3", "2"}, {"Rondelle", "1", "3"}});
    // Another client's order inside the same dates: it must not be read.
    Ordine(3, QStringLiteral("2014-03-05"), d.verdi, {{"Chiodi", "1", "1"}});
    auto f = Apri();
    // In place before the first attempt too, so that its count of 0 shows the window was never
    // opened without a client.
    OrdiniDelMese ordini;
    // Without a client the window does not open and the item stays.
    f->mnuLeggiOrdiniCliente->trigger();
    QCOMPARE(d.amb.messaggi.Testi(), QStringList{"E' necessario aver selezionato un cliente"});
    QCOMPARE(ordini.aperte, 0);
    QVERIFY(f->mnuLeggiOrdiniCliente->isEnabled());
    Cliente(*f, QStringLiteral("ROSSI"));
    f->mnuLeggiOrdiniCliente->trigger();
    QCOMPARE(ordini.aperte, 1);
    // Equal rows of the two orders become one under the first heading.
    QCOMPARE(Descrizioni(*f), (QStringList{"Ordine cliente n. 1 del 02/03/2014:", "Dadi", "Ordine cliente n. 2 del 05/03/2014:", "Rondelle"}));
    // The two "Dadi" rows have the same price and are added up: 2 + 3 = 5. The total is then 5 x 2
    // + 1 x 3 = 13,00, the same as without the merge.
    QCOMPARE(f->TDBGrid1->model()->index(1, M::ColQuantita).data().toString().trimmed(), QStringLiteral("5"));
    QCOMPARE(f->txtImpVoci->text(), QStringLiteral("13,00"));
    QCOMPARE(f->Sorgenti().size(), 2);
    QVERIFY(f->DatiModificati);
    // The client's orders are read once per note, so this item goes off, while a single order can
    // still be added by number.
    QVERIFY(!f->mnuLeggiOrdiniCliente->isEnabled());
    QVERIFY(f->mnuLeggiOrdine->isEnabled());
}

void TestFrmEditBolle::salvataggioSegnaSorgenti()
{
    // Orders read by number (one of them twice) and with the client's orders, and a quote: the
    // save links each to the note once, closing the orders on the note's date.
    Ditta d;
    Ordine(1, QStringLiteral("2014-03-02"), d.rossi, {{"Dadi", "2", "2"}});
    Ordine(2, QStringLiteral("2014-03-05"), d.rossi, {{"Viti", "3", "2"}});
    Ordine(3, QStringLiteral("2014-03-05"), d.verdi, {{"Chiodi", "1", "1"}});
    Preventivo(4, d.rossi);
    // The final marks alone would not tell one update from two, so each update is logged in a
    // temporary table.
    Db().Esegui(QStringLiteral("CREATE TEMP TABLE segnati (tabella TEXT, id INTEGER)"));
    // One trigger per table adds a line for each row updated. Being temporary they live in this
    // connection, the one the save writes through.
    for (const char* t : {"TestataOrdCli", "TestataPreventivi"})
        Db().Esegui(QStringLiteral("CREATE TEMP TRIGGER segna%1 AFTER UPDATE ON %1 BEGIN INSERT INTO segnati VALUES ('%1', NEW.IdDocumento); END")
                        .arg(QLatin1String(t)));
    auto f = Apri();
    // A date other than the working date, 10 March, so that the closing date of the orders shows
    // which of the two was used.
    f->txtData->SetText(QStringLiteral("12/03/2014"));
    {
        // One chooser serves both readings of order 1, to have the same source in the note twice.
        Scelta scelta(1);
        f->mnuLeggiOrdine->trigger();
        f->mnuLeggiOrdine->trigger();
    }
    {
        Scelta scelta(4);
        f->findChild<QAction*>(QStringLiteral("mnuLeggiPreventivo"))->trigger();
    }
    OrdiniDelMese ordini;
    f->mnuLeggiOrdiniCliente->trigger();
    // Repeated sources are kept until the save: order 1 twice by number, the quote, then orders 1
    // and 2 from the client's orders, 2 + 1 + 2 = 5.
    QCOMPARE(f->Sorgenti().size(), 5);
    QCOMPARE(Segni().at(0), QStringLiteral("1|NULL|N|NULL"));  // nothing is written before the save
    Destinazione(*f, QString());
    const qint64 id = Salva(*f, d.amb);
    QVERIFY(id > 0);
    const QString n = QString::number(id);
    QCOMPARE(Segni(), (QStringList{"1|" + n + "|S|2014-03-12", "2|" + n + "|S|2014-03-12", "3|NULL|N|NULL", "4|" + n}));
    // Orders 1 and 2 are updated once each, although order 1 had been read three times.
    QCOMPARE(Db().Valore(QStringLiteral("SELECT COUNT(*) FROM segnati WHERE tabella = 'TestataOrdCli'")).toInt(), 2);
    QCOMPARE(Db().Valore(QStringLiteral("SELECT COUNT(*) FROM segnati WHERE tabella = 'TestataPreventivi'")).toInt(), 1);
}

void TestFrmEditBolle::modificaNonSegna()
{
    Ditta d;
    Ordine(1, QStringLiteral("2014-03-02"), d.rossi, {{"Dadi", "2", "2"}});
    qint64 id = 0;
    {
        auto f = Apri();
        Scelta scelta(1);
        f->mnuLeggiOrdine->trigger();
        Destinazione(*f, QString());
        id = Salva(*f, d.amb);
    }
    QCOMPARE(Segni().at(0), QStringLiteral("1|%1|S|2014-03-10").arg(id));
    // Freed by hand, the order stays free when the note is changed later.
    Db().Esegui(QStringLiteral("UPDATE TestataOrdCli SET idBolla = NULL, Evaso = 'N', DataEvasione = NULL"));
    auto f = Apri(id);
    // The sources belong to the window that read them and are not loaded back with the note; with
    // none of them the save has nothing to mark.
    QVERIFY(f->Sorgenti().isEmpty());
    f->txtNote1->setText(QStringLiteral("cambiata"));
    // The same id comes back, so the change was written to the existing note and no second one was
    // added.
    QCOMPARE(Salva(*f, d.amb), id);
    QCOMPARE(Testata(id, QStringLiteral("Note1")), QStringList{"cambiata"});
    QCOMPARE(Segni().at(0), QStringLiteral("1|NULL|N|NULL"));
}

void TestFrmEditBolle::guastoInUnSegno()
{
    // The second order's mark fails: the note, its rows, its number and every mark are undone.
    Ditta d;
    Ordine(1, QStringLiteral("2014-03-02"), d.rossi, {{"Dadi", "2", "2"}});
    const qint64 secondo = Ordine(2, QStringLiteral("2014-03-05"), d.rossi, {{"Viti", "3", "2"}});
    Preventivo(4, d.rossi);
    // The trigger lets order 1 and the quote be marked and refuses order 2 alone. RAISE(ABORT)
    // undoes just the statement that failed, so taking back what was written before it is left to
    // the save.
    Db().Esegui(QStringLiteral("CREATE TEMP TRIGGER guasto BEFORE UPDATE ON TestataOrdCli WHEN NEW.IdDocumento = %1 "
                               "BEGIN SELECT RAISE(ABORT, 'guasto'); END")
                    .arg(secondo));
    // Read before the window opens, to be compared after the failure: a number taken by a note
    // that was undone must be available again.
    const QVariant contatore = Db().Valore(QStringLiteral("SELECT Progressivo FROM ProgrDocumenti WHERE TipoDocumento = 'B_'"));
    auto f = Apri();
    {
        Scelta scelta(4);
        f->findChild<QAction*>(QStringLiteral("mnuLeggiPreventivo"))->trigger();
    }
    OrdiniDelMese ordini;
    f->mnuLeggiOrdiniCliente->trigger();
    // The quote and the two orders of the month, three sources to mark, of which the last order is
    // the one that fails.
    QCOMPARE(f->Sorgenti().size(), 3);
    Destinazione(*f, QString());
    // The slot itself, not the button: the end of the program a test sees is an exception, which
    // Qt's code, built without exceptions, would pass through without freeing.
    QVERIFY_TERMINA(f->cmdOK_Click());
    // The text raised by the trigger reaches the user's message, which shows that the save stopped
    // at that point and not earlier for another reason.
    QVERIFY(d.amb.messaggi.Ultimo().contains(QStringLiteral("guasto")));
    QCOMPARE(Db().Valore(QStringLiteral("SELECT COUNT(*) FROM TestataBolle")).toInt(), 0);
    QCOMPARE(Db().Valore(QStringLiteral("SELECT COUNT(*) FROM RigheBolle")).toInt(), 0);
    QCOMPARE(Db().Valore(QStringLiteral("SELECT Progressivo FROM ProgrDocumenti WHERE TipoDocumento = 'B_'")), contatore);
    QCOMPARE(Segni(), (QStringList{"1|NULL|N|NULL", "2|NULL|N|NULL", "4|NULL"}));
}

void TestFrmEditBolle::dalBrowse_data()
{
    QTest::addColumn<TipoDocumento>("tipo");
    QTest::addColumn<QString>("avviso");
    // The three messages differ in their beginning only; the ending is shared.
    const QString fine = QStringLiteral(" appena aggiunto: probabilmente avete chiesto di visualizzarne solo alcuni mediante il pulsante SELEZIONA.");
    QTest::newRow("d.d.t.") << TipoDocumento::Ddt << QStringLiteral("Non è possibile visualizzare il documento di trasporto") + fine;
    QTest::newRow("ordine cliente") << TipoDocumento::OrdineCliente << QStringLiteral("Non è possibile visualizzare l'ordine") + fine;
    QTest::newRow("ordine fornitore") << TipoDocumento::OrdineFornitore << QStringLiteral("Non è possibile visualizzare l'ordine") + fine;
}

void TestFrmEditBolle::dalBrowse()
{
    QFETCH(TipoDocumento, tipo);
    QFETCH(QString, avviso);
    Ditta d;
    // A supplier order needs a supplier, type "F", and Ditta creates none; the other two kinds use
    // ROSSI.
    const qint64 parte = tipo == TipoDocumento::OrdineFornitore ? datiprova::CliFor(QStringLiteral("FORNI"), QStringLiteral("F")) : d.rossi;
    // A document of 2013 gives the browse something to open, while the one added later falls in
    // 2014, the year of the working date.
    datiprova::Inserisci(documenti::TabellaTestata(tipo), {{QStringLiteral("Anno"), 2013},
                                                           {QStringLiteral("Moneta"), QStringLiteral("E")},
                                                           {QStringLiteral("Numero"), 1},
                                                           {QStringLiteral("Data"), QStringLiteral("2013-03-01")},
                                                           {QStringLiteral("IdClifor"), parte}});
    const QString nome = tipo == TipoDocumento::Ddt ? QStringLiteral("frmBrBolle")
                         : tipo == TipoDocumento::OrdineCliente ? QStringLiteral("frmBrOrdCli")
                                                                : QStringLiteral("frmBrOrdForn");
    // The browse is created by name through the registry. The cast gives null if the window
    // registered there is of another class.
    std::unique_ptr<frmBrDocumenti> br(qobject_cast<frmBrDocumenti*>(RegistroFinestre::Crea(nome)));
    // The selection is narrowed to 2013, and this is what keeps the document added later out of
    // the list and brings up the expected message.
    br->txtAnno->setText(QStringLiteral("2013"));
    br->cmdSeleziona_Click();
    QStringList aperte;
    // Written for the base class the three editing windows share, so one handler serves every kind
    // of document. It runs twice, for the change and for the insertion.
    GestoreFinestre<FinestraTestataDocumento<modDocumenti::Documento>> edit([&](FinestraTestataDocumento<modDocumenti::Documento>& f, const bool&) {
        aperte << f.objectName();
        // On the change there is nothing to fill in: the name is noted and the window left as it
        // is. What follows is for the new document.
        if (!f.Aggiunta())
            return;
        f.txtCliente->setText(tipo == TipoDocumento::OrdineFornitore ? QStringLiteral("FORNI") : QStringLiteral("ROSSI"));
        f.CercaCliente();
        // Only the delivery note has a destination to look up. Its box is empty, so the client is
        // taken.
        if (auto* bolla = qobject_cast<frmEditBolle*>(&f))
            bolla->CercaDestinazione();
        Editor editor;
        f.cmdRighe_Click();
        f.cmdOK->click();
    });
    br->cmdVar_Click();
    br->cmdIns_Click();
    // Change and insertion must open the same window, the one belonging to this kind of document,
    // hence the same name twice.
    QCOMPARE(aperte, QStringList(2, frmBrDocumenti::FinestraInserimento(tipo)));
    QCOMPARE(d.amb.messaggi.Testi(), QStringList{avviso});
    // The message concerns the display alone: the new document is in the table, just outside the
    // year selected.
    QCOMPARE(Db().Valore(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Anno = 2014").arg(documenti::TabellaTestata(tipo))).toInt(), 1);
}

QTEST_MAIN(TestFrmEditBolle)
#include "tst_frmEditBolle.moc"
