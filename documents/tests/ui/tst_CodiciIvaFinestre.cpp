// A document window whose rows were computed on a VAT code another user changed before the OK:
// the OK says so and writes nothing, the window keeps what was typed; once the rows are opened
// and closed again the document is saved at the code's new rate. A code left as it was saves at
// once. Invoices, credit notes, accompanying invoices, quotes, customer orders and delivery notes.
// The accounting year deleted by another user before the OK refuses an invoice the same way.
#include <QtTest>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "FinestreDocumenti.h"
#include "FinestreModali.h"
#include "core/EsercizioFiscale.h"
#include "core/StackParametri.h"
#include "documents/frmEditBolle.h"
#include "documents/frmEditFattAcc.h"
#include "documents/frmEditFatture.h"
#include "documents/frmEditOrdCli.h"
#include "documents/frmEditPreventivi.h"
#include "documents/tests/DittaCodiceNuovo.h"

using finestredocumenti::Apri;
using finestredocumenti::Editor;

namespace {

enum class Genere { Fattura, Nota, Accompagnatoria, Preventivo, Ordine, Bolla };

TipoDocumento Tipo(Genere g)
{
    switch (g) {
    case Genere::Fattura:
    case Genere::Nota: return TipoDocumento::Fattura;
    case Genere::Accompagnatoria: return TipoDocumento::FatturaAcc;
    case Genere::Preventivo: return TipoDocumento::Preventivo;
    case Genere::Ordine: return TipoDocumento::OrdineCliente;
    case Genere::Bolla: return TipoDocumento::Ddt;
    }
    return TipoDocumento::Preventivo;
}

// The window of the kind, with the client (and destination) chosen.
std::unique_ptr<QDialog> ApriCompilata(Genere g)
{
    if (g == Genere::Fattura || g == Genere::Nota || g == Genere::Accompagnatoria) {
        std::unique_ptr<frmEditFatture> f = g == Genere::Accompagnatoria ? std::unique_ptr<frmEditFatture>(Apri<frmEditFattAcc>("frmEditFattAcc"))
                                                                         : Apri<frmEditFatture>("frmEditFatture");
        if (g == Genere::Nota)
            f->optNotaCredito->click();
        f->txtCliente->setText(QStringLiteral("ROSSI"));
        f->CercaCliente();
        if (auto* acc = qobject_cast<frmEditFattAcc*>(f.get())) {
            acc->txtDestinazione->clear();
            acc->CercaDestinazione();
        }
        return f;
    }
    std::unique_ptr<FinestraTestataDocumento<modDocumenti::Documento>> f;
    if (g == Genere::Bolla) {
        f = Apri<frmEditBolle>("frmEditBolle");
    } else if (g == Genere::Ordine) {
        f = Apri<frmEditOrdCli>("frmEditOrdCli");
    } else {
        StackParametri::Push(documenti::Codice(TipoDocumento::Preventivo));
        f = Apri<frmEditPreventivi>("frmEditPreventivi");
    }
    f->txtCliente->setText(QStringLiteral("ROSSI"));
    f->CercaCliente();
    if (auto* bolla = qobject_cast<frmEditBolle*>(f.get())) {
        bolla->txtDestinazione->clear();
        bolla->CercaDestinazione();
    }
    return f;
}

// One row of 100,00 on code 30 typed into the rows editor (again when the rows are there).
void Righe(QDialog& f)
{
    Editor righe({{"Viti", "1", "100", "30"}});
    if (auto* fattura = qobject_cast<frmEditFatture*>(&f)) {
        fattura->cmdRighe_Click();
        fattura->ProponiGiornale();
    } else {
        static_cast<FinestraTestataDocumento<modDocumenti::Documento>&>(f).cmdRighe_Click();
    }
}

QPushButton* Ok(QDialog& f) { return f.findChild<QPushButton*>(QStringLiteral("cmdOk")); }

}  // namespace

Q_DECLARE_METATYPE(Genere)

class TestCodiciIvaFinestre : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(); }
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }
    void codiceCambiatoPrimaDellOk_data();
    void codiceCambiatoPrimaDellOk();
    void giornaleDopoIlRifiuto_data();
    void giornaleDopoIlRifiuto();
    void esercizioEliminatoPrimaDellOk_data();
    void esercizioEliminatoPrimaDellOk();
};

