// Documents loaded into an invoice, an accompanying invoice or a delivery note: one by number,
// a client's open documents, merged rows, and the marks the target's save sets.
#include <QtTest>

#include "Fixture.h"
#include "core/modDatabase.h"
#include "core/modLetture.h"
#include "core/modOpzioni.h"
#include "documents/CaricaDocumenti.h"
#include "documents/modLettureDocumenti.h"
#include "platform/Database.h"

using namespace CaricaDocumenti;
using T = TipoDocumento;
// Makes VociDocumento usable as a column type, which unione_data needs for QTest::addColumn and
// QFETCH. The macro has to stand at global scope, outside the anonymous namespace below.
Q_DECLARE_METATYPE(VociDocumento)

namespace {

// Stands in for the user: answers come from a fixed list, in order, and each question is recorded
// so that a test can check both its text and how many were asked. Once the list runs out the
// answer is No, so an unexpected question shows up as a refused load.
class DomandeScritte : public Domande {
public:
    // With no list given, every question is answered No, which suits tests that expect no question
    // or want the refusal.
    explicit DomandeScritte(QList<bool> risposte = {}) : m_risposte(std::move(risposte)) {}
    bool Chiedi(const QString& domanda) override
    {
        // Recorded before the answer is chosen, so questions beyond the end of the script are
        // counted too.
        chieste << domanda;
        // The emptiness test must come first, because takeFirst needs at least one element.
        return m_risposte.isEmpty() ? false : m_risposte.takeFirst();
    }
    QStringList chieste;

private:
    QList<bool> m_risposte;
};

// One row to store in a source document. It is filled by position with braces, so the order of the
// fields matters and the unit, which has a default, must stay last.
struct Riga {
    QString codice;
    QString descrizione;
    double quantita;
    double prezzo;
    QString um = QStringLiteral("PZ");
};

// A firm with two clients (each with bank lines, expenses, terms and note lines for invoices
// and delivery notes) and a goods destination.
struct Fixture {
    // Must be declared before ctx: members are initialised in declaration order and ctx refers to
    // a part of amb.
    AmbienteTest amb;
    Contesto& ctx = amb.contesto;
    qint32 rossi = 0, bianchi = 0, destinazione = 0, cp30 = 0, cp60 = 0;

    // The order counts: the firm is entered before its database is opened, and the payment terms
    // are stored before the clients, which take their ids.
    Fixture()
    {
        amb.EntraInDitta(QStringLiteral("Carica"));
        modDatabase::ApriDatabase();
        // Starts each fixture from the predefined options, so a test changes only the option it
        // looks at and the headings have their default text.
        ctx.Opzioni = modOpzioni::OpzioniPredefinite();
        // Code 22 is the one Sorgente gives to each row that has an article code.
        c().Esegui(QStringLiteral("INSERT INTO TabellaIVA (idTabIVA, Descrizione, Aliquota, PercDetr) VALUES (22, 'IVA 22%', 22, 100)"));
        c().Esegui(QStringLiteral("INSERT INTO CondPag (Descrizione, Percentuale1, Giorni1) VALUES ('30 giorni', 100, 30)"));
        // Read straight after its own insert, since the next insert replaces the last id.
        cp30 = qint32(c().UltimoId());
        c().Esegui(QStringLiteral("INSERT INTO CondPag (Descrizione, Percentuale1, Giorni1) VALUES ('60 giorni', 100, 60)"));
        cp60 = qint32(c().UltimoId());
        // The two clients differ in bank, bank expenses and terms (20000 and cp30 against 35000
        // and cp60), so a test can tell whose values ended up in the document.
        rossi = Cliente(QStringLiteral("ROSSI"), QStringLiteral("BANCA ROSSI"), 20000, cp30);
        bianchi = Cliente(QStringLiteral("BIANCHI"), QStringLiteral("BANCA BIANCHI"), 35000, cp60);
        // A goods destination is a CliFor row like a client; its id goes into a note's
        // idDestinazione.
        destinazione = Cliente(QStringLiteral("MAGAZZINO NORD"), QString(), 0, cp30);
    }

    db::Connessione& c() { return ctx.Db(); }

    // Stores a client and returns its id. ABI, CAB and the second bank line are the same for all
    // of them, so only the first bank line, the expenses, the terms and the note tell clients
    // apart. The name is used for both name columns and again in the note text, for example "Nota
    // di ROSSI".
    qint32 Cliente(const QString& nome, const QString& banca, qint64 speseBanca, qint32 condPag)
    {
        c().Esegui(QStringLiteral("INSERT INTO CliFor (nomeAbituale, RagioneSociale1, ClienteOFornitore, Annullato, BancaAppoggio, "
                                  "BancaAppoggio2, ABI, CAB, SpeseBanca, SpeseTrasporto, idCondPag, Note, NoteInFattura, NoteInBolla) "
                                  "VALUES (?, ?, 'C', 0, ?, 'FILIALE', '01005', '03200', ?, 0, ?, ?, 1, 1)"),
                   {nome, nome, banca, speseBanca, condPag, QStringLiteral("Nota di ") + nome});
        return qint32(c().UltimoId());
    }

    // A source document with its rows; `altri` sets further header columns.
    qint32 Sorgente(T tipo, int numero, const QString& data, qint32 cliente, const QList<Riga>& righe, QVariantMap altri = {})
    {
        // Gives the header and row tables of this kind, so the same helper can store notes,
        // quotes, orders and generic documents.
        const TipologiaDocumento& k = TipiDocumento::Di(tipo);
        // The columns set from the parameters overwrite the same keys in altri, so a client id
        // passed there would be lost. The columns tested with contains below keep the caller's
        // value.
        altri.insert(QStringLiteral("Numero"), numero);
        // The date must be written year first: "2014-03-05" gives the year 2014.
        altri.insert(QStringLiteral("Anno"), data.left(4).toInt());
        altri.insert(QStringLiteral("Data"), data);
        altri.insert(QStringLiteral("IdClifor"), cliente);
        altri.insert(QStringLiteral("Moneta"), QStringLiteral("E"));
        // The test is on the key and not on its value, so a caller can force a null by passing an
        // empty QVariant; ordiniCliente does that with Evaso.
        if (!altri.contains(QStringLiteral("PrezziUnitariIVACompresa")))
            altri.insert(QStringLiteral("PrezziUnitariIVACompresa"), QStringLiteral("N"));
        // Without "S" here a delivery note would not be offered for billing, as note 4 in
        // selezione shows.
        if (tipo == T::Ddt && !altri.contains(QStringLiteral("FatturareDDT")))
            altri.insert(QStringLiteral("FatturareDDT"), QStringLiteral("S"));
        // An order counts as open only with "N"; ordiniCliente checks that neither a null nor "S"
        // is selected.
        if (tipo == T::OrdineCliente && !altri.contains(QStringLiteral("Evaso")))
            altri.insert(QStringLiteral("Evaso"), QStringLiteral("N"));
        QStringList colonne, posti;
        QVariantList valori;
        // Names, placeholders and values are collected in the same pass, so the n-th value belongs
        // to the n-th column.
        for (auto it = altri.cbegin(); it != altri.cend(); ++it) {
            colonne << it.key();
            posti << QStringLiteral("?");
            valori << it.value();
        }
        // Table and column names cannot be bound as parameters, so they are written into the text,
        // while the values are bound.
        c().Esegui(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(k.Testata(), colonne.join(u','), posti.join(u',')), valori);
        // Taken before the rows are inserted, because each of those inserts changes the last id.
        const qint32 id = qint32(c().UltimoId());
        int n = 0;
        // Rows are numbered from 1. A row with an empty code is a text row: its unit and its VAT
        // code are stored as null.
        for (const Riga& r : righe)
            c().Esegui(QStringLiteral("INSERT INTO %1 (idDocumento, NumeroRiga, Codice, Descrizione, quantita, Prezzo, sconto, UM, idTabIVA) "
                                      "VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?)")
                           .arg(k.Righe()),
                       {id, ++n, r.codice, r.descrizione, r.quantita, r.prezzo, r.codice.isEmpty() ? QVariant() : r.um,
                        r.codice.isEmpty() ? QVariant() : QVariant(22)});
        return id;
    }

