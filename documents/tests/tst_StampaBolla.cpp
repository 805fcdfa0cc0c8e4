// The delivery-note form on the recording surface: the row layout chosen by the prices and
// boxes flags, the registered office, codes never printed, "IDEM", the compound-discount move,
// the transport data, the abandoned prints and the transport card step.
#include <QtTest>

#include "ModuliDiProva.h"
#include "documents/StampaBolla.h"
#include "documents/tests/AvvisiProva.h"

using namespace moduliprova;
using namespace StampaModuli;

namespace {

// Prints delivery notes on a surface that records texts and positions instead of using paper, then
// checks what was recorded. A test builds a fresh Ditta, shapes a Documento from Nuovo, stores it
// with Scrivi and prints it by id through ComeDalComando, so what is checked went through the
// database first. Settings and options have to be in place before that call, because the print
// takes them from d.ctx. Results are read back as plain texts, as the x of a text, or by the order
// number of a datum in the "B_" form, which is why this key is shared by the tests.
const QString B = QStringLiteral("B_");

// The x of the first text equal to `testo`, or -1.
double XDi(const StampanteRegistrata& s, const QString& testo)
{
    // Both the trimming and the whole-text match matter: padding from alignment is ignored, but a
    // longer text that merely contains the wanted one doesn't count. When nothing matches, the -1
    // fails the comparison with the positive positions the tests expect.
    for (const auto& o : s.operazioni)
        if (o.tipo == StampanteRegistrata::Tipo::Testo && o.testo.trimmed() == testo)
            return o.x;
    return -1;
}

}  // namespace

// Qt Test runs a slot once for each row added by the slot of the same name ending in _data, so a
// new case normally needs only a new row there.
class tst_StampaBolla : public QObject {
    Q_OBJECT

private slots:
    // The invoice's row layout only with prices on plain paper; the "B_" layout keeps its price
    // columns off.
    void layoutDelleRighe_data()
    {
        QTest::addColumn<QVariant>("stampaPrezzi");
        QTest::addColumn<bool>("opzione");
        QTest::addColumn<bool>("riquadri");
        QTest::addColumn<bool>("righeFattura");
        // A null flag on the note leaves the choice to the firm's option, while "S" or "N"
        // overrides it in either direction.
        QTest::newRow("Null segue l'opzione attiva") << QVariant() << true << true << true;
        QTest::newRow("Null segue l'opzione spenta") << QVariant() << false << true << false;
        QTest::newRow("S con l'opzione spenta") << QVariant(QStringLiteral("S")) << false << true << true;
        QTest::newRow("N con l'opzione attiva") << QVariant(QStringLiteral("N")) << true << true << false;
        // Prices are asked for here, yet the invoice rows stay off because the print is made
        // without boxes; both conditions are needed.
        QTest::newRow("modulo prestampato con i prezzi") << QVariant(QStringLiteral("S")) << true << false << false;
    }
    void layoutDelleRighe()
    {
        QFETCH(QVariant, stampaPrezzi);
        QFETCH(bool, opzione);
        QFETCH(bool, riquadri);
        QFETCH(bool, righeFattura);
        Ditta d;
        d.ctx.Opzioni.Bolle.StampaPrezzi = opzione;
        Documento doc = d.Nuovo(TipoDocumento::Ddt);
        // The three states of the column are rebuilt here: a null QVariant becomes nullopt, "S"
        // becomes true and another text such as "N" becomes false.
        doc.Bolla.StampaPrezzi = stampaPrezzi.isNull() ? std::nullopt : std::optional<bool>(stampaPrezzi.toString() == u"S");
        const qint32 id = d.Scrivi(doc);
        StampanteRegistrata s;
        QCOMPARE(ComeDalComando(&StampaBolla::StampaBollaModulo, d.ctx, s, id, riquadri), EsitoStampa::Stampato);
        // 50,00 and 100,00 have to appear or vanish together, and the description moves with them:
        // it starts at 39 with the invoice rows and at 71 with the note's own.
        const QStringList testi = Testi(s);
        QCOMPARE(testi.contains(QStringLiteral("50,00")), righeFattura);
        QCOMPARE(testi.contains(QStringLiteral("100,00")), righeFattura);
        // The quantity column: 121 mm in the invoice's layout, 47 in the note's, plus the margin.
        QCOMPARE(XDi(s, QStringLiteral("Viti zincate")), righeFattura ? 39.0 : 71.0);
        // The drawn form follows the same choice: a price column caption only with prices.
        QCOMPARE(testi.contains(QStringLiteral("Prezzo")), righeFattura);
    }

