// The unload of a counter sale killed in the middle, again and again, and two counters closing
// sales of the same articles at once from two processes.
#include <QtTest>

#include <sys/wait.h>
#include <unistd.h>

#include "DatiProva.h"
#include "ProvaUccisioni.h"
#include "core/Contesto.h"
#include "core/modOpzioni.h"
#include "documents/VenditaDettaglio.h"
#include "platform/Database.h"

using namespace VenditaDettaglio;

namespace {

const QStringList Codici = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E")};

ListaVendita Vendita()
{
    ListaVendita l;
    int n = 0;
    for (const QString& codice : Codici) {
        RigaVendita r;
        r.Codice = codice;
        r.Descrizione = codice;
        r.Quantita = decimale::Numero{++n, 0};
        r.Prezzo = Importo::DaUnita(2);
        l.Righe << r;
    }
    return l;
}

// Closes one sale on the current context's firm, the receipt stubbed.
bool ChiudiVendita()
{
    Contesto& c = Contesto::Corrente();
    ListaVendita l = Vendita();
    DomandePolitica si(true);
    Dispositivi d;
    d.Scontrino = [](ListaVendita&) { return EsitoScontrino::Emesso; };
    d.Unita = [&c](const modErroriCondivisione::Operazione& op) { return modErroriCondivisione::EseguiSenzaDomande(c.Db(), op); };
    Esiti avvisi;
    return Chiudi(c, l, si, d, avvisi) == FineChiusura::Chiusa;
}

struct Negozio {
    AmbienteTest amb;
    Negozio()
    {
        amb.EntraInDitta(QStringLiteral("Negozio"));
        modDatabase::ApriDatabase();
        OpzioniProgramma = modOpzioni::OpzioniPredefinite();
        OpzioniProgramma.GestireGiornaleDiMagazzino = true;
        DatiSessione.DataDiLavoro = QDate(2026, 4, 9);
        for (const QString& codice : Codici)
            datiprova::Articolo(codice, {{QStringLiteral("Giacenza"), 100000}});
    }
    QVariant Valore(const QString& sql, const QVariantList& v = {}) { return modDatabase::Db().Valore(sql, v); }
};

}  // namespace

class TestUccisioniVendita : public QObject {
    Q_OBJECT
private slots:
    void scaricoUcciso();
    void dueBanchiInsieme();
};

void TestUccisioniVendita::scaricoUcciso()
{
    // Each kill leaves whole sales only: every article's stock plus what the journal sold is
    // the starting stock, and the journal holds five rows per sale.
    Negozio n;
    ProvaUccisioni prova(20260409);
    prova.Esegui(
        30, [] { QVERIFY(ChiudiVendita()); },
        [&] {
            QCOMPARE(n.Valore(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
            const int righe = n.Valore(QStringLiteral("SELECT COUNT(*) FROM GiornaleMagazzino WHERE idCausale = 7")).toInt();
            QCOMPARE(righe % Codici.size(), 0);
            for (const QString& codice : Codici)
                QCOMPARE(n.Valore(QStringLiteral("SELECT m.Giacenza + COALESCE((SELECT SUM(g.quantita) FROM GiornaleMagazzino g "
                                                 "WHERE g.Codice = m.Codice), 0) FROM Magazzino m WHERE m.Codice = ?"),
                                  {codice})
                             .toDouble(),
                         100000.0);
        });
}

void TestUccisioniVendita::dueBanchiInsieme()
{
    // Two processes close 15 sales each of the same five articles: no sale is lost and no
    // update is lost; lock waits are real here.
    Negozio n;
    constexpr int Vendite = 15;
    modDatabase::ChiudiDatabase();
    QList<pid_t> figli;
    for (int banco = 0; banco < 2; ++banco) {
        const pid_t pid = ::fork();
        QVERIFY(pid >= 0);
        if (pid == 0) {
            db::ImpostaPausaBlocchi({});
            int esito = modDatabase::ApriDatabase() ? 0 : 3;
            for (int v = 0; v < Vendite && esito == 0; ++v)
                try {
                    if (!ChiudiVendita())
                        esito = 4;
                } catch (...) {
                    esito = 5;
                }
            modDatabase::ChiudiDatabase();
            ::_exit(esito);
        }
        figli << pid;
    }
    for (pid_t pid : figli) {
        int stato = 0;
        QCOMPARE(::waitpid(pid, &stato, 0), pid);
        QVERIFY(WIFEXITED(stato));
        QCOMPARE(WEXITSTATUS(stato), 0);
    }
    QVERIFY(modDatabase::ApriDatabase());
    QCOMPARE(n.Valore(QStringLiteral("SELECT COUNT(*) FROM GiornaleMagazzino")).toInt(), 2 * Vendite * int(Codici.size()));
    for (int i = 0; i < Codici.size(); ++i)
        QCOMPARE(n.Valore(QStringLiteral("SELECT Giacenza FROM Magazzino WHERE Codice = ?"), {Codici.at(i)}).toDouble(),
                 100000.0 - 2.0 * Vendite * (i + 1));
}

QTEST_GUILESS_MAIN(TestUccisioniVendita)
#include "tst_UccisioniVendita.moc"
