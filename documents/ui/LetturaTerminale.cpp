/*
 * Turns one transfer from a barcode terminal into document rows. Control runs in a strict line:
 * find the port, open it, run the dialogue, build the rows, and only then touch the caller's list.
 * A stop at any earlier step returns false with `righe` unchanged.
 */
#include "documents/ui/LetturaTerminale.h"

#include "core/Contesto.h"
#include "core/modMessaggi.h"
#include "core/ui/Avvisi.h"
#include "documents/RegistratoriSeriali.h"
#include "documents/ui/ScontriniVendita.h"

namespace LetturaTerminale {

namespace {

Apertura& AperturaProva()
{
    static Apertura a;
    return a;
}

}  // namespace

// The previous opener is returned, so a caller can put it back afterwards.
Apertura ImpostaApertura(Apertura a) { return std::exchange(AperturaProva(), std::move(a)); }

bool Leggi(QWidget* finestra, Contesto& c, TerminaliBarcode::Terminale t, const TerminaliBarcode::Documento& d, VociDocumento& righe)
{
    const std::optional<int> porta = TerminaliBarcode::Porta(c, t);
    if (!porta)
        return false;
    const seriale::Impostazioni imp = TerminaliBarcode::Di(t).impostazioni;
    std::unique_ptr<seriale::Linea> linea =
        AperturaProva() ? AperturaProva()(*porta, imp) : seriale::Apri(seriale::Dispositivo(*porta), imp);
    if (!linea) {
        modMessaggi::Messaggio(RegistratoriSeriali::TestoPortaNonAperta());
        return false;
    }
    Esiti avvisi;
    std::optional<QList<TerminaliBarcode::Lettura>> letture;
    ScontriniVendita::ConAttesa(finestra, QStringLiteral("Lettura dal terminale in corso..."),
                                [&] { letture = TerminaliBarcode::Trasferisci(*linea, t, avvisi); });
    // The line is destroyed before the messages are shown, and those appear even when the transfer
    // gave no readings.
    linea.reset();
    avvisi::Mostra(avvisi);
    if (!letture)
        return false;
    Esiti notizie;
    const VociDocumento nuove = TerminaliBarcode::Righe(c, *letture, d, notizie);
    avvisi::Mostra(notizie);
    modRigheDocumento::EliminaRigheVuoteFinali(righe);
    righe += nuove;
    return true;
}

}  // namespace LetturaTerminale
