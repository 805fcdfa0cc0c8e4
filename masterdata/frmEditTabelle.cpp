#include "masterdata/frmEditTabelle.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "core/StackParametri.h"
#include "core/modMessaggi.h"
#include "core/ui/LimiteColonna.h"
#include "core/ui/modFinestre.h"
#include "masterdata/frmBrTabelle.h"
#include "masterdata/modTabelle.h"
#include "masterdata/ui/TabelleCodici.h"
#include "platform/Recordset.h"

namespace {

// The action is popped by the base; the kind comes right below it.
modTabelle::Tabella TabellaDelTipo(const QString& tipo)
{
    const std::optional<modTabelle::Tabella> t = modTabelle::Generica(tipo);
    if (!t)
        modMessaggi::ErroreInterno(QStringLiteral("Errore tipo tabella"));
    return *t;
}

}  // namespace

frmEditTabelle::frmEditTabelle(frmBrTabelle& elenco) : ModificaTabella(&elenco, QStringLiteral("frmEditTabelle"), QString())
{
    m_tipo = StackParametri::Pop().toString();
    const modTabelle::Tabella t = TabellaDelTipo(m_tipo);
    modFinestre::ImpostaArgomentoGuida(this, t.guidaModifica);
    rsAna = &elenco.Data1().Recordset();
    txtDescr = NuovaCasella("txtDescr");
    limitecolonna::Applica(txtDescr, modTabelle::ColonnaDescrizione(m_tipo));
    auto* campi = new QFormLayout;
    campi->addRow(QStringLiteral("Descrizione"), txtDescr);
    Corpo()->addLayout(campi);
    Carica(t.titoloAggiunta, t.titoloModifica);
}

void frmEditTabelle::SvuotaControls() { txtDescr->clear(); }

void frmEditTabelle::DaRecordAControls()
{
    CaselleDaRecord(*rsAna, {{txtDescr, "Descrizione"}});
    RicordaValoriLetti();
}

bool frmEditTabelle::RecordValidated()
{
    const QString rifiuto = modTabelle::ValidaDescrizione(*modTabelle::Generica(m_tipo), txtDescr->text());
    if (rifiuto.isEmpty())
        return true;
    modMessaggi::Messaggio(rifiuto);
    txtDescr->setFocus();
    return false;
}

void frmEditTabelle::DaControlsARecord() { CaselleARecord(*rsAna, {{txtDescr, "Descrizione"}}); }
