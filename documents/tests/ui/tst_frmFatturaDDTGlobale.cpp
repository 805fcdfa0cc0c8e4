// The batch invoicing window and the invoice browse's command that opens it: defaults, a refusal
// keeping the window open, a run closing it with its count, and the browse showing every invoice
// afterwards; the command refused without the right to add invoices.
#include <QtTest>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

#include "CondizioniDisco.h"
#include "FinestreModali.h"
#include "core/modFileIni.h"
#include "core/ui/DateGiornoMeseUD.h"
#include "core/ui/RegistroFinestre.h"
#include "documents/FatturazioneDdt.h"
#include "documents/frmFatturaDDTGlobale.h"
#include "documents/tests/DittaFatture.h"
#include "documents/ui/frmBrDocumenti.h"
#include "platform/ui/ModelloPaginato.h"

namespace {

struct DittaFinestra : Ditta {
    DittaFinestra()
    {
        ctx.Sessione.DataDiLavoro = QDate(2024, 3, 20);
        OpzioniProgramma.MonetaDefault = QStringLiteral("E");
    }
    void Bolla(int numero, qint32 idCliente = 0)
    {
        Documento b;
        b.Tipo = TipoDocumento::Ddt;
        b.Numero = numero;
        b.Data = QDate(2024, 3, 5);
        b.IdClifor = idCliente ? idCliente : cliente;
        RigaDocumento r;
        r.Descrizione = QStringLiteral("Viti");
        r.Quantita = decimale::Numero{2, 0};
        r.Prezzo = decimale::Numero{10, 0};
        r.IdTabIVA = 22;
        b.Voci = {r};
        b.Bolla.FatturareDDT = true;
        QVERIFY(modErroriCondivisione::EseguiSenzaDomande(c(), [&](Scrittura& s) { b.Scrivi(s, ctx); }));
    }
};

std::unique_ptr<frmBrDocumenti> Fatture()
{
    return std::unique_ptr<frmBrDocumenti>(qobject_cast<frmBrDocumenti*>(RegistroFinestre::Crea(QStringLiteral("frmBrFatture"))));
}

QAction* Comando(frmBrDocumenti& f) { return f.findChild<QMenu*>(QStringLiteral("mnuFatturaDdt"))->actions().first(); }

}  // namespace

class TestFrmFatturaDDTGlobale : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(); }
    void apertura();
    void rifiuti_data();
    void rifiuti();
    void dalBrowse();
    void discoPienoInterrompe();
    void senzaDiritto();
    void programmaEsterno();
};

void TestFrmFatturaDDTGlobale::apertura()
{
    DittaFinestra d;
    frmFatturaDDTGlobale f;
    f.show();
    QCOMPARE(f.windowTitle(), QStringLiteral("Fatturazione D.D.T."));
    QCOMPARE(f.txtDataIni->Text(), QStringLiteral("01/03/2024"));
    QCOMPARE(f.txtDataFin->Text(), QStringLiteral("20/03/2024"));
    QCOMPARE(f.txtDataFattura->Text(), QStringLiteral("20/03/2024"));
    QVERIFY(f.cmdOk->isDefault());
    QVERIFY(!f.chkIgnoraSenzaPrezzo->isVisible());
    f.chkRaggruppa->click();
    QVERIFY(f.chkIgnoraSenzaPrezzo->isVisible());
    f.chkRaggruppa->click();
    QVERIFY(!f.chkIgnoraSenzaPrezzo->isVisible());
}

void TestFrmFatturaDDTGlobale::rifiuti_data()
{
    QTest::addColumn<QString>("dataFin");
    QTest::addColumn<bool>("bolla");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<QString>("fuoco");
    QTest::newRow("finale mancante") << "" << true << "Data finale mancante" << "txtDataFin";
    QTest::newRow("nessuna bolla") << "20/03/2024" << false << FatturazioneDdt::TestoNessunaBolla() << "";
}

void TestFrmFatturaDDTGlobale::rifiuti()
{
    QFETCH(QString, dataFin);
    QFETCH(bool, bolla);
    QFETCH(QString, messaggio);
    QFETCH(QString, fuoco);
    DittaFinestra d;
    if (bolla)
        d.Bolla(1);
    frmFatturaDDTGlobale f;
    f.show();
    f.txtDataFin->SetText(dataFin);
    f.txtDataFattura->SetText(QStringLiteral("200324"));
    d.amb.messaggi.risposte = {true};
    f.cmdOk->click();
    QCOMPARE(d.amb.messaggi.Testi(), (QStringList{FatturazioneDdt::TestoConferma(), messaggio}));
    QVERIFY(f.isVisible());
    QCOMPARE(f.txtDataFattura->Text(), QStringLiteral("20/03/2024"));
    if (!fuoco.isEmpty()) {
        QWidget* atteso = f.findChild<QWidget*>(fuoco);
        QVERIFY(f.focusWidget() == atteso || atteso->isAncestorOf(f.focusWidget()));
    }
    QCOMPARE(d.Conta(QStringLiteral("TestataFatture")), 0);
}

