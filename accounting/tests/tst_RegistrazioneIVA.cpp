// Registrations with VAT without a window: the checks in their order, the save (counter, stamp,
// payments, reverse charge), templates applied and saved, and deletion.
#include <QtTest>

#include <functional>

#include "Fixture.h"
#include "NotaSullaScadenza.h"
#include "accounting/RegistrazioneIVA.h"
#include "accounting/modModelli.h"
#include "fiscal/modLiquidazioneIVA.h"
#include "core/RifiutoOperazione.h"
#include "core/modDatabase.h"
#include "core/Contatori.h"
#include "core/EsercizioFiscale.h"
#include "core/modErroriCondivisione.h"
#include "core/modTesto.h"
#include "platform/Database.h"

using contabilita::Moneta;
using modErroriCondivisione::Scrittura;

namespace {

// The parse result is dereferenced without a test, so a caller may pass just text that parses as
// an amount, with a comma before the decimals: I("122,01"), I("100"). The tests state their money
// through this helper, and so compare exact decimal amounts and no floating-point values.
Importo I(const char* testo) { return *Importo::DaTesto(QString::fromUtf8(testo)); }

// Answers questions from a script, Yes once it is used up; keeps what was asked.
class DomandeScritte : public Domande {
public:
    // Without a list the object answers Yes to whatever it is asked. With {false} the first
    // question gets No and the later ones Yes, so a test scripts answers up to the last one that
    // matters to it.
    explicit DomandeScritte(QList<bool> risposte = {}) : m_risposte(std::move(risposte)) {}
    // The text is stored before the answer is taken, so a question that gets No is in `chieste`
    // too. With the script {true, false} the first call returns true, the second false and the
    // third true, because by then the list is empty.
    bool Chiedi(const QString& domanda) override
    {
        chieste << domanda;
        return m_risposte.isEmpty() ? true : m_risposte.takeFirst();
    }
    // This goes on through Chiedi, so one question uses up one scripted answer and lands in both
    // lists. pagamentoParziale compares the two lists to prove that its question came through this
    // method and not through Chiedi.
    bool ChiediSi(const QString& domanda) override
    {
        conSi << domanda;
        return Chiedi(domanda);
    }
    QStringList chieste;
    QStringList conSi;  // those whose box has Yes as its default

private:
    // Answers still to be given, the next one at the front; takeFirst shortens the list as
    // questions come.
    QList<bool> m_risposte;
};

// A firm in 2024 (euro) with a chart, parties, VAT codes, terms and two templates.
struct Ditta {
    // `ctx` on the next line is a reference into `amb`, and members are initialised in the order
    // they are declared, so `amb` has to stay above it. The test environment lives as long as the
    // firm and with it the context that the tests pass around.
    AmbienteTest amb;
    Contesto& ctx = amb.contesto;
    // Row ids handed out by the database while the constructor runs. The tests use these names and
    // no literal numbers, so an extra row in the setup does not disturb them.
    qint32 fornitore = 0, fornitoreRitenuta = 0, cliente = 0, clienteRC = 0;
    qint32 modelloAcquisti = 0, modelloVendite = 0, condPag = 0;

    // The constructor works in two halves: rows written through the connection inside one
    // transaction, then session dates and options set in memory. A test that wants other options
    // changes `ctx` afterwards; nothing here is read back from the database into it.
    Ditta()
    {
        // The firm is entered before the database is opened, and the statements below go through
        // the connection that `c()` takes from the context.
        amb.EntraInDitta(QStringLiteral("Registrazioni"));
        modDatabase::ApriDatabase();
        // One commit for the whole firm keeps each test quick.
        db::Transazione unita(c());
        // The third value tells client accounts (C) and supplier accounts (F) from the others (A),
        // and some checks depend on it. Two accounts carry F so that a purchase can be split over
        // both, while the bank account carries A, so moving the supplier's row there leaves the
        // journal without a supplier account.
        const QList<QVariantList> conti = {
            {"001.001.001", "Cassa", "A", "SP"},          {"001.002.001", "Banca", "A", "SP"},
            {"002.001.001", "Crediti v/clienti", "C", "SP"}, {"002.001.002", "Clienti reverse charge", "A", "SP"},
            {"003.001.001", "Debiti v/fornitori", "F", "SP"}, {"003.001.002", "Altri fornitori", "F", "SP"},
            {"004.001.001", "IVA acquisti", "A", "SP"},   {"004.002.001", "IVA vendite", "A", "SP"},
            {"005.001.001", "Merci c/acquisti", "A", "CE"}, {"005.001.002", "Consulenze", "A", "CE"},
            {"006.001.001", "Merci c/vendite", "A", "CE"}, {"007.001.001", "Transitorio reverse charge", "A", "SP"},
        };
        for (const QVariantList& r : conti)
            Esegui(QStringLiteral("INSERT INTO PianoConti (idConto, Descrizione, ClienteFornitore, Tipo) VALUES (?, ?, ?, ?)"), r);
        // BIANCHI has a cost account of its own, 005.001.002, which takes the place of the
        // template's 005.001.001 when the journal is built. Tests on purchases therefore look for
        // the cost on 005.001.002, although the template names another account.
        fornitore = Parte(QStringLiteral("BIANCHI"), QStringLiteral("F"), QStringLiteral("005.001.002"), false);
        // The last argument marks this supplier as one whose invoices are checked for the amount
        // not subject to withholding. It has no account of its own, so for it the template's cost
        // account stands.
        fornitoreRitenuta = Parte(QStringLiteral("VERDI"), QStringLiteral("F"), QString(), true);
        cliente = Parte(QStringLiteral("ROSSI"), QStringLiteral("C"), QString(), false);
        // This client receives the sales that reverse-charge purchases write; its id goes into the
        // options as RCidCliFor further down.
        clienteRC = Parte(QStringLiteral("AUTOFATTURE"), QStringLiteral("C"), QString(), false);
        // The columns are id, description, rate, deductible percentage and the reverse-charge
        // flag. Code 122 has the rate of 22 but deducts half: on 100 of taxable amount and 22 of
        // tax, 11 stays on the VAT account and 11 joins the cost. Code 922 is the one flagged S.
        for (const QVariantList& r : QList<QVariantList>{{22, "IVA 22%", 22.0, 100, "N"},
                                                          {122, "IVA 22% detraibile 50%", 22.0, 50, "N"},
                                                          {10, "IVA 10%", 10.0, 100, "N"},
                                                          {922, "Reverse charge 22%", 22.0, 100, "S"}})
            Esegui(QStringLiteral("INSERT INTO TabellaIVA (idTabIVA, Descrizione, Aliquota, PercDetr, ReverseCharge) "
                                  "VALUES (?, ?, ?, ?, ?)"),
                   r);
        // The single registered cost centre. A row that names it passes, and one that names "XYZ"
        // is refused as not registered.
        Esegui(QStringLiteral("INSERT INTO TabellaCDC (CDC, Descrizione) VALUES ('AMM', 'Amministrazione')"));
        // Both 2024 and 2025 exist as accounting years and as VAT years, while the session is put
        // on 2024. A date in January 2025 thus has a year in the archive but lies outside the
        // selected one, and the two cases have different checks.
        Esegui(QStringLiteral("INSERT INTO EserciziContabili (Anno, DataIni, DataFin) VALUES (2024, '2024-01-01', '2024-12-31')"));
        Esegui(QStringLiteral("INSERT INTO EserciziIVA (Anno, DataIni, DataFin) VALUES (2024, '2024-01-01', '2024-12-31')"));
        Esegui(QStringLiteral("INSERT INTO EserciziContabili (Anno, DataIni, DataFin) VALUES (2025, '2025-01-01', '2025-12-31')"));
        Esegui(QStringLiteral("INSERT INTO EserciziIVA (Anno, DataIni, DataFin) VALUES (2025, '2025-01-01', '2025-12-31')"));
        // One instalment of 100 % after 30 days, not moved to the end of the month, so
        // CalcolaScadenze produces a single due date and the tests can go straight to index 0.
        condPag = Inserisci(QStringLiteral("INSERT INTO CondPag (Descrizione, Percentuale1, Giorni1, FineMese1) "
                                           "VALUES ('30 giorni', 100, 30, 0)"));
        // Taxable and VAT on the Dare side, total on the Avere side: 100 + 22 against 122. The
        // order fixes the journal's row positions that the tests index: 0 is the cost, 1 the VAT
        // and 2 the supplier.
        modelloAcquisti = Modello(QStringLiteral("Acquisto merci"), QStringLiteral("A"), 22,
                                  {{"005.001.001", "IMP", "D"}, {"004.001.001", "IVA", "D"}, {"003.001.001", "TOT", "A"}});
        // For a sale the total comes first, on the client's Dare side, so index 0 is the client
        // here, whereas in a purchase index 2 is the supplier.
        modelloVendite = Modello(QStringLiteral("Vendita merci"), QStringLiteral("V"), 22,
                                 {{"002.001.001", "TOT", "D"}, {"006.001.001", "IMP", "A"}, {"004.002.001", "IVA", "A"}});
        // The rows become permanent at this point. What follows touches memory only, so it needs
        // no transaction.
        unita.Conferma();
        Anno(2024);
        // New registrations take this as their date. Much of the file rests on it: prints dated 15
        // March cover the registration and prints dated 14 March do not, and the years narrowed by
        // the other user are cut around the same day.
        ctx.DataProposta = QDate(2024, 3, 15);
        // The firm's own currency, which is distinct from the currency of the selected year. A
        // derived firm can turn the year to lire and leave this at euro, and due dates then still
        // hold euro amounts.
        ctx.Opzioni.MonetaDefault = QStringLiteral("E");
        // Everything a reverse-charge purchase needs to write its sale: register, accounts, client
        // and three descriptions. The validation cases take these away one at a time and expect a
        // refusal, so the complete set here is the baseline.
        ctx.Opzioni.ReverseCharge = true;
        ctx.Opzioni.RCRegIva = 2;
        // With 2 registers, number 3 is refused as above the maximum. A value of 1 lifts the
        // limit, as the case "registro unico non limita" shows.
        ctx.Opzioni.NRegistriIVA = 2;
        // The transit account: the sale puts the taxable amount on its Avere side and the
        // collection article puts the same amount on its Dare side, so after both its balance is
        // zero.
        ctx.Opzioni.RCidConto = QStringLiteral("007.001.001");
        ctx.Opzioni.RCidContoCliente = QStringLiteral("002.001.002");
        ctx.Opzioni.RCidContoIvaVendite = QStringLiteral("004.002.001");
        ctx.Opzioni.RCidCliFor = clienteRC;
        ctx.Opzioni.RCDescrVendita = QStringLiteral("Autofattura reverse charge");
        ctx.Opzioni.RCDescrVenditaIncasso = QStringLiteral("Incasso autofattura");
        ctx.Opzioni.RCDescrSenzaIva = QStringLiteral("Giroconto IVA reverse charge");
    }

    db::Connessione& c() { return ctx.Db(); }
    void Esegui(const QString& sql, const QVariantList& v = {}) { c().Esegui(sql, v); }
    // The id is read straight after the insert on the same connection; another insert between the
    // two calls would replace it.
    qint32 Inserisci(const QString& sql, const QVariantList& v = {})
    {
        c().Esegui(sql, v);
        return qint32(c().UltimoId());
    }
    QVariant Valore(const QString& sql, const QVariantList& v = {}) { return c().Valore(sql, v); }
    // The condition is pasted into the statement while its values are bound, so `dove` carries
    // question marks for whatever varies. Left at its default, "1 = 1", the count covers the whole
    // table.
    int Conta(const QString& tabella, const QString& dove = QStringLiteral("1 = 1"), const QVariantList& v = {})
    {
        return Valore(QStringLiteral("SELECT COUNT(*) FROM ") + tabella + QStringLiteral(" WHERE ") + dove, v).toInt();
    }
    // One name fills both name columns. A null QString for the account means that the party has
    // none of its own, and the template's account is then used.
    qint32 Parte(const QString& nome, const QString& tipo, const QString& contoFornitore, bool ritenuta)
    {
        return Inserisci(QStringLiteral("INSERT INTO CliFor (nomeAbituale, RagioneSociale1, ClienteOFornitore, idContoFornitore, "
                                        "Ritenuta) VALUES (?, ?, ?, ?, ?)"),
                         {nome, nome, tipo, contoFornitore, ritenuta ? 1 : 0});
    }
    // Writes the header first because the rows need its id. Due dates are switched on and the
    // credit-note flag off for whatever is created here; a firm that needs the opposite updates
    // the header afterwards. An empty `righe` gives a template with no journal rows, which some
    // tests want.
    qint32 Modello(const QString& descrizione, const QString& tipo, int codiceIva, const QList<QList<const char*>>& righe)
    {
        const qint32 id = Inserisci(QStringLiteral("INSERT INTO ModelliTestata (Descrizione, TipoIVA, TipoIVARiferimento, idTabIVA, "
                                                   "Scadenze, NotaAccredito) VALUES (?, ?, 'N', ?, 'S', 'N')"),
                                    {descrizione, tipo, codiceIva});
        // Row numbers start at 1 and follow the order of the list, and the journal is later built
        // in that order. A row is account, kind (IMP, IVA or TOT) and side (D or A).
        int n = 0;
        for (const auto& r : righe)
            Esegui(QStringLiteral("INSERT INTO ModelliRighe (idModello, NumeroRiga, idConto, Tipo, DareAvere) VALUES (?, ?, ?, ?, ?)"),
                   {id, ++n, QString::fromLatin1(r.at(0)), QString::fromLatin1(r.at(1)), QString::fromLatin1(r.at(2))});
        return id;
    }
    // Puts the session on a calendar year for accounts and VAT alike. It also sets the year's
    // currency back to euro, so a lire year has to be chosen after this call, not before.
    void Anno(int anno)
    {
        DatiSessioneT& s = ctx.Sessione;
        s.AnnoContabile = s.AnnoIVA = anno;
        s.DataIniContabile = s.DataIniIVA = QDate(anno, 1, 1);
        s.DataFinContabile = s.DataFinIVA = QDate(anno, 12, 31);
        s.MonetaEsercizio = QStringLiteral("E");
    }

    // A purchase from a template: VAT row, journal rows and one due date of the whole total.
    RegistrazioneIVA Registrazione(qint32 modello, qint32 parte, const Importo& imponibile, int codiceIva = -1)
    {
        // The steps below depend on one another: party, template, VAT row, total, number, terms,
        // due dates, journal. The due dates need the total and the terms, and the journal needs
        // the party's account and the final figures, which is why it is built last.
        RegistrazioneIVA r = RegistrazioneIVA::Nuova(ctx);
        r.IdCliForDocumento = parte;
        // qFatal ends the whole test program. A template that cannot be applied means the setup
        // itself is wrong, and the failures after it would tell nothing.
        if (!r.ApplicaModello(ctx, modello))
            qFatal("template");
        // The default of -1 keeps the code that the template put on the row; 0 or more replaces it
        // before the tax is computed, so the tax follows the new code's rate.
        if (codiceIva >= 0)
            r.Parti.RigheIVA[0].idTabIVA = codiceIva;
        r.Parti.RigheIVA[0].Imponibile = imponibile;
        // 100 at 22 % gives 22, so the total on the next line is 122. The currency passed is euro
        // even when a test has put the session on a lire year.
        modRigheIVA::ImpostaDaImponibileRiga(c(), r.Parti.RigheIVA[0], Moneta::Euro);
        r.ImportoTotale = r.Totali(ctx).Totale();
        // A sale is numbered with its own progressive, because any other number raises a question
        // in the checks. A purchase bears the supplier's number, for which "F-" and the
        // progressive serve, so that successive purchases do not look like duplicates of one
        // another.
        r.NDocumento = r.TipoIVA == QLatin1String("V") ? QString::number(r.progrIVA) : QStringLiteral("F-") + QString::number(r.progrIVA);
        r.idCondPag = condPag;
        // For a reverse-charge code the due date is not the whole total: with 1.000 of taxable
        // amount and 220 of tax it holds 1.000.
        r.CalcolaScadenze(ctx);
        r.RigheDaModello(ctx);
        return r;
    }
    // The standard purchase of the file: 100 of taxable amount, 22 of tax and 122 in all, from
    // BIANCHI, due in 30 days.
    RegistrazioneIVA Acquisto(const Importo& imponibile = I("100")) { return Registrazione(modelloAcquisti, fornitore, imponibile); }

    // Validates with Yes to every question (a refusal fails the test) and saves in one unit;
    // the committed result.
    RegistrazioneScritta Salva(RegistrazioneIVA& r, bool valida = true)
    {
        DomandeScritte si;
        // Valida does more than judge: it may give the registration a new progressive and note the
        // due date that a credit note reduces. For that reason it runs even when the caller passes
        // `valida` as false and expects the checks to fail.
        const Esiti e = r.Valida(ctx, si);
        // The function behind QVERIFY is called directly because the macro contains a bare return,
        // which a function with a result cannot have. A failure is recorded against the running
        // test, but this helper goes on to the write.
        if (valida)
            QTest::qVerify(e.Valido(), "Valida", qPrintable(e.Messaggi().join(QLatin1Char('|'))), __FILE__, __LINE__);
        RegistrazioneScritta scritta;
        // The result is copied out of the unit through the captured variable, since the unit
        // itself reports just whether it was committed. After a refusal `ok` is false and
        // `scritta` holds the reason.
        const bool ok = modErroriCondivisione::EseguiSenzaDomande(c(), [&](Scrittura& s) { scritta = r.Scrivi(s, ctx); });
        // The stored ids enter the object after the commit and not before, so a registration whose
        // unit was undone does not look like a saved one.
        if (ok)
            r.Applica(ctx, scritta);
        return scritta;
    }
    // The key is the kind of document and, from register 2 on, the register's number: IVA_ACQ for
    // purchases on register 1, IVA_ACQ2 on register 2. Where the counter has no row the result is
    // a null variant, which tests tell apart from a stored 0.
    QVariant Contatore(int anno, const QString& chiave)
    {
        return Valore(QStringLiteral("SELECT Progressivo FROM ProgrDocumenti WHERE Anno = ? AND TipoDocumento = ?"), {anno, chiave});
    }
    // Every row of the tables a registration writes.
    QList<QVariantList> Istantanea()
    {
        // Comparing two of these lists proves that a refused or failed save left no trace,
        // counters included. The table's name goes in before its rows, so a difference can be
        // traced to its table.
        QList<QVariantList> tutto;
        for (const char* t : {"PrimanotaDocumenti", "PrimanotaMovimenti", "PrimanotaIVA", "GiornaleTestata", "GiornaleRighe",
                              "ProgrDocumenti"}) {
            tutto << QVariantList{QString::fromLatin1(t)};
            // A fixed order by the first two columns makes two snapshots of the same content
            // equal, whatever order the engine would otherwise return the rows in.
            tutto << c().Righe(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(QLatin1String(t)));
        }
        return tutto;
    }
};

// Another user of the same firm: a connection and a context of its own, with the first user's
// session and options.
struct AltroUtente {
    Contesto ctx;
    // The second user gets a separate connection to the same file, so what one commits is seen by
    // the other as it would be between two workstations. Session and options are taken over when
    // this object is built; a test that changes the firm's options has to do so earlier.
    explicit AltroUtente(Ditta& d)
    {
        ctx.ImpostaConnessione(std::make_unique<db::Connessione>(d.c().File()));
        ctx.Sessione = d.ctx.Sessione;
        ctx.Opzioni = d.ctx.Opzioni;
        ctx.DataProposta = d.ctx.DataProposta;
    }
    // Runs a unit on this user's connection. Tests pass it as the runner to Salva, so that the
    // save happens as the second user and not as the first.
    bool Esegui(const modErroriCondivisione::Operazione& op) { return modErroriCondivisione::EseguiSenzaDomande(ctx.Db(), op); }
};

// Saves `r` while the other user runs `altro` (statements apart by "; ") once the checks are
// done and before the write unit opens; `unita` counts the units opened.
SalvataggioRegistrazione SalvaDopoLAltro(Ditta& d, AltroUtente& b, RegistrazioneIVA& r, const QString& altro, int& unita)
{
    DomandeScritte domande;
    // Salva does its checks and then calls the function it was given to open the unit. Slipping
    // the other user's statements into that call places them exactly between checks and write,
    // which timing alone could not guarantee.
    return r.Salva(d.ctx, domande, [&](const modErroriCondivisione::Operazione& op) {
        // The statements run at the first unit and not at a later one, so a save that tries again
        // meets the other user's change once. The count goes back to the caller, which asserts how
        // many units there were.
        if (unita++ == 0)
            for (const QString& sql : altro.split(QStringLiteral("; ")))
                b.ctx.Db().Esegui(sql);
        return modErroriCondivisione::EseguiSenzaDomande(d.c(), op);
    });
}

// The first due date paid from the bank (a euro year) with a payment article of `importo`;
// the questions asked.
QStringList PagaLaPrima(Ditta& d, RegistrazioneIVA& r, const QDate& pagamento, const QDate& competenza, const Importo& importo)
{
    // A payment article of two rows with the same amount: the supplier's account on the Dare side,
    // the bank on the Avere side. Header and rows repeat the two accounts, and both are filled
    // from the same values, so they agree.
    TestataGiornale t;
    t.Tipo = QStringLiteral("M");
    t.DataArticolo = pagamento;
    // The competence date is given apart from the payment's date because each of them has to fall
    // in an accounting year and the tests move them separately.
    t.DataCompetenza = competenza;
    t.Descrizione = QStringLiteral("Pagamento");
    t.ContoDare = QStringLiteral("003.001.001");
    t.ContoAvere = QStringLiteral("001.002.001");
    t.ImportoEuro = importo;
    RigaGiornale dare, avere;
    dare.idConto = t.ContoDare;
    dare.ImportoDareEuro = importo;
    avere.idConto = t.ContoAvere;
    avere.ImportoAvereEuro = importo;
    DomandeScritte domande;
    r.PagaScadenza(d.ctx, 0, t, {dare, avere}, domande);
    // An empty list tells the caller that the payment covered the whole due date; paying less
    // raises the question about a due date for the rest.
    return domande.chieste;
}

using Modifica = std::function<void(Ditta&, RegistrazioneIVA&)>;

// Answers from a script; once it is used up, each question gets its box's default button, as
// Enter gives it. Every question is kept, and those answered No.
class DomandeInvio : public Domande {
public:
    // The scripted answers come first and the default buttons after them. An empty list therefore
    // plays a user who presses Enter at every box.
    explicit DomandeInvio(QList<bool> risposte = {}) : m_risposte(std::move(risposte)) {}
    // For an ordinary question the default button is No, for ChiediSi it is Yes. A test that sees
    // a save succeed without a script knows that no ordinary question stood in its way.
    bool Chiedi(const QString& domanda) override { return Rispondi(domanda, false); }
    bool ChiediSi(const QString& domanda) override { return Rispondi(domanda, true); }
    QStringList chieste;
    QStringList conNo;

private:
    // Both kinds of question end here and differ in the default alone. A scripted answer wins over
    // it: with {true} the first ordinary question gets Yes, the second falls back to No and is
    // added to `conNo`.
    bool Rispondi(const QString& domanda, bool predefinita)
    {
        chieste << domanda;
        const bool si = m_risposte.isEmpty() ? predefinita : m_risposte.takeFirst();
        if (!si)
            conNo << domanda;
        return si;
    }
    QList<bool> m_risposte;
};

// The kinds of registration the journal tests build. The firm maps each to a template, a party, a
// party account and a VAT account, so a new kind has to be placed in each of those functions.
enum class Genere { Acquisto, Vendita, Corrispettivi, NotaAcquisto, NotaVendita, ReverseCharge };
// What is changed in a registration after its journal was built: a figure of the first VAT row,
// the party, or the number of VAT rows.
enum class Correzione { Imponibile, Imposta, Totale, Parte, RigaAggiunta, RigaTolta };
// What is done with a stored reverse-charge purchase.
enum class PassoReverseCharge { Eliminato, Corretto, Riaperto };

// The registration firm with the templates of every kind on VAT 10 %: takings ("Corrispettivi
// giornalieri", cash, without due dates), the two credit notes, and a client whose own account
// is a revenue of its own. Euro or lire year.
struct DittaGiornale : Ditta {
    // Fixed when the firm is built. It selects the amounts that Imp returns, the columns that
    // Saldo sums and the currency in which tax is rounded.
    bool lire = false;
    qint32 corrispettivi = 0, notaAcquisti = 0, notaVendite = 0, clienteProprio = 0;
    // The base constructor has already committed its rows and set a euro year, so this one can add
    // to the chart and override the year's currency. Its own statements run without a common
    // transaction.
    explicit DittaGiornale(bool inLire) : lire(inLire)
    {
        Esegui(QStringLiteral("INSERT INTO PianoConti (idConto, Descrizione, ClienteFornitore, Tipo) "
                              "VALUES ('006.001.002', 'Vendite al cliente', 'A', 'CE')"));
        // For NERI a sale's revenue goes on 006.001.002 in place of the template's 006.001.001.
        // Changing the client from ROSSI to NERI therefore has to change the journal although no
        // amount moves.
        clienteProprio = Inserisci(QStringLiteral("INSERT INTO CliFor (nomeAbituale, RagioneSociale1, ClienteOFornitore, idContoCliente) "
                                                  "VALUES ('NERI', 'NERI', 'C', '006.001.002')"));
        corrispettivi = Modello(QStringLiteral("Corrispettivi giornalieri"), QStringLiteral("C"), 10,
                                {{"001.001.001", "TOT", "D"}, {"006.001.001", "IMP", "A"}, {"004.002.001", "IVA", "A"}});
        // The credit notes use the accounts of the ordinary templates with the sides exchanged, so
        // the supplier moves to Dare and cost and VAT to Avere.
        notaAcquisti = Modello(QStringLiteral("Nota di accredito fornitore"), QStringLiteral("A"), 10,
                               {{"005.001.001", "IMP", "A"}, {"004.001.001", "IVA", "A"}, {"003.001.001", "TOT", "D"}});
        notaVendite = Modello(QStringLiteral("Nota di accredito a cliente"), QStringLiteral("V"), 10,
                              {{"002.001.001", "TOT", "A"}, {"006.001.001", "IMP", "D"}, {"004.002.001", "IVA", "D"}});
        // Modello writes the same two flags for whatever it creates, so takings without due dates
        // and the credit notes are set right here.
        Esegui(QStringLiteral("UPDATE ModelliTestata SET Scadenze = 'N' WHERE idModello = ?"), {corrispettivi});
        Esegui(QStringLiteral("UPDATE ModelliTestata SET NotaAccredito = 'S' WHERE idModello IN (?, ?)"), {notaAcquisti, notaVendite});
        // The session's currency alone changes; the firm's default stays euro. In a lire year the
        // journal is thus in lire while due dates are in euro: 368.290 lire become 190,21.
        ctx.Sessione.MonetaEsercizio = lire ? QStringLiteral("L") : QStringLiteral("E");
    }
    // This hides the base function of the same name that takes a year, so through a DittaGiornale
    // the call without arguments gives the currency and does not touch the session.
    Moneta Anno() const { return lire ? Moneta::Lire : Moneta::Euro; }
    // An amount of the year's currency.
    Importo Imp(const char* euro, const char* inLire) const { return I(lire ? inLire : euro); }

    // Reverse charge falls into the default branch with the plain purchase, because the two share
    // a template. What sets them apart is the VAT code 922 that Nuova puts on the row.
    qint32 ModelloDi(Genere g) const
    {
        switch (g) {
        case Genere::Vendita: return modelloVendite;
        case Genere::Corrispettivi: return corrispettivi;
        case Genere::NotaAcquisto: return notaAcquisti;
        case Genere::NotaVendita: return notaVendite;
        default: return modelloAcquisti;
        }
    }
    // Sales and their credit notes have the client as party. Takings are left out, as they have no
    // party and post their total on cash.
    static bool DiVendita(Genere g) { return g == Genere::Vendita || g == Genere::NotaVendita; }
    // The party's and VAT accounts of the kind's template, and the party's side: +1 Dare.
    static QString ContoParte(Genere g)
    {
        return DiVendita(g) ? QStringLiteral("002.001.001") : g == Genere::Corrispettivi ? QStringLiteral("001.001.001")
                                                                                         : QStringLiteral("003.001.001");
    }
    static QString ContoIva(Genere g)
    {
        // Takings share the sales VAT account with sales; purchases, their credit notes and
        // reverse charge use the purchases one.
        return DiVendita(g) || g == Genere::Corrispettivi ? QStringLiteral("004.002.001") : QStringLiteral("004.001.001");
    }
    static int SegnoParte(Genere g)
    {
        // Sales, takings and purchase credit notes have the party's amount in Dare, the other
        // three in Avere. The VAT row stands on the opposite side, so one sign serves to check
        // both balances.
        return g == Genere::Vendita || g == Genere::Corrispettivi || g == Genere::NotaAcquisto ? 1 : -1;
    }

