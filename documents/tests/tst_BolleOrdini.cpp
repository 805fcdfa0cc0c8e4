// Delivery notes and orders on the record in memory, without windows: the checks in order with
// each kind's words, the destination rules, the totals line, reading a quote with scripted
// answers, an order's fulfilment, and the marks a new note's save leaves on its sources.
#include <QtTest>

#include "DatiProva.h"
#include "Fixture.h"
#include "core/Contesto.h"
#include "core/modDatabase.h"
#include "core/modFileIni.h"
#include "core/modOpzioni.h"
#include "documents/DocumentiSorgente.h"
#include "documents/RegoleBolleOrdini.h"
#include "documents/modDocumenti.h"
#include "documents/modLettureDocumenti.h"

using namespace modDocumenti;
using namespace RegoleBolleOrdini;
using documenti::TipoDocumento;
using modErroriCondivisione::Scrittura;

namespace {

db::Connessione& Db() { return modDatabase::Db(); }

// Questions answered in turn; the ones asked are kept.
struct Copione : Domande {
    // Used up from the front, one for each question.
    QList<bool> risposte;
    QStringList chieste;
    // The question is recorded before the answer is looked up, so one that nobody scripted still
    // shows in chieste. With no answers left the reply is No, which is how a test without scripted
    // answers refuses.
    bool Chiedi(const QString& domanda) override
    {
        chieste << domanda;
        return risposte.isEmpty() ? false : risposte.takeFirst();
    }
};

// Quantity and price are given as text and pass through NumeroRiga, so a test can write "12,2"
// with a decimal comma. The VAT id defaults to the 22 created in init(); std::nullopt makes a row
// without VAT.
RigaDocumento Riga(const QString& descrizione, const QString& quantita, const QString& prezzo, std::optional<qint32> iva = 22)
{
    RigaDocumento r;
    // Puts the row in its empty state first; the fields set below then replace what they need to.
    modRigheDocumento::SvuotaRiga(r);
    r.Descrizione = descrizione;
    r.Quantita = modRigheDocumento::NumeroRiga(quantita);
    r.Prezzo = modRigheDocumento::NumeroRiga(prezzo);
    r.IdTabIVA = iva;
    return r;
}

// Writes the document and the additional writes in one transaction, then applies the result to the
// record in memory. Applica comes last and outside the write, so a failed write leaves d without
// the new values. Callers read d.IdDocumento after this call.
void Salva(Documento& d, const ScrittureAggiuntive& azioni = {})
{
    DocumentoScritto scritto;
    QVERIFY(modErroriCondivisione::EseguiSenzaDomande(Db(), [&](Scrittura& s) { scritto = d.Scrivi(s, Contesto::Corrente(), azioni); }));
    d.Applica(scritto);
}

int Conta(const QString& sql, const QVariantList& v = {}) { return Db().Valore(sql, v).toInt(); }

// A stored row as texts, "NULL" for Null.
QStringList RigaTesti(const QString& sql, const QVariantList& v = {})
{
    QStringList t;
    // value(0) gives an empty list when no row is found, so the comparison in the test fails
    // instead of reading past the end.
    for (const QVariant& x : Db().Righe(sql, v).value(0))
        t << (x.isNull() ? QStringLiteral("NULL") : x.toString());
    return t;
}

}  // namespace

// Needed for the enum columns of the data tables, and kept outside the unnamed namespace as the
// macro requires.
Q_DECLARE_METATYPE(TipoDocumento)
Q_DECLARE_METATYPE(Destinazione)

class TestBolleOrdini : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { amb.reset(); }

    void validaBolla_data();
    void validaBolla();
    void paroleDelTipo_data();
    void paroleDelTipo();
    void destinazione_data();
    void destinazione();
    void rigaTotali_data();
    void rigaTotali();
    void leggiPreventivo_data();
    void leggiPreventivo();
    void preventivoInOrdine();
    void sorgentiSegnate();
    void guastoNellaSecondaSegnatura();
    void evaso_data();
    void evaso();
    void caricatoIntatto();

private:
    // The default date is later than the 1 March used for quotes and orders, so the sources come
    // before the note that reads them.
    Documento Bolla(qint32 numero, const QDate& data = QDate(2014, 3, 10));
    // A parte of 0 stands for ROSSI.
    Documento Ordine(TipoDocumento tipo, qint32 numero, const QDate& data = QDate(2014, 3, 1), qint64 parte = 0);
    qint64 Preventivo(qint32 numero, qint64 cliente, bool ivato = false);
    modDocumenti::Documento Testata(TipoDocumento tipo, qint32 numero);

    std::unique_ptr<AmbienteTest> amb;
    qint64 rossi = 0, verdi = 0;
};

