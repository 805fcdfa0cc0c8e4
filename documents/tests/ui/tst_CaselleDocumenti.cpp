// The lookup boxes of the document windows worked with Enter on the default button, which never
// leaves the box: the party box of the seven kinds, the invoice's agent, the destination of
// delivery notes and accompanying invoices, the destination filter of the delivery notes to
// invoice, the party of the document lists and the agent of the commissions. A text typed opens
// one chooser and the item picked is the one saved (or the one the window acts on); cancelled or
// not registered, nothing is saved or done, the window stays and the focus is in the box; the
// text an item was taken with opens no chooser again.
#include <QtTest>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <functional>

#include "CaricaProva.h"
#include "FinestreDocumenti.h"
#include "FinestreModali.h"
#include "GestoreFinestre.h"
#include "core/StackParametri.h"
#include "core/ui/RegistroFinestre.h"
#include "documents/frmCalcolaProvvigioniAgenti.h"
#include "documents/frmEditBolle.h"
#include "documents/frmEditFattAcc.h"
#include "documents/frmEditFatture.h"
#include "documents/frmEleBollFatt.h"
#include "documents/frmFatturaBolle.h"
#include "documents/tests/DittaAgenti.h"
#include "documents/ui/FinestraTestataDocumento.h"
#include "fiscal/tests/ui/UscitaProva.h"
#include "masterdata/frmScCliFor.h"

using documenti::TipoDocumento;

