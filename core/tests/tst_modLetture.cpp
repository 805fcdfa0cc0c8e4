/*
 * Exercises the readers of modLetture and modLettureDocumenti against a database opened for each
 * run: a test inserts its own rows, calls a reader and compares what comes back with the stored
 * values. Slots that end in _data supply the rows for the slot of the same name, and init and
 * cleanup run around each of those rows. Two channels are watched throughout: notices collected in
 * an Esiti passed by pointer, and messages shown to the user, recorded in amb->messaggi.mostrati.
 * Most readers are expected to fill the first and leave the second empty; the exception is the
 * question asked before reading a document already invoiced. Price tests also depend on the global
 * OpzioniProgramma, which must be set before the call.
 */
#include <QtTest>

#include "Fixture.h"
#include "core/Record.h"
#include "core/RecordCondivisi.h"
#include "core/RifiutoOperazione.h"
#include "core/modLetture.h"
#include "core/modOpzioni.h"
#include "core/modTesto.h"
#include "documents/modLettureDocumenti.h"
#include "DatiProva.h"

using namespace modLetture;
using namespace datiprova;

namespace {

// Lines are numbered from 1 and joined with CR LF, with no break after the last: Righe(3) gives
// "riga 1", "riga 2" and "riga 3" with two breaks between them. An n of 0 gives an empty text.
QString Righe(int n, const QString& prefisso = QStringLiteral("riga "))
{
    QStringList l;
    for (int i = 1; i <= n; ++i)
        l << prefisso + QString::number(i);
    return l.join(QStringLiteral("\r\n"));
}

}  // namespace

// Qt Test finds the tests through the private slots, so a new test must be declared here to run at
// all. A slot and its _data partner are paired by name alone, and renaming one without the other
// breaks the pair.
class TestModLetture : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void caricaCliFor();
    void leggiCliForMancante();
    void righeNote_data();
    void righeNote();
    void noteParteSoloConIndicazione_data();
    void noteParteSoloConIndicazione();
    void nomeEDitta();

    void articolo_data();
    void articolo();
    void articoloNoteEMancante();
    void prezzoVendita_data();
    void prezzoVendita();
    void prezzoFuoriMisura_data();
    void prezzoFuoriMisura();
    void prezzoFascia_data();
    void prezzoFascia();
    void esistenzeArticolo();

    void codiciIva();
    void centriDiCostoEProgressivi();

    void ddtConLettera_data();
    void ddtConLettera();
    void daFatturare_data();
    void daFatturare();
    void testataPerTipo();

private:
    // Owned by the fixture and alive just between init and cleanup. Tests reach the database
    // through amb->contesto and check what was shown to the user in amb->messaggi.
    std::unique_ptr<AmbienteTest> amb;
};

// Runs before each test, and for tests with data before each row, so a row can insert the same VAT
// code or article as the row before it. The order matters: the environment must exist before a
// company is entered, and the company must be entered before its database is opened. If the
// QVERIFY fails, Qt Test does not run the test body.
void TestModLetture::init()
{
    amb = std::make_unique<AmbienteTest>();
    amb->EntraInDitta(QStringLiteral("Alfa"));
    QVERIFY(modDatabase::ApriDatabase());
}

// Destroys the environment before the next init builds another. Without this, the assignment in
// init would construct the new one while the old one was still alive.
void TestModLetture::cleanup() { amb.reset(); }

void TestModLetture::caricaCliFor()
{
    // The payment terms and the VAT code go in first because the party below refers to them by
    // their ids, 3 and 22.
    Inserisci(QStringLiteral("CondPag"), {{QStringLiteral("idCondPag"), 3}, {QStringLiteral("Descrizione"), QStringLiteral("30 gg")}});
    IVA(22, QStringLiteral("Aliquota 22%"), 22);
    // The agent is itself read back as a party at the end of the test, so its id serves both as a
    // reference and as a key for LeggiCliFor.
    const qint64 agente = Agente(QStringLiteral("AGENTE"));
    // One party with a value for each kind of stored field: text, number, amount, "S" flag, 1 flag
    // and reference. Fields left out on purpose, such as BancaAppoggio2, idVettore1,
    // SpeseTrasporto and NoteInBolla, show what a missing value turns into.
    const qint64 id = CliFor(QStringLiteral("ROSSI"), QStringLiteral("E"),
                             {{QStringLiteral("FasciaDiPrezzo"), QStringLiteral("3")},
                              {QStringLiteral("idCondPag"), 3},
                              {QStringLiteral("BancaAppoggio"), QStringLiteral("Banca Uno")},
                              {QStringLiteral("ABI"), QStringLiteral("01234")},
                              {QStringLiteral("PartitaIVA"), QStringLiteral("01234567897")},
                              {QStringLiteral("Ritenuta"), QStringLiteral("S")},
                              {QStringLiteral("idTabIVA"), 22},
                              {QStringLiteral("ScontoAbituale"), 12.345},
                              {QStringLiteral("idAgente"), agente},
                              {QStringLiteral("SpeseBanca"), Importo::DaTesto(u"2,50")->PerDb()},
                              {QStringLiteral("LiquidazioneIVAPerCassa"), 1},
                              {QStringLiteral("NoteInFattura"), 1},
                              {QStringLiteral("Note"), QStringLiteral("prima\r\nseconda")}});
    const std::optional<Nominativo> d = LeggiCliFor(amb->contesto, qint32(id));
    QVERIFY(d);
    QCOMPARE(d->idCliFor, qint32(id));
    // The stored letter "E" comes back as the enumerator for a party that is both customer and
    // supplier.
    QCOMPARE(d->ClienteOFornitore, TipoCliFor::Entrambi);
    QCOMPARE(d->nomeAbituale, QStringLiteral("ROSSI"));
    QCOMPARE(d->FasciaDiPrezzo, QStringLiteral("3"));
    QCOMPARE(d->idCondPag, std::optional<qint32>(3));
    QCOMPARE(d->BancaAppoggio, QStringLiteral("Banca Uno"));
    QCOMPARE(d->BancaAppoggio2, QString());  // Null becomes ""
    QCOMPARE(d->ABI, QStringLiteral("01234"));
    QCOMPARE(d->PartitaIVA, QStringLiteral("01234567897"));
    QVERIFY(d->Ritenuta);
    QCOMPARE(d->idTabIVA, std::optional<qint32>(22));
    // A reference that is not set must come back as an empty optional, not as 0, so callers can
    // tell "none" from an id.
    QVERIFY(!d->idVettore1);
    // The stored discount 12.345 is expected back with two decimals, as 12.35.
    QCOMPARE(decimale::ToDouble(d->ScontoAbituale), 12.35);
    QCOMPARE(d->idAgente, std::optional<qint32>(qint32(agente)));
    // Amounts compare by value, not by their text: the "2,50" stored equals the "2,5" parsed here.
    QCOMPARE(d->SpeseBanca, *Importo::DaTesto(u"2,5"));
    QCOMPARE(d->SpeseTrasporto, Importo());
    QVERIFY(d->LiquidazioneIVAPerCassa);
    // The three note flags are independent. One of them being set is enough for the note lines
    // checked next to be loaded.
    QVERIFY(d->NoteInFattura && !d->NoteInBolla && !d->NoteInPreventivo);
    QCOMPARE(d->RigheNote, (QStringList{QStringLiteral("prima"), QStringLiteral("seconda")}));
    QCOMPARE(d->RigheNote.size(), 2);

    // A party without agent.
    const std::optional<Nominativo> agenteLetto = LeggiCliFor(amb->contesto, qint32(agente));
    QVERIFY(agenteLetto);
    QCOMPARE(agenteLetto->idAgente, std::nullopt);
    QCOMPARE(decimale::ToDouble(agenteLetto->ScontoAbituale), 0.0);
}

