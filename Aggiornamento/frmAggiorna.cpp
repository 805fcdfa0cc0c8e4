/*
 * Lets the user choose an installation folder and updates its databases from a single dialog. The
 * constructor builds the widgets and then has Form_Load propose a folder. A click reads the field
 * again, so a path typed by hand counts as much as the proposed one. The click handler checks the
 * folder, takes BrevixC's lock and calls modAggiornamento::AggiornaArchivi directly, so the window
 * waits until it returns. The Resoconto that comes back decides whether the window closes or stays
 * open with a status line.
 */
#include "Aggiornamento/frmAggiorna.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QPushButton>
#include <QVBoxLayout>

#include "Aggiornamento/modAggiornamento.h"
#include "Aggiornamento/ui/MessaggiAggiorna.h"
#include "core/ui/Clessidra.h"
#include "platform/IstanzaUnica.h"
#include "platform/Registro.h"

namespace {

using MessaggiAggiorna::Icona;

const QString Programma = QStringLiteral("BrevixC");

// "/opt/brevix" becomes "/opt/brevix/", so a file name can simply be appended. An empty path stays
// empty: with a slash added it would name the root folder.
QString ConBarra(const QString& cartella)
{
    return cartella.isEmpty() || cartella.endsWith(QLatin1Char('/')) ? cartella : cartella + QLatin1Char('/');
}

QLabel* Etichetta(QWidget* genitore, const char* nome, const QString& testo)
{
    auto* l = new QLabel(testo, genitore);
    l->setObjectName(QLatin1String(nome));
    l->setWordWrap(true);
    return l;
}

}  // namespace

QString frmAggiorna::TestoInEsecuzione()
{
    return QStringLiteral("Non è possibile effettuare l'aggiornamento perché Brevix contabilità è in esecuzione.\r\n\r\n"
                          "E' necessario chiudere Brevix contabilità e riprovare.");
}

frmAggiorna::frmAggiorna(const QString& cartellaProgramma, QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(MessaggiAggiorna::TitoloAggiornamento());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);

    Label1 = Etichetta(this, "Label1",
                       QStringLiteral("Questo programma provvederà ad aggiornare la versione di Brevix contabilità presente nel "
                                      "computer. Si consiglia di eseguire le copie degli archivi prima di procedere, per "
                                      "proteggersi da rischi come, ad esempio, una interruzione di corrente elettrica. Per "
                                      "eseguire le copie avviate Brevix contabilità, aprite il menu \"Archivi\" e selezionate "
                                      "\"Esecuzione copie\". Al termine chiudete Brevix contabilità: è impossibile effettuare "
                                      "l'aggiornamento se Brevix contabilità è in funzione. "));
    QFont carattere = Label1->font();
    carattere.setPointSizeF(9.75);
    Label1->setFont(carattere);
    Label3 = Etichetta(this, "Label3",
                       QStringLiteral("Su questo sistema i file del programma sono installati dalla compilazione o dal pacchetto. "
                                      "Questo programma allinea alla struttura della versione installata gli archivi delle "
                                      "aziende (cartelle AZ_), il modello MDB_Vuoto e l'archivio della cartella di installazione."));
    Label2 = Etichetta(this, "Label2", QStringLiteral("Cartella di installazione Brevix contabilità"));
    txtDirectory = new QLineEdit(this);
    txtDirectory->setObjectName(QStringLiteral("txtDirectory"));
    Label2->setBuddy(txtDirectory);
    cmdAggiorna = new QPushButton(QStringLiteral("Aggiorna"), this);
    cmdAggiorna->setObjectName(QStringLiteral("cmdAggiorna"));
    cmdAggiorna->setDefault(true);
    lblSituazione = Etichetta(this, "lblSituazione", QString());

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Label3);
    layout->addSpacing(8);
    layout->addWidget(Label2);
    layout->addWidget(txtDirectory);
    layout->addWidget(cmdAggiorna, 0, Qt::AlignRight);
    layout->addWidget(lblSituazione);
    // The window takes its size from the layout and follows it when lblSituazione changes. The
    // fixed label width below decides where the two long texts wrap.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    for (QLabel* l : {Label1, Label3})
        l->setFixedWidth(480);

    connect(cmdAggiorna, &QPushButton::clicked, this, &frmAggiorna::cmdAggiorna_Click);
    // Must come last: it writes to txtDirectory and lblSituazione, and may show a notice before
    // the window itself is visible.
    Form_Load(cartellaProgramma);
}