// Runs before every data row. The options and the text settings are globals that outlive a test,
// so they are set back here: leggiPreventivo() changes the heading options, and without this the
// custom heading would appear in later cases.
void TestBolleOrdini::init()
{
    amb = std::make_unique<AmbienteTest>();
    amb->EntraInDitta(QStringLiteral("Bolle"));
    OpzioniProgramma = modOpzioni::OpzioniPredefinite();
    ImpostazioniTesto = ImpostazioniTestoT();
    QVERIFY(modDatabase::ApriDatabase());
    // The first argument is the id that rows carry in IdTabIVA: Riga() uses 22 unless told
    // otherwise, and rigaTotali() uses 10 for its second row.
    datiprova::IVA(22, QStringLiteral("Iva 22%"), 22.0);
    datiprova::IVA(10, QStringLiteral("Iva 10%"), 10.0);
    // ROSSI has notes marked for delivery notes, which leggiPreventivo() expects as added rows.
    // VERDI has none and serves as the destination or as the other client.
    rossi = datiprova::CliFor(QStringLiteral("ROSSI"), QStringLiteral("C"),
                              {{QStringLiteral("Note"), QStringLiteral("Scaricare al retro")}, {QStringLiteral("NoteInBolla"), 1}});
    verdi = datiprova::CliFor(QStringLiteral("VERDI"));
}

// Builds a note that passes every check, so that a test breaks only what it means to break. It is
// not saved: the caller decides when.
Documento TestBolleOrdini::Bolla(qint32 numero, const QDate& data)
{
    Documento d;
    d.Tipo = TipoDocumento::Ddt;
    d.Numero = numero;
    d.Data = data;
    d.IdClifor = qint32(rossi);
    // The destination is another client by id, with no address of its own; destinazione() covers
    // the address typed into the note.
    ImpostaDestinazione(d, qint32(verdi), false, {});
    d.Voci = {Riga(QStringLiteral("Viti"), QStringLiteral("2"), QStringLiteral("10"))};
    return d;
}

Documento TestBolleOrdini::Ordine(TipoDocumento tipo, qint32 numero, const QDate& data, qint64 parte)
{
    Documento o;
    o.Tipo = tipo;
    o.Numero = numero;
    o.Data = data;
    o.IdClifor = qint32(parte ? parte : rossi);
    o.Voci = {Riga(QStringLiteral("x"), QStringLiteral("1"), QStringLiteral("1"))};
    return o;
}

// Saves a quote with two rows and returns its id. The header texts are the ones
// preventivoInOrdine() expects to find in the order, and ivato sets whether its prices include
// VAT.
qint64 TestBolleOrdini::Preventivo(qint32 numero, qint64 cliente, bool ivato)
{
    Documento p;
    p.Tipo = TipoDocumento::Preventivo;
    p.Numero = numero;
    p.Data = QDate(2014, 3, 1);
    p.IdClifor = qint32(cliente);
    p.PrezziUnitariIVACompresa = ivato;
    p.Importi.BancaAppoggio = QStringLiteral("BANCA UNO");
    p.Offerta.ConsegnaPrevista = QStringLiteral("entro aprile");
    p.Offerta.ValiditaOfferta = QStringLiteral("30 giorni");
    p.Note.Note2 = QStringLiteral("seconda nota");
    p.Note.StampaNote = true;
    p.Voci = {Riga(QStringLiteral("Bulloni"), QStringLiteral("3"), QStringLiteral("4")),
              Riga(QStringLiteral("Dadi"), QStringLiteral("1"), QStringLiteral("2"))};
    Salva(p);
    return p.IdDocumento;
}

// Reads a stored head back by number, through the same functions that supply the sources. The year
// is fixed at 2014, so the documents must be dated in that year. A type other than Preventivo is
// read as a customer order, and nothing found gives an empty Documento. The result is a snapshot:
// changes made to the tables later are not in it.
modDocumenti::Documento TestBolleOrdini::Testata(TipoDocumento tipo, qint32 numero)
{
    Contesto& ctx = Contesto::Corrente();
    const QString n = QString::number(numero);
    DomandePolitica nessuna(false);
    const modLettureDocumenti::DatiTestataDocumento t =
        tipo == TipoDocumento::Preventivo ? modLettureDocumenti::PreventivoDaFatturare(ctx, nessuna, QStringLiteral("2014"), n, nullptr, false)
                                          : modLettureDocumenti::Leggi(ctx, TipoDocumento::OrdineCliente, QStringLiteral("2014"), n, nullptr);
    return t.value_or(modDocumenti::Documento());
}

