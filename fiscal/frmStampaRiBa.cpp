/*
 * Builds the window that prints one bank receipt and carries out the print. The constructor takes
 * the document's key from the parameter stack, loads it into m_documento and lists its due dates;
 * choosing a row copies its amount and date into two boxes that stay editable. cmdOk_Click checks
 * those boxes, not the list, and prints from them and m_documento. m_moneta, set once from the
 * options, decides whether cents are accepted and how amounts are shown. A successful print leaves
 * the window open for another due date.
 */
#include "fiscal/frmStampaRiBa.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Contesto.h"
#include "core/StackParametri.h"
#include "core/modDate.h"
#include "core/modMessaggi.h"
#include "core/modTastiera.h"
#include "core/modTesto.h"
#include "core/ui/Avvisi.h"
#include "core/ui/Clessidra.h"
#include "core/ui/Controlli.h"
#include "core/ui/FiltroCasella.h"
#include "core/ui/ProceduraReport.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/clsPrintDialog.h"
#include "core/ui/modFinestre.h"
#include "platform/Stampante.h"
#include "platform/ui/Modale.h"

REGISTRA_FINESTRA(frmStampaRiBa)

using namespace modRicevuteBancarie;

frmStampaRiBa::frmStampaRiBa(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmStampaRiBa"));
    setWindowTitle(QStringLiteral("Stampa ricevuta bancaria"));
    m_moneta = OpzioniProgramma.MonetaDefault == QLatin1String("L") ? Moneta::Lire : Moneta::Euro;

    // The caller must push the kind first and the identifier last, since the stack gives back the
    // last value first.
    const qint32 id = StackParametri::Pop().toInt();
    const QString tipo = StackParametri::Pop().toString();
    const bool tipoValido = tipo == QLatin1String("F_") || tipo == QLatin1String("FA");
    // Construction goes on after the error, with an empty document, so that the widget pointers
    // are all set.
    if (!tipoValido) {
        modMessaggi::SegnalaErroreInterno(QStringLiteral("Tipo documento non valido"));
        Modale::NonAprire(this);
    }
    // A document gone meanwhile leaves the window empty: amount and date can still be typed.
    if (tipoValido)
        m_documento = LeggiDocumentoRiBa(Contesto::Corrente().Db(), tipo, id).value_or(DocumentoRiBa{});
    // Set after loading because the assignment above replaces the whole struct; a document not
    // found still keeps the flag of the kind asked for.
    m_documento.accompagnatoria = tipo == QLatin1String("FA");

    lblDatiFattura = new QLabel(EtichettaDocumento(m_documento, m_moneta), this);
    lblDatiFattura->setObjectName(QStringLiteral("lblDatiFattura"));
    lblCliente = new QLabel(QStringLiteral("Cliente: ") + m_documento.nomeAbituale, this);
    lblCliente->setObjectName(QStringLiteral("lblCliente"));
    lbScadenze = new QListWidget(this);
    lbScadenze->setObjectName(QStringLiteral("lbScadenze"));
    lbScadenze->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    for (const Scadenza& s : m_documento.scadenze)
        lbScadenze->addItem(RigaScadenza(s, m_moneta));
    lbScadenze->setMinimumWidth(lbScadenze->fontMetrics().horizontalAdvance(QString(30, QLatin1Char('0'))));
    txtImporto = new QLineEdit(this);
    txtImporto->setObjectName(QStringLiteral("txtImporto"));
    txtImporto->setMaxLength(13);
    txtImporto->setAlignment(Qt::AlignRight);
    Controlli::LarghezzaPer(txtImporto, QStringLiteral("9.999.999.999,99"));
    filtrocasella::Applica(txtImporto, [this](char16_t t, modTastiera::StatoCasella&) {
        // Euro amounts keep their cents: the comma is let through.
        return m_moneta == Moneta::Euro && t == u',' ? t : modTastiera::SoloCifre(t);
    });
    txtImporto->installEventFilter(this);
    txtScadenza = new QLineEdit(this);
    txtScadenza->setObjectName(QStringLiteral("txtScadenza"));
    txtScadenza->setMaxLength(13);
    Controlli::LarghezzaPer(txtScadenza, QStringLiteral("99/99/99999"));
    txtScadenza->installEventFilter(this);
    cmdOk = Controlli::Pulsante(this, "cmdOk", QStringLiteral("OK"));
    cmdOk->setDefault(true);
    cmdAbort = Controlli::Pulsante(this, "cmdAbort", QStringLiteral("Annulla"));
    cmdHelp = Controlli::Pulsante(this, "cmdHelp", QStringLiteral("&?"));

    auto* campi = new QGridLayout;
    campi->addWidget(lblDatiFattura, 0, 0, 1, 2);
    campi->addWidget(lblCliente, 1, 0, 1, 2);
    campi->addWidget(Controlli::Etichetta(this, QStringLiteral("Scadenze:"), lbScadenze), 2, 0, 1, 2);
    campi->addWidget(lbScadenze, 3, 0, 1, 2);
    campi->addWidget(Controlli::Etichetta(this, QStringLiteral("Importo ricevuta"), txtImporto), 4, 0);
    campi->addWidget(txtImporto, 4, 1, Qt::AlignLeft);
    campi->addWidget(Controlli::Etichetta(this, QStringLiteral("Data di scadenza"), txtScadenza), 5, 0);
    campi->addWidget(txtScadenza, 5, 1, Qt::AlignLeft);
    auto* tutto = new QHBoxLayout(this);
    tutto->addLayout(campi, 1);
    tutto->addLayout(Controlli::ColonnaPulsanti({cmdOk, cmdAbort, cmdHelp}));
    modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("StampaRicevutaBancaria.htm"));

    // Amount and date are cut out of the row's own text, so what RigaScadenza writes must stay
    // readable by ImportoDaRiga and DataDaRiga. Changing row overwrites what was typed in the
    // boxes.
    connect(lbScadenze, &QListWidget::currentTextChanged, this, [this](const QString& riga) {
        txtImporto->setText(ImportoDaRiga(riga));
        txtScadenza->setText(DataDaRiga(riga));
    });
    connect(cmdOk, &QPushButton::clicked, this, &frmStampaRiBa::cmdOk_Click);
    connect(cmdAbort, &QPushButton::clicked, this, &QDialog::reject);
    // Selected only now, after the connection above, so that the first due date fills the boxes;
    // with no due dates they stay empty.
    if (lbScadenze->count() > 0)
        lbScadenze->setCurrentRow(0);
}

