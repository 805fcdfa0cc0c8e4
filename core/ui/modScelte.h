#pragma once
// The choosers: from the beginning of a name or code typed in a window, return the party
// (CliForScelto) or the article (DatiArticolo) at once when one row matches, open the chooser
// window when several do (by name through RegistroFinestre: frmScCliFor, frmScArt), and say
// that nothing is registered when none does. Also the routines that fill drop-down lists from
// the small tables.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "core/RecordCondivisi.h"

class QComboBox;
class QEvent;
class QLineEdit;

// The contract of the chooser windows opened by name: they show the candidate rows (the
// caller's, on their first row) and leave the chosen one current when accepted. `parametro`
// is the party kind code for frmScCliFor, the supplier whose link is shown for frmScArt.
class FinestraScelta {
public:
    virtual ~FinestraScelta() = default;
    virtual void ImpostaScelta(db::Recordset& righe, const QVariant& parametro) = 0;
};

// Second line, ABI and CAB of each bank of the last filled bank list, indexed like its items.
extern QStringList BancheAppoggio2;
extern QStringList BancheABI;
extern QStringList BancheCAB;
// The "S"/"N" flag FatturareDDT of each reason of the last filled transport-reason list.
extern QStringList FatturareDdtCausali;

namespace modScelte {

// A lookup under way from the box the keyboard is in: until it ends, a chooser or a message
// taking the keyboard does not leave that box, so its leave checks (its own lookup) do not run
// again over the text being looked up. Nested ones add nothing; every lookup below holds one,
// and a box whose lookup shows more after the choice holds one around it all.
class RicercaInCorso {
public:
    RicercaInCorso();
    ~RicercaInCorso();
    RicercaInCorso(const RicercaInCorso&) = delete;
    RicercaInCorso& operator=(const RicercaInCorso&) = delete;

private:
    QPointer<QObject> m_trattenuta;
};

// A box looked up when left was really left: not when its window lost the keyboard to another
// window or to a popup, which would look a refused text up again.
bool CasellaLasciata(const QEvent* evento);

// A party box keeps the text its party was taken with, with the party's id: left again over
// that text it takes nothing new, where looking the name up again would open the chooser
// whenever the name begins another party's. A changed text, or another id, is looked up.
void SceltaPresa(QLineEdit* casella, qint32 idCliFor);
bool SceltaGiaPresa(const QLineEdit* casella, std::optional<qint32> idCliFor);

// Parties: the chosen party, nothing when none was chosen.
using CliForScelto = std::optional<Nominativo>;
CliForScelto ScegliCliente(const QString& testo, bool soloNonAnnullati);
CliForScelto ScegliFornitore(const QString& testo, bool soloNonAnnullati);
CliForScelto ScegliAgente(const QString& testo, bool soloNonAnnullati);
// A party box of kind "C", "F" or "A" the user left: blank clears the party; the text the party
// was taken with keeps it; otherwise the party found (or chosen) fills the box with its name,
// and with none the party is cleared and the focus stays there.
void CliForLasciato(QLineEdit* casella, std::optional<qint32>& idCliFor, const QString& tipo, bool soloNonAnnullati);
void AgenteLasciato(QLineEdit* casella, std::optional<qint32>& idAgente, bool soloNonAnnullati);
// Kind "C", "F" or "A". With the option "Cercare cli/for anche per piva" a valid VAT number
// typed for a client or supplier is searched as a VAT number.
CliForScelto ScegliCliFor(const QString& testo, const QString& tipo, bool soloNonAnnullati);
CliForScelto ScegliCliForDaPartitaIva(const QString& testo, const QString& tipo, bool soloNonAnnullati);

// Articles: the chosen article, nothing when none was chosen. `idFornitore` is the party whose
// supplier link is read (Null for none); `fascia` the price band the chooser window shows.
using DatiArticolo = std::optional<DatiArticoloT>;
DatiArticolo ScegliArticoloDaCodice(const QString& testo, const QVariant& idFornitore, bool biancoConsentito, int fascia);
DatiArticolo ScegliArticoloDaFamiglia(const QString& testo, const QVariant& idFornitore, bool biancoConsentito, int fascia);
DatiArticolo ScegliArticoloDaDescrizione(const QString& testo, const QVariant& idFornitore, bool biancoConsentito, int fascia);
DatiArticolo ScegliArticoloDaCodFornitore(const QString& testo, const QVariant& idFornitore, int fascia);
// Kind "C", "F", "P" or "D" (see modRicerche::CercaArticoli).
DatiArticolo ScegliArticolo(const QString& testo, const QString& tipo, const QVariant& idFornitore, bool biancoConsentito,
                            int fascia);
// "Articolo " + barcode + " non registrato" when no article has the barcode.
DatiArticolo ScegliArticoloDaBarcode(const QString& barcode, const QVariant& idFornitore, int fascia = 1);
// A short code typed where a family is looked up first: the articles of the family the text
// begins, else those whose code begins with it; neither: "Famiglia non trovata".
DatiArticolo ScegliArticoloDaFamigliaOCodice(const QString& testo, const QVariant& idFornitore, int fascia);

// List fillers: each clears the list, adds one item per row (the row's id as item data) and
// leaves no item selected.
void CaricaComboVettori(QComboBox* lista);
void CaricaComboProduttori(QComboBox* lista);
void CaricaComboCondPag(QComboBox* lista);
void CaricaComboAspettoBeni(QComboBox* lista);
void CaricaComboCausaliMagazzino(QComboBox* lista);
void CaricaComboIva(QComboBox* lista);
void CaricaComboCausaliTrasporto(QComboBox* lista);
void CaricaComboBanche(QComboBox* lista);
// Kind "I": templates of entries with VAT; "N": templates without VAT for the reference VAT
// type, or all of them when it has none. Any other kind is the internal error "Errore parametro".
void CaricaComboModelli(QComboBox* lista, const QString& tipo, const QString& tipoIvaRiferimento);
// The templates without VAT for the reference VAT type; false (and the list empty) when none.
bool CaricaComboModelliNonIva(QComboBox* lista, const QString& tipoIvaRiferimento);

// Selects the (last) item whose item data is the id; Null or no match: no item selected.
void SelezionaInCombo(QComboBox* lista, const QVariant& id);

}  // namespace modScelte
