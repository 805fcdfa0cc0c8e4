// Two stations on one firm: the rows of a registration written by another command (a
// collection from "Pagamenti/incassi", the bank-receipt mark, a credit note's reduction of its
// due date) change the registration's stamp, so that a registration or an invoice opened
// before is refused on save with nothing written, and one opened after is saved keeping them.
#include <QtTest>

#include "DittaFatture.h"
#include "accounting/RegistrazioneIVA.h"
#include "core/Contatori.h"
#include "fiscal/PagamentiIncassi.h"
#include "fiscal/RicevuteBancarie.h"

using modFatture::Fattura;

namespace {

// Every question gets its box's default button, as Enter gives it.
class DomandePredefinite : public Domande {
public:
    bool Chiedi(const QString&) override { return false; }
    bool ChiediSi(const QString&) override { return true; }
};

// What the other station writes on the registration's due date.
enum class Scrittore { Incasso, RiBa, NotaRegistrazione, NotaFattura };
// What the first station has open.
enum class Bersaglio { Registrazione, Fattura };

// The invoice firm with a bank, a collection template (bank Dare, client Avere), the
// credit-note template and its work date on the documents' day.
struct DittaDueStazioni : Ditta {
    qint32 modelloIncasso = 0, modelloNota = 0;

    DittaDueStazioni()
    {
        c().Esegui(QStringLiteral("INSERT INTO PianoConti (idConto, Descrizione, ClienteFornitore, Tipo) "
                                  "VALUES ('001.001.001', 'Banca', 'A', 'SP')"));
        c().Esegui(QStringLiteral("INSERT INTO ModelliTestata (Descrizione, TipoIVA, TipoIVARiferimento) "
                                  "VALUES ('Incasso cliente', 'N', 'V')"));
        modelloIncasso = qint32(c().UltimoId());
        int n = 0;
        for (const QVariantList& r : QList<QVariantList>{{"001.001.001", "TOT", "D"}, {"002.001.001", "TOT", "A"}})
            c().Esegui(QStringLiteral("INSERT INTO ModelliRighe (idModello, NumeroRiga, idConto, Tipo, DareAvere) VALUES (?, ?, ?, ?, ?)"),
                       QVariantList{modelloIncasso, ++n} + r);
        modelloNota = ModelloNota();
        ctx.Sessione.DataDiLavoro = QDate(2024, 3, 15);
        ctx.DataProposta = QDate(2024, 3, 15);
    }

    // A stored sales registration of the client: 100,00 at 22 %, one due date of 122,00.
    qint32 NuovaRegistrazione()
    {
        RegistrazioneIVA r = RegistrazioneIVA::Nuova(ctx);
        r.IdCliForDocumento = cliente;
        if (!r.ApplicaModello(ctx, modello))
            qFatal("template");
        r.Parti.RigheIVA[0].Imponibile = I("100");
        modRigheIVA::ImpostaDaImponibileRiga(c(), r.Parti.RigheIVA[0], contabilita::Moneta::Euro);
        r.ImportoTotale = r.Totali(ctx).Totale();
        r.NDocumento = QString::number(r.progrIVA);
        r.idCondPag = condPag;
        r.CalcolaScadenze(ctx);
        r.RigheDaModello(ctx);
        DomandePolitica si(true);
        const Esiti e = r.Valida(ctx, si);
        if (!e.Valido())
            qFatal("%s", qPrintable(e.Messaggi().join(u'|')));
        RegistrazioneScritta scritta;
        if (!modErroriCondivisione::EseguiSenzaDomande(c(), [&](Scrittura& s) { scritta = r.Scrivi(s, ctx); }) || scritta.Rifiuto)
            qFatal("registration");
        return scritta.chiave;
    }
    // A stored invoice to the client: 100,00 at 22 %, one due date of 122,00; its key.
    modFatture::Fattura::Chiave NuovaFattura()
    {
        modFatture::Fattura f = modFatture::Fattura::Nuova(ctx);
        f.Doc.IdClifor = cliente;
        f.Doc.Importi.idCondPag = condPag;
        f.Doc.Voci = {Riga("100", 22)};
        f.Ricalcola(ctx);
        f.CostruisciGiornale(ctx);
        DomandePolitica si(true);
        const Esiti e = f.Valida(ctx, si);
        if (!e.Valido() || !Salva(f))
            qFatal("invoice");
        return {TipoDocumento::Fattura, f.Doc.IdDocumento};
    }
    QVariant Scadenza(const QString& colonna, qint32 idMovimento)
    {
        return Valore(QStringLiteral("SELECT %1 FROM PrimanotaMovimenti WHERE idMovimento = ?").arg(colonna), {idMovimento});
    }
};

// Another station of the same firm: a connection and a context of its own, with the first
// station's session and options.
struct AltraStazione {
    Contesto ctx;
    explicit AltraStazione(DittaDueStazioni& d)
    {
        ctx.ImpostaConnessione(std::make_unique<db::Connessione>(d.c().File()));
        ctx.Sessione = d.ctx.Sessione;
        ctx.Opzioni = d.ctx.Opzioni;
        ctx.DataProposta = d.ctx.DataProposta;
    }