    // The header as the chooser leaves it.
    modDocumenti::Documento Testata(T tipo, const QString& anno, const QString& numero)
    {
        std::optional<modDocumenti::Documento> d;
        // The last argument of the three billing readers is false here; marcaSorgenti passes true
        // where it expects the question about a quote already billed.
        DomandePolitica nessuna(false);
        switch (tipo) {
        case T::Ddt: d = modLettureDocumenti::DdtDaFatturareNumeroLettera(ctx, nessuna, anno, numero, nullptr, false); break;
        case T::Preventivo: d = modLettureDocumenti::PreventivoDaFatturare(ctx, nessuna, anno, numero, nullptr, false); break;
        case T::DocGenerico: d = modLettureDocumenti::DocGenericoDaFatturare(ctx, nessuna, anno, numero, nullptr, false); break;
        // Any kind not listed above is read as a client order, so a new source kind needs its own
        // case.
        default: d = modLettureDocumenti::Leggi(ctx, TipoDocumento::OrdineCliente, anno, numero, nullptr); break;
        }
        // A missing header means the test was set up wrongly. The run stops here, since an empty
        // optional must not be dereferenced below.
        if (!d)
            qFatal("document not found");
        return *d;
    }

    // Reads a stored client in the form DocumentoInCorso holds, for tests that begin with an
    // invoice already made out to someone. The id must exist.
    Nominativo CliFor(qint32 id)
    {
        db::Recordset rs = db::Recordset::Apri(c(), QStringLiteral("SELECT * FROM CliFor WHERE idCliFor = ?"), {id});
        return modLetture::CaricaCliFor(rs);
    }
};

// A null that still has the QString type, to compare with null columns read back from the
// database. An invalid QVariant() has no type and would not compare equal to it.
const QVariant Null = QVariant(QMetaType::fromType<QString>());

// The usual content of a source: two rows with different codes, so they never merge, and
// fractional values in both columns to show the decimal comma. Loaded with its heading, such a
// document gives three rows.
const QList<Riga> DueRighe = {{QStringLiteral("ART1"), QStringLiteral("Viti"), 2, 10.5}, {QStringLiteral("ART2"), QStringLiteral("Dadi"), 1.5, 3}};

QStringList Descrizioni(const VociDocumento& v)
{
    QStringList d;
    for (const RigaDocumento& r : v)
        d << r.Descrizione;
    return d;
}

// "code descr qty price" per row, numbers as written.
QStringList Righe(const VociDocumento& v)
{
    QStringList d;
    // A text row has no code and zero amounts, so it reads "|text|0|0" and a blank row "||0|0".
    // All four values are passed to one arg call, which fills the places in a single pass, so a
    // percent sign inside a description is left alone.
    for (const RigaDocumento& r : v)
        d << QStringLiteral("%1|%2|%3|%4").arg(r.Codice, r.Descrizione, modRigheDocumento::TestoNumero(r.Quantita),
                                               modRigheDocumento::TestoNumero(r.Prezzo));
    return d;
}

// Builds a row in memory, with the code as its description too and no VAT code set. Quantity and
// price are parsed from text instead of taken as double, which keeps the way they were written:
// unione relies on "10" and "10,00" staying distinct. The texts must be valid numbers with a
// decimal comma, as the result is dereferenced at once.
RigaDocumento R(const QString& codice, const char* quantita, const char* prezzo)
{
    RigaDocumento r;
    r.Codice = codice;
    r.Descrizione = codice;
    r.Quantita = *decimale::DaTesto(QString::fromLatin1(quantita));
    r.Prezzo = *decimale::DaTesto(QString::fromLatin1(prezzo));
    r.UM = QStringLiteral("PZ");
    return r;
}

}  // namespace

// QtTest runs the private slots in order; a slot whose name ends in _data is called first and
// supplies the rows for the slot of the same name. Tests that need stored documents build their
// own Fixture, once per data row, so nothing carries over from one to the next.
class TestCaricaDocumenti : public QObject {
    Q_OBJECT
private slots:
    void caricaUno_data();
    void caricaUno();
    void rifiutiLascianoLaFattura_data();
    void rifiutiLascianoLaFattura();
    void altroClienteSostituito_data();
    void altroClienteSostituito();
    void caricatoDueVolte();
    void accompagnatoriaDestinazione();
    void bollaLeggeOrdine();
    void voci_data();
    void voci();
    void selezione_data();
    void selezione();
    void controlloPrezzi();
    void unione_data();
    void unione();
    void caricaClienteRaggruppato();
    void letteraDopoNumero();
    void ordiniCliente();
    void marcaSorgenti();
    void marcaturaAlSalvataggio_data();
    void marcaturaAlSalvataggio();
};

// Pairs each source kind with the heading expected above its rows. The kind travels as an int and
// is cast back in the test.
void TestCaricaDocumenti::caricaUno_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("personalizzato");  // empty: the default text
    QTest::addColumn<QString>("intestazione");
    QTest::addColumn<bool>("note");               // the client's note lines follow
    QTest::newRow("d.d.t.") << int(T::Ddt) << QString() << QStringLiteral("Nostro d.d.t. n. 12 del 05/03/2014:") << true;
    // A custom text without placeholders is used as it stands, without number or date.
    QTest::newRow("d.d.t. personalizzato") << int(T::Ddt) << QStringLiteral("Consegne del mese") << QStringLiteral("Consegne del mese") << true;
    QTest::newRow("preventivo") << int(T::Preventivo) << QString() << QStringLiteral("Nostro preventivo n. 12 del 05/03/2014:") << true;
    // In a custom text $ becomes the number and % the date, so "Prev. $ (%)" gives "Prev. 12
    // (05/03/2014)".
    QTest::newRow("preventivo personalizzato") << int(T::Preventivo) << QStringLiteral("Prev. $ (%)") << QStringLiteral("Prev. 12 (05/03/2014)") << true;
    // An order brings no note lines into an invoice, although the client has them switched on.
    QTest::newRow("ordine") << int(T::OrdineCliente) << QString() << QStringLiteral("Ordine cliente n. 12 del 05/03/2014:") << false;
    QTest::newRow("documento generico") << int(T::DocGenerico) << QString() << QStringLiteral("Nostro doc. gen. n. 12 del 05/03/2014:") << true;
}

