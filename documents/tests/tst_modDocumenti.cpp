/*
 * Tests the document records against a test database: the slots build records with Nuovo, store
 * them with Salva, then check them through Documento::Leggi or plain SQL on Db(). The numbering
 * tests cover the counters in ProgrDocumenti, down to two threads saving invoices at once. The
 * others cover validation, the mapping between header columns and members, links changed behind a
 * record, totals and currency conversion. Most expectations sit in the _data tables. Tests count
 * rows and query tables without a filter, so they rely on init giving each run its own firm and
 * customer.
 */
#include <QtTest>
#include <QThread>

#include "Fixture.h"
#include "core/Contesto.h"
#include "core/modDatabase.h"
#include "core/modFileIni.h"
#include "core/modOpzioni.h"
#include "core/RifiutoOperazione.h"
#include "core/Schema.h"
#include "core/TipiDocumento.h"
#include "documents/modDocumenti.h"
#include "DatiProva.h"
#include "documents/tests/DocumentiDiProva.h"

using namespace modDocumenti;
using namespace Contatori;
using documenti::TipoDocumento;
using modErroriCondivisione::Scrittura;

using namespace documentiprova;

namespace {

// One own column of the kinds' tables: the member it belongs to, a value of its own, and that
// value as the column stores it.
struct ColonnaDiProva {
    // Points to a string literal, so it stays valid however often the list is copied.
    const char* colonna;
    // Writes the test value into the member; uguale compares the same member with the same value.
    std::function<void(Documento&)> imposta;
    std::function<bool(const Documento&)> uguale;
    // Differs from the member's value where the column has its own form: true is stored as S,
    // false as N, a date as the text 2026-03-12.
    QVariant memorizzato;
};

// Builds both closures from one accessor. The accessor is a generic lambda returning auto&, so it
// accepts a Documento& for the assignment and a const Documento& for the comparison. Accessor and
// value are captured by copy, because the closures outlive this call.
template <class Accesso, class V>
ColonnaDiProva Colonna(const char* colonna, Accesso membro, V valore, const QVariant& memorizzato)
{
    return {colonna, [membro, valore](Documento& d) { membro(d) = valore; },
            [membro, valore](const Documento& d) { return membro(d) == valore; }, memorizzato};
}

// The two ids come from the caller because they belong to rows of the current test database. The
// order of the entries does not depend on them, so an index taken from one call finds the same
// column in another.
const QList<ColonnaDiProva>& ColonneDiProva(qint64 destinazione, qint64 vettore)
{
    using O = std::optional<qint32>;
    // Static so that the returned reference outlives the call. Each call refills the list, so a
    // reference kept from an earlier call sees the newer ids.
    static QList<ColonnaDiProva> c;
    // Each value must differ from what a new record holds, or colonneProprie stops at its first
    // check. That is why StampaPrezzi is an optional holding false, stored as N, and not an empty
    // one. The links use 901 to 904, so that two swapped columns show up as a wrong number.
    c = {
        Colonna("Note1", [](auto& d) -> auto& { return d.Note.Note1; }, QStringLiteral("nota uno"), QStringLiteral("nota uno")),
        Colonna("Note2", [](auto& d) -> auto& { return d.Note.Note2; }, QStringLiteral("nota due"), QStringLiteral("nota due")),
        Colonna("Note3", [](auto& d) -> auto& { return d.Note.Note3; }, QStringLiteral("nota tre"), QStringLiteral("nota tre")),
        Colonna("StampaNote", [](auto& d) -> auto& { return d.Note.StampaNote; }, true, QStringLiteral("S")),
        Colonna("ConsegnaPrevista", [](auto& d) -> auto& { return d.Offerta.ConsegnaPrevista; }, QStringLiteral("entro maggio"),
                QStringLiteral("entro maggio")),
        Colonna("ValiditaOfferta", [](auto& d) -> auto& { return d.Offerta.ValiditaOfferta; }, QStringLiteral("30 giorni"),
                QStringLiteral("30 giorni")),
        Colonna("idDestinazione", [](auto& d) -> auto& { return d.Trasporto.idDestinazione; }, O(qint32(destinazione)),
                destinazione),
        Colonna("Causale", [](auto& d) -> auto& { return d.Trasporto.Causale; }, QStringLiteral("RESO"), QStringLiteral("RESO")),
        Colonna("Peso", [](auto& d) -> auto& { return d.Trasporto.Peso; }, 12.5, 12.5),
        Colonna("NColli", [](auto& d) -> auto& { return d.Trasporto.NColli; }, qint32(7), 7),
        Colonna("AspBeni", [](auto& d) -> auto& { return d.Trasporto.AspBeni; }, QStringLiteral("SCATOLE"), QStringLiteral("SCATOLE")),
        Colonna("DataPart", [](auto& d) -> auto& { return d.Trasporto.DataPart; }, QDate(2026, 3, 12), QStringLiteral("2026-03-12")),
        Colonna("OraPart", [](auto& d) -> auto& { return d.Trasporto.OraPart; }, QStringLiteral("08:30"), QStringLiteral("08:30")),
        Colonna("idVettore1", [](auto& d) -> auto& { return d.Trasporto.idVettore1; }, O(qint32(vettore)), vettore),
        Colonna("Vettore1", [](auto& d) -> auto& { return d.Trasporto.Vettore1; }, QStringLiteral("PRIMO"), QStringLiteral("PRIMO")),
        Colonna("Vettore2", [](auto& d) -> auto& { return d.Trasporto.Vettore2; }, QStringLiteral("SECONDO"), QStringLiteral("SECONDO")),
        Colonna("ACura", [](auto& d) -> auto& { return d.Trasporto.ACura; }, QStringLiteral("V"), QStringLiteral("V")),
        Colonna("Porto", [](auto& d) -> auto& { return d.Trasporto.Porto; }, QStringLiteral("FRANCO"), QStringLiteral("FRANCO")),
        Colonna("FatturareDDT", [](auto& d) -> auto& { return d.Bolla.FatturareDDT; }, true, QStringLiteral("S")),
        Colonna("UMPeso", [](auto& d) -> auto& { return d.Bolla.UMPeso; }, QStringLiteral("kg"), QStringLiteral("kg")),
        Colonna("DestinazioneInBolla", [](auto& d) -> auto& { return d.Bolla.DestinazioneInBolla; }, true, QStringLiteral("S")),
        Colonna("DDT_RagioneSociale1", [](auto& d) -> auto& { return d.Bolla.Indirizzo.RagioneSociale1; }, QStringLiteral("CANTIERE"),
                QStringLiteral("CANTIERE")),
        Colonna("DDT_RagioneSociale2", [](auto& d) -> auto& { return d.Bolla.Indirizzo.RagioneSociale2; }, QStringLiteral("NORD"),
                QStringLiteral("NORD")),
        Colonna("DDT_Indirizzo", [](auto& d) -> auto& { return d.Bolla.Indirizzo.Indirizzo; }, QStringLiteral("VIA UNO 1"),
                QStringLiteral("VIA UNO 1")),
        Colonna("DDT_Indirizzo2", [](auto& d) -> auto& { return d.Bolla.Indirizzo.Indirizzo2; }, QStringLiteral("SCALA B"),
                QStringLiteral("SCALA B")),
        Colonna("DDT_cap", [](auto& d) -> auto& { return d.Bolla.Indirizzo.Cap; }, QStringLiteral("40100"), QStringLiteral("40100")),
        Colonna("DDT_Citta", [](auto& d) -> auto& { return d.Bolla.Indirizzo.Citta; }, QStringLiteral("BOLOGNA"), QStringLiteral("BOLOGNA")),
        Colonna("DDT_Provincia", [](auto& d) -> auto& { return d.Bolla.Indirizzo.Provincia; }, QStringLiteral("BO"), QStringLiteral("BO")),
        Colonna("StampaPrezzi", [](auto& d) -> auto& { return d.Bolla.StampaPrezzi; }, std::optional<bool>(false), QStringLiteral("N")),
        Colonna("Evaso", [](auto& d) -> auto& { return d.Ordine.Evaso; }, true, QStringLiteral("S")),
        Colonna("DataEvasione", [](auto& d) -> auto& { return d.Ordine.DataEvasione; }, QDate(2026, 3, 20), QStringLiteral("2026-03-20")),
        Colonna("IgnoraBolleFatture", [](auto& d) -> auto& { return d.Ordine.IgnoraBolleFatture; }, true, QStringLiteral("S")),
        Colonna("idFattura", [](auto& d) -> auto& { return d.Stato.idFattura; }, O(901), 901),
        Colonna("idFattAcc", [](auto& d) -> auto& { return d.Stato.idFattAcc; }, O(902), 902),
        Colonna("idBolla", [](auto& d) -> auto& { return d.Stato.idBolla; }, O(903), 903),
        Colonna("idOrdCli", [](auto& d) -> auto& { return d.Stato.idOrdCli; }, O(904), 904),
        Colonna("Impegnato", [](auto& d) -> auto& { return d.Stato.Impegnato; }, true, QStringLiteral("S")),
        Colonna("Caricato", [](auto& d) -> auto& { return d.Stato.Caricato; }, true, QStringLiteral("S")),
        Colonna("Scaricato", [](auto& d) -> auto& { return d.Stato.Scaricato; }, true, QStringLiteral("S")),
    };
    return c;
}

}  // namespace

