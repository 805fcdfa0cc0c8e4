/*
 * Shows a recordset of candidate articles in a grid and leaves that recordset positioned on the
 * row the user picks. ModelloScelta reads its cells directly from the recordset, so grid row,
 * model row and record position are the same number throughout. The constructor takes the price
 * band from StackParametri, ImpostaScelta then attaches the rows and decides which columns appear,
 * and cmdOk_Click moves the recordset before accepting. The stock filter only hides grid rows,
 * because removing them would break that numbering.
 */
#include "warehouse/frmScArt.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <stdexcept>

#include "core/Contesto.h"
#include "core/StackParametri.h"
#include "core/modLetture.h"
#include "core/modOpzioni.h"
#include "core/modTesto.h"
#include "core/ui/Controlli.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modFinestre.h"
#include "platform/DecimaleDb.h"
#include "platform/Recordset.h"

namespace {

// The order is shared with the titles in headerData, and data() right-aligns the range from
// Giacenza to Prezzo, so the numeric columns must stay next to each other. NumeroColonne comes
// last, which makes it the column count, 7.
enum ColonnaScelta { Famiglia, Codice, Descrizione, Giacenza, Impegnato, Prezzo, CodForn, NumeroColonne };

// The candidate rows with the band's selling price worked out for each.
class ModelloScelta : public QAbstractTableModel {
public:
    ModelloScelta(db::Recordset& righe, int fascia, QObject* genitore)
        : QAbstractTableModel(genitore), m_righe(righe), m_fascia(fascia)
    {
    }
    // A flat table: a valid parent index is a cell, and cells have no children.
    int rowCount(const QModelIndex& g) const override { return g.isValid() ? 0 : m_righe.RecordCount(); }
    int columnCount(const QModelIndex& g) const override { return g.isValid() ? 0 : NumeroColonne; }
    QVariant headerData(int sezione, Qt::Orientation o, int ruolo) const override
    {
        static const QStringList titoli = {QStringLiteral("Famiglia"),  QStringLiteral("Codice"),    QStringLiteral("Descrizione"),
                                           QStringLiteral("Giacenza"),  QStringLiteral("Impegnato"), QStringLiteral("Prezzo"),
                                           QStringLiteral("Cod. Forn.")};
        if (o == Qt::Horizontal && ruolo == Qt::DisplayRole)
            return titoli.value(sezione);
        return {};
    }
    QVariant data(const QModelIndex& i, int ruolo) const override
    {
        if (!i.isValid())
            return {};
        if (ruolo == Qt::TextAlignmentRole)
            return i.column() >= Giacenza && i.column() <= Prezzo ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
        if (ruolo != Qt::DisplayRole)
            return {};
        // A field the recordset lacks gives an empty value instead of an invalid index; CodPForn,
        // for one, isn't in every set of candidates, as ImpostaScelta allows for.
        const auto campo = [&](const QString& nome) {
            const int c = m_righe.IndiceCampo(nome);
            return c < 0 ? QVariant() : m_righe.Riga(i.row()).at(c);
        };
        const auto quantita = [](const QVariant& v) {
            // A damaged stored text is shown as it is: nothing throws from a cell.
            const auto n = decimale::LeggiDb(v);
            return OpzioniProgramma.QuantitaConDecimali && n ? modTesto::FormattaQuantita(Contesto::Corrente(), *n)
                                                             : modTesto::NullAStringa(v);
        };
        switch (i.column()) {
        case Famiglia: return modTesto::NullAStringa(campo(QStringLiteral("Famiglia")));
        case Codice: return modTesto::NullAStringa(campo(QStringLiteral("Codice")));
        case Descrizione: return modTesto::NullAStringa(campo(QStringLiteral("Descrizione")));
        case Giacenza: return quantita(campo(QStringLiteral("Giacenza")));
        case Impegnato: return quantita(campo(QStringLiteral("QImpegnata")));
        // The markup field is picked by name from the band: band 2 reads Ricar2, and the price is
        // worked out from it with the net and list prices of the row. Outside 1 to 4 there is no
        // such field to read, and the cell stays empty.
        case Prezzo: {
            if (m_fascia < 1 || m_fascia > 4)
                return QString();
            try {
                const QString prezzo = modLetture::CalcolaPrezzoVendita(Contesto::Corrente(),
                    campo(QStringLiteral("Ricar") + QString::number(m_fascia)), campo(QStringLiteral("PrezzoNetto")),
                    campo(QStringLiteral("PrezzoListino")), QString(), false);
                return modTesto::FormattaDouble(modTesto::ValoreDouble(prezzo), 2);
            } catch (const std::overflow_error&) {
                return QString();  // costs or percentages beyond range: no price, nothing thrown from a cell
            }
        }
        case CodForn: return modTesto::NullAStringa(campo(QStringLiteral("CodPForn")));
        default: return {};
        }
    }

private:
    // Not owned and not copied: the caller's recordset must outlive the use of this model.
    db::Recordset& m_righe;
    int m_fascia;
};

}  // namespace

