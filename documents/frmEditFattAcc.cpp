/*
 * Extends the invoice window with the transport data of goods that travel with their invoice. The
 * base class builds its controls and bindings first, then the constructor adds the transport ones
 * and starts the window. Most transport fields pass between the controls and the record's
 * Trasporto section through m_trasporto, in MostraPropri and PrendiPropri. The start of transport
 * goes through the base's m_legami, because it needs the whole document. When another document is
 * loaded, VersoCaricamento and DalCaricamento carry the destination out and back around the base's
 * own work.
 */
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
#include "core/modDate.h"
#include "core/modLetture.h"
#include "core/modTesto.h"
#include "core/ui/CasellaRicerca.h"
#include "core/ui/Controlli.h"
#include "core/ui/DateGiornoUD.h"
#include "core/ui/FiltroCasella.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/TestoMaiuscolo.h"
#include "core/ui/modScelte.h"
#include "documents/ui/ModuloTestata.h"

REGISTRA_FINESTRA(frmEditFattAcc)

using namespace RegoleBolleOrdini;

// Uses the base constructor that does not call Avvia. The start has to wait until the transport
// controls and their bindings exist, and while a base constructor runs, virtual calls do not yet
// reach this class's overrides.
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
    // Six digits at most, 999999, so the toInt in LegaTrasporto cannot overflow a qint32.
    txtNColli->setMaxLength(6);
    txtPeso->setMaxLength(7);
    txtPorto = Casella(this, "txtPorto");
    txtDIniTrasp = Casella(this, "txtDIniTrasp", QStringLiteral("28/08/2088"));
    txtHIniTrasp = Casella(this, "txtHIniTrasp", QStringLiteral("88:88"));
    trasporto = new TrasportoACura(this,
                                   {"rgTrasporto", QStringLiteral("Trasp. a cura"), QStringLiteral("Mittente"),
                                    QStringLiteral("Destinatario"), QStringLiteral("Vettore"), QStringLiteral("Vettore 1")},
                                   [this] {
                                       // A change made while a record is being shown is not the
                                       // user's, so it must not mark the data changed.
                                       if (!m_caricamento)
                                           DatiModificati = true;
                                   });
    // These members point at the controls trasporto owns. They are not second copies, so whatever
    // trasporto does to them shows here too.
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
    // The lookup box uses the same check as eventFilter and ConfermaDigitazione, so a name gets
    // the same treatment whichever way it is confirmed.
    CasellaRicerca::Imposta(txtDestinazione, [this] { return CercaDestinazione(); });
    txtDestinazione->installEventFilter(this);

    // The lists' edit boxes are already followed by Segui, and filling a list can change its text.
    // The flag marks those changes as loading rather than typing.
    m_caricamento = true;
    modScelte::CaricaComboVettori(cmbVett1);
    modScelte::CaricaComboCausaliTrasporto(txtCausale);
    modScelte::CaricaComboAspettoBeni(txtAspBeni);
    m_caricamento = false;
    // Bindings come before Avvia, the same order the base class keeps between Lega and Avvia.
    LegaTrasporto();
    Avvia();
    resize(1000, 730);

    // What the accompanying invoice does not have; its own words.
    ModuloTestata::Nascondi(this, {frTipoDocumento, txtLetteraDopoNumeroFattura, txtAgente, chkUsaRitenutaAcconto, chkGestirePrezziTotali,
                                   txtABI, txtCAB, cmbComunicazioneIVA});
    ModuloTestata::Etichetta(this, txtCliente, QStringLiteral("Destinatario"));
    ModuloTestata::Etichetta(this, txtNumero, QStringLiteral("Fattura n."));
    cmdFattDocumenti->setText(QStringLiteral("D.d.t."));
    // On a stored invoice the "+" takes no keyboard focus, so Tab passes over it, but a click
    // still works.
    if (!Aggiunta())
        cmdNuovaDestinazione->setFocusPolicy(Qt::NoFocus);
}

QList<QWidget*> frmEditFattAcc::OrdineTab()
{
    // The transport data follow the client.
    const QList<QWidget*> ordine = frmEditFatture::OrdineTab();
    // In the base list cmdVariaCliente has index 5, so dopo is 6: the first six controls stay in
    // front, the transport ones follow, then the rest. If it were absent, indexOf would give -1
    // and the transport controls would come first.
    const qsizetype dopo = ordine.indexOf(cmdVariaCliente) + 1;
    return ordine.mid(0, dopo)
           + QList<QWidget*>{txtDestinazione, cmdNuovaDestinazione, txtCausale, txtAspBeni, txtNColli, txtPeso, txtPorto,
                             txtDIniTrasp, txtHIniTrasp, optMittente, optDestinatario, optVettore, cmbVett1}
           + ordine.mid(dopo);
}

