/*
 * Lists the open due dates of purchases or sales, for one party or for all, and registers the
 * payment of the chosen ones. cmdSeleziona_Click loads the list, and CambiaLato goes through it
 * too; MostraScadenze puts the result in m_scadenze and in the grid, whose positions Selezionate
 * turns back into due dates. m_idCliFor holds the party the typed name was resolved to, and a name
 * with no id stops the loading. cmdOk_Click gathers the boxes into a Pagamenti, has it validated,
 * writes it and loads the list again for the next round.
 */
#include "fiscal/frmPagamentiIncassi.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>
#include <utility>

#include "core/Contesto.h"
#include "core/modDate.h"
#include "core/modErroriCondivisione.h"
#include "core/modMessaggi.h"
#include "core/modTesto.h"
#include "core/ui/CasellaRicerca.h"
#include "core/ui/Clessidra.h"
#include "core/ui/Controlli.h"
#include "core/ui/DateGiornoUD.h"
#include "core/ui/FinestraRecord.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/TestoMaiuscolo.h"
#include "core/ui/modFinestre.h"
#include "core/ui/modScelte.h"
#include "fiscal/ui/ElencoScadenze.h"

REGISTRA_FINESTRA(frmPagamentiIncassi)

using namespace pagamenti;

frmPagamentiIncassi::frmPagamentiIncassi(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmPagamentiIncassi"));
    setWindowTitle(QStringLiteral("Registrazione pagamenti/incassi"));

    txtCliente = new QLineEdit(this);
    txtCliente->setObjectName(QStringLiteral("txtCliente"));
    TestoMaiuscolo(txtCliente);
    Controlli::LarghezzaPer(txtCliente, QString(30, QLatin1Char('W')));
    txtCliente->installEventFilter(this);
    CasellaRicerca::Imposta(txtCliente, [this] { return RisolviCliente(); });
    lblCliFor = Controlli::Etichetta(this, QStringLiteral("Fornitore"), txtCliente);
    lblCliFor->setObjectName(QStringLiteral("lblCliFor"));
    cmdSeleziona = Controlli::Pulsante(this, "cmdSeleziona", QStringLiteral("Sele&ziona"));

    auto* Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    optAcquisti = new QRadioButton(QStringLiteral("Acquisti"), Frame1);
    optAcquisti->setObjectName(QStringLiteral("optAcquisti"));
    optVendite = new QRadioButton(QStringLiteral("Vendite"), Frame1);
    optVendite->setObjectName(QStringLiteral("optVendite"));
    // Set before the toggled signals are connected, so CambiaLato does not run while widgets it
    // reaches are still to be created. The label Fornitore above matches this side.
    optAcquisti->setChecked(true);
    auto* lato = new QHBoxLayout(Frame1);
    lato->addWidget(optAcquisti);
    lato->addWidget(optVendite);

    m_elenco = new ElencoScadenze(this);
    TDBGrid1 = m_elenco->Griglia();

    txtTotale = new QLineEdit(this);
    txtTotale->setObjectName(QStringLiteral("txtTotale"));
    txtTotale->setReadOnly(true);
    txtTotale->setFocusPolicy(Qt::NoFocus);
    txtTotale->setAlignment(Qt::AlignRight);
    Controlli::LarghezzaPer(txtTotale, QStringLiteral("9.999.999.999,99"));
    cmbModello = new QComboBox(this);
    cmbModello->setObjectName(QStringLiteral("cmbModello"));
    cmbModello->setMinimumContentsLength(40);
    txtDataRegistrazione = new DateGiornoUD(this);
    txtDataRegistrazione->setObjectName(QStringLiteral("txtDataRegistrazione"));
    txtDataRegistrazione->SetText(modDate::DataLavoro(Contesto::Corrente()).toString(QStringLiteral("dd/MM/yyyy")));
    txtDescrizione = new QLineEdit(this);
    txtDescrizione->setObjectName(QStringLiteral("txtDescrizione"));
    txtDescrizione->installEventFilter(this);
    cmdOk = Controlli::Pulsante(this, "cmdOk", QStringLiteral("OK"));
    cmdAbort = Controlli::Pulsante(this, "cmdAbort", QStringLiteral("Annulla"));
    cmdHelp = Controlli::Pulsante(this, "cmdHelp", QStringLiteral("&?"));
    cmdOk->setDefault(true);

    auto* alto = new QHBoxLayout;
    alto->addWidget(lblCliFor);
    alto->addWidget(txtCliente);
    alto->addWidget(cmdSeleziona);
    alto->addStretch();
    alto->addWidget(Frame1);

    auto* Picture1 = new QGridLayout;
    Picture1->addWidget(Controlli::Etichetta(this, QStringLiteral("Modello contabile da utilizzare"), cmbModello), 0, 0);
    Picture1->addWidget(cmbModello, 0, 1, 1, 3);
    Picture1->addWidget(Controlli::Etichetta(this, QStringLiteral("Data"), txtDataRegistrazione), 1, 0);
    Picture1->addWidget(txtDataRegistrazione, 1, 1);
    Picture1->addWidget(Controlli::Etichetta(this, QStringLiteral("Totale"), txtTotale), 1, 2, Qt::AlignRight);
    Picture1->addWidget(txtTotale, 1, 3);
    Picture1->addWidget(Controlli::Etichetta(this, QStringLiteral("Descrizione articoli"), txtDescrizione), 2, 0);
    Picture1->addWidget(txtDescrizione, 2, 1, 1, 3);
    Picture1->setColumnStretch(1, 1);

    auto* tutto = new QVBoxLayout(this);
    tutto->addLayout(alto);
    tutto->addWidget(TDBGrid1, 1);
    tutto->addLayout(Picture1);
    tutto->addLayout(Controlli::RigaPulsanti({cmdOk, cmdAbort, cmdHelp}));
    resize(820, 560);

    connect(cmdSeleziona, &QPushButton::clicked, this, &frmPagamentiIncassi::cmdSeleziona_Click);
    // A change of side toggles both buttons; acting on the one turned on makes CambiaLato run
    // once.
    connect(optAcquisti, &QRadioButton::toggled, this, [this](bool acceso) {
        if (acceso)
            CambiaLato();
    });
    connect(optVendite, &QRadioButton::toggled, this, [this](bool acceso) {
        if (acceso)
            CambiaLato();
    });
    // A name left for a side's button is read when the button lets go: by then a new side has
    // cleared it, and the same side reads it as leaving the field would have.
    for (QRadioButton* b : {optAcquisti, optVendite})
        connect(b, &QAbstractButton::released, this, [this] {
            if (std::exchange(m_parteDaLeggere, false) && !txtCliente->text().trimmed().isEmpty())
                CasellaRicerca::Di(txtCliente)->Conferma();
        });
    // textEdited comes from typing and not from setText or clear, so a name written by the lookup
    // leaves the default button alone. cmdSeleziona_Click gives it back to OK after loading.
    connect(txtCliente, &QLineEdit::textEdited, this, [this] { cmdSeleziona->setDefault(true); });
    // activated comes from the user's choice and not from code, so refilling the box in
    // CaricaModelli does not overwrite the description.
    connect(cmbModello, &QComboBox::activated, this, [this](int i) {
        if (i >= 0)
            txtDescrizione->setText(cmbModello->itemText(i));
    });
    connect(m_elenco, &ElencoScadenze::SceltaCambiata, this, &frmPagamentiIncassi::TotaleScadenzeSelezionate);
    connect(cmdOk, &QPushButton::clicked, this, &frmPagamentiIncassi::cmdOk_Click);
    connect(cmdAbort, &QPushButton::clicked, this, &QDialog::reject);
    modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("RegistrazionePagamentiIncassi.htm"));
    modFinestre::ImpostaRidimensionabile(this);

    MostraScadenze(ScadenzeAperte(Contesto::Corrente().Db(), Lato::Acquisti));
    CaricaModelli();
    TotaleScadenzeSelezionate();
}

