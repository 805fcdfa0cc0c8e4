// The journal windows: journal book (screen, printer, definitive print, reprint, rights, PDF),
// provisional journal, book pages, and their opening from the accounting menu.
#include <QtTest>

#include <QAction>
#include <QCheckBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include "accounting/tests/DittaLibri.h"
#include "FinestreModali.h"
#include "accounting/frmContabilita.h"
#include "accounting/frmStampaBollati.h"
#include "accounting/frmStampaBrogliaccio.h"
#include "accounting/frmStampaLibroGiornale.h"
#include "core/modDatabase.h"
#include "core/modErroriCondivisione.h"
#include "core/modOpzioni.h"
#include "core/modSistema.h"
#include "core/modStampa.h"
#include "core/ui/DateGiornoMeseUD.h"
#include "core/ui/ProceduraReport.h"
#include "platform/Stampante.h"
#include "platform/ui/Modale.h"
#include "platform/ui/StampanteCorrente.h"

using namespace dittalibri;

namespace {

// Compared with startsWith, so the message shown may go on after this sentence.
const QString SenzaPermesso = QStringLiteral("L'utente corrente non ha il permesso di eseguire l'operazione richiesta.");
const QString Definitiva = QStringLiteral("Considero la stampa come definitiva?");

// A recording job whose pages and drawn texts outlive it.
struct Lavori {
    // One entry for each page of the finished jobs, holding the texts drawn on it. A dropped job
    // adds nothing here.
    QList<QStringList> pagine;
    // The same texts with their coordinates, for the checks on margins.
    QList<StampanteRegistrata::Operazione> testi;
    // Counts jobs created, finished or not: 0 means that printing never began, while 1 with no
    // pages means a job was dropped.
    int lavori = 0;
};
// The printing code owns and destroys its job before the test can look at it, so the contents are
// copied out in the destructor.
class Spia : public StampanteRegistrata {
public:
    explicit Spia(Lavori& l) : m_l(l) { ++m_l.lavori; }
    ~Spia() override
    {
        // An unfinished job leaves only its count behind, which is how bollatiCarattereMancante
        // tells a dropped job from a printed one.
        if (!finito)
            return;
        // Pages are numbered from 1, up to and including Pagine().
        for (int p = 1; p <= Pagine(); ++p)
            m_l.pagine << Testi(p);
        for (const Operazione& o : operazioni)
            if (o.tipo == Tipo::Testo)
                m_l.testi << o;
    }

private:
    // Held by reference, so the Lavori must outlive the job. Tests clear it by assigning a new
    // value to the same object, which keeps the reference valid.
    Lavori& m_l;
};

template <class T>
T* Trova(QWidget& w, const char* nome)
{
    T* c = w.findChild<T*>(QLatin1String(nome));
    if (!c)
        qFatal("control %s missing", nome);
    return c;
}

// Answers every input box with the texts in order (none left: Cancel), recording the prompts.
struct RisposteInput {
    QStringList risposte;
    QStringList domande;
    // The handler in force before this one. It gets the dialogs that are not input boxes and is
    // put back at the end.
    Modale::Gestore prima;
    explicit RisposteInput(QStringList r) : risposte(std::move(r))
    {
        // The handler keeps a pointer to this object, so the object must stay where it was created
        // for as long as the handler is installed.
        prima = Modale::ImpostaGestore([this](QDialog* d) {
            auto* box = qobject_cast<QInputDialog*>(d);
            if (!box)
                return prima ? prima(d) : int(QDialog::Rejected);
            // Recorded before looking for an answer, so a cancelled box still counts among the
            // questions.
            domande << box->labelText();
            if (risposte.isEmpty())
                return int(QDialog::Rejected);
            box->setTextValue(risposte.takeFirst());
            return int(QDialog::Accepted);
        });
    }
    // With two of these alive, the later one must go first or the wrong handler stays installed.
    // Locals of one function are destroyed in that order.
    ~RisposteInput() { Modale::ImpostaGestore(prima); }
};

}  // namespace

// Printer output lands in lavori and screen output in anteprime, while messages and their queued
// answers live in d->amb.messaggi. The journal tests mostly compare two stored values, the article
// counter, which starts at 41, and the date of the last definitive print: only a confirmed
// definitive print may move them.
class TestStampeGiornale : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(QLatin1String("This plugin does not support")); }
    void init();
    void cleanup();

    void giornaleCaricamento_data();
    void giornaleCaricamento();
    void giornaleUscitaAbilitaDefinitiva();
    void giornaleControlli_data();
    void giornaleControlli();
    void giornaleVideo();
    void giornaleDefinitiva();
    void giornaleDefinitivaRifiutata();
    void giornaleDefinitivaNonConfermata();
    void giornaleDefinitivaBloccata();
    void giornaleRistampa();
    void giornaleModificaProgressivo_data();
    void giornaleModificaProgressivo();
    void giornalePermessi_data();
    void giornalePermessi();
    void giornalePdf();
    void brogliaccioVideo_data();
    void brogliaccioVideo();
    void brogliaccioStampante();
    void bollati();
    void bollatiCarattereMancante();
    void bollatiControlli_data();
    void bollatiControlli();
    void dalMenuContabilita_data();
    void dalMenuContabilita();

