// Bills of materials: components checked and saved (cycles refused), copies, commitment and
// the two reports written as text.
#include <QtTest>

#include "DatiProva.h"
#include "Fixture.h"
#include "SalvaRecord.h"
#include "core/modDatabase.h"
#include "core/modOpzioni.h"
#include "core/modStampa.h"
#include "warehouse/modDistinte.h"
#include "warehouse/modMagazzino.h"

using modDistinte::ComponenteDistinta;
using modDistinte::Elenco;
using modErroriCondivisione::Scrittura;
using modDatabase::Db;

namespace {

// Writes the row directly, without ComponenteDistinta's checks, so a test can set up the bills it
// needs. The returned id is the idDistinte that modificatoDaAltri reads back.
qint32 Componente(const QString& padre, const QString& figlio, double quantita, const QString& sequenza = QStringLiteral("1"))
{
    return qint32(datiprova::Inserisci(QStringLiteral("DistinteMagazzino"), {{QStringLiteral("CodPadre"), padre},
                                                                              {QStringLiteral("CodFiglio"), figlio},
                                                                              {QStringLiteral("quantita"), quantita},
                                                                              {QStringLiteral("Sequenza"), sequenza}}));
}

// Turns the outcome into a number a test can compare: 0 for no exception, the database error's own
// number, or -1 for a cyclic bill. Other exceptions pass through and fail the test.
int Errore(const std::function<void()>& f)
{
    try {
        f();
        return 0;
    } catch (const db::ErroreDb& e) {
        return e.numero();
    } catch (const modMagazzino::DistintaCiclica&) {
        return -1;
    }
}

// Runs op inside a write unit; an exception that leaves the unit comes back as its number through
// Errore.
int Esegui(const std::function<void(Scrittura&)>& op)
{
    return Errore([&] { modErroriCondivisione::EseguiSenzaDomande(Db(), op); });
}

// Takes the component by reference because saving a new one fills its idDistinte, which
// componenteSalvato then uses to read the row again.
int Salva(ComponenteDistinta& c)
{
    return Errore([&] { SalvaRecordSenzaDomande(c, Contesto::Corrente()); });
}

// Gives the bill as "code:quantity:sequence" entries in order of idDistinte, not of sequence.
// Quantities show as SQLite stores them, so 4 reads "4.0". An empty bill makes group_concat return
// NULL, which becomes an empty string.
QString Componenti(const QString& padre)
{
    return Db().Valore(QStringLiteral("SELECT group_concat(CodFiglio || ':' || quantita || ':' || Sequenza, ' ') FROM "
                                      "(SELECT * FROM DistinteMagazzino WHERE CodPadre = ? ORDER BY idDistinte)"),
                       {padre})
        .toString();
}

// A line built from (start column, text) pairs; numbers come right-aligned in their width.
QString Linea(const QList<QPair<int, QString>>& campi)
{
    QString r;
    // Columns count from 1: after "1", the pair (7, "GAMBA") pads the line to 6 characters and
    // then appends the code. leftJustified does not cut, so pairs must come in rising column order
    // and must not overlap.
    for (const auto& [colonna, testo] : campi)
        r = r.leftJustified(colonna - 1, u' ') + testo;
    return r;
}

// Pads on the left only: "4" in width 8 gets seven blanks, and a text longer than the width stays
// whole.
QString Destra(const QString& testo, int larghezza) { return testo.rightJustified(larghezza, u' '); }

// The report as the viewer would show it: heading block, then the body.
QStringList Report(Elenco tipo, const QString& codice, const QString& quantita)
{
    // The directory and the report in it are removed when the function returns, so each call
    // starts with no file left from another.
    QTemporaryDir dir;
    const QString percorso = dir.filePath(QStringLiteral("KZ_prova.tmp"));
    modStampa::FileStampa f(true);
    if (!f.ApriFileStampa(percorso))
        return {};
    modDistinte::ScriviDistinta(Contesto::Corrente(), f, tipo, codice, quantita);
    // The report is closed before it is read back, so that the text is complete on disk.
    f.ChiudiFileStampa();
    QFile file(percorso);
    file.open(QIODevice::ReadOnly);
    // Lines end with CR LF, so splitting leaves one empty element after the last terminator. It is
    // removed below, or the line counts in the tests would be one too high.
    QStringList righe = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    if (!righe.isEmpty() && righe.last().isEmpty())
        righe.removeLast();
    // Blank cost columns leave trailing blanks that nobody sees.
    for (QString& r : righe)
        while (r.endsWith(u' '))
            r.chop(1);
    // The heading is not in the file: it comes from Intestazione, here with the last argument
    // false, which leaves out the page number placeholder that intestazioneStampante expects with
    // true.
    return modDistinte::Intestazione(Contesto::Corrente(), tipo, codice, quantita, false) + righe;
}

}  // namespace

