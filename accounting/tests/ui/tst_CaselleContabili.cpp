// The lookup boxes of the accounting windows worked with Enter on the default button, which
// never leaves the box: the party of a registration with VAT, the accounts of the account cards,
// the account the trial balance ignores and the profit account of the income statement's
// closing. A text typed opens one chooser and the item picked is the one saved (or the one the
// window acts on); cancelled or not registered, nothing is saved or done, the window stays and
// the focus is in the box; the text an item was taken with opens no chooser again.
#include <QtTest>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <functional>

#include "FinestreModali.h"
#include "GestoreFinestre.h"
#include "accounting/frmChiudiContoEconomico.h"
#include "accounting/frmEditPrimanota.h"
#include "accounting/frmScConti.h"
#include "accounting/frmStampaSchedeConti.h"
#include "accounting/frmStampaSituazioneContabile.h"
#include "accounting/tests/DittaChiusure.h"
#include "core/StackParametri.h"
#include "core/modDatabase.h"
#include "fiscal/tests/ui/UscitaProva.h"
#include "masterdata/frmScCliFor.h"

namespace {

// The closings' firm open as the program opens it in 2024, with a second cash account and a
// second profit account, a sale into each cash account, a purchase template and two suppliers
// whose names begin alike.
struct Prova : UscitaProva {
    dittachiusure::Ditta d;
    modErroriCondivisione::FunzionePausa pausaPrima;
    Prova()
    {
        QDir::setCurrent(d.amb.ProgrammaFile(QStringLiteral("AZ_Contabile")));
        modDatabase::ApriDatabase();
        OpzioniProgramma = modOpzioni::OpzioniPredefinite();
        OpzioniProgramma.InserimentiMultipli = false;
        OpzioniProgramma.ProporreElenchiSuVideo = true;
        OpzioniProgramma.ChiedereStampanteDaUsarePerElenchi = false;
        OpzioniProgramma.SceltaAutomaticaCarattereCompresso = false;
        DatiSessione.AnnoContabile = DatiSessione.AnnoIVA = 2024;
        DatiSessione.DataIniContabile = DatiSessione.DataIniIVA = QDate(2024, 1, 1);
        DatiSessione.DataFinContabile = DatiSessione.DataFinIVA = QDate(2024, 12, 31);
        DatiSessione.DataDiLavoro = QDate(2024, 12, 20);
        DatiSessione.MonetaEsercizio = QStringLiteral("E");
        Contesto::Corrente().DataProposta = QDate(2024, 3, 15);
        pausaPrima = modErroriCondivisione::ImpostaPausa([](int) {});
        d.Esegui(QStringLiteral("INSERT INTO PianoConti (idConto, Descrizione, Tipo, Tipo2, ClienteFornitore) VALUES "
                                "('001.001.002', 'Cassa valuta', 'SP', 'AC', 'A'), ('008.001.002', 'Utile riportato', 'SP', 'PR', 'A')"));
        d.Articolo(QStringLiteral("2024-03-01"), {{"001.001.001", "1000"}, {"006.001.001", "", "1000"}});
        d.Articolo(QStringLiteral("2024-03-02"), {{"001.001.002", "500"}, {"006.001.001", "", "500"}});
        d.Esegui(QStringLiteral("INSERT INTO CliFor (nomeAbituale, RagioneSociale1, ClienteOFornitore) VALUES ('BIANCONI', 'Bianconi', 'F')"));
        d.Esegui(QStringLiteral("INSERT INTO EserciziIVA (Anno, DataIni, DataFin) VALUES (2024, '2024-01-01', '2024-12-31')"));
        d.Esegui(QStringLiteral("INSERT INTO ModelliTestata (idModello, Descrizione, TipoIVA, TipoIVARiferimento, idTabIVA, Scadenze, "
                                "NotaAccredito) VALUES (1, 'Acquisto merci', 'A', 'N', 22, 'N', 'N')"));
        d.Esegui(QStringLiteral("INSERT INTO ModelliRighe (idModello, NumeroRiga, idConto, Tipo, DareAvere) VALUES "
                                "(1, 1, '005.001.001', 'IMP', 'D'), (1, 2, '004.001.001', 'IVA', 'D'), (1, 3, '003.001.001', 'TOT', 'A')"));
        while (StackParametri::Numero() > 0)
            StackParametri::Pop();
    }
    ~Prova() { modErroriCondivisione::ImpostaPausa(pausaPrima); }
    QString Nomi(const QString& sql)
    {
        QStringList n;
        for (const QVariantList& r : d.c().Righe(sql))
            n << r.at(0).toString();
        return n.join(u',');
    }
    // The cash accounts the reports shown name.
    QString ContiInAnteprima()
    {
        QStringList visti;
        for (const char* conto : {"001.001.001", "001.001.002"})
            if (anteprime.join(u'\n').contains(QLatin1String(conto)))
                visti << QLatin1String(conto);
        return visti.join(u',');
    }
};

// A box of a window: how the window is opened and brought to where the box is typed, what the
// box shows once the second item is picked, and what the window saved or did ("" for nothing).
struct Caso {
    const char* casella;
    QString testo;   // typed: begins (or is found in) more names of its kind
    QString scelto;  // the second of them, as the box shows it
    QString nonRegistrato;
    QString fatto;   // with the second picked
    std::function<QDialog*(Prova&)> apri;
    std::function<QString(Prova&)> letto;
};

template <class T>
T* Figlio(QWidget* f, const char* nome)
{
    T* w = f->findChild<T*>(QLatin1String(nome));
    if (!w)
        qFatal("control %s not found", nome);
    return w;
}

// A purchase typed as a user would, the supplier BIANCHI taken on leaving its box.
QDialog* Acquisto(Prova& p)
{
    StackParametri::Push(1);
    auto* f = new frmEditPrimanota;
    f->show();
    QApplication::setActiveWindow(f);
    auto* modelli = Figlio<QComboBox>(f, "cmbModelli");
    modelli->setCurrentIndex(modelli->findText(QStringLiteral("Acquisto merci")));
    Lascia(modelli);
    Scrivi(Figlio<QLineEdit>(f, "txtNDoc"), QStringLiteral("15"));
    auto* parte = Figlio<QLineEdit>(f, "txtCliFor");
    Scrivi(parte, QStringLiteral("bianchi"));
    Lascia(parte);
    QAbstractItemModel* iva = Figlio<QTableView>(f, "grdIVA")->model();
    iva->setData(iva->index(0, 1), QStringLiteral("100"));
    Entra(Figlio<QTableView>(f, "grdConti"));
    p.d.amb.messaggi.risposte = {true, true, true};
    return f;
}

const QMap<QString, Caso>& Casi()
{
    static const QMap<QString, Caso> casi = [] {
        const QString cassa = QStringLiteral("cassa"), valuta = QStringLiteral("001.001.002");
        const QString nonRegistrato = QStringLiteral("Conto non registrato");
        QMap<QString, Caso> c;
        c.insert(QStringLiteral("registrazione IVA, fornitore"),
                 {"txtCliFor", QStringLiteral("bian"), QStringLiteral("BIANCONI"), QStringLiteral("Fornitore non registrato"),
                  QStringLiteral("BIANCONI"), Acquisto, [](Prova& p) {
                      return p.Nomi(QStringLiteral("SELECT c.nomeAbituale FROM PrimanotaDocumenti p JOIN CliFor c ON c.idCliFor = p.IdClifor"));
                  }});
        const auto schede = [](Prova&) {
            StackParametri::Push(QString());
            return static_cast<QDialog*>(new frmStampaSchedeConti);
        };
        // From the account picked on, or up to it.
        c.insert(QStringLiteral("schede conti, conto iniziale"),
                 {"txtContoIni", cassa, valuta, nonRegistrato, valuta, schede, [](Prova& p) { return p.ContiInAnteprima(); }});
        c.insert(QStringLiteral("schede conti, conto finale"), {"txtContoFin", cassa, valuta, nonRegistrato,
                                                                QStringLiteral("001.001.001,001.001.002"), schede,
                                                                [](Prova& p) { return p.ContiInAnteprima(); }});
        // The trial balance without the account picked.
        c.insert(QStringLiteral("situazione contabile, conto ignorato"),
                 {"txtIgnoraConto", cassa, valuta, nonRegistrato, QStringLiteral("001.001.001"),
                  [](Prova&) {
                      auto* f = new frmStampaSituazioneContabile;
                      Figlio<QCheckBox>(f, "chkNonControllareDate")->setChecked(true);
                      return static_cast<QDialog*>(f);
                  },
                  [](Prova& p) { return p.ContiInAnteprima(); }});
        // The income statement closed: the account the profit went to.
        c.insert(QStringLiteral("chiusura conto economico, utile"),
                 {"txtContoUtile", QStringLiteral("utile"), QStringLiteral("008.001.002"), nonRegistrato, QStringLiteral("008.001.002"),
                  [](Prova& p) {
                      auto* f = new frmChiudiContoEconomico;
                      f->contoTransitorio.txt->setText(QStringLiteral("7.1.1"));
                      f->contoPerdita.txt->setText(QStringLiteral("8.2.1"));
                      p.d.amb.messaggi.risposte = {true};
                      return static_cast<QDialog*>(f);
                  },
                  [](Prova& p) {
                      return p.Nomi(QStringLiteral("SELECT r.idConto FROM GiornaleRighe r JOIN GiornaleTestata t ON t.idTestata = r.idTestata "
                                                   "WHERE t.Descrizione = 'RILEVATO UTILE D''ESERCIZIO' AND r.idConto LIKE '008%'"));
                  }});
        return c;
    }();
    return casi;
}

QStringList Errori(const GestoreTest& m)
{
    QStringList e;
    for (const GestoreTest::Voce& v : m.mostrati)
        if (v.tipo == Messaggi::Tipo::Messaggio)
            e << v.testo;
    return e;
}

}  // namespace

