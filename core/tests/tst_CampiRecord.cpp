// The field table of a record: each kind of column written as stored and read back unchanged,
// money and decimals exact, Null read as the empty value, a key the record owns or the table
// numbers, and a write refused when another user changed or deleted the row read.
#include <QtTest>

#include "Fixture.h"
#include "core/CampiRecord.h"
#include "core/RifiutoOperazione.h"
#include "core/modErroriCondivisione.h"
#include "platform/Database.h"

namespace {

// Has one member for each kind of column the field table offers. A default Riga also serves as the
// empty record in the tests.
struct Riga {
    qint32 id = 0;
    QString Nome;
    QString Nota;  // empty is Null
    bool Attivo = false;
    bool Spunta = false;
    QDate Giorno;
    Importo Prezzo;
    decimale::Numero Quantita;
    Importo Totale;  // in a REAL column
    double Sconto = 0;
    std::optional<qint32> idAltro;
    QVariant idVario;
    QString Calcolo;  // stored upper case, not read back

    // The static inside the function is built at the first call and then shared, so the entries
    // Di() returns keep the same address throughout the run.
    static const campi::Tabella<Riga>& Campi()
    {
        // The order of these entries is the order of Colonne() and of the values in letti. A
        // column inserted or moved here must also move in colonne(), where id is expected first.
        static const campi::Tabella<Riga> t(QStringLiteral("T"), QStringLiteral("id"),
                                            {campi::Contatore("id", &Riga::id),
                                             campi::Testo("Nome", &Riga::Nome),
                                             campi::TestoONull("Nota", &Riga::Nota),
                                             campi::SN("Attivo", &Riga::Attivo),
                                             campi::SiNo("Spunta", &Riga::Spunta),
                                             campi::Data("Giorno", &Riga::Giorno),
                                             campi::Denaro("Prezzo", &Riga::Prezzo),
                                             campi::Numero("Quantita", &Riga::Quantita),
                                             campi::DenaroReale("Totale", &Riga::Totale),
                                             campi::Reale("Sconto", &Riga::Sconto),
                                             campi::Id("idAltro", &Riga::idAltro),
                                             campi::Id("idVario", &Riga::idVario),
                                             campi::Calcolata<Riga>("Maiuscolo", [](const Riga& r) { return r.Calcolo.toUpper(); })});
        return t;
    }
};

// A record whose key is its own code.
struct Codice {
    QString Cod;
    QString Descrizione;

