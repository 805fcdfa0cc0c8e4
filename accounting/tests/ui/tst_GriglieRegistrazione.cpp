// The entry grids: column checks, stored values, key filters, deletions and the editors opened
// from a cell, through the models and through the view with the keyboard.
#include <QtTest>
#include <QComboBox>
#include <QLineEdit>

#include "Fixture.h"
#include "GestoreFinestre.h"
#include "GrigliaConOK.h"
#include "accounting/modConti.h"
#include "accounting/ui/GriglieRegistrazione.h"
#include "core/StackParametri.h"
#include "core/modDatabase.h"
#include "core/modOpzioni.h"
#include "masterdata/frmEditCodIva.h"
#include "masterdata/frmEditPianoConti.h"
#include "platform/Database.h"

using namespace griglie;
using contabilita::Moneta;

namespace {

// The result of the parse is dereferenced unchecked, so pass only text that is a valid amount.
// Decimals are written with a comma, as in "12,5".
Importo I(const char* t) { return *Importo::DaTesto(QString::fromUtf8(t)); }

// The firm the grid tests run in. Build it before the models: they look accounts, VAT codes and
// cost centres up in the database it opens, and as the first local it is also the last to be
// destroyed.
struct Banco {
    AmbienteTest amb;
    Banco()
    {
        // The order matters: the firm is entered first, then its database is opened, and only then
        // can Db() be used for the inserts.
        amb.EntraInDitta(QStringLiteral("Griglie"));
        modDatabase::ApriDatabase();
        db::Connessione& c = modDatabase::Db();
        // Two of the accounts are there for their kinds: 002.012.123 is the one marked C, which
        // the customer column accepts, and 005.001.001 the one of kind CE, which the cost centre
        // column accepts. No other description contains "Cass", so that text finds 001.001.001
        // alone.
        const QList<QVariantList> conti = {{"001", "Attivo", "SP", "A"},
                                           {"001.001", "Liquidità", "SP", "A"},
                                           {"001.001.001", "Cassa", "SP", "A"},
                                           {"002.012.123", "Crediti diversi", "SP", "C"},
                                           {"005.001.001", "Merci c/acquisti", "CE", "A"}};
        for (const QVariantList& r : conti)
            c.Esegui(QStringLiteral("INSERT INTO PianoConti (idConto, Descrizione, Tipo, ClienteFornitore) VALUES (?, ?, ?, ?)"), r);
        // Two VAT codes with the same rate but different deductible shares. The test of Ins on a
        // VAT code counts on there being exactly two here.
        c.Esegui(QStringLiteral("INSERT INTO TabellaIVA (idTabIVA, Descrizione, Aliquota, PercDetr) VALUES "
                                "(22, 'IVA 22%', 22, 100), (122, 'IVA 22% detraibile 50%', 22, 50)"));
        c.Esegui(QStringLiteral("INSERT INTO TabellaCDC (CDC, Descrizione) VALUES ('MAG', 'Magazzino')"));
        // The parameter stack is shared by the whole program, so whatever is left on it is
        // dropped; the test that opens the chart of accounts expects to find it empty at the end.
        while (StackParametri::Numero() > 0)
            StackParametri::Pop();
    }
    // The texts shown so far, in order and of whatever type. Nothing clears them between steps, so
    // a test comparing the whole list also proves that no further message appeared.
    QStringList Messaggi() const
    {
        QStringList m;
        for (const auto& x : amb.messaggi.mostrati)
            m << x.testo;
        return m;
    }
};

// A journal row with its account only; the other fields keep their defaults, so a kind or mark
// seen later in the row was put there by the model.
RigaGiornale Riga(const QString& conto)
{
    RigaGiornale r;
    r.idConto = conto;
    return r;
}

// A character typed in a cell of the model, as the editor's filter sees it.
QString Digita(ModelloGriglia& m, int riga, int colonna, const QString& testo, char16_t tasto)
{
    // The caret is put after the text, as if the character were typed at its end. The filter may
    // rewrite the cell's text itself and return 0, or return the character to insert, perhaps
    // changed: "+" on 29/02/2024 gives back 01/03/2024 with nothing appended, while "m" in an
    // empty cell can come back as "M".
    modTastiera::StatoCasella cella;
    cella.testo = testo;
    cella.inizioSelezione = int(testo.size());
    const char16_t esito = m.FiltraTasto(riga, colonna, tasto, cella);
    return esito == 0 ? cella.testo : cella.testo + QChar(esito);
}

// Typing into a grid: the first key opens the cell's editor unless one is open (Tab opens the
// next cell's), the others go to it.
QLineEdit* Digita(GrigliaRegistrazione& g, const QString& testo)
{
    // The text must not be empty, since its first character is read when no editor is open. That
    // key goes to the grid, which opens the editor and passes it on, so only the rest is typed
    // into the editor: for "9.9.9", "9" to the grid and ".9.9" to the line edit.
    int inizio = 0;
    if (!g.InModifica()) {
        QTest::keyClick(&g, testo.at(0).toLatin1());
        inizio = 1;
    }
    // Null when the current cell has no line edit, for instance a column edited with a list; in
    // that case just the first key has been sent. Callers that go on to use the editor rely on a
    // text column.
    auto* editor = qobject_cast<QLineEdit*>(g.indexWidget(g.currentIndex()));
    if (editor)
        QTest::keyClicks(editor, testo.mid(inizio));
    return editor;
}

}  // namespace

