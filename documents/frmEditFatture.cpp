/*
 * Runs the window for invoices and credit notes, and serves as the base of the accompanying
 * invoice's window. Its centre is m_record: Prendi copies the controls into it, the engine's
 * methods compute on it, and the Mostra methods copy the results back. While results are written
 * back m_caricamento is usually on, so that they are not mistaken for typing. A changed amount
 * goes through Ricalcolo and then ControllaTotale, which may alter the journal. For a save,
 * Controlla proposes a missing journal and validates, ScriviRecord writes, and Rimedia finds new
 * numbers when the proposed ones were taken. Construction has a fixed order: Costruisci, Lega,
 * then Avvia.
 */
#include "documents/frmEditFatture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPoint>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "accounting/frmEditMovimentiPrimanota.h"
#include "accounting/ui/GriglieRegistrazione.h"
#include "core/Colonne.h"
#include "core/Contesto.h"
#include "core/StackParametri.h"
#include "core/modDate.h"
#include "core/modLetture.h"
#include "core/modMessaggi.h"
#include "core/modTastiera.h"
#include "core/modTesto.h"
#include "core/ui/CasellaRicerca.h"
#include "core/ui/Controlli.h"
#include "core/ui/DateGiornoUD.h"
#include "core/ui/FiltroCasella.h"
#include "core/ui/LimiteColonna.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/TestoMaiuscolo.h"
#include "core/ui/modArchivi.h"
#include "core/ui/modFinestre.h"
#include "core/ui/modScelte.h"
#include "documents/ui/MenuCarica.h"
#include "platform/ui/Modale.h"

REGISTRA_FINESTRA(frmEditFatture)

namespace {


// A sample text from which the amount boxes take their width. It puts no limit on what can be
// typed.
const QString ImportoMassimo = QStringLiteral("999.999.999.999,99");

// The words of each kind the window serves.
struct ParoleKind {
    TipoDocumento tipo;
    // Passed to the base class as the window's name, so each kind has its own.
    const char* nome;
    const char* plurale;
    const char* guida;
};
// Looks the kind up in a static table, so the reference returned stays valid. An unlisted kind is
// reported as an internal error and, if that call returns, gets the words of the ordinary invoice.
const ParoleKind& Parole(TipoDocumento tipo)
{
    static const ParoleKind righe[] = {{TipoDocumento::Fattura, "frmEditFatture", "fatture", "InsVarFatture.htm"},
                                       {TipoDocumento::FatturaAcc, "frmEditFattAcc", "fatture accompagnatorie", "InsVarFattAcc.htm"}};
    for (const ParoleKind& r : righe)
        if (r.tipo == tipo)
            return r;
    modMessaggi::ErroreInterno(QStringLiteral("Tipo documento"));
    return righe[0];
}

Moneta MonetaDitta() { return Codici::MonetaInUso(Contesto::Corrente().Opzioni.MonetaDefault); }
// The one-letter code the formatting functions take: "L" for Lire and "E" for any other currency.
QString Codice(Moneta m) { return m == Moneta::Lire ? QStringLiteral("L") : QStringLiteral("E"); }

// A blank or unreadable text counts as zero, so callers need no error path.
Importo Numero(const QLineEdit* t) { return Importo::DaTesto(t->text().trimmed()).value_or(Importo()); }
// Blank for 0: amounts the user may leave empty.
QString SenzaZero(const Importo& v, Moneta m) { return v == Importo() ? QString() : modTesto::FormattaImporto(v, Codice(m)); }
QString Percentuale(double v)
{
    // Trailing zeros are cut, with the comma when nothing is left after it: "20,00" becomes "20"
    // and "12,50" becomes "12,5". The zero of 20 survives because the pattern has to reach the end
    // of the text.
    return v == 0 ? QString() : modTesto::FormattaDouble(v, 2).remove(QRegularExpression(QStringLiteral(",?0+$")));
}

using modFatture::Fattura;

// A box bound to a field of the invoice: how the field is shown, and how the text is taken.
void Casella(Legami<Fattura>& l, QLineEdit* c, const QString& campo, std::function<QString(const Fattura&)> mostra,
             std::function<void(Fattura&, const QString&)> prendi)
{
    // The functions capture the control and both callbacks by value, since the binding outlives
    // this call. Taking the text never refuses it: the empty optional means no complaint, and
    // checks on the content are left to the validation.
    l.Aggiungi({c, campo, [c, mostra](const Fattura& f) { c->setText(mostra(f)); },
                [c, prendi](Fattura& f) -> std::optional<QString> {
                    prendi(f, c->text());
                    return std::nullopt;
                },
                [c] { c->clear(); }, [c] { return QVariant(c->text()); }});
}

// Numbers of 0 or below stand for "not assigned" and are shown as an empty box.
QString NumeroOVuoto(qint32 n) { return n > 0 ? QString::number(n) : QString(); }

}  // namespace

frmEditFatture::frmEditFatture(QWidget* genitore, TipoDocumento tipo) : frmEditFatture(genitore, tipo, SenzaAvvio{})
{
    // Starting is left to this constructor. A derived window calls the SenzaAvvio one instead,
    // adds its controls and then calls Avvia itself; otherwise the window would start without
    // them.
    Avvia();
    // Tab walks the listed order, not the screen's: the kind beside the date comes after the client.
    modFinestre::ImpostaOrdineTab(this, OrdineTab());
    resize(1000, 700);
}

frmEditFatture::frmEditFatture(QWidget* genitore, TipoDocumento tipo, SenzaAvvio)
    : FinestraTestataDocumento(genitore, QLatin1String(Parole(tipo).nome), DallaPila(tipo))
{
    // The controls must be created before Lega, which stores their pointers in the bindings.
    Costruisci();
    Lega();
}

