/*
 * Edits one VAT registration held in m_record: header boxes, VAT rows, journal rows and due dates
 * are shown from it and taken back into it. Costruisci makes the controls and ends with Lega,
 * which ties each header box to a field; Carica then attaches the grids and starts or opens a
 * registration, so the two run in that order. While the user types, VAT rows give the document
 * total, and the total gives the due dates and the journal, the boxes being copied into the record
 * by PrendiTestata on the way. m_inCaricamento marks values set by the window itself, and other
 * flags tell the program's proposals from the user's own entries.
 */
#include "accounting/frmEditPrimanota.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "accounting/ValoriDb.h"
#include "accounting/frmEditMovimentiPrimanota.h"
#include "accounting/ui/GriglieRegistrazione.h"
#include "core/Codici.h"
#include "core/Contesto.h"
#include "core/StackParametri.h"
#include "core/modDatabase.h"
#include "core/modDate.h"
#include "core/Contatori.h"
#include "core/modErroriCondivisione.h"
#include "core/modImporti.h"
#include "core/modLetture.h"
#include "core/modMessaggi.h"
#include "core/modTastiera.h"
#include "core/modTesto.h"
#include "core/modUtenti.h"
#include "core/ui/CasellaRicerca.h"
#include "core/ui/Clessidra.h"
#include "core/ui/Controlli.h"
#include "core/ui/DateGiornoUD.h"
#include "core/ui/FiltroCasella.h"
#include "core/ui/Permessi.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modArchivi.h"
#include "core/ui/modFinestre.h"
#include "core/ui/modScelte.h"
#include "platform/Database.h"
#include "platform/ui/Modale.h"

REGISTRA_FINESTRA(frmEditPrimanota)

using contabilita::Moneta;

namespace {

// Sample text that sets the width of the two amount boxes; it is no limit, and no typed amount is
// compared with it.
const QString ImportoMassimo = QStringLiteral("999.999.999.999,99");

// Used both to show an amount and, when the document total is taken back, to rebuild the text that
// was shown and see whether the user changed it. The two uses must keep the same format and
// currency, or an untouched total would count as typed.
QString TestoImporto(const Importo& i, Moneta m) { return modImporti::FormattaImportoNoZero(i, contabilita::CodiceMoneta(m)); }

// Keeps a missing date apart from a mistyped one: blank text gives no value, while text that
// cannot be converted gives a value holding an invalid QDate. Folding the two together would make
// a typing error look like an empty box.
std::optional<QDate> DataDa(const QString& testo)
{
    if (testo.trimmed().isEmpty())
        return std::nullopt;
    return modDate::ConvertiData(testo).value_or(QDate());
}

}  // namespace

std::optional<RegistrazioneIVA> frmEditPrimanota::Leggi(const Chiave& id)
{
    // Warnings are gathered here and shown later by Mostra, once the boxes are filled. The list is
    // cleared first so that a second reading does not repeat the warnings of the one before.
    m_avvisiLettura.clear();
    return RegistrazioneIVA::Leggi(Contesto::Corrente(), id, &m_avvisiLettura);
}

// The action reaches the base class in the initialiser list, before the body pops the id, so a
// caller pushes the id first and the action last.
frmEditPrimanota::frmEditPrimanota(QWidget* genitore)
    : FinestraRecord(genitore, QStringLiteral("frmEditPrimanota"), AzioneDallaPila(), RegistrazioneIVA(),
                     Nomi{"cmdOk", "cmdAbort", "cmdHelp"})
{
    // Only the two edit actions have an id on the stack. Popping for an added registration would
    // take a value that belongs to someone else, so there the id stays -1.
    qint32 id = -1;
    if (CurAz == modArchivi::AzModificaEsterna || CurAz == modArchivi::AzModifica)
        id = StackParametri::Pop().toInt();
    // Set before Costruisci, which uses cmdOk as the last stop of the tab order.
    cmdOk = cmdOK;
    Costruisci();
    // Needs the controls and bindings made by Costruisci, since it fills the lists and shows the
    // record through them.
    Carica(id);
}

// Qt would delete the child grids only in the QWidget destructor, after this class's members are
// gone. Deleting a child here also takes it off its parent's list, so it is not deleted twice. A
// new grid that reads m_record belongs in this list as well.
frmEditPrimanota::~frmEditPrimanota()
{
    // The grids read the registration, which goes before the window's children.
    for (griglie::GrigliaRegistrazione* g : {grdIVA, grdConti, grdScadenze})
        delete g;
}

