/*
 * Checks the bank receipt (RiBa) code in three areas: which due dates are selected, how the list
 * and its heading are laid out, and how the presenter's data is validated and stored. The tests
 * that need stored data build their own DittaRiBa, add invoices through Fattura and then change
 * single columns with SQL to reach the case at hand. Fattura returns the movement ids in the order
 * its due dates were given, and the selected rows are matched against those ids. The layout tests
 * need no company: they fill the input by hand and compare text lines. No fixture is shared
 * between slots, so no test depends on another having run first.
 */
#include <QtTest>

#include "fiscal/tests/DittaRiBa.h"
#include "fiscal/tests/RigheReport.h"
#include "core/modErroriCondivisione.h"
#include "core/modStampa.h"
#include "fiscal/RicevuteBancarie.h"

using namespace dittagiornale;
using namespace ricevute;
using dittariba::DittaRiBa;

namespace {

// Runs ScriviElencoRiBa inside RigheReport, so the list comes back as text lines that can be
// compared directly. The writer's own return value, true when a receipt has neither VAT number nor
// tax code, would be lost in the callback, so it is captured and handed out through senzaPIva when
// the caller passes a pointer.
QStringList Testo(const QList<RigaRiBa>& righe, Moneta moneta, bool* senzaPIva = nullptr)
{
    bool manca = false;
    const QStringList linee = RigheReport([&](modStampa::FileStampa& f) { manca = ScriviElencoRiBa(f, righe, moneta); });
    if (senzaPIva)
        *senzaPIva = manca;
    return linee;
}

}  // namespace

// Qt Test runs each private slot as a test. A slot ending in _data instead supplies rows to the
// slot of the same name, which runs once per row and reads the columns with QFETCH.
class tst_RicevuteBancarie : public QObject {
    Q_OBJECT

private slots:
    // Builds one invoice that qualifies and five that each miss one condition, so a wrong row in
    // the result points to the condition that stopped working.
    void selezione()
    {
        DittaRiBa d;
        // The later due date is given first on purpose: a[0] is 31 May and a[1] is 30 April, so
        // the expected order a[1], a[0] can only come from sorting. The two parts, 600 and 620,
        // add up to the invoice's 1220.
        const QList<qint32> a = d.Fattura(1, QStringLiteral("2024-03-05"), d.riba,
                                          {{QStringLiteral("2024-05-31"), 600}, {QStringLiteral("2024-04-30"), 620}});
        // Left out because its payment terms are d.rimessa and not d.riba.
        d.Fattura(2, QStringLiteral("2024-03-06"), d.rimessa, {{QStringLiteral("2024-04-30"), 100}});
        // Same terms and dates as a valid invoice; only the last argument, FA, differs, and that
        // alone must keep it out.
        d.Fattura(3, QStringLiteral("2024-03-07"), d.riba, {{QStringLiteral("2024-04-30"), 100}}, QStringLiteral("FA"));
        const QList<qint32> pagata = d.Fattura(4, QStringLiteral("2024-03-08"), d.riba, {{QStringLiteral("2024-04-30"), 100}});
        // A movement date on the due date row means it has been paid, so nothing is left to
        // collect.
        d.Esegui(QStringLiteral("UPDATE PrimanotaMovimenti SET DataMovimento = '2024-04-30' WHERE idMovimento = ?"), {pagata[0]});
        const QList<qint32> emessa = d.Fattura(5, QStringLiteral("2024-03-09"), d.riba, {{QStringLiteral("2024-04-15"), 100}});
        // S in StampatoRIBA marks the receipt as already issued.
        d.Esegui(QStringLiteral("UPDATE PrimanotaMovimenti SET StampatoRIBA = 'S' WHERE idMovimento = ?"), {emessa[0]});
        // Dated one day before March, so the search by invoice date skips it, while its due date
        // of 31 March is the first day of the later search by due date.
        const QList<qint32> nulla = d.Fattura(6, QStringLiteral("2024-02-29"), d.riba, {{QStringLiteral("2024-03-31"), 50}});
        d.Esegui(QStringLiteral("UPDATE PrimanotaMovimenti SET StampatoRIBA = NULL WHERE idMovimento = ?"), {nulla[0]});

        // By invoice date: both due dates of invoice 1 in due-date order, whenever they fall.
        QList<RigaRiBa> r = SelezionaScadenzeRiBa(d.c(), {true, QDate(2024, 3, 1), QDate(2024, 3, 31)});
        QCOMPARE(r.size(), 2);
        QCOMPARE(r[0].idMovimento, a[1]);
        QCOMPARE(r[1].idMovimento, a[0]);
        QCOMPARE(r[0].ricevuta.importo, Importo::DaUnita(620));
        QCOMPARE(r[0].ricevuta.abi, QStringLiteral("05034"));
        // The invoice total is held without VAT: 1000 plus 220 gives 1220, the sum of both due
        // dates and not the amount of this receipt.
        QCOMPARE(r[0].ricevuta.importoTotale + r[0].ricevuta.importoIVA, Importo::DaUnita(1220));
        // By due date, both ends included; an unset mark counts as not issued.
        r = SelezionaScadenzeRiBa(d.c(), {false, QDate(2024, 3, 31), QDate(2024, 4, 30)});
        // Invoice 6 falls on the first day of the range and a[1] on the last. The other half of
        // invoice 1, due 31 May, is now outside.
        QCOMPARE(r.size(), 2);
        QCOMPARE(r[0].idMovimento, nulla[0]);
        QCOMPARE(r[1].idMovimento, a[1]);

        // Marked issued, they are no longer offered.
        modErroriCondivisione::EseguiSenzaDomande(d.c(), [&](modErroriCondivisione::Scrittura& s) { SegnaRiBaStampate(s, {r[1]}); });
        QCOMPARE(SelezionaScadenzeRiBa(d.c(), {false, QDate(2024, 3, 31), QDate(2024, 4, 30)}).size(), 1);
    }

