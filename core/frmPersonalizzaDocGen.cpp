/*
 * Edits the print options of the generic document held in OpzioniProgramma.DocumentoGenerico1. The
 * constructor builds the controls, connects them and only then fills them from the options;
 * AggiornaVisibilita shows the fields that suit the chosen paper and the user data flag. OK works
 * in two stages: it first converts and checks every number, then copies all the controls into the
 * options and saves them at once. Annulla leaves the options as they were, since no control writes
 * to them before OK.
 */
#include "core/frmPersonalizzaDocGen.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/Contesto.h"
#include "core/modMessaggi.h"
#include "core/modOpzioni.h"
#include "core/modPersonalizzazione.h"
#include "core/modTastiera.h"
#include "core/ui/Clessidra.h"
#include "core/ui/Controlli.h"
#include "core/ui/FiltroCasella.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modFinestre.h"

REGISTRA_FINESTRA(frmPersonalizzaDocGen)

namespace {

void SoloCifre(QLineEdit* t)
{
    filtrocasella::Applica(t, [](char16_t tasto, modTastiera::StatoCasella&) { return modTastiera::SoloCifre(tasto); });
}

// Unlike SoloCifre, this filter also gets the state of the box, because whether a sign is
// acceptable depends on more than the key pressed.
void CifreConSegno(QLineEdit* t)
{
    filtrocasella::Applica(t, [](char16_t tasto, modTastiera::StatoCasella& c) { return modTastiera::CifreConSegno(tasto, c); });
}

}  // namespace

