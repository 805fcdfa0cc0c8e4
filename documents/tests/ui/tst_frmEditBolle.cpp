// The delivery-note window: a note added from its browse and reopened with its transport data,
// the destination chosen, typed into the note or taken from the client, the reason's invoicing
// flag, the totals line of a note printing its prices, a quote read in and marked on save, and
// the goods destination window.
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
#include "core/ui/DateGiornoUD.h"
#include "core/ui/RegistroFinestre.h"
#include "documents/frmChiediNumeroAnno.h"
#include "documents/frmDestinazioneMerce.h"
#include "documents/frmEditBolle.h"
#include "documents/frmRigheDocumenti.h"
#include "documents/ui/ModelloRigheDocumento.h"
#include "documents/ui/frmBrDocumenti.h"
#include "platform/ui/ModelloPaginato.h"

using documenti::TipoDocumento;
using M = documenti::ModelloRigheDocumento;

namespace {

db::Connessione& Db() { return modDatabase::Db(); }

struct Ditta {
    AmbienteTest amb;
    qint64 rossi = 0, verdi = 0, vettore = 0;
    Ditta()
    {
        amb.EntraInDitta(QStringLiteral("Bolle"));
        modDatabase::ApriDatabase();
        OpzioniProgramma = modOpzioni::OpzioniPredefinite();
        OpzioniProgramma.InserimentiMultipli = false;
        ImpostazioniTesto = ImpostazioniTestoT();
        DatiSessione.DataDiLavoro = QDate(2014, 3, 10);
        datiprova::IVA(22, QStringLiteral("Iva 22%"), 22.0);
        datiprova::IVA(10, QStringLiteral("Iva 10%"), 10.0);
        vettore = datiprova::Inserisci(QStringLiteral("TabellaVettori"), {{QStringLiteral("Descrizione"), QStringLiteral("CORRIERE")}});
        rossi = datiprova::CliFor(QStringLiteral("ROSSI"), QStringLiteral("C"), {{QStringLiteral("idVettore1"), vettore}});
        verdi = datiprova::CliFor(QStringLiteral("VERDI"));
    }
};

std::unique_ptr<frmEditBolle> Apri(qint64 id = 0) { return finestredocumenti::Apri<frmEditBolle>("frmEditBolle", id); }

// The rows editor answering with one row of 2 x 10 at 22%, or these rows.
struct Editor : finestredocumenti::Editor {
    explicit Editor(const QList<QStringList>& righe = {{"Viti", "2", "10", "22"}}) : finestredocumenti::Editor(righe) {}
};

void Cliente(frmEditBolle& f, const QString& nome)
{
    f.txtCliente->setText(nome);
    f.CercaCliente();
}

void Destinazione(frmEditBolle& f, const QString& testo)
{
    f.txtDestinazione->setText(testo);
    f.CercaDestinazione();
}

QStringList Testata(qint64 id, const QString& colonne)
{
    QStringList t;
    for (const QVariant& v : Db().Righe(QStringLiteral("SELECT %1 FROM TestataBolle WHERE IdDocumento = ?").arg(colonne), {id}).value(0))
        t << (v.isNull() ? QStringLiteral("NULL") : v.toString());
    return t;
}

qint64 Salva(frmEditBolle& f, AmbienteTest& amb)
{
    f.cmdOK->click();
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
    void causale();
    void rigaTotali_data();
    void rigaTotali();
    void leggiPreventivo();
    void dalBrowse_data();
    void dalBrowse();
};

void TestFrmEditBolle::aggiuntaEModifica()
{
    Ditta d;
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
        QVERIFY(f->txtLetteraDopoNumeroBolla->isVisibleTo(f.get()));
        // The kind's captions and boxes as laid out: the letter on the number's line, no caption
        // left without its box.
        const QList<QLabel*> etichette = f->findChildren<QLabel*>();
        for (QLabel* l : etichette)
            if (l->buddy() && l->isVisibleTo(f.get()))
                QVERIFY2(l->buddy()->isVisibleTo(f.get()), qPrintable(l->text()));
        const auto etichetta = std::find_if(etichette.begin(), etichette.end(), [&](QLabel* l) { return l->buddy() == f->txtNumero; });
        QVERIFY(etichetta != etichette.end());
        QCOMPARE((*etichetta)->text(), QStringLiteral("D.d.T. numero"));
        f->show();
        QCOMPARE(f->txtLetteraDopoNumeroBolla->y(), f->txtNumero->y());
        QVERIFY(f->txtLetteraDopoNumeroBolla->x() > f->txtNumero->x());
        QCOMPARE(f->txtDIniTrasp->text(), QStringLiteral("10/03/2014"));
        QVERIFY(!f->txtHIniTrasp->text().isEmpty());
        QCOMPARE(f->txtCausale->currentText(), QStringLiteral("Vendita"));
        QVERIFY(f->chkFatturareDDt->isChecked());
        QVERIFY(!f->cmbCondPag->isVisibleTo(f.get()));
        QVERIFY(!f->cmbVett1->isVisibleTo(f.get()));
        Cliente(*f, QStringLiteral("ROS"));
        // The client's usual carrier is proposed.
        QCOMPARE(f->cmbVett1->currentText(), QStringLiteral("CORRIERE"));
        Destinazione(*f, QString());
        QCOMPARE(f->txtDestinazione->text(), QStringLiteral("ROSSI"));
        f->optVettore->click();
        QVERIFY(f->cmbVett1->isVisibleTo(f.get()));
        f->txtPeso->setText(QStringLiteral("12,5"));
        f->txtNColli->setText(QStringLiteral("3"));
        f->txtPorto->setText(QStringLiteral("Franco"));
        Editor editor;
        f->cmdRighe_Click();
        QCOMPARE(f->focusWidget(), f->txtCausale);
        id = Salva(*f, d.amb);
    }
    QVERIFY(id > 0);
    QCOMPARE(Testata(id, QStringLiteral("Numero, LetteraDopoNumero, IdClifor, idDestinazione, Causale, FatturareDDT, Peso, NColli, "
                                        "DataPart, idVettore1, Vettore1, ACura, Porto, DestinazioneInBolla, StampaPrezzi")),
             (QStringList{"1", "A", QString::number(d.rossi), QString::number(d.rossi), "Vendita", "S", "12.5", "3", "2014-03-10",
                          QString::number(d.vettore), "CORRIERE", "V", "Franco", "N", "N"}));
    auto f = Apri(id);
    QCOMPARE(f->windowTitle(), QStringLiteral("Modifica bolle"));
    QVERIFY(!f->txtLetteraDopoNumeroBolla->isEnabled());
    QVERIFY(!f->cmdBollDocumenti->isVisibleTo(f.get()));
    QVERIFY(!f->chkStampaPrezzi->isEnabled());
    QCOMPARE(f->txtPeso->text(), QStringLiteral("12,5"));
    QVERIFY(f->optVettore->isChecked());
    QVERIFY(f->cmbVett1->isVisibleTo(f.get()));
    QVERIFY(!f->DatiModificati);
    // "Vettore" without a carrier: the kind of transport stays, no carrier is stored.
    QTest::keyClick(f->cmbVett1->lineEdit(), Qt::Key_Backspace);
    f->txtNColli->clear();
    f->txtDIniTrasp->clear();
    Salva(*f, d.amb);
    QCOMPARE(Testata(id, QStringLiteral("ACura, idVettore1, Vettore1, NColli, DataPart")), (QStringList{"V", "NULL", "", "0", "NULL"}));
}

