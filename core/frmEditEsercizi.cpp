/*
 * Edits one year of either kind, accounting or VAT, with a single record class. The kind taken
 * from the parameter stack decides the columns bound to the boxes, the titles and whether the F24
 * button appears. Loading and saving run in FinestraRegistro, which this class serves through its
 * overrides: they supply a new record, convert keys and turn refusals and database errors into
 * something the user can read.
 */
#include "core/frmEditEsercizi.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "core/Colonne.h"
#include "core/StackParametri.h"
#include "core/modEsercizi.h"
#include "core/modMessaggi.h"
#include "core/modTastiera.h"
#include "core/ui/FiltroCasella.h"
#include "core/ui/RegistroFinestre.h"
#include "platform/Database.h"

using namespace modMessaggi;

namespace {

// Opened by name through the window registry, so this file needs no header of that window; the
// same name serves the check, the error text and the opening.
const QString FinestraUtilizzi = QStringLiteral("frmUtilizziIVAF24");

}  // namespace

frmEditEsercizi::frmEditEsercizi(QWidget* genitore)
    : FinestraRegistro(genitore, QStringLiteral("frmEditEsercizi"), AzioneDallaPila(), QStringLiteral("InsVarEsercizi.htm"),
                       Nomi{"cmdOK", "cmdAnnulla", "cmdAiuto"})
{
    // The base initialiser has already popped the action, so the kind is now on top. The opener
    // must therefore push the kind first and the action after it.
    m_tipo = StackParametri::Pop().toString();
    modEsercizi::Tabella(m_tipo);  // any other kind is an internal error

    txtAnno = NuovaCasella("txtAnno");
    txtAnno->setMaxLength(9);  // any year code fits the 32-bit column
    filtrocasella::Applica(txtAnno, [](char16_t tasto, modTastiera::StatoCasella&) { return modTastiera::SoloCifre(tasto); });
    // Pasted text passes the key filter: other characters would save the code as 0.
    txtAnno->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txtAnno));
    txtDataIni = NuovaCasella("txtDataIni");
    txtDataFin = NuovaCasella("txtDataFin");
    auto* campi = new QFormLayout;
    campi->addRow(QStringLiteral("Codice"), txtAnno);
    campi->addRow(QStringLiteral("Data iniziale"), txtDataIni);
    campi->addRow(QStringLiteral("Data finale"), txtDataFin);
    Corpo()->addLayout(campi);
    cmdUtilizziF24 = NuovoPulsante("cmdUtilizziF24", QStringLiteral("&Utilizzi su F24"));
    connect(cmdUtilizziF24, &QPushButton::clicked, this, &frmEditEsercizi::cmdUtilizziF24_Click);
    // The F24 uses belong to a stored VAT year.
    cmdUtilizziF24->setVisible(m_tipo == u"I" && !Aggiunta());

    namespace CC = Colonne::EserciziContabili;
    namespace CI = Colonne::EserciziIVA;
    // The same three boxes and record members serve both kinds; only the column names differ.
    // Tabella() has already checked the kind, so whatever is not "C" is treated as VAT.
    const bool contabile = m_tipo == u"C";
    m_legami.Testo(txtAnno, &EsercizioFiscale::Anno, contabile ? CC::Anno : CI::Anno);
    m_legami.Testo(txtDataIni, &EsercizioFiscale::DataIni, contabile ? CC::DataIni : CI::DataIni);
    m_legami.Testo(txtDataFin, &EsercizioFiscale::DataFin, contabile ? CC::DataFin : CI::DataFin);
    const QString oggetto = m_tipo == u"C" ? QStringLiteral("esercizi contabili") : QStringLiteral("esercizi I.V.A.");
    // Comes last, once boxes and bindings exist. It also has to run here and not in the base
    // constructor, where virtual calls would not yet reach this class's overrides.
    Carica(QStringLiteral("Aggiunta ") + oggetto, QStringLiteral("Modifica ") + oggetto);
}

// A new record must carry the kind from the start, since the kind is half of its key.
EsercizioFiscale frmEditEsercizi::Nuovo()
{
    EsercizioFiscale r;
    r.tipo = m_tipo;
    return r;
}

void frmEditEsercizi::Mostra()
{
    FinestraRegistro::Mostra();
    // Worked out again at each display from the record itself, as it may have stopped being a new
    // one since the constructor set the button.
    cmdUtilizziF24->setVisible(m_tipo == u"I" && !m_record.Aggiunta());
}

// The list identifies a row by year alone, so the kind is added here: 2023 in a VAT window becomes
// {"I", 2023}. ChiaveElenco() does the reverse. An invalid variant means no key.
std::optional<frmEditEsercizi::Chiave> frmEditEsercizi::ChiaveDa(const QVariant& chiave) const
{
    if (!chiave.isValid())
        return std::nullopt;
    return Chiave{m_tipo, chiave.toInt()};
}

// An empty text means the write was not refused, and becomes nullopt.
std::optional<QString> frmEditEsercizi::Rifiuto(const Scritto& scritto) const
{
    if (scritto.rifiuto.isEmpty())
        return std::nullopt;
    return scritto.rifiuto;
}

// A duplicate code and a code still referred to elsewhere get their own message, and the cursor
// returns to the code box. Any other error is handed back as NonGestito, with no message and the
// focus untouched.
int frmEditEsercizi::ErroreParticolare(const db::ErroreDb& e)
{
    if (e.numero() == db::ErrChiaveDuplicata)
        Messaggio(EsercizioFiscale::TestoCodiceDoppio());
    else if (e.numero() == db::ErrRiferimento)
        Messaggio(EsercizioFiscale::TestoCodiceInUso());
    else
        return modErroriCondivisione::NonGestito;
    txtAnno->setFocus();
    return modErroriCondivisione::Abbandonato;
}

void frmEditEsercizi::cmdUtilizziF24_Click()
{
    // Checked before anything is pushed; otherwise three values would stay on the stack for the
    // next window to pop by mistake.
    if (!RegistroFinestre::Esiste(FinestraUtilizzi)) {
        modMessaggi::SegnalaErroreInterno(RegistroFinestre::TestoNonRegistrata(FinestraUtilizzi));
        return;
    }
    // The year as stored, whatever the boxes hold now.
    StackParametri::Push(m_record.DataIniLetta());
    StackParametri::Push(m_record.DataFinLetta());
    StackParametri::Push(m_record.AnnoLetto());
    // The stack returns the last value first: the opened window pops the year, then the final
    // date, then the initial one.
    RegistroFinestre::Apri(FinestraUtilizzi, this);
}