    void notaAccreditoEsclusa_data()
    {
        QTest::addColumn<bool>("perDataFattura");
        QTest::newRow("per data fattura") << true;
        QTest::newRow("per scadenza") << false;
    }

    // A credit note by bank receipt is owed to the client: neither the list nor the bank file
    // (both from the selection) collects it.
    void notaAccreditoEsclusa()
    {
        QFETCH(bool, perDataFattura);
        DittaRiBa d;
        const QList<qint32> fattura = d.Fattura(1, QStringLiteral("2024-03-05"), d.riba, {{QStringLiteral("2024-04-30"), 55}});
        // Two due dates in one registration: the flag set below is on the document, so it has to
        // exclude both rows. The amounts 55, 13 and 14 all differ, which makes a wrong row easy to
        // recognise.
        const QList<qint32> nota = d.Fattura(2, QStringLiteral("2024-03-06"), d.riba,
                                             {{QStringLiteral("2024-04-30"), 13}, {QStringLiteral("2024-05-31"), 14}});
        d.Esegui(QStringLiteral("UPDATE PrimanotaDocumenti SET NotaAccredito = 'S' WHERE idPrimanota = "
                                "(SELECT idPrimanota FROM PrimanotaMovimenti WHERE idMovimento = ?)"),
                 {nota[0]});
        // The range is wide enough for both modes: the invoices are dated 5 and 6 March and the
        // last due date is 31 May. Only the credit note flag can therefore remove a row.
        const QList<RigaRiBa> r = SelezionaScadenzeRiBa(d.c(), {perDataFattura, QDate(2024, 3, 1), QDate(2024, 5, 31)});
        QCOMPARE(r.size(), 1);
        QCOMPARE(r[0].idMovimento, fattura[0]);
    }

