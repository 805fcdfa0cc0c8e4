// Enter in a lookup box presses the window's OK ("Carica", "Scarica" and "Stampa" alike), which
// looks the typed text up once before it saves or acts: the item chosen is the one stored or
// acted on; a lookup cancelled, or finding nothing, stores and does nothing, leaves the window
// open and the focus in the box; a text taken already opens no chooser again. The stock
// movement, load and unload (party and article), article search, bill of materials and its
// copy, payments, withholding certificates, due dates by agent, client's agent, new agent and
// reverse charge. A load or unload opened from an article has taken that article.
#include <QtTest>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <functional>
#include <memory>

#include "DatiProva.h"
#include "FinestreModali.h"
#include "GestoreFinestre.h"
#include "accounting/tests/DittaGiornale.h"
#include "core/StackParametri.h"
#include "core/frmDatiDitta.h"
#include "core/frmDatiReverseCharge.h"
#include "core/modNumeriDocumento.h"
#include "core/modStampa.h"
#include "core/ui/DateGiornoUD.h"
#include "core/ui/ProceduraReport.h"
#include "core/ui/modArchivi.h"
#include "fiscal/frmPagamentiIncassi.h"
#include "fiscal/frmStampaCertRitAcconto.h"
#include "fiscal/frmStampaScadenzeCliFor.h"
#include "masterdata/frmEditAgenti.h"
#include "masterdata/frmEditCliFor.h"
#include "masterdata/frmScCliFor.h"
#include "platform/Stampante.h"
#include "platform/ui/StampanteCorrente.h"
#include "warehouse/frmBrDistintaArticolo.h"
#include "warehouse/frmBrMagazz.h"
#include "warehouse/frmBrMovMag.h"
#include "warehouse/frmCarScar.h"
#include "warehouse/frmCopiaDistinta.h"
#include "warehouse/frmEditDistintaArticolo.h"
#include "warehouse/frmEditMovMag.h"
#include "warehouse/frmRicercaMagazzino.h"
#include "warehouse/frmScArt.h"

namespace {

// A firm whose names begin one another in every register: suppliers BIANCO and BIANCONI (both
// subject to withholding, each with a purchase paid this year and two open due dates), clients
// ROSSI and ROSSINI, agents NERI and NERINI (each with a client owing a due date this month),
// articles VITE10 and VITE8 (BIANCO supplies the first, BIANCONI the second).
struct Banco : dittagiornale::Ditta {
    QStringList certificati;  // the withholding certificates printed, by supplier
    QStringList anteprime;    // the lists shown on screen
    ProceduraReport::FabbricaLavoro fabbricaPrima;
    modStampa::AvvioProgramma avvioPrima;

