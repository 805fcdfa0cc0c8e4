/*
 * Builds and runs the edit window of a warehouse article: creates the controls, binds them to the
 * record's fields and keeps four selling prices in step with the costs and mark-ups on screen.
 * Lega connects each control to an Articolo member, Mostra fills the window through those
 * bindings, and the prices are then worked out again instead of being read from the record. The
 * supplier rows in m_righe, the list cost box and the VAT choice feed each price, together with
 * the full-precision mark-ups in m_ricar. Typing is acted on when a box loses the focus, in
 * eventFilter, so ConfermaDigitazione moves the focus away before a save. m_caricamento marks the
 * text changes made by the program, which must not count as edits by the user.
 */
#include "warehouse/frmEditMagazz.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

#include "core/Colonne.h"
#include "core/Contesto.h"
#include "core/StackParametri.h"
#include "core/modDatabase.h"
#include "core/modImporti.h"
#include "core/RifiutoOperazione.h"
#include "core/modLetture.h"
#include "core/modMessaggi.h"
#include "core/modTastiera.h"
#include "core/modTesto.h"
#include "core/ui/Controlli.h"
#include "core/ui/FiltroCasella.h"
#include "core/ui/LimiteColonna.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/TestoMaiuscolo.h"
#include "core/ui/modFinestre.h"
#include "core/ui/ModelloRighe.h"
#include "core/ui/modArchivi.h"
#include "core/ui/modScelte.h"
#include "platform/Database.h"
#include "platform/ui/ControlloDati.h"
#include "warehouse/modMagazzino.h"
#include "warehouse/modValoriMagazzino.h"

using modTesto::StringaVuota;
namespace C = Colonne::Magazzino;

namespace {

// The text names all three fields because ErroreParticolare looks only at the error number, which
// does not tell which value was the duplicate.
const QString TestoDuplicato = QStringLiteral(
    "Uno dei seguenti dati è già presente in archivio e non può essere immesso una seconda volta:\r\r"
    "\"Codice\",\r\"Codice a barre\" oppure\r\"Codice presso fornitore\".");
// Shown in the last load column for a link that has an id but no valid date; a link without an id
// shows a blank instead.
const QString TestoMancante = QStringLiteral("(mancante)");
constexpr int AltezzaNote = 70;
// The 1500 is in twips, so it is divided into pixels before being added to the normal height,
// which is already in pixels.
constexpr int AltezzaNoteIngrandite = AltezzaNote + 1500 / modFinestre::TwipPerPixel;

// A function and not a constant, so the option is read at each use and not once when the program
// starts.
QString MonetaDitta() { return OpzioniProgramma.MonetaDefault; }

using decimale::Numero;
using modValoriMagazzino::Decimale;

// Zero shows as an empty box. The test is on the digits alone, so it holds for zero at any scale.
QString TestoNumero(const Numero& v, int decimali) { return v.cifre == 0 ? QString() : modTesto::FormattaDecimale(v, decimali); }

// A mark-up at full precision as text (the hidden boxes).
QString TestoRicarico(const Numero& v) { return modTesto::FormattaDecimale(v, 6); }

// "0.0#": one decimal, a second only when it is not zero.
QString TestoSconto(const Numero& v)
{
    if (v.cifre == 0)
        return QString();
    QString t = modTesto::FormattaDecimale(v, 2);
    // At most one zero is dropped: 12.50 ends with one decimal, 12.00 keeps its first zero, and
    // 12.25 stays as it is.
    if (t.endsWith(u'0'))
        t.chop(1);
    return t;
}

// With nothing chosen the result is an invalid QVariant. The bindings of the two lists and the
// price calculations all read the choice through here, so they agree on what "none" looks like.
QVariant IdScelto(const QComboBox* c) { return c->currentIndex() < 0 ? QVariant() : c->currentData(); }

void Filtra(QLineEdit* casella, filtrocasella::Filtro filtro) { filtrocasella::Applica(casella, std::move(filtro)); }

filtrocasella::Filtro Prezzo()
{
    // The currency is asked for at each key press, inside the lambda, not when the filter is
    // installed.
    return [](char16_t t, modTastiera::StatoCasella& s) { return modImporti::PrezzoKeyPress(Contesto::Corrente(), t, s, MonetaDitta()); };
}

filtrocasella::Filtro Quantita()
{
    return modImporti::FiltroQuantita(Contesto::Corrente());
}

}  // namespace

