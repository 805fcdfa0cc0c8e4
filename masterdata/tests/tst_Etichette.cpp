// Address labels on the recording surface: the label-sheet file read line by line (and each
// kind of faulty line refused with its number), the labels placed on the sheet row by row with a
// new page when it is full, the queued sheet walked from the typed row and column upwards, and
// the five lines of a label.
#include <QtTest>

#include "DatiProva.h"
#include "Fixture.h"
#include "core/modDatabase.h"
#include "masterdata/Etichette.h"
#include "platform/Database.h"
#include "platform/Recordset.h"
#include "platform/Stampante.h"

using namespace Etichette;

namespace {

QString FileFoglio(const QTemporaryDir& dir, const QStringList& righe)
{
    const QString percorso = dir.filePath(QStringLiteral("BrevixFoglioEtichette.txt"));
    QFile f(percorso);
    if (f.open(QIODevice::WriteOnly))
        f.write(righe.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
    return percorso;
}

QStringList FoglioMm()
{
    return {"Arial", "10", "N", "mm", "70", "36", "0", "0", "8", "3", "0", "0"};
}

// The texts drawn, with the page and the place of each.
struct Testo {
    int pagina;
    double x, y;
    QString testo;
};
QList<Testo> Testi(const StampanteRegistrata& s)
{
    QList<Testo> t;
    for (const auto& o : s.operazioni)
        if (o.tipo == StampanteRegistrata::Tipo::Testo)
            t.append({o.pagina, o.x, o.y, o.testo});
    return t;
}

}  // namespace

class tst_Etichette : public QObject {
    Q_OBJECT

private slots:
    void leggiFoglio_data()
    {
        QTest::addColumn<QStringList>("righe");
        QTest::addColumn<bool>("millimetri");
        QTest::addColumn<double>("larghezza");
        QTest::addColumn<double>("margineSinistro");
        QTest::addColumn<int>("punti");
        QTest::newRow("millimetri") << FoglioMm() << true << 70.0 << 0.0 << 10;
        // Hundredths of an inch: 275 is 2.75 inches.
        QTest::newRow("centesimi di pollice") << QStringList{"Courier New", "9", "S", "in", "275", "150", "50", "25", "10", "3", "0", "10"}
                                              << false << 69.85 << 6.35 << 9;
        QTest::newRow("decimali arrotondati") << QStringList{"Arial", "10,4", "N", "mm", "69.6", "36", "0", "0", "8", "3", "0", "0"} << true
                                              << 70.0 << 0.0 << 10;
    }
    void leggiFoglio()
    {
        QFETCH(QStringList, righe);
        QFETCH(bool, millimetri);
        QFETCH(double, larghezza);
        QFETCH(double, margineSinistro);
        QFETCH(int, punti);
        QTemporaryDir dir;
        const auto letto = LeggiFoglioEtichette(FileFoglio(dir, righe));
        QVERIFY(std::holds_alternative<Foglio>(letto));
        const Foglio& f = std::get<Foglio>(letto);
        QCOMPARE(f.carattere, righe.at(0));
        QCOMPARE(f.grassetto, righe.at(2) == u"S");
        QCOMPARE(f.millimetri, millimetri);
        QCOMPARE(f.larghezza, larghezza);
        QCOMPARE(f.margineSinistro, margineSinistro);
        QCOMPARE(f.punti, punti);
        QCOMPARE(f.righe, righe.at(8).toInt());
        QCOMPARE(f.colonne, righe.at(9).toInt());
    }

    void foglioNonValido_data()
    {
        QTest::addColumn<int>("riga");
        QTest::addColumn<QString>("valore");  // line `riga` of a good file becomes this; "-" drops it and what follows
        QTest::newRow("undici righe") << 12 << "-";
        QTest::newRow("vuoto") << 1 << "-";
        QTest::newRow("punti non numerici") << 2 << "dieci";
        QTest::newRow("punti zero") << 2 << "0";
        QTest::newRow("larghezza non numerica") << 5 << "7O";
        QTest::newRow("larghezza oltre 16 bit") << 5 << "40000";
        QTest::newRow("altezza negativa") << 6 << "-36";
        QTest::newRow("margine superiore vuoto") << 7 << "";
        QTest::newRow("margine sinistro non numerico") << 8 << "a";
        QTest::newRow("righe zero") << 9 << "0";
        QTest::newRow("colonne zero") << 10 << "0";
        QTest::newRow("spazio verticale non numerico") << 11 << "x";
        QTest::newRow("spazio orizzontale oltre 16 bit") << 12 << "-40000";
    }
    void foglioNonValido()
    {
        QFETCH(int, riga);
        QFETCH(QString, valore);
        QStringList righe = FoglioMm();
        if (valore == u"-")
            righe = righe.mid(0, riga - 1);
        else
            righe[riga - 1] = valore;
        QTemporaryDir dir;
        const QString percorso = dir.filePath(QStringLiteral("BrevixFoglioEtichette.txt"));
        if (!righe.isEmpty())
            FileFoglio(dir, righe);
        else
            QFile(percorso).open(QIODevice::WriteOnly);
        const auto letto = LeggiFoglioEtichette(percorso);
        QVERIFY(std::holds_alternative<int>(letto));
        QCOMPARE(std::get<int>(letto), riga);
        QCOMPARE(AvvisoFoglioNonValido(riga), QStringLiteral("File BrevixFoglioEtichette.txt non valido (riga %1)").arg(riga));
    }

