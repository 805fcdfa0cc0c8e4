// A firm written by a version before the documents' currency column: the update adds the
// column and each header takes the firm's currency, never an empty one; a code already stored
// stays as it is. A lire firm converted to euro and then updated: every document reads, shows
// and prints what it did before, and an order carries its prices into a delivery note or an
// invoice.
#include <QtTest>

#include <cmath>

#include "Aggiornamento/modAggiornamento.h"
#include "DittaVecchia.h"
#include "DomandeProva.h"
#include "Fixture.h"
#include "core/TipiDocumento.h"
#include "core/modManutenzione.h"
#include "core/modOpzioni.h"
#include "documents/CaricaDocumenti.h"
#include "documents/StampaDocumenti.h"
#include "documents/modFatture.h"
#include "documents/tests/AvvisiProva.h"
#include "documents/tests/ModuliDiProva.h"
#include "platform/Database.h"

using namespace dittavecchia;
using modDocumenti::Documento;
using modErroriCondivisione::Scrittura;

namespace {

// How a document's currency was stored: "L", "E", or Null by a version without the column
// (the firm's lire then).
const QStringList Monete = {QStringLiteral("L"), QStringLiteral("E"), QStringLiteral("Null")};

struct DittaInLire : moduliprova::Ditta {
    DittaInLire()
    {
        c().Esegui(QStringLiteral("UPDATE KZER00 SET MonetaDefault = 'L'"));
        ctx.Opzioni.MonetaDefault = QStringLiteral("L");
        ctx.Sessione.MonetaEsercizio = QStringLiteral("L");
    }

    // Converted as the window does, then closed, updated and opened again as the program does
    // after installing a new version.
    void ConvertiEAggiorna()
    {
        const auto orfani = modDatabase::OrfaniRelazioni(c());
        Esiti esiti;
        QVERIFY(modErroriCondivisione::EseguiSenzaDomande(c(), [&](Scrittura& s) { modManutenzione::ConvertiInEuro(s, orfani, esiti); }));
        QVERIFY(esiti.Valido());
        const QString file = c().File();
        modDatabase::ChiudiDatabase();
        const modAggiornamento::EsitoArchivio e = modAggiornamento::AggiornaDatabase(file, Modello());
        QVERIFY2(e.aggiornato, qPrintable(e.motivo));
        QVERIFY(modDatabase::ApriDatabase());
        modOpzioni::LeggiMonetaDefault(ctx);
        QCOMPARE(ctx.Opzioni.MonetaDefault, QStringLiteral("E"));
    }

    // A document of the kind in currency `moneta` ("L" or "E"), 15/11/2001:
    // two rows, and for the invoices a 10% discount, transport, bank charges, stamp duty and
    // (invoices) a 20% withholding; the header's amounts stored in the firm's currency as the
    // windows store them.
    qint32 Documento(TipoDocumento tipo, const QString& moneta)
    {
        const bool lire = moneta == u"L";
        modDocumenti::Documento d = Nuovo(tipo);
        d.Data = QDate(2001, 11, 15);
        d.Moneta = lire ? ::Moneta::Lire : ::Moneta::Euro;
        d.Voci[0].Prezzo = lire ? decimale::Numero{96814, 0} : decimale::Numero{50, 0};
        d.Voci[1].Prezzo = lire ? decimale::Numero{38745, 0} : decimale::Numero{2001, 2};
        const auto firma = [&](const char* v) { return modDocumenti::InMonetaDitta(fatturaprova::I(v), d.Moneta, ::Moneta::Lire); };
        const bool fattura = tipo == TipoDocumento::Fattura || tipo == TipoDocumento::FatturaAcc;
        if (fattura) {
            d.Fattura.ScontoAbituale = 10;
            d.Fattura.SpeseTrasporto = firma(lire ? "19363" : "10");
            d.Fattura.SpeseBanca = firma(lire ? "2500" : "1,29");
            d.Fattura.SpeseBolli = firma(lire ? "3873" : "2");
        }
        if (tipo == TipoDocumento::Fattura) {
            d.Fattura.UsaRitenutaAcconto = true;
            d.Fattura.PercRitAcconto = 20;
            d.Fattura.ImportoRitAcc = firma(lire ? "30981" : "16");
        }
        if (TipiDocumento::Di(tipo).conImporti) {
            modDocumenti::CalcolaTotali(ctx, d);
            if (fattura)
                d.Importi.ImportoTotale = d.Importi.ImportoVoci + d.Fattura.SpeseTrasporto + d.Fattura.SpeseBanca + d.Fattura.SpeseBolli;
        }
        return Scrivi(d);
    }

