/*
 * Lets the user set column widths, margins and font for the list of items sold. Mostra() copies a
 * set of options into the boxes and into m_carattere, either the current options when the window
 * opens or the defaults on request. Until OK the edits live only in this window, so cancelling
 * needs no undo. cmdOk_Click() then copies them into the shared options in memory.
 */
#include "core/frmDistintaVendite.h"

#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "core/Contesto.h"
#include "core/modPersonalizzazione.h"
#include "core/modTastiera.h"
#include "core/ui/Controlli.h"
#include "core/ui/FiltroCasella.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modFinestre.h"
#include "platform/ui/Modale.h"

REGISTRA_FINESTRA(frmDistintaVendite)

frmDistintaVendite::frmDistintaVendite(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmDistintaVendite"));
    setWindowTitle(QStringLiteral("Personalizzazione distinta articoli venduti"));
    // Four digits at most and no sign, so a typed number reaches 9999 and fits the 16-bit options.
    const auto casella = [this](const char* nome) {
        auto* t = new QLineEdit(this);
        t->setObjectName(QLatin1String(nome));
        t->setMaxLength(4);
        t->setAlignment(Qt::AlignRight);
        filtrocasella::Applica(t, [](char16_t tasto, modTastiera::StatoCasella&) { return modTastiera::SoloCifre(tasto); });
        return t;
    };
    txtLCodice = casella("txtLCodice");
    txtLDescr = casella("txtLDescr");
    txtLQta = casella("txtLQta");
    txtLPrezzo = casella("txtLPrezzo");
    txtLImporto = casella("txtLImporto");
    txtMargSup = casella("txtMargSup");
    txtMargSin = casella("txtMargSin");
    lblFont = new QLabel(this);
    lblFont->setObjectName(QStringLiteral("lblFont"));
    cmdModifica = Controlli::Pulsante(this, "cmdModifica", QStringLiteral("Modifica"));
    cmdPredefinite = Controlli::Pulsante(this, "cmdPredefinite", QStringLiteral("Ripristina le impostazioni predefinite"));
    cmdOk = Controlli::Pulsante(this, "cmdOk", QStringLiteral("OK"));
    cmdOk->setDefault(true);
    cmdAbort = Controlli::Pulsante(this, "cmdAbort", QStringLiteral("Annulla"));
    cmdHelp = Controlli::Pulsante(this, "cmdHelp", QStringLiteral("&?"));

    auto* lettere = new QGroupBox(QStringLiteral("Numero di lettere o cifre"), this);
    auto* colonne = new QFormLayout(lettere);
    colonne->addRow(Controlli::Etichetta(this, QStringLiteral("Codice"), txtLCodice), txtLCodice);
    colonne->addRow(Controlli::Etichetta(this, QStringLiteral("Descrizione"), txtLDescr), txtLDescr);
    colonne->addRow(Controlli::Etichetta(this, QStringLiteral("Quantità"), txtLQta), txtLQta);
    colonne->addRow(Controlli::Etichetta(this, QStringLiteral("Prezzo"), txtLPrezzo), txtLPrezzo);
    colonne->addRow(Controlli::Etichetta(this, QStringLiteral("Importo"), txtLImporto), txtLImporto);
    auto* margini = new QFormLayout;
    margini->addRow(Controlli::Etichetta(this, QStringLiteral("Margine superiore (mm)"), txtMargSup), txtMargSup);
    margini->addRow(Controlli::Etichetta(this, QStringLiteral("Margine sinistro (mm)"), txtMargSin), txtMargSin);
    auto* carattere = new QGroupBox(QStringLiteral("Tipo di carattere"), this);
    auto* riga = new QHBoxLayout(carattere);
    riga->addWidget(lblFont, 1);
    riga->addWidget(cmdModifica);
    auto* principale = new QVBoxLayout(this);
    principale->addWidget(lettere);
    principale->addLayout(margini);
    principale->addWidget(carattere);
    principale->addWidget(cmdPredefinite, 0, Qt::AlignLeft);
    principale->addLayout(Controlli::RigaPulsanti({cmdOk, cmdAbort, cmdHelp}));

    connect(cmdModifica, &QPushButton::clicked, this, &frmDistintaVendite::cmdModifica_Click);
    connect(cmdPredefinite, &QPushButton::clicked, this, &frmDistintaVendite::cmdPredefinite_Click);
    connect(cmdOk, &QPushButton::clicked, this, &frmDistintaVendite::cmdOk_Click);
    connect(cmdAbort, &QPushButton::clicked, this, &QDialog::reject);
    modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("PersonalizzazioneDistintaArticoliVenduti.htm"));

    // The boxes must exist by now, as Mostra() writes to all of them.
    Mostra(Contesto::Corrente().Opzioni.VenditaAlDettaglio);
    // Counterpart of SalvaPosizione() in done(); both pass the same second argument.
    modFinestre::RipristinaPosizione(this, false);
    txtLCodice->setFocus();
}

