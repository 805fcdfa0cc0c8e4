/*
 * Lists the stock movements of one date in a paged grid and lets the user change or delete the
 * current one. The constructor loads the work date and the search button another; both go through
 * CaricaData, which replaces the model, so anything tied to the old model must be set up again
 * there. The grid's current row is the shared state: the id, the step to a neighbour and the
 * refresh of a row all start from it. After a change or a deletion the list is brought up to date
 * first, then the current row and the buttons.
 */
#include "warehouse/frmBrMovMag.h"

#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/Contesto.h"
#include "core/modDatabase.h"
#include "core/modDate.h"
#include "core/modErroriCondivisione.h"
#include "core/modLetture.h"
#include "core/modMessaggi.h"
#include "core/modOpzioni.h"
#include "core/modSistema.h"
#include "core/modTesto.h"
#include "core/modUtenti.h"
#include "core/ui/Avvisi.h"
#include "core/ui/Controlli.h"
#include "core/ui/DateGiornoUD.h"
#include "core/ui/Permessi.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modArchivi.h"
#include "core/ui/modFinestre.h"
#include "platform/DecimaleDb.h"
#include "platform/ui/Modale.h"
#include "platform/ui/ModelloPaginato.h"
#include "warehouse/frmEditMovMag.h"
#include "warehouse/modCaricoScarico.h"
#include "warehouse/modGiornaleMagazzino.h"
#include "warehouse/modValoriMagazzino.h"

REGISTRA_FINESTRA(frmBrMovMag)

namespace {

// Action numbers handed to VerificaPermesso with the movements area.
constexpr int Modifica = 3;
constexpr int Eliminazione = 4;

QString Quantita(const QVariant& v)
{
    // A damaged stored text is shown as it is: nothing throws from a cell.
    const auto n = decimale::LeggiDb(v);
    if (!n)
        return v.toString();
    if (OpzioniProgramma.QuantitaConDecimali)
        return modTesto::FormattaDecimale(*n, OpzioniProgramma.NumeroDecimaliQuantita);
    return modValoriMagazzino::Testo(*n);
}

QString Data(const QVariant& v)
{
    // Ten characters are the ISO day, so a stored 2024-03-15 00:00:00 is read as 2024-03-15; a
    // null or unreadable value gives an empty cell.
    const QDate d = QDate::fromString(v.toString().left(10), Qt::ISODate);
    return d.isValid() ? modDate::DataInTesto(d) : QString();
}

// Each entry is heading, table column, optional formatter and alignment. The description and the
// party's name are looked up by their formatters from the code and the id the journal row holds.
QList<ModelloPaginato::Colonna> Colonne()
{
    const Qt::Alignment destra = Qt::AlignRight | Qt::AlignVCenter;
    return {{QStringLiteral("Codice"), QStringLiteral("Codice"), {}},
            {QStringLiteral("Descrizione"), QStringLiteral("Codice"), [](const QVariant& c) { return modLetture::DescrizioneArticolo(Contesto::Corrente().Db(), c.toString()); }},
            {QStringLiteral("Q.tà"), QStringLiteral("quantita"), Quantita, destra},
            {QStringLiteral("Data"), QStringLiteral("DataMovimento"), Data},
            {QStringLiteral("Cliente/Forn."), QStringLiteral("IdClifor"), [](const QVariant& id) { return id.isNull() ? QString() : modLetture::NomeCliFor(Contesto::Corrente().Db(), id); }}};
}

}  // namespace

