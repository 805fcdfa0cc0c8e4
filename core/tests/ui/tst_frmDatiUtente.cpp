// The letterhead window: the text is kept as RTF in the settings row and comes back formatted,
// the picture kind refuses to close while its boxes are not usable, and the test print prints
// the text or the picture at its place.
#include <QtTest>

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextEdit>

#include "Fixture.h"
#include "core/frmDatiUtente.h"
#include "core/modDatabase.h"
#include "core/ui/ProceduraReport.h"
#include "platform/Stampante.h"

namespace {

// A recording job that hands its operations over when it is dropped.
class Spia : public StampanteRegistrata {
public:
    explicit Spia(QList<Operazione>& fuori) : m_fuori(fuori) {}
    // The derived destructor runs before the base part is destroyed, so the recorded operations
    // can still be read here. The list is assigned and not appended to: if several jobs are
    // dropped, the last one's operations remain.
    ~Spia() override { m_fuori = operazioni; }

private:
    // Refers to a list owned by the test object, which must outlive the job.
    QList<Operazione>& m_fuori;
};

}  // namespace

class tst_frmDatiUtente : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<AmbienteTest> amb;
    QList<StampanteRegistrata::Operazione> stampato;
    // The job factory in force before the test, put back by cleanup().
    ProceduraReport::FabbricaLavoro prima;

