#pragma once
// Receipts through the cash-register makers' driver programs (models 8 to 10): the command file
// each program reads, where its settings file says, and for model 8 the answer file it writes
// back. Nothing is shown here: messages come back as notices.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "core/Record.h"
#include "documents/VenditaDettaglio.h"

class Contesto;

namespace RegistratoriDriver {

bool ModelloDriver(int modello);

// The two paths of a settings file (model 8: the input and output folders, each ending with
// "/"; model 9: the command file and the file deleted before it; model 10: the command file).
struct Impostazioni {
    QString Primo;
    QString Secondo;
};
// The settings file of the model, in the firm folder: "ElaExecuteIni.txt", "DitronIni.txt",
// "DataprocessIni.txt".
QString FileImpostazioni(int modello);
// Reads it; nothing with the message in `avvisi` when it is missing or names a path that is not
// absolute, is a folder where a file is meant (or the reverse) or is a symbolic link.
std::optional<Impostazioni> LeggiImpostazioni(Contesto& c, int modello, Esiti& avvisi);
// The message of a missing settings file.
QString TestoImpostazioniMancanti(int modello);

// The command texts, CR LF line ends; the rows' descriptions are shortened as each model does.
// Rows flagged NoScontrino are left out.
QString TestoEla(VenditaDettaglio::ListaVendita& lista, const VenditaDettaglio::Contante& cassa);
QString TestoDitron(Contesto& c, VenditaDettaglio::ListaVendita& lista);
QString TestoDataprocess(Contesto& c, VenditaDettaglio::ListaVendita& lista);

// Waits between two looks for the model 8 answer; tests pass their own, which may also play the
// driver program. The look number (1..67) is given.
using Pausa = std::function<void(int sguardo, int millisecondi)>;
constexpr int Sguardi = 67;
constexpr int PausaSguardi = 300;

using RichiestaContante = std::function<VenditaDettaglio::Contante(const Importo& totale)>;

// The receipt of the list through the model's driver program.
VenditaDettaglio::EsitoScontrino Scrivi(Contesto& c, int modello, VenditaDettaglio::ListaVendita& lista,
                                        const RichiestaContante& contante, const Pausa& pausa, Esiti& avvisi);

}  // namespace RegistratoriDriver