void frmEditPrimanota::Costruisci()
{
    setWindowTitle(QStringLiteral("Registrazioni I.V.A."));
    modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("InsVarRegistrazioniConIva.htm"));
    // An empty sample leaves the width free, as for the description, which takes the stretch of
    // its row instead.
    const auto casella = [this](const char* nome, const QString& campione) {
        auto* c = new QLineEdit(this);
        c->setObjectName(QLatin1String(nome));
        if (!campione.isEmpty())
            Controlli::LarghezzaPer(c, campione);
        return c;
    };
    // The inner text box gets a name of its own, "txtDataReg" giving "txtDataRegTesto". It is the
    // inner box that takes the focus, so the tab order, the event filter and ControlloDi work with
    // it and not with the outer control.
    const auto data = [this](const char* nome) {
        auto* d = new DateGiornoUD(this);
        d->setObjectName(QLatin1String(nome));
        d->txtData()->setObjectName(QLatin1String(nome) + QStringLiteral("Testo"));
        Controlli::LarghezzaPer(d->txtData(), QStringLiteral("28/08/2088"));
        return d;
    };
    const auto lista = [this](const char* nome) {
        auto* l = new QComboBox(this);
        l->setObjectName(QLatin1String(nome));
        return l;
    };
    const auto spunta = [this](const char* nome, const QString& testo) {
        auto* c = new QCheckBox(testo, this);
        c->setObjectName(QLatin1String(nome));
        return c;
    };
    const auto griglia = [this](const char* nome) {
        auto* g = new griglie::GrigliaRegistrazione(this);
        g->setObjectName(QLatin1String(nome));
        return g;
    };
    txtDataReg = data("txtDataReg");
    txtNDoc = casella("txtNDoc", QStringLiteral("WWWWWWWWWWWW"));
    txtDataDoc = data("txtDataDoc");
    lblCliFor = new QLabel(QStringLiteral("Fornitore"), this);
    lblCliFor->setObjectName(QStringLiteral("lblCliFor"));
    txtCliFor = casella("txtCliFor", QStringLiteral("WWWWWWWWWWWWWWWWWWWW"));
    CasellaRicerca::Imposta(txtCliFor, [this] { return CercaCliFor(); });
    cmdNuovoCliFor = Controlli::Pulsante(this, "cmdNuovoCliFor", QStringLiteral("+"));
    txtTotDocumento = casella("txtTotDocumento", ImportoMassimo);
    txtTotDocumento->setAlignment(Qt::AlignRight);
    cmbModelli = lista("cmbModelli");
    cmbModelli->setMinimumContentsLength(24);
    cmbCondPag = lista("cmbCondPag");
    cmbCondPag->setMinimumContentsLength(20);
    txtNRegistroIVA = casella("txtNRegistroIVA", QStringLiteral("99999"));
    txtProgrIVA = casella("txtProgrIVA", QStringLiteral("9999999999"));
    frIVA = new QGroupBox(QStringLiteral("I.V.A."), this);
    frIVA->setObjectName(QStringLiteral("frIVA"));
    // The options are children of frIVA, which makes them exclude one another, lets one setEnabled
    // on the box disable them together, and lets eventFilter recognise a focus that has landed
    // among them.
    const auto opzione = [this](const char* nome, const QString& testo, const QString& suggerimento) {
        auto* o = new QRadioButton(testo, frIVA);
        o->setObjectName(QLatin1String(nome));
        o->setToolTip(suggerimento);
        return o;
    };
    optAcquisti = opzione("optAcquisti", QStringLiteral("Acq."), QStringLiteral("Registro I.V.A. acquisti"));
    optVendite = opzione("optVendite", QStringLiteral("Vend."), QStringLiteral("Registro I.V.A. vendite"));
    optCorrispScorporo = opzione("optCorrispScorporo", QStringLiteral("Corrisp."), QStringLiteral("Corrispettivi scorporo"));
    optAcquisti->setChecked(true);
    chkScadenze = spunta("chkScadenze", QStringLiteral("Scadenze pag./inc."));
    chkNotaAccredito = spunta("chkNotaAccredito", QStringLiteral("Nota accredito"));
    chkNotaAccreditoAnniPrecedenti = spunta("chkNotaAccreditoAnniPrecedenti", QStringLiteral("Anni prec."));
    cmbComunicazioneIVA = lista("cmbComunicazioneIVA");
    // The positions matter: Lega ties 0, 1 and 2 to the stored values 1, 3 and 5. An item added or
    // moved here needs the same change there.
    cmbComunicazioneIVA->addItems({QStringLiteral("Inviare"), QStringLiteral("Non inviare"),
                                   QStringLiteral("Inviare come documento riepilogativo")});
    cmbNoleggioLeasing = lista("cmbNoleggioLeasing");
    // The empty item must stay first and the others in this order, since Lega works out the stored
    // letter from the position.
    cmbNoleggioLeasing->addItems({QString(), QStringLiteral("Autovettura"), QStringLiteral("Caravan"), QStringLiteral("Altri veicoli"),
                                  QStringLiteral("Unità da diporto"), QStringLiteral("Aeromobili")});
    txtImpNonSoggRitenuta = casella("txtImpNonSoggRitenuta", ImportoMassimo);
    txtImpNonSoggRitenuta->setAlignment(Qt::AlignRight);
    txtDescrizione = casella("txtDescrizione", QString());
    grdIVA = griglia("grdIVA");
    grdConti = griglia("grdConti");
    grdScadenze = griglia("grdScadenze");
    cmdMovimenti = Controlli::Pulsante(this, "cmdMovimenti", QStringLiteral("Incassi/Pagamenti"));

    // Layout: header fields in three rows, then VAT rows beside the due dates, the journal
    // rows with their totals, and the buttons.
    auto* tipo = new QHBoxLayout(frIVA);
    tipo->setContentsMargins(6, 2, 6, 2);
    tipo->addWidget(optAcquisti);
    tipo->addWidget(optVendite);
    tipo->addWidget(optCorrispScorporo);
    const auto et = [this](const QString& testo, QWidget* amico) { return Controlli::Etichetta(this, testo, amico); };
    auto* riga1 = new QHBoxLayout;
    riga1->addWidget(et(QStringLiteral("Modello"), cmbModelli));
    riga1->addWidget(cmbModelli);
    riga1->addWidget(frIVA);
    auto* lblNRegistroIVA = et(QStringLiteral("Numero registro I.V.A."), txtNRegistroIVA);
    // AggiornaVisibilita looks this label up by its object name, as it does lblNDoc, lblDataDoc,
    // lblCondPag and lblImpNonSoggRitenuta. The names must be spelled the same in both places.
    lblNRegistroIVA->setObjectName(QStringLiteral("lblNRegistroIVA"));
    riga1->addWidget(lblNRegistroIVA);
    riga1->addWidget(txtNRegistroIVA);
    riga1->addWidget(et(QStringLiteral("Progressivo I.V.A."), txtProgrIVA));
    riga1->addWidget(txtProgrIVA);
    riga1->addStretch();
    auto* riga2 = new QHBoxLayout;
    riga2->addWidget(et(QStringLiteral("Data registrazione"), txtDataReg));
    riga2->addWidget(txtDataReg);
    auto* lblNDoc = et(QStringLiteral("Documento n."), txtNDoc);
    lblNDoc->setObjectName(QStringLiteral("lblNDoc"));
    riga2->addWidget(lblNDoc);
    riga2->addWidget(txtNDoc);
    auto* lblDataDoc = et(QStringLiteral("del"), txtDataDoc);
    lblDataDoc->setObjectName(QStringLiteral("lblDataDoc"));
    riga2->addWidget(lblDataDoc);
    riga2->addWidget(txtDataDoc);
    lblCliFor->setBuddy(txtCliFor);
    riga2->addWidget(lblCliFor);
    riga2->addWidget(txtCliFor, 1);
    riga2->addWidget(cmdNuovoCliFor);
    auto* riga3 = new QHBoxLayout;
    riga3->addWidget(et(QStringLiteral("Totale documento"), txtTotDocumento));
    riga3->addWidget(txtTotDocumento);
    riga3->addWidget(chkScadenze);
    riga3->addWidget(chkNotaAccredito);
    riga3->addWidget(chkNotaAccreditoAnniPrecedenti);
    auto* lblCondPag = et(QStringLiteral("Cond. pag."), cmbCondPag);
    lblCondPag->setObjectName(QStringLiteral("lblCondPag"));
    riga3->addWidget(lblCondPag);
    riga3->addWidget(cmbCondPag);
    riga3->addStretch();
    auto* riga4 = new QHBoxLayout;
    riga4->addWidget(et(QStringLiteral("Comunicazione operazioni I.V.A."), cmbComunicazioneIVA));
    riga4->addWidget(cmbComunicazioneIVA);
    riga4->addWidget(et(QStringLiteral("Noleggio/Leasing"), cmbNoleggioLeasing));
    riga4->addWidget(cmbNoleggioLeasing);
    auto* lblRitenuta = et(QStringLiteral("Importo non sogg. ritenuta"), txtImpNonSoggRitenuta);
    lblRitenuta->setObjectName(QStringLiteral("lblImpNonSoggRitenuta"));
    riga4->addWidget(lblRitenuta);
    riga4->addWidget(txtImpNonSoggRitenuta);
    riga4->addStretch();
    auto* riga5 = new QHBoxLayout;
    riga5->addWidget(et(QStringLiteral("Descrizione"), txtDescrizione));
    riga5->addWidget(txtDescrizione, 1);
    auto* scadenze = new QVBoxLayout;
    scadenze->addWidget(grdScadenze, 1);
    scadenze->addWidget(cmdMovimenti, 0, Qt::AlignRight);
    auto* centro = new QHBoxLayout;
    centro->addWidget(grdIVA, 3);
    centro->addLayout(scadenze, 2);
    QHBoxLayout* totali = griglie::RigaTotali(this, txtTotDare, txtTotAvere, txtDifferenza);
    QHBoxLayout* pulsanti = RigaPulsanti();
    auto* principale = new QVBoxLayout(this);
    // The casts give the braced list a single element type, which the loop needs to deduce it from
    // different layout classes.
    for (QLayout* l : {static_cast<QLayout*>(riga1), static_cast<QLayout*>(riga2), static_cast<QLayout*>(riga3),
                       static_cast<QLayout*>(riga4), static_cast<QLayout*>(riga5)})
        principale->addLayout(l);
    principale->addLayout(centro, 2);
    principale->addWidget(grdConti, 3);
    principale->addLayout(totali);
    principale->addLayout(pulsanti);
    grdIVA->setMinimumHeight(110);
    grdScadenze->setMinimumHeight(80);
    grdConti->setMinimumHeight(150);

    // Each control is chained to the next, so 27 entries make 26 pairs and the position in this
    // array is the position in the tab order. The register options come right after the template
    // list, which is why eventFilter has to move the focus on when a template has ticked one of
    // them.
    QWidget* ordine[] = {cmbModelli, optAcquisti, optVendite, optCorrispScorporo, txtNRegistroIVA, txtProgrIVA,
                         txtDataReg->txtData(), txtNDoc, txtDataDoc->txtData(), txtCliFor, cmdNuovoCliFor, txtTotDocumento,
                         chkScadenze, chkNotaAccredito, chkNotaAccreditoAnniPrecedenti, cmbCondPag, cmbComunicazioneIVA,
                         cmbNoleggioLeasing, txtImpNonSoggRitenuta, txtDescrizione, grdIVA, grdScadenze, cmdMovimenti,
                         grdConti, cmdPrec, cmdSucc, cmdOk};
    for (size_t i = 1; i < std::size(ordine); ++i)
        setTabOrder(ordine[i - 1], ordine[i]);

    // Key filters.
    filtrocasella::Applica(txtNRegistroIVA, [](char16_t t, modTastiera::StatoCasella&) { return modTastiera::SoloCifre(t); });
    filtrocasella::Applica(txtProgrIVA, [](char16_t t, modTastiera::StatoCasella&) { return modTastiera::SoloCifre(t); });
    // The currency is asked for at each key and not fixed when the filter is set. The document
    // total is typed in the currency of the accounting year, while the amount below uses the
    // default currency; the bindings in Lega show each one in the same currency as its filter.
    filtrocasella::Applica(txtTotDocumento, [this](char16_t t, modTastiera::StatoCasella& s) {
        return modTastiera::ImportoKeyPress(t, s, contabilita::CodiceMoneta(MonetaEsercizio()));
    });
    filtrocasella::Applica(txtImpNonSoggRitenuta, [this](char16_t t, modTastiera::StatoCasella& s) {
        return modTastiera::ImportoKeyPress(t, s, contabilita::CodiceMoneta(MonetaDefault()));
    });
    filtrocasella::Applica(txtCliFor, [](char16_t t, modTastiera::StatoCasella&) { return QChar(t).toUpper().unicode(); });

    // Every change marks the data changed; date and description also the journal article.
    const auto cambia = [this] { Modificato(); };
    // The description is left out of this list because its own connection below calls Modificato
    // and marks the journal article too.
    for (QLineEdit* t : {txtNDoc, txtCliFor, txtTotDocumento, txtNRegistroIVA, txtProgrIVA, txtImpNonSoggRitenuta})
        connect(t, &QLineEdit::textChanged, this, cambia);
    for (QComboBox* c : {cmbModelli, cmbCondPag, cmbComunicazioneIVA, cmbNoleggioLeasing})
        connect(c, &QComboBox::currentIndexChanged, this, cambia);
    // toggled also fires when the program sets the tick, so the visible controls follow a record
    // being shown or a template being applied. Modificato ignores such changes while loading.
    for (QCheckBox* c : {chkScadenze, chkNotaAccredito, chkNotaAccreditoAnniPrecedenti})
        connect(c, &QCheckBox::toggled, this, [this] {
            Modificato();
            AggiornaVisibilita();
        });
    // clicked fires for the user's choice but not for setChecked, so showing a record or applying
    // a template does not start a new progressive from here.
    for (QRadioButton* o : {optAcquisti, optVendite, optCorrispScorporo})
        connect(o, &QRadioButton::clicked, this, [this] {
            // The progressive is proposed again because it depends on the register, and the
            // register has just changed.
            Modificato();
            ProponiProgressivoIVAPrimanota();
            AggiornaVisibilita();
        });
    // The registration date is also the journal article's, so a change by the user marks the
    // article as modified. The flag reaches the record through PrendiTestata.
    connect(txtDataReg, &DateGiornoUD::Change, this, [this] {
        Modificato();
        if (!m_inCaricamento)
            ArticoloModificato = true;
    });
    connect(txtDescrizione, &QLineEdit::textChanged, this, [this] {
        Modificato();
        if (!m_inCaricamento)
            ArticoloModificato = true;
    });
    // Once the user has typed a document date, leaving the registration date no longer copies that
    // date over it. Dates set by the window are excluded by the loading flag, so they keep the
    // copying alive.
    connect(txtDataDoc, &DateGiornoUD::Change, this, [this] {
        Modificato();
        if (!m_inCaricamento)
            DataDocumentoDigitata = true;
    });

    connect(cmdMovimenti, &QPushButton::clicked, this, [this] { cmdMovimenti_Click(); });
    connect(grdScadenze, &QAbstractItemView::doubleClicked, this, [this] { cmdMovimenti_Click(); });
    connect(cmdNuovoCliFor, &QPushButton::clicked, this, [this] { cmdNuovoCliFor_Click(); });

    // The controls whose focus changes or keys eventFilter acts on. A branch added there for
    // another control does nothing until the control is listed here. The registration date is
    // watched through its inner text box, where the focus events arrive.
    for (QWidget* w : {static_cast<QWidget*>(cmbModelli), static_cast<QWidget*>(cmbCondPag), static_cast<QWidget*>(txtCliFor),
                       static_cast<QWidget*>(txtNRegistroIVA), static_cast<QWidget*>(txtDataReg->txtData()),
                       static_cast<QWidget*>(grdConti), static_cast<QWidget*>(cmdAbort)})
        w->installEventFilter(this);
    // Last, because the bindings copy the control pointers as they stand now; a control made after
    // this call would be bound through an unset pointer.
    Lega();
}

