// The invoice window: an invoice added from the browse with the client's defaults and two VAT
// rates, saved with its registration; reopened with what was stored; refusals that keep what
// was typed; a credit note; journal rows that follow a changed total; an invoice whose
// registration is gone.
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "FinestreModali.h"
#include "accounting/ui/GriglieRegistrazione.h"
#include "core/StackParametri.h"
#include "core/ui/DateGiornoUD.h"
#include "core/ui/RegistroFinestre.h"
#include "documents/frmEditFatture.h"
#include "documents/frmRigheDocumenti.h"
#include "documents/tests/DittaFatture.h"
#include "documents/ui/ModelloRigheDocumento.h"
#include "documents/ui/frmBrDocumenti.h"
#include "platform/ui/ModelloPaginato.h"

using M = documenti::ModelloRigheDocumento;

namespace {

// The invoice firm whose client has its bank, terms, bank charges, discount and agent.
struct DittaW : Ditta {
    qint32 agente = 0;
    DittaW()
    {
        c().Esegui(QStringLiteral("INSERT INTO CliFor (nomeAbituale, RagioneSociale1, ClienteOFornitore) VALUES ('BIANCHI', 'BIANCHI', 'A')"));
        agente = qint32(c().UltimoId());
        c().Esegui(QStringLiteral("UPDATE CliFor SET PartitaIVA = '01234567890', BancaAppoggio = 'BANCA UNO', ABI = '01234', "
                                  "CAB = '05678', SpeseBanca = ?, idAgente = ?, idCondPag = ? WHERE idCliFor = ?"),
                   {I("5").PerDb(), agente, condPag, cliente});
        ctx.Sessione.DataDiLavoro = QDate(2024, 3, 15);
        ctx.Opzioni.InserimentiMultipli = false;
    }
    std::pair<Importo, Importo> LatiUnici() { return Lati(Valore(QStringLiteral("SELECT idPrimanota FROM PrimanotaDocumenti")).toInt()); }
};

std::unique_ptr<frmEditFatture> Apri(qint64 id = 0)
{
    if (id)
        StackParametri::Push(id);
    StackParametri::Push(id ? 2 : 1);
    return std::unique_ptr<frmEditFatture>(qobject_cast<frmEditFatture*>(RegistroFinestre::Crea(QStringLiteral("frmEditFatture"))));
}

// The rows editor fills description, quantity, price and VAT code of each row.
struct Righe : GestoreFinestre<frmRigheDocumenti> {
    explicit Righe(QList<QStringList> righe)
        : GestoreFinestre([righe](frmRigheDocumenti& r, const bool&) {
              M& m = r.Modello();
              for (int i = 0; i < righe.size(); ++i)
                  for (int c : {M::ColDescrizione, M::ColQuantita, M::ColPrezzo, M::ColIVA})
                      m.setData(m.index(i, c), righe.at(i).at(c == M::ColDescrizione ? 0 : c == M::ColQuantita ? 1 : c == M::ColPrezzo ? 2 : 3));
              r.accept();
          })
    {
    }
};

const QList<QStringList> DueAliquote = {{"Viti", "2", "40", "22"}, {"Dadi", "1", "15,50", "10"}};

// Client, rows and the journal proposed, as a user gets there.
void Compila(frmEditFatture& f, const QList<QStringList>& righe = DueAliquote)
{
    f.txtCliente->setText(QStringLiteral("ROSSI"));
    f.CercaCliente();
    Righe editor(righe);
    f.cmdRighe_Click();
    f.ProponiGiornale();
}

}  // namespace

class TestFrmEditFatture : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(); }
    void aggiuntaDalBrowse();
    void riapertura();
    void rifiuto_data();
    void rifiuto();
    void notaAccredito();
    void giornaleDopoTotaleCambiato_data();
    void giornaleDopoTotaleCambiato();
    void registrazioneMancante();
    void paginaScadenzeDelModello();
    void altroClienteDopoLeRighe();
};

