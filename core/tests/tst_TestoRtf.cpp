// The RTF subset of the letterhead: what the editor writes is read back unchanged, foreign
// controls are skipped without losing the text, and the text prints wrapped and onto further
// pages. The letterhead picture's printed size, and the final text files that are refused.
#include <QtTest>

#include <QFile>
#include <QTemporaryDir>

#include "Fixture.h"
#include "core/DatiUtente.h"
#include "core/Record.h"
#include "core/TestoRtf.h"
#include "platform/Stampante.h"

using namespace TestoRtf;

namespace {

// Sets only text, font and size; the remaining format fields keep the defaults of Frammento, and a
// test changes them on the returned copy. The default of 12 points is what gives the 6 mm lines
// counted in testoPiuLungoDiUnaPagina.
Frammento F(const QString& t, const QString& font = QStringLiteral("Arial"), double punti = 12)
{
    Frammento f;
    f.Testo = t;
    f.Carattere = font;
    f.Punti = punti;
    return f;
}

// One text that puts the round trip under strain: different alignments, fonts and sizes, several
// styles on one run, two runs in a paragraph, an empty paragraph between full ones, a tab and
// non-ASCII letters.
Testo Esempio()
{
    Frammento grassetto = F(QStringLiteral("ROSSI & FIGLI S.r.l."), QStringLiteral("Times New Roman"), 16);
    grassetto.Grassetto = true;
    // Braces open and close groups in RTF, so the writer must escape them; the spaces at both ends
    // must survive too.
    Frammento colore = F(QStringLiteral(" {rosso} "));
    colore.Colore = 0xC00000;
    colore.Corsivo = true;
    // Unescaped, the backslash before "bis" would be read back as a control word and vanish from
    // the text. RTF gives sizes in half points, so 9.5 is stored as 19 and rounding to whole
    // points would show.
    Frammento sotto = F(QStringLiteral("Via Università 3\\bis – Forlì"), QStringLiteral("Arial"), 9.5);
    sotto.Sottolineato = true;
    sotto.Barrato = true;
    Paragrafo p1{Allineamento::Centro, {grassetto, colore}};
    Paragrafo p2{Allineamento::Destra, {sotto}};
    Paragrafo vuoto{Allineamento::Sinistra, {}};
    Paragrafo p3{Allineamento::Giustificato, {F(QStringLiteral("P.IVA 01234567890\tTel. 0543 000000"))}};
    return {p1, p2, vuoto, p3};
}

// A PNG header of the given size (the rest of the file is not read).
void Png(const QString& file, quint32 w, quint32 h)
{
    // The length must be given because the literal holds zero bytes: without it the array would
    // stop after the first 8 of the 16 bytes.
    QByteArray b("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    // PNG stores its sizes as four bytes, highest first: 600 is written as 00 00 02 58.
    for (quint32 v : {w, h})
        for (int k = 3; k >= 0; --k) b.append(char((v >> (8 * k)) & 0xff));
    b.append(QByteArray(13, '\0'));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(b);
}

}  // namespace

class tst_TestoRtf : public QObject {
    Q_OBJECT

private slots:
    void andataERitorno()
    {
        const Testo t = Esempio();
        const QString rtf = Scrivi(t);
        // The first check compares the text model, the second the RTF itself, so that saving a
        // reloaded text without edits produces the same characters.
        QCOMPARE(Leggi(rtf), t);
        QCOMPARE(Scrivi(Leggi(rtf)), rtf);
    }

