// Enter on a focused command button presses that button, in each kind of window: a record edit
// window, a document window, the maintenance, the backup and a print window. "Annulla" so
// pressed saves and runs nothing. In a field Enter still presses OK, also after the focus was on
// another button; in a grid's cell it moves to the next cell. A held Enter presses once.
#include <QtTest>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include "Fixture.h"
#include "GestoreFinestre.h"
#include "core/StackParametri.h"
#include "core/frmCopie.h"
#include "core/frmManutenzione.h"
#include "core/modDatabase.h"
#include "core/modOpzioni.h"
#include "core/ui/Griglia.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modFinestre.h"
#include "documents/frmEditFatture.h"
#include "documents/frmRigheDocumenti.h"
#include "documents/frmStampaFatture.h"
#include "documents/tests/DittaFatture.h"
#include "documents/ui/ModelloRigheDocumento.h"
#include "platform/ui/Modale.h"

namespace {

using M = ModelloRigheDocumento;

// The invoice firm, with what the maintenance and the backup read too: two stock movements for
// the maintenance to remove up to the end of 2003, and a backup folder.
struct Banco : Ditta {
    QString copie;
    QTemporaryDir programma;
    QStringList aperte;  // the windows opened over the one under test
    QStringList guida;   // the help pages asked
    Modale::Gestore gestorePrima;
    modFinestre::ApriPagina aperturaPrima;