private:
    // An exercise never printed has no date, which comes back as an empty string; the tests check
    // for that with isEmpty().
    QString Ultima() { return d->c().Valore(QStringLiteral("SELECT UltimaStampaGiornale FROM EserciziContabili WHERE Anno = 2003")).toString(); }
    int Contatore()
    {
        // The number of the last article printed definitively: at 41 the next print starts from
        // 42.
        return d->c().Valore(QStringLiteral("SELECT Progressivo FROM ProgrDocumenti WHERE Anno = 2003 AND TipoDocumento = 'STA_GIORN'")).toInt();
    }
    // The journal window on a period, to the printer or the screen.
    std::unique_ptr<frmStampaLibroGiornale> Giornale(const QString& dal, const QString& al, bool stampante)
    {
        // The window fills in a period of its own when it is created, so the dates are written
        // afterwards. It is shown first because isVisible() on a control is false while its window
        // is hidden. click() is used since it emits clicked, which setChecked() does not.
        auto w = std::make_unique<frmStampaLibroGiornale>();
        w->show();
        w->txtDataIni->SetText(dal);
        w->txtDataFin->SetText(al);
        (stampante ? w->optStampante : w->optVideo)->click();
        return w;
    }
    QString TuttoIlTesto() const
    {
        // Each drawn text gets its own line and each page ends with a form feed, so a search finds
        // text within one drawn string but not text spread over two.
        QString t;
        for (const QStringList& p : lavori.pagine)
            t += p.join(QLatin1Char('\n')) + QLatin1Char('\f');
        return t;
    }

    std::unique_ptr<Ditta> d;
    std::unique_ptr<QTemporaryDir> tmp;
    // The recording jobs refer to this very object, so it is cleared by assignment and not
    // replaced.
    Lavori lavori;
    QStringList anteprime;  // the files given to the viewer, as read
    ProceduraReport::FabbricaLavoro fabbricaPrima;
    modStampa::AvvioProgramma avvioPrima;
    QByteArray tmpPrima;
};

void TestStampeGiornale::init()
{
    d = std::make_unique<Ditta>();
    d->ApriNelContesto();
    tmp = std::make_unique<QTemporaryDir>();
    // Saved before it is overwritten, so that cleanup() can put it back.
    tmpPrima = qgetenv("TMPDIR");
    // On Unix Qt takes its temporary path from TMPDIR, so temporary files go to a directory that
    // disappears with the test.
    qputenv("TMPDIR", QFile::encodeName(tmp->path()));
    OpzioniProgramma = modOpzioni::OpzioniPredefinite();
    OpzioniProgramma.SceltaAutomaticaCarattereCompresso = false;
    // No printer window may come up, since these tests do not answer one.
    OpzioniProgramma.ChiedereStampanteDaUsarePerElenchi = false;
    lavori = Lavori();
    anteprime.clear();
    // Each print gets a new recording job, whatever printer name is passed. All of them add to the
    // same lavori.
    fabbricaPrima = ProceduraReport::ImpostaFabbricaLavoro([this](const QString&) { return std::make_unique<Spia>(lavori); });
    // Stands in for starting the viewer: the first argument is the path of the file. The text is
    // read at once, with CRLF turned into LF so that tests can split on a single character. A file
    // that cannot be opened adds an empty entry, so the number of viewer calls stays right.
    avvioPrima = modStampa::ImpostaAvvioProgramma([this](const QString&, const QStringList& a) {
        QFile f(a.value(0));
        anteprime << (f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                                 : QString());
        f.remove();  // as the viewer does once it has shown the file
        return true;
    });
    StampanteCorrente::Ripristina();
}

void TestStampeGiornale::cleanup()
{
    // QtTest calls cleanup() after a failed test too, so what a test sets up must be undone here
    // and not at the end of the test. Both hooks hold a pointer to this object and use its
    // members.
    ProceduraReport::ImpostaFabbricaLavoro(fabbricaPrima);
    modStampa::ImpostaAvvioProgramma(avvioPrima);
    // Undoes what giornalePdf sets: the file choice and the list of printers. std::nullopt drops
    // the test list, while an empty list would mean that there are no printers.
    StampanteCorrente::ImpostaSceltaFilePdf({});
    StampanteCorrente::ImpostaStampantiDiProva(std::nullopt);
    StampanteCorrente::Ripristina();
    qputenv("TMPDIR", tmpPrima);
    d.reset();
    tmp.reset();
}

