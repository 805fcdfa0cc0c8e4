/*
 * Edits one client or supplier in a single window whose layout depends on the register letter, "C"
 * or "F", kept in m_tipo. The constructor creates the controls, binds them to CliFor through Lega,
 * fills the lists, pops the parameters left by the caller and finally arranges the rows. Mostra
 * and Prendi carry values between record and boxes, while eventFilter runs the checks made on
 * leaving a box. The m_caricamento flag silences the change handlers while the lists are filled,
 * and AllaChiusura leaves a result on StackParametri for external callers.
 */
#include "masterdata/frmEditCliFor.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "accounting/modConti.h"
#include "core/CodiciConto.h"
#include "core/Colonne.h"
#include "core/Contesto.h"
#include "core/RecordCondivisi.h"
#include "core/StackParametri.h"
#include "core/ui/modControlli.h"
#include "core/modDate.h"
#include "core/modDatabase.h"
#include "core/modFileIni.h"
#include "core/modLetture.h"
#include "core/modMessaggi.h"
#include "core/modTastiera.h"
#include "core/modTesto.h"
#include "core/ui/Avvisi.h"
#include "core/ui/CasellaRicerca.h"
#include "core/ui/Controlli.h"
#include "core/ui/Legami.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modArchivi.h"
#include "core/ui/modFinestre.h"
#include "core/ui/modScelte.h"
#include "masterdata/frmIndirizzoSedeLegale.h"
#include "masterdata/modCliFor.h"
#include "core/ui/FiltroCasella.h"
#include "core/ui/TestoMaiuscolo.h"
#include "platform/Database.h"
#include "platform/ui/Modale.h"

using modTesto::StringaVuota;

namespace {

const QString TestoNomeDoppio = QStringLiteral(
    "Questo nome abituale è già presente in archivio.\r\r"
    "Tenete presente che non è necessario registrare due volte lo stesso nominativo come cliente e fornitore: esiste una "
    "casella che permette di specificare che il nominativo è contemporaneamente cliente e fornitore.");

// Rows of the grid that change with the kind of party.
constexpr int RigaAgenteFornitori = 16;
constexpr int RigaRitenuta = 17;
constexpr int RigaDatiRitenuta = 18;
// Shares row 18 with the withholding data. The two do not meet: that panel is shown for suppliers,
// this check box for clients.
constexpr int RigaLiquidazione = 18;

// Heights are written in twips and converted to pixels. They are starting sizes, since
// ImpostaLayout uses the window's minimum height when that is larger.
constexpr int AltezzaFornitori = 8610 / modFinestre::TwipPerPixel;
constexpr int AltezzaClienti = 7845 / modFinestre::TwipPerPixel;
constexpr int IngrandimentoNote = 1200 / modFinestre::TwipPerPixel;

// No selection gives an invalid QVariant, which the carrier binding stores as a missing number.
QVariant IdSelezionato(const QComboBox* c) { return c->currentIndex() < 0 ? QVariant() : c->currentData(); }

QString TestoImporto(const Importo& i) { return modCliFor::TestoImporto(i.PerDb()); }
// A text that cannot be read stays nullopt instead of becoming an amount, so that the binding can
// refuse it with its message.
std::optional<Importo> ImportoDaTesto(const QString& testo)
{
    const auto v = modCliFor::ImportoDaTesto(testo);
    return v ? std::optional<Importo>(Importo::DaDb(*v)) : std::nullopt;
}
// Blank is no date; a text that is not a date cannot be read.
std::optional<QDate> DataDaTesto(const QString& testo)
{
    if (StringaVuota(testo))
        return QDate();
    if (!modDate::DataValida(testo))
        return std::nullopt;
    // The first ten characters are the date part of an ISO text: "2024-03-05T00:00:00" is cut to
    // "2024-03-05" before it is read.
    return QDate::fromString(modCliFor::DataDaTesto(testo).toString().left(10), Qt::ISODate);
}

}  // namespace

// The stack is read in a fixed order: the action while the base is being built, then the register
// letter, then the key when the action is AzModificaEsterna. A caller has to push them the other
// way round, as frmEditAgenti does.
frmEditCliFor::frmEditCliFor(QWidget* genitore)
    : FinestraRecord(genitore, QStringLiteral("frmEditCliFor"), AzioneDallaPila(), CliFor(), Nomi{"cmdOK", "cmdAnnulla", "cmdAiuto"})
{
    cmdAnnulla = cmdAbort;
    cmdAiuto = cmdHelp;
    setWindowTitle(QStringLiteral("Nome abituale"));
    CreaControlli();
    Lega();

    // Filling the lists changes their current index and would call Modificato; the flag keeps that
    // from counting as a change by the user.
    m_caricamento = true;
    modScelte::CaricaComboCondPag(cmbCondPag);
    modScelte::CaricaComboVettori(cmbVett1);
    modScelte::CaricaComboBanche(cmbBancApp);
    // These copies are read by list position when a bank is picked, so they must stay in step with
    // the entries of cmbBancApp.
    m_banche2 = BancheAppoggio2;
    m_bancheABI = BancheABI;
    m_bancheCAB = BancheCAB;
    modScelte::CaricaComboIva(cmbIva);
    m_caricamento = false;

    m_tipo = StackParametri::Pop().toString();
    // The letter decides the register, the titles and the layout, so it is checked before anything
    // uses it.
    if (!modCliFor::TipoValido(m_tipo))
        modMessaggi::ErroreInterno(QStringLiteral("CliFor non corretto"));

    const QString parola = modCliFor::ParolaPlurale(m_tipo);
    lblSedeLegale->hide();
    Svuota();
    if (Aggiunta()) {
        setWindowTitle(QStringLiteral("Aggiunta ") + parola);
    } else {
        setWindowTitle(QStringLiteral("Modifica ") + parola);
        // The key is popped for this action alone; popping it for another would take a value that
        // was not pushed for this window.
        if (CurAz == modArchivi::AzModificaEsterna)
            ApriChiave(StackParametri::Pop());
    }
    // Comes last because it needs m_tipo and reads the check boxes, which an opened record may
    // just have set.
    ImpostaLayout();
}