// The binding of the header boxes to the entries of the registration's fields, in the order
// they are shown and taken. Takings have no party document: its number and date are taken empty.
void frmEditPrimanota::Lega()
{
    using R = RegistrazioneIVA;
    auto& l = m_legami;
    // Gives the name of a field from its member pointer, so a binding cannot name one field and
    // read another.
    const auto nome = [](auto R::*campo) { return Legami<R>::CampoDi(campo); };
    // `vuota` is asked at each taking and not when the binding is made, so the answer follows the
    // kind ticked at that moment. When it is true the date is stored as missing, whatever the box
    // holds.
    const auto data = [&l, nome](DateGiornoUD* d, std::optional<QDate> R::*campo, std::function<bool()> vuota) {
        // The parts of a binding are the control, the field name, how to show it, how to take it,
        // how to empty it and how to read its present value. A take may answer with a message;
        // those written out in this method answer with none, so a date that cannot be read goes
        // into the record as an invalid one.
        l.Aggiungi({d, nome(campo),
                    [d, campo](const R& r) { d->SetText(r.*campo ? modDate::DataInTesto(*(r.*campo)) : QString()); },
                    [d, campo, vuota](R& r) -> std::optional<QString> {
                        r.*campo = vuota() ? std::nullopt : DataDa(d->Text());
                        return std::nullopt;
                    },
                    [d] { d->SetText(QString()); }, [d] { return QVariant(d->Text()); }});
    };
    // `prendi` receives the text exactly as typed; trimming and conversion are left to each
    // binding.
    const auto casella = [&l](QLineEdit* t, const QString& nome, std::function<QString(const R&)> mostra,
                             std::function<void(R&, const QString&)> prendi) {
        l.Aggiungi({t, nome, [t, mostra](const R& r) { t->setText(mostra(r)); },
                    [t, prendi](R& r) -> std::optional<QString> {
                        prendi(r, t->text());
                        return std::nullopt;
                    },
                    [t] { t->clear(); }, [t] { return QVariant(t->text()); }});
    };
    const auto scelta = [&l](QComboBox* c, const QString& nome, std::function<int(const R&)> mostra,
                             std::function<void(R&, int)> prendi) {
        l.Aggiungi({c, nome, [c, mostra](const R& r) { c->setCurrentIndex(mostra(r)); },
                    [c, prendi](R& r) -> std::optional<QString> {
                        prendi(r, c->currentIndex());
                        return std::nullopt;
                    },
                    [c] { c->setCurrentIndex(-1); }, [c] { return QVariant(c->currentIndex()); }});
    };
    // Stores the id kept in the item's data and not its position, so the order of the list is
    // free. No selection, position -1, is stored as no value.
    const auto id = [&l, nome](QComboBox* c, std::optional<qint32> R::*campo) {
        l.Aggiungi({c, nome(campo),
                    [c, campo](const R& r) { modScelte::SelezionaInCombo(c, r.*campo ? QVariant(*(r.*campo)) : QVariant()); },
                    [c, campo](R& r) -> std::optional<QString> {
                        r.*campo = c->currentIndex() >= 0 ? std::optional<qint32>(c->currentData().toInt()) : std::nullopt;
                        return std::nullopt;
                    },
                    [c] { c->setCurrentIndex(-1); }, [c] { return QVariant(c->currentIndex()); }});
    };
    // Asks the options and not r.TipoIVA, because the kind is bound further down than the
    // document's number and date: while those are taken, the record may still hold the kind of the
    // previous taking.
    const auto corrispettivi = [this] { return TipoIVA() == u"C"; };

    data(txtDataReg, &R::DataRegistrazione, [] { return false; });
    data(txtDataDoc, &R::DataDocumento, corrispettivi);
    casella(
        txtNDoc, nome(&R::NDocumento), [](const R& r) { return r.NDocumento; },
        [corrispettivi](R& r, const QString& t) { r.NDocumento = corrispettivi() ? QString() : t.trimmed(); });
    // Zero stands for "no number yet": it is shown as an empty box, and an empty box is taken back
    // as zero because toInt gives 0 for it.
    casella(
        txtProgrIVA, nome(&R::progrIVA), [](const R& r) { return r.progrIVA > 0 ? QString::number(r.progrIVA) : QString(); },
        [](R& r, const QString& t) { r.progrIVA = t.toInt(); });
    casella(
        txtNRegistroIVA, nome(&R::NRegistroIVA), [](const R& r) { return r.NRegistroIVA ? QString::number(*r.NRegistroIVA) : QString(); },
        [](R& r, const QString& t) {
            // A blank register is stored as no value and not as register 0.
            if (t.trimmed().isEmpty())
                r.NRegistroIVA.reset();
            else
                r.NRegistroIVA = qint16(t.toInt());
        });
    // The party: the box shows its name, the window keeps its id.
    l.Aggiungi({txtCliFor, nome(&R::IdCliForDocumento), [this](const R& r) { MostraCliFor(r.IdCliForDocumento); },
                [this](R& r) -> std::optional<QString> {
                    // The id is taken, never the text of the box. Text that is no party's is dealt
                    // with by CercaCliFor, which sets the id to -1.
                    r.IdCliForDocumento = IdCliForDocumento;
                    return std::nullopt;
                },
                [this] { MostraCliFor(-1); }, [this] { return QVariant(txtCliFor->text()); }});
    casella(
        txtTotDocumento, nome(&R::ImportoTotale),
        [this](const R& r) { return TestoImporto(r.TotaleNellAnno(Contesto::Corrente()), MonetaEsercizio()); },
        [this](R& r, const QString& t) {
            // Shown in the year's currency: a total left as shown keeps the amount stored (an
            // invoice's is the firm's, to the cent, which a lire year would round to the lira).
            Contesto& ctx = Contesto::Corrente();
            if (t != TestoImporto(r.TotaleNellAnno(ctx), MonetaEsercizio()))
                r.ImpostaTotaleNellAnno(ctx, griglie::LeggiImporto(t));
        });
    // Shown only for a party with withholding tax; hidden, nothing is taken.
    casella(
        txtImpNonSoggRitenuta, nome(&R::ImpNonSoggRitenuta),
        [this](const R& r) { return TestoImporto(r.ImpNonSoggRitenuta, MonetaDefault()); },
        [this](R& r, const QString& t) {
            // AggiornaVisibilita decides whether the box is visible, so it also decides whether
            // its amount is kept: text left in a hidden box is taken as zero.
            r.ImpNonSoggRitenuta = txtImpNonSoggRitenuta->isVisible() ? griglie::LeggiImporto(t) : Importo();
        });
    // The list's items are "Inviare" (1), "Non inviare" (3), "Inviare come documento riepilogativo" (5).
    scelta(
        cmbComunicazioneIVA, nome(&R::ComunicazioneIVA),
        [](const R& r) { return r.ComunicazioneIVA == 3 ? 1 : (r.ComunicazioneIVA == 5 ? 2 : 0); },
        [](R& r, int i) { r.ComunicazioneIVA = qint16(i == 1 ? 3 : (i == 2 ? 5 : 1)); });
    // An empty item, then the kinds "A" to "E".
    scelta(
        cmbNoleggioLeasing, nome(&R::NoleggioLeasing),
        [](const R& r) {
            // Turns the letter into a position: "C" gives 2 + 1 = 3, the item "Altri veicoli", and
            // position 3 is taken back as 'A' + 3 - 1, "C" again. A stored text that is not one
            // letter from A to E shows the empty item.
            const int i = r.NoleggioLeasing.size() == 1 ? r.NoleggioLeasing.at(0).unicode() - u'A' + 1 : 0;
            return i >= 1 && i <= 5 ? i : 0;
        },
        [](R& r, int i) { r.NoleggioLeasing = i >= 1 && i <= 5 ? QString(QChar(u'A' + i - 1)) : QString(); });
    id(cmbModelli, &R::idModello);
    id(cmbCondPag, &R::idCondPag);
    // One binding serves the three options, under their group box. Showing it also locks or
    // unlocks columns of the VAT grid through m_iva, so no record can be shown before Carica has
    // set that model.
    l.Aggiungi({frIVA, nome(&R::TipoIVA), [this](const R& r) { MostraTipoIVA(r.TipoIVA); },
                [this](R& r) -> std::optional<QString> {
                    r.TipoIVA = TipoIVA();
                    return std::nullopt;
                },
                [this] { optAcquisti->setChecked(true); }, [this] { return QVariant(TipoIVA()); }});
    l.Spunta(chkScadenze, &R::Scadenze);
    l.Spunta(chkNotaAccredito, &R::NotaAccredito);
    l.Spunta(chkNotaAccreditoAnniPrecedenti, &R::NotaAccreditoAnniPrecedenti);
    // The journal article's, no column of the registration's row.
    l.Testo(txtDescrizione, &R::Descrizione, QStringLiteral("Descrizione"));
}

