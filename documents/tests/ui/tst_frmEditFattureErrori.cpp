// The invoice window when the firm's file misbehaves under the user: a read kept waiting by
// another user's long write, and the firm folder made read-only while the invoice is saved. Each
// asks Retry/Cancel; Retry, once the cause is gone, saves; Cancel leaves the window open with
// what was typed and nothing written.
#include <QtTest>

#include <QLineEdit>
#include <QPushButton>

#include "CondizioniDisco.h"
#include "FinestreModali.h"
#include "GestoreFinestre.h"
#include "core/StackParametri.h"
#include "core/ui/Applicazione.h"
#include "core/ui/RegistroFinestre.h"
#include "documents/frmEditFatture.h"
#include "documents/frmRigheDocumenti.h"
#include "documents/tests/DittaFatture.h"
#include "documents/ui/ModelloRigheDocumento.h"

#include <optional>

using M = ModelloRigheDocumento;

namespace {

struct DittaW : Ditta {
    DittaW()
    {
        ctx.Sessione.DataDiLavoro = QDate(2024, 3, 15);
        ctx.Opzioni.InserimentiMultipli = false;
        c().Esegui(QStringLiteral("UPDATE CliFor SET idCondPag = ? WHERE idCliFor = ?"), {condPag, cliente});
    }
};

std::unique_ptr<frmEditFatture> Apri()
{
    StackParametri::Push(1);
    return std::unique_ptr<frmEditFatture>(qobject_cast<frmEditFatture*>(RegistroFinestre::Crea(QStringLiteral("frmEditFatture"))));
}

// Client, two rows and the journal proposed, as a user gets there, and a description typed.
void Compila(frmEditFatture& f)
{
    f.txtCliente->setText(QStringLiteral("ROSSI"));
    f.CercaCliente();
    GestoreFinestre<frmRigheDocumenti> editor([](frmRigheDocumenti& r, const bool&) {
        M& m = r.Modello();
        const QList<QStringList> righe = {{"Viti", "2", "40", "22"}, {"Dadi", "1", "15,50", "10"}};
        for (int i = 0; i < righe.size(); ++i)
            for (int c : {M::ColDescrizione, M::ColQuantita, M::ColPrezzo, M::ColIVA})
                m.setData(m.index(i, c), righe.at(i).at(c == M::ColDescrizione ? 0 : c == M::ColQuantita ? 1 : c == M::ColPrezzo ? 2 : 3));
        r.accept();
    });
    f.cmdRighe_Click();
    f.ProponiGiornale();
    f.txtDescrizione->setText(QStringLiteral("Scritta a mano"));
}

const QStringList Scritte = {QStringLiteral("TestataFatture"), QStringLiteral("RigheFatture"), QStringLiteral("PrimanotaDocumenti"),
                             QStringLiteral("GiornaleTestata"), QStringLiteral("ProgrDocumenti")};

// After Retry the invoice is saved and the window closed; after Cancel the window is open with
// what was typed and nothing is written.
void Verifica(DittaW& d, frmEditFatture& f, bool riprova)
{
    if (riprova) {
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(d.Conta(QStringLiteral("TestataFatture")), 1);
        QCOMPARE(d.Conta(QStringLiteral("PrimanotaDocumenti")), 1);
        return;
    }
    QVERIFY(f.isVisible());
    QVERIFY(f.result() != QDialog::Accepted);
    QCOMPARE(f.txtDescrizione->text(), QStringLiteral("Scritta a mano"));
    QCOMPARE(f.txtCliente->text(), QStringLiteral("ROSSI"));
    QCOMPARE(f.txtImpVoci->text(), QStringLiteral("95,50"));
    for (const QString& t : Scritte)
        QCOMPARE(d.Conta(t), 0);
}

}  // namespace

class TestFrmEditFattureErrori : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(QLatin1String("This plugin does not support")); }
    void letturaBloccata_data();
    void letturaBloccata();
    void cartellaSolaLettura_data();
    void cartellaSolaLettura();
};

