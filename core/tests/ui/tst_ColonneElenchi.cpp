// The columns of a browse grid: as wide as their values, measured when rows come rather than at
// every layout, and the free width given to the column chosen for it.
#include <QtTest>

#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>

#include "Fixture.h"
#include "core/ui/Controlli.h"
#include "core/ui/modFinestre.h"

#include <QDialog>
#include <QVBoxLayout>

namespace {

const QStringList Titoli = {QStringLiteral("Data"), QStringLiteral("Cliente"), QStringLiteral("Importo")};

QList<QStandardItem*> Riga(const QString& data, const QString& cliente, const QString& importo)
{
    return {new QStandardItem(data), new QStandardItem(cliente), new QStandardItem(importo)};
}

// Every value and title of a column shown whole.
bool Intera(QTableView& g, int c)
{
    const int larga = g.columnWidth(c);
    if (larga < g.horizontalHeader()->sectionSizeHint(c))
        return false;
    for (int r = 0; r < g.model()->rowCount(); ++r)
        if (larga < g.sizeHintForIndex(g.model()->index(r, c)).width())
            return false;
    return true;
}

int Contenuto(QTableView& g, int c)
{
    int w = g.horizontalHeader()->sectionSizeHint(c);
    for (int r = 0; r < g.model()->rowCount(); ++r)
        w = qMax(w, g.sizeHintForIndex(g.model()->index(r, c)).width() + (g.showGrid() ? 1 : 0));
    return w;
}

}  // namespace

class TestColonneElenchi : public QObject {
    Q_OBJECT

private slots:
    void colonne_data();
    void colonne();
    void righeArrivateDopo();
    void colonnaNascostaNonPrendeLoSpazio();
    void finestraIngrandita();
};

void TestColonneElenchi::colonne_data()
{
    QTest::addColumn<int>("larghezza");
    QTest::addColumn<int>("larga");  // as given
    QTest::addColumn<int>("libera");  // the column that takes the free width
    QTest::newRow("larga, al nome") << 900 << 1 << 1;
    QTest::newRow("larga, all'ultima") << 900 << -1 << 2;
    QTest::newRow("stretta, al nome") << 220 << 1 << 1;
    QTest::newRow("stretta, all'ultima") << 220 << -1 << 2;
}

// Dates, names and amounts whole first; the chosen column takes what is left, and a grid too
// narrow for them all scrolls instead of cutting them.
void TestColonneElenchi::colonne()
{
    QFETCH(int, larghezza);
    QFETCH(int, larga);
    QFETCH(int, libera);
    QStandardItemModel m;
    m.setHorizontalHeaderLabels(Titoli);
    m.appendRow(Riga(QStringLiteral("15/12/2026"), QStringLiteral("COSTRUZIONI MECCANICHE ROSSI S.R.L."), QStringLiteral("1.234.567,89")));
    m.appendRow(Riga(QStringLiteral("01/01/2026"), QStringLiteral("BIANCHI"), QStringLiteral("12,00")));
    QTableView* g = Controlli::GrigliaElenco(nullptr, "DBGrid1");
    std::unique_ptr<QTableView> custode(g);
    g->setModel(&m);
    g->resize(larghezza, 200);
    Controlli::AdattaColonne(g, larga);
    g->show();
    QCoreApplication::processEvents();
    for (int c = 0; c < m.columnCount(); ++c) {
        QVERIFY2(Intera(*g, c), qPrintable(Titoli.at(c)));
        // Measured when rows come, never at every layout pass.
        QVERIFY(g->horizontalHeader()->sectionResizeMode(c) != QHeaderView::ResizeToContents);
    }
    const int spazio = g->viewport()->width();
    int somma = 0;
    for (int c = 0; c < m.columnCount(); ++c) {
        somma += g->columnWidth(c);
        if (c != libera)
            QCOMPARE(g->columnWidth(c), Contenuto(*g, c));
    }
    if (somma <= spazio + 1) {
        QCOMPARE(somma, spazio);
        QVERIFY(g->columnWidth(libera) > Contenuto(*g, libera));
    } else {
        QCOMPARE(g->columnWidth(libera), Contenuto(*g, libera));
        QVERIFY(g->horizontalScrollBar()->maximum() > 0);
    }
    // Wider again, the free width follows.
    g->resize(larghezza + 200, 200);
    QCoreApplication::processEvents();
    int dopo = 0;
    for (int c = 0; c < m.columnCount(); ++c)
        dopo += g->columnWidth(c);
    QCOMPARE(dopo, qMax(g->viewport()->width(), somma));
}