// The order of the steps matters. The base takes the action off the stack first, the controls must
// exist before Lega binds them, and the lists are filled before an article is opened, so that its
// VAT and producer can be selected in them.
frmEditMagazz::frmEditMagazz(QWidget* genitore)
    : FinestraRecord(genitore, QStringLiteral("frmEditMagazz"), AzioneDallaPila(), Articolo::Nuovo(), Nomi{"cmdOk", "cmdAbort", "cmdHelp"})
{
    // Set before CreaControlli, which puts this pointer in the Tab order; eventFilter also uses it
    // to move the default button.
    cmdOk = cmdOK;
    setWindowTitle(QStringLiteral("Magazzino"));
    modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("InsVarArticoliMagazzino.htm"));
    CreaControlli();

    Lega();
    m_caricamento = true;
    modScelte::CaricaComboIva(cmbIva);
    modScelte::CaricaComboProduttori(cmbProduttori);
    m_caricamento = false;
    // Only the visibility changes: the box is still created and bound in Lega, so the field stays
    // part of the record's bindings when the option is off.
    const bool impegnata = OpzioniProgramma.GestireQuantitaImpegnata;
    txtQImpegnata->setVisible(impegnata);
    lblQImpegnata->setVisible(impegnata);
    // With "S" the same four boxes hold discounts, so only their captions change here; the key
    // filter of each box reads the same option to decide whether a sign may be typed.
    if (OpzioniProgramma.LogicaCalcoloPrezzoDiVendita == u"S")
        for (QLabel* l : lblRicSc)
            l->setText(QStringLiteral("Sconto"));

    Svuota();
    if (Aggiunta()) {
        setWindowTitle(QStringLiteral("Aggiunta articoli di magazzino"));
        cmdCalcolaPrezzoDistinta->hide();
    } else {
        setWindowTitle(CurAz == modArchivi::AzModificaEsterna ? QStringLiteral("Modifica articolo di magazzino")
                                                              : QStringLiteral("Modifica articoli di magazzino"));
        // The code lies under the action on the stack, so it can be popped only now that the base
        // has been given the action. With action 2 nothing more is popped, because the browse
        // window calls Apri itself.
        if (CurAz == modArchivi::AzModificaEsterna)
            Apri(StackParametri::Pop().toString());
    }
    resize(900, 650);
}

