/*
 * Exercises the listing, checking and posting of payments and collections on open due dates. A
 * typical test builds a company, posts a registration, hangs due dates and an accounting template
 * on it, reads the open ones back with ScadenzeAperte, packs them into a request, and then either
 * validates it or posts it inside one modErroriCondivisione unit. Results are read with plain SQL
 * from the journal, due-date and registration tables. The session globals DatiSessione and
 * OpzioniProgramma feed Contesto::Corrente(), so a test that needs lire changes them after
 * building its company and before asking for the context.
 */
#include <QtTest>

#include "accounting/tests/DittaGiornale.h"
#include "core/EsercizioFiscale.h"
#include "core/modErroriCondivisione.h"
#include "fiscal/PagamentiIncassi.h"

using namespace dittagiornale;
using namespace pagamenti;

namespace {

// Stands in for the user at the confirmation prompt: it keeps the text of each question and
// answers with risposta. Tests can thus check the exact wording, and also that a failed check asks
// nothing.
class DomandeRegistrate : public Domande {
public:
    QStringList chieste;
    bool risposta = true;
    bool Chiedi(const QString& d) override
    {
        chieste << d;
        return risposta;
    }
};

// Adds to the base company the rows that a settlement needs, plus two shortcuts that build a
// request and post it.
struct DittaPagamenti : Ditta {
    // A template without VAT; rows as (account, kind, side).
    qint32 Modello(const QString& descrizione, const QString& riferimento, const QList<QStringList>& righe)
    {
        // TipoIVA is fixed at 'N' so that ModelliPerLato can find the template; riferimento holds
        // the side letter it is matched by, such as 'A' or 'V'.
        const qint32 id = Inserisci(QStringLiteral("INSERT INTO ModelliTestata (Descrizione, TipoIVA, TipoIVARiferimento) "
                                                   "VALUES (?, 'N', ?)"),
                                    {descrizione, riferimento});
        // The counter is raised before use, so rows are numbered from 1 in the order given; the
        // journal rows are later compared in that same order.
        int n = 0;
        for (const QStringList& r : righe)
            Esegui(QStringLiteral("INSERT INTO ModelliRighe (idModello, NumeroRiga, idConto, Tipo, DareAvere) VALUES (?, ?, ?, ?, ?)"),
                   {id, ++n, r[0], r[1], r[2]});
        return id;
    }
    // Leaves DataMovimento unset, which is what makes the due date open. The link number
    // identifies the due date within its registration: it comes back as LinkPrimanotaMovimenti on
    // the journal article that pays it.
    qint32 Scadenza(qint32 idPrimanota, const QString& data, const char* importo, int link)
    {
        return Inserisci(QStringLiteral("INSERT INTO PrimanotaMovimenti (idPrimanota, DataScadenza, Importo, LinkGiornaleTestata) "
                                        "VALUES (?, ?, ?, ?)"),
                         {idPrimanota, data, I(importo).Decimillesimi(), link});
    }
    // Builds a request that passes the checks for the year 2024, so a test spoils just the field
    // it is about. The fixed date 15/03/2024 is why later queries look for '2024-03-15'. The
    // template id is taken as given, which lets a test pass one that does not exist.
    Pagamenti Richiesta(const QList<ScadenzaAperta>& sel, qint32 idModello, const QString& descrizioneModello)
    {
        Pagamenti p;
        p.selezionate = sel;
        p.modello = VoceModello{idModello, descrizioneModello};
        p.data = QStringLiteral("15/03/2024");
        p.descrizione = QStringLiteral("Pagamento fornitore");
        return p;
    }
    // Returns the outcome of the posting itself, not that of the unit around it. The flag starts
    // false, so it stays false if the body never reaches the assignment; a database error is not
    // caught here and travels on to the test.
    bool Registra(const Pagamenti& p)
    {
        bool fatto = false;
        modErroriCondivisione::EseguiSenzaDomande(c(), [&](modErroriCondivisione::Scrittura& s) {
            fatto = RegistraPagamentiIncassi(s, Contesto::Corrente(), p).Registrati();
        });
        return fatto;
    }
};

}  // namespace

