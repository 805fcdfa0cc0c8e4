/*
 * Records stock loads or unloads one after another from a single window, the mode being fixed when
 * it opens. Leaving the party or code box looks the text up; an article found fills the read-only
 * boxes and sets m_articoloValido, which typing another code clears. For a load, leaving the list
 * price or a discount works out the net cost again. OK gathers the boxes into one CaricoScarico,
 * validates it, remembers the document data and writes the movement, then empties only the article
 * part. m_idCliFor holds the party as text, with -1 for none.
 */
#include "warehouse/frmCarScar.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/Contesto.h"
#include "core/StackParametri.h"
#include "core/modDatabase.h"
#include "core/modDate.h"
#include "core/modImporti.h"
#include "core/modLetture.h"
#include "core/modMessaggi.h"
#include "core/modNumeriDocumento.h"
#include "core/modOpzioni.h"
#include "core/modTastiera.h"
#include "core/modTesto.h"
#include "core/ui/CasellaRicerca.h"
#include "core/ui/Controlli.h"
#include "core/ui/DateGiornoUD.h"
#include "core/ui/FiltroCasella.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/TestoMaiuscolo.h"
#include "core/ui/modFinestre.h"
#include "core/ui/modScelte.h"
#include "warehouse/modValoriMagazzino.h"
#include "warehouse/ui/CaselleMagazzino.h"

REGISTRA_FINESTRA(frmCarScar)

namespace {

using CaselleMagazzino::Casella;

// Boxes the user can neither type in nor reach with Tab or the mouse: they change only when an
// article is shown or cleared.
template <class Lunghezza>
QLineEdit* SolaLettura(QWidget* genitore, const char* nome, const Lunghezza& lunghezza)
{
    QLineEdit* c = Casella(genitore, nome, lunghezza);
    c->setReadOnly(true);
    c->setFocusPolicy(Qt::NoFocus);
    return c;
}

using Numero = decimale::Numero;
using modValoriMagazzino::Decimale;

// The chooser's numbers as the boxes show them.
QString TestoQuantita(const QString& testo) { return modValoriMagazzino::Testo(Decimale(testo)); }

// Prices here are in the default currency, whatever the party.
QString Prezzo(const Numero& v) { return modTesto::FormattaPrezzo(Contesto::Corrente(), v, OpzioniProgramma.MonetaDefault); }

QString DataLavoroTesto() { return modDate::DataInTesto(modDate::DataLavoro(Contesto::Corrente())); }

}  // namespace

