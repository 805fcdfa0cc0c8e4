/*
 * Edits the heading of a delivery note on top of the shared heading window, adding destination,
 * causal, goods, weight, carriage and notes. The constructor builds the controls, Lega ties them
 * to fields of the record, and Avvia then starts the base window; MostraPropri and PrendiPropri
 * carry values between record and controls through those ties. Prendi must read the weight before
 * the base takes the rest. Orders are loaded through Carica, which works on m_inCorso, and the
 * sources gathered there are handed over when ScriviRecord writes the note. While m_caricamento is
 * set, changes to the check boxes and the carriage frame do not mark the data as modified.
 */
#include "documents/frmEditBolle.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include "core/Contesto.h"
#include "core/StackParametri.h"
#include "core/modDate.h"
#include "core/modFileIni.h"
#include "core/modLetture.h"
#include "core/modNumeriDocumento.h"
#include "core/modOpzioni.h"
#include "core/modTastiera.h"
#include "core/modTesto.h"
#include "core/modUtenti.h"
#include "core/ui/CasellaRicerca.h"
#include "core/ui/Controlli.h"
#include "core/ui/FiltroCasella.h"
#include "core/ui/LimiteColonna.h"
#include "core/ui/Permessi.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/TestoMaiuscolo.h"
#include "core/ui/modArchivi.h"
#include "core/ui/modScelte.h"
#include "documents/RegoleBolleOrdini.h"
#include "documents/frmBollaDaOrdini.h"
#include "documents/ui/ModuloTestata.h"
#include "platform/ui/Modale.h"

REGISTRA_FINESTRA(frmEditBolle)

using namespace RegoleBolleOrdini;

namespace {

// The area cmdVariaDestinazione_Click asks permission for before it opens an address typed into
// the note.
constexpr int AreaClienti = 1;

}  // namespace