// This method hides the enum's name within the class, but Lato::Vendite still means the enum:
// before :: C++ looks for types and namespaces and passes over functions.
pagamenti::Lato frmPagamentiIncassi::Lato() const { return optVendite->isChecked() ? Lato::Vendite : Lato::Acquisti; }

// Ordine gives positions in m_scadenze: 3, 1 returns the fourth due date and then the second.
QList<ScadenzaAperta> frmPagamentiIncassi::Selezionate() const
{
    QList<ScadenzaAperta> sel;
    for (int riga : m_elenco->Ordine())
        sel << m_scadenze.at(riga);
    return sel;
}

bool frmPagamentiIncassi::eventFilter(QObject* oggetto, QEvent* evento)
{
    // Return and Enter are swallowed here, so they do not go on from this box to the dialog and
    // press its default button.
    if (oggetto == txtCliente && evento->type() == QEvent::KeyPress) {
        const int tasto = static_cast<QKeyEvent*>(evento)->key();
        if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter)
            return true;
    }
    // Queued because a mouse press places the cursor after the focus arrives and would undo a
    // selection made at once.
    if ((oggetto == txtCliente || oggetto == txtDescrizione) && evento->type() == QEvent::FocusIn)
        QMetaObject::invokeMethod(static_cast<QLineEdit*>(oggetto), &QLineEdit::selectAll, Qt::QueuedConnection);
    if (oggetto == txtCliente && modScelte::CasellaLasciata(evento) && !txtCliente->text().trimmed().isEmpty()) {
        // Not looked up on the side being left: a click on the other side clears it. Reached
        // from the keyboard, a side's button changes nothing yet: the name is read now.
        QWidget* verso = QApplication::focusWidget();
        // When the focus-out is delivered, QApplication already names the widget taking the focus.
        // The cast holds as long as CasellaLasciata accepts focus events alone.
        if (static_cast<QFocusEvent*>(evento)->reason() == Qt::MouseFocusReason && (verso == optAcquisti || verso == optVendite))
            m_parteDaLeggere = true;
        else
            CasellaRicerca::Di(txtCliente)->Conferma();
    }
    return QDialog::eventFilter(oggetto, evento);
}