// Creates the widgets first, then the supplier grid, then the layouts, and sets the Tab order
// last, when each widget in the list exists. The constructor relies on lblQImpegnata and lblRicSc
// being set here.
void frmEditMagazz::CreaControlli()
{
    const auto casella = [this](const char* nome, int lunghezza) {
        auto* t = new QLineEdit(this);
        t->setObjectName(QLatin1String(nome));
        // A length of 0 means that no limit is set here: the column boxes get theirs from
        // limitecolonna, and the hidden mark-up boxes are not typed in.
        if (lunghezza > 0)
            t->setMaxLength(lunghezza);
        // textChanged fires for setText as well as for typing, so code that fills a box without
        // wanting to mark the article as changed must raise m_caricamento first.
        connect(t, &QLineEdit::textChanged, this, &frmEditMagazz::Modificato);
        return t;
    };
    const auto colonna = [&casella](const char* nome, const ColonnaDb& c) {
        QLineEdit* t = casella(nome, 0);
        limitecolonna::Applica(t, c);
        return t;
    };
    txtCodice = colonna("txtCodice", C::Codice);
    txtDescr = colonna("txtDescr", C::Descrizione);
    txtUM = colonna("txtUM", C::UM);
    txtFam = colonna("txtFam", C::Famiglia);
    txtBarcode = colonna("txtBarcode", C::Barcode);
    txtCollocazione = colonna("txtCollocazione", C::Collocazione);
    txtPrezzo = casella("txtPrezzo", 13);
    txtScMin = casella("txtScMin", 6);
    txtQMinRiord = casella("txtQMinRiord", 6);
    txtQConf = casella("txtQConf", 6);
    txtQImpegnata = casella("txtQImpegnata", 6);
    txtProvvigione = casella("txtProvvigione", 6);
    for (QLineEdit* t : {txtCodice, txtFam, txtBarcode})
        TestoMaiuscolo(t);
    // Each box shows its longest value whole.
    const QString codice(C::Codice.lunghezza, QLatin1Char('W'));
    const QString prezzo = QStringLiteral("9.999.999.999,99");
    for (const auto& [t, campione] : {std::pair{txtCodice, codice}, std::pair{txtDescr, QString(C::Descrizione.lunghezza, QLatin1Char('W'))},
                                      std::pair{txtUM, QStringLiteral("WW")}, std::pair{txtFam, QStringLiteral("WWWWW")},
                                      std::pair{txtBarcode, codice}, std::pair{txtCollocazione, QStringLiteral("WWWWWW")},
                                      std::pair{txtPrezzo, prezzo}, std::pair{txtScMin, QStringLiteral("999999")},
                                      std::pair{txtQMinRiord, QStringLiteral("999999")}, std::pair{txtQConf, QStringLiteral("999999")},
                                      std::pair{txtQImpegnata, QStringLiteral("999999")}, std::pair{txtProvvigione, QStringLiteral("999,99")}})
        Controlli::LarghezzaPer(t, campione);
    Filtra(txtUM, [](char16_t t, modTastiera::StatoCasella&) { return modTastiera::BloccaApice(t); });
    Filtra(txtPrezzo, Prezzo());
    for (QLineEdit* t : {txtScMin, txtQMinRiord, txtQConf, txtQImpegnata})
        Filtra(t, Quantita());
    Filtra(txtProvvigione, [](char16_t t, modTastiera::StatoCasella& s) { return modTastiera::NDecKeyPress(t, s, 6, 2); });

    cmbIva = new QComboBox(this);
    cmbIva->setObjectName(QStringLiteral("cmbIva"));
    cmbProduttori = new QComboBox(this);
    cmbProduttori->setObjectName(QStringLiteral("cmbProduttori"));
    for (QComboBox* c : {cmbIva, cmbProduttori}) {
        c->installEventFilter(this);
        // activated comes only from a choice made by the user, so selecting an article's value by
        // code does not mark it as changed. Clearing a list with a key does not emit it either,
        // which is why eventFilter calls Modificato itself.
        connect(c, &QComboBox::activated, this, &frmEditMagazz::Modificato);
    }
    txtNote = new QPlainTextEdit(this);
    txtNote->setObjectName(QStringLiteral("txtNote"));
    // Tab must leave the notes as it does the other fields, not write a tab character into the
    // text.
    txtNote->setTabChangesFocus(true);
    connect(txtNote, &QPlainTextEdit::textChanged, this, &frmEditMagazz::Modificato);
    chkNote2Descr = new QCheckBox(QStringLiteral("Note come descrizione"), this);
    chkNote2Descr->setObjectName(QStringLiteral("chkNote2Descr"));
    connect(chkNote2Descr, &QCheckBox::toggled, this, &frmEditMagazz::Modificato);

    auto* fasce = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        auto* riquadro = new QGroupBox(QStringLiteral("Fascia %1").arg(i + 1), this);
        txtVisRicar[i] = casella("txtVisRicar" + n, 3);
        txtPrVend[i] = casella("txtPrVend" + n, 13);
        // Holds the mark-up as text with six decimals and is written only by ImpostaRicarico. The
        // calculations use m_ricar, not this text, but a change here still reaches Modificato
        // through textChanged.
        txtRicar[i] = casella("txtRicar" + n, 0);
        txtRicar[i]->hide();
        lblRicSc[i] = new QLabel(QStringLiteral("Ricarico"), riquadro);
        lblRicSc[i]->setObjectName(QLatin1String("lblRicSc" + n));
        // The option is read at each key press: a discount may carry a sign, a mark-up is digits
        // only.
        Filtra(txtVisRicar[i], [](char16_t t, modTastiera::StatoCasella& s) {
            return OpzioniProgramma.LogicaCalcoloPrezzoDiVendita == u"S" ? modTastiera::CifreConSegno(t, s) : modTastiera::SoloCifre(t);
        });
        Filtra(txtPrVend[i], Prezzo());
        Controlli::LarghezzaPer(txtVisRicar[i], QStringLiteral("-999"));
        Controlli::LarghezzaPer(txtPrVend[i], QStringLiteral("9.999.999.999,99"));
        for (QLineEdit* t : {txtVisRicar[i], txtPrVend[i]})
            t->installEventFilter(this);
        auto* g = new QGridLayout(riquadro);
        g->addWidget(lblRicSc[i], 0, 0);
        g->addWidget(txtVisRicar[i], 0, 1);
        g->addWidget(new QLabel(QStringLiteral("Prezzo"), riquadro), 1, 0);
        g->addWidget(txtPrVend[i], 1, 1);
        fasce->addWidget(riquadro);
    }
    for (QLineEdit* t : {txtPrezzo, txtBarcode})
        t->installEventFilter(this);
    txtNote->installEventFilter(this);
    // A scroll area's mouse events arrive at its viewport and its focus events at the widget
    // itself, so both need the filter: the click that resizes the notes comes from the first, the
    // leaving from the second.
    txtNote->viewport()->installEventFilter(this);

    CreaGriglia();

    const auto pulsante = [this](const char* nome, const QString& testo) { return Controlli::Pulsante(this, nome, testo); };
    cmdCalcolaPrezzoDistinta = pulsante("cmdCalcolaPrezzoDistinta", QStringLiteral("Costo da distinta"));
    cmdCR = pulsante("cmdCR", QStringLiteral("Cattura CR"));
    // Out of sight and out of the Tab order: it only takes the Enter a barcode reader sends.
    cmdCR->setFocusPolicy(Qt::NoFocus);
    // Zero size and not hide(), because QDialog passes Enter only to a default button that is
    // visible.
    cmdCR->setFixedSize(0, 0);
    connect(cmdCalcolaPrezzoDistinta, &QPushButton::clicked, this, &frmEditMagazz::cmdCalcolaPrezzoDistinta_Click);
    // Moving the focus to the VAT list also makes the barcode box lose it, and that gives the
    // default back to OK. A scanned code therefore moves on to the next field and does not save
    // the article.
    connect(cmdCR, &QPushButton::clicked, this, [this] { cmbIva->setFocus(); });

    auto* g = new QGridLayout;
    const auto etichetta = [this](const QString& testo, QWidget* per) { return Controlli::Etichetta(this, testo, per); };
    // Each field with its caption, by row and column pair; the description takes three columns.
    struct Posto {
        const char* testo;
        QWidget* campo;
        int riga, colonna;
    };
    for (const Posto& p : {Posto{"Codice", txtCodice, 0, 0}, Posto{"Descrizione", txtDescr, 0, 1}, Posto{"U.M.", txtUM, 1, 0},
                           Posto{"Famiglia", txtFam, 1, 1}, Posto{"Codice a barre", txtBarcode, 1, 2}, Posto{"I.V.A.", cmbIva, 2, 0},
                           Posto{"Produttore", cmbProduttori, 2, 1}, Posto{"Collocazione", txtCollocazione, 2, 2},
                           Posto{"Costo listino", txtPrezzo, 3, 0}, Posto{"Provvigione", txtProvvigione, 3, 2},
                           Posto{"Scorta minima", txtScMin, 4, 0}, Posto{"Q.tà min. riord.", txtQMinRiord, 4, 1},
                           Posto{"Q.tà confez.", txtQConf, 4, 2}, Posto{"Q. impegnata", txtQImpegnata, 5, 0}}) {
        // The captions are plain char literals, and some hold an accented letter, so they are
        // decoded as UTF-8.
        QLabel* l = etichetta(QString::fromUtf8(p.testo), p.campo);
        // Kept because the constructor hides this caption together with its box.
        if (p.campo == txtQImpegnata)
            lblQImpegnata = l;
        // Each pair takes two grid columns: pair 2 puts its caption in column 4 and its field in
        // column 5. The description, in pair 1, has its caption in column 2 and fills columns 3 to
        // 5, so nothing else can stand to its right in row 0.
        g->addWidget(l, p.riga, 2 * p.colonna);
        g->addWidget(p.campo, p.riga, 2 * p.colonna + 1, 1, p.campo == txtDescr ? 3 : 1);
    }
    // Row 3 has no field in pair 1, so the button can take that pair's caption column.
    g->addWidget(cmdCalcolaPrezzoDistinta, 3, 2);

    auto* note = new QGridLayout;
    note->addWidget(etichetta(QStringLiteral("Note"), txtNote), 0, 0);
    note->addWidget(chkNote2Descr, 0, 1, Qt::AlignRight);
    note->addWidget(txtNote, 1, 0, 1, 2);
    note->addWidget(cmdCR, 2, 0);
    IngrandisciNote(false);

    QHBoxLayout* pulsanti = RigaPulsanti();

    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(fasce);
    // The only item with a stretch factor, so the extra height of the window goes to the supplier
    // grid.
    v->addWidget(grdFornitori, 1);
    v->addLayout(note);
    v->addLayout(pulsanti);

    const QList<QWidget*> ordine{txtCodice, txtDescr, txtUM, txtFam, txtBarcode, cmbIva, cmbProduttori, txtCollocazione, txtPrezzo, txtProvvigione,
                 txtScMin, txtQMinRiord, txtQConf, txtQImpegnata, txtVisRicar[0], txtPrVend[0], txtVisRicar[1], txtPrVend[1],
                 txtVisRicar[2], txtPrVend[2], txtVisRicar[3], txtPrVend[3], grdFornitori, txtNote, chkNote2Descr, cmdOk, cmdAbort,
                 cmdPrec, cmdSucc, cmdHelp};
    // setTabOrder links two widgets at a time, so the pairs must be set from first to last; out of
    // order, a later call could break a link made before.
    for (int i = 1; i < ordine.size(); ++i)
        setTabOrder(ordine.at(i - 1), ordine.at(i));
}