// Loads one document into an empty invoice. As the invoice has no client yet, the source's client
// is taken without a question, together with bank and expenses.
void TestCaricaDocumenti::caricaUno()
{
    QFETCH(int, tipo);
    QFETCH(QString, personalizzato);
    QFETCH(QString, intestazione);
    QFETCH(bool, note);
    Fixture f;
    const T t = T(tipo);
    if (!personalizzato.isEmpty()) {
        // opzioni is a pointer to member: it picks, inside the general options, the block that
        // belongs to this source kind.
        OpzioniDocumento& o = f.ctx.Opzioni.*(TipiDocumento::Di(t).opzioni);
        o.PersonalizzaTestoInFattureDifferite = true;
        o.TestoPersonalizzatoInFattureDifferite = personalizzato;
    }
    // Bank lines equal to the client's: the client's stay, with ABI and CAB.
    QVariantMap banca;
    // Delivery notes are stored without bank columns here, so for them the bank lines can come
    // only from the client.
    if (t != T::Ddt)
        banca = {{QStringLiteral("BancaAppoggio"), QStringLiteral("BANCA ROSSI")}, {QStringLiteral("BancaAppoggio2"), QStringLiteral("FILIALE")}};
    const qint32 id = f.Sorgente(t, 12, QStringLiteral("2014-03-05"), f.rossi, DueRighe, banca);
    DocumentoInCorso doc;
    DomandeScritte domande;
    const Esiti e = CaricaDocumento(f.ctx, doc, f.Testata(t, QStringLiteral("2014"), QStringLiteral("12")), domande);
    QVERIFY(e.Valido());
    QVERIFY(domande.chieste.isEmpty());
    // Numbers are written with a decimal comma and without trailing zeros: 10.5 becomes "10,5" and
    // 3 stays "3".
    QStringList attese{QStringLiteral("|%1|0|0").arg(intestazione), QStringLiteral("ART1|Viti|2|10,5"), QStringLiteral("ART2|Dadi|1,5|3")};
    // The note lines are set apart by a blank row, which makes five rows instead of three.
    if (note)
        attese << QStringLiteral("||0|0") << QStringLiteral("|Nota di ROSSI|0|0");
    QCOMPARE(Righe(doc.Voci), attese);
    QCOMPARE(doc.Sorgenti.size(), 1);
    QCOMPARE(doc.Sorgenti.first().IdDocumento, id);
    QCOMPARE(doc.Sorgenti.first().Tipo, t);
    QCOMPARE(doc.Cliente->nomeAbituale, QStringLiteral("ROSSI"));
    QCOMPARE(doc.BancaAppoggio, QStringLiteral("BANCA ROSSI"));
    QCOMPARE(doc.ABI, QStringLiteral("01005"));
    QCOMPARE(doc.SpeseBanca, Importo::DaDb(20000));
}

// Each row gives one reason for the load to stop: different price modes, an order already billed,
// a change of client answered No, or a client that does not exist.
void TestCaricaDocumenti::rifiutiLascianoLaFattura_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<bool>("fatturaIvaCompresa");
    QTest::addColumn<QString>("sorgenteIvaCompresa");
    QTest::addColumn<QVariantMap>("altri");
    QTest::addColumn<bool>("altroCliente");  // the invoice already has BIANCHI
    QTest::addColumn<QString>("messaggio");  // the refusal, or the question answered No
    // The beginning shared by the price mode messages; each row adds the two modes and the name of
    // the source kind.
    const QString dProva = QStringLiteral("Impossibile proseguire: questa fattura utilizza i prezzi unitari I.V.A. ");
    QTest::newRow("d.d.t. ivato") << int(T::Ddt) << false << "S" << QVariantMap() << false
                                  << dProva + QStringLiteral("esclusa mentre il documento di trasporto utilizza prezzi I.V.A. compresa");
    QTest::newRow("d.d.t. non ivato") << int(T::Ddt) << true << "N" << QVariantMap() << false
                                      << dProva + QStringLiteral("compresa mentre il documento di trasporto utilizza prezzi I.V.A. esclusa");
    QTest::newRow("ordine ivato") << int(T::OrdineCliente) << false << "S" << QVariantMap() << false
                                  << dProva + QStringLiteral("esclusa mentre l'ordine utilizza prezzi I.V.A. compresa");
    QTest::newRow("generico non ivato") << int(T::DocGenerico) << true << "N" << QVariantMap() << false
                                        << dProva + QStringLiteral("compresa mentre il documento generico utilizza prezzi I.V.A. esclusa");
    // The link alone raises the question: the test stores no invoice with id 77.
    QTest::newRow("ordine fatturato") << int(T::OrdineCliente) << false << "N" << QVariantMap{{QStringLiteral("idFattura"), 77}} << false
                                      << QStringLiteral("Questo ordine è già stato trasferito in una fattura: vuoi proseguire?");
    // A link to an accompanying invoice counts just like one to an invoice, and the question has
    // the same words.
    QTest::newRow("ordine in accompagnatoria") << int(T::OrdineCliente) << false << "N" << QVariantMap{{QStringLiteral("idFattAcc"), 78}}
                                               << false << QStringLiteral("Questo ordine è già stato trasferito in una fattura: vuoi proseguire?");
    QTest::newRow("altro cliente d.d.t.") << int(T::Ddt) << false << "N" << QVariantMap() << true
                                          << QStringLiteral("Questo documento di trasporto corrisponde ad un cliente diverso da quello della fattura: proseguo e sostituisco il cliente?");
    // The price modes differ here as well (invoice compresa, quote "N"), yet the first message
    // expected for a quote is the one about the client.
    QTest::newRow("altro cliente preventivo") << int(T::Preventivo) << true << "N" << QVariantMap() << true
                                              << QStringLiteral("Questo preventivo corrisponde ad un cliente diverso da quello della fattura: proseguo e sostituisco il cliente?");
    // No client has id 999. The expected text is empty, and value(0) also gives an empty string
    // for an empty list, so this row accepts a refusal that carries no message.
    QTest::newRow("cliente mancante") << int(T::DocGenerico) << false << "N" << QVariantMap{{QStringLiteral("IdClifor"), 999}} << false
                                      << QString();
}

// Checks that a refused load is all or nothing: rows, sources, client and bank must be the same
// afterwards as before.
void TestCaricaDocumenti::rifiutiLascianoLaFattura()
{
    QFETCH(int, tipo);
    QFETCH(bool, fatturaIvaCompresa);
    QFETCH(QString, sorgenteIvaCompresa);
    QFETCH(QVariantMap, altri);
    QFETCH(bool, altroCliente);
    QFETCH(QString, messaggio);
    Fixture f;
    altri.insert(QStringLiteral("PrezziUnitariIVACompresa"), sorgenteIvaCompresa);
    // The client goes through Sorgente's own parameter, because Sorgente overwrites IdClifor in
    // the map. Without this the 999 of the last data row would be replaced by ROSSI.
    const qint32 cliente = altri.value(QStringLiteral("IdClifor"), f.rossi).toInt();
    altri.remove(QStringLiteral("IdClifor"));
    f.Sorgente(T(tipo), 3, QStringLiteral("2014-03-05"), cliente, DueRighe, altri);
    DocumentoInCorso doc;
    doc.PrezziIVACompresa = fatturaIvaCompresa;
    // The invoice starts with a row of its own, and below with a source too, so that both an
    // addition and a loss would be noticed.
    doc.Voci = {R(QStringLiteral("GIA"), "1", "5")};
    if (altroCliente) {
        doc.Cliente = f.CliFor(f.bianchi);
        doc.BancaAppoggio = QStringLiteral("BANCA BIANCHI");
    }
    doc.Sorgenti.append(modDocumenti::Documento{});
    // A copy of the state before the load, to compare with afterwards.
    const DocumentoInCorso prima = doc;
    // No answers are scripted, so each question gets No and must end the load.
    DomandeScritte domande;
    const Esiti e = CaricaDocumento(f.ctx, doc, f.Testata(T(tipo), QStringLiteral("2014"), QStringLiteral("3")), domande);
    QVERIFY(!e.Valido());
    // When a question is answered No, the question itself comes back as the message.
    QCOMPARE(e.Messaggi().value(0), messaggio);
    QCOMPARE(doc.Voci, prima.Voci);
    QCOMPARE(doc.Sorgenti.size(), prima.Sorgenti.size());
    QCOMPARE(doc.Cliente.has_value(), prima.Cliente.has_value());
    QCOMPARE(doc.BancaAppoggio, prima.BancaAppoggio);
    // The client is dereferenced only in the rows that set one.
    if (altroCliente)
        QCOMPARE(doc.Cliente->idCliFor, prima.Cliente->idCliFor);
}

