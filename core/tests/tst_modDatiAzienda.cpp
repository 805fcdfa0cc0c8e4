// The firm's own data: reading, the checks of "OK" and the save with the optimistic check.
#include <QtTest>

#include "Fixture.h"
#include "core/modDatabase.h"
#include "core/modDatiAzienda.h"
#include "core/modErroriCondivisione.h"
#include "DatiProva.h"

using modDatiAzienda::DatiAzienda;

namespace {

// Answers every question the same way and keeps what was asked.
class DomandeRegistrate : public Domande {
public:
    explicit DomandeRegistrate(bool risposta) : m_risposta(risposta) {}
    bool Chiedi(const QString& domanda) override
    {
        // The text is kept before answering, so a test can check both how many questions came and
        // how they were worded.
        chieste << domanda;
        return m_risposta;
    }
    QStringList chieste;

private:
    bool m_risposta;
};

// Gives data on which Valida raises no objection, with pro rata and reverse charge both filled in.
// A test can then spoil one field and know that the message comes from that field. Whoever adds a
// mandatory field has to fill it here too, or the row "completa" fails.
DatiAzienda Completa()
{
    DatiAzienda d;
    d.RagioneSociale1 = QStringLiteral("Rossi S.r.l.");
    d.RagioneSociale2 = QStringLiteral("Forniture");
    // The last digit is the check digit. Digits in odd places add up to 20; those in even places,
    // doubled and less 9 when above 9, add up to 23. The sum 43 needs 7 to reach a multiple of
    // ten.
    d.PartitaIVA = QStringLiteral("01234567897");
    d.Indirizzo = QStringLiteral("Via Roma 1");
    d.cap = QStringLiteral("20100");
    d.Citta = QStringLiteral("Milano");
    d.Provincia = QStringLiteral("MI");
    d.IVATrimestraleMensile = QStringLiteral("T");
    d.IVAProRata = 12.5;
    d.NRegistriIVA = 2;
    // The pro rata register has to exist among the NRegistriIVA registers, here 2; the same holds
    // for RCRegIva below.
    d.NRegistroIVAProRata = 2;
    d.BollatiNonPreintestati = true;
    d.IntestazioneGiornale = QStringLiteral("Giornale");
    d.IntestazioneIvaAcquisti = QStringLiteral("Acquisti");
    d.IntestazioneIvaVendite = QStringLiteral("Vendite");
    d.IntestazioneCorrispettivi = QStringLiteral("Corrispettivi");
    d.ContoSpeseBancarie = QStringLiteral("070.001.001");
    d.ContoSpeseTrasporto = QStringLiteral("070.001.002");
    d.ReverseCharge = true;
    d.RCRegIva = 2;
    d.RCidConto = QStringLiteral("040.001.001");
    d.RCidCliFor = 1;
    d.RCidContoCliente = QStringLiteral("010.001.001");
    d.RCidContoIvaVendite = QStringLiteral("030.001.001");
    d.RCDescrVendita = QStringLiteral("Autofattura");
    d.RCDescrVenditaIncasso = QStringLiteral("Giroconto");
    d.RCDescrSenzaIva = QStringLiteral("Chiusura");
    return d;
}

// One unit of work without questions, as batch callers run an operation: the values of `d`
// written over the row as `letto` read it.
void Salva(db::Connessione& c, const DatiAzienda& d, DatiAzienda letto)
{
    // Assigns the base part alone, so the members that DatiAzienda adds to it stay in letto as
    // they were read. Copying the whole object would replace them with those of d, which a test
    // may have built by hand without any read.
    static_cast<modDatiAzienda::ValoriDatiAzienda&>(letto) = d;
    // The transaction opens before the write and is confirmed last, so an exception from Scrivi
    // leaves the function without a commit and the caller finds the row as it was.
    db::Transazione t(c);
    modErroriCondivisione::Scrittura s(c);
    letto.Scrivi(s, Contesto::Corrente());
    t.Conferma();
}

}  // namespace

class TestDatiAzienda : public QObject {
    Q_OBJECT

private slots:
    void init();
    // Qt Test calls this after each test row, failed ones included, so no environment is carried
    // over to the next.
    void cleanup() { amb.reset(); }
    void andataERitorno();
    void nullEZeri();
    void valida_data();
    void valida();
    void registriCambiatiChiede_data();
    void registriCambiatiChiede();
    void partitaIva_data();
    void partitaIva();
    void modificatiDaAltri();

private:
    std::unique_ptr<AmbienteTest> amb;
};

