/*
 * Lets the user compose the journal article that records a receipt or payment of an amount due,
 * and hands it back through a CacheMovimentiGiornale. Carica copies the cached article into the
 * controls and m_righe, which the grid's model edits in place; OK checks the result and copies it
 * back, so cancelling leaves the cache as it was. Between the two, leaving a field drives the work
 * in eventFilter: the dates decide the currency, a currency change drops the rows, and a chosen
 * template fills them from the amount. The outcome is MovimentoConfermato, read directly by
 * Registra or pushed on the parameter stack by done.
 */
#include "accounting/frmEditMovimentiPrimanota.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounting/modConti.h"
#include "accounting/ui/GriglieRegistrazione.h"
#include "core/Contesto.h"
#include "core/StackParametri.h"
#include "core/modDatabase.h"
#include "core/modDate.h"
#include "core/modMessaggi.h"
#include "core/modTastiera.h"
#include "core/modTesto.h"
#include "core/ui/Avvisi.h"
#include "core/ui/Controlli.h"
#include "core/ui/DateGiornoMeseUD.h"
#include "core/ui/FiltroCasella.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modFinestre.h"
#include "core/ui/modScelte.h"
#include "platform/ui/Modale.h"

REGISTRA_FINESTRA(frmEditMovimentiPrimanota)

using contabilita::Moneta;

namespace {

// The arguments on the parameter stack: the kind on top, the amount under it.
std::pair<QString, modArticoloPagamento::Dovuto> DallaPila()
{
    const QString tipo = StackParametri::Pop().toString();
    const QVariant importo = StackParametri::Pop();
    // The stack may hold a whole Dovuto or a bare Importo. The bare one becomes a Dovuto whose
    // second member is absent, and any other value counts as a default Importo.
    if (importo.canConvert<modArticoloPagamento::Dovuto>())
        return {tipo, importo.value<modArticoloPagamento::Dovuto>()};
    return {tipo, {importo.canConvert<Importo>() ? importo.value<Importo>() : Importo(), std::nullopt}};
}

}  // namespace

// Opens the window modally and returns true only when OK was given on changed data that passed the
// checks. Closing with OK without having touched anything returns false, like cancelling.
bool frmEditMovimentiPrimanota::Registra(CacheMovimentiGiornale& cache, const modArticoloPagamento::Dovuto& dovuto, const QString& tipo,
                                         QWidget* genitore)
{
    frmEditMovimentiPrimanota f(cache, dovuto, tipo, genitore);
    Modale::Mostra(&f);
    return f.MovimentoConfermato;
}

frmEditMovimentiPrimanota::frmEditMovimentiPrimanota(CacheMovimentiGiornale& cache, QWidget* genitore)
    : QDialog(genitore), m_cache(cache)
{
    const auto [tipo, dovuto] = DallaPila();
    Costruisci();
    Carica(tipo, dovuto);
}

// m_rispostaInPila is false because this caller reads MovimentoConfermato itself; an answer pushed
// by done would stay on the stack and be popped by someone else as their own.
frmEditMovimentiPrimanota::frmEditMovimentiPrimanota(CacheMovimentiGiornale& cache, const modArticoloPagamento::Dovuto& dovuto,
                                                     const QString& tipo, QWidget* genitore)
    : QDialog(genitore), m_cache(cache), m_rispostaInPila(false)
{
    Costruisci();
    Carica(tipo, dovuto);
}

// Here the window owns its cache, which lives as long as the window does. m_cache refers to
// *m_proprio, so m_proprio must be declared before it: members are initialised in order of
// declaration, not in the order of this list.
frmEditMovimentiPrimanota::frmEditMovimentiPrimanota(QWidget* genitore)
    : QDialog(genitore), m_proprio(std::make_unique<CacheMovimentiGiornale>()), m_cache(*m_proprio)
{
    const auto [tipo, dovuto] = DallaPila();
    Costruisci();
    Carica(tipo, dovuto);
}

frmEditMovimentiPrimanota::~frmEditMovimentiPrimanota()
{
    // The grid reads the rows, which go before the window's children.
    delete grdConti;
}

