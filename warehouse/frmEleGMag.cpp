/*
 * Collects the filters, order and layout of the stock movements listing and runs it. The
 * constructor builds the fields and presets the current month; cmdOk_Click turns them into one
 * options object, which both the header and the writer receive. The customer and supplier boxes
 * each have a lookup object that holds the chosen id, and text in one disables the other. Checks
 * come before the report starts, and a failed one leaves the window open with its contents.
 */
#include "warehouse/frmEleGMag.h"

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
#include <QVBoxLayout>

#include "accounting/ui/FinestraStampa.h"
#include "core/Contesto.h"
#include "core/modDate.h"
#include "core/modLetture.h"
#include "core/modMessaggi.h"
#include "warehouse/ui/CaselleMagazzino.h"
#include "core/ui/Controlli.h"
#include "core/ui/DateGiornoMeseUD.h"
#include "core/ui/ProceduraReport.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/TestoMaiuscolo.h"
#include "core/ui/modFinestre.h"
#include "core/ui/modScelte.h"
#include "warehouse/modElencoArticoli.h"
#include "warehouse/modElencoMovimenti.h"
#include "warehouse/ui/ModificaMassiva.h"

REGISTRA_FINESTRA(frmEleGMag)

namespace {

// Builds an upper-case box that accepts at most limite characters and is wide enough for that many
// letters W, so a full entry of wide letters stays visible.
QLineEdit* Casella(QWidget* genitore, const char* nome, int limite)
{
    auto* c = new QLineEdit(genitore);
    c->setObjectName(QLatin1String(nome));
    c->setMaxLength(limite);
    Controlli::LarghezzaPer(c, QString(limite, u'W'));
    TestoMaiuscolo(c);
    return c;
}

using CaselleMagazzino::Opzione;

// An index of -1 in these lists means no choice, and cmdOk_Click then leaves that filter unset.
QComboBox* Lista(QWidget* genitore, const char* nome)
{
    auto* l = new QComboBox(genitore);
    l->setObjectName(QLatin1String(nome));
    CaselleMagazzino::SvuotaConCanc(l);
    return l;
}

// Moves the options into their own frame and button group. They are created as children of the
// dialog, where they would all be siblings; separate frames and groups keep the order and the
// layout as two independent choices.
QGroupBox* Cornice(QWidget* genitore, const QString& titolo, std::initializer_list<QRadioButton*> opzioni)
{
    auto* g = new QGroupBox(titolo, genitore);
    auto* l = new QVBoxLayout(g);
    auto* gruppo = new QButtonGroup(g);
    for (QRadioButton* o : opzioni) {
        o->setParent(g);
        l->addWidget(o);
        gruppo->addButton(o);
    }
    return g;
}

}  // namespace