void frmEditMagazz::IngrandisciNote(bool ingrandite)
{
    // The state is remembered because a click in the notes toggles it, while leaving them always
    // goes back to the normal height.
    m_noteIngrandite = ingrandite;
    txtNote->setFixedHeight(ingrandite ? AltezzaNoteIngrandite : AltezzaNote);
}

void frmEditMagazz::Modificato()
{
    if (!m_caricamento)
        DatiModificati = true;
}

Numero frmEditMagazz::ListinoDigitato() const { return Decimale(txtPrezzo->text()); }

Numero frmEditMagazz::CalcolaPrezzoAcqRiferimento() const
{
    // Works on the rows and the list cost as they stand in the window, so changes not yet saved
    // already count in the band prices.
    return Articolo::CostoRiferimento(m_righe, ListinoDigitato());
}

void frmEditMagazz::AggiornaPrezzi()
{
    if (const QString rifiuto = RicalcolaPrezzi(); !rifiuto.isEmpty())
        modMessaggi::Messaggio(rifiuto);
}

// Refills the four price boxes from m_ricar. The prices are derived values, so writing them must
// not mark the article as changed. If several bands are refused, only the last refusal is
// returned, and the caller shows one message and not four.
QString frmEditMagazz::RicalcolaPrezzi()
{
    const Numero costo = CalcolaPrezzoAcqRiferimento();
    const Numero listino = ListinoDigitato();
    // The earlier value is put back at the end, not simply false, so a call made during a load
    // does not end that load's protection.
    const bool caricamento = m_caricamento;
    m_caricamento = true;
    QString rifiuto;
    for (int i = 0; i < 4; ++i) {
        try {
            txtPrVend[i]->setText(modLetture::PrezzoDiArticolo(txtCodice->text(), [&] {
                return modPrezziArticolo::PrezzoFascia(Contesto::Corrente(), m_ricar[i], costo, listino, IdScelto(cmbIva));
            }));
        } catch (const RifiutoOperazione& e) {
            // Costs or percentages beyond range: the band shows no price, the article stays open.
            txtPrVend[i]->clear();
            rifiuto = e.Messaggio();
        }
    }
    m_caricamento = caricamento;
    return rifiuto;
}

