// The forms of quotes, generic documents and orders on the recording surface: number and totals
// left out by the option, prices per row, notes, phones and e-mail, a layout holding a datum its
// kind lacks, the supplier's article codes, and totals with prices including VAT.
#include <QtTest>

#include "ModuliDiProva.h"
#include "documents/StampaPreventivo.h"
#include "documents/tests/AvvisiProva.h"

using namespace moduliprova;
using namespace StampaModuli;

namespace {

// Sends each kind to its own print function with the same four arguments. The document is passed
// by id, so it must already be written with Scrivi, and later changes to the object in memory do
// not reach the print.
EsitoStampa Stampa(Ditta& d, StampanteRegistrata& s, TipoDocumento tipo, qint32 id)
{
    switch (tipo) {
    case TipoDocumento::Preventivo: return ComeDalComando(&StampaPreventivo::StampaPreventivoModulo, d.ctx, s, id, true);
    case TipoDocumento::DocGenerico: return ComeDalComando(&StampaPreventivo::StampaDocGenericoModulo, d.ctx, s, id, true);
    case TipoDocumento::OrdineCliente: return ComeDalComando(&StampaPreventivo::StampaOrdineClienteModulo, d.ctx, s, id, true);
    // Supplier orders are the default branch, so a kind added to the enumeration would print as
    // one until it gets its own case.
    default: return ComeDalComando(&StampaPreventivo::StampaOrdineFornitoreModulo, d.ctx, s, id, true);
    }
}

// The table of kinds gives a pointer to the member holding that kind's options, applied here to
// the options of the context. The result is a reference, so an assignment through it changes what
// the print is given, provided it is made before the call to Stampa.
OpzioniDocumento& Opzioni(Ditta& d, TipoDocumento tipo) { return d.ctx.Opzioni.*(TipiDocumento::Di(tipo).opzioni); }
// The code, such as "P_" or "OC", is the key under which the layout rows of the kind are stored
// and looked up.
QString Codice(TipoDocumento tipo) { return TipiDocumento::Di(tipo).Codice(); }

}  // namespace

// The tests share one path: create a Ditta, set the options, get a document from Nuovo, write it
// and print it by id on the recording surface. The texts are then read back by the ordinal of
// their layout row. Each run has its own Ditta, so options set in one table row do not carry over
// to the next.
class tst_StampaPreventivo : public QObject {
    Q_OBJECT

private slots:
    // "Non stampare numero e totale" leaves out the number and the three totals, the layout still
    // holding their rows; supplier orders print them always.
    void numeroETotale_data()
    {
        QTest::addColumn<TipoDocumento>("tipo");
        QTest::addColumn<bool>("opzione");
        QTest::addColumn<bool>("stampati");
        QTest::newRow("preventivo") << TipoDocumento::Preventivo << true << false;
        QTest::newRow("preventivo senza opzione") << TipoDocumento::Preventivo << false << true;
        QTest::newRow("documento generico") << TipoDocumento::DocGenerico << true << false;
        QTest::newRow("ordine cliente") << TipoDocumento::OrdineCliente << true << false;
        // The option is switched on here too, and the number and totals are still expected.
        QTest::newRow("ordine fornitore") << TipoDocumento::OrdineFornitore << true << true;
    }
    void numeroETotale()
    {
        QFETCH(TipoDocumento, tipo);
        QFETCH(bool, opzione);
        QFETCH(bool, stampati);
        Ditta d;
        Opzioni(d, tipo).NonStampareNumeroETotale = opzione;
        const qint32 id = d.Scrivi(d.Nuovo(tipo));
        StampanteRegistrata s;
        QCOMPARE(Stampa(d, s, tipo, id), EsitoStampa::Stampato);
        const QString k = Codice(tipo);
        // Date and page number are checked whatever the option says, which shows that it leaves
        // the neighbouring data alone.
        QCOMPARE(d.Testo(s, k, 700, true), QStringLiteral("15/03/2024"));
        QCOMPARE(d.Testo(s, k, 900, true), QStringLiteral("1"));
        // 100 at 22% and 20 exempt: taxable 120, VAT 22, total 142.
        const QStringList attesi = stampati ? QStringList{"7", "120,00", "22,00", "142,00"} : QStringList{"", "", "", ""};
        QStringList letti;
        // All four are collected before comparing, so a failure shows which of them differs.
        for (int o : {800, 1200, 1600, 2000}) letti << d.Testo(s, k, o, true);
        QCOMPARE(letti, attesi);
        QVERIFY(Testi(s).contains(QStringLiteral("100,00")));  // the rows as usual
    }

