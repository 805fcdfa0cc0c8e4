// The entry window with VAT worked headless through its controls: a template applied, the
// party looked up, amounts typed in the grids, due dates from the payment terms, a partial
// payment through the payment window, and the registration saved into the database.
#include <QtTest>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "FinestreModali.h"
#include "Fixture.h"
#include "GestoreFinestre.h"
#include "accounting/frmBrPrimanota.h"
#include "accounting/frmEditMovimentiPrimanota.h"
#include "accounting/frmEditPrimanota.h"
#include "accounting/ui/GriglieRegistrazione.h"
#include "core/Contatori.h"
#include "core/Contesto.h"
#include "core/DatiSessione.h"
#include "core/StackParametri.h"
#include "core/modDatabase.h"
#include "core/modErroriCondivisione.h"
#include "fiscal/PagamentiIncassi.h"
#include "platform/ui/ModelloPaginato.h"
#include "core/modOpzioni.h"
#include "core/ui/DimensioneFinestre.h"
#include "core/ui/DateGiornoMeseUD.h"
#include "masterdata/frmScCliFor.h"
#include "platform/Database.h"
#include "platform/Recordset.h"

namespace {

Importo I(const char* t) { return *Importo::DaTesto(QString::fromUtf8(t)); }

// A firm in 2024 with a purchase template (taxable debit, tax debit, total credit, VAT 22% of
// which half deductible), a payment template and a supplier whose own account is a cost.
struct Ditta {
    AmbienteTest amb;
    qint32 fornitore = 0;
    Ditta()
    {
        amb.EntraInDitta(QStringLiteral("Registrazioni"));
        modDatabase::ApriDatabase();
        db::Connessione& c = modDatabase::Db();
        const QList<QVariantList> conti = {{"001.001.001", "Cassa", "A", "SP"},
                                           {"003.001.001", "Debiti v/fornitori", "F", "SP"},
                                           {"004.001.001", "IVA acquisti", "A", "SP"},
                                           {"005.001.001", "Merci c/acquisti", "A", "CE"},
                                           {"005.001.002", "Consulenze", "A", "CE"}};
        for (const QVariantList& r : conti)
            c.Esegui(QStringLiteral("INSERT INTO PianoConti (idConto, Descrizione, ClienteFornitore, Tipo) VALUES (?, ?, ?, ?)"), r);
        c.Esegui(QStringLiteral("INSERT INTO CliFor (nomeAbituale, RagioneSociale1, ClienteOFornitore, idContoFornitore) "
                                "VALUES ('BIANCHI', 'Bianchi srl', 'F', '005.001.002')"));
        fornitore = qint32(c.UltimoId());
        c.Esegui(QStringLiteral("INSERT INTO TabellaIVA (idTabIVA, Descrizione, Aliquota, PercDetr, ReverseCharge) VALUES "
                                "(22, 'IVA 22%', 22, 100, 'N'), (122, 'IVA 22% detraibile 50%', 22, 50, 'N')"));
        for (const char* t : {"EserciziContabili", "EserciziIVA"})
            c.Esegui(QStringLiteral("INSERT INTO %1 (Anno, DataIni, DataFin) VALUES (2024, '2024-01-01', '2024-12-31')").arg(QLatin1String(t)));
        c.Esegui(QStringLiteral("INSERT INTO CondPag (idCondPag, Descrizione, Percentuale1, Giorni1, FineMese1) "
                                "VALUES (3, '30 giorni', 100, 30, 0)"));
        c.Esegui(QStringLiteral("INSERT INTO ModelliTestata (idModello, Descrizione, TipoIVA, TipoIVARiferimento, idTabIVA, Scadenze, "
                                "NotaAccredito) VALUES (1, 'Acquisto merci', 'A', 'N', 122, 'S', 'N'), "
                                "(2, 'Pagamento fornitore', 'N', 'A', NULL, 'N', 'N')"));
        c.Esegui(QStringLiteral("INSERT INTO ModelliRighe (idModello, NumeroRiga, idConto, Tipo, DareAvere) VALUES "
                                "(1, 1, '005.001.001', 'IMP', 'D'), (1, 2, '004.001.001', 'IVA', 'D'), "
                                "(1, 3, '003.001.001', 'TOT', 'A'), "
                                "(2, 1, '003.001.001', 'TOT', 'D'), (2, 2, '001.001.001', 'TOT', 'A')"));
        DatiSessione.AnnoContabile = 2024;
        DatiSessione.AnnoIVA = 2024;
        DatiSessione.DataIniContabile = DatiSessione.DataIniIVA = QDate(2024, 1, 1);
        DatiSessione.DataFinContabile = DatiSessione.DataFinIVA = QDate(2024, 12, 31);
        DatiSessione.MonetaEsercizio = QStringLiteral("E");
        Contesto::Corrente().DataProposta = QDate(2024, 3, 15);
        while (StackParametri::Numero() > 0)
            StackParametri::Pop();
    }
    QVariant Valore(const QString& sql) { return modDatabase::Db().Valore(sql); }
    int Conta(const char* tabella) { return Valore(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabella)).toInt(); }
};

void Scegli(QComboBox* lista, const QString& testo)
{
    lista->setCurrentIndex(lista->findText(testo));
    QVERIFY(lista->currentIndex() >= 0);
    Lascia(lista);
}

// Shown and active, so that focus moves as the user's does.
void Mostra(QWidget& f)
{
    f.show();
    QApplication::setActiveWindow(&f);
}

// A control of the window by its name.
template <class T>
T* Controllo(QWidget* f, const char* nome)
{
    auto* c = f->findChild<T*>(QLatin1String(nome));
    if (!c)
        qFatal("%s", nome);
    return c;
}

// A purchase typed as a user would: template, party, document, taxable amount, journal rows.
void Acquisto(QWidget* f, const QString& imponibile = QStringLiteral("100"))
{
    Scegli(Controllo<QComboBox>(f, "cmbModelli"), QStringLiteral("Acquisto merci"));
    Scrivi(Controllo<QLineEdit>(f, "txtNDoc"), QStringLiteral("15"));
    auto* cliFor = Controllo<QLineEdit>(f, "txtCliFor");
    Scrivi(cliFor, QStringLiteral("bianchi"));
    QCOMPARE(cliFor->text(), QStringLiteral("BIANCHI"));  // typed upper case
    Lascia(cliFor);
    QAbstractItemModel* iva = Controllo<QTableView>(f, "grdIVA")->model();
    QVERIFY(iva->setData(iva->index(0, 1), imponibile));
    Entra(Controllo<QTableView>(f, "grdConti"));
}

// Answers Yes to every box; the first time `testo` is asked, another user saves first.
class AltroUtenteAllaDomanda : public Messaggi::Gestore {
public:
    AltroUtenteAllaDomanda(QString testo, std::function<void()> salva) : m_testo(std::move(testo)), m_salva(std::move(salva)) {}
    QStringList testi;
    bool Mostra(Messaggi::Tipo, const QString& testo) override
    {
        testi << testo;
        if (m_salva && testo.startsWith(m_testo))
            std::exchange(m_salva, nullptr)();
        return true;
    }
    [[noreturn]] void Termina(int codice) override { throw Messaggi::ProgrammaTerminato(codice); }

private:
    QString m_testo;
    std::function<void()> m_salva;
};

// Another user's registration saved with progressive 1 of the purchases register.
void SalvaAltroUtente()
{
    modDatabase::Db().Esegui(QStringLiteral("INSERT INTO PrimanotaDocumenti (DataRegistrazione, TipoIVA, NRegistroIVA, EsercizioIVA, "
                                            "progrIVA, NDocumento) VALUES ('2024-03-15', 'A', 1, 2024, 1, 'ALTRO')"));
    modDatabase::Db().Esegui(QStringLiteral("INSERT INTO ProgrDocumenti (Anno, TipoDocumento, Progressivo) VALUES (2024, 'IVA_ACQ', 1)"));
}

