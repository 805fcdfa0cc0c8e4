// The register list windows: the chart of accounts and the table lists by their code, the
// parties' lists opened from the browse (captions, filters hidden for the browse's rows, the
// browse's rows printed), the label windows (the sheet file refused with its line, the
// question with the count, the queue kept across openings and printed upwards), on screen, on
// the recording surface and in PDF.
#include <QtTest>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "DatiProva.h"
#include "FinestreModali.h"
#include "Fixture.h"
#include "core/StackParametri.h"
#include "core/modDatabase.h"
#include "core/modOpzioni.h"
#include "core/modStampa.h"
#include "core/tests/ui/StampeCatturate.h"
#include "core/ui/ProceduraReport.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modFinestre.h"
#include "masterdata/frmBrCliFor.h"
#include "masterdata/frmEleCliFor.h"
#include "masterdata/frmEleTabelle.h"
#include "masterdata/frmStampaEtichette.h"
#include "masterdata/frmStampaEtichetteIndirizzi.h"
#include "masterdata/frmStampaVideoStampante.h"
#include "platform/Database.h"
#include "platform/Recordset.h"
#include "platform/Stampante.h"
#include "platform/ui/Modale.h"
#include "platform/ui/StampanteCorrente.h"

namespace {

// Every modal window shown: its name, then `azione` on it; closed unless it closed itself.
class Finestre {
public:
    using Azione = std::function<void(QDialog*)>;
    // The handler captures `this`, so the object has to stay where it was built until the
    // destructor puts the earlier handler back. With no action given, a window is just recorded
    // and closed.
    explicit Finestre(Azione azione = {}) : m_azione(std::move(azione))
    {
        // The handler installed before is kept, so that the destructor can restore it and nothing
        // set here reaches the next test.
        m_prima = Modale::ImpostaGestore([this](QDialog* d) {
            // The window must be shown before the action runs: the check below takes a window that
            // is no longer visible for one that closed itself.
            d->show();
            nomi << d->objectName();
            if (m_azione)
                m_azione(d);
            // A window that accepted itself is already hidden and keeps its result; one left open
            // is rejected here, so its result becomes 0.
            if (d->isVisible())
                d->reject();
            // The dialog's own result goes back to the code that asked for the window, as if a
            // user had closed it.
            return d->result();
        });
    }
    ~Finestre() { Modale::ImpostaGestore(m_prima); }
    // Object names in the order of showing. An empty list proves that no window was opened, a list
    // of one that the same window served the whole action.
    QStringList nomi;

private:
    Azione m_azione;
    // The handler found at construction, owned here until the destructor gives it back.
    Modale::Gestore m_prima;
};

// A sheet that fits the recorded 200 x 287 mm paper whole.
QStringList FoglioMm() { return {"Courier New", "10", "N", "mm", "65", "35", "0", "0", "8", "3", "0", "0"}; }

// Points in a millimetre: 72 to the inch over 25.4 mm, about 2.83. A corner at 10 mm is thus
// expected at about 28.3 points.
constexpr double Pt = 72 / 25.4;

// Each word of a PDF with its box in points from the paper's top left corner, read back with
// pdftotext.
QHash<QString, QRectF> ParolePdf(const QString& pdf)
{
    // Keyed by the word itself: a word met twice keeps its last box, so names looked up must
    // appear once in the PDF and hold no blanks.
    QHash<QString, QRectF> trovate;
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // A missing tool stops the whole program, so it cannot pass for a PDF without words.
    if (pdftotext.isEmpty())
        qFatal("pdftotext (Debian poppler-utils) is needed");
    QProcess p;
    p.start(pdftotext, {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // A start that fails, a run over 30 seconds or an exit code other than 0 gives an empty
    // result; the callers then fail on the word they look for.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return trovate;
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // The captures are xMin, yMin, xMax, yMax and the text, in that order; the first two make the
    // top left corner, the next two the bottom right.
    const QRegularExpression parola(QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    for (auto it = parola.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        trovate.insert(m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                              QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())));
    }
    return trovate;
}

void ScriviFoglio(const QStringList& righe)
{
    QFile f(QStringLiteral("BrevixFoglioEtichette.txt"));
    if (f.open(QIODevice::WriteOnly))
        f.write(righe.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
}

}  // namespace

// Tests of the list and label windows. The windows take their codes from StackParametri, so a test
// pushes them before it builds the window, clicks the controls and then compares what `stampe`
// recorded (previews in `anteprime`, print jobs in `lavori`) and what `amb` collected as messages.
// Windows opened by the browse run inside a Finestre action, which ends before the call that
// opened them returns.
class tst_frmElenchiRegistri : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(QLatin1String("This plugin does not support")); }
    // Runs before each test and before each row of its data, so every case starts from the same
    // three parties, options and empty queue.
    void init()
    {
        // The environment comes first: the company is entered through it, and the database is
        // opened once the company is entered.
        amb = std::make_unique<AmbienteTest>();
        amb->EntraInDitta(QStringLiteral("Elenchi"));
        modDatabase::ApriDatabase();
        // The options are global. Starting again from the defaults undoes what an earlier test
        // changed, such as `ProporreElenchiSuVideo` in tabelle().
        OpzioniProgramma = modOpzioni::OpzioniPredefinite();
        // Has to follow the line above, which replaces the whole set of options.
        OpzioniProgramma.SceltaAutomaticaCarattereCompresso = false;
        // A fixed working date, so that nothing under test depends on the day it is run.
        DatiSessione.DataDiLavoro = QDate(2024, 3, 20);
        modDatabase::Db().Esegui(QStringLiteral("UPDATE DatiAzienda SET RagioneSociale1 = 'BREVIX SRL', RagioneSociale2 = ''"));
        // ROSSI has a full address: its label reads "ROSSI SPA", "20100 MILANO (MI)", and its
        // phone number is the one expected in the phone book.
        datiprova::CliFor(QStringLiteral("ROSSI"), QStringLiteral("C"),
                          {{QStringLiteral("RagioneSociale1"), QStringLiteral("ROSSI SPA")}, {QStringLiteral("Telefono1"), QStringLiteral("02 1")},
                           {QStringLiteral("cap"), QStringLiteral("20100")}, {QStringLiteral("Citta"), QStringLiteral("MILANO")},
                           {QStringLiteral("Provincia"), QStringLiteral("MI")}});
        // BIANCHI is cancelled (-1) and has a city but no postcode or province. It shows whether a
        // list includes cancelled parties, and its label's second line is "ROMA" alone.
        datiprova::CliFor(QStringLiteral("BIANCHI"), QStringLiteral("C"),
                          {{QStringLiteral("Annullato"), -1}, {QStringLiteral("Citta"), QStringLiteral("ROMA")}});
        // The one supplier. Customers' tests count two names, so VERDI turning up among them would
        // make them fail.
        datiprova::CliFor(QStringLiteral("VERDI"), QStringLiteral("F"));
        stampe = std::make_unique<StampeCatturate>();
        // The queue is static and outlives its windows; labels left by one test would otherwise be
        // printed by the next.
        frmStampaEtichetteIndirizzi::CodaEtichette().clear();
    }
    void cleanup()
    {
        // Reverse order of init(): the recording goes while the environment it was made in still
        // exists.
        stampe.reset();
        amb.reset();
    }

