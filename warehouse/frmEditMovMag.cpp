/*
 * Edits one stock journal row at a time for the browse that opens it. Mostra loads a row into
 * m_mov and the boxes, user edits raise m_modificati, and Salva builds a changed copy, validates
 * it, writes it and reloads the row. OK and the two step buttons must get past ConfermaCaselle and
 * then Salva before they close the window or move on. The party is held as an id in m_mov rather
 * than as text, so the lookup on the party box has to settle it before Salva copies m_mov.
 */
#include "warehouse/frmEditMovMag.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Contesto.h"
#include "core/modDatabase.h"
#include "core/modErroriCondivisione.h"
#include "core/modImporti.h"
#include "core/modLetture.h"
#include "core/modMessaggi.h"
#include "core/modOpzioni.h"
#include "core/modTastiera.h"
#include "core/modTesto.h"
#include "core/ui/CasellaRicerca.h"
#include "core/ui/Controlli.h"
#include "core/ui/DateGiornoUD.h"
#include "core/ui/FiltroCasella.h"
#include "core/ui/TestoMaiuscolo.h"
#include "core/ui/modFinestre.h"
#include "core/ui/modScelte.h"
#include "warehouse/frmBrMovMag.h"
#include "warehouse/modValoriMagazzino.h"
#include "warehouse/ui/CaselleMagazzino.h"

namespace {

using CaselleMagazzino::Casella;

using Numero = decimale::Numero;
using modValoriMagazzino::Decimale;

}  // namespace

frmEditMovMag::frmEditMovMag(frmBrMovMag& elenco) : QDialog(&elenco), m_elenco(elenco)
{
    setObjectName(QStringLiteral("frmEditMovMag"));
    setWindowTitle(QStringLiteral("Modifica movimenti di magazzino"));
    modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("ModificaMovimentiMagazzino.htm"));

    txtCodice = Casella(this, "txtCodice", Colonne::GiornaleMagazzino::Codice);
    txtDescr = Casella(this, "txtDescr", Colonne::Magazzino::Descrizione);
    // Article code and description identify the row and are for display only. NoFocus keeps them
    // out of the tab chain as well as out of reach of a click.
    for (QLineEdit* c : {txtCodice, txtDescr}) {
        c->setReadOnly(true);
        c->setFocusPolicy(Qt::NoFocus);
    }
    Controlli::LarghezzaPer(txtDescr, QString(40, u'W'));
    txtQMov = Casella(this, "txtQMov", 6);
    filtrocasella::Applica(txtQMov, modImporti::FiltroQuantita(Contesto::Corrente()));
    // The object names are functional: Salva finds the box to focus by the name that validation
    // reports, so renaming one breaks that jump.
    txtDataMov = new DateGiornoUD(this);
    txtDataMov->setObjectName(QStringLiteral("txtDataMov"));
    txtNDoc = Casella(this, "txtNDoc", Colonne::GiornaleMagazzino::NDocumento);
    txtDataDoc = new DateGiornoUD(this);
    txtDataDoc->setObjectName(QStringLiteral("txtDataDoc"));
    txtCliFor = Casella(this, "txtCliFor", 30);
    TestoMaiuscolo(txtCliFor);
    // The apostrophe cannot be typed in a party's name here.
    filtrocasella::Applica(txtCliFor, [](char16_t t, modTastiera::StatoCasella&) { return t == u'\'' ? char16_t(0) : t; });
    // The caption starts empty because it depends on the row: Mostra sets it to customer or
    // supplier.
    lblCliFor = Controlli::Etichetta(this, QString(), txtCliFor);
    lblCliFor->setObjectName(QStringLiteral("lblCliFor"));
    txtPrezzo = Casella(this, "txtPrezzo", 13);
    const QString moneta = OpzioniProgramma.MonetaDefault;
    filtrocasella::Applica(txtPrezzo, modImporti::FiltroPrezzo(Contesto::Corrente(), moneta));

    cmdPrec = Controlli::Pulsante(this, "cmdPrec", QStringLiteral("&Prec."));
    cmdSucc = Controlli::Pulsante(this, "cmdSucc", QStringLiteral("&Succ."));
    cmdOK = Controlli::Pulsante(this, "cmdOK", QStringLiteral("OK"));
    cmdAbort = Controlli::Pulsante(this, "cmdAbort", QStringLiteral("Annulla"));
    cmdHelp = Controlli::Pulsante(this, "cmdHelp", QStringLiteral("&?"));
    cmdOK->setDefault(true);

    auto* g = new QGridLayout;
    int r = 0;
    g->addWidget(Controlli::Etichetta(this, QStringLiteral("Codice articolo"), txtCodice), r, 0);
    g->addWidget(txtCodice, r++, 1);
    g->addWidget(Controlli::Etichetta(this, QStringLiteral("Descrizione"), txtDescr), r, 0);
    g->addWidget(txtDescr, r++, 1);
    g->addWidget(Controlli::Etichetta(this, QStringLiteral("Quantità movimentata"), txtQMov), r, 0);
    g->addWidget(txtQMov, r++, 1, Qt::AlignLeft);
    g->addWidget(Controlli::Etichetta(this, QStringLiteral("Data movimento"), txtDataMov->txtData()), r, 0);
    g->addWidget(txtDataMov, r++, 1, Qt::AlignLeft);
    g->addWidget(Controlli::Etichetta(this, QStringLiteral("Numero documento"), txtNDoc), r, 0);
    g->addWidget(txtNDoc, r++, 1, Qt::AlignLeft);
    g->addWidget(Controlli::Etichetta(this, QStringLiteral("Data documento"), txtDataDoc->txtData()), r, 0);
    g->addWidget(txtDataDoc, r++, 1, Qt::AlignLeft);
    g->addWidget(lblCliFor, r, 0);
    g->addWidget(txtCliFor, r++, 1);
    g->addWidget(Controlli::Etichetta(this, QStringLiteral("Prezzo"), txtPrezzo), r, 0);
    g->addWidget(txtPrezzo, r++, 1, Qt::AlignLeft);
    auto* principale = new QVBoxLayout(this);
    principale->addLayout(g);
    principale->addLayout(Controlli::RigaPulsanti({cmdPrec, cmdSucc, cmdOK, cmdAbort, cmdHelp}));

    connect(cmdOK, &QPushButton::clicked, this, &frmEditMovMag::cmdOK_Click);
    connect(cmdPrec, &QPushButton::clicked, this, &frmEditMovMag::cmdPrec_Click);
    connect(cmdSucc, &QPushButton::clicked, this, &frmEditMovMag::cmdSucc_Click);
    connect(cmdAbort, &QPushButton::clicked, this, &QDialog::reject);
    // Changes made while Mostra fills the boxes are not edits by the user. For the line edits,
    // textEdited already ignores setText; the m_mostrando test covers the Change signal of the
    // date boxes.
    auto cambiato = [this] {
        if (!m_mostrando)
            m_modificati = true;
    };
    for (QLineEdit* c : {txtQMov, txtNDoc, txtCliFor, txtPrezzo})
        connect(c, &QLineEdit::textEdited, this, cambiato);
    connect(txtDataMov, &DateGiornoUD::Change, this, cambiato);
    connect(txtDataDoc, &DateGiornoUD::Change, this, cambiato);
    // The search box gets the lookup as a callback, and its bool result tells whether the party
    // was settled.
    CasellaRicerca::Imposta(txtCliFor, [this] { return txtCliFor_LostFocus(); });
    txtCliFor->installEventFilter(this);
    txtPrezzo->installEventFilter(this);
    txtQMov->installEventFilter(this);

    // The date boxes are composite widgets, so the chain must name their inner line edit, not the
    // outer widget.
    setTabOrder(txtQMov, txtDataMov->txtData());
    setTabOrder(txtDataMov->txtData(), txtNDoc);
    setTabOrder(txtNDoc, txtDataDoc->txtData());
    setTabOrder(txtDataDoc->txtData(), txtCliFor);
    setTabOrder(txtCliFor, txtPrezzo);
    setTabOrder(txtPrezzo, cmdPrec);
    setTabOrder(cmdPrec, cmdSucc);
    setTabOrder(cmdSucc, cmdOK);

    // With no current row in the browse the boxes simply stay empty.
    if (const auto id = elenco.IdCorrente())
        Mostra(*id);
    modFinestre::CaricaForm(this, false);
    txtQMov->setFocus();
}

