// A fiscal year as a record: its checks in order, a year written and read back (its code
// changed included), an overlapping year stored by another user meanwhile refused inside the
// write, an accounting year's new dates that would leave out a registration or journal article
// refused, and a year in use kept on delete: a VAT year with F24 uses, an accounting year whose
// dates hold a registration or a journal article.
#include <QtTest>

#include "DatiProva.h"
#include "Fixture.h"
#include "SalvaRecord.h"
#include "core/EsercizioFiscale.h"
#include "core/modDatabase.h"
#include "core/modDate.h"
#include "core/modErroriCondivisione.h"
#include "platform/Database.h"

using modDatabase::Db;

namespace {

// Starting state for the tests: an open firm whose accounting and VAT year tables are each given
// the year 2005, from 1 January to 31 December. The environment is a member, so it lives exactly
// as long as this object; the tests that need a fresh state build a new one.
struct Ditta {
    AmbienteTest amb;
    Ditta()
    {
        amb.EntraInDitta(QStringLiteral("Anni"));
        QVERIFY(modDatabase::ApriDatabase());
        // The rows go straight into the tables, without passing through the checks of
        // EsercizioFiscale, and carry ISO dates, the form in which the write test expects to find
        // them stored.
        for (const char* tabella : {"EserciziContabili", "EserciziIVA"})
            datiprova::Inserisci(QLatin1String(tabella), {{QStringLiteral("Anno"), 2005},
                                                          {QStringLiteral("DataIni"), QStringLiteral("2005-01-01")},
                                                          {QStringLiteral("DataFin"), QStringLiteral("2005-12-31")}});
    }
    Contesto& c() { return amb.contesto; }
};

// Builds a year that has not been stored, with its fields as the user would type them. The dates
// stay text here, so that invalid ones can reach Valida. Type "C" works on EserciziContabili and
// "I" on EserciziIVA.
EsercizioFiscale Anno(const QString& tipo, const QString& anno, const QString& inizio, const QString& fine)
{
    EsercizioFiscale e;
    e.tipo = tipo;
    e.Anno = anno;
    e.DataIni = inizio;
    e.DataFin = fine;
    return e;
}

}  // namespace

// Qt Test runs each slot once per row of the slot with the same name plus _data. The tests build
// their own Ditta inside the body, so rows do not see each other's changes.
class TestEsercizioFiscale : public QObject {
    Q_OBJECT

private slots:
    void valida_data();
    void valida();
    void scritturaELettura();
    void sovrappostoNelFrattempo();
    void dateCambiate_data();
    void dateCambiate();
    void eliminazioneInUso();
    void eliminazioneContabile_data();
    void eliminazioneContabile();
};

// An empty message means that the year is accepted. The rows follow the order of the checks: each
// one gets past the checks of the rows before it and fails the next.
void TestEsercizioFiscale::valida_data()
{
    QTest::addColumn<QString>("anno");
    QTest::addColumn<QString>("inizio");
    QTest::addColumn<QString>("fine");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<QString>("campo");
    // The dates may be typed with a two-digit year or with no separators: both of these forms have
    // to be understood as days of 2006.
    QTest::newRow("buono") << "2006" << "1/1/06" << "31122006" << "" << "";
    QTest::newRow("codice mancante") << " " << "" << "" << "Codice mancante" << "Anno";
    // The final date is missing too, yet one message is expected: the checks stop at the first
    // failure.
    QTest::newRow("data iniziale mancante") << "2006" << "" << "" << "Data iniziale mancante" << "DataIni";
    QTest::newRow("data iniziale non corretta") << "2006" << "32/01/2006" << "" << "Data iniziale non corretta" << "DataIni";
    QTest::newRow("data finale mancante") << "2006" << "01/01/2006" << "" << "Data finale mancante" << "DataFin";
    // A well-formed date that is not in the calendar is refused as incorrect, not moved on into
    // March.
    QTest::newRow("data finale non corretta") << "2006" << "01/01/2006" << "31/02/2006" << "Data finale non corretta" << "DataFin";
    QTest::newRow("date invertite") << "2006" << "31/12/2006" << "01/01/2006" << "La data iniziale è successiva alla data finale"
                                    << "DataIni";
    // From 1 July to 31 December 2005 both years would be running. The message names the stored
    // year that is in the way, and the focus goes to the initial date.
    QTest::newRow("sovrapposto") << "2006" << "01/07/2005" << "30/06/2006"
                                 << "Le date di questo esercizio si sovrappongono a quelle dell'esercizio 2005" << "DataIni";
    // The dates lie in 2007, clear of the stored year, so the repeated code is the one thing left
    // to refuse.
    QTest::newRow("doppio") << "2005" << "01/01/2007" << "31/12/2007" << EsercizioFiscale::TestoCodiceDoppio() << "Anno";
}

