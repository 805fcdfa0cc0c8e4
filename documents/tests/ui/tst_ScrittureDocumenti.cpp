// The writes of a document from a window or a command: the save, the delete and the printed
// mark with the interactive write protocol and their messages.
#include <QtTest>

#include "DatiProva.h"
#include "Fixture.h"
#include "core/Contesto.h"
#include "core/modDatabase.h"
#include "core/modOpzioni.h"
#include "documents/tests/DocumentiDiProva.h"
#include "documents/ui/ScrittureDocumenti.h"

using namespace modDocumenti;
using namespace Contatori;
using namespace documentiprova;
using documenti::TipoDocumento;
using modErroriCondivisione::Scrittura;

// Lets the document kind travel as a Qt metatype, which the tipo column of ogniTipo_data and its
// QFETCH in ogniTipo rely on.
Q_DECLARE_METATYPE(TipoDocumento)

class TestScrittureDocumenti : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around every test function and every data row, so ogniTipo
    // starts afresh for each of its seven kinds. The tests count whole tables and expect numbering
    // to begin at 1, so they cannot share an archive.
    void init();
    void cleanup();

    void numeroPresoDaAltroUtente();
    void numeroDuplicato();
    void erroreInAzioniUpdate();
    void timbroAlMillesimo();
    void modificatoOEliminatoDaAltri();
    void cancella();
    void segnaStampatoUnaVolta();
    void segnaStampatoDueConnessioni();
    void segnaStampatoSottoScortaECiclo();
    // Qt Test pairs this with ogniTipo through the _data suffix; renaming one without the other
    // would leave ogniTipo without its rows.
    void ogniTipo_data();
    void ogniTipo();

private:
    // Plays the user as well: risposte holds the answers given to the next questions, and
    // mostrati, Testi and Ultimo give back the messages shown.
    std::unique_ptr<AmbienteTest> amb;
    qint64 cliente = 0;
};

void TestScrittureDocumenti::init() { ApriDitta(amb, cliente); }

void TestScrittureDocumenti::cleanup() { amb.reset(); }

void TestScrittureDocumenti::numeroPresoDaAltroUtente()
{
    // A second connection to the same file acts as the other user, so both sides see each other's
    // writes only through the database.
    db::Connessione altra(Db().File());
    // With the counter at 10 both connections propose 11, because asking for the next number does
    // not reserve it.
    ImpostaContatore(2026, TipoDocumento::Ddt, 10);
    // Both windows proposed 11.
    Documento primo = Nuovo(TipoDocumento::Ddt, ProssimoNumeroDdt(Db(), QStringLiteral("2026")), cliente);
    Documento secondo = Nuovo(TipoDocumento::Ddt, ProssimoNumeroDdt(altra, QStringLiteral("2026")), cliente);
    QCOMPARE(secondo.Numero, 11);
    Salva(primo);
    // By now 11 is stored, so this save moves the document on to 12 and updates both the object
    // and the counter. The renumbering is silent: no message may be shown.
    QVERIFY(ScrittureDocumenti::Salva(Contesto::Corrente(), altra, secondo));
    QCOMPARE(primo.Numero, 11);
    QCOMPARE(secondo.Numero, 12);
    QCOMPARE(Contatore(2026, TipoDocumento::Ddt).toInt(), 12);
    QVERIFY(amb->messaggi.mostrati.isEmpty());
    // A delivery note with a letter does not take the number.
    Documento conLettera = Nuovo(TipoDocumento::Ddt, 13, cliente);
    conLettera.LetteraDopoNumero = QStringLiteral("B");
    Salva(conLettera);
    Documento tredici = Nuovo(TipoDocumento::Ddt, 13, cliente);
    Salva(tredici);
    QCOMPARE(tredici.Numero, 13);
}