    // Builds a row as if its code and taxable amount had been typed. The deductible share is read
    // from the code, and the tax is rounded in the year's currency: 368,29 at 10 % is 36,829,
    // hence 36,83 euro, while 368.290 lire give exactly 36.829.
    RigaIVA Riga(qint32 codice, const char* euro, const char* inLire)
    {
        RigaIVA v = modRigheIVA::InizializzaRigaIVA();
        v.idTabIVA = codice;
        v.PercDetr = modRigheIVA::LeggiCodiceIva(c(), codice).PercDetr;
        v.Imponibile = Imp(euro, inLire);
        modRigheIVA::ImpostaDaImponibileRiga(c(), v, Anno());
        return v;
    }
    // The total and a single due date follow the VAT rows, as the window keeps them.
    void Totale(RegistrazioneIVA& r)
    {
        // The total has to be set before the due date is written, since ImportoScadenze derives
        // its amount from it, converted to the firm's currency and, for reverse charge, less the
        // tax.
        r.ImpostaTotaleNellAnno(ctx, r.Totali(ctx).Totale());
        // With several due dates there is no telling how the user would share the new total among
        // them, so they are left as they are.
        if (r.Parti.ElencoScadenze.size() == 1)
            r.Parti.ElencoScadenze[0].Importo = r.ImportoScadenze(ctx);
    }
    // A new registration of the kind: 368,29 (368.290 lire) at 10 %, and with `seconda` a row of
    // 50,00 (50.000) at 22 %; its journal from the template.
    RegistrazioneIVA Nuova(Genere g, bool seconda)
    {
        RegistrazioneIVA r = RegistrazioneIVA::Nuova(ctx);
        // Takings have no party, expressed as -1, the value that the checks read as "none chosen".
        r.IdCliForDocumento = g == Genere::Corrispettivi ? -1 : DiVendita(g) ? cliente : fornitore;
        if (!r.ApplicaModello(ctx, ModelloDi(g)))
            qFatal("template");
        // The list is replaced as a whole, which drops the row that the template created, so the
        // amounts and the tax are those of Riga. For reverse charge the code becomes 922 here.
        r.Parti.RigheIVA = {Riga(g == Genere::ReverseCharge ? 922 : 10, "368,29", "368290")};
        if (seconda)
            r.Parti.RigheIVA << Riga(22, "50", "50000");
        // Credit notes to clients are of type V as well, so they too are numbered with their
        // progressive and escape the question about a different number.
        r.NDocumento = r.TipoIVA == QLatin1String("V") ? QString::number(r.progrIVA) : QStringLiteral("E") + QString::number(r.progrIVA);
        // The terms are set before the due dates are computed. A template without due dates leaves
        // the registration without terms.
        if (r.Scadenze)
            r.idCondPag = condPag;
        // The total is handed over in the year's currency and the registration stores it in its
        // own way, so the same code serves euro and lire years.
        r.ImpostaTotaleNellAnno(ctx, r.Totali(ctx).Totale());
        r.CalcolaScadenze(ctx);
        r.RigheDaModello(ctx);
        return r;
    }
    // Validated with every box by its default and saved; the questions asked.
    QStringList SalvaPredefinite(RegistrazioneIVA& r, const QList<bool>& risposte = {})
    {
        // Default buttons answer once the script is used up, so a question that would stop the
        // save by default makes the check on validity fail. The list returned lets a test assert
        // that nothing was asked.
        DomandeInvio domande(risposte);
        const Esiti e = r.Valida(ctx, domande);
        QTest::qVerify(e.Valido(), "Valida", qPrintable(e.Messaggi().join(QLatin1Char('|'))), __FILE__, __LINE__);
        RegistrazioneScritta scritta;
        if (modErroriCondivisione::EseguiSenzaDomande(c(), [&](Scrittura& s) { scritta = r.Scrivi(s, ctx); }))
            r.Applica(ctx, scritta);
        // A refusal found inside the unit fails the test with its own text. The registration then
        // keeps the state it had before, because Applica runs after a commit and not otherwise.
        QTest::qVerify(!scritta.Rifiuto, "Scrivi", qPrintable(scritta.Rifiuto.value_or(QString())), __FILE__, __LINE__);
        return domande.chieste;
    }
    // Dare less Avere of an account in the registration's article, in the year's currency.
    Importo Saldo(qint32 idPrimanota, const QString& conto)
    {
        // The columns of the two currencies differ by the suffix "Euro", and the year decides
        // which pair is summed. Articles of type M, the payments, are left out by the condition on
        // type D, so a paid due date does not alter the result.
        const QString colonna = lire ? QString() : QStringLiteral("Euro");
        // COALESCE turns the sum over no rows into 0, so an account absent from the article has a
        // zero balance and not a null one. An amount in Avere comes out negative: a supplier owed
        // 405,12 shows as -405,12.
        return Importo::DaDb(Valore(QStringLiteral("SELECT COALESCE(SUM(r.ImportoDare%1 - r.ImportoAvere%1), 0) FROM GiornaleRighe r "
                                                   "JOIN GiornaleTestata t ON t.idTestata = r.idTestata "
                                                   "WHERE t.idPrimanota = ? AND t.Tipo = 'D' AND r.idConto = ?")
                                        .arg(colonna),
                                    {idPrimanota, conto}));
    }
    QList<QVariantList> GiornaleMemorizzato(qint32 idPrimanota)
    {
        // The six columns stand in the same order as in Importi, which makes the stored journal
        // comparable with one in memory by a single QCOMPARE. A missing description becomes an
        // empty one, as a null would not match.
        return c().Righe(QStringLiteral("SELECT r.idConto, r.ImportoDare, r.ImportoAvere, r.ImportoDareEuro, r.ImportoAvereEuro, "
                                        "COALESCE(r.Descrizione, '') FROM GiornaleRighe r JOIN GiornaleTestata t ON t.idTestata = r.idTestata "
                                        "WHERE t.idPrimanota = ? AND t.Tipo = 'D' ORDER BY r.NumeroRiga"),
                         {idPrimanota});
    }
};

// Amounts are put in the form the database stores them in, so that no rounding or type difference
// appears when the list is compared with what GiornaleMemorizzato read.
QList<QVariantList> Importi(const QList<RigaGiornale>& righe)
{
    QList<QVariantList> v;
    for (const RigaGiornale& r : righe)
        v << QVariantList{r.idConto, r.ImportoDare.PerDb(), r.ImportoAvere.PerDb(), r.ImportoDareEuro.PerDb(), r.ImportoAvereEuro.PerDb(),
                          r.Descrizione};
    return v;
}

// Gives the first row on the account, or -1. Several callers use the result as an index at once,
// so they look for accounts which the template is known to have produced.
int RigaDi(const QList<RigaGiornale>& righe, const QString& conto)
{
    for (int i = 0; i < righe.size(); ++i)
        if (righe.at(i).idConto == conto)
            return i;
    return -1;
}

// The recompute questions among those asked.
QStringList Ricalcoli(const QStringList& chieste)
{
    // The beginning of such a question names accounts and amounts, which vary. Its closing part is
    // common, so the text built with nothing specific in it is compared with the end of each
    // question.
    QStringList r;
    for (const QString& q : chieste)
        if (q.endsWith(RegistrazioneIVA::TestoRicalcolo(QString())))
            r << q;
    return r;
}

}  // namespace

// QtTest keeps the columns of a data table in QVariant, which accepts a type of this file once it
// is declared this way. The macro specialises a template of Qt, so it stands at global scope,
// outside the unnamed namespace that holds the types.
Q_DECLARE_METATYPE(Modifica)
Q_DECLARE_METATYPE(Genere)
Q_DECLARE_METATYPE(Correzione)
Q_DECLARE_METATYPE(PassoReverseCharge)

class TestRegistrazioneIVA : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls the private slots in the order they are declared and pairs a function with the
    // one of the same name ending in _data, running it once for a row. No state passes between
    // tests: each run builds a firm of its own on its own data.
    void validazione_data();
    void validazione();
    void notaAccreditoRiduceScadenza();
    void notaAccreditoContataUnaVolta_data();
    void notaAccreditoContataUnaVolta();
    void scadenzaRidottaDaUnaNota_data();
    void scadenzaRidottaDaUnaNota();
    void contatore_data();
    void contatore();
    void modificataDaAltroUtente();
    void eliminataDaAltroUtente();
    void pagamentiNonCorrispondenti();
    void reverseCharge_data();
    void reverseCharge();
    void modelloApplicatoESalvato_data();
    void modelloApplicatoESalvato();
    void datiDanneggiati_data();
    void datiDanneggiati();
    void articoloNeiDueAnni_data();
    void articoloNeiDueAnni();
    void pagamentoParziale_data();
    void pagamentoParziale();
    void saldato_data();
    void saldato();
    void soloPagamentiNonRiscrivonoLArticolo();
    void eliminazione_data();
    void eliminazione();
    void ultimoDocumentoAcquisto();
    void progressivoPropostoPresoDaAltri_data();
    void progressivoPropostoPresoDaAltri();
    void ordineDateChiestoDiNuovo_data();
    void ordineDateChiestoDiNuovo();
    void progressivoDigitatoPresoDaAltri();
    void progressivoPropostoGiaUsatoAllaConvalida_data();
    void progressivoPropostoGiaUsatoAllaConvalida();
    void modificaSuUnProgressivoPreso();
    void indiceUnicoRifiutaUnDoppione();
    void numerazioneEsauritaNelRiproporre();
    void totaleNelleDueMonete_data();
    void totaleNelleDueMonete();
    void esercizioCambiatoDaAltroUtente_data();
    void esercizioCambiatoDaAltroUtente();
    void giornaleDelleFigure_data();
    void giornaleDelleFigure();
    void giornaleAMano_data();
    void giornaleAMano();
    void tenutoConIlNo_data();
    void tenutoConIlNo();
    void senzaRigheDiModello_data();
    void senzaRigheDiModello();
    void divisioneSenzaDomanda_data();
    void divisioneSenzaDomanda();
    void latoDiscorde_data();
    void latoDiscorde();
    void centriDiCostoNellaRicostruzione_data();
    void centriDiCostoNellaRicostruzione();
    void senzaContoIva_data();
    void senzaContoIva();
    void pagamentoInEsercizioCambiatoDaAltroUtente_data();
    void pagamentoInEsercizioCambiatoDaAltroUtente();
    void reverseChargeConLaVendita_data();
    void reverseChargeConLaVendita();
};