// Needed for addColumn and QFETCH to carry the enum in a QVariant. It has to stand at global
// scope, before the first use of the type in a table.
Q_DECLARE_METATYPE(TipoDocumento)

class TestDocumenti : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds the private slots by name. It runs init and cleanup around each test, and
    // around each row of a table, while a slot ending in _data fills the table of its namesake and
    // runs before init.
    void init();
    void cleanup();

    void contatori_data();
    void contatori();
    void prossimiNumeri();
    void dueConnessioniInsieme();
    void leggiEModifica();
    void calcoloRegistrato_data();
    void calcoloRegistrato();
    void valida_data();
    void valida();
    void campiDelTipo();
    void colonneProprie_data();
    void colonneProprie();
    void statoLasciatoComeLetto();
    void totali_data();
    void totali();
    void inMonetaDocumento_data();
    void inMonetaDocumento();

private:
    // Owns the environment of the current run; it is empty between cleanup and the next init,
    // which includes the time when the _data slots run.
    std::unique_ptr<AmbienteTest> amb;
    // Id of the customer given to the records; init sets it again for each run.
    qint64 cliente = 0;
};

// Fills both members. A fresh firm for each row is what lets the tests expect the first number to
// be 1.
void TestDocumenti::init() { ApriDitta(amb, cliente); }

// Runs after a failed row too, since a failing QCOMPARE just returns from the test slot, so
// nothing of one row reaches the next.
void TestDocumenti::cleanup() { amb.reset(); }

