// The VAT register and settlement windows: what they propose, their checks, the screen and the
// printer, the definitive prints and the data that stop a print.
#include <QtTest>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include "fiscal/tests/DittaIVA.h"
#include "FinestreModali.h"
#include "core/modOpzioni.h"
#include "core/modStampa.h"
#include "core/ui/DateGiornoMeseUD.h"
#include "core/ui/ProceduraReport.h"
#include "fiscal/frmStampaLiquidazioneIVA.h"
#include "fiscal/frmStampaRegistriIVA.h"
#include "platform/Stampante.h"
#include "platform/ui/StampanteCorrente.h"

using namespace dittaiva;

namespace {

// Compared against the whole list of shown messages, so a test that expects it also proves that no
// other message appeared.
const QString Definitiva = QStringLiteral("Considero la stampa come definitiva?");
const QString SenzaPermesso = QStringLiteral("L'utente corrente non ha il permesso di eseguire l'operazione richiesta.");

// The texts of the printed pages, kept after the job ends.
class Spia : public StampanteRegistrata {
public:
    // Keeps a reference, not a copy: the list belongs to the test object and must outlive the job,
    // which is destroyed when printing is over.
    explicit Spia(QStringList& testi) : m_testi(testi) {}
    // The texts are collected at destruction because the report code owns the job and the test
    // gets no other chance to read it. A job that was not finished adds nothing, so an empty list
    // means that no complete print came out.
    ~Spia() override
    {
        if (!finito)
            return;
        // Pages are numbered from 1, so the last one is Pagine() itself.
        for (int p = 1; p <= Pagine(); ++p)
            m_testi << Testi(p);
    }

private:
    QStringList& m_testi;
};

}  // namespace

// Each test drives a real window through its widgets and then looks at four results: the messages
// recorded by the company fixture, the files handed to the viewer, the texts of the printed pages
// and the dates stored in EserciziIVA. init() replaces the printer and the viewer with recorders
// before each test and cleanup() puts the earlier ones back.
class TestFrmStampeIVA : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(QLatin1String("This plugin does not support")); }
    void init();
    void cleanup();

    void registriApertura();
    void registriControlli_data();
    void registriControlli();
    void registriVideo();
    void registriDefinitiva();
    void registriDefinitivaSenzaStampa();
    void registriDefinitivaSenzaPermesso();
    void registriCodiceMancante();
    void liquidazioneApertura_data();
    void liquidazioneApertura();
    void liquidazioneUtilizziF24();
    void liquidazionePeriodoIncompleto_data();
    void liquidazionePeriodoIncompleto();
    void liquidazioneDefinitiva();
    void liquidazioneProRataUnRegistro();
    void liquidazioneCodiceMancante();

private:
    // The two overloads go together: this one writes the March entries, the static one types the
    // March dates in the register window.
    void Marzo();
    static void Marzo(frmStampaRegistriIVA& w);
    std::unique_ptr<Ditta> d;
    std::unique_ptr<QTemporaryDir> tmp;
    QStringList stampati;   // printed page texts
    QStringList anteprime;  // the files given to the viewer
    // Counts the requests for a print job, including those answered with no printer, so a test can
    // tell "refused before printing" (0) from "tried and failed" (1).
    int lavori = 0;
    bool senzaStampante = false;
    // What was installed before init(), given back by cleanup(): the replacements capture this
    // test object and must not remain in use after it.
    ProceduraReport::FabbricaLavoro fabbricaPrima;
    modStampa::AvvioProgramma avvioPrima;
    QByteArray tmpPrima;
};

