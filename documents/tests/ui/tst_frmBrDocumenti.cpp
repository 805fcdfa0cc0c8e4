// The document browse windows: what each kind lists and allows, the selection boxes and the
// entry windows they open.
#include <QtTest>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>

#include "DatiProva.h"
#include "FinestreModali.h"
#include "Fixture.h"
#include "core/StackParametri.h"
#include "core/modDatabase.h"
#include "core/modFileIni.h"
#include "core/modOpzioni.h"
#include "core/ui/RegistroFinestre.h"
#include "documents/frmEditPreventivi.h"
#include "documents/frmRigheDocumenti.h"
#include "documents/frmStampaFatture.h"
#include "documents/ui/ModelloRigheDocumento.h"
#include "documents/ui/frmBrDocumenti.h"
#include "platform/ui/ModelloPaginato.h"

using documenti::TipoDocumento;

namespace {

struct Ditta {
    AmbienteTest amb;
    qint64 rossi = 0, bianchi = 0;
    Ditta()
    {
        amb.EntraInDitta(QStringLiteral("Elenchi"));
        modDatabase::ApriDatabase();
        OpzioniProgramma = modOpzioni::OpzioniPredefinite();
        rossi = datiprova::CliFor(QStringLiteral("ROSSI"));
        bianchi = datiprova::CliFor(QStringLiteral("BIANCHI"));
    }
    qint64 Documento(TipoDocumento tipo, int anno, int numero, qint64 cliente, QVariantMap altri = {})
    {
        altri.insert(QStringLiteral("Anno"), anno);
        altri.insert(QStringLiteral("Numero"), numero);
        altri.insert(QStringLiteral("IdClifor"), cliente);
        altri.insert(QStringLiteral("Data"), QDate(anno, 1, 1).addDays(numero).toString(Qt::ISODate));
        return datiprova::Inserisci(documenti::TabellaTestata(tipo), altri);
    }
};

std::unique_ptr<frmBrDocumenti> Apri(TipoDocumento tipo)
{
    if (tipo == TipoDocumento::Preventivo || tipo == TipoDocumento::DocGenerico)
        StackParametri::Push(documenti::Codice(tipo));
    const QString nome = tipo == TipoDocumento::Fattura       ? QStringLiteral("frmBrFatture")
                         : tipo == TipoDocumento::FatturaAcc  ? QStringLiteral("frmBrFattAcc")
                         : tipo == TipoDocumento::Ddt         ? QStringLiteral("frmBrBolle")
                         : tipo == TipoDocumento::OrdineCliente ? QStringLiteral("frmBrOrdCli")
                         : tipo == TipoDocumento::OrdineFornitore ? QStringLiteral("frmBrOrdForn")
                                                                  : QStringLiteral("frmBrPreventivi");
    std::unique_ptr<frmBrDocumenti> f(qobject_cast<frmBrDocumenti*>(RegistroFinestre::Crea(nome)));
    return f;
}

QStringList Numeri(frmBrDocumenti& f)
{
    f.Modello()->CaricaTutto();
    QStringList n;
    for (int r = 0; r < f.DBGrid1->model()->rowCount(); ++r)
        n << f.DBGrid1->model()->index(r, 1).data().toString().right(4) + QLatin1Char('/')
                 + f.DBGrid1->model()->index(r, 0).data().toString();
    return n;
}

}  // namespace

Q_DECLARE_METATYPE(TipoDocumento)

class TestFrmBrDocumenti : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(); }
    void tipoVuoto_data();
    void tipoVuoto();
    void selezione_data();
    void selezione();
    void parteNonRegistrata();
    void cifreIncollate();
    void celle();
    void titoliEMenu();
    void ricevuteBancarie();
    void nonDisponibile_data();
    void nonDisponibile();
    void diritti();
    void aggiuntaDalBrowse_data();
    void aggiuntaDalBrowse();
    void eliminaDalBrowse_data();
    void eliminaDalBrowse();
    void stampaDalBrowse();
    void intervalloDalMenu_data();
    void intervalloDalMenu();
};