void TestFrmEditFatture::aggiuntaDalBrowse()
{
    DittaW d;
    frmBrDocumenti elenco(nullptr, TipoDocumento::Fattura);
    GestoreFinestre<frmEditFatture> finestra([&d](frmEditFatture& f, const bool&) {
        QCOMPARE(f.windowTitle(), QStringLiteral("Aggiunta fatture"));
        QVERIFY(f.cmdOk->isDefault());
        QCOMPARE(f.txtNumero->text(), QStringLiteral("1"));
        QCOMPARE(f.txtProgrIVA->text(), QStringLiteral("1"));
        QCOMPARE(f.txtDescrizione->text(), QStringLiteral("Fattura di vendita"));
        f.txtCliente->setText(QStringLiteral("ROSSI"));
        f.CercaCliente();
        // The client's defaults.
        QCOMPARE(f.cmbBancApp->currentText(), QStringLiteral("BANCA UNO"));
        QCOMPARE(f.txtABI->text(), QStringLiteral("01234"));
        QCOMPARE(f.txtCAB->text(), QStringLiteral("05678"));
        QCOMPARE(f.cmbCondPag->currentText(), QStringLiteral("30 giorni"));
        QCOMPARE(f.txtSpeseBanca->text(), QStringLiteral("5,00"));
        QCOMPARE(f.txtAgente->text(), QStringLiteral("BIANCHI"));
        {
            Righe editor(DueAliquote);
            f.cmdRighe_Click();
        }
        QCOMPARE(f.txtImpVoci->text(), QStringLiteral("95,50"));
        QCOMPARE(f.txtImpIva->text(), QStringLiteral("20,25"));
        QCOMPARE(f.txtTotDocumento->text(), QStringLiteral("120,75"));
        QCOMPARE(f.grdIVA->model()->rowCount() - 1, 2);
        QCOMPARE(f.grdScadenze->model()->index(0, 1).data().toString().trimmed(), QStringLiteral("120,75"));
        f.ProponiGiornale();
        QCOMPARE(f.txtTotDare->text().trimmed(), QStringLiteral("120,75"));
        QCOMPARE(f.txtTotAvere->text().trimmed(), QStringLiteral("120,75"));
        // Loading documents into the invoice comes later.
        f.cmdFattDocumenti->click();
        QCOMPARE(d.amb.messaggi.Testi(), QStringList{RegistroFinestre::TestoNonDisponibile()});
        f.cmdOk->click();
    });
    elenco.cmdIns_Click();
    QCOMPARE(finestra.aperte, 1);
    QVERIFY(!finestra.rimastaAperta);
    QCOMPARE(d.amb.messaggi.Testi(), QStringList{RegistroFinestre::TestoNonDisponibile()});

    const QVariantList t = d.c().Righe(QStringLiteral("SELECT Numero, TipoDocumento, ImportoVoci, ImportoIVA, ImportoTotale, SpeseBanca, "
                                                      "idAgente, ABI, CAB, BancaAppoggio, idCondPag, IdDocumento FROM TestataFatture"))
                               .value(0);
    QCOMPARE(t.mid(0, 2), (QVariantList{1, "F"}));
    // Header amounts are doubles: net goods, VAT, taxable total, bank charges.
    QCOMPARE(t.mid(2, 4), (QVariantList{95.5, 20.25, 100.5, 5.0}));
    QCOMPARE(t.mid(6, 5), (QVariantList{d.agente, "01234", "05678", "BANCA UNO", d.condPag}));
    QCOMPARE(d.Conta(QStringLiteral("RigheFatture")), 2);
    QCOMPARE(d.Valore(QStringLiteral("SELECT IdDocumento FROM PrimanotaDocumenti WHERE CreatoDa = 'F_'")), t.at(11));
    QCOMPARE(d.c().Righe(QStringLiteral("SELECT idTabIVA, Imponibile, ImportoIVA FROM PrimanotaIVA ORDER BY idTabIVA")),
             (QList<QVariantList>{{10, I("15,50").PerDb(), I("1,55").PerDb()}, {22, I("85").PerDb(), I("18,70").PerDb()}}));
    QCOMPARE(d.c().Righe(QStringLiteral("SELECT DataScadenza, Importo FROM PrimanotaMovimenti")),
             (QList<QVariantList>{{"2024-04-15", I("120,75").PerDb()}}));
    QCOMPARE(d.LatiUnici(), std::make_pair(I("120,75"), I("120,75")));
    QCOMPARE(d.Contatore(QStringLiteral("IVA_VEND")).toInt(), 1);
    QCOMPARE(StackParametri::Numero(), 0);
}

