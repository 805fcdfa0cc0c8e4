/*
 * Edits one node of the chart of accounts, whose code may be a mastro alone or have further parts
 * after points, as in "10.2.5". While the code is typed, the signal on txtCodice decides whether
 * kind and subdivision can be chosen and fetches those of the mastro from the database. Lega ties
 * the controls to PianoConti, with hand-made entries where two controls share one field, and
 * Carica then starts the base class. Controlla imposes the mastro's kind once more before the
 * checks. m_caricamento keeps these reactions quiet while a record is being loaded, and
 * m_mastroProposto remembers which mastro has already given its subdivision.
 */
#include "masterdata/frmEditPianoConti.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "accounting/modConti.h"
#include "core/Colonne.h"
#include "core/Contesto.h"
#include "core/StackParametri.h"
#include "core/modDatabase.h"
#include "core/modErroriCondivisione.h"
#include "core/modMessaggi.h"
#include "core/modOpzioni.h"
#include "core/modTastiera.h"
#include "core/ui/Avvisi.h"
#include "core/ui/Controlli.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modArchivi.h"
#include "masterdata/modPianoConti.h"
#include "core/ui/FiltroCasella.h"
#include "platform/Database.h"

REGISTRA_FINESTRA(frmEditPianoConti)

namespace {

const QString Nome = QStringLiteral("frmEditPianoConti");
const QString Guida = QStringLiteral("InsVarConto.htm");
const QString TitoloAggiunta = QStringLiteral("Aggiunta conti");
const QString TitoloModifica = QStringLiteral("Modifica conti");

}  // namespace

namespace {

int Azione()
{
    // The action is popped here, in an argument of the base constructor, so it is off the stack
    // before the body of the window's constructor starts.
    const int azione = FinestraRecordBase::AzioneDallaPila();
    if (azione == modArchivi::AzModificaEsterna)
        modMessaggi::ErroreInterno(QStringLiteral("Errore parametro"));
    return azione;
}

}  // namespace