void frmAggiorna::Form_Load(const QString& cartellaProgramma)
{
    // A folder named in the settings wins over the updater's own and is not checked here;
    // cmdAggiorna_Click does that.
    QString cartella = Registro::LeggiDa(QStringLiteral("Brevix"), QStringLiteral("Installazione"), QStringLiteral("Cartella"));
    // Installed by hand beside the program: its own folder.
    if (cartella.isEmpty() && QFileInfo(QDir(cartellaProgramma).filePath(Programma)).isFile())
        cartella = QDir(cartellaProgramma).absolutePath();
    if (cartella.isEmpty())
        MessaggiAggiorna::Mostra(QStringLiteral("Impossibile trovare la cartella in cui è installato Brevix contabilità. Verificare "
                                                "che il programma sia stato installato. E' possibile digitare manualmente la "
                                                "cartella."),
                                 Icona::Avviso, MessaggiAggiorna::TitoloAvvio());
    txtDirectory->setText(ConBarra(cartella));
    lblSituazione->clear();
}

void frmAggiorna::Situazione(const QString& testo)
{
    // setText only schedules a paint, and the update that follows keeps the event loop from
    // running. repaint draws the text at once.
    lblSituazione->setText(testo);
    lblSituazione->repaint();
}

void frmAggiorna::cmdAggiorna_Click()
{
    const QString cartella = ConBarra(txtDirectory->text());
    txtDirectory->setText(cartella);
    // The folder must exist, then contain the program file, and then the lock must be free. Each
    // refusal returns before any database is touched and leaves the window open for another try.
    if (cartella.isEmpty() || !QFileInfo(cartella).isDir()) {
        MessaggiAggiorna::Mostra(QStringLiteral("La cartella specificata non esiste"), Icona::Avviso);
        return;
    }
    if (!QFileInfo(cartella + Programma).isFile()) {
        MessaggiAggiorna::Mostra(QStringLiteral("La cartella specificata non contiene una installazione di Brevix contabilità"),
                                 Icona::Avviso);
        return;
    }
    // BrevixC's own single-instance lock: held by a running copy; held here, no copy starts
    // while the databases are rewritten.
    QLockFile programma(IstanzaUnica::NomeFileBlocco(Programma));
    // Zero turns off expiry by age. With Qt's default of 30 seconds, the lock of a BrevixC that
    // has been open longer could be taken for a leftover.
    programma.setStaleLockTime(0);
    if (!programma.tryLock(0)) {
        MessaggiAggiorna::Mostra(TestoInEsecuzione(), Icona::Informazione);
        return;
    }
    modAggiornamento::Resoconto resoconto;
    {
        Clessidra clessidra(this);
        Situazione(QStringLiteral("Aggiornamento archivi..."));
        resoconto = modAggiornamento::AggiornaArchivi(cartella);
    }
    // Released before the report is shown, so BrevixC can be started again from here on; otherwise
    // the lock would last until this method returns.
    programma.unlock();
    // Notices on an aligned database count as errors too, so the window closes by itself only
    // after an update with nothing to report.
    if (resoconto.ConErrori()) {
        MessaggiAggiorna::Mostra(modAggiornamento::TestoResoconto(resoconto), Icona::Avviso);
        Situazione(QStringLiteral("Aggiornamento terminato con errori"));
        return;
    }
    MessaggiAggiorna::Mostra(modAggiornamento::TestoResoconto(resoconto), Icona::Informazione);
    close();
}