// Rows read after the first ones (a paged list scrolling, a list read again) widen the columns.
void TestColonneElenchi::righeArrivateDopo()
{
    QStandardItemModel m;
    m.setHorizontalHeaderLabels(Titoli);
    m.appendRow(Riga(QStringLiteral("1/1/26"), QStringLiteral("BIANCHI"), QStringLiteral("1,00")));
    QTableView* g = Controlli::GrigliaElenco(nullptr, "DBGrid1");
    std::unique_ptr<QTableView> custode(g);
    g->setModel(&m);
    g->resize(200, 200);
    Controlli::AdattaColonne(g, 1);
    g->show();
    m.appendRow(Riga(QStringLiteral("15/12/2026"), QStringLiteral("COSTRUZIONI MECCANICHE ROSSI S.R.L."), QStringLiteral("1.234.567,89")));
    QCoreApplication::processEvents();
    for (int c = 0; c < m.columnCount(); ++c)
        QVERIFY2(Intera(*g, c), qPrintable(Titoli.at(c)));
    // A value changed in place.
    m.item(0, 0)->setText(QStringLiteral("mercoledì 15 dicembre 2026"));
    QVERIFY(Intera(*g, 0));
    // A new set of rows is measured from the titles again.
    m.removeRows(0, m.rowCount());
    m.appendRow(Riga(QStringLiteral("1/1/26"), QStringLiteral("B"), QStringLiteral("1,00")));
    Controlli::AdattaColonne(g, 1);
    QCOMPARE(g->columnWidth(0), Contenuto(*g, 0));
    // The same grid over another model follows the new one.
    QStandardItemModel altro;
    altro.setHorizontalHeaderLabels(Titoli);
    g->setModel(&altro);
    Controlli::AdattaColonne(g, 1);
    altro.appendRow(Riga(QStringLiteral("15/12/2026"), QStringLiteral("ROSSI"), QStringLiteral("1.234.567,89")));
    QVERIFY(Intera(*g, 2));
}

// A column hidden (read for the window only) never takes the free width.
void TestColonneElenchi::colonnaNascostaNonPrendeLoSpazio()
{
    QStandardItemModel m;
    m.setHorizontalHeaderLabels(Titoli + QStringList{QStringLiteral("Nota")});
    QList<QStandardItem*> r = Riga(QStringLiteral("15/12/2026"), QStringLiteral("ROSSI"), QStringLiteral("1,00"));
    r << new QStandardItem(QStringLiteral("N"));
    m.appendRow(r);
    QTableView* g = Controlli::GrigliaElenco(nullptr, "DBGrid1");
    std::unique_ptr<QTableView> custode(g);
    g->setModel(&m);
    g->setColumnHidden(3, true);
    g->resize(700, 200);
    Controlli::AdattaColonne(g);
    g->show();
    QCoreApplication::processEvents();
    QCOMPARE(g->columnWidth(0) + g->columnWidth(1) + g->columnWidth(2), g->viewport()->width());
}

// A window enlarged for a wide screen measures its columns again in the larger font, as wide as
// the values need and no wider.
void TestColonneElenchi::finestraIngrandita()
{
    AmbienteTest amb;
    modFinestre::ImpostaEspansione(true);
    QVERIFY(modFinestre::EspansioneAttiva());
    QStandardItemModel m;
    m.setHorizontalHeaderLabels(Titoli);
    m.appendRow(Riga(QStringLiteral("15/12/2026"), QStringLiteral("ROSSI"), QStringLiteral("1.234.567,89")));
    QDialog f;
    f.setObjectName(QStringLiteral("frmProvaColonne"));
    QTableView* g = Controlli::GrigliaElenco(&f, "DBGrid1");
    g->setModel(&m);
    (new QVBoxLayout(&f))->addWidget(g);
    f.resize(400, 200);
    Controlli::AdattaColonne(g, 1);
    const int prima = g->columnWidth(0);
    f.show();
    QCoreApplication::processEvents();
    modFinestre::ImpostaEspansione(false);
    QVERIFY(g->font().pointSizeF() > QApplication::font().pointSizeF());
    QVERIFY(g->columnWidth(0) > prima);
    QCOMPARE(g->columnWidth(0), Contenuto(*g, 0));
    QCOMPARE(g->columnWidth(2), Contenuto(*g, 2));
    f.hide();
}

QTEST_MAIN(TestColonneElenchi)
#include "tst_ColonneElenchi.moc"