// A case changes the standard purchase and gives the answers, the messages expected in order, the
// field that gets the focus and whether the registration may be saved. Questions asked count among
// the messages, so a case also proves that no unexpected question came.
void TestRegistrazioneIVA::validazione_data()
{
    QTest::addColumn<Modifica>("modifica");
    QTest::addColumn<QList<bool>>("risposte");
    QTest::addColumn<QStringList>("messaggi");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<bool>("valido");

    const QString sbilancio = QStringLiteral("Il totale Dare deve essere uguale al totale Avere");
    // Sets the cost to 1 where the template gave 100, so Dare is 1 + 22 = 23 against 122 of Avere.
    const auto sbilancia = [](RegistrazioneIVA& r) { modGiornale::ImpostaDare(r.Parti.RigheArticolo[0], I("1"), Moneta::Euro); };
    const QString crlf = QStringLiteral("\r\n");

    // The unchanged purchase passes without a word. Each other case can therefore blame its own
    // change for what it finds.
    QTest::newRow("valida") << Modifica([](Ditta&, RegistrazioneIVA&) {}) << QList<bool>{} << QStringList{} << QString() << true;
    // Date and document number are both missing, yet the number is not reported: the field checks
    // stop at the first refusal. The balance of the journal is examined all the same, and being
    // the last message it decides where the focus goes.
    QTest::newRow("data mancante e sbilancio")
        << Modifica([=](Ditta&, RegistrazioneIVA& r) {
               r.DataRegistrazione.reset();
               r.NDocumento.clear();
               sbilancia(r);
           })
        << QList<bool>{} << QStringList{QStringLiteral("Data registrazione mancante"), sbilancio} << QStringLiteral("grdConti") << false;
    // 30 February makes an invalid QDate, but the optional still holds a value. That is what
    // separates "not valid" here from "missing" in the case above, where the optional was reset.
    QTest::newRow("data non valida") << Modifica([](Ditta&, RegistrazioneIVA& r) { r.DataRegistrazione = QDate(2024, 2, 30); })
                                     << QList<bool>{} << QStringList{QStringLiteral("Data registrazione non valida")}
                                     << QStringLiteral("txtDataReg") << false;
    QTest::newRow("data fuori intervallo") << Modifica([](Ditta&, RegistrazioneIVA& r) { r.DataRegistrazione = QDate(1899, 12, 31); })
                                           << QList<bool>{} << QStringList{QStringLiteral("Data registrazione non valida")}
                                           << QStringLiteral("txtDataReg") << false;
    // Spaces alone count as no number.
    QTest::newRow("numero documento") << Modifica([](Ditta&, RegistrazioneIVA& r) { r.NDocumento = QStringLiteral("  "); })
                                      << QList<bool>{} << QStringList{QStringLiteral("Numero documento mancante")}
                                      << QStringLiteral("txtNDoc") << false;
    // Takings have their own numbering, so the progressive has to be asked for again after the
    // type changes. Number, party and document date may then all be empty without a message.
    QTest::newRow("corrispettivi senza numero ne parte")
        << Modifica([](Ditta& d, RegistrazioneIVA& r) {
               r.TipoIVA = QStringLiteral("C");
               r.progrIVA = r.ProssimoProgressivo(d.ctx);
               r.NDocumento.clear();
               r.IdCliForDocumento = -1;
               r.DataDocumento.reset();
           })
        << QList<bool>{} << QStringList{} << QString() << true;
    QTest::newRow("registro mancante") << Modifica([](Ditta&, RegistrazioneIVA& r) { r.NRegistroIVA.reset(); }) << QList<bool>{}
                                       << QStringList{QStringLiteral("Numero registro I.V.A. mancante")}
                                       << QStringLiteral("txtNRegistroIVA") << false;
    QTest::newRow("registro oltre il massimo")
        << Modifica([](Ditta&, RegistrazioneIVA& r) { r.NRegistroIVA = qint16(3); }) << QList<bool>{}
        << QStringList{QStringLiteral("Numero registro I.V.A. non corretto. Il valore massimo accettabile è 2")}
        << QStringLiteral("txtNRegistroIVA") << false;
    // The limit of the previous case depends on the option: with a single register configured, the
    // same number 3 is accepted.
    QTest::newRow("registro unico non limita")
        << Modifica([](Ditta& d, RegistrazioneIVA& r) {
               d.ctx.Opzioni.NRegistriIVA = 1;
               r.NRegistroIVA = qint16(3);
           })
        << QList<bool>{} << QStringList{} << QString() << true;
    QTest::newRow("fornitore mancante") << Modifica([](Ditta&, RegistrazioneIVA& r) { r.IdCliForDocumento = -1; }) << QList<bool>{}
                                        << QStringList{QStringLiteral("Fornitore mancante")} << QStringLiteral("txtCliFor") << false;
    QTest::newRow("cliente mancante")
        << Modifica([](Ditta&, RegistrazioneIVA& r) {
               r.TipoIVA = QStringLiteral("V");
               r.IdCliForDocumento = -1;
           })
        << QList<bool>{} << QStringList{QStringLiteral("Cliente mancante")} << QStringLiteral("txtCliFor") << false;
    // The purchase totals 122,00, and one cent above it is refused. The party has to be the
    // supplier marked for withholding, or else the amount is not looked at.
    QTest::newRow("non soggetto a ritenuta oltre il totale")
        << Modifica([](Ditta& d, RegistrazioneIVA& r) {
               r.IdCliForDocumento = d.fornitoreRitenuta;
               r.ImpNonSoggRitenuta = I("122,01");
           })
        << QList<bool>{} << QStringList{QStringLiteral("L'importo non soggetto a ritenuta è magggiore dell'importo totale")}
        << QStringLiteral("txtImpNonSoggRitenuta") << false;
    // BIANCHI is not marked for withholding, so even 500 against a total of 122 passes.
    QTest::newRow("ritenuta senza la casella")
        << Modifica([](Ditta&, RegistrazioneIVA& r) { r.ImpNonSoggRitenuta = I("500"); }) << QList<bool>{} << QStringList{}
        << QString() << true;
    QTest::newRow("data documento mancante") << Modifica([](Ditta&, RegistrazioneIVA& r) { r.DataDocumento.reset(); })
                                             << QList<bool>{} << QStringList{QStringLiteral("Data documento mancante")}
                                             << QStringLiteral("txtDataDoc") << false;
    QTest::newRow("data documento non valida") << Modifica([](Ditta&, RegistrazioneIVA& r) { r.DataDocumento = QDate(); })
                                               << QList<bool>{} << QStringList{QStringLiteral("Data documento non valida")}
                                               << QStringLiteral("txtDataDoc") << false;
    const QString docSuccessivo =
        QStringLiteral("La data del documento è successiva alla data di registrazione. Sei sicuro di voler proseguire?");
    // The document is dated one day after the registration's 15 March. The script says No, so the
    // question becomes the last message, the focus goes to the document date and the registration
    // is not valid.
    QTest::newRow("documento dopo la registrazione: no")
        << Modifica([](Ditta&, RegistrazioneIVA& r) { r.DataDocumento = QDate(2024, 3, 16); }) << QList<bool>{false}
        << QStringList{docSuccessivo} << QStringLiteral("txtDataDoc") << false;
    QTest::newRow("documento dopo la registrazione: si")
        << Modifica([](Ditta&, RegistrazioneIVA& r) { r.DataDocumento = QDate(2024, 3, 16); }) << QList<bool>{true}
        << QStringList{docSuccessivo} << QString() << true;
    // A zero total is doubtful but possible while VAT rows are there, so it is asked about. In the
    // next case, without VAT rows, the same zero is refused outright and the empty script shows
    // that nothing was asked.
    QTest::newRow("totale mancante con righe IVA")
        << Modifica([](Ditta&, RegistrazioneIVA& r) { r.ImportoTotale = Importo(); }) << QList<bool>{false}
        << QStringList{QStringLiteral("L'importo totale è mancante: sei sicuro di voler proseguire?")}
        << QStringLiteral("txtTotDocumento") << false;
    QTest::newRow("totale mancante senza righe IVA")
        << Modifica([](Ditta&, RegistrazioneIVA& r) {
               r.ImportoTotale = Importo();
               r.Parti.RigheIVA.clear();
           })
        << QList<bool>{} << QStringList{QStringLiteral("Importo totale mancante")} << QStringLiteral("txtTotDocumento") << false;
    // 2 January 2025 has a year in the archive. The check compares with the year selected in the
    // session, so it is refused all the same and the message names 2024.
    QTest::newRow("fuori esercizio") << Modifica([](Ditta&, RegistrazioneIVA& r) {
        r.DataRegistrazione = r.DataDocumento = QDate(2025, 1, 2);
    }) << QList<bool>{}
                                     << QStringList{QStringLiteral(
                                            "La data registrazione non fa parte dell'esercizio contabile selezionato (2024)")}
                                     << QStringLiteral("txtDataReg") << false;
    // The VAT year is ended on 14 March while the accounting year stays whole. The first check
    // passes, and the second refuses the date on its own.
    QTest::newRow("fuori esercizio IVA") << Modifica([](Ditta& d, RegistrazioneIVA&) {
        d.ctx.Sessione.DataFinIVA = QDate(2024, 3, 14);
    }) << QList<bool>{}
                                         << QStringList{QStringLiteral(
                                                "La data registrazione non fa parte dell'esercizio I.V.A. selezionato (2024)")}
                                         << QStringLiteral("txtDataReg") << false;
    // A registration whose data are unchanged and whose payments alone may differ is not checked
    // against the selected year or the prints, so both a date in 2025 and a later print of the
    // journal go through.
    QTest::newRow("solo pagamenti: niente controllo d'esercizio ne stampe")
        << Modifica([](Ditta& d, RegistrazioneIVA& r) {
               r.DataRegistrazione = r.DataDocumento = QDate(2025, 1, 2);
               d.ctx.Sessione.UltimaStampaGiornale = QDate(2025, 6, 30);
               r.DatiModificati = false;
           })
        << QList<bool>{} << QStringList{} << QString() << true;
    // The due date is a cent above the total of 122,00. The comparison has no tolerance, and the
    // user is asked.
    QTest::newRow("scadenze diverse dal totale")
        << Modifica([](Ditta&, RegistrazioneIVA& r) { r.Parti.ElencoScadenze[0].Importo = I("122,01"); }) << QList<bool>{false}
        << QStringList{QStringLiteral("La somma degli importi delle scadenze è diversa dall'importo totale. Vuoi proseguire ugualmente?")}
        << QStringLiteral("grdScadenze") << false;
    QTest::newRow("senza scadenze") << Modifica([](Ditta&, RegistrazioneIVA& r) { r.Parti.ElencoScadenze.clear(); })
                                    << QList<bool>{false}
                                    << QStringList{QStringLiteral(
                                           "Non sono state definite scadenze per questa registrazione. Vuoi proseguire ugualmente?")}
                                    << QStringLiteral("grdScadenze") << false;
    // The flag on the registration says that no due dates are expected, so an empty list is not
    // worth a question.
    QTest::newRow("senza scadenze non richieste")
        << Modifica([](Ditta&, RegistrazioneIVA& r) {
               r.Scadenze = false;
               r.Parti.ElencoScadenze.clear();
           })
        << QList<bool>{} << QStringList{} << QString() << true;
    const QString venditaDiversa = QStringLiteral("Il numero del documento è diverso dal progressivo IVA. Questa è una situazione "
                                                  "anomala per la registrazione di una vendita.")
                                   + crlf + crlf + QStringLiteral("Sei sicuro di voler proseguire?");
    // Builds a real sale and then sets progressive 15, leaving the document number to the case.
    // The whole registration is replaced, since the one handed in is a purchase.
    const auto vendita = [](const QString& numero) {
        return Modifica([numero](Ditta& d, RegistrazioneIVA& r) {
            r = d.Registrazione(d.modelloVendite, d.cliente, I("100"));
            r.progrIVA = 15;
            r.NDocumento = numero;
        });
    };
    // A number made of the progressive and the selected year counts as equal to the progressive.
    // With 2023 after the stroke, or with 16, it is a different number and the user is asked.
    QTest::newRow("vendita 15/anno") << vendita(QStringLiteral("15/2024")) << QList<bool>{} << QStringList{} << QString() << true;
    QTest::newRow("vendita 15/altro anno") << vendita(QStringLiteral("15/2023")) << QList<bool>{false} << QStringList{venditaDiversa}
                                           << QStringLiteral("txtNDoc") << false;
    QTest::newRow("vendita 16") << vendita(QStringLiteral("16")) << QList<bool>{false} << QStringList{venditaDiversa}
                                << QStringLiteral("txtNDoc") << false;
    // A sale dated 1 April is already in the same register. The new one, dated 15 March with a
    // later number, is asked about; the second answer of the script stays unused because the first
    // No ends the checks.
    QTest::newRow("vendite successive")
        << Modifica([](Ditta& d, RegistrazioneIVA& r) {
               d.Esegui(QStringLiteral("INSERT INTO PrimanotaDocumenti (DataRegistrazione, DataDocumento, TipoIVA, NRegistroIVA, "
                                       "EsercizioIVA, progrIVA) VALUES ('2024-04-01', '2024-04-01', 'V', 1, 2024, 1)"));
               r = d.Registrazione(d.modelloVendite, d.cliente, I("100"));
               r.progrIVA = 2;
               r.NDocumento = QStringLiteral("2");
           })
        << QList<bool>{false, true}
        << QStringList{QStringLiteral("Esistono già dei documenti di vendita con data successiva a quella di questa registrazione: "
                                      "sei sicuro di voler proseguire?")}
        << QStringLiteral("txtDataDoc") << false;
    // Number 5 is not the one proposed, so it counts as typed by the user: it is refused and not
    // quietly replaced. The stored row shares type, register and year with it, which together make
    // the number taken.
    QTest::newRow("progressivo digitato già registrato")
        << Modifica([](Ditta& d, RegistrazioneIVA& r) {
               d.Esegui(QStringLiteral("INSERT INTO PrimanotaDocumenti (DataRegistrazione, TipoIVA, NRegistroIVA, EsercizioIVA, "
                                       "progrIVA) VALUES ('2024-03-01', 'A', 1, 2024, 5)"));
               r.progrIVA = 5;
           })
        << QList<bool>{}
        << QStringList{QStringLiteral(
               "Il progressivo I.V.A. è già stato registrato per questo esercizio: introdurre un numero non ancora registrato")}
        << QStringLiteral("txtProgrIVA") << false;
    // The stored number 1 belongs to register 2, the purchase to register 1, so the two do not
    // meet.
    QTest::newRow("progressivo di un altro registro")
        << Modifica([](Ditta& d, RegistrazioneIVA& r) {
               d.Esegui(QStringLiteral("INSERT INTO PrimanotaDocumenti (DataRegistrazione, TipoIVA, NRegistroIVA, EsercizioIVA, "
                                       "progrIVA) VALUES ('2024-03-01', 'A', 2, 2024, 1)"));
               r.progrIVA = 1;
           })
        << QList<bool>{} << QStringList{} << QString() << true;
    // The duplicate lies on register 2 and has another progressive. Supplier and document number
    // are what matter here, and since two such documents can be legitimate it is a question and
    // not a refusal.
    QTest::newRow("stesso documento dello stesso fornitore")
        << Modifica([](Ditta& d, RegistrazioneIVA& r) {
               d.Esegui(QStringLiteral("INSERT INTO PrimanotaDocumenti (DataRegistrazione, TipoIVA, NRegistroIVA, EsercizioIVA, "
                                       "progrIVA, IdClifor, NDocumento) VALUES ('2024-02-01', 'A', 2, 2024, 1, ?, ?)"),
                        {d.fornitore, r.NDocumento});
           })
        << QList<bool>{false}
        << QStringList{QStringLiteral("Esiste già un documento di acquisto dello stesso fornitore con lo stesso numero: sei sicuro "
                                      "di voler proseguire?")}
        << QStringLiteral("txtNDoc") << false;
    // Rows are counted from 1 in the messages: the appended row has index 1 and is named as n. 2.
    QTest::newRow("riga IVA senza codice")
        << Modifica([](Ditta&, RegistrazioneIVA& r) {
               r.Parti.RigheIVA.append(modRigheIVA::InizializzaRigaIVA());
           })
        << QList<bool>{} << QStringList{QStringLiteral("Nella riga n. 2 manca il codice I.V.A.")} << QStringLiteral("grdIVA") << false;
    // Three rows lack a taxable amount. The answers Yes and No produce two questions; the third
    // row is not asked about, as the checks have stopped at the second.
    QTest::newRow("righe IVA senza imponibile: si poi no")
        << Modifica([](Ditta&, RegistrazioneIVA& r) {
               RigaIVA v = modRigheIVA::InizializzaRigaIVA();
               v.idTabIVA = 10;
               r.Parti.RigheIVA = {v, v, v};
           })
        << QList<bool>{true, false}
        << QStringList{QStringLiteral("Nella riga n. 1 manca l'imponibile: sei sicuro di voler proseguire?"),
                       QStringLiteral("Nella riga n. 2 manca l'imponibile: sei sicuro di voler proseguire?")}
        << QStringLiteral("grdIVA") << false;
    // Rows without account or amount are discarded before counting, so two of them amount to no
    // journal at all.
    QTest::newRow("nessuna riga contabile")
        << Modifica([](Ditta&, RegistrazioneIVA& r) {
               r.Parti.RigheArticolo = {RigaGiornale(), RigaGiornale()};
           })
        << QList<bool>{} << QStringList{QStringLiteral("Non sono state memorizzate righe contabili per questa registrazione")}
        << QStringLiteral("grdConti") << false;
    // An account with two levels is a group and not a postable account. The user may still go on
    // with it, which is why No is scripted to see the focus.
    QTest::newRow("conto a due livelli")
        << Modifica([](Ditta&, RegistrazioneIVA& r) { r.Parti.RigheArticolo[1].idConto = QStringLiteral("004.001"); })
        << QList<bool>{false}
        << QStringList{QStringLiteral("La riga numero 2 contiene un conto non accettabile. E' necessario specificare sempre dei "
                                      "sottoconti (xxx.xxx.xxx)")}
        << QStringLiteral("grdConti") << false;
    // The print covers up to 15 March, the registration's own day, so the limit is inclusive. With
    // a print up to the 14th, the case after this one, nothing is asked.
    QTest::newRow("giornale stampato")
        << Modifica([](Ditta& d, RegistrazioneIVA&) { d.ctx.Sessione.UltimaStampaGiornale = QDate(2024, 3, 15); })
        << QList<bool>{false}
        << QStringList{QStringLiteral(
               "Il libro giornale è già stato stampato in via definitiva per la data specificata. Sei sicuro di voler proseguire?")}
        << QStringLiteral("txtDataReg") << false;
    QTest::newRow("giornale stampato prima") << Modifica([](Ditta& d, RegistrazioneIVA&) {
        d.ctx.Sessione.UltimaStampaGiornale = QDate(2024, 3, 14);
    }) << QList<bool>{} << QStringList{} << QString() << true;
    // A purchase looks at the last print of the purchases register. The case "registro vendite
    // stampato non conta per gli acquisti" sets the sales print to the same date and stays silent.
    QTest::newRow("registro acquisti stampato")
        << Modifica([](Ditta& d, RegistrazioneIVA&) { d.ctx.Sessione.UltimaStampaAcquisti = QDate(2024, 3, 31); })
        << QList<bool>{false}
        << QStringList{QStringLiteral("Il registro I.V.A. acquisti è già stato stampato in via definitiva per la data specificata. "
                                      "Sei sicuro di voler proseguire?")}
        << QStringLiteral("txtDataReg") << false;
    QTest::newRow("registro vendite stampato non conta per gli acquisti")
        << Modifica([](Ditta& d, RegistrazioneIVA&) { d.ctx.Sessione.UltimaStampaVendite = QDate(2024, 3, 31); }) << QList<bool>{}
        << QStringList{} << QString() << true;
    // Moving the supplier's row to the bank account leaves no row marked F. The registration
    // remains valid and no field gets the focus, although the script holds a No.
    QTest::newRow("nessun conto fornitori")
        << Modifica([](Ditta&, RegistrazioneIVA& r) { r.Parti.RigheArticolo[2].idConto = QStringLiteral("001.002.001"); })
        << QList<bool>{false}
        << QStringList{QStringLiteral("Nessuno dei conti specificati è stato definito come conto fornitori: per il corretto "
                                      "funzionamento del programma è necessario che uno dei conti sia definito in questo modo. "
                                      "L'operazione si compie selezionando la casella opportuna nella gestione del piano dei conti.")}
        << QString() << true;
    // The supplier's 122 is split as 100 and 22 over two accounts marked F, so the journal still
    // balances and the number of supplier accounts is the one thing left to remark.
    QTest::newRow("due conti fornitori")
        << Modifica([](Ditta&, RegistrazioneIVA& r) {
               r.Parti.RigheArticolo[2].ImportoAvereEuro = I("100");
               RigaGiornale altra = r.Parti.RigheArticolo[2];
               altra.idConto = QStringLiteral("003.001.002");
               altra.ImportoAvereEuro = I("22");
               r.Parti.RigheArticolo.append(altra);
           })
        << QList<bool>{false}
        << QStringList{QStringLiteral("Più di uno dei conti specificati è stato definito come conto fornitori: per il corretto "
                                      "funzionamento del programma è necessario che uno solo dei conti sia definito in questo "
                                      "modo. L'operazione si compie selezionando la casella opportuna nella gestione del piano dei "
                                      "conti.")}
        << QString() << true;
    // With cost centres switched on the first row, the cost, has to carry one. The message names
    // row 1, as the check goes through the journal from the top.
    QTest::newRow("centro di costo mancante")
        << Modifica([](Ditta& d, RegistrazioneIVA&) { d.ctx.Opzioni.CDC = true; }) << QList<bool>{}
        << QStringList{QStringLiteral("La riga numero 1 è priva del centro di costo. E' necessario introdurre il centro di costo "
                                      "prima di proseguire")}
        << QStringLiteral("grdConti") << false;
    // The first row is in order and the second names a centre that the archive does not hold. The
    // VAT row needs no centre, as the next case shows, but one given there has to exist.
    QTest::newRow("centro di costo non registrato")
        << Modifica([](Ditta& d, RegistrazioneIVA& r) {
               d.ctx.Opzioni.CDC = true;
               r.Parti.RigheArticolo[0].CDC = QStringLiteral("AMM");
               r.Parti.RigheArticolo[1].CDC = QStringLiteral("XYZ");
           })
        << QList<bool>{} << QStringList{QStringLiteral("La riga numero 2 contiene un centro di costo non registrato.")}
        << QStringLiteral("grdConti") << false;
    // The centre on the cost row is enough: the VAT and supplier rows carry none and the
    // registration passes.
    QTest::newRow("centro di costo registrato")
        << Modifica([](Ditta& d, RegistrazioneIVA& r) {
               d.ctx.Opzioni.CDC = true;
               r.Parti.RigheArticolo[0].CDC = QStringLiteral("AMM");
           })
        << QList<bool>{} << QStringList{} << QString() << true;
    // Turns the purchase into a reverse-charge one for the checks and then applies the change of
    // the case. The due date is lowered to 100 first, so that no question about the due dates
    // comes ahead of the message looked for.
    const auto rc = [](std::function<void(Ditta&, RegistrazioneIVA&)> poi) {
        return Modifica([poi](Ditta& d, RegistrazioneIVA& r) {
            r.Parti.RigheIVA[0].idTabIVA = 922;
            r.Parti.ElencoScadenze[0].Importo = I("100");  // the total less the tax, as computed for reverse charge
            poi(d, r);
        });
    };
    // The refusal does not depend on the other data: even complete options do not help while the
    // feature is off.
    QTest::newRow("reverse charge non attivo")
        << rc([](Ditta& d, RegistrazioneIVA&) { d.ctx.Opzioni.ReverseCharge = false; }) << QList<bool>{}
        << QStringList{QStringLiteral("La funzionalità reverse charge non è attivata.") + crlf + crlf
                       + QStringLiteral("Per attivarla selezionate il menu \"Opzioni/Dati azienda\" dal menu principale.")}
        << QStringLiteral("grdIVA") << false;
    const QString incompleti = QStringLiteral("I dati necessari per le registrazioni reverse charge non sono completi.") + crlf + crlf
                               + QStringLiteral("Per completarli selezionate il menu \"Opzioni/Dati azienda\" dal menu principale.");
    // Taking away any one of the three, register, client or description, leads to the same
    // message. A description made of one space counts as missing, just as a blank document number
    // does.
    QTest::newRow("reverse charge senza registro") << rc([](Ditta& d, RegistrazioneIVA&) { d.ctx.Opzioni.RCRegIva = 0; })
                                                   << QList<bool>{} << QStringList{incompleti} << QStringLiteral("grdIVA") << false;
    QTest::newRow("reverse charge senza cliente") << rc([](Ditta& d, RegistrazioneIVA&) { d.ctx.Opzioni.RCidCliFor = 0; })
                                                  << QList<bool>{} << QStringList{incompleti} << QStringLiteral("grdIVA") << false;
    QTest::newRow("reverse charge senza descrizione")
        << rc([](Ditta& d, RegistrazioneIVA&) { d.ctx.Opzioni.RCDescrSenzaIva = QStringLiteral(" "); }) << QList<bool>{}
        << QStringList{incompleti} << QStringLiteral("grdIVA") << false;
    // A second row with an ordinary code makes the purchase mixed. Due dates are turned off so
    // that the doubled VAT rows do not raise a question about them before this check.
    QTest::newRow("reverse charge con due codici")
        << rc([](Ditta&, RegistrazioneIVA& r) {
               RigaIVA altra = r.Parti.RigheIVA[0];
               altra.idTabIVA = 10;
               r.Parti.RigheIVA.append(altra);
               r.Scadenze = false;
           })
        << QList<bool>{}
        << QStringList{QStringLiteral("Non è possibile utilizzare la gestione reverse charge se è presente più di un codice I.V.A.")}
        << QStringLiteral("grdIVA") << false;
    // The total is 122 and the due date 100; for reverse charge that is the right amount, since
    // the supplier is not paid the tax. The next case shows the whole 122 being questioned.
    QTest::newRow("reverse charge: scadenze del totale senza l'IVA")
        << rc([](Ditta&, RegistrazioneIVA&) {})
        << QList<bool>{} << QStringList{} << QString() << true;
    QTest::newRow("reverse charge: scadenze dell'intero totale")
        << rc([](Ditta&, RegistrazioneIVA& r) { r.Parti.ElencoScadenze[0].Importo = I("122"); }) << QList<bool>{false}
        << QStringList{QStringLiteral("La somma degli importi delle scadenze è diversa dall'importo totale. Vuoi proseguire ugualmente?")}
        << QStringLiteral("grdScadenze") << false;
    // The account of the total is needed because the tax is later moved from the supplier's
    // account to the reverse-charge client. Both the remembered account and the template's row are
    // removed, so nothing is left to find it by.
    QTest::newRow("reverse charge senza la riga del totale")
        << rc([](Ditta&, RegistrazioneIVA& r) {
               r.ContoTotale.clear();
               r.Parti.RigheModello.removeIf([](const RigaModello& m) { return m.Tipo == QLatin1String("TOT"); });
           })
        << QList<bool>{}
        << QStringList{QStringLiteral("Per una registrazione in reverse charge è necessario un modello contabile con la riga del "
                                      "totale")}
        << QStringLiteral("cmbModelli") << false;
    QTest::newRow("senza reverse charge la riga del totale non serve")
        << Modifica([](Ditta&, RegistrazioneIVA& r) {
               r.ContoTotale.clear();
               r.Parti.RigheModello.removeIf([](const RigaModello& m) { return m.Tipo == QLatin1String("TOT"); });
           })
        << QList<bool>{} << QStringList{} << QString() << true;
    // On a change the options for reverse charge are not examined, so a stored purchase can still
    // be corrected after the feature was turned off. The due date is set to the whole total to
    // keep that question out of the case.
    QTest::newRow("reverse charge in modifica non si controlla")
        << rc([](Ditta& d, RegistrazioneIVA& r) {
               d.ctx.Opzioni.ReverseCharge = false;
               r.Azione = AzioneRegistrazione::Modifica;
               r.Parti.ElencoScadenze[0].Importo = r.ImportoTotale;
           })
        << QList<bool>{} << QStringList{} << QString() << true;
    // Number 9 is dated 1 March, and number 10 would be dated 1 February. A later number with an
    // earlier date is what the message calls a conflict.
    QTest::newRow("progressivo e data in conflitto")
        << Modifica([](Ditta& d, RegistrazioneIVA& r) {
               d.Esegui(QStringLiteral("INSERT INTO PrimanotaDocumenti (DataRegistrazione, TipoIVA, NRegistroIVA, EsercizioIVA, "
                                       "progrIVA) VALUES ('2024-03-01', 'A', 1, 2024, 9)"));
               r.progrIVA = 10;
               r.DataRegistrazione = QDate(2024, 2, 1);
               r.DataDocumento = QDate(2024, 2, 1);
           })
        << QList<bool>{false}
        << QStringList{QStringLiteral("Il progressivo IVA e la data di questa fattura sono in conflitto tra loro. Sei sicuro di "
                                      "voler proseguire?")}
        << QStringLiteral("txtProgrIVA") << false;
    // The accounts stay while the four amounts of each row, in lire and in euro, go to zero.
    const auto senzaImporti = [](RegistrazioneIVA& r) {
        for (RigaGiornale& g : r.Parti.RigheArticolo)
            g.ImportoDare = g.ImportoDareEuro = g.ImportoAvere = g.ImportoAvereEuro = Importo();
    };
    // Rows with accounts but without amounts count as no journal when the registration has a total
    // of 122.
    QTest::newRow("righe senza importo con un totale")
        << Modifica([=](Ditta&, RegistrazioneIVA& r) { senzaImporti(r); }) << QList<bool>{}
        << QStringList{QStringLiteral("Non sono state memorizzate righe contabili per questa registrazione")}
        << QStringLiteral("grdConti") << false;
    // With a total of zero, accepted by a Yes, rows without amounts are what one would expect, and
    // they pass.
    QTest::newRow("totale zero con righe senza importo dopo la domanda")
        << Modifica([=](Ditta&, RegistrazioneIVA& r) {
               senzaImporti(r);
               r.ImportoTotale = Importo();
               r.Scadenze = false;
           })
        << QList<bool>{true} << QStringList{QStringLiteral("L'importo totale è mancante: sei sicuro di voler proseguire?")}
        << QString() << true;
    // Every question answered Yes comes in the checks' order; trailing empty journal rows are dropped.
    QTest::newRow("ordine delle domande")
        << Modifica([=](Ditta& d, RegistrazioneIVA& r) {
               // The prints are put at the end of the year, the document five days after the
               // registration, and total and taxable amount at zero, so that six doubts arise in
               // one run. The empty script answers Yes to them all, and the list of messages then
               // shows their order.
               d.ctx.Sessione.UltimaStampaGiornale = QDate(2024, 12, 31);
               d.ctx.Sessione.UltimaStampaAcquisti = QDate(2024, 12, 31);
               r.DataDocumento = QDate(2024, 3, 20);
               r.ImportoTotale = Importo();
               r.Parti.RigheIVA[0].Imponibile = Importo();
               RigaGiornale vuota;
               r.Parti.RigheArticolo << vuota << vuota;
           })
        << QList<bool>{}
        << QStringList{docSuccessivo, QStringLiteral("L'importo totale è mancante: sei sicuro di voler proseguire?"),
                       QStringLiteral("La somma degli importi delle scadenze è diversa dall'importo totale. Vuoi proseguire "
                                      "ugualmente?"),
                       QStringLiteral("Nella riga n. 1 manca l'imponibile: sei sicuro di voler proseguire?"),
                       QStringLiteral("Il libro giornale è già stato stampato in via definitiva per la data specificata. Sei sicuro "
                                      "di voler proseguire?"),
                       QStringLiteral("Il registro I.V.A. acquisti è già stato stampato in via definitiva per la data specificata. "
                                      "Sei sicuro di voler proseguire?")}
        << QString() << true;
    // Values no box lets through, handed over by another caller.
    const QString registroMancante = QStringLiteral("Numero registro I.V.A. mancante");
    // These texts are shared by the cases below, whose values could not come from the entry
    // window's own boxes but can arrive through the class.
    const QString progressivoErrato = QStringLiteral("Progressivo I.V.A. non corretto");
    const QString parteInesistente = QStringLiteral("Cliente/fornitore non registrato");
    // Register 0 and negative registers get the same message as an empty one: whatever is below 1
    // is treated as not given.
    QTest::newRow("registro 0") << Modifica([](Ditta&, RegistrazioneIVA& r) { r.NRegistroIVA = qint16(0); }) << QList<bool>{}
                                << QStringList{registroMancante} << QStringLiteral("txtNRegistroIVA") << false;
    QTest::newRow("registro negativo") << Modifica([](Ditta&, RegistrazioneIVA& r) { r.NRegistroIVA = qint16(-1); })
                                       << QList<bool>{} << QStringList{registroMancante} << QStringLiteral("txtNRegistroIVA") << false;
    QTest::newRow("progressivo 0") << Modifica([](Ditta&, RegistrazioneIVA& r) { r.progrIVA = 0; }) << QList<bool>{}
                                   << QStringList{progressivoErrato} << QStringLiteral("txtProgrIVA") << false;
    QTest::newRow("progressivo negativo") << Modifica([](Ditta&, RegistrazioneIVA& r) { r.progrIVA = -3; }) << QList<bool>{}
                                          << QStringList{progressivoErrato} << QStringLiteral("txtProgrIVA") << false;
    // The smallest 32-bit integer, written as a subtraction because 2147483648 does not fit an int
    // and so cannot simply be negated in source. It is refused on a change too, although other
    // checks on the progressive differ between adding and changing.
    QTest::newRow("progressivo negativo in modifica")
        << Modifica([](Ditta&, RegistrazioneIVA& r) {
               r.Azione = AzioneRegistrazione::Modifica;
               r.progrIVA = -2147483647 - 1;
           })
        << QList<bool>{} << QStringList{progressivoErrato} << QStringLiteral("txtProgrIVA") << false;
    // The counter already stands at the largest 32-bit integer. The purchase is built anew
    // afterwards, because the one handed in was given its progressive before the counter existed.
    QTest::newRow("numerazione esaurita")
        << Modifica([](Ditta& d, RegistrazioneIVA& r) {
               d.Esegui(QStringLiteral("INSERT INTO ProgrDocumenti (Anno, TipoDocumento, Progressivo) VALUES (2024, 'IVA_ACQ', "
                                       "2147483647)"));
               r = d.Acquisto();
           })
        << QList<bool>{} << QStringList{QStringLiteral("Numerazione esaurita: il numero successivo supera il massimo consentito")}
        << QStringLiteral("txtProgrIVA") << false;
    // One below the maximum still leaves one number to give, 2147483647, and it is a valid
    // progressive.
    QTest::newRow("ultimo numero della numerazione")
        << Modifica([](Ditta& d, RegistrazioneIVA& r) {
               d.Esegui(QStringLiteral("INSERT INTO ProgrDocumenti (Anno, TipoDocumento, Progressivo) VALUES (2024, 'IVA_ACQ', "
                                       "2147483646)"));
               r = d.Acquisto();
           })
        << QList<bool>{} << QStringList{} << QString() << true;
    QTest::newRow("fornitore inesistente") << Modifica([](Ditta&, RegistrazioneIVA& r) { r.IdCliForDocumento = 987654; })
                                           << QList<bool>{} << QStringList{parteInesistente} << QStringLiteral("txtCliFor")
                                           << false;
    // An id of 0 is looked up and not found, whereas -1 means that no party was chosen; hence "not
    // registered" here and "missing" in the earlier case.
    QTest::newRow("fornitore 0") << Modifica([](Ditta&, RegistrazioneIVA& r) { r.IdCliForDocumento = 0; }) << QList<bool>{}
                                 << QStringList{parteInesistente} << QStringLiteral("txtCliFor") << false;
    // Takings need no party, but one that is given has to exist.
    QTest::newRow("corrispettivi di una parte inesistente")
        << Modifica([](Ditta& d, RegistrazioneIVA& r) {
               r.TipoIVA = QStringLiteral("C");
               r.ProponiProgressivo(d.ctx);
               r.DataDocumento.reset();
               r.IdCliForDocumento = 987654;
           })
        << QList<bool>{} << QStringList{parteInesistente} << QStringLiteral("txtCliFor") << false;
    QTest::newRow("noleggio di due lettere")
        << Modifica([](Ditta&, RegistrazioneIVA& r) { r.NoleggioLeasing = QStringLiteral("AB"); }) << QList<bool>{}
        << QStringList{QStringLiteral("Il campo \"Noleggio/Leasing\" è troppo lungo: sono ammessi al massimo 1 carattere")}
        << QStringLiteral("cmbNoleggioLeasing") << false;
    // An addition by another program names its own origin, limited to 2 characters. There is no
    // field for it in the window, so the refusal gives no focus.
    QTest::newRow("origine di tre lettere")
        << Modifica([](Ditta&, RegistrazioneIVA& r) {
               r.Azione = AzioneRegistrazione::AggiuntaEsterna;
               r.CreatoDa = QStringLiteral("F__");
           })
        << QList<bool>{} << QStringList{QStringLiteral("Il campo \"CreatoDa\" è troppo lungo: sono ammessi al massimo 2 caratteri")}
        << QString() << false;
    // Two refusals are reported and a third doubt is not: the missing supplier stops the field
    // checks, which leaves the zero total unmentioned, and the unbalanced journal is added at the
    // end.
    QTest::newRow("sbilancio dopo un rifiuto dei campi")
        << Modifica([=](Ditta&, RegistrazioneIVA& r) {
               r.IdCliForDocumento = -1;
               r.ImportoTotale = Importo();
               sbilancia(r);
           })
        << QList<bool>{} << QStringList{QStringLiteral("Fornitore mancante"), sbilancio} << QStringLiteral("grdConti") << false;
}

void TestRegistrazioneIVA::validazione()
{
    QFETCH(Modifica, modifica);
    QFETCH(QList<bool>, risposte);
    QFETCH(QStringList, messaggi);
    QFETCH(QString, campo);
    QFETCH(bool, valido);

    // The firm and the purchase are valid at this point, and the change of the case is applied to
    // both, since some cases alter options or rows in the archive and not the registration.
    Ditta d;
    RegistrazioneIVA r = d.Acquisto();
    modifica(d, r);
    DomandeScritte domande(risposte);
    const Esiti e = r.Valida(d.ctx, domande);
    QStringList visti = e.Messaggi();
    // Notices are long; compare their beginning.
    for (int i = 0; i < visti.size() && i < messaggi.size(); ++i)
        if (messaggi.at(i).size() < visti.at(i).size() && visti.at(i).startsWith(messaggi.at(i)))
            visti[i] = messaggi.at(i);
    // The lists have to match in number and order. A check that asks once too often, or in another
    // place, fails here even when the outcome is right.
    QCOMPARE(visti, messaggi);
    QCOMPARE(e.Valido(), valido);
    QCOMPARE(e.CampoFuoco(), campo);
    // The variants handled here are not credit notes, so no earlier due date may have been chosen
    // for reduction.
    QCOMPARE(r.ScadenzaDaRidurre, -1);
}

void TestRegistrazioneIVA::notaAccreditoRiduceScadenza()
{
    Ditta d;
    // The invoice that the note will meet: total and due date are set to 120 together, so that
    // they agree and give round figures for the reduction to 70.
    RegistrazioneIVA fattura = d.Registrazione(d.modelloVendite, d.cliente, I("100"));
    fattura.NDocumento = QString::number(fattura.progrIVA);
    fattura.Parti.ElencoScadenze[0].Importo = fattura.ImportoTotale = I("120");
    QVERIFY(!d.Salva(fattura).Rifiuto);

    RegistrazioneIVA nota = d.Registrazione(d.modelloVendite, d.cliente, I("50"));
    // The flag makes this a credit note; the template behind it is the ordinary sale. It has no
    // due date of its own, so its 50 can go only on the invoice's due date.
    nota.NotaAccredito = true;
    nota.Scadenze = false;
    nota.Parti.ElencoScadenze.clear();
    nota.ImportoTotale = I("50");
    // The note's parts are set by hand to add up everywhere: 41 + 9 = 50 in the VAT row, 50 in
    // Dare against 41 and 9 in Avere in the journal.
    nota.Parti.RigheIVA[0].Imponibile = I("41");
    nota.Parti.RigheIVA[0].ImportoIVA = I("9");
    nota.Parti.RigheArticolo[0].ImportoDareEuro = I("50");
    nota.Parti.RigheArticolo[1].ImportoAvereEuro = I("41");
    nota.Parti.RigheArticolo[2].ImportoAvereEuro = I("9");
    nota.NDocumento = QString::number(nota.progrIVA);
    DomandeScritte si;
    const Esiti e = nota.Valida(d.ctx, si);
    QVERIFY2(e.Valido(), qPrintable(e.Messaggi().join(QLatin1Char('|'))));
    QCOMPARE(si.chieste.size(), 1);
    // The amounts before and after appear in the question: 120,00 less 50,00 is 70,00.
    QVERIFY(si.chieste.first().contains(QStringLiteral("da euro 120,00\r\na euro 70,00?")));
    // After a Yes, Valida leaves the id of the due date in the registration; Scrivi uses it for
    // the reduction. The invoice knows that id because saving it filled in the ids of its due
    // dates.
    QCOMPARE(nota.ScadenzaDaRidurre, fattura.Parti.ElencoScadenze[0].idMovimento);
    RegistrazioneScritta scritta;
    QVERIFY(modErroriCondivisione::EseguiSenzaDomande(d.c(), [&](Scrittura& s) { scritta = nota.Scrivi(s, d.ctx); }));
    // The reduction happens in the same unit as the note's own rows, so both are stored or neither
    // is.
    QCOMPARE(Importo::DaDb(d.Valore(QStringLiteral("SELECT Importo FROM PrimanotaMovimenti WHERE idPrimanota = ?"),
                                    {*fattura.idPrimanota})),
             I("70"));

    // Answered No, or with nothing to propose, the note still passes.
    RegistrazioneIVA seconda = nota;
    // The copy is turned back into an addition with a new progressive and a matching number, so
    // that the question about the due date is the one left to answer.
    seconda.Azione = AzioneRegistrazione::Aggiunta;
    seconda.progrIVA = seconda.ProssimoProgressivo(d.ctx);
    seconda.NDocumento = QString::number(seconda.progrIVA);
    DomandeScritte no({false});
    const Esiti e2 = seconda.Valida(d.ctx, no);
    QVERIFY(e2.Valido());
    // No leaves no due date marked. The mark copied from the first note is replaced, so the second
    // one would not reduce anything when written.
    QCOMPARE(seconda.ScadenzaDaRidurre, -1);
}

void TestRegistrazioneIVA::notaAccreditoContataUnaVolta_data()
{
    // A sale or purchase of 466,12 (368,29 at 10 % and 50,00 at 22 %) on one due date, then a
    // credit note of 405,12 (368,29 at 10 %): the party's account holds 466,12 - 405,12 = 61,00
    // whatever the answer.
    QTest::addColumn<bool>("vendita");
    QTest::addColumn<bool>("conScadenze");
    QTest::addColumn<bool>("si");
    QTest::addColumn<QString>("scadenzaFattura");
    QTest::addColumn<QString>("aperte");
    for (const bool vendita : {true, false}) {
        const char* genere = vendita ? "vendita" : "acquisto";
        // With Yes the invoice's due date falls to 61,00 and the note's is settled. With No the
        // invoice stays at 466,12 and the note's own 405,12 remains open against it, which leaves
        // 61,00 open as well.
        QTest::addRow("%s, nota con scadenze, Sì", genere) << vendita << true << true << "61" << "61";
        QTest::addRow("%s, nota con scadenze, No", genere) << vendita << true << false << "466,12" << "61";
        QTest::addRow("%s, nota senza scadenze, Sì", genere) << vendita << false << true << "61" << "61";
        // Declined, and no due date of its own: left to the user, as the notice says.
        QTest::addRow("%s, nota senza scadenze, No", genere) << vendita << false << false << "466,12" << "466,12";
    }
}

// A credit note whose amount goes onto the earlier due date keeps none open for it: the party's
// open due dates and its account agree, the earlier due date is reduced once, also when the
// note is saved again.
void TestRegistrazioneIVA::notaAccreditoContataUnaVolta()
{
    QFETCH(bool, vendita);
    QFETCH(bool, conScadenze);
    QFETCH(bool, si);
    QFETCH(QString, scadenzaFattura);
    QFETCH(QString, aperte);
    using namespace notasullascadenza;
    DittaGiornale d(false);
    const Genere genere = vendita ? Genere::Vendita : Genere::Acquisto;
    const Genere genereNota = vendita ? Genere::NotaVendita : Genere::NotaAcquisto;
    const qint32 parte = vendita ? d.cliente : d.fornitore;
    // The template is changed before the note is built, because the flag is read when the template
    // is applied.
    if (!conScadenze)
        d.Esegui(QStringLiteral("UPDATE ModelliTestata SET Scadenze = 'N' WHERE idModello = ?"), {d.ModelloDi(genereNota)});
    // The second VAT row brings the invoice to 368,29 + 36,83 + 50,00 + 11,00 = 466,12, more than
    // the note, so the reduction leaves something on the due date.
    RegistrazioneIVA fattura = d.Nuova(genere, true);
    d.SalvaPredefinite(fattura);
    QCOMPARE(fattura.Parti.ElencoScadenze.size(), 1);
    const qint32 idScadenza = fattura.Parti.ElencoScadenze.first().idMovimento;
    QCOMPARE(ImportoScadenza(d.c(), idScadenza), I("466,12"));

    RegistrazioneIVA nota = d.Nuova(genereNota, false);
    QVERIFY(nota.NotaAccredito);
    QCOMPARE(nota.Scadenze, conScadenze);
    QCOMPARE(nota.ImportoTotale, I("405,12"));
    // A note without due dates is given an empty list explicitly, in keeping with its flag.
    if (!nota.Scadenze)
        nota.Parti.ElencoScadenze.clear();
    Risposta risposta(si);
    const Esiti e = nota.Valida(d.ctx, risposta);
    QVERIFY2(e.Valido(), qPrintable(e.Messaggi().join(QLatin1Char('|'))));
    // The one question is the one about the due date, whichever way it is answered.
    QCOMPARE(risposta.chiesta, 1);
    RegistrazioneScritta scritta;
    QVERIFY(modErroriCondivisione::EseguiSenzaDomande(d.c(), [&](Scrittura& s) { scritta = nota.Scrivi(s, d.ctx); }));
    QVERIFY(!scritta.Rifiuto);
    // The note takes on its stored ids here; the checks below look up its rows by idPrimanota.
    nota.Applica(d.ctx, scritta);

    // What the party is owed or owes: a client's account in Dare, a supplier's in Avere.
    const Importo conto = I("466,12") - I("405,12");
    // A client's balance is in Dare and positive, a supplier's in Avere and negative, while the
    // amount is 61,00 for both.
    const Importo saldo = vendita ? conto : -conto;
    // The same three comparisons run after the first save and after the second. QCOMPARE returns
    // from the function it stands in, here the lambda, so the test itself does not stop when one
    // of them fails.
    const auto controlla = [&] {
        QCOMPARE(ImportoScadenza(d.c(), idScadenza), I(qPrintable(scadenzaFattura)));
        QCOMPARE(SaldoConto(d.c(), parte, DittaGiornale::ContoParte(genere)), saldo);
        QCOMPARE(ScadenzeAperte(d.c(), parte), I(qPrintable(aperte)));
        // The note keeps its due date, settled or open, with no payment article.
        QCOMPARE(d.Conta(QStringLiteral("PrimanotaMovimenti"), QStringLiteral("idPrimanota = ?"), {*nota.idPrimanota}),
                 conScadenze ? 1 : 0);
        QCOMPARE(d.Conta(QStringLiteral("GiornaleTestata"), QStringLiteral("idPrimanota = ? AND Tipo = 'M'"), {*nota.idPrimanota}), 0);
        // After a Yes the note's due date counts as settled although no payment article exists for
        // it, and the registration is marked S. After a No it stays open, marked N.
        if (conScadenze)
            QCOMPARE(d.Valore(QStringLiteral("SELECT Saldato FROM PrimanotaDocumenti WHERE idPrimanota = ?"), {*nota.idPrimanota})
                         .toString(),
                     si ? QStringLiteral("S") : QStringLiteral("N"));
    };
    controlla();
    // A failure inside the lambda is caught here; without this the second half would run on a
    // wrong state and hide the first cause.
    if (QTest::currentTestFailed())
        return;
    // Saved again from the registrations window: nothing asked about the earlier due date,
    // nothing reduced or opened again.
    RegistrazioneIVA letta = *RegistrazioneIVA::Leggi(d.ctx, *nota.idPrimanota);
    // The answer would be Yes again if the question came. It must not come, or the invoice's due
    // date would be lowered a second time, from 61,00 by another 405,12.
    Risposta ancora(true);
    const Esiti e2 = letta.Valida(d.ctx, ancora);
    QVERIFY2(e2.Valido(), qPrintable(e2.Messaggi().join(QLatin1Char('|'))));
    QCOMPARE(ancora.chiesta, 0);
    QVERIFY(modErroriCondivisione::EseguiSenzaDomande(d.c(), [&](Scrittura& s) { scritta = letta.Scrivi(s, d.ctx); }));
    QVERIFY(!scritta.Rifiuto);
    controlla();
}