    // The chart of accounts: on screen the window stays, on paper the title has its page.
    void pianoDeiConti()
    {
        // The stored codes come out as words in the list: SP as "Patrimoniale", C as "Clienti".
        datiprova::Inserisci(QStringLiteral("PianoConti"), {{QStringLiteral("idConto"), QStringLiteral("001")},
                                                            {QStringLiteral("Tipo"), QStringLiteral("SP")},
                                                            {QStringLiteral("ClienteFornitore"), QStringLiteral("C")},
                                                            {QStringLiteral("Descrizione"), QStringLiteral("CLIENTI")}});
        StackParametri::Push(QStringLiteral("PC"));
        frmStampaVideoStampante w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Stampa piano dei conti"));
        // With the default options the screen is preselected; tabelle() covers the opposite
        // setting.
        QVERIFY(w.optVideo->isChecked());
        w.cmdOk->click();
        QCOMPARE(stampe->anteprime.size(), 1);
        // The screen list opens with a rule of 85 dashes, then the title after 34 blanks with the
        // line ended right behind it: no page number on screen.
        QVERIFY(stampe->anteprime.at(0).startsWith(QString(85, u'-') + QStringLiteral("\r\n") + QString(34, u' ') + QStringLiteral("PIANO DEI CONTI\r\n")));
        QVERIFY(stampe->anteprime.at(0).contains(QStringLiteral("001         Patrimoniale Clienti   CLIENTI")));
        // 0 is the result of a dialog that was never accepted, so the preview did not close the
        // window and the same one can go on to print.
        QCOMPARE(w.result(), 0);
        w.optStampante->click();
        w.cmdOk->click();
        QCOMPARE(stampe->lavori.size(), 1);
        // The page number ends flush with the 85 character rule: 34 blanks, 15 of title, 28 blanks
        // and 8 of "Pag.   1" make 85.
        QVERIFY2(stampe->lavori.at(0).testi.contains(QString(34, u' ') + QStringLiteral("PIANO DEI CONTI") + QString(28, u' ') + QStringLiteral("Pag.   1")),
                 qPrintable(stampe->lavori.at(0).testi.join(u'\n')));
        // Printing on paper accepts the window, unlike the preview above.
        QCOMPARE(w.result(), int(QDialog::Accepted));
    }

