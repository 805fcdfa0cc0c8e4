// The withholding-tax certificates: the figures of a supplier's year from its paid due dates,
// its credit notes and the withholding posted by its payments, and the page printed for it.
#include <QtTest>

#include "DittaIVA.h"
#include "core/Record.h"
#include "fiscal/CertificazioniRitenute.h"
#include "platform/Stampante.h"

using namespace dittaiva;
namespace cert = certificazioniritenute;

namespace {

// The same account goes into the chart of accounts, into the payment rows and into the
// calculation's `conto`; the three must agree, or the withheld amount is not found.
const QString ContoRitenute = QStringLiteral("003.002.001");

// Builds on the firm's tables a supplier marked `Ritenuta` 'S' and the account its payments post
// to. A test chains the helpers: Acquisto gives the registration id, which Scadenza and Pagamento
// then hang their rows on.
struct DittaRitenute : Ditta {
    qint32 studio = 0;
    // Raised before use, so a firm's first purchase has VAT number 1 and no two share one.
    int progr = 0;

    DittaRitenute()
    {
        Esegui(QStringLiteral("INSERT INTO PianoConti (idConto, Descrizione, ClienteFornitore, Tipo) VALUES (?, 'Erario c/ritenute', 'A', 'SP')"),
               {ContoRitenute});
        Esegui(QStringLiteral("INSERT INTO PianoConti (idConto, Descrizione, ClienteFornitore, Tipo) VALUES ('001.001.001', 'Cassa', 'A', 'SP')"));
        // The supplier's birth, residence and address fields are all filled because stampa()
        // compares the page line by line, these included.
        studio = Inserisci(QStringLiteral(
            "INSERT INTO CliFor (nomeAbituale, RagioneSociale1, RagioneSociale2, Indirizzo, cap, Citta, Provincia, CodiceFiscale, "
            "ClienteOFornitore, Ritenuta, DNascita, LNascita, PNascita, ResCitta, ResProvincia, ResIndirizzo) VALUES ('STUDIO', "
            "'Studio Verdi', 'Avv. Luca Verdi', 'Via Po 3', '10100', 'TORINO', 'TO', 'VRDLCU70A01L219X', 'F', 'S', '1970-01-01', "
            "'TORINO', 'TO', 'TORINO', 'TO', 'Via Po 3')"));
    }