// Runs before each row of each test and builds a new firm with its database, so tests can change
// the single DatiAzienda row freely. The firm has to be entered before its database is opened.
void TestDatiAzienda::init()
{
    amb = std::make_unique<AmbienteTest>();
    amb->EntraInDitta(QStringLiteral("Dati"));
    modDatabase::ApriDatabase();
    datiprova::CliFor(QStringLiteral("ROSSI"));
}

// Saves a full set of values and reads it back. Comparing whole objects covers the fields
// together, while the raw queries that follow look at the stored columns themselves, where a
// mistake made alike in writing and reading would not cancel out.
void TestDatiAzienda::andataERitorno()
{
    db::Connessione& c = modDatabase::Db();
    // Plants a value in a column that DatiAzienda does not handle, to see that the save does not
    // wipe it.
    c.Esegui(QStringLiteral("UPDATE DatiAzienda SET ECF_Nome = 'Mario'"));
    const DatiAzienda letto = *DatiAzienda::Leggi(Contesto::Corrente());
    DatiAzienda d = Completa();
    d.ModelloFatturazione = datiprova::Inserisci(QStringLiteral("ModelliTestata"), {{QStringLiteral("Descrizione"), QStringLiteral("Vendite")}});
    datiprova::IVA(15, QStringLiteral("Esente"), 0);
    // Code 15 was inserted just above with rate zero, the rate that Valida demands for this field.
    d.CodIVASpBancEsenti = 15;
    Salva(c, d, letto);
    QCOMPARE(*DatiAzienda::Leggi(Contesto::Corrente()), d);
    // Columns of other windows are left alone.
    QCOMPARE(c.Valore(QStringLiteral("SELECT ECF_Nome FROM DatiAzienda")).toString(), QStringLiteral("Mario"));
    // The flag is stored as text, S for true; nullEZeri checks N for false.
    QCOMPARE(c.Valore(QStringLiteral("SELECT ReverseCharge FROM DatiAzienda")).toString(), QStringLiteral("S"));
    QCOMPARE(c.Valore(QStringLiteral("SELECT RCidConto FROM DatiAzienda")).toString(), QStringLiteral("040.001.001"));
    // The save must update the existing row, not add a second one.
    QCOMPARE(c.Valore(QStringLiteral("SELECT COUNT(*) FROM DatiAzienda")).toInt(), 1);
}

void TestDatiAzienda::nullEZeri()
{
    db::Connessione& c = modDatabase::Db();
    const DatiAzienda letto = *DatiAzienda::Leggi(Contesto::Corrente());
    // The row of a new firm starts with one register and no reverse-charge customer; the missing
    // customer is read as -1, not as 0.
    QCOMPARE(letto.NRegistriIVA, std::optional<int>(1));
    QCOMPARE(letto.RCidCliFor, -1);
    DatiAzienda d = letto;
    d.IVAProRata.reset();
    d.NRegistroIVAProRata.reset();
    d.ReverseCharge = false;  // the reverse-charge values stay as they are
    d.RCidConto = QStringLiteral("040.001.001");
    // Writes back the values just read with few changes, so the fields left empty in a new firm go
    // through the save as well.
    Salva(c, d, letto);
    // The order of the columns fixes the indexes used below. The two emptied numbers are expected
    // to read as zero, while the missing account, customer and invoice model must be NULL; the
    // customer's -1 therefore does not reach the table.
    const auto r = c.Righe(QStringLiteral("SELECT IVAProRata, NRegistroIVAProRata, ContoSpeseBancarie, RCidCliFor, ModelloFatturazione, "
                                          "ReverseCharge, RCidConto FROM DatiAzienda"))
                       .first();
    QCOMPARE(r.at(0).toDouble(), 0.0);
    QCOMPARE(r.at(1).toInt(), 0);
    QVERIFY(r.at(2).isNull());
    QVERIFY(r.at(3).isNull());
    QVERIFY(r.at(4).isNull());
    QCOMPARE(r.at(5).toString(), QStringLiteral("N"));
    QCOMPARE(r.at(6).toString(), QStringLiteral("040.001.001"));
}

