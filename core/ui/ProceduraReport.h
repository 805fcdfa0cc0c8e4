#pragma once
// The steps every report window takes once its choices are made: printer choice, report file,
// page headers, body, then the viewer or the printer. The window gives the header lines and a
// writer for the body; the writer pulls its rows (from a cursor) and writes them one by one.

#include <QStringList>
#include <functional>
#include <memory>

#include "core/modOpzioni.h"
#include "core/modStampa.h"

class QWidget;
class Stampante;

namespace ProceduraReport {

enum class Uscita { Video, Stampante };

struct ParametriStampa {
    CarattereStampa carattere;
    int margineSinistro = 0;
    int margineSuperiore = 0;
    bool barraFinale = false;
    bool intestazioneBollato = false;
    // The printer window first; false: the current printer, as the report jobs print.
    bool sceltaStampante = true;
    // The register header of the statutory books; its page number grows with the pages printed.
    modStampa::IntestazioneRegistroT* registro = nullptr;
};

// Lists: the compressed list font and the accounting margins, no strike-out, no register header.
ParametriStampa Elenchi();

// Writes the body; FileStampa::PerVideo() tells the output (control lines are written blank
// for the viewer by the file itself).
using Corpo = std::function<void(modStampa::FileStampa& file)>;

// Runs the report. For the viewer the header lines head the file; for the printer they are
// the page headers (a title with "Pag. @@@" gets the page number). False when the report
// stopped (printer choice cancelled, file errors, nothing printed); the reason has been shown
// where there is one.
bool Esegui(QWidget* finestra, Uscita uscita, const QStringList& intestazione, const Corpo& corpo,
            const ParametriStampa& stampa = Elenchi(), const QString& titolo = QString());

// The same with a body that may stop the report: when it answers false the file is deleted and
// nothing is shown or printed (the body's reason is the caller's to show).
using CorpoInterrompibile = std::function<bool(modStampa::FileStampa& file)>;
bool EseguiInterrompibile(QWidget* finestra, Uscita uscita, const QStringList& intestazione, const CorpoInterrompibile& corpo,
                          const ParametriStampa& stampa = Elenchi(), const QString& titolo = QString());

// Where printer jobs come from: the current printer; tests use a recording surface.
using FabbricaLavoro = std::function<std::unique_ptr<Stampante>(const QString& titolo)>;
FabbricaLavoro ImpostaFabbricaLavoro(FabbricaLavoro fabbrica);
// A job from there, for windows that draw on the printer themselves; null when dropped.
std::unique_ptr<Stampante> NuovoLavoro(const QString& titolo);

}  // namespace ProceduraReport