// The first read proves the party is there, then the row is deleted by direct SQL. The second read
// must find nothing, so a reader that answered from a remembered copy would fail here. An id of 0
// is likewise "not found" and not an error.
void TestModLetture::leggiCliForMancante()
{
    const qint64 id = CliFor(QStringLiteral("VERDI"));
    QCOMPARE(LeggiCliFor(amb->contesto, qint32(id))->nomeAbituale, QStringLiteral("VERDI"));
    modDatabase::Db().Esegui(QStringLiteral("DELETE FROM CliFor WHERE idCliFor = ?"), {id});
    QVERIFY(!LeggiCliFor(amb->contesto, qint32(id)));
    QVERIFY(!LeggiCliFor(amb->contesto, 0));
}

// The rows fix the rules for cutting a note into lines: at most "massimo" lines, at most 40
// characters each, and a stop at the first empty line.
void TestModLetture::righeNote_data()
{
    QTest::addColumn<QVariant>("note");
    QTest::addColumn<int>("massimo");
    QTest::addColumn<QStringList>("righe");
    QStringList diciotto;
    for (int i = 1; i <= 18; ++i)
        diciotto << QStringLiteral("riga ") + QString::number(i);
    // The limit drops the tail: of 25 lines, "riga 1" to "riga 18" stay.
    QTest::newRow("25 righe, 18 tenute") << QVariant(Righe(25)) << 18 << diciotto;
    // An empty line ends the note even when the limit is far off, so "d" is lost although just two
    // lines were taken.
    QTest::newRow("terza riga vuota") << QVariant(QStringLiteral("a\r\nb\r\n\r\nd")) << 18
                                      << QStringList{QStringLiteral("a"), QStringLiteral("b")};
    // A long line is cut, not wrapped: 60 letters give one line of 40, and the other 20 do not
    // become a second line.
    QTest::newRow("riga di 60 lettere") << QVariant(QString(60, u'x')) << 18 << QStringList{QString(40, u'x')};
    QTest::newRow("nulla") << QVariant() << 18 << QStringList();
    // The stop at an empty line holds for the first line too, so the "b" after it gives nothing.
    QTest::newRow("prima riga vuota") << QVariant(QStringLiteral("\r\nb")) << 18 << QStringList();
    // A bare LF separates lines as well as CR LF does, and the break at the end adds no empty
    // entry.
    QTest::newRow("a capo senza CR") << QVariant(QStringLiteral("uno\ndue\n")) << 18
                                     << QStringList{QStringLiteral("uno"), QStringLiteral("due")};
    // The limit is the caller's and not fixed at 18: with 198 allowed, 250 lines give the first
    // 198.
    QTest::newRow("articolo 198") << QVariant(Righe(250)) << 198 << Righe(198).split(QStringLiteral("\r\n"));
}

void TestModLetture::righeNote()
{
    QFETCH(QVariant, note);
    QFETCH(int, massimo);
    QFETCH(QStringList, righe);
    QCOMPARE(RigheNote(note, massimo), righe);
}

// The stored note has the same three lines in each row and only the flag changes. Any one of the
// three flags brings the lines in; with none set the note is held in the database but not loaded.
void TestModLetture::noteParteSoloConIndicazione_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<int>("righe");
    QTest::newRow("nessuna") << QString() << 0;
    QTest::newRow("fattura") << QStringLiteral("NoteInFattura") << 3;
    QTest::newRow("bolla") << QStringLiteral("NoteInBolla") << 3;
    QTest::newRow("preventivo") << QStringLiteral("NoteInPreventivo") << 3;
}

void TestModLetture::noteParteSoloConIndicazione()
{
    QFETCH(QString, flag);
    QFETCH(int, righe);
    QVariantMap altri{{QStringLiteral("Note"), Righe(3)}};
    // The empty name stands for "no flag". Inserting it would put a nameless column into the row,
    // so it is skipped and all three flags keep their defaults.
    if (!flag.isEmpty())
        altri.insert(flag, 1);
    const std::optional<Nominativo> d = LeggiCliFor(amb->contesto, qint32(CliFor(QStringLiteral("NERI"), QStringLiteral("C"), altri)));
    QVERIFY(d);
    QCOMPARE(d->RigheNote.size(), righe);
}

// Names looked up by a null id, or by an id with no row, must come back as an empty text. The
// company name is tested with stray spaces because it is put together from two columns.
void TestModLetture::nomeEDitta()
{
    const qint64 id = CliFor(QStringLiteral("BIANCHI"));
    QCOMPARE(NomeCliFor(amb->contesto.Db(), id), QStringLiteral("BIANCHI"));
    QCOMPARE(NomeCliFor(amb->contesto.Db(), QVariant()), QString());
    QCOMPARE(NomeCliFor(amb->contesto.Db(), id + 100), QString());
    // The update has no WHERE clause, so it applies to whatever company row the environment holds.
    // Both halves are trimmed before they are joined with one space: "  Alfa  " and " S.r.l. "
    // give "Alfa S.r.l.".
    modDatabase::Db().Esegui(QStringLiteral("UPDATE DatiAzienda SET RagioneSociale1 = ?, RagioneSociale2 = ?"),
                             {QStringLiteral("  Alfa  "), QStringLiteral(" S.r.l. ")});
    QCOMPARE(RagioneSocialeDitta(amb->contesto.Db()), QStringLiteral("Alfa S.r.l."));
}

