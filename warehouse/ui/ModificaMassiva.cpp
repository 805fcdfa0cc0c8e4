/*
 * Shared ground of the bulk change windows: their frame, their boxes and the path from OK to the
 * database. A window adds its fields to the body, then calls Completa, and on OK hands its
 * operation to EseguiConNotifiche. That takes the codes from the article browse, which must be the
 * window's parent, asks for confirmation, writes, and refreshes the browse. The supplier box keeps
 * the id found for the name typed.
 */
#include "warehouse/ui/ModificaMassiva.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFormLayout>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/modDatabase.h"
#include "core/modErroriCondivisione.h"
#include "core/modMessaggi.h"
#include "core/modTastiera.h"
#include "core/ui/Clessidra.h"
#include "core/ui/Controlli.h"
#include "core/ui/FiltroCasella.h"
#include "core/ui/TestoMaiuscolo.h"
#include "core/ui/modFinestre.h"
#include "core/ui/modScelte.h"
#include "warehouse/frmBrMagazz.h"
#include "warehouse/modModificheMassive.h"

namespace ModificaMassiva {

// The box is the parent, so the filter lives as long as the box does.
CasellaFornitore::CasellaFornitore(QLineEdit* casella, QPushButton* annulla, Chooser scegli)
    : QObject(casella), m_casella(casella), m_annulla(annulla), m_scegli(scegli)
{
    casella->installEventFilter(this);
}

// An empty box gives -1 at once, even if the id of an earlier choice is still held because the
// focus has not left the box yet.
qint64 CasellaFornitore::Id() const { return m_casella->text().trimmed().isEmpty() ? -1 : m_id; }

// Remembers the text on entry and checks it on exit. Going to the Cancel button skips the check,
// or a wrong name would keep the user from leaving. The event is passed on, since the box needs it
// too.
bool CasellaFornitore::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (evento->type() == QEvent::FocusIn)
        m_testoIngresso = m_casella->text();
    else if (evento->type() == QEvent::FocusOut && QApplication::focusWidget() != m_annulla)
        Verifica();
    return QObject::eventFilter(oggetto, evento);
}

// Turns the text into a supplier id. Returns false only if nothing was chosen, and then the focus
// goes back to the box. An empty text is valid and means no supplier.
bool CasellaFornitore::Verifica()
{
    const QString testo = m_casella->text();
    if (testo.trimmed().isEmpty()) {
        m_id = -1;
        return true;
    }
    // No new search for a text already resolved. The failure flag is needed because returning to
    // the box records the wrong text as the entry text, and it would then pass as unchanged.
    if (testo == m_testoIngresso && !m_fallito && m_id >= 0)
        return true;
    m_testoIngresso = testo;
    const modScelte::CliForScelto f = m_scegli(testo, true);
    if (!f) {
        m_fallito = true;
        m_casella->setFocus();
        return false;
    }
    m_fallito = false;
    m_id = f->idCliFor;
    m_casella->setText(f->nomeAbituale);
    // Read back from the box and not from the result, because the box may cut the name to its
    // maximum length.
    m_testoIngresso = m_casella->text();
    return true;
}

// The codes of the browse the window was opened from; with any other parent the list is empty.
QStringList Codici(QWidget* finestra)
{
    auto* elenco = qobject_cast<frmBrMagazz*>(finestra->parentWidget());
    return elenco ? elenco->CodiciElenco() : QStringList();
}

// Asks with No as the default, then writes under the hourglass, which lasts until the return. The
// browse is refreshed only after a completed write.
Esito Esegui(QWidget* finestra, const QString& domanda, const std::function<void(modErroriCondivisione::Scrittura&)>& operazione)
{
    if (!modMessaggi::ChiediConfermaNo(domanda))
        return Esito::NonConfermata;
    Clessidra c(finestra);
    if (!modErroriCondivisione::EseguiScrittura(modDatabase::Db(), operazione))
        return Esito::Abbandonata;
    if (auto* elenco = qobject_cast<frmBrMagazz*>(finestra->parentWidget()))
        elenco->Aggiorna();
    return Esito::Fatta;
}

// The length counts the separator: 2 whole digits and 1 decimal make 4 characters, as in 99,9. The
// filter holds copies of the numbers because it outlives this call.
QLineEdit* CasellaNumero(QWidget* genitore, const char* nome, int interi, int decimali)
{
    auto* c = new QLineEdit(genitore);
    c->setObjectName(QLatin1String(nome));
    const int lunghezza = interi + 1 + decimali;
    c->setMaxLength(lunghezza);
    filtrocasella::Applica(c, [lunghezza, decimali](char16_t t, modTastiera::StatoCasella& s) {
        return modTastiera::NDecKeyPress(t, s, lunghezza, decimali);
    });
    Controlli::LarghezzaPer(c, QString(lunghezza, u'9'));
    return c;
}

