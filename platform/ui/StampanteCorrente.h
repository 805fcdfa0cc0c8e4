#pragma once
// The one current printer of the program: chosen by the printer windows, used by every print
// until the program ends; nothing of it is stored. Besides the installed printers there is
// always the PDF file, so printing never depends on an installed printer.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "platform/Stampante.h"

namespace StampanteCorrente {

constexpr int Verticale = 1;
constexpr int Orizzontale = 2;

// The entry of the printer lists that writes a PDF file.
QString NomePdf();

// The installed printers in the system's order, then the PDF file.
QStringList Elenco();
// Tests list printers that the machine does not have (an empty list: none at all); no value
// gives back the real ones.
void ImpostaStampantiDiProva(const std::optional<QStringList>& nomi);

// At start: the system's default printer, else the first one, else the PDF file.
QString Nome();
void ImpostaNome(const QString& nome);
int Orientamento();
void ImpostaOrientamento(int orientamento);
int Copie();
void ImpostaCopie(int copie);
bool Bozza();
void ImpostaBozza(bool bozza);
// Back to the state at start.
void Ripristina();

// Where a job on the PDF file is written; an empty text drops the job. The program asks with a
// save dialog; tests give a path.
using SceltaFilePdf = std::function<QString(const QString& titolo)>;
SceltaFilePdf ImpostaSceltaFilePdf(SceltaFilePdf scelta);

// A print job on the current printer; null when the user dropped it (no PDF file chosen).
std::unique_ptr<Stampante> NuovoLavoro(const QString& titolo);

}  // namespace StampanteCorrente
