/*
 * Checks the schedule of due dates for clients and suppliers: its heading, the grouped layout with
 * subtotals, and the filters on name, type and payment state. DittaScadenze extends the test
 * company with payment terms and a party that is both client and supplier. Reg creates a
 * registration, Scad adds due dates to the id it returns, and Scrivi then prints the schedule as
 * text lines. Options start from Marzo, and each test changes only what it is about.
 */
#include <QtTest>

#include "accounting/tests/DittaGiornale.h"
#include "core/modStampa.h"
#include "fiscal/Scadenzario.h"
#include "fiscal/tests/RigheReport.h"

using namespace dittagiornale;
using namespace scadenzario;

namespace {

struct DittaScadenze : Ditta {
    // Ids filled in by the constructor, since the inserts need the base company to exist already.
    qint32 entrambi = 0, condPag = 0;
    DittaScadenze()
    {
        condPag = Inserisci(QStringLiteral("INSERT INTO CondPag (Descrizione) VALUES ('RIMESSA DIRETTA 30 GG')"));
        entrambi = Inserisci(QStringLiteral("INSERT INTO CliFor (nomeAbituale, RagioneSociale1, ClienteOFornitore, Tipo) "
                                            "VALUES ('ROSSETTI', 'Rossetti', 'E', 'GROSSISTA')"));
    }
    // Registers a document dated 1 March and returns its id for Scad. The terms and the credit
    // note flag are set by a second statement; with conTermini false the terms become NULL, which
    // keeps the document off the schedule.
    qint32 Reg(const QString& tipoIVA, qint32 party, const QString& numero, bool notaAccredito = false, bool conTermini = true)
    {
        const qint32 r = Registrazione(QStringLiteral("2024-03-01"), tipoIVA, party, QStringLiteral("P_"), numero);
        Esegui(QStringLiteral("UPDATE PrimanotaDocumenti SET idCondPag = ?, NotaAccredito = ? WHERE idPrimanota = ?"),
               {conTermini ? QVariant(condPag) : QVariant(), notaAccredito ? "S" : "N", r});
        return r;
    }
    // Takes whole euros and stores ten-thousandths, so 500 becomes 5000000. Without pagata the
    // movement date is NULL and the due date counts as still open.
    void Scad(qint32 reg, const QString& data, qint64 euro, const QVariant& pagata = QVariant())
    {
        Esegui(QStringLiteral("INSERT INTO PrimanotaMovimenti (idPrimanota, DataScadenza, Importo, DataMovimento, LinkGiornaleTestata) "
                              "VALUES (?, ?, ?, ?, 1)"),
               {reg, data, euro * 10000, pagata});
    }
    QStringList Scrivi(const Opzioni& o)
    {
        return RigheReport([&](modStampa::FileStampa& f) { ScriviScadenzario(c(), f, o); });
    }
};

// Options limited to March 2024, with the remaining fields at their defaults, which list clients.
Opzioni Marzo()
{
    Opzioni o;
    o.dataIni = QDate(2024, 3, 1);
    o.dataFin = QDate(2024, 3, 31);
    return o;
}

}  // namespace

class tst_Scadenzario : public QObject {
    Q_OBJECT

private slots:
    void intestazione()
    {
        Opzioni o = Marzo();
        const QStringList v = Intestazione(o, QStringLiteral("ALFA SRL"), QDate(2024, 4, 2), false);
        QCOMPARE(v.size(), 6);
        QCOMPARE(v[0].size(), 90);
        QVERIFY(v[0].endsWith(QStringLiteral("02/04/2024")));
        // CLIENTI is followed by three spaces and FORNITORI by one, so the period starts in the
        // same column in both titles.
        QCOMPARE(v[2], QStringLiteral("                 SCADENZARIO CLIENTI   DAL 01/03/2024 AL 31/03/2024"));
        QCOMPARE(v[4], QStringLiteral("Scadenza   Pag./Inc.  N. doc.    Data doc.  Nominativo                             Importo"));
        o.clienti = false;
        o.condizioniPagamento = true;
        const QStringList s = Intestazione(o, QStringLiteral("ALFA SRL"), QDate(2024, 4, 2), true);
        QCOMPARE(s[2].size(), 90);
        QVERIFY(s[2].contains(QStringLiteral("SCADENZARIO FORNITORI DAL")));
        QVERIFY(s[2].endsWith(QStringLiteral("Pag. @@@")));
        // The payment terms column widens the ruled line to 121, while the lines with the date and
        // the page marker stay at 90.
        QCOMPARE(s[1], QString(121, QLatin1Char('-')));
        QCOMPARE(s[0].size(), 90);
    }