    void sedeLegale_data()
    {
        QTest::addColumn<QString>("colonna");
        QTest::addColumn<QStringList>("attesi");  // 100, 300, 350, 400
        // One filled column of the registered office is enough to replace the client's address as
        // a whole. Name and street come out blank instead of being completed from the ordinary
        // address.
        QTest::newRow("una sola colonna della sede legale")
            << "SLCitta" << QStringList{"", "", "", "SEDE (XX)"};
        // The second address line alone doesn't trigger the replacement, and the text "SEDE"
        // stored in it isn't printed either: datum 350 stays empty.
        QTest::newRow("solo la seconda riga dell'indirizzo")
            << "SLIndirizzo2" << QStringList{"ROSSI MARIO SRL", "VIA ROMA 1", "", "20100 MILANO (MI)"};
    }
    void sedeLegale()
    {
        QFETCH(QString, colonna);
        QFETCH(QStringList, attesi);
        Ditta d;
        // The column name is put into the SQL twice, as the column to fill and as the value tested
        // by CASE. For SLCitta the province becomes 'XX'; for SLIndirizzo2 the CASE has no ELSE,
        // so the province is set to NULL and can't trigger the replacement itself.
        d.c().Esegui(QStringLiteral("UPDATE CliFor SET \"%1\" = 'SEDE', SLProvincia = CASE WHEN '%1' = 'SLCitta' THEN 'XX' END "
                                    "WHERE idCliFor = ?").arg(colonna),
                     {d.cliente});
        const qint32 id = d.Scrivi(d.Nuovo(TipoDocumento::Ddt));
        StampanteRegistrata s;
        QCOMPARE(ComeDalComando(&StampaBolla::StampaBollaModulo, d.ctx, s, id, false), EsitoStampa::Stampato);
        QStringList letti;
        for (int o : {100, 300, 350, 400}) letti << d.Testo(s, B, o, false);
        QCOMPARE(letti, attesi);
    }

    // Codes listed by CodiceDaNonStampareInDdt= leave out their line (the first of a wrapped
    // description: the last, with the quantity "2", still prints); the bare "=" lists the empty
    // code, which leaves out continuation lines and rows without an article.
    void codiciNonStampabili_data()
    {
        QTest::addColumn<QStringList>("codici");
        QTest::addColumn<QStringList>("stampati");
        QTest::addColumn<QStringList>("esclusi");
        QTest::newRow("codice elencato") << QStringList{"A1"}
                                         << QStringList{"fino alla fine della riga", "2", "B2", "Consulenza"}
                                         << QStringList{"A1", "Viti zincate con una descrizione lunga"};
        // The comparison of codes is case-sensitive: listing "a1" leaves the article "A1" on the
        // note.
        QTest::newRow("maiuscole e minuscole diverse") << QStringList{"a1"}
                                                       << QStringList{"A1", "Viti zincate con una descrizione lunga", "2", "B2"}
                                                       << QStringList{};
        // The quantity "2" disappears too, since it prints on the last line of the wrapped
        // description, and that line carries no code.
        QTest::newRow("codice vuoto") << QStringList{""}
                                      << QStringList{"A1", "Viti zincate con una descrizione lunga", "B2", "Consulenza"}
                                      << QStringList{"fino alla fine della riga", "2", "Senza articolo"};
    }
    void codiciNonStampabili()
    {
        QFETCH(QStringList, codici);
        QFETCH(QStringList, stampati);
        QFETCH(QStringList, esclusi);
        Ditta d;
        d.ctx.Impostazioni.CodiceDaNonStampareInDdt = codici;
        Documento doc = d.Nuovo(TipoDocumento::Ddt);
        // The text is long enough to wrap after "lunga", which gives the first row one line with
        // its code and a continuation line without it.
        doc.Voci[0].Descrizione = QStringLiteral("Viti zincate con una descrizione lunga fino alla fine della riga");
        RigaDocumento libera;
        libera.Descrizione = QStringLiteral("Senza articolo");
        doc.Voci << libera;
        const qint32 id = d.Scrivi(doc);
        StampanteRegistrata s;
        QCOMPARE(ComeDalComando(&StampaBolla::StampaBollaModulo, d.ctx, s, id, true), EsitoStampa::Stampato);
        const QStringList testi = Testi(s);
        // The list lookup compares whole texts, so the first part of the description matches only
        // if it was printed as a line of its own.
        for (const QString& t : stampati) QVERIFY2(testi.contains(t), qPrintable(t));
        for (const QString& t : esclusi) QVERIFY2(!testi.contains(t), qPrintable(t));
    }

