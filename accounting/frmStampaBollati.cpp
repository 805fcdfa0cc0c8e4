/*
 * Prints a run of headed register pages from a year, a first page number, a page count and a
 * description. The constructor builds the boxes and proposes the session's accounting year. On OK
 * the permission, the two numbers, the printer choice and the opening of the company are passed in
 * turn, each able to stop the procedure. The options and the company's data then go to modBollati,
 * which writes into a print job that this window closes or cancels.
 */
#include "accounting/frmStampaBollati.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "accounting/modBollati.h"
#include "accounting/ui/FinestraStampa.h"
#include "core/Contesto.h"
#include "core/DatiSessione.h"
#include "core/modDatabase.h"
#include "core/modMessaggi.h"
#include "core/modUtenti.h"
#include "core/ui/AperturaDitta.h"
#include "core/ui/Avvisi.h"
#include "core/ui/Clessidra.h"
#include "core/ui/Controlli.h"
#include "core/ui/Permessi.h"
#include "core/ui/ProceduraReport.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/clsPrintDialog.h"
#include "platform/Database.h"
#include "platform/Stampante.h"

using namespace modMessaggi;

REGISTRA_FINESTRA(frmStampaBollati)

namespace {

constexpr int AreaContabilita = 13;

}  // namespace

frmStampaBollati::frmStampaBollati(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmStampaBollati"));
    setWindowTitle(QStringLiteral("Intestazione bollati"));

    txtEsercizio = new QLineEdit(this);
    txtEsercizio->setObjectName(QStringLiteral("txtEsercizio"));
    txtEsercizio->setMaxLength(10);
    Controlli::LarghezzaPer(txtEsercizio, QStringLiteral("9999999999"));
    // Page numbers and counts: five digits are enough for any book.
    txtNIni = finestrastampa::CasellaNumero(this, "txtNIni", 5);
    txtNPagine = finestrastampa::CasellaNumero(this, "txtNPagine", 5);
    txtDescrRegistro = new QLineEdit(this);
    txtDescrRegistro->setObjectName(QStringLiteral("txtDescrRegistro"));
    txtDescrRegistro->setMaxLength(80);
    // Sets only the visible width, measured on 40 wide letters; the box still accepts 80
    // characters and scrolls when the text is longer.
    Controlli::LarghezzaPer(txtDescrRegistro, QString(40, QLatin1Char('W')));

    auto* campi = new QGridLayout;
    auto* pagina = new QHBoxLayout;
    pagina->addWidget(txtEsercizio);
    pagina->addWidget(new QLabel(QStringLiteral("/"), this));
    pagina->addWidget(txtNIni);
    pagina->addStretch();
    campi->addWidget(Controlli::Etichetta(this, QStringLiteral("Pagina iniziale"), txtEsercizio), 0, 0);
    campi->addLayout(pagina, 0, 1);
    campi->addWidget(Controlli::Etichetta(this, QStringLiteral("Numero di pagine da stampare"), txtNPagine), 1, 0);
    campi->addWidget(txtNPagine, 1, 1, Qt::AlignLeft);
    campi->addWidget(Controlli::Etichetta(this, QStringLiteral("Descrizione registro"), txtDescrRegistro), 2, 0);
    campi->addWidget(txtDescrRegistro, 2, 1);
    campi->setRowStretch(3, 1);

    const finestrastampa::Pulsanti pulsanti = finestrastampa::CompletaFinestra(this, campi, QStringLiteral("IntestazioneBollati.htm"));
    cmdOk = pulsanti.cmdOk;
    cmdAbort = pulsanti.cmdAbort;
    cmdHelp = pulsanti.cmdHelp;

    connect(cmdOk, &QPushButton::clicked, this, &frmStampaBollati::cmdOk_Click);

    // A year of 0 means none is set, so the box starts empty instead of showing "0".
    txtEsercizio->setText(DatiSessione.AnnoContabile ? QString::number(DatiSessione.AnnoContabile) : QString());
}

void frmStampaBollati::cmdOk_Click()
{
    if (!permessi::VerificaPermesso(Contesto::Corrente(), AreaContabilita, 1))
        return;
    // Only a blank box is refused here, with the focus put back on it.
    if (txtNIni->text().trimmed().isEmpty()) {
        Messaggio(QStringLiteral("Pagina iniziale non corretta"));
        txtNIni->setFocus();
        return;
    }
    if (txtNPagine->text().trimmed().isEmpty()) {
        Messaggio(QStringLiteral("Numero pagine non corretto"));
        txtNPagine->setFocus();
        return;
    }
    // Asked before the hourglass and before any data is read, so giving up the choice leaves
    // nothing to undo.
    if (!modStampanti::SceltaStampante())
        return;
    if (!AperturaDitta::Apri(this))
        return;
    // A local object, so it lasts until the method ends, whichever return is taken.
    Clessidra clessidra(this);
    modBollati::OpzioniBollati o;
    o.Esercizio = txtEsercizio->text();
    o.PaginaIniziale = txtNIni->text().toInt();
    // toInt() gives 0 for text that is not a number, so such a count ends at the zero check below
    // just as a typed "0" does. Five digits reach 99999 at most, well within an int.
    o.NumeroPagine = txtNPagine->text().toInt();
    o.DescrizioneRegistro = txtDescrRegistro->text();
    o.MargineSinistro = OpzioniProgramma.Contabilita.MargineSinistro;
    o.MargineSuperiore = OpzioniProgramma.Contabilita.MargineSuperiore;
    // With no pages to print, the method leaves silently before reading the company's data or
    // creating a job.
    if (o.NumeroPagine == 0)
        return;
    modLibroGiornale::DatiDittaBollato ditta;
    try {
        // Read before the job is created, so a database error needs only its message and no
        // cancelling.
        ditta = modLibroGiornale::LeggiDatiDitta(modDatabase::Db());
    } catch (const db::ErroreDb& e) {
        Messaggio(e.descrizione());
        return;
    }
    std::unique_ptr<Stampante> lavoro = ProceduraReport::NuovoLavoro(windowTitle());
    if (!lavoro)
        return;
    Esiti avvisi;
    try {
        // True closes the job with Fine(), false drops it with Annulla(). A new exit from this
        // block must also do one of the two.
        if (modBollati::StampaBollati(*lavoro, ditta, o, OpzioniProgramma.CarattereCompressoElenchi, avvisi))
            lavoro->Fine();
        else
            lavoro->Annulla();
        // Shown after the job is closed or cancelled, so the warnings appear in both cases and do
        // not hold the job open while the user reads them.
        avvisi::Mostra(avvisi);
    } catch (const ErroreStampante&) {
        // Reached when the printer fails during the pages or in Fine() itself; the warnings
        // gathered so far are then not shown.
        lavoro->Annulla();
        Messaggio(QStringLiteral("Impossibile stampare"));
    }
}