    void valoriLetti_data()
    {
        QTest::addColumn<QString>("scadenza");
        QTest::addColumn<QVariant>("totale");
        QTest::addColumn<QVariant>("citta");
        QTest::addColumn<QDate>("dataAttesa");
        // Importo counts in ten-thousandths, so 1000 is expected as 10000000 and 1000.125 as
        // 10001250, with no rounding to cents.
        QTest::addColumn<qint64>("totaleAtteso");  // ten-thousandths
        QTest::addColumn<QString>("cittaAttesa");
        QTest::newRow("data semplice") << "2024-04-30" << QVariant(1000) << QVariant(QStringLiteral("Lodi")) << QDate(2024, 4, 30)
                                       << qint64(10000000) << "Lodi";
        QTest::newRow("data con ora") << "2024-04-30 10:15:00" << QVariant(1000) << QVariant(QStringLiteral("Lodi"))
                                      << QDate(2024, 4, 30) << qint64(10000000) << "Lodi";
        QTest::newRow("data con barre") << "2024/04/30" << QVariant(1000) << QVariant(QStringLiteral("Lodi")) << QDate(2024, 4, 30)
                                        << qint64(10000000) << "Lodi";
        // A due date that cannot be read gives an invalid QDate, yet the receipt is still
        // selected.
        QTest::newRow("data senza senso") << "30-04-2024" << QVariant(1000) << QVariant(QStringLiteral("Lodi")) << QDate()
                                          << qint64(10000000) << "Lodi";
        QTest::newRow("totale con decimali") << "2024-04-30" << QVariant(1000.125) << QVariant(QStringLiteral("Lodi"))
                                             << QDate(2024, 4, 30) << qint64(10001250) << "Lodi";
        QTest::newRow("totale nullo") << "2024-04-30" << QVariant() << QVariant(QStringLiteral("Lodi")) << QDate(2024, 4, 30)
                                      << qint64(0) << "Lodi";
        QTest::newRow("città accentata") << "2024-04-30" << QVariant(1000) << QVariant(QStringLiteral("Forlì"))
                                         << QDate(2024, 4, 30) << qint64(10000000) << "Forlì";
        // A null QString equals an empty one in QCOMPARE, so this row accepts either;
        // testiDiOgniRicevuta is where the two are told apart.
        QTest::newRow("città nulla") << "2024-04-30" << QVariant(1000) << QVariant() << QDate(2024, 4, 30) << qint64(10000000)
                                     << "";
    }

    // The receipt carries the stored values as the generic reading of the row gave them.
    void valoriLetti()
    {
        QFETCH(QString, scadenza);
        QFETCH(QVariant, totale);
        QFETCH(QVariant, citta);
        QFETCH(QDate, dataAttesa);
        QFETCH(qint64, totaleAtteso);
        QFETCH(QString, cittaAttesa);
        DittaRiBa d;
        const QList<qint32> m = d.Fattura(1, QStringLiteral("2024-03-05"), d.riba, {{scadenza, 55}});
        // No WHERE is needed: the company has just this one invoice, and the next update gives the
        // same city to all clients.
        d.Esegui(QStringLiteral("UPDATE TestataFatture SET ImportoTotale = ?"), {totale});
        d.Esegui(QStringLiteral("UPDATE CliFor SET Citta = ?"), {citta});
        // Selecting by invoice date keeps the filter independent of the due date under test;
        // otherwise the unreadable one could drop out before its value was checked.
        const QList<RigaRiBa> r = SelezionaScadenzeRiBa(d.c(), {true, QDate(2024, 3, 1), QDate(2024, 3, 31)});
        QCOMPARE(r.size(), 1);
        QCOMPARE(r[0].idMovimento, m[0]);
        QCOMPARE(r[0].ricevuta.dataScadenza, dataAttesa);
        QCOMPARE(r[0].ricevuta.dataFattura, QDate(2024, 3, 5));
        QCOMPARE(r[0].ricevuta.importo, Importo::DaUnita(55));
        QCOMPARE(r[0].ricevuta.importoTotale.Decimillesimi(), totaleAtteso);
        QCOMPARE(r[0].ricevuta.importoIVA, Importo::DaUnita(220));
        QCOMPARE(r[0].ricevuta.citta, cittaAttesa);
        QCOMPARE(r[0].ricevuta.ragioneSociale1, QStringLiteral("Rossi S.r.l."));
        QCOMPARE(r[0].NomeAbituale, r[0].ricevuta.nomeAbituale);
    }

