/*
 * Tests the lookups that turn a typed text into a party, an article or an account, and the
 * functions that fill and position combo boxes. Modal windows do not wait for a user here: init()
 * installs GestoreModale, which answers a chooser according to rigaDaScegliere and sceltaAttiva,
 * while the choosers opened are noted in aperture. A test therefore sets those globals first, runs
 * the lookup, then compares the result, the noted choosers and the messages gathered in amb. The
 * window tests type into line edits and move the keyboard between windows, counting how often a
 * chooser opens. init() rebuilds the environment before each test row, and cleanup() checks that
 * no parameter was left on the stack.
 */
#include <QtTest>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <functional>

#include "Fixture.h"
#include "FinestreModali.h"
#include "GestoreFinestre.h"
#include "core/RecordCondivisi.h"
#include "core/StackParametri.h"
#include "core/CodiciConto.h"
#include "core/modLetture.h"
#include "core/modOpzioni.h"
#include "core/modRicerche.h"
#include "core/modTesto.h"
#include "DatiProva.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modArchivi.h"
#include "core/ui/modScelte.h"
#include "core/frmDatiDitta.h"
#include "core/frmDatiReverseCharge.h"
#include "masterdata/frmEditAgenti.h"
#include "platform/ui/Modale.h"
#include "warehouse/frmBrDistintaArticolo.h"
#include "warehouse/frmBrMagazz.h"
#include "warehouse/frmBrMovMag.h"
#include "warehouse/frmEditDistintaArticolo.h"
#include "warehouse/frmEditMovMag.h"
#include "warehouse/frmRicercaMagazzino.h"

using namespace modScelte;
using namespace datiprova;

namespace {

// Chooser windows as their contract describes them: they are handed the candidate rows and
// leave the chosen one current on OK.
struct Apertura {
    // Registered name for a SceltaFinta, object name for another dialog; in the second case
    // GestoreModale leaves the other fields empty.
    QString finestra;
    QString tipo;         // the party chooser's kind
    QStringList righe;    // the candidates it was given
    QVariant fascia;      // what the article chooser popped
    QVariant fornitore;
};
// Filled by SceltaFinta::ImpostaScelta and GestoreModale. It outlives a single test, so init()
// clears it, and the window tests clear it again before each step whose choosers they count.
QList<Apertura> aperture;
int rigaDaScegliere = -1;  // -1: Annulla
bool sceltaAttiva = false;  // the chooser takes the keyboard while shown, as a window does

// Reads one column from the first row to the end, whatever row was current before. The order of
// the result is the order in which the chooser would show the rows, which the tests compare as
// well.
QStringList Colonna(db::Recordset rs, const char* campo)
{
    QStringList l;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        l << rs.Campo(QLatin1String(campo)).toString();
    return l;
}

// Works in two steps: the lookup creates it through RegistroFinestre and hands over the rows with
// ImpostaScelta, then GestoreModale either rejects it or calls Scegli. Scegli needs ImpostaScelta
// to have run, since m_righe is null until then.
class SceltaFinta : public QDialog, public FinestraScelta {
public:
    explicit SceltaFinta(const QString& nome) : m_nome(nome)
    {
        // The article chooser takes the price band from the stack while it loads.
        if (nome == u"frmScArt")
            m_fascia = StackParametri::Pop();
    }
    // Keeps the address of the caller's recordset, not a copy, because the choice is given back by
    // moving that very cursor. The caller's rows must stay alive until the dialog has been
    // answered. The parameter is the supplier for the article chooser and the kind of party for
    // the other one.
    void ImpostaScelta(db::Recordset& righe, const QVariant& parametro) override
    {
        m_righe = &righe;
        // The two choosers list different tables, so the column that identifies a row depends on
        // the window. The band was popped in the constructor and stays an invalid variant for the
        // party chooser.
        Apertura a{m_nome, {}, Colonna(righe, m_nome == u"frmScArt" ? "Codice" : "nomeAbituale"), m_fascia, {}};
        if (m_nome == u"frmScArt")
            a.fornitore = parametro;
        else
            a.tipo = parametro.toString();
        aperture.append(a);
    }
    void Scegli(int riga)
    {
        // Rows count from 0: with ROSSI MARIO and ROSSINI as candidates, row 1 is ROSSINI. The
        // cursor moves before accept(), so that the row is already current when the result says
        // OK.
        m_righe->SetAbsolutePosition(riga);
        accept();
    }

private:
    QString m_nome;
    QVariant m_fascia;
    // Not owned; it points at the recordset of the lookup that opened the chooser.
    db::Recordset* m_righe = nullptr;
};

// Activation is asynchronous, so this waits for it while events are processed and returns false if
// the time runs out. Focus events reach a widget only in the active window, which is why the
// callers check the outcome before typing.
bool Attiva(QWidget* w)
{
    QApplication::setActiveWindow(w);
    return QTest::qWaitForWindowActive(w);
}

// Answers a modal dialog in place of a user and returns its result. Without sceltaAttiva the
// dialog is not even shown; with it the dialog becomes the active window first, so the box below
// gets its FocusOut while its lookup is still running.
int GestoreModale(QDialog* d)
{
    // Remembered before the chooser is shown, because afterwards the active window is the chooser
    // itself.
    QWidget* prima = QApplication::activeWindow();
    if (sceltaAttiva) {
        d->show();
        if (!Attiva(d))
            return QDialog::Rejected;
    }
    // Another chooser (the accounts' one) is noted here and worked by the keyboard.
    auto* finta = dynamic_cast<SceltaFinta*>(d);
    if (!finta)
        aperture.append({d->objectName(), {}, {}, {}, {}});
    // Cancelling comes first, so that -1 is treated alike for both sorts of chooser and is not
    // used as a row number.
    if (rigaDaScegliere < 0) {
        d->reject();
    } else if (finta) {
        finta->Scegli(rigaDaScegliere);
    } else if (auto* griglia = d->findChild<QTableView*>()) {
        // The accounts' chooser is a window of the program with no Scegli, so the row is reached
        // as a user would. With row 1 a single Down goes from the first account to 001.001.002,
        // the code that the "conto" row expects.
        griglia->setFocus();
        for (int i = 0; i < rigaDaScegliere; ++i)
            QTest::keyClick(griglia, Qt::Key_Down);
        // Pressing the default button lets the window run its own OK handling. If nothing accepts
        // the dialog, its result stays Rejected and the lookup sees a cancelled choice.
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->isDefault())
                b->click();
    }
    if (sceltaAttiva && prima) {
        // What the platform says of the chooser gone comes before the window is active again.
        QCoreApplication::processEvents();
        Attiva(prima);
    }
    // accept() and reject() set the result even though exec() did not run, so this is valid for a
    // dialog that was not shown too.
    return d->result();
}