    // `pila` holds the codes in pushing order, so the last is on top. The two rows of the parties'
    // list spoil one code each: an unknown form with a good type, then a good form with an unknown
    // type.
    void codiceErrato_data()
    {
        QTest::addColumn<QString>("finestra");
        QTest::addColumn<QStringList>("pila");
        QTest::newRow("piano dei conti") << "frmStampaVideoStampante" << QStringList{"XX"};
        QTest::newRow("tabelle") << "frmEleTabelle" << QStringList{"Z"};
        QTest::newRow("nominativi: forma") << "frmEleCliFor" << QStringList{"X", "C"};
        QTest::newRow("nominativi: tipo") << "frmEleCliFor" << QStringList{"E", "E"};
    }
    void codiceErrato()
    {
        QFETCH(QString, finestra);
        QFETCH(QStringList, pila);
        for (const QString& p : pila)
            StackParametri::Push(p);
        // Creating the window by its name is enough to reach the error; it is never shown. The
        // `delete` takes the pointer that creation would return.
        QVERIFY_TERMINA(delete RegistroFinestre::Crea(finestra));
        QVERIFY(amb->messaggi.Ultimo().contains(QStringLiteral("Errore parametro")));
    }

    // Pairs each code taken by the window with its caption; tabelle() then prints the list on
    // paper, although no table rows are added by the test.
    void tabelle_data()
    {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<QString>("titolo");
        QTest::newRow("A") << "A" << "Elenco aspetto beni";
        QTest::newRow("P") << "P" << "Elenco produttori";
        QTest::newRow("V") << "V" << "Elenco vettori";
        QTest::newRow("CT") << "CT" << "Elenco causali trasporto";
        QTest::newRow("B") << "B" << "Elenco banche di appoggio";
        QTest::newRow("CPAG") << "CPAG" << "Elenco condizioni di pagamento";
        QTest::newRow("CI") << "CI" << "Elenco codici I.V.A.";
        QTest::newRow("CC") << "CC" << "Elenco centri di costo";
    }
    void tabelle()
    {
        QFETCH(QString, codice);
        QFETCH(QString, titolo);
        // Must be set before the window is built, since the window is expected to come up with the
        // printer already chosen. init() sets the defaults again for the next row.
        OpzioniProgramma.ProporreElenchiSuVideo = false;
        StackParametri::Push(codice);
        frmEleTabelle w;
        QCOMPARE(w.windowTitle(), titolo);
        QVERIFY(w.optStampante->isChecked());
        w.cmdOk->click();
        QCOMPARE(stampe->lavori.size(), 1);
        // The third text of the job is the title line. `value` gives an empty string when there
        // are fewer texts, so a short job fails here instead of reading past the end.
        QVERIFY(stampe->lavori.at(0).testi.value(2).endsWith(QStringLiteral("Pag.   1")));
        // With the printer chosen nothing may go to the screen as well.
        QVERIFY(stampe->anteprime.isEmpty());
    }

