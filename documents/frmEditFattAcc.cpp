#include "documents/frmEditFattAcc.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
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

using namespace regoledocumenti;

frmEditFattAcc::frmEditFattAcc(QWidget* genitore) : frmEditFatture(genitore, TipoDocumento::FatturaAcc, SenzaAvvio{})
{
    using modulotestata::Casella;
    const auto et = [this](const QString& testo, QWidget* amico) { return Controlli::Etichetta(this, testo, amico); };
    txtDestinazione = Casella(this, "txtDestinazione");
    TestoMaiuscolo(txtDestinazione);
    cmdNuovaDestinazione = Controlli::Pulsante(this, "cmdNuovaDestinazione", QStringLiteral("+"));
    txtCausale = modulotestata::Lista(this, "txtCausale");
    txtAspBeni = modulotestata::Lista(this, "txtAspBeni");
    txtNColli = Casella(this, "txtNColli", QStringLiteral("999999"));
    txtPeso = Casella(this, "txtPeso", QStringLiteral("9999999"));
    for (QLineEdit* t : {txtNColli, txtPeso})
        filtrocasella::SoloCifre(t);
    txtNColli->setMaxLength(6);
    txtPeso->setMaxLength(7);
    txtPorto = Casella(this, "txtPorto");
    txtDIniTrasp = Casella(this, "txtDIniTrasp", QStringLiteral("28/08/2088"));
    txtHIniTrasp = Casella(this, "txtHIniTrasp", QStringLiteral("88:88"));
    rgTrasporto = new QGroupBox(QStringLiteral("Trasp. a cura"), this);
    rgTrasporto->setObjectName(QStringLiteral("rgTrasporto"));
    optMittente = new QRadioButton(QStringLiteral("Mittente"), rgTrasporto);
    optMittente->setObjectName(QStringLiteral("optMittente"));
    optDestinatario = new QRadioButton(QStringLiteral("Destinatario"), rgTrasporto);
    optDestinatario->setObjectName(QStringLiteral("optDestinatario"));
    optVettore = new QRadioButton(QStringLiteral("Vettore"), rgTrasporto);
    optVettore->setObjectName(QStringLiteral("optVettore"));
    m_trasporto = new QButtonGroup(this);
    auto* scelte = new QHBoxLayout(rgTrasporto);
    scelte->setContentsMargins(6, 0, 6, 0);
    for (QRadioButton* o : {optMittente, optDestinatario, optVettore}) {
        m_trasporto->addButton(o);
        scelte->addWidget(o);
        o->installEventFilter(this);
    }
    cmbVett1 = modulotestata::Lista(this, "cmbVett1");
    cmbVett1->lineEdit()->installEventFilter(this);
    lblVett1 = et(QStringLiteral("Vettore 1"), cmbVett1);
    lblVett1->setObjectName(QStringLiteral("lblVett1"));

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
    connect(m_trasporto, &QButtonGroup::buttonClicked, this, [this](QAbstractButton* b) {
        DatiModificati = true;
        if (b == optVettore)
            VettoriVisibili();
        else
            VettoriInvisibili();
    });
    connect(cmbVett1, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_caricamento)
            DatiModificati = true;
    });
    connect(cmdNuovaDestinazione, &QPushButton::clicked, this, &frmEditFattAcc::cmdNuovaDestinazione_Click);
    txtDestinazione->installEventFilter(this);

    m_caricamento = true;
    modScelte::CaricaComboVettori(cmbVett1);
    modScelte::CaricaComboCausaliTrasporto(txtCausale);
    modScelte::CaricaComboAspettoBeni(txtAspBeni);
    m_caricamento = false;
    Avvia();
    resize(1000, 730);

    // What the accompanying invoice does not have; its own words.
    modulotestata::Nascondi(this, {frTipoDocumento, txtLetteraDopoNumeroFattura, txtAgente, chkUsaRitenutaAcconto, chkGestirePrezziTotali,
                                   txtABI, txtCAB, cmbComunicazioneIVA});
    modulotestata::Etichetta(this, txtCliente, QStringLiteral("Destinatario"));
    modulotestata::Etichetta(this, txtNumero, QStringLiteral("Fattura n."));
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
    const Trasporto t = TrasportoDi(Record());
    m_idDestinazione = t.idDestinazione;
    txtDestinazione->setText(t.idDestinazione > 0 ? modLetture::NomeCliFor(t.idDestinazione) : QString());
    m_testoDestinazione = txtDestinazione->text();
    m_destinazioneCambiata = false;
    txtCausale->setCurrentIndex(-1);
    txtCausale->setEditText(t.Causale);
    txtAspBeni->setCurrentIndex(-1);
    txtAspBeni->setEditText(t.AspBeni);
    txtNColli->setText(t.NColli == 0 ? QString() : QString::number(t.NColli));
    txtPeso->setText(t.Peso == 0 ? QString() : modRigheDocumento::TestoNumero(t.Peso));
    txtPorto->setText(t.Porto);
    // Clearing for the next one leaves the start of transport as it was.
    if (!Record().Nuovo()) {
        txtDIniTrasp->setText(t.DataPart);
        txtHIniTrasp->setText(t.OraPart);
    }
    modScelte::SelezionaInCombo(cmbVett1, t.idVettore1 ? QVariant(*t.idVettore1) : QVariant());
    if (cmbVett1->currentIndex() < 0)
        cmbVett1->setEditText(t.Vettore1);
    DeselezionaTrasporto();
    if (t.ACura == u"M")
        optMittente->setChecked(true);
    else if (t.ACura == u"D")
        optDestinatario->setChecked(true);
    else if (t.ACura == u"V")
        optVettore->setChecked(true);
    if (t.ACura == u"V")
        VettoriVisibili();
    else
        VettoriInvisibili();
}

