/*
 * Shows the company record for editing and saves it on OK. The constructor builds the controls,
 * reads the record into m_letti and passes it to Mostra. DaControlli goes the other way, laying
 * the contents of the controls over a copy of m_letti, and cmdOK_Click validates and writes that
 * copy. The reverse-charge values travel the same road through hidden boxes, which
 * frmDatiReverseCharge fills and reads while it is open. If another user has changed the record
 * meanwhile, the write is abandoned and the window starts again from a fresh reading. Leaving a
 * box is noticed in eventFilter, which runs the VAT number and account checks.
 */
#include "core/frmDatiDitta.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/CodiciConto.h"
#include "core/Contesto.h"
#include "core/frmDatiReverseCharge.h"
#include "core/ui/modControlli.h"
#include "core/modDatabase.h"
#include "core/modErroriCondivisione.h"
#include "core/modMessaggi.h"
#include "core/modOpzioni.h"
#include "core/modTastiera.h"
#include "core/modTesto.h"
#include "core/ui/Avvisi.h"
#include "core/ui/Controlli.h"
#include "core/ui/FiltroCasella.h"
#include "core/ui/LimiteColonna.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/TestoMaiuscolo.h"
#include "core/ui/modFinestre.h"
#include "core/ui/modScelte.h"
#include "platform/ui/Modale.h"

REGISTRA_FINESTRA(frmDatiDitta)

