// The lookup box of the record windows: a text typed and not looked up yet is looked up once by
// OK or "Succ." (Enter and PageDown never leave the box); refused, nothing is saved, the record
// shown stays and the focus is in the box; a text the program wrote, or one looked up already
// when the box was left, is not looked up.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "FinestreModali.h"
#include "FinestreProva.h"
#include "Fixture.h"
#include "core/modDatabase.h"
#include "core/modOpzioni.h"
#include "core/ui/CasellaRicerca.h"
#include "core/ui/TestoMaiuscolo.h"
#include "core/ui/modArchivi.h"
#include "core/ui/modScelte.h"

using modDatabase::Db;
using prova::frmEditProva;

namespace {

// The note box of the test register made a lookup box in capitals: "RO" finds "ROSSI", anything
// else but blank is refused. It is looked up when really left, as the program's boxes are.
class Ricerca : public QObject {
public:
    explicit Ricerca(QLineEdit* casella) : m_casella(casella)
    {
        TestoMaiuscolo(casella);
        CasellaRicerca::Imposta(casella, [this] {
            ++volte;
            const QString t = m_casella->text().trimmed();
            if (t.isEmpty())
                return true;
            if (!QStringLiteral("ROSSI").startsWith(t))
                return false;
            m_casella->setText(QStringLiteral("ROSSI"));
            return true;
        });
        casella->installEventFilter(this);
    }
    int volte = 0;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        if (oggetto == m_casella && modScelte::CasellaLasciata(evento))
            CasellaRicerca::Di(m_casella)->Conferma();
        return false;
    }

private:
    QLineEdit* m_casella;
};

QString Nota(const QString& codice)
{
    return Db().Valore(QStringLiteral("SELECT Note FROM Prova WHERE Codice = ?"), {codice}).toString();
}

}  // namespace

class TestCasellaRicerca : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(QLatin1String("This plugin does not support")); }
    void conferma_data();
    void conferma();
};

void TestCasellaRicerca::conferma_data()
{
    QTest::addColumn<QString>("tasto");  // Enter (OK) or PageDown ("Succ.")
    QTest::addColumn<QString>("modo");   // typed, typed and left with Tab, written by the program
    QTest::addColumn<QString>("testo");
    QTest::addColumn<int>("ricerche");
    QTest::addColumn<QString>("salvata");  // the note saved; empty: nothing saved
    for (const QString& tasto : {QStringLiteral("Invio"), QStringLiteral("PagGiu")}) {
        const QByteArray t = tasto.toLatin1() + ", ";
        QTest::newRow(t + "digitata") << tasto << "digitata" << "RO" << 1 << "ROSSI";
        QTest::newRow(t + "in minuscole") << tasto << "digitata" << "ro" << 1 << "ROSSI";
        QTest::newRow(t + "rifiutata") << tasto << "digitata" << "ZZ" << 1 << "";
        QTest::newRow(t + "cercata uscendo") << tasto << "lasciata" << "RO" << 1 << "ROSSI";
        QTest::newRow(t + "rifiutata uscendo") << tasto << "lasciata" << "ZZ" << 2 << "";
        QTest::newRow(t + "dal programma") << tasto << "programma" << "RO" << 0 << "RO";
    }
}

void TestCasellaRicerca::conferma()
{
    QFETCH(QString, tasto);
    QFETCH(QString, modo);
    QFETCH(QString, testo);
    QFETCH(int, ricerche);
    QFETCH(QString, salvata);
    AmbienteTest amb;
    amb.EntraInDitta(QStringLiteral("Alfa"));
    QVERIFY(modDatabase::ApriDatabase());
    prova::CreaTabelle(Db());
    OpzioniProgramma.InserimentiMultipli = false;
    for (const char* codice : {"C1", "C2"})
        Db().Esegui(QStringLiteral("INSERT INTO Prova (Codice, Descrizione) VALUES (?, 'd')"), {QLatin1String(codice)});
    const QVariant c2 = Db().Valore(QStringLiteral("SELECT id FROM Prova WHERE Codice = 'C2'"));
    frmEditProva f(nullptr, modArchivi::AzModifica);
    f.ImpostaScorrimento([c2](bool avanti) { return avanti ? c2 : QVariant(); });
    QVERIFY(f.Apri(Db().Valore(QStringLiteral("SELECT id FROM Prova WHERE Codice = 'C1'")).toInt()));
    Ricerca ricerca(f.txtNote);
    f.show();
    QApplication::setActiveWindow(&f);
    QVERIFY(QTest::qWaitForWindowActive(&f));

    f.txtNote->setFocus();
    if (modo == u"programma") {
        f.txtNote->setText(testo);
        f.DatiModificati = true;
    } else {
        QTest::keyClicks(f.txtNote, testo);
    }
    if (modo == u"lasciata") {
        QTest::keyClick(f.txtNote, Qt::Key_Tab);
        f.txtNote->setFocus();
    }
    QTest::keyClick(f.txtNote, tasto == u"Invio" ? Qt::Key_Return : Qt::Key_PageDown);
    QCOMPARE(ricerca.volte, ricerche);
    QCOMPARE(Nota(QStringLiteral("C1")), salvata);
    if (salvata.isEmpty()) {
        // Nothing saved and nothing else done: the record stays, the focus in the box.
        QVERIFY(f.isVisible());
        QCOMPARE(f.txtCodice->text(), QStringLiteral("C1"));
        QCOMPARE(QApplication::focusWidget(), f.txtNote);
        QCOMPARE(f.txtNote->text(), testo.toUpper());
    } else if (tasto == u"Invio") {
        QVERIFY(!f.isVisible());
    } else {
        QCOMPARE(f.txtCodice->text(), QStringLiteral("C2"));
    }
    QVERIFY2(amb.messaggi.mostrati.isEmpty(), qPrintable(amb.messaggi.Testi().join(u'|')));
}

QTEST_MAIN(TestCasellaRicerca)
#include "tst_CasellaRicerca.moc"