// Fills two sets of bindings: m_legami works on the whole invoice, including its registration
// data, while m_fattura works on the Doc.Fattura section and is run by MostraPropri and
// PrendiPropri. A new field belongs in the set whose type holds it.
void frmEditFatture::Lega()
{
    using Fattura = modFatture::Fattura;
    Legami<Fattura>& l = m_legami;
    Casella(
        l, txtLetteraDopoNumeroFattura, QString(Colonne::TestataFatture::LetteraDopoNumero),
        [](const Fattura& f) { return f.Doc.LetteraDopoNumero; }, [](Fattura& f, const QString& t) { f.Doc.LetteraDopoNumero = t; });
    // The registration's.
    Casella(
        l, txtNRegistroIVA, QStringLiteral("NRegistroIVA"),
        [](const Fattura& f) { return f.NRegistroIVA ? QString::number(*f.NRegistroIVA) : QString(); },
        [](Fattura& f, const QString& t) { f.NRegistroIVA = t.trimmed().isEmpty() ? std::nullopt : std::optional<qint16>(qint16(t.toInt())); });
    // An empty box is read by toInt as 0, and 0 is shown as an empty box, so a missing progressive
    // survives being shown and taken again.
    Casella(
        l, txtProgrIVA, QStringLiteral("progrIVA"), [](const Fattura& f) { return NumeroOVuoto(f.progrIVA); },
        [](Fattura& f, const QString& t) { f.progrIVA = t.toInt(); });
    QComboBox* comunicazione = cmbComunicazioneIVA;
    l.Aggiungi({comunicazione, QStringLiteral("ComunicazioneIVA"),
                [comunicazione](const Fattura& f) { comunicazione->setCurrentIndex(f.ComunicazioneIVA); },
                [comunicazione](Fattura& f) -> std::optional<QString> {
                    // A list with nothing selected has index -1, which is stored as 0, the first
                    // choice.
                    f.ComunicazioneIVA = qint16(std::max(0, comunicazione->currentIndex()));
                    return std::nullopt;
                },
                [comunicazione] { comunicazione->setCurrentIndex(0); }, [comunicazione] { return QVariant(comunicazione->currentIndex()); }});
    l.Testo(txtDescrizione, &Fattura::Descrizione, QStringLiteral("Descrizione"));

    using F = modDocumenti::DatiFattura;
    using L = Legami<F>;
    L& f = m_fattura;
    f.Spunta(chkUsaRitenutaAcconto, &F::UsaRitenutaAcconto);
    f.Spunta(chkGestirePrezziTotali, &F::GestirePrezziTotali);
    // An amount of the document's currency in a box, stored in the firm's.
    for (const auto& [c, spesa] : {std::pair{txtSpeseTraspImb, &F::SpeseTrasporto}, std::pair{txtSpeseBanca, &F::SpeseBanca},
                                   std::pair{txtSpeseBolli, &F::SpeseBolli}})
        f.Valore<Importo>(
            c, spesa, [this](const Importo& v) { return SenzaZero(m_record.InMonetaDocumento(v), m_record.Doc.Moneta); },
            [this](const QString& t) -> std::optional<Importo> { return m_record.InMonetaFirma(Importo::DaTesto(t.trimmed()).value_or(Importo())); },
            QString());
    // The discount is a percentage, so no currency conversion is applied, unlike the charges
    // above. A blank text gives 0.
    f.Valore<double>(
        txtScontoAbituale, &F::ScontoAbituale, [](const double& v) { return Percentuale(v); },
        [](const QString& t) -> std::optional<double> { return Importo::DaTesto(t.trimmed()).value_or(Importo()).ToDouble(); }, QString());
    // Without the withholding its percentage is 0 whatever the hidden box holds.
    f.Aggiungi({txtPercRitAcc, L::CampoDi(&F::PercRitAcconto), [this](const F& d) { txtPercRitAcc->setText(Percentuale(d.PercRitAcconto)); },
                [this](F& d) -> std::optional<QString> {
                    // Reads UsaRitenutaAcconto from the section being filled, so it needs the
                    // value of the check box, which is bound earlier.
                    d.PercRitAcconto = d.UsaRitenutaAcconto ? Importo::DaTesto(txtPercRitAcc->text().trimmed()).value_or(Importo()).ToDouble() : 0;
                    return std::nullopt;
                },
                [this] { txtPercRitAcc->clear(); }, [this] { return QVariant(txtPercRitAcc->text()); }});
    f.Testo(txtABI, &F::ABI, L::CampoDi(&F::ABI));
    f.Testo(txtCAB, &F::CAB, L::CampoDi(&F::CAB));
    f.Aggiungi({frTipoDocumento, L::CampoDi(&F::NotaAccredito),
                [this](const F& d) { (d.NotaAccredito ? optNotaCredito : optFattura)->setChecked(true); },
                [this](F& d) -> std::optional<QString> {
                    d.NotaAccredito = optNotaCredito->isChecked();
                    return std::nullopt;
                },
                [this] { optFattura->setChecked(true); }, [this] { return QVariant(optNotaCredito->isChecked()); }});
    // The agent's box shows its name; the id is the one its lookup found.
    f.Aggiungi({txtAgente, L::CampoDi(&F::idAgente),
                [this](const F& d) {
                    // In m_idAgente, -1 means no agent. The record uses an empty optional for the
                    // same thing, and the two functions here convert between them.
                    m_idAgente = d.idAgente.value_or(-1);
                    txtAgente->setText(d.idAgente ? modLetture::NomeCliFor(Contesto::Corrente().Db(), *d.idAgente) : QString());
                    // Registers the name and id as a pair already chosen, so that CercaAgente
                    // finds it with SceltaGiaPresa and does not open a search for a name nobody
                    // changed. It comes after setText because it refers to the text now in the
                    // box.
                    modScelte::SceltaPresa(txtAgente, m_idAgente);
                },
                [this](F& d) -> std::optional<QString> {
                    d.idAgente = m_idAgente > 0 ? std::optional<qint32>(m_idAgente) : std::nullopt;
                    return std::nullopt;
                },
                [this] {
                    // Clearing drops the id along with the name. An id left behind would be saved
                    // under an empty box.
                    m_idAgente = -1;
                    txtAgente->clear();
                },
                [this] { return QVariant(m_idAgente); }});
}

QString frmEditFatture::Plurale() const { return QLatin1String(Parole(Tipo()).plurale); }
QString frmEditFatture::Guida() const { return QLatin1String(Parole(Tipo()).guida); }
// Three currencies meet in this window: the document's, given here, the firm's from MonetaDitta,
// in which charges are stored, and the registration year's from MonetaAnno, used for the journal
// and the registered total. Mixing them shows right figures under the wrong format.
QString frmEditFatture::MonetaDoc() const { return Codice(m_record.Doc.Moneta); }
Moneta frmEditFatture::MonetaAnno() const { return m_record.MonetaAnno(Contesto::Corrente()); }

