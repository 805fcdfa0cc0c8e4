// Invoices posted without a window: issued with their registration in one unit, rolled back
// whole, posted again after a change, deleted leaving nothing, and converted without posting.
#include <QtTest>

#include "DittaFatture.h"

class TestFatturazione : public QObject {
    Q_OBJECT

private slots:
    void emissione_data();
    void emissione();
    void guastoDopoLaRegistrazione();
    void emessaECancellata();
    void modificaRiposta();
    void conversioneSenzaRegistrazioni();
};

void TestFatturazione::emissione_data()
{
    // What the header's goods amount holds: the net goods as the window stores them, or the
    // taxable total (charges included) as the batch invoicing stores it. The registration
    // reads neither: the same invoice posts the same figures.
    QTest::addColumn<bool>("imponibileInTestata");
    QTest::newRow("netto merce") << false;
    QTest::newRow("imponibile della fatturazione differita") << true;
}

void TestFatturazione::emissione()
{
    QFETCH(bool, imponibileInTestata);
    Ditta d;
    Documento f = d.Fattura();
    if (imponibileInTestata)
        f.Importi.ImportoVoci = f.Importi.ImportoTotale = I("100,5");
    const Fatturazione::FatturaScritta scritta = d.Registra(f);
    QVERIFY(!scritta.registrazione.Rifiuto);
    QVERIFY(f.IdDocumento > 0);
    QCOMPARE(d.Contatore(QStringLiteral("F_")).toInt(), 1);
    QCOMPARE(d.Contatore(QStringLiteral("IVA_VEND")).toInt(), 1);
    QCOMPARE(d.Conta(QStringLiteral("RigheFatture")), 2);

    // The registration: of the invoice, numbered with its year, totals with the VAT.
    const qint32 id = scritta.registrazione.chiave;
    const QList<QVariantList> r = d.c().Righe(
        QStringLiteral("SELECT CreatoDa, IdDocumento, NDocumento, TipoIVA, progrIVA, ImportoTotale, ImportoIVA, idModello, Saldato "
                       "FROM PrimanotaDocumenti WHERE idPrimanota = ?"),
        {id});
    QCOMPARE(r.size(), 1);
    QCOMPARE(r.at(0).at(0).toString(), QStringLiteral("F_"));
    QCOMPARE(r.at(0).at(1).toInt(), f.IdDocumento);
    QCOMPARE(r.at(0).at(2).toString(), QStringLiteral("1/2024"));
    QCOMPARE(r.at(0).at(3).toString(), QStringLiteral("V"));
    QCOMPARE(r.at(0).at(4).toInt(), 1);
    // 85,00 at 22% (80 + 5 charges) = 18,70; 15,50 at 10% = 1,55.
    QCOMPARE(Importo::DaDb(r.at(0).at(5)), I("120,75"));
    QCOMPARE(Importo::DaDb(r.at(0).at(6)), I("20,25"));
    QCOMPARE(r.at(0).at(7).toInt(), d.modello);
    QCOMPARE(r.at(0).at(8).toString(), QStringLiteral("N"));
    QCOMPARE(d.Valore(QStringLiteral("SELECT COUNT(*) FROM PrimanotaIVA WHERE idPrimanota = ?"), {id}).toInt(), 2);
    // One due date a month on (30 days) for the whole total.
    const QList<QVariantList> scadenze =
        d.c().Righe(QStringLiteral("SELECT DataScadenza, Importo FROM PrimanotaMovimenti WHERE idPrimanota = ?"), {id});
    QCOMPARE(scadenze.size(), 1);
    QCOMPARE(scadenze.at(0).at(0).toString().left(10), QStringLiteral("2024-04-15"));
    QCOMPARE(Importo::DaDb(scadenze.at(0).at(1)), I("120,75"));
    // The article balances: total Dare; goods less the charges, charges and VAT Avere.
    const auto [dare, avere] = d.Lati(id);
    QCOMPARE(dare, I("120,75"));
    QCOMPARE(avere, I("120,75"));
    QCOMPARE(Importo::DaDb(d.Valore(QStringLiteral("SELECT ImportoAvereEuro FROM GiornaleRighe WHERE idConto = '006.002.001'"))),
             I("5"));
    QCOMPARE(Importo::DaDb(d.Valore(QStringLiteral("SELECT ImportoAvereEuro FROM GiornaleRighe WHERE idConto = '006.001.001'"))),
             I("95,5"));
    // No stock moves until the invoice is printed.
    QCOMPARE(d.Conta(QStringLiteral("GiornaleMagazzino")), 0);
}