// Each row names one field, the value to put into it and the one message expected. A null value
// empties an optional number, and an empty message means that the data must pass.
void TestDatiAzienda::valida_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QVariant>("valore");
    QTest::addColumn<QString>("messaggio");
    const QVariant vuoto;
    // The empty field name matches no branch in valida, so Completa is checked as it stands.
    QTest::newRow("completa") << QString() << vuoto << QString();
    QTest::newRow("registri mancanti") << "NRegistriIVA" << vuoto << "Numero di registri I.V.A. mancante";
    // Five registers are the maximum, so 6 is the first number refused; at the other end 0 is
    // refused with a message of its own.
    QTest::newRow("registri 6") << "NRegistriIVA" << QVariant(6) << "Il numero di registri I.V.A. è troppo grande: il valore massimo é 5";
    QTest::newRow("registri 0") << "NRegistriIVA" << QVariant(0) << "Il numero di registri I.V.A. non è accettabile";
    QTest::newRow("prorata senza registro") << "NRegistroIVAProRata" << vuoto << "Il numero del registro I.V.A. per il prorata è mancante";
    QTest::newRow("prorata registro 3 di 2") << "NRegistroIVAProRata" << QVariant(3)
                                             << "Il numero del registro I.V.A. per il prorata non è corretto";
    QTest::newRow("rc registro mancante") << "RCRegIva" << vuoto << "Numero registro I.V.A. reverse charge mancante";
    QTest::newRow("rc registro 3") << "RCRegIva" << QVariant(3) << "Il numero del registro I.V.A. reverse charge non è corretto";
    QTest::newRow("rc conto transitorio") << "RCidConto" << QVariant(QString()) << "Contro transitorio ricavi reverse charge mancante";
    QTest::newRow("rc conto cliente") << "RCidContoCliente" << QVariant(QString()) << "Contro cliente reverse charge mancante";
    // The customer is a plain number, not an optional one, and -1 stands for none.
    QTest::newRow("rc cliente") << "RCidCliFor" << QVariant(-1) << "Cliente reverse charge mancante";
    QTest::newRow("rc conto iva") << "RCidContoIvaVendite" << QVariant(QString()) << "Contro I.V.A. vendite per reverse charge mancante";
    QTest::newRow("rc descr vendita") << "RCDescrVendita" << QVariant(QString()) << "Descrizione registrazione I.V.A. vendite reverse charge mancante";
    QTest::newRow("rc descr incasso") << "RCDescrVenditaIncasso" << QVariant(QString()) << "Descrizione incasso I.V.A. vendite reverse charge mancante";
    QTest::newRow("rc descr senza iva") << "RCDescrSenzaIva" << QVariant(QString())
                                        << "Descrizione registrazione senza I.V.A. vendite reverse charge mancante";
    // It is the rate of the code that counts: 20 is inserted with rate 20 and refused, while 15
    // has rate 0 and passes in the next row.
    QTest::newRow("iva spese bancarie 20") << "CodIVASpBancEsenti" << QVariant(20)
                                           << "Il codice I.V.A. per spese bancarie esenti in fattura deve avere aliquota uguale a zero";
    QTest::newRow("iva spese bancarie 0") << "CodIVASpBancEsenti" << QVariant(15) << QString();
    QTest::newRow("partita iva errata") << "PartitaIVA" << QVariant(QStringLiteral("01234567890")) << "Partita I.V.A. non corretta";
}

void TestDatiAzienda::valida()
{
    QFETCH(QString, campo);
    QFETCH(QVariant, valore);
    QFETCH(QString, messaggio);
    // Both codes have to be in the table before Valida runs, since its answer depends on their
    // rates.
    datiprova::IVA(15, QStringLiteral("Esente"), 0);
    datiprova::IVA(20, QStringLiteral("Ordinaria"), 20);
    DatiAzienda d = Completa();
    if (campo == QLatin1String("NRegistriIVA"))
        d.NRegistriIVA = valore.isNull() ? std::nullopt : std::optional<int>(valore.toInt());
    else if (campo == QLatin1String("NRegistroIVAProRata"))
        d.NRegistroIVAProRata = valore.isNull() ? std::nullopt : std::optional<int>(valore.toInt());
    else if (campo == QLatin1String("RCRegIva"))
        d.RCRegIva = valore.isNull() ? std::nullopt : std::optional<int>(valore.toInt());
    else if (campo == QLatin1String("RCidCliFor"))
        d.RCidCliFor = valore.toInt();
    else if (campo == QLatin1String("CodIVASpBancEsenti"))
        d.CodIVASpBancEsenti = valore;
    else if (campo == QLatin1String("RCidConto"))
        d.RCidConto = valore.toString();
    else if (campo == QLatin1String("RCidContoCliente"))
        d.RCidContoCliente = valore.toString();
    else if (campo == QLatin1String("RCidContoIvaVendite"))
        d.RCidContoIvaVendite = valore.toString();
    else if (campo == QLatin1String("RCDescrVendita"))
        d.RCDescrVendita = valore.toString();
    else if (campo == QLatin1String("RCDescrVenditaIncasso"))
        d.RCDescrVenditaIncasso = valore.toString();
    else if (campo == QLatin1String("RCDescrSenzaIva"))
        d.RCDescrSenzaIva = valore.toString();
    else if (campo == QLatin1String("PartitaIVA"))
        d.PartitaIVA = valore.toString();
    DomandeRegistrate domande(true);
    const Esiti e = d.Valida(Contesto::Corrente(), domande);
    // The messages are joined without a separator, so a second, unexpected one lengthens the text
    // and fails the comparison too.
    QCOMPARE(e.Messaggi().join(QString()), messaggio);
    QCOMPARE(e.Valido(), messaggio.isEmpty());
    // The number of registers was not marked as changed, so nothing may be asked, even in the rows
    // that alter it.
    QCOMPARE(domande.chieste.size(), 0);
}