    static const campi::Tabella<Codice>& Campi()
    {
        // With no counter entry, the key Cod is an ordinary text column that the record fills and
        // writes itself.
        static const campi::Tabella<Codice> t(QStringLiteral("K"), QStringLiteral("Cod"),
                                              {campi::Testo("Cod", &Codice::Cod), campi::Testo("Descrizione", &Codice::Descrizione)});
        return t;
    }
};

// Gives a test its own firm folder and database. The connection is declared after amb and so
// destroyed before it; swapping the two members would leave it outliving the environment it was
// opened in.
struct Ditta {
    AmbienteTest amb;
    std::unique_ptr<db::Connessione> c;
    Ditta()
    {
        c = std::make_unique<db::Connessione>(amb.CreaDitta(QStringLiteral("Campi")) + QStringLiteral("/Brevix.mdb"));
        // No column is declared NOT NULL, so nullLettoVuoto can insert a row holding just its id.
        // Prezzo is INTEGER because it is stored as a count of ten-thousandths, while Totale holds
        // the amount itself as a REAL.
        c->Esegui(QStringLiteral("CREATE TABLE T (id INTEGER PRIMARY KEY AUTOINCREMENT, Nome TEXT, Nota TEXT, Attivo TEXT, "
                                 "Spunta INTEGER, Giorno TEXT, Prezzo INTEGER, Quantita REAL, Totale REAL, Sconto REAL, idAltro INTEGER, idVario INTEGER, "
                                 "Maiuscolo TEXT)"));
        c->Esegui(QStringLiteral("CREATE TABLE K (Cod TEXT PRIMARY KEY, Descrizione TEXT)"));
    }
    // With letti empty a new row is written. With the letti of an earlier read or write, that row
    // is written over, found by the key inside letti and not by the one in the record, which may
    // have changed.
    template <class R>
    Record::RigaScritta<QVariant> Scrivi(const R& r, const QVariantList& letti = {})
    {
        modErroriCondivisione::Scrittura s(*c);
        return R::Campi().Scrivi(s, r, R::Campi().ChiaveLetta(letti), letti);
    }
    // Reads the raw column past the field table, so a mistake made alike in writing and reading
    // cannot hide. The column name goes in through arg() because SQL parameters bind values, not
    // names.
    QVariant Memorizzato(const QString& colonna, const QVariant& id)
    {
        return c->Valore(QStringLiteral("SELECT %1 FROM T WHERE id = ?").arg(colonna), {id});
    }
};

// Pass only text that DaTesto accepts, with a comma for the decimals: the result is dereferenced
// at once.
decimale::Numero Dec(const char* testo) { return *decimale::DaTesto(QString::fromLatin1(testo)); }

// Every member except id is set to something other than its default, so a column lost in writing
// or reading shows up. The id stays 0 because the table numbers it.
Riga Piena()
{
    Riga r;
    r.Nome = QStringLiteral("Rossi");
    r.Nota = QStringLiteral("nota");
    r.Attivo = true;
    r.Spunta = true;
    r.Giorno = QDate(2024, 2, 29);
    // Stored as 9223372036854775, an odd number above 2^53 (9007199254740992). A double cannot
    // represent it, so a detour through floating point would change the last digit.
    r.Prezzo = *Importo::DaTesto(u"922337203685,4775");
    // Fifteen significant digits, as in Totale below: as many as a REAL column is sure to give
    // back unchanged.
    r.Quantita = Dec("1234567890,12345");
    r.Totale = *Importo::DaTesto(u"12345678901,2345");
    r.Sconto = 12.5;
    r.idAltro = 7;
    r.idVario = 9;
    r.Calcolo = QStringLiteral("abc");
    return r;
}

// Leaves out id, which is 0 in a record not yet read back, and Calcolo, which no column fills. For
// idVario the null state is compared too, since toInt() gives 0 both for Null and for a stored 0.
bool Uguali(const Riga& a, const Riga& b)
{
    return a.Nome == b.Nome && a.Nota == b.Nota && a.Attivo == b.Attivo && a.Spunta == b.Spunta && a.Giorno == b.Giorno
           && a.Prezzo == b.Prezzo && campi::StessoNumero(a.Quantita, b.Quantita) && a.Totale == b.Totale && a.Sconto == b.Sconto && a.idAltro == b.idAltro
           && a.idVario.isNull() == b.idVario.isNull() && a.idVario.toInt() == b.idVario.toInt();
}

}  // namespace

// Qt Test runs each slot once for every row of its _data twin. Tests that need a database build
// their own Ditta, so no stored row carries over from one run to the next.
class TestCampiRecord : public QObject {
    Q_OBJECT

private slots:
    void colonne();
    void memorizzato_data();
    void memorizzato();
    void andataERitorno_data();
    void andataERitorno();
    void nullLettoVuoto();
    void chiavePropria();
    void rigaCambiata_data();
    void rigaCambiata();
    void rigaEliminata();
    void voceDelMembro();
    void numeroDaTesto_data();
    void numeroDaTesto();
};

void TestCampiRecord::colonne()
{
    const auto& t = Riga::Campi();
    QCOMPARE(t.Colonne(), (QStringList{"id", "Nome", "Nota", "Attivo", "Spunta", "Giorno", "Prezzo", "Quantita", "Totale", "Sconto", "idAltro",
                                       "idVario", "Maiuscolo"}));
    // A counter is read, never written.
    QCOMPARE(t.ColonneScritte(), t.Colonne().mid(1));
}

