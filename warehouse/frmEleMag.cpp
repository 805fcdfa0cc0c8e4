/*
 * Serves five article listings through one window, chosen by a letter taken from the parameter
 * stack. The constructor looks the letter up in Modi for title and help topic, builds all the
 * fields and then hides those the mode does not use. cmdOk_Click gathers the fields into one
 * options object, leaving out hidden ones where they would matter, checks it and passes it to the
 * header and the writer. m_modo therefore drives both what is shown and what is validated, and the
 * two have to stay in step.
 */
#include "warehouse/frmEleMag.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "accounting/ui/FinestraStampa.h"
#include "core/Contesto.h"
#include "core/StackParametri.h"
#include "core/modDate.h"
#include "core/modLetture.h"
#include "core/modMessaggi.h"
#include "warehouse/ui/CaselleMagazzino.h"
#include "core/ui/Controlli.h"
#include "core/ui/DateGiornoMeseUD.h"
#include "core/ui/ProceduraReport.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/TestoMaiuscolo.h"
#include "core/ui/modFinestre.h"
#include "core/ui/modScelte.h"
#include "platform/Messaggi.h"
#include "warehouse/modElencoArticoli.h"
#include "warehouse/ui/ModificaMassiva.h"

REGISTRA_FINESTRA(frmEleMag)

namespace {

// One row per mode: the letter the caller passes, the window title and the help topic.
struct Modo {
    const char* lettera;
    const char* titolo;
    const char* guida;
};
// Rows are found by letter, not by position, so their order is free, but the letters must stay
// unique. A new mode also needs its visibility set at the end of the constructor.
constexpr Modo Modi[] = {{"E", "Elenco articoli magazzino", "ElencoArticoliMagazzino.htm"},
                         {"P", "Elenco articoli magazzino con prezzi", "ElencoArticoliMagazzinoConPrezzi.htm"},
                         {"I", "Inventario articoli magazzino", "InventarioArticoliMagazzino.htm"},
                         {"L", "Listino prezzi", "ListinoPrezzi.htm"},
                         {"S", "Elenco articoli sotto scorta", "ElencoArticoliSottoScorta.htm"}};

// A limite of 0 or less leaves length and width at the widget's defaults.
QLineEdit* Casella(QWidget* genitore, const char* nome, int limite, bool maiuscole)
{
    auto* c = new QLineEdit(genitore);
    c->setObjectName(QLatin1String(nome));
    if (limite > 0) {
        c->setMaxLength(limite);
        Controlli::LarghezzaPer(c, QString(limite, u'W'));
    }
    if (maiuscole)
        TestoMaiuscolo(c);
    return c;
}

using CaselleMagazzino::Opzione;

}  // namespace

