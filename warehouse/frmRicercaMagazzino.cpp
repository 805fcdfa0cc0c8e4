/*
 * Turns the boxes of a search form into an elenco::Ricerca and gives the resulting list to the
 * warehouse browse. The seven text rows are built from one table, and m_testi and m_modi keep
 * their boxes in the same order as the searched columns, which lets cmdOk_Click pair them by
 * index. The supplier is different: its typed text has to be resolved to m_idFornitore, either
 * when the box is left, through eventFilter, or on OK. The browse's list is replaced only when the
 * search finds something.
 */
#include "warehouse/frmRicercaMagazzino.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/modDatabase.h"
#include "core/modMessaggi.h"
#include "core/Colonne.h"
#include "core/ui/CasellaRicerca.h"
#include "core/ui/Clessidra.h"
#include "core/ui/Controlli.h"
#include "core/ui/TestoMaiuscolo.h"
#include "core/ui/modFinestre.h"
#include "core/ui/modScelte.h"
#include "warehouse/frmBrMagazz.h"
#include "warehouse/modElencoMagazzino.h"

namespace elenco = modElencoMagazzino;

frmRicercaMagazzino::frmRicercaMagazzino(frmBrMagazz& br) : QDialog(&br), m_elenco(br)
{
    setObjectName(QStringLiteral("frmRicercaMagazzino"));
    setWindowTitle(QStringLiteral("Ricerca avanzata articoli di magazzino"));

    struct Campo {
        const char* testo;
        const char* casella;
        const char* modo;
        int lunghezza;
        bool maiuscolo;
    };
    // In the order of elenco::ColonneRicerca().
    namespace M = Colonne::Magazzino;
    // Position matters three times: cmdOk_Click pairs row i with column i of ColonneRicerca(), and
    // the named pointers below are taken by fixed index. A row added in the middle must be added
    // at the same place in ColonneRicerca(), and the indexes after it shifted.
    const QList<Campo> campi = {{"Codice", "txtCodice", "cmbCodice", M::Codice.lunghezza, true},
                                {"Codice a barre", "txtBarcode", "cmbBarcode", M::Barcode.lunghezza, true},
                                {"Famiglia", "txtFam", "cmbFam", M::Famiglia.lunghezza, true},
                                {"U.M.", "txtUM", "cmbUM", M::UM.lunghezza, false},
                                {"Descrizione", "txtDescr", "cmbDescr", M::Descrizione.lunghezza, false},
                                {"Collocazione", "txtCollocazione", "cmbCollocazione", M::Collocazione.lunghezza, false},
                                {"Note", "txtNote", "cmbNote", 30, false}};
    auto* griglia = new QGridLayout;
    for (int i = 0; i < campi.size(); ++i) {
        const Campo& c = campi.at(i);
        auto* t = new QLineEdit(this);
        t->setObjectName(QLatin1String(c.casella));
        t->setMaxLength(c.lunghezza);
        if (c.maiuscolo)
            TestoMaiuscolo(t);
        // Sized for the longest text the box accepts, measured in a wide letter: a length of 30
        // gives the width of thirty W.
        Controlli::LarghezzaPer(t, QString(c.lunghezza, QLatin1Char('W')));
        auto* m = new QComboBox(this);
        m->setObjectName(QLatin1String(c.modo));
        // cmdOk_Click casts the chosen index straight to elenco::Confronto, so these entries must
        // stay in the order of that enum's values.
        m->addItems({QStringLiteral("Inizia con"), QStringLiteral("Uguale a"), QStringLiteral("Contiene")});
        m->setCurrentIndex(0);
        griglia->addWidget(Controlli::Etichetta(this, QString::fromUtf8(c.testo), t), i, 0);
        griglia->addWidget(m, i, 1);
        griglia->addWidget(t, i, 2);
        m_testi << t;
        m_modi << m;
    }
    // The named members point to the same widgets as the two lists; they aren't further boxes.
    txtCodice = m_testi.at(0);
    txtBarcode = m_testi.at(1);
    txtFam = m_testi.at(2);
    txtUM = m_testi.at(3);
    txtDescr = m_testi.at(4);
    txtCollocazione = m_testi.at(5);
    txtNote = m_testi.at(6);
    cmbCodice = m_modi.at(0);
    cmbBarcode = m_modi.at(1);
    cmbFam = m_modi.at(2);
    cmbUM = m_modi.at(3);
    cmbDescr = m_modi.at(4);
    cmbCollocazione = m_modi.at(5);
    cmbNote = m_modi.at(6);

    cmbProduttori = new QComboBox(this);
    cmbProduttori->setObjectName(QStringLiteral("cmbProduttori"));
    modScelte::CaricaComboProduttori(cmbProduttori);
    cmbProduttori->installEventFilter(this);
    txtCliente = new QLineEdit(this);
    txtCliente->setObjectName(QStringLiteral("txtCliente"));
    txtCliente->setMaxLength(25);
    TestoMaiuscolo(txtCliente);
    Controlli::LarghezzaPer(txtCliente, QString(25, QLatin1Char('W')));
    txtCliente->installEventFilter(this);
    CasellaRicerca::Imposta(txtCliente, [this] { return VerificaFornitore(); });
    // The producer and supplier rows follow the table: with seven fields they take grid rows 7 and
    // 8, and their boxes span the comparison and text columns.
    const int n = int(campi.size());
    griglia->addWidget(Controlli::Etichetta(this, QStringLiteral("Produttore"), cmbProduttori), n, 0);
    griglia->addWidget(cmbProduttori, n, 1, 1, 2);
    griglia->addWidget(Controlli::Etichetta(this, QStringLiteral("Fornitore"), txtCliente), n + 1, 0);
    griglia->addWidget(txtCliente, n + 1, 1, 1, 2);
    griglia->setColumnStretch(2, 1);

    cmdOk = Controlli::Pulsante(this, "cmdOk", QStringLiteral("OK"));
    cmdOk->setDefault(true);
    cmdAbort = Controlli::Pulsante(this, "cmdAbort", QStringLiteral("Annulla"));
    cmdHelp = Controlli::Pulsante(this, "cmdHelp", QStringLiteral("&?"));
    auto* l = new QVBoxLayout(this);
    l->addLayout(griglia);
    l->addLayout(Controlli::RigaPulsanti({cmdOk, cmdAbort, cmdHelp}));

    connect(cmdOk, &QPushButton::clicked, this, &frmRicercaMagazzino::cmdOk_Click);
    connect(cmdAbort, &QPushButton::clicked, this, &QDialog::reject);
    modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("RicercaAvanzataMagazzino.htm"));
}