namespace {

// The firm with agents, two parties more whose names begin as ROSSI's (both client and
// supplier), a delivery note of ROSSI for each of them as destination, and an invoice of each.
struct Prova : Agenti, UscitaProva {
    qint32 rosati = 0, roselli = 0;
    Prova()
    {
        for (const char* nome : {"ROSATI", "ROSELLI"})
            Esegui(QStringLiteral("INSERT INTO CliFor (nomeAbituale, RagioneSociale1, ClienteOFornitore, PartitaIVA) "
                                  "VALUES (?, ?, 'E', '09876543210')"),
                   {QLatin1String(nome), QLatin1String(nome)});
        rosati = Valore(QStringLiteral("SELECT idCliFor FROM CliFor WHERE nomeAbituale = 'ROSATI'")).toInt();
        roselli = Valore(QStringLiteral("SELECT idCliFor FROM CliFor WHERE nomeAbituale = 'ROSELLI'")).toInt();
        Esegui(QStringLiteral("UPDATE CliFor SET PartitaIVA = '01234567890', idAgente = ? WHERE idCliFor = ?"), {sconti, verdi});
        caricaprova::Sorgente(*this, TipoDocumento::Ddt, 1, {{QStringLiteral("idDestinazione"), rosati}});
        caricaprova::Sorgente(*this, TipoDocumento::Ddt, 2, {{QStringLiteral("idDestinazione"), roselli}});
        Fattura(1, QDate(2024, 3, 15), sconti, {Voce("VITE", "100", "0")});
        Fattura(2, QDate(2024, 3, 21), fisso, {Voce("VITE", "300", "0")});
        int numero = 3;
        for (qint32 parte : {rosati, roselli})
            Esegui(QStringLiteral("UPDATE TestataFatture SET IdClifor = ? WHERE IdDocumento = ?"),
                   {parte, Fattura(numero++, QDate(2024, 3, 22), sconti, {Voce("VITE", "50", "0")})});
        ctx.Sessione.DataDiLavoro = QDate(2024, 3, 31);
        ctx.Opzioni.InserimentiMultipli = false;
        OpzioniProgramma.InserimentiMultipli = false;
        OpzioniProgramma.ProporreElenchiSuVideo = true;
        OpzioniProgramma.ChiedereStampanteDaUsarePerElenchi = false;
        OpzioniProgramma.SceltaAutomaticaCarattereCompresso = false;
        // Every question is answered by its default, as Enter does.
        amb.messaggi.invio = true;
    }
    // The usual names of the rows the query gives, joined.
    QString Nomi(const QString& sql)
    {
        QStringList n;
        for (const QVariantList& r : c().Righe(sql))
            n << r.at(0).toString();
        return n.join(u',');
    }
    // The parties named in the reports shown, among the ones the boxes may pick.
    QString InAnteprima(const QStringList& nomi)
    {
        QStringList visti;
        for (const QString& n : nomi)
            if (anteprime.join(u'\n').contains(QRegularExpression(QStringLiteral("\\b") + n + QStringLiteral("\\b"))))
                visti << n;
        return visti.join(u',');
    }
};

// A box of a window: how the window is opened and brought to where the box is typed, and what
// it saved or did, as the usual names of the items taken ("" for nothing).
struct Caso {
    const char* casella;
    QString testo;   // begins more names of its kind
    QString scelto;  // the second of them
    QString parola;  // "... non registrato"
    std::function<QDialog*(Prova&)> apri;
    std::function<QString(Prova&, QDialog&)> fatto;
};

// A new document of the kind with a party (and its destination) and one row, as a user gets
// there before the box under test.
template <class F>
QDialog* Documento(const char* nome, const char* codice, const char* parte)
{
    if (codice)
        StackParametri::Push(QLatin1String(codice));
    StackParametri::Push(1);
    auto* f = dynamic_cast<F*>(RegistroFinestre::Crea(QLatin1String(nome)));
    if (!f)
        return nullptr;
    f->txtCliente->setText(QLatin1String(parte));
    f->CercaCliente();
    if (auto* b = qobject_cast<frmEditBolle*>(f))
        b->CercaDestinazione();
    if (auto* a = qobject_cast<frmEditFattAcc*>(f))
        a->CercaDestinazione();
    finestredocumenti::Editor editor({{"Viti", "2", "10", "22"}});
    f->cmdRighe_Click();
    if (auto* fattura = qobject_cast<frmEditFatture*>(f))
        fattura->ProponiGiornale();
    return f;
}

// What the new document of the kind saved in the column: the usual name of its party.
std::function<QString(Prova&, QDialog&)> Salvato(TipoDocumento tipo, const char* colonna = "IdClifor")
{
    return [tipo, colonna](Prova& d, QDialog&) {
        return d.Nomi(QStringLiteral("SELECT c.nomeAbituale FROM %1 t JOIN CliFor c ON c.idCliFor = t.%2 WHERE t.Anno = 2024 "
                                     "AND t.Data = '2024-03-31'")
                          .arg(documenti::TabellaTestata(tipo), QLatin1String(colonna)));
    };
}

const QMap<QString, Caso>& Casi()
{
    static const QMap<QString, Caso> casi = [] {
        using T = TipoDocumento;
        const QString ros = QStringLiteral("ROS"), roselli = QStringLiteral("ROSELLI"), cliente = QStringLiteral("Cliente");
        QMap<QString, Caso> c;
        c.insert(QStringLiteral("preventivo"), {"txtCliente", ros, roselli, cliente,
                                                [](Prova&) { return Documento<FinestraTestataDocumento<modDocumenti::Documento>>("frmEditPreventivi", "P_", "VERDI"); },
                                                Salvato(T::Preventivo)});
        c.insert(QStringLiteral("documento generico"), {"txtCliente", ros, roselli, cliente,
                                                        [](Prova&) { return Documento<FinestraTestataDocumento<modDocumenti::Documento>>("frmEditPreventivi", "D1", "VERDI"); },
                                                        Salvato(T::DocGenerico)});
        c.insert(QStringLiteral("ordine cliente"), {"txtCliente", ros, roselli, cliente,
                                                    [](Prova&) { return Documento<FinestraTestataDocumento<modDocumenti::Documento>>("frmEditOrdCli", nullptr, "VERDI"); },
                                                    Salvato(T::OrdineCliente)});
        c.insert(QStringLiteral("ordine fornitore"), {"txtCliente", ros, roselli, QStringLiteral("Fornitore"),
                                                      [](Prova&) { return Documento<FinestraTestataDocumento<modDocumenti::Documento>>("frmEditOrdForn", nullptr, "BIANCHI"); },
                                                      Salvato(T::OrdineFornitore)});
        c.insert(QStringLiteral("d.d.t."), {"txtCliente", ros, roselli, cliente,
                                            [](Prova&) { return Documento<frmEditBolle>("frmEditBolle", nullptr, "VERDI"); }, Salvato(T::Ddt)});
        c.insert(QStringLiteral("d.d.t., destinazione"), {"txtDestinazione", ros, roselli, cliente,
                                                          [](Prova&) { return Documento<frmEditBolle>("frmEditBolle", nullptr, "VERDI"); },
                                                          Salvato(T::Ddt, "idDestinazione")});
        c.insert(QStringLiteral("fattura"), {"txtCliente", ros, roselli, cliente,
                                             [](Prova&) { return Documento<frmEditFatture>("frmEditFatture", nullptr, "VERDI"); },
                                             Salvato(T::Fattura)});
        c.insert(QStringLiteral("fattura, agente"), {"txtAgente", QStringLiteral("AGENTE"), QStringLiteral("AGENTE FISSO"),
                                                     QStringLiteral("Agente"),
                                                     [](Prova&) { return Documento<frmEditFatture>("frmEditFatture", nullptr, "VERDI"); },
                                                     Salvato(T::Fattura, "idAgente")});
        c.insert(QStringLiteral("fattura accompagnatoria"), {"txtCliente", ros, roselli, cliente,
                                                             [](Prova&) { return Documento<frmEditFattAcc>("frmEditFattAcc", nullptr, "VERDI"); },
                                                             Salvato(T::FatturaAcc)});
        c.insert(QStringLiteral("fattura accompagnatoria, destinazione"),
                 {"txtDestinazione", ros, roselli, cliente,
                  [](Prova&) { return Documento<frmEditFattAcc>("frmEditFattAcc", nullptr, "VERDI"); },
                  Salvato(T::FatturaAcc, "idDestinazione")});
        // The delivery notes of ROSSI to invoice, filtered by destination: the destinations of
        // the notes loaded.
        c.insert(QStringLiteral("d.d.t. da fatturare, destinazione"),
                 {"txtDestinazione", ros, roselli, cliente,
                  [](Prova& d) {
                      StackParametri::Push(false);
                      StackParametri::Push(d.cliente);
                      StackParametri::Push(QStringLiteral("ROSSI"));
                      StackParametri::Push(QStringLiteral("E"));
                      StackParametri::Push(QStringLiteral("B_"));
                      return static_cast<QDialog*>(new frmFatturaBolle);
                  },
                  [](Prova& d, QDialog& f) {
                      QStringList id;
                      for (const auto& s : static_cast<frmFatturaBolle&>(f).Documento().Sorgenti)
                          id << QString::number(s.IdDocumento);
                      return id.isEmpty() ? QString()
                                          : d.Nomi(QStringLiteral("SELECT c.nomeAbituale FROM TestataBolle t JOIN CliFor c ON "
                                                                  "c.idCliFor = t.idDestinazione WHERE t.IdDocumento IN (%1)")
                                                       .arg(id.join(u',')));
                  }});
        // The invoice list of one client, and the commissions of one agent, shown.
        c.insert(QStringLiteral("elenco fatture"), {"txtCliFor", ros, roselli, cliente,
                                                    [](Prova&) {
                                                        StackParametri::Push(QStringLiteral("F_"));
                                                        return static_cast<QDialog*>(new frmEleBollFatt);
                                                    },
                                                    [](Prova& d, QDialog&) { return d.InAnteprima({"ROSATI", "ROSELLI", "ROSSI"}); }});
        c.insert(QStringLiteral("provvigioni"), {"txtAgente", QStringLiteral("AGENTE"), QStringLiteral("AGENTE FISSO"),
                                                 QStringLiteral("Agente"),
                                                 [](Prova&) {
                                                     StackParametri::Push(QStringLiteral("F"));
                                                     return static_cast<QDialog*>(new frmCalcolaProvvigioniAgenti);
                                                 },
                                                 [](Prova& d, QDialog&) { return d.InAnteprima({"AGENTE FISSO", "AGENTE SCONTI"}); }});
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

class TestCaselleDocumenti : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(QLatin1String("This plugin does not support")); }
    void cleanup() { QCOMPARE(StackParametri::Numero(), 0); }
    void invioNellaCasella_data();
    void invioNellaCasella();
};

void TestCaselleDocumenti::invioNellaCasella_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("modo");  // picked, cancelled, not registered, taken on leaving the box before Enter
    for (const QString& caso : Casi().keys())
        for (const char* modo : {"scelto", "annullato", "non registrato", "preso uscendo"})
            QTest::newRow(qPrintable(caso + QStringLiteral(", ") + QLatin1String(modo))) << caso << QString::fromLatin1(modo);
}