    // A folder or a missing file is no sheet.
    void soloFileRegolare()
    {
        QTemporaryDir dir;
        QVERIFY(std::holds_alternative<int>(LeggiFoglioEtichette(dir.path())));
        QVERIFY(std::holds_alternative<int>(LeggiFoglioEtichette(dir.filePath(QStringLiteral("manca.txt")))));
    }

    // Only the first hundred characters of a line are read.
    void righeLunghe()
    {
        QStringList righe = FoglioMm();
        righe[0] = QString(150, u'A');
        QTemporaryDir dir;
        const auto letto = LeggiFoglioEtichette(FileFoglio(dir, righe));
        QVERIFY(std::holds_alternative<Foglio>(letto));
        QCOMPARE(std::get<Foglio>(letto).carattere, QString(100, u'A'));
    }

    void quintaRiga_data()
    {
        QTest::addColumn<QString>("cap");
        QTest::addColumn<QString>("provincia");
        QTest::addColumn<QString>("riga");
        QTest::newRow("completa") << "20100" << "MI" << "20100 MILANO (MI)";
        QTest::newRow("senza cap e provincia") << "" << "" << "MILANO";
        QTest::newRow("cap in bianco") << "  " << "MI" << "MILANO (MI)";
    }
    void quintaRiga()
    {
        QFETCH(QString, cap);
        QFETCH(QString, provincia);
        QFETCH(QString, riga);
        const QStringList righe = RigheEtichetta({"ROSSI SRL", "", "VIA PO 1", "", cap, "MILANO", provincia});
        QCOMPARE(righe, (QStringList{"ROSSI SRL", "", "VIA PO 1", "", riga}));
    }

