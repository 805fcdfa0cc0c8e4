/*
 * Edits one journal article without I.V.A.: header boxes, a grid of debit and credit rows, and
 * running totals. FinestraRecord drives the cycle of showing, checking and writing, and this class
 * extends its steps. The state is in m_record: the bindings in m_legami copy the header to and
 * from it, while the grid's model works on its rows directly and has to be refreshed whenever code
 * changes them. Leaving certain boxes triggers further work, such as applying a template or
 * changing currency. m_caricamento tells changes made by code from those of the user.
 */
#include "accounting/frmEditLibroGiornale.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounting/ValoriDb.h"
#include "accounting/modConti.h"
#include "accounting/ui/GriglieRegistrazione.h"
#include "core/Contesto.h"
#include "core/StackParametri.h"
#include "core/modDate.h"
#include "core/modErroriCondivisione.h"
#include "core/modMessaggi.h"
#include "core/modTesto.h"
#include "core/ui/Avvisi.h"
#include "core/ui/Controlli.h"
#include "core/ui/DateGiornoUD.h"
#include "core/ui/FiltroCasella.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modArchivi.h"
#include "core/ui/modFinestre.h"
#include "core/ui/modScelte.h"
#include "platform/Database.h"

REGISTRA_FINESTRA(frmEditLibroGiornale)

using contabilita::Moneta;

namespace {

// Turns the article's currency into the one-letter code that the key filter and the amount
// formatting expect; whatever is not lire counts as euro.
QString CodiceMoneta(Moneta m) { return m == Moneta::Lire ? QStringLiteral("L") : QStringLiteral("E"); }

// The totals are computed, so the box is read-only and refuses the focus, which also keeps it out
// of the Tab sequence. The sample text only sets the width.
QLineEdit* Totale(QWidget* genitore, const char* nome)
{
    auto* t = new QLineEdit(genitore);
    t->setObjectName(QLatin1String(nome));
    t->setReadOnly(true);
    t->setFocusPolicy(Qt::NoFocus);
    t->setAlignment(Qt::AlignRight);
    Controlli::LarghezzaPer(t, QStringLiteral("-999.999.999.999,99"));
    return t;
}

}  // namespace

frmEditLibroGiornale::frmEditLibroGiornale(QWidget* genitore)
    : FinestraRecord(genitore, QStringLiteral("frmEditLibroGiornale"), AzioneDallaPila(), ArticoloSenzaIVA::Nuovo(Contesto::Corrente()))
{
    // The window knows just these two actions; another value means that the caller passed a wrong
    // parameter.
    if (CurAz != modArchivi::AzAggiunta && CurAz != modArchivi::AzModifica)
        modMessaggi::ErroreInterno(QStringLiteral("Errore parametro"));
    std::optional<qint32> id;
    // Only a change has an id on the stack. Popping while adding would take a parameter that does
    // not belong to this window.
    if (CurAz == modArchivi::AzModifica)
        id = StackParametri::Pop().toInt();
    modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("InsVarArticoloContabile.htm"));
    setWindowTitle(Aggiunta() ? QStringLiteral("Aggiunta registrazioni contabili") : QStringLiteral("Modifica registrazioni contabili"));
    // The boxes and their bindings must exist before the record is emptied or opened, since both
    // steps work on them.
    Costruisci();
    Svuota();
    if (id)
        Apri(*id);
}

