/*
 * Turns a work date into a VAT year and an accounting year and hands the three to the session. The
 * constructor loads the years, proposes today's date and selects the years that hold it; leaving
 * the date box, or pressing OK with a changed date, selects them again. The combo boxes and the
 * lists m_iva and m_contabili share the same row numbers, so a row leads straight to its
 * Esercizio. cmdOK_Click has the choice checked by VerificaScelta and, when it passes, calls
 * ImpostaSessione before it accepts the dialog.
 */
#include "core/frmSceltaEsercizio.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Contesto.h"
#include "core/RifiutoOperazione.h"
#include "core/modDatabase.h"
#include "core/modDate.h"
#include "core/modMessaggi.h"
#include "core/modOpzioni.h"
#include "core/ui/AperturaDitta.h"
#include "core/ui/Controlli.h"
#include "core/ui/DateGiornoMeseUD.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modFinestre.h"
#include "platform/Database.h"

using namespace modMessaggi;
using modEsercizi::Esercizio;

REGISTRA_FINESTRA(frmSceltaEsercizio)

frmSceltaEsercizio::frmSceltaEsercizio(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmSceltaEsercizio"));
    setWindowTitle(QStringLiteral("Brevix: Scelta esercizio"));

    txtData = new DateGiornoMeseUD(this);
    txtData->setObjectName(QStringLiteral("txtData"));
    cmbEsercizioIVA = new QComboBox(this);
    cmbEsercizioIVA->setObjectName(QStringLiteral("cmbEsercizioIVA"));
    cmbEsercizioContabile = new QComboBox(this);
    cmbEsercizioContabile->setObjectName(QStringLiteral("cmbEsercizioContabile"));

    auto* campi = new QGridLayout;
    campi->addWidget(Controlli::Etichetta(this, QStringLiteral("Data"), txtData), 0, 0);
    campi->addWidget(txtData, 0, 1);
    campi->addWidget(Controlli::Etichetta(this, QStringLiteral("Esercizio I.V.A."), cmbEsercizioIVA), 1, 0);
    campi->addWidget(cmbEsercizioIVA, 1, 1);
    campi->addWidget(Controlli::Etichetta(this, QStringLiteral("Esercizio contabile"), cmbEsercizioContabile), 2, 0);
    campi->addWidget(cmbEsercizioContabile, 2, 1);
    campi->setRowStretch(3, 1);

    cmdOK = Controlli::Pulsante(this, "cmdOK", QStringLiteral("OK"));
    cmdOK->setDefault(true);
    cmdAnnulla = Controlli::Pulsante(this, "cmdAnnulla", QStringLiteral("Annulla"));
    cmdFineEsPrec = Controlli::Pulsante(this, "cmdFineEsPrec", QStringLiteral("Fine es. prec."));
    cmdAiuto = Controlli::Pulsante(this, "cmdAiuto", QStringLiteral("&?"));
    auto* pulsanti = Controlli::ColonnaPulsanti({cmdOK, cmdAnnulla, cmdFineEsPrec, cmdAiuto});
    auto* principale = new QHBoxLayout(this);
    principale->addLayout(campi, 1);
    principale->addLayout(pulsanti);
    resize(360, 150);

    connect(cmdOK, &QPushButton::clicked, this, &frmSceltaEsercizio::cmdOK_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdFineEsPrec, &QPushButton::clicked, this, &frmSceltaEsercizio::cmdFineEsPrec_Click);
    modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("SceltaEsercizio.htm"));
    // The filter sits on the inner edit box, the widget that loses the keyboard focus; eventFilter
    // compares against the same pointer.
    txtData->txtData()->installEventFilter(this);

    // The order matters: SelezionaEsercizi searches the lists filled by the first call for the
    // date set by the second. If no year holds today's date, its notice comes from here, before
    // the window is shown.
    CaricaEsercizi();
    txtData->SetText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    SelezionaEsercizi();
}

void frmSceltaEsercizio::CaricaEsercizi()
{
    // The years are read from the firm as its commands opened it, and it stays open: its checks
    // run once per opening. Found closed, it is opened as every command opens it (a firm that does
    // not open is told as such and shows no years; one whose row asks the login asks it first).
    if (AperturaDitta::Apri(parentWidget())) {
        try {
            db::Connessione& c = *modDatabase::DatabaseDitta();
            // List and combo box are filled in the same order, one item for one year, so item i
            // and list row i are the same Esercizio. Sorting or filtering just one of them would
            // make Selezionato return the wrong year.
            m_iva = modEsercizi::LeggiEserciziIVA(c);
            for (const Esercizio& e : m_iva)
                cmbEsercizioIVA->addItem(QString::number(e.Anno));
            m_contabili = modEsercizi::LeggiEserciziContabili(c);
            for (const Esercizio& e : m_contabili)
                cmbEsercizioContabile->addItem(QString::number(e.Anno));
            modOpzioni::LeggiMonetaDefault(Contesto::Corrente());
        } catch (const db::ErroreDb& e) {
            // What was read before the error is kept: if the accounting years fail, the VAT years
            // are already in their box.
            Messaggio(QStringLiteral("Impossibile leggere gli esercizi dagli archivi:") + QStringLiteral("\r\n\r\n") + e.descrizione());
        } catch (const RifiutoOperazione& e) {
            Messaggio(e.Messaggio());  // the years are shown; the currency in use stays as it was
        }
    }
    // Adding the first item to an empty combo box makes it current. Without this reset the first
    // year would look chosen even when it does not hold the date.
    cmbEsercizioIVA->setCurrentIndex(-1);
    cmbEsercizioContabile->setCurrentIndex(-1);
}