frmBrMovMag::frmBrMovMag(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmBrMovMag"));
    setWindowTitle(QStringLiteral("Movimenti di magazzino"));
    modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("SelezioneMovimentoMagazzino.htm"));

    txtData = new DateGiornoUD(this);
    txtData->setObjectName(QStringLiteral("txtData"));
    cmdCerca = Controlli::Pulsante(this, "cmdCerca", QStringLiteral("&Cerca"));
    DBGrid1 = Controlli::GrigliaElenco(this, "DBGrid1");
    cmdVar = Controlli::Pulsante(this, "cmdVar", QStringLiteral("&Modifica"));
    cmdDel = Controlli::Pulsante(this, "cmdDel", QStringLiteral("&Elimina"));
    cmdChiudi = Controlli::Pulsante(this, "cmdChiudi", QStringLiteral("Chiudi"));
    cmdHelp = Controlli::Pulsante(this, "cmdHelp", QStringLiteral("&?"));

    auto* ricerca = new QHBoxLayout;
    ricerca->addWidget(Controlli::Etichetta(this, QStringLiteral("Data movimento"), txtData->txtData()));
    ricerca->addWidget(txtData);
    ricerca->addWidget(cmdCerca);
    ricerca->addStretch();
    auto* principale = new QVBoxLayout(this);
    principale->addLayout(ricerca);
    principale->addWidget(DBGrid1, 1);
    principale->addLayout(Controlli::RigaPulsanti({cmdVar, cmdDel, cmdChiudi, cmdHelp}));

    connect(cmdCerca, &QPushButton::clicked, this, &frmBrMovMag::cmdCerca_Click);
    connect(cmdVar, &QPushButton::clicked, this, &frmBrMovMag::cmdVar_Click);
    connect(cmdDel, &QPushButton::clicked, this, &frmBrMovMag::cmdDel_Click);
    connect(cmdChiudi, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { cmdVar_Click(); });
    // Editing the date turns Enter into a search; cmdCerca_Click takes the default away again once
    // the day is loaded.
    connect(txtData, &DateGiornoUD::Change, this, [this] { cmdCerca->setDefault(true); });
    DBGrid1->installEventFilter(this);

    setTabOrder(txtData->txtData(), cmdCerca);
    setTabOrder(cmdCerca, DBGrid1);
    setTabOrder(DBGrid1, cmdVar);
    setTabOrder(cmdVar, cmdDel);
    setTabOrder(cmdDel, cmdChiudi);
    setTabOrder(cmdChiudi, cmdHelp);

    // Taller at will, never lower or narrower than designed.
    resize(640, 420);
    setMinimumSize(640, 420);
    setMaximumWidth(640);
    modFinestre::CaricaForm(this, true);

    const QString oggi = modDate::DataInTesto(modDate::DataLavoro(Contesto::Corrente()));
    txtData->SetText(oggi);
    CaricaData(oggi);
    // Setting the date above may have gone through the Change handler, and the day is already
    // loaded.
    cmdCerca->setDefault(false);
    // An empty grid is disabled by AggiornaPulsanti and could not take the focus.
    if (m_modello->rowCount() > 0)
        DBGrid1->setFocus();
    else
        txtData->txtData()->setFocus();
}

// Replaces the list with the movements of `data`. cmdCerca_Click checks the text beforehand; here
// one that does not convert becomes an invalid QDate, whose text is empty.
void frmBrMovMag::CaricaData(const QString& data)
{
    const QString dataDb = modDate::ConvertiData(data).value_or(QDate()).toString(Qt::ISODate);
    auto* vecchio = m_modello;
    // Only movements whose article is still registered.
    m_modello = new ModelloPaginato(modDatabase::Db(), QStringLiteral("GiornaleMagazzino"),
                                    {QStringLiteral("Codice"), QStringLiteral("idGiornaleMagazzino")}, Colonne(),
                                    QStringLiteral("DataMovimento = ? AND EXISTS (SELECT 1 FROM Magazzino m "
                                                   "WHERE m.Codice = GiornaleMagazzino.Codice)"),
                                    {dataDb}, 100, this);
    DBGrid1->setModel(m_modello);
    // Deleted only now that the grid has let go of it.
    delete vecchio;
    // setModel gives the grid a new selection model, so this connection has to be made at each
    // load, and before the first row is selected.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { AggiornaPulsanti(); });
    Controlli::AdattaColonne(DBGrid1, 1);
    if (m_modello->rowCount() > 0)
        VaiARiga(0);
    // Needed for an empty day too, when no row change calls it.
    AggiornaPulsanti();
}

void frmBrMovMag::AggiornaPulsanti()
{
    const bool righe = m_modello && m_modello->rowCount() > 0;
    DBGrid1->setEnabled(righe);
    cmdVar->setEnabled(righe);
    cmdDel->setEnabled(righe);
}

