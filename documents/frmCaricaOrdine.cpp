/*
 * Finds a supplier order by number and year and then books its arrival into the warehouse. The
 * work runs in two phases joined by m_idDocumento: cmdCerca_Click reads the order, keeps its id
 * and locks the search controls, and after that cmdOk_Click passes the id, the document number and
 * the two dates to MovimentiDocumenti inside a write run by MovimentiDocumentiUi. The checkbox
 * about costs and prices starts from the saved option and travels with the booking. When the
 * window closes, done() stores the box back as the option if the user clicked it.
 */
#include "documents/frmCaricaOrdine.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/Contesto.h"
#include "core/modDatabase.h"
#include "core/modDate.h"
#include "core/modLetture.h"
#include "core/modMessaggi.h"
#include "core/modOpzioni.h"
#include "core/modTastiera.h"
#include "core/ui/Avvisi.h"
#include "core/ui/Controlli.h"
#include "core/ui/DateGiornoUD.h"
#include "core/ui/FiltroCasella.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modFinestre.h"
#include "documents/MovimentiDocumenti.h"
#include "documents/ui/MovimentiDocumentiUi.h"
#include "documents/modLettureDocumenti.h"
#include "warehouse/modMagazzino.h"
#include "platform/ui/FrecceSuGiu.h"

REGISTRA_FINESTRA(frmCaricaOrdine)

namespace {

QLineEdit* CasellaCifre(QWidget* genitore, const char* nome, int lunghezza)
{
    auto* c = new QLineEdit(genitore);
    c->setObjectName(QString::fromLatin1(nome));
    c->setMaxLength(lunghezza);
    filtrocasella::Applica(c, [](char16_t tasto, modTastiera::StatoCasella&) { return modTastiera::SoloCifre(tasto); });
    // The width is taken from a row of nines as long as the limit, so a box of 4 is sized for
    // 9999.
    Controlli::LarghezzaPer(c, QString(lunghezza, QLatin1Char('9')));
    return c;
}

DateGiornoUD* Data(QWidget* genitore, const char* nome)
{
    auto* d = new DateGiornoUD(genitore);
    d->setObjectName(QString::fromLatin1(nome));
    return d;
}

}  // namespace

// Leaves the window in its search phase: cmdOk is disabled and cmdCerca is the default button, so
// Enter searches until an order has been found.
frmCaricaOrdine::frmCaricaOrdine(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmCaricaOrdine"));
    setWindowTitle(QStringLiteral("Carica ordine fornitore"));
    modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("CaricaOrdineFornitore.htm"));

    txtNumero = CasellaCifre(this, "txtNumero", 10);
    txtAnno = CasellaCifre(this, "txtAnno", 4);
    udAnno = new FrecceSuGiu(this);
    udAnno->setObjectName(QStringLiteral("udAnno"));
    cmdCerca = Controlli::Pulsante(this, "cmdCerca", QStringLiteral("&Cerca"));
    txtFornitore = new QLineEdit(this);
    txtFornitore->setObjectName(QStringLiteral("txtFornitore"));
    // The supplier is output, filled by cmdCerca_Click once the order is known, so the box takes
    // neither typing nor the focus.
    txtFornitore->setReadOnly(true);
    txtFornitore->setFocusPolicy(Qt::NoFocus);
    Controlli::LarghezzaPer(txtFornitore, QString(30, QLatin1Char('W')));
    txtNDoc = new QLineEdit(this);
    txtNDoc->setObjectName(QStringLiteral("txtNDoc"));
    txtNDoc->setMaxLength(10);
    Controlli::LarghezzaPer(txtNDoc, QString(10, QLatin1Char('W')));
    txtDataDoc = Data(this, "txtDataDoc");
    txtDataMov = Data(this, "txtDataMov");
    chkAggiornaCostiMagazzino = new QCheckBox(QStringLiteral("Aggiorna costi e prezzi in magazzino"), this);
    chkAggiornaCostiMagazzino->setObjectName(QStringLiteral("chkAggiornaCostiMagazzino"));
    cmdOk = Controlli::Pulsante(this, "cmdOk", QStringLiteral("&Procedi"));
    cmdOk->setEnabled(false);
    cmdAbort = Controlli::Pulsante(this, "cmdAbort", QStringLiteral("Annulla"));
    cmdHelp = Controlli::Pulsante(this, "cmdHelp", QStringLiteral("&?"));
    cmdCerca->setDefault(true);

    auto* campi = new QGridLayout;
    campi->addWidget(Controlli::Etichetta(this, QStringLiteral("Ordine n."), txtNumero), 0, 0);
    auto* chiave = new QHBoxLayout;
    chiave->addWidget(txtNumero);
    chiave->addWidget(Controlli::Etichetta(this, QStringLiteral("anno"), txtAnno));
    chiave->addWidget(txtAnno);
    chiave->addWidget(udAnno);
    chiave->addWidget(cmdCerca);
    chiave->addStretch();
    campi->addLayout(chiave, 0, 1);
    campi->addWidget(new QLabel(QStringLiteral("Fornitore"), this), 1, 0);
    campi->addWidget(txtFornitore, 1, 1);
    campi->addWidget(Controlli::Etichetta(this, QStringLiteral("Numero documento"), txtNDoc), 2, 0);
    campi->addWidget(txtNDoc, 2, 1, Qt::AlignLeft);
    campi->addWidget(Controlli::Etichetta(this, QStringLiteral("Data documento"), txtDataDoc->txtData()), 3, 0);
    campi->addWidget(txtDataDoc, 3, 1, Qt::AlignLeft);
    campi->addWidget(Controlli::Etichetta(this, QStringLiteral("Data movimento"), txtDataMov->txtData()), 4, 0);
    campi->addWidget(txtDataMov, 4, 1, Qt::AlignLeft);
    campi->addWidget(chkAggiornaCostiMagazzino, 5, 0, 1, 2);
    campi->setRowStretch(6, 1);
    auto* principale = new QVBoxLayout(this);
    principale->addLayout(campi, 1);
    principale->addLayout(Controlli::RigaPulsanti({cmdOk, cmdAbort, cmdHelp}));

    // Year, movement date and document date all start from the work date, so with a work date of 5
    // March 2024 the year box shows 2024.
    const QDate lavoro = modDate::DataLavoro(Contesto::Corrente());
    txtAnno->setText(lavoro.toString(QStringLiteral("yyyy")));
    txtDataMov->SetText(modDate::DataInTesto(lavoro));
    txtDataDoc->SetText(modDate::DataInTesto(lavoro));
    chkAggiornaCostiMagazzino->setChecked(Contesto::Corrente().Opzioni.AggiornaCostiMagazzinoDuranteCaricoOrdineFornitore);

    connect(cmdCerca, &QPushButton::clicked, this, &frmCaricaOrdine::cmdCerca_Click);
    connect(cmdOk, &QPushButton::clicked, this, &frmCaricaOrdine::cmdOk_Click);
    connect(cmdAbort, &QPushButton::clicked, this, &QDialog::reject);
    // Qt emits clicked for the user's action and not for setChecked, so filling the box from the
    // option above does not count as a change and an untouched box saves nothing.
    connect(chkAggiornaCostiMagazzino, &QCheckBox::clicked, this, [this] { m_casellaCambiata = true; });
    Controlli::FrecceAnno(udAnno, txtAnno);
    txtAnno->installEventFilter(this);
    txtNumero->setFocus();
}