namespace {

// Tells "no number" apart from zero: " 12 " gives 12, while a blank box, "12a" or a number too
// large for int gives nullopt. Callers pick their own fallback, such as -1 for the client in
// DaControlli.
std::optional<int> Intero(const QString& testo)
{
    bool ok = false;
    const int n = testo.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// The inverse of Intero: a missing number becomes a blank box and comes back as nullopt, so an
// unset value survives being shown and read again, and 0 stays distinct as "0".
QString TestoIntero(const std::optional<int>& n) { return n ? QString::number(*n) : QString(); }

// A list with nothing selected has index -1 and gives a null QVariant, so "no choice" is stored as
// no value and not as the first entry.
QVariant IdScelto(const QComboBox* lista) { return lista->currentIndex() < 0 ? QVariant() : lista->currentData(); }

}  // namespace

// The order matters at the end: the signals and the event filter are in place and the lists are
// filled before Mostra runs, because Mostra selects entries in those lists. The controls are
// children of the window, so Qt deletes them with it.
frmDatiDitta::frmDatiDitta(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmDatiDitta"));
    setWindowTitle(QStringLiteral("Dati azienda"));
    // The object name is more than a label for debugging: cmdOK_Click looks up the control to
    // focus by name with findChild, so a name changed here must also be changed where validation
    // names its field.
    const auto casella = [this](const char* nome) {
        auto* t = new QLineEdit(this);
        t->setObjectName(QLatin1String(nome));
        return t;
    };
    const auto etichetta = [this](const char* nome, const QString& testo, QWidget* amico) {
        QLabel* l = Controlli::Etichetta(this, testo, amico);
        l->setObjectName(QLatin1String(nome));
        return l;
    };
    txtRagSoc1 = casella("txtRagSoc1");
    txtRagSoc2 = casella("txtRagSoc2");
    txtPIva = casella("txtPIva");
    txtIndirizzo = casella("txtIndirizzo");
    txtCAP = casella("txtCAP");
    txtCitta = casella("txtCitta");
    txtProv = casella("txtProv");
    TestoMaiuscolo(txtProv);
    txtProRata = casella("txtProRata");
    filtrocasella::Applica(txtProRata, [](char16_t t, modTastiera::StatoCasella& c) { return modTastiera::NDecKeyPress(t, c, 9, 2); });
    txtNRegistriIVA = casella("txtNRegistriIVA");
    txtNRegistroIVAProRata = casella("txtNRegistroIVAProRata");
    // Digits only, because DaControlli reads both boxes with Intero, which gives no value at all
    // for text holding anything else.
    for (QLineEdit* t : {txtNRegistriIVA, txtNRegistroIVAProRata})
        filtrocasella::Applica(t, [](char16_t tasto, modTastiera::StatoCasella&) { return modTastiera::SoloCifre(tasto); });
    txtIntestazioneGiornale = casella("txtIntestazioneGiornale");
    txtIntestazioneIvaAcquisti = casella("txtIntestazioneIvaAcquisti");
    txtIntestazioneIvaVendite = casella("txtIntestazioneIvaVendite");
    txtIntestazioneCorrispettivi = casella("txtIntestazioneCorrispettivi");
    txtContoSpeseBancarie = casella("txtContoSpeseBancarie");
    txtContoSpeseTrasporto = casella("txtContoSpeseTrasporto");
    lblContoSpeseBancarie = new QLabel(this);
    // The object name differs from the member name because the caption made further down by
    // etichetta already takes "lblContoSpeseBancarie". With the same name on both, a search by
    // name could return either label.
    lblContoSpeseBancarie->setObjectName(QStringLiteral("lblDescrContoSpeseBancarie"));
    lblContoSpeseTrasporto = new QLabel(this);
    lblContoSpeseTrasporto->setObjectName(QStringLiteral("lblDescrContoSpeseTrasporto"));
    txtRCRegIVA = casella("txtRCRegIVA");
    txtRCidConto = casella("txtRCidConto");
    txtRCidContoCliente = casella("txtRCidContoCliente");
    txtRCidCliFor = casella("txtRCidCliFor");
    txtRCidContoIvaVendite = casella("txtRCidContoIvaVendite");
    txtRCDescrVendita = casella("txtRCDescrVendita");
    txtRCDescrVenditaIncasso = casella("txtRCDescrVenditaIncasso");
    txtRCDescrSenzaIVA = casella("txtRCDescrSenzaIVA");
    // These boxes belong to the window but are put in no layout; unless hidden they would appear
    // piled up in its top left corner. They only carry text between Mostra, frmDatiReverseCharge
    // and DaControlli.
    for (QLineEdit* t : {txtRCRegIVA, txtRCidConto, txtRCidContoCliente, txtRCidCliFor, txtRCidContoIvaVendite, txtRCDescrVendita,
                         txtRCDescrVenditaIncasso, txtRCDescrSenzaIVA})
        t->hide();
    namespace C = Colonne::DatiAzienda;
    // Pairs each text box with the column it is stored in. The boxes holding numbers, such as
    // txtRCRegIVA, txtRCidCliFor and txtProRata, are not in the list. A new text box needs its
    // pair here as well as a line in both Mostra and DaControlli.
    for (const auto& [t, colonna] :
         {std::pair{txtRagSoc1, C::RagioneSociale1}, std::pair{txtRagSoc2, C::RagioneSociale2}, std::pair{txtPIva, C::PartitaIVA},
          std::pair{txtIndirizzo, C::Indirizzo}, std::pair{txtCAP, C::cap}, std::pair{txtCitta, C::Citta},
          std::pair{txtProv, C::Provincia}, std::pair{txtIntestazioneGiornale, C::IntestazioneGiornale},
          std::pair{txtIntestazioneIvaAcquisti, C::IntestazioneIvaAcquisti}, std::pair{txtIntestazioneIvaVendite, C::IntestazioneIvaVendite},
          std::pair{txtIntestazioneCorrispettivi, C::IntestazioneCorrispettivi}, std::pair{txtContoSpeseBancarie, C::ContoSpeseBancarie},
          std::pair{txtContoSpeseTrasporto, C::ContoSpeseTrasporto}, std::pair{txtRCidConto, C::RCidConto},
          std::pair{txtRCidContoCliente, C::RCidContoCliente}, std::pair{txtRCidContoIvaVendite, C::RCidContoIvaVendite},
          std::pair{txtRCDescrVendita, C::RCDescrVendita}, std::pair{txtRCDescrVenditaIncasso, C::RCDescrVenditaIncasso},
          std::pair{txtRCDescrSenzaIVA, C::RCDescrSenzaIva}})
        limitecolonna::Applica(t, colonna);

    auto* ragione = new QGroupBox(QStringLiteral("Ragione sociale"), this);
    auto* lr = new QVBoxLayout(ragione);
    lr->addWidget(txtRagSoc1);
    lr->addWidget(txtRagSoc2);
    auto* anagrafica = new QGridLayout;
    anagrafica->addWidget(ragione, 0, 0, 1, 4);
    anagrafica->addWidget(etichetta("lblPIva", QStringLiteral("Partita I.V.A."), txtPIva), 1, 0);
    anagrafica->addWidget(txtPIva, 1, 1);
    anagrafica->addWidget(etichetta("lblIndirizzo", QStringLiteral("Indirizzo"), txtIndirizzo), 2, 0);
    anagrafica->addWidget(txtIndirizzo, 2, 1, 1, 3);
    anagrafica->addWidget(etichetta("lblCAP", QStringLiteral("C.A.P."), txtCAP), 3, 0);
    anagrafica->addWidget(txtCAP, 3, 1);
    anagrafica->addWidget(etichetta("lblCitta", QStringLiteral("Città"), txtCitta), 4, 0);
    anagrafica->addWidget(txtCitta, 4, 1);
    anagrafica->addWidget(etichetta("lblProv", QStringLiteral("Prov."), txtProv), 4, 2);
    anagrafica->addWidget(txtProv, 4, 3);

    auto* versamenti = new QGroupBox(QStringLiteral("Versamenti I.V.A."), this);
    // Both buttons have the group box as parent, which makes Qt treat them as exclusive: checking
    // one clears the other. Mostra therefore checks just one, and DaControlli needs to ask only
    // optMensili.
    optMensili = new QRadioButton(QStringLiteral("Mensili"), versamenti);
    optMensili->setObjectName(QStringLiteral("optMensili"));
    optTrimestrali = new QRadioButton(QStringLiteral("Trimestrali"), versamenti);
    optTrimestrali->setObjectName(QStringLiteral("optTrimestrali"));
    auto* lv = new QHBoxLayout(versamenti);
    lv->addWidget(optMensili);
    lv->addWidget(optTrimestrali);

    auto* iva = new QGridLayout;
    iva->addWidget(versamenti, 0, 0, 1, 4);
    iva->addWidget(etichetta("lblProRata", QStringLiteral("IVA: Prorata di indetraibilità (%)"), txtProRata), 1, 0);
    iva->addWidget(txtProRata, 1, 1);
    iva->addWidget(etichetta("lblNRegistroIVAProRata", QStringLiteral("Registro"), txtNRegistroIVAProRata), 1, 2);
    iva->addWidget(txtNRegistroIVAProRata, 1, 3);
    iva->addWidget(etichetta("lblNRegistriIVA", QStringLiteral("Numero di registri I.V.A."), txtNRegistriIVA), 2, 0);
    iva->addWidget(txtNRegistriIVA, 2, 1);

    chkBollatiNonPreintestati = new QCheckBox(QStringLiteral("Stampa bollati non preintestati"), this);
    chkBollatiNonPreintestati->setObjectName(QStringLiteral("chkBollatiNonPreintestati"));
    auto* intestazioni = new QGroupBox(QStringLiteral("Intestazione bollati"), this);
    intestazioni->setObjectName(QStringLiteral("frIntestazioni"));
    auto* li = new QFormLayout(intestazioni);
    li->addRow(etichetta("lblIntestazioneGiornale", QStringLiteral("Libro giornale"), txtIntestazioneGiornale), txtIntestazioneGiornale);
    li->addRow(etichetta("lblIntestazioneIvaAcquisti", QStringLiteral("I.V.A. acquisti"), txtIntestazioneIvaAcquisti), txtIntestazioneIvaAcquisti);
    li->addRow(etichetta("lblIntestazioneIvaVendite", QStringLiteral("I.V.A. vendite"), txtIntestazioneIvaVendite), txtIntestazioneIvaVendite);
    li->addRow(etichetta("lblIntestazioneCorrispettivi", QStringLiteral("Corrispettivi"), txtIntestazioneCorrispettivi),
               txtIntestazioneCorrispettivi);
    // The captions and boxes are children of the group box, so this single entry hides or shows
    // them together in AggiornaVisibilita.
    m_intestazioni = {intestazioni};

    cmbModelloFatturazione = new QComboBox(this);
    cmbModelloFatturazione->setObjectName(QStringLiteral("cmbModelloFatturazione"));
    cmbModelloNotaAccredito = new QComboBox(this);
    cmbModelloNotaAccredito->setObjectName(QStringLiteral("cmbModelloNotaAccredito"));
    cmbCodIVASpBancEsenti = new QComboBox(this);
    cmbCodIVASpBancEsenti->setObjectName(QStringLiteral("cmbCodIVASpBancEsenti"));
    auto* contabili = new QFormLayout;
    contabili->addRow(etichetta("lblModelloFatturazione", QStringLiteral("Modello contabile per emissione fatture"), cmbModelloFatturazione),
                      cmbModelloFatturazione);
    contabili->addRow(etichetta("lblModelloNotaAccredito", QStringLiteral("Modello contabile per emissione note di accredito"),
                                cmbModelloNotaAccredito),
                      cmbModelloNotaAccredito);
    contabili->addRow(etichetta("lblCodIVASpBancEsenti", QStringLiteral("Codice I.V.A. (solo se le spese bancarie sono esenti)"),
                                cmbCodIVASpBancEsenti),
                      cmbCodIVASpBancEsenti);
    auto* conto1 = new QHBoxLayout;
    conto1->addWidget(txtContoSpeseBancarie);
    // The stretch gives the spare width to the description and leaves the code box at its own
    // size.
    conto1->addWidget(lblContoSpeseBancarie, 1);
    contabili->addRow(etichetta("lblContoSpeseBancarie", QStringLiteral("Conto per le spese bancarie"), txtContoSpeseBancarie), conto1);
    auto* conto2 = new QHBoxLayout;
    conto2->addWidget(txtContoSpeseTrasporto);
    conto2->addWidget(lblContoSpeseTrasporto, 1);
    contabili->addRow(etichetta("lblContoSpeseTrasporto", QStringLiteral("Conto per le spese di trasporto"), txtContoSpeseTrasporto), conto2);

    chkReverseCharge = new QCheckBox(QStringLiteral("Attiva reverse charge"), this);
    chkReverseCharge->setObjectName(QStringLiteral("chkReverseCharge"));
    cmdImpostazioni = Controlli::Pulsante(this, "cmdImpostazioni", QStringLiteral("Impostazioni..."));
    auto* rc = new QHBoxLayout;
    rc->addWidget(chkReverseCharge);
    rc->addWidget(cmdImpostazioni);
    rc->addStretch();

    cmdOK = Controlli::Pulsante(this, "cmdOK", QStringLiteral("OK"));
    // Enter in a box presses this button without the focus leaving the box, which is why
    // cmdOK_Click runs the account checks itself and does not count on FocusOut.
    cmdOK->setDefault(true);
    cmdAnnulla = Controlli::Pulsante(this, "cmdAnnulla", QStringLiteral("Annulla"));
    cmdHelp = Controlli::Pulsante(this, "cmdHelp", QStringLiteral("&?"));

    auto* tutto = new QVBoxLayout(this);
    tutto->addLayout(anagrafica);
    tutto->addLayout(iva);
    tutto->addWidget(chkBollatiNonPreintestati);
    tutto->addWidget(intestazioni);
    tutto->addLayout(contabili);
    tutto->addLayout(rc);
    tutto->addLayout(Controlli::RigaPulsanti({cmdOK, cmdAnnulla, cmdHelp}));

    connect(cmdOK, &QPushButton::clicked, this, &frmDatiDitta::cmdOK_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &frmDatiDitta::cmdAnnulla_Click);
    modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("DatiAzienda.htm"));
    connect(cmdImpostazioni, &QPushButton::clicked, this, &frmDatiDitta::cmdImpostazioni_Click);
    connect(chkBollatiNonPreintestati, &QCheckBox::toggled, this, &frmDatiDitta::AggiornaVisibilita);
    connect(chkReverseCharge, &QCheckBox::toggled, this, &frmDatiDitta::AggiornaVisibilita);
    // textEdited is emitted for the user's typing but not for setText, so filling the box from
    // Mostra does not count as a change to the number of registers.
    connect(txtNRegistriIVA, &QLineEdit::textEdited, this, [this] { m_registriCambiati = true; });
    // The text boxes are watched for the loss of focus, the lists for the key that empties them;
    // eventFilter tells the two uses apart.
    for (QWidget* w : {static_cast<QWidget*>(txtPIva), static_cast<QWidget*>(txtContoSpeseBancarie),
                       static_cast<QWidget*>(txtContoSpeseTrasporto), static_cast<QWidget*>(cmbModelloFatturazione),
                       static_cast<QWidget*>(cmbModelloNotaAccredito), static_cast<QWidget*>(cmbCodIVASpBancEsenti)})
        w->installEventFilter(this);

