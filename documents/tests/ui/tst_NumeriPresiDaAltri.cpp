// Several users adding documents at once, in the windows of invoices, accompanying invoices,
// delivery notes, quotes, generic documents and customer orders. The number a window proposed
// (and for an invoice its VAT progressive), saved meanwhile by another user or by the deferred
// invoicing, is proposed again: the document is saved with the next free ones and the user told
// which. A number or progressive the user typed and someone else saved is refused, nothing is
// written and the window keeps what was typed. Another user saves either before the OK (the
// checks find it) or while the OK asks a question after them (the save finds it).
#include <QtTest>

#include <QLineEdit>
#include <QPushButton>

#include "DatiProva.h"
#include "FinestreDocumenti.h"
#include "FinestreModali.h"
#include "core/StackParametri.h"
#include "core/modOpzioni.h"
#include "core/ui/DateGiornoUD.h"
#include "documents/FatturazioneDdt.h"
#include "documents/frmEditBolle.h"
#include "documents/frmEditFattAcc.h"
#include "documents/frmEditFatture.h"
#include "documents/frmEditOrdCli.h"
#include "documents/frmEditPreventivi.h"
#include "documents/tests/DittaFatture.h"

using finestredocumenti::Apri;
using finestredocumenti::Editor;

namespace {

// The user at the screen: every question answered Yes, every text kept; while the question
// starting with `alla` is shown, another user does `altro`.
class Utente : public Messaggi::Gestore {
public:
    Utente() : m_prima(Messaggi::ImpostaGestore(this)) {}
    ~Utente() override { Messaggi::ImpostaGestore(m_prima); }
    QStringList testi;
    QList<Messaggi::Tipo> tipi;  // of each text
    QString alla;
    std::function<void()> altro;
    bool Mostra(Messaggi::Tipo tipo, const QString& testo) override
    {
        testi << testo;
        tipi << tipo;
        if (altro && !alla.isEmpty() && testo.startsWith(alla))
            std::exchange(altro, nullptr)();
        return true;
    }
    [[noreturn]] void Termina(int codice) override { throw Messaggi::ProgrammaTerminato(codice); }

private:
    Messaggi::Gestore* m_prima;
};

enum class Altro { Finestra, FinestraDigitata, Fatturazione };
enum class Quando { AlControllo, AlSalvataggio };

// The invoice firm with a second client, AZZURRI, whose delivery note of 5 March waits to be
// invoiced.
struct DittaN : Ditta {
    qint32 azzurri = 0;
    DittaN()
    {
        c().Esegui(QStringLiteral("INSERT INTO CliFor (nomeAbituale, RagioneSociale1, ClienteOFornitore) VALUES ('AZZURRI', 'AZZURRI', 'C')"));
        azzurri = qint32(c().UltimoId());
        ctx.Sessione.DataDiLavoro = QDate(2024, 3, 15);
        ctx.Opzioni.InserimentiMultipli = false;
        Documento b;
        b.Tipo = TipoDocumento::Ddt;
        b.Numero = 1;
        b.Data = QDate(2024, 3, 5);
        b.IdClifor = azzurri;
        b.Voci = {Riga("40", 22, 2)};
        b.Bolla.FatturareDDT = true;
        b.Trasporto.idDestinazione = qint32(azzurri);
        QVERIFY(modErroriCondivisione::EseguiSenzaDomande(c(), [&](Scrittura& s) { b.Scrivi(s, ctx); }));
    }
    // The deferred invoicing of the first half of March.
    void Fatturazione()
    {
        DomandePolitica si(true);
        Esiti esiti;
        const std::optional<FatturazioneDdt::Richiesta> r = FatturazioneDdt::Controlla(
            ctx, {QStringLiteral("01/03/2024"), QStringLiteral("15/03/2024"), QStringLiteral("15/03/2024"), false, false}, si, esiti);
        QVERIFY(r);
        const FatturazioneDdt::Risultato fatto = FatturazioneDdt::Esegui(
            ctx, *r, FatturazioneDdt::Clienti(c(), *r),
            [this](const modErroriCondivisione::Operazione& op) { return modErroriCondivisione::EseguiSenzaDomande(c(), op); });
        QCOMPARE(fatto.Fatture, 1);
    }
};

// Client, destination (an accompanying invoice), one row and the journal proposed.
void Compila(frmEditFatture& f)
{
    f.txtCliente->setText(QStringLiteral("ROSSI"));
    f.CercaCliente();
    if (auto* acc = qobject_cast<frmEditFattAcc*>(&f)) {
        acc->txtDestinazione->clear();
        acc->CercaDestinazione();
    }
    Editor righe({{"Viti", "2", "50", "22"}});
    f.cmdRighe_Click();
    f.ProponiGiornale();
}

std::unique_ptr<frmEditFatture> ApriFattura(TipoDocumento tipo)
{
    if (tipo == TipoDocumento::FatturaAcc)
        return Apri<frmEditFattAcc>("frmEditFattAcc");
    return Apri<frmEditFatture>("frmEditFatture");
}

// A firm of 2014 whose document 1 of the kind is of 20 March: one of 10 March numbered after it
// asks whether number and date may be in conflict.
struct DittaB {
    AmbienteTest amb;
    explicit DittaB(TipoDocumento tipo)
    {
        amb.EntraInDitta(QStringLiteral("Bolle"));
        modDatabase::ApriDatabase();
        OpzioniProgramma = modOpzioni::OpzioniPredefinite();
        OpzioniProgramma.InserimentiMultipli = false;
        DatiSessione.DataDiLavoro = QDate(2014, 3, 10);
        datiprova::IVA(22, QStringLiteral("Iva 22%"), 22.0);
        const qint64 rossi = datiprova::CliFor(QStringLiteral("ROSSI"));
        QVariantMap primo{{QStringLiteral("Anno"), 2014},
                          {QStringLiteral("Numero"), 1},
                          {QStringLiteral("Data"), QStringLiteral("2014-03-20")},
                          {QStringLiteral("IdClifor"), rossi}};
        if (tipo == TipoDocumento::Ddt) {
            primo.insert(QStringLiteral("LetteraDopoNumero"), QString());
            primo.insert(QStringLiteral("idDestinazione"), rossi);
        }
        datiprova::Inserisci(documenti::TabellaTestata(tipo), primo);
        modDatabase::Db().Esegui(QStringLiteral("INSERT INTO ProgrDocumenti (Anno, TipoDocumento, Progressivo) VALUES (2014, ?, 1)"),
                                 {documenti::Codice(tipo)});
    }
};

std::unique_ptr<FinestraTestataDocumento<modDocumenti::Documento>> ApriDocumento(TipoDocumento tipo)
{
    switch (tipo) {
    case TipoDocumento::Ddt: return Apri<frmEditBolle>("frmEditBolle");
    case TipoDocumento::OrdineCliente: return Apri<frmEditOrdCli>("frmEditOrdCli");
    default:
        // One window for quotes and generic documents: its kind first.
        StackParametri::Push(documenti::Codice(tipo));
        return Apri<frmEditPreventivi>("frmEditPreventivi");
    }
}

void Compila(FinestraTestataDocumento<modDocumenti::Documento>& f)
{
    f.txtCliente->setText(QStringLiteral("ROSSI"));
    f.CercaCliente();
    if (auto* bolla = qobject_cast<frmEditBolle*>(&f)) {
        bolla->txtDestinazione->clear();
        bolla->CercaDestinazione();
    }
    Editor righe;
    f.cmdRighe_Click();
}

QList<QVariantList> Righe(const QString& sql) { return modDatabase::Db().Righe(sql); }

}  // namespace