frmPersonalizzaDocGen::frmPersonalizzaDocGen(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmPersonalizzaDocGen"));
    setWindowTitle(QStringLiteral("Personalizzazione documenti generici"));
    const auto casella = [this](const char* nome) {
        auto* t = new QLineEdit(this);
        t->setObjectName(QLatin1String(nome));
        return t;
    };
    const auto spunta = [this](const char* nome, const QString& testo) {
        auto* c = new QCheckBox(testo, this);
        c->setObjectName(QLatin1String(nome));
        return c;
    };
    auto* stampaSu = new QGroupBox(QStringLiteral("Stampa su"), this);
    // Radio buttons with the same parent exclude one another, so both must be children of
    // stampaSu; no button group is needed.
    optStaDocGen1CartaSemplice = new QRadioButton(QStringLiteral("Carta intestata semplice"), stampaSu);
    optStaDocGen1CartaSemplice->setObjectName(QStringLiteral("optStaDocGen1CartaSemplice"));
    optStaDocGen1CartaRiquadri = new QRadioButton(QStringLiteral("Carta intestata con riquadri"), stampaSu);
    optStaDocGen1CartaRiquadri->setObjectName(QStringLiteral("optStaDocGen1CartaRiquadri"));
    auto* ls = new QVBoxLayout(stampaSu);
    ls->addWidget(optStaDocGen1CartaSemplice);
    ls->addWidget(optStaDocGen1CartaRiquadri);

    txtMargSupDocGen1 = casella("txtMargSupDocGen1");
    txtMargSinDocGen1 = casella("txtMargSinDocGen1");
    auto* datiUtente = new QGroupBox(QStringLiteral("Dati utente"), this);
    chkStampaDatiDittaDocGen1 = new QCheckBox(QStringLiteral("Stampa dati utente"), datiUtente);
    chkStampaDatiDittaDocGen1->setObjectName(QStringLiteral("chkStampaDatiDittaDocGen1"));
    txtStUtDocGen1Y = casella("txtStUtDocGen1Y");
    txtStUtDocGen1X = casella("txtStUtDocGen1X");
    SoloCifre(txtStUtDocGen1Y);
    SoloCifre(txtStUtDocGen1X);
    cmdModiDatiUtenteDocGen1 = Controlli::Pulsante(this, "cmdModiDatiUtenteDocGen1", QStringLiteral("Modifica..."));
    auto* lblY = Controlli::Etichetta(this, QStringLiteral("Margine sup. (mm)"), txtStUtDocGen1Y);
    auto* lblX = Controlli::Etichetta(this, QStringLiteral("Margine sin. (mm)"), txtStUtDocGen1X);
    // The boxes and labels were created as children of the dialog; adding them to the layout of
    // datiUtente moves them into that group.
    auto* ld = new QFormLayout(datiUtente);
    ld->addRow(chkStampaDatiDittaDocGen1);
    ld->addRow(lblY, txtStUtDocGen1Y);
    ld->addRow(lblX, txtStUtDocGen1X);
    ld->addRow(cmdModiDatiUtenteDocGen1);
    // These are hidden and shown together. The check box that governs them is not in the list, or
    // it would vanish once unchecked and could not be checked again.
    m_datiUtente = {lblY, txtStUtDocGen1Y, lblX, txtStUtDocGen1X, cmdModiDatiUtenteDocGen1};

    chkChiediStampanteDocGen1 = spunta("chkChiediStampanteDocGen1", QStringLiteral("Chiedi stampante da usare"));
    chkPrIVAComprDocGen1 = spunta("chkPrIVAComprDocGen1", QStringLiteral("Prezzi unitari I.V.A. compresa"));
    txtPersonalizzaFattDiffDocGen1 = casella("txtPersonalizzaFattDiffDocGen1");
    txtAccorciaStampaDocGen1 = casella("txtAccorciaStampaDocGen1");
    // The one number that may carry a sign; the other numeric boxes accept digits only.
    CifreConSegno(txtAccorciaStampaDocGen1);
    // Kept as a member, unlike the other row labels, because AggiornaVisibilita hides it together
    // with its box.
    lblAccorciaStampaDocGen1 = Controlli::Etichetta(this, QStringLiteral("Accorciare stampa di mm."), txtAccorciaStampaDocGen1);
    lblAccorciaStampaDocGen1->setObjectName(QStringLiteral("lblAccorciaStampaDocGen1"));
    chkDocGen1SenzaNumeroETotale = spunta("chkDocGen1SenzaNumeroETotale", QStringLiteral("Non stampare n. documento e importo totale"));
    txtTestoPersonalizzatoDocGen1 = casella("txtTestoPersonalizzatoDocGen1");
    chkStampaPrezziRigaDocGen1 = spunta("chkStampaPrezziRigaDocGen1", QStringLiteral("Stampa i prezzi per ciascuna riga"));
    txtNCopieStampaDocGen1 = casella("txtNCopieStampaDocGen1");
    // These are filtered here, the two user data margins where they are created; a new numeric box
    // needs its own filter in one of the two places.
    for (QLineEdit* t : {txtMargSupDocGen1, txtMargSinDocGen1, txtNCopieStampaDocGen1})
        SoloCifre(t);

    auto* campi = new QFormLayout;
    campi->addRow(Controlli::Etichetta(this, QStringLiteral("Margine superiore (mm)"), txtMargSupDocGen1), txtMargSupDocGen1);
    campi->addRow(Controlli::Etichetta(this, QStringLiteral("Margine sinistro (mm)"), txtMargSinDocGen1), txtMargSinDocGen1);
    campi->addRow(chkChiediStampanteDocGen1);
    campi->addRow(chkPrIVAComprDocGen1);
    campi->addRow(Controlli::Etichetta(this, QStringLiteral("Dicitura da utilizzare per fatture differite"), txtPersonalizzaFattDiffDocGen1),
                  txtPersonalizzaFattDiffDocGen1);
    campi->addRow(lblAccorciaStampaDocGen1, txtAccorciaStampaDocGen1);
    campi->addRow(chkDocGen1SenzaNumeroETotale);
    campi->addRow(Controlli::Etichetta(this, QStringLiteral("Dicitura da utilizzare per la stampa"), txtTestoPersonalizzatoDocGen1),
                  txtTestoPersonalizzatoDocGen1);
    campi->addRow(chkStampaPrezziRigaDocGen1);
    campi->addRow(Controlli::Etichetta(this, QStringLiteral("Copie da stampare"), txtNCopieStampaDocGen1), txtNCopieStampaDocGen1);

    cmdOk = Controlli::Pulsante(this, "cmdOk", QStringLiteral("OK"));
    cmdOk->setDefault(true);
    cmdAbort = Controlli::Pulsante(this, "cmdAbort", QStringLiteral("Annulla"));
    cmdHelp = Controlli::Pulsante(this, "cmdHelp", QStringLiteral("&?"));
    auto* alto = new QHBoxLayout;
    alto->addWidget(stampaSu);
    alto->addWidget(datiUtente);
    auto* tutto = new QVBoxLayout(this);
    tutto->addLayout(alto);
    tutto->addLayout(campi);
    tutto->addLayout(Controlli::RigaPulsanti({cmdOk, cmdAbort, cmdHelp}));

    // One of the two buttons is enough: they exclude each other, so choosing the plain paper also
    // toggles this one.
    connect(optStaDocGen1CartaRiquadri, &QRadioButton::toggled, this, &frmPersonalizzaDocGen::AggiornaVisibilita);
    connect(chkStampaDatiDittaDocGen1, &QCheckBox::toggled, this, &frmPersonalizzaDocGen::AggiornaVisibilita);
    connect(cmdModiDatiUtenteDocGen1, &QPushButton::clicked, this, [this] {
        Clessidra c(this);
        RegistroFinestre::ApriComando(QStringLiteral("frmDatiUtente"), QVariant(), this);
    });
    connect(cmdOk, &QPushButton::clicked, this, &frmPersonalizzaDocGen::cmdOk_Click);
    connect(cmdAbort, &QPushButton::clicked, this, &frmPersonalizzaDocGen::cmdAbort_Click);
    modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("PersonalizzazioneDocumentiGenerici.htm"));

    // Filling comes after the connections, so a setChecked that changes a state already runs
    // AggiornaVisibilita. That does no harm, as it only reads the controls and sets visibility.
    const OpzioniDocumento& o = OpzioniProgramma.DocumentoGenerico1;
    // Only form types 3 and 4 have a button here; any other value is reported as an internal
    // error. cmdOk_Click writes the same two numbers back, so the pairs must agree.
    if (o.TipoModulo == 3)
        optStaDocGen1CartaSemplice->setChecked(true);
    else if (o.TipoModulo == 4)
        optStaDocGen1CartaRiquadri->setChecked(true);
    else
        modMessaggi::ErroreInterno(QStringLiteral("Tipo modulo docgen1"));
    txtMargSupDocGen1->setText(QString::number(o.MargineSuperiore));
    txtMargSinDocGen1->setText(QString::number(o.MargineSinistro));
    chkStampaDatiDittaDocGen1->setChecked(o.StampareDatiDitta);
    txtStUtDocGen1Y->setText(QString::number(o.MargineSuperioreDatiUtente));
    txtStUtDocGen1X->setText(QString::number(o.MargineSinistroDatiUtente));
    chkChiediStampanteDocGen1->setChecked(o.ChiedereStampanteDaUsare);
    chkPrIVAComprDocGen1->setChecked(o.PrezziUnitariIVACompresa);
    txtPersonalizzaFattDiffDocGen1->setText(o.TestoPersonalizzatoInFattureDifferite);
    // This number goes through ZeroAVuoto, while the margins and the copies are written as they
    // are and show a plain 0.
    txtAccorciaStampaDocGen1->setText(modPersonalizzazione::ZeroAVuoto(o.AccorciareStampa));
    chkDocGen1SenzaNumeroETotale->setChecked(o.NonStampareNumeroETotale);
    txtTestoPersonalizzatoDocGen1->setText(o.TestoPersonalizzatoScritta);
    chkStampaPrezziRigaDocGen1->setChecked(o.StampaPrezziPerCiascunaRiga);
    txtNCopieStampaDocGen1->setText(QString::number(o.NumeroCopie));
    // Needed even though the signals are connected: with StampareDatiDitta false the new check box
    // does not change, no signal comes, and the user data fields would stay visible.
    AggiornaVisibilita();
    (optStaDocGen1CartaSemplice->isChecked() ? optStaDocGen1CartaSemplice : optStaDocGen1CartaRiquadri)->setFocus();
}

