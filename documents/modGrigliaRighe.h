#pragma once
// The rules of a document's rows grid and of its rows editor, without widgets: the cell texts
// and how a typed cell is stored, the column checks, automatic wrapping of descriptions,
// inserting and deleting rows, an article made into a row, the last prices, the CONAI and
// percentage rows, the quick total, the VAT check on closing and the below-minimum warning.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "core/Codici.h"
#include "core/RecordCondivisi.h"
#include "documents/modImportiRiga.h"
#include "documents/modRigheDocumento.h"

class Contesto;
class Esiti;
namespace db { class Connessione; }

namespace modGrigliaRighe {

// Grid columns in their order.
enum Colonna { ColCodice, ColDescrizione, ColUM, ColQuantita, ColPrezzo, ColSconto, ColIVA, ColImporto, NumeroColonne };

// Descriptions: 40 characters, 57 with the extended description (no code column).
inline constexpr int LunghezzaDescrizione = 40;
inline constexpr int LunghezzaDescrizioneEstesa = 57;

// The input limit of a column (0: none) for a document in `moneta`.
int LunghezzaColonna(Contesto& ctx, int colonna, Moneta moneta, bool descrizioneEstesa);

// The text a cell shows. Quantity, discount, VAT code and amount end with one blank; zeros show
// empty; in total-price mode the unit price is not shown.
QString TestoCella(Contesto& ctx, const RigaDocumento& riga, int colonna, Moneta moneta, bool prezziTotali);
// A typed cell stored into its row (the column check has accepted it). Never fails.
void ScriviCella(RigaDocumento& riga, int colonna, const QString& testo, bool prezziTotali);

// Column checks of the quantity and the discount: the refusal's message, nothing when accepted.
std::optional<QString> ControllaQuantita(const QString& testo);
std::optional<QString> ControllaSconto(const QString& testo);
// A price or amount pasted as text that is not a number is refused, not read as 0.
std::optional<QString> ControllaPrezzo(const QString& testo, int colonna);

// A quantity, price, discount or amount typed into row `riga`, checked against the money range:
// "Importo troppo grande" when that row's amount, or the rows' totals with their VAT, would pass
// it; nothing when accepted.
std::optional<QString> ControllaImporti(VociDocumento voci, int riga, int colonna, const QString& testo, Moneta moneta,
                                        bool prezziIvati, bool prezziTotali, const modImportiRiga::AliquoteIVA& aliquote);

// A row that holds nothing: blank code and description, quantity and price 0.
bool RigaVuota(const RigaDocumento& riga);

// Automatic wrapping of a description being typed: `testo` is the cell as it would be after the
// key. When the cell is full (`testo` longer than `limite`) and there is a blank after the
// twentieth character, the cell keeps the text before the last such blank and the rest goes on
// into the next row. Nothing when it does not wrap.
struct ACapo {
    QString resta;
    QString riporto;
};
std::optional<ACapo> ACapoAutomatico(const QString& testo, int limite);
// Wrapping applies only on the last row or when the next row is empty.
bool PuoAndareACapo(const VociDocumento& voci, int riga);

// An empty row at `posizione` (at the end for a position past the last row).
void InserisciRiga(VociDocumento& voci, int posizione);
// Removes the row; a position outside the rows does nothing. False when nothing was removed.
bool EliminaRiga(VociDocumento& voci, int posizione);

// What a document row takes from its party.
struct DatiParte {
    int fascia = 1;                  // price band 1..4 of a client
    std::optional<qint32> ivaPreferenziale;
};
DatiParte LeggiParte(db::Connessione& c, qint32 idCliFor);

// An article chosen on a row: its code, unit, VAT code (the party's preferential one first),
// unit price (selling price of the band for sales, net cost for purchases, VAT added with
// VAT-inclusive prices, in the document's currency, rounded to the decimals a price of that
// currency shows) and description or note lines.
struct ArticoloRiga {
    QString codice;
    QString descrizione;
    QString um;
    decimale::Numero prezzo;
    std::optional<qint32> idTabIVA;
    QStringList righeNote;  // when not empty they stand for the description
};
ArticoloRiga RigaDaArticolo(Contesto& ctx, const DatiArticoloT& articolo, const DatiParte& parte, bool acquisto,
                            bool prezziIvati, Moneta moneta);
// Stores the article into row `riga`. Note lines: the first one is the row's description and
// the others become new rows inserted right after it, so no following row is overwritten.
// The number of rows inserted.
int ApplicaArticolo(VociDocumento& voci, int riga, const ArticoloRiga& articolo);

// What the rows read by barcode (unloading lists, terminals) take from their document.
struct DocumentoRighe {
    ::TipoDocumento tipo = ::TipoDocumento::Preventivo;
    ::Moneta moneta = ::Moneta::Euro;
    bool prezziIvati = false;
    qint32 idCliFor = 0;  // the client, or the supplier of a supplier order
};
// Appends to `temporanea` the row of the article with that barcode: code, description, unit,
// the quantity, the price of RigaDaArticolo, discount 0 and the VAT code. No article with that
// barcode: nothing added, false and "Articolo " + barcode + " non registrato" in `avvisi`.
// `parte` is the document's party as LeggiParte reads it.
bool AggiungiRigaDaBarcode(Contesto& ctx, const DocumentoRighe& d, const DatiParte& parte, const QString& barcode,
                           const decimale::Numero& quantita, VociDocumento& temporanea, Esiti& avvisi);

// The price (and discount) of the party's last invoice row, or of its last unload, for the
// code; 0 when there is none. Prices as stored, in the firm's currency.
struct UltimoPrezzo {
    double prezzo = 0;
    double sconto = 0;
};
UltimoPrezzo UltimoPrezzoFatture(db::Connessione& c, qint32 idCliente, const QString& codice);
double UltimoPrezzoMovimenti(db::Connessione& c, qint32 idCliFor, const QString& codice);
// The proposed last price written into a row, with the invoice row's discount when asked.
void ApplicaUltimoPrezzo(RigaDocumento& riga, const UltimoPrezzo& ultimo, bool conSconto);

// Trailing empty rows dropped, then an empty row and one row per line (the CONAI sentence).
void AggiungiRigheTesto(VociDocumento& voci, const QStringList& righe);
// The percentage row of invoices: the lines of text after an empty row, the first one priced
// at `percentuale` of the rows' euro amounts, with the VAT code. False (nothing added) when
// there are no lines.
bool AggiungiRigaPercentuale(VociDocumento& voci, const QStringList& righe, double percentuale, qint32 idTabIVA);

// The quick total of the rows: each row's amount, VAT taken out (VAT-inclusive prices) or added,
// no header discount, no expenses, no rounding per VAT code.
struct TotaleRapido {
    double imponibile = 0;
    double iva = 0;
};
TotaleRapido CalcolaTotaleRapido(const VociDocumento& voci, bool prezziIvati, const modImportiRiga::AliquoteIVA& aliquote);
QString TestoTotaleRapido(const TotaleRapido& totale);

// The first priced row (1-based) whose VAT code is missing or unknown to `esiste` (each code
// asked once); 0 when all are valid.
int RigaConIvaNonValida(const VociDocumento& voci, const std::function<bool(qint32)>& esiste);
QString MessaggioIvaNonValida(int riga);

// The below-minimum warning after a quantity: only when the kind unloads stock and the option
// asks for it. The warning's text, nothing when the stock stays above its minimum.
bool ControlloSottoScorta(Contesto& ctx, TipoDocumento tipo);
std::optional<QString> AvvisoSottoScorta(db::Connessione& c, const VociDocumento& voci, int riga);

// The rows of another stored document of `tipo`, in `moneta`, appended after the current rows.
// The number of rows copied.
int CopiaRigheDocumento(Contesto& ctx, TipoDocumento tipo, qint32 idDocumento, Moneta moneta, VociDocumento& voci);

// The digits of a text replaced by letters, one fixed letter per digit (quantities printed in
// code on delivery notes); other characters kept.
QString CodificaCifre(const QString& testo);

// The editor's caption and help topic for a kind.
struct Intestazione {
    QString titolo;
    QString guida;
};
Intestazione IntestazioneRighe(Contesto& ctx, TipoDocumento tipo, bool prezziIvati);

}  // namespace modGrigliaRighe

namespace modGrigliaRighe {

// A VAT code of TabellaIVA; its description for the grid's tip ("" when none).
bool EsisteCodiceIva(db::Connessione& c, qint32 codice);
QString DescrizioneIva(db::Connessione& c, qint32 codice);
// Supplier orders: whether the article lists the supplier among its links.
bool ArticoloDelFornitore(db::Connessione& c, const QString& codice, qint32 idFornitore);
bool EsisteArticolo(db::Connessione& c, const QString& codice);
// Over the rows whose code is an article: the sum of quantity (1 when 0) × (price − the
// article's net cost).
double MargineRighe(db::Connessione& c, const VociDocumento& voci);
QString MessaggioGiacenza(const QString& codice, const QString& descrizione, const QString& giacenza);

}  // namespace modGrigliaRighe
