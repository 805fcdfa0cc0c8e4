// Deleting documents: counters, the question chosen from the final prints, the registration of
// an invoice removed whole, the links other documents hold, and one unit for all of it.
#include <QtTest>

#include <QFile>

#include "DatiProva.h"
#include "DittaFatture.h"
#include "DomandeProva.h"
#include "core/Record.h"
#include "documents/EliminazioneDocumenti.h"

using namespace EliminazioneDocumenti;
using EsitoElimina = EliminazioneDocumenti::Esito;

// QTest::addColumn<TipoDocumento> and QFETCH carry the value in a QVariant, which needs the type
// declared to the meta-type system. The macro specialises a global template, so it stays outside
// the unnamed namespace below.
Q_DECLARE_METATYPE(TipoDocumento)

namespace {

// A test firm with scripted answers and a collector for notices. The helpers prepare documents and
// counters straight in the tables, then Comando runs the deletion as the program would. Each test
// builds its own, so nothing carries over from one data row to the next.
struct DittaElimina : Ditta {
    DomandeProva domande;
    Esiti esiti;

    // Invoices 1..n of 2024, each with its registration (VAT progressives 1..n).
    QList<qint32> Fatture(int n)
    {
        // Position k - 1 of the returned list holds the id of invoice k. The id is read after
        // Registra, because the document has none before it is stored.
        QList<qint32> id;
        for (int k = 1; k <= n; ++k) {
            Documento f = Fattura(k);
            Registra(f);
            id << f.IdDocumento;
        }
        return id;
    }
    qint32 Altro(TipoDocumento tipo, int anno, int numero, QVariantMap altri = {})
    {
        // The map is taken by value so these keys can be added to the caller's extra columns;
        // insert replaces an entry of the same name, so the four set here win. The counter is left
        // alone: tests that check it set it with ImpostaContatore.
        altri.insert(QStringLiteral("Anno"), anno);
        altri.insert(QStringLiteral("Numero"), numero);
        altri.insert(QStringLiteral("Data"), QStringLiteral("%1-02-01").arg(anno));
        altri.insert(QStringLiteral("IdClifor"), cliente);
        const qint32 id = qint32(datiprova::Inserisci(documenti::TabellaTestata(tipo), altri));
        // One row per document, so that after a deletion the rows table must count exactly as many
        // records as the header table.
        datiprova::Inserisci(documenti::TabellaRighe(tipo), {{QStringLiteral("IdDocumento"), id}, {QStringLiteral("NumeroRiga"), 1},
                                                             {QStringLiteral("Descrizione"), QStringLiteral("riga")}});
        return id;
    }
    void ImpostaContatore(int anno, const QString& tipo, int valore)
    {
        // The replace form lets a test set a counter whether or not the year already has a row for
        // that code.
        c().Esegui(QStringLiteral("INSERT OR REPLACE INTO ProgrDocumenti (Anno, TipoDocumento, Progressivo) VALUES (?, ?, ?)"),
                   {anno, tipo, valore});
    }
    QVariant ContatoreAnno(int anno, const QString& codice)
    {
        // Returned as a QVariant and not as a number, so that a caller can tell a counter row that
        // does not exist from one standing at 0.
        return Valore(QStringLiteral("SELECT Progressivo FROM ProgrDocumenti WHERE Anno = ? AND TipoDocumento = ?"), {anno, codice});
    }
    EsitoElimina Comando(TipoDocumento tipo, qint32 id, bool si = true)
    {
        // The list is replaced, not extended: an answer left unused by an earlier command cannot
        // answer a question of this one. One answer is enough because the deletion asks at most
        // one question.
        domande.risposte = {si};
        return EliminaDocumento(ctx, domande, esiti, tipo, id);
    }
};

}  // namespace

// QtTest calls each slot ending in _data first, then runs the slot of the same name once for each
// row it added. There is no init or cleanup slot; every test starts from a firm it creates itself.
class TestEliminazioneDocumenti : public QObject {
    Q_OBJECT

private slots:
    void contatoriFatture_data();
    void contatoriFatture();
    void contatoriAltriTipi_data();
    void contatoriAltriTipi();
    void domanda_data();
    void domanda();
    void fatturaSenzaOrfani();
    void legami_data();
    void legami();
    void guastoNonCambiaNulla();
    void noDirittiEProgrammaEsterno();
    void riferitoRifiutatoConAvviso_data();
    void riferitoRifiutatoConAvviso();
};