// Creates the controls and puts most of them on the grid. The agent, the bank and transport
// charges and the cash VAT check box are created here but placed by ImpostaLayout, since their row
// depends on the register, which is not known yet.
void frmEditCliFor::CreaControlli()
{
    m_griglia = new QGridLayout;
    const auto casella = [this](const char* nome) {
        auto* t = new QLineEdit(this);
        t->setObjectName(QLatin1String(nome));
        connect(t, &QLineEdit::textChanged, this, &frmEditCliFor::Modificato);
        return t;
    };
    const auto etichetta = [this](const char* nome, const QString& testo, QWidget* amico) {
        QLabel* l = Controlli::Etichetta(this, testo, amico);
        l->setObjectName(QLatin1String(nome));
        return l;
    };
    // An editable list also reports typed text: typing need not change the current index, so the
    // index signal alone would miss it.
    const auto lista = [this](const char* nome, bool libera) {
        auto* c = new QComboBox(this);
        c->setObjectName(QLatin1String(nome));
        c->setEditable(libera);
        connect(c, &QComboBox::currentIndexChanged, this, &frmEditCliFor::Modificato);
        if (libera)
            connect(c, &QComboBox::editTextChanged, this, &frmEditCliFor::Modificato);
        return c;
    };
    const auto spunta = [this](const char* nome, const QString& testo) {
        auto* c = new QCheckBox(testo, this);
        c->setObjectName(QLatin1String(nome));
        connect(c, &QCheckBox::toggled, this, &frmEditCliFor::Modificato);
        return c;
    };

    txtNomeAbit = casella("txtNomeAbit");
    txtTipo = casella("txtTipo");
    txtRagSoc1 = casella("txtRagSoc1");
    txtRagSoc2 = casella("txtRagSoc2");
    txtPIva = casella("txtPIva");
    txtCodFisc = casella("txtCodFisc");
    txtIndirizzo = casella("txtIndirizzo");
    txtIndirizzo2 = casella("txtIndirizzo2");
    txtCAP = casella("txtCAP");
    txtCitta = casella("txtCitta");
    txtProv = casella("txtProv");
    txtTelef1 = casella("txtTelef1");
    txtTelef2 = casella("txtTelef2");
    txtFax = casella("txtFax");
    txtEMail = casella("txtEMail");
    cmbCondPag = lista("cmbCondPag", false);
    cmbBancApp = lista("cmbBancApp", true);
    // A bank typed by hand must not become a list entry, because it would have no counterpart in
    // m_banche2, m_bancheABI and m_bancheCAB.
    cmbBancApp->setInsertPolicy(QComboBox::NoInsert);
    limitecolonna::Applica(cmbBancApp->lineEdit(), Colonne::CliFor::BancaAppoggio);
    txtBancApp2 = casella("txtBancApp2");
    txtABI = casella("txtABI");
    txtCAB = casella("txtCAB");
    cmbVett1 = lista("cmbVett1", false);
    txtNote = new QPlainTextEdit(this);
    txtNote->setObjectName(QStringLiteral("txtNote"));
    connect(txtNote, &QPlainTextEdit::textChanged, this, &frmEditCliFor::Modificato);
    fraFasciaPrezzo = new QGroupBox(QStringLiteral("Fascia di prezzo"), this);
    fraFasciaPrezzo->setObjectName(QStringLiteral("fraFasciaPrezzo"));
    auto* fasce = new QHBoxLayout(fraFasciaPrezzo);
    auto* gruppo = new QButtonGroup(this);
    for (int i = 1; i <= 4; ++i) {
        auto* o = new QRadioButton(QString::number(i), fraFasciaPrezzo);
        o->setObjectName(QStringLiteral("optFasciaPrezzo%1").arg(i));
        gruppo->addButton(o, i);
        fasce->addWidget(o);
        optFasciaPrezzo << o;
        // Changing band fires toggled twice, for the button released and for the one pressed; just
        // the pressed one writes its number. The text goes to the hidden txtFasciaPrezzo, which
        // the binding reads when saving.
        connect(o, &QRadioButton::toggled, this, [this, i](bool scelta) {
            if (scelta)
                txtFasciaPrezzo->setText(QString::number(i));
        });
    }
    txtFasciaPrezzo = casella("txtFasciaPrezzo");
    txtScontoAbituale = casella("txtScontoAbituale");
    txtAgente = casella("txtAgente");
    txtSpeseBanca = casella("txtSpeseBanca");
    txtSpeseTrasporto = casella("txtSpeseTrasporto");
    txtContoCliente = casella("txtContoCliente");
    txtContoFornitore = casella("txtContoFornitore");
    cmbIva = lista("cmbIva", false);
    chkAnnullato = spunta("chkAnnullato", QStringLiteral("Annullato"));
    chkCliFor = spunta("chkCliFor", QStringLiteral("Cliente/Fornitore"));
    chkNoteInFattura = spunta("chkNoteInFattura", QStringLiteral("Note in fattura"));
    chkNoteInBolla = spunta("chkNoteInBolla", QStringLiteral("Note in d.d.t."));
    chkNoteInPreventivo = spunta("chkNoteInPreventivo", QStringLiteral("Note in prev."));
    chkRitenuta = spunta("chkRitenuta", QStringLiteral("Fornitore con ritenuta"));
    chkIgnoraInElencoCliFor = spunta("chkIgnoraInElencoCliFor", QStringLiteral("Ignora in comun. operazioni I.V.A."));
    chkLiquidazioneIVAPerCassa = spunta("chkLiquidazioneIVAPerCassa", QStringLiteral("Liquidazione I.V.A. per cassa"));
    fraRitenuta = new QWidget(this);
    fraRitenuta->setObjectName(QStringLiteral("fraRitenuta"));
    txtDNascita = casella("txtDNascita");
    txtLNascita = casella("txtLNascita");
    txtPNascita = casella("txtPNascita");
    txtResIndirizzo = casella("txtResIndirizzo");
    txtResCitta = casella("txtResCitta");
    txtResProvincia = casella("txtResProvincia");
    txtSLRagSoc1 = casella("txtSLRagSoc1");
    txtSLRagSoc2 = casella("txtSLRagSoc2");
    txtSLIndirizzo = casella("txtSLIndirizzo");
    txtSLIndirizzo2 = casella("txtSLIndirizzo2");
    txtSLCAP = casella("txtSLCAP");
    txtSLCitta = casella("txtSLCitta");
    txtSLProv = casella("txtSLProv");
    // These boxes hold data without being shown here. The legal address is edited in
    // frmIndirizzoSedeLegale, which receives the same boxes, and the price band through its
    // buttons.
    for (QLineEdit* t : CampiSedeLegale() + QList<QLineEdit*>{txtFasciaPrezzo})
        t->hide();
    lblSedeLegale = etichetta("lblSedeLegale", QStringLiteral("SEDE LEGALE"), nullptr);
    cmdSedeLegale = Controlli::Pulsante(this, "cmdSedeLegale", QStringLiteral("Sede &legale"));
    // Inserted at the position of the OK button, so it stands just before it.
    RigaPulsanti()->insertWidget(RigaPulsanti()->indexOf(cmdOK), cmdSedeLegale);

    for (QLineEdit* t : {txtNomeAbit, txtCodFisc, txtProv, txtTipo, txtPNascita, txtResProvincia, txtAgente})
        TestoMaiuscolo(t);
    // Confirming the agent box runs CercaAgente, which turns the typed name into a party number.
    CasellaRicerca::Imposta(txtAgente, [this] { return CercaAgente(); });
    filtrocasella::CodiceBancario(txtABI, Colonne::CliFor::ABI);
    filtrocasella::CodiceBancario(txtCAB, Colonne::CliFor::CAB);
    filtrocasella::Applica(txtScontoAbituale, [](char16_t c, modTastiera::StatoCasella& s) { return modTastiera::NDecKeyPress(c, s, 5, 2); });
    for (QLineEdit* t : {txtSpeseBanca, txtSpeseTrasporto})
        filtrocasella::Applica(t, [](char16_t c, modTastiera::StatoCasella& s) { return modTastiera::ImportoKeyPress(c, s, QStringLiteral("E")); });
    // Codes and amounts shown whole, whatever the other boxes of their column.
    Controlli::LarghezzaPer(txtCodFisc, QStringLiteral("WWWWWW99W99W999W"));
    Controlli::LarghezzaPer(txtPIva, QStringLiteral("99999999999"));
    for (QLineEdit* t : {txtSpeseBanca, txtSpeseTrasporto})
        Controlli::LarghezzaPer(t, QStringLiteral("999.999.999.999,99"));
    cmbBancApp->setMinimumContentsLength(30);

    // The grid: label, box, label, box, label, box.
    QGridLayout* g = m_griglia;
    g->addWidget(etichetta("lblNomeAbit", QStringLiteral("Nome abituale"), txtNomeAbit), 0, 0);
    g->addWidget(txtNomeAbit, 0, 1);
    g->addWidget(etichetta("lblTipo", QStringLiteral("Tipo"), txtTipo), 0, 2);
    g->addWidget(txtTipo, 0, 3);
    g->addWidget(chkAnnullato, 0, 4, 1, 2);
    lblRagSoc1 = etichetta("lblRagSoc1", QStringLiteral("Ragione sociale"), txtRagSoc1);
    g->addWidget(lblRagSoc1, 1, 0);
    g->addWidget(txtRagSoc1, 1, 1, 1, 3);
    g->addWidget(lblSedeLegale, 1, 4, 1, 2);
    lblRagSoc2 = etichetta("lblRagSoc2", QString(), txtRagSoc2);
    g->addWidget(lblRagSoc2, 2, 0);
    g->addWidget(txtRagSoc2, 2, 1, 1, 3);
    g->addWidget(chkCliFor, 2, 4, 1, 2);
    lblIndirizzo = etichetta("lblIndirizzo", QStringLiteral("Indirizzo"), txtIndirizzo);
    g->addWidget(lblIndirizzo, 3, 0);
    g->addWidget(txtIndirizzo, 3, 1, 1, 3);
    lblIndirizzo2 = etichetta("lblIndirizzo2", QString(), txtIndirizzo2);
    g->addWidget(lblIndirizzo2, 4, 0);
    g->addWidget(txtIndirizzo2, 4, 1, 1, 3);
    g->addWidget(etichetta("lblCAP", QStringLiteral("C.A.P."), txtCAP), 5, 0);
    g->addWidget(txtCAP, 5, 1);
    g->addWidget(etichetta("lblCitta", QStringLiteral("Città"), txtCitta), 5, 2);
    g->addWidget(txtCitta, 5, 3);
    g->addWidget(etichetta("lblProv", QStringLiteral("Prov."), txtProv), 5, 4);
    g->addWidget(txtProv, 5, 5);
    lblPIva = etichetta("lblPIva", QStringLiteral("Partita I.V.A."), txtPIva);
    g->addWidget(lblPIva, 6, 0);
    g->addWidget(txtPIva, 6, 1);
    lblCodFisc = etichetta("lblCodFisc", QStringLiteral("Cod. fisc."), txtCodFisc);
    g->addWidget(lblCodFisc, 6, 2);
    g->addWidget(txtCodFisc, 6, 3);
    g->addWidget(etichetta("lblTelefoni", QStringLiteral("Telefoni"), txtTelef1), 7, 0);
    g->addWidget(txtTelef1, 7, 1);
    g->addWidget(txtTelef2, 7, 3);
    g->addWidget(etichetta("lblFax", QStringLiteral("Fax"), txtFax), 7, 4);
    g->addWidget(txtFax, 7, 5);
    g->addWidget(etichetta("lblEMail", QStringLiteral("E-Mail (posta elettr.)"), txtEMail), 8, 0);
    g->addWidget(txtEMail, 8, 1, 1, 3);
    g->addWidget(etichetta("lblCondPag", QStringLiteral("Cond. pagamento"), cmbCondPag), 9, 0);
    g->addWidget(cmbCondPag, 9, 1, 1, 3);
    lblIva = etichetta("lblIva", QStringLiteral("I.V.A. prefer."), cmbIva);
    g->addWidget(lblIva, 9, 4);
    g->addWidget(cmbIva, 9, 5);
    g->addWidget(etichetta("lblBancApp", QStringLiteral("Banca di appoggio"), cmbBancApp), 10, 0);
    g->addWidget(cmbBancApp, 10, 1);
    g->addWidget(txtBancApp2, 10, 2, 1, 2);
    g->addWidget(etichetta("lblABI", QStringLiteral("ABI"), txtABI), 10, 4);
    g->addWidget(txtABI, 10, 5);
    g->addWidget(etichetta("lblVett1", QStringLiteral("Vettore"), cmbVett1), 11, 0);
    g->addWidget(cmbVett1, 11, 1, 1, 3);
    g->addWidget(etichetta("lblCAB", QStringLiteral("CAB"), txtCAB), 11, 4);
    g->addWidget(txtCAB, 11, 5);
    g->addWidget(etichetta("lblNote", QStringLiteral("Note"), txtNote), 12, 0);
    g->addWidget(txtNote, 12, 1, 2, 3);
    g->addWidget(fraFasciaPrezzo, 12, 4, 2, 2);
    g->addWidget(etichetta("lblScontoAbituale", QStringLiteral("Sconto abit.  "), txtScontoAbituale), 14, 0);
    g->addWidget(txtScontoAbituale, 14, 1);
    auto* note = new QHBoxLayout;
    for (QCheckBox* c : {chkNoteInFattura, chkNoteInBolla, chkNoteInPreventivo})
        note->addWidget(c);
    g->addLayout(note, 14, 2, 1, 4);
    lblContoCliente = etichetta("lblContoCliente", QStringLiteral("Conto cliente"), txtContoCliente);
    g->addWidget(lblContoCliente, 15, 0);
    g->addWidget(txtContoCliente, 15, 1);
    lblContoFornitore = etichetta("lblContoFornitore", QStringLiteral("Conto forn."), txtContoFornitore);
    g->addWidget(lblContoFornitore, 15, 2);
    g->addWidget(txtContoFornitore, 15, 3);
    g->addWidget(chkIgnoraInElencoCliFor, 15, 4, 1, 2);
    // These three labels are created without a place on the grid; ImpostaLayout adds them together
    // with their boxes.
    lblAgente = etichetta("lblAgente", QStringLiteral("Agente"), txtAgente);
    lblSpeseBanca = etichetta("lblSpeseBanca", QStringLiteral("Spese banca"), txtSpeseBanca);
    lblSpeseTrasporto = etichetta("lblSpeseTrasporto", QStringLiteral("Sp. trasporto"), txtSpeseTrasporto);
    g->addWidget(chkRitenuta, RigaRitenuta, 0, 1, 2);

    auto* r = new QGridLayout(fraRitenuta);
    r->setContentsMargins(0, 0, 0, 0);
    r->addWidget(new QLabel(QStringLiteral("Nato il"), fraRitenuta), 0, 0);
    r->addWidget(txtDNascita, 0, 1);
    r->addWidget(new QLabel(QStringLiteral("a"), fraRitenuta), 0, 2);
    r->addWidget(txtLNascita, 0, 3);
    r->addWidget(new QLabel(QStringLiteral("("), fraRitenuta), 0, 4);
    r->addWidget(txtPNascita, 0, 5);
    r->addWidget(new QLabel(QStringLiteral(")"), fraRitenuta), 0, 6);
    // The residence on one line: the window keeps within a 768-pixel screen.
    auto* residenza = new QHBoxLayout;
    residenza->addWidget(new QLabel(QStringLiteral("Residenza:"), fraRitenuta));
    residenza->addWidget(new QLabel(QStringLiteral("Indirizzo"), fraRitenuta));
    residenza->addWidget(txtResIndirizzo, 2);
    residenza->addWidget(new QLabel(QStringLiteral("Città"), fraRitenuta));
    residenza->addWidget(txtResCitta, 1);
    residenza->addWidget(new QLabel(QStringLiteral("Prov."), fraRitenuta));
    residenza->addWidget(txtResProvincia);
    r->addLayout(residenza, 1, 0, 1, 7);
    g->addWidget(fraRitenuta, RigaDatiRitenuta, 0, 1, 6);

    auto* tutto = new QVBoxLayout(this);
    tutto->addLayout(g);
    tutto->addStretch();
    tutto->addLayout(RigaPulsanti());
    connect(cmdSedeLegale, &QPushButton::clicked, this, &frmEditCliFor::cmdSedeLegale_Click);
    // Marks the VAT number as typed. Texts set while m_caricamento is true are left out.
    connect(txtPIva, &QLineEdit::textChanged, this, [this] {
        if (!m_caricamento)
            m_record.PartitaIVADigitata = true;
    });
    // The clicked signal comes from the user and not from setChecked, so code that sets this box
    // has to call MostraContiCliFor itself, as Mostra does. The withholding box below uses
    // toggled, which covers both cases.
    connect(chkCliFor, &QCheckBox::clicked, this, &frmEditCliFor::MostraContiCliFor);
    connect(chkRitenuta, &QCheckBox::toggled, this, &frmEditCliFor::MostraDatiRitenuta);
    // Warns when the box is ticked, not when it is cleared or while the window is loading.
    connect(chkAnnullato, &QCheckBox::toggled, this, [this](bool annullato) {
        if (!annullato || m_caricamento)
            return;
        modMessaggi::Notifica(QStringLiteral("E' stata selezionata la casella di annullamento per questo ") + modCliFor::Parola(m_tipo)
                              + QStringLiteral(": non sarà più possibile selezionarlo ") + QStringLiteral("nelle altre parti dell'applicazione.")
                              + QStringLiteral("\r\r") + QStringLiteral("Se non si desidera che questo avvenga è necessario ")
                              + QStringLiteral("deselezionare la casella."));
    });
    // The activated signal is sent for a choice made by the user, so showing a record does not
    // overwrite its second line, ABI and CAB with those of the list. A position beyond the copies
    // gives empty texts.
    connect(cmbBancApp, &QComboBox::activated, this, [this](int i) {
        txtBancApp2->setText(m_banche2.value(i));
        txtCAB->setText(m_bancheCAB.value(i));
        txtABI->setText(m_bancheABI.value(i));
        DatiModificati = true;
    });

    // Tab follows the data, as a card is filled in: names, address, codes, contacts, terms and
    // bank, then the rest; the check boxes last, each followed by the boxes it shows.
    QList<QWidget*> ordine{txtNomeAbit, txtTipo,     txtRagSoc1, txtRagSoc2, txtIndirizzo, txtIndirizzo2, txtCAP,      txtCitta,
                           txtProv,     txtPIva,     txtCodFisc, txtTelef1,  txtTelef2,    txtFax,        txtEMail,    cmbCondPag,
                           cmbIva,      cmbBancApp,  txtBancApp2, txtABI,    txtCAB,       cmbVett1,      txtNote};
    for (QRadioButton* o : std::as_const(optFasciaPrezzo))
        ordine << o;
    ordine << txtScontoAbituale << txtContoCliente << txtContoFornitore << txtAgente << txtSpeseBanca << txtSpeseTrasporto
           << chkAnnullato << chkCliFor << chkNoteInFattura << chkNoteInBolla << chkNoteInPreventivo << chkIgnoraInElencoCliFor
           << chkLiquidazioneIVAPerCassa << chkRitenuta << txtDNascita << txtLNascita << txtPNascita << txtResIndirizzo
           << txtResCitta << txtResProvincia;
    modFinestre::ImpostaOrdineTab(this, ordine);

    // Window-level keys (Page Up, Page Down, Ctrl+T) and the field aids.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    // Mouse presses in a text edit reach its viewport, and that is the object eventFilter compares
    // for enlarging the notes.
    txtNote->viewport()->installEventFilter(this);
}