// A purchase saved through the window, then given a value of its own in every header column,
// so that a box showing or taking another column than its own shows or saves the wrong value.
// A second supplier (id 50, with the same terms) and other terms (id 4) to change to.
qint32 RegistrazioneDistinta(Ditta& d)
{
    db::Connessione& c = modDatabase::Db();
    c.Esegui(QStringLiteral("UPDATE CliFor SET Ritenuta = 'S'"));
    c.Esegui(QStringLiteral("INSERT INTO CliFor (idCliFor, nomeAbituale, RagioneSociale1, ClienteOFornitore, idContoFornitore, "
                            "Ritenuta, idCondPag) VALUES (50, 'ROSSI', 'Rossi spa', 'F', '005.001.002', 'S', 3)"));
    c.Esegui(QStringLiteral("INSERT INTO CondPag (idCondPag, Descrizione, Percentuale1, Giorni1, FineMese1) "
                            "VALUES (4, '60 giorni', 100, 60, 0)"));
    {
        StackParametri::Push(4);
        frmEditPrimanota f;
        Mostra(f);
        Acquisto(&f);
        Scegli(f.cmbCondPag, QStringLiteral("30 giorni"));
        f.cmdOk->click();
        if (f.isVisible())
            qFatal("%s", qPrintable(d.amb.messaggi.Testi().join(u'|')));
    }
    c.Esegui(QStringLiteral("UPDATE PrimanotaDocumenti SET DataRegistrazione = '2024-03-20', DataDocumento = '2024-03-18', "
                            "NDocumento = 'F/77', progrIVA = 7, NRegistroIVA = 2, ImpNonSoggRitenuta = 300000, ComunicazioneIVA = 5, "
                            "NoleggioLeasing = 'C', NotaAccreditoAnniPrecedenti = 'S'"));
    c.Esegui(QStringLiteral("UPDATE GiornaleTestata SET Descrizione = 'Merci marzo' WHERE Tipo = 'D'"));
    d.amb.messaggi.Pulisci();
    return d.Valore(QStringLiteral("SELECT idPrimanota FROM PrimanotaDocumenti")).toInt();
}

// What a header control shows: a box's text, a list's item, a check as "S" or "N", the VAT
// type as the name of its chosen option.
QString Mostrato(QWidget* w)
{
    if (auto* t = qobject_cast<QLineEdit*>(w))
        return t->text();
    if (auto* l = qobject_cast<QComboBox*>(w))
        return l->currentText();
    if (auto* c = qobject_cast<QCheckBox*>(w))
        return c->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    for (QRadioButton* o : w->findChildren<QRadioButton*>())
        if (o->isChecked())
            return o->objectName();
    return QString();
}

// The header of the registration as stored, by column (the description is the journal article's).
QVariantMap Testata()
{
    const QStringList colonne = {"DataRegistrazione", "DataDocumento", "NDocumento", "progrIVA", "NRegistroIVA", "IdClifor",
                                 "ImportoTotale", "ImpNonSoggRitenuta", "ComunicazioneIVA", "NoleggioLeasing", "idModello",
                                 "idCondPag", "TipoIVA", "Scadenze", "NotaAccredito", "NotaAccreditoAnniPrecedenti"};
    const QVariantList riga =
        modDatabase::Db().Righe(QStringLiteral("SELECT ") + colonne.join(u',') + QStringLiteral(" FROM PrimanotaDocumenti")).value(0);
    QVariantMap t;
    for (int i = 0; i < colonne.size(); ++i)
        t.insert(colonne.at(i), riga.value(i));
    t.insert(QStringLiteral("Descrizione"),
             modDatabase::Db().Valore(QStringLiteral("SELECT Descrizione FROM GiornaleTestata WHERE Tipo = 'D'")));
    return t;
}

// Where the keyboard's keys go: the open list's popup, else the window's focused control. The
// offscreen platform leaves a closed popup the active window: the window takes it back, as it
// does on a desktop.
QWidget* Tastiera(QWidget* finestra)
{
    if (QWidget* p = QApplication::activePopupWidget())
        return p->focusWidget() ? p->focusWidget() : p;
    if (QApplication::activeWindow() != finestra) {
        finestra->activateWindow();
        if (!QTest::qWaitForWindowActive(finestra))
            return nullptr;
    }
    return QApplication::focusWidget();
}

// Keys pressed one at a time, each where the keyboard sends it then: "↓", "↑", "→", "⇱" (Home),
// "⇲" (End), "⇞" (Page Up), "⇟" (Page Down), "⏎" (Enter), "⎋" (Esc) and "#" (F4) are keys, any
// other character is typed.
void Premi(QWidget* finestra, const QString& tasti)
{
    for (const QChar c : tasti) {
        QWidget* w = Tastiera(finestra);
        QVERIFY2(w, "nessun controllo ha la tastiera");
        switch (c.unicode()) {
        case u'↓': QTest::keyClick(w, Qt::Key_Down); break;
        case u'↑': QTest::keyClick(w, Qt::Key_Up); break;
        case u'⏎': QTest::keyClick(w, Qt::Key_Return); break;
        case u'⎋': QTest::keyClick(w, Qt::Key_Escape); break;
        case u'→': QTest::keyClick(w, Qt::Key_Right); break;
        case u'⇱': QTest::keyClick(w, Qt::Key_Home); break;
        case u'⇲': QTest::keyClick(w, Qt::Key_End); break;
        case u'⇞': QTest::keyClick(w, Qt::Key_PageUp); break;
        case u'⇟': QTest::keyClick(w, Qt::Key_PageDown); break;
        case u'#': QTest::keyClick(w, Qt::Key_F4); break;
        default: QTest::keyClick(w, c.toLatin1()); break;
        }
        QCoreApplication::processEvents();
    }
}

}  // namespace

class TestFrmEditPrimanota : public QObject {
    Q_OBJECT

private slots:
    // A list's popup asks for what the offscreen platform cannot do (raise, keyboard grab).
    void initTestCase() { IgnoraAvvisiOffscreen(QLatin1String("This plugin does not support")); }
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }
    void modelloConIvaParzialmenteDetraibile();
    void salvaConScadenzeEPagamentoParziale();
    void scadenzePagateUnaAllaVoltaInLire();
    void rifiutoTieneAperta();
    void pagataDaAltroUtenteTieneAperta();
    void scadenzeDalleCondizioniDellaParte();
    void scadenzeSeguonoIlTotale_data();
    void scadenzeSeguonoIlTotale();
    void dataDocumentoBreve();
    void avvisoNonERifiuto();
    void modificaDalBrowse();
    void dalleRegistrazioni();
    void fuocoDopoRidimensionamento();
    void tabDopoIlModello_data();
    void tabDopoIlModello();
    void nuovoCliForControllaIDiritti();
    void inserimentiMultipli();
    void progressivoPropostoPresoDaAltri_data();
    void progressivoPropostoPresoDaAltri();
    void testataMostrata_data();
    void testataMostrata();
    void testataRipresa_data();
    void testataRipresa();
    void sceltaAnnullata();
    void rigaIvaCorrettaGiornaleSegue();
    void codiceIvaDaTastiera_data();
    void codiceIvaDaTastiera();
};