// A typed number above the counter is kept and the counter moves up to it: 10 and 15 give 15 and
// 15. A free number below is kept and the counter stays: 10 and 7 give 7 and 10. A number already
// taken is replaced by the one after the counter: 10 and 8 give 11 and 11.
void TestDocumenti::contatori_data()
{
    QTest::addColumn<int>("contatore");  // -1: no row
    // The number the record carries before the save.
    QTest::addColumn<int>("digitato");
    // Numbers of invoices stored beforehand in the same year.
    QTest::addColumn<QList<int>>("esistenti");
    QTest::addColumn<int>("numero");
    // The counter expected after the save, which differs from the number when a free lower one was
    // used.
    QTest::addColumn<int>("dopo");
    QTest::newRow("primo dell'anno") << -1 << 1 << QList<int>{} << 1 << 1;
    QTest::newRow("primo, digitato 5") << -1 << 5 << QList<int>{} << 5 << 5;
    QTest::newRow("il successivo") << 10 << 11 << QList<int>{10} << 11 << 11;
    QTest::newRow("oltre il contatore") << 10 << 15 << QList<int>{10} << 15 << 15;
    QTest::newRow("libero sotto") << 10 << 7 << QList<int>{8, 10} << 7 << 10;
    QTest::newRow("occupato sotto") << 10 << 8 << QList<int>{8, 10} << 11 << 11;
    // The typed number is the counter itself and belongs to a stored invoice, so the save takes
    // 11.
    QTest::newRow("uguale al contatore") << 10 << 10 << QList<int>{10} << 11 << 11;
    QTest::newRow("contatore indietro") << 3 << 2 << QList<int>{2, 3} << 4 << 4;
}

// Sets up the stored invoices and the counter separately, saves one more invoice, then checks the
// number in the record, in the table and in the counter.
void TestDocumenti::contatori()
{
    QFETCH(int, contatore);
    QFETCH(int, digitato);
    QFETCH(QList<int>, esistenti);
    QFETCH(int, numero);
    QFETCH(int, dopo);
    for (int n : esistenti) {
        Documento e = Nuovo(TipoDocumento::Fattura, n, cliente);
        Salva(e);
    }
    // The saves above have moved the counter themselves. It is wiped so that the row's own value,
    // or no counter at all for -1, is the starting point.
    Db().Esegui(QStringLiteral("DELETE FROM ProgrDocumenti"));
    if (contatore >= 0)
        ImpostaContatore(2026, TipoDocumento::Fattura, contatore);
    Documento d = Nuovo(TipoDocumento::Fattura, digitato, cliente);
    Salva(d);
    // Salva leaves the assigned number in the record, which may not be the typed one: in the row
    // with 8 taken, d.Numero goes from 8 to 11.
    QCOMPARE(d.Numero, numero);
    QCOMPARE(Contatore(2026, TipoDocumento::Fattura).toInt(), dopo);
    // The proposal for the next invoice follows the counter, not the number just saved: after
    // saving 7 under a counter of 10 it is 11.
    QCOMPARE(ProssimoNumeroFattura(Db(), QStringLiteral("2026")), dopo + 1);
    QCOMPARE(Db().Valore(QStringLiteral("SELECT Numero FROM TestataFatture WHERE IdDocumento = ?"), {d.IdDocumento}).toInt(), numero);
    // Other years and kinds are untouched.
    QVERIFY(Contatore(2025, TipoDocumento::Fattura).isNull());
    QVERIFY(Contatore(2026, TipoDocumento::FatturaAcc).isNull());
}

// Gives each kind a different counter, so that a function reading another kind's row returns a
// visibly wrong number.
void TestDocumenti::prossimiNumeri()
{
    // With no counter stored yet, numbering starts from 1.
    QCOMPARE(ProssimoNumeroPreventivo(Db(), QStringLiteral("2026")), 1);
    ImpostaContatore(2026, TipoDocumento::Preventivo, 4);
    ImpostaContatore(2026, TipoDocumento::DocGenerico, 5);
    ImpostaContatore(2026, TipoDocumento::OrdineCliente, 6);
    ImpostaContatore(2026, TipoDocumento::OrdineFornitore, 7);
    ImpostaContatore(2026, TipoDocumento::Ddt, 8);
    ImpostaContatore(2026, TipoDocumento::FatturaAcc, 9);
    QCOMPARE(ProssimoNumeroPreventivo(Db(), QStringLiteral("2026")), 5);
    // The year arrives as text, and blanks around it do not matter: the counter 5 of 2026 is still
    // found and gives 6.
    QCOMPARE(ProssimoNumeroDocGenerico(Db(), QStringLiteral(" 2026 ")), 6);
    QCOMPARE(ProssimoNumeroOrdineCliente(Db(), QStringLiteral("2026")), 7);
    QCOMPARE(ProssimoNumeroOrdineFornitore(Db(), QStringLiteral("2026")), 8);
    QCOMPARE(ProssimoNumeroDdt(Db(), QStringLiteral("2026")), 9);
    QCOMPARE(ProssimoNumeroFatturaAcc(Db(), QStringLiteral("2026")), 10);
    // Invoices have no counter here, so the answer is 1 although six other kinds have one for the
    // same year.
    QCOMPARE(ProssimoNumeroFattura(Db(), QStringLiteral("2026")), 1);
    QCOMPARE(ProssimoNumeroDdt(Db(), QStringLiteral("2025")), 1);
    // Text that is no year is not an error: the proposal falls back to 1.
    QCOMPARE(ProssimoNumeroDdt(Db(), QStringLiteral("anno")), 1);

    // Register 1 uses the bare code and register 2 appends its number. The rows inserted below
    // follow this naming.
    QCOMPARE(CodiceRegistroIva(QStringLiteral("IVA_VEND"), 1), QStringLiteral("IVA_VEND"));
    QCOMPARE(CodiceRegistroIva(QStringLiteral("IVA_VEND"), 2), QStringLiteral("IVA_VEND2"));
    Db().Esegui(QStringLiteral("INSERT INTO ProgrDocumenti VALUES (2026, 'IVA_VEND2', 41), (2026, 'IVA_ACQ', 3), "
                               "(2026, 'IVA_CORR3', 8), (2026, 'STA_GIORN', 120)"));
    QCOMPARE(ProssimoProgressivoIvaVendite(Db(), 2026, 2), 42);
    // Register 1 looks for IVA_VEND, which has no row, and starts from 1; the 41 stored under
    // IVA_VEND2 does not count for it.
    QCOMPARE(ProssimoProgressivoIvaVendite(Db(), 2026, 1), 1);
    QCOMPARE(ProssimoProgressivoIvaAcquisti(Db(), 2026, 1), 4);
    QCOMPARE(ProssimoProgressivoCorrispettivi(Db(), 2026, 3), 9);
    QCOMPARE(ProssimoProgressivoGiornale(Db(), 2026), 121);
}