// Invoices 1, 2, 3 with VAT progressives 1, 2, 3: the counters after deleting one.
void TestEliminazioneDocumenti::contatoriFatture_data()
{
    QTest::addColumn<int>("elimina");           // 1-based
    QTest::addColumn<bool>("senzaContatore");   // the invoice counter row is missing
    QTest::addColumn<int>("annoIVASessione");   // the VAT year chosen at start
    // A QVariant column, so that the row without a counter can expect an empty value: deleting
    // must not create the counter row.
    QTest::addColumn<QVariant>("documento");    // F_ 2024 afterwards
    QTest::addColumn<int>("iva2024");           // IVA_VEND 2024 afterwards
    // Deleting 3, the last, takes both counters from 3 to 2. Deleting 2 in the next row leaves 3
    // in use, so both counters stay at 3 and the gap remains.
    QTest::newRow("ultima") << 3 << false << 2024 << QVariant(2) << 2;
    QTest::newRow("in mezzo") << 2 << false << 2024 << QVariant(3) << 3;
    QTest::newRow("contatore mancante") << 3 << true << 2024 << QVariant() << 2;
    // The chosen VAT year is 2025, whose counter also stands at 3: only 2024 steps back.
    QTest::newRow("altro anno IVA") << 3 << false << 2025 << QVariant(2) << 2;
}

void TestEliminazioneDocumenti::contatoriFatture()
{
    QFETCH(int, elimina);
    QFETCH(bool, senzaContatore);
    QFETCH(int, annoIVASessione);
    QFETCH(QVariant, documento);
    QFETCH(int, iva2024);
    DittaElimina d;
    const QList<qint32> id = d.Fatture(3);
    // Checks the starting point: without a VAT counter at 3 the values expected after the deletion
    // would prove nothing.
    QCOMPARE(d.Contatore(QStringLiteral("IVA_VEND")).toInt(), 3);
    if (senzaContatore)
        d.c().Esegui(QStringLiteral("DELETE FROM ProgrDocumenti WHERE TipoDocumento = 'F_'"));
    // 2025 gets the same value as 2024 on purpose. If the deletion stepped back the counter of the
    // session's VAT year and not that of the registration, this one would drop to 2 and the check
    // on 2025 below would catch it.
    d.ImpostaContatore(2025, QStringLiteral("IVA_VEND"), 3);
    // Changed only now, after the three invoices have been registered with their 2024
    // progressives.
    d.ctx.Sessione.AnnoIVA = annoIVASessione;
    QCOMPARE(d.Comando(TipoDocumento::Fattura, id.at(elimina - 1)), EsitoElimina::Eliminato);
    QCOMPARE(d.ContatoreAnno(2024, QStringLiteral("F_")), documento);
    QCOMPARE(d.ContatoreAnno(2024, QStringLiteral("IVA_VEND")).toInt(), iva2024);
    QCOMPARE(d.ContatoreAnno(2025, QStringLiteral("IVA_VEND")).toInt(), 3);
    // Three invoices less one: the header and its registration must both be gone, and those of the
    // other two must both remain.
    QCOMPARE(d.Conta(QStringLiteral("TestataFatture")), 2);
    QCOMPARE(d.Conta(QStringLiteral("PrimanotaDocumenti")), 2);
    // The next invoice takes the number and progressive given back.
    if (elimina == 3 && !senzaContatore && annoIVASessione == 2024) {
        // Runs for the row "ultima" alone. With "in mezzo" number 3 is still taken, and the other
        // two rows lack the document counter or work in another VAT year.
        Documento nuova = d.Fattura(3);
        d.Registra(nuova);
        QCOMPARE(d.ContatoreAnno(2024, QStringLiteral("F_")).toInt(), 3);
        QCOMPARE(d.Valore(QStringLiteral("SELECT progrIVA FROM PrimanotaDocumenti WHERE IdDocumento = ?"), {nuova.IdDocumento}).toInt(), 3);
    }
}

