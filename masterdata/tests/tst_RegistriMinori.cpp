// The records of the small registers without their windows: the checks and their fields, a
// row written and read back unchanged, a change by another user refused, and the delete of a
// row other tables use refused with the row kept.
#include <QtTest>
#include <functional>

#include "DatiProva.h"
#include "Fixture.h"
#include "SalvaRecord.h"
#include "core/Contesto.h"
#include "core/modDatabase.h"
#include "core/modErroriCondivisione.h"
#include "masterdata/Agente.h"
#include "masterdata/CodiceIva.h"
#include "masterdata/CondPag.h"
#include "masterdata/PianoConti.h"
#include "masterdata/Tabelle.h"
#include "masterdata/modAgenti.h"
#include "masterdata/modCodiciIva.h"
#include "masterdata/modTabelle.h"
#include "platform/Database.h"

using modDatabase::Db;

namespace {

// Sets up one firm with an open database for as long as the object lives. Tests build it before
// anything else, because the helpers reach the data through Db() and Contesto::Corrente() instead
// of taking a parameter. Fixed keys such as AMM and 22, and counts expected to be exactly 1 or 0,
// rely on each new Ditta starting without rows left by the previous one.
struct Ditta {
    AmbienteTest amb;
    Ditta()
    {
        amb.EntraInDitta(QStringLiteral("Registri"));
        QVERIFY(modDatabase::ApriDatabase());
    }
    Contesto& c() { return amb.contesto; }
};

// The table name is joined into the SQL because an identifier cannot be bound as a value, so pass
// only fixed table names, as the callers here do.
int Conta(const QString& tabella) { return Db().Valore(QStringLiteral("SELECT COUNT(*) FROM ") + tabella).toInt(); }

// The database error a write raises, 0 when committed.
template <RecordTipizzato R>
int Salva(R& r)
{
    // The record is taken by reference because saving changes it: after a first save it carries
    // its key and no longer counts as new, so a second Salva on the same object updates the row.
    try {
        // A save that is turned down without an exception gives -1, so a comparison with 0 fails
        // for that case too instead of passing as committed.
        return SalvaRecordSenzaDomande(r, Contesto::Corrente()) ? 0 : -1;
    } catch (const db::ErroreDb& e) {
        return e.numero();
    }
}

// Runs a delete inside the write that EseguiSenzaDomande opens and turns a database error into its
// number, or 0 when none is thrown. The delete arrives as a function because its Scrittura exists
// only once that write has begun. Exceptions of other types pass through to the test.
int Elimina(const std::function<void(modErroriCondivisione::Scrittura&)>& elimina)
{
    try {
        modErroriCondivisione::EseguiSenzaDomande(Db(), elimina);
    } catch (const db::ErroreDb& e) {
        return e.numero();
    }
    return 0;
}

template <RecordTipizzato R>
Esiti Valida(const R& r)
{
    // The checks also need the current context, since some look at stored rows: the duplicate
    // cases below fail only because valida() has inserted AMM, 22 and an agent beforehand.
    DomandePolitica no(false);
    return r.Valida(Contesto::Corrente(), no);
}

QStringList Campi(const Esiti& e)
{
    // One entry per outcome, in order, keeping empty and repeated names, so the list can be read
    // side by side with Messaggi(). Two outcomes on the same box give CDC, CDC, and an outcome
    // without a field gives an empty string.
    QStringList c;
    for (const Esito& x : e.Elenco())
        c << x.campo;
    return c;
}

// Each case: a record as typed, its outcomes (messages and fields).
using Caso = std::function<Esiti()>;
// The keys are the same texts that valida_data() lists, so a new case needs an entry in both
// places. The values are functions because the static map is filled once, while each record must
// be built and checked after the current test has inserted its rows; two of them even query the
// database for a key.
const QMap<QString, Caso>& Casi()
{
    static const QMap<QString, Caso> casi = {
        {QStringLiteral("vettore senza nome"), [] { return Valida(Vettore{}); }},
        {QStringLiteral("vettore"),
         [] {
             Vettore v;
             v.Descrizione = QStringLiteral("Trasporti");
             return Valida(v);
         }},
        {QStringLiteral("banca senza prima riga"),
         [] {
             BancaAppoggio b;
             // Only the second line is filled, which must not make up for the missing first one.
             b.Descrizione2 = QStringLiteral("Filiale");
             return Valida(b);
         }},
        {QStringLiteral("causale vuota"),
         [] {
             CausaleTrasporto t;
             // Blanks alone count as a missing description.
             t.Descrizione = QStringLiteral("  ");
             return Valida(t);
         }},
        {QStringLiteral("cdc senza codice ne descrizione"), [] { return Valida(CentroDiCosto{}); }},
        {QStringLiteral("cdc doppio"),
         [] {
             CentroDiCosto c;
             // Lower case with blanks around it must still collide with the stored AMM, so the
             // duplicate check has to work on the normalised code.
             c.CDC = QStringLiteral(" amm ");
             c.Descrizione = QStringLiteral("Altro");
             return Valida(c);
         }},
        {QStringLiteral("aspetto beni troppo lungo"),
         [] {
             VoceTabella v;
             v.tipo = QStringLiteral("A");
             // 26 characters, one more than the 25 that the expected message allows.
             v.Descrizione = QString(26, u'x');
             return Valida(v);
         }},
        {QStringLiteral("condizione senza descrizione e somma"),
         [] {
             CondizionePagamento p;
             // Three faults at once: no description, percentages adding up to 50 instead of 100,
             // and 3x as the second number of days. The days sit at index 1 and are reported as
             // Giorni2, since field names count from 1.
             p.Percentuale = {QStringLiteral("50"), QString(), QString(), QString()};
             p.Giorni = {QStringLiteral("30"), QStringLiteral("3x"), QString(), QString()};
             return Valida(p);
         }},
        {QStringLiteral("codice iva non corretto e aliquota"),
         [] {
             CodiceIva i;
             // The code and the rate are both refused, and each outcome must name its own field,
             // so one bad entry does not hide the other.
             i.idTabIVA = QStringLiteral("05");
             i.Descrizione = QStringLiteral("x");
             i.Aliquota = QStringLiteral("123");
             return Valida(i);
         }},
        {QStringLiteral("codice iva doppio"),
         [] {
             CodiceIva i;
             // No rate is given here, yet the duplicate code is the only outcome expected, so an
             // empty rate must not be reported.
             i.idTabIVA = QStringLiteral("22");
             i.Descrizione = QStringLiteral("x");
             return Valida(i);
         }},
        {QStringLiteral("agente senza nominativo"), [] { return Valida(Agente{}); }},
        {QStringLiteral("agente fascia non corretta"),
         [] {
             Agente a;
             // LIBERO is a party without an agent row, so the record passes the name and duplicate
             // checks and only the band percentage x is left to fail. Index 0 is reported as
             // Fascia1Provv.
             a.idCliFor = Db().Valore(QStringLiteral("SELECT idCliFor FROM CliFor WHERE nomeAbituale = 'LIBERO'")).toInt();
             a.TipoProvvigione = QStringLiteral("S");
             a.FasciaFin[0] = QStringLiteral("5");
             a.FasciaProvv[0] = QStringLiteral("x");
             return Valida(a);
         }},
        {QStringLiteral("agente gia presente"),
         [] {
             Agente a;
             // Takes the party of the one agent row that valida() has inserted. With the fixed
             // percentage filled in, the duplicate is the only outcome left.
             a.idCliFor = Db().Valore(QStringLiteral("SELECT idCliFor FROM Agenti")).toInt();
             a.ProvvFissa = QStringLiteral("5");
             return Valida(a);
         }},
    };
    return casi;
}

}  // namespace