// Covers what follows a Yes to changing the client: which bank lines, ABI, terms and expenses the
// target has afterwards.
void TestCaricaDocumenti::altroClienteSostituito_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("banca");      // of the source
    QTest::addColumn<QString>("bancaAttesa");
    QTest::addColumn<QString>("abiAtteso");
    QTest::addColumn<bool>("condizioniSorgente");  // terms of the source, else the client's
    QTest::addColumn<bool>("accompagnatoria");
    QTest::addColumn<qint64>("spese");              // bank expenses afterwards
    // The note is stored with neither bank nor terms, so both come from ROSSI, whose terms are
    // cp30.
    QTest::newRow("d.d.t.: banca e condizioni del cliente") << int(T::Ddt) << QString() << "BANCA ROSSI" << "01005" << false << false << qint64(20000);
    // The quote's bank line differs from the client's, so the quote's line is kept and the ABI is
    // expected empty, not the client's 01005.
    QTest::newRow("preventivo: banca propria") << int(T::Preventivo) << "BANCA PREVENTIVO" << "BANCA PREVENTIVO" << "" << true << false << qint64(20000);
    // With equal bank lines the client's ABI applies again.
    QTest::newRow("preventivo: banca uguale") << int(T::Preventivo) << "BANCA ROSSI" << "BANCA ROSSI" << "01005" << true << false << qint64(20000);
    // An accompanying invoice keeps the ABI and the expenses it had before: "ABI FA" and 35000.
    QTest::newRow("accompagnatoria: né ABI né spese") << int(T::Preventivo) << "BANCA ROSSI" << "BANCA ROSSI" << "ABI FA" << true << true
                                                      << qint64(35000);
}

void TestCaricaDocumenti::altroClienteSostituito()
{
    QFETCH(int, tipo);
    QFETCH(QString, banca);
    QFETCH(QString, bancaAttesa);
    QFETCH(QString, abiAtteso);
    QFETCH(bool, condizioniSorgente);
    QFETCH(bool, accompagnatoria);
    QFETCH(qint64, spese);
    Fixture f;
    QVariantMap altri;
    // The quote carries cp60 while its client ROSSI has cp30, so the final check shows that the
    // source's terms win over the client's.
    if (T(tipo) != T::Ddt)
        altri = {{QStringLiteral("BancaAppoggio"), banca}, {QStringLiteral("BancaAppoggio2"), QStringLiteral("FILIALE")},
                 {QStringLiteral("idCondPag"), f.cp60}};
    f.Sorgente(T(tipo), 4, QStringLiteral("2014-03-05"), f.rossi, DueRighe, altri);
    DocumentoInCorso doc;
    doc.Tipo = accompagnatoria ? T::FatturaAcc : T::Fattura;
    // A recognisable value that no client has, so it is clear whether the load replaced the ABI,
    // emptied it or left it alone.
    doc.ABI = QStringLiteral("ABI FA");
    doc.Cliente = f.CliFor(f.bianchi);
    doc.idCondPag = f.cp60;
    doc.BancaAppoggio = QStringLiteral("BANCA BIANCHI");
    doc.SpeseBanca = Importo::DaDb(35000);
    // Just one Yes: a second question would be answered No and would also fail the count below.
    DomandeScritte domande({true});
    const Esiti e = CaricaDocumento(f.ctx, doc, f.Testata(T(tipo), QStringLiteral("2014"), QStringLiteral("4")), domande);
    QVERIFY(e.Valido());
    QCOMPARE(domande.chieste.size(), 1);
    QCOMPARE(doc.Cliente->idCliFor, qint32(f.rossi));
    QCOMPARE(doc.BancaAppoggio, bancaAttesa);
    QCOMPARE(doc.ABI, abiAtteso);
    QCOMPARE(doc.BancaAppoggio2, QStringLiteral("FILIALE"));
    QCOMPARE(doc.SpeseBanca, Importo::DaDb(spese));
    QCOMPARE(doc.idCondPag, condizioniSorgente ? std::optional<qint32>(f.cp60) : std::optional<qint32>(f.cp30));
    // Heading, two rows, blank row and client note.
    QCOMPARE(doc.Voci.size(), 5);
}

void TestCaricaDocumenti::caricatoDueVolte()
{
    // Within one unsaved invoice the same note is appended again and listed twice.
    Fixture f;
    const qint32 id = f.Sorgente(T::Ddt, 12, QStringLiteral("2014-03-05"), f.rossi, DueRighe);
    DocumentoInCorso doc;
    DomandeScritte domande;
    // The header is read again each time, as if the user chose the same note twice. The second
    // time the client already matches, so no question is asked.
    for (int i = 0; i < 2; ++i)
        QVERIFY(CaricaDocumento(f.ctx, doc, f.Testata(T::Ddt, QStringLiteral("2014"), QStringLiteral("12")), domande).Valido());
    QCOMPARE(Descrizioni(doc.Voci).count(QStringLiteral("Viti")), 2);
    // The client's note is not repeated: it appears once although the document was loaded twice.
    QCOMPARE(Descrizioni(doc.Voci).count(QStringLiteral("Nota di ROSSI")), 1);
    QCOMPARE(doc.Sorgenti.size(), 2);
    QCOMPARE(doc.Sorgenti.at(1).IdDocumento, id);
    QVERIFY(domande.chieste.isEmpty());
}

// The first load fails on the destination after the change of client was accepted, which shows
// that nothing is written to the target until all the checks have passed. The second load then
// succeeds on the same target.
void TestCaricaDocumenti::accompagnatoriaDestinazione()
{
    Fixture f;
    f.Sorgente(T::Ddt, 5, QStringLiteral("2014-03-05"), f.rossi, DueRighe, {{QStringLiteral("idDestinazione"), f.destinazione}});
    // No CliFor row has id 999, so this note's destination cannot be found.
    f.Sorgente(T::Ddt, 6, QStringLiteral("2014-03-05"), f.rossi, DueRighe, {{QStringLiteral("idDestinazione"), 999}});
    // Switched on to show that an accompanying invoice does not use the custom text: the heading
    // at the end is the default one.
    f.ctx.Opzioni.Bolle.PersonalizzaTestoInFattureDifferite = true;
    f.ctx.Opzioni.Bolle.TestoPersonalizzatoInFattureDifferite = QStringLiteral("Ignorato");

    // A missing destination: nothing changes, with the message.
    DocumentoInCorso doc;
    doc.Tipo = T::FatturaAcc;
    doc.Cliente = f.CliFor(f.bianchi);
    doc.BancaAppoggio = QStringLiteral("BANCA BIANCHI");
    // One Yes for each load. The client question is asked both times, because the failed load left
    // BIANCHI in place.
    DomandeScritte domande({true, true});
    Esiti e = CaricaDocumento(f.ctx, doc, f.Testata(T::Ddt, QStringLiteral("2014"), QStringLiteral("6")), domande);
    QCOMPARE(e.Messaggi().last(),
             QStringLiteral("Impossibile proseguire: la destinazione di questo documento di trasporto non è presente in archivio"));
    QCOMPARE(domande.chieste.value(0),
             QStringLiteral("Questo documento di trasporto corrisponde ad un cliente diverso da quello della fattura accompagnatoria: proseguo e sostituisco il cliente?"));
    QCOMPARE(doc.Cliente->idCliFor, qint32(f.bianchi));
    QCOMPARE(doc.BancaAppoggio, QStringLiteral("BANCA BIANCHI"));
    QVERIFY(doc.Voci.isEmpty());
    QVERIFY(!doc.idDestinazione);

    // The note's destination, the first bank line and the terms of the client; no ABI or expenses.
    e = CaricaDocumento(f.ctx, doc, f.Testata(T::Ddt, QStringLiteral("2014"), QStringLiteral("5")), domande);
    QVERIFY(e.Valido());
    QCOMPARE(doc.idDestinazione, std::optional<qint32>(f.destinazione));
    QCOMPARE(doc.BancaAppoggio, QStringLiteral("BANCA ROSSI"));
    // The target started without an ABI, and it stays empty although ROSSI has one.
    QVERIFY(doc.ABI.isEmpty());
    QCOMPARE(doc.SpeseBanca, Importo());
    QCOMPARE(doc.idCondPag, std::optional<qint32>(f.cp30));
    QCOMPARE(doc.Voci.first().Descrizione, QStringLiteral("Nostro d.d.t. n. 5 del 05/03/2014:"));
}