// Slots ending in _data supply the rows for the test of the same name. Every test builds its own
// Banco, so rows and messages of one do not reach the next. Most drive a model directly through
// setData, FiltraTasto or TastoGiu; the later ones send keys to a shown grid, where moves between
// cells and focus matter too.
class TestGriglieRegistrazione : public QObject {
    Q_OBJECT

private slots:
    // A list's popup asks for what the offscreen platform cannot do (raise, keyboard grab).
    void initTestCase() { IgnoraAvvisiOffscreen(QLatin1String("This plugin does not support")); }
    // Qt forgets this setting when a test function ends, so it is made again in init(), before
    // every test and every data row, and not once in initTestCase(). From here on a warning fails
    // the test.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }
    void contoGiornale_data();
    void contoGiornale();
    void importiGiornale_data();
    void importiGiornale();
    void tastiGiornale_data();
    void tastiGiornale();
    void centroDiCosto();
    void totaliGiornale();
    void colonneIVA_data();
    void colonneIVA();
    void scadenze_data();
    void scadenze();
    void tastiScadenze();
    void eliminaScadenza();
    void modelli();
    void tastieraSullaGriglia();
    void rifiutoRestaInModifica();
    void invioNonPremeOK();
    void tastieraSuiModelli();
    void insSulContoApreIlPianoDeiConti_data();
    void insSulContoApreIlPianoDeiConti();
    void insSulCodiceIvaControllaIDiritti();
};

// Short codes are padded to three digits a level, so 2.12.123 becomes 002.012.123. A well-formed
// code that is not in the archive and a code with too many levels are refused with different
// messages.
void TestGriglieRegistrazione::contoGiornale_data()
{
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<QString>("conto");  // empty: refused
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("codice abbreviato") << "2.12.123" << "002.012.123" << "";
    QTest::newRow("per descrizione") << "Cass" << "001.001.001" << "";
    QTest::newRow("vuoto") << "" << "" << "Conto mancante";
    QTest::newRow("non in archivio") << "9.9.9" << "" << "Il codice del conto non è presente in archivio";
    QTest::newRow("malformato") << "1.2.3.4" << "" << modConti::TestoCodiceErrato();
}

void TestGriglieRegistrazione::contoGiornale()
{
    QFETCH(QString, digitato);
    QFETCH(QString, conto);
    QFETCH(QString, messaggio);
    Banco b;
    QList<RigaGiornale> righe;
    ModelloGiornale m(righe, Moneta::Euro, false);
    QSignalSpy vai(&m, &ModelloGriglia::VaiA);
    QCOMPARE(m.rowCount(), 1);  // the new-row line
    // Writing to the new-row line is what creates the row: on success the list grows by one, on
    // refusal it stays empty and no half-filled row is left behind.
    QCOMPARE(m.setData(m.index(0, 0), digitato), !conto.isEmpty());
    QCOMPARE(righe.size(), conto.isEmpty() ? 0 : 1);
    QCOMPARE(b.Messaggi(), messaggio.isEmpty() ? QStringList() : QStringList{messaggio});
    // After a refusal there is no row, so righe.at(0) below would be out of range.
    if (conto.isEmpty())
        return;
    QCOMPARE(righe.at(0).idConto, conto);
    QCOMPARE(m.index(0, 1).data().toString(), modConti::DescrizioneConto(Contesto::Corrente().Db(), conto));
    // An accepted account asks the view, once, to go on to column 2: column 1 holds the
    // description found from the code and is not typed. The signal's second argument is the
    // column.
    QCOMPARE(vai.size(), 1);
    QCOMPARE(vai.at(0).at(1).toInt(), 2);
    // The row just created plus a fresh new-row line.
    QCOMPARE(m.rowCount(), 2);
}

// An amount typed in lire is stored in both currencies: 1000 / 1936.27 = 0.516, rounded to 0,52.
// One typed in euro leaves the lire at zero. The text shown ends with a space, has no decimals in
// lire, and is empty for zero.
void TestGriglieRegistrazione::importiGiornale_data()
{
    QTest::addColumn<int>("moneta");
    QTest::addColumn<int>("colonna");
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<QString>("lire");
    QTest::addColumn<QString>("euro");
    QTest::addColumn<QString>("mostrato");
    QTest::newRow("dare in lire") << int(Moneta::Lire) << 3 << "1000" << "1000" << "0,52" << "1.000 ";
    QTest::newRow("dare in euro") << int(Moneta::Euro) << 3 << "1000" << "0" << "1000" << "1.000,00 ";
    QTest::newRow("avere in euro con decimali") << int(Moneta::Euro) << 4 << "12,5" << "0" << "12,5" << "12,50 ";
    QTest::newRow("vuoto vale zero") << int(Moneta::Euro) << 4 << "" << "0" << "0" << "";
}