frmCarScar::frmCarScar(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmCarScar"));
    // The stack gives back the last value first: the caller pushes the mode, C or S, and then the
    // article code. Both must be popped even when the code is not used later.
    const QString codice = StackParametri::Pop().toString().trimmed();
    const QString modo = StackParametri::Pop().toString();
    if (modo != u"C" && modo != u"S")
        modMessaggi::ErroreInterno(QStringLiteral("Errore parametro"));
    m_carico = modo == u"C";
    modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("CaricoScaricoMagazzino.htm"));

    txtCliFor = Casella(this, "txtCliFor", 30);
    lblCliFor = Controlli::Etichetta(this, QString(), txtCliFor);
    lblCliFor->setObjectName(QStringLiteral("lblCliFor"));
    txtCodice = Casella(this, "txtCodice", Colonne::Magazzino::Codice);
    chkCodBarre = new QCheckBox(QStringLiteral("Cerca codice a &barre"), this);
    chkCodBarre->setObjectName(QStringLiteral("chkCodBarre"));
    chkCodPForn = new QCheckBox(QStringLiteral("Cerca codice presso &fornitore"), this);
    chkCodPForn->setObjectName(QStringLiteral("chkCodPForn"));
    chkDescrizione = new QCheckBox(QStringLiteral("Cerca &descrizione"), this);
    chkDescrizione->setObjectName(QStringLiteral("chkDescrizione"));

    txtCodArt = SolaLettura(this, "txtCodArt", Colonne::Magazzino::Codice);
    txtDescr = SolaLettura(this, "txtDescr", Colonne::Magazzino::Descrizione);
    txtUM = SolaLettura(this, "txtUM", 30);
    txtGiacenza = SolaLettura(this, "txtGiacenza", 30);
    Controlli::LarghezzaPer(txtCodArt, QString(16, u'W'));
    Controlli::LarghezzaPer(txtDescr, QString(40, u'W'));
    auto* articolo = new QGroupBox(QStringLiteral("Dati articolo"), this);
    articolo->setObjectName(QStringLiteral("fraArticolo"));
    auto* la = new QGridLayout(articolo);
    la->addWidget(Controlli::Etichetta(this, QStringLiteral("Codice"), txtCodArt), 0, 0);
    la->addWidget(txtCodArt, 0, 1);
    la->addWidget(Controlli::Etichetta(this, QStringLiteral("U.M."), txtUM), 0, 2);
    la->addWidget(txtUM, 0, 3);
    la->addWidget(Controlli::Etichetta(this, QStringLiteral("Descrizione"), txtDescr), 1, 0);
    la->addWidget(txtDescr, 1, 1);
    la->addWidget(Controlli::Etichetta(this, QStringLiteral("Giacenza"), txtGiacenza), 1, 2);
    la->addWidget(txtGiacenza, 1, 3);

    txtQMov = Casella(this, "txtQMov", 30);
    filtrocasella::Applica(txtQMov, modImporti::FiltroQuantita(Contesto::Corrente()));
    txtNDoc = Casella(this, "txtNDoc", Colonne::GiornaleMagazzino::NDocumento);
    txtDataMov = new DateGiornoUD(this);
    txtDataMov->setObjectName(QStringLiteral("txtDataMov"));
    txtDataDoc = new DateGiornoUD(this);
    txtDataDoc->setObjectName(QStringLiteral("txtDataDoc"));

    const QString moneta = OpzioniProgramma.MonetaDefault;
    txtPrezzo = Casella(this, "txtPrezzo", 30);
    txtPrNetto = Casella(this, "txtPrNetto", 13);
    for (QLineEdit* c : {txtPrezzo, txtPrNetto})
        filtrocasella::Applica(c, modImporti::FiltroPrezzo(Contesto::Corrente(), moneta));
    txtSc1 = Casella(this, "txtSc1", 4);
    txtSc2 = Casella(this, "txtSc2", 4);
    txtSc3 = Casella(this, "txtSc3", 4);
    for (QLineEdit* c : {txtSc1, txtSc2, txtSc3}) {
        // A discount box holds four characters, so 99,9 is the sample its width is measured on.
        filtrocasella::Applica(c, [](char16_t t, modTastiera::StatoCasella& s) { return modTastiera::NDecKeyPress(t, s, 4, 1); });
        Controlli::LarghezzaPer(c, QStringLiteral("99,9"));
    }
    lblUltimoCarico = new QLabel(this);
    lblUltimoCarico->setObjectName(QStringLiteral("lblUltimoCarico"));
    chkAggiornaPrezziMagazzino = new QCheckBox(QStringLiteral("Aggiorna costi e prezzi in magazzino"), this);
    chkAggiornaPrezziMagazzino->setObjectName(QStringLiteral("chkAggiornaPrezziMagazzino"));

    cmdOk = Controlli::Pulsante(this, "cmdOk", QString());
    cmdAbort = Controlli::Pulsante(this, "cmdAbort", QStringLiteral("Annulla"));
    cmdCaricaOrdine = Controlli::Pulsante(this, "cmdCaricaOrdine", QStringLiteral("Carica &ordine"));
    Command1 = Controlli::Pulsante(this, "Command1", QStringLiteral("&?"));
    // Only there to take the Enter a barcode reader sends after the code.
    cmdCR = new QPushButton(QStringLiteral("Cattura CR"), this);
    cmdCR->setObjectName(QStringLiteral("cmdCR"));
    cmdCR->setFocusPolicy(Qt::NoFocus);
    // Zero size rather than hidden: a dialog passes Enter to its default button only while that
    // button is visible.
    cmdCR->setFixedSize(0, 0);

    auto* g = new QGridLayout;
    // `r` is the current grid row; the last item placed on a row advances it.
    int r = 0;
    g->addWidget(lblCliFor, r, 0);
    g->addWidget(txtCliFor, r++, 1, 1, 3);
    g->addWidget(Controlli::Etichetta(this, QStringLiteral("Articolo"), txtCodice), r, 0);
    g->addWidget(txtCodice, r++, 1, 1, 3);
    auto* ricerca = new QHBoxLayout;
    ricerca->addWidget(chkCodBarre);
    ricerca->addWidget(chkCodPForn);
    ricerca->addWidget(chkDescrizione);
    ricerca->addStretch();
    g->addLayout(ricerca, r++, 0, 1, 4);
    g->addWidget(articolo, r++, 0, 1, 4);
    g->addWidget(Controlli::Etichetta(this, QStringLiteral("Quantità movimentata"), txtQMov), r, 0);
    g->addWidget(txtQMov, r, 1);
    g->addWidget(Controlli::Etichetta(this, QStringLiteral("Numero documento"), txtNDoc), r, 2);
    g->addWidget(txtNDoc, r++, 3);
    g->addWidget(Controlli::Etichetta(this, QStringLiteral("Data movimento"), txtDataMov->txtData()), r, 0);
    g->addWidget(txtDataMov, r, 1);
    g->addWidget(Controlli::Etichetta(this, QStringLiteral("Data documento"), txtDataDoc->txtData()), r, 2);
    g->addWidget(txtDataDoc, r++, 3);
    auto* lblPrezzo = Controlli::Etichetta(this, QStringLiteral("Costo listino"), txtPrezzo);
    auto* lblSconti = Controlli::Etichetta(this, QStringLiteral("Sconti:"), txtSc1);
    auto* lblPerc = new QLabel(QStringLiteral("%"), this);
    auto* lblNetto = Controlli::Etichetta(this, QStringLiteral("Costo netto"), txtPrNetto);
    g->addWidget(lblPrezzo, r, 0);
    g->addWidget(txtPrezzo, r, 1);
    auto* sconti = new QHBoxLayout;
    sconti->addWidget(lblSconti);
    sconti->addWidget(txtSc1);
    sconti->addWidget(txtSc2);
    sconti->addWidget(txtSc3);
    sconti->addWidget(lblPerc);
    sconti->addStretch();
    g->addLayout(sconti, r++, 2, 1, 2);
    g->addWidget(lblNetto, r, 0);
    g->addWidget(txtPrNetto, r, 1);
    g->addWidget(lblUltimoCarico, r++, 2, 1, 2);
    g->addWidget(chkAggiornaPrezziMagazzino, r++, 0, 1, 4);
    auto* principale = new QVBoxLayout(this);
    principale->addLayout(g);
    auto* pulsanti = Controlli::RigaPulsanti({cmdOk, cmdAbort, cmdCaricaOrdine, Command1});
    pulsanti->addWidget(cmdCR);
    principale->addLayout(pulsanti);

    // One window serves both directions. The labels and the title follow the mode, and the option
    // to update prices is proposed only for a load.
    if (m_carico) {
        setWindowTitle(QStringLiteral("Carico magazzino"));
        lblCliFor->setText(QStringLiteral("Fornitore"));
        cmdOk->setText(QStringLiteral("&Carica"));
        chkAggiornaPrezziMagazzino->setChecked(OpzioniProgramma.AggiornaPrezziMagazzinoDuranteCarico);
    } else {
        setWindowTitle(QStringLiteral("Scarico magazzino"));
        lblCliFor->setText(QStringLiteral("Cliente"));
        cmdOk->setText(QStringLiteral("&Scarica"));
        // The boxes of an unload are hidden, not missing, so code that runs in both modes can
        // still touch them; CalcPrNetto and Valori test m_carico before using the prices.
        for (QWidget* w : std::initializer_list<QWidget*>{txtPrezzo, txtSc1, txtSc2, txtSc3, txtPrNetto, lblPrezzo, lblSconti,
                                                          lblPerc, lblNetto, chkAggiornaPrezziMagazzino, lblUltimoCarico,
                                                          chkCodPForn, cmdCaricaOrdine})
            w->hide();
    }
    cmdOk->setDefault(true);

    // With true the call reads the values remembered from the previous movement; cmdOk_Click calls
    // it with false to store them. Ripristina turns them into the fields of this mode, with the
    // work date as a basis.
    modNumeriDocumento::ValoriCondivisi ricordati;
    modNumeriDocumento::SalvaRipristinaValori(ricordati, true);
    modCaricoScarico::CaricoScarico v;
    v.carico = m_carico;
    v.Ripristina(ricordati, DataLavoroTesto());
    m_idCliFor = v.IdCliFor;
    txtCliFor->setText(v.NomeCliFor);
    // A remembered party with a real id is registered as a choice already taken for the box; -1
    // and an empty id are not.
    if (m_idCliFor.toInt() > 0)
        modScelte::SceltaPresa(txtCliFor, m_idCliFor.toInt());
    txtNDoc->setText(v.NDocumento);
    txtDataMov->SetText(v.DataMovimento);
    txtDataDoc->SetText(v.DataDocumento);
    chkCodPForn->setChecked(v.CodPForn);
    // With criterion 3 the window starts on the barcode search and the code passed by the caller
    // is not put in the box. The other two ticks are cleared by hand because the handler that
    // keeps them exclusive is connected only further down.
    if (OpzioniProgramma.CriterioRicercaMagazzino == 3) {
        chkCodBarre->setChecked(true);
        chkCodPForn->setChecked(false);
        chkDescrizione->setChecked(false);
    } else {
        chkCodBarre->setChecked(false);
        txtCodice->setText(codice);
    }
    TestoMaiuscolo(txtCliFor);
    TestoMaiuscolo(txtCodice);
    // Must come after the party is restored, since the article is read with the link of
    // m_idCliFor.
    if (!txtCodice->text().isEmpty())
        PrendiArticoloPassato();

    // The three searches exclude each other, but all may be off: the text is then looked up as an
    // article code.
    for (QCheckBox* c : {chkCodBarre, chkCodPForn, chkDescrizione})
        connect(c, &QCheckBox::toggled, this, [this, c](bool spuntata) {
            if (spuntata)
                Spunta(c);
        });
    // `clicked` comes from the user and not from setChecked, so the value set by the constructor
    // does not count as a change of the option.
    connect(chkAggiornaPrezziMagazzino, &QCheckBox::clicked, this, [this] { m_opzioneCambiata = true; });
    connect(cmdOk, &QPushButton::clicked, this, &frmCarScar::cmdOk_Click);
    connect(cmdCR, &QPushButton::clicked, this, &frmCarScar::cmdCR_Click);
    connect(cmdAbort, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdCaricaOrdine, &QPushButton::clicked, this, &frmCarScar::cmdCaricaOrdine_Click);
    // The quantity box is left out on purpose of the filter's rule: any price or discount box in
    // this list that loses the focus recalculates the net cost.
    for (QLineEdit* c : {txtCliFor, txtCodice, txtPrezzo, txtSc1, txtSc2, txtSc3, txtPrNetto})
        c->installEventFilter(this);
    // The lookups return true when the box may be left as it is, empty included, and false when
    // its text has not led to a choice.
    CasellaRicerca::Imposta(txtCliFor, [this] { return txtCliFor_LostFocus(); });
    CasellaRicerca::Imposta(txtCodice, [this] { return txtCodice_LostFocus(); });
    // A code typed is not the article shown until it is looked up.
    connect(txtCodice, &QLineEdit::textEdited, this, [this] { m_articoloValido = false; });

    setTabOrder(txtCliFor, txtCodice);
    setTabOrder(txtCodice, chkCodBarre);
    setTabOrder(chkCodBarre, chkCodPForn);
    setTabOrder(chkCodPForn, chkDescrizione);
    setTabOrder(chkDescrizione, txtQMov);
    setTabOrder(txtQMov, txtNDoc);
    setTabOrder(txtNDoc, txtDataMov->txtData());
    setTabOrder(txtDataMov->txtData(), txtDataDoc->txtData());
    // In an unload the price boxes named from here on are hidden, and Tab passes over them to
    // reach OK.
    setTabOrder(txtDataDoc->txtData(), txtPrezzo);
    setTabOrder(txtPrezzo, txtSc1);
    setTabOrder(txtSc1, txtSc2);
    setTabOrder(txtSc2, txtSc3);
    setTabOrder(txtSc3, txtPrNetto);
    setTabOrder(txtPrNetto, chkAggiornaPrezziMagazzino);
    setTabOrder(chkAggiornaPrezziMagazzino, cmdOk);
    modFinestre::CaricaForm(this, false);
    txtCliFor->setFocus();
}