// Each row combines a price band with the presence or absence of a supplier and its link. The
// expected price is the net cost plus the band's mark-up, and the last column adds 22% VAT: 80
// plus 10% is 88, and 88 times 1.22 is 107.36.
void TestModLetture::articolo_data()
{
    QTest::addColumn<bool>("conFornitore");  // a party is given
    QTest::addColumn<bool>("conLink");       // and it has a link to the article
    QTest::addColumn<QString>("fascia");
    QTest::addColumn<QString>("netto");
    QTest::addColumn<QString>("sconti");
    QTest::addColumn<QString>("ultimoCarico");
    QTest::addColumn<QString>("codPForn");
    QTest::addColumn<QString>("prezzo");
    QTest::addColumn<QString>("prezzoIvato");
    // The article costs 80 net, with markups 10, 20, 30, 40; the link's net cost is 50.
    QTest::newRow("senza fornitore") << false << false << QStringLiteral("1") << QStringLiteral("80") << QStringLiteral("0 0 0")
                                     << QStringLiteral("(mancante)") << QString() << QStringLiteral("88,00")
                                     << QStringLiteral("107,36");
    // A supplier with no link to the article changes nothing in the cost: the article's own 80 is
    // used, with zero discounts and an empty supplier code. Band 2 adds 20%, giving 96, or 117.12
    // with VAT.
    QTest::newRow("fornitore senza link") << true << false << QStringLiteral("2") << QStringLiteral("80")
                                          << QStringLiteral("0 0 0") << QStringLiteral("(mancante)") << QString()
                                          << QStringLiteral("96,00") << QStringLiteral("117,12");
    // With a link, the supplier's net cost of 50 replaces the article's 80, and the discounts, the
    // supplier's code and the last load date come from the link too. Band 4 adds 40%: 70, or 85.40
    // with VAT. The discounts are reported but not taken off the 50 again.
    QTest::newRow("con link") << true << true << QStringLiteral("4") << QStringLiteral("50") << QStringLiteral("10 5 2,5")
                              << QStringLiteral("15/03/2005") << QStringLiteral("F-77") << QStringLiteral("70,00")
                              << QStringLiteral("85,40");
    // A band outside 1 to 4 falls back to the first mark-up: 50 plus 10% is 55, or 67.10 with VAT.
    QTest::newRow("fascia 7 usa la prima") << true << true << QStringLiteral("7") << QStringLiteral("50")
                                           << QStringLiteral("10 5 2,5") << QStringLiteral("15/03/2005")
                                           << QStringLiteral("F-77") << QStringLiteral("55,00") << QStringLiteral("67,10");
}

// Stores one article with four mark-ups, a link for a second supplier and, where the row asks for
// it, a link for the supplier that is passed in. It then checks the fields LeggiArticolo fills,
// both those taken from the article and those that depend on the link.
void TestModLetture::articolo()
{
    QFETCH(bool, conFornitore);
    QFETCH(bool, conLink);
    QFETCH(QString, fascia);
    QFETCH(QString, netto);
    QFETCH(QString, sconti);
    QFETCH(QString, ultimoCarico);
    QFETCH(QString, codPForn);
    QFETCH(QString, prezzo);
    QFETCH(QString, prezzoIvato);
    // The article refers to this code, and the VAT-inclusive price is worked out from its rate.
    IVA(22, QStringLiteral("Aliquota 22%"), 22);
    const qint64 fornitore = CliFor(QStringLiteral("FORNITORE"), QStringLiteral("F"));
    const qint64 altro = CliFor(QStringLiteral("ALTRO"), QStringLiteral("F"));
    Articolo(QStringLiteral("VITE10"), {{QStringLiteral("Famiglia"), QStringLiteral("FERR")},
                                        {QStringLiteral("Descrizione"), QStringLiteral("Vite da 10")},
                                        {QStringLiteral("UM"), QStringLiteral("PZ")},
                                        {QStringLiteral("PrezzoListino"), 120.0},
                                        {QStringLiteral("PrezzoNetto"), 80.0},
                                        {QStringLiteral("idTabIVA"), 22},
                                        {QStringLiteral("Giacenza"), 12.5},
                                        {QStringLiteral("Collocazione"), QStringLiteral("A1")},
                                        {QStringLiteral("Ricar1"), 10.0},
                                        {QStringLiteral("Ricar2"), 20.0},
                                        {QStringLiteral("Ricar3"), 30.0},
                                        {QStringLiteral("Ricar4"), 40.0}});
    // A link of another party must never be taken.
    Inserisci(QStringLiteral("LinkMagazzinoFornitori"), {{QStringLiteral("CodiceArticolo"), QStringLiteral("VITE10")},
                                                         {QStringLiteral("IdClifor"), altro},
                                                         {QStringLiteral("PrezzoNetto"), 1.0},
                                                         {QStringLiteral("CodPForn"), QStringLiteral("ALTRO-1")}});
    // This link goes in after the other supplier's, so a reader that simply took the first link
    // for the article would return a cost of 1 and the code "ALTRO-1".
    if (conLink)
        Inserisci(QStringLiteral("LinkMagazzinoFornitori"), {{QStringLiteral("CodiceArticolo"), QStringLiteral("VITE10")},
                                                             {QStringLiteral("IdClifor"), fornitore},
                                                             {QStringLiteral("PrezzoNetto"), 50.0},
                                                             {QStringLiteral("Sc1"), 10.0},
                                                             {QStringLiteral("Sc2"), 5.0},
                                                             {QStringLiteral("Sc3"), 2.5},
                                                             {QStringLiteral("CodPForn"), QStringLiteral("F-77")},
                                                             {QStringLiteral("UltimoCarico"), QStringLiteral("2005-03-15")}});
    DatiArticoloT d;
    d.CodPForn = QStringLiteral("DI PRIMA");  // what the previous article left
    // The band is an input carried inside the record: it must be set before the call, because the
    // selling price is worked out during the read.
    d.FasciaDiPrezzo = fascia;
    // The code is given in lower case and must still find "VITE10"; the record then holds the
    // stored spelling. A null QVariant means that no party was given.
    LeggiArticolo(Contesto::Corrente(), d, QStringLiteral("vite10"), conFornitore ? QVariant(fornitore) : QVariant());
    QVERIFY(!d.NonTrovato);
    QCOMPARE(d.Codice, QStringLiteral("VITE10"));
    QCOMPARE(d.Famiglia, QStringLiteral("FERR"));
    QCOMPARE(d.Descrizione, QStringLiteral("Vite da 10"));
    QCOMPARE(d.UM, QStringLiteral("PZ"));
    QCOMPARE(d.idTabIVA, QStringLiteral("22"));
    // Numbers reach the record as text with a decimal comma and no needless zeros: 120.0 becomes
    // "120" and 12.5 becomes "12,5".
    QCOMPARE(d.PrezzoListino, QStringLiteral("120"));
    QCOMPARE(d.Giacenza, QStringLiteral("12,5"));
    QCOMPARE(d.Barcode, QString());
    QCOMPARE(d.Collocazione, QStringLiteral("A1"));
    QCOMPARE(d.PrezzoNetto, netto);
    QCOMPARE(QStringList({d.Sc1, d.Sc2, d.Sc3}).join(u' '), sconti);
    QCOMPARE(d.UltimoCarico, ultimoCarico);
    // In the rows without a link this must be empty. The "DI PRIMA" put in the record before the
    // call shows that a read clears the old supplier code and does not just skip it.
    QCOMPARE(d.CodPForn, codPForn);
    QCOMPARE(d.PrezzoVendita, prezzo);
    // The plain number carries no padding zeros, so "88,00" here becomes "88". Deriving it by
    // removing ",00" works because the expected prices in the data are whole; a row such as
    // "88,50" would need its own column.
    QCOMPARE(d.PrezzoVenditaNumero, QString(prezzo).remove(QStringLiteral(",00")));
    QCOMPARE(d.PrezzoVenditaIvato, prezzoIvato);
    QCOMPARE(d.NumeroRigheNote, qint16(0));
}