void TestGriglieRegistrazione::importiGiornale()
{
    QFETCH(int, moneta);
    QFETCH(int, colonna);
    QFETCH(QString, digitato);
    QFETCH(QString, lire);
    QFETCH(QString, euro);
    QFETCH(QString, mostrato);
    Banco b;
    QList<RigaGiornale> righe = {Riga(QStringLiteral("001.001.001"))};
    // Without a value already there, the row "vuoto vale zero" would pass even if an empty text
    // were ignored: the 7 has to become 0.
    righe[0].ImportoAvereEuro = I("7");  // replaced by a typed credit
    ModelloGiornale m(righe, Moneta(moneta), false);
    QVERIFY(m.setData(m.index(0, colonna), digitato));
    const RigaGiornale& r = righe.at(0);
    // Column 3 is the debit and column 4 the credit; both currencies of the column typed in are
    // compared.
    QCOMPARE(colonna == 3 ? r.ImportoDare : r.ImportoAvere, I(lire.toUtf8().constData()));
    QCOMPARE(colonna == 3 ? r.ImportoDareEuro : r.ImportoAvereEuro, I(euro.toUtf8().constData()));
    QCOMPARE(m.index(0, colonna).data().toString(), mostrato);
}

// The filter judges a key by the kind of the row's account: cost centres go with CE accounts, the
// customer mark with accounts of kind C. A refused key still leaves the kind it found in the next
// column, as "SP" or "A" here.
void TestGriglieRegistrazione::tastiGiornale_data()
{
    QTest::addColumn<QString>("conto");
    QTest::addColumn<int>("colonna");
    QTest::addColumn<QString>("tasto");
    QTest::addColumn<QString>("risultato");
    QTest::addColumn<QString>("segno");  // what the filter wrote into the kind or mark column
    QTest::newRow("centro di costo su conto economico") << "005.001.001" << 5 << "m" << "M" << "CE";
    QTest::newRow("centro di costo su conto patrimoniale") << "001.001.001" << 5 << "m" << "" << "SP";
    QTest::newRow("cliente su conto clienti") << "002.012.123" << 7 << "r" << "R" << "C";
    QTest::newRow("cliente su conto qualsiasi") << "001.001.001" << 7 << "r" << "" << "A";
    QTest::newRow("lettera nell'importo") << "001.001.001" << 3 << "x" << "" << "";
    QTest::newRow("cifra nell'importo") << "001.001.001" << 3 << "5" << "5" << "";
    QTest::newRow("descrizione libera") << "001.001.001" << 2 << "x" << "x" << "";
}

void TestGriglieRegistrazione::tastiGiornale()
{
    QFETCH(QString, conto);
    QFETCH(int, colonna);
    QFETCH(QString, tasto);
    QFETCH(QString, risultato);
    QFETCH(QString, segno);
    Banco b;
    QList<RigaGiornale> righe = {Riga(conto)};
    ModelloGiornale m(righe, Moneta::Euro, true);
    QCOMPARE(Digita(m, 0, colonna, QString(), tasto.at(0).unicode()), risultato);
    // Just these two columns have a companion column that the filter fills, at the next index; for
    // the others "segno" is empty and is not compared.
    if (colonna == 5 || colonna == 7)
        QCOMPARE(m.index(0, colonna + 1).data().toString(), segno);
}

// An unknown centre leaves the field without a value and shows the one message counted at the end.
// An empty text is accepted and takes the value away again, so "no centre" is an unset optional
// and not an empty string.
void TestGriglieRegistrazione::centroDiCosto()
{
    Banco b;
    QList<RigaGiornale> righe = {Riga(QStringLiteral("005.001.001"))};
    ModelloGiornale m(righe, Moneta::Euro, false);
    QVERIFY(!m.setData(m.index(0, 5), QStringLiteral("XYZ")));
    QCOMPARE(b.Messaggi(), QStringList{QStringLiteral("Centro di costo non registrato")});
    QVERIFY(!righe.at(0).CDC);
    QVERIFY(m.setData(m.index(0, 5), QStringLiteral("MAG")));
    QCOMPARE(righe.at(0).CDC.value_or(QString()), QStringLiteral("MAG"));
    QVERIFY(m.setData(m.index(0, 5), QString()));
    QVERIFY(!righe.at(0).CDC);
    QCOMPARE(b.Messaggi().size(), 1);
}