    // A purchase registration: gross less VAT `netto`, VAT `iva`.
    qint32 Acquisto(const char* data, const char* netto, const char* iva, bool nota = false, qint32 parte = 0)
    {
        // Testata keeps bare pointers, so the text has to stay alive until Registrazione returns;
        // this local copy does.
        const QByteArray d(data);
        // With no total given, Registrazione sums the row: "1000" and "220" make 1220. A `parte`
        // of 0 falls back to the default supplier.
        return Registrazione({.data = d.constData(), .tipo = "A", .progr = ++progr, .documento = "1", .nota = nota,
                              .cliFor = parte ? parte : studio},
                             {{22, netto, iva}});
    }
    // A null `pagata` leaves DataMovimento null, which is an open due date. The due date itself is
    // fixed in January 2024, so the cases move between years through the payment date and the
    // registration date.
    void Scadenza(qint32 reg, const char* importo, const QVariant& pagata)
    {
        Esegui(QStringLiteral("INSERT INTO PrimanotaMovimenti (idPrimanota, DataScadenza, Importo, DataMovimento) VALUES (?, '2024-01-31', ?, ?)"),
               {reg, I(importo).PerDb(), pagata});
    }
    // A payment article of the registration: `ritenuta` to the withholding account, on the
    // credit side (or the debit side, a reversal).
    void Pagamento(qint32 reg, const char* ritenuta, bool dare = false, const char* tipo = "M")
    {
        // The article's date is fixed; what varies is its kind. "M" marks a payment, and another
        // kind lets a case show that the article is left out of the withholding.
        const qint32 t = Inserisci(QStringLiteral("INSERT INTO GiornaleTestata (DataArticolo, DataCompetenza, Descrizione, idPrimanota, Tipo) "
                                                  "VALUES ('2024-05-01', '2024-05-01', 'Pagamento', ?, ?)"),
                                   {reg, QString::fromLatin1(tipo)});
        // Amounts are stored in ten-thousandths, so "200" is written as 2000000.
        const qint64 v = I(ritenuta).Decimillesimi();
        // One side takes the amount and the other 0, so a reversal is a debit and not a negative
        // credit. The cases expect it subtracted: 200 credited and 20 debited give 180.
        Esegui(QStringLiteral("INSERT INTO GiornaleRighe (idTestata, NumeroRiga, idConto, ImportoDareEuro, ImportoAvereEuro) VALUES (?, 1, ?, ?, ?)"),
               {t, ContoRitenute, dare ? v : 0, dare ? 0 : v});
    }
};

// Puts the three stored amounts and the two differences drawn from them into one text, so a data
// row can state a whole result. "1000 100 900 180 820" reads as 1000, 100, 1000 - 100, 180, 1000 -
// 180.
QString Importi(const cert::Importi& i)
{
    return QStringList{i.G.Testo(), i.S.Testo(), (i.G - i.S).Testo(), i.W.Testo(), (i.G - i.W).Testo()}.join(QLatin1Char(' '));
}

// Answers every question with the same word and counts them.
struct Risposte : Domande {
    bool si = true;
    // The texts are kept in the order asked, so a test can check the wording as well as the
    // number.
    QStringList chieste;
    QStringList conSi;  // those whose box has Yes as its default
    bool Chiedi(const QString& d) override
    {
        chieste << d;
        return si;
    }
    // Passes through Chiedi after noting the text, so such a question lands in both lists. When
    // the two lists are equal, each question asked had Yes as its default.
    bool ChiediSi(const QString& d) override
    {
        conSi << d;
        return Chiedi(d);
    }
};

// A job that leaves what it drew behind when the run lets it go.
struct Lavoro : StampanteRegistrata {
    // Held by value, because the job itself is destroyed inside the run and the test looks at it
    // afterwards.
    struct Copia {
        QStringList testi;
        QList<Operazione> operazioni;
        bool finito = false;
    };
    // Not owned. It has to be set before the job is handed over, since the destructor uses it
    // without a check, and the list must outlive the job.
    QList<Copia>* copie = nullptr;
    // Copies are appended as jobs are released, so the list follows the order in which the run
    // lets them go.
    ~Lavoro() override { copie->append({Testi(1), operazioni, finito}); }
};

}  // namespace

// Each slot builds its own DittaRitenute, so no rows pass from one test to the next. Qt Test pairs
// calcolo with calcolo_data by name and runs it once per row.
class TestCertificazioniRitenute : public QObject {
    Q_OBJECT

private slots:
    void calcolo_data();
    void calcolo();
    void stampa();
    void domandaFerma();
    void erroreStampante();
};