void TestStampeGiornale::giornaleCaricamento_data()
{
    QTest::addColumn<QString>("ultima");
    QTest::addColumn<QString>("etichetta");
    QTest::addColumn<QString>("dal");
    QTest::addColumn<QString>("al");
    // The proposed period starts the day after the last definitive print and runs to the end of
    // that month: 03/03 gives 04/03 to 31/03, and 31/01 moves on to 01/02 to 28/02. With no print
    // yet, it is the first month of the exercise.
    QTest::newRow("mai stampato") << QString() << "Questa stampa non è ancora stata effettuata per questo esercizio" << "01/01/2003"
                                  << "31/01/2003";
    QTest::newRow("stampato fino a marzo") << "2003-03-03" << "Stampa definitiva effettuata fino al 03/03/2003" << "04/03/2003"
                                           << "31/03/2003";
    QTest::newRow("fine mese") << "2003-01-31" << "Stampa definitiva effettuata fino al 31/01/2003" << "01/02/2003" << "28/02/2003";
}

void TestStampeGiornale::giornaleCaricamento()
{
    QFETCH(QString, ultima);
    QFETCH(QString, etichetta);
    QFETCH(QString, dal);
    QFETCH(QString, al);
    // Written before the window is created, because the constructor reads the date: the checks
    // below run without ever showing the window.
    if (!ultima.isEmpty())
        d->Esegui(QStringLiteral("UPDATE EserciziContabili SET UltimaStampaGiornale = ? WHERE Anno = 2003"), {ultima});
    frmStampaLibroGiornale w;
    QCOMPARE(w.lblUltimaStampa->text(), etichetta);
    QCOMPARE(w.txtDataIni->Text(), dal);
    QCOMPARE(w.txtDataFin->Text(), al);
    QCOMPARE(w.txtEsercizio->text(), QStringLiteral("2003"));
    QVERIFY(w.optVideo->isChecked());  // "Proporre elenchi su video" is on by default
}

void TestStampeGiornale::giornaleUscitaAbilitaDefinitiva()
{
    OpzioniProgramma.BollatiNonPreintestati = true;
    auto w = Giornale(QStringLiteral("01/03/2003"), QStringLiteral("31/03/2003"), true);
    QVERIFY(w->chkDefinitiva->isEnabled());
    QVERIFY(w->txtNIni->isVisible());
    // Ticked on purpose: going over to the screen must clear the tick as well as disable the box,
    // or a screen print could still count as definitive.
    w->chkDefinitiva->setChecked(true);
    w->optVideo->click();
    QVERIFY(!w->chkDefinitiva->isEnabled());
    QVERIFY(!w->chkDefinitiva->isChecked());
    QVERIFY(!w->txtNIni->isVisible());
    QVERIFY(!w->lblBollati->isVisible());
    // Changed while the window is open: the click on the printer button below has to read the
    // option again, not a value kept from the start.
    OpzioniProgramma.BollatiNonPreintestati = false;
    w->optStampante->click();
    QVERIFY(!w->txtNIni->isVisible());  // pre-headed books carry no page number
}

void TestStampeGiornale::giornaleControlli_data()
{
    QTest::addColumn<QString>("dal");
    QTest::addColumn<QString>("al");
    QTest::addColumn<QString>("nIni");
    QTest::addColumn<QString>("messaggio");
    // Each row has one wrong field and good values in the others, so the message can only come
    // from that field. 31/02/2003 has the right form but is not a date.
    QTest::newRow("data non valida") << "31/02/2003" << "31/03/2003" << "1" << "Data iniziale o finale non corretta";
    QTest::newRow("date invertite") << "10/03/2003" << "09/03/2003" << "1" << "La data finale è precedente alla data iniziale";
    QTest::newRow("fuori esercizio") << "01/03/2003" << "01/01/2004" << "1"
                                     << "La data fine non fa parte dell'esercizio contabile selezionato (2003)";
    QTest::newRow("pagina vuota") << "01/03/2003" << "31/03/2003" << "" << "Pagina iniziale non corretta";
    // 32767 is the largest signed 16-bit number; 40000 lies beyond it and is refused like an empty
    // field.
    QTest::newRow("pagina oltre 32767") << "01/03/2003" << "31/03/2003" << "40000" << "Pagina iniziale non corretta";
}

void TestStampeGiornale::giornaleControlli()
{
    QFETCH(QString, dal);
    QFETCH(QString, al);
    QFETCH(QString, nIni);
    QFETCH(QString, messaggio);
    // With this option the first page number is shown and checked, which the last two rows need.
    OpzioniProgramma.BollatiNonPreintestati = true;
    auto w = Giornale(dal, al, true);
    w->txtNIni->setText(nIni);
    w->cmdOk->click();
    QCOMPARE(d->amb.messaggi.Ultimo(), messaggio);
    // The checks come before the printing: not even a job that is later dropped may have been
    // created. The window stays open so that the input can be corrected.
    QCOMPARE(lavori.lavori, 0);
    QVERIFY(w->isVisible());
}