// One list serves for hiding the boxes, for deciding whether lblSedeLegale appears and for filling
// the legal address window, which receives them in this order.
QList<QLineEdit*> frmEditCliFor::CampiSedeLegale() const
{
    return {txtSLRagSoc1, txtSLRagSoc2, txtSLIndirizzo, txtSLIndirizzo2, txtSLCAP, txtSLCitta, txtSLProv};
}

// The flag is worked out again from the bindings at each change instead of being simply raised, so
// it can also return to false.
void frmEditCliFor::Modificato()
{
    if (!m_caricamento)
        DatiModificati = m_legami.Modificati();
}

// Arranges the window for the register in m_tipo: the row of the agent and charges, the help page,
// the hidden controls, the captions and the height. It reads m_tipo, so it must run after the
// constructor has popped the letter.
void frmEditCliFor::ImpostaLayout()
{
    const bool clienti = m_tipo == u"C";
    lblAgente->show();
    txtAgente->show();
    // Agent and charges: their own row for suppliers, the withholding check's row for clients.
    const int riga = clienti ? RigaRitenuta : RigaAgenteFornitori;
    // Taken off the grid before being added again, so that a repeated call does not leave the same
    // widget in two cells. On the first call there is nothing to remove.
    for (QWidget* w : {static_cast<QWidget*>(lblAgente), static_cast<QWidget*>(txtAgente), static_cast<QWidget*>(lblSpeseBanca),
                       static_cast<QWidget*>(txtSpeseBanca), static_cast<QWidget*>(lblSpeseTrasporto),
                       static_cast<QWidget*>(txtSpeseTrasporto)})
        m_griglia->removeWidget(w);
    m_griglia->addWidget(lblAgente, riga, 0);
    m_griglia->addWidget(txtAgente, riga, 1);
    m_griglia->addWidget(lblSpeseBanca, riga, 2);
    m_griglia->addWidget(txtSpeseBanca, riga, 3);
    m_griglia->addWidget(lblSpeseTrasporto, riga, 4);
    m_griglia->addWidget(txtSpeseTrasporto, riga, 5);
    int altezza;
    if (clienti) {
        m_guida = QStringLiteral("InsVarClienti.htm");
        modFinestre::ImpostaArgomentoGuida(this, m_guida);
        chkRitenuta->hide();
        altezza = AltezzaClienti;
        // The cash VAT row exists just when the setting asks for it, and the window then grows by
        // one text box and one gap: with a box of 24 pixels and a gap of 6, by 30.
        const bool perCassa = ImpostazioniTesto.LiquidazioneIVAPerCassaCliente;
        if (perCassa) {
            m_griglia->addWidget(chkLiquidazioneIVAPerCassa, RigaLiquidazione, 2, 1, 4);
            altezza += txtRagSoc2->sizeHint().height() + m_griglia->verticalSpacing();
        }
        chkLiquidazioneIVAPerCassa->setVisible(perCassa);
    } else {
        m_guida = QStringLiteral("InsVarFornitori.htm");
        modFinestre::ImpostaArgomentoGuida(this, m_guida);
        // Price band, legal address, document notes, agent and cash VAT are for clients. The
        // charges stay visible for suppliers, on the row that the hidden agent box shares.
        for (QWidget* w : {static_cast<QWidget*>(fraFasciaPrezzo), static_cast<QWidget*>(cmdSedeLegale),
                           static_cast<QWidget*>(chkNoteInFattura), static_cast<QWidget*>(chkNoteInBolla),
                           static_cast<QWidget*>(chkNoteInPreventivo), static_cast<QWidget*>(lblAgente),
                           static_cast<QWidget*>(txtAgente), static_cast<QWidget*>(chkLiquidazioneIVAPerCassa)})
            w->hide();
        altezza = AltezzaFornitori;
    }
    // Both calls repeat visibility rules that depend on the register as well as on the check
    // boxes, so they are needed even if no box was touched.
    MostraDatiRitenuta();
    MostraContiCliFor();

    lblRagSoc2->clear();
    lblIndirizzo2->clear();
    if (clienti) {
        // A blank setting leaves the caption as it is: the standard text for the first lines and
        // the codes, nothing for the two second lines cleared above.
        const auto sostituisci = [](QLabel* l, const QString& testo) {
            if (!StringaVuota(testo))
                l->setText(testo);
        };
        sostituisci(lblRagSoc1, ImpostazioniTesto.LabelClientiRagioneSociale1);
        sostituisci(lblRagSoc2, ImpostazioniTesto.LabelClientiRagioneSociale2);
        sostituisci(lblIndirizzo, ImpostazioniTesto.LabelClientiIndirizzo1);
        sostituisci(lblIndirizzo2, ImpostazioniTesto.LabelClientiIndirizzo2);
        sostituisci(lblPIva, ImpostazioniTesto.LabelClientiPartitaIva);
        sostituisci(lblCodFisc, ImpostazioniTesto.LabelClientiCodiceFiscale);
    }
    // The fixed height gives way to the minimum the layout needs, so larger fonts do not cut off
    // the last rows.
    resize(640, qMax(altezza, minimumSizeHint().height()));
}

