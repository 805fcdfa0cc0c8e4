// Controls bound to the entries of a record's field table: each control's field is the entry's
// column (the name outcomes give), a box bound to a generated column takes its length, and a
// box whose text cannot be read refuses under its entry's column.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

#include "core/CampiRecord.h"
#include "core/ui/Legami.h"

namespace {

// The members are named differently from some of their columns (Nome is stored under
// ContoSpeseBancarie, Note under Appunti), so a check on the column name cannot pass by finding
// the member's name.
struct Scheda {
    QString Nome;
    QString Note;
    QString Codice;
    bool Attivo = false;
    QVariant idGruppo;
    Importo Spesa;

    static const campi::Tabella<Scheda>& Campi()
    {
        // Built once, on the first call, and shared by reference from then on. Only the first
        // entry takes a generated column; the others give a bare name, which carries no length.
        static const campi::Tabella<Scheda> t(QStringLiteral("DatiAzienda"), QStringLiteral("id"),
                                              {campi::Testo(Colonne::DatiAzienda::ContoSpeseBancarie, &Scheda::Nome),
                                               campi::Testo(QStringLiteral("Appunti"), &Scheda::Note),
                                               campi::Testo(QStringLiteral("ContoSpeseTrasporto"), &Scheda::Codice),
                                               campi::SN(QStringLiteral("Attivo"), &Scheda::Attivo),
                                               campi::Id(QStringLiteral("idGruppo"), &Scheda::idGruppo),
                                               campi::Denaro(QStringLiteral("Spesa"), &Scheda::Spesa)});
        return t;
    }
};

// The order of the members matters: finestra comes first because the controls take it as their
// parent and are deleted with it, and l comes last, so it is destroyed while the controls still
// exist.
struct Controlli {
    QWidget finestra;
    QLineEdit* nome = new QLineEdit(&finestra);
    QPlainTextEdit* note = new QPlainTextEdit(&finestra);
    QLineEdit* codice = new QLineEdit(&finestra);
    QCheckBox* attivo = new QCheckBox(&finestra);
    QComboBox* gruppo = new QComboBox(&finestra);
    QLineEdit* spesa = new QLineEdit(&finestra);
    Legami<Scheda> l;

    Controlli()
    {
        // Set before the binding, so that lunghezzaDellaColonna can tell whether binding to a bare
        // name changes it.
        codice->setMaxLength(5);
        // The number is the item's data, which idGruppo is matched against, not its row: group 2
        // is at row 1.
        gruppo->addItem(QStringLiteral("uno"), 1);
        gruppo->addItem(QStringLiteral("due"), 2);
        l.Testo(nome, &Scheda::Nome);
        l.Testo(note, &Scheda::Note);
        l.Testo(codice, &Scheda::Codice);
        l.Spunta(attivo, &Scheda::Attivo);
        l.Lista(gruppo, &Scheda::idGruppo);
        // The first function writes the amount into the box and the second reads it back; when the
        // text cannot be read, Prendi reports the message given last.
        l.Valore<Importo>(
            spesa, &Scheda::Spesa, [](const Importo& i) { return i.Testo(); },
            [](const QString& t) { return Importo::DaTesto(t); }, QStringLiteral("Importo non corretto"));
    }
};

}  // namespace

// Each test builds its own Controlli, so no text or changed state passes from one to another.
class TestLegami : public QObject {
    Q_OBJECT

private slots:
    void campoDellaVoce_data();
    void campoDellaVoce();
    void lunghezzaDellaColonna();
    void rifiutoConLaColonna();
    void mostraEPrendi();
};

void TestLegami::campoDellaVoce_data()
{
    QTest::addColumn<int>("controllo");
    QTest::addColumn<QString>("campo");
    QTest::newRow("casella") << 0 << "ContoSpeseBancarie";
    QTest::newRow("testo lungo") << 1 << "Appunti";
    QTest::newRow("spunta") << 2 << "Attivo";
    QTest::newRow("lista") << 3 << "idGruppo";
    QTest::newRow("valore") << 4 << "Spesa";
}

void TestLegami::campoDellaVoce()
{
    QFETCH(int, controllo);
    QFETCH(QString, campo);
    Controlli c;
    // The position in this list is the number given by the data rows, so the two must be kept in
    // the same order.
    QWidget* w = QList<QWidget*>{c.nome, c.note, c.attivo, c.gruppo, c.spesa}.at(controllo);
    QCOMPARE(c.l.Campo(w), campo);
    // The lookup must also work backwards, from the column to the very same control.
    QCOMPARE(c.l.Controllo(campo), w);
    QCOMPARE(Legami<Scheda>::CampoDi(&Scheda::Nome), QStringLiteral("ContoSpeseBancarie"));
}

void TestLegami::lunghezzaDellaColonna()
{
    Controlli c;
    // A generated column brings its length from the schema.
    QVERIFY(Colonne::DatiAzienda::ContoSpeseBancarie.lunghezza > 0);
    QCOMPARE(c.nome->maxLength(), Colonne::DatiAzienda::ContoSpeseBancarie.lunghezza);
    QCOMPARE(c.nome->property("colonnaDb").toString(), QStringLiteral("DatiAzienda.ContoSpeseBancarie"));
    // A bare name leaves the box's own limit.
    QCOMPARE(c.codice->maxLength(), 5);
    QVERIFY(!c.codice->property("colonnaDb").isValid());
}

void TestLegami::rifiutoConLaColonna()
{
    Controlli c;
    Scheda s;
    // A value other than the default, so that the last check can show the refused text left it
    // alone.
    s.Spesa = Importo::DaUnita(3);
    c.spesa->setText(QStringLiteral("tre"));
    const Esiti e = c.l.Prendi(s);
    QVERIFY(!e.Valido());
    QCOMPARE(e.CampoFuoco(), QStringLiteral("Spesa"));
    QCOMPARE(e.Messaggi(), QStringList{QStringLiteral("Importo non corretto")});
    QCOMPARE(s.Spesa, Importo::DaUnita(3));
}

void TestLegami::mostraEPrendi()
{
    Controlli c;
    Scheda s;
    s.Nome = QStringLiteral("Rossi");
    s.Note = QStringLiteral("a\nb");
    s.Attivo = true;
    s.idGruppo = 2;
    s.Spesa = *Importo::DaTesto(u"12,5");
    // Showing a record also sets what later changes are measured against: the controls have just
    // been filled, yet Modificati is false until the tick is removed.
    c.l.Mostra(s);
    QCOMPARE(c.nome->text(), s.Nome);
    QCOMPARE(c.gruppo->currentIndex(), 1);
    QVERIFY(!c.l.Modificati());
    c.attivo->setChecked(false);
    QVERIFY(c.l.Modificati());
    // Starts empty, so the name, note, group and amount compared below can only have come from the
    // controls.
    Scheda presa;
    QVERIFY(c.l.Prendi(presa).Valido());
    QCOMPARE(presa.Nome, s.Nome);
    QCOMPARE(presa.Note, s.Note);
    QVERIFY(!presa.Attivo);
    QCOMPARE(presa.idGruppo.toInt(), 2);
    QCOMPARE(presa.Spesa, s.Spesa);
}

// Supplies the QApplication that must exist before any widget is built.
QTEST_MAIN(TestLegami)
#include "tst_Legami.moc"
