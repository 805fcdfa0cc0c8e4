// The transport card: when it is asked for, printed or skipped, whose data fill the
// commissioner box, and the page on the recording surface (heading, data inside their boxes,
// the line width given back), with a scripted answer in place of the ask window.
#include <QtTest>

#include "ModuliDiProva.h"
#include "documents/modSchedaTrasporto.h"

using namespace moduliprova;
using namespace modSchedaTrasporto;

namespace {

// A job that hands what it drew to the test when it ends.
class Lavoro : public StampanteRegistrata {
public:
    struct Esito {
        QList<Operazione> operazioni;
        double spessore = -1;
        int lavori = 0;
    };
    explicit Lavoro(Esito& esito) : StampanteRegistrata(200, 287), m_esito(esito) {}
    bool guasto = false;  // the printer fails at the first text

protected:
    void DisegnaTesto(double x, double y, const QString& testo) override
    {
        if (guasto)
            throw ErroreStampante(QStringLiteral("errore della stampante"));
        StampanteRegistrata::DisegnaTesto(x, y, testo);
    }
    void Chiudi() override
    {
        StampanteRegistrata::Chiudi();
        m_esito.operazioni = operazioni;
        m_esito.spessore = SpessoreLinea();
        ++m_esito.lavori;
    }

private:
    Esito& m_esito;
};

// The card's seams while alive: the scripted answer (its questions recorded) and the new jobs.
struct Scena {
    QList<bool> domande;  // the commissioner-missing flag of each question
    RispostaScheda risposta;
    Lavoro::Esito esito;
    Esiti avvisi;  // what the card tells the command
    bool guasto = false;  // the printer of the next jobs fails
    Domanda domandaPrima;
    NuovoLavoro lavoroPrima;
    Scena()
    {
        domandaPrima = ImpostaDomanda([this](bool mancante) {
            domande << mancante;
            return risposta;
        });
        lavoroPrima = ImpostaNuovoLavoro([this](const QString&) {
            auto lavoro = std::make_unique<Lavoro>(esito);
            lavoro->guasto = guasto;
            return lavoro;
        });
    }
    ~Scena()
    {
        ImpostaDomanda(domandaPrima);
        ImpostaNuovoLavoro(lavoroPrima);
    }
};

void Impostazioni(Ditta& d, const QString& regola, bool committente)
{
    d.c().Esegui(QStringLiteral("UPDATE KZER00 SET STStampare = ?, STCommittente1 = ?, STCommittentePIva = ?, STCaricatore1 = 'CARICA SRL', "
                                "STProprietario1 = 'PROPRIETARIO SPA', STLuogoCarico = 'MAGAZZINO DI RHO', STLuogoCompilazione = 'MILANO', "
                                "STDatiCompilatore = 'UFFICIO SPEDIZIONI'"),
                 {regola, committente ? QStringLiteral("COMMITTENTE SRL") : QString(),
                  committente ? QStringLiteral("22222222222") : QString()});
}

QStringList TestiDi(const QList<StampanteRegistrata::Operazione>& operazioni)
{
    QStringList t;
    for (const auto& o : operazioni)
        if (o.tipo == StampanteRegistrata::Tipo::Testo)
            t << o.testo;
    return t;
}

}  // namespace

