/*
 * Runs the counter sale: a typed or scanned code is looked up, becomes the pending article, and is
 * added as a row to the list of the operator at the counter. The lists live in m_banco; the grid
 * and the total are redrawn from the current one by Mostra after it changes. In fast mode a found
 * article is added at once, while standard mode stops for quantity and price. Focus events, lookup
 * and adding are tied together by m_trovato (an article is ready), m_cercato (the text last looked
 * up) and m_inRicerca (ignore focus losses). Closing a sale passes the list to Chiudi with
 * callbacks for the receipt, the printed list and the database write.
 */
#include "documents/frmVenditaDettaglio.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/Contesto.h"
#include "core/modDatabase.h"
#include "core/modDate.h"
#include "core/modErroriCondivisione.h"
#include "core/modImporti.h"
#include "core/modLetture.h"
#include "core/modMessaggi.h"
#include "core/modOpzioni.h"
#include "core/modTesto.h"
#include "core/ui/Avvisi.h"
#include "core/ui/Controlli.h"
#include "core/ui/FiltroCasella.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modFinestre.h"
#include "core/ui/modScelte.h"
#include "documents/DistintaVendite.h"
#include "documents/RegistratoriDriver.h"
#include "documents/ui/ScontriniVendita.h"
#include "platform/Recordset.h"
#include "platform/Stampante.h"
#include "platform/ui/StampanteCorrente.h"

REGISTRA_FINESTRA(frmVenditaDettaglio)

namespace {

using namespace VenditaDettaglio;

// Holds a replacement receipt writer shared by all windows of this class. While it is empty,
// cmdScarica_Click uses ScontriniVendita::Emetti.
frmVenditaDettaglio::Scrittore& ScrittoreProva()
{
    static frmVenditaDettaglio::Scrittore s;
    return s;
}

// The same arrangement for the print job of the sold-articles list: while it is empty,
// StampaDistinta asks StampanteCorrente for one.
frmVenditaDettaglio::NuovoLavoro& LavoroProva()
{
    static frmVenditaDettaglio::NuovoLavoro n;
    return n;
}

QLineEdit* Casella(QWidget* genitore, const char* nome)
{
    auto* c = new QLineEdit(genitore);
    c->setObjectName(QString::fromLatin1(nome));
    return c;
}

QRadioButton* Opzione(QWidget* genitore, const char* nome, const QString& testo)
{
    auto* o = new QRadioButton(testo, genitore);
    o->setObjectName(QString::fromLatin1(nome));
    return o;
}

// The trailing space keeps right-aligned figures off the cell's edge. Empty text stays empty, so a
// blank price gives a truly blank cell.
QString Spazio(const QString& testo) { return testo.isEmpty() ? testo : testo + u' '; }

}  // namespace

// Returns the writer that was set before, so the caller can put it back when it has finished.
// Setting an empty one brings the normal writer back.
frmVenditaDettaglio::Scrittore frmVenditaDettaglio::ImpostaScrittore(Scrittore s)
{
    return std::exchange(ScrittoreProva(), std::move(s));
}

// Exchanges the print-job factory in the same way; the returned one has to be set again to restore
// the earlier state.
frmVenditaDettaglio::NuovoLavoro frmVenditaDettaglio::ImpostaNuovoLavoro(NuovoLavoro n)
{
    return std::exchange(LavoroProva(), std::move(n));
}