// caso names the check to break, messaggio is the first message expected and campo the field that
// takes the focus. An empty messaggio means the note must pass and be stored.
void TestBolleOrdini::validaBolla_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<QString>("campo");
    // Each row breaks its own check and every later one: the first failing one speaks.
    QTest::newRow("valida") << "" << "" << "";
    QTest::newRow("data vuota prima di tutto") << "data" << "Data non corretta" << "Data";
    QTest::newRow("anno cambiato") << "anno" << "Impossibile variare la data D.d.T. al di fuori dell'anno originario" << "Data";
    QTest::newRow("numero") << "numero" << "Numero mancante" << "Numero";
    QTest::newRow("destinatario prima della destinazione") << "destinatario" << "Destinatario mancante" << "IdClifor";
    QTest::newRow("destinazione") << "destinazione" << "Destinazione mancante" << "idDestinazione";
    // A date that is well formed but not in the calendar.
    QTest::newRow("inizio trasporto 31/02") << "inizio" << "Data inizio trasporto non corretta" << "DataPart";
    QTest::newRow("righe tutte vuote") << "righe" << "Non sono state memorizzate righe per questo documento di trasporto" << "Voci";
    // The stored note is 7/A. The number and the letter form the key together, so the same number
    // with B, or with no letter, is free.
    QTest::newRow("7/A già registrato") << "7A" << "Numero già registrato" << "Numero";
    QTest::newRow("7/B libero") << "7B" << "" << "";
    QTest::newRow("7 senza lettera libero") << "7" << "" << "";
}

// Stores note 7/A, builds a second note, breaks it according to caso and checks it. Cases that
// fail end after the message and the field; the others go on to be written and read back.
void TestBolleOrdini::validaBolla()
{
    QFETCH(QString, caso);
    QFETCH(QString, messaggio);
    QFETCH(QString, campo);
    Documento sette = Bolla(7);
    sette.LetteraDopoNumero = QStringLiteral("A");
    Salva(sette);
    Documento d = Bolla(8);
    ImpostaInizioTrasporto(d, QString(), QString());
    if (caso == u"anno") {
        // The year check compares with the year the note was stored in, so this case needs a
        // record read from the database: 7/A is of 2014 and moves to 2015.
        d = *Documento::Leggi(Contesto::Corrente(), Db(), TipoDocumento::Ddt, sette.IdDocumento);
        d.Data = QDate(2015, 1, 2);
    }
    // Each case breaks everything after its own check too.
    const QStringList ordine = {u"data"_qs, u"anno"_qs, u"numero"_qs, u"destinatario"_qs, u"destinazione"_qs, u"inizio"_qs, u"righe"_qs};
    const int da = ordine.indexOf(caso);
    // True for the named check and those after it. With "numero", da is 2: the number, recipient,
    // destination, start and rows are broken, while the date stays good. A caso outside the list,
    // such as "7A" or an empty one, gives -1 and breaks nothing.
    const auto rotto = [&](const char* c) { return da >= 0 && ordine.indexOf(QLatin1String(c)) >= da; };
    if (rotto("data") && caso != u"anno")
        d.Data = QDate();
    if (rotto("numero"))
        d.Numero = 0;
    if (rotto("destinatario"))
        d.IdClifor.reset();
    if (rotto("destinazione"))
        ImpostaDestinazione(d, -1, false, {});
    if (rotto("inizio"))
        ImpostaInizioTrasporto(d, QStringLiteral("31/02/2014"), QStringLiteral("8:00"));
    // Two blank rows rather than an empty list: rows without content must count as no rows.
    if (rotto("righe"))
        d.Voci = {RigaDocumento(), RigaDocumento()};
    // "7B" gives number 7 and letter B; "7" alone gives an empty letter.
    if (caso.startsWith(u'7')) {
        d.Numero = 7;
        d.LetteraDopoNumero = caso.mid(1);
    }
    Copione copione;
    const Esiti e = d.Valida(Db(), copione);
    QCOMPARE(e.Valido(), messaggio.isEmpty());
    QCOMPARE(e.Messaggi().value(0), messaggio);
    QCOMPARE(e.CampoFuoco(), campo);
    if (!messaggio.isEmpty())
        return;
    // What passes is written: the duplicate key never reaches the database, and an empty start
    // date and letter are stored as Null and empty.
    Salva(d);
    // The stored 7/A is always there; the cases that reuse number 7 add a second one.
    QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM TestataBolle WHERE Numero = 7")), caso.startsWith(u'7') ? 2 : 1);
    const QVariantList r = Db().Righe(QStringLiteral("SELECT DataPart, LetteraDopoNumero FROM TestataBolle WHERE IdDocumento = ?"),
                                      {d.IdDocumento}).value(0);
    QVERIFY(r.at(0).isNull());
    QCOMPARE(r.at(1).toString(), d.LetteraDopoNumero);
    QVERIFY(!r.at(1).isNull());
}

