#include <QtTest>

#include "core/Record.h"
#include "core/modOpzioni.h"
#include "core/modStampa.h"
#include "fiscal/modRicevuteBancarie.h"
#include "fiscal/tests/DittaRiBa.h"
#include "platform/Stampante.h"

using namespace modRicevuteBancarie;

namespace {

DocumentoRiBa Documento()
{
    DocumentoRiBa d;
    d.numero = 42;
    d.data = QDate(2024, 3, 5);
    d.totale = Importo::DaUnita(1220);
    d.bancaAppoggio = QStringLiteral("BANCA POPOLARE DI LODI - FILIALE DI SANT'ANGELO");
    d.ragioneSociale1 = QStringLiteral("Rossi S.r.l.");
    d.ragioneSociale2 = QStringLiteral("Divisione ricambi");
    d.indirizzo = QStringLiteral("Via Po 3");
    d.cap = QStringLiteral("26900");
    d.citta = QStringLiteral("Lodi");
    d.provincia = QStringLiteral("LO");
    return d;
}

// The texts drawn, each with its position.
QMap<QString, QPointF> Posizioni(const StampanteRegistrata& s)
{
    QMap<QString, QPointF> p;
    for (const StampanteRegistrata::Operazione& o : s.operazioni)
        if (o.tipo == StampanteRegistrata::Tipo::Testo)
            p.insert(o.testo, QPointF(o.x, o.y));
    return p;
}

}  // namespace

class tst_modRicevuteBancarie : public QObject {
    Q_OBJECT

private slots:
    void modulo()
    {
        const DocumentoRiBa d = Documento();
        StampanteRegistrata s;
        OpzioniRicevuteBancarie margini;  // left 10, top 0: a column at x prints at x - 10
        const DatiModuloRiBa dati{QDate(2024, 4, 30), Importo::DaDecimillesimi(12345600), &d};
        Esiti avvisi;
        QVERIFY(StampaModuloRiBa(s, dati, margini, CarattereStampa{}, CarattereStampa{QStringLiteral("Courier New"), 8, false}, Moneta::Euro, avvisi));
        QVERIFY(s.finito);
        QVERIFY(avvisi.Elenco().isEmpty());
        QCOMPARE(QSizeF(s.Larghezza(), s.Altezza()), QSizeF(250.0, 101.6));
        const QMap<QString, QPointF> p = Posizioni(s);
        QCOMPARE(p.value(QStringLiteral("30/04/2024")), QPointF(125, 1));
        QCOMPARE(p.value(QStringLiteral("     1.234,56")), QPointF(162, 1));
        QCOMPARE(p.value(QStringLiteral("Milleduecentotrentaquattro/56")), QPointF(105, 14));
        QCOMPARE(p.value(QStringLiteral("    42")), QPointF(120, 36));
        QCOMPARE(p.value(QStringLiteral("     1.220,00")), QPointF(180, 36));
        QCOMPARE(p.value(QStringLiteral("BANCA POPOLARE DI LODI - FILIA")), QPointF(-3, 52));
        QCOMPARE(p.value(QStringLiteral("26900 Lodi (LO)")), QPointF(73, 68));
        QCOMPARE(s.Testi(1).count(QStringLiteral("a")), 2);

        // Printed twice: two identical pages.
        StampanteRegistrata t;
        QVERIFY(StampaModuloRiBa(t, dati, margini, CarattereStampa{}, CarattereStampa{QStringLiteral("Courier New"), 8, false}, Moneta::Euro, avvisi));
        QCOMPARE(t.Testi(1), s.Testi(1));
    }