// Two threads, each with its own connection to the same file, save 15 invoices each. Whatever the
// interleaving, the numbers must come out as 1 to 30 with no gap and no duplicate.
void TestDocumenti::dueConnessioniInsieme()
{
    // The path is taken while the database is still open, since the next call closes it.
    const QString file = Db().File();
    modDatabase::ChiudiDatabase();
    constexpr int perConnessione = 15;
    // One slot for each thread, indexed by quale. Neither thread touches the other's slot, so no
    // lock is needed.
    QList<int> numeri[2];
    QString errori[2];
    // Body of both threads: open a connection, then save the invoices one at a time, repeating
    // whatever meets a lock.
    auto lavoro = [&](int quale) {
        // An exception leaving a thread's function would end the whole program. Database errors
        // are therefore kept as text and compared by the main thread.
        try {
            // Opening reads the file too, and may meet the other connection's commit.
            std::unique_ptr<db::Connessione> aperta;
            while (!aperta) {
                try {
                    aperta = std::make_unique<db::Connessione>(file);
                } catch (const db::ErroreDb& e) {
                    // Just a lock is worth another attempt; any other error goes on to the outer
                    // catch and ends this thread's work.
                    if (e.numero() != db::ErrBloccato)
                        throw;
                    QThread::yieldCurrentThread();
                }
            }
            db::Connessione& c = *aperta;
            for (int i = 0; i < perConnessione; ++i) {
                // Each attempt starts again from the proposal, so after a lock the record is built
                // anew with a number read from the current counter.
                for (;;) {
                    try {
                        // The number is proposed before the unit, as a window does.
                        Documento d =
                            Nuovo(TipoDocumento::Fattura, ProssimoNumero(c, 2026, QStringLiteral("F_")), cliente);
                        // Receives the number really assigned. It may differ from the proposed one
                        // if the other thread saved in between.
                        DocumentoScritto scritto;
                        modErroriCondivisione::EseguiSenzaDomande(c, [&](Scrittura& s) { scritto = d.Scrivi(s, Contesto::Corrente()); });
                        // Reached once the unit has returned without throwing, so an attempt that
                        // failed leaves no number in the list.
                        numeri[quale] << scritto.Numero;
                        break;
                    } catch (const db::ErroreDb& e) {
                        // Both codes mean that the other connection was in the way: one for a
                        // plain lock, the other for a save that stayed blocked.
                        if (e.numero() != db::ErrBloccato && e.numero() != db::ErrSalvataggioBloccato)
                            throw;
                        QThread::yieldCurrentThread();
                    }
                }
            }
        } catch (const db::ErroreDb& e) {
            errori[quale] = e.descrizione();
        }
    };
    // The automatic lock waits only yield here: the two threads meet often.
    const modErroriCondivisione::FunzionePausa prima = modErroriCondivisione::ImpostaPausa([](int) { QThread::yieldCurrentThread(); });
    std::unique_ptr<QThread> t0(QThread::create(lavoro, 0));
    std::unique_ptr<QThread> t1(QThread::create(lavoro, 1));
    t0->start();
    t1->start();
    // Waits at most two minutes for each thread, so that a deadlock becomes a failed test and not
    // a hang.
    QVERIFY(t0->wait(120000));
    QVERIFY(t1->wait(120000));
    modErroriCondivisione::ImpostaPausa(prima);
    QCOMPARE(errori[0], QString());
    QCOMPARE(errori[1], QString());
    // Both threads have ended, so their lists can be read without synchronisation. Sorting removes
    // the interleaving, which changes from run to run.
    QList<int> tutti = numeri[0] + numeri[1];
    std::sort(tutti.begin(), tutti.end());
    QList<int> attesi;
    for (int i = 1; i <= 2 * perConnessione; ++i)
        attesi << i;
    QCOMPARE(tutti, attesi);
    // Contatore and Conta below need the shared database, closed at the start of the test.
    QVERIFY(modDatabase::ApriDatabase());
    QCOMPARE(Contatore(2026, TipoDocumento::Fattura).toInt(), 2 * perConnessione);
    // Each record from Nuovo has three rows: 30 invoices make 90, so no repeated attempt left rows
    // behind.
    QCOMPARE(Conta(QStringLiteral("RigheFatture")), 2 * perConnessione * 3);
}