// Each test starts from the firm and the four articles that init builds, adds its own bills
// through Componente or Salva, and reads the outcome back from the tables or from the report text.
// The program options are global, so tests change them only after init has reset them.
class TestDistinte : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row, so rows never
    // see each other's bills.
    void init();
    // Qt Test also calls this after a failed test, so the environment is destroyed before the next
    // init builds another.
    void cleanup() { amb.reset(); }

    void controlliComponente_data();
    void controlliComponente();
    void componenteSalvato();
    void modificatoDaAltri();
    void copia();
    void controlliCopia_data();
    void controlliCopia();
    void impegno();
    void valorizzata();
    void materialiNecessari_data();
    void materialiNecessari();
    void materialiEsatti_data();
    void materialiEsatti();
    void impegnoEsatto_data();
    void impegnoEsatto();
    void intestazioneStampante();

private:
    std::unique_ptr<AmbienteTest> amb;
};

void TestDistinte::init()
{
    amb = std::make_unique<AmbienteTest>();
    amb->EntraInDitta(QStringLiteral("Distinte"));
    // Tests switch commitment and quantity decimals on in this global; without the reset those
    // settings would carry over into the next test.
    OpzioniProgramma = OpzioniProgrammaT();
    QVERIFY(modDatabase::ApriDatabase());
    // Esegui returns the number of rows changed: 0 means that the firm has no data row yet, so one
    // is inserted. Either way the report heading can print "ROSSI SRL".
    if (Db().Esegui(QStringLiteral("UPDATE DatiAzienda SET RagioneSociale1 = 'ROSSI', RagioneSociale2 = 'SRL'")) == 0)
        Db().Esegui(QStringLiteral("INSERT INTO DatiAzienda (RagioneSociale1, RagioneSociale2) VALUES ('ROSSI', 'SRL')"));
    // A fixed working date, since valorizzata expects 14/12/2026 in the heading.
    DatiSessione.DataDiLavoro = QDate(2026, 12, 14);
    datiprova::Articolo(QStringLiteral("TAVOLO"), {{QStringLiteral("Descrizione"), QStringLiteral("Tavolo da cucina")}});
    // The stock of 15 with 3 committed leaves 12 free, which is what separates the two cases of
    // materialiNecessari.
    datiprova::Articolo(QStringLiteral("GAMBA"), {{QStringLiteral("Descrizione"), QStringLiteral("Gamba in faggio")},
                                                  {QStringLiteral("UM"), QStringLiteral("PZ")},
                                                  {QStringLiteral("PrezzoNetto"), 2.5},
                                                  {QStringLiteral("Giacenza"), 15},
                                                  {QStringLiteral("QImpegnata"), 3}});
    // The apostrophe in the code would break any SQL that pasted it in unescaped, and the zero
    // cost gives valorizzata its line without figures.
    datiprova::Articolo(QStringLiteral("L'ANTA"), {{QStringLiteral("Descrizione"), QStringLiteral("Piano")},
                                                   {QStringLiteral("PrezzoNetto"), 0.0},
                                                   {QStringLiteral("Giacenza"), 40}});
    // The cost has three decimals so that rounding it to 0,13 visibly changes the line cost. With
    // no description given, the report column stays blank.
    datiprova::Articolo(QStringLiteral("VITE"), {{QStringLiteral("PrezzoNetto"), 0.125}, {QStringLiteral("Giacenza"), 2}});
}

