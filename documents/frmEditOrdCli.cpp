/*
 * Edits customer orders on top of the shared document header. The constructor builds the order's
 * own controls and ties them to the record through three groups of bindings; MostraPropri copies
 * the record into the controls and PrendiPropri copies them back. The m_caricamento flag keeps
 * changes made while it is set from counting as edits. Quotes read into a new order are gathered
 * in m_sorgenti, which ScriviRecord hands on with the save and Nuovo empties.
 */
#include "documents/frmEditOrdCli.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/Contesto.h"
#include "core/modDate.h"
#include "core/ui/Controlli.h"
#include "core/ui/DateGiornoUD.h"
#include "core/ui/RegistroFinestre.h"
#include "documents/RegoleBolleOrdini.h"

REGISTRA_FINESTRA(frmEditOrdCli)

frmEditOrdCli::frmEditOrdCli(QWidget* genitore)
    : FinestraTestataDocumento(genitore, QStringLiteral("frmEditOrdCli"), DallaPila(TipoDocumento::OrdineCliente))
{
    // chkEvaso does not use this handler: its own one also shows the date box and fills it.
    const auto cambiato = [this] {
        if (!m_caricamento)
            DatiModificati = true;
    };
    chkEvaso = ModuloTestata::Spunta(this, "chkEvaso", QStringLiteral("Evaso"));
    txtDataEvasione = ModuloTestata::Casella(this, "txtDataEvasione", QStringLiteral("28/08/2088"));
    lblDataEvasione = Controlli::Etichetta(this, QStringLiteral("Data evasione"), txtDataEvasione);
    lblDataEvasione->setObjectName(QStringLiteral("lblDataEvasione"));
    chkIgnoraBolleFatture = ModuloTestata::Spunta(this, "chkIgnoraBolleFatture", QStringLiteral("Ignora in D.D.T. e fatture"));
    cmdOrdDocumenti = Controlli::Pulsante(this, "cmdOrdDocumenti", QStringLiteral("Prev."));
    auto* evaso = new QHBoxLayout;
    evaso->addWidget(chkEvaso);
    evaso->addWidget(lblDataEvasione);
    evaso->addWidget(txtDataEvasione);
    evaso->addStretch();
    evaso->addWidget(chkIgnoraBolleFatture);
    CampiPropri()->addRow(QString(), evaso);
    m_note.Crea(this, CampiPropri(), true, cambiato);
    txtConsegnaPrevista = m_note.txtConsegnaPrevista;
    txtValiditaOfferta = m_note.txtValiditaOfferta;
    txtNote1 = m_note.txtNote1;
    txtNote2 = m_note.txtNote2;
    txtNote3 = m_note.txtNote3;
    chkStampaNote = m_note.chkStampaNote;
    // The show step calls MostraEvaso itself because the toggled handler returns early while
    // m_caricamento is set, and setChecked emits nothing when the state stays the same. Nothing is
    // taken back here: the date's binding below passes flag and text together to ImpostaEvaso.
    m_evaso.Aggiungi({chkEvaso, QStringLiteral("Evaso"),
                      [this](const modDocumenti::Documento& d) {
                          chkEvaso->setChecked(d.Ordine.Evaso);
                          MostraEvaso(d.Ordine.Evaso);
                      },
                      [](modDocumenti::Documento&) -> std::optional<QString> { return std::nullopt; },
                      [this] { chkEvaso->setChecked(false); }, [this] { return QVariant(chkEvaso->isChecked()); }});
    m_evaso.Aggiungi({txtDataEvasione, QStringLiteral("DataEvasione"),
                      [this](const modDocumenti::Documento& d) {
                          txtDataEvasione->setText(d.Ordine.DataEvasione.isValid() ? modDate::DataInTesto(d.Ordine.DataEvasione)
                                                                                   : QString());
                      },
                      [this](modDocumenti::Documento& d) -> std::optional<QString> {
                          // The text goes along even with the flag off, since unticking hides the
                          // date box but does not clear it.
                          RegoleBolleOrdini::ImpostaEvaso(d, chkEvaso->isChecked(), txtDataEvasione->text());
                          return std::nullopt;
                      },
                      [this] { txtDataEvasione->clear(); }, [this] { return QVariant(txtDataEvasione->text()); }});
    m_ordine.Spunta(chkIgnoraBolleFatture, &modDocumenti::DatiOrdine::IgnoraBolleFatture, QStringLiteral("IgnoraBolleFatture"));
    connect(txtDataEvasione, &QLineEdit::textChanged, this, cambiato);
    connect(chkIgnoraBolleFatture, &QCheckBox::toggled, this, cambiato);
    connect(chkEvaso, &QCheckBox::toggled, this, [this](bool evaso) {
        if (m_caricamento)
            return;
        DatiModificati = true;
        MostraEvaso(evaso);
        const QDate oggi = Contesto::Corrente().Sessione.DataDiLavoro;
        // A date already in the box is kept, so unticking and ticking again does not replace it. A
        // blank box gets the session's working date, or today's date when that one is not valid.
        if (evaso && txtDataEvasione->text().trimmed().isEmpty())
            txtDataEvasione->setText(modDate::DataInTesto(oggi.isValid() ? oggi : QDate::currentDate()));
    });
    connect(cmdOrdDocumenti, &QPushButton::clicked, this, &frmEditOrdCli::cmdOrdDocumenti_Click);
    // The own controls and bindings are complete before this call, because MostraPropri and
    // PrendiPropri work through them.
    Avvia();
    ModuloTestata::Etichetta(this, txtNumero, QStringLiteral("Ordine n."));
    ModuloTestata::Dopo(this, txtData, cmdOrdDocumenti);
    // Only an order being added offers the quote button. NoFocus keeps the flag out of the tab
    // order there, though a mouse click can still set it.
    if (Aggiunta())
        chkEvaso->setFocusPolicy(Qt::NoFocus);
    else
        cmdOrdDocumenti->hide();
}

