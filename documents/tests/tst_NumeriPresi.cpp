// Numbers another user took meanwhile, in the engine: the checks of every kind propose a taken
// proposal again (the first free number from the counter on) and refuse a taken typed one; the
// save tells which number it took; the deferred invoicing passes over a progressive another
// user's registration took since the run started.
#include <QtTest>

#include "DittaFatture.h"
#include "documents/FatturazioneDdt.h"

using documenti::TipoDocumento;

namespace {

QVariant Contatore(Ditta& d, int anno, TipoDocumento tipo)
{
    return d.Valore(QStringLiteral("SELECT Progressivo FROM ProgrDocumenti WHERE Anno = ? AND TipoDocumento = ?"),
                    {anno, documenti::Codice(tipo)});
}

// A stored document of 1 March, with the counter raised as a save raises it.
void Memorizzato(Ditta& d, TipoDocumento tipo, qint32 numero, const QString& lettera = {})
{
    Documento doc;
    doc.Tipo = tipo;
    doc.Numero = numero;
    doc.Data = QDate(2024, 3, 1);
    doc.IdClifor = d.cliente;
    doc.LetteraDopoNumero = lettera;
    doc.Voci = {Ditta::Riga("10", 22)};
    if (tipo == TipoDocumento::Ddt || tipo == TipoDocumento::FatturaAcc)
        doc.Trasporto.idDestinazione = qint32(d.cliente);
    QVERIFY(modErroriCondivisione::EseguiSenzaDomande(d.c(), [&](Scrittura& s) { doc.Scrivi(s, d.ctx); }));
}

}  // namespace

Q_DECLARE_METATYPE(TipoDocumento)

class TestNumeriPresi : public QObject {
    Q_OBJECT

private slots:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }
    void controlli_data();
    void controlli();
    void salvataggio_data();
    void salvataggio();
    void fatturazioneDifferita();
};

void TestNumeriPresi::controlli_data()
{
    QTest::addColumn<TipoDocumento>("tipo");
    QTest::addColumn<QList<int>>("memorizzati");  // stored before the check, after the proposal of 1
    QTest::addColumn<bool>("digitato");           // the number 1 typed rather than proposed
    QTest::addColumn<QString>("lettera");
    QTest::addColumn<int>("numero");              // after the checks; 0: refused with "Numero già registrato"
    for (const TipoDocumento t : {TipoDocumento::Preventivo, TipoDocumento::DocGenerico, TipoDocumento::OrdineCliente,
                                  TipoDocumento::OrdineFornitore, TipoDocumento::Ddt}) {
        const QByteArray n = documenti::Codice(t).toLatin1();
        QTest::addRow("%s proposto", n.constData()) << t << QList<int>{1} << false << "" << 2;
        QTest::addRow("%s digitato", n.constData()) << t << QList<int>{1} << true << "" << 0;
    }
    // Numbers past the counter taken as well: after their run.
    QTest::newRow("dopo la serie") << TipoDocumento::Preventivo << QList<int>{1, 2, 3, 5} << false << "" << 4;
    // A delivery note's number is taken only with its letter.
    QTest::newRow("bolla, altra lettera") << TipoDocumento::Ddt << QList<int>{1} << false << "B" << 1;
}

void TestNumeriPresi::controlli()
{
    QFETCH(TipoDocumento, tipo);
    QFETCH(QList<int>, memorizzati);
    QFETCH(bool, digitato);
    QFETCH(QString, lettera);
    QFETCH(int, numero);
    Ditta d;
    Documento doc;
    doc.Tipo = tipo;
    doc.Data = QDate(2024, 3, 15);
    QCOMPARE(doc.ProponiNumero(d.c()), 1);
    doc.IdClifor = d.cliente;
    doc.LetteraDopoNumero = lettera;
    doc.Voci = {Ditta::Riga("10", 22)};
    if (tipo == TipoDocumento::Ddt)
        doc.Trasporto.idDestinazione = qint32(d.cliente);
    if (digitato)
        doc.NumeroProposto = 0;
    for (int n : memorizzati)
        Memorizzato(d, tipo, n);
    // The counter stays behind the numbers typed past it.
    d.c().Esegui(QStringLiteral("UPDATE ProgrDocumenti SET Progressivo = 1"));
    DomandePolitica si(true);
    const Esiti e = doc.Valida(d.ctx, si);
    if (numero == 0) {
        QVERIFY(!e.Valido());
        QCOMPARE(e.CampoFuoco(), QStringLiteral("Numero"));
        QCOMPARE(doc.Numero, 1);
        return;
    }
    QVERIFY(e.Valido());
    QCOMPARE(doc.Numero, numero);
    QCOMPARE(doc.NumeroRiproposto, numero != 1);
    // Saved, it tells the number it took.
    modDocumenti::DocumentoScritto scritto;
    QVERIFY(modErroriCondivisione::EseguiSenzaDomande(d.c(), [&](Scrittura& s) { scritto = doc.Scrivi(s, d.ctx); }));
    QCOMPARE(scritto.Numero, numero);
    QCOMPARE(scritto.Avviso.has_value(), numero != 1);
    if (scritto.Avviso)
        QCOMPARE(*scritto.Avviso, modDocumenti::TestoNumeroRiproposto(tipo, numero));
}