void TestStampeGiornale::giornaleVideo()
{
    auto w = Giornale(QStringLiteral("01/03/2003"), QStringLiteral("31/03/2003"), false);
    w->cmdOk->click();
    QCOMPARE(anteprime.size(), 1);
    const QStringList righe = anteprime.first().split(QLatin1Char('\n'));
    // Index 1 is the second line of the file; the title follows 45 spaces.
    QCOMPARE(righe.at(1), QString(45, QLatin1Char(' ')) + QStringLiteral("LIBRO GIORNALE DAL 01/03/2003 AL 31/03/2003"));
    // The article number is right-aligned in five characters, so 42 appears after three spaces.
    QVERIFY(righe.at(5).startsWith(QStringLiteral("   42 03/03/2003")));  // the counter stands at 41
    QVERIFY(anteprime.first().contains(QStringLiteral("TOTALI PROGRESSIVI")));
    QVERIFY(w->isVisible());  // stays open for further prints
    // A screen print numbers its articles from the counter but does not store the result, so
    // printing again starts from 42 once more.
    QCOMPARE(Contatore(), 41);
    QVERIFY(Ultima().isEmpty());
    QVERIFY(d->amb.messaggi.mostrati.isEmpty());
}

void TestStampeGiornale::giornaleDefinitiva()
{
    OpzioniProgramma.BollatiNonPreintestati = true;
    auto w = Giornale(QStringLiteral("01/03/2003"), QStringLiteral("31/03/2003"), true);
    w->txtNIni->setText(QStringLiteral("1"));
    w->chkDefinitiva->setChecked(true);
    // Answers are queued before the click, because the question is asked and answered while
    // cmdOk->click() is still running.
    d->amb.messaggi.risposte = {true};
    w->cmdOk->click();
    QCOMPARE(d->amb.messaggi.Testi(), QStringList{Definitiva});
    // The date stored is the end of the period asked for, not that of the last article, which is
    // 04/03/2003.
    QCOMPARE(Ultima(), QStringLiteral("2003-03-31"));
    QCOMPARE(Contatore(), 44);  // articles 42, 43 and 44
    // The copy in the session must move together with the database, or the two would disagree
    // until the next reading.
    QCOMPARE(DatiSessione.UltimaStampaGiornale, QDate(2003, 3, 31));
    // A finished print on the printer closes the window with Accepted, while a screen print leaves
    // it open.
    QVERIFY(!w->isVisible());
    QCOMPARE(w->result(), int(QDialog::Accepted));
    QVERIFY(!lavori.pagine.isEmpty());
    // The page is shown as year and number, filled with zeros to four digits: page 1 of 2003
    // becomes 2003/0001.
    QVERIFY2(lavori.pagine.first().first().endsWith(QStringLiteral("Pag. 2003/0001")), qPrintable(lavori.pagine.first().first()));
    QVERIFY(TuttoIlTesto().contains(QStringLiteral("   44 04/03/2003")));

    // The next print goes on from there.
    d->amb.messaggi.Pulisci();
    // A new window must read the stored date: 31/03 leads to a period starting on 01/04.
    frmStampaLibroGiornale dopo;
    QCOMPARE(dopo.txtDataIni->Text(), QStringLiteral("01/04/2003"));
    QCOMPARE(dopo.lblUltimaStampa->text(), QStringLiteral("Stampa definitiva effettuata fino al 31/03/2003"));
}

void TestStampeGiornale::giornaleDefinitivaRifiutata()
{
    // An end date not later than the last definitive print never asks.
    d->Esegui(QStringLiteral("UPDATE EserciziContabili SET UltimaStampaGiornale = '2003-03-31' WHERE Anno = 2003"));
    // The end date equals the last definitive print, the limit case: equal already counts as not
    // later.
    auto w = Giornale(QStringLiteral("31/03/2003"), QStringLiteral("31/03/2003"), true);
    w->chkDefinitiva->setChecked(true);
    w->cmdOk->click();
    QVERIFY(d->amb.messaggi.mostrati.isEmpty());
    QCOMPARE(Contatore(), 41);
    // The print itself is still made, as an ordinary one: one job, with the counter left at 41.
    QCOMPARE(lavori.lavori, 1);
}

void TestStampeGiornale::giornaleDefinitivaNonConfermata()
{
    auto w = Giornale(QStringLiteral("01/03/2003"), QStringLiteral("31/03/2003"), true);
    w->chkDefinitiva->setChecked(true);
    // Answering no leaves all three values as they were: the counter, the stored date and the
    // session date, which stays an invalid QDate while there is no definitive print.
    d->amb.messaggi.risposte = {false};
    w->cmdOk->click();
    QCOMPARE(d->amb.messaggi.Testi(), QStringList{Definitiva});
    QCOMPARE(Contatore(), 41);
    QVERIFY(Ultima().isEmpty());
    QVERIFY(!DatiSessione.UltimaStampaGiornale.isValid());
}