    // The transport reasons' printed title: 14 blanks before the page number.
    void titoloCausaliTrasporto()
    {
        StackParametri::Push(QStringLiteral("CT"));
        frmEleTabelle w;
        // The printer is clicked because the default options preselect the screen.
        w.optStampante->click();
        w.cmdOk->click();
        QCOMPARE(stampe->lavori.size(), 1);
        // 18 blanks, 27 characters of title, 14 blanks and 8 of page number: a line of 67
        // characters.
        QCOMPARE(stampe->lavori.at(0).testi.value(2), QString(18, u' ') + QStringLiteral("ELENCO CAUSALI DI TRASPORTO") + QString(14, u' ') + QStringLiteral("Pag.   1"));
    }

    // Row tags give the type first and the form second: "CR" is the customers' phone book. The
    // help topic changes with the form and is the same for customers and suppliers.
    void captionCliFor_data()
    {
        QTest::addColumn<QString>("forma");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("titolo");
        QTest::addColumn<QString>("guida");
        QTest::newRow("CE") << "E" << "C" << "Elenco clienti" << "ElencoCliFor.htm";
        QTest::newRow("CR") << "R" << "C" << "Rubrica telefonica clienti" << "RubricaTelefonicaCliFor.htm";
        QTest::newRow("FE") << "E" << "F" << "Elenco fornitori" << "ElencoCliFor.htm";
        QTest::newRow("FR") << "R" << "F" << "Rubrica telefonica fornitori" << "RubricaTelefonicaCliFor.htm";
    }
    void captionCliFor()
    {
        QFETCH(QString, forma);
        QFETCH(QString, tipo);
        QFETCH(QString, titolo);
        QFETCH(QString, guida);
        // The form is pushed before the type, so the type lies on top; codiceErrato_data() lists
        // its codes in the same order.
        StackParametri::Push(forma);
        StackParametri::Push(tipo);
        frmEleCliFor w;
        QCOMPARE(w.windowTitle(), titolo);
        QCOMPARE(modFinestre::ArgomentoGuida(&w), guida);
        // Cancelled parties are included unless the user clears the box; elencoDalBrowse() relies
        // on this for its first list.
        QVERIFY(w.chkAnnullati->isChecked());
        QVERIFY(!w.chkStampaSelezionati->isChecked());
        // Typed key by key, so that the field's own filtering takes part: the letters become
        // capitals and the quote is dropped.
        QTest::keyClicks(w.txtNomeIni, QStringLiteral("ro'ss"));
        QCOMPARE(w.txtNomeIni->text(), QStringLiteral("ROSS"));
        // The browse's rows in place of the filters: the filters hide.
        w.chkStampaSelezionati->click();
        // isVisibleTo() tells whether a control would show along with its window. The window is
        // never shown here, so isVisible() would be false for all of them and prove nothing.
        for (QWidget* c : std::initializer_list<QWidget*>{w.txtNomeIni, w.txtNomeFin, w.txtTipo, w.lblNomeIni, w.lblNomeFin, w.lblTipo, w.chkAnnullati})
            QVERIFY(!c->isVisibleTo(&w));
        // A second click must bring the filters back.
        w.chkStampaSelezionati->click();
        QVERIFY(w.txtNomeIni->isVisibleTo(&w));
        QVERIFY(w.chkAnnullati->isVisibleTo(&w));
    }