void TestNumeriPresi::salvataggio_data()
{
    QTest::addColumn<bool>("digitato");
    QTest::addColumn<bool>("preso");  // rather than proposed
    QTest::newRow("proposto") << false << true;
    QTest::newRow("digitato") << true << true;
    QTest::newRow("proposto, libero") << false << false;
}

// Taken between the checks and the unit: the save moves the number and says so; the caller
// decides (a window proposes again or refuses).
void TestNumeriPresi::salvataggio()
{
    QFETCH(bool, digitato);
    QFETCH(bool, preso);
    Ditta d;
    Memorizzato(d, TipoDocumento::OrdineCliente, 1);
    Documento doc;
    doc.Tipo = TipoDocumento::OrdineCliente;
    doc.Data = QDate(2024, 3, 15);
    QCOMPARE(doc.ProponiNumero(d.c()), 2);
    if (digitato)
        doc.NumeroProposto = 0;
    doc.IdClifor = d.cliente;
    doc.Voci = {Ditta::Riga("10", 22)};
    if (preso)
        Memorizzato(d, TipoDocumento::OrdineCliente, 2);
    modDocumenti::DocumentoScritto scritto;
    QVERIFY(modErroriCondivisione::EseguiSenzaDomande(d.c(), [&](Scrittura& s) { scritto = doc.Scrivi(s, d.ctx); }));
    QCOMPARE(scritto.NumeroPreso, preso);
    QCOMPARE(scritto.Numero, preso ? 3 : 2);
    QCOMPARE(scritto.Avviso.has_value(), preso && !digitato);
    QCOMPARE(Contatore(d, 2024, TipoDocumento::OrdineCliente).toInt(), scritto.Numero);
}

// The run has read its clients; before its unit another user's sale registration is moved onto
// the progressive the counter gives next (a change does not raise the counter). The invoice
// takes the next free one and nobody is refused.
void TestNumeriPresi::fatturazioneDifferita()
{
    Ditta d;
    Memorizzato(d, TipoDocumento::Ddt, 1);
    d.c().Esegui(QStringLiteral("UPDATE TestataBolle SET FatturareDDT = 'S'"));
    DomandePolitica si(true);
    Esiti esiti;
    const std::optional<FatturazioneDdt::Richiesta> r = FatturazioneDdt::Controlla(
        d.ctx, {QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"), QStringLiteral("31/03/2024"), false, false}, si, esiti);
    QVERIFY(r);
    const QList<FatturazioneDdt::Cliente> clienti = FatturazioneDdt::Clienti(d.c(), *r);
    QCOMPARE(clienti.size(), 1);
    d.c().Esegui(QStringLiteral("INSERT INTO PrimanotaDocumenti (DataRegistrazione, TipoIVA, NRegistroIVA, EsercizioIVA, progrIVA, "
                                "NDocumento) VALUES ('2024-03-20', 'V', 1, 2024, 1, 'ALTRO')"));
    const FatturazioneDdt::Risultato fatto = FatturazioneDdt::Esegui(
        d.ctx, *r, clienti, [&](const modErroriCondivisione::Operazione& op) { return modErroriCondivisione::EseguiSenzaDomande(d.c(), op); });
    QCOMPARE(fatto.Avvisi, QStringList{});
    QCOMPARE(fatto.Fatture, 1);
    QCOMPARE(d.c().Righe(QStringLiteral("SELECT progrIVA, COALESCE(CreatoDa, '') FROM PrimanotaDocumenti ORDER BY progrIVA")),
             (QList<QVariantList>{{1, QString()}, {2, QStringLiteral("F_")}}));
    QCOMPARE(d.Valore(QStringLiteral("SELECT Numero FROM TestataFatture")).toInt(), 1);
    QCOMPARE(d.Valore(QStringLiteral("SELECT Progressivo FROM ProgrDocumenti WHERE Anno = 2024 AND TipoDocumento = 'IVA_VEND'")).toInt(), 2);
}

QTEST_MAIN(TestNumeriPresi)
#include "tst_NumeriPresi.moc"