    // Each receipt carries its own invoice's bank and its own client's texts, however the
    // receipts of several clients and banks alternate; an unset value stays unset.
    void testiDiOgniRicevuta()
    {
        DittaRiBa d;
        // The address is left out of the insert so that it stays NULL and can be checked as null
        // further down.
        const qint32 verdi = d.Inserisci(QStringLiteral("INSERT INTO CliFor (nomeAbituale, RagioneSociale1, Citta, PartitaIVA, "
                                                        "ClienteOFornitore) VALUES ('VERDI', 'Verdi S.p.A.', 'Crema', '09876543210', 'C')"));
        const QList<qint32> prima = d.Fattura(1, QStringLiteral("2024-03-05"), d.riba,
                                              {{QStringLiteral("2024-04-30"), 100}, {QStringLiteral("2024-06-30"), 101}});
        const QList<qint32> altraBanca = d.Fattura(2, QStringLiteral("2024-03-06"), d.riba, {{QStringLiteral("2024-05-31"), 200}});
        // NULL in BancaAppoggio2 and an empty string in CAB are set side by side to check that the
        // reading keeps the difference between them.
        d.Esegui(QStringLiteral("UPDATE TestataFatture SET BancaAppoggio = 'Credito Emiliano', BancaAppoggio2 = NULL, "
                                "ABI = '03032', CAB = '' WHERE Numero = 2"));
        const QList<qint32> altroCliente = d.Fattura(3, QStringLiteral("2024-03-07"), d.riba, {{QStringLiteral("2024-05-15"), 300}});
        d.Esegui(QStringLiteral("UPDATE TestataFatture SET IdClifor = ? WHERE Numero = 3"), {verdi});

        const QList<RigaRiBa> r = SelezionaScadenzeRiBa(d.c(), {true, QDate(2024, 3, 1), QDate(2024, 3, 31)});
        QCOMPARE(r.size(), 4);
        // Sorted by due date the rows are 30 April, 15 May, 31 May and 30 June: first client,
        // Verdi, first client with another bank, first client again. Texts carried over from the
        // previous row would show up in one of these changes.
        QCOMPARE(r[0].idMovimento, prima[0]);
        QCOMPARE(r[1].idMovimento, altroCliente[0]);
        QCOMPARE(r[2].idMovimento, altraBanca[0]);
        QCOMPARE(r[3].idMovimento, prima[1]);
        for (const int i : {0, 3}) {
            QCOMPARE(r[i].ricevuta.bancaAppoggio, QStringLiteral("Banca Popolare"));
            QCOMPARE(r[i].ricevuta.bancaAppoggio2, QStringLiteral("Filiale di Lodi"));
            QCOMPARE(r[i].ricevuta.abi, QStringLiteral("05034"));
            QCOMPARE(r[i].ricevuta.cab, QStringLiteral("20300"));
            QCOMPARE(r[i].ricevuta.ragioneSociale1, QStringLiteral("Rossi S.r.l."));
            QCOMPARE(r[i].NomeAbituale, QStringLiteral("ROSSI"));
        }
        QCOMPARE(r[1].ricevuta.ragioneSociale1, QStringLiteral("Verdi S.p.A."));
        QCOMPARE(r[1].ricevuta.citta, QStringLiteral("Crema"));
        QCOMPARE(r[1].ricevuta.partitaIVA, QStringLiteral("09876543210"));
        QVERIFY(r[1].ricevuta.indirizzo.isNull());
        QCOMPARE(r[1].NomeAbituale, QStringLiteral("VERDI"));
        QCOMPARE(r[2].ricevuta.bancaAppoggio, QStringLiteral("Credito Emiliano"));
        QVERIFY(r[2].ricevuta.bancaAppoggio2.isNull());
        QCOMPARE(r[2].ricevuta.abi, QStringLiteral("03032"));
        // isEmpty alone would also accept a null string, hence the second condition.
        QVERIFY(r[2].ricevuta.cab.isEmpty() && !r[2].ricevuta.cab.isNull());
        // Only the bank of invoice 2 was changed, so its client is still the one from Lodi.
        QCOMPARE(r[2].ricevuta.citta, QStringLiteral("Lodi"));
    }