    // The other station's command on the due date, committed.
    void Scrivi(DittaDueStazioni& d, Scrittore scrittore, qint32 idPrimanota, qint32 idMovimento)
    {
        DomandePolitica si(true);
        bool fatto = false;
        const auto esegui = [&](const modErroriCondivisione::Operazione& op) {
            return modErroriCondivisione::EseguiSenzaDomande(ctx.Db(), op);
        };
        switch (scrittore) {
        case Scrittore::Incasso: {
            pagamenti::Pagamenti p;
            for (const pagamenti::ScadenzaAperta& a : pagamenti::ScadenzeAperte(ctx.Db(), pagamenti::Lato::Vendite, d.cliente))
                if (a.idPrimanota == idPrimanota)
                    p.selezionate << a;
            QCOMPARE(p.selezionate.size(), 1);
            p.modello = pagamenti::VoceModello{d.modelloIncasso, QStringLiteral("Incasso cliente")};
            p.data = QStringLiteral("20/03/2024");
            p.descrizione = QStringLiteral("Incasso fattura");
            QVERIFY(p.Valida(ctx, si).Valido());
            fatto = esegui([&](Scrittura& s) { QVERIFY(pagamenti::RegistraPagamentiIncassi(s, ctx, p).Registrati()); });
            break;
        }
        case Scrittore::RiBa: {
            ricevute::RigaRiBa riga;
            riga.idMovimento = idMovimento;
            fatto = esegui([&](Scrittura& s) { ricevute::SegnaRiBaStampate(s, {riga}); });
            break;
        }
        case Scrittore::NotaRegistrazione: {
            RegistrazioneIVA nota = RegistrazioneIVA::Nuova(ctx);
            nota.IdCliForDocumento = d.cliente;
            QVERIFY(nota.ApplicaModello(ctx, d.modelloNota));
            QVERIFY(nota.NotaAccredito);
            nota.Parti.RigheIVA[0].Imponibile = I("10");
            modRigheIVA::ImpostaDaImponibileRiga(ctx.Db(), nota.Parti.RigheIVA[0], contabilita::Moneta::Euro);
            nota.ImportoTotale = nota.Totali(ctx).Totale();
            nota.NDocumento = QString::number(nota.progrIVA);
            nota.idCondPag = d.condPag;
            nota.CalcolaScadenze(ctx);
            nota.RigheDaModello(ctx);
            QVERIFY(nota.Valida(ctx, si).Valido());
            QCOMPARE(nota.ScadenzaDaRidurre, idMovimento);
            fatto = esegui([&](Scrittura& s) { QVERIFY(!nota.Scrivi(s, ctx).Rifiuto); });
            break;
        }
        case Scrittore::NotaFattura: {
            Fattura nota = Fattura::Nuova(ctx);
            QVERIFY(nota.ImpostaNotaAccredito(ctx, true));
            nota.Doc.IdClifor = d.cliente;
            nota.Doc.Importi.idCondPag = d.condPag;
            nota.Doc.Voci = {Ditta::Riga("10", 22)};
            nota.Ricalcola(ctx);
            nota.CostruisciGiornale(ctx);
            QVERIFY(nota.Valida(ctx, si).Valido());
            QCOMPARE(nota.ScadenzaDaRidurre, idMovimento);
            fatto = esegui([&](Scrittura& s) { QVERIFY(!nota.Scrivi(s, ctx).registrazione.Rifiuto); });
            break;
        }
        }
        QVERIFY(fatto);
    }
};

// What the other station left on the due date, checked against the figures it was given.
void VerificaScritto(DittaDueStazioni& d, Scrittore scrittore, qint32 idPrimanota, qint32 idMovimento)
{
    switch (scrittore) {
    case Scrittore::Incasso:
        QCOMPARE(d.Scadenza(QStringLiteral("DataMovimento"), idMovimento).toString(), QStringLiteral("2024-03-20"));
        QCOMPARE(d.Registrazione(QStringLiteral("Saldato"), idPrimanota).toString(), QStringLiteral("S"));
        QCOMPARE(Importo::DaDb(d.Valore(QStringLiteral("SELECT ImportoEuro FROM GiornaleTestata WHERE idPrimanota = ? AND Tipo = 'M' "
                                                       "AND DataArticolo = '2024-03-20' AND Descrizione = 'Incasso fattura'"),
                                        {idPrimanota})),
                 I("122"));
        break;
    case Scrittore::RiBa:
        QCOMPARE(d.Scadenza(QStringLiteral("StampatoRIBA"), idMovimento).toString(), QStringLiteral("S"));
        break;
    case Scrittore::NotaRegistrazione:
    case Scrittore::NotaFattura:
        // 122,00 less the note's 10,00 + 2,20.
        QCOMPARE(Importo::DaDb(d.Scadenza(QStringLiteral("Importo"), idMovimento)), I("109,80"));
        break;
    }
}

// The first station's copy with its description changed, saved as OK saves it: the checks
// (every question by its default, or Yes to all), then the write in one unit. The refusal, if any.
struct Copia {
    std::optional<RegistrazioneIVA> registrazione;
    std::optional<Fattura> fattura;

