// Entries without VAT, entry templates and the filters of the registration browses, without
// windows.
#include <QtTest>

#include "accounting/ArticoloSenzaIVA.h"
#include "accounting/ElenchiRegistrazioni.h"
#include "accounting/ModelloContabile.h"
#include "SalvaRecord.h"
#include "accounting/tests/DittaGiornale.h"
#include "core/EsercizioFiscale.h"
#include "core/modDate.h"
#include "core/modErroriCondivisione.h"
#include "core/modTesto.h"

using dittagiornale::Ditta;
using dittagiornale::I;
using modErroriCondivisione::Scrittura;

namespace {

// Euro amounts on both sides, the unused one given as "0". The party stays empty unless it is
// passed, and the case of a client's account without a name relies on that.
RigaGiornale Riga(const QString& conto, const char* dare, const char* avere, std::optional<qint32> cliFor = std::nullopt)
{
    RigaGiornale r;
    r.idConto = conto;
    modGiornale::ImpostaDare(r, I(dare), contabilita::Moneta::Euro);
    modGiornale::ImpostaAvere(r, I(avere), contabilita::Moneta::Euro);
    r.IdClifor = cliFor;
    return r;
}

// Cash paid for two costs: two debit rows, one credit row.
ArticoloSenzaIVA Diversi(Contesto& c)
{
    // Nuovo supplies the dates; the tests find 10/03/2024 in both. The rows balance, 100 + 22,50 =
    // 122,50, and end with an empty one that Valida takes away, so the tests that save this
    // article run the checks first.
    ArticoloSenzaIVA a = ArticoloSenzaIVA::Nuovo(c);
    a.Descrizione = QStringLiteral("Spese del mese");
    a.Righe = {Riga(QStringLiteral("005.001.001"), "100", "0"), Riga(QStringLiteral("005.001.002"), "22,50", "0"),
               Riga(QStringLiteral("001.001.001"), "0", "122,50"), RigaGiornale()};
    return a;
}

// One helper for articles and templates alike. It does not run Valida, which lets a test write a
// record that the checks would have refused.
template <class R>
bool Salva(R& r, Contesto& c)
{
    return SalvaRecordSenzaDomande(r, c);
}

// Gives the number of the database error that f throws, or 0 when it ends normally. What f returns
// is dropped, so a save that merely answers false gives 0 as well, and an exception of another
// type passes through to the test.
int Errore(const std::function<void()>& f)
{
    try {
        f();
    } catch (const db::ErroreDb& e) {
        return e.numero();
    }
    return 0;
}

}  // namespace

// Each test slot opens its own Ditta and reaches the same firm in two ways: through the classes
// under test with the current Contesto, and through plain SQL on the fixture, so that what was
// stored is checked without relying on the code that stored it.
class TestArticoloSenzaIVA : public QObject {
    Q_OBJECT

private slots:
    void diversi();
    void controlliInOrdine_data();
    void controlliInOrdine();
    void giornaleStampato();
    void articoloInLire();
    void modificatoDaAltri();
    void letto_data();
    void letto();
    void colonnaCambiataDaAltri_data();
    void colonnaCambiataDaAltri();
    void modello();
    void elimina();
    void modelliRifiutati_data();
    void modelliRifiutati();
    void modelloSenzaIva();
    void descrizioneDuplicata();
    void filtriArticoli_data();
    void filtriArticoli();
    void filtriRegistrazioni();
    void domandeElimina();
    void esercizioCambiatoDaAltroUtente_data();
    void esercizioCambiatoDaAltroUtente();
};

void TestArticoloSenzaIVA::diversi()
{
    Ditta d;
    Contesto& c = Contesto::Corrente();
    ArticoloSenzaIVA a = Diversi(c);
    DomandePolitica si(true);
    const Esiti e = a.Valida(c, si);
    QVERIFY2(e.Valido(), qPrintable(e.Messaggi().join(u'|')));
    QCOMPARE(a.Righe.size(), 3);  // the empty row at the end dropped
    QVERIFY(Salva(a, c));
    // The save gives a new article its key. The checks below and the reading back use it.
    QVERIFY(a.idTestata);
    const auto t = d.c().Righe(QStringLiteral("SELECT ContoDare, ContoAvere, Importo, ImportoEuro, idPrimanota, Tipo, DataArticolo, "
                                              "DataCompetenza, Descrizione FROM GiornaleTestata"));
    QCOMPARE(t.size(), 1);
    // Two different debit accounts make the header say "DIVERSI"; the single credit row gives its
    // own account.
    QCOMPARE(t.first().at(0).toString(), QStringLiteral("DIVERSI"));
    QCOMPARE(t.first().at(1).toString(), QStringLiteral("001.001.001"));
    // In a euro year the lire total stays at zero and just the euro one is filled, with the total
    // of one side, 122,50, not of both.
    QCOMPARE(Importo::DaDb(t.first().at(2)), Importo());
    QCOMPARE(Importo::DaDb(t.first().at(3)), I("122,50"));
    // No registration behind the entry: this empty column is what sets it apart from an article
    // that belongs to a VAT registration.
    QVERIFY(t.first().at(4).isNull());
    QCOMPARE(t.first().at(5).toString(), QStringLiteral("D"));
    QCOMPARE(t.first().at(6).toString(), QStringLiteral("2024-03-10"));
    QCOMPARE(t.first().at(7).toString(), QStringLiteral("2024-03-10"));
    QCOMPARE(d.Conta(QStringLiteral("GiornaleRighe"), QStringLiteral("idTestata = ?"), {*a.idTestata}), 3);
    // Row numbers start from 1, so number 2 is the 22,50 debit. Amounts are stored as whole
    // ten-thousandths: 22,50 is 225000 in the column.
    QCOMPARE(d.Valore(QStringLiteral("SELECT ImportoDareEuro FROM GiornaleRighe WHERE NumeroRiga = 2")).toLongLong(),
             I("22,50").Decimillesimi());

    // Read back and changed: one debit row less, the header follows.
    auto letto = ArticoloSenzaIVA::Leggi(c, *a.idTestata);
    QVERIFY(letto);
    QCOMPARE(letto->Righe.size(), 3);
    QCOMPARE(letto->TestoData, QStringLiteral("10/03/2024"));
    // Taking out the 22,50 moves the credit row from index 2 to index 1, where it is replaced with
    // 100 to balance the debit that is left.
    letto->Righe.removeAt(1);
    letto->Righe[1] = Riga(QStringLiteral("001.001.001"), "0", "100");
    QVERIFY(letto->Valida(c, si).Valido());
    QVERIFY(Salva(*letto, c));
    // The header is worked out again at each save: with one debit row left, "DIVERSI" gives way to
    // the account.
    QCOMPARE(d.Valore(QStringLiteral("SELECT ContoDare FROM GiornaleTestata")).toString(), QStringLiteral("005.001.001"));
    // Counted over the whole table: the third row of the first save must be gone, not left behind,
    // and the header must have been updated rather than added a second time.
    QCOMPARE(d.Conta(QStringLiteral("GiornaleRighe")), 2);
    QCOMPARE(d.Conta(QStringLiteral("GiornaleTestata")), 1);
}