// Each row breaks one thing and gives the exact words for that kind of document. The conflict is a
// question, and its text becomes the message when the answer is No.
void TestBolleOrdini::paroleDelTipo_data()
{
    QTest::addColumn<TipoDocumento>("tipo");
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("messaggio");
    const auto oc = TipoDocumento::OrdineCliente;
    const auto of = TipoDocumento::OrdineFornitore;
    const auto b = TipoDocumento::Ddt;
    QTest::newRow("ordine cliente, anno") << oc << "anno" << "Impossibile variare la data al di fuori dell'anno originario";
    QTest::newRow("ordine fornitore, anno") << of << "anno" << "Impossibile variare la data ordine al di fuori dell'anno originario";
    QTest::newRow("ordine cliente, parte") << oc << "parte" << "Cliente mancante";
    QTest::newRow("ordine fornitore, parte") << of << "parte" << "Fornitore mancante";
    QTest::newRow("ordine, righe") << of << "righe" << "Non sono state memorizzate righe per questo ordine";
    QTest::newRow("ordine cliente, conflitto")
        << oc << "conflitto" << "Il numero e la data di questo ordine sono in conflitto tra loro. Sei sicuro di voler proseguire?";
    QTest::newRow("ordine fornitore, conflitto")
        << of << "conflitto" << "Il numero e la data di questo ordine sono in conflitto tra loro. Sei sicuro di voler proseguire?";
    QTest::newRow("bolla, conflitto")
        << b << "conflitto" << "Il numero e la data di questo d.d.t. sono in conflitto tra loro. Sei sicuro di voler proseguire?";
    // Checked after the number, also when "Evaso" is not ticked and the date is hidden.
    QTest::newRow("ordine, data evasione") << oc << "evasione" << "Data di evasione non corretta";
    // This case has both a number already taken and a bad fulfilment date; the message about the
    // number must win.
    QTest::newRow("ordine, numero prima della data evasione") << oc << "registrato" << "Numero già registrato";
}

// Stores number 5 dated 1 June 2014, then checks a copy turned into a new document, or the stored
// one for the year case.
void TestBolleOrdini::paroleDelTipo()
{
    QFETCH(TipoDocumento, tipo);
    QFETCH(QString, caso);
    QFETCH(QString, messaggio);
    Documento primo = tipo == TipoDocumento::Ddt ? Bolla(5, QDate(2014, 6, 1)) : Ordine(tipo, 5, QDate(2014, 6, 1));
    Salva(primo);
    Documento d = primo;
    // An id of 0 makes the copy a new document, which with number 6 and the same date is valid
    // until a case changes it.
    d.IdDocumento = 0;
    d.Numero = 6;
    if (caso == u"anno") {
        // As in validaBolla(), the original year is known only for a document read from the
        // database.
        d = *Documento::Leggi(Contesto::Corrente(), Db(), tipo, primo.IdDocumento);
        d.Data = QDate(2013, 12, 31);
    } else if (caso == u"parte")
        d.IdClifor.reset();
    else if (caso == u"righe")
        d.Voci.clear();
    else if (caso == u"conflitto")
        d.Data = QDate(2014, 5, 1);
    // "Evaso" is left unticked on purpose, with a day 32 and a month 13 that must still be
    // refused.
    if (caso == u"evasione" || caso == u"registrato")
        ImpostaEvaso(d, false, QStringLiteral("32/13/2014"));
    if (caso == u"registrato")
        d.Numero = 5;
    Copione copione;
    const Esiti e = d.Valida(Db(), copione);
    QVERIFY(!e.Valido());
    // The whole list is compared, so a second message after the first would fail too.
    QCOMPARE(e.Messaggi(), QStringList{messaggio});
    // Only the conflict asks; the other cases are refused without a question.
    QCOMPARE(copione.chieste.size(), caso == u"conflitto" ? 1 : 0);
}

// aggiunta is true while a note is being added, cambiata when the text was changed, conCliente
// when a client is already chosen.
void TestBolleOrdini::destinazione_data()
{
    QTest::addColumn<bool>("aggiunta");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<bool>("cambiata");
    QTest::addColumn<bool>("conCliente");
    QTest::addColumn<Destinazione>("esito");
    // Three dashes mean an address typed into the note only while adding; in the next row, while
    // editing, the same text is searched for as a name.
    QTest::newRow("--- in aggiunta") << true << "---" << true << true << Destinazione::InBolla;
    QTest::newRow("--- in modifica: un nome") << false << "---" << true << true << Destinazione::Cerca;
    QTest::newRow("nome cambiato") << true << "VER" << true << false << Destinazione::Cerca;
    // Blanks count as empty. A field just emptied stays empty even with a client chosen, whereas
    // one left empty without a change takes the client, as in the next row.
    QTest::newRow("vuota cambiata") << true << "  " << true << true << Destinazione::Niente;
    QTest::newRow("vuota con cliente: il cliente") << true << "" << false << true << Destinazione::Cliente;
    QTest::newRow("vuota senza cliente") << true << "" << false << false << Destinazione::Niente;
    QTest::newRow("invariata") << false << "VERDI" << false << true << Destinazione::Niente;
}