    Banco()
    {
        DatiSessione.DataDiLavoro = QDate(2024, 3, 15);
        // Nothing remembered from another load or unload.
        modNumeriDocumento::ValoriCondivisi vuoti;
        modNumeriDocumento::SalvaRipristinaValori(vuoti, false);
        OpzioniProgramma.InserimentiMultipli = false;
        OpzioniProgramma.AvvertireSottoScorta = false;
        OpzioniProgramma.CriterioRicercaMagazzino = 1;
        OpzioniProgramma.ProporreElenchiSuVideo = true;
        // Questions take their default answer, as Enter gives.
        amb.messaggi.invio = true;
        const QVariantMap ritenuta{{QStringLiteral("Ritenuta"), QStringLiteral("S")}};
        const qint64 bianco = datiprova::CliFor(QStringLiteral("BIANCO"), QStringLiteral("F"), ritenuta);
        const qint64 bianconi = datiprova::CliFor(QStringLiteral("BIANCONI"), QStringLiteral("F"), ritenuta);
        datiprova::CliFor(QStringLiteral("GRECO SERRAMENTI"), QStringLiteral("F"));
        datiprova::CliFor(QStringLiteral("ROSSINI"));
        const qint64 neri = datiprova::Agente(QStringLiteral("NERI"));
        const qint64 nerini = datiprova::Agente(QStringLiteral("NERINI"));
        Esegui(QStringLiteral("UPDATE CliFor SET idAgente = ? WHERE idCliFor = ?"), {neri, cliente});
        for (const char* codice : {"VITE10", "VITE8", "PADRE"})
            datiprova::Articolo(QLatin1String(codice), {{QStringLiteral("Giacenza"), 10}});
        for (auto [codice, fornitore] : {std::pair{"VITE10", bianco}, std::pair{"VITE8", bianconi}})
            datiprova::Inserisci(QStringLiteral("LinkMagazzinoFornitori"),
                                 {{QStringLiteral("CodiceArticolo"), QLatin1String(codice)}, {QStringLiteral("IdClifor"), fornitore}});

        // Purchases paid this year, and open due dates; BIANCONI's fall first.
        for (auto [fornitore, scadenze] : {std::pair{bianconi, QStringList{"2024-03-01", "2024-03-20"}},
                                           std::pair{bianco, QStringList{"2024-03-25", "2024-03-30"}}}) {
            const qint32 pagata = Registrazione(QStringLiteral("2024-01-10"), QStringLiteral("A"), fornitore);
            Esegui(QStringLiteral("INSERT INTO PrimanotaMovimenti (idPrimanota, DataScadenza, Importo, DataMovimento, "
                                  "LinkGiornaleTestata) VALUES (?, '2024-02-10', 1220000, '2024-02-10', 1)"),
                   {pagata});
            const qint32 aperta = Registrazione(QStringLiteral("2024-02-01"), QStringLiteral("A"), fornitore);
            for (int i = 0; i < scadenze.size(); ++i)
                Esegui(QStringLiteral("INSERT INTO PrimanotaMovimenti (idPrimanota, DataScadenza, Importo, LinkGiornaleTestata) "
                                      "VALUES (?, ?, 610000, ?)"),
                       {aperta, scadenze.at(i), i + 1});
        }
        const qint32 modello = Inserisci(QStringLiteral("INSERT INTO ModelliTestata (Descrizione, TipoIVA, TipoIVARiferimento) "
                                                        "VALUES ('Pagamento fornitori', 'N', 'A')"));
        Esegui(QStringLiteral("INSERT INTO ModelliRighe (idModello, NumeroRiga, idConto, Tipo, DareAvere) VALUES "
                              "(?, 1, '003.001.001', 'TOT', 'D'), (?, 2, '001.002.001', 'TOT', 'A')"),
               {modello, modello});

        // A client of each agent owing a due date this month.
        const qint32 rimessa = Inserisci(QStringLiteral("INSERT INTO CondPag (Descrizione) VALUES ('RIMESSA')"));
        for (auto [nome, agente] : {std::pair{"ALFA", neri}, std::pair{"BETA", nerini}}) {
            const qint64 c = datiprova::CliFor(QLatin1String(nome), QStringLiteral("C"), {{QStringLiteral("idAgente"), agente}});
            const qint32 r = Registrazione(QStringLiteral("2024-02-15"), QStringLiteral("V"), c);
            Esegui(QStringLiteral("UPDATE PrimanotaDocumenti SET idCondPag = ? WHERE idPrimanota = ?"), {rimessa, r});
            Esegui(QStringLiteral("INSERT INTO PrimanotaMovimenti (idPrimanota, DataScadenza, Importo, LinkGiornaleTestata) "
                                  "VALUES (?, '2024-03-10', 1220000, 1)"),
                   {r});
        }

        fabbricaPrima = ProceduraReport::ImpostaFabbricaLavoro([this](const QString& titolo) {
            certificati << titolo.section(u' ', 1);
            return std::make_unique<StampanteRegistrata>();
        });
        avvioPrima = modStampa::ImpostaAvvioProgramma([this](const QString&, const QStringList& a) {
            QFile f(a.value(0));
            anteprime << (f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString());
            f.remove();
            return true;
        });
        StampanteCorrente::ImpostaStampantiDiProva(QStringList{QStringLiteral("Prova")});
    }
    ~Banco()
    {
        ProceduraReport::ImpostaFabbricaLavoro(fabbricaPrima);
        modStampa::ImpostaAvvioProgramma(avvioPrima);
        StampanteCorrente::ImpostaStampantiDiProva(std::nullopt);
    }