// Keeps three forms of one mark-up together: the number in m_ricar, its six-decimal text in the
// hidden box and the whole number the user sees. Change a mark-up only through here, or the three
// drift apart. The band runs from 0 to 3.
void frmEditMagazz::ImpostaRicarico(int fascia, const Numero& valore)
{
    m_ricar[fascia] = valore;
    txtRicar[fascia]->setText(TestoRicarico(valore));
    // Only the visible text is rounded. A mark-up of 33.333333 shows as 33, while prices are still
    // worked out from 33.333333.
    const Numero intero = modMagazzino::Arrotondato(valore, 0);
    txtVisRicar[fascia]->setText(decimale::Testo(intero.cifre, intero.scala, false));
}

// Has three ways out: a refused price is replaced by the old one, a calculated one gives the band
// a new mark-up, and with any other outcome the mark-up stays and the text is only formatted
// again.
bool frmEditMagazz::PrezzoDigitato(int fascia)
{
    QLineEdit* prezzo = txtPrVend[fascia];
    const auto r = modPrezziArticolo::RicaricoDaPrezzoDigitato(Contesto::Corrente(), prezzo->text(), CalcolaPrezzoAcqRiferimento(),
                                                               ListinoDigitato(), IdScelto(cmbIva));
    using E = modPrezziArticolo::RicaricoDaPrezzo::Esito;
    if (r.esito == E::Rifiutato) {
        // The box shows again the price that will be stored, and an OK pending stops here.
        m_prezzoRifiutato = true;
        {
            const bool caricamento = m_caricamento;
            m_caricamento = true;
            // The refused price has not touched m_ricar, so the same calculation gives back the
            // price from before the typing. It runs under m_caricamento because putting the old
            // price back is not an edit.
            prezzo->setText(modLetture::PrezzoDiArticolo(txtCodice->text(), [&] {
                return modPrezziArticolo::PrezzoFascia(Contesto::Corrente(), m_ricar[fascia], CalcolaPrezzoAcqRiferimento(),
                                                       ListinoDigitato(), IdScelto(cmbIva));
            }));
            m_caricamento = caricamento;
        }
        modMessaggi::Messaggio(r.messaggio);
        prezzo->setFocus();
        prezzo->selectAll();
        return false;
    }
    if (r.esito == E::Calcolato) {
        // The mark-up is stored as returned, decimals included; the visible box gets only its
        // rounded form.
        ImpostaRicarico(fascia, r.ricarico);
        DatiModificati = true;
    }
    const Numero valore = Decimale(prezzo->text());
    // The box keeps the price the user typed, only formatted; it is not worked out again from the
    // new mark-up.
    prezzo->setText(modTesto::FormattaPrezzo(Contesto::Corrente(), valore, MonetaDitta()));
    return true;
}

void frmEditMagazz::RicaricoDigitato(int fascia)
{
    // What was typed replaces the full-precision value. If 33.333333 is stored, the box shows 33,
    // and typing 34 stores exactly 34. Call this only when the text has really changed, or merely
    // passing through the box would cut 33.333333 down to 33.
    ImpostaRicarico(fascia, Decimale(txtVisRicar[fascia]->text()));
    txtPrVend[fascia]->setText(modLetture::PrezzoDiArticolo(txtCodice->text(), [&] {
        return modPrezziArticolo::PrezzoFascia(Contesto::Corrente(), m_ricar[fascia], CalcolaPrezzoAcqRiferimento(),
                                               ListinoDigitato(), IdScelto(cmbIva));
    }));
    DatiModificati = true;
}

void frmEditMagazz::cmdCalcolaPrezzoDistinta_Click()
{
    // The code as read comes first, because the one in the box may have been retyped and not saved
    // yet. The box is used only when the record has no code read.
    const QString codice = m_record.CodiceLetto().isEmpty() ? txtCodice->text().trimmed() : m_record.CodiceLetto();
    txtPrezzo->setText(modTesto::FormattaPrezzo(Contesto::Corrente(), Articolo::CostoDistinta(Contesto::Corrente(), codice), MonetaDitta()));
    DatiModificati = true;
    // setText causes no loss of focus, so the recalculation that normally follows leaving the list
    // cost box has to be called here.
    AggiornaPrezzi();
}

// ---- the supplier grid ----

