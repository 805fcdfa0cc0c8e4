/*
 * Builds a list window for the table named by a code popped from the parameter stack, and lets the
 * ElencoSemplice base run it through two lambdas.
 */
#include "masterdata/frmEleTabelle.h"

#include "core/StackParametri.h"
#include "core/modMessaggi.h"
#include "core/ui/RegistroFinestre.h"
#include "masterdata/EleTabelle.h"

REGISTRA_FINESTRA(frmEleTabelle)

namespace {

QString Codice()
{
    const QString codice = StackParametri::Pop().toString();
    if (!EleTabelle::CodiceValido(codice))
        modMessaggi::ErroreInterno(QStringLiteral("Errore parametro"));
    return codice;
}

}  // namespace

// Delegating lets the single popped code serve the title and both lambdas; a second Pop would take
// another entry.
frmEleTabelle::frmEleTabelle(QWidget* genitore) : frmEleTabelle(genitore, Codice()) {}

frmEleTabelle::frmEleTabelle(QWidget* genitore, const QString& codice)
    : ElencoSemplice(
          genitore, QStringLiteral("frmEleTabelle"), EleTabelle::Titolo(codice),
          [codice](Contesto& ctx, bool stampante) { return EleTabelle::Intestazione(ctx, codice, stampante); },
          [codice](Contesto& ctx, modStampa::FileStampa& f) { EleTabelle::ScriviElenco(ctx, f, codice); })
{
}