frmScArt::frmScArt(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmScArt"));
    setWindowTitle(QStringLiteral("Scelta articolo"));
    // The caller must push the band before creating the window. It is popped first because the
    // width below and, later, the model and the Prezzo column depend on it.
    m_fascia = StackParametri::Pop().toInt();

    DBGrid1 = Controlli::GrigliaElenco(this, "DBGrid1");
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    chkSoloPresenti = new QCheckBox(QStringLiteral("Solo articoli &presenti"), this);
    chkSoloPresenti->setObjectName(QStringLiteral("chkSoloPresenti"));
    cmdOk = Controlli::Pulsante(this, "cmdOk", QStringLiteral("OK"));
    cmdOk->setDefault(true);
    cmdAbort = Controlli::Pulsante(this, "cmdAbort", QStringLiteral("Annulla"));
    cmdHelp = Controlli::Pulsante(this, "cmdHelp", QStringLiteral("&?"));
    auto* sotto = new QHBoxLayout;
    sotto->addWidget(chkSoloPresenti);
    sotto->addStretch();
    for (QPushButton* b : {cmdOk, cmdAbort, cmdHelp})
        sotto->addWidget(b);
    auto* l = new QVBoxLayout(this);
    l->addWidget(DBGrid1, 1);
    l->addLayout(sotto);

    connect(cmdOk, &QPushButton::clicked, this, &frmScArt::cmdOk_Click);
    connect(DBGrid1, &QTableView::doubleClicked, this, &frmScArt::cmdOk_Click);
    connect(cmdAbort, &QPushButton::clicked, this, &QDialog::reject);
    connect(chkSoloPresenti, &QCheckBox::clicked, this, &frmScArt::chkSoloPresenti_Click);
    modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("SceltaArticoloMagazzino.htm"));

    // Wider when it shows the committed quantity or a price.
    const bool larga = OpzioniProgramma.GestireQuantitaImpegnata || (m_fascia >= 1 && m_fascia <= 4);
    resize(larga ? 680 : 580, 380);
    // The initial size becomes the minimum and the width also the maximum, so the window can grow
    // only in height.
    setMinimumSize(size());
    setMaximumWidth(width());
    modFinestre::ImpostaRidimensionabile(this);
}

frmScArt::~frmScArt() = default;

void frmScArt::ImpostaScelta(db::Recordset& righe, const QVariant& parametro)
{
    Q_UNUSED(parametro);  // the chooser's caller reads the chosen row with that supplier's link
    m_righe = &righe;
    // On a second call the old model goes at once; as a child of the window it would otherwise
    // stay until the window is destroyed, still referring to the earlier recordset.
    delete m_modello;
    m_modello = new ModelloScelta(righe, m_fascia, this);
    // Set before the columns are hidden, since the grid has no sections to hide until it has a
    // model.
    DBGrid1->setModel(m_modello);
    const bool giornale = OpzioniProgramma.GestireGiornaleDiMagazzino;
    DBGrid1->setColumnHidden(Giacenza, !giornale);
    DBGrid1->setColumnHidden(Impegnato, !OpzioniProgramma.GestireQuantitaImpegnata);
    DBGrid1->setColumnHidden(Prezzo, m_fascia < 1 || m_fascia > 4);
    DBGrid1->setColumnHidden(CodForn, righe.IndiceCampo(QStringLiteral("CodPForn")) < 0);
    chkSoloPresenti->setVisible(giornale);
    // Without the stock journal the box is both hidden and unchecked, so a remembered setting
    // can't filter rows by a quantity the user doesn't see.
    chkSoloPresenti->setChecked(giornale && OpzioniProgramma.SoloArticoliPresenti);
    Controlli::AdattaColonne(DBGrid1, Descrizione);
    // Called by hand because setChecked doesn't emit clicked. It also selects the first row.
    chkSoloPresenti_Click();
}

void frmScArt::chkSoloPresenti_Click()
{
    if (!m_righe)
        return;
    // The rows stay where they are, hidden: the chosen row is the recordset's own.
    const bool solo = chkSoloPresenti->isChecked();
    const int giacenza = m_righe->IndiceCampo(QStringLiteral("Giacenza"));
    int prima = -1;
    for (int r = 0; r < m_righe->RecordCount(); ++r) {
        // Only a quantity of exactly zero is hidden, so a negative one stays. One that can't be
        // read falls back to Numero{1, 0} and stays too, and without a Giacenza field no row is
        // hidden.
        const bool nascosta = solo && giacenza >= 0 && decimale::LeggiDb(m_righe->Riga(r).at(giacenza)).value_or(decimale::Numero{1, 0}).cifre == 0;
        DBGrid1->setRowHidden(r, nascosta);
        if (!nascosta && prima < 0)
            prima = r;
    }
    // Selects the first row still shown, or nothing if all are hidden. If rows 0 and 1 have zero
    // stock and row 2 has 5, the filter selects row 2. An earlier selection isn't kept.
    DBGrid1->setCurrentIndex(prima < 0 ? QModelIndex() : m_modello->index(prima, Codice));
}

void frmScArt::cmdOk_Click()
{
    const QModelIndex i = DBGrid1->currentIndex();
    // Nothing shown (every candidate filtered out): the window stays open with nothing chosen.
    if (!m_righe || !i.isValid() || DBGrid1->isRowHidden(i.row()) || i.row() >= m_righe->RecordCount())
        return;
    // This is how the choice reaches the caller: the position has to be set before accept() ends
    // the dialog.
    m_righe->SetAbsolutePosition(i.row());
    accept();
}

void frmScArt::done(int risultato)
{
    // The filter is remembered on Annulla as well as on OK. With the box hidden it was forced off,
    // and saving that would overwrite the user's setting. isVisibleTo asks about the box relative
    // to this window, whether or not the window itself is on screen.
    if (chkSoloPresenti->isVisibleTo(this))
        OpzioniProgramma.SoloArticoliPresenti = chkSoloPresenti->isChecked();
    QDialog::done(risultato);
}

REGISTRA_FINESTRA(frmScArt)