// Clearing a tick raises `toggled` with false, which the handler ignores, so the calls do not
// chase each other.
void frmCarScar::Spunta(QCheckBox* scelta)
{
    for (QCheckBox* c : {chkCodBarre, chkCodPForn, chkDescrizione})
        if (c != scelta)
            c->setChecked(false);
}

// True when the focus is moving to Cancel or to the order button. It is asked while a box loses
// the focus, when focusWidget() already gives the widget that receives it. Without it, cancelling
// with half a code typed would start a search first.
bool frmCarScar::InUscita() const
{
    const QWidget* f = QApplication::focusWidget();
    return f == cmdAbort || f == cmdCaricaOrdine;
}

// Selects the text of a box on entry and does the lookups and the net cost on exit. The event
// always goes on to the base class, so the boxes keep their normal behaviour.
bool frmCarScar::eventFilter(QObject* oggetto, QEvent* evento)
{
    const auto tipo = evento->type();
    if (oggetto == txtCliFor) {
        if (tipo == QEvent::FocusIn) {
            txtCliFor->selectAll();
        } else if (modScelte::CasellaLasciata(evento) && !InUscita()) {
            CasellaRicerca::Di(txtCliFor)->Conferma();
        }
    } else if (oggetto == txtCodice) {
        if (tipo == QEvent::FocusIn) {
            txtCodice->selectAll();
            // A barcode reader sends Enter after the code: while the box has the focus that Enter
            // must reach cmdCR, not OK. txtCodice_LostFocus gives the default back to OK.
            if (chkCodBarre->isChecked())
                cmdCR->setDefault(true);
        } else if (tipo == QEvent::FocusOut && !InUscita()) {
            txtCodice_LostFocus();
        }
    } else if (tipo == QEvent::FocusIn) {
        if (auto* c = qobject_cast<QLineEdit*>(oggetto))
            c->selectAll();
    } else if (tipo == QEvent::FocusOut) {
        // The net box is only formatted again, so a net cost typed over the calculated one is
        // kept. It lasts until the list price or a discount box loses the focus, even unchanged,
        // because that recalculates it.
        if (oggetto == txtPrNetto)
            txtPrNetto->setText(Prezzo(Decimale(txtPrNetto->text())));
        else
            CalcPrNetto();
    }
    return QDialog::eventFilter(oggetto, evento);
}