void TestCaricaDocumenti::bollaLeggeOrdine()
{
    // One order read into a delivery note: its own texts; with RaggruppaSingoloOrdineClienteInDdt
    // equal rows of one order merge, a second reading is not merged into the first.
    Fixture f;
    // The two rows differ only in quantity, so they can merge into 1.5 + 2 = 3.5.
    const QList<Riga> righe = {{QStringLiteral("ART1"), QStringLiteral("Viti"), 1.5, 2}, {QStringLiteral("ART1"), QStringLiteral("Viti"), 2, 2}};
    // The link to a delivery note is what raises the question about an order already transferred.
    f.Sorgente(T::OrdineCliente, 8, QStringLiteral("2014-03-05"), f.rossi, righe, {{QStringLiteral("idBolla"), 3}});
    DocumentoInCorso doc;
    doc.Tipo = T::Ddt;
    // The order has prices without VAT, so the first attempt must stop on the price mode.
    doc.PrezziIVACompresa = true;
    DomandeScritte domande;
    // Read once and used for all the loads below; loading does not change the header.
    const modDocumenti::Documento ordine = f.Testata(T::OrdineCliente, QStringLiteral("2014"), QStringLiteral("8"));
    QCOMPARE(CaricaDocumento(f.ctx, doc, ordine, domande).Messaggi(),
             QStringList{QStringLiteral("Impossibile proseguire: questo documento di trasporto utilizza i prezzi unitari I.V.A. compresa mentre l'ordine utilizza prezzi I.V.A. esclusa")});
    doc.PrezziIVACompresa = false;
    QVERIFY(!CaricaDocumento(f.ctx, doc, ordine, domande).Valido());
    // The list holds a single question after two attempts, so the price mode refusal came before
    // any question was asked.
    QCOMPARE(domande.chieste, QStringList{QStringLiteral("Questo ordine è già stato trasferito in un documento di trasporto: vuoi proseguire?")});
    QVERIFY(doc.Voci.isEmpty());

    f.ctx.Impostazioni.RaggruppaSingoloOrdineClienteInDdt = true;
    // Each of the two loads asks again about the order already transferred, so two answers are
    // needed.
    DomandeScritte si({true, true});
    QVERIFY(CaricaDocumento(f.ctx, doc, ordine, si).Valido());
    QVERIFY(CaricaDocumento(f.ctx, doc, ordine, si).Valido());
    // Each reading merges its own two rows to 3,5; merging across readings would give 7. The
    // client's note follows the first reading and is not repeated after the second.
    QCOMPARE(Righe(doc.Voci), (QStringList{QStringLiteral("|Ordine cliente n. 8 del 05/03/2014:|0|0"), QStringLiteral("ART1|Viti|3,5|2"),
                                           QStringLiteral("||0|0"), QStringLiteral("|Nota di ROSSI|0|0"),
                                           QStringLiteral("|Ordine cliente n. 8 del 05/03/2014:|0|0"), QStringLiteral("ART1|Viti|3,5|2")}));
    QCOMPARE(doc.Sorgenti.size(), 2);
}

// Lists the menu entries expected for each target, in the order in which they are offered.
void TestCaricaDocumenti::voci_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<bool>("aggiunta");
    QTest::addColumn<bool>("generici");
    QTest::addColumn<bool>("permetti");
    QTest::addColumn<QStringList>("nomi");
    const QStringList otto = {"mnuFattPrev", "mnuFattPrevCli", "mnuFattOrdCli", "mnuFattOrdCliCLi", "mnuFattBoll", "mnuFattDdtCli",
                              "mnuFattDocGen1", "mnuFattDocGen1Cli"};
    QTest::newRow("fattura") << int(T::Fattura) << true << true << false << otto;
    // The two generic document entries are the last of the eight, so the first six remain.
    QTest::newRow("senza generici") << int(T::Fattura) << true << false << false << otto.mid(0, 6);
    // When an existing invoice is changed, nothing can be loaded unless the setting allows it, as
    // in the next row.
    QTest::newRow("modifica") << int(T::Fattura) << false << true << false << QStringList();
    QTest::newRow("modifica permessa") << int(T::Fattura) << false << true << true << otto;
    QStringList sette = otto;
    // An accompanying invoice offers every entry except the one for a client's orders.
    sette.removeOne(QStringLiteral("mnuFattOrdCliCLi"));
    QTest::newRow("accompagnatoria") << int(T::FatturaAcc) << true << true << false << sette;
}

void TestCaricaDocumenti::voci()
{
    QFETCH(int, target);
    QFETCH(bool, aggiunta);
    QFETCH(bool, generici);
    QFETCH(bool, permetti);
    QFETCH(QStringList, nomi);
    // A bare Contesto is enough, since the entries depend only on the options, the settings, the
    // target and whether the document is new.
    Contesto ctx;
    ctx.Opzioni.AttivareDocumentiGenerici1 = generici;
    ctx.Impostazioni.PermettiFatturazioneDdtInEditFatture = permetti;
    QStringList trovati;
    for (const VoceCarica& v : VociMenuCarica(ctx, T(target), aggiunta))
        trovati << QLatin1String(v.nome);
    // Compares the order as well as the names.
    QCOMPARE(trovati, nomi);
}