void TestScrittureDocumenti::numeroDuplicato()
{
    // The counter lags behind a document written by hand: the next number is taken too.
    Documento otto = Nuovo(TipoDocumento::OrdineFornitore, 8, cliente);
    Documento undici = Nuovo(TipoDocumento::OrdineFornitore, 11, cliente);
    Salva(otto);
    Salva(undici);
    ImpostaContatore(2026, TipoDocumento::OrdineFornitore, 10);
    Documento d = Nuovo(TipoDocumento::OrdineFornitore, 8, cliente);
    // Number 8 is taken, so the save tries the one after the counter, 10 + 1 = 11, which is taken
    // too. It then gives up with false instead of searching on to 12.
    QVERIFY(!ScrittureDocumenti::Salva(Contesto::Corrente(), Db(), d));
    QCOMPARE(amb->messaggi.Ultimo(),
             QStringLiteral("Un ordine fornitore con lo stesso numero è già presente in archivio: probabilmente è stato appena "
                            "inserito da un altro utente. E' necessario cambiare il numero o rinunciare alla registrazione dei dati."));
    // A refused save must leave no trace: the document still counts as new with id 0, the counter
    // stays at 10 and just the two earlier headers exist. The user can then change the number and
    // save again.
    QCOMPARE(d.IdDocumento, 0);
    QCOMPARE(Contatore(2026, TipoDocumento::OrdineFornitore).toInt(), 10);
    QCOMPARE(Conta(QStringLiteral("TestataOrdForn")), 2);
    // The result tells the caller which error was met: 1 for a reference error, 2 for a duplicate
    // key. The wording follows the gender of the kind, "Una fattura" against "Un documento
    // generico".
    QCOMPARE(ScrittureDocumenti::MessaggioNumeroDuplicato(db::ErrRiferimento, QString(), TipoDocumento::Fattura), 1);
    QCOMPARE(ScrittureDocumenti::MessaggioNumeroDuplicato(db::ErrChiaveDuplicata, QString(), TipoDocumento::Fattura), 2);
    QVERIFY(amb->messaggi.Ultimo().startsWith(QStringLiteral("Una fattura con lo stesso numero")));
    QCOMPARE(ScrittureDocumenti::MessaggioNumeroDuplicato(db::ErrChiaveDuplicata, QString(), TipoDocumento::DocGenerico), 2);
    QVERIFY(amb->messaggi.Ultimo().startsWith(QStringLiteral("Un documento generico con lo stesso numero")));
}

void TestScrittureDocumenti::erroreInAzioniUpdate()
{
    Documento d = Nuovo(TipoDocumento::Fattura, 1, cliente);
    qint32 visto = 0;
    // The further writes receive the id given to the new document and work through the same
    // Scrittura, so they stand or fall with it. This one writes first and throws afterwards, so
    // that there is something to undo on top of the document itself.
    const auto fallisce = [&](Scrittura& s, qint32 id) {
        visto = id;
        s.Esegui(QStringLiteral("UPDATE TestataBolle SET idFattura = ? WHERE IdDocumento = ?"), {id, 1});
        throw db::ErroreDb(db::ErrGenerico, QStringLiteral("guasto"));
    };
    // EseguiSenzaDomande lets the error reach the caller, so the state after the rollback can be
    // checked before the same failure is repeated through the shell.
    QVERIFY_THROWS_EXCEPTION(db::ErroreDb, modErroriCondivisione::EseguiSenzaDomande(Db(), [&](Scrittura& s) { d.Scrivi(s, Contesto::Corrente(), fallisce); }));
    // A positive id shows that the document had already been given its id when the failure came.
    // The zero counts below are therefore the effect of a rollback and not of a write that never
    // began.
    QVERIFY(visto > 0);
    QCOMPARE(Conta(QStringLiteral("TestataFatture")), 0);
    QCOMPARE(Conta(QStringLiteral("RigheFatture")), 0);
    QCOMPARE(Conta(QStringLiteral("ProgrDocumenti")), 0);
    // The object has to go back to id 0 along with the tables. With the lost id still set, the
    // later retry of this same object would pass for a change to a row that no longer exists.
    QCOMPARE(d.IdDocumento, 0);
    // Through the shell the error ends the program, after the rollback.
    QVERIFY_TERMINA(ScrittureDocumenti::Salva(Contesto::Corrente(), Db(), d, fallisce));
    QCOMPARE(Conta(QStringLiteral("TestataFatture")), 0);
    QCOMPARE(Conta(QStringLiteral("ProgrDocumenti")), 0);
    // The same document saved with working further writes.
    QVERIFY(ScrittureDocumenti::Salva(Contesto::Corrente(), Db(), d, [&](Scrittura&, qint32 id) { visto = id; }));
    // The retry works on the object that failed twice, and the id handed to the further writes is
    // the one the document keeps.
    QCOMPARE(visto, d.IdDocumento);
}