// Another user holds the firm's write lock: the print stays printed, date and counter stay as
// they were, and the user is told.
void TestStampeGiornale::giornaleDefinitivaBloccata()
{
    // Replaces the wait between attempts on a locked database with nothing, so the test does not
    // spend time sleeping.
    const auto pausaPrima = modErroriCondivisione::ImpostaPausa([](int) {});
    db::Connessione altra(d->cartella + QStringLiteral("/Brevix.mdb"));
    auto blocco = std::make_unique<db::Transazione>(altra);
    // Assigning the column to itself changes no data but is still a write, so the open transaction
    // takes the lock and keeps it.
    altra.Esegui(QStringLiteral("UPDATE DatiAzienda SET PartitaIVA = PartitaIVA"));
    auto w = Giornale(QStringLiteral("01/03/2003"), QStringLiteral("31/03/2003"), true);
    w->chkDefinitiva->setChecked(true);
    d->amb.messaggi.risposte = {true, false};  // definitive: yes; retry: no
    w->cmdOk->click();
    blocco.reset();
    // Put back before the first check, because a failing check leaves the function at once.
    modErroriCondivisione::ImpostaPausa(pausaPrima);
    QCOMPARE(lavori.lavori, 1);
    const QStringList testi = d->amb.messaggi.Testi();
    // In order: the definitive question, the retry or cancel message at index 1, and the notice
    // that the print could not be stored.
    QCOMPARE(testi.size(), 3);
    QCOMPARE(testi.first(), Definitiva);
    QCOMPARE(d->amb.messaggi.mostrati.at(1).tipo, Messaggi::Tipo::RiprovaAnnulla);
    QCOMPARE(testi.last(), QStringLiteral("Non è stato possibile memorizzare questa stampa come definitiva"));
    QCOMPARE(Contatore(), 41);
    QVERIFY(Ultima().isEmpty());
    QVERIFY(!DatiSessione.UltimaStampaGiornale.isValid());
}

void TestStampeGiornale::giornaleRistampa()
{
    d->Esegui(QStringLiteral("UPDATE EserciziContabili SET UltimaStampaGiornale = '2003-03-31' WHERE Anno = 2003"));
    auto w = Giornale(QStringLiteral("01/03/2003"), QStringLiteral("31/03/2003"), false);
    // Only the leading digits count: "10abc" is taken as 10, as the second question and the first
    // printed row show.
    RisposteInput input({QStringLiteral("10abc")});
    // Two questions want a yes: going on although the period was already printed, and starting
    // from the number typed.
    d->amb.messaggi.risposte = {true, true};
    w->cmdOk->click();
    QCOMPARE(input.domande.size(), 1);
    QVERIFY(input.domande.first().startsWith(QStringLiteral("Si è deciso di ristampare una parte già stampata")));
    QCOMPARE(d->amb.messaggi.Testi(),
             (QStringList{QStringLiteral("Per queste date è già stata effettuata una stampa definitiva: sei sicuro di voler proseguire?"),
                          QStringLiteral("Procedo con la stampa, partendo dal numero 10?")}));
    QCOMPARE(anteprime.size(), 1);
    QVERIFY(anteprime.first().split(QLatin1Char('\n')).at(5).startsWith(QStringLiteral("   10 03/03/2003")));

    // Cancelling the number stops without printing.
    RisposteInput annulla({});
    d->amb.messaggi.Pulisci();
    d->amb.messaggi.risposte = {true};
    w->cmdOk->click();
    // Still the one viewer file of the first run: the yes to the first question is not enough once
    // the number is cancelled.
    QCOMPARE(anteprime.size(), 1);
}

void TestStampeGiornale::giornaleModificaProgressivo_data()
{
    QTest::addColumn<QString>("risposta");  // null: the input box is cancelled
    QTest::addColumn<bool>("conferma");
    QTest::addColumn<QStringList>("domande");
    QTest::addColumn<QString>("primaRiga");  // empty: nothing printed
    // The confirmation is asked only for a usable number. With "abc", "0" or a cancelled box the
    // print stops earlier, so those rows expect no question.
    const QStringList procedo = {QStringLiteral("Procedo con la stampa, partendo dal numero 7?")};
    QTest::newRow("numero confermato") << "7" << true << procedo << "    7 03/03/2003";
    QTest::newRow("numero non confermato") << "7" << false << procedo << "";
    QTest::newRow("testo") << "abc" << true << QStringList() << "";
    QTest::newRow("zero") << "0" << true << QStringList() << "";
    // QString() is null and not merely empty; the test uses this to tell a cancelled box from a
    // typed answer.
    QTest::newRow("annullato") << QString() << true << QStringList() << "";
}