// Each kind as the database holds it.
void TestCampiRecord::memorizzato_data()
{
    // Here pieno is what Piena() must leave in the column, and vuoto what a default Riga must
    // leave.
    QTest::addColumn<QString>("colonna");
    QTest::addColumn<QVariant>("pieno");
    QTest::addColumn<QVariant>("vuoto");
    QTest::newRow("testo") << "Nome" << QVariant("Rossi") << QVariant("");
    // An empty Nota becomes Null, while the empty Nome above is stored as an empty text.
    QTest::newRow("testo o null") << "Nota" << QVariant("nota") << QVariant();
    QTest::newRow("S/N") << "Attivo" << QVariant("S") << QVariant("N");
    QTest::newRow("sì/no") << "Spunta" << QVariant(1) << QVariant(0);
    QTest::newRow("data") << "Giorno" << QVariant("2024-02-29") << QVariant();
    // 922337203685,4775 times 10000 gives 9223372036854775.
    QTest::newRow("denaro") << "Prezzo" << QVariant(qint64(9223372036854775)) << QVariant(0);
    QTest::newRow("numero") << "Quantita" << QVariant(1234567890.12345) << QVariant(0.0);
    QTest::newRow("denaro reale") << "Totale" << QVariant(12345678901.2345) << QVariant(0.0);
    QTest::newRow("reale") << "Sconto" << QVariant(12.5) << QVariant(0.0);
    QTest::newRow("id") << "idAltro" << QVariant(7) << QVariant();
    QTest::newRow("id come valore") << "idVario" << QVariant(9) << QVariant();
    // An unset Calcolo leaves the column Null, unlike the equally unset Nome, which is stored as
    // "".
    QTest::newRow("calcolata") << "Maiuscolo" << QVariant("ABC") << QVariant();
}

void TestCampiRecord::memorizzato()
{
    QFETCH(QString, colonna);
    QFETCH(QVariant, pieno);
    QFETCH(QVariant, vuoto);
    Ditta d;
    const auto piena = d.Scrivi(Piena());
    const auto vuota = d.Scrivi(Riga{});
    const QVariant p = d.Memorizzato(colonna, piena.chiave), v = d.Memorizzato(colonna, vuota.chiave);
    // Null is checked apart from the text because a Null also turns into an empty string, and
    // would pass for "".
    QCOMPARE(p.isNull(), pieno.isNull());
    QCOMPARE(p.toString(), pieno.toString());
    QCOMPARE(v.isNull(), vuoto.isNull());
    QCOMPARE(v.toString(), vuoto.toString());
}

// What is written reads back the same, to the last digit.
void TestCampiRecord::andataERitorno_data()
{
    QTest::addColumn<QString>("prezzo");
    QTest::addColumn<QString>("quantita");
    QTest::addColumn<QString>("totale");
    QTest::newRow("massimi") << "922337203685,4775" << "1234567890,12345" << "99999999999,9999";
    // The smallest steps: one unit in the fifteenth decimal for the number, one ten-thousandth for
    // the money.
    QTest::newRow("negativi") << "-922337203685,4775" << "-0,000000000000001" << "-0,0001";
    QTest::newRow("un decimo") << "0,1" << "0,1" << "0,1";
    // The double nearest to 2,675 lies just below it, so cutting it to four decimals instead of
    // rounding would give 2,6749.
    QTest::newRow("tre decimi") << "0,3" << "2,675" << "2,675";
    QTest::newRow("zero") << "0" << "0" << "0";
}

void TestCampiRecord::andataERitorno()
{
    QFETCH(QString, prezzo);
    QFETCH(QString, quantita);
    QFETCH(QString, totale);
    Ditta d;
    Riga r = Piena();
    r.Totale = *Importo::DaTesto(totale);
    r.Prezzo = *Importo::DaTesto(prezzo);
    r.Quantita = *decimale::DaTesto(quantita);
    const auto scritta = d.Scrivi(r);
    Riga letta;
    const auto letti = Riga::Campi().Leggi(*d.c, scritta.chiave, letta);
    QVERIFY(letti);
    // The write hands back the same values a fresh read gives, so its letti can serve for the next
    // write without reading the row again.
    QCOMPARE(*letti, scritta.letti);
    QCOMPARE(letta.id, scritta.chiave.toInt());
    QCOMPARE(letta.Prezzo.Testo(), r.Prezzo.Testo());
    QCOMPARE(letta.Totale.Testo(), r.Totale.Testo());
    // The digits and scale are compared as text, so both numbers are normalized first: equal
    // values may be held with different scales.
    const decimale::Numero q = decimale::Normalizzato(letta.Quantita);
    QCOMPARE(decimale::Testo(q.cifre, q.scala, false), decimale::Testo(decimale::Normalizzato(r.Quantita).cifre,
                                                                       decimale::Normalizzato(r.Quantita).scala, false));
    QVERIFY(Uguali(letta, r));
    // Read back, it writes itself unchanged (what no column fills, as it was).
    letta.Calcolo = r.Calcolo;
    // Without the Calcolo copied back just above, Maiuscolo would go from ABC to Null and the
    // letti would differ.
    const auto riscritta = d.Scrivi(letta, *letti);
    QCOMPARE(riscritta.chiave, scritta.chiave);
    QCOMPARE(riscritta.letti, scritta.letti);
}