void TestDistinte::controlliComponente_data()
{
    QTest::addColumn<QString>("padre");
    QTest::addColumn<QString>("figlio");
    QTest::addColumn<QString>("quantita");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<QString>("fuoco");
    QTest::addRow("giusto") << "TAVOLO" << "GAMBA" << "4" << "" << "";
    // A code of blanks counts as missing. The quantity is missing too, yet one message is
    // expected: the check on the code comes first and ends the validation.
    QTest::addRow("codice mancante") << "TAVOLO" << " " << "" << "Codice articolo mancante" << "txtCodice";
    QTest::addRow("quantità mancante") << "TAVOLO" << "GAMBA" << "" << "Quantità mancante" << "txtQuantita";
    QTest::addRow("non registrato") << "TAVOLO" << "SEDIA" << "1" << "Codice articolo non registrato" << "txtCodice";
    // The lower case code shows that the comparison with the parent ignores case.
    QTest::addRow("se stesso") << "TAVOLO" << "tavolo" << "1" << "Non è possibile aggiungere un articolo alla propria distinta"
                               << "txtCodice";
    // GAMBA holds L'ANTA, which holds TAVOLO: TAVOLO in GAMBA would close the circle.
    QTest::addRow("ciclo su due livelli") << "VITE" << "GAMBA" << "1"
                                          << "La distinta dell'articolo GAMBA contiene già l'articolo VITE: la distinta base "
                                             "diventerebbe ciclica"
                                          << "txtCodice";
}

void TestDistinte::controlliComponente()
{
    // These two links are present for every data row, but only the cycle row depends on them.
    Componente(QStringLiteral("GAMBA"), QStringLiteral("L'ANTA"), 1);
    Componente(QStringLiteral("L'ANTA"), QStringLiteral("VITE"), 1);
    ComponenteDistinta c;
    QFETCH(QString, padre);
    QFETCH(QString, figlio);
    QFETCH(QString, quantita);
    c.CodPadre = padre;
    c.CodFiglio = figlio;
    c.Quantita = quantita;
    DomandePolitica nessuna(false);
    const Esiti e = c.Valida(Contesto::Corrente(), nessuna);
    QFETCH(QString, messaggio);
    // The messages are joined, so an unexpected second one would show up as "first|second" and
    // fail the comparison.
    QCOMPARE(e.Messaggi().join(u'|'), messaggio);
    QTEST(e.CampoFuoco(), "fuoco");
}

// Added, then changed; a cycle made meanwhile by another bill is refused in the unit itself.
void TestDistinte::componenteSalvato()
{
    ComponenteDistinta c;
    c.CodPadre = QStringLiteral("TAVOLO");
    c.CodFiglio = QStringLiteral("GAMBA");
    c.Quantita = QStringLiteral("4");
    c.Sequenza = QStringLiteral("A1");
    QCOMPARE(Salva(c), 0);
    QCOMPARE(Componenti(QStringLiteral("TAVOLO")), QStringLiteral("GAMBA:4.0:A1"));
    // The id was filled by the first save. The result is dereferenced at once, so the row must
    // exist.
    ComponenteDistinta letto = *ComponenteDistinta::Leggi(Contesto::Corrente(), c.idDistinte.toInt());
    QCOMPARE(letto.Quantita, QStringLiteral("4"));
    // The quantity is text with a decimal comma: "2,5" is stored as 2.5. Saving the record that
    // was read changes its row, so the bill still lists one component.
    letto.Quantita = QStringLiteral("2,5");
    QCOMPARE(Salva(letto), 0);
    QCOMPARE(Componenti(QStringLiteral("TAVOLO")), QStringLiteral("GAMBA:2.5:A1"));

    // TAVOLO already holds GAMBA, so the reverse link closes a circle. The test does not call
    // Valida itself: the save has to end in DistintaCiclica, seen here as -1, and leave the bill
    // of GAMBA empty.
    ComponenteDistinta ciclo;
    ciclo.CodPadre = QStringLiteral("GAMBA");
    ciclo.CodFiglio = QStringLiteral("TAVOLO");
    ciclo.Quantita = QStringLiteral("1");
    QCOMPARE(Salva(ciclo), -1);
    QCOMPARE(Componenti(QStringLiteral("GAMBA")), QString());
}