    void intestazione()
    {
        // The last argument chooses between screen (false) and paper (true). On screen the date
        // closes the first line; on paper the third line ends with the page marker, which stays in
        // the returned text as @@@.
        const QStringList video = Intestazione({true, QDate(2024, 3, 1), QDate(2024, 3, 31)}, QStringLiteral("ALFA SRL"),
                                               QDate(2024, 4, 2), false);
        QCOMPARE(video[0].size(), 78);
        QVERIFY(video[0].endsWith(QStringLiteral("02/04/2024")));
        QCOMPARE(video[2], QStringLiteral("   ELENCO RICEVUTE BANCARIE - FATTURE DAL 01/03/2024 AL 31/03/2024"));
        for (bool perFattura : {true, false}) {
            const QStringList carta = Intestazione({perFattura, QDate(2024, 3, 1), QDate(2024, 3, 31)}, QStringLiteral("ALFA SRL"),
                                                   QDate(2024, 4, 2), true);
            QCOMPARE(carta[2].size(), 78);
            QVERIFY(carta[2].endsWith(QStringLiteral("Pag. @@@")));
            QCOMPARE(carta[1], QString(78, QLatin1Char('-')));
        }
    }

    void elenco()
    {
        RigaRiBa r;
        // x refers to the receipt inside r, so later changes to x reach r, and each Testo({r})
        // call prints the values as they are at that moment.
        modRiBa::RicevutaRiBa& x = r.ricevuta;
        x.dataScadenza = QDate(2024, 4, 30);
        // Ten-thousandths again: 12345600 is 1.234,56.
        x.importo = Importo::DaDecimillesimi(12345600);
        x.numeroFattura = 12;
        x.dataFattura = QDate(2024, 3, 5);
        x.importoTotale = Importo::DaUnita(1000);
        x.importoIVA = Importo::DaUnita(220);
        x.ragioneSociale1 = QStringLiteral("Rossi S.r.l.");
        x.indirizzo = QStringLiteral("Via Po 3");
        x.cap = QStringLiteral("26900");
        x.citta = QStringLiteral("Lodi");
        x.provincia = QStringLiteral("LO");
        // partitaIVA is left unset, so the tax code has to take its place on the line the two
        // share.
        x.codiceFiscale = QStringLiteral("RSSMRA70A01E648X");
        x.bancaAppoggio = QStringLiteral("Banca Popolare");
        x.abi = QStringLiteral("05034");
        x.cab = QStringLiteral("20300");
        // Starts as true so that the check below passes only if Testo really writes the result.
        bool manca = true;
        const QStringList t = Testo({r}, Moneta::Euro, &manca);
        QVERIFY(!manca);
        // The invoice line shows the total with VAT, 1000 + 220 = 1.220,00, while the second line
        // and the closing total show the amount of the receipt. Columns are fixed, so each space
        // counts.
        const QStringList atteso = {
            "Data di pagamento    30/04/2024         Cliente Rossi S.r.l.",
            "Euro                   1.234,56",
            "                                                Via Po 3",
            "Fattura n.    12 del 05/03/2024                 26900 Lodi(LO)",
            "          di euro      1.220,00  P. I.V.A./C.F. RSSMRA70A01E648X",
            "",
            "Banca Banca Popolare                                               ABI 05034",
            "                                                                   CAB 20300",
            QString(78, QLatin1Char('-')),
            "",
            "Numero totale di ricevute:    1",
            "Importo totale:        1.234,56",
        };
        QCOMPARE(t, atteso);

        // Lire labels and whole amounts; a zero amount and a missing VAT number and tax code.
        x.codiceFiscale.clear();
        x.importo = Importo();
        const QStringList l = Testo({r}, Moneta::Lire, &manca);
        QVERIFY(manca);
        // The zero amount is printed as blank, and the line ends right after the label, without
        // trailing spaces.
        QCOMPARE(l[1], QStringLiteral("Lire"));
        QCOMPARE(l[4], QStringLiteral("          di lire         1.220  P. I.V.A./C.F."));
        // A receipt of zero still counts in the number of receipts.
        QCOMPARE(l[10], QStringLiteral("Numero totale di ricevute:    1"));
        QCOMPARE(l[11], QStringLiteral("Importo totale:"));  // zero: blank
    }