frmVenditaDettaglio::frmVenditaDettaglio(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmVenditaDettaglio"));
    setWindowTitle(QStringLiteral("Vendita al dettaglio"));
    Contesto& c = Contesto::Corrente();
    const QString moneta = c.Opzioni.MonetaDefault;

    lblUtente = new QLabel(this);
    lblUtente->setObjectName(QStringLiteral("lblUtente"));
    QFont grande = lblUtente->font();
    grande.setBold(true);
    // Scales the label's own font, so 10 points become 13. The mode label and the total share the
    // result.
    grande.setPointSizeF(grande.pointSizeF() * 1.3);
    lblUtente->setFont(grande);
    lblModalitaInput = new QLabel(this);
    lblModalitaInput->setObjectName(QStringLiteral("lblModalitaInput"));
    lblModalitaInput->setFont(grande);

    auto* cercare = new QGroupBox(QStringLiteral("Cercare per"), this);
    optBarcode = Opzione(cercare, "optBarcode", QStringLiteral("Cod. &barre"));
    optCodice = Opzione(cercare, "optCodice", QStringLiteral("C&odice"));
    optDescrizione = Opzione(cercare, "optDescrizione", QStringLiteral("&Descr."));
    optFamiglia = Opzione(cercare, "optFamiglia", QStringLiteral("&Famiglia"));
    auto* righeCercare = new QHBoxLayout(cercare);
    for (QRadioButton* o : {optBarcode, optCodice, optDescrizione, optFamiglia}) {
        righeCercare->addWidget(o);
        // The signal is clicked, not toggled, so the setChecked call below selects the barcode
        // search without moving the focus.
        connect(o, &QRadioButton::clicked, this, [this] { txtCodice->setFocus(); });
    }
    optBarcode->setChecked(true);

    txtCodice = Casella(this, "txtCodice");
    // Typed letters are turned into capitals before they enter the box; no key is refused.
    filtrocasella::Applica(txtCodice, [](char16_t tasto, modTastiera::StatoCasella&) { return QChar(tasto).toUpper().unicode(); });
    txtQMov = Casella(this, "txtQMov");
    txtQMov->setAlignment(Qt::AlignRight);
    filtrocasella::Applica(txtQMov, modImporti::FiltroQuantita(c));
    txtPrezzo = Casella(this, "txtPrezzo");
    txtPrezzo->setAlignment(Qt::AlignRight);
    filtrocasella::Applica(txtPrezzo, modImporti::FiltroPrezzo(c, moneta));
    lblPrezzo = Controlli::Etichetta(this, QStringLiteral("Prezzo"), txtPrezzo);
    lblPrezzo->setObjectName(QStringLiteral("lblPrezzo"));

    auto* daAggiungere = new QGroupBox(QStringLiteral("Articolo da aggiungere"), this);
    txtCodArt = Casella(daAggiungere, "txtCodArt");
    txtDescr = Casella(daAggiungere, "txtDescr");
    // These boxes only show the article found, so Tab and clicks pass them by. cmdAggiungi_Click
    // still reads the code back from txtCodArt.
    for (QLineEdit* e : {txtCodArt, txtDescr}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    cmdAggiungi = Controlli::Pulsante(this, "cmdAggiungi", QStringLiteral("Aggiungi"));
    auto* righeAggiungere = new QHBoxLayout(daAggiungere);
    righeAggiungere->addWidget(txtCodArt, 1);
    righeAggiungere->addWidget(txtDescr, 3);

    grdVendite = new QTableWidget(0, 5, this);
    grdVendite->setObjectName(QStringLiteral("grdVendite"));
    grdVendite->setHorizontalHeaderLabels({QStringLiteral("Codice"), QStringLiteral("Descrizione"), QStringLiteral("Quantità"),
                                           QStringLiteral("Prezzo"), QStringLiteral("Giacenza")});
    // The grid is a plain view of the list: grid row i is entry i of the current list, and
    // cmdDel_Click deletes by that index. Sorting or filtering the grid would break the match.
    grdVendite->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdVendite->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdVendite->setSelectionMode(QAbstractItemView::SingleSelection);
    grdVendite->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grdVendite->setColumnWidth(0, 150);
    grdVendite->setColumnWidth(2, 90);
    grdVendite->setColumnWidth(3, 110);
    grdVendite->setColumnWidth(4, 90);

    txtTotale = Casella(this, "txtTotale");
    txtTotale->setReadOnly(true);
    txtTotale->setFocusPolicy(Qt::NoFocus);
    txtTotale->setAlignment(Qt::AlignRight);
    txtTotale->setFont(grande);
    cmbFasciaPrezzo = new QComboBox(this);
    cmbFasciaPrezzo->setObjectName(QStringLiteral("cmbFasciaPrezzo"));
    cmbFasciaPrezzo->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});

    cmdDel = Controlli::Pulsante(this, "cmdDel", QStringLiteral("&Elimina riga"));
    cmdSvuota = Controlli::Pulsante(this, "cmdSvuota", QStringLiteral("&Svuota"));
    cmdScarica = Controlli::Pulsante(this, "cmdScarica", QStringLiteral("Scarica - F12"));
    cmdModalita = Controlli::Pulsante(this, "cmdModalita", QStringLiteral("F5 - Standard"));
    cmdChiudi = Controlli::Pulsante(this, "cmdChiudi", QStringLiteral("Chiudi"));
    cmdHelp = Controlli::Pulsante(this, "cmdHelp", QStringLiteral("&?"));
    // Buttons in a QDialog are auto-default, so Enter in a box could press one of them. With that
    // off, only cmdAggiungi becomes the default, and only while an article is ready.
    for (QPushButton* p : {cmdAggiungi, cmdDel, cmdSvuota, cmdScarica, cmdModalita, cmdChiudi, cmdHelp})
        p->setAutoDefault(false);

    auto* testa = new QHBoxLayout;
    testa->addWidget(lblUtente);
    testa->addStretch();
    testa->addWidget(lblModalitaInput);
    auto* campi = new QGridLayout;
    campi->addWidget(Controlli::Etichetta(this, QStringLiteral("Codice"), txtCodice), 0, 0);
    campi->addWidget(txtCodice, 1, 0);
    campi->addWidget(Controlli::Etichetta(this, QStringLiteral("Quantità"), txtQMov), 0, 1);
    campi->addWidget(txtQMov, 1, 1);
    campi->addWidget(lblPrezzo, 0, 2);
    campi->addWidget(txtPrezzo, 1, 2);
    campi->addWidget(cmdAggiungi, 1, 3);
    campi->setColumnStretch(0, 3);
    campi->setColumnStretch(1, 1);
    campi->setColumnStretch(2, 1);
    auto* fascia = new QHBoxLayout;
    fascia->addWidget(Controlli::Etichetta(this, QStringLiteral("Fascia di prezzo"), cmbFasciaPrezzo));
    fascia->addWidget(cmbFasciaPrezzo);
    fascia->addStretch();
    fascia->addWidget(Controlli::Etichetta(this, QStringLiteral("Totale"), txtTotale));
    fascia->addWidget(txtTotale);
    auto* pulsanti = new QHBoxLayout;
    for (QPushButton* p : {cmdDel, cmdSvuota, cmdModalita, cmdScarica})
        pulsanti->addWidget(p);
    pulsanti->addStretch();
    pulsanti->addWidget(cmdChiudi);
    pulsanti->addWidget(cmdHelp);
    auto* principale = new QVBoxLayout(this);
    principale->addLayout(testa);
    principale->addWidget(cercare);
    principale->addLayout(campi);
    principale->addWidget(daAggiungere);
    principale->addWidget(grdVendite, 1);
    principale->addLayout(fascia);
    principale->addLayout(pulsanti);
    resize(900, 620);

    connect(cmdAggiungi, &QPushButton::clicked, this, &frmVenditaDettaglio::cmdAggiungi_Click);
    connect(cmdDel, &QPushButton::clicked, this, &frmVenditaDettaglio::cmdDel_Click);
    connect(cmdSvuota, &QPushButton::clicked, this, &frmVenditaDettaglio::cmdSvuota_Click);
    connect(cmdScarica, &QPushButton::clicked, this, &frmVenditaDettaglio::cmdScarica_Click);
    connect(cmdModalita, &QPushButton::clicked, this, &frmVenditaDettaglio::cmdModalita_Click);
    connect(cmdChiudi, &QPushButton::clicked, this, &QDialog::reject);
    modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("VenditaDettaglio.htm"));
    // The activated signal comes only from the user's own choice. A new price band applies to
    // later lookups; rows already listed and an article already found keep their prices.
    connect(cmbFasciaPrezzo, &QComboBox::activated, this, [this] {
        if (!m_caricamento)
            txtCodice->setFocus();
    });

    // F12, F5 and F4 work wherever the focus is; the boxes react to their own keys and focus.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    // The driver programs of models 9 and 10 are configured before any sale.
    const int modello = c.Opzioni.RegistratoreDiCassa.Modello;
    // The settings file is looked for in the company folder, or in the current directory when no
    // folder is set. Other models skip the check.
    if ((modello == 9 || modello == 10) &&
        !QFileInfo::exists(QDir(c.CartellaDitta.isEmpty() ? QDir::currentPath() : c.CartellaDitta).filePath(RegistratoriDriver::FileImpostazioni(modello))))
        modMessaggi::ErroreInterno(RegistratoriDriver::TestoImpostazioniMancanti(modello));

    const qint16 f = c.Opzioni.VenditaAlDettaglio.FasciaDiPrezzoVendite;
    // Stored bands run from 1 to 4 and combo indexes from 0 to 3, so band 3 selects index 2. A
    // stored value outside the range, such as 0, shows band 1, and done() then saves that 1
    // because it differs.
    cmbFasciaPrezzo->setCurrentIndex(f >= 1 && f <= 4 ? f - 1 : 0);
    // Operator 1 is at the counter when the window opens. This call also draws the grid and the
    // total for the first time.
    MostraUtente(1);
    SchermoModalitaInput();
    modFinestre::RipristinaPosizione(this, true);
    txtCodice->setFocus();
    m_caricamento = false;
}