// Creates the controls the base class does not supply, then sets key filters, grids and handlers
// in that order. Positions are left to Disponi. The small functions at the top keep object names,
// widths and read-only settings uniform.
void frmEditFatture::Costruisci()
{
    Contesto& ctx = Contesto::Corrente();
    const auto casella = [this](const char* nome, const QString& campione = {}, QWidget* genitore = nullptr) {
        auto* c = new QLineEdit(genitore ? genitore : this);
        c->setObjectName(QLatin1String(nome));
        if (!campione.isEmpty())
            Controlli::LarghezzaPer(c, campione);
        return c;
    };
    // For computed amounts: the box cannot be typed into and Tab does not stop on it.
    const auto sola = [](QLineEdit* c) {
        c->setReadOnly(true);
        c->setFocusPolicy(Qt::NoFocus);
        c->setAlignment(Qt::AlignRight);
    };
    const auto griglia = [this](const char* nome) {
        auto* g = new griglie::GrigliaRegistrazione(this);
        g->setObjectName(QLatin1String(nome));
        return g;
    };
    txtLetteraDopoNumeroFattura = casella("txtLetteraDopoNumeroFattura", QStringLiteral("WWW"));
    TestoMaiuscolo(txtLetteraDopoNumeroFattura);
    frTipoDocumento = new QGroupBox(this);
    frTipoDocumento->setObjectName(QStringLiteral("frTipoDocumento"));
    // Both buttons are children of the group box, which makes them exclude each other and lets
    // Mostra enable or disable them together through the box.
    optFattura = new QRadioButton(QStringLiteral("Fattura"), frTipoDocumento);
    optFattura->setObjectName(QStringLiteral("optFattura"));
    optNotaCredito = new QRadioButton(QStringLiteral("Nota accredito"), frTipoDocumento);
    optNotaCredito->setObjectName(QStringLiteral("optNotaCredito"));
    optFattura->setChecked(true);
    txtAgente = casella("txtAgente");
    TestoMaiuscolo(txtAgente);
    CasellaRicerca::Imposta(txtAgente, [this] { return CercaAgente(); });
    chkUsaRitenutaAcconto = new QCheckBox(QStringLiteral("Fattura con ri&tenuta"), this);
    chkUsaRitenutaAcconto->setObjectName(QStringLiteral("chkUsaRitenutaAcconto"));
    chkGestirePrezziTotali = new QCheckBox(QStringLiteral("Pr&ezzi totali"), this);
    chkGestirePrezziTotali->setObjectName(QStringLiteral("chkGestirePrezziTotali"));
    cmdFattDocumenti = Controlli::Pulsante(this, "cmdFattDocumenti", QStringLiteral("Prev./D.d.t."));

    TabStrip1 = new QTabWidget(this);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    // The pages are made without a parent. TabStrip1 becomes their owner when Disponi adds them.
    pagImporti = new QWidget;
    pagImporti->setObjectName(QStringLiteral("importi"));
    pagScadenze = new QWidget;
    pagScadenze->setObjectName(QStringLiteral("scadenze"));
    pagContabilita = new QWidget;
    pagContabilita->setObjectName(QStringLiteral("contabilita"));

    txtNettoMerce = casella("txtNettoMerce", ImportoMassimo);
    txtSpeseBolli = casella("txtSpeseBolli", ImportoMassimo);
    txtTotDocumento = casella("txtTotDocumento", ImportoMassimo);
    for (QLineEdit* t : {txtNettoMerce, txtTotDocumento})
        sola(t);
    // These two boxes already exist from the base class, so they only get their width here.
    for (QLineEdit* t : {txtSpeseTraspImb, txtSpeseBanca})
        Controlli::LarghezzaPer(t, ImportoMassimo);
    Controlli::LarghezzaPer(txtScontoAbituale, QStringLiteral("99,99"));
    for (QLineEdit* t : {txtSpeseTraspImb, txtSpeseBanca, txtSpeseBolli, txtScontoAbituale})
        t->setAlignment(Qt::AlignRight);
    txtPercRitAcc = casella("txtPercRitAcc", QStringLiteral("99,99"));
    txtImpRitAcc = casella("txtImpRitAcc", ImportoMassimo);
    txtImpRitAcc->setAlignment(Qt::AlignRight);
    lblPercRitAcc = Controlli::Etichetta(this, QStringLiteral("Rit. acc.: %"), txtPercRitAcc);
    lblPercRitAcc->setObjectName(QStringLiteral("lblPercRitAcc"));
    txtNRegistroIVA = casella("txtNRegistroIVA", QStringLiteral("999"));
    lblNRegistroIVA = Controlli::Etichetta(this, QStringLiteral("Numero registro I.V.A."), txtNRegistroIVA);
    lblNRegistroIVA->setObjectName(QStringLiteral("lblNRegistroIVA"));
    grdIVA = griglia("grdIVA");
    txtABI = casella("txtABI", QStringLiteral("999999"));
    txtCAB = casella("txtCAB", QStringLiteral("999999"));
    grdScadenze = griglia("grdScadenze");
    cmdMovimenti = Controlli::Pulsante(this, "cmdMovimenti", QStringLiteral("Incassi"));
    txtProgrIVA = casella("txtProgrIVA", QStringLiteral("9999999999"));
    cmbComunicazioneIVA = new QComboBox(this);
    cmbComunicazioneIVA->setObjectName(QStringLiteral("cmbComunicazioneIVA"));
    // The position in this list is the value stored in ComunicazioneIVA. Reordering the entries,
    // or inserting one in the middle, would change the meaning of invoices already saved.
    cmbComunicazioneIVA->addItems({QStringLiteral("In base all'importo"), QStringLiteral("Inviare"),
                                   QStringLiteral("Inviare come corrispettivo periodico"), QStringLiteral("Non inviare"),
                                   QStringLiteral("Inviare come importo frazionato")});
    txtDescrizione = casella("txtDescrizione");
    grdConti = griglia("grdConti");

    // Key filters; each box takes what its column or code takes.
    for (QLineEdit* t : {txtNRegistroIVA, txtProgrIVA})
        filtrocasella::SoloCifre(t);
    filtrocasella::CodiceBancario(txtABI, Colonne::TestataFatture::ABI);
    filtrocasella::CodiceBancario(txtCAB, Colonne::TestataFatture::CAB);
    limitecolonna::Applica(txtLetteraDopoNumeroFattura, Colonne::TestataFatture::LetteraDopoNumero);
    limitecolonna::Applica(txtDescrizione, Colonne::GiornaleTestata::Descrizione);
    // Three digits give at most 999, which fits the qint16 that the register number is converted
    // to.
    txtNRegistroIVA->setMaxLength(3);
    // The progressive takes as many digits as the document number.
    txtProgrIVA->setMaxLength(txtNumero->maxLength());
    txtPercRitAcc->setMaxLength(5);  // "99,99"
    filtrocasella::Applica(txtScontoAbituale,
                           [](char16_t t, modTastiera::StatoCasella& s) { return modTastiera::NDecKeyPress(t, s, 5, 2); });
    filtrocasella::Applica(txtPercRitAcc, [](char16_t t, modTastiera::StatoCasella&) { return modTastiera::Decimale(t); });
    // The filter asks for the document's currency at each key, so it follows a record in another
    // currency without being installed again.
    for (QLineEdit* t : {txtSpeseTraspImb, txtSpeseBanca, txtSpeseBolli, txtImpRitAcc})
        filtrocasella::Applica(t, [this](char16_t k, modTastiera::StatoCasella& s) { return modTastiera::ImportoKeyPress(k, s, MonetaDoc()); });

    // The grids over the registration being edited.
    const griglie::GriglieIVA g = griglie::ImpostaGriglieIVA(
        this, m_record.Parti, MonetaAnno(), MonetaDitta(),
        [this] { return m_record.TotaleScadenze(Contesto::Corrente()); }, grdIVA, grdConti, grdScadenze,
        ctx.Opzioni.CDC,
        {[this] {
             // A grid change that happens while m_caricamento is on comes from showing a record,
             // so it does not count as an edit.
             if (!m_caricamento)
                 DatiModificati = true;
         },
         [this] { TotaliGiornale(); }, [this] { TotaliIVA(); }});
    m_iva = g.iva;
    // The VAT code texts are collected to size the first column of the VAT grid.
    QStringList codici;
    for (const griglie::Voce& v : m_iva->ValoriColonna(0))
        codici << v.testo;
    griglie::LarghezzaMinimaLarga(grdIVA, 0, codici);
    m_conti = g.conti;
    m_scadenze = g.scadenze;

    // Handlers.
    for (QLineEdit* c : {txtLetteraDopoNumeroFattura, txtAgente, txtScontoAbituale, txtSpeseTraspImb, txtSpeseBanca, txtSpeseBolli,
                         txtPercRitAcc, txtImpRitAcc, txtNRegistroIVA, txtABI, txtCAB, txtProgrIVA, txtDescrizione})
        Segui(c);
    // The clicked and activated signals come from the user's action, not from setChecked or
    // setCurrentIndex. Showing a record therefore does not mark it changed through these
    // connections.
    connect(chkGestirePrezziTotali, &QCheckBox::clicked, this, [this] { DatiModificati = true; });
    connect(cmbComunicazioneIVA, &QComboBox::activated, this, [this] { DatiModificati = true; });
    connect(optFattura, &QRadioButton::clicked, this, [this] { TipoDocumentoCliccato(false); });
    connect(optNotaCredito, &QRadioButton::clicked, this, [this] { TipoDocumentoCliccato(true); });
    connect(chkUsaRitenutaAcconto, &QCheckBox::clicked, this, &frmEditFatture::chkUsaRitenutaAcconto_Click);
    connect(cmdMovimenti, &QPushButton::clicked, this, &frmEditFatture::cmdMovimenti_Click);
    connect(cmdFattDocumenti, &QPushButton::clicked, this, &frmEditFatture::cmdFattDocumenti_Click);
    // The menu works on m_inCorso between two calls: the first fills it from the window and hands
    // over its address, the second brings the result back. It is a member because the source
    // documents listed in it are needed again by ScriviRecord.
    m_carica = new MenuCarica(
        this, Tipo(), Aggiunta(),
        [this] {
            VersoCaricamento(m_inCorso);
            return &m_inCorso;
        },
        [this] { DalCaricamento(m_inCorso); });
    // The ABI and CAB lists run parallel to the entries of the bank list, so the index picked
    // serves all of them. An index outside the ABI list leaves both boxes alone, and a missing CAB
    // gives an empty text.
    connect(cmbBancApp, &QComboBox::activated, this, [this](int i) {
        if (i >= 0 && i < BancheABI.size()) {
            txtABI->setText(BancheABI.at(i));
            txtCAB->setText(BancheCAB.value(i));
        }
    });
    // Without the filter installed here, leaving or entering these controls would not reach the
    // matching branch of eventFilter.
    for (QWidget* w : std::initializer_list<QWidget*>{txtAgente, txtScontoAbituale, txtSpeseTraspImb, txtSpeseBanca, txtSpeseBolli,
                                                      txtPercRitAcc, txtImpRitAcc, txtNRegistroIVA, txtDescrizione, grdConti,
                                                      txtData->txtData(), txtLetteraDopoNumeroFattura})
        w->installEventFilter(this);
}

