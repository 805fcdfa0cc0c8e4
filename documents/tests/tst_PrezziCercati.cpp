// A price an article lookup puts into a row is the price the row shows: stored at the price
// decimals of the document's currency, so the invoice's rows, its printed form and its
// registration agree with quantity × printed price. Prices stored before keep their decimals
// when their documents are reopened, saved again or invoiced.
#include <QtTest>

#include "DatiProva.h"
#include "DittaFatture.h"
#include "core/modLetture.h"
#include "documents/CaricaDocumenti.h"
#include "documents/StampaFattura.h"
#include "documents/modLettureDocumenti.h"
#include "documents/modGrigliaRighe.h"
#include "platform/Stampante.h"

using modFatture::Fattura;
using modRigheDocumento::TestoNumero;

namespace {

class DomandeSi : public Domande {
public:
    bool Chiedi(const QString& domanda) override
    {
        chieste << domanda;
        return true;
    }
    QStringList chieste;
};

decimale::Numero N(const char* testo) { return *decimale::DaTesto(QString::fromUtf8(testo)); }

struct DittaPrezzi : Ditta {
    DittaPrezzi()
    {
        ctx.Sessione.DataDiLavoro = QDate(2024, 3, 15);
        ctx.Opzioni.Fatturazione.StampaPrezziPerCiascunaRiga = true;
    }

    void Articolo(const QString& costo, int ricarico)
    {
        datiprova::Articolo(QStringLiteral("VITE"), {{QStringLiteral("Descrizione"), QStringLiteral("Vite")},
                                                     {QStringLiteral("UM"), QStringLiteral("NR")},
                                                     {QStringLiteral("Barcode"), QStringLiteral("8001")},
                                                     {QStringLiteral("PrezzoNetto"), decimale::ToDouble(*decimale::DaTesto(costo))},
                                                     {QStringLiteral("idTabIVA"), 22},
                                                     {QStringLiteral("Ricar1"), ricarico}});
    }

    // Saves a new invoice of these rows as the invoice window does; its registration's id.
    qint32 Emetti(modFatture::Fattura& f)
    {
        f.Ricalcola(ctx);
        f.CostruisciGiornale(ctx);
        DomandeSi si;
        const Esiti e = f.Valida(ctx, si);
        if (!e.Valido()) {
            qWarning() << e.Messaggi();
            return 0;
        }
        return Salva(f) ? f.idPrimanota.value_or(0) : 0;
    }

    // What the saved documents and their registration hold, without ids and stamps.
    QMap<QString, QList<QVariantList>> Registrato()
    {
        QMap<QString, QList<QVariantList>> r;
        for (const QString& sql :
             {QStringLiteral("SELECT Numero, ImportoVoci, ImportoIVA, ImportoTotale FROM TestataFatture ORDER BY Numero"),
              QStringLiteral("SELECT NumeroRiga, Codice, Descrizione, quantita, Prezzo, sconto, idTabIVA FROM RigheFatture "
                             "ORDER BY idDocumento, NumeroRiga"),
              QStringLiteral("SELECT progrIVA, ImportoTotale, ImportoIVA, Scadenze FROM PrimanotaDocumenti ORDER BY progrIVA"),
              QStringLiteral("SELECT nOrdine, idTabIVA, Imponibile, ImportoIVA FROM PrimanotaIVA ORDER BY idPrimanota, nOrdine"),
              QStringLiteral("SELECT DataScadenza, Importo FROM PrimanotaMovimenti ORDER BY idPrimanota, DataScadenza"),
              QStringLiteral("SELECT idConto, ImportoDareEuro, ImportoAvereEuro FROM GiornaleRighe ORDER BY idTestata, NumeroRiga")})
            r.insert(sql, c().Righe(sql));
        return r;
    }
};

}  // namespace

class TestPrezziCercati : public QObject {
    Q_OBJECT

private slots:
    void prezzoCercato_data();
    void prezzoCercato();
    void fatturaDiPrimaRisalvata();
    void bollaDiPrimaFatturata();
};