void TestRegistrazioneIVA::scadenzaRidottaDaUnaNota_data()
{
    // A sale or purchase of 466,12 (368,29 + 36,83 at 10 %, 50,00 + 11,00 at 22 %) on one due
    // date, which a credit note of 405,12 (368,29 + 36,83) answered Yes brought to 61,00.
    QTest::addColumn<bool>("vendita");
    QTest::addColumn<bool>("nota");         // false: the due date stored as 61,00 with no credit note
    QTest::addColumn<bool>("descrizione");  // the description changed
    QTest::addColumn<QString>("scadenza");  // the due date typed again; empty: as read
    QTest::addColumn<bool>("chiesta");
    for (const bool vendita : {true, false}) {
        // For each kind of party the same five situations run. A due date at 61,00 explained by
        // the note or put back to 466,12 passes in silence; 60,00, or 61,00 without a note, does
        // not.
        const char* genere = vendita ? "vendita" : "acquisto";
        QTest::addRow("%s, invariata", genere) << vendita << true << false << QString() << false;
        QTest::addRow("%s, descrizione cambiata", genere) << vendita << true << true << QString() << false;
        // What a new registration of this total would hold.
        QTest::addRow("%s, scadenza dell'intero totale", genere) << vendita << true << false << QStringLiteral("466,12") << false;
        QTest::addRow("%s, scadenza sbagliata", genere) << vendita << true << true << QStringLiteral("60") << true;
        // Short of the total with no credit note of the party: asked as before.
        QTest::addRow("%s, scadenza minore senza nota", genere) << vendita << false << true << QString() << true;
    }
}

// A registration whose due date a credit note reduced is saved again as it was stored, its
// description changed or not, with nothing asked; a due date typed to another sum still asks.
void TestRegistrazioneIVA::scadenzaRidottaDaUnaNota()
{
    QFETCH(bool, vendita);
    QFETCH(bool, nota);
    QFETCH(bool, descrizione);
    QFETCH(QString, scadenza);
    QFETCH(bool, chiesta);
    using namespace notasullascadenza;
    DittaGiornale d(false);
    RegistrazioneIVA fattura = d.Nuova(vendita ? Genere::Vendita : Genere::Acquisto, true);
    // The invoice itself is saved without a question, so what is asked later comes from the
    // reduced due date.
    QCOMPARE(d.SalvaPredefinite(fattura), QStringList());
    const qint32 idScadenza = fattura.Parti.ElencoScadenze.first().idMovimento;
    const Importo ridotta = I("466,12") - I("405,12");
    RegistrazioneScritta scritta;
    if (nota) {
        // The note goes through the real path, Valida with a Yes and then Scrivi, so that whatever
        // a reduction leaves in the archive is there for the later checks to find.
        RegistrazioneIVA n = d.Nuova(vendita ? Genere::NotaVendita : Genere::NotaAcquisto, false);
        QCOMPARE(n.ImportoTotale, I("405,12"));
        Risposta si(true);
        QVERIFY(n.Valida(d.ctx, si).Valido());
        QCOMPARE(si.chiesta, 1);
        QVERIFY(modErroriCondivisione::EseguiSenzaDomande(d.c(), [&](Scrittura& s) { scritta = n.Scrivi(s, d.ctx); }));
        QVERIFY(!scritta.Rifiuto);
    } else {
        // Writes the same 61,00 straight into the table. The amounts in the archive are equal in
        // both branches, and only the presence of the note can make the checks behave differently.
        d.Esegui(QStringLiteral("UPDATE PrimanotaMovimenti SET Importo = ? WHERE idMovimento = ?"), {ridotta.PerDb(), idScadenza});
    }
    QCOMPARE(ImportoScadenza(d.c(), idScadenza), ridotta);

    // Read from the archive, the registration has a total of 466,12 and a due date of 61,00, which
    // taken alone would look like a mistake.
    RegistrazioneIVA letta = *RegistrazioneIVA::Leggi(d.ctx, *fattura.idPrimanota);
    QCOMPARE(letta.ImportoTotale, I("466,12"));
    // As the window takes a description typed: its article is written again.
    if (descrizione) {
        letta.Descrizione = QStringLiteral("Corretta");
        letta.ArticoloModificato = true;
    }
    if (!scadenza.isEmpty())
        letta.Parti.ElencoScadenze[0].Importo = I(qPrintable(scadenza));
    const QString domanda =
        QStringLiteral("La somma degli importi delle scadenze è diversa dall'importo totale. Vuoi proseguire ugualmente?");
    // For this question the default button is No, so if it were asked without need the save would
    // be stopped.
    DomandeInvio invio;
    const Esiti e = letta.Valida(d.ctx, invio);
    // Where the question is due it has to be the one question, and the stored due date stays at
    // 61,00 since the test ends before any write.
    if (chiesta) {
        // Enter answers No: nothing is saved.
        QCOMPARE(invio.chieste, QStringList{domanda});
        QVERIFY(!e.Valido());
        QCOMPARE(ImportoScadenza(d.c(), idScadenza), ridotta);
        return;
    }
    QVERIFY2(e.Valido(), qPrintable(e.Messaggi().join(QLatin1Char('|'))));
    QCOMPARE(invio.chieste, QStringList());
    QVERIFY(modErroriCondivisione::EseguiSenzaDomande(d.c(), [&](Scrittura& s) { scritta = letta.Scrivi(s, d.ctx); }));
    QVERIFY(!scritta.Rifiuto);
    letta.Applica(d.ctx, scritta);
    // Saving writes the due date as it was read or as it was typed. It is not brought back to the
    // invoice's total by itself.
    QCOMPARE(ImportoScadenza(d.c(), idScadenza), scadenza.isEmpty() ? ridotta : I(qPrintable(scadenza)));
    QCOMPARE(d.Valore(QStringLiteral("SELECT Descrizione FROM GiornaleTestata WHERE idPrimanota = ? AND Tipo = 'D'"),
                      {*fattura.idPrimanota})
                 .toString(),
             descrizione ? QStringLiteral("Corretta") : fattura.Descrizione);
    // Read again, it asks nothing either.
    RegistrazioneIVA ancora = *RegistrazioneIVA::Leggi(d.ctx, *fattura.idPrimanota);
    // A second reading proves that the save left the data in a state which the checks accept
    // again, not merely once.
    DomandeInvio ancoraInvio;
    QVERIFY(ancora.Valida(d.ctx, ancoraInvio).Valido());
    QCOMPARE(ancoraInvio.chieste, QStringList());
}

void TestRegistrazioneIVA::contatore_data()
{
    // The registration saved has progressive 7, and the counter ends at the larger of 7 and what
    // it held: 9 stays, 5 rises to 7, a missing one is created at 7.
    QTest::addColumn<QVariant>("prima");
    QTest::addColumn<int>("dopo");
    QTest::newRow("contatore sopra") << QVariant(9) << 9;
    QTest::newRow("contatore sotto") << QVariant(5) << 7;
    QTest::newRow("contatore mancante") << QVariant() << 7;
}

void TestRegistrazioneIVA::contatore()
{
    QFETCH(QVariant, prima);
    QFETCH(int, dopo);
    Ditta d;
    // A null variant stands for a firm whose counter has no row yet; the insert is then left out.
    if (!prima.isNull())
        d.Esegui(QStringLiteral("INSERT INTO ProgrDocumenti (Anno, TipoDocumento, Progressivo) VALUES (2024, 'IVA_ACQ2', ?)"), {prima});
    RegistrazioneIVA r = d.Acquisto();
    // Register 2 has a counter of its own, IVA_ACQ2. Setting register and number after the
    // purchase was built makes 7 a number chosen by hand.
    r.NRegistroIVA = qint16(2);
    r.progrIVA = 7;
    QVERIFY(!d.Salva(r).Rifiuto);
    QCOMPARE(d.Contatore(2024, QStringLiteral("IVA_ACQ2")).toInt(), dopo);
    // The counter of register 1 is not created as a side effect, although the purchase was first
    // proposed a number from there.
    QVERIFY(d.Contatore(2024, QStringLiteral("IVA_ACQ")).isNull());
    // Joining the columns in one text checks number, register, VAT year and origin at once. The
    // origin P_ is the one given to registrations added in the ordinary way.
    QCOMPARE(d.Valore(QStringLiteral("SELECT progrIVA || '/' || NRegistroIVA || '/' || EsercizioIVA || '/' || CreatoDa FROM "
                                     "PrimanotaDocumenti WHERE idPrimanota = ?"),
                      {*r.idPrimanota})
                 .toString(),
             QStringLiteral("7/2/2024/P_"));
    // A change never moves the counter.
    r.progrIVA = 8;
    r.DatiModificati = true;
    QVERIFY(!d.Salva(r).Rifiuto);
    // The registration now has number 8 and the counter still shows 7 or 9, according to the case.
    QCOMPARE(d.Contatore(2024, QStringLiteral("IVA_ACQ2")).toInt(), dopo);
}

void TestRegistrazioneIVA::modificataDaAltroUtente()
{
    Ditta d;
    RegistrazioneIVA r = d.Acquisto();
    QVERIFY(!d.Salva(r).Rifiuto);
    // `mia` is read before the other user saves, so it holds the state of the row as it was then.
    // That is what the write compares against.
    RegistrazioneIVA mia = *RegistrazioneIVA::Leggi(d.ctx, *r.idPrimanota);

    // Another user saves the same registration meanwhile.
    RegistrazioneIVA sua = *RegistrazioneIVA::Leggi(d.ctx, *r.idPrimanota);
    // Marking the data as modified makes the save write the document row, without which the other
    // copy would have nothing to notice.
    sua.DatiModificati = true;
    sua.Descrizione = QStringLiteral("Cambiata da un altro");
    QVERIFY(!d.Salva(sua).Rifiuto);

    const auto prima = d.Istantanea();
    // Description, data and a due date are changed together, so a write that stopped halfway would
    // show in more than one table.
    mia.Descrizione = QStringLiteral("Mia");
    mia.ArticoloModificato = mia.DatiModificati = true;
    mia.Parti.ElencoScadenze[0].DataMovimento = QDate(2024, 4, 1);
    RegistrazioneScritta scritta;
    // Valida is skipped and the unit run directly: the conflict has to be found by Scrivi itself,
    // at the moment of writing.
    const bool committed = modErroriCondivisione::EseguiSenzaDomande(d.c(), [&](Scrittura& s) { scritta = mia.Scrivi(s, d.ctx); });
    QVERIFY(!committed);
    // The refusal is an ordinary result with a text for the user, unlike the deleted row of the
    // next test, which arrives as an exception.
    QCOMPARE(scritta.Rifiuto.value_or(QString()),
             QStringLiteral("Questi stessi dati sono stati appena modificati da un altro utente. E' impossibile registrare le "
                            "modifiche."));
    QCOMPARE(d.Istantanea(), prima);
}

void TestRegistrazioneIVA::eliminataDaAltroUtente()
{
    Ditta d;
    RegistrazioneIVA r = d.Acquisto();
    QVERIFY(!d.Salva(r).Rifiuto);
    RegistrazioneIVA mia = *RegistrazioneIVA::Leggi(d.ctx, *r.idPrimanota);
    // A second connection to the firm's file deletes the registration while the first still holds
    // it in memory.
    db::Connessione altra(QDir::current().filePath(QStringLiteral("Brevix.mdb")));
    QVERIFY(modErroriCondivisione::EseguiSenzaDomande(altra, [&](Scrittura& s) { RegistrazioneIVA::Elimina(s, *r.idPrimanota); }));
    const auto prima = d.Istantanea();
    // 0 stands for "nothing thrown", so the comparison below fails if the write goes through
    // without an error.
    int numero = 0;
    try {
        modErroriCondivisione::EseguiSenzaDomande(d.c(), [&](Scrittura& s) { mia.Scrivi(s, d.ctx); });
    } catch (const db::ErroreDb& e) {
        numero = e.numero();
    }
    // The number tells a deleted row apart from a changed one. The snapshot then proves that the
    // attempt did not bring the registration back.
    QCOMPARE(numero, int(db::ErrRecordEliminato));
    QCOMPARE(d.Istantanea(), prima);
}

void TestRegistrazioneIVA::pagamentiNonCorrispondenti()
{
    Ditta d;
    RegistrazioneIVA r = d.Acquisto();
    // A payment article for a link no due date has.
    TestataGiornale t;
    // The article is placed in the cache directly and not through PagaScadenza, which would have
    // tied it to a due date. That is how the mismatch comes about.
    t.Link = 9;
    t.Tipo = QStringLiteral("M");
    t.DataArticolo = t.DataCompetenza = QDate(2024, 3, 20);
    t.ImportoEuro = I("122");
    modMovimentiGiornale::MemorizzaMovimentoGiornale(r.Parti.CacheMovimentiGiornale, t, {});
    const auto prima = d.Istantanea();
    RegistrazioneScritta scritta;
    // The registration is otherwise valid and new. It is refused as a whole, so neither the
    // document nor the loose article is stored.
    QVERIFY(!modErroriCondivisione::EseguiSenzaDomande(d.c(), [&](Scrittura& s) { scritta = r.Scrivi(s, d.ctx); }));
    QVERIFY(scritta.Rifiuto.has_value());
    QVERIFY(!scritta.Rifiuto->isEmpty());
    QCOMPARE(d.Istantanea(), prima);
}

void TestRegistrazioneIVA::reverseCharge_data()
{
    QTest::addColumn<bool>("notaAccredito");
    QTest::newRow("fattura") << false;
    QTest::newRow("nota di accredito") << true;
}

void TestRegistrazioneIVA::reverseCharge()
{
    QFETCH(bool, notaAccredito);
    Ditta d;
    // The sales counter of register 2 starts at 4, so the sale written by the purchase has to take
    // 5. The number thus shows that the counter was used.
    d.Esegui(QStringLiteral("INSERT INTO ProgrDocumenti (Anno, TipoDocumento, Progressivo) VALUES (2024, 'IVA_VEND2', 4)"));
    // 1.000 at 22 % in reverse charge: tax 220, total 1.220, of which the supplier is paid 1.000.
    RegistrazioneIVA r = d.Registrazione(d.modelloAcquisti, d.fornitore, I("1000"), 922);
    // The flag is set after the journal was built from the purchase template, so the purchase's
    // own rows are not turned round; the test looks at the sale, which has to be.
    r.NotaAccredito = notaAccredito;
    QVERIFY(r.ReverseCharge(d.ctx));
    // The due date is the total less the tax the firm pays itself.
    QCOMPARE(r.Parti.ElencoScadenze.size(), 1);
    QCOMPARE(r.Parti.ElencoScadenze[0].Importo, I("1000"));
    const RegistrazioneScritta scritta = d.Salva(r);
    QVERIFY(!scritta.Rifiuto);
    // The id of the sale comes back in the result of the write, and the rest of the test reads the
    // sale by it.
    QVERIFY(scritta.idVenditaReverseCharge.has_value());
    const qint32 v = *scritta.idVenditaReverseCharge;

    const QList<QVariantList> vendita =
        d.c().Righe(QStringLiteral("SELECT DataRegistrazione, DataDocumento, progrIVA, NRegistroIVA, NDocumento, EsercizioIVA, "
                                   "IdClifor, ImportoTotale, TipoIVA, Scadenze, NotaAccredito, Saldato, CreatoDa "
                                   "FROM PrimanotaDocumenti WHERE idPrimanota = ?"),
                    {v});
    QCOMPARE(vendita.size(), 1);
    // The sale repeats the purchase's dates, document number and credit-note flag, but has its own
    // progressive, register and client. It is settled from the start, because its collection is
    // written along with it.
    QCOMPARE(vendita.first(), (QVariantList{QStringLiteral("2024-03-15"), QStringLiteral("2024-03-15"), 5, 2, r.NDocumento, 2024,
                                            d.clienteRC, I("1220").PerDb(), QStringLiteral("V"), QStringLiteral("S"),
                                            notaAccredito ? QStringLiteral("S") : QStringLiteral("N"), QStringLiteral("S"),
                                            QStringLiteral("P_")}));
    QCOMPARE(d.Contatore(2024, QStringLiteral("IVA_VEND2")).toInt(), 5);
    // Its one due date holds the taxable amount, 1.000, and is collected on the registration's own
    // date. The link 1 ties it to the collection article.
    QCOMPARE(d.c().Righe(QStringLiteral("SELECT DataScadenza, Importo, DataMovimento, LinkGiornaleTestata FROM PrimanotaMovimenti "
                                        "WHERE idPrimanota = ?"),
                         {v}),
             (QList<QVariantList>{{QStringLiteral("2024-03-15"), I("1000").PerDb(), QStringLiteral("2024-03-15"), 1}}));
    // The VAT row is a copy with the same code and figures, moved to register 2, so the tax
    // appears once as deducted and once as due.
    QCOMPARE(d.c().Righe(QStringLiteral("SELECT idTabIVA, Imponibile, ImportoIVA, NRegistroIVA FROM PrimanotaIVA WHERE idPrimanota = ?"),
                         {v}),
             (QList<QVariantList>{{922, I("1000").PerDb(), I("220").PerDb(), 2}}));

    // The three articles: their rows as account, debit, credit, party.
    const auto righe = [&](const QString& dove, const QVariantList& valori) {
        // Collects an article's header followed by its rows. The header's id is used to fetch the
        // rows but left out of the result, as its value is not known beforehand.
        QList<QVariantList> tutte;
        for (const QVariantList& t : d.c().Righe(QStringLiteral("SELECT idTestata, Tipo, Descrizione, ImportoEuro FROM GiornaleTestata "
                                                                "WHERE ") + dove,
                                                 valori)) {
            tutte << QVariantList{t.at(1), t.at(2), t.at(3)};
            for (const QVariantList& riga : d.c().Righe(QStringLiteral("SELECT idConto, ImportoDareEuro, ImportoAvereEuro, "
                                                                       "COALESCE(IdClifor, 0), "
                                                                       "ImportoDare + ImportoAvere FROM GiornaleRighe WHERE idTestata = ? "
                                                                       "ORDER BY NumeroRiga"),
                                                        {t.at(0)}))
                tutte << riga;
        }
        return tutte;
    };
    // The lire columns of a euro year hold zero; this last value in each expected row checks it.
    const QVariant z = I("0").PerDb();
    // Expected rows are written for an invoice and have their sides exchanged for a credit note,
    // so one table of expectations serves both cases.
    const auto riga = [&](const char* conto, const char* dare, const char* avere, const QVariant& parte = 0) {
        QVariant dd = I(dare).PerDb(), aa = I(avere).PerDb();
        if (notaAccredito)
            std::swap(dd, aa);
        return QVariantList{QString::fromLatin1(conto), dd, aa, parte, z};
    };
    // In the sale the client owes 1.220, against 220 of VAT and 1.000 on the transit account. The
    // collection then clears the transit account and takes 1.000 off the client, who is left with
    // the 220 of tax.
    QCOMPARE(righe(QStringLiteral("idPrimanota = ? ORDER BY Tipo"), {v}),
             (QList<QVariantList>{{QStringLiteral("D"), QStringLiteral("Autofattura reverse charge"), I("1220").PerDb()},
                                  riga("002.001.002", "1220", "0"),
                                  riga("004.002.001", "0", "220"),
                                  riga("007.001.001", "0", "1000"),
                                  {QStringLiteral("M"), QStringLiteral("Incasso autofattura"), I("1000").PerDb()},
                                  riga("007.001.001", "1000", "0"),
                                  riga("002.001.002", "0", "1000")}));
    // The third article belongs to no registration and so has a null idPrimanota. It moves the 220
    // from the client to the supplier: the client is at 1.220 - 1.000 - 220 = 0, and the
    // supplier's debt falls from 1.220 to the 1.000 really owed. Here the rows name their parties.
    QCOMPARE(righe(QStringLiteral("idPrimanota IS NULL"), {}),
             (QList<QVariantList>{{QString(QLatin1String("")), QStringLiteral("Giroconto IVA reverse charge"), I("220").PerDb()},
                                  riga("003.001.001", "220", "0", d.fornitore),
                                  riga("002.001.002", "0", "220", d.clienteRC)}));
    // The sale's article headers name their accounts on the right sides.
    QCOMPARE(d.Valore(QStringLiteral("SELECT ContoDare || '|' || ContoAvere FROM GiornaleTestata WHERE idPrimanota = ? AND Tipo = 'D'"),
                      {v})
                 .toString(),
             notaAccredito ? QStringLiteral("DIVERSI|002.001.002") : QStringLiteral("002.001.002|DIVERSI"));

    // A purchase credit note's twin lowers the VAT due: its sign in the sales register is negative.
    const Importo dovuta = Importo::DaDb(
        d.Valore(QStringLiteral("SELECT SUM(CASE WHEN p.NotaAccredito = 'S' THEN -i.ImportoIVA ELSE i.ImportoIVA END) FROM "
                                "PrimanotaIVA i JOIN PrimanotaDocumenti p ON p.idPrimanota = i.idPrimanota WHERE p.TipoIVA = 'V'")));
    QCOMPARE(dovuta, notaAccredito ? I("-220") : I("220"));
}

void TestRegistrazioneIVA::modelloApplicatoESalvato_data()
{
    // The columns give the VAT code, whether the template has a second taxable row, and then
    // account, Dare and Avere for each journal row.
    QTest::addColumn<int>("codiceIva");
    QTest::addColumn<bool>("dueImponibili");
    QTest::addColumn<QStringList>("conti");
    QTest::addColumn<QList<Importo>>("dare");
    QTest::addColumn<QList<Importo>>("avere");
    // The first account is BIANCHI's own, 005.001.002, in place of the template's cost account;
    // VAT and supplier are those of the template.
    const QStringList tre = {QStringLiteral("005.001.002"), QStringLiteral("004.001.001"), QStringLiteral("003.001.001")};
    QTest::newRow("detraibile") << 22 << false << tre << QList<Importo>{I("100"), I("22"), Importo()}
                                << QList<Importo>{Importo(), Importo(), I("122")};
    // Half of the 22 cannot be deducted and goes on the cost: 100 + 11 = 111, with 11 left on the
    // VAT account. The supplier still has 122.
    QTest::newRow("detraibile al 50%") << 122 << false << tre << QList<Importo>{I("111"), I("11"), Importo()}
                                       << QList<Importo>{Importo(), Importo(), I("122")};
    // With two taxable rows there is no single cost to take the part that cannot be deducted, so
    // the whole 22 stays on the VAT account. The second row keeps the template's account, since
    // the supplier's own account replaces the first.
    QTest::newRow("due imponibili: l'indetraibile resta sull'IVA")
        << 122 << true << QStringList{tre.at(0), tre.at(1), tre.at(2), QStringLiteral("005.001.001")}
        << QList<Importo>{I("100"), I("22"), Importo(), I("100")} << QList<Importo>{Importo(), Importo(), I("122"), Importo()};
}

void TestRegistrazioneIVA::modelloApplicatoESalvato()
{
    QFETCH(int, codiceIva);
    QFETCH(bool, dueImponibili);
    QFETCH(QStringList, conti);
    QFETCH(QList<Importo>, dare);
    QFETCH(QList<Importo>, avere);
    Ditta d;
    // The fourth row is added to the template before it is applied. It repeats the cost account,
    // also of kind IMP.
    if (dueImponibili)
        d.Esegui(QStringLiteral("INSERT INTO ModelliRighe (idModello, NumeroRiga, idConto, Tipo, DareAvere) VALUES (?, 4, "
                                "'005.001.001', 'IMP', 'D')"),
                 {d.modelloAcquisti});
    RegistrazioneIVA r = RegistrazioneIVA::Nuova(d.ctx);
    // The counter is inserted after the first number was proposed. If the template takes a new
    // progressive when it sets the type, it will be 5 and no longer 1.
    QCOMPARE(r.progrIVA, 1);
    d.Esegui(QStringLiteral("INSERT INTO ProgrDocumenti (Anno, TipoDocumento, Progressivo) VALUES (2024, 'IVA_ACQ', 4)"));
    // A type different from the template's is set on purpose, to see it replaced.
    r.TipoIVA = QStringLiteral("V");
    r.IdCliForDocumento = d.fornitore;
    // An unknown template is reported by false, not by an exception, and leaves the way open for
    // the valid one on the next line.
    QVERIFY(!r.ApplicaModello(d.ctx, 99999));
    QVERIFY(r.ApplicaModello(d.ctx, d.modelloAcquisti));
    QCOMPARE(r.TipoIVA, QStringLiteral("A"));
    QCOMPARE(r.progrIVA, 5);
    QVERIFY(r.Scadenze);
    QCOMPARE(r.Descrizione, QStringLiteral("Acquisto merci"));
    QCOMPARE(r.Parti.RigheIVA.size(), 1);
    r.Parti.RigheIVA[0].idTabIVA = codiceIva;
    // The deductible share goes on the row by hand, as the code was changed after the template had
    // filled it in.
    r.Parti.RigheIVA[0].PercDetr = modRigheIVA::LeggiCodiceIva(d.c(), codiceIva).PercDetr;
    r.Parti.RigheIVA[0].Imponibile = I("100");
    r.Parti.RigheIVA[0].ImportoIVA = I("22");
    r.ImportoTotale = r.Totali(d.ctx).Totale();
    r.NDocumento = QStringLiteral("A/1");
    // Due dates are switched off, so the test needs no terms and the checks ask nothing about
    // them.
    r.Scadenze = false;
    r.RigheDaModello(d.ctx);
    // Building the rows also remembers the account of the template's total row, which later checks
    // on the supplier's side rely on.
    QCOMPARE(r.ContoTotale, QStringLiteral("003.001.001"));
    // Two taxable rows each take the whole taxable amount: the template leaves the journal unbalanced.
    QVERIFY(!d.Salva(r, !dueImponibili).Rifiuto);

    // The rows are read from the archive, not from memory, so both the calculation and its storage
    // are tested.
    const QList<RigaGiornale> lette = modGiornale::LeggiRigheGiornale(
        d.c(), d.Valore(QStringLiteral("SELECT idTestata FROM GiornaleTestata WHERE idPrimanota = ? AND Tipo = 'D'"),
                        {*r.idPrimanota})
                   .toInt());
    QStringList contiLetti;
    QList<Importo> dareLetto, avereLetto;
    for (const RigaGiornale& g : lette) {
        contiLetti << g.idConto;
        dareLetto << g.ImportoDareEuro;
        avereLetto << g.ImportoAvereEuro;
    }
    QCOMPARE(contiLetti, conti);
    QCOMPARE(dareLetto, dare);
    QCOMPARE(avereLetto, avere);
    const QVariantList testata = d.c().Righe(QStringLiteral("SELECT DataArticolo, DataCompetenza, Descrizione, ContoDare, ContoAvere, "
                                                            "ImportoEuro, idModello FROM GiornaleTestata WHERE idPrimanota = ?"),
                                             {*r.idPrimanota})
                                     .first();
    // The header's amount is the sum of the Dare side: 122 in the first two cases, 222 in the
    // third, where the cost appears twice.
    Importo totaleDare;
    for (const Importo& i : dare)
        totaleDare += i;
    // The Dare side has several accounts and is headed DIVERSI. Avere has the supplier alone and
    // is headed by its account.
    QCOMPARE(testata, (QVariantList{QStringLiteral("2024-03-15"), QStringLiteral("2024-03-15"), QStringLiteral("Acquisto merci"),
                                    QStringLiteral("DIVERSI"), QStringLiteral("003.001.001"), totaleDare.PerDb(), d.modelloAcquisti}));
    QCOMPARE(d.Valore(QStringLiteral("SELECT idModello FROM PrimanotaDocumenti WHERE idPrimanota = ?"), {*r.idPrimanota}).toInt(),
             d.modelloAcquisti);

    // Rows already there are kept.
    RegistrazioneIVA letta = *RegistrazioneIVA::Leggi(d.ctx, *r.idPrimanota);
    // A registration read back knows its total account again without building any rows.
    QCOMPARE(letta.ContoTotale, QStringLiteral("003.001.001"));
    const int prima = letta.Parti.NRigheArticolo();
    // Called on a journal that already has rows, the function adds none, but the article is marked
    // as modified. To rebuild from the template the rows have to be cleared first.
    letta.RigheDaModello(d.ctx);
    QCOMPARE(letta.Parti.NRigheArticolo(), prima);
    QVERIFY(letta.ArticoloModificato);
}

