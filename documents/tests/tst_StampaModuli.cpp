// The layout-table print engine on the recording surface: print order, pagination with its
// continuation mark and page numbers, a rows band too small for a row, misplaced layout rows,
// and the widths of amounts, numbers and texts.
#include <QtTest>

#include "Fixture.h"
#include "documents/DisegnoModuli.h"
#include "documents/StampaModuli.h"
#include "platform/Stampante.h"
#include "documents/tests/AvvisiProva.h"

using namespace StampaModuli;

namespace {

// Builds one layout row whose description comes from its ordinal, so an error text can be matched
// to the row it names. The two flags arrive in the opposite order from the aggregate below:
// ogniPagina comes first here, inUso comes first there. Both are bool, so a swapped pair would
// compile and only show up as wrong results.
RigaTracciato Dato(int ordine, double x, double y, int lung, bool ogniPagina = true, bool inUso = true)
{
    return {ordine, QStringLiteral("Dato %1").arg(ordine), x, y, inUso, ogniPagina, lung};
}

// Rows of four columns at X 10, 20, 30, 40 on one line; a page-number datum at (180, 10).
struct Documento {
    Tracciato t;
    // Held in an optional because the composition is built from t, which the constructor has to
    // fill first.
    std::optional<ComposizioneModulo> m;
    PagineModulo p;

    Documento(int righe, int inizio, int fine)
    {
        t.Tipo = QStringLiteral("B_");
        t.Dati = {Dato(900, 180, 10, 2)};
        // k from 0 to 3 gives X 10, 20, 30 and 40. The width of 6 leaves room for the longest cell
        // text used here, "r101" in the 102-row document.
        for (int k = 0; k < 4; ++k) t.Colonne << ColonnaModulo{QString(), qint16(10 * (k + 1)), 0, true, 6};
        // With all three numbers at zero the cells print at the X of the layout, and the searches
        // for x 10 and x 40 in the tests depend on that.
        m.emplace(t, 0, 0, 0);
        // 900 is the ordinal of the only datum in the layout above, so the two have to change
        // together.
        m->AggiungiNumeroPagina(900);
        for (int i = 0; i < righe; ++i) {
            RigaStampa r;
            // All four cells of a row carry the same text, r0 for the first row and r1 for the
            // second, so the text identifies the row and X identifies the cell.
            for (const ColonnaModulo& c : t.Colonne) m->AggiungiColonnaTesto(r, QStringLiteral("r%1").arg(i), c);
            m->Righe << r;
        }
        p.InizioRighe = inizio;
        p.FineRighe = fine;
        p.Tipo = t.Tipo;
    }
};

// The pages on which the first column of each row printed.
QList<int> PagineDelleRighe(const StampanteRegistrata& s)
{
    QList<int> pagine;
    // Looking only at x 10 counts each four-cell row once. The leading r keeps out any other text,
    // and the result follows the order in which the rows were printed.
    for (const auto& o : s.operazioni)
        if (o.tipo == StampanteRegistrata::Tipo::Testo && o.x == 10 && o.testo.startsWith(u'r'))
            pagine << o.pagina;
    return pagine;
}

}  // namespace