// Places the controls already made, those of the base class included. It creates layouts and
// labels but binds nothing, so a control can be moved here without touching how its value is read
// or saved.
void frmEditFatture::Disponi()
{
    const auto et = [this](const QString& testo, QWidget* amico) { return Controlli::Etichetta(this, testo, amico); };
    auto* tipo = new QHBoxLayout(frTipoDocumento);
    tipo->setContentsMargins(6, 2, 6, 2);
    tipo->addWidget(optFattura);
    tipo->addWidget(optNotaCredito);

    auto* testa = new QHBoxLayout;
    testa->addWidget(et(QStringLiteral("Numero"), txtNumero));
    testa->addWidget(txtNumero);
    testa->addWidget(txtLetteraDopoNumeroFattura);
    testa->addWidget(et(QStringLiteral("del"), txtData->txtData()));
    testa->addWidget(txtData);
    testa->addWidget(frTipoDocumento);
    testa->addStretch();
    auto* cliente = new QHBoxLayout;
    cliente->addWidget(et(QStringLiteral("Cliente"), txtCliente));
    cliente->addWidget(txtCliente, 2);
    cliente->addWidget(cmdNuovoCliente);
    cliente->addWidget(cmdVariaCliente);
    cliente->addWidget(et(QStringLiteral("Agente"), txtAgente));
    cliente->addWidget(txtAgente, 1);
    auto* comandi = new QHBoxLayout;
    comandi->addWidget(chkUsaRitenutaAcconto);
    comandi->addWidget(chkGestirePrezziTotali);
    comandi->addStretch();
    comandi->addWidget(cmdRighe);
    comandi->addWidget(cmdFattDocumenti);

    // "&Importi": amounts on the left, the VAT rows beside them.
    auto* importi = new QGridLayout;
    int r = 0;
    // Puts a label and its control side by side in the current row. The row counter is captured by
    // reference, so each increment below moves the next pairs down; colonna 0 fills columns 0 and
    // 1, colonna 2 fills columns 2 and 3.
    const auto coppia = [&](int colonna, const QString& testo, QWidget* w) {
        importi->addWidget(et(testo, w), r, colonna);
        importi->addWidget(w, r, colonna + 1);
    };
    coppia(0, QStringLiteral("Totale merce"), txtImpVoci);
    coppia(2, QStringLiteral("Sc. %"), txtScontoAbituale);
    ++r;
    coppia(0, QStringLiteral("Netto merce"), txtNettoMerce);
    coppia(2, QStringLiteral("Trasp./Imballo"), txtSpeseTraspImb);
    ++r;
    coppia(0, QStringLiteral("Sp. banca"), txtSpeseBanca);
    coppia(2, QStringLiteral("Bolli"), txtSpeseBolli);
    ++r;
    coppia(0, QStringLiteral("I.V.A."), txtImpIva);
    coppia(2, QStringLiteral("Totale"), txtTotDocumento);
    ++r;
    importi->addWidget(lblPercRitAcc, r, 0);
    importi->addWidget(txtPercRitAcc, r, 1, Qt::AlignLeft);
    // The amount spans columns 2 and 3, since the withholding row has no second label.
    importi->addWidget(txtImpRitAcc, r, 2, 1, 2, Qt::AlignLeft);
    ++r;
    importi->addWidget(lblNRegistroIVA, r, 0);
    importi->addWidget(txtNRegistroIVA, r, 1, Qt::AlignLeft);
    // The last row used is 5, so row 6 takes the spare height and keeps the boxes together at the
    // top.
    importi->setRowStretch(r + 1, 1);
    auto* pagina1 = new QHBoxLayout(pagImporti);
    pagina1->addLayout(importi);
    pagina1->addWidget(grdIVA, 1);
    // This total has no place in the layout, but MostraImporti goes on writing to it, so it is
    // kept as a hidden child of the page.
    txtImpTot->setParent(pagImporti);
    txtImpTot->hide();

    // "Sca&denze": terms and bank, the due dates beside them.
    auto* banca = new QFormLayout;
    banca->addRow(et(QStringLiteral("Cond. pagamento"), cmbCondPag), cmbCondPag);
    banca->addRow(et(QStringLiteral("Banca di appoggio"), cmbBancApp), cmbBancApp);
    banca->addRow(QString(), txtBancApp2);
    auto* abi = new QHBoxLayout;
    abi->addWidget(txtABI);
    abi->addWidget(et(QStringLiteral("CAB"), txtCAB));
    abi->addWidget(txtCAB);
    abi->addStretch();
    banca->addRow(et(QStringLiteral("ABI"), txtABI), abi);
    auto* scadenze = new QVBoxLayout;
    scadenze->addWidget(grdScadenze, 1);
    scadenze->addWidget(cmdMovimenti, 0, Qt::AlignRight);
    auto* pagina2 = new QHBoxLayout(pagScadenze);
    pagina2->addLayout(banca, 1);
    pagina2->addLayout(scadenze, 1);

    // "&Contabilità": the article's data, its rows and their totals.
    auto* articolo = new QHBoxLayout;
    articolo->addWidget(et(QStringLiteral("Progressivo I.V.A."), txtProgrIVA));
    articolo->addWidget(txtProgrIVA);
    articolo->addWidget(et(QStringLiteral("Comunicazione operazioni I.V.A."), cmbComunicazioneIVA));
    articolo->addWidget(cmbComunicazioneIVA);
    articolo->addStretch();
    auto* descrizione = new QHBoxLayout;
    descrizione->addWidget(et(QStringLiteral("Descrizione"), txtDescrizione));
    descrizione->addWidget(txtDescrizione, 1);
    auto* pagina3 = new QVBoxLayout(pagContabilita);
    pagina3->addLayout(articolo);
    pagina3->addLayout(descrizione);
    pagina3->addWidget(grdConti, 1);
    pagina3->addLayout(griglie::RigaTotali(pagContabilita, txtTotDare, txtTotAvere, txtDifferenza));

    TabStrip1->addTab(pagImporti, QStringLiteral("&Importi"));
    // This page sits at index 1, and PaginaScadenze puts it back at the same index after removing
    // it.
    TabStrip1->addTab(pagScadenze, QStringLiteral("Sca&denze"));
    TabStrip1->addTab(pagContabilita, QStringLiteral("&Contabilità"));

    auto* corpo = new QVBoxLayout(this);
    corpo->addLayout(testa);
    corpo->addLayout(cliente);
    // The slot for rows a derived window adds to CampiPropri; the accompanying invoice puts its
    // transport lines here.
    corpo->addLayout(CampiPropri());
    corpo->addLayout(comandi);
    corpo->addWidget(TDBGrid1, 2);
    corpo->addWidget(TabStrip1, 3);
    corpo->addLayout(RigaPulsanti());
    grdIVA->setMinimumHeight(110);
    grdScadenze->setMinimumHeight(110);
    grdConti->setMinimumHeight(120);
    TDBGrid1->setMinimumHeight(100);
    TabStrip1->setCurrentWidget(pagImporti);

    // What the options and the firm leave out.
    const Contesto& ctx = Contesto::Corrente();
    // Controls that an option leaves out are hidden, not removed, so bindings and handlers can use
    // them without testing for null.
    txtLetteraDopoNumeroFattura->setVisible(ctx.Opzioni.Fatturazione.StampaLetteraDopoNumero);
    chkGestirePrezziTotali->setVisible(ctx.Opzioni.MostraTotaleRigheDocumento);
    lblNRegistroIVA->setVisible(ctx.Opzioni.NRegistriIVA > 1);
    txtNRegistroIVA->setVisible(ctx.Opzioni.NRegistriIVA > 1);
}