    // What the document reads and its window shows, in its own currency: rows, header amounts,
    // charges, withholding, totals; then what each of its print styles prints.
    QStringList Figure(TipoDocumento tipo, qint32 id)
    {
        const std::optional<modDocumenti::Documento> d = modDocumenti::Documento::Leggi(ctx, c(), tipo, id);
        if (!d)
            return {QStringLiteral("(assente)")};
        const ::Moneta ditta = Codici::MonetaInUso(ctx.Opzioni.MonetaDefault);
        const auto inDocumento = [&](const Importo& v) { return modDocumenti::InMonetaDocumento(v, d->Moneta, ditta).Testo(); };
        QStringList f{QStringLiteral("moneta ") + Codici::Codice(d->Moneta)};
        for (const RigaDocumento& r : d->Voci)
            f << r.Codice + u'|' + modRigheDocumento::TestoNumero(r.Quantita) + u'|' + modRigheDocumento::TestoNumero(r.Prezzo);
        const modImportiRiga::AliquoteIVA aliquote = modImportiRiga::AliquoteDaArchivio(c());
        const modDocumenti::TotaliDocumento t = modDocumenti::Totali(*d, aliquote);
        f << QStringLiteral("righe ") + t.NettoMerce.Testo() + u'/' + t.IVA.Testo();
        if (TipiDocumento::Di(tipo).conImporti)
            f << QStringLiteral("testata ") + inDocumento(d->Importi.ImportoVoci) + u'/' + inDocumento(d->Importi.ImportoIVA) + u'/'
                     + inDocumento(d->Importi.ImportoTotale);
        if (tipo == TipoDocumento::Fattura || tipo == TipoDocumento::FatturaAcc) {
            const modFatture::FigureFattura g = modFatture::Figure(*d, d->Voci, ditta, false, aliquote);
            f << QStringLiteral("fattura ") + g.NettoMerce.Testo() + u'/' + g.SpeseTrasporto.Testo() + u'/' + g.SpeseBanca.Testo() + u'/'
                     + g.SpeseBolli.Testo() + u'/' + g.IVA().Testo() + u'/' + inDocumento(d->Fattura.ImportoRitAcc);
        }
        for (int stile : {1, 3, 4}) {
            const StampaDocumenti::StileStampa st = StampaDocumenti::RendererDi(tipo, stile);
            if (!st.renderer)
                continue;
            StampanteRegistrata s;
            DomandeUtente domande;
            Esiti avvisi;
            if (st.renderer(ctx, s, domande, avvisi, id, st.riquadri) == StampaModuli::EsitoStampa::Stampato)
                f << QStringLiteral("stile %1: ").arg(stile) + moduliprova::Testi(s).join(u'|');
            else
                f << QStringLiteral("stile %1 non stampato").arg(stile);
        }
        return f;
    }
};

}  // namespace

class tst_MonetaAggiornata : public QObject {
    Q_OBJECT

private slots:
    void colonnaAggiunta_data()
    {
        QTest::addColumn<QString>("ditta");
        QTest::newRow("ditta in lire") << "L";
        QTest::newRow("ditta in euro") << "E";
    }
    void colonnaAggiunta()
    {
        QFETCH(QString, ditta);
        AmbienteTest amb;
        const QString file = amb.CreaDitta(QStringLiteral("Vecchia")) + QStringLiteral("/Brevix.mdb");
        {
            db::Connessione c(file);
            c.Esegui(QStringLiteral("UPDATE KZER00 SET MonetaDefault = ?"), {ditta});
            for (const TipologiaDocumento& t : TipiDocumento::Elenco()) {
                c.Esegui(QStringLiteral("INSERT INTO %1 (Numero, Anno) VALUES (1, 2001)").arg(t.Testata()));
                TabellaDiversa(c, t.Testata(), [](Schema::Tabella& s) {
                    s.colonne.removeIf([](const Schema::Colonna& col) { return col.nome == QLatin1String("Moneta"); });
                });
            }
            // A newer row of one table already has its code.
            c.Esegui(QStringLiteral("ALTER TABLE TestataFatture ADD COLUMN Moneta TEXT(1)"));
            c.Esegui(QStringLiteral("INSERT INTO TestataFatture (Numero, Anno, Moneta) VALUES (2, 2002, 'E')"));
        }
        const modAggiornamento::EsitoArchivio e = modAggiornamento::AggiornaDatabase(file, Modello());
        QVERIFY2(e.aggiornato, qPrintable(e.motivo));
        db::Connessione c(file, db::Connessione::Modo::SolaLettura);
        for (const TipologiaDocumento& t : TipiDocumento::Elenco())
            QCOMPARE(c.Valore(QStringLiteral("SELECT group_concat(COALESCE(Moneta, '<Null>'), ',') FROM (SELECT Moneta FROM %1 "
                                             "ORDER BY Numero)").arg(t.Testata())).toString(),
                     t.tipo == TipoDocumento::Fattura ? ditta + QStringLiteral(",E") : ditta);
    }