void TestEsercizioFiscale::valida()
{
    QFETCH(QString, anno);
    QFETCH(QString, inizio);
    QFETCH(QString, fine);
    QFETCH(QString, messaggio);
    QFETCH(QString, campo);
    Ditta d;
    // Both kinds of year obey the same checks with the same texts, which works here because Ditta
    // stores the same 2005 in both tables.
    for (const char* tipo : {"C", "I"}) {
        DomandePolitica no(false);
        const Esiti e = Anno(QLatin1String(tipo), anno, inizio, fine).Valida(d.c(), no);
        // The whole list is compared, so a second message after the expected one would fail the
        // row as well.
        QCOMPARE(e.Messaggi(), messaggio.isEmpty() ? QStringList() : QStringList{messaggio});
        QCOMPARE(e.CampoFuoco(), campo);
    }
}

// Follows one VAT year through a first save, a change of code and dates, a second save and a
// reading back under the new code.
void TestEsercizioFiscale::scritturaELettura()
{
    Ditta d;
    EsercizioFiscale e = Anno(QStringLiteral("I"), QStringLiteral("2006"), QStringLiteral("1/1/06"), QStringLiteral("31122006"));
    QVERIFY(SalvaRecordSenzaDomande(e, d.c()));
    QCOMPARE(e.AnnoLetto(), 2006);
    // Saving also rewrites the record's own text: "1/1/06" has become "01/01/2006" in the object,
    // while the table holds the ISO form checked next.
    QCOMPARE((QStringList{e.DataIni, e.DataFin}), (QStringList{"01/01/2006", "31/12/2006"}));
    QCOMPARE(Db().Righe(QStringLiteral("SELECT DataIni, DataFin FROM EserciziIVA WHERE Anno = 2006")).first(),
             (QVariantList{"2006-01-01", "2006-12-31"}));
    // Its own dates do not overlap themselves; the code moves with the row.
    e.Anno = QStringLiteral("2016");
    // The new range, 1 January 2006 to 30 June 2007, covers the whole of the row as stored. The
    // record already says 2016, so it has to recognise its own row by the code it was last saved
    // with, 2006; otherwise it would be refused as overlapping itself.
    e.DataFin = QStringLiteral("30/06/2007");
    DomandePolitica no(false);
    QVERIFY(e.Valida(d.c(), no).Valido());
    QVERIFY(SalvaRecordSenzaDomande(e, d.c()));
    // Nothing may be left under the old code: the second save changes the existing row and does
    // not add another.
    QVERIFY(!EsercizioFiscale::Leggi(d.c(), {QStringLiteral("I"), 2006}));
    const auto letto = EsercizioFiscale::Leggi(d.c(), {QStringLiteral("I"), 2016});
    QVERIFY(letto);
    QCOMPARE(letto->DataFinLetta(), QDate(2007, 6, 30));
    // Still the one row put there by Ditta: saving a VAT year leaves the accounting table alone.
    QCOMPARE(Db().Valore(QStringLiteral("SELECT COUNT(*) FROM EserciziContabili")).toInt(), 1);
}

