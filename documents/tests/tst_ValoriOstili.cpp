// Values an invoice must never be posted with, whoever hands them over: the invoice's checks
// refuse each one naming its field, the posting itself gives its unit up with the same refusal,
// the deferred invoicing of delivery notes leaves the client's invoice unmade, and nothing of
// any of them reaches the database. Also the year whose invoice counter is exhausted, and
// amounts beyond the money range typed into the rows.
#include <QtTest>

#include "DittaFatture.h"
#include "accounting/RegistrazioneIVA.h"
#include "core/Contatori.h"
#include "documents/FatturazioneDdt.h"
#include "documents/modFatture.h"
#include "documents/modGrigliaRighe.h"

using modFatture::Fattura;

namespace {

// What a case does to a new invoice of one row of 100,00 at 22% before it is recalculated.
enum class Caso {
    ProtocolloNegativo, ProtocolloZero, RegistroZero, RegistroOltreUnico, RegistroOltreTre, CodiceIvaInesistente,
    PrezzoSenzaCodice, ClienteInesistente, LetteraLunga, Prezzo1e15, QuantitaPerPrezzo
};

const QString CodiceNonValido2 = QStringLiteral("La riga 2 contiene un codice I.V.A. non valido");

RigaDocumento Riga(const char* prezzo, std::optional<qint32> codice, int quantita = 1)
{
    RigaDocumento r;
    r.Codice = QStringLiteral("A");
    r.Descrizione = QStringLiteral("Viti");
    r.Quantita = decimale::Numero{quantita, 0};
    r.Prezzo = *decimale::DaTesto(QString::fromUtf8(prezzo));
    r.IdTabIVA = codice;
    return r;
}

// The first refusal of the outcomes, as "message | field".
QString PrimoRifiuto(const Esiti& e)
{
    for (const Esito& v : e.Elenco())
        if (v.tipo == Esito::Tipo::Rifiuto)
            return v.messaggio + QStringLiteral(" | ") + v.campo;
    return QString();
}

}  // namespace

class TestValoriOstili : public QObject {
    Q_OBJECT

private slots:
    void fattura_data();
    void fattura();
    void fatturazioneBolle_data();
    void fatturazioneBolle();
    void numerazioneEsaurita_data();
    void numerazioneEsaurita();
    void importoDigitato_data();
    void importoDigitato();
};

void TestValoriOstili::fattura_data()
{
    QTest::addColumn<int>("caso");
    QTest::addColumn<QString>("rifiuto");  // "message | field"
    auto riga = [](const char* nome, Caso c, const QString& messaggio, const char* campo) {
        QTest::newRow(nome) << int(c) << messaggio + QStringLiteral(" | ") + QLatin1String(campo);
    };
    const QString progressivo = QStringLiteral("Progressivo I.V.A. non corretto");
    riga("protocollo I.V.A. -5", Caso::ProtocolloNegativo, progressivo, "txtProgrIVA");
    riga("protocollo I.V.A. 0", Caso::ProtocolloZero, progressivo, "txtProgrIVA");
    riga("registro 0", Caso::RegistroZero, QStringLiteral("Numero registro I.V.A. mancante"), "txtNRegistroIVA");
    riga("registro 99, la ditta ne tiene uno", Caso::RegistroOltreUnico,
         QStringLiteral("Numero registro I.V.A. non corretto. Il valore massimo accettabile è 1"), "txtNRegistroIVA");
    riga("registro 99, la ditta ne tiene tre", Caso::RegistroOltreTre,
         QStringLiteral("Numero registro I.V.A. non corretto. Il valore massimo accettabile è 3"), "txtNRegistroIVA");
    riga("codice I.V.A. della riga inesistente", Caso::CodiceIvaInesistente, CodiceNonValido2, "cmdRighe");
    riga("riga con prezzo senza codice I.V.A.", Caso::PrezzoSenzaCodice, CodiceNonValido2, "cmdRighe");
    riga("cliente inesistente", Caso::ClienteInesistente, QStringLiteral("Cliente/fornitore non registrato"), "txtCliente");
    riga("lettera dopo il numero di 100 caratteri", Caso::LetteraLunga,
         QStringLiteral("Il campo \"Lettera dopo il numero\" è troppo lungo: sono ammessi al massimo 2 caratteri"),
         "txtLetteraDopoNumeroFattura");
    riga("prezzo 10^15", Caso::Prezzo1e15, modImportiRiga::TestoImportoTroppoGrande, "cmdRighe");
    riga("10 per un prezzo di 10^14", Caso::QuantitaPerPrezzo, modImportiRiga::TestoImportoTroppoGrande, "cmdRighe");
}