// Opens the company first, then sets the options, then installs the recorders; the windows built
// by the tests depend on all three.
void TestFrmStampeIVA::init()
{
    d = std::make_unique<Ditta>();
    d->ApriNelContesto();
    tmp = std::make_unique<QTemporaryDir>();
    tmpPrima = qgetenv("TMPDIR");
    // Temporary files go to a directory of the test's own, so that registriCodiceMancante can
    // check that none is left there.
    qputenv("TMPDIR", QFile::encodeName(tmp->path()));
    // The number of registers found after opening the company is kept while every other option
    // goes back to its default. It decides whether the register number box is shown.
    const qint16 registri = OpzioniProgramma.NRegistriIVA;
    OpzioniProgramma = modOpzioni::OpzioniPredefinite();
    OpzioniProgramma.NRegistriIVA = registri;
    OpzioniProgramma.SceltaAutomaticaCarattereCompresso = false;
    OpzioniProgramma.ChiedereStampanteDaUsarePerElenchi = false;
    stampati.clear();
    anteprime.clear();
    lavori = 0;
    senzaStampante = false;
    // The lambda reads senzaStampante when a job is requested, not now, so a test can set it after
    // init().
    fabbricaPrima = ProceduraReport::ImpostaFabbricaLavoro([this](const QString&) -> std::unique_ptr<Stampante> {
        // Counted before the printer is refused: registriDefinitivaSenzaStampa expects 1 even
        // though nothing is printed.
        ++lavori;
        if (senzaStampante)
            return nullptr;
        return std::make_unique<Spia>(stampati);
    });
    // Stands in for starting the viewer. The first argument is the path of the report file, which
    // has to be read here because it is removed before returning.
    avvioPrima = modStampa::ImpostaAvvioProgramma([this](const QString&, const QStringList& a) {
        QFile f(a.value(0));
        // Line ends are reduced to \n so that the tests can split the text by line. A file that
        // can't be opened still adds an empty string: the number of previews stays right and the
        // checks on the text fail.
        anteprime << (f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                                 : QString());
        f.remove();  // as the viewer does once it has shown the file
        return true;
    });
    StampanteCorrente::Ripristina();
}

void TestFrmStampeIVA::cleanup()
{
    ProceduraReport::ImpostaFabbricaLavoro(fabbricaPrima);
    modStampa::ImpostaAvvioProgramma(avvioPrima);
    StampanteCorrente::Ripristina();
    qputenv("TMPDIR", tmpPrima);
    d.reset();
    tmp.reset();
}

// One sale with 220 of tax and one purchase with 88. The settlement tests rest on these figures:
// 220 - 88 = 132 to pay, and a 10% pro-rata on 88 gives 8,80.
void TestFrmStampeIVA::Marzo()
{
    d->Registrazione({.data = "2024-03-05", .tipo = "V", .progr = 1, .documento = "FT 1", .cliFor = d->rossi}, {{22, "1000", "220"}});
    d->Registrazione({.data = "2024-03-20", .tipo = "A", .progr = 1, .documento = "F 88", .cliFor = d->bianchi}, {{22, "400", "88"}});
}

// Call it after choosing the register: a click on optVendite makes the window propose its dates
// again and would overwrite these.
void TestFrmStampeIVA::Marzo(frmStampaRegistriIVA& w)
{
    w.txtDataIni->SetText(QStringLiteral("01/03/2024"));
    w.txtDataFin->SetText(QStringLiteral("31/03/2024"));
}

// The proposed period is the month after the last definitive print of the chosen register.
// Purchases have no stored date, so January is proposed; sales are stored up to 29/02, so the
// proposal is 01/03 to 31/03.
void TestFrmStampeIVA::registriApertura()
{
    d->Esegui(QStringLiteral("UPDATE EserciziIVA SET UltimaStampaVendite = '2024-02-29' WHERE Anno = 2024"));
    frmStampaRegistriIVA w;
    QVERIFY(w.optAcquisti->isChecked());
    QCOMPARE(w.lblUltimaStampa->text(), QStringLiteral("Questa stampa non è ancora stata effettuata per questo esercizio"));
    QCOMPARE(w.txtDataIni->Text(), QStringLiteral("01/01/2024"));
    QCOMPARE(w.txtDataFin->Text(), QStringLiteral("31/01/2024"));
    // The window has not been shown, so isVisible() would be false for every child; isHidden()
    // tells whether the box itself was hidden.
    QVERIFY(w.txtNRegistroIVA->isHidden());
    QVERIFY(w.optVideo->isChecked());
    w.optVendite->click();
    QCOMPARE(w.lblUltimaStampa->text(), QStringLiteral("Stampa definitiva effettuata fino al 29/02/2024"));
    QCOMPARE(w.txtDataIni->Text(), QStringLiteral("01/03/2024"));
    QCOMPARE(w.txtDataFin->Text(), QStringLiteral("31/03/2024"));
}