// True means the box is settled, and an empty name is settled too: it stands for all parties and
// clears the id.
bool frmPagamentiIncassi::RisolviCliente()
{
    if (txtCliente->text().trimmed().isEmpty()) {
        m_idCliFor.reset();
        return true;
    }
    if (modScelte::SceltaGiaPresa(txtCliente, m_idCliFor))
        return true;
    const QString testo = txtCliente->text();
    const modScelte::CliForScelto scelto = Lato() == Lato::Acquisti ? modScelte::ScegliFornitore(testo, false)
                                                                    : modScelte::ScegliCliente(testo, false);
    if (scelto) {
        // The name is written first and marked as chosen afterwards, so the mark goes with the
        // full name and not with the fragment typed.
        txtCliente->setText(scelto->nomeAbituale);
        m_idCliFor = scelto->idCliFor;
        modScelte::SceltaPresa(txtCliente, scelto->idCliFor);
        return true;
    }
    // With the id gone the typed name counts as unresolved, and cmdSeleziona_Click refuses to load
    // on it.
    m_idCliFor.reset();
    txtCliente->setFocus();
    return false;
}

void frmPagamentiIncassi::cmdSeleziona_Click()
{
    // Moving the focus makes the party box resolve its name through eventFilter, also when the
    // button was pressed from the keyboard as the default one. processEvents lets posted work run
    // before m_idCliFor is read below.
    cmdSeleziona->setFocus();
    QApplication::processEvents();
    if (!txtCliente->text().trimmed().isEmpty() && !m_idCliFor) {
        txtCliente->setFocus();
        return;
    }
    Clessidra clessidra(this);
    if (txtCliente->text().trimmed().isEmpty()) {
        MostraScadenze(ScadenzeAperte(Contesto::Corrente().Db(), Lato()));
    } else {
        const QList<ScadenzaAperta> del = ScadenzeAperte(Contesto::Corrente().Db(), Lato(), m_idCliFor);
        if (del.isEmpty()) {
            modMessaggi::Messaggio(QStringLiteral("Non è stato trovata nessuna registrazione"));
            txtCliente->setFocus();
        } else {
            MostraScadenze(del);
        }
    }
    if (!m_scadenze.isEmpty())
        TDBGrid1->setFocus();
    CaricaModelli();
    cmdOk->setDefault(true);
}