bool frmCaricaOrdine::eventFilter(QObject* oggetto, QEvent* evento)
{
    // The selection waits for the next turn of the event loop, because a mouse press that brings
    // the focus places the cursor afterwards and would clear it. With txtAnno as context object
    // the call is dropped if the box is destroyed first.
    if (oggetto == txtAnno && evento->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txtAnno, [this] { txtAnno->selectAll(); });
    return QDialog::eventFilter(oggetto, evento);
}

// Moves the window from searching to booking. Each failed check returns before any control is
// locked or m_idDocumento is set, so the user can correct the key and search again.
void frmCaricaOrdine::cmdCerca_Click()
{
    if (txtNumero->text().trimmed().isEmpty()) {
        modMessaggi::Messaggio(QStringLiteral("Numero mancante"));
        txtNumero->setFocus();
        return;
    }
    if (txtAnno->text().trimmed().isEmpty()) {
        modMessaggi::Messaggio(QStringLiteral("Anno mancante"));
        txtAnno->setFocus();
        return;
    }
    Esiti esiti;
    const auto ordine = modLettureDocumenti::Leggi(Contesto::Corrente(), TipoDocumento::OrdineFornitore, txtAnno->text(), txtNumero->text(), &esiti);
    if (!ordine) {
        avvisi::Mostra(esiti);
        txtNumero->setFocus();
        return;
    }
    // This only informs: the code goes on and enables cmdOk for an order already loaded too.
    if (ordine->Stato.Caricato)
        modMessaggi::Notifica(QStringLiteral("ATTENZIONE: Questo ordine fornitore è già stato caricato a magazzino"));
    // From here on the id identifies the order; cmdOk_Click does not read the number and year
    // boxes again.
    m_idDocumento = ordine->IdDocumento;
    cmdOk->setEnabled(true);
    cmdOk->setDefault(true);
    // Locking the key keeps the number and year on screen in step with the id just stored. Nothing
    // unlocks them, so another order needs the window opened anew.
    for (QWidget* w : std::initializer_list<QWidget*>{cmdCerca, txtNumero, txtAnno, udAnno})
        w->setEnabled(false);
    txtFornitore->setText(modLetture::NomeCliFor(Contesto::Corrente().Db(), ordine->IdClifor.value_or(0)));
    txtNDoc->setFocus();
}

// An id of 0 means that no order has been found yet, and nothing is booked. Otherwise the lambda
// does the booking inside the write that Registra runs, and the window closes only if Registra
// returns true; on false it stays open with the entries as typed.
void frmCaricaOrdine::cmdOk_Click()
{
    if (m_idDocumento == 0)
        return;
    const MovimentiDocumenti::DatiMovimento dati{txtNDoc->text(), txtDataDoc->Text(), txtDataMov->Text()};
    // The lambda holds dati and aggiorna by reference, so it may run only while this method is
    // still active.
    const bool aggiorna = chkAggiornaCostiMagazzino->isChecked();
    if (MovimentiDocumentiUi::Registra(txtDataDoc, txtDataMov, dati, [&](modErroriCondivisione::Scrittura& s, Esiti& avvisi) {
            MovimentiDocumenti::CaricaOrdineFornitore(s, Contesto::Corrente(), m_idDocumento, dati, aggiorna, avvisi);
        }))
        accept();
}

// Both accept() and reject() end here, which makes it the one place where the option is stored,
// whether or not an order was booked.
void frmCaricaOrdine::done(int risultato)
{
    // The box's state becomes the option when the user changed it, also on Annulla.
    if (m_casellaCambiata) {
        Contesto& ctx = Contesto::Corrente();
        ctx.Opzioni.AggiornaCostiMagazzinoDuranteCaricoOrdineFornitore = chkAggiornaCostiMagazzino->isChecked();
        modOpzioni::SalvaOpzioni(ctx, false);
        // Cleared so that another call of done() does not save the options a second time.
        m_casellaCambiata = false;
    }
    QDialog::done(risultato);
}
