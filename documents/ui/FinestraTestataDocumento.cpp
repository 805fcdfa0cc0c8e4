/*
 * Runs the header window of a document, as a template over the record: a plain Documento or a
 * Fattura that contains one. DallaPila reads the opening parameters, the constructor builds the
 * controls, and Avvia lays them out and opens or empties the record. Mostra copies the record into
 * the controls and Prendi copies it back, while the rows are edited directly in Doc().Voci and
 * then totalled by Totali. While m_caricamento is set, changes made to the controls by code do not
 * mark the document as modified.
 */
#include "documents/ui/FinestraTestataDocumento.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include "accounting/ui/SceltaStampaContabile.h"
#include "core/Contatori.h"
#include "core/Contesto.h"
#include "core/StackParametri.h"
#include "core/ui/CasellaRicerca.h"
#include "core/ui/Permessi.h"
#include "core/ui/modControlli.h"
#include "core/modDate.h"
#include "core/modLetture.h"
#include "core/modMessaggi.h"
#include "core/modOpzioni.h"
#include "core/modTesto.h"
#include "core/modUtenti.h"
#include "core/ui/Controlli.h"
#include "core/ui/DateGiornoUD.h"
#include "core/ui/FiltroCasella.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/TestoMaiuscolo.h"
#include "core/ui/modArchivi.h"
#include "core/ui/modFinestre.h"
#include "core/ui/modScelte.h"
#include "documents/frmChiediNumeroAnno.h"
#include "documents/frmRigheDocumenti.h"
#include "documents/modFatture.h"
#include "documents/modImportiRiga.h"
#include "documents/ui/ModelloRigheDocumento.h"
#include "platform/ui/Modale.h"

namespace {

constexpr int AreaClienti = 1;
constexpr int AreaFornitori = 2;

// A default currency other than "L" counts as euro.
QString MonetaFirma() { return OpzioniProgramma.MonetaDefault == QLatin1String("L") ? QStringLiteral("L") : QStringLiteral("E"); }

}  // namespace

// The parameters come off in the reverse of the order they were pushed: the action, then the id
// for the two modify actions, then the kind's code if the caller has not fixed the kind. To modify
// a document of a kind not fixed, push code, id and action, in that order.
template <class R>
typename FinestraTestataDocumento<R>::Apertura FinestraTestataDocumento<R>::DallaPila(std::optional<TipoDocumento> tipo)
{
    Apertura a;
    a.azione = FinestraRecordBase::AzioneDallaPila();
    if (a.azione == modArchivi::AzModifica || a.azione == modArchivi::AzModificaEsterna)
        a.id = StackParametri::Pop().toInt();
    if (tipo) {
        a.tipo = *tipo;
    } else {
        const TipologiaDocumento* k = TipiDocumento::DaCodice(StackParametri::Pop().toString());
        if (!k)
            modMessaggi::ErroreInterno(QStringLiteral("Tipo documento"));
        a.tipo = k->tipo;
    }
    return a;
}

// Builds the controls but neither lays them out nor loads a record. That is left to Avvia, which
// has to be called afterwards.
template <class R>
FinestraTestataDocumento<R>::FinestraTestataDocumento(QWidget* genitore, const QString& nome, const Apertura& apertura)
    : FinestraRecord<R>(genitore, nome, apertura.azione, R{}, FinestraRecordBase::Nomi{"cmdOk", "cmdAbort", "cmdHelp"}),
      m_tipo(apertura.tipo), m_idDaAprire(apertura.id)
{
    Doc().Tipo = m_tipo;
    cmdOk = cmdOK;
    Costruisci();
}

