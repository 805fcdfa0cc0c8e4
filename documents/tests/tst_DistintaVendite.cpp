// The list of items sold: its columns, title and total, on the recording printer.
#include <QtTest>

#include "Fixture.h"
#include "core/modOpzioni.h"
#include "documents/DistintaVendite.h"
#include "platform/Stampante.h"

using namespace VenditaDettaglio;

namespace {

// Quantity and price are given as Italian text, with a decimal comma ("1,5" is 1.50). Both parse
// results are dereferenced unchecked, so the text must be a valid number.
RigaVendita Riga(const char* codice, const char* descrizione, const char* quantita, const char* prezzo)
{
    RigaVendita r;
    r.Codice = QString::fromUtf8(codice);
    r.Descrizione = QString::fromUtf8(descrizione);
    r.Quantita = *decimale::DaTesto(QString::fromLatin1(quantita));
    r.Prezzo = *Importo::DaTesto(QString::fromLatin1(prezzo));
    return r;
}

// Fixed, so that the heading's date and time can be compared literally.
const QDateTime Ora(QDate(2026, 4, 9), QTime(17, 5));

}  // namespace

class TestDistintaVendite : public QObject {
    Q_OBJECT
private slots:
    void righe_data();
    void righe();
    void stampa();
    void stampanteGuasta();
};

// Each row gives the widths in the order code, description, quantity, price, amount; righe() reads
// them by index.
void TestDistintaVendite::righe_data()
{
    QTest::addColumn<QList<int>>("larghezze");
    QTest::addColumn<bool>("decimali");
    QTest::addColumn<QStringList>("attese");
    // The five widths add up to 74, and four separating spaces make lines of 78 characters. The 11
    // dashes under the amount therefore start after 67 spaces, and the five characters of "15,00"
    // after 73.
    QTest::newRow("predefinite")
        << QList<int>{16, 30, 6, 11, 11} << false
        << QStringList{"DISTINTA ARTICOLI VENDUTI - 09/04/2026 17:05", "",
                       "Codice           Descrizione                      Q.tà      Prezzo     Importo", "",
                       "A1               Vite                                2        1,50        3,00",
                       "Banco            Banco                               1       12,00       12,00",
                       QString(67, u' ') + "-----------",
                       QString(73, u' ') + "15,00"};
    // The title longer than the line keeps date and time; a column of width 0 is left out,
    // and the dashes and total go under the price when the amount has no width.
    QTest::newRow("strette")
        << QList<int>{4, 0, 4, 6, 0} << true
        << QStringList{"09/04/2026 17:05", "", "Codi Q.tà Prezzo", "", "A1   2,00   1,50", "Banc 1,00  12,00", "          ------",
                       "           15,00"};
}

// Sets the row's widths and decimals option, then compares the whole list, blank lines included.
void TestDistintaVendite::righe()
{
    QFETCH(QList<int>, larghezze);
    QFETCH(bool, decimali);
    QFETCH(QStringList, attese);
    AmbienteTest amb;
    Contesto& c = amb.contesto;
    c.Opzioni = modOpzioni::OpzioniPredefinite();
    c.Opzioni.QuantitaConDecimali = decimali;
    OpzioniVenditaAlDettaglio& o = c.Opzioni.VenditaAlDettaglio;
    o.LunghezzaCodiceInDistintaVendite = qint16(larghezze[0]);
    o.LunghezzaDescrizioneInDistintaVendite = qint16(larghezze[1]);
    o.LunghezzaQuantitaInDistintaVendite = qint16(larghezze[2]);
    o.LunghezzaPrezzoInDistintaVendite = qint16(larghezze[3]);
    o.LunghezzaImportoInDistintaVendite = qint16(larghezze[4]);
    ListaVendita l;
    // 2 x 1,50 plus the counter line of 12,00 gives the total of 15,00 expected in both rows.
    l.Righe << Riga("A1", "Vite", "2", "1,5") << RigaBanco(Importo::DaUnita(12));
    QCOMPARE(DistintaVendite::Righe(c, l, Ora), attese);
}

// Checks that the printed text is what Righe() builds, and that margins and font come from the
// options.
void TestDistintaVendite::stampa()
{
    AmbienteTest amb;
    Contesto& c = amb.contesto;
    c.Opzioni = modOpzioni::OpzioniPredefinite();
    c.Opzioni.VenditaAlDettaglio.MargineSuperioreDistintaVendite = 12;
    c.Opzioni.VenditaAlDettaglio.MargineSinistroDistintaVendite = 7;
    c.Opzioni.VenditaAlDettaglio.CarattereDistinta = {QStringLiteral("Courier New"), 10, true};
    ListaVendita l;
    l.Righe << Riga("A1", "Vite", "2", "1,5");
    StampanteRegistrata p;
    DistintaVendite::Stampa(c, p, l, Ora);
    QVERIFY(p.finito);
    QStringList stampate = DistintaVendite::Righe(c, l, Ora);
    // Blank lines put no text on the page, so they are dropped before comparing.
    stampate.removeAll(QString());
    QCOMPARE(p.Testi(1), stampate);
    const auto testi = std::count_if(p.operazioni.begin(), p.operazioni.end(),
                                     [](const StampanteRegistrata::Operazione& op) { return op.tipo == StampanteRegistrata::Tipo::Testo; });
    // Title, column headings, one item, dashes and total. The count covers the whole recording, so
    // text beyond what Testi(1) returns would show up here.
    QCOMPARE(int(testi), 5);
    for (const StampanteRegistrata::Operazione& op : p.operazioni)
        if (op.tipo == StampanteRegistrata::Tipo::Testo) {
            QCOMPARE(op.x, 7.0);
            QVERIFY(op.carattere.Grassetto);
        }
    // The count above has already ended the test if no text was recorded, so the iterator can be
    // dereferenced.
    const auto primo = std::find_if(p.operazioni.begin(), p.operazioni.end(),
                                    [](const StampanteRegistrata::Operazione& op) { return op.tipo == StampanteRegistrata::Tipo::Testo; });
    // The first text sits exactly at the top margin.
    QCOMPARE(primo->y, 12.0);
}

// A printer error halfway must reach the caller and leave the job cancelled, not finished.
void TestDistintaVendite::stampanteGuasta()
{
    AmbienteTest amb;
    Contesto& c = amb.contesto;
    c.Opzioni = modOpzioni::OpzioniPredefinite();
    ListaVendita l;
    // Enough items to run past the first page; otherwise the error set for page 2 would never
    // occur.
    for (int i = 0; i < 100; ++i)
        l.Righe << Riga("A1", "Vite", "2", "1,5");
    StampanteRegistrata p;
    p.ErroreAPagina = 2;
    QVERIFY_THROWS_EXCEPTION(ErroreStampante, DistintaVendite::Stampa(c, p, l, Ora));
    QVERIFY(p.annullato);
    QVERIFY(!p.finito);
}

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestDistintaVendite)
#include "tst_DistintaVendite.moc"