void TestCampiRecord::nullLettoVuoto()
{
    Ditta d;
    d.c->Esegui(QStringLiteral("INSERT INTO T (id) VALUES (5)"));
    // Starts from a full record, so a column that Leggi skipped on Null would keep its old value
    // and fail below.
    Riga r = Piena();
    const auto letti = Riga::Campi().Leggi(*d.c, 5, r);
    QVERIFY(letti);
    QCOMPARE(r.id, 5);
    QVERIFY(r.Nome.isEmpty());
    QVERIFY(r.Nota.isEmpty());
    QVERIFY(!r.Attivo);
    QVERIFY(!r.Spunta);
    QVERIFY(!r.Giorno.isValid());
    QVERIFY(r.Prezzo.Zero());
    QVERIFY(campi::StessoNumero(r.Quantita, {}));
    QVERIFY(r.Totale.Zero());
    QCOMPARE(r.Sconto, 0.0);
    QVERIFY(!r.idAltro);
    QVERIFY(r.idVario.isNull());
    // A member no column fills keeps its value.
    QCOMPARE(r.Calcolo, QStringLiteral("abc"));
    // A row that is gone reads as nothing and leaves the record alone.
    Riga altra = Piena();
    QVERIFY(!Riga::Campi().Leggi(*d.c, 6, altra));
    QVERIFY(Uguali(altra, Piena()));
}

void TestCampiRecord::chiavePropria()
{
    Ditta d;
    Codice k{QStringLiteral("A1"), QStringLiteral("uno")};
    const auto nuova = d.Scrivi(k);
    QCOMPARE(nuova.chiave.toString(), QStringLiteral("A1"));
    // A changed code is written over the row read, under the new key.
    k.Cod = QStringLiteral("B2");
    // The letti still carry A1 while the record says B2: the row is found under the old code and
    // saved under the new one.
    const auto cambiata = d.Scrivi(k, nuova.letti);
    QCOMPARE(cambiata.chiave.toString(), QStringLiteral("B2"));
    QCOMPARE(cambiata.letti, (QVariantList{"B2", "uno"}));
    // An insert in place of an update would leave A1 behind and count 2.
    QCOMPARE(d.c->Valore(QStringLiteral("SELECT COUNT(*) FROM K")).toInt(), 1);
}

// Any column changed by another user since the row was read refuses the write.
void TestCampiRecord::rigaCambiata_data()
{
    // The text of a SET clause, run straight on the table as the other user's change.
    QTest::addColumn<QString>("assegna");
    QTest::newRow("testo") << "Nome = 'Bianchi'";
    QTest::newRow("testo a null") << "Nome = NULL";
    QTest::newRow("null a testo") << "Nota = 'altra'";
    QTest::newRow("S/N") << "Attivo = 'N'";
    QTest::newRow("data") << "Giorno = '2024-03-01'";
    // One ten-thousandth less, 922337203685,4774, is already a different row: the comparison has
    // no tolerance.
    QTest::newRow("denaro di un decimillesimo") << "Prezzo = Prezzo - 1";
    QTest::newRow("numero") << "Quantita = 1234567890.12346";
    QTest::newRow("id a null") << "idAltro = NULL";
    // The computed column is compared as well, though it is never read back into a member.
    QTest::newRow("calcolata") << "Maiuscolo = 'X'";
}

