// Stock moved by a whole document: a supplier order received, a generic document unloaded.
#include <QtTest>

#include "Fixture.h"
#include "core/modDatabase.h"
#include "core/modOpzioni.h"
#include "documents/MovimentiDocumenti.h"
#include "platform/Database.h"

using namespace MovimentiDocumenti;
using modErroriCondivisione::Scrittura;

namespace {

// Each test, and each data row of a test, builds its own Ditta, so stock levels and document ids
// start afresh and no case depends on another.
struct Ditta {
    AmbienteTest amb;
    // A reference into amb, so amb has to stay declared above it: members are initialised in
    // declaration order.
    Contesto& ctx = amb.contesto;
    qint32 fornitore = 0, cliente = 0;

    Ditta()
    {
        amb.EntraInDitta(QStringLiteral("Movimenti"));
        modDatabase::ApriDatabase();
        ctx.Opzioni = modOpzioni::OpzioniPredefinite();
        // Set after the defaults are assigned, since that assignment would overwrite it. The tests
        // below read GiornaleMagazzino to see what was moved.
        ctx.Opzioni.GestireGiornaleDiMagazzino = true;
        // Differs from the dates in Dati, so a journal row shows which of its dates came from the
        // session: this one is expected in DataRegistrazione.
        ctx.Sessione.DataDiLavoro = QDate(2014, 3, 20);
        c().Esegui(QStringLiteral("INSERT INTO CliFor (nomeAbituale, RagioneSociale1, ClienteOFornitore, Annullato) VALUES ('FORN', 'FORN', 'F', 0)"));
        // Read straight after its own insert; after the next one UltimoId would give the
        // customer's id.
        fornitore = qint32(c().UltimoId());
        c().Esegui(QStringLiteral("INSERT INTO CliFor (nomeAbituale, RagioneSociale1, ClienteOFornitore, Annullato) VALUES ('CLI', 'CLI', 'C', 0)"));
        cliente = qint32(c().UltimoId());
        // Every article starts with stock 10 and net price 7, the base for the expected figures:
        // 10 + 2 = 12 after a receipt, 10 - 2.5 = 7.5 after an unloading.
        for (const char* codice : {"A1", "A2", "A3"})
            c().Esegui(QStringLiteral("INSERT INTO Magazzino (Codice, Descrizione, Giacenza, PrezzoNetto, Note2Descr) VALUES (?, ?, 10, 7, 0)"),
                       {QLatin1String(codice), QLatin1String(codice)});
        // A1's supplier is preferred with a net cost of 5.
        c().Esegui(QStringLiteral("INSERT INTO LinkMagazzinoFornitori (CodiceArticolo, IdClifor, Preferenziale, PrezzoNetto, Sc1) "
                                  "VALUES ('A1', ?, 'S', 5, 3)"),
                   {fornitore});
    }
    db::Connessione& c() { return ctx.Db(); }

    // A document of the kind with rows (code, quantity, price, discount).
    qint32 Documento(const QString& testata, const QString& righe, qint32 parte, const QList<QVariantList>& voci)
    {
        // Table names cannot be bound as SQL parameters, hence arg() for the table and a
        // placeholder for the party. The received or unloaded mark is not set here. Number 3 and
        // date 5 March differ from those in Dati, so the two sources cannot be confused.
        c().Esegui(QStringLiteral("INSERT INTO %1 (Numero, Anno, Data, IdClifor, Moneta) VALUES (3, 2014, '2014-03-05', ?, 'E')").arg(testata),
                   {parte});
        const qint32 id = qint32(c().UltimoId());
        int n = 0;
        // Each entry must hold exactly four values in the order code, quantity, price, discount,
        // because it is appended to the id and row number to fill the six placeholders. Rows are
        // numbered from 1.
        for (const QVariantList& v : voci)
            c().Esegui(QStringLiteral("INSERT INTO %1 (idDocumento, NumeroRiga, Codice, Descrizione, quantita, Prezzo, sconto) "
                                      "VALUES (?, ?, ?, 'x', ?, ?, ?)")
                           .arg(righe),
                       QVariantList{id, ++n} + v);
        return id;
    }
    qint32 Ordine(const QList<QVariantList>& voci) { return Documento(QStringLiteral("TestataOrdForn"), QStringLiteral("RigheOrdForn"), fornitore, voci); }
    qint32 Generico(const QList<QVariantList>& voci) { return Documento(QStringLiteral("TestataDocGen1"), QStringLiteral("RigheDocGen1"), cliente, voci); }