// Checked, then another user stores an overlapping year: the write gives up and keeps nothing.
void TestEsercizioFiscale::sovrappostoNelFrattempo()
{
    Ditta d;
    EsercizioFiscale e = Anno(QStringLiteral("C"), QStringLiteral("2006"), QStringLiteral("01/01/2006"), QStringLiteral("31/12/2006"));
    DomandePolitica no(false);
    QVERIFY(e.Valida(d.c(), no).Valido());
    // This year runs from 1 June 2006 to 31 May 2007 and shares June to December with the one just
    // checked. It must be inserted after Valida, since the test is about an overlap that the
    // earlier check could not see.
    datiprova::Inserisci(QStringLiteral("EserciziContabili"), {{QStringLiteral("Anno"), 2007},
                                                               {QStringLiteral("DataIni"), QStringLiteral("2006-06-01")},
                                                               {QStringLiteral("DataFin"), QStringLiteral("2007-05-31")}});
    QString rifiuto;
    // The refusal comes back as text in the result of Scrivi, not as an exception. The block then
    // calls Rinuncia, and that makes EseguiSenzaDomande return false.
    const bool scritto = modErroriCondivisione::EseguiSenzaDomande(Db(), [&](modErroriCondivisione::Scrittura& s) {
        rifiuto = e.Scrivi(s, d.c()).rifiuto;
        if (!rifiuto.isEmpty())
            s.Rinuncia();
    });
    QVERIFY(!scritto);
    QCOMPARE(rifiuto, QStringLiteral("Le date di questo esercizio si sovrappongono a quelle dell'esercizio 2007"));
    QCOMPARE(Db().Valore(QStringLiteral("SELECT COUNT(*) FROM EserciziContabili WHERE Anno = 2006")).toInt(), 0);
}

using Fuori = EsercizioFiscale::Fuori;

void TestEsercizioFiscale::dateCambiate_data()
{
    // Rows another user stored in 2005 (table, column, ISO date), the new dates of 2005, the
    // refusal (empty: the dates are kept) and the box it names.
    QTest::addColumn<QStringList>("righe");
    QTest::addColumn<QString>("inizio");
    QTest::addColumn<QString>("fine");
    QTest::addColumn<QString>("rifiuto");
    QTest::addColumn<QString>("campo");
    // The fields are separated by single spaces and dateCambiate splits on them, so none of the
    // three may contain a space.
    const QString dicembre = QStringLiteral("PrimanotaDocumenti DataRegistrazione 2005-12-15");
    QTest::newRow("vuoto, ristretto") << QStringList() << "01/01/2005" << "30/11/2005" << "" << "";
    // The new last day still belongs to the year: a registration of 30 November is inside a year
    // that ends on 30 November.
    QTest::newRow("registrazione rimasta dentro") << QStringList{QStringLiteral("PrimanotaDocumenti DataRegistrazione 2005-11-30")}
                                                  << "01/01/2005" << "30/11/2005" << "" << "";
    QTest::newRow("registrazione dopo la nuova fine")
        << QStringList{dicembre} << "01/01/2005" << "30/11/2005"
        << EsercizioFiscale::TestoDataLasciataFuori(Fuori::Registrazione, QDate(2005, 12, 15)) << "DataFin";
    // The year now starts on 2 January and loses its old first day. The refusal names the initial
    // date, because that is the limit that moved past the registration.
    QTest::newRow("registrazione prima del nuovo inizio")
        << QStringList{QStringLiteral("PrimanotaDocumenti DataRegistrazione 2005-01-01")} << "02/01/2005" << "31/12/2005"
        << EsercizioFiscale::TestoDataLasciataFuori(Fuori::Registrazione, QDate(2005, 1, 1)) << "DataIni";
    // With the end at 30 November, both 1 and 15 December fall out and 1 June stays in. The
    // message names 1 December, the earliest one left out, although 15 December is inserted first.
    QTest::newRow("la prima fuori")
        << QStringList{dicembre, QStringLiteral("PrimanotaDocumenti DataRegistrazione 2005-12-01"),
                       QStringLiteral("PrimanotaDocumenti DataRegistrazione 2005-06-01")}
        << "01/01/2005" << "30/11/2005" << EsercizioFiscale::TestoDataLasciataFuori(Fuori::Registrazione, QDate(2005, 12, 1)) << "DataFin";
    QTest::newRow("articolo") << QStringList{QStringLiteral("GiornaleTestata DataArticolo 2005-12-31")} << "01/01/2005" << "30/11/2005"
                              << EsercizioFiscale::TestoDataLasciataFuori(Fuori::Articolo, QDate(2005, 12, 31)) << "DataFin";
    // A journal article counts by its accrual date too, with a text of its own. The row fills in
    // that column alone, so the article date cannot be what causes the refusal.
    QTest::newRow("articolo di competenza") << QStringList{QStringLiteral("GiornaleTestata DataCompetenza 2005-12-31")} << "01/01/2005"
                                            << "30/11/2005"
                                            << EsercizioFiscale::TestoDataLasciataFuori(Fuori::Competenza, QDate(2005, 12, 31)) << "DataFin";
    QTest::newRow("allargato") << QStringList{dicembre} << "01/07/2004" << "30/06/2006" << "" << "";
    // Both limits move, but 15 December 2005 is within the new dates as well, so nothing is left
    // out.
    QTest::newRow("spostato oltre") << QStringList{dicembre} << "01/07/2005" << "30/06/2006" << "" << "";
    // 31 December 2004 was outside the year before the change. Only dates inside the old range and
    // outside the new one count as left out.
    QTest::newRow("registrazione fuori dalle vecchie date")
        << QStringList{QStringLiteral("PrimanotaDocumenti DataRegistrazione 2004-12-31")} << "01/01/2005" << "30/11/2005" << "" << "";
}