void TestFrmEditPrimanota::modelloConIvaParzialmenteDetraibile()
{
    Ditta d;
    StackParametri::Push(4);
    frmEditPrimanota f;
    Mostra(f);
    QCOMPARE(f.windowTitle(), QStringLiteral("Aggiunta registrazioni con I.V.A."));
    QCOMPARE(f.txtDataReg->Text(), QStringLiteral("15/03/2024"));
    QCOMPARE(f.txtProgrIVA->text(), QStringLiteral("1"));
    QVERIFY(f.cmbModelli->hasFocus() || !QApplication::focusWidget());
    Acquisto(&f);
    const RegistrazioneIVA& r = f.Registrazione();
    QVERIFY(f.optAcquisti->isChecked());
    QVERIFY(f.chkScadenze->isChecked());
    QVERIFY(f.grdScadenze->isVisibleTo(&f));
    QCOMPARE(f.txtDescrizione->text(), QStringLiteral("Acquisto merci"));
    QCOMPARE(f.lblCliFor->text(), QStringLiteral("Fornitore"));
    QCOMPARE(f.txtCliFor->text(), QStringLiteral("BIANCHI"));
    QCOMPARE(f.IdCliForDocumento, d.fornitore);
    QCOMPARE(r.Parti.RigheIVA.size(), 1);
    QCOMPARE(r.Parti.RigheIVA.at(0).idTabIVA, 122);
    QCOMPARE(r.Parti.RigheIVA.at(0).ImportoIVA, I("22"));
    QCOMPARE(f.txtTotDocumento->text(), QStringLiteral("122,00"));
    // The party's account takes the first cost row; the non-deductible tax goes onto it.
    QCOMPARE(r.Parti.RigheArticolo.size(), 3);
    QCOMPARE(r.Parti.RigheArticolo.at(0).idConto, QStringLiteral("005.001.002"));
    QCOMPARE(r.Parti.RigheArticolo.at(0).ImportoDareEuro, I("111"));
    QCOMPARE(r.Parti.RigheArticolo.at(1).idConto, QStringLiteral("004.001.001"));
    QCOMPARE(r.Parti.RigheArticolo.at(1).ImportoDareEuro, I("11"));
    QCOMPARE(r.Parti.RigheArticolo.at(2).idConto, QStringLiteral("003.001.001"));
    QCOMPARE(r.Parti.RigheArticolo.at(2).ImportoAvereEuro, I("122"));
    QCOMPARE(f.txtTotDare->text(), QStringLiteral("122,00"));
    QCOMPARE(f.txtTotAvere->text(), QStringLiteral("122,00"));
    QCOMPARE(f.txtDifferenza->text(), QString());
    QCOMPARE(f.grdConti->model()->index(0, 1).data().toString(), QStringLiteral("Consulenze"));
    QVERIFY(d.amb.messaggi.mostrati.isEmpty());
}

void TestFrmEditPrimanota::salvaConScadenzeEPagamentoParziale()
{
    Ditta d;
    // As the browse opens it, adding.
    StackParametri::Push(1);
    frmEditPrimanota f;
    Mostra(f);
    Acquisto(&f);
    Scegli(f.cmbCondPag, QStringLiteral("30 giorni"));
    QCOMPARE(f.grdScadenze->model()->rowCount(), 2);  // one due date and the new-row line
    QCOMPARE(f.grdScadenze->model()->index(0, 0).data().toString(), QStringLiteral("15/04/2024"));
    QCOMPARE(f.grdScadenze->model()->index(0, 1).data().toString(), QStringLiteral("122,00 "));
    // Pay 80.00 of it by the payment template, and keep the rest as a new due date.
    GestoreFinestre<frmEditMovimentiPrimanota> pagamento([](frmEditMovimentiPrimanota& p, const bool&) {
        QCOMPARE(p.txtImporto->text(), QStringLiteral("122,00"));
        Lascia(p.txtData->txtData());  // the competence date follows the payment date
        p.txtImporto->setText(QStringLiteral("80"));
        Scegli(p.cmbModelli, QStringLiteral("Pagamento fornitore"));
        p.cmdOk->click();
    });
    d.amb.messaggi.risposte = {true};
    f.grdScadenze->setCurrentIndex(f.grdScadenze->model()->index(0, 0));
    f.cmdMovimenti->click();
    QCOMPARE(pagamento.aperte, 1);
    QCOMPARE(StackParametri::Numero(), 0);
    QVERIFY(f.PagamentiModificati);
    const RegistrazioneIVA& r = f.Registrazione();
    QCOMPARE(r.Parti.ElencoScadenze.size(), 2);
    QCOMPARE(r.Parti.ElencoScadenze.at(0).Importo, I("80"));
    QCOMPARE(r.Parti.ElencoScadenze.at(0).DataMovimento, QDate(2024, 4, 15));
    QCOMPARE(r.Parti.ElencoScadenze.at(1).Importo, I("42"));
    QCOMPARE(r.Parti.ElencoScadenze.at(1).DataScadenza, QDate(2024, 4, 15));
    QVERIFY(!r.Parti.ElencoScadenze.at(1).DataMovimento.isValid());
    QCOMPARE(d.amb.messaggi.mostrati.size(), 1);
    QCOMPARE(d.amb.messaggi.Ultimo(), RegistrazioneIVA::TestoScadenzaResto());
    QCOMPARE(d.amb.messaggi.mostrati.last().tipo, Messaggi::Tipo::ChiediConferma);

    f.cmdOk->click();
    QVERIFY(!f.isVisible());
    QCOMPARE(f.result(), int(QDialog::Accepted));
    QCOMPARE(d.amb.messaggi.mostrati.size(), 1);
    QCOMPARE(d.Conta("PrimanotaDocumenti"), 1);
    QCOMPARE(modDatabase::Db().Righe(QStringLiteral("SELECT NDocumento, TipoIVA, progrIVA, IdClifor, ImportoTotale, Saldato, "
                                                    "CreatoDa FROM PrimanotaDocumenti")),
             (QList<QVariantList>{{QStringLiteral("15"), QStringLiteral("A"), 1, d.fornitore, 1220000, QStringLiteral("N"),
                                   QStringLiteral("P_")}}));
    QCOMPARE(Contesto::Corrente().UltimoDocumentoAcquisto[2], QString::number(d.fornitore));
    QCOMPARE(Contesto::Corrente().UltimoDocumentoAcquisto[4], QStringLiteral("15"));
    QCOMPARE(d.Valore(QStringLiteral("SELECT Progressivo FROM ProgrDocumenti WHERE Anno = 2024 AND TipoDocumento = 'IVA_ACQ'")).toInt(), 1);
    QCOMPARE(d.Conta("PrimanotaIVA"), 1);
    QCOMPARE(d.Valore(QStringLiteral("SELECT COUNT(*) FROM GiornaleTestata WHERE Tipo = 'D'")).toInt(), 1);
    QCOMPARE(d.Valore(QStringLiteral("SELECT COUNT(*) FROM GiornaleTestata WHERE Tipo = 'M'")).toInt(), 1);
    QCOMPARE(d.Valore(QStringLiteral("SELECT ImportoEuro FROM GiornaleTestata WHERE Tipo = 'M'")).toLongLong(), 800000);
    QCOMPARE(d.Conta("GiornaleRighe"), 5);
    QCOMPARE(d.Valore(QStringLiteral("SELECT SUM(ImportoDareEuro) - SUM(ImportoAvereEuro) FROM GiornaleRighe")).toLongLong(), 0);
    QCOMPARE(d.Valore(QStringLiteral("SELECT GROUP_CONCAT(Importo || '/' || IFNULL(DataMovimento, '-')) FROM "
                                     "(SELECT * FROM PrimanotaMovimenti ORDER BY Importo)"))
                 .toString(),
             QStringLiteral("420000/-,800000/2024-04-15"));
}

