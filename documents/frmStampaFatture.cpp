/*
 * Asks for a range of documents to print, from one number and year to another, with a copy count,
 * and keeps the checked result for the caller. The kind code popped by the constructor decides the
 * captions, the title and the state of the unload box. OK sends the raw texts to
 * StampaDocumenti::ValidaIntervallo, which answers with either a refusal naming a box or a
 * complete range. Only a range lets the dialog accept, and done() drops it on every other way of
 * closing.
 */
#include "documents/frmStampaFatture.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "core/Contesto.h"
#include "core/StackParametri.h"
#include "core/modDate.h"
#include "core/modMessaggi.h"
#include "core/ui/Controlli.h"
#include "core/ui/FiltroCasella.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modFinestre.h"
#include "platform/ui/FrecceSuGiu.h"

REGISTRA_FINESTRA(frmStampaFatture)

namespace {

using T = TipoDocumento;

QLineEdit* Casella(QWidget* genitore, const char* nome, int lunghezza)
{
    auto* c = new QLineEdit(genitore);
    // The object name is used at run time: cmdOk_Click finds the box to focus by the name that the
    // validator returns.
    c->setObjectName(QString::fromLatin1(nome));
    c->setMaxLength(lunghezza);
    filtrocasella::SoloCifre(c);
    // The width allows one digit more than the limit, so a box of 5 is sized for 999999.
    Controlli::LarghezzaPer(c, QString(lunghezza + 1, QLatin1Char('9')));
    return c;
}

// The up-down beside a box: each click adds or takes 1 from the number in the box.
FrecceSuGiu* Frecce(QWidget* genitore, const char* nome, QLineEdit* casella)
{
    auto* ud = new FrecceSuGiu(genitore);
    ud->setObjectName(QString::fromLatin1(nome));
    // The text is read again at each click, so a step starts from whatever was typed. An empty box
    // counts as 0, and the first click up gives 1.
    const auto passo = [casella](int n) { casella->setText(QString::number(casella->text().trimmed().toInt() + n)); };
    // The box is the context object, so the connection ends with it and the step cannot reach a
    // deleted box. The step itself is local to this function and is therefore copied into each
    // handler.
    QObject::connect(ud, &FrecceSuGiu::ClickSu, casella, [passo] { passo(1); });
    QObject::connect(ud, &FrecceSuGiu::ClickGiu, casella, [passo] { passo(-1); });
    return ud;
}

}  // namespace