    void lettereSuDueRighe()
    {
        DocumentoRiBa d = Documento();
        d.provincia.clear();
        StampanteRegistrata s;
        OpzioniRicevuteBancarie margini;
        margini.MargineSinistro = 20;
        margini.MargineSuperiore = 5;
        const DatiModuloRiBa dati{QDate(2024, 4, 30), Importo::DaUnita(1234567), &d};
        Esiti avvisi;
        QVERIFY(StampaModuloRiBa(s, dati, margini, CarattereStampa{}, CarattereStampa{QStringLiteral("Courier New"), 8, false}, Moneta::Lire, avvisi));
        const QString tutte = QStringLiteral("Unmilioneduecentotrentaquattromilacinquecentosessantasette");
        const QMap<QString, QPointF> p = Posizioni(s);
        // 90 mm of 1,6 mm characters: 56 on the first line, the rest on the second.
        QCOMPARE(p.value(tutte.left(56)), QPointF(115, 19));
        QCOMPARE(p.value(tutte.mid(56)), QPointF(115, 24));
        QVERIFY(p.contains(QStringLiteral("    1.234.567")));
        QVERIFY(p.contains(QStringLiteral("26900 Lodi")));  // no province: no brackets
    }

    void carattereRifiutato()
    {
        const DocumentoRiBa d = Documento();
        StampanteRegistrata s;
        s.CaratteriRifiutati = {QStringLiteral("Inesistente")};
        AmbienteTest amb;
        const DatiModuloRiBa dati{QDate(2024, 4, 30), Importo::DaUnita(10), &d};
        Esiti avvisi;
        QVERIFY(!StampaModuloRiBa(s, dati, OpzioniRicevuteBancarie{}, CarattereStampa{},
                                  CarattereStampa{QStringLiteral("Inesistente"), 8, false}, Moneta::Euro, avvisi));
        QVERIFY(s.annullato);
        // The refusal comes back for the window; nothing is shown here.
        QCOMPARE(avvisi.Messaggi(), QStringList{modStampa::AvvisoCarattereNonAssegnabile()});
        QVERIFY(amb.messaggi.mostrati.isEmpty());
    }

    void documento()
    {
        dittariba::DittaRiBa d;
        const QList<qint32> scad = d.Fattura(7, QStringLiteral("2024-03-05"), d.riba,
                                             {{QStringLiteral("2024-05-31"), 600}, {QStringLiteral("2024-04-30"), 620}});
        const qint32 id = d.Valore(QStringLiteral("SELECT IdDocumento FROM TestataFatture WHERE Numero = 7")).toInt();
        const std::optional<DocumentoRiBa> doc = LeggiDocumentoRiBa(d.c(), QStringLiteral("F_"), id);
        QVERIFY(doc);
        QCOMPARE(EtichettaDocumento(*doc, Moneta::Euro), QStringLiteral("Fattura n. 7 del 05/03/2024 importo 1.220,00"));
        QCOMPARE(doc->scadenze.size(), 2);
        const QString riga = RigaScadenza(doc->scadenze.first(), Moneta::Euro);
        QCOMPARE(riga, QStringLiteral("       620,00 30/04/2024"));
        QCOMPARE(ImportoDaRiga(riga), QStringLiteral("620,00"));
        QCOMPARE(DataDaRiga(riga), QStringLiteral("30/04/2024"));
        QVERIFY(!LeggiDocumentoRiBa(d.c(), QStringLiteral("FA"), id));
        QCOMPARE(ImportoInLettere(Importo::DaUnita(1000), Moneta::Lire), QStringLiteral("Mille"));
    }

    // A credit note is owed to the client: its paper receipt offers no due date to collect.
    void notaAccreditoSenzaScadenze()
    {
        dittariba::DittaRiBa d;
        const QList<qint32> scad = d.Fattura(8, QStringLiteral("2024-03-05"), d.riba, {{QStringLiteral("2024-04-30"), 27}});
        d.Esegui(QStringLiteral("UPDATE PrimanotaDocumenti SET NotaAccredito = 'S' WHERE idPrimanota = "
                                "(SELECT idPrimanota FROM PrimanotaMovimenti WHERE idMovimento = ?)"),
                 {scad[0]});
        const qint32 id = d.Valore(QStringLiteral("SELECT IdDocumento FROM TestataFatture WHERE Numero = 8")).toInt();
        const std::optional<DocumentoRiBa> doc = LeggiDocumentoRiBa(d.c(), QStringLiteral("F_"), id);
        QVERIFY(doc);
        QCOMPARE(doc->numero, 8);
        QVERIFY(doc->scadenze.isEmpty());
    }
};

QTEST_MAIN(tst_modRicevuteBancarie)
#include "tst_modRicevuteBancarie.moc"