bool frmStampaRiBa::eventFilter(QObject* oggetto, QEvent* evento)
{
    // The selection is queued because a mouse click gives the focus first and then places the
    // cursor, which would undo a selection made at once.
    if ((oggetto == txtImporto || oggetto == txtScadenza) && evento->type() == QEvent::FocusIn)
        QMetaObject::invokeMethod(static_cast<QLineEdit*>(oggetto), &QLineEdit::selectAll, Qt::QueuedConnection);
    // On leaving, a readable amount is rewritten in the currency's form, so 1234,5 becomes
    // 1.234,50 in euro; unreadable text is left as typed for cmdOk_Click to refuse.
    if (oggetto == txtImporto && evento->type() == QEvent::FocusOut) {
        if (const std::optional<Importo> i = Importo::DaTesto(txtImporto->text()))
            txtImporto->setText(modTesto::FormattaCurrency(*i, m_moneta == Moneta::Lire ? 0 : 2));
    }
    return QDialog::eventFilter(oggetto, evento);
}

void frmStampaRiBa::cmdOk_Click()
{
    const std::optional<Importo> importo = Importo::DaTesto(txtImporto->text());
    if (txtImporto->text().trimmed().isEmpty() || !importo) {
        modMessaggi::Messaggio(QStringLiteral("Importo ricevuta mancante"));
        txtImporto->setFocus();
        return;
    }
    if (txtScadenza->text().trimmed().isEmpty()) {
        modMessaggi::Messaggio(QStringLiteral("Data di scadenza mancante"));
        txtScadenza->setFocus();
        return;
    }
    if (!modDate::DataValida(txtScadenza->text())) {
        modMessaggi::Messaggio(QStringLiteral("Data di scadenza non corretta"));
        txtScadenza->setFocus();
        return;
    }
    Clessidra clessidra(this);
    if (OpzioniProgramma.RicevuteBancarie.ChiedereStampanteDaUsare) {
        clsPrintDialog dialogo;
        // With CancelError set, Cancel in the printer dialog arrives as the Annullato exception,
        // and the receipt is given up with the window still open.
        dialogo.CancelError = true;
        try {
            dialogo.ShowPrinter();
        } catch (const clsPrintDialog::Annullato&) {
            return;
        }
    }
    std::unique_ptr<Stampante> lavoro = ProceduraReport::NuovoLavoro(QStringLiteral("Ricevuta bancaria"));
    if (!lavoro)
        return;
    // ConvertiData is dereferenced without a test because DataValida has accepted the same text
    // above. The struct keeps a pointer to m_documento, so the document must not change while the
    // form prints.
    const DatiModuloRiBa dati{*modDate::ConvertiData(txtScadenza->text()), *importo, &m_documento};
    Esiti avvisi;
    // Notices gathered while printing are shown after the form is done; a printer error skips
    // them, cancels the job and reports the failure.
    try {
        StampaModuloRiBa(*lavoro, dati, OpzioniProgramma.RicevuteBancarie, OpzioniProgramma.CarattereNormaleModuli,
                         OpzioniProgramma.CarattereCompressoModuli, m_moneta, avvisi);
        avvisi::Mostra(avvisi);
    } catch (const ErroreStampante&) {
        lavoro->Annulla();
        modMessaggi::Messaggio(QStringLiteral("Impossibile stampare"));
    }
}