// A window with a lookup box as the program has them: leaving the box looks up what it holds
// (unless that was taken already), and OK, the default button that Enter in the box presses,
// finishes the box first.
class FinestraConCasella : public QDialog {
public:
    using Ricerca = std::function<std::optional<QString>(const QString&)>;
    // The two widgets are created by their member initialisers, which run before this body, so
    // they can be laid out here. As children of the window they are deleted with it.
    explicit FinestraConCasella(Ricerca ricerca) : m_ricerca(std::move(ricerca))
    {
        auto* l = new QVBoxLayout(this);
        l->addWidget(casella);
        l->addWidget(ok);
        ok->setDefault(true);
        casella->installEventFilter(this);
        // Enter presses the default button without moving the focus, so no FocusOut has happened
        // and the lookup must be started here. If the focus is already elsewhere, leaving the box
        // has done it, and a second run would repeat a cancelled lookup.
        connect(ok, &QPushButton::clicked, this, [this] {
            if (QApplication::focusWidget() == casella)
                Lascia();
        });
    }
    QLineEdit* casella = new QLineEdit(this);
    QPushButton* ok = new QPushButton(QStringLiteral("OK"), this);

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        // The reason for losing the focus is not looked at. A chooser that takes the keyboard
        // therefore leads back into Lascia() while the first call is still waiting inside
        // m_ricerca.
        if (oggetto == casella && evento->type() == QEvent::FocusOut)
            Lascia();
        // The event is passed on, so that the line edit still handles its own loss of focus.
        return QDialog::eventFilter(oggetto, evento);
    }

private:
    void Lascia()
    {
        // m_preso changes only after a lookup has succeeded, so this test does not stop a nested
        // call during the first lookup: the text still differs from it. Keeping that case to one
        // chooser is up to the lookup functions, and unaSceltaPerCasella relies on it. An empty
        // box equals the initial m_preso and is not looked up.
        if (casella->text() == m_preso)
            return;
        // An empty result, cancelled or not found, leaves both the text and m_preso alone, so the
        // same text is looked up again at the next leaving. With "ROS" and ROSSINI chosen, both
        // become ROSSINI and leaving again does nothing.
        if (const std::optional<QString> scelto = m_ricerca(casella->text())) {
            casella->setText(*scelto);
            m_preso = *scelto;
        }
    }
    Ricerca m_ricerca;
    QString m_preso;
};

void RegistraScelte()
{
    // The name is captured by value because the factory is called long after the loop variable is
    // gone. Each call gives a new dialog, so the notes of one opening do not mix with those of
    // another.
    for (const QString& nome : {QStringLiteral("frmScCliFor"), QStringLiteral("frmScArt")})
        RegistroFinestre::Registra(nome, [nome](QWidget*) -> QDialog* { return new SceltaFinta(nome); });
}

// Texts of the entries in display order, so that one comparison covers content, order and count.
QStringList Voci(const QComboBox& c)
{
    QStringList l;
    for (int i = 0; i < c.count(); ++i)
        l << c.itemText(i);
    return l;
}

}  // namespace

// Qt Test runs the private slots in order; a slot with a matching _data function runs once per
// row, with init() before and cleanup() after each row. Rows thus share no records, and a change
// made by one test to the registry or the globals does not reach the next.
class TestModScelte : public QObject {
    Q_OBJECT

private slots:
    // Qt's offscreen platform plugin warns in these words about window operations it does not
    // implement, and tests that show and activate windows can set it off.
    void initTestCase() { IgnoraAvvisiOffscreen(QLatin1String("This plugin does not support")); }
    void init();
    void cleanup();

    void sceltaCliFor_data();
    void sceltaCliFor();
    void sceltaCliForSenzaFinestra();
    void sceltaArticolo_data();
    void sceltaArticolo();
    void sceltaArticoloSenzaFinestra();
    void barcode();
    void unaSceltaPerCasella_data();
    void unaSceltaPerCasella();
    void sceltaNonRipetuta_data();
    void sceltaNonRipetuta();
    void ricercaSoloUscendo_data();
    void ricercaSoloUscendo();
    void testoTroppoLungo_data();
    void testoTroppoLungo();

    void liste();
    void causaliEBanche();
    void modelli();
    void selezionaInCombo_data();
    void selezionaInCombo();

private:
    // Gives the database, the session and the list of messages shown; created in init() and
    // released at the end of cleanup().
    std::unique_ptr<AmbienteTest> amb;
    // Id of the party FORNITORE made by init(), used for the supplier link of articles and as the
    // supplier passed to the lookups.
    qint64 m_fornitore = 0;
};

// The order matters: the firm must be entered and its database opened before the parties can be
// inserted. The modal handler is installed before a test can open a window, since a dialog run for
// real would wait for a user who is not there.
void TestModScelte::init()
{
    amb = std::make_unique<AmbienteTest>();
    amb->EntraInDitta(QStringLiteral("Alfa"));
    QVERIFY(modDatabase::ApriDatabase());
    RegistraScelte();
    Modale::ImpostaGestore(GestoreModale);
    aperture.clear();
    rigaDaScegliere = -1;
    sceltaAttiva = false;

    // The names are picked for their beginnings: "ros" fits two customers and so needs a chooser,
    // while "ver" fits one. Without a kind, CliFor makes a customer, which is why "ros" finds no
    // supplier.
    CliFor(QStringLiteral("ROSSI MARIO"));
    CliFor(QStringLiteral("ROSSINI"));
    CliFor(QStringLiteral("VERDI"));
    CliFor(QStringLiteral("L'AQUILA"));
    // 01234567897 has the right check digit of an Italian VAT number: 0+2+4+6+8 is 20, the other
    // digits doubled and reduced give 2+6+1+5+9, or 23, and 43 needs a 7 to reach 50. In
    // 12345678901 the same sums give 25+22, or 47, which would need a 3, so the next party's
    // digits are just part of a name.
    CliFor(QStringLiteral("PIVA UNO"), QStringLiteral("C"), {{QStringLiteral("PartitaIVA"), QStringLiteral("01234567897")}});
    CliFor(QStringLiteral("12345678901 SRL"));
    CliFor(QStringLiteral("BIANCHI ANNULLATO"), QStringLiteral("C"), {{QStringLiteral("Annullato"), 1}});
    // Kind E counts as customer and supplier at once; the row "E anche fornitore" finds this party
    // while asking for suppliers.
    CliFor(QStringLiteral("ENTRAMBI"), QStringLiteral("E"));
    m_fornitore = CliFor(QStringLiteral("FORNITORE"), QStringLiteral("F"));
    datiprova::Agente(QStringLiteral("AGENTE ROSSO"));
}

// The handler and the windows are global registrations and must not outlast the test. Some tests
// have already removed a window themselves, so Rimuovi has to accept a name that is no longer
// there.
void TestModScelte::cleanup()
{
    Modale::ImpostaGestore({});
    RegistroFinestre::Rimuovi(QStringLiteral("frmScCliFor"));
    RegistroFinestre::Rimuovi(QStringLiteral("frmScArt"));
    // A parameter pushed for a window and not popped would be taken by the next window opened, far
    // from its cause. Checking here covers every test, including those that do not look at the
    // stack.
    QCOMPARE(StackParametri::Numero(), 0);
    amb.reset();
}