void TestScrittureDocumenti::timbroAlMillesimo()
{
    Documento d = Nuovo(TipoDocumento::Preventivo, 1, cliente);
    Salva(d);
    QCOMPARE(d.UltimaModifica.size(), 23);  // yyyy-mm-dd hh:mm:ss.zzz
    // Keeps the stamp of the first save, to be used as an outdated copy at the end of the test.
    Documento copia = *Documento::Leggi(Contesto::Corrente(), Db(), TipoDocumento::Preventivo, d.IdDocumento);
    // Saves within the same millisecond still change the stamp.
    QStringList timbri{d.UltimaModifica};
    // Five quick saves after the first give six stamps. If the stamp were just the clock reading,
    // two of them could be equal and a change by another user could go unnoticed.
    for (int i = 0; i < 5; ++i) {
        Salva(d);
        timbri << d.UltimaModifica;
    }
    // Comparing the stamps as text gives their order in time, because the layout has a fixed width
    // and runs from year down to millisecond.
    for (int i = 1; i < timbri.size(); ++i)
        QVERIFY2(timbri.at(i) > timbri.at(i - 1), qPrintable(timbri.join(u' ')));
    // A stamp stored ahead of the clock is still followed by a later one.
    Db().Esegui(QStringLiteral("UPDATE TestataPreventivi SET UltimaModifica = '2999-01-01 00:00:00.999'"));
    // The object must carry the same stamp as the row changed by hand, otherwise the save would be
    // refused as a change made by others.
    d.UltimaModifica = QStringLiteral("2999-01-01 00:00:00.999");
    Salva(d);
    // The new stamp is the stored one plus one millisecond, with the carry: 00.999 becomes 01.000.
    // The clock is far behind 2999 and cannot be used here.
    QCOMPARE(d.UltimaModifica, QStringLiteral("2999-01-01 00:00:01.000"));
    // The copy read before those saves is refused.
    QVERIFY(!ScrittureDocumenti::Salva(Contesto::Corrente(), Db(), copia));
    QCOMPARE(amb->messaggi.Ultimo(), TestoDatiModificati);
}

void TestScrittureDocumenti::modificatoOEliminatoDaAltri()
{
    db::Connessione altra(Db().File());
    Documento d = Nuovo(TipoDocumento::OrdineCliente, 1, cliente);
    Salva(d);
    Documento mio = *Documento::Leggi(Contesto::Corrente(), Db(), TipoDocumento::OrdineCliente, d.IdDocumento);
    Documento suo = *Documento::Leggi(Contesto::Corrente(), altra, TipoDocumento::OrdineCliente, d.IdDocumento);
    // The two users write different quantities, 99 and 1, so that the final read tells whose
    // version is in the archive.
    suo.Voci[0].Quantita = N(QStringLiteral("99"));
    QVERIFY(ScrittureDocumenti::Salva(Contesto::Corrente(), altra, suo));
    mio.Voci[0].Quantita = N(QStringLiteral("1"));
    try {
        // The write is tried twice: here without the shell, to see the error number, and then
        // through ScrittureDocumenti::Salva, to see the message that the user gets for it.
        modErroriCondivisione::EseguiSenzaDomande(Db(), [&](Scrittura& s) { mio.Scrivi(s, Contesto::Corrente()); });
        QFAIL("the stamp should differ");
    } catch (const db::ErroreDb& e) {
        QCOMPARE(e.numero(), int(db::ErrRecordModificato));
    }
    QVERIFY(!ScrittureDocumenti::Salva(Contesto::Corrente(), Db(), mio));
    QCOMPARE(amb->messaggi.Ultimo(), TestoDatiModificati);
    QCOMPARE(Documento::Leggi(Contesto::Corrente(), Db(), TipoDocumento::OrdineCliente, d.IdDocumento)->Voci.at(0).Quantita.cifre, decimale::Intero(99));

    modErroriCondivisione::EseguiSenzaDomande(altra, [&](Scrittura& s) { CancellaDocumento(s, TipoDocumento::OrdineCliente, d.IdDocumento); });
    // Taking over the other user's object also takes its up-to-date stamp. The stamp can no longer
    // be the cause of the refusal, so the error has to be the one for a missing row.
    mio = suo;
    try {
        modErroriCondivisione::EseguiSenzaDomande(Db(), [&](Scrittura& s) { mio.Scrivi(s, Contesto::Corrente()); });
        QFAIL("the document was deleted");
    } catch (const db::ErroreDb& e) {
        QCOMPARE(e.numero(), int(db::ErrRecordEliminato));
    }
}