// The first comparison uses the data row. The rest does not depend on it and is a round trip of a
// typed address through the database.
void TestBolleOrdini::destinazione()
{
    QFETCH(bool, aggiunta);
    QFETCH(QString, testo);
    QFETCH(bool, cambiata);
    QFETCH(bool, conCliente);
    QFETCH(Destinazione, esito);
    QCOMPARE(DopoDestinazione(aggiunta, testo, cambiata, conCliente), esito);
    // A destination typed into the note is the client's id, with the address as typed.
    Documento d = Bolla(1);
    const IndirizzoDestinazione a{QStringLiteral("Cantiere"), {}, QStringLiteral("Via Po 1"), {}, QStringLiteral("43100"),
                                  QStringLiteral("Parma"), QStringLiteral("PR")};
    // VERDI is passed, but with the flag set the id read back below is that of ROSSI, the note's
    // client: that equality is what marks a typed address. The empty address fields must come back
    // empty as well.
    ImpostaDestinazione(d, qint32(verdi), true, a);
    Salva(d);
    const Documento l = *Documento::Leggi(Contesto::Corrente(), Db(), TipoDocumento::Ddt, d.IdDocumento);
    QCOMPARE(qint64(l.Trasporto.idDestinazione.value_or(0)), qint64(rossi));
    QVERIFY(DestinazioneInBolla(l));
    QCOMPARE(IndirizzoDi(l), a);
}

// The totals line names the note's own currency.
void TestBolleOrdini::rigaTotali_data()
{
    QTest::addColumn<bool>("lire");
    QTest::addColumn<bool>("ivaCompresa");
    QTest::addColumn<QString>("quantita");    // of row a (22%); row b (10%) is one
    QTest::addColumn<QStringList>("prezzi");  // of rows a and b
    QTest::addColumn<QString>("riga");
    // 20 at 22% and 5 at 10%: VAT 4,40 + 0,50.
    QTest::newRow("euro") << false << false << "2" << QStringList{"10", "5"} << "Imponibile € 25,00 - IVA € 4,90 - Totale € 29,90";
    // 12,20 and 11,00 VAT included: 10 + 1,20 and 10 + 1,00.
    QTest::newRow("euro, IVA compresa") << false << true << "1" << QStringList{"12,2", "11"} << "Imponibile € 20,00 - IVA € 3,20 - Totale € 23,20";
    // 2 x 4.500.000 at 22% and 802.467 at 10%: VAT 1.980.000 + 80.246,7, to the lira 80.247.
    QTest::newRow("lire") << true << false << "2" << QStringList{"4500000", "802467"}
                          << "Imponibile L. 9.802.467 - IVA L. 2.060.247 - Totale L. 11.862.714";
}

void TestBolleOrdini::rigaTotali()
{
    QFETCH(bool, lire);
    QFETCH(bool, ivaCompresa);
    QFETCH(QString, quantita);
    QFETCH(QStringList, prezzi);
    QFETCH(QString, riga);
    Documento d = Bolla(1);
    d.Moneta = lire ? Moneta::Lire : Moneta::Euro;
    d.PrezziUnitariIVACompresa = ivaCompresa;
    // The third row has no VAT id and zero amounts, like a line of text, and must leave the totals
    // as they are.
    d.Voci = {Riga(QStringLiteral("a"), quantita, prezzi[0]), Riga(QStringLiteral("b"), QStringLiteral("1"), prezzi[1], 10),
              Riga(QStringLiteral("nota"), QStringLiteral("0"), QStringLiteral("0"), std::nullopt)};
    QCOMPARE(RigaTotali(d, modImportiRiga::AliquoteDaArchivio(Db())), riga);
}

// risposte are the scripted answers, messaggi what must be left in esiti, letto whether the quote
// is taken. A question stays among the messages even when the answer is Yes.
void TestBolleOrdini::leggiPreventivo_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QList<bool>>("risposte");
    QTest::addColumn<QStringList>("messaggi");
    QTest::addColumn<bool>("letto");
    const QString gia = QStringLiteral("Questo preventivo è già stato trasferito in un documento di trasporto: vuoi proseguire?");
    const QString altro = QStringLiteral(
        "Questo preventivo corrisponde ad un cliente diverso da quello del documento di trasporto: proseguo e sostituisco il cliente?");
    QTest::newRow("letto") << "" << QList<bool>{} << QStringList{} << true;
    // Prices with and without VAT cannot be mixed in one document, so both mismatches are refused
    // outright, without a question.
    QTest::newRow("bolla ivata, preventivo no")
        << "bolla ivata" << QList<bool>{}
        << QStringList{"Impossibile proseguire: questo documento di trasporto utilizza i prezzi unitari I.V.A. compresa mentre il "
                       "preventivo utilizza prezzi I.V.A. esclusa"}
        << false;
    QTest::newRow("preventivo ivato, bolla no")
        << "preventivo ivato" << QList<bool>{}
        << QStringList{"Impossibile proseguire: questo documento di trasporto utilizza i prezzi unitari I.V.A. esclusa mentre il "
                       "preventivo utilizza prezzi I.V.A. compresa"}
        << false;
    QTest::newRow("già trasferito, no") << "trasferito" << QList<bool>{false} << QStringList{gia} << false;
    // Two answers, because the test reads the quote twice and the transfer question comes back
    // each time. The case of the other client needs one: after the first reading the note already
    // has the quote's client.
    QTest::newRow("già trasferito, sì") << "trasferito" << QList<bool>{true, true} << QStringList{gia} << true;
    QTest::newRow("altro cliente, no") << "altro cliente" << QList<bool>{false} << QStringList{altro} << false;
    QTest::newRow("altro cliente, sì") << "altro cliente" << QList<bool>{true} << QStringList{altro} << true;
    QTest::newRow("intestazione personalizzata") << "personalizzata" << QList<bool>{} << QStringList{} << true;
}