// Each row breaks one rule and leaves the other fields valid, so the message can come only from
// that rule. The limits are tested one step outside: an end one day before the start, an end one
// day after the year, register 0 and register 4 of 3.
void TestFrmStampeIVA::registriControlli_data()
{
    QTest::addColumn<QString>("dal");
    QTest::addColumn<QString>("al");
    QTest::addColumn<QString>("registro");
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("data non valida") << "31/02/2024" << "31/03/2024" << "1" << "Data iniziale o finale non corretta";
    QTest::newRow("date invertite") << "10/03/2024" << "09/03/2024" << "1" << "La data finale è precedente alla data iniziale";
    QTest::newRow("fuori esercizio") << "01/03/2024" << "01/01/2025" << "1"
                                     << "La data fine non fa parte dell'esercizio I.V.A. selezionato (2024)";
    QTest::newRow("registro mancante") << "01/03/2024" << "31/03/2024" << "" << "Numero registro I.V.A. mancante";
    QTest::newRow("registro zero") << "01/03/2024" << "31/03/2024" << "0"
                                   << "Numero registro I.V.A. non corretto. Il valore minimo accettabile è 1";
    QTest::newRow("registro oltre") << "01/03/2024" << "31/03/2024" << "4"
                                    << "Numero registro I.V.A. non corretto. Il valore massimo accettabile è 3";
}

void TestFrmStampeIVA::registriControlli()
{
    QFETCH(QString, dal);
    QFETCH(QString, al);
    QFETCH(QString, registro);
    QFETCH(QString, messaggio);
    // Set before the window is built: with three registers the number box is visible and its value
    // is checked.
    OpzioniProgramma.NRegistriIVA = 3;
    frmStampaRegistriIVA w;
    w.show();
    QVERIFY(w.txtNRegistroIVA->isVisible());
    w.txtDataIni->SetText(dal);
    w.txtDataFin->SetText(al);
    w.txtNRegistroIVA->setText(registro);
    w.cmdOk->click();
    QCOMPARE(d->amb.messaggi.Ultimo(), messaggio);
    // The output is left on the screen, the initial choice, so a print that got through would show
    // up here as a file.
    QVERIFY(anteprime.isEmpty());
    QVERIFY(w.isVisible());
}

void TestFrmStampeIVA::registriVideo()
{
    Marzo();
    frmStampaRegistriIVA w;
    w.show();
    w.optVendite->click();
    Marzo(w);
    w.cmdOk->click();
    QCOMPARE(anteprime.size(), 1);
    // Index 1 is the heading line and index 5 the first entry; the spaces are part of the
    // comparison because the columns are aligned with them.
    const QStringList righe = anteprime.first().split(QLatin1Char('\n'));
    QCOMPARE(righe.at(1), QStringLiteral("                                REGISTRO I.V.A. VENDITE DAL 01/03/2024 AL 31/03/2024"));
    QVERIFY(righe.at(5).startsWith(QStringLiteral("    1 05/03/2024 FT 1")));
    QVERIFY(anteprime.first().contains(QStringLiteral("RIEPILOGO I.V.A. VENDITE")));
    // A print on the screen leaves the window open, unlike the definitive print on paper in
    // registriDefinitiva, which closes it.
    QVERIFY(w.isVisible());
    QVERIFY(d->amb.messaggi.mostrati.isEmpty());
}

