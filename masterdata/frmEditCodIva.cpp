#include "masterdata/frmEditCodIva.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>

#include "core/StackParametri.h"
#include "core/modDatabase.h"
#include "core/modErroriCondivisione.h"
#include "core/modMessaggi.h"
#include "core/modOpzioni.h"
#include "core/modTastiera.h"
#include "core/ui/RegistroFinestre.h"
#include "masterdata/frmBrCodIVA.h"
#include "masterdata/modCodiciIva.h"
#include "core/ui/FiltroCasella.h"
#include "platform/Database.h"

REGISTRA_FINESTRA(frmEditCodIva)

namespace {

const QString Nome = QStringLiteral("frmEditCodIva");
const QString Guida = QStringLiteral("InsVarCodIva.htm");
const QString TitoloAggiunta = QStringLiteral("Aggiunta codici I.V.A.");
const QString TitoloModifica = QStringLiteral("Modifica codici I.V.A.");

const char* const Flag[] = {"Esente", "NonImponibile", "EsclusoFuoriCampo", "NonEsposta", "IgnoraInElencoCliFor", "ReverseCharge"};

QString SN(bool si) { return si ? QStringLiteral("S") : QStringLiteral("N"); }

}  // namespace

frmEditCodIva::frmEditCodIva(frmBrCodIVA& elenco) : ModificaTabella(&elenco, Nome, Guida)
{
    if (CurAz != modArchivi::AzAggiunta && CurAz != modArchivi::AzModifica)
        modMessaggi::ErroreInterno(QStringLiteral("Errore parametro"));
    Costruisci();
    rsAna = &elenco.Data1().Recordset();
    Carica(TitoloAggiunta, TitoloModifica);
    // The code of a stored row never changes.
    txtCodice->setEnabled(Aggiunta());
}

frmEditCodIva::frmEditCodIva(QWidget* genitore) : ModificaTabella(genitore, Nome, Guida)
{
    if (CurAz != modArchivi::AzAggiuntaEsterna)
        modMessaggi::ErroreInterno(QStringLiteral("Errore parametro"));
    Costruisci();
    m_rsProprio = std::make_unique<db::Recordset>(db::Recordset::ApriTabella(
        modDatabase::Db(), QStringLiteral("TabellaIVA"), QStringLiteral("SELECT * FROM TabellaIVA WHERE idTabIVA = -1")));
    rsAna = m_rsProprio.get();
    Carica(TitoloAggiunta, TitoloModifica);
}

void frmEditCodIva::Costruisci()
{
    setWindowTitle(QStringLiteral("Codici I.V.A."));
    txtCodice = NuovaCasella("txtCodice");
    txtDescr = NuovaCasella("txtDescr");
    txtAliquota = NuovaCasella("txtAliquota");
    txtPercDetr = NuovaCasella("txtPercDetr");
    chkEsente = NuovaSpunta("chkEsente", QStringLiteral("Esente"));
    chkNonImponibile = NuovaSpunta("chkNonImponibile", QStringLiteral("Non imponibile"));
    chkEsclusoFuoriCampo = NuovaSpunta("chkEsclusoFuoriCampo", QStringLiteral("Escluso/Fuori campo I.V.A."));
    chkNonEsposta = NuovaSpunta("chkNonEsposta", QStringLiteral("Operazioni imponibili con I.V.A. non esposta in fattura"));
    chkIgnoraInElencoCliFor = NuovaSpunta("chkIgnoraInElencoCliFor", QStringLiteral("Ignora in elenco clienti/fornitori"));
    chkReverseCharge = NuovaSpunta("chkReverseCharge", QStringLiteral("Reverse charge"));

    auto* campi = new QFormLayout;
    campi->addRow(QStringLiteral("Codice"), txtCodice);
    campi->addRow(QStringLiteral("Descrizione"), txtDescr);
    campi->addRow(QStringLiteral("Aliquota"), txtAliquota);
    campi->addRow(QStringLiteral("Percentuale di detraibilità"), txtPercDetr);
    Corpo()->addLayout(campi);
    for (QCheckBox* c : {chkEsente, chkNonImponibile, chkEsclusoFuoriCampo, chkNonEsposta, chkIgnoraInElencoCliFor, chkReverseCharge})
        Corpo()->addWidget(c);

    const auto cifre = [](char16_t tasto, modTastiera::StatoCasella&) { return modTastiera::SoloCifre(tasto); };
    filtrocasella::Applica(txtCodice, cifre);
    filtrocasella::Applica(txtPercDetr, cifre);
    filtrocasella::Applica(txtAliquota, [](char16_t tasto, modTastiera::StatoCasella& c) { return modTastiera::NDecKeyPress(tasto, c, 5, 2); });
    chkReverseCharge->setVisible(OpzioniProgramma.ReverseCharge);
}

