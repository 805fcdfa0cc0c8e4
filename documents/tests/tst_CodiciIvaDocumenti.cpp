// A VAT code changed by another user between the computation of a document's figures and its
// save: the write refuses the document (and an invoice's registration) and leaves every table as
// it was; a code that still stands as computed lets it be saved, a stored document too. The
// firm's exempt bank-charges code counts only when the figures put charges on it. An invoice
// whose accounting year another user deleted meanwhile is refused the same way.
#include <QtTest>

#include "DittaCodiceNuovo.h"
#include "core/EsercizioFiscale.h"
#include "core/modDatabase.h"
#include "documents/RegoleBolleOrdini.h"
#include "documents/modFatture.h"

namespace {

Importo Reale(const QVariant& v) { return *Importo::DaDouble(v.toDouble()); }

enum class Genere { Fattura, Nota, Accompagnatoria, Ordine, Bolla };

// The firm with its new code and the documents computed on it.
struct DittaDocumenti : DittaCodici {
    static bool DaFattura(Genere g) { return g == Genere::Fattura || g == Genere::Nota || g == Genere::Accompagnatoria; }

    // A new invoice of the kind on code 30, its figures computed.
    modFatture::Fattura NuovaFattura(Genere g, const Importo& speseBanca = {})
    {
        modFatture::Fattura f = modFatture::Fattura::Nuova(ctx, g == Genere::Accompagnatoria ? TipoDocumento::FatturaAcc : TipoDocumento::Fattura);
        f.Doc.IdClifor = cliente;
        if (g == Genere::Accompagnatoria) {
            RegoleBolleOrdini::Trasporto t;
            t.idDestinazione = cliente;
            RegoleBolleOrdini::ImpostaTrasporto(f.Doc, t);
        }
        if (g == Genere::Nota)
            f.ImpostaNotaAccredito(ctx, true);
        f.Doc.Voci = {Riga("100", 30)};
        f.Doc.Fattura.SpeseBanca = speseBanca;
        f.Ricalcola(ctx);
        f.CostruisciGiornale(ctx);
        return f;
    }
    // An order or a delivery note on code 30, its totals computed.
    Documento NuovoDocumento(Genere g)
    {
        Documento d;
        d.Tipo = g == Genere::Ordine ? TipoDocumento::OrdineCliente : TipoDocumento::Ddt;
        d.Numero = d.NumeroProposto = 1;
        d.Data = QDate(2024, 3, 15);
        d.IdClifor = cliente;
        d.Trasporto.idDestinazione = cliente;
        d.Voci = {Riga("100", 30)};
        modDocumenti::CalcolaTotali(ctx, d);
        return d;
    }

    // The save in one unit: its refusal, nothing when saved.
    std::optional<QString> Salva(modFatture::Fattura& f)
    {
        Fatturazione::FatturaScritta scritta;
        const bool fatto = modErroriCondivisione::EseguiSenzaDomande(c(), [&](Scrittura& s) { scritta = f.Scrivi(s, ctx); });
        if (fatto != !scritta.registrazione.Rifiuto)
            return QStringLiteral("esito incoerente");
        if (fatto)
            f.Applica(ctx, scritta);
        return scritta.registrazione.Rifiuto;
    }
    std::optional<QString> Salva(Documento& d)
    {
        modDocumenti::DocumentoScritto scritto;
        const bool fatto = modErroriCondivisione::EseguiSenzaDomande(c(), [&](Scrittura& s) { scritto = d.Scrivi(s, ctx); });
        if (fatto != !scritto.Rifiuto)
            return QStringLiteral("esito incoerente");
        if (fatto)
            d.Applica(ctx, scritto);
        return scritto.Rifiuto;
    }
};

}  // namespace

Q_DECLARE_METATYPE(Genere)

class TestCodiciIvaDocumenti : public QObject {
    Q_OBJECT

private slots:
    void codiceCambiatoDopoIlCalcolo_data();
    void codiceCambiatoDopoIlCalcolo();
    void codiceSpeseEsentiCambiato_data();
    void codiceSpeseEsentiCambiato();
    void esercizioEliminato_data();
    void esercizioEliminato();
};