// After the print and a yes to the question, the end date becomes the stored date of that
// register, both in the database and in the session data. The second half goes back over a period
// already stored.
void TestFrmStampeIVA::registriDefinitiva()
{
    Marzo();
    auto w = std::make_unique<frmStampaRegistriIVA>();
    w->show();
    w->optVendite->click();
    Marzo(*w);
    w->optStampante->click();
    w->chkDefinitiva->setChecked(true);
    // The answer must be queued before the click, because the question is asked while the click is
    // being handled.
    d->amb.messaggi.risposte = {true};
    w->cmdOk->click();
    QCOMPARE(d->amb.messaggi.Testi(), QStringList{Definitiva});
    QCOMPARE(d->c().Valore(QStringLiteral("SELECT UltimaStampaVendite FROM EserciziIVA WHERE Anno = 2024")).toString(),
             QStringLiteral("2024-03-31"));
    // The entry windows see the printed period at once.
    QCOMPARE(DatiSessione.UltimaStampaVendite, QDate(2024, 3, 31));
    // Only the register printed moves forward: the purchases still have no date.
    QVERIFY(!DatiSessione.UltimaStampaAcquisti.isValid());
    QVERIFY(!w->isVisible());
    QVERIFY(stampati.join(u'\n').contains(QStringLiteral("REGISTRO I.V.A. VENDITE DAL 01/03/2024 AL 31/03/2024")));

    // An end not after the stored date asks nothing.
    d->amb.messaggi.Pulisci();
    frmStampaRegistriIVA dopo;
    dopo.show();
    dopo.optVendite->click();
    QCOMPARE(dopo.txtDataIni->Text(), QStringLiteral("01/04/2024"));
    // The window proposes April, but going back to March is allowed. The end, 31/03, equals the
    // stored date, so there is nothing to move forward and no question.
    dopo.txtDataIni->SetText(QStringLiteral("01/03/2024"));
    dopo.txtDataFin->SetText(QStringLiteral("31/03/2024"));
    dopo.optStampante->click();
    dopo.chkDefinitiva->setChecked(true);
    dopo.cmdOk->click();
    QVERIFY(d->amb.messaggi.mostrati.isEmpty());
}

void TestFrmStampeIVA::registriDefinitivaSenzaStampa()
{
    // The job never reached a printer: nothing is asked, nothing stored.
    Marzo();
    senzaStampante = true;
    frmStampaRegistriIVA w;
    w.show();
    w.optStampante->click();
    w.chkDefinitiva->setChecked(true);
    // A yes is ready, so if the question were asked by mistake the date would be stored and the
    // last check would fail.
    d->amb.messaggi.risposte = {true};
    w.cmdOk->click();
    QCOMPARE(lavori, 1);
    // Looks only for this question, since another message may be shown when there is no printer.
    QVERIFY(!d->amb.messaggi.Testi().contains(Definitiva));
    // The register was not changed, so the print concerns purchases, the choice the window opens
    // with.
    QVERIFY(d->c().Valore(QStringLiteral("SELECT UltimaStampaAcquisti FROM EserciziIVA WHERE Anno = 2024")).isNull());
}

void TestFrmStampeIVA::registriDefinitivaSenzaPermesso()
{
    Marzo();
    OpzioniProgramma.ControlloAccessi = true;
    UtenteCorrente = UtenteProgramma();
    UtenteCorrente.Utente = QStringLiteral("MARIO");
    // The four flags of this module are all off, which is enough to refuse a definitive print.
    UtenteCorrente.Permessi.Moduli[13] = {false, false, false, false};
    frmStampaRegistriIVA w;
    w.show();
    w.optStampante->click();
    w.chkDefinitiva->setChecked(true);
    d->amb.messaggi.risposte = {true};
    w.cmdOk->click();
    QVERIFY(d->amb.messaggi.Ultimo().startsWith(SenzaPermesso));
    // The permission is checked before a job is requested, so nothing reaches the paper.
    QCOMPARE(lavori, 0);
    // A trial print needs only the access.
    w.chkDefinitiva->setChecked(false);
    w.cmdOk->click();
    QCOMPARE(lavori, 1);
    QVERIFY(d->c().Valore(QStringLiteral("SELECT UltimaStampaAcquisti FROM EserciziIVA WHERE Anno = 2024")).isNull());
}

