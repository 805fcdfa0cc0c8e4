/*
 * Edits the stored data for the transport card: three parties, the places, the compiler's details
 * and the choice of when to print. The constructor builds the controls and fills them through
 * LeggiDatiSchedaTrasporto; cmdOK_Click saves through ScriviDatiSchedaTrasporto, which gathers the
 * controls with Dati() and writes them in one go. Reading and Dati() mirror each other, so a new
 * field needs a control and a line in both. VAT numbers are checked on leaving their boxes, apart
 * from the saving.
 */
#include "documents/frmDatiSchedaTrasporto.h"

#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/ui/modControlli.h"
#include "core/modDatabase.h"
#include "core/modErroriCondivisione.h"
#include "core/ui/Controlli.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modFinestre.h"

REGISTRA_FINESTRA(frmDatiSchedaTrasporto)

namespace {

QLineEdit* Casella(QWidget* genitore, const QString& nome)
{
    auto* t = new QLineEdit(genitore);
    t->setObjectName(nome);
    return t;
}

// A party frame: four free lines and the VAT number.
QGroupBox* Soggetto(QWidget* genitore, const QString& titolo, const QString& nome, std::array<QLineEdit*, 4>& righe,
                    QLineEdit*& partitaIva)
{
    // righe and partitaIva are outputs: the caller's members receive the new boxes, while the
    // frame owns them as their Qt parent.
    auto* f = new QGroupBox(titolo, genitore);
    auto* l = new QFormLayout(f);
    for (int k = 0; k < 4; ++k) {
        // For nome "Committente" the boxes are called txtCommittente1 to txtCommittente4, one
        // higher than their index in righe. The arg calls run one after the other, so nome must
        // not contain a % marker itself.
        righe[k] = Casella(f, QStringLiteral("txt%1%2").arg(nome).arg(k + 1));
        righe[k]->setMinimumWidth(380);
        l->addRow(Controlli::Etichetta(f, QStringLiteral("Riga %1").arg(k + 1), righe[k]), righe[k]);
    }
    partitaIva = Casella(f, QStringLiteral("txtPIva") + nome);
    l->addRow(Controlli::Etichetta(f, QStringLiteral("Partita I.V.A."), partitaIva), partitaIva);
    return f;
}

}  // namespace

frmDatiSchedaTrasporto::frmDatiSchedaTrasporto(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmDatiSchedaTrasporto"));
    setWindowTitle(QStringLiteral("Dati per scheda di trasporto"));
    auto* committente = Soggetto(this, QStringLiteral("Dati del committente"), QStringLiteral("Committente"), txtCommittente,
                                 txtPIvaCommittente);
    auto* caricatore = Soggetto(this, QStringLiteral("Dati del caricatore"), QStringLiteral("Caricatore"), txtCaricatore, txtPIvaCaricatore);
    auto* proprietario = Soggetto(this, QStringLiteral("Dati del proprietario della merce"), QStringLiteral("Proprietario"), txtProprietario,
                                  txtPIvaProprietario);
    auto* altri = new QGroupBox(QStringLiteral("Altri dati"), this);
    auto* la = new QFormLayout(altri);
    txtLuogoCarico = Casella(altri, QStringLiteral("txtLuogoCarico"));
    txtLuogoCompilazione = Casella(altri, QStringLiteral("txtLuogoCompilazione"));
    txtDatiCompilatore = Casella(altri, QStringLiteral("txtDatiCompilatore"));
    la->addRow(Controlli::Etichetta(altri, QStringLiteral("Luogo di carico"), txtLuogoCarico), txtLuogoCarico);
    la->addRow(Controlli::Etichetta(altri, QStringLiteral("Luogo di compilazione"), txtLuogoCompilazione), txtLuogoCompilazione);
    la->addRow(Controlli::Etichetta(altri, QStringLiteral("Dati compilatore"), txtDatiCompilatore), txtDatiCompilatore);
    auto* stampare = new QGroupBox(QStringLiteral("Stampare scheda"), this);
    auto* ls = new QVBoxLayout(stampare);
    // The three buttons share one parent, which makes them exclusive: choosing one clears the
    // others, and Dati() needs to test only two of them.
    optStampareMai = new QRadioButton(QStringLiteral("Non stampare"), stampare);
    optStampareMai->setObjectName(QStringLiteral("optStampareMai"));
    optStampareSempre = new QRadioButton(QStringLiteral("Sempre"), stampare);
    optStampareSempre->setObjectName(QStringLiteral("optStampareSempre"));
    optStampareChiedere = new QRadioButton(QStringLiteral("Chiedere"), stampare);
    optStampareChiedere->setObjectName(QStringLiteral("optStampareChiedere"));
    for (QRadioButton* o : {optStampareMai, optStampareSempre, optStampareChiedere}) ls->addWidget(o);
    ls->addStretch();

    cmdOK = Controlli::Pulsante(this, "cmdOK", QStringLiteral("OK"));
    cmdOK->setDefault(true);
    cmdAnnulla = Controlli::Pulsante(this, "cmdAnnulla", QStringLiteral("Annulla"));
    cmdHelp = Controlli::Pulsante(this, "cmdHelp", QStringLiteral("&?"));
    auto* griglia = new QGridLayout;
    griglia->addWidget(committente, 0, 0);
    griglia->addWidget(caricatore, 0, 1);
    griglia->addWidget(proprietario, 1, 0);
    griglia->addWidget(altri, 1, 1);
    griglia->addWidget(stampare, 2, 0);
    auto* tutto = new QVBoxLayout(this);
    tutto->addLayout(griglia);
    tutto->addLayout(Controlli::RigaPulsanti({cmdOK, cmdAnnulla, cmdHelp}));
    connect(cmdOK, &QPushButton::clicked, this, &frmDatiSchedaTrasporto::cmdOK_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &frmDatiSchedaTrasporto::cmdAnnulla_Click);
    modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("DatiSchedaTrasporto.htm"));
    // Only the VAT boxes get the filter, so eventFilter can take any line edit it receives as a
    // VAT number without comparing pointers.
    for (QLineEdit* t : {txtPIvaCommittente, txtPIvaCaricatore, txtPIvaProprietario}) t->installEventFilter(this);
    // Comes after all the controls have been created, because it writes to every box and radio
    // button without checking the pointers.
    LeggiDatiSchedaTrasporto();
    txtCommittente[0]->setFocus();
}