// Builds and connects without loading anything. The functions connected here read m_righe and
// m_moneta when they are called, so they follow what Carica and later currency changes put there.
void frmEditMovimentiPrimanota::Costruisci()
{
    setObjectName(QStringLiteral("frmEditMovimentiPrimanota"));
    setWindowTitle(QStringLiteral("Registrazione incasso/pagamento"));
    const auto casella = [this](const char* nome) {
        auto* c = new QLineEdit(this);
        c->setObjectName(QLatin1String(nome));
        return c;
    };
    const auto data = [this](const char* nome) {
        auto* d = new DateGiornoMeseUD(this);
        d->setObjectName(QLatin1String(nome));
        // The inner box gets a name of its own, such as txtDataTesto inside txtData, so a search
        // by object name can tell the two apart.
        d->txtData()->setObjectName(QLatin1String(nome) + QStringLiteral("Testo"));
        return d;
    };
    txtData = data("txtData");
    txtDataCompetenza = data("txtDataCompetenza");
    txtDescrizione = casella("txtDescrizione");
    cmbModelli = new QComboBox(this);
    cmbModelli->setObjectName(QStringLiteral("cmbModelli"));
    txtImporto = casella("txtImporto");
    txtImporto->setAlignment(Qt::AlignRight);
    Controlli::LarghezzaPer(txtImporto, QStringLiteral("999.999.999.999,99"));
    lblImportoInLire = new QLabel(QStringLiteral("Importo in lire"), this);
    lblImportoInLire->setObjectName(QStringLiteral("lblImportoInLire"));
    grdConti = new griglie::GrigliaRegistrazione(this);
    grdConti->setObjectName(QStringLiteral("grdConti"));
    cmdSaldoConto = Controlli::Pulsante(this, "cmdSaldoConto", QStringLiteral("&Saldo conto"));
    cmdSchedaConto = Controlli::Pulsante(this, "cmdSchedaConto", QStringLiteral("&Scheda conto"));
    cmdOk = Controlli::Pulsante(this, "cmdOk", QStringLiteral("OK"));
    cmdAbort = Controlli::Pulsante(this, "cmdAbort", QStringLiteral("Annulla"));
    cmdHelp = Controlli::Pulsante(this, "cmdHelp", QStringLiteral("&?"));
    cmdOk->setDefault(true);

    auto* campi = new QGridLayout;
    campi->addWidget(Controlli::Etichetta(this, QStringLiteral("Data"), txtData), 0, 0);
    campi->addWidget(txtData, 0, 1);
    campi->addWidget(Controlli::Etichetta(this, QStringLiteral("Data competenza"), txtDataCompetenza), 0, 2);
    campi->addWidget(txtDataCompetenza, 0, 3);
    campi->addWidget(Controlli::Etichetta(this, QStringLiteral("Descrizione"), txtDescrizione), 1, 0);
    campi->addWidget(txtDescrizione, 1, 1, 1, 5);
    campi->addWidget(Controlli::Etichetta(this, QStringLiteral("Modello"), cmbModelli), 2, 0);
    campi->addWidget(cmbModelli, 2, 1, 1, 2);
    campi->addWidget(Controlli::Etichetta(this, QStringLiteral("Importo"), txtImporto), 2, 3);
    campi->addWidget(txtImporto, 2, 4);
    campi->addWidget(lblImportoInLire, 2, 5);
    campi->setColumnStretch(5, 1);
    // The three total boxes are not created above: RigaTotali makes them and returns them through
    // its arguments, so Totali can be called only after this line.
    QHBoxLayout* totali = griglie::RigaTotali(this, txtTotDare, txtTotAvere, txtDifferenza);
    auto* principale = new QVBoxLayout(this);
    principale->addLayout(campi);
    principale->addWidget(grdConti, 1);
    principale->addLayout(totali);
    auto* pulsanti = Controlli::RigaPulsanti({cmdOk, cmdAbort, cmdHelp});
    pulsanti->insertWidget(0, cmdSaldoConto);
    pulsanti->insertWidget(1, cmdSchedaConto);
    principale->addLayout(pulsanti);
    // The inner text boxes of the dates are the ones that take the focus, so they are named in the
    // order instead of the controls around them.
    setTabOrder(txtData->txtData(), txtDataCompetenza->txtData());
    setTabOrder(txtDataCompetenza->txtData(), txtDescrizione);
    setTabOrder(txtDescrizione, cmbModelli);
    setTabOrder(cmbModelli, txtImporto);
    setTabOrder(txtImporto, grdConti);
    setTabOrder(grdConti, cmdSaldoConto);
    setTabOrder(cmdSaldoConto, cmdSchedaConto);
    setTabOrder(cmdSchedaConto, cmdOk);
    modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("RegistrazioneIncassoPagamento.htm"));

    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdAbort, &QPushButton::clicked, this, [this] { cmdAbort_Click(); });
    connect(cmdSaldoConto, &QPushButton::clicked, this, [this] {
        const QModelIndex i = grdConti->currentIndex();
        // The index is tested against m_righe too, because at() requires a row that exists; with
        // no such row the button does nothing.
        if (i.isValid() && i.row() < m_righe.size())
            avvisi::Notifica(modConti::SaldoConto(Contesto::Corrente(), m_righe.at(i.row()).idConto, griglie::DescrizioneSottoconto(m_righe.at(i.row()).idConto)));
    });
    connect(cmdSchedaConto, &QPushButton::clicked, this, [this] {
        const QModelIndex i = grdConti->currentIndex();
        if (i.isValid() && i.row() < m_righe.size())
            griglie::MostraSchedaConto(m_righe.at(i.row()).idConto, this);
    });
    // The currency is read at each key, not once, so the accepted typing follows the article when
    // its dates move it to another currency.
    filtrocasella::Applica(txtImporto, [this](char16_t tasto, modTastiera::StatoCasella& s) {
        return modTastiera::ImportoKeyPress(tasto, s, contabilita::CodiceMoneta(m_moneta));
    });
    // Filling the boxes from code raises the same signals as typing; m_caricamento tells the two
    // apart, otherwise a window just opened would already count as changed.
    const auto modificato = [this] {
        if (!m_caricamento)
            DatiModificati = true;
    };
    connect(txtData, &DateGiornoUD::Change, this, modificato);
    // Besides marking the data as changed, a date typed here sets m_dataCompetenzaModificata,
    // after which the article's date is no longer copied over it.
    connect(txtDataCompetenza, &DateGiornoUD::Change, this, [this, modificato] {
        modificato();
        if (!m_caricamento)
            m_dataCompetenzaModificata = true;
    });
    connect(txtDescrizione, &QLineEdit::textChanged, this, modificato);
    connect(txtImporto, &QLineEdit::textChanged, this, modificato);
    connect(cmbModelli, &QComboBox::currentIndexChanged, this, modificato);
    // For the dates the filter goes on the inner text boxes, which receive the focus events;
    // eventFilter compares against these same pointers.
    for (QWidget* w : {static_cast<QWidget*>(txtData->txtData()), static_cast<QWidget*>(txtDataCompetenza->txtData()),
                       static_cast<QWidget*>(cmbModelli), static_cast<QWidget*>(txtImporto), static_cast<QWidget*>(txtDescrizione),
                       static_cast<QWidget*>(grdConti)})
        w->installEventFilter(this);
}

