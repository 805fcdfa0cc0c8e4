/*
 * Lists one kind of generic table, the kind being popped from StackParametri when the window is
 * made. It is kept in m_tipo and pushed again for the edit window.
 */
#include "masterdata/frmBrTabelle.h"

#include "core/StackParametri.h"
#include "core/modMessaggi.h"
#include "core/ui/RegistroFinestre.h"
#include "masterdata/frmEditTabelle.h"
#include "masterdata/ui/TabelleCodici.h"

namespace {

ElencoTabella::Impostazioni ImpostazioniTipo(const QString& tipo)
{
    const std::optional<modTabelle::Tabella> t = modTabelle::Generica(tipo);
    if (!t)
        modMessaggi::ErroreInterno(QStringLiteral("Errore tipo tabella"));
    // The delete action holds its own copy of the kind, because it runs after this function has
    // returned; a row is identified by kind and number together.
    return ImpostazioniTabella(QStringLiteral("frmBrTabelle"), *t, [tipo](modErroriCondivisione::Scrittura& s, const QVariant& id) {
        VoceTabella::Elimina(s, {tipo, id.toInt()});
    });
}

}  // namespace

REGISTRA_FINESTRA(frmBrTabelle)

frmBrTabelle::frmBrTabelle(QWidget* genitore) : frmBrTabelle(genitore, StackParametri::Pop().toString()) {}

frmBrTabelle::frmBrTabelle(QWidget* genitore, const QString& tipo) : ElencoTabella(genitore, ImpostazioniTipo(tipo)), m_tipo(tipo)
{
    Carica();
}

// The edit window pops its action, then the kind.
void frmBrTabelle::PrimaDellaModifica() { StackParametri::Push(m_tipo); }

FinestraRecordBase* frmBrTabelle::CreaFinestraRecord() { return new frmEditTabelle(this); }