void frmEditMagazz::CreaGriglia()
{
    using Riga = RigaFornitoreArticolo;
    using Colonna = griglie::ColonnaRiga<Riga>;
    // One definition serves the three discount columns, with the row's member as parameter; the
    // title is left empty and filled in for each column below.
    const auto sconto = [](Numero Riga::*membro) {
        return Colonna{QString(), [membro](const Riga& r) { return TestoSconto(r.*membro); },
                       [membro](Riga& r, const QString& t) { r.*membro = Decimale(t); }, {}, {}, {}, true};
    };
    // The columns are placed by enum value, so a new column needs its enum entry before
    // NumeroColonne and its own assignment here.
    QList<Colonna> colonne(NumeroColonne);
    colonne[ColFornitore] = {QStringLiteral("Fornitore"), [](const Riga& r) { return r.NomeAbituale; },
                             [this](Riga& r, const QString&) {
                                 // ControllaFornitore leaves the chosen supplier in
                                 // m_fornitoreScelto and this setter takes it and empties it, so
                                 // that one lookup cannot be stored in two rows. When the name was
                                 // left unchanged there is nothing to take, and the row keeps its
                                 // id.
                                 if (const auto scelto = std::exchange(m_fornitoreScelto, std::nullopt)) {
                                     r.IdClifor = scelto->first;
                                     r.NomeAbituale = scelto->second;
                                 }
                             },
                             [this](int riga, QString& testo) { return ControllaFornitore(riga, testo); }};
    colonne[ColPref] = {QStringLiteral("Pref."), [](const Riga& r) { return r.Preferenziale; }, [](Riga& r, const QString& t) {
                            const QString scelta = t.trimmed().toUpper();
                            // The text is trimmed and upper-cased first, so "s" is stored as "S";
                            // anything other than S or N leaves the row as it was.
                            if (scelta == u"S" || scelta == u"N")
                                r.Preferenziale = scelta;
                        }};
    colonne[ColSc1] = sconto(&Riga::Sc1);
    colonne[ColSc1].titolo = QStringLiteral("Sc1");
    colonne[ColSc2] = sconto(&Riga::Sc2);
    colonne[ColSc2].titolo = QStringLiteral("Sc2");
    colonne[ColSc3] = sconto(&Riga::Sc3);
    colonne[ColSc3].titolo = QStringLiteral("Sc3");
    colonne[ColNetto] = {QStringLiteral("Costo netto"),
                         [](const Riga& r) { return r.PrezzoNetto.cifre == 0 ? QString() : modTesto::FormattaPrezzo(Contesto::Corrente(), r.PrezzoNetto, MonetaDitta()); },
                         [](Riga& r, const QString& t) {
                             r.PrezzoNetto = Decimale(t);
                             // A net cost typed by hand no longer follows from the discounts, so
                             // they are set to zero. In the other direction, typing a discount
                             // works out the net cost again in ColonnaFornitoreAggiornata.
                             r.Sc1 = r.Sc2 = r.Sc3 = Numero{};
                         },
                         {}, {}, {}, true};
    colonne[ColCodPForn] = {QStringLiteral("Codice presso fornitore"), [](const Riga& r) { return r.CodPForn; },
                            [](Riga& r, const QString& t) { r.CodPForn = t.trimmed().toUpper(); }};
    colonne[ColUltimoCarico] = {QStringLiteral("Ultimo carico"), [](const Riga& r) {
                                    return r.UltimoCarico.isValid()           ? r.UltimoCarico.toString(QStringLiteral("dd/MM/yyyy"))
                                           : r.idMagazzinoFornitori.isNull() ? QString()
                                                                             : TestoMancante;
                                }};
    // Typing in the new-row line adds a link, with the list cost as its net cost.
    m_fornitori = new griglie::ModelloRighe<Riga>(m_righe, colonne,
                                                  [this] {
                                                      Riga nuova;
                                                      nuova.PrezzoNetto = ListinoDigitato();
                                                      return nuova;
                                                  },
                                                  this);
    grdFornitori = new griglie::GrigliaRegistrazione(this);
    grdFornitori->setObjectName(QStringLiteral("grdFornitori"));
    grdFornitori->ImpostaModello(m_fornitori);
    Controlli::AdattaColonne(grdFornitori, ColFornitore);
    grdFornitori->installEventFilter(this);
    connect(m_fornitori, &griglie::ModelloGriglia::Modificato, this, [this] { DatiModificati = true; });
    connect(m_fornitori, &griglie::ModelloGriglia::ColonnaAggiornata, this, &frmEditMagazz::ColonnaFornitoreAggiornata);
}

// Needed after m_righe has been replaced or emptied as a whole, so that the grid shows the new
// rows. CreaGriglia must have run first.
void frmEditMagazz::MostraGriglia() { m_fornitori->Aggiorna(); }

bool frmEditMagazz::ControllaFornitore(int riga, QString& testo)
{
    // Drops what an earlier lookup may have left, so the setter cannot store a supplier chosen for
    // another text.
    m_fornitoreScelto.reset();
    const QString cercato = testo.trimmed().toUpper();
    // An unchanged name is accepted without a new search. The size check comes first because the
    // new-row line has no entry in m_righe yet.
    if (riga < m_righe.size() && cercato == m_righe.at(riga).NomeAbituale)
        return true;
    // No supplier chosen: the row keeps its own, and a row being added is not added.
    if (StringaVuota(cercato))
        return false;
    const auto scelto = modScelte::ScegliFornitore(cercato, true);
    if (!scelto)
        return false;
    m_fornitoreScelto = std::pair(scelto->idCliFor, scelto->nomeAbituale);
    // A partial name typed by the user is replaced by the full usual name, so the cell shows the
    // supplier actually chosen.
    testo = scelto->nomeAbituale;
    return true;
}