    // From the browse: the cancelled party by default, without it once the box is cleared, and
    // the browse's own rows when asked (cancelled included).
    void elencoDalBrowse()
    {
        StackParametri::Push(QStringLiteral("C"));
        frmBrCliFor br;
        QStringList fatti;
        // Three lists from one opening. The first keeps the default, the second has the box for
        // cancelled parties cleared; the box is then ticked again before the browse's rows are
        // chosen, as that choice hides it.
        Finestre f([&](QDialog* d) {
            auto* w = qobject_cast<frmEleCliFor*>(d);
            // Another window would leave no previews behind, and the checks on the names and on
            // the count below would fail.
            if (!w)
                return;
            w->cmdOk->click();
            w->chkAnnullati->click();
            w->cmdOk->click();
            w->chkAnnullati->click();
            w->chkStampaSelezionati->click();
            w->cmdOk->click();
        });
        // Narrows the browse to BIANCHI. The first two lists must ignore this, as ROSSI in them
        // shows; the third must follow it.
        br.txtSeleziona->setText(QStringLiteral("BIA"));
        br.cmdSeleziona->click();
        br.mnuElencoCompleto->trigger();
        // One name for three previews: the window stayed open between them.
        QCOMPARE(f.nomi, QStringList{QStringLiteral("frmEleCliFor")});
        QCOMPARE(stampe->anteprime.size(), 3);
        // The line break before and the blank after tie the match to a code at the start of a
        // line, not to the same word elsewhere in the list.
        QVERIFY(stampe->anteprime.at(0).contains(QStringLiteral("\r\nBIANCHI ")));
        QVERIFY(stampe->anteprime.at(0).contains(QStringLiteral("\r\nROSSI ")));
        QVERIFY(!stampe->anteprime.at(1).contains(QStringLiteral("\r\nBIANCHI ")));
        QVERIFY(stampe->anteprime.at(1).contains(QStringLiteral("\r\nROSSI ")));
        QVERIFY(stampe->anteprime.at(2).contains(QStringLiteral("\r\nBIANCHI ")));
        QVERIFY(!stampe->anteprime.at(2).contains(QStringLiteral("\r\nROSSI ")));
    }

    // On paper: the printer's page slot and the window closes.
    void rubricaSuCarta()
    {
        // Form R, the phone book, then type C on top.
        StackParametri::Push(QStringLiteral("R"));
        StackParametri::Push(QStringLiteral("C"));
        frmEleCliFor w;
        w.optStampante->click();
        w.cmdOk->click();
        QCOMPARE(stampe->lavori.size(), 1);
        // 32 blanks, 26 characters of title, 22 blanks and 8 of page number make a line of 88.
        QCOMPARE(stampe->lavori.at(0).testi.value(2), QString(32, u' ') + QStringLiteral("RUBRICA TELEFONICA CLIENTI") + QString(22, u' ') + QStringLiteral("Pag.   1"));
        // Blanks around the line are left out of the comparison; those between the name and the
        // number count.
        QCOMPARE(stampe->lavori.at(0).testi.value(6).trimmed(), QStringLiteral("ROSSI                     02 1"));
        QCOMPARE(w.result(), int(QDialog::Accepted));
    }

    void foglioNonValido()
    {
        QStringList righe = FoglioMm();
        righe[5] = QStringLiteral("0");
        ScriviFoglio(righe);
        StackParametri::Push(QStringLiteral("C"));
        frmBrCliFor br;
        // No action is needed: the object is here to record any window that opens.
        Finestre f;
        br.mnuStampaEtichette->trigger();
        QVERIFY(f.nomi.isEmpty());
        QCOMPARE(amb->messaggi.Testi(), QStringList{QStringLiteral("File BrevixFoglioEtichette.txt non valido (riga 6)")});
        QVERIFY(stampe->lavori.isEmpty());
    }

    // Values that put the first label off the paper are refused at print, naming the line,
    // with no job sent; the window stays.
    void foglioFuoriCarta_data()
    {
        QTest::addColumn<int>("riga");
        QTest::addColumn<QString>("valore");
        QTest::newRow("margine di -32768 mm") << 8 << "-32768";
        QTest::newRow("etichette di 8,3 m") << 5 << "8300";
        QTest::newRow("carattere di 32767 punti") << 2 << "32767";
    }
    void foglioFuoriCarta()
    {
        QFETCH(int, riga);
        QFETCH(QString, valore);
        QStringList righe = FoglioMm();
        righe[riga - 1] = valore;
        ScriviFoglio(righe);
        StackParametri::Push(QStringLiteral("C"));
        frmBrCliFor br;
        // Answers yes to the question with the count, which comes before the values are refused.
        amb->messaggi.risposte = {true};
        bool aperta = false;
        Finestre f([&](QDialog* d) {
            if (auto* w = qobject_cast<frmStampaEtichette*>(d)) {
                w->cmdOk->click();
                // Read inside the action, because Finestre closes a window still open as soon as
                // the action ends.
                aperta = w->isVisible();
            }
        });
        br.mnuStampaEtichette->trigger();
        QVERIFY(aperta);
        // Message 0 is the question, message 1 the refusal.
        QCOMPARE(amb->messaggi.Testi().value(1), QStringLiteral("File BrevixFoglioEtichette.txt non valido (riga %1)").arg(riga));
        QVERIFY(stampe->lavori.isEmpty());
    }