// The other kinds: the counter becomes the highest number left in the year.
void TestEliminazioneDocumenti::contatoriAltriTipi_data()
{
    QTest::addColumn<TipoDocumento>("tipo");
    QTest::addColumn<QList<int>>("numeri");     // of 2024
    QTest::addColumn<QList<int>>("eliminati");  // in this order
    QTest::addColumn<int>("contatore");
    // The order matters. Deleting 2 first leaves the counter at 3, then deleting 3 must bring it
    // to 1, the highest number left; simply subtracting one would stop at 2.
    QTest::newRow("d.d.t. ultima dopo una in mezzo") << TipoDocumento::Ddt << QList<int>{1, 2, 3} << QList<int>{2, 3} << 1;
    // With no document left in the year there is no highest number, and the counter is expected at
    // 0.
    QTest::newRow("d.d.t. unica dell'anno") << TipoDocumento::Ddt << QList<int>{1} << QList<int>{1} << 0;
    QTest::newRow("preventivo in mezzo") << TipoDocumento::Preventivo << QList<int>{1, 2, 3} << QList<int>{2} << 3;
    QTest::newRow("ordine fornitore ultimo") << TipoDocumento::OrdineFornitore << QList<int>{1, 2} << QList<int>{2} << 1;
}

void TestEliminazioneDocumenti::contatoriAltriTipi()
{
    QFETCH(TipoDocumento, tipo);
    QFETCH(QList<int>, numeri);
    QFETCH(QList<int>, eliminati);
    QFETCH(int, contatore);
    DittaElimina d;
    // Keyed by document number, so that the list of deletions can name documents by number
    // whatever ids the database gave them.
    QMap<int, qint32> id;
    for (int n : numeri)
        id.insert(n, d.Altro(tipo, 2024, n));
    // The lists of numbers are in ascending order, so the last one is the counter a year of normal
    // numbering would have reached.
    d.ImpostaContatore(2024, documenti::Codice(tipo), numeri.last());
    // A counter of the same kind in another year, with a value no 2024 document has; it must still
    // be 7 at the end.
    d.ImpostaContatore(2023, documenti::Codice(tipo), 7);
    for (int n : eliminati)
        QCOMPARE(d.Comando(tipo, id.value(n)), EsitoElimina::Eliminato);
    QCOMPARE(d.ContatoreAnno(2024, documenti::Codice(tipo)).toInt(), contatore);
    QCOMPARE(d.ContatoreAnno(2023, documenti::Codice(tipo)).toInt(), 7);
    // In the first data row 3 documents less 2 deletions leave 1 header, and the check that
    // follows wants 1 row as well, since Altro gives each document one row.
    QCOMPARE(d.Conta(documenti::TabellaTestata(tipo)), int(numeri.size() - eliminati.size()));
    QCOMPARE(d.Valore(QStringLiteral("SELECT COUNT(*) FROM %1").arg(documenti::TabellaRighe(tipo))).toInt(),
             int(numeri.size() - eliminati.size()));
}

// The question from the registration date and the last final prints of the chosen years.
void TestEliminazioneDocumenti::domanda_data()
{
    QTest::addColumn<QDate>("giornale");
    QTest::addColumn<QDate>("registro");
    QTest::addColumn<bool>("registrata");
    QTest::addColumn<QString>("attesa");
    // The three dates lie before, on and after 15 March 2024, the registration date set in the
    // test. A print dated the same day counts as covering the registration; one of the day before
    // does not.
    const QDate prima(2024, 3, 14), stessa(2024, 3, 15), dopo(2024, 6, 30);
    QTest::newRow("entrambi") << dopo << stessa << true
                              << "Per questa fattura sono già stati stampati in via definitiva sia il libro giornale che il registro "
                                 "I.V.A.: sei sicuro di volerla eliminare?";
    QTest::newRow("solo registro") << prima << dopo << true
                                   << "Per questa fattura è già stato stampato in via definitiva il registro I.V.A.: sei sicuro di "
                                      "volerla eliminare?";
    // A null QDate means no final print of the register. It must not count as a print, so the
    // question names only the journal.
    QTest::newRow("solo giornale") << stessa << QDate() << true
                                   << "Per questa fattura è già stato stampato in via definitiva il libro giornale: sei sicuro di "
                                      "volerla eliminare?";
    QTest::newRow("nessuno") << prima << prima << true << "Sei sicuro di voler eliminare questa fattura?";
    // Both prints are later than the registration date, yet no registration is linked to the
    // invoice, so there is no date to compare and the plain question is expected.
    QTest::newRow("senza registrazione") << dopo << dopo << false << "Sei sicuro di voler eliminare questa fattura?";
}