Finestra::Finestra(QWidget* genitore, const QString& nome, const QString& titolo, const QString& guida) : QDialog(genitore)
{
    setObjectName(nome);
    setWindowTitle(titolo);
    modFinestre::ImpostaArgomentoGuida(this, guida);
    cmdOk = Controlli::Pulsante(this, "cmdOk", QStringLiteral("OK"));
    cmdOk->setDefault(true);
    cmdAbort = Controlli::Pulsante(this, "cmdAbort", QStringLiteral("Annulla"));
    cmdHelp = Controlli::Pulsante(this, "cmdHelp", QStringLiteral("&?"));
    m_corpo = new QVBoxLayout(this);
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdAbort, &QPushButton::clicked, this, &QDialog::reject);
}

// To be called last, once the fields are in the body: the warnings and buttons go below them, and
// the minimum height is measured on the whole content.
void Finestra::Completa()
{
    // The title whole in the title bar (its icon and buttons beside it), and the warnings in
    // lines of a readable length, set apart from the fields.
    setMinimumWidth(qMax(minimumWidth(), qMax(fontMetrics().horizontalAdvance(windowTitle()) + 160,
                                              fontMetrics().averageCharWidth() * 60)));
    m_corpo->addSpacing(fontMetrics().height() / 2);
    AggiungiAvvertenze(this, m_corpo);
    m_corpo->addLayout(Controlli::RigaPulsanti({cmdOk, cmdAbort, cmdHelp}));
    // The wrapped warnings must not squeeze the choices above them: the layout's minimum knows
    // nothing of the lines a wrapped label needs at the width it really gets.
    m_corpo->setSizeConstraint(QLayout::SetMinimumSize);
    setMinimumHeight(m_corpo->totalHeightForWidth(qMax(minimumWidth(), m_corpo->totalSizeHint().width())));
    modFinestre::CaricaForm(this, false);
}

// Returns false only when the user did not confirm. A completed write notifies and closes the
// window; an abandoned one notifies and leaves it open with the values typed.
bool Finestra::EseguiConNotifiche(const QString& inizio, const QString& ultima, const Operazione& operazione, const QString& fatto,
                                  const QString& nonFatto)
{
    // Taken once, so the number in the question and the articles changed come from the same list.
    const QStringList codici = Codici(this);
    switch (Esegui(this, modModificheMassive::TestoConferma(inizio, codici.size(), ultima),
                   [&](modErroriCondivisione::Scrittura& s) { operazione(s, codici); })) {
    case Esito::NonConfermata: return false;
    case Esito::Fatta:
        modMessaggi::Notifica(fatto);
        accept();
        break;
    case Esito::Abbandonata: modMessaggi::Notifica(nonFatto); break;
    }
    return true;
}

QLineEdit* CasellaFornitoreTesto(QWidget* genitore)
{
    auto* c = new QLineEdit(genitore);
    c->setObjectName(QStringLiteral("txtFornitore"));
    c->setMaxLength(25);
    TestoMaiuscolo(c);
    Controlli::LarghezzaPer(c, QString(25, u'W'));
    return c;
}

// Adds three rows named txtSc1 to txtSc3, each taking up to 99,9, and fills the array in the same
// order.
void CampiSconti(QWidget* genitore, QFormLayout* campi, std::array<QLineEdit*, 3>& caselle)
{
    for (int n = 0; n < 3; ++n) {
        const QByteArray nome = "txtSc" + QByteArray::number(n + 1);
        caselle[n] = CasellaNumero(genitore, nome.constData(), 2, 1);
        campi->addRow(Controlli::Etichetta(genitore, QStringLiteral("Sconto %1").arg(n + 1), caselle[n]), caselle[n]);
    }
}

std::array<decimale::Numero, 3> Sconti(const std::array<QLineEdit*, 3>& caselle)
{
    std::array<decimale::Numero, 3> s{};
    for (int n = 0; n < 3; ++n)
        s[n] = modModificheMassive::ValoreCasella(caselle[n]->text());
    return s;
}

// Spaces count as empty, but a typed 0 does not.
bool Vuoti(const std::array<QLineEdit*, 3>& caselle)
{
    for (const QLineEdit* c : caselle)
        if (!c->text().trimmed().isEmpty())
            return false;
    return true;
}

void AggiungiAvvertenze(QWidget* finestra, QBoxLayout* colonna)
{
    for (const QString& testo : {modModificheMassive::TestoAvvertenzaRete(), modModificheMassive::TestoAvvertenzaGuida()}) {
        auto* l = new QLabel(testo, finestra);
        l->setWordWrap(true);
        // Two paragraphs, not one.
        l->setContentsMargins(0, 0, 0, l->fontMetrics().height() / 2);
        colonna->addWidget(l);
    }
}

}  // namespace ModificaMassiva