void TestFrmEditBolle::destinazione_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<bool>("ok");  // the goods destination window: OK, or Annulla
    QTest::addColumn<QStringList>("scritto");
    QTest::newRow("scelta") << "VER" << true << QStringList{"verdi", "N", ""};
    QTest::newRow("--- e OK") << "---" << true << QStringList{"rossi", "S", "Cantiere|Via Po 1|PR"};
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
    GestoreFinestre<frmDestinazioneMerce> merce([ok](frmDestinazioneMerce& m, const bool&) {
        QVERIFY(m.txtRagSoc1->text().isEmpty());
        m.txtRagSoc1->setText(QStringLiteral("Cantiere"));
        m.txtIndirizzo->setText(QStringLiteral("Via Po 1"));
        QTest::keyClicks(m.txtProv, QStringLiteral("pr"));
        if (ok)
            m.cmdOk->click();
        else
            m.cmdAbort->click();
    });
    Destinazione(*f, testo);
    QCOMPARE(merce.aperte, testo == u"---" ? 1 : 0);
    QCOMPARE(f->txtDestinazione->isEnabled(), testo != u"---");
    Editor editor;
    f->cmdRighe_Click();
    const qint64 id = Salva(*f, d.amb);
    const QString atteso = scritto.at(0) == u"rossi" ? QString::number(d.rossi) : QString::number(d.verdi);
    const QStringList t = Testata(id, QStringLiteral("idDestinazione, DestinazioneInBolla, DDT_RagioneSociale1, DDT_Indirizzo, "
                                                     "DDT_Provincia"));
    QCOMPARE(t.mid(0, 2), (QStringList{atteso, scritto.at(1)}));
    if (scritto.at(1) == u"S")
        QCOMPARE(t.mid(2).join(u'|'), scritto.at(2));
    // Reopened: the typed destination shows "---", disabled.
    auto g = Apri(id);
    QCOMPARE(g->txtDestinazione->text(), scritto.at(1) == u"S" ? QStringLiteral("---") : (atteso == QString::number(d.rossi) ? QStringLiteral("ROSSI") : QStringLiteral("VERDI")));
    QCOMPARE(g->txtDestinazione->isEnabled(), scritto.at(1) == u"N");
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
    GestoreFinestre<frmDestinazioneMerce> merce([](frmDestinazioneMerce&, const bool&) {});
    Destinazione(*f, QStringLiteral("---"));
    QCOMPARE(merce.aperte, 0);
    QCOMPARE(d.amb.messaggi.Ultimo(), QStringLiteral("Cliente non registrato"));
    QVERIFY(f->txtDestinazione->isEnabled());
    // A note whose destination is in the note: the change button edits the address, Annulla keeps it.
    Db().Esegui(QStringLiteral("UPDATE TestataBolle SET DestinazioneInBolla = 'S', DDT_Citta = 'Parma'"));
    auto g = Apri(id);
    GestoreFinestre<frmDestinazioneMerce> annulla([](frmDestinazioneMerce& m, const bool&) {
        QCOMPARE(m.txtCitta->text(), QStringLiteral("Parma"));
        m.txtCitta->setText(QStringLiteral("Milano"));
        m.cmdAbort->click();
    });
    g->cmdVariaDestinazione->click();
    QCOMPARE(annulla.aperte, 1);
    QCOMPARE(g->txtDestinazioneInBolla[5]->text(), QStringLiteral("Parma"));
    QVERIFY(g->DatiModificati);
}