void TestEliminazioneDocumenti::domanda()
{
    QFETCH(QDate, giornale);
    QFETCH(QDate, registro);
    QFETCH(bool, registrata);
    QFETCH(QString, attesa);
    DittaElimina d;
    const qint32 id = d.Fatture(1).first();
    // No WHERE is needed, as the firm has a single registration. The fixed date is what the print
    // dates of the data rows are measured against.
    d.c().Esegui(QStringLiteral("UPDATE PrimanotaDocumenti SET DataRegistrazione = '2024-03-15'"));
    // Cuts the link and keeps the registration row, so the deletion finds no registration for this
    // invoice although the table is not empty.
    if (!registrata)
        d.c().Esegui(QStringLiteral("UPDATE PrimanotaDocumenti SET IdDocumento = NULL"));
    d.ctx.Sessione.UltimaStampaGiornale = giornale;
    d.ctx.Sessione.UltimaStampaVendite = registro;
    // Taken after all the preparation above, so that the comparison at the end sees only what the
    // command did.
    const auto stato = d.Istantanea();
    // No: nothing changes.
    QCOMPARE(d.Comando(TipoDocumento::Fattura, id, false), EsitoElimina::NonEliminato);
    // Comparing the whole list also proves that exactly one question was asked.
    QCOMPARE(d.domande.chieste, QStringList{attesa});
    QCOMPARE(d.Istantanea(), stato);
}

// The registration goes whole with the invoice: no VAT row, due date, journal article or row
// is left without its registration, and the other invoice keeps all of its own.
void TestEliminazioneDocumenti::fatturaSenzaOrfani()
{
    DittaElimina d;
    const QList<qint32> id = d.Fatture(2);
    // The table name goes in with arg because SQL parameters can stand for values, not for names.
    // The query counts rows whose registration no longer exists.
    const QString perRegistrazione = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE idPrimanota NOT IN (SELECT idPrimanota FROM PrimanotaDocumenti)");
    const int iva = d.Conta(QStringLiteral("PrimanotaIVA")), scadenze = d.Conta(QStringLiteral("PrimanotaMovimenti")),
              articoli = d.Conta(QStringLiteral("GiornaleTestata")), righe = d.Conta(QStringLiteral("GiornaleRighe"));
    // Guards the checks below: with no VAT rows, due dates or journal rows to begin with, counting
    // orphans would give 0 whatever the deletion did.
    QVERIFY(iva > 0 && scadenze > 0 && articoli == 2 && righe > 0);
    QCOMPARE(d.Comando(TipoDocumento::Fattura, id.first()), EsitoElimina::Eliminato);
    for (const char* t : {"PrimanotaIVA", "PrimanotaMovimenti", "GiornaleTestata"})
        QCOMPARE(d.Valore(perRegistrazione.arg(QLatin1String(t))).toInt(), 0);
    // Journal rows hang from their article by idTestata and not from the registration, so they
    // need a query of their own.
    QCOMPARE(d.Valore(QStringLiteral("SELECT COUNT(*) FROM GiornaleRighe WHERE idTestata NOT IN (SELECT idTestata FROM GiornaleTestata)"))
                 .toInt(),
             0);
    // The two invoices are built alike, so each owns half of the rows. Finding exactly half shows
    // that the second invoice lost nothing, which a count of orphans alone would not reveal.
    QCOMPARE(d.Conta(QStringLiteral("PrimanotaIVA")), iva / 2);
    QCOMPARE(d.Conta(QStringLiteral("PrimanotaMovimenti")), scadenze / 2);
    QCOMPARE(d.Conta(QStringLiteral("GiornaleTestata")), 1);
    QCOMPARE(d.Conta(QStringLiteral("GiornaleRighe")), righe / 2);
    QCOMPARE(d.Valore(QStringLiteral("SELECT COUNT(*) FROM RigheFatture WHERE IdDocumento = ?"), {id.first()}).toInt(), 0);
}