void TestScrittureDocumenti::cancella()
{
    QList<Documento> doc;
    for (int n = 1; n <= 3; ++n) {
        doc << Nuovo(TipoDocumento::Preventivo, n, cliente);
        Salva(doc.last());
    }
    Documento altroAnno = Nuovo(TipoDocumento::Preventivo, 1, cliente, QDate(2025, 12, 1));
    Salva(altroAnno);
    datiprova::Inserisci(QStringLiteral("TestataOrdCli"), {{QStringLiteral("Numero"), 1},
                                                           {QStringLiteral("Anno"), 2026},
                                                           {QStringLiteral("IdClifor"), cliente},
                                                           {QStringLiteral("idBolla"), 77}});
    // Queues a Yes before the call, because Cancella asks its question first. The further
    // statements are optional and go through the same Scrittura as the deletion.
    auto cancella = [&](const Documento& d, const AltreIstruzioni& altre = {}) {
        amb->messaggi.risposte = {true};
        return ScrittureDocumenti::Cancella(Db(), QStringLiteral("Eliminare?"), QStringLiteral("In uso"), d.Tipo, d.IdDocumento, altre);
    };
    // The middle one: the counter stays at the highest left.
    QVERIFY(cancella(doc.at(1), [](Scrittura& s) { s.Esegui(QStringLiteral("UPDATE TestataOrdCli SET idBolla = NULL")); }));
    // Numbers 1 and 3 are left, so the counter is 3. Simply taking one off at each deletion would
    // give 2 and propose a number already in use.
    QCOMPARE(Contatore(2026, TipoDocumento::Preventivo).toInt(), 3);
    QVERIFY(Db().Valore(QStringLiteral("SELECT idBolla FROM TestataOrdCli")).isNull());
    // Four quotations with three lines each were saved; without one of them 9 lines are left.
    QCOMPARE(Conta(QStringLiteral("RighePreventivi")), 9);
    // The last one frees its number.
    QVERIFY(cancella(doc.at(2)));
    // Number 2 went earlier, so removing 3 brings the counter down to 1, the highest still
    // present, and the next proposal is 2.
    QCOMPARE(Contatore(2026, TipoDocumento::Preventivo).toInt(), 1);
    QCOMPARE(ProssimoNumeroPreventivo(Db(), QStringLiteral("2026")), 2);
    // No answered No: nothing happens.
    amb->messaggi.risposte = {false};
    QVERIFY(!ScrittureDocumenti::Cancella(Db(), QStringLiteral("Eliminare?"), QString(), TipoDocumento::Preventivo, doc.at(0).IdDocumento));
    QCOMPARE(Conta(QStringLiteral("TestataPreventivi")), 2);
    // The only one of the year: the counter goes to 0.
    QVERIFY(cancella(doc.at(0)));
    QCOMPARE(Contatore(2026, TipoDocumento::Preventivo).toInt(), 0);
    QCOMPARE(ProssimoNumeroPreventivo(Db(), QStringLiteral("2026")), 1);
    // Counters are kept by year: emptying 2026 must not touch the quotation of 2025, whose three
    // lines are the ones counted next.
    QCOMPARE(Contatore(2025, TipoDocumento::Preventivo).toInt(), 1);
    QCOMPARE(Conta(QStringLiteral("RighePreventivi")), 3);
    // A document still referred to is kept, with the message.
    Db().Esegui(QStringLiteral("CREATE TEMP TRIGGER rifiuta BEFORE DELETE ON TestataPreventivi "
                               "BEGIN SELECT RAISE(ABORT, 'BREVIX_RIFERIMENTO'); END"));
    // The trigger makes the deletion of the header fail as a reference from another table would.
    // The second text passed to Cancella is then shown, and the three lines must still be there,
    // whichever table is emptied first.
    QVERIFY(!cancella(altroAnno));
    QCOMPARE(amb->messaggi.Ultimo(), QStringLiteral("In uso"));
    QCOMPARE(Conta(QStringLiteral("RighePreventivi")), 3);
}

