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
    return ImpostazioniTabella(QStringLiteral("frmBrTabelle"), *t);
}

}  // namespace

REGISTRA_FINESTRA(frmBrTabelle)

frmBrTabelle::frmBrTabelle(QWidget* genitore) : frmBrTabelle(genitore, StackParametri::Pop().toString()) {}

frmBrTabelle::frmBrTabelle(QWidget* genitore, const QString& tipo) : ElencoTabella(genitore, ImpostazioniTipo(tipo)), m_tipo(tipo)
{
    Carica();
}

// The edit window pops its action, then the kind.
void frmBrTabelle::cmdIns_Click()
{
    StackParametri::Push(m_tipo);
    ElencoTabella::cmdIns_Click();
}

void frmBrTabelle::cmdVar_Click()
{
    const db::Recordset& rs = Data1().Recordset();
    if (rs.Bof() || rs.Eof())
        return;
    StackParametri::Push(m_tipo);
    ElencoTabella::cmdVar_Click();
}

modArchivi::FinestraModifica* frmBrTabelle::CreaModifica() { return new frmEditTabelle(*this); }
