// The registrations with VAT browse: order, colours, filters, rights, deletion and the
// stock-load key.
#include <QtTest>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>

#include "FinestreModali.h"
#include "accounting/frmBrPrimanota.h"
#include "accounting/frmContabilita.h"
#include "accounting/RegistrazioneIVA.h"
#include "accounting/tests/DittaGiornale.h"
#include "core/StackParametri.h"
#include "core/modErroriCondivisione.h"
#include "core/modNumeriDocumento.h"
#include "core/ui/FinestraRecord.h"
#include "core/ui/RegistroFinestre.h"
#include "masterdata/frmScCliFor.h"
#include "platform/ui/ModelloPaginato.h"

using dittagiornale::Ditta;
using dittagiornale::I;

namespace {

// The document numbers name the registrations in the expected lists, newest first. Calling it
// reads the list to its end, which later steps may count on.
QStringList Numeri(frmBrPrimanota& f)
{
    f.Modello()->CaricaTutto();
    QStringList n;
    for (int r = 0; r < f.DBGrid1->model()->rowCount(); ++r)
        n << f.DBGrid1->model()->index(r, frmBrPrimanota::ColNumero).data().toString();
    return n;
}

// The registrations by id as the browse lists them, read to the end.
QList<qint32> Elencate(frmBrPrimanota& f)
{
    f.Modello()->CaricaTutto();
    QList<qint32> id;
    // Goes by the model's row keys and not by the cells: a key holds the registration's date at 0
    // and its id at 1.
    for (int r = 0; r < f.Modello()->rowCount(); ++r)
        id << f.Modello()->Chiave(r).value(1).toInt();
    return id;
}

// The year's registrations in one query, newest first as the browse orders them.
QList<qint32> Registrate()
{
    QList<qint32> id;
    // Asked of the database without the browse's model, so it can serve as the yardstick for
    // Elencate(). The dates are ISO text, which sorts and compares in date order; the year is
    // fixed at 2024, as the firm's data need.
    for (const QVariantList& r : modDatabase::Db().Righe(QStringLiteral(
             "SELECT idPrimanota FROM PrimanotaDocumenti WHERE DataRegistrazione BETWEEN '2024-01-01' AND '2024-12-31' "
             "ORDER BY DataRegistrazione DESC, idPrimanota DESC")))
        id << r.first().toInt();
    return id;
}

// A registration header written through `c`, as Ditta::Registrazione writes it.
qint32 Registra(db::Connessione& c, const QString& data, const QString& tipoIVA, const QVariant& idCliFor, const QString& numero)
{
    // The number is the highest of register 1, year 2024 and the same kind, plus one, or 1 when
    // there is none. tipoIVA is therefore bound twice, once inside the subquery and once for the
    // column. The total is in ten-thousandths: 1220000 is 122,00.
    c.Esegui(QStringLiteral("INSERT INTO PrimanotaDocumenti (DataRegistrazione, DataDocumento, NDocumento, progrIVA, NRegistroIVA, "
                            "EsercizioIVA, IdClifor, ImportoTotale, TipoIVA, NotaAccredito, CreatoDa, Saldato) VALUES (?, ?, ?, "
                            "(SELECT COALESCE(MAX(progrIVA), 0) + 1 FROM PrimanotaDocumenti WHERE EsercizioIVA = 2024 AND "
                            "NRegistroIVA = 1 AND TipoIVA = ?), 1, 2024, ?, 1220000, ?, 'N', 'P_', 'NA')"),
             {data, data, numero, tipoIVA, idCliFor, tipoIVA});
    // The id is asked of the connection that made the insert, before anything else is written
    // through it.
    return qint32(c.UltimoId());
}

// Four registrations of 2024, one of each case the browse treats differently, and one of 2023 that
// it must leave out: newest first C1, V2, V1, A1, while a count on the table gives five. The tests
// rely on these row numbers, with V1 at row 2.
struct Registrazioni : Ditta {
    qint32 acquisto = 0, vendita = 0, fattura = 0, corrispettivo = 0;
    Registrazioni()
    {
        acquisto = Registrazione(QStringLiteral("2024-01-10"), QStringLiteral("A"), fornitore, QStringLiteral("P_"), QStringLiteral("A1"));
        vendita = Registrazione(QStringLiteral("2024-01-20"), QStringLiteral("V"), cliente, QStringLiteral("P_"), QStringLiteral("V1"));
        // Same day as vendita but written later, so it is listed above it. "F_" marks it as made
        // by an invoice, and its party is the supplier although it is a sale: a filter by kind and
        // one by party give different answers on it.
        fattura = Registrazione(QStringLiteral("2024-01-20"), QStringLiteral("V"), fornitore, QStringLiteral("F_"), QStringLiteral("V2"));
        // Takings have no party: the null must show as an empty name and not drop the row from the
        // list.
        corrispettivo = Registrazione(QStringLiteral("2024-02-01"), QStringLiteral("C"), QVariant(), QStringLiteral("P_"), QStringLiteral("C1"));
        Registrazione(QStringLiteral("2023-12-31"), QStringLiteral("A"), fornitore, QStringLiteral("P_"), QStringLiteral("OLD"));
        // Turns V1 into a credit note, the one sale that is to be shown in red.
        Esegui(QStringLiteral("UPDATE PrimanotaDocumenti SET NotaAccredito = 'S' WHERE idPrimanota = ?"), {vendita});
    }
};

// A reverse-charge purchase of 1.000,00 at 22 % saved by the engine: the sale it writes (register
// 2) and the transfer article come with it.
qint32 AcquistoReverseCharge(Ditta& d)
{
    // The accounts go in before the template and the options that name them.
    for (const QVariantList& r : QList<QVariantList>{{"002.001.002", "Clienti reverse charge"}, {"004.001.001", "IVA acquisti"},
                                                     {"004.002.001", "IVA vendite"}, {"007.001.001", "Transitorio reverse charge"}})
        d.Esegui(QStringLiteral("INSERT INTO PianoConti (idConto, Descrizione, ClienteFornitore, Tipo) VALUES (?, ?, 'A', 'SP')"), r);
    d.Esegui(QStringLiteral("INSERT INTO TabellaIVA (idTabIVA, Descrizione, Aliquota, PercDetr, ReverseCharge) "
                            "VALUES (922, 'Reverse charge 22%', 22, 100, 'S')"));
    // Without due dates of its own ("Scadenze" is 'N'), so the one row later counted in
    // PrimanotaMovimenti belongs to the sale.
    const qint32 modello = d.Inserisci(QStringLiteral("INSERT INTO ModelliTestata (Descrizione, TipoIVA, TipoIVARiferimento, idTabIVA, "
                                                      "Scadenze, NotaAccredito) VALUES ('Acquisto in reverse charge', 'A', 'N', 922, 'N', 'N')"));
    int n = 0;
    // The template's article has three rows: taxable and tax on one side, the total on the other.
    // The counter numbers them 1 to 3 in this order.
    for (const QVariantList& r : QList<QVariantList>{{"005.001.001", "IMP", "D"}, {"004.001.001", "IVA", "D"}, {"003.001.001", "TOT", "A"}})
        d.Esegui(QStringLiteral("INSERT INTO ModelliRighe (idModello, NumeroRiga, idConto, Tipo, DareAvere) VALUES (?, ?, ?, ?, ?)"),
                 {modello, ++n, r.at(0), r.at(1), r.at(2)});
    // These options are global and are what the engine writes the sale and the transfer from, so
    // they must be complete before Salva(). The registers are raised to two because the sale goes
    // into number 2.
    OpzioniProgramma.ReverseCharge = true;
    OpzioniProgramma.NRegistriIVA = 2;
    OpzioniProgramma.RCRegIva = 2;
    OpzioniProgramma.RCidConto = QStringLiteral("007.001.001");
    OpzioniProgramma.RCidContoCliente = QStringLiteral("002.001.002");
    OpzioniProgramma.RCidContoIvaVendite = QStringLiteral("004.002.001");
    OpzioniProgramma.RCidCliFor = d.cliente;
    OpzioniProgramma.RCDescrVendita = QStringLiteral("Autofattura reverse charge");
    OpzioniProgramma.RCDescrVenditaIncasso = QStringLiteral("Incasso autofattura");
    OpzioniProgramma.RCDescrSenzaIva = QStringLiteral("Giroconto IVA reverse charge");
    Contesto& ctx = Contesto::Corrente();
    RegistrazioneIVA r = RegistrazioneIVA::Nuova(ctx);
    r.IdCliForDocumento = d.fornitore;
    // The helper returns a value, and QVERIFY leaves its function with a plain return, so a
    // failure here stops the program through qFatal.
    if (!r.ApplicaModello(ctx, modello))
        qFatal("template");
    // The steps depend on each other: the template gives the VAT row its code, the taxable amount
    // is typed in, the tax of 220,00 is worked out from it, the total is summed, and the article's
    // rows are made last from those figures.
    r.Parti.RigheIVA[0].Imponibile = I("1000");
    modRigheIVA::ImpostaDaImponibileRiga(d.c(), r.Parti.RigheIVA[0], contabilita::Moneta::Euro);
    r.ImportoTotale = r.Totali(ctx).Totale();
    r.NDocumento = QStringLiteral("RC1");
    r.RigheDaModello(ctx);
    DomandePolitica si(true);
    const SalvataggioRegistrazione esito =
        r.Salva(ctx, si, [&](const modErroriCondivisione::Operazione& op) { return modErroriCondivisione::EseguiSenzaDomande(d.c(), op); });
    // The text joins the messages of the checks with the refusal, which is empty if there was
    // none, so the output tells why the save failed.
    if (!esito.Salvata)
        qFatal("reverse charge: %s", qPrintable(esito.Controlli.Messaggi().join(QLatin1Char('|')) + esito.Rifiuto.value_or(QString())));
    // Read after the check above, since the id is there once the registration is saved.
    return *r.idPrimanota;
}

}  // namespace

