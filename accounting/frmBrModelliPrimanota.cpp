#include "accounting/frmBrModelliPrimanota.h"

#include "accounting/ElencoCausali.h"
#include "accounting/frmEditModelliPrimanota.h"
#include "core/Contesto.h"
#include "core/modLetture.h"
#include "core/modReport.h"
#include "core/modTesto.h"
#include "core/ui/Clessidra.h"
#include "core/ui/ReportProprio.h"
#include "core/StackParametri.h"
#include "core/modMessaggi.h"
#include "core/ui/RegistroFinestre.h"

REGISTRA_FINESTRA(frmBrModelliPrimanota)

namespace {

const bool causaliRegistrate = (ElencoCausali::Registra(), true);

// The templates list through a report job on the printer, in the normal list font, headed by
// the firm's name.
void StampaElencoCausali(QWidget* finestra)
{
    Clessidra clessidra(finestra);
    Contesto& ctx = Contesto::Corrente();
    modReport::LavoroReport lavoro;
    modReport::InizializzaReport(lavoro);
    modReport::ImpostaReport(lavoro, ElencoCausali::NomeReport());
    if (const auto errore = modReport::ImpostaDestinazioneStampa(lavoro, 1))
        modMessaggi::SegnalaErroreInterno(*errore);
    modReport::ImpostaFontReport(lavoro, OpzioniProgramma.CarattereNormaleElenchi);
    if (const auto errore = modReport::AggiungiFormula(lavoro, QStringLiteral("NomeCliente"),
                                                       modTesto::TraApici(modLetture::RagioneSocialeDitta(ctx.Db()))))
        modMessaggi::ErroreInterno(*errore);
    ReportProprio::EseguiReport(finestra, lavoro);
}

ElencoTabella::Impostazioni ImpostazioniRegistro(const QString& tipo)
{
    if (tipo != QLatin1String("I") && tipo != QLatin1String("N"))
        modMessaggi::ErroreInterno(QStringLiteral("Errore parametro"));
    ElencoTabella::Impostazioni i;
    i.nome = QStringLiteral("frmBrModelliPrimanota");
    const bool conIva = tipo == QLatin1String("I");
    i.titolo = conIva ? QStringLiteral("Modelli contabili con I.V.A.") : QStringLiteral("Modelli contabili senza I.V.A.");
    i.tabella = QStringLiteral("ModelliTestata");
    i.sql = conIva ? QStringLiteral("SELECT * FROM ModelliTestata WHERE TipoIVA <> 'N' ORDER BY Descrizione")
                   : QStringLiteral("SELECT * FROM ModelliTestata WHERE TipoIVA = 'N' ORDER BY Descrizione");
    i.colonne = {{QStringLiteral("Descrizione"), QStringLiteral("Descrizione"), {}}};
    i.guida = QStringLiteral("SelezioneModelloContabile.htm");
    i.voceStampa = QStringLiteral("&Elenco causali");
    i.comandoStampa = StampaElencoCausali;
    i.domandaElimina = QStringLiteral("Sei sicuro di voler eliminare questo modello?");
    i.messaggioInUso = QStringLiteral("Impossibile eliminare questo modello: è utilizzato in altri archivi");
    return i;
}

}  // namespace

frmBrModelliPrimanota::frmBrModelliPrimanota(QWidget* genitore)
    : frmBrModelliPrimanota(genitore, StackParametri::Pop().toString())
{
}

frmBrModelliPrimanota::frmBrModelliPrimanota(QWidget* genitore, const QString& tipo)
    : ElencoTabella(genitore, ImpostazioniRegistro(tipo)), m_tipo(tipo)
{
    Carica();
}

void frmBrModelliPrimanota::PrimaDellaModifica() { StackParametri::Push(m_tipo); }

FinestraRecordBase* frmBrModelliPrimanota::CreaFinestraRecord() { return new frmEditModelliPrimanota(*this); }
