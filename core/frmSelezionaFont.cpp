/*
 * Shows five print fonts held in OpzioniProgramma and changes them through QFontDialog. A row
 * number ties everything together: it picks the texts in RigheFont, the widgets in txtFont and
 * cmdModifica and, through Carattere, the font in the options. A font accepted in the dialog is
 * written to OpzioniProgramma at once, while the automatic tick is copied there by cmdOK_Click,
 * which then saves the options.
 */
#include "core/frmSelezionaFont.h"

#include <QCheckBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "core/Contesto.h"
#include "core/modOpzioni.h"
#include "core/ui/Controlli.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modFinestre.h"
#include "platform/ui/Caratteri.h"
#include "platform/ui/Modale.h"

REGISTRA_FINESTRA(frmSelezionaFont)

namespace {

// The texts of one row. They point to string literals, so they stay good for the whole run; the
// label is read as UTF-8, the two object names as Latin-1.
struct Riga {
    const char* etichetta;
    const char* casella;
    const char* pulsante;
};

// The order must follow the row numbers in Carattere: moving a line here alone would show one font
// under the label of another.
const Riga RigheFont[frmSelezionaFont::Righe] = {
    {"Elenchi:", "txtFontElenchi", "cmdModificaElenchi"},
    {"Carta intestata:", "txtFontCartaIntestata", "cmdModificaCartaIntestata"},
    {"Carta intestata con riquadri:", "txtFontRiquadri", "cmdModificaRiquadri"},
    {"Moduli normale:", "txtFontModuliNormale", "cmdModificaModuliNormale"},
    {"Moduli compresso:", "txtFontModuliCompresso", "cmdModificaModuliCompresso"},
};

constexpr int Riquadri = 2;

// The letterhead with boxes is always printed at 10 points.
void FissaRiquadri() { OpzioniProgramma.CarattereStampaSuCartaIntestataConRiquadri.Punti = 10; }

}  // namespace

frmSelezionaFont::frmSelezionaFont(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmSelezionaFont"));
    setWindowTitle(QStringLiteral("Tipi di carattere per stampe"));

    auto* griglia = new QGridLayout;
    for (int i = 0; i < Righe; ++i) {
        txtFont[i] = new QLineEdit(this);
        txtFont[i]->setObjectName(QLatin1String(RigheFont[i].casella));
        txtFont[i]->setReadOnly(true);
        txtFont[i]->setMinimumWidth(300);
        cmdModifica[i] = Controlli::Pulsante(this, RigheFont[i].pulsante, QStringLiteral("Modifica"));
        griglia->addWidget(Controlli::Etichetta(this, QString::fromUtf8(RigheFont[i].etichetta), txtFont[i]), i, 0);
        griglia->addWidget(txtFont[i], i, 1);
        griglia->addWidget(cmdModifica[i], i, 2);
        // The row is captured by value, so the button still knows it after the loop; by reference
        // it would read a variable that no longer exists.
        connect(cmdModifica[i], &QPushButton::clicked, this, [this, i] { cmdModifica_Click(i); });
    }
    chkFontEleAuto = new QCheckBox(QStringLiteral("Selezione automatica"), this);
    chkFontEleAuto->setObjectName(QStringLiteral("chkFontEleAuto"));
    griglia->addWidget(chkFontEleAuto, 0, 3);
    // The fonts take grid rows 0 to 4, so the stretch falls on the empty row 5 and spare height
    // gathers below the fields.
    griglia->setRowStretch(Righe, 1);

    cmdOK = Controlli::Pulsante(this, "cmdOK", QStringLiteral("OK"));
    cmdOK->setDefault(true);
    cmdAnnulla = Controlli::Pulsante(this, "cmdAnnulla", QStringLiteral("Annulla"));
    cmdAiuto = Controlli::Pulsante(this, "cmdAiuto", QStringLiteral("&?"));
    auto* principale = new QHBoxLayout(this);
    principale->addLayout(griglia, 1);
    principale->addLayout(Controlli::ColonnaPulsanti({cmdOK, cmdAnnulla, cmdAiuto}));

    connect(chkFontEleAuto, &QCheckBox::clicked, this, &frmSelezionaFont::chkFontEleAuto_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmSelezionaFont::cmdOK_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("TipiCarattereStampe.htm"));
    // Row by row, each font with its "Modifica": the screen's walk takes buttons after fields, line
    // by line, and would cross between the column of "Modifica" and the column of OK.
    QList<QWidget*> ordine;
    for (int i = 0; i < Righe; ++i) {
        ordine << txtFont[i] << cmdModifica[i];
        if (i == 0)
            ordine << chkFontEleAuto;
    }
    modFinestre::ImpostaOrdineTab(this, ordine);

    // Runs before MostraCaratteri, so the third row reads 10 points even if the options held
    // another size.
    FissaRiquadri();
    chkFontEleAuto->setChecked(OpzioniProgramma.SceltaAutomaticaCarattereCompresso);
    MostraCaratteri();
    // setChecked does not emit clicked, so the first row is shown or hidden by this direct call.
    chkFontEleAuto_Click();
}