// The checks see what was registered; what another user registers after them is found inside
// the write, which then keeps nothing.
void TestEsercizioFiscale::dateCambiate()
{
    QFETCH(QStringList, righe);
    QFETCH(QString, inizio);
    QFETCH(QString, fine);
    QFETCH(QString, rifiuto);
    QFETCH(QString, campo);
    // Each row runs twice on a fresh firm: first with the entries stored before Valida, then with
    // the entries stored between Valida and Scrivi.
    for (const bool nelFrattempo : {false, true}) {
        Ditta d;
        auto e = EsercizioFiscale::Leggi(d.c(), {QStringLiteral("C"), 2005});
        QVERIFY(e);
        e->DataIni = inizio;
        e->DataFin = fine;
        const auto registra = [&] {
            for (const QString& riga : righe) {
                const QStringList parti = riga.split(u' ');
                datiprova::Inserisci(parti.at(0), {{parti.at(1), parti.at(2)}});
            }
        };
        if (!nelFrattempo)
            registra();
        DomandePolitica no(false);
        const Esiti esiti = e->Valida(d.c(), no);
        // The condition reads as (nelFrattempo or no refusal expected): in the second pass Valida
        // must find nothing, even in the rows that end in a refusal.
        QCOMPARE(esiti.Messaggi(), nelFrattempo || rifiuto.isEmpty() ? QStringList() : QStringList{rifiuto});
        // The box of the date that moved past it.
        QCOMPARE(esiti.CampoFuoco(), nelFrattempo ? QString() : campo);
        if (nelFrattempo)
            registra();
        EsercizioFiscale::Scritto scritto;
        // Unlike the overlap test, this block does not call Rinuncia itself. A false result
        // therefore shows that Scrivi gave up the write on its own, in the first pass as well,
        // where Valida had already objected.
        const bool scritta = modErroriCondivisione::EseguiSenzaDomande(
            Db(), [&](modErroriCondivisione::Scrittura& s) { scritto = e->Scrivi(s, d.c()); });
        QCOMPARE(scritta, rifiuto.isEmpty());
        QCOMPARE(scritto.rifiuto, rifiuto);
        // After a refusal the table must still hold the dates of Ditta, 1 January and 31 December
        // 2005; otherwise it holds the new ones.
        const QDate attesaIni = rifiuto.isEmpty() ? *modDate::ConvertiData(inizio) : QDate(2005, 1, 1);
        const QDate attesaFin = rifiuto.isEmpty() ? *modDate::ConvertiData(fine) : QDate(2005, 12, 31);
        QCOMPARE(Db().Righe(QStringLiteral("SELECT DataIni, DataFin FROM EserciziContabili WHERE Anno = 2005")).first(),
                 (QVariantList{attesaIni.toString(Qt::ISODate), attesaFin.toString(Qt::ISODate)}));
        // A VAT year's registrations are its own by their year, not by its dates.
        auto iva = EsercizioFiscale::Leggi(d.c(), {QStringLiteral("I"), 2005});
        QVERIFY(iva);
        iva->DataIni = inizio;
        iva->DataFin = fine;
        QVERIFY(SalvaRecordSenzaDomande(*iva, d.c()));
    }
}