// The totals are worked out from the rows only when MostraTotaliGiornale is called; the three
// boxes do not follow the model, so it is called again after the changes. First 122 debit against
// 100 + 20 credit leaves 2,00.
void TestGriglieRegistrazione::totaliGiornale()
{
    Banco b;
    QList<RigaGiornale> righe = {Riga(QStringLiteral("005.001.001")), Riga(QStringLiteral("001.001.001")),
                                 Riga(QStringLiteral("001.001.001"))};
    ModelloGiornale m(righe, Moneta::Euro, false);
    QVERIFY(m.setData(m.index(0, 3), QStringLiteral("122")));
    QVERIFY(m.setData(m.index(1, 4), QStringLiteral("100")));
    QVERIFY(m.setData(m.index(2, 4), QStringLiteral("20")));
    QLineEdit dare, avere, differenza;
    MostraTotaliGiornale(righe, Moneta::Euro, &dare, &avere, &differenza);
    QCOMPARE(dare.text(), QStringLiteral("122,00"));
    QCOMPARE(avere.text(), QStringLiteral("120,00"));
    QCOMPARE(differenza.text(), QStringLiteral("2,00"));
    QSignalSpy eliminate(&m, &ModelloGriglia::RigaEliminata);
    // The credit becomes 102 and the row with 20 goes, so 122 - 102 = 20. One removal gives one
    // RigaEliminata.
    QVERIFY(m.setData(m.index(1, 4), QStringLiteral("102")));
    QVERIFY(m.removeRows(2, 1));
    QCOMPARE(eliminate.size(), 1);
    MostraTotaliGiornale(righe, Moneta::Euro, &dare, &avere, &differenza);
    QCOMPARE(avere.text(), QStringLiteral("102,00"));
    QCOMPARE(differenza.text(), QStringLiteral("20,00"));
    // With 102 on both sides the difference box is empty and does not read "0,00".
    QVERIFY(m.setData(m.index(0, 3), QStringLiteral("102")));
    MostraTotaliGiornale(righe, Moneta::Euro, &dare, &avere, &differenza);
    QCOMPARE(differenza.text(), QString());
}

// Codice -1 stands for a row with no VAT code yet. A taxable amount of 100 at 22% fills in a tax
// of 22 only if the tax is still zero; a tax of 21 typed before is kept. A total is always split
// when there is a code, 122 into 100 + 22, replacing the old tax of 5; with no code it is accepted
// but changes nothing.
void TestGriglieRegistrazione::colonneIVA_data()
{
    QTest::addColumn<int>("codice");
    QTest::addColumn<QString>("ivaPrima");
    QTest::addColumn<int>("colonna");
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<bool>("accettato");
    QTest::addColumn<QString>("imponibile");
    QTest::addColumn<QString>("iva");
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("imponibile: imposta calcolata") << 22 << "0" << 1 << "100" << true << "100" << "22" << "";
    QTest::newRow("imponibile: l'imposta digitata resta") << 22 << "21" << 1 << "100" << true << "100" << "21" << "";
    QTest::newRow("imponibile senza codice") << -1 << "0" << 1 << "100" << true << "100" << "0" << "";
    QTest::newRow("imponibile zero") << 22 << "0" << 1 << "0" << false << "0" << "0" << "Importo mancante";
    QTest::newRow("totale scorporato") << 22 << "5" << 3 << "122" << true << "100" << "22" << "";
    QTest::newRow("totale senza codice") << -1 << "5" << 3 << "122" << true << "0" << "5" << "";
    QTest::newRow("imposta come digitata") << 22 << "0" << 2 << "-3,5" << true << "0" << "-3,5" << "";
    QTest::newRow("codice mancante") << 22 << "0" << 0 << "" << false << "0" << "0" << "Codice I.V.A. mancante";
}

void TestGriglieRegistrazione::colonneIVA()
{
    QFETCH(int, codice);
    QFETCH(QString, ivaPrima);
    QFETCH(int, colonna);
    QFETCH(QString, digitato);
    QFETCH(bool, accettato);
    QFETCH(QString, imponibile);
    QFETCH(QString, iva);
    QFETCH(QString, messaggio);
    Banco b;
    QList<RigaIVA> righe = {modRigheIVA::InizializzaRigaIVA()};
    // The code and the earlier tax are set on the row directly and not through setData, so that
    // the column under test is the only one whose rules run.
    righe[0].idTabIVA = codice;
    righe[0].ImportoIVA = I(ivaPrima.toUtf8().constData());
    ModelloIVA m(righe, Moneta::Euro);
    m.RiempiElencoCodiciIVA();
    QCOMPARE(m.setData(m.index(0, colonna), digitato), accettato);
    // Compared for refused values too: a refusal must leave the taxable amount and the tax as they
    // were.
    QCOMPARE(righe.at(0).Imponibile, I(imponibile.toUtf8().constData()));
    QCOMPARE(righe.at(0).ImportoIVA, I(iva.toUtf8().constData()));
    QCOMPARE(b.Messaggi(), messaggio.isEmpty() ? QStringList() : QStringList{messaggio});
}

// Dates may be typed short, 5/3/24, or without separators, 010424, and are shown in full. The due
// date and the amount are required, with zero counting as a missing amount, while the movement
// date may stay empty.
void TestGriglieRegistrazione::scadenze_data()
{
    QTest::addColumn<int>("colonna");
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<QString>("mostrato");
    QTest::newRow("data") << 0 << "5/3/24" << "" << "05/03/2024";
    QTest::newRow("data mancante") << 0 << "" << "Data di scadenza mancante" << "";
    QTest::newRow("data errata") << 0 << "31/02/2024" << "Data di scadenza non corretta" << "";
    QTest::newRow("importo") << 1 << "80" << "" << "80,00 ";
    QTest::newRow("importo mancante") << 1 << "0" << "Importo mancante" << "";
    QTest::newRow("movimento") << 2 << "010424" << "" << "01/04/2024";
    QTest::newRow("movimento vuoto") << 2 << "" << "" << "";
    QTest::newRow("movimento errato") << 2 << "x" << "Data movimento non corretta" << "";
}