// The same record goes through four reads in a row, to show what a read replaces and what it
// leaves alone. Both articles hold the same three note lines and differ in the Note2Descr flag.
void TestModLetture::articoloNoteEMancante()
{
    Articolo(QStringLiteral("A1"), {{QStringLiteral("Note2Descr"), 1}, {QStringLiteral("Note"), Righe(3)}});
    Articolo(QStringLiteral("A2"), {{QStringLiteral("Note2Descr"), 0}, {QStringLiteral("Note"), Righe(3)}});
    DatiArticoloT d;
    LeggiArticolo(Contesto::Corrente(), d, QStringLiteral("A1"), QVariant());
    QCOMPARE(d.NumeroRigheNote, qint16(3));
    QCOMPARE(d.RigheNote.first(), QStringLiteral("riga 1"));
    // The record still holds three lines from "A1". With the flag at 0 the read must empty them,
    // or the notes of one article would end up under another.
    LeggiArticolo(Contesto::Corrente(), d, QStringLiteral("A2"), QVariant());
    QCOMPARE(d.NumeroRigheNote, qint16(0));
    QVERIFY(d.RigheNote.isEmpty());

    LeggiArticolo(Contesto::Corrente(), d, QStringLiteral("NESSUNO"), QVariant());
    QVERIFY(d.NonTrovato);
    // A failed read sets NonTrovato and leaves the rest as it was, so the code is still "A2".
    // Callers must look at the flag before they use the fields.
    QCOMPARE(d.Codice, QStringLiteral("A2"));
    // Reset by hand so that the next check proves the blank code raises the flag itself and does
    // not inherit it from the failed read above.
    d.NonTrovato = false;
    LeggiArticolo(Contesto::Corrente(), d, QStringLiteral("   "), QVariant());
    QVERIFY(d.NonTrovato);
}

// Logic "S" takes the percentage off the list price; any other text adds it to the cost. Rounding
// 2 goes to the tenth and 3 to the unit, and other values leave the price as it is. So with logic
// "X", 10 plus 25% gives 12.5 and the list price of 200 is ignored; with rounding 4, 10 plus 11.5%
// stays 11.15.
void TestModLetture::prezzoVendita_data()
{
    QTest::addColumn<QString>("logica");
    QTest::addColumn<int>("arrotondamento");
    QTest::addColumn<QString>("moneta");
    QTest::addColumn<QVariant>("ricarico");
    QTest::addColumn<QVariant>("costo");
    QTest::addColumn<QVariant>("listino");
    QTest::addColumn<QString>("codiceIva");
    QTest::addColumn<QString>("numero");
    QTest::addColumn<QString>("formattato");
    const QString E = QStringLiteral("E");
    QTest::newRow("ricarico 30 su 100") << QStringLiteral("R") << 3 << E << QVariant(30) << QVariant(100.0) << QVariant()
                                        << QString() << QStringLiteral("130") << QStringLiteral("130,00");
    // 100 plus 30% is 130, and 22% VAT makes it 158.6. With rounding 1 the tenths stay.
    QTest::newRow("con IVA 22 senza arrotondare") << QStringLiteral("R") << 1 << E << QVariant(30) << QVariant(100.0)
                                                  << QVariant() << QStringLiteral("22") << QStringLiteral("158,6")
                                                  << QStringLiteral("158,60");
    // Rounding comes after VAT: 158.6 goes to 159. Rounding the 130 first and adding VAT later
    // would leave 158.6.
    QTest::newRow("con IVA 22 all'unità") << QStringLiteral("R") << 3 << E << QVariant(30) << QVariant(100.0) << QVariant()
                                          << QStringLiteral("22") << QStringLiteral("159") << QStringLiteral("159,00");
    // A half goes up: 1.25 becomes 1.3, where rounding to the even digit would give 1.2.
    QTest::newRow("al decimo, metà per eccesso") << QStringLiteral("R") << 2 << E << QVariant(0) << QVariant(1.25)
                                                 << QVariant() << QString() << QStringLiteral("1,3")
                                                 << QStringLiteral("1,30");
    // 200 less 25% is 150. The cost of 10 plays no part in the discount logic.
    QTest::newRow("sconto sul listino") << QStringLiteral("S") << 1 << E << QVariant(25) << QVariant(10.0) << QVariant(200.0)
                                        << QString() << QStringLiteral("150") << QStringLiteral("150,00");
    // The two outputs differ in form: the plain one has no thousands separator and no padding, the
    // formatted one has both.
    QTest::newRow("migliaia") << QStringLiteral("R") << 1 << E << QVariant(0) << QVariant(1234.5) << QVariant() << QString()
                              << QStringLiteral("1234,5") << QStringLiteral("1.234,50");
    // Percentage and cost may arrive as text, with a decimal comma: 50.5 plus 10% is 55.55. An
    // empty list price and a blank VAT code are accepted, and the blank code adds no VAT.
    QTest::newRow("testi e vuoti") << QStringLiteral("R") << 1 << E << QVariant(QStringLiteral("10")) << QVariant(QStringLiteral("50,5"))
                                   << QVariant(QString()) << QStringLiteral(" ") << QStringLiteral("55,55")
                                   << QStringLiteral("55,55");
    // A mark-up as the bulk changes store it: the plain number keeps every digit a double drops.
    QTest::newRow("ricarico a 17 cifre") << QStringLiteral("R") << 1 << E << QVariant(18.181818181818183) << QVariant(110.0)
                                         << QVariant() << QString() << QStringLiteral("130,0000000000000013")
                                         << QStringLiteral("130,00");
    // A VAT code that is not in the table adds nothing and raises no error, so the price stays at
    // 10.
    QTest::newRow("codice IVA mancante") << QStringLiteral("R") << 1 << E << QVariant(0) << QVariant(10.0) << QVariant()
                                         << QStringLiteral("99") << QStringLiteral("10") << QStringLiteral("10,00");
    // The logic read one way: "S" is the discount, any other text the mark-up.
    for (const char* logica : {"", "X", "s", "RR"})
        QTest::addRow("logica \"%s\": ricarico", logica)
            << QString::fromLatin1(logica) << 1 << E << QVariant(25) << QVariant(10.0) << QVariant(200.0) << QString()
            << QStringLiteral("12,5") << QStringLiteral("12,50");
    // A rounding outside the list, as the settings file may hold it: the default, no rounding.
    for (const int arrotondamento : {0, 4, -1, 32767})
        QTest::addRow("arrotondamento %d: nessuno", arrotondamento)
            << QStringLiteral("R") << arrotondamento << E << QVariant(11.5) << QVariant(10.0) << QVariant() << QString()
            << QStringLiteral("11,15") << QStringLiteral("11,15");
}