template <class R>
void FinestraTestataDocumento<R>::Costruisci()
{
    const auto casella = [this](const char* nome, const QString& campione = {}) {
        auto* c = new QLineEdit(this);
        c->setObjectName(QLatin1String(nome));
        if (!campione.isEmpty())
            Controlli::LarghezzaPer(c, campione);
        return c;
    };
    txtNumero = casella("txtNumero", QStringLiteral("9999999999"));
    filtrocasella::SoloCifre(txtNumero);
    // Nine digits keep the number within qint32 when Prendi converts it: 999999999 fits, while ten
    // digits could exceed 2147483647 and convert to 0.
    txtNumero->setMaxLength(9);
    txtData = new DateGiornoUD(this);
    txtData->setObjectName(QStringLiteral("txtData"));
    txtData->txtData()->setObjectName(QStringLiteral("txtDataTesto"));
    Controlli::LarghezzaPer(txtData->txtData(), QStringLiteral("28/08/2088"));
    txtCliente = casella("txtCliente");
    TestoMaiuscolo(txtCliente);
    // CercaCliente is the lookup behind this box. The event filter and cmdRighe_Click reach it
    // through Conferma.
    CasellaRicerca::Imposta(txtCliente, [this] { return CercaCliente(); });
    txtCliente->installEventFilter(this);
    cmdNuovoCliente = Controlli::Pulsante(this, "cmdNuovoCliente", QStringLiteral("+"));
    cmdVariaCliente = Controlli::Pulsante(this, "cmdVariaCliente", QStringLiteral("..."));
    cmbCondPag = new QComboBox(this);
    cmbCondPag->setObjectName(QStringLiteral("cmbCondPag"));
    cmbCondPag->installEventFilter(this);
    cmbBancApp = new QComboBox(this);
    cmbBancApp->setObjectName(QStringLiteral("cmbBancApp"));
    cmbBancApp->setEditable(true);
    cmbBancApp->setInsertPolicy(QComboBox::NoInsert);
    cmbBancApp->lineEdit()->setMaxLength(60);
    txtBancApp2 = casella("txtBancApp2");
    cmdRighe = Controlli::Pulsante(this, "cmdRighe", QStringLiteral("&Righe"));
    TDBGrid1 = new QTableView(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TDBGrid1->setTabKeyNavigation(false);
    TDBGrid1->verticalHeader()->hide();
    // Both objects are watched because Qt delivers mouse events to the viewport, but keys and
    // focus changes to the view itself.
    TDBGrid1->installEventFilter(this);
    TDBGrid1->viewport()->installEventFilter(this);
    txtImpVoci = casella("txtImpVoci", QStringLiteral("999.999.999.999,99"));
    txtImpIva = casella("txtImpIva", QStringLiteral("999.999.999.999,99"));
    txtImpTot = casella("txtImpTot");
    for (QLineEdit* t : {txtImpVoci, txtImpIva, txtImpTot}) {
        t->setReadOnly(true);
        t->setFocusPolicy(Qt::NoFocus);
        t->setAlignment(Qt::AlignRight);
    }
    txtImpTot->hide();

    // The document's currency and the charges the VAT summary reads: never shown here.
    frMoneta = new QGroupBox(QStringLiteral("Moneta"), this);
    frMoneta->setObjectName(QStringLiteral("frMoneta"));
    optLire = new QRadioButton(QStringLiteral("Lire"), frMoneta);
    optLire->setObjectName(QStringLiteral("optLire"));
    optEuro = new QRadioButton(QStringLiteral("Euro"), frMoneta);
    optEuro->setObjectName(QStringLiteral("optEuro"));
    frMoneta->hide();
    fraSpese = new QWidget(this);
    fraSpese->setObjectName(QStringLiteral("fraSpese"));
    txtScontoAbituale = new QLineEdit(fraSpese);
    txtScontoAbituale->setObjectName(QStringLiteral("txtScontoAbituale"));
    txtSpeseTraspImb = new QLineEdit(fraSpese);
    txtSpeseTraspImb->setObjectName(QStringLiteral("txtSpeseTraspImb"));
    txtSpeseBanca = new QLineEdit(fraSpese);
    txtSpeseBanca->setObjectName(QStringLiteral("txtSpeseBanca"));
    fraSpese->hide();

    // Starts empty. Disponi places it between the common fields and the grid, and OrdineTab walks
    // its widgets, so a field added after Avvia misses the tab order.
    m_propri = new QFormLayout;

    this->connect(cmdRighe, &QPushButton::clicked, this, &FinestraTestataDocumento<R>::cmdRighe_Click);
    this->connect(cmdNuovoCliente, &QPushButton::clicked, this, &FinestraTestataDocumento<R>::cmdNuovoCliente_Click);
    this->connect(cmdVariaCliente, &QPushButton::clicked, this, &FinestraTestataDocumento<R>::cmdVariaCliente_Click);
    // The signal comes from a choice by the user, not from setCurrentIndex, so showing a record
    // does not overwrite its second bank line. The combo index is used directly in
    // BancheAppoggio2, hence the range check.
    this->connect(cmbBancApp, &QComboBox::activated, this, [this](int i) {
        if (i >= 0 && i < BancheAppoggio2.size())
            txtBancApp2->setText(BancheAppoggio2.at(i));
    });
    for (QLineEdit* c : {txtNumero, txtCliente, txtBancApp2, txtData->txtData(), cmbBancApp->lineEdit()})
        Segui(c);
    // Unlike activated, this signal also fires when code changes the index, so the loading flag
    // has to be tested.
    this->connect(cmbCondPag, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_caricamento)
            DatiModificati = true;
    });
}