void frmEditMagazz::ColonnaFornitoreAggiornata(int riga, int colonna)
{
    RigaFornitoreArticolo& f = m_righe[riga];
    switch (colonna) {
    case ColPref:
        // At most one link stays preferred: setting S on the third row turns the others to N.
        // Setting N picks no other row, so an article may have none.
        if (f.Preferenziale == u"S")
            for (int i = 0; i < m_righe.size(); ++i)
                if (i != riga)
                    m_righe[i].Preferenziale = QStringLiteral("N");
        break;
    case ColSc1:
    case ColSc2:
    case ColSc3:
        // The net cost as shown is the one kept.
        f.PrezzoNetto = Articolo::CostoNetto(Contesto::Corrente(), ListinoDigitato(), f.Sc1, f.Sc2, f.Sc3);
        break;
    // The setter has already stored the cost and cleared the discounts; this case exists to reach
    // the refresh and the new prices below.
    case ColNetto:
        break;
    default:
        // The supplier, its article code and the last load enter no price, so nothing has to be
        // worked out again.
        return;
    }
    // The edit may have changed cells other than the one typed in: the net cost, the discounts, or
    // the preferred mark of other rows.
    m_fornitori->RigheCambiate();
    // A cost that makes a band's price refused is told once the cell is left.
    if (const QString rifiuto = RicalcolaPrezzi(); !rifiuto.isEmpty())
        m_fornitori->DopoConferma([rifiuto] { modMessaggi::Messaggio(rifiuto); });
}

// ---- the contract ----

void frmEditMagazz::Lega()
{
    using A = Articolo;
    Legami<A>& l = m_legami;
    // Codes are kept without the blanks around them.
    const auto codice = [&l](QLineEdit* c, QString A::*m) {
        // Trimming is done when the value is taken from the box, not while typing, so the box
        // itself may still show the blanks.
        l.Valore<QString>(c, m, [](const QString& t) { return t; }, [](const QString& t) { return std::optional(t.trimmed()); }, QString());
    };
    const auto numero = [&l](QLineEdit* c, Numero A::*m, std::function<QString(const Numero&)> mostra) {
        l.Valore<Numero>(c, m, std::move(mostra), [](const QString& t) { return std::optional(Decimale(t)); }, QString());
    };
    const auto quantita = [](const Numero& q) { return modTesto::FormattaQuantita(Contesto::Corrente(), q); };
    const auto lista = [&l](QComboBox* c, QVariant A::*m) {
        l.Aggiungi({c, Legami<A>::CampoDi(m), [c, m](const A& a) { modScelte::SelezionaInCombo(c, a.*m); },
                    [c, m](A& a) -> std::optional<QString> {
                        a.*m = IdScelto(c);
                        return std::nullopt;
                    },
                    [c] { c->setCurrentIndex(-1); }, [c] { return IdScelto(c); }});
    };
    codice(txtCodice, &A::Codice);
    l.Testo(txtDescr, &A::Descrizione, Legami<A>::CampoDi(&A::Descrizione));
    l.Testo(txtUM, &A::UM, Legami<A>::CampoDi(&A::UM));
    l.Testo(txtFam, &A::Famiglia, Legami<A>::CampoDi(&A::Famiglia));
    codice(txtBarcode, &A::Barcode);
    l.Testo(txtCollocazione, &A::Collocazione, Legami<A>::CampoDi(&A::Collocazione));
    numero(txtPrezzo, &A::PrezzoListino, [](const Numero& p) {
        // A list cost of zero shows as an empty box; eventFilter keeps to the same rule and does
        // not format an empty box.
        return p.cifre == 0 ? QString() : modTesto::FormattaPrezzo(Contesto::Corrente(), p, MonetaDitta());
    });
    lista(cmbIva, &A::idTabIVA);
    lista(cmbProduttori, &A::idProduttore);
    numero(txtScMin, &A::ScortaMinima, quantita);
    numero(txtQMinRiord, &A::QRiordino, quantita);
    numero(txtQConf, &A::Qconfezione, quantita);
    numero(txtQImpegnata, &A::QImpegnata, quantita);
    numero(txtProvvigione, &A::provvigione, [](const Numero& p) { return TestoNumero(p, 2); });
    l.Testo(txtNote, &A::Note);
    l.Spunta(chkNote2Descr, &A::Note2Descr);
    // The mark-ups are kept at full precision beside their boxes.
    const std::array<QString, 4> ricar{C::Ricar1, C::Ricar2, C::Ricar3, C::Ricar4};
    for (int i = 0; i < 4; ++i)
        l.Aggiungi({txtRicar[i], ricar[i],
                    [this, i](const A& a) { ImpostaRicarico(i, a.Ricar[i]); },
                    [this, i](A& a) -> std::optional<QString> {
                        // Taken from m_ricar and not read back from the box, so the number does
                        // not pass through its six-decimal text.
                        a.Ricar[i] = m_ricar[i];
                        return std::nullopt;
                    },
                    [this, i] { ImpostaRicarico(i, Numero{}); }, [this, i] { return QVariant(txtRicar[i]->text()); }});
    l.Aggiungi({grdFornitori, QStringLiteral("Fornitori"),
                [this](const A& a) {
                    m_righe = a.Fornitori;
                    MostraGriglia();
                },
                [this](A& a) -> std::optional<QString> {
                    a.Fornitori = m_righe;
                    return std::nullopt;
                },
                [this] {
                    m_righe.clear();
                    MostraGriglia();
                },
                [this] { return QVariant(m_righe.size()); }});
}