void TestGriglieRegistrazione::scadenze()
{
    QFETCH(int, colonna);
    QFETCH(QString, digitato);
    QFETCH(QString, messaggio);
    QFETCH(QString, mostrato);
    Banco b;
    QList<Scadenza> scadenze;
    CacheMovimentiGiornale cache;
    ModelloScadenze m(scadenze, cache, Moneta::Euro, [] { return Importo(); });
    QCOMPARE(m.setData(m.index(0, colonna), digitato), messaggio.isEmpty());
    QCOMPARE(b.Messaggi(), messaggio.isEmpty() ? QStringList() : QStringList{messaggio});
    // The list starts empty, so an accepted value creates the instalment, even an empty movement
    // date; a refused one creates nothing.
    QCOMPARE(scadenze.size(), messaggio.isEmpty() ? 1 : 0);
    if (messaggio.isEmpty()) {
        QCOMPARE(m.index(0, colonna).data().toString(), mostrato);
        // The first instalment gets link 1, the number that ties it to its movement in the cache.
        QCOMPARE(scadenze.at(0).Link, 1);
    }
}

void TestGriglieRegistrazione::tastiScadenze()
{
    Banco b;
    // Instalments of 60 and 40, the second with a movement date, which is what marks it as paid.
    // The callback passed to the model gives the total to reach, 150.
    QList<Scadenza> scadenze(2);
    scadenze[0].DataScadenza = QDate(2024, 2, 29);
    scadenze[0].Importo = I("60");
    scadenze[0].Link = 1;
    scadenze[1].Importo = I("40");
    scadenze[1].DataMovimento = QDate(2024, 3, 1);  // paid
    scadenze[1].Link = 2;
    CacheMovimentiGiornale cache;
    ModelloScadenze m(scadenze, cache, Moneta::Euro, [] { return I("150"); });
    QSignalSpy modificato(&m, &ModelloGriglia::Modificato);
    // "+" and "-" move the date by one day and are not inserted as characters. 2024 is a leap
    // year, so the step crosses 29 February both ways. Both date columns do this, and Modificato
    // is emitted each time.
    QCOMPARE(Digita(m, 0, 0, QStringLiteral("29/02/2024"), u'+'), QStringLiteral("01/03/2024"));
    QCOMPARE(Digita(m, 0, 2, QStringLiteral("01/03/2024"), u'-'), QStringLiteral("29/02/2024"));
    QCOMPARE(modificato.size(), 2);
    QCOMPARE(Digita(m, 0, 0, QString(), u'+'), QString());  // an empty cell stays empty, but changed
    QCOMPARE(modificato.size(), 3);
    QCOMPARE(Digita(m, 0, 0, QStringLiteral("1"), u'x'), QStringLiteral("1"));
    QCOMPARE(Digita(m, 0, 0, QStringLiteral("1"), u'/'), QStringLiteral("1/"));
    QCOMPARE(Digita(m, 0, 1, QString(), u'5'), QStringLiteral("5"));
    QCOMPARE(Digita(m, 1, 1, QString(), u'5'), QString());  // a paid amount cannot be typed
    // Delete is swallowed on the paid amount, so the view cannot clear it either; on the unpaid
    // one it is left unhandled for the normal handling of the key.
    QCOMPARE(m.TastoGiu(1, 1, Qt::Key_Delete, Qt::NoModifier), EsitoTasto::Ingoiato);
    QCOMPARE(m.TastoGiu(0, 1, Qt::Key_Delete, Qt::NoModifier), EsitoTasto::NonGestito);
    // "R": the instalment that brings the due dates to the total.
    QCOMPARE(Digita(m, 0, 1, QString(), u'R'), QString());
    QCOMPARE(scadenze.size(), 3);
    // 150 - (60 + 40) = 50. The key itself is not inserted in the cell, and the new instalment is
    // appended at the end.
    QCOMPARE(scadenze.at(2).Importo, I("50"));
    // Three instalments and the new-row line.
    QCOMPARE(m.rowCount(), 4);
    QCOMPARE(Digita(m, 0, 1, QString(), u'r'), QString());
    QCOMPARE(scadenze.size(), 3);  // the total is reached
}

