// The registrations with VAT browse: order, colours, filters, rights, deletion and the
// stock-load key.
#include <QtTest>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>

#include "FinestreModali.h"
#include "accounting/frmBrPrimanota.h"
#include "accounting/frmContabilita.h"
#include "accounting/tests/DittaGiornale.h"
#include "core/StackParametri.h"
#include "core/modNumeriDocumento.h"
#include "core/ui/RegistroFinestre.h"
#include "platform/ui/ModelloPaginato.h"

using dittagiornale::Ditta;

namespace {

QStringList Numeri(frmBrPrimanota& f)
{
    f.Modello()->CaricaTutto();
    QStringList n;
    for (int r = 0; r < f.DBGrid1->model()->rowCount(); ++r)
        n << f.DBGrid1->model()->index(r, frmBrPrimanota::ColNumero).data().toString();
    return n;
}

struct Registrazioni : Ditta {
    qint32 acquisto = 0, vendita = 0, fattura = 0, corrispettivo = 0;
    Registrazioni()
    {
        acquisto = Registrazione(QStringLiteral("2024-01-10"), QStringLiteral("A"), fornitore, QStringLiteral("P_"), QStringLiteral("A1"));
        vendita = Registrazione(QStringLiteral("2024-01-20"), QStringLiteral("V"), cliente, QStringLiteral("P_"), QStringLiteral("V1"));
        fattura = Registrazione(QStringLiteral("2024-01-20"), QStringLiteral("V"), fornitore, QStringLiteral("F_"), QStringLiteral("V2"));
        corrispettivo = Registrazione(QStringLiteral("2024-02-01"), QStringLiteral("C"), QVariant(), QStringLiteral("P_"), QStringLiteral("C1"));
        Registrazione(QStringLiteral("2023-12-31"), QStringLiteral("A"), fornitore, QStringLiteral("P_"), QStringLiteral("OLD"));
        Esegui(QStringLiteral("UPDATE PrimanotaDocumenti SET NotaAccredito = 'S' WHERE idPrimanota = ?"), {vendita});
    }
};

}  // namespace

class TestFrmBrPrimanota : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(); }
    void elencoDellAnno();
    void filtri_data();
    void filtri();
    void nessunaTrovata();
    void elimina();
    void diritti_data();
    void diritti();
    void caricoMagazzino();
    void dalMenu();
};

