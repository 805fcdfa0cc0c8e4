#pragma once
// The retail counter: the operators' sale lists, the rows a lookup gives, the checks of adding a
// row, and the closing of a sale (receipt, list of items sold, unload of reason 7). No widget
// here: the window shows the outcomes and runs the unit of work the closing hands it.

#include <QString>
#include <QStringList>
#include <array>
#include <exception>
#include <functional>

#include "core/Record.h"
#include "core/modErroriCondivisione.h"
#include "platform/Decimale.h"
#include "platform/Importo.h"

class Contesto;
struct DatiArticoloT;
struct OpzioniVenditaAlDettaglio;

namespace VenditaDettaglio {

constexpr int AreaVendita = 12;
constexpr qint32 CausaleVendita = 7;
constexpr int RigheMassime = 100;
constexpr int OperatoriMassimi = 4;
// The code and description of a row read from a barcode with its price.
inline const QString CodiceBanco = QStringLiteral("Banco");

struct RigaVendita {
    QString Codice;
    QString Descrizione;
    decimale::Numero Quantita;
    Importo Prezzo;          // VAT included, in the firm's default currency
    qint16 Reparto = 1;      // cash-register department
    decimale::Numero Giacenza;
    bool NoScontrino = false;
};

// Where the receipt of a list stands. Issued: a register took it, so a later closing must not
// send it again. Uncertain: a register stopped half-way and may have printed it.
enum class StatoScontrino { DaEmettere, Emesso, Incerto };

struct ListaVendita {
    QList<RigaVendita> Righe;
    StatoScontrino Scontrino = StatoScontrino::DaEmettere;

    bool Vuota() const { return Righe.isEmpty(); }
    // The sum of the rows' amounts.
    Importo Totale() const;
    // Empties the rows and forgets the receipt state.
    void Svuota();
};

// Quantity × price kept to money (four decimals, halves to even).
Importo ImportoRiga(const decimale::Numero& quantita, const Importo& prezzo);
Importo ImportoRiga(const RigaVendita& r);

// The department a location gives: "1".."8" that department, anything else 1.
qint16 RepartoDaCollocazione(const QString& collocazione);

// A text read as a barcode with its price.
struct BarcodePrezzo {
    enum class Tipo { Nessuno, Prezzo, Illeggibile };
    Tipo tipo = Tipo::Nessuno;
    Importo prezzo;
};
// Nessuno: not such a barcode (the option off, no prefix, another prefix, or start or length
// below 1); Illeggibile: the prefix matches but the price part is missing or not a number.
BarcodePrezzo LeggiBarcodePrezzo(const OpzioniVenditaAlDettaglio& o, const QString& testo);
// The counter row of a barcode with price.
RigaVendita RigaBanco(const Importo& prezzo);

// A fast-mode text that is a quantity for the next article rather than an article: 1 to 3
// characters whose value is above 0.
bool TestoQuantitaVeloce(const QString& testo);

// The checks before a row is added: article and quantity present, the large-quantity question
// when no receipt limit is set. Fields are the control names to focus.
Esiti ControllaAggiunta(Contesto& c, const QString& codiceArticolo, const QString& quantita, bool veloce, Domande& domande);

// The row of a looked-up article. The price is the article's VAT-inclusive band price in the
// fast mode, the typed price (blank 0) in the standard mode; `famiglia` flags NoScontrino.
RigaVendita RigaArticolo(Contesto& c, const DatiArticoloT& articolo, const QString& quantita, const QString& prezzoDigitato,
                         bool veloce);

// Appends the row unless the list is full, its receipt was already issued or may have been
// (uncertain: the list must stay as it was sent), or the receipt limit would be passed; the
// refusal says which.
Esiti Aggiungi(Contesto& c, ListaVendita& lista, const RigaVendita& riga);
// Removes the row (0-based); refused while the receipt is issued or uncertain.
Esiti Elimina(ListaVendita& lista, int indice);

// The counter's lists: the one shown and each operator's store.
class Banco {
public:
    ListaVendita Corrente;
    std::array<ListaVendita, OperatoriMassimi> Liste;
    int Operatore = 1;

    // The next operator after the current one, back to 1 after "Numero utenti".
    int Successivo(Contesto& c) const;
    // Stores the current list as the current operator's and takes the chosen one's.
    void Passa(int operatore);
    // True when another operator's stored list holds rows.
    bool AltreListeNonVuote() const;
};
// "Nome utente n", or "Utente n" when blank.
QString NomeOperatore(Contesto& c, int operatore);

// ---- closing a sale ----

// What a receipt writer did.
enum class EsitoScontrino {
    Emesso,      // the register took the receipt
    NonInviato,  // nothing sent (off, nothing to receipt, no cash, port closed, an error): the sale goes on
    Interrotto   // the register stopped answering or refused: the sale stops here
};

struct Dispositivi {
    // Sends the receipt of the list; may shorten its descriptions as its register does.
    std::function<EsitoScontrino(ListaVendita&)> Scontrino;
    // Prints the list of items sold once.
    std::function<void(const ListaVendita&)> Distinta;
    // Runs the unload as one unit of work; false when it was given up.
    std::function<bool(const modErroriCondivisione::Operazione&)> Unita;
};

enum class FineChiusura {
    Fermata,             // the list was empty or a question said stop: nothing done
    Interrotta,          // the register stopped: nothing printed or unloaded, the list kept
    ScaricoAbbandonato,  // the unload was given up: the list kept with its receipt state
    Chiusa               // the list is emptied
};

QString TestoScontrinoGiaEmesso();
QString TestoScontrinoStampato();
QString TestoSottoScorta();

// Closes the sale. Questions go to `domande` (the large quantity one has Yes as its default,
// the printed-receipt one No: the window's Domande knows them by text). Notices to show after
// it end up in `avvisi`.
FineChiusura Chiudi(Contesto& c, ListaVendita& lista, Domande& domande, const Dispositivi& d, Esiti& avvisi);

// The unload of a sale in the caller's unit: every row but the counter's, reason 7, at the work
// date and the row's price; true when an article went below its minimum stock.
bool Scarica(modErroriCondivisione::Scrittura& s, Contesto& c, const ListaVendita& lista, Esiti& avvisi);

// The cash tendered and the discount of the cash dialog.
struct Contante {
    Importo Contanti;
    Importo Sconto;
};
// The checks of the cash dialog's OK: a blank cash box, cash short of the total less the
// discount, a discount above the total. On success `esito` holds the two amounts.
Esiti ControllaContante(const Importo& totale, const QString& contanti, const QString& sconto, Contante& esito);
// The total as the cash dialog shows it: "#,##0.00" in euro, "#,##0" in lire.
QString TestoTotaleContante(const Importo& totale, const QString& moneta);

// The message of an error a receipt writer did not expect (the sale goes on).
QString TestoErroreImprevisto(const std::exception& e);

// The large-quantity question of closing (Yes by default).
QString DomandaQuantitaGrande(const QString& quantita);

}  // namespace VenditaDettaglio