Q_DECLARE_METATYPE(Altro)
Q_DECLARE_METATYPE(Quando)

class TestNumeriPresiDaAltri : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(); }
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }
    void fattura_data();
    void fattura();
    void documento_data();
    void documento();
};

void TestNumeriPresiDaAltri::fattura_data()
{
    QTest::addColumn<TipoDocumento>("tipo");
    QTest::addColumn<Altro>("altro");
    QTest::addColumn<Quando>("quando");
    QTest::addColumn<QString>("numero");       // typed into the second window; empty: as proposed
    QTest::addColumn<QString>("progressivo");  // likewise
    QTest::addColumn<QList<int>>("salvata");   // number and progressive it was saved with; empty: refused
    QTest::addColumn<QString>("testo");        // the notice after the save, or the refusal

    const auto F = TipoDocumento::Fattura;
    const auto FA = TipoDocumento::FatturaAcc;
    const auto controllo = Quando::AlControllo;
    const auto salvataggio = Quando::AlSalvataggio;
    const QString entrambi = QStringLiteral("Il numero e il progressivo I.V.A. proposti erano già stati usati: la fattura è stata "
                                            "memorizzata con il n. 2 e il progressivo I.V.A. n. 2");
    const QList<int> dueDue{2, 2};
    QTest::newRow("altra finestra, al controllo") << F << Altro::Finestra << controllo << "" << "" << dueDue << entrambi;
    QTest::newRow("altra finestra, al salvataggio") << F << Altro::Finestra << salvataggio << "" << "" << dueDue << entrambi;
    QTest::newRow("fatturazione differita, al controllo") << F << Altro::Fatturazione << controllo << "" << "" << dueDue << entrambi;
    QTest::newRow("fatturazione differita, al salvataggio") << F << Altro::Fatturazione << salvataggio << "" << "" << dueDue << entrambi;
    // Only what was proposed moves: a free typed number stays.
    const QString progressivo = QStringLiteral("Il progressivo I.V.A. proposto era già stato usato: la fattura è stata memorizzata "
                                               "con il progressivo I.V.A. n. 2");
    QTest::newRow("numero digitato libero, al controllo") << F << Altro::Finestra << controllo << "7" << "" << QList<int>{7, 2} << progressivo;
    QTest::newRow("numero digitato libero, al salvataggio")
        << F << Altro::Finestra << salvataggio << "7" << "" << QList<int>{7, 2} << progressivo;
    // Typed by both users: refused.
    const QString numero = QStringLiteral("Numero già registrato");
    const QString registrato = RegistrazioneIVA::TestoProgressivoRegistrato();
    QTest::newRow("numero digitato, al controllo") << F << Altro::FinestraDigitata << controllo << "3" << "" << QList<int>{} << numero;
    QTest::newRow("numero digitato, al salvataggio") << F << Altro::FinestraDigitata << salvataggio << "3" << "" << QList<int>{} << numero;
    QTest::newRow("progressivo digitato, al controllo")
        << F << Altro::FinestraDigitata << controllo << "" << "3" << QList<int>{} << registrato;
    QTest::newRow("progressivo digitato, al salvataggio")
        << F << Altro::FinestraDigitata << salvataggio << "" << "3" << QList<int>{} << registrato;
    // The accompanying invoice.
    const QString accompagnatoria = QStringLiteral("Il numero e il progressivo I.V.A. proposti erano già stati usati: la fattura "
                                                   "accompagnatoria è stata memorizzata con il n. 2 e il progressivo I.V.A. n. 2");
    QTest::newRow("accompagnatoria, al controllo") << FA << Altro::Finestra << controllo << "" << "" << dueDue << accompagnatoria;
    QTest::newRow("accompagnatoria, al salvataggio") << FA << Altro::Finestra << salvataggio << "" << "" << dueDue << accompagnatoria;
    QTest::newRow("accompagnatoria, numero digitato, al salvataggio")
        << FA << Altro::FinestraDigitata << salvataggio << "3" << "" << QList<int>{} << numero;
}