class TestCaselleContabili : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(QLatin1String("This plugin does not support")); }
    void cleanup() { QCOMPARE(StackParametri::Numero(), 0); }
    void invioNellaCasella_data();
    void invioNellaCasella();
};

void TestCaselleContabili::invioNellaCasella_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("modo");  // picked, cancelled, not registered, taken on leaving the box before Enter
    for (const QString& caso : Casi().keys())
        for (const char* modo : {"scelto", "annullato", "non registrato", "preso uscendo"})
            QTest::newRow(qPrintable(caso + QStringLiteral(", ") + QLatin1String(modo))) << caso << QString::fromLatin1(modo);
}

void TestCaselleContabili::invioNellaCasella()
{
    QFETCH(QString, caso);
    QFETCH(QString, modo);
    const Caso& k = Casi()[caso];
    Prova p;
    std::unique_ptr<QDialog> f(k.apri(p));
    QVERIFY(f);
    auto* box = f->findChild<QLineEdit*>(QLatin1String(k.casella));
    QVERIFY(box);
    // Modal, as the program shows it: a box is looked up when really left.
    f->setWindowModality(Qt::ApplicationModal);
    f->show();
    QVERIFY(Passa(f.get()));
    p.d.amb.messaggi.mostrati.clear();
    const int giu = modo == u"annullato" ? -1 : 1;
    int scelte = 0;
    const auto scegli = [&](auto& s) {
        ++scelte;
        QVERIFY(Passa(&s));
        s.DBGrid1->setFocus();
        for (int i = 0; i < giu; ++i)
            QTest::keyClick(s.DBGrid1, Qt::Key_Down);
        (giu < 0 ? s.cmdAbort : s.cmdOk)->click();
        QCoreApplication::processEvents();
        QVERIFY(Passa(f.get()));
    };
    GestoreFinestre<frmScConti> conti([&](frmScConti& s, const bool&) { scegli(s); });
    GestoreFinestre<frmScCliFor> parti([&](frmScCliFor& s, const bool&) { ScegliDaTastiera(s, giu, f.get()); });
    const QString testo = modo == u"non registrato" ? QStringLiteral("zz") : k.testo;
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, testo);
    if (modo == u"preso uscendo") {
        QTest::keyClick(box, Qt::Key_Tab);
        QCOMPARE(box->text(), k.scelto);
        QVERIFY(Passa(f.get()));
        box->setFocus();
    }
    QTest::keyClick(box, Qt::Key_Return);

    QCOMPARE(scelte + parti.aperte, modo == u"non registrato" ? 0 : 1);
    if (modo == u"scelto" || modo == u"preso uscendo") {
        QVERIFY2(Errori(p.d.amb.messaggi).isEmpty(), qPrintable(p.d.amb.messaggi.Testi().join(u'|')));
        QCOMPARE(box->text(), k.scelto);
        QCOMPARE(k.letto(p), k.fatto);
    } else {
        QCOMPARE(Errori(p.d.amb.messaggi), modo == u"non registrato" ? QStringList{k.nonRegistrato} : QStringList());
        QCOMPARE(k.letto(p), QString());
        QVERIFY(f->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), box);
        QCOMPARE(box->text().toUpper(), testo.toUpper());
    }
    if (f->isVisible())
        f->reject();
}

QTEST_MAIN(TestCaselleContabili)
#include "tst_CaselleContabili.moc"