void TestCertificazioniRitenute::calcolo_data()
{
    using Prepara = std::function<void(DittaRitenute&)>;
    // A function instead of plain values, because the cases differ in how many registrations, due
    // dates and payments they write. It runs later, in calcolo, on a new firm.
    QTest::addColumn<Prepara>("prepara");
    QTest::addColumn<QString>("conto");
    // False when no registration has a due date paid in the year.
    QTest::addColumn<bool>("registrazioni");
    // False when a registration that counts still has a due date open or paid in another year;
    // with nothing to count it stays true.
    QTest::addColumn<bool>("pagato");
    QTest::addColumn<QString>("importi");
    // 1000 plus 220 makes 1220; 200 withheld leaves the 1020 paid to the supplier, and 1000 - 200
    // gives the closing 800.
    QTest::newRow("esempio") << Prepara([](DittaRitenute& d) {
        const qint32 f = d.Acquisto("2024-01-10", "1000", "220");
        d.Scadenza(f, "1020", "2024-03-01");
        d.Pagamento(f, "200");
    }) << ContoRitenute << true << true << "1000 0 1000 200 800";
    // Same rows as the case before, but with no account named the posted 200 is not picked up: the
    // fourth figure is 0 and the last stays 1000.
    QTest::newRow("conto vuoto") << Prepara([](DittaRitenute& d) {
        const qint32 f = d.Acquisto("2024-01-10", "1000", "220");
        d.Scadenza(f, "1020", "2024-03-01");
        d.Pagamento(f, "200");
    }) << "" << true << true << "1000 0 1000 0 1000";
    // 1000000 ten-thousandths are 100 not subject to withholding, so 1000 - 100 = 900. The 999
    // would swamp the 180 if the article's kind were ignored.
    QTest::newRow("non soggetto") << Prepara([](DittaRitenute& d) {
        const qint32 f = d.Acquisto("2024-01-10", "1000", "220");
        d.Esegui(QStringLiteral("UPDATE PrimanotaDocumenti SET ImpNonSoggRitenuta = 1000000 WHERE idPrimanota = ?"), {f});
        d.Scadenza(f, "1220", "2024-03-01");
        d.Pagamento(f, "180");
        d.Pagamento(f, "999", false, "D");  // not a payment article
    }) << ContoRitenute << true << true << "1000 100 900 180 820";
    // One instalment paid in 2024 is enough to bring in the full 1000, not half of it; the other,
    // paid in 2025, is what makes `pagato` false.
    QTest::newRow("rate a cavallo d'anno") << Prepara([](DittaRitenute& d) {
        const qint32 f = d.Acquisto("2024-11-10", "1000", "220");
        d.Scadenza(f, "610", "2024-12-20");
        d.Scadenza(f, "610", "2025-01-20");
    }) << ContoRitenute << true << false << "1000 0 1000 0 1000";
    // The second invoice is registered in 2024 but paid in 2025, and still counts for nothing: the
    // payment's year decides, not the registration's.
    QTest::newRow("pagato in altri anni") << Prepara([](DittaRitenute& d) {
        d.Scadenza(d.Acquisto("2023-11-10", "1000", "220"), "1220", "2023-12-20");
        d.Scadenza(d.Acquisto("2024-11-10", "500", "110"), "610", "2025-01-20");
    }) << ContoRitenute << false << true << "0 0 0 0 0";
    QTest::newRow("scadenza aperta") << Prepara([](DittaRitenute& d) {
        const qint32 f = d.Acquisto("2024-01-10", "1000", "220");
        d.Scadenza(f, "610", "2024-03-01");
        d.Scadenza(f, "610", QVariant());
    }) << ContoRitenute << true << false << "1000 0 1000 0 1000";
    // A credit note with due dates of its own, collected with its withholding reversed.
    QTest::newRow("nota incassata") << Prepara([](DittaRitenute& d) {
        // The note's own 102 is 122 less the 20 reversed. The totals follow by subtraction: 1000 -
        // 100 = 900, 200 - 20 = 180, 900 - 180 = 720.
        const qint32 f = d.Acquisto("2024-01-10", "1000", "220");
        d.Scadenza(f, "1020", "2024-03-01");
        d.Pagamento(f, "200");
        const qint32 n = d.Acquisto("2024-02-10", "100", "22", true);
        d.Scadenza(n, "102", "2024-03-01");
        d.Pagamento(n, "20", true);
    }) << ContoRitenute << true << true << "900 0 900 180 720";
    // A credit note that reduced the invoice's due date to 1,098, which was paid with 180 withheld.
    QTest::newRow("nota che riduce la scadenza") << Prepara([](DittaRitenute& d) {
        // 1220 less the note's 122 is the 1098. The note has no due date of its own, yet its 100
        // still comes off the 1000.
        const qint32 f = d.Acquisto("2024-01-10", "1000", "220");
        d.Scadenza(f, "1098", "2024-03-01");
        d.Pagamento(f, "180");
        d.Acquisto("2024-02-10", "100", "22", true);
    }) << ContoRitenute << true << true << "900 0 900 180 720";
    // As the case before, except that the note is dated 2023: with no due date of its own it is
    // not taken off, and the 1000 stays whole.
    QTest::newRow("nota di un altro anno") << Prepara([](DittaRitenute& d) {
        const qint32 f = d.Acquisto("2024-01-10", "1000", "220");
        d.Scadenza(f, "1098", "2024-03-01");
        d.Pagamento(f, "180");
        d.Acquisto("2023-02-10", "100", "22", true);
    }) << ContoRitenute << true << true << "1000 0 1000 180 820";
}

void TestCertificazioniRitenute::calcolo()
{
    using Prepara = std::function<void(DittaRitenute&)>;
    QFETCH(Prepara, prepara);
    QFETCH(QString, conto);
    QFETCH(bool, registrazioni);
    QFETCH(bool, pagato);
    QFETCH(QString, importi);
    // A new firm for each row, so the registrations of one case cannot add to the next.
    DittaRitenute d;
    prepara(d);
    const cert::Calcolo c = cert::CalcolaCertificazione(d.ctx(), d.studio, 2024, conto);
    QCOMPARE(c.registrazioni, registrazioni);
    QCOMPARE(c.pagato, pagato);
    QCOMPARE(Importi(c.importi), importi);
}