    QString Nome(const QVariant& id)
    {
        return Valore(QStringLiteral("SELECT nomeAbituale FROM CliFor WHERE idCliFor = ?"), {id}).toString();
    }
    qint64 Id(const QString& nome) { return Valore(QStringLiteral("SELECT idCliFor FROM CliFor WHERE nomeAbituale = ?"), {nome}).toLongLong(); }
};

// A window of the table opened on the firm: the box, what fills the rest of the window so that
// OK can save, how Enter reaches OK from the box, and what is stored or acted on.
struct Prova {
    std::unique_ptr<QWidget> sotto;    // the window it is opened from
    std::unique_ptr<QDialog> finestra;
    QLineEdit* casella = nullptr;
    std::function<void()> prepara = [] {};
    std::function<void()> premi;
    std::function<QString()> letto;
};

void Digita(QLineEdit* casella, const QString& testo)
{
    casella->setFocus();
    casella->selectAll();
    QTest::keyClicks(casella, testo);
}

// The stock movements of the day and the party of the last one.
QString UltimoMovimento(Banco& b)
{
    return b.Valore(QStringLiteral("SELECT COUNT(*) || '|' || COALESCE((SELECT COALESCE(c.nomeAbituale, '') || '|' || g.Codice "
                                   "FROM GiornaleMagazzino g LEFT JOIN CliFor c ON c.idCliFor = g.IdClifor "
                                   "ORDER BY g.idGiornaleMagazzino DESC LIMIT 1), '') FROM GiornaleMagazzino"))
        .toString();
}

Prova Apri(const QString& finestra, Banco& b)
{
    Prova p;
    if (finestra == u"movimento") {
        // A load from GRECO SERRAMENTI, changed from the day's list.
        datiprova::Inserisci(QStringLiteral("GiornaleMagazzino"), {{QStringLiteral("Codice"), QStringLiteral("VITE8")},
                                                                   {QStringLiteral("quantita"), 1},
                                                                   {QStringLiteral("DataMovimento"), QStringLiteral("2024-03-15")},
                                                                   {QStringLiteral("DataRegistrazione"), QStringLiteral("2024-03-15")},
                                                                   {QStringLiteral("idCausale"), 1},
                                                                   {QStringLiteral("IdClifor"), b.Id(QStringLiteral("GRECO SERRAMENTI"))}});
        auto* elenco = new frmBrMovMag;
        p.sotto.reset(elenco);
        auto* f = new frmEditMovMag(*elenco);
        p.finestra.reset(f);
        p.casella = f->txtCliFor;
        p.letto = [&b] { return UltimoMovimento(b); };
    } else if (finestra == u"carico" || finestra == u"scarico" || finestra == u"articolo del carico") {
        StackParametri::Push(finestra == u"scarico" ? QStringLiteral("S") : QStringLiteral("C"));
        StackParametri::Push(QString());
        auto* f = new frmCarScar;
        p.finestra.reset(f);
        if (finestra == u"articolo del carico") {
            p.casella = f->txtCodice;
            p.prepara = [f] { Digita(f->txtQMov, QStringLiteral("2")); };
        } else {
            p.casella = f->txtCliFor;
            p.prepara = [f] {
                Digita(f->txtCodice, QStringLiteral("VITE8"));
                QTest::keyClick(f->txtCodice, Qt::Key_Tab);
                Digita(f->txtQMov, QStringLiteral("2"));
            };
        }
        p.letto = [&b] { return UltimoMovimento(b); };
    } else if (finestra == u"ricerca") {
        auto* elenco = new frmBrMagazz;
        p.sotto.reset(elenco);
        auto* f = new frmRicercaMagazzino(*elenco);
        p.finestra.reset(f);
        p.casella = f->txtCliente;
        p.letto = [elenco] {
            QStringList codici;
            for (int r = 0; r < elenco->DBGrid1->model()->rowCount(); ++r)
                codici << elenco->DBGrid1->model()->index(r, 1).data().toString();
            return codici.join(u',');
        };
    } else if (finestra == u"distinta") {
        StackParametri::Push(QStringLiteral("PADRE"));
        auto* elenco = new frmBrDistintaArticolo;
        p.sotto.reset(elenco);
        StackParametri::Push(QStringLiteral("PADRE"));
        StackParametri::Push(modArchivi::AzAggiunta);
        auto* f = new frmEditDistintaArticolo(*elenco);
        p.finestra.reset(f);
        p.casella = f->txtCodice;
        p.prepara = [f] { Digita(f->txtQuantita, QStringLiteral("2")); };
        p.letto = [&b] {
            return b.Valore(QStringLiteral("SELECT COALESCE(group_concat(CodFiglio), '') FROM DistinteMagazzino WHERE CodPadre = 'PADRE'"))
                .toString();
        };
    } else if (finestra == u"copia distinta") {
        // VITE8's bill (two DADO) copied into PADRE's.
        datiprova::Articolo(QStringLiteral("DADO"));
        datiprova::Inserisci(QStringLiteral("DistinteMagazzino"), {{QStringLiteral("CodPadre"), QStringLiteral("VITE8")},
                                                                   {QStringLiteral("CodFiglio"), QStringLiteral("DADO")},
                                                                   {QStringLiteral("quantita"), 2}});
        StackParametri::Push(QStringLiteral("PADRE"));
        auto* f = new frmCopiaDistinta;
        p.finestra.reset(f);
        p.casella = f->txtCodice;
        p.letto = [&b] {
            return b.Valore(QStringLiteral("SELECT COALESCE(group_concat(CodFiglio), '') FROM DistinteMagazzino WHERE CodPadre = 'PADRE'"))
                .toString();
        };
    } else if (finestra == u"pagamenti") {
        auto* f = new frmPagamentiIncassi;
        p.finestra.reset(f);
        p.casella = f->txtCliente;
        // BIANCONI's first due date, the list's first row, paid on the payments' template.
        p.prepara = [f] {
            f->TDBGrid1->selectionModel()->select(f->TDBGrid1->model()->index(0, 0),
                                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
            f->cmbModello->setCurrentIndex(0);
            emit f->cmbModello->activated(0);
            f->txtDataRegistrazione->SetText(QStringLiteral("15/03/2024"));
        };
        // Enter in the party box presses nothing there: OK is clicked, and Yes said to its question.
        p.premi = [f, &b] {
            b.amb.messaggi.risposte = {true};
            f->cmdOk->click();
        };
        p.letto = [f, &b] {
            QStringList nomi;
            for (const pagamenti::ScadenzaAperta& s : f->Scadenze())
                nomi << s.NomeAbituale;
            nomi.removeDuplicates();
            return QString::number(b.Conta(QStringLiteral("GiornaleTestata"), QStringLiteral("Tipo = 'M'"))) + u'|' + nomi.join(u',');
        };
    } else if (finestra == u"certificati") {
        auto* f = new frmStampaCertRitAcconto;
        p.finestra.reset(f);
        p.casella = f->txtFornitore;
        p.prepara = [f] { Digita(f->txtLuogoStampa, QStringLiteral("MILANO")); };
        p.letto = [&b] { return b.certificati.join(u','); };
    } else if (finestra == u"scadenze") {
        auto* f = new frmStampaScadenzeCliFor;
        p.finestra.reset(f);
        p.casella = f->txtAgente;
        p.letto = [&b] {
            QStringList clienti;
            for (const char* nome : {"ALFA", "BETA"})
                if (!b.anteprime.isEmpty() && b.anteprime.last().contains(QLatin1String(nome)))
                    clienti << QLatin1String(nome);
            return QString::number(b.anteprime.size()) + u'|' + clienti.join(u',');
        };
    } else if (finestra == u"agente del cliente") {
        // ROSSI, brought by NERI, changed from another window.
        StackParametri::Push(b.cliente);
        StackParametri::Push(QStringLiteral("C"));
        StackParametri::Push(modArchivi::AzModificaEsterna);
        auto* f = new frmEditCliFor;
        p.finestra.reset(f);
        p.casella = f->txtAgente;
        p.letto = [&b] {
            return b.Nome(b.Valore(QStringLiteral("SELECT idAgente FROM CliFor WHERE idCliFor = ?"), {b.cliente}));
        };
    } else if (finestra == u"nuovo agente") {
        StackParametri::Push(modArchivi::AzAggiunta);
        auto* f = new frmEditAgenti;
        p.finestra.reset(f);
        p.casella = f->txtCliente;
        p.prepara = [f] { Digita(f->txtProvvFissa, QStringLiteral("5")); };
        p.letto = [&b] {
            return b.Valore(QStringLiteral("SELECT COALESCE(group_concat(c.nomeAbituale), '') FROM Agenti a "
                                           "JOIN CliFor c ON c.idCliFor = a.idCliFor WHERE c.nomeAbituale LIKE 'BIANC%'"))
                .toString();
        };
    } else if (finestra == u"reverse charge") {
        auto* ditta = new frmDatiDitta;
        p.sotto.reset(ditta);
        auto* f = new frmDatiReverseCharge(*ditta);
        p.finestra.reset(f);
        p.casella = f->txtCliente;
        p.letto = [ditta, &b] { return b.Nome(ditta->txtRCidCliFor->text().toInt()); };
    }
    if (!p.premi)
        p.premi = [casella = p.casella] { QTest::keyClick(casella, Qt::Key_Return); };
    return p;
}

// A chooser worked from the keyboard: `giu` rows down from the first and OK, Annulla when
// negative; then `sotto` active again.
template <class Scelta>
void Scegli(Scelta& s, QPushButton* ok, QPushButton* annulla, int giu, QWidget* sotto)
{
    QVERIFY(Passa(&s));
    s.DBGrid1->setFocus();
    for (int i = 0; i < giu; ++i)
        QTest::keyClick(s.DBGrid1, Qt::Key_Down);
    (giu < 0 ? annulla : ok)->click();
    QCoreApplication::processEvents();
    QVERIFY(Passa(sotto));
}

}  // namespace

class TestInvioSulleCaselle : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(QLatin1String("This plugin does not support")); }
    void cleanup()
    {
        // The client window changed from another one leaves its name for it.
        while (StackParametri::Numero() > 0)
            StackParametri::Pop();
    }
    void invioNellaCasella_data();
    void invioNellaCasella();
    void apertoDaUnArticolo_data();
    void apertoDaUnArticolo();
};