// Gives a reference into OpzioniProgramma, so writing through it changes the options themselves.
// The callers pass rows 0 to 4, and row 4 is the default branch.
CarattereStampa& frmSelezionaFont::Carattere(int riga)
{
    switch (riga) {
    case 0: return OpzioniProgramma.CarattereCompressoElenchi;
    case 1: return OpzioniProgramma.CarattereStampaSuCartaIntestata;
    case 2: return OpzioniProgramma.CarattereStampaSuCartaIntestataConRiquadri;
    case 3: return OpzioniProgramma.CarattereNormaleModuli;
    default: return OpzioniProgramma.CarattereCompressoModuli;
    }
}

// The blank for the sign follows the one after the comma, hence two blanks before a positive size:
// "Arial", 8 and bold give "Arial,  8 punti, grassetto".
QString frmSelezionaFont::Descrizione(const CarattereStampa& c)
{
    // The size as the standard text form of a number: a blank stands for the plus sign.
    const QString punti = (c.Punti >= 0 ? QStringLiteral(" ") : QString()) + QString::number(c.Punti);
    return c.Nome + QStringLiteral(", ") + punti + QStringLiteral(" punti, ")
           + (c.Grassetto ? QStringLiteral("grassetto") : QStringLiteral("non grassetto"));
}

void frmSelezionaFont::MostraCaratteri()
{
    for (int i = 0; i < Righe; ++i)
        txtFont[i]->setText(Descrizione(Carattere(i)));
}

// Hiding the first row leaves its font in the options untouched, so it is there again when the
// tick is taken off.
void frmSelezionaFont::chkFontEleAuto_Click()
{
    // With the automatic size the report engine chooses the list font by itself.
    const bool automatico = chkFontEleAuto->isChecked();
    txtFont[0]->setVisible(!automatico);
    cmdModifica[0]->setVisible(!automatico);
}

void frmSelezionaFont::cmdModifica_Click(int riga)
{
    CarattereStampa& c = Carattere(riga);
    QFont iniziale;
    // When Caratteri::Font gives false, the starting font is built from the stored name, size and
    // weight. Qt needs a point size above zero, so a stored 0 becomes 1.
    if (!Caratteri::Font({c.Nome, double(c.Punti), c.Grassetto, false}, iniziale)) {
        iniziale = QFont(c.Nome);
        iniziale.setPointSize(qMax<int>(1, c.Punti));
        iniziale.setBold(c.Grassetto);
    }
    QFontDialog dialogo(iniziale, this);
    dialogo.setObjectName(QStringLiteral("dlgCarattere"));
    // This sets the whole group of options to the one flag, and the dialog offers fixed-pitch
    // fonts.
    dialogo.setOptions(QFontDialog::MonospacedFonts);
    if (Modale::Mostra(&dialogo) == QDialog::Accepted) {
        const QFont scelto = dialogo.selectedFont();
        c.Nome = scelto.family();
        // The dialog can give a fractional size, while the options hold whole points: 9.75 is
        // stored as 10, and 10.5 as 11.
        c.Punti = qint16(std::lround(scelto.pointSizeF()));
        c.Grassetto = scelto.bold();
        // For the third row the name and weight just chosen stay but the size goes back: 14 points
        // become 10. For the other rows the call changes nothing of theirs.
        FissaRiquadri();
    }
    MostraCaratteri();
}

void frmSelezionaFont::cmdOK_Click()
{
    // The tick must reach OpzioniProgramma before the save; the fonts are already there.
    OpzioniProgramma.SceltaAutomaticaCarattereCompresso = chkFontEleAuto->isChecked();
    modOpzioni::SalvaOpzioni(Contesto::Corrente(), false);
    accept();
}