QString frmEditOrdCli::Plurale() const { return QStringLiteral("ordini cliente"); }

QString frmEditOrdCli::Guida() const { return QStringLiteral("InsVarOrdCli.htm"); }

modDocumenti::Documento frmEditOrdCli::Nuovo()
{
    // Without this, the quotes read into the previous order would go along with the save of the
    // next one.
    m_sorgenti.clear();
    return FinestraTestataDocumento::Nuovo();
}

void frmEditOrdCli::MostraEvaso(bool evaso)
{
    lblDataEvasione->setVisible(evaso);
    txtDataEvasione->setVisible(evaso);
}

void frmEditOrdCli::MostraPropri()
{
    const modDocumenti::Documento& d = Record();
    m_note.Mostra(d);
    m_evaso.Mostra(d);
    m_ordine.Mostra(d.Ordine);
}

void frmEditOrdCli::PrendiPropri()
{
    m_note.Prendi(m_record);
    m_evaso.Prendi(m_record);
    m_ordine.Prendi(m_record.Ordine);
}

modDocumenti::DocumentoScritto frmEditOrdCli::ScriviRecord(modErroriCondivisione::Scrittura& s, Contesto& ctx)
{
    return std::as_const(m_record).Scrivi(s, ctx, DocumentiSorgente::SegnaSorgenti(m_record, m_sorgenti));
}

QWidget* frmEditOrdCli::ControlloDi(const QString& campo)
{
    // With the flag off the date box is hidden and could not take the focus, so the checkbox
    // stands in for it. isVisibleTo asks about the box relative to this window, so the answer
    // holds even while the window itself is not shown.
    if (campo == QLatin1String("DataEvasione"))
        return txtDataEvasione->isVisibleTo(this) ? txtDataEvasione : static_cast<QWidget*>(chkEvaso);
    return FinestraTestataDocumento::ControlloDi(campo);
}

void frmEditOrdCli::cmdOrdDocumenti_Click()
{
    if (LeggiPreventivoScelto(m_sorgenti))
        cmdRighe->setFocus();
}