void TestArticoloSenzaIVA::controlliInOrdine_data()
{
    // Besides the message, each case gives the field where the focus should go, empty when the
    // article is valid. The key in the first column selects the change made in controlliInOrdine,
    // so the two lists have to be kept together.
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<QString>("campo");
    // The date is two blanks here, not an empty text: blanks count as no date at all and do not
    // get the "non corretta" message.
    QTest::newRow("data mancante") << "data mancante" << "Data registrazione mancante" << "DataArticolo";
    QTest::newRow("data errata") << "data errata" << "Data registrazione non corretta" << "DataArticolo";
    QTest::newRow("competenza mancante") << "competenza mancante" << "Data competenza mancante" << "DataCompetenza";
    QTest::newRow("competenza errata") << "competenza errata" << "Data competenza non corretta" << "DataCompetenza";
    // Unlike a payment article, this one must be dated inside the selected year. The competence
    // date is freer: it needs some registered year, and a case further on fails because 2030 has
    // none.
    QTest::newRow("fuori esercizio") << "fuori esercizio" << "La data non fa parte dell'esercizio contabile selezionato (2024)"
                                     << "DataArticolo";
    QTest::newRow("sbilanciato") << "sbilanciato" << "Il totale Dare deve essere uguale al totale Avere" << "Righe";
    // Two empty rows total 0 against 0, so the balance check has nothing to object to and the lack
    // of rows is what gets reported.
    QTest::newRow("nessuna riga") << "nessuna riga" << "Non sono state memorizzate righe per questa registrazione" << "Righe";
    QTest::newRow("non sottoconto") << "non sottoconto"
                                    << "La riga numero 2 contiene un conto non accettabile. E' necessario specificare sempre dei "
                                       "sottoconti (xxx.xxx.xxx)"
                                    << "Righe";
    QTest::newRow("cliente senza nominativo")
        << "cliente senza nominativo"
        << "La riga numero 1 contiene un conto relativo a clienti o fornitori ma non è stato introdotto il corrispondente "
           "nominativo. E' necessario introdurre il nominativo prima di proseguire"
        << "Righe";
    QTest::newRow("competenza senza esercizio") << "competenza senza esercizio"
                                                << "Non è stato possibile trovare un esercizio registrato per la data di competenza"
                                                << "DataCompetenza";
    QTest::newRow("senza centro di costo") << "senza centro di costo"
                                           << "La riga numero 1 è priva del centro di costo. E' necessario introdurre il centro di "
                                              "costo prima di proseguire"
                                           << "Righe";
    QTest::newRow("centro di costo sconosciuto") << "centro di costo sconosciuto"
                                                 << "La riga numero 1 contiene un centro di costo non registrato." << "Righe";
    QTest::newRow("valido") << "valido" << "" << "";
    QTest::newRow("valido con centro di costo") << "valido con centro di costo" << "" << "";
}

void TestArticoloSenzaIVA::controlliInOrdine()
{
    QFETCH(QString, caso);
    QFETCH(QString, messaggio);
    QFETCH(QString, campo);
    Ditta d;
    Contesto& c = Contesto::Corrente();
    ArticoloSenzaIVA a = ArticoloSenzaIVA::Nuovo(c);
    // Valid as it stands, 50 against 50 with the dates from Nuovo. Each branch below spoils one
    // thing, and "valido" matches none of them.
    a.Righe = {Riga(QStringLiteral("005.001.001"), "50", "0"), Riga(QStringLiteral("001.001.001"), "0", "50")};
    if (caso == QLatin1String("data mancante"))
        a.TestoData = QStringLiteral("  ");
    else if (caso == QLatin1String("data errata"))
        a.TestoData = QStringLiteral("31/02/2024");
    else if (caso == QLatin1String("competenza mancante"))
        a.TestoCompetenza.clear();
    else if (caso == QLatin1String("competenza errata"))
        a.TestoCompetenza = QStringLiteral("99/99/99");
    else if (caso == QLatin1String("fuori esercizio"))
        a.TestoData = QStringLiteral("31/12/2023");
    else if (caso == QLatin1String("sbilanciato"))
        a.Righe[1] = Riga(QStringLiteral("001.001.001"), "0", "49,99");
    else if (caso == QLatin1String("nessuna riga"))
        a.Righe = {RigaGiornale(), RigaGiornale()};
    else if (caso == QLatin1String("non sottoconto"))
        a.Righe[1].idConto = QStringLiteral("001.002");
    else if (caso == QLatin1String("cliente senza nominativo"))
        a.Righe[0].idConto = QStringLiteral("002.001.001");
    else if (caso == QLatin1String("competenza senza esercizio"))
        a.TestoCompetenza = QStringLiteral("15/06/2030");
    else if (caso.contains(QLatin1String("centro di costo"))) {
        // Three cases come here. "senza centro di costo" leaves the centre empty, the other two
        // fill it in. The cash row has no centre in any of them, and the valid case shows that it
        // needs none.
        OpzioniProgramma.CDC = true;
        if (caso == QLatin1String("centro di costo sconosciuto"))
            a.Righe[0].CDC = QStringLiteral("XYZ");
        else if (caso == QLatin1String("valido con centro di costo"))
            a.Righe[0].CDC = QStringLiteral("AMM");
    }
    DomandePolitica si(true);
    const Esiti e = a.Valida(c, si);
    // The full list is compared, so one fault must give one message and not a series of them.
    QCOMPARE(e.Messaggi(), messaggio.isEmpty() ? QStringList() : QStringList{messaggio});
    QCOMPARE(e.Valido(), messaggio.isEmpty());
    QCOMPARE(e.CampoFuoco(), campo);
}