// Creates the boxes first, then the layout, the Tab order and the signals, and the bindings at the
// end. Filling the template list before its signal is connected keeps that from counting as a
// change by the user.
void frmEditLibroGiornale::Costruisci()
{
    txtData = new DateGiornoUD(this);
    txtData->setObjectName(QStringLiteral("txtData"));
    txtDataCompetenza = new DateGiornoUD(this);
    txtDataCompetenza->setObjectName(QStringLiteral("txtDataCompetenza"));
    txtDescrizione = new QLineEdit(this);
    txtDescrizione->setObjectName(QStringLiteral("txtDescrizione"));
    cmbModelli = new QComboBox(this);
    cmbModelli->setObjectName(QStringLiteral("cmbModelli"));
    modScelte::CaricaComboModelli(cmbModelli, QStringLiteral("N"), QStringLiteral("N"));
    cmbModelli->setMinimumContentsLength(30);
    txtImporto = new QLineEdit(this);
    txtImporto->setObjectName(QStringLiteral("txtImporto"));
    txtImporto->setAlignment(Qt::AlignRight);
    Controlli::LarghezzaPer(txtImporto, QStringLiteral("-999.999.999.999,99"));
    // The currency is read at each key press, not when the filter is installed, so a switch
    // between lire and euro takes effect at once.
    filtrocasella::Applica(txtImporto, [this](char16_t c, modTastiera::StatoCasella& s) {
        return modTastiera::ImportoKeyPress(c, s, CodiceMoneta(m_record.MonetaArticolo));
    });

    m_modello = new griglie::ModelloGiornale(m_record.Righe, m_record.MonetaArticolo, true, this);
    m_modello->ImpostaTitoli({QStringLiteral("Conto"), QStringLiteral("Descr. conto"), QStringLiteral("Descr. aggiuntiva"),
                              QStringLiteral("Dare"), QStringLiteral("Avere"), QStringLiteral("CDC"), QStringLiteral("Patr/Econ"),
                              QStringLiteral("Cli/Forn"), QStringLiteral("Conto cli/for")});
    grdConti = new griglie::GrigliaRegistrazione(this);
    grdConti->setObjectName(QStringLiteral("grdConti"));
    grdConti->ImpostaModello(m_modello);
    // Column 5 is CDC, counting the titles above from 0. It is hidden rather than left out, so the
    // numbers of the columns after it stay the same with either option.
    grdConti->setColumnHidden(5, !Contesto::Corrente().Opzioni.CDC);
    Controlli::AdattaColonne(grdConti, 2);
    grdConti->setMinimumSize(900, 260);

    txtTotDare = Totale(this, "txtTotDare");
    txtTotAvere = Totale(this, "txtTotAvere");
    txtDifferenza = Totale(this, "txtDifferenza");
    lblNonModificabile = new QLabel(QStringLiteral("Non modificabile"), this);
    lblNonModificabile->setObjectName(QStringLiteral("lblNonModificabile"));
    lblNonModificabile->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    lblImportoInLire = new QLabel(QStringLiteral("Importo in lire"), this);
    lblImportoInLire->setObjectName(QStringLiteral("lblImportoInLire"));

    auto* testa = new QGridLayout;
    testa->addWidget(Controlli::Etichetta(this, QStringLiteral("Data registrazione"), txtData), 0, 0);
    testa->addWidget(txtData, 0, 1);
    testa->addWidget(Controlli::Etichetta(this, QStringLiteral("Data competenza"), txtDataCompetenza), 0, 2);
    testa->addWidget(txtDataCompetenza, 0, 3);
    testa->addWidget(lblNonModificabile, 0, 4);
    testa->addWidget(Controlli::Etichetta(this, QStringLiteral("Descrizione"), txtDescrizione), 1, 0);
    testa->addWidget(txtDescrizione, 1, 1, 1, 4);
    testa->addWidget(Controlli::Etichetta(this, QStringLiteral("Modello"), cmbModelli), 2, 0);
    testa->addWidget(cmbModelli, 2, 1, 1, 2);
    testa->addWidget(Controlli::Etichetta(this, QStringLiteral("Importo"), txtImporto), 2, 3);
    auto* importo = new QHBoxLayout;
    importo->addWidget(txtImporto);
    importo->addWidget(lblImportoInLire);
    importo->addStretch(1);
    testa->addLayout(importo, 2, 4);
    testa->setColumnStretch(4, 1);
    auto* tutto = new QVBoxLayout(this);
    tutto->addLayout(testa);
    tutto->addWidget(grdConti, 1);
    auto* totali = new QHBoxLayout;
    totali->addStretch(1);
    totali->addWidget(Controlli::Etichetta(this, QStringLiteral("Totale dare"), txtTotDare));
    totali->addWidget(txtTotDare);
    totali->addWidget(Controlli::Etichetta(this, QStringLiteral("Totale avere"), txtTotAvere));
    totali->addWidget(txtTotAvere);
    totali->addWidget(Controlli::Etichetta(this, QStringLiteral("Differenza"), txtDifferenza));
    totali->addWidget(txtDifferenza);
    tutto->addLayout(totali);
    tutto->addLayout(RigaPulsanti());
    cmdSaldoConto = Controlli::Pulsante(this, "cmdSaldoConto", QStringLiteral("S&aldo conto"));
    cmdSchedaConto = Controlli::Pulsante(this, "cmdSchedaConto", QStringLiteral("S&cheda conto"));
    // The position of OK is looked up again for each button, which keeps the order. With OK at 2,
    // cmdSaldoConto goes to 2 and moves OK to 3; cmdSchedaConto then goes to 3, still before OK.
    for (QPushButton* b : {cmdSaldoConto, cmdSchedaConto})
        RigaPulsanti()->insertWidget(RigaPulsanti()->indexOf(cmdOK), b);

    // The date widgets are chained through their inner boxes, the ones that take the focus. The
    // chain comes after all the buttons are created, because it names them.
    setTabOrder(txtData->txtData(), txtDataCompetenza->txtData());
    setTabOrder(txtDataCompetenza->txtData(), txtDescrizione);
    setTabOrder(txtDescrizione, cmbModelli);
    setTabOrder(cmbModelli, txtImporto);
    setTabOrder(txtImporto, grdConti);
    setTabOrder(grdConti, cmdPrec);
    setTabOrder(cmdPrec, cmdSucc);
    setTabOrder(cmdSucc, cmdSaldoConto);
    setTabOrder(cmdSaldoConto, cmdSchedaConto);
    setTabOrder(cmdSchedaConto, cmdOK);

    // Signals raised while code fills the boxes arrive with m_caricamento set and do not mark the
    // record as modified.
    const auto cambiato = [this] {
        if (!m_caricamento)
            DatiModificati = true;
    };
    connect(txtData, &DateGiornoUD::Change, this, cambiato);
    // Once the user has typed a competence date, this flag stops it from following the
    // registration date in LasciaData.
    connect(txtDataCompetenza, &DateGiornoUD::Change, this, [this, cambiato] {
        if (!m_caricamento)
            m_competenzaModificata = true;
        cambiato();
    });
    // textEdited is raised by typing and not by setText, so code that changes the description has
    // to set DatiModificati itself, as LasciaModello does.
    connect(txtDescrizione, &QLineEdit::textEdited, this, cambiato);
    connect(cmbModelli, &QComboBox::currentIndexChanged, this, cambiato);
    connect(m_modello, &griglie::ModelloGriglia::Modificato, this, [this, cambiato] {
        cambiato();
        Totali();
    });
    connect(cmdSaldoConto, &QPushButton::clicked, this, [this] {
        // With no current cell the row is -1, and the upper limit keeps at() within the rows of
        // the record.
        const int r = grdConti->currentIndex().row();
        if (r >= 0 && r < m_record.Righe.size())
            avvisi::Notifica(modConti::SaldoConto(Contesto::Corrente(), m_record.Righe.at(r).idConto, modConti::DescrizioneConto(Contesto::Corrente().Db(), m_record.Righe.at(r).idConto)));
    });
    connect(cmdSchedaConto, &QPushButton::clicked, this, [this] {
        const int r = grdConti->currentIndex().row();
        // Unlike the balance above, the account card is opened only for a row with an account; the
        // account is passed on as the parameter of that window.
        if (r >= 0 && r < m_record.Righe.size() && !m_record.Righe.at(r).idConto.trimmed().isEmpty())
            RegistroFinestre::ApriComando(QStringLiteral("frmStampaSchedeConti"), m_record.Righe.at(r).idConto, this);
    });
    // The date widgets are watched through their inner boxes because the focus events arrive
    // there. eventFilter compares against these same objects.
    for (QObject* o : {static_cast<QObject*>(txtData->txtData()), static_cast<QObject*>(txtDataCompetenza->txtData()),
                       static_cast<QObject*>(txtDescrizione), static_cast<QObject*>(cmbModelli), static_cast<QObject*>(txtImporto)})
        o->installEventFilter(this);
    Lega();
}

