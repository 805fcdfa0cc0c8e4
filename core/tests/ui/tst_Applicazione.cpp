// The application object as the handler of errors leaving a window's slot or event handler,
// whether the slot catches them itself (Protetto) or they reach the delivery of the event: each
// error is told in Italian and the window stays with what was typed; a read still locked by
// another user asks Retry/Cancel, Retry reading again and Cancel ending the slot without a
// second message.
#include <QtTest>

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>
#include <stdexcept>

#include "Fixture.h"
#include "core/RifiutoOperazione.h"
#include "core/modDatabase.h"
#include "core/modErroriCondivisione.h"
#include "core/modMessaggi.h"
#include "core/ui/Applicazione.h"

namespace {

// A window that runs what the test gives it, after which it writes "fatto" in the box: from its
// button's slot, through Applicazione::Protetto, or from its own handler of F2, whose errors
// only the application object's delivery of the event catches.
class Finestra : public QWidget {
public:
    explicit Finestra(std::function<void()> azione, bool protetto = false)
        : protetto(protetto), m_azione(std::move(azione))
    {
        casella = new QLineEdit(this);
        pulsante = new QPushButton(QStringLiteral("OK"), this);
        auto* l = new QVBoxLayout(this);
        l->addWidget(casella);
        l->addWidget(pulsante);
        connect(pulsante, &QPushButton::clicked, this, [this] { Applicazione::Protetto([this] { Esegui(); }); });
    }
    const bool protetto;
    QLineEdit* casella;
    QPushButton* pulsante;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_F2)
            Esegui();
        else
            QWidget::keyPressEvent(e);
    }

private:
    void Esegui()
    {
        m_azione();
        casella->setText(QStringLiteral("fatto"));
    }
    std::function<void()> m_azione;
};

// The lock box of the write protocol, telling of data that cannot be read rather than saved.
QString TestoBlocco()
{
    AmbienteTest amb;
    modErroriCondivisione::ClassificaErroreCondivisione(db::ErrBloccato, db::DescrizioneErrore(db::ErrBloccato));
    QString testo = amb.messaggi.Ultimo();
    const QString scrittura = QStringLiteral("Impossibile registrare i dati: l'archivio");
    if (testo.count(scrittura) != 1)
        return QString();
    return testo.replace(scrittura, QStringLiteral("Impossibile leggere i dati: l'archivio"));
}

// A protected window's button is pressed with no event around it, so that only the slot's own
// catch can tell an error; another window gets F2 through the application object. (Not a
// button's slot there: with Qt built without exceptions, an error passing through a button's
// code or a mouse event's leaves what Qt allocated there unfreed, which the sanitizer run
// reports.)
void Premi(Finestra& f)
{
    if (f.protetto)
        f.pulsante->click();
    else
        QTest::keyClick(&f, Qt::Key_F2);
}

}  // namespace

class TestApplicazione : public QObject {
    Q_OBJECT

private slots:
    void errori_data();
    void errori();
    void terminaPassa_data();
    void terminaPassa();
    void letturaBloccata_data();
    void letturaBloccata();
    void aperturaBloccata();
    void dittaNonAperta();
};

void TestApplicazione::errori_data()
{
    QTest::addColumn<int>("tipo");  // 0 database error, 1 told database error, 2 other exception, 3 refusal
    QTest::addColumn<QStringList>("messaggi");
    QTest::addColumn<bool>("protetto");
    const QString imprevisto = modMessaggi::TestoErroreImprevisto(3049, QStringLiteral("Il file è danneggiato."));
    const QString interno = QStringLiteral("Errore interno: Importo fuori scala");
    // Data or input refused deep inside: its own message, no internal error.
    const QString rifiuto = QStringLiteral("Codice causale movimento non registrato (9).");
    for (const bool protetto : {false, true}) {
        const QByteArray dove = protetto ? ", nello slot" : "";
        QTest::newRow(("database" + dove).constData()) << 0 << QStringList{imprevisto} << protetto;
        QTest::newRow(("database, già comunicato" + dove).constData()) << 1 << QStringList{} << protetto;
        QTest::newRow(("altra eccezione" + dove).constData()) << 2 << QStringList{interno} << protetto;
        QTest::newRow(("rifiuto" + dove).constData()) << 3 << QStringList{rifiuto} << protetto;
    }
}

void TestApplicazione::errori()
{
    QFETCH(int, tipo);
    QFETCH(QStringList, messaggi);
    QFETCH(bool, protetto);
    AmbienteTest amb;
    Finestra f([tipo] {
        if (tipo == 2)
            throw std::overflow_error("Importo fuori scala");
        if (tipo == 3)
            throw RifiutoOperazione(QStringLiteral("Codice causale movimento non registrato (9)."));
        db::ErroreDb e(3049, QStringLiteral("Il file è danneggiato."));
        if (tipo == 1)
            e.SegnaComunicato();
        throw e;
    }, protetto);
    f.show();
    QTest::keyClicks(f.casella, QStringLiteral("scritto"));
    Premi(f);
    QCOMPARE(amb.messaggi.Testi(), messaggi);
    QVERIFY(f.isVisible());
    QCOMPARE(f.casella->text(), QStringLiteral("scritto"));
    // The window still works: the next press is delivered as ever.
    Premi(f);
    QCOMPARE(amb.messaggi.mostrati.size(), 2 * messaggi.size());
}