// The order of the steps counts: the list is filled before an entry is selected, the dates are in
// place before the currency is worked out from them, and the amount due is stored before a
// proposal is made from it. The flags are reset at the end, after the signals raised by the
// filling.
void frmEditMovimentiPrimanota::Carica(const QString& tipo, const modArticoloPagamento::Dovuto& dovuto)
{
    m_caricamento = true;
    MovimentoConfermato = false;
    modScelte::CaricaComboModelli(cmbModelli, QStringLiteral("N"), tipo);
    const TestataGiornale& t = m_cache.TestataMovimento;
    txtData->SetText(modDate::DataInTesto(t.DataArticolo));
    txtDataCompetenza->SetText(modDate::DataInTesto(t.DataCompetenza));
    txtDescrizione->setText(t.Descrizione);
    modScelte::SelezionaInCombo(cmbModelli, t.idModello ? QVariant(*t.idModello) : QVariant());
    // A copy: the cached rows change only when DaControlsARecord writes them back.
    m_righe = m_cache.RigheMovimento;
    // Called while m_modello is still null, so it sets the currency and the label and returns
    // early. With a model in place, a currency different from the initial one would clear the rows
    // just loaded.
    ImpostaMonetaMovimento();
    m_modello = new griglie::ModelloGiornale(m_righe, m_moneta, false, this);
    grdConti->ImpostaModello(m_modello);
    // Without cost centres their column is hidden.
    grdConti->setColumnHidden(5, !Contesto::Corrente().Opzioni.CDC);
    grdConti->setColumnHidden(6, true);
    grdConti->LarghezzeColonne(griglie::CampioniGiornale(), 2);
    connect(m_modello, &griglie::ModelloGriglia::Modificato, this, [this] { DatiModificati = true; });
    connect(m_modello, &griglie::ModelloGriglia::ColonnaAggiornata, this, [this](int, int colonna) {
        // Only these two columns alter the totals, so changes in the others do not recompute them.
        if (colonna == 3 || colonna == 4)
            Totali();
    });
    connect(m_modello, &griglie::ModelloGriglia::RigaEliminata, this, [this] { Totali(); });
    // Connected after the model is set, because a Qt view gets a new selection model along with
    // its model and a connection to the earlier one would be lost.
    connect(grdConti->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { AggiornaPredefinito(); });
    Totali();
    m_dovuto = dovuto;
    // No cached rows means an article still to be composed: the amount due is proposed, and
    // m_movimentoNuovo lets the second date and the amount follow later changes.
    if (m_righe.isEmpty())
        txtImporto->setText(ImportoProposto());
    m_movimentoNuovo = m_righe.isEmpty();
    // The proposed amount does not count as a change, so pressing OK at once closes without checks
    // and without confirming an article.
    DatiModificati = false;
    m_dataCompetenzaModificata = false;
    m_caricamento = false;
}