void TestCaricaDocumenti::selezione_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("causale");
    QTest::addColumn<bool>("destinazione");
    QTest::addColumn<bool>("perData");
    QTest::addColumn<QList<int>>("numeri");
    // Notes: 1 to bill; 2 idFattura; 3 idFattAcc; 4 FatturareDDT "N"; 5 outside the period;
    // 6 another client; 7 causal "RESO" to the destination, dated before 1; 8 causal "VENDITA".
    QTest::newRow("d.d.t.") << int(T::Ddt) << QString() << false << false << QList<int>{1, 7, 8};
    // By date, note 7 (2 March) comes before note 1 (10 March), and note 8 (31 March) is last.
    // Without the setting the order is by number.
    QTest::newRow("d.d.t. per data") << int(T::Ddt) << QString() << false << true << QList<int>{7, 1, 8};
    QTest::newRow("causale") << int(T::Ddt) << QStringLiteral("VENDITA") << false << false << QList<int>{8};
    // The apostrophe must reach the query as plain text: the result is no documents, not a broken
    // statement.
    QTest::newRow("causale con apice") << int(T::Ddt) << QStringLiteral("O'") << false << false << QList<int>{};
    QTest::newRow("destinazione") << int(T::Ddt) << QString() << true << false << QList<int>{7};
    // The other kinds are stored without the billing mark, so number 4 is included. Numbers 2 and
    // 3 drop out for their invoice links, 5 for its date and 6 for its client.
    QTest::newRow("preventivi") << int(T::Preventivo) << QString() << false << false << QList<int>{1, 4, 7, 8};
    QTest::newRow("ordini") << int(T::OrdineCliente) << QString() << false << false << QList<int>{1, 4, 7, 8};
    QTest::newRow("generici") << int(T::DocGenerico) << QString() << false << false << QList<int>{1, 4, 7, 8};
}

void TestCaricaDocumenti::selezione()
{
    QFETCH(int, tipo);
    QFETCH(QString, causale);
    QFETCH(bool, destinazione);
    QFETCH(bool, perData);
    QFETCH(QList<int>, numeri);
    Fixture f;
    const T t = T(tipo);
    const bool bolle = t == T::Ddt;
    // Stores the same eight documents for any kind, leaving out the three columns that are set
    // only on delivery notes.
    const auto sorgente = [&](int n, const char* data, qint32 cliente, QVariantMap altri) {
        if (!bolle) {
            altri.remove(QStringLiteral("FatturareDDT"));
            altri.remove(QStringLiteral("Causale"));
            altri.remove(QStringLiteral("idDestinazione"));
        }
        f.Sorgente(t, n, QLatin1String(data), cliente, DueRighe, altri);
    };
    sorgente(1, "2014-03-10", f.rossi, {});
    sorgente(2, "2014-03-10", f.rossi, {{QStringLiteral("idFattura"), 50}});
    sorgente(3, "2014-03-10", f.rossi, {{QStringLiteral("idFattAcc"), 51}});
    sorgente(4, "2014-03-10", f.rossi, {{QStringLiteral("FatturareDDT"), QStringLiteral("N")}});
    // One day after the end of the period, while document 8 falls on its last day and must be
    // found: the limits are inclusive.
    sorgente(5, "2014-04-01", f.rossi, {});
    sorgente(6, "2014-03-10", f.bianchi, {});
    sorgente(7, "2014-03-02", f.rossi, {{QStringLiteral("Causale"), QStringLiteral("RESO")}, {QStringLiteral("idDestinazione"), f.destinazione}});
    sorgente(8, "2014-03-31", f.rossi, {{QStringLiteral("Causale"), QStringLiteral("VENDITA")}});
    f.ctx.Impostazioni.FatturaDdtClientePerData = perData;
    Selezione sel;
    sel.Tipo = t;
    sel.IdCliente = f.rossi;
    sel.Dal = QDate(2014, 3, 1);
    sel.Al = QDate(2014, 3, 31);
    // An empty causal means no filter, as the first data rows show.
    sel.Causale = causale;
    if (destinazione)
        sel.IdDestinazione = f.destinazione;
    QList<int> trovati;
    for (const Candidato& d : DocumentiDaFatturare(f.ctx, sel))
        trovati << d.Numero;
    QCOMPARE(trovati, numeri);
    // Loaded: one heading per document and its rows, the sources by kind and id only.
    DocumentoInCorso doc;
    // Repeats the selection through the loading function, which must take the same documents.
    CaricaDocumentiCliente(f.ctx, doc, sel);
    // Three rows for each document, the heading and its two rows: on this path no client notes
    // follow. With no documents found, both sizes are zero.
    QCOMPARE(doc.Voci.size(), numeri.size() * 3);
    QCOMPARE(doc.Sorgenti.size(), numeri.size());
    for (const modDocumenti::Documento& s : doc.Sorgenti)
        QCOMPARE(s.Tipo, t);
}

void TestCaricaDocumenti::controlloPrezzi()
{
    // The check looks at every open document of the period, whatever causal is chosen; the first
    // offender is named and nothing is loaded.
    Fixture f;
    // One quote with VAT and one without, so whichever mode the invoice has, exactly one of them
    // is in the way.
    f.Sorgente(T::Preventivo, 1, QStringLiteral("2014-03-10"), f.rossi, DueRighe, {{QStringLiteral("PrezziUnitariIVACompresa"), QStringLiteral("S")}});
    f.Sorgente(T::Preventivo, 2, QStringLiteral("2014-03-11"), f.rossi, DueRighe);
    f.Sorgente(T::Ddt, 9, QStringLiteral("2014-03-11"), f.rossi, DueRighe, {{QStringLiteral("Causale"), QStringLiteral("RESO")}});
    f.Sorgente(T::OrdineCliente, 4, QStringLiteral("2014-03-11"), f.rossi, DueRighe);
    Selezione sel;
    sel.IdCliente = f.rossi;
    sel.Dal = QDate(2014, 3, 1);
    sel.Al = QDate(2014, 3, 31);
    sel.Tipo = T::Preventivo;
    // The last argument is the invoice's price mode: true means prices with VAT, so the quote
    // without it is named.
    QCOMPARE(ControllaDocumentiIVACompresa(f.ctx, sel, true),
             QStringLiteral("Impossibile proseguire: il preventivo numero 2 utilizza prezzi unitari I.V.A. esclusa"));
    QCOMPARE(ControllaDocumentiIVACompresa(f.ctx, sel, false),
             QStringLiteral("Impossibile proseguire: il preventivo numero 1 utilizza prezzi unitari I.V.A. compresa"));
    sel.Tipo = T::Ddt;
    // Note 9 has the causal "RESO" and would not be selected with this filter, yet the check still
    // reports it.
    sel.Causale = QStringLiteral("VENDITA");
    QCOMPARE(ControllaDocumentiIVACompresa(f.ctx, sel, true),
             QStringLiteral("Impossibile proseguire: il documento di trasporto numero 9 utilizza prezzi unitari I.V.A. esclusa"));
    QVERIFY(ControllaDocumentiIVACompresa(f.ctx, sel, false).isEmpty());
    sel.Tipo = T::OrdineCliente;
    QCOMPARE(ControllaDocumentiIVACompresa(f.ctx, sel, true),
             QStringLiteral("Impossibile proseguire: l'ordine cliente numero 4 utilizza prezzi unitari I.V.A. esclusa"));
}

// Shows which rows count as equal. Quantities are added, and the merged row stays where the first
// of the equal ones stood.
void TestCaricaDocumenti::unione_data()
{
    QTest::addColumn<VociDocumento>("aggiunte");
    QTest::addColumn<QStringList>("attese");
    QTest::newRow("1,5 + 2") << VociDocumento{R("A", "1,5", "10"), R("A", "2", "10")} << QStringList{"A|A|3,5|10"};
    QTest::newRow("2 + 3") << VociDocumento{R("A", "2", "10"), R("A", "3", "10")} << QStringList{"A|A|5|10"};
    // Equal rows need not be next to each other: the third joins the first, 1 + 1 = 2, across the
    // row with the other price.
    QTest::newRow("altro prezzo") << VociDocumento{R("A", "1", "10"), R("A", "1", "11"), R("A", "1", "10")}
                                  << QStringList{"A|A|2|10", "A|A|1|11"};
    // Prices are compared as written, so 10 and 10,00 stay separate rows, although both print as
    // 10.
    QTest::newRow("10 e 10,00") << VociDocumento{R("A", "1", "10"), R("A", "1", "10,00")} << QStringList{"A|A|1|10", "A|A|1|10"};
    RigaDocumento altraUM = R("A", "1", "10");
    altraUM.UM = QStringLiteral("KG");
    RigaDocumento altraIva = R("A", "1", "10");
    altraIva.IdTabIVA = 22;
    // A different unit or VAT code keeps rows apart. The last row still finds the first one: 1 + 4
    // = 5.
    QTest::newRow("unità e IVA") << VociDocumento{R("A", "1", "10"), altraUM, altraIva, R("A", "4", "10")}
                                 << QStringList{"A|A|5|10", "A|A|1|10", "A|A|1|10"};
}

