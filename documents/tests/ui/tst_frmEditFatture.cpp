// The invoice window: an invoice added from the browse with the client's defaults and two VAT
// rates, saved with its registration; reopened with what was stored; refusals that keep what
// was typed; a credit note; journal rows that follow a changed total; an invoice whose
// registration is gone; documents loaded through "Prev./D.d.t." and marked by the save; an
// invoice's registration changed in the accounting window.
#include <QtTest>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>

#include "CaricaProva.h"
#include "FinestreModali.h"
#include "GestoreFinestre.h"
#include "accounting/frmEditMovimentiPrimanota.h"
#include "accounting/frmEditPrimanota.h"
#include "accounting/ui/GriglieRegistrazione.h"
#include "core/StackParametri.h"
#include "core/modEsercizi.h"
#include "core/modTastiera.h"
#include "core/modTesto.h"
#include "core/ui/DateGiornoMeseUD.h"
#include "core/ui/DateGiornoUD.h"
#include "core/ui/RegistroFinestre.h"
#include "documents/RegoleBolleOrdini.h"
#include "documents/frmChiediNumeroAnno.h"
#include "documents/frmEditFattAcc.h"
#include "documents/frmEditFatture.h"
#include "documents/frmFatturaBolle.h"
#include "documents/frmRigheDocumenti.h"
#include "documents/tests/DittaFatture.h"
#include "documents/ui/MenuCarica.h"
#include "documents/ui/ModelloRigheDocumento.h"
#include "documents/ui/frmBrDocumenti.h"
#include "masterdata/frmScCliFor.h"
#include "platform/ui/ModelloPaginato.h"

using M = ModelloRigheDocumento;
using namespace caricaprova;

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

// An amount box typed and left, as a user does.
void Digita(QLineEdit* casella, const QString& testo)
{
    casella->setText(testo);
    casella->setModified(true);
    QFocusEvent fuori(QEvent::FocusOut);
    QCoreApplication::sendEvent(casella, &fuori);
}

// Client, rows and the journal proposed, as a user gets there.
void Compila(frmEditFatture& f, const QList<QStringList>& righe = DueAliquote)
{
    f.txtCliente->setText(QStringLiteral("ROSSI"));
    f.CercaCliente();
    Righe editor(righe);
    f.cmdRighe_Click();
    f.ProponiGiornale();
}

// A text typed on the journal's revenue row: the rows are the user's now, and still the figures'.
void TestoNelGiornale(frmEditFatture& f)
{
    QAbstractItemModel* m = f.grdConti->model();
    QVERIFY(m->setData(m->index(1, 2), QStringLiteral("Ferramenta")));
}

// An invoice added through the window with the rows given; its key for reopening it.
qint64 Memorizzata(const QList<QStringList>& righe = DueAliquote)
{
    auto f = Apri();
    Compila(*f, righe);
    f->cmdOk->click();
    return f->result() == QDialog::Accepted ? f->property("idUltimoSalvato").toLongLong() : 0;
}

// The questions the window asks, each where the user meets it.
enum class Caso { ImportoCambiato, TotaleCambiato, ScadenzeDiverse, SenzaScadenze, Conai, Progressivo };

// How the figures of an invoice move before Enter at OK.
enum class Mossa { TrasportoDopoRiapertura, CodiceIvaConPrezziIvati, IvaAMano };

// The firm's calendar year of the date chosen in the fiscal-year window on it.
void Lavora(Contesto& ctx, const QDate& data)
{
    const int anno = data.year();
    const modEsercizi::Esercizio e{anno, QDate(anno, 1, 1), QDate(anno, 12, 31)};
    modEsercizi::ImpostaSessione(ctx, data, e, e);
}

// An amount as the window shows it in a currency: lire with no decimals, euro with two.
QString Mostrato(const Importo& v, bool lire) { return modTesto::FormattaImporto(v, lire ? QStringLiteral("L") : QStringLiteral("E")); }

}  // namespace

Q_DECLARE_METATYPE(Caso)
Q_DECLARE_METATYPE(Mossa)

class TestFrmEditFatture : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(QLatin1String("This plugin does not support")); }
    void aggiuntaDalBrowse();
    void riapertura();
    void rifiuto_data();
    void rifiuto();
    void notaAccredito();
    void modelloMancante_data();
    void modelloMancante();
    void giornaleAllOk_data();
    void giornaleAllOk();
    void lunghezzaCaselle_data();
    void lunghezzaCaselle();
    void giornaleDopoTotaleCambiato_data();
    void giornaleDopoTotaleCambiato();
    void fuocoDopoTotaleCambiato();
    void registrazioneMancante();
    void paginaScadenzeDelModello();
    void altroClienteDopoLeRighe();
    void domandePredefinite_data();
    void domandePredefinite();
    void giornaleSenzaScadenzeAllInvio();
    void giornaleAllInvio_data();
    void giornaleAllInvio();
    void vociCarica_data();
    void vociCarica();
    void caricaESegna_data();
    void caricaESegna();
    void ddtDelCliente();
    void rifiutoLasciaLaFattura();
    void modificaSegna_data();
    void modificaSegna();
    void tabDopoLaData();
    void invioNelleRighe();
    void colonnaCodiceIVA();
    void totaleDelDocumento_data();
    void totaleDelDocumento();
    void registrazioneInContabilita_data();
    void registrazioneInContabilita();
    void totaleNellAnnoInContabilita_data();
    void totaleNellAnnoInContabilita();
    void annoDellaRegistrazione_data();
    void annoDellaRegistrazione();
    void numeroDopoAccompagnatoria_data();
    void numeroDopoAccompagnatoria();
    void unaSceltaDelCliente_data();
    void unaSceltaDelCliente();
    void sceltaNonRipetuta_data();
    void sceltaNonRipetuta();
};

void TestFrmEditFatture::aggiuntaDalBrowse()
{
    DittaW d;
    frmBrDocumenti elenco(nullptr, TipoDocumento::Fattura);
    // A selection that will not show the new invoice.
    d.c().Esegui(QStringLiteral("INSERT INTO TestataFatture (Numero, Anno, Data, IdClifor, Moneta) VALUES (4, 2023, '2023-05-05', ?, 'E')"),
                 {d.cliente});
    elenco.txtAnno->setText(QStringLiteral("2023"));
    elenco.cmdSeleziona_Click();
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
        // "Prev./D.d.t." pops the documents to load up under itself.
        f.cmdFattDocumenti->click();
        QVERIFY(Menu(f)->isVisible());
        Menu(f)->hide();
        f.cmdOk->click();
    });
    elenco.cmdIns_Click();
    QCOMPARE(finestra.aperte, 1);
    QVERIFY(!finestra.rimastaAperta);
    QCOMPARE(d.amb.messaggi.Testi(), QStringList{QStringLiteral("Non è possibile visualizzare la fattura appena aggiunta: "
                                                                "probabilmente avete chiesto di visualizzarne solo alcune "
                                                                "mediante il pulsante SELEZIONA.")});

    const QVariantList t = d.c().Righe(QStringLiteral("SELECT Numero, TipoDocumento, ImportoVoci, ImportoIVA, ImportoTotale, SpeseBanca, "
                                                      "idAgente, ABI, CAB, BancaAppoggio, idCondPag, IdDocumento FROM TestataFatture WHERE Anno = 2024"))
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

void TestFrmEditFatture::giornaleAllOk_data()
{
    QTest::addColumn<bool>("proposte");
    QTest::addColumn<QString>("messaggio");
    // OK builds the rows the journal grid's focus would have built.
    QTest::newRow("griglia mai aperta") << false << QString();
    QTest::newRow("righe eliminate") << true << "Non sono state memorizzate righe contabili per questa registrazione";
}

void TestFrmEditFatture::giornaleAllOk()
{
    QFETCH(bool, proposte);
    QFETCH(QString, messaggio);
    DittaW d;
    auto f = Apri();
    f->txtCliente->setText(QStringLiteral("ROSSI"));
    f->CercaCliente();
    {
        Righe editor(DueAliquote);
        f->cmdRighe_Click();
    }
    QCOMPARE(f->Fattura().Parti.RigheArticolo.size(), 0);
    if (proposte) {
        f->ProponiGiornale();
        while (f->grdConti->model()->rowCount() > 1) {
            f->grdConti->setCurrentIndex(f->grdConti->model()->index(0, 0));
            QVERIFY(f->grdConti->EliminaRigaCorrente());
        }
    }
    d.amb.messaggi.Pulisci();
    f->cmdOk->click();
    QCOMPARE(d.amb.messaggi.Testi(), messaggio.isEmpty() ? QStringList() : QStringList{messaggio});
    QCOMPARE(f->result() == QDialog::Accepted, messaggio.isEmpty());
    if (messaggio.isEmpty())
        QCOMPARE(d.LatiUnici(), std::make_pair(I("120,75"), I("120,75")));
    else
        QCOMPARE(d.Conta(QStringLiteral("TestataFatture")), 0);
}

void TestFrmEditFatture::lunghezzaCaselle_data()
{
    QTest::addColumn<QString>("casella");
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("ABI") << "txtABI" << "1234567" << "12345";
    QTest::newRow("CAB") << "txtCAB" << "0987654" << "09876";
    QTest::newRow("lettera") << "txtLetteraDopoNumeroFattura" << "BIS" << "BI";
    QTest::newRow("registro") << "txtNRegistroIVA" << "12345" << "123";
    QTest::newRow("progressivo") << "txtProgrIVA" << "12345678901" << "123456789";
    QTest::newRow("ritenuta") << "txtPercRitAcc" << "20,505" << "20,50";
}