// The question comes when the number of registers was changed and is above one. With one register
// the prepared No is not used and the data pass.
void TestDatiAzienda::registriCambiatiChiede_data()
{
    QTest::addColumn<int>("registri");
    QTest::addColumn<bool>("cambiati");
    QTest::addColumn<bool>("risposta");
    QTest::addColumn<int>("domande");
    QTest::addColumn<bool>("valido");
    QTest::newRow("2 cambiati, sì") << 2 << true << true << 1 << true;
    QTest::newRow("2 cambiati, no") << 2 << true << false << 1 << false;
    QTest::newRow("2 non toccati") << 2 << false << false << 0 << true;
    QTest::newRow("1 cambiato") << 1 << true << false << 0 << true;
}

void TestDatiAzienda::registriCambiatiChiede()
{
    QFETCH(int, registri);
    QFETCH(bool, cambiati);
    QFETCH(bool, risposta);
    QFETCH(int, domande);
    QFETCH(bool, valido);
    DatiAzienda d = Completa();
    // Completa puts reverse charge and pro rata on register 2, which the row with one register
    // would refuse. Switching one off and moving the other to register 1 leaves the question as
    // the sole matter under test.
    d.ReverseCharge = false;
    d.NRegistroIVAProRata = 1;
    d.NRegistriIVA = registri;
    d.RegistriCambiati = cambiati;
    DomandeRegistrate d2(risposta);
    const Esiti e = d.Valida(Contesto::Corrente(), d2);
    QCOMPARE(d2.chieste.size(), domande);
    // The text is looked at only if a question was expected, since first() needs a list that is
    // not empty.
    if (domande)
        QVERIFY(d2.chieste.first().endsWith(QStringLiteral("?.\r\n\r\nSei sicuro di voler proseguire?")));
    QCOMPARE(e.Valido(), valido);
    // A No leaves the focus on the number of registers and shows no refusal.
    QCOMPARE(e.CampoFuoco(), valido ? QString() : QStringLiteral("txtNRegistriIVA"));
    for (const Esito& x : e.Elenco())
        QVERIFY(x.tipo != Esito::Tipo::Rifiuto);
}

void TestDatiAzienda::partitaIva_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<bool>("accettata");
    // The number may be left out: empty text is accepted.
    QTest::newRow("vuota") << "" << true;
    QTest::newRow("valida") << "01234567897" << true;
    QTest::newRow("cifra di controllo errata") << "01234567890" << false;
    QTest::newRow("corta") << "1234" << false;
    // A sixteen-character personal tax code is accepted in place of the eleven digits, and its
    // final check letter is verified: U fits these characters, the X of the next row does not.
    QTest::newRow("codice fiscale di persona") << "RSSMRA80A01H501U" << true;
    QTest::newRow("codice fiscale errato") << "RSSMRA80A01H501X" << false;
}

void TestDatiAzienda::partitaIva()
{
    QFETCH(QString, testo);
    QFETCH(bool, accettata);
    QCOMPARE(modDatiAzienda::PartitaIvaAccettabile(testo), accettata);
}

// Reads the row, changes it behind the reader's back and then saves from the old reading. The save
// must fail with the number for a modified record and leave the other value in place.
void TestDatiAzienda::modificatiDaAltri()
{
    db::Connessione& c = modDatabase::Db();
    const DatiAzienda letto = *DatiAzienda::Leggi(Contesto::Corrente());
    // The change goes through the same connection, so what gives it away is the content of the row
    // compared with letto, not a lock.
    c.Esegui(QStringLiteral("UPDATE DatiAzienda SET RagioneSociale1 = 'Altro utente'"));
    DatiAzienda d = Completa();
    try {
        Salva(c, d, letto);
        QFAIL("a row changed meanwhile must not be overwritten");
    } catch (const db::ErroreDb& e) {
        QCOMPARE(e.numero(), int(db::ErrRecordModificato));
    }
    QCOMPARE(c.Valore(QStringLiteral("SELECT RagioneSociale1 FROM DatiAzienda")).toString(), QStringLiteral("Altro utente"));
}

QTEST_GUILESS_MAIN(TestDatiAzienda)
#include "tst_modDatiAzienda.moc"