// The same inputs go through the function twice, and the last argument alone picks the plain or
// the formatted text. Both must come from the same computed price.
void TestModLetture::prezzoVendita()
{
    QFETCH(QString, logica);
    QFETCH(int, arrotondamento);
    QFETCH(QString, moneta);
    QFETCH(QVariant, ricarico);
    QFETCH(QVariant, costo);
    QFETCH(QVariant, listino);
    QFETCH(QString, codiceIva);
    QFETCH(QString, numero);
    QFETCH(QString, formattato);
    IVA(22, QStringLiteral("Aliquota 22%"), 22);
    // These three settings are global and are read by the calculation, not passed to it, so they
    // must be set before the calls below.
    OpzioniProgramma.LogicaCalcoloPrezzoDiVendita = logica;
    // The setting is a qint16. The data stays within its range, up to 32767, so the cast changes
    // no value.
    OpzioniProgramma.ArrotondamentoPrezziVendita = qint16(arrotondamento);
    OpzioniProgramma.MonetaDefault = moneta;
    QCOMPARE(CalcolaPrezzoVendita(Contesto::Corrente(), ricarico, costo, listino, codiceIva, false), numero);
    QCOMPARE(CalcolaPrezzoVendita(Contesto::Corrente(), ricarico, costo, listino, codiceIva, true), formattato);
}

// Costs or percentages stored far beyond any real one: reading the article refuses naming it,
// and the program goes on.
void TestModLetture::prezzoFuoriMisura_data()
{
    // The huge numbers are held as doubles here, just as the article's columns receive them.
    QTest::addColumn<QString>("logica");
    QTest::addColumn<double>("netto");
    QTest::addColumn<double>("listino");
    QTest::addColumn<double>("ricarico");
    QTest::addColumn<bool>("rifiutato");
    const QString R = QStringLiteral("R"), S = QStringLiteral("S");
    // 1e29 plus 1e29 per cent of itself is about 1e56, and the article is refused.
    QTest::newRow("ricarico 1e29 su 1e29") << R << 1e29 << 10.0 << 1e29 << true;
    // A negative discount is a mark-up, so the discount logic reaches the same size from the list
    // price and is refused as well.
    QTest::newRow("sconto -1e29 sul listino 1e29") << S << 10.0 << 1e29 << -1e29 << true;
    // The same huge percentage passes when the base is small: 10 less 1e29 per cent is about
    // -1e28. The net cost of 1e29 does not matter because the discount logic does not use it.
    QTest::newRow("ricarico 1e29 sul listino, logica sconto") << S << 1e29 << 10.0 << 1e29 << false;
    // A large cost is not refused as such: 1e20 plus 100% is 2e20, which is accepted.
    QTest::newRow("costo 1e20, ricarico 100") << R << 1e20 << 10.0 << 100.0 << false;
}

// No band is set in the record, so these rows rely on the fallback to the first mark-up, the one
// the article is given.
void TestModLetture::prezzoFuoriMisura()
{
    QFETCH(QString, logica);
    QFETCH(double, netto);
    QFETCH(double, listino);
    QFETCH(double, ricarico);
    QFETCH(bool, rifiutato);
    OpzioniProgramma.LogicaCalcoloPrezzoDiVendita = logica;
    Articolo(QStringLiteral("ENORME"), {{QStringLiteral("PrezzoNetto"), netto}, {QStringLiteral("PrezzoListino"), listino},
                                        {QStringLiteral("Ricar1"), ricarico}});
    DatiArticoloT d;
    QString rifiuto;
    // The refusal arrives as an exception. Its message is kept for the comparison below, and an
    // empty text stands for "not refused".
    try {
        LeggiArticolo(Contesto::Corrente(), d, QStringLiteral("ENORME"), QVariant());
    } catch (const RifiutoOperazione& e) {
        rifiuto = e.Messaggio();
    }
    QCOMPARE(rifiuto, rifiutato ? QStringLiteral("Impossibile calcolare il prezzo di vendita dell'articolo \"ENORME\": i costi o "
                                                 "le percentuali registrati per l'articolo sono fuori dai limiti ammessi.")
                                : QString());
    // A refused article must leave no price behind, and an accepted one must have one. The check
    // covers both directions at once.
    QCOMPARE(d.PrezzoVenditaNumero.isEmpty(), rifiutato);
    QVERIFY(amb->messaggi.mostrati.isEmpty());
}

// True takes the mark-up on the net cost, false the discount on the list price, and VAT is added
// last. The numbers are given as text so that no double comes between the digits written and the
// digits computed: 1387835 less 95.9% is exactly 56901.235.
void TestModLetture::prezzoFascia_data()
{
    QTest::addColumn<bool>("ricarico");
    QTest::addColumn<QString>("percentuale");
    QTest::addColumn<QString>("netto");
    QTest::addColumn<QString>("listino");
    QTest::addColumn<QString>("aliquota");
    QTest::addColumn<QString>("atteso");
    // 10 plus 50% is 15. The list price of 99 is there to show that the mark-up does not look at
    // it.
    QTest::newRow("ricarico sul netto") << true << "50" << "10" << "99" << "0" << "15";
    QTest::newRow("ricarico con IVA") << true << "30" << "100" << "0" << "22" << "158,6";
    QTest::newRow("sconto sul listino") << false << "20" << "10" << "30" << "0" << "24";
    // 30 less 20% is 24, and 10% VAT gives 26.4.
    QTest::newRow("sconto con IVA") << false << "20" << "10" << "30" << "10" << "26,4";
    // A negative discount raises the price: 30 plus 10% is 33.
    QTest::newRow("sconto negativo") << false << "-10" << "10" << "30" << "0" << "33";
    // A zero cost gives a zero price. The list price of 30 is not used in its place, and the next
    // row shows the same for a zero list price.
    QTest::newRow("costo zero") << true << "40" << "0" << "30" << "22" << "0";
    QTest::newRow("listino zero") << false << "40" << "10" << "0" << "22" << "0";
    // Never rounded: the half cent, the seventh decimal and the digits past a double's stay.
    QTest::newRow("mezzo centesimo") << false << "95,9" << "0" << "1387835" << "0" << "56901,235";
    // 1.2345678 plus 33% is 1.641975174, and 22% VAT gives 2.00320971228 with every digit kept.
    QTest::newRow("sette decimali") << true << "33" << "1,2345678" << "0" << "22" << "2,00320971228";
    // 18.181818181818183% of 110 is 20.0000000000000013, so the sum needs more digits than a
    // double can hold.
    QTest::newRow("oltre il double") << true << "18,181818181818183" << "110" << "0" << "0" << "130,0000000000000013";
}

void TestModLetture::prezzoFascia()
{
    QFETCH(bool, ricarico);
    QFETCH(QString, percentuale);
    QFETCH(QString, netto);
    QFETCH(QString, listino);
    QFETCH(QString, aliquota);
    QFETCH(QString, atteso);
    const auto n = [](const QString& t) { return modTesto::ValoreDecimale(t); };
    const decimale::Numero p = PrezzoFascia(ricarico, n(percentuale), n(netto), n(listino), n(aliquota));
    // Comparing the text of digits and scale, not a converted double, is what makes a lost digit
    // visible.
    QCOMPARE(decimale::Testo(p.cifre, p.scala, false), atteso);
}