    // The question with the count; No prints nothing, Yes prints the browse's rows and the
    // window stays.
    void etichetteDelBrowse()
    {
        ScriviFoglio(FoglioMm());
        StackParametri::Push(QStringLiteral("C"));
        frmBrCliFor br;
        // One answer for each click on OK, taken in order: no, then yes.
        amb->messaggi.risposte = {false, true};
        bool aperta = false;
        Finestre f([&](QDialog* d) {
            auto* w = qobject_cast<frmStampaEtichette*>(d);
            // A failed check in here leaves just the action, not the test; `aperta` then stays
            // false and the check after the menu stops the test.
            QVERIFY(w);
            QCOMPARE(w->windowTitle(), QStringLiteral("Stampa etichette"));
            w->cmdOk->click();
            // After the "no" nothing may have been sent; the total of one job below would not tell
            // which click had printed.
            QVERIFY(stampe->lavori.isEmpty());
            w->cmdOk->click();
            aperta = w->isVisible();
        });
        br.mnuStampaEtichette->trigger();
        QVERIFY(aperta);
        // Two names: the customers BIANCHI, cancelled but shown by the browse, and ROSSI. The
        // supplier is not counted.
        const QString domanda = QStringLiteral("Questa operazione stamperà gli indirizzi di 2 nominativi. \r\n\r\nSei sicuro di voler procedere?");
        QCOMPARE(amb->messaggi.Testi(), (QStringList{domanda, domanda}));
        QCOMPARE(stampe->lavori.size(), 1);
        // Labels follow the browse's order, two texts each. BIANCHI has no postcode and no
        // province, so its city stands alone without brackets.
        QCOMPARE(stampe->lavori.at(0).testi, (QStringList{"BIANCHI", "ROMA", "ROSSI SPA", "20100 MILANO (MI)"}));
    }

    // An empty selection prints nothing and asks nothing.
    void etichetteSenzaRighe()
    {
        ScriviFoglio(FoglioMm());
        // Removes VERDI, the one supplier, before the browse is built, so that the browse opens on
        // no rows.
        modDatabase::Db().Esegui(QStringLiteral("DELETE FROM CliFor WHERE ClienteOFornitore = ?"), {QStringLiteral("F")});
        StackParametri::Push(QStringLiteral("F"));
        frmBrCliFor br;
        Finestre f([&](QDialog* d) {
            if (auto* w = qobject_cast<frmStampaEtichette*>(d))
                w->cmdOk->click();
        });
        br.mnuStampaEtichette->trigger();
        // The window opens even with no rows; it is its OK that does nothing.
        QCOMPARE(f.nomi, QStringList{QStringLiteral("frmStampaEtichette")});
        QVERIFY2(amb->messaggi.Testi().isEmpty(), qPrintable(amb->messaggi.Testi().join(u'|')));
        QVERIFY(stampe->lavori.isEmpty());
    }