void TestCaricaDocumenti::unione()
{
    QFETCH(VociDocumento, aggiunte);
    QFETCH(QStringList, attese);
    // A row already in the invoice, equal to the ones added, never takes part in a merge.
    VociDocumento voci{R("A", "7", "10")};
    // The 1 is the index of the first row open to merging, so row 0 keeps its quantity of 7. The
    // additions go into voci itself, which is compared below.
    Unione u(voci, 1);
    for (const RigaDocumento& r : aggiunte)
        u.Aggiungi(r);
    QCOMPARE(Righe(voci), QStringList{QStringLiteral("A|A|7|10")} + attese);
}

void TestCaricaDocumenti::caricaClienteRaggruppato()
{
    // Grouped notes: all headings first, equal rows of different notes merged, and with "Ignora
    // righe senza prezzo" rows of price 0 (text rows too) dropped while headings stay.
    Fixture f;
    // Three cases in one note: a row that can merge with the next note, a text row, and an article
    // with price 0.
    f.Sorgente(T::Ddt, 1, QStringLiteral("2014-03-02"), f.rossi,
               {{QStringLiteral("ART1"), QStringLiteral("Viti"), 1.5, 2}, {QString(), QStringLiteral("Solo testo"), 0, 0},
                {QStringLiteral("OMA"), QStringLiteral("Omaggio"), 1, 0}});
    f.Sorgente(T::Ddt, 2, QStringLiteral("2014-03-03"), f.rossi, {{QStringLiteral("ART1"), QStringLiteral("Viti"), 2, 2}});
    for (const bool ignora : {false, true}) {
        DocumentoInCorso doc;
        // A row that was already in the invoice must stay first and unchanged, with the loaded
        // rows after it.
        doc.Voci = {R("ART1", "1", "2")};
        // The kind is left at its default, which the expected headings show to be the delivery
        // note.
        Selezione sel;
        sel.IdCliente = f.rossi;
        sel.Dal = QDate(2014, 3, 1);
        sel.Al = QDate(2014, 3, 31);
        sel.Raggruppa = true;
        sel.IgnoraSenzaPrezzo = ignora;
        CaricaDocumentiCliente(f.ctx, doc, sel);
        // The merged row takes the place of the first ART1: 1.5 from note 1 plus 2 from note 2
        // gives 3,5.
        QStringList attese{QStringLiteral("ART1|ART1|1|2"), QStringLiteral("|Nostro d.d.t. n. 1 del 02/03/2014:|0|0"),
                           QStringLiteral("|Nostro d.d.t. n. 2 del 03/03/2014:|0|0"), QStringLiteral("ART1|Viti|3,5|2")};
        if (!ignora)
            attese << QStringLiteral("|Solo testo|0|0") << QStringLiteral("OMA|Omaggio|1|0");
        QCOMPARE(Righe(doc.Voci), attese);
        // Both notes are listed as sources even though their rows ended up in one, so that both
        // can be marked on saving.
        QCOMPARE(doc.Sorgenti.size(), 2);
    }
}

void TestCaricaDocumenti::letteraDopoNumero()
{
    Fixture f;
    // The letter is part of the document's number, which makes this note 7B.
    f.Sorgente(T::Ddt, 7, QStringLiteral("2014-03-02"), f.rossi, DueRighe, {{QStringLiteral("LetteraDopoNumero"), QStringLiteral("B")}});
    Selezione sel;
    sel.IdCliente = f.rossi;
    sel.Dal = QDate(2014, 3, 1);
    sel.Al = QDate(2014, 3, 31);
    for (const bool raggruppa : {false, true}) {
        DocumentoInCorso doc;
        sel.Raggruppa = raggruppa;
        CaricaDocumentiCliente(f.ctx, doc, sel);
        // The letter appears in the heading only when the notes are not grouped.
        QCOMPARE(doc.Voci.first().Descrizione,
                 raggruppa ? QStringLiteral("Nostro d.d.t. n. 7 del 02/03/2014:") : QStringLiteral("Nostro d.d.t. n. 7B del 02/03/2014:"));
    }
}

void TestCaricaDocumenti::ordiniCliente()
{
    // A delivery note reads the client's open orders: a flagged order blocks on its price mode but
    // is never read, an order with Evaso Null is never selected, and equal rows merge across
    // orders leaving the second heading alone.
    Fixture f;
    f.Sorgente(T::OrdineCliente, 1, QStringLiteral("2014-03-02"), f.rossi, {{QStringLiteral("ART1"), QStringLiteral("Viti"), 1.5, 2}});
    f.Sorgente(T::OrdineCliente, 2, QStringLiteral("2014-03-03"), f.rossi,
               {{QStringLiteral("ART1"), QStringLiteral("Viti"), 2, 2}, {QStringLiteral("ART9"), QStringLiteral("Senza"), 1, 0}});
    // This order is flagged to be left out of notes and invoices, and has the other price mode, so
    // it can stop the check without ever being read.
    f.Sorgente(T::OrdineCliente, 3, QStringLiteral("2014-03-04"), f.rossi, DueRighe,
               {{QStringLiteral("IgnoraBolleFatture"), QStringLiteral("S")}, {QStringLiteral("PrezziUnitariIVACompresa"), QStringLiteral("S")}});
    // The key is present with an empty value, so Sorgente stores a null here instead of its usual
    // "N".
    f.Sorgente(T::OrdineCliente, 4, QStringLiteral("2014-03-04"), f.rossi, DueRighe, {{QStringLiteral("Evaso"), QVariant()}});
    f.Sorgente(T::OrdineCliente, 5, QStringLiteral("2014-03-04"), f.rossi, DueRighe, {{QStringLiteral("Evaso"), QStringLiteral("S")}});
    const QDate dal(2014, 3, 1), al(2014, 3, 31);
    QCOMPARE(ControllaOrdiniIVA(f.ctx, f.rossi, dal, al, false),
             QStringLiteral("Impossibile proseguire: l'ordine numero 3 utilizza prezzi unitari I.V.A. compresa"));
    // With the other mode, the lowest numbered order that does not fit is named.
    QCOMPARE(ControllaOrdiniIVA(f.ctx, f.rossi, dal, al, true),
             QStringLiteral("Impossibile proseguire: l'ordine numero 1 utilizza prezzi unitari I.V.A. esclusa"));
    // Puts order 3 on the same price mode as the others; the check then has nothing to report.
    f.c().Esegui(QStringLiteral("UPDATE TestataOrdCli SET PrezziUnitariIVACompresa = 'N' WHERE Numero = 3"));
    QVERIFY(ControllaOrdiniIVA(f.ctx, f.rossi, dal, al, false).isEmpty());
    for (const bool ignora : {false, true}) {
        DocumentoInCorso doc;
        doc.Tipo = T::Ddt;
        LeggiOrdiniCliente(f.ctx, doc, f.rossi, dal, al, ignora);
        // The ART1 row of order 2 is added to that of order 1 (1.5 + 2 = 3,5), and its heading
        // remains without it. No client notes follow.
        QStringList attese{QStringLiteral("|Ordine cliente n. 1 del 02/03/2014:|0|0"), QStringLiteral("ART1|Viti|3,5|2"),
                           QStringLiteral("|Ordine cliente n. 2 del 03/03/2014:|0|0")};
        // ART9 has price 0, so it is dropped when such rows are ignored.
        if (!ignora)
            attese << QStringLiteral("ART9|Senza|1|0");
        QCOMPARE(Righe(doc.Voci), attese);
        // Only orders 1 and 2: the flagged one, the one with a null Evaso and the closed one are
        // not read.
        QCOMPARE(doc.Sorgenti.size(), 2);
    }
}