    Copia(DittaDueStazioni& d, Bersaglio bersaglio, qint32 idPrimanota, const Fattura::Chiave& chiave)
    {
        if (bersaglio == Bersaglio::Registrazione) {
            registrazione = RegistrazioneIVA::Leggi(d.ctx, idPrimanota);
        } else {
            QString errore;
            fattura = Fattura::Apri(d.ctx, chiave, errore);
        }
    }
    bool Letta() const { return registrazione || fattura; }

    std::optional<QString> Salva(DittaDueStazioni& d, bool predefinite, bool& salvata)
    {
        DomandePredefinite conInvio;
        DomandePolitica si(true);
        Domande& domande = predefinite ? static_cast<Domande&>(conInvio) : si;
        std::optional<QString> rifiuto;
        if (registrazione) {
            RegistrazioneIVA& r = *registrazione;
            r.Descrizione = QStringLiteral("Descrizione cambiata");
            r.ArticoloModificato = r.DatiModificati = true;
            const Esiti e = r.Valida(d.ctx, domande);
            if (!e.Valido())
                return e.Messaggi().join(u'|');
            RegistrazioneScritta scritta;
            salvata = modErroriCondivisione::EseguiSenzaDomande(d.c(), [&](Scrittura& s) { scritta = r.Scrivi(s, d.ctx); });
            rifiuto = scritta.Rifiuto;
        } else {
            Fattura& f = *fattura;
            f.Descrizione = QStringLiteral("Descrizione cambiata");
            f.DatiModificati = true;
            const Esiti e = f.Valida(d.ctx, domande);
            if (!e.Valido())
                return e.Messaggi().join(u'|');
            Fatturazione::FatturaScritta scritta;
            salvata = modErroriCondivisione::EseguiSenzaDomande(d.c(), [&](Scrittura& s) { scritta = f.Scrivi(s, d.ctx); });
            rifiuto = scritta.registrazione.Rifiuto;
        }
        return rifiuto;
    }
};

}  // namespace

Q_DECLARE_METATYPE(Scrittore)
Q_DECLARE_METATYPE(Bersaglio)

class TestTimbroRegistrazione : public QObject {
    Q_OBJECT

private slots:
    void scrittoDaAltri_data();
    void scrittoDaAltri();
};