// Binds to two different sets. Fields that live entirely in DatiTrasporto go into m_trasporto,
// while the start of transport goes into m_legami, whose functions receive the whole invoice.
void frmEditFattAcc::LegaTrasporto()
{
    using modDocumenti::DatiTrasporto;
    using V = Legami<DatiTrasporto>::Voce;
    Legami<DatiTrasporto>& l = m_trasporto;
    l.Aggiungi(V{txtDestinazione, QStringLiteral("idDestinazione"),
                 [this](const DatiTrasporto& t) {
                     // The box shows a name but the record holds an id. A missing id becomes -1,
                     // which shows an empty name without a database read.
                     const qint32 id = t.idDestinazione.value_or(-1);
                     m_destinazione->Imposta(id, id > 0 ? modLetture::NomeCliFor(Contesto::Corrente().Db(), id) : QString());
                 },
                 [this](DatiTrasporto& t) -> std::optional<QString> {
                     const qint32 id = m_destinazione->Id();
                     // An id of 0 or less means no destination chosen and is stored as empty, so
                     // -1 never reaches the record.
                     t.idDestinazione = id > 0 ? std::optional<qint32>(id) : std::nullopt;
                     return std::nullopt;
                 },
                 [] {}, [this] { return QVariant(txtDestinazione->text()); }});
    ModuloTestata::Testo(l, txtCausale, &DatiTrasporto::Causale, QStringLiteral("Causale"));
    ModuloTestata::Testo(l, txtAspBeni, &DatiTrasporto::AspBeni, QStringLiteral("AspBeni"));
    // Zero packages and an empty box are the same thing: 0 is shown blank, and a blank text read
    // with toInt gives 0 again.
    l.Valore<qint32>(
        txtNColli, &DatiTrasporto::NColli, QStringLiteral("NColli"), [](const qint32& n) { return n == 0 ? QString() : QString::number(n); },
        [](const QString& t) -> std::optional<qint32> { return t.toInt(); }, QString());
    // Digits only when typed; a weight read back is written as the rows write numbers.
    l.Valore<double>(
        txtPeso, &DatiTrasporto::Peso, QStringLiteral("Peso"),
        [](const double& p) { return p == 0 ? QString() : modRigheDocumento::TestoNumero(p); },
        [](const QString& t) -> std::optional<double> {
            // A blank weight is 0. A text that cannot be read as a number is also taken as 0, so
            // the exception does not leave the binding.
            try {
                return modTesto::StringaVuota(t) ? 0.0 : modRigheDocumento::DoubleRiga(t);
            } catch (const modTesto::ErroreValore&) {
                return 0.0;
            }
        },
        QString());
    l.Testo(txtPorto, &DatiTrasporto::Porto, QStringLiteral("Porto"));
    // Who carries, the carrier's id and its name are shown and taken as one entry. The value
    // reported joins the first and the last with a bar, so a change in either gives a different
    // value.
    l.Aggiungi(V{rgTrasporto, QStringLiteral("ACura"),
                 [this](const DatiTrasporto& t) { trasporto->Mostra(t.ACura, t.idVettore1, t.Vettore1); },
                 [this](DatiTrasporto& t) -> std::optional<QString> {
                     t.idVettore1 = trasporto->IdVettore();
                     t.Vettore1 = trasporto->Vettore();
                     t.ACura = trasporto->ACura();
                     return std::nullopt;
                 },
                 [] {}, [this] { return QVariant(trasporto->ACura() + u'|' + trasporto->Vettore()); }});
    // The start of transport keeps the text typed for the date check. Clearing for the next one
    // leaves it as it was.
    using modFatture::Fattura;
    m_legami.Aggiungi({txtDIniTrasp, QStringLiteral("DataPart"),
                       [this](const Fattura& f) {
                           if (f.Doc.Nuovo())
                               return;
                           const DatiTrasporto& t = f.Doc.Trasporto;
                           txtDIniTrasp->setText(t.DataPart.isValid() ? modDate::DataInTesto(t.DataPart) : QString());
                           txtHIniTrasp->setText(t.OraPart);
                       },
                       [this](Fattura& f) -> std::optional<QString> {
                           ImpostaInizioTrasporto(f.Doc, txtDIniTrasp->text(), txtHIniTrasp->text());
                           return std::nullopt;
                       },
                       [] {}, [this] { return QVariant(txtDIniTrasp->text() + u'|' + txtHIniTrasp->text()); }});
}