    void clientiRaggruppati()
    {
        DittaScadenze d;
        const qint32 a = d.Reg(QStringLiteral("V"), d.cliente, QStringLiteral("1"));
        // Entered with the later due date first, so the expected 15 March before 31 March has to
        // come from sorting.
        d.Scad(a, QStringLiteral("2024-03-31"), 1000);
        d.Scad(a, QStringLiteral("2024-03-15"), 500, QStringLiteral("2024-03-15"));
        const qint32 nc = d.Reg(QStringLiteral("V"), d.entrambi, QStringLiteral("2"), true);
        // The credit note is stored as a positive 200 and must be printed, and summed, as -200.
        d.Scad(nc, QStringLiteral("2024-03-20"), 200);
        // A purchase by the same party, which the client schedule has to ignore even though
        // ROSSETTI appears in it.
        const qint32 acq = d.Reg(QStringLiteral("A"), d.entrambi, QStringLiteral("3"));
        d.Scad(acq, QStringLiteral("2024-03-20"), 999);
        const qint32 senza = d.Reg(QStringLiteral("V"), d.cliente, QStringLiteral("4"), false, false);
        d.Scad(senza, QStringLiteral("2024-03-21"), 7);

        Opzioni o = Marzo();
        o.raggruppa = true;
        o.soloSospesi = false;
        o.condizioniPagamento = true;
        const QString linea = QStringLiteral("                                                                           ---------------");
        // Subtotals are -200 and 500 + 1000 = 1500, and the final total is their sum, 1300. The
        // paid row shows its payment date in the second column.
        const QStringList atteso = {
            "20/03/2024            2          01/03/2024 ROSSETTI                               -200,00 RIMESSA DIRETTA 30 GG",
            linea,
            "                                                                                   -200,00",
            "",
            "15/03/2024 15/03/2024 1          01/03/2024 ROSSI                                   500,00 RIMESSA DIRETTA 30 GG",
            "31/03/2024            1          01/03/2024 ROSSI                                 1.000,00 RIMESSA DIRETTA 30 GG",
            linea,
            "                                                                                  1.500,00",
            "",
            linea,
            "                                            Totale                                1.300,00",
        };
        // The registration without payment terms has no row; ROSSETTI comes before ROSSI.
        QCOMPARE(d.Scrivi(o), atteso);

        // Suppliers: only the purchase of the party that is both.
        o = Marzo();
        o.clienti = false;
        const QStringList f = d.Scrivi(o);
        // Without grouping there is no subtotal: one row and the closing lines. The payment terms
        // are off again, so the line ends with the amount.
        QCOMPARE(f.size(), 3);
        QVERIFY(f[0].contains(QStringLiteral("ROSSETTI")));
        QVERIFY(f[0].endsWith(QStringLiteral("999,00")));
    }

    void filtri_data()
    {
        QTest::addColumn<QString>("nomeIni");
        QTest::addColumn<QString>("nomeFin");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("soloSospesi");
        QTest::addColumn<int>("righe");
        QTest::newRow("tutti in sospeso") << "" << "" << "" << true << 2;
        QTest::newRow("anche pagate") << "" << "" << "" << false << 3;
        // A plain comparison would give no rows, because ROSSI and ROSSETTI both sort after ROSS;
        // the upper limit must also accept names that begin with it.
        QTest::newRow("fine nome come prefisso") << "" << "ROSS" << "" << false << 3;
        // ROSSETTI sorts before ROSSI, so its row drops out and the two of ROSSI remain.
        QTest::newRow("inizio dopo") << "ROSSI" << "" << "" << false << 2;
        QTest::newRow("tipo") << "" << "" << "GROS" << false << 1;
        // If % acted as a wildcard it would match types freely; taken literally it matches none.
        QTest::newRow("tipo con jolly preso alla lettera") << "" << "" << "%" << false << 0;
        // The quote must not break the query; both names sort after O', so all three rows stay.
        QTest::newRow("apice") << "O'" << "" << "" << false << 3;
    }
    void filtri()
    {
        QFETCH(QString, nomeIni);
        QFETCH(QString, nomeFin);
        QFETCH(QString, tipo);
        QFETCH(bool, soloSospesi);
        QFETCH(int, righe);
        DittaScadenze d;
        const qint32 a = d.Reg(QStringLiteral("V"), d.cliente, QStringLiteral("1"));
        // The due dates of ROSSI fall on the last and first day of March, so both ends of the
        // period are checked as included.
        d.Scad(a, QStringLiteral("2024-03-31"), 10);
        d.Scad(a, QStringLiteral("2024-03-01"), 10, QStringLiteral("2024-03-02"));
        const qint32 b = d.Reg(QStringLiteral("V"), d.entrambi, QStringLiteral("2"));
        d.Scad(b, QStringLiteral("2024-03-10"), 10);
        d.Scad(b, QStringLiteral("2024-04-01"), 10);  // after the period
        Opzioni o = Marzo();
        o.nomeIni = nomeIni;
        o.nomeFin = nomeFin;
        o.tipo = tipo;
        o.soloSospesi = soloSospesi;
        const QStringList t = d.Scrivi(o);
        // Counts the lines that start with a day: 31, 01 and 10 in this data. Rules and totals
        // start with blanks and are skipped. A new due date from the 20th to the 29th would need
        // the digit 2 added here.
        const int dati = int(std::count_if(t.begin(), t.end(), [](const QString& l) { return l.startsWith(QLatin1Char('0')) || l.startsWith(QLatin1Char('1')) || l.startsWith(QLatin1Char('3')); }));
        QCOMPARE(dati, righe);
        // No rows: no total line either.
        if (righe == 0)
            QVERIFY(t.isEmpty());
    }
};

// As Q_OBJECT is used in this source file, the moc include must follow the class.
QTEST_MAIN(tst_Scadenzario)
#include "tst_Scadenzario.moc"