frmEleGMag::frmEleGMag(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmEleGMag"));
    setWindowTitle(QStringLiteral("Elenco movimenti di magazzino"));
    txtDataIni = new DateGiornoMeseUD(this);
    txtDataIni->setObjectName(QStringLiteral("txtDataIni"));
    txtDataFin = new DateGiornoMeseUD(this);
    txtDataFin->setObjectName(QStringLiteral("txtDataFin"));
    txtCodIni = Casella(this, "txtCodIni", 16);
    txtCodFin = Casella(this, "txtCodFin", 16);
    txtFamiglia = Casella(this, "txtFamiglia", 5);
    txtFornitore = Casella(this, "txtFornitore", 25);
    txtCliente = Casella(this, "txtCliente", 25);
    cmbProduttori = Lista(this, "cmbProduttori");
    cmbCausali = Lista(this, "cmbCausali");
    txtCollocazione = new QLineEdit(this);
    txtCollocazione->setObjectName(QStringLiteral("txtCollocazione"));
    optOrdCodice = Opzione(this, "optOrdCodice", QStringLiteral("Codice articolo"));
    optOrdData = Opzione(this, "optOrdData", QStringLiteral("Data movimento"));
    optOrdCliFor = Opzione(this, "optOrdCliFor", QStringLiteral("Cliente/Fornitore"));
    optCompleta = Opzione(this, "optCompleta", QStringLiteral("Completa"));
    optSintetica = Opzione(this, "optSintetica", QStringLiteral("Sintetica"));
    chkSoloTotali = new QCheckBox(QStringLiteral("Stampa solo i totali"), this);
    chkSoloTotali->setObjectName(QStringLiteral("chkSoloTotali"));
    const finestrastampa::Uscita uscita = finestrastampa::CreaUscita(this, false);
    optVideo = uscita.optVideo;
    optStampante = uscita.optStampante;

    auto* campi = new QFormLayout;
    // The label is tied to its field when the row is added, so both are always created together.
    const auto riga = [&](const QString& testo, QWidget* w) { campi->addRow(Controlli::Etichetta(this, testo, w), w); };
    riga(QStringLiteral("Data iniziale"), txtDataIni);
    riga(QStringLiteral("Data finale"), txtDataFin);
    riga(QStringLiteral("Codice iniziale"), txtCodIni);
    riga(QStringLiteral("Codice finale"), txtCodFin);
    riga(QStringLiteral("Famiglia"), txtFamiglia);
    riga(QStringLiteral("Fornitore"), txtFornitore);
    riga(QStringLiteral("Cliente"), txtCliente);
    riga(QStringLiteral("Produttore"), cmbProduttori);
    riga(QStringLiteral("Causale mov."), cmbCausali);
    riga(QStringLiteral("Collocazione"), txtCollocazione);
    auto* scelte = new QHBoxLayout;
    scelte->addWidget(Cornice(this, QStringLiteral("Ordinare secondo"), {optOrdCodice, optOrdData, optOrdCliFor}));
    auto* tipo = Cornice(this, QStringLiteral("Tipo stampa"), {optCompleta, optSintetica});
    // Cornice gave the frame a vertical layout, so the check box lands below the two layout
    // options without joining their button group.
    tipo->layout()->addWidget(chkSoloTotali);
    scelte->addWidget(tipo);
    scelte->addWidget(uscita.Frame2);
    auto* colonna = new QVBoxLayout;
    colonna->addLayout(campi);
    colonna->addLayout(scelte);
    const finestrastampa::Pulsanti p = finestrastampa::CompletaFinestra(this, colonna, QStringLiteral("ElencoMovimentiMagazzino.htm"));
    cmdOk = p.cmdOk;
    cmdAbort = p.cmdAbort;
    cmdHelp = p.cmdHelp;
    // These need cmdAbort, so they can only be created once CompletaFinestra has made the buttons.
    // The customer box uses the same class with a different chooser.
    m_fornitore = new ModificaMassiva::CasellaFornitore(txtFornitore, cmdAbort);
    m_cliente = new ModificaMassiva::CasellaFornitore(txtCliente, cmdAbort, modScelte::ScegliCliente);

    optOrdCodice->setChecked(true);
    optSintetica->setChecked(true);
    // The period runs from the first of the current month to today: opened on 17/03/2024 it
    // proposes 01/03/2024 to 17/03/2024. It follows the system date, while the header uses the
    // program's work date.
    const QDate oggi = QDate::currentDate();
    txtDataIni->SetText(QDate(oggi.year(), oggi.month(), 1).toString(QStringLiteral("dd/MM/yyyy")));
    txtDataFin->SetText(oggi.toString(QStringLiteral("dd/MM/yyyy")));
    // A client and a supplier exclude each other.
    connect(txtCliente, &QLineEdit::textChanged, this, [this](const QString& t) { txtFornitore->setEnabled(t.trimmed().isEmpty()); });
    // The text is trimmed, so blanks alone do not disable the other box, and clearing the text
    // enables it again.
    connect(txtFornitore, &QLineEdit::textChanged, this, [this](const QString& t) { txtCliente->setEnabled(t.trimmed().isEmpty()); });
    // clicked fires on user action only, not on setChecked, so the constructor has to call the
    // method once itself for the starting state.
    for (QRadioButton* o : {optOrdCodice, optOrdData, optOrdCliFor, optCompleta, optSintetica})
        connect(o, &QRadioButton::clicked, this, &frmEleGMag::ImpostaVisibilitaStampaTotali);
    connect(cmdOk, &QPushButton::clicked, this, &frmEleGMag::cmdOk_Click);
    modScelte::CaricaComboProduttori(cmbProduttori);
    modScelte::CaricaComboCausaliMagazzino(cmbCausali);
    // Filling a combo box selects its first entry. Resetting to -1 after loading keeps the listing
    // unfiltered until the user picks something.
    cmbProduttori->setCurrentIndex(-1);
    cmbCausali->setCurrentIndex(-1);
    ImpostaVisibilitaStampaTotali();
    modFinestre::CaricaForm(this, false);
    txtDataIni->txtData()->setFocus();
}