    // Every kind of document of a lire firm, in lire, in euro or of a version that stored no
    // currency, before and after the conversion and the update.
    void conversioneEAggiornamento_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("moneta");
        for (const TipologiaDocumento& t : TipiDocumento::Elenco())
            for (const QString& m : Monete)
                QTest::addRow("%s %s", t.codice, qPrintable(m)) << int(t.tipo) << m;
    }
    void conversioneEAggiornamento()
    {
        QFETCH(int, tipo);
        QFETCH(QString, moneta);
        const TipoDocumento t = TipoDocumento(tipo);
        DittaInLire d;
        const qint32 id = d.Documento(t, moneta == u"E" ? moneta : QStringLiteral("L"));
        QVERIFY(id > 0);
        const QStringList prima = d.Figure(t, id);
        QCOMPARE(prima.at(1), moneta == u"E" ? QStringLiteral("A1|2|50") : QStringLiteral("A1|2|96814"));
        QVERIFY(!prima.filter(QStringLiteral("stile 4: ")).isEmpty());
        if (moneta == u"Null")
            d.c().Esegui(QStringLiteral("UPDATE %1 SET Moneta = NULL WHERE IdDocumento = ?").arg(TipiDocumento::Di(t).Testata()), {id});
        d.ConvertiEAggiorna();
        QCOMPARE(d.Figure(t, id), prima);
    }

    // A customer order of the lire firm loaded, after the conversion and the update, into a
    // delivery note or an invoice in either currency: the same prices, converted when the
    // currencies differ.
    void ordineCaricato_data()
    {
        QTest::addColumn<QString>("ordine");
        QTest::addColumn<int>("destinazione");
        QTest::addColumn<QString>("moneta");
        for (const char* o : {"L", "E"})
            for (TipoDocumento t : {TipoDocumento::Ddt, TipoDocumento::Fattura, TipoDocumento::FatturaAcc})
                for (const char* m : {"L", "E"})
                    QTest::addRow("ordine %s in %s %s", o, TipiDocumento::Di(t).codice, m)
                        << QString::fromLatin1(o) << int(t) << QString::fromLatin1(m);
    }
    void ordineCaricato()
    {
        QFETCH(QString, ordine);
        QFETCH(int, destinazione);
        QFETCH(QString, moneta);
        DittaInLire d;
        const qint32 id = d.Documento(TipoDocumento::OrdineCliente, ordine);
        d.ConvertiEAggiorna();
        const std::optional<Documento> sorgente = Documento::Leggi(d.ctx, d.c(), TipoDocumento::OrdineCliente, id);
        QVERIFY(sorgente.has_value());
        CaricaDocumenti::DocumentoInCorso doc;
        doc.Tipo = TipoDocumento(destinazione);
        doc.Moneta = moneta;
        DomandeProva domande;
        const Esiti e = CaricaDocumenti::CaricaDocumento(d.ctx, doc, *sorgente, domande);
        QVERIFY(e.Valido());
        // The order's prices as written, in the target's currency.
        const QList<double> scritti = ordine == u"L" ? QList<double>{96814, 38745} : QList<double>{50, 20.01};
        QList<double> caricati;
        for (const RigaDocumento& r : doc.Voci)
            if (!r.Codice.isEmpty())
                caricati << decimale::ToDouble(r.Prezzo);
        QCOMPARE(caricati.size(), scritti.size());
        for (qsizetype i = 0; i < scritti.size(); ++i) {
            const double atteso = ordine == moneta ? scritti.at(i) : ordine == u"L" ? scritti.at(i) / 1936.27 : scritti.at(i) * 1936.27;
            QVERIFY2(std::abs(caricati.at(i) - atteso) <= std::abs(atteso) * 1e-12,
                     qPrintable(QStringLiteral("%1 invece di %2").arg(caricati.at(i), 0, 'g', 17).arg(atteso, 0, 'g', 17)));
        }
    }
};

QTEST_GUILESS_MAIN(tst_MonetaAggiornata)
#include "tst_MonetaAggiornata.moc"