void frmEditCodIva::SvuotaControls()
{
    for (QLineEdit* t : {txtCodice, txtDescr, txtAliquota, txtPercDetr})
        t->clear();
    for (QCheckBox* c : {chkEsente, chkNonImponibile, chkEsclusoFuoriCampo, chkNonEsposta, chkIgnoraInElencoCliFor})
        c->setChecked(false);
    DatiModificati = false;
}

void frmEditCodIva::DaRecordAControls()
{
    const auto testo = [this](const char* campo) {
        const QVariant v = rsAna->Campo(QLatin1String(campo));
        return v.isNull() ? QString() : v.toString();
    };
    txtCodice->setText(testo("idTabIVA"));
    txtDescr->setText(testo("Descrizione"));
    txtAliquota->setText(modCodiciIva::TestoAliquota(rsAna->Campo(QStringLiteral("Aliquota"))));
    txtPercDetr->setText(testo("PercDetr"));
    const QCheckBox* const caselle[] = {chkEsente, chkNonImponibile, chkEsclusoFuoriCampo, chkNonEsposta, chkIgnoraInElencoCliFor,
                                        chkReverseCharge};
    for (int i = 0; i < 6; ++i)
        const_cast<QCheckBox*>(caselle[i])->setChecked(testo(Flag[i]) == QLatin1String("S"));
    RicordaValoriLetti();
}

bool frmEditCodIva::RecordValidated()
{
    modCodiciIva::Nature n;
    n.Esente = chkEsente->isChecked();
    n.NonImponibile = chkNonImponibile->isChecked();
    n.EsclusoFuoriCampo = chkEsclusoFuoriCampo->isChecked();
    n.NonEsposta = chkNonEsposta->isChecked();
    n.IgnoraInElencoCliFor = chkIgnoraInElencoCliFor->isChecked();
    const modCodiciIva::EsitoValidazione e =
        modCodiciIva::ValidaCodiceIva(txtCodice->text(), txtDescr->text(), txtAliquota->text(), txtPercDetr->text(), n);
    if (txtAliquota->text() != e.aliquota)
        txtAliquota->setText(e.aliquota);
    if (txtPercDetr->text() != e.percDetr)
        txtPercDetr->setText(e.percDetr);
    for (const QString& m : e.messaggi)
        modMessaggi::Messaggio(m);
    return e.valido;
}

void frmEditCodIva::DaControlsARecord()
{
    if (Aggiunta())
        rsAna->Imposta(QStringLiteral("idTabIVA"), modCodiciIva::LeggiCodice(txtCodice->text()).value_or(0));
    rsAna->Imposta(QStringLiteral("Descrizione"), txtDescr->text());
    rsAna->Imposta(QStringLiteral("Aliquota"), modCodiciIva::LeggiAliquota(txtAliquota->text()).value_or(0));
    rsAna->Imposta(QStringLiteral("PercDetr"), modCodiciIva::LeggiPercDetr(txtPercDetr->text()).value_or(0));
    const QCheckBox* const caselle[] = {chkEsente, chkNonImponibile, chkEsclusoFuoriCampo, chkNonEsposta, chkIgnoraInElencoCliFor,
                                        chkReverseCharge};
    for (int i = 0; i < 6; ++i)
        rsAna->Imposta(QLatin1String(Flag[i]), SN(caselle[i]->isChecked()));
}

int frmEditCodIva::GestisciErroriParticolari(int numero, const QString&)
{
    if (numero != db::ErrChiaveDuplicata)
        return modErroriCondivisione::NonGestito;
    modMessaggi::Messaggio(modCodiciIva::TestoCodiceDoppio());
    return modErroriCondivisione::Abbandonato;
}

QWidget* frmEditCodIva::PrimoControllo() { return txtCodice; }

void frmEditCodIva::AllaChiusura()
{
    if (CurAz != modArchivi::AzAggiuntaEsterna)
        return;
    if (rsAna->RecordCount() == 0) {
        StackParametri::Push(-1);
        return;
    }
    rsAna->SetBookmark(rsAna->LastModified());
    StackParametri::Push(rsAna->Campo(QStringLiteral("idTabIVA")).toInt());
}