// Reads only the members that belong to this list, so a caller may pass an otherwise default
// structure, as cmdPredefinite_Click() does. It replaces whatever was typed or chosen before.
void frmDistintaVendite::Mostra(const OpzioniVenditaAlDettaglio& v)
{
    txtLCodice->setText(QString::number(v.LunghezzaCodiceInDistintaVendite));
    txtLDescr->setText(QString::number(v.LunghezzaDescrizioneInDistintaVendite));
    txtLQta->setText(QString::number(v.LunghezzaQuantitaInDistintaVendite));
    txtLPrezzo->setText(QString::number(v.LunghezzaPrezzoInDistintaVendite));
    txtLImporto->setText(QString::number(v.LunghezzaImportoInDistintaVendite));
    txtMargSup->setText(QString::number(v.MargineSuperioreDistintaVendite));
    txtMargSin->setText(QString::number(v.MargineSinistroDistintaVendite));
    // The font has no editable box: m_carattere holds the choice and the label merely describes
    // it, so the two must be updated together, here and in cmdModifica_Click().
    m_carattere = v.CarattereDistinta;
    lblFont->setText(modPersonalizzazione::TestoCarattere(m_carattere));
}

// Starts the font dialog from the pending choice, not from the stored options, so a second visit
// continues from the first. Cancelling leaves m_carattere as it was.
void frmDistintaVendite::cmdModifica_Click()
{
    QFont attuale(m_carattere.Nome, m_carattere.Punti);
    attuale.setBold(m_carattere.Grassetto);
    QFontDialog dialogo(attuale, this);
    dialogo.setObjectName(QStringLiteral("dlgCarattere"));
    // The widths are counted in letters or digits; with a fixed-pitch font the same count takes
    // the same space whatever the characters are.
    dialogo.setOption(QFontDialog::MonospacedFonts);
    if (Modale::Mostra(&dialogo) != QDialog::Accepted)
        return;
    const QFont scelto = dialogo.selectedFont();
    // Family, size and bold are all that is kept; italic, underline and other attributes chosen in
    // the dialog are dropped.
    m_carattere.Nome = scelto.family();
    // The option holds whole points, so a fractional size is rounded, halves upwards: 10.5 becomes
    // 11 and 9.4 becomes 9.
    m_carattere.Punti = qint16(std::lround(scelto.pointSizeF() > 0 ? scelto.pointSizeF() : scelto.pointSize()));
    m_carattere.Grassetto = scelto.bold();
    lblFont->setText(modPersonalizzazione::TestoCarattere(m_carattere));
}

// Only refills the window. The options themselves change on OK, so the defaults can still be
// abandoned with the cancel button.
void frmDistintaVendite::cmdPredefinite_Click()
{
    // The column widths and the font are the options' own defaults; the margins default to the reports'.
    const OpzioniProgrammaT& o = Contesto::Corrente().Opzioni;
    // A freshly built structure carries the default widths and font; just the two margins are then
    // replaced with the accounting ones currently in the options.
    OpzioniVenditaAlDettaglio v;
    v.MargineSuperioreDistintaVendite = o.Contabilita.MargineSuperiore;
    v.MargineSinistroDistintaVendite = o.Contabilita.MargineSinistro;
    Mostra(v);
}

void frmDistintaVendite::cmdOk_Click()
{
    // A reference to the shared options, so each assignment below takes effect at once. Members
    // are set one by one to leave the rest of the structure alone; a new box needs a line here and
    // one in Mostra().
    OpzioniVenditaAlDettaglio& v = Contesto::Corrente().Opzioni.VenditaAlDettaglio;
    // When Numero16() finds no number in the text, 0 is stored; no message is shown and OK still
    // closes the window.
    const auto n = [](const QLineEdit* t) { return modPersonalizzazione::Numero16(t->text()).value_or(0); };
    v.LunghezzaCodiceInDistintaVendite = n(txtLCodice);
    v.LunghezzaDescrizioneInDistintaVendite = n(txtLDescr);
    v.LunghezzaQuantitaInDistintaVendite = n(txtLQta);
    v.LunghezzaPrezzoInDistintaVendite = n(txtLPrezzo);
    v.LunghezzaImportoInDistintaVendite = n(txtLImporto);
    v.MargineSuperioreDistintaVendite = n(txtMargSup);
    v.MargineSinistroDistintaVendite = n(txtMargSin);
    // Takes the pending font, including one brought in by the defaults button.
    v.CarattereDistinta = m_carattere;
    accept();
}

// accept() and reject() both end here, so the position is remembered after OK and after cancelling
// alike. It is saved before the base call, while the window is still on screen.
void frmDistintaVendite::done(int risultato)
{
    modFinestre::SalvaPosizione(this, false);
    QDialog::done(risultato);
}
