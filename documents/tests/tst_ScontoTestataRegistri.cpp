// An invoice with a header discount followed from the invoice engine to its registration, the
// sales register and the settlement: every figure printed agrees with the invoice, cent for cent.
#include <QtTest>

#include <QRegularExpression>
#include <QTemporaryDir>

#include "DittaFatture.h"
#include "accounting/modScadenze.h"
#include "core/modStampa.h"
#include "fiscal/modLiquidazioneIVA.h"
#include "fiscal/modRegistriIVA.h"

namespace {

struct DomandeNo : Domande {
    bool Chiedi(const QString& domanda) override
    {
        chieste << domanda;
        return false;
    }
    QStringList chieste;
};

// The firm of the invoice tests with two more rates, all fully deductible, and terms of two
// halves.
struct DittaSconto : Ditta {
    qint32 meta = 0;
    DittaSconto()
    {
        for (const QVariantList& r : QList<QVariantList>{{4, "IVA 4%", 4.0, 100}, {5, "IVA 5%", 5.0, 100}})
            c().Esegui(QStringLiteral("INSERT INTO TabellaIVA (idTabIVA, Descrizione, Aliquota, PercDetr) VALUES (?, ?, ?, ?)"), r);
        c().Esegui(QStringLiteral("INSERT INTO CondPag (Descrizione, Percentuale1, Giorni1, FineMese1, Percentuale2, Giorni2, "
                                  "FineMese2) VALUES ('50/50', 50, 30, 0, 50, 60, 0)"));
        meta = qint32(c().UltimoId());
        ctx.Opzioni.NRegistriIVA = 1;
        ctx.Sessione.DataDiLavoro = QDate(2024, 3, 15);
    }
};

QStringList LeggiRighe(const QString& percorso)
{
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
}

// The amount printed in a column that ends at `fine`; nothing when the column is blank.
std::optional<Importo> Colonna(const QString& riga, qsizetype fine)
{
    if (riga.size() < fine)
        return std::nullopt;
    qsizetype inizio = fine;
    while (inizio > 0 && riga.at(inizio - 1) != u' ')
        --inizio;
    return Importo::DaTesto(riga.mid(inizio, fine - inizio));
}

}  // namespace

class TestScontoTestataRegistri : public QObject {
    Q_OBJECT

private slots:
    void dallaFatturaAllaLiquidazione_data();
    void dallaFatturaAllaLiquidazione();

private:
    QTemporaryDir tmp;
};

void TestScontoTestataRegistri::dallaFatturaAllaLiquidazione_data()
{
    QTest::addColumn<QStringList>("righe");  // "price@code"
    QTest::addColumn<double>("sconto");
    QTest::addColumn<QString>("imponibili");  // the VAT rows' taxable amounts, as the invoice shows them
    QTest::addColumn<QString>("totale");
    QTest::newRow("10,05 meno 10%") << QStringList{"10,05@22"} << 10.0 << "9,05" << "11,04";
    QTest::newRow("tre codici") << QStringList{"10,05@22", "10,05@10", "10,05@4"} << 10.0 << "9,05 9,05 9,05" << "30,41";
    QTest::newRow("quattro aliquote") << QStringList{"10,05@22", "10,05@10", "10,05@5", "10,05@4"} << 10.0
                                      << "9,05 9,05 9,05 9,05" << "39,91";
    QTest::newRow("29,988") << QStringList{"33,32@22"} << 10.0 << "29,99" << "36,59";
    QTest::newRow("rate dispari senza sconto") << QStringList{"179,70@22"} << 0.0 << "179,7" << "219,23";
}