    void prezziPerRiga_data()
    {
        QTest::addColumn<TipoDocumento>("tipo");
        QTest::addColumn<bool>("prezziNascosti");
        QTest::newRow("preventivo") << TipoDocumento::Preventivo << true;
        QTest::newRow("ordine cliente") << TipoDocumento::OrdineCliente << true;
        // The flag is switched off for this kind as well, but supplier orders go on printing their
        // prices.
        QTest::newRow("ordine fornitore: nessuna opzione") << TipoDocumento::OrdineFornitore << false;
    }
    void prezziPerRiga()
    {
        QFETCH(TipoDocumento, tipo);
        QFETCH(bool, prezziNascosti);
        Ditta d;
        Opzioni(d, tipo).StampaPrezziPerCiascunaRiga = false;
        const qint32 id = d.Scrivi(d.Nuovo(tipo));
        StampanteRegistrata s;
        QCOMPARE(Stampa(d, s, tipo, id), EsitoStampa::Stampato);
        const QStringList testi = Testi(s);
        // One comparison covers both directions: the unit price 50,00 must be absent when prices
        // are hidden and present when they are not. The same holds below for the row amount, 2 ×
        // 50,00 = 100,00.
        QCOMPARE(testi.contains(QStringLiteral("50,00")), !prezziNascosti);
        QCOMPARE(testi.contains(QStringLiteral("100,00")), !prezziNascosti);
        // Hiding the prices of the rows must not touch the total, which is still worked out from
        // them.
        QCOMPARE(d.Testo(s, Codice(tipo), 2000, true), QStringLiteral("142,00"));
    }

    // Notes only with StampaNote "S"; phones and e-mail joined, blanks left out, cut at 40.
    void noteERecapiti_data()
    {
        QTest::addColumn<QString>("stampaNote");
        QTest::addColumn<QStringList>("recapiti");  // Telefono1, Telefono2, E-Mail
        QTest::addColumn<QString>("nota");
        QTest::addColumn<QString>("riga450");
        // The two empty phone numbers bring no separator with them, so the line holds the e-mail
        // alone.
        QTest::newRow("note stampate, solo e-mail") << "S" << QStringList{"", "", "info@rossi.it"} << "Consegna al mattino"
                                                    << "info@rossi.it";
        // The two phones with their separators take 27 characters, which leaves 13 of the 40 for
        // the e-mail: "amministrazio".
        QTest::newRow("note non stampate, tutti i recapiti")
            << "N" << QStringList{"02 1234567", "333 7654321", "amministrazione@rossimario.it"} << ""
            << "02 1234567 - 333 7654321 - amministrazio";
    }
    void noteERecapiti()
    {
        QFETCH(QString, stampaNote);
        QFETCH(QStringList, recapiti);
        QFETCH(QString, nota);
        QFETCH(QString, riga450);
        Ditta d;
        // E-Mail needs the double quotes in SQL, since the hyphen would otherwise read as a minus.
        // The update is made on the customer record before the print.
        d.c().Esegui(QStringLiteral("UPDATE CliFor SET Telefono1 = ?, Telefono2 = ?, \"E-Mail\" = ? WHERE idCliFor = ?"),
                     {recapiti[0], recapiti[1], recapiti[2], d.cliente});
        Documento doc = d.Nuovo(TipoDocumento::OrdineCliente);
        // The note text is set in both cases, so the flag alone decides whether it prints.
        doc.Note.StampaNote = stampaNote == u"S";
        doc.Note.Note1 = QStringLiteral("Consegna al mattino");
        const qint32 id = d.Scrivi(doc);
        StampanteRegistrata s;
        QCOMPARE(Stampa(d, s, TipoDocumento::OrdineCliente, id), EsitoStampa::Stampato);
        QCOMPARE(d.Testo(s, QStringLiteral("OC"), 1130, true), nota);
        // Dato returns an optional. value_or turns a datum that was not printed into an empty
        // text, so the comparison fails cleanly instead of reading an empty optional.
        QCOMPARE(d.Dato(s, QStringLiteral("OC"), 450, true).value_or(QString()), riga450);
        QCOMPARE(d.Testo(s, QStringLiteral("OC"), 400, true), QStringLiteral("01234567890"));
    }