void TestFrmEditBolle::causale()
{
    Ditta d;
    for (const auto& [descrizione, fatturare] : {std::pair{"Vendita", "S"}, std::pair{"Conto visione", "N"}})
        datiprova::Inserisci(QStringLiteral("TabellaCausaliTrasporto"),
                             {{QStringLiteral("Descrizione"), QString::fromUtf8(descrizione)}, {QStringLiteral("FatturareDDT"), fatturare}});
    auto f = Apri();
    QVERIFY(f->chkFatturareDDt->isChecked());
    const int visione = f->txtCausale->findText(QStringLiteral("Conto visione"));
    f->txtCausale->setCurrentIndex(visione);
    emit f->txtCausale->activated(visione);
    QVERIFY(!f->chkFatturareDDt->isChecked());
    // The user may tick it again; a typed reason leaves it alone.
    f->chkFatturareDDt->setChecked(true);
    f->txtCausale->setEditText(QStringLiteral("Reso"));
    QVERIFY(f->chkFatturareDDt->isChecked());
    const int vendita = f->txtCausale->findText(QStringLiteral("Vendita"));
    f->chkFatturareDDt->setChecked(false);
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
    OpzioniProgramma.Bolle.TipoModulo = qint16(tipoModulo);
    OpzioniProgramma.Bolle.StampaPrezzi = true;
    auto f = Apri();
    QCOMPARE(f->chkStampaPrezzi->isVisibleTo(f.get()), visibile);
    QVERIFY(f->chkStampaPrezzi->isChecked());
    Cliente(*f, QStringLiteral("ROSSI"));
    f->txtNote1->setText(QStringLiteral("scritta a mano"));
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
    datiprova::CliFor(QStringLiteral("NERI"), QStringLiteral("C"),
                      {{QStringLiteral("Note"), QStringLiteral("Citofonare")}, {QStringLiteral("NoteInBolla"), 1}});
    const qint64 idPrev = datiprova::Inserisci(QStringLiteral("TestataPreventivi"), {{QStringLiteral("Anno"), 2014},
                                                                                     {QStringLiteral("Numero"), 4},
                                                                                     {QStringLiteral("Data"), QStringLiteral("2014-03-01")},
                                                                                     {QStringLiteral("IdClifor"), d.verdi + 1},
                                                                                     {QStringLiteral("Moneta"), QStringLiteral("E")},
                                                                                     {QStringLiteral("PrezziUnitariIVACompresa"), QStringLiteral("N")}});
    datiprova::Inserisci(QStringLiteral("RighePreventivi"), {{QStringLiteral("idDocumento"), idPrev},
                                                             {QStringLiteral("NumeroRiga"), 1},
                                                             {QStringLiteral("Descrizione"), QStringLiteral("Bulloni")},
                                                             {QStringLiteral("quantita"), 3},
                                                             {QStringLiteral("Prezzo"), 4}});
    auto f = Apri();
    // The two order items wait for their own command.
    const QList<QAction*> voci = f->mnuCaricaDati->actions();
    QCOMPARE(voci.size(), 3);
    voci.at(1)->trigger();
    voci.at(2)->trigger();
    QCOMPARE(d.amb.messaggi.Testi(), QStringList(2, RegistroFinestre::TestoNonDisponibile()));
    d.amb.messaggi.Pulisci();
    GestoreFinestre<frmChiediNumeroAnno> chiedi([](frmChiediNumeroAnno& c, const bool&) {
        c.txtNumero->setText(QStringLiteral("4"));
        c.txtAnno->setText(QStringLiteral("2014"));
        c.cmdOk_Click();
    });
    voci.at(0)->trigger();
    QCOMPARE(chiedi.aperte, 1);
    QCOMPARE(f->txtCliente->text(), QStringLiteral("NERI"));
    QCOMPARE(f->TDBGrid1->model()->index(0, M::ColDescrizione).data().toString(), QStringLiteral("Nostro preventivo n. 4 del 01/03/2014:"));
    QCOMPARE(f->TDBGrid1->model()->index(1, M::ColDescrizione).data().toString(), QStringLiteral("Bulloni"));
    QCOMPARE(f->TDBGrid1->model()->index(3, M::ColDescrizione).data().toString(), QStringLiteral("Citofonare"));
    QCOMPARE(f->Sorgenti().size(), 1);
    QVERIFY(f->DatiModificati);
    Destinazione(*f, QString());
    const qint64 id = Salva(*f, d.amb);
    QCOMPARE(Db().Valore(QStringLiteral("SELECT idBolla FROM TestataPreventivi WHERE IdDocumento = ?"), {idPrev}).toLongLong(), id);
    QCOMPARE(Db().Valore(QStringLiteral("SELECT COUNT(*) FROM RigheBolle WHERE idDocumento = ?"), {id}).toInt(), 4);
}