template <class R>
void FinestraTestataDocumento<R>::Disponi()
{
    auto* testa = new QHBoxLayout;
    testa->addWidget(Controlli::Etichetta(this, QStringLiteral("Numero"), txtNumero));
    testa->addWidget(txtNumero);
    testa->addWidget(Controlli::Etichetta(this, QStringLiteral("del"), txtData->txtData()));
    testa->addWidget(txtData);
    testa->addStretch();
    auto* cliente = new QHBoxLayout;
    cliente->addWidget(txtCliente, 1);
    cliente->addWidget(cmdNuovoCliente);
    cliente->addWidget(cmdVariaCliente);
    auto* campi = new QFormLayout;
    // The supplier test comes first, so a delivery note whose party is a supplier is labelled
    // "Fornitore", not "Destinatario".
    const QString parte = Fornitore() ? QStringLiteral("Fornitore")
                          : m_tipo == TipoDocumento::Ddt ? QStringLiteral("Destinatario")
                                                         : QStringLiteral("Cliente");
    campi->addRow(Controlli::Etichetta(this, parte, txtCliente), cliente);
    campi->addRow(Controlli::Etichetta(this, QStringLiteral("Pagamento"), cmbCondPag), cmbCondPag);
    campi->addRow(Controlli::Etichetta(this, QStringLiteral("Banca"), cmbBancApp), cmbBancApp);
    campi->addRow(QString(), txtBancApp2);
    auto* totali = new QHBoxLayout;
    totali->addWidget(cmdRighe);
    totali->addStretch();
    totali->addWidget(Controlli::Etichetta(this, QStringLiteral("Netto merce"), txtImpVoci));
    totali->addWidget(txtImpVoci);
    totali->addWidget(Controlli::Etichetta(this, QStringLiteral("I.V.A."), txtImpIva));
    totali->addWidget(txtImpIva);
    auto* corpo = new QVBoxLayout(this);
    corpo->addLayout(testa);
    corpo->addLayout(campi);
    corpo->addLayout(m_propri);
    corpo->addWidget(TDBGrid1, 1);
    corpo->addLayout(totali);
    corpo->addLayout(RigaPulsanti());

}

template <class R>
QList<QWidget*> FinestraTestataDocumento<R>::OrdineTab()
{
    // Down the window: the header, the kind's fields, the rows and the buttons.
    QList<QWidget*> ordine{txtNumero, txtData->txtData(), txtCliente, cmdNuovoCliente, cmdVariaCliente, cmbCondPag, cmbBancApp,
                           txtBancApp2};
    // An item that is a nested layout has no widget of its own and is skipped, so the controls
    // inside it do not enter the order. Labels drop out because they take no focus.
    for (int i = 0; i < m_propri->count(); ++i)
        if (QWidget* w = m_propri->itemAt(i)->widget(); w && w->focusPolicy() != Qt::NoFocus)
            ordine << w;
    ordine << TDBGrid1 << cmdRighe << cmdPrec << cmdSucc << cmdOK << cmdAbort << cmdHelp;
    return ordine;
}

// textChanged fires for setText as well as for typing, so code that fills one of these boxes
// without marking the document must raise m_caricamento first.
template <class R>
void FinestraTestataDocumento<R>::Segui(QLineEdit* c)
{
    this->connect(c, &QLineEdit::textChanged, this, [this] {
        if (!m_caricamento)
            DatiModificati = true;
    });
}

// The order matters: Mostra selects entries in the combos and uses m_modelloRighe, so the lists
// are filled and the model is created before any record is opened or emptied.
template <class R>
void FinestraTestataDocumento<R>::Avvia()
{
    Disponi();
    const QList<QWidget*> ordine = OrdineTab();
    for (int i = 1; i < ordine.size(); ++i)
        this->setTabOrder(ordine.at(i - 1), ordine.at(i));
    modFinestre::ImpostaArgomentoGuida(this, Guida());
    m_caricamento = true;
    modScelte::CaricaComboCondPag(cmbCondPag);
    modScelte::CaricaComboBanche(cmbBancApp);
    m_caricamento = false;
    m_modelloRighe = new ModelloRigheDocumento(Contesto::Corrente(), Doc().Voci, this);
    TDBGrid1->setModel(m_modelloRighe);
    griglie::LarghezzeColonne(TDBGrid1, ModelloRigheDocumento::CampioniColonne(),
                              ModelloRigheDocumento::ColDescrizione);
    if (Aggiunta()) {
        this->Svuota();
    } else {
        // A document that cannot be opened leaves an emptied record instead of a half-filled
        // window. In either case the number is locked, because the action is still a modification.
        if (!this->Apri({m_tipo, m_idDaAprire}))
            this->Svuota();
        txtNumero->setEnabled(false);
        cmdNuovoCliente->setFocusPolicy(Qt::NoFocus);
    }
    Titolo();
    this->resize(760, 600);
}

// Called again by Mostra, because the note on VAT-inclusive prices depends on the record shown,
// not just on the action.
template <class R>
void FinestraTestataDocumento<R>::Titolo()
{
    QString titolo = (Aggiunta() ? QStringLiteral("Aggiunta ") : QStringLiteral("Modifica ")) + Plurale();
    if (Doc().PrezziUnitariIVACompresa)
        titolo += QStringLiteral(" - PREZZI UNITARI I.V.A. COMPRESA");
    this->setWindowTitle(titolo);
}