bool frmCarScar::txtCliFor_LostFocus()
{
    // Read before m_idCliFor is reset below: emptying a box that had a party moves on to the
    // article, while one that was already empty leaves the focus where it is.
    const bool conCliFor = m_idCliFor.toInt() > 0;
    if (txtCliFor->text().isEmpty()) {
        m_idCliFor = QStringLiteral("-1");
        if (conCliFor)
            txtCodice->setFocus();
        return true;
    }
    // `id` goes in as the party held so far and comes out as the one chosen, or nothing. The
    // letter limits the choice: F for the supplier of a load, C for the customer of an unload.
    std::optional<qint32> id = conCliFor ? std::optional<qint32>(m_idCliFor.toInt()) : std::nullopt;
    modScelte::CliForLasciato(txtCliFor, id, m_carico ? QStringLiteral("F") : QStringLiteral("C"), true);
    m_idCliFor = id ? QString::number(*id) : QStringLiteral("-1");
    // A box left blank after the choice is accepted as no party; a text without a party is not.
    return id || txtCliFor->text().trimmed().isEmpty();
}

bool frmCarScar::txtCodice_LostFocus()
{
    // Supplier codes have a meaning only together with a supplier, so the search is refused and
    // the focus goes to the party.
    if (chkCodPForn->isChecked() && txtCliFor->text().isEmpty()) {
        modMessaggi::Messaggio(QStringLiteral("Impossibile utilizzare il codice presso fornitore se non si specifica un fornitore"));
        txtCliFor->setFocus();
        return false;
    }
    cmdOk->setDefault(true);
    if (txtCodice->text().isEmpty())
        return true;
    // Focus lost to another window (a chooser, a message, the user switching away): no search now.
    if (!isActiveWindow())
        return false;
    // No party is passed as a null value, not as the number -1.
    const QVariant fornitore = m_idCliFor == u"-1" ? QVariant() : QVariant(m_idCliFor.toInt());
    const QString testo = txtCodice->text();
    modScelte::DatiArticolo d;
    if (chkCodBarre->isChecked())
        d = modScelte::ScegliArticoloDaBarcode(testo, fornitore);
    else if (chkCodPForn->isChecked())
        d = modScelte::ScegliArticoloDaCodFornitore(testo, fornitore, 1);
    else if (chkDescrizione->isChecked())
        d = modScelte::ScegliArticoloDaDescrizione(testo, fornitore, false, 1);
    else
        d = modScelte::ScegliArticoloDaCodice(testo, fornitore, false, 1);
    // The article boxes still show the previous article here, so the flag is what tells OK that it
    // is not the one asked for.
    if (!d) {
        m_articoloValido = false;
        txtCodice->setFocus();
        return false;
    }
    // The box gets the code of the kind searched: the lookup runs again each time the box is left,
    // and an article code there would then be searched as a barcode or a supplier code. setText
    // does not raise textEdited, so the flag is not cleared.
    txtCodice->setText(chkCodBarre->isChecked() ? d->Barcode : chkCodPForn->isChecked() ? d->CodPForn : d->Codice);
    MostraArticolo(*d);
    return true;
}

