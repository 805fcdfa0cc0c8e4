#pragma once
// The print command of the browse windows: one document with the copies its kind's options ask
// for, or a range of invoices, accompanying invoices or delivery notes; each copy through the
// renderer of the kind's style or the kind's external print program, then the printed mark
// with the stock unload (modDocumenti::SegnaStampato). A copy the renderer abandons ends the
// document: nothing is marked or unloaded.
//
//     StampaDocumenti::Ambiente a{domande, nuovoLavoro, sceltaStampante};
//     const auto esito = StampaDocumenti::StampaDocumento(ctx, a, tipo, id);

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

#include "core/TipiDocumento.h"
#include "documents/StampaModuli.h"

class Contesto;
class Domande;
class Esiti;
class Stampante;

namespace StampaDocumenti {

using documenti::TipoDocumento;
using StampaModuli::EsitoStampa;

// One complete copy of one document on a fresh job: its questions put to `domande`, its
// messages and notices added to `avvisi`.
using Renderer = EsitoStampa (*)(Contesto& ctx, Stampante& s, Domande& domande, Esiti& avvisi, qint32 idDocumento, bool riquadri);

// What a kind prints in a style: a renderer, or nothing at all (the document is still marked).
struct StileStampa {
    enum class Tipo { Renderer, Nulla };
    Tipo tipo = Tipo::Nulla;
    Renderer renderer = nullptr;
    bool riquadri = false;  // style 4: the form's boxes are drawn
};
StileStampa RendererDi(TipoDocumento tipo, int stile);

// The kind's "Tipo modulo" ("Tipo modulo fattura" for the two invoice kinds).
int Stile(const Contesto& ctx, TipoDocumento tipo);
// The kind's external print program; empty for none (generic documents have none).
QString ProgrammaStampa(const Contesto& ctx, TipoDocumento tipo);

// What the command needs from around it.
struct Ambiente {
    Domande& domande;
    // A fresh job for one copy; null when the user dropped it (no PDF file chosen).
    std::function<std::unique_ptr<Stampante>()> nuovoLavoro;
    // The printer choice with the copies proposed (none: copies not asked); the copies chosen,
    // or nothing when the user cancelled.
    std::function<std::optional<int>(std::optional<int> copie)> sceltaStampante;
    // Called before each document of a range (the window processes its pending events).
    std::function<void()> passo = {};
    // Shows the messages and notices of each step as they come (a copy, the printed mark);
    // none: they are not shown.
    std::function<void(const Esiti&)> avvisi = {};
};

enum class Esito {
    Stampato,        // printed (or run through the external program) and marked
    Annullato,       // No to the reprint question, printer choice cancelled: nothing done
    Abbandonato,     // a copy was abandoned: not marked, nothing unloaded
};

// The question of a document already printed on a pre-printed form; empty for kinds without.
QString DomandaRistampa(TipoDocumento tipo);
QString DomandaScaricoFattura();
// The warning of an external print program that could not be started.
QString TestoProgrammaNonAvviato(const QString& programma, qint32 idDocumento);

// "&Stampa": the copies of one document, then its printed mark; invoices decide the unload by
// "Criterio scarico fattura" after printing.
Esito StampaDocumento(Contesto& ctx, Ambiente& a, TipoDocumento tipo, qint32 idDocumento);

// ---- range printing (invoices, accompanying invoices, delivery notes) ----

// The dialog's values as typed.
struct TestiIntervallo {
    QString numeroIni, annoIni, numeroFin, annoFin, copie;
};
struct Intervallo {
    int numeroIni = 0, annoIni = 0, numeroFin = 0, annoFin = 0, copie = 1;
    bool scarica = false;  // invoices: the dialog's "Scarica articoli da magazzino"
};
// The first value refused, with its message and the box's name; the values otherwise.
struct RifiutoIntervallo {
    QString messaggio;
    QString casella;
};
std::variant<Intervallo, RifiutoIntervallo> ValidaIntervallo(const TestiIntervallo& t, bool scarica);

struct EsitoIntervallo {
    Esito esito = Esito::Annullato;
    int stampati = 0;                  // documents printed and handed to SegnaStampato
    std::optional<qint32> ultimo;      // the last document printed, else the newest
};
inline const QString TestoNienteDaStampare = QStringLiteral("Niente da stampare");

// Prints every document from (annoIni, numeroIni) to (annoFin, numeroFin) in ascending order,
// starting at the first document not before the first pair, across years. Already printed
// documents print again without a question and are neither marked nor unloaded again.
EsitoIntervallo StampaIntervallo(Contesto& ctx, Ambiente& a, TipoDocumento tipo, const Intervallo& i);

}  // namespace StampaDocumenti
