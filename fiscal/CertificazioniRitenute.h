#pragma once
// The yearly certificates of the fees paid to suppliers subject to withholding tax: for each
// supplier the gross of its purchase registrations paid in the year (less VAT), the part not
// subject to withholding and the tax withheld on the withholding account by the payments, one
// printed page and one print job per supplier.
//
// A credit note lowers the figures (its total is stored positive): it counts when its own due
// dates were paid in the year, or, having no due dates (it reduced the invoice's), when it was
// registered in the year. Nothing ties such a note to the invoice it reduced, so it lowers the
// certificate of the year it was registered in.

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "core/Record.h"
#include "platform/Importo.h"

class Contesto;
class Domande;
class Stampante;
namespace modErroriCondivisione { class Scrittura; }

namespace certificazioniritenute {

struct Fornitore {
    qint32 id = 0;
    QString NomeAbituale;
    QString RagioneSociale1;
    QString RagioneSociale2;
    QString Indirizzo;
    QString cap;
    QString Citta;
    QString Provincia;
    QString CodiceFiscale;
    QString PartitaIVA;
    QDate DNascita;
    QString LNascita;
    QString PNascita;
    QString ResCitta;
    QString ResProvincia;
    QString ResIndirizzo;
};

// The suppliers subject to withholding in order of usual name, or the one given.
QList<Fornitore> Fornitori(Contesto& c, std::optional<qint32> idFornitore);

struct Importi {
    Importo G;  // gross less VAT
    Importo S;  // not subject to withholding
    Importo W;  // withheld
};

struct Calcolo {
    bool registrazioni = false;  // some registration counts in the year
    bool pagato = true;          // every registration was paid in full in the year
    Importi importi;
};

// The supplier's figures for payments of year `anno`; `conto` is the withholding account
// (blank: nothing withheld).
Calcolo CalcolaCertificazione(Contesto& c, qint32 idFornitore, int anno, const QString& conto);

// The question asked when a supplier has registrations not paid in full in the year.
QString DomandaNonPagato(const QString& nomeAbituale);

// The firm, who pays.
struct Sostituto {
    QString RagioneSociale1;
    QString RagioneSociale2;
    QString Indirizzo;
    QString Citta;
    QString Provincia;
};
Sostituto LeggiSostituto(Contesto& c);

struct Opzioni {
    int anno = 0;
    std::optional<qint32> idFornitore;  // nothing: every subject supplier
    QString conto;
    QString luogo;
    QDate data;
    int decimali = 2;  // of the accounting year's currency
    int margineSinistro = 0;
    int margineSuperiore = 0;
};

// Draws one certificate on the job; false when a font was refused (its refusal in `avvisi`).
bool StampaCertificazione(Stampante& s, const Fornitore& f, const Importi& i, const Sostituto& ditta, const Opzioni& o, Esiti& avvisi);

struct Esito {
    int stampati = 0;
    bool interrotto = false;  // "No" to the question, a refused font or no job
    std::optional<QString> erroreStampa;  // the printer failed: the run stopped
    Esiti avvisi;                         // a refused font, for the window to show
};

// The whole run: one job per certificate from `lavoro`; questions through `domande`.
using FabbricaLavoro = std::function<std::unique_ptr<Stampante>(const QString& titolo)>;
Esito Stampa(Contesto& c, const Opzioni& o, Domande& domande, const FabbricaLavoro& lavoro);

// The withholding account kept in the firm's row; blank when none.
QString LeggiContoRDA(Contesto& c);
// Stores it in the caller's unit.
void ScriviContoRDA(modErroriCondivisione::Scrittura& s, const QString& conto);

}  // namespace certificazioniritenute