void frmCarScar::PrendiArticoloPassato()
{
    // The article the window was opened on is taken as a lookup would take it, with the link of
    // the party proposed. One deleted meanwhile is not taken: OK then asks for an article rather
    // than looking its code up as a beginning, which could take another.
    DatiArticoloT d;
    // The price band must be set before the read, which takes `d` both as request and as result.
    d.FasciaDiPrezzo = QStringLiteral("1");
    const QVariant fornitore = m_idCliFor == u"-1" ? QVariant() : QVariant(m_idCliFor.toInt());
    modLetture::LeggiArticolo(Contesto::Corrente(), d, txtCodice->text(), fornitore);
    // When it is not found, the code stays in its box but the article boxes remain empty.
    if (!d.NonTrovato)
        MostraArticolo(d);
}

// Reached from a lookup and from the article passed at opening. The net cost is shown as read, not
// worked out from the discounts; CalcPrNetto replaces it only when one of its boxes is left.
void frmCarScar::MostraArticolo(const DatiArticoloT& d)
{
    txtCodArt->setText(d.Codice);
    txtDescr->setText(d.Descrizione);
    txtUM->setText(d.UM);
    txtGiacenza->setText(TestoQuantita(d.Giacenza));
    if (m_carico) {
        txtPrezzo->setText(Prezzo(Decimale(d.PrezzoListino)));
        txtPrNetto->setText(Prezzo(Decimale(d.PrezzoNetto)));
        txtSc1->setText(TestoQuantita(d.Sc1));
        txtSc2->setText(TestoQuantita(d.Sc2));
        txtSc3->setText(TestoQuantita(d.Sc3));
        lblUltimoCarico->setText(QStringLiteral("Ultimo carico: ") + d.UltimoCarico);
    }
    // Set last, and only here: from now on txtCodArt is the article OK will move.
    m_articoloValido = true;
}