void TestStampeGiornale::giornaleModificaProgressivo()
{
    QFETCH(QString, risposta);
    QFETCH(bool, conferma);
    QFETCH(QStringList, domande);
    QFETCH(QString, primaRiga);
    auto w = Giornale(QStringLiteral("01/03/2003"), QStringLiteral("31/03/2003"), false);
    w->chkModificaProgressivo->setChecked(true);
    RisposteInput input(risposta.isNull() ? QStringList() : QStringList{risposta});
    // Queued in every row, even where no question comes; the comparison of messages below shows
    // whether it was asked.
    d->amb.messaggi.risposte = {conferma};
    w->cmdOk->click();
    QCOMPARE(input.domande.size(), 1);
    QVERIFY(input.domande.first().startsWith(QStringLiteral("Si è deciso di impostare manualmente il primo progressivo")));
    QCOMPARE(d->amb.messaggi.Testi(), domande);
    // Nothing may reach the viewer unless a valid number was typed and then confirmed.
    QCOMPARE(anteprime.size(), primaRiga.isEmpty() ? 0 : 1);
    if (!primaRiga.isEmpty())
        QVERIFY(anteprime.first().split(QLatin1Char('\n')).at(5).startsWith(primaRiga));
}

void TestStampeGiornale::giornalePermessi_data()
{
    QTest::addColumn<bool>("accede");
    QTest::addColumn<bool>("modifica");
    QTest::addColumn<bool>("definitiva");
    QTest::addColumn<bool>("stampa");
    QTest::newRow("senza accesso") << false << false << false << false;
    // The right to modify matters only for a definitive print, because that stores date and
    // counter. The same user without it can still make a trial print, as the next row shows.
    QTest::newRow("definitiva senza modifica") << true << false << true << false;
    QTest::newRow("prova senza modifica") << true << false << false << true;
    QTest::newRow("definitiva con modifica") << true << true << true << true;
}

void TestStampeGiornale::giornalePermessi()
{
    QFETCH(bool, accede);
    QFETCH(bool, modifica);
    QFETCH(bool, definitiva);
    QFETCH(bool, stampa);
    OpzioniProgramma.ControlloAccessi = true;
    // Starts from an empty user, so that only the rights set here apply.
    UtenteCorrente = UtenteProgramma();
    UtenteCorrente.Utente = QStringLiteral("MARIO");
    // The first flag denies access, hence the negation, while the third grants modification.
    UtenteCorrente.Permessi.Moduli[13] = {!accede, false, modifica, false};
    auto w = Giornale(QStringLiteral("01/03/2003"), QStringLiteral("31/03/2003"), true);
    w->chkDefinitiva->setChecked(definitiva);
    d->amb.messaggi.risposte = {true};
    w->cmdOk->click();
    QCOMPARE(lavori.lavori, stampa ? 1 : 0);
    // When the print goes through, the last message is either the definitive question or none, and
    // neither starts with this text.
    QCOMPARE(d->amb.messaggi.Ultimo().startsWith(SenzaPermesso), !stampa);
    // Only the last row is both permitted and definitive, so only there does the counter go from
    // 41 to 44.
    QCOMPARE(Contatore(), stampa && definitiva ? 44 : 41);
}

void TestStampeGiornale::giornalePdf()
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    QVERIFY2(!pdftotext.isEmpty(), "pdftotext (Debian poppler-utils, installed by scripts/dipendenze.sh) is needed");
    // An empty factory takes away the recording job that init() installed, so the print goes
    // through to a real PDF file.
    ProceduraReport::ImpostaFabbricaLavoro({});
    // With an empty list of printers the output goes to the file picked by the function set below.
    StampanteCorrente::ImpostaStampantiDiProva(QStringList());
    const QString pdf = tmp->filePath(QStringLiteral("giornale.pdf"));
    // The function refers to the local pdf, so it may be called only during this test; cleanup()
    // removes it.
    StampanteCorrente::ImpostaSceltaFilePdf([&](const QString&) { return pdf; });
    auto w = Giornale(QStringLiteral("01/03/2003"), QStringLiteral("31/03/2003"), true);
    w->cmdOk->click();
    QVERIFY(d->amb.messaggi.mostrati.isEmpty());
    QProcess p;
    // -layout keeps the columns as they stand on the page, and the final dash sends the text to
    // standard output, where it is read below.
    p.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    const QString testo = QString::fromUtf8(p.readAllStandardOutput());
    QVERIFY(testo.contains(QStringLiteral("LIBRO GIORNALE DAL 01/03/2003 AL 31/03/2003")));
    QVERIFY(testo.contains(QStringLiteral("Vendita merci a cliente con fattura")));
    QVERIFY(testo.contains(QStringLiteral("TOTALI PROGRESSIVI")));
    QVERIFY(testo.contains(QStringLiteral("1.236.288,39")));
}