// Here the last printing is a session field, and it is the very day of the article: the printed
// day itself already brings the question.
void TestArticoloSenzaIVA::giornaleStampato()
{
    Ditta d;
    Contesto& c = Contesto::Corrente();
    DatiSessione.UltimaStampaGiornale = QDate(2024, 3, 10);
    const QString domanda =
        QStringLiteral("Il libro giornale è già stato stampato in via definitiva per la data specificata. Sei sicuro di voler proseguire?");
    for (bool risposta : {false, true}) {
        ArticoloSenzaIVA a = Diversi(c);
        DomandePolitica p(risposta);
        const Esiti e = a.Valida(c, p);
        // A question put to the user is listed among the messages whatever the answer. Messages
        // and validity are therefore separate things: after a yes the list is not empty and the
        // article is valid.
        QCOMPARE(e.Messaggi(), QStringList{domanda});
        QCOMPARE(e.Valido(), risposta);
    }
    // The day after the printed one asks nothing.
    ArticoloSenzaIVA a = Diversi(c);
    a.TestoData = a.TestoCompetenza = QStringLiteral("11/03/2024");
    // Answers no, so a question put by mistake would show up in the list of messages.
    DomandePolitica no(false);
    QVERIFY(a.Valida(c, no).Messaggi().isEmpty());
}

void TestArticoloSenzaIVA::articoloInLire()
{
    Ditta d;
    Contesto& c = Contesto::Corrente();
    // The last day in lire and a day in euro: the currency is that of the competence date,
    // whatever the date of the entry.
    QCOMPARE(ArticoloSenzaIVA::MonetaPerCompetenza(c, QStringLiteral("31/12/2001")), contabilita::Moneta::Lire);
    QCOMPARE(ArticoloSenzaIVA::MonetaPerCompetenza(c, QStringLiteral("01/01/2024")), contabilita::Moneta::Euro);
    ArticoloSenzaIVA a = ArticoloSenzaIVA::Nuovo(c);
    // Just the competence date moves to 2001; the article keeps its date in 2024. It is still
    // accepted, as an entry of the selected year with amounts in lire.
    a.TestoCompetenza = QStringLiteral("31/12/2001");
    a.MonetaArticolo = ArticoloSenzaIVA::MonetaPerCompetenza(c, a.TestoCompetenza);
    RigaGiornale dare, avere;
    dare.idConto = QStringLiteral("005.001.001");
    avere.idConto = QStringLiteral("001.001.001");
    // The dot separates thousands: one hundred thousand lire. At 1936,27 they are 51,6457 euro,
    // and the header keeps 51,65 next to the lire.
    modGiornale::ImpostaDare(dare, I("100.000"), a.MonetaArticolo);
    modGiornale::ImpostaAvere(avere, I("100.000"), a.MonetaArticolo);
    a.Righe = {dare, avere};
    DomandePolitica si(true);
    QVERIFY(a.Valida(c, si).Valido());
    QVERIFY(Salva(a, c));
    const auto t = d.c().Righe(QStringLiteral("SELECT Importo, ImportoEuro FROM GiornaleTestata"));
    QCOMPARE(Importo::DaDb(t.first().at(0)), I("100.000"));
    QCOMPARE(Importo::DaDb(t.first().at(1)), I("51,65"));
}

void TestArticoloSenzaIVA::modificatoDaAltri()
{
    Ditta d;
    Contesto& c = Contesto::Corrente();
    ArticoloSenzaIVA a = Diversi(c);
    DomandePolitica si(true);
    QVERIFY(a.Valida(c, si).Valido());
    QVERIFY(Salva(a, c));
    // The copy read here remembers the header as it was. The save compares against it, so the
    // other user's change has to come after this line.
    auto mio = ArticoloSenzaIVA::Leggi(c, *a.idTestata);
    QVERIFY(mio);
    // Another user changes the description meanwhile.
    {
        // A second connection to the same file plays the other user; the path relies on the test
        // running in the firm's folder. The inner block closes it before the save.
        db::Connessione altra(QDir::currentPath() + QStringLiteral("/Brevix.mdb"));
        altra.Esegui(QStringLiteral("UPDATE GiornaleTestata SET Descrizione = 'Altro' WHERE idTestata = ?"), {*a.idTestata});
    }
    mio->Descrizione = QStringLiteral("Mia");
    // The rows change too: the credit goes and the 22,50 debit is replaced by a credit of 100. The
    // article balances with two rows, so the refusal cannot be put down to its contents.
    mio->Righe.removeLast();
    mio->Righe.last() = Riga(QStringLiteral("001.001.001"), "0", "100");
    const int errore = Errore([&] { Salva(*mio, c); });
    QCOMPARE(errore, int(db::ErrRecordModificato));
    QCOMPARE(d.Valore(QStringLiteral("SELECT Descrizione FROM GiornaleTestata")).toString(), QStringLiteral("Altro"));
    // Still three rows: the refused save has left the stored rows alone, not just the header.
    QCOMPARE(d.Conta(QStringLiteral("GiornaleRighe")), 3);
}

void TestArticoloSenzaIVA::letto_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("letto");
    QTest::newRow("data") << "TestoData" << "10/03/2024";
    QTest::newRow("competenza") << "TestoCompetenza" << "28/02/2024";
    QTest::newRow("descrizione") << "Descrizione" << "Affitto";
    QTest::newRow("registrazione") << "idPrimanota" << "7";
    QTest::newRow("modello") << "idModello" << "3";
}