class tst_PagamentiIncassi : public QObject {
    Q_OBJECT

private slots:
    void elenchiPerLato()
    {
        DittaPagamenti d;
        const qint32 acq = d.Registrazione(QStringLiteral("2024-02-01"), QStringLiteral("A"), d.fornitore);
        const qint32 ven = d.Registrazione(QStringLiteral("2024-02-02"), QStringLiteral("V"), d.cliente);
        // The later due date is inserted first, so finding 31 March at index 0 below shows that
        // the list is ordered by date and not by insertion.
        d.Scadenza(acq, QStringLiteral("2024-04-30"), "200,00", 2);
        d.Scadenza(acq, QStringLiteral("2024-03-31"), "100,00", 1);
        d.Scadenza(ven, QStringLiteral("2024-03-31"), "50,00", 1);
        // This one receives a payment date right after insertion and must drop out of the list:
        // the expected total is 200,00 + 100,00 = 300,00, not 310,00.
        const qint32 pagata = d.Scadenza(acq, QStringLiteral("2024-02-28"), "10,00", 3);
        d.Esegui(QStringLiteral("UPDATE PrimanotaMovimenti SET DataMovimento = '2024-02-28' WHERE idMovimento = ?"), {pagata});

        const QList<ScadenzaAperta> acquisti = ScadenzeAperte(d.c(), Lato::Acquisti);
        QCOMPARE(acquisti.size(), 2);
        QCOMPARE(acquisti[0].DataScadenza, QDate(2024, 3, 31));
        QCOMPARE(acquisti[0].NomeAbituale, QStringLiteral("BIANCHI"));
        QCOMPARE(TotaleScadenze(acquisti), I("300,00"));
        QCOMPARE(ScadenzeAperte(d.c(), Lato::Vendite).size(), 1);
        // The party filter applies on top of the side: the supplier has no sales, so the list is
        // empty although one sale is open.
        QCOMPARE(ScadenzeAperte(d.c(), Lato::Vendite, d.fornitore).size(), 0);

        // Templates: those of the side, else every template without VAT.
        d.Modello(QStringLiteral("Pagamento"), QStringLiteral("A"), {});
        d.Modello(QStringLiteral("Altro"), QStringLiteral("C"), {});
        QCOMPARE(ModelliPerLato(d.c(), Lato::Acquisti).size(), 1);
        // No template refers to 'V', so the fallback offers both. "Altro" comes first although it
        // was inserted second, which fits an order by description.
        QCOMPARE(ModelliPerLato(d.c(), Lato::Vendite).size(), 2);
        QCOMPARE(ModelliPerLato(d.c(), Lato::Vendite).first().descrizione, QStringLiteral("Altro"));
    }

    // Each row names one fault, the single message expected and the field that should receive the
    // focus. The lire case leaves the field empty because no input of the form can cure it.
    void controlli_data()
    {
        QTest::addColumn<int>("caso");
        QTest::addColumn<QString>("messaggio");
        QTest::addColumn<QString>("campo");
        QTest::newRow("nessuna scadenza") << 0 << "Non è stata selezionata nessuna scadenza" << "Scadenze";
        QTest::newRow("nessun modello") << 1 << "Non è stato selezionato nessun modello" << "Modello";
        QTest::newRow("data errata") << 2 << "La data non è corretta" << "Data";
        QTest::newRow("fuori esercizio") << 3 << "La data non fa parte dell'esercizio contabile selezionato (2024)" << "Data";
        QTest::newRow("esercizio in lire dopo l'euro")
            << 4
            << "Si sta tentando di utilizzare questo comando in un esercizio gestito in lire ma è già stato effettuato il "
               "passaggio all'EURO: non è possibile proseguire.\r\n\r\nSarà necessario registrare i pagamenti/incassi uno "
               "per volta dalla gestione delle registrazioni con I.V.A."
            << "";
        QTest::newRow("descrizione vuota") << 5 << "Descrizione articolo mancante" << "Descrizione";
    }
    // Starts from a valid request and breaks it according to the case number. Several cases break
    // two things at once, which pins the order of the checks as well as their texts.
    void controlli()
    {
        QFETCH(int, caso);
        QFETCH(QString, messaggio);
        QFETCH(QString, campo);
        DittaPagamenti d;
        ScadenzaAperta sc;
        sc.importo = I("10,00");
        Pagamenti p = d.Richiesta({sc}, 1, QStringLiteral("Pagamento"));
        switch (caso) {
        case 0: p.selezionate.clear(); p.modello.reset(); break;  // the first check wins
        // The date is impossible too, since February has no 31st, yet the missing template is the
        // one reported: it is checked before the date.
        case 1: p.modello.reset(); p.data = QStringLiteral("31/02/2024"); break;
        case 2: p.data = QStringLiteral("31/02/2024"); break;
        case 3: p.data = QStringLiteral("01/01/2025"); break;
        // Only the currency of the year becomes lire while the program default is left alone, and
        // that mismatch triggers the refusal. The emptied description shows that this check runs
        // before the one on the description.
        case 4: DatiSessione.MonetaEsercizio = QStringLiteral("L"); p.descrizione.clear(); break;
        // A description made of blanks counts as missing.
        case 5: p.descrizione = QStringLiteral("   "); break;
        }
        DomandeRegistrate domande;
        const Esiti e = p.Valida(Contesto::Corrente(), domande);
        QVERIFY(!e.Valido());
        // The whole list is compared, so a second message would fail the test: validation stops at
        // the first fault.
        QCOMPARE(e.Messaggi(), QStringList{messaggio});
        QCOMPARE(e.CampoFuoco(), campo);
        QVERIFY(domande.chieste.isEmpty());
    }