// "PADRE" is made up of "FIGLIO", and "FIGLIO" has a supplier code of its own. The checks cover
// the lookups by article code, by barcode and by supplier code.
void TestModLetture::esistenzeArticolo()
{
    const qint64 fornitore = CliFor(QStringLiteral("FORN"), QStringLiteral("F"));
    Articolo(QStringLiteral("PADRE"), {{QStringLiteral("Barcode"), QStringLiteral("8001")},
                                       {QStringLiteral("Descrizione"), QStringLiteral("Il padre")}});
    Articolo(QStringLiteral("FIGLIO"));
    Inserisci(QStringLiteral("DistinteMagazzino"), {{QStringLiteral("CodPadre"), QStringLiteral("PADRE")},
                                                    {QStringLiteral("CodFiglio"), QStringLiteral("FIGLIO")},
                                                    {QStringLiteral("quantita"), 2.0}});
    Inserisci(QStringLiteral("LinkMagazzinoFornitori"), {{QStringLiteral("CodiceArticolo"), QStringLiteral("FIGLIO")},
                                                         {QStringLiteral("IdClifor"), fornitore},
                                                         {QStringLiteral("CodPForn"), QStringLiteral("X-1")}});
    QVERIFY(ArticoloHaDistinta(amb->contesto.Db(), QStringLiteral("PADRE")));
    // "FIGLIO" appears in the table just as a component. Having a bill of materials depends on the
    // parent column, so the answer is no.
    QVERIFY(!ArticoloHaDistinta(amb->contesto.Db(), QStringLiteral("FIGLIO")));
    QVERIFY(!ArticoloHaDistinta(amb->contesto.Db(), QString()));
    QCOMPARE(DescrizioneArticolo(amb->contesto.Db(), QStringLiteral("PADRE")), QStringLiteral("Il padre"));
    QCOMPARE(DescrizioneArticolo(amb->contesto.Db(), QStringLiteral("NO")), QString());
    QCOMPARE(DescrizioneArticoloDaBarcode(amb->contesto.Db(), QStringLiteral("8001")), QStringLiteral("Il padre"));

    // One collection gathers the notices of all the checks below, so the final comparison proves
    // their number and order as well as their text.
    Esiti avvisi;
    // These checks ask "is it taken?", so a free code is the quiet case: false and no notice. A
    // blank code counts as free too.
    QVERIFY(!CodiceArticoloGiaRegistrato(amb->contesto.Db(), QStringLiteral("NUOVO"), &avvisi));
    QVERIFY(!CodiceArticoloGiaRegistrato(amb->contesto.Db(), QStringLiteral(" "), &avvisi));
    QVERIFY(avvisi.Elenco().isEmpty());
    // The match ignores case. The notice list is optional: without it the answer is the same and
    // nothing is recorded, as the next line confirms.
    QVERIFY(CodiceArticoloGiaRegistrato(amb->contesto.Db(), QStringLiteral("padre")));
    QVERIFY(avvisi.Elenco().isEmpty());
    QVERIFY(CodiceArticoloGiaRegistrato(amb->contesto.Db(), QStringLiteral("PADRE"), &avvisi));
    QVERIFY(BarcodeGiaRegistrato(amb->contesto.Db(), QStringLiteral("8001"), &avvisi));
    QVERIFY(CodPFornGiaRegistrato(amb->contesto.Db(), QStringLiteral("X-1"), fornitore, &avvisi));
    // A supplier's code is unique per supplier: "X-1" is taken for this one and free for the id
    // after it.
    QVERIFY(!CodPFornGiaRegistrato(amb->contesto.Db(), QStringLiteral("X-1"), fornitore + 1, &avvisi));
    QCOMPARE(avvisi.Messaggi(), (QStringList{QStringLiteral("Codice articolo già registrato"),
                                             QStringLiteral("Codice a barre già registrato"),
                                             QStringLiteral("Codice presso fornitore già registrato (X-1)")}));
    // Notices are given back, never shown.
    QVERIFY(amb->messaggi.mostrati.isEmpty());
}

// Code 22 is an ordinary rate, 17 is reverse charge with 40% deductible, and 5 is not registered.
// Each lookup is tried on a missing code to fix its fallback value.
void TestModLetture::codiciIva()
{
    IVA(22, QStringLiteral("Aliquota 22%"), 22, {{QStringLiteral("PercDetr"), 100}});
    IVA(17, QStringLiteral("Reverse charge"), 0, {{QStringLiteral("ReverseCharge"), QStringLiteral("S")},
                                                  {QStringLiteral("PercDetr"), 40}});
    QCOMPARE(AliquotaIva(amb->contesto.Db(), QStringLiteral("22")), 22.0);
    // A code that is missing or not a number gives a rate of 0, which is also the rate of code 17.
    // A caller who needs to know whether the code exists must ask EsisteCodiceIva.
    QCOMPARE(AliquotaIva(amb->contesto.Db(), QStringLiteral("5")), 0.0);
    QCOMPARE(AliquotaIva(amb->contesto.Db(), QStringLiteral("x")), 0.0);
    QCOMPARE(DescrizioneIva(amb->contesto.Db(), QStringLiteral("17")), QStringLiteral("Reverse charge"));
    QCOMPARE(DescrizioneIva(amb->contesto.Db(), QStringLiteral("5")), QString());
    QCOMPARE(PercentualeDetraibile(amb->contesto.Db(), QStringLiteral("17")), 40);
    // Here a missing code gives -1, so it cannot be confused with a code that is really 0%
    // deductible.
    QCOMPARE(PercentualeDetraibile(amb->contesto.Db(), QStringLiteral("5")), -1);
    QVERIFY(CodiceIvaReverseCharge(amb->contesto.Db(), QStringLiteral("17")));
    QVERIFY(!CodiceIvaReverseCharge(amb->contesto.Db(), QStringLiteral("22")));
    QVERIFY(!CodiceIvaReverseCharge(amb->contesto.Db(), QStringLiteral("5")));
    Esiti avvisi;
    // Spaces around a typed code are ignored.
    QVERIFY(EsisteCodiceIva(amb->contesto.Db(), QStringLiteral(" 22 "), &avvisi));
    QVERIFY(!EsisteCodiceIva(amb->contesto.Db(), QString()));
    QVERIFY(avvisi.Elenco().isEmpty());
    // Unlike the duplicate checks on articles, this one gives its notice when the code is missing,
    // not when it is found.
    QVERIFY(!EsisteCodiceIva(amb->contesto.Db(), QStringLiteral("5"), &avvisi));
    QCOMPARE(avvisi.Messaggi(), QStringList{QStringLiteral("Codice IVA non registrato")});
    QVERIFY(amb->messaggi.mostrati.isEmpty());
}