// The accompanying invoice looks for cmdVariaCliente in this list and inserts its own controls
// after it, so that entry has to stay.
QList<QWidget*> frmEditFatture::OrdineTab()
{
    // The kind after the client and agent: a name typed on after the date goes to the client.
    return {txtNumero,     txtLetteraDopoNumeroFattura, txtData->txtData(), txtCliente,        cmdNuovoCliente,  cmdVariaCliente,
            txtAgente,     optFattura,                optNotaCredito,     chkUsaRitenutaAcconto, chkGestirePrezziTotali, cmdRighe,
            cmdFattDocumenti, TDBGrid1,              TabStrip1,          txtScontoAbituale, txtSpeseTraspImb, txtSpeseBanca,
            txtSpeseBolli, txtPercRitAcc,             txtImpRitAcc,       txtNRegistroIVA,   grdIVA,           cmbCondPag,
            cmbBancApp,    txtBancApp2,               txtABI,             txtCAB,            grdScadenze,      cmdMovimenti,
            txtProgrIVA,   cmbComunicazioneIVA,       txtDescrizione,     grdConti,          cmdPrec,          cmdSucc,
            cmdOK,         cmdAbort,                  cmdHelp};
}

// ---- the record ----

modFatture::Fattura frmEditFatture::Nuovo()
{
    Contesto& ctx = Contesto::Corrente();
    modFatture::Fattura f = modFatture::Fattura::Nuova(ctx, Tipo());
    // With "Inserimenti multipli" the next document keeps the kind of the one just saved.
    if (m_notaAccredito && !f.ImpostaNotaAccredito(ctx, true))
        modMessaggi::Messaggio(QStringLiteral("Modello non trovato"));
    // What belonged to the previous document is dropped here. In particular, source documents left
    // in m_inCorso would be passed to the next save and marked for the wrong invoice.
    NoteAggiunte() = false;
    m_idAgente = -1;
    m_giornaleProposto = false;
    m_inCorso = {};
    // The menu exists only after Costruisci has made it, hence the test.
    if (m_carica)
        m_carica->Svuota();
    return f;
}

// Gives back no invoice when the document cannot be opened. A reason, if there is one, is shown
// first. When the window is not yet visible m_nonAperta is also set, and showEvent then closes it.
std::optional<modFatture::Fattura> frmEditFatture::Leggi(const modDocumenti::ChiaveDocumento& chiave)
{
    QString errore;
    std::optional<modFatture::Fattura> f = modFatture::Fattura::Apri(Contesto::Corrente(), chiave, errore);
    if (!f) {
        if (!errore.isEmpty()) {
            modMessaggi::Messaggio(errore);
            // Opened on it: the window does not open, the program goes on.
            if (!isVisible())
                m_nonAperta = true;
        }
        return std::nullopt;
    }
    // A stored invoice starts with no documents read in, so nothing loaded earlier in this window
    // is marked by its save.
    m_inCorso = {};
    return f;
}

void frmEditFatture::showEvent(QShowEvent* e)
{
    FinestraTestataDocumento::showEvent(e);
    if (m_nonAperta) {
        // Queued, so that the show event finishes before the dialog is closed.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    } else if (Aggiunta() && !m_modelloDetto) {
        // Told before anything is typed, over the window just shown.
        m_modelloDetto = true;
        // Asked once per window: m_modelloDetto is already set, and a later show event, such as
        // the one after minimising, does not repeat the message. The queued function keeps its own
        // copy of the text because it runs after this method has returned.
        const QString avviso = m_record.ModelloMancante(Contesto::Corrente());
        if (!avviso.isEmpty())
            QMetaObject::invokeMethod(this, [avviso] { modMessaggi::Messaggio(avviso); }, Qt::QueuedConnection);
    }
}

void frmEditFatture::Mostra()
{
    FinestraTestataDocumento::Mostra();
    const bool aggiunta = Aggiunta();
    // The number's letter, the kind, the progressive, the register and the withholding can be
    // chosen only while adding. On a stored invoice they are shown but disabled.
    for (QWidget* w : std::initializer_list<QWidget*>{txtLetteraDopoNumeroFattura, frTipoDocumento, txtProgrIVA, txtNRegistroIVA,
                                                      chkUsaRitenutaAcconto})
        w->setEnabled(aggiunta);
    // With no entries in the menu there is nothing to load, so its button disappears.
    cmdFattDocumenti->setVisible(!m_carica->actions().isEmpty());
    // VAT rows are typed in the year's currency only over a document of the firm's.
    grdIVA->setEnabled(m_record.Doc.Moneta == MonetaDitta());
    // A stored invoice's grids show and take its registration's year's currency.
    m_iva->ImpostaMoneta(MonetaAnno());
    m_conti->ImpostaMoneta(MonetaAnno());
    // The page for due dates is added or removed before the grids are filled, because each record
    // may use a different model.
    PaginaScadenze();
    MostraGriglie();
}

void frmEditFatture::MostraPropri()
{
    const modDocumenti::DatiFattura& f = m_record.Doc.Fattura;
    m_fattura.Mostra(f);
    for (QWidget* w : std::initializer_list<QWidget*>{lblPercRitAcc, txtPercRitAcc, txtImpRitAcc})
        w->setVisible(f.UsaRitenutaAcconto);
    // The modified mark tells eventFilter and ConfermaDigitazione that an amount was typed and not
    // yet computed. A record just shown has none, so merely passing through its boxes recomputes
    // nothing.
    for (QLineEdit* t : {txtScontoAbituale, txtSpeseTraspImb, txtSpeseBanca, txtSpeseBolli, txtPercRitAcc, txtImpRitAcc})
        t->setModified(false);
}

void frmEditFatture::PrendiPropri()
{
    modDocumenti::DatiFattura& f = m_record.Doc.Fattura;
    // The bound fields come first, because the next step depends on the withholding flag they
    // bring from its check box.
    m_fattura.Prendi(f);
    // The withholding's amount is shown with the other amounts the engine computes.
    f.ImportoRitAcc = f.UsaRitenutaAcconto ? m_record.InMonetaFirma(Numero(txtImpRitAcc)) : Importo();
}

Esiti frmEditFatture::Prendi()
{
    const Esiti e = FinestraTestataDocumento::Prendi();
    // The window and the record each keep a changed flag. The engine works on the record, so the
    // window's flag is copied into it every time the controls are taken.
    m_record.DatiModificati = DatiModificati;
    return e;
}

bool frmEditFatture::Salva()
{
    // The journal an OK proposes holds the figures of that moment: when the save is refused it
    // goes, so that figures put right afterwards (rows computed again at a changed rate) give
    // the next OK a journal of their own.
    const bool proposto = m_giornaleProposto;
    // A copy of the rows as they were before the base's save, which may lead to Controlla
    // proposing a journal.
    const auto giornale = m_record.Parti.RigheArticolo;
    if (FinestraTestataDocumento::Salva())
        return true;
    // True only when this very save made the proposal. The earlier rows then return and the flag
    // goes off, so the next OK builds the journal anew. A journal proposed before, by entering its
    // grid, is kept even though the save failed.
    if (!proposto && m_giornaleProposto) {
        m_record.Parti.RigheArticolo = giornale;
        m_giornaleProposto = false;
        m_conti->Aggiorna();
        TotaliGiornale();
    }
    return false;
}

Esiti frmEditFatture::Controlla(Domande& domande)
{
    // A new invoice whose journal grid was never visited gets the rows its focus would build;
    // rows the user deleted stay deleted.
    if (Aggiunta() && !m_giornaleProposto)
        ProponiGiornale();
    // Validation works on the record and may change it, which is why numbers, rows and grids are
    // all shown again below.
    const Esiti e = m_record.Valida(Contesto::Corrente(), domande);
    // The checks drop trailing empty rows and the due dates of a model without them.
    MostraNumeri();
    // The earlier value is saved and put back, since this may run inside a load that still needs
    // the flag on. While it is on, Totali shows the amounts just checked and does not compute them
    // again.
    const bool prima = m_caricamento;
    m_caricamento = true;
    VisualizzaVociModificate();
    MostraGriglie();
    m_caricamento = prima;
    return e;
}