// The radio buttons, not the record, hold the currency in use until Prendi copies it back.
template <class R>
QString FinestraTestataDocumento<R>::MonetaDocumento() const { return optLire->isChecked() ? QStringLiteral("L") : QStringLiteral("E"); }

template <class R>
modDocumenti::Documento FinestraTestataDocumento<R>::NuovoDocumento()
{
    Contesto& ctx = Contesto::Corrente();
    modDocumenti::Documento d;
    d.Tipo = m_tipo;
    // The session's working date wins over today's if it is valid. The number is then taken from
    // that date's year: with a working date of 31/12/2087 the proposal belongs to 2087, even if
    // today is already in 2088.
    d.Data = ctx.Sessione.DataDiLavoro.isValid() ? ctx.Sessione.DataDiLavoro : QDate::currentDate();
    d.Numero = d.NumeroProposto = Contatori::ProssimoNumeroDocumento(ctx.Db(), m_tipo, QString::number(d.Data.year()));
    d.Moneta = MonetaFirma() == QLatin1String("L") ? ::Moneta::Lire : ::Moneta::Euro;
    d.DescrizioneEstesa = ctx.Opzioni.DocumentiConDescrizioneEstesa;
    // opzioni is a pointer to member: it selects, inside the program options, the block belonging
    // to this kind of document.
    d.PrezziUnitariIVACompresa = (ctx.Opzioni.*TipiDocumento::Di(m_tipo).opzioni).PrezziUnitariIVACompresa;
    d.TipoCalcoloImportoRighe = modImportiRiga::CalcoloFormato;
    // A new document has not received the client's note rows yet. cmdRighe_Click adds them once
    // and then sets this flag.
    m_noteAggiunte = false;
    return d;
}

template <class R>
R FinestraTestataDocumento<R>::Nuovo()
{
    // A record type other than Documento must have a Doc member. Its remaining fields keep the
    // values given by R{}.
    if constexpr (std::is_same_v<R, modDocumenti::Documento>) {
        return NuovoDocumento();
    } else {
        R r{};
        r.Doc = NuovoDocumento();
        return r;
    }
}

// The currency buttons are set first, because VisualizzaVociModificate at the end computes the
// totals with the currency they show. An absent party becomes id -1 and an empty name, and a
// number of 0 is shown as a blank box.
template <class R>
void FinestraTestataDocumento<R>::Mostra()
{
    const modDocumenti::Documento& d = Doc();
    (d.Moneta == ::Moneta::Lire ? optLire : optEuro)->setChecked(true);
    frMoneta->setEnabled(Aggiunta());
    txtNumero->setText(d.Numero > 0 ? QString::number(d.Numero) : QString());
    txtData->SetText(modDate::DataInTesto(d.Data));
    m_idCliFor = d.IdClifor ? *d.IdClifor : -1;
    m_cliente = Nominativo();
    // If the party can no longer be read, an empty Nominativo stands in for it, while m_idCliFor
    // keeps the stored id.
    if (d.IdClifor)
        m_cliente = modLetture::LeggiCliFor(Contesto::Corrente(), *d.IdClifor).value_or(Nominativo());
    txtCliente->setText(d.IdClifor ? modLetture::NomeCliFor(Contesto::Corrente().Db(), *d.IdClifor) : QString());
    // Records this text as already resolved to this id, so that leaving the box untouched does not
    // start a search in CercaCliente.
    modScelte::SceltaPresa(txtCliente, m_idCliFor);
    modScelte::SelezionaInCombo(cmbCondPag, d.Importi.idCondPag ? QVariant(*d.Importi.idCondPag) : QVariant());
    // Deselecting clears the editable text, so it has to come before setEditText. The bank is kept
    // as free text and need not be in the list.
    cmbBancApp->setCurrentIndex(-1);
    cmbBancApp->setEditText(d.Importi.BancaAppoggio);
    txtBancApp2->setText(d.Importi.BancaAppoggio2);
    for (QLineEdit* t : {txtScontoAbituale, txtSpeseTraspImb, txtSpeseBanca})
        t->clear();
    this->m_legami.Mostra(m_record);
    MostraPropri();
    m_modelloRighe->ImpostaMoneta(d.Moneta);
    VisualizzaVociModificate();
    Titolo();
}

// To be called after any change to the rows: it refreshes the grid, hides the code column for
// extended descriptions and recomputes the totals.
template <class R>
void FinestraTestataDocumento<R>::VisualizzaVociModificate()
{
    const modDocumenti::Documento& d = Doc();
    m_modelloRighe->Aggiorna();
    TDBGrid1->setColumnHidden(ModelloRigheDocumento::ColCodice, d.DescrizioneEstesa);
    Totali();
}