    void idem_data()
    {
        QTest::addColumn<bool>("digitata");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("destinazione collegata al cliente") << false << "IDEM";
        // A typed destination prints as typed even when its name equals the client's; the texts
        // aren't compared to find out whether "IDEM" applies.
        QTest::newRow("destinazione digitata uguale al cliente") << true << "ROSSI MARIO SRL";
    }
    void idem()
    {
        QFETCH(bool, digitata);
        QFETCH(QString, atteso);
        Ditta d;
        d.ctx.Impostazioni.StampaIdemInDdt = true;
        Documento doc = d.Nuovo(TipoDocumento::Ddt);
        // The destination is linked to the client's own id in both cases, so the typed address is
        // the only difference between them.
        doc.Trasporto.idDestinazione = qint32(d.cliente);
        if (digitata) {
            doc.Bolla.DestinazioneInBolla = true;
            doc.Bolla.Indirizzo.RagioneSociale1 = QStringLiteral("ROSSI MARIO SRL");
            doc.Bolla.Indirizzo.Citta = QStringLiteral("MILANO");
        }
        const qint32 id = d.Scrivi(doc);
        StampanteRegistrata s;
        QCOMPARE(ComeDalComando(&StampaBolla::StampaBollaModulo, d.ctx, s, id, false), EsitoStampa::Stampato);
        QCOMPARE(d.Testo(s, B, 500, false), atteso);
        QCOMPARE(d.Testo(s, B, 800, false), digitata ? QStringLiteral("MILANO") : QString());
    }

    // A compound discount moves the first five columns left only with boxes and prices.
    void scontoComposto_data()
    {
        QTest::addColumn<bool>("riquadri");
        QTest::addColumn<QString>("stampaPrezzi");
        QTest::addColumn<double>("xCodice");
        // The move is 1 mm, from 5 to 4.
        QTest::newRow("riquadri e prezzi") << true << "S" << 4.0;
        QTest::newRow("riquadri senza prezzi") << true << "N" << 5.0;
        QTest::newRow("modulo prestampato") << false << "S" << 5.0;
    }
    void scontoComposto()
    {
        QFETCH(bool, riquadri);
        QFETCH(QString, stampaPrezzi);
        QFETCH(double, xCodice);
        Ditta d;
        Documento doc = d.Nuovo(TipoDocumento::Ddt);
        doc.Bolla.StampaPrezzi = stampaPrezzi == u"S";
        // The discount is on the second row while the x measured is that of "A1" in the first, so
        // the test shows that one such row moves the columns of the whole note.
        doc.Voci[1].ScontoTxt = QStringLiteral("10+5");
        const qint32 id = d.Scrivi(doc);
        StampanteRegistrata s;
        QCOMPARE(ComeDalComando(&StampaBolla::StampaBollaModulo, d.ctx, s, id, riquadri), EsitoStampa::Stampato);
        QCOMPARE(XDi(s, QStringLiteral("A1")), xCodice);
    }

    void datiDelTrasporto_data()
    {
        QTest::addColumn<QString>("aCura");
        QTest::addColumn<QStringList>("attesi");  // 1600, 2000, 2100, 2300, 2400
        QTest::newRow("vettore") << "V" << QStringList{"VETTORE", "TRASPORTI RAPIDI SPA", "SECONDO", "KG 2,4", "3"};
        // Without a value for who handles the transport, the carrier names stay off although they
        // are stored; weight and packages don't depend on it.
        QTest::newRow("a cura vuoto") << "" << QStringList{"", "", "", "KG 2,4", "3"};
    }
    void datiDelTrasporto()
    {
        QFETCH(QString, aCura);
        QFETCH(QStringList, attesi);
        Ditta d;
        Documento doc = d.Nuovo(TipoDocumento::Ddt);
        doc.Trasporto.ACura = aCura;
        doc.Trasporto.Vettore1 = QStringLiteral("TRASPORTI RAPIDI SPA");
        doc.Trasporto.Vettore2 = QStringLiteral("SECONDO");
        doc.Trasporto.Peso = 2.4;
        doc.Bolla.UMPeso = QStringLiteral("KG");
        doc.Trasporto.NColli = 3;
        const qint32 id = d.Scrivi(doc);
        StampanteRegistrata s;
        QCOMPARE(ComeDalComando(&StampaBolla::StampaBollaModulo, d.ctx, s, id, true), EsitoStampa::Stampato);
        QStringList letti;
        for (int o : {1600, 2000, 2100, 2300, 2400}) letti << d.Testo(s, B, o, true);
        QCOMPARE(letti, attesi);
        // "KG 2,4" has six characters, so four blanks of padding are expected around it in the
        // recorded datum.
        QCOMPARE(d.Dato(s, B, 2300, true)->size(), 10);  // right-aligned in the datum's length
        QCOMPARE(d.Testo(s, B, 1100, true), QStringLiteral("7"));
        QCOMPARE(d.Testo(s, B, 1000, true), QStringLiteral("15/03/2024"));
    }