// Saves an invoice in lire for a firm in euro, reads it back, then saves it again with another
// number and one row fewer.
void TestDocumenti::leggiEModifica()
{
    OpzioniProgramma.MonetaDefault = QStringLiteral("E");
    Documento d = Nuovo(TipoDocumento::Fattura, 5, cliente);
    d.Moneta = Moneta::Lire;
    // At 1936,27 lire for one euro this price is exactly 10 euro, so the stored value can be
    // compared without rounding.
    d.Voci[0].Prezzo = N(QStringLiteral("19362,7"));
    d.PrezziUnitariIVACompresa = true;
    d.TipoCalcoloImportoRighe = 0;
    Salva(d);
    std::optional<Documento> l = Documento::Leggi(Contesto::Corrente(), Db(), TipoDocumento::Fattura, d.IdDocumento);
    QVERIFY(l);
    QCOMPARE(l->Numero, 5);
    // The record remembers the year it was read with, apart from its date, which may be changed
    // later.
    QCOMPARE(l->AnnoLetto, qint16(2026));
    QCOMPARE(l->Data, QDate(2026, 3, 10));
    QCOMPARE(l->Moneta, Moneta::Lire);
    QVERIFY(l->PrezziUnitariIVACompresa);
    QVERIFY(!l->DescrizioneEstesa);
    QCOMPARE(l->TipoCalcoloImportoRighe, 0);
    QCOMPARE(l->UltimaModifica, d.UltimaModifica);
    // The rows come back in the document's currency, equal to those saved, although the table
    // holds them in the firm's.
    QCOMPARE(l->Voci, d.Voci);
    // 19362,7 lire divided by 1936,27: the column stores euro.
    QCOMPARE(Db().Valore(QStringLiteral("SELECT Prezzo FROM RigheFatture WHERE NumeroRiga = 1")).toDouble(), 10.0);

    // A change keeps the counter even with another number.
    l->Numero = 50;
    l->Voci.removeLast();
    Salva(*l);
    QCOMPARE(Contatore(2026, TipoDocumento::Fattura).toInt(), 5);
    // The second save leaves two rows of the three, so the removed one does not linger in the
    // table.
    QCOMPARE(Conta(QStringLiteral("RigheFatture")), 2);
    // An unknown id gives an empty optional, not an exception.
    QVERIFY(!Documento::Leggi(Contesto::Corrente(), Db(), TipoDocumento::Fattura, 999));
}

// Accepts 0, 1 and Null, which reads as 1. Other values are refused with a message that names the
// document and quotes the stored value.
void TestDocumenti::calcoloRegistrato_data()
{
    QTest::addColumn<TipoDocumento>("tipo");
    QTest::addColumn<QVariant>("memorizzato");  // TipoCalcoloImportoRighe as the header stores it
    QTest::addColumn<int>("letto");             // -1: the document is refused
    QTest::addColumn<QString>("rifiuto");
    // Builds the whole expected text, so that the test also pins the article and noun of the kind,
    // the number, the year and the value.
    const auto rifiuto = [](const char* documento, const char* valore) {
        return QStringLiteral("Impossibile aprire ") + QString::fromUtf8(documento)
               + QStringLiteral(": il tipo di calcolo degli importi delle righe registrato (\"") + QString::fromUtf8(valore)
               + QStringLiteral("\") non è né 0 né 1.");
    };
    const TipoDocumento f = TipoDocumento::Fattura;
    QTest::newRow("0") << f << QVariant(0) << 0 << QString();
    QTest::newRow("1") << f << QVariant(1) << 1 << QString();
    QTest::newRow("Null: 1") << f << QVariant() << 1 << QString();
    QTest::newRow("2") << f << QVariant(2) << -1 << rifiuto("la fattura n. 5 del 2026", "2");
    QTest::newRow("-1") << f << QVariant(-1) << -1 << rifiuto("la fattura n. 5 del 2026", "-1");
    // The value is quoted with a point, 1.5, and is not cut down to 1, which would have been
    // accepted.
    QTest::newRow("1,5 memorizzato come REAL") << f << QVariant(1.5) << -1 << rifiuto("la fattura n. 5 del 2026", "1.5");
    QTest::newRow("testo") << f << QVariant(QStringLiteral("X")) << -1 << rifiuto("la fattura n. 5 del 2026", "X");
    QTest::newRow("preventivo") << TipoDocumento::Preventivo << QVariant(7) << -1 << rifiuto("il preventivo n. 5 del 2026", "7");
}

// Saves a normal document, overwrites the stored value by SQL, then reads it. A row ends either in
// the comparison after the read or in the catch.
void TestDocumenti::calcoloRegistrato()
{
    QFETCH(TipoDocumento, tipo);
    QFETCH(QVariant, memorizzato);
    QFETCH(int, letto);
    QFETCH(QString, rifiuto);
    Documento d = Nuovo(tipo, 5, cliente);
    Salva(d);
    // The value is bound as a parameter, so the empty QVariant is stored as Null and the others
    // keep their own type.
    Db().Esegui(QStringLiteral("UPDATE %1 SET TipoCalcoloImportoRighe = ? WHERE IdDocumento = ?").arg(documenti::TabellaTestata(tipo)),
                {memorizzato, d.IdDocumento});
    try {
        const std::optional<Documento> l = Documento::Leggi(Contesto::Corrente(), Db(), tipo, d.IdDocumento);
        QVERIFY(l);
        QCOMPARE(l->TipoCalcoloImportoRighe, letto);
    } catch (const RifiutoOperazione& e) {
        // Checks accepted values as well: their expected text is empty, so an unexpected refusal
        // fails here.
        QCOMPARE(e.Messaggio(), rifiuto);
        return;
    }
    // Needed for the row with -1. If that value were read and not refused, the comparison above
    // would find -1 equal to -1 and pass.
    QVERIFY2(letto >= 0, "the stored value was not refused");
}

