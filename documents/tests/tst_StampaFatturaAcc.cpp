// The accompanying-invoice form on the recording surface: destination, transport data, the VAT
// summary computed from the rows, totals with the stamp duty and without withholding, the moved date and
// number, the coded quantity, and the transport card step only with a carrier.
#include <QtTest>

#include "ModuliDiProva.h"
#include "documents/StampaFatturaAcc.h"
#include "documents/tests/AvvisiProva.h"

using namespace moduliprova;
using namespace StampaModuli;

namespace {

const QString FA = QStringLiteral("FA");

// Every transport datum in use, the three marks side by side so each can be found.
void TuttoInUso(Ditta& d)
{
    d.InUso(FA, {4500, 4600, 4700, 5800, 5900, 6000});
    d.c().Esegui(QStringLiteral("UPDATE StampaPersonalizzata SET X = 40 + (NumeroOrdine - 4500) / 10, X2 = 40 + (NumeroOrdine - 4500) / 10 "
                                "WHERE TipoDocumento = 'FA' AND TestataRighe = 'T' AND NumeroOrdine IN (4500, 4600, 4700)"));
}

}  // namespace

class tst_StampaFatturaAcc : public QObject {
    Q_OBJECT

private slots:
    void trasportoEDestinazione_data()
    {
        QTest::addColumn<bool>("idemInDdt");
        QTest::addColumn<bool>("alCliente");
        QTest::addColumn<QString>("aCura");
        QTest::addColumn<bool>("conVettore");
        QTest::addColumn<double>("peso");
        QTest::addColumn<int>("colli");
        QTest::addColumn<QStringList>("attesi");  // 400, 550, 4500, 4600, 4700, 4800, 5300, 5400, 5600, 5700

        QTest::newRow("IDEM con StampaIdemInDdt")
            << true << true << "M" << false << 0.0 << 0
            << QStringList{"IDEM", "", "X", "", "", "MITTENTE", "", "", "", ""};
        QTest::newRow("senza StampaIdemInDdt la destinazione ripete il cliente")
            << false << true << "D" << false << 2.5 << 3
            << QStringList{"ROSSI MARIO SRL", "20100 MILANO (MI)", "", "X", "", "DESTINATARIO", "", "", "2,5", "3"};
        QTest::newRow("altra destinazione, a cura del vettore")
            << true << false << "V" << true << 12.0 << 1
            << QStringList{"VERDI LUIGI", "10100 TORINO (TO)", "", "", "X", "VETTORE", "TRASPORTI RAPIDI SPA", "SECONDO VETTORE",
                           "12", "1"};
        QTest::newRow("a cura del mittente: vettori vuoti")
            << true << false << "M" << true << 0.0 << 0
            << QStringList{"VERDI LUIGI", "10100 TORINO (TO)", "X", "", "", "MITTENTE", "", "", "", ""};
    }
    void trasportoEDestinazione()
    {
        QFETCH(bool, idemInDdt);
        QFETCH(bool, alCliente);
        QFETCH(QString, aCura);
        QFETCH(bool, conVettore);
        QFETCH(double, peso);
        QFETCH(int, colli);
        QFETCH(QStringList, attesi);
        Ditta d;
        TuttoInUso(d);
        d.ctx.Impostazioni.StampaIdemInDdt = idemInDdt;
        Documento doc = d.Nuovo(TipoDocumento::FatturaAcc);
        doc.Trasporto.idDestinazione = qint32(alCliente ? d.cliente : d.destinazione);
        doc.Trasporto.ACura = aCura;
        doc.Trasporto.Vettore1 = QStringLiteral("TRASPORTI RAPIDI SPA");
        doc.Trasporto.Vettore2 = QStringLiteral("SECONDO VETTORE");
        if (conVettore)
            doc.Trasporto.idVettore1 = qint32(d.vettore);
        doc.Trasporto.Peso = peso;
        doc.Trasporto.NColli = colli;
        const qint32 id = d.Scrivi(doc);
        QVERIFY(id > 0);
        for (bool riquadri : {false, true}) {
            SchedaRegistrata scheda;
            StampanteRegistrata s;
            QCOMPARE(ComeDalComando(&StampaFatturaAcc::StampaFatturaModulo, d.ctx, s, id, riquadri), EsitoStampa::Stampato);
            QStringList letti;
            for (int o : {400, 550, 4500, 4600, 4700, 4800, 5300, 5400, 5600, 5700})
                letti << d.Testo(s, FA, o, riquadri);
            QCOMPARE(letti, attesi);
            QCOMPARE(d.Testo(s, FA, 500, riquadri), idemInDdt && alCliente ? QString() : letti[0] == u"VERDI LUIGI" ? "VIA PO 2" : "VIA ROMA 1");
            QCOMPARE(d.Testo(s, FA, 5800, riquadri), QStringLiteral("FATT. ACC."));
            // The card step follows only an invoice with a carrier, after its own job.
            const QList<ChiamataScheda> attese =
                conVettore ? QList<ChiamataScheda>{{d.vettore, FA, 7, QDate(2024, 3, 15), d.cliente}} : QList<ChiamataScheda>{};
            QCOMPARE(scheda.chiamate, attese);
            QVERIFY(s.finito);
        }
    }