// The header's boxes bound to the article's fields: the dates as typed, the description and
// the template.
void frmEditLibroGiornale::Lega()
{
    using R = ArticoloSenzaIVA;
    // The functions capture the widget and the field by value, as they are called long after the
    // loop variables are gone.
    for (auto [d, campo] : {std::pair{txtData, &R::TestoData}, std::pair{txtDataCompetenza, &R::TestoCompetenza}})
        m_legami.Aggiungi({d, Legami<R>::CampoDi(campo), [d, campo](const R& a) { d->SetText(a.*campo); },
                           [d, campo](R& a) -> std::optional<QString> {
                               // The date is stored as typed, without conversion or error at this
                               // point; judging it is left to the record's validation in
                               // Controlla.
                               a.*campo = d->Text();
                               return std::nullopt;
                           },
                           [d] { d->SetText(QString()); }, [d] { return QVariant(d->Text()); }});
    m_legami.Testo(txtDescrizione, &R::Descrizione);
    m_legami.Aggiungi({cmbModelli, Legami<R>::CampoDi(&R::idModello),
                       [this](const R& a) {
                           modScelte::SelezionaInCombo(cmbModelli, a.idModello ? QVariant(*a.idModello) : QVariant());
                           // An article without a template must show no choice at all, whatever
                           // the search for an empty value has selected.
                           if (!a.idModello)
                               cmbModelli->setCurrentIndex(-1);
                       },
                       [this](R& a) -> std::optional<QString> {
                           // No choice, or an item with null data, becomes an empty idModello
                           // instead of the 0 that toInt would give.
                           const QVariant modello = cmbModelli->currentIndex() >= 0 ? cmbModelli->currentData() : QVariant();
                           a.idModello = modello.isValid() && !modello.isNull() ? std::optional<qint32>(modello.toInt()) : std::nullopt;
                           return std::nullopt;
                       },
                       [this] { cmbModelli->setCurrentIndex(-1); }, [this] { return QVariant(cmbModelli->currentIndex()); }});
}