template <class R>
void FinestraTestataDocumento<R>::Totali()
{
    const QString moneta = MonetaDocumento();
    Doc().RilevaCodiciIva(Contesto::Corrente().Db());
    // The totals are computed on a copy carrying the currency of the buttons, so the record's own
    // currency stays unchanged until Prendi.
    modDocumenti::Documento d = Doc();
    d.Moneta = moneta == QLatin1String("L") ? ::Moneta::Lire : ::Moneta::Euro;
    m_totali = modDocumenti::Totali(d, modImportiRiga::AliquoteDaArchivio(Contesto::Corrente().Db()));
    // The earlier value is restored, not simply set to false, because this can run inside a load
    // that is still in progress.
    const bool prima = m_caricamento;
    m_caricamento = true;
    txtImpVoci->setText(modTesto::FormattaImporto(m_totali.NettoMerce, moneta));
    txtImpIva->setText(modTesto::FormattaImporto(m_totali.IVA, moneta));
    // A plain number with a dot and two decimals, without currency formatting: 1234.5 becomes
    // 1234.50.
    txtImpTot->setText(QString::number(m_totali.NettoMerce.ToDouble(), 'f', 2));
    m_caricamento = prima;
}

// Copies the controls into the record. An empty number becomes 0, an invalid date a null QDate,
// and a party id of 0 or less no party at all. The rows are not touched, as they already live in
// the record.
template <class R>
Esiti FinestraTestataDocumento<R>::Prendi()
{
    modDocumenti::Documento& d = Doc();
    d.Tipo = m_tipo;
    d.Numero = txtNumero->text().toInt();
    const QString data = modDate::NormalizzaData(txtData->Text());
    d.Data = modDate::DataValida(data) ? modDate::ConvertiData(data).value_or(QDate()) : QDate();
    if (d.Data.isValid()) {
        // The date is written back in its normal form. Without the flag, this rewriting would
        // count as an edit by the user.
        const bool prima = m_caricamento;
        m_caricamento = true;
        txtData->SetText(modDate::DataInTesto(d.Data));
        m_caricamento = prima;
    }
    d.IdClifor = m_idCliFor > 0 ? std::optional<qint32>(m_idCliFor) : std::nullopt;
    d.Moneta = MonetaDocumento() == QLatin1String("L") ? ::Moneta::Lire : ::Moneta::Euro;
    PrendiImporti(d);
    d.Importi.idCondPag = cmbCondPag->currentIndex() < 0 ? std::nullopt : std::optional<qint32>(cmbCondPag->currentData().toInt());
    d.Importi.BancaAppoggio = cmbBancApp->currentText();
    d.Importi.BancaAppoggio2 = txtBancApp2->text();
    const Esiti e = this->m_legami.Prendi(m_record);
    PrendiPropri();
    return e;
}

// Uses m_totali as the last Totali left it, without recomputing, so Totali must have run since the
// last change to the rows. The currency passed is the firm's default, not the one chosen for the
// document.
template <class R>
void FinestraTestataDocumento<R>::PrendiImporti(modDocumenti::Documento& d)
{
    modDocumenti::ImpostaTotali(d, m_totali, Codici::MonetaInUso(MonetaFirma()));
}

// Finds the control belonging to a field name. A locked number gives nullptr, since it cannot take
// the focus, and the rows lead to cmdRighe because the grid itself is not editable.
template <class R>
QWidget* FinestraTestataDocumento<R>::ControlloDi(const QString& campo)
{
    if (campo == QLatin1String("Data"))
        return txtData->txtData();
    if (campo == QLatin1String("Numero"))
        return txtNumero->isEnabled() ? txtNumero : nullptr;
    if (campo == QLatin1String("IdClifor"))
        return txtCliente;
    if (campo == QLatin1String("Voci"))
        return cmdRighe;
    return FinestraRecord<R>::ControlloDi(campo);
}

// The list knows a document by its id alone, and the kind is added from the window. In an invoice
// window 57 becomes {Fattura, 57}, and ChiaveElenco turns that back into 57.
template <class R>
std::optional<modDocumenti::ChiaveDocumento> FinestraTestataDocumento<R>::ChiaveDa(const QVariant& chiave) const
{
    if (!chiave.isValid())
        return std::nullopt;
    return modDocumenti::ChiaveDocumento{m_tipo, chiave.toInt()};
}

template <class R>
QVariant FinestraTestataDocumento<R>::ChiaveElenco(const modDocumenti::ChiaveDocumento& chiave) const { return chiave.IdDocumento; }

template <class R>
Esiti FinestraTestataDocumento<R>::Controlla(Domande& domande)
{
    const Esiti e = FinestraRecord<R>::Controlla(domande);
    // A proposal another user took meanwhile was proposed again.
    MostraNumero();
    return e;
}

// A number already taken has two outcomes. If the user typed it, the save is refused here; if it
// was just the proposal, DaRimediare returns true and Rimedia looks for another one.
template <class R>
std::optional<QString> FinestraTestataDocumento<R>::Rifiuto(const Scritto& scritto) const
{
    if (ScrittoDocumento(scritto).NumeroPreso && Doc().NumeroDigitato())
        return QStringLiteral("Numero già registrato");
    return ScrittoDocumento(scritto).Rifiuto;
}