// The texts are beginnings of names in either case of letters. Where no candidates are listed the
// row is -1, so a chooser opened by mistake would be cancelled, and its note in aperture would
// still fail the count.
void TestModScelte::sceltaCliFor_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<bool>("soloNonAnnullati");
    QTest::addColumn<bool>("perPiva");  // option "Cercare cli/for anche per piva"
    QTest::addColumn<int>("riga");      // row chosen in the chooser, -1 Annulla
    QTest::addColumn<bool>("esito");
    QTest::addColumn<QString>("scelto");
    QTest::addColumn<QStringList>("candidati");  // empty: no chooser shown
    QTest::addColumn<QString>("messaggio");

    // Expected in this order, which gives row 1 its meaning in the rows below.
    const QStringList rossi{QStringLiteral("ROSSI MARIO"), QStringLiteral("ROSSINI")};
    QTest::newRow("uno solo riempie subito") << QStringLiteral("ver") << QStringLiteral("C") << true << false << -1 << true
                                             << QStringLiteral("VERDI") << QStringList() << QString();
    QTest::newRow("più righe aprono la scelta") << QStringLiteral("ROS") << QStringLiteral("C") << true << false << 1 << true
                                                << QStringLiteral("ROSSINI") << rossi << QString();
    // Giving up the choice is not an error: no result, and no message either.
    QTest::newRow("scelta annullata") << QStringLiteral("ros") << QStringLiteral("C") << true << false << -1 << false
                                      << QString() << rossi << QString();
    QTest::newRow("nessun cliente") << QStringLiteral("zz") << QStringLiteral("C") << true << false << -1 << false << QString()
                                    << QStringList() << QStringLiteral("Cliente non registrato");
    QTest::newRow("nessun fornitore") << QStringLiteral("ros") << QStringLiteral("F") << true << false << -1 << false
                                      << QString() << QStringList() << QStringLiteral("Fornitore non registrato");
    // VERDI exists as a customer, so this shows that the search stays within the kind asked for
    // and that the message names that kind.
    QTest::newRow("nessun agente") << QStringLiteral("verdi") << QStringLiteral("A") << true << false << -1 << false
                                   << QString() << QStringList() << QStringLiteral("Agente non registrato");
    QTest::newRow("agente") << QStringLiteral("agente") << QStringLiteral("A") << true << false << -1 << true
                            << QStringLiteral("AGENTE ROSSO") << QStringList() << QString();
    // An apostrophe closes a string in SQL; the lookup must treat it as part of the name.
    QTest::newRow("apostrofo") << QStringLiteral("l'a") << QStringLiteral("C") << true << false << -1 << true
                               << QStringLiteral("L'AQUILA") << QStringList() << QString();
    QTest::newRow("partita IVA al posto del nome") << QStringLiteral("01234567897") << QStringLiteral("C") << true << true << -1
                                                   << true << QStringLiteral("PIVA UNO") << QStringList() << QString();
    // The number belongs to PIVA UNO, a customer. Searching by VAT number still respects the kind,
    // so a supplier lookup finds nobody.
    QTest::newRow("partita IVA di nessuno") << QStringLiteral("01234567897") << QStringLiteral("F") << true << true << -1
                                            << false << QString() << QStringList() << QStringLiteral("Fornitore non registrato");
    QTest::newRow("partita IVA senza l'opzione") << QStringLiteral("01234567897") << QStringLiteral("C") << true << false << -1
                                                 << false << QString() << QStringList() << QStringLiteral("Cliente non registrato");
    // With the option on, eleven digits with a wrong check digit must still be searched as a name,
    // and here they begin one.
    QTest::newRow("cifre che non sono una partita IVA") << QStringLiteral("12345678901") << QStringLiteral("C") << true << true
                                                        << -1 << true << QStringLiteral("12345678901 SRL") << QStringList()
                                                        << QString();
    QTest::newRow("annullato escluso") << QStringLiteral("bianchi") << QStringLiteral("C") << true << false << -1 << false
                                       << QString() << QStringList() << QStringLiteral("Cliente non registrato");
    QTest::newRow("annullato ammesso") << QStringLiteral("bianchi") << QStringLiteral("C") << false << false << -1 << true
                                       << QStringLiteral("BIANCHI ANNULLATO") << QStringList() << QString();
    QTest::newRow("E anche fornitore") << QStringLiteral("entr") << QStringLiteral("F") << true << false << -1 << true
                                       << QStringLiteral("ENTRAMBI") << QStringList() << QString();
    // Blanks alone count as no text: nothing is taken, and unlike a name not found this raises no
    // message.
    QTest::newRow("testo vuoto") << QStringLiteral("   ") << QStringLiteral("C") << true << false << -1 << false << QString()
                                 << QStringList() << QString();
}

void TestModScelte::sceltaCliFor()
{
    QFETCH(QString, testo);
    QFETCH(QString, tipo);
    QFETCH(bool, soloNonAnnullati);
    QFETCH(bool, perPiva);
    QFETCH(int, riga);
    QFETCH(bool, esito);
    QFETCH(QString, scelto);
    QFETCH(QStringList, candidati);
    QFETCH(QString, messaggio);
    // Set for each row, false included, because the option is a global that the lookup reads when
    // it is called.
    OpzioniProgramma.CercareCliForAnchePerPiva = perPiva;
    rigaDaScegliere = riga;
    const auto cliFor = ScegliCliFor(testo, tipo, soloNonAnnullati);
    QCOMPARE(cliFor.has_value(), esito);
    // Only a successful lookup has a party to read.
    if (esito)
        QCOMPARE(cliFor->nomeAbituale, scelto);
    QCOMPARE(aperture.size(), candidati.isEmpty() ? 0 : 1);
    if (!candidati.isEmpty()) {
        QCOMPARE(aperture.first().righe, candidati);
        QCOMPARE(aperture.first().tipo, tipo);
    }
    // Comparing the whole list also catches an unwanted message in the rows that expect none.
    QCOMPARE(amb->messaggi.Testi(), messaggio.isEmpty() ? QStringList() : QStringList{messaggio});
    if (!messaggio.isEmpty())
        QCOMPARE(amb->messaggi.mostrati.first().tipo, Messaggi::Tipo::Messaggio);
}

// With the chooser missing from the registry, "ros" has two matches and nothing to show them in:
// the lookup must report it and give no result, not pick one of the two.
void TestModScelte::sceltaCliForSenzaFinestra()
{
    RegistroFinestre::Rimuovi(QStringLiteral("frmScCliFor"));
    QVERIFY(!ScegliCliente(QStringLiteral("ros"), true));
    QCOMPARE(amb->messaggi.Testi().size(), 1);
    QVERIFY(amb->messaggi.Ultimo().contains(QStringLiteral("non è disponibile")));
    // One match still needs no window.
    QVERIFY(ScegliCliente(QStringLiteral("verdi"), true));
    // The supplier and agent variants are used with one match each, so they too must do without
    // the window.
    QCOMPARE(ScegliFornitore(QStringLiteral("forn"), true)->nomeAbituale, QStringLiteral("FORNITORE"));
    QVERIFY(ScegliAgente(QStringLiteral("AGE"), true));
}