// The combo index counts from zero, so index 2 is band 3.
int frmVenditaDettaglio::Fascia() const { return cmbFasciaPrezzo->currentIndex() + 1; }

// Sees the events of the child widgets before they do. Returning true keeps the event from the
// widget, which is how the function keys act the same everywhere.
bool frmVenditaDettaglio::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const int tasto = static_cast<QKeyEvent*>(evento)->key();
        if (tasto == Qt::Key_F12) {
            cmdScarica_Click();
            return true;
        }
        if (tasto == Qt::Key_F5) {
            cmdModalita_Click();
            return true;
        }
        // Taking the key here also stops a combo box from opening its list on F4.
        if (tasto == Qt::Key_F4) {
            CambiaUtente();
            return true;
        }
        if (oggetto == txtCodice && (tasto == Qt::Key_Return || tasto == Qt::Key_Enter)) {
            // As a scanner ends a code: on to the quantity, and the code is looked up.
            m_inRicerca = true;
            // Moving the focus raises a FocusOut on the code box, which would queue a second
            // lookup; the flag suppresses it. It must be lowered again before the direct call,
            // since txtCodice_LostFocus returns at once while it is set. The focus moves first so
            // that the lookup can still send it back to the code box.
            txtQMov->setFocus();
            m_inRicerca = false;
            txtCodice_LostFocus();
            return true;
        }
        if (oggetto == grdVendite && tasto == Qt::Key_Delete) {
            cmdDel_Click();
            return true;
        }
    } else if (evento->type() == QEvent::FocusOut && oggetto == txtCodice) {
        // Switching to another program or opening a popup menu is not leaving the box, so neither
        // starts a lookup. Otherwise the lookup waits for the event loop, because it may show a
        // message or move the focus and the present focus change has to finish first.
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(evento)->reason();
        if (!m_inRicerca && motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
            QTimer::singleShot(0, this, [this] { txtCodice_LostFocus(); });
    } else if (evento->type() == QEvent::FocusIn) {
        if (oggetto == txtQMov || oggetto == txtPrezzo) {
            auto* casella = static_cast<QLineEdit*>(oggetto);
            // The selection is made after the click that gave the focus has been handled. By then
            // a failed lookup or a fast-mode addition may have returned the focus to the code box,
            // hence the test.
            QTimer::singleShot(0, casella, [casella] {
                if (casella->hasFocus())
                    casella->selectAll();
            });
        } else if (oggetto == txtCodice) {
            // Withdraws the default button that CercaArticolo set, so nothing is added by Enter
            // while a new code is being entered.
            cmdAggiungi->setDefault(false);
        }
    } else if (evento->type() == QEvent::MouseButtonDblClick && oggetto == txtCodice) {
        // A double click lets the choosers open on a blank text, which the normal lookup never
        // does.
        CercaArticolo(true);
        return true;
    }
    return QDialog::eventFilter(oggetto, evento);
}

