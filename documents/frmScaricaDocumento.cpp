/*
 * Shows the unload dialog for one generic document and hands its rows to the movement code.
 * Scarica is the way in: it checks the right and asks about a repeated unload, then leaves the id
 * and the kind on the parameter stack, where the constructor takes them back. The constructor
 * reads only the document's header, to fill the captions and propose a number. The rows are read
 * when OK is pressed and go with the typed number and dates to the shared registration helper. The
 * window closes as accepted only if that helper reports success.
 */
#include "documents/frmScaricaDocumento.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Contesto.h"
#include "core/StackParametri.h"
#include "core/modDatabase.h"
#include "core/modDate.h"
#include "core/modLetture.h"
#include "core/modMessaggi.h"
#include "core/modUtenti.h"
#include "core/ui/Controlli.h"
#include "core/ui/DateGiornoUD.h"
#include "core/ui/Permessi.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modFinestre.h"
#include "documents/MovimentiDocumenti.h"
#include "documents/ui/MovimentiDocumentiUi.h"
#include "platform/Database.h"
#include "platform/ui/Modale.h"
#include "warehouse/modMagazzino.h"

REGISTRA_FINESTRA(frmScaricaDocumento)

frmScaricaDocumento::frmScaricaDocumento(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmScaricaDocumento"));
    // The stack gives back the last value first, so the kind comes off before the id. Scarica
    // pushes them the other way round, and the two orders have to change together.
    const QString tipo = StackParametri::Pop().toString();
    m_idDocumento = StackParametri::Pop().toInt();
    if (tipo != u"D1")
        modMessaggi::ErroreInterno(QStringLiteral("Errore parametri"));
    setWindowTitle(QStringLiteral("Scarica documento generico"));
    modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("ScaricaDocumentoGenerico.htm"));

    lblNumeroData = new QLabel(QStringLiteral("Numero xxx del xx/xx/xxxx"), this);
    lblNumeroData->setObjectName(QStringLiteral("lblNumeroData"));
    lblCliente = new QLabel(QStringLiteral("Cliente: XXXXXXXX"), this);
    lblCliente->setObjectName(QStringLiteral("lblCliente"));
    txtNDoc = new QLineEdit(this);
    txtNDoc->setObjectName(QStringLiteral("txtNDoc"));
    txtNDoc->setMaxLength(10);
    Controlli::LarghezzaPer(txtNDoc, QString(10, QLatin1Char('W')));
    txtDataDoc = new DateGiornoUD(this);
    txtDataDoc->setObjectName(QStringLiteral("txtDataDoc"));
    txtDataMov = new DateGiornoUD(this);
    txtDataMov->setObjectName(QStringLiteral("txtDataMov"));
    cmdOk = Controlli::Pulsante(this, "cmdOk", QStringLiteral("Scarica"));
    cmdOk->setDefault(true);
    cmdAbort = Controlli::Pulsante(this, "cmdAbort", QStringLiteral("Annulla"));
    cmdHelp = Controlli::Pulsante(this, "cmdHelp", QStringLiteral("&?"));

    auto* campi = new QGridLayout;
    campi->addWidget(lblNumeroData, 0, 0, 1, 2);
    campi->addWidget(lblCliente, 1, 0, 1, 2);
    campi->addWidget(Controlli::Etichetta(this, QStringLiteral("Numero documento"), txtNDoc), 2, 0);
    campi->addWidget(txtNDoc, 2, 1, Qt::AlignLeft);
    campi->addWidget(Controlli::Etichetta(this, QStringLiteral("Data documento"), txtDataDoc->txtData()), 3, 0);
    campi->addWidget(txtDataDoc, 3, 1, Qt::AlignLeft);
    campi->addWidget(Controlli::Etichetta(this, QStringLiteral("Data movimento"), txtDataMov->txtData()), 4, 0);
    campi->addWidget(txtDataMov, 4, 1, Qt::AlignLeft);
    campi->setRowStretch(5, 1);
    auto* principale = new QVBoxLayout(this);
    principale->addLayout(campi, 1);
    principale->addLayout(Controlli::RigaPulsanti({cmdOk, cmdAbort, cmdHelp}));

    // If no header is found, the placeholder captions and the empty number box stay as they were
    // set above.
    const QList<QVariantList> testata = modDatabase::Db().Righe(
        QStringLiteral("SELECT Numero, Data, IdClifor FROM TestataDocGen1 WHERE IdDocumento = ?"), {m_idDocumento});
    if (!testata.isEmpty()) {
        const QVariantList& t = testata.first();
        // Only the first ten characters are parsed, which drops a time part: "2024-03-15 00:00:00"
        // is read as 2024-03-15.
        const QString data = modDate::DataInTesto(QDate::fromString(t.at(1).toString().left(10), Qt::ISODate));
        lblNumeroData->setText(QStringLiteral("Numero ") + t.at(0).toString() + QStringLiteral(" del ") + data);
        lblCliente->setText(QStringLiteral("Cliente: ") + modLetture::NomeCliFor(Contesto::Corrente().Db(), t.at(2)));
        // The document's own number is only a proposal that the user can overwrite. The box holds
        // ten characters, so a longer number would be cut.
        txtNDoc->setText(t.at(0).toString());
    }
    // Both date boxes start from the working date. The document's own date appears only in the
    // caption.
    const QString lavoro = modDate::DataInTesto(modDate::DataLavoro(Contesto::Corrente()));
    txtDataMov->SetText(lavoro);
    txtDataDoc->SetText(lavoro);

    connect(cmdOk, &QPushButton::clicked, this, &frmScaricaDocumento::cmdOk_Click);
    connect(cmdAbort, &QPushButton::clicked, this, &QDialog::reject);
    txtNDoc->setFocus();
}