// Deleting an instalment must also detach its journal movement, or the cache would keep one tied
// to an instalment that no longer exists.
void TestGriglieRegistrazione::eliminaScadenza()
{
    Banco b;
    QList<Scadenza> scadenze(3);
    CacheMovimentiGiornale cache;
    // Instalments of 10, 20 and 30 with links 1, 2 and 3, each with a movement of the same link
    // and amount stored in the cache.
    for (int k = 0; k < 3; ++k) {
        scadenze[k].Link = k + 1;
        scadenze[k].Importo = Importo::DaUnita(10 * (k + 1));
        TestataGiornale t;
        t.Link = qint16(k + 1);
        t.ImportoEuro = scadenze[k].Importo;
        modMovimentiGiornale::MemorizzaMovimentoGiornale(cache, t, {Riga(QStringLiteral("001.001.001"))});
    }
    ModelloScadenze m(scadenze, cache, Moneta::Euro, [] { return Importo(); });
    QVERIFY(!m.removeRows(3, 1));  // the new-row line
    QVERIFY(m.removeRows(1, 1));
    QCOMPARE(scadenze.size(), 2);
    // The links are not renumbered: the instalment now at position 1 keeps link 3, and so still
    // finds its own movement.
    QCOMPARE(scadenze.at(1).Link, 3);
    QCOMPARE(scadenze.at(1).Importo, I("30"));
    QList<int> collegati;
    // Only links above zero count as attached, so the test holds whether the movement of the
    // deleted instalment is dropped from the cache or kept with its link cleared.
    for (const MovimentoGiornale& mg : cache.Movimenti)
        if (mg.Testata.Link > 0)
            collegati << mg.Testata.Link;
    QCOMPARE(collegati, (QList<int>{1, 3}));
}

// List columns store a code and show its text: "A" is shown as "Avere", "IMP" as the description
// given to AggiungiTipiImporto. "NO" is shown as "Vuoto" although it was not among the types
// added.
void TestGriglieRegistrazione::modelli()
{
    Banco b;
    QList<RigaModello> righe;
    ModelloModelli m(righe);
    m.AggiungiTipiImporto({{QStringLiteral("IMP"), QStringLiteral("Imponibile")}});
    QVERIFY(!m.setData(m.index(0, 0), QStringLiteral("9.9.9")));
    QVERIFY(righe.isEmpty());
    QVERIFY(m.setData(m.index(0, 0), QStringLiteral("5.1.1")));
    QVERIFY(m.setData(m.index(0, 2), QStringLiteral("A")));
    QVERIFY(m.setData(m.index(0, 3), QStringLiteral("IMP")));
    QCOMPARE(righe.size(), 1);
    QCOMPARE(righe.at(0).idConto, QStringLiteral("005.001.001"));
    QCOMPARE(m.index(0, 1).data().toString(), QStringLiteral("Merci c/acquisti"));
    QCOMPARE(m.index(0, 2).data().toString(), QStringLiteral("Avere"));
    QCOMPARE(m.index(0, 3).data().toString(), QStringLiteral("Imponibile"));
    QVERIFY(m.setData(m.index(0, 3), QStringLiteral("NO")));
    QCOMPARE(m.index(0, 3).data().toString(), QStringLiteral("Vuoto"));
    // Characters typed in the two list columns are refused by the filter, because their values
    // come from a list; the account column takes them.
    QCOMPARE(Digita(m, 0, 2, QString(), u'D'), QString());
    QCOMPARE(Digita(m, 0, 3, QString(), u'T'), QString());
    QCOMPARE(Digita(m, 0, 0, QString(), u'5'), QStringLiteral("5"));
    QCOMPARE(b.Messaggi(), QStringList{QStringLiteral("Il codice del conto non è presente in archivio")});
}

// Here the keys go through the view, from opening the editor to storing the value. The grid is
// declared after the model and the rows it shows, so it is destroyed before them.
void TestGriglieRegistrazione::tastieraSullaGriglia()
{
    Banco b;
    QList<RigaGiornale> righe;
    ModelloGiornale m(righe, Moneta::Euro, false);
    GrigliaRegistrazione g;
    g.ImpostaModello(&m);
    g.show();
    g.setFocus();
    g.setCurrentIndex(m.index(0, 0));
    auto* editor = Digita(g, QStringLiteral("2.12.123"));
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("2.12.123"));
    QTest::keyClick(editor, Qt::Key_Tab);
    // Lets queued events run before the current cell is checked.
    QCoreApplication::processEvents();
    QCOMPARE(righe.size(), 1);
    QCOMPARE(m.index(0, 0).data().toString(), QStringLiteral("002.012.123"));
    QCOMPARE(m.index(0, 1).data().toString(), QStringLiteral("Crediti diversi"));
    QCOMPARE(g.currentIndex(), m.index(0, 2));
    // Tab stores the note and opens the editor of the debit column, so the next Digita finds the
    // grid already in edit and sends it the whole text.
    QTest::keyClick(Digita(g, QStringLiteral("nota")), Qt::Key_Tab);
    // The "x" is stopped by the key filter on its way to the editor, which leaves "12,5".
    Digita(g, QStringLiteral("1x2,5"));
    // Stores the open editor's text without a key that would move to another cell.
    g.ConfermaModifica();
    QCOMPARE(righe.at(0).Descrizione, QStringLiteral("nota"));
    QCOMPARE(righe.at(0).ImportoDareEuro, I("12,5"));
    // Moving down into the new-row line goes to its first column; Ctrl+Del on it does nothing.
    g.setCurrentIndex(m.index(0, 3));
    QTest::keyClick(&g, Qt::Key_Down);
    QCoreApplication::processEvents();
    QCOMPARE(g.currentIndex(), m.index(1, 0));
    QTest::keyClick(&g, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(righe.size(), 1);
    // Back on a real row, the same Ctrl+Del does remove it.
    g.setCurrentIndex(m.index(0, 2));
    QTest::keyClick(&g, Qt::Key_Delete, Qt::ControlModifier);
    QVERIFY(righe.isEmpty());
    QVERIFY(b.Messaggi().isEmpty());
}

