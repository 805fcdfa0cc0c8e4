/*
 * Fills in a print job step by step and keeps the table of reports that can be found by name. A
 * job is reset first, then given its report, destination, font and formulas; a step that can fail
 * returns the error text and marks the job as abandoned. The report table is shared by the whole
 * program and is separate from the jobs.
 */
#include "core/modReport.h"

#include <QHash>

namespace modReport {

namespace {

QHash<QString, Report>& Tabella()
{
    // Created on first use, so a report can be registered even during static initialisation.
    static QHash<QString, Report> tabella;
    return tabella;
}

}  // namespace

void InizializzaReport(LavoroReport& lavoro)
{
    // Formula names and texts outlive the reset, but the count comes from the fresh record, and
    // both AggiungiFormula and Formula go by that count.
    LavoroReport nuovo;
    nuovo.NomiFormule = lavoro.NomiFormule;
    nuovo.TestiFormule = lavoro.TestiFormule;
    lavoro = nuovo;
}

void ImpostaReport(LavoroReport& lavoro, const QString& nome) { lavoro.NomeReport = nome; }

std::optional<QString> ImpostaDestinazioneStampa(LavoroReport& lavoro, int destinazione)
{
    if (destinazione != 0 && destinazione != 1) {
        lavoro.Abbandonato = true;
        return QStringLiteral("Destinazione di stampa non valida");
    }
    lavoro.Destinazione = qint16(destinazione);
    return std::nullopt;
}

void ImpostaFontReport(LavoroReport& lavoro, const CarattereStampa& carattere)
{
    lavoro.NomeFont = carattere.Nome;
    lavoro.PuntiFont = carattere.Punti;
    lavoro.GrassettoFont = carattere.Grassetto;
}

std::optional<QString> AggiungiFormula(LavoroReport& lavoro, const QString& nome, const QString& testo)
{
    // Tested before writing, so the index stays below MassimoFormule.
    if (lavoro.NumeroFormule >= MassimoFormule) {
        lavoro.Abbandonato = true;
        return QStringLiteral("Troppe formule nel report");
    }
    lavoro.NomiFormule[lavoro.NumeroFormule] = nome;
    lavoro.TestiFormule[lavoro.NumeroFormule] = testo;
    ++lavoro.NumeroFormule;
    return std::nullopt;
}

QString Formula(const LavoroReport& lavoro, const QString& nome)
{
    // With duplicate names the earliest one added wins.
    for (int i = 0; i < lavoro.NumeroFormule; ++i) {
        if (lavoro.NomiFormule[i].compare(nome, Qt::CaseInsensitive) != 0)
            continue;
        // A text formula is quoted (with the quote the text does not hold).
        const QString& t = lavoro.TestiFormule[i];
        // The length test keeps a lone quote from counting as both opening and closing mark.
        if (t.size() >= 2 && (t.front() == u'"' || t.front() == u'\'') && t.back() == t.front())
            return t.mid(1, t.size() - 2);
        return t;
    }
    return QString();
}

// Lower-casing here and in TrovaReport makes names case-insensitive; registering a name again
// replaces its report.
void RegistraReport(const QString& nome, Report report) { Tabella().insert(nome.toLower(), std::move(report)); }

// The pointer refers to the table's own entry, so do not hold it across a later registration.
const Report* TrovaReport(const QString& nome)
{
    const auto it = Tabella().constFind(nome.toLower());
    return it == Tabella().cend() ? nullptr : &*it;
}

QString ErroreApertura(const QString& nome) { return QStringLiteral("Errore aprendo il report: ") + nome; }

}  // namespace modReport