bool frmRicercaMagazzino::VerificaFornitore()
{
    // CliForLasciato updates m_idFornitore from the text. The result is true with a supplier found
    // and also with a blank box, which just means no supplier filter.
    modScelte::CliForLasciato(txtCliente, m_idFornitore, QStringLiteral("F"), false);
    return m_idFornitore || txtCliente->text().trimmed().isEmpty();
}

void frmRicercaMagazzino::cmdOk_Click()
{
    // A supplier typed is looked up first; one not found or not chosen stops the search.
    if (!ConfermaCaselle(this))
        return;
    elenco::Ricerca r;
    const QStringList& colonne = elenco::ColonneRicerca();
    for (int i = 0; i < colonne.size(); ++i)
        r.criteri.append({colonne.at(i), m_testi.at(i)->text(), static_cast<elenco::Confronto>(m_modi.at(i)->currentIndex())});
    // With no producer selected the value is a null QVariant instead of the data of some entry.
    r.idProduttore = cmbProduttori->currentIndex() < 0 ? QVariant() : cmbProduttori->currentData();
    // Both conditions are needed: an identifier can remain from an earlier lookup after the box
    // has been blanked, and it must not filter the search then.
    if (m_idFornitore && !txtCliente->text().trimmed().isEmpty())
        r.idFornitore = *m_idFornitore;
    // The browse's own setting for articles in stock is carried into the search, so it isn't asked
    // for again in this window.
    r.soloPresenti = m_elenco.SoloPresenti();
    const elenco::Elenco lista = elenco::RicercaAvanzata(r);
    bool vuoto;
    {
        // The inner block ends the Clessidra before the notification below is shown.
        Clessidra c(this);
        vuoto = elenco::Vuoto(modDatabase::Db(), lista);
    }
    if (vuoto) {
        modMessaggi::Notifica(QStringLiteral("Non sono stati trovati articoli"));
        // Returns without accept(): the window stays open with its criteria, and the browse keeps
        // the list it had.
        return;
    }
    m_elenco.ImpostaLista(lista);
    accept();
}

bool frmRicercaMagazzino::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (oggetto == cmbProduttori && Controlli::SvuotaListaDaTasto(oggetto, evento))
        return true;
    // Leaving the box starts the lookup, except when it is empty or when the focus has gone to
    // Annulla: someone giving up must not be made to choose a supplier first. The event still goes
    // on to QDialog afterwards.
    if (oggetto == txtCliente && modScelte::CasellaLasciata(evento) && !txtCliente->text().isEmpty()
        && QApplication::focusWidget() != cmdAbort)
        CasellaRicerca::Di(txtCliente)->Conferma();
    return QDialog::eventFilter(oggetto, evento);
}
