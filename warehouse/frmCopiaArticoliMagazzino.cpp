/*
 * Asks for two article codes and copies the article under the first to a new one under the second.
 * The constructor builds the window and fills the first box from the parameter stack. OK then
 * checks the user's rights, validates the two codes and makes the copy inside one shared write.
 * When the caller handed over its rows, they are read again and moved to the new article before
 * the window closes. A refused right or a failed check leaves the window open with the typed codes
 * in place.
 */
#include "warehouse/frmCopiaArticoliMagazzino.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Contesto.h"
#include "core/StackParametri.h"
#include "core/modDatabase.h"
#include "core/modErroriCondivisione.h"
#include "core/modMessaggi.h"
#include "core/modUtenti.h"
#include "core/ui/LimiteColonna.h"
#include "core/ui/Clessidra.h"
#include "core/ui/Controlli.h"
#include "core/ui/Permessi.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/TestoMaiuscolo.h"
#include "core/ui/modFinestre.h"
#include "platform/Recordset.h"
#include "warehouse/modCopiaArticoli.h"

namespace {

// The rights area of the article register, and its add action.
constexpr int AreaMagazzino = 3;
constexpr int AzioneAggiungi = 2;

}  // namespace

// rsElenco may be null, in which case no list is refreshed. Otherwise only the pointer is kept and
// nothing here frees it, so the rows must outlive the window.
frmCopiaArticoliMagazzino::frmCopiaArticoliMagazzino(QWidget* genitore, db::Recordset* rsElenco)
    : QDialog(genitore), m_rsElenco(rsElenco)
{
    setObjectName(QStringLiteral("frmCopiaArticoliMagazzino"));
    setWindowTitle(QStringLiteral("Duplica articolo di magazzino"));
    modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("DuplicaArticoloMagazzino.htm"));

    const auto casella = [this](const char* nome) {
        auto* t = new QLineEdit(this);
        t->setObjectName(QLatin1String(nome));
        // Both boxes take their length limit from the code column itself, so a typed code cannot
        // be longer than that column allows.
        limitecolonna::Applica(t, Colonne::Magazzino::Codice);
        TestoMaiuscolo(t);
        return t;
    };
    txtCodVecchio = casella("txtCodVecchio");
    txtCodNuovo = casella("txtCodNuovo");
    const auto pulsante = [this](const char* nome, const QString& testo) { return Controlli::Pulsante(this, nome, testo); };
    cmdOk = pulsante("cmdOk", QStringLiteral("OK"));
    cmdAbort = pulsante("cmdAbort", QStringLiteral("Annulla"));
    Command1 = pulsante("Command1", QStringLiteral("&?"));
    cmdOk->setDefault(true);
    connect(cmdOk, &QPushButton::clicked, this, &frmCopiaArticoliMagazzino::cmdOk_Click);
    connect(cmdAbort, &QPushButton::clicked, this, &QDialog::reject);

    auto* v = new QVBoxLayout(this);
    v->addWidget(Controlli::Etichetta(this, QStringLiteral("Codice dell'articolo da copiare"), txtCodVecchio));
    v->addWidget(txtCodVecchio);
    v->addWidget(Controlli::Etichetta(this, QStringLiteral("Codice del nuovo articolo da creare"), txtCodNuovo));
    v->addWidget(txtCodNuovo);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(cmdOk);
    pulsanti->addWidget(cmdAbort);
    pulsanti->addWidget(Command1);
    v->addLayout(pulsanti);
    resize(380, sizeHint().height());

    // Opened with no article (an empty list): the box stays empty and OK says so.
    if (StackParametri::Numero() > 0)
        txtCodVecchio->setText(StackParametri::Pop().toString().trimmed());
}

void frmCopiaArticoliMagazzino::cmdOk_Click()
{
    if (!permessi::VerificaPermesso(Contesto::Corrente(), AreaMagazzino, AzioneAggiungi))
        return;
    const QString vecchio = txtCodVecchio->text().trimmed();
    const QString nuovo = txtCodNuovo->text().trimmed();
    // The trimmed strings are the ones checked and also the ones copied. Reading the boxes again
    // further down could write a code that was never checked.
    const Esiti e = modCopiaArticoli::ValidaCopia(Contesto::Corrente(), vecchio, nuovo);
    if (!e.Valido()) {
        modMessaggi::Messaggio(e.Messaggi().join(u'\r'));
        (e.CampoFuoco() == u"txtCodNuovo" ? txtCodNuovo : txtCodVecchio)->setFocus();
        return;
    }
    {
        Clessidra c(this);
        // CopiaArticolo takes the new code first and the old one second, the reverse of
        // ValidaCopia above. Both are plain strings, so the compiler would not notice a swap.
        modErroriCondivisione::EseguiScrittura(modDatabase::Db(), [&](modErroriCondivisione::Scrittura& s) {
            modCopiaArticoli::CopiaArticolo(s, nuovo, vecchio);
        });
        if (m_rsElenco) {
            // The rows were read before the copy, so the new code can be found only after reading
            // them again. If the search still misses it, the list goes to its first row.
            m_rsElenco->Requery();
            if (!m_rsElenco->Cerca({QStringLiteral("Codice")}, {nuovo}))
                m_rsElenco->MoveFirst();
        }
    }
    accept();
}

REGISTRA_FINESTRA(frmCopiaArticoliMagazzino)