// The same hostile value through the invoice's checks and, unchecked, through its posting:
// refused both times with its field, and the database as it was.
void TestValoriOstili::fattura()
{
    QFETCH(int, caso);
    QFETCH(QString, rifiuto);
    Ditta d;
    d.ctx.Sessione.DataDiLavoro = QDate(2024, 3, 15);
    Fattura f = Fattura::Nuova(d.ctx);
    f.Doc.IdClifor = d.cliente;
    f.Doc.Importi.idCondPag = d.condPag;
    f.Doc.Voci = {Riga("100", 22)};
    switch (Caso(caso)) {
    case Caso::ProtocolloNegativo: f.progrIVA = -5; break;
    case Caso::ProtocolloZero: f.progrIVA = 0; break;
    case Caso::RegistroZero: f.NRegistroIVA = qint16(0); break;
    case Caso::RegistroOltreUnico:
        d.ctx.Opzioni.NRegistriIVA = 1;
        f.NRegistroIVA = qint16(99);
        break;
    case Caso::RegistroOltreTre:
        d.ctx.Opzioni.NRegistriIVA = 3;
        f.NRegistroIVA = qint16(99);
        break;
    case Caso::CodiceIvaInesistente: f.Doc.Voci << Riga("5", 99); break;
    case Caso::PrezzoSenzaCodice: f.Doc.Voci << Riga("5", std::nullopt); break;
    case Caso::ClienteInesistente: f.Doc.IdClifor = 9999; break;
    case Caso::LetteraLunga: f.Doc.LetteraDopoNumero = QString(100, u'A'); break;
    case Caso::Prezzo1e15: f.Doc.Voci << Riga("1000000000000000", 22); break;
    case Caso::QuantitaPerPrezzo: f.Doc.Voci << Riga("100000000000000", 22, 10); break;
    }
    QStringList avvisi;
    f.Ricalcola(d.ctx, &avvisi);
    f.CostruisciGiornale(d.ctx);
    const auto prima = d.Istantanea();

    DomandePolitica si(true);
    const Esiti e = f.Valida(d.ctx, si);
    QVERIFY(!e.Valido());
    QCOMPARE(PrimoRifiuto(e), rifiuto);

    Fatturazione::FatturaScritta scritta;
    QVERIFY(!modErroriCondivisione::EseguiSenzaDomande(d.c(), [&](Scrittura& s) { scritta = f.Scrivi(s, d.ctx); }));
    QVERIFY(scritta.registrazione.Rifiuto);
    QCOMPARE(*scritta.registrazione.Rifiuto + QStringLiteral(" | ") + scritta.registrazione.CampoRifiuto, rifiuto);
    QCOMPARE(d.Istantanea(), prima);
}

void TestValoriOstili::fatturazioneBolle_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("rifiuto");
    QTest::newRow("lettera dopo il numero di 100 caratteri")
        << "lettera" << "Il campo \"Lettera dopo il numero\" è troppo lungo: sono ammessi al massimo 2 caratteri";
    QTest::newRow("codice I.V.A. della riga inesistente") << "inesistente" << CodiceNonValido2;
    QTest::newRow("riga con prezzo senza codice I.V.A.") << "senza codice" << CodiceNonValido2;
    QTest::newRow("prezzo 10^15") << "1e15" << modImportiRiga::TestoImportoTroppoGrande;
}