private slots:
    void init()
    {
        amb = std::make_unique<AmbienteTest>();
        amb->EntraInDitta(QStringLiteral("Intestazione"));
        modDatabase::ApriDatabase();
        stampato.clear();
        // Installing a factory returns the previous one. From here on print jobs are Spia objects
        // that fill stampato when dropped, so a test can read it as soon as the click on the print
        // button returns.
        prima = ProceduraReport::ImpostaFabbricaLavoro([this](const QString&) { return std::make_unique<Spia>(stampato); });
    }
    void cleanup()
    {
        // The installed factory captures this object and is shared by the whole program, so it
        // must not stay behind after the test.
        ProceduraReport::ImpostaFabbricaLavoro(prima);
        amb.reset();
    }

    void testoConservatoInRtf()
    {
        // Set before the window is built, which then shows the matching group: 1 for the text, 2
        // for the picture.
        OpzioniProgramma.TipoIntestazioneDocumenti = 1;
        {
            frmDatiUtente f;
            // The window is never shown, so isVisible() would be false for both groups;
            // isVisibleTo() tells what would appear if it were.
            QVERIFY(f.frTesto->isVisibleTo(&f));
            QVERIFY(!f.frImmagine->isVisibleTo(&f));
            f.RichTextBox1->setPlainText(QStringLiteral("BIANCHI SPA\nVia Verdi 3"));
            // A new cursor starts at the beginning of the document. Extending it to the end of the
            // block selects the first line alone, so bold applies to the name and not to the
            // address.
            QTextCursor c(f.RichTextBox1->document());
            c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            QTextCharFormat grassetto;
            grassetto.setFontWeight(QFont::Bold);
            c.mergeCharFormat(grassetto);
            f.cmdProva->click();
            f.cmdChiudi->click();
            QCOMPARE(f.result(), int(QDialog::Accepted));
        }
        const QString rtf = modDatabase::Db().Valore(QStringLiteral("SELECT DatiDittaRTF FROM KZER00")).toString();
        QVERIFY(rtf.startsWith(QStringLiteral("{\\rtf1")));
        // Parsed back instead of compared as raw RTF, so the test checks the lines and their
        // formatting, not the exact markup.
        const TestoRtf::Testo t = TestoRtf::Leggi(rtf);
        QCOMPARE(TestoRtf::TestoSemplice(t), QStringLiteral("BIANCHI SPA\nVia Verdi 3"));
        QVERIFY(t[0].Frammenti[0].Grassetto);
        QVERIFY(!t[1].Frammenti[0].Grassetto);
        // The test print: the text 700 twips from the left and an inch from the top.
        QStringList testi;
        for (const auto& o : stampato)
            if (o.tipo == StampanteRegistrata::Tipo::Testo) {
                testi << o.testo;
                // Positions are recorded in millimetres and a millimetre is about 56.7 twips, so
                // 700 twips come to about 12.35 mm.
                QVERIFY(std::abs(o.x - 700 / 56.7) < 0.01);
            }
        QCOMPARE(testi, (QStringList{QStringLiteral("BIANCHI SPA"), QStringLiteral("Via Verdi 3")}));

        frmDatiUtente riaperta;
        // The first fragment of each block shows whether the bold came back on the first line and
        // stayed off the last.
        QVERIFY(riaperta.RichTextBox1->document()->firstBlock().begin().fragment().charFormat().fontWeight() >= QFont::Bold);
        QVERIFY(riaperta.RichTextBox1->document()->lastBlock().begin().fragment().charFormat().fontWeight() < QFont::Bold);
        QCOMPARE(riaperta.RichTextBox1->toPlainText(), QStringLiteral("BIANCHI SPA\nVia Verdi 3"));
    }

    void immagineNonUtilizzabile()
    {
        OpzioniProgramma.TipoIntestazioneDocumenti = 2;
        frmDatiUtente f;
        QVERIFY(f.frImmagine->isVisibleTo(&f));
        // A path with no file behind it. With the resolution empty and a width of 80, the missing
        // height is a second error for the close button to report.
        f.txtFilnam->setText(amb->ProgrammaFile(QStringLiteral("manca.png")));
        f.txtDPIImg->clear();
        f.txtLargImg->setText(QStringLiteral("80"));
        f.txtAltImg->clear();
        f.cmdProva->click();
        QCOMPARE(amb->messaggi.Ultimo(), QStringLiteral("File immagine non trovato"));
        // The refused test print must not reach the printer at all.
        QVERIFY(stampato.isEmpty());
        amb->messaggi.Pulisci();
        f.cmdChiudi->click();
        // Closing reports both problems in this order, without stopping at the first.
        QCOMPARE(amb->messaggi.Testi(), (QStringList{QStringLiteral("File immagine non trovato"), QStringLiteral("Altezza immagine mancante")}));
        // The result is still 0, so the window was not accepted, and the path that could not be
        // used has been emptied from its box.
        QCOMPARE(f.result(), 0);
        QVERIFY(f.txtFilnam->text().isEmpty());
        // Back to the text kind: the picture boxes no longer matter.
        f.optStampaTesto->setChecked(true);
        // The choice reaches the options as soon as the button is switched, before the window is
        // closed.
        QCOMPARE(OpzioniProgramma.TipoIntestazioneDocumenti, qint16(1));
        f.cmdChiudi->click();
        QCOMPARE(f.result(), int(QDialog::Accepted));
    }

    void provaDiStampaImmagine()
    {
        OpzioniProgramma.TipoIntestazioneDocumenti = 2;
        const QString file = amb->ProgrammaFile(QStringLiteral("logo.png"));
        // At 300 dots per inch, 600 by 300 pixels make 2 by 1 inches, that is 50.8 by 25.4 mm, the
        // size expected below.
        QImage(600, 300, QImage::Format_RGB32).save(file);
        frmDatiUtente f;
        f.txtFilnam->setText(file);
        f.txtDPIImg->setText(QStringLiteral("300"));
        f.cmdProva->click();
        // One operation in all: the picture is printed without any letterhead text.
        QCOMPARE(stampato.size(), 1);
        QCOMPARE(stampato[0].tipo, StampanteRegistrata::Tipo::Immagine);
        QCOMPARE(stampato[0].x, 20.0);
        QCOMPARE(stampato[0].y, 30.0);
        QCOMPARE(stampato[0].x2 - stampato[0].x, 50.8);
        QCOMPARE(stampato[0].y2 - stampato[0].y, 25.4);
    }
};

QTEST_MAIN(tst_frmDatiUtente)
#include "tst_frmDatiUtente.moc"
