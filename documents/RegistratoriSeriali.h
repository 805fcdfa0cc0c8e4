#pragma once
// Receipts of the fiscal cash registers wired to a serial port (models 1 to 7): the commands of
// each model, their three framings and the waits for the register's answers. Everything goes
// through a seriale::Linea; nothing here shows anything: messages come back as notices.

#include <QByteArray>
#include <functional>
#include <memory>

#include "core/Record.h"
#include "documents/VenditaDettaglio.h"
#include "platform/PortaSeriale.h"

class Contesto;

namespace RegistratoriSeriali {

// Opens port number `porta` with the settings; null when it cannot be opened.
using Apertura = std::function<std::unique_ptr<seriale::Linea>(int porta, const seriale::Impostazioni& i)>;
// Asks cash and discount over the sale total (0 cash: no receipt).
using RichiestaContante = std::function<VenditaDettaglio::Contante(const Importo& totale)>;
// Runs the exchange with the device (the window: on another thread under a wait dialog).
using Esecuzione = std::function<void(const std::function<void()>&)>;

constexpr int AttesaRisposta = 4000;  // milliseconds

bool ModelloSeriale(int modello);
// The settings text a model opens its port with: its option when not empty, else its own.
QString TestoImpostazioni(Contesto& c, int modello);

QString TestoPortaNonAperta();
QString TestoNessunaRisposta();

// A length-prefixed field: one byte 32 + length, then the text.
QByteArray Campo(const QByteArray& x);
QByteArray TramaSTX(const QByteArray& testo);
// STX, text, its check (the sum of the bytes in four or more capital hexadecimal digits), ETX.
QByteArray TramaELA(const QByteArray& testo);
// DLE STX 1 0 0 0, the text with DLE doubled, DLE ETX, and the exclusive or from the byte 1 up
// to ETX (the DLE before ETX left out).
QByteArray TramaDLE(const QByteArray& testo);

enum class Risposta { Ricevuta, Nessuna, Rifiutata };
// The three framed senders; Rifiutata: NAK three times (ELA), or an answer that is not ACK (DLE).
Risposta InviaSTX(seriale::Linea& l, const QByteArray& testo);
Risposta InviaELA(seriale::Linea& l, const QByteArray& testo);
Risposta InviaDLE(seriale::Linea& l, const QByteArray& testo);

// The receipt of the list on the model's register. Interrotto: the register stopped answering
// (the message is in `avvisi`); the list may then hold a receipt printed in part.
VenditaDettaglio::EsitoScontrino Scrivi(Contesto& c, int modello, VenditaDettaglio::ListaVendita& lista,
                                        const RichiestaContante& contante, const Apertura& apri, const Esecuzione& esegui,
                                        Esiti& avvisi);

}  // namespace RegistratoriSeriali