void TestEsercizioFiscale::eliminazioneInUso()
{
    Ditta d;
    // One use of VAT credit recorded under 2005 is enough to keep the VAT year of that code.
    datiprova::Inserisci(QStringLiteral("UtilizziIVA"), {{QStringLiteral("Anno"), 2005},
                                                         {QStringLiteral("Data"), QStringLiteral("2005-02-15")},
                                                         {QStringLiteral("Importo"), 10000}});
    int errore = 0;
    try {
        // Here the refusal is an exception: the database error leaves EseguiSenzaDomande and is
        // recognised by its number, ErrRiferimento.
        modErroriCondivisione::EseguiSenzaDomande(
            Db(), [](modErroriCondivisione::Scrittura& s) { EsercizioFiscale::Elimina(s, {QStringLiteral("I"), 2005}); });
    } catch (const db::ErroreDb& e) {
        errore = e.numero();
    }
    QCOMPARE(errore, int(db::ErrRiferimento));
    QVERIFY(EsercizioFiscale::Leggi(d.c(), {QStringLiteral("I"), 2005}));
    // The accounting year of the same code is used by nothing.
    QVERIFY(modErroriCondivisione::EseguiSenzaDomande(
        Db(), [](modErroriCondivisione::Scrittura& s) { EsercizioFiscale::Elimina(s, {QStringLiteral("C"), 2005}); }));
    QVERIFY(!EsercizioFiscale::Leggi(d.c(), {QStringLiteral("C"), 2005}));
}

void TestEsercizioFiscale::eliminazioneContabile_data()
{
    // What another user stored in the tables before the delete, and whether the year 2005 stays.
    QTest::addColumn<QString>("tabella");
    QTest::addColumn<QString>("colonna");
    QTest::addColumn<QString>("data");
    QTest::addColumn<bool>("rifiutata");
    // With no table name the test skips the insert, so the year is deleted with nothing in its
    // dates.
    QTest::newRow("vuoto") << "" << "" << "" << false;
    QTest::newRow("registrazione") << "PrimanotaDocumenti" << "DataRegistrazione" << "2005-06-30" << true;
    // The first and last days of the year count as inside; the days just beyond them, 1 January
    // 2006 and 31 December 2004 in the rows below, do not hold it.
    QTest::newRow("registrazione del primo giorno") << "PrimanotaDocumenti" << "DataRegistrazione" << "2005-01-01" << true;
    QTest::newRow("registrazione dell'ultimo giorno") << "PrimanotaDocumenti" << "DataRegistrazione" << "2005-12-31" << true;
    QTest::newRow("registrazione dell'anno dopo") << "PrimanotaDocumenti" << "DataRegistrazione" << "2006-01-01" << false;
    QTest::newRow("articolo") << "GiornaleTestata" << "DataArticolo" << "2005-03-01" << true;
    QTest::newRow("articolo di competenza") << "GiornaleTestata" << "DataCompetenza" << "2005-12-31" << true;
    QTest::newRow("articolo dell'anno prima") << "GiornaleTestata" << "DataArticolo" << "2004-12-31" << false;
}

// An accounting year goes only when no registration or journal article falls in its dates.
void TestEsercizioFiscale::eliminazioneContabile()
{
    QFETCH(QString, tabella);
    QFETCH(QString, colonna);
    QFETCH(QString, data);
    QFETCH(bool, rifiutata);
    Ditta d;
    if (!tabella.isEmpty())
        datiprova::Inserisci(tabella, {{colonna, data}});
    int errore = 0;
    try {
        // If the delete is refused, the exception jumps over this check. It therefore applies to
        // the accepted rows, where the write must also report success.
        QVERIFY(modErroriCondivisione::EseguiSenzaDomande(
            Db(), [](modErroriCondivisione::Scrittura& s) { EsercizioFiscale::Elimina(s, {QStringLiteral("C"), 2005}); }));
    } catch (const db::ErroreDb& e) {
        errore = e.numero();
    }
    QCOMPARE(errore, rifiutata ? int(db::ErrRiferimento) : 0);
    // The year must still be there exactly when the delete was refused.
    QCOMPARE(bool(EsercizioFiscale::Leggi(d.c(), {QStringLiteral("C"), 2005})), rifiutata);
    // The VAT year of the same code is another matter.
    QVERIFY(EsercizioFiscale::Leggi(d.c(), {QStringLiteral("I"), 2005}));
}

// The macro supplies main. The .moc include after it is needed because a class with Q_OBJECT is
// defined in a source file, not in a header.
QTEST_MAIN(TestEsercizioFiscale)
#include "tst_EsercizioFiscale.moc"