// Moving the focus is enough: the code box loses it, and the event filter then runs the lookup of
// the barcode just read.
void frmCarScar::cmdCR_Click() { txtQMov->setFocus(); }

void frmCarScar::CalcPrNetto()
{
    if (!m_carico)
        return;
    // The net cost is worked out from the list price as typed; the price is formatted only
    // afterwards, so that the calculation does not start from its displayed form.
    txtPrNetto->setText(
        modCaricoScarico::CalcolaNetto(Contesto::Corrente(), txtPrezzo->text(), txtSc1->text(), txtSc2->text(), txtSc3->text()));
    txtPrezzo->setText(Prezzo(Decimale(txtPrezzo->text())));
}

// Copies the boxes as text, leaving conversion and checks to CaricoScarico. The article comes from
// txtCodArt, the one found, because txtCodice may hold a barcode, a supplier code or part of a
// description.
modCaricoScarico::CaricoScarico frmCarScar::Valori() const
{
    modCaricoScarico::CaricoScarico v;
    v.carico = m_carico;
    v.CodArt = txtCodArt->text();
    v.articoloValido = m_articoloValido;
    v.Quantita = txtQMov->text();
    v.IdCliFor = m_idCliFor;
    v.NomeCliFor = txtCliFor->text();
    v.NDocumento = txtNDoc->text();
    v.DataMovimento = txtDataMov->Text();
    v.DataDocumento = txtDataDoc->Text();
    // For an unload the price fields keep the defaults of CaricoScarico.
    if (m_carico) {
        v.PrezzoListino = txtPrezzo->text();
        v.Sc1 = txtSc1->text();
        v.Sc2 = txtSc2->text();
        v.Sc3 = txtSc3->text();
        v.PrezzoNetto = txtPrNetto->text();
        v.AggiornaCostiPrezzi = chkAggiornaPrezziMagazzino->isChecked();
    }
    v.CodPForn = chkCodPForn->isChecked();
    return v;
}