// Each column of a stored header, all of them different, reaches its own field.
void TestArticoloSenzaIVA::letto()
{
    QFETCH(QString, campo);
    QFETCH(QString, letto);
    Ditta d;
    // The registration number 7, the template 3 and the two different dates are chosen so that no
    // two fields share a value; a mix-up between columns would be seen.
    const qint32 id = d.Articolo(QStringLiteral("2024-03-10"), "50", 7, QStringLiteral("Affitto"));
    // No WHERE is needed: the article just added is the only one in this firm.
    d.Esegui(QStringLiteral("UPDATE GiornaleTestata SET DataCompetenza = '2024-02-28', idModello = 3"));
    const auto a = ArticoloSenzaIVA::Leggi(Contesto::Corrente(), id);
    QVERIFY(a);
    const auto id_ = [](const std::optional<qint32>& v) { return v ? QString::number(*v) : QString(); };
    // The fields as text, by name, so one comparison serves all the cases. A name not in the map
    // gives an empty text and fails.
    const QMap<QString, QString> campi = {{QStringLiteral("TestoData"), a->TestoData},
                                          {QStringLiteral("TestoCompetenza"), a->TestoCompetenza},
                                          {QStringLiteral("Descrizione"), a->Descrizione},
                                          {QStringLiteral("idPrimanota"), id_(a->idPrimanota)},
                                          {QStringLiteral("idModello"), id_(a->idModello)}};
    QCOMPARE(campi.value(campo), letto);
}

void TestArticoloSenzaIVA::colonnaCambiataDaAltri_data()
{
    QTest::addColumn<QString>("assegnazione");
    // Each assignment must really change what Diversi stored: the date was 10 March, the debit
    // account "DIVERSI", the lire total 0, the template empty. Setting an equal value would not be
    // a change to detect.
    QTest::newRow("data") << "DataArticolo = '2024-03-11'";
    QTest::newRow("competenza") << "DataCompetenza = '2024-03-11'";
    QTest::newRow("conto dare") << "ContoDare = '005.001.002'";
    QTest::newRow("conto avere") << "ContoAvere = '001.002.001'";
    QTest::newRow("importo") << "Importo = 1";
    QTest::newRow("importo euro") << "ImportoEuro = 1";
    QTest::newRow("modello") << "idModello = 3";
    // The time stamp alone is enough, even when the rest of the header is as it was read.
    QTest::newRow("timbro") << "UltimaModifica = '2024-03-11 10:00:00'";
}

// Whatever column of the header another user changed since it was read, the save is refused.
void TestArticoloSenzaIVA::colonnaCambiataDaAltri()
{
    QFETCH(QString, assegnazione);
    Ditta d;
    Contesto& c = Contesto::Corrente();
    ArticoloSenzaIVA a = Diversi(c);
    DomandePolitica si(true);
    QVERIFY(a.Valida(c, si).Valido());
    QVERIFY(Salva(a, c));
    auto mio = ArticoloSenzaIVA::Leggi(c, *a.idTestata);
    QVERIFY(mio);
    d.Esegui(QStringLiteral("UPDATE GiornaleTestata SET ") + assegnazione);
    // The user changes a column that the other one did not touch. The save is refused all the
    // same: the two changes are not merged.
    mio->Descrizione = QStringLiteral("Mia");
    QCOMPARE(Errore([&] { Salva(*mio, c); }), int(db::ErrRecordModificato));
    QCOMPARE(d.Valore(QStringLiteral("SELECT Descrizione FROM GiornaleTestata")).toString(), QStringLiteral("Spese del mese"));
}

void TestArticoloSenzaIVA::modello()
{
    Ditta d;
    Contesto& c = Contesto::Corrente();
    ModelloContabile m = ModelloContabile::Nuovo(QStringLiteral("N"));
    m.Descrizione = QStringLiteral("Pagamento spese");
    // In a template row the amount type comes before the side. "TOT" takes the whole amount, "NO"
    // leaves it to be typed in.
    m.Righe = {{-1, -1, QStringLiteral("005.001.001"), QStringLiteral("TOT"), QStringLiteral("D")},
               {-1, -1, QStringLiteral("005.001.002"), QStringLiteral("NO"), QStringLiteral("D")},
               {-1, -1, QStringLiteral("001.001.001"), QStringLiteral("TOT"), QStringLiteral("A")}};
    DomandePolitica si(true);
    QVERIFY(m.Valida(c, si).Valido());
    QVERIFY(Salva(m, c));

    ArticoloSenzaIVA a = ArticoloSenzaIVA::Nuovo(c);
    // Refused with a zero amount, and the article is left without rows: the next call, which works
    // only on an article still empty, succeeds.
    QVERIFY(!a.ApplicaModello(c, *m.idModello, m.Descrizione, Importo()));  // no amount: nothing
    QVERIFY(a.ApplicaModello(c, *m.idModello, m.Descrizione, I("80")));
    QCOMPARE(a.Descrizione, m.Descrizione);
    QCOMPARE(a.Righe.size(), 3);
    QCOMPARE(a.Righe.at(0).ImportoDareEuro, I("80"));
    // The "NO" row is in the article with its account but no amount, and the article balances
    // without it, 80 against 80.
    QCOMPARE(a.Righe.at(1).ImportoDareEuro, Importo());
    QCOMPARE(a.Righe.at(2).ImportoAvereEuro, I("80"));
    // A template does not replace rows already there. The call answers false and the total stays
    // at 80, not 90.
    QVERIFY(!a.ApplicaModello(c, *m.idModello, m.Descrizione, I("90")));  // rows already there
    QCOMPARE(a.TotaleDare(), I("80"));
}

void TestArticoloSenzaIVA::elimina()
{
    Ditta d;
    Contesto& c = Contesto::Corrente();
    // Two articles of two rows each, one belonging to a registration and one on its own; just the
    // second may be deleted from here.
    const qint32 reg = d.Registrazione(QStringLiteral("2024-02-01"), QStringLiteral("A"), d.fornitore);
    const qint32 conIva = d.Articolo(QStringLiteral("2024-02-01"), "10", reg);
    const qint32 senza = d.Articolo(QStringLiteral("2024-02-02"), "20");
    QCOMPARE(Errore([&] { modErroriCondivisione::EseguiSenzaDomande(c.Db(), [&](Scrittura& s) { ArticoloSenzaIVA::Elimina(s, conIva); }); }),
             int(db::ErrRiferimento));
    // The refused deletion has removed nothing, not even the rows of the article, which would
    // otherwise have been left with a header and no content.
    QCOMPARE(d.Conta(QStringLiteral("GiornaleRighe")), 4);
    QVERIFY(modErroriCondivisione::EseguiSenzaDomande(c.Db(), [&](Scrittura& s) { ArticoloSenzaIVA::Elimina(s, senza); }));
    QCOMPARE(d.Conta(QStringLiteral("GiornaleTestata")), 1);
    QCOMPARE(d.Conta(QStringLiteral("GiornaleRighe"), QStringLiteral("idTestata = ?"), {senza}), 0);
    auto letto = ArticoloSenzaIVA::Leggi(c, conIva);
    // The reading side of the same rule: an article with a registration behind it reports itself
    // as not modifiable.
    QVERIFY(letto && letto->NonModificabile());
}

