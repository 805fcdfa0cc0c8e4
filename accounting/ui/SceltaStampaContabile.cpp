/*
 * Checks what the user typed in an accounting print window and builds its date boxes, working on
 * the current context and its database. Each check stops at the first problem, shows one message
 * and returns false, so a caller can simply give up on false. Dates travel as text: CreaData
 * writes it into a box and ControllaPeriodo converts it back.
 */
#include "accounting/ui/SceltaStampaContabile.h"

#include <QFocusEvent>
#include <QLineEdit>

#include "accounting/modConti.h"
#include "core/Contesto.h"
#include "core/modDate.h"
#include "core/modLetture.h"
#include "core/modMessaggi.h"
#include "core/modUtenti.h"
#include "core/ui/Avvisi.h"
#include "core/ui/DateGiornoMeseUD.h"
#include "core/ui/Permessi.h"
#include "core/ui/modScelte.h"

namespace SceltaStampaContabile {

namespace {
constexpr int AreaContabilita = 13;
constexpr int AzioneAccesso = 1;
}  // namespace

bool AccessoConsentito() { return permessi::VerificaPermesso(Contesto::Corrente(), AreaContabilita, AzioneAccesso); }

bool ControllaPeriodo(const DateGiornoMeseUD* ini, const DateGiornoMeseUD* fin, bool inEsercizio, QDate& dal, QDate& al)
{
    const std::optional<QDate> d = modDate::ConvertiData(ini->Text());
    const std::optional<QDate> a = modDate::ConvertiData(fin->Text());
    // Must come before the comparisons below, which dereference both optionals.
    if (!d || !a) {
        modMessaggi::Messaggio(QStringLiteral("Data iniziale o finale non corretta"));
        return false;
    }
    // Equal dates pass, so a period of one day is accepted.
    if (*d > *a) {
        modMessaggi::Messaggio(QStringLiteral("La data finale è precedente alla data iniziale"));
        return false;
    }
    // The || stops at the first refused date: when the start is outside the year, the end is not
    // tested.
    if (inEsercizio && (!avvisi::Nessuno(modConti::DataFuoriEsercizioContabile(Contesto::Corrente(), *d, QStringLiteral("data inizio")))
                        || !avvisi::Nessuno(modConti::DataFuoriEsercizioContabile(Contesto::Corrente(), *a, QStringLiteral("data fine")))))
        return false;
    // Written only after every check has passed; a refused period leaves the caller's dates as
    // they were.
    dal = *d;
    al = *a;
    return true;
}

bool ControllaCentri(QLineEdit* ini, QLineEdit* fin)
{
    const bool vuotoIni = ini->text().trimmed().isEmpty();
    const bool vuotoFin = fin->text().trimmed().isEmpty();
    // Text is trimmed first, so a box holding only spaces counts as blank: "  " beside "" passes,
    // "  " beside "A1" is refused.
    if (vuotoIni != vuotoFin) {
        modMessaggi::Messaggio(QStringLiteral("E' necessario specificare entrambi i centri di costo"));
        return false;
    }
    // Past the test above the two flags are equal, so either both centres are looked up or neither
    // is.
    if (!vuotoIni && !modLetture::EsisteCentroDiCosto(Contesto::Corrente().Db(), ini->text().trimmed())) {
        modMessaggi::Messaggio(QStringLiteral("Centro di costo iniziale non registrato"));
        ini->setFocus();
        return false;
    }
    if (!vuotoFin && !modLetture::EsisteCentroDiCosto(Contesto::Corrente().Db(), fin->text().trimmed())) {
        modMessaggi::Messaggio(QStringLiteral("Centro di costo finale non registrato"));
        fin->setFocus();
        return false;
    }
    return true;
}

bool CasellaLasciata(const QEvent* evento) { return modScelte::CasellaLasciata(evento); }

DateGiornoMeseUD* CreaData(QWidget* finestra, const char* nome, const QDate& data)
{
    auto* d = new DateGiornoMeseUD(finestra);
    d->setObjectName(QLatin1String(nome));
    d->SetText(modDate::DataInTesto(data));
    return d;
}

}  // namespace SceltaStampaContabile