// Prepares a quote and an unsaved delivery note that already has a row, reads the quote into it,
// and for the accepted cases reads it a second time.
void TestBolleOrdini::leggiPreventivo()
{
    QFETCH(QString, caso);
    QFETCH(QList<bool>, risposte);
    QFETCH(QStringList, messaggi);
    QFETCH(bool, letto);
    Preventivo(4, rossi, caso == u"preventivo ivato");
    if (caso == u"trasferito")
        Db().Esegui(QStringLiteral("UPDATE TestataPreventivi SET idBolla = 99"));
    if (caso == u"personalizzata") {
        // In the template each $ becomes the quote's number and % its date, giving "Vs. ordine 4 /
        // 4 del 01/03/2014".
        OpzioniProgramma.Preventivi.PersonalizzaTestoInFattureDifferite = true;
        OpzioniProgramma.Preventivi.TestoPersonalizzatoInFattureDifferite = QStringLiteral("Vs. ordine $ / $ del %");
    }
    Documento d;
    d.Tipo = TipoDocumento::Ddt;
    d.Data = QDate(2014, 3, 10);
    d.PrezziUnitariIVACompresa = caso == u"bolla ivata";
    if (caso == u"altro cliente")
        d.IdClifor = qint32(verdi);
    d.Voci = {Riga(QStringLiteral("già presente"), QStringLiteral("1"), QStringLiteral("1"))};
    DocumentiSorgente::Elenco fonti;
    Copione copione;
    copione.risposte = risposte;
    Esiti esiti;
    Nominativo cliente;
    bool noteAggiunte = false;
    // Must follow the UPDATE above, because the link to a delivery note is judged on the head as
    // read here.
    const modDocumenti::Documento p = Testata(TipoDocumento::Preventivo, 4);
    QCOMPARE(DocumentiSorgente::LeggiPreventivo(Contesto::Corrente(), d, fonti, p, copione, esiti, cliente, noteAggiunte), letto);
    QCOMPARE(esiti.Messaggi(), messaggi);
    // A refusal must leave the note as it was: its own row only, no source listed, and the client
    // it had before, if there was one.
    if (!letto) {
        QCOMPARE(d.Voci.size(), 1);
        QVERIFY(fonti.isEmpty());
        QCOMPARE(d.IdClifor.value_or(0), caso == u"altro cliente" ? verdi : 0);
        return;
    }
    QCOMPARE(*d.IdClifor, rossi);
    QCOMPARE(cliente.nomeAbituale, QStringLiteral("ROSSI"));
    QStringList descrizioni;
    for (const RigaDocumento& r : d.Voci)
        descrizioni << r.Descrizione;
    const QString intestazione = caso == u"personalizzata" ? QStringLiteral("Vs. ordine 4 / 4 del 01/03/2014")
                                                           : QStringLiteral("Nostro preventivo n. 4 del 01/03/2014:");
    // The client's notes for delivery notes follow, once: a second reading adds none.
    QCOMPARE(descrizioni, (QStringList{"già presente", intestazione, "Bulloni", "Dadi", "", "Scaricare al retro"}));
    QVERIFY(noteAggiunte);
    // The heading is a line of text: quantity and price are both zero, so it adds nothing to the
    // totals.
    QCOMPARE(modRigheDocumento::TestoNumero(d.Voci.at(1).Quantita) + modRigheDocumento::TestoNumero(d.Voci.at(1).Prezzo), QStringLiteral("00"));
    QVERIFY(!d.Voci.at(1).IdTabIVA && d.Voci.at(1).UM.isEmpty() && d.Voci.at(1).Codice.isEmpty());
    // The same noteAggiunte goes in again, now true, and keeps the client's notes from being
    // repeated.
    QVERIFY(DocumentiSorgente::LeggiPreventivo(Contesto::Corrente(), d, fonti, p, copione, esiti, cliente, noteAggiunte));
    // Six rows after the first reading, plus a heading and two articles. The blank row and the
    // client's note are not added again.
    QCOMPARE(d.Voci.size(), 9);
    // The same quote is listed once for each reading.
    QCOMPARE(fonti.size(), 2);
}