// The base shows the invoice section. The transport section is a separate part of the document
// with its own bindings, so it is shown here.
void frmEditFattAcc::MostraPropri()
{
    frmEditFatture::MostraPropri();
    m_trasporto.Mostra(Record().Doc.Trasporto);
}

// The counterpart of MostraPropri. Without the second step, what was typed in the transport boxes
// would not reach the record.
void frmEditFattAcc::PrendiPropri()
{
    frmEditFatture::PrendiPropri();
    m_trasporto.Prendi(m_record.Doc.Trasporto);
}

// Runs for a client picked by the user and also, through DalCaricamento, for one that came with a
// loaded document.
void frmEditFattAcc::DopoCliente(const Nominativo& c) { trasporto->ProponiVettore(c); }

void frmEditFattAcc::VersoCaricamento(CaricaDocumenti::DocumentoInCorso& doc)
{
    // The base fills doc from the record first. The destination is set afterwards from the id held
    // by the box, so this value is the one that stands.
    frmEditFatture::VersoCaricamento(doc);
    const qint32 id = m_destinazione->Id();
    doc.idDestinazione = id > 0 ? std::optional<qint32>(id) : std::nullopt;
}

void frmEditFattAcc::DalCaricamento(const CaricaDocumenti::DocumentoInCorso& doc)
{
    // Shown with the rest of the record.
    m_record.Doc.Trasporto.idDestinazione = doc.idDestinazione;
    // Read before the base call, which overwrites IdClifor. If the record had client 12 and the
    // loaded document also has 12, the carrier is left alone; with client 15 the usual carrier of
    // 15 is proposed.
    const std::optional<qint32> prima = Record().Doc.IdClifor;
    frmEditFatture::DalCaricamento(doc);
    // A client the loaded document brings is taken as a typed one: its usual carrier.
    if (doc.Cliente && Record().Doc.IdClifor != prima)
        DopoCliente(*doc.Cliente);
}

// With the cursor still in the destination box, eventFilter has seen no focus leaving it. This
// does the part that handles a box with nothing to look up.
void frmEditFattAcc::ConfermaDigitazione()
{
    frmEditFatture::ConfermaDigitazione();
    // A text typed there is looked up with the other lookup boxes.
    if (QApplication::focusWidget() == txtDestinazione && !CasellaRicerca::Di(txtDestinazione)->DaCercare())
        CercaDestinazione();
}

// The result is false only when Lascia answers Cerca and no id is held afterwards. The id is read
// after Lascia because that call may set it.
bool frmEditFattAcc::CercaDestinazione()
{
    // No address typed into an accompanying invoice: "---" is looked up as a name.
    return m_destinazione->Lascia(false, IdCliFor(), txtCliente->text()) != RegoleBolleOrdini::Destinazione::Cerca
           || m_destinazione->Id() > 0;
}

void frmEditFattAcc::cmdNuovaDestinazione_Click()
{
    // The clients' add right, as the client's own "+".
    const std::optional<qint32> id = NuovaParte(false);
    // No id means no new record was made, so the destination and the changed flag stay as they
    // were.
    if (!id)
        return;
    m_destinazione->Imposta(*id, modLetture::NomeCliFor(Contesto::Corrente().Db(), *id), true);
    DatiModificati = true;
    cmdRighe->setFocus();
}

// Leaving the destination box settles its content, except while a record is loading or when the
// focus goes to "Annulla", where a lookup would get in the way of closing. The event is not
// consumed: the base filter still receives it.
bool frmEditFattAcc::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (oggetto == txtDestinazione && modScelte::CasellaLasciata(evento) && !m_caricamento
        && QApplication::focusWidget() != cmdAbort) {
        // A text typed is looked up as OK would; one left as it was may take the client.
        if (CasellaRicerca::Di(txtDestinazione)->DaCercare())
            CasellaRicerca::Di(txtDestinazione)->Conferma();
        else
            CercaDestinazione();
    }
    return frmEditFatture::eventFilter(oggetto, evento);
}
