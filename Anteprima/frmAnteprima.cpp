/*
 * Builds the whole window in its constructor: controls and menus first, then the stored font, then
 * the report's text over a placeholder that stays when the file cannot be read. Toolbar buttons
 * forward to the menu actions, so a command such as saving has one handler whichever way it is
 * reached. Saving and copying work on the text in the control, notes included, and not on the
 * file. A font accepted in the dialog only raises m_carattereCambiato; closeEvent later writes it
 * to the settings and then hands the path to modStampa for deletion.
 */
#include "Anteprima/frmAnteprima.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLocale>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QStyle>
#include <QTextDocumentFragment>
#include <QToolBar>

#include "core/modStampa.h"
#include "core/ui/modFinestre.h"
#include "platform/Messaggi.h"
#include "platform/Registro.h"
#include "platform/ui/Caratteri.h"
#include "platform/ui/Modale.h"

namespace {

// Shared by LeggiCarattere and SalvaCarattere: both must use the same section, or a saved font is
// never found again.
const QString Sezione = QStringLiteral("Font");

// The action belongs to `genitore`, which deletes it. The object name is what findChild looks it
// up by; the caller still has to place and connect it.
QAction* Azione(QWidget* genitore, const char* nome, const QString& testo)
{
    auto* a = new QAction(testo, genitore);
    a->setObjectName(QLatin1String(nome));
    return a;
}

}  // namespace

QString frmAnteprima::Applicazione() { return QStringLiteral("KZ_Prevaro"); }

// No arguments give an empty path, which CaricaFile treats as no file.
QString frmAnteprima::PercorsoDaArgomenti(const QStringList& argomenti) { return argomenti.join(QLatin1Char(' ')); }

QString frmAnteprima::TestoFileNonTrovato() { return QStringLiteral("File non trovato"); }

