/*
 * Turns the text typed in a box into one party or one article, and fills drop-down lists from the
 * database. A search by text holds a RicercaInCorso, queries through modRicerche and hands the
 * rows to SceltaCliFor or SceltaArticolo, which load the current row, after letting the chooser
 * window move it when there are several. An empty optional tells the caller that nothing was
 * taken, and CliForLasciato uses it to keep a box, its id and the remembered pair in step. The
 * bank and transport-reason fillers also rewrite the global string lists, which match only the
 * list filled last.
 */
#include "core/ui/modScelte.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QLineEdit>
#include <memory>
#include <QWidget>

#include "core/Contesto.h"
#include "core/RecordCondivisi.h"
#include "core/RifiutoOperazione.h"
#include "core/StackParametri.h"
#include "core/modDatabase.h"
#include "core/modLetture.h"
#include "core/modMessaggi.h"
#include "core/modOpzioni.h"
#include "core/modRicerche.h"
#include "core/modTesto.h"
#include "core/ui/Clessidra.h"
#include "core/ui/RegistroFinestre.h"
#include "platform/ui/Modale.h"
#include "platform/Database.h"

QStringList BancheAppoggio2;
QStringList BancheABI;
QStringList BancheCAB;
QStringList FatturareDdtCausali;

using modDatabase::Db;
using modTesto::NullAStringa;