    // Totals from the rows with transport and bank charges, whatever the stored registration
    // says; no stamp duty and no withholding; the same VAT at 1600 and 1700; the zero-rate line
    // shows the code's description; date and number 6 mm to the left with the year.
    void totaliDalleRighe_data()
    {
        QTest::addColumn<bool>("riquadri");
        QTest::newRow("modulo prestampato") << false;
        QTest::newRow("carta con riquadri") << true;
    }
    void totaliDalleRighe()
    {
        QFETCH(bool, riquadri);
        Ditta d;
        d.InUso(FA, {1700, 2000, 6000});
        d.InUso(FA, {300, 1000}, QStringLiteral("R"));  // coded quantity, VAT rate
        Documento doc = d.Nuovo(TipoDocumento::FatturaAcc);
        doc.Voci[1].IdTabIVA = 45;  // 4,5%
        RigaDocumento esente = doc.Voci[1];
        esente.Codice = QStringLiteral("C3");
        esente.IdTabIVA = 8;
        doc.Voci << esente;
        doc.Fattura.ScontoAbituale = 10;
        doc.Fattura.SpeseTrasporto = I("10");
        doc.Fattura.SpeseBanca = I("5");
        doc.Fattura.SpeseBolli = I("2");
        doc.Fattura.PercRitAcconto = 20;
        doc.Fattura.ImportoRitAcc = I("19,8");
        const qint32 id = d.Scrivi(doc);
        // A registration whose VAT rows differ from the rows.
        d.c().Esegui(QStringLiteral("INSERT INTO PrimanotaDocumenti (DataRegistrazione, IdDocumento, CreatoDa) VALUES ('2024-03-15', ?, 'FA')"),
                     {id});
        const qint64 p = d.c().UltimoId();
        d.c().Esegui(QStringLiteral("INSERT INTO PrimanotaIVA (idPrimanota, nOrdine, idTabIVA, Imponibile, ImportoIVA) VALUES (?, 1, 22, 50, 11)"),
                     {p});
        d.c().Esegui(QStringLiteral("INSERT INTO PrimanotaMovimenti (idPrimanota, DataScadenza, Importo) VALUES (?, '2024-04-30', 160.33)"), {p});
        StampanteRegistrata s;
        QCOMPARE(ComeDalComando(&StampaFatturaAcc::StampaFatturaModulo, d.ctx, s, id, riquadri), EsitoStampa::Stampato);
        // Rows 100 + 20 + 20 = 140, less 10% = 126; charges 15 on the 22% code: 90 + 15 = 105 →
        // 23,10; 18 at 4,5% → 0,81; 18 exempt. VAT 23,91; with the stamp duty 2 the total is
        // 126 + 15 + 23,91 + 2 = 166,91 (no withholding on this document).
        QCOMPARE(d.Testo(s, FA, 1200, riquadri), QStringLiteral("140,00"));
        QCOMPARE(d.Testo(s, FA, 1270, riquadri), QStringLiteral("126,00"));
        QCOMPARE(d.Testo(s, FA, 1500, riquadri), QStringLiteral("15,00"));
        QCOMPARE(d.Testo(s, FA, 1600, riquadri), QStringLiteral("23,91"));
        QCOMPARE(d.Testo(s, FA, 1700, riquadri), QStringLiteral("23,91"));
        QCOMPARE(d.Testo(s, FA, 2000, riquadri), QStringLiteral("166,91"));
        // The stamp duty under the bank charges, on the VAT's line (the layout has no row of its own).
        const QString insieme = riquadri ? QStringLiteral("2") : QString();
        const auto y = [&](int ordinale) {
            return d.c().Valore(QStringLiteral("SELECT Y%1 FROM StampaPersonalizzata WHERE TipoDocumento = 'FA' AND TestataRighe = 'T' "
                                               "AND NumeroOrdine = ?").arg(insieme),
                                {ordinale}).toDouble();
        };
        QCOMPARE(d.Testo(s, FA, 1400, riquadri, 0, y(1600) - y(1400)), QStringLiteral("2,00"));
        QCOMPARE(d.Testo(s, FA, 2100, riquadri), QStringLiteral("22"));
        QCOMPARE(d.Testo(s, FA, 2200, riquadri), QStringLiteral("105,00"));
        QCOMPARE(d.Testo(s, FA, 2400, riquadri), QStringLiteral("23,10"));
        QCOMPARE(d.Testo(s, FA, 2700, riquadri), QStringLiteral("4,5"));
        QCOMPARE(d.Testo(s, FA, 2800, riquadri), QStringLiteral("0,81"));
        QCOMPARE(d.Testo(s, FA, 3200, riquadri), QStringLiteral("Esente art. 10 D.P.R. 633/72"));
        QCOMPARE(d.Dato(s, FA, 6000, riquadri).has_value(), !riquadri);  // other currency only on the form
        if (!riquadri)
            QCOMPARE(d.Testo(s, FA, 6000, riquadri), QStringLiteral("323.183"));
        // From 2013 the number carries the year: date and number 6 mm to the left.
        QCOMPARE(d.Testo(s, FA, 700, riquadri, -6), QStringLiteral("15/03/2024"));
        QCOMPARE(d.Testo(s, FA, 800, riquadri, -6), QStringLiteral("7/2024"));
        QVERIFY(!d.Dato(s, FA, 800, riquadri).has_value());
        // Rows: the quantity and its code letters, the rates with their decimals.
        const QStringList testi = Testi(s);
        for (const char* t : {"A1", "2", "B", "4,5", "C3"})
            QVERIFY2(testi.contains(QString::fromUtf8(t)), t);
        QVERIFY(!testi.contains(QStringLiteral("11,00")));
    }

