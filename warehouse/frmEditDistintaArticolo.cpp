/*
 * Adds or changes one component of an article's bill, on top of the general record window. The
 * base class moves values between the boxes and the record through the bindings set in the
 * constructor, while this class supplies the parent code, which has no box. Cycles are handled in
 * two steps: ScriviRecord catches the exception and stores the code in m_ciclo, and Rifiuto turns
 * that code into the text of the refusal. A duplicate key gets its own message, and other database
 * errors are passed back as not handled.
 */
#include "warehouse/frmEditDistintaArticolo.h"

#include <QApplication>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Contesto.h"
#include "core/StackParametri.h"
#include "core/modDatabase.h"
#include "core/modErroriCondivisione.h"
#include "core/modMessaggi.h"
#include "core/modTastiera.h"
#include "core/ui/LimiteColonna.h"
#include "core/ui/CasellaRicerca.h"
#include "core/ui/Controlli.h"
#include "core/ui/FiltroCasella.h"
#include "core/ui/TestoMaiuscolo.h"
#include "core/ui/modFinestre.h"
#include "core/ui/modScelte.h"
#include "platform/Database.h"
#include "warehouse/frmBrDistintaArticolo.h"
#include "warehouse/modMagazzino.h"

namespace {

// Digits and "," only; "." becomes ",".
char16_t TastoQuantita(char16_t t, modTastiera::StatoCasella&)
{
    // Works on one key at a time: typing 1.5 gives 1,5. Characters below 32 are let through so
    // that control keys such as Backspace (8) keep working, and 0 drops the key.
    if (t == u'.')
        return u',';
    if (t < 32 || (t >= u'0' && t <= u'9') || t == u',')
        return t;
    return 0;
}

}  // namespace

// The base initialiser takes the action from the stack before the body pops the parent code. The
// caller must therefore push the parent code first and the action after it.
frmEditDistintaArticolo::frmEditDistintaArticolo(frmBrDistintaArticolo& elenco)
    : FinestraRecord(&elenco, QStringLiteral("frmEditDistintaArticolo"), AzioneDallaPila(), modDistinte::ComponenteDistinta())
{
    m_padre = StackParametri::Pop().toString();
    setWindowTitle(Aggiunta() ? QStringLiteral("Aggiunta componenti distinta") : QStringLiteral("Modifica componenti distinta"));
    modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("InsVarComponentiDistinta.htm"));

    const auto casella = [this](const char* nome) {
        auto* t = new QLineEdit(this);
        t->setObjectName(QLatin1String(nome));
        return t;
    };
    txtCodice = casella("txtCodice");
    txtCodice->setMaxLength(25);
    TestoMaiuscolo(txtCodice);
    Controlli::LarghezzaPer(txtCodice, QString(25, u'W'));
    lblDescrizione = new QLabel(this);
    lblDescrizione->setObjectName(QStringLiteral("lblDescrizione"));
    txtQuantita = casella("txtQuantita");
    txtQuantita->setMaxLength(30);
    filtrocasella::Applica(txtQuantita, TastoQuantita);
    txtSequenza = casella("txtSequenza");
    limitecolonna::Applica(txtSequenza, Colonne::DistinteMagazzino::Sequenza);
    TestoMaiuscolo(txtSequenza);
    Controlli::LarghezzaPer(txtSequenza, QString(txtSequenza->maxLength(), u'W'));

    auto* campi = new QFormLayout;
    campi->addRow(Controlli::Etichetta(this, QStringLiteral("Codice articolo"), txtCodice), txtCodice);
    campi->addRow(QString(), lblDescrizione);
    campi->addRow(Controlli::Etichetta(this, QStringLiteral("Quantità"), txtQuantita), txtQuantita);
    campi->addRow(Controlli::Etichetta(this, QStringLiteral("Sequenza"), txtSequenza), txtSequenza);
    auto* tutto = new QVBoxLayout(this);
    tutto->addLayout(campi);
    tutto->addLayout(RigaPulsanti());
    txtCodice->installEventFilter(this);
    txtQuantita->installEventFilter(this);
    CasellaRicerca::Imposta(txtCodice, [this] { return txtCodice_LostFocus(); });

    // The checks name the controls as their fields.
    using modDistinte::ComponenteDistinta;
    // Each binding ties a box to a member of the record and to a field name. That name has to
    // match the one used by the checks, or an error could not be led back to its box.
    m_legami.Testo(txtCodice, &ComponenteDistinta::CodFiglio, QStringLiteral("txtCodice"));
    m_legami.Testo(txtQuantita, &ComponenteDistinta::Quantita, QStringLiteral("txtQuantita"));
    m_legami.Testo(txtSequenza, &ComponenteDistinta::Sequenza, QStringLiteral("txtSequenza"));
    SeguiLegami();
    // Comes after the bindings, because clearing the window works on the boxes that are already
    // tied.
    Svuota();
    // A component's article never changes.
    txtCodice->setEnabled(Aggiunta());
}