// The order of the steps matters: controls first, then signals, combo lists, Lega and at last
// Avvia. Avvia is called from here because a virtual call made while the base constructor runs
// would not reach this class's overrides, such as Nuovo or MostraPropri.
frmEditBolle::frmEditBolle(QWidget* genitore)
    : FinestraTestataDocumento(genitore, QStringLiteral("frmEditBolle"), DallaPila(TipoDocumento::Ddt))
{
    using ModuloTestata::Casella;
    txtLetteraDopoNumeroBolla = Casella(this, "txtLetteraDopoNumeroBolla", QStringLiteral("WW"));
    limitecolonna::Applica(txtLetteraDopoNumeroBolla, Colonne::TestataBolle::LetteraDopoNumero);
    TestoMaiuscolo(txtLetteraDopoNumeroBolla);
    txtDestinazione = Casella(this, "txtDestinazione");
    TestoMaiuscolo(txtDestinazione);
    cmdNuovaDestinazione = Controlli::Pulsante(this, "cmdNuovaDestinazione", QStringLiteral("+"));
    cmdVariaDestinazione = Controlli::Pulsante(this, "cmdVariaDestinazione", QStringLiteral("..."));
    txtCausale = ModuloTestata::Lista(this, "txtCausale");
    chkFatturareDDt = ModuloTestata::Spunta(this, "chkFatturareDDt", QStringLiteral("Fatturare questo d.d.t."));
    txtAspBeni = ModuloTestata::Lista(this, "txtAspBeni");
    txtPeso = Casella(this, "txtPeso", QStringLiteral("999.999,99"));
    // The filter judges one key at a time, so single keys that pass can still add up to a text
    // that is no number; Prendi checks the whole.
    filtrocasella::Applica(txtPeso, [](char16_t t, modTastiera::StatoCasella&) { return modTastiera::Decimale(t); });
    txtUMPeso = Casella(this, "txtUMPeso", QStringLiteral("WWWWW"));
    txtNColli = Casella(this, "txtNColli", QStringLiteral("999999"));
    filtrocasella::SoloCifre(txtNColli);
    // Six digits give at most 999999, well inside a qint32, so the toInt in Lega cannot overflow
    // on what is typed here.
    txtNColli->setMaxLength(6);
    txtDIniTrasp = Casella(this, "txtDIniTrasp", QStringLiteral("28/08/2088"));
    txtHIniTrasp = Casella(this, "txtHIniTrasp", QStringLiteral("88:88"));
    trasporto = new TrasportoACura(this,
                                   {"fraTrasporto", QStringLiteral("Trasporto a cura di"), QStringLiteral("&Mittente"),
                                    QStringLiteral("&Destinatario"), QStringLiteral("&Vettore"), QStringLiteral("Vettore")},
                                   [this] {
                                       // The frame also changes when a record is shown or a list
                                       // is filled, and such changes must not count as the user's.
                                       if (!m_caricamento)
                                           DatiModificati = true;
                                   });
    fraTrasporto = trasporto->riquadro;
    // A frame on a line of its own: the style's margins.
    fraTrasporto->layout()->unsetContentsMargins();
    optMittente = trasporto->optMittente;
    optDestinatario = trasporto->optDestinatario;
    optVettore = trasporto->optVettore;
    lblVett1 = trasporto->lblVett1;
    cmbVett1 = trasporto->cmbVett1;
    txtPorto = Casella(this, "txtPorto");
    txtNote1 = Casella(this, "txtNote1");
    txtNote2 = Casella(this, "txtNote2");
    chkStampaPrezzi = ModuloTestata::Spunta(this, "chkStampaPrezzi", QStringLiteral("Stampa prezzi"));
    cmdBollDocumenti = Controlli::Pulsante(this, "cmdBollDocumenti", QStringLiteral("Prev/Ord"));
    mnuCaricaDati = new QMenu(QStringLiteral("Carica dati"), this);
    mnuCaricaDati->setObjectName(QStringLiteral("mnuCaricaDati"));
    QAction* preventivo = mnuCaricaDati->addAction(QStringLiteral("Leggi un preventivo"));
    preventivo->setObjectName(QStringLiteral("mnuLeggiPreventivo"));
    mnuLeggiOrdine = mnuCaricaDati->addAction(QStringLiteral("Leggi un ordine cliente"));
    mnuLeggiOrdine->setObjectName(QStringLiteral("mnuLeggiOrdine"));
    mnuLeggiOrdiniCliente = mnuCaricaDati->addAction(QStringLiteral("Leggi gli ordini di un cliente"));
    mnuLeggiOrdiniCliente->setObjectName(QStringLiteral("mnuLeggiOrdiniCliente"));
    cmdBollDocumenti->setMenu(mnuCaricaDati);
    const char* nomi[7] = {"txtRagSoc1", "txtRagSoc2", "txtIndirizzo", "txtIndirizzo2", "txtCAP", "txtCitta", "txtProv"};
    // These boxes are in no layout and stay hidden: they hold the address typed into the note
    // between the record and frmDestinazioneMerce. Their order is the one of Caselle there and of
    // the two seven-line lists in Lega, so position 4 is the postcode in all of them.
    for (int i = 0; i < 7; ++i) {
        txtDestinazioneInBolla[i] = new QLineEdit(this);
        txtDestinazioneInBolla[i]->setObjectName(QLatin1String(nomi[i]));
        txtDestinazioneInBolla[i]->hide();
        Segui(txtDestinazioneInBolla[i]);
    }

    auto* destinazione = new QHBoxLayout;
    destinazione->addWidget(txtDestinazione, 1);
    destinazione->addWidget(cmdNuovaDestinazione);
    destinazione->addWidget(cmdVariaDestinazione);
    CampiPropri()->addRow(Controlli::Etichetta(this, QStringLiteral("Destinazione"), txtDestinazione), destinazione);
    auto* causale = new QHBoxLayout;
    causale->addWidget(txtCausale, 1);
    causale->addWidget(chkFatturareDDt);
    CampiPropri()->addRow(Controlli::Etichetta(this, QStringLiteral("Causale"), txtCausale), causale);
    auto* beni = new QHBoxLayout;
    beni->addWidget(txtAspBeni, 1);
    beni->addWidget(Controlli::Etichetta(this, QStringLiteral("Peso"), txtPeso));
    beni->addWidget(txtPeso);
    beni->addWidget(Controlli::Etichetta(this, QStringLiteral("UM peso"), txtUMPeso));
    beni->addWidget(txtUMPeso);
    beni->addWidget(Controlli::Etichetta(this, QStringLiteral("N. colli"), txtNColli));
    beni->addWidget(txtNColli);
    CampiPropri()->addRow(Controlli::Etichetta(this, QStringLiteral("Aspetto beni"), txtAspBeni), beni);
    auto* partenza = new QHBoxLayout;
    partenza->addWidget(txtDIniTrasp);
    partenza->addWidget(Controlli::Etichetta(this, QStringLiteral("ore"), txtHIniTrasp));
    partenza->addWidget(txtHIniTrasp);
    partenza->addWidget(fraTrasporto);
    partenza->addStretch();
    CampiPropri()->addRow(Controlli::Etichetta(this, QStringLiteral("Inizio trasp."), txtDIniTrasp), partenza);
    // The carrier shows and hides beside the carriage terms: the line above keeps its place.
    auto* porto = new QHBoxLayout;
    porto->addWidget(txtPorto, 1);
    porto->addWidget(lblVett1);
    porto->addWidget(cmbVett1, 1);
    CampiPropri()->addRow(Controlli::Etichetta(this, QStringLiteral("Porto"), txtPorto), porto);
    CampiPropri()->addRow(Controlli::Etichetta(this, QStringLiteral("Note"), txtNote1), txtNote1);
    CampiPropri()->addRow(QString(), txtNote2);
    auto* fondo = new QHBoxLayout;
    fondo->addWidget(chkStampaPrezzi);
    fondo->addStretch();
    fondo->addWidget(cmdBollDocumenti);
    CampiPropri()->addRow(QString(), fondo);

    // QComboBox::lineEdit is null for a combo that is not editable, so the three combos in this
    // list must stay editable for their typing to be followed.
    for (QLineEdit* t : {txtLetteraDopoNumeroBolla, txtDestinazione, txtPeso, txtUMPeso, txtNColli, txtDIniTrasp, txtHIniTrasp,
                         txtPorto, txtNote1, txtNote2, txtCausale->lineEdit(), txtAspBeni->lineEdit(), cmbVett1->lineEdit()})
        Segui(t);
    for (QCheckBox* c : {chkFatturareDDt, chkStampaPrezzi})
        connect(c, &QCheckBox::toggled, this, [this] {
            if (!m_caricamento)
                DatiModificati = true;
        });
    m_destinazione = new DestinazioneCliente(txtDestinazione, cmdAbort);
    CasellaRicerca::Imposta(txtDestinazione, [this] { return CercaDestinazione(); });
    // The filter serves two ends: leaving txtDestinazione starts its lookup, while entering one of
    // the other three selects its text. See eventFilter.
    for (QWidget* w : {static_cast<QWidget*>(txtDestinazione), static_cast<QWidget*>(txtNote1), static_cast<QWidget*>(txtNote2),
                       static_cast<QWidget*>(txtLetteraDopoNumeroBolla)})
        w->installEventFilter(this);
    // The activated signal comes from a choice by the user and not from setText or a change of
    // index in code, so showing a stored note does not recompute whether it is to be invoiced.
    connect(txtCausale, &QComboBox::activated, this, &frmEditBolle::txtCausale_Click);
    connect(cmdNuovaDestinazione, &QPushButton::clicked, this, &frmEditBolle::cmdNuovaDestinazione_Click);
    connect(cmdVariaDestinazione, &QPushButton::clicked, this, &frmEditBolle::cmdVariaDestinazione_Click);
    connect(preventivo, &QAction::triggered, this, &frmEditBolle::LeggiPreventivo);
    connect(mnuLeggiOrdine, &QAction::triggered, this, &frmEditBolle::LeggiOrdine);
    connect(mnuLeggiOrdiniCliente, &QAction::triggered, this, &frmEditBolle::LeggiOrdiniCliente);

    // Filling the lists can change the text of the combos, which would otherwise look like typing.
    // The flag is lowered again before the options are applied.
    m_caricamento = true;
    modScelte::CaricaComboVettori(cmbVett1);
    modScelte::CaricaComboCausaliTrasporto(txtCausale);
    modScelte::CaricaComboAspettoBeni(txtAspBeni);
    m_caricamento = false;
    const OpzioniDocumento& o = Contesto::Corrente().Opzioni.Bolle;
    // Hiding either control does not take it out of the bindings: its value still passes between
    // record and control, and DopoRighe still reads the state of chkStampaPrezzi.
    txtLetteraDopoNumeroBolla->setVisible(o.StampaLetteraDopoNumero);
    chkStampaPrezzi->setVisible(o.TipoModulo == 4);
    // A firm may call this document by another name; with none set, the caption given when the box
    // was made stays.
    const QString singolare = ImpostazioniTesto.NomeSostitutivoDDTSingolare;
    if (!modTesto::StringaVuota(singolare))
        chkFatturareDDt->setText(QStringLiteral("Fatturare ") + singolare.toLower());
    // Lega comes before Avvia because a control not yet bound would be skipped when the record is
    // shown.
    Lega();
    Avvia();
    ModuloTestata::Etichetta(this, txtNumero, QStringLiteral("D.d.T. numero"));
    ModuloTestata::Dopo(this, txtNumero, txtLetteraDopoNumeroBolla);
    ModuloTestata::NascondiImporti(this);
    // On an existing note the letter and the price choice are fixed, and nothing more can be
    // loaded from other documents. NoFocus takes the "+" button out of the tab order, but a click
    // still works.
    if (!Aggiunta()) {
        txtLetteraDopoNumeroBolla->setEnabled(false);
        cmdBollDocumenti->hide();
        cmdNuovaDestinazione->setFocusPolicy(Qt::NoFocus);
        chkStampaPrezzi->setEnabled(false);
    }
}