void TestTimbroRegistrazione::scrittoDaAltri_data()
{
    QTest::addColumn<Scrittore>("scrittore");
    QTest::addColumn<Bersaglio>("bersaglio");
    QTest::addColumn<bool>("apertaPrima");
    const QList<std::pair<const char*, Scrittore>> scrittori = {{"incasso", Scrittore::Incasso},
                                                               {"riba definitiva", Scrittore::RiBa},
                                                               {"nota di accredito registrata", Scrittore::NotaRegistrazione},
                                                               {"nota di accredito fatturata", Scrittore::NotaFattura}};
    const QList<std::pair<const char*, Bersaglio>> bersagli = {{"registrazione", Bersaglio::Registrazione},
                                                              {"fattura", Bersaglio::Fattura}};
    for (const auto& [nomeScrittore, scrittore] : scrittori)
        for (const auto& [nomeBersaglio, bersaglio] : bersagli)
            for (const bool prima : {true, false})
                QTest::addRow("%s, %s aperta %s", nomeScrittore, nomeBersaglio, prima ? "prima" : "dopo")
                    << scrittore << bersaglio << prima;
}

// Opened before the other station's write, saved after: refused with the message for a record
// another user changed, nothing written, the other station's rows as it left them. Opened
// after: saved, keeping them.
void TestTimbroRegistrazione::scrittoDaAltri()
{
    QFETCH(Scrittore, scrittore);
    QFETCH(Bersaglio, bersaglio);
    QFETCH(bool, apertaPrima);
    DittaDueStazioni d;
    Fattura::Chiave chiave{};
    qint32 idPrimanota = 0;
    if (bersaglio == Bersaglio::Registrazione) {
        idPrimanota = d.NuovaRegistrazione();
    } else {
        chiave = d.NuovaFattura();
        idPrimanota = d.Valore(QStringLiteral("SELECT idPrimanota FROM PrimanotaDocumenti WHERE IdDocumento = ?"), {chiave.IdDocumento})
                          .toInt();
    }
    const QList<QVariantList> scadenze =
        d.c().Righe(QStringLiteral("SELECT idMovimento, Importo FROM PrimanotaMovimenti WHERE idPrimanota = ?"), {idPrimanota});
    QCOMPARE(scadenze.size(), 1);
    QCOMPARE(Importo::DaDb(scadenze.first().at(1)), I("122"));
    const qint32 idMovimento = scadenze.first().at(0).toInt();

    std::optional<Copia> copia;
    if (apertaPrima)
        copia.emplace(d, bersaglio, idPrimanota, chiave);
    {
        // Current while it lives: gone before the first station goes on.
        AltraStazione b(d);
        b.Scrivi(d, scrittore, idPrimanota, idMovimento);
    }
    if (QTest::currentTestFailed())
        return;
    VerificaScritto(d, scrittore, idPrimanota, idMovimento);
    if (!apertaPrima)
        copia.emplace(d, bersaglio, idPrimanota, chiave);
    QVERIFY(copia->Letta());

    const auto prima = d.Istantanea();
    bool salvata = false;
    // Saved by Enter; the control says Yes to the question of due dates unlike the total, which
    // a credit note's reduction brings.
    const std::optional<QString> rifiuto = copia->Salva(d, apertaPrima, salvata);
    if (apertaPrima) {
        QCOMPARE(rifiuto.value_or(QString()), Contatori::TestoDatiModificati);
        QVERIFY(!salvata);
        QCOMPARE(d.Istantanea(), prima);
    } else {
        QCOMPARE(rifiuto.value_or(QString()), QString());
        QVERIFY(salvata);
        QCOMPARE(d.Valore(QStringLiteral("SELECT Descrizione FROM GiornaleTestata WHERE idPrimanota = ? AND Tipo = 'D'"), {idPrimanota})
                     .toString(),
                 QStringLiteral("Descrizione cambiata"));
    }
    VerificaScritto(d, scrittore, idPrimanota, idMovimento);
}

QTEST_GUILESS_MAIN(TestTimbroRegistrazione)
#include "tst_TimbroRegistrazione.moc"
