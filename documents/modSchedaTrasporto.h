#pragma once
// The transport card: the one-page form a carrier takes along with a delivery note or an
// accompanying invoice (carrier, commissioner, loader and owner of the goods, place and date of
// loading and compiling), the rule that decides whether it prints, and the firm's fixed data for
// it, kept in the settings row KZER00.
//
// The card is a print job of its own. Three seams keep the engine free of windows and printers:
// the question (the ask window installs itself), the new job (the current printer, installed by
// the program) and the call itself, which tests replace to record what the document renderers
// ask for.

#include <QDate>
#include <QString>
#include <array>
#include <functional>
#include <memory>

#include "core/modErroriCondivisione.h"

class Contesto;
class Esiti;
class Stampante;
namespace db { class Connessione; }

namespace modSchedaTrasporto {

// One party of the card: four free lines and the VAT number.
struct SoggettoScheda {
    std::array<QString, 4> Righe;
    QString PartitaIva;
    friend bool operator==(const SoggettoScheda&, const SoggettoScheda&) = default;
};

// The ST columns of KZER00.
struct DatiSchedaTrasporto {
    SoggettoScheda Committente;
    SoggettoScheda Caricatore;
    SoggettoScheda Proprietario;
    QString LuogoCarico;
    QString LuogoCompilazione;
    QString DatiCompilatore;
    QString Stampare;  // "M" never, "S" always, anything else ask
    friend bool operator==(const DatiSchedaTrasporto&, const DatiSchedaTrasporto&) = default;
};

DatiSchedaTrasporto LeggiDatiSchedaTrasporto(db::Connessione& c);
// Writes every column as given, the print rule as "M", "S" or "C", in the caller's unit.
void ScriviDatiSchedaTrasporto(modErroriCondivisione::Scrittura& s, const DatiSchedaTrasporto& d);

// All four commissioner lines and its VAT number blank.
bool CommittenteMancante(const DatiSchedaTrasporto& d);
// Whether the ask window is shown: the rule says ask, or the commissioner is missing (whatever
// the rule says).
bool DaChiedere(const DatiSchedaTrasporto& d);

// The ask window's answer: print or not, and when printing whose data fill the commissioner box
// ("C" the document's client, "V" the stored commissioner data as they are).
struct RispostaScheda {
    bool Stampa = false;
    QString Committente = QStringLiteral("V");
};
using Domanda = std::function<RispostaScheda(bool committenteMancante)>;
// Replaces the question (an empty function: never print when asked); returns the previous one.
Domanda ImpostaDomanda(Domanda domanda);

// A new print job on the current printer; null when the user dropped it.
using NuovoLavoro = std::function<std::unique_ptr<Stampante>(const QString& titolo)>;
NuovoLavoro ImpostaNuovoLavoro(NuovoLavoro lavoro);

// What the card prints, read and decided.
struct ContenutoScheda {
    QString Intestazione;  // "AD INTEGRAZIONE ... N. 7 DEL 15/03/2024."
    SoggettoScheda Vettore;
    QString IscrizioneAlbo;
    SoggettoScheda Committente;
    SoggettoScheda Caricatore;
    SoggettoScheda Proprietario;
    QString LuogoCarico;
    QString DatiCompilatore;
    QString LuogoDataCompilazione;
};

// The heading of the card for a delivery note ("B_") or an accompanying invoice ("FA").
QString Intestazione(const QString& tipoDocumento, qint32 numero, const QDate& data);
// The client's data as the commissioner: name lines joined, address lines joined, postcode,
// town and province, an empty fourth line, the VAT number.
SoggettoScheda ClienteComeCommittente(db::Connessione& c, qint32 idCliFor);
// Draws the card on the surface and ends the job; the line width is restored.
void DisegnaScheda(Contesto& ctx, Stampante& s, const ContenutoScheda& contenuto);

// Decides, asks when the rule or the missing commissioner says so, and prints the card as a job
// of its own; a printer error adds "Impossibile stampare" to `avvisi`. A kind other than "B_" or
// "FA" is an internal error.
void StampaSchedaTrasporto(Contesto& ctx, Esiti& avvisi, qint32 idVettore, const QString& TipoDocumento, qint32 Numero, const QDate& Data,
                           qint32 IdCliFor);

// What the document renderers call after their own job; StampaSchedaTrasporto unless replaced.
using Chiamata = std::function<void(Contesto& ctx, Esiti& avvisi, qint32 idVettore, const QString& tipoDocumento, qint32 numero,
                                    const QDate& data, qint32 idCliFor)>;
Chiamata ImpostaChiamata(Chiamata chiamata);
void ChiamaSchedaTrasporto(Contesto& ctx, Esiti& avvisi, qint32 idVettore, const QString& tipoDocumento, qint32 numero, const QDate& data,
                           qint32 idCliFor);

}  // namespace modSchedaTrasporto