void TestCertificazioniRitenute::stampa()
{
    DittaRitenute d;
    const qint32 f = d.Acquisto("2024-01-10", "1000", "220");
    d.Scadenza(f, "1020", "2024-03-01");
    d.Pagamento(f, "200");
    // A second supplier, printed on a job of its own; one without withholding is never read.
    const qint32 altro = d.Inserisci(QStringLiteral("INSERT INTO CliFor (nomeAbituale, RagioneSociale1, ClienteOFornitore, Ritenuta, "
                                                    "PartitaIVA) VALUES ('ARCHITETTO', 'Arch. Neri', 'F', 'S', '11111111115')"));
    // 500 plus 110 is paid in full at 610, so this supplier raises no question either.
    d.Scadenza(d.Acquisto("2024-01-10", "500", "110", false, altro), "610", "2024-04-01");
    d.Scadenza(d.Acquisto("2024-01-10", "700", "154", false, d.bianchi), "854", "2024-04-01");
    cert::Opzioni o;
    o.anno = 2024;
    o.conto = ContoRitenute;
    // The blanks around the place are deliberate: the page is expected to open its date line with
    // "MILANO," directly.
    o.luogo = QStringLiteral(" MILANO ");
    o.data = QDate(2025, 2, 28);
    o.margineSinistro = 10;
    o.margineSuperiore = 15;
    // Declared before the run because the jobs write here when destroyed, some of them possibly
    // while Stampa is still working.
    QList<Lavoro::Copia> lavori;
    QStringList titoli;
    Risposte domande;
    const cert::Esito e = cert::Stampa(d.ctx(), o, domande, [&](const QString& titolo) {
        titoli << titolo;
        auto s = std::make_unique<Lavoro>();
        s->copie = &lavori;
        return s;
    });
    QCOMPARE(e.stampati, 2);
    QVERIFY(!e.interrotto);
    // Both suppliers are paid in full within the year, so there is nothing to ask.
    QVERIFY(domande.chieste.isEmpty());
    // One job for each certificate, each ended.
    QCOMPARE(lavori.size(), 2);
    QVERIFY(lavori.at(0).finito && lavori.at(1).finito);
    const QStringList& t = lavori.at(1).testi;  // STUDIO comes after ARCHITETTO
    // 49 blanks put the text that follows at column 50.
    const QString col50(49, u' ');
    // The amounts are those of the "esempio" case in Italian format. The line made of `col50`
    // alone is the firm's second name, which Ditta stores empty: it keeps its place on the page
    // instead of closing up.
    const QStringList attese = {
        col50 + QStringLiteral("Studio Verdi"),
        col50 + QStringLiteral("Avv. Luca Verdi"),
        col50 + QStringLiteral("Via Po 3"),
        col50 + QStringLiteral("10100 TORINO (TO)"),
        QStringLiteral("                CERTIFICAZIONE DEI COMPENSI E DELLE PROVVIGIONI"),
        QStringLiteral("                       ASSOGGETTATI A RITENUTA D'ACCONTO"),
        QStringLiteral("                           ANNO DI EROGAZIONE 2024"),
        QStringLiteral("Percipiente: Studio Verdi Avv. Luca Verdi"),
        QStringLiteral("Codice fiscale: VRDLCU70A01L219X"),
        QStringLiteral("Data di nascita: 01/01/1970  Comune di nascita:TORINO(TO)"),
        QStringLiteral("Comune di residenza: TORINO(TO)"),
        QStringLiteral("Via e numero civico: Via Po 3"),
        QStringLiteral("Per gli adempimenti previsti dalle vigenti norme tributarie si attesta che"),
        QStringLiteral("nel corso dell'anno di erogazione sono stati corrisposti i seguenti compensi"),
        QStringLiteral("assoggettati a ritenuta d'acconto:"),
        QStringLiteral("    TOTALE LORDO       NON SOGGETTO  IMPONIB. SOGGETTO            IMPORTO      IMPORTO NETTO"),
        QStringLiteral("    AL NETTO IVA         A RITENUTA         A RITENUTA           RITENUTA        CORRISPOSTO"),
        QStringLiteral("       1.000,00               0,00           1.000,00             200,00             800,00"),
        QStringLiteral("Le cifre globali suesposte corrispondono alle singole registrazioni"),
        QStringLiteral("risultanti nel conto individuale intestato al percipiente."),
        QStringLiteral("L'importo delle ritenute è stato versato"),
        QStringLiteral("in conformità alle disposizioni in materia."),
        QStringLiteral("MILANO, 28/02/2025"),
        col50 + QStringLiteral("ROSSI MARIO SRL"),
        col50,
        col50 + QStringLiteral("VIA ROMA 1"),
        col50 + QStringLiteral("MILANO(MI)")};
    QCOMPARE(t, attese);
    QCOMPARE(titoli.size(), 2);
    // 9 points, 8 for the amounts, 9 again; lines from the top margin at the left margin.
    QList<double> punti;
    // A negative value means no text met yet, so only the first text drawn sets it.
    double primaY = -1;
    for (const auto& op : lavori.at(1).operazioni) {
        if (op.tipo == StampanteRegistrata::Tipo::Carattere) {
            punti << op.carattere.Punti;
            QCOMPARE(op.testo, QStringLiteral("Courier New"));
        } else if (op.tipo == StampanteRegistrata::Tipo::Testo) {
            QCOMPARE(op.x, 10.0);
            if (primaY < 0)
                primaY = op.y;
        }
    }
    // Exactly three font changes are expected, so a change added anywhere on the page breaks this
    // comparison.
    QCOMPARE(punti, (QList<double>{9, 8, 9}));
    // 15 of top margin and six lines of 4.5 put the first text at 42.
    QCOMPARE(primaY, 15 + 6 * 4.5);  // six empty lines of 9 points first
}