void frmEditPrimanota::Carica(qint32 id)
{
    // Filling the lists and boxes fires the same signals as typing. With the flag up, those
    // signals do not mark the registration as changed.
    m_inCaricamento = true;
    AggiuntiRecords = false;
    // The lists are filled before a record is shown, because the bindings select the template and
    // the terms by searching the items for an id.
    modScelte::CaricaComboModelli(cmbModelli, QStringLiteral("I"), QString());
    modScelte::CaricaComboCondPag(cmbCondPag);
    Contesto& ctx = Contesto::Corrente();

    // The grids are attached to m_record.Parti before there is a registration in it; Mostra
    // refreshes them once the rows are there. The first function gives the amount to be split over
    // the due dates, the last three are called back for a change, for the journal totals and for
    // the VAT totals.
    const griglie::GriglieIVA g = griglie::ImpostaGriglieIVA(
        this, m_record.Parti, MonetaEsercizio(), MonetaDefault(),
        [this] {
            // The total as typed, in the due dates' currency.
            PrendiTestata();
            return m_record.ImportoScadenze(Contesto::Corrente());
        },
        grdIVA, grdConti, grdScadenze, ctx.Opzioni.CDC,
        {[this] { Modificato(); }, [this] { TotaliGiornale(); }, [this] { TotaliIVA(); }});
    m_iva = g.iva;
    m_conti = g.conti;
    m_scadenze = g.scadenze;
    // Only journal rows changed outside loading mark the article. The VAT rows have no such
    // connection: the journal follows them through TotaliIVA.
    connect(m_conti, &griglie::ModelloGriglia::Modificato, this, [this] {
        if (!m_inCaricamento)
            ArticoloModificato = true;
    });
    // A due date the user changed is the user's: the proposal stops following the total.
    connect(m_scadenze, &griglie::ModelloGriglia::Modificato, this, [this] { m_scadenzeProposte = false; });

    if (Aggiunta()) {
        setWindowTitle(QStringLiteral("Aggiunta registrazioni con I.V.A."));
        Svuota();
    } else {
        setWindowTitle(QStringLiteral("Modifica registrazioni con I.V.A."));
        // The window still opens when the registration is gone, but with OK disabled, so the user
        // sees the message and can only leave or move elsewhere.
        if (!Apri(id)) {
            // Deleted by another user since the caller read it.
            cmdOk->setEnabled(false);
            modMessaggi::Messaggio(QStringLiteral("Questa registrazione non è più presente in archivio."));
        }
        // The choices that fix the register, the number in it and the shape of the registration
        // are open only while it is being added. Disabling the group box disables its three
        // options with it, and ProponiProgressivoIVAPrimanota likewise does nothing outside an
        // addition.
        for (QWidget* w : {static_cast<QWidget*>(cmbModelli), static_cast<QWidget*>(txtNRegistroIVA),
                           static_cast<QWidget*>(frIVA), static_cast<QWidget*>(chkScadenze),
                           static_cast<QWidget*>(chkNotaAccredito), static_cast<QWidget*>(txtProgrIVA)})
            w->setEnabled(false);
        // Tab skips the button when editing; it can still be clicked.
        cmdNuovoCliFor->setFocusPolicy(Qt::NoFocus);
    }
    m_inCaricamento = false;
}