// The supplier's own terms, filled by the program, give the due dates as chosen ones do: OK
// saves without asking about missing due dates.
// A euro firm's purchase of 2001, kept in lire: 408.093 at 22% (89.780,46, up to the lira
// 89.781), 497.874 lire to the supplier, 257,13 euro (257,1304) in three due dates of 85,70,
// 85,70 and 85,73 euro. Each paid as the payment window proposes it: 85,70 euro are 165.938
// lire (165.938,339), and the last takes what the supplier's row leaves, 165.998 instead of
// 165.996 (165.996,427), so that the supplier's account is settled to the lira.
void TestFrmEditPrimanota::scadenzePagateUnaAllaVoltaInLire()
{
    Ditta d;
    db::Connessione& c = modDatabase::Db();
    for (const char* t : {"EserciziContabili", "EserciziIVA"})
        c.Esegui(QStringLiteral("INSERT INTO %1 (Anno, DataIni, DataFin) VALUES (2001, '2001-01-01', '2001-12-31')").arg(QLatin1String(t)));
    c.Esegui(QStringLiteral("INSERT INTO CondPag (idCondPag, Descrizione, Percentuale1, Giorni1, FineMese1, Percentuale2, Giorni2, "
                            "FineMese2, Percentuale3, Giorni3, FineMese3) VALUES (4, 'Tre rate', 33.33, 30, 0, 33.33, 60, 0, 33.34, 90, 0)"));
    Contesto::Corrente().Opzioni.MonetaDefault = QStringLiteral("E");
    DatiSessione.AnnoContabile = DatiSessione.AnnoIVA = 2001;
    DatiSessione.DataIniContabile = DatiSessione.DataIniIVA = QDate(2001, 1, 1);
    DatiSessione.DataFinContabile = DatiSessione.DataFinIVA = QDate(2001, 12, 31);
    DatiSessione.MonetaEsercizio = QStringLiteral("L");
    Contesto::Corrente().DataProposta = QDate(2001, 3, 15);
    StackParametri::Push(1);
    frmEditPrimanota f;
    Mostra(f);
    Acquisto(&f, QStringLiteral("408093"));
    Scegli(f.cmbCondPag, QStringLiteral("Tre rate"));
    const RegistrazioneIVA& r = f.Registrazione();
    QCOMPARE(r.Parti.ElencoScadenze.size(), 3);
    QCOMPARE(r.Parti.ElencoScadenze.at(2).Importo, I("85,73"));
    QStringList proposti;
    GestoreFinestre<frmEditMovimentiPrimanota> pagamento([&proposti](frmEditMovimentiPrimanota& p, const bool&) {
        proposti << p.txtImporto->text();
        Lascia(p.txtData->txtData());
        Scegli(p.cmbModelli, QStringLiteral("Pagamento fornitore"));
        p.cmdOk->click();
    });
    for (int k = 0; k < 3; ++k) {
        f.grdScadenze->setCurrentIndex(f.grdScadenze->model()->index(k, 0));
        f.cmdMovimenti->click();
    }
    QCOMPARE(pagamento.aperte, 3);
    QCOMPARE(proposti, (QStringList{QStringLiteral("165.938"), QStringLiteral("165.938"), QStringLiteral("165.998")}));
    QCOMPARE(r.Parti.ElencoScadenze.size(), 3);  // none paid short
    QCOMPARE(r.Parti.ElencoScadenze.at(2).Importo, I("85,73"));  // 165.998 lire: 85,7313
    // The due dates add up to the lire total converted, 257,13 (257,1304): the save asks nothing.
    d.amb.messaggi.Pulisci();
    f.cmdOk->click();
    QVERIFY2(!f.isVisible(), qPrintable(d.amb.messaggi.Testi().join(u'|')));
    QCOMPARE(d.amb.messaggi.Testi(), QStringList());
    QCOMPARE(d.Valore(QStringLiteral("SELECT SUM(ImportoAvere) FROM GiornaleRighe WHERE idConto = '003.001.001' AND idTestata IN "
                                     "(SELECT idTestata FROM GiornaleTestata WHERE Tipo = 'D')")).toLongLong(),
             I("497874").PerDb().toLongLong());
    QCOMPARE(d.Valore(QStringLiteral("SELECT SUM(ImportoDare) - SUM(ImportoAvere) FROM GiornaleRighe WHERE idConto = '003.001.001'"))
                 .toLongLong(),
             0);
}

void TestFrmEditPrimanota::scadenzeDalleCondizioniDellaParte()
{
    Ditta d;
    modDatabase::Db().Esegui(QStringLiteral("UPDATE CliFor SET idCondPag = 3 WHERE idCliFor = ?"), {d.fornitore});
    StackParametri::Push(4);
    frmEditPrimanota f;
    Mostra(f);
    Acquisto(&f);
    QCOMPARE(f.cmbCondPag->currentText(), QStringLiteral("30 giorni"));
    QCOMPARE(f.grdScadenze->model()->rowCount(), 2);  // one due date and the new-row line
    QCOMPARE(f.grdScadenze->model()->index(0, 0).data().toString(), QStringLiteral("15/04/2024"));
    QCOMPARE(f.grdScadenze->model()->index(0, 1).data().toString(), QStringLiteral("122,00 "));
    f.cmdOk->click();
    QVERIFY(!f.isVisible());
    QCOMPARE(d.amb.messaggi.Testi(), QStringList());
    QCOMPARE(d.Conta("PrimanotaMovimenti"), 1);
}

void TestFrmEditPrimanota::scadenzeSeguonoIlTotale_data()
{
    QTest::addColumn<QString>("cambiata");  // the due date's amount typed by the user, empty: none
    QTest::newRow("proposta segue il totale") << "";
    QTest::newRow("cambiata dall'utente resta") << "100";
}

// Due dates the window proposed from the party's terms follow the total until the user edits one.
void TestFrmEditPrimanota::scadenzeSeguonoIlTotale()
{
    QFETCH(QString, cambiata);
    Ditta d;
    modDatabase::Db().Esegui(QStringLiteral("UPDATE CliFor SET idCondPag = 3 WHERE idCliFor = ?"), {d.fornitore});
    StackParametri::Push(4);
    frmEditPrimanota f;
    Mostra(f);
    Acquisto(&f);
    QAbstractItemModel* scadenze = f.grdScadenze->model();
    QCOMPARE(scadenze->index(0, 1).data().toString(), QStringLiteral("122,00 "));
    if (!cambiata.isEmpty())
        QVERIFY(scadenze->setData(scadenze->index(0, 1), cambiata));
    QAbstractItemModel* iva = f.grdIVA->model();
    QVERIFY(iva->setData(iva->index(0, 1), QStringLiteral("200")));
    QCOMPARE(scadenze->rowCount(), 2);
    QCOMPARE(scadenze->index(0, 0).data().toString(), QStringLiteral("15/04/2024"));
    QVERIFY(f.txtTotDocumento->text() != QStringLiteral("122,00"));
    QCOMPARE(scadenze->index(0, 1).data().toString().trimmed(), cambiata.isEmpty() ? f.txtTotDocumento->text() : QStringLiteral("100,00"));
    QVERIFY2(d.amb.messaggi.Testi().isEmpty(), qPrintable(d.amb.messaggi.Testi().join(u'|')));
}