// Works out the currency again from the two dates and, if it has changed, brings the amount, the
// rows and the totals in line. It runs at loading and each time one of the date boxes is left.
void frmEditMovimentiPrimanota::ImpostaMonetaMovimento()
{
    const auto m = modArticoloPagamento::MonetaArticolo(Contesto::Corrente(), txtData->Text(), txtDataCompetenza->Text());
    lblImportoInLire->setVisible(m.mostraLire);
    const bool cambiata = m.moneta != m_moneta;
    // The amount still as proposed follows the article into its new currency.
    const bool proposto = m_modello && m_movimentoNuovo && txtImporto->text() == ImportoProposto();
    m_moneta = m.moneta;
    if (!m_modello || !cambiata)
        return;
    if (proposto)
        txtImporto->setText(ImportoProposto());
    // Rows typed in the other currency are dropped.
    m_righe.clear();
    m_modello->ImpostaMoneta(m_moneta);
    Totali();
}

// Uses the same formatting as the amount box when it loses the focus, so comparing the two texts
// is enough to tell whether the proposal is still there.
QString frmEditMovimentiPrimanota::ImportoProposto() const
{
    return modTesto::FormattaImporto(modArticoloPagamento::ImportoProposto(Contesto::Corrente(), m_dovuto, m_moneta),
                                     contabilita::CodiceMoneta(m_moneta));
}

void frmEditMovimentiPrimanota::Totali()
{
    griglie::MostraTotaliGiornale(m_righe, m_moneta, txtTotDare, txtTotAvere, txtDifferenza);
}

// Spreads the amount over the template's rows, but only with a template chosen, an amount other
// than zero and no rows yet: rows already entered are never overwritten. To apply another template
// the rows must first be removed.
void frmEditMovimentiPrimanota::ApplicaModello()
{
    const Importo importo = griglie::LeggiImporto(txtImporto->text());
    if (cmbModelli->currentIndex() < 0 || importo.Zero() || !m_righe.isEmpty())
        return;
    // The template's name serves as description only where the user has left it blank.
    if (txtDescrizione->text().trimmed().isEmpty())
        txtDescrizione->setText(cmbModelli->currentText());
    m_righe = modArticoloPagamento::RigheDaModello(modDatabase::Db(), cmbModelli->currentData().toInt(), importo, m_moneta);
    // The rows were replaced behind the model's back, so it has to be told.
    m_modello->Aggiorna();
    Totali();
    DatiModificati = true;
}

// Called when the current cell changes and when the grid gets the focus; on leaving the grid,
// eventFilter makes OK the default button again.
void frmEditMovimentiPrimanota::AggiornaPredefinito()
{
    // While an account is typed Enter belongs to the grid.
    const bool conto = grdConti->hasFocus() && grdConti->currentIndex().column() == 0;
    cmdOk->setDefault(!conto);
}