// The kind says where the text is sought: C code, F family, P the supplier's own code, D
// description. Net prices are texts with a decimal comma, as the lookup returns them.
void TestModScelte::sceltaArticolo_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<bool>("conFornitore");
    QTest::addColumn<bool>("bianco");
    QTest::addColumn<int>("riga");
    QTest::addColumn<bool>("esito");
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QString>("netto");
    QTest::addColumn<QStringList>("candidati");
    QTest::addColumn<QString>("messaggio");
    // Codes sort as text, and '1' comes before '8', so VITE10 precedes VITE8.
    const QStringList viti{QStringLiteral("VITE10"), QStringLiteral("VITE8")};
    QTest::newRow("uno solo") << QStringLiteral("bu") << QStringLiteral("C") << true << false << -1 << true << QStringLiteral("BULL")
                              << QStringLiteral("3") << QStringList() << QString();
    // VITE8 costs 2 on its own record, but the link with the supplier says 1.5, and the link wins
    // when that supplier is passed. The next row passes none and gets 2.
    QTest::newRow("più righe, con link") << QStringLiteral("vi") << QStringLiteral("C") << true << false << 1 << true
                                         << QStringLiteral("VITE8") << QStringLiteral("1,5") << viti << QString();
    QTest::newRow("più righe, senza fornitore") << QStringLiteral("vi") << QStringLiteral("C") << false << false << 1 << true
                                                << QStringLiteral("VITE8") << QStringLiteral("2") << viti << QString();
    QTest::newRow("annullata") << QStringLiteral("vi") << QStringLiteral("C") << true << false << -1 << false << QString()
                               << QString() << viti << QString();
    QTest::newRow("nessuno") << QStringLiteral("zz") << QStringLiteral("C") << true << false << -1 << false << QString()
                             << QString() << QStringList() << QStringLiteral("Articolo non registrato");
    QTest::newRow("vuoto non ammesso") << QString() << QStringLiteral("C") << true << false << -1 << false << QString()
                                       << QString() << QStringList() << QString();
    // An empty text with permission lists the three articles, and row 0 is BULL at its own price
    // of 3.
    QTest::newRow("vuoto ammesso") << QString() << QStringLiteral("F") << true << true << 0 << true << QStringLiteral("BULL")
                                   << QStringLiteral("3") << QStringList{QStringLiteral("BULL"), QStringLiteral("VITE10"), QStringLiteral("VITE8")}
                                   << QString();
    // The lookup by supplier's code takes no permission for an empty text, so the true in this row
    // changes nothing and the text is refused without a message.
    QTest::newRow("codice fornitore vuoto rifiutato") << QString() << QStringLiteral("P") << true << true << -1 << false
                                                      << QString() << QString() << QStringList() << QString();
    // "f-" begins F-8, the code held in the link and not in the article, and leads to VITE8 at the
    // linked price.
    QTest::newRow("codice fornitore") << QStringLiteral("f-") << QStringLiteral("P") << true << false << -1 << true
                                      << QStringLiteral("VITE8") << QStringLiteral("1,5") << QStringList() << QString();
    // VITE10 has no link, so its own price of 4 stands although a supplier is passed.
    QTest::newRow("descrizione") << QStringLiteral("VITE") << QStringLiteral("D") << true << false << 0 << true
                                 << QStringLiteral("VITE10") << QStringLiteral("4") << viti << QString();
}

void TestModScelte::sceltaArticolo()
{
    QFETCH(QString, testo);
    QFETCH(QString, tipo);
    QFETCH(bool, conFornitore);
    QFETCH(bool, bianco);
    QFETCH(int, riga);
    QFETCH(bool, esito);
    QFETCH(QString, codice);
    QFETCH(QString, netto);
    QFETCH(QStringList, candidati);
    QFETCH(QString, messaggio);
    Articolo(QStringLiteral("VITE8"), {{QStringLiteral("Famiglia"), QStringLiteral("B")}, {QStringLiteral("Descrizione"), QStringLiteral("Vite 8")},
                                       {QStringLiteral("PrezzoNetto"), 2.0}});
    Articolo(QStringLiteral("VITE10"), {{QStringLiteral("Famiglia"), QStringLiteral("A")}, {QStringLiteral("Descrizione"), QStringLiteral("Vite 10")},
                                        {QStringLiteral("PrezzoNetto"), 4.0}});
    Articolo(QStringLiteral("BULL"), {{QStringLiteral("PrezzoNetto"), 3.0}});
    // Only VITE8 is linked, which lets the rows tell a linked price from an article's own.
    Inserisci(QStringLiteral("LinkMagazzinoFornitori"), {{QStringLiteral("CodiceArticolo"), QStringLiteral("VITE8")},
                                                         {QStringLiteral("IdClifor"), m_fornitore},
                                                         {QStringLiteral("PrezzoNetto"), 1.5},
                                                         {QStringLiteral("CodPForn"), QStringLiteral("F-8")}});
    rigaDaScegliere = riga;
    // An invalid variant stands for no supplier; the lookup must hand it back unchanged in
    // IdFornitore.
    const QVariant fornitore = conFornitore ? QVariant(m_fornitore) : QVariant();
    // Band 3 is passed in both cases. It has to come back in the result as text and, when a
    // chooser opens, to have been on the stack for it.
    const auto articolo = tipo == u"P" ? ScegliArticoloDaCodFornitore(testo, fornitore, 3)
                                       : ScegliArticolo(testo, tipo, fornitore, bianco, 3);
    QCOMPARE(articolo.has_value(), esito);
    if (esito) {
        QCOMPARE(articolo->Codice, codice);
        QCOMPARE(articolo->PrezzoNetto, netto);
        // The supplier returned is the one asked for, even for BULL, which has no link with it.
        QCOMPARE(articolo->IdFornitore, fornitore);
        QCOMPARE(articolo->FasciaDiPrezzo, QStringLiteral("3"));
    }
    QCOMPARE(aperture.size(), candidati.isEmpty() ? 0 : 1);
    if (!candidati.isEmpty()) {
        QCOMPARE(aperture.first().righe, candidati);
        QCOMPARE(aperture.first().fascia.toInt(), 3);
        QCOMPARE(aperture.first().fornitore, fornitore);
    }
    QCOMPARE(amb->messaggi.Testi(), messaggio.isEmpty() ? QStringList() : QStringList{messaggio});
}

// The band is meant for the chooser to pop. When no chooser can be created nobody pops it, so the
// lookup must leave the stack as it found it; that is checked at once after the failure.
void TestModScelte::sceltaArticoloSenzaFinestra()
{
    RegistroFinestre::Rimuovi(QStringLiteral("frmScArt"));
    Articolo(QStringLiteral("A1"));
    Articolo(QStringLiteral("A2"));
    QVERIFY(!ScegliArticoloDaCodice(QStringLiteral("a"), QVariant(), false, 1));
    QVERIFY(amb->messaggi.Ultimo().contains(QStringLiteral("non è disponibile")));
    QCOMPARE(StackParametri::Numero(), 0);
    // "a2" fits one article, so the missing window does not matter.
    QCOMPARE(ScegliArticoloDaCodice(QStringLiteral("a2"), QVariant(), false, 1)->Codice, QStringLiteral("A2"));
}

void TestModScelte::barcode()
{
    // The price and the markups are round so that the band used can be read off the result: 100
    // plus 10% is 110 in the first band, and 100 plus 30% is 130 in the third.
    Articolo(QStringLiteral("A1"), {{QStringLiteral("Barcode"), QStringLiteral("8001234")},
                                    {QStringLiteral("PrezzoNetto"), 100},
                                    {QStringLiteral("Ricar1"), 10},
                                    {QStringLiteral("Ricar3"), 30}});
    QCOMPARE(ScegliArticoloDaBarcode(QStringLiteral("8001234"), QVariant())->Codice, QStringLiteral("A1"));
    // The selling price of the band asked for.
    QCOMPARE(modTesto::ValoreDouble(ScegliArticoloDaBarcode(QStringLiteral("8001234"), QVariant())->PrezzoVenditaNumero), 110.0);
    QCOMPARE(modTesto::ValoreDouble(ScegliArticoloDaBarcode(QStringLiteral("8001234"), QVariant(), 3)->PrezzoVenditaNumero), 130.0);
    // 800 is the beginning of 8001234. A barcode has to match whole, unlike the codes and names of
    // the other lookups.
    QVERIFY(!ScegliArticoloDaBarcode(QStringLiteral("800"), QVariant()));
    // One message in total, so the successful lookups above were silent.
    QCOMPARE(amb->messaggi.Testi(), QStringList{QStringLiteral("Articolo 800 non registrato")});
}

