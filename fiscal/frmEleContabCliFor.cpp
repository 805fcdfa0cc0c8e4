/*
 * Asks for the options of the yearly client or supplier list and starts it on screen or printer.
 * The constructor builds the controls, partly through the shared helpers of sceltaclifor and
 * finestrastampa, and connects OK. OK copies the choices into an OpzioniElenco, from which both
 * the heading and the rows are made, so the two describe the same list.
 */
#include "fiscal/frmEleContabCliFor.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/Contesto.h"
#include "core/modDate.h"
#include "core/modLetture.h"
#include "core/modMessaggi.h"
#include "core/ui/Controlli.h"
#include "core/ui/RegistroFinestre.h"
#include "fiscal/SituazioneCliFor.h"
#include "platform/ui/FrecceSuGiu.h"

REGISTRA_FINESTRA(frmEleContabCliFor)

frmEleContabCliFor::frmEleContabCliFor(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmEleContabCliFor"));
    setWindowTitle(QStringLiteral("Elenco clienti/fornitori"));
    auto* campi = new QGridLayout;
    // r is the grid row in use, handed to CreaTipo and then carried on by the rows placed further
    // down.
    int r = 0;
    tipo = sceltaclifor::CreaTipo(this, campi, r);
    txtAnno = finestrastampa::CasellaNumero(this, "txtAnno", 4);
    // Proposes the year of the working date, not that of the computer's clock.
    txtAnno->setText(QString::number(modDate::DataLavoro(Contesto::Corrente()).year()));
    txtAnno->installEventFilter(this);
    udAnno = new FrecceSuGiu(this);
    udAnno->setObjectName(QStringLiteral("udAnno"));
    Controlli::FrecceAnno(udAnno, txtAnno);

    auto* nominativi = new QGroupBox(QStringLiteral("Nominativi"), this);
    nominativi->setObjectName(QStringLiteral("fraNominativi"));
    // All three options have the same box as parent, which makes them exclusive among themselves
    // and independent of the other choices in the window.
    const auto opzione = [&](const char* nome, const QString& testo) {
        auto* o = new QRadioButton(testo, nominativi);
        o->setObjectName(QLatin1String(nome));
        return o;
    };
    optNominTutti = opzione("optNominTutti", QStringLiteral("Tutti"));
    optNominPIVA = opzione("optNominPIVA", QStringLiteral("Con partita IVA"));
    optNominCodFisc = opzione("optNominCodFisc", QStringLiteral("Con codice fiscale"));
    optNominTutti->setChecked(true);
    auto* n = new QVBoxLayout(nominativi);
    for (QRadioButton* o : {optNominTutti, optNominPIVA, optNominCodFisc})
        n->addWidget(o);
    uscita = finestrastampa::CreaUscita(this, true);

    auto* anno = new QHBoxLayout;
    anno->addWidget(txtAnno);
    anno->addWidget(udAnno);
    anno->addStretch(1);
    // r is not advanced here because the label shares its row with the year box; the next line
    // moves on.
    campi->addWidget(Controlli::Etichetta(this, QStringLiteral("Anno"), txtAnno), r, 0);
    campi->addLayout(anno, r++, 1);
    campi->addWidget(nominativi, r++, 0, 1, 2);
    campi->addWidget(uscita.Frame2, r++, 0, 1, 2);
    pulsanti = finestrastampa::CompletaFinestra(this, campi, QStringLiteral("ElencoContabileCliFor.htm"));
    connect(pulsanti.cmdOk, &QPushButton::clicked, this, &frmEleContabCliFor::cmdOk_Click);
}

bool frmEleContabCliFor::eventFilter(QObject* oggetto, QEvent* evento)
{
    // The selection is deferred until the focus event is over, since a mouse click would otherwise
    // clear it again when it places the cursor.
    if (oggetto == txtAnno && evento->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txtAnno, [this] { txtAnno->selectAll(); });
    return QDialog::eventFilter(oggetto, evento);
}

// Only an empty year is refused here; the number goes on to the list as typed.
void frmEleContabCliFor::cmdOk_Click()
{
    if (txtAnno->text().trimmed().isEmpty()) {
        modMessaggi::Messaggio(QStringLiteral("E' necessario specificare l'anno"));
        txtAnno->setFocus();
        return;
    }
    Contesto& ctx = Contesto::Corrente();
    situazioneclifor::OpzioniElenco o;
    o.Anno = txtAnno->text().trimmed().toInt();
    o.Clienti = tipo.optClienti->isChecked();
    // Tutti is the fallback when neither of the other two options is checked.
    o.Filtro = optNominPIVA->isChecked()      ? situazioneclifor::Nominativi::ConPartitaIVA
               : optNominCodFisc->isChecked() ? situazioneclifor::Nominativi::ConCodiceFiscale
                                              : situazioneclifor::Nominativi::Tutti;
    // Read once and used for both the heading and the output, so the two cannot differ.
    const bool stampante = uscita.optStampante->isChecked();
    // The callback captures o by reference, so it may run only while this click is still being
    // handled.
    sceltaclifor::Esegui(this, stampante,
                         situazioneclifor::IntestazioneElenco(o, modLetture::RagioneSocialeDitta(ctx.Db()), modDate::DataLavoro(ctx), stampante),
                         [&](modStampa::FileStampa& f) { situazioneclifor::ScriviElencoContabileCliFor(ctx, f, o); });
}