// Both conditions are needed: a client whose record has the withholding flag set still does not
// show the panel.
void frmEditCliFor::MostraDatiRitenuta() { fraRitenuta->setVisible(m_tipo == u"F" && chkRitenuta->isChecked()); }

// Shows the account boxes that apply. A client marked as both gets the two accounts, while a
// supplier without the mark gets the supplier account alone. The preferred VAT depends on the
// register and ignores the mark.
void frmEditCliFor::MostraContiCliFor()
{
    const bool entrambi = chkCliFor->isChecked();
    const bool cliente = m_tipo == u"C" || entrambi;
    const bool fornitore = m_tipo == u"F" || entrambi;
    lblContoCliente->setVisible(cliente);
    txtContoCliente->setVisible(cliente);
    lblContoFornitore->setVisible(fornitore);
    txtContoFornitore->setVisible(fornitore);
    lblIva->setVisible(m_tipo == u"C");
    cmbIva->setVisible(m_tipo == u"C");
}

// ---- contract ----

CliFor frmEditCliFor::Nuovo() { return CliFor::Nuovo(Registro()); }

// Puts the record into the boxes, or clears them for a new one. It also remembers the name as
// read, which AllaChiusura returns to an external caller, and refreshes the account boxes, since
// setting chkCliFor from code sends no clicked signal.
void frmEditCliFor::Mostra()
{
    if (m_record.Aggiunta()) {
        m_legami.Svuota();
    } else {
        m_legami.Mostra(m_record);
        // The label appears when at least one legal address box holds more than blanks; it tells
        // the user of data that this window does not display.
        bool sedeLegale = false;
        for (const QLineEdit* t : CampiSedeLegale())
            sedeLegale = sedeLegale || !StringaVuota(t->text());
        lblSedeLegale->setVisible(sedeLegale);
    }
    m_nomeLetto = m_record.nomeAbituale;
    MostraContiCliFor();
}