void TestApplicazione::terminaPassa_data()
{
    QTest::addColumn<bool>("protetto");
    QTest::newRow("evento") << false;
    QTest::newRow("nello slot") << true;
}

// An end of the program asked for by a message is no error to survive.
void TestApplicazione::terminaPassa()
{
    QFETCH(bool, protetto);
    AmbienteTest amb;
    Finestra f([] { modMessaggi::TerminaProgramma(1); }, protetto);
    f.show();
    QVERIFY_THROWS_EXCEPTION(Messaggi::ProgrammaTerminato, Premi(f));
}

void TestApplicazione::letturaBloccata_data()
{
    QTest::addColumn<bool>("riprova");
    QTest::newRow("riprova") << true;
    QTest::newRow("annulla") << false;
}

// Another user holds the database through a long write (its lock keeps readers out): the read
// of the slot waits, then asks. Retry, once the other user has finished, reads and the slot
// ends; Cancel ends the slot there, with no second message.
void TestApplicazione::letturaBloccata()
{
    QFETCH(bool, riprova);
    AmbienteTest amb;
    amb.EntraInDitta(QStringLiteral("Blocchi"));
    QVERIFY(modDatabase::ApriDatabase());
    db::Connessione altro(modDatabase::NomeFileDatabase());
    altro.Esegui(QStringLiteral("BEGIN EXCLUSIVE"));
    const QString testo = TestoBlocco();
    amb.messaggi.risposte = {riprova};
    amb.messaggi.mostrando = [&](const GestoreTest::Voce&) {
        if (riprova)
            altro.Esegui(QStringLiteral("ROLLBACK"));
    };
    QVariant letto;
    Finestra f([&] { letto = amb.contesto.Db().Valore(QStringLiteral("SELECT count(*) FROM CliFor")); });
    f.show();
    QTest::keyClicks(f.casella, QStringLiteral("scritto"));
    Premi(f);
    QCOMPARE(amb.messaggi.Testi(), QStringList{testo});
    QCOMPARE(amb.messaggi.mostrati.first().tipo, Messaggi::Tipo::RiprovaAnnulla);
    QVERIFY(f.isVisible());
    QCOMPARE(letto.isValid(), riprova);
    QCOMPARE(f.casella->text(), riprova ? QStringLiteral("fatto") : QStringLiteral("scritto"));
    if (!riprova)
        altro.Esegui(QStringLiteral("ROLLBACK"));
}

// The opening's reads ask the same way; Cancel there refuses the opening, with one more box
// that says so, and the program goes on.
void TestApplicazione::aperturaBloccata()
{
    AmbienteTest amb;
    amb.EntraInDitta(QStringLiteral("Blocchi"));
    db::Connessione altro(modDatabase::NomeFileDatabase());
    altro.Esegui(QStringLiteral("BEGIN EXCLUSIVE"));
    amb.messaggi.risposte = {false};
    QVERIFY(!modDatabase::ApriDatabase());
    altro.Esegui(QStringLiteral("ROLLBACK"));
    const QStringList testi = amb.messaggi.Testi();
    QCOMPARE(testi.size(), 2);
    QCOMPARE(testi.first(), TestoBlocco());
    QVERIFY(testi.last().startsWith(QStringLiteral("Gli archivi non sono stati aperti")));
    QVERIFY(!modDatabase::DatabaseDitta());
}

// After an opening refused on a damaged firm, a window that reads the firm anyway is refused:
// the message, the window as it was, and the program goes on.
void TestApplicazione::dittaNonAperta()
{
    AmbienteTest amb;
    amb.EntraInDitta(QStringLiteral("Danneggiata"));
    {
        db::Connessione c(modDatabase::NomeFileDatabase());
        c.Esegui(QStringLiteral("UPDATE KZER00 SET MonetaDefault = 'X'"));
    }
    QVERIFY(!modDatabase::ApriDatabase());
    QCOMPARE(amb.messaggi.mostrati.size(), 1);
    QVariant letto;
    Finestra f([&] { letto = amb.contesto.Db().Valore(QStringLiteral("SELECT count(*) FROM CliFor")); });
    f.show();
    QTest::keyClicks(f.casella, QStringLiteral("scritto"));
    Premi(f);
    QCOMPARE(amb.messaggi.Ultimo(), QStringLiteral("Impossibile proseguire: gli archivi della ditta non sono aperti."));
    QCOMPARE(amb.messaggi.mostrati.size(), 2);
    QVERIFY(!letto.isValid());
    QVERIFY(f.isVisible());
    QCOMPARE(f.casella->text(), QStringLiteral("scritto"));
}

int main(int argc, char** argv)
{
    Applicazione app(argc, argv);
    TestApplicazione prova;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&prova, argc, argv);
}

#include "tst_Applicazione.moc"