    // Answering no makes the result invalid even though the data pass the checks. The same
    // recorder serves both calls, so its list holds the two questions in order: the singular
    // wording for one due date, then the plural with the count for three.
    void domandaDiConferma()
    {
        DittaPagamenti d;
        ScadenzaAperta sc;
        DomandeRegistrate domande;
        domande.risposta = false;
        QVERIFY(!d.Richiesta({sc}, 1, QStringLiteral("Pagamento")).Valida(Contesto::Corrente(), domande).Valido());
        domande.risposta = true;
        QVERIFY(d.Richiesta({sc, sc, sc}, 1, QStringLiteral("Pagamento")).Valida(Contesto::Corrente(), domande).Valido());
        QCOMPARE(domande.chieste,
                 QStringList({"Procedo a registrare il pagamento o l'incasso per la scadenza selezionata utilizzando il "
                              "modello contabile Pagamento?",
                              "Procedo a registrare il pagamento o l'incasso per le 3 scadenze selezionate utilizzando il "
                              "modello contabile Pagamento?"}));
    }

    void pagamentoInEuro()
    {
        DittaPagamenti d;
        const qint32 reg = d.Registrazione(QStringLiteral("2024-02-01"), QStringLiteral("A"), d.fornitore);
        d.Scadenza(reg, QStringLiteral("2024-03-31"), "100,00", 1);
        d.Scadenza(reg, QStringLiteral("2024-04-30"), "1.134,56", 2);
        // The third row has kind NO: it must appear in the journal article with zero amounts, and
        // must not count as a second debit account in the heading.
        const qint32 mod = d.Modello(QStringLiteral("Pagamento"), QStringLiteral("A"),
                                     {{"003.001.001", "TOT", "D"}, {"001.002.001", "TOT", "A"}, {"005.001.001", "NO", "D"}});
        QList<ScadenzaAperta> aperte = ScadenzeAperte(d.c(), Lato::Acquisti);
        // Pays the second due date alone, so the article must carry link 2 and the first one must
        // stay open.
        QVERIFY(d.Registra(d.Richiesta({aperte[1]}, mod, QStringLiteral("Pagamento"))));

        QCOMPARE(d.Conta(QStringLiteral("GiornaleTestata")), 1);
        const QVariantList t = d.c().Righe(QStringLiteral("SELECT Tipo, ContoDare, ContoAvere, Importo, ImportoEuro, idPrimanota, "
                                                          "LinkPrimanotaMovimenti, DataArticolo, Descrizione, idModello FROM GiornaleTestata"))
                                   .first();
        // In a euro year the lire amount stays 0 and the total goes to ImportoEuro. ContoDare
        // names 003.001.001, because the other debit row is of kind NO and carries nothing.
        QCOMPARE(t, QVariantList({"M", "003.001.001", "001.002.001", 0, I("1.134,56").Decimillesimi(), reg, 2, "2024-03-15",
                                  "Pagamento fornitore", mod}));
        const QList<QVariantList> righe = d.c().Righe(QStringLiteral(
            "SELECT NumeroRiga, idConto, ImportoDare, ImportoAvere, ImportoDareEuro, ImportoAvereEuro FROM GiornaleRighe ORDER BY NumeroRiga"));
        const qint64 v = I("1.134,56").Decimillesimi();
        QCOMPARE(righe, QList<QVariantList>({{1, "003.001.001", 0, 0, v, 0}, {2, "001.002.001", 0, 0, 0, v}, {3, "005.001.001", 0, 0, 0, 0}}));
        QCOMPARE(d.Valore(QStringLiteral("SELECT DataMovimento FROM PrimanotaMovimenti WHERE LinkGiornaleTestata = 2")).toString(),
                 QStringLiteral("2024-03-15"));
        // One due date is still open: the registration is not settled yet.
        QCOMPARE(d.Valore(QStringLiteral("SELECT Saldato FROM PrimanotaDocumenti")).toString(), QStringLiteral("NA"));

        // The list is read again, so that the second request holds just the due date still unpaid.
        // Settling it changes Saldato from NA to S.
        aperte = ScadenzeAperte(d.c(), Lato::Acquisti);
        QCOMPARE(aperte.size(), 1);
        QVERIFY(d.Registra(d.Richiesta(aperte, mod, QStringLiteral("Pagamento"))));
        QCOMPARE(d.Valore(QStringLiteral("SELECT Saldato FROM PrimanotaDocumenti")).toString(), QStringLiteral("S"));
        QVERIFY(ScadenzeAperte(d.c(), Lato::Acquisti).isEmpty());
    }