frmStampaFatture::frmStampaFatture(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmStampaFatture"));
    const QString codice = StackParametri::Pop().toString();
    const TipologiaDocumento* k = TipiDocumento::DaCodice(codice);
    // The null test comes first because an unknown code yields no kind to compare. The pointer is
    // dereferenced below, so a null one must not get past this check.
    if (!k || (k->tipo != T::Fattura && k->tipo != T::FatturaAcc && k->tipo != T::Ddt))
        modMessaggi::ErroreInterno(QStringLiteral("Errore parametro"));
    m_tipo = k->tipo;

    txtNumeroIni = Casella(this, "txtNumeroIni", 5);
    txtAnnoIni = Casella(this, "txtAnnoIni", 4);
    udAnnoIni = Frecce(this, "udAnnoIni", txtAnnoIni);
    txtNumeroFin = Casella(this, "txtNumeroFin", 5);
    txtAnnoFin = Casella(this, "txtAnnoFin", 4);
    udAnnoFin = Frecce(this, "udAnnoFin", txtAnnoFin);
    txtNCopie = Casella(this, "txtNCopie", 1);
    udNCopie = Frecce(this, "udNCopie", txtNCopie);
    const bool ddt = m_tipo == T::Ddt;
    lblNIni = Controlli::Etichetta(this, ddt ? QStringLiteral("Stampo dal d.d.t. numero") : QStringLiteral("Stampo dalla fattura numero"),
                                   txtNumeroIni);
    lblNIni->setObjectName(QStringLiteral("lblNIni"));
    lblNFin = Controlli::Etichetta(this, ddt ? QStringLiteral("al d.d.t. numero") : QStringLiteral("alla fattura numero"), txtNumeroFin);
    lblNFin->setObjectName(QStringLiteral("lblNFin"));
    Label3 = Controlli::Etichetta(this, QStringLiteral("Numero di copie"), txtNCopie);
    Label3->setObjectName(QStringLiteral("Label3"));
    chkScarica = new QCheckBox(QStringLiteral("Scarica articoli da magazzino"), this);
    chkScarica->setObjectName(QStringLiteral("chkScarica"));
    cmdOk = Controlli::Pulsante(this, "cmdOk", QStringLiteral("OK"));
    cmdOk->setDefault(true);
    cmdAbort = Controlli::Pulsante(this, "cmdAbort", QStringLiteral("Annulla"));
    cmdHelp = Controlli::Pulsante(this, "cmdHelp", QStringLiteral("&?"));

    auto* campi = new QGridLayout;
    // Lays out one row of the grid. With a year box, the up-down sits against it with no gap;
    // without one, as for the copies, it goes straight after the number.
    const auto riga = [&](int r, QLabel* etichetta, QLineEdit* numero, QLineEdit* anno, FrecceSuGiu* ud) {
        campi->addWidget(etichetta, r, 0);
        campi->addWidget(numero, r, 1);
        if (!anno) {
            campi->addWidget(ud, r, 2);
            return;
        }
        campi->addWidget(Controlli::Etichetta(this, QStringLiteral("anno"), anno), r, 2);
        auto* a = new QHBoxLayout;
        a->setSpacing(0);
        a->addWidget(anno);
        a->addWidget(ud);
        campi->addLayout(a, r, 3);
    };
    riga(0, lblNIni, txtNumeroIni, txtAnnoIni, udAnnoIni);
    riga(1, lblNFin, txtNumeroFin, txtAnnoFin, udAnnoFin);
    riga(2, Label3, txtNCopie, nullptr, udNCopie);
    campi->addWidget(chkScarica, 3, 0, 1, 4);
    campi->setColumnStretch(4, 1);
    auto* principale = new QVBoxLayout(this);
    principale->addLayout(campi);
    principale->addLayout(Controlli::RigaPulsanti({cmdOk, cmdAbort, cmdHelp}));

    switch (m_tipo) {
    case T::Fattura: {
        setWindowTitle(QStringLiteral("Stampa fatture"));
        // The option decides who chooses the unload. With 2 the box is shown unticked for the
        // user; with 3 it is ticked but hidden; with another value it is hidden and unticked.
        // cmdOk_Click reads the tick whether or not the box is visible, so hiding it does not
        // switch the unload off.
        const int criterio = Contesto::Corrente().Opzioni.CriterioScaricoFattura;
        chkScarica->setChecked(criterio == 3);
        chkScarica->setVisible(criterio == 2);
        break;
    }
    case T::Ddt:
        setWindowTitle(QStringLiteral("Stampa documenti di trasporto"));
        chkScarica->setVisible(false);
        break;
    // Only accompanying invoices get here, since the constructor accepts just three kinds and the
    // other two have their own case.
    default:
        setWindowTitle(QStringLiteral("Stampa fatture accompagnatorie"));
        chkScarica->setVisible(false);
        break;
    }
    modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("StampaFatture.htm"));

    // The year comes from the working date, which need not be today's.
    const QString anno = modDate::DataLavoro(Contesto::Corrente()).toString(QStringLiteral("yyyy"));
    txtAnnoIni->setText(anno);
    txtAnnoFin->setText(anno);
    txtNCopie->setText(QStringLiteral("1"));
    txtAnnoIni->installEventFilter(this);
    txtAnnoFin->installEventFilter(this);

    connect(cmdOk, &QPushButton::clicked, this, &frmStampaFatture::cmdOk_Click);
    connect(cmdAbort, &QPushButton::clicked, this, &QDialog::reject);
    // The order follows the rows and leaves the up-downs out of the chain. Qt skips the unload box
    // when it is hidden.
    setTabOrder(txtNumeroIni, txtAnnoIni);
    setTabOrder(txtAnnoIni, txtNumeroFin);
    setTabOrder(txtNumeroFin, txtAnnoFin);
    setTabOrder(txtAnnoFin, txtNCopie);
    setTabOrder(txtNCopie, chkScarica);
    setTabOrder(chkScarica, cmdOk);
    setTabOrder(cmdOk, cmdAbort);
    setTabOrder(cmdAbort, cmdHelp);
    txtNumeroIni->setFocus();
}

bool frmStampaFatture::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (evento->type() == QEvent::FocusIn && (oggetto == txtAnnoIni || oggetto == txtAnnoFin)) {
        auto* casella = static_cast<QLineEdit*>(oggetto);
        // Selecting everything lets a typed year replace the proposed one, which already fills the
        // four-character limit. The call waits for the event loop because a mouse press that gave
        // the focus is handled after this event and would clear the selection. The box as context
        // cancels the call if it is destroyed first.
        QTimer::singleShot(0, casella, [casella] { casella->selectAll(); });
    }
    return QDialog::eventFilter(oggetto, evento);
}

void frmStampaFatture::cmdOk_Click()
{
    const auto esito = StampaDocumenti::ValidaIntervallo(
        {txtNumeroIni->text(), txtAnnoIni->text(), txtNumeroFin->text(), txtAnnoFin->text(), txtNCopie->text()}, chkScarica->isChecked());
    if (const auto* rifiuto = std::get_if<StampaDocumenti::RifiutoIntervallo>(&esito)) {
        // The message comes before the focus change, so that the refused box has the cursor once
        // the message is closed.
        modMessaggi::Messaggio(rifiuto->messaggio);
        if (auto* casella = findChild<QLineEdit*>(rifiuto->casella))
            casella->setFocus();
        return;
    }
    // The range is stored before accept(), which goes through done() and leaves it in place.
    m_intervallo = std::get<StampaDocumenti::Intervallo>(esito);
    accept();
}

void frmStampaFatture::done(int risultato)
{
    // Cancel, Escape and the window's close button arrive here with another result. Clearing the
    // range also removes one left by an earlier accepted showing of the same window.
    if (risultato != QDialog::Accepted)
        m_intervallo.reset();
    QDialog::done(risultato);
}