void TestFrmStampeIVA::registriCodiceMancante()
{
    Marzo();
    // Saved with code 22, which exists, and only then moved to code 99: the entry itself is
    // regular and just its code is missing.
    const qint32 id = d->Registrazione({.data = "2024-03-28", .tipo = "V", .progr = 2, .documento = "X"}, {{22, "1", "0,22"}});
    d->CodiceMancante(id, 99);
    frmStampaRegistriIVA w;
    w.show();
    w.optVendite->click();
    Marzo(w);
    w.optStampante->click();
    w.cmdOk->click();
    QVERIFY(d->amb.messaggi.Ultimo().startsWith(QStringLiteral("Il codice I.V.A. 99 non esiste")));
    // The message must lead the user to the entry, so date, register and protocol are checked;
    // protocol 2 is the progr given above.
    QVERIFY(d->amb.messaggi.Ultimo().contains(QStringLiteral("registrazione del 28/03/2024, registro vendite n. 1, protocollo 2")));
    QVERIFY(stampati.isEmpty());
    QVERIFY(w.isVisible());
    QCOMPARE(QDir(tmp->path()).entryList(QDir::Files), QStringList());  // no report file left behind
}

// An empty "ultima" means that no settlement has been printed. After 30/06 a quarterly company
// gets the whole third quarter, 01/07 to 30/09, and the label of the credit names the quarter
// instead of the month.
void TestFrmStampeIVA::liquidazioneApertura_data()
{
    QTest::addColumn<QString>("periodicita");
    QTest::addColumn<QString>("ultima");
    QTest::addColumn<QString>("dal");
    QTest::addColumn<QString>("al");
    QTest::addColumn<QString>("etichetta");
    QTest::newRow("mensile") << "M" << "" << "01/01/2024" << "31/01/2024" << "Credito mese precedente";
    QTest::newRow("mensile dopo marzo") << "M" << "2024-03-31" << "01/04/2024" << "30/04/2024" << "Credito mese precedente";
    QTest::newRow("trimestrale dopo giugno") << "T" << "2024-06-30" << "01/07/2024" << "30/09/2024" << "Credito trimestre precedente";
}

void TestFrmStampeIVA::liquidazioneApertura()
{
    QFETCH(QString, periodicita);
    QFETCH(QString, ultima);
    d->Esegui(QStringLiteral("UPDATE DatiAzienda SET IVATrimestraleMensile = ?, IVAProRata = 0"), {periodicita});
    d->Esegui(QStringLiteral("UPDATE EserciziIVA SET UltimaStampaLiquidazioneIVA = ?, CreditoPrec = ?, ArrotPrec = ? WHERE Anno = 2024"),
              {ultima.isEmpty() ? QVariant() : QVariant(ultima), I("1234,5").PerDb(), I("-3").PerDb()});
    frmStampaLiquidazioneIVA w;
    w.show();
    QTEST(w.txtDataIni->Text(), "dal");
    QTEST(w.txtDataFin->Text(), "al");
    QTEST(w.lblCreditoPrec->text(), "etichetta");
    QCOMPARE(w.txtCreditoPrec->text(), QStringLiteral("1.234,50"));
    QCOMPARE(w.txtArrotondamento->text(), QStringLiteral("-3,00"));
    QCOMPARE(w.txtDebitoPrec->text(), QStringLiteral("0,00"));
    QCOMPARE(w.txtImportoMinimoVersamento->text(), QStringLiteral("25,82"));
    // The quarterly interest box depends on the periodicity alone. isVisible() is meaningful here
    // because the window has been shown.
    QCOMPARE(w.txtInteressiTrim->isVisible(), periodicita == QLatin1String("T"));
    QVERIFY(!w.txtProRata->isVisible());
    QVERIFY(!w.txtNRegistroIVAProrata->isVisible());
}