class TestRegistriMinori : public QObject {
    Q_OBJECT

private slots:
    void valida_data();
    void valida();
    void scritturaELettura();
    void codiceCentroCambiato();
    void cambiatoDaAltri();
    void eliminazioneInUso_data();
    void eliminazioneInUso();
};

void TestRegistriMinori::valida_data()
{
    // Messages and fields are paired by position: the first field belongs to the first message,
    // and so on. The order is checked too, so reordering the checks of a record changes these
    // rows.
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QStringList>("messaggi");
    QTest::addColumn<QStringList>("campi");
    // The name goes in twice, as the row's label and as a column, because the test needs it as
    // data to look the case up in Casi().
    const auto riga = [](const char* caso, QStringList messaggi, QStringList campi) {
        QTest::newRow(caso) << QString::fromUtf8(caso) << messaggi << campi;
    };
    riga("vettore senza nome", {"Nominativo mancante"}, {"Descrizione"});
    riga("vettore", {}, {});
    riga("banca senza prima riga", {"Prima riga mancante"}, {"BancaAppoggio"});
    riga("causale vuota", {"Descrizione mancante"}, {"Descrizione"});
    // The missing description is reported on CDC as well, not on a field of its own.
    riga("cdc senza codice ne descrizione", {"Codice mancante", "Descrizione mancante"}, {"CDC", "CDC"});
    // The text comes from the module that raises it, so rewording the message there does not break
    // this row.
    riga("cdc doppio", {modTabelle::TestoCodiceDoppio()}, {"CDC"});
    riga("aspetto beni troppo lungo", {"Il campo \"Descrizione\" è troppo lungo: sono ammessi al massimo 25 caratteri"}, {"Descrizione"});
    // The first two outcomes carry no field name; only the wrong days point at a box.
    riga("condizione senza descrizione e somma",
         {"Descrizione mancante", "La somma delle percentuali deve essere uguale a 100", "Giorni di ritardo non corretti"},
         {"", "", "Giorni2"});
    riga("codice iva non corretto e aliquota", {"Codice non corretto", "Aliquota non corretta"}, {"idTabIVA", "Aliquota"});
    riga("codice iva doppio", {modCodiciIva::TestoCodiceDoppio()}, {"idTabIVA"});
    riga("agente senza nominativo", {"Nominativo mancante"}, {"idCliFor"});
    riga("agente fascia non corretta", {"Percentuale non corretta"}, {"Fascia1Provv"});
    riga("agente gia presente", {modAgenti::TestoGiaAgente()}, {"idCliFor"});
}