void TestInvioSulleCaselle::invioNellaCasella_data()
{
    QTest::addColumn<QString>("finestra");
    QTest::addColumn<QString>("come");  // scelto, annullato, non registrato, già preso
    QTest::addColumn<QString>("testo");   // typed in the box
    QTest::addColumn<int>("riga");        // the row chosen, -1 Annulla
    QTest::addColumn<QString>("atteso");  // what is then stored or acted on
    QTest::addColumn<QString>("messaggio");
    struct Caso {
        const char* finestra;
        const char* testo;
        const char* atteso;  // with the chooser's second row
        const char* nonRegistrato;
    };
    const Caso casi[] = {
        {"movimento", "BIANCO", "1|BIANCONI|VITE8", "Fornitore non registrato"},
        {"carico", "BIANCO", "1|BIANCONI|VITE8", "Fornitore non registrato"},
        {"scarico", "ROSSI", "1|ROSSINI|VITE8", "Cliente non registrato"},
        {"articolo del carico", "VITE", "1||VITE8", "Articolo non registrato"},
        {"ricerca", "BIANCO", "VITE8", "Fornitore non registrato"},
        {"distinta", "VITE", "VITE8", "Articolo non registrato"},
        {"copia distinta", "VITE", "DADO", "Articolo non registrato"},
        {"pagamenti", "BIANCO", "1|BIANCONI", "Fornitore non registrato"},
        {"certificati", "BIANCO", "BIANCONI", "Fornitore non registrato"},
        {"scadenze", "NERI", "1|BETA", "Agente non registrato"},
        {"agente del cliente", "NER", "NERINI", "Agente non registrato"},
        {"nuovo agente", "BIANCO", "BIANCONI", "Fornitore non registrato"},
        {"reverse charge", "ROSSI", "ROSSINI", "Cliente non registrato"},
    };
    for (const Caso& c : casi) {
        const QString f = QString::fromLatin1(c.finestra);
        // Typed as it comes, in small letters: boxes in capitals show it so.
        QTest::addRow("%s, scelto", c.finestra) << f << "scelto" << QString::fromLatin1(c.testo).toLower() << 1 << QString::fromLatin1(c.atteso) << QString();
        QTest::addRow("%s, annullato", c.finestra) << f << "annullato" << QString::fromLatin1(c.testo) << -1 << QString() << QString();
        QTest::addRow("%s, non registrato", c.finestra)
            << f << "non registrato" << QStringLiteral("ZZ") << -1 << QString() << QString::fromLatin1(c.nonRegistrato);
        QTest::addRow("%s, già preso", c.finestra) << f << "già preso" << QString::fromLatin1(c.testo) << 1 << QString::fromLatin1(c.atteso)
                                                    << QString();
    }
}