// Goes to the record with the given key. When the base cannot, the window is emptied, the user is
// told and the result is false.
bool frmEditCliFor::Vai(const QVariant& chiave)
{
    if (FinestraRecord::Vai(chiave))
        return true;
    // Deleted by another user since the caller read it.
    Svuota();
    // With no record behind the window there is nothing to save.
    cmdOK->setEnabled(false);
    modMessaggi::Messaggio(QStringLiteral("Questo nominativo non è più presente in archivio."));
    return false;
}

// A record is identified by its number together with the register the window works on. A missing
// or null number gives no key at all.
std::optional<CliFor::Chiave> frmEditCliFor::ChiaveDa(const QVariant& chiave) const
{
    if (!chiave.isValid() || chiave.isNull())
        return std::nullopt;
    return Chiave{chiave, Registro()};
}

// Brings the boxes into the record before a save, after settling the two account boxes. The result
// is that of the bindings; fields whose error the user has already seen are listed in m_taciuti.
Esiti frmEditCliFor::Prendi()
{
    // An account box holding a search text (a description, a prefix) is searched now, as on
    // leaving it; a search that fails has told the user already.
    m_taciuti.clear();
    for (QLineEdit* casella : {txtContoCliente, txtContoFornitore}) {
        // A code that reads as three levels is complete and is skipped, as is a blank box.
        // Anything else, such as a text or a code of fewer levels, goes through the account check.
        const auto l = modConti::LeggiLivelli(casella->text().trimmed());
        if (StringaVuota(casella->text()) || (l && l->Livelli() == 3))
            continue;
        if (!ControllaContoCliFor(casella))
            m_taciuti << m_legami.Campo(casella);
    }
    // A box whose text cannot be read refuses the save before the record's checks run.
    return m_legami.Prendi(m_record);
}

