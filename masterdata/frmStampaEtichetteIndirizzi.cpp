/*
 * Collects names for labels over several openings and prints them in one job from a chosen place
 * on the sheet. The constructor pops one name, adds it to a queue shared by the whole program and
 * lists the queue, so the opener must push a name each time. Stampa checks that both position
 * boxes are filled, prints, and only after success empties the queue and closes.
 */
#include "masterdata/frmStampaEtichetteIndirizzi.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounting/ui/FinestraStampa.h"
#include "core/Contesto.h"
#include "core/StackParametri.h"
#include "core/modMessaggi.h"
#include "core/ui/Clessidra.h"
#include "core/ui/Controlli.h"
#include "core/ui/ProceduraReport.h"
#include "core/ui/RegistroFinestre.h"
#include "masterdata/Etichette.h"
#include "platform/Stampante.h"

REGISTRA_FINESTRA(frmStampaEtichetteIndirizzi)

QStringList& frmStampaEtichetteIndirizzi::CodaEtichette()
{
    // A function-local static outlives each window, and returning a reference lets the callers
    // change the one queue.
    static QStringList coda;
    return coda;
}

frmStampaEtichetteIndirizzi::frmStampaEtichetteIndirizzi(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmStampaEtichetteIndirizzi"));
    setWindowTitle(QStringLiteral("Stampa indirizzi"));
    lstNominativi = new QListWidget(this);
    lstNominativi->setObjectName(QStringLiteral("lstNominativi"));
    txtRiga = finestrastampa::CasellaNumero(this, "txtRiga", 2);
    txtColonna = finestrastampa::CasellaNumero(this, "txtColonna", 2);
    auto* nota = new QLabel(QStringLiteral("La stampa delle righe procede dal basso verso l'alto. Le righe sono numerate dall'alto "
                                           "verso il basso a partire da 1."),
                            this);
    nota->setWordWrap(true);
    cmdStampa = Controlli::Pulsante(this, "cmdStampa", QStringLiteral("Stampa"));
    cmdStampa->setDefault(true);
    cmdChiudi = Controlli::Pulsante(this, "cmdChiudi", QStringLiteral("Chiudi"));

    auto* tutto = new QVBoxLayout(this);
    tutto->addWidget(Controlli::Etichetta(this, QStringLiteral("Nominativi in coda"), lstNominativi));
    tutto->addWidget(lstNominativi, 1);
    auto* posto = new QGridLayout;
    posto->addWidget(Controlli::Etichetta(this, QStringLiteral("Riga"), txtRiga), 0, 0);
    posto->addWidget(txtRiga, 0, 1, Qt::AlignLeft);
    posto->addWidget(Controlli::Etichetta(this, QStringLiteral("Colonna"), txtColonna), 1, 0);
    posto->addWidget(txtColonna, 1, 1, Qt::AlignLeft);
    posto->setColumnStretch(2, 1);
    tutto->addLayout(posto);
    tutto->addWidget(nota);
    tutto->addLayout(Controlli::RigaPulsanti({cmdStampa, cmdChiudi}));
    resize(380, 360);

    connect(cmdStampa, &QPushButton::clicked, this, &frmStampaEtichetteIndirizzi::cmdStampa_Click);
    connect(cmdChiudi, &QPushButton::clicked, this, &QDialog::reject);

    QStringList& coda = CodaEtichette();
    // Duplicates are not filtered: opening the window twice for the same name queues it twice. The
    // reference is to the shared queue, so the name stays there even if the user closes without
    // printing.
    coda.append(StackParametri::Pop().toString());
    lstNominativi->addItems(coda);
    txtRiga->setFocus();
}

void frmStampaEtichetteIndirizzi::cmdStampa_Click()
{
    // Only blank text is caught here; the typed value later goes through toInt(), which gives 0
    // for text that is not an integer.
    if (txtRiga->text().trimmed().isEmpty()) {
        modMessaggi::Messaggio(QStringLiteral("Riga mancante"));
        txtRiga->setFocus();
        return;
    }
    if (txtColonna->text().trimmed().isEmpty()) {
        modMessaggi::Messaggio(QStringLiteral("Colonna mancante"));
        txtColonna->setFocus();
        return;
    }
    {
        // The inner block ends the hourglass and the print job before the queue is cleared and the
        // window closes.
        Clessidra clessidra(this);
        std::unique_ptr<Stampante> lavoro = ProceduraReport::NuovoLavoro(windowTitle());
        if (!lavoro)
            return;
        try {
            Etichette::StampaCoda(Contesto::Corrente(), *lavoro, CodaEtichette(), txtRiga->text().toInt(), txtColonna->text().toInt());
            lavoro->Fine();
        } catch (const ErroreStampante&) {
            lavoro->Annulla();
            modMessaggi::Messaggio(QStringLiteral("Impossibile stampare"));
            // Leaving here skips the clearing below, so a failed print keeps the names queued; the
            // same holds when no job is obtained.
            return;
        }
    }
    CodaEtichette().clear();
    lstNominativi->clear();
    accept();
}