    // Empty paragraphs wherever they stand, the last one too, survive every save and reload.
    void paragrafiVuotiConservati_data()
    {
        QTest::addColumn<Testo>("testo");
        const Paragrafo vuoto;
        const Paragrafo a{Allineamento::Centro, {F(QStringLiteral("ROSSI"))}};
        QTest::newRow("vuoto in fondo") << Testo{a, vuoto};
        QTest::newRow("due vuoti in fondo") << Testo{a, vuoto, vuoto};
        QTest::newRow("vuoto in testa e in fondo") << Testo{vuoto, a, vuoto};
        QTest::newRow("solo un vuoto") << Testo{vuoto};
        // The parentheses append the empty paragraph to the sample; without them the row would
        // receive two values for its single column.
        QTest::newRow("esempio con vuoto in fondo") << (Esempio() << vuoto);
    }
    void paragrafiVuotiConservati()
    {
        QFETCH(Testo, testo);
        // Each result feeds the next round, so a paragraph gained or lost at every save would add
        // up: {a, vuoto} must still have two paragraphs after three rounds.
        Testo letto = testo;
        for (int volta = 0; volta < 3; ++volta)
            letto = Leggi(Scrivi(letto));
        QCOMPARE(letto, testo);
    }

    void controlliEstraneiSaltati_data()
    {
        QTest::addColumn<QString>("rtf");
        QTest::addColumn<QString>("testo");
        // Text inside the style and info groups belongs to them and must not print. The closing
        // \par ends "Ciao" and adds no empty paragraph after it.
        QTest::newRow("tabella stili e info") << QStringLiteral("{\\rtf1{\\stylesheet{\\s0 Normal;}}{\\info{\\author X}}Ciao\\par}")
                                              << QStringLiteral("Ciao");
        // The \* mark lets a reader skip a group it does not know. The nested {B} goes with it, so
        // the skip must follow brace depth and resume at C.
        QTest::newRow("destinazione ignorabile") << QStringLiteral("{\\rtf1{\\*\\generator Riched20;}A{\\*\\foo {B}}C\\par}")
                                                 << QStringLiteral("AC");
        // The hex digits are picture data, not text, and must not appear between X and Y.
        QTest::newRow("immagine") << QStringLiteral("{\\rtf1 X{\\pict\\pngblip 89504e47}Y\\par}") << QStringLiteral("XY");
        // The space that ends a control word is part of it, so the first paragraph is "Uno" with
        // no leading space.
        QTest::newRow("parole sconosciute") << QStringLiteral("{\\rtf1\\viewkind4\\sa200\\sl276\\slmult1 Uno\\par Due\\par}")
                                            << QStringLiteral("Uno\nDue");
        QTest::newRow("codici esadecimali e unicode") << QStringLiteral("{\\rtf1 Citt\\'e0 \\u8364? 5\\par}")
                                                      << QStringLiteral("Città € 5");
        // Input that ends early, with groups still open or on a lone backslash, keeps the text
        // read so far.
        QTest::newRow("gruppi non chiusi") << QStringLiteral("{\\rtf1{\\b Grassetto") << QStringLiteral("Grassetto");
        QTest::newRow("barra finale") << QStringLiteral("{\\rtf1 A\\") << QStringLiteral("A");
        // Without the RTF header the input is taken as plain text and its line break is kept,
        // whereas in RTF a bare line break means nothing.
        QTest::newRow("non rtf") << QStringLiteral("riga uno\nriga due") << QStringLiteral("riga uno\nriga due");
    }
    void controlliEstraneiSaltati()
    {
        QFETCH(QString, rtf);
        QFETCH(QString, testo);
        QCOMPARE(TestoSemplice(Leggi(rtf)), testo);
    }

    void formatiLetti()
    {
        // Sizes are half points, so \fs28 gives 14. The colour table starts with an empty entry 0,
        // which makes \cf1 the blue one. The second \pard drops the centring of the title.
        const Testo t = Leggi(QStringLiteral("{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
                                             "{\\colortbl ;\\red0\\green0\\blue255;}"
                                             "\\pard\\qc\\f1\\fs28\\b Titolo\\b0\\par\\pard\\f0\\fs20\\cf1\\ul blu\\ulnone\\i  fine\\par}"));
        QCOMPARE(t.size(), 2);
        QCOMPARE(t[0].Allinea, Allineamento::Centro);
        QCOMPARE(t[0].Frammenti[0].Carattere, QStringLiteral("Times New Roman"));
        QCOMPARE(t[0].Frammenti[0].Punti, 14.0);
        QVERIFY(t[0].Frammenti[0].Grassetto);
        QCOMPARE(t[1].Allinea, Allineamento::Sinistra);
        QCOMPARE(t[1].Frammenti[0].Colore, 0x0000FFu);
        QVERIFY(t[1].Frammenti[0].Sottolineato);
        QVERIFY(!t[1].Frammenti[1].Sottolineato);
        QVERIFY(t[1].Frammenti[1].Corsivo);
    }