// The notice about the party's account is information, not a refusal: the registration saves.
void TestFrmEditPrimanota::avvisoNonERifiuto()
{
    Ditta d;
    modDatabase::Db().Esegui(QStringLiteral("UPDATE PianoConti SET ClienteFornitore = 'A'"));
    StackParametri::Push(4);
    frmEditPrimanota f;
    Mostra(f);
    Acquisto(&f);
    d.amb.messaggi.risposte = {true};  // the missing due dates
    f.cmdOk->click();
    QVERIFY(!f.isVisible());
    QCOMPARE(d.Conta("PrimanotaDocumenti"), 1);
    bool avvisato = false;
    for (const auto& m : d.amb.messaggi.mostrati)
        if (m.testo.startsWith(QStringLiteral("Nessuno dei conti specificati"))) {
            avvisato = true;
            QCOMPARE(m.tipo, Messaggi::Tipo::Notifica);
        }
    QVERIFY(avvisato);
}

// A document date typed without separators is shown whole once the box is left.
void TestFrmEditPrimanota::dataDocumentoBreve()
{
    Ditta d;
    StackParametri::Push(4);
    frmEditPrimanota f;
    Mostra(f);
    QLineEdit* data = f.txtDataDoc->txtData();
    data->setFocus();
    data->selectAll();
    QTest::keyClicks(data, QStringLiteral("10122024"));
    f.txtNDoc->setFocus();
    QCOMPARE(data->text(), QStringLiteral("10/12/2024"));
}

void TestFrmEditPrimanota::rifiutoTieneAperta()
{
    Ditta d;
    StackParametri::Push(4);
    frmEditPrimanota f;
    Mostra(f);
    Acquisto(&f);
    f.txtDataReg->SetText(QString());
    f.cmdOk->click();
    QVERIFY(f.isVisible());
    QCOMPARE(d.amb.messaggi.mostrati.value(0).testo, QStringLiteral("Data registrazione mancante"));
    QCOMPARE(d.Conta("PrimanotaDocumenti"), 0);
    QCOMPARE(d.Conta("GiornaleTestata"), 0);
    f.cmdAbort->click();
    QVERIFY(!f.isVisible());
    QCOMPARE(d.Conta("PrimanotaDocumenti"), 0);
}

// Another user records the payment of the due date in "Pagamenti/incassi" while the
// registration is open for a change: OK refuses the change with the message for a record
// another user changed, the window stays open with what was typed, and the payment stays.
void TestFrmEditPrimanota::pagataDaAltroUtenteTieneAperta()
{
    Ditta d;
    {
        StackParametri::Push(4);
        frmEditPrimanota f;
        Mostra(f);
        Acquisto(&f);
        Scegli(f.cmbCondPag, QStringLiteral("30 giorni"));
        f.cmdOk->click();
        QVERIFY2(!f.isVisible(), qPrintable(d.amb.messaggi.Testi().join(u'|')));
    }
    const QVariant descrizione = d.Valore(QStringLiteral("SELECT Descrizione FROM GiornaleTestata WHERE Tipo = 'D'"));
    StackParametri::Push(d.Valore(QStringLiteral("SELECT idPrimanota FROM PrimanotaDocumenti")).toInt());
    StackParametri::Push(2);
    frmEditPrimanota f;
    Mostra(f);
    f.txtDescrizione->setText(QStringLiteral("Fattura 15 Bianchi"));

    {
        // The other user's context is current while it lives: gone before the window goes on.
        const QString file = modDatabase::Db().File();
        const DatiSessioneT sessione = DatiSessione;
        Contesto altro;
        altro.ImpostaConnessione(std::make_unique<db::Connessione>(file));
        altro.Sessione = sessione;
        pagamenti::Pagamenti p;
        p.selezionate = pagamenti::ScadenzeAperte(altro.Db(), pagamenti::Lato::Acquisti);
        QCOMPARE(p.selezionate.size(), 1);
        p.modello = pagamenti::VoceModello{2, QStringLiteral("Pagamento fornitore")};
        p.data = QStringLiteral("20/03/2024");
        p.descrizione = QStringLiteral("Pagamento fattura 15");
        QVERIFY(modErroriCondivisione::EseguiSenzaDomande(altro.Db(), [&](modErroriCondivisione::Scrittura& s) {
            QVERIFY(pagamenti::RegistraPagamentiIncassi(s, altro, p).Registrati());
        }));
    }

    d.amb.messaggi.Pulisci();
    f.cmdOk->click();
    QVERIFY(f.isVisible());
    QCOMPARE(d.amb.messaggi.Ultimo(), Contatori::TestoDatiModificati);
    QCOMPARE(f.txtDescrizione->text(), QStringLiteral("Fattura 15 Bianchi"));
    QCOMPARE(d.Valore(QStringLiteral("SELECT Descrizione FROM GiornaleTestata WHERE Tipo = 'D'")), descrizione);
    QCOMPARE(d.Valore(QStringLiteral("SELECT DataMovimento FROM PrimanotaMovimenti")).toString(), QStringLiteral("2024-03-20"));
    QCOMPARE(d.Valore(QStringLiteral("SELECT Saldato FROM PrimanotaDocumenti")).toString(), QStringLiteral("S"));
    QCOMPARE(d.Valore(QStringLiteral("SELECT Descrizione FROM GiornaleTestata WHERE Tipo = 'M'")).toString(),
             QStringLiteral("Pagamento fattura 15"));
}

void TestFrmEditPrimanota::modificaDalBrowse()
{
    Ditta d;
    {
        StackParametri::Push(4);
        frmEditPrimanota f;
        Mostra(f);
        Acquisto(&f);
        d.amb.messaggi.risposte = {true};
        f.cmdOk->click();
        QCOMPARE(d.amb.messaggi.Ultimo(),
                 QStringLiteral("Non sono state definite scadenze per questa registrazione. Vuoi proseguire ugualmente?"));
        QCOMPARE(d.Conta("PrimanotaDocumenti"), 1);
    }
    StackParametri::Push(d.Valore(QStringLiteral("SELECT idPrimanota FROM PrimanotaDocumenti")).toInt());
    StackParametri::Push(2);
    frmEditPrimanota f;
    Mostra(f);
    QCOMPARE(f.windowTitle(), QStringLiteral("Modifica registrazioni con I.V.A."));
    QCOMPARE(f.txtNDoc->text(), QStringLiteral("15"));
    QCOMPARE(f.txtCliFor->text(), QStringLiteral("BIANCHI"));
    QCOMPARE(f.txtTotDocumento->text(), QStringLiteral("122,00"));
    QVERIFY(!f.cmbModelli->isEnabled());
    QVERIFY(!f.frIVA->isEnabled());
    QVERIFY(!f.DatiModificati);
    QCOMPARE(f.grdConti->model()->rowCount(), 4);
    f.txtDescrizione->setText(QStringLiteral("Fattura 15 Bianchi"));
    QVERIFY(f.DatiModificati);
    d.amb.messaggi.Pulisci();
    d.amb.messaggi.risposte = {true};
    f.cmdOk->click();
    QCOMPARE(d.amb.messaggi.mostrati.size(), 1);
    QVERIFY(!f.isVisible());
    QCOMPARE(d.Valore(QStringLiteral("SELECT Descrizione FROM GiornaleTestata WHERE Tipo = 'D'")).toString(),
             QStringLiteral("Fattura 15 Bianchi"));
    QCOMPARE(d.Conta("PrimanotaDocumenti"), 1);
    QCOMPARE(d.Conta("GiornaleRighe"), 3);
}