// A new record starts with the parent already set, so a component being added belongs to this bill
// from the start.
modDistinte::ComponenteDistinta frmEditDistintaArticolo::Nuovo()
{
    modDistinte::ComponenteDistinta r;
    r.CodPadre = m_padre;
    return r;
}

// The description is not part of the component record, so it is read from the article table after
// the base has shown the bound fields. With no component code yet, the label is emptied without a
// query.
void frmEditDistintaArticolo::Mostra()
{
    FinestraRecord::Mostra();
    lblDescrizione->setText(m_record.CodFiglio.isEmpty() ? QString()
                                                         : modDatabase::Db()
                                                               .Valore(QStringLiteral("SELECT Descrizione FROM Magazzino WHERE Codice = ?"),
                                                                       {m_record.CodFiglio})
                                                               .toString());
}

bool frmEditDistintaArticolo::eventFilter(QObject* oggetto, QEvent* evento)
{
    // The lookup is skipped when the focus goes to the cancel button. On entering the quantity its
    // text is selected, so that typing replaces the old value.
    if (oggetto == txtCodice && modScelte::CasellaLasciata(evento) && QApplication::focusWidget() != cmdAbort)
        CasellaRicerca::Di(txtCodice)->Conferma();
    else if (oggetto == txtQuantita && evento->type() == QEvent::FocusIn)
        txtQuantita->selectAll();
    return FinestraRecord::eventFilter(oggetto, evento);
}

bool frmEditDistintaArticolo::txtCodice_LostFocus()
{
    // When changing a component the code is fixed, so there is nothing to look up; an empty box is
    // also accepted at this point.
    if (!Aggiunta() || txtCodice->text().isEmpty())
        return true;
    const modScelte::DatiArticolo d = modScelte::ScegliArticoloDaCodice(txtCodice->text(), QVariant(), false, 1);
    if (!d) {
        txtCodice->setFocus();
        return false;
    }
    // The code is written back because the article chosen may differ from the text typed, for
    // instance when only part of a code was entered.
    txtCodice->setText(d->Codice);
    lblDescrizione->setText(d->Descrizione);
    return true;
}

Esiti frmEditDistintaArticolo::Prendi()
{
    const Esiti e = FinestraRecord::Prendi();
    // Set again after the base has read the boxes, since no binding fills the parent code. The
    // record that goes on to be checked and written thus always names this bill.
    m_record.CodPadre = m_padre;
    return e;
}

frmEditDistintaArticolo::Scritto frmEditDistintaArticolo::ScriviRecord(modErroriCondivisione::Scrittura& s, Contesto& ctx)
{
    // A cycle left over from an earlier attempt would make Rifiuto refuse a later write that
    // succeeded.
    m_ciclo.clear();
    try {
        return FinestraRecord::ScriviRecord(s, ctx);
    } catch (const modMagazzino::DistintaCiclica& e) {
        // Another user made the bill cyclic since the checks ran.
        m_ciclo = e.Codice();
        return {};
    }
}

// Decides on m_ciclo alone and ignores the result passed in, so it is meaningful only after
// ScriviRecord has run. No value means no refusal.
std::optional<QString> frmEditDistintaArticolo::Rifiuto(const Scritto&) const
{
    if (m_ciclo.isEmpty())
        return std::nullopt;
    return modDistinte::TestoCiclo(m_padre, m_ciclo);
}

int frmEditDistintaArticolo::ErroreParticolare(const db::ErroreDb& e)
{
    // Only a duplicate key is dealt with here. Returning Abbandonato after the message ends the
    // attempt, while NonGestito leaves the error to the general handling.
    if (e.numero() != db::ErrChiaveDuplicata)
        return modErroriCondivisione::NonGestito;
    modMessaggi::Messaggio(QStringLiteral("Impossibile registrare: alcuni dati sarebbero duplicati"));
    return modErroriCondivisione::Abbandonato;
}