// Decides whether leaving the code box needs a lookup. Both the Enter key and a real loss of focus
// come through here.
void frmVenditaDettaglio::txtCodice_LostFocus()
{
    if (m_inRicerca)
        return;
    const QString testo = txtCodice->text();
    // Text that was already looked up is skipped. Without this, passing through the box again
    // would look the article up anew and set a quantity already typed back to 1.
    if (testo.trimmed().isEmpty() || testo == m_cercato)
        return;
    // In fast mode a text recognised as a quantity is not a code. It moves to the quantity box and
    // waits there for the next article, and cmdAggiungi_Click sets the box back to 1 after using
    // it.
    if (Veloce() && TestoQuantitaVeloce(testo)) {
        txtQMov->setText(testo.trimmed());
        txtCodice->clear();
        txtCodice->setFocus();
        return;
    }
    // Messages and choosers opened by the lookup take the focus away from the code box. The flag
    // keeps that from starting another lookup inside this one.
    m_inRicerca = true;
    CercaArticolo(false);
    m_inRicerca = false;
}

// Turns the text of the code box into the pending article. A barcode carrying a price is tried
// first, then the search option chosen by the user. Success fills m_articolo and sets m_trovato;
// failure leaves no article ready and returns the focus to the code box. The parameter reaches
// only the choosers, not the barcode searches.
void frmVenditaDettaglio::CercaArticolo(bool biancoConsentito)
{
    Contesto& c = Contesto::Corrente();
    const QString testo = txtCodice->text();
    m_cercato = testo;
    // Cleared before the search, so that after a failure the previous article cannot be added by
    // mistake.
    m_trovato = false;
    const auto nonTrovato = [this](const QString& messaggio) {
        if (!messaggio.isEmpty())
            modMessaggi::Messaggio(messaggio);
        // Forgetting the text allows the same code to be tried again; otherwise
        // txtCodice_LostFocus would skip it as already looked up.
        m_cercato.clear();
        txtCodice->setFocus();
    };
    DatiArticoloT d;
    d.FasciaDiPrezzo = QString::number(Fascia());
    // This comes before the search options, so a price barcode works whichever of them is
    // selected. An unreadable one stops here and does not fall through to them.
    const BarcodePrezzo b = LeggiBarcodePrezzo(c.Opzioni.VenditaAlDettaglio, testo);
    if (b.tipo == BarcodePrezzo::Tipo::Illeggibile)
        return nonTrovato(QStringLiteral("Codice a barre non registrato"));
    if (b.tipo == BarcodePrezzo::Tipo::Prezzo) {
        // No article record is read for a price barcode: the row gets the fixed counter code, also
        // as its description, a stock of 0 and the price from the barcode.
        d.Codice = CodiceBanco;
        d.Descrizione = CodiceBanco;
        d.Giacenza = QStringLiteral("0");
        d.PrezzoVenditaIvato = b.prezzo.Testo();
    } else if (optBarcode->isChecked()) {
        if (!modLetture::LeggiArticoloDaBarcode(c, d, testo.trimmed(), QVariant()))
            return nonTrovato(QStringLiteral("Codice a barre non registrato"));
    } else {
        modScelte::DatiArticolo scelto;
        // The family search takes at most five characters. With the family option selected, a text
        // of six falls through to the search by code, in the last branch.
        if (optFamiglia->isChecked() && testo.trimmed().size() <= 5)
            scelto = modScelte::ScegliArticoloDaFamiglia(testo, QVariant(), biancoConsentito, Fascia());
        else if (optDescrizione->isChecked())
            scelto = modScelte::ScegliArticoloDaDescrizione(testo, QVariant(), biancoConsentito, Fascia());
        else
            scelto = modScelte::ScegliArticoloDaCodice(testo, QVariant(), biancoConsentito, Fascia());
        // The choosers have said why when nothing was found.
        if (!scelto)
            return nonTrovato(QString());
        d = *scelto;
    }
    m_articolo = d;
    m_trovato = true;
    txtCodArt->setText(d.Codice);
    // Fast mode adds at once. The article, the flag and the code box must already be set, because
    // cmdAggiungi_Click reads all three.
    if (Veloce()) {
        cmdAggiungi_Click();
        return;
    }
    txtDescr->setText(d.Descrizione);
    txtQMov->setText(QStringLiteral("1"));
    txtPrezzo->setText(d.Codice == CodiceBanco ? d.PrezzoVenditaIvato : d.PrezzoVenditaIvato.trimmed());
    // From here Enter in the quantity or price box presses Aggiungi.
    cmdAggiungi->setDefault(true);
}