    modScelte::CaricaComboModelli(cmbModelloFatturazione, QStringLiteral("I"), QString());
    modScelte::CaricaComboModelli(cmbModelloNotaAccredito, QStringLiteral("I"), QString());
    modScelte::CaricaComboIva(cmbCodIVASpBancEsenti);
    // Without a stored record the window opens on a default DatiAzienda. The copy is kept because
    // DaControlli builds on it.
    m_letti = modDatiAzienda::DatiAzienda::Leggi(Contesto::Corrente()).value_or(modDatiAzienda::DatiAzienda());
    Mostra(m_letti);
    txtRagSoc1->setFocus();
}

// Runs when the window is made and again after a conflict in cmdOK_Click, so it must set every
// control and leave nothing from the earlier contents. Only "M" selects monthly payments; any
// other value, blank included, shows as quarterly, and DaControlli then returns it as "T".
void frmDatiDitta::Mostra(const modDatiAzienda::DatiAzienda& d)
{
    txtRagSoc1->setText(d.RagioneSociale1);
    txtRagSoc2->setText(d.RagioneSociale2);
    txtPIva->setText(d.PartitaIVA);
    txtIndirizzo->setText(d.Indirizzo);
    txtCAP->setText(d.cap);
    txtCitta->setText(d.Citta);
    txtProv->setText(d.Provincia);
    (d.IVATrimestraleMensile == QLatin1String("M") ? optMensili : optTrimestrali)->setChecked(true);
    // The percentage is optional: a missing one shows as a blank box, not as 0.
    txtProRata->setText(d.IVAProRata ? modDatiAzienda::TestoNumero(*d.IVAProRata) : QString());
    txtNRegistriIVA->setText(TestoIntero(d.NRegistriIVA));
    txtNRegistroIVAProRata->setText(TestoIntero(d.NRegistroIVAProRata));
    chkBollatiNonPreintestati->setChecked(d.BollatiNonPreintestati);
    txtIntestazioneGiornale->setText(d.IntestazioneGiornale);
    txtIntestazioneIvaAcquisti->setText(d.IntestazioneIvaAcquisti);
    txtIntestazioneIvaVendite->setText(d.IntestazioneIvaVendite);
    txtIntestazioneCorrispettivi->setText(d.IntestazioneCorrispettivi);
    modScelte::SelezionaInCombo(cmbModelloFatturazione, d.ModelloFatturazione);
    modScelte::SelezionaInCombo(cmbModelloNotaAccredito, d.ModelloNotaAccredito);
    modScelte::SelezionaInCombo(cmbCodIVASpBancEsenti, d.CodIVASpBancEsenti);
    txtContoSpeseBancarie->setText(d.ContoSpeseBancarie);
    // Setting the text by program raises no focus event, so ControllaConto does not run and the
    // description has to be looked up here.
    lblContoSpeseBancarie->setText(conti::DescrizioneCasellaConto(Contesto::Corrente().Db(), d.ContoSpeseBancarie));
    txtContoSpeseTrasporto->setText(d.ContoSpeseTrasporto);
    lblContoSpeseTrasporto->setText(conti::DescrizioneCasellaConto(Contesto::Corrente().Db(), d.ContoSpeseTrasporto));
    chkReverseCharge->setChecked(d.ReverseCharge);
    txtRCRegIVA->setText(TestoIntero(d.RCRegIva));
    txtRCidConto->setText(d.RCidConto);
    txtRCidContoCliente->setText(d.RCidContoCliente);
    // The client is a plain int, so "none" is carried as the text "-1" and not as a blank box;
    // frmDatiReverseCharge and DaControlli both read it that way.
    txtRCidCliFor->setText(QString::number(d.RCidCliFor));
    txtRCidContoIvaVendite->setText(d.RCidContoIvaVendite);
    txtRCDescrVendita->setText(d.RCDescrVendita);
    txtRCDescrVenditaIncasso->setText(d.RCDescrVenditaIncasso);
    txtRCDescrSenzaIVA->setText(d.RCDescrSenzaIva);
    // Matters on the second showing: after a conflict the user may have typed in the register box,
    // and that edit no longer stands once the fresh record is displayed.
    m_registriCambiati = false;
    // Called outright because toggled is emitted only when a check box changes state. If the
    // record has a box unchecked and it was unchecked already, no signal comes and the headings or
    // the settings button would stay visible.
    AggiornaVisibilita();
}