QWidget* frmEditLibroGiornale::PrimoControllo() { return txtImporto; }

// The totals and the buttons for moving between records and for OK are not touched here, so a
// locked article can still be browsed and closed. The red label appears exactly when the input is
// disabled.
void frmEditLibroGiornale::AbilitaInput(bool abilitato)
{
    for (QWidget* w : {static_cast<QWidget*>(txtData), static_cast<QWidget*>(txtDataCompetenza), static_cast<QWidget*>(txtDescrizione),
                       static_cast<QWidget*>(grdConti), static_cast<QWidget*>(txtImporto), static_cast<QWidget*>(cmbModelli),
                       static_cast<QWidget*>(cmdSaldoConto), static_cast<QWidget*>(cmdSchedaConto)})
        w->setEnabled(abilitato);
    lblNonModificabile->setVisible(!abilitato);
}

// Keeps the record, the grid and the label on the same currency. The label is needed only when the
// article is in lire but the year is not. The amounts are the caller's concern: LasciaCompetenza
// empties the rows before coming here.
void frmEditLibroGiornale::ImpostaMoneta(Moneta moneta)
{
    m_record.MonetaArticolo = moneta;
    m_modello->ImpostaMoneta(moneta);
    lblImportoInLire->setVisible(moneta == Moneta::Lire && DatiSessione.MonetaEsercizio != QLatin1String("L"));
}

void frmEditLibroGiornale::Mostra()
{
    const ArticoloSenzaIVA& a = m_record;
    m_modello->Aggiorna();  // the grid follows the rows at once
    FinestraRecord::Mostra();
    // The amount is not a field of the record but only input for a template. Left in place, it
    // would be applied to the next article shown.
    txtImporto->clear();
    AbilitaInput(!a.NonModificabile());
    ImpostaMoneta(a.MonetaArticolo);
    // Refreshed once more because the currency of the grid may have changed in the line above.
    m_modello->Aggiorna();
    Totali();
    // Reset at the end, so that filling the date boxes cannot leave it set.
    m_competenzaModificata = false;
}

void frmEditLibroGiornale::Totali()
{
    griglie::MostraTotaliGiornale(m_record.Righe, m_record.MonetaArticolo, txtTotDare, txtTotAvere, txtDifferenza);
}

// Validation can alter the record as well as judge it, so the grid is refreshed in either case.
// The date is rewritten from the record only when the result is valid; after an error the user
// finds the text as typed.
Esiti frmEditLibroGiornale::Controlla(Domande& domande)
{
    const Esiti e = m_record.Valida(Contesto::Corrente(), domande);
    m_modello->Aggiorna();  // the trailing empty rows are gone
    if (e.Valido()) {
        // Set around SetText so that showing the date again does not count as a change.
        m_caricamento = true;
        txtData->SetText(m_record.TestoData);
        m_caricamento = false;
    }
    return e;
}

// Finds the control for a field named in an error. The rows have no bound box and lead to the
// grid; for a date the inner box is returned, because the outer widget is not the one typed in.
QWidget* frmEditLibroGiornale::ControlloDi(const QString& campo)
{
    if (campo == QLatin1String("Righe"))
        return grdConti;
    QWidget* w = FinestraRecord::ControlloDi(campo);
    if (auto* d = qobject_cast<DateGiornoUD*>(w))
        return d->txtData();
    return w;
}

void frmEditLibroGiornale::DopoScrittura(const Scritto& scritto)
{
    m_modello->Aggiorna();
    // In the next article added, the competence date follows the registration date again.
    m_competenzaModificata = false;
    setProperty("idUltimoSalvato", scritto.chiave);
    // The conversion result is used without a test, so this relies on the article having been
    // written with a date that can be converted.
    setProperty("dataUltimoSalvato", contabilita::DataDb(*modDate::ConvertiData(m_record.TestoData)));
}