    // Snapshot of everything a movement may touch: stock and cost, supplier links, journal and
    // both document marks. Taken before and after a failed run, the two lists must be equal. The
    // ORDER BY clauses keep the comparison stable, and the literals 'OF' and 'D1' tell the two
    // header tables apart.
    QList<QVariantList> Stato()
    {
        QList<QVariantList> s = c().Righe(QStringLiteral("SELECT Codice, Giacenza, PrezzoNetto FROM Magazzino ORDER BY Codice"));
        s += c().Righe(QStringLiteral("SELECT CodiceArticolo, IdClifor, PrezzoNetto, Sc1, UltimoCarico FROM LinkMagazzinoFornitori ORDER BY 1, 2"));
        s += c().Righe(QStringLiteral("SELECT Codice, quantita, idCausale, NDocumento, DataDocumento, DataMovimento, DataRegistrazione, IdClifor, "
                                      "PrezzoNetto FROM GiornaleMagazzino ORDER BY idGiornaleMagazzino"));
        s += c().Righe(QStringLiteral("SELECT 'OF', IdDocumento, Caricato FROM TestataOrdForn"));
        s += c().Righe(QStringLiteral("SELECT 'D1', IdDocumento, Scaricato FROM TestataDocGen1"));
        return s;
    }
};

// Document number, document date and movement date, in that order, with dates written day first:
// 04/03/2014 is expected in the journal as 2014-03-04.
const DatiMovimento Dati{QStringLiteral("B-77"), QStringLiteral("04/03/2014"), QStringLiteral("06/03/2014")};

}  // namespace

class TestMovimentiDocumenti : public QObject {
    Q_OBJECT
private slots:
    void date_data();
    void date();
    void ricezione_data();
    void ricezione();
    void ordineSenzaRighe();
    void guastoAlTerzoMovimento_data();
    void guastoAlTerzoMovimento();
    void scarico();
};

void TestMovimentiDocumenti::date_data()
{
    QTest::addColumn<QString>("movimento");
    QTest::addColumn<QString>("documento");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<QString>("campo");
    QTest::newRow("senza data movimento") << "" << "" << "Data movimento mancante" << "txtDataMov";
    // The text has the right shape but names a day that does not exist, so a check of the format
    // alone would not be enough.
    QTest::newRow("data movimento errata") << "31/02/2014" << "" << "Data movimento non corretta" << "txtDataMov";
    // The movement date is valid here, so the message can only come from the document date.
    QTest::newRow("data documento errata") << "01/03/2014" << "32/01/2014" << "Data documento non corretta" << "txtDataDoc";
    // The document date may be left empty; an empty expected message means the input is accepted.
    QTest::newRow("senza data documento") << "01/03/2014" << "" << "" << "";
}

void TestMovimentiDocumenti::date()
{
    QFETCH(QString, movimento);
    QFETCH(QString, documento);
    QFETCH(QString, messaggio);
    QFETCH(QString, campo);
    const Esiti e = ValidaDate({QString(), documento, movimento});
    QCOMPARE(e.Valido(), messaggio.isEmpty());
    // Joining without a separator makes any extra message lengthen the text and fail the
    // comparison, so this also checks that there is just one.
    QCOMPARE(e.Messaggi().join(QString()), messaggio);
    QCOMPARE(e.CampoFuoco(), campo);
}

void TestMovimentiDocumenti::ricezione_data()
{
    QTest::addColumn<bool>("aggiornaCosti");
    QTest::addColumn<QVariant>("nettoLegame");  // A1's supplier link afterwards
    QTest::addColumn<double>("costoArticolo");  // A1's reference cost afterwards
    QTest::addColumn<double>("costoNuovo");     // A2's, whose first supplier link is made preferred
    // A1 costs 12 × (1 − 25/100) = 9, which replaces 5 on the link and 7 on the article. A2 has no
    // discount, so its cost becomes 10.
    QTest::newRow("costi aggiornati") << true << QVariant(9.0) << 9.0 << 10.0;
    // Link and article keep their costs of 5 and 7; the load date and the journal are still
    // written as in the other case.
    QTest::newRow("solo data di carico") << false << QVariant(5.0) << 7.0 << 7.0;
}

