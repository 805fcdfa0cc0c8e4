/*
 * Builds the shared frame of a record editing dialog and routes its buttons and keys to the
 * modArchivi functions, which get the window itself as their argument. A derived window fills the
 * body layout in its constructor and then calls Carica, which either clears the controls for an
 * add or loads the record. Controls passed to Segui raise DatiModificati when they change.
 */
#include "core/ui/ModificaTabella.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/StackParametri.h"
#include "core/ui/Controlli.h"
#include "core/ui/modFinestre.h"

ModificaTabella::ModificaTabella(QWidget* genitore, const QString& nome, const QString& guida, const char* nomeAnnulla,
                                 const char* nomeAiuto)
    : QDialog(genitore)
{
    setObjectName(nome);
    AggiuntiRecords = false;
    // Popped before the derived constructor's body runs, so the opener must leave the action on
    // top of the stack.
    CurAz = StackParametri::Pop().toInt();

    cmdPrec = Controlli::Pulsante(this, "cmdPrec", QStringLiteral("&Prec."));
    cmdSucc = Controlli::Pulsante(this, "cmdSucc", QStringLiteral("&Succ."));
    cmdOK = Controlli::Pulsante(this, "cmdOK", QStringLiteral("OK"));
    cmdOK->setDefault(true);
    cmdAbort = Controlli::Pulsante(this, nomeAnnulla, QStringLiteral("Annulla"));
    cmdHelp = Controlli::Pulsante(this, nomeAiuto, QStringLiteral("&?"));

    m_pulsanti = new QHBoxLayout;
    m_pulsanti->addWidget(cmdPrec);
    m_pulsanti->addWidget(cmdSucc);
    m_pulsanti->addStretch();
    for (QPushButton* b : {cmdOK, cmdAbort, cmdHelp})
        m_pulsanti->addWidget(b);
    auto* tutto = new QVBoxLayout(this);
    m_corpo = new QVBoxLayout;
    tutto->addLayout(m_corpo);
    tutto->addLayout(m_pulsanti);

    connect(cmdPrec, &QPushButton::clicked, this, [this] { cmdPrec_Click(); });
    connect(cmdSucc, &QPushButton::clicked, this, [this] { cmdSucc_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdAbort, &QPushButton::clicked, this, &ModificaTabella::cmdAbort_Click);
    modFinestre::ImpostaArgomentoGuida(this, guida);
}

void ModificaTabella::Carica(const QString& titoloAggiunta, const QString& titoloModifica)
{
    if (Aggiunta()) {
        setWindowTitle(titoloAggiunta);
        cmdPrec->hide();
        cmdSucc->hide();
        SvuotaControls();
        // Clearing followed controls fires their change signals and raises the flag, so it is
        // lowered only afterwards; otherwise an untouched add would count as changed.
        DatiModificati = false;
    } else {
        setWindowTitle(titoloModifica);
        DaRecordAControls();
    }
}

void ModificaTabella::cmdOK_Click() { modArchivi::ConfermaRecord(*this, PrimoControllo(), AltreIstruzioni()); }

void ModificaTabella::Segui(QLineEdit* casella)
{
    // textChanged also fires on setText from code, unlike textEdited, so filling the box raises
    // the flag too.
    connect(casella, &QLineEdit::textChanged, this, [this] { DatiModificati = true; });
}

void ModificaTabella::Segui(QAbstractButton* pulsante)
{
    connect(pulsante, &QAbstractButton::toggled, this, [this] { DatiModificati = true; });
}

QLineEdit* ModificaTabella::NuovaCasella(const char* nome)
{
    auto* t = new QLineEdit(this);
    t->setObjectName(QLatin1String(nome));
    Segui(t);
    return t;
}

QCheckBox* ModificaTabella::NuovaSpunta(const char* nome, const QString& testo)
{
    auto* c = new QCheckBox(testo, this);
    c->setObjectName(QLatin1String(nome));
    Segui(c);
    return c;
}

QPushButton* ModificaTabella::NuovoPulsante(const char* nome, const QString& testo)
{
    QPushButton* b = Controlli::Pulsante(this, nome, testo);
    // OK's position is looked up at each call, so buttons keep their creation order: the first
    // goes in at index 3, after the stretch, and pushes OK to 4, where the next one goes.
    m_pulsanti->insertWidget(m_pulsanti->indexOf(cmdOK), b);
    return b;
}

void ModificaTabella::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A show event comes again after a hide; later ones must not move the focus.
    if (m_mostrata)
        return;
    m_mostrata = true;
    // What the user types first goes to a field, whichever boxes this action locks.
    if (QWidget* campo = Controlli::PrimoCampo(this))
        campo->setFocus(Qt::OtherFocusReason);
}

void ModificaTabella::keyPressEvent(QKeyEvent* e)
{
    if (!modArchivi::TastiPagina(*this, e))
        QDialog::keyPressEvent(e);
}

void ModificaTabella::done(int risultato)
{
    if (!m_chiusa) {
        // Set before the hook, so a nested done() cannot run it twice. The hook precedes
        // QDialog::done, so its result is ready when exec() returns.
        m_chiusa = true;
        AllaChiusura();
    }
    QDialog::done(risultato);
}