frmEditPianoConti::frmEditPianoConti(QWidget* genitore) : FinestraRegistro(genitore, Nome, Azione(), Guida)
{
    setWindowTitle(QStringLiteral("Piano dei conti"));
    // The parent passed in matters: Qt makes radio buttons exclusive among those with the same
    // parent, so each group box keeps its own pair independent of the other.
    const auto opzione = [this](const char* nome, const QString& testo, QWidget* genitore) {
        auto* o = new QRadioButton(testo, genitore);
        o->setObjectName(QLatin1String(nome));
        return o;
    };
    txtCodice = NuovaCasella("txtCodice");
    txtDescr = NuovaCasella("txtDescr");
    chkClienti = NuovaSpunta("chkClienti", QStringLiteral("Clienti"));
    chkFornitori = NuovaSpunta("chkFornitori", QStringLiteral("Fornitori"));
    frTipoConto = new QGroupBox(QStringLiteral("Tipo di conto"), this);
    frTipoConto->setObjectName(QStringLiteral("frTipoConto"));
    optEconomico = opzione("optEconomico", QStringLiteral("Economico"), frTipoConto);
    optPatrimoniale = opzione("optPatrimoniale", QStringLiteral("Patrimoniale"), frTipoConto);
    frSuddivisione = new QGroupBox(QStringLiteral("Suddivisione"), this);
    frSuddivisione->setObjectName(QStringLiteral("frSuddivisione"));
    optAttivitaCosti = opzione("optAttivitaCosti", QStringLiteral("Attività/Costi"), frSuddivisione);
    optPassivitaRicavi = opzione("optPassivitaRicavi", QStringLiteral("Passività/Ricavi"), frSuddivisione);
    chkConsideraContoPerSitCont =
        NuovaSpunta("chkConsideraContoPerSitCont", QStringLiteral("Considera questo conto per stampa della situazione contabile"));
    cmdSaldoConto = Controlli::Pulsante(this, "cmdSaldoConto", QStringLiteral("Sal&do conto"));

    auto* tipo = new QVBoxLayout(frTipoConto);
    tipo->addWidget(optEconomico);
    tipo->addWidget(optPatrimoniale);
    auto* suddivisione = new QVBoxLayout(frSuddivisione);
    suddivisione->addWidget(optAttivitaCosti);
    suddivisione->addWidget(optPassivitaRicavi);
    auto* campi = new QFormLayout;
    campi->addRow(QStringLiteral("Codice"), txtCodice);
    campi->addRow(QStringLiteral("Descrizione"), txtDescr);
    auto* clifor = new QHBoxLayout;
    clifor->addWidget(chkClienti);
    clifor->addWidget(chkFornitori);
    clifor->addStretch();
    auto* riquadri = new QHBoxLayout;
    riquadri->addWidget(frTipoConto);
    riquadri->addWidget(frSuddivisione);
    Corpo()->addLayout(campi);
    Corpo()->addLayout(clifor);
    Corpo()->addLayout(riquadri);
    Corpo()->addWidget(chkConsideraContoPerSitCont);
    Corpo()->addWidget(cmdSaldoConto, 0, Qt::AlignLeft);

    // A new window shows "Patrimoniale" and "Attività/Costi"; clearing keeps the options.
    optPatrimoniale->setChecked(true);
    // Nuovo reads these options, so with this starting state a new record is given "SP" and "AC".
    optAttivitaCosti->setChecked(true);
    // Hidden when the option is off but bound all the same in Lega, so the field is still carried
    // through loading and saving.
    chkConsideraContoPerSitCont->setVisible(OpzioniProgramma.AbilitaFiltroContiPerSituazioneContabile);

    // The point is let through besides the digits because it separates the parts of the code.
    filtrocasella::Applica(txtCodice, [](char16_t tasto, modTastiera::StatoCasella&) {
        return tasto == u'.' ? tasto : modTastiera::SoloCifre(tasto);
    });
    // A mastro is being typed while the code holds no point: only a mastro chooses its kind.
    connect(txtCodice, &QLineEdit::textChanged, this, [this](const QString& testo) {
        // textChanged also fires when the program sets the text, not just on typing, which is why
        // the two calls after this one test m_caricamento. With "10" the groups are enabled; with
        // "10." they are already disabled.
        AbilitaTipo(!testo.contains(QLatin1Char('.')));
        MostraTipoDelMastro(testo);
        ProponiSuddivisione(testo);
    });
    // The two boxes exclude each other but may both be off, which radio buttons would not allow.
    // Clearing the other box emits toggled(false), which is ignored here, so the pair cannot chase
    // each other.
    connect(chkClienti, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            chkFornitori->setChecked(false);
    });
    connect(chkFornitori, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            chkClienti->setChecked(false);
    });
    connect(cmdSaldoConto, &QPushButton::clicked, this, [this] {
        setCursor(Qt::WaitCursor);
        // The balance is asked for the code and description now in the boxes, not for those held
        // in the record.
        avvisi::Notifica(modConti::SaldoConto(Contesto::Corrente(), txtCodice->text(), txtDescr->text()));
        unsetCursor();
    });
    // The bindings must exist before Carica, which works on them.
    Lega();
    Carica(TitoloAggiunta, TitoloModifica);
}

// Disabling a group box disables the buttons inside it but keeps their state, so the bindings
// still read the right kind and subdivision from a disabled group.
void frmEditPianoConti::AbilitaTipo(bool abilitato)
{
    frTipoConto->setEnabled(abilitato);
    frSuddivisione->setEnabled(abilitato);
}