// Each caso names one change made to an otherwise valid transport document. An empty message means
// that the record must pass.
void TestDocumenti::valida_data()
{
    QTest::addColumn<QString>("caso");
    // The answers to give, in order, to the questions asked during validation.
    QTest::addColumn<QList<bool>>("risposte");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<QString>("campo");
    QTest::newRow("valido") << "valido" << QList<bool>{} << QString() << QString();
    QTest::newRow("data") << "data" << QList<bool>{} << "Data non corretta" << "Data";
    QTest::newRow("anno cambiato") << "anno" << QList<bool>{} << "Impossibile variare la data D.d.T. al di fuori dell'anno originario"
                                   << "Data";
    QTest::newRow("numero") << "numero" << QList<bool>{} << "Numero mancante" << "Numero";
    QTest::newRow("cliente") << "cliente" << QList<bool>{} << "Destinatario mancante" << "IdClifor";
    QTest::newRow("senza righe") << "righe" << QList<bool>{} << "Non sono state memorizzate righe per questo documento di trasporto"
                                 << "Voci";
    QTest::newRow("numero registrato") << "registrato" << QList<bool>{} << "Numero già registrato" << "Numero";
    // Answering no turns the question itself into the error, attached to the date. Answering yes
    // lets the same record pass, as the next row expects.
    QTest::newRow("conflitto, no") << "conflitto" << QList<bool>{false}
                                   << "Il numero e la data di questo d.d.t. sono in conflitto tra loro. Sei sicuro di voler proseguire?"
                                   << "Data";
    QTest::newRow("conflitto, si") << "conflitto" << QList<bool>{true} << QString() << QString();
}

void TestDocumenti::valida()
{
    QFETCH(QString, caso);
    QFETCH(QList<bool>, risposte);
    QFETCH(QString, messaggio);
    QFETCH(QString, campo);
    // The stored neighbour for the checks: number 5 of 5 May. It serves the repeated number, the
    // conflict of dates and the change of year.
    Documento cinque = Nuovo(TipoDocumento::Ddt, 5, cliente, QDate(2026, 5, 5));
    Salva(cinque);
    // Number 6 of 1 June follows number 5 in both number and date, so it is valid until one of the
    // branches below changes it.
    Documento d = Nuovo(TipoDocumento::Ddt, 6, cliente, QDate(2026, 6, 1));
    // The case righe leaves one blank row, which counts as no rows. The case conflitto dates
    // number 6 on 1 April, before number 5 of 5 May. The case anno needs a record read from the
    // table, since the original year comes from there.
    if (caso == u"data")
        d.Data = QDate(1899, 12, 31);
    else if (caso == u"anno")
        d = *Documento::Leggi(Contesto::Corrente(), Db(), TipoDocumento::Ddt, cinque.IdDocumento), d.Data = QDate(2027, 1, 1);
    else if (caso == u"numero")
        d.Numero = 0;
    else if (caso == u"cliente")
        d.IdClifor.reset();
    else if (caso == u"righe")
        d.Voci = {RigaDocumento{}};
    else if (caso == u"registrato")
        d.Numero = 5;
    else if (caso == u"conflitto")
        d.Data = QDate(2026, 4, 1);
    QList<QString> chieste;
    // Stands in for the user: it notes each question and answers from the list. It holds
    // references, so both lists must outlive it.
    struct Copione : Domande {
        QList<QString>& chieste;
        QList<bool>& risposte;
        Copione(QList<QString>& c, QList<bool>& r) : chieste(c), risposte(r) {}
        bool Chiedi(const QString& domanda) override
        {
            chieste << domanda;
            // With no answers left it says no, so a question the row did not foresee counts as
            // refused.
            return risposte.isEmpty() ? false : risposte.takeFirst();
        }
    } copione(chieste, risposte);
    const Esiti e = d.Valida(Db(), copione);
    QCOMPARE(e.Valido(), messaggio.isEmpty());
    if (!messaggio.isEmpty()) {
        // The first error is the one compared, so the order in which Valida reports matters if a
        // record breaks several rules.
        QCOMPARE(e.Elenco().first().messaggio, messaggio);
        QCOMPARE(e.Elenco().first().campo, campo);
    }
    // A question is expected in the conflict case and in no other, including those that end in an
    // error.
    QCOMPARE(chieste.isEmpty(), caso != u"conflitto");
    if (caso == u"valido")
        QCOMPARE(d.Voci.size(), 3);
}

// Checks members that belong to the invoice, then a transport document with a member of its own.
void TestDocumenti::campiDelTipo()
{
    Documento d = Nuovo(TipoDocumento::Fattura, 1, cliente);
    d.Fattura.NotaAccredito = true;
    d.Fattura.ScontoAbituale = 12.5;
    d.Importi.ImportoTotale = Importo::DaUnita(100);
    // DaTesto returns an optional; the literal is a valid amount, so it can be dereferenced
    // directly.
    d.Fattura.SpeseBanca = *Importo::DaTesto(u"2,35");
    d.Fattura.ABI = QStringLiteral("03069");
    Salva(d);
    const Documento l = *Documento::Leggi(Contesto::Corrente(), Db(), TipoDocumento::Fattura, d.IdDocumento);
    QVERIFY(l.Fattura.NotaAccredito);
    QCOMPARE(l.Fattura.ScontoAbituale, 12.5);
    QCOMPARE(l.Importi.ImportoTotale, Importo::DaUnita(100));
    QCOMPARE(l.Fattura.SpeseBanca, *Importo::DaTesto(u"2,35"));
    QCOMPARE(l.Fattura.ABI, QStringLiteral("03069"));
    // The credit note flag is stored as the letter N in TipoDocumento. No filter is needed, as
    // this is the one invoice in the table.
    QCOMPARE(Db().Valore(QStringLiteral("SELECT TipoDocumento FROM TestataFatture")).toString(), QStringLiteral("N"));
    // A kind without amounts writes none of them.
    Documento bolla = Nuovo(TipoDocumento::Ddt, 1, cliente);
    bolla.Trasporto.Causale = QStringLiteral("Vendita");
    Salva(bolla);
    QCOMPARE(Documento::Leggi(Contesto::Corrente(), Db(), TipoDocumento::Ddt, bolla.IdDocumento)->Trasporto.Causale,
             QStringLiteral("Vendita"));
}