// Both checks share one rule: a blank value is "not there" without a notice, while a value that
// was typed and not found adds one.
void TestModLetture::centriDiCostoEProgressivi()
{
    Inserisci(QStringLiteral("TabellaCDC"), {{QStringLiteral("CDC"), QStringLiteral("NORD")},
                                             {QStringLiteral("Descrizione"), QStringLiteral("Filiale nord")}});
    Esiti avvisi;
    // Cost centres match regardless of case: "nord" finds "NORD".
    QVERIFY(EsisteCentroDiCosto(amb->contesto.Db(), QStringLiteral("nord"), &avvisi));
    QVERIFY(!EsisteCentroDiCosto(amb->contesto.Db(), QStringLiteral("  "), &avvisi));
    QVERIFY(!EsisteCentroDiCosto(amb->contesto.Db(), QStringLiteral("SUD"), &avvisi));
    QCOMPARE(DescrizioneCentroDiCosto(amb->contesto.Db(), QStringLiteral("NORD")), QStringLiteral("Filiale nord"));
    QCOMPARE(DescrizioneCentroDiCosto(amb->contesto.Db(), QVariant()), QString());

    // One entry: year 2005, type "V", register 1, progressive 7. The calls below change one part
    // of that key at a time.
    Inserisci(QStringLiteral("PrimanotaDocumenti"), {{QStringLiteral("EsercizioIVA"), 2005},
                                                     {QStringLiteral("TipoIVA"), QStringLiteral("V")},
                                                     {QStringLiteral("NRegistroIVA"), 1},
                                                     {QStringLiteral("progrIVA"), 7}});
    QVERIFY(EsisteProgressivoIva(amb->contesto.Db(), 2005, QStringLiteral("7"), QStringLiteral("V"), 1, &avvisi));
    // The same progressive in register 2 is a different key, so it is not found and a notice is
    // added.
    QVERIFY(!EsisteProgressivoIva(amb->contesto.Db(), 2005, QStringLiteral("7"), QStringLiteral("V"), 2, &avvisi));
    QVERIFY(!EsisteProgressivoIva(amb->contesto.Db(), 2005, QStringLiteral("7"), QStringLiteral("A"), 1));
    QVERIFY(!EsisteProgressivoIva(amb->contesto.Db(), 2005, QString(), QStringLiteral("V"), 1, &avvisi));
    // Two notices in all: one for "SUD" and one for register 2. The blank values added nothing,
    // and the call for type "A" was given no list.
    QCOMPARE(avvisi.Messaggi(), (QStringList{QStringLiteral("Centro di costo non registrato"),
                                             QStringLiteral("Progressivo IVA non registrato")}));
    QVERIFY(amb->messaggi.mostrati.isEmpty());
}

// The number is typed with its letter attached. "15" must find the note without a letter even
// though "15B" exists, and the letter matches in either case.
void TestModLetture::ddtConLettera_data()
{
    QTest::addColumn<QString>("numero");
    QTest::addColumn<int>("trovato");  // which row: 1 without letter, 2 with B, 0 none
    QTest::newRow("15") << QStringLiteral("15") << 1;
    QTest::newRow("15B") << QStringLiteral("15B") << 2;
    QTest::newRow("15b") << QStringLiteral("15b") << 2;
    // A letter with no match finds nothing; it does not fall back to the plain number 15.
    QTest::newRow("15C") << QStringLiteral("15C") << 0;
    QTest::newRow("16") << QStringLiteral("16") << 0;
}

// Two delivery notes share year, currency and number, so the letter alone tells them apart. The id
// that comes back shows which of them was read.
void TestModLetture::ddtConLettera()
{
    QFETCH(QString, numero);
    QFETCH(int, trovato);
    const qint64 cliente = CliFor(QStringLiteral("CLIENTE"));
    const qint64 senza = Inserisci(QStringLiteral("TestataBolle"), {{QStringLiteral("Anno"), 2005},
                                                                    {QStringLiteral("Moneta"), QStringLiteral("E")},
                                                                    {QStringLiteral("Numero"), 15},
                                                                    {QStringLiteral("IdClifor"), cliente},
                                                                    {QStringLiteral("Data"), QStringLiteral("2005-03-15")}});
    // This row has no date, which is why the date is compared just for the other one.
    const qint64 conB = Inserisci(QStringLiteral("TestataBolle"), {{QStringLiteral("Anno"), 2005},
                                                                   {QStringLiteral("Moneta"), QStringLiteral("E")},
                                                                   {QStringLiteral("Numero"), 15},
                                                                   {QStringLiteral("LetteraDopoNumero"), QStringLiteral("B")},
                                                                   {QStringLiteral("IdClifor"), cliente},
                                                                   {QStringLiteral("idDestinazione"), cliente}});
    DomandeUtente domande;
    Esiti esiti;
    const auto ddt = modLettureDocumenti::DdtDaFatturareNumeroLettera(amb->contesto, domande, QStringLiteral("2005"), numero, &esiti, true);
    QCOMPARE(ddt.has_value(), trovato != 0);
    // With nothing found there is no record to look into, so the test ends here, after checking
    // that the refusal was recorded and not shown.
    if (trovato == 0) {
        QCOMPARE(esiti.Messaggi(), QStringList{QStringLiteral("Documento di trasporto non registrato")});
        QVERIFY(!esiti.Valido());
        QVERIFY(amb->messaggi.mostrati.isEmpty());
        return;
    }
    QCOMPARE(ddt->IdDocumento, int(trovato == 1 ? senza : conB));
    QCOMPARE(ddt->Tipo, TipoDocumento::Ddt);
    QCOMPARE(ddt->LetteraDopoNumero, trovato == 1 ? QString() : QStringLiteral("B"));
    // Turning the number into text keeps the comparison independent of the field's integer type,
    // since QCOMPARE wants the same type on both sides.
    QCOMPARE(QString::number(ddt->Numero), QStringLiteral("15"));
    QCOMPARE(QString::number(ddt->AnnoLetto), QStringLiteral("2005"));
    if (trovato == 1)
        QCOMPARE(ddt->Data.toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("15/03/2005"));
    QVERIFY(amb->messaggi.mostrati.isEmpty());
}

// The question is asked when the document is already invoiced and the caller wants to be asked.
// Then the answer decides whether it is read; in the other cases it is read at once.
void TestModLetture::daFatturare_data()
{
    QTest::addColumn<bool>("fatturato");
    QTest::addColumn<bool>("chiedere");
    QTest::addColumn<bool>("risposta");
    QTest::addColumn<bool>("letto");
    QTest::addColumn<int>("domande");
    QTest::newRow("non fatturato") << false << true << false << true << 0;
    QTest::newRow("fatturato, no") << true << true << false << false << 1;
    QTest::newRow("fatturato, sì") << true << true << true << true << 1;
    // With asking turned off the document is read although it is invoiced, and the prepared "no"
    // is not used.
    QTest::newRow("fatturato, senza chiedere") << true << false << false << true << 0;
}