// Two windows opened together propose the same number and progressive; the second one's OK
// comes after the other user saved.
void TestNumeriPresiDaAltri::fattura()
{
    QFETCH(TipoDocumento, tipo);
    QFETCH(Altro, altro);
    QFETCH(Quando, quando);
    QFETCH(QString, numero);
    QFETCH(QString, progressivo);
    QFETCH(QList<int>, salvata);
    QFETCH(QString, testo);
    DittaN d;
    Utente utente;
    auto a = ApriFattura(tipo);
    auto b = ApriFattura(tipo);
    for (frmEditFatture* f : {a.get(), b.get()}) {
        QCOMPARE(f->txtNumero->text(), QStringLiteral("1"));
        QCOMPARE(f->txtProgrIVA->text(), QStringLiteral("1"));
        Compila(*f);
    }
    if (altro == Altro::FinestraDigitata) {
        a->txtNumero->setText(QStringLiteral("3"));
        a->txtProgrIVA->setText(QStringLiteral("3"));
    }
    if (!numero.isEmpty())
        b->txtNumero->setText(numero);
    if (!progressivo.isEmpty())
        b->txtProgrIVA->setText(progressivo);
    const QString tabella = documenti::TabellaTestata(tipo);
    const auto salvaAltro = [&] {
        if (altro == Altro::Fatturazione) {
            d.Fatturazione();
        } else {
            a->cmdOk->click();
            QCOMPARE(a->result(), int(QDialog::Accepted));
        }
    };
    if (quando == Quando::AlControllo) {
        salvaAltro();
    } else {
        // Asked once the number and progressive were checked.
        d.ctx.Sessione.UltimaStampaVendite = QDate(2024, 12, 31);
        utente.alla = QStringLiteral("Il registro I.V.A. vendite è già stato stampato");
        utente.altro = salvaAltro;
    }
    const qint32 altri = d.Conta(tabella) + (quando == Quando::AlSalvataggio);
    utente.testi.clear();
    utente.tipi.clear();
    b->cmdOk->click();
    QVERIFY(!utente.altro);
    if (salvata.isEmpty()) {
        QCOMPARE(utente.testi.filter(testo).size(), 1);
        QVERIFY(b->result() != QDialog::Accepted);
        QCOMPARE(d.Conta(tabella), altri);
        QCOMPARE(d.Conta(QStringLiteral("PrimanotaDocumenti")), altri);
        // What was typed is still there.
        QCOMPARE(b->txtNumero->text(), numero.isEmpty() ? QStringLiteral("1") : numero);
        QCOMPARE(b->txtProgrIVA->text(), progressivo.isEmpty() ? QStringLiteral("1") : progressivo);
        return;
    }
    QCOMPARE(b->result(), int(QDialog::Accepted));
    QCOMPARE(utente.testi.count(testo), 1);
    QCOMPARE(utente.testi.last(), testo);
    // Saved under another number: told as news, without a warning.
    QCOMPARE(utente.tipi.last(), Messaggi::Tipo::Notifica);
    const qint64 id = b->property("idUltimoSalvato").toLongLong();
    QCOMPARE(d.Valore(QStringLiteral("SELECT Numero FROM %1 WHERE IdDocumento = ?").arg(tabella), {id}).toInt(), salvata.at(0));
    QCOMPARE(d.Valore(QStringLiteral("SELECT progrIVA FROM PrimanotaDocumenti WHERE IdDocumento = ? AND CreatoDa = ?"),
                      {id, documenti::Codice(tipo)})
                 .toInt(),
             salvata.at(1));
    QCOMPARE(b->txtNumero->text(), QString::number(salvata.at(0)));
    QCOMPARE(b->txtProgrIVA->text(), QString::number(salvata.at(1)));
    // Each number and progressive once.
    QCOMPARE(d.Valore(QStringLiteral("SELECT COUNT(DISTINCT progrIVA) = COUNT(*) FROM PrimanotaDocumenti")).toInt(), 1);
    QCOMPARE(d.Valore(QStringLiteral("SELECT COUNT(DISTINCT Numero) = COUNT(*) FROM %1").arg(tabella)).toInt(), 1);
}