// Reads a quote into a new customer order, saves it with the mark on its source, then tries the
// same quote on another order.
void TestBolleOrdini::preventivoInOrdine()
{
    const qint64 idPrev = Preventivo(4, rossi);
    Documento o;
    o.Tipo = TipoDocumento::OrdineCliente;
    o.Numero = 1;
    o.Data = QDate(2014, 3, 12);
    DocumentiSorgente::Elenco fonti;
    Copione copione;
    Esiti esiti;
    Nominativo cliente;
    bool note = false;
    const modDocumenti::Documento p = Testata(TipoDocumento::Preventivo, 4);
    QVERIFY(DocumentiSorgente::LeggiPreventivo(Contesto::Corrente(), o, fonti, p, copione, esiti, cliente, note));
    // An order takes the quote's header texts and no client notes.
    QCOMPARE(o.Importi.BancaAppoggio, QStringLiteral("BANCA UNO"));
    QCOMPARE(o.Offerta.ConsegnaPrevista, QStringLiteral("entro aprile"));
    QCOMPARE(o.Offerta.ValiditaOfferta, QStringLiteral("30 giorni"));
    QCOMPARE(o.Note.Note2, QStringLiteral("seconda nota"));
    QVERIFY(o.Note.StampaNote);
    // The heading and the two articles. ROSSI has notes for delivery notes, but an order does not
    // take them.
    QCOMPARE(o.Voci.size(), 3);
    QVERIFY(!note);
    // The marks are prepared while the order is still new and run in the same write as the order,
    // when its id is known.
    Salva(o, DocumentiSorgente::SegnaSorgenti(o, fonti));
    QCOMPARE(Db().Valore(QStringLiteral("SELECT idOrdCli FROM TestataPreventivi WHERE IdDocumento = ?"), {idPrev}).toInt(), o.IdDocumento);
    // Once it is marked, a second order asks.
    Documento altro;
    altro.Tipo = TipoDocumento::OrdineCliente;
    DocumentiSorgente::Elenco altre;
    // The head is read again so that it carries the new mark. With no answers scripted the
    // question gets a No, and the quote is not taken.
    QVERIFY(!DocumentiSorgente::LeggiPreventivo(Contesto::Corrente(), altro, altre, Testata(TipoDocumento::Preventivo, 4), copione, esiti,
                                       cliente, note));
    // One question over both readings: the first, on an unmarked quote, asked nothing.
    QCOMPARE(copione.chieste, QStringList{"Questo preventivo è già stato trasferito in un ordine cliente: vuoi proseguire?"});
}

// A delivery note drawn from two orders and a quote marks all three when it is first saved, and
// none when it is saved again.
void TestBolleOrdini::sorgentiSegnate()
{
    const qint64 idPrev = Preventivo(4, rossi);
    QList<qint64> ordini;
    for (int n : {1, 2}) {
        Documento o = Ordine(TipoDocumento::OrdineCliente, n);
        Salva(o);
        ordini << o.IdDocumento;
    }
    // Read after the orders were saved, since the heads must carry their ids.
    const DocumentiSorgente::Elenco fonti{Testata(TipoDocumento::OrdineCliente, 1), Testata(TipoDocumento::OrdineCliente, 2),
                                            Testata(TipoDocumento::Preventivo, 4)};
    Documento b = Bolla(3, QDate(2014, 3, 20));
    Salva(b, DocumentiSorgente::SegnaSorgenti(b, fonti));
    // An order gets the link, the fulfilled mark and the note's date, 20 March, not its own of 1
    // March. A quote gets only the link.
    for (const qint64 id : ordini)
        QCOMPARE(Db().Righe(QStringLiteral("SELECT idBolla, Evaso, DataEvasione FROM TestataOrdCli WHERE IdDocumento = ?"), {id}).value(0),
                 (QVariantList{b.IdDocumento, "S", "2014-03-20"}));
    QCOMPARE(Db().Valore(QStringLiteral("SELECT idBolla FROM TestataPreventivi WHERE IdDocumento = ?"), {idPrev}).toInt(), b.IdDocumento);
    // A stored note changed later marks nothing.
    Db().Esegui(QStringLiteral("UPDATE TestataOrdCli SET idBolla = NULL, Evaso = 'N', DataEvasione = NULL"));
    Db().Esegui(QStringLiteral("UPDATE TestataPreventivi SET idBolla = NULL"));
    b.Note.Note1 = QStringLiteral("cambiata");
    // For a note already stored there is nothing to run, and the result tests as false. The save
    // below must accept that.
    QVERIFY(!DocumentiSorgente::SegnaSorgenti(b, fonti));
    Salva(b, DocumentiSorgente::SegnaSorgenti(b, fonti));
    QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM TestataOrdCli WHERE idBolla IS NOT NULL OR Evaso = 'S'")), 0);
    QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM TestataPreventivi WHERE idBolla IS NOT NULL")), 0);
}