void TestDistinte::modificatoDaAltri()
{
    const qint32 id = Componente(QStringLiteral("TAVOLO"), QStringLiteral("GAMBA"), 4);
    ComponenteDistinta c = *ComponenteDistinta::Leggi(Contesto::Corrente(), id);
    {
        // A second connection plays the other user. The inner block closes it before the save, so
        // the save meets a changed row and not an open connection.
        db::Connessione altra(modDatabase::NomeFileDatabase());
        altra.Esegui(QStringLiteral("UPDATE DistinteMagazzino SET Sequenza = '9' WHERE idDistinte = ?"), {id});
    }
    c.Quantita = QStringLiteral("1");
    // The record was read with sequence 1 and the row now holds 9, so the save is refused. The row
    // keeps the other user's 9 and the old quantity 4: nothing of the refused save is written.
    QCOMPARE(Salva(c), int(db::ErrRecordModificato));
    QCOMPARE(Componenti(QStringLiteral("TAVOLO")), QStringLiteral("GAMBA:4.0:9"));
}

// The copied components are appended to the target's own, duplicates included.
void TestDistinte::copia()
{
    // Sequence 2 is inserted before sequence 1, so the expected text also shows that the copy
    // keeps the order of the source rows instead of sorting them by sequence.
    Componente(QStringLiteral("L'ANTA"), QStringLiteral("VITE"), 8, QStringLiteral("2"));
    Componente(QStringLiteral("L'ANTA"), QStringLiteral("GAMBA"), 1, QStringLiteral("1"));
    Componente(QStringLiteral("TAVOLO"), QStringLiteral("VITE"), 4, QStringLiteral("5"));
    QVERIFY(modDistinte::ValidaCopia(Db(), QStringLiteral("TAVOLO"), QStringLiteral("L'ANTA")).Valido());
    // Mind the argument order: CopiaDistinta takes the source first and then the target, while
    // ValidaCopia above takes the target first.
    QCOMPARE(Esegui([&](Scrittura& s) { modDistinte::CopiaDistinta(s, QStringLiteral("L'ANTA"), QStringLiteral("TAVOLO")); }), 0);
    // VITE appears twice, with 4 and with 8: the quantities are not added into one row.
    QCOMPARE(Componenti(QStringLiteral("TAVOLO")), QStringLiteral("VITE:4.0:5 VITE:8.0:2 GAMBA:1.0:1"));
    QCOMPARE(Componenti(QStringLiteral("L'ANTA")), QStringLiteral("VITE:8.0:2 GAMBA:1.0:1"));
}

void TestDistinte::controlliCopia_data()
{
    QTest::addColumn<QString>("sorgente");
    QTest::addColumn<QString>("messaggio");
    // The lower case code must still be recognised as the target article.
    QTest::addRow("stesso articolo") << "tavolo" << "Non è possibile copiare la distinta dello stesso articolo";
    QTest::addRow("vuoto") << "" << "Codice articolo mancante";
    QTest::addRow("non registrato") << "SEDIA" << "Codice articolo non registrato";
    QTest::addRow("senza distinta") << "VITE" << "Il codice articolo specificato non ha una distinta base";
    // GAMBA holds L'ANTA, which holds TAVOLO. The message names L'ANTA, the component that would
    // be copied into TAVOLO, and not the source GAMBA.
    QTest::addRow("contiene la destinazione")
        << "GAMBA" << "La distinta dell'articolo L'ANTA contiene già l'articolo TAVOLO: la distinta base diventerebbe ciclica";
}

void TestDistinte::controlliCopia()
{
    Componente(QStringLiteral("GAMBA"), QStringLiteral("L'ANTA"), 1);
    Componente(QStringLiteral("L'ANTA"), QStringLiteral("TAVOLO"), 1);
    QFETCH(QString, sorgente);
    const Esiti e = modDistinte::ValidaCopia(Db(), QStringLiteral("TAVOLO"), sorgente);
    QTEST(e.Messaggi().join(u'|'), "messaggio");
    // Every refused source puts the focus back on the code field, whatever the reason.
    QCOMPARE(e.CampoFuoco(), QStringLiteral("txtCodice"));
    // The copy itself refuses the cycle too, writing nothing.
    if (sorgente == u"GAMBA") {
        // Calls the copy without relying on ValidaCopia; -1 means that DistintaCiclica was thrown,
        // and the empty bill shows that no component was left behind.
        QCOMPARE(Esegui([&](Scrittura& s) { modDistinte::CopiaDistinta(s, QStringLiteral("GAMBA"), QStringLiteral("TAVOLO")); }), -1);
        QCOMPARE(Componenti(QStringLiteral("TAVOLO")), QString());
    }
}