template <class R>
bool FinestraTestataDocumento<R>::DaRimediare(const Scritto& scritto) const
{
    return ScrittoDocumento(scritto).NumeroPreso && !Doc().NumeroDigitato();
}

// Returns true when a new number is in the record and on screen, false when none is left; the user
// is then told and put back in the number box.
template <class R>
bool FinestraTestataDocumento<R>::Rimedia(const Scritto&)
{
    // Another user saved the proposed number meanwhile: the next free one, checked again.
    if (Doc().RiproponiNumero(Contesto::Corrente().Db())) {
        MostraNumero();
        return true;
    }
    modMessaggi::Messaggio(Contatori::TestoNumerazioneEsaurita);
    txtNumero->setFocus();
    return false;
}

// Numbers are compared by value, not as text: a typed "0007" equals 7 and is not rewritten.
template <class R>
void FinestraTestataDocumento<R>::MostraNumero()
{
    // What was typed stays as typed.
    if (txtNumero->text().toInt() == Doc().Numero)
        return;
    const bool prima = m_caricamento;
    m_caricamento = true;
    txtNumero->setText(Doc().Numero > 0 ? QString::number(Doc().Numero) : QString());
    m_caricamento = prima;
}

template <class R>
void FinestraTestataDocumento<R>::DopoScrittura(const Scritto& scritto)
{
    // The browse finds the document by it; the save may have taken another number.
    const modDocumenti::DocumentoScritto& documento = ScrittoDocumento(scritto);
    this->setProperty("idUltimoSalvato", documento.chiave.IdDocumento);
    const bool prima = m_caricamento;
    m_caricamento = true;
    txtNumero->setText(QString::number(documento.Numero));
    m_caricamento = prima;
    if (documento.Avviso)
        modMessaggi::Notifica(*documento.Avviso);  // saved under the next free number: news, not an error
}

template <class R>
QWidget* FinestraTestataDocumento<R>::PrimoControllo() { return txtNumero; }

// Takes a client into the document, replacing the bank lines and the payment terms with the
// client's own, even if they had been filled in by hand. The kind's hooks, DopoCliente and
// ClienteScelto, run last and so find the common fields already updated.
template <class R>
void FinestraTestataDocumento<R>::Cliente(const Nominativo& c)
{
    m_cliente = c;
    m_idCliFor = c.idCliFor;
    txtCliente->setText(c.nomeAbituale);
    cmbBancApp->setCurrentIndex(-1);
    cmbBancApp->setEditText(c.BancaAppoggio);
    txtBancApp2->setText(c.BancaAppoggio2);
    modScelte::SelezionaInCombo(cmbCondPag, c.idCondPag ? QVariant(*c.idCondPag) : QVariant());
    modScelte::SceltaPresa(txtCliente, m_idCliFor);
    DopoCliente(c);
    ClienteScelto(c);
}

// Returns true when the box is settled: blank, unchanged since the client was taken, or resolved
// now. False means nothing was chosen, and cmdRighe_Click stops on that.
template <class R>
bool FinestraTestataDocumento<R>::CercaCliente()
{
    // A blank box changes nothing; the text the client was taken with keeps it.
    if (modTesto::StringaVuota(txtCliente->text()) || modScelte::SceltaGiaPresa(txtCliente, m_idCliFor))
        return true;
    // Until the client is taken, its chooser and notices do not leave the box with the keyboard.
    const modScelte::RicercaInCorso ricerca;
    const modScelte::CliForScelto scelto =
        Fornitore() ? modScelte::ScegliFornitore(txtCliente->text(), true) : modScelte::ScegliCliente(txtCliente->text(), true);
    if (!scelto) {
        // The previous client must not survive under a text that no longer names it, so the id is
        // dropped and the user stays in the box.
        m_idCliFor = -1;
        txtCliente->setFocus();
        return false;
    }
    AvvisiCliente(*scelto);
    if (!Fornitore())
        modControlli::AvvisoIvaPreferenziale(scelto->idTabIVA ? QVariant(*scelto->idTabIVA) : QVariant());
    Cliente(*scelto);
    IngrandisciRighe(false);
    return true;
}