void TestFrmBrDocumenti::tipoVuoto_data()
{
    QTest::addColumn<TipoDocumento>("tipo");
    QTest::addColumn<QString>("titolo");
    QTest::newRow("fatture") << TipoDocumento::Fattura << "Fatture";
    QTest::newRow("fatture acc.") << TipoDocumento::FatturaAcc << "Fatture accompagnatorie";
    QTest::newRow("d.d.t.") << TipoDocumento::Ddt << "Documenti di trasporto";
    QTest::newRow("preventivi") << TipoDocumento::Preventivo << "Preventivi";
    QTest::newRow("documenti generici") << TipoDocumento::DocGenerico << "Documenti generici - (DOCUMENTO GENERICO)";
    QTest::newRow("ordini cliente") << TipoDocumento::OrdineCliente << "Ordini cliente";
    QTest::newRow("ordini fornitore") << TipoDocumento::OrdineFornitore << "Ordini fornitore";
}

void TestFrmBrDocumenti::tipoVuoto()
{
    QFETCH(TipoDocumento, tipo);
    QFETCH(QString, titolo);
    Ditta d;
    // Another kind's documents do not show.
    d.Documento(tipo == TipoDocumento::Fattura ? TipoDocumento::Preventivo : TipoDocumento::Fattura, 2024, 1, d.rossi);
    auto f = Apri(tipo);
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), titolo);
    QCOMPARE(f->Modello()->rowCount(), 0);
    QVERIFY(!f->DBGrid1->isEnabled());
    QVERIFY(!f->cmdVar->isEnabled());
    QVERIFY(!f->cmdDel->isEnabled());
    QVERIFY(!f->cmdStampa->isEnabled());
    QVERIFY(f->cmdIns->isEnabled());
}

void TestFrmBrDocumenti::selezione_data()
{
    QTest::addColumn<QString>("anno");
    QTest::addColumn<bool>("ctrlN");
    QTest::addColumn<QString>("parte");
    QTest::addColumn<QStringList>("attesi");
    QTest::addColumn<QString>("messaggio");
    const QStringList tutti{"2025/3", "2024/15", "2024/2", "2024/1", "2023/15"};
    QTest::newRow("entrambe vuote") << "" << false << "" << tutti << "";
    QTest::newRow("anno e cliente") << "2024" << false << "ROSSI" << QStringList{"2024/15", "2024/1"} << "";
    QTest::newRow("Ctrl+N tra gli anni") << "15" << true << "" << QStringList{"2024/15", "2023/15"} << "";
    QTest::newRow("Ctrl+N e cliente") << "15" << true << "BIANCHI" << QStringList{"2023/15"} << "";
    // Nothing found: the list stays as it was.
    QTest::newRow("nessuno") << "2030" << false << "" << tutti << "Non è stato trovato nessun preventivo";
}

void TestFrmBrDocumenti::selezione()
{
    QFETCH(QString, anno);
    QFETCH(bool, ctrlN);
    QFETCH(QString, parte);
    QFETCH(QStringList, attesi);
    QFETCH(QString, messaggio);
    Ditta d;
    const TipoDocumento p = TipoDocumento::Preventivo;
    d.Documento(p, 2023, 15, d.bianchi);
    d.Documento(p, 2024, 2, d.bianchi);
    d.Documento(p, 2024, 15, d.rossi);
    d.Documento(p, 2024, 1, d.rossi);
    d.Documento(p, 2025, 3, d.bianchi);
    auto f = Apri(p);
    QCOMPARE(Numeri(*f), (QStringList{"2025/3", "2024/15", "2024/2", "2024/1", "2023/15"}));
    f->txtAnno->setText(anno);
    f->txtCliente->setText(parte);
    if (ctrlN)
        QTest::keyClick(f->txtAnno, Qt::Key_N, Qt::ControlModifier);
    else
        f->cmdSeleziona_Click();
    QCOMPARE(d.amb.messaggi.Ultimo(), messaggio);
    QCOMPARE(Numeri(*f), attesi);
    // The next selection is by year again.
    if (ctrlN) {
        f->txtAnno->setText(QStringLiteral("2024"));
        f->txtCliente->clear();
        f->cmdSeleziona_Click();
        QCOMPARE(Numeri(*f), (QStringList{"2024/15", "2024/2", "2024/1"}));
    }
}