// Qt Test pairs each slot with the one of the same name ending in _data: the latter fills a table
// and the test then runs once per table row. The names and types given to QFETCH must match those
// given to addColumn, or the test aborts at run time.
class tst_StampaModuli : public QObject {
    Q_OBJECT

private slots:
    void ordineDiStampa_data()
    {
        QTest::addColumn<QList<QPoint>>("posizioni");  // x, y of each item in the order added
        QTest::addColumn<QList<int>>("atteso");
        // The expected numbers are indexes into the list as added: Y 10 is item 1, Y 20 is item 2
        // and Y 30 is item 0.
        QTest::newRow("per Y") << QList<QPoint>{{5, 30}, {5, 10}, {5, 20}} << QList<int>{1, 2, 0};
        QTest::newRow("per X a pari Y") << QList<QPoint>{{50, 10}, {20, 10}, {30, 10}} << QList<int>{1, 2, 0};
        // Equal positions must keep the order of adding, so the sort has to be stable.
        QTest::newRow("a pari posizione come aggiunti") << QList<QPoint>{{7, 7}, {7, 7}, {7, 7}} << QList<int>{0, 1, 2};
        // Y decides before X: the item at X 90 goes first because its Y is 8, and the two equal
        // items then follow as 0 and 2.
        QTest::newRow("Y minore prima anche se aggiunto dopo") << QList<QPoint>{{1, 9}, {90, 8}, {1, 9}} << QList<int>{1, 0, 2};
    }
    void ordineDiStampa()
    {
        QFETCH(QList<QPoint>, posizioni);
        QFETCH(QList<int>, atteso);
        QList<ElementoStampa> e;
        for (const QPoint& p : posizioni) e << ElementoStampa{qint16(p.x()), qint16(p.y()), QString(), false};
        QCOMPARE(OrdineDiStampa(e), atteso);
    }

    // Compressed rows font (8 points: 4 mm a line on the recording surface), look-ahead 8 mm:
    // a band from 100 to 120 takes four rows, the last two rows never break.
    void paginazione_data()
    {
        QTest::addColumn<int>("righe");
        QTest::addColumn<int>("fine");
        QTest::addColumn<QList<int>>("pagine");
        QTest::newRow("nessuna riga") << 0 << 120 << QList<int>{};
        QTest::newRow("quattro righe") << 4 << 120 << QList<int>{1, 1, 1, 1};
        // After four rows only two remain, so they stay on page 1 even though the band is full.
        QTest::newRow("sei righe: le ultime due non spezzano") << 6 << 120 << QList<int>{1, 1, 1, 1, 1, 1};
        // After four rows three remain, one more than may stay together past the end, so the page
        // breaks and all three go to page 2.
        QTest::newRow("sette righe") << 7 << 120 << QList<int>{1, 1, 1, 1, 2, 2, 2};
        // Row 1 fills the page and three remain, so it breaks. After row 2 only two remain, and
        // they follow it on page 2.
        QTest::newRow("fascia di una riga") << 4 << 104 << QList<int>{1, 2, 2, 2};
        // The band ends above its start, yet each page still takes one row. Without that minimum
        // the print would never get to the end of the rows.
        QTest::newRow("fascia rovesciata") << 5 << 90 << QList<int>{1, 2, 3, 3, 3};
        QTest::newRow("fascia nulla") << 6 << 100 << QList<int>{1, 2, 3, 4, 4, 4};
    }
    void paginazione()
    {
        QFETCH(int, righe);
        QFETCH(int, fine);
        QFETCH(QList<int>, pagine);
        AmbienteTest amb;
        Documento d(righe, 100, fine);
        StampanteRegistrata s;
        QCOMPARE(ComeDalComando(&StampaModuli::StampaDocumentoModulo, amb.contesto, s, *d.m, d.p), EsitoStampa::Stampato);
        QVERIFY(s.finito);
        QCOMPARE(PagineDelleRighe(s), pagine);
        // A document with no rows still prints one page, with its page number.
        const int ultima = pagine.isEmpty() ? 1 : pagine.last();
        QCOMPARE(s.Pagine(), ultima);
        // One "Segue -->" on every page but the last, one line below its last row, at the X of
        // the fourth column.
        int segue = 0;
        for (const auto& o : s.operazioni) {
            if (o.testo != u"Segue -->")
                continue;
            ++segue;
            QCOMPARE(o.x, 40.0);
            double ultimaY = 0;
            // Operations are recorded in print order, so the last match on the same page leaves
            // the Y of that page's lowest row.
            for (const auto& r : s.operazioni)
                if (r.pagina == o.pagina && r.x == 40 && r.testo.startsWith(u'r'))
                    ultimaY = r.y;
            // 8 is two lines of 4 mm, which leaves one empty line between the last row and the
            // mark.
            QCOMPARE(o.y, ultimaY + 8);
        }
        QCOMPARE(segue, ultima - 1);
        // The page number on every page, right-aligned in two characters.
        for (int p = 1; p <= ultima; ++p)
            QVERIFY(s.Testi(p).contains(QStringLiteral("%1").arg(p, 2)));
    }

