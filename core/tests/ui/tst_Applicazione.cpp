// The application object as the one handler of errors leaving a window's slot: each error is
// told in Italian and the window stays with what was typed; a read still locked by another user
// asks Retry/Cancel, Retry reading again and Cancel ending the slot without a second message.
#include <QtTest>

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

// A window whose button runs what the test gives it, after which it writes "fatto" in the box.
class Finestra : public QWidget {
public:
    explicit Finestra(std::function<void()> azione) : m_azione(std::move(azione))
    {
        casella = new QLineEdit(this);
        pulsante = new QPushButton(QStringLiteral("OK"), this);
        auto* l = new QVBoxLayout(this);
        l->addWidget(casella);
        l->addWidget(pulsante);
        connect(pulsante, &QPushButton::clicked, this, [this] {
            m_azione();
            casella->setText(QStringLiteral("fatto"));
        });
    }
    QLineEdit* casella;
    QPushButton* pulsante;

private:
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

}  // namespace

class TestApplicazione : public QObject {
    Q_OBJECT

private slots:
    void errori_data();
    void errori();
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
    QTest::newRow("database") << 0 << QStringList{modMessaggi::TestoErroreImprevisto(3049, QStringLiteral("Il file è danneggiato."))};
    QTest::newRow("database, già comunicato") << 1 << QStringList{};
    QTest::newRow("altra eccezione") << 2 << QStringList{QStringLiteral("Errore interno: Importo fuori scala")};
    // Data or input refused deep inside: its own message, no internal error.
    QTest::newRow("rifiuto") << 3 << QStringList{QStringLiteral("Codice causale movimento non registrato (9).")};
}

void TestApplicazione::errori()
{
    QFETCH(int, tipo);
    QFETCH(QStringList, messaggi);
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
    });
    f.show();
    QTest::keyClicks(f.casella, QStringLiteral("scritto"));
    QTest::mouseClick(f.pulsante, Qt::LeftButton);
    QCOMPARE(amb.messaggi.Testi(), messaggi);
    QVERIFY(f.isVisible());
    QCOMPARE(f.casella->text(), QStringLiteral("scritto"));
    // The window still works: the next click is delivered as ever.
    QTest::mouseClick(f.pulsante, Qt::LeftButton);
    QCOMPARE(amb.messaggi.mostrati.size(), 2 * messaggi.size());
}

// An end of the program asked for by a message is no error to survive.
void TestApplicazione::terminaPassa()
{
    AmbienteTest amb;
    Finestra f([] { modMessaggi::TerminaProgramma(1); });
    f.show();
    QVERIFY_THROWS_EXCEPTION(Messaggi::ProgrammaTerminato, QTest::mouseClick(f.pulsante, Qt::LeftButton));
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
    QTest::mouseClick(f.pulsante, Qt::LeftButton);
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
    QTest::mouseClick(f.pulsante, Qt::LeftButton);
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