// Loads row id and makes it the current one. If the row can't be read it returns before touching
// anything, so the previous row and its modified flag stay as they were.
void frmEditMovMag::Mostra(qint32 id)
{
    const auto m = modGiornaleMagazzino::MovimentoGiornale::Leggi(Contesto::Corrente(), id);
    if (!m)
        return;
    m_mov = *m;
    m_mostrando = true;
    txtCodice->setText(m_mov.Codice);
    txtDescr->setText(modLetture::DescrizioneArticolo(Contesto::Corrente().Db(), m_mov.Codice));
    txtQMov->setText(m_mov.Quantita);
    txtDataMov->SetText(m_mov.DataMovimento);
    txtNDoc->setText(m_mov.NDocumento);
    txtDataDoc->SetText(m_mov.DataDocumento);
    lblCliFor->setText(m_mov.scarico ? QStringLiteral("Cliente") : QStringLiteral("Fornitore"));
    // An id of -1 means no party and gives an empty box. Only a positive id is also registered as
    // the box's taken choice.
    txtCliFor->setText(m_mov.IdClifor == -1 ? QString() : modLetture::NomeCliFor(Contesto::Corrente().Db(), m_mov.IdClifor));
    if (m_mov.IdClifor > 0)
        modScelte::SceltaPresa(txtCliFor, m_mov.IdClifor);
    txtPrezzo->setText(modTesto::FormattaPrezzo(Contesto::Corrente(), Decimale(m_mov.Prezzo), OpzioniProgramma.MonetaDefault));
    m_mostrando = false;
    m_modificati = false;
}