    // Due dates kept in the firm's currency, printed in the document's other one, add up to the
    // printed total: the last takes what the others leave, when they add up to the base they
    // were computed on (a schedule changed by hand prints each as converted). The figures of
    // the invoice form's test: 2 x 96.814 + 38.725 lire with 19.363 of transport (10,00 euro),
    // total 298.575 lire or 154,20 euro; the registration's VAT rows as posting gives them.
    void scadenzeNellAltraMoneta_data()
    {
        QTest::addColumn<bool>("dittaInLire");
        QTest::addColumn<bool>("riquadri");
        QTest::addColumn<QStringList>("scadenze");  // stored, in the firm's currency
        QTest::addColumn<QString>("totale");
        QTest::addColumn<QStringList>("stampate");
        QTest::addColumn<QString>("bolli");  // stored, in the firm's currency
        QTest::addColumn<bool>("coprono");  // the printed due dates add up to the total
        // 51,40 euro: 99.524,278 lire; the last 298.575 - 2 x 99.524.
        QTest::newRow("lire in ditta in euro") << false << false << QStringList{"51,4", "51,4", "51,4"} << "298.575"
                                               << QStringList{"99.524", "99.524", "99.527"} << "" << true;
        // 98.529 lire: 50,886 euro; the last 154,20 - 2 x 50,89 (101.515 lire alone: 52,43).
        QTest::newRow("euro in ditta in lire") << true << true << QStringList{"98529", "98529", "101515"} << "154,20"
                                               << QStringList{"50,89", "50,89", "52,42"} << "" << true;
        // Stamp duty 2,00 euro is 3.873 lire: total 302.448 lire, booked as 156,20 euro; 52,07 euro
        // is 100.821,58 lire, the last 302.448 - 2 x 100.822 (52,06 alone: 100.802).
        QTest::newRow("lire in ditta in euro, bolli") << false << false << QStringList{"52,07", "52,07", "52,06"} << "302.448"
                                                      << QStringList{"100.822", "100.822", "100.804"} << "2" << true;
        // 50,90 by hand: 153,70 is not the base of 154,20; 98.556,143 lire.
        QTest::newRow("rata cambiata a mano") << false << true << QStringList{"51,4", "51,4", "50,9"} << "298.575"
                                              << QStringList{"99.524", "99.524", "98.556"} << "" << false;
    }
    void scadenzeNellAltraMoneta()
    {
        QFETCH(bool, dittaInLire);
        QFETCH(bool, riquadri);
        QFETCH(QStringList, scadenze);
        QFETCH(QString, totale);
        QFETCH(QStringList, stampate);
        QFETCH(QString, bolli);
        QFETCH(bool, coprono);
        Ditta d;
        // The template leaves the due dates out, all at one place: one line each.
        d.InUso(FA, {3700, 3800, 3900, 4000, 4100, 4200});
        d.c().Esegui(QStringLiteral("UPDATE StampaPersonalizzata SET Y = 240 + (NumeroOrdine - 3700) / 40, Y2 = 240 + (NumeroOrdine - 3700) / 40 "
                                    "WHERE TipoDocumento = 'FA' AND TestataRighe = 'T' AND NumeroOrdine BETWEEN 3700 AND 4400"));
        if (dittaInLire)
            d.ctx.Opzioni.MonetaDefault = d.ctx.Sessione.MonetaEsercizio = QStringLiteral("L");
        Documento doc = d.Nuovo(TipoDocumento::FatturaAcc);
        doc.Moneta = dittaInLire ? Moneta::Euro : Moneta::Lire;
        if (!dittaInLire) {
            doc.Voci[0].Prezzo = decimale::Numero{96814, 0};
            doc.Voci[1].Prezzo = decimale::Numero{38725, 0};
        }
        doc.Fattura.SpeseTrasporto = dittaInLire ? I("19363") : I("10");
        if (!bolli.isEmpty())
            doc.Fattura.SpeseBolli = *Importo::DaTesto(bolli);
        const qint32 id = d.Scrivi(doc);
        QVERIFY(id > 0);
        d.c().Esegui(QStringLiteral("INSERT INTO PrimanotaDocumenti (DataRegistrazione, IdDocumento, CreatoDa) VALUES ('2024-03-15', ?, 'FA')"),
                     {id});
        const qint64 p = d.c().UltimoId();
        // 110,00 (212.990 lire) at 22%, VAT 24,20 (46.858), and 20,00 (38.725) exempt.
        const QList<std::tuple<int, const char*, const char*>> iva =
            dittaInLire ? QList<std::tuple<int, const char*, const char*>>{{22, "212990", "46858"}, {8, "38725", "0"}}
                        : QList<std::tuple<int, const char*, const char*>>{{22, "110", "24,2"}, {8, "20", "0"}};
        for (int k = 0; k < iva.size(); ++k) {
            const auto& [codice, imponibile, imposta] = iva[k];
            d.c().Esegui(QStringLiteral("INSERT INTO PrimanotaIVA (idPrimanota, nOrdine, idTabIVA, Imponibile, ImportoIVA) VALUES (?, ?, ?, ?, ?)"),
                         {p, k + 1, codice, I(imponibile).PerDb(), I(imposta).PerDb()});
        }
        for (int k = 0; k < scadenze.size(); ++k)
            d.c().Esegui(QStringLiteral("INSERT INTO PrimanotaMovimenti (idPrimanota, DataScadenza, Importo) VALUES (?, ?, ?)"),
                         {p, QDate(2024, 4 + k, 30), Importo::DaTesto(scadenze[k])->PerDb()});
        StampanteRegistrata s;
        QCOMPARE(ComeDalComando(&StampaFatturaAcc::StampaFatturaModulo, d.ctx, s, id, riquadri), EsitoStampa::Stampato);
        QCOMPARE(d.Testo(s, FA, 2000, riquadri), totale);
        QStringList lette;
        Importo somma;
        for (int k = 0; k < stampate.size(); ++k) {
            lette << d.Testo(s, FA, 3800 + 200 * k, riquadri);
            somma += Importo::DaTesto(lette.last()).value_or(Importo());
        }
        QCOMPARE(lette, stampate);
        QCOMPARE(somma == *Importo::DaTesto(totale), coprono);
    }

