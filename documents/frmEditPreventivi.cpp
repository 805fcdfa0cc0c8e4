#include "documents/frmEditPreventivi.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include "core/Contesto.h"
#include "core/modMessaggi.h"
#include "core/modOpzioni.h"
#include "core/ui/Controlli.h"
#include "core/ui/RegistroFinestre.h"

REGISTRA_FINESTRA(frmEditPreventivi)

namespace {

bool Preventivo(TipoDocumento t) { return t == TipoDocumento::Preventivo; }

FinestraTestataDocumento::Apertura Kind(const FinestraTestataDocumento::Apertura& a)
{
    if (a.tipo != TipoDocumento::Preventivo && a.tipo != TipoDocumento::DocGenerico)
        modMessaggi::ErroreInterno(QStringLiteral("Tipo documento"));
    return a;
}

}  // namespace

frmEditPreventivi::frmEditPreventivi(QWidget* genitore)
    : FinestraTestataDocumento(genitore, QStringLiteral("frmEditPreventivi"), Kind(DallaPila(std::nullopt)))
{
    const auto casella = [this](const char* nome) {
        auto* c = new QLineEdit(this);
        c->setObjectName(QLatin1String(nome));
        Segui(c);
        return c;
    };
    txtConsegnaPrevista = casella("txtConsegnaPrevista");
    txtValiditaOfferta = casella("txtValiditaOfferta");
    txtNote1 = casella("txtNote1");
    txtNote2 = casella("txtNote2");
    txtNote3 = casella("txtNote3");
    chkStampaNote = new QCheckBox(QStringLiteral("Stampa note"), this);
    chkStampaNote->setObjectName(QStringLiteral("chkStampaNote"));
    connect(chkStampaNote, &QCheckBox::toggled, this, [this] {
        if (!m_caricamento)
            DatiModificati = true;
    });
    CampiPropri()->addRow(Controlli::Etichetta(this, QStringLiteral("Consegna prevista"), txtConsegnaPrevista), txtConsegnaPrevista);
    CampiPropri()->addRow(Controlli::Etichetta(this, QStringLiteral("Validità offerta"), txtValiditaOfferta), txtValiditaOfferta);
    CampiPropri()->addRow(Controlli::Etichetta(this, QStringLiteral("Note"), txtNote1), txtNote1);
    CampiPropri()->addRow(QString(), txtNote2);
    CampiPropri()->addRow(QString(), txtNote3);
    CampiPropri()->addRow(QString(), chkStampaNote);
    Avvia();
}

QString frmEditPreventivi::Plurale() const
{
    if (Preventivo(Tipo()))
        return QStringLiteral("preventivi");
    const QString testo = OpzioniProgramma.DocumentoGenerico1.TestoPersonalizzatoScritta;
    return QStringLiteral("documenti generici - (") + (testo.trimmed().isEmpty() ? QStringLiteral("DOCUMENTO GENERICO") : testo)
           + QLatin1Char(')');
}

QString frmEditPreventivi::Guida() const { return QStringLiteral("InsVarPreventivi.htm"); }

void frmEditPreventivi::MostraPropri()
{
    const modDocumenti::Documento& d = Record();
    txtConsegnaPrevista->setText(d.Campo(QStringLiteral("ConsegnaPrevista")).toString());
    txtValiditaOfferta->setText(d.Campo(QStringLiteral("ValiditaOfferta")).toString());
    txtNote1->setText(d.Campo(QStringLiteral("Note1")).toString());
    txtNote2->setText(d.Campo(QStringLiteral("Note2")).toString());
    txtNote3->setText(d.Campo(QStringLiteral("Note3")).toString());
    chkStampaNote->setChecked(d.Campo(QStringLiteral("StampaNote")).toString() == QLatin1String("S"));
}

void frmEditPreventivi::PrendiPropri()
{
    const auto testo = [](const QLineEdit* t) { return t->text().isEmpty() ? QVariant() : QVariant(t->text()); };
    m_record.Imposta(QStringLiteral("ConsegnaPrevista"), testo(txtConsegnaPrevista));
    m_record.Imposta(QStringLiteral("ValiditaOfferta"), testo(txtValiditaOfferta));
    m_record.Imposta(QStringLiteral("Note1"), testo(txtNote1));
    m_record.Imposta(QStringLiteral("Note2"), testo(txtNote2));
    m_record.Imposta(QStringLiteral("Note3"), testo(txtNote3));
    m_record.Imposta(QStringLiteral("StampaNote"), chkStampaNote->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
}

bool frmEditPreventivi::NoteCliente(const DatiCliFor& c) const { return Preventivo(Tipo()) && c.NoteInPreventivo; }