void TestFrmEditFattureErrori::letturaBloccata_data()
{
    QTest::addColumn<bool>("riprova");
    QTest::newRow("annulla") << false;
    QTest::newRow("riprova") << true;
}

// Another user's long write holds the file (its lock keeps readers out) when OK checks the
// invoice: the check's reads wait, then ask as the writes do.
void TestFrmEditFattureErrori::letturaBloccata()
{
    QFETCH(bool, riprova);
    DittaW d;
    auto f = Apri();
    Compila(*f);
    f->show();
    db::Connessione altro(modDatabase::NomeFileDatabase());
    altro.Esegui(QStringLiteral("BEGIN EXCLUSIVE"));
    d.amb.messaggi.Pulisci();
    d.amb.messaggi.risposte = {riprova};
    d.amb.messaggi.mostrando = [&](const GestoreTest::Voce& v) {
        if (riprova && v.tipo == Messaggi::Tipo::RiprovaAnnulla)
            altro.Esegui(QStringLiteral("ROLLBACK"));
    };
    QTest::mouseClick(f->cmdOk, Qt::LeftButton);
    if (!riprova)
        altro.Esegui(QStringLiteral("ROLLBACK"));
    QCOMPARE(d.amb.messaggi.mostrati.size(), 1);
    QCOMPARE(d.amb.messaggi.mostrati.first().tipo, Messaggi::Tipo::RiprovaAnnulla);
    QVERIFY(d.amb.messaggi.Ultimo().contains(QStringLiteral("l'archivio è attualmente bloccato da un altro utente")));
    Verifica(d, *f, riprova);
}

void TestFrmEditFattureErrori::cartellaSolaLettura_data()
{
    QTest::addColumn<bool>("riprova");
    QTest::newRow("annulla") << false;
    QTest::newRow("riprova") << true;
}

// The firm folder loses its write permission while the invoice is typed (an administrator, a
// share mounted again read-only). The tests may run as root, whom no permission stops: the save
// runs with the rights of an unprivileged user, as the firm's users have. The engine then cannot
// make its journal beside the file, exactly as for them. Retry once the permission is back.
void TestFrmEditFattureErrori::cartellaSolaLettura()
{
    QFETCH(bool, riprova);
    DittaW d;
    auto f = Apri();
    Compila(*f);
    f->show();
    const QString cartella = QFileInfo(modDatabase::NomeFileDatabase()).absolutePath();
    PermessiPerUnPo programma(d.amb.Programma(), 0755);
    std::optional<PermessiPerUnPo> permessi(std::in_place, cartella, 0555);
    std::optional<ComeAltroUtente> utente(std::in_place);
    QVERIFY(utente->Attivo());
    d.amb.messaggi.Pulisci();
    d.amb.messaggi.risposte = {riprova};
    d.amb.messaggi.mostrando = [&](const GestoreTest::Voce&) {
        if (riprova) {
            utente.reset();
            permessi.reset();
        }
    };
    QTest::mouseClick(f->cmdOk, Qt::LeftButton);
    utente.reset();
    permessi.reset();
    QCOMPARE(d.amb.messaggi.mostrati.size(), 1);
    QCOMPARE(d.amb.messaggi.mostrati.first().tipo, Messaggi::Tipo::RiprovaAnnulla);
    QCOMPARE(d.amb.messaggi.Ultimo(), db::TestoSolaLettura(modDatabase::NomeFileDatabase()));
    Verifica(d, *f, riprova);
    QVERIFY(!QFileInfo::exists(modDatabase::NomeFileDatabase() + QStringLiteral("-journal")));
    QCOMPARE(d.Valore(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

int main(int argc, char** argv)
{
    Applicazione app(argc, argv);
    TestFrmEditFattureErrori prova;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&prova, argc, argv);
}

#include "tst_frmEditFattureErrori.moc"
