#pragma once
// The VAT registers of purchases, sales and receipts: one line per VAT row of every
// registration of the period, the column totals, the summary box per VAT code (credit and
// debit, or deductible and non-deductible) and, under cash-basis VAT, the two boxes of deferred
// VAT; the date up to which each register type was printed definitively.
//
// The writer reads in one snapshot and streams the rows through a cursor: memory does not
// depend on the rows of the period. It is callable without windows (a context, a report file).

#include <QDate>
#include <QString>
#include <QStringList>

#include "core/modStampa.h"
#include "platform/Importo.h"

class Contesto;
namespace db { class Connessione; }
namespace modErroriCondivisione { class Scrittura; }

namespace modRegistriIVA {

// "A" purchases, "V" sales, "C" receipts.
struct TipoRegistro {
    QString Codice;
    QString Nome;         // in the title
    QString NomeRiquadro; // 13 characters, in the deductible summary
    QString ColonnaData;  // the column of EserciziIVA with its last definitive print
};
// Nothing for an unknown code.
const TipoRegistro* Tipo(const QString& codice);

struct OpzioniRegistro {
    QString Tipo = QStringLiteral("A");
    QDate DataIni;
    QDate DataFin;
    int NRegistro = 1;        // used when the firm keeps more than one register
    bool SoloRiepilogo = false;
};

// The five heading lines: rules, title and column titles.
QStringList Intestazione(const Contesto& ctx, const OpzioniRegistro& o);

// Writes the register to an open report file (printer or screen, as the file says). Throws
// ivaperiodo::ErroreDatiIVA before writing anything when a VAT row names a missing code, and
// db::ErroreDb.
void ScriviRegistro(Contesto& ctx, const OpzioniRegistro& o, modStampa::FileStampa& file);

// The whole report file for the screen, the heading first unless only the summary is asked.
// False with the reason in `errore` when the data or the file stopped it.
bool ScriviRegistro(Contesto& ctx, const OpzioniRegistro& o, const QString& percorso, QString& errore);

// The last definitive print of the register type in the VAT year; null when none.
QDate UltimaStampa(db::Connessione& c, int annoIVA, const QString& tipo);
// Stores the definitive print in the caller's unit of work.
void MemorizzaStampaDefinitiva(modErroriCondivisione::Scrittura& s, int annoIVA, const QString& tipo, const QDate& dataFin);
// The session's copy of that date, which the entry windows check against.
void AggiornaSessione(Contesto& ctx, int annoIVA, const QString& tipo, const QDate& dataFin);

// The register page heading of the printed pages.
modStampa::IntestazioneRegistroT IntestazioneBollato(db::Connessione& c, const QString& tipo, const QString& anno, qint16 pagina,
                                                     qint16 posizioneY);

}  // namespace modRegistriIVA