namespace modScelte {

namespace {

// Object name of the filter; RicercaInCorso searches the box's children for it to know that an
// outer lookup already holds the box.
const char* const NomeTrattenuta = "brevixRicercaInCorso";
// Dynamic property of a party box, holding the pair text and id written by SceltaPresa and
// compared by SceltaGiaPresa.
const char* const SceltaDellaCasella = "brevixSceltaPresa";

// Keeps its box from hearing that another window took the keyboard.
class Trattenuta : public QObject {
public:
    // The box is the parent, so the filter is destroyed with it if the window goes away during a
    // lookup.
    explicit Trattenuta(QWidget* casella) : QObject(casella)
    {
        setObjectName(QLatin1String(NomeTrattenuta));
        casella->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* evento) override
    {
        // True stops the event before the box sees it. A focus loss for another reason, such as
        // Tab or a mouse click, still goes through.
        return evento->type() == QEvent::FocusOut
               && static_cast<QFocusEvent*>(evento)->reason() == Qt::ActiveWindowFocusReason;
    }
};

const QString FinestraSceltaCliFor = QStringLiteral("frmScCliFor");
const QString FinestraSceltaArticolo = QStringLiteral("frmScArt");

// A code other than "C" and "F" gives the agent's word, so "A" is not tested by name.
QString Parola(const QString& tipo)
{
    if (tipo == u"C")
        return QStringLiteral("Cliente");
    if (tipo == u"F")
        return QStringLiteral("Fornitore");
    return QStringLiteral("Agente");
}

// Opens a chooser window on the candidate rows; true when the user chose one, which is then
// the current row.
bool ScegliInFinestra(const QString& nome, db::Recordset& righe, const QVariant& parametro)
{
    std::unique_ptr<QDialog> finestra(RegistroFinestre::Crea(nome, QApplication::activeWindow()));
    // FinestraScelta is not derived from QDialog, so only a dynamic cast can cross from the dialog
    // to the contract it also implements; the result is null when it does not.
    auto* scelta = dynamic_cast<FinestraScelta*>(finestra.get());
    if (!scelta)
        modMessaggi::ErroreInterno(QStringLiteral("Finestra di scelta non conforme: ") + nome);
    // FinestraScelta promises the window its rows placed on the first one, so this comes before
    // ImpostaScelta.
    righe.MoveFirst();
    scelta->ImpostaScelta(righe, parametro);
    // The window answers through the recordset's position: accepting it with no current row
    // (before the first or after the last) counts as no choice. The position is read after Mostra
    // returns, since the user moves it while the window is open.
    return Modale::Mostra(finestra.get()) == QDialog::Accepted && !righe.Bof() && !righe.Eof();
}

// One row is the party at once; several open the chooser window.
CliForScelto SceltaCliFor(db::Recordset rs, const QString& tipo, const QString& nonRegistrato)
{
    if (rs.RecordCount() == 0) {
        modMessaggi::Messaggio(nonRegistrato);
        return std::nullopt;
    }
    if (rs.RecordCount() > 1) {
        // Asked before the window is created, so that an unregistered chooser ends in a message
        // and an empty result.
        if (!RegistroFinestre::Esiste(FinestraSceltaCliFor)) {
            modMessaggi::Messaggio(QStringLiteral("Sono stati trovati più nominativi, ma la finestra per sceglierne uno non è "
                                                  "disponibile in questa versione di Brevix."));
            return std::nullopt;
        }
        if (!ScegliInFinestra(FinestraSceltaCliFor, rs, tipo))
            return std::nullopt;
    }
    // Reads the current row: the one the search left current when it is alone, the chosen one
    // after the chooser.
    return modLetture::CaricaCliFor(rs);
}

// Runs a search under the hourglass; a text the search refuses (too long) is told as a lookup
// that found nothing is, and false returned.
template <class Ricerca>
bool Cerca(db::Recordset& rs, Ricerca&& ricerca)
{
    // The hourglass lives inside the try block, so it is already gone when the handler shows its
    // message. Only RifiutoOperazione is handled here; other exceptions go on to the caller.
    try {
        Clessidra c(QApplication::activeWindow());
        rs = ricerca();
    } catch (const RifiutoOperazione& e) {
        modMessaggi::Messaggio(e.Messaggio());
        return false;
    }
    return true;
}

// Clears the list; the filler then adds its items.
void Svuota(QComboBox* lista) { lista->clear(); }

// A combo box normally makes the first item added to an empty list current, so the selection has
// to be removed after filling, not before.
void Concludi(QComboBox* lista) { lista->setCurrentIndex(-1); }

// Items from a query's first two columns: text and item data.
void Riempi(QComboBox* lista, const QString& sql, const QVariantList& valori = {})
{
    // The query must give the text first and the id second; `valori` are bound to its "?" marks in
    // order.
    Svuota(lista);
    for (const QVariantList& riga : Db().Righe(sql, valori))
        lista->addItem(NullAStringa(riga.at(0)), riga.at(1));
    Concludi(lista);
}

}  // namespace

RicercaInCorso::RicercaInCorso()
{
    // With no focused widget, or with a filter already on it, m_trattenuta stays null. A nested
    // lookup therefore owns nothing, and its end cannot release the box while the outer one is
    // still running.
    QWidget* casella = QApplication::focusWidget();
    if (casella && !casella->findChild<QObject*>(QLatin1String(NomeTrattenuta), Qt::FindDirectChildrenOnly))
        m_trattenuta = new Trattenuta(casella);
}

// The QPointer is null if the box was destroyed meanwhile, and deleting null does nothing.
// Otherwise deleting the filter also uninstalls it from the box.
RicercaInCorso::~RicercaInCorso() { delete m_trattenuta.data(); }

// ---- parties ----

CliForScelto ScegliCliente(const QString& testo, bool soloNonAnnullati)
{
    return ScegliCliFor(testo, QStringLiteral("C"), soloNonAnnullati);
}

CliForScelto ScegliFornitore(const QString& testo, bool soloNonAnnullati)
{
    return ScegliCliFor(testo, QStringLiteral("F"), soloNonAnnullati);
}

CliForScelto ScegliAgente(const QString& testo, bool soloNonAnnullati)
{
    return ScegliCliFor(testo, QStringLiteral("A"), soloNonAnnullati);
}

bool CasellaLasciata(const QEvent* evento)
{
    if (evento->type() != QEvent::FocusOut)
        return false;
    // The cast is valid only after the type test above, as other events are not QFocusEvent
    // objects.
    const Qt::FocusReason motivo = static_cast<const QFocusEvent*>(evento)->reason();
    return motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason;
}

void SceltaPresa(QLineEdit* casella, qint32 idCliFor)
{
    // The text is read from the box at this moment, so the party's name must be put there before
    // the call.
    casella->setProperty(SceltaDellaCasella, QVariantList{casella->text(), idCliFor});
}

bool SceltaGiaPresa(const QLineEdit* casella, std::optional<qint32> idCliFor)
{
    // Both parts must match exactly, spaces included: after {"Rossi", 12} the text "Rossi " or the
    // id 13 is looked up again. A box that never took a party has no such property and does not
    // match.
    return idCliFor && casella->property(SceltaDellaCasella) == QVariantList{casella->text(), *idCliFor};
}

void CliForLasciato(QLineEdit* casella, std::optional<qint32>& idCliFor, const QString& tipo, bool soloNonAnnullati)
{
    // A blank box clears the id without a message. The remembered pair may stay, because
    // SceltaGiaPresa answers false as long as there is no id.
    if (casella->text().trimmed().isEmpty()) {
        idCliFor.reset();
    } else if (SceltaGiaPresa(casella, idCliFor)) {
        return;
    } else if (const CliForScelto c = ScegliCliFor(casella->text(), tipo, soloNonAnnullati)) {
        // Typing "Ros" and finding party 12, "Rossi", writes "Rossi" in the box, then 12 in the
        // id, then remembers {"Rossi", 12}; leaving the box again stops at the branch above.
        // SceltaPresa must follow setText, or it would remember "Ros" and the next leave would
        // search again.
        casella->setText(c->nomeAbituale);
        idCliFor = c->idCliFor;
        SceltaPresa(casella, c->idCliFor);
    } else {
        idCliFor.reset();
        casella->setFocus();
    }
}

void AgenteLasciato(QLineEdit* casella, std::optional<qint32>& idAgente, bool soloNonAnnullati)
{
    CliForLasciato(casella, idAgente, QStringLiteral("A"), soloNonAnnullati);
}

CliForScelto ScegliCliFor(const QString& testo, const QString& tipo, bool soloNonAnnullati)
{
    // Declared first so that it outlives the search, the message and the chooser, up to the
    // return.
    const RicercaInCorso ricerca;
    if (modTesto::StringaVuota(testo))
        return std::nullopt;
    // Agents are not searched by VAT number. Once the text passes as a VAT number the result is
    // final: finding nothing does not fall back to a search by name.
    if (tipo != u"A" && OpzioniProgramma.CercareCliForAnchePerPiva && modTesto::PartitaIvaValida(testo))
        return ScegliCliForDaPartitaIva(testo, tipo, soloNonAnnullati);
    db::Recordset rs;
    if (!Cerca(rs, [&] { return modRicerche::CercaCliFor(Db(), testo, tipo, soloNonAnnullati); }))
        return std::nullopt;
    return SceltaCliFor(std::move(rs), tipo, Parola(tipo) + QStringLiteral(" non registrato"));
}

CliForScelto ScegliCliForDaPartitaIva(const QString& testo, const QString& tipo, bool soloNonAnnullati)
{
    const RicercaInCorso ricerca;
    if (modTesto::StringaVuota(testo))
        return std::nullopt;
    db::Recordset rs;
    {
        // The inner block ends the hourglass before SceltaCliFor can open a message or the
        // chooser.
        Clessidra c(QApplication::activeWindow());
        rs = modRicerche::CercaCliForDaPartitaIva(Db(), testo, tipo, soloNonAnnullati);
    }
    return SceltaCliFor(std::move(rs), tipo,
                        tipo == u"C" ? QStringLiteral("Cliente non registrato") : QStringLiteral("Fornitore non registrato"));
}

// ---- articles ----

DatiArticolo ScegliArticoloDaCodice(const QString& testo, const QVariant& idFornitore, bool biancoConsentito, int fascia)
{
    return ScegliArticolo(testo, QStringLiteral("C"), idFornitore, biancoConsentito, fascia);
}

DatiArticolo ScegliArticoloDaFamiglia(const QString& testo, const QVariant& idFornitore, bool biancoConsentito, int fascia)
{
    return ScegliArticolo(testo, QStringLiteral("F"), idFornitore, biancoConsentito, fascia);
}

DatiArticolo ScegliArticoloDaDescrizione(const QString& testo, const QVariant& idFornitore, bool biancoConsentito, int fascia)
{
    return ScegliArticolo(testo, QStringLiteral("D"), idFornitore, biancoConsentito, fascia);
}

DatiArticolo ScegliArticoloDaCodFornitore(const QString& testo, const QVariant& idFornitore, int fascia)
{
    return ScegliArticolo(testo, QStringLiteral("P"), idFornitore, false, fascia);
}

namespace {

// The article among the rows found: one at once, several through the chooser, none told.
DatiArticolo SceltaArticolo(db::Recordset rs, const QVariant& idFornitore, int fascia, const QString& nonTrovato)
{
    if (rs.RecordCount() == 0) {
        modMessaggi::Messaggio(nonTrovato);
        return std::nullopt;
    }
    if (rs.RecordCount() > 1) {
        // Tested before the price band is pushed, so that an unavailable window leaves no value
        // behind on the parameter stack.
        if (!RegistroFinestre::Esiste(FinestraSceltaArticolo)) {
            modMessaggi::Messaggio(QStringLiteral("Sono stati trovati più articoli, ma la finestra per sceglierne uno non è "
                                                  "disponibile in questa versione di Brevix."));
            return std::nullopt;
        }
        // The chooser takes the price band from the parameter stack.
        StackParametri::Push(fascia);
        if (!ScegliInFinestra(FinestraSceltaArticolo, rs, idFornitore))
            return std::nullopt;
    }
    DatiArticoloT d;
    // Set before the load, so that CaricaArticolo receives the record with its price band in
    // place.
    d.FasciaDiPrezzo = QString::number(fascia);
    modLetture::CaricaArticolo(Contesto::Corrente(), rs, d, idFornitore);
    return d;
}

}  // namespace

DatiArticolo ScegliArticolo(const QString& testo, const QString& tipo, const QVariant& idFornitore, bool biancoConsentito,
                            int fascia)
{
    const RicercaInCorso ricerca;
    // Blank text ends silently unless the caller allows it; when allowed, it goes to CercaArticoli
    // as it is.
    if (modTesto::StringaVuota(testo) && !biancoConsentito)
        return std::nullopt;
    db::Recordset rs;
    if (!Cerca(rs, [&] { return modRicerche::CercaArticoli(Db(), testo, tipo, idFornitore); }))
        return std::nullopt;
    return SceltaArticolo(std::move(rs), idFornitore, fascia, QStringLiteral("Articolo non registrato"));
}

DatiArticolo ScegliArticoloDaFamigliaOCodice(const QString& testo, const QVariant& idFornitore, int fascia)
{
    const RicercaInCorso ricerca;
    if (modTesto::StringaVuota(testo))
        return std::nullopt;
    db::Recordset rs;
    // Both searches run in one call of Cerca, so a refusal by either is told the same way. The
    // code search runs only when the family search gives no rows: one family row is enough to
    // leave codes out.
    const bool cercato = Cerca(rs, [&] {
        db::Recordset r = modRicerche::CercaArticoli(Db(), testo, QStringLiteral("F"), idFornitore);
        return r.RecordCount() == 0 ? modRicerche::CercaArticoli(Db(), testo, QStringLiteral("C"), idFornitore) : std::move(r);
    });
    if (!cercato)
        return std::nullopt;
    return SceltaArticolo(std::move(rs), idFornitore, fascia, QStringLiteral("Famiglia non trovata"));
}

DatiArticolo ScegliArticoloDaBarcode(const QString& barcode, const QVariant& idFornitore, int fascia)
{
    const RicercaInCorso ricerca;
    DatiArticoloT d;
    d.FasciaDiPrezzo = QString::number(fascia);
    // A barcode is read straight into the record, without candidate rows or a chooser.
    if (!modLetture::LeggiArticoloDaBarcode(Contesto::Corrente(), d, barcode, idFornitore)) {
        modMessaggi::Messaggio(QStringLiteral("Articolo ") + barcode + QStringLiteral(" non registrato"));
        return std::nullopt;
    }
    return d;
}

// ---- list fillers ----

// Tables without an order give their rows as stored, which is the order of their keys.
void CaricaComboVettori(QComboBox* lista)
{
    Riempi(lista, QStringLiteral("SELECT Descrizione, idRecord FROM TabellaVettori ORDER BY idRecord"));
}

void CaricaComboProduttori(QComboBox* lista)
{
    Riempi(lista, QStringLiteral("SELECT Descrizione, idRecord FROM TabellaProduttori ORDER BY idRecord"));
}

void CaricaComboCondPag(QComboBox* lista)
{
    Riempi(lista, QStringLiteral("SELECT Descrizione, idCondPag FROM CondPag ORDER BY idCondPag"));
}

void CaricaComboAspettoBeni(QComboBox* lista)
{
    Riempi(lista, QStringLiteral("SELECT Descrizione, idRecord FROM TabellaAspettoBeni ORDER BY idRecord"));
}

void CaricaComboCausaliMagazzino(QComboBox* lista)
{
    Riempi(lista, QStringLiteral("SELECT Descrizione, idCausale FROM CausMovMag ORDER BY rowid"));
}

void CaricaComboIva(QComboBox* lista)
{
    Svuota(lista);
    // The columns come in the opposite order from what Riempi expects and the text is composed, so
    // this list is filled by hand.
    for (const QVariantList& riga : Db().Righe(QStringLiteral("SELECT idTabIVA, Descrizione FROM TabellaIVA ORDER BY rowid"))) {
        // Code 22 gives " 22 - " and then the description, while -1 gives "-1 - ". The item data
        // remains the column's own value, which SelezionaInCombo compares.
        const qint64 codice = riga.at(0).toLongLong();
        // The code as the number is written with room for its sign.
        const QString testo = (codice < 0 ? QString() : QStringLiteral(" ")) + QString::number(codice) + QStringLiteral(" - ")
                              + NullAStringa(riga.at(1));
        lista->addItem(testo, riga.at(0));
    }
    Concludi(lista);
}

void CaricaComboCausaliTrasporto(QComboBox* lista)
{
    Svuota(lista);
    // Emptied with the list and extended once per item, so flag i belongs to item i. Sorting or
    // inserting items afterwards would break the match.
    FatturareDdtCausali.clear();
    for (const QVariantList& riga :
         Db().Righe(QStringLiteral("SELECT Descrizione, idRecord, FatturareDDT FROM TabellaCausaliTrasporto ORDER BY Descrizione"))) {
        lista->addItem(NullAStringa(riga.at(0)), riga.at(1));
        FatturareDdtCausali << NullAStringa(riga.at(2));
    }
    Concludi(lista);
}

void CaricaComboBanche(QComboBox* lista)
{
    Svuota(lista);
    BancheAppoggio2.clear();
    BancheABI.clear();
    BancheCAB.clear();
    for (const QVariantList& riga :
         Db().Righe(QStringLiteral("SELECT BancaAppoggio, BancaAppoggio2, ABI, CAB FROM BancheAppoggio "
                                   "ORDER BY BancaAppoggio, BancaAppoggio2"))) {
        // Bank items carry no item data: the index is their only link to the three lists, with
        // item 2 having its ABI in BancheABI[2]. SelezionaInCombo skips items without data, so it
        // cannot select a bank.
        lista->addItem(NullAStringa(riga.at(0)));
        BancheAppoggio2 << NullAStringa(riga.at(1));
        BancheABI << NullAStringa(riga.at(2));
        BancheCAB << NullAStringa(riga.at(3));
    }
    Concludi(lista);
}

bool CaricaComboModelliNonIva(QComboBox* lista, const QString& tipoIvaRiferimento)
{
    Riempi(lista,
           QStringLiteral("SELECT TRIM(Descrizione), idModello FROM ModelliTestata WHERE TipoIVA = 'N' AND TipoIVARiferimento = ? "
                          "ORDER BY Descrizione"),
           {tipoIvaRiferimento});
    return lista->count() > 0;
}

void CaricaComboModelli(QComboBox* lista, const QString& tipo, const QString& tipoIvaRiferimento)
{
    if (tipo == u"I") {
        Riempi(lista, QStringLiteral("SELECT TRIM(Descrizione), idModello FROM ModelliTestata WHERE TipoIVA <> 'N' "
                                     "ORDER BY Descrizione"));
    } else if (tipo == u"N") {
        // The fallback clears the list again before filling it, and is reached only when the
        // narrower query gave no items.
        if (!CaricaComboModelliNonIva(lista, tipoIvaRiferimento))
            Riempi(lista, QStringLiteral("SELECT TRIM(Descrizione), idModello FROM ModelliTestata WHERE TipoIVA = 'N' "
                                         "ORDER BY Descrizione"));
    } else {
        modMessaggi::ErroreInterno(QStringLiteral("Errore parametro"));
    }
}

void SelezionaInCombo(QComboBox* lista, const QVariant& id)
{
    // Stays -1 for a Null id or no match, so the final call removes an earlier selection instead
    // of keeping it.
    int scelto = -1;
    if (!id.isNull()) {
        bool numerico = false;
        const qint64 n = id.toLongLong(&numerico);
        for (int i = 0; i < lista->count(); ++i) {
            const QVariant dato = lista->itemData(i);
            if (dato.isNull())
                continue;
            bool ok = false;
            const qint64 m = dato.toLongLong(&ok);
            // Numbers are compared when both sides convert, so an id held as the text "07" matches
            // item data 7; otherwise the texts must be equal, as for "A1". The loop goes on after
            // a match, which is why the last of several equal items wins.
            if (numerico && ok ? m == n : dato.toString() == id.toString())
                scelto = i;
        }
    }
    lista->setCurrentIndex(scelto);
}

}  // namespace modScelte