    void pagamentoInLireEPiuRigheDare()
    {
        DittaPagamenti d;
        // Both settings go to lire. The checks above change only the first of them and get the
        // refusal about the passage to the euro.
        DatiSessione.MonetaEsercizio = QStringLiteral("L");
        OpzioniProgramma.MonetaDefault = QStringLiteral("L");
        const qint32 reg = d.Registrazione(QStringLiteral("2024-02-01"), QStringLiteral("V"), d.cliente);
        d.Scadenza(reg, QStringLiteral("2024-03-31"), "1.000.000", 1);
        const qint32 mod = d.Modello(QStringLiteral("Incasso"), QStringLiteral("V"),
                                     {{"001.001.001", "TOT", "D"}, {"001.002.001", "TOT", "D"}, {"002.001.001", "TOT", "A"}});
        QVERIFY(d.Registra(d.Richiesta(ScadenzeAperte(d.c(), Lato::Vendite), mod, QStringLiteral("Incasso"))));
        const QVariantList t = d.c().Righe(QStringLiteral("SELECT ContoDare, ContoAvere, Importo FROM GiornaleTestata")).first();
        // Two debit rows of kind TOT share the article, so the heading cannot name one account and
        // shows DIVERSI; the single credit account is still named.
        QCOMPARE(t, QVariantList({"DIVERSI", "002.001.001", I("1000000").Decimillesimi()}));
        // Lire in the lire columns, their conversion at 1936,27 to the cent in the euro ones.
        const QVariantList r = d.c().Righe(QStringLiteral("SELECT ImportoDare, ImportoDareEuro FROM GiornaleRighe WHERE NumeroRiga = 2")).first();
        // Worked out: 1.000.000 / 1936,27 = 516,4569..., which rounds to 516,46.
        QCOMPARE(r, QVariantList({I("1000000").Decimillesimi(), I("516,46").Decimillesimi()}));
        QCOMPARE(d.Valore(QStringLiteral("SELECT Saldato FROM PrimanotaDocumenti")).toString(), QStringLiteral("S"));
    }

    // A template id with no row behind it makes the posting report failure through its return
    // value, without an exception, and leaves both the journal and the due date untouched.
    void modelloSparito()
    {
        DittaPagamenti d;
        const qint32 reg = d.Registrazione(QStringLiteral("2024-02-01"), QStringLiteral("A"), d.fornitore);
        d.Scadenza(reg, QStringLiteral("2024-03-31"), "100,00", 1);
        QVERIFY(!d.Registra(d.Richiesta(ScadenzeAperte(d.c(), Lato::Acquisti), 999, QStringLiteral("Vecchio"))));
        QCOMPARE(d.Conta(QStringLiteral("GiornaleTestata")), 0);
        QCOMPARE(d.Conta(QStringLiteral("PrimanotaMovimenti"), QStringLiteral("DataMovimento IS NOT NULL")), 0);
    }