QString frmEditBolle::Plurale() const
{
    const QString plurale = ImpostazioniTesto.NomeSostitutivoDDTPlurale;
    return modTesto::StringaVuota(plurale) ? QStringLiteral("documenti di trasporto") : plurale.toLower();
}

QString frmEditBolle::Guida() const { return QStringLiteral("InsVarDdt.htm"); }

// The base fills the common part first, since the proposed start of transport is built on the date
// it puts in d.Data. The defaults from options and texts are then laid over it.
modDocumenti::Documento frmEditBolle::Nuovo()
{
    Contesto& ctx = Contesto::Corrente();
    modDocumenti::Documento d = FinestraTestataDocumento::Nuovo();
    const OpzioniDocumento& o = ctx.Opzioni.Bolle;
    if (o.StampaLetteraDopoNumero)
        d.LetteraDopoNumero = o.LetteraDopoNumero;
    d.Trasporto.Causale = ImpostazioniTesto.CausaleTrasportoDefault;
    d.Bolla.FatturareDDT = true;
    d.Trasporto.AspBeni = ImpostazioniTesto.AspettoBeniDefault;
    if (o.ProporreInizioTrasporto)
        ImpostaInizioTrasporto(d, modDate::DataInTesto(d.Data), OraProposta());
    d.Bolla.StampaPrezzi = o.StampaPrezzi;
    // A fresh m_inCorso drops the sources and client of an earlier note; without this,
    // ScriviRecord would pass on sources that have nothing to do with the new one.
    m_inCorso = CaricaDocumenti::DocumentoInCorso();
    m_inCorso.Tipo = TipoDocumento::Ddt;
    return d;
}