void TestArticoloSenzaIVA::modelliRifiutati_data()
{
    QTest::addColumn<QString>("descrizione");
    QTest::addColumn<QStringList>("righe");  // account|side|type each
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<int>("righeRimaste");
    // The description is a blank, which counts as none. Only 1 row is left: the empty one at the
    // end is dropped even though the template is refused.
    QTest::newRow("senza descrizione") << " " << QStringList{"001.001.001|D|TOT", "||"} << "Descrizione mancante" << 1;
    // A row at the end without an account is dropped even if side and type are filled in, so
    // nothing remains and the message is about the lack of accounts, not about row 1.
    QTest::newRow("senza righe") << "M" << QStringList{"|D|TOT"} << "Non sono stati memorizzati conti per questo modello" << 0;
    // In the middle a row without an account is kept and reported by its number, counted from 1.
    // Trimming stops at the last row that has an account, so all three stay.
    QTest::newRow("senza conto") << "M" << QStringList{"001.001.001|D|TOT", "|A|TOT", "001.002.001|A|TOT"}
                                 << "Manca il numero di conto nella riga n. 2." << 3;
    QTest::newRow("senza lato") << "M" << QStringList{"001.001.001||TOT"} << "Manca il dato Dare/Avere nella riga n. 1." << 1;
    QTest::newRow("senza importo") << "M" << QStringList{"001.001.001|D|TOT", "001.002.001|A|"}
                                   << "Manca il dato Importo nella riga n. 2." << 2;
    // "|D|" and "||" both go, one after the other from the end, and the two rows that are left
    // make a valid template.
    QTest::newRow("righe vuote in fondo") << "M" << QStringList{"001.001.001|D|TOT", "001.002.001|A|TOT", "|D|", "||"} << "" << 2;
}

void TestArticoloSenzaIVA::modelliRifiutati()
{
    QFETCH(QString, descrizione);
    QFETCH(QStringList, righe);
    QFETCH(QString, messaggio);
    QFETCH(int, righeRimaste);
    Ditta d;
    ModelloContabile m = ModelloContabile::Nuovo(QStringLiteral("I"));
    m.Descrizione = descrizione;
    for (const QString& r : righe) {
        // The text gives account, side and type, the record wants account, type and side, hence
        // index 2 before index 1. A text with fewer than two bars would have no third part to
        // read.
        const QStringList p = r.split(u'|');
        m.Righe << RigaModello{-1, -1, p.at(0), p.at(2), p.at(1)};
    }
    DomandePolitica si(true);
    QCOMPARE(m.Valida(Contesto::Corrente(), si).Messaggi(), messaggio.isEmpty() ? QStringList() : QStringList{messaggio});
    QCOMPARE(m.Righe.size(), righeRimaste);
}

void TestArticoloSenzaIVA::modelloSenzaIva()
{
    Ditta d;
    Contesto& c = Contesto::Corrente();
    ModelloContabile m = ModelloContabile::Nuovo(QStringLiteral("N"));
    m.Descrizione = QStringLiteral("Giroconto");
    m.TipoIVARiferimento = QStringLiteral("A");
    m.Righe = {{-1, -1, QStringLiteral("001.002.001"), QStringLiteral("TOT"), QStringLiteral("D")},
               {-1, -1, QStringLiteral("001.001.001"), QStringLiteral("TOT"), QStringLiteral("A")}};
    // Saved without running the checks: the test is about what is stored, not about what is
    // accepted.
    QVERIFY(Salva(m, c));
    const auto r = d.c().Righe(QStringLiteral("SELECT TipoIVA, TipoIVARiferimento, idTabIVA, Scadenze, NotaAccredito FROM ModelliTestata"));
    QCOMPARE(r.size(), 1);
    QCOMPARE(r.first().at(0).toString(), QStringLiteral("N"));
    QCOMPARE(r.first().at(1).toString(), QStringLiteral("A"));
    // For a template of type "N" the VAT table reference must be null and the two flags "N", while
    // the reference type "A" set above is kept.
    QVERIFY(r.first().at(2).isNull());
    QCOMPARE(r.first().at(3).toString(), QStringLiteral("N"));
    QCOMPARE(r.first().at(4).toString(), QStringLiteral("N"));
    auto letto = ModelloContabile::Leggi(c, *m.idModello);
    QVERIFY(letto);
    QCOMPARE(letto->Righe.size(), 2);
    // The rows come back in the order they were written: debit first, credit second.
    QCOMPARE(letto->Righe.at(1).DareAvere, QStringLiteral("A"));
}

void TestArticoloSenzaIVA::descrizioneDuplicata()
{
    Ditta d;
    Contesto& c = Contesto::Corrente();
    const QList<RigaModello> righe = {{-1, -1, QStringLiteral("001.001.001"), QStringLiteral("TOT"), QStringLiteral("D")}};
    ModelloContabile primo = ModelloContabile::Nuovo(QStringLiteral("I"));
    primo.Descrizione = QStringLiteral("Acquisto merci");
    primo.Righe = righe;
    QVERIFY(Salva(primo, c));
    ModelloContabile secondo = ModelloContabile::Nuovo(QStringLiteral("N"));
    // Different case and a different type of template, "N" against "I", and still a duplicate:
    // descriptions are compared without regard to case over all the types.
    secondo.Descrizione = QStringLiteral("ACQUISTO MERCI");
    secondo.Righe = righe;
    DomandePolitica si(true);
    QCOMPARE(secondo.Valida(c, si).Messaggi(), QStringList{ModelloContabile::TestoDescrizioneDuplicata()});
    // Written anyway (another user was quicker): the database refuses it, nothing stays.
    QCOMPARE(Errore([&] { Salva(secondo, c); }),
             int(db::ErrChiaveDuplicata));
    QCOMPARE(d.Conta(QStringLiteral("ModelliTestata")), 1);
    // One header and one row, those of the first template. The row of the second must not survive
    // its refused header.
    QCOMPARE(d.Conta(QStringLiteral("ModelliRighe")), 1);
    // The template itself keeps its description when changed.
    auto letto = ModelloContabile::Leggi(c, *primo.idModello);
    // The check has to leave out the template's own record, or no stored template could be changed
    // without changing its description too.
    QVERIFY(letto->Valida(c, si).Valido());
}