    // The card step follows the note's own job, only when it names a carrier.
    void schedaDiTrasporto_data()
    {
        QTest::addColumn<bool>("conVettore");
        QTest::newRow("con vettore") << true;
        QTest::newRow("senza vettore") << false;
    }
    void schedaDiTrasporto()
    {
        QFETCH(bool, conVettore);
        Ditta d;
        Documento doc = d.Nuovo(TipoDocumento::Ddt);
        // The letter shows on the note as "7A", while the card step is expected to receive the
        // bare number 7.
        doc.LetteraDopoNumero = QStringLiteral("A");
        if (conVettore)
            doc.Trasporto.idVettore1 = qint32(d.vettore);
        const qint32 id = d.Scrivi(doc);
        // The recorder isn't passed to the print, so it has to exist before the call to collect
        // the card requests.
        SchedaRegistrata scheda;
        StampanteRegistrata s;
        QCOMPARE(ComeDalComando(&StampaBolla::StampaBollaModulo, d.ctx, s, id, false), EsitoStampa::Stampato);
        QVERIFY(s.finito);
        QCOMPARE(d.Testo(s, B, 1100, false), QStringLiteral("7A"));
        const QList<ChiamataScheda> attese =
            conVettore ? QList<ChiamataScheda>{{d.vettore, B, 7, QDate(2024, 3, 15), d.cliente}} : QList<ChiamataScheda>{};
        QCOMPARE(scheda.chiamate, attese);
    }

    // Stored data that cannot print abandon with a message: no output, no card, the program goes on.
    void stampeAbbandonate_data()
    {
        QTest::addColumn<QString>("guasto");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("lettera troppo lunga") << "UPDATE TestataBolle SET LetteraDopoNumero = 'ABC'" << TestoLetteraTroppoLunga;
        QTest::newRow("riga del tracciato rinumerata")
            << "UPDATE StampaPersonalizzata SET NumeroOrdine = 1150 WHERE TipoDocumento = 'B_' AND TestataRighe = 'T' AND NumeroOrdine = 1100"
            << TestoDatoModuloErrato(QStringLiteral("Numero d.d.t."), B, 1100);
        // Id 9999 stands for a party that doesn't exist in the test firm, so the destination can't
        // be read.
        QTest::newRow("destinazione cancellata") << "UPDATE TestataBolle SET idDestinazione = 9999"
                                                 << DatiStampa::TestoAnagraficaMancante;
    }
    void stampeAbbandonate()
    {
        QFETCH(QString, guasto);
        QFETCH(QString, messaggio);
        Ditta d;
        Documento doc = d.Nuovo(TipoDocumento::Ddt);
        // The carrier makes a card due if the print succeeded. Without it the check that no card
        // was requested would pass for the wrong reason.
        doc.Trasporto.idVettore1 = qint32(d.vettore);
        const qint32 id = d.Scrivi(doc);
        // The damage is done by SQL after the note has been stored, so that writing the note
        // succeeds and the print is the step that meets the bad data.
        d.c().Esegui(guasto);
        SchedaRegistrata scheda;
        StampanteRegistrata s;
        QCOMPARE(ComeDalComando(&StampaBolla::StampaBollaModulo, d.ctx, s, id, true), EsitoStampa::Abbandonato);
        QVERIFY(s.annullato);
        QVERIFY(s.operazioni.isEmpty());
        QVERIFY(scheda.chiamate.isEmpty());
        QCOMPARE(d.amb.messaggi.Ultimo(), messaggio);
    }
};

// The moc output is included after this line because the Q_OBJECT class is declared in a source
// file rather than in a header.
QTEST_MAIN(tst_StampaBolla)
#include "tst_StampaBolla.moc"