void TestPrezziCercati::prezzoCercato_data()
{
    QTest::addColumn<QString>("costo");
    QTest::addColumn<int>("ricarico");
    QTest::addColumn<int>("decimali");       // "Numero decimali costi unitari"
    QTest::addColumn<bool>("lire");          // the document's currency; the firm's is euro
    QTest::addColumn<bool>("ivati");
    QTest::addColumn<bool>("barcode");       // a row read by barcode rather than chosen in the grid
    QTest::addColumn<QString>("prezzo");     // the row's price, in the document's currency
    QTest::addColumn<QString>("importo");    // quantity 5 × price, as printed
    QTest::addColumn<QString>("imponibile"); // the registration's VAT row of the invoice, euro
    QTest::addColumn<QString>("iva");
    // 7,61 + 40 % = 10,654 shows 10,65: 5 × 10,65 = 53,25 (not 53,27).
    QTest::newRow("due decimali") << "7,61" << 40 << 2 << false << false << false << "10,65" << "53,25" << "53,25" << "11,72";
    QTest::newRow("da barcode") << "7,61" << 40 << 2 << false << false << true << "10,65" << "53,25" << "53,25" << "11,72";
    // 10,01 + 50 % = 15,015: halves away from zero, either sign.
    QTest::newRow("metà positiva") << "10,01" << 50 << 2 << false << false << false << "15,02" << "75,10" << "75,1" << "16,52";
    // With a typed row of 200,00 beside it: 124,90 taxable.
    QTest::newRow("metà negativa") << "-10,01" << 50 << 2 << false << false << true << "-15,02" << "-75,10" << "124,9" << "27,48";
    // 7,6125 + 40 % = 10,6575 at three decimals.
    QTest::newRow("tre decimali") << "7,6125" << 40 << 3 << false << false << false << "10,658" << "53,29" << "53,29" << "11,72";
    // 8,25 with 22 % = 10,065 in a document with VAT-inclusive prices: at four decimals 5 × 10,065
    // = 50,33, at two 5 × 10,07 = 50,35, each with its VAT taken out.
    QTest::newRow("prezzi ivati") << "8,25" << 0 << 4 << false << true << false << "10,065" << "50,33" << "41,25" << "9,08";
    QTest::newRow("prezzi ivati a due decimali") << "8,25" << 0 << 2 << false << true << true << "10,07" << "50,35" << "41,27" << "9,08";
    // 1,50 € = 2.904,405 lire shows 2.904,41: lire rows round to the lira, taxes up.
    QTest::newRow("documento in lire") << "1,5" << 0 << 4 << true << false << false << "2904,41" << "14.522" << "7,5" << "1,65";
}

void TestPrezziCercati::prezzoCercato()
{
    QFETCH(QString, costo);
    QFETCH(int, ricarico);
    QFETCH(bool, lire);
    QFETCH(bool, ivati);
    QFETCH(bool, barcode);
    QFETCH(QString, prezzo);
    QFETCH(QString, importo);
    QFETCH(QString, imponibile);
    QFETCH(QString, iva);
    DittaPrezzi d;
    QFETCH(int, decimali);
    d.ctx.Decimali.Costi = decimali;
    d.Articolo(costo, ricarico);
    const Moneta moneta = lire ? Moneta::Lire : Moneta::Euro;

    // The row, as the grid's lookup or a barcode list makes it.
    const modGrigliaRighe::DatiParte parte = modGrigliaRighe::LeggiParte(d.c(), d.cliente);
    VociDocumento voci;
    if (barcode) {
        modGrigliaRighe::DocumentoRighe documento{TipoDocumento::Fattura, moneta, ivati, d.cliente};
        Esiti avvisi;
        QVERIFY(modGrigliaRighe::AggiungiRigaDaBarcode(d.ctx, documento, parte, QStringLiteral("8001"), N("5"), voci, avvisi));
    } else {
        DatiArticoloT a;
        a.FasciaDiPrezzo = QStringLiteral("1");
        modLetture::LeggiArticolo(d.ctx, a, QStringLiteral("VITE"), QVariant());
        QVERIFY(!a.NonTrovato);
        modGrigliaRighe::ApplicaArticolo(voci, 0, modGrigliaRighe::RigaDaArticolo(d.ctx, a, parte, false, ivati, moneta));
        voci[0].Quantita = N("5");
    }
    QCOMPARE(voci.size(), 1);
    QCOMPARE(TestoNumero(voci.first().Prezzo), prezzo);
    const QString codiceMoneta = lire ? QStringLiteral("L") : QStringLiteral("E");
    QCOMPARE(modGrigliaRighe::TestoCella(d.ctx, voci.first(), modGrigliaRighe::ColImporto, moneta, false).trimmed(), importo);

    // The invoice of that row (and, below a negative one, a typed row to keep it a sale).
    if (voci.first().Prezzo.cifre < 0) {
        RigaDocumento trasporto = Ditta::Riga("200", 22);
        trasporto.Codice.clear();
        voci << trasporto;
    }
    Fattura f = Fattura::Nuova(d.ctx);
    f.Doc.IdClifor = d.cliente;
    f.Doc.Moneta = moneta;
    f.Doc.PrezziUnitariIVACompresa = ivati;
    f.Doc.Importi.idCondPag = d.condPag;
    f.Doc.Voci = voci;
    const qint32 idPrimanota = d.Emetti(f);
    QVERIFY(idPrimanota > 0);
    const std::optional<modDocumenti::Documento> letto = modDocumenti::Documento::Leggi(d.ctx, f.Doc.ChiaveLetta());
    QVERIFY(letto);
    QCOMPARE(TestoNumero(letto->Voci.first().Prezzo), prezzo);

    // The printed form: the price as stored, and the amount it gives.
    StampanteRegistrata s;
    DomandeSi si;
    Esiti avvisi;
    QCOMPARE(StampaFattura::StampaFatturaModulo(d.ctx, s, si, avvisi, f.Doc.IdDocumento, false), StampaModuli::EsitoStampa::Stampato);
    QStringList testi;
    for (const QString& t : s.Testi(1))
        testi << t.trimmed();
    const QString stampato = modTesto::FormattaPrezzo(d.ctx, voci.first().Prezzo, codiceMoneta);
    QVERIFY2(testi.contains(stampato), qPrintable(stampato + QStringLiteral(" in ") + testi.join(u'|')));
    QVERIFY2(testi.contains(importo), qPrintable(importo + QStringLiteral(" in ") + testi.join(u'|')));

    // The registration: the taxable amount and VAT of the printed rows, in euro.
    const QList<QVariantList> righeIva =
        d.c().Righe(QStringLiteral("SELECT Imponibile, ImportoIVA FROM PrimanotaIVA WHERE idPrimanota = ? AND idTabIVA = 22"),
                    {idPrimanota});
    QCOMPARE(righeIva.size(), 1);
    QCOMPARE(Importo::DaDb(righeIva.first().at(0)), *Importo::DaTesto(imponibile));
    QCOMPARE(Importo::DaDb(righeIva.first().at(1)), *Importo::DaTesto(iva));
}