void TestFatturazione::guastoDopoLaRegistrazione()
{
    Ditta d;
    Documento prima = d.Fattura();
    d.Registra(prima);
    const auto stato = d.Istantanea();
    Documento f = d.Fattura(2);
    const RiepilogoIVA riepilogo = d.Riepilogo(f);
    bool registrata = false;
    try {
        modErroriCondivisione::EseguiSenzaDomande(d.c(), [&](Scrittura& s) {
            const Fatturazione::FatturaScritta scritta = Fatturazione::Registra(s, d.ctx, f, riepilogo, {});
            registrata = scritta.registrazione.chiave > 0 && !scritta.registrazione.Rifiuto;
            // The caller's unit fails after the registration was written.
            s.Esegui(QStringLiteral("INSERT INTO TabellaIVA (idTabIVA, Descrizione) VALUES (22, 'doppione')"));
        });
        QFAIL("the unit should have failed");
    } catch (const db::ErroreDb&) {
    }
    QVERIFY(registrata);
    QCOMPARE(d.Istantanea(), stato);
    QCOMPARE(f.IdDocumento, 0);
}

void TestFatturazione::emessaECancellata()
{
    Ditta d;
    const auto vuoto = d.Istantanea();
    Documento f = d.Fattura();
    d.Registra(f);
    QVERIFY(d.Conta(QStringLiteral("GiornaleRighe")) > 0);
    QVERIFY(modErroriCondivisione::EseguiSenzaDomande(
        d.c(), [&](Scrittura& s) { Fatturazione::Elimina(s, d.ctx, TipoDocumento::Fattura, f.IdDocumento); }));
    // Both counters stepped back to 0: the rows stay, every other table is as before.
    QCOMPARE(d.Contatore(QStringLiteral("F_")).toInt(), 0);
    QCOMPARE(d.Contatore(QStringLiteral("IVA_VEND")).toInt(), 0);
    auto dopo = d.Istantanea();
    dopo.remove(QStringLiteral("ProgrDocumenti"));
    auto atteso = vuoto;
    atteso.remove(QStringLiteral("ProgrDocumenti"));
    QCOMPARE(dopo, atteso);
}

void TestFatturazione::modificaRiposta()
{
    Ditta d;
    Documento f = d.Fattura();
    const Fatturazione::FatturaScritta prima = d.Registra(f);
    const qint32 idArticolo = d.Valore(QStringLiteral("SELECT idTestata FROM GiornaleTestata")).toInt();
    // Another invoice takes the next VAT progressive; the change keeps its own.
    Documento altra = d.Fattura(2);
    d.Registra(altra);

    Documento l = *Documento::Leggi(d.ctx, {TipoDocumento::Fattura, f.IdDocumento});
    l.Voci[0].Prezzo = decimale::Numero{50, 0};  // 2 × 50,00
    d.Ricalcola(l);
    const Fatturazione::FatturaScritta dopo = d.Registra(l);
    QVERIFY(!dopo.registrazione.Rifiuto);
    QCOMPARE(dopo.registrazione.chiave, prima.registrazione.chiave);
    QCOMPARE(d.Conta(QStringLiteral("PrimanotaDocumenti")), 2);
    QCOMPARE(d.Contatore(QStringLiteral("IVA_VEND")).toInt(), 2);
    const QList<QVariantList> r = d.c().Righe(
        QStringLiteral("SELECT progrIVA, NDocumento, ImportoTotale FROM PrimanotaDocumenti WHERE idPrimanota = ?"),
        {dopo.registrazione.chiave});
    QCOMPARE(r.at(0).at(0).toInt(), 1);
    QCOMPARE(r.at(0).at(1).toString(), QStringLiteral("1/2024"));
    // 105,00 at 22% = 23,10; 15,50 at 10% = 1,55.
    QCOMPARE(Importo::DaDb(r.at(0).at(2)), I("145,15"));
    // The same article rewritten, balanced on the new total; one due date of the new total.
    QCOMPARE(d.Valore(QStringLiteral("SELECT COUNT(*) FROM GiornaleTestata WHERE idPrimanota = ?"), {dopo.registrazione.chiave})
                 .toInt(),
             1);
    QCOMPARE(d.Valore(QStringLiteral("SELECT idTestata FROM GiornaleTestata WHERE idPrimanota = ?"), {dopo.registrazione.chiave})
                 .toInt(),
             idArticolo);
    const auto [dare, avere] = d.Lati(dopo.registrazione.chiave);
    QCOMPARE(dare, I("145,15"));
    QCOMPARE(avere, I("145,15"));
    QCOMPARE(Importo::DaDb(d.Valore(QStringLiteral("SELECT SUM(Importo) FROM PrimanotaMovimenti WHERE idPrimanota = ?"),
                                    {dopo.registrazione.chiave})),
             I("145,15"));
    QCOMPARE(d.Valore(QStringLiteral("SELECT COUNT(*) FROM PrimanotaIVA WHERE idPrimanota = ?"), {dopo.registrazione.chiave}).toInt(),
             2);
}