void frmScaricaDocumento::cmdOk_Click()
{
    const MovimentiDocumenti::DatiMovimento dati{txtNDoc->text(), txtDataDoc->Text(), txtDataMov->Text()};
    Contesto& ctx = Contesto::Corrente();
    // Read once, outside the unit: Retry moves the same rows.
    const VociDocumento righe = MovimentiDocumenti::RigheDaScaricare(ctx, m_idDocumento);
    // The lambda may run more than once, so it uses only values fixed before the call. It captures
    // locals by reference and must not be kept after Registra returns. A false result leaves the
    // window open with what was typed.
    if (MovimentiDocumentiUi::Registra(txtDataDoc, txtDataMov, dati, [&](modErroriCondivisione::Scrittura& s, Esiti& avvisi) {
            MovimentiDocumenti::ScaricaDocumentoGenerico(s, ctx, m_idDocumento, righe, dati, avvisi);
        }))
        accept();
}

// False means that the right was missing or the question was refused. True does not mean that
// anything was unloaded, because cancelling the window also ends here.
bool frmScaricaDocumento::Scarica(QWidget* genitore, qint32 idDocumento)
{
    Contesto& ctx = Contesto::Corrente();
    if (!permessi::VerificaPermesso(ctx, MovimentiDocumenti::AreaMovimenti, MovimentiDocumenti::AzioneAggiunta))
        return false;
    const QVariant scaricato = ctx.Db().Valore(QStringLiteral("SELECT Scaricato FROM TestataDocGen1 WHERE IdDocumento = ?"), {idDocumento});
    if (scaricato.toString() == u"S"
        && !modMessaggi::ChiediConfermaNo(QStringLiteral("Questo documento generico è già stato scaricato: sei sicuro di volerlo scaricare di nuovo?")))
        return false;
    // The pushes come after both checks, so a refusal leaves nothing on the stack. The constructor
    // must be the next to pop.
    StackParametri::Push(idDocumento);
    StackParametri::Push(QStringLiteral("D1"));
    frmScaricaDocumento finestra(genitore);
    Modale::Mostra(&finestra);
    return true;
}