// Adds the pending article in two steps: the input is checked first, then the finished row is
// offered to the list. If either step refuses, its messages are shown and the boxes keep their
// contents, so the user can correct them and try again.
void frmVenditaDettaglio::cmdAggiungi_Click()
{
    Contesto& c = Contesto::Corrente();
    // The checks name the box to correct; any name but the quantity box leads to the code box.
    const auto fuoco = [this](const QString& campo) {
        if (campo == u"txtQMov")
            txtQMov->setFocus();
        else
            txtCodice->setFocus();
    };
    DomandeUtente domande;
    // txtCodArt may still show an earlier article after a failed lookup, so its text counts only
    // while m_trovato is set. Otherwise the check receives an empty code.
    const Esiti controlli = ControllaAggiunta(c, m_trovato ? txtCodArt->text() : QString(), txtQMov->text(), Veloce(), domande);
    if (!controlli.Valido()) {
        avvisi::Mostra(controlli);
        fuoco(controlli.CampoFuoco());
        return;
    }
    const RigaVendita riga = RigaArticolo(c, m_articolo, txtQMov->text(), txtPrezzo->text(), Veloce());
    const Esiti aggiunta = VenditaDettaglio::Aggiungi(c, m_banco.Corrente, riga);
    if (!aggiunta.Valido()) {
        avvisi::Mostra(aggiunta);
        fuoco(aggiunta.CampoFuoco());
        return;
    }
    // Makes the last row of the list current and scrolls to it: with three rows that is index 2.
    Mostra(int(m_banco.Corrente.Righe.size()) - 1);
    m_trovato = false;
    // Without this, scanning the same article twice in a row would be taken for a text already
    // looked up, and the second piece would not be added.
    m_cercato.clear();
    txtCodice->clear();
    txtCodArt->clear();
    txtDescr->clear();
    // Fast mode needs a quantity ready for the next scan; standard mode gets its 1 when the next
    // article is found.
    txtQMov->setText(Veloce() ? QStringLiteral("1") : QString());
    cmdAggiungi->setDefault(false);
    txtCodice->setFocus();
}