    // 8 rows by 3 columns of 70 x 36 mm on A4: the 25th label starts page 2 at its top left.
    void posiziona()
    {
        AmbienteTest amb;
        amb.EntraInDitta(QStringLiteral("Etichette"));
        modDatabase::ApriDatabase();
        for (int i = 1; i <= 25; ++i)
            datiprova::CliFor(QStringLiteral("N%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("C"),
                              {{QStringLiteral("Indirizzo"), QStringLiteral("VIA %1").arg(i)}, {QStringLiteral("Citta"), QStringLiteral("ROMA")}});
        const db::Recordset rs = db::Recordset::Apri(amb.contesto.Db(), QStringLiteral("SELECT * FROM CliFor ORDER BY nomeAbituale"));
        QTemporaryDir dir;
        const Foglio foglio = std::get<Foglio>(LeggiFoglioEtichette(FileFoglio(dir, FoglioMm())));
        StampanteRegistrata s(210, 297);
        QCOMPARE(PosizionaEtichette(s, foglio, rs), 0);
        QCOMPARE(s.CarattereCorrente(), (Stampante::Carattere{QStringLiteral("Arial"), 10, false, false}));
        const QList<Testo> t = Testi(s);
        QCOMPARE(t.size(), 25 * 3);  // name, address, town (the second name and address lines are empty)
        const auto primo = [&](int etichetta) { return t.at((etichetta - 1) * 3); };
        QCOMPARE(primo(1).testo, QStringLiteral("N01"));
        QCOMPARE(primo(2).x, 70.0);
        QCOMPARE(primo(3).x, 140.0);
        QCOMPARE(primo(4).x, 0.0);
        QCOMPARE(primo(4).y, 36.0);
        QCOMPARE(primo(24).x, 140.0);
        QCOMPARE(primo(24).y, 7 * 36.0);
        QCOMPARE(primo(24).pagina, 1);
        QCOMPARE(primo(25).testo, QStringLiteral("N25"));
        QCOMPARE(primo(25).pagina, 2);
        QCOMPARE(primo(25).x, 0.0);
        QCOMPARE(primo(25).y, 0.0);
        // The lines one printer line apart (10 points: 5 mm on this surface): the address on the
        // third line, the town on the fifth.
        QCOMPARE(t.at(1).testo, QStringLiteral("VIA 1"));
        QCOMPARE(t.at(1).y, 10.0);
        QCOMPARE(t.at(2).testo, QStringLiteral("ROMA"));
        QCOMPARE(t.at(2).y, 20.0);
        QCOMPARE(t.at(2).x, 0.0);
    }

    // Margins and gaps in hundredths of an inch.
    void posizionaInPollici()
    {
        AmbienteTest amb;
        amb.EntraInDitta(QStringLiteral("Etichette"));
        modDatabase::ApriDatabase();
        datiprova::CliFor(QStringLiteral("A"));
        datiprova::CliFor(QStringLiteral("B"));
        datiprova::CliFor(QStringLiteral("C"));
        const db::Recordset rs = db::Recordset::Apri(amb.contesto.Db(), QStringLiteral("SELECT * FROM CliFor ORDER BY nomeAbituale"));
        QTemporaryDir dir;
        const Foglio foglio = std::get<Foglio>(
            LeggiFoglioEtichette(FileFoglio(dir, {"Arial", "10", "N", "pollici", "275", "100", "50", "20", "8", "2", "10", "25"})));
        StampanteRegistrata s;
        PosizionaEtichette(s, foglio, rs);
        const QList<Testo> t = Testi(s);
        QCOMPARE(t.size(), 3);
        QCOMPARE(t.at(0).x, 5.08);
        QCOMPARE(t.at(0).y, 12.7);
        QCOMPARE(t.at(1).x, 5.08 + 69.85 + 6.35);
        QCOMPARE(t.at(2).x, 5.08);
        QCOMPARE(t.at(2).y, 12.7 + 25.4 + 2.54);
    }

    // On an A4 paper, the sheet of 3 x 8 labels of 70 x 36 mm (it fills the width, 288 of the
    // 297 mm of height) with one value changed: a sheet with a label off the paper is refused,
    // naming the line, with nothing printed.
    void fuoriCarta_data()
    {
        QTest::addColumn<int>("riga");
        QTest::addColumn<QString>("valore");
        QTest::addColumn<int>("rifiutata");  // the line named, 0 printed
        QTest::newRow("margine sinistro negativo") << 8 << "-32768" << 8;
        QTest::newRow("margine superiore negativo") << 7 << "-1" << 7;
        QTest::newRow("margine sinistro oltre la carta") << 8 << "141" << 8;
        QTest::newRow("margine superiore oltre la carta") << 7 << "300" << 7;
        QTest::newRow("etichette di 8,3 m") << 5 << "8300" << 5;
        QTest::newRow("etichette alte 8,3 m") << 6 << "8300" << 6;
        QTest::newRow("carattere di 32767 punti") << 2 << "32767" << 2;
        // 36 mm are 102.05 points.
        QTest::newRow("carattere più alto dell'etichetta") << 2 << "103" << 2;
        QTest::newRow("carattere alto quanto l'etichetta") << 2 << "102" << 0;
        QTest::newRow("fino al bordo inferiore") << 7 << "9" << 0;
        // The first label fits; the later columns or rows do not.
        QTest::newRow("terza colonna oltre il bordo destro") << 8 << "1" << 8;
        QTest::newRow("ultima riga oltre il bordo inferiore") << 7 << "10" << 7;
        QTest::newRow("quattro colonne") << 10 << "4" << 10;
        QTest::newRow("32767 colonne") << 10 << "32767" << 10;
        QTest::newRow("nove righe") << 9 << "9" << 9;
        QTest::newRow("spazio orizzontale di 1 mm") << 12 << "1" << 12;
        QTest::newRow("spazio verticale di 2 mm") << 11 << "2" << 11;
        QTest::newRow("spazio verticale di 1 mm") << 11 << "1" << 0;
        QTest::newRow("spazio orizzontale negativo, etichette sovrapposte") << 12 << "-70" << 0;
        QTest::newRow("spazio orizzontale oltre il bordo sinistro") << 12 << "-71" << 12;
    }
    void fuoriCarta()
    {
        QFETCH(int, riga);
        QFETCH(QString, valore);
        QFETCH(int, rifiutata);
        AmbienteTest amb;
        amb.EntraInDitta(QStringLiteral("Etichette"));
        modDatabase::ApriDatabase();
        datiprova::CliFor(QStringLiteral("ROSSI"));
        const db::Recordset rs = db::Recordset::Apri(amb.contesto.Db(), QStringLiteral("SELECT * FROM CliFor"));
        QStringList righe = FoglioMm();
        righe[riga - 1] = valore;
        QTemporaryDir dir;
        const auto letto = LeggiFoglioEtichette(FileFoglio(dir, righe));
        QVERIFY(std::holds_alternative<Foglio>(letto));
        StampanteRegistrata s(210, 297);
        QCOMPARE(PosizionaEtichette(s, std::get<Foglio>(letto), rs), rifiutata);
        QCOMPARE(Testi(s).isEmpty(), rifiutata != 0);
    }

    // Hundredths of an inch: 9 inches are wider than the paper.
    void fuoriCartaInPollici()
    {
        QTemporaryDir dir;
        const auto letto = LeggiFoglioEtichette(FileFoglio(dir, {"Arial", "10", "N", "in", "900", "100", "0", "0", "8", "1", "0", "0"}));
        StampanteRegistrata s(200, 287);
        QCOMPARE(RigaFuoriCarta(s, std::get<Foglio>(letto)), 5);
        StampanteRegistrata larga(230, 287);
        QCOMPARE(RigaFuoriCarta(larga, std::get<Foglio>(letto)), 0);
    }

    void postiCoda_data()
    {
        QTest::addColumn<int>("riga");
        QTest::addColumn<int>("colonna");
        QTest::addColumn<int>("numero");
        QTest::addColumn<QString>("posti");  // row/column, "+" before a new sheet
        QTest::newRow("riga 8 colonna 1") << 8 << 1 << 3 << "8/1 8/2 7/1";
        QTest::newRow("riga 1 colonna 2") << 1 << 2 << 2 << "1/2 +8/1";
        QTest::newRow("colonna 3") << 5 << 3 << 2 << "4/1 4/2";
        QTest::newRow("colonna 3 in riga 1") << 1 << 3 << 1 << "+8/1";
        QTest::newRow("foglio intero") << 1 << 1 << 4 << "1/1 1/2 +8/1 8/2";
    }
    void postiCoda()
    {
        QFETCH(int, riga);
        QFETCH(int, colonna);
        QFETCH(int, numero);
        QFETCH(QString, posti);
        QStringList scritti;
        for (const Posto& p : PostiCoda(riga, colonna, numero))
            scritti << QStringLiteral("%1%2/%3").arg(p.nuovaPagina ? QStringLiteral("+") : QString()).arg(p.riga).arg(p.colonna);
        QCOMPARE(scritti.join(u' '), posti);
    }

    // The queue on the fixed sheet: "Courier New" 11, each label's text 10 mm right and 5 mm
    // down from its corner; a name no party has any more leaves its label empty.
    void stampaCoda()
    {
        AmbienteTest amb;
        amb.EntraInDitta(QStringLiteral("Etichette"));
        modDatabase::ApriDatabase();
        datiprova::CliFor(QStringLiteral("ROSSI"), QStringLiteral("C"), {{QStringLiteral("RagioneSociale1"), QStringLiteral("ROSSI SPA")}});
        datiprova::CliFor(QStringLiteral("L'ARTE"), QStringLiteral("F"), {{QStringLiteral("RagioneSociale1"), QStringLiteral("L'ARTE SNC")}});
        StampanteRegistrata s;
        StampaCoda(amb.contesto, s, {QStringLiteral("ROSSI"), QStringLiteral("SPARITO"), QStringLiteral("L'ARTE")}, 1, 1);
        QCOMPARE(s.CarattereCorrente(), (Stampante::Carattere{QStringLiteral("Courier New"), 11, false, false}));
        const QList<Testo> t = Testi(s);
        QCOMPARE(t.size(), 2);
        QCOMPARE(t.at(0).testo, QStringLiteral("ROSSI SPA"));
        QCOMPARE(t.at(0).pagina, 1);
        QCOMPARE(t.at(0).x, 15.0);
        QCOMPARE(t.at(0).y, 9.0);
        // SPARITO had row 1 column 2; L'ARTE starts the next sheet at row 8 column 1.
        QCOMPARE(t.at(1).testo, QStringLiteral("L'ARTE SNC"));
        QCOMPARE(t.at(1).pagina, 2);
        QCOMPARE(t.at(1).x, 15.0);
        QCOMPARE(t.at(1).y, 4 + 7 * 36.0 + 5);
    }
};

QTEST_GUILESS_MAIN(tst_Etichette)
#include "tst_Etichette.moc"