// Each full entry gives the control, the field name, then four functions: show the field, take it
// back, clear the control, and return its present value. Fields that need the whole document or
// touch several members go to m_legami; plain ones go to the groups for transport, note and
// remarks. The field names matter outside this method, since ControlloDi finds controls by them.
void frmEditBolle::Lega()
{
    using modDocumenti::Documento;
    using V = Legami<Documento>::Voce;
    m_legami.Aggiungi(V{txtLetteraDopoNumeroBolla, QStringLiteral("LetteraDopoNumero"),
                        [this](const Documento& d) { txtLetteraDopoNumeroBolla->setText(d.LetteraDopoNumero); },
                        [this](Documento& d) -> std::optional<QString> {
                            // Outer blanks are dropped on the way to the record, so " A" is stored
                            // as "A" and a box of blanks as an empty text.
                            d.LetteraDopoNumero = txtLetteraDopoNumeroBolla->text().trimmed();
                            return std::nullopt;
                        },
                        [this] { txtLetteraDopoNumeroBolla->clear(); }, [this] { return QVariant(txtLetteraDopoNumeroBolla->text()); }});
    // The destination: a client, or the address typed into the note.
    m_legami.Aggiungi(V{txtDestinazione, QStringLiteral("idDestinazione"),
                        [this](const Documento& d) {
                            // The flag is read first because the text and the enabled state below
                            // depend on it. With an address in the note the box shows the fixed
                            // wording and is disabled; otherwise id 25 shows the name of client
                            // 25, while a missing id becomes -1 and shows nothing.
                            m_inBolla = DestinazioneInBolla(d);
                            const qint32 id = d.Trasporto.idDestinazione.value_or(-1);
                            m_destinazione->Imposta(id, m_inBolla ? DestinazioneNellaBolla
                                                        : id > 0  ? modLetture::NomeCliFor(Contesto::Corrente().Db(), id)
                                                                  : QString());
                            txtDestinazione->setEnabled(!m_inBolla);
                            const IndirizzoDestinazione a = IndirizzoDi(d);
                            const QString righe[7] = {a.RagioneSociale1, a.RagioneSociale2, a.Indirizzo, a.Indirizzo2,
                                                      a.Cap,             a.Citta,           a.Provincia};
                            // The seven hidden boxes are filled in either case, so no address of a
                            // record shown earlier is left in them for the next take.
                            for (int i = 0; i < 7; ++i)
                                txtDestinazioneInBolla[i]->setText(righe[i]);
                        },
                        [this](Documento& d) -> std::optional<QString> {
                            const auto t = [this](int i) { return txtDestinazioneInBolla[i]->text(); };
                            // Id, flag and address are all passed on, and ImpostaDestinazione
                            // settles what the record stores. The braces follow the order of the
                            // hidden boxes, so swapping two of them swaps two lines of the
                            // address.
                            ImpostaDestinazione(d, m_destinazione->Id(), m_inBolla, {t(0), t(1), t(2), t(3), t(4), t(5), t(6)});
                            return std::nullopt;
                        },
                        [] {}, [this] { return QVariant(txtDestinazione->text()); }});
    m_legami.Aggiungi(V{txtDIniTrasp, QStringLiteral("DataPart"),
                        [this](const Documento& d) {
                            const DatiTrasporto& t = d.Trasporto;
                            txtDIniTrasp->setText(t.DataPart.isValid() ? modDate::DataInTesto(t.DataPart) : QString());
                            txtHIniTrasp->setText(t.OraPart);
                        },
                        [this](Documento& d) -> std::optional<QString> {
                            // Day and hour are taken together under the one name DataPart. The
                            // value below joins them with a bar, so a change in either shows: no
                            // date and the hour 08:30 give "|08:30".
                            ImpostaInizioTrasporto(d, txtDIniTrasp->text(), txtHIniTrasp->text());
                            return std::nullopt;
                        },
                        [] {}, [this] { return QVariant(txtDIniTrasp->text() + u'|' + txtHIniTrasp->text()); }});
    m_legami.Aggiungi(V{trasporto->riquadro, QStringLiteral("ACura"),
                        [this](const Documento& d) { trasporto->Mostra(d.Trasporto.ACura, d.Trasporto.idVettore1, d.Trasporto.Vettore1); },
                        [this](Documento& d) -> std::optional<QString> {
                            DatiTrasporto& t = d.Trasporto;
                            t.idVettore1 = trasporto->IdVettore();
                            t.Vettore1 = trasporto->Vettore();
                            // None chosen is stored as an empty text.
                            const QString aCura = trasporto->ACura();
                            // QStringLiteral("") is empty but not null, whereas a default QString
                            // is null. The replacement keeps a null text from reaching the field.
                            t.ACura = aCura.isEmpty() ? QStringLiteral("") : aCura;
                            return std::nullopt;
                        },
                        [] {}, [this] { return QVariant(trasporto->ACura() + u'|' + trasporto->Vettore()); }});
    // Kept as stored once the note exists; shown as the option says when it has none.
    m_legami.Aggiungi(V{chkStampaPrezzi, QStringLiteral("StampaPrezzi"),
                        [this](const Documento& d) {
                            chkStampaPrezzi->setChecked(d.Bolla.StampaPrezzi.value_or(Contesto::Corrente().Opzioni.Bolle.StampaPrezzi));
                        },
                        [this](Documento& d) -> std::optional<QString> {
                            // When an existing note is varied the box is not taken. If the note
                            // has no stored value and the option says yes, the box appears ticked,
                            // yet the record still has none.
                            if (Aggiunta())
                                d.Bolla.StampaPrezzi = chkStampaPrezzi->isChecked();
                            return std::nullopt;
                        },
                        [this] { chkStampaPrezzi->setChecked(false); }, [this] { return QVariant(chkStampaPrezzi->isChecked()); }});

    ModuloTestata::Testo(m_trasporto, txtCausale, &DatiTrasporto::Causale, QStringLiteral("Causale"));
    // The weight is read by Prendi, which refuses a text that is no number.
    m_trasporto.Aggiungi({txtPeso, QStringLiteral("Peso"),
                          [this](const DatiTrasporto& t) { txtPeso->setText(t.Peso == 0 ? QString() : modRigheDocumento::TestoNumero(t.Peso)); },
                          [this](DatiTrasporto& t) -> std::optional<QString> {
                              // The box is not read here: m_peso holds what Prendi last parsed, so
                              // this step gives the right weight only when Prendi has run just
                              // before it.
                              t.Peso = m_peso;
                              return std::nullopt;
                          },
                          [this] { txtPeso->clear(); }, [this] { return QVariant(txtPeso->text()); }});
    // Zero and an empty box stand for each other: 0 packages shows nothing, and toInt returns 0
    // for an empty text. So 12 is shown as "12" and comes back as 12.
    m_trasporto.Valore<qint32>(
        txtNColli, &DatiTrasporto::NColli, QStringLiteral("NColli"),
        [](const qint32& n) { return n == 0 ? QString() : QString::number(n); },
        [](const QString& t) -> std::optional<qint32> { return t.toInt(); }, QString());
    ModuloTestata::Testo(m_trasporto, txtAspBeni, &DatiTrasporto::AspBeni, QStringLiteral("AspBeni"));
    m_trasporto.Testo(txtPorto, &DatiTrasporto::Porto, QStringLiteral("Porto"));
    m_bolla.Spunta(chkFatturareDDt, &modDocumenti::DatiBolla::FatturareDDT, QStringLiteral("FatturareDDT"));
    m_bolla.Testo(txtUMPeso, &modDocumenti::DatiBolla::UMPeso, QStringLiteral("UMPeso"));
    m_note.Testo(txtNote1, &modDocumenti::NoteDocumento::Note1, QStringLiteral("Note1"));
    m_note.Testo(txtNote2, &modDocumenti::NoteDocumento::Note2, QStringLiteral("Note2"));
}