void TestFrmBrDocumenti::parteNonRegistrata()
{
    Ditta d;
    d.Documento(TipoDocumento::OrdineFornitore, 2024, 1, datiprova::CliFor(QStringLiteral("VERDI"), QStringLiteral("F")));
    auto f = Apri(TipoDocumento::OrdineFornitore);
    QCOMPARE(f->lblCliente->text(), QStringLiteral("Fornitore"));
    f->show();
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    // A client is not a supplier.
    f->txtCliente->setText(QStringLiteral("ROSSI"));
    f->cmdSeleziona_Click();
    QCOMPARE(d.amb.messaggi.Ultimo(), QStringLiteral("Fornitore non registrato"));
    QCOMPARE(QApplication::focusWidget(), f->txtCliente);
    QCOMPARE(f->Modello()->rowCount(), 1);
    // The supplier is found by the beginning of its name.
    f->txtCliente->setText(QStringLiteral("VER"));
    f->cmdSeleziona_Click();
    QCOMPARE(f->txtCliente->text(), QStringLiteral("VERDI"));
    QCOMPARE(f->Modello()->rowCount(), 1);
}

void TestFrmBrDocumenti::cifreIncollate()
{
    Ditta d;
    d.Documento(TipoDocumento::Fattura, 2024, 1, d.rossi);
    d.Documento(TipoDocumento::Fattura, 2023, 1, d.rossi);
    auto f = Apri(TipoDocumento::Fattura);
    QApplication::clipboard()->setText(QStringLiteral("20' OR 1=1; --24"));
    f->txtAnno->paste();
    QCOMPARE(f->txtAnno->text(), QStringLiteral("201124"));
    f->txtAnno->clear();
    QApplication::clipboard()->setText(QStringLiteral("anno 2024"));
    f->txtAnno->paste();
    QCOMPARE(f->txtAnno->text(), QStringLiteral("2024"));
    f->cmdSeleziona_Click();
    QCOMPARE(Numeri(*f), QStringList{"2024/1"});
}