// The article and every level of its components are committed; the bill stays as it was.
void TestDistinte::impegno()
{
    Componente(QStringLiteral("TAVOLO"), QStringLiteral("GAMBA"), 4);
    Componente(QStringLiteral("GAMBA"), QStringLiteral("VITE"), 2);
    QCOMPARE(modDistinte::ValidaImpegno(QString()).Messaggi(), QStringList{QStringLiteral("Quantità da impegnare mancante")});
    QVERIFY(modDistinte::ValidaImpegno(QStringLiteral("3")).Valido());
    QCOMPARE(Esegui([&](Scrittura& s) { modDistinte::ImpegnaArticolo(s, Contesto::Corrente(), QStringLiteral("TAVOLO"), QStringLiteral("3")); }), 0);
    // Three tables need 3 x 4 = 12 legs, which added to the 3 already committed make 15. The 12
    // legs need 12 x 2 = 24 screws; the 3 legs committed earlier add none. L'ANTA is not in the
    // bill and stays at 0.
    QCOMPARE(Db().Valore(QStringLiteral("SELECT group_concat(Codice || '=' || QImpegnata, ' ') FROM "
                                        "(SELECT * FROM Magazzino ORDER BY Codice)")).toString(),
             QStringLiteral("GAMBA=15.0 L'ANTA=0.0 TAVOLO=3.0 VITE=24.0"));
    QCOMPARE(Componenti(QStringLiteral("TAVOLO")), QStringLiteral("GAMBA:4.0:1"));
    // An article deleted meanwhile.
    QCOMPARE(Esegui([&](Scrittura& s) { modDistinte::ImpegnaArticolo(s, Contesto::Corrente(), QStringLiteral("SEDIA"), QStringLiteral("1")); }),
             int(db::ErrRecordEliminato));
}

// Components by sequence, a component at cost 0 blank, the line cost from the printed figures.
void TestDistinte::valorizzata()
{
    // The rows go in with sequences 2, 1, 3, so a report in insertion order would fail.
    Componente(QStringLiteral("TAVOLO"), QStringLiteral("VITE"), 16, QStringLiteral("2"));
    Componente(QStringLiteral("TAVOLO"), QStringLiteral("GAMBA"), 4, QStringLiteral("1"));
    Componente(QStringLiteral("TAVOLO"), QStringLiteral("L'ANTA"), 1, QStringLiteral("3"));
    const QString d = QString(103, u'-');
    // The unit cost is rounded before it is multiplied: 0.125 prints as 0,13 and 16 x 0,13 gives
    // 2,08, where the unrounded cost would give 2,00. The total adds the printed line costs, 10,00
    // + 2,08 = 12,08.
    const QStringList atteso = {
        QStringLiteral("ROSSI SRL") + QString(84, u' ') + QStringLiteral("14/12/2026"),
        d,
        QStringLiteral("                                     DISTINTA BASE VALORIZZATA"),
        QStringLiteral("Articolo: TAVOLO - Tavolo da cucina"),
        d,
        QStringLiteral("Seq.  Codice           Descrizione                              UM Quantità   Costo unit.    Costo tot."),
        d,
        Linea({{1, "1"}, {7, "GAMBA"}, {24, "Gamba in faggio"}, {65, "PZ"}, {68, Destra("4", 8)}, {77, Destra("2,50", 13)},
               {91, Destra("10,00", 13)}}),
        Linea({{1, "2"}, {7, "VITE"}, {68, Destra("16", 8)}, {77, Destra("0,13", 13)}, {91, Destra("2,08", 13)}}),
        Linea({{1, "3"}, {7, "L'ANTA"}, {24, "Piano"}, {68, Destra("1", 8)}}),
        QString(90, u' ') + QStringLiteral("-------------"),
        Linea({{83, "Totale:"}, {91, Destra("12,08", 13)}}),
    };
    const QStringList r = Report(Elenco::Valorizzata, QStringLiteral("TAVOLO"), QString());
    QCOMPARE(r, atteso);
}