void TestRegistriMinori::valida()
{
    QFETCH(QString, caso);
    QFETCH(QStringList, messaggi);
    QFETCH(QStringList, campi);
    Ditta d;
    // These rows are what the cases collide with or look up: AMM and 22 for the duplicate codes,
    // AGENTE as a party that already is an agent, LIBERO as one that is not. They must be in place
    // before the case runs further down.
    datiprova::Inserisci(QStringLiteral("TabellaCDC"), {{QStringLiteral("CDC"), QStringLiteral("AMM")}, {QStringLiteral("Descrizione"), QStringLiteral("Amm.")}});
    datiprova::IVA(22, QStringLiteral("Iva 22%"), 22);
    datiprova::Agente(QStringLiteral("AGENTE"));
    datiprova::CliFor(QStringLiteral("LIBERO"), QStringLiteral("F"));
    // A name missing from Casi() would give an empty function, and calling it throws; this check
    // stops first and prints the name.
    QVERIFY2(Casi().contains(caso), qPrintable(caso));
    const Esiti e = Casi().value(caso)();
    QCOMPARE(e.Messaggi(), messaggi);
    QCOMPARE(Campi(e), campi);
    // A record is valid exactly when it has no messages, which ties the two answers of Esiti
    // together.
    QCOMPARE(e.Valido(), messaggi.isEmpty());
}

