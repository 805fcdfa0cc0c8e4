// A document header's currency: every writer stores "L" or "E", and a stored value that is
// neither is refused when the document is read, with the wording of the firm's opening.
#include <QtTest>

#include "DittaFatture.h"
#include "core/RifiutoOperazione.h"
#include "core/TipiDocumento.h"
#include "core/modManutenzione.h"

namespace {

// The currencies stored in every header table, each as "table code".
QStringList Monete(db::Connessione& c)
{
    QStringList m;
    for (const TipologiaDocumento& t : TipiDocumento::Elenco())
        for (const QVariantList& r : c.Righe(QStringLiteral("SELECT Moneta FROM %1 ORDER BY IdDocumento").arg(t.Testata())))
            m << t.Testata() + u' ' + (r.at(0).isNull() ? QStringLiteral("<Null>") : r.at(0).toString());
    return m;
}

}  // namespace

class tst_MonetaDocumenti : public QObject {
    Q_OBJECT

private slots:
    // Each kind written as its window writes it, in a lire and in a euro firm: the firm's
    // currency, never an empty text.
    void scrittaDallaFinestra_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("ditta");
        for (const TipologiaDocumento& t : TipiDocumento::Elenco())
            for (const char* m : {"L", "E"})
                QTest::addRow("%s in ditta %s", t.codice, m) << int(t.tipo) << QString::fromLatin1(m);
    }
    void scrittaDallaFinestra()
    {
        QFETCH(int, tipo);
        QFETCH(QString, ditta);
        Ditta d;
        d.ctx.Opzioni.MonetaDefault = OpzioniProgramma.MonetaDefault = ditta;
        d.ctx.Sessione.MonetaEsercizio = ditta;
        d.ctx.Sessione.DataDiLavoro = QDate(2024, 3, 15);
        const TipoDocumento t = TipoDocumento(tipo);
        if (t == TipoDocumento::Fattura) {
            // The invoice window's engine starts a new invoice in the firm's currency.
            modFatture::Fattura f = modFatture::Fattura::Nuova(d.ctx);
            f.Doc.IdClifor = d.cliente;
            f.Doc.Importi.idCondPag = d.condPag;
            f.Doc.Voci = {Ditta::Riga("40", 22)};
            f.Ricalcola(d.ctx);
            f.CostruisciGiornale(d.ctx);
            QVERIFY(d.Salva(f));
        } else {
            // The other windows take the firm's currency for a new document.
            Documento doc;
            doc.Tipo = t;
            doc.Numero = 1;
            doc.Data = QDate(2024, 3, 15);
            doc.IdClifor = d.cliente;
            doc.Moneta = Codici::MonetaInUso(d.ctx.Opzioni.MonetaDefault);
            doc.Voci = {Ditta::Riga("40", 22)};
            QVERIFY(modErroriCondivisione::EseguiSenzaDomande(d.c(), [&](Scrittura& s) { doc.Scrivi(s, d.ctx); }));
        }
        QCOMPARE(Monete(d.c()), QStringList{TipiDocumento::Di(t).Testata() + u' ' + ditta});
    }

    // The conversion of a lire firm to euro leaves each document in its own currency: a lire
    // document stays one.
    void conversioneInEuro()
    {
        Ditta d;
        d.c().Esegui(QStringLiteral("UPDATE KZER00 SET MonetaDefault = 'L'"));
        d.ctx.Opzioni.MonetaDefault = OpzioniProgramma.MonetaDefault = QStringLiteral("L");
        Documento doc;
        doc.Tipo = TipoDocumento::Preventivo;
        doc.Numero = 1;
        doc.Data = QDate(2001, 3, 15);
        doc.IdClifor = d.cliente;
        doc.Moneta = Moneta::Lire;
        doc.Voci = {Ditta::Riga("96814", 22)};
        QVERIFY(modErroriCondivisione::EseguiSenzaDomande(d.c(), [&](Scrittura& s) { doc.Scrivi(s, d.ctx); }));
        const auto orfani = modDatabase::OrfaniRelazioni(d.c());
        Esiti esiti;
        QVERIFY(modErroriCondivisione::EseguiSenzaDomande(d.c(), [&](Scrittura& s) { modManutenzione::ConvertiInEuro(s, d.ctx, orfani, esiti); }));
        QCOMPARE(d.Valore(QStringLiteral("SELECT MonetaDefault FROM KZER00")).toString(), QStringLiteral("E"));
        QCOMPARE(Monete(d.c()), QStringList{QStringLiteral("TestataPreventivi L")});
    }

    // A stored currency read back: the two codes as they are, anything else refused as damaged
    // data, by the document's reader and by the print data alike.
    void letta_data()
    {
        QTest::addColumn<QVariant>("memorizzata");
        QTest::addColumn<std::optional<Moneta>>("attesa");
        QTest::newRow("L") << QVariant(QStringLiteral("L")) << std::optional<Moneta>(Moneta::Lire);
        QTest::newRow("E") << QVariant(QStringLiteral("E")) << std::optional<Moneta>(Moneta::Euro);
        QTest::newRow("vuota") << QVariant(QStringLiteral("")) << std::optional<Moneta>();
        QTest::newRow("e minuscola") << QVariant(QStringLiteral("e")) << std::optional<Moneta>();
        QTest::newRow("spazio") << QVariant(QStringLiteral(" ")) << std::optional<Moneta>();
        QTest::newRow("altra") << QVariant(QStringLiteral("D")) << std::optional<Moneta>();
        QTest::newRow("Null") << QVariant() << std::optional<Moneta>();
    }
    void letta()
    {
        QFETCH(QVariant, memorizzata);
        QFETCH(std::optional<Moneta>, attesa);
        Ditta d;
        Documento f = d.Fattura();
        QVERIFY(d.Registra(f).documento.chiave.IdDocumento > 0);
        d.c().Esegui(QStringLiteral("UPDATE TestataFatture SET Moneta = ? WHERE IdDocumento = ?"), {memorizzata, f.IdDocumento});
        std::optional<Moneta> letta;
        QString rifiuto;
        try {
            const std::optional<Documento> l = Documento::Leggi(d.ctx, f.ChiaveLetta());
            QVERIFY(l.has_value());
            letta = l->Moneta;
        } catch (const RifiutoOperazione& e) {
            rifiuto = e.Messaggio();
        }
        QCOMPARE(letta, attesa);
        if (!attesa)
            QCOMPARE(rifiuto, Codici::TestoMonetaDanneggiata(memorizzata.toString(), Codici::DelDocumento,
                                                             QStringLiteral("Impossibile proseguire")));
    }
};

QTEST_GUILESS_MAIN(tst_MonetaDocumenti)
#include "tst_MonetaDocumenti.moc"
