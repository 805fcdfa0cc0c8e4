#include "documents/frmEditFattAcc.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/Contesto.h"
#include "core/modLetture.h"
#include "core/modTesto.h"
#include "core/ui/Controlli.h"
#include "core/ui/DateGiornoUD.h"
#include "core/ui/FiltroCasella.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/TestoMaiuscolo.h"
#include "core/ui/modScelte.h"
#include "documents/ui/ModuloTestata.h"

REGISTRA_FINESTRA(frmEditFattAcc)

using namespace RegoleBolleOrdini;

frmEditFattAcc::frmEditFattAcc(QWidget* genitore) : frmEditFatture(genitore, TipoDocumento::FatturaAcc, SenzaAvvio{})
{
    using ModuloTestata::Casella;
    const auto et = [this](const QString& testo, QWidget* amico) { return Controlli::Etichetta(this, testo, amico); };
    txtDestinazione = Casella(this, "txtDestinazione");
    TestoMaiuscolo(txtDestinazione);
    cmdNuovaDestinazione = Controlli::Pulsante(this, "cmdNuovaDestinazione", QStringLiteral("+"));
    txtCausale = ModuloTestata::Lista(this, "txtCausale");
    txtAspBeni = ModuloTestata::Lista(this, "txtAspBeni");
    txtNColli = Casella(this, "txtNColli", QStringLiteral("999999"));
    txtPeso = Casella(this, "txtPeso", QStringLiteral("9999999"));
    for (QLineEdit* t : {txtNColli, txtPeso})
        filtrocasella::SoloCifre(t);
    txtNColli->setMaxLength(6);
    txtPeso->setMaxLength(7);
    txtPorto = Casella(this, "txtPorto");
    txtDIniTrasp = Casella(this, "txtDIniTrasp", QStringLiteral("28/08/2088"));
    txtHIniTrasp = Casella(this, "txtHIniTrasp", QStringLiteral("88:88"));
    trasporto = new TrasportoACura(this,
                                   {"rgTrasporto", QStringLiteral("Trasp. a cura"), QStringLiteral("Mittente"),
                                    QStringLiteral("Destinatario"), QStringLiteral("Vettore"), QStringLiteral("Vettore 1")},
                                   [this] {
                                       if (!m_caricamento)
                                           DatiModificati = true;
                                   });
    rgTrasporto = trasporto->riquadro;
    optMittente = trasporto->optMittente;
    optDestinatario = trasporto->optDestinatario;
    optVettore = trasporto->optVettore;
    lblVett1 = trasporto->lblVett1;
    cmbVett1 = trasporto->cmbVett1;

    // Three lines between the client and the rows.
    auto* destinazione = new QHBoxLayout;
    destinazione->addWidget(txtDestinazione, 2);
    destinazione->addWidget(cmdNuovaDestinazione);
    destinazione->addWidget(et(QStringLiteral("Causale"), txtCausale));
    destinazione->addWidget(txtCausale, 1);
    CampiPropri()->addRow(et(QStringLiteral("Destinazione"), txtDestinazione), destinazione);
    auto* beni = new QHBoxLayout;
    beni->addWidget(txtAspBeni, 1);
    beni->addWidget(et(QStringLiteral("N. colli"), txtNColli));
    beni->addWidget(txtNColli);
    beni->addWidget(et(QStringLiteral("Peso"), txtPeso));
    beni->addWidget(txtPeso);
    beni->addWidget(et(QStringLiteral("Porto"), txtPorto));
    beni->addWidget(txtPorto, 1);
    CampiPropri()->addRow(et(QStringLiteral("Aspetto beni"), txtAspBeni), beni);
    auto* partenza = new QHBoxLayout;
    partenza->addWidget(txtDIniTrasp);
    partenza->addWidget(et(QStringLiteral("ore"), txtHIniTrasp));
    partenza->addWidget(txtHIniTrasp);
    partenza->addWidget(rgTrasporto);
    partenza->addWidget(lblVett1);
    partenza->addWidget(cmbVett1, 1);
    partenza->addStretch(1);
    CampiPropri()->addRow(et(QStringLiteral("Inizio trasp."), txtDIniTrasp), partenza);
    // Short values keep short boxes: the line does not move when the carrier shows.
    for (QLineEdit* t : {txtNColli, txtPeso, txtDIniTrasp, txtHIniTrasp})
        t->setMaximumWidth(t->minimumWidth());

    // Every transport control marks the data changed.
    for (QLineEdit* t : {txtDestinazione, txtNColli, txtPeso, txtPorto, txtDIniTrasp, txtHIniTrasp, txtCausale->lineEdit(),
                         txtAspBeni->lineEdit(), cmbVett1->lineEdit()})
        Segui(t);
    connect(cmdNuovaDestinazione, &QPushButton::clicked, this, &frmEditFattAcc::cmdNuovaDestinazione_Click);
    m_destinazione = new DestinazioneCliente(txtDestinazione, cmdAbort);
    txtDestinazione->installEventFilter(this);

    m_caricamento = true;
    modScelte::CaricaComboVettori(cmbVett1);
    modScelte::CaricaComboCausaliTrasporto(txtCausale);
    modScelte::CaricaComboAspettoBeni(txtAspBeni);
    m_caricamento = false;
    Avvia();
    resize(1000, 730);

    // What the accompanying invoice does not have; its own words.
    ModuloTestata::Nascondi(this, {frTipoDocumento, txtLetteraDopoNumeroFattura, txtAgente, chkUsaRitenutaAcconto, chkGestirePrezziTotali,
                                   txtABI, txtCAB, cmbComunicazioneIVA});
    ModuloTestata::Etichetta(this, txtCliente, QStringLiteral("Destinatario"));
    ModuloTestata::Etichetta(this, txtNumero, QStringLiteral("Fattura n."));
    cmdFattDocumenti->setText(QStringLiteral("D.d.t."));
    if (!Aggiunta())
        cmdNuovaDestinazione->setFocusPolicy(Qt::NoFocus);
}