// A refused value must not close the editor: the wrong text stays there to be corrected, the
// current cell does not move, and the row keeps its old account.
void TestGriglieRegistrazione::rifiutoRestaInModifica()
{
    Banco b;
    QList<RigaGiornale> righe = {Riga(QStringLiteral("001.001.001"))};
    ModelloGiornale m(righe, Moneta::Euro, false);
    GrigliaRegistrazione g;
    g.ImpostaModello(&m);
    g.show();
    g.setFocus();
    g.setCurrentIndex(m.index(0, 0));
    auto* editor = Digita(g, QStringLiteral("9.9.9"));
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_Tab);
    QCOMPARE(b.Messaggi(), QStringList{QStringLiteral("Il codice del conto non è presente in archivio")});
    QVERIFY(g.InModifica());
    // The text typed, selected, to be corrected.
    QCOMPARE(editor->text(), QStringLiteral("9.9.9"));
    QCOMPARE(editor->selectedText(), QStringLiteral("9.9.9"));
    QCOMPARE(g.currentIndex(), m.index(0, 0));
    QCOMPARE(righe.at(0).idConto, QStringLiteral("001.001.001"));
}

// Enter on a cell not being typed moves through the cells: the window's default button is
// never pressed from a grid.
void TestGriglieRegistrazione::invioNonPremeOK()
{
    Banco b;
    QList<RigaGiornale> righe = {Riga(QStringLiteral("001.001.001"))};
    ModelloGiornale m(righe, Moneta::Euro, false);
    GrigliaConOK w(m);
    QVERIFY(w.Mostra());
    GrigliaRegistrazione* g = w.g;
    // Starts from the note column, a cell that is current but not in edit. Both Enter keys are
    // tried, since Qt reports the main one and the keypad one as different keys.
    g->setCurrentIndex(m.index(0, 2));
    QTest::keyClick(g, Qt::Key_Return);
    QCOMPARE(g->currentIndex(), m.index(0, 3));
    QTest::keyClick(g, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(g->currentIndex(), m.index(0, 4));
    QCOMPARE(w.premuto, 0);
    QVERIFY(w.d.isVisible());
    QCOMPARE(righe.size(), 1);
    QVERIFY(b.Messaggi().isEmpty());
}

// The templates' grid by keyboard alone: Tab goes along the row, a list opens with F4 and takes
// a typed first letter, Tab past the row's last cell goes on to the next row's first, and past
// the new-row line's last to the window's next field.
void TestGriglieRegistrazione::tastieraSuiModelli()
{
    Banco b;
    QList<RigaModello> righe;
    ModelloModelli m(righe);
    m.AggiungiTipiImporto({{QStringLiteral("IMP"), QStringLiteral("Imponibile")}, {QStringLiteral("IVA"), QStringLiteral("Imposta")}});
    GrigliaConOK w(m, true);
    QVERIFY(w.Mostra());
    GrigliaRegistrazione* g = w.g;
    QLineEdit* dopo = w.dopo;
    g->setCurrentIndex(m.index(0, 0));
    QTest::keyClick(Digita(*g, QStringLiteral("5.1.1")), Qt::Key_Tab);
    QCoreApplication::processEvents();
    QCOMPARE(righe.size(), 1);
    QCOMPARE(g->currentIndex(), m.index(0, 2));  // the description is skipped
    QTest::keyClick(g, Qt::Key_F4);
    // The list exists as the cell's widget only while the cell is being edited, so finding it
    // proves that F4 opened the editor.
    auto* lista = qobject_cast<QComboBox*>(g->indexWidget(m.index(0, 2)));
    QVERIFY(lista);
    QTRY_VERIFY(lista->view()->isVisible());
    // The popup is closed and the focus given to the box itself, so that the letter and the Tab
    // that follow reach the box and not the popup's view.
    lista->hidePopup();
    lista->setFocus();
    QTest::keyClick(lista, Qt::Key_A);
    QTest::keyClick(lista, Qt::Key_Tab);
    QCOMPARE(righe.at(0).DareAvere, QStringLiteral("A"));
    QCOMPARE(g->currentIndex(), m.index(0, 3));
    g->setFocus();
    // Alt+Down is the other key that opens a list.
    QTest::keyClick(g, Qt::Key_Down, Qt::AltModifier);
    auto* tipo = qobject_cast<QComboBox*>(g->indexWidget(m.index(0, 3)));
    QVERIFY(tipo);
    tipo->hidePopup();
    tipo->setFocus();
    // Both "Imponibile" and "Imposta" begin with I, and the first one added wins, so IMP is
    // stored.
    QTest::keyClick(tipo, Qt::Key_I);  // the first item with that letter
    QTest::keyClick(tipo, Qt::Key_Tab);
    QCOMPARE(righe.at(0).Tipo, QStringLiteral("IMP"));
    QCOMPARE(g->currentIndex(), m.index(1, 0));
    QCOMPARE(QApplication::focusWidget(), g);
    // On the new-row line Tab goes from column 0 to 2 and then 3, passing over the description as
    // it does on a filled row.
    for (int colonna : {2, 3}) {
        QTest::keyClick(g, Qt::Key_Tab);
        QCOMPARE(g->currentIndex(), m.index(1, colonna));
    }
    QTest::keyClick(g, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), dopo);
    // Walking through the new-row line without typing creates no row.
    QCOMPARE(righe.size(), 1);
    QTest::keyClick(dopo, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), g);
    QVERIFY(b.Messaggi().isEmpty());
}