    Banco()
    {
        UtenteCorrente = UtenteProgramma();
        copie = amb.Programma() + QStringLiteral("/chiavetta");
        QDir().mkpath(copie);
        OpzioniProgramma.DrivePerBackup = copie;
        OpzioniProgramma.InserimentiMultipli = false;
        ctx.Sessione.DataDiLavoro = QDate(2024, 3, 15);
        ctx.Opzioni.InserimentiMultipli = false;
        c().Esegui(QStringLiteral("UPDATE CliFor SET PartitaIVA = '01234567890' WHERE idCliFor = ?"), {cliente});
        c().Esegui(QStringLiteral("INSERT INTO GiornaleMagazzino (DataMovimento) VALUES ('2003-12-31'), ('2004-01-01')"));
        QDir(programma.path()).mkpath(QStringLiteral("Guida/html"));
        modFinestre::ImpostaCartellaProgramma(programma.path());
        aperturaPrima = modFinestre::ImpostaApertura([this](const QString& file) {
            guida << QFileInfo(file).fileName();
            return true;
        });
        // A window opened over the one under test is noted and closed at once; the rows editor
        // types one row first.
        gestorePrima = Modale::ImpostaGestore([this](QDialog* d) {
            aperte << d->objectName();
            if (auto* r = qobject_cast<frmRigheDocumenti*>(d)) {
                M& m = r->Modello();
                m.setData(m.index(0, M::ColDescrizione), QStringLiteral("Viti"));
                m.setData(m.index(0, M::ColQuantita), QStringLiteral("2"));
                m.setData(m.index(0, M::ColPrezzo), QStringLiteral("40"));
                m.setData(m.index(0, M::ColIVA), QStringLiteral("22"));
                r->accept();
                return r->result();
            }
            return int(QDialog::Rejected);
        });
    }
    ~Banco()
    {
        Modale::ImpostaGestore(gestorePrima);
        modFinestre::ImpostaApertura(aperturaPrima);
        modFinestre::ImpostaCartellaProgramma(QString());
        while (StackParametri::Numero() > 0)
            StackParametri::Pop();
    }
    int Conta(const QString& sql) { return c().Valore(sql).toInt(); }
};

// The window of a kind, as the program opens it for an add or a run.
std::unique_ptr<QDialog> Crea(const QString& finestra)
{
    if (finestra == QLatin1String("cliente")) {
        StackParametri::Push(QStringLiteral("C"));
        StackParametri::Push(1);
        return std::unique_ptr<QDialog>(qobject_cast<QDialog*>(RegistroFinestre::Crea(QStringLiteral("frmEditCliFor"))));
    }
    if (finestra == QLatin1String("fattura")) {
        StackParametri::Push(1);
        return std::unique_ptr<QDialog>(qobject_cast<QDialog*>(RegistroFinestre::Crea(QStringLiteral("frmEditFatture"))));
    }
    if (finestra == QLatin1String("manutenzione"))
        return std::make_unique<frmManutenzione>();
    if (finestra == QLatin1String("copie")) {
        StackParametri::Push(QStringLiteral("C"));
        return std::make_unique<frmCopie>();
    }
    StackParametri::Push(QStringLiteral("F_"));
    return std::make_unique<frmStampaFatture>();
}

void Digita(QWidget* f, const char* nome, const QString& testo)
{
    auto* casella = f->findChild<QLineEdit*>(QLatin1String(nome));
    QVERIFY2(casella, nome);
    casella->setFocus();
    casella->selectAll();
    QTest::keyClicks(casella, testo);
}

// What a user fills in before OK, so that OK has something to save or run.
void Compila(const QString& finestra, QDialog* d, Banco& b)
{
    if (finestra == QLatin1String("cliente")) {
        Digita(d, "txtNomeAbit", QStringLiteral("INVIO"));
        Digita(d, "txtRagSoc1", QStringLiteral("Invio srl"));
    } else if (finestra == QLatin1String("fattura")) {
        auto* f = static_cast<frmEditFatture*>(d);
        f->txtCliente->setText(QStringLiteral("ROSSI"));
        f->CercaCliente();
        f->cmdRighe_Click();
        f->ProponiGiornale();
        b.aperte.clear();
    } else if (finestra == QLatin1String("manutenzione")) {
        Digita(d, "txtDMovMag", QStringLiteral("31/12/2003"));
        b.amb.messaggi.risposte = {true};
    } else if (finestra == QLatin1String("copie")) {
        static_cast<frmCopie*>(d)->chkVerifica->setChecked(false);
        b.amb.messaggi.risposte = {true};  // volume 1
    } else {
        const char* nomi[] = {"txtNumeroIni", "txtAnnoIni", "txtNumeroFin", "txtAnnoFin", "txtNCopie"};
        const QStringList valori = {"1", "2024", "9", "2024", "1"};
        for (int k = 0; k < 5; ++k)
            d->findChild<QLineEdit*>(QLatin1String(nomi[k]))->setText(valori.at(k));
    }
}

// Whether the window's work was done: the client or the invoice saved, the movements of 2003
// removed, the backup written, the range given to the print.
bool Fatto(const QString& finestra, QDialog* d, Banco& b)
{
    if (finestra == QLatin1String("cliente"))
        return b.Conta(QStringLiteral("SELECT COUNT(*) FROM CliFor WHERE nomeAbituale = 'INVIO'")) == 1;
    if (finestra == QLatin1String("fattura"))
        return b.Conta(QStringLiteral("SELECT COUNT(*) FROM TestataFatture")) + b.Conta(QStringLiteral("SELECT COUNT(*) FROM PrimanotaDocumenti"))
               > 0;
    if (finestra == QLatin1String("manutenzione"))
        return b.Conta(QStringLiteral("SELECT COUNT(*) FROM GiornaleMagazzino")) == 1;
    if (finestra == QLatin1String("copie"))
        return !QDir(b.copie).entryList(QDir::Files | QDir::Hidden).isEmpty();
    return static_cast<frmStampaFatture*>(d)->Intervallo().has_value();
}

// Sends Enter to the focused widget as a sequence of keys: "p" a press, "r" a release, capital
// when the platform marked it a repeat, each with its time ("p100 r600 p600").
void SequenzaInvio(const QString& sequenza)
{
    for (const QString& t : sequenza.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const bool premuto = t.front().toLower() == QLatin1Char('p');
        QKeyEvent k(premuto ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"),
                    t.front().isUpper());
        k.setTimestamp(t.mid(1).toULongLong());
        QWidget* w = QApplication::focusWidget();
        QVERIFY2(w, qPrintable(t));
        QApplication::sendEvent(w, &k);
    }
}

// The window shown and active, with the keys going to it.
bool Attiva(QDialog* d)
{
    d->show();
    QApplication::setActiveWindow(d);
    return QTest::qWaitForWindowActive(d);
}

}  // namespace