frmAnteprima::frmAnteprima(const QString& percorso, QWidget* genitore) : QMainWindow(genitore), m_percorso(percorso)
{
    setObjectName(QStringLiteral("frmAnteprima"));
    setWindowTitle(QStringLiteral("Anteprima di stampa"));
    // main and the tests create the window on the stack, so Qt must not delete it when it closes.
    setAttribute(Qt::WA_DeleteOnClose, false);

    txtTesto = new QPlainTextEdit(this);
    txtTesto->setObjectName(QStringLiteral("txtTesto"));
    // Wrapping would break the columns of a report; long lines scroll sideways instead.
    txtTesto->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtTesto->setReadOnly(true);
    // Set before CaricaFile runs, which replaces it only after a successful read.
    txtTesto->setPlainText(TestoFileNonTrovato());
    setCentralWidget(txtTesto);

    mnuSalva = Azione(this, "mnuSalva", QStringLiteral("Sa&lva"));
    mnuEsci = Azione(this, "mnuEsci", QStringLiteral("&Esci"));
    mnuCopia = Azione(this, "mnuCopia", QStringLiteral("&Copia"));
    mnuCarattere = Azione(this, "mnuCarattere", QStringLiteral("&Carattere"));
    mnuGuida = Azione(this, "mnuGuida", QStringLiteral("&Guida in linea"));
    // F1 opens the page, as in every window of the program.
    mnuGuida->setShortcut(QKeySequence(Qt::Key_F1));
    mnuGuida->setShortcutContext(Qt::WindowShortcut);

    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    file->addAction(mnuSalva);
    file->addSeparator();
    file->addAction(mnuEsci);
    QMenu* modifica = menuBar()->addMenu(QStringLiteral("&Modifica"));
    modifica->setObjectName(QStringLiteral("mnuModifica"));
    modifica->addAction(mnuCopia);
    QMenu* formato = menuBar()->addMenu(QStringLiteral("F&ormato"));
    formato->setObjectName(QStringLiteral("mnuFormato"));
    formato->addAction(mnuCarattere);
    QMenu* aiuto = menuBar()->addMenu(QStringLiteral("&?"));
    aiuto->setObjectName(QStringLiteral("mnuAiuto"));
    aiuto->addAction(mnuGuida);

    // The toolbar's buttons carry their keys as object names and show their tooltips as
    // captions: the keys "Font" and "Help" are not Italian words.
    Toolbar1 = addToolBar(QStringLiteral("Toolbar1"));
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Adds a button with an action of its own that triggers the menu's action `voce`. With a null
    // `voce` nothing is connected and the caller wires the returned action itself, as for
    // "Annota".
    auto pulsante = [this](const char* chiave, const QString& suggerimento, QStyle::StandardPixmap icona, QAction* voce) {
        QAction* a = Toolbar1->addAction(style()->standardIcon(icona), suggerimento);
        a->setObjectName(QLatin1String(chiave));
        a->setToolTip(suggerimento);
        if (voce)
            connect(a, &QAction::triggered, voce, &QAction::trigger);
        return a;
    };
    pulsante("Salva", QStringLiteral("Salva"), QStyle::SP_DialogSaveButton, mnuSalva);
    pulsante("Copia", QStringLiteral("Copia"), QStyle::SP_FileDialogContentsView, mnuCopia);
    Toolbar1->addSeparator();
    tbAnnota = pulsante("Annota", QStringLiteral("Annota"), QStyle::SP_FileDialogDetailedView, nullptr);
    // Being checkable makes each trigger flip the state and emit toggled, which the connection
    // below turns into read-only on or off.
    tbAnnota->setCheckable(true);
    pulsante("Font", QStringLiteral("Carattere"), QStyle::SP_FileDialogListView, mnuCarattere);
    Toolbar1->addSeparator();
    pulsante("Help", QStringLiteral("Guida"), QStyle::SP_DialogHelpButton, mnuGuida);

    connect(mnuSalva, &QAction::triggered, this, &frmAnteprima::mnuSalva_Click);
    connect(mnuEsci, &QAction::triggered, this, &QWidget::close);
    connect(mnuCopia, &QAction::triggered, this, &frmAnteprima::mnuCopia_Click);
    connect(mnuCarattere, &QAction::triggered, this, &frmAnteprima::mnuCarattere_Click);
    connect(mnuGuida, &QAction::triggered, this, &frmAnteprima::mnuGuida_Click);
    // Notes can be typed only while "Annota" is down; they never reach the report file.
    connect(tbAnnota, &QAction::toggled, this, [this](bool giu) { txtTesto->setReadOnly(!giu); });
    // Esc closes the window wherever the focus is, before any control sees it.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WindowShortcut);
    connect(esc, &QShortcut::activated, this, &QWidget::close);

    // Both calls work on txtTesto, so they must follow its creation.
    LeggiCarattere();
    CaricaFile();
    resize(800, 600);
}

// Without settings the font is Courier New, 9 points, not bold. When Caratteri::Font returns false
// the system's fixed-pitch font takes its place at the same size, so columns stay aligned.
void frmAnteprima::LeggiCarattere()
{
    const QString nome = Registro::Leggi(Sezione, QStringLiteral("Nome"), QStringLiteral("Courier New"));
    QString punti = Registro::Leggi(Sezione, QStringLiteral("Punti"), QStringLiteral("9")).trimmed();
    bool ok = false;
    // The size is stored with a decimal comma: "10,5" gives 10.5. Text refused by the Italian
    // reading is tried again with a decimal point.
    double dimensione = QLocale(QLocale::Italian).toDouble(punti, &ok);
    if (!ok)
        dimensione = punti.toDouble(&ok);
    // Unreadable, zero and negative sizes fall back to 9 points.
    if (!ok || dimensione <= 0)
        dimensione = 9;
    // Empty text and "0" mean not bold; other values mean bold, among them the "-1" that
    // SalvaCarattere writes.
    const QString grassetto = Registro::Leggi(Sezione, QStringLiteral("Grassetto"), QStringLiteral("0")).trimmed();
    QFont font;
    if (!Caratteri::Font({nome, dimensione, grassetto != QLatin1String("0") && !grassetto.isEmpty(), false}, font)) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSizeF(dimensione);
    }
    txtTesto->setFont(font);
    m_carattereCambiato = false;
}