void TestRegistrazioneIVA::datiDanneggiati_data()
{
    // `caso` says where the damage is put (template header, template row or stored registration),
    // `valore` what is written there, `rifiuto` the text expected.
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("valore");
    QTest::addColumn<QString>("rifiuto");
    // The expected text comes from the function that the program uses, so the test fixes which
    // refusal is given and with which values, not its wording.
    QTest::newRow("tipo I.V.A. del modello") << "modello" << "X" << modModelli::TestoTipoIVANonValido(QStringLiteral("Rotto"), QStringLiteral("X"));
    QTest::newRow("tipo I.V.A. del modello vuoto") << "modello" << "" << modModelli::TestoTipoIVANonValido(QStringLiteral("Rotto"), QString());
    QTest::newRow("tipo di una riga del modello") << "riga" << "IMPO" << modModelli::TestoTipoRigaNonValido(QStringLiteral("IMPO"));
    QTest::newRow("tipo I.V.A. della registrazione")
        << "registrazione" << "Z"
        << QStringLiteral("Impossibile aprire la registrazione n. 1: il tipo I.V.A. registrato (\"Z\") non è né acquisti (A), né vendite "
                          "(V), né corrispettivi (C).");
}

// A template or a registration damaged in the archive is refused where it is used: the record
// in memory is left as it was, nothing is shown by the engine and the program goes on.
void TestRegistrazioneIVA::datiDanneggiati()
{
    QFETCH(QString, caso);
    QFETCH(QString, valore);
    QFETCH(QString, rifiuto);
    Ditta d;
    // For the other two cases this template has a valid type. It is created regardless, so each
    // case runs on the same archive.
    const qint32 rotto = d.Modello(QStringLiteral("Rotto"), caso == u"modello" ? valore : QStringLiteral("A"), 22,
                                   {{"005.001.001", "IMP", "D"}, {"004.001.001", "IVA", "D"}, {"003.001.001", "TOT", "A"}});
    // Row 2 is the VAT row. Its kind is changed after creation, as no helper would write such a
    // value in the normal course.
    if (caso == u"riga")
        d.Esegui(QStringLiteral("UPDATE ModelliRighe SET Tipo = ? WHERE idModello = ? AND NumeroRiga = 2"), {valore, rotto});
    QString rifiutato;
    // Held as an optional so that the result of Leggi can be assigned to it in the third case.
    std::optional<RegistrazioneIVA> r = RegistrazioneIVA::Nuova(d.ctx);
    r->IdCliForDocumento = d.fornitore;
    // A type of V before the call makes it visible whether a refused template changed anything: it
    // has to be V still.
    r->TipoIVA = QStringLiteral("V");
    try {
        if (caso == u"registrazione") {
            RegistrazioneIVA salvata = d.Acquisto();
            QVERIFY(!d.Salva(salvata).Rifiuto);
            // The expected text names registration n. 1, so the first id has to be 1.
            QCOMPARE(*salvata.idPrimanota, 1);
            d.Esegui(QStringLiteral("UPDATE PrimanotaDocumenti SET TipoIVA = ?"), {valore});
            r = RegistrazioneIVA::Leggi(d.ctx, *salvata.idPrimanota);
        } else {
            // A wrong type in the header is refused on this line, before the registration is
            // touched. A wrong row passes here and is refused when the journal is built on the
            // next.
            QVERIFY(r->ApplicaModello(d.ctx, rotto));
            r->RigheDaModello(d.ctx);
        }
    } catch (const RifiutoOperazione& e) {
        rifiutato = e.Messaggio();
    }
    // If nothing was thrown the text is still empty and the comparison fails.
    QCOMPARE(rifiutato, rifiuto);
    QVERIFY(d.amb.messaggi.mostrati.isEmpty());
    // The type stays V, no VAT row was added and no template counts as in use: the refusal came
    // before the first change.
    if (caso == u"modello") {
        QCOMPARE(r->TipoIVA, QStringLiteral("V"));
        QVERIFY(r->Parti.RigheIVA.isEmpty());
        QVERIFY(!r->Parti.ModelloInUso.Trovato);
    }
    // The template's header was sound and was applied, hence type A. The journal is left without
    // any row, not with the rows that came before the damaged one.
    if (caso == u"riga") {
        QCOMPARE(r->TipoIVA, QStringLiteral("A"));
        QCOMPARE(r->Parti.NRigheArticolo(), 0);
    }
    // The firm goes on: a sound template is applied and saved.
    RegistrazioneIVA sana = d.Acquisto();
    QVERIFY(!d.Salva(sana).Rifiuto);
}

void TestRegistrazioneIVA::articoloNeiDueAnni_data()
{
    // `lire` and `euro` are what the header has to hold in its two columns, and also what the rows
    // have to add up to.
    QTest::addColumn<QString>("monetaAnno");
    QTest::addColumn<Importo>("imponibile");
    QTest::addColumn<Importo>("lire");
    QTest::addColumn<Importo>("euro");
    // Lire rows 7.000 + 1.540 are 3,62 + 0,80 euro each: the header sums them (4,42), it does not
    // convert the lire total (8.540 would give 4,41).
    QTest::newRow("anno in lire") << "L" << I("7000") << I("8540") << I("4,42");
    QTest::newRow("anno in euro") << "E" << I("100") << Importo() << I("122");
}

void TestRegistrazioneIVA::articoloNeiDueAnni()
{
    QFETCH(QString, monetaAnno);
    QFETCH(Importo, imponibile);
    Ditta d;
    // The currency is changed before the purchase is built. The tax helper works in euro, which
    // makes no difference for these figures: 22 % of 7.000 is exactly 1.540.
    d.ctx.Sessione.MonetaEsercizio = monetaAnno;
    RegistrazioneIVA r = d.Acquisto(imponibile);
    QVERIFY(!d.Salva(r).Rifiuto);
    const QVariantList testata =
        d.c().Righe(QStringLiteral("SELECT Importo, ImportoEuro FROM GiornaleTestata WHERE idPrimanota = ? AND Tipo = 'D'"), {*r.idPrimanota})
            .value(0);
    // An empty list would come from value(0) if no article were found; its size is checked so that
    // the lines below do not index into nothing.
    QCOMPARE(testata.size(), 2);
    QTEST(Importo::DaDb(testata.at(0)), "lire");
    QTEST(Importo::DaDb(testata.at(1)), "euro");
    // The rows themselves: in a lire year each holds both columns.
    Importo lire, euro;
    // Header and rows are checked on their own, so a header that was converted and rows that were
    // summed could not agree by accident.
    for (const RigaGiornale& g : modGiornale::LeggiRigheGiornale(
             d.c(), d.Valore(QStringLiteral("SELECT idTestata FROM GiornaleTestata WHERE idPrimanota = ?"), {*r.idPrimanota}).toInt())) {
        lire += g.ImportoDare;
        euro += g.ImportoDareEuro;
    }
    QTEST(lire, "lire");
    QTEST(euro, "euro");
}

void TestRegistrazioneIVA::pagamentoParziale_data()
{
    QTest::addColumn<bool>("resto");
    QTest::newRow("con la scadenza del resto") << true;
    QTest::newRow("senza") << false;
}

void TestRegistrazioneIVA::pagamentoParziale()
{
    QFETCH(bool, resto);
    Ditta d;
    // 81,97 at 22 % gives 18,0334, rounded to 18,03, and the total is exactly 100,00. A payment of
    // 80 then leaves 20.
    RegistrazioneIVA r = d.Acquisto(I("81,97"));  // 100.00 in all
    QCOMPARE(r.ImportoTotale, I("100"));
    QCOMPARE(r.Parti.ElencoScadenze.size(), 1);
    // The date is kept from before the payment, because the due date for the rest has to inherit
    // it.
    const QDate scadenza = r.Parti.ElencoScadenze[0].DataScadenza;
    QVERIFY(!d.Salva(r).Rifiuto);

    // The article's amount of 80 is lower than the due date's 100, and that difference is what
    // raises the question.
    TestataGiornale t;
    t.Tipo = QStringLiteral("M");
    t.idPrimanota = r.idPrimanota;
    t.DataArticolo = t.DataCompetenza = QDate(2024, 4, 10);
    t.Descrizione = QStringLiteral("Pagamento parziale");
    t.ContoDare = QStringLiteral("003.001.001");
    t.ContoAvere = QStringLiteral("001.002.001");
    t.ImportoEuro = I("80");
    RigaGiornale dare, avere;
    dare.idConto = t.ContoDare;
    dare.ImportoDareEuro = I("80");
    avere.idConto = t.ContoAvere;
    avere.ImportoAvereEuro = I("80");
    DomandeScritte risposta({resto});
    r.PagaScadenza(d.ctx, 0, t, {dare, avere}, risposta);
    QCOMPARE(risposta.chieste, QStringList{RegistrazioneIVA::TestoScadenzaResto()});
    // The two lists are equal, so the question came through ChiediSi and has Yes as its default
    // button.
    QCOMPARE(risposta.conSi, risposta.chieste);
    // With Yes a second due date takes the rest. With No there is still one, and its amount is
    // lowered to what was paid.
    QCOMPARE(r.Parti.ElencoScadenze.size(), resto ? 2 : 1);
    QVERIFY(!d.Salva(r).Rifiuto);

    // The paid due date holds 80 with the payment's date and link 1. The rest, if kept, holds 20
    // with the same due date, no payment date and link 2.
    QList<QVariantList> attese = {{scadenza.toString(Qt::ISODate), I("80").PerDb(), QStringLiteral("2024-04-10"), 1}};
    if (resto)
        attese << QVariantList{scadenza.toString(Qt::ISODate), I("20").PerDb(), QStringLiteral("aperta"), 2};
    QCOMPARE(d.c().Righe(QStringLiteral("SELECT DataScadenza, Importo, COALESCE(DataMovimento, 'aperta'), LinkGiornaleTestata FROM PrimanotaMovimenti "
                                        "WHERE idPrimanota = ? ORDER BY LinkGiornaleTestata"),
                         {*r.idPrimanota}),
             attese);
    // One open due date is enough for N. Without the rest nothing is open, so the registration
    // counts as settled although 80 of its 100 were paid.
    QCOMPARE(d.Valore(QStringLiteral("SELECT Saldato FROM PrimanotaDocumenti WHERE idPrimanota = ?"), {*r.idPrimanota}).toString(),
             resto ? QStringLiteral("N") : QStringLiteral("S"));
    // The payment article carries the number of its due date, 1, which is the other end of the
    // link checked above.
    QCOMPARE(d.Conta(QStringLiteral("GiornaleTestata"), QStringLiteral("idPrimanota = ? AND Tipo = 'M' AND LinkPrimanotaMovimenti = 1 "
                                                                         "AND ImportoEuro = ?"),
                     {*r.idPrimanota, I("80").PerDb()}),
             1);
}

void TestRegistrazioneIVA::saldato_data()
{
    // S needs every due date to be paid, N means that at least one is not, and NA is for a
    // registration that keeps no due dates.
    QTest::addColumn<bool>("scadenze");
    QTest::addColumn<int>("pagate");
    QTest::addColumn<QString>("saldato");
    QTest::newRow("una su due") << true << 1 << QStringLiteral("N");
    QTest::newRow("entrambe") << true << 2 << QStringLiteral("S");
    QTest::newRow("senza scadenze") << false << 0 << QStringLiteral("NA");
}

void TestRegistrazioneIVA::saldato()
{
    QFETCH(bool, scadenze);
    QFETCH(int, pagate);
    QFETCH(QString, saldato);
    Ditta d;
    RegistrazioneIVA r = d.Acquisto();
    // In the third case the flag is off while two due dates remain in the list. The state follows
    // the flag and does not look at the list.
    r.Scadenze = scadenze;
    r.Parti.ElencoScadenze[0].Importo = I("61");
    // The total of 122 is split into 61 and 61, so the checks have no difference to ask about.
    modScadenze::AggiungiScadenza(r.Parti.ElencoScadenze);
    r.Parti.ElencoScadenze[1].DataScadenza = QDate(2024, 5, 31);
    r.Parti.ElencoScadenze[1].Importo = I("61");
    // A payment date on the due date is what makes it count as paid here; no article goes with it.
    for (int i = 0; i < pagate; ++i)
        r.Parti.ElencoScadenze[i].DataMovimento = QDate(2024, 3, 20);
    QCOMPARE(r.Saldato(), saldato);
    QVERIFY(!d.Salva(r).Rifiuto);
    QCOMPARE(d.Valore(QStringLiteral("SELECT Saldato FROM PrimanotaDocumenti WHERE idPrimanota = ?"), {*r.idPrimanota}).toString(),
             saldato);
}

void TestRegistrazioneIVA::soloPagamentiNonRiscrivonoLArticolo()
{
    Ditta d;
    RegistrazioneIVA r = d.Acquisto();
    QVERIFY(!d.Salva(r).Rifiuto);
    // Read afresh, the registration has nothing marked as modified, which is the state in which a
    // window would open it.
    RegistrazioneIVA letta = *RegistrazioneIVA::Leggi(d.ctx, *r.idPrimanota);
    // Changed behind the article's back: a rewrite would put the rows back.
    d.Esegui(QStringLiteral("UPDATE GiornaleTestata SET Descrizione = 'intatta' WHERE idPrimanota = ?"), {*r.idPrimanota});
    // Changing just the payment date of a due date leaves the flags on data and article alone.
    letta.Parti.ElencoScadenze[0].DataMovimento = QDate(2024, 4, 15);
    QVERIFY(!d.Salva(letta).Rifiuto);
    QCOMPARE(d.Valore(QStringLiteral("SELECT Descrizione FROM GiornaleTestata WHERE idPrimanota = ?"), {*r.idPrimanota}).toString(),
             QStringLiteral("intatta"));
    QCOMPARE(d.Valore(QStringLiteral("SELECT DataMovimento FROM PrimanotaMovimenti WHERE idPrimanota = ?"), {*r.idPrimanota}).toString(),
             QStringLiteral("2024-04-15"));
    // The article is written again once it changes.
    letta.ArticoloModificato = true;
    // With the article marked as modified the save writes the header anew and the text put in by
    // the direct update disappears.
    letta.Descrizione = QStringLiteral("nuova");
    QVERIFY(!d.Salva(letta).Rifiuto);
    QCOMPARE(d.Valore(QStringLiteral("SELECT Descrizione FROM GiornaleTestata WHERE idPrimanota = ?"), {*r.idPrimanota}).toString(),
             QStringLiteral("nuova"));
    // The rewrite replaces the article; a second header beside the first would show as a count of
    // 2.
    QCOMPARE(d.Conta(QStringLiteral("GiornaleTestata")), 1);
}

void TestRegistrazioneIVA::eliminazione_data()
{
    // `quale` is the index among three purchases numbered 1 to 3. `contatore` is what their
    // counter has to show afterwards, and -1 stands for a firm whose counter is missing.
    QTest::addColumn<int>("quale");
    QTest::addColumn<int>("contatore");
    QTest::addColumn<bool>("sessioneNuova");
    // Deleting number 3 gives it back and the counter falls to 2. Deleting number 2 leaves a gap,
    // and the counter stays at 3 because 3 is still in use.
    QTest::newRow("l'ultima") << 2 << 2 << false;
    QTest::newRow("una di mezzo") << 1 << 3 << false;
    // The session has moved to 2025 while the registration belongs to 2024. The counter to lower
    // is that of the registration's own year, whatever year is selected.
    QTest::newRow("l'ultima, dal nuovo esercizio") << 2 << 2 << true;
    QTest::newRow("contatore mancante") << 2 << -1 << false;
}

void TestRegistrazioneIVA::eliminazione()
{
    QFETCH(int, quale);
    QFETCH(int, contatore);
    QFETCH(bool, sessioneNuova);
    Ditta d;
    QList<qint32> id;
    for (int i = 0; i < 3; ++i) {
        RegistrazioneIVA r = d.Acquisto();
        QVERIFY(!d.Salva(r).Rifiuto);
        id << *r.idPrimanota;
    }
    QCOMPARE(d.Contatore(2024, QStringLiteral("IVA_ACQ")).toInt(), 3);
    // The counters are removed after the three saves, since saving would have created them again.
    if (contatore < 0)
        d.Esegui(QStringLiteral("DELETE FROM ProgrDocumenti"));
    // The next VAT year already has its own counter, which must stay.
    d.Esegui(QStringLiteral("INSERT INTO ProgrDocumenti (Anno, TipoDocumento, Progressivo) VALUES (2025, 'IVA_ACQ', 3)"));
    if (sessioneNuova)
        d.Anno(2025);
    const qint32 via = id.at(quale);
    QVERIFY(modErroriCondivisione::EseguiSenzaDomande(d.c(), [&](Scrittura& s) { RegistrazioneIVA::Elimina(s, via); }));
    // A missing counter is not created by a deletion.
    if (contatore < 0)
        QVERIFY(d.Contatore(2024, QStringLiteral("IVA_ACQ")).isNull());
    else
        QCOMPARE(d.Contatore(2024, QStringLiteral("IVA_ACQ")).toInt(), contatore);
    // The 2025 counter has the same key and the same value 3, so a deletion that forgot to look at
    // the year would lower it.
    QCOMPARE(d.Contatore(2025, QStringLiteral("IVA_ACQ")).toInt(), 3);
    for (const char* t : {"PrimanotaDocumenti", "PrimanotaMovimenti", "PrimanotaIVA", "GiornaleTestata"})
        QCOMPARE(d.Conta(QString::fromLatin1(t), QStringLiteral("idPrimanota = ?"), {via}), 0);
    // Journal rows have no idPrimanota, so they are checked through their header: no row may be
    // left whose header is gone.
    QCOMPARE(d.Conta(QStringLiteral("GiornaleRighe"), QStringLiteral("idTestata NOT IN (SELECT idTestata FROM GiornaleTestata)")), 0);
    QCOMPARE(d.Conta(QStringLiteral("PrimanotaDocumenti")), 2);
    QCOMPARE(d.Conta(QStringLiteral("GiornaleTestata")), 2);
    // Two purchases remain with three journal rows each.
    QCOMPARE(d.Conta(QStringLiteral("GiornaleRighe")), 6);
    // Gone already: told as a row deleted by another user.
    int numero = 0;
    // The second deletion finds no row and has to say so. Silence would let a user believe that
    // they had deleted something.
    try {
        modErroriCondivisione::EseguiSenzaDomande(d.c(), [&](Scrittura& s) { RegistrazioneIVA::Elimina(s, via); });
    } catch (const db::ErroreDb& e) {
        numero = e.numero();
    }
    QCOMPARE(numero, int(db::ErrRecordEliminato));
}

void TestRegistrazioneIVA::ultimoDocumentoAcquisto()
{
    Ditta d;
    RegistrazioneIVA vendita = d.Registrazione(d.modelloVendite, d.cliente, I("10"));
    vendita.NDocumento = QString::number(vendita.progrIVA);
    QVERIFY(!d.Salva(vendita).Rifiuto);
    // A sale does not count as the last purchase document: the slot for the number is still empty
    // after it.
    QCOMPARE(d.ctx.UltimoDocumentoAcquisto[4], QString());
    RegistrazioneIVA r = d.Acquisto();
    // Registration and document get different dates, so the two slots that hold dates cannot be
    // confused.
    r.DataRegistrazione = QDate(2024, 3, 18);
    r.DataDocumento = QDate(2024, 3, 12);
    QVERIFY(!d.Salva(r).Rifiuto);
    const auto& u = d.ctx.UltimoDocumentoAcquisto;
    // The slots hold registration date, supplier id, supplier name, document number and document
    // date, with the dates as day/month/year. Slot 5 is not compared here.
    QCOMPARE(QStringList({u[1], u[2], u[3], u[4], u[6]}),
             QStringList({QStringLiteral("18/03/2024"), QString::number(d.fornitore), QStringLiteral("BIANCHI"), r.NDocumento,
                          QStringLiteral("12/03/2024")}));
    // The date of the last save becomes the one proposed for the next registration, here 18 March
    // in place of 15.
    QCOMPARE(d.ctx.DataProposta, QDate(2024, 3, 18));
}

void TestRegistrazioneIVA::progressivoPropostoPresoDaAltri_data()
{
    QTest::addColumn<bool>("vendita");
    QTest::addColumn<QString>("numero");  // %1: the progressive proposed
    QTest::addColumn<QString>("numeroSalvato");
    // The document number follows the new progressive where it was made from the old one, alone or
    // with the year: 1 becomes 2 and 1/2024 becomes 2/2024. F-1 belongs to the supplier and A1 is
    // the user's own, so both stay.
    QTest::newRow("acquisto") << false << QStringLiteral("F-%1") << QStringLiteral("F-1");
    QTest::newRow("vendita numerata col progressivo") << true << QStringLiteral("%1") << QStringLiteral("2");
    QTest::newRow("vendita col progressivo e l'anno") << true << QStringLiteral("%1/2024") << QStringLiteral("2/2024");
    QTest::newRow("vendita con un altro numero") << true << QStringLiteral("A%1") << QStringLiteral("A1");
}

// Two users were proposed the same progressive and both validated it; the first OK takes it,
// the second gets the next one inside its save, is checked again and told its number.
void TestRegistrazioneIVA::progressivoPropostoPresoDaAltri()
{
    QFETCH(bool, vendita);
    QFETCH(QString, numero);
    QFETCH(QString, numeroSalvato);
    Ditta d;
    AltroUtente b(d);
    auto nuova = [&] { return vendita ? d.Registrazione(d.modelloVendite, d.cliente, I("100")) : d.Acquisto(); };
    // Both registrations are built before either is saved, so both are proposed number 1.
    RegistrazioneIVA mia = nuova();
    RegistrazioneIVA sua = nuova();
    QCOMPARE(mia.progrIVA, 1);
    QCOMPARE(sua.progrIVA, 1);
    mia.NDocumento = QStringLiteral("M1");
    sua.NDocumento = numero.arg(sua.progrIVA);

    int unita = 0;
    RegistrazioneScritta primo;
    DomandeScritte domande;
    // `sua` is checked while number 1 is still free; inside the runner `mia` takes it, and only
    // then does the unit of `sua` open. The collision is thus found during the write.
    const SalvataggioRegistrazione esito = sua.Salva(b.ctx, domande, [&](const modErroriCondivisione::Operazione& op) {
        // The first user's OK lands between the second one's checks and its unit.
        if (unita++ == 0)
            primo = d.Salva(mia);
        return b.Esegui(op);
    });
    QVERIFY(!primo.Rifiuto);
    // Whoever got the proposed number is told nothing; a notice is for the one whose number
    // changed.
    QVERIFY(!primo.Avviso);
    QVERIFY2(esito.Salvata, qPrintable(esito.Rifiuto.value_or(esito.Controlli.Messaggi().join(u'|'))));
    // The first unit ends without a commit on finding the number taken. Salva then takes the next
    // number, repeats the checks and opens a second unit.
    QCOMPARE(unita, 2);
    QCOMPARE(esito.Riproposte, 1);
    QCOMPARE(esito.Avviso.value_or(QString()),
             QStringLiteral("Il progressivo I.V.A. proposto era già stato usato: la registrazione è stata memorizzata con il n. 2"));
    QCOMPARE(mia.progrIVA, 1);
    QCOMPARE(sua.progrIVA, 2);
    // Both rows are there with different progressives, and the document number stored for the
    // second is the one adapted to its new progressive, where that applies.
    QCOMPARE(d.c().Righe(QStringLiteral("SELECT progrIVA, NDocumento FROM PrimanotaDocumenti ORDER BY progrIVA")),
             (QList<QVariantList>{{1, QStringLiteral("M1")}, {2, numeroSalvato}}));
    // The counter ends at 2, the highest number given.
    QCOMPARE(d.Contatore(2024, vendita ? QStringLiteral("IVA_VEND") : QStringLiteral("IVA_ACQ")).toInt(), 2);
}

void TestRegistrazioneIVA::ordineDateChiestoDiNuovo_data()
{
    QTest::addColumn<bool>("risposta");
    QTest::newRow("sì") << true;
    QTest::newRow("no") << false;
}

// The progressive given in place of the one taken may break the order of numbers and dates:
// its question is asked again, and No leaves nothing written.
void TestRegistrazioneIVA::ordineDateChiestoDiNuovo()
{
    QFETCH(bool, risposta);
    Ditta d;
    AltroUtente b(d);
    RegistrazioneIVA mia = d.Acquisto();
    RegistrazioneIVA sua = d.Acquisto();
    sua.NDocumento = QStringLiteral("F-SUA");
    // The second purchase is dated 10 March and the first 15 March. As number 1 it conflicts with
    // nothing; as number 2 it follows a number with a later date.
    sua.DataRegistrazione = sua.DataDocumento = QDate(2024, 3, 10);

    QList<QVariantList> dopoIlPrimo;
    DomandeScritte domande({risposta});
    const SalvataggioRegistrazione esito = sua.Salva(b.ctx, domande, [&](const modErroriCondivisione::Operazione& op) {
        // The empty snapshot doubles as the mark of the first unit: once the first user has saved
        // it is no longer empty, so a second unit does not save `mia` again.
        if (dopoIlPrimo.isEmpty()) {
            d.Salva(mia);
            dopoIlPrimo = d.Istantanea();
        }
        return b.Esegui(op);
    });
    // The list holds one question: at the first checks there was no conflict, and the question
    // appears when they are repeated with number 2.
    QCOMPARE(domande.chieste, QStringList{QStringLiteral("Il progressivo IVA e la data di questa fattura sono in conflitto tra "
                                                         "loro. Sei sicuro di voler proseguire?")});
    QCOMPARE(esito.Salvata, risposta);
    // The registration keeps number 2 even after a No, so the user goes on from the number that
    // was free, with the focus on that field.
    QCOMPARE(sua.progrIVA, 2);
    if (risposta) {
        QCOMPARE(d.Valore(QStringLiteral("SELECT progrIVA FROM PrimanotaDocumenti WHERE idPrimanota = ?"), {*sua.idPrimanota}).toInt(),
                 2);
    } else {
        // A No is the user's decision in the checks and not a refusal of the write, so Rifiuto is
        // empty and the field comes from the checks.
        QVERIFY(!esito.Rifiuto);
        QCOMPARE(esito.Controlli.CampoFuoco(), QStringLiteral("txtProgrIVA"));
        // Compared with the state after the first user's save, not with the start: that save is
        // legitimate and has to stay.
        QCOMPARE(d.Istantanea(), dopoIlPrimo);
    }
}

// A progressive the user typed is never changed: taken meanwhile, the save is refused inside
// its unit with nothing written.
void TestRegistrazioneIVA::progressivoDigitatoPresoDaAltri()
{
    Ditta d;
    AltroUtente b(d);
    RegistrazioneIVA mia = d.Acquisto();
    RegistrazioneIVA sua = d.Acquisto();
    // 5 differs from the proposed 1, which is how the registration knows that the number was
    // chosen by the user.
    mia.progrIVA = sua.progrIVA = 5;
    sua.NDocumento = QStringLiteral("F-SUA");

    QList<QVariantList> dopoIlPrimo;
    int unita = 0;
    DomandeScritte domande;
    const SalvataggioRegistrazione esito = sua.Salva(b.ctx, domande, [&](const modErroriCondivisione::Operazione& op) {
        if (unita++ == 0) {
            d.Salva(mia);
            dopoIlPrimo = d.Istantanea();
        }
        return b.Esegui(op);
    });
    QVERIFY(!esito.Salvata);
    // A single unit: for a typed number there is no second try with another one.
    QCOMPARE(unita, 1);
    QCOMPARE(esito.Rifiuto.value_or(QString()), RegistrazioneIVA::TestoProgressivoRegistrato());
    // The field is given along with the text, so a window can put the cursor on the number to be
    // changed.
    QCOMPARE(esito.CampoRifiuto, QStringLiteral("txtProgrIVA"));
    QCOMPARE(sua.progrIVA, 5);
    QCOMPARE(d.Conta(QStringLiteral("PrimanotaDocumenti")), 1);
    QCOMPARE(d.Istantanea(), dopoIlPrimo);
}

