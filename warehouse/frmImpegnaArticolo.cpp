/*
 * Shows one article's code, description, stock and committed quantity, and lets the user commit a
 * further quantity of it. The constructor takes the code from StackParametri, reads the article
 * row and fills read-only boxes, so the quantity is the one value typed here. The OK handler then
 * runs its gates in order: a code must be present, the text must validate, the user must hold the
 * permission, and only then does a write unit call modDistinte. The dialog closes as accepted only
 * when that write reports success.
 */
#include "warehouse/frmImpegnaArticolo.h"

#include <QLabel>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Contesto.h"
#include "core/modDatabase.h"
#include "core/modErroriCondivisione.h"
#include "core/modImporti.h"
#include "core/modMessaggi.h"
#include "core/modOpzioni.h"
#include "core/modTesto.h"
#include "core/modUtenti.h"
#include "core/ui/Controlli.h"
#include "core/ui/FiltroCasella.h"
#include "core/ui/Permessi.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modFinestre.h"
#include "platform/Database.h"
#include "core/StackParametri.h"
#include "platform/DecimaleDb.h"
#include "warehouse/modDistinte.h"
#include "warehouse/modMagazzino.h"

REGISTRA_FINESTRA(frmImpegnaArticolo)

namespace {

// Builds a display-only box. NoFocus goes with read-only so that Tab and clicks pass over it and
// the keyboard stays with the quantity and the buttons.
QLineEdit* Mostrato(QWidget* genitore, const char* nome)
{
    auto* c = new QLineEdit(genitore);
    c->setObjectName(QString::fromLatin1(nome));
    c->setReadOnly(true);
    c->setFocusPolicy(Qt::NoFocus);
    return c;
}

// Turns a database quantity into display text. The decimal count applies only while
// QuantitaConDecimali is on: with NumeroDecimaliQuantita at 3 it passes 3, and with the switch off
// it passes 0 whatever that number is.
QString Quantita(const QVariant& v)
{
    const int decimali = OpzioniProgramma.QuantitaConDecimali ? OpzioniProgramma.NumeroDecimaliQuantita : 0;
    // A damaged stored text is shown as it is: nothing throws from a cell.
    const auto n = decimale::LeggiDb(v);
    return n ? modTesto::FormattaDecimale(*n, decimali) : v.toString();
}

}  // namespace

frmImpegnaArticolo::frmImpegnaArticolo(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmImpegnaArticolo"));
    setWindowTitle(QStringLiteral("Impegna articolo"));
    modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("ImpegnaArticolo.htm"));
    // The article the opener pushed (the browse's current one).
    m_codice = StackParametri::Pop().toString();

    txtCodice = Mostrato(this, "txtCodice");
    txtDescrizione = Mostrato(this, "txtDescrizione");
    Controlli::LarghezzaPer(txtCodice, QString(16, u'W'));
    Controlli::LarghezzaPer(txtDescrizione, QString(40, u'W'));
    txtGiacenza = Mostrato(this, "txtGiacenza");
    txtImpegnata = Mostrato(this, "txtImpegnata");
    txtQuantita = new QLineEdit(this);
    txtQuantita->setObjectName(QStringLiteral("txtQuantita"));
    txtQuantita->setMaxLength(30);
    // The filter acts while typing; cmdOK_Click still validates the whole text before using it.
    filtrocasella::Applica(txtQuantita, modImporti::FiltroQuantita(Contesto::Corrente()));
    cmdOK = Controlli::Pulsante(this, "cmdOK", QStringLiteral("OK"));
    cmdOK->setDefault(true);
    cmdAbort = Controlli::Pulsante(this, "cmdAbort", QStringLiteral("Annulla"));
    cmdHelp = Controlli::Pulsante(this, "cmdHelp", QStringLiteral("&?"));

    auto* campi = new QFormLayout;
    campi->addRow(Controlli::Etichetta(this, QStringLiteral("Codice articolo"), txtCodice), txtCodice);
    campi->addRow(Controlli::Etichetta(this, QStringLiteral("Descrizione"), txtDescrizione), txtDescrizione);
    campi->addRow(Controlli::Etichetta(this, QStringLiteral("Giacenza"), txtGiacenza), txtGiacenza);
    campi->addRow(Controlli::Etichetta(this, QStringLiteral("Quantità impegnata"), txtImpegnata), txtImpegnata);
    campi->addRow(Controlli::Etichetta(this, QStringLiteral("Quantità da impegnare"), txtQuantita), txtQuantita);
    auto* principale = new QVBoxLayout(this);
    principale->addLayout(campi);
    principale->addLayout(Controlli::RigaPulsanti({cmdOK, cmdAbort, cmdHelp}));

    // The code is a bound parameter, so quotes or other special characters in it cannot alter the
    // statement. The column order matters, since the boxes are filled by position 0 to 3; with no
    // row they stay blank.
    const QList<QVariantList> r = modDatabase::Db().Righe(
        QStringLiteral("SELECT Codice, Descrizione, Giacenza, QImpegnata FROM Magazzino WHERE Codice = ?"), {m_codice});
    if (!r.isEmpty()) {
        txtCodice->setText(r.first().at(0).toString());
        txtDescrizione->setText(r.first().at(1).toString());
        txtGiacenza->setText(Quantita(r.first().at(2)));
        txtImpegnata->setText(Quantita(r.first().at(3)));
    }

    connect(cmdOK, &QPushButton::clicked, this, &frmImpegnaArticolo::cmdOK_Click);
    connect(cmdAbort, &QPushButton::clicked, this, &QDialog::reject);
    modFinestre::CaricaForm(this, false);
    txtQuantita->setFocus();
}

// Each early return except the one for an empty code leaves the dialog open with the typed
// quantity intact, so the user can correct it and press OK again.
void frmImpegnaArticolo::cmdOK_Click()
{
    // An empty article list has no current article: nothing to commit.
    if (m_codice.isEmpty()) {
        reject();
        return;
    }
    // Validation comes before the permission check and the write; its messages, possibly several,
    // are joined one per line into a single box.
    const Esiti e = modDistinte::ValidaImpegno(txtQuantita->text());
    if (!e.Valido()) {
        modMessaggi::Messaggio(e.Messaggi().join(u'\n'));
        txtQuantita->setFocus();
        return;
    }
    // Committing changes the article register.
    if (!permessi::VerificaPermesso(Contesto::Corrente(), modDistinte::AreaArticoli, 3))
        return;
    // Declared outside the try because it is read after it. It stays false unless EseguiScrittura
    // returns true.
    bool ok = false;
    try {
        // The raw text goes to ImpegnaArticolo, the same text ValidaImpegno has just accepted. A
        // DistintaCiclica exception leaves through EseguiScrittura and is caught below, where its
        // own message is shown; other exception types are not handled here.
        ok = modErroriCondivisione::EseguiScrittura(modDatabase::Db(), [&](modErroriCondivisione::Scrittura& s) {
            modDistinte::ImpegnaArticolo(s, Contesto::Corrente(), m_codice, txtQuantita->text());
        });
    } catch (const modMagazzino::DistintaCiclica& c) {
        modMessaggi::Messaggio(c.Messaggio());
        return;
    }
    if (ok)
        accept();
}