// Makes one row for each pair of kind and column, skipping the columns that the kind's header
// table does not have.
void TestDocumenti::colonneProprie_data()
{
    QTest::addColumn<TipoDocumento>("tipo");
    QTest::addColumn<int>("indice");
    // No database is open yet when the table is filled. Zero ids are enough, because just the
    // column names are used here.
    const QList<ColonnaDiProva>& colonne = ColonneDiProva(0, 0);
    // The row carries an index, not the entry, because the entry's closures must later be built
    // with ids that exist. The row name joins the kind's code and the column, so a failure tells
    // which mapping broke.
    for (const TipologiaDocumento& k : TipiDocumento::Elenco())
        for (qsizetype i = 0; i < colonne.size(); ++i)
            if (Schema::TrovaColonna(k.Testata(), QLatin1String(colonne.at(i).colonna)))
                QTest::addRow("%s %s", k.codice, colonne.at(i).colonna) << k.tipo << int(i);
}

// Each own column of each kind is written from its member and read back into it: the stored
// value is the member's, and no other member takes it.
void TestDocumenti::colonneProprie()
{
    QFETCH(TipoDocumento, tipo);
    QFETCH(int, indice);
    // Ids of rows that exist in this run's database, in place of the zeros used for the table.
    const qint64 destinazione = datiprova::CliFor(QStringLiteral("BIANCHI"));
    const qint64 vettore = datiprova::Inserisci(QStringLiteral("TabellaVettori"), {{QStringLiteral("Descrizione"), QStringLiteral("V")}});
    // Copied out of the shared list, so a later call that refills it cannot change the entry.
    const ColonnaDiProva p = ColonneDiProva(destinazione, vettore).at(indice);
    Documento d = Nuovo(tipo, 1, cliente);
    // If a new record already held the test value, the checks below would pass even with the
    // column never written or read.
    QVERIFY(!p.uguale(d));
    p.imposta(d);
    Salva(d);
    const QVariant scritto = Db().Valore(QStringLiteral("SELECT %1 FROM %2 WHERE IdDocumento = ?")
                                             .arg(QLatin1String(p.colonna), documenti::TabellaTestata(tipo)),
                                         {d.IdDocumento});
    // Compared as text because the types may differ between the two sides, for instance an int
    // expected and a wider integer read.
    QCOMPARE(scritto.toString(), p.memorizzato.toString());
    const Documento letto = *Documento::Leggi(Contesto::Corrente(), Db(), tipo, d.IdDocumento);
    QVERIFY(p.uguale(letto));
    // AltriCampi exposes the members by column name, in the form in which they are stored.
    QCOMPARE(letto.AltriCampi().value(QLatin1String(p.colonna)).toString(), p.memorizzato.toString());
    // Read back into a fresh record, every other member keeps what a new one holds.
    Documento vuoto = Nuovo(tipo, 1, cliente);
    // The same single change on a record that never went through the database; equal maps then
    // mean that reading altered no other member.
    p.imposta(vuoto);
    QCOMPARE(letto.AltriCampi(), vuoto.AltriCampi());
}

// A link another command set after the read is left as stored by a save that did not change it.
void TestDocumenti::statoLasciatoComeLetto()
{
    Documento d = Nuovo(TipoDocumento::Ddt, 1, cliente);
    Salva(d);
    Documento l = *Documento::Leggi(Contesto::Corrente(), Db(), TipoDocumento::Ddt, d.IdDocumento);
    Db().Esegui(QStringLiteral("UPDATE TestataBolle SET idFattura = 55"));
    // Changes a member unrelated to the link, so the save has something to write while idFattura
    // is as it was read.
    l.Note.Note1 = QStringLiteral("cambiata");
    Salva(l);
    // The record still holds the empty link it read, yet 55 survives: an unchanged link is not
    // written back.
    QCOMPARE(Db().Valore(QStringLiteral("SELECT idFattura FROM TestataBolle")).toInt(), 55);
    QCOMPARE(Db().Valore(QStringLiteral("SELECT Note1 FROM TestataBolle")).toString(), QStringLiteral("cambiata"));
    // Cleared by the record, it is written.
    l = *Documento::Leggi(Contesto::Corrente(), Db(), TipoDocumento::Ddt, d.IdDocumento);
    // Now the record was read with 55, so emptying the link is a change, and the save stores Null.
    l.Stato.idFattura.reset();
    Salva(l);
    QVERIFY(Db().Valore(QStringLiteral("SELECT idFattura FROM TestataBolle")).isNull());
}