void TestFrmBrPrimanota::elencoDellAnno()
{
    Registrazioni d;
    frmBrPrimanota f;
    QCOMPARE(f.windowTitle(), QStringLiteral("Registrazioni con I.V.A."));
    QCOMPARE(Numeri(f), (QStringList{"C1", "V2", "V1", "A1"}));
    auto* m = f.DBGrid1->model();
    QCOMPARE(m->index(3, frmBrPrimanota::ColNome).data().toString(), QStringLiteral("BIANCHI"));
    QCOMPARE(m->index(0, frmBrPrimanota::ColNome).data().toString(), QString());  // no party
    QCOMPARE(m->index(3, frmBrPrimanota::ColImporto).data().toString(), QStringLiteral("122,00"));
    // Red: the purchase and the sales credit note; the invoice and the takings keep the colours.
    QCOMPARE(m->index(3, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    QCOMPARE(m->index(2, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    QVERIFY(!m->index(1, 0).data(Qt::ForegroundRole).isValid());
    QVERIFY(!m->index(0, 0).data(Qt::ForegroundRole).isValid());
    QVERIFY(m->index(0, frmBrPrimanota::ColSaldato).data(Qt::DecorationRole).isValid());
    // The picture is made once, not for every time the grid asks for a cell.
    const auto icona = [m](int r) {
        return m->index(r, frmBrPrimanota::ColSaldato).data(Qt::DecorationRole).value<QIcon>().cacheKey();
    };
    QCOMPARE(icona(0), icona(0));
    QCOMPARE(icona(1), icona(0));
    // A registration made by an invoice cannot be deleted here.
    f.DBGrid1->setCurrentIndex(m->index(1, 0));
    QVERIFY(!f.cmdDel->isEnabled());
    f.DBGrid1->setCurrentIndex(m->index(2, 0));
    QVERIFY(f.cmdDel->isEnabled());
}

void TestFrmBrPrimanota::filtri_data()
{
    QTest::addColumn<QString>("opzione");
    QTest::addColumn<QString>("parte");
    QTest::addColumn<QStringList>("numeri");
    QTest::newRow("fornitori") << "optFornitore" << "" << QStringList{"A1"};
    QTest::newRow("clienti") << "optCliente" << "" << QStringList{"V2", "V1"};
    // A party typed with "Clienti": all its registrations, whatever their kind.
    QTest::newRow("cliente con un acquisto") << "optCliente" << "ROSSI" << QStringList{"V1", "A2"};
    QTest::newRow("tutti") << "optTutti" << "" << QStringList{"C1", "V2", "V1", "A1"};
}

void TestFrmBrPrimanota::filtri()
{
    QFETCH(QString, opzione);
    QFETCH(QString, parte);
    QFETCH(QStringList, numeri);
    Registrazioni d;
    if (!parte.isEmpty())
        d.Registrazione(QStringLiteral("2024-01-05"), QStringLiteral("A"), d.cliente, QStringLiteral("P_"), QStringLiteral("A2"));
    frmBrPrimanota f;
    f.show();
    f.findChild<QRadioButton*>(opzione)->click();
    QCOMPARE(f.txtCliente->isEnabled(), opzione != QLatin1String("optTutti"));
    if (!parte.isEmpty()) {
        // One client of that name: taken at once.
        f.txtCliente->setText(parte);
        f.cmdSeleziona->click();
    }
    QCOMPARE(Numeri(f), numeri);
    QVERIFY2(d.amb.messaggi.mostrati.isEmpty(), qPrintable(d.amb.messaggi.Testi().join(u'|')));
}

void TestFrmBrPrimanota::nessunaTrovata()
{
    Registrazioni d;
    d.Esegui(QStringLiteral("DELETE FROM PrimanotaDocumenti WHERE TipoIVA = 'A'"));
    frmBrPrimanota f;
    f.show();
    QCOMPARE(Numeri(f).size(), 3);
    f.optFornitore->click();
    QCOMPARE(d.amb.messaggi.Testi(), QStringList{QStringLiteral("Non è stato trovata nessuna registrazione")});
    QCOMPARE(Numeri(f).size(), 3);  // the list stays
}

void TestFrmBrPrimanota::elimina()
{
    Registrazioni d;
    d.Articolo(QStringLiteral("2024-01-20"), "122", d.vendita);
    d.Esegui(QStringLiteral("INSERT INTO PrimanotaMovimenti (idPrimanota, DataScadenza, Importo, LinkGiornaleTestata) "
                            "VALUES (?, '2024-02-20', 1220000, 1)"),
             {d.vendita});
    frmBrPrimanota f;
    f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(2, 0));
    d.amb.messaggi.risposte = {true};
    QTest::keyClick(f.DBGrid1, Qt::Key_Delete);
    QCOMPARE(d.amb.messaggi.Testi(), QStringList{QStringLiteral("Sei sicuro di voler eliminare questa registrazione ?")});
    QCOMPARE(d.Conta(QStringLiteral("PrimanotaDocumenti"), QStringLiteral("idPrimanota = ?"), {d.vendita}), 0);
    for (const char* t : {"PrimanotaMovimenti", "GiornaleTestata"})
        QCOMPARE(d.Conta(QLatin1String(t), QStringLiteral("idPrimanota = ?"), {d.vendita}), 0);
    QCOMPARE(d.Conta(QStringLiteral("GiornaleRighe")), 0);
    QCOMPARE(Numeri(f), (QStringList{"C1", "V2", "A1"}));
    QCOMPARE(f.ChiaveCorrente().at(1).toInt(), d.acquisto);
}

void TestFrmBrPrimanota::diritti_data()
{
    QTest::addColumn<int>("area");
    QTest::newRow("contabilità") << 13;
    QTest::newRow("primanota") << 11;
}

void TestFrmBrPrimanota::diritti()
{
    QFETCH(int, area);
    Registrazioni d;
    OpzioniProgramma.ControlloAccessi = true;
    for (int a = 1; a <= 14; ++a)
        UtenteCorrente.Permessi.Moduli[a] = PermessiModulo{false, true, true, true};
    UtenteCorrente.Permessi.Moduli[area] = PermessiModulo{false, false, false, false};
    int aperte = 0;
    const Modale::Gestore prima = Modale::ImpostaGestore([&](QDialog*) {
        ++aperte;
        return int(QDialog::Rejected);
    });
    frmBrPrimanota f;
    f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(2, 0));
    f.cmdIns->click();
    f.cmdVar->click();
    d.amb.messaggi.risposte = {true};
    f.cmdDel->click();
    Modale::ImpostaGestore(prima);
    QCOMPARE(aperte, 0);
    QCOMPARE(d.amb.messaggi.mostrati.size(), 3);
    QCOMPARE(d.Conta(QStringLiteral("PrimanotaDocumenti")), 5);
    QCOMPARE(StackParametri::Numero(), 0);
}

void TestFrmBrPrimanota::caricoMagazzino()
{
    Registrazioni d;
    QStringList spinte;
    RegistroFinestre::Registra(QStringLiteral("frmCarScar"), [](QWidget* g) {
        auto* s = new QDialog(g);
        s->setObjectName(QStringLiteral("frmCarScar"));
        return s;
    });
    const Modale::Gestore prima = Modale::ImpostaGestore([&](QDialog* s) {
        spinte << s->objectName() << StackParametri::Pop().toString() << StackParametri::Pop().toString();
        return int(QDialog::Rejected);
    });
    Contesto::Corrente().UltimoDocumentoAcquisto[4] = QStringLiteral("F123");
    frmBrPrimanota f;
    f.show();
    QTest::keyClick(f.DBGrid1, Qt::Key_M, Qt::ControlModifier);
    QCOMPARE(spinte, (QStringList{"frmCarScar", "", "C"}));
    modNumeriDocumento::ValoriCondivisi ripresi;
    modNumeriDocumento::SalvaRipristinaValori(ripresi, true);
    QCOMPARE(ripresi[4], QStringLiteral("F123"));
    // Without the stock movements' add right nothing opens.
    spinte.clear();
    OpzioniProgramma.ControlloAccessi = true;
    UtenteCorrente.Permessi.Moduli[5] = PermessiModulo{false, false, true, true};
    QTest::keyClick(f.DBGrid1, Qt::Key_M, Qt::ControlModifier);
    Modale::ImpostaGestore(prima);
    RegistroFinestre::Rimuovi(QStringLiteral("frmCarScar"));
    QVERIFY(spinte.isEmpty());
    QCOMPARE(d.amb.messaggi.mostrati.size(), 1);
    QCOMPARE(StackParametri::Numero(), 0);
}

void TestFrmBrPrimanota::dalMenu()
{
    Registrazioni d;
    int viste = 0;
    GestoreFinestre<frmBrPrimanota> g([&](frmBrPrimanota& f, const bool&) {
        viste = f.Modello()->rowCount();
        f.cmdChiudi->click();
    });
    frmContabilita menu;
    menu.cmdRegIVA->click();
    QCOMPARE(g.aperte, 1);
    QCOMPARE(viste, 4);
}

QTEST_MAIN(TestFrmBrPrimanota)
#include "tst_frmBrPrimanota.moc"