void TestInvioSulleCaselle::invioNellaCasella()
{
    QFETCH(QString, finestra);
    QFETCH(QString, come);
    QFETCH(QString, testo);
    QFETCH(int, riga);
    QFETCH(QString, atteso);
    QFETCH(QString, messaggio);
    Banco b;
    Prova p = Apri(finestra, b);
    QVERIFY(p.casella);
    QDialog* f = p.finestra.get();
    f->show();
    QVERIFY(Passa(f));
    p.prepara();
    const QString prima = p.letto();

    GestoreFinestre<frmScCliFor> partiti([&](frmScCliFor& s, const bool&) { Scegli(s, s.cmdOK, s.cmdAnnulla, riga, f); });
    GestoreFinestre<frmScArt> articoli([&](frmScArt& s, const bool&) { Scegli(s, s.cmdOk, s.cmdAbort, riga, f); });
    const auto scelte = [&] { return partiti.aperte + articoli.aperte; };
    b.amb.messaggi.Pulisci();
    Digita(p.casella, testo);
    if (come == u"già preso") {
        // Looked up on leaving the box, then Enter back in it.
        QTest::keyClick(p.casella, Qt::Key_Tab);
        QCOMPARE(scelte(), 1);
        p.casella->setFocus();
    }
    p.premi();
    QCOMPARE(scelte(), come == u"non registrato" ? 0 : 1);
    if (come == u"scelto" || come == u"già preso") {
        QVERIFY2(p.letto() == atteso, qPrintable(b.amb.messaggi.Testi().join(u'|')));
        QCOMPARE(p.letto(), atteso);
        return;
    }
    QCOMPARE(b.amb.messaggi.Testi(), messaggio.isEmpty() ? QStringList() : QStringList{messaggio});
    QCOMPARE(p.letto(), prima);
    QVERIFY(f->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), p.casella);
    QCOMPARE(p.casella->text(), testo);
}