    // A layout row out of place abandons the print before anything is drawn: no job, no card.
    void rigaFuoriPosto()
    {
        Ditta d;
        d.c().Esegui(QStringLiteral("UPDATE StampaPersonalizzata SET NumeroOrdine = 1165 WHERE TipoDocumento = 'FA' AND TestataRighe = 'T' "
                                    "AND NumeroOrdine = 1150"));
        Documento doc = d.Nuovo(TipoDocumento::FatturaAcc);
        doc.Trasporto.idVettore1 = qint32(d.vettore);
        const qint32 id = d.Scrivi(doc);
        SchedaRegistrata scheda;
        StampanteRegistrata s;
        QCOMPARE(ComeDalComando(&StampaFatturaAcc::StampaFatturaModulo, d.ctx, s, id, true), EsitoStampa::Abbandonato);
        QVERIFY(s.annullato);
        QVERIFY(s.operazioni.isEmpty());
        QVERIFY(scheda.chiamate.isEmpty());
        QVERIFY(d.amb.messaggi.Ultimo().endsWith(QStringLiteral("Tipo documento: FA, dato n. 1150")));
    }

    // Without rows: one page with every item, no continuation mark.
    void senzaRighe()
    {
        Ditta d;
        Documento doc = d.Nuovo(TipoDocumento::FatturaAcc);
        doc.Voci.clear();
        const qint32 id = d.Scrivi(doc);
        StampanteRegistrata s;
        QCOMPARE(ComeDalComando(&StampaFatturaAcc::StampaFatturaModulo, d.ctx, s, id, true), EsitoStampa::Stampato);
        QCOMPARE(s.Pagine(), 1);
        QCOMPARE(d.Testo(s, FA, 0, true), QStringLiteral("ROSSI MARIO SRL"));
        QVERIFY(!Testi(s).contains(QStringLiteral("Segue -->")));
    }
};

QTEST_MAIN(tst_StampaFatturaAcc)
#include "tst_StampaFatturaAcc.moc"