// Shows the record through the four groups Lega has filled. A field bound in none of them has to
// be shown by the base window.
void frmEditBolle::MostraPropri()
{
    const modDocumenti::Documento& d = Record();
    m_legami.Mostra(d);
    m_trasporto.Mostra(d.Trasporto);
    m_bolla.Mostra(d.Bolla);
    m_note.Mostra(d.Note);
}

// Both m_legami and m_trasporto write into d.Trasporto. Keep each field in one group: if it were
// in both, the value of the later one would win.
void frmEditBolle::PrendiPropri()
{
    modDocumenti::Documento& d = m_record;
    m_legami.Prendi(d);
    m_trasporto.Prendi(d.Trasporto);
    m_bolla.Prendi(d.Bolla);
    m_note.Prendi(d.Note);
}

// An empty box counts as weight 0. If the text cannot be read, the method returns the refusal
// before the base has taken anything, and m_peso keeps its former value because the assignment
// never happens. The name "Peso" in the refusal is the one ControlloDi turns back into the box.
Esiti frmEditBolle::Prendi()
{
    // A weight the decimal keys let through that is still no number is refused here.
    Esiti e;
    try {
        m_peso = modTesto::StringaVuota(txtPeso->text()) ? 0.0 : modRigheDocumento::DoubleRiga(txtPeso->text());
    } catch (const modTesto::ErroreValore&) {
        e.Rifiuta(QStringLiteral("Peso non corretto"), QStringLiteral("Peso"));
        return e;
    }
    return FinestraTestataDocumento::Prendi();
}