// The box follows the uses recorded within the dates. It opens at 0,00; when the dates become
// 01/02 to 29/02 the use of 15/02 falls inside, and its 100 replaces the 5 typed by hand.
void TestFrmStampeIVA::liquidazioneUtilizziF24()
{
    d->Esegui(QStringLiteral("INSERT INTO UtilizziIVA (Anno, Data, Importo) VALUES (2024, '2024-02-15', ?)"), {I("100").PerDb()});
    frmStampaLiquidazioneIVA w;
    QCOMPARE(w.txtVP13->text(), QStringLiteral("0,00"));
    w.txtVP13->setText(QStringLiteral("5"));
    w.txtDataIni->SetText(QStringLiteral("01/02/2024"));
    w.txtDataFin->SetText(QStringLiteral("29/02/2024"));
    QCOMPARE(w.txtVP13->text(), QStringLiteral("100,00"));
}

void TestFrmStampeIVA::liquidazionePeriodoIncompleto_data()
{
    QTest::addColumn<bool>("prosegui");
    QTest::newRow("no") << false;
    QTest::newRow("sì") << true;
}

void TestFrmStampeIVA::liquidazionePeriodoIncompleto()
{
    QFETCH(bool, prosegui);
    Marzo();
    d->Esegui(QStringLiteral("UPDATE DatiAzienda SET IVATrimestraleMensile = 'T', IVAProRata = 0"));
    frmStampaLiquidazioneIVA w;
    w.show();
    w.txtDataIni->SetText(QStringLiteral("01/01/2024"));
    // Wrong for a quarter, which would end on 31/03.
    w.txtDataFin->SetText(QStringLiteral("28/02/2024"));
    w.optStampante->click();
    w.chkDefinitiva->setChecked(true);
    // The first answer is for the warning about the period. The second would accept the definitive
    // question, so if that were asked the date would be stored and the checks below would fail.
    d->amb.messaggi.risposte = {prosegui, true};
    w.cmdOk->click();
    QCOMPARE(d->amb.messaggi.Testi().value(0),
             QStringLiteral("Le date di inizio e fine non sono relative ad un trimestre completo. Sei sicuro di voler proseguire?"));
    QCOMPARE(lavori, prosegui ? 1 : 0);
    // An incomplete period is never stored as definitive.
    QCOMPARE(d->amb.messaggi.mostrati.size(), 1);
    QVERIFY(d->c().Valore(QStringLiteral("SELECT UltimaStampaLiquidazioneIVA FROM EserciziIVA WHERE Anno = 2024")).isNull());
    if (prosegui)
        QVERIFY(stampati.join(u'\n').contains(QStringLiteral("LIQUIDAZIONE I.V.A. DAL 01/01/2024 AL 28/02/2024")));
}

// Follows three months in a row, because each definitive settlement prepares the amounts that the
// next window proposes.
void TestFrmStampeIVA::liquidazioneDefinitiva()
{
    Marzo();
    d->Esegui(QStringLiteral("UPDATE DatiAzienda SET IVATrimestraleMensile = 'M', IVAProRata = 0"));
    d->Esegui(QStringLiteral("UPDATE EserciziIVA SET UltimaStampaLiquidazioneIVA = '2024-02-29' WHERE Anno = 2024"));
    auto w = std::make_unique<frmStampaLiquidazioneIVA>();
    w->show();
    QCOMPARE(w->txtDataIni->Text(), QStringLiteral("01/03/2024"));
    w->optStampante->click();
    w->chkDefinitiva->setChecked(true);
    d->amb.messaggi.risposte = {true};
    w->cmdOk->click();
    QCOMPARE(d->amb.messaggi.Testi(), QStringList{Definitiva});
    const QString testo = stampati.join(u'\n');
    QVERIFY(testo.contains(QStringLiteral("LIQUIDAZIONE I.V.A. DI MARZO 2024")));
    // 220 on the sale less 88 on the purchase.
    QVERIFY2(testo.contains(QStringLiteral("I.V.A. da versare                                 132,00")), qPrintable(testo));
    // March is over the minimum and is due in full, so nothing is carried to April: credit, debt
    // and rounding are all zero.
    const QVariantList r = d->c().Righe(QStringLiteral("SELECT UltimaStampaLiquidazioneIVA, CreditoPrec, DebitoPrec, ArrotPrec "
                                                       "FROM EserciziIVA WHERE Anno = 2024")).first();
    QCOMPARE(r.at(0).toString(), QStringLiteral("2024-03-31"));
    QCOMPARE(Importo::DaDb(r.at(1)), Importo());
    QCOMPARE(Importo::DaDb(r.at(2)), Importo());
    QCOMPARE(Importo::DaDb(r.at(3)), Importo());
    QVERIFY(!w->isVisible());

    // April carries a debt under the minimum to May.
    d->amb.messaggi.Pulisci();
    // The only tax of April is 11, below the minimum payment of 25,82 that the window proposes, so
    // it is stored as a debt instead of being paid.
    d->Registrazione({.data = "2024-04-05", .tipo = "V", .progr = 2, .cliFor = d->rossi}, {{22, "50", "11"}});
    frmStampaLiquidazioneIVA aprile;
    aprile.show();
    QCOMPARE(aprile.txtDataIni->Text(), QStringLiteral("01/04/2024"));
    aprile.optStampante->click();
    aprile.chkDefinitiva->setChecked(true);
    d->amb.messaggi.risposte = {true};
    aprile.cmdOk->click();
    QCOMPARE(Importo::DaDb(d->c().Valore(QStringLiteral("SELECT DebitoPrec FROM EserciziIVA WHERE Anno = 2024"))), I("11"));
    frmStampaLiquidazioneIVA maggio;
    QCOMPARE(maggio.txtDebitoPrec->text(), QStringLiteral("11,00"));
    QCOMPARE(maggio.lblUltimaStampa->text(), QStringLiteral("Stampa definitiva effettuata fino al 30/04/2024"));
}