void TestNumeriPresiDaAltri::documento_data()
{
    QTest::addColumn<TipoDocumento>("tipo");
    QTest::addColumn<Quando>("quando");
    QTest::addColumn<bool>("digitato");  // both windows typed 5
    QTest::addColumn<int>("salvata");    // 0: refused
    QTest::addColumn<QString>("testo");
    const auto notizia = [](const char* documento, const char* memorizzato) {
        return QStringLiteral("Il numero proposto era già stato usato: %1 è stato %2 con il n. 3")
            .arg(QString::fromUtf8(documento), QString::fromUtf8(memorizzato));
    };
    const QString bolla = notizia("il documento di trasporto", "memorizzato");
    const auto B = TipoDocumento::Ddt;
    QTest::newRow("bolla proposta, al controllo") << B << Quando::AlControllo << false << 3 << bolla;
    QTest::newRow("bolla proposta, al salvataggio") << B << Quando::AlSalvataggio << false << 3 << bolla;
    QTest::newRow("bolla digitata, al controllo") << B << Quando::AlControllo << true << 0 << "Numero già registrato";
    QTest::newRow("bolla digitata, al salvataggio") << B << Quando::AlSalvataggio << true << 0 << "Numero già registrato";
    for (const TipoDocumento t : {TipoDocumento::Preventivo, TipoDocumento::DocGenerico, TipoDocumento::OrdineCliente}) {
        const QByteArray n = documenti::Codice(t).toLatin1();
        const QString testo = modDocumenti::TestoNumeroRiproposto(t, 3);
        QTest::addRow("%s proposto, al salvataggio", n.constData()) << t << Quando::AlSalvataggio << false << 3 << testo;
        QTest::addRow("%s digitato, al salvataggio", n.constData()) << t << Quando::AlSalvataggio << true << 0 << "Numero già registrato";
    }
}