// Finds the box to focus for a field.
QWidget* frmEditCliFor::ControlloDi(const QString& campo)
{
    QWidget* fuoco = FinestraRecord::ControlloDi(campo);
    // A refused account may sit in a box hidden since: shown, so that it can be corrected.
    if (fuoco == txtContoCliente || fuoco == txtContoFornitore) {
        // The label has to appear with its box, or the user would see an account without knowing
        // which of the two it is.
        fuoco->show();
        (fuoco == txtContoCliente ? lblContoCliente : lblContoFornitore)->show();
    }
    return fuoco;
}

// After a save the name to return is the one just written, not the one first read.
void frmEditCliFor::DopoScrittura(const Scritto&) { m_nomeLetto = m_record.nomeAbituale; }

// The register follows the letter the window was opened with, so a party that is both client and
// supplier still belongs here to the side it was opened from.
TipoCliFor frmEditCliFor::Registro() const { return m_tipo == u"F" ? TipoCliFor::Fornitore : TipoCliFor::Cliente; }

// The binding of the boxes to the party's fields.
void frmEditCliFor::Lega()
{
    namespace C = Colonne::CliFor;
    auto& l = m_legami;
    l.Testo(txtNomeAbit, &CliFor::nomeAbituale);
    l.Testo(txtTipo, &CliFor::Tipo);
    l.Testo(txtRagSoc1, &CliFor::RagioneSociale1);
    l.Testo(txtRagSoc2, &CliFor::RagioneSociale2);
    l.Testo(txtPIva, &CliFor::PartitaIVA);
    l.Testo(txtCodFisc, &CliFor::CodiceFiscale);
    l.Testo(txtIndirizzo, &CliFor::Indirizzo);
    l.Testo(txtIndirizzo2, &CliFor::Indirizzo2);
    l.Testo(txtCAP, &CliFor::cap);
    l.Testo(txtCitta, &CliFor::Citta);
    l.Testo(txtProv, &CliFor::Provincia);
    l.Testo(txtEMail, &CliFor::EMail);
    l.Testo(txtTelef1, &CliFor::Telefono1);
    l.Testo(txtTelef2, &CliFor::Telefono2);
    l.Testo(txtFax, &CliFor::Fax);
    // Bound by hand because the value is the text in the box, which need not match a list entry.
    // The index is reset first: setting it to -1 blanks the edit text, so the opposite order would
    // lose the bank just shown.
    l.Aggiungi({cmbBancApp, l.CampoDi(&CliFor::BancaAppoggio),
                [this](const CliFor& r) {
                    cmbBancApp->setCurrentIndex(-1);
                    cmbBancApp->setEditText(r.BancaAppoggio);
                },
                [this](CliFor& r) -> std::optional<QString> {
                    r.BancaAppoggio = cmbBancApp->lineEdit()->text();
                    return std::nullopt;
                },
                [this] {
                    cmbBancApp->setCurrentIndex(-1);
                    cmbBancApp->setEditText(QString());
                },
                [this] { return QVariant(cmbBancApp->lineEdit()->text()); }});
    l.Testo(txtBancApp2, &CliFor::BancaAppoggio2);
    l.Testo(txtNote, &CliFor::Note);
    l.Testo(txtABI, &CliFor::ABI);
    l.Testo(txtCAB, &CliFor::CAB);
    // The record holds the agent's number while the box shows a name, so the number travels in
    // m_idAgente, with -1 for no agent. A name typed in the box reaches the record just when
    // CercaAgente has found its number.
    l.Aggiungi({txtAgente, l.CampoDi(&CliFor::idAgente),
                [this](const CliFor& r) {
                    m_idAgente = r.idAgente.isNull() ? -1 : r.idAgente.toInt();
                    txtAgente->setText(r.idAgente.isNull() ? QString() : modLetture::NomeCliFor(Contesto::Corrente().Db(), r.idAgente));
                    // The agent shown is recorded as already chosen, so leaving the box untouched
                    // does not start a new search.
                    if (m_idAgente >= 0)
                        modScelte::SceltaPresa(txtAgente, m_idAgente);
                },
                [this](CliFor& r) -> std::optional<QString> {
                    r.idAgente = m_idAgente < 0 ? QVariant() : QVariant(m_idAgente);
                    return std::nullopt;
                },
                [this] {
                    txtAgente->clear();
                    m_idAgente = -1;
                },
                [this] { return QVariant(txtAgente->text()); }});
    // The two charges share the same conversions; a text that ImportoDaTesto cannot read gives the
    // message instead of a value.
    l.Valore<Importo>(txtSpeseBanca, &CliFor::SpeseBanca, &TestoImporto, &ImportoDaTesto,
                      QStringLiteral("Importo non corretto"));
    l.Valore<Importo>(txtSpeseTrasporto, &CliFor::SpeseTrasporto, &TestoImporto, &ImportoDaTesto,
                      QStringLiteral("Importo non corretto"));
    for (auto [casella, campo] : {std::pair{txtSLRagSoc1, &CliFor::SLRagioneSociale1}, std::pair{txtSLRagSoc2, &CliFor::SLRagioneSociale2},
                                  std::pair{txtSLIndirizzo, &CliFor::SLIndirizzo}, std::pair{txtSLIndirizzo2, &CliFor::SLIndirizzo2},
                                  std::pair{txtSLCAP, &CliFor::SLcap}, std::pair{txtSLCitta, &CliFor::SLCitta},
                                  std::pair{txtSLProv, &CliFor::SLProvincia}})
        l.Testo(casella, campo);
    // A band outside "1" to "4" is shown, and saved, as "1".
    l.Aggiungi({fraFasciaPrezzo, l.CampoDi(&CliFor::FasciaDiPrezzo),
                [this](const CliFor& r) {
                    // A text that is not a number converts to 0 and so falls back to 1, as "7"
                    // does, while " 3 " is trimmed and gives 3.
                    const int fascia = r.FasciaDiPrezzo.trimmed().toInt();
                    const int scelta = fascia >= 1 && fascia <= 4 ? fascia : 1;
                    optFasciaPrezzo.at(scelta - 1)->setChecked(true);
                    // Written here as well, because checking a button that is already checked
                    // sends no toggled signal and the hidden box would keep its old text.
                    txtFasciaPrezzo->setText(QString::number(scelta));
                },
                [this](CliFor& r) -> std::optional<QString> {
                    r.FasciaDiPrezzo = txtFasciaPrezzo->text();
                    return std::nullopt;
                },
                [this] {
                    optFasciaPrezzo.first()->setChecked(true);
                    txtFasciaPrezzo->setText(QStringLiteral("1"));
                },
                [this] { return QVariant(txtFasciaPrezzo->text()); }});
    // The carrier is found from both the number and the text in the record, but saved as the
    // number alone: the text field is blanked, so the list choice is what remains.
    l.Aggiungi({cmbVett1, l.CampoDi(&CliFor::idVettore1),
                [this](const CliFor& r) { modScelte::SelezionaInCombo(cmbVett1, modCliFor::VettoreCliFor(Contesto::Corrente().Db(), r.idVettore1, r.Vettore1)); },
                [this](CliFor& r) -> std::optional<QString> {
                    r.idVettore1 = IdSelezionato(cmbVett1);
                    r.Vettore1 = QStringLiteral("");
                    return std::nullopt;
                },
                [this] { cmbVett1->setCurrentIndex(-1); }, [this] { return IdSelezionato(cmbVett1); }});
    l.Spunta(chkAnnullato, &CliFor::Annullato);
    // The tick stands for Entrambi. Without it the party goes back to the register of this window,
    // so unticking it among the suppliers saves a supplier. Clearing the window leaves the tick as
    // it is.
    l.Aggiungi({chkCliFor, l.CampoDi(&CliFor::ClienteOFornitore),
                [this](const CliFor& r) { chkCliFor->setChecked(r.ClienteOFornitore == TipoCliFor::Entrambi); },
                [this](CliFor& r) -> std::optional<QString> {
                    r.ClienteOFornitore = chkCliFor->isChecked() ? TipoCliFor::Entrambi : Registro();
                    return std::nullopt;
                },
                [] {}, [this] { return QVariant(chkCliFor->isChecked()); }});
    l.Spunta(chkNoteInFattura, &CliFor::NoteInFattura);
    l.Spunta(chkNoteInBolla, &CliFor::NoteInBolla);
    l.Spunta(chkNoteInPreventivo, &CliFor::NoteInPreventivo);
    l.Spunta(chkLiquidazioneIVAPerCassa, &CliFor::LiquidazioneIVAPerCassa);
    l.Spunta(chkRitenuta, &CliFor::Ritenuta);
    l.Spunta(chkIgnoraInElencoCliFor, &CliFor::IgnoraInElencoCliFor);
    l.Valore<double>(txtScontoAbituale, &CliFor::ScontoAbituale,
                     [](const double& v) { return modCliFor::TestoSconto(v); }, &modCliFor::ScontoDaTesto,
                     QStringLiteral("Sconto non corretto"));
    // The two account boxes get the same treatment: the length limit of their own column, the code
    // as plain text and the account's description as a tooltip, read again whenever a record is
    // shown and removed when the box is cleared.
    for (auto [casella, campo, nome] : {std::tuple{txtContoCliente, &CliFor::idContoCliente, C::idContoCliente},
                                        std::tuple{txtContoFornitore, &CliFor::idContoFornitore, C::idContoFornitore}}) {
        limitecolonna::Applica(casella, nome);
        l.Aggiungi({casella, l.CampoDi(campo),
                    [casella, campo](const CliFor& r) {
                        casella->setText(r.*campo);
                        casella->setToolTip(StringaVuota(r.*campo) ? QString() : conti::DescrizioneCasellaConto(Contesto::Corrente().Db(), r.*campo));
                    },
                    [casella, campo](CliFor& r) -> std::optional<QString> {
                        r.*campo = casella->text();
                        return std::nullopt;
                    },
                    [casella] {
                        casella->clear();
                        casella->setToolTip(QString());
                    },
                    [casella] { return QVariant(casella->text()); }});
    }
    // A blank box is accepted as no date, while a text that is not a date is refused with the
    // message.
    l.Valore<QDate>(txtDNascita, &CliFor::DNascita, &modDate::DataInTesto, &DataDaTesto,
                    QStringLiteral("Data di nascita non corretta"));
    l.Testo(txtLNascita, &CliFor::LNascita);
    l.Testo(txtPNascita, &CliFor::PNascita);
    l.Testo(txtResIndirizzo, &CliFor::ResIndirizzo);
    l.Testo(txtResCitta, &CliFor::ResCitta);
    l.Testo(txtResProvincia, &CliFor::ResProvincia);
    l.Lista(cmbCondPag, &CliFor::idCondPag);
    l.Lista(cmbIva, &CliFor::idTabIVA);
}