void frmEleGMag::ImpostaVisibilitaStampaTotali()
{
    // Hiding the box does not clear its tick, so the tick comes back when both conditions hold
    // again.
    chkSoloTotali->setVisible(optOrdCodice->isChecked() && optSintetica->isChecked());
}

void frmEleGMag::cmdOk_Click()
{
    // A party typed but not chosen.
    for (QLineEdit* casella : {txtCliente, txtFornitore}) {
        ModificaMassiva::CasellaFornitore* scelta = casella == txtCliente ? m_cliente : m_fornitore;
        // Text without an id is a name that was never resolved. Going on would drop the filter and
        // list every party, so the run stops here.
        if (!casella->text().trimmed().isEmpty() && scelta->Id() < 0) {
            txtDataIni->txtData()->setFocus();
            return;
        }
    }
    // Missing dates are caught before conversion, because an empty date would also be invalid and
    // give the wrong message.
    if (txtDataIni->Text().trimmed().isEmpty() || txtDataFin->Text().trimmed().isEmpty()) {
        modMessaggi::Messaggio(modElencoArticoli::TestoDateValMancanti());
        return;
    }
    namespace M = modElencoMovimenti;
    M::Opzioni o;
    o.dataIni = finestrastampa::Data(txtDataIni);
    o.dataFin = finestrastampa::Data(txtDataFin);
    if (!o.dataIni.isValid() || !o.dataFin.isValid()) {
        modMessaggi::Messaggio(modElencoArticoli::TestoDateValErrate());
        return;
    }
    o.codIni = txtCodIni->text();
    o.codFin = txtCodFin->text();
    o.famiglia = txtFamiglia->text();
    o.collocazione = txtCollocazione->text();
    // An id of 0 or more is a real choice. Customer and supplier share one field in the options,
    // which works because only one of the two boxes can be filled at a time.
    if (m_cliente->Id() >= 0)
        o.idCliFor = m_cliente->Id();
    else if (m_fornitore->Id() >= 0)
        o.idCliFor = m_fornitore->Id();
    // Without a selection the option keeps its default value, which is how the listing knows there
    // is no filter.
    if (cmbProduttori->currentIndex() >= 0)
        o.idProduttore = cmbProduttori->currentData();
    if (cmbCausali->currentIndex() >= 0)
        o.idCausale = cmbCausali->currentData();
    // Code order is the fallback when neither of the other two is checked.
    o.ordine = optOrdData->isChecked()     ? M::Opzioni::Ordine::Data
               : optOrdCliFor->isChecked() ? M::Opzioni::Ordine::CliFor
                                           : M::Opzioni::Ordine::Codice;
    o.completa = optCompleta->isChecked();
    // A tick left on a hidden box must not count: tick it in the summary layout, switch to the
    // full one, and this gives false. isVisibleTo looks at the box's own state relative to the
    // dialog, not at whether the dialog is on screen.
    o.soloTotali = chkSoloTotali->isVisibleTo(this) && chkSoloTotali->isChecked();
    Contesto& c = Contesto::Corrente();
    const bool stampante = optStampante->isChecked();
    const bool fatto = ProceduraReport::Esegui(this, stampante ? ProceduraReport::Uscita::Stampante : ProceduraReport::Uscita::Video,
                                               M::Intestazione(o, modLetture::RagioneSocialeDitta(c.Db()), modDate::DataLavoro(c), stampante),
                                               [&](modStampa::FileStampa& f) { M::ScriviElencoMovimenti(c, f, o); });
    // Only a completed print closes the window. After a screen listing, or a run that did not
    // complete, it stays open so the filters can be adjusted.
    if (fatto && stampante)
        accept();
}