// Each text begins two records, so a chooser is needed for it. The cancelled rows expect the typed
// text back, which shows that giving up does not empty or alter the box.
void TestModScelte::unaSceltaPerCasella_data()
{
    QTest::addColumn<QString>("cosa");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<int>("riga");
    QTest::addColumn<QString>("scelto");  // cancelled: the text stays
    QTest::newRow("cliente") << "cliente" << QStringLiteral("ROS") << 1 << QStringLiteral("ROSSINI");
    QTest::newRow("cliente, annullata") << "cliente" << QStringLiteral("ROS") << -1 << QStringLiteral("ROS");
    QTest::newRow("articolo") << "articolo" << QStringLiteral("VI") << 0 << QStringLiteral("VITE10");
    QTest::newRow("articolo, annullata") << "articolo" << QStringLiteral("VI") << -1 << QStringLiteral("VI");
    QTest::newRow("conto") << "conto" << QStringLiteral("Cassa") << 1 << QStringLiteral("001.001.002");
    QTest::newRow("conto, annullata") << "conto" << QStringLiteral("Cassa") << -1 << QStringLiteral("Cassa");
}

// Enter in a lookup box of a window shown opens one chooser, though the chooser takes the
// keyboard from the box while the box's text is still being looked up.
void TestModScelte::unaSceltaPerCasella()
{
    QFETCH(QString, cosa);
    QFETCH(QString, testo);
    QFETCH(int, riga);
    QFETCH(QString, scelto);
    Articolo(QStringLiteral("VITE8"));
    Articolo(QStringLiteral("VITE10"));
    Inserisci(QStringLiteral("PianoConti"), {{QStringLiteral("idConto"), QStringLiteral("001.001.001")},
                                             {QStringLiteral("Descrizione"), QStringLiteral("Cassa")}});
    Inserisci(QStringLiteral("PianoConti"), {{QStringLiteral("idConto"), QStringLiteral("001.001.002")},
                                             {QStringLiteral("Descrizione"), QStringLiteral("Cassa valuta")}});
    // The three lookups return different types; this brings them to one optional text, empty when
    // nothing was chosen. The accounts' lookup opens its own window rather than a SceltaFinta, so
    // the keyboard branch of GestoreModale is used for it.
    FinestraConCasella f([cosa](const QString& t) -> std::optional<QString> {
        if (cosa == u"articolo") {
            const DatiArticolo a = ScegliArticoloDaCodice(t, QVariant(), false, 1);
            return a ? std::optional<QString>(a->Codice) : std::nullopt;
        }
        if (cosa == u"conto") {
            const DatiCodiceConto c = conti::CercaConto(Contesto::Corrente(), t);
            return c.Valido ? std::optional<QString>(c.Codice) : std::nullopt;
        }
        const CliForScelto c = ScegliCliente(t, true);
        return c ? std::optional<QString>(c->nomeAbituale) : std::nullopt;
    });
    f.show();
    // Needed before typing: without an active window the box gets no focus, and the loss of focus
    // under test would not happen.
    QVERIFY(Attiva(&f));
    sceltaAttiva = true;
    rigaDaScegliere = riga;
    f.casella->setFocus();
    QTest::keyClicks(f.casella, testo);
    // Enter presses OK, OK calls Lascia(), the lookup opens the chooser, and the chooser takes the
    // focus, which calls Lascia() again with the same text. The second call must come back without
    // a chooser, or the count below would be 2.
    QTest::keyClick(f.casella, Qt::Key_Return);
    QCOMPARE(aperture.size(), 1);
    QCOMPARE(f.casella->text(), scelto);
    // GestoreModale gives the keyboard back to the window, and the focus must be in the box again,
    // whether a row was chosen or not.
    QCOMPARE(QApplication::focusWidget(), f.casella);
}

// In each row the name is a whole name and also the beginning of another, so looking it up again
// would open a chooser. Its first two letters must lead to the same list, with the other name at
// row 1: "RO" gives ROSSI, ROSSI MARIO, ROSSINI.
void TestModScelte::sceltaNonRipetuta_data()
{
    QTest::addColumn<QString>("finestra");
    QTest::addColumn<QStringList>("pila");  // pushed before it opens, the last popped first
    QTest::addColumn<QString>("casella");
    QTest::addColumn<QString>("nome");  // the beginning of other names of the kind
    QTest::addColumn<QString>("altro");  // the second of the names it begins
    const QString cliente = QStringLiteral("ROSSI"), fornitore = QStringLiteral("BIANCO"), agente = QStringLiteral("NERI");
    QTest::newRow("elenco fatture") << "frmEleBollFatt" << QStringList{"F_"} << "txtCliFor" << cliente << "ROSSI MARIO";
    QTest::newRow("elenco ordini fornitore") << "frmEleBollFatt" << QStringList{"OF"} << "txtCliFor" << fornitore << "BIANCONI";
    QTest::newRow("pagamenti e incassi") << "frmPagamentiIncassi" << QStringList() << "txtCliente" << fornitore << "BIANCONI";
    QTest::newRow("certificazioni ritenute") << "frmStampaCertRitAcconto" << QStringList() << "txtFornitore" << fornitore
                                             << "BIANCONI";
    QTest::newRow("agente del cliente") << "frmEditCliFor" << QStringList{"C", "1"} << "txtAgente" << agente << "NERINI";
    QTest::newRow("provvigioni agenti") << "frmCalcolaProvvigioniAgenti" << QStringList{"F"} << "txtAgente" << agente << "NERINI";
    QTest::newRow("scadenze clienti") << "frmStampaScadenzeCliFor" << QStringList() << "txtAgente" << agente << "NERINI";
    QTest::newRow("nuovo agente") << "frmEditAgenti" << QStringList{"1"} << "txtCliente" << fornitore << "BIANCONI";
    QTest::newRow("reverse charge") << "frmDatiReverseCharge" << QStringList() << "txtCliente" << cliente << "ROSSI MARIO";
    QTest::newRow("carico di magazzino") << "frmCarScar" << QStringList{"C", ""} << "txtCliFor" << fornitore << "BIANCONI";
}

