#pragma once
// Jobs of the program's own fixed reports: a caller fills a job (report name, destination,
// font, named values) and runs it. The reports are kept in a table by name, each with its
// page headers and its body writer; subsystems register theirs.

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

#include "core/modOpzioni.h"

class Contesto;
namespace modStampa { class FileStampa; }

namespace modReport {

constexpr int MassimoFormule = 10;

struct LavoroReport {
    QString NomeReport;
    qint16 Destinazione = 1;  // 1 printer, 0 viewer
    QString TitoloFinestra = QStringLiteral("Risultato Stampa");
    QString NomeFont;  // empty: the report's own
    qint16 PuntiFont = 0;
    bool GrassettoFont = false;
    qint16 NumeroFormule = 0;
    std::array<QString, MassimoFormule> NomiFormule;
    std::array<QString, MassimoFormule> TestiFormule;
    // A routine refused what it was given: running the job prints nothing.
    bool Abbandonato = false;
};

// Resets the job (the formulas' names and texts stay, only their count is cleared).
void InizializzaReport(LavoroReport& lavoro);
void ImpostaReport(LavoroReport& lavoro, const QString& nome);
// A destination other than 0 or 1 abandons the job: the text of the internal error to show.
std::optional<QString> ImpostaDestinazioneStampa(LavoroReport& lavoro, int destinazione);
void ImpostaFontReport(LavoroReport& lavoro, const CarattereStampa& carattere);
// Past the tenth formula: the text of the internal error (the job is abandoned).
std::optional<QString> AggiungiFormula(LavoroReport& lavoro, const QString& nome, const QString& testo);

// The text of a named formula, without the quotes around it; empty when not given.
QString Formula(const LavoroReport& lavoro, const QString& nome);

// A report of the program's own.
struct Report {
    // The page-header lines (for the printer with the page slot).
    std::function<QStringList(Contesto& ctx, const LavoroReport& lavoro, bool stampante)> intestazione;
    std::function<void(Contesto& ctx, modStampa::FileStampa& file, const LavoroReport& lavoro)> corpo;
};

// Registers (or replaces) a report under its file name (compared ignoring case).
void RegistraReport(const QString& nome, Report report);
// Null when no report has that name.
const Report* TrovaReport(const QString& nome);
// The message of a report name not in the table.
QString ErroreApertura(const QString& nome);

}  // namespace modReport