// In the first row 20 at 22% gives 4,40 of VAT, and with 0,56 from the second price that makes
// 4,96. With VAT-inclusive prices 12,2 divided by 1,22 is 10, leaving 2,2. In lire 387254 divided
// by 1936,27 is 200, and 38726 gives 20,0003.
void TestDocumenti::totali_data()
{
    QTest::addColumn<bool>("lire");           // the document's currency; the firm's is euro
    QTest::addColumn<bool>("ivati");
    QTest::addColumn<QStringList>("prezzi");  // one row each, quantity 1: price and VAT code
    QTest::addColumn<QString>("netto");       // in the document's currency
    QTest::addColumn<QString>("iva");
    QTest::addColumn<QString>("nettoDitta");  // as stored, in euro
    QTest::addColumn<QString>("ivaDitta");
    // 5,555 is 5,56; its VAT 0,556 is 0,56.
    QTest::newRow("euro") << false << false << QStringList{"20", "22", "5,555", "10"} << "25,56" << "4,96" << "25,56" << "4,96";
    // The net goods of VAT-inclusive prices are their taxable amounts.
    QTest::newRow("prezzi ivati") << false << true << QStringList{"12,2", "22"} << "10" << "2,2" << "10" << "2,2";
    // 38.725,4 lire of VAT are 38.726, kept at four decimals of euro.
    QTest::newRow("documento in lire") << true << false << QStringList{"387254", "10"} << "387254" << "38726" << "200" << "20,0003";
}

// Checks two steps: Totali works in the document's currency, then CalcolaTotali fills the record's
// amounts in the firm's.
void TestDocumenti::totali()
{
    QFETCH(bool, lire);
    QFETCH(bool, ivati);
    QFETCH(QStringList, prezzi);
    // The code of each rate equals its percentage, so the second item of a pair in prezzi reads as
    // either.
    datiprova::IVA(22, QStringLiteral("IVA 22%"), 22);
    datiprova::IVA(10, QStringLiteral("IVA 10%"), 10);
    Contesto& ctx = amb->contesto;
    ctx.Opzioni.MonetaDefault = QStringLiteral("E");
    Documento d = Nuovo(TipoDocumento::OrdineCliente, 1, cliente);
    d.Moneta = lire ? ::Moneta::Lire : ::Moneta::Euro;
    d.PrezziUnitariIVACompresa = ivati;
    // Drops the rows Nuovo supplies, which would otherwise enter the totals.
    d.Voci.clear();
    // Takes the list two items at a time, price then VAT code; the bound on i + 1 keeps a lone
    // last item from being read as a pair.
    for (qsizetype i = 0; i + 1 < prezzi.size(); i += 2) {
        RigaDocumento r = Riga(QStringLiteral("A"), QStringLiteral("1"), prezzi.at(i));
        r.IdTabIVA = prezzi.at(i + 1).toInt();
        d.Voci << r;
    }
    const TotaliDocumento t = Totali(d, modImportiRiga::AliquoteDaArchivio(ctx.Db()));
    QFETCH(QString, netto);
    QFETCH(QString, iva);
    QCOMPARE(t.NettoMerce, *Importo::DaTesto(netto));
    QCOMPARE(t.IVA, *Importo::DaTesto(iva));
    CalcolaTotali(ctx, d);
    QFETCH(QString, nettoDitta);
    QFETCH(QString, ivaDitta);
    QCOMPARE(d.Importi.ImportoVoci, *Importo::DaTesto(nettoDitta));
    // The total carries no VAT: in the first row it is 25,56, the same as the goods, with 4,96
    // kept apart in ImportoIVA.
    QCOMPARE(d.Importi.ImportoTotale, *Importo::DaTesto(nettoDitta));
    QCOMPARE(d.Importi.ImportoIVA, *Importo::DaTesto(ivaDitta));
}

// Conversion must round once, straight to the decimals of the target: whole lire or cents of euro.
void TestDocumenti::inMonetaDocumento_data()
{
    QTest::addColumn<QString>("ditta");      // stored, in the firm's currency
    QTest::addColumn<bool>("dittaInLire");
    QTest::addColumn<bool>("documentoInLire");
    QTest::addColumn<QString>("documento");  // as the document shows it
    // With equal currencies nothing is rounded, and all four decimals remain.
    QTest::newRow("stessa moneta") << "0,5539" << false << false << "0,5539";
    // 1.072,499953 lire: rounding first to four decimals would give 1.072,5 and then 1.073.
    QTest::newRow("euro in lire sotto la metà") << "0,5539" << false << true << "1072";
    // 50 times 1936,27 is 96813,5; an exact half goes up to 96814.
    QTest::newRow("euro in lire a metà") << "50" << false << true << "96814";
    // The sign does not change the rounding: -1072,499953 goes to -1072, the mirror of the
    // positive row.
    QTest::newRow("euro negativi in lire") << "-0,5539" << false << true << "-1072";
    // 5,3349998 euro: rounding first to four decimals would give 5,3350 and then 5,34.
    QTest::newRow("lire in euro sotto la metà") << "10330" << true << false << "5,33";
    // 1000000 divided by 1936,27 is about 516,457, hence 516,46.
    QTest::newRow("un milione di lire") << "1000000" << true << false << "516,46";
}

void TestDocumenti::inMonetaDocumento()
{
    QFETCH(QString, ditta);
    QFETCH(bool, dittaInLire);
    QFETCH(bool, documentoInLire);
    QFETCH(QString, documento);
    const auto moneta = [](bool lire) { return lire ? ::Moneta::Lire : ::Moneta::Euro; };
    // The document's currency, the target, comes before the firm's, the source. Both have the same
    // type, so swapping them would still compile.
    QCOMPARE(InMonetaDocumento(*Importo::DaTesto(ditta), moneta(documentoInLire), moneta(dittaInLire)), *Importo::DaTesto(documento));
}

// Supplies a main with a QCoreApplication, so the tests run without a display. The include after
// it is needed because a class with Q_OBJECT is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestDocumenti)
#include "tst_modDocumenti.moc"