// The links other documents hold to the deleted one are cleared; other links stay.
void TestEliminazioneDocumenti::legami_data()
{
    QTest::addColumn<TipoDocumento>("tipo");
    QTest::addColumn<QStringList>("puliti");  // table.column holding the deleted document, cleared
    QTest::addColumn<QStringList>("tenuti");  // table.column holding it, kept
    // TestataBolle.idFattAcc holds the same number but points to an accompanying invoice, a
    // different kind with ids of its own, so it must survive. The next row tests the reverse.
    QTest::newRow("fattura") << TipoDocumento::Fattura
                             << QStringList{"TestataBolle.idFattura", "TestataPreventivi.idFattura", "TestataOrdCli.idFattura"}
                             << QStringList{"TestataDocGen1.idFattura", "TestataBolle.idFattAcc"};
    QTest::newRow("fattura accompagnatoria") << TipoDocumento::FatturaAcc << QStringList{"TestataBolle.idFattAcc"}
                                             << QStringList{"TestataBolle.idFattura"};
    QTest::newRow("d.d.t.") << TipoDocumento::Ddt << QStringList{"TestataPreventivi.idBolla", "TestataOrdCli.idBolla"}
                            << QStringList{"TestataDocGen1.idBolla"};
    // Nothing is to be cleared for this kind: its id, found in columns that refer to invoices or
    // delivery notes, is only a coincidence of numbers.
    QTest::newRow("preventivo") << TipoDocumento::Preventivo << QStringList{}
                                << QStringList{"TestataBolle.idFattura", "TestataOrdCli.idBolla"};
}

void TestEliminazioneDocumenti::legami()
{
    QFETCH(TipoDocumento, tipo);
    QFETCH(QStringList, puliti);
    QFETCH(QStringList, tenuti);
    DittaElimina d;
    // An invoice is created together with its registration; the other kinds need only a header and
    // a row.
    const qint32 id = tipo == TipoDocumento::Fattura ? d.Fatture(1).first() : d.Altro(tipo, 2024, 1);
    // Keyed by "table.column" and not by table, because TestataBolle can appear twice in a data
    // row and each link gets a document of its own.
    QMap<QString, qint32> righe;
    for (const QString& l : puliti + tenuti) {
        const QStringList p = l.split(QLatin1Char('.'));
        // Finds the kind whose header table is named in the link. Whatever is not one of the first
        // three tables falls to "D1", so a new table in the data needs a branch here.
        const TipoDocumento t = documenti::TipoDaCodice(p.at(0) == u"TestataBolle"        ? QStringLiteral("B_")
                                                        : p.at(0) == u"TestataPreventivi" ? QStringLiteral("P_")
                                                        : p.at(0) == u"TestataOrdCli"     ? QStringLiteral("OC")
                                                                                          : QStringLiteral("D1"))
                                    ->tipo;
        // Year 2023 and numbers from 10 upwards (10, 11, 12 and so on) keep the holders apart from
        // each other and from the document to delete, which is number 1 of 2024.
        righe.insert(l, d.Altro(t, 2023, 10 + int(righe.size()), {{p.at(1), id}}));
    }
    QCOMPARE(d.Comando(tipo, id), EsitoElimina::Eliminato);
    for (const QString& l : puliti + tenuti) {
        const QStringList p = l.split(QLatin1Char('.'));
        const QVariant v = d.Valore(QStringLiteral("SELECT %1 FROM %2 WHERE IdDocumento = ?").arg(p.at(1), p.at(0)), {righe.value(l)});
        // A cleared link must be Null, not 0. The link's name is passed as the message because
        // inside the loop the line alone would not tell which one failed.
        QVERIFY2(puliti.contains(l) ? v.isNull() : v.toInt() == id, qPrintable(l));
    }
}

// A unit that fails after the deletion leaves every table as it was.
void TestEliminazioneDocumenti::guastoNonCambiaNulla()
{
    DittaElimina d;
    const QList<qint32> id = d.Fatture(2);
    // Gives the invoice a link to clear, so the failed unit has that change to undo too, besides
    // the rows and the counters.
    d.Altro(TipoDocumento::Ddt, 2024, 1, {{QStringLiteral("idFattura"), id.last()}});
    const auto stato = d.Istantanea();
    try {
        // Elimina works inside the Scrittura it is given, without asking anything. That lets the
        // test add a failing statement to the same unit after the deletion has done its work.
        modErroriCondivisione::EseguiSenzaDomande(d.c(), [&](Scrittura& s) {
            EliminazioneDocumenti::Elimina(s, d.ctx, TipoDocumento::Fattura, id.last());
            // VAT code 22 already exists, so the insert breaks the key and the exception leaves
            // the lambda.
            s.Esegui(QStringLiteral("INSERT INTO TabellaIVA (idTabIVA, Descrizione) VALUES (22, 'doppione')"));
        });
        // QFAIL returns from the function it stands in, so it must be out here: inside the lambda
        // it would only end the lambda.
        QFAIL("the unit should have failed");
    } catch (const db::ErroreDb&) {
    }
    QCOMPARE(d.Istantanea(), stato);
}