void TestCertificazioniRitenute::domandaFerma()
{
    DittaRitenute d;
    // The name sorts before STUDIO, so the doubtful supplier is met first and a No can stop the
    // run ahead of the other.
    const qint32 a = d.Inserisci(QStringLiteral("INSERT INTO CliFor (nomeAbituale, RagioneSociale1, ClienteOFornitore, Ritenuta) "
                                                "VALUES ('AAA', 'Aaa', 'F', 'S')"));
    const qint32 f = d.Acquisto("2024-01-10", "1000", "220", false, a);
    d.Scadenza(f, "610", "2024-03-01");
    // This open instalment is what raises the question.
    d.Scadenza(f, "610", QVariant());
    d.Scadenza(d.Acquisto("2024-01-10", "1000", "220"), "1220", "2024-03-01");
    cert::Opzioni o;
    o.anno = 2024;
    o.data = QDate(2025, 2, 28);
    // No sets `interrotto` and leaves no job at all, not even for STUDIO, which is fully paid. Yes
    // lets the run go on, and one job is made for the two suppliers.
    for (const bool si : {false, true}) {
        Risposte domande;
        domande.si = si;
        int lavori = 0;
        const cert::Esito e = cert::Stampa(d.ctx(), o, domande, [&](const QString&) {
            ++lavori;
            return std::make_unique<StampanteRegistrata>();
        });
        QCOMPARE(domande.chieste, QStringList{cert::DomandaNonPagato(QStringLiteral("AAA"))});
        // Shows that the question came through ChiediSi, the variant with Yes as its default.
        QCOMPARE(domande.conSi, domande.chieste);
        QCOMPARE(e.interrotto, !si);
        QCOMPARE(lavori, si ? 1 : 0);
    }
}

void TestCertificazioniRitenute::erroreStampante()
{
    DittaRitenute d;
    d.Scadenza(d.Acquisto("2024-01-10", "1000", "220"), "1220", "2024-03-01");
    cert::Opzioni o;
    o.anno = 2024;
    Risposte domande;
    const cert::Esito e = cert::Stampa(d.ctx(), o, domande, [&](const QString&) {
        // Fails at the first text drawn. The exception has to be caught within Stampa and come
        // back in the result: if it escaped, the checks below would not be reached.
        struct Guasta : StampanteRegistrata {
            void DisegnaTesto(double, double, const QString&) override { throw ErroreStampante(QStringLiteral("carta")); }
        };
        return std::make_unique<Guasta>();
    });
    QVERIFY(e.erroreStampa.has_value());
    QCOMPARE(e.stampati, 0);
}

// The class with Q_OBJECT is declared in this .cpp, so its moc output has to be included after it.
QTEST_MAIN(TestCertificazioniRitenute)
#include "tst_CertificazioniRitenute.moc"
