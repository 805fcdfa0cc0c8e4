/*
 * Edits the letterhead row as formatted text or as a picture, with a test print. The constructor
 * fills the widgets from the database, and from then on they hold the working copy: Dati()
 * collects them again for both the test print and the save. MostraTipo() keeps the visible group
 * and the in-memory option in step with the radio buttons. The close button, reject() and the
 * window's close event all go through Salva(), so a refused or failed save keeps the window open,
 * and m_chiuso stops a second save once one has succeeded.
 */
#include "core/frmDatiUtente.h"

#include <QCloseEvent>
#include <QColorDialog>
#include <QDir>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "core/Contesto.h"
#include "core/modDatabase.h"
#include "core/modErroriCondivisione.h"
#include "core/modMessaggi.h"
#include "core/modTastiera.h"
#include "core/ui/Controlli.h"
#include "core/ui/FiltroCasella.h"
#include "core/ui/ProceduraReport.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/SceltaImmagine.h"
#include "core/ui/TestoRiccoQt.h"
#include "core/ui/DimensioneFinestre.h"
#include "core/ui/modFinestre.h"
#include "platform/Stampante.h"
#include "platform/ui/Modale.h"

REGISTRA_FINESTRA(frmDatiUtente)

frmDatiUtente::frmDatiUtente(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmDatiUtente"));
    setWindowTitle(QStringLiteral("Definizione dati utente"));

    auto* tipo = new QGroupBox(QStringLiteral("Tipo di stampa"), this);
    optStampaTesto = new QRadioButton(QStringLiteral("Stampa testo"), tipo);
    optStampaTesto->setObjectName(QStringLiteral("optStampaTesto"));
    optStampaImmagine = new QRadioButton(QStringLiteral("Stampa immagine"), tipo);
    optStampaImmagine->setObjectName(QStringLiteral("optStampaImmagine"));
    auto* lt = new QHBoxLayout(tipo);
    lt->addWidget(optStampaTesto);
    lt->addWidget(optStampaImmagine);
    lt->addStretch();

    auto* testo = new QGroupBox(QStringLiteral("Testo da stampare"), this);
    frTesto = testo;
    frTesto->setObjectName(QStringLiteral("frTesto"));
    RichTextBox1 = new QTextEdit(testo);
    RichTextBox1->setObjectName(QStringLiteral("RichTextBox1"));
    // Pasted text arrives without its own formatting, so font and colour come from the stored text
    // or from the two buttons below.
    RichTextBox1->setAcceptRichText(false);
    RichTextBox1->setTabChangesFocus(true);
    RichTextBox1->setMinimumSize(560, 200);
    cmdFormatta = Controlli::Pulsante(testo, "cmdFormatta", QStringLiteral("Formatta selezione"));
    cmdColore = Controlli::Pulsante(testo, "cmdColore", QStringLiteral("Colore selezione"));
    auto* ltesto = new QVBoxLayout(testo);
    ltesto->addWidget(RichTextBox1);
    ltesto->addLayout(Controlli::RigaPulsanti({cmdFormatta, cmdColore}));

    auto* immagine = new QGroupBox(QStringLiteral("Immagine da stampare"), this);
    frImmagine = immagine;
    frImmagine->setObjectName(QStringLiteral("frImmagine"));
    auto casella = [immagine](const char* nome) {
        auto* t = new QLineEdit(immagine);
        t->setObjectName(QLatin1String(nome));
        return t;
    };
    txtFilnam = casella("txtFilnam");
    txtFilnam->setMinimumWidth(380);
    cmdSfoglia = Controlli::Pulsante(immagine, "cmdSfoglia", QStringLiteral("Sfoglia..."));
    txtLargImg = casella("txtLargImg");
    txtAltImg = casella("txtAltImg");
    txtDPIImg = casella("txtDPIImg");
    // Digits only, five at most, so a typed value lies between 0 and 99999; an empty box stands
    // for 0, both when loading and in Dati().
    for (QLineEdit* t : {txtLargImg, txtAltImg, txtDPIImg}) {
        t->setMaxLength(5);
        Controlli::LarghezzaPer(t, QStringLiteral("999999"));
        filtrocasella::Applica(t, [](char16_t tasto, modTastiera::StatoCasella&) { return modTastiera::SoloCifre(tasto); });
    }
    Picture1 = new QLabel(immagine);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFixedSize(240, 120);
    Picture1->setAlignment(Qt::AlignCenter);
    auto* li = new QFormLayout(immagine);
    auto* file = new QHBoxLayout;
    file->addWidget(txtFilnam, 1);
    file->addWidget(cmdSfoglia);
    li->addRow(Controlli::Etichetta(immagine, QStringLiteral("Nome file immagine"), txtFilnam), file);
    li->addRow(Controlli::Etichetta(immagine, QStringLiteral("Larghezza immagine (mm)"), txtLargImg), txtLargImg);
    li->addRow(Controlli::Etichetta(immagine, QStringLiteral("Altezza immagine (mm)"), txtAltImg), txtAltImg);
    li->addRow(Controlli::Etichetta(immagine, QStringLiteral("Oppure DPI immagine"), txtDPIImg), txtDPIImg);
    li->addRow(Picture1);

    cmdProva = Controlli::Pulsante(this, "cmdProva", QStringLiteral("Prova di stampa"));
    cmdChiudi = Controlli::Pulsante(this, "cmdChiudi", QStringLiteral("Chiudi"));
    cmdChiudi->setDefault(true);
    cmdHelp = Controlli::Pulsante(this, "cmdHelp", QStringLiteral("&?"));
    auto* tutto = new QVBoxLayout(this);
    tutto->addWidget(tipo);
    tutto->addWidget(frTesto);
    tutto->addWidget(frImmagine);
    tutto->addLayout(Controlli::RigaPulsanti({cmdProva, cmdChiudi, cmdHelp}));

    // One connection is enough: the two buttons exclude each other, so choosing the picture also
    // toggles this one off. It must be in place before the initial choice is set below.
    connect(optStampaTesto, &QRadioButton::toggled, this, &frmDatiUtente::MostraTipo);
    connect(cmdFormatta, &QPushButton::clicked, this, &frmDatiUtente::cmdFormatta_Click);
    connect(cmdColore, &QPushButton::clicked, this, &frmDatiUtente::cmdColore_Click);
    connect(cmdSfoglia, &QPushButton::clicked, this, &frmDatiUtente::cmdSfoglia_Click);
    connect(cmdProva, &QPushButton::clicked, this, &frmDatiUtente::cmdProva_Click);
    connect(cmdChiudi, &QPushButton::clicked, this, &frmDatiUtente::cmdChiudi_Click);
    // Fires when the user leaves the box or presses Enter, but not on setText(); code that changes
    // the name itself has to call CaricaImmagine() for the preview to follow.
    connect(txtFilnam, &QLineEdit::editingFinished, this, &frmDatiUtente::CaricaImmagine);
    modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("DefinizioneDatiUtente.htm"));

    const modDatiUtente::DatiUtente d = modDatiUtente::Leggi(modDatabase::Db());
    TestoRiccoQt::InDocumento(TestoRtf::Leggi(d.TestoRtf), *RichTextBox1->document());
    txtFilnam->setText(d.NomeImmagine);
    txtLargImg->setText(d.Larghezza ? QString::number(d.Larghezza) : QString());
    txtAltImg->setText(d.Altezza ? QString::number(d.Altezza) : QString());
    txtDPIImg->setText(d.Dpi ? QString::number(d.Dpi) : QString());
    // Read before either button is checked, because MostraTipo() writes this same option. A value
    // other than 1 selects the picture, and MostraTipo() then stores it as 2.
    const bool perTesto = OpzioniProgramma.TipoIntestazioneDocumenti == 1;
    (perTesto ? optStampaTesto : optStampaImmagine)->setChecked(true);
    // A stored picture that no longer exists is dropped from the box only in picture mode. In text
    // mode the name stays, since Dati() collects it in both modes and the next save would
    // otherwise blank it.
    if (!perTesto && !d.NomeImmagine.trimmed().isEmpty() && !QFileInfo(d.NomeImmagine).isFile())
        txtFilnam->clear();
    // Needed when the picture is chosen: the text button starts unchecked and stays so, hence
    // toggled() never fires and both groups would remain visible.
    MostraTipo();
    CaricaImmagine();
    (perTesto ? optStampaTesto : optStampaImmagine)->setFocus();
}

