/*
 * Asks for an agent and a period and produces the commission report, on screen or on the printer.
 * One window serves two calculations, on invoices issued or on invoices collected, and the
 * parameter popped by the constructor decides which. The agent box is looked up when it is left
 * and again on OK, and the identifier found is kept in m_idAgente, which cmdOk_Click passes on
 * with the dates. The report is written inside an interruptible procedure, whose result decides
 * whether the window closes.
 */
#include "documents/frmCalcolaProvvigioniAgenti.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "accounting/ui/SceltaStampaContabile.h"
#include "core/Contesto.h"
#include "core/StackParametri.h"
#include "core/modDate.h"
#include "core/modLetture.h"
#include "core/modMessaggi.h"
#include "core/modTastiera.h"
#include "core/ui/CasellaRicerca.h"
#include "core/ui/Controlli.h"
#include "core/ui/DateGiornoMeseUD.h"
#include "core/ui/FiltroCasella.h"
#include "core/ui/ProceduraReport.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/TestoMaiuscolo.h"
#include "core/ui/modScelte.h"
#include "documents/Provvigioni.h"

REGISTRA_FINESTRA(frmCalcolaProvvigioniAgenti)

frmCalcolaProvvigioniAgenti::frmCalcolaProvvigioniAgenti(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmCalcolaProvvigioniAgenti"));
    setWindowTitle(QStringLiteral("Calcolo provvigioni agenti"));
    // The caller must push "F" for invoices issued or "I" for invoices collected before creating
    // the window; the letter sets the description, the help page and the calculation mode.
    const QString modo = StackParametri::Pop().toString();
    QString descrizione, guida;
    if (modo == QLatin1String("F")) {
        descrizione = QStringLiteral("Questa finestra permette di determinare le provvigioni per gli agenti calcolandole su tutte le "
                                     "fatture emesse nel periodo di tempo specificato.");
        guida = QStringLiteral("CalcoloProvvigioniAgentiFatturazione.htm");
    } else if (modo == QLatin1String("I")) {
        m_incassate = true;
        descrizione = QStringLiteral("Questa finestra permette di determinare le provvigioni per gli agenti calcolandole su tutte le "
                                     "fatture incassate nel periodo di tempo specificato.");
        guida = QStringLiteral("CalcoloProvvigioniAgentiPrimanota.htm");
    } else {
        modMessaggi::ErroreInterno(QStringLiteral("Errore parametro"));
    }

    lblDescrizione = new QLabel(descrizione, this);
    lblDescrizione->setObjectName(QStringLiteral("lblDescrizione"));
    lblDescrizione->setWordWrap(true);
    txtAgente = new QLineEdit(this);
    txtAgente->setObjectName(QStringLiteral("txtAgente"));
    txtAgente->setMaxLength(25);
    TestoMaiuscolo(txtAgente);
    Controlli::LarghezzaPer(txtAgente, QString(25, QLatin1Char('W')));
    filtrocasella::Applica(txtAgente, [](char16_t t, modTastiera::StatoCasella&) { return modTastiera::BloccaApice(t); });
    txtAgente->installEventFilter(this);
    // The box is valid when it is blank or when the lookup has left an identifier in m_idAgente;
    // text that matches no agent therefore fails the confirmation and stops OK.
    CasellaRicerca::Imposta(txtAgente, [this] {
        modScelte::AgenteLasciato(txtAgente, m_idAgente, true);
        return txtAgente->text().trimmed().isEmpty() || m_idAgente.has_value();
    });
    const QDate lavoro = modDate::DataLavoro(Contesto::Corrente());
    // The default period goes from the first day of the work date's month to the work date itself.
    txtDataIni = SceltaStampaContabile::CreaData(this, "txtDataIni", QDate(lavoro.year(), lavoro.month(), 1));
    txtDataFin = SceltaStampaContabile::CreaData(this, "txtDataFin", lavoro);
    uscita = finestrastampa::CreaUscita(this, true);

    auto* campi = new QGridLayout;
    int r = 0;
    campi->addWidget(lblDescrizione, r++, 0, 1, 2);
    // The fields are laid out in the order of this list, one grid row each with its label; r moves
    // on after the second widget so that both share the row.
    for (const auto& [etichetta, w] : {std::pair<QString, QWidget*>{QStringLiteral("Agente"), txtAgente},
                                       {QStringLiteral("Data iniziale"), txtDataIni},
                                       {QStringLiteral("Data finale"), txtDataFin}}) {
        campi->addWidget(Controlli::Etichetta(this, etichetta, w), r, 0);
        campi->addWidget(w, r++, 1, Qt::AlignLeft);
    }
    campi->addWidget(uscita.Frame2, r++, 0, 1, 2);
    campi->setColumnStretch(1, 1);
    pulsanti = finestrastampa::CompletaFinestra(this, campi, guida);
    connect(pulsanti.cmdOk, &QPushButton::clicked, this, &frmCalcolaProvvigioniAgenti::cmdOk_Click);
}