class TestTastoInvio : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(QLatin1String("This plugin does not support")); }
    void cleanup() { QCOMPARE(StackParametri::Numero(), 0); }

    void invioSulPulsante_data()
    {
        QTest::addColumn<QString>("finestra");
        QTest::addColumn<QString>("pulsante");
        QTest::addColumn<int>("tasto");
        // "fatto": the window's work done and the window closed; "nulla": closed with nothing
        // done; "guida": its help page; any other: the window opened over it, nothing done.
        QTest::addColumn<QString>("esito");
        const int invio = Qt::Key_Return;
        const int tastierino = Qt::Key_Enter;
        QTest::newRow("cliente, OK") << "cliente" << "cmdOK" << invio << "fatto";
        QTest::newRow("cliente, Annulla") << "cliente" << "cmdAnnulla" << invio << "nulla";
        QTest::newRow("cliente, Annulla, tastierino") << "cliente" << "cmdAnnulla" << tastierino << "nulla";
        QTest::newRow("cliente, Sede legale") << "cliente" << "cmdSedeLegale" << invio << "frmIndirizzoSedeLegale";
        QTest::newRow("cliente, ?") << "cliente" << "cmdAiuto" << invio << "guida";
        QTest::newRow("fattura, OK") << "fattura" << "cmdOk" << invio << "fatto";
        QTest::newRow("fattura, Annulla") << "fattura" << "cmdAbort" << invio << "nulla";
        QTest::newRow("fattura, Annulla, tastierino") << "fattura" << "cmdAbort" << tastierino << "nulla";
        QTest::newRow("fattura, Righe") << "fattura" << "cmdRighe" << invio << "frmRigheDocumenti";
        QTest::newRow("fattura, ?") << "fattura" << "cmdHelp" << invio << "guida";
        QTest::newRow("manutenzione, OK") << "manutenzione" << "cmdOk" << invio << "fatto";
        QTest::newRow("manutenzione, Annulla") << "manutenzione" << "cmdAbort" << invio << "nulla";
        QTest::newRow("manutenzione, Annulla, tastierino") << "manutenzione" << "cmdAbort" << tastierino << "nulla";
        QTest::newRow("manutenzione, ?") << "manutenzione" << "cmdHelp" << invio << "guida";
        QTest::newRow("copie, OK") << "copie" << "cmdOk" << invio << "fatto";
        QTest::newRow("copie, Annulla") << "copie" << "cmdAbort" << invio << "nulla";
        QTest::newRow("copie, ?") << "copie" << "cmdHelp" << tastierino << "guida";
        QTest::newRow("stampa, OK") << "stampa" << "cmdOk" << invio << "fatto";
        QTest::newRow("stampa, Annulla") << "stampa" << "cmdAbort" << invio << "nulla";
        QTest::newRow("stampa, ?") << "stampa" << "cmdHelp" << invio << "guida";
    }
    void invioSulPulsante()
    {
        QFETCH(QString, finestra);
        QFETCH(QString, pulsante);
        QFETCH(int, tasto);
        QFETCH(QString, esito);
        Banco b;
        auto d = Crea(finestra);
        QVERIFY(d);
        QVERIFY(Attiva(d.get()));
        Compila(finestra, d.get(), b);
        const QString argomento = modFinestre::ArgomentoGuida(d.get());
        QVERIFY(!argomento.isEmpty());
        QFile pagina(QDir(b.programma.path()).filePath(QStringLiteral("Guida/html/") + argomento));
        QVERIFY(pagina.open(QIODevice::WriteOnly));
        pagina.close();
        QStringList premuti;
        for (QPushButton* p : d->findChildren<QPushButton*>())
            connect(p, &QPushButton::clicked, d.get(), [&premuti, p] { premuti << p->objectName(); });

        auto* b1 = d->findChild<QPushButton*>(pulsante);
        QVERIFY(b1);
        b1->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), b1);
        QTest::keyClick(b1, Qt::Key(tasto), tasto == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);

        QCOMPARE(premuti, QStringList{pulsante});
        QCOMPARE(Fatto(finestra, d.get(), b), esito == QLatin1String("fatto"));
        // Only the work of OK asks or says anything.
        if (esito != QLatin1String("fatto"))
            QCOMPARE(b.amb.messaggi.Testi(), QStringList{});
        if (esito == QLatin1String("fatto") || esito == QLatin1String("nulla")) {
            QVERIFY(!d->isVisible());
            QCOMPARE(d->result(), esito == QLatin1String("fatto") ? int(QDialog::Accepted) : int(QDialog::Rejected));
            QCOMPARE(b.guida, QStringList{});
            QCOMPARE(b.aperte, QStringList{});
        } else if (esito == QLatin1String("guida")) {
            QVERIFY(d->isVisible());
            QCOMPARE(b.guida, QStringList{argomento});
            QCOMPARE(b.aperte, QStringList{});
        } else {
            QVERIFY(d->isVisible());
            QCOMPARE(b.aperte, QStringList{esito});
            QCOMPARE(b.guida, QStringList{});
        }
        if (d->isVisible())
            d->reject();
    }

    // A held Enter presses once, whether or not the platform marks its repeats (X may send each
    // as a release and a press of the same time); pressed again after a release, it presses again.
    void invioTenuto_data()
    {
        QTest::addColumn<QString>("sequenza");
        QTest::addColumn<int>("pressioni");
        QTest::newRow("una pressione") << "p100 r200" << 1;
        QTest::newRow("ripetizioni segnate") << "p100 R600 P600 R640 P640 r700" << 1;
        QTest::newRow("ripetizioni come coppie non segnate") << "p100 r600 p600 r640 p640 r680 p680 r700" << 1;
        QTest::newRow("ripetizioni senza rilascio") << "p100 p600 p640 p680 r700" << 1;
        QTest::newRow("rilasciato e premuto di nuovo") << "p100 r600 p600 r700 p900 r950" << 2;
        QTest::newRow("ripetizioni anche alla seconda") << "p100 r700 p900 r1400 p1400 r1450" << 2;
        QTest::newRow("senza tempi") << "p0 r0 p0 r0" << 2;
        QTest::newRow("rilascio andato altrove") << "p100 p700 p740 p5000 r5100" << 2;
    }
    void invioTenuto()
    {
        QFETCH(QString, sequenza);
        QFETCH(int, pressioni);
        Banco b;
        auto d = Crea(QStringLiteral("cliente"));
        QVERIFY(Attiva(d.get()));
        auto* sede = d->findChild<QPushButton*>(QStringLiteral("cmdSedeLegale"));
        QVERIFY(sede);
        sede->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), sede);
        SequenzaInvio(sequenza);
        QCOMPARE(b.aperte, QStringList(pressioni, QStringLiteral("frmIndirizzoSedeLegale")));
        d->reject();
    }

    // In a field a held Enter presses the window's default button once: OK, a client without its
    // name, refused once.
    void invioTenutoNelCampo()
    {
        Banco b;
        auto d = Crea(QStringLiteral("cliente"));
        QVERIFY(Attiva(d.get()));
        Digita(d.get(), "txtRagSoc1", QStringLiteral("Invio srl"));
        SequenzaInvio(QStringLiteral("p100 r600 p600 R640 P640 p680 r700"));
        QCOMPARE(b.amb.messaggi.Testi().size(), 1);
        QVERIFY(d->isVisible());
        SequenzaInvio(QStringLiteral("p900 r950"));  // pressed again: refused again
        QCOMPARE(b.amb.messaggi.Testi().size(), 2);
        d->reject();
    }

    // The repeats of the Enter that opened a window do not press that window's OK; once the key
    // is released, Enter there does. A tap's release may never arrive (X sends it to the window
    // the new one blocks, where it is dropped): the next press is still a press, in the window
    // opened or, that closed, in the first one.
    void invioTenutoNellaFinestraAperta_data()
    {
        QTest::addColumn<QString>("aperta");   // the keys in the window opened, "|" noted between
        QTest::addColumn<QString>("premuti");  // its buttons pressed, with the "|"s
        QTest::addColumn<QString>("dopo");     // the keys back in the first window
        QTest::addColumn<int>("aperte");
        QTest::newRow("ripetizioni come coppie") << "r600 p600 r640 p640 r680 p680 | r700 p900" << "| cmdOK" << "r950" << 1;
        QTest::newRow("ripetizioni segnate") << "R600 P600 R640 P640 | r700 p900" << "| cmdOK" << "r950" << 1;
        QTest::newRow("rilascio perso") << "p600" << "cmdOK" << "r650" << 1;
        QTest::newRow("rilascio perso, chiusa senza tasti") << "" << "" << "p900 r950" << 2;
    }
    void invioTenutoNellaFinestraAperta()
    {
        QFETCH(QString, aperta);
        QFETCH(QString, premuti);
        QFETCH(QString, dopo);
        QFETCH(int, aperte);
        Banco b;
        auto d = Crea(QStringLiteral("cliente"));
        QVERIFY(Attiva(d.get()));
        QStringList visti;
        const Modale::Gestore banco = Modale::ImpostaGestore([&](QDialog* finestra) {
            b.aperte << finestra->objectName();
            if (b.aperte.size() > 1 || !Attiva(finestra))
                return int(QDialog::Rejected);
            for (QPushButton* p : finestra->findChildren<QPushButton*>())
                connect(p, &QPushButton::clicked, finestra, [&visti, p] { visti << p->objectName(); });
            const QStringList parti = aperta.split(QLatin1Char('|'));
            for (int k = 0; k < parti.size(); ++k) {
                if (k > 0)
                    visti << QStringLiteral("|");
                SequenzaInvio(parti.at(k));
            }
            if (finestra->isVisible())
                finestra->reject();
            return finestra->result();
        });
        auto* sede = d->findChild<QPushButton*>(QStringLiteral("cmdSedeLegale"));
        sede->setFocus(Qt::TabFocusReason);
        SequenzaInvio(QStringLiteral("p100"));
        QVERIFY(Attiva(d.get()));
        QCOMPARE(QApplication::focusWidget(), sede);
        SequenzaInvio(dopo);
        Modale::ImpostaGestore(banco);
        QCOMPARE(b.aperte, QStringList(aperte, QStringLiteral("frmIndirizzoSedeLegale")));
        QCOMPARE(visti.join(QLatin1Char(' ')), premuti);
        QVERIFY(d->isVisible());
        d->reject();
    }

    // Enter in a field presses OK, also when another button had the focus before.
    void invioNelCampo_data()
    {
        QTest::addColumn<QString>("finestra");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("pulsantePrima");  // focused before the field, or none
        QTest::newRow("cliente") << "cliente" << "txtRagSoc1" << "";
        QTest::newRow("cliente, dopo Annulla") << "cliente" << "txtRagSoc1" << "cmdAnnulla";
        QTest::newRow("fattura") << "fattura" << "txtSpeseBolli" << "";
        QTest::newRow("fattura, dopo Righe") << "fattura" << "txtSpeseBolli" << "cmdRighe";
        QTest::newRow("fattura, dopo Annulla") << "fattura" << "txtSpeseBolli" << "cmdAbort";
        QTest::newRow("manutenzione, dopo Annulla") << "manutenzione" << "txtDMovMag" << "cmdAbort";
        QTest::newRow("stampa, dopo Annulla") << "stampa" << "txtNCopie" << "cmdAbort";
    }
    void invioNelCampo()
    {
        QFETCH(QString, finestra);
        QFETCH(QString, campo);
        QFETCH(QString, pulsantePrima);
        Banco b;
        auto d = Crea(finestra);
        QVERIFY(d);
        QVERIFY(Attiva(d.get()));
        Compila(finestra, d.get(), b);
        if (!pulsantePrima.isEmpty()) {
            d->findChild<QPushButton*>(pulsantePrima)->setFocus(Qt::TabFocusReason);
            QCOMPARE(QApplication::focusWidget()->objectName(), pulsantePrima);
        }
        auto* casella = d->findChild<QLineEdit*>(campo);
        QVERIFY(casella);
        casella->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), casella);
        QTest::keyClick(casella, Qt::Key_Return);
        QVERIFY(Fatto(finestra, d.get(), b));
        QVERIFY(!d->isVisible());
        QCOMPARE(d->result(), int(QDialog::Accepted));
        QCOMPARE(b.aperte, QStringList{});
    }

    // Enter in a cell of the invoice's due dates moves to the next cell: nothing is saved.
    void invioNellaGriglia()
    {
        Banco b;
        auto d = Crea(QStringLiteral("fattura"));
        QVERIFY(Attiva(d.get()));
        Compila(QStringLiteral("fattura"), d.get(), b);
        auto* f = static_cast<frmEditFatture*>(d.get());
        f->TabStrip1->setCurrentIndex(1);
        auto* griglia = f->grdScadenze;
        QVERIFY(griglia->model()->rowCount() >= 1);
        griglia->setFocus(Qt::TabFocusReason);
        const QModelIndex prima = griglia->model()->index(0, 0);
        griglia->setCurrentIndex(prima);
        QCOMPARE(QApplication::focusWidget(), griglia);
        QTest::keyClick(griglia, Qt::Key_Return);
        const QModelIndex dopo = griglia->currentIndex();
        QVERIFY(dopo.isValid());
        QVERIFY(dopo.row() > prima.row() || dopo.column() > prima.column());
        QVERIFY(d->isVisible());
        QVERIFY(!Fatto(QStringLiteral("fattura"), d.get(), b));
        d->reject();
    }
};

QTEST_MAIN(TestTastoInvio)
#include "tst_TastoInvio.moc"
