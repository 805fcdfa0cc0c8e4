/*
 * Asks what to put in a printed list of customers or suppliers and runs the report. The
 * constructor takes the type and the form of the list from the parameter stack and builds the
 * filters; ticking chkStampaSelezionati hides them, because the rows then come from the browse
 * window that opened this one. cmdOk_Click gathers everything into an EleCliFor::Richiesta and
 * passes it to ProceduraReport, which calls back to write the list.
 */
#include "masterdata/frmEleCliFor.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "accounting/ui/FinestraStampa.h"
#include "core/Contesto.h"
#include "core/StackParametri.h"
#include "core/modMessaggi.h"
#include "core/modTastiera.h"
#include "core/ui/Controlli.h"
#include "core/ui/FiltroCasella.h"
#include "core/ui/ProceduraReport.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/TestoMaiuscolo.h"
#include "core/ui/modArchivi.h"
#include "platform/ui/ControlloDati.h"

REGISTRA_FINESTRA(frmEleCliFor)

frmEleCliFor::frmEleCliFor(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmEleCliFor"));
    // The type is popped first and the form second, so the opener pushes them in the opposite
    // order.
    m_tipo = StackParametri::Pop().toString();
    const std::optional<EleCliFor::Forma> forma = EleCliFor::FormaDaCodice(StackParametri::Pop().toString());
    if (!EleCliFor::TipoValido(m_tipo) || !forma)
        modMessaggi::ErroreInterno(QStringLiteral("Errore parametro"));
    m_forma = *forma;
    setWindowTitle(EleCliFor::Titolo(m_tipo, m_forma));

    // The boxes share one treatment: text in capitals, the apostrophe key passed through
    // BloccaApice, and a width of so many W. The width concerns the display and puts no limit on
    // the length.
    const auto casella = [this](const char* nome, int larghezza) {
        auto* t = new QLineEdit(this);
        t->setObjectName(QLatin1String(nome));
        TestoMaiuscolo(t);
        filtrocasella::Applica(t, [](char16_t c, modTastiera::StatoCasella&) { return modTastiera::BloccaApice(c); });
        Controlli::LarghezzaPer(t, QString(larghezza, u'W'));
        return t;
    };
    txtNomeIni = casella("txtNomeIni", 25);
    txtNomeFin = casella("txtNomeFin", 25);
    txtTipo = casella("txtTipo", 10);
    lblNomeIni = Controlli::Etichetta(this, QStringLiteral("Nome abituale iniziale"), txtNomeIni);
    lblNomeFin = Controlli::Etichetta(this, QStringLiteral("Nome abituale finale"), txtNomeFin);
    lblTipo = Controlli::Etichetta(this, QStringLiteral("Tipo"), txtTipo);
    chkAnnullati = new QCheckBox(QStringLiteral("Considera anche i nominativi annullati"), this);
    chkAnnullati->setObjectName(QStringLiteral("chkAnnullati"));
    chkAnnullati->setChecked(true);
    chkStampaSelezionati = new QCheckBox(QStringLiteral("Stampa i nominativi selezionati nella finestra sottostante"), this);
    chkStampaSelezionati->setObjectName(QStringLiteral("chkStampaSelezionati"));
    const finestrastampa::Uscita uscita = finestrastampa::CreaUscita(this, true);
    optVideo = uscita.optVideo;
    optStampante = uscita.optStampante;

    auto* campi = new QGridLayout;
    campi->addWidget(lblNomeIni, 0, 0);
    campi->addWidget(txtNomeIni, 0, 1, Qt::AlignLeft);
    campi->addWidget(lblNomeFin, 1, 0);
    campi->addWidget(txtNomeFin, 1, 1, Qt::AlignLeft);
    campi->addWidget(lblTipo, 2, 0);
    campi->addWidget(txtTipo, 2, 1, Qt::AlignLeft);
    campi->addWidget(chkAnnullati, 3, 0, 1, 2);
    campi->addWidget(chkStampaSelezionati, 4, 0, 1, 2);
    campi->addWidget(uscita.Frame2, 5, 0, 1, 2);
    // Row 6 is empty and takes the spare height, so the fields stay together at the top when the
    // window grows.
    campi->setRowStretch(6, 1);
    const finestrastampa::Pulsanti p = finestrastampa::CompletaFinestra(this, campi, EleCliFor::ArgomentoGuida(m_forma));
    cmdOk = p.cmdOk;
    cmdAbort = p.cmdAbort;
    cmdHelp = p.cmdHelp;

    // No first call is needed: the box starts unticked and the filters start visible, which
    // already agree.
    connect(chkStampaSelezionati, &QCheckBox::toggled, this, &frmEleCliFor::MostraFiltri);
    connect(cmdOk, &QPushButton::clicked, this, &frmEleCliFor::cmdOk_Click);
    txtNomeIni->setFocus();
}

void frmEleCliFor::MostraFiltri()
{
    const bool filtri = !chkStampaSelezionati->isChecked();
    // The list type is spelled out because labels, line edits and check boxes are different
    // pointer types, from which the compiler could not deduce a common one.
    for (QWidget* w : std::initializer_list<QWidget*>{lblNomeIni, txtNomeIni, lblNomeFin, txtNomeFin, lblTipo, txtTipo, chkAnnullati})
        w->setVisible(filtri);
}

void frmEleCliFor::cmdOk_Click()
{
    // The filters are copied even when they are hidden; selezionati is what tells the report to
    // use the rows of the browse.
    EleCliFor::Richiesta r;
    r.tipo = m_tipo;
    r.forma = m_forma;
    r.nomeIniziale = txtNomeIni->text();
    r.nomeFinale = txtNomeFin->text();
    r.tipoCliFor = txtTipo->text();
    r.annullati = chkAnnullati->isChecked();
    // The rows are borrowed by pointer, not copied, so the browse must stay open while the report
    // runs. If the parent is not a browse window, the cast gives null and selezionati is left as
    // it was.
    if (chkStampaSelezionati->isChecked()) {
        // The rows the browse below shows, in its order.
        if (auto* elenco = dynamic_cast<modArchivi::FinestraElenco*>(parentWidget()))
            r.selezionati = &elenco->Data1().Recordset();
    }
    Contesto& ctx = Contesto::Corrente();
    const bool stampante = optStampante->isChecked();
    // The writing function captures ctx and r by reference, so it may run only during this call,
    // while those locals exist.
    const bool fatto = ProceduraReport::Esegui(
        this, stampante ? ProceduraReport::Uscita::Stampante : ProceduraReport::Uscita::Video,
        EleCliFor::Intestazione(ctx, m_tipo, m_forma, stampante),
        [&](modStampa::FileStampa& f) { EleCliFor::ScriviElenco(ctx, f, r); }, ProceduraReport::Elenchi(), windowTitle());
    // The dialog closes only after a completed print on the printer. After output to the screen,
    // or when the report is not completed, it stays open with its filters for another try.
    if (fatto && stampante)
        accept();
}