void TestRegistrazioneIVA::progressivoPropostoGiaUsatoAllaConvalida_data()
{
    // `presi` are the numbers already stored, `contatore` what the counter says, if it exists, and
    // `proposto` the number the registration has to end with.
    QTest::addColumn<QVariant>("contatore");
    QTest::addColumn<QList<int>>("presi");
    QTest::addColumn<int>("proposto");
    QTest::newRow("il successivo") << QVariant(1) << QList<int>{1} << 2;
    // The counter stands at 1 while 2, 3 and 5 are in the archive. The search goes up from the
    // counter and stops at the first gap, 4, without skipping to 6.
    QTest::newRow("oltre quelli presi dopo il contatore") << QVariant(1) << QList<int>{1, 2, 3, 5} << 4;
    QTest::newRow("senza contatore") << QVariant() << QList<int>{1, 3} << 2;
}

// Taken already when the user presses OK: the checks give the next free progressive instead
// of refusing, and the save tells the number.
void TestRegistrazioneIVA::progressivoPropostoGiaUsatoAllaConvalida()
{
    QFETCH(QVariant, contatore);
    QFETCH(QList<int>, presi);
    QFETCH(int, proposto);
    Ditta d;
    RegistrazioneIVA r = d.Acquisto();
    // The purchase is built on an empty archive and is proposed 1; the rows that take that number
    // are added afterwards.
    QCOMPARE(r.progrIVA, 1);
    for (const int n : presi)
        d.Esegui(QStringLiteral("INSERT INTO PrimanotaDocumenti (DataRegistrazione, TipoIVA, NRegistroIVA, EsercizioIVA, progrIVA) "
                                "VALUES ('2024-03-01', 'A', 1, 2024, ?)"),
                 {n});
    if (contatore.isValid())
        d.Esegui(QStringLiteral("INSERT INTO ProgrDocumenti (Anno, TipoDocumento, Progressivo) VALUES (2024, 'IVA_ACQ', ?)"), {contatore});
    // The checks inside Salva change the progressive, and the write then finds the number free.
    // The first unit succeeds, unlike the case where the number is taken later.
    const RegistrazioneScritta scritta = d.Salva(r);
    QVERIFY(!scritta.Rifiuto);
    QCOMPARE(r.progrIVA, proposto);
    // The change made by the checks is remembered until the save, whose result carries the text
    // with the number finally used.
    QCOMPARE(scritta.Avviso.value_or(QString()), RegistrazioneIVA::TestoProgressivoRiproposto(proposto));
    QCOMPARE(d.Valore(QStringLiteral("SELECT progrIVA FROM PrimanotaDocumenti WHERE idPrimanota = ?"), {*r.idPrimanota}).toInt(),
             proposto);
    // Saved once, the registration tells nothing more on its next save.
    r.DatiModificati = true;
    QVERIFY(!d.Salva(r).Avviso);
}

void TestRegistrazioneIVA::modificaSuUnProgressivoPreso()
{
    Ditta d;
    RegistrazioneIVA primo = d.Acquisto();
    QVERIFY(!d.Salva(primo).Rifiuto);
    RegistrazioneIVA secondo = d.Acquisto();
    QVERIFY(!d.Salva(secondo).Rifiuto);
    RegistrazioneIVA r = *RegistrazioneIVA::Leggi(d.ctx, *secondo.idPrimanota);
    // Number 1 belongs to the other purchase. On a change no new number is proposed, even though
    // this one was not free.
    r.progrIVA = 1;
    r.DatiModificati = true;
    const auto prima = d.Istantanea();
    RegistrazioneScritta scritta;
    // Scrivi is called without Valida before it, to show that the write has its own check and does
    // not depend on the caller having validated.
    QVERIFY(!modErroriCondivisione::EseguiSenzaDomande(d.c(), [&](Scrittura& s) { scritta = r.Scrivi(s, d.ctx); }));
    QCOMPARE(scritta.Rifiuto.value_or(QString()), RegistrazioneIVA::TestoProgressivoRegistrato());
    QCOMPARE(scritta.CampoRifiuto, QStringLiteral("txtProgrIVA"));
    QCOMPARE(d.Istantanea(), prima);
}

void TestRegistrazioneIVA::indiceUnicoRifiutaUnDoppione()
{
    Ditta d;
    // Rows go in by plain SQL, past the class and its checks, so what refuses them is the database
    // itself.
    const QString inserisci = QStringLiteral("INSERT INTO PrimanotaDocumenti (DataRegistrazione, TipoIVA, NRegistroIVA, EsercizioIVA, "
                                             "progrIVA) VALUES ('2024-03-01', ?, ?, ?, ?)");
    d.Esegui(inserisci, {QStringLiteral("A"), 1, 2024, 7});
    // Another register, type or year, or no progressive at all, is no duplicate.
    d.Esegui(inserisci, {QStringLiteral("A"), 2, 2024, 7});
    d.Esegui(inserisci, {QStringLiteral("V"), 1, 2024, 7});
    d.Esegui(inserisci, {QStringLiteral("A"), 1, 2025, 7});
    // Two rows without a progressive live side by side: in SQLite nulls are distinct from one
    // another in a unique index.
    d.Esegui(inserisci, {QStringLiteral("A"), 1, 2024, QVariant()});
    d.Esegui(inserisci, {QStringLiteral("A"), 1, 2024, QVariant()});
    // The small letter is tried too: "a" has to count as the same type as "A", or the index could
    // be passed by the case of a letter.
    for (const QString& tipo : {QStringLiteral("A"), QStringLiteral("a")}) {
        int numero = 0;
        try {
            d.Esegui(inserisci, {tipo, 1, 2024, 7});
        } catch (const db::ErroreDb& e) {
            numero = e.numero();
        }
        QCOMPARE(numero, int(db::ErrChiaveDuplicata));
    }
    // Six inserts were accepted: the first, three that differ in one column and two without a
    // number. The two duplicates added nothing.
    QCOMPARE(d.Conta(QStringLiteral("PrimanotaDocumenti")), 6);
}

// The last number a counter gives is taken by another user: the registration is not saved and
// the counter at 2,147,483,647 gives no next number.
void TestRegistrazioneIVA::numerazioneEsauritaNelRiproporre()
{
    Ditta d;
    AltroUtente b(d);
    // One below the largest 32-bit integer, so both users are proposed 2147483647, and after the
    // first save there is nothing further to give.
    d.Esegui(QStringLiteral("INSERT INTO ProgrDocumenti (Anno, TipoDocumento, Progressivo) VALUES (2024, 'IVA_ACQ', 2147483646)"));
    RegistrazioneIVA mia = d.Acquisto();
    RegistrazioneIVA sua = d.Acquisto();
    QCOMPARE(sua.progrIVA, 2147483647);
    sua.NDocumento = QStringLiteral("F-SUA");
    QList<QVariantList> dopoIlPrimo;
    DomandeScritte domande;
    const SalvataggioRegistrazione esito = sua.Salva(b.ctx, domande, [&](const modErroriCondivisione::Operazione& op) {
        if (dopoIlPrimo.isEmpty()) {
            d.Salva(mia);
            dopoIlPrimo = d.Istantanea();
        }
        return b.Esegui(op);
    });
    QVERIFY(!esito.Salvata);
    // The attempt to find another number ends the save with the text on exhausted numbering, not
    // with the one on a number already registered.
    QCOMPARE(esito.Rifiuto.value_or(QString()), Contatori::TestoNumerazioneEsaurita);
    QCOMPARE(esito.CampoRifiuto, QStringLiteral("txtProgrIVA"));
    QCOMPARE(d.Istantanea(), dopoIlPrimo);
    // The counter is read as a 64-bit value, so an increment past the 32-bit limit would show as
    // it is and not wrapped round.
    QCOMPARE(d.Contatore(2024, QStringLiteral("IVA_ACQ")).toLongLong(), 2147483647LL);
    // 0 is the answer when no next number exists. A new registration takes it as its progressive,
    // and the checks refuse that before anything is saved.
    QCOMPARE(Contatori::ProssimoProgressivoIvaAcquisti(d.c(), 2024, 1), 0);
    QCOMPARE(RegistrazioneIVA::Nuova(d.ctx).progrIVA, 0);
}

// A euro firm's registration keeps its total in euro when an invoice posted it, in its year's
// currency when the entry window did; it is shown and typed in the year's currency and meets
// the due dates in euro. Lire year unless said otherwise; VAT rows as taxable/tax.
// - The entry window's: 103.700 lire, 53,56 euro (53,5566).
// - A euro invoice: 120,75 euro posted as 85,00 + 18,70 + 15,50 + 1,55, the rows 164.583 +
//   36.208 + 30.012 + 3.001 = 233.804 lire; 233.805 typed are 120,75 euro (120,7502).
// - A lire invoice: 120.750 lire posted as 43,90 + 9,66 + 8,01 + 0,80 = 62,37 euro; its rows'
//   total typed again is kept so (at once 62,36, 62,3622).
// - The same registration with a total changed by hand, 62,40 euro: shown converted, 120.823
//   lire (120.823,248); 120.800 typed are 62,39 (62,3880).
// - An invoice of a firm converted to euro, its total the rows' 274.148 lire as written in lire:
//   141,59 euro (141,5856); 274.149 typed are 141,59 (141,5861).
// - A lire invoice whose exempt bank charges, 2.500 lire, joined an exempt row of 120.000: rows
//   100.000/22.000 and 122.500/0, 244.500 lire; posted 51,65 + 11,36 + 61,97 + 1,29 = 126,27
//   euro, the charges converted apart (the exempt row at once 63,27, the rows one by one
//   126,28); at once 126,27 would be 244.493 lire. 244.501 typed are 126,27 (126,2742).
// - The rows of the lire invoice with a total a cent from them and no row without VAT: 62,38
//   euro shown converted, 120.785 lire (120.784,52).
void TestRegistrazioneIVA::totaleNelleDueMonete_data()
{
    // `creatoDa` decides how the stored total is read: with P_ it is in the year's currency, with
    // F_ or FA it is in euro unless the rows show otherwise. `totale` and `preso` are as stored,
    // `mostrato` and `digitato` as the user sees them.
    QTest::addColumn<QString>("creatoDa");
    QTest::addColumn<bool>("annoLire");
    QTest::addColumn<QStringList>("righe");
    QTest::addColumn<QString>("totale");     // as stored
    QTest::addColumn<QString>("mostrato");   // in the year's currency
    QTest::addColumn<QString>("scadenze");   // in euro
    QTest::addColumn<QString>("digitato");   // in the year's currency
    QTest::addColumn<QString>("preso");      // as stored
    // A text such as "164583/36208" is one VAT row, taxable amount and tax, in the year's
    // currency.
    const QStringList euro{"164583/36208", "30012/3001"};
    const QStringList lire{"85000/18700", "15500/1550"};
    // A lira more than shown is typed, and for the window's own registration it is stored as
    // typed, because no conversion lies between the two.
    QTest::newRow("della finestra") << "P_" << true << QStringList{"85000/18700"} << "103700" << "103700" << "53,56" << "103701"
                                    << "103701";
    QTest::newRow("fattura in euro") << "F_" << true << euro << "120,75" << "233804" << "120,75" << "233805" << "120,75";
    QTest::newRow("fattura in lire") << "F_" << true << lire << "62,37" << "120750" << "62,37" << "120750" << "62,37";
    QTest::newRow("totale cambiato a mano") << "F_" << true << lire << "62,4" << "120823" << "62,4" << "120800" << "62,39";
    QTest::newRow("ditta convertita in euro") << "FA" << true << QStringList{"196128/43149", "34871/0"} << "274148" << "274148"
                                              << "141,59" << "274149" << "141,59";
    QTest::newRow("spese esenti unite a una riga esente") << "F_" << true << QStringList{"100000/22000", "122500/0"} << "126,27"
                                                          << "244500" << "126,27" << "244501" << "126,27";
    QTest::newRow("un centesimo senza righe esenti") << "F_" << true << lire << "62,38" << "120785" << "62,38" << "120785"
                                                     << "62,38";
    // When year and firm share the currency all forms of the total coincide, whatever the origin.
    QTest::newRow("anno in euro") << "F_" << false << QStringList{"85/18,7"} << "103,7" << "103,7" << "103,7" << "103,71" << "103,71";
}

void TestRegistrazioneIVA::totaleNelleDueMonete()
{
    QFETCH(QString, creatoDa);
    QFETCH(bool, annoLire);
    QFETCH(QStringList, righe);
    QFETCH(QString, totale);
    QFETCH(QString, mostrato);
    QFETCH(QString, scadenze);
    QFETCH(QString, digitato);
    QFETCH(QString, preso);
    Ditta d;
    d.ctx.Sessione.MonetaEsercizio = annoLire ? QStringLiteral("L") : QStringLiteral("E");
    // Built as a change so that the origin can be set as if the registration came from the
    // archive; nothing is saved in this test.
    RegistrazioneIVA r = RegistrazioneIVA::Nuova(d.ctx, AzioneRegistrazione::Modifica);
    r.CreatoDa = creatoDa;
    r.TipoIVA = QStringLiteral("V");
    for (const QString& riga : righe) {
        RigaIVA v = modRigheIVA::InizializzaRigaIVA();
        // The same code is put on each row, even on those without tax: the amounts are given and
        // not computed, so the rate plays no part.
        v.idTabIVA = 22;
        v.Imponibile = I(qPrintable(riga.section(u'/', 0, 0)));
        v.ImportoIVA = I(qPrintable(riga.section(u'/', 1, 1)));
        r.Parti.RigheIVA << v;
    }
    r.ImportoTotale = I(qPrintable(totale));
    // Reading comes before typing: the three conversions are checked on the stored total before it
    // is replaced.
    QCOMPARE(r.TotaleNellAnno(d.ctx), I(qPrintable(mostrato)));
    QCOMPARE(r.TotaleInMonetaDitta(d.ctx), I(qPrintable(scadenze)));
    QCOMPARE(r.ImportoScadenze(d.ctx), I(qPrintable(scadenze)));
    // Typing goes the opposite way, from the year's currency to the stored form. For the lire
    // invoice 120.750 typed gives back 62,37, the cent of the separate roundings included.
    r.ImpostaTotaleNellAnno(d.ctx, I(qPrintable(digitato)));
    QCOMPARE(r.ImportoTotale, I(qPrintable(preso)));
}

void TestRegistrazioneIVA::esercizioCambiatoDaAltroUtente_data()
{
    QTest::addColumn<QString>("altro");     // what the other user does to the year 2024
    QTest::addColumn<int>("memorizzata");   // 0 new; saved first, then 1 left on its date, 2 moved by a day
    QTest::addColumn<bool>("rifiutata");
    // The VAT year is left alone in these cases; it is the accounting year that disappears or
    // shrinks.
    const QString elimina = QStringLiteral("DELETE FROM EserciziContabili WHERE Anno = 2024");
    QTest::newRow("eliminato") << elimina << 0 << true;
    // The year now ends on 14 March, the day before the registration. The next case leaves a year
    // of a single day, the 15th, and that is enough.
    QTest::newRow("ristretto") << QStringLiteral("UPDATE EserciziContabili SET DataFin = '2024-03-14' WHERE Anno = 2024") << 0 << true;
    QTest::newRow("ristretto, data ancora dentro")
        << QStringLiteral("UPDATE EserciziContabili SET DataIni = '2024-03-15', DataFin = '2024-03-15' WHERE Anno = 2024") << 0 << false;
    // The new row has another year number and runs from March to February, but it contains 15
    // March. The check inside the unit goes by the dates and not by the number.
    QTest::newRow("sostituito da un altro che tiene la data")
        << elimina + QStringLiteral("; INSERT INTO EserciziContabili (Anno, DataIni, DataFin) VALUES (1, '2024-03-01', '2025-02-28')")
        << 0 << false;
    // A stored registration already in a year gone (a file from before years in use were kept)
    // stays where it is; moved, it needs a year.
    QTest::newRow("memorizzata, eliminato") << elimina << 1 << false;
    // The registration is moved to 16 March in a year that is gone; in the following case the year
    // still exists but ends on the 15th.
    QTest::newRow("memorizzata spostata, eliminato") << elimina << 2 << true;
    QTest::newRow("memorizzata spostata, ristretto")
        << QStringLiteral("UPDATE EserciziContabili SET DataFin = '2024-03-15' WHERE Anno = 2024") << 2 << true;
}

// Another user deletes or narrows the accounting year between the checks, which go by the
// selected year, and the unit: a registration no year holds any more is refused, nothing written.
void TestRegistrazioneIVA::esercizioCambiatoDaAltroUtente()
{
    QFETCH(QString, altro);
    QFETCH(int, memorizzata);
    QFETCH(bool, rifiutata);
    Ditta d;
    AltroUtente b(d);
    RegistrazioneIVA r = d.Acquisto();
    QCOMPARE(r.DataRegistrazione, std::optional<QDate>(QDate(2024, 3, 15)));
    if (memorizzata) {
        QVERIFY(!d.Salva(r).Rifiuto);
        r = *RegistrazioneIVA::Leggi(d.ctx, *r.idPrimanota);
        r.DatiModificati = true;
        // 14 + 1 is the original 15 March, so case 1 keeps its date. 14 + 2 moves it to the 16th.
        r.DataRegistrazione = QDate(2024, 3, 14 + memorizzata);
    }
    const QDate data = r.DataRegistrazione.value_or(QDate());
    // Taken before the save and without the table of years, which the other user is about to
    // change.
    const auto prima = d.Istantanea();
    int unita = 0;
    const SalvataggioRegistrazione esito = SalvaDopoLAltro(d, b, r, altro, unita);
    // No second try is made for a missing year: one unit is opened and it either stores the
    // registration or ends the matter.
    QCOMPARE(unita, 1);
    // A refusal has to close its transaction too, or the connection would block the next unit.
    QVERIFY(!d.c().InTransazione());
    if (rifiutata) {
        QVERIFY(!esito.Salvata);
        // The text names the date of the registration, moved or not, so the user knows which one
        // has no year.
        QCOMPARE(esito.Rifiuto, std::optional<QString>(EsercizioFiscale::TestoDataSenzaEsercizio(data)));
        QCOMPARE(esito.CampoRifiuto, QStringLiteral("txtDataReg"));
        QCOMPARE(d.Istantanea(), prima);
        return;
    }
    QVERIFY2(esito.Salvata, qPrintable(esito.Rifiuto.value_or(esito.Controlli.Messaggi().join(u'|'))));
    QCOMPARE(d.Conta(QStringLiteral("PrimanotaDocumenti"), QStringLiteral("DataRegistrazione = ?"), {data.toString(Qt::ISODate)}), 1);
}

// ---- the journal against the figures ----

void TestRegistrazioneIVA::giornaleDelleFigure_data()
{
    // Kind, correction, new or stored, and currency are crossed: 33 sensible pairs of kind and
    // correction, each in 4 variants, make 132 rows.
    QTest::addColumn<Genere>("genere");
    QTest::addColumn<Correzione>("correzione");
    QTest::addColumn<bool>("memorizzata");
    QTest::addColumn<bool>("lire");
    const std::pair<Genere, const char*> generi[] = {{Genere::Acquisto, "acquisto"},
                                                     {Genere::Vendita, "vendita"},
                                                     {Genere::Corrispettivi, "corrispettivi giornalieri"},
                                                     {Genere::NotaAcquisto, "nota di accredito fornitore"},
                                                     {Genere::NotaVendita, "nota di accredito a cliente"},
                                                     {Genere::ReverseCharge, "acquisto in reverse charge"}};
    const std::pair<Correzione, const char*> correzioni[] = {{Correzione::Imponibile, "imponibile corretto"},
                                                             {Correzione::Imposta, "imposta corretta"},
                                                             {Correzione::Totale, "totale corretto"},
                                                             {Correzione::Parte, "altra parte"},
                                                             {Correzione::RigaAggiunta, "riga aggiunta"},
                                                             {Correzione::RigaTolta, "riga tolta"}};
    for (const auto& [genere, nome] : generi)
        for (const auto& [correzione, testo] : correzioni) {
            // Takings have no party; a reverse-charge purchase takes one VAT code only.
            if ((genere == Genere::Corrispettivi && correzione == Correzione::Parte)
                || (genere == Genere::ReverseCharge && (correzione == Correzione::RigaAggiunta || correzione == Correzione::RigaTolta)))
                continue;
            for (const bool memorizzata : {false, true})
                for (const bool lire : {false, true})
                    QTest::addRow("%s, %s, %s, %s", nome, testo, memorizzata ? "memorizzata" : "nuova", lire ? "lire" : "euro")
                        << genere << correzione << memorizzata << lire;
        }
}

// A registration of every template whose figures are corrected after its journal was built,
// new or stored, saved with every box by its default: the journal stored is the template's for
// the stored figures, its party's side the registration's total, its VAT side the VAT rows'.
void TestRegistrazioneIVA::giornaleDelleFigure()
{
    QFETCH(Genere, genere);
    QFETCH(Correzione, correzione);
    QFETCH(bool, memorizzata);
    QFETCH(bool, lire);
    DittaGiornale d(lire);
    // The second VAT row is there from the start when it has to be removed later, so the journal
    // is first built for two rows.
    RegistrazioneIVA r = d.Nuova(genere, correzione == Correzione::RigaTolta);
    // For a stored registration the object is replaced by one read from the archive, which has to
    // recognise from stored data alone that its journal came from the template.
    if (memorizzata) {
        d.SalvaPredefinite(r);
        r = *RegistrazioneIVA::Leggi(d.ctx, *r.idPrimanota);
    }
    // Taken after the registration may have been replaced, so it refers to the row that is going
    // to be saved.
    RigaIVA& riga = r.Parti.RigheIVA[0];
    switch (correzione) {
    case Correzione::Imponibile:
        riga.Imponibile = d.Imp("409,20", "409200");
        riga.ImportoIVA = Importo();
        modRigheIVA::ImpostaDaImponibileRiga(d.c(), riga, d.Anno());
        break;
    case Correzione::Imposta:
        // One cent, or one lira, off the computed tax: the smallest correction a user makes to
        // match the supplier's invoice.
        riga.ImportoIVA -= d.Imp("0,01", "1");
        break;
    case Correzione::Totale:
        // The gross is typed and split into taxable and tax by the row's code, which changes both
        // parts at once.
        modRigheIVA::ScorporaLordoRiga(d.c(), riga, d.Imp("1958", "1958000"), d.Anno());
        break;
    case Correzione::Parte:
        // The client NERI has a revenue account of its own and replaces ROSSI. VERDI has none and
        // replaces BIANCHI, so the cost goes back to the template's 005.001.001.
        r.IdCliForDocumento = DittaGiornale::DiVendita(genere) ? d.clienteProprio : d.fornitoreRitenuta;
        break;
    case Correzione::RigaAggiunta:
        r.Parti.RigheIVA << d.Riga(22, "50", "50000");
        break;
    case Correzione::RigaTolta:
        r.Parti.RigheIVA.removeAt(1);
        break;
    }
    // The correction is marked the way a window would mark it, and the total and due date follow
    // before the save.
    r.DatiModificati = true;
    d.Totale(r);
    // The journal was built by the template and not edited, so it follows the new figures without
    // a question.
    QCOMPARE(Ricalcoli(d.SalvaPredefinite(r)), QStringList());
    const qint32 id = *r.idPrimanota;

    // The expected figures come from the stored VAT rows, not from the test's constants, so one
    // set of comparisons covers the whole table.
    const QVariantList iva = d.c().Righe(QStringLiteral("SELECT SUM(Imponibile), SUM(ImportoIVA) FROM PrimanotaIVA WHERE idPrimanota = ?"),
                                         {id}).first();
    const Importo imponibile = Importo::DaDb(iva.at(0));
    const Importo imposta = Importo::DaDb(iva.at(1));
    const Importo totale = imponibile + imposta;
    QCOMPARE(Importo::DaDb(d.Valore(QStringLiteral("SELECT ImportoTotale FROM PrimanotaDocumenti WHERE idPrimanota = ?"), {id})), totale);
    const bool dare = DittaGiornale::SegnoParte(genere) > 0;
    // The party's side carries the whole total, also in reverse charge, where the tax is moved off
    // the supplier by a separate article.
    QCOMPARE(d.Saldo(id, DittaGiornale::ContoParte(genere)), dare ? totale : -totale);
    QCOMPARE(d.Saldo(id, DittaGiornale::ContoIva(genere)), dare ? -imposta : imposta);
    // The whole article is the template's for the figures stored.
    RegistrazioneIVA letta = *RegistrazioneIVA::Leggi(d.ctx, id);
    // The rows are cleared first because RigheDaModello keeps a journal that already exists. The
    // fresh one then has to match the stored one in accounts, amounts, texts and order.
    letta.Parti.RigheArticolo.clear();
    letta.RigheDaModello(d.ctx);
    QCOMPARE(d.GiornaleMemorizzato(id), Importi(letta.Parti.RigheArticolo));
    // By hand: 409,20 at 10 % is 40,92, 450,12 in all; 1.958,00 of takings at 10 % are 1.780,00
    // and 178,00.
    if (genere == Genere::Acquisto && correzione == Correzione::Imponibile) {
        QCOMPARE(d.Saldo(id, QStringLiteral("003.001.001")), -d.Imp("450,12", "450120"));
        QCOMPARE(d.Saldo(id, QStringLiteral("004.001.001")), d.Imp("40,92", "40920"));
    }
    if (genere == Genere::Corrispettivi && correzione == Correzione::Totale) {
        QCOMPARE(d.Saldo(id, QStringLiteral("001.001.001")), d.Imp("1958", "1958000"));
        QCOMPARE(d.Saldo(id, QStringLiteral("004.002.001")), -d.Imp("178", "178000"));
    }
}

namespace {
// The edits made by hand: the cost split in two, the same split stored and saved again, a cent
// moved onto the VAT, and the split followed by a new taxable amount.
enum class Mano { Divisione, DivisioneMemorizzata, Imposta, DivisionePoiImponibile };
}  // namespace
Q_DECLARE_METATYPE(Mano)

void TestRegistrazioneIVA::giornaleAMano_data()
{
    QTest::addColumn<Mano>("mano");
    QTest::addColumn<QList<bool>>("risposte");
    QTest::addColumn<int>("domande");  // recompute questions asked
    QTest::addColumn<bool>("tenuto");  // stored as typed
    // A split of the cost leaves the supplier's and the VAT side as the figures give them, so it
    // is kept in silence. A changed VAT amount, or new figures under an edited journal, makes the
    // two disagree, and the user decides.
    QTest::newRow("costo diviso a mano: tenuto senza domanda") << Mano::Divisione << QList<bool>{} << 0 << true;
    QTest::newRow("costo diviso, memorizzata e salvata ancora: tenuto senza domanda")
        << Mano::DivisioneMemorizzata << QList<bool>{} << 0 << true;
    QTest::newRow("IVA cambiata a mano, Sì: rifatta") << Mano::Imposta << QList<bool>{true} << 1 << false;
    QTest::newRow("IVA cambiata a mano, No: tenuta") << Mano::Imposta << QList<bool>{false} << 1 << true;
    QTest::newRow("costo diviso, poi l'imponibile, Sì: rifatta") << Mano::DivisionePoiImponibile << QList<bool>{true} << 1 << false;
    QTest::newRow("costo diviso, poi l'imponibile, No: tenuta") << Mano::DivisionePoiImponibile << QList<bool>{false} << 1 << true;
}