void TestCodiciIvaDocumenti::codiceCambiatoDopoIlCalcolo_data()
{
    QTest::addColumn<Genere>("genere");
    QTest::addColumn<QString>("colonna");  // of code 30, changed by the other user; empty: nothing changed
    QTest::addColumn<QVariant>("valore");
    QTest::addColumn<bool>("memorizzato");  // saved first, then read back and computed again
    QTest::addColumn<bool>("rifiutato");
    const QList<std::pair<const char*, Genere>> generi = {{"fattura", Genere::Fattura},
                                                          {"nota di accredito", Genere::Nota},
                                                          {"fattura accompagnatoria", Genere::Accompagnatoria},
                                                          {"ordine cliente", Genere::Ordine},
                                                          {"documento di trasporto", Genere::Bolla}};
    for (const auto& [nome, g] : generi) {
        for (const bool memorizzato : {false, true}) {
            const char* stato = memorizzato ? "memorizzato" : "nuovo";
            QTest::addRow("%s %s, aliquota", nome, stato) << g << QStringLiteral("Aliquota") << QVariant(12.0) << memorizzato << true;
            QTest::addRow("%s %s, invariato", nome, stato) << g << QString() << QVariant() << memorizzato << false;
        }
        QTest::addRow("%s, descrizione", nome) << g << QStringLiteral("Descrizione") << QVariant(QStringLiteral("altra")) << false
                                               << false;
    }
    QTest::newRow("fattura, percentuale detraibile") << Genere::Fattura << QStringLiteral("PercDetr") << QVariant(50) << false << true;
    for (const char* casella : {"Esente", "NonImponibile", "EsclusoFuoriCampo", "NonEsposta", "IgnoraInElencoCliFor", "ReverseCharge"}) {
        QTest::addRow("fattura, %s", casella) << Genere::Fattura << QString::fromLatin1(casella) << QVariant(QStringLiteral("S"))
                                              << false << true;
        QTest::addRow("fattura, %s da vuota a N", casella)
            << Genere::Fattura << QString::fromLatin1(casella) << QVariant(QStringLiteral("N")) << false << false;
    }
    QTest::newRow("fattura, aliquota riscritta uguale") << Genere::Fattura << QStringLiteral("Aliquota") << QVariant(10.0) << false
                                                        << false;
    QTest::newRow("fattura, codice eliminato") << Genere::Fattura << QStringLiteral("-") << QVariant() << false << true;
}