void TestScrittureDocumenti::segnaStampatoUnaVolta()
{
    Documento d = Nuovo(TipoDocumento::Fattura, 1, cliente);
    Salva(d);
    QVERIFY(ScrittureDocumenti::SegnaStampato(Contesto::Corrente(), Db(), TipoDocumento::Fattura, d.IdDocumento, d.Voci, true, 6));
    // Both articles start from 10. The invoice takes 2 of A and 1.5 of B, which leaves 8.0 and
    // 8.5.
    QCOMPARE(Giacenza(QStringLiteral("A")), 8.0);
    QCOMPARE(Giacenza(QStringLiteral("B")), 8.5);
    QCOMPARE(Db().Valore(QStringLiteral("SELECT Stampato FROM TestataFatture")).toString(), QStringLiteral("S"));
    const QList<QVariantList> g = Db().Righe(QStringLiteral("SELECT Codice, idCausale, NDocumento, DataDocumento, IdClifor, PrezzoNetto "
                                                            "FROM GiornaleMagazzino ORDER BY idGiornaleMagazzino"));
    // The document has three lines but leaves two movements, one for A and one for B. The movement
    // carries the reason passed in, here 6, and the number, date, client and net price of the
    // document.
    QCOMPARE(g.size(), 2);
    QCOMPARE(g.at(0).at(1).toInt(), 6);
    QCOMPARE(g.at(0).at(2).toString(), QStringLiteral("1"));
    QCOMPARE(g.at(0).at(3).toString(), QStringLiteral("2026-03-10"));
    QCOMPARE(g.at(0).at(4).toLongLong(), cliente);
    QCOMPARE(g.at(0).at(5).toDouble(), 10.0);
    // Printed again: nothing changes.
    bool sotto = true;
    // Both flags start as true, so finding them false afterwards proves that the call set them and
    // that they are not just leftovers.
    bool segnato = true;
    modErroriCondivisione::EseguiSenzaDomande(Db(), [&](Scrittura& s) {
        segnato = SegnaStampato(s, Contesto::Corrente(), TipoDocumento::Fattura, d.IdDocumento, d.Voci, true, 6, sotto);
    });
    QVERIFY(!segnato);
    QVERIFY(!sotto);
    QCOMPARE(Giacenza(QStringLiteral("A")), 8.0);
    QCOMPARE(Conta(QStringLiteral("GiornaleMagazzino")), 2);
    // Without unloading only the mark is set.
    Documento p = Nuovo(TipoDocumento::Preventivo, 1, cliente);
    Salva(p);
    // The lines and a reason are passed here too, but with the unload flag false they have no
    // effect on the stock.
    QVERIFY(ScrittureDocumenti::SegnaStampato(Contesto::Corrente(), Db(), TipoDocumento::Preventivo, p.IdDocumento, p.Voci, false, 3));
    QCOMPARE(Db().Valore(QStringLiteral("SELECT Stampato FROM TestataPreventivi")).toString(), QStringLiteral("S"));
    QCOMPARE(Giacenza(QStringLiteral("A")), 8.0);
}

void TestScrittureDocumenti::segnaStampatoDueConnessioni()
{
    db::Connessione altra(Db().File());
    Documento d = Nuovo(TipoDocumento::Ddt, 1, cliente);
    Salva(d);
    // Both users printed the document while it was not marked yet.
    const Documento mia = *Documento::Leggi(Contesto::Corrente(), Db(), TipoDocumento::Ddt, d.IdDocumento);
    const Documento sua = *Documento::Leggi(Contesto::Corrente(), altra, TipoDocumento::Ddt, d.IdDocumento);
    QVERIFY(!mia.Stampato && !sua.Stampato);
    // The other user marks first and unloads the goods. The second call still returns true, since
    // the document is marked as wanted, but it must look at the mark in the database and not at
    // the copy read earlier. Otherwise A would fall to 6 and there would be four movements.
    QVERIFY(ScrittureDocumenti::SegnaStampato(Contesto::Corrente(), altra, TipoDocumento::Ddt, sua.IdDocumento, sua.Voci, true, 3));
    QVERIFY(ScrittureDocumenti::SegnaStampato(Contesto::Corrente(), Db(), TipoDocumento::Ddt, mia.IdDocumento, mia.Voci, true, 3));
    QCOMPARE(Giacenza(QStringLiteral("A")), 8.0);
    QCOMPARE(Conta(QStringLiteral("GiornaleMagazzino")), 2);
}