void TestNumeriPresiDaAltri::documento()
{
    QFETCH(TipoDocumento, tipo);
    QFETCH(Quando, quando);
    QFETCH(bool, digitato);
    QFETCH(int, salvata);
    QFETCH(QString, testo);
    DittaB d(tipo);
    Utente utente;
    auto a = ApriDocumento(tipo);
    auto b = ApriDocumento(tipo);
    for (FinestraTestataDocumento<modDocumenti::Documento>* f : {a.get(), b.get()}) {
        QCOMPARE(f->txtNumero->text(), QStringLiteral("2"));
        Compila(*f);
        if (digitato)
            f->txtNumero->setText(QStringLiteral("5"));
    }
    const auto salvaAltro = [&] {
        a->cmdOk->click();
        QCOMPARE(a->result(), int(QDialog::Accepted));
    };
    if (quando == Quando::AlControllo) {
        salvaAltro();
    } else {
        // Document 1 is of a later date: asked once the number was checked.
        utente.alla = QStringLiteral("Il numero e la data ");
        utente.altro = salvaAltro;
    }
    utente.testi.clear();
    utente.tipi.clear();
    b->cmdOk->click();
    QVERIFY(!utente.altro);
    const QList<QVariantList> numeri =
        Righe(QStringLiteral("SELECT Numero FROM %1 ORDER BY Numero").arg(documenti::TabellaTestata(tipo)));
    if (salvata == 0) {
        QCOMPARE(utente.testi.count(testo), 1);
        QVERIFY(b->result() != QDialog::Accepted);
        QCOMPARE(numeri, (QList<QVariantList>{{1}, {5}}));
        QCOMPARE(b->txtNumero->text(), QStringLiteral("5"));
        return;
    }
    QCOMPARE(b->result(), int(QDialog::Accepted));
    QCOMPARE(utente.testi.count(testo), 1);
    QCOMPARE(utente.testi.last(), testo);
    // Saved under another number: told as news, without a warning.
    QCOMPARE(utente.tipi.last(), Messaggi::Tipo::Notifica);
    QCOMPARE(numeri, (QList<QVariantList>{{1}, {2}, {salvata}}));
    QCOMPARE(b->txtNumero->text(), QString::number(salvata));
    QCOMPARE(modDatabase::Db().Valore(QStringLiteral("SELECT Progressivo FROM ProgrDocumenti WHERE Anno = 2014 AND TipoDocumento = ?"),
                                      {documenti::Codice(tipo)})
                 .toInt(),
             salvata);
}

QTEST_MAIN(TestNumeriPresiDaAltri)
#include "tst_NumeriPresiDaAltri.moc"