    void numeroPaginaOltreCento()
    {
        AmbienteTest amb;
        // Pages 1 to 99 take one row each and page 100 takes rows 100 to 102, because the last two
        // never break away.
        Documento d(102, 100, 104);  // one row a page, the last three together: 100 pages
        StampanteRegistrata s;
        QCOMPARE(ComeDalComando(&StampaModuli::StampaDocumentoModulo, amb.contesto, s, *d.m, d.p), EsitoStampa::Stampato);
        QCOMPARE(s.Pagine(), 100);
        QVERIFY(s.Testi(99).contains(QStringLiteral("99")));
        // The datum is two characters wide: 99 still fits, while 100 needs three and becomes
        // asterisks instead of a cut and misleading number.
        QVERIFY(s.Testi(100).contains(QStringLiteral("**")));
    }

    void datoFuoriPostoNonAggiungeNulla_data()
    {
        QTest::addColumn<QList<int>>("ordinali");  // the layout's rows
        QTest::addColumn<bool>("inUso");
        QTest::addColumn<QString>("descrizione");
        // The test asks for ordinal 200 each time. The description expected in the message is that
        // of the row found in its place, or the end-of-layout text when there is none.
        QTest::newRow("ordinale diverso") << QList<int>{0, 100, 300} << true << QStringLiteral("Dato 300");
        QTest::newRow("riga non in uso") << QList<int>{0, 100, 250} << false << QStringLiteral("Dato 250");
        QTest::newRow("tracciato finito") << QList<int>{0, 100} << true << QStringLiteral("(fine del tracciato)");
    }
    void datoFuoriPostoNonAggiungeNulla()
    {
        QFETCH(QList<int>, ordinali);
        QFETCH(bool, inUso);
        QFETCH(QString, descrizione);
        Tracciato t;
        t.Tipo = QStringLiteral("F_");
        // Only ordinals from 200 up take the inUso flag of the table, so data 0 and 100 can be
        // added in all three cases.
        for (int o : ordinali) t.Dati << Dato(o, 10, 10, 10, true, inUso || o < 200);
        ComposizioneModulo m(t, 0, 0, 0);
        m.AggiungiDatoTesto(QStringLiteral("a"), 0, false);
        m.AggiungiDatoTesto(QStringLiteral("b"), 100, false);
        try {
            m.AggiungiDatoTesto(QStringLiteral("c"), 200, false);
            // Reached only if nothing was thrown. QFAIL records the failure and returns from the
            // test.
            QFAIL("a misplaced row must stop the print");
        } catch (const DatoModuloErrato& e) {
            // The message opens with the row found in the layout and closes with the ordinal that
            // was asked for, 200.
            QVERIFY(e.Testo.startsWith(QStringLiteral("Si è verificato un errore nella lettura del seguente dato:\r\n\r\n") + descrizione));
            QVERIFY(e.Testo.endsWith(QStringLiteral("Tipo documento: F_, dato n. 200")));
            QVERIFY(!e.Testo.contains(QStringLiteral("aggiornamento")));
        }
        // The two data added before the error stay in the list and the refused one leaves no
        // trace.
        QCOMPARE(m.OgniPagina.size(), 2);
    }