// A purchase of 368,29 at 10 % whose journal is edited by hand.
void TestRegistrazioneIVA::giornaleAMano()
{
    QFETCH(Mano, mano);
    QFETCH(QList<bool>, risposte);
    QFETCH(int, domande);
    QFETCH(bool, tenuto);
    // Both currencies run in one test, each on a firm of its own.
    for (const bool lire : {false, true}) {
        DittaGiornale d(lire);
        const Moneta anno = d.Anno();
        RegistrazioneIVA r = d.Nuova(Genere::Acquisto, false);
        // Refers to the list inside `r`, so edits through it are edits of the registration. It
        // stays usable after `r` is assigned from the archive, as the member is still the same
        // one.
        QList<RigaGiornale>& g = r.Parti.RigheArticolo;
        // BIANCHI's own account takes the cost.
        const int costo = RigaDi(g, QStringLiteral("005.001.002"));
        const int iva = RigaDi(g, QStringLiteral("004.001.001"));
        QVERIFY(costo >= 0 && iva >= 0);
        QCOMPARE(modGiornale::Dare(g.at(costo), anno), d.Imp("368,29", "368290"));
        // 36,829 up to 36,83; 36.829 lire.
        QCOMPARE(modGiornale::Dare(g.at(iva), anno), d.Imp("36,83", "36829"));
        if (mano == Mano::Imposta) {
            // The cent added to the VAT is taken from the cost on the next line. The journal
            // balances, so the disagreement with the VAT rows is the one thing to be found.
            modGiornale::ImpostaDare(g[iva], modGiornale::Dare(g.at(iva), anno) + d.Imp("0,01", "1"), anno);
            modGiornale::ImpostaDare(g[costo], modGiornale::Dare(g.at(costo), anno) - d.Imp("0,01", "1"), anno);
        } else {
            // 368,29 becomes 300,00 on the original row and 68,29 on a new one right after it,
            // with its own account and description.
            modGiornale::ImpostaDare(g[costo], d.Imp("300", "300000"), anno);
            RigaGiornale imballi;
            imballi.idConto = QStringLiteral("005.001.001");
            imballi.Descrizione = QStringLiteral("Imballi");
            modGiornale::ImpostaDare(imballi, d.Imp("68,29", "68290"), anno);
            g.insert(costo + 1, imballi);
        }
        // A copy and not a reference, because saving may rebuild the list in place.
        const QList<RigaGiornale> digitato = g;
        if (mano == Mano::DivisioneMemorizzata) {
            QCOMPARE(d.SalvaPredefinite(r), QStringList());
            r = *RegistrazioneIVA::Leggi(d.ctx, *r.idPrimanota);
            // The split survives storing and reading before it is saved a second time, so a loss
            // at the end can be told from a loss on the way.
            QCOMPARE(Importi(r.Parti.RigheArticolo), Importi(digitato));
            r.DatiModificati = true;
        }
        if (mano == Mano::DivisionePoiImponibile) {
            // The new taxable amount of 409,20 no longer matches 300,00 + 68,29, and the test does
            // not correct the journal: that is left to the question.
            r.Parti.RigheIVA[0].Imponibile = d.Imp("409,20", "409200");
            r.Parti.RigheIVA[0].ImportoIVA = Importo();
            modRigheIVA::ImpostaDaImponibileRiga(d.c(), r.Parti.RigheIVA[0], anno);
            d.Totale(r);
        }
        const QStringList chieste = d.SalvaPredefinite(r, risposte);
        // The two counts together say that the recompute question came as often as expected and
        // that no other question came with it.
        QCOMPARE(chieste.size(), domande);
        QCOMPARE(Ricalcoli(chieste).size(), domande);
        const qint32 id = *r.idPrimanota;
        if (tenuto) {
            QCOMPARE(d.GiornaleMemorizzato(id), Importi(digitato));
        } else {
            // After a Yes the stored journal has to be exactly what the template gives for the
            // stored figures, with nothing of the manual edit left.
            RegistrazioneIVA letta = *RegistrazioneIVA::Leggi(d.ctx, id);
            letta.Parti.RigheArticolo.clear();
            letta.RigheDaModello(d.ctx);
            QCOMPARE(d.GiornaleMemorizzato(id), Importi(letta.Parti.RigheArticolo));
        }
    }
}

namespace {
// What happens after the user has answered No once: nothing, another cent on the VAT, the VAT row
// moved to another account, or the supplier's amount raised.
enum class Dopo { Niente, ImpostaAncora, ImpostaAltroConto, ParteAMano };
}  // namespace
Q_DECLARE_METATYPE(Dopo)

void TestRegistrazioneIVA::tenutoConIlNo_data()
{
    QTest::addColumn<Dopo>("dopo");
    QTest::addColumn<int>("domande");  // asked again
    QTest::newRow("lo stesso giornale: nessuna domanda") << Dopo::Niente << 0;
    QTest::newRow("l'IVA cambiata ancora a mano") << Dopo::ImpostaAncora << 1;
    QTest::newRow("l'IVA portata su un altro conto") << Dopo::ImpostaAltroConto << 1;
    QTest::newRow("il totale del fornitore cambiato a mano") << Dopo::ParteAMano << 1;
}

// A VAT amount typed by hand kept with a No: the same journal is not asked about again, a later
// hand edit of its party or VAT side with the same figures is.
void TestRegistrazioneIVA::tenutoConIlNo()
{
    QFETCH(Dopo, dopo);
    QFETCH(int, domande);
    DittaGiornale d(false);
    const Moneta anno = d.Anno();
    RegistrazioneIVA r = d.Nuova(Genere::Acquisto, false);
    QList<RigaGiornale>& g = r.Parti.RigheArticolo;
    const int costo = RigaDi(g, QStringLiteral("005.001.002"));
    const int iva = RigaDi(g, QStringLiteral("004.001.001"));
    const int fornitore = RigaDi(g, QStringLiteral("003.001.001"));
    // Moves an amount from one Dare row to another, so the journal stays balanced whatever is
    // moved.
    const auto sposta = [&](int da, int a, const Importo& v) {
        modGiornale::ImpostaDare(g[da], modGiornale::Dare(g.at(da), anno) - v, anno);
        modGiornale::ImpostaDare(g[a], modGiornale::Dare(g.at(a), anno) + v, anno);
    };
    sposta(costo, iva, I("0,01"));
    // One No in the script for the one question expected; anything beyond it would get its
    // default.
    DomandeInvio no({false});
    // The checks run without a save. The No is remembered in the registration itself, and the
    // second round of checks below works on the same object.
    QVERIFY(r.Valida(d.ctx, no).Valido());
    QCOMPARE(no.chieste.size(), 1);
    QCOMPARE(Ricalcoli(no.chieste).size(), 1);
    // The journal as it was when the No was given, to be compared with what is stored if nothing
    // else changes.
    const QList<RigaGiornale> tenuto = g;
    switch (dopo) {
    case Dopo::Niente:
        break;
    case Dopo::ImpostaAncora:
        sposta(costo, iva, I("0,01"));
        break;
    case Dopo::ImpostaAltroConto:
        // The amount does not move, the account does. A memory of the amounts alone would miss
        // this edit.
        g[iva].idConto = QStringLiteral("004.002.001");
        break;
    case Dopo::ParteAMano:
        // The supplier's row and the cost both rise by 1, so Dare and Avere still agree while the
        // supplier no longer has the total.
        modGiornale::ImpostaAvere(g[fornitore], modGiornale::Avere(g.at(fornitore), anno) + I("1"), anno);
        modGiornale::ImpostaDare(g[costo], modGiornale::Dare(g.at(costo), anno) + I("1"), anno);
        break;
    }
    // Every box by its default: Yes rebuilds a journal asked about.
    const QStringList chieste = d.SalvaPredefinite(r);
    QCOMPARE(chieste.size(), domande);
    QCOMPARE(Ricalcoli(chieste).size(), domande);
    const qint32 id = *r.idPrimanota;
    if (domande == 0) {
        QCOMPARE(d.GiornaleMemorizzato(id), Importi(tenuto));
    } else {
        RegistrazioneIVA letta = *RegistrazioneIVA::Leggi(d.ctx, id);
        letta.Parti.RigheArticolo.clear();
        letta.RigheDaModello(d.ctx);
        QCOMPARE(d.GiornaleMemorizzato(id), Importi(letta.Parti.RigheArticolo));
    }
}

void TestRegistrazioneIVA::senzaRigheDiModello_data()
{
    // The two ways in which a registration has no template rows to be rebuilt from: a template
    // without rows, in both currencies, and the sale written by a reverse-charge purchase, which
    // has no template.
    QTest::addColumn<bool>("reverseCharge");  // the sale a reverse-charge purchase wrote, else a template of no rows
    QTest::addColumn<bool>("lire");
    QTest::newRow("modello senza righe, euro") << false << false;
    QTest::newRow("modello senza righe, lire") << false << true;
    QTest::newRow("vendita di un acquisto in reverse charge") << true << false;
}

// Where no template gives the journal, a VAT row corrected after the journal was typed stops the
// save with both figures named, on the journal, nothing written; the journal mended by hand is
// saved.
void TestRegistrazioneIVA::senzaRigheDiModello()
{
    QFETCH(bool, reverseCharge);
    QFETCH(bool, lire);
    DittaGiornale d(lire);
    const Moneta anno = d.Anno();
    RegistrazioneIVA r;
    QString parte, iva;
    if (reverseCharge) {
        // The sale is obtained by saving a real purchase, so its journal is the one the program
        // writes.
        RegistrazioneIVA acquisto = d.Nuova(Genere::ReverseCharge, false);
        RegistrazioneScritta scritta;
        DomandeInvio domande;
        QVERIFY(acquisto.Valida(d.ctx, domande).Valido());
        QVERIFY(modErroriCondivisione::EseguiSenzaDomande(d.c(), [&](Scrittura& s) { scritta = acquisto.Scrivi(s, d.ctx); }));
        QVERIFY(scritta.idVenditaReverseCharge);
        r = *RegistrazioneIVA::Leggi(d.ctx, *scritta.idVenditaReverseCharge);
        // Without a template there is nothing to build a journal from, and that is the condition
        // under test.
        QVERIFY(!r.idModello);
        // 368,29 at 22 % are 81,0238: 81,02 of tax, 449,31 to the reverse-charge client.
        parte = QStringLiteral("002.001.002");
        iva = QStringLiteral("004.002.001");
        QCOMPARE(d.Saldo(*r.idPrimanota, iva), -I("81,02"));
    } else {
        // The template still supplies the type and the VAT code; just its list of rows is empty.
        const qint32 vuoto = d.Modello(QStringLiteral("Acquisto senza righe"), QStringLiteral("A"), 10, {});
        r = RegistrazioneIVA::Nuova(d.ctx);
        r.IdCliForDocumento = d.fornitore;
        QVERIFY(r.ApplicaModello(d.ctx, vuoto));
        r.Scadenze = false;
        r.Parti.RigheIVA = {d.Riga(10, "368,29", "368290")};
        r.NDocumento = QStringLiteral("E1");
        d.Totale(r);
        r.RigheDaModello(d.ctx);
        // Building from an empty template gives no rows and raises no error. The journal is then
        // typed below.
        QCOMPARE(r.Parti.NRigheArticolo(), 0);
        parte = QStringLiteral("003.001.001");
        iva = QStringLiteral("004.001.001");
        // Cost, VAT and supplier as a user would type them: 368,29 + 36,83 = 405,12, or 368.290 +
        // 36.829 = 405.119 lire.
        QList<RigaGiornale> g(3);
        g[0].idConto = QStringLiteral("005.001.001");
        modGiornale::ImpostaDare(g[0], d.Imp("368,29", "368290"), anno);
        g[1].idConto = iva;
        modGiornale::ImpostaDare(g[1], d.Imp("36,83", "36829"), anno);
        g[2].idConto = parte;
        modGiornale::ImpostaAvere(g[2], d.Imp("405,12", "405119"), anno);
        r.Parti.RigheArticolo = g;
        // Typed by hand but in agreement with the figures, the journal is saved without a
        // question. The disagreement tested later comes from the correction alone.
        QCOMPARE(d.SalvaPredefinite(r), QStringList());
        r = *RegistrazioneIVA::Leggi(d.ctx, *r.idPrimanota);
    }
    const qint32 id = *r.idPrimanota;
    // Kept for comparison: the refused save must leave the typed journal as it was in memory too.
    const QList<RigaGiornale> digitato = r.Parti.RigheArticolo;
    // The VAT row's taxable corrected: 409,20 at 10 % (40,92), or at 22 % (90,02, 499,22 in all).
    r.Parti.RigheIVA[0].Imponibile = d.Imp("409,20", "409200");
    r.Parti.RigheIVA[0].ImportoIVA = Importo();
    modRigheIVA::ImpostaDaImponibileRiga(d.c(), r.Parti.RigheIVA[0], anno);
    // The sale's paid due date holds the taxable amount, and its number is the purchase's: both
    // questions answered Yes, as a bookkeeper goes on with them.
    const QList<bool> avanti = reverseCharge ? QList<bool>{true, true} : QList<bool>{};
    // For the sale the total alone is updated. Its due date has already been collected and must
    // not be rewritten, which the other helper would do.
    if (reverseCharge)
        r.ImpostaTotaleNellAnno(d.ctx, r.Totali(d.ctx).Totale());
    else
        d.Totale(r);
    r.DatiModificati = true;
    const auto prima = d.Istantanea();
    DomandeInvio domande(avanti);
    const Esiti e = r.Valida(d.ctx, domande);
    QVERIFY(!e.Valido());
    // The focus is on the journal, because there the user has to make the correction; no automatic
    // one is possible.
    QCOMPARE(e.CampoFuoco(), QStringLiteral("grdConti"));
    // The questions answered, then the refusal.
    QCOMPARE(e.Messaggi().size(), avanti.size() + 1);
    const QString testo = e.Messaggi().last();
    const QString codice = contabilita::CodiceMoneta(anno);
    // The VAT carried by the journal, 81,02, and the one the figures give, 90,02, both on the
    // Avere side. The user reads from the text what to change and into what.
    if (reverseCharge) {
        QVERIFY2(testo.contains(QStringLiteral("81,02 in avere")) && testo.contains(QStringLiteral("90,02 in avere")), qPrintable(testo));
    } else {
        // For the purchase the supplier's side is named with its account: 405,12 in the journal
        // against 450,12 from the figures, or 405.119 against 450.120 lire.
        const QString era = modTesto::FormattaImporto(d.Imp("405,12", "405119"), codice) + QStringLiteral(" in avere");
        const QString totale = modTesto::FormattaImporto(d.Imp("450,12", "450120"), codice) + QStringLiteral(" in avere");
        QVERIFY2(testo.contains(era) && testo.contains(totale) && testo.contains(parte), qPrintable(testo));
    }
    // The recompute question would promise a journal that nothing can build, so it must not
    // appear.
    QCOMPARE(Ricalcoli(domande.chieste), QStringList());
    QCOMPARE(Importi(r.Parti.RigheArticolo), Importi(digitato));
    QCOMPARE(d.Istantanea(), prima);

    // Mended by hand, it is saved as typed.
    r.ArticoloModificato = true;
    const modRigheIVA::TotaliIVA t = r.Totali(d.ctx);
    QList<RigaGiornale>& g = r.Parti.RigheArticolo;
    // The amount of a row is replaced on the side where it already stands: the tax on the VAT
    // account, the total on the party's, the taxable amount on the remaining one. This works as
    // the journal has one row for each.
    for (RigaGiornale& riga : g) {
        const QString conto = riga.idConto.trimmed();
        const bool dare = !modGiornale::Dare(riga, anno).Zero();
        const Importo v = conto == iva ? t.TotIVA : conto == parte ? t.Totale() : t.TotImponibile;
        if (dare)
            modGiornale::ImpostaDare(riga, v, anno);
        else
            modGiornale::ImpostaAvere(riga, v, anno);
    }
    // The same registration, now consistent, passes with the same two answers. The earlier refusal
    // left nothing behind that would block it.
    QCOMPARE(Ricalcoli(d.SalvaPredefinite(r, avanti)), QStringList());
    // In the sale the client stands in Dare and the VAT in Avere; in the purchase it is the
    // reverse, hence the opposite signs here and on the next line.
    const Importo segno = reverseCharge ? t.Totale() : -t.Totale();
    QCOMPARE(d.Saldo(id, parte), segno);
    QCOMPARE(d.Saldo(id, iva), reverseCharge ? -t.TotIVA : t.TotIVA);
}

namespace {
// Which row is split by hand: the cash of the takings, the supplier's, the client's or the cost.
enum class Divisione { CassaBanca, DueFornitori, DueClienti, Costo };

// The row on `conto` keeps `parte` on its side; a new row on `altro` right after it takes the rest.
void Dividi(QList<RigaGiornale>& g, const QString& conto, const QString& altro, const Importo& parte, Moneta anno)
{
    // The index is checked before use, but QVERIFY returns from this helper alone. After such a
    // failure the calling test goes on with an unsplit journal.
    const int i = RigaDi(g, conto);
    QVERIFY(i >= 0);
    // A row has its amount on one side, so a non-zero Dare settles which pair of functions to use.
    const bool dare = !modGiornale::Dare(g.at(i), anno).Zero();
    const Importo tutto = dare ? modGiornale::Dare(g.at(i), anno) : modGiornale::Avere(g.at(i), anno);
    RigaGiornale resto;
    resto.idConto = altro;
    resto.Descrizione = QStringLiteral("Diviso a mano");
    if (dare) {
        modGiornale::ImpostaDare(g[i], parte, anno);
        // The new row receives the whole less the part kept, so the side's sum, and with it the
        // balance, does not change: 405,12 becomes 300,00 and 105,12.
        modGiornale::ImpostaDare(resto, tutto - parte, anno);
    } else {
        modGiornale::ImpostaAvere(g[i], parte, anno);
        modGiornale::ImpostaAvere(resto, tutto - parte, anno);
    }
    g.insert(i + 1, resto);
}
}  // namespace
Q_DECLARE_METATYPE(Divisione)

void TestRegistrazioneIVA::divisioneSenzaDomanda_data()
{
    QTest::addColumn<Divisione>("divisione");
    QTest::addColumn<bool>("memorizzata");
    QTest::addColumn<bool>("lire");
    const std::pair<Divisione, const char*> divisioni[] = {{Divisione::CassaBanca, "corrispettivi divisi tra cassa e banca"},
                                                          {Divisione::DueFornitori, "fornitore su due conti fornitori"},
                                                          {Divisione::DueClienti, "cliente su due conti clienti"},
                                                          {Divisione::Costo, "costo diviso"}};
    // Four splits, new or stored, in two currencies: 16 rows.
    for (const auto& [divisione, nome] : divisioni)
        for (const bool memorizzata : {false, true})
            for (const bool lire : {false, true})
                QTest::addRow("%s, %s, %s", nome, memorizzata ? "memorizzata" : "nuova", lire ? "lire" : "euro")
                    << divisione << memorizzata << lire;
}

// A sound split by hand of the party's, the cash or a cost row leaves what the registers carry as
// the figures give it: saved by every box's default as typed, nothing asked.
void TestRegistrazioneIVA::divisioneSenzaDomanda()
{
    QFETCH(Divisione, divisione);
    QFETCH(bool, memorizzata);
    QFETCH(bool, lire);
    DittaGiornale d(lire);
    const Moneta anno = d.Anno();
    // A second account marked C is needed to split a client, as the base chart has only one.
    d.Esegui(QStringLiteral("INSERT INTO PianoConti (idConto, Descrizione, ClienteFornitore, Tipo) "
                            "VALUES ('002.001.003', 'Clienti esteri', 'C', 'SP')"));
    // Each split needs a registration that has the row in question; the supplier and the cost are
    // both found in a purchase.
    const Genere genere = divisione == Divisione::CassaBanca ? Genere::Corrispettivi
                          : divisione == Divisione::DueClienti ? Genere::Vendita
                                                               : Genere::Acquisto;
    RegistrazioneIVA r = d.Nuova(genere, false);
    if (divisione == Divisione::CassaBanca) {
        // The day's takings typed as their gross: 1.958,00 at 10 % are 1.780,00 and 178,00.
        QVERIFY(modRigheIVA::ScorporaLordoRiga(d.c(), r.Parti.RigheIVA[0], d.Imp("1958", "1958000"), anno));
        QCOMPARE(r.Parti.RigheIVA[0].Imponibile, d.Imp("1780", "1780000"));
        QCOMPARE(r.Parti.RigheIVA[0].ImportoIVA, d.Imp("178", "178000"));
        // The total follows the split gross of 1.958,00, while the journal is still the one built
        // for 368,29 of taxable amount.
        d.Totale(r);
        // The journal is still the template's, so it may be rebuilt at once without asking, and
        // true says that it was. The cash row then holds the new gross.
        QVERIFY(r.SeguiFigure(d.ctx));
        QCOMPARE(modGiornale::Dare(r.Parti.RigheArticolo.at(RigaDi(r.Parti.RigheArticolo, QStringLiteral("001.001.001"))), anno),
                 d.Imp("1958", "1958000"));
    }
    if (memorizzata) {
        QCOMPARE(d.SalvaPredefinite(r), QStringList());
        r = *RegistrazioneIVA::Leggi(d.ctx, *r.idPrimanota);
        // After the reading, the article is marked as modified for the split made below, or else
        // the save would leave the stored rows as they are.
        r.ArticoloModificato = true;
    }
    QList<RigaGiornale>& g = r.Parti.RigheArticolo;
    switch (divisione) {
    case Divisione::CassaBanca:
        // Card payments on the bank.
        Dividi(g, QStringLiteral("001.001.001"), QStringLiteral("001.002.001"), d.Imp("1000", "1000000"), anno);
        break;
    case Divisione::DueFornitori:
        Dividi(g, QStringLiteral("003.001.001"), QStringLiteral("003.001.002"), d.Imp("300", "300000"), anno);
        break;
    case Divisione::DueClienti:
        Dividi(g, QStringLiteral("002.001.001"), QStringLiteral("002.001.003"), d.Imp("300", "300000"), anno);
        break;
    case Divisione::Costo:
        Dividi(g, QStringLiteral("005.001.002"), QStringLiteral("005.001.001"), d.Imp("300", "300000"), anno);
        break;
    }
    // The journal with the split, copied before the save, is what has to be found in the archive
    // row by row.
    const QList<RigaGiornale> digitato = g;
    // Cash and bank together still carry the total, and so do two suppliers or two clients. The
    // checks look at the sum on the party's side and find nothing to ask.
    QCOMPARE(d.SalvaPredefinite(r), QStringList());
    const qint32 id = *r.idPrimanota;
    QCOMPARE(d.GiornaleMemorizzato(id), Importi(digitato));
    if (divisione == Divisione::CassaBanca) {
        QCOMPARE(d.Saldo(id, QStringLiteral("001.001.001")), d.Imp("1000", "1000000"));
        // 1.958,00 less the 1.000,00 left on cash; the VAT of 178,00 is untouched by the split.
        QCOMPARE(d.Saldo(id, QStringLiteral("001.002.001")), d.Imp("958", "958000"));
        QCOMPARE(d.Saldo(id, QStringLiteral("004.002.001")), -d.Imp("178", "178000"));
    }
}

void TestRegistrazioneIVA::latoDiscorde_data()
{
    // `iva` picks the row typed by hand. An empty list of answers stands for Enter, and its case
    // expects the same as Yes, because this question has Yes as its default.
    QTest::addColumn<bool>("iva");              // the VAT row typed by hand, else the supplier's
    QTest::addColumn<QList<bool>>("risposte");  // none: the box's default
    QTest::addColumn<bool>("tenuto");
    QTest::newRow("IVA a mano, Sì: rifatta") << true << QList<bool>{true} << false;
    QTest::newRow("IVA a mano, No: tenuta") << true << QList<bool>{false} << true;
    QTest::newRow("IVA a mano, Invio: rifatta") << true << QList<bool>{} << false;
    QTest::newRow("fornitore a mano, Sì: rifatta") << false << QList<bool>{true} << false;
    QTest::newRow("fornitore a mano, No: tenuta") << false << QList<bool>{false} << true;
}

// A purchase of 368,29 at 10 % (36,83 of VAT, 405,12 in all; 368.290, 36.829 and 405.119 lire)
// whose VAT or supplier row no longer holds the figures: asked once, the question naming the
// side, what the journal carries and what the figures give.
void TestRegistrazioneIVA::latoDiscorde()
{
    QFETCH(bool, iva);
    QFETCH(QList<bool>, risposte);
    QFETCH(bool, tenuto);
    for (const bool lire : {false, true}) {
        DittaGiornale d(lire);
        const Moneta anno = d.Anno();
        const QString codice = contabilita::CodiceMoneta(anno);
        RegistrazioneIVA r = d.Nuova(Genere::Acquisto, false);
        QList<RigaGiornale>& g = r.Parti.RigheArticolo;
        const int costo = RigaDi(g, QStringLiteral("005.001.002"));
        const int riga = RigaDi(g, iva ? QStringLiteral("004.001.001") : QStringLiteral("003.001.001"));
        // One euro or a thousand lire, enough to be seen clearly in the text of the question.
        const Importo uno = d.Imp("1", "1000");
        if (iva)
            modGiornale::ImpostaDare(g[riga], modGiornale::Dare(g.at(riga), anno) + uno, anno);
        else
            modGiornale::ImpostaAvere(g[riga], modGiornale::Avere(g.at(riga), anno) + uno, anno);
        // The cost makes up for the change: more VAT means less cost for the same total, while a
        // larger supplier amount needs a larger cost. The journal balances either way.
        modGiornale::ImpostaDare(g[costo], modGiornale::Dare(g.at(costo), anno) + (iva ? -uno : uno), anno);
        const QList<RigaGiornale> digitato = g;
        const QStringList chieste = Ricalcoli(d.SalvaPredefinite(r, risposte));
        // One question, even though the edit touched two rows: the cost is not a side that the
        // registers check.
        QCOMPARE(chieste.size(), 1);
        const QString domanda = chieste.first();
        // Builds an amount as the question prints it, with the year's currency and the side after
        // it.
        const auto importo = [&](const char* euro, const char* inLire, const char* lato) {
            return modTesto::FormattaImporto(d.Imp(euro, inLire), codice) + QString::fromLatin1(lato);
        };
        // The VAT was 36,83 and is now 37,83 in the journal; the question gives both, with the
        // account. For the supplier it is 406,12 against 405,12.
        if (iva)
            QVERIFY2(domanda.contains(QStringLiteral("004.001.001")) && domanda.contains(importo("37,83", "37829", " in dare"))
                         && domanda.contains(importo("36,83", "36829", " in dare")),
                     qPrintable(domanda));
        else
            QVERIFY2(domanda.contains(QStringLiteral("003.001.001")) && domanda.contains(importo("406,12", "406119", " in avere"))
                         && domanda.contains(importo("405,12", "405119", " in avere")),
                     qPrintable(domanda));
        // The total did not change, the journal was edited, so the question must not put the blame
        // on the total.
        QVERIFY2(!domanda.contains(QStringLiteral("importo totale è cambiato")), qPrintable(domanda));
        const qint32 id = *r.idPrimanota;
        if (tenuto) {
            QCOMPARE(d.GiornaleMemorizzato(id), Importi(digitato));
        } else {
            // After a Yes or Enter all three rows have the figures of the VAT rows again, the cost
            // included, although the question named another row.
            QCOMPARE(d.Saldo(id, QStringLiteral("003.001.001")), -d.Imp("405,12", "405119"));
            QCOMPARE(d.Saldo(id, QStringLiteral("004.001.001")), d.Imp("36,83", "36829"));
            QCOMPARE(d.Saldo(id, QStringLiteral("005.001.002")), d.Imp("368,29", "368290"));
        }
    }
}

void TestRegistrazioneIVA::centriDiCostoNellaRicostruzione_data()
{
    // In the second case the VAT amount is edited as well. The outcome is the same: one question,
    // and the journal built again.
    QTest::addColumn<bool>("aMano");  // the VAT amount also typed by hand
    QTest::newRow("centri e testi: chiesto, Invio") << false;
    QTest::newRow("centri, testi e IVA a mano: chiesto, Invio") << true;
}