// The registrations browse opens the window by name: an add and a change of the row it shows,
// after which the browse stands on the registration saved.
void TestFrmEditPrimanota::dalleRegistrazioni()
{
    Ditta d;
    frmBrPrimanota br;
    br.show();
    int aperte = 0;
    {
        GestoreFinestre<frmEditPrimanota> g([&](frmEditPrimanota& f, const bool&) {
            ++aperte;
            QCOMPARE(f.windowTitle(), QStringLiteral("Aggiunta registrazioni con I.V.A."));
            QVERIFY(!f.cmdPrec->isVisible());
            Mostra(f);
            QVERIFY(QTest::qWaitForWindowActive(&f));
            Acquisto(&f);
            d.amb.messaggi.risposte = {true};
            f.cmdOk->click();
        });
        Premi(&br, "cmdIns");
    }
    QCOMPARE(aperte, 1);
    QVERIFY2(d.Conta("PrimanotaDocumenti") == 1, qPrintable(d.amb.messaggi.Testi().join(u'|')));
    const qint32 id = d.Valore(QStringLiteral("SELECT idPrimanota FROM PrimanotaDocumenti")).toInt();
    QCOMPARE(br.ChiaveCorrente().value(1).toInt(), id);
    {
        GestoreFinestre<frmEditPrimanota> g([&](frmEditPrimanota& f, const bool&) {
            ++aperte;
            QCOMPARE(f.windowTitle(), QStringLiteral("Modifica registrazioni con I.V.A."));
            QCOMPARE(f.txtNDoc->text(), QStringLiteral("15"));
            Mostra(f);
            f.txtDescrizione->setText(QStringLiteral("Fattura 15 Bianchi"));
            d.amb.messaggi.risposte = {true};
            f.cmdOk->click();
        });
        Premi(&br, "cmdVar");
    }
    QCOMPARE(aperte, 2);
    QCOMPARE(d.Valore(QStringLiteral("SELECT Descrizione FROM GiornaleTestata WHERE Tipo = 'D'")).toString(),
             QStringLiteral("Fattura 15 Bianchi"));
    QCOMPARE(d.Conta("PrimanotaDocumenti"), 1);
    QCOMPARE(br.ChiaveCorrente().value(1).toInt(), id);
    QCOMPARE(StackParametri::Numero(), 0);
}

// Shown or resized, the window puts the focus on the register box (or the template list).
void TestFrmEditPrimanota::fuocoDopoRidimensionamento()
{
    Ditta d;
    StackParametri::Push(4);
    frmEditPrimanota f;
    Mostra(f);
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QWidget* primo = f.txtNRegistroIVA->isVisible() ? static_cast<QWidget*>(f.txtNRegistroIVA) : f.cmbModelli;
    QCOMPARE(QApplication::focusWidget(), primo);
    f.txtDescrizione->setFocus();
    QCOMPARE(QApplication::focusWidget(), f.txtDescrizione);
    // The user cannot resize it: its own code does.
    modFinestre::Ridimensiona(&f, QSize(f.width() + 40, f.height()));
    QCOMPARE(QApplication::focusWidget(), primo);
}

void TestFrmEditPrimanota::tabDopoIlModello_data()
{
    QTest::addColumn<QString>("modello");  // chosen in the list; empty: none
    QTest::addColumn<QString>("registro");  // the option ticked afterwards
    QTest::addColumn<bool>("oltre");        // Tab goes past the options
    QTest::newRow("vendita") << "Vendita merci" << "optVendite" << true;
    QTest::newRow("acquisto") << "Acquisto merci" << "optAcquisti" << true;
    QTest::newRow("nessun modello") << "" << "optAcquisti" << false;
}

void TestFrmEditPrimanota::tabDopoIlModello()
{
    // The template chosen decides the register: Tab from the list leaves the options alone, so
    // that a blank typed next cannot turn a sale into a purchase.
    QFETCH(QString, modello);
    QFETCH(QString, registro);
    QFETCH(bool, oltre);
    Ditta d;
    modDatabase::Db().Esegui(QStringLiteral("INSERT INTO ModelliTestata (idModello, Descrizione, TipoIVA, TipoIVARiferimento, idTabIVA, "
                                            "Scadenze, NotaAccredito) VALUES (3, 'Vendita merci', 'V', 'N', 22, 'N', 'N')"));
    StackParametri::Push(4);
    frmEditPrimanota f;
    Mostra(f);
    QVERIFY(QTest::qWaitForWindowActive(&f));
    f.cmbModelli->setFocus();
    if (!modello.isEmpty())
        f.cmbModelli->setCurrentIndex(f.cmbModelli->findText(modello));
    QTest::keyClick(f.cmbModelli, Qt::Key_Tab);
    QWidget* fuoco = QApplication::focusWidget();
    QVERIFY(fuoco);
    QVERIFY(f.findChild<QRadioButton*>(registro)->isChecked());
    QCOMPARE(f.frIVA->isAncestorOf(fuoco), !oltre);
    if (oltre) {
        QWidget* seguente = f.txtNRegistroIVA->isVisible() ? static_cast<QWidget*>(f.txtNRegistroIVA) : f.txtProgrIVA;
        QCOMPARE(fuoco, seguente);
        QTest::keyClick(fuoco, Qt::Key_Space);
        QVERIFY(f.findChild<QRadioButton*>(registro)->isChecked());
    } else {
        QCOMPARE(fuoco->objectName(), registro);
    }
}

void TestFrmEditPrimanota::nuovoCliForControllaIDiritti()
{
    Ditta d;
    OpzioniProgramma.ControlloAccessi = true;
    UtenteCorrente.Permessi.Moduli[2].Aggiungi = false;
    StackParametri::Push(4);
    frmEditPrimanota f;
    Mostra(f);
    GestoreFinestre<QDialog> altre([](QDialog&, const bool&) {});
    f.cmdNuovoCliFor->click();
    QCOMPARE(altre.aperte, 0);
    QCOMPARE(d.amb.messaggi.mostrati.size(), 1);
    QCOMPARE(StackParametri::Numero(), 0);
    QCOMPARE(f.IdCliForDocumento, -1);
}

void TestFrmEditPrimanota::inserimentiMultipli()
{
    Ditta d;
    OpzioniProgramma.InserimentiMultipli = true;
    StackParametri::Push(1);
    frmEditPrimanota f;
    Mostra(f);
    Acquisto(&f);
    f.txtDataReg->SetText(QStringLiteral("20/03/2024"));
    d.amb.messaggi.risposte = {true};  // no due dates: go on
    f.cmdOk->click();
    QCOMPARE(d.Conta("PrimanotaDocumenti"), 1);
    QVERIFY(f.isVisible());
    QVERIFY(f.AggiuntiRecords);
    QCOMPARE(f.txtNDoc->text(), QString());
    QCOMPARE(f.txtCliFor->text(), QString());
    QCOMPARE(f.txtDataReg->Text(), QStringLiteral("20/03/2024"));
    QCOMPARE(f.txtProgrIVA->text(), QStringLiteral("2"));
    QCOMPARE(f.grdConti->model()->rowCount(), 1);
    QCOMPARE(f.grdIVA->model()->rowCount(), 1);
    QVERIFY(!f.DatiModificati);
    f.cmdAbort->click();
    QCOMPARE(d.Conta("PrimanotaDocumenti"), 1);
}

void TestFrmEditPrimanota::progressivoPropostoPresoDaAltri_data()
{
    QTest::addColumn<QString>("domanda");
    // Before the progressive is checked (the OK finds it taken), or after (the save does).
    QTest::newRow("prima del controllo") << QStringLiteral("Non sono state definite scadenze");
    QTest::newRow("dopo il controllo") << QStringLiteral("Il registro I.V.A. acquisti è già stato stampato");
}