void TestModLetture::daFatturare()
{
    QFETCH(bool, fatturato);
    QFETCH(bool, chiedere);
    QFETCH(bool, risposta);
    QFETCH(bool, letto);
    QFETCH(int, domande);
    const qint64 cliente = CliFor(QStringLiteral("CLIENTE"));
    // Stays null unless an invoice is created, so the quotation below is stored with no invoice
    // id, which is what "not invoiced" means here.
    QVariant fattura;
    if (fatturato)
        fattura = Inserisci(QStringLiteral("TestataFatture"), {{QStringLiteral("Anno"), 2005},
                                                              {QStringLiteral("Moneta"), QStringLiteral("E")},
                                                              {QStringLiteral("Numero"), 1},
                                                              {QStringLiteral("IdClifor"), cliente}});
    Inserisci(QStringLiteral("TestataPreventivi"), {{QStringLiteral("Anno"), 2005},
                                                    {QStringLiteral("Moneta"), QStringLiteral("E")},
                                                    {QStringLiteral("Numero"), 4},
                                                    {QStringLiteral("IdClifor"), cliente},
                                                    {QStringLiteral("Moneta"), QStringLiteral("E")},
                                                    {QStringLiteral("idFattura"), fattura},
                                                    {QStringLiteral("Note1"), QStringLiteral("nota")},
                                                    {QStringLiteral("StampaNote"), QStringLiteral("S")}});
    // The answer must be in place before the call, because the question is put while the document
    // is being read.
    amb->messaggi.risposte = {risposta};
    DomandeUtente utente;
    Esiti esiti;
    const auto preventivo =
        modLettureDocumenti::PreventivoDaFatturare(amb->contesto, utente, QStringLiteral("2005"), QStringLiteral("4"), &esiti, chiedere);
    QCOMPARE(preventivo.has_value(), letto);
    QCOMPARE(amb->messaggi.mostrati.size(), domande);
    // The question and its answer are kept, with nothing else.
    QCOMPARE(esiti.Elenco().size(), domande);
    // The question alone does not make the outcome invalid: a "yes" leaves it valid, and a "no"
    // turns it into a refusal.
    QCOMPARE(esiti.Valido(), letto);
    if (domande)
        QCOMPARE(amb->messaggi.mostrati.first().tipo, Messaggi::Tipo::ChiediConfermaNo);
    // After a "no" there is no document, so the field checks below would have nothing to read.
    if (!letto)
        return;
    QCOMPARE(preventivo->Note.Note1, QStringLiteral("nota"));
    QVERIFY(preventivo->Note.StampaNote);
    // The currency is stored as the letter "E" and read as an enumerator.
    QCOMPARE(preventivo->Moneta, Moneta::Euro);
}

// One function reads different kinds of document, with the type choosing the table. The order
// fills fields that the invoice leaves out, so anything carried over from one read to the next
// would show.
void TestModLetture::testataPerTipo()
{
    const qint64 cliente = CliFor(QStringLiteral("CLIENTE"));
    // No delivery note with id 9 is inserted by this test: the header reports the stored reference
    // as it is.
    Inserisci(QStringLiteral("TestataOrdCli"), {{QStringLiteral("Anno"), 2006},
                                                {QStringLiteral("Moneta"), QStringLiteral("E")},
                                                {QStringLiteral("Numero"), 2},
                                                {QStringLiteral("IdClifor"), cliente},
                                                {QStringLiteral("idBolla"), 9},
                                                {QStringLiteral("ConsegnaPrevista"), QStringLiteral("subito")},
                                                {QStringLiteral("PrezziUnitariIVACompresa"), QStringLiteral("S")}});
    Inserisci(QStringLiteral("TestataFatture"), {{QStringLiteral("Anno"), 2006},
                                                 {QStringLiteral("Moneta"), QStringLiteral("E")},
                                                 {QStringLiteral("Numero"), 3},
                                                 {QStringLiteral("IdClifor"), cliente}});
    Contesto& c = amb->contesto;
    Esiti esiti;
    const auto ordine = modLettureDocumenti::Leggi(c, TipoDocumento::OrdineCliente, QStringLiteral("2006"), QStringLiteral("2"), &esiti);
    QVERIFY(ordine);
    QCOMPARE(ordine->Tipo, TipoDocumento::OrdineCliente);
    QCOMPARE(ordine->Stato.idBolla.value_or(0), 9);
    QVERIFY(!ordine->Stato.idFattura);
    QCOMPARE(ordine->Offerta.ConsegnaPrevista, QStringLiteral("subito"));
    QVERIFY(ordine->PrezziUnitariIVACompresa);

    // Each read is a record of its own: an invoice carries nothing of the order read before.
    const auto fattura = modLettureDocumenti::Leggi(c, TipoDocumento::Fattura, QStringLiteral("2006"), QStringLiteral("3"), &esiti);
    QVERIFY(fattura);
    QCOMPARE(fattura->Tipo, TipoDocumento::Fattura);
    QCOMPARE(QString::number(fattura->Numero), QStringLiteral("3"));
    QVERIFY(fattura->Offerta.ConsegnaPrevista.isEmpty());
    QVERIFY(!fattura->Stato.idBolla);
    QVERIFY(!fattura->PrezziUnitariIVACompresa);

    // Blank or missing: not found, a refusal only for a typed number, given back and not shown.
    QVERIFY(!modLettureDocumenti::Leggi(c, TipoDocumento::Fattura, QStringLiteral("2006"), QString(), &esiti));
    // The invoice number 3 does exist, so here the blank year alone makes the answer no.
    QVERIFY(!modLettureDocumenti::Esiste(c, TipoDocumento::Fattura, QString(), QStringLiteral("3"), &esiti));
    QVERIFY(esiti.Elenco().isEmpty());
    QVERIFY(modLettureDocumenti::Esiste(c, TipoDocumento::Fattura, QStringLiteral("2006"), QStringLiteral("3"), &esiti));
    QVERIFY(!modLettureDocumenti::Esiste(c, TipoDocumento::Fattura, QStringLiteral("2006"), QStringLiteral("4"), &esiti));
    // For a supplier order the two functions word the notice differently: Esiste says "Ordine non
    // registrato", Leggi names the supplier order. The comparison below fixes both texts.
    QVERIFY(!modLettureDocumenti::Esiste(c, TipoDocumento::OrdineFornitore, QStringLiteral("2006"), QStringLiteral("4"), &esiti));
    QVERIFY(!modLettureDocumenti::Leggi(c, TipoDocumento::OrdineFornitore, QStringLiteral("2006"), QStringLiteral("4"), &esiti));
    // Passing no list is allowed: the read still reports "not found" and just records nothing.
    QVERIFY(!modLettureDocumenti::Leggi(c, TipoDocumento::OrdineFornitore, QStringLiteral("2006"), QStringLiteral("4"), nullptr));
    // Three notices, in the order of the calls. The blank ones, the successful one and the one
    // without a list left no trace.
    QCOMPARE(esiti.Messaggi(), (QStringList{QStringLiteral("Fattura non registrata"), QStringLiteral("Ordine non registrato"),
                                            QStringLiteral("Ordine fornitore non registrato")}));
    QVERIFY(amb->messaggi.mostrati.isEmpty());
    QVERIFY_TERMINA(modLettureDocumenti::TabellaTestata(QStringLiteral("XX")));
}

// Builds a main with a QCoreApplication, so the tests run without a display. The include after it
// is needed because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestModLetture)
#include "tst_modLetture.moc"