void frmEditMagazz::Mostra()
{
    m_legami.Mostra(m_record);
    // A new article with no code yet has no prices to work out, so the bands are left blank and
    // the function ends here. One that already carries a code goes on like an existing article.
    if (m_record.Aggiunta() && m_record.Codice.isEmpty()) {
        // With a single VAT entry it is chosen at once; with none or several the choice is left
        // empty for the user.
        cmbIva->setCurrentIndex(cmbIva->count() == 1 ? 0 : -1);
        for (QLineEdit* t : txtPrVend)
            t->clear();
        return;
    }
    // Must follow the bindings: the calculation reads the mark-ups, the supplier rows, the list
    // cost and the VAT choice they have just filled in.
    AggiornaPrezzi();
    cmdCalcolaPrezzoDistinta->setVisible(modLetture::ArticoloHaDistinta(Contesto::Corrente().Db(), m_record.Codice));
}

void frmEditMagazz::DopoScrittura(const Scritto&)
{
    // The grid had its own rows during the editing; after a write it takes those of the record
    // again, with whatever the write changed in them.
    m_righe = m_record.Fornitori;
    MostraGriglia();
}

int frmEditMagazz::ErroreParticolare(const db::ErroreDb& e)
{
    // Only a duplicate key has a message of its own here; any other database error goes back to
    // the caller as not handled.
    if (e.numero() != db::ErrChiaveDuplicata)
        return modErroriCondivisione::NonGestito;
    modMessaggi::Messaggio(TestoDuplicato);
    return modErroriCondivisione::Abbandonato;
}

bool frmEditMagazz::Salva()
{
    // A band price refused while OK left its box: the user types it again.
    if (std::exchange(m_prezzoRifiutato, false))
        return false;
    return FinestraRecord::Salva();
}

void frmEditMagazz::ConfermaDigitazione()
{
    // Cleared before the focus moves: a refusal the user has already seen must not block this OK,
    // while one raised by the move below must.
    m_prezzoRifiutato = false;
    if (!DatiModificati)
        return;
    // Leaving the box being typed does its work (a band price, the list cost) before the save.
    txtFam->setFocus();
    QCoreApplication::processEvents();
}

bool frmEditMagazz::eventFilter(QObject* oggetto, QEvent* evento)
{
    const auto tipo = evento->type();
    if (tipo == QEvent::FocusIn) {
        // Remembers the text on entry, so that leaving a band box can tell a real change from a
        // mere passage.
        if (auto* t = qobject_cast<QLineEdit*>(oggetto))
            m_testoEntrata = t->text();
        if (oggetto == txtBarcode) {
            // While the barcode box has the focus, Enter belongs to the reader and must not press
            // OK.
            cmdCR->setDefault(true);
        } else if (oggetto == txtNote) {
            cmdOk->setDefault(false);
        }
    } else if (tipo == QEvent::FocusOut) {
        // Switching to another window is not leaving the field, so nothing is recalculated and the
        // default button stays as it is. Returning false lets the widget handle the event as
        // usual.
        if (static_cast<QFocusEvent*>(evento)->reason() == Qt::ActiveWindowFocusReason)
            return false;
        if (oggetto == txtBarcode || oggetto == txtNote) {
            cmdCR->setDefault(false);
            cmdOk->setDefault(true);
        }
        if (oggetto == txtNote)
            IngrandisciNote(false);
        if (oggetto == txtPrezzo) {
            if (!StringaVuota(txtPrezzo->text()))
                txtPrezzo->setText(modTesto::FormattaPrezzo(Contesto::Corrente(), ListinoDigitato(), MonetaDitta()));
            // Runs at each leaving, even with the text unchanged, and also when the box has been
            // emptied, since the reference cost depends on the list cost.
            AggiornaPrezzi();
        }
        for (int i = 0; i < 4; ++i) {
            // Only a changed text is acted on. Otherwise tabbing over a price would derive its
            // mark-up again from the formatted price and lose decimals.
            if (oggetto == txtPrVend[i] && txtPrVend[i]->text() != m_testoEntrata)
                PrezzoDigitato(i);
            else if (oggetto == txtVisRicar[i] && txtVisRicar[i]->text() != m_testoEntrata)
                RicaricoDigitato(i);
        }
    } else if (tipo == QEvent::MouseButtonPress && oggetto == txtNote->viewport()) {
        // The event is not consumed, so the click that resizes the notes also places the cursor in
        // them.
        IngrandisciNote(!m_noteIngrandite);
    } else if (tipo == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if ((oggetto == cmbIva || oggetto == cmbProduttori) && (k->key() == Qt::Key_Delete || k->key() == Qt::Key_Backspace)) {
            // Index -1 is the "nothing chosen" state that IdScelto reads as an invalid QVariant,
            // so the article can be left without VAT or producer. Returning true keeps the key
            // from reaching the list itself.
            static_cast<QComboBox*>(oggetto)->setCurrentIndex(-1);
            Modificato();
            return true;
        }
        if (oggetto == grdFornitori && k->key() == Qt::Key_Delete) {
            grdFornitori->EliminaRigaCorrente();
            return true;
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}

void frmEditMagazz::AllaChiusura()
{
    // Whoever pushed a code to open action 5 finds one code to pop when the window closes. For the
    // other actions nothing is pushed, as no one would take it off the stack.
    if (CurAz == modArchivi::AzModificaEsterna)
        StackParametri::Push(m_record.CodiceLetto());
}

REGISTRA_FINESTRA(frmEditMagazz)