void frmCarScar::cmdOk_Click()
{
    // Enter presses OK without the current box losing the focus, so what was just typed there must
    // be confirmed before the values are gathered.
    if (!ConfermaCaselle(this))
        return;
    // Gathered once: the checks, the remembered values and the write all work on the same copy,
    // even if the boxes change while a message is open.
    const modCaricoScarico::CaricoScarico v = Valori();
    DomandeUtente domande;
    const Esiti e = v.Valida(domande);
    if (!e.Valido()) {
        // Of the outcomes only refusals with a text are shown.
        for (const Esito& x : e.Elenco())
            if (x.tipo == Esito::Tipo::Rifiuto && !x.messaggio.isEmpty())
                modMessaggi::Messaggio(x.messaggio);
        // Valida names the box to correct by its object name, so the names given in the
        // constructor must stay the ones it uses; a name that matches nothing leaves the focus
        // alone.
        if (QWidget* w = findChild<QWidget*>(e.CampoFuoco())) {
            // The date control is made of several parts; the focus goes to its text box.
            if (auto* d = qobject_cast<DateGiornoUD*>(w))
                d->txtData()->setFocus();
            else
                w->setFocus();
        }
        return;
    }
    // Stored before the write, so party and document data are remembered even when the movement is
    // not written.
    modNumeriDocumento::ValoriCondivisi ricordati = v.Valori();
    modNumeriDocumento::SalvaRipristinaValori(ricordati, false);
    bool sottoScorta = false;
    bool ok = false;
    Esiti avvisi;
    try {
        ok = modErroriCondivisione::EseguiScrittura(modDatabase::Db(), [&](modErroriCondivisione::Scrittura& s) {
            // Emptied at the start of the function, so that if EseguiScrittura runs it again the
            // warnings of the earlier attempt are not shown twice.
            avvisi = Esiti();
            sottoScorta = modCaricoScarico::Registra(s, Contesto::Corrente(), v, DataLavoroTesto(), avvisi);
        });
    } catch (const RifiutoOperazione& x) {  // a cyclic bill, a reason not registered
        // The boxes stay filled, as they do when `ok` is false, and the user can correct and press
        // OK again.
        modMessaggi::Messaggio(x.Messaggio());
        return;
    }
    // Shown once the write is over, so that no message waits for the user in the middle of it.
    for (const QString& avviso : avvisi.Messaggi())
        modMessaggi::Notifica(avviso);
    if (!ok)
        return;
    m_movimentato = true;
    if (OpzioniProgramma.AvvertireSottoScorta && sottoScorta)
        modMessaggi::Notifica(modCaricoScarico::TestoSottoScorta());
    // Only after a successful write. The focus then returns to the party for the next movement.
    SvuotaArticolo();
    txtCliFor->setFocus();
}

// Party, document number, dates and search ticks are kept: several articles of one document need
// only code, quantity and, for a load, prices.
void frmCarScar::SvuotaArticolo()
{
    for (QLineEdit* c : {txtCodice, txtQMov, txtPrezzo, txtSc1, txtSc2, txtSc3, txtPrNetto, txtCodArt, txtDescr, txtUM, txtGiacenza})
        c->clear();
    lblUltimoCarico->clear();
}

void frmCarScar::cmdCaricaOrdine_Click()
{
    // The supplier-order receipt closes with OK only when the order was received.
    if (RegistroFinestre::Apri(QStringLiteral("frmCaricaOrdine"), this) == QDialog::Accepted)
        m_movimentato = true;
}

void frmCarScar::done(int risultato)
{
    // The option is saved when the window closes, by Cancel too, since it is a setting and not
    // part of the movement. Clearing the flag keeps a second call from writing it again.
    if (m_opzioneCambiata) {
        OpzioniProgramma.AggiornaPrezziMagazzinoDuranteCarico = chkAggiornaPrezziMagazzino->isChecked();
        modOpzioni::SalvaOpzioni(Contesto::Corrente(), false);
        m_opzioneCambiata = false;
    }
    // The same flag as in CaricaForm, so that what is saved is what is read at the next opening.
    modFinestre::SalvaPosizioneForm(this, false);
    QDialog::done(risultato);
}