void frmEditPianoConti::SvuotaSuddivisione()
{
    // Qt does not let the checked button of an exclusive group be unchecked, so exclusivity is
    // lifted for the moment of the change and then put back. Without this the option last checked
    // would stay on.
    for (QRadioButton* o : {optAttivitaCosti, optPassivitaRicavi}) {
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
}

void frmEditPianoConti::MostraTipoDelMastro(const QString& codice)
{
    // While loading, the kind comes from the record's own field. A code without a point is a
    // mastro, which has no other account to take its kind from.
    if (m_caricamento || !codice.contains(QLatin1Char('.')))
        return;
    // When no kind is found, for instance because the mastro does not exist, the option on screen
    // is left alone.
    if (const auto tipo = modPianoConti::TipoDelMastro(modDatabase::Db(), codice))
        (*tipo == QLatin1String("CE") ? optEconomico : optPatrimoniale)->setChecked(true);
}

void frmEditPianoConti::ProponiSuddivisione(const QString& codice)
{
    if (m_caricamento || !m_record.Aggiunta() || !codice.contains(QLatin1Char('.'))) {
        // Forgetting the mastro makes the proposal start afresh: after "10.1" is cut back to "10",
        // typing "10.2" proposes the subdivision of 10 again.
        m_mastroProposto = -1;
        return;
    }
    // Proposed when the mastro changes only: the option the user chose afterwards stays.
    const int mastro = codice.section(QLatin1Char('.'), 0, 0).toInt();
    // Going from "10.2" to "10.25" stays under mastro 10 and stops here, which also spares a query
    // at each key.
    if (mastro == m_mastroProposto)
        return;
    const std::optional<QString> suddivisione = modPianoConti::SuddivisioneDelMastro(modDatabase::Db(), codice);
    // The mastro is not remembered when nothing is found, so the next change of the code looks
    // again.
    if (!suddivisione)
        return;
    // Remembered before the option is set. Any subdivision other than "PR" is proposed as "AC".
    m_mastroProposto = mastro;
    (*suddivisione == u"PR" ? optPassivitaRicavi : optAttivitaCosti)->setChecked(true);
}

PianoConti frmEditPianoConti::Nuovo()
{
    // The subdivision can be empty here: both options are off after a row whose Tipo2 is neither
    // "AC" nor "PR" has been shown.
    PianoConti r;
    r.Tipo = optEconomico->isChecked() ? QStringLiteral("CE") : QStringLiteral("SP");
    r.Tipo2 = optAttivitaCosti->isChecked() ? QStringLiteral("AC") : optPassivitaRicavi->isChecked() ? QStringLiteral("PR") : QString();
    return r;
}

void frmEditPianoConti::Mostra()
{
    // The base shows the record first; the enabling and the balance button are settled afterwards,
    // on top of what it has done.
    FinestraRegistro::Mostra();
    if (m_record.Aggiunta()) {
        // While adding, the rule follows the text in the box, the same one that the textChanged
        // handler applies.
        AbilitaTipo(!txtCodice->text().contains(QLatin1Char('.')));
        cmdSaldoConto->hide();
        return;
    }
    // A negative part means that the code does not reach that level. So "10" leaves the kind open
    // to change, "10.2" locks it, and "10.2.5" locks it and shows the balance button as well.
    const DatiCodiceConto l = modConti::ScomponiCodiceConto(m_record.idConto);
    AbilitaTipo(l.Conto < 0);
    cmdSaldoConto->setVisible(l.Sottoconto >= 0);
}

Esiti frmEditPianoConti::Controlla(Domande& domande)
{
    // A conto or sottoconto takes the kind of its mastro, even when its conto is missing.
    if (const auto tipo = modPianoConti::TipoDelMastro(modDatabase::Db(), m_record.idConto)) {
        (*tipo == QLatin1String("CE") ? optEconomico : optPatrimoniale)->setChecked(true);
        AbilitaTipo(false);
        // Changing the option does not touch the record until the controls are read again, so the
        // field is set too. It happens before the base checks, which then judge the kind that will
        // be saved.
        m_record.Tipo = *tipo;
    }
    return FinestraRegistro::Controlla(domande);
}

// The binding of the controls to the account's fields.
void frmEditPianoConti::Lega()
{
    m_legami.Testo(txtCodice, &PianoConti::idConto);
    m_legami.Testo(txtDescr, &PianoConti::Descrizione);
    // Two boxes share one field, so a single entry, held by chkClienti, serves both. "C" and "F"
    // tick one box each; any other value loads with both off, and both off are read back as "A".
    m_legami.Aggiungi({chkClienti, m_legami.CampoDi(&PianoConti::ClienteFornitore),
                       [this](const PianoConti& r) {
                           chkClienti->setChecked(r.ClienteFornitore == QLatin1String("C"));
                           chkFornitori->setChecked(r.ClienteFornitore == QLatin1String("F"));
                       },
                       [this](PianoConti& r) -> std::optional<QString> {
                           r.ClienteFornitore = chkClienti->isChecked()     ? QStringLiteral("C")
                                                : chkFornitori->isChecked() ? QStringLiteral("F")
                                                                            : QStringLiteral("A");
                           return std::nullopt;
                       },
                       [this] {
                           chkClienti->setChecked(false);
                           chkFornitori->setChecked(false);
                       },
                       [this] { return QVariant(chkClienti->isChecked() ? 1 : chkFornitori->isChecked() ? 2 : 0); }});
    // Clearing keeps the kind and the subdivision as they are.
    m_legami.Aggiungi({frTipoConto, m_legami.CampoDi(&PianoConti::Tipo),
                       [this](const PianoConti& r) {
                           (r.Tipo == QLatin1String("CE") ? optEconomico : optPatrimoniale)->setChecked(true);
                       },
                       [this](PianoConti& r) -> std::optional<QString> {
                           r.Tipo = optEconomico->isChecked() ? QStringLiteral("CE") : QStringLiteral("SP");
                           return std::nullopt;
                       },
                       [] {}, [this] { return QVariant(optEconomico->isChecked()); }});
    m_legami.Aggiungi({frSuddivisione, m_legami.CampoDi(&PianoConti::Tipo2),
                       [this](const PianoConti& r) {
                           // Both options are cleared first, so that a row with neither "AC" nor
                           // "PR" does not inherit the choice of the row shown before it.
                           SvuotaSuddivisione();
                           if (r.Tipo2 == QLatin1String("AC"))
                               optAttivitaCosti->setChecked(true);
                           else if (r.Tipo2 == QLatin1String("PR"))
                               optPassivitaRicavi->setChecked(true);
                       },
                       [this](PianoConti& r) -> std::optional<QString> {
                           // With both options off the field is not written, so whatever the
                           // record already held in Tipo2 is kept.
                           if (optAttivitaCosti->isChecked())
                               r.Tipo2 = QStringLiteral("AC");
                           else if (optPassivitaRicavi->isChecked())
                               r.Tipo2 = QStringLiteral("PR");
                           return std::nullopt;
                       },
                       [] {},
                       [this] { return QVariant(optAttivitaCosti->isChecked() ? 1 : optPassivitaRicavi->isChecked() ? 2 : 0); }});
    // A ticked box leaves the account out of the filtered prints.
    m_legami.Spunta(chkConsideraContoPerSitCont, &PianoConti::IgnoraInSituazioneContabile);
    // Its state is part of ClienteFornitore.
    connect(chkFornitori, &QCheckBox::toggled, this, [this] {
        // The entry above is attached to chkClienti alone, so a change of this box is marked as an
        // edit by hand. Loading also toggles it, and that must not count as a change by the user.
        if (!m_caricamento)
            DatiModificati = true;
    });
}

int frmEditPianoConti::ErroreParticolare(const db::ErroreDb& e)
{
    // Each recognised error gets a message of its own and abandons the save; the rest go back to
    // the caller as not handled.
    const int numero = e.numero();
    if (numero == db::ErrChiaveDuplicata) {
        modMessaggi::Messaggio(modPianoConti::TestoCodiceDoppio());
        return modErroriCondivisione::Abbandonato;
    }
    // The code of an account that journal rows, templates or parties use cannot change.
    if (numero == db::ErrRiferimento) {
        modMessaggi::Messaggio(modPianoConti::TestoCodiceInUso());
        return modErroriCondivisione::Abbandonato;
    }
    return modErroriCondivisione::NonGestito;
}

void frmEditPianoConti::AllaChiusura()
{
    // The key is pushed as text because a code such as "10.2.5" is not a number. With the other
    // actions nothing is pushed, so no stray value stays on the stack.
    if (CurAz == modArchivi::AzAggiuntaEsterna)
        StackParametri::Push(UltimaChiave().isValid() ? UltimaChiave().toString() : QString());
}