    // Each Ctrl+T queues the current party; "Chiudi" keeps the queue, "Stampa" prints it from
    // the typed place upwards and empties it.
    void coda()
    {
        StackParametri::Push(QStringLiteral("C"));
        frmBrCliFor br;
        QStringList mostrati;
        // Counts the openings: the first two are closed with "Chiudi", the third prints.
        int passo = 0;
        Finestre f([&](QDialog* d) {
            auto* w = qobject_cast<frmStampaEtichetteIndirizzi*>(d);
            QVERIFY(w);
            QCOMPARE(w->windowTitle(), QStringLiteral("Stampa indirizzi"));
            // Emptied at each opening, so that after each call the list holds what that window
            // showed.
            mostrati.clear();
            for (int i = 0; i < w->lstNominativi->count(); ++i)
                mostrati << w->lstNominativi->item(i)->text();
            if (++passo < 3) {
                w->cmdChiudi->click();
                return;
            }
            // Three attempts in one opening: without a row, with row 1 but no column, then with
            // both. The first two give the two messages expected below and leave the window
            // usable.
            w->cmdStampa->click();
            w->txtRiga->setText(QStringLiteral("1"));
            w->cmdStampa->click();
            // The letter is dropped as it is typed and the digit stays.
            QTest::keyClicks(w->txtColonna, QStringLiteral("x2"));
            QCOMPARE(w->txtColonna->text(), QStringLiteral("2"));
            w->cmdStampa->click();
        });
        // The party queued is the browse's current record, so the recordset is moved before each
        // new name.
        QVERIFY(br.Data1().Recordset().Cerca({QStringLiteral("nomeAbituale")}, {QStringLiteral("ROSSI")}));
        br.AccodaEtichettaIndirizzo();
        QCOMPARE(mostrati, QStringList{"ROSSI"});
        QVERIFY(br.Data1().Recordset().Cerca({QStringLiteral("nomeAbituale")}, {QStringLiteral("BIANCHI")}));
        br.AccodaEtichettaIndirizzo();
        QCOMPARE(mostrati, (QStringList{"ROSSI", "BIANCHI"}));
        // The same party again without moving: the queue keeps duplicates, and BIANCHI gets two
        // labels.
        br.AccodaEtichettaIndirizzo();
        QCOMPARE(mostrati, (QStringList{"ROSSI", "BIANCHI", "BIANCHI"}));
        QCOMPARE(amb->messaggi.Testi(), (QStringList{"Riga mancante", "Colonna mancante"}));
        // The third opening printed, which empties the queue; the two closings before it had kept
        // it.
        QVERIFY(frmStampaEtichetteIndirizzi::CodaEtichette().isEmpty());
        QCOMPARE(stampe->lavori.size(), 1);
        // Row 1 column 2, then a new sheet: row 8 columns 1 and 2.
        QCOMPARE(stampe->lavori.at(0).pagine, 2);
        QCOMPARE(stampe->lavori.at(0).testi, (QStringList{"ROSSI SPA", "20100 MILANO (MI)", "BIANCHI", "ROMA", "BIANCHI", "ROMA"}));
    }

    // One sheet in PDF through the printing layer: each name at its label's corner, measured
    // from the paper's edge (the PDF printer has margins of its own), and inside the label.
    void etichetteInPdf_data()
    {
        QTest::addColumn<QStringList>("foglio");
        QTest::addColumn<double>("sinistra");
        QTest::addColumn<double>("alto");
        // The whole sheet on A4: 5 + 3 × 65 mm across, 10 + 7 × 36 mm down.
        QTest::newRow("margini 10 e 5 mm") << QStringList{"Courier New", "10", "N", "mm", "65", "36", "10", "5", "7", "3", "0", "0"} << 5.0
                                           << 10.0;
        // The third column ends 1 mm before the paper's right edge.
        QTest::newRow("fino al bordo destro") << QStringList{"Courier New", "10", "N", "mm", "68", "36", "5", "5", "8", "3", "0", "0"}
                                              << 5.0 << 5.0;
    }
    void etichetteInPdf()
    {
        QFETCH(QStringList, foglio);
        QFETCH(double, sinistra);
        QFETCH(double, alto);
        // With BIANCHI and ROSSI these make six customers, two full rows of three labels. The
        // names hold no blanks, since the PDF is read back word by word.
        for (int i = 1; i <= 4; ++i)
            datiprova::CliFor(QStringLiteral("NOME%1").arg(i), QStringLiteral("C"), {{QStringLiteral("RagioneSociale1"), QStringLiteral("NOME%1").arg(i)}});
        ScriviFoglio(foglio);
        const QString pdf = stampe->Cartella() + QStringLiteral("/etichette.pdf");
        // Set before the menu is chosen, so that the job goes to this PDF; its texts are then read
        // from the document.
        stampe->SuPdf(pdf);
        StackParametri::Push(QStringLiteral("C"));
        frmBrCliFor br;
        amb->messaggi.risposte = {true};
        Finestre f([&](QDialog* d) {
            if (auto* w = qobject_cast<frmStampaEtichette*>(d))
                w->cmdOk->click();
        });
        br.mnuStampaEtichette->trigger();
        QVERIFY(QFile::exists(pdf));
        const QHash<QString, QRectF> trovate = ParolePdf(pdf);
        // The browse's order: BIANCHI, NOME1..NOME4, ROSSI; three to a row.
        const QStringList nomi{"BIANCHI", "NOME1", "NOME2", "NOME3", "NOME4", "ROSSI"};
        for (int n = 0; n < nomi.size(); ++n) {
            const double larghezza = foglio.at(4).toDouble();
            // The column is n % 3 and the row n / 3. NOME3 has n = 3, so column 0 and row 1: with
            // margins 5 and 10 mm its corner is at 5 mm across and 10 + 36 = 46 mm down, about
            // 14.2 and 130.4 points. The height can be fixed at 36 because both sheets use it.
            const QRectF etichetta(QPointF((sinistra + (n % 3) * larghezza) * Pt, (alto + (n / 3) * 36) * Pt), QSizeF(larghezza * Pt, 36 * Pt));
            QVERIFY2(trovate.contains(nomi.at(n)), qPrintable(nomi.at(n)));
            const QRectF r = trovate.value(nomi.at(n));
            // Text for a failure: where the word is and where its label lies, both in points.
            const QString dove = QStringLiteral("%1 at %2,%3, label at %4,%5").arg(nomi.at(n)).arg(r.x()).arg(r.y()).arg(etichetta.x()).arg(etichetta.y());
            // The text starts at the label's corner and stays inside it.
            QVERIFY2(qAbs(r.left() - etichetta.left()) < 1, qPrintable(dove));
            // One point of tolerance, about 0.35 mm: enough for rounding, far less than a printer
            // margin left in by mistake.
            QVERIFY2(qAbs(r.top() - etichetta.top()) < 1, qPrintable(dove));
            // The left and top edges are held by the checks above; these two keep the word from
            // running into the next label.
            QVERIFY2(r.right() < etichetta.right() && r.bottom() < etichetta.bottom(), qPrintable(dove));
        }
    }