void TestStampeGiornale::brogliaccioVideo_data()
{
    QTest::addColumn<bool>("soloUtente");
    QTest::addColumn<bool>("articoli");
    QTest::newRow("per data") << false << true;
    QTest::newRow("per utente") << true << true;
    // Leaves the user names as the firm has them, so the filter on the current user finds no
    // articles.
    QTest::newRow("altro utente") << true << false;
}

void TestStampeGiornale::brogliaccioVideo()
{
    QFETCH(bool, soloUtente);
    QFETCH(bool, articoli);
    // Gives all the entries to the current Windows user, so that the filter by user has something
    // to find.
    if (articoli)
        d->Esegui(QStringLiteral("UPDATE GiornaleTestata SET nomeUtente = ?"), {modSistema::NomeUtenteWindows()});
    frmStampaBrogliaccio w;
    w.show();
    QCOMPARE(w.txtDataIni->Text(), QStringLiteral("10/03/2003"));  // the work date
    QVERIFY(w.txtDataIni->isVisible());
    QVERIFY(!w.txtDataInsIni->isVisible());
    if (soloUtente) {
        // The box changes which dates select the articles: the fields for the entry date replace
        // those for the article date, so the period has to be typed into the visible pair.
        w.chkSoloQuestoUtente->click();
        QVERIFY(!w.txtDataIni->isVisible());
        QVERIFY(w.txtDataInsIni->isVisible());
        w.txtDataInsIni->SetText(QStringLiteral("03/03/2003"));
        w.txtDataInsFin->SetText(QStringLiteral("04/03/2003"));
    } else {
        w.txtDataIni->SetText(QStringLiteral("01/03/2003"));
        w.txtDataFin->SetText(QStringLiteral("31/03/2003"));
    }
    w.optVideo->click();
    w.cmdOk->click();
    QVERIFY(d->amb.messaggi.mostrati.isEmpty());
    QCOMPARE(anteprime.size(), 1);
    const QStringList righe = anteprime.first().split(QLatin1Char('\n'));
    QVERIFY(righe.at(0).startsWith(QStringLiteral("ROSSI MARIO SRL")));
    QVERIFY(righe.at(0).endsWith(QStringLiteral("10/03/2003")));
    // The date ends the line at column 127, so its 10 characters start at column 117.
    QCOMPARE(righe.at(0).size(), 127);
    QCOMPARE(righe.at(2), QString(44, QLatin1Char(' ')) + QStringLiteral("BROGLIACCIO DAL ")
                              + (soloUtente ? QStringLiteral("03/03/2003 AL 04/03/2003") : QStringLiteral("01/03/2003 AL 31/03/2003")));
    // With no articles the listing still comes out with its heading, but without the general
    // totals.
    QCOMPARE(anteprime.first().contains(QStringLiteral("TOTALI GENERALI")), articoli);
    QVERIFY(w.isVisible());
}

void TestStampeGiornale::brogliaccioStampante()
{
    frmStampaBrogliaccio w;
    w.show();
    w.txtDataIni->SetText(QStringLiteral("01/03/2003"));
    w.txtDataFin->SetText(QStringLiteral("31/03/2003"));
    w.optStampante->click();
    w.cmdOk->click();
    QCOMPARE(lavori.lavori, 1);
    // On paper the title line ends with the page number; it is the third text of the page.
    QVERIFY2(lavori.pagine.first().at(2).endsWith(QStringLiteral("Pag.   1")), qPrintable(lavori.pagine.first().at(2)));
    QVERIFY(TuttoIlTesto().contains(QStringLiteral("TOTALI GENERALI")));
    // As with the journal, a finished print on the printer closes the window, while the screen
    // print in brogliaccioVideo leaves it open.
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QVERIFY(!w.isVisible());
}