// With cost centres, a stored purchase whose rows carry their centre and texts, its taxable
// amount corrected to 409,20 (40,92 of VAT, 450,12 in all), saved by every box's default: the
// journal built again keeps each row's centre and text on the row of the same account, and is
// saved.
void TestRegistrazioneIVA::centriDiCostoNellaRicostruzione()
{
    QFETCH(bool, aMano);
    DittaGiornale d(false);
    const Moneta anno = d.Anno();
    // Cost centres are switched on before the purchase is built, as the checks ask for one on the
    // cost row.
    d.ctx.Opzioni.CDC = true;
    RegistrazioneIVA r = d.Nuova(Genere::Acquisto, false);
    // Texts by account; the empty one for the VAT row checks that a rebuild does not give it the
    // text of a neighbour.
    const QMap<QString, QString> testi = {{QStringLiteral("005.001.002"), QStringLiteral("Consulenza di marzo")},
                                          {QStringLiteral("004.001.001"), QString()},
                                          {QStringLiteral("003.001.001"), QStringLiteral("Fattura E1")}};
    // The centre goes on all three rows, although the cost alone requires it, to see that each one
    // is carried over.
    for (RigaGiornale& riga : r.Parti.RigheArticolo) {
        riga.CDC = QStringLiteral("AMM");
        riga.Descrizione = testi.value(riga.idConto);
    }
    // Centres and texts do not disturb the amounts, so the first save asks for no recompute.
    QCOMPARE(Ricalcoli(d.SalvaPredefinite(r)), QStringList());
    const qint32 id = *r.idPrimanota;
    r = *RegistrazioneIVA::Leggi(d.ctx, id);
    QList<RigaGiornale>& g = r.Parti.RigheArticolo;
    QCOMPARE(g.size(), 3);
    // The centre has come back from the archive; without this the later comparison could fail for
    // a reason that has nothing to do with the rebuild.
    QCOMPARE(g.at(0).CDC, std::optional<QString>(QStringLiteral("AMM")));
    if (aMano) {
        const int iva = RigaDi(g, QStringLiteral("004.001.001"));
        const int costo = RigaDi(g, QStringLiteral("005.001.002"));
        modGiornale::ImpostaDare(g[iva], modGiornale::Dare(g.at(iva), anno) + I("0,01"), anno);
        modGiornale::ImpostaDare(g[costo], modGiornale::Dare(g.at(costo), anno) - I("0,01"), anno);
        r.ArticoloModificato = true;
    }
    // 409,20 at 10 % is 40,92. The journal still has 368,29 and 36,83 and now disagrees with the
    // figures on both sides.
    r.Parti.RigheIVA[0].Imponibile = I("409,20");
    r.Parti.RigheIVA[0].ImportoIVA = Importo();
    modRigheIVA::ImpostaDaImponibileRiga(d.c(), r.Parti.RigheIVA[0], anno);
    d.Totale(r);
    r.DatiModificati = true;
    // As the window does once a VAT row is typed: rows given centres and texts are the user's.
    QVERIFY(!r.SeguiFigure(d.ctx));
    // SeguiFigure left the journal alone, so the save has to ask. The default Yes then rebuilds
    // it.
    const QStringList chieste = Ricalcoli(d.SalvaPredefinite(r));
    QCOMPARE(chieste.size(), 1);
    // The question may name the supplier's side or the VAT side, as both differ from the figures.
    QVERIFY2(chieste.first().contains(QStringLiteral("003.001.001")) || chieste.first().contains(QStringLiteral("004.001.001")),
             qPrintable(chieste.first()));
    const QList<QVariantList> memorizzato =
        d.c().Righe(QStringLiteral("SELECT r.idConto, COALESCE(r.CDC, ''), COALESCE(r.Descrizione, '') FROM GiornaleRighe r "
                                   "JOIN GiornaleTestata t ON t.idTestata = r.idTestata WHERE t.idPrimanota = ? AND t.Tipo = 'D' "
                                   "ORDER BY r.NumeroRiga"),
                    {id});
    QCOMPARE(memorizzato.size(), 3);
    // The expected text is looked up by the account of the stored row, so a centre or text moved
    // to another row would be noticed.
    for (const QVariantList& riga : memorizzato) {
        QCOMPARE(riga.at(1).toString(), QStringLiteral("AMM"));
        QCOMPARE(riga.at(2).toString(), testi.value(riga.at(0).toString()));
    }
    // The amounts are the new ones: 409,20 + 40,92 = 450,12. What the user wrote was kept, and
    // what the figures decide was replaced.
    QCOMPARE(d.Saldo(id, QStringLiteral("003.001.001")), -I("450,12"));
    QCOMPARE(d.Saldo(id, QStringLiteral("004.001.001")), I("40,92"));
    QCOMPARE(d.Saldo(id, QStringLiteral("005.001.002")), I("409,20"));
}

void TestRegistrazioneIVA::senzaContoIva_data()
{
    QTest::addColumn<bool>("memorizzata");
    QTest::newRow("nuova") << false;
    QTest::newRow("memorizzata") << true;
}

// A purchase on a template of no rows, typed by hand as exempt (49.862,45 on the cost and the
// supplier), its code corrected to 10 % with the gross kept (45.329,50 and 4.532,95): the
// journal carries no VAT account while the VAT rows carry tax, refused with the tax named.
void TestRegistrazioneIVA::senzaContoIva()
{
    QFETCH(bool, memorizzata);
    DittaGiornale d(false);
    const Moneta anno = d.Anno();
    // A code with a rate of 0: its row has a taxable amount and no tax, so a journal without a VAT
    // account is right for it.
    d.Esegui(QStringLiteral("INSERT INTO TabellaIVA (idTabIVA, Descrizione, Aliquota, PercDetr, ReverseCharge) "
                            "VALUES (81, 'Esente art. 10', 0, 100, 'N')"));
    // Another template of purchases names the firm's purchases VAT account.
    const qint32 vuoto = d.Modello(QStringLiteral("Acquisto senza righe"), QStringLiteral("A"), 81, {});
    RegistrazioneIVA r = RegistrazioneIVA::Nuova(d.ctx);
    r.IdCliForDocumento = d.fornitore;
    QVERIFY(r.ApplicaModello(d.ctx, vuoto));
    r.Scadenze = false;
    r.NDocumento = QStringLiteral("E7");
    r.Parti.RigheIVA = {d.Riga(81, "49862,45", "0")};
    QCOMPARE(r.Parti.RigheIVA[0].ImportoIVA, Importo());
    d.Totale(r);
    r.RigheDaModello(d.ctx);
    // Two rows, cost and supplier, 49.862,45 each; at this stage they agree with the figures.
    QList<RigaGiornale> g(2);
    g[0].idConto = QStringLiteral("005.001.001");
    modGiornale::ImpostaDare(g[0], I("49862,45"), anno);
    g[1].idConto = QStringLiteral("003.001.001");
    modGiornale::ImpostaAvere(g[1], I("49862,45"), anno);
    r.Parti.RigheArticolo = g;
    // The stored variant proves in passing that the exempt journal is saved without a question.
    if (memorizzata) {
        QCOMPARE(d.SalvaPredefinite(r), QStringList());
        r = *RegistrazioneIVA::Leggi(d.ctx, *r.idPrimanota);
    }
    r.Parti.RigheIVA[0].idTabIVA = 10;
    // The deductible share is set with the code, since a change of the id alone does not bring it
    // along.
    r.Parti.RigheIVA[0].PercDetr = 100;
    QVERIFY(modRigheIVA::ScorporaLordoRiga(d.c(), r.Parti.RigheIVA[0], I("49862,45"), anno));
    // 49.862,45 divided by 1,10 gives 45.329,50, and the rest, 4.532,95, is the tax.
    QCOMPARE(r.Parti.RigheIVA[0].Imponibile, I("45329,50"));
    QCOMPARE(r.Parti.RigheIVA[0].ImportoIVA, I("4532,95"));
    d.Totale(r);
    // The gross did not move, so the supplier's side still agrees. The missing VAT is the one
    // difference, and a check on the total alone would not see it.
    QCOMPARE(r.ImportoTotale, I("49862,45"));
    r.DatiModificati = true;
    const auto prima = d.Istantanea();
    DomandeInvio domande;
    const Esiti e = r.Valida(d.ctx, domande);
    QVERIFY(!e.Valido());
    QCOMPARE(e.CampoFuoco(), QStringLiteral("grdConti"));
    const QString testo = e.Messaggi().join(u'|');
    // The text gives the tax that the journal should carry and its side. For a purchase that is
    // Dare.
    QVERIFY2(testo.contains(modTesto::FormattaImporto(I("4532,95"), QStringLiteral("E")) + QStringLiteral(" in dare")), qPrintable(testo));
    QCOMPARE(d.Istantanea(), prima);
}

void TestRegistrazioneIVA::pagamentoInEsercizioCambiatoDaAltroUtente_data()
{
    QTest::addColumn<QString>("altro");       // what the other user does to the years
    QTest::addColumn<QDate>("pagamento");     // the payment article's date
    QTest::addColumn<QDate>("competenza");    // and competence date
    QTest::addColumn<int>("memorizzata");     // 0 new; saved first, then 1 the payment left on its dates, 2 moved by a day
    QTest::addColumn<QString>("rifiutata");   // "data", "competenza", empty when saved
    const QString elimina = QStringLiteral("DELETE FROM EserciziContabili WHERE Anno = 2025");
    // The pair serves to separate the two checks: 10 January 2025 lies in the year that the other
    // user changes, 20 December 2024 in the registration's own.
    const QDate gennaio(2025, 1, 10);
    const QDate dicembre(2024, 12, 20);
    QTest::newRow("eliminato") << elimina << gennaio << gennaio << 0 << "data";
    // The year 2025 now starts on 11 January, one day after the payment. Ending it on the 10th
    // instead keeps the payment in, as the next case shows.
    QTest::newRow("ristretto") << QStringLiteral("UPDATE EserciziContabili SET DataIni = '2025-01-11' WHERE Anno = 2025") << gennaio
                               << gennaio << 0 << "data";
    QTest::newRow("ristretto, ancora dentro")
        << QStringLiteral("UPDATE EserciziContabili SET DataFin = '2025-01-10' WHERE Anno = 2025") << gennaio << gennaio << 0 << "";
    // The replacement runs from January to June under another number, and it contains the payment,
    // so the save goes through.
    QTest::newRow("sostituito da un altro che lo tiene")
        << elimina + QStringLiteral("; INSERT INTO EserciziContabili (Anno, DataIni, DataFin) VALUES (3, '2025-01-01', '2025-06-30')")
        << gennaio << gennaio << 0 << "";
    // The registration's own year keeps its date but loses the payment's.
    QTest::newRow("anno della registrazione ristretto")
        << QStringLiteral("UPDATE EserciziContabili SET DataFin = '2024-12-15' WHERE Anno = 2024") << dicembre << dicembre << 0 << "data";
    // The payment itself is in 2024 and has its year; its competence date is in 2025 and has none.
    // The refusal names the competence date and not the payment's.
    QTest::newRow("competenza, eliminato") << elimina << dicembre << gennaio << 0 << "competenza";
    QTest::newRow("competenza, ristretto")
        << QStringLiteral("UPDATE EserciziContabili SET DataIni = '2025-01-11' WHERE Anno = 2025") << dicembre << gennaio << 0
        << "competenza";
    // A stored payment already in a year gone (a file from before years in use were kept)
    // stays where it is; moved, it needs a year.
    QTest::newRow("memorizzato, eliminato") << elimina << gennaio << gennaio << 1 << "";
    QTest::newRow("memorizzato spostato, eliminato") << elimina << gennaio << gennaio << 2 << "data";
    // Only the competence date is moved here, because payment and competence differ and the year
    // in question is that of the competence.
    QTest::newRow("memorizzato, competenza spostata, eliminato") << elimina << dicembre << gennaio << 2 << "competenza";
}

// Another user deletes or narrows the year of a payment's date or competence date between the
// checks and the unit: the registration carrying it is refused, nothing written.
void TestRegistrazioneIVA::pagamentoInEsercizioCambiatoDaAltroUtente()
{
    QFETCH(QString, altro);
    QFETCH(QDate, pagamento);
    QFETCH(QDate, competenza);
    QFETCH(int, memorizzata);
    QFETCH(QString, rifiutata);
    Ditta d;
    AltroUtente b(d);
    RegistrazioneIVA r = d.Acquisto();
    QCOMPARE(r.ImportoTotale, I("122"));
    QCOMPARE(r.Parti.ElencoScadenze.size(), 1);
    // The payment covers the whole 122, so no question about a rest is asked and the due date is
    // fully paid.
    QVERIFY(PagaLaPrima(d, r, pagamento, competenza, I("122")).isEmpty());
    // The dates expected in the archive or in the refusal; they change below when the stored
    // payment is moved.
    QDate data = pagamento, dataCompetenza = competenza;
    if (memorizzata) {
        QVERIFY(!d.Salva(r).Rifiuto);
        r = *RegistrazioneIVA::Leggi(d.ctx, *r.idPrimanota);
        // A change of the document's data makes the save a real one in the case where the payment
        // itself is left alone.
        r.DatiModificati = true;
        r.NDocumento = QStringLiteral("F-corretta");
        // The payment came back from the archive into the cache, from which it will be written
        // again.
        QCOMPARE(r.Parti.CacheMovimentiGiornale.NMovimenti(), 1);
        TestataGiornale& m = r.Parti.CacheMovimentiGiornale.Movimenti[0].Testata;
        QCOMPARE(m.DataArticolo, pagamento);
        if (memorizzata == 2) {
            // The date the year decides by moved by a day.
            QDate& spostata = pagamento == competenza ? data : dataCompetenza;
            spostata = spostata.addDays(1);
            // When both dates coincide they are moved together with the payment date on the due
            // date. The three describe one payment, and an article that disagreed with its due
            // date would raise another problem than the one tested.
            if (pagamento == competenza)
                m.DataArticolo = m.DataCompetenza = r.Parti.ElencoScadenze[0].DataMovimento = spostata;
            else
                m.DataCompetenza = spostata;
        }
    }
    // Every table but the years, which the other user changes.
    const auto istantanea = [&] {
        QList<QVariantList> tutto;
        // The list of tables is taken from SQLite's own catalogue, so a table that the save might
        // touch unexpectedly is compared too.
        for (const QVariantList& tabella : d.c().Righe(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                                                      "name <> 'EserciziContabili' ORDER BY name"))) {
            tutto << tabella;
            tutto << d.c().Righe(QStringLiteral("SELECT * FROM \"%1\" ORDER BY 1").arg(tabella.first().toString()));
        }
        return tutto;
    };
    const auto prima = istantanea();
    int unita = 0;
    const SalvataggioRegistrazione esito = SalvaDopoLAltro(d, b, r, altro, unita);
    // As with the registration's own date, a missing year is final and is not tried again.
    QCOMPARE(unita, 1);
    QVERIFY(!d.c().InTransazione());
    if (!rifiutata.isEmpty()) {
        QVERIFY(!esito.Salvata);
        // The two texts differ in the kind of date they speak of, and each contains the date that
        // was found without a year.
        const QString atteso =
            rifiutata == QLatin1String("data")
                ? EsercizioFiscale::TestoDataSenzaEsercizio(data, EsercizioFiscale::DataDi::Pagamento)
                : EsercizioFiscale::TestoDataSenzaEsercizio(dataCompetenza, EsercizioFiscale::DataDi::CompetenzaPagamento);
        QCOMPARE(esito.Rifiuto, std::optional<QString>(atteso));
        // The focus goes to the due dates, where the payment was entered, and not to the
        // registration's date, which still has its year.
        QCOMPARE(esito.CampoRifiuto, QStringLiteral("grdScadenze"));
        QCOMPARE(istantanea(), prima);
        return;
    }
    QVERIFY2(esito.Salvata, qPrintable(esito.Rifiuto.value_or(esito.Controlli.Messaggi().join(u'|'))));
    QCOMPARE(d.Conta(QStringLiteral("PrimanotaDocumenti"), QStringLiteral("idPrimanota = ? AND NDocumento = ?"),
                     {*r.idPrimanota, r.NDocumento}),
             1);
    // The payment was replaced and not added a second time when the stored registration was saved
    // again.
    QCOMPARE(d.Conta(QStringLiteral("GiornaleTestata"), QStringLiteral("idPrimanota = ? AND Tipo = 'M'"), {*r.idPrimanota}), 1);
    // Both dates and the amount are compared in one condition; a payment moved by a day has to be
    // stored with the moved date.
    QCOMPARE(d.Conta(QStringLiteral("GiornaleTestata"),
                     QStringLiteral("idPrimanota = ? AND Tipo = 'M' AND DataArticolo = ? AND DataCompetenza = ? AND ImportoEuro = ?"),
                     {*r.idPrimanota, data.toString(Qt::ISODate), dataCompetenza.toString(Qt::ISODate), I("122").PerDb()}),
             1);
    // The due date bears the same payment date as the article, so the two halves of the payment
    // agree in the archive.
    QCOMPARE(d.Conta(QStringLiteral("PrimanotaMovimenti"), QStringLiteral("idPrimanota = ? AND DataMovimento = ?"),
                     {*r.idPrimanota, data.toString(Qt::ISODate)}),
             1);
}

void TestRegistrazioneIVA::reverseChargeConLaVendita_data()
{
    QTest::addColumn<PassoReverseCharge>("passo");
    QTest::addColumn<bool>("lire");
    QTest::addColumn<bool>("pagato");  // the purchase's due date paid as it is added
    // Three steps in two currencies, and two of them again with the purchase already paid: 8 rows.
    const std::pair<PassoReverseCharge, const char*> passi[] = {{PassoReverseCharge::Eliminato, "eliminato"},
                                                                {PassoReverseCharge::Corretto, "corretto"},
                                                                {PassoReverseCharge::Riaperto, "riaperto e salvato"}};
    for (const auto& [passo, nome] : passi) {
        for (const bool lire : {false, true})
            QTest::addRow("%s, %s", nome, lire ? "lire" : "euro") << passo << lire << false;
        // The paid variant is left out for the corrected purchase, whose due date has to take a
        // new amount.
        if (passo != PassoReverseCharge::Corretto)
            QTest::addRow("%s, pagato, euro", nome) << passo << false << true;
    }
}

// A stored reverse-charge purchase and the sale it wrote go together: deleted, the period's VAT
// is as it was before the purchase and nothing of the sale is left; corrected, the sale takes the
// new figures; reopened and saved unchanged, nothing is asked (its due date is the total less
// the tax, as when it was added).
void TestRegistrazioneIVA::reverseChargeConLaVendita()
{
    QFETCH(PassoReverseCharge, passo);
    QFETCH(bool, lire);
    QFETCH(bool, pagato);
    DittaGiornale d(lire);
    // The month's own purchase and sale: 368,29 at 10 % are 36,83 (36.829 lire) of tax each.
    RegistrazioneIVA acquisto = d.Nuova(Genere::Acquisto, false);
    QCOMPARE(d.SalvaPredefinite(acquisto), QStringList());
    RegistrazioneIVA vendita = d.Nuova(Genere::Vendita, false);
    QCOMPARE(d.SalvaPredefinite(vendita), QStringList());
    // Purchases and sales, with their credit notes, of register 1 and register 2.
    const auto liquidazione = [&] {
        // Each register gives four amounts in the order purchases, purchase credit notes, sales,
        // sales credit notes; the two registers of the firm make a list of 8.
        QList<Importo> v;
        for (const modLiquidazioneIVA::TotaliRegistro& t : modLiquidazioneIVA::CalcolaTotali(d.ctx, QDate(2024, 3, 1), QDate(2024, 3, 31)))
            v << t.Acquisti << t.AcquistiNoteAccredito << t.Vendite << t.VenditeNoteAccredito;
        return v;
    };
    const Importo zero;
    const Importo propria = d.Imp("36,83", "36829");
    // Register 1 has 36,83 of purchases and 36,83 of sales, and register 2 is empty. The deletion
    // has to bring the list back to this.
    const QList<Importo> prima{propria, zero, propria, zero, zero, zero, zero, zero};
    QCOMPARE(liquidazione(), prima);
    // The counters are left out of this snapshot: deleting lowers a counter but keeps its row, so
    // the table would differ although nothing of the registration is left.
    const auto tabelle = [&] {
        QList<QVariantList> tutto;
        for (const char* t : {"PrimanotaDocumenti", "PrimanotaMovimenti", "PrimanotaIVA", "GiornaleTestata", "GiornaleRighe"})
            tutto << d.c().Righe(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(QLatin1String(t)));
        return tutto;
    };
    const QList<QVariantList> tabellePrima = tabelle();

    // 368,29 at 22 % in reverse charge: 81,02 (81.024 lire) due on register 2 and deducted on 1.
    RegistrazioneIVA rc = d.Nuova(Genere::ReverseCharge, false);
    QCOMPARE(rc.Parti.ElencoScadenze.size(), 1);
    // The supplier is paid the taxable alone, in the firm's euro: 368.290 lire are 190,21.
    QCOMPARE(rc.Parti.ElencoScadenze[0].Importo, lire ? I("190,21") : I("368,29"));
    // The payment is entered before the first save, so the purchase is stored together with its
    // payment article.
    if (pagato)
        QCOMPARE(PagaLaPrima(d, rc, QDate(2024, 3, 15), QDate(2024, 3, 15), I("368,29")), QStringList());
    QCOMPARE(d.SalvaPredefinite(rc), QStringList());
    const qint32 id = *rc.idPrimanota;
    // The link is asked for from the purchase's side and brings back the ids of the sale, its two
    // articles and the separate one that moves the tax.
    const auto legata = RegistrazioneIVA::VenditaDellAcquisto(d.c(), id);
    QVERIFY(legata);
    // The sale is also found without the link, as the one sale on register 2, to confirm that the
    // link leads to the right row.
    const qint32 idVendita = d.Valore(QStringLiteral("SELECT idPrimanota FROM PrimanotaDocumenti WHERE TipoIVA = 'V' AND NRegistroIVA = 2")).toInt();
    QCOMPARE(legata->idPrimanota, idVendita);
    QCOMPARE(legata->progrIVA, 1);
    QCOMPARE(legata->NRegistroIVA, qint16(2));
    QCOMPARE(legata->DescrizioneGiroconto, QStringLiteral("Giroconto IVA reverse charge"));
    // An ordinary purchase has no sale behind it, and the sale is not itself a purchase that wrote
    // one; both get an empty answer.
    QVERIFY(!RegistrazioneIVA::VenditaDellAcquisto(d.c(), *acquisto.idPrimanota));
    QVERIFY(!RegistrazioneIVA::VenditaDellAcquisto(d.c(), idVendita));
    // 22 % of 368,29 is 81,0238, rounded to 81,02; of 368.290 lire it is 81.023,8, rounded to
    // 81.024.
    const Importo imposta = d.Imp("81,02", "81024");
    // The tax enters twice: among the purchases of register 1, beside the month's own 36,83, and
    // among the sales of register 2. What the firm owes for the month is therefore unchanged.
    QCOMPARE(liquidazione(), (QList<Importo>{propria + imposta, zero, propria, zero, zero, zero, imposta, zero}));

    // An article's rows: account, amount on its side (+ Dare, - Avere), party.
    const auto articolo = [&](qint32 idTestata) {
        // Reads the rows of one article in their order. The sum coming from the database is passed
        // through Importo, so that it has the stored form which the expected rows have as well.
        QList<QVariantList> righe;
        for (const QVariantList& r : d.c().Righe(QStringLiteral("SELECT idConto, ImportoDare + ImportoDareEuro - ImportoAvere - ImportoAvereEuro, "
                                                                "COALESCE(IdClifor, 0) FROM GiornaleRighe WHERE idTestata = ? ORDER BY NumeroRiga"),
                                                 {idTestata}))
            righe << QVariantList{r.at(0), Importo::DaDb(r.at(1)).PerDb(), r.at(2)};
        return righe;
    };
    const auto riga = [](const char* conto, const Importo& importo, qint32 parte = 0) {
        return QVariantList{QString::fromLatin1(conto), importo.PerDb(), parte};
    };

    switch (passo) {
    case PassoReverseCharge::Eliminato: {
        // The question is built before the deletion because it describes the sale and the separate
        // article, which are gone afterwards.
        const QString domanda = RegistrazioneIVA::DomandaElimina(d.ctx, id, QDate(2024, 3, 15), QStringLiteral("A"));
        QVERIFY(modErroriCondivisione::EseguiSenzaDomande(d.c(), [&](Scrittura& s) { RegistrazioneIVA::Elimina(s, id); }));
        QCOMPARE(liquidazione(), prima);
        // The five tables are row for row as before the purchase: the sale, its collection, the
        // separate article and any payment went with it.
        QCOMPARE(tabelle(), tabellePrima);
        // The purchase had number 2 and was the last, so its counter falls to 1. The sale had
        // number 1 on its register, whose counter falls to 0.
        QCOMPARE(d.Contatore(2024, QStringLiteral("IVA_ACQ")).toInt(), 1);
        QCOMPARE(d.Contatore(2024, QStringLiteral("IVA_VEND2")).toInt(), 0);
        // The one question before it named what goes with the purchase.
        QVERIFY2(domanda.contains(QStringLiteral("vendita n. 1 del registro I.V.A. n. 2")), qPrintable(domanda));
        QVERIFY2(domanda.contains(QStringLiteral("\"Giroconto IVA reverse charge\"")), qPrintable(domanda));
        QVERIFY2(domanda.endsWith(QStringLiteral("Sei sicuro di voler eliminare questa registrazione ?")), qPrintable(domanda));
        break;
    }
    case PassoReverseCharge::Corretto: {
        // 409,20 at 22 % are 90,02 (90.024 lire): the sale 499,22, its due date 409,20.
        rc = *RegistrazioneIVA::Leggi(d.ctx, id);
        RigaIVA& r = rc.Parti.RigheIVA[0];
        // The correction is made on the purchase alone. The sale is not touched by the test and
        // has to follow by itself.
        r.Imponibile = d.Imp("409,20", "409200");
        r.ImportoIVA = Importo();
        modRigheIVA::ImpostaDaImponibileRiga(d.c(), r, d.Anno());
        rc.DatiModificati = true;
        d.Totale(rc);
        // No question about the sale or the journal: both were written by the program and can be
        // brought up to date without asking.
        QCOMPARE(d.SalvaPredefinite(rc), QStringList());
        const Importo imponibile = d.Imp("409,20", "409200");
        const Importo nuova = d.Imp("90,02", "90024");
        const Importo totale = d.Imp("499,22", "499224");
        // The new tax of 90,02 takes the place of the old 81,02 in both registers and is not added
        // to it.
        QCOMPARE(liquidazione(), (QList<Importo>{propria + nuova, zero, propria, zero, zero, zero, nuova, zero}));
        const auto seguita = RegistrazioneIVA::VenditaDellAcquisto(d.c(), id);
        QVERIFY(seguita);
        // The sale keeps its id and its progressive. A sale deleted and written anew could leave a
        // gap in the numbering or take another number.
        QCOMPARE(seguita->idPrimanota, idVendita);
        QCOMPARE(seguita->progrIVA, 1);
        // One sale and one separate article: the correction replaced what was there and left no
        // older copy beside it.
        QCOMPARE(d.Conta(QStringLiteral("PrimanotaDocumenti"), QStringLiteral("TipoIVA = 'V' AND NRegistroIVA = 2")), 1);
        QCOMPARE(d.Conta(QStringLiteral("GiornaleTestata"), QStringLiteral("Descrizione = 'Giroconto IVA reverse charge'")), 1);
        QCOMPARE(Importo::DaDb(d.Valore(QStringLiteral("SELECT ImportoTotale FROM PrimanotaDocumenti WHERE idPrimanota = ?"), {idVendita})),
                 totale);
        QCOMPARE(d.c().Righe(QStringLiteral("SELECT idTabIVA, Imponibile, ImportoIVA FROM PrimanotaIVA WHERE idPrimanota = ?"), {idVendita}),
                 (QList<QVariantList>{{922, imponibile.PerDb(), nuova.PerDb()}}));
        if (!lire)
            QCOMPARE(d.c().Righe(QStringLiteral("SELECT Importo, DataMovimento FROM PrimanotaMovimenti WHERE idPrimanota = ?"), {idVendita}),
                     (QList<QVariantList>{{imponibile.PerDb(), QStringLiteral("2024-03-15")}}));
        // The client has 499,22 against 90,02 of VAT and 409,20 on the transit account. The
        // collection below moves the same 409,20 back.
        QCOMPARE(articolo(seguita->idArticolo), (QList<QVariantList>{riga("002.001.002", totale), riga("004.002.001", -nuova),
                                                                     riga("007.001.001", -imponibile)}));
        QCOMPARE(articolo(seguita->idIncasso), (QList<QVariantList>{riga("007.001.001", imponibile), riga("002.001.002", -imponibile)}));
        // The separate article follows as well: 90,02 moves from the client to the supplier, who
        // is then owed the taxable amount.
        QCOMPARE(articolo(seguita->idGiroconto), (QList<QVariantList>{riga("003.001.001", nuova, d.fornitore),
                                                                      riga("002.001.002", -nuova, d.clienteRC)}));
        break;
    }
    case PassoReverseCharge::Riaperto: {
        rc = *RegistrazioneIVA::Leggi(d.ctx, id);
        rc.Descrizione = QStringLiteral("Acquisto riaperto");
        // Both flags are set, as for a description typed in the window, so document and article
        // are written again although the figures are the same.
        rc.DatiModificati = rc.ArticoloModificato = true;
        // The due date is lower than the total by the tax. Once the purchase is read back from the
        // archive, the checks still have to know that this is right for reverse charge and ask
        // nothing.
        QCOMPARE(d.SalvaPredefinite(rc), QStringList());
        QCOMPARE(d.Valore(QStringLiteral("SELECT Descrizione FROM GiornaleTestata WHERE idPrimanota = ? AND Tipo = 'D'"), {id}).toString(),
                 QStringLiteral("Acquisto riaperto"));
        QCOMPARE(liquidazione(), (QList<Importo>{propria + imposta, zero, propria, zero, zero, zero, imposta, zero}));
        const auto ancora = RegistrazioneIVA::VenditaDellAcquisto(d.c(), id);
        QVERIFY(ancora);
        QCOMPARE(ancora->idPrimanota, idVendita);
        // After the second save the separate article still moves the tax once, with the same
        // parties.
        QCOMPARE(articolo(ancora->idGiroconto), (QList<QVariantList>{riga("003.001.001", imposta, d.fornitore),
                                                                     riga("002.001.002", -imposta, d.clienteRC)}));
        break;
    }
    }
}

// Builds a main without the graphical part of Qt, so the tests run where there is no screen. The
// generated file included below is needed because the class with Q_OBJECT is defined in this
// source file and not in a header.
QTEST_GUILESS_MAIN(TestRegistrazioneIVA)
#include "tst_RegistrazioneIVA.moc"