// Rebuilds the grid and the total from the current operator's list. It has to be called after any
// change to that list, because nothing else keeps the two in step.
void frmVenditaDettaglio::Mostra(int corrente)
{
    Contesto& c = Contesto::Corrente();
    const QString moneta = c.Opzioni.MonetaDefault;
    const QList<RigaVendita>& righe = m_banco.Corrente.Righe;
    grdVendite->clearSelection();
    grdVendite->setRowCount(int(righe.size()));
    for (int i = 0; i < righe.size(); ++i) {
        const RigaVendita& r = righe.at(i);
        // A zero price is shown as a blank. Other prices are passed as a whole number of
        // ten-thousandths with 4 decimals, so 1.25 goes as 12500.
        const QString prezzo = r.Prezzo.Zero() ? QString() : modTesto::FormattaPrezzo(c, decimale::Numero{r.Prezzo.Decimillesimi(), 4}, moneta);
        const QString testi[5] = {r.Codice, r.Descrizione, Spazio(modTesto::FormattaQuantita(c, r.Quantita)), Spazio(prezzo),
                                  Spazio(modTesto::FormattaQuantita(c, r.Giacenza))};
        for (int col = 0; col < 5; ++col) {
            auto* cella = new QTableWidgetItem(testi[col]);
            if (col >= 2)
                cella->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the new cell and deletes the one it replaces.
            grdVendite->setItem(i, col, cella);
        }
    }
    // An index outside the list leaves the grid with no current row. currentRow() is then -1, and
    // cmdDel_Click deletes nothing.
    if (corrente >= 0 && corrente < righe.size()) {
        grdVendite->setCurrentCell(corrente, 0);
        grdVendite->scrollToItem(grdVendite->item(corrente, 0));
    } else
        grdVendite->setCurrentIndex(QModelIndex());
    // The total is computed from the list and not from the rounded texts in the grid.
    txtTotale->setText(modTesto::FormattaImporto(m_banco.Corrente.Totale(), moneta));
}