// The first order is marked without trouble and the second fails, so the rollback has real work to
// undo: the note, its rows, the counter and the first order's mark.
void TestBolleOrdini::guastoNellaSecondaSegnatura()
{
    QList<qint64> ordini;
    for (int n : {1, 2}) {
        Documento o = Ordine(TipoDocumento::OrdineCliente, n);
        Salva(o);
        ordini << o.IdDocumento;
    }
    // The id is written into the text because SQLite does not accept bound parameters in a
    // trigger. The WHEN clause lets the first order through.
    Db().Esegui(QStringLiteral("CREATE TEMP TRIGGER guasto BEFORE UPDATE ON TestataOrdCli WHEN NEW.IdDocumento = %1 "
                               "BEGIN SELECT RAISE(ABORT, 'guasto'); END")
                    .arg(ordini.at(1)));
    const DocumentiSorgente::Elenco fonti{Testata(TipoDocumento::OrdineCliente, 1), Testata(TipoDocumento::OrdineCliente, 2)};
    Documento b = Bolla(3);
    // Read before the attempt: a number used up by a failed save would leave a gap, so the counter
    // must be the same afterwards.
    const QVariant contatore = Db().Valore(QStringLiteral("SELECT Progressivo FROM ProgrDocumenti WHERE TipoDocumento = 'B_'"));
    QVERIFY_THROWS_EXCEPTION(db::ErroreDb, modErroriCondivisione::EseguiSenzaDomande(Db(), [&](Scrittura& s) {
                                 b.Scrivi(s, Contesto::Corrente(), DocumentiSorgente::SegnaSorgenti(b, fonti));
                             }));
    QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM TestataBolle")), 0);
    QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM RigheBolle")), 0);
    QCOMPARE(Db().Valore(QStringLiteral("SELECT Progressivo FROM ProgrDocumenti WHERE TipoDocumento = 'B_'")), contatore);
    QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM TestataOrdCli WHERE idBolla IS NOT NULL OR Evaso = 'S'")), 0);
}

// scritto lists Evaso, DataEvasione, idBolla and idFattura as stored after the save.
void TestBolleOrdini::evaso_data()
{
    QTest::addColumn<bool>("evaso");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QStringList>("scritto");
    // The date given is a good one and is still dropped: without the tick neither a date nor a
    // link remains.
    QTest::newRow("tolto: legami e data cancellati") << false << "15/03/2014" << QStringList{"N", "NULL", "NULL", "NULL"};
    // A tick without a date is valid. The old date is cleared, while links 7 and 8 stay.
    QTest::newRow("spuntato senza data") << true << "" << QStringList{"S", "NULL", "7", "8"};
    // A short date with a two-digit year is stored in full, as 2014-03-15.
    QTest::newRow("spuntato con data") << true << "15/3/14" << QStringList{"S", "2014-03-15", "7", "8"};
}

// Starts from an order already fulfilled and linked, changes the tick and the date as the data row
// says, and looks at what the save leaves in the table.
void TestBolleOrdini::evaso()
{
    QFETCH(bool, evaso);
    QFETCH(QString, data);
    QFETCH(QStringList, scritto);
    Documento o = Ordine(TipoDocumento::OrdineCliente, 1);
    Salva(o);
    // Set directly in the table and before the reading below, so that the record in memory starts
    // with these links and this date.
    Db().Esegui(QStringLiteral("UPDATE TestataOrdCli SET Evaso = 'S', DataEvasione = '2014-03-02', idBolla = 7, idFattura = 8, "
                               "Impegnato = 'S'"));
    Documento l = *Documento::Leggi(Contesto::Corrente(), Db(), TipoDocumento::OrdineCliente, o.IdDocumento);
    ImpostaEvaso(l, evaso, data);
    Copione copione;
    QVERIFY(l.Valida(Db(), copione).Valido());
    Salva(l);
    QCOMPARE(RigaTesti(QStringLiteral("SELECT Evaso, DataEvasione, idBolla, idFattura FROM TestataOrdCli")), scritto);
    // The commitment belongs to the browse's command.
    QCOMPARE(Db().Valore(QStringLiteral("SELECT Impegnato FROM TestataOrdCli")).toString(), QStringLiteral("S"));
}

// A save must not put back an old value of Caricato: the mark set by someone else after the order
// was read has to survive.
void TestBolleOrdini::caricatoIntatto()
{
    const qint64 fornitore = datiprova::CliFor(QStringLiteral("FORNITORE"), QStringLiteral("F"));
    Documento o = Ordine(TipoDocumento::OrdineFornitore, 1, QDate(2014, 3, 1), fornitore);
    Salva(o);
    // This reading comes before the UPDATE, so the record in memory does not know about the mark.
    Documento l = *Documento::Leggi(Contesto::Corrente(), Db(), TipoDocumento::OrdineFornitore, o.IdDocumento);
    // Received into stock while the order was open elsewhere.
    Db().Esegui(QStringLiteral("UPDATE TestataOrdForn SET Caricato = 'S'"));
    // A real change, to prove that the save did write the row while leaving Caricato alone.
    l.Trasporto.Vettore1 = QStringLiteral("Corriere Rapido");
    Salva(l);
    QCOMPARE(Db().Righe(QStringLiteral("SELECT Caricato, Vettore1 FROM TestataOrdForn")).value(0), (QVariantList{"S", "Corriere Rapido"}));
}

QTEST_MAIN(TestBolleOrdini)
#include "tst_BolleOrdini.moc"