void TestArticoloSenzaIVA::filtriArticoli_data()
{
    QTest::addColumn<QString>("moneta");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("importo");
    QTest::addColumn<bool>("soloSenzaIVA");
    QTest::addColumn<int>("trovati");  // -1: refused
    QTest::addColumn<QString>("errore");
    // Four and not five: the article of 31 December 2023 is outside the selected year, and no
    // filter brings it in. It has the amount searched for below, so a filter that forgot the year
    // would be found out there too.
    QTest::newRow("tutti") << "E" << "" << "" << false << 4 << "";
    QTest::newRow("senza iva") << "E" << "" << "" << true << 3 << "";
    QTest::newRow("giorno") << "E" << "05/02/2024" << "" << false << 2 << "";
    QTest::newRow("importo") << "E" << "" << "1.234,50" << false << 2 << "";
    // Day, amount and absence of VAT narrow together: 2 articles of that day have the amount, 1 of
    // them has no registration. "1234,5" and "1.234,50" are the same amount.
    QTest::newRow("giorno e importo senza iva") << "E" << "05/02/2024" << "1234,5" << true << 1 << "";
    // With a lire year the search goes to the lire column, where one article has been given this
    // amount; the two found in euro do not count.
    QTest::newRow("importo in lire") << "L" << "" << "1.234,50" << false << 1 << "";
    // What does not read as an amount is refused with a message instead of ending up in the
    // condition.
    QTest::newRow("testo nell'importo") << "E" << "" << "1 OR 1=1" << false << -1 << "Importo non corretto";
    QTest::newRow("apice nell'importo") << "E" << "" << "1') OR ('1'='1" << false << -1 << "Importo non corretto";
    QTest::newRow("data errata") << "E" << "31/02/2024" << "" << false << -1 << "Data non corretta";
}

void TestArticoloSenzaIVA::filtriArticoli()
{
    QFETCH(QString, moneta);
    QFETCH(QString, data);
    QFETCH(QString, importo);
    QFETCH(bool, soloSenzaIVA);
    QFETCH(int, trovati);
    QFETCH(QString, errore);
    Ditta d;
    Contesto& c = Contesto::Corrente();
    DatiSessione.MonetaEsercizio = moneta;
    const qint32 reg = d.Registrazione(QStringLiteral("2024-02-05"), QStringLiteral("A"), d.fornitore);
    d.Articolo(QStringLiteral("2024-02-05"), "1234,5", reg);
    d.Articolo(QStringLiteral("2024-02-05"), "1234,5");
    d.Articolo(QStringLiteral("2024-02-06"), "10");
    d.Articolo(QStringLiteral("2024-03-01"), "20");
    d.Articolo(QStringLiteral("2023-12-31"), "1234,5");  // another year
    // A lire amount: stored in Importo.
    d.Esegui(QStringLiteral("UPDATE GiornaleTestata SET Importo = ? WHERE DataArticolo = '2024-03-01'"), {I("1234,5").Decimillesimi()});
    const elenchi::Filtro f = elenchi::FiltroArticoli(c, data, importo, soloSenzaIVA);
    QCOMPARE(f.errore, errore);
    // A refused filter ends here: its error has been compared and there is no condition to count
    // with.
    if (trovati < 0)
        return;
    if (!importo.isEmpty())
        QVERIFY(!f.condizione.contains(importo));  // bound, never in the text
    // Condition and values go together: the condition has placeholders that the values fill in the
    // same order.
    QCOMPARE(d.Conta(QStringLiteral("GiornaleTestata"), f.condizione, f.valori), trovati);
}