void TestFrmBrDocumenti::celle()
{
    Ditta d;
    d.Documento(TipoDocumento::Fattura, 2024, 7, d.rossi,
                {{QStringLiteral("LetteraDopoNumero"), QStringLiteral("B")}, {QStringLiteral("TipoDocumento"), QStringLiteral("N")},
                 {QStringLiteral("ImportoTotale"), 1000.0}, {QStringLiteral("ImportoIVA"), 220.0}});
    d.Documento(TipoDocumento::Fattura, 2024, 8, d.rossi, {{QStringLiteral("TipoDocumento"), QStringLiteral("F")}});
    {
        auto f = Apri(TipoDocumento::Fattura);
        auto* m = f->DBGrid1->model();
        QCOMPARE(m->index(1, 0).data().toString(), QStringLiteral("7B"));
        QCOMPARE(m->index(1, 1).data().toString(), QStringLiteral("08/01/2024"));
        QCOMPARE(m->index(1, 2).data().toString(), QStringLiteral("ROSSI"));
        QCOMPARE(m->index(1, 3).data().toString(), QStringLiteral("1.000,00"));
        QCOMPARE(m->index(1, 2).data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
        QVERIFY(!m->index(0, 2).data(Qt::ForegroundRole).isValid());
    }
    OpzioniProgramma.DocumentiIVACompresa = true;
    OpzioniProgramma.MonetaDefault = QStringLiteral("L");
    {
        auto f = Apri(TipoDocumento::Fattura);
        QCOMPARE(f->DBGrid1->model()->index(1, 3).data().toString(), QStringLiteral("1.220"));
    }
    // Delivery notes: "Fatt" ticked for an accompanying invoice too, the menu item only while no invoice.
    d.Documento(TipoDocumento::Ddt, 2024, 1, d.rossi, {{QStringLiteral("idFattAcc"), 5}});
    d.Documento(TipoDocumento::Ddt, 2024, 2, d.rossi, {{QStringLiteral("idFattura"), 6}});
    auto b = Apri(TipoDocumento::Ddt);
    auto* m = b->DBGrid1->model();
    QCOMPARE(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Fatt"));
    QCOMPARE(m->index(0, 2).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(m->index(1, 2).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(m->index(1, 2).data(Qt::ToolTipRole).toString(), QStringLiteral("Spuntato se il d.d.t. è stato fatturato"));
    QVERIFY(!m->index(1, 3).data(Qt::ToolTipRole).isValid());
    QAction* segna = b->findChild<QMenu*>(QStringLiteral("mnuFatturazione"))->actions().first();
    QVERIFY(!segna->isEnabled());  // number 2, invoiced
    b->DBGrid1->setCurrentIndex(m->index(1, 0));
    QVERIFY(segna->isEnabled());  // number 1, accompanying invoice only
}

void TestFrmBrDocumenti::titoliEMenu()
{
    Ditta d;
    OpzioniProgramma.DocumentoGenerico1.TestoPersonalizzatoScritta = QStringLiteral("BUONO DI RITIRO");
    ImpostazioniTesto.NomeSostitutivoDDTPlurale = QStringLiteral("Bolle di consegna");
    QCOMPARE(Apri(TipoDocumento::DocGenerico)->windowTitle(), QStringLiteral("Documenti generici - (BUONO DI RITIRO)"));
    auto b = Apri(TipoDocumento::Ddt);
    QCOMPARE(b->windowTitle(), QStringLiteral("Bolle di consegna"));
    const QList<QAction*> stampe = b->findChild<QMenu*>(QStringLiteral("mnuStampe"))->actions();
    QCOMPARE(stampe.at(0)->text(), QStringLiteral("Elenco Bolle di consegna"));
    QCOMPARE(stampe.at(1)->text(), QStringLiteral("Stampa Bolle di consegna"));
    // "Azioni": generic documents only among the two kinds; customer orders with committed quantities.
    QVERIFY(!Apri(TipoDocumento::Preventivo)->findChild<QMenu*>(QStringLiteral("mnuAzioni"))->menuAction()->isVisible());
    QVERIFY(Apri(TipoDocumento::DocGenerico)->findChild<QMenu*>(QStringLiteral("mnuAzioni"))->menuAction()->isVisible());
    QVERIFY(!Apri(TipoDocumento::OrdineCliente)->findChild<QMenu*>(QStringLiteral("mnuAzioni"))->menuAction()->isVisible());
    OpzioniProgramma.GestireQuantitaImpegnata = true;
    QVERIFY(Apri(TipoDocumento::OrdineCliente)->findChild<QMenu*>(QStringLiteral("mnuAzioni"))->menuAction()->isVisible());
    QVERIFY(Apri(TipoDocumento::Fattura)->cmdRicBanc);
    QVERIFY(!Apri(TipoDocumento::Ddt)->cmdRicBanc);
}

// The bank receipts of invoices: the paper receipt of the current one, and the list or file.
void TestFrmBrDocumenti::ricevuteBancarie()
{
    Ditta d;
    d.Documento(TipoDocumento::Fattura, 2024, 1, d.rossi);
    auto f = Apri(TipoDocumento::Fattura);
    QStringList aperte;
    GestoreFinestre<QDialog> gestore([&](QDialog& w, const bool&) { aperte << w.objectName(); });
    f->cmdRicBanc->click();
    f->findChild<QAction*>(QStringLiteral("mnuStampeRiBa"))->trigger();
    QCOMPARE(aperte, QStringList({"frmStampaRiBa", "frmEleRiBa"}));
    QCOMPARE(StackParametri::Numero(), 0);
    QVERIFY(d.amb.messaggi.Testi().isEmpty());
}

void TestFrmBrDocumenti::nonDisponibile_data()
{
    QTest::addColumn<TipoDocumento>("tipo");
    QTest::addColumn<QString>("comando");
    QTest::newRow("aggiungi fatt. acc.") << TipoDocumento::FatturaAcc << "cmdIns";
    QTest::newRow("stampa fatt. acc.") << TipoDocumento::FatturaAcc << "cmdStampa";
    QTest::newRow("stampa preventivo") << TipoDocumento::Preventivo << "cmdStampa";
    QTest::newRow("elenco preventivi") << TipoDocumento::Preventivo << "mnuStampe";
}

void TestFrmBrDocumenti::nonDisponibile()
{
    QFETCH(TipoDocumento, tipo);
    QFETCH(QString, comando);
    Ditta d;
    d.Documento(tipo, 2024, 1, d.rossi);
    auto f = Apri(tipo);
    if (comando.startsWith(u"mnu"))
        f->findChild<QMenu*>(comando)->actions().first()->trigger();
    else
        f->findChild<QPushButton*>(comando)->click();
    QCOMPARE(d.amb.messaggi.Testi(), QStringList{RegistroFinestre::TestoNonDisponibile()});
    QCOMPARE(StackParametri::Numero(), 0);
}

void TestFrmBrDocumenti::diritti()
{
    Ditta d;
    d.Documento(TipoDocumento::Preventivo, 2024, 1, d.rossi);
    OpzioniProgramma.ControlloAccessi = true;
    UtenteProgramma u;
    u.Utente = QStringLiteral("MARIO");
    UtenteCorrente = u;
    auto f = Apri(TipoDocumento::Preventivo);
    int aperte = 0;
    GestoreFinestre<QDialog> gestore([&](QDialog&, const bool&) { ++aperte; });
    f->cmdIns_Click();
    QVERIFY(d.amb.messaggi.Testi().join(QLatin1Char(' ')).contains(QStringLiteral("non ha il permesso")));
    d.amb.messaggi.Pulisci();
    f->cmdVar_Click();
    QVERIFY(d.amb.messaggi.Testi().join(QLatin1Char(' ')).contains(QStringLiteral("non ha il permesso")));
    QCOMPARE(aperte, 0);
    QCOMPARE(StackParametri::Numero(), 0);
}

void TestFrmBrDocumenti::aggiuntaDalBrowse_data()
{
    QTest::addColumn<QString>("anno");
    QTest::addColumn<QString>("avviso");
    QTest::newRow("elenco intero") << "" << "";
    QTest::newRow("selezione che lo esclude")
        << "2023" << QStringLiteral("Non è possibile visualizzare il preventivo appena aggiunto: probabilmente avete chiesto di "
                                    "visualizzarne solo alcuni mediante il pulsante SELEZIONA.");
}

void TestFrmBrDocumenti::aggiuntaDalBrowse()
{
    QFETCH(QString, anno);
    QFETCH(QString, avviso);
    Ditta d;
    datiprova::IVA(22, QStringLiteral("Iva 22%"), 22.0);
    DatiSessione.DataDiLavoro = QDate(2024, 5, 10);
    d.Documento(TipoDocumento::Preventivo, 2023, 4, d.bianchi);
    auto f = Apri(TipoDocumento::Preventivo);
    if (!anno.isEmpty()) {
        f->txtAnno->setText(anno);
        f->cmdSeleziona_Click();
    }
    using M = documenti::ModelloRigheDocumento;
    GestoreFinestre<frmRigheDocumenti> righe([](frmRigheDocumenti& r, const bool&) {
        M& m = r.Modello();
        m.setData(m.index(0, M::ColDescrizione), QStringLiteral("Riga"));
        m.setData(m.index(0, M::ColQuantita), QStringLiteral("1"));
        m.setData(m.index(0, M::ColPrezzo), QStringLiteral("10"));
        m.setData(m.index(0, M::ColIVA), QStringLiteral("22"));
        r.accept();
    });
    GestoreFinestre<frmEditPreventivi> edit([](frmEditPreventivi& e, const bool&) {
        e.txtCliente->setText(QStringLiteral("ROSSI"));
        e.CercaCliente();
        e.cmdRighe_Click();
        e.cmdOk->click();
    });
    f->cmdIns_Click();
    QCOMPARE(edit.aperte, 1);
    QCOMPARE(d.amb.messaggi.Ultimo(), avviso);
    f->Modello()->CaricaTutto();
    if (anno.isEmpty()) {
        QCOMPARE(Numeri(*f), (QStringList{"2024/1", "2023/4"}));
        QCOMPARE(f->RigaCorrente(), 0);
    } else {
        QCOMPARE(Numeri(*f), QStringList{"2023/4"});
    }
    QCOMPARE(StackParametri::Numero(), 0);
}

QTEST_MAIN(TestFrmBrDocumenti)
#include "tst_frmBrDocumenti.moc"

// "&Elimina" asks; Yes deletes the current document and the next one becomes current, No
// leaves the list as it was.
void TestFrmBrDocumenti::eliminaDalBrowse_data()
{
    QTest::addColumn<TipoDocumento>("tipo");
    QTest::addColumn<bool>("si");
    QTest::addColumn<QStringList>("dopo");
    QTest::addColumn<QString>("domanda");
    QTest::newRow("preventivo, sì") << TipoDocumento::Preventivo << true << QStringList{"2024/3", "2024/1"}
                                    << "Sei sicuro di voler eliminare questo preventivo ?";
    QTest::newRow("generico, no") << TipoDocumento::DocGenerico << false << QStringList{"2024/3", "2024/2", "2024/1"}
                                  << "Sei sicuro di voler eliminare questo documento generico ?";
    QTest::newRow("fattura, sì") << TipoDocumento::Fattura << true << QStringList{"2024/3", "2024/1"}
                                 << "Sei sicuro di voler eliminare questa fattura?";
}

void TestFrmBrDocumenti::eliminaDalBrowse()
{
    QFETCH(TipoDocumento, tipo);
    QFETCH(bool, si);
    QFETCH(QStringList, dopo);
    QFETCH(QString, domanda);
    Ditta d;
    for (int n = 1; n <= 3; ++n)
        d.Documento(tipo, 2024, n, d.rossi);
    auto f = Apri(tipo);
    f->DBGrid1->setCurrentIndex(f->DBGrid1->model()->index(1, 0));
    d.amb.messaggi.risposte = {si};
    f->cmdDel->click();
    QCOMPARE(d.amb.messaggi.Testi(), QStringList{domanda});
    QCOMPARE(Numeri(*f), dopo);
    QCOMPARE(f->RigaCorrente(), 1);
    QCOMPARE(StackParametri::Numero(), 0);
}

// "&Stampa" on an invoice whose style prints nothing: marked printed, nothing asked.
void TestFrmBrDocumenti::stampaDalBrowse()
{
    Ditta d;
    const qint64 id = d.Documento(TipoDocumento::Fattura, 2024, 1, d.rossi);
    OpzioniProgramma.Fatturazione.TipoModulo = 2;
    OpzioniProgramma.CriterioScaricoFattura = 1;
    auto f = Apri(TipoDocumento::Fattura);
    f->cmdStampa->click();
    QVERIFY(d.amb.messaggi.Testi().isEmpty());
    QCOMPARE(modDatabase::Db().Valore(QStringLiteral("SELECT Stampato FROM TestataFatture WHERE IdDocumento = ?"), {id}).toString(),
             QStringLiteral("S"));
}

// The range command: the dialog for a kind that can print, then the whole list on the last
// document printed; the notice before any dialog for a kind whose renderer comes later.
void TestFrmBrDocumenti::intervalloDalMenu_data()
{
    QTest::addColumn<TipoDocumento>("tipo");
    QTest::addColumn<int>("stile");
    QTest::addColumn<int>("dialoghi");
    QTest::addColumn<int>("segnati");
    QTest::newRow("fatture") << TipoDocumento::Fattura << 2 << 1 << 2;
    QTest::newRow("d.d.t. stile che non stampa") << TipoDocumento::Ddt << 2 << 1 << 2;
    QTest::newRow("fatture accompagnatorie con riquadri") << TipoDocumento::FatturaAcc << 4 << 0 << 0;
}

void TestFrmBrDocumenti::intervalloDalMenu()
{
    QFETCH(TipoDocumento, tipo);
    QFETCH(int, stile);
    QFETCH(int, dialoghi);
    QFETCH(int, segnati);
    Ditta d;
    for (int n = 1; n <= 4; ++n)
        d.Documento(tipo, 2024, n, d.rossi);
    (OpzioniProgramma.*(TipiDocumento::Di(tipo).opzioni)).TipoModulo = qint16(stile);
    auto f = Apri(tipo);
    GestoreFinestre<frmStampaFatture> dialogo([](frmStampaFatture& w, const bool&) {
        w.txtNumeroIni->setText(QStringLiteral("2"));
        w.txtAnnoIni->setText(QStringLiteral("2024"));
        w.txtNumeroFin->setText(QStringLiteral("3"));
        w.txtAnnoFin->setText(QStringLiteral("2024"));
        w.cmdOk->click();
    });
    f->findChild<QAction*>(QStringLiteral("mnuStampaIntervallo"))->trigger();
    QCOMPARE(dialogo.aperte, dialoghi);
    QCOMPARE(modDatabase::Db().Valore(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Stampato = 'S'").arg(documenti::TabellaTestata(tipo))).toInt(),
             segnati);
    QCOMPARE(StackParametri::Numero(), 0);
    if (dialoghi == 0) {
        QCOMPARE(d.amb.messaggi.Testi(), QStringList{RegistroFinestre::TestoNonDisponibile()});
        return;
    }
    QVERIFY(d.amb.messaggi.Testi().isEmpty());
    QCOMPARE(Numeri(*f), (QStringList{"2024/4", "2024/3", "2024/2", "2024/1"}));
    QCOMPARE(f->RigaCorrente(), 1);
}