void TestFrmStampeIVA::liquidazioneProRataUnRegistro()
{
    // One register: the stored register number of the pro-rata is 0 and its box hidden, yet the
    // pro-rata applies to register 1.
    Marzo();
    d->Esegui(QStringLiteral("UPDATE DatiAzienda SET IVATrimestraleMensile = 'M', IVAProRata = 10, NRegistroIVAProRata = 0"));
    frmStampaLiquidazioneIVA w;
    w.show();
    QVERIFY(w.txtProRata->isVisible());
    QVERIFY(!w.txtNRegistroIVAProrata->isVisible());
    w.txtDataIni->SetText(QStringLiteral("01/03/2024"));
    w.txtDataFin->SetText(QStringLiteral("31/03/2024"));
    w.cmdOk->click();
    QVERIFY2(d->amb.messaggi.mostrati.isEmpty(), qPrintable(d->amb.messaggi.Ultimo()));
    QCOMPARE(anteprime.size(), 1);
    // 10% of the 88 of purchase tax is 8,80, which leaves 79,20 deductible in the next check.
    QVERIFY2(anteprime.first().contains(QStringLiteral("Prorata di indetraibilità (10%)                     8,80")), qPrintable(anteprime.first()));
    QVERIFY(anteprime.first().contains(QStringLiteral("I.V.A. a credito detraibile                        79,20")));
}

void TestFrmStampeIVA::liquidazioneCodiceMancante()
{
    Marzo();
    // As in registriCodiceMancante, but on a purchase: the settlement reads both registers and
    // must name the right one in the message.
    const qint32 id = d->Registrazione({.data = "2024-03-28", .tipo = "A", .progr = 2}, {{22, "1", "0,22"}});
    d->CodiceMancante(id, 77);
    frmStampaLiquidazioneIVA w;
    w.show();
    w.txtDataIni->SetText(QStringLiteral("01/03/2024"));
    w.txtDataFin->SetText(QStringLiteral("31/03/2024"));
    w.cmdOk->click();
    QVERIFY(d->amb.messaggi.Ultimo().contains(QStringLiteral("registrazione del 28/03/2024, registro acquisti n. 1, protocollo 2")));
    QVERIFY(anteprime.isEmpty());
    QVERIFY(w.isVisible());
}

// The class with Q_OBJECT is declared in this .cpp, so the .moc include below is needed to link
// it.
QTEST_MAIN(TestFrmStampeIVA)
#include "tst_frmStampeIVA.moc"