frmEleMag::frmEleMag(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmEleMag"));
    // With nothing on the stack the mode becomes an empty string, which matches no row and ends in
    // the same error as an unknown letter.
    m_modo = StackParametri::Numero() > 0 ? StackParametri::Pop().toString() : QString();
    const Modo* modo = nullptr;
    // The comparison is case-sensitive, so a lower-case letter is not recognised. The pointer
    // stays valid because Modi is a constant at namespace scope.
    for (const Modo& m : Modi)
        if (m_modo == QLatin1String(m.lettera))
            modo = &m;
    if (!modo)
        Messaggi::ErroreInterno(QStringLiteral("Errore parametro"));
    setWindowTitle(QString::fromLatin1(modo->titolo));
    modFinestre::ImpostaArgomentoGuida(this, QString::fromLatin1(modo->guida));

    txtCodIni = Casella(this, "txtCodIni", 16, true);
    txtCodFin = Casella(this, "txtCodFin", 16, true);
    txtFamIni = Casella(this, "txtFamIni", 5, true);
    txtFamFin = Casella(this, "txtFamFin", 5, true);
    txtDescrIni = Casella(this, "txtDescrIni", 16, false);
    txtDescrFin = Casella(this, "txtDescrFin", 16, false);
    cmbProduttori = new QComboBox(this);
    cmbProduttori->setObjectName(QStringLiteral("cmbProduttori"));
    CaselleMagazzino::SvuotaConCanc(cmbProduttori);
    txtCollocazione = Casella(this, "txtCollocazione", 6, false);
    txtFornitore = ModificaMassiva::CasellaFornitoreTesto(this);
    chkPresenti = new QCheckBox(QStringLiteral("Solo articoli presenti"), this);
    chkPresenti->setObjectName(QStringLiteral("chkPresenti"));
    optOrdCodice = Opzione(this, "optOrdCodice", QStringLiteral("Codice"));
    optOrdFamiglia = Opzione(this, "optOrdFamiglia", QStringLiteral("Famiglia"));
    optOrdDescr = Opzione(this, "optOrdDescr", QStringLiteral("Descrizione"));
    const finestrastampa::Uscita uscita = finestrastampa::CreaUscita(this, false);
    optVideo = uscita.optVideo;
    optStampante = uscita.optStampante;
    frmFasciaPrezzo = new QGroupBox(QStringLiteral("Fascia di prezzo"), this);
    frmFasciaPrezzo->setObjectName(QStringLiteral("frmFasciaPrezzo"));
    auto* fasce = new QHBoxLayout(frmFasciaPrezzo);
    // Index and caption differ by one: optFascia[0] is named optFascia1 and shows 1, up to
    // optFascia[3] with 4. The name is kept in a variable so that its characters are still alive
    // while Opzione uses them.
    for (int n = 0; n < 4; ++n) {
        const QByteArray nome = "optFascia" + QByteArray::number(n + 1);
        optFascia[n] = Opzione(frmFasciaPrezzo, nome.constData(), QString::number(n + 1));
        fasce->addWidget(optFascia[n]);
    }
    optFascia[0]->setChecked(true);
    txtDataStampa = new DateGiornoMeseUD(this);
    txtDataStampa->setObjectName(QStringLiteral("txtDataStampa"));
    chkValor = new QCheckBox(QStringLiteral("Stampa valorizzata"), this);
    chkValor->setObjectName(QStringLiteral("chkValor"));
    frValorizzazione = new QGroupBox(QStringLiteral("Tipo di valorizzazione"), this);
    frValorizzazione->setObjectName(QStringLiteral("frValorizzazione"));
    // Created inside their own frame, these two exclude each other without affecting the price
    // band or order options.
    optUltimoCosto = Opzione(frValorizzazione, "optUltimoCosto", QStringLiteral("Ultimo costo"));
    optCostoMedio = Opzione(frValorizzazione, "optCostoMedio", QStringLiteral("Costo medio"));
    txtDataValIni = new DateGiornoMeseUD(frValorizzazione);
    txtDataValIni->setObjectName(QStringLiteral("txtDataValIni"));
    txtDataValFin = new DateGiornoMeseUD(frValorizzazione);
    txtDataValFin->setObjectName(QStringLiteral("txtDataValFin"));
    // The two ways on one line, the period of the average on the next: the window stays
    // within the screen's height with "Costo medio". Each line is laid out on its own, so that
    // the dates appearing do not move the options.
    auto* val = new QVBoxLayout(frValorizzazione);
    auto* lblIni = new QLabel(QStringLiteral("Data iniziale"), frValorizzazione);
    auto* lblFin = new QLabel(QStringLiteral("Data finale"), frValorizzazione);
    auto* modi = new QHBoxLayout;
    modi->addWidget(optUltimoCosto);
    modi->addWidget(optCostoMedio);
    modi->addStretch(1);
    auto* periodo = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{lblIni, txtDataValIni, lblFin, txtDataValFin})
        periodo->addWidget(w);
    periodo->addStretch(1);
    val->addLayout(modi);
    val->addLayout(periodo);
    val->addStretch(1);
    optUltimoCosto->setChecked(true);

    auto* campi = new QFormLayout;
    const auto riga = [&](const QString& testo, QWidget* w) { campi->addRow(Controlli::Etichetta(this, testo, w), w); };
    riga(QStringLiteral("Codice iniziale"), txtCodIni);
    riga(QStringLiteral("Codice finale"), txtCodFin);
    riga(QStringLiteral("Famiglia iniziale"), txtFamIni);
    riga(QStringLiteral("Famiglia finale"), txtFamFin);
    riga(QStringLiteral("Descrizione iniziale"), txtDescrIni);
    riga(QStringLiteral("Descrizione finale"), txtDescrFin);
    riga(QStringLiteral("Produttore"), cmbProduttori);
    riga(QStringLiteral("Collocazione"), txtCollocazione);
    riga(QStringLiteral("Fornitore"), txtFornitore);
    riga(QStringLiteral("Stampare giacenze in data"), txtDataStampa);
    campi->addRow(chkPresenti);
    auto* ordine = new QGroupBox(QStringLiteral("Ordinare secondo"), this);
    auto* ord = new QHBoxLayout(ordine);
    auto* gruppo = new QButtonGroup(ordine);
    // The options are created as children of the dialog; adding them to this layout moves them
    // into the frame, and the button group makes them exclusive.
    for (QRadioButton* o : {optOrdCodice, optOrdFamiglia, optOrdDescr}) {
        ord->addWidget(o);
        gruppo->addButton(o);
    }
    optOrdCodice->setChecked(true);
    auto* colonna = new QVBoxLayout;
    colonna->addLayout(campi);
    auto* ordineEUscita = new QHBoxLayout;
    ordineEUscita->addWidget(ordine, 1);
    ordineEUscita->addWidget(uscita.Frame2);
    colonna->addLayout(ordineEUscita);
    colonna->addWidget(frmFasciaPrezzo);
    colonna->addWidget(chkValor);
    colonna->addWidget(frValorizzazione);
    // The help topic set from Modi above is read back here, so that call must come first.
    const finestrastampa::Pulsanti p = finestrastampa::CompletaFinestra(this, colonna, modFinestre::ArgomentoGuida(this));
    cmdOk = p.cmdOk;
    cmdAbort = p.cmdAbort;
    cmdHelp = p.cmdHelp;
    // Needs cmdAbort, so it has to follow CompletaFinestra.
    m_fornitore = new ModificaMassiva::CasellaFornitore(txtFornitore, cmdAbort);

    // What each mode offers.
    const bool inventario = m_modo == u"I";
    // The supplier filter exists only for the price listing and the inventory.
    txtFornitore->setVisible(m_modo == u"P" || inventario);
    // The dialog is not on screen yet, so isVisible would give false here in every mode;
    // isVisibleTo reports what was just set. The label has to be hidden separately or it would
    // remain without its field.
    campi->labelForField(txtFornitore)->setVisible(txtFornitore->isVisibleTo(this));
    // The reorder listing is the one mode that does not offer this filter.
    chkPresenti->setVisible(m_modo != u"S");
    frmFasciaPrezzo->setVisible(m_modo == u"L");
    txtDataStampa->setVisible(inventario);
    campi->labelForField(txtDataStampa)->setVisible(inventario);
    chkValor->setVisible(inventario);
    // The valuation frame starts hidden in every mode, since only ticking chkValor reveals it, and
    // that box is shown for the inventory alone.
    frValorizzazione->setVisible(false);
    Contesto& c = Contesto::Corrente();
    const QDate lavoro = modDate::DataLavoro(c);
    txtDataStampa->SetText(lavoro.toString(QStringLiteral("dd/MM/yyyy")));
    // The averaging period runs from 1 January to the work date: with a work date of 17/05/2024 it
    // proposes 01/01/2024 to 17/05/2024.
    txtDataValIni->SetText(QDate(lavoro.year(), 1, 1).toString(QStringLiteral("dd/MM/yyyy")));
    txtDataValFin->SetText(lavoro.toString(QStringLiteral("dd/MM/yyyy")));
    // The period matters only for the average cost, so its dates and labels follow that option.
    const auto dateVal = [this, lblIni, lblFin] {
        for (QWidget* w : std::initializer_list<QWidget*>{txtDataValIni, txtDataValFin, lblIni, lblFin})
            w->setVisible(optCostoMedio->isChecked());
    };
    // toggled fires only on a change, so the starting state has to be applied by hand. Later,
    // picking the other option unchecks this one and fires it too.
    dateVal();
    connect(optCostoMedio, &QRadioButton::toggled, this, dateVal);
    connect(chkValor, &QCheckBox::toggled, frValorizzazione, &QWidget::setVisible);
    connect(cmdOk, &QPushButton::clicked, this, &frmEleMag::cmdOk_Click);
    modScelte::CaricaComboProduttori(cmbProduttori);
    modFinestre::CaricaForm(this, false);
    txtCodIni->setFocus();
}