void frmVenditaDettaglio::cmdDel_Click()
{
    if (!m_banco.Corrente.Vuota()) {
        const int riga = grdVendite->currentRow();
        if (riga >= 0) {
            // The grid is redrawn even if Elimina returned messages, so it shows whatever the list
            // now holds.
            const Esiti e = Elimina(m_banco.Corrente, riga);
            avvisi::Mostra(e);
            Mostra();
        }
    }
    txtCodice->setFocus();
}

void frmVenditaDettaglio::cmdSvuota_Click()
{
    // Only the current operator's list is emptied, and an empty one raises no question.
    if (!m_banco.Corrente.Vuota() &&
        modMessaggi::ChiediConfermaNo(QStringLiteral("Sei sicuro di voler eliminare la lista corrente senza scaricarla?"))) {
        m_banco.Corrente.Svuota();
        Mostra();
    }
    txtCodice->setFocus();
}

// Closes the sale through Chiudi, which reaches the devices only through the three callbacks set
// here. They capture this window, so they must not outlive the call.
void frmVenditaDettaglio::cmdScarica_Click()
{
    Contesto& c = Contesto::Corrente();
    DomandeUtente domande;
    Esiti avvisi;
    Dispositivi d;
    d.Scontrino = [this](ListaVendita& lista) {
        const Scrittore& s = ScrittoreProva();
        // The replacement writer is looked up when the receipt is issued, so one set while the
        // window is open is used as well.
        return s ? s(lista, this) : ScontriniVendita::Emetti(lista, this);
    };
    d.Distinta = [this](const ListaVendita& lista) { StampaDistinta(lista); };
    d.Unita = [](const modErroriCondivisione::Operazione& op) { return modErroriCondivisione::EseguiScrittura(modDatabase::Db(), op); };
    const FineChiusura fine = Chiudi(c, m_banco.Corrente, domande, d, avvisi);
    // Every outcome but Fermata redraws the grid. This comes before the messages, so the user
    // reads them with the current list on screen.
    if (fine != FineChiusura::Fermata)
        Mostra();
    // The local variable does not hide the namespace of the same name, since only namespaces and
    // types are considered before the double colon.
    avvisi::Mostra(avvisi);
    txtCodice->setFocus();
}