void frmEditLibroGiornale::ConfermaDigitazione() { grdConti->ConfermaModifica(); }

void frmEditLibroGiornale::cmdOK_Click()
{
    // On a locked article OK simply closes the window, with no check and no write.
    if (m_record.NonModificabile()) {
        accept();
        return;
    }
    // Leaving the box being typed runs its own work (a template applied, an amount shown).
    txtDescrizione->setFocus();
    // Moving the focus delivers the FocusOut event at once, so the work in eventFilter is finished
    // before the base class starts saving.
    FinestraRecord::cmdOK_Click();
}

bool frmEditLibroGiornale::Vai(const QVariant& chiave)
{
    if (!FinestraRecord::Vai(chiave))
        return false;
    // Starts the new article at its first cell. After a move that did not succeed, the method has
    // already returned and the current cell stays where it was.
    grdConti->setCurrentIndex(m_modello->index(0, 0));
    return true;
}

// While adding, the competence date copies the registration date until the user types one. SetText
// causes no FocusOut on the other box, so the currency check in LasciaCompetenza is called
// directly.
void frmEditLibroGiornale::LasciaData()
{
    if (Aggiunta() && !m_competenzaModificata) {
        m_caricamento = true;
        txtDataCompetenza->SetText(txtData->Text());
        m_caricamento = false;
        LasciaCompetenza();
    }
}

// The currency of the article depends on the competence date. With the same currency the method
// returns and the rows stay; if a lire article gets a date that gives euro, its rows are removed
// and have to be entered again.
void frmEditLibroGiornale::LasciaCompetenza()
{
    const Moneta nuova = ArticoloSenzaIVA::MonetaPerCompetenza(Contesto::Corrente(), txtDataCompetenza->Text());
    if (nuova == m_record.MonetaArticolo)
        return;
    // The amounts typed were in the other currency.
    m_record.Righe.clear();
    m_modello->Aggiorna();
    ImpostaMoneta(nuova);
    Totali();
}

// Runs whenever the list loses the focus with a template chosen, even if the choice is the same as
// before.
void frmEditLibroGiornale::LasciaModello()
{
    const QVariant id = cmbModelli->currentIndex() >= 0 ? cmbModelli->currentData() : QVariant();
    if (!id.isValid() || id.isNull())
        return;
    // An empty or unreadable amount does not stop the template; it is applied with a default
    // Importo.
    const Importo importo = Importo::DaTesto(txtImporto->text()).value_or(Importo());
    // The typed description is put in the record first and read back afterwards, so the template
    // works on the current text. If ApplicaModello returns false, the boxes and the grid are not
    // updated.
    m_record.Descrizione = txtDescrizione->text();
    if (!m_record.ApplicaModello(Contesto::Corrente(), id.toInt(), cmbModelli->currentText(), importo))
        return;
    m_modello->Aggiorna();
    txtDescrizione->setText(m_record.Descrizione);
    Totali();
    DatiModificati = true;
}

bool frmEditLibroGiornale::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (evento->type() == QEvent::FocusOut) {
        if (oggetto == txtData->txtData())
            LasciaData();
        else if (oggetto == txtDataCompetenza->txtData())
            LasciaCompetenza();
        else if (oggetto == cmbModelli)
            LasciaModello();
        else if (oggetto == txtImporto) {
            // Only an amount that can be read is rewritten in the article's format; otherwise the
            // text stays for the user to correct.
            if (const auto v = Importo::DaTesto(txtImporto->text()))
                txtImporto->setText(modTesto::FormattaImporto(*v, CodiceMoneta(m_record.MonetaArticolo)));
        }
    } else if (evento->type() == QEvent::FocusIn && oggetto == txtDescrizione) {
        // Queued so that it runs after the mouse press that gave the focus; selected at once, the
        // text would be deselected by that same click.
        QMetaObject::invokeMethod(txtDescrizione, &QLineEdit::selectAll, Qt::QueuedConnection);
    } else if (evento->type() == QEvent::KeyPress && oggetto == cmbModelli) {
        // When the helper has handled the key by emptying the list, the combo must not process it
        // too.
        if (Controlli::SvuotaListaDaTasto(oggetto, evento))
            return true;
    }
    return FinestraRecord::eventFilter(oggetto, evento);
}

frmEditLibroGiornale::~frmEditLibroGiornale()
{
    // The grid's model reads the window's rows: both go before the rows do.
    delete grdConti;
    // The view goes before its model. Both would otherwise be deleted by Qt as children of the
    // window, but only in the QWidget destructor, when the record no longer exists.
    delete m_modello;
}