// Starts from m_letti, not from an empty record, so whatever is not set below keeps the value that
// was read. It changes neither the window nor m_letti, so a refused save can simply be tried
// again.
modDatiAzienda::DatiAzienda frmDatiDitta::DaControlli() const
{
    modDatiAzienda::DatiAzienda d = m_letti;
    // Tells validation and writing whether the user typed in the register box, which the number
    // alone would not show: 2 changed to 3 and back to 2 still counts as edited.
    d.RegistriCambiati = m_registriCambiati;
    d.RagioneSociale1 = txtRagSoc1->text();
    d.RagioneSociale2 = txtRagSoc2->text();
    d.PartitaIVA = txtPIva->text();
    d.Indirizzo = txtIndirizzo->text();
    d.cap = txtCAP->text();
    d.Citta = txtCitta->text();
    d.Provincia = txtProv->text();
    d.IVATrimestraleMensile = optMensili->isChecked() ? QStringLiteral("M") : QStringLiteral("T");
    if (!modTesto::StringaVuota(txtProRata->text())) {
        try {
            // Text that cannot be converted leaves the percentage unset; the exception must not
            // escape, since this runs inside a slot called by Qt.
            d.IVAProRata = modTesto::ValoreDouble(txtProRata->text());
        } catch (const modTesto::ErroreValore&) {
            d.IVAProRata.reset();
        }
    }
    d.NRegistriIVA = Intero(txtNRegistriIVA->text());
    d.NRegistroIVAProRata = Intero(txtNRegistroIVAProRata->text());
    d.BollatiNonPreintestati = chkBollatiNonPreintestati->isChecked();
    d.IntestazioneGiornale = txtIntestazioneGiornale->text();
    d.IntestazioneIvaAcquisti = txtIntestazioneIvaAcquisti->text();
    d.IntestazioneIvaVendite = txtIntestazioneIvaVendite->text();
    d.IntestazioneCorrispettivi = txtIntestazioneCorrispettivi->text();
    d.ModelloFatturazione = IdScelto(cmbModelloFatturazione);
    d.ModelloNotaAccredito = IdScelto(cmbModelloNotaAccredito);
    d.CodIVASpBancEsenti = IdScelto(cmbCodIVASpBancEsenti);
    // Spaces around an account code are dropped here, so they do not become part of the stored
    // code.
    d.ContoSpeseBancarie = txtContoSpeseBancarie->text().trimmed();
    d.ContoSpeseTrasporto = txtContoSpeseTrasporto->text().trimmed();
    d.ReverseCharge = chkReverseCharge->isChecked();
    d.RCRegIva = Intero(txtRCRegIVA->text());
    d.RCidConto = txtRCidConto->text();
    d.RCidContoCliente = txtRCidContoCliente->text();
    // Blank or unreadable text means no client, the same -1 that Mostra and frmDatiReverseCharge
    // use. With 0 as the fallback it would look like a real client number.
    d.RCidCliFor = Intero(txtRCidCliFor->text()).value_or(-1);
    d.RCidContoIvaVendite = txtRCidContoIvaVendite->text();
    d.RCDescrVendita = txtRCDescrVendita->text();
    d.RCDescrVenditaIncasso = txtRCDescrVenditaIncasso->text();
    d.RCDescrSenzaIva = txtRCDescrSenzaIVA->text();
    return d;
}

