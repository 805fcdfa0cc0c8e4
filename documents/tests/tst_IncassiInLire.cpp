// A euro firm's invoices of a lire year, in lire and in euro, collected due date by due date as
// the payment window proposes each one: the client's account in the journal ends at 0 lire for
// every invoice, or at its withholding tax in lire, whatever the roundings of its lines, its due
// dates and their conversions.
#include <QtTest>

#include <QRandomGenerator>

#include "DittaFatture.h"
#include "accounting/ArticoloPagamento.h"
#include "core/modDate.h"

using contabilita::Moneta;
using modFatture::Fattura;

namespace {

// The invoice firm with its 2001 year selected (lire), terms of one, two and three
// instalments, and a bank account for the collections.
struct DittaInLire : Ditta {
    QList<qint32> condizioni;
    DittaInLire()
    {
        c().Esegui(QStringLiteral("INSERT INTO EserciziContabili (Anno, DataIni, DataFin) VALUES (2001, '2001-01-01', '2001-12-31')"));
        c().Esegui(QStringLiteral("INSERT INTO EserciziIVA (Anno, DataIni, DataFin) VALUES (2001, '2001-01-01', '2001-12-31')"));
        c().Esegui(QStringLiteral("INSERT INTO PianoConti (idConto, Descrizione, ClienteFornitore, Tipo) "
                                  "VALUES ('001.001.001', 'Banca', 'A', 'SP')"));
        condizioni << condPag;
        c().Esegui(QStringLiteral("INSERT INTO CondPag (Descrizione, Percentuale1, Giorni1, FineMese1, Percentuale2, Giorni2, "
                                  "FineMese2) VALUES ('Due rate', 50, 30, 0, 50, 60, 0)"));
        condizioni << qint32(c().UltimoId());
        c().Esegui(QStringLiteral("INSERT INTO CondPag (Descrizione, Percentuale1, Giorni1, FineMese1, Percentuale2, Giorni2, "
                                  "FineMese2, Percentuale3, Giorni3, FineMese3) VALUES ('Tre rate', 33.33, 30, 0, 33.33, 60, 1, "
                                  "33.34, 90, 0)"));
        condizioni << qint32(c().UltimoId());
        DatiSessioneT& s = ctx.Sessione;
        s.AnnoContabile = s.AnnoIVA = 2001;
        s.DataIniContabile = s.DataIniIVA = QDate(2001, 1, 1);
        s.DataFinContabile = s.DataFinIVA = QDate(2001, 12, 31);
        s.MonetaEsercizio = QStringLiteral("L");
        s.DataDiLavoro = QDate(2001, 1, 2);
    }
};

// Answers Yes.
class DomandeSi : public Domande {
public:
    bool Chiedi(const QString&) override { return true; }
};

// A price of the document's currency: lire to the lira, euro to the cent.
decimale::Numero Prezzo(QRandomGenerator& g, bool lire)
{
    return lire ? decimale::Numero{g.bounded(1000, 3000000), 0} : decimale::Numero{g.bounded(100, 150000), 2};
}

// The payment window confirmed with the amount it proposed for due date `k`: the bank takes it
// in Dare, the client in Avere.
void Incassa(Contesto& ctx, Fattura& f, int k)
{
    CacheMovimentiGiornale cache = f.Parti.CacheMovimentiGiornale;
    f.ArticoloIncasso(k, cache.TestataMovimento, cache.RigheMovimento);
    const modArticoloPagamento::Dovuto dovuto = f.DovutoIncasso(ctx, k);
    ArticoloPagamento a;
    a.Data = a.DataCompetenza = modDate::DataInTesto(cache.TestataMovimento.DataArticolo);
    a.MonetaArticolo = modArticoloPagamento::MonetaArticolo(ctx, a.Data, a.DataCompetenza).moneta;
    QCOMPARE(a.MonetaArticolo, Moneta::Lire);
    const Importo importo = modArticoloPagamento::ImportoProposto(ctx, dovuto, a.MonetaArticolo);
    RigaGiornale banca, cliente;
    banca.idConto = QStringLiteral("001.001.001");
    modGiornale::ImpostaDare(banca, importo, Moneta::Lire);
    cliente.idConto = QStringLiteral("002.001.001");
    modGiornale::ImpostaAvere(cliente, importo, Moneta::Lire);
    a.Righe = {banca, cliente};
    DomandeSi domande;
    const Esiti e = a.Valida(ctx, domande);
    QVERIFY2(e.Valido(), qPrintable(e.Messaggi().join(u'|')));
    a.InTestata(ctx, cache.TestataMovimento);
    f.RegistraIncasso(k, cache.TestataMovimento, a.Righe);
}

}  // namespace

class TestIncassiInLire : public QObject {
    Q_OBJECT

private slots:
    void clienteSaldatoAllaLira_data();
    void clienteSaldatoAllaLira();
};

constexpr qint32 CodiceEsente = 8;
constexpr int PercentualeRitenuta = 20;

// The withholding of a document whose net goods are `netto` (lire, or cents of euro), in lire:
// a lire document's rounded up to the lira, a euro document's to the cent and then converted.
qint64 RitenutaInLire(qint64 netto, bool docLire)
{
    const qint64 per = netto * PercentualeRitenuta;
    if (docLire)
        return (per + 99) / 100;
    const qint64 centesimi = (per + 50) / 100;
    return (centesimi * 193627 + 5000) / 10000;
}

void TestIncassiInLire::clienteSaldatoAllaLira_data()
{
    QTest::addColumn<bool>("ritenuta");
    QTest::addColumn<bool>("esenti");
    QTest::newRow("semplici") << false << false;
    QTest::newRow("con ritenuta") << true << false;
    QTest::newRow("spese esenti con una riga esente") << false << true;
}