void TestCaselleDocumenti::invioNellaCasella()
{
    QFETCH(QString, caso);
    QFETCH(QString, modo);
    const Caso& k = Casi()[caso];
    Prova d;
    std::unique_ptr<QDialog> f(k.apri(d));
    QVERIFY(f);
    auto* box = f->findChild<QLineEdit*>(QLatin1String(k.casella));
    QVERIFY(box);
    // Modal, as the program shows it: a box is looked up when really left.
    f->setWindowModality(Qt::ApplicationModal);
    f->show();
    QVERIFY(Passa(f.get()));
    d.amb.messaggi.mostrati.clear();
    int giu = modo == u"annullato" ? -1 : 1;
    GestoreFinestre<frmScCliFor> scelta([&](frmScCliFor& s, const bool&) { ScegliDaTastiera(s, giu, f.get()); });
    const QString testo = modo == u"non registrato" ? QStringLiteral("ZZ") : k.testo;
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, testo.toLower());
    if (modo == u"preso uscendo") {
        QTest::keyClick(box, Qt::Key_Tab);
        QCOMPARE(box->text(), k.scelto);
        QVERIFY(Passa(f.get()));
        box->setFocus();
    }
    QTest::keyClick(box, Qt::Key_Return);

    QCOMPARE(scelta.aperte, modo == u"non registrato" ? 0 : 1);
    if (modo == u"scelto" || modo == u"preso uscendo") {
        QVERIFY2(Errori(d.amb.messaggi).isEmpty(), qPrintable(d.amb.messaggi.Testi().join(u'|')));
        QCOMPARE(k.fatto(d, *f), k.scelto);
    } else {
        QCOMPARE(Errori(d.amb.messaggi), modo == u"non registrato" ? QStringList{k.parola + QStringLiteral(" non registrato")}
                                                                   : QStringList());
        QCOMPARE(k.fatto(d, *f), QString());
        QVERIFY(f->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), box);
        QCOMPARE(box->text(), testo);
    }
    if (f->isVisible())
        f->reject();
}

QTEST_MAIN(TestCaselleDocumenti)
#include "tst_CaselleDocumenti.moc"