// The two lists are searched independently, so one box can move while the other keeps its row. An
// invalid date leaves the boxes and m_dataScelta as they were and gives false, with no notice.
bool frmSceltaEsercizio::SelezionaEsercizi()
{
    if (!modDate::DataValida(txtData->Text()))
        return false;
    const QDate data = *modDate::ConvertiData(txtData->Text());
    // Kept even when no year is found, so that OK on the same date does not repeat the search and
    // its notice, nor replace a year the user picked by hand.
    m_dataScelta = txtData->Text();
    const int iva = modEsercizi::EsercizioDellaData(m_iva, data);
    if (iva >= 0)
        cmbEsercizioIVA->setCurrentIndex(iva);
    // Cleared before the search, so that a date without an accounting year does not keep the day
    // found for an earlier date.
    m_fineEsercizioPrecedente = QDate();
    const int contabile = modEsercizi::EsercizioDellaData(m_contabili, data);
    if (contabile >= 0) {
        cmbEsercizioContabile->setCurrentIndex(contabile);
        // The day before the year begins: a year starting on 01/01/2024 gives 31/12/2023.
        m_fineEsercizioPrecedente = m_contabili.at(contabile).DataIni.addDays(-1);
    }
    if (iva < 0 || contabile < 0) {
        Notifica(modEsercizi::TestoEserciziNonTrovati());
        return true;
    }
    return false;
}

// Gives a pointer into the list passed in, or null when no row is selected. It stays good while
// that list is unchanged, and m_iva and m_contabili do not change after CaricaEsercizi.
const Esercizio* frmSceltaEsercizio::Selezionato(const QComboBox* lista, const QList<Esercizio>& esercizi) const
{
    const int i = lista->currentIndex();
    return i >= 0 && i < esercizi.size() ? &esercizi.at(i) : nullptr;
}

// The set-up below runs at the first show; later shows stop at the flag, so the focus stays where
// the user left it.
void frmSceltaEsercizio::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (!m_caricamento)
        return;
    // The date starts with the focus, so that leaving it selects the years.
    cmbEsercizioIVA->setFocus();
    txtData->setFocus();
    m_caricamento = false;
}

// Watches the focus leave the date box but does not consume the event, which still goes on to the
// base class.
bool frmSceltaEsercizio::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (oggetto == txtData->txtData() && evento->type() == QEvent::FocusOut) {
        // Another window coming to the front is not the user leaving the date.
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(evento)->reason();
        // Tab, a mouse click and a setFocus call from code pass this test; cmdFineEsPrec_Click
        // relies on the last.
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) {
            // A click on OK that left the date: the notice takes the click's release, so OK's
            // checks run once the notice is closed, unless the click got through after all.
            const bool versoOK = motivo == Qt::MouseFocusReason && QApplication::focusWidget() == cmdOK;
            // SelezionaEsercizi has to come first: with the operands swapped, leaving the date for
            // another field would no longer select the years.
            if (SelezionaEsercizi() && versoOK) {
                m_okDopoAvviso = true;
                // Queued, so that the check on OK runs after the focus change has finished and not
                // inside it. If the click does arrive first, cmdOK_Click clears m_okDopoAvviso and
                // this call ends at once, so OK is not carried out twice.
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        if (!m_okDopoAvviso)
                            return;
                        // The button got the press but not the release, so its pressed look is
                        // undone by hand.
                        cmdOK->setDown(false);
                        cmdOK_Click();
                    },
                    Qt::QueuedConnection);
            }
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}

void frmSceltaEsercizio::txtData_LostFocus() { SelezionaEsercizi(); }

void frmSceltaEsercizio::cmdFineEsPrec_Click()
{
    if (!m_fineEsercizioPrecedente.isValid())
        return;
    // The order does the work: the date box takes the focus, receives the new text and loses the
    // focus to OK, and that loss makes eventFilter select the years. From a year starting on
    // 01/01/2024 the date becomes 31/12/2023; pressing again goes back one more year if that year
    // is in the list.
    txtData->setFocus();
    txtData->SetText(m_fineEsercizioPrecedente.toString(QStringLiteral("dd/MM/yyyy")));
    cmdOK->setFocus();
}

void frmSceltaEsercizio::cmdOK_Click()
{
    m_okDopoAvviso = false;
    if (m_caricamento)
        return;
    // Return pressed in a date just typed: the years follow it, as leaving the box does.
    if (txtData->Text() != m_dataScelta)
        SelezionaEsercizi();
    // Either pointer is null when its box has no selection; VerificaScelta receives them as they
    // are.
    const Esercizio* iva = Selezionato(cmbEsercizioIVA, m_iva);
    const Esercizio* contabile = Selezionato(cmbEsercizioContabile, m_contabili);
    const modEsercizi::EsitoScelta esito =
        modEsercizi::VerificaScelta(txtData->Text(), iva, contabile, OpzioniProgramma.MonetaDefault);
    if (!esito.Valida()) {
        Messaggio(esito.messaggio);
        // The focus goes to the field the outcome names, and the window stays open for the
        // correction.
        switch (esito.fuoco) {
        case modEsercizi::EsitoScelta::Campo::Data:
            txtData->setFocus();
            break;
        case modEsercizi::EsitoScelta::Campo::EsercizioIVA:
            cmbEsercizioIVA->setFocus();
            break;
        case modEsercizi::EsitoScelta::Campo::EsercizioContabile:
            cmbEsercizioContabile->setFocus();
            break;
        case modEsercizi::EsitoScelta::Campo::Nessuno:
            break;
        }
        return;
    }
    // The date and both pointers are dereferenced without a further test, so a valid outcome has
    // to mean that the date converts and that both years are selected.
    modEsercizi::ImpostaSessione(Contesto::Corrente(), *modDate::ConvertiData(txtData->Text()), *iva, *contabile);
    accept();
}