void frmEditFattAcc::PrendiPropri()
{
    frmEditFatture::PrendiPropri();
    Trasporto t;
    t.idDestinazione = m_idDestinazione;
    t.Causale = txtCausale->currentText();
    t.Peso = txtPeso->text().toDouble();
    t.NColli = txtNColli->text().toInt();
    t.AspBeni = txtAspBeni->currentText();
    t.DataPart = txtDIniTrasp->text();
    t.OraPart = txtHIniTrasp->text();
    if (cmbVett1->currentIndex() >= 0)
        t.idVettore1 = cmbVett1->currentData().toInt();
    t.Vettore1 = cmbVett1->currentText();
    t.ACura = optMittente->isChecked()       ? QStringLiteral("M")
              : optDestinatario->isChecked() ? QStringLiteral("D")
              : optVettore->isChecked()      ? QStringLiteral("V")
                                             : QString();
    t.Porto = txtPorto->text();
    ImpostaTrasporto(m_record, t);
}

void frmEditFattAcc::DopoCliente(const DatiCliFor& c)
{
    const std::optional<qint32> vettore = VettoreDelCliente(Contesto::Corrente().Db(), c);
    modScelte::SelezionaInCombo(cmbVett1, vettore ? QVariant(*vettore) : QVariant());
}

void frmEditFattAcc::ConfermaDigitazione()
{
    frmEditFatture::ConfermaDigitazione();
    if (QApplication::focusWidget() == txtDestinazione)
        CercaDestinazione();
}

void frmEditFattAcc::Destinazione(qint32 id, const QString& nome)
{
    m_idDestinazione = id;
    txtDestinazione->setText(nome);
    m_testoDestinazione = nome;
}

void frmEditFattAcc::CercaDestinazione()
{
    if (QApplication::focusWidget() == cmdAbort)
        return;
    const bool cambiata = txtDestinazione->text() != m_testoDestinazione || m_destinazioneCambiata;
    // No address typed into an accompanying invoice: "---" is looked up as a name.
    switch (DopoDestinazione(false, txtDestinazione->text(), cambiata, IdCliFor() > 0)) {
    case regoledocumenti::Destinazione::Niente: return;
    case regoledocumenti::Destinazione::Cliente: Destinazione(IdCliFor(), txtCliente->text()); return;
    case regoledocumenti::Destinazione::InBolla:
    case regoledocumenti::Destinazione::Cerca: break;
    }
    const modScelte::CliForScelto scelto = modScelte::ScegliCliente(txtDestinazione->text(), true);
    if (!scelto) {
        m_destinazioneCambiata = true;
        m_idDestinazione = -1;
        txtDestinazione->setFocus();
        return;
    }
    m_destinazioneCambiata = false;
    Destinazione(scelto->IdClifor.toInt(), scelto->nomeAbituale);
}

void frmEditFattAcc::cmdNuovaDestinazione_Click()
{
    // The clients' add right, as the client's own "+".
    const std::optional<qint32> id = NuovaParte(false);
    if (!id)
        return;
    Destinazione(*id, modLetture::NomeCliFor(*id));
    m_destinazioneCambiata = true;
    DatiModificati = true;
    cmdRighe->setFocus();
}

void frmEditFattAcc::VettoriVisibili()
{
    lblVett1->show();
    cmbVett1->show();
}

void frmEditFattAcc::VettoriInvisibili()
{
    lblVett1->hide();
    cmbVett1->hide();
}

void frmEditFattAcc::DeselezionaTrasporto()
{
    m_trasporto->setExclusive(false);
    for (QRadioButton* o : {optMittente, optDestinatario, optVettore})
        o->setChecked(false);
    m_trasporto->setExclusive(true);
}

bool frmEditFattAcc::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (oggetto == txtDestinazione) {
        if (evento->type() == QEvent::FocusIn)
            m_testoDestinazione = txtDestinazione->text();
        else if (evento->type() == QEvent::FocusOut && !m_caricamento)
            CercaDestinazione();
    } else if (evento->type() == QEvent::KeyPress) {
        const auto* e = static_cast<QKeyEvent*>(evento);
        if ((oggetto == optMittente || oggetto == optDestinatario || oggetto == optVettore) && e->key() == Qt::Key_Delete
            && !(e->modifiers() & Qt::ShiftModifier)) {
            DeselezionaTrasporto();
            if (oggetto == optVettore)
                VettoriInvisibili();
            DatiModificati = true;
            return true;
        }
        if (oggetto == cmbVett1->lineEdit() && (e->key() == Qt::Key_Delete || e->key() == Qt::Key_Backspace)) {
            cmbVett1->setCurrentIndex(-1);
            cmbVett1->setEditText(QString());
            DatiModificati = true;
            return true;
        }
    }
    return frmEditFatture::eventFilter(oggetto, evento);
}