    // A text longer than a page continues on the next one, from the same top.
    void testoPiuLungoDiUnaPagina()
    {
        Testo t;
        for (int k = 0; k < 100; ++k) t << Paragrafo{Allineamento::Sinistra, {F(QStringLiteral("Riga %1").arg(k))}};
        StampanteRegistrata s(200, 287);
        Stampa(s, t, 10, 20);
        // From 20 to 287 there are 267 mm, room for 44 whole lines; 100 paragraphs fill two pages
        // and leave 12 for the third.
        QCOMPARE(s.Pagine(), 3);  // 6 mm a line: 44 lines a page
        QCOMPARE(s.Testi(1).first(), QStringLiteral("Riga 0"));
        QCOMPARE(s.Testi(2).first(), QStringLiteral("Riga 44"));
        // A line must fit entirely: the 44th starts at 278 and ends at 284, while a 45th would end
        // at 290, below the page.
        for (const auto& o : s.operazioni)
            if (o.tipo == StampanteRegistrata::Tipo::Testo)
                QVERIFY(o.y >= 20 && o.y + 6 <= 287);
    }

    void aCapoEAllineamento()
    {
        Testo t{Paragrafo{Allineamento::Destra, {F(QStringLiteral("aaaa bbbb cccc"), QStringLiteral("Courier New"), 10)}}};
        StampanteRegistrata s;
        // The first two words fill the width exactly and must not wrap early; their trailing space
        // stays on the first line, so "cccc" starts cleanly on the second.
        Stampa(s, t, 0, 0, 20);  // 2 mm a character: "aaaa bbbb " is 20 mm
        const QStringList testi = s.Testi(1);
        QCOMPARE(testi, (QStringList{QStringLiteral("aaaa bbbb "), QStringLiteral("cccc")}));
        const auto ultima = std::find_if(s.operazioni.crbegin(), s.operazioni.crend(),
                                         [](const auto& o) { return o.tipo == StampanteRegistrata::Tipo::Testo; });
        QCOMPARE(ultima->y, 5.0);   // the last word on the second line
        QCOMPARE(ultima->x, 12.0);  // right-aligned: 20 - 8
    }