void TestFrmEditFatture::riapertura()
{
    DittaW d;
    qint64 id = 0;
    {
        auto f = Apri();
        Compila(*f);
        f->cmdOk->click();
        QCOMPARE(f->result(), int(QDialog::Accepted));
        id = f->property("idUltimoSalvato").toLongLong();
    }
    // Stored amounts that a recomputation would not give: what was stored is shown.
    d.c().Esegui(QStringLiteral("UPDATE PrimanotaMovimenti SET Importo = ?"), {I("100").PerDb()});
    auto f = Apri(id);
    QCOMPARE(f->windowTitle(), QStringLiteral("Modifica fatture"));
    QVERIFY(!f->txtNumero->isEnabled());
    QVERIFY(!f->txtProgrIVA->isEnabled());
    QVERIFY(!f->frTipoDocumento->isEnabled());
    QCOMPARE(f->txtProgrIVA->text(), QStringLiteral("1"));
    QCOMPARE(f->txtCliente->text(), QStringLiteral("ROSSI"));
    QCOMPARE(f->grdScadenze->model()->index(0, 1).data().toString().trimmed(), QStringLiteral("100,00"));
    QCOMPARE(f->grdConti->model()->rowCount() - 1, 4);
    QCOMPARE(f->txtTotDare->text().trimmed(), QStringLiteral("120,75"));
    QVERIFY(!f->DatiModificati);

    f->txtDescrizione->setText(QStringLiteral("Vendita cambiata"));
    d.amb.messaggi.risposte = {true};  // the due dates differ from the total: go on
    f->cmdOk->click();
    QCOMPARE(f->result(), int(QDialog::Accepted));
    QCOMPARE(d.Conta(QStringLiteral("PrimanotaDocumenti")), 1);
    QCOMPARE(d.Valore(QStringLiteral("SELECT Descrizione FROM GiornaleTestata WHERE Tipo = 'D'")).toString(),
             QStringLiteral("Vendita cambiata"));
    QCOMPARE(Importo::DaDb(d.Valore(QStringLiteral("SELECT Importo FROM PrimanotaMovimenti"))), I("100"));
    QCOMPARE(d.Contatore(QStringLiteral("IVA_VEND")).toInt(), 1);
}

void TestFrmEditFatture::rifiuto_data()
{
    QTest::addColumn<bool>("cliente");
    QTest::addColumn<bool>("righe");
    QTest::addColumn<bool>("sbilancia");
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("cliente") << false << false << false << "Cliente mancante";
    QTest::newRow("righe") << true << false << false << "Non sono state memorizzate righe per questa fattura";
    QTest::newRow("dare e avere") << true << true << true << "Il totale Dare deve essere uguale al totale Avere";
}

void TestFrmEditFatture::rifiuto()
{
    QFETCH(bool, cliente);
    QFETCH(bool, righe);
    QFETCH(bool, sbilancia);
    QFETCH(QString, messaggio);
    DittaW d;
    auto f = Apri();
    if (cliente) {
        f->txtCliente->setText(QStringLiteral("ROSSI"));
        f->CercaCliente();
    }
    if (righe) {
        Righe editor(DueAliquote);
        f->cmdRighe_Click();
        f->ProponiGiornale();
    }
    if (sbilancia) {
        QAbstractItemModel* m = f->grdConti->model();
        QVERIFY(m->setData(m->index(0, 3), QStringLiteral("100")));
    }
    f->txtDescrizione->setText(QStringLiteral("Scritta a mano"));
    d.amb.messaggi.Pulisci();
    f->cmdOk->click();
    QCOMPARE(d.amb.messaggi.Testi(), QStringList{messaggio});
    QVERIFY(f->result() != QDialog::Accepted);
    // What was typed stays.
    QCOMPARE(f->txtDescrizione->text(), QStringLiteral("Scritta a mano"));
    QCOMPARE(f->txtCliente->text(), cliente ? QStringLiteral("ROSSI") : QString());
    QCOMPARE(f->txtImpVoci->text(), righe ? QStringLiteral("95,50") : QStringLiteral("0,00"));
    for (const char* t : {"TestataFatture", "RigheFatture", "PrimanotaDocumenti", "GiornaleTestata", "ProgrDocumenti"})
        QCOMPARE(d.Conta(QLatin1String(t)), 0);
}

void TestFrmEditFatture::notaAccredito()
{
    DittaW d;
    d.ModelloNota();
    auto f = Apri();
    f->optNotaCredito->click();
    QCOMPARE(f->txtDescrizione->text(), QStringLiteral("Nota di accredito"));
    Compila(*f, {{"Reso", "1", "30", "22"}});
    // The reversed template: the client's account in Avere.
    QCOMPARE(f->grdConti->model()->index(0, 4).data().toString().trimmed(), QStringLiteral("42,70"));
    f->cmdOk->click();
    QCOMPARE(f->result(), int(QDialog::Accepted));
    QCOMPARE(d.Valore(QStringLiteral("SELECT TipoDocumento FROM TestataFatture")).toString(), QStringLiteral("N"));
    QCOMPARE(d.Valore(QStringLiteral("SELECT NotaAccredito FROM PrimanotaDocumenti")).toString(), QStringLiteral("S"));
    QCOMPARE(Importo::DaDb(d.Valore(QStringLiteral("SELECT ImportoAvereEuro FROM GiornaleRighe WHERE idConto = '002.001.001'"))),
             I("42,70"));
    QCOMPARE(d.LatiUnici(), std::make_pair(I("42,70"), I("42,70")));
}