// 10 to produce, 2 per unit, 15 in stock, 3 committed: missing 8, or 5 without commitment;
// a component in stock enough shows no missing figure.
void TestDistinte::materialiNecessari_data()
{
    QTest::addColumn<bool>("impegno");
    QTest::addColumn<QStringList>("righe");
    // The 3 committed legs reduce the stock: 20 - (15 - 3) = 8. L'ANTA needs 10 of 40, so its last
    // column is blank, while its commitment of 0 is still printed.
    QTest::addRow("con impegno")
        << true
        << QStringList{QStringLiteral("Seq.  Codice           Descrizione                              UM Necessario  Presente Impegnato  Mancante"),
                       QString(107, u'-'),
                       Linea({{1, "1"}, {7, "GAMBA"}, {24, "Gamba in faggio"}, {65, "PZ"}, {70, Destra("20", 8)}, {80, Destra("15", 8)},
                              {90, Destra("3", 8)}, {100, Destra("8", 8)}}),
                       Linea({{1, "2"}, {7, "L'ANTA"}, {24, "Piano"}, {70, Destra("10", 8)}, {80, Destra("40", 8)}, {90, Destra("0", 8)}})};
    // Without commitment its column disappears: the rule shrinks from 107 to 99 characters, and
    // the stock and missing columns start at 81 and 92 instead of 80 and 100.
    QTest::addRow("senza impegno")
        << false
        << QStringList{QStringLiteral("Seq.  Codice           Descrizione                              UM Necessario   Presente   Mancante"),
                       QString(99, u'-'),
                       Linea({{1, "1"}, {7, "GAMBA"}, {24, "Gamba in faggio"}, {65, "PZ"}, {70, Destra("20", 8)}, {81, Destra("15", 8)},
                              {92, Destra("5", 8)}}),
                       Linea({{1, "2"}, {7, "L'ANTA"}, {24, "Piano"}, {70, Destra("10", 8)}, {81, Destra("40", 8)}})};
}

void TestDistinte::materialiNecessari()
{
    QFETCH(bool, impegno);
    OpzioniProgramma.GestireQuantitaImpegnata = impegno;
    Componente(QStringLiteral("TAVOLO"), QStringLiteral("GAMBA"), 2, QStringLiteral("1"));
    Componente(QStringLiteral("TAVOLO"), QStringLiteral("L'ANTA"), 1, QStringLiteral("2"));
    QCOMPARE(modDistinte::ValidaElenco(Elenco::MaterialiNecessari, QString()).Messaggi(),
             QStringList{QStringLiteral("Quantità da produrre mancante")});
    const QStringList r = Report(Elenco::MaterialiNecessari, QStringLiteral("TAVOLO"), QStringLiteral("10"));
    // Six heading lines, the column titles, the rule and two components make 10. The data rows
    // therefore hold the lines from index 6 on, and index 4 is the quantity to produce.
    QCOMPARE(r.size(), 10);
    QCOMPARE(r.at(4), QStringLiteral("Quantità da produrre: 10"));
    QTEST(r.mid(6), "righe");
}

// Three components of 0,1 each: what is needed and what is in stock compare exactly, so a
// component in stock enough shows no missing figure.
void TestDistinte::materialiEsatti_data()
{
    QTest::addColumn<bool>("impegno");
    QTest::addColumn<double>("giacenza");
    QTest::addColumn<double>("impegnata");
    QTest::addColumn<QString>("mancante");
    // In binary floating point 3 x 0.1 is slightly more than 0.3, so a comparison of doubles would
    // report a tiny shortage here.
    QTest::newRow("presente quanto serve") << false << 0.3 << 0.0 << "";
    QTest::newRow("presente quanto serve, tolto l'impegnato") << true << 0.5 << 0.2 << "";
    QTest::newRow("ne manca un decimo") << false << 0.2 << 0.0 << "0,10";
    // The free stock is 0.3 - 0.1 = 0.2 against a need of 0.3, so exactly one tenth is missing.
    QTest::newRow("ne manca un decimo, tolto l'impegnato") << true << 0.3 << 0.1 << "0,10";
}