// The tests drive the window through its buttons and keys and then compare the list, the tables,
// the boxes shown and the parameter stack. Where a dialog would open, a handler put in Modale or a
// GestoreFinestre takes its place; it must be set before the click and the previous Modale handler
// put back after it.
class TestFrmBrPrimanota : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(); }
    void elencoDellAnno();
    void importoNellAnno_data();
    void importoNellAnno();
    void filtri_data();
    void filtri();
    void unaSceltaPerSelezione_data();
    void unaSceltaPerSelezione();
    void nessunaTrovata();
    void elimina();
    void eliminaReverseCharge_data();
    void eliminaReverseCharge();
    void modificaSullUltima_data();
    void modificaSullUltima();
    void dopoLaFinestra_data();
    void dopoLaFinestra();
    void diritti_data();
    void diritti();
    void caricoMagazzino();
    void dalMenu();
};

void TestFrmBrPrimanota::elencoDellAnno()
{
    Registrazioni d;
    frmBrPrimanota f;
    QCOMPARE(f.windowTitle(), QStringLiteral("Registrazioni con I.V.A."));
    QCOMPARE(Numeri(f), (QStringList{"C1", "V2", "V1", "A1"}));
    auto* m = f.DBGrid1->model();
    // Row 3 is A1, the oldest, whose party is the supplier.
    QCOMPARE(m->index(3, frmBrPrimanota::ColNome).data().toString(), QStringLiteral("BIANCHI"));
    QCOMPARE(m->index(0, frmBrPrimanota::ColNome).data().toString(), QString());  // no party
    QCOMPARE(m->index(3, frmBrPrimanota::ColImporto).data().toString(), QStringLiteral("122,00"));
    // Red: the purchase and the sales credit note; the invoice and the takings keep the colours.
    QCOMPARE(m->index(3, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    QCOMPARE(m->index(2, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    QVERIFY(!m->index(1, 0).data(Qt::ForegroundRole).isValid());
    QVERIFY(!m->index(0, 0).data(Qt::ForegroundRole).isValid());
    QVERIFY(m->index(0, frmBrPrimanota::ColSaldato).data(Qt::DecorationRole).isValid());
    // The picture is made once, not for every time the grid asks for a cell.
    const auto icona = [m](int r) {
        // Copies of one QIcon share their cache key, while an icon built anew gets another. Equal
        // keys for two requests and for two rows therefore mean one shared picture.
        return m->index(r, frmBrPrimanota::ColSaldato).data(Qt::DecorationRole).value<QIcon>().cacheKey();
    };
    QCOMPARE(icona(0), icona(0));
    QCOMPARE(icona(1), icona(0));
    // A registration made by an invoice cannot be deleted here.
    f.DBGrid1->setCurrentIndex(m->index(1, 0));
    // Row 1 is V2, the registration with "F_". Row 2, entered by hand, is deletable although it
    // has the same date and kind.
    QVERIFY(!f.cmdDel->isEnabled());
    f.DBGrid1->setCurrentIndex(m->index(2, 0));
    QVERIFY(f.cmdDel->isEnabled());
}

// "Importo" in the currency of the year browsed, whatever currency the registration keeps its
// total in: an invoice's the firm's, the entry window's the year's. Lire year 2001 of a euro firm
// unless said; VAT rows as taxable/tax in the year's currency.
// - A euro invoice of 122,00 (100,00 at 22 %): rows 193.627 + 42.598 = 236.225 lire.
// - A euro invoice of 120,75 posted as 85,00 + 18,70 + 15,50 + 1,55: its rows 164.583 + 36.208 +
//   30.012 + 3.001 = 233.804 lire (at once 233.805).
// - A lire invoice of 120.750 lire posted as 43,90 + 9,66 + 8,01 + 0,80 = 62,37 euro.
// - A lire invoice whose exempt charges of 2.500 lire joined an exempt row of 120.000: posted
//   51,65 + 11,36 + 61,97 + 1,29 = 126,27 euro; its rows 244.500 lire (at once 244.493).
// - The lire invoice with its total changed by hand to 62,40: converted, 120.823 lire
//   (120.823,25); a cent from its rows without a row lacking VAT, 62,38: 120.785 (120.784,52).
// - The entry window's 103.700 lire and an invoice of a firm converted to euro whose total
//   stayed the rows' 274.148 lire: as kept.
// - A lire firm in a euro year: its invoice's total 200.791 lire, 85,00 + 18,70 posted as
//   164.583 + 36.208, shows its rows' 103,70 euro; 200.900 lire by hand converted, 103,76
//   (103,7562); the entry window's 103,70 euro as kept.
void TestFrmBrPrimanota::importoNellAnno_data()
{
    QTest::addColumn<bool>("dittaInLire");
    QTest::addColumn<bool>("annoInLire");
    QTest::addColumn<QString>("creatoDa");
    // One "taxable/tax" text for each VAT row, in the currency of the year. A tax of 0 makes a row
    // without VAT.
    QTest::addColumn<QStringList>("righe");
    QTest::addColumn<QString>("totale");  // as kept
    QTest::addColumn<QString>("mostrato");
    // The rows add up to 103.700 + 17.050 = 120.750 lire, and singly converted to 62,37 euro.
    // Three cases share them and differ in the total kept: 62,37, 62,40 and 62,38.
    const QStringList lire{"85000/18700", "15500/1550"};
    QTest::newRow("fattura in euro di 122,00") << false << true << "F_" << QStringList{"193627/42598"} << "122" << "236.225";
    QTest::newRow("fattura in euro") << false << true << "F_" << QStringList{"164583/36208", "30012/3001"} << "120,75" << "233.804";
    QTest::newRow("fattura in lire") << false << true << "F_" << lire << "62,37" << "120.750";
    // Converted one by one the rows give 51,65 + 11,36 + 63,27 = 126,28 euro, a cent more than the
    // total kept. With a row without VAT that cent is put down to the joined charges, and the
    // rows' own sum of 244.500 is shown.
    QTest::newRow("spese esenti unite a una riga esente") << false << true << "F_" << QStringList{"100000/22000", "122500/0"}
                                                          << "126,27" << "244.500";
    QTest::newRow("totale cambiato a mano") << false << true << "F_" << lire << "62,4" << "120.823";
    // The same single cent as in the exempt case, but here both rows have VAT, so nothing explains
    // it and the total counts as changed by hand.
    QTest::newRow("un centesimo senza righe esenti") << false << true << "F_" << lire << "62,38" << "120.785";
    QTest::newRow("della finestra") << false << true << "P_" << QStringList{"85000/18700"} << "103700" << "103.700";
    // The rows add up to 196.128 + 43.149 + 34.871 = 274.148, exactly the total kept: it is
    // already in lire and must not be converted a second time.
    QTest::newRow("ditta convertita in euro") << false << true << "FA" << QStringList{"196128/43149", "34871/0"} << "274148"
                                              << "274.148";
    QTest::newRow("ditta in lire, anno in euro") << true << false << "F_" << QStringList{"85/18,7"} << "200791" << "103,70";
    QTest::newRow("ditta in lire, totale a mano") << true << false << "F_" << QStringList{"85/18,7"} << "200900" << "103,76";
    // Created by the entry window, so the total is already in the year's euro although the firm
    // keeps lire.
    QTest::newRow("ditta in lire, della finestra") << true << false << "P_" << QStringList{"85/18,7"} << "103,7" << "103,70";
}

// Writes one registration with its VAT rows straight into the tables, so that total, creator and
// rows can be combined freely, then reads the amount the browse shows for it.
void TestFrmBrPrimanota::importoNellAnno()
{
    QFETCH(bool, dittaInLire);
    QFETCH(bool, annoInLire);
    QFETCH(QString, creatoDa);
    QFETCH(QStringList, righe);
    QFETCH(QString, totale);
    QFETCH(QString, mostrato);
    Ditta d;
    OpzioniProgramma.MonetaDefault = dittaInLire ? QStringLiteral("L") : QStringLiteral("E");
    // The firm's currency is set both in the options and in the table, so the two sources agree
    // whichever one is read.
    d.Esegui(QStringLiteral("UPDATE KZER00 SET MonetaDefault = ?"), {OpzioniProgramma.MonetaDefault});
    const int anno = annoInLire ? 2001 : 2024;
    // Year, limits and currency change together and before the window is built: the registration
    // is dated 15 March of this year and must fall between the limits to be listed.
    DatiSessione.AnnoContabile = anno;
    DatiSessione.DataIniContabile = QDate(anno, 1, 1);
    DatiSessione.DataFinContabile = QDate(anno, 12, 31);
    DatiSessione.MonetaEsercizio = annoInLire ? QStringLiteral("L") : QStringLiteral("E");
    // Amounts are stored as ten-thousandths, so a total of "62,4" goes in as 624000. The total
    // keeps its own currency here, whatever the currency of the rows.
    const qint32 id = d.Inserisci(QStringLiteral("INSERT INTO PrimanotaDocumenti (DataRegistrazione, DataDocumento, NDocumento, progrIVA, "
                                                 "NRegistroIVA, EsercizioIVA, IdClifor, ImportoTotale, TipoIVA, NotaAccredito, CreatoDa, "
                                                 "Saldato) VALUES (?, ?, '1', 1, 1, ?, ?, ?, 'V', 'N', ?, 'NA')"),
                                  {QStringLiteral("%1-03-15").arg(anno), QStringLiteral("%1-03-15").arg(anno), anno, d.cliente,
                                   I(qPrintable(totale)).Decimillesimi(), creatoDa});
    int ordine = 0;
    // Each text is cut at the slash: "85000/18700" gives taxable 85000 and tax 18700. The VAT code
    // is 22 for every row, those with no tax included.
    for (const QString& riga : righe)
        d.Esegui(QStringLiteral("INSERT INTO PrimanotaIVA (idPrimanota, nOrdine, idTabIVA, Imponibile, ImportoIVA, NRegistroIVA) "
                                "VALUES (?, ?, 22, ?, ?, 1)"),
                 {id, ++ordine, I(qPrintable(riga.section(u'/', 0, 0))).Decimillesimi(),
                  I(qPrintable(riga.section(u'/', 1, 1))).Decimillesimi()});
    frmBrPrimanota f;
    // The firm has this one registration, so row 0 is the one under test.
    QCOMPARE(f.DBGrid1->model()->index(0, frmBrPrimanota::ColImporto).data().toString(), mostrato);
}

void TestFrmBrPrimanota::filtri_data()
{
    QTest::addColumn<QString>("opzione");
    QTest::addColumn<QString>("parte");
    QTest::addColumn<QStringList>("numeri");
    // Goes by the kind of registration: V2 has the supplier as its party but is a sale, so it does
    // not appear.
    QTest::newRow("fornitori") << "optFornitore" << "" << QStringList{"A1"};
    // V2 is here for the same reason, and the takings, which are neither kind, are left out.
    QTest::newRow("clienti") << "optCliente" << "" << QStringList{"V2", "V1"};
    // A party typed with "Clienti": all its registrations, whatever their kind.
    QTest::newRow("cliente con un acquisto") << "optCliente" << "ROSSI" << QStringList{"V1", "A2"};
    QTest::newRow("tutti") << "optTutti" << "" << QStringList{"C1", "V2", "V1", "A1"};
}

void TestFrmBrPrimanota::filtri()
{
    QFETCH(QString, opzione);
    QFETCH(QString, parte);
    QFETCH(QStringList, numeri);
    Registrazioni d;
    // A purchase from the client, added for the case that types a party. Its 5 January makes it
    // the oldest of the year, hence last in the expected list.
    if (!parte.isEmpty())
        d.Registrazione(QStringLiteral("2024-01-05"), QStringLiteral("A"), d.cliente, QStringLiteral("P_"), QStringLiteral("A2"));
    frmBrPrimanota f;
    f.show();
    // The option in the data must be the button's object name: findChild returns null for any
    // other text. The click already selects, so the cases without a party need no further button.
    f.findChild<QRadioButton*>(opzione)->click();
    // A party makes sense with clients or suppliers; with "Tutti" the box is switched off.
    QCOMPARE(f.txtCliente->isEnabled(), opzione != QLatin1String("optTutti"));
    if (!parte.isEmpty()) {
        // One client of that name: taken at once.
        f.txtCliente->setText(parte);
        f.cmdSeleziona->click();
    }
    QCOMPARE(Numeri(f), numeri);
    QVERIFY2(d.amb.messaggi.mostrati.isEmpty(), qPrintable(d.amb.messaggi.Testi().join(u'|')));
}

void TestFrmBrPrimanota::unaSceltaPerSelezione_data()
{
    QTest::addColumn<int>("riga");  // the row picked in the chooser; -1: Annulla
    QTest::addColumn<QStringList>("numeri");
    // Row 0 of the chooser is the fixture's ROSSI, whose one registration is V1.
    QTest::newRow("scelto") << 0 << QStringList{"V1"};
    // Cancelling leaves the list as the click on optCliente had made it, without narrowing it to a
    // party.
    QTest::newRow("annullata") << -1 << QStringList{"V2", "V1"};
}

// A part of a name typed in the party box and Enter, which presses "Seleziona": one chooser,
// whether the party is picked there or the choice cancelled (the box then keeps the focus).
void TestFrmBrPrimanota::unaSceltaPerSelezione()
{
    QFETCH(int, riga);
    QFETCH(QStringList, numeri);
    Registrazioni d;
    // A second client starting with "RO" makes the typed text ambiguous. With the fixture's client
    // alone it would be taken at once and no chooser would open.
    d.Inserisci(QStringLiteral("INSERT INTO CliFor (nomeAbituale, RagioneSociale1, ClienteOFornitore) VALUES ('ROSSI EDILIZIA', 'Rossi', 'C')"));
    frmBrPrimanota f;
    f.show();
    // Focus changes reach the widgets in an active window. The test needs them, because Enter and
    // leaving the box could each ask for the party and open a second chooser.
    QApplication::setActiveWindow(&f);
    QVERIFY(QTest::qWaitForWindowActive(&f));
    f.optCliente->click();
    GestoreFinestre<frmScCliFor> scelta([&](frmScCliFor& s, const bool&) {
        QApplication::setActiveWindow(&s);
        QVERIFY(QTest::qWaitForWindowActive(&s));
        // When cancelling, row 0 is made current all the same, so the test also shows that Annulla
        // ignores the row the chooser stands on.
        s.DBGrid1->setCurrentIndex(s.DBGrid1->model()->index(qMax(riga, 0), 0));
        (riga < 0 ? s.cmdAnnulla : s.cmdOK)->click();
        // Lets the events of the closing chooser run before the browse is made active again, still
        // within the one opening that is being counted.
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(&f);
        QVERIFY(QTest::qWaitForWindowActive(&f));
    });
    f.txtCliente->setFocus();
    QTest::keyClicks(f.txtCliente, QStringLiteral("RO"));
    QTest::keyClick(f.txtCliente, Qt::Key_Return);
    // Compared before the list: a second chooser would be answered by the same callback and the
    // list could still come out right.
    QCOMPARE(scelta.aperte, 1);
    QCOMPARE(Numeri(f), numeri);
    // The application's focus widget is read here, which exists while one of its windows is
    // active.
    if (riga < 0)
        QCOMPARE(QApplication::focusWidget(), f.txtCliente);
}

void TestFrmBrPrimanota::nessunaTrovata()
{
    Registrazioni d;
    // Takes away A1 and the purchase of 2023, so the year keeps three registrations and a choice
    // of suppliers finds none.
    d.Esegui(QStringLiteral("DELETE FROM PrimanotaDocumenti WHERE TipoIVA = 'A'"));
    frmBrPrimanota f;
    f.show();
    QCOMPARE(Numeri(f).size(), 3);
    // No other button is pressed: the option selects by itself and the message must come from that
    // click.
    f.optFornitore->click();
    QCOMPARE(d.amb.messaggi.Testi(), QStringList{QStringLiteral("Non è stato trovata nessuna registrazione")});
    QCOMPARE(Numeri(f).size(), 3);  // the list stays
}

// Gives V1 an article and a due date, deletes it by key and checks that nothing of the three is
// left behind.
void TestFrmBrPrimanota::elimina()
{
    Registrazioni d;
    d.Articolo(QStringLiteral("2024-01-20"), "122", d.vendita);
    d.Esegui(QStringLiteral("INSERT INTO PrimanotaMovimenti (idPrimanota, DataScadenza, Importo, LinkGiornaleTestata) "
                            "VALUES (?, '2024-02-20', 1220000, 1)"),
             {d.vendita});
    frmBrPrimanota f;
    f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(2, 0));
    d.amb.messaggi.risposte = {true};
    QTest::keyClick(f.DBGrid1, Qt::Key_Delete);
    QCOMPARE(d.amb.messaggi.Testi(), QStringList{QStringLiteral("Sei sicuro di voler eliminare questa registrazione ?")});
    QCOMPARE(d.Conta(QStringLiteral("PrimanotaDocumenti"), QStringLiteral("idPrimanota = ?"), {d.vendita}), 0);
    for (const char* t : {"PrimanotaMovimenti", "GiornaleTestata"})
        QCOMPARE(d.Conta(QLatin1String(t), QStringLiteral("idPrimanota = ?"), {d.vendita}), 0);
    // Counted without a condition: the article written above was the firm's only one, so a single
    // row left over would show.
    QCOMPARE(d.Conta(QStringLiteral("GiornaleRighe")), 0);
    QCOMPARE(Numeri(f), (QStringList{"C1", "V2", "A1"}));
    // The row below moves up into the place of the deleted one and becomes current.
    QCOMPARE(f.ChiaveCorrente().at(1).toInt(), d.acquisto);
}

void TestFrmBrPrimanota::eliminaReverseCharge_data()
{
    QTest::addColumn<bool>("si");
    QTest::newRow("Sì") << true;
    QTest::newRow("No") << false;
}

// A reverse-charge purchase deleted from the list: one question names its sale and transfer
// article; Yes takes the three away together, No leaves everything.
void TestFrmBrPrimanota::eliminaReverseCharge()
{
    QFETCH(bool, si);
    Ditta d;
    const qint32 acquisto = AcquistoReverseCharge(d);
    const auto vendita = RegistrazioneIVA::VenditaDellAcquisto(d.c(), acquisto);
    // Makes sure the engine did write the sale, or the counts after the deletion would prove
    // little.
    QVERIFY(vendita);
    // An earlier registration stays in the list.
    const qint32 altra = d.Registrazione(QStringLiteral("2024-01-10"), QStringLiteral("A"), d.fornitore);
    // The purchase, its sale and the earlier registration, which has no article. The four articles
    // of the next check are those of the purchase, the sale, the collection and the transfer.
    QCOMPARE(d.Conta(QStringLiteral("PrimanotaDocumenti")), 3);
    QCOMPARE(d.Conta(QStringLiteral("GiornaleTestata")), 4);
    frmBrPrimanota f;
    f.show();
    // Kept for the No case, in which the list must come back identical, order included.
    const QList<qint32> elencate = Elencate(f);
    const int riga = int(elencate.indexOf(acquisto));
    QVERIFY(riga >= 0);
    f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(riga, 0));
    QVERIFY(f.cmdDel->isEnabled());
    // The expected question is built by the engine while the purchase still exists; after the
    // deletion there would be no sale to name. The two checks below make sure that it does name
    // the sale and the transfer, so the comparison with the box is not an empty one.
    const QString domanda = RegistrazioneIVA::DomandaElimina(Contesto::Corrente(), acquisto, QDate(2024, 3, 10), QStringLiteral("A"));
    QVERIFY2(domanda.contains(QStringLiteral("vendita n. 1 del registro I.V.A. n. 2")), qPrintable(domanda));
    QVERIFY2(domanda.contains(QStringLiteral("\"Giroconto IVA reverse charge\"")), qPrintable(domanda));
    d.amb.messaggi.risposte = {si};
    QTest::keyClick(f.DBGrid1, Qt::Key_Delete);
    QCOMPARE(d.amb.messaggi.Testi(), QStringList{domanda});
    QCOMPARE(d.Conta(QStringLiteral("PrimanotaDocumenti")), si ? 1 : 3);
    QCOMPARE(d.Conta(QStringLiteral("GiornaleTestata")), si ? 0 : 4);
    // The purchase's three rows, the sale's three, its collection's two and the transfer's two.
    QCOMPARE(d.Conta(QStringLiteral("GiornaleRighe")), si ? 0 : 10);
    // One VAT row for the purchase and one for the sale.
    QCOMPARE(d.Conta(QStringLiteral("PrimanotaIVA")), si ? 0 : 2);
    QCOMPARE(d.Conta(QStringLiteral("PrimanotaMovimenti")), si ? 0 : 1);  // the sale's due date
    QCOMPARE(Elencate(f), si ? QList<qint32>{altra} : elencate);
    // After Yes the earlier registration is the one row left and must be current; after No the
    // current row has not moved.
    QCOMPARE(f.ChiaveCorrente().value(1).toInt(), si ? altra : acquisto);
}

void TestFrmBrPrimanota::modificaSullUltima_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("Annulla") << false;
    QTest::newRow("OK") << true;
}

void TestFrmBrPrimanota::modificaSullUltima()
{
    // More registrations than a page: the last one is read after the first pages.
    QFETCH(bool, ok);
    Registrazioni d;
    // The days run over 200 from 1 March, to 16 September, so all stay in the year and the first
    // 50 days get two registrations each. With the fixture's four the list has 254 rows.
    for (int i = 0; i < 250; ++i)
        d.Registrazione(QDate(2024, 3, 1).addDays(i % 200).toString(Qt::ISODate), QStringLiteral("V"), d.cliente, QStringLiteral("P_"),
                        QStringLiteral("N%1").arg(i));
    frmBrPrimanota f;
    f.show();
    f.Modello()->CaricaTutto();
    f.DBGrid1->setFocus();
    // Ctrl+End goes to the last row the model has read, which is why the list is read to its end
    // first.
    QTest::keyClick(f.DBGrid1, Qt::Key_End, Qt::ControlModifier);
    const int ultima = f.Modello()->rowCount() - 1;
    QCOMPARE(ultima, 253);
    QCOMPARE(f.RigaCorrente(), ultima);
    const QVariantList chiave = f.ChiaveCorrente();
    // The last row is A1: the 250 added are all later than its 10 January.
    QCOMPARE(chiave.at(1).toInt(), d.acquisto);
    int aperte = 0;
    const Modale::Gestore prima = Modale::ImpostaGestore([&](QDialog* e) {
        ++aperte;
        if (!ok)
            return int(QDialog::Rejected);
        // The registration saved as it was, as the window's OK tells the browse.
        e->setProperty("idUltimoSalvato", chiave.at(1));
        // The two property names are the agreement between the edit window and the browse: id and
        // date together make the key of the row to return to.
        e->setProperty("dataUltimoSalvato", chiave.at(0));
        return int(QDialog::Accepted);
    });
    f.cmdVar->click();
    Modale::ImpostaGestore(prima);
    QCOMPARE(aperte, 1);
    // The browse may read its data again when the window closes, but it must not fall back to the
    // first page: the same rows are loaded and the last one is current.
    QCOMPARE(f.Modello()->rowCount(), ultima + 1);
    QCOMPARE(f.RigaCorrente(), ultima);
    QCOMPARE(f.ChiaveCorrente(), chiave);
    // The handler took no parameter from the stack, so whatever was pushed for the window has been
    // removed by the browse itself.
    QCOMPARE(StackParametri::Numero(), 0);
}

void TestFrmBrPrimanota::dopoLaFinestra_data()
{
    QTest::addColumn<QString>("caso");
    // The text is both the name of the case and the switch for the handler below, which looks at
    // its beginning, its end or a word in it. A renamed case can slip into another branch.
    for (const char* caso : {"due registrazioni in una finestra", "tre registrazioni in una finestra", "acquisto in reverse charge",
                             "altra stazione, poi Annulla", "altra stazione, poi OK", "Succ. dopo la data cambiata"})
        QTest::newRow(caso) << QString::fromUtf8(caso);
}

// Whatever the edit window or another station wrote, once the window closes the browse lists
// the year's registrations as stored, on the registration saved last (or left current), shown.
void TestFrmBrPrimanota::dopoLaFinestra()
{
    QFETCH(QString, caso);
    Registrazioni d;
    {
        // One commit for the 250 rows instead of one for each insert; the block ends it before the
        // window opens and reads.
        db::Transazione t(d.c());
        for (int i = 0; i < 250; ++i)
            d.Registrazione(QDate(2024, 3, 1).addDays(i % 200).toString(Qt::ISODate), QStringLiteral("V"), d.cliente,
                            QStringLiteral("P_"), QStringLiteral("N%1").arg(i));
        t.Conferma();
    }
    frmBrPrimanota f;
    f.show();
    // The grid read to its end, a registration of the third page current.
    const QList<qint32> prima = Elencate(f);
    QCOMPARE(prima.size(), 254);
    // Far enough from both ends for rows to be added and removed on either side of it.
    constexpr int Aperta = 150;
    f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(Aperta, 0));
    // Starts as the registration left current and changes when the handler saves one. It is
    // compared after the window has closed.
    qint32 atteso = prima.at(Aperta);
    // The cases that write new registrations go through cmdIns, the others through cmdVar on the
    // current row.
    const bool aggiunta = caso.endsWith(QLatin1String("in una finestra")) || caso.contains(QLatin1String("reverse"));
    int aperte = 0;
    const Modale::Gestore precedente = Modale::ImpostaGestore([&](QDialog* e) {
        ++aperte;
        // Tells the browse what was saved, as the edit window would. The date is read back from
        // the table, so it is right also when the case has just moved the registration to another
        // day.
        const auto salvata = [&](qint32 id) {
            e->setProperty("idUltimoSalvato", id);
            e->setProperty("dataUltimoSalvato",
                           d.Valore(QStringLiteral("SELECT DataRegistrazione FROM PrimanotaDocumenti WHERE idPrimanota = ?"), {id}));
            atteso = id;
        };
        if (caso.endsWith(QLatin1String("in una finestra"))) {
            // "Inserimenti multipli": saved one after the other, the last one followed.
            Registra(d.c(), QStringLiteral("2024-12-20"), QStringLiteral("V"), d.cliente, QStringLiteral("M1"));
            // The third registration falls in the middle of the list, so a browse that adjusted
            // its rows for the first and last alone would miss it.
            if (caso.startsWith(QLatin1String("tre")))
                Registra(d.c(), QStringLiteral("2024-06-10"), QStringLiteral("V"), d.cliente, QStringLiteral("M3"));
            // 15 February is older than the 250 added, so the row to be shown is near the bottom,
            // while M1 of 20 December goes to the top.
            salvata(Registra(d.c(), QStringLiteral("2024-02-15"), QStringLiteral("V"), d.cliente, QStringLiteral("M2")));
            // Multiple insertion ends with the window cancelled though registrations were saved.
            // The browse has to go by the saved id, not by the result of the dialog.
            return int(QDialog::Rejected);
        }
        if (caso.contains(QLatin1String("reverse"))) {
            // The purchase, and the sale written with it.
            const qint32 acquisto = Registra(d.c(), QStringLiteral("2024-05-06"), QStringLiteral("A"), d.fornitore, QStringLiteral("RC1"));
            // Same day and a higher id, so the sale is listed just above its purchase; the
            // purchase must still be the current one.
            Registra(d.c(), QStringLiteral("2024-05-06"), QStringLiteral("V"), d.fornitore, QStringLiteral("RC1"));
            salvata(acquisto);
            return int(QDialog::Accepted);
        }
        if (caso.startsWith(QLatin1String("altra stazione"))) {
            // Another station adds and deletes registrations in pages before and after this one.
            db::Connessione altra(modDatabase::NomeFileDatabase());
            // Through a second connection, so nothing in this program tells the browse. S1 goes to
            // the top and S2 below 186 later registrations; with rows 20 and 220 deleted the list
            // still has 254, and a comparison of counts would notice nothing.
            Registra(altra, QStringLiteral("2024-12-25"), QStringLiteral("V"), d.cliente, QStringLiteral("S1"));
            Registra(altra, QStringLiteral("2024-04-01"), QStringLiteral("V"), d.cliente, QStringLiteral("S2"));
            altra.Esegui(QStringLiteral("DELETE FROM PrimanotaDocumenti WHERE idPrimanota IN (?, ?)"), {prima.at(20), prima.at(220)});
            if (caso.endsWith(QLatin1String("OK"))) {
                // OK saves the open registration as it was; with Annulla the expected one is the
                // same, but the browse is told of no saved id.
                salvata(prima.at(Aperta));
                return int(QDialog::Accepted);
            }
            return int(QDialog::Rejected);
        }
        // Saved with a date that moves it to the first page, then "Succ." to the next row.
        d.Esegui(QStringLiteral("UPDATE PrimanotaDocumenti SET DataRegistrazione = '2024-12-31' WHERE idPrimanota = ?"), {prima.at(Aperta)});
        salvata(prima.at(Aperta));
        // The handler receives a plain dialog, while "Succ." belongs to the base of the record
        // windows. A lambda that returns a value cannot use QVERIFY, hence qFatal.
        auto* r = qobject_cast<FinestraRecordBase*>(e);
        if (!r)
            qFatal("not a record window");
        r->cmdSucc_Click();
        // "Succ." follows the list as it stood when the window was opened: after row 150 comes row
        // 151, although 150 itself now belongs on the first page. The registration left current
        // wins over the one saved.
        atteso = prima.at(Aperta + 1);
        return int(QDialog::Rejected);
    });
    (aggiunta ? f.cmdIns : f.cmdVar)->click();
    Modale::ImpostaGestore(precedente);
    QCOMPARE(aperte, 1);
    QCOMPARE(StackParametri::Numero(), 0);
    QCOMPARE(f.ChiaveCorrente().value(1).toInt(), atteso);
    // Lets the grid finish its pending layout and scrolling before positions are measured.
    QCoreApplication::processEvents();
    const QRect corrente = f.DBGrid1->visualRect(f.DBGrid1->currentIndex());
    // The centre of the current cell must lie inside the visible part: being current is not enough
    // if the grid did not scroll to it.
    QVERIFY2(f.DBGrid1->viewport()->rect().contains(corrente.center()), qPrintable(QStringLiteral("riga %1").arg(f.RigaCorrente())));
    QVERIFY(f.DBGrid1->isColumnHidden(frmBrPrimanota::ColTipo));
    // The final comparison with the table, ids and order: a row missing, doubled or out of date in
    // any page fails here.
    QCOMPARE(Elencate(f), Registrate());
}