    // Each row names the one message expected and the box that must receive the focus.
    void presentatore_data()
    {
        QTest::addColumn<int>("caso");
        QTest::addColumn<QString>("messaggio");
        QTest::addColumn<QString>("campo");
        QTest::newRow("ABI") << 0 << "Codice ABI mancante" << "txtABI";
        QTest::newRow("CAB") << 1 << "Codice CAB mancante" << "txtCAB";
        QTest::newRow("conto") << 2 << "Conto corrente mancante" << "txtCC";
        QTest::newRow("azienda") << 3 << "Codice azienda mancante" << "txtCodAzienda";
        QTest::newRow("data vuota") << 4 << "Data presentazione mancante" << "txtDataPresentazione";
        QTest::newRow("data errata") << 5 << "Data presentazione non corretta" << "txtDataPresentazione";
        QTest::newRow("ragione sociale") << 6 << "Ragione sociale mancante" << "txtRagSoc";
    }
    void presentatore()
    {
        QFETCH(int, caso);
        QFETCH(QString, messaggio);
        QFETCH(QString, campo);
        // Starting from data that passes, confirmed on the next line, means that any message comes
        // from the change made in the switch.
        DatiPresentatore p{"AB", "3069", "1600", "1234", "ALFA", "15/03/2024"};
        QVERIFY(p.Valida().Valido());
        switch (caso) {
        case 0: p.abi = QStringLiteral(" "); p.cab.clear(); break;  // the first blank box wins
        case 1: p.cab.clear(); break;
        case 2: p.contoCorrente.clear(); break;
        // Two boxes are emptied here as well: the company code is reported and the name is not,
        // which fixes the order of the checks.
        case 3: p.codiceAzienda.clear(); p.ragioneSociale.clear(); break;
        case 4: p.dataPresentazione.clear(); break;
        case 5: p.dataPresentazione = QStringLiteral("32/03/2024"); break;
        case 6: p.ragioneSociale = QStringLiteral("  "); break;
        }
        const Esiti e = p.Valida();
        // Comparing the whole list also proves that validation stops at one message.
        QCOMPARE(e.Messaggi(), QStringList{messaggio});
        QCOMPARE(e.CampoFuoco(), campo);
    }

    void datiPresentatoreConservati()
    {
        DittaRiBa d;
        // The presentation date is left empty and is not compared after reading; just the five
        // other fields are expected to survive saving.
        const DatiPresentatore p{"AB", "3069", "1600", "1234", "ALFA", ""};
        modErroriCondivisione::EseguiSenzaDomande(d.c(), [&](modErroriCondivisione::Scrittura& s) { SalvaDatiPresentatoreRiBa(s, p); });
        const DatiPresentatore letti = LeggiDatiPresentatore(d.c());
        QCOMPARE(QStringList({letti.codiceAzienda, letti.abi, letti.cab, letti.contoCorrente, letti.ragioneSociale}),
                 QStringList({"AB", "3069", "1600", "1234", "ALFA"}));
    }
};

// The class uses Q_OBJECT inside a source file, so the moc include has to stay below the class
// definition.
QTEST_MAIN(tst_RicevuteBancarie)
#include "tst_RicevuteBancarie.moc"
