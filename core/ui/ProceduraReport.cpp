/*
 * Runs a report from the printer choice to its output: the body writes a temporary file, which
 * then goes to the viewer or is read back into a print job. Esegui holds the whole path and stops
 * at the first step that fails, leaving the clean-up to destructors. EseguiInterrompibile wraps it
 * and leaves a stopped body by an exception. Esegui and NuovoLavoro take their jobs from one
 * shared factory, which ImpostaFabbricaLavoro replaces.
 */
#include "core/ui/ProceduraReport.h"

#include <QFile>

#include "core/Contesto.h"
#include "core/modMessaggi.h"
#include "core/ui/Avvisi.h"
#include "core/ui/Clessidra.h"
#include "core/ui/clsPrintDialog.h"
#include "platform/Database.h"
#include "platform/Stampante.h"
#include "platform/ui/StampanteCorrente.h"

namespace ProceduraReport {

namespace {

FabbricaLavoro fabbrica = StampanteCorrente::NuovoLavoro;

// The report file is removed however the report ends, unless the viewer took it.
class FileTemporaneo {
public:
    explicit FileTemporaneo(QString percorso) : m_percorso(std::move(percorso)) {}
    // An empty path means the file has been handed over, so after Consegnato the destructor
    // removes nothing.
    ~FileTemporaneo()
    {
        if (!m_percorso.isEmpty())
            QFile::remove(m_percorso);
    }
    const QString& Percorso() const { return m_percorso; }
    void Consegnato() { m_percorso.clear(); }

private:
    QString m_percorso;
};

}  // namespace

ParametriStampa Elenchi()
{
    ParametriStampa p;
    p.carattere = OpzioniProgramma.CarattereCompressoElenchi;
    p.margineSinistro = OpzioniProgramma.Contabilita.MargineSinistro;
    p.margineSuperiore = OpzioniProgramma.Contabilita.MargineSuperiore;
    return p;
}

// Gives back the previous factory so that the caller can restore it. An empty function selects the
// current printer's factory, since calling an empty std::function would throw.
FabbricaLavoro ImpostaFabbricaLavoro(FabbricaLavoro nuova)
{
    FabbricaLavoro prima = fabbrica;
    fabbrica = nuova ? std::move(nuova) : FabbricaLavoro(StampanteCorrente::NuovoLavoro);
    return prima;
}

std::unique_ptr<Stampante> NuovoLavoro(const QString& titolo) { return fabbrica(titolo); }

bool Esegui(QWidget* finestra, Uscita uscita, const QStringList& intestazione, const Corpo& corpo,
            const ParametriStampa& stampa, const QString& titolo)
{
    const bool video = uscita == Uscita::Video;
    // Asked before any file exists, so a cancelled choice has nothing to undo.
    if (!video && stampa.sceltaStampante && !modStampanti::SceltaStampante())
        return false;
    QString percorso;
    if (!modStampa::NomeFileTemporaneo(QString(), modStampa::PrefissoFileStampa(), 0, percorso)) {
        modMessaggi::Messaggio(QStringLiteral("Impossibile creare il file temporaneo"));
        return false;
    }
    // Declared before `file`, so that on leaving the function `file` is destroyed first and the
    // path removed afterwards.
    FileTemporaneo temporaneo(percorso);
    Clessidra clessidra(finestra);

    modStampa::FileStampa file(video);
    if (!file.ApriFileStampa(percorso)) {
        modMessaggi::Messaggio(QStringLiteral("Errore aprendo il file di stampa"));
        return false;
    }
    if (video) {
        for (const QString& riga : intestazione) {
            file.Colonna(riga, 1);
            file.ScriviRiga();
        }
    }
    corpo(file);
    // Closing also tells whether the writing succeeded, so an incomplete file is neither shown nor
    // printed.
    if (!file.ChiudiFileStampa()) {
        modMessaggi::Messaggio(QStringLiteral("Errore scrivendo il file di stampa"));
        return false;
    }

    if (video) {
        // From now on the viewer owns the file (it is deleted here only when it did not start).
        temporaneo.Consegnato();
        Esiti avvisi;
        const bool avviata = modStampa::AvviaAnteprima(percorso, avvisi);
        avvisi::Mostra(avvisi);
        return avviata;
    }
    modStampa::StampaReport report;
    report.AzzeraIntestazione();
    for (const QString& riga : intestazione)
        report.AggiungiIntestazione(riga);
    // The register header is copied in here and copied back after printing. That is how the page
    // number carries on from one report to the next.
    if (stampa.registro)
        report.IntestazioneRegistro = *stampa.registro;
    std::unique_ptr<Stampante> lavoro = fabbrica(titolo);
    // A null job ends the report without a message of its own; the temporary file is still
    // removed.
    if (!lavoro)
        return false;
    Esiti avvisi;
    bool stampato = false;
    // A database error is shown and counts as not printed, but the notices and the register header
    // below are still handled.
    try {
        stampato = report.StampaFile(Contesto::Corrente(), *lavoro, percorso, stampa.carattere, stampa.margineSinistro,
                                     stampa.margineSuperiore, stampa.barraFinale, stampa.intestazioneBollato, avvisi);
    } catch (const db::ErroreDb& e) {
        modMessaggi::ErroreImprevisto(e);
    }
    avvisi::Mostra(avvisi);
    if (stampa.registro)
        *stampa.registro = report.IntestazioneRegistro;
    return stampato;
}

namespace {
// Carries a stopped body out of Esegui, whose report file goes with it.
struct CorpoInterrotto {};
}  // namespace

bool EseguiInterrompibile(QWidget* finestra, Uscita uscita, const QStringList& intestazione, const CorpoInterrompibile& corpo,
                          const ParametriStampa& stampa, const QString& titolo)
{
    // If the body simply returned, Esegui would go on to show or print the file. The exception
    // unwinds Esegui instead, which removes the file, and becomes false here.
    try {
        return Esegui(
            finestra, uscita, intestazione,
            [&](modStampa::FileStampa& file) {
                if (!corpo(file))
                    throw CorpoInterrotto{};
            },
            stampa, titolo);
    } catch (const CorpoInterrotto&) {
        return false;
    }
}

}  // namespace ProceduraReport