// Derives everything from the current state of the controls and keeps none of its own, so it can
// be called at any time and any number of times. Hidden boxes keep their text, and cmdOk_Click
// reads them like the visible ones.
void frmPersonalizzaDocGen::AggiornaVisibilita()
{
    const bool riquadri = optStaDocGen1CartaRiquadri->isChecked();
    lblAccorciaStampaDocGen1->setVisible(riquadri);
    txtAccorciaStampaDocGen1->setVisible(riquadri);
    for (QWidget* w : m_datiUtente)
        w->setVisible(chkStampaDatiDittaDocGen1->isChecked());
}

void frmPersonalizzaDocGen::cmdOk_Click()
{
    // Ties each box to its converted value, so that one loop can check them all and still know
    // which box to send the user back to.
    struct Numero {
        QLineEdit* casella;
        qint16 valore = 0;
    };
    // The order matters: the values are used below by position, 4 being the shortening and 5 the
    // copies. A new box belongs at the end, or the later indexes shift.
    Numero numeri[] = {{txtMargSupDocGen1}, {txtMargSinDocGen1}, {txtStUtDocGen1Y}, {txtStUtDocGen1X}, {txtAccorciaStampaDocGen1},
                       {txtNCopieStampaDocGen1}};
    for (Numero& n : numeri) {
        // The first text without a valid value stops the loop. No option has been assigned yet, so
        // returning here leaves the record whole.
        const std::optional<qint16> v = modPersonalizzazione::Numero16(n.casella->text());
        if (!v) {
            modMessaggi::Messaggio(QStringLiteral("Valore numerico non corretto"));
            n.casella->setFocus();
            return;
        }
        n.valore = *v;
    }
    // The answer is the text of the error, empty when the value is accepted. The check runs for
    // both kinds of paper, although the box shows only with the boxed one.
    const QString accorcia = modPersonalizzazione::ControllaAccorciamento(QStringLiteral("D1"), numeri[4].valore);
    if (!accorcia.isEmpty()) {
        modMessaggi::Messaggio(accorcia);
        txtAccorciaStampaDocGen1->setFocus();
        return;
    }
    // A reference, so each assignment below changes the options in use directly. All checks that
    // can send the user back must therefore stay above this line.
    OpzioniDocumento& o = OpzioniProgramma.DocumentoGenerico1;
    // One button is enough to decide, because the constructor accepts only types 3 and 4 and one
    // of the two stays chosen.
    o.TipoModulo = optStaDocGen1CartaSemplice->isChecked() ? 3 : 4;
    o.MargineSuperiore = numeri[0].valore;
    o.MargineSinistro = numeri[1].valore;
    o.StampareDatiDitta = chkStampaDatiDittaDocGen1->isChecked();
    o.MargineSuperioreDatiUtente = numeri[2].valore;
    o.MargineSinistroDatiUtente = numeri[3].valore;
    o.ChiedereStampanteDaUsare = chkChiediStampanteDocGen1->isChecked();
    o.PrezziUnitariIVACompresa = chkPrIVAComprDocGen1->isChecked();
    o.TestoPersonalizzatoInFattureDifferite = txtPersonalizzaFattDiffDocGen1->text();
    o.AccorciareStampa = numeri[4].valore;
    o.NonStampareNumeroETotale = chkDocGen1SenzaNumeroETotale->isChecked();
    o.TestoPersonalizzatoScritta = txtTestoPersonalizzatoDocGen1->text();
    o.StampaPrezziPerCiascunaRiga = chkStampaPrezziRigaDocGen1->isChecked();
    // The copies pass through Copie before being stored, while the other numbers are stored
    // exactly as converted.
    o.NumeroCopie = modPersonalizzazione::Copie(numeri[5].valore);
    // Saving comes after the last assignment, so the saved record holds all the new values, and
    // before accept, which ends the dialog.
    modOpzioni::SalvaOpzioni(Contesto::Corrente(), false);
    accept();
}