// The progressive shown was saved by another user before this one's OK went through: the
// registration takes the next one, the boxes show it, and the user is told once it is saved.
void TestFrmEditPrimanota::progressivoPropostoPresoDaAltri()
{
    QFETCH(QString, domanda);
    Ditta d;
    DatiSessione.UltimaStampaAcquisti = QDate(2024, 12, 31);
    StackParametri::Push(4);
    frmEditPrimanota f;
    Mostra(f);
    Acquisto(&f);
    QCOMPARE(f.txtProgrIVA->text(), QStringLiteral("1"));
    AltroUtenteAllaDomanda utente(domanda, SalvaAltroUtente);
    Messaggi::Gestore* prima = Messaggi::ImpostaGestore(&utente);
    f.cmdOk->click();
    Messaggi::ImpostaGestore(prima);
    QVERIFY2(!f.isVisible(), qPrintable(utente.testi.join(u'|')));
    QCOMPARE(utente.testi.last(),
             QStringLiteral("Il progressivo I.V.A. proposto era già stato usato: la registrazione è stata memorizzata con il n. 2"));
    QCOMPARE(utente.testi.count(QStringLiteral("Il progressivo I.V.A. proposto era già stato usato: la registrazione è stata "
                                               "memorizzata con il n. 2")),
             1);
    QCOMPARE(f.txtProgrIVA->text(), QStringLiteral("2"));
    QCOMPARE(modDatabase::Db().Righe(QStringLiteral("SELECT progrIVA, NDocumento FROM PrimanotaDocumenti ORDER BY progrIVA")),
             (QList<QVariantList>{{1, QStringLiteral("ALTRO")}, {2, QStringLiteral("15")}}));
}

void TestFrmEditPrimanota::testataMostrata_data()
{
    QTest::addColumn<QString>("controllo");
    QTest::addColumn<QString>("mostrato");
    QTest::newRow("data registrazione") << "txtDataRegTesto" << "20/03/2024";
    QTest::newRow("data documento") << "txtDataDocTesto" << "18/03/2024";
    QTest::newRow("numero documento") << "txtNDoc" << "F/77";
    QTest::newRow("progressivo") << "txtProgrIVA" << "7";
    QTest::newRow("registro") << "txtNRegistroIVA" << "2";
    QTest::newRow("parte") << "txtCliFor" << "BIANCHI";
    QTest::newRow("totale") << "txtTotDocumento" << "122,00";
    QTest::newRow("non soggetto a ritenuta") << "txtImpNonSoggRitenuta" << "30,00";
    QTest::newRow("comunicazione") << "cmbComunicazioneIVA" << "Inviare come documento riepilogativo";
    QTest::newRow("noleggio") << "cmbNoleggioLeasing" << "Altri veicoli";
    QTest::newRow("modello") << "cmbModelli" << "Acquisto merci";
    QTest::newRow("condizioni") << "cmbCondPag" << "30 giorni";
    QTest::newRow("tipo") << "frIVA" << "optAcquisti";
    QTest::newRow("scadenze") << "chkScadenze" << "S";
    QTest::newRow("nota accredito") << "chkNotaAccredito" << "N";
    QTest::newRow("anni precedenti") << "chkNotaAccreditoAnniPrecedenti" << "S";
    QTest::newRow("descrizione") << "txtDescrizione" << "Merci marzo";
}

// A stored registration shows each header column in its own control.
void TestFrmEditPrimanota::testataMostrata()
{
    QFETCH(QString, controllo);
    QFETCH(QString, mostrato);
    Ditta d;
    StackParametri::Push(RegistrazioneDistinta(d));
    StackParametri::Push(2);
    frmEditPrimanota f;
    Mostra(f);
    QCOMPARE(Mostrato(Controllo<QWidget>(&f, qPrintable(controllo))), mostrato);
    QVERIFY(!f.DatiModificati);
}

void TestFrmEditPrimanota::testataRipresa_data()
{
    QTest::addColumn<QString>("controllo");
    QTest::addColumn<QString>("digitato");  // a box's text, a list's item, a check as "S" or "N"
    QTest::addColumn<QString>("colonna");
    QTest::addColumn<QVariant>("salvato");
    QTest::newRow("data registrazione") << "txtDataRegTesto" << "21/03/2024" << "DataRegistrazione" << QVariant("2024-03-21");
    QTest::newRow("data documento") << "txtDataDocTesto" << "19/03/2024" << "DataDocumento" << QVariant("2024-03-19");
    QTest::newRow("numero documento") << "txtNDoc" << "F/78" << "NDocumento" << QVariant("F/78");
    QTest::newRow("parte") << "txtCliFor" << "ROSSI" << "IdClifor" << QVariant(50);
    QTest::newRow("non soggetto a ritenuta") << "txtImpNonSoggRitenuta" << "40" << "ImpNonSoggRitenuta" << QVariant(400000);
    QTest::newRow("comunicazione") << "cmbComunicazioneIVA" << "Non inviare" << "ComunicazioneIVA" << QVariant(3);
    QTest::newRow("noleggio") << "cmbNoleggioLeasing" << "Aeromobili" << "NoleggioLeasing" << QVariant("E");
    QTest::newRow("condizioni") << "cmbCondPag" << "60 giorni" << "idCondPag" << QVariant(4);
    QTest::newRow("anni precedenti") << "chkNotaAccreditoAnniPrecedenti" << "N" << "NotaAccreditoAnniPrecedenti" << QVariant("N");
    QTest::newRow("descrizione") << "txtDescrizione" << "Fattura 77" << "Descrizione" << QVariant("Fattura 77");
}

// A change of one header control is saved in its own column, and every other column stays.
void TestFrmEditPrimanota::testataRipresa()
{
    QFETCH(QString, controllo);
    QFETCH(QString, digitato);
    QFETCH(QString, colonna);
    QFETCH(QVariant, salvato);
    Ditta d;
    StackParametri::Push(RegistrazioneDistinta(d));
    QVariantMap atteso = Testata();
    atteso[colonna] = salvato;
    StackParametri::Push(2);
    frmEditPrimanota f;
    Mostra(f);
    QWidget* w = Controllo<QWidget>(&f, qPrintable(controllo));
    if (auto* t = qobject_cast<QLineEdit*>(w)) {
        t->setFocus();
        t->setText(digitato);
        t->setModified(true);  // as typed
        f.txtNDoc->setFocus();
    } else if (auto* l = qobject_cast<QComboBox*>(w)) {
        Scegli(l, digitato);
    } else {
        qobject_cast<QCheckBox*>(w)->setChecked(digitato == u"S");
    }
    QVERIFY(f.DatiModificati);
    d.amb.messaggi.risposte = {true, true, true};
    f.cmdOk->click();
    QVERIFY2(!f.isVisible(), qPrintable(d.amb.messaggi.Testi().join(u'|')));
    QCOMPARE(Testata(), atteso);
}

// A party whose lookup was cancelled: no party is kept under the text typed, the window losing
// the keyboard looks nothing up, and leaving the box looks the text up again.
void TestFrmEditPrimanota::sceltaAnnullata()
{
    Ditta d;
    for (const char* nome : {"ZETA", "ZETAFIN"})
        modDatabase::Db().Esegui(QStringLiteral("INSERT INTO CliFor (nomeAbituale, RagioneSociale1, ClienteOFornitore) VALUES (?, ?, 'F')"),
                                 {QLatin1String(nome), QLatin1String(nome)});
    const qint32 zetafin = qint32(modDatabase::Db().UltimoId());
    StackParametri::Push(4);
    frmEditPrimanota f;
    QWidget altra;
    altra.resize(200, 100);
    altra.show();
    f.show();
    QVERIFY(Passa(&f));
    Acquisto(&f);
    QCOMPARE(f.IdCliForDocumento, d.fornitore);
    int giu = -1;
    GestoreFinestre<frmScCliFor> scelta([&](frmScCliFor& s, const bool&) { ScegliDaTastiera(s, giu, &f); });
    QLineEdit* box = f.txtCliFor;
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("ZE"));
    QTest::keyClick(box, Qt::Key_Tab);
    QCOMPARE(scelta.aperte, 1);
    QTRY_COMPARE(QApplication::focusWidget(), box);
    QCOMPARE(box->text(), QStringLiteral("ZE"));
    QCOMPARE(f.IdCliForDocumento, -1);
    QVERIFY(Passa(&altra));
    QVERIFY(Passa(&f));
    QCOMPARE(scelta.aperte, 1);
    giu = 1;
    QTest::keyClick(box, Qt::Key_Tab);
    QCOMPARE(scelta.aperte, 2);
    QCOMPARE(box->text(), QStringLiteral("ZETAFIN"));
    QCOMPARE(f.IdCliForDocumento, zetafin);
}