// ---- showing and emptying ----

Moneta frmEditPrimanota::MonetaEsercizio() const
{
    // The currency of the accounting year of the session. A code that is not recognised counts as
    // euro.
    return Codici::MonetaDaCodice(Contesto::Corrente().Sessione.MonetaEsercizio).value_or(Moneta::Euro);
}

Moneta frmEditPrimanota::MonetaDefault() const
{
    // The default currency from the options, which may differ from the year's: the two must not be
    // swapped when an amount is shown or read.
    return Codici::MonetaDaCodice(Contesto::Corrente().Opzioni.MonetaDefault).value_or(Moneta::Euro);
}

// Purchases is the answer whenever neither of the other two options is ticked, so the result is
// one of "A", "V" and "C".
QString frmEditPrimanota::TipoIVA() const
{
    if (optVendite->isChecked())
        return QStringLiteral("V");
    if (optCorrispScorporo->isChecked())
        return QStringLiteral("C");
    return QStringLiteral("A");
}

// An unknown kind is reported and leaves the options as they were. Needs m_iva, so it cannot run
// before Carica has attached the grids.
void frmEditPrimanota::MostraTipoIVA(const QString& tipo)
{
    if (tipo == u"A")
        optAcquisti->setChecked(true);
    else if (tipo == u"V")
        optVendite->setChecked(true);
    else if (tipo == u"C")
        optCorrispScorporo->setChecked(true);
    else
        modMessaggi::ErroreInterno(QStringLiteral("errore tipo iva"));
    // Takings: only the total is typed, and split.
    m_iva->BloccaColonna(1, tipo == u"C");
    m_iva->BloccaColonna(2, tipo == u"C");
    m_iva->Aggiorna();
}

void frmEditPrimanota::Modificato()
{
    // Changes made by the window itself are ignored, so code that sets boxes while loading and
    // still means a change must call this again afterwards, as SceltaModello does.
    if (!m_inCaricamento)
        DatiModificati = true;
}

// Zero or a negative id means no party and empties the box. When an id is given but the party is
// not found, the box is empty while the id is kept.
void frmEditPrimanota::MostraCliFor(qint32 id)
{
    IdCliForDocumento = id;
    bool ritenuta = false;
    if (id > 0) {
        const std::optional<Nominativo> d = modLetture::LeggiCliFor(Contesto::Corrente(), id);
        txtCliFor->setText(d ? d->nomeAbituale : QString());
        ritenuta = d && d->Ritenuta;
    } else {
        txtCliFor->clear();
    }
    // Kept as a property because the party alone does not decide whether the box is shown:
    // AggiornaVisibilita combines it with the kind of registration. A caller that changes the
    // party has to run that method afterwards.
    txtImpNonSoggRitenuta->setProperty("ritenuta", ritenuta);
    // Done after the text is set, so that CercaCliFor can later recognise the text as a party
    // already chosen and skip the search.
    modScelte::SceltaPresa(txtCliFor, id);
}

// Works out every visibility again from the present state, so it can be called at any time and in
// any order with other changes. It is due after a change of kind, of a tick or of party.
void frmEditPrimanota::AggiornaVisibilita()
{
    const QString tipo = TipoIVA();
    const bool corrispettivi = tipo == u"C";
    lblCliFor->setText(tipo == u"V" ? QStringLiteral("Cliente") : QStringLiteral("Fornitore"));
    for (QWidget* w : {static_cast<QWidget*>(lblCliFor), static_cast<QWidget*>(txtCliFor), static_cast<QWidget*>(cmdNuovoCliFor),
                       static_cast<QWidget*>(txtNDoc), static_cast<QWidget*>(txtDataDoc)})
        w->setVisible(!corrispettivi);
    for (const char* nome : {"lblNDoc", "lblDataDoc"})
        findChild<QLabel*>(QLatin1String(nome))->setVisible(!corrispettivi);
    // The terms are hidden together with the grid, and TotaliIVA tests whether they are visible
    // before it works out due dates. Clearing the tick therefore stops those proposals too.
    const bool scadenze = chkScadenze->isChecked();
    grdScadenze->setVisible(scadenze);
    cmbCondPag->setVisible(scadenze);
    findChild<QLabel*>(QStringLiteral("lblCondPag"))->setVisible(scadenze);
    cmdMovimenti->setVisible(scadenze);
    chkNotaAccreditoAnniPrecedenti->setVisible(chkNotaAccredito->isChecked());
    // Both conditions are needed: takings have no party, but the property may still hold the
    // answer for one chosen before the kind was changed.
    const bool ritenuta = txtImpNonSoggRitenuta->property("ritenuta").toBool() && !corrispettivi;
    txtImpNonSoggRitenuta->setVisible(ritenuta);
    findChild<QLabel*>(QStringLiteral("lblImpNonSoggRitenuta"))->setVisible(ritenuta);
    // With a single register the box is hidden but still used: ProponiProgressivoIVAPrimanota
    // writes "1" into it when it is blank.
    const bool registri = Contesto::Corrente().Opzioni.NRegistriIVA > 1;
    txtNRegistroIVA->setVisible(registri);
    findChild<QLabel*>(QStringLiteral("lblNRegistroIVA"))->setVisible(registri);
}