// Without the right nothing is asked or deleted; delivery notes with the external delete
// program are handed to it: nothing asked, nothing deleted here.
void TestEliminazioneDocumenti::noDirittiEProgrammaEsterno()
{
    DittaElimina d;
    const qint32 bolla = d.Altro(TipoDocumento::Ddt, 2024, 1);
    const QString programma = d.amb.ProgrammaFile(QStringLiteral("elimina.sh"));
    {
        // The script does nothing and succeeds, so a delivery note still present afterwards shows
        // that the engine left the work to the program. The file is closed before use because a
        // system may refuse to run a program still open for writing.
        QFile f(programma);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nexit 0\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    d.ctx.Programmi.ProgrammaEliminazioneDdt = programma;
    QCOMPARE(d.Comando(TipoDocumento::Ddt, bolla), EsitoElimina::Esterno);
    QVERIFY(d.domande.chieste.isEmpty());
    QCOMPARE(d.Conta(QStringLiteral("TestataBolle")), 1);
    QVERIFY(d.amb.messaggi.Testi().isEmpty());
    // Without this the second half would go to the external program again and not reach the check
    // of the rights.
    d.ctx.Programmi.ProgrammaEliminazioneDdt.clear();
    d.ctx.Opzioni.ControlloAccessi = true;
    UtenteProgramma u;
    u.Utente = QStringLiteral("MARIO");
    d.ctx.Utente = u;
    QCOMPARE(d.Comando(TipoDocumento::Ddt, bolla), EsitoElimina::NonEliminato);
    QVERIFY(d.domande.chieste.isEmpty());
    // Must come before constLast, which requires a list that is not empty.
    QVERIFY(!d.esiti.Messaggi().isEmpty());
    QVERIFY(d.esiti.Messaggi().constLast().contains(QStringLiteral("non ha il permesso")));
    QVERIFY(d.amb.messaggi.mostrati.isEmpty());
    QCOMPARE(d.Conta(QStringLiteral("TestataBolle")), 1);
}

void TestEliminazioneDocumenti::riferitoRifiutatoConAvviso_data()
{
    QTest::addColumn<TipoDocumento>("tipo");
    QTest::addColumn<QString>("avviso");
    QTest::newRow("bolla") << TipoDocumento::Ddt << "Impossibile eliminare questo documento di trasporto.";
    QTest::newRow("preventivo") << TipoDocumento::Preventivo << "Impossibile eliminare questo preventivo.";
}

// A document other rows still refer to stays, and the refusal comes back as a notice for the
// window to show: the engine shows nothing itself.
void TestEliminazioneDocumenti::riferitoRifiutatoConAvviso()
{
    QFETCH(TipoDocumento, tipo);
    QFETCH(QString, avviso);
    DittaElimina d;
    const qint32 id = d.Altro(tipo, 2024, 1);
    const QString testata = TipiDocumento::Di(tipo).Testata();
    // The trigger makes the database refuse the header's deletion, as a rule on references would.
    // The notice expected below is the engine's own sentence, not the raw text raised here.
    d.c().Esegui(QStringLiteral("CREATE TRIGGER ProvaRiferito BEFORE DELETE ON %1 "
                                "BEGIN SELECT RAISE(ABORT, 'BREVIX_RIFERIMENTO Altro.id'); END").arg(testata));
    // Comando answers yes, so the outcome can only come from the refusal and not from the user
    // declining.
    QCOMPARE(d.Comando(tipo, id), EsitoElimina::NonEliminato);
    QCOMPARE(d.esiti.Messaggi(), QStringList{avviso});
    QVERIFY(d.amb.messaggi.Testi().isEmpty());
    QCOMPARE(d.Conta(testata), 1);
}

// The class with Q_OBJECT is declared in this .cpp, so its moc output has to be included here,
// after the class.
QTEST_MAIN(TestEliminazioneDocumenti)
#include "tst_EliminazioneDocumenti.moc"