    // Another user paid or removed the second of three due dates meanwhile: none of the three
    // is paid, no article stays.
    void scadenzaCambiataDaAltri_data()
    {
        QTest::addColumn<bool>("eliminata");
        // The error number tells the two clashes apart: a row changed by someone else and a row
        // that is gone.
        QTest::addColumn<int>("errore");
        QTest::newRow("pagata") << false << 3197;
        QTest::newRow("eliminata") << true << 3167;
    }
    void scadenzaCambiataDaAltri()
    {
        QFETCH(bool, eliminata);
        QFETCH(int, errore);
        DittaPagamenti d;
        const qint32 reg = d.Registrazione(QStringLiteral("2024-02-01"), QStringLiteral("A"), d.fornitore);
        d.Scadenza(reg, QStringLiteral("2024-03-31"), "100,00", 1);
        // The clash sits on the middle due date so that there is a valid one before it: if the
        // first were posted and kept, the counts at the end would show it.
        const qint32 seconda = d.Scadenza(reg, QStringLiteral("2024-04-30"), "100,00", 2);
        d.Scadenza(reg, QStringLiteral("2024-05-31"), "100,00", 3);
        const qint32 mod = d.Modello(QStringLiteral("Pagamento"), QStringLiteral("A"),
                                     {{"003.001.001", "TOT", "D"}, {"001.002.001", "TOT", "A"}});
        // The selection is read before the other user's change and goes stale with it; the posting
        // has to notice this from the rows themselves.
        const QList<ScadenzaAperta> aperte = ScadenzeAperte(d.c(), Lato::Acquisti);
        if (eliminata)
            d.Esegui(QStringLiteral("DELETE FROM PrimanotaMovimenti WHERE idMovimento = ?"), {seconda});
        else
            d.Esegui(QStringLiteral("UPDATE PrimanotaMovimenti SET DataMovimento = '2024-03-01' WHERE idMovimento = ?"), {seconda});
        try {
            d.Registra(d.Richiesta(aperte, mod, QStringLiteral("Pagamento")));
            QFAIL("the posting went through");
        } catch (const db::ErroreDb& e) {
            QCOMPARE(e.numero(), errore);
        }
        QCOMPARE(d.Conta(QStringLiteral("GiornaleTestata")), 0);
        // The other user's payment is dated 2024-03-01, so counting 2024-03-15 finds just what
        // this posting would have written.
        QCOMPARE(d.Conta(QStringLiteral("PrimanotaMovimenti"), QStringLiteral("DataMovimento = '2024-03-15'")), 0);
    }