bool frmEditMovimentiPrimanota::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress && oggetto == cmbModelli && Controlli::SvuotaListaDaTasto(oggetto, evento))
        return true;
    if (evento->type() == QEvent::FocusIn) {
        // Queued because a mouse click that gives the focus also places the cursor afterwards, and
        // would undo a selection made at once.
        if (oggetto == txtDescrizione || oggetto == txtImporto)
            QMetaObject::invokeMethod(static_cast<QLineEdit*>(oggetto), &QLineEdit::selectAll, Qt::QueuedConnection);
        if (oggetto == grdConti)
            AggiornaPredefinito();
    }
    if (evento->type() == QEvent::FocusOut && !m_caricamento) {
        if (oggetto == txtData->txtData()) {
            // In a new article the second date follows the first until the user changes it.
            // m_caricamento is raised around the copy; otherwise the copy itself would pass for
            // such a change and later ones would stop.
            if (m_movimentoNuovo && !m_dataCompetenzaModificata) {
                m_caricamento = true;
                txtDataCompetenza->SetText(txtData->Text());
                m_caricamento = false;
            }
            // Comes after the copy, because the currency depends on both dates.
            ImpostaMonetaMovimento();
        } else if (oggetto == txtDataCompetenza->txtData()) {
            ImpostaMonetaMovimento();
        } else if (oggetto == cmbModelli) {
            ApplicaModello();
        } else if (oggetto == txtImporto) {
            const QString testo = txtImporto->text();
            // An empty box stays empty instead of turning into a formatted zero.
            if (!testo.trimmed().isEmpty())
                txtImporto->setText(modTesto::FormattaImporto(griglie::LeggiImporto(testo), contabilita::CodiceMoneta(m_moneta)));
        } else if (oggetto == grdConti) {
            cmdOk->setDefault(true);
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}

// Gathers the article from the controls into a separate object, so the checks can alter it without
// touching the window. The amount box is left out: it serves to fill the rows, and the rows carry
// the amounts.
ArticoloPagamento frmEditMovimentiPrimanota::Articolo() const
{
    ArticoloPagamento a;
    a.Data = txtData->Text();
    a.DataCompetenza = txtDataCompetenza->Text();
    a.Descrizione = txtDescrizione->text();
    if (cmbModelli->currentIndex() >= 0)
        a.idModello = cmbModelli->currentData().toInt();
    a.MonetaArticolo = m_moneta;
    a.Righe = m_righe;
    return a;
}

// Checks a copy of the article, then brings back into the window what the checks changed in it.
// Warnings and refusals are all shown, but only a refusal makes the result false.
bool frmEditMovimentiPrimanota::ValidaDati()
{
    ArticoloPagamento a = Articolo();
    DomandeUtente domande;
    const Esiti e = a.Valida(Contesto::Corrente(), domande);
    // The rows as the checks left them (trailing empty rows dropped, lire amounts added).
    m_righe = a.Righe;
    m_modello->Aggiorna();
    // Written only if different, since setting the text would raise the signal of a change for
    // nothing.
    if (a.Data != txtData->Text())
        txtData->SetText(a.Data);
    for (const Esito& esito : e.Elenco())
        if (esito.tipo == Esito::Tipo::Avviso)
            modMessaggi::Notifica(esito.messaggio);  // never a refusal
        else if (esito.tipo == Esito::Tipo::Rifiuto)
            modMessaggi::Messaggio(esito.messaggio);
    if (!e.Valido()) {
        // Only the two dates are handled here; for any other field the focus stays where
        // cmdOk_Click put it, on the description.
        const QString campo = e.CampoFuoco();
        if (campo == QLatin1String("txtData"))
            txtData->txtData()->setFocus();
        else if (campo == QLatin1String("txtDataCompetenza"))
            txtDataCompetenza->txtData()->setFocus();
    }
    return e.Valido();
}

// Reads the controls again after ValidaDati, so the date and rows written to the cache are those
// the checks left.
void frmEditMovimentiPrimanota::DaControlsARecord()
{
    const ArticoloPagamento a = Articolo();
    a.InTestata(Contesto::Corrente(), m_cache.TestataMovimento);
    m_cache.RigheMovimento = a.Righe;
}

void frmEditMovimentiPrimanota::cmdOk_Click()
{
    // Enter triggers the default button without moving the focus, so it is moved here: the field
    // being edited gets its focus-out work done, such as a new currency after a changed date.
    // Pending events and the open grid cell follow, all before the checks read the data.
    txtDescrizione->setFocus();
    QApplication::processEvents();
    grdConti->ConfermaModifica();
    // With nothing changed the window closes without checks, and MovimentoConfermato stays false.
    if (DatiModificati) {
        if (!ValidaDati())
            return;
        MovimentoConfermato = true;
        DaControlsARecord();
    }
    accept();
}

void frmEditMovimentiPrimanota::keyPressEvent(QKeyEvent* e)
{
    // No previous and next article here.
    if (e->key() == Qt::Key_PageUp || e->key() == Qt::Key_PageDown)
        return;
    QDialog::keyPressEvent(e);
}

// OK and cancel both end here, as does closing the window, since QDialog routes them through done.
// m_chiuso keeps a second call from pushing another answer, and the push comes before the base
// call so that the answer is on the stack when the dialog finishes.
void frmEditMovimentiPrimanota::done(int risultato)
{
    if (!m_chiuso) {
        m_chiuso = true;
        if (m_rispostaInPila)
            StackParametri::Push(MovimentoConfermato);
    }
    QDialog::done(risultato);
}