void frmDatiSchedaTrasporto::LeggiDatiSchedaTrasporto()
{
    // The qualified name is needed: the member function has the same name and hides the module's
    // reader inside this class.
    const modSchedaTrasporto::DatiSchedaTrasporto d = modSchedaTrasporto::LeggiDatiSchedaTrasporto(modDatabase::Db());
    const auto riempi = [](std::array<QLineEdit*, 4>& righe, QLineEdit* partitaIva, const modSchedaTrasporto::SoggettoScheda& s) {
        for (int k = 0; k < 4; ++k) righe[k]->setText(s.Righe[k]);
        partitaIva->setText(s.PartitaIva);
    };
    riempi(txtCommittente, txtPIvaCommittente, d.Committente);
    riempi(txtCaricatore, txtPIvaCaricatore, d.Caricatore);
    riempi(txtProprietario, txtPIvaProprietario, d.Proprietario);
    txtLuogoCarico->setText(d.LuogoCarico);
    txtLuogoCompilazione->setText(d.LuogoCompilazione);
    txtDatiCompilatore->setText(d.DatiCompilatore);
    // "S" selects always and "M" never; any other stored text falls to Chiedere. A stored "X", for
    // example, shows as Chiedere and becomes "C" at the next OK, because Dati() writes only M, S
    // or C.
    if (d.Stampare == u"S")
        optStampareSempre->setChecked(true);
    else if (d.Stampare == u"M")
        optStampareMai->setChecked(true);
    else
        optStampareChiedere->setChecked(true);
}

// Builds the record from the controls alone, with the texts exactly as typed, neither trimmed nor
// checked. It starts from a fresh record, so a field not copied here would be saved with its
// initial value and lose what was stored.
modSchedaTrasporto::DatiSchedaTrasporto frmDatiSchedaTrasporto::Dati() const
{
    const auto soggetto = [](const std::array<QLineEdit*, 4>& righe, const QLineEdit* partitaIva) {
        modSchedaTrasporto::SoggettoScheda s;
        for (int k = 0; k < 4; ++k) s.Righe[k] = righe[k]->text();
        s.PartitaIva = partitaIva->text();
        return s;
    };
    modSchedaTrasporto::DatiSchedaTrasporto d;
    d.Committente = soggetto(txtCommittente, txtPIvaCommittente);
    d.Caricatore = soggetto(txtCaricatore, txtPIvaCaricatore);
    d.Proprietario = soggetto(txtProprietario, txtPIvaProprietario);
    d.LuogoCarico = txtLuogoCarico->text();
    d.LuogoCompilazione = txtLuogoCompilazione->text();
    d.DatiCompilatore = txtDatiCompilatore->text();
    // The reverse of the choice made on reading: "C" is what remains when neither of the first two
    // buttons is checked.
    d.Stampare = optStampareMai->isChecked() ? QStringLiteral("M") : optStampareSempre->isChecked() ? QStringLiteral("S") : QStringLiteral("C");
    return d;
}

// The controls are read before the write begins, so the lambda only has to store a finished
// record. The result is that of EseguiScrittura and tells cmdOK_Click whether it may close.
bool frmDatiSchedaTrasporto::ScriviDatiSchedaTrasporto()
{
    const modSchedaTrasporto::DatiSchedaTrasporto d = Dati();
    return modErroriCondivisione::EseguiScrittura(modDatabase::Db(), [&](modErroriCondivisione::Scrittura& s) {
        modSchedaTrasporto::ScriviDatiSchedaTrasporto(s, d);
    });
}

// If the write does not succeed the window stays open with everything still typed in, so the user
// can try again or cancel.
void frmDatiSchedaTrasporto::cmdOK_Click()
{
    if (ScriviDatiSchedaTrasporto())
        accept();
}

// Checks a VAT number when its box loses the focus, which in Qt also happens when the user
// switches to another window. A blank box is skipped, so the number may be left out. The result of
// the check is not used and the event goes on to QDialog, so the focus moves as usual and OK can
// still save the text.
bool frmDatiSchedaTrasporto::eventFilter(QObject* oggetto, QEvent* evento)
{
    // An invalid VAT number is reported, and kept as typed.
    if (evento->type() == QEvent::FocusOut)
        if (auto* t = qobject_cast<QLineEdit*>(oggetto); t && !t->text().trimmed().isEmpty())
            modControlli::ControllaPartitaIva(t->text(), true);
    return QDialog::eventFilter(oggetto, evento);
}