void TestFatturazione::conversioneSenzaRegistrazioni()
{
    Ditta d;
    Documento bolla = d.Fattura();
    bolla.Tipo = TipoDocumento::Ddt;
    bolla.Trasporto.Causale = QStringLiteral("Vendita");
    bolla.Stato.idFattura = 7;
    modDocumenti::DocumentoScritto scritto;
    QVERIFY(modErroriCondivisione::EseguiSenzaDomande(d.c(), [&](Scrittura& s) { scritto = bolla.Scrivi(s, d.ctx); }));
    bolla.Applica(d.ctx, scritto);
    const auto stato = d.Istantanea();

    const Documento letta = *Documento::Leggi(d.ctx, bolla.ChiaveLetta());
    const Documento f = modDocumenti::Converti(letta, TipoDocumento::Fattura, QDate(2024, 3, 20));
    QCOMPARE(d.Istantanea(), stato);
    QCOMPARE(f.Tipo, TipoDocumento::Fattura);
    QVERIFY(f.Nuovo());
    QCOMPARE(f.Numero, 0);
    QCOMPARE(f.Data, QDate(2024, 3, 20));
    QCOMPARE(f.IdClifor, letta.IdClifor);
    QCOMPARE(f.Voci, letta.Voci);
    // A delivery note has no amounts, and its own columns and links stay behind.
    QCOMPARE(f.Importi.idCondPag, std::nullopt);
    QVERIFY(f.AltriCampi().isEmpty());
    QCOMPARE(Documento::Leggi(d.ctx, bolla.ChiaveLetta())->Stato.idFattura, std::optional<qint32>(7));
    QCOMPARE(Documento::Leggi(d.ctx, bolla.ChiaveLetta())->Voci, letta.Voci);
    // Saved as a plain document the copy posts nothing either.
    modDocumenti::DocumentoScritto fattura;
    QVERIFY(modErroriCondivisione::EseguiSenzaDomande(d.c(), [&](Scrittura& s) { fattura = f.Scrivi(s, d.ctx); }));
    QVERIFY(fattura.chiave.IdDocumento > 0);
    QCOMPARE(d.Conta(QStringLiteral("PrimanotaDocumenti")), 0);
    QCOMPARE(d.Conta(QStringLiteral("GiornaleTestata")), 0);
    QCOMPARE(d.Conta(QStringLiteral("GiornaleMagazzino")), 0);

    // Between kinds with amounts they come along, and the columns both have but the links.
    Documento preventivo = d.Fattura();
    preventivo.Tipo = TipoDocumento::Preventivo;
    preventivo.Note.Note1 = QStringLiteral("consegna rapida");
    preventivo.Stato.idFattura = 7;
    const Documento ordine = modDocumenti::Converti(preventivo, TipoDocumento::OrdineCliente);
    QCOMPARE(ordine.Note.Note1, QStringLiteral("consegna rapida"));
    QCOMPARE(ordine.Stato.idFattura, std::nullopt);
    QCOMPARE(ordine.Importi.idCondPag, std::optional<qint32>(d.condPag));
    QCOMPARE(ordine.Importi.ImportoVoci, preventivo.Importi.ImportoVoci);
    QCOMPARE(ordine.Data, QDate::currentDate());
}

QTEST_GUILESS_MAIN(TestFatturazione)
#include "tst_Fatturazione.moc"
