/*
 * Edits the uses recorded for one VAT year in a grid over the UtilizziIVA table. ModelloUtilizzi
 * shows the rows of the recordset Data1 and holds the texts of the single row being typed; these
 * reach the database only when SalvaRiga has checked them. SalvaRiga runs when the cursor leaves
 * the row and when the window closes, and a refusal stops either move. After a write the model
 * must be told through Scritta, or through Ricarica after a requery, so that its row count follows
 * the recordset.
 */
#include "fiscal/frmUtilizziIVAF24.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "core/StackParametri.h"
#include "core/modDatabase.h"
#include "core/modDate.h"
#include "core/modErroriCondivisione.h"
#include "core/modMessaggi.h"
#include "core/modOpzioni.h"
#include "core/modTastiera.h"
#include "core/modTesto.h"
#include "core/ui/AperturaDitta.h"
#include "core/ui/Controlli.h"
#include "core/ui/FiltroCasella.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modArchivi.h"
#include "core/ui/modFinestre.h"
#include "platform/Database.h"
#include "platform/Importo.h"

REGISTRA_FINESTRA(frmUtilizziIVAF24)

namespace utilizzif24 {

// The values index Campi as well as the grid's columns, so both lists must keep the same order;
// the Campi names serve as field names and as headings.
enum Colonna { ColAnno, ColData, ColImporto, ColDescrizione, NumeroColonne };
const char* const Campi[NumeroColonne] = {"Anno", "Data", "Importo", "Descrizione"};

// Only the first ten characters count, so a stored 2024-03-31 00:00:00 gives 31 March 2024; null
// gives an invalid date.
QDate DataDaIso(const QVariant& v) { return v.isNull() ? QDate() : QDate::fromString(v.toString().left(10), Qt::ISODate); }

// A date passed on the stack: a date, or a text in ISO form or as typed.
QDate DataParametro(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    const QDate iso = DataDaIso(v);
    if (iso.isValid())
        return iso;
    // Text that is not ISO is read as typed; if that fails too, the result is an invalid date.
    return modDate::ConvertiData(v.toString()).value_or(QDate());
}

// The grid's rows: the recordset's rows and one more for a new use. The row being typed keeps
// its texts here until it is written.
class ModelloUtilizzi : public QAbstractTableModel {
public:
    ModelloUtilizzi(db::Recordset& rs, int decimali, QObject* genitore)
        : QAbstractTableModel(genitore), m_rs(rs), m_decimali(decimali), m_righe(rs.RecordCount())
    {
    }

    // One row beyond those stored: with 3 uses the view has 4 rows, and row 3 is the blank one.
    int rowCount(const QModelIndex& genitore = QModelIndex()) const override { return genitore.isValid() ? 0 : m_righe + 1; }
    int columnCount(const QModelIndex& genitore = QModelIndex()) const override
    {
        return genitore.isValid() ? 0 : NumeroColonne;
    }