void TestInvioSulleCaselle::apertoDaUnArticolo_data()
{
    QTest::addColumn<QString>("pulsante");
    QTest::addColumn<bool>("fornitoreRicordato");  // BIANCONI proposed, VITE8's supplier
    QTest::addColumn<QString>("netto");             // the net cost shown
    QTest::addColumn<QString>("atteso");            // the movement stored: party|code|quantity|reason|net cost
    QTest::newRow("carico") << "cmdCarico" << false << "2,00" << "|VITE8|3.0|1|2.0";
    QTest::newRow("carico dal fornitore ricordato") << "cmdCarico" << true << "1,50" << "BIANCONI|VITE8|3.0|1|1.5";
    QTest::newRow("scarico") << "cmdScarico" << false << QString() << "|VITE8|3.0|2|0.0";
}

// "Carico" or "Scarico" on an article of the list: the window shows the article it was opened on
// and has taken it, with the proposed supplier's cost; a quantity and Enter move it, with no
// lookup of its code as a beginning (which VITE80 also has) and no message.
void TestInvioSulleCaselle::apertoDaUnArticolo()
{
    QFETCH(QString, pulsante);
    QFETCH(bool, fornitoreRicordato);
    QFETCH(QString, netto);
    QFETCH(QString, atteso);
    Banco b;
    datiprova::Articolo(QStringLiteral("VITE80"));
    b.Esegui(QStringLiteral("UPDATE Magazzino SET PrezzoListino = 2.5, PrezzoNetto = 2 WHERE Codice = 'VITE8'"));
    b.Esegui(QStringLiteral("UPDATE LinkMagazzinoFornitori SET PrezzoNetto = 1.5 WHERE CodiceArticolo = 'VITE8'"));
    if (fornitoreRicordato) {
        modNumeriDocumento::ValoriCondivisi ricordati;
        ricordati[2] = QString::number(b.Id(QStringLiteral("BIANCONI")));
        ricordati[3] = QStringLiteral("BIANCONI");
        modNumeriDocumento::SalvaRipristinaValori(ricordati, false);
    }
    frmBrMagazz elenco;
    elenco.show();
    QVERIFY(elenco.VaiAlCodice(QStringLiteral("VITE8")));
    GestoreFinestre<frmScArt> articoli([](frmScArt& s, const bool&) { s.cmdAbort->click(); });
    QString codice;
    QString mostrato;
    GestoreFinestre<frmCarScar> carico([&](frmCarScar& f, const bool&) {
        QVERIFY(Passa(&f));
        codice = f.txtCodice->text();
        mostrato = f.txtPrNetto->text();
        Digita(f.txtQMov, QStringLiteral("3"));
        QTest::keyClick(f.txtQMov, Qt::Key_Return);
    });
    b.amb.messaggi.Pulisci();
    elenco.findChild<QPushButton*>(pulsante)->click();
    QCOMPARE(carico.aperte, 1);
    QCOMPARE(codice, QStringLiteral("VITE8"));
    QCOMPARE(b.amb.messaggi.Testi(), QStringList());
    QCOMPARE(articoli.aperte, 0);
    QCOMPARE(mostrato, netto);
    QCOMPARE(b.Conta(QStringLiteral("GiornaleMagazzino")), 1);
    QCOMPARE(b.Valore(QStringLiteral("SELECT COALESCE(c.nomeAbituale, '') || '|' || g.Codice || '|' || g.quantita || '|' || "
                                     "g.idCausale || '|' || g.PrezzoNetto FROM GiornaleMagazzino g "
                                     "LEFT JOIN CliFor c ON c.idCliFor = g.IdClifor"))
                 .toString(),
             atteso);
}

QTEST_MAIN(TestInvioSulleCaselle)
#include "tst_InvioSulleCaselle.moc"