void TestPrezziCercati::fatturaDiPrimaRisalvata()
{
    // An invoice whose looked-up price was stored with all its decimals: 5 × 10,654 = 53,27.
    DittaPrezzi d;
    Fattura f = Fattura::Nuova(d.ctx);
    f.Doc.IdClifor = d.cliente;
    f.Doc.Importi.idCondPag = d.condPag;
    f.Doc.Voci = {Ditta::Riga("10,654", 22, 5)};
    QVERIFY(d.Emetti(f) > 0);
    const auto prima = d.Registrato();
    QCOMPARE(d.Valore(QStringLiteral("SELECT ImportoVoci FROM TestataFatture")).toDouble(), 53.27);

    // Reopened and saved again as after a change: nothing of it moves.
    QString errore;
    std::optional<Fattura> letta = Fattura::Apri(d.ctx, f.Doc.ChiaveLetta(), errore);
    QVERIFY2(letta, qPrintable(errore));
    QCOMPARE(TestoNumero(letta->Doc.Voci.first().Prezzo), QStringLiteral("10,654"));
    letta->Ricalcola(d.ctx);
    letta->DatiModificati = true;
    DomandeSi si;
    const Esiti e = letta->Valida(d.ctx, si);
    QVERIFY2(e.Valido(), qPrintable(e.Messaggi().join(u'|')));
    QVERIFY(d.Salva(*letta));
    QCOMPARE(d.Registrato(), prima);
}

void TestPrezziCercati::bollaDiPrimaFatturata()
{
    // A delivery note stored with a looked-up price of three decimals.
    DittaPrezzi d;
    d.c().Esegui(QStringLiteral("INSERT INTO TestataBolle (Numero, Anno, Data, IdClifor, Moneta, PrezziUnitariIVACompresa, "
                                "FatturareDDT) VALUES (1, 2024, '2024-03-10', ?, 'E', 'N', 'S')"),
                 {d.cliente});
    const qint64 bolla = d.c().UltimoId();
    d.c().Esegui(QStringLiteral("INSERT INTO RigheBolle (idDocumento, NumeroRiga, Codice, Descrizione, quantita, Prezzo, sconto, "
                                "UM, idTabIVA) VALUES (?, 1, 'VITE', 'Vite', 5, 10.654, 0, 'NR', 22)"),
                 {bolla});

    // Loaded into a new invoice, which is then saved.
    DomandePolitica nessuna(false);
    const std::optional<modDocumenti::Documento> testata =
        modLettureDocumenti::DdtDaFatturareNumeroLettera(d.ctx, nessuna, QStringLiteral("2024"), QStringLiteral("1"), nullptr, false);
    QVERIFY(testata);
    CaricaDocumenti::DocumentoInCorso doc;
    DomandeSi si;
    const Esiti e = CaricaDocumenti::CaricaDocumento(d.ctx, doc, *testata, si);
    QVERIFY2(e.Valido(), qPrintable(e.Messaggi().join(u'|')));
    Fattura f = Fattura::Nuova(d.ctx);
    CaricaDocumenti::NelDocumento(doc, f.Doc);
    f.Doc.IdClifor = d.cliente;
    QVERIFY(d.Emetti(f) > 0);
    QCOMPARE(d.c().Righe(QStringLiteral("SELECT Prezzo FROM RigheFatture WHERE Codice = 'VITE'")),
             (QList<QVariantList>{{10.654}}));
    QCOMPARE(d.Valore(QStringLiteral("SELECT ImportoVoci FROM TestataFatture")).toDouble(), 53.27);
}

QTEST_MAIN(TestPrezziCercati)
#include "tst_PrezziCercati.moc"
