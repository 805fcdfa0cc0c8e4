/*
 * Sends a retail sale to the cash register and keeps the window inert while the device works.
 * Emetti picks the serial or the driver writer from the configured model, hands it callbacks for
 * the cash question and the waiting, and shows the collected notices at the end. The serial way
 * waits through ConAttesa, which runs the work on a second thread; the driver way sleeps on the
 * calling thread between repaints of the dialog.
 */
#include "documents/ui/ScontriniVendita.h"

#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include "core/Contesto.h"
#include "core/ui/Avvisi.h"
#include "core/ui/Clessidra.h"
#include "documents/RegistratoriDriver.h"
#include "documents/RegistratoriSeriali.h"
#include "documents/frmChiediContante.h"

namespace ScontriniVendita {

namespace {

// The wait dialog, shown: no close box, nothing else of the program reachable meanwhile.
std::unique_ptr<QDialog> Attesa(QWidget* finestra, const QString& testo)
{
    auto attesa = std::make_unique<QDialog>(finestra, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    attesa->setObjectName(QStringLiteral("frmAttesaDispositivo"));
    attesa->setWindowTitle(QStringLiteral("Attendere"));
    // Modality has to be set before show() to take effect.
    attesa->setWindowModality(Qt::ApplicationModal);
    (new QVBoxLayout(attesa.get()))->addWidget(new QLabel(testo, attesa.get()));
    attesa->show();
    // The event loop does not run during the wait, so the dialog is painted at once here.
    attesa->repaint();
    return attesa;
}

}  // namespace

void ConAttesa(QWidget* finestra, const QString& testo, const std::function<void()>& lavoro)
{
    const std::unique_ptr<QDialog> attesa = Attesa(finestra, testo);

    std::mutex m;
    std::condition_variable cv;
    bool finito = false;
    std::exception_ptr errore;
    // The work runs off the window's thread, so it must not touch widgets.
    std::thread t([&] {
        try {
            lavoro();
        } catch (...) {
            // An exception leaving a thread function would end the program, so it is kept and
            // thrown again on the caller's thread after the join.
            errore = std::current_exception();
        }
        std::lock_guard<std::mutex> g(m);
        finito = true;
        cv.notify_one();
    });
    {
        std::unique_lock<std::mutex> g(m);
        // The predicate covers work that ends before the wait begins as well as spurious wakeups.
        // Each 100 ms without an end gives one repaint; work of 350 ms gives about three.
        while (!cv.wait_for(g, std::chrono::milliseconds(100), [&] { return finito; })) {
            // The lock is released while painting so that the worker can set `finito` meanwhile.
            g.unlock();
            attesa->repaint();
            g.lock();
        }
    }
    // After the join `errore` can be read without the lock.
    t.join();
    attesa->hide();
    if (errore)
        std::rethrow_exception(errore);
}

VenditaDettaglio::EsitoScontrino Emetti(VenditaDettaglio::ListaVendita& lista, QWidget* finestra)
{
    using VenditaDettaglio::EsitoScontrino;
    Contesto& c = Contesto::Corrente();
    const int modello = c.Opzioni.RegistratoreDiCassa.Modello;
    const auto contante = [finestra](const Importo& totale) { return frmChiediContante::Chiedi(totale, finestra); };
    Esiti avvisi;
    // A model that is neither serial nor driver leaves this result, and nothing is sent.
    EsitoScontrino esito = EsitoScontrino::NonInviato;
    if (RegistratoriSeriali::ModelloSeriale(modello)) {
        esito = RegistratoriSeriali::Scrivi(
            c, modello, lista, contante,
            [](int porta, const seriale::Impostazioni& i) { return seriale::Apri(seriale::Dispositivo(porta), i); },
            [finestra](const std::function<void()>& lavoro) {
                ConAttesa(finestra, QStringLiteral("Invio dello scontrino al registratore di cassa..."), lavoro);
            },
            avvisi);
    } else if (RegistratoriDriver::ModelloDriver(modello)) {
        Clessidra clessidra(finestra);
        // Shown once the command is written, while the driver's answer is awaited.
        std::unique_ptr<QDialog> attesa;
        const auto pausa = [&](int, int ms) {
            // The dialog is made at the first pause only, so a driver that never pauses shows
            // none.
            if (!attesa)
                attesa = Attesa(finestra, QStringLiteral("Attesa della risposta del registratore di cassa..."));
            attesa->repaint();
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        };
        esito = RegistratoriDriver::Scrivi(c, modello, lista, contante, pausa, avvisi);
    }
    // The driver's wait dialog ended with its branch, so it does not cover these notices.
    avvisi::Mostra(avvisi);
    return esito;
}

}  // namespace ScontriniVendita