frmEditFatture::Scritto frmEditFatture::ScriviRecord(modErroriCondivisione::Scrittura& s, Contesto& ctx)
{
    // The const view makes sure that writing does not change the record held by the window, so a
    // refused write leaves it ready for another attempt. The documents read in are handed over for
    // marking as part of the same write.
    return std::as_const(m_record).Scrivi(
        s, ctx, CaricaDocumenti::MarcaturaAlSalvataggio(ctx, Tipo(), Aggiunta(), m_record.Doc.Data, m_inCorso.Sorgenti));
}

std::optional<QString> frmEditFatture::Rifiuto(const Scritto& scritto) const
{
    // A refusal from the base is reported first; the registration's own refusal is given only when
    // there is no other.
    if (const std::optional<QString> numero = FinestraTestataDocumento::Rifiuto(scritto))
        return numero;
    return scritto.registrazione.Rifiuto;
}

bool frmEditFatture::DaRimediare(const Scritto& scritto) const
{
    // Adds one case to the base's: the IVA progressive was taken in the meantime. Like a taken
    // number, it can be cured with a new proposal.
    return FinestraTestataDocumento::DaRimediare(scritto) || scritto.registrazione.ProgressivoOccupato;
}

// Returns true when new numbers were found and shown. When no free one is left it tells the user
// and returns false, leaving the invoice unsaved in the window.
bool frmEditFatture::Rimedia(const Scritto&)
{
    // Another user saved the proposed number or progressive meanwhile: the next free ones,
    // checked again.
    if (m_record.RiproponiNumeri(Contesto::Corrente())) {
        MostraNumeri();
        return true;
    }
    modMessaggi::Messaggio(Contatori::TestoNumerazioneEsaurita);
    return false;
}

void frmEditFatture::MostraNumeri()
{
    // A proposal another user took meanwhile was proposed again.
    MostraNumero();
    // If the box already reads as the record's progressive, the text is left untouched. An empty
    // box reads as 0 and so matches a progressive not assigned.
    if (txtProgrIVA->text().toInt() == m_record.progrIVA)
        return;
    const bool prima = m_caricamento;
    m_caricamento = true;
    txtProgrIVA->setText(m_record.progrIVA > 0 ? QString::number(m_record.progrIVA) : QString());
    m_caricamento = prima;
}

void frmEditFatture::DopoScrittura(const Scritto& scritto)
{
    // Remembered before the base goes on, because Nuovo uses it to give the next document the same
    // kind.
    m_notaAccredito = m_record.Doc.Fattura.NotaAccredito;
    FinestraTestataDocumento::DopoScrittura(scritto);
    const bool prima = m_caricamento;
    m_caricamento = true;
    MostraGriglie();
    m_caricamento = prima;
}

// The record has a separate flag for payments. cmdMovimenti_Click does not set DatiModificati, so
// testing that alone could miss a collection entered on an otherwise unchanged invoice.
bool frmEditFatture::DaSalvare() const { return DatiModificati || m_record.PagamentiModificati; }

// Finds the control for a field name, trying the date, then the invoice section, then the base
// class. A page is brought forward only if it is still in TabStrip1, as the due dates page may
// have been removed.
QWidget* frmEditFatture::ControlloDi(const QString& campo)
{
    QWidget* w = campo == QLatin1String("txtData") ? txtData->txtData() : m_fattura.Controllo(campo);
    if (!w)
        w = FinestraTestataDocumento::ControlloDi(campo);
    // A control on a page behind another: its page comes to the front.
    for (QWidget* p : {pagImporti, pagScadenze, pagContabilita})
        if (w && p->isAncestorOf(w) && TabStrip1->indexOf(p) >= 0)
            TabStrip1->setCurrentWidget(p);
    return w;
}

void frmEditFatture::ConfermaDigitazione()
{
    // A cell still being edited is not yet in the record. It has to be confirmed before anything
    // below reads the rows.
    for (griglie::GrigliaRegistrazione* g : {grdIVA, grdScadenze, grdConti})
        g->ConfermaModifica();
    // An amount typed and not left yet counts as left.
    if (txtPercRitAcc->isModified()) {
        // The same steps eventFilter takes when the percentage box is left: take the controls,
        // compute the amount, clear the mark, show the result.
        Prendi();
        m_record.CalcolaRitenutaAcconto();
        txtPercRitAcc->setModified(false);
        MostraImporti();
    }
    for (QLineEdit* t : {txtScontoAbituale, txtSpeseTraspImb, txtSpeseBanca, txtSpeseBolli})
        if (t->isModified()) {
            // One call takes and recomputes all four boxes, so the loop ends at the first one
            // found modified.
            ImportiCambiati();
            break;
        }
}

// ---- amounts ----

bool frmEditFatture::PrezziTotali() const { return chkGestirePrezziTotali->isChecked(); }

void frmEditFatture::Totali()
{
    // Reading or clearing shows what the engine computed; a change of the rows recomputes.
    if (m_caricamento)
        MostraImporti();
    else
        Ricalcolo();
}

// Takes the controls first, so that the engine computes with what has just been typed, then shows
// totals and grids with the loading flag on. The data count as changed afterwards even if the
// figures come out the same.
void frmEditFatture::Ricalcolo()
{
    Contesto& ctx = Contesto::Corrente();
    Prendi();
    // The engine gathers its warnings here and they are shown once the calculation is over, as
    // notices that need no answer.
    QStringList avvisi;
    m_record.Ricalcola(ctx, &avvisi);
    for (const QString& a : avvisi)
        modMessaggi::Notifica(a);
    const bool prima = m_caricamento;
    m_caricamento = true;
    MostraImporti();
    MostraGriglie();
    m_caricamento = prima;
    DatiModificati = true;
}

void frmEditFatture::ControllaTotale()
{
    DomandeUtente domande;
    Esiti esiti;
    // The engine may ask the user something before it adjusts the record. It returns true when the
    // grids have to be shown again; its outcomes are displayed in either case, at the end.
    if (m_record.ControllaTotaleCambiato(Contesto::Corrente(), domande, esiti)) {
        MostraGriglie();
        // The journal comes to the front unless the keyboard is on another page: what is typed
        // next goes to the field the user was going to, not into the accounts. The window's own
        // focus is asked: the question's box may still hold the application's.
        QWidget* fuoco = isVisible() ? focusWidget() : nullptr;
        if (!fuoco || (!pagImporti->isAncestorOf(fuoco) && !pagScadenze->isAncestorOf(fuoco)))
            TabStrip1->setCurrentWidget(pagContabilita);
        DatiModificati = true;
    }
    Esponi(esiti);
}

void frmEditFatture::Esponi(const Esiti& esiti) { MostraEsiti(esiti, nullptr); }

// The charges are formatted first, because Ricalcolo reads them back from their boxes. The
// discount is left out of that step since it is a percentage. The modified marks go last, so that
// leaving a box again without typing starts no new calculation.
void frmEditFatture::ImportiCambiati()
{
    const bool euro = m_record.Doc.Moneta == Moneta::Euro;
    for (QLineEdit* t : {txtSpeseTraspImb, txtSpeseBanca, txtSpeseBolli})
        modTesto::FormattaCampoImporto(t, euro);
    Ricalcolo();
    ControllaTotale();
    for (QLineEdit* t : {txtScontoAbituale, txtSpeseTraspImb, txtSpeseBanca, txtSpeseBolli})
        t->setModified(false);
}

void frmEditFatture::MostraImporti()
{
    const QString moneta = MonetaDoc();
    txtImpVoci->setText(modTesto::FormattaImporto(m_record.TotaleMerce, moneta));
    txtNettoMerce->setText(modTesto::FormattaImporto(m_record.NettoMerce(), moneta));
    txtImpTot->setText(modTesto::FormattaImporto(m_record.ImponibileTotale, moneta));
    txtImpIva->setText(modTesto::FormattaImporto(m_record.IVATotale, moneta));
    // The only amount here in the registration year's currency; the others are in the document's.
    txtTotDocumento->setText(modTesto::FormattaImporto(m_record.TotaleRegistrato(Contesto::Corrente()), Codice(MonetaAnno())));
    // Without the withholding the box stays as MostraRitenuta left it, cleared and hidden.
    if (chkUsaRitenutaAcconto->isChecked())
        txtImpRitAcc->setText(modTesto::FormattaImporto(m_record.Ritenuta(), moneta));
}