// Writes the option in memory at once, on each switch and also while the window is opening; it
// does not wait for Salva().
void frmDatiUtente::MostraTipo()
{
    const bool perTesto = optStampaTesto->isChecked();
    frTesto->setVisible(perTesto);
    frImmagine->setVisible(!perTesto);
    OpzioniProgramma.TipoIntestazioneDocumenti = perTesto ? 1 : 2;
    // The layout is recalculated first, so that sizeHint() counts the group just shown and no
    // longer the one just hidden.
    layout()->activate();
    modFinestre::Ridimensiona(this, sizeHint());
}

// An empty name or a missing file clears the preview silently. The message appears only for a file
// that exists but cannot be loaded, because load() is reached only after the two other tests pass.
void frmDatiUtente::CaricaImmagine()
{
    QPixmap p;
    if (!txtFilnam->text().trimmed().isEmpty() && QFileInfo(txtFilnam->text()).isFile() && !p.load(txtFilnam->text()))
        modMessaggi::Messaggio(modDatiUtente::TestoFormatoImmagine);
    // Fits the picture inside the 240 x 120 label without distortion: one of 800 x 200 is scaled
    // by 0.3 to 240 x 60.
    Picture1->setPixmap(p.isNull() ? QPixmap() : p.scaled(Picture1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Takes both the text and the picture values whichever type is selected, so saving in one mode
// keeps what was entered for the other. An empty size box gives 0, which the constructor shows as
// empty again.
modDatiUtente::DatiUtente frmDatiUtente::Dati() const
{
    modDatiUtente::DatiUtente d;
    d.TestoRtf = TestoRtf::Scrivi(TestoRiccoQt::DaDocumento(*RichTextBox1->document()));
    d.NomeImmagine = txtFilnam->text().trimmed();
    d.Larghezza = txtLargImg->text().toInt();
    d.Altezza = txtAltImg->text().toInt();
    d.Dpi = txtDPIImg->text().toInt();
    return d;
}

void frmDatiUtente::cmdFormatta_Click()
{
    QFontDialog dialogo(RichTextBox1->currentFont(), this);
    dialogo.setObjectName(QStringLiteral("dlgCarattere"));
    if (Modale::Mostra(&dialogo) != QDialog::Accepted)
        return;
    const QFont f = dialogo.selectedFont();
    // Only the properties set here are merged, so the colour of the selected text survives. With
    // no selection the format applies to what is typed next.
    QTextCharFormat cf;
    cf.setFontFamilies({f.family()});
    // pointSizeF() is -1 for a font sized in pixels; 12 points are used then.
    cf.setFontPointSize(f.pointSizeF() > 0 ? f.pointSizeF() : 12);
    cf.setFontWeight(f.bold() ? QFont::Bold : QFont::Normal);
    cf.setFontItalic(f.italic());
    cf.setFontUnderline(f.underline());
    cf.setFontStrikeOut(f.strikeOut());
    RichTextBox1->mergeCurrentCharFormat(cf);
}

void frmDatiUtente::cmdColore_Click()
{
    QColorDialog dialogo(RichTextBox1->textColor(), this);
    dialogo.setObjectName(QStringLiteral("dlgColore"));
    if (Modale::Mostra(&dialogo) != QDialog::Accepted)
        return;
    RichTextBox1->setTextColor(dialogo.selectedColor());
}

void frmDatiUtente::cmdSfoglia_Click()
{
    const QString file = SceltaImmagine::Scegli(this);
    if (file.isEmpty())
        return;
    txtFilnam->setText(file);
    CaricaImmagine();
}

void frmDatiUtente::cmdProva_Click()
{
    const modDatiUtente::DatiUtente d = Dati();
    // Stays empty for text; a value means the picture is to be printed, and that is what the
    // printing step below tests.
    std::optional<std::pair<double, double>> dim;
    if (optStampaImmagine->isChecked()) {
        // Only the first error is shown and nothing is printed, while Salva() reports every one.
        const QStringList errori = modDatiUtente::ControlliImmagine(d);
        if (!errori.isEmpty()) {
            modMessaggi::Messaggio(errori.first());
            return;
        }
        // Even values that pass the checks may yield no size; this is then reported as a bad
        // picture format before a print job is opened.
        dim = modDatiUtente::DimensioniStampa(d);
        if (!dim) {
            modMessaggi::Messaggio(modDatiUtente::TestoFormatoImmagine);
            return;
        }
    }
    std::unique_ptr<Stampante> s = ProceduraReport::NuovoLavoro(windowTitle());
    if (!s)
        return;
    // Positions are in millimetres: 700 twips / 56.7 is about 12.3 mm. On a page 210 mm wide the
    // text gets 210 - 12.3 - 25.4, about 172.3 mm.
    try {
        if (dim)
            s->Immagine(d.NomeImmagine, 20, 30, dim->first, dim->second);
        else  // 700 twips from the left, an inch from the other edges
            TestoRtf::Stampa(*s, TestoRtf::Leggi(d.TestoRtf), 700 / 56.7, 25.4, s->Larghezza() - 700 / 56.7 - 25.4,
                             s->Altezza() - 25.4);
        // Inside the try, so a printer error while finishing the job also cancels it and shows the
        // message.
        s->Fine();
    } catch (const ErroreStampante&) {
        s->Annulla();
        modMessaggi::Messaggio(QStringLiteral("Impossibile stampare"));
    }
}

// Returns true only when the row was written. Picture checks apply in picture mode alone; in text
// mode the picture values are stored unchecked.
bool frmDatiUtente::Salva()
{
    const modDatiUtente::DatiUtente d = Dati();
    if (optStampaImmagine->isChecked()) {
        const QStringList errori = modDatiUtente::ControlliImmagine(d);
        for (const QString& e : errori) modMessaggi::Notifica(e);
        // Matched on the exact wording, so this string must stay equal to the one
        // ControlliImmagine() returns.
        if (errori.contains(QStringLiteral("File immagine non trovato")))
            txtFilnam->clear();
        if (!errori.isEmpty())
            return false;
    }
    return modErroriCondivisione::EseguiScrittura(modDatabase::Db(), [&](modErroriCondivisione::Scrittura& s) {
        modDatiUtente::Scrivi(s.Connessione(), d);
    });
}

void frmDatiUtente::cmdChiudi_Click()
{
    if (Salva()) {
        // Set before accept(), so that a close event or reject() arriving afterwards passes
        // without saving again.
        m_chiuso = true;
        accept();
    }
}

// Esc ends up here, and it saves too: this window has no way to leave while discarding the
// changes.
void frmDatiUtente::reject()
{
    if (m_chiuso || Salva()) {
        m_chiuso = true;
        QDialog::reject();
    }
}

// Does not call the base handler, which would go through reject(); the event is accepted or
// ignored here according to the result of the save.
void frmDatiUtente::closeEvent(QCloseEvent* e)
{
    if (m_chiuso) {
        e->accept();
        return;
    }
    if (Salva()) {
        m_chiuso = true;
        e->accept();
    } else {
        e->ignore();
    }
}