RegistrazioneIVA frmEditPrimanota::Nuovo()
{
    const AzioneRegistrazione azione = CurAz == modArchivi::AzAggiuntaEsterna ? AzioneRegistrazione::AggiuntaEsterna
                                                                                : AzioneRegistrazione::Aggiunta;
    RegistrazioneIVA r(RegistrazioneIVA::Nuova(Contesto::Corrente(), azione));
    // The new registration starts with the kind ticked at the moment, while both dates are left
    // empty for PreparaInserimento to propose.
    r.TipoIVA = TipoIVA();
    r.DataRegistrazione.reset();
    r.DataDocumento.reset();
    return r;
}

void frmEditPrimanota::Mostra()
{
    // The former value is put back at the end instead of false, because this may run inside
    // Carica, which is still loading when it returns.
    const bool prima = m_inCaricamento;
    m_inCaricamento = true;
    if (!Aggiunta())
        m_record.Azione = CurAz == modArchivi::AzModificaEsterna ? AzioneRegistrazione::ModificaEsterna : AzioneRegistrazione::Modifica;
    // The bound boxes, then the grids, totals and what the boxes shown leave visible.
    FinestraRecord::Mostra();
    // The journal and due-date models are told that the rows under them have been replaced. The
    // VAT model is refreshed by MostraTipoIVA while the boxes are shown.
    m_conti->Aggiorna();
    m_scadenze->Aggiorna();
    TotaliGiornale();
    AggiornaVisibilita();
    if (Aggiunta()) {
        // Clears any selection left in the two lists, so that an added registration starts with
        // neither template nor terms.
        cmbModelli->setCurrentIndex(-1);
        cmbCondPag->setCurrentIndex(-1);
        // After the boxes are shown, since the proposal reads the kind and the register from them.
        ProponiProgressivoIVAPrimanota();
        PreparaInserimento();
    }
    // Lowered at the end because the steps above may have raised them; from here on they record
    // only what happens after the registration is shown.
    PagamentiModificati = false;
    m_scadenzeProposte = false;
    DataDocumentoDigitata = false;
    ArticoloModificato = false;
    m_inCaricamento = prima;
    // The list is emptied before the first message opens. A message runs an event loop, and a
    // showing started from it must not find the same warnings again.
    const QStringList avvisi = std::exchange(m_avvisiLettura, {});
    for (const QString& a : avvisi)
        modMessaggi::Messaggio(a);
}

// Proposes the same date for registration and document. Both are set under the loading flag, so
// the document date does not count as typed and goes on following the registration date.
void frmEditPrimanota::PreparaInserimento()
{
    const bool prima = m_inCaricamento;
    m_inCaricamento = true;
    txtDataReg->SetText(modDate::DataInTesto(Contesto::Corrente().DataProposta));
    txtDataDoc->SetText(txtDataReg->Text());
    m_inCaricamento = prima;
}

// ---- controls to the registration, validation and save ----

// The bound boxes, then what the window itself knows of the registration.
Esiti frmEditPrimanota::PrendiTestata()
{
    // Takes the header only and leaves the grids alone, because it is also called from the grids'
    // own callbacks. Prendi is the full version, with cells still being edited confirmed first.
    const Esiti e = FinestraRecord::Prendi();
    m_record.DatiModificati = DatiModificati;
    // The engine may have built the journal again from the figures on its own.
    m_record.ArticoloModificato = m_record.ArticoloModificato || ArticoloModificato || Aggiunta();
    // The base's outcome is returned unchanged; the flags above are copied whether or not it
    // reports anything. The article flag is only ever raised here, and for an added registration
    // it is always true.
    return e;
}

Esiti frmEditPrimanota::Prendi()
{
    // Grids before header: confirming a VAT cell can change the document total through TotaliIVA,
    // and the header taken afterwards then carries the new total.
    ConfermaGriglie();
    return PrendiTestata();
}

Esiti frmEditPrimanota::Controlla(Domande& domande)
{
    // The check may change the record as well as judge it, so its outcome is kept aside and the
    // window is brought up to date whatever it says.
    const Esiti e = FinestraRecord::Controlla(domande);
    // Trailing empty journal rows were dropped, the journal may follow the figures; a proposed
    // progressive taken meanwhile was replaced.
    m_conti->Aggiorna();
    TotaliGiornale();
    MostraProgressivo();
    return e;
}

QWidget* frmEditPrimanota::ControlloDi(const QString& campo)
{
    // A date field is bound to the composite control, but the caller needs the part that accepts
    // typing, so the inner text box is returned for it.
    QWidget* w = FinestraRecord::ControlloDi(campo);
    if (auto* d = qobject_cast<DateGiornoUD*>(w))
        return d->txtData();
    return w;
}

void frmEditPrimanota::DopoScrittura(const Scritto& scritto)
{
    // Payments and journal now match what is stored, so later changes are counted from here.
    PagamentiModificati = false;
    ArticoloModificato = false;
    // The browse that opened the window moves to the row saved.
    setProperty("idUltimoSalvato", scritto.chiave);
    setProperty("dataUltimoSalvato", contabilita::DataDb(m_record.DataRegistrazione.value_or(QDate())));
    if (scritto.Avviso)
        modMessaggi::Messaggio(*scritto.Avviso);
}

bool frmEditPrimanota::Rimedia(const Scritto&)
{
    // Another user saved the proposed progressive meanwhile: the next free one, checked again
    // with its questions.
    if (m_record.RiproponiProgressivo(Contesto::Corrente())) {
        // The new number must be in the box before the next taking, which would otherwise read the
        // old one back into the record.
        MostraProgressivo();
        return true;
    }
    modMessaggi::Messaggio(Contatori::TestoNumerazioneEsaurita);
    // No number is free: what was typed stays and the focus goes to the number.
    txtProgrIVA->setFocus();
    return false;
}

// ---- aids ----

void frmEditPrimanota::ProponiProgressivoIVAPrimanota()
{
    // A registration already saved keeps its number, whichever caller gets here.
    if (!Aggiunta())
        return;
    // A blank register counts as register 1, also when the box is hidden because there is only
    // one.
    if (txtNRegistroIVA->text().trimmed().isEmpty())
        txtNRegistroIVA->setText(QStringLiteral("1"));
    // Only the kind and the register are copied, so a number can be proposed without taking the
    // rest of the header, which may be half typed.
    m_record.TipoIVA = TipoIVA();
    m_record.NRegistroIVA = qint16(txtNRegistroIVA->text().toInt());
    // 0: the register's numbering is exhausted; the box stays empty and OK says so.
    const qint32 progressivo = m_record.ProponiProgressivo(Contesto::Corrente());
    txtProgrIVA->setText(progressivo > 0 ? QString::number(progressivo) : QString());
}

// Shows numbers the record may have changed by itself during a check or a new proposal. The
// loading flag keeps this from counting as typing. For takings the document number is left alone,
// since its box is hidden and is taken as empty.
void frmEditPrimanota::MostraProgressivo()
{
    const bool prima = m_inCaricamento;
    m_inCaricamento = true;
    txtProgrIVA->setText(m_record.progrIVA > 0 ? QString::number(m_record.progrIVA) : QString());
    if (TipoIVA() != u"C")
        txtNDoc->setText(m_record.NDocumento);
    m_inCaricamento = prima;
}