void TestCampiRecord::rigaCambiata()
{
    QFETCH(QString, assegna);
    Ditta d;
    Riga r = Piena();
    // Stored as Null, so that the "null a testo" row really starts from Null.
    r.Nota.clear();
    const auto scritta = d.Scrivi(r);
    d.c->Esegui(QStringLiteral("UPDATE T SET %1 WHERE id = ?").arg(assegna), {scritta.chiave});
    // Taken after the other user's change: this is the row that must survive the refused write.
    const auto prima = Riga::Campi().LeggiRiga(*d.c, scritta.chiave);
    Riga mia = r;
    // In most rows the other user changed a different column from this one. The write is refused
    // all the same, since the whole row is compared and the changes are not merged.
    mia.Nome = QStringLiteral("Verdi");
    try {
        d.Scrivi(mia, scritta.letti);
        QFAIL("a changed row was written over");
    } catch (const db::ErroreDb& e) {
        QCOMPARE(e.numero(), int(db::ErrRecordModificato));
    }
    QCOMPARE(Riga::Campi().LeggiRiga(*d.c, scritta.chiave), prima);
}

void TestCampiRecord::rigaEliminata()
{
    Ditta d;
    const auto scritta = d.Scrivi(Piena());
    d.c->Esegui(QStringLiteral("DELETE FROM T"));
    try {
        // The letti name a row that no longer exists. This must raise its own error number,
        // distinct from that of a changed row, and must not insert the row again.
        d.Scrivi(Piena(), scritta.letti);
        QFAIL("a deleted row was written");
    } catch (const db::ErroreDb& e) {
        QCOMPARE(e.numero(), int(db::ErrRecordEliminato));
    }
    QCOMPARE(d.c->Valore(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 0);
}

void TestCampiRecord::voceDelMembro()
{
    const auto& t = Riga::Campi();
    // Di() finds the entry by member pointer or by column name, and gives null when no entry is
    // bound to that member, as for Calcolo, which Maiuscolo reaches only through its function.
    QCOMPARE(t.Di(&Riga::Nota)->Nome(), QStringLiteral("Nota"));
    QCOMPARE(t.Di(&Riga::idVario)->Nome(), QStringLiteral("idVario"));
    QCOMPARE(t.Di(&Riga::id)->Nome(), QStringLiteral("id"));
    QVERIFY(!t.Di(&Riga::Calcolo));
    QCOMPARE(t.Di(QStringLiteral("Giorno")), t.Di(&Riga::Giorno));
}

// A decimal column that holds a text: read in Italian notation, a point as the comma; a text
// that is no number is refused as damaged data.
void TestCampiRecord::numeroDaTesto_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("letto");  // empty: refused
    QTest::newRow("virgola") << "1,5" << "1,5";
    QTest::newRow("punto") << "1.5" << "1,5";
    QTest::newRow("negativo") << "-0,25" << "-0,25";
    // An empty text counts as zero and is not refused.
    QTest::newRow("vuoto") << "" << "0";
    // Refused, although a usual floating-point parser would read it as 1000.
    QTest::newRow("esponente") << "1e3" << "";
    QTest::newRow("parola") << "dieci" << "";
}

void TestCampiRecord::numeroDaTesto()
{
    QFETCH(QString, testo);
    QFETCH(QString, letto);
    try {
        const decimale::Numero n = campi::NumeroDaDb(QVariant(testo));
        // When a refusal was expected but a number came back, its text is compared with the empty
        // letto and the test fails here.
        QCOMPARE(decimale::Testo(n.cifre, n.scala, false), letto);
    } catch (const RifiutoOperazione& e) {
        QVERIFY2(letto.isEmpty(), qPrintable(e.Messaggio()));
        // The message must quote the stored text as it is, for example ("dieci") non è un numero.
        QVERIFY(e.Messaggio().contains(QStringLiteral("(\"") + testo + QStringLiteral("\") non è un numero")));
    }
}

QTEST_GUILESS_MAIN(TestCampiRecord)
#include "tst_CampiRecord.moc"