// The party belongs to the old side, so name, id and pending lookup are dropped before
// cmdSeleziona_Click, which would otherwise resolve or filter on them. With the name empty it
// loads all parties of the new side.
void frmPagamentiIncassi::CambiaLato()
{
    txtCliente->clear();
    m_idCliFor.reset();
    m_parteDaLeggere = false;
    lblCliFor->setText(Lato() == Lato::Acquisti ? QStringLiteral("Fornitore") : QStringLiteral("Cliente"));
    cmdSeleziona_Click();
}

void frmPagamentiIncassi::MostraScadenze(const QList<ScadenzaAperta>& scadenze)
{
    // Position i in the grid stands for m_scadenze.at(i), so the list is replaced first and the
    // rows are built from it in the same order.
    m_scadenze = scadenze;
    QList<ElencoScadenze::Riga> righe;
    for (const ScadenzaAperta& s : m_scadenze)
        righe << ElencoScadenze::Riga{s.DataScadenza, s.importo, s.NDocumento, s.DataDocumento, s.NomeAbituale};
    m_elenco->Mostra(righe);
    TDBGrid1->setEnabled(!m_scadenze.isEmpty());
}

void frmPagamentiIncassi::TotaleScadenzeSelezionate()
{
    txtTotale->setText(modTesto::FormattaImporto(TotaleScadenze(Selezionate()), Contesto::Corrente().Opzioni.MonetaDefault));
}

void frmPagamentiIncassi::CaricaModelli()
{
    cmbModello->clear();
    for (const VoceModello& v : ModelliPerLato(Contesto::Corrente().Db(), Lato()))
        cmbModello->addItem(v.descrizione, v.idModello);
    // A combo box selects its first entry as soon as one is added; -1 takes that back, so
    // cmdOk_Click passes no model until the user picks one.
    cmbModello->setCurrentIndex(-1);
}

void frmPagamentiIncassi::cmdOk_Click()
{
    if (!ConfermaCaselle(this))
        return;
    Pagamenti p;
    p.selezionate = Selezionate();
    if (cmbModello->currentIndex() >= 0)
        p.modello = VoceModello{cmbModello->currentData().toInt(), cmbModello->currentText()};
    p.data = txtDataRegistrazione->Text();
    p.descrizione = txtDescrizione->text();
    DomandeUtente domande;
    const Esiti esiti = p.Valida(Contesto::Corrente(), domande);
    if (!esiti.Valido()) {
        const QString campo = esiti.CampoFuoco();
        // Valida names the fields in its own terms, not by object name, so they are mapped by
        // hand. A name not listed here gives null, with no widget to focus.
        QWidget* fuoco = campo == QLatin1String("Modello")       ? static_cast<QWidget*>(cmbModello)
                         : campo == QLatin1String("Data")        ? txtDataRegistrazione->txtData()
                         : campo == QLatin1String("Descrizione") ? txtDescrizione
                                                                 : nullptr;
        FinestraRecordBase::MostraEsiti(esiti, fuoco);
        return;
    }
    Clessidra clessidra(this);
    EsitoPagamenti esito;
    // All the chosen due dates are registered in one write. A refusal is brought out in esito and
    // shown once the write is over, so no message box waits in the middle of it.
    modErroriCondivisione::EseguiScrittura(Contesto::Corrente().Db(), [&](modErroriCondivisione::Scrittura& s) {
        esito = RegistraPagamentiIncassi(s, Contesto::Corrente(), p);
    });
    if (esito.Rifiuto)
        modMessaggi::Messaggio(*esito.Rifiuto);
    // The list is read again even after a refusal. An empty name asks for all parties, whatever id
    // is still held; model, date and description stay as they are for the next confirmation.
    MostraScadenze(ScadenzeAperte(Contesto::Corrente().Db(), Lato(), txtCliente->text().trimmed().isEmpty()
                                                                       ? std::nullopt
                                                                       : m_idCliFor));
}