// A party box of a window shown, where a name taken is the beginning of another: left again
// over that name it opens no chooser, nor when the window loses the keyboard to another one
// after a lookup cancelled; a changed text opens one.
void TestModScelte::sceltaNonRipetuta()
{
    QFETCH(QString, finestra);
    QFETCH(QStringList, pila);
    QFETCH(QString, casella);
    QFETCH(QString, nome);
    QFETCH(QString, altro);
    const QVariantMap ritenuta{{QStringLiteral("Ritenuta"), QStringLiteral("S")}};
    // Added to the ROSSI MARIO and ROSSINI of init(), so that a complete name is the beginning of
    // more than one.
    CliFor(QStringLiteral("ROSSI"));
    CliFor(QStringLiteral("BIANCO"), QStringLiteral("F"), ritenuta);
    CliFor(QStringLiteral("BIANCONI"), QStringLiteral("F"), ritenuta);
    datiprova::Agente(QStringLiteral("NERI"));
    datiprova::Agente(QStringLiteral("NERINI"));
    // Pushed in the order given, so the last one is on top when the window is built. What a window
    // does not pop makes cleanup() fail.
    for (const QString& p : pila)
        StackParametri::Push(p);
    // The agents' edit window is opened by their list, not by name; the reverse charge's one
    // by the firm's data.
    std::unique_ptr<frmDatiDitta> ditta;
    // Declared after ditta so that it is destroyed first: the reverse charge window is built on a
    // reference to that object.
    std::unique_ptr<QDialog> f;
    if (finestra == u"frmEditAgenti") {
        f.reset(new frmEditAgenti(nullptr));
    } else if (finestra == u"frmDatiReverseCharge") {
        ditta = std::make_unique<frmDatiDitta>();
        f.reset(new frmDatiReverseCharge(*ditta));
    } else {
        f.reset(RegistroFinestre::Crea(finestra));
    }
    QVERIFY(f);
    auto* box = f->findChild<QLineEdit*>(casella);
    QVERIFY(box);
    // A plain second window to which the keyboard can go without the party box being left for
    // another field. It is shown first, so that the window under test ends up active.
    QWidget altra;
    altra.resize(200, 100);
    altra.show();
    f->show();
    QVERIFY(Attiva(f.get()));
    sceltaAttiva = true;
    // Leaves the box with Tab and returns how many choosers that opened. The notes are cleared at
    // the start, so checks made later count from the last call on.
    const auto lascia = [&](int riga) {
        rigaDaScegliere = riga;
        aperture.clear();
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Tab);
        QCoreApplication::processEvents();
        return aperture.size();
    };

    box->setFocus();
    QTest::keyClicks(box, nome);
    // First leaving: the name fits more than one party, so one chooser opens and row 0, the exact
    // name, is taken. The second leaving finds the text already taken and must open none.
    QCOMPARE(lascia(0), 1);
    QCOMPARE(box->text(), nome);
    QCOMPARE(lascia(0), 0);
    QCOMPARE(box->text(), nome);
    box->setFocus();
    // Here the focus is lost because the window changes, not because the user moves on.
    QVERIFY(Passa(&altra));
    QVERIFY(Passa(f.get()));
    QCOMPARE(aperture.size(), 0);

    box->setFocus();
    box->selectAll();
    // Typing over the selection replaces the name with three letters, for instance "ROS", a text
    // not yet taken. The chooser opens and is cancelled.
    QTest::keyClicks(box, nome.left(3));
    QCOMPARE(lascia(-1), 1);
    // After a cancelled choice the focus returns to the box, possibly only after more events,
    // hence the repeated comparison. It must be there before the window is changed, or the next
    // check would prove nothing.
    QTRY_COMPARE(QApplication::focusWidget(), box);
    aperture.clear();
    QVERIFY(Passa(&altra));
    QVERIFY(Passa(f.get()));
    // The text is still not taken, so this is the harder case: a lookup run at each loss of focus
    // would open the chooser again.
    QCOMPARE(aperture.size(), 0);

    box->setFocus();
    box->selectAll();
    // Two letters make the text differ from the one cancelled; this time row 1 is accepted and its
    // name must replace them.
    QTest::keyClicks(box, nome.left(2));
    QCOMPARE(lascia(1), 1);
    QCOMPARE(box->text(), altro);
}

// Each text begins at least two records, so a lookup that runs shows itself by a chooser. The
// windows are of different kinds, but the same steps apply to their boxes.
void TestModScelte::ricercaSoloUscendo_data()
{
    QTest::addColumn<QString>("finestra");
    QTest::addColumn<QStringList>("pila");  // pushed before it opens, the last popped first
    QTest::addColumn<QString>("casella");
    QTest::addColumn<QString>("testo");  // the beginning of more names
    QTest::newRow("destinazione delle bolle") << "frmFatturaBolle" << QStringList{"0", "1", "ROSSI", "E", "B_"}
                                              << "txtDestinazione" << "ROSSI";
    QTest::newRow("carico di magazzino") << "frmCarScar" << QStringList{"C", ""} << "txtCliFor" << "BIANC";
    QTest::newRow("movimento di magazzino") << "frmEditMovMag" << QStringList() << "txtCliFor" << "BIANC";
    QTest::newRow("ricerca di articoli") << "frmRicercaMagazzino" << QStringList() << "txtCliente" << "BIANC";
    QTest::newRow("componente di distinta") << "frmEditDistintaArticolo" << QStringList() << "txtCodice" << "VITE";
}

// A lookup box of a modal window shown looks its text up when left, not when another window
// takes the keyboard, neither after a lookup cancelled there; back in the box after that, Tab
// looks the text up again.
void TestModScelte::ricercaSoloUscendo()
{
    QFETCH(QString, finestra);
    QFETCH(QStringList, pila);
    QFETCH(QString, casella);
    QFETCH(QString, testo);
    CliFor(QStringLiteral("ROSSI"));
    CliFor(QStringLiteral("BIANCO"), QStringLiteral("F"));
    CliFor(QStringLiteral("BIANCONI"), QStringLiteral("F"));
    for (const QString& p : pila)
        StackParametri::Push(p);
    // A stock movement is changed from the day's list, a load of no party.
    std::unique_ptr<frmBrMovMag> movimenti;
    std::unique_ptr<frmBrMagazz> magazzino;
    std::unique_ptr<frmBrDistintaArticolo> distinta;
    // Declared after the list windows, so it is destroyed before them; the edit and search windows
    // are constructed on references to those lists.
    std::unique_ptr<QDialog> f;
    Articolo(QStringLiteral("VITE8"));
    Articolo(QStringLiteral("VITE10"));
    if (finestra == u"frmRicercaMagazzino") {
        magazzino = std::make_unique<frmBrMagazz>();
        f.reset(new frmRicercaMagazzino(*magazzino));
    } else if (finestra == u"frmEditDistintaArticolo") {
        // The list of an article's components, then the new component's window.
        Articolo(QStringLiteral("PADRE"));
        // The article is pushed twice because the list and the edit window each get their own
        // copy. For the edit window the mode goes last and is therefore popped first.
        StackParametri::Push(QStringLiteral("PADRE"));
        distinta = std::make_unique<frmBrDistintaArticolo>();
        StackParametri::Push(QStringLiteral("PADRE"));
        StackParametri::Push(modArchivi::AzAggiunta);
        f.reset(new frmEditDistintaArticolo(*distinta));
    } else if (finestra == u"frmEditMovMag") {
        Inserisci(QStringLiteral("GiornaleMagazzino"), {{QStringLiteral("Codice"), QStringLiteral("VITE8")},
                                                        {QStringLiteral("quantita"), 1},
                                                        {QStringLiteral("DataMovimento"), QStringLiteral("2026-12-14")},
                                                        {QStringLiteral("DataRegistrazione"), QStringLiteral("2026-12-14")},
                                                        {QStringLiteral("idCausale"), 1}});
        // Must match the date of the movement just inserted, and be set before the list is built,
        // for the day's list to contain it.
        DatiSessione.DataDiLavoro = QDate(2026, 12, 14);
        movimenti = std::make_unique<frmBrMovMag>();
        f.reset(new frmEditMovMag(*movimenti));
    } else {
        f.reset(RegistroFinestre::Crea(finestra));
    }
    QVERIFY(f);
    auto* box = f->findChild<QLineEdit*>(casella);
    QVERIFY(box);
    // The typed text must be the whole content of the box; an initial value would change what is
    // looked up.
    QCOMPARE(box->text(), QString());
    // Modality takes effect when a window is shown, so it is set before show().
    f->setWindowModality(Qt::ApplicationModal);
    // Its own window, so that the modal one does not keep it from the keyboard.
    QWidget altra(f.get(), Qt::Window);
    // The second window is a child of f but lives on the stack. Being declared later it is
    // destroyed earlier, and takes itself off f's children before f would delete them.
    altra.resize(200, 100);
    altra.show();
    f->show();
    QVERIFY(Attiva(f.get()));
    sceltaAttiva = true;
    rigaDaScegliere = -1;
    // Sends the keyboard to the other window and back, and returns the number of choosers opened
    // meanwhile. A failed activation gives -1, which matches no expected count and so is not
    // mistaken for silence.
    const auto altrove = [&] {
        aperture.clear();
        altra.activateWindow();
        if (!QTest::qWaitForWindowActive(&altra))
            return -1;
        f->activateWindow();
        if (!QTest::qWaitForWindowActive(f.get()))
            return -1;
        // A lookup may be queued rather than run at once; it has to have its chance before the
        // choosers are counted.
        QCoreApplication::processEvents();
        return int(aperture.size());
    };
    // Leaves the box in earnest. The row stays -1, so a chooser opened here is cancelled and the
    // text remains not taken.
    const auto tab = [&] {
        aperture.clear();
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Tab);
        QCoreApplication::processEvents();
        return int(aperture.size());
    };

    box->setFocus();
    QTest::keyClicks(box, testo);
    // The text has not been looked up yet, and going to another window must neither look it up nor
    // change it.
    QCOMPARE(altrove(), 0);
    QCOMPARE(box->text(), testo);
    // The same text now opens one chooser, which shows that the silence before was due to the way
    // of leaving and not to a box without a lookup.
    QCOMPARE(tab(), 1);
    box->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), box);
    QCOMPARE(altrove(), 0);
    // A cancelled lookup does not count as done: coming back and leaving with Tab must ask again.
    QCOMPARE(tab(), 1);
    QCOMPARE(box->text(), testo);
}