void frmEditPrimanota::SceltaModello()
{
    // Nothing happens without a template, and a registration opened for editing that already has
    // VAT rows is not overwritten by one.
    if (cmbModelli->currentIndex() < 0 || (CurAz == modArchivi::AzModifica && !m_record.Parti.RigheIVA.isEmpty()))
        return;
    Contesto& ctx = Contesto::Corrente();
    // The template must work on what is typed now; with an older copy of the header, the values
    // shown back below could undo the user's latest entries.
    PrendiTestata();
    if (!m_record.ApplicaModello(ctx, cmbModelli->currentData().toInt())) {
        modMessaggi::Messaggio(RegistrazioneIVA::TestoModelloNonTrovato());
        return;
    }
    // The description is set under the loading flag so that a template does not mark the journal
    // article as edited by hand. Modificato is called at the end, outside the flag, because the
    // registration as a whole has changed.
    const bool prima = m_inCaricamento;
    m_inCaricamento = true;
    MostraTipoIVA(m_record.TipoIVA);
    chkScadenze->setChecked(m_record.Scadenze);
    chkNotaAccredito->setChecked(m_record.NotaAccredito);
    txtDescrizione->setText(m_record.Descrizione);
    m_inCaricamento = prima;
    // After MostraTipoIVA, since the proposal reads the kind from the options the template has
    // just ticked.
    ProponiProgressivoIVAPrimanota();
    AggiornaVisibilita();
    Modificato();
}

// Runs when the journal grid takes the focus. Entering the grid is enough to mark the article as
// modified, even when rows are already there.
void frmEditPrimanota::RigheDaModello()
{
    ArticoloModificato = true;
    // Only an empty journal is filled: rows already present are never replaced from here.
    if (!m_record.Parti.RigheArticolo.isEmpty() || cmbModelli->currentIndex() < 0)
        return;
    // Grids first and header second, as in Prendi, so that the rows are built from the latest
    // figures.
    ConfermaGriglie();
    PrendiTestata();
    m_record.RigheDaModello(Contesto::Corrente());
    m_conti->Aggiorna();
    TotaliGiornale();
}

// Called back by the VAT grid. The order inside matters: the total is written to its box first,
// because the due dates and the journal both begin by taking the header, and the header takes the
// total from that box.
void frmEditPrimanota::TotaliIVA()
{
    // A cell still open in the editor is not yet in the record, so without this the total would
    // lack the figure being typed.
    grdIVA->ConfermaModifica();
    const auto t = m_record.Totali(Contesto::Corrente());
    txtTotDocumento->setText(modTesto::FormattaImporto(t.Totale(), contabilita::CodiceMoneta(MonetaEsercizio())));
    // Terms filled before the total was known (from the party) give their due dates now, and
    // due dates the window proposed follow the total until the user changes one.
    if ((m_record.Parti.ElencoScadenze.isEmpty() || m_scadenzeProposte) && cmbCondPag->currentIndex() >= 0 && cmbCondPag->isVisible())
        ScadenzeDaCondizioni();
    // A journal never edited by hand follows the VAT rows as they are typed.
    if (m_inCaricamento)
        return;
    // Takes the new total into the record before the journal is asked to follow. SeguiFigure
    // answers true when it changed the journal, and only then are the grid and its totals
    // refreshed.
    PrendiTestata();
    if (m_record.SeguiFigure(Contesto::Corrente())) {
        m_conti->Aggiorna();
        TotaliGiornale();
    }
}

void frmEditPrimanota::TotaliGiornale()
{
    griglie::MostraTotaliGiornale(m_record.Parti.RigheArticolo, MonetaEsercizio(), txtTotDare, txtTotAvere, txtDifferenza);
}

void frmEditPrimanota::ScadenzeDaCondizioni()
{
    // The calculation uses the terms, the date and the total held in the record, so the boxes are
    // taken first. When it answers false, the due dates and the flags stay as they are.
    PrendiTestata();
    if (m_record.CalcolaScadenze(Contesto::Corrente())) {
        m_scadenze->Aggiorna();
        // Set after the refresh: the due-date model's change signal clears this flag, so a signal
        // sent during Aggiorna would otherwise undo it.
        m_scadenzeProposte = true;
        DatiModificati = true;
    }
}

void frmEditPrimanota::cmdMovimenti_Click()
{
    // From here the due dates belong to the user. If they still followed the total, a later change
    // in a VAT row could replace rows that carry a payment.
    m_scadenzeProposte = false;
    grdScadenze->ConfermaModifica();
    const int indice = grdScadenze->currentIndex().row();
    // The row is -1 when no cell is current, and it can also lie past the list: with three due
    // dates only rows 0 to 2 are accepted.
    if (indice < 0 || indice >= m_record.Parti.ElencoScadenze.size())
        return;
    // A copy, so the values used below do not depend on the list, which the record may change.
    const Scadenza scadenza = m_record.Parti.ElencoScadenze.at(indice);
    CacheMovimentiGiornale& cache = m_record.Parti.CacheMovimentiGiornale;
    // Link, type and registration id say which article is wanted, so they are set before the
    // reading that uses them.
    cache.TestataMovimento.Link = qint16(scadenza.Link);
    cache.TestataMovimento.Tipo = QStringLiteral("M");
    cache.TestataMovimento.idPrimanota = m_record.idPrimanota;
    modMovimentiGiornale::LeggiMovimentoGiornale(cache, cache.TestataMovimento, cache.RigheMovimento);
    // A date still invalid after the reading means that the article has none yet, and the due date
    // is proposed.
    if (!cache.TestataMovimento.DataArticolo.isValid())
        cache.TestataMovimento.DataArticolo = scadenza.DataScadenza;
    Contesto& ctx = Contesto::Corrente();
    const modArticoloPagamento::Dovuto dovuto = modArticoloPagamento::DovutoScadenza(
        ctx, m_record.Parti, TipoIVA(), indice, modArticoloPagamento::BaseFatturaRegistrata(ctx, m_record.CreatoDa, m_record.IdDocumento));
    // The payment window edits the work article of the cache and not the registration. Only a
    // confirmed article is applied to the due date, after which the grid shows the result.
    if (frmEditMovimentiPrimanota::Registra(cache, dovuto, TipoIVA(), this)) {
        DomandeUtente domande;
        m_record.PagaScadenza(Contesto::Corrente(), indice, cache.TestataMovimento, cache.RigheMovimento, domande);
        m_scadenze->Aggiorna();
    }
    PagamentiModificati = true;
}

void frmEditPrimanota::LasciaCliFor()
{
    // Lets a click or focus change still in the queue arrive first. Without it the test below
    // could miss that the user is on the way to Abort and start a search in a window about to
    // close.
    QApplication::processEvents();
    if (cmdAbort->property("premuto").toBool() || QApplication::focusWidget() == cmdAbort)
        return;
    CasellaRicerca* casella = CasellaRicerca::Di(txtCliFor);
    // A box emptied keeps the focus, each time it is left, until a party is named.
    if (casella->DaCercare() && txtCliFor->text().trimmed().isEmpty()) {
        IdCliForDocumento = -1;
        txtCliFor->setFocus();
        return;
    }
    // The text goes to the lookup box, whose search is CercaCliFor.
    casella->Conferma();
}

