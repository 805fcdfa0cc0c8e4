#include "core/modOpzioni.h"

#include "core/modDatabase.h"
#include "core/modMessaggi.h"
#include "platform/Database.h"

OpzioniProgrammaT OpzioniProgramma;

namespace modOpzioni {

std::function<void(const QString&)> AllaLetturaMonetaDefault;

void LeggiMonetaDefault()
{
    const QString moneta = modDatabase::DatabaseDitta()->Valore(QStringLiteral("SELECT MonetaDefault FROM KZER00")).toString();
    OpzioniProgramma.MonetaDefault = moneta;
    if (moneta != QLatin1String("L") && moneta != QLatin1String("E"))
        modMessaggi::ErroreInterno(QStringLiteral("Errore LeggiMonetaDefault"));
    if (AllaLetturaMonetaDefault)
        AllaLetturaMonetaDefault(moneta);
}

}  // namespace modOpzioni