void TestCodiciIvaDocumenti::codiceCambiatoDopoIlCalcolo()
{
    QFETCH(Genere, genere);
    QFETCH(QString, colonna);
    QFETCH(QVariant, valore);
    QFETCH(bool, memorizzato);
    QFETCH(bool, rifiutato);
    DittaDocumenti d;
    const bool fattura = DittaDocumenti::DaFattura(genere);
    std::optional<modFatture::Fattura> f;
    std::optional<Documento> doc;
    if (fattura)
        f = d.NuovaFattura(genere);
    else
        doc = d.NuovoDocumento(genere);
    const Importo ivaCalcolata = fattura ? f->IVATotale : doc->Importi.ImportoIVA;
    QCOMPARE(ivaCalcolata, I("10"));
    if (memorizzato) {
        // Saved, then opened again as a window opens it: the figures are computed anew.
        if (fattura) {
            QCOMPARE(d.Salva(*f), std::nullopt);
            f = modFatture::Fattura::Leggi(d.ctx, f->Doc.ChiaveLetta());
            QVERIFY(f);
        } else {
            QCOMPARE(d.Salva(*doc), std::nullopt);
            doc = Documento::Leggi(d.ctx, doc->ChiaveLetta());
            QVERIFY(doc);
            modDocumenti::CalcolaTotali(d.ctx, *doc);
        }
    }
    const auto prima = d.Tutto();

    // The other user, on a connection of his own.
    if (!colonna.isEmpty()) {
        db::Connessione altra(modDatabase::NomeFileDatabase());
        if (colonna == u"-")
            altra.Esegui(QStringLiteral("DELETE FROM TabellaIVA WHERE idTabIVA = 30"));
        else
            altra.Esegui(QStringLiteral("UPDATE TabellaIVA SET %1 = ? WHERE idTabIVA = 30").arg(colonna), {valore});
    }

    const std::optional<QString> rifiuto = fattura ? d.Salva(*f) : d.Salva(*doc);
    QVERIFY(!d.c().InTransazione());
    if (rifiutato) {
        QCOMPARE(rifiuto, std::optional<QString>(modDocumenti::TestoCodiciIvaCambiati()));
        QCOMPARE(d.Tutto(), prima);
        // What was typed stays with the record.
        QCOMPARE(fattura ? f->Doc.Voci.size() : doc->Voci.size(), 1);
        QCOMPARE(fattura ? f->Doc.IdDocumento == 0 : doc->IdDocumento == 0, !memorizzato);
        return;
    }
    QCOMPARE(rifiuto, std::nullopt);
    const QString testata = documenti::TabellaTestata(fattura ? f->Doc.Tipo : doc->Tipo);
    QCOMPARE(d.Conta(testata), 1);
    if (fattura) {
        QCOMPARE(Reale(d.Valore(QStringLiteral("SELECT ImportoIVA FROM %1").arg(testata))), I("10"));
        QCOMPARE(Importo::DaDb(d.Valore(QStringLiteral("SELECT SUM(ImportoIVA) FROM PrimanotaIVA WHERE idTabIVA = 30"))), I("10"));
    } else if (genere == Genere::Ordine) {
        QCOMPARE(Reale(d.Valore(QStringLiteral("SELECT ImportoIVA FROM %1").arg(testata))), I("10"));
    }
}

void TestCodiciIvaDocumenti::codiceSpeseEsentiCambiato_data()
{
    QTest::addColumn<Genere>("genere");
    QTest::addColumn<bool>("esenti");  // the option "Spese banca esenti IVA"
    QTest::addColumn<QString>("spese");
    QTest::addColumn<bool>("rifiutato");
    for (const auto& [nome, g] : QList<std::pair<const char*, Genere>>{{"fattura", Genere::Fattura},
                                                                         {"fattura accompagnatoria", Genere::Accompagnatoria}}) {
        QTest::addRow("%s, esenti con spese", nome) << g << true << QStringLiteral("5") << true;
        QTest::addRow("%s, esenti senza spese", nome) << g << true << QStringLiteral("0") << false;
        QTest::addRow("%s, non esenti con spese", nome) << g << false << QStringLiteral("5") << false;
        QTest::addRow("%s, non esenti senza spese", nome) << g << false << QStringLiteral("0") << false;
    }
}

// Another user changes the rate of the firm's exempt bank-charges code before the OK: only an
// invoice whose exempt charges went onto it was computed with it.
void TestCodiciIvaDocumenti::codiceSpeseEsentiCambiato()
{
    QFETCH(Genere, genere);
    QFETCH(bool, esenti);
    QFETCH(QString, spese);
    QFETCH(bool, rifiutato);
    DittaDocumenti d;
    d.c().Esegui(QStringLiteral("INSERT INTO TabellaIVA (idTabIVA, Descrizione, Aliquota, PercDetr, Esente) "
                                "VALUES (31, 'Esente art. 15', 0, 100, 'S')"));
    d.c().Esegui(QStringLiteral("UPDATE DatiAzienda SET CodIVASpBancEsenti = 31"));
    d.ctx.Opzioni.Fatturazione.SpeseBancaEsentiIVA = esenti;
    modFatture::Fattura f = d.NuovaFattura(genere, *Importo::DaTesto(spese));
    const auto prima = d.Tutto();
    {
        db::Connessione altra(modDatabase::NomeFileDatabase());
        altra.Esegui(QStringLiteral("UPDATE TabellaIVA SET Aliquota = 4 WHERE idTabIVA = 31"));
    }
    const std::optional<QString> rifiuto = d.Salva(f);
    if (rifiutato) {
        QCOMPARE(rifiuto, std::optional<QString>(modDocumenti::TestoCodiciIvaCambiati()));
        QCOMPARE(d.Tutto(), prima);
        return;
    }
    QCOMPARE(rifiuto, std::nullopt);
    QCOMPARE(d.Conta(documenti::TabellaTestata(f.Doc.Tipo)), 1);
    QCOMPARE(Importo::DaDb(d.Valore(QStringLiteral("SELECT SUM(ImportoIVA) FROM PrimanotaIVA"))), f.IVATotale);
}