void TestGriglieRegistrazione::insSulContoApreIlPianoDeiConti_data()
{
    QTest::addColumn<bool>("tabelle");
    QTest::addColumn<bool>("nuovaRiga");
    QTest::newRow("nuova riga") << true << true;
    QTest::newRow("riga esistente") << true << false;
    QTest::newRow("senza diritto sulle tabelle") << false << true;
}

// Ins on an account cell opens the chart of accounts, and the account entered there comes back
// into the cell: added as a new row from the new-row line, or replacing the account of an existing
// row. Without the right on the tables no window opens, one message is shown and the rows stay as
// they were.
void TestGriglieRegistrazione::insSulContoApreIlPianoDeiConti()
{
    QFETCH(bool, tabelle);
    QFETCH(bool, nuovaRiga);
    Banco b;
    // The access check is switched on, as the user's rights are what the data rows vary.
    OpzioniProgramma.ControlloAccessi = true;
    UtenteCorrente.Permessi.Tabelle = tabelle;
    QList<RigaGiornale> righe = {Riga(QStringLiteral("001.001.001"))};
    ModelloGiornale m(righe, Moneta::Euro, false);
    GrigliaRegistrazione g;
    g.ImpostaModello(&m);
    g.show();
    // Handed to the handler before the key is sent: it fills in and confirms the editor when that
    // opens, and the checks after the key press find the work already done.
    GestoreFinestre<frmEditPianoConti> f([](frmEditPianoConti& e, const bool&) {
        Scrivi(e.txtCodice, QStringLiteral("1.1.9"));
        Scrivi(e.txtDescr, QStringLiteral("Cassa due"));
        Premi(&e, "cmdOK");
    });
    g.setCurrentIndex(m.index(nuovaRiga ? 1 : 0, 0));
    QTest::keyClick(&g, Qt::Key_Insert);
    QCOMPARE(f.aperte, tabelle ? 1 : 0);
    QCOMPARE(StackParametri::Numero(), 0);
    QCOMPARE(righe.size(), tabelle && nuovaRiga ? 2 : 1);
    // The code typed as 1.1.9 comes back in its full form.
    QCOMPARE(righe.last().idConto, tabelle ? QStringLiteral("001.001.009") : QStringLiteral("001.001.001"));
    if (tabelle)
        QCOMPARE(m.index(int(righe.size()) - 1, 1).data().toString(), QStringLiteral("Cassa due"));
    else
        QCOMPARE(b.Messaggi().size(), 1);
}

// Ins on the VAT code is sent straight to the model, without a view. The key is consumed in both
// cases: Cambiato when a code was entered and the row created, Ingoiato when the right is missing.
void TestGriglieRegistrazione::insSulCodiceIvaControllaIDiritti()
{
    for (bool tabelle : {false, true}) {
        // A new firm for each turn, so the second starts again from the two VAT codes of the bench
        // and from no messages.
        Banco b;
        OpzioniProgramma.ControlloAccessi = true;
        UtenteCorrente.Permessi.Tabelle = tabelle;
        QList<RigaIVA> righe;
        ModelloIVA m(righe, Moneta::Euro);
        m.RiempiElencoCodiciIVA();
        GestoreFinestre<frmEditCodIva> f([](frmEditCodIva& e, const bool&) {
            Scrivi(e.txtCodice, QStringLiteral("4"));
            Scrivi(e.txtDescr, QStringLiteral("IVA 4%"));
            Premi(&e, "cmdOK");
        });
        QCOMPARE(m.TastoGiu(0, 0, Qt::Key_Insert, Qt::NoModifier), tabelle ? EsitoTasto::Cambiato : EsitoTasto::Ingoiato);
        QCOMPARE(f.aperte, tabelle ? 1 : 0);
        QCOMPARE(righe.size(), tabelle ? 1 : 0);
        if (tabelle) {
            QCOMPARE(righe.at(0).idTabIVA, 4);
            QCOMPARE(m.index(0, 0).data().toString(), QStringLiteral("IVA 4%"));
            // The two codes of the bench plus the one just entered: the model refreshes its list
            // by itself, with no second call to RiempiElencoCodiciIVA.
            QCOMPARE(m.ValoriColonna(0).size(), 3);
        }
    }
}

QTEST_MAIN(TestGriglieRegistrazione)
#include "tst_GriglieRegistrazione.moc"