void TestFrmEditBolle::dalBrowse_data()
{
    QTest::addColumn<TipoDocumento>("tipo");
    QTest::addColumn<QString>("avviso");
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
    const qint64 parte = tipo == TipoDocumento::OrdineFornitore ? datiprova::CliFor(QStringLiteral("FORNI"), QStringLiteral("F")) : d.rossi;
    datiprova::Inserisci(documenti::TabellaTestata(tipo), {{QStringLiteral("Anno"), 2013},
                                                           {QStringLiteral("Numero"), 1},
                                                           {QStringLiteral("Data"), QStringLiteral("2013-03-01")},
                                                           {QStringLiteral("IdClifor"), parte}});
    const QString nome = tipo == TipoDocumento::Ddt ? QStringLiteral("frmBrBolle")
                         : tipo == TipoDocumento::OrdineCliente ? QStringLiteral("frmBrOrdCli")
                                                                : QStringLiteral("frmBrOrdForn");
    std::unique_ptr<frmBrDocumenti> br(qobject_cast<frmBrDocumenti*>(RegistroFinestre::Crea(nome)));
    br->txtAnno->setText(QStringLiteral("2013"));
    br->cmdSeleziona_Click();
    QStringList aperte;
    GestoreFinestre<FinestraTestataDocumento> edit([&](FinestraTestataDocumento& f, const bool&) {
        aperte << f.objectName();
        if (!f.Aggiunta())
            return;
        f.txtCliente->setText(tipo == TipoDocumento::OrdineFornitore ? QStringLiteral("FORNI") : QStringLiteral("ROSSI"));
        f.CercaCliente();
        if (auto* bolla = qobject_cast<frmEditBolle*>(&f))
            bolla->CercaDestinazione();
        Editor editor;
        f.cmdRighe_Click();
        f.cmdOK->click();
    });
    br->cmdVar_Click();
    br->cmdIns_Click();
    QCOMPARE(aperte, QStringList(2, frmBrDocumenti::FinestraInserimento(tipo)));
    QCOMPARE(d.amb.messaggi.Testi(), QStringList{avviso});
    QCOMPARE(Db().Valore(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Anno = 2014").arg(documenti::TabellaTestata(tipo))).toInt(), 1);
}

QTEST_MAIN(TestFrmEditBolle)
#include "tst_frmEditBolle.moc"