void TestArticoloSenzaIVA::filtriRegistrazioni()
{
    Ditta d;
    Contesto& c = Contesto::Corrente();
    d.Registrazione(QStringLiteral("2024-01-10"), QStringLiteral("A"), d.fornitore);
    d.Registrazione(QStringLiteral("2024-01-11"), QStringLiteral("V"), d.cliente);
    d.Registrazione(QStringLiteral("2024-01-12"), QStringLiteral("V"), d.fornitore);
    // A registration without a party. It has to be counted below, so the source must keep
    // registrations that match no name.
    d.Registrazione(QStringLiteral("2024-01-13"), QStringLiteral("C"), QVariant());
    d.Registrazione(QStringLiteral("2023-01-13"), QStringLiteral("A"), d.fornitore);
    const QString sorgente = elenchi::SorgenteRegistrazioni(c.Db());
    // Counts the registrations of a filter on the source itself, which stands where a table name
    // would in the query.
    const auto conta = [&](const elenchi::Filtro& f) { return d.Conta(sorgente, f.condizione, f.valori); };
    QCOMPARE(conta(elenchi::FiltroRegistrazioni(c, std::nullopt, QString())), 4);  // without a party too
    QCOMPARE(conta(elenchi::FiltroRegistrazioni(c, std::nullopt, QStringLiteral("A"))), 1);
    QCOMPARE(conta(elenchi::FiltroRegistrazioni(c, std::nullopt, QStringLiteral("V"))), 2);
    // A party: all its registrations, whatever their kind.
    QCOMPARE(conta(elenchi::FiltroRegistrazioni(c, d.fornitore, QStringLiteral("V"))), 2);
    QCOMPARE(d.Valore(QStringLiteral("SELECT NomeAbituale FROM ") + sorgente + QStringLiteral(" WHERE TipoIVA = 'A'")).toString(),
             QStringLiteral("BIANCHI"));
    // The newest first comes from the date index, not from a sort of the year.
    const auto piano = d.c().Righe(QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM ") + sorgente
                                   + QStringLiteral(" WHERE DataRegistrazione BETWEEN ? AND ? ORDER BY DataRegistrazione DESC, "
                                                    "idPrimanota DESC LIMIT 100"),
                                   {QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31")});
    QString testo;
    for (const auto& r : piano)
        testo += r.last().toString() + u'\n';
    // SQLite names a temporary B-tree in the plan when it has to sort the rows itself. Its absence
    // means the index already gives them by date and key, and LIMIT can stop after the first 100.
    QVERIFY2(!testo.contains(QLatin1String("TEMP B-TREE")), qPrintable(testo));
}

void TestArticoloSenzaIVA::domandeElimina()
{
    Ditta d;
    Contesto& c = Contesto::Corrente();
    const QDate giorno(2024, 3, 31);
    QCOMPARE(elenchi::DomandaEliminaRegistrazione(c, giorno, QStringLiteral("A")),
             QStringLiteral("Sei sicuro di voler eliminare questa registrazione ?"));
    // The purchase register is printed up to this very day. The question changes for an "A"
    // registration and not for a "V" one, whose register is another.
    DatiSessione.UltimaStampaAcquisti = giorno;
    QCOMPARE(elenchi::DomandaEliminaRegistrazione(c, giorno, QStringLiteral("V")),
             QStringLiteral("Sei sicuro di voler eliminare questa registrazione ?"));
    QCOMPARE(elenchi::DomandaEliminaRegistrazione(c, giorno, QStringLiteral("A")),
             QStringLiteral("Per questa registrazione è già stato stampato in via definitiva il registro I.V.A.: sei sicuro di volerla eliminare?"));
    DatiSessione.UltimaStampaGiornale = giorno;
    QCOMPARE(elenchi::DomandaEliminaRegistrazione(c, giorno, QStringLiteral("A")),
             QStringLiteral("Per questa registrazione sono già stati stampati in via definitiva sia il libro giornale che il registro "
                            "I.V.A.: sei sicuro di volerla eliminare?"));
    // Of a "C" registration just the journal has been printed, so the question names the journal
    // alone even though the purchase register is printed too.
    QCOMPARE(elenchi::DomandaEliminaRegistrazione(c, giorno, QStringLiteral("C")),
             QStringLiteral("Per questa registrazione è già stato stampato in via definitiva il libro giornale: sei sicuro di volerla eliminare?"));
    // For an article the journal is what counts: the day after the last printing gets the plain
    // question, the day itself the longer one, with no word about VAT registers.
    QCOMPARE(elenchi::DomandaEliminaArticolo(c, giorno.addDays(1)), QStringLiteral("Sei sicuro di voler eliminare questa registrazione ?"));
    QCOMPARE(elenchi::DomandaEliminaArticolo(c, giorno),
             QStringLiteral("Per questa registrazione è già stato stampato in via definitiva il libro giornale: sei sicuro di volerla eliminare?"));
}

void TestArticoloSenzaIVA::esercizioCambiatoDaAltroUtente_data()
{
    QTest::addColumn<QString>("altro");        // what the other user does to the years
    QTest::addColumn<QString>("competenza");   // empty: the article's date; else in the year 2025
    QTest::addColumn<int>("memorizzato");      // 0 new; saved first, then 1 left on its dates, 2 moved by a day,
                                               // 3 the competence date moved onto the article's date
    QTest::addColumn<QString>("rifiutato");    // the field refused, empty when saved
    const QString elimina = QStringLiteral("DELETE FROM EserciziContabili WHERE Anno = 2024");
    const QString data = QStringLiteral("DataArticolo");
    QTest::newRow("eliminato") << elimina << QString() << 0 << data;
    // The year now ends on 9 March, one day before the article: it still exists, but no longer
    // holds the date.
    QTest::newRow("ristretto") << QStringLiteral("UPDATE EserciziContabili SET DataFin = '2024-03-09' WHERE Anno = 2024") << QString()
                               << 0 << data;
    // A year of a single day, the article's own: both ends belong to the year.
    QTest::newRow("ristretto, data ancora dentro")
        << QStringLiteral("UPDATE EserciziContabili SET DataIni = '2024-03-10', DataFin = '2024-03-10' WHERE Anno = 2024") << QString()
        << 0 << QString();
    // The new year has another number and runs across two calendar years. What decides is whether
    // its dates hold the article's, not the number.
    QTest::newRow("sostituito da un altro che tiene la data")
        << elimina + QStringLiteral("; INSERT INTO EserciziContabili (Anno, DataIni, DataFin) VALUES (1, '2024-03-01', '2025-02-28')")
        << QString() << 0 << QString();
    // A stored article already in a year gone (a file from before years in use were kept)
    // stays where it is; moved, it needs a year.
    QTest::newRow("memorizzato, eliminato") << elimina << QString() << 1 << QString();
    QTest::newRow("memorizzato spostato, eliminato") << elimina << QString() << 2 << data;
    // The year ends on 10 March, the stored date, and the article has been moved to the 11th: it
    // is the new date that must have a year.
    QTest::newRow("memorizzato spostato, ristretto")
        << QStringLiteral("UPDATE EserciziContabili SET DataFin = '2024-03-10' WHERE Anno = 2024") << QString() << 2 << data;

    // The competence date in another year: that year decides too.
    const QString elimina2025 = QStringLiteral("DELETE FROM EserciziContabili WHERE Anno = 2025");
    const QString gennaio = QStringLiteral("15/01/2025");
    const QString competenza = QStringLiteral("DataCompetenza");
    QTest::newRow("competenza, eliminato") << elimina2025 << gennaio << 0 << competenza;
    QTest::newRow("competenza, ristretto")
        << QStringLiteral("UPDATE EserciziContabili SET DataIni = '2025-01-16' WHERE Anno = 2025") << gennaio << 0 << competenza;
    QTest::newRow("competenza, ristretto, ancora dentro")
        << QStringLiteral("UPDATE EserciziContabili SET DataIni = '2025-01-15', DataFin = '2025-01-15' WHERE Anno = 2025") << gennaio
        << 0 << QString();
    QTest::newRow("competenza, sostituito da un altro che la tiene")
        << elimina2025 + QStringLiteral("; INSERT INTO EserciziContabili (Anno, DataIni, DataFin) VALUES (3, '2025-01-01', '2025-06-30')")
        << gennaio << 0 << QString();
    // The competence date still has its year, 2025, but the article's own date has lost its one:
    // either can refuse the save.
    QTest::newRow("competenza, eliminato l'anno della data") << elimina << gennaio << 0 << data;
    QTest::newRow("competenza memorizzata, eliminato") << elimina2025 << gennaio << 1 << QString();
    QTest::newRow("competenza memorizzata spostata, eliminato") << elimina2025 << gennaio << 2 << competenza;
    QTest::newRow("competenza memorizzata spostata, ristretto")
        << QStringLiteral("UPDATE EserciziContabili SET DataFin = '2025-01-15' WHERE Anno = 2025") << gennaio << 2 << competenza;
    // The article's date stays where it is in a year gone; a competence date moved there does not.
    QTest::newRow("competenza memorizzata portata sulla data, eliminato") << elimina << gennaio << 3 << competenza;
}

// Another user deletes or narrows an accounting year between the checks and the unit: an
// article whose date or competence date no year holds any more is refused, nothing written.
void TestArticoloSenzaIVA::esercizioCambiatoDaAltroUtente()
{
    QFETCH(QString, altro);
    QFETCH(QString, competenza);
    QFETCH(int, memorizzato);
    QFETCH(QString, rifiutato);
    Ditta d;
    Contesto& c = Contesto::Corrente();
    // The year 2025 is added only for the cases that use it, before the checks, which would
    // otherwise refuse a competence date in January 2025.
    if (!competenza.isEmpty())
        d.Esegui(QStringLiteral("INSERT INTO EserciziContabili (Anno, DataIni, DataFin) VALUES (2025, '2025-01-01', '2025-12-31')"));
    ArticoloSenzaIVA a = Diversi(c);
    QCOMPARE(a.TestoData, QStringLiteral("10/03/2024"));
    if (!competenza.isEmpty())
        a.TestoCompetenza = competenza;
    DomandePolitica si(true);
    if (memorizzato) {
        QVERIFY(a.Valida(c, si).Valido());
        QVERIFY(Salva(a, c));
        a = *ArticoloSenzaIVA::Leggi(c, *a.idTestata);
        a.Descrizione = QStringLiteral("Spese corrette");
        // Turns 1 into no move and 2 into one day later: 9 + 1 is 10 March, the stored date, and 9
        // + 2 the 11th. For the competence date the days added are 0 or 1, so 15 or 16 January
        // 2025.
        if (competenza.isEmpty())
            a.TestoData = a.TestoCompetenza = modDate::DataInTesto(QDate(2024, 3, 9 + memorizzato));
        else if (memorizzato == 3)
            a.TestoCompetenza = a.TestoData;
        else
            a.TestoCompetenza = modDate::DataInTesto(modDate::ConvertiData(competenza)->addDays(memorizzato - 1));
    }
    // The years are still whole at this point and the checks pass, moved dates included. A refusal
    // further on can come only from Scrivi.
    QVERIFY(a.Valida(c, si).Valido());
    const QDate data = *modDate::ConvertiData(a.TestoData);
    const QDate dataCompetenza = *modDate::ConvertiData(a.TestoCompetenza);
    // Every table but the years, which the other user changes.
    const auto istantanea = [&] {
        // Table names and contents in a fixed order, so two copies can be compared as they are.
        // The years are left out because the other user changes them between one copy and the
        // other.
        QList<QVariantList> tutto;
        const auto tabelle = d.c().Righe(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                                        "name <> 'EserciziContabili' ORDER BY name"));
        for (const QVariantList& t : tabelle) {
            tutto << t;
            tutto << d.c().Righe(QStringLiteral("SELECT * FROM \"%1\"").arg(t.first().toString()));
        }
        return tutto;
    };
    const auto prima = istantanea();
    db::Connessione altra(QDir::currentPath() + QStringLiteral("/Brevix.mdb"));
    // The other user's change lands after the checks, just before the unit begins.
    for (const QString& sql : altro.split(QStringLiteral("; ")))
        altra.Esegui(sql);
    int unita = 0;
    ArticoloSenzaIVA::Scritto scritto;
    // Scrivi is called directly, not through Salva, to get at its result: the refusal comes back
    // as a text and a field, not as an exception.
    const bool salvato = modErroriCondivisione::EseguiSenzaDomande(c.Db(), [&](Scrittura& s) {
        ++unita;
        scritto = a.Scrivi(s, c);
    });
    // The unit ran once, so a refusal is not taken for a conflict to be tried again, and no
    // transaction is left open behind it.
    QCOMPARE(unita, 1);
    QVERIFY(!d.c().InTransazione());
    if (!rifiutato.isEmpty()) {
        QVERIFY(!salvato);
        // The text names the date that was refused, and the one for the competence date is worded
        // for it, so mixing up the two would fail here.
        const QString atteso = rifiutato == QLatin1String("DataArticolo")
                                   ? EsercizioFiscale::TestoDataSenzaEsercizio(data)
                                   : EsercizioFiscale::TestoDataSenzaEsercizio(dataCompetenza, EsercizioFiscale::DataDi::Competenza);
        QCOMPARE(scritto.Rifiuto, std::optional<QString>(atteso));
        QCOMPARE(scritto.CampoRifiuto, rifiutato);
        // Nothing written in any table but the years, not even a stamp or a counter.
        QCOMPARE(istantanea(), prima);
        return;
    }
    QVERIFY2(salvato, qPrintable(scritto.Rifiuto.value_or(QString())));
    QVERIFY(!scritto.Rifiuto);
    QCOMPARE(d.Conta(QStringLiteral("GiornaleTestata"), QStringLiteral("DataArticolo = ? AND DataCompetenza = ? AND Descrizione = ?"),
                     {data.toString(Qt::ISODate), dataCompetenza.toString(Qt::ISODate), a.Descrizione}),
             1);
    // One header and three rows whether the article was new or already stored: saving it again has
    // replaced it and not added another.
    QCOMPARE(d.Conta(QStringLiteral("GiornaleTestata")), 1);
    QCOMPARE(d.Conta(QStringLiteral("GiornaleRighe")), 3);
}

QTEST_MAIN(TestArticoloSenzaIVA)
#include "tst_ArticoloSenzaIVA.moc"