// Reacts to focus changes on the three watched boxes: the party lookup runs on leaving, the price
// is reformatted on leaving, and the quantity is selected on entering. The reformatting uses
// setText, which does not emit textEdited, so leaving the price box does not by itself mark the
// row as modified.
bool frmEditMovMag::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (oggetto == txtCliFor) {
        // Moving to cmdAbort skips the lookup, so the user can cancel without first settling a
        // half-typed party name.
        if (modScelte::CasellaLasciata(evento) && QApplication::focusWidget() != cmdAbort)
            CasellaRicerca::Di(txtCliFor)->Conferma();
    } else if (oggetto == txtPrezzo && evento->type() == QEvent::FocusOut && !txtPrezzo->text().isEmpty()) {
        txtPrezzo->setText(modTesto::FormattaPrezzo(Contesto::Corrente(), Decimale(txtPrezzo->text()), OpzioniProgramma.MonetaDefault));
    } else if (oggetto == txtQMov && evento->type() == QEvent::FocusIn) {
        txtQMov->selectAll();
    }
    // The event goes on to the base class rather than being consumed, so the box still does its
    // own focus handling.
    return QDialog::eventFilter(oggetto, evento);
}

// Turns the party text into an id in m_mov. With 12 held and 15 chosen, m_mov takes 15 and the row
// counts as modified; with nothing chosen, m_mov drops to -1 and the result is false unless the
// box is blank.
bool frmEditMovMag::txtCliFor_LostFocus()
{
    if (txtCliFor->text().isEmpty()) {
        m_mov.IdClifor = -1;
        return true;
    }
    const qint32 prima = m_mov.IdClifor;
    std::optional<qint32> id;
    if (prima > 0)
        id = prima;
    // The kind follows the direction of the movement: customers for an unload, suppliers
    // otherwise. id goes in as the party held so far and is read back as the outcome.
    modScelte::CliForLasciato(txtCliFor, id, m_mov.scarico ? QStringLiteral("C") : QStringLiteral("F"), true);
    m_mov.IdClifor = id.value_or(-1);
    // A choice made through the lookup may replace the party without any typing, so the flag can't
    // be left to textEdited alone.
    if (id && *id != prima)
        m_modificati = true;
    return id || txtCliFor->text().trimmed().isEmpty();
}

bool frmEditMovMag::Salva()
{
    // An unchanged row counts as saved, which lets OK and stepping pass without a write.
    if (!m_modificati)
        return true;
    // Works on a copy, so a failed validation or write leaves m_mov as loaded and the user's text
    // still in the boxes.
    modGiornaleMagazzino::MovimentoGiornale m = m_mov;
    m.Quantita = txtQMov->text();
    m.DataMovimento = txtDataMov->Text();
    m.NDocumento = txtNDoc->text();
    m.DataDocumento = txtDataDoc->Text();
    m.Prezzo = txtPrezzo->text();
    // An empty box overrides whatever party id m_mov still holds.
    if (txtCliFor->text().isEmpty())
        m.IdClifor = -1;
    DomandeUtente domande;
    const Esiti e = m.Valida(Contesto::Corrente(), domande);
    if (!e.Valido()) {
        for (const QString& t : e.Messaggi())
            modMessaggi::Messaggio(t);
        if (QWidget* w = findChild<QWidget*>(e.CampoFuoco())) {
            // A date box passes the focus to its inner line edit.
            if (auto* d = qobject_cast<DateGiornoUD*>(w))
                d->txtData()->setFocus();
            else
                w->setFocus();
        }
        return false;
    }
    if (!modErroriCondivisione::EseguiScrittura(modDatabase::Db(),
                                                [&](modErroriCondivisione::Scrittura& s) { m.Scrivi(s, Contesto::Corrente()); }))
        return false;
    // The browse is told first, then the row is read again, so the boxes show what was stored and
    // m_modificati is cleared.
    m_elenco.RigaCambiata(m.idGiornaleMagazzino);
    Mostra(m.idGiornaleMagazzino);
    return true;
}

void frmEditMovMag::cmdOK_Click()
{
    if (ConfermaCaselle(this) && Salva())
        accept();
}

// Saves the current row, then moves the browse by passo, -1 back or 1 forward. If the save fails
// or the browse can't move, the window stays on the same row.
void frmEditMovMag::Sposta(int passo)
{
    if (!ConfermaCaselle(this) || !Salva())
        return;
    if (m_elenco.Sposta(passo))
        if (const auto id = m_elenco.IdCorrente())
            Mostra(*id);
}

void frmEditMovMag::keyPressEvent(QKeyEvent* e)
{
    // Page Up and Page Down act like the two step buttons, but only without modifiers; other
    // combinations keep the dialog's normal handling.
    if (e->modifiers() == Qt::NoModifier && (e->key() == Qt::Key_PageUp || e->key() == Qt::Key_PageDown)) {
        Sposta(e->key() == Qt::Key_PageUp ? -1 : 1);
        return;
    }
    QDialog::keyPressEvent(e);
}