int frmBrMovMag::RigaCorrente() const
{
    const QModelIndex i = DBGrid1->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void frmBrMovMag::VaiARiga(int riga)
{
    // Callers rely on this: after the last movement is deleted the row asked for is -1 and nothing
    // must happen.
    if (riga < 0 || riga >= m_modello->rowCount())
        return;
    DBGrid1->setCurrentIndex(m_modello->index(riga, 0));
}

// The id is taken from the model's key, which CaricaData declares as article code, then
// idGiornaleMagazzino: position 1 is the id, and changing that order would break this.
std::optional<qint32> frmBrMovMag::IdCorrente() const
{
    const int r = RigaCorrente();
    if (r < 0)
        return std::nullopt;
    const QVariantList k = m_modello->Chiave(r);
    if (k.size() < 2)
        return std::nullopt;
    return qint32(k.at(1).toInt());
}

bool frmBrMovMag::Sposta(int passo)
{
    const int r = RigaCorrente();
    // The rows counted are those read so far. On row 99 of the first 100, a step forward reads the
    // next page before the limit below is worked out, otherwise the move would stop there.
    if (passo > 0 && r + 1 >= m_modello->rowCount() && m_modello->canFetchMore(QModelIndex()))
        m_modello->fetchMore(QModelIndex());
    // On the last row, 99 of 100 with no more to read, a step of 1 gives min(100, 99) = 99, the
    // same row, hence false.
    const int nuova = qBound(0, r + passo, m_modello->rowCount() - 1);
    if (nuova == r)
        return false;
    VaiARiga(nuova);
    return true;
}

// The id passed is not used: the row read again is the current one, so it must be called before
// moving elsewhere.
void frmBrMovMag::RigaCambiata(qint32)
{
    const int r = RigaCorrente();
    if (r >= 0)
        m_modello->RigaModificata(m_modello->Chiave(r));
}

void frmBrMovMag::cmdCerca_Click()
{
    // Both refusals below leave the list shown as it was and return to the date box.
    const QString data = txtData->Text();
    if (modTesto::StringaVuota(data)) {
        modMessaggi::Messaggio(QStringLiteral("Data mancante"));
        txtData->txtData()->setFocus();
        return;
    }
    if (!modDate::DataValida(data)) {
        modMessaggi::Messaggio(QStringLiteral("Data non corretta"));
        txtData->txtData()->setFocus();
        return;
    }
    CaricaData(data);
    cmdCerca->setDefault(false);
    if (m_modello->rowCount() > 0)
        DBGrid1->setFocus();
    else
        txtData->txtData()->setFocus();
}

void frmBrMovMag::cmdVar_Click()
{
    const std::optional<qint32> id = IdCorrente();
    if (!id || !permessi::VerificaPermesso(Contesto::Corrente(), modCaricoScarico::AreaMovimenti, Modifica))
        return;
    // A program set in the options takes the place of the edit window; it gets the movement's id
    // and the list is not read again afterwards.
    if (!ProgrammiEsterni.ProgrammaModificaMovimentiMagazzino.isEmpty()) {
        Esiti esiti;
        modSistema::EseguiProgrammaDocumento(ProgrammiEsterni.ProgrammaModificaMovimentiMagazzino, *id, esiti);
        avvisi::Mostra(esiti);
        return;
    }
    // The window gets this browse itself, so the current row may have changed by the time it
    // closes; the key is therefore read after Mostra, not before.
    frmEditMovMag f(*this);
    Modale::Mostra(&f);
    // The day's movements again as stored (another station may have written some meanwhile),
    // on the one the window left current.
    VaiARiga(m_modello->Segui(m_modello->Chiave(RigaCorrente())));
    // The list read again may have a different number of rows, even none.
    AggiornaPulsanti();
    DBGrid1->setFocus();
}

void frmBrMovMag::cmdDel_Click()
{
    const std::optional<qint32> id = IdCorrente();
    if (!id || !permessi::VerificaPermesso(Contesto::Corrente(), modCaricoScarico::AreaMovimenti, Eliminazione))
        return;
    if (!modMessaggi::ChiediConfermaNo(modGiornaleMagazzino::DomandaElimina()))
        return;
    // Unlike the question before it, this one does not stop the deletion: the answer only decides
    // `correggi`.
    const bool correggi = modMessaggi::ChiediConferma(modGiornaleMagazzino::DomandaCorreggiElimina());
    const int riga = RigaCorrente();
    // Row and key are taken before the write: the key removes the row from the model afterwards,
    // the number says where to stay.
    const QVariantList chiave = m_modello->Chiave(riga);
    const bool ok = modErroriCondivisione::EseguiScrittura(
        modDatabase::Db(), [&](modErroriCondivisione::Scrittura& s) { modGiornaleMagazzino::EliminaMovimento(s, *id, correggi); },
        [](const db::ErroreDb& e) {
            // Only a broken reference is explained here, as a movement that cannot be deleted;
            // other database errors go back to EseguiScrittura as not handled.
            if (e.numero() != db::ErrRiferimento)
                return int(modErroriCondivisione::NonGestito);
            modMessaggi::Notifica(QStringLiteral("Impossibile eliminare questo movimento di magazzino"));
            return int(modErroriCondivisione::Abbandonato);
        });
    if (!ok) {
        VaiARiga(riga);
        return;
    }
    m_modello->RigaEliminata(chiave);
    // The row that moves up becomes current. With five rows, deleting row 4 gives min(4, 3) = 3;
    // deleting the only row gives min(0, -1) = -1, which VaiARiga ignores.
    VaiARiga(qMin(riga, m_modello->rowCount() - 1));
    AggiornaPulsanti();
    if (m_modello->rowCount() > 0)
        DBGrid1->setFocus();
    else
        cmdChiudi->setFocus();
}

bool frmBrMovMag::eventFilter(QObject* oggetto, QEvent* evento)
{
    // Delete on the grid works like the button, with the same right and questions. A combination
    // such as Shift+Delete is left to the grid.
    if (oggetto == DBGrid1 && evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (k->key() == Qt::Key_Delete && k->modifiers() == Qt::NoModifier) {
            cmdDel_Click();
            return true;
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}

// Buttons, Esc and the window's close box all end here, so the position is saved once for every
// way out; the flag matches the one given to CaricaForm.
void frmBrMovMag::done(int risultato)
{
    modFinestre::SalvaPosizioneForm(this, true);
    QDialog::done(risultato);
}