    // A datum the kind lacks in its layout stops the print at that row: nothing is drawn.
    void faxFuoriPosto_data()
    {
        QTest::addColumn<TipoDocumento>("tipo");
        QTest::newRow("documento generico") << TipoDocumento::DocGenerico;
        QTest::newRow("ordine cliente") << TipoDocumento::OrdineCliente;
    }
    void faxFuoriPosto()
    {
        QFETCH(TipoDocumento, tipo);
        Ditta d;
        const QString k = Codice(tipo);
        // Puts a row with ordinal 1115 in the layout of the kind, just ahead of 1120. The print
        // asks for its data in the order of the layout, so it meets this row where it expects
        // 1120.
        d.c().Esegui(QStringLiteral("INSERT INTO StampaPersonalizzata (TipoDocumento, TestataRighe, NumeroOrdine, Descrizione, X, Y, InUso, "
                                    "InizioFine, Lung, X2, Y2, InUso2, InizioFine2, Lung2, Numerico) "
                                    "VALUES (?, 'T', 1115, 'Fax', 166, 55, 'S', 'I', 15, 166, 55, 'S', 'I', 15, 'N')"),
                     {k});
        const qint32 id = d.Scrivi(d.Nuovo(tipo));
        StampanteRegistrata s;
        QCOMPARE(Stampa(d, s, tipo, id), EsitoStampa::Abbandonato);
        // The error comes up while the data are being gathered, before any drawing, so not even
        // the boxes of the form are on the surface.
        QVERIFY(s.operazioni.isEmpty());
        // The message names the row found, Fax, but gives the ordinal that was being asked for,
        // 1120 and not 1115.
        QCOMPARE(d.amb.messaggi.Ultimo(), TestoDatoModuloErrato(QStringLiteral("Fax"), k, 1120));
    }