// Resizes the grid by hand, outside the layout. m_altezzaRighe remembers the normal height while
// it is enlarged, and the early return keeps a second call from overwriting it with the enlarged
// one.
template <class R>
void FinestraTestataDocumento<R>::IngrandisciRighe(bool ingrandita)
{
    if (ingrandita == m_righeIngrandite)
        return;
    m_righeIngrandite = ingrandita;
    QRect g = TDBGrid1->geometry();
    if (ingrandita) {
        m_altezzaRighe = g.height();
        // Down over the totals and the buttons, never past the window's bottom nor shorter.
        const int alta = modFinestre::Espandi(4000) / modFinestre::TwipPerPixel;
        // With a window 600 high, the grid's top at 250, its height 200 and alta at 500, the room
        // left is 350: min(500, 350) is 350 and max(200, 350) keeps it. With less room than the
        // present height, the grid stays as it is.
        g.setHeight(qMax(m_altezzaRighe, qMin(alta, this->height() - g.top())));
        TDBGrid1->raise();
    } else {
        g.setHeight(m_altezzaRighe);
    }
    TDBGrid1->setGeometry(g);
}

template <class R>
void FinestraTestataDocumento<R>::resizeEvent(QResizeEvent* e)
{
    // Just the flag is reset below. Calling IngrandisciRighe(false) instead would apply a height
    // remembered from before the resize.
    FinestraRecord<R>::resizeEvent(e);
    // The layout has put the grid back in its place.
    m_righeIngrandite = false;
}

template <class R>
void FinestraTestataDocumento<R>::cmdRighe_Click()
{
    this->ConfermaDigitazione();
    // The rows are the client's: a client typed is looked up first.
    if (!CasellaRicerca::Di(txtCliente)->Conferma())
        return;
    frMoneta->setEnabled(false);
    if (m_idCliFor <= 0) {
        modMessaggi::Messaggio(Fornitore() ? QStringLiteral("E' necessario aver selezionato un fornitore")
                                           : QStringLiteral("E' necessario aver selezionato un cliente"));
        return;
    }
    modDocumenti::Documento& d = Doc();
    // The rows window is given at least one row to work on, an emptied one if the document has
    // none.
    if (d.Voci.isEmpty()) {
        d.Voci.append(RigaDocumento());
        modRigheDocumento::SvuotaRiga(d.Voci.last());
    }
    ArgomentiRigheDocumenti a;
    a.idCliFor = m_idCliFor;
    a.prezziIvati = d.PrezziUnitariIVACompresa;
    a.tipo = m_tipo;
    a.moneta = MonetaDocumento() == QLatin1String("L") ? ::Moneta::Lire : ::Moneta::Euro;
    a.descrizioneEstesa = d.DescrizioneEstesa;
    a.prezziTotali = PrezziTotali();
    {
        // The window receives the document's own rows. Its description setting is read back before
        // the block destroys it.
        frmRigheDocumenti righe(Contesto::Corrente(), a, d.Voci, this);
        Modale::Mostra(&righe);
        d.DescrizioneEstesa = righe.descrizioneEstesa();
    }
    // The client's notes are appended when adding a document, and once: opening the rows a second
    // time finds m_noteAggiunte set and does not repeat them.
    if (Aggiunta() && !m_noteAggiunte && NoteCliente(m_cliente) && !m_cliente.RigheNote.isEmpty()) {
        modRigheDocumento::AggiungiNoteCliente(d.Voci, m_cliente.RigheNote);
        m_noteAggiunte = true;
    }
    VisualizzaVociModificate();
    // Set whenever the rows window has been opened, as nothing here compares the rows before and
    // after.
    DatiModificati = true;
    if (QWidget* dopo = DopoRighe())
        dopo->setFocus();
}

// The window called takes its parameters from the stack and leaves the new id there as its result.
// Anything pushed here must therefore match what it pops: the type below, the action on top.
template <class R>
std::optional<qint32> FinestraTestataDocumento<R>::NuovaParte(bool fornitore)
{
    if (!permessi::VerificaPermesso(Contesto::Corrente(), fornitore ? AreaFornitori : AreaClienti, 2))
        return std::nullopt;
    StackParametri::Push(fornitore ? QStringLiteral("F") : QStringLiteral("C"));
    StackParametri::Push(int(modArchivi::AzAggiuntaEsterna));
    if (!RegistroFinestre::ApriComando(QStringLiteral("frmEditCliFor"), QVariant(), this)) {
        // The window did not open, so the two parameters are still on the stack. Left there, they
        // would be read by the next command as its own.
        StackParametri::Pop();
        StackParametri::Pop();
        return std::nullopt;
    }
    const qint32 id = StackParametri::Pop().toInt();
    return id > 0 ? std::optional<qint32>(id) : std::nullopt;
}

// Works like NuovaParte with the id as a third parameter at the bottom, but the result left on the
// stack is the name. An id of 0 or less gives nullopt, so the button does nothing while no party
// is chosen.
template <class R>
std::optional<QString> FinestraTestataDocumento<R>::VariaParte(qint32 id, bool fornitore)
{
    if (!permessi::VerificaPermesso(Contesto::Corrente(), fornitore ? AreaFornitori : AreaClienti, 3) || id <= 0)
        return std::nullopt;
    StackParametri::Push(id);
    StackParametri::Push(fornitore ? QStringLiteral("F") : QStringLiteral("C"));
    StackParametri::Push(int(modArchivi::AzModificaEsterna));
    if (!RegistroFinestre::ApriComando(QStringLiteral("frmEditCliFor"), QVariant(), this)) {
        // Takes back the three values pushed above, to leave the stack as it was found.
        for (int i = 0; i < 3; ++i)
            StackParametri::Pop();
        return std::nullopt;
    }
    return StackParametri::Pop().toString();
}