void frmAnteprima::SalvaCarattere()
{
    const QFont f = txtTesto->font();
    Registro::Lotto lotto;
    Registro::Scrivi(Sezione, QStringLiteral("Nome"), f.family());
    // Four significant digits in the Italian form LeggiCarattere expects: 12 is written as "12",
    // 10.5 as "10,5".
    Registro::Scrivi(Sezione, QStringLiteral("Punti"), QLocale(QLocale::Italian).toString(f.pointSizeF(), 'g', 4));
    Registro::Scrivi(Sezione, QStringLiteral("Grassetto"), f.bold() ? QStringLiteral("-1") : QStringLiteral("0"));
}

void frmAnteprima::CaricaFile()
{
    // Any failure leaves "File non trovato".
    if (m_percorso.isEmpty())
        return;
    QFile file(m_percorso);
    // isFile refuses folders and missing paths before the file is opened.
    if (!QFileInfo(m_percorso).isFile() || !file.open(QIODevice::ReadOnly))
        return;
    QString testo = QString::fromUtf8(file.readAll());
    // Makes CR LF and LF files look alike, then drops one final line end so that no empty last
    // line shows: "A\r\nB\r\n" becomes "A\nB".
    testo.remove(QLatin1Char('\r'));
    if (testo.endsWith(QLatin1Char('\n')))
        testo.chop(1);
    txtTesto->setPlainText(testo);
}

// Writes the text as shown, with any notes, in UTF-8. An existing file is replaced, and a name
// typed without an extension gets ".txt".
void frmAnteprima::mnuSalva_Click()
{
    QFileDialog dialogo(this, QStringLiteral("Salva"));
    dialogo.setObjectName(QStringLiteral("dlgSalva"));
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setFileMode(QFileDialog::AnyFile);
    dialogo.setNameFilters({QStringLiteral("File di testo (*.txt)"), QStringLiteral("Tutti i files (*)")});
    dialogo.setDefaultSuffix(QStringLiteral("txt"));
    if (Modale::Mostra(&dialogo) != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return;
    // A failed save is silent, as every failure of the viewer.
    QFile file(dialogo.selectedFiles().constFirst());
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(txtTesto->toPlainText().toUtf8());
}

void frmAnteprima::mnuCopia_Click()
{
    const QTextCursor c = txtTesto->textCursor();
    // The selection goes through a fragment because QTextCursor::selectedText would separate lines
    // with U+2029 instead of a newline. Without a selection the whole text is copied.
    const QString testo = c.hasSelection() ? c.selection().toPlainText() : txtTesto->toPlainText();
    QGuiApplication::clipboard()->setText(testo);
}

// Cancelling returns before the font and the flag are touched, so a choice accepted earlier is
// still saved at closing.
void frmAnteprima::mnuCarattere_Click()
{
    QFontDialog dialogo(txtTesto->font(), this);
    dialogo.setObjectName(QStringLiteral("dlgCarattere"));
    dialogo.setOptions(QFontDialog::MonospacedFonts);
    if (Modale::Mostra(&dialogo) != QDialog::Accepted)
        return;
    txtTesto->setFont(dialogo.selectedFont());
    m_carattereCambiato = true;
}

void frmAnteprima::mnuGuida_Click()
{
    // Resolved from the executable's folder, so the directory the viewer is started from does not
    // matter.
    const QString file = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("Guida/Prevaro/html/Default.htm"));
    if (!QFileInfo::exists(file)) {
        Messaggi::GestoreCorrente()->Mostra(Messaggi::Tipo::Messaggio, QStringLiteral("Impossibile trovare la guida in linea: il file \"")
                                                                          + file + QStringLiteral("\" non esiste."));
        return;
    }
    // Without a browser the page opens in the program's own help window.
    modFinestre::ApriFileGuida(file, file);
}

// The menu, Esc and the window's own close button all end here. The flag is cleared after saving,
// so closing again does not rewrite the settings.
void frmAnteprima::closeEvent(QCloseEvent* evento)
{
    if (m_carattereCambiato) {
        SalvaCarattere();
        m_carattereCambiato = false;
    }
    // Only a report file of this user in the report folder is deleted: a path named on the
    // command line never makes the viewer delete anything else.
    modStampa::EliminaFileStampa(m_percorso);
    evento->accept();
}