void frmEleMag::cmdOk_Click()
{
    // A hidden supplier box is not verified, so it can't block a mode that does not offer it.
    if (txtFornitore->isVisibleTo(this) && !m_fornitore->Verifica())
        return;
    namespace E = modElencoArticoli;
    Contesto& c = Contesto::Corrente();
    E::Opzioni o;
    o.modo = m_modo;
    o.codIni = txtCodIni->text();
    o.codFin = txtCodFin->text();
    o.famIni = txtFamIni->text();
    o.famFin = txtFamFin->text();
    o.descrIni = txtDescrIni->text();
    o.descrFin = txtDescrFin->text();
    // Both the key and the shown name are taken, and only when a producer is selected; otherwise
    // both keep their defaults.
    if (cmbProduttori->currentIndex() >= 0) {
        o.idProduttore = cmbProduttori->currentData();
        o.nomeProduttore = cmbProduttori->currentText();
    }
    o.collocazione = txtCollocazione->text();
    // -1 stands for no supplier filter, and is forced when the box is hidden.
    o.idFornitore = txtFornitore->isVisibleTo(this) ? m_fornitore->Id() : -1;
    o.soloPresenti = chkPresenti->isVisibleTo(this) && chkPresenti->isChecked();
    o.ordine = optOrdFamiglia->isChecked() ? E::Opzioni::Ordine::Famiglia
               : optOrdDescr->isChecked()  ? E::Opzioni::Ordine::Descrizione
                                           : E::Opzioni::Ordine::Codice;
    // Turns the button position into the band number: the third button has index 2 and gives 3. It
    // is filled in every mode, although only the price list shows the choice.
    for (int n = 0; n < 4; ++n)
        if (optFascia[n]->isChecked())
            o.fascia = n + 1;
    const bool inventario = m_modo == u"I";
    // Valuation is tied to the inventory mode. costoMedio is copied as it stands, so here it has
    // meaning only together with valorizzata.
    o.valorizzata = inventario && chkValor->isChecked();
    o.costoMedio = optCostoMedio->isChecked();
    // The period is checked and passed on only when the average is really needed; in other cases
    // the preset dates are ignored, even if they were altered.
    if (o.valorizzata && o.costoMedio) {
        if (txtDataValIni->Text().trimmed().isEmpty() || txtDataValFin->Text().trimmed().isEmpty()) {
            modMessaggi::Messaggio(E::TestoDateValMancanti());
            return;
        }
        o.dataValIni = finestrastampa::Data(txtDataValIni);
        o.dataValFin = finestrastampa::Data(txtDataValFin);
        if (!o.dataValIni.isValid() || !o.dataValFin.isValid()) {
            modMessaggi::Messaggio(E::TestoDateValErrate());
            return;
        }
    }
    if (inventario) {
        // The inventory needs a stock date. The message tells a missing date from a wrong one, and
        // the focus goes back to the box.
        if (txtDataStampa->Text().trimmed().isEmpty() || !finestrastampa::Data(txtDataStampa).isValid()) {
            modMessaggi::Messaggio(txtDataStampa->Text().trimmed().isEmpty() ? E::TestoDataStampaMancante() : E::TestoDataStampaErrata());
            txtDataStampa->txtData()->setFocus();
            return;
        }
        o.dataStampa = finestrastampa::Data(txtDataStampa);
    }
    // Runs last because it needs the options complete. An empty string means they were accepted;
    // otherwise the text is shown as it is and nothing is printed.
    const QString errore = E::Controlla(c.Db(), o);
    if (!errore.isEmpty()) {
        modMessaggi::Messaggio(errore);
        return;
    }
    const bool stampante = optStampante->isChecked();
    // Declared outside the writer so that what it reports can still be read once the report is
    // over.
    E::Risultato r;
    const bool fatto = ProceduraReport::Esegui(this, stampante ? ProceduraReport::Uscita::Stampante : ProceduraReport::Uscita::Video,
                                               E::Intestazione(o, modLetture::RagioneSocialeDitta(c.Db()), modDate::DataLavoro(c), stampante),
                                               [&](modStampa::FileStampa& f) { r = E::ScriviElencoArticoli(c, f, o); });
    // The notice about the last cost waits for the end of the run, since only the writer finds out
    // whether that cost was used.
    if (r.ultimoCostoUsato)
        modMessaggi::Notifica(E::TestoUltimoCosto());
    // A finished print closes the window; a screen listing keeps it open for another run with
    // other filters.
    if (fatto && stampante)
        accept();
}