void TestCodiciIvaDocumenti::esercizioEliminato_data()
{
    QTest::addColumn<Genere>("genere");
    QTest::addColumn<bool>("sostituito");  // another year holding the date is recorded in its place
    QTest::addColumn<int>("memorizzato");  // 0 new; saved first, then 1 left on its date, 2 moved by a day
    QTest::addColumn<bool>("rifiutato");
    const QList<std::pair<const char*, Genere>> generi = {{"fattura", Genere::Fattura},
                                                          {"nota di accredito", Genere::Nota},
                                                          {"fattura accompagnatoria", Genere::Accompagnatoria},
                                                          {"ordine cliente", Genere::Ordine},
                                                          {"documento di trasporto", Genere::Bolla}};
    for (const auto& [nome, g] : generi)
        QTest::addRow("%s", nome) << g << false << 0 << DittaDocumenti::DaFattura(g);
    QTest::newRow("fattura, altro esercizio") << Genere::Fattura << true << 0 << false;
    // A registration already in a year gone (before years in use were kept) stays where it is.
    QTest::newRow("fattura memorizzata") << Genere::Fattura << false << 1 << false;
    QTest::newRow("fattura memorizzata, data cambiata") << Genere::Fattura << false << 2 << true;
}

// Another user deletes the still-empty accounting year between the computation of a document
// and its save: an invoice would be registered in no year, and is refused with nothing written.
void TestCodiciIvaDocumenti::esercizioEliminato()
{
    QFETCH(Genere, genere);
    QFETCH(bool, sostituito);
    QFETCH(int, memorizzato);
    QFETCH(bool, rifiutato);
    DittaDocumenti d;
    const bool fattura = DittaDocumenti::DaFattura(genere);
    std::optional<modFatture::Fattura> f;
    std::optional<Documento> doc;
    if (fattura)
        f = d.NuovaFattura(genere);
    else
        doc = d.NuovoDocumento(genere);
    if (memorizzato) {
        QCOMPARE(d.Salva(*f), std::nullopt);
        f = modFatture::Fattura::Leggi(d.ctx, f->Doc.ChiaveLetta());
        QVERIFY(f);
        f->Doc.Data = f->Doc.Data.addDays(memorizzato - 1);
    }
    const auto prima = d.Tutto();
    {
        db::Connessione altra(modDatabase::NomeFileDatabase());
        altra.Esegui(QStringLiteral("DELETE FROM EserciziContabili WHERE Anno = 2024"));
        if (sostituito)
            altra.Esegui(QStringLiteral("INSERT INTO EserciziContabili (Anno, DataIni, DataFin) VALUES (1, '2024-03-01', '2025-02-28')"));
    }
    const std::optional<QString> rifiuto = fattura ? d.Salva(*f) : d.Salva(*doc);
    QVERIFY(!d.c().InTransazione());
    if (rifiutato) {
        QCOMPARE(rifiuto, std::optional<QString>(EsercizioFiscale::TestoDataSenzaEsercizio(f->Doc.Data)));
        QCOMPARE(d.Tutto(), prima);
        return;
    }
    QCOMPARE(rifiuto, std::nullopt);
    QCOMPARE(d.Conta(documenti::TabellaTestata(fattura ? f->Doc.Tipo : doc->Tipo)), 1);
}

QTEST_GUILESS_MAIN(TestCodiciIvaDocumenti)
#include "tst_CodiciIvaDocumenti.moc"