// A duplicate key is taken as a usual name already on file: the user gets the explanation and the
// save is abandoned. Other errors are returned as not handled.
int frmEditCliFor::ErroreParticolare(const db::ErroreDb& e)
{
    if (e.numero() != db::ErrChiaveDuplicata)
        return modErroriCondivisione::NonGestito;
    modMessaggi::Messaggio(TestoNomeDoppio);
    return modErroriCondivisione::Abbandonato;
}

// ---- buttons and aids ----

void frmEditCliFor::ConfermaDigitazione()
{
    // The leave checks of the box being left run first; a lookup box is looked up once, with
    // the window's others, after this.
    if (CasellaRicerca::Di(QApplication::focusWidget()))
        return;
    // Moving the focus makes the box being left receive its FocusOut, and with it the checks in
    // eventFilter. The e-mail box is a neutral place to land, as eventFilter attaches no check to
    // it. Pending events are then processed before the confirmation goes on.
    txtEMail->setFocus();
    QCoreApplication::processEvents();
}

// The legal address window works directly on the hidden boxes of this one. The data count as
// modified after it closes, without a comparison.
void frmEditCliFor::cmdSedeLegale_Click()
{
    frmIndirizzoSedeLegale f(CampiSedeLegale(), this);
    Modale::Mostra(&f);
    DatiModificati = true;
}

// The label is made from the texts in the boxes, so it prints what is on screen even if it has not
// been saved.
void frmEditCliFor::StampaEtichetta()
{
    avvisi::Nessuno(modCliFor::ScriviEtichetta(modCliFor::RigheEtichetta(txtRagSoc1->text(), txtRagSoc2->text(), txtIndirizzo->text(),
                                                                         txtCAP->text(), txtCitta->text(), txtProv->text())));
}

// Checks an account box and tidies it: an accepted text is replaced by the full code, with the
// description as a tooltip. It runs on leaving the box and again from Prendi, which relies on the
// result to know whether the user has been warned.
bool frmEditCliFor::ControllaContoCliFor(QLineEdit* casella)
{
    // Removed first, so that a refused code does not keep the description of the previous account.
    casella->setToolTip(QString());
    const conti::EsitoConto e = conti::ControllaCasellaConto(Contesto::Corrente(), casella->text());
    avvisi::Mostra(e.avviso);
    // A blank box may be valid too, but then there is no code or description to show.
    if (e.valido && !StringaVuota(casella->text())) {
        casella->setText(e.codice);
        casella->setToolTip(e.descrizione);
    }
    return e.valido;
}