void TestDistinte::materialiEsatti()
{
    QFETCH(bool, impegno);
    QFETCH(double, giacenza);
    QFETCH(double, impegnata);
    QFETCH(QString, mancante);
    OpzioniProgramma.GestireQuantitaImpegnata = impegno;
    // Both settings are needed for quantities to print with two decimals, as in 0,30.
    OpzioniProgramma.QuantitaConDecimali = true;
    OpzioniProgramma.NumeroDecimaliQuantita = 2;
    for (const QString& figlio : {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3")}) {
        datiprova::Articolo(figlio, {{QStringLiteral("Giacenza"), giacenza}, {QStringLiteral("QImpegnata"), impegnata}});
        // The last character of the code serves as the sequence, so A1, A2 and A3 print in that
        // order.
        Componente(QStringLiteral("TAVOLO"), figlio, 0.1, figlio.right(1));
    }
    const QStringList r = Report(Elenco::MaterialiNecessari, QStringLiteral("TAVOLO"), QStringLiteral("3"));
    QCOMPARE(r.size(), 11);
    // Six heading lines, the titles and the rule come first, so the components start at index 8.
    for (const QString& riga : r.mid(8)) {
        // String positions count from 0, so 69 is column 70 of the report, where the needed
        // quantity starts.
        QCOMPARE(riga.mid(69, 8), Destra(QStringLiteral("0,30"), 8));
        // The missing figure starts at column 100 with commitment and at 92 without. When it is
        // blank, Report has already cut the trailing blanks, so mid starts beyond the end and
        // gives an empty string, equal to the expected one.
        QCOMPARE(riga.mid(impegno ? 99 : 91).trimmed(), mancante);
    }
}

// Commitments added one after the other keep the exact sum in the column.
void TestDistinte::impegnoEsatto_data()
{
    QTest::addColumn<QStringList>("quantita");
    QTest::addColumn<QString>("tavolo");
    QTest::addColumn<QString>("vite");
    // Added as doubles, 0.1 + 0.2 gives 0.30000000000000004, and for VITE 0.2 + 0.4 also misses
    // 0.6. The column must hold the exact sums.
    QTest::newRow("un decimo e due") << QStringList{"0,1", "0,2"} << "0,3" << "0,6";
    QTest::newRow("tre decimi") << QStringList{"0,1", "0,1", "0,1"} << "0,3" << "0,6";
    // Whole quantities must come back as "3" and "6", with no decimal part.
    QTest::newRow("interi") << QStringList{"1", "2"} << "3" << "6";
}

void TestDistinte::impegnoEsatto()
{
    QFETCH(QStringList, quantita);
    // Two screws per table, so VITE must always end with twice the commitment of TAVOLO.
    Componente(QStringLiteral("TAVOLO"), QStringLiteral("VITE"), 2);
    // Each quantity is committed in a write unit of its own, so every addition starts from the
    // value the previous one stored.
    for (const QString& q : quantita)
        QCOMPARE(Esegui([&](Scrittura& s) { modDistinte::ImpegnaArticolo(s, Contesto::Corrente(), QStringLiteral("TAVOLO"), q); }), 0);
    // Reads the column as decimal digits and scale and writes it as text, so any remainder left by
    // binary sums would show in the comparison.
    const auto impegnata = [](const QString& codice) {
        const decimale::Numero n =
            decimale::DaDb(Db().Valore(QStringLiteral("SELECT QImpegnata FROM Magazzino WHERE Codice = ?"), {codice}));
        return decimale::Testo(n.cifre, n.scala, false);
    };
    QTEST(impegnata(QStringLiteral("TAVOLO")), "tavolo");
    QTEST(impegnata(QStringLiteral("VITE")), "vite");
}

void TestDistinte::intestazioneStampante()
{
    const QStringList v = modDistinte::Intestazione(Contesto::Corrente(), Elenco::Valorizzata, QStringLiteral("TAVOLO"), QString(), true);
    // The page placeholder shares the title line, so the heading has the same number of lines with
    // or without it.
    QCOMPARE(v.at(2), QStringLiteral("                                     DISTINTA BASE VALORIZZATA                                 Pag. @@@"));
    OpzioniProgramma.GestireQuantitaImpegnata = true;
    const QStringList n = modDistinte::Intestazione(Contesto::Corrente(), Elenco::MaterialiNecessari, QStringLiteral("TAVOLO"), QStringLiteral("5"), true);
    // With commitment on, the first heading line is 107 characters long, matching the rule under
    // the column titles in materialiNecessari.
    QCOMPARE(n.at(0).size(), 107);
    QVERIFY(n.at(2).endsWith(QStringLiteral("Pag. @@@")));
}

QTEST_GUILESS_MAIN(TestDistinte)
#include "tst_modDistinte.moc"