class tst_SchedaTrasporto : public QObject {
    Q_OBJECT

private slots:
    void decisione_data()
    {
        QTest::addColumn<QString>("regola");
        QTest::addColumn<bool>("committente");
        QTest::addColumn<bool>("stampaRisposta");
        QTest::addColumn<QList<bool>>("domande");
        QTest::addColumn<bool>("stampata");
        QTest::newRow("M senza committente: si chiede con la scelta") << "M" << false << true << QList<bool>{true} << true;
        QTest::newRow("M con committente: niente") << "M" << true << true << QList<bool>{} << false;
        QTest::newRow("S con committente: si stampa") << "S" << true << false << QList<bool>{} << true;
        QTest::newRow("S senza committente: si chiede con la scelta") << "S" << false << false << QList<bool>{true} << false;
        QTest::newRow("C con committente: si chiede senza la scelta") << "C" << true << true << QList<bool>{false} << true;
        QTest::newRow("C con committente, Non stampare") << "C" << true << false << QList<bool>{false} << false;
        QTest::newRow("vuoto senza committente") << "" << false << true << QList<bool>{true} << true;
    }
    void decisione()
    {
        QFETCH(QString, regola);
        QFETCH(bool, committente);
        QFETCH(bool, stampaRisposta);
        QFETCH(QList<bool>, domande);
        QFETCH(bool, stampata);
        Ditta d;
        Impostazioni(d, regola, committente);
        Scena scena;
        scena.risposta = {stampaRisposta, QStringLiteral("V")};
        StampaSchedaTrasporto(d.ctx, scena.avvisi, d.vettore, QStringLiteral("B_"), 7, QDate(2024, 3, 15), d.cliente);
        QCOMPARE(scena.domande, domande);
        QCOMPARE(scena.esito.lavori, stampata ? 1 : 0);
        if (stampata)
            QCOMPARE(TestiDi(scena.esito.operazioni).contains(QStringLiteral("COMMITTENTE SRL")), committente);
    }

    // "Stampa i dati del cliente": the client's lines joined by a blank, an empty fourth line.
    void committenteDalCliente()
    {
        Ditta d;
        Impostazioni(d, QStringLiteral("C"), false);
        d.c().Esegui(QStringLiteral("UPDATE CliFor SET RagioneSociale2 = 'E FIGLI', Indirizzo2 = 'SCALA B' WHERE idCliFor = ?"), {d.cliente});
        QCOMPARE(ClienteComeCommittente(d.c(), d.cliente),
                 (SoggettoScheda{{QStringLiteral("ROSSI MARIO SRL E FIGLI"), QStringLiteral("VIA ROMA 1 SCALA B"),
                                  QStringLiteral("20100 MILANO (MI)"), QString()},
                                 QStringLiteral("01234567890")}));
        Scena scena;
        scena.risposta = {true, QStringLiteral("C")};
        StampaSchedaTrasporto(d.ctx, scena.avvisi, d.vettore, QStringLiteral("FA"), 7, QDate(2024, 3, 15), d.cliente);
        QVERIFY(TestiDi(scena.esito.operazioni).contains(QStringLiteral("ROSSI MARIO SRL E FIGLI")));
    }