void frmVenditaDettaglio::StampaDistinta(const ListaVendita& lista)
{
    Contesto& c = Contesto::Corrente();
    const QString titolo = QStringLiteral("Distinta articoli venduti");
    std::unique_ptr<Stampante> p = LavoroProva() ? LavoroProva()(titolo) : StampanteCorrente::NuovoLavoro(titolo);
    // Having no print job is not an error: the list is simply not printed.
    if (!p)
        return;
    try {
        // The heading joins the working date with the clock's time, so a sale made at 10:15 under
        // yesterday's working date carries yesterday and 10:15. A printer error is turned into a
        // message here and does not interrupt Chiudi, which makes this call.
        DistintaVendite::Stampa(c, *p, lista, QDateTime(modDate::DataLavoro(c), QTime::currentTime()));
    } catch (const ErroreStampante&) {
        modMessaggi::Messaggio(DistintaVendite::TestoErrore());
    }
}

void frmVenditaDettaglio::cmdModalita_Click()
{
    m_modalita = Veloce() ? QStringLiteral("S") : QStringLiteral("V");
    SchermoModalitaInput();
    txtCodice->setFocus();
}

// Brings the controls in line with m_modalita. The button names the mode that F5 would switch to,
// while the label names the present one. In fast mode the price is hidden and the quantity is
// locked at 1, and it changes only through a quantity entered in the code box.
void frmVenditaDettaglio::SchermoModalitaInput()
{
    if (m_modalita == u"V") {
        cmdModalita->setText(QStringLiteral("F5 - Standard"));
        lblPrezzo->setVisible(false);
        txtPrezzo->setVisible(false);
        txtQMov->setText(QStringLiteral("1"));
        txtQMov->setReadOnly(true);
        lblModalitaInput->setText(QStringLiteral("Modalità  V E L O C E"));
    } else if (m_modalita == u"S") {
        cmdModalita->setText(QStringLiteral("F5 - Veloce"));
        lblPrezzo->setVisible(true);
        txtPrezzo->setVisible(true);
        txtQMov->setReadOnly(false);
        lblModalitaInput->setText(QStringLiteral("Modalità  S T A N D A R D"));
    } else
        modMessaggi::ErroreInterno(QStringLiteral("Errore modalità input"));
}

// Switching asks for no confirmation, even with rows listed: done() checks the other operators'
// lists before the window closes.
void frmVenditaDettaglio::CambiaUtente() { MostraUtente(m_banco.Successivo(Contesto::Corrente())); }

void frmVenditaDettaglio::MostraUtente(int operatore)
{
    // This must come first, because the label and the grid are both drawn from the operator and
    // the list that it makes current.
    m_banco.Passa(operatore);
    lblUtente->setText(NomeOperatore(Contesto::Corrente(), m_banco.Operatore) + QStringLiteral(" (F4 cambia)"));
    Mostra();
}

// The Chiudi button, Escape and the window's close button all end here. Returning without calling
// the base method keeps the window open. The questions come before anything is saved, so a refused
// closing changes neither the options nor the stored position.
void frmVenditaDettaglio::done(int risultato)
{
    if (!m_banco.Corrente.Vuota() &&
        !modMessaggi::ChiediConfermaNo(QStringLiteral("La lista corrente non è vuota: sei sicuro di voler chiudere la finestra?")))
        return;
    if (m_banco.AltreListeNonVuote() &&
        !modMessaggi::ChiediConfermaNo(
            QStringLiteral("Una o più liste degli altri utenti non sono vuote: sei sicuro di voler chiudere la finestra?")))
        return;
    Contesto& c = Contesto::Corrente();
    // The price band in use becomes the starting one for the next opening. The options are written
    // only if it differs from the stored value.
    if (c.Opzioni.VenditaAlDettaglio.FasciaDiPrezzoVendite != Fascia()) {
        c.Opzioni.VenditaAlDettaglio.FasciaDiPrezzoVendite = qint16(Fascia());
        modOpzioni::SalvaOpzioni(c, false);
    }
    modFinestre::SalvaPosizione(this, true);
    QDialog::done(risultato);
}