// Each record written new, read back by its key, changed and read back again.
void TestRegistriMinori::scritturaELettura()
{
    Ditta d;
    Vettore v;
    v.Descrizione = QStringLiteral("Trasporti Bianchi");
    v.Descrizione3 = QStringLiteral("Milano");
    v.PartitaIVA = QStringLiteral("01234567897");
    QCOMPARE(Salva(v), 0);
    // The first save has to fill in the key and clear the new state; the save that follows depends
    // on both to update this row, and the count of 1 further down proves that it did.
    QVERIFY(!v.Aggiunta() && v.idRecord > 0);
    v.IscrizioneAlbo = QStringLiteral("MI1");
    QCOMPARE(Salva(v), 0);
    const auto vl = Vettore::Leggi(d.c(), v.idRecord);
    QVERIFY(vl);
    // Descrizione2 was never set and has to come back as an empty string.
    QCOMPARE((QStringList{vl->Descrizione, vl->Descrizione2, vl->Descrizione3, vl->PartitaIVA, vl->IscrizioneAlbo}),
             (QStringList{"Trasporti Bianchi", "", "Milano", "01234567897", "MI1"}));
    QCOMPARE(Conta(QStringLiteral("TabellaVettori")), 1);

    CausaleTrasporto t;
    t.Descrizione = QStringLiteral("Conto visione");
    t.FatturareDDT = false;
    QCOMPARE(Salva(t), 0);
    // The flag is stored as text, N for false, so both the stored form and the value read back are
    // checked.
    QCOMPARE(Db().Valore(QStringLiteral("SELECT FatturareDDT FROM TabellaCausaliTrasporto")).toString(), QStringLiteral("N"));
    QVERIFY(!CausaleTrasporto::Leggi(d.c(), t.idRecord)->FatturareDDT);

    VoceTabella p;
    // One class serves several small tables and the type picks which: A goes to
    // TabellaAspettoBeni, while the delete test uses P for TabellaProduttori. The key is therefore
    // the pair of type and id, and the count of 0 proves the row did not land in the other table.
    p.tipo = QStringLiteral("A");
    p.Descrizione = QStringLiteral("Scatole");
    QCOMPARE(Salva(p), 0);
    QCOMPARE(Conta(QStringLiteral("TabellaAspettoBeni")), 1);
    QCOMPARE(Conta(QStringLiteral("TabellaProduttori")), 0);
    QCOMPARE(VoceTabella::Leggi(d.c(), {QStringLiteral("A"), p.idRecord})->Descrizione, QStringLiteral("Scatole"));

    CondizionePagamento c;
    c.Descrizione = QStringLiteral("30/60");
    // 33,33 and 66,67 add up to exactly 100, as the check demands. The record keeps them as typed,
    // with a comma, while the column holds the number 66.67.
    c.Percentuale = {QStringLiteral("33,33"), QStringLiteral("66,67"), QString(), QString()};
    c.Giorni = {QStringLiteral("30"), QStringLiteral("60"), QString(), QString()};
    c.FineMese = {true, false, false, false};
    QCOMPARE(Salva(c), 0);
    const auto cl = CondizionePagamento::Leggi(d.c(), c.idCondPag);
    QVERIFY(cl);
    QCOMPARE(cl->Percentuale, c.Percentuale);
    QCOMPARE(cl->Giorni, c.Giorni);
    QCOMPARE(cl->FineMese, c.FineMese);
    QCOMPARE(Db().Valore(QStringLiteral("SELECT Percentuale2 FROM CondPag")).toDouble(), 66.67);

    CodiceIva i;
    i.idTabIVA = QStringLiteral("10");
    i.Descrizione = QStringLiteral("Iva 10%");
    i.Aliquota = QStringLiteral("10,5");
    i.NonEsposta = true;
    // Completa() fills the deductible percentage left empty with 0; it is called before saving so
    // that the value read back later is the same.
    i.Completa();
    QCOMPARE(i.PercDetr, QStringLiteral("0"));
    QCOMPARE(Salva(i), 0);
    i.Descrizione = QStringLiteral("Ridotta");
    QCOMPARE(Salva(i), 0);
    // The record holds the code as text, but reading takes it as a number.
    const auto il = CodiceIva::Leggi(d.c(), 10);
    QVERIFY(il);
    QCOMPARE((QStringList{il->Descrizione, il->Aliquota, il->PercDetr}), (QStringList{"Ridotta", "10,5", "0"}));
    QVERIFY(il->NonEsposta && !il->Esente);

    Agente a;
    // An agent is keyed by a party's idCliFor, so the party has to be stored first.
    a.idCliFor = qint32(datiprova::CliFor(QStringLiteral("BIANCHI"), QStringLiteral("F")));
    a.TipoProvvigione = QStringLiteral("S");
    a.FasciaFin[0] = QStringLiteral("5");
    a.FasciaProvv[0] = QStringLiteral("7,5");
    QCOMPARE(Salva(a), 0);
    const auto al = Agente::Leggi(d.c(), a.idCliFor);
    QVERIFY(al);
    QCOMPARE(al->TipoProvvigione, QStringLiteral("S"));
    QCOMPARE(al->FasciaProvv[0], QStringLiteral("7,5"));
    // Reads the saved row through the commission loader as well: a single band with an end above
    // zero must give one band, which shows that the two modules agree on the stored form.
    QCOMPARE(modAgenti::LeggiAgente(Db(), a.idCliFor).NFasce, 1);
}