template <class R>
void FinestraTestataDocumento<R>::cmdNuovoCliente_Click()
{
    const std::optional<qint32> id = NuovaParte(Fornitore());
    if (!id)
        return;
    const std::optional<Nominativo> c = modLetture::LeggiCliFor(Contesto::Corrente(), *id);
    if (!c)
        return;
    Cliente(*c);
    // Cliente has recorded the new name as resolved, so leaving the box again does not search for
    // it.
    txtCliente->setFocus();
}

template <class R>
void FinestraTestataDocumento<R>::cmdVariaCliente_Click()
{
    if (const std::optional<QString> nome = VariaParte(m_idCliFor, Fornitore())) {
        // Just the displayed name follows the change: the bank and the payment terms already in
        // the document stay. SceltaPresa is needed again because the text differs from the one
        // recorded, and leaving the box would otherwise start a search.
        txtCliente->setText(*nome);
        modScelte::SceltaPresa(txtCliente, m_idCliFor);
    }
}

// Fills a new document from a quotation chosen by number and year. Returns true when the quotation
// was read, and false when modifying, when nothing was chosen or when the reading failed.
template <class R>
bool FinestraTestataDocumento<R>::LeggiPreventivoScelto(DocumentiSorgente::Elenco& sorgenti)
{
    if (!Aggiunta())
        return false;
    const std::optional<modDocumenti::Documento> scelto = frmChiediNumeroAnno::Scegli(this, TipoDocumento::Preventivo, false);
    if (!scelto)
        return false;
    // What was typed so far stays: the record takes the controls first.
    Prendi();
    DomandeUtente domande;
    Esiti esiti;
    Nominativo cliente;
    const bool letto = DocumentiSorgente::LeggiPreventivo(Contesto::Corrente(), Doc(), sorgenti, *scelto, domande, esiti, cliente, m_noteAggiunte);
    // Shown before the outcome is tested, so that the messages of a failed reading reach the user
    // too.
    MostraEsiti(esiti, nullptr);
    if (!letto)
        return false;
    // The record now holds the quotation's data on top of what was typed, and the controls have to
    // be filled again from it.
    this->MostraRecord();
    DatiModificati = true;
    return true;
}

template <class R>
bool FinestraTestataDocumento<R>::eventFilter(QObject* oggetto, QEvent* evento)
{
    // A left click on the rows switches between normal and enlarged height, and losing the focus
    // always returns to normal, so the enlarged grid does not keep covering the controls below.
    if (oggetto == TDBGrid1->viewport() && evento->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton)
        IngrandisciRighe(!m_righeIngrandite);
    else if (oggetto == TDBGrid1 && evento->type() == QEvent::FocusOut)
        IngrandisciRighe(false);
    if (oggetto == TDBGrid1 && evento->type() == QEvent::KeyPress) {
        // Enter goes down the rows shown, as in every grid: it never saves the document.
        const int tasto = static_cast<QKeyEvent*>(evento)->key();
        if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter) {
            const QModelIndex qui = TDBGrid1->currentIndex();
            // With no current row, Enter goes to the first one. On the last row the index below is
            // invalid and the selection stays put, but the key is still consumed.
            const QModelIndex sotto = qui.isValid() ? qui.siblingAtRow(qui.row() + 1) : TDBGrid1->model()->index(0, 0);
            if (sotto.isValid())
                TDBGrid1->setCurrentIndex(sotto);
            return true;
        }
    }
    if (oggetto == txtCliente) {
        // Leaving the box for "Annulla" closes the window without a lookup.
        if (SceltaStampaContabile::CasellaLasciata(evento) && QApplication::focusWidget() != cmdAbort)
            CasellaRicerca::Di(txtCliente)->Conferma();
    } else if (oggetto == cmbCondPag && evento->type() == QEvent::KeyPress) {
        const int tasto = static_cast<QKeyEvent*>(evento)->key();
        if (tasto == Qt::Key_Delete || tasto == Qt::Key_Backspace) {
            // Removes the chosen payment terms: Prendi stores an index of -1 as no value, and the
            // index change marks the document as modified.
            cmbCondPag->setCurrentIndex(-1);
            return true;
        }
    }
    return FinestraRecord<R>::eventFilter(oggetto, evento);
}

// The member bodies are in a .cpp, so the template exists for the record types instantiated here.
// A further record type needs its own line, or its window will not link.
template class FinestraTestataDocumento<modDocumenti::Documento>;
template class FinestraTestataDocumento<modFatture::Fattura>;