void frmEditFatture::MostraGriglie()
{
    m_iva->Aggiorna();
    m_scadenze->Aggiorna();
    m_conti->Aggiorna();
    TotaliGiornale();
    // Repeated from MostraImporti because some callers, such as TipoDocumentoCliccato, refresh the
    // grids without showing the other amounts.
    txtTotDocumento->setText(modTesto::FormattaImporto(m_record.TotaleRegistrato(Contesto::Corrente()), Codice(MonetaAnno())));
}

void frmEditFatture::TotaliGiornale()
{
    griglie::MostraTotaliGiornale(m_record.Parti.RigheArticolo, MonetaAnno(), txtTotDare, txtTotAvere, txtDifferenza);
}

void frmEditFatture::TotaliIVA()
{
    Contesto& ctx = Contesto::Corrente();
    // Goes the opposite way from Ricalcolo: here the VAT rows typed by the user give the totals.
    // The controls are not taken and the document's rows are not computed again.
    m_record.TotaliDaRigheIVA(ctx);
    txtTotDocumento->setText(modTesto::FormattaImporto(m_record.TotaleRegistrato(ctx), Codice(MonetaAnno())));
    // A journal not edited by hand followed the VAT rows.
    m_conti->Aggiorna();
    TotaliGiornale();
}

void frmEditFatture::PaginaScadenze()
{
    // A model without due dates has no page for them.
    const int i = TabStrip1->indexOf(pagScadenze);
    // Whether the tab is present is the only state kept, so a second call for the same model does
    // nothing and leaves the current page alone. removeTab does not delete the page, which is why
    // the same widget can be inserted again later.
    if (!m_record.ModelloConScadenze && i >= 0) {
        TabStrip1->removeTab(i);
        TabStrip1->setCurrentIndex(0);
    } else if (m_record.ModelloConScadenze && i < 0) {
        TabStrip1->insertTab(1, pagScadenze, QStringLiteral("Sca&denze"));
        TabStrip1->setCurrentIndex(0);
    }
}

// Serves the user's click only. MostraPropri shows or hides the same controls for a record,
// without the percentage from the options, so a stored percentage is not replaced.
void frmEditFatture::MostraRitenuta()
{
    const bool si = chkUsaRitenutaAcconto->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{lblPercRitAcc, txtPercRitAcc, txtImpRitAcc})
        w->setVisible(si);
    if (si) {
        txtPercRitAcc->setText(Percentuale(Contesto::Corrente().Opzioni.PercentualeRitenutaAccontoFatture));
    } else {
        txtPercRitAcc->clear();
        txtImpRitAcc->clear();
    }
}

void frmEditFatture::chkUsaRitenutaAcconto_Click()
{
    // Must come before Ricalcolo, which reads the percentage from its box. With 20 in the options,
    // the box is first set to "20" and the withholding is then computed at that rate.
    MostraRitenuta();
    Ricalcolo();
    ControllaTotale();
}

void frmEditFatture::TipoDocumentoCliccato(bool notaAccredito)
{
    if (m_caricamento)
        return;
    Contesto& ctx = Contesto::Corrente();
    // Taken first so that typed data are in the record before the engine changes it for the new
    // kind. At most one message follows: either the model was not found or something is missing
    // from it.
    Prendi();
    if (!m_record.ImpostaNotaAccredito(ctx, notaAccredito))
        modMessaggi::Messaggio(QStringLiteral("Modello non trovato"));
    else if (const QString avviso = m_record.ModelloMancante(ctx); !avviso.isEmpty())
        modMessaggi::Messaggio(avviso);
    m_notaAccredito = notaAccredito;
    const bool prima = m_caricamento;
    m_caricamento = true;
    // The engine may have given the new kind another description. The box must show it, or the
    // next Prendi would put the old text back.
    txtDescrizione->setText(m_record.Descrizione);
    m_caricamento = prima;
    // The new kind may use a model with or without due dates, so the page is checked again.
    PaginaScadenze();
    MostraGriglie();
}

void frmEditFatture::ProponiGiornale()
{
    // Rows already there, proposed or typed, are never replaced.
    if (!m_record.Parti.RigheArticolo.isEmpty())
        return;
    Prendi();
    m_record.CostruisciGiornale(Contesto::Corrente());
    // The flag stays on once set, which is how Controlla knows that rows missing now were deleted
    // by the user. If no rows could be built it stays off, and the next OK tries again.
    m_giornaleProposto = m_giornaleProposto || !m_record.Parti.RigheArticolo.isEmpty();
    m_conti->Aggiorna();
    TotaliGiornale();
}

// An empty register becomes 1. The controls are then taken before the proposal, because the
// progressive depends on the register held in the record. Mostra disables the box on a stored
// invoice, so its progressive is not proposed again from here.
void frmEditFatture::LasciaRegistroIVA()
{
    if (txtNRegistroIVA->text().trimmed().isEmpty())
        txtNRegistroIVA->setText(QStringLiteral("1"));
    Prendi();
    m_record.ProponiProgressivoIVA(Contesto::Corrente());
    txtProgrIVA->setText(QString::number(m_record.progrIVA));
}

// ---- client and agent ----

void frmEditFatture::AvvisiCliente(const Nominativo& c)
{
    // The notice appears only when both the partita IVA and the tax code are missing; a client
    // with either one raises none.
    if (c.PartitaIVA.trimmed().isEmpty() && c.CodiceFiscale.trimmed().isEmpty())
        modMessaggi::Notifica(QStringLiteral("ATTENZIONE: il cliente selezionato è privo di partita IVA"));
}

void frmEditFatture::ClienteScelto(const Nominativo& c)
{
    // The client's values go into the record first and from there into the boxes. The second step
    // is needed because the next Prendi reads the boxes and would overwrite the new values with
    // the old texts.
    modFatture::ValoriCliente(m_record.Doc, c, modFatture::OrigineCliente::Scelto);
    const modDocumenti::DatiFattura& f = m_record.Doc.Fattura;
    const Moneta m = m_record.Doc.Moneta;
    txtSpeseBanca->setText(SenzaZero(m_record.SpeseBanca(), m));
    txtScontoAbituale->setText(Percentuale(f.ScontoAbituale));
    // On an accompanying invoice the bank codes, transport charges and agent are not copied from
    // the client into the boxes.
    if (!m_record.Accompagnatoria()) {
        txtABI->setText(f.ABI);
        txtCAB->setText(f.CAB);
        txtSpeseTraspImb->setText(SenzaZero(m_record.SpeseTrasporto(), m));
        m_idAgente = f.idAgente.value_or(-1);
        txtAgente->setText(f.idAgente ? modLetture::NomeCliFor(Contesto::Corrente().Db(), *f.idAgente) : QString());
        modScelte::SceltaPresa(txtAgente, m_idAgente);
    }
    // Another client over rows already typed: its charges and discount change the totals.
    if (!m_record.Doc.Voci.isEmpty()) {
        Ricalcolo();
        ControllaTotale();
    }
}

bool frmEditFatture::NoteCliente(const Nominativo& c) const { return c.NoteInFattura; }

// Returns true when the box is settled: empty, unchanged since the last choice, or matched to an
// agent. False means that nothing was chosen; the id is then dropped and the cursor goes back to
// the box.
bool frmEditFatture::CercaAgente()
{
    if (modTesto::StringaVuota(txtAgente->text())) {
        m_idAgente = -1;
        return true;
    }
    // The text still belongs to the agent already taken, so no search is opened. Otherwise each
    // pass through the box could ask again.
    if (modScelte::SceltaGiaPresa(txtAgente, m_idAgente))
        return true;
    const modScelte::CliForScelto scelto = modScelte::ScegliAgente(txtAgente->text(), true);
    if (!scelto) {
        // The text shown is no agent's: the agent taken before is not kept under it.
        m_idAgente = -1;
        txtAgente->setFocus();
        return false;
    }
    m_idAgente = scelto->idCliFor;
    txtAgente->setText(scelto->nomeAbituale);
    modScelte::SceltaPresa(txtAgente, m_idAgente);
    return true;
}