// Each box takes what its column or code takes: typing goes no further.
void TestFrmEditFatture::lunghezzaCaselle()
{
    QFETCH(QString, casella);
    QFETCH(QString, digitato);
    QFETCH(QString, atteso);
    DittaW d;
    auto f = Apri();
    auto* t = f->findChild<QLineEdit*>(casella);
    QVERIFY(t);
    t->selectAll();
    QTest::keyClicks(t, digitato);
    QCOMPARE(t->text(), atteso);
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

void TestFrmEditFatture::modelloMancante_data()
{
    QTest::addColumn<QString>("prepara");      // run on the firm first
    QTest::addColumn<bool>("nota");            // the credit note chosen after opening
    QTest::addColumn<QStringList>("inizi");    // the notices, by their first words
    QTest::addColumn<bool>("senzaVendite");    // the notice also says how a sales template is made
    const QString fattura = QStringLiteral("Nei dati dell'azienda non è indicato il modello contabile per le fatture");
    const QString nota = QStringLiteral("Nei dati dell'azienda non è indicato il modello contabile per le note di accredito");
    QTest::newRow("modelli indicati") << "" << false << QStringList{} << false;
    QTest::newRow("fattura senza modello") << "UPDATE DatiAzienda SET ModelloFatturazione = NULL" << false << QStringList{fattura}
                                           << false;
    QTest::newRow("nota di accredito senza modello") << "" << true << QStringList{nota} << false;
    QTest::newRow("ditta nuova, senza modelli di vendita")
        << "UPDATE DatiAzienda SET ModelloFatturazione = NULL; DELETE FROM ModelliRighe; DELETE FROM ModelliTestata" << false
        << QStringList{fattura} << true;
}

void TestFrmEditFatture::modelloMancante()
{
    // A firm whose data name no template for the document: the window says so as it opens (or
    // as the credit note is chosen), before anything is typed, and where to set it.
    QFETCH(QString, prepara);
    QFETCH(bool, nota);
    QFETCH(QStringList, inizi);
    QFETCH(bool, senzaVendite);
    DittaW d;
    for (const QString& sql : prepara.split(QStringLiteral("; "), Qt::SkipEmptyParts))
        d.c().Esegui(sql);
    auto f = Apri();
    f->show();
    QCoreApplication::processEvents();
    if (nota)
        f->optNotaCredito->click();
    const QStringList testi = d.amb.messaggi.Testi();
    QCOMPARE(testi.size(), inizi.size());
    for (int i = 0; i < testi.size(); ++i) {
        QVERIFY2(testi.at(i).startsWith(inizi.at(i)), qPrintable(testi.at(i)));
        QVERIFY(testi.at(i).contains(QStringLiteral("\"Dati azienda\"")));
        QVERIFY(testi.at(i).contains(nota ? QStringLiteral("\"Modello contabile per emissione note di accredito\"")
                                          : QStringLiteral("\"Modello contabile per emissione fatture\"")));
        QCOMPARE(testi.at(i).contains(QStringLiteral("\"Tabelle/Modelli contabili con I.V.A.\"")), senzaVendite);
        // What the template needs first: its accounts and the VAT code it proposes.
        QCOMPARE(testi.at(i).contains(QStringLiteral("\"Tabelle/Piano dei conti\"")), senzaVendite);
        QCOMPARE(testi.at(i).contains(QStringLiteral("\"Tabelle/Codici I.V.A.\"")), senzaVendite);
        // What the user does: the document is stored once its journal is typed by hand.
        QVERIFY2(!testi.at(i).contains(QStringLiteral("non potrà essere memorizzata")), qPrintable(testi.at(i)));
        QVERIFY2(testi.at(i).contains(QStringLiteral("le righe contabili non saranno proposte")), qPrintable(testi.at(i)));
        QVERIFY2(testi.at(i).contains((nota ? QStringLiteral("Per memorizzare la nota di accredito")
                                            : QStringLiteral("Per memorizzare la fattura"))
                                      + QStringLiteral(" digitarle nella pagina \"Contabilità\" prima di premere OK, oppure scegliere "
                                                       "il modello")),
                 qPrintable(testi.at(i)));
    }
    QVERIFY(f->txtCliente->text().isEmpty());  // nothing typed yet
}

void TestFrmEditFatture::giornaleDopoTotaleCambiato_data()
{
    QTest::addColumn<bool>("aMano");
    QTest::addColumn<bool>("si");
    QTest::addColumn<QString>("dare");
    QTest::newRow("a mano, Sì: rifatto") << true << true << "109,29";
    QTest::newRow("a mano, No: com'era") << true << false << "120,75";
    QTest::newRow("mai toccato: rifatto senza domanda") << false << false << "109,29";
}

// Journal rows edited by hand before a discount was typed would disagree with the invoice
// unseen: asked about; rows as proposed follow the discount unasked.
void TestFrmEditFatture::giornaleDopoTotaleCambiato()
{
    QFETCH(bool, aMano);
    QFETCH(bool, si);
    QFETCH(QString, dare);
    DittaW d;
    auto f = Apri();
    Compila(*f);
    if (aMano)
        TestoNelGiornale(*f);
    QCOMPARE(f->txtTotDare->text().trimmed(), QStringLiteral("120,75"));
    d.amb.messaggi.Pulisci();
    d.amb.messaggi.risposte = {si};
    QTest::keyClicks(f->txtScontoAbituale, QStringLiteral("10"));
    f->ImportiCambiati();
    QCOMPARE(d.amb.messaggi.Testi(), aMano ? QStringList{modFatture::TestoRicalcolo()} : QStringList());
    QCOMPARE(f->txtNettoMerce->text(), QStringLiteral("85,95"));
    QCOMPARE(f->txtTotDare->text().trimmed(), dare);
    QCOMPARE(f->TabStrip1->currentWidget() == f->pagContabilita, aMano && si);
}

// Yes to the changed total keeps the keyboard where the user was going: the figure typed next
// goes into "Bolli", not into the accounts.
void TestFrmEditFatture::fuocoDopoTotaleCambiato()
{
    DittaW d;
    auto f = Apri();
    Compila(*f);
    TestoNelGiornale(*f);
    f->show();
    QApplication::setActiveWindow(f.get());
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    const QString contiPrima = f->grdConti->model()->index(0, 0).data().toString();
    d.amb.messaggi.Pulisci();
    d.amb.messaggi.risposte = {true};
    f->txtSpeseBanca->setFocus();
    f->txtSpeseBanca->selectAll();
    QTest::keyClicks(f->txtSpeseBanca, QStringLiteral("3"));
    QTest::keyClick(f->txtSpeseBanca, Qt::Key_Tab);
    QCOMPARE(d.amb.messaggi.Testi(), QStringList{modFatture::TestoRicalcolo()});
    QCOMPARE(QApplication::focusWidget(), f->txtSpeseBolli);
    QVERIFY(f->txtSpeseBolli->isVisible());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2"));
    QCOMPARE(f->txtSpeseBolli->text(), QStringLiteral("2"));
    QCOMPARE(f->grdConti->model()->index(0, 0).data().toString(), contiPrima);
    // The journal was rebuilt on the new total: goods 80,00 at 22 % and 15,50 at 10 %, bank
    // charges 3,00 at 22 %: 98,50 + 17,60 + 1,55 + 0,66.
    QCOMPARE(f->txtTotDare->text().trimmed(), QStringLiteral("118,31"));
    f->cmdAbort->click();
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

// The second client has no bank charges: the totals and the journal as proposed follow it, unasked.
void TestFrmEditFatture::altroClienteDopoLeRighe()
{
    DittaW d;
    d.c().Esegui(QStringLiteral("INSERT INTO CliFor (nomeAbituale, RagioneSociale1, ClienteOFornitore, PartitaIVA) "
                                "VALUES ('VERDI', 'VERDI', 'C', '09876543210')"));
    auto f = Apri();
    Compila(*f);
    QCOMPARE(f->txtTotDocumento->text(), QStringLiteral("120,75"));
    d.amb.messaggi.Pulisci();
    f->txtCliente->setText(QStringLiteral("VERDI"));
    f->CercaCliente();
    QCOMPARE(f->txtSpeseBanca->text(), QString());
    QCOMPARE(f->txtTotDocumento->text(), QStringLiteral("114,65"));
    QCOMPARE(d.amb.messaggi.Testi(), QStringList());
    QCOMPARE(f->txtTotDare->text().trimmed(), QStringLiteral("114,65"));
    QCOMPARE(f->txtTotAvere->text().trimmed(), QStringLiteral("114,65"));
}

void TestFrmEditFatture::domandePredefinite_data()
{
    QTest::addColumn<Caso>("caso");
    QTest::addColumn<QString>("domanda");  // how the question starts
    QTest::addColumn<bool>("si");          // Yes is the box's default button
    QTest::newRow("importo delle righe cambiato") << Caso::ImportoCambiato << modFatture::TestoImportoCambiato() << true;
    QTest::newRow("totale cambiato") << Caso::TotaleCambiato << modFatture::TestoRicalcolo() << true;
    QTest::newRow("scadenze diverse dal totale")
        << Caso::ScadenzeDiverse << "La somma degli importi delle scadenze è diversa dall'importo totale della fattura." << false;
    QTest::newRow("nessuna scadenza") << Caso::SenzaScadenze << "Non sono state definite scadenze per questa fattura." << false;
    QTest::newRow("dicitura CONAI") << Caso::Conai << "Nella fattura manca la dicitura relativa al contributo CONAI." << false;
    QTest::newRow("numero diverso dal progressivo") << Caso::Progressivo << "Il numero della fattura è diverso dal progressivo IVA." << false;
}

// Each question shows its own default button: Enter recomputes a changed invoice, and lets
// nothing unusual through a save.
void TestFrmEditFatture::domandePredefinite()
{
    QFETCH(Caso, caso);
    QFETCH(QString, domanda);
    QFETCH(bool, si);
    DittaW d;
    const bool memorizzata = caso != Caso::TotaleCambiato && caso != Caso::Progressivo;
    const qint64 id = memorizzata ? Memorizzata() : 0;
    QVERIFY(!memorizzata || id);
    if (caso == Caso::ScadenzeDiverse)
        d.c().Esegui(QStringLiteral("UPDATE PrimanotaMovimenti SET Importo = ?"), {I("100").PerDb()});
    if (caso == Caso::SenzaScadenze)
        d.c().Esegui(QStringLiteral("DELETE FROM PrimanotaMovimenti"));
    if (caso == Caso::Conai) {
        d.ctx.Opzioni.Fatturazione.ControllaDicituraCONAI = true;
        d.ctx.Opzioni.Fatturazione.TestoDicituraCONAI = QStringLiteral("Contributo CONAI assolto");
    }
    auto f = Apri(id);
    if (!memorizzata)
        Compila(*f);
    d.amb.messaggi.Pulisci();
    switch (caso) {
    case Caso::ImportoCambiato: {
        Righe editor({{"Viti", "2", "50", "22"}, {"Dadi", "1", "15,50", "10"}});
        f->cmdRighe_Click();
        break;
    }
    case Caso::TotaleCambiato:
        TestoNelGiornale(*f);
        QTest::keyClicks(f->txtScontoAbituale, QStringLiteral("10"));
        f->ImportiCambiati();
        break;
    case Caso::Progressivo:
        QTest::keyClicks(f->txtProgrIVA, QStringLiteral("7"));
        f->cmdOk->click();
        break;
    default:
        f->txtDescrizione->setText(QStringLiteral("Vendita cambiata"));
        f->cmdOk->click();
    }
    const QList<GestoreTest::Voce>& mostrati = d.amb.messaggi.mostrati;
    QCOMPARE(mostrati.size(), 1);
    QVERIFY2(mostrati.first().testo.startsWith(domanda), qPrintable(mostrati.first().testo));
    QCOMPARE(mostrati.first().tipo, si ? Messaggi::Tipo::ChiediConferma : Messaggi::Tipo::ChiediConfermaNo);
}

// A model without due dates: Enter at the question after a price changed and Enter at OK
// store the journal on the new figures, as the registration.
void TestFrmEditFatture::giornaleSenzaScadenzeAllInvio()
{
    DittaW d;
    d.c().Esegui(QStringLiteral("UPDATE ModelliTestata SET Scadenze = 'N'"));
    const qint64 id = Memorizzata();
    QVERIFY(id);
    QCOMPARE(d.LatiUnici(), std::make_pair(I("120,75"), I("120,75")));
    auto f = Apri(id);
    d.amb.messaggi.Pulisci();
    d.amb.messaggi.invio = true;
    {
        Righe editor({{"Viti", "2", "50", "22"}, {"Dadi", "1", "15,50", "10"}});
        f->cmdRighe_Click();
    }
    f->cmdOk->click();
    QCOMPARE(d.amb.messaggi.Testi(), QStringList{modFatture::TestoImportoCambiato()});
    QCOMPARE(f->result(), int(QDialog::Accepted));
    // Goods 115,50 with 5,00 bank charges: 105,00 at 22 % (23,10) and 15,50 at 10 % (1,55).
    QCOMPARE(d.c().Righe(QStringLiteral("SELECT idTabIVA, Imponibile, ImportoIVA FROM PrimanotaIVA ORDER BY idTabIVA")),
             (QList<QVariantList>{{10, I("15,50").PerDb(), I("1,55").PerDb()}, {22, I("105").PerDb(), I("23,10").PerDb()}}));
    QCOMPARE(d.LatiUnici(), std::make_pair(I("145,15"), I("145,15")));
    QCOMPARE(d.c().Righe(QStringLiteral("SELECT r.idConto, r.ImportoDareEuro, r.ImportoAvereEuro FROM GiornaleRighe r "
                                        "JOIN GiornaleTestata t ON t.idTestata = r.idTestata WHERE t.Tipo = 'D' ORDER BY r.NumeroRiga")),
             (QList<QVariantList>{{"002.001.001", I("145,15").PerDb(), I("0").PerDb()},
                                  {"006.001.001", I("0").PerDb(), I("115,50").PerDb()},
                                  {"004.002.001", I("0").PerDb(), I("24,65").PerDb()},
                                  {"006.002.001", I("0").PerDb(), I("5").PerDb()}}));
}

void TestFrmEditFatture::giornaleAllInvio_data()
{
    QTest::addColumn<Mossa>("mossa");
    QTest::addColumn<bool>("scadenze");
    QTest::addColumn<QStringList>("domande");
    const QStringList ricalcolo{modFatture::TestoRicalcolo()};
    QTest::newRow("riaperta, trasporto digitato, senza scadenze") << Mossa::TrasportoDopoRiapertura << false << QStringList();
    QTest::newRow("riaperta, trasporto digitato, con scadenze") << Mossa::TrasportoDopoRiapertura << true << ricalcolo;
    QTest::newRow("nuova, codice IVA corretto nelle righe, prezzi IVA compresa") << Mossa::CodiceIvaConPrezziIvati << false << QStringList();
    // The total did not change: the question names the VAT side, the cent typed and the register's.
    QTest::newRow("nuova, IVA cambiata a mano nella contabilità")
        << Mossa::IvaAMano << true
        << QStringList{modFatture::TestoRicalcoloGiornale(QStringLiteral("Nella registrazione contabile il conto I.V.A. (004.002.001) porta "
                                                                         "20,26 in avere, ma l'I.V.A. delle righe I.V.A. è 20,25 in avere"))};
}

// What the invoice window stores after Enter at OK (and at whatever it asks, by the default
// button): a journal whose party and VAT accounts hold what the VAT register holds, the one the
// builder gives from the stored figures.
void TestFrmEditFatture::giornaleAllInvio()
{
    QFETCH(Mossa, mossa);
    QFETCH(bool, scadenze);
    QFETCH(QStringList, domande);
    DittaW d;
    if (!scadenze)
        d.c().Esegui(QStringLiteral("UPDATE ModelliTestata SET Scadenze = 'N'"));
    std::unique_ptr<frmEditFatture> f;
    switch (mossa) {
    case Mossa::TrasportoDopoRiapertura: {
        const qint64 id = Memorizzata();
        QVERIFY(id);
        f = Apri(id);
        d.amb.messaggi.Pulisci();
        // Typed and not left: OK takes it.
        QTest::keyClicks(f->txtSpeseTraspImb, QStringLiteral("10"));
        break;
    }
    case Mossa::CodiceIvaConPrezziIvati:
        d.c().Esegui(QStringLiteral("INSERT INTO TabellaIVA (idTabIVA, Descrizione, Aliquota, PercDetr) VALUES (4, 'IVA 4%', 4, 100)"));
        d.c().Esegui(QStringLiteral("UPDATE CliFor SET SpeseBanca = 0"));
        d.ctx.Opzioni.Fatturazione.PrezziUnitariIVACompresa = true;
        f = Apri();
        Compila(*f, {{"Viti", "2", "48,80", "22"}, {"Dadi", "1", "17,05", "10"}});
        d.amb.messaggi.Pulisci();
        {
            // The code put right: the gross amounts stay, taxable amount and VAT move.
            const QString totale = f->txtTotDocumento->text();
            Righe editor({{"Viti", "2", "48,80", "4"}, {"Dadi", "1", "17,05", "10"}});
            f->cmdRighe_Click();
            QCOMPARE(f->txtTotDocumento->text(), totale);
        }
        break;
    case Mossa::IvaAMano: {
        f = Apri();
        Compila(*f);
        d.amb.messaggi.Pulisci();
        // A cent moved from the revenue to the VAT: balanced, but not the VAT register's 20,25.
        QAbstractItemModel* m = f->grdConti->model();
        QCOMPARE(m->index(2, 0).data().toString(), QStringLiteral("004.002.001"));
        QVERIFY(m->setData(m->index(2, 4), QStringLiteral("20,26")));
        QVERIFY(m->setData(m->index(1, 4), QStringLiteral("95,49")));
        break;
    }
    }
    d.amb.messaggi.invio = true;
    f->cmdOk->click();
    QCOMPARE(f->result(), int(QDialog::Accepted));
    QCOMPARE(d.amb.messaggi.Testi(), domande);
    for (const GestoreTest::Voce& v : d.amb.messaggi.mostrati)
        QCOMPARE(v.tipo, Messaggi::Tipo::ChiediConferma);

    const qint32 registrazione = d.Valore(QStringLiteral("SELECT idPrimanota FROM PrimanotaDocumenti")).toInt();
    const auto saldo = [&](const char* conto) {
        return Importo::DaDb(d.Valore(QStringLiteral("SELECT COALESCE(SUM(r.ImportoDareEuro - r.ImportoAvereEuro), 0) FROM GiornaleRighe r "
                                                     "JOIN GiornaleTestata t ON t.idTestata = r.idTestata "
                                                     "WHERE t.idPrimanota = ? AND t.Tipo = 'D' AND r.idConto = ?"),
                                      {registrazione, QLatin1String(conto)}));
    };
    const Importo imposta = Importo::DaDb(d.Valore(QStringLiteral("SELECT SUM(ImportoIVA) FROM PrimanotaIVA")));
    const Importo imponibile = Importo::DaDb(d.Valore(QStringLiteral("SELECT SUM(Imponibile) FROM PrimanotaIVA")));
    QCOMPARE(saldo("002.001.001"), imponibile + imposta);
    QCOMPARE(saldo("004.002.001"), -imposta);
    if (mossa == Mossa::TrasportoDopoRiapertura) {
        // By hand: 80,00 of goods, 5,00 of bank charges and 10,00 of transport at 22 % (20,90),
        // 15,50 at 10 % (1,55); without a transport account the transport stays in the revenue.
        QCOMPARE(saldo("002.001.001"), I("132,95"));
        QCOMPARE(saldo("004.002.001"), -I("22,45"));
        QCOMPARE(saldo("006.001.001"), -I("105,50"));
        QCOMPARE(saldo("006.002.001"), -I("5"));
    }
    // The builder's journal from the stored figures.
    QString errore;
    std::optional<modFatture::Fattura> l = modFatture::Fattura::Apri(d.ctx, f->Fattura().Doc.ChiaveLetta(), errore);
    QVERIFY(l);
    l->Parti.RigheArticolo.clear();
    l->CostruisciGiornale(d.ctx);
    QList<QVariantList> costruito;
    for (const RigaGiornale& r : l->Parti.RigheArticolo)
        costruito << QVariantList{r.idConto, r.ImportoDareEuro.PerDb(), r.ImportoAvereEuro.PerDb()};
    QCOMPARE(d.c().Righe(QStringLiteral("SELECT r.idConto, r.ImportoDareEuro, r.ImportoAvereEuro FROM GiornaleRighe r "
                                        "JOIN GiornaleTestata t ON t.idTestata = r.idTestata WHERE t.Tipo = 'D' ORDER BY r.NumeroRiga")),
             costruito);
}

void TestFrmEditFatture::vociCarica_data()
{
    QTest::addColumn<bool>("aggiunta");
    QTest::addColumn<bool>("permetti");
    QTest::addColumn<bool>("generici");
    QTest::addColumn<QStringList>("voci");
    const QStringList sei{"mnuFattPrev", "mnuFattPrevCli", "mnuFattOrdCli", "mnuFattOrdCliCLi", "mnuFattBoll", "mnuFattDdtCli"};
    QTest::newRow("aggiunta") << true << false << false << sei;
    QTest::newRow("aggiunta, documenti generici")
        << true << false << true << (sei + QStringList{"mnuFattDocGen1", "mnuFattDocGen1Cli"});
    QTest::newRow("modifica") << false << false << true << QStringList();
    QTest::newRow("modifica con PermettiFatturazioneDdtInEditFatture") << false << true << false << sei;
}

void TestFrmEditFatture::vociCarica()
{
    QFETCH(bool, aggiunta);
    QFETCH(bool, permetti);
    QFETCH(bool, generici);
    QFETCH(QStringList, voci);
    DittaW d;
    d.ctx.Impostazioni.PermettiFatturazioneDdtInEditFatture = permetti;
    d.ctx.Opzioni.AttivareDocumentiGenerici1 = generici;
    qint32 id = 0;
    if (!aggiunta) {
        Documento doc = d.Fattura();
        d.Registra(doc);
        id = doc.IdDocumento;
    }
    auto f = Apri(id);
    QStringList nomi;
    for (const QAction* a : Menu(*f)->actions())
        nomi << a->objectName();
    QCOMPARE(nomi, voci);
    QCOMPARE(f->cmdFattDocumenti->isVisibleTo(f.get()), !voci.isEmpty());
}

void TestFrmEditFatture::caricaESegna_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("voce");
    QTest::addColumn<QString>("intestazione");
    QTest::newRow("d.d.t.") << int(TipoDocumento::Ddt) << "mnuFattBoll" << "Nostro d.d.t. n. 12 del 05/03/2024:";
    QTest::newRow("preventivo") << int(TipoDocumento::Preventivo) << "mnuFattPrev" << "Nostro preventivo n. 12 del 05/03/2024:";
    QTest::newRow("ordine") << int(TipoDocumento::OrdineCliente) << "mnuFattOrdCli" << "Ordine cliente n. 12 del 05/03/2024:";
    QTest::newRow("documento generico") << int(TipoDocumento::DocGenerico) << "mnuFattDocGen1" << "Nostro doc. gen. n. 12 del 05/03/2024:";
}

// One document loaded into a new invoice: the client, its rows under their heading and the
// totals shown; OK marks it with the invoice, and an order is also closed at the invoice's date.
void TestFrmEditFatture::caricaESegna()
{
    QFETCH(int, tipo);
    QFETCH(QString, voce);
    QFETCH(QString, intestazione);
    const auto t = TipoDocumento(tipo);
    DittaW d;
    d.ctx.Opzioni.AttivareDocumentiGenerici1 = true;
    d.ctx.Opzioni.DocumentoGenerico1.TestoPersonalizzatoInFattureDifferite = QStringLiteral("Nostro doc. gen. n. $ del %:");
    const qint32 id = Sorgente(d, t, 12);
    auto f = Apri();
    CaricaUno(*f, voce.toLatin1().constData(), 12);
    QCOMPARE(d.amb.messaggi.Testi(), QStringList());
    QCOMPARE(f->txtCliente->text(), QStringLiteral("ROSSI"));
    QCOMPARE(f->cmbCondPag->currentText(), QStringLiteral("30 giorni"));
    QCOMPARE(f->txtSpeseBanca->text(), QStringLiteral("5,00"));
    QCOMPARE(Descrizioni(*f).mid(0, 3), (QStringList{intestazione, "Viti", "Dadi"}));
    QCOMPARE(f->txtImpVoci->text(), QStringLiteral("95,50"));
    QCOMPARE(f->txtImpIva->text(), QStringLiteral("20,25"));
    QCOMPARE(f->txtTotDocumento->text(), QStringLiteral("120,75"));
    QCOMPARE(f->grdScadenze->model()->index(0, 1).data().toString().trimmed(), QStringLiteral("120,75"));
    QVERIFY(Legame(d, t, id).isNull());

    f->ProponiGiornale();
    f->cmdOk->click();
    QCOMPARE(f->result(), int(QDialog::Accepted));
    const QVariant fattura = d.Valore(QStringLiteral("SELECT IdDocumento FROM TestataFatture"));
    QCOMPARE(Legame(d, t, id), fattura);
    QCOMPARE(d.Conta(QStringLiteral("RigheFatture")), 3);
    QCOMPARE(d.LatiUnici(), std::make_pair(I("120,75"), I("120,75")));
    if (t == TipoDocumento::OrdineCliente) {
        QCOMPARE(Legame(d, t, id, "Evaso").toString(), QStringLiteral("S"));
        QCOMPARE(Legame(d, t, id, "DataEvasione").toString().left(10), QStringLiteral("2024-03-15"));
    }
}

// The client's delivery notes through frmFatturaBolle: the item is disabled after use; the next
// invoice of "Inserimenti multipli" starts without them, the item enabled again, and its save
// leaves the notes to the first invoice.
void TestFrmEditFatture::ddtDelCliente()
{
    DittaW d;
    d.ctx.Opzioni.InserimentiMultipli = true;
    const qint32 b12 = Sorgente(d, TipoDocumento::Ddt, 12);
    const qint32 b13 = Sorgente(d, TipoDocumento::Ddt, 13);
    auto f = Apri();
    f->txtCliente->setText(QStringLiteral("ROSSI"));
    f->CercaCliente();
    {
        GestoreFinestre<frmFatturaBolle> bolle([](frmFatturaBolle& b, const bool&) { b.cmdOk->click(); });
        Menu(*f)->Voce("mnuFattDdtCli")->trigger();
        QCOMPARE(bolle.aperte, 1);
    }
    QCOMPARE(Descrizioni(*f).mid(0, 6), (QStringList{"Nostro d.d.t. n. 12 del 05/03/2024:", "Viti", "Dadi",
                                                       "Nostro d.d.t. n. 13 del 05/03/2024:", "Viti", "Dadi"}));
    QCOMPARE(f->txtImpVoci->text(), QStringLiteral("191,00"));
    // The preview shows the headings whole.
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    const int descrizione = M::ColDescrizione;
    QVERIFY(f->TDBGrid1->columnWidth(descrizione)
            > f->TDBGrid1->fontMetrics().horizontalAdvance(QStringLiteral("Nostro d.d.t. n. 12 del 05/03/2024:")));
    QVERIFY(!Menu(*f)->Voce("mnuFattDdtCli")->isEnabled());
    f->ProponiGiornale();
    f->cmdOk->click();
    const QVariant prima = d.Valore(QStringLiteral("SELECT IdDocumento FROM TestataFatture"));
    QVERIFY(!prima.isNull());
    QCOMPARE(Legame(d, TipoDocumento::Ddt, b12), prima);
    QCOMPARE(Legame(d, TipoDocumento::Ddt, b13), prima);

    // The next invoice.
    QCOMPARE(f->txtCliente->text(), QString());
    QVERIFY(Menu(*f)->Voce("mnuFattDdtCli")->isEnabled());
    Compila(*f);
    f->cmdOk->click();
    QCOMPARE(d.Conta(QStringLiteral("TestataFatture")), 2);
    QCOMPARE(Legame(d, TipoDocumento::Ddt, b12), prima);
    QCOMPARE(Legame(d, TipoDocumento::Ddt, b13), prima);
}

// A note with prices VAT included, of another client, refused: rows, client and the documents
// to mark stay as they were.
void TestFrmEditFatture::rifiutoLasciaLaFattura()
{
    DittaW d;
    d.c().Esegui(QStringLiteral("INSERT INTO CliFor (nomeAbituale, RagioneSociale1, ClienteOFornitore, PartitaIVA) "
                                "VALUES ('VERDI', 'VERDI', 'C', '09876543210')"));
    const qint32 verdi = qint32(d.c().UltimoId());
    const qint32 b12 = Sorgente(d, TipoDocumento::Ddt, 12);
    const qint32 b13 = Sorgente(d, TipoDocumento::Ddt, 13,
                                {{QStringLiteral("IdClifor"), verdi}, {QStringLiteral("PrezziUnitariIVACompresa"), QStringLiteral("S")}});
    auto f = Apri();
    CaricaUno(*f, "mnuFattBoll", 12);
    const QStringList righe = Descrizioni(*f);
    CaricaUno(*f, "mnuFattBoll", 13);
    QCOMPARE(d.amb.messaggi.Testi(), QStringList{"Impossibile proseguire: questa fattura utilizza i prezzi unitari I.V.A. esclusa "
                                                  "mentre il documento di trasporto utilizza prezzi I.V.A. compresa"});
    QCOMPARE(Descrizioni(*f), righe);
    QCOMPARE(f->txtCliente->text(), QStringLiteral("ROSSI"));
    QCOMPARE(f->txtImpVoci->text(), QStringLiteral("95,50"));
    f->ProponiGiornale();
    f->cmdOk->click();
    QCOMPARE(f->result(), int(QDialog::Accepted));
    QCOMPARE(Legame(d, TipoDocumento::Ddt, b12), d.Valore(QStringLiteral("SELECT IdDocumento FROM TestataFatture")));
    QVERIFY(Legame(d, TipoDocumento::Ddt, b13).isNull());
}

void TestFrmEditFatture::modificaSegna_data()
{
    QTest::addColumn<bool>("guasto");
    QTest::newRow("salvata") << false;
    QTest::newRow("registrazione eliminata nel frattempo") << true;
}

// A stored invoice with PermettiFatturazioneDdtInEditFatture loads a note: its save marks the
// note. A save that fails after the mark (the registration removed meanwhile by another user)
// takes it back with the rest, and the window stays open with the loaded rows.
void TestFrmEditFatture::modificaSegna()
{
    QFETCH(bool, guasto);
    DittaW d;
    d.ctx.Impostazioni.PermettiFatturazioneDdtInEditFatture = true;
    Documento doc = d.Fattura();
    d.Registra(doc);
    const qint32 b12 = Sorgente(d, TipoDocumento::Ddt, 12);
    auto f = Apri(doc.IdDocumento);
    CaricaUno(*f, "mnuFattBoll", 12);
    const QStringList caricate = Descrizioni(*f);
    QCOMPARE(caricate, (QStringList{"Viti", "Viti", "Nostro d.d.t. n. 12 del 05/03/2024:", "Viti", "Dadi"}));
    if (guasto)
        d.c().Esegui(QStringLiteral("DELETE FROM PrimanotaDocumenti"));
    d.amb.messaggi.Pulisci();
    d.amb.messaggi.risposte = {true};  // the due dates differ from the new total: go on
    f->cmdOk->click();
    if (!guasto) {
        QCOMPARE(f->result(), int(QDialog::Accepted));
        QCOMPARE(Legame(d, TipoDocumento::Ddt, b12), QVariant(doc.IdDocumento));
        QCOMPARE(d.Conta(QStringLiteral("RigheFatture")), 5);
        return;
    }
    QVERIFY(d.amb.messaggi.Ultimo().contains(QStringLiteral("Impossibile registrare i dati: questa riga è stata eliminata da un altro utente")));
    QVERIFY(f->result() != QDialog::Accepted);
    QVERIFY(Legame(d, TipoDocumento::Ddt, b12).isNull());
    QCOMPARE(d.Conta(QStringLiteral("RigheFatture")), 2);
    QCOMPARE(Descrizioni(*f), caricate);
}

// Tab from the date goes to the client: a name typed on is not lost on the invoice or credit
// note choice, which Tab reaches after the agent.
void TestFrmEditFatture::tabDopoLaData()
{
    DittaW d;
    auto f = Apri();
    f->show();
    QApplication::setActiveWindow(f.get());
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    f->txtData->txtData()->setFocus();
    QTest::keyClick(f->txtData->txtData(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f->txtCliente);
    f->txtAgente->setFocus();
    QTest::keyClick(f->txtAgente, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f->optFattura);
    f->cmdAbort->click();
}

// Enter in the rows shown goes down them and leaves the window open with nothing saved.
void TestFrmEditFatture::invioNelleRighe()
{
    DittaW d;
    auto f = Apri();
    Compila(*f);
    f->show();
    QApplication::setActiveWindow(f.get());
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    QVERIFY(f->TDBGrid1->model()->rowCount() >= 2);
    f->TDBGrid1->setFocus();
    f->TDBGrid1->setCurrentIndex(f->TDBGrid1->model()->index(0, 1));
    QTest::keyClick(f->TDBGrid1, Qt::Key_Return);
    QCOMPARE(f->TDBGrid1->currentIndex().row(), 1);
    QTest::keyClick(f->TDBGrid1, Qt::Key_Enter);
    QVERIFY(f->isVisible());
    QCOMPARE(f->result(), 0);
    QCOMPARE(d.Conta(QStringLiteral("TestataFatture")), 0);
    QCOMPARE(d.amb.messaggi.Testi(), QStringList{});
    f->cmdAbort->click();
}

// The VAT code column shows the longest code whole, in the window as it opens.
void TestFrmEditFatture::colonnaCodiceIVA()
{
    DittaW d;
    const QString lungo = QStringLiteral("Non imponibile art. 8 c.1 lett. a");
    d.c().Esegui(QStringLiteral("INSERT INTO TabellaIVA (idTabIVA, Descrizione, Aliquota, PercDetr, NonImponibile) VALUES (41, ?, 0, 100, 'S')"),
                 {lungo});
    auto f = Apri();
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    const QTableView* g = f->grdIVA;
    QVERIFY2(g->columnWidth(0) >= g->fontMetrics().horizontalAdvance(lungo) + 8,
             qPrintable(QStringLiteral("%1 < %2").arg(g->columnWidth(0)).arg(g->fontMetrics().horizontalAdvance(lungo))));
    QVERIFY(f->frameGeometry().width() <= 1366);
    f->cmdAbort->click();
}

void TestFrmEditFatture::totaleDelDocumento_data()
{
    QTest::addColumn<QString>("bolli");
    QTest::addColumn<QString>("totale");
    QTest::newRow("senza bolli") << "" << "120,75";
    QTest::newRow("bolli") << "2" << "122,75";
    QTest::newRow("bolli con decimali") << "1,81" << "122,56";
}

// "Totale" is the invoice's total as its due dates and journal hold it, stamp duty included; the
// VAT rows stay the lines' (goods 95,50, bank 5, VAT 20,25).
void TestFrmEditFatture::totaleDelDocumento()
{
    QFETCH(QString, bolli);
    QFETCH(QString, totale);
    DittaW d;
    auto f = Apri();
    f->txtCliente->setText(QStringLiteral("ROSSI"));
    f->CercaCliente();
    if (!bolli.isEmpty())
        Digita(f->txtSpeseBolli, bolli);
    {
        Righe editor(DueAliquote);
        f->cmdRighe_Click();
    }
    QCOMPARE(f->txtTotDocumento->text(), totale);
    Importo righe;
    for (const RigaIVA& r : f->Fattura().Parti.RigheIVA)
        righe += r.Imponibile + r.ImportoIVA;
    QCOMPARE(righe, I("120,75"));
    QCOMPARE(f->grdScadenze->model()->index(0, 1).data().toString().trimmed(), totale);
    f->ProponiGiornale();
    QCOMPARE(f->txtTotDare->text().trimmed(), totale);
    QCOMPARE(d.amb.messaggi.Testi(), QStringList());
}

void TestFrmEditFatture::registrazioneInContabilita_data()
{
    // A euro firm in a lire year: the registration's total is the firm's (euro), its VAT rows and
    // journal the year's (lire).
    QTest::addColumn<bool>("docLire");
    QTest::addColumn<QString>("prezzo1");  // 2 at 22 %
    QTest::addColumn<QString>("prezzo2");  // 1 at 10 %
    QTest::addColumn<QString>("banca");    // in the document's currency
    QTest::addColumn<QString>("totale");   // of the registration, in euro
    // 85,00 at 22 % = 18,70; 15,50 at 10 % = 1,55.
    QTest::newRow("fattura in euro") << false << "40" << "15,50" << "5" << "120,75";
    // 85.000 lire at 22 % = 18.700 and 15.500 at 10 % = 1.550, each converted to the cent:
    // 43,90 + 9,66 + 8,01 + 0,80.
    QTest::newRow("fattura in lire") << true << "40000" << "15500" << "5000" << "62,37";
}

// An invoice's registration opened with "Modifica" in the accounting window and saved with a new
// description keeps its header, due dates and journal amounts, and nothing is asked.
void TestFrmEditFatture::registrazioneInContabilita()
{
    QFETCH(bool, docLire);
    QFETCH(QString, prezzo1);
    QFETCH(QString, prezzo2);
    QFETCH(QString, banca);
    QFETCH(QString, totale);
    DittaW d;
    d.ctx.Sessione.MonetaEsercizio = QStringLiteral("L");
    modFatture::Fattura f = modFatture::Fattura::Nuova(d.ctx);
    f.Doc.Moneta = docLire ? Moneta::Lire : Moneta::Euro;
    f.Doc.IdClifor = d.cliente;
    f.Doc.Importi.idCondPag = d.condPag;
    f.Doc.Fattura.SpeseBanca = f.InMonetaFirma(*Importo::DaTesto(banca));
    f.Doc.Voci = {Ditta::Riga(qPrintable(prezzo1), 22, 2), Ditta::Riga(qPrintable(prezzo2), 10)};
    f.Ricalcola(d.ctx);
    f.CostruisciGiornale(d.ctx);
    QVERIFY(d.Salva(f));
    const qint32 id = d.Valore(QStringLiteral("SELECT idPrimanota FROM PrimanotaDocumenti")).toInt();
    QCOMPARE(Importo::DaDb(d.Registrazione(QStringLiteral("ImportoTotale"), id)), *Importo::DaTesto(totale));

    const auto stato = [&] {
        return QList<QList<QVariantList>>{
            d.c().Righe(QStringLiteral("SELECT DataRegistrazione, DataDocumento, NDocumento, progrIVA, NRegistroIVA, EsercizioIVA, "
                                       "IdClifor, ImportoTotale, ImportoIVA, ImpNonSoggRitenuta, idModello, "
                                       "idCondPag, CreatoDa, TipoIVA, Scadenze, NotaAccredito, Saldato, IdDocumento "
                                       "FROM PrimanotaDocumenti")),
            d.c().Righe(QStringLiteral("SELECT Importo, DataScadenza, DataMovimento FROM PrimanotaMovimenti ORDER BY DataScadenza")),
            d.c().Righe(QStringLiteral("SELECT idTabIVA, Imponibile, ImportoIVA FROM PrimanotaIVA ORDER BY nOrdine")),
            d.c().Righe(QStringLiteral("SELECT idConto, ImportoDare, ImportoAvere, ImportoDareEuro, ImportoAvereEuro "
                                       "FROM GiornaleRighe ORDER BY NumeroRiga")),
        };
    };
    const auto prima = stato();
    QCOMPARE(Importo::DaDb(prima.at(1).at(0).at(0)), *Importo::DaTesto(totale));

    StackParametri::Push(id);
    StackParametri::Push(2);
    frmEditPrimanota w;
    w.show();
    QApplication::setActiveWindow(&w);
    QCOMPARE(w.windowTitle(), QStringLiteral("Modifica registrazioni con I.V.A."));
    w.txtDescrizione->setText(QStringLiteral("Vendita ripresa"));
    d.amb.messaggi.Pulisci();
    w.cmdOk->click();
    QVERIFY2(!w.isVisible(), qPrintable(d.amb.messaggi.Testi().join(u'|')));
    QCOMPARE(d.amb.messaggi.Testi(), QStringList());
    QCOMPARE(d.Valore(QStringLiteral("SELECT Descrizione FROM GiornaleTestata WHERE Tipo = 'D'")).toString(),
             QStringLiteral("Vendita ripresa"));
    const auto dopo = stato();
    // The window's list has no "In base all'importo": saved through it, the item is "Inviare".
    QCOMPARE(d.Registrazione(QStringLiteral("ComunicazioneIVA"), id).toInt(), 1);
    QCOMPARE(dopo.at(0), prima.at(0));
    QCOMPARE(dopo.at(1), prima.at(1));
    QCOMPARE(dopo.at(2), prima.at(2));
    QCOMPARE(dopo.at(3), prima.at(3));
}

// The registration of a euro firm's invoice in a lire year keeps its total in euro, as every
// invoice's; the accounting window shows it in lire, as its VAT rows and journal hold it.
// Euro document: 85,00 and 18,70 at 22 %, 15,50 and 1,55 at 10 % are 164.583 (164.582,95),
// 36.208 (36.208,249), 30.012 (30.012,185) and 3.001 (3.001,2185) lire: 233.804, the client's
// row (120,75 converted at once would be 233.805, 233.804,6). Lire document: 85.000 + 18.700 +
// 15.500 + 1.550 = 120.750 lire, kept as 43,90 + 9,66 + 8,01 + 0,80 = 62,37 euro (converted
// back at once, 120.765). A remainder due date after one of 50,00 takes the rest of the euro
// total. The 10 % row's taxable amount typed again makes the total the VAT rows' sum, kept in
// euro row by row as an invoice's: 164.583 + 36.208 + 40.052 + 3.001 = 243.844 lire, 85,00 +
// 18,70 + 20,69 (20,6851) + 1,55 = 125,94 euro (at once 125,93, 125,9349); 85.000 + 18.700 +
// 40.014 + 1.550 = 145.264 lire, 43,90 + 9,66 + 20,67 (20,6655) + 0,80 = 75,03 euro (at once
// 75,02, 75,0226).
void TestFrmEditFatture::totaleNellAnnoInContabilita_data()
{
    QTest::addColumn<bool>("docLire");
    QTest::addColumn<QString>("prezzo1");     // 2 at 22 %
    QTest::addColumn<QString>("prezzo2");     // 1 at 10 %
    QTest::addColumn<QString>("banca");       // in the document's currency
    QTest::addColumn<QString>("mostrato");    // "Totale documento" in lire
    QTest::addColumn<QString>("resto");       // the remainder due date after 50,00, euro
    QTest::addColumn<QString>("imponibile");  // the 10 % row typed again, lire
    QTest::addColumn<QString>("nuovo");       // the total shown after it, lire
    QTest::addColumn<QString>("salvato");     // ImportoTotale stored, euro
    QTest::newRow("fattura in euro") << false << "40" << "15,50" << "5" << "233.804" << "70,75" << "40052" << "243.844" << "125,94";
    QTest::newRow("fattura in lire") << true << "40000" << "15500" << "5000" << "120.750" << "12,37" << "40014" << "145.264" << "75,03";
}

void TestFrmEditFatture::totaleNellAnnoInContabilita()
{
    QFETCH(bool, docLire);
    QFETCH(QString, prezzo1);
    QFETCH(QString, prezzo2);
    QFETCH(QString, banca);
    QFETCH(QString, mostrato);
    QFETCH(QString, resto);
    QFETCH(QString, imponibile);
    QFETCH(QString, nuovo);
    QFETCH(QString, salvato);
    DittaW d;
    d.ctx.Sessione.MonetaEsercizio = QStringLiteral("L");
    modFatture::Fattura f = modFatture::Fattura::Nuova(d.ctx);
    f.Doc.Moneta = docLire ? Moneta::Lire : Moneta::Euro;
    f.Doc.IdClifor = d.cliente;
    f.Doc.Importi.idCondPag = d.condPag;
    f.Doc.Fattura.SpeseBanca = f.InMonetaFirma(*Importo::DaTesto(banca));
    f.Doc.Voci = {Ditta::Riga(qPrintable(prezzo1), 22, 2), Ditta::Riga(qPrintable(prezzo2), 10)};
    f.Ricalcola(d.ctx);
    f.CostruisciGiornale(d.ctx);
    QVERIFY(d.Salva(f));
    const qint32 id = d.Valore(QStringLiteral("SELECT idPrimanota FROM PrimanotaDocumenti")).toInt();
    const Importo totaleFattura = Importo::DaDb(d.Registrazione(QStringLiteral("ImportoTotale"), id));

    StackParametri::Push(id);
    StackParametri::Push(2);
    frmEditPrimanota w;
    w.show();
    QApplication::setActiveWindow(&w);
    QCOMPARE(w.txtTotDocumento->text(), mostrato);
    QCOMPARE(w.txtTotDare->text().trimmed(), mostrato);

    // A remainder due date after a first one of 50,00.
    QAbstractItemModel* scadenze = w.grdScadenze->model();
    QVERIFY(scadenze->setData(scadenze->index(0, 1), QStringLiteral("50")));
    modTastiera::StatoCasella cella;
    static_cast<griglie::ModelloGriglia*>(scadenze)->FiltraTasto(0, 1, u'R', cella);
    const RegistrazioneIVA& r = w.Registrazione();
    QCOMPARE(r.Parti.ElencoScadenze.size(), 2);
    QCOMPARE(r.Parti.ElencoScadenze.at(1).Importo, I(qPrintable(resto)));
    QCOMPARE(I("50") + r.Parti.ElencoScadenze.at(1).Importo, totaleFattura);
    QVERIFY(scadenze->setData(scadenze->index(1, 0), QStringLiteral("15/05/2024")));

    // The 10 % row's taxable amount typed again: the total follows the VAT rows.
    QAbstractItemModel* iva = w.grdIVA->model();
    QVERIFY(iva->setData(iva->index(1, 1), imponibile));
    QCOMPARE(w.txtTotDocumento->text(), nuovo);
    d.amb.messaggi.Pulisci();
    // The due dates no longer add up to the total: go on; the journal, the invoice's with its
    // bank charges on their own account, no longer holds the VAT rows on the client's account:
    // built again.
    d.amb.messaggi.risposte = {true, true};
    w.cmdOk->click();
    QVERIFY2(!w.isVisible(), qPrintable(d.amb.messaggi.Testi().join(u'|')));
    const QStringList testi = d.amb.messaggi.Testi();
    QCOMPARE(testi.size(), 2);
    QCOMPARE(testi.first(), QStringLiteral("La somma degli importi delle scadenze è diversa dall'importo totale. Vuoi proseguire ugualmente?"));
    QVERIFY2(testi.last().startsWith(QStringLiteral("Nella registrazione contabile il conto del cliente (002.001.001) porta ") + mostrato)
                 && testi.last().endsWith(QStringLiteral("ma il totale è ") + nuovo + QStringLiteral(" in dare")
                                          + RegistrazioneIVA::TestoRicalcolo(QString())),
             qPrintable(testi.last()));
    // Stored in euro as every invoice's registration, and shown again as the rows hold it.
    QCOMPARE(Importo::DaDb(d.Registrazione(QStringLiteral("ImportoTotale"), id)), I(qPrintable(salvato)));
    QCOMPARE(d.c().Righe(QStringLiteral("SELECT Importo FROM PrimanotaMovimenti ORDER BY DataScadenza")),
             (QList<QVariantList>{{I("50").PerDb()}, {I(qPrintable(resto)).PerDb()}}));
    StackParametri::Push(id);
    StackParametri::Push(2);
    frmEditPrimanota riaperta;
    riaperta.show();
    QCOMPARE(riaperta.txtTotDocumento->text(), nuovo);
}

void TestFrmEditFatture::annoDellaRegistrazione_data()
{
    QTest::addColumn<bool>("dittaLire");
    QTest::addColumn<bool>("annoLire");  // of the year it is booked in: 2001 in lire, 2024 in euro; opened from the other
    QTest::addColumn<bool>("docLire");
    QTest::addColumn<bool>("accompagnatoria");
    for (const bool dittaLire : {false, true})
        for (const bool annoLire : {true, false})
            for (const bool docLire : {false, true})
                for (const bool accompagnatoria : {false, true})
                    QTest::addRow("ditta %s, anno %s aperta dal %s, doc %s%s", dittaLire ? "L" : "E", annoLire ? "L" : "E",
                                  annoLire ? "2024" : "2001", docLire ? "L" : "E", accompagnatoria ? ", accompagnatoria" : "")
                        << dittaLire << annoLire << docLire << accompagnatoria;
}

// An invoice of one row of 100,00 (193.627 lire) at 22 %, booked in a year of one currency and
// opened while working in a year of the other: the window shows its figures as booked, its
// "Totale" and journal in its own year's currency, its due date in the firm's; OK asks nothing
// and writes nothing. 100,00 at 22 %: 22,00; 193.627 lire at 22 %: 42.597,94, 42.598 lire.
// At 1936,27 lire to the euro 100,00 and 22,00 are 193.627 and 42.598 (42.597,94) lire, and
// 193.627 and 42.598 lire 100,00 and 22,00 (22,00003) euro: the total 122,00 or 236.225.
void TestFrmEditFatture::annoDellaRegistrazione()
{
    QFETCH(bool, dittaLire);
    QFETCH(bool, annoLire);
    QFETCH(bool, docLire);
    QFETCH(bool, accompagnatoria);
    DittaW d;
    const QString ditta = dittaLire ? QStringLiteral("L") : QStringLiteral("E");
    d.ctx.Opzioni.MonetaDefault = ditta;
    OpzioniProgramma.MonetaDefault = ditta;
    for (const char* tabella : {"EserciziContabili", "EserciziIVA"})
        d.c().Esegui(QStringLiteral("INSERT INTO %1 (Anno, DataIni, DataFin) VALUES (2001, '2001-01-01', '2001-12-31')")
                         .arg(QLatin1String(tabella)));
    const QDate emessa = annoLire ? QDate(2001, 11, 15) : QDate(2024, 3, 15);
    Lavora(d.ctx, emessa);

    const Importo cambio = I("1936,27");
    const Importo imponibile = docLire ? I("193627") : I("100");
    const Importo iva = docLire ? imponibile.Per(I("0,22")).ArrotondaPerEccesso(0) : imponibile.Per(I("0,22")).Arrotonda(2);
    const auto in = [&](const Importo& v, bool lire) {
        if (lire == docLire)
            return v;
        return lire ? v.Per(cambio).Arrotonda(0) : v.Diviso(cambio).Arrotonda(2);
    };
    const Importo totaleAnno = in(imponibile, annoLire) + in(iva, annoLire);
    const Importo totaleDitta = in(imponibile, dittaLire) + in(iva, dittaLire);

    modFatture::Fattura f = modFatture::Fattura::Nuova(d.ctx, accompagnatoria ? TipoDocumento::FatturaAcc : TipoDocumento::Fattura);
    f.Doc.Moneta = docLire ? Moneta::Lire : Moneta::Euro;
    f.Doc.IdClifor = d.cliente;
    f.Doc.Importi.idCondPag = d.condPag;
    if (accompagnatoria)
        RegoleBolleOrdini::ImpostaTrasporto(f.Doc, {.idDestinazione = d.cliente});
    f.Doc.Voci = {Ditta::Riga(docLire ? "193627" : "100", 22)};
    f.Ricalcola(d.ctx);
    f.CostruisciGiornale(d.ctx);
    QVERIFY(d.Salva(f));
    QCOMPARE(Importo::DaDb(d.Valore(QStringLiteral("SELECT SUM(Importo) FROM PrimanotaMovimenti"))), totaleDitta);
    const auto prima = d.Istantanea();

    Lavora(d.ctx, annoLire ? QDate(2024, 3, 15) : QDate(2001, 11, 15));
    StackParametri::Push(qint64(f.Doc.IdDocumento));
    StackParametri::Push(2);
    std::unique_ptr<frmEditFatture> w(qobject_cast<frmEditFatture*>(
        RegistroFinestre::Crea(accompagnatoria ? QStringLiteral("frmEditFattAcc") : QStringLiteral("frmEditFatture"))));
    QVERIFY(w);
    w->show();
    QApplication::setActiveWindow(w.get());
    QCOMPARE(w->txtImpTot->text(), Mostrato(imponibile, docLire));
    QCOMPARE(w->txtImpIva->text(), Mostrato(iva, docLire));
    QCOMPARE(w->txtTotDocumento->text(), Mostrato(totaleAnno, annoLire));
    QCOMPARE(w->txtTotDare->text().trimmed(), Mostrato(totaleAnno, annoLire));
    QCOMPARE(w->txtTotAvere->text().trimmed(), Mostrato(totaleAnno, annoLire));
    QCOMPARE(w->grdIVA->model()->index(0, 1).data().toString().trimmed(), Mostrato(in(imponibile, annoLire), annoLire));
    QCOMPARE(w->grdScadenze->model()->index(0, 1).data().toString().trimmed(), Mostrato(totaleDitta, dittaLire));
    d.amb.messaggi.Pulisci();
    w->cmdOk->click();
    QCOMPARE(w->result(), int(QDialog::Accepted));
    QCOMPARE(d.amb.messaggi.Testi(), QStringList());
    QCOMPARE(d.Istantanea(), prima);
}

void TestFrmEditFatture::numeroDopoAccompagnatoria_data()
{
    QTest::addColumn<bool>("incassata");
    QTest::newRow("descrizione cambiata") << false;
    QTest::newRow("scadenza incassata") << true;
}

// Accompanying invoice 1/2024 took progressive 1, so invoice 1/2024 took 2, as usual where both
// are issued: the invoice reopened from "Modifica", changed or collected, is saved by OK asking
// nothing.
void TestFrmEditFatture::numeroDopoAccompagnatoria()
{
    QFETCH(bool, incassata);
    DittaW d;
    d.c().Esegui(QStringLiteral("INSERT INTO PianoConti (idConto, Descrizione, ClienteFornitore, Tipo) "
                                "VALUES ('001.002.001', 'Banca', 'A', 'SP')"));
    d.c().Esegui(QStringLiteral("INSERT INTO ModelliTestata (Descrizione, TipoIVA, TipoIVARiferimento, Scadenze, NotaAccredito) "
                                "VALUES ('Incasso da cliente', 'N', 'V', 'N', 'N')"));
    const qint32 incasso = qint32(d.c().UltimoId());
    d.c().Esegui(QStringLiteral("INSERT INTO ModelliRighe (idModello, NumeroRiga, idConto, Tipo, DareAvere) VALUES "
                                "(?, 1, '001.002.001', 'TOT', 'D'), (?, 2, '002.001.001', 'TOT', 'A')"),
                 {incasso, incasso});
    for (const TipoDocumento tipo : {TipoDocumento::FatturaAcc, TipoDocumento::Fattura}) {
        modFatture::Fattura f = modFatture::Fattura::Nuova(d.ctx, tipo);
        f.Doc.IdClifor = d.cliente;
        f.Doc.Importi.idCondPag = d.condPag;
        if (tipo == TipoDocumento::FatturaAcc)
            RegoleBolleOrdini::ImpostaTrasporto(f.Doc, {.idDestinazione = d.cliente});
        f.Doc.Voci = {Ditta::Riga("100", 22)};
        f.Ricalcola(d.ctx);
        f.CostruisciGiornale(d.ctx);
        QVERIFY(d.Salva(f));
    }
    const qint32 id = d.Valore(QStringLiteral("SELECT IdDocumento FROM TestataFatture WHERE Numero = 1")).toInt();
    const qint32 registrazione =
        d.Valore(QStringLiteral("SELECT idPrimanota FROM PrimanotaDocumenti WHERE CreatoDa = 'F_' AND IdDocumento = ?"), {id}).toInt();
    QCOMPARE(d.Registrazione(QStringLiteral("progrIVA"), registrazione).toInt(), 2);

    std::unique_ptr<frmEditFatture> w = Apri(id);
    w->show();
    QApplication::setActiveWindow(w.get());
    if (incassata) {
        GestoreFinestre<frmEditMovimentiPrimanota> pagamento([](frmEditMovimentiPrimanota& p, const bool&) {
            Lascia(p.txtData->txtData());
            p.cmbModelli->setCurrentIndex(p.cmbModelli->findText(QStringLiteral("Incasso da cliente")));
            Lascia(p.cmbModelli);
            p.cmdOk->click();
        });
        w->TabStrip1->setCurrentWidget(w->pagScadenze);
        w->grdScadenze->setCurrentIndex(w->grdScadenze->model()->index(0, 0));
        w->cmdMovimenti->click();
        QCOMPARE(pagamento.aperte, 1);
    } else {
        Digita(w->txtDescrizione, QStringLiteral("Vendita a Rossi"));
    }
    d.amb.messaggi.Pulisci();
    w->cmdOk->click();
    QCOMPARE(d.amb.messaggi.Testi(), QStringList());
    QCOMPARE(w->result(), int(QDialog::Accepted));
    if (incassata)
        QCOMPARE(d.Registrazione(QStringLiteral("Saldato"), registrazione).toString(), QStringLiteral("S"));
    else
        QCOMPARE(d.Valore(QStringLiteral("SELECT Descrizione FROM GiornaleTestata WHERE idPrimanota = ? AND Tipo = 'D'"), {registrazione})
                     .toString(),
                 QStringLiteral("Vendita a Rossi"));
}

void TestFrmEditFatture::unaSceltaDelCliente_data()
{
    QTest::addColumn<bool>("righe");
    QTest::addColumn<int>("giu");  // Down presses in the chooser before OK; -1: Annulla
    QTest::addColumn<QString>("scelto");
    QTest::newRow("senza righe") << false << 2 << QStringLiteral("ROSSI EDILIZIA");
    QTest::newRow("con le righe") << true << 2 << QStringLiteral("ROSSI EDILIZIA");
    QTest::newRow("senza righe, annullata") << false << -1 << QString();
    QTest::newRow("con le righe, annullata") << true << -1 << QString();
}

// A part of a name matching several typed in the client box of the window shown, then Enter:
// one chooser opens, though it takes the keyboard from the box, and the client picked there is
// taken (and saved, when the rows are typed). Cancelled: nothing is saved and the box keeps the
// focus.
void TestFrmEditFatture::unaSceltaDelCliente()
{
    QFETCH(bool, righe);
    QFETCH(int, giu);
    QFETCH(QString, scelto);
    DittaW d;
    auto f = Apri();
    if (righe)
        Compila(*f);
    for (const char* nome : {"ROMANO RISTRUTTURAZIONI", "ROSSI EDILIZIA"})
        d.c().Esegui(QStringLiteral("INSERT INTO CliFor (nomeAbituale, RagioneSociale1, ClienteOFornitore, PartitaIVA) "
                                    "VALUES (?, ?, 'C', '09876543210')"),
                     {QLatin1String(nome), QLatin1String(nome)});
    f->show();
    QApplication::setActiveWindow(f.get());
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    d.amb.messaggi.Pulisci();
    // The chooser takes the keyboard as a window does, is answered, and gives it back.
    GestoreFinestre<frmScCliFor> scelta([&](frmScCliFor& s, const bool&) {
        QApplication::setActiveWindow(&s);
        QVERIFY(QTest::qWaitForWindowActive(&s));
        s.DBGrid1->setFocus();
        for (int i = 0; i < giu; ++i)
            QTest::keyClick(s.DBGrid1, Qt::Key_Down);
        (giu < 0 ? s.cmdAnnulla : s.cmdOK)->click();
        // What the platform says of the chooser gone comes before the window is active again.
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(f.get());
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
    });
    f->txtCliente->setFocus();
    f->txtCliente->selectAll();
    QTest::keyClicks(f->txtCliente, QStringLiteral("RO"));
    QTest::keyClick(f->txtCliente, Qt::Key_Return);
    QCOMPARE(scelta.aperte, 1);
    const int salvate = d.Conta(QStringLiteral("TestataFatture"));
    if (scelto.isEmpty()) {
        // OK stops there: nothing is checked nor saved.
        QCOMPARE(d.amb.messaggi.Testi(), QStringList());
        QCOMPARE(salvate, 0);
        QVERIFY(f->isVisible());
        QCOMPARE(QApplication::focusWidget(), f->txtCliente);
        QCOMPARE(f->txtCliente->text(), QStringLiteral("RO"));
        f->cmdAbort->click();
        return;
    }
    const qint32 id = d.Valore(QStringLiteral("SELECT idCliFor FROM CliFor WHERE nomeAbituale = ?"), {scelto}).toInt();
    QCOMPARE(f->Record().Doc.IdClifor, std::optional<qint32>(id));
    QCOMPARE(f->txtCliente->text(), scelto);
    QCOMPARE(salvate, righe ? 1 : 0);
    if (righe)
        QCOMPARE(d.Valore(QStringLiteral("SELECT idCliFor FROM TestataFatture")).toInt(), id);
    if (f->isVisible())
        f->cmdAbort->click();
}

void TestFrmEditFatture::sceltaNonRipetuta_data()
{
    QTest::addColumn<QString>("casella");
    QTest::newRow("cliente") << "txtCliente";
    QTest::newRow("agente") << "txtAgente";
}

// A party box of the window shown, where the name taken begins another: left again over it, no
// chooser opens; after a lookup cancelled there, neither when the window loses the keyboard to
// another window, but one does when the box is left.
void TestFrmEditFatture::sceltaNonRipetuta()
{
    QFETCH(QString, casella);
    DittaW d;
    auto f = Apri();
    const bool agente = casella == u"txtAgente";
    for (const char* nome : {"ZETA", "ZETAFIN"}) {
        d.c().Esegui(QStringLiteral("INSERT INTO CliFor (nomeAbituale, RagioneSociale1, ClienteOFornitore, PartitaIVA) "
                                    "VALUES (?, ?, ?, '09876543210')"),
                     {QLatin1String(nome), QLatin1String(nome), agente ? QStringLiteral("F") : QStringLiteral("C")});
        if (agente)
            d.c().Esegui(QStringLiteral("INSERT INTO Agenti (idCliFor, TipoProvvigione) SELECT idCliFor, 'F' FROM CliFor "
                                        "WHERE nomeAbituale = ?"),
                         {QLatin1String(nome)});
    }
    auto* box = f->findChild<QLineEdit*>(casella);
    QVERIFY(box);
    QWidget altra;
    altra.resize(200, 100);
    altra.show();
    f->show();
    QVERIFY(Passa(f.get()));
    int giu = 0;
    GestoreFinestre<frmScCliFor> scelta([&](frmScCliFor& s, const bool&) { ScegliDaTastiera(s, giu, f.get()); });
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("ZETA"));
    QTest::keyClick(box, Qt::Key_Tab);
    QCOMPARE(scelta.aperte, 1);
    QCOMPARE(box->text(), QStringLiteral("ZETA"));
    QVERIFY(Passa(f.get()));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Tab);
    QCOMPARE(scelta.aperte, 1);

    giu = -1;
    QVERIFY(Passa(f.get()));
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("ZE"));
    QTest::keyClick(box, Qt::Key_Tab);
    QCOMPARE(scelta.aperte, 2);
    QTRY_COMPARE(QApplication::focusWidget(), box);
    QVERIFY(Passa(&altra));
    QVERIFY(Passa(f.get()));
    QCOMPARE(scelta.aperte, 2);
    // Really left, the text whose lookup was cancelled is looked up again.
    giu = 1;
    QTest::keyClick(box, Qt::Key_Tab);
    QCOMPARE(scelta.aperte, 3);
    QCOMPARE(box->text(), QStringLiteral("ZETAFIN"));
    f->cmdAbort->click();
}

QTEST_MAIN(TestFrmEditFatture)
#include "tst_frmEditFatture.moc"