void TestFrmEditFatture::giornaleDopoTotaleCambiato_data()
{
    QTest::addColumn<bool>("si");
    QTest::addColumn<QString>("dare");
    QTest::newRow("Sì: rifatto") << true << "109,29";
    QTest::newRow("No: com'era") << false << "120,75";
}

// Journal rows proposed before a discount was typed would disagree with the invoice unseen.
void TestFrmEditFatture::giornaleDopoTotaleCambiato()
{
    QFETCH(bool, si);
    QFETCH(QString, dare);
    DittaW d;
    auto f = Apri();
    Compila(*f);
    QCOMPARE(f->txtTotDare->text().trimmed(), QStringLiteral("120,75"));
    d.amb.messaggi.Pulisci();
    d.amb.messaggi.risposte = {si};
    QTest::keyClicks(f->txtScontoAbituale, QStringLiteral("10"));
    f->ImportiCambiati();
    QCOMPARE(d.amb.messaggi.Testi(), QStringList{modFatture::TestoRicalcolo()});
    QCOMPARE(f->txtNettoMerce->text(), QStringLiteral("85,95"));
    QCOMPARE(f->txtTotDare->text().trimmed(), dare);
    QCOMPARE(f->TabStrip1->currentWidget() == f->pagContabilita, si);
}

void TestFrmEditFatture::registrazioneMancante()
{
    DittaW d;
    Documento doc = d.Fattura();
    d.Registra(doc);
    d.c().Esegui(QStringLiteral("DELETE FROM PrimanotaDocumenti"));
    auto f = Apri(doc.IdDocumento);
    QCOMPARE(d.amb.messaggi.Testi(), QStringList{modFatture::TestoRegistrazioneMancante()});
    f->show();
    QCoreApplication::processEvents();
    QVERIFY(!f->isVisible());
    QCOMPARE(f->result(), int(QDialog::Rejected));
    QCOMPARE(d.Conta(QStringLiteral("TestataFatture")), 1);
}

// A model without due dates has no page for them; the credit note's model with them brings it
// back as the second page.
void TestFrmEditFatture::paginaScadenzeDelModello()
{
    DittaW d;
    d.c().Esegui(QStringLiteral("UPDATE ModelliTestata SET Scadenze = 'N'"));
    d.ModelloNota();
    auto f = Apri();
    QCOMPARE(f->TabStrip1->count(), 2);
    QCOMPARE(f->TabStrip1->indexOf(f->pagScadenze), -1);
    Compila(*f);
    QCOMPARE(f->Fattura().Parti.ElencoScadenze.size(), 0);
    f->optNotaCredito->click();
    QCOMPARE(f->TabStrip1->indexOf(f->pagScadenze), 1);
    QCOMPARE(f->TabStrip1->currentIndex(), 0);
}

// The second client has no bank charges: the totals and, on Yes, the journal follow it.
void TestFrmEditFatture::altroClienteDopoLeRighe()
{
    DittaW d;
    d.c().Esegui(QStringLiteral("INSERT INTO CliFor (nomeAbituale, RagioneSociale1, ClienteOFornitore, PartitaIVA) "
                                "VALUES ('VERDI', 'VERDI', 'C', '09876543210')"));
    auto f = Apri();
    Compila(*f);
    QCOMPARE(f->txtTotDocumento->text(), QStringLiteral("120,75"));
    d.amb.messaggi.Pulisci();
    d.amb.messaggi.risposte = {true};
    f->txtCliente->setText(QStringLiteral("VERDI"));
    f->CercaCliente();
    QCOMPARE(f->txtSpeseBanca->text(), QString());
    QCOMPARE(f->txtTotDocumento->text(), QStringLiteral("114,65"));
    QCOMPARE(d.amb.messaggi.Testi(), QStringList{modFatture::TestoRicalcolo()});
    QCOMPARE(f->txtTotDare->text().trimmed(), QStringLiteral("114,65"));
    QCOMPARE(f->txtTotAvere->text().trimmed(), QStringLiteral("114,65"));
}

QTEST_MAIN(TestFrmEditFatture)
#include "tst_frmEditFatture.moc"