    // The payment date is 15/03/2024, and the rows move the limits of the year around it. The
    // value altro may hold several statements separated by a semicolon and a space, which the test
    // splits before running them.
    void esercizioCambiatoDaAltroUtente_data()
    {
        QTest::addColumn<QString>("altro");  // what the other user does to the year 2024
        QTest::addColumn<bool>("rifiutati");
        const QString elimina = QStringLiteral("DELETE FROM EserciziContabili WHERE Anno = 2024");
        QTest::newRow("eliminato") << elimina << true;
        // The year now ends on the 14th, one day before the payment; the next row makes it begin
        // on the 16th, one day after.
        QTest::newRow("ristretto") << QStringLiteral("UPDATE EserciziContabili SET DataFin = '2024-03-14' WHERE Anno = 2024") << true;
        QTest::newRow("ristretto dall'inizio")
            << QStringLiteral("UPDATE EserciziContabili SET DataIni = '2024-03-16' WHERE Anno = 2024") << true;
        // A year of a single day, the 15th, still accepts the payment: both limits are inclusive.
        QTest::newRow("ristretto, data ancora dentro")
            << QStringLiteral("UPDATE EserciziContabili SET DataIni = '2024-03-15', DataFin = '2024-03-15' WHERE Anno = 2024") << false;
        // Year 2024 is gone, but another one runs from 1 March 2024 to 28 February 2025 and holds
        // the date. The test within the unit therefore goes by the dates and not by the number of
        // the selected year.
        QTest::newRow("sostituito da un altro che tiene la data")
            << elimina + QStringLiteral("; INSERT INTO EserciziContabili (Anno, DataIni, DataFin) VALUES (1, '2024-03-01', '2025-02-28')")
            << false;
    }
    // Another user deletes or narrows the year between the checks, which go by the selected
    // year, and the unit: payments no year holds any more are refused, nothing written.
    void esercizioCambiatoDaAltroUtente()
    {
        QFETCH(QString, altro);
        QFETCH(bool, rifiutati);
        DittaPagamenti d;
        const qint32 reg = d.Registrazione(QStringLiteral("2024-02-01"), QStringLiteral("A"), d.fornitore);
        d.Scadenza(reg, QStringLiteral("2024-03-31"), "100,00", 1);
        d.Scadenza(reg, QStringLiteral("2024-04-30"), "50,00", 2);
        const qint32 mod = d.Modello(QStringLiteral("Pagamento"), QStringLiteral("A"),
                                     {{"003.001.001", "TOT", "D"}, {"001.002.001", "TOT", "A"}});
        const Pagamenti p = d.Richiesta(ScadenzeAperte(d.c(), Lato::Acquisti), mod, QStringLiteral("Pagamento"));
        DomandeRegistrate si;
        QVERIFY(p.Valida(Contesto::Corrente(), si).Valido());
        // Every table but the years, which the other user changes.
        const auto istantanea = [&] {
            QList<QVariantList> tutto;
            // Each table name goes in ahead of its rows, so equal rows in different tables cannot
            // be confused. Both queries are sorted, which keeps two snapshots comparable.
            for (const QVariantList& t : d.c().Righe(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                                                    "name <> 'EserciziContabili' ORDER BY name"))) {
                tutto << t;
                tutto << d.c().Righe(QStringLiteral("SELECT * FROM \"%1\" ORDER BY 1").arg(t.first().toString()));
            }
            return tutto;
        };
        const auto prima = istantanea();
        // A second connection to the same file plays the other user, so the change reaches the
        // first connection through the database alone.
        db::Connessione altra(d.c().File());
        for (const QString& sql : altro.split(QStringLiteral("; ")))
            altra.Esegui(sql);
        // Counts how often the unit's body runs: a refusal must not be taken for a sharing
        // conflict and tried again.
        int unita = 0;
        EsitoPagamenti esito;
        const bool salvati = modErroriCondivisione::EseguiSenzaDomande(d.c(), [&](modErroriCondivisione::Scrittura& s) {
            ++unita;
            esito = RegistraPagamentiIncassi(s, Contesto::Corrente(), p);
        });
        QCOMPARE(unita, 1);
        QVERIFY(!d.c().InTransazione());
        if (rifiutati) {
            // A refusal also makes the unit report failure, and the snapshot must match the
            // earlier one exactly, so no partial article or payment date remains.
            QVERIFY(!salvati);
            QCOMPARE(esito.Rifiuto, std::optional<QString>(EsercizioFiscale::TestoDataSenzaEsercizio(
                                        QDate(2024, 3, 15), EsercizioFiscale::DataDi::Pagamento)));
            QCOMPARE(esito.CampoRifiuto, QStringLiteral("Data"));
            QCOMPARE(istantanea(), prima);
            return;
        }
        QVERIFY2(salvati && esito.Registrati(), qPrintable(esito.Rifiuto.value_or(QString())));
        // Two due dates give two articles, one each, with the payment date as both article and
        // competence date. The unfiltered count that follows excludes any extra article.
        QCOMPARE(d.Conta(QStringLiteral("GiornaleTestata"),
                         QStringLiteral("Tipo = 'M' AND idPrimanota = ? AND DataArticolo = '2024-03-15' AND DataCompetenza = '2024-03-15'"),
                         {reg}),
                 2);
        QCOMPARE(d.Conta(QStringLiteral("GiornaleTestata")), 2);
        QCOMPARE(d.Conta(QStringLiteral("PrimanotaMovimenti"), QStringLiteral("DataMovimento = '2024-03-15'")), 2);
        QCOMPARE(d.Valore(QStringLiteral("SELECT Saldato FROM PrimanotaDocumenti WHERE idPrimanota = ?"), {reg}).toString(),
                 QStringLiteral("S"));
    }
};

QTEST_MAIN(tst_PagamentiIncassi)
#include "tst_PagamentiIncassi.moc"
