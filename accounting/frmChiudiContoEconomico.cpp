#include "accounting/frmChiudiContoEconomico.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "accounting/modChiusure.h"
#include "accounting/modConti.h"
#include "accounting/ui/FinestraStampa.h"
#include "accounting/ui/SceltaStampaContabile.h"
#include "core/Contesto.h"
#include "core/modDate.h"
#include "core/modMessaggi.h"
#include "core/ui/Avvisi.h"
#include "core/ui/Controlli.h"
#include "core/ui/DateGiornoMeseUD.h"
#include "core/ui/RegistroFinestre.h"

REGISTRA_FINESTRA(frmChiudiContoEconomico)

namespace S = SceltaStampaContabile;

frmChiudiContoEconomico::frmChiudiContoEconomico(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmChiudiContoEconomico"));
    setWindowTitle(QStringLiteral("Chiusura conto economico"));
    Contesto& c = Contesto::Corrente();

    lblEsercizio = new QLabel(QStringLiteral("Esercizio ") + QString::number(c.Sessione.AnnoContabile), this);
    lblEsercizio->setObjectName(QStringLiteral("lblEsercizio"));
    txtDataReg = S::CreaData(this, "txtDataReg", modDate::DataLavoro(c));
    txtDataCompetenza = S::CreaData(this, "txtDataCompetenza", c.Sessione.DataFinContabile);
    contoTransitorio = contichiusura::Crea(this, "txtContoTransitorio", "lblContoTransitorio");
    contoUtile = contichiusura::Crea(this, "txtContoUtile", "lblContoUtile");
    contoPerdita = contichiusura::Crea(this, "txtContoPerdita", "lblContoPerdita");
    Label4 = new QLabel(QStringLiteral("ATTENZIONE: questa operazione causerà delle modifiche irreversibili agli archivi. "
                                       "Si raccomanda di procedere all'esecuzione copie prima di proseguire."),
                        this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setWordWrap(true);

    auto* campi = new QGridLayout;
    int r = 0;
    campi->addWidget(lblEsercizio, r++, 0, 1, 3);
    campi->addWidget(Controlli::Etichetta(this, QStringLiteral("Data di registrazione"), txtDataReg), r, 0);
    campi->addWidget(txtDataReg, r++, 1);
    campi->addWidget(Controlli::Etichetta(this, QStringLiteral("Data di competenza"), txtDataCompetenza), r, 0);
    campi->addWidget(txtDataCompetenza, r++, 1);
    const auto conto = [&](const contichiusura::CasellaConto& cc, const QString& testo) {
        campi->addWidget(Controlli::Etichetta(this, testo, cc.txt), r, 0);
        campi->addWidget(cc.txt, r, 1);
        campi->addWidget(cc.lbl, r++, 2);
        cc.txt->installEventFilter(this);
    };
    conto(contoTransitorio, QStringLiteral("Conto economico generale"));
    conto(contoUtile, QStringLiteral("Conto per l'utile di esercizio"));
    conto(contoPerdita, QStringLiteral("Conto per la perdita di esercizio"));
    campi->addWidget(Label4, r++, 0, 1, 3);
    campi->setColumnStretch(2, 1);
    campi->setColumnMinimumWidth(2, 250);
    const finestrastampa::Pulsanti p = finestrastampa::CompletaFinestra(this, campi, QStringLiteral("ChiusuraContoEconomico.htm"));
    cmdOk = p.cmdOk;
    cmdAbort = p.cmdAbort;
    cmdHelp = p.cmdHelp;
    connect(cmdOk, &QPushButton::clicked, this, &frmChiudiContoEconomico::cmdOk_Click);

    m_avvisi = modChiusure::AvvisiContoEconomico(modChiusure::LeggiMarche(c.Db(), c.Sessione.AnnoContabile));
    cmdOk->setEnabled(m_avvisi.isEmpty());
}

void frmChiudiContoEconomico::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (m_primoShow) {
        m_primoShow = false;
        txtDataReg->setFocus();
        contichiusura::MostraAvvisi(m_avvisi, cmdOk);
    }
}

bool frmChiudiContoEconomico::eventFilter(QObject* oggetto, QEvent* evento)
{
    contichiusura::Lasciata(oggetto, evento, {&contoTransitorio, &contoUtile, &contoPerdita});
    return QDialog::eventFilter(oggetto, evento);
}

void frmChiudiContoEconomico::cmdOk_Click()
{
    Contesto& c = Contesto::Corrente();
    const std::optional<QDate> competenza = modDate::ConvertiData(txtDataCompetenza->Text());
    if (!competenza) {
        modMessaggi::Messaggio(QStringLiteral("Data di competenza non corretta"));
        txtDataCompetenza->setFocus();
        return;
    }
    const std::optional<QDate> registrazione = modDate::ConvertiData(txtDataReg->Text());
    if (!registrazione) {
        modMessaggi::Messaggio(QStringLiteral("Data di registrazione non corretta"));
        txtDataReg->setFocus();
        return;
    }
    if (!avvisi::Nessuno(modConti::DataFuoriEsercizioContabile(c, *competenza, QStringLiteral("data di competenza")))) {
        txtDataCompetenza->setFocus();
        return;
    }
    if (!contichiusura::ControllaConti({&contoTransitorio, &contoUtile, &contoPerdita}))
        return;
    if (modConti::EsistonoMovimentiOrfani(c)) {
        modMessaggi::Messaggio(modChiusure::TestoMovimentiOrfani());
        return;
    }
    if (!modMessaggi::ChiediConfermaNo(modChiusure::TestoConferma()))
        return;

    modChiusure::DatiContoEconomico d;
    d.Anno = modChiusure::EsercizioSelezionato(c);
    d.DataRegistrazione = *registrazione;
    d.DataCompetenza = *competenza;
    d.ContoGenerale = contoTransitorio.txt->text();
    d.ContoUtile = contoUtile.txt->text();
    d.ContoPerdita = contoPerdita.txt->text();
    if (contichiusura::Esegui(cmdOk, [&](modErroriCondivisione::Scrittura& s) { return modChiusure::ChiudiContoEconomico(s, c, d); }))
        accept();
}