    // The supplier's codes for linked articles, the firm's for the others, blank stays blank;
    // a supplier order prints no tax number.
    void codiciFornitore_data()
    {
        QTest::addColumn<bool>("opzione");
        QTest::addColumn<QStringList>("codici");
        // B2 is linked only to another supplier, so it keeps the firm's code even with the option
        // on.
        QTest::newRow("codici del fornitore") << true << QStringList{"FORN-A1", "B2"};
        QTest::newRow("codici propri") << false << QStringList{"A1", "B2"};
    }
    void codiciFornitore()
    {
        QFETCH(bool, opzione);
        QFETCH(QStringList, codici);
        Ditta d;
        d.ctx.Opzioni.OrdiniFornitore.StampaCodicePressoFornitore = opzione;
        const qint64 fornitore = datiprova::CliFor(QStringLiteral("BIANCHI"), QStringLiteral("F"),
                                                   {{QStringLiteral("PartitaIVA"), QStringLiteral("11111111111")}});
        // A second supplier with its own code for B2. A search by article alone would print
        // NERI-B2, so the search has to match the supplier of the order as well.
        const qint64 altro = datiprova::CliFor(QStringLiteral("NERI"), QStringLiteral("F"));
        for (const char* a : {"A1", "B2"}) datiprova::Articolo(QLatin1String(a));
        datiprova::Inserisci(QStringLiteral("LinkMagazzinoFornitori"), {{QStringLiteral("CodiceArticolo"), QStringLiteral("A1")},
                                                                        {QStringLiteral("IdClifor"), fornitore},
                                                                        {QStringLiteral("CodPForn"), QStringLiteral("FORN-A1")}});
        datiprova::Inserisci(QStringLiteral("LinkMagazzinoFornitori"), {{QStringLiteral("CodiceArticolo"), QStringLiteral("B2")},
                                                                        {QStringLiteral("IdClifor"), altro},
                                                                        {QStringLiteral("CodPForn"), QStringLiteral("NERI-B2")}});
        Documento doc = d.Nuovo(TipoDocumento::OrdineFornitore);
        // The order must go to the supplier linked to A1, and this has to be set before Scrivi
        // stores the document. The cast is needed because CliFor returns 64 bits.
        doc.IdClifor = qint32(fornitore);
        RigaDocumento nota;
        nota.Descrizione = QStringLiteral("Riga di sola descrizione");
        // A third row with a description and no article code.
        doc.Voci << nota;
        const qint32 id = d.Scrivi(doc);
        StampanteRegistrata s;
        QCOMPARE(Stampa(d, s, TipoDocumento::OrdineFornitore, id), EsitoStampa::Stampato);
        QStringList stampati;
        for (const auto& o : s.operazioni)
            if (o.tipo == StampanteRegistrata::Tipo::Testo && std::abs(o.x - 5) < 0.01 && o.y >= 119 && o.y < 218)  // the code column
                stampati << o.testo.trimmed();
        // An empty text printed in the code column would show up here as a third entry.
        QCOMPARE(stampati, codici);  // the row without a code prints none
        QVERIFY(Testi(s).contains(QStringLiteral("Riga di sola descrizione")));
        // The number given to the supplier above is unlike any other value here, so finding it
        // would mean that the tax number was printed.
        QVERIFY(!Testi(s).contains(QStringLiteral("11111111111")));
        // The rows stored keep the firm's codes.
        QCOMPARE(d.c().Valore(QStringLiteral("SELECT COUNT(*) FROM RigheOrdForn WHERE Codice = 'A1'")).toInt(), 1);
    }

    // Prices including VAT: the taxable amount is taken out of the rows, the total is theirs.
    void prezziIvaCompresa()
    {
        Ditta d;
        Documento doc = d.Nuovo(TipoDocumento::Preventivo);
        doc.PrezziUnitariIVACompresa = true;
        // 122 divided by 1.22 gives 100 taxable and 22 VAT. With the exempt row of 20 the form
        // shows 120, 22 and 142, the same totals as 2 × 50 with VAT added on top.
        doc.Voci[0].Prezzo = decimale::Numero{61, 0};  // 2 × 61 = 122 with VAT at 22%
        const qint32 id = d.Scrivi(doc);
        StampanteRegistrata s;
        QCOMPARE(Stampa(d, s, TipoDocumento::Preventivo, id), EsitoStampa::Stampato);
        QCOMPARE(d.Testo(s, QStringLiteral("P_"), 1200, true), QStringLiteral("120,00"));
        QCOMPARE(d.Testo(s, QStringLiteral("P_"), 1600, true), QStringLiteral("22,00"));
        QCOMPARE(d.Testo(s, QStringLiteral("P_"), 2000, true), QStringLiteral("142,00"));
    }

    // The title of each drawn form, and the quotes' final text file on every page.
    void titoli_data()
    {
        QTest::addColumn<TipoDocumento>("tipo");
        QTest::addColumn<bool>("personalizza");
        QTest::addColumn<QString>("titolo");
        QTest::newRow("preventivo") << TipoDocumento::Preventivo << false << "PREVENTIVO";
        QTest::newRow("preventivo personalizzato") << TipoDocumento::Preventivo << true << "OFFERTA";
        // Generic documents take the custom text even with the flag off, unlike quotes, which then
        // print PREVENTIVO.
        QTest::newRow("documento generico") << TipoDocumento::DocGenerico << false << "OFFERTA";
        QTest::newRow("ordine cliente") << TipoDocumento::OrdineCliente << false << "ORDINE CLIENTE";
        QTest::newRow("ordine fornitore") << TipoDocumento::OrdineFornitore << false << "ORDINE";
    }
    void titoli()
    {
        QFETCH(TipoDocumento, tipo);
        QFETCH(bool, personalizza);
        QFETCH(QString, titolo);
        Ditta d;
        Opzioni(d, tipo).PersonalizzaScritta = personalizza;
        // Set for every kind, whatever the flag, so a quote with the flag off shows that the text
        // alone does not change the title.
        Opzioni(d, tipo).TestoPersonalizzatoScritta = QStringLiteral("OFFERTA");
        const qint32 id = d.Scrivi(d.Nuovo(tipo));
        StampanteRegistrata s;
        QCOMPARE(Stampa(d, s, tipo, id), EsitoStampa::Stampato);
        // The match is on a whole text, so ORDINE is not satisfied by a form titled ORDINE
        // CLIENTE.
        QVERIFY(Testi(s).contains(titolo));
    }