// A cost centre's code changes in place; one used by journal rows keeps it.
void TestRegistriMinori::codiceCentroCambiato()
{
    Ditta d;
    CentroDiCosto c;
    c.CDC = QStringLiteral(" amm ");
    c.Descrizione = QStringLiteral("Amministrazione");
    QCOMPARE(Salva(c), 0);
    // The save also writes the normalised code back into the record, so the object in memory
    // matches the row.
    QCOMPARE(c.CDC, QStringLiteral("AMM"));
    c.CDC = QStringLiteral("ADM");
    QCOMPARE(Salva(c), 0);
    // group_concat joins every code in the table, so ADM alone proves both that AMM is gone and
    // that no second row was added.
    QCOMPARE(Db().Valore(QStringLiteral("SELECT group_concat(CDC) FROM TabellaCDC")).toString(), QStringLiteral("ADM"));
    datiprova::Inserisci(QStringLiteral("GiornaleRighe"), {{QStringLiteral("CDC"), QStringLiteral("ADM")}});
    c.CDC = QStringLiteral("XYZ");
    // The journal row refers to ADM, so the rename must fail as a whole: ADM can still be read and
    // XYZ must not exist.
    QCOMPARE(Salva(c), int(db::ErrRiferimento));
    QVERIFY(CentroDiCosto::Leggi(d.c(), QStringLiteral("ADM")));
    QVERIFY(!CentroDiCosto::Leggi(d.c(), QStringLiteral("XYZ")));
}

void TestRegistriMinori::cambiatoDaAltri()
{
    Ditta d;
    BancaAppoggio b;
    b.Descrizione = QStringLiteral("Banca");
    QCOMPARE(Salva(b), 0);
    // Stands in for the other user: the row changes directly in the database, while the record in
    // memory still holds what it last saved.
    Db().Esegui(QStringLiteral("UPDATE BancheAppoggio SET ABI = '05034'"));
    b.CAB = QStringLiteral("11701");
    QCOMPARE(Salva(b), int(db::ErrRecordModificato));
    // The refused save must leave nothing behind, so the CAB typed into the record is still absent
    // from the row.
    QVERIFY(Db().Valore(QStringLiteral("SELECT CAB FROM BancheAppoggio")).toString().isEmpty());
    Db().Esegui(QStringLiteral("DELETE FROM BancheAppoggio"));
    // A vanished row gives an error of its own, and the save must not bring the row back by
    // inserting it again.
    QCOMPARE(Salva(b), int(db::ErrRecordEliminato));
    QCOMPARE(Conta(QStringLiteral("BancheAppoggio")), 0);
}

void TestRegistriMinori::eliminazioneInUso_data()
{
    QTest::addColumn<QString>("tabella");
    QTest::addColumn<bool>("usato");
    // Each table runs twice, once with a row that refers to it and once without, so a refusal is
    // known to come from the reference and not from the delete itself.
    for (const char* t : {"TabellaVettori", "TabellaCDC", "TabellaProduttori", "CondPag", "TabellaIVA", "Agenti", "PianoConti"}) {
        QTest::addRow("%s usato", t) << QString::fromUtf8(t) << true;
        QTest::addRow("%s libero", t) << QString::fromUtf8(t) << false;
    }
}