void TestMovimentiDocumenti::ricezione()
{
    // Rows of quantity 0, -1 and an unknown code are skipped; the valid ones move at the net
    // cost price × (1 − discount/100), quantities in the options' format (no decimals: 1,5 is
    // 2); the order is marked received.
    QFETCH(bool, aggiornaCosti);
    QFETCH(QVariant, nettoLegame);
    QFETCH(double, costoArticolo);
    QFETCH(double, costoNuovo);
    Ditta d;
    // A2 appears twice: its first row is skipped for quantity 0, while the last one moves 1.5,
    // rounded to 2. The row with an empty code is skipped too.
    const qint32 id = d.Ordine({{"A1", 2.0, 12.0, 25.0}, {"A2", 0.0, 1.0, 0.0}, {"A3", -1.0, 1.0, 0.0}, {"NOART", 4.0, 1.0, 0.0},
                                {"", 4.0, 1.0, 0.0}, {"A2", 1.5, 10.0, 0.0}});
    QVERIFY(modErroriCondivisione::EseguiSenzaDomande(d.c(), [&](Scrittura& s) { Esiti e; CaricaOrdineFornitore(s, d.ctx, id, Dati, aggiornaCosti, e); }));
    QCOMPARE(d.c().Righe(QStringLiteral("SELECT Codice, Giacenza, PrezzoNetto FROM Magazzino ORDER BY Codice")),
             (QList<QVariantList>{{"A1", 12.0, costoArticolo}, {"A2", 12.0, costoNuovo}, {"A3", 10.0, 7.0}}));
    // Two rows only, in the order of the document's rows. The net cost is journalled whether or
    // not costs are being updated.
    QCOMPARE(d.c().Righe(QStringLiteral("SELECT Codice, quantita, idCausale, NDocumento, DataDocumento, DataMovimento, DataRegistrazione, "
                                        "IdClifor, PrezzoNetto FROM GiornaleMagazzino ORDER BY idGiornaleMagazzino")),
             (QList<QVariantList>{{"A1", 2.0, qint64(1), "B-77", "2014-03-04", "2014-03-06", "2014-03-20", qint64(d.fornitore), 9.0},
                                  {"A2", 2.0, qint64(1), "B-77", "2014-03-04", "2014-03-06", "2014-03-20", qint64(d.fornitore), 10.0}}));
    // The row's discount of 25 is already inside the net cost and does not replace the link's own
    // 3.
    QCOMPARE(d.c().Righe(QStringLiteral("SELECT PrezzoNetto, Sc1, UltimoCarico FROM LinkMagazzinoFornitori WHERE CodiceArticolo = 'A1'")),
             (QList<QVariantList>{{nettoLegame, 3.0, "2014-03-06"}}));
    // A2 had no link beforehand, so a date here proves that the receipt created one.
    QCOMPARE(d.c().Valore(QStringLiteral("SELECT UltimoCarico FROM LinkMagazzinoFornitori WHERE CodiceArticolo = 'A2'")).toString(),
             QStringLiteral("2014-03-06"));
    QCOMPARE(d.c().Valore(QStringLiteral("SELECT Caricato FROM TestataOrdForn WHERE IdDocumento = ?"), {id}).toString(), QStringLiteral("S"));
}

// An order without rows still succeeds and is marked received, leaving the journal empty.
void TestMovimentiDocumenti::ordineSenzaRighe()
{
    Ditta d;
    const qint32 id = d.Ordine({});
    QVERIFY(modErroriCondivisione::EseguiSenzaDomande(d.c(), [&](Scrittura& s) { Esiti e; CaricaOrdineFornitore(s, d.ctx, id, Dati, true, e); }));
    QCOMPARE(d.c().Valore(QStringLiteral("SELECT Caricato FROM TestataOrdForn")).toString(), QStringLiteral("S"));
    QCOMPARE(d.c().Valore(QStringLiteral("SELECT COUNT(*) FROM GiornaleMagazzino")).toInt(), 0);
}

void TestMovimentiDocumenti::guastoAlTerzoMovimento_data()
{
    QTest::addColumn<bool>("ricezione");
    QTest::newRow("ricezione ordine") << true;
    QTest::newRow("scarico documento") << false;
}