void TestScrittureDocumenti::segnaStampatoSottoScortaECiclo()
{
    Documento d = Nuovo(TipoDocumento::Fattura, 1, cliente);
    d.Voci[0].Quantita = N(QStringLiteral("6"));
    // This code has no article behind it, so the unload meets a line it cannot carry out in the
    // middle of a print that must otherwise succeed.
    d.Voci << Riga(QStringLiteral("SPARITO"), QStringLiteral("1"));
    Salva(d);
    QVERIFY(ScrittureDocumenti::SegnaStampato(Contesto::Corrente(), Db(), TipoDocumento::Fattura, d.IdDocumento, d.Voci, true, 6));
    // The missing article is told; the others are unloaded; no warning with the option off.
    QCOMPARE(amb->messaggi.Testi(),
             QStringList{QStringLiteral("L'Articolo di codice SPARITO non è più presente in archivio: impossibile effettuarne lo scarico")});
    // 10 less the 6 set above leaves 4 of A. The line without an article does not stop the others
    // or the mark, and the result is still true.
    QCOMPARE(Giacenza(QStringLiteral("A")), 4.0);
    QCOMPARE(Giacenza(QStringLiteral("B")), 8.5);

    OpzioniProgramma.AvvertireSottoScorta = true;
    // This invoice takes the usual 2 of A, from 4 down to 2. The messages are cleared before
    // printing, so the last one can come only from this unload.
    Documento e = Nuovo(TipoDocumento::Fattura, 2, cliente);
    Salva(e);
    amb->messaggi.Pulisci();
    QVERIFY(ScrittureDocumenti::SegnaStampato(Contesto::Corrente(), Db(), TipoDocumento::Fattura, e.IdDocumento, e.Voci, true, 6));
    QCOMPARE(amb->messaggi.Ultimo(), TestoSottoScorta);

    // A bill of materials that holds itself: refused, nothing marked or moved.
    OpzioniProgramma.CriterioScaricoDistintaArticoli = QStringLiteral("S");
    // B is listed as a component of itself, so working out what to unload by components would have
    // no end.
    datiprova::Inserisci(QStringLiteral("DistinteMagazzino"),
                         {{QStringLiteral("CodPadre"), QStringLiteral("B")}, {QStringLiteral("CodFiglio"), QStringLiteral("B")},
                          {QStringLiteral("quantita"), 1}});
    Documento f = Nuovo(TipoDocumento::Fattura, 3, cliente);
    Salva(f);
    QVERIFY(!ScrittureDocumenti::SegnaStampato(Contesto::Corrente(), Db(), TipoDocumento::Fattura, f.IdDocumento, f.Voci, true, 6));
    QVERIFY(amb->messaggi.Ultimo().contains(QStringLiteral("contiene l'articolo stesso")));
    // A stays at the 2 left by the second invoice, although its line comes before the one for B:
    // the refusal undoes the whole print, mark included.
    QCOMPARE(Giacenza(QStringLiteral("A")), 2.0);
    QVERIFY(!Documento::Leggi(Contesto::Corrente(), Db(), TipoDocumento::Fattura, f.IdDocumento)->Stampato);
}

void TestScrittureDocumenti::ogniTipo_data()
{
    QTest::addColumn<TipoDocumento>("tipo");
    QTest::addColumn<bool>("scarica");
    QTest::addColumn<int>("causale");
    // Delivery notes by "Scaricare magazzino", invoices by "Criterio scarico fattura" 3 (always),
    // accompanying invoices from the list print; the other kinds are never unloaded by printing.
    QTest::newRow("P_") << TipoDocumento::Preventivo << false << 0;
    // The reason is 0 where nothing is unloaded; ogniTipo compares it only for the kinds with the
    // unload flag set.
    QTest::newRow("D1") << TipoDocumento::DocGenerico << false << 0;
    QTest::newRow("OC") << TipoDocumento::OrdineCliente << false << 0;
    QTest::newRow("OF") << TipoDocumento::OrdineFornitore << false << 0;
    QTest::newRow("B_") << TipoDocumento::Ddt << true << 3;
    QTest::newRow("F_") << TipoDocumento::Fattura << true << 6;
    QTest::newRow("FA") << TipoDocumento::FatturaAcc << true << 4;
}