// A stored purchase whose VAT row is corrected, OK pressed with every box by its default (the
// missing due dates answered Yes): the journal stored is the one its VAT rows give.
void TestFrmEditPrimanota::rigaIvaCorrettaGiornaleSegue()
{
    Ditta d;
    {
        StackParametri::Push(4);
        frmEditPrimanota f;
        Mostra(f);
        Acquisto(&f);
        d.amb.messaggi.risposte = {true};
        f.cmdOk->click();
        QCOMPARE(d.Conta("PrimanotaDocumenti"), 1);
    }
    StackParametri::Push(d.Valore(QStringLiteral("SELECT idPrimanota FROM PrimanotaDocumenti")).toInt());
    StackParametri::Push(2);
    frmEditPrimanota f;
    Mostra(f);
    QAbstractItemModel* iva = f.grdIVA->model();
    // The taxable amount and the tax typed over the stored ones.
    QVERIFY(iva->setData(iva->index(0, 1), QStringLiteral("200")));
    QVERIFY(iva->setData(iva->index(0, 2), QStringLiteral("44")));
    d.amb.messaggi.Pulisci();
    d.amb.messaggi.risposte = {true};  // no due dates: go on
    d.amb.messaggi.invio = true;
    f.cmdOk->click();
    QVERIFY(!f.isVisible());
    QCOMPARE(d.amb.messaggi.Testi(),
             QStringList{QStringLiteral("Non sono state definite scadenze per questa registrazione. Vuoi proseguire ugualmente?")});
    QCOMPARE(modDatabase::Db().Righe(QStringLiteral("SELECT Imponibile, ImportoIVA FROM PrimanotaIVA")),
             (QList<QVariantList>{{2000000, 440000}}));
    // 200,00 at 22 % are 44,00, half of it deductible: 22,00 on the VAT account, 222,00 on the
    // supplier's cost account, 244,00 to the supplier.
    QCOMPARE(modDatabase::Db().Righe(QStringLiteral("SELECT r.idConto, r.ImportoDareEuro, r.ImportoAvereEuro FROM GiornaleRighe r "
                                                    "JOIN GiornaleTestata t ON t.idTestata = r.idTestata WHERE t.Tipo = 'D' "
                                                    "ORDER BY r.NumeroRiga")),
             (QList<QVariantList>{{QStringLiteral("005.001.002"), 2220000, 0},
                                  {QStringLiteral("004.001.001"), 220000, 0},
                                  {QStringLiteral("003.001.001"), 0, 2440000}}));
}

void TestFrmEditPrimanota::codiceIvaDaTastiera_data()
{
    QTest::addColumn<int>("riga");       // the VAT row whose code cell is current
    QTest::addColumn<QString>("tasti");  // pressed there, one at a time (see Premi), before Enter
    QTest::addColumn<bool>("aperta");    // the list's popup is open when Enter is pressed
    QTest::addColumn<int>("codice");     // the row's code afterwards
    // The codes in the list: 10, 22, 122; the purchase's row holds 122 on 100,00.
    QTest::newRow("codice digitato sulla riga") << 0 << "10" << false << 10;
    QTest::newRow("codice digitato sulla riga nuova") << 1 << "10" << false << 10;
    QTest::newRow("codice dopo la lista chiusa con Esc") << 0 << "#⎋10" << false << 10;
    QTest::newRow("codice nella lista aperta") << 1 << "#10" << true << 10;
    QTest::newRow("freccia giù") << 1 << "2↓" << false << 122;
    QTest::newRow("freccia su") << 1 << "2↑" << false << 10;
    QTest::newRow("frecce giù e su") << 1 << "10↓↓↑" << false << 22;
    QTest::newRow("frecce sulla riga") << 0 << "1↓↓↑" << false << 22;
    QTest::newRow("fine e inizio") << 1 << "2⇲⇱" << false << 10;
    QTest::newRow("pagina giù") << 1 << "1⇟" << false << 122;
    QTest::newRow("pagina giù e su") << 1 << "1⇟⇞" << false << 10;
    QTest::newRow("frecce nella lista aperta") << 1 << "#2↑↓↓" << true << 122;
}

// The VAT code cell takes the code typed, and the arrows move within its list, the cell still
// being typed, until Enter stores the item: the cell's row and the row above keep what the user
// typed.
void TestFrmEditPrimanota::codiceIvaDaTastiera()
{
    QFETCH(int, riga);
    QFETCH(QString, tasti);
    QFETCH(bool, aperta);
    QFETCH(int, codice);
    Ditta d;
    modDatabase::Db().Esegui(
        QStringLiteral("INSERT INTO TabellaIVA (idTabIVA, Descrizione, Aliquota, PercDetr, ReverseCharge) VALUES (10, 'IVA 10%', 10, 100, 'N')"));
    StackParametri::Push(4);
    frmEditPrimanota f;
    Mostra(f);
    Acquisto(&f);
    const RegistrazioneIVA& r = f.Registrazione();
    QCOMPARE(r.Parti.RigheIVA.size(), 1);
    QVERIFY(QTest::qWaitForWindowActive(&f));
    f.grdIVA->setFocus();
    f.grdIVA->setCurrentIndex(f.grdIVA->model()->index(riga, 0));
    QCOMPARE(QApplication::focusWidget(), f.grdIVA);
    Premi(&f, tasti);
    if (QTest::currentTestFailed())
        return;
    // Nothing stored yet: the cell is still being typed, its list open or closed.
    QVERIFY(f.grdIVA->InModifica());
    QCOMPARE(f.grdIVA->currentIndex(), f.grdIVA->model()->index(riga, 0));
    QCOMPARE(QApplication::activePopupWidget() != nullptr, aperta);
    QCOMPARE(r.Parti.RigheIVA.size(), 1);
    QCOMPARE(r.Parti.RigheIVA.at(0).idTabIVA, 122);
    // Enter stores the item; a pick from the open list leaves the cell current, else Enter moves
    // on to the taxable amount. The amount typed next is the row's.
    Premi(&f, aperta ? QStringLiteral("⏎→") : QStringLiteral("⏎"));
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QCOMPARE(r.Parti.RigheIVA.size(), riga + 1);
    QCOMPARE(r.Parti.RigheIVA.at(riga).idTabIVA, codice);
    QCOMPARE(f.grdIVA->currentIndex(), f.grdIVA->model()->index(riga, 1));
    Premi(&f, QStringLiteral("50⏎"));
    QCOMPARE(r.Parti.RigheIVA.at(riga).Imponibile, I("50"));
    QCOMPARE(r.Parti.RigheIVA.size(), riga + 1);
    // The purchase's row, above a new one, is as it was: 122 on 100,00.
    QCOMPARE(r.Parti.RigheIVA.at(0).idTabIVA, riga == 0 ? codice : 122);
    QCOMPARE(r.Parti.RigheIVA.at(0).Imponibile, riga == 0 ? I("50") : I("100"));
    QCOMPARE(d.amb.messaggi.Testi(), QStringList());
}

QTEST_MAIN(TestFrmEditPrimanota)
#include "tst_frmEditPrimanota.moc"