// Turns the typed name into an agent number. A blank box means no agent and succeeds, and so does
// a choice that still matches the box. Otherwise the user chooses among the agents; with no choice
// the result is false and the focus returns to the box.
bool frmEditCliFor::CercaAgente()
{
    if (StringaVuota(txtAgente->text())) {
        m_idAgente = -1;
        return true;
    }
    if (m_idAgente >= 0 && modScelte::SceltaGiaPresa(txtAgente, m_idAgente))
        return true;
    QCoreApplication::processEvents();
    if (const auto agente = modScelte::ScegliAgente(txtAgente->text(), true)) {
        txtAgente->setText(agente->nomeAbituale);
        m_idAgente = agente->idCliFor;
        modScelte::SceltaPresa(txtAgente, agente->idCliFor);
        return true;
    }
    // The focus may still be moving when this runs, so the request waits until control is back in
    // the event loop; made at once, it could be overridden. Using the box as context cancels the
    // call if the box is destroyed first.
    QTimer::singleShot(0, txtAgente, [this] { txtAgente->setFocus(); });
    return false;
}

// Enlarges the notes box over the rows above it, or puts it back.
void frmEditCliFor::IngrandisciNote(bool ingrandite)
{
    // Asking for the present state does nothing; otherwise a second enlargement would move the top
    // edge up again.
    if (ingrandite == m_noteIngrandite)
        return;
    m_noteIngrandite = ingrandite;
    if (ingrandite) {
        QRect g = txtNote->geometry();
        g.setTop(g.top() - IngrandimentoNote);  // the bottom stays: the box grows upwards
        txtNote->setGeometry(g);
        // The enlarged box overlaps its neighbours and must be drawn above them.
        txtNote->raise();
    } else {
        // The enlarged size was set behind the layout's back; making the layout recompute restores
        // the normal place without having to remember it.
        layout()->invalidate();
        layout()->activate();
    }
}

// Receives the events of the child controls, as CreaControlli installed this filter on them.
// Returning true consumes the event, which happens for handled keys; the focus and mouse cases add
// their work and let the control carry on as usual.
bool frmEditCliFor::eventFilter(QObject* oggetto, QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::KeyPress: {
        auto* e = static_cast<QKeyEvent*>(evento);
        // Ctrl+T prints the address label just while the help button has the focus.
        if (oggetto == cmdAiuto && e->key() == Qt::Key_T && (e->modifiers() & Qt::ControlModifier)) {
            StampaEtichetta();
            return true;
        }
        if (TastoPagina(e))
            return true;
        // These lists cannot be edited, so Delete and Backspace are used to return to no
        // selection. The bank list is left out because there the same keys edit the text.
        if ((oggetto == cmbCondPag || oggetto == cmbVett1 || oggetto == cmbIva)
            && (e->key() == Qt::Key_Delete || e->key() == Qt::Key_Backspace)) {
            static_cast<QComboBox*>(oggetto)->setCurrentIndex(-1);
            return true;
        }
        break;
    }
    case QEvent::MouseButtonPress:
        // A click switches between the two sizes and is then passed on, so it still places the
        // cursor.
        if (oggetto == txtNote->viewport())
            IngrandisciNote(!m_noteIngrandite);
        break;
    case QEvent::FocusIn:
        // For a new party the company name starts as a copy of the usual name, selected so that
        // typing replaces it. A text already present is left alone.
        if (oggetto == txtRagSoc1 && Aggiunta() && txtRagSoc1->text().isEmpty()) {
            txtRagSoc1->setText(txtNomeAbit->text());
            txtRagSoc1->selectAll();
        } else if (oggetto == txtScontoAbituale) {
            modTesto::SelezionaTesto(txtScontoAbituale);
        } else if (oggetto == txtNote) {
            // Enter starts a new line of the notes.
            cmdOK->setDefault(false);
        }
        break;
    case QEvent::FocusOut: {
        // Leaving the window, or its closing, is not leaving a box.
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(evento)->reason();
        // A message box opened by one of these checks takes the focus by activating another
        // window; without this test the box would be checked again because of its own warning.
        if (m_chiusa || motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason)
            break;
        if (oggetto == txtRagSoc1) {
            txtRagSoc1->deselect();
        } else if (oggetto == txtPIva) {
            // A blank number is not checked. The check reports on the number but does not hold the
            // user in the box.
            if (!StringaVuota(txtPIva->text()))
                modControlli::ControllaPartitaIva(txtPIva->text(), true);
        } else if (oggetto == txtCodFisc) {
            const QString t = txtCodFisc->text();
            // Either a personal tax code or a VAT number is accepted here. Both tests are run with
            // false, and the single notification covers a text that neither of them accepts.
            if (!StringaVuota(t) && !modControlli::ControllaCodiceFiscale(t, false) && !modControlli::ControllaPartitaIva(t, false))
                modMessaggi::Notifica(QStringLiteral("Codice fiscale non corretto"));
        } else if (oggetto == txtSpeseBanca || oggetto == txtSpeseTrasporto) {
            modTesto::FormattaCampoImporto(static_cast<QLineEdit*>(oggetto), true);
        } else if (oggetto == txtAgente) {
            // No search starts when the user is leaving the box to cancel.
            if (QApplication::focusWidget() != cmdAnnulla)
                CasellaRicerca::Di(txtAgente)->Conferma();
        } else if (oggetto == txtContoCliente || oggetto == txtContoFornitore) {
            ControllaContoCliFor(static_cast<QLineEdit*>(oggetto));
        } else if (oggetto == txtNote) {
            IngrandisciNote(false);
            // Gives Enter back to the OK button, which lost it when the notes took the focus.
            cmdOK->setDefault(true);
        }
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(oggetto, evento);
}

QWidget* frmEditCliFor::PrimoControllo() { return txtNomeAbit; }

// Leaves the answer for a window that opened this one from outside: the number of the party added,
// or -1 if none was, and for an edit the name as last read or saved. Other actions push nothing,
// so their callers must not pop.
void frmEditCliFor::AllaChiusura()
{
    // Set first, so that focus events caused by the closing no longer start checks or messages.
    m_chiusa = true;
    if (CurAz == modArchivi::AzAggiuntaEsterna)
        StackParametri::Push(UltimaChiave().isValid() ? UltimaChiave().toInt() : -1);
    else if (CurAz == modArchivi::AzModificaEsterna)
        StackParametri::Push(m_nomeLetto);
}

// Registers the window so that others can open it by name, as frmEditAgenti does through
// RegistroFinestre::Apri; renaming the class means changing those strings too.
REGISTRA_FINESTRA(frmEditCliFor)
