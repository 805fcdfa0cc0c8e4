// The warehouse's long writes killed in the middle, again and again: a METEL import of 20,000
// lines and a cost change on every article. Each is one unit: after every kill the firm opens
// through its check and holds none or all of the run.
#include <QBuffer>
#include <QtTest>

#include "DatiProva.h"
#include "FileMetel.h"
#include "Fixture.h"
#include "ProvaUccisioni.h"
#include "core/Contesto.h"
#include "core/modDatabase.h"
#include "core/modErroriCondivisione.h"
#include "platform/Database.h"
#include "warehouse/modMetel.h"
#include "warehouse/modModificheMassive.h"

using modDatabase::Db;
using modErroriCondivisione::Scrittura;

namespace {

constexpr int Volte = 20;
constexpr int RigheListino = 20000;

// The IVA row with id 1 must exist before the import test, which sets idTabIVA to 1. Tests pass
// amb.contesto on, so the currency and the two cost decimals set here reach the code under test.
struct Ditta {
    AmbienteTest amb;
    Ditta()
    {
        amb.EntraInDitta(QStringLiteral("Alfa"));
        QVERIFY(modDatabase::ApriDatabase());
        amb.contesto.Opzioni.MonetaDefault = QStringLiteral("E");
        amb.contesto.Decimali.Costi = 2;
        datiprova::IVA(1, QStringLiteral("Iva 22%"), 22);
    }
};

// A NULL result becomes 0: MIN over an empty table gives 0, which the cost check then refuses.
int Intero(const QString& sql) { return Db().Valore(sql).toInt(); }

// SQLite answers a single "ok" when it finds no damage, and descriptions of the problems
// otherwise.
void Integro() { QCOMPARE(Db().Valore(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok")); }

}  // namespace

class TestUccisioniMagazzino : public QObject {
    Q_OBJECT

private slots:
    void importazioneMetel();
    void modificaCosti();
};

void TestUccisioniMagazzino::importazioneMetel()
{
    Ditta d;
    QList<QByteArray> righe;
    for (int i = 1; i <= RigheListino; ++i) {
        // Six padded digits keep the 20,000 codes distinct, from C000001 to C020000.
        Rec r = Articolo("C" + QByteArray::number(i).rightJustified(6, '0'));
        r.prezzo = QByteArray::number(1000 + i).rightJustified(11, '0');
        righe << r.Riga();
    }
    QByteArray listino = File(righe);
    ProvaUccisioni prova(20240607);
    // The three callbacks are the run to be killed, the check of what it left, and the reset to an
    // empty table. The reset accepts 0 deleted rows, since a rolled back import leaves none.
    prova.Esegui(
        Volte,
        [&] {
            // Each run opens its own buffer, so it reads the price list from the first byte.
            QBuffer b(&listino);
            b.open(QIODevice::ReadOnly);
            modMetel::Opzioni o;
            o.idTabIVA = 1;
            modMetel::Risultato r;
            // The outcome is checked twice: the write unit must complete, and the import's own
            // result must carry no error.
            QVERIFY(modErroriCondivisione::EseguiSenzaDomande(Db(), [&](Scrittura& s) { r = modMetel::Importa(s, d.amb.contesto, b, o); }));
            QVERIFY2(r.Riuscito(), qPrintable(r.errore));
        },
        [&] {
            Integro();
            const int articoli = Intero(QStringLiteral("SELECT COUNT(*) FROM Magazzino"));
            QVERIFY2(articoli == 0 || articoli == RigheListino, qPrintable(QString::number(articoli)));
            // With no articles the NULL count would be 0 anyway, so prices are checked only after
            // a full import.
            if (articoli == RigheListino)
                QCOMPARE(Intero(QStringLiteral("SELECT COUNT(*) FROM Magazzino WHERE PrezzoListino IS NULL")), 0);
        },
        [&] { QVERIFY(Db().Esegui(QStringLiteral("DELETE FROM Magazzino")) >= 0); });
}

void TestUccisioniMagazzino::modificaCosti()
{
    Ditta d;
    QStringList codici;
    QVERIFY(modErroriCondivisione::EseguiSenzaDomande(Db(), [&](Scrittura& s) {
        for (int i = 1; i <= 2000; ++i) {
            const QString codice = QStringLiteral("A%1").arg(i, 5, 10, QLatin1Char('0'));
            // Both prices start at 100, so the 10 per cent change takes each to 110.
            s.Esegui(QStringLiteral("INSERT INTO Magazzino (Codice, Descrizione, PrezzoListino, PrezzoNetto, Ricar1, Ricar2, Ricar3, "
                                    "Ricar4) VALUES (?, ?, 100, 100, 30, 0, 0, 0)"),
                     {codice, codice});
            codici << codice;
        }
    }));
    ProvaUccisioni prova(20240608);
    // The reset puts both prices back to 100; without it a second completed run would reach 121
    // and fail the check.
    prova.Esegui(
        Volte,
        [&] {
            QVERIFY(modErroriCondivisione::EseguiSenzaDomande(Db(), [&](Scrittura& s) {
                modModificheMassive::ModificaCosti(s, d.amb.contesto, codici, modModificheMassive::Ambito::CostiEPrezzi,
                                                   {*decimale::DaTesto(QStringLiteral("10")), {}}, -1);
            }));
        },
        [&] {
            Integro();
            // Every article changed, or none: one cost for all of them, 100 or 110.
            QCOMPARE(Intero(QStringLiteral("SELECT COUNT(DISTINCT PrezzoNetto) FROM Magazzino")), 1);
            QCOMPARE(Intero(QStringLiteral("SELECT COUNT(DISTINCT PrezzoListino) FROM Magazzino")), 1);
            // One distinct cost was found above, so the minimum stands for every article.
            const int netto = Intero(QStringLiteral("SELECT MIN(PrezzoNetto) FROM Magazzino"));
            QVERIFY2(netto == 100 || netto == 110, qPrintable(QString::number(netto)));
        },
        [&] { QVERIFY(Db().Esegui(QStringLiteral("UPDATE Magazzino SET PrezzoListino = 100, PrezzoNetto = 100")) >= 0); });
}

QTEST_GUILESS_MAIN(TestUccisioniMagazzino)
#include "tst_UccisioniMagazzino.moc"