    QVariant data(const QModelIndex& indice, int ruolo) const override
    {
        if (!checkIndex(indice, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return {};
        if (ruolo == Qt::TextAlignmentRole) {
            const bool numero = indice.column() == ColAnno || indice.column() == ColImporto;
            return int((numero ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        }
        if (ruolo != Qt::DisplayRole && ruolo != Qt::EditRole)
            return {};
        // The row being typed is read from its texts, ahead of the recordset, which still has the
        // old values or no such row.
        if (indice.row() == m_riga)
            return m_celle.at(indice.column());
        // A row just written shows as stored before the row for the next use is added.
        if (indice.row() >= m_rs.RecordCount())
            return QString();
        return Testo(indice.row(), indice.column(), ruolo == Qt::EditRole);
    }

    bool setData(const QModelIndex& indice, const QVariant& valore, int ruolo) override
    {
        if (!checkIndex(indice, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || ruolo != Qt::EditRole)
            return false;
        if (m_riga >= 0 && m_riga != indice.row())
            return false;  // another row is still being typed
        // The first change to a row copies its cells as edit text and, for a stored row, its raw
        // field values. SalvaRiga later compares those values with the database; for a new row the
        // list stays empty.
        if (m_riga < 0) {
            m_riga = indice.row();
            m_celle.clear();
            m_originali.clear();
            for (int c = 0; c < NumeroColonne; ++c)
                m_celle << (m_riga < m_righe ? Testo(m_riga, c, true) : QString());
            if (m_riga < m_righe)
                m_originali = m_rs.Riga(m_riga);
        }
        m_celle[indice.column()] = valore.toString();
        emit dataChanged(index(indice.row(), 0), index(indice.row(), NumeroColonne - 1));
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex& indice) const override
    {
        if (!indice.isValid())
            return Qt::NoItemFlags;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    }

    QVariant headerData(int sezione, Qt::Orientation orientamento, int ruolo) const override
    {
        if (ruolo != Qt::DisplayRole || orientamento != Qt::Horizontal || sezione < 0 || sezione >= NumeroColonne)
            return QAbstractTableModel::headerData(sezione, orientamento, ruolo);
        return QString::fromLatin1(Campi[sezione]);
    }

    bool InModifica() const { return m_riga >= 0; }
    int Riga() const { return m_riga; }
    // Rows from m_righe on have no record yet. With no row being typed m_riga is -1 and the answer
    // is false.
    bool Nuova() const { return m_riga >= m_righe; }
    QString Cella(int colonna) const { return m_celle.value(colonna); }
    const QVariantList& Originali() const { return m_originali; }

    void Annulla()
    {
        // m_riga is cleared before the signal, so a view that asks for the cells again gets the
        // stored values, or blanks on the last row.
        const int riga = m_riga;
        m_riga = -1;
        if (riga >= 0)
            emit dataChanged(index(riga, 0), index(riga, NumeroColonne - 1));
    }

    // The row typed has been written into the recordset.
    void Scritta()
    {
        const int riga = m_riga;
        m_riga = -1;
        emit dataChanged(index(riga, 0), index(riga, NumeroColonne - 1));
        // A new row makes the recordset longer than m_righe. With m_righe 3 and now 4 records,
        // index 4 is inserted as the next blank row and rowCount becomes 5; an edited row adds
        // none.
        if (m_rs.RecordCount() > m_righe) {
            beginInsertRows(QModelIndex(), m_righe + 1, m_rs.RecordCount());
            m_righe = m_rs.RecordCount();
            endInsertRows();
        }
    }

    void Ricarica()
    {
        // The texts being typed are given up here and the row count is taken anew, since records
        // may have come or gone.
        beginResetModel();
        m_riga = -1;
        m_righe = m_rs.RecordCount();
        endResetModel();
    }

private:
    QString Testo(int riga, int colonna, bool perModifica) const
    {
        const QVariant v = m_rs.Riga(riga).at(m_rs.IndiceCampo(QLatin1String(Campi[colonna])));
        switch (colonna) {
        case ColData:
            return modDate::DataInTesto(DataDaIso(v));
        case ColImporto: {
            if (v.isNull())
                return QString();
            const QString testo = modTesto::FormattaCurrency(Importo::DaDb(v), m_decimali);
            // The editor gets the amount without thousands points: 1.234,56 in the grid becomes
            // 1234,56 for typing.
            return perModifica ? QString(testo).remove(u'.') : testo;
        }
        default:
            return modTesto::NullAStringa(v);
        }
    }

    db::Recordset& m_rs;
    int m_decimali;
    // Stored rows the view knows of; it can lag behind RecordCount between a write and Scritta.
    int m_righe;
    // Row being typed, or -1 for none; there is at most one.
    int m_riga = -1;
    QStringList m_celle;
    // Field values as they stood when typing began, in the recordset's field order.
    QVariantList m_originali;
};

// Cell editors: the amount goes through the amount filter of the default currency.
class DelegatoUtilizzi : public QStyledItemDelegate {
public:
    DelegatoUtilizzi(QString moneta, QObject* genitore) : QStyledItemDelegate(genitore), m_moneta(std::move(moneta)) {}

    QWidget* createEditor(QWidget* genitore, const QStyleOptionViewItem&, const QModelIndex& indice) const override
    {
        auto* casella = new QLineEdit(genitore);
        casella->setFrame(false);
        if (indice.column() == ColImporto) {
            const QString moneta = m_moneta;
            filtrocasella::Applica(casella, [moneta](char16_t tasto, modTastiera::StatoCasella& s) {
                return modTastiera::ImportoKeyPress(tasto, s, moneta);
            });
        }
        m_editore = casella;
        return casella;
    }

    void destroyEditor(QWidget* editore, const QModelIndex& indice) const override
    {
        // Cleared at once, since Qt deletes the editor later and the pointer would still look
        // open; the comparison spares a newer editor.
        if (editore == m_editore)
            m_editore = nullptr;
        QStyledItemDelegate::destroyEditor(editore, indice);
    }

    QLineEdit* Editore() const { return m_editore; }

private:
    QString m_moneta;
    mutable QPointer<QLineEdit> m_editore;
};

}  // namespace utilizzif24

using namespace utilizzif24;
using modMessaggi::Messaggio;

frmUtilizziIVAF24::frmUtilizziIVAF24(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmUtilizziIVAF24"));
    // Taken off in reverse: the caller pushes the start date, the end date and then the year.
    m_anno = StackParametri::Pop().toInt();
    m_dataFin = DataParametro(StackParametri::Pop());
    m_dataIni = DataParametro(StackParametri::Pop());
    setWindowTitle(QStringLiteral("Utilizzi I.V.A. su F24") + QStringLiteral(" - Esercizio ") + QString::number(m_anno));

    AperturaDitta::Apri(genitore);
    Data1 = db::Recordset::ApriTabella(modDatabase::Db(), QStringLiteral("UtilizziIVA"),
                                       QStringLiteral("SELECT * FROM UtilizziIVA WHERE Anno = ? ORDER BY Data, idRiga"), {m_anno});
    const QString moneta = OpzioniProgramma.MonetaDefault;

    TDBGrid1 = new QTableView(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    m_modello = new ModelloUtilizzi(Data1, moneta == u"L" ? 0 : 2, this);
    m_delegato = new DelegatoUtilizzi(moneta, this);
    // setModel gives the view a new selection model, so it must come before the connection to
    // selectionModel() below.
    TDBGrid1->setModel(m_modello);
    TDBGrid1->setItemDelegate(m_delegato);
    TDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    TDBGrid1->horizontalHeader()->setStretchLastSection(true);
    TDBGrid1->installEventFilter(this);

    cmdChiudi = Controlli::Pulsante(this, "cmdChiudi", QStringLiteral("&Chiudi"));
    cmdHelp = Controlli::Pulsante(this, "cmdHelp", QStringLiteral("&?"));
    auto* pulsanti = Controlli::RigaPulsanti({cmdChiudi, cmdHelp});
    auto* principale = new QVBoxLayout(this);
    principale->addWidget(TDBGrid1, 1);
    principale->addLayout(pulsanti);
    resize(520, 300);

    connect(cmdChiudi, &QPushButton::clicked, this, &QDialog::accept);
    modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("UtilizziIvaF24.htm"));
    // Leaving a row writes it; a row that cannot be written keeps the cursor.
    connect(TDBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& corrente, const QModelIndex& precedente) {
                if (m_riposizionando || !m_modello->InModifica() || precedente.row() != m_modello->Riga()
                    || corrente.row() == precedente.row())
                    return;
                if (!SalvaRiga()) {
                    // Putting the cursor back raises currentRowChanged again; the flag makes that
                    // inner call return at once.
                    m_riposizionando = true;
                    TDBGrid1->setCurrentIndex(precedente);
                    m_riposizionando = false;
                }
            });
}

bool frmUtilizziIVAF24::RigaInModifica() const { return m_modello->InModifica(); }

void frmUtilizziIVAF24::AnnullaRiga() { m_modello->Annulla(); }

// True means that no row is waiting to be written, so the caller may go on; false leaves the typed
// row as it is, to be corrected or tried again.
bool frmUtilizziIVAF24::SalvaRiga()
{
    if (!m_modello->InModifica())
        return true;
    const QString data = m_modello->Cella(ColData).trimmed();
    const QString importo = m_modello->Cella(ColImporto).trimmed();
    if (data.isEmpty()) {
        Messaggio(QStringLiteral("Data mancante"));
        return false;
    }
    if (!modDate::DataValida(data)) {
        Messaggio(QStringLiteral("Data non corretta"));
        return false;
    }
    const QDate giorno = *modDate::ConvertiData(data);
    if (giorno < m_dataIni || giorno > m_dataFin) {
        Messaggio(QStringLiteral("La data non fa parte dell'esercizio IVA specificato"));
        return false;
    }
    if (importo.isEmpty()) {
        Messaggio(QStringLiteral("Importo mancante"));
        return false;
    }
    const std::optional<Importo> valore = Importo::DaTesto(importo);
    // Text pasted past the key filter may hold more decimals than the currency has.
    const int decimali = OpzioniProgramma.MonetaDefault == u"L" ? 0 : 2;
    // An amount must equal its own rounding: 12,345 in euro and 12,5 in lire are refused, while
    // 12,30 in euro passes.
    if (!valore || valore->Arrotonda(decimali) != *valore) {
        Messaggio(QStringLiteral("Importo non corretto"));
        return false;
    }
    const QString descrizione = m_modello->Cella(ColDescrizione);
    const int riga = m_modello->Riga();
    const bool nuova = m_modello->Nuova();
    // Set inside the write to tell a row altered elsewhere from other failures, since the result
    // of EseguiScrittura is just true or false.
    bool cambiataDaAltri = false;
    const bool scritta = modErroriCondivisione::EseguiScrittura(
        modDatabase::Db(),
        [&](modErroriCondivisione::Scrittura& s) {
            if (nuova) {
                Data1.AddNew();
            } else {
                // The row must still be as it was shown.
                Data1.SetAbsolutePosition(riga);
                // The record is read again just before editing, and a false result is taken as a
                // deleted record. A field that differs from the values kept by setData stops the
                // write before Edit().
                const bool presente = s.Passo([&] { return Data1.RileggiCorrente(); });
                bool cambiata = !presente;
                for (int i = 0; presente && i < Data1.NumeroCampi(); ++i)
                    cambiata = cambiata || modArchivi::ValoreCambiato(m_modello->Originali().value(i), Data1.Campo(i));
                if (cambiata) {
                    cambiataDaAltri = true;
                    const int numero = presente ? db::ErrRecordModificato : db::ErrRecordEliminato;
                    throw db::ErroreDb(numero, db::DescrizioneErrore(numero));
                }
                Data1.Edit();
            }
            // The year is the window's own, whatever the Anno cell holds; the date goes in as ISO
            // text, the form DataDaIso reads back, and an empty description as null.
            Data1.Imposta(QStringLiteral("Anno"), m_anno);
            Data1.Imposta(QStringLiteral("Data"), giorno.toString(Qt::ISODate));
            Data1.Imposta(QStringLiteral("Importo"), valore->PerDb());
            Data1.Imposta(QStringLiteral("Descrizione"), descrizione.isEmpty() ? QVariant() : QVariant(descrizione));
            s.Passo([&] { Data1.Update(); });
        },
        {}, &Data1);
    if (scritta) {
        m_modello->Scritta();
        return true;
    }
    if (cambiataDaAltri) {
        // The user has been told; the rows are shown as they are stored now.
        Data1.Requery();
        // The typed texts are dropped, so no row is left waiting, and true lets the cursor move or
        // the window close.
        m_modello->Ricarica();
        return true;
    }
    return false;
}

bool frmUtilizziIVAF24::eventFilter(QObject* oggetto, QEvent* evento)
{
    // With an editor open, Escape belongs to that cell. Otherwise it undoes the whole row and is
    // consumed, since QDialog would take it as a request to close.
    if (oggetto == TDBGrid1 && evento->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Escape && m_modello->InModifica() && !m_delegato->Editore()) {
        AnnullaRiga();
        return true;
    }
    return QDialog::eventFilter(oggetto, evento);
}

// Both accept and reject end here, so closing the dialog either way tries to write the row first;
// if that is refused, the window stays open.
void frmUtilizziIVAF24::done(int risultato)
{
    // A cell still being typed counts as typed.
    if (QLineEdit* editore = m_delegato->Editore()) {
        // commitData must come first: it puts the text into the model through setData, and
        // SalvaRiga below checks what the model holds.
        emit m_delegato->commitData(editore);
        emit m_delegato->closeEditor(editore);
    }
    if (!SalvaRiga())
        return;
    QDialog::done(risultato);
}