    // The queue on the fixed sheet in PDF: row 1 column 2 has its corner 110 mm from the left
    // edge and 4 mm from the top, its text 10 mm right and 5 mm down from it.
    void codaInPdf()
    {
        const QString pdf = stampe->Cartella() + QStringLiteral("/coda.pdf");
        stampe->SuPdf(pdf);
        StackParametri::Push(QStringLiteral("C"));
        frmBrCliFor br;
        Finestre f([&](QDialog* d) {
            auto* w = qobject_cast<frmStampaEtichetteIndirizzi*>(d);
            QVERIFY(w);
            // Row and column are set directly; the filtering of typed keys is covered by coda().
            w->txtRiga->setText(QStringLiteral("1"));
            w->txtColonna->setText(QStringLiteral("2"));
            w->cmdStampa->click();
        });
        QVERIFY(br.Data1().Recordset().Cerca({QStringLiteral("nomeAbituale")}, {QStringLiteral("ROSSI")}));
        br.AccodaEtichettaIndirizzo();
        QVERIFY(QFile::exists(pdf));
        // A word not found gives an empty rectangle at 0,0, which fails both checks below.
        const QRectF r = ParolePdf(pdf).value(QStringLiteral("ROSSI"));
        // Divided by `Pt`, so that a failure is told in mm, the unit of the sheet.
        const QString dove = QStringLiteral("ROSSI at %1,%2").arg(r.x() / Pt).arg(r.y() / Pt);
        // 110 + 10 = 120 mm, about 340.2 points.
        QVERIFY2(qAbs(r.left() - 120 * Pt) < 1, qPrintable(dove));
        // 4 + 5 = 9 mm, about 25.5 points.
        QVERIFY2(qAbs(r.top() - 9 * Pt) < 1, qPrintable(dove));
    }

private:
    // Made anew by init() and released by cleanup(). It is declared before `stampe`, so it would
    // also be the last to go if the members were destroyed without cleanup().
    std::unique_ptr<AmbienteTest> amb;
    std::unique_ptr<StampeCatturate> stampe;
};

QTEST_MAIN(tst_frmElenchiRegistri)
#include "tst_frmElenchiRegistri.moc"