QList<QWidget*> frmEditFattAcc::OrdineTab()
{
    // The transport data follow the client.
    const QList<QWidget*> ordine = frmEditFatture::OrdineTab();
    const qsizetype dopo = ordine.indexOf(cmdVariaCliente) + 1;
    return ordine.mid(0, dopo)
           + QList<QWidget*>{txtDestinazione, cmdNuovaDestinazione, txtCausale, txtAspBeni, txtNColli, txtPeso, txtPorto,
                             txtDIniTrasp, txtHIniTrasp, optMittente, optDestinatario, optVettore, cmbVett1}
           + ordine.mid(dopo);
}

void frmEditFattAcc::MostraPropri()
{
    frmEditFatture::MostraPropri();
    const Trasporto t = TrasportoDi(Record().Doc);
    m_destinazione->Imposta(t.idDestinazione, t.idDestinazione > 0 ? modLetture::NomeCliFor(Contesto::Corrente().Db(), t.idDestinazione) : QString());
    txtCausale->setCurrentIndex(-1);
    txtCausale->setEditText(t.Causale);
    txtAspBeni->setCurrentIndex(-1);
    txtAspBeni->setEditText(t.AspBeni);
    txtNColli->setText(t.NColli == 0 ? QString() : QString::number(t.NColli));
    txtPeso->setText(t.Peso == 0 ? QString() : modRigheDocumento::TestoNumero(t.Peso));
    txtPorto->setText(t.Porto);
    // Clearing for the next one leaves the start of transport as it was.
    if (!Record().Doc.Nuovo()) {
        txtDIniTrasp->setText(t.DataPart);
        txtHIniTrasp->setText(t.OraPart);
    }
    trasporto->Mostra(t.ACura, t.idVettore1, t.Vettore1);
}

void frmEditFattAcc::PrendiPropri()
{
    frmEditFatture::PrendiPropri();
    Trasporto t;
    t.idDestinazione = m_destinazione->Id();
    t.Causale = txtCausale->currentText();
    // Digits only when typed; a weight read back is written as the rows write numbers.
    try {
        t.Peso = modTesto::StringaVuota(txtPeso->text()) ? 0.0 : modRigheDocumento::DoubleRiga(txtPeso->text());
    } catch (const modTesto::ErroreValore&) {
        t.Peso = 0;
    }
    t.NColli = txtNColli->text().toInt();
    t.AspBeni = txtAspBeni->currentText();
    t.DataPart = txtDIniTrasp->text();
    t.OraPart = txtHIniTrasp->text();
    t.idVettore1 = trasporto->IdVettore();
    t.Vettore1 = trasporto->Vettore();
    t.ACura = trasporto->ACura();
    t.Porto = txtPorto->text();
    ImpostaTrasporto(m_record.Doc, t);
}

void frmEditFattAcc::DopoCliente(const Nominativo& c) { trasporto->ProponiVettore(c); }

void frmEditFattAcc::VersoCaricamento(CaricaDocumenti::DocumentoInCorso& doc)
{
    frmEditFatture::VersoCaricamento(doc);
    const qint32 id = m_destinazione->Id();
    doc.idDestinazione = id > 0 ? std::optional<qint32>(id) : std::nullopt;
}

void frmEditFattAcc::DalCaricamento(const CaricaDocumenti::DocumentoInCorso& doc)
{
    // Shown with the rest of the record.
    m_record.Doc.Trasporto.idDestinazione = doc.idDestinazione;
    const std::optional<qint32> prima = Record().Doc.IdClifor;
    frmEditFatture::DalCaricamento(doc);
    // A client the loaded document brings is taken as a typed one: its usual carrier.
    if (doc.Cliente && Record().Doc.IdClifor != prima)
        DopoCliente(*doc.Cliente);
}

void frmEditFattAcc::ConfermaDigitazione()
{
    frmEditFatture::ConfermaDigitazione();
    if (QApplication::focusWidget() == txtDestinazione)
        CercaDestinazione();
}

void frmEditFattAcc::CercaDestinazione()
{
    // No address typed into an accompanying invoice: "---" is looked up as a name.
    m_destinazione->Lascia(false, IdCliFor(), txtCliente->text());
}

void frmEditFattAcc::cmdNuovaDestinazione_Click()
{
    // The clients' add right, as the client's own "+".
    const std::optional<qint32> id = NuovaParte(false);
    if (!id)
        return;
    m_destinazione->Imposta(*id, modLetture::NomeCliFor(Contesto::Corrente().Db(), *id), true);
    DatiModificati = true;
    cmdRighe->setFocus();
}

bool frmEditFattAcc::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (oggetto == txtDestinazione && evento->type() == QEvent::FocusOut && !m_caricamento)
        CercaDestinazione();
    return frmEditFatture::eventFilter(oggetto, evento);
}