// ---- buttons ----

void frmEditFatture::cmdRighe_Click()
{
    Contesto& ctx = Contesto::Corrente();
    // Both totals are read before the rows window opens, since it changes the record. DopoRighe
    // receives them to compare with the new ones.
    const Importo prima = m_record.TotaleMerce;
    const Importo registrato = m_record.TotaleRegistrato(ctx);
    FinestraTestataDocumento::cmdRighe_Click();
    DomandeUtente domande;
    Esiti esiti;
    if (m_record.DopoRighe(ctx, prima, registrato, domande, esiti)) {
        MostraGriglie();
        TabStrip1->setCurrentWidget(pagContabilita);
    }
    Esponi(esiti);
    txtScontoAbituale->setFocus();
}

void frmEditFatture::cmdMovimenti_Click()
{
    Contesto& ctx = Contesto::Corrente();
    Prendi();
    // A value here means the collection cannot be entered. Its text is the reason to show, and an
    // empty text means stopping without a message.
    if (const auto no = m_record.IncassoNonPossibile(ctx)) {
        if (!no->isEmpty())
            modMessaggi::Messaggio(*no);
        return;
    }
    // Confirms a cell still being edited before the current row is used. With no row selected the
    // index is -1 and the method ends.
    grdScadenze->ConfermaModifica();
    const int indice = grdScadenze->currentIndex().row();
    if (indice < 0 || indice >= m_record.Parti.ElencoScadenze.size())
        return;
    // The movement window works on this copy. If the user gives up, the record's own cache has not
    // been touched.
    CacheMovimentiGiornale cache = m_record.Parti.CacheMovimentiGiornale;
    m_record.ArticoloIncasso(indice, cache.TestataMovimento, cache.RigheMovimento);
    // The parameters go on the stack only after every early return above, so none is left behind.
    // The order counts, since the last one pushed, "V", is the first to come off.
    StackParametri::Push(
        QVariant::fromValue(m_record.DovutoIncasso(ctx, indice)));
    StackParametri::Push(QStringLiteral("V"));
    {
        // The inner block destroys the movement window before its result is taken from the stack.
        frmEditMovimentiPrimanota f(cache, this);
        Modale::Mostra(&f);
    }
    // Anything but a true result leaves the record's due dates as they were.
    if (!StackParametri::Pop().toBool())
        return;
    m_record.RegistraIncasso(indice, cache.TestataMovimento, cache.RigheMovimento);
    m_scadenze->Aggiorna();
}

void frmEditFatture::cmdFattDocumenti_Click()
{
    // Under the button, as a drop-down.
    m_carica->popup(cmdFattDocumenti->mapToGlobal(QPoint(0, cmdFattDocumenti->height())));
}

void frmEditFatture::VersoCaricamento(CaricaDocumenti::DocumentoInCorso& doc)
{
    // The loader must see what is typed in the window now, not the record as last computed.
    Prendi();
    const modDocumenti::Documento& d = m_record.Doc;
    doc.Tipo = Tipo();
    doc.Aggiunta = Aggiunta();
    doc.PrezziIVACompresa = d.PrezziUnitariIVACompresa;
    doc.Moneta = MonetaDoc();
    // The same structure is used for every load, so a client from an earlier one has to go when
    // the box is now empty.
    doc.Cliente.reset();
    if (IdCliFor() > 0)
        doc.Cliente = modLetture::LeggiCliFor(Contesto::Corrente(), IdCliFor());
    CaricaDocumenti::DalDocumento(d, doc);
    doc.NoteClienteAggiunte = NoteAggiunte();
}

// Puts the loaded document into the record, then into the controls, and only then checks the
// total. The order matters: a calculation that took the controls before MostraRecord would bring
// the old values back over the loaded ones.
void frmEditFatture::DalCaricamento(const CaricaDocumenti::DocumentoInCorso& doc)
{
    modDocumenti::Documento& d = m_record.Doc;
    d.IdClifor = doc.Cliente ? std::optional<qint32>(doc.Cliente->idCliFor) : std::nullopt;
    CaricaDocumenti::NelDocumento(doc, d);
    NoteAggiunte() = doc.NoteClienteAggiunte;
    MostraRecord();
    // The rows, totals and VAT rows follow; journal rows proposed earlier are asked about.
    VisualizzaVociModificate();
    ControllaTotale();
    DatiModificati = true;
}

// Leaving a box is what commits it, and entering some controls prepares them. Nothing is consumed
// here: each event goes on to the base filter. While a record is being loaded, focus changes
// commit nothing.
bool frmEditFatture::eventFilter(QObject* oggetto, QEvent* evento)
{
    const QEvent::Type t = evento->type();
    if (t == QEvent::FocusOut && !m_caricamento) {
        if (oggetto == txtAgente) {
            // Leaving the box for "Annulla" closes the window without a lookup.
            if (modScelte::CasellaLasciata(evento) && QApplication::focusWidget() != cmdAbort)
                CasellaRicerca::Di(txtAgente)->Conferma();
        } else if (oggetto == txtScontoAbituale || oggetto == txtSpeseTraspImb || oggetto == txtSpeseBanca || oggetto == txtSpeseBolli) {
            // Left without a change: nothing is recomputed.
            if (static_cast<QLineEdit*>(oggetto)->isModified())
                ImportiCambiati();
        } else if (oggetto == txtPercRitAcc) {
            // The amount is computed from the percentage only after real typing, so passing
            // through the box keeps an amount entered by hand.
            if (txtPercRitAcc->isModified()) {
                Prendi();
                m_record.CalcolaRitenutaAcconto();
                txtPercRitAcc->setModified(false);
                MostraImporti();
            }
        } else if (oggetto == txtImpRitAcc) {
            // A withholding amount typed by hand is only formatted. It reaches the record when
            // PrendiPropri next reads the box.
            modTesto::FormattaCampoImporto(txtImpRitAcc, m_record.Doc.Moneta == Moneta::Euro);
        } else if (oggetto == txtNRegistroIVA) {
            LasciaRegistroIVA();
        } else if (oggetto == txtData->txtData()) {
            // An empty date raises no message here. Otherwise the text is normalised before the
            // test, and the user is told but not held in the box.
            if (!txtData->Text().trimmed().isEmpty() && !modDate::DataValida(modDate::NormalizzaData(txtData->Text())))
                modMessaggi::Messaggio(QStringLiteral("Data non corretta"));
        } else if (oggetto == cmbCondPag) {
            // The due-date trigger: a stored invoice keeps the due dates it has.
            if (cmbCondPag->currentIndex() != m_condPagAlFuoco || m_record.Parti.ElencoScadenze.isEmpty())
                if (Aggiunta() || m_record.Parti.ElencoScadenze.isEmpty()) {
                    // Reached when a new invoice's terms changed or when there are no due dates
                    // yet. If the index was 2 on entry and is 2 on leaving, existing due dates
                    // stay; if it becomes 3 on a new invoice they are computed again.
                    Prendi();
                    m_record.CalcolaScadenzeFattura(Contesto::Corrente());
                    m_scadenze->Aggiorna();
                }
        }
    } else if (t == QEvent::FocusIn) {
        // The payment terms are remembered on entry for the comparison made on leaving, and the
        // journal grid gets its proposed rows. The selection of a box's text is queued because the
        // mouse press that gave it focus would otherwise clear it.
        if (oggetto == cmbCondPag)
            m_condPagAlFuoco = cmbCondPag->currentIndex();
        else if (oggetto == grdConti)
            ProponiGiornale();
        else if (oggetto == txtScontoAbituale || oggetto == txtNRegistroIVA || oggetto == txtLetteraDopoNumeroFattura
                 || oggetto == txtDescrizione)
            QMetaObject::invokeMethod(static_cast<QLineEdit*>(oggetto), &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    return FinestraTestataDocumento::eventFilter(oggetto, evento);
}