bool frmCalcolaProvvigioniAgenti::eventFilter(QObject* oggetto, QEvent* evento)
{
    // Confirms the typed agent as soon as the box is left, then lets the event continue to the
    // base class so that normal focus handling still takes place.
    if (oggetto == txtAgente && SceltaStampaContabile::CasellaLasciata(evento))
        CasellaRicerca::Di(txtAgente)->Conferma();
    return QDialog::eventFilter(oggetto, evento);
}

void frmCalcolaProvvigioniAgenti::cmdOk_Click()
{
    // An agent typed and not looked up yet (Enter in its box) is looked up first.
    if (!ConfermaCaselle(this))
        return;
    Provvigioni::Opzioni o;
    o.modo = m_incassate ? Provvigioni::Modo::Incassate : Provvigioni::Modo::Emesse;
    o.idAgente = m_idAgente;
    // Blank dates are looked for first, as they have a message of their own; the focus goes to the
    // first one missing.
    for (DateGiornoMeseUD* d : {txtDataIni, txtDataFin})
        if (d->Text().trimmed().isEmpty()) {
            modMessaggi::Messaggio(QStringLiteral("Data iniziale o finale mancante"));
            d->setFocus();
            return;
        }
    const std::optional<QDate> dal = modDate::ConvertiData(txtDataIni->Text());
    const std::optional<QDate> al = modDate::ConvertiData(txtDataFin->Text());
    // When both dates are wrong the focus goes to the initial one, so they are corrected in order.
    // Past this test both values can be dereferenced.
    if (!dal || !al) {
        modMessaggi::Messaggio(QStringLiteral("Data iniziale o finale non corretta"));
        (dal ? txtDataFin : txtDataIni)->setFocus();
        return;
    }
    o.DataIni = *dal;
    o.DataFin = *al;

    Contesto& ctx = Contesto::Corrente();
    const bool stampante = uscita.optStampante->isChecked();
    // Carries the reason for a refusal out of the lambda, which can only return success or failure
    // to the procedure.
    std::optional<QString> rifiuto;
    const bool fatto = ProceduraReport::EseguiInterrompibile(
        this, stampante ? ProceduraReport::Uscita::Stampante : ProceduraReport::Uscita::Video,
        Provvigioni::Intestazione(o, modLetture::RagioneSocialeDitta(ctx.Db()), modDate::DataLavoro(ctx), stampante),
        [&](modStampa::FileStampa& f) {
            rifiuto = Provvigioni::ScriviProvvigioni(ctx, f, o);
            return !rifiuto;
        },
        ProceduraReport::Elenchi(), windowTitle());
    // Shown once the procedure has returned. If it failed without a reason here, this window adds
    // no message.
    if (rifiuto)
        modMessaggi::Messaggio(*rifiuto);
    // The window closes only after a completed print; after a screen report it stays open, with
    // its choices ready for another run.
    if (fatto && stampante)
        accept();
}