void TestMovimentiDocumenti::guastoAlTerzoMovimento()
{
    // The third journal row fails: no stock, journal row, link change or mark is left.
    QFETCH(bool, ricezione);
    Ditta d;
    const QList<QVariantList> voci = {{"A1", 1.0, 2.0, 0.0}, {"A2", 1.0, 2.0, 0.0}, {"A3", 1.0, 2.0, 0.0}};
    const qint32 id = ricezione ? d.Ordine(voci) : d.Generico(voci);
    // The count is taken before each insert: 0 and 1 let the first two rows through, 2 stops the
    // third. RAISE(ABORT) undoes only the failing statement, so the two earlier movements vanish
    // only if the whole write is rolled back.
    d.c().Esegui(QStringLiteral("CREATE TRIGGER Guasto BEFORE INSERT ON GiornaleMagazzino "
                                "WHEN (SELECT COUNT(*) FROM GiornaleMagazzino) >= 2 BEGIN SELECT RAISE(ABORT, 'guasto'); END"));
    // Taken after the document and trigger exist, so that any difference later comes from the
    // movement alone.
    const QList<QVariantList> prima = d.Stato();
    const VociDocumento righe = RigheDaScaricare(d.ctx, id);
    bool fallito = false;
    Esiti avvisi;
    try {
        modErroriCondivisione::EseguiSenzaDomande(d.c(), [&](Scrittura& s) {
            if (ricezione)
                CaricaOrdineFornitore(s, d.ctx, id, Dati, true, avvisi);
            else
                ScaricaDocumentoGenerico(s, d.ctx, id, righe, Dati, avvisi);
        });
    } catch (const db::ErroreDb&) {
        fallito = true;
    }
    // Without this check, a run in which nothing was moved and nothing failed would pass the
    // comparison below.
    QVERIFY(fallito);
    QCOMPARE(d.Stato(), prima);
}

void TestMovimentiDocumenti::scarico()
{
    // Rows without a code are skipped, a missing article gives the stock routine's notice, given
    // back to the caller, not shown, a quantity of 0 still books its journal row; the mark is set.
    Ditta d;
    const qint32 id = d.Generico({{"", 0.0, 0.0, 0.0}, {"A1", 2.5, 4.0, 0.0}, {"PERSO", 1.0, 1.0, 0.0}, {"A2", 0.0, 3.0, 0.0}});
    const VociDocumento righe = RigheDaScaricare(d.ctx, id);
    Esiti avvisi;
    QVERIFY(modErroriCondivisione::EseguiSenzaDomande(d.c(), [&](Scrittura& s) {
        // Cleared on entry so that running the block again would not add the same notice twice.
        avvisi = Esiti();
        ScaricaDocumentoGenerico(s, d.ctx, id, righe, Dati, avvisi);
    }));
    QVERIFY(d.amb.messaggi.Testi().isEmpty());
    // Exactly one notice: the row with an empty code is passed over silently.
    QCOMPARE(avvisi.Messaggi(),
             QStringList{QStringLiteral("L'Articolo di codice PERSO non è più presente in archivio: impossibile effettuarne lo scarico")});
    // A missing article is a notice, not an error, so the result stays valid and the other rows
    // are still unloaded.
    QVERIFY(avvisi.Valido());
    // Unlike the receipt, where 1.5 became 2, the quantity 2.5 is kept as it stands.
    QCOMPARE(d.c().Righe(QStringLiteral("SELECT Codice, quantita, idCausale, IdClifor, PrezzoNetto FROM GiornaleMagazzino ORDER BY 1")),
             (QList<QVariantList>{{"A1", 2.5, qint64(8), qint64(d.cliente), 4.0}, {"A2", 0.0, qint64(8), qint64(d.cliente), 3.0}}));
    QCOMPARE(d.c().Valore(QStringLiteral("SELECT Giacenza FROM Magazzino WHERE Codice = 'A1'")).toDouble(), 7.5);
    QCOMPARE(d.c().Valore(QStringLiteral("SELECT Scaricato FROM TestataDocGen1")).toString(), QStringLiteral("S"));
}

// Runs without a GUI application. The .moc include after it is needed because the Q_OBJECT class
// is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestMovimentiDocumenti)
#include "tst_MovimentiDocumenti.moc"
