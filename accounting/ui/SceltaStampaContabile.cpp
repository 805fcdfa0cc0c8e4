#include "accounting/ui/SceltaStampaContabile.h"

#include <QFocusEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "accounting/modConti.h"
#include "core/modDate.h"
#include "core/modLetture.h"
#include "core/modMessaggi.h"
#include "core/modUtenti.h"
#include "core/ui/Controlli.h"
#include "core/ui/DateGiornoMeseUD.h"

namespace SceltaStampaContabile {

namespace {
constexpr int AreaContabilita = 13;
constexpr int AzioneAccesso = 1;
}  // namespace

bool AccessoConsentito() { return modUtenti::VerificaPermesso(AreaContabilita, AzioneAccesso); }

bool ControllaPeriodo(const DateGiornoMeseUD* ini, const DateGiornoMeseUD* fin, bool inEsercizio, QDate& dal, QDate& al)
{
    const std::optional<QDate> d = modDate::ConvertiData(ini->Text());
    const std::optional<QDate> a = modDate::ConvertiData(fin->Text());
    if (!d || !a) {
        modMessaggi::Messaggio(QStringLiteral("Data iniziale o finale non corretta"));
        return false;
    }
    if (*d > *a) {
        modMessaggi::Messaggio(QStringLiteral("La data finale è precedente alla data finale"));
        return false;
    }
    if (inEsercizio && (!modConti::DataInEsercizioContabile(*d, QStringLiteral("data inizio"), true)
                        || !modConti::DataInEsercizioContabile(*a, QStringLiteral("data fine"), true)))
        return false;
    dal = *d;
    al = *a;
    return true;
}

bool ControllaCentri(QLineEdit* ini, QLineEdit* fin)
{
    const bool vuotoIni = ini->text().trimmed().isEmpty();
    const bool vuotoFin = fin->text().trimmed().isEmpty();
    if (vuotoIni != vuotoFin) {
        modMessaggi::Messaggio(QStringLiteral("E' necessario specificare entrambi i centri di costo"));
        return false;
    }
    if (!vuotoIni && !modLetture::EsisteCentroDiCosto(ini->text().trimmed(), false)) {
        modMessaggi::Messaggio(QStringLiteral("Centro di costo iniziale non registrato"));
        ini->setFocus();
        return false;
    }
    if (!vuotoFin && !modLetture::EsisteCentroDiCosto(fin->text().trimmed(), false)) {
        modMessaggi::Messaggio(QStringLiteral("Centro di costo finale non registrato"));
        fin->setFocus();
        return false;
    }
    return true;
}

ProceduraReport::Uscita Uscita::Scelta() const
{
    return optVideo->isChecked() ? ProceduraReport::Uscita::Video : ProceduraReport::Uscita::Stampante;
}

Uscita CreaUscita(QWidget* finestra)
{
    Uscita u;
    u.Frame2 = new QGroupBox(QStringLiteral("Uscita su"), finestra);
    u.Frame2->setObjectName(QStringLiteral("Frame2"));
    u.optStampante = new QRadioButton(QStringLiteral("Stampante"), u.Frame2);
    u.optStampante->setObjectName(QStringLiteral("optStampante"));
    u.optVideo = new QRadioButton(QStringLiteral("Video"), u.Frame2);
    u.optVideo->setObjectName(QStringLiteral("optVideo"));
    auto* l = new QVBoxLayout(u.Frame2);
    l->addWidget(u.optStampante);
    l->addWidget(u.optVideo);
    (OpzioniProgramma.ProporreElenchiSuVideo ? u.optVideo : u.optStampante)->setChecked(true);
    return u;
}

Pulsanti CreaPulsanti(QWidget* finestra)
{
    Pulsanti p;
    p.cmdOk = Controlli::Pulsante(finestra, "cmdOk", QStringLiteral("OK"));
    p.cmdOk->setDefault(true);
    p.cmdAbort = Controlli::Pulsante(finestra, "cmdAbort", QStringLiteral("Annulla"));
    p.cmdHelp = Controlli::Pulsante(finestra, "cmdHelp", QStringLiteral("&?"));
    return p;
}

bool CasellaLasciata(const QEvent* evento)
{
    if (evento->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason motivo = static_cast<const QFocusEvent*>(evento)->reason();
    return motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason;
}

DateGiornoMeseUD* CreaData(QWidget* finestra, const char* nome, const QDate& data)
{
    auto* d = new DateGiornoMeseUD(finestra);
    d->setObjectName(QLatin1String(nome));
    d->SetText(modDate::DataInTesto(data));
    return d;
}

}  // namespace SceltaStampaContabile