void TestCodiciIvaFinestre::codiceCambiatoPrimaDellOk_data()
{
    QTest::addColumn<Genere>("genere");
    QTest::addColumn<bool>("cambiato");
    const QList<std::pair<const char*, Genere>> generi = {
        {"fattura", Genere::Fattura},     {"nota di accredito", Genere::Nota}, {"fattura accompagnatoria", Genere::Accompagnatoria},
        {"preventivo", Genere::Preventivo}, {"ordine cliente", Genere::Ordine}, {"documento di trasporto", Genere::Bolla}};
    for (const auto& [nome, g] : generi) {
        QTest::addRow("%s, codice cambiato", nome) << g << true;
        QTest::addRow("%s, codice invariato", nome) << g << false;
    }
}

void TestCodiciIvaFinestre::codiceCambiatoPrimaDellOk()
{
    QFETCH(Genere, genere);
    QFETCH(bool, cambiato);
    DittaCodici d;
    d.ctx.Opzioni.InserimentiMultipli = false;
    // Every question answered Yes.
    GestoreTest& utente = d.amb.messaggi;
    utente.risposte = QList<bool>(20, true);
    const std::unique_ptr<QDialog> f = ApriCompilata(genere);
    QVERIFY(f && Ok(*f));
    Righe(*f);
    const QString testata = documenti::TabellaTestata(Tipo(genere));
    const bool conIva = genere != Genere::Bolla;
    const QString iva = QStringLiteral("SELECT ImportoIVA FROM %1").arg(testata);
    if (cambiato) {
        {
            db::Connessione altra(modDatabase::NomeFileDatabase());
            altra.Esegui(QStringLiteral("UPDATE TabellaIVA SET Aliquota = 12 WHERE idTabIVA = 30"));
        }
        const auto prima = d.Tutto();
        utente.mostrati.clear();
        Ok(*f)->click();
        QCOMPARE(utente.Testi().count(modDocumenti::TestoCodiciIvaCambiati()), 1);
        QVERIFY(f->result() != QDialog::Accepted);
        QCOMPARE(d.Tutto(), prima);
        // The rows opened and closed again compute the figures at the new rate.
        Righe(*f);
    }
    Ok(*f)->click();
    QCOMPARE(f->result(), int(QDialog::Accepted));
    QCOMPARE(d.Conta(testata), 1);
    if (conIva)
        QCOMPARE(d.Valore(iva).toDouble(), cambiato ? 12.0 : 10.0);
    if (genere == Genere::Fattura || genere == Genere::Nota || genere == Genere::Accompagnatoria)
        QCOMPARE(Importo::DaDb(d.Valore(QStringLiteral("SELECT SUM(ImportoIVA) FROM PrimanotaIVA"))), I(cambiato ? "12" : "10"));
}

void TestCodiciIvaFinestre::giornaleDopoIlRifiuto_data()
{
    QTest::addColumn<bool>("memorizzata");
    QTest::addColumn<bool>("aperto");
    QTest::newRow("nuova, giornale mai aperto") << false << false;
    QTest::newRow("nuova, giornale aperto") << false << true;
    QTest::newRow("memorizzata") << true << true;
}