// 160 invoices drawn from a fixed seed: lire or euro, one to three rows at 22 % or 10 %, bank
// charges or none, one to three instalments; each saved, then collected as proposed, the
// invoice saved again after its first collection or only after the last. The client's rows of
// each registration, read from the journal, add up to 0 lire; with withholding tax (20 % of the
// goods) to the withholding in lire. With exempt bank charges every invoice has them and its
// first row is of their exempt code, so that they join that row.
void TestIncassiInLire::clienteSaldatoAllaLira()
{
    QFETCH(bool, ritenuta);
    QFETCH(bool, esenti);
    DittaInLire d;
    if (esenti) {
        d.ctx.Opzioni.Fatturazione.SpeseBancaEsentiIVA = true;
        d.c().Esegui(QStringLiteral("INSERT INTO TabellaIVA (idTabIVA, Descrizione, Aliquota, PercDetr) "
                                    "VALUES (?, 'Esente art. 15', 0, 100)"),
                     {CodiceEsente});
        d.c().Esegui(QStringLiteral("UPDATE DatiAzienda SET CodIVASpBancEsenti = ?"), {CodiceEsente});
    }
    QRandomGenerator g(79);
    QStringList aperti;
    int lire = 0, euro = 0, rate = 0;
    for (int n = 0; n < 160; ++n) {
        const bool docLire = g.bounded(2) == 1;
        (docLire ? lire : euro)++;
        Fattura f = Fattura::Nuova(d.ctx);
        f.Doc.Data = QDate(2001, 1, 2).addDays(n);
        f.Doc.Moneta = docLire ? ::Moneta::Lire : ::Moneta::Euro;
        f.Doc.IdClifor = d.cliente;
        f.Doc.Importi.idCondPag = d.condizioni.at(g.bounded(3));
        if (esenti)
            f.Doc.Fattura.SpeseBanca = f.InMonetaFirma(docLire ? Importo::DaUnita(g.bounded(1000, 10000))
                                                               : Importo::DaDecimillesimi(g.bounded(100, 1000) * 100));
        else if (g.bounded(2) == 1)
            f.Doc.Fattura.SpeseBanca = f.InMonetaFirma(docLire ? Importo::DaUnita(g.bounded(1000, 10000)) : *Importo::DaTesto(
                                                                                                                 QStringLiteral("2,58")));
        if (ritenuta) {
            f.Doc.Fattura.UsaRitenutaAcconto = true;
            f.Doc.Fattura.PercRitAcconto = PercentualeRitenuta;
        }
        const int righe = g.bounded(1, 4);
        qint64 netto = 0;
        for (int r = 0; r < righe; ++r) {
            const qint16 codice = qint16(esenti && r == 0 ? CodiceEsente : (g.bounded(2) == 1 ? 22 : 10));
            RigaDocumento v = Ditta::Riga("1", codice, g.bounded(1, 6));
            v.Prezzo = Prezzo(g, docLire);
            netto += qint64(v.Quantita.cifre * v.Prezzo.cifre);
            f.Doc.Voci << v;
        }
        f.Ricalcola(d.ctx);
        f.CostruisciGiornale(d.ctx);
        QVERIFY(d.Salva(f));
        QVERIFY(f.idPrimanota);
        const qint32 idPrimanota = *f.idPrimanota;
        const Fattura::Chiave chiave{TipoDocumento::Fattura, f.Doc.IdDocumento};
        std::optional<Fattura> aperta = Fattura::Leggi(d.ctx, chiave);
        QVERIFY(aperta);
        const bool salvaDopoLaPrima = g.bounded(2) == 1;
        const int scadenze = int(aperta->Parti.ElencoScadenze.size());
        QVERIFY(scadenze >= 1);
        rate += scadenze;
        for (int k = 0; k < scadenze; ++k) {
            Incassa(d.ctx, *aperta, k);
            if (k == 0 && salvaDopoLaPrima && scadenze > 1) {
                QVERIFY(d.Salva(*aperta));
                aperta = Fattura::Leggi(d.ctx, chiave);
                QVERIFY(aperta);
            }
        }
        QVERIFY(d.Salva(*aperta));
        const qint64 saldo = d.Valore(QStringLiteral("SELECT SUM(r.ImportoDare) - SUM(r.ImportoAvere) FROM GiornaleRighe r "
                                                     "JOIN GiornaleTestata t ON t.idTestata = r.idTestata "
                                                     "WHERE t.idPrimanota = ? AND r.idConto = '002.001.001'"),
                                       {idPrimanota})
                                .toLongLong();
        const qint64 atteso = ritenuta ? RitenutaInLire(netto, docLire) * 10000 : 0;
        if (saldo != atteso)
            aperti << QStringLiteral("%1 (%2, %3 rate): %4").arg(n).arg(docLire ? "lire" : "euro").arg(scadenze).arg((saldo - atteso) / 10000);
        QCOMPARE(d.Valore(QStringLiteral("SELECT COUNT(*) FROM PrimanotaMovimenti WHERE idPrimanota = ? AND DataMovimento IS NULL"),
                          {idPrimanota})
                     .toInt(),
                 0);
    }
    // Both kinds of document and several instalments were drawn.
    QVERIFY(lire > 50 && euro > 50 && rate > 250);
    QVERIFY2(aperti.isEmpty(), qPrintable(QString::number(aperti.size()) + QStringLiteral(" lasciati aperti: ") + aperti.join(u',')));
}

QTEST_MAIN(TestIncassiInLire)
#include "tst_IncassiInLire.moc"