// Called by both check boxes and by Mostra. Hiding does not empty anything: headings typed before
// the box was unchecked are still collected by DaControlli and come back when it is checked again.
void frmDatiDitta::AggiornaVisibilita()
{
    cmdImpostazioni->setVisible(chkReverseCharge->isChecked());
    for (QWidget* w : m_intestazioni)
        w->setVisible(chkBollatiNonPreintestati->isChecked());
}

// Only a notice: the focus moves on and the text stays as typed. A blank number passes without a
// word.
void frmDatiDitta::txtPIva_LostFocus()
{
    if (!modTesto::StringaVuota(txtPIva->text()) && !modDatiAzienda::PartitaIvaAccettabile(txtPIva->text()))
        modMessaggi::Notifica(QStringLiteral("Partita I.V.A. non corretta"));
}

// Static, and given its controls as arguments, so that frmDatiReverseCharge can apply the same
// rule to its own account boxes. The result tells the caller whether to go on; the focus has
// already been put back when it is false.
bool frmDatiDitta::ControllaConto(QLineEdit* casella, QLabel* descrizione)
{
    const conti::EsitoConto e = conti::ControllaCasellaConto(Contesto::Corrente(), casella->text());
    // Shown before the validity test because a notice may come with an accepted code as well as
    // with a refused one.
    avvisi::Mostra(e.avviso);
    if (!e.valido) {
        casella->setFocus();
        return false;
    }
    if (!modTesto::StringaVuota(casella->text()))
        casella->setText(e.codice);
    // The label is optional: with a null pointer the code is still checked and normalised.
    if (descrizione)
        descrizione->setText(e.descrizione);
    return true;
}