// Runs for a client brought by a loaded document too, as Carica calls it when the client has
// changed.
void frmEditBolle::DopoCliente(const Nominativo& c) { trasporto->ProponiVettore(c); }

// With price printing ticked, the first remark is replaced by a line of totals worked out from the
// record and the VAT rates in the archive, so a text already in txtNote1 is lost. Without the tick
// the remark is left alone.
QWidget* frmEditBolle::DopoRighe()
{
    if (chkStampaPrezzi->isChecked())
        txtNote1->setText(RigaTotali(Record(), modImportiRiga::AliquoteDaArchivio(Contesto::Corrente().Db())));
    return txtCausale;
}

// The result of SegnaSorgenti goes into Scrivi together with the note, so the documents it was
// loaded from are dealt with by the same write. The sources are those m_inCorso has gathered since
// Nuovo emptied it.
modDocumenti::DocumentoScritto frmEditBolle::ScriviRecord(modErroriCondivisione::Scrittura& s, Contesto& ctx)
{
    return std::as_const(m_record).Scrivi(s, ctx, DocumentiSorgente::SegnaSorgenti(m_record, m_inCorso.Sorgenti));
}

// Turns a field name into the control that holds it. The names must match those used in Lega and
// Prendi. A destination written in the note has its box disabled and gives null, as there is
// nowhere to put the cursor; other names are left to the base.
QWidget* frmEditBolle::ControlloDi(const QString& campo)
{
    if (campo == QLatin1String("idDestinazione"))
        return txtDestinazione->isEnabled() ? txtDestinazione : nullptr;
    if (campo == QLatin1String("DataPart"))
        return txtDIniTrasp;
    if (campo == QLatin1String("Peso"))
        return txtPeso;
    return FinestraTestataDocumento::ControlloDi(campo);
}