    // The page: heading, title, every datum inside the rectangle of its box, the line width
    // given back.
    void pagina_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("intestazione");
        QTest::newRow("documento di trasporto") << "B_" << "AD INTEGRAZIONE DEL DOCUMENTO DI TRASPORTO N. 7 DEL 15/03/2024.";
        QTest::newRow("fattura accompagnatoria") << "FA" << "AD INTEGRAZIONE DELLA FATTURA ACCOMPAGNATORIA N. 7 DEL 15/03/2024.";
    }
    void pagina()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, intestazione);
        Ditta d;
        Impostazioni(d, QStringLiteral("S"), true);
        d.ctx.Opzioni.SpessoreRiquadriStampaDocumenti = 3;
        Scena scena;
        StampaSchedaTrasporto(d.ctx, scena.avvisi, d.vettore, tipo, 7, QDate(2024, 3, 15), d.cliente);
        QCOMPARE(scena.esito.lavori, 1);
        QCOMPARE(scena.esito.spessore, 0.2);  // the surface's width before the card
        const QList<StampanteRegistrata::Operazione>& op = scena.esito.operazioni;
        const QStringList testi = TestiDi(op);
        QVERIFY(testi.contains(intestazione));
        QCOMPARE(testi.first(), QStringLiteral("SCHEDA DI TRASPORTO"));
        QList<StampanteRegistrata::Operazione> riquadri;
        for (const auto& o : op)
            if (o.tipo == StampanteRegistrata::Tipo::Riquadro)
                riquadri << o;
        QCOMPARE(riquadri.size(), 7);
        // Each datum in the box that holds it, whole (on this surface a character at 10 points is
        // 2 mm wide and its line 5 mm high, more than on paper).
        const QList<QPair<QString, int>> dati = {{"TRASPORTI RAPIDI SPA", 0}, {"VIA DEL PORTO 9", 0}, {"09876543210", 0},
                                                 {"TO/1234567/X", 0}, {"COMMITTENTE SRL", 1}, {"22222222222", 1},
                                                 {"CARICA SRL", 2}, {"PROPRIETARIO SPA", 3}, {"MAGAZZINO DI RHO", 6},
                                                 {"UFFICIO SPEDIZIONI", 6}, {"MILANO, 15/03/2024", 6}};
        for (const auto& [testo, k] : dati) {
            const auto o = std::find_if(op.begin(), op.end(), [&](const auto& x) { return x.testo == testo; });
            QVERIFY2(o != op.end(), qPrintable(testo));
            const auto& b = riquadri[k];
            QVERIFY2(o->x > b.x && o->x + testo.size() * 2 < b.x2 && o->y > b.y && o->y + 5 <= b.y2, qPrintable(testo));
            QCOMPARE(o->carattere.Punti, 10.0);
        }
        // The compiler's cell is right of the separator at 115, the place of compiling left of it.
        QVERIFY(std::find_if(op.begin(), op.end(), [](const auto& x) { return x.testo == u"UFFICIO SPEDIZIONI"; })->x > 115);
        QVERIFY(std::find_if(op.begin(), op.end(), [](const auto& x) { return x.testo == u"MILANO, 15/03/2024"; })->x + 36 < 115);
        // The page fits an A4 printable area.
        QVERIFY(riquadri.last().y2 < 287);
    }

    // A printer error drops the card's job and is told to the command, which shows it: nothing
    // is shown from here.
    void erroreStampante()
    {
        Ditta d;
        Impostazioni(d, QStringLiteral("S"), true);
        Scena scena;
        scena.guasto = true;
        StampaSchedaTrasporto(d.ctx, scena.avvisi, d.vettore, QStringLiteral("B_"), 7, QDate(2024, 3, 15), d.cliente);
        QCOMPARE(scena.esito.lavori, 0);
        QCOMPARE(scena.avvisi.Messaggi(), QStringList{QStringLiteral("Impossibile stampare")});
        QVERIFY(d.amb.messaggi.mostrati.isEmpty());
    }

    void tipoNonCorretto()
    {
        Ditta d;
        Impostazioni(d, QStringLiteral("S"), true);
        Scena scena;
        QVERIFY_THROWS_EXCEPTION(Messaggi::ProgrammaTerminato,
                                 StampaSchedaTrasporto(d.ctx, scena.avvisi, d.vettore, QStringLiteral("F_"), 7, QDate(2024, 3, 15), d.cliente));
        QCOMPARE(d.amb.messaggi.Ultimo(), QStringLiteral("Errore interno: Tipo documento non corretto"));
        QCOMPARE(scena.esito.lavori, 0);
    }

    // The data window's engine: every column written as given and read back, the rule kept as
    // "M", "S" or "C".
    void datiAndataERitorno_data()
    {
        QTest::addColumn<QString>("regola");
        QTest::addColumn<QString>("scritta");
        QTest::newRow("mai") << "M" << "M";
        QTest::newRow("sempre") << "S" << "S";
        QTest::newRow("chiedere") << "X" << "C";
    }
    void datiAndataERitorno()
    {
        QFETCH(QString, regola);
        QFETCH(QString, scritta);
        Ditta d;
        DatiSchedaTrasporto dati;
        int n = 0;
        for (SoggettoScheda* s : {&dati.Committente, &dati.Caricatore, &dati.Proprietario}) {
            for (QString& r : s->Righe) r = QStringLiteral("riga %1").arg(++n);
            s->PartitaIva = QStringLiteral("piva %1").arg(++n);
        }
        dati.LuogoCarico = QStringLiteral("carico");
        dati.LuogoCompilazione = QStringLiteral("compilazione");
        dati.DatiCompilatore = QStringLiteral("compilatore");
        dati.Stampare = regola;
        QVERIFY(modErroriCondivisione::EseguiSenzaDomande(d.c(), [&](modErroriCondivisione::Scrittura& s) { ScriviDatiSchedaTrasporto(s, dati); }));
        dati.Stampare = scritta;
        QCOMPARE(LeggiDatiSchedaTrasporto(d.c()), dati);
    }
};

QTEST_MAIN(tst_SchedaTrasporto)
#include "tst_SchedaTrasporto.moc"