// Nine lookups, two lengths and two letters make 36 rows. In UTF-8 an accented letter takes two
// bytes, so a text of 1000 characters is 1999 bytes long with "è" and 1000 with "a"; a limit
// counted in bytes would treat the two differently.
void TestModScelte::testoTroppoLungo_data()
{
    QTest::addColumn<QString>("ricerca");
    QTest::addColumn<QString>("testo");
    const QStringList ricerche{"cliente", "fornitore", "agente", "articolo per codice", "articolo per famiglia",
                               "articolo per descrizione", "articolo per codice del fornitore", "famiglia o codice",
                               "conto per descrizione"};
    for (const QString& r : ricerche)
        for (const int n : {1000, 5000})
            for (const QChar c : {QChar(u'è'), QChar(u'a')}) {
                // An account is looked up by description when the text begins with a letter.
                const QString testo = QLatin1Char('a') + QString(n - 1, c);
                QTest::addRow("%s, %d %s", qPrintable(r), n, c == u'a' ? "lettere" : "lettere accentate") << r << testo;
            }
}

// A text far longer than any name, code or description, of accented letters or not, is refused
// with the program's own message by every lookup: nothing taken, no chooser, and never the
// database's own error.
void TestModScelte::testoTroppoLungo()
{
    QFETCH(QString, ricerca);
    QFETCH(QString, testo);
    // Something for each lookup to find, had the text been short.
    CliFor(testo.left(30));
    datiprova::Agente(testo.left(29));
    Articolo(testo.left(16), {{QStringLiteral("Famiglia"), testo.left(10)}, {QStringLiteral("Descrizione"), testo.left(40)}});
    Inserisci(QStringLiteral("LinkMagazzinoFornitori"), {{QStringLiteral("CodiceArticolo"), testo.left(16)},
                                                         {QStringLiteral("IdClifor"), m_fornitore},
                                                         {QStringLiteral("CodPForn"), testo.left(16)}});
    Inserisci(QStringLiteral("PianoConti"), {{QStringLiteral("idConto"), QStringLiteral("001.001.001")},
                                             {QStringLiteral("Descrizione"), testo.left(40)}});
    // Should a chooser open after all, its first row would be accepted, and both the missing
    // result and the empty aperture would fail below.
    rigaDaScegliere = 0;
    // Starts as true, the outcome the test rejects, so that only a lookup that really returns
    // nothing can pass.
    bool preso = true;
    QStringList detti;
    if (ricerca == u"cliente" || ricerca == u"fornitore" || ricerca == u"agente") {
        const QString tipo = ricerca == u"cliente" ? QStringLiteral("C") : ricerca == u"fornitore" ? QStringLiteral("F") : QStringLiteral("A");
        preso = ScegliCliFor(testo, tipo, true).has_value();
    } else if (ricerca == u"articolo per codice") {
        preso = ScegliArticoloDaCodice(testo, QVariant(), false, 1).has_value();
    } else if (ricerca == u"articolo per famiglia") {
        preso = ScegliArticoloDaFamiglia(testo, QVariant(), false, 1).has_value();
    } else if (ricerca == u"articolo per descrizione") {
        preso = ScegliArticoloDaDescrizione(testo, QVariant(), false, 1).has_value();
    } else if (ricerca == u"articolo per codice del fornitore") {
        preso = ScegliArticoloDaCodFornitore(testo, m_fornitore, 1).has_value();
    } else if (ricerca == u"famiglia o codice") {
        preso = ScegliArticoloDaFamigliaOCodice(testo, QVariant(), 1).has_value();
    } else {
        // The account's notice is the window's to show.
        const DatiCodiceConto d = conti::InterpretaCodiceConto(Contesto::Corrente(), testo, true);
        preso = d.Valido;
        detti << d.Avviso;
    }
    // Most lookups show their message themselves, the accounts' one returns it. Joined, the two
    // sources must give exactly one notice, whichever way it came.
    detti = amb->messaggi.Testi() + detti;
    QVERIFY(!preso);
    QCOMPARE(aperture.size(), 0);
    QCOMPARE(detti, QStringList{modRicerche::TestoTroppoLungo()});
    // The notice has to tell the user the limit, not merely that the text is too long.
    QVERIFY(detti.first().contains(QString::number(modRicerche::LunghezzaMassima)));
}