// The journal follows the figures after a refused OK: the rows opened again and Enter at
// whatever is asked save every part of the invoice at the code's new rate.
void TestCodiciIvaFinestre::giornaleDopoIlRifiuto()
{
    QFETCH(bool, memorizzata);
    QFETCH(bool, aperto);
    DittaCodici d;
    d.ctx.Opzioni.InserimentiMultipli = false;
    GestoreTest& utente = d.amb.messaggi;
    utente.invio = true;
    std::unique_ptr<QDialog> finestra = ApriCompilata(Genere::Fattura);
    auto* f = qobject_cast<frmEditFatture*>(finestra.get());
    QVERIFY(f);
    {
        Editor righe({{"Viti", "1", "100", "30"}});
        f->cmdRighe_Click();
    }
    if (memorizzata) {
        f->cmdOk->click();
        QCOMPARE(f->result(), int(QDialog::Accepted));
        const qint64 id = f->property("idUltimoSalvato").toLongLong();
        finestra = finestredocumenti::Apri<frmEditFatture>("frmEditFatture", id);
        f = qobject_cast<frmEditFatture*>(finestra.get());
        QVERIFY(f);
        f->txtDescrizione->setText(QStringLiteral("Vendita cambiata"));
    }
    if (aperto)
        f->ProponiGiornale();
    const QString dare = f->txtTotDare->text();
    const int righeGiornale = f->Fattura().Parti.RigheArticolo.size();
    {
        db::Connessione altra(modDatabase::NomeFileDatabase());
        altra.Esegui(QStringLiteral("UPDATE TabellaIVA SET Aliquota = 12 WHERE idTabIVA = 30"));
    }
    utente.mostrati.clear();
    f->cmdOk->click();
    QCOMPARE(utente.Testi(), QStringList{modDocumenti::TestoCodiciIvaCambiati()});
    QVERIFY(f->result() != QDialog::Accepted);
    // The journal as it was before the OK.
    QCOMPARE(f->Fattura().Parti.RigheArticolo.size(), righeGiornale);
    QCOMPARE(f->txtTotDare->text(), dare);
    {
        Editor righe({{"Viti", "1", "100", "30"}});
        f->cmdRighe_Click();
    }
    f->cmdOk->click();
    QCOMPARE(f->result(), int(QDialog::Accepted));
    // 100,00 at 12 %: header, VAT row, due date and journal at 112,00.
    QCOMPARE(d.Valore(QStringLiteral("SELECT ImportoIVA FROM TestataFatture")).toDouble(), 12.0);
    QCOMPARE(Importo::DaDb(d.Valore(QStringLiteral("SELECT SUM(ImportoIVA) FROM PrimanotaIVA"))), I("12"));
    QCOMPARE(Importo::DaDb(d.Valore(QStringLiteral("SELECT SUM(Importo) FROM PrimanotaMovimenti"))), I("112"));
    QCOMPARE(d.Lati(d.Valore(QStringLiteral("SELECT idPrimanota FROM PrimanotaDocumenti")).toInt()), std::make_pair(I("112"), I("112")));
}

void TestCodiciIvaFinestre::esercizioEliminatoPrimaDellOk_data()
{
    QTest::addColumn<Genere>("genere");
    QTest::addColumn<bool>("rifiutato");
    const QList<std::pair<const char*, Genere>> generi = {
        {"fattura", Genere::Fattura},     {"nota di accredito", Genere::Nota}, {"fattura accompagnatoria", Genere::Accompagnatoria},
        {"preventivo", Genere::Preventivo}, {"ordine cliente", Genere::Ordine}, {"documento di trasporto", Genere::Bolla}};
    for (const auto& [nome, g] : generi)
        QTest::addRow("%s", nome) << g << (g == Genere::Fattura || g == Genere::Nota || g == Genere::Accompagnatoria);
}

// The invoice's OK says its date has no accounting year any more, writes nothing and stays open
// with what was typed; the kinds that register nothing are saved.
void TestCodiciIvaFinestre::esercizioEliminatoPrimaDellOk()
{
    QFETCH(Genere, genere);
    QFETCH(bool, rifiutato);
    DittaCodici d;
    d.ctx.Opzioni.InserimentiMultipli = false;
    GestoreTest& utente = d.amb.messaggi;
    utente.risposte = QList<bool>(20, true);
    const std::unique_ptr<QDialog> f = ApriCompilata(genere);
    QVERIFY(f && Ok(*f));
    Righe(*f);
    {
        db::Connessione altra(modDatabase::NomeFileDatabase());
        altra.Esegui(QStringLiteral("DELETE FROM EserciziContabili WHERE Anno = 2024"));
    }
    const auto prima = d.Tutto();
    utente.mostrati.clear();
    Ok(*f)->click();
    const QString testata = documenti::TabellaTestata(Tipo(genere));
    if (!rifiutato) {
        QCOMPARE(f->result(), int(QDialog::Accepted));
        QCOMPARE(d.Conta(testata), 1);
        return;
    }
    // A credit note first tells it found no invoice to reduce.
    QCOMPARE(utente.Testi().count(EsercizioFiscale::TestoDataSenzaEsercizio(QDate(2024, 3, 15))), 1);
    QCOMPARE(utente.Testi().constLast(), EsercizioFiscale::TestoDataSenzaEsercizio(QDate(2024, 3, 15)));
    QVERIFY(f->result() != QDialog::Accepted);
    QCOMPARE(d.Tutto(), prima);
}

QTEST_MAIN(TestCodiciIvaFinestre)
#include "tst_CodiciIvaFinestre.moc"