void TestStampeGiornale::bollati()
{
    frmStampaBollati w;
    w.show();
    QCOMPARE(w.txtEsercizio->text(), QStringLiteral("2003"));
    w.txtNIni->setText(QStringLiteral("1"));
    w.txtNPagine->setText(QStringLiteral("3"));
    w.txtDescrRegistro->setText(QStringLiteral("LIBRO GIORNALE"));
    w.cmdOk->click();
    QVERIFY(d->amb.messaggi.mostrati.isEmpty());
    QCOMPARE(lavori.pagine.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QStringList& p = lavori.pagine.at(i);
        // A page holds just these three texts and is otherwise blank: the heading, the firm's
        // address and tax number, and the name of the book.
        QCOMPARE(p.size(), 3);
        // The name is padded to 89 characters, so the page number starts at column 89. The second
        // page reads 2003/0002; the three fixed zeros suit only numbers below 10.
        QCOMPARE(p.at(0), QStringLiteral("ROSSI MARIO SRL ").leftJustified(89) + QStringLiteral("Pag. 2003/000%1").arg(i + 1));
        QCOMPARE(p.at(1), QStringLiteral("VIA ROMA 1 20100 MILANO (MI)").leftJustified(49) + QStringLiteral("Partita I.V.A. 01234567890"));
        QCOMPARE(p.at(2), QStringLiteral("LIBRO GIORNALE"));
    }
    // The report margins of the accounting section, not the statutory books' top margin.
    QCOMPARE(lavori.testi.first().y, 30.0);
    QCOMPARE(lavori.testi.first().x, 8.0);
    QVERIFY(w.isVisible());  // open for the next book

    // A page number wider than four digits keeps all its digits.
    lavori = Lavori();
    w.txtNIni->setText(QStringLiteral("12345"));
    w.txtNPagine->setText(QStringLiteral("1"));
    w.cmdOk->click();
    QVERIFY(lavori.pagine.first().first().endsWith(QStringLiteral("Pag. 2003/12345")));
}

// The font the printer cannot take: its refusal is shown and the job dropped.
void TestStampeGiornale::bollatiCarattereMancante()
{
    // A blank name stands for a font the printer refuses; only the name changes, the rest of the
    // default font stays.
    OpzioniProgramma.CarattereCompressoElenchi.Nome = QStringLiteral(" ");
    frmStampaBollati w;
    w.show();
    w.txtNIni->setText(QStringLiteral("1"));
    w.txtNPagine->setText(QStringLiteral("3"));
    w.cmdOk->click();
    QCOMPARE(d->amb.messaggi.Testi(), QStringList{modStampa::AvvisoCarattereMancante()});
    // The job was created and then dropped before finishing: it is counted, but none of its three
    // pages is recorded.
    QCOMPARE(lavori.lavori, 1);
    QVERIFY(lavori.pagine.isEmpty());
}

void TestStampeGiornale::bollatiControlli_data()
{
    QTest::addColumn<QString>("nIni");
    QTest::addColumn<QString>("nPagine");
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("pagina iniziale") << "" << "3" << "Pagina iniziale non corretta";
    QTest::newRow("numero pagine") << "1" << " " << "Numero pagine non corretto";
    // Zero is a valid number and not an error: no message appears and no page is printed.
    QTest::newRow("nessuna pagina") << "1" << "0" << "";
}

void TestStampeGiornale::bollatiControlli()
{
    QFETCH(QString, nIni);
    QFETCH(QString, nPagine);
    QFETCH(QString, messaggio);
    frmStampaBollati w;
    w.show();
    w.txtNIni->setText(nIni);
    w.txtNPagine->setText(nPagine);
    w.cmdOk->click();
    // Ultimo() is empty when nothing was shown, which is what the row with zero pages expects.
    QCOMPARE(d->amb.messaggi.Ultimo(), messaggio);
    QVERIFY(lavori.pagine.isEmpty());
}

void TestStampeGiornale::dalMenuContabilita_data()
{
    QTest::addColumn<QString>("voce");
    QTest::addColumn<QString>("finestra");
    QTest::addColumn<bool>("leggeAllApertura");  // the book pages read the firm data only to print
    QTest::newRow("bollati") << "mnuStampeIntest" << "frmStampaBollati" << false;
    QTest::newRow("giornale") << "mnuStampeGiornale" << "frmStampaLibroGiornale" << true;
    QTest::newRow("brogliaccio") << "mnuStampeBrogliaccio" << "frmStampaBrogliaccio" << true;
}

void TestStampeGiornale::dalMenuContabilita()
{
    QFETCH(QString, voce);
    QFETCH(QString, finestra);
    QFETCH(bool, leggeAllApertura);
    QString aperta;
    // Notes the name of the window and rejects it without running it, so the test sees only what
    // opening it does.
    const Modale::Gestore prima = Modale::ImpostaGestore([&](QDialog* f) {
        aperta = f->objectName();
        return int(QDialog::Rejected);
    });
    // The menu's prints do not open the database: the windows do.
    modDatabase::ChiudiDatabase();
    frmContabilita menu;
    menu.Voce(voce)->trigger();
    // Restored before the checks, because the handler writes to a local variable and a failing
    // check returns at once.
    Modale::ImpostaGestore(prima);
    QCOMPARE(aperta, finestra);
    // A null pointer means that the database is still closed, as expected after opening the window
    // for the book pages.
    QCOMPARE(modDatabase::DatabaseDitta() != nullptr, leggeAllApertura);
    QVERIFY(d->amb.messaggi.mostrati.isEmpty());
}

QTEST_MAIN(TestStampeGiornale)
#include "tst_StampeGiornale.moc"