void TestModScelte::liste()
{
    // Inserted against alphabetical order, so the list below shows which order is used: Zeta stays
    // first, as stored.
    for (const char* v : {"Zeta trasporti", "Alfa corrieri"})
        Inserisci(QStringLiteral("TabellaVettori"), {{QStringLiteral("Descrizione"), QLatin1String(v)}});
    IVA(22, QStringLiteral("Aliquota 22%"), 22);
    IVA(4, QStringLiteral("Aliquota 4%"), 4);
    Inserisci(QStringLiteral("CondPag"), {{QStringLiteral("Descrizione"), QStringLiteral("Rimessa diretta")}});

    QComboBox vettori;
    // An entry from before must be gone after loading; filling replaces the list and does not add
    // to it.
    vettori.addItem(QStringLiteral("vecchia voce"));
    CaricaComboVettori(&vettori);
    QCOMPARE(Voci(vettori), (QStringList{QStringLiteral("Zeta trasporti"), QStringLiteral("Alfa corrieri")}));
    QCOMPARE(vettori.currentIndex(), -1);
    // The data of an entry is the record's id: Alfa corrieri was inserted second and has 2.
    // SelezionaInCombo later finds entries by this value.
    QCOMPARE(vettori.itemData(1).toInt(), 2);

    QComboBox iva;
    CaricaComboIva(&iva);
    // Stored by code.
    QCOMPARE(Voci(iva), (QStringList{QStringLiteral(" 4 - Aliquota 4%"), QStringLiteral(" 22 - Aliquota 22%")}));
    // The rate inserted first comes second, and its data is the code 22 and not a position.
    QCOMPARE(iva.itemData(1).toInt(), 22);
    QCOMPARE(iva.currentIndex(), -1);

    QComboBox condizioni, causali;
    CaricaComboCondPag(&condizioni);
    QCOMPARE(Voci(condizioni), QStringList{QStringLiteral("Rimessa diretta")});
    CaricaComboCausaliMagazzino(&causali);
    // Nothing was inserted for these, so the eight entries come with the firm's database. The
    // first, with id 1, is the load that ricercaSoloUscendo uses for its stock movement.
    QCOMPARE(causali.count(), 8);
    QCOMPARE(causali.itemText(0), QStringLiteral("Carico magazzino"));
    QCOMPARE(causali.itemData(0).toInt(), 1);
}

void TestModScelte::causaliEBanche()
{
    Inserisci(QStringLiteral("TabellaCausaliTrasporto"), {{QStringLiteral("Descrizione"), QStringLiteral("Vendita")},
                                                          {QStringLiteral("FatturareDDT"), QStringLiteral("S")}});
    Inserisci(QStringLiteral("TabellaCausaliTrasporto"), {{QStringLiteral("Descrizione"), QStringLiteral("Conto visione")},
                                                          {QStringLiteral("FatturareDDT"), QStringLiteral("N")}});
    QComboBox causali;
    CaricaComboCausaliTrasporto(&causali);
    QCOMPARE(Voci(causali), (QStringList{QStringLiteral("Conto visione"), QStringLiteral("Vendita")}));
    // Runs parallel to the combo, entry by entry: index 0 is Conto visione with N, index 1 Vendita
    // with S. It must follow the sorted order of the list and not the order of insertion, or a
    // choice would read the flag of another row.
    QCOMPARE(FatturareDdtCausali, (QStringList{QStringLiteral("N"), QStringLiteral("S")}));

    Inserisci(QStringLiteral("BancheAppoggio"), {{QStringLiteral("BancaAppoggio"), QStringLiteral("Banca B")},
                                                 {QStringLiteral("BancaAppoggio2"), QStringLiteral("Filiale 2")},
                                                 {QStringLiteral("ABI"), QStringLiteral("02000")},
                                                 {QStringLiteral("CAB"), QStringLiteral("11000")}});
    Inserisci(QStringLiteral("BancheAppoggio"), {{QStringLiteral("BancaAppoggio"), QStringLiteral("Banca A")},
                                                 {QStringLiteral("ABI"), QStringLiteral("01000")}});
    QComboBox banche;
    CaricaComboBanche(&banche);
    QCOMPARE(Voci(banche), (QStringList{QStringLiteral("Banca A"), QStringLiteral("Banca B")}));
    // Banca A has no second line and no CAB. An empty text must hold its place in the parallel
    // lists, otherwise Banca A at index 0 would get the values of Banca B.
    QCOMPARE(BancheAppoggio2, (QStringList{QString(), QStringLiteral("Filiale 2")}));
    QCOMPARE(BancheABI, (QStringList{QStringLiteral("01000"), QStringLiteral("02000")}));
    QCOMPARE(BancheCAB, (QStringList{QString(), QStringLiteral("11000")}));
    QCOMPARE(banche.currentIndex(), -1);
}

void TestModScelte::modelli()
{
    const auto modello = [](const char* descrizione, const char* tipo, const char* riferimento) {
        Inserisci(QStringLiteral("ModelliTestata"), {{QStringLiteral("Descrizione"), QLatin1String(descrizione)},
                                                     {QStringLiteral("TipoIVA"), QLatin1String(tipo)},
                                                     {QStringLiteral("TipoIVARiferimento"), QLatin1String(riferimento)}});
    };
    // The trailing blanks are intended: the list must show the description without them.
    modello("Vendita  ", "V", "");
    modello("Acquisto", "A", "");
    modello("Incasso", "N", "V");
    modello("Pagamento", "N", "A");
    modello("Giroconto", "N", "");
    QComboBox lista;
    // "I" picks the models whose own VAT type is not N, in alphabetical order.
    CaricaComboModelli(&lista, QStringLiteral("I"), QString());
    QCOMPARE(Voci(lista), (QStringList{QStringLiteral("Acquisto"), QStringLiteral("Vendita")}));
    // Under "N" the second parameter narrows by the reference type: V leaves Incasso alone.
    CaricaComboModelli(&lista, QStringLiteral("N"), QStringLiteral("V"));
    QCOMPARE(Voci(lista), QStringList{QStringLiteral("Incasso")});
    // With C no reference type is compared, and the three N models appear, Giroconto without a
    // reference included. Reusing the same combo also shows that each call replaces the entries of
    // the one before.
    CaricaComboModelli(&lista, QStringLiteral("N"), QStringLiteral("C"));
    QCOMPARE(Voci(lista), (QStringList{QStringLiteral("Giroconto"), QStringLiteral("Incasso"), QStringLiteral("Pagamento")}));
    QCOMPARE(lista.currentIndex(), -1);
    // An unknown kind is a programming error: it must end in the internal error message and not in
    // an empty list.
    QVERIFY_TERMINA(CaricaComboModelli(&lista, QStringLiteral("X"), QString()));
    QCOMPARE(amb->messaggi.Ultimo(), QStringLiteral("Errore interno: Errore parametro"));
}

// The combo has the data 5, 7, 9, 9 at indexes 0 to 3. The number 7 and the text "7" must both
// find index 1; for 9 the later of the two wins, giving 3; a null id or the missing 8 leaves no
// selection.
void TestModScelte::selezionaInCombo_data()
{
    QTest::addColumn<QVariant>("id");
    QTest::addColumn<int>("indice");
    QTest::newRow("numero") << QVariant(7) << 1;
    QTest::newRow("testo") << QVariant(QStringLiteral("7")) << 1;
    QTest::newRow("l'ultimo di due uguali") << QVariant(9) << 3;
    QTest::newRow("nullo") << QVariant() << -1;
    QTest::newRow("mancante") << QVariant(8) << -1;
}

void TestModScelte::selezionaInCombo()
{
    QFETCH(QVariant, id);
    QFETCH(int, indice);
    QComboBox lista;
    lista.addItem(QStringLiteral("a"), 5);
    lista.addItem(QStringLiteral("b"), 7);
    lista.addItem(QStringLiteral("c"), 9);
    lista.addItem(QStringLiteral("d"), 9);
    // Starting from a selected entry tells a selection cleared to -1 from one that was simply not
    // touched.
    lista.setCurrentIndex(0);
    SelezionaInCombo(&lista, id);
    QCOMPARE(lista.currentIndex(), indice);
}

// Creates the QApplication that the widgets need and runs the slots. The generated file included
// after it is required because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(TestModScelte)
#include "tst_modScelte.moc"