    void larghezze_data()
    {
        QTest::addColumn<QString>("tipo");  // T text, I amount, Z amount blank for zero, N number
        QTest::addColumn<QString>("valore");
        QTest::addColumn<int>("lung");
        QTest::addColumn<QString>("moneta");  // the letter after a number
        QTest::addColumn<QString>("atteso");  // "-" nothing added
        QTest::newRow("testo tagliato") << "T" << "Mario Rossi" << 5 << "" << "Mario";
        QTest::newRow("testo intero con Lung 0") << "T" << "Mario Rossi" << 0 << "" << "Mario Rossi";
        QTest::newRow("importo euro") << "I" << "1234,5" << 10 << "E" << "  1.234,50";
        QTest::newRow("importo lire") << "I" << "1234567" << 10 << "L" << " 1.234.567";
        // An amount is never cut: without separators when they do not fit, then past the width.
        QTest::newRow("importo oltre la colonna") << "I" << "1234567,89" << 8 << "E" << "1234567,89";
        // With separators 123.456,78 takes 10 characters; without them it takes exactly the 9
        // available.
        QTest::newRow("importo senza separatori") << "I" << "123456,78" << 9 << "E" << "123456,78";
        QTest::newRow("lire senza separatori") << "I" << "1000999999" << 12 << "L" << "  1000999999";
        QTest::newRow("lire oltre la colonna") << "Z" << "1000000000000" << 12 << "L" << "1000000000000";
        // The minus sign counts in the width: -1.000.999,99 takes 13 characters, and without
        // separators 11, so one blank is added in front.
        QTest::newRow("negativo senza separatori") << "Z" << "-1000999,99" << 12 << "E" << " -1000999,99";
        QTest::newRow("negativo oltre la colonna") << "I" << "-1000999999" << 10 << "L" << "-1000999999";
        // A blanked zero still adds an item, made of as many spaces as the width.
        QTest::newRow("zero in bianco") << "Z" << "0" << 6 << "E" << "      ";
        QTest::newRow("vuoto come zero") << "I" << "" << 6 << "E" << "  0,00";
        // A width of 0 empties an amount, whereas for a text it means no cutting.
        QTest::newRow("importo con Lung 0") << "I" << "12" << 0 << "E" << "";
        QTest::newRow("numero") << "N" << "42" << 5 << "" << "   42";
        QTest::newRow("numero e lettera") << "N" << "42" << 5 << "B" << "  42B";
        // The letters are kept whole and take 2 of the 4 characters. Six digits do not fit in the
        // other 2, which become asterisks.
        QTest::newRow("numero troppo lungo") << "N" << "123456" << 4 << "/A" << "**/A";
        QTest::newRow("numero decimale") << "N" << "4,5" << 5 << "" << "  4,5";
        // The letters alone exceed the width, so no room is left for digits or asterisks and only
        // the letters print.
        QTest::newRow("lettera piu larga del dato") << "N" << "7" << 1 << "AB" << "AB";
    }
    void larghezze()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, valore);
        QFETCH(int, lung);
        QFETCH(QString, moneta);
        QFETCH(QString, atteso);
        AmbienteTest amb;
        Tracciato t;
        t.Dati = {Dato(0, 10, 10, lung)};
        ComposizioneModulo m(t, 0, 0, 0);
        if (tipo == u"T")
            m.AggiungiDatoTesto(valore, 0, false);
        else if (tipo == u"N")
            m.AggiungiDatoNumero(valore, 0, false, moneta);
        else
            m.AggiungiDatoImporto(valore, 0, false, moneta, false, tipo == u"Z");
        QCOMPARE(m.OgniPagina.size(), 1);
        QCOMPARE(m.OgniPagina[0].Testo, atteso);
    }

    // Set 2 moves the last-page items up by the shortening, not the every-page ones; margins
    // are added and positions rounded halves to even.
    void posizioni()
    {
        Tracciato t;
        t.Riquadri = true;
        t.Dati = {Dato(0, 10.5, 20, 5, true), Dato(100, 11.5, 200, 5, false)};
        ComposizioneModulo m(t, 4, 40, 10);
        // The last two arguments shift the datum, Y first and X second: -2 goes to Y and 1 to X.
        m.AggiungiDatoTesto(QStringLiteral("a"), 0, false, false, false, -2, 1);
        m.AggiungiDatoTesto(QStringLiteral("b"), 100, false);
        QCOMPARE(m.OgniPagina[0].X, qint16(16));   // 10.5 + 1 + 4 = 15.5 -> 16
        QCOMPARE(m.OgniPagina[0].Y, qint16(58));   // 20 - 2 + 40
        QCOMPARE(m.UltimaPagina[0].X, qint16(16)); // 15.5 -> 16
        // 200 plus the margin of 40, less the shortening of 10. Datum 0 above goes on every page,
        // so its 58 has no such deduction.
        QCOMPARE(m.UltimaPagina[0].Y, qint16(230));
    }

    void noteFinali_data()
    {
        QTest::addColumn<QStringList>("righe");
        QTest::addColumn<QStringList>("stampate");
        QTest::newRow("tre righe") << QStringList{"a", "b", "c"} << QStringList{"a", "b", "c"};
        // The first blank line ends the notes, even when later lines hold text.
        QTest::newRow("prima vuota") << QStringList{"", "b", "c"} << QStringList{};
        QTest::newRow("seconda vuota") << QStringList{"a", " ", "c"} << QStringList{"a"};
    }
    void noteFinali()
    {
        QFETCH(QStringList, righe);
        QFETCH(QStringList, stampate);
        NoteFinaliDocumento n;
        n.Stampa = true;
        n.Riga1 = righe[0];
        n.Riga2 = righe[1];
        n.Riga3 = righe[2];
        n.MargineSinistro = 3;
        n.MargineSuperiore = 200;
        StampanteRegistrata s;
        StampaNoteFinali(s, n, 4, 40);
        QCOMPARE(s.Testi(1), stampate);
        // The left margin of the notes, 3, is added to the first number passed to the print, 4,
        // which gives 7.
        for (const auto& o : s.operazioni)
            if (o.tipo == StampanteRegistrata::Tipo::Testo)
                QCOMPARE(o.x, 7.0);
        // When no note prints there may be no operation at all, and last() on an empty list is not
        // allowed.
        if (!stampate.isEmpty())
            QCOMPARE(s.operazioni.last().carattere, Stampante::Carattere(QStringLiteral("Courier New"), 10, false, false));
    }

    // For every kind: the shortening moves the rows box bottom and every box below it up by as
    // much, leaves the boxes above alone, and gives the line width back.
    void accorciareOgniModulo_data()
    {
        QTest::addColumn<QString>("tipo");
        for (const char* t : {"F_", "FA", "B_", "P_", "D1", "OC", "OF"})
            QTest::newRow(t) << QString::fromLatin1(t);
    }
    void accorciareOgniModulo()
    {
        QFETCH(QString, tipo);
        DisegnoModuli::ArgomentiDisegno a;
        a.X = 4;
        a.Y = 40;
        a.Titolo = QStringLiteral("TITOLO");
        a.StampaScadenze = true;
        a.Spessore = 3;
        auto disegna = [&](int accorciare) {
            // The lambda changes the shared arguments, so both drawings differ in the shortening
            // and in nothing else.
            a.Accorciare = accorciare;
            StampanteRegistrata s;
            // A starting width different from Spessore, so that giving the old width back can be
            // told from leaving the drawing's own.
            s.ImpostaSpessoreLinea(0.3);
            DisegnoModuli::DisegnaModulo(s, tipo, a);
            return s;
        };
        const StampanteRegistrata lunga = disegna(0), corta = disegna(10);
        QCOMPARE(corta.SpessoreLinea(), 0.3);
        const DisegnoModuli::Fascia f = DisegnoModuli::FasciaRighe(tipo, 0);
        QCOMPARE(DisegnoModuli::FasciaRighe(tipo, 10).fine, f.fine - 10);
        // The loop below compares the two drawings index by index, which holds only if both made
        // the same number of operations.
        QCOMPARE(corta.operazioni.size(), lunga.operazioni.size());
        bool riquadroRighe = false;
        for (int k = 0; k < lunga.operazioni.size(); ++k) {
            const auto& l = lunga.operazioni[k];
            const auto& c = corta.operazioni[k];
            if (l.tipo == StampanteRegistrata::Tipo::Carattere)
                continue;
            // The band is measured from the origin, hence the 40 added to it. An item exactly on
            // the bottom edge counts as below and moves by 10.
            const double sotto = l.y >= 40 + f.fine ? 10 : 0;  // footer: below the rows box
            QCOMPARE(c.y, l.y - sotto);
            if (l.tipo == StampanteRegistrata::Tipo::Riquadro && l.y == 40 + f.inizio) {
                riquadroRighe = true;
                QCOMPARE(l.y2, 40 + f.fine);
                QCOMPARE(c.y2, 40 + f.fine - 10);
            }
        }
        // Without this flag a form that draws no box at the top of the rows band would pass with
        // its bottom edge unchecked.
        QVERIFY(riquadroRighe);
    }

    // A title too wide at 10 points stays at 10 points, centred on x 50 from the origin.
    void titoloAdattato_data()
    {
        QTest::addColumn<QString>("titolo");
        QTest::addColumn<double>("punti");
        // The recording surface counts 0.2 mm per character and point: 10 characters at 18 points
        // make 36 mm.
        QTest::newRow("corto") << QStringLiteral("PREVENTIVO") << 18.0;          // 36 mm at 18 points
        QTest::newRow("medio") << QStringLiteral("OFFERTA ECONOMICA NR") << 18.0; // 72 mm
        QTest::newRow("lungo") << QString(30, u'X') << 12.0;                      // 72 mm at 12 points
        QTest::newRow("troppo lungo") << QString(60, u'X') << 10.0;               // 120 mm at 10 points
    }
    void titoloAdattato()
    {
        QFETCH(QString, titolo);
        QFETCH(double, punti);
        DisegnoModuli::ArgomentiDisegno a;
        a.X = 4;
        a.Y = 40;
        a.Titolo = titolo;
        StampanteRegistrata s;
        DisegnoModuli::DisegnaModulo(s, QStringLiteral("P_"), a);
        const auto t = std::find_if(s.operazioni.begin(), s.operazioni.end(), [&](const auto& o) { return o.testo == titolo && o.tipo == StampanteRegistrata::Tipo::Testo; });
        // Has to come before the lines that read t, since it leaves the test when the title was
        // not found.
        QVERIFY(t != s.operazioni.end());
        QCOMPARE(t->carattere.Punti, punti);
        // Half the width is taken off the centre: 30 characters at 12 points make 72 mm, so x is
        // 54 - 36 = 18. The title of 60 characters starts at -6, left of the origin.
        QCOMPARE(t->x, 4 + 50 - titolo.size() * punti * 0.2 / 2);
        QCOMPARE(t->y, 55.0);
    }

    // A refused font prints nothing and drops the job; a printer error stops with its message.
    void carattereRifiutatoEErroreStampante()
    {
        AmbienteTest amb;
        // Seven rows in this band make two pages, so the error set for page 2 below comes after a
        // page already printed.
        Documento d(7, 100, 120);
        StampanteRegistrata rifiuta;
        rifiuta.CaratteriRifiutati << QStringLiteral("Courier New");
        QCOMPARE(ComeDalComando(&StampaModuli::StampaDocumentoModulo, amb.contesto, rifiuta, *d.m, d.p), EsitoStampa::Abbandonato);
        QVERIFY(rifiuta.annullato);
        QVERIFY(PagineDelleRighe(rifiuta).isEmpty());

        StampanteRegistrata guasta;
        guasta.ErroreAPagina = 2;
        QCOMPARE(ComeDalComando(&StampaModuli::StampaDocumentoModulo, amb.contesto, guasta, *d.m, d.p), EsitoStampa::Abbandonato);
        QVERIFY(guasta.annullato);
        QVERIFY(!guasta.finito);
        QCOMPARE(amb.messaggi.Ultimo(), QStringLiteral("Impossibile stampare"));
    }
};

// The guiless main creates only a core application, so nothing in these tests may need a GUI one.
// The moc include that follows is required because the class with Q_OBJECT is declared in this
// source file.
QTEST_GUILESS_MAIN(tst_StampaModuli)
#include "tst_StampaModuli.moc"