void TestScrittureDocumenti::ogniTipo()
{
    QFETCH(TipoDocumento, tipo);
    QFETCH(bool, scarica);
    QFETCH(int, causale);
    const QString testata = documenti::TabellaTestata(tipo);
    const QString righe = documenti::TabellaRighe(tipo);
    const QString anno = QStringLiteral("2026");

    // Save: the first of the year, then one typed on a taken number, renumbered.
    Documento primo = Nuovo(tipo, Contatori::ProssimoNumero(Db(), 2026, documenti::Codice(tipo)), cliente);
    QVERIFY(ScrittureDocumenti::Salva(Contesto::Corrente(), Db(), primo));
    QCOMPARE(primo.Numero, 1);
    // Number 1 was just used. The one after the counter is 2 and is free, so the save succeeds
    // with it, unlike the case in numeroDuplicato.
    Documento secondo = Nuovo(tipo, 1, cliente);
    // Without its first line, the one for A, the document has two left. The line added further on
    // brings them back to three, now with 1 of A.
    secondo.Voci.removeFirst();
    QVERIFY(ScrittureDocumenti::Salva(Contesto::Corrente(), Db(), secondo));
    QCOMPARE(secondo.Numero, 2);
    QCOMPARE(Contatore(2026, tipo).toInt(), 2);

    // Change the second one.
    Documento l = *Documento::Leggi(Contesto::Corrente(), Db(), tipo, secondo.IdDocumento);
    l.Voci << Riga(QStringLiteral("A"), QStringLiteral("1"));
    QVERIFY(ScrittureDocumenti::Salva(Contesto::Corrente(), Db(), l));
    QCOMPARE(Db().Valore(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE idDocumento = ?").arg(righe), {l.IdDocumento}).toInt(), 3);

    // Print: marked once, unloaded as the kind says.
    const VociDocumento stampa = modRigheDocumento::LeggiVoci(Contesto::Corrente(), Db(), righe, l.IdDocumento, Codici::Codice(l.Moneta), QStringLiteral("N"));
    // Called twice in a row to show that the second print unloads nothing more: A goes from 10 to
    // 9 and B from 10 to 8.5, with two movements in total.
    QVERIFY(ScrittureDocumenti::SegnaStampato(Contesto::Corrente(), Db(), tipo, l.IdDocumento, stampa, scarica, causale));
    QVERIFY(ScrittureDocumenti::SegnaStampato(Contesto::Corrente(), Db(), tipo, l.IdDocumento, stampa, scarica, causale));
    QVERIFY(Documento::Leggi(Contesto::Corrente(), Db(), tipo, l.IdDocumento)->Stampato);
    QCOMPARE(Giacenza(QStringLiteral("A")), scarica ? 9.0 : 10.0);
    QCOMPARE(Giacenza(QStringLiteral("B")), scarica ? 8.5 : 10.0);
    QCOMPARE(Conta(QStringLiteral("GiornaleMagazzino")), scarica ? 2 : 0);
    // The lowest reason is read only when movements exist; on an empty table MIN would give null.
    if (scarica)
        QCOMPARE(Db().Valore(QStringLiteral("SELECT MIN(idCausale) FROM GiornaleMagazzino")).toInt(), causale);

    // Delete the last: the counter steps back; then the first: it goes to 0.
    amb->messaggi.risposte = {true, true};
    QVERIFY(ScrittureDocumenti::Cancella(Db(), QStringLiteral("?"), QString(), tipo, l.IdDocumento));
    QCOMPARE(Contatore(2026, tipo).toInt(), 1);
    QVERIFY(ScrittureDocumenti::Cancella(Db(), QStringLiteral("?"), QString(), tipo, primo.IdDocumento));
    QCOMPARE(Contatore(2026, tipo).toInt(), 0);
    QCOMPARE(Conta(testata), 0);
    QCOMPARE(Conta(righe), 0);
    // With the table empty again the numbering restarts from 1, as at the beginning of the test.
    QCOMPARE(Contatori::ProssimoNumero(Db(), 2026, documenti::Codice(tipo)), 1);
    Q_UNUSED(anno);
}

QTEST_GUILESS_MAIN(TestScrittureDocumenti)
#include "tst_ScrittureDocumenti.moc"