void frmEditBolle::ConfermaDigitazione()
{
    FinestraTestataDocumento::ConfermaDigitazione();
    // A text typed there is looked up with the other lookup boxes.
    if (QApplication::focusWidget() == txtDestinazione && !CasellaRicerca::Di(txtDestinazione)->DaCercare())
        CercaDestinazione();
}

// Lascia decides from the mode, the client and the box what the text means. If a search is called
// for, the result tells whether a destination with a positive id is set; the other outcomes count
// as settled and return true.
bool frmEditBolle::CercaDestinazione()
{
    const RegoleBolleOrdini::Destinazione d = m_destinazione->Lascia(Aggiunta(), IdCliFor(), txtCliente->text());
    if (d == RegoleBolleOrdini::Destinazione::Cerca)
        return m_destinazione->Id() > 0;
    // "---" while adding: the address is typed into the note.
    if (d == RegoleBolleOrdini::Destinazione::InBolla) {
        // Flag and wording are set before the box is disabled: disabling a box that has the focus
        // moves the focus away, and eventFilter can then come back here. The address dialog opens
        // last, with everything already in place.
        m_inBolla = true;
        m_destinazione->Imposta(IdCliFor(), DestinazioneNellaBolla);
        txtDestinazione->setEnabled(false);
        ApriDestinazioneMerce();
    }
    return true;
}

// OK in the dialog changes the hidden boxes and not the record. The address reaches the record at
// the next take, through the destination entry of Lega.
void frmEditBolle::ApriDestinazioneMerce()
{
    frmDestinazioneMerce f(txtDestinazioneInBolla, this);
    Modale::Mostra(&f);
}

void frmEditBolle::cmdNuovaDestinazione_Click()
{
    // No id means that no new destination came out of it, and the present one stays. With an id,
    // its name is read from the archive and the cursor moves on to the rows.
    const std::optional<qint32> id = NuovaParte(false);
    if (!id)
        return;
    m_destinazione->Imposta(*id, modLetture::NomeCliFor(Contesto::Corrente().Db(), *id), true);
    cmdRighe->setFocus();
}

// Follows the kind of destination: an address held in the note opens the seven-line dialog, a
// client opens its own record. In the second case the id stays the same, so only the shown name is
// renewed, and no name returned leaves it as it was.
void frmEditBolle::cmdVariaDestinazione_Click()
{
    if (m_inBolla) {
        // The clients' right guards the address too, as the button's own register.
        if (!permessi::VerificaPermesso(Contesto::Corrente(), AreaClienti, 3))
            return;
        ApriDestinazioneMerce();
        DatiModificati = true;
        return;
    }
    if (const std::optional<QString> nome = VariaParte(m_destinazione->Id(), false))
        m_destinazione->Rinomina(*nome);
}

// The chosen estimate adds to the same list of sources that Carica's loaders use, but the reading
// itself is done by the base and does not go through Carica.
void frmEditBolle::LeggiPreventivo()
{
    if (LeggiPreventivoScelto(m_inCorso.Sorgenti) && txtDestinazione->isEnabled())
        txtDestinazione->setFocus();
}