// The settings window works straight on this window's hidden boxes: its OK fills them and Annulla
// leaves them alone, so no result needs testing here. Nothing reaches the database until this
// window's own OK.
void frmDatiDitta::cmdImpostazioni_Click()
{
    frmDatiReverseCharge rc(*this);
    Modale::Mostra(&rc);
}

void frmDatiDitta::cmdOK_Click()
{
    // The account boxes as on leaving them: a code that cannot be used keeps the window open.
    if (!ContoLostFocus(txtContoSpeseBancarie, lblContoSpeseBancarie) || !ContoLostFocus(txtContoSpeseTrasporto, lblContoSpeseTrasporto))
        return;
    // Taken after the account checks, which may have rewritten the codes in normalised form;
    // collected earlier, the record would hold them as typed.
    const modDatiAzienda::DatiAzienda dati = DaControlli();
    DomandeUtente domande;
    const Esiti e = dati.Valida(Contesto::Corrente(), domande);
    if (!e.Valido()) {
        // The outcome can hold entries of other kinds; only refusals are shown here, one message
        // each.
        for (const Esito& esito : e.Elenco())
            if (esito.tipo == Esito::Tipo::Rifiuto)
                modMessaggi::Messaggio(esito.messaggio);
        // The field is found by its object name. A name that no control bears gives null and
        // leaves the focus where it is.
        if (auto* w = findChild<QWidget*>(e.CampoFuoco()))
            w->setFocus();
        return;
    }
    // The write runs inside EseguiScrittura, which passes a database error to the second function.
    // That one deals only with a record changed or deleted by someone else and hands back the rest
    // as NonGestito.
    const bool salvati = modErroriCondivisione::EseguiScrittura(
        modDatabase::Db(), [&](modErroriCondivisione::Scrittura& s) { dati.Scrivi(s, Contesto::Corrente()); },
        [this](const db::ErroreDb& errore) {
            if (errore.numero() != db::ErrRecordModificato && errore.numero() != db::ErrRecordEliminato)
                return int(modErroriCondivisione::NonGestito);
            modMessaggi::Messaggio(QStringLiteral("Questi stessi dati sono stati appena modificati da un altro utente. "
                                                  "E' impossibile registrare le modifiche."));
            // What the other user saved is shown, to be changed again.
            m_letti = modDatiAzienda::DatiAzienda::Leggi(Contesto::Corrente()).value_or(modDatiAzienda::DatiAzienda());
            // The other user's values replace what was typed here. As m_letti has been read again
            // too, the next OK builds on the current record and not on the outdated one.
            Mostra(m_letti);
            return int(modErroriCondivisione::Abbandonato);
        });
    if (!salvati)
        return;
    // The options in memory follow only after a successful write, so a refused or abandoned save
    // leaves the running program as it was. A blank number of registers counts as 1.
    OpzioniProgramma.NRegistriIVA = qint16(dati.NRegistriIVA.value_or(1));
    OpzioniProgramma.BollatiNonPreintestati = dati.BollatiNonPreintestati;
    // Read after the write so that the options come from the record just saved; any notice from
    // the reading is shown before the window closes.
    avvisi::Mostra(modOpzioni::LeggiOpzioni(Contesto::Corrente()));
    accept();
}

// An account box left for cmdAnnulla is not checked: a bad code would pull the focus back and get
// in the way of cancelling. The VAT number needs no such exception, since its check never holds
// the focus.
bool frmDatiDitta::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (evento->type() == QEvent::FocusOut) {
        if (oggetto == txtPIva)
            txtPIva_LostFocus();
        else if (oggetto == txtContoSpeseBancarie && focusWidget() != cmdAnnulla)
            ContoLostFocus(txtContoSpeseBancarie, lblContoSpeseBancarie);
        else if (oggetto == txtContoSpeseTrasporto && focusWidget() != cmdAnnulla)
            ContoLostFocus(txtContoSpeseTrasporto, lblContoSpeseTrasporto);
    } else if (Controlli::SvuotaListaDaTasto(oggetto, evento)) {
        // The key has already emptied the list, so it is consumed and the list does not handle it
        // a second time.
        return true;
    }
    // FocusOut is passed on even after a check, because the box still needs it for its own
    // handling, such as hiding the cursor.
    return QDialog::eventFilter(oggetto, evento);
}