// From the invoice browse: the run bills both notes in one invoice, the window closes with its
// count and the list, emptied of its selection, shows the new invoice.
void TestFrmFatturaDDTGlobale::dalBrowse()
{
    DittaFinestra d;
    d.Bolla(1);
    d.Bolla(2);
    auto b = Fatture();
    b->txtAnno->setText(QStringLiteral("2023"));
    int aperte = 0;
    GestoreFinestre<frmFatturaDDTGlobale> gestore([&](frmFatturaDDTGlobale& f, const bool& chiusa) {
        ++aperte;
        d.amb.messaggi.risposte = {true};
        f.cmdOk->click();
        QVERIFY(chiusa);
    });
    Comando(*b)->trigger();
    QCOMPARE(aperte, 1);
    QCOMPARE(d.amb.messaggi.Testi(), (QStringList{FatturazioneDdt::TestoConferma(), FatturazioneDdt::TestoFine(1)}));
    QCOMPARE(d.Conta(QStringLiteral("TestataFatture")), 1);
    QVERIFY(b->txtAnno->text().isEmpty());
    b->Modello()->CaricaTutto();
    QCOMPARE(b->DBGrid1->model()->rowCount(), 1);
}

// The disk fills while the second of three clients is committed: one box, and Annulla ends the
// run there, telling the one invoice made; the window stays as typed and the notes of the other
// clients stay open for the next run.
void TestFrmFatturaDDTGlobale::discoPienoInterrompe()
{
    DiscoPieno disco;  // before the connection, which writes through it
    DittaFinestra d;
    d.Bolla(1);
    for (int n = 2; n <= 3; ++n) {
        d.c().Esegui(QStringLiteral("INSERT INTO CliFor (nomeAbituale, RagioneSociale1, ClienteOFornitore) VALUES (?, ?, 'C')"),
                     {QStringLiteral("VERDI %1").arg(n), QStringLiteral("VERDI")});
        d.Bolla(n, qint32(d.c().UltimoId()));
    }
    struct Conferme {
        int volte = 0;
        DiscoPieno* disco;
    } conferme{0, &disco};
    sqlite3_commit_hook(
        d.c().Motore(),
        [](void* p) {
            auto* c = static_cast<Conferme*>(p);
            if (++c->volte == 2)
                c->disco->Riempi();
            return 0;
        },
        &conferme);
    frmFatturaDDTGlobale f;
    f.show();
    f.txtDataFattura->SetText(QStringLiteral("200324"));
    d.amb.messaggi.risposte = {true, false};
    f.cmdOk->click();
    sqlite3_commit_hook(d.c().Motore(), nullptr, nullptr);
    disco.Libera();
    QCOMPARE(d.amb.messaggi.Testi(), (QStringList{FatturazioneDdt::TestoConferma(), modErroriCondivisione::TestoDiscoPieno(),
                                                  FatturazioneDdt::TestoInterrotta(1)}));
    QCOMPARE(d.amb.messaggi.mostrati.at(1).tipo, Messaggi::Tipo::RiprovaAnnulla);
    QVERIFY(f.isVisible());
    QCOMPARE(f.txtDataFattura->Text(), QStringLiteral("20/03/2024"));
    // Nothing of the second client's unit is left behind.
    QCOMPARE(d.Conta(QStringLiteral("TestataFatture")), 1);
    QCOMPARE(d.Conta(QStringLiteral("PrimanotaDocumenti")), 1);
    QCOMPARE(d.Valore(QStringLiteral("SELECT COUNT(*) FROM TestataBolle WHERE idFattura IS NOT NULL")).toInt(), 1);
    QCOMPARE(d.Valore(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

void TestFrmFatturaDDTGlobale::senzaDiritto()
{
    DittaFinestra d;
    OpzioniProgramma.ControlloAccessi = true;
    UtenteProgramma u;
    u.Utente = QStringLiteral("MARIO");
    UtenteCorrente = u;
    ProgrammiEsterni.ProgrammaFatturazioneAutomaticaDdt = QStringLiteral("/percorso/inesistente");
    auto b = Fatture();
    int aperte = 0;
    GestoreFinestre<QDialog> gestore([&](QDialog&, const bool&) { ++aperte; });
    Comando(*b)->trigger();
    QCOMPARE(aperte, 0);
    QCOMPARE(d.amb.messaggi.mostrati.size(), 1);
    QVERIFY(d.amb.messaggi.Ultimo().contains(QStringLiteral("non ha il permesso")));
}

// The settings file names a program for the batch: it is started instead of the window (here it
// cannot be, and says so), and the list is left as it was.
void TestFrmFatturaDDTGlobale::programmaEsterno()
{
    DittaFinestra d;
    d.Bolla(1);
    ProgrammiEsterni.ProgrammaFatturazioneAutomaticaDdt = QStringLiteral("/percorso/inesistente");
    auto b = Fatture();
    b->txtAnno->setText(QStringLiteral("2023"));
    int aperte = 0;
    GestoreFinestre<QDialog> gestore([&](QDialog&, const bool&) { ++aperte; });
    Comando(*b)->trigger();
    QCOMPARE(aperte, 0);
    QCOMPARE(d.amb.messaggi.mostrati.size(), 1);
    QVERIFY(d.amb.messaggi.Ultimo().contains(QStringLiteral("/percorso/inesistente")));
    QCOMPARE(b->txtAnno->text(), QStringLiteral("2023"));
    QCOMPARE(d.Conta(QStringLiteral("TestataFatture")), 0);
}

QTEST_MAIN(TestFrmFatturaDDTGlobale)
#include "tst_frmFatturaDDTGlobale.moc"
