#pragma once
// Portable barcode terminals: the readings fetched over the serial line by a short command and
// answer dialogue, and the document rows they become.

#include <QList>
#include <QString>
#include <optional>

#include "core/Codici.h"
#include "core/Record.h"
#include "documents/modGrigliaRighe.h"
#include "documents/modRigheDocumento.h"
#include "platform/PortaSeriale.h"

class Contesto;

namespace TerminaliBarcode {

enum class Terminale { A, B };

struct Protocollo {
    QString file;                    // the configuration file in the firm folder
    seriale::Impostazioni impostazioni;
    QByteArray inizio;
    QByteArray fine;
};
Protocollo Di(Terminale t);

// The port number on the first line of the terminal's file; nothing when there is no file.
std::optional<int> Porta(Contesto& c, Terminale t);

constexpr int LunghezzaMassimaRiga = 1024;

struct Lettura {
    QString barcode;
    decimale::Numero quantita;
};
// The barcode before the first blank, the number (point decimals) at the start of what follows.
Lettura LeggiRiga(const QString& riga);

QString TestoNessunaRisposta();

// The whole dialogue; nothing (the message in `avvisi`, no end command sent) when the terminal
// stays silent for the answer time at any point.
std::optional<QList<Lettura>> Trasferisci(seriale::Linea& l, Terminale t, Esiti& avvisi);

// What the rows take from the document.
using Documento = modGrigliaRighe::DocumentoRighe;
// One row per reading whose barcode is an article's, in order; the others give their notice.
VociDocumento Righe(Contesto& c, const QList<Lettura>& letture, const Documento& d, Esiti& avvisi);

}  // namespace TerminaliBarcode