// Follows a source through its whole cycle: loaded, marked by a save, no longer offered,
// questioned when chosen by hand, and free again once the accompanying invoice is removed.
void TestCaricaDocumenti::marcaSorgenti()
{
    // An accompanying invoice marks a quote with idFattAcc: no longer offered to an invoice; an
    // invoice marks idFattura and closes an order; a delivery note closes its orders.
    Fixture f;
    const qint32 prev = f.Sorgente(T::Preventivo, 1, QStringLiteral("2014-03-02"), f.rossi, DueRighe);
    const qint32 ord = f.Sorgente(T::OrdineCliente, 1, QStringLiteral("2014-03-02"), f.rossi, DueRighe);
    const qint32 ord2 = f.Sorgente(T::OrdineCliente, 2, QStringLiteral("2014-03-02"), f.rossi, DueRighe);
    DocumentoInCorso fa;
    fa.Tipo = T::FatturaAcc;
    DomandeScritte domande;
    QVERIFY(CaricaDocumento(f.ctx, fa, f.Testata(T::Preventivo, QStringLiteral("2014"), QStringLiteral("1")), domande).Valido());
    // The three writes run together in one call, and the result must be true before the columns
    // are looked at.
    QVERIFY(modErroriCondivisione::EseguiSenzaDomande(f.c(), [&](modErroriCondivisione::Scrittura& s) {
        MarcaSorgenti(s, T::FatturaAcc, 40, QDate(2014, 3, 20), fa.Sorgenti);
        MarcaSorgenti(s, T::Fattura, 41, QDate(2014, 3, 21), {f.Testata(T::OrdineCliente, QStringLiteral("2014"), QStringLiteral("1"))});
        // Kind and id are enough to mark a source, and they are all that loading a client's
        // documents leaves in Sorgenti.
        modDocumenti::Documento o;
        o.Tipo = T::OrdineCliente;
        o.IdDocumento = ord2;
        MarcaSorgenti(s, T::Ddt, 42, QDate(2014, 3, 22), {o});
    }));
    // Only the column for the accompanying invoice is filled; idFattura stays null. Whole numbers
    // come back from the database as qint64.
    QCOMPARE(f.c().Righe(QStringLiteral("SELECT idFattura, idFattAcc FROM TestataPreventivi WHERE IdDocumento = ?"), {prev}),
             (QList<QVariantList>{{Null, qint64(40)}}));
    // Sorted by id, so the order billed by the invoice comes first. Both are closed with the date
    // of the document that took them, but each is linked through a different column.
    QCOMPARE(f.c().Righe(QStringLiteral("SELECT idFattura, idBolla, Evaso, DataEvasione FROM TestataOrdCli ORDER BY IdDocumento")),
             (QList<QVariantList>{{qint64(41), Null, QStringLiteral("S"), QStringLiteral("2014-03-21")},
                                  {Null, qint64(42), QStringLiteral("S"), QStringLiteral("2014-03-22")}}));
    Q_UNUSED(ord);
    Selezione sel;
    sel.Tipo = T::Preventivo;
    sel.IdCliente = f.rossi;
    sel.Dal = QDate(2014, 3, 1);
    sel.Al = QDate(2014, 3, 31);
    // The quote is within the period and belongs to this client, so only its new mark can keep it
    // out.
    QVERIFY(DocumentiDaFatturare(f.ctx, sel).isEmpty());
    // The chooser asks before billing it again.
    f.amb.messaggi.risposte = {false};
    // Asks through the message service of the test environment, which has one No prepared and
    // keeps the last text shown.
    DomandeUtente utente;
    QVERIFY(!modLettureDocumenti::PreventivoDaFatturare(f.ctx, utente, QStringLiteral("2014"), QStringLiteral("1"), nullptr, true));
    QCOMPARE(f.amb.messaggi.Ultimo(), QStringLiteral("Questo preventivo è già stato fatturato: lo fatturo di nuovo ?"));
    // Deleting the accompanying invoice frees it, and only what that one billed.
    const qint32 altro = f.Sorgente(T::Ddt, 9, QStringLiteral("2014-03-02"), f.rossi, DueRighe, {{QStringLiteral("idFattAcc"), 39}});
    // Releases only the sources linked to 40; note 9, billed by 39, must keep its link.
    QVERIFY(modErroriCondivisione::EseguiSenzaDomande(f.c(), [&](modErroriCondivisione::Scrittura& s) { SciogliSorgentiFatturaAcc(s, 40); }));
    QCOMPARE(DocumentiDaFatturare(f.ctx, sel).size(), 1);
    QCOMPARE(f.c().Valore(QStringLiteral("SELECT idFattAcc FROM TestataBolle WHERE IdDocumento = ?"), {altro}).toInt(), 39);
}

// Three combinations: a new document always marks, a changed one only with the setting.
void TestCaricaDocumenti::marcaturaAlSalvataggio_data()
{
    QTest::addColumn<bool>("aggiunta");
    QTest::addColumn<bool>("permetti");
    QTest::addColumn<bool>("marcata");
    QTest::newRow("aggiunta") << true << false << true;
    QTest::newRow("modifica") << false << false << false;
    QTest::newRow("modifica con PermettiFatturazioneDdtInEditFatture") << false << true << true;
}

// The save marks its sources when adding, and on a change only with the settings' flag line.
void TestCaricaDocumenti::marcaturaAlSalvataggio()
{
    QFETCH(bool, aggiunta);
    QFETCH(bool, permetti);
    QFETCH(bool, marcata);
    Fixture f;
    f.ctx.Impostazioni.PermettiFatturazioneDdtInEditFatture = permetti;
    const qint32 bolla = f.Sorgente(T::Ddt, 1, QStringLiteral("2014-03-02"), f.rossi, DueRighe);
    // Returns the action to run inside the save instead of writing at once, because the invoice's
    // id is known only then. The action is empty when nothing is to be marked.
    const modDocumenti::ScrittureAggiuntive azioni = MarcaturaAlSalvataggio(
        f.ctx, T::Fattura, aggiunta, QDate(2014, 3, 20), {f.Testata(T::Ddt, QStringLiteral("2014"), QStringLiteral("1"))});
    QCOMPARE(bool(azioni), marcata);
    // An empty action must not be called; in that case the column is expected to be still null.
    if (azioni)
        QVERIFY(modErroriCondivisione::EseguiSenzaDomande(f.c(), [&](modErroriCondivisione::Scrittura& s) { azioni(s, 41); }));
    QCOMPARE(f.c().Valore(QStringLiteral("SELECT idFattura FROM TestataBolle WHERE IdDocumento = ?"), {bolla}),
             marcata ? QVariant(qint64(41)) : Null);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCaricaDocumenti)
#include "tst_CaricaDocumenti.moc"