    // The letterhead picture's size: from the resolution when above 0, else the typed sizes.
    void dimensioniImmagine_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("larghezza");
        QTest::addColumn<int>("altezza");
        QTest::addColumn<bool>("stampata");
        QTest::addColumn<double>("w");
        QTest::addColumn<double>("h");
        // 600 by 300 pixels at 300 dpi are 2 by 1 inches, hence 50.8 by 25.4 mm; the typed 10 by
        // 10 is ignored.
        QTest::newRow("300 dpi") << 300 << 10 << 10 << true << 50.8 << 25.4;
        // The typed sizes are used as they are, even though 80 by 20 does not keep the picture's 2
        // to 1 proportions.
        QTest::newRow("misure digitate") << 0 << 80 << 20 << true << 80.0 << 20.0;
        // A missing height is not worked out from the width: nothing is drawn.
        QTest::newRow("altezza mancante") << 0 << 80 << 0 << false << 0.0 << 0.0;
    }
    void dimensioniImmagine()
    {
        QFETCH(int, dpi);
        QFETCH(int, larghezza);
        QFETCH(int, altezza);
        QFETCH(bool, stampata);
        QFETCH(double, w);
        QFETCH(double, h);
        AmbienteTest amb;
        amb.EntraInDitta(QStringLiteral("Logo"));
        modDatabase::ApriDatabase();
        const QString file = amb.ProgrammaFile(QStringLiteral("logo.png"));
        Png(file, 600, 300);
        // The settings must be stored before printing, because the print call receives the context
        // and not d.
        modDatiUtente::DatiUtente d{QString(), file, dpi, larghezza, altezza};
        modDatiUtente::Scrivi(amb.contesto.Db(), d);
        amb.contesto.Opzioni.TipoIntestazioneDocumenti = 2;
        StampanteRegistrata s;
        modDatiUtente::StampaDatiUtente(amb.contesto, s, 20, 30);
        // The exact count also shows that nothing besides the picture is drawn; the check below
        // reads the first operation, which exists only in that case.
        QCOMPARE(s.operazioni.size(), stampata ? 1 : 0);
        if (stampata) {
            const auto& o = s.operazioni.first();
            QCOMPARE(o.tipo, StampanteRegistrata::Tipo::Immagine);
            QCOMPARE(o.x, 20.0);
            QCOMPARE(o.y, 30.0);
            // x2 and y2 are the far corner, so the differences give the printed size.
            QCOMPARE(o.x2 - o.x, w);
            QCOMPARE(o.y2 - o.y, h);
        }
    }

    void fileDiTestoFinale()
    {
        AmbienteTest amb;
        QTemporaryDir dir;
        const QString buono = dir.filePath(QStringLiteral("note.rtf"));
        const QString grande = dir.filePath(QStringLiteral("grande.rtf"));
        const QString collegamento = dir.filePath(QStringLiteral("link.rtf"));
        // The seven characters of the RTF opening come on top of MassimoFileTesto, so the large
        // file is just over the limit.
        for (const auto& [nome, dati] : {std::pair{buono, QByteArray("{\\rtf1 Condizioni generali\\par}")},
                                         std::pair{grande, QByteArray("{\\rtf1 ") + QByteArray(modDatiUtente::MassimoFileTesto, 'x')}}) {
            QFile f(nome);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(dati);
        }
        // The link points to the file that prints correctly, so its refusal depends on being a
        // link and not on the content.
        QVERIFY(QFile::link(buono, collegamento));
        StampanteRegistrata s;
        Esiti avvisi;
        modDatiUtente::StampaFileRTF(s, avvisi, buono, 4, 232);
        QCOMPARE(s.Testi(1), QStringList{QStringLiteral("Condizioni generali")});
        QVERIFY(avvisi.Messaggi().isEmpty());
        // Too large, a link, a folder: each gets a fresh printer and result, so one case cannot
        // hide another. The warning carries the file name without its folder.
        for (const QString& rifiutato : {grande, collegamento, dir.path()}) {
            StampanteRegistrata r;
            Esiti rifiuti;
            modDatiUtente::StampaFileRTF(r, rifiuti, rifiutato, 4, 232);
            QVERIFY(r.operazioni.isEmpty());
            QCOMPARE(rifiuti.Messaggi(), QStringList{QStringLiteral("File di testo finale non utilizzabile: ") + QFileInfo(rifiutato).fileName()});
            QVERIFY(!rifiuti.Valido());
        }
        // A missing file or a blank name counts as no final text: nothing prints and, unlike a
        // refused file, nothing is reported.
        StampanteRegistrata n;
        Esiti nessuno;
        modDatiUtente::StampaFileRTF(n, nessuno, dir.filePath(QStringLiteral("manca.rtf")), 4, 232);
        modDatiUtente::StampaFileRTF(n, nessuno, QStringLiteral("  "), 4, 232);
        QVERIFY(n.operazioni.isEmpty());
        QVERIFY(nessuno.Messaggi().isEmpty());
        // Refusals are returned in Esiti for the caller to present; the print call itself shows no
        // message.
        QVERIFY(amb.messaggi.mostrati.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_TestoRtf)
#include "tst_TestoRtf.moc"