    // Quotes and supplier orders end with their final text file (on every page, at its own left
    // position and 232 mm below the kind's top margin less the shortening) and their final notes;
    // generic documents and customer orders with neither.
    void testoFinaleENote_data()
    {
        QTest::addColumn<TipoDocumento>("tipo");
        QTest::addColumn<bool>("finali");
        QTest::newRow("preventivo") << TipoDocumento::Preventivo << true;
        QTest::newRow("ordine fornitore") << TipoDocumento::OrdineFornitore << true;
        QTest::newRow("ordine cliente") << TipoDocumento::OrdineCliente << false;
        QTest::newRow("documento generico") << TipoDocumento::DocGenerico << false;
    }
    void testoFinaleENote()
    {
        QFETCH(TipoDocumento, tipo);
        QFETCH(bool, finali);
        Ditta d;
        const QString rtf = d.amb.ProgrammaFile(QStringLiteral("finale.rtf"));
        QFile f(rtf);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Condizioni generali di vendita\\par}");
        // Closing writes out what the file object still holds in its buffer. The print opens the
        // file by name and could otherwise find it empty.
        f.close();
        ImpostazioniTestoT& i = d.ctx.Impostazioni;
        // Both settings point to the same file for every kind under test, so customer orders and
        // generic documents leave it out although it is there to be printed.
        i.TestoFinaleStampaPreventivi = i.TestoFinaleStampaOrdiniFornitore = rtf;
        i.MargineSinistroTestoFinaleStampaPreventivi = i.MargineSinistroTestoFinaleStampaOrdiniFornitore = 12.5;
        Opzioni(d, tipo).AccorciareStampa = 5;
        // Both sets of notes are switched on in each run, for the same reason: their absence from
        // the other two kinds then comes from the kind and not from the settings.
        for (NoteFinaliDocumento* n : {&d.ctx.Opzioni.NoteFinaliPreventivi, &d.ctx.Opzioni.NoteFinaliOrdiniFornitore}) {
            n->Stampa = true;
            n->Riga1 = QStringLiteral("Nota finale");
        }
        const qint32 id = d.Scrivi(d.Nuovo(tipo));
        StampanteRegistrata s;
        QCOMPARE(Stampa(d, s, tipo, id), EsitoStampa::Stampato);
        // Searches for a part of the text, since a recorded operation may hold more than this one
        // sentence.
        const auto testo = std::find_if(s.operazioni.begin(), s.operazioni.end(),
                                        [](const auto& o) { return o.testo.contains(QStringLiteral("Condizioni generali di vendita")); });
        QCOMPARE(testo != s.operazioni.end(), finali);
        // testo may be read only when it was found. For kinds without the final text it equals
        // end().
        if (finali) {
            QCOMPARE(testo->x, 12.5);
            // 40 is the top margin, 5 the shortening set above: 40 - 5 + 232 = 267. The shortening
            // therefore moves the final text up with the foot of the form.
            QCOMPARE(testo->y, 40.0 - 5 + 232);
        }
        QCOMPARE(Testi(s).contains(QStringLiteral("Nota finale")), finali);
    }
};

// Unlike the guiless variant, this main creates a GUI application object when Qt Gui is linked.
// The moc include after it is needed because the test class is declared in this source file.
QTEST_MAIN(tst_StampaPreventivo)
#include "tst_StampaPreventivo.moc"