void TestRegistriMinori::eliminazioneInUso()
{
    QFETCH(QString, tabella);
    QFETCH(bool, usato);
    Ditta d;
    const QString rossi = QStringLiteral("ROSSI");
    // Each branch stores one row, adds a referring row if usato is set, and leaves in elimina the
    // delete to run; the two checks at the end are shared by all tables.
    std::function<void(modErroriCondivisione::Scrittura&)> elimina;
    if (tabella == u"TabellaVettori") {
        const qint32 id = qint32(datiprova::Inserisci(tabella, {{QStringLiteral("Descrizione"), QStringLiteral("V")}}));
        if (usato)
            datiprova::CliFor(rossi, QStringLiteral("C"), {{QStringLiteral("idVettore1"), id}});
        // The id is captured by value because the function runs after this branch, and its local
        // variable, have ended.
        elimina = [id](auto& s) { Vettore::Elimina(s, id); };
    } else if (tabella == u"TabellaCDC") {
        datiprova::Inserisci(tabella, {{QStringLiteral("CDC"), QStringLiteral("AMM")}, {QStringLiteral("Descrizione"), QStringLiteral("A")}});
        if (usato)
            datiprova::Inserisci(QStringLiteral("GiornaleRighe"), {{QStringLiteral("CDC"), QStringLiteral("AMM")}});
        elimina = [](auto& s) { CentroDiCosto::Elimina(s, QStringLiteral("AMM")); };
    } else if (tabella == u"TabellaProduttori") {
        const qint32 id = qint32(datiprova::Inserisci(tabella, {{QStringLiteral("Descrizione"), QStringLiteral("P")}}));
        if (usato)
            datiprova::Articolo(QStringLiteral("ART"), {{QStringLiteral("idProduttore"), id}});
        // P must match the type that stands for TabellaProduttori, or the delete would look in
        // another table.
        elimina = [id](auto& s) { VoceTabella::Elimina(s, {QStringLiteral("P"), id}); };
    } else if (tabella == u"CondPag") {
        const qint32 id = qint32(datiprova::Inserisci(tabella, {{QStringLiteral("Descrizione"), QStringLiteral("C")}}));
        if (usato)
            datiprova::CliFor(rossi, QStringLiteral("C"), {{QStringLiteral("idCondPag"), id}});
        elimina = [id](auto& s) { CondizionePagamento::Elimina(s, id); };
    } else if (tabella == u"TabellaIVA") {
        datiprova::IVA(22, QStringLiteral("Iva"), 22);
        if (usato)
            datiprova::Articolo(QStringLiteral("ART"), {{QStringLiteral("idTabIVA"), 22}});
        elimina = [](auto& s) { CodiceIva::Elimina(s, 22); };
    } else if (tabella == u"PianoConti") {
        datiprova::Inserisci(tabella, {{QStringLiteral("idConto"), QStringLiteral("005.001.001")}, {QStringLiteral("Conto"), 5},
                                       {QStringLiteral("SConto"), 1}, {QStringLiteral("SSConto"), 1},
                                       {QStringLiteral("Descrizione"), QStringLiteral("Ricavi")}, {QStringLiteral("Tipo"), QStringLiteral("CE")}});
        if (usato)
            datiprova::Inserisci(QStringLiteral("GiornaleRighe"), {{QStringLiteral("idConto"), QStringLiteral("005.001.001")}});
        elimina = [](auto& s) { PianoConti::Elimina(s, QStringLiteral("005.001.001")); };
    } else {
        // Agenti is the branch for whatever is not named above, so a table added to the data needs
        // its own branch before this one.
        const qint32 id = qint32(datiprova::Agente(QStringLiteral("AGENTE")));
        if (usato)
            datiprova::CliFor(rossi, QStringLiteral("C"), {{QStringLiteral("idAgente"), id}});
        elimina = [id](auto& s) { Agente::Elimina(s, id); };
    }
    QCOMPARE(Elimina(elimina), usato ? int(db::ErrRiferimento) : 0);
    // Checks the effect as well as the error: the row remains when the delete is refused and is
    // gone otherwise.
    QCOMPARE(Conta(tabella), usato ? 1 : 0);
}

// The included moc file is needed because the Q_OBJECT class is declared in this source file and
// not in a header.
QTEST_MAIN(TestRegistriMinori)
#include "tst_RegistriMinori.moc"