void TestFrmBrPrimanota::diritti_data()
{
    QTest::addColumn<int>("area");
    QTest::newRow("contabilità") << 13;
    QTest::newRow("primanota") << 11;
}

// One area with no rights is enough to stop insertion, change and deletion, even though the other
// thirteen allow them.
void TestFrmBrPrimanota::diritti()
{
    QFETCH(int, area);
    Registrazioni d;
    OpzioniProgramma.ControlloAccessi = true;
    for (int a = 1; a <= 14; ++a)
        UtenteCorrente.Permessi.Moduli[a] = PermessiModulo{false, true, true, true};
    UtenteCorrente.Permessi.Moduli[area] = PermessiModulo{false, false, false, false};
    int aperte = 0;
    const Modale::Gestore prima = Modale::ImpostaGestore([&](QDialog*) {
        ++aperte;
        return int(QDialog::Rejected);
    });
    frmBrPrimanota f;
    f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(2, 0));
    f.cmdIns->click();
    f.cmdVar->click();
    // A Yes is ready, so a deletion that got as far as its question would be carried out and the
    // count of five would drop.
    d.amb.messaggi.risposte = {true};
    f.cmdDel->click();
    Modale::ImpostaGestore(prima);
    QCOMPARE(aperte, 0);
    // One refusal for each of the three buttons; a confirmation for the deletion would make a
    // fourth.
    QCOMPARE(d.amb.messaggi.mostrati.size(), 3);
    QCOMPARE(d.Conta(QStringLiteral("PrimanotaDocumenti")), 5);
    QCOMPARE(StackParametri::Numero(), 0);
}