// The run makes no invoice of a client whose note carries the value, says why, and leaves the
// database as it was.
void TestValoriOstili::fatturazioneBolle()
{
    QFETCH(QString, caso);
    QFETCH(QString, rifiuto);
    Ditta d;
    RigaDocumento r = Riga("10", 22);
    if (caso == u"inesistente")
        r.IdTabIVA = 99;
    if (caso == u"senza codice")
        r.IdTabIVA.reset();
    if (caso == u"1e15")
        r.Prezzo = *decimale::DaTesto(QStringLiteral("1000000000000000"));
    if (caso == u"lettera") {
        d.ctx.Opzioni.Fatturazione.StampaLetteraDopoNumero = true;
        d.ctx.Opzioni.Fatturazione.LetteraDopoNumero = QString(100, u'B');
    }
    Documento b;
    b.Tipo = TipoDocumento::Ddt;
    b.Numero = 1;
    b.Data = QDate(2024, 3, 5);
    b.IdClifor = d.cliente;
    b.Voci = {r};
    b.Bolla.FatturareDDT = true;
    QVERIFY(modErroriCondivisione::EseguiSenzaDomande(d.c(), [&](Scrittura& s) { b.Scrivi(s, d.ctx); }));

    DomandePolitica si(true);
    Esiti esiti;
    const std::optional<FatturazioneDdt::Richiesta> richiesta = FatturazioneDdt::Controlla(
        d.ctx, {QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"), QStringLiteral("31/03/2024"), false, false}, si, esiti);
    QVERIFY(richiesta);
    const auto prima = d.Istantanea();
    const auto unita = [&](const modErroriCondivisione::Operazione& op) { return modErroriCondivisione::EseguiSenzaDomande(d.c(), op); };
    const FatturazioneDdt::Risultato fatto =
        FatturazioneDdt::Esegui(d.ctx, *richiesta, FatturazioneDdt::Clienti(d.c(), *richiesta), unita);
    QCOMPARE(fatto.Fatture, 0);
    QCOMPARE(fatto.Avvisi, QStringList{rifiuto});
    QCOMPARE(d.Istantanea(), prima);
}

void TestValoriOstili::numerazioneEsaurita_data()
{
    QTest::addColumn<int>("contatore");
    QTest::addColumn<QString>("rifiuto");
    QTest::newRow("ultimo numero 2.147.483.647") << 2147483647 << Contatori::TestoNumerazioneEsaurita;
    QTest::newRow("ultimo numero 2.147.483.646: c'è ancora il successivo") << 2147483646 << QString();
}

// A new invoice in a year whose counter holds the largest number says why it has no number.
void TestValoriOstili::numerazioneEsaurita()
{
    QFETCH(int, contatore);
    QFETCH(QString, rifiuto);
    Ditta d;
    d.ctx.Sessione.DataDiLavoro = QDate(2024, 3, 15);
    d.c().Esegui(QStringLiteral("INSERT INTO ProgrDocumenti (Anno, TipoDocumento, Progressivo) VALUES (2024, 'F_', ?)"), {contatore});
    Fattura f = Fattura::Nuova(d.ctx);
    f.Doc.IdClifor = d.cliente;
    f.Doc.Voci = {Riga("100", 22)};
    f.Ricalcola(d.ctx);
    f.CostruisciGiornale(d.ctx);
    DomandePolitica si(true);
    const Esiti e = f.Valida(d.ctx, si);
    if (rifiuto.isEmpty()) {
        QCOMPARE(f.Doc.Numero, contatore + 1);
        QVERIFY(e.Valido());
        return;
    }
    QCOMPARE(PrimoRifiuto(e), rifiuto + QStringLiteral(" | txtNumero"));
    // A number typed by the user is still taken when it is free.
    f.Doc.Numero = 7;
    QVERIFY(f.Valida(d.ctx, si).Valido());
}

void TestValoriOstili::importoDigitato_data()
{
    QTest::addColumn<int>("colonna");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<bool>("prezziIvati");
    QTest::addColumn<bool>("accettato");
    using namespace modGrigliaRighe;
    QTest::newRow("prezzo 10^15") << int(ColPrezzo) << "1000000000000000" << false << false;
    QTest::newRow("prezzo 10^15, I.V.A. compresa") << int(ColPrezzo) << "1000000000000000" << true << false;
    QTest::newRow("prezzo 9 x 10^14: l'I.V.A. lo porta oltre") << int(ColPrezzo) << "900000000000000" << false << false;
    QTest::newRow("prezzo 10^12") << int(ColPrezzo) << "1000000000000" << false << true;
    QTest::newRow("quantità 10^7 per 10^12") << int(ColQuantita) << "10000000" << false << false;
    QTest::newRow("quantità 3") << int(ColQuantita) << "3" << false << true;
    QTest::newRow("importo 10^15, prezzi totali") << int(ColImporto) << "1000000000000000" << false << false;
}

// The rows editor's check of a typed number: the row as it would be, with the other rows.
void TestValoriOstili::importoDigitato()
{
    QFETCH(int, colonna);
    QFETCH(QString, testo);
    QFETCH(bool, prezziIvati);
    QFETCH(bool, accettato);
    // The typed row is the second one.
    VociDocumento voci = {Riga("10", 22), Riga("1000000000000", 22)};
    const auto aliquote = [](int codice) { return codice == 22 ? 22.0f : 0.0f; };
    const bool prezziTotali = colonna == modGrigliaRighe::ColImporto;
    const std::optional<QString> errore =
        modGrigliaRighe::ControllaImporti(voci, 1, colonna, testo, Moneta::Euro, prezziIvati, prezziTotali, aliquote);
    QCOMPARE(errore.has_value(), !accettato);
    if (errore)
        QCOMPARE(*errore, QStringLiteral("Importo troppo grande"));
}

QTEST_GUILESS_MAIN(TestValoriOstili)
#include "tst_ValoriOstili.moc"