// Answers true when the box is settled: empty, already matched to its party, or matched now. False
// means that nothing was chosen and the focus stays in the box.
bool frmEditPrimanota::CercaCliFor()
{
    const QString testo = txtCliFor->text();
    if (testo.trimmed().isEmpty()) {
        IdCliForDocumento = -1;
        return true;
    }
    // Avoids opening the choice again each time the box is left with the same party in it.
    if (modScelte::SceltaGiaPresa(txtCliFor, IdCliForDocumento))
        return true;
    // The function ends the life of the hourglass as soon as the choice is made, so it does not
    // last through the work that follows.
    const auto scelto = [&] {
        Clessidra c(this);
        return modScelte::ScegliCliFor(testo, TipoIVA() == u"A" ? QStringLiteral("F") : QStringLiteral("C"), true);
    }();
    if (!scelto) {
        // The text shown is no party's: none is kept under it, and it is looked up again.
        IdCliForDocumento = -1;
        txtCliFor->setFocus();
        return false;
    }
    MostraCliFor(scelto->idCliFor);
    modScelte::SelezionaInCombo(cmbCondPag, scelto->idCondPag ? QVariant(*scelto->idCondPag) : QVariant());
    // Terms the program fills give their due dates as terms the user chooses do.
    if (scelto->idCondPag)
        ScadenzeDaCondizioni();
    // After MostraCliFor, which has noted whether this party has withholding tax; the box for that
    // amount appears or goes here.
    AggiornaVisibilita();
    return true;
}

void frmEditPrimanota::cmdNuovoCliFor_Click()
{
    const bool fornitore = TipoIVA() == u"A";
    // The party register's own right comes first.
    if (!permessi::VerificaPermesso(Contesto::Corrente(), fornitore ? 2 : 1, 2))
        return;
    // The stack gives back the last value first, so the action is pushed last: the window opened
    // takes it before the kind, as this window's constructor takes its action before its id.
    StackParametri::Push(fornitore ? QStringLiteral("F") : QStringLiteral("C"));
    StackParametri::Push(int(modArchivi::AzAggiuntaEsterna));
    RegistroFinestre::Apri(QStringLiteral("frmEditCliFor"), this);
    // An empty stack means that the window left no answer. It is treated like an id of zero or
    // less: the party already in the box stays.
    const qint32 id = StackParametri::Numero() > 0 ? StackParametri::Pop().toInt() : -1;
    if (id <= 0)
        return;
    // Looked up by its name, as a name typed is: its terms and withholding follow.
    txtCliFor->setText(modLetture::NomeCliFor(Contesto::Corrente().Db(), id));
    IdCliForDocumento = id;
    CercaCliFor();
    cmdNuovoCliFor->setFocus();
}

// ---- buttons and moves ----

void frmEditPrimanota::ConfermaGriglie()
{
    // VAT rows come first, because confirming one can run TotaliIVA, which may rewrite the due
    // dates and the journal held by the other two grids.
    for (griglie::GrigliaRegistrazione* g : {grdIVA, grdScadenze, grdConti})
        g->ConfermaModifica();
}

void frmEditPrimanota::ConfermaDigitazione()
{
    // Leaving the box being typed does its work first; a lookup box is looked up after, with
    // the others.
    if (!CasellaRicerca::Di(QApplication::focusWidget())) {
        // Moving the focus makes the box being typed receive its FocusOut, where eventFilter does
        // the work of that box. Events are then processed so that anything it queued is finished
        // before the grids are confirmed.
        txtDataReg->txtData()->setFocus();
        QApplication::processEvents();
    }
    ConfermaGriglie();
}

// When adding, this is the register number if there are several registers, otherwise the template.
// When editing both are disabled, so it is the registration date.
QWidget* frmEditPrimanota::PrimoControllo()
{
    if (txtNRegistroIVA->isVisible() && txtNRegistroIVA->isEnabled())
        return txtNRegistroIVA;
    if (cmbModelli->isEnabled())
        return cmbModelli;
    return txtDataReg->txtData();
}

void frmEditPrimanota::Fuoco()
{
    QWidget* primo = PrimoControllo();
    if (primo != txtDataReg->txtData() || txtDataReg->isVisible())
        primo->setFocus();
}

void frmEditPrimanota::showEvent(QShowEvent* e)
{
    FinestraRecord::showEvent(e);
    // Only once the window is shown: before that isVisible() is false for the register box, and
    // PrimoControllo would pass it over.
    Fuoco();
}

void frmEditPrimanota::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // A resized window starts again from its first box, as a shown one does.
    if (isVisible() && !m_inCaricamento)
        Fuoco();
}

bool frmEditPrimanota::eventFilter(QObject* oggetto, QEvent* evento)
{
    // A key that empties one of the two lists is consumed here, so the list does not also handle
    // it itself.
    if (evento->type() == QEvent::KeyPress && (oggetto == cmbModelli || oggetto == cmbCondPag)
        && Controlli::SvuotaListaDaTasto(oggetto, evento))
        return true;
    if (evento->type() == QEvent::FocusIn) {
        // The journal is filled when the user enters it and not when the template is chosen, so
        // that the VAT rows typed in between can count.
        if (oggetto == grdConti) {
            RigheDaModello();
        } else if (oggetto == cmdAbort) {
            // LasciaCliFor reads this mark, so that leaving the party box for Abort starts no
            // search.
            cmdAbort->setProperty("premuto", true);
        }
    }
    // Focus lost while the window fills itself is not the user leaving a box, so none of the steps
    // below run then.
    if (evento->type() == QEvent::FocusOut && !m_inCaricamento) {
        if (oggetto == cmbModelli) {
            SceltaModello();
            // A chosen template decides the register: Tab from it goes on past the register's
            // options (it reached them before the template ticked its own, and a blank there
            // would turn the registration to the other register).
            QWidget* arrivo = QApplication::focusWidget();
            // The focus has already moved when the template is applied. If Tab took it to one of
            // the options and the template ticks optVendite, `arrivo` becomes optVendite and the
            // focus goes on from there. A mouse click has another reason and is left where it
            // went.
            if (static_cast<QFocusEvent*>(evento)->reason() == Qt::TabFocusReason && cmbModelli->currentIndex() >= 0 && arrivo
                && frIVA->isAncestorOf(arrivo)) {
                for (QRadioButton* o : {optAcquisti, optVendite, optCorrispScorporo})
                    if (o->isChecked())
                        arrivo = o;
                modFinestre::SpostaFuoco(arrivo, true);
            }
        } else if (oggetto == cmbCondPag) {
            ScadenzeDaCondizioni();
        } else if (oggetto == txtCliFor && modScelte::CasellaLasciata(evento)) {
            LasciaCliFor();
        } else if (oggetto == txtNRegistroIVA) {
            // Each register has its own numbering, so a new register number calls for a new
            // progressive.
            ProponiProgressivoIVAPrimanota();
        } else if (oggetto == txtDataReg->txtData()) {
            // The copy is made only while adding and only until the user types a document date. It
            // runs under the loading flag, otherwise the copy itself would count as typed and a
            // second correction of the registration date would no longer be followed.
            if (CurAz == modArchivi::AzAggiunta && !DataDocumentoDigitata) {
                const bool prima = m_inCaricamento;
                m_inCaricamento = true;
                txtDataDoc->SetText(modDate::NormalizzaData(txtDataReg->Text()));
                m_inCaricamento = prima;
            }
        } else if (oggetto == cmdAbort) {
            cmdAbort->setProperty("premuto", false);
        }
    }
    // Events not consumed above still go to the base class, including the focus changes acted on
    // here.
    return FinestraRecord::eventFilter(oggetto, evento);
}