void TestFrmBrPrimanota::caricoMagazzino()
{
    Registrazioni d;
    QStringList spinte;
    // Registers a plain dialog under the name the browse opens, so the test needs no real
    // stock-load window. The object name lets the handler report which window was asked for.
    RegistroFinestre::Registra(QStringLiteral("frmCarScar"), [](QWidget* g) {
        auto* s = new QDialog(g);
        s->setObjectName(QStringLiteral("frmCarScar"));
        return s;
    });
    const Modale::Gestore prima = Modale::ImpostaGestore([&](QDialog* s) {
        // The stack gives back the last value pushed first: the list expected below means that "C"
        // was pushed before the empty value. Both are popped here, as the real window would do.
        spinte << s->objectName() << StackParametri::Pop().toString() << StackParametri::Pop().toString();
        return int(QDialog::Rejected);
    });
    // A value planted in the context, to be looked for after the key in the values shared between
    // windows.
    Contesto::Corrente().UltimoDocumentoAcquisto[4] = QStringLiteral("F123");
    frmBrPrimanota f;
    f.show();
    QTest::keyClick(f.DBGrid1, Qt::Key_M, Qt::ControlModifier);
    QCOMPARE(spinte, (QStringList{"frmCarScar", "", "C"}));
    modNumeriDocumento::ValoriCondivisi ripresi;
    // With true the call fills ripresi from the shared values. Finding F123 there shows that the
    // key had stored the context's documents before opening the window.
    modNumeriDocumento::SalvaRipristinaValori(ripresi, true);
    QCOMPARE(ripresi[4], QStringLiteral("F123"));
    // Without the stock movements' add right nothing opens.
    spinte.clear();
    OpzioniProgramma.ControlloAccessi = true;
    // Area 5 loses one right and keeps the others, so the refusal is tied to that right.
    UtenteCorrente.Permessi.Moduli[5] = PermessiModulo{false, false, true, true};
    QTest::keyClick(f.DBGrid1, Qt::Key_M, Qt::ControlModifier);
    // Handler and registration are undone before the checks: a failed check leaves the function at
    // once, and the handler refers to the local list.
    Modale::ImpostaGestore(prima);
    RegistroFinestre::Rimuovi(QStringLiteral("frmCarScar"));
    QVERIFY(spinte.isEmpty());
    QCOMPARE(d.amb.messaggi.mostrati.size(), 1);
    // A refused key must leave no parameters behind, or the next window opened would take them for
    // its own.
    QCOMPARE(StackParametri::Numero(), 0);
}

void TestFrmBrPrimanota::dalMenu()
{
    Registrazioni d;
    int viste = 0;
    // Catches the window the menu opens, notes how many rows it loaded and closes it so that the
    // menu's click can return.
    GestoreFinestre<frmBrPrimanota> g([&](frmBrPrimanota& f, const bool&) {
        viste = f.Modello()->rowCount();
        f.cmdChiudi->click();
    });
    frmContabilita menu;
    menu.cmdRegIVA->click();
    QCOMPARE(g.aperte, 1);
    // The four registrations of the year: opened from the menu, the browse limits itself just as
    // when built directly.
    QCOMPARE(viste, 4);
}

QTEST_MAIN(TestFrmBrPrimanota)
#include "tst_frmBrPrimanota.moc"