// Runs a loader on a working copy of the note and takes back three things: rows, client and added
// client notes. If the loader returns false, none of them is copied and the controls are not
// redrawn. Sorgenti is not emptied here, so sources from an earlier load stay unless the loader
// itself changes them.
bool frmEditBolle::Carica(const std::function<bool(CaricaDocumenti::DocumentoInCorso&)>& caricatore)
{
    // What was typed so far stays: the record takes the controls first.
    Prendi();
    const modDocumenti::Documento& d = m_record;
    m_inCorso.Tipo = TipoDocumento::Ddt;
    m_inCorso.Aggiunta = Aggiunta();
    m_inCorso.PrezziIVACompresa = d.PrezziUnitariIVACompresa;
    m_inCorso.Moneta = Codici::Codice(d.Moneta);
    // Cleared first, so a note without a client does not reach the loader with the client of the
    // load before.
    m_inCorso.Cliente.reset();
    if (d.IdClifor)
        m_inCorso.Cliente = modLetture::LeggiCliFor(Contesto::Corrente(), *d.IdClifor);
    m_inCorso.Voci = d.Voci;
    m_inCorso.NoteClienteAggiunte = NoteAggiunte();
    // Kept aside because m_record.IdClifor is overwritten below, and the test for a new client
    // needs the old one. From none to client 12 proposes a carrier; from 12 to 12 leaves the
    // carrier as it is.
    const std::optional<qint32> prima = d.IdClifor;
    if (!caricatore(m_inCorso))
        return false;
    m_record.Voci = m_inCorso.Voci;
    m_record.IdClifor = m_inCorso.Cliente ? std::optional<qint32>(m_inCorso.Cliente->idCliFor) : std::nullopt;
    NoteAggiunte() = m_inCorso.NoteClienteAggiunte;
    // The redraw comes before DopoCliente: the carrier is proposed on the controls, and showing
    // the record afterwards would put back the one stored in it.
    MostraRecord();
    // A client the loaded document brings is taken as a typed one: its usual carrier.
    if (m_inCorso.Cliente && m_record.IdClifor != prima)
        DopoCliente(*m_inCorso.Cliente);
    DatiModificati = true;
    return true;
}

void frmEditBolle::LeggiOrdine()
{
    if (!Aggiunta())
        return;
    // The cursor goes to the destination after a successful load, unless the address is in the
    // note and its box disabled.
    const bool letto = Carica([this](CaricaDocumenti::DocumentoInCorso& bolla) { return frmBollaDaOrdini::LeggiUnOrdine(this, bolla); });
    if (letto && txtDestinazione->isEnabled())
        txtDestinazione->setFocus();
}

void frmEditBolle::LeggiOrdiniCliente()
{
    if (!Aggiunta())
        return;
    // Offered once: the client's open orders are all read by then.
    if (Carica([this](CaricaDocumenti::DocumentoInCorso& bolla) { return frmBollaDaOrdini::LeggiOrdiniCliente(this, bolla); }))
        mnuLeggiOrdiniCliente->setEnabled(false);
}

// Entry i of FatturareDdtCausali belongs to row i of the combo, so the two must keep the same
// order. An index of -1 or past the end leaves the tick alone: with three entries, row 3 changes
// nothing.
void frmEditBolle::txtCausale_Click(int indice)
{
    if (indice >= 0 && indice < FatturareDdtCausali.size())
        chkFatturareDDt->setChecked(FatturareDaCausale(FatturareDdtCausali.at(indice)));
}

bool frmEditBolle::eventFilter(QObject* oggetto, QEvent* evento)
{
    // Moving to the cancel button is left out, so giving up does not start a lookup or open the
    // address dialog.
    if (oggetto == txtDestinazione && modScelte::CasellaLasciata(evento) && QApplication::focusWidget() != cmdAbort) {
        // A text typed is looked up as OK would; one left as it was may take the client.
        if (CasellaRicerca::Di(txtDestinazione)->DaCercare())
            CasellaRicerca::Di(txtDestinazione)->Conferma();
        else
            CercaDestinazione();
    } else if ((oggetto == txtNote1 || oggetto == txtNote2 || oggetto == txtLetteraDopoNumeroBolla) && evento->type() == QEvent::FocusIn)
        QMetaObject::invokeMethod(static_cast<QLineEdit*>(oggetto), &QLineEdit::selectAll, Qt::QueuedConnection);
    // No event is swallowed here: each goes on to the base, whichever branch was taken above.
    return FinestraTestataDocumento::eventFilter(oggetto, evento);
}