void TestScontoTestataRegistri::dallaFatturaAllaLiquidazione()
{
    QFETCH(QStringList, righe);
    QFETCH(double, sconto);
    QFETCH(QString, imponibili);
    QFETCH(QString, totale);
    DittaSconto d;
    modFatture::Fattura f = modFatture::Fattura::Nuova(d.ctx);
    f.Doc.IdClifor = d.cliente;
    f.Doc.Importi.idCondPag = d.meta;
    f.Doc.Fattura.ScontoAbituale = sconto;
    for (const QString& r : righe) {
        const QStringList p = r.split(u'@');
        f.Doc.Voci << Ditta::Riga(p.at(0).toUtf8().constData(), qint16(p.at(1).toInt()));
    }
    f.Ricalcola(d.ctx);
    f.CostruisciGiornale(d.ctx);

    // The invoice as shown: its VAT rows and its total.
    QStringList mostrati;
    for (const RigaIVA& r : f.Parti.RigheIVA)
        mostrati << r.Imponibile.Testo();
    QCOMPARE(mostrati.join(u' '), imponibili);
    QCOMPARE(f.TotaleDocumento().Testo(), totale);
    QCOMPARE(f.TotaleRegistrato(d.ctx), f.TotaleDocumento());
    Importo rate;
    for (const Scadenza& s : f.Parti.ElencoScadenze)
        rate += s.Importo;
    QCOMPARE(f.Parti.ElencoScadenze.size(), 2);
    QCOMPARE(rate, f.TotaleDocumento());

    // Saved with no question asked: the due dates add up and the journal balances.
    DomandeNo domande;
    QVERIFY(f.Valida(d.ctx, domande).Valido());
    QCOMPARE(domande.chieste, QStringList());
    QVERIFY(d.Salva(f));
    QCOMPARE(Importo::DaDb(d.Registrazione(QStringLiteral("ImportoTotale"), *f.idPrimanota)).Testo(), totale);
    const auto [dare, avere] = d.Lati(*f.idPrimanota);
    QCOMPARE(dare, avere);
    QCOMPARE(dare.Testo(), totale);
    Importo memorizzate;
    for (const Scadenza& s : modScadenze::CaricaScadenze(d.c(), *f.idPrimanota))
        memorizzate += s.Importo;
    QCOMPARE(memorizzate.Testo(), totale);

    // The sales register: the printed rows add up to the printed column totals, which are the
    // invoice's; its summary keeps the credit and debit layout (nothing is non-deductible).
    modRegistriIVA::OpzioniRegistro o;
    o.Tipo = QStringLiteral("V");
    o.DataIni = QDate(2024, 3, 1);
    o.DataFin = QDate(2024, 3, 31);
    const QString percorso = tmp.filePath(QStringLiteral("registro.txt"));
    QString errore;
    QVERIFY2(modRegistriIVA::ScriviRegistro(d.ctx, o, percorso, errore), qPrintable(errore));
    const QStringList registro = LeggiRighe(percorso);
    const qsizetype titoli = registro.indexOf(QRegularExpression(QStringLiteral(" +N\\. Data prot\\..*")));
    QVERIFY2(titoli >= 0, qPrintable(registro.join(u'\n')));
    const QString t = registro.at(titoli);
    const qsizetype fineImponibile = t.indexOf(QStringLiteral("Imponibile")) + 10;
    const qsizetype fineImposta = t.indexOf(QStringLiteral("Imposta")) + 7;
    const qsizetype fineTotale = t.indexOf(QStringLiteral("Totale")) + 6;
    const qsizetype trattini = registro.indexOf(QRegularExpression(QStringLiteral(" +-{15} .*")));
    QVERIFY(trattini > titoli);
    Importo imponibile, imposta, somma;
    int stampate = 0;
    for (qsizetype i = titoli + 2; i < trattini; ++i) {
        const QString& riga = registro.at(i);
        imponibile += Colonna(riga, fineImponibile).value();
        imposta += Colonna(riga, fineImposta).value();
        somma += Colonna(riga, fineTotale).value();
        ++stampate;
    }
    QCOMPARE(stampate, righe.size());
    const QString totali = registro.at(trattini + 1);
    QCOMPARE(Colonna(totali, fineImponibile).value(), imponibile);
    QCOMPARE(Colonna(totali, fineImposta).value(), imposta);
    QCOMPARE(Colonna(totali, fineTotale).value(), somma);
    QCOMPARE(somma.Testo(), totale);
    QVERIFY(registro.contains(QStringLiteral("|                                 |          C R E D I T O          |           D E B I T O           |")));
    for (const QString& riga : registro)
        QVERIFY2(!riga.contains(QStringLiteral("-0,")), qPrintable(riga));

    // The settlement's sales VAT is the register's.
    const QList<modLiquidazioneIVA::TotaliRegistro> liquidazione = modLiquidazioneIVA::CalcolaTotali(d.ctx, o.DataIni, o.DataFin);
    QCOMPARE(liquidazione.size(), 1);
    QCOMPARE(liquidazione.first().Vendite, imposta);
}

QTEST_GUILESS_MAIN(TestScontoTestataRegistri)
#include "tst_ScontoTestataRegistri.moc"
