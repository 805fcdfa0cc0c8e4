#pragma once
// The parts the client and supplier print windows share: the clients/suppliers choice, the
// usual-name range and type boxes, the period check that focuses the box it refuses, and the
// run of the report that closes the window after printing.

#include <QDate>
#include <QStringList>
#include <functional>

struct FiltroCliFor;
class DateGiornoMeseUD;
class QBoxLayout;
class QCheckBox;
class QDialog;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QWidget;
namespace modStampa { class FileStampa; }

namespace sceltaclifor {

struct Tipo {
    QGroupBox* Frame1;
    QRadioButton* optClienti;
    QRadioButton* optFornitori;
};
// "Clienti" proposed; on its own row of the grid.
Tipo CreaTipo(QWidget* finestra, QGridLayout* griglia, int& riga);

struct Nomi {
    QLineEdit* txtNomeIni;
    QLineEdit* txtNomeFin;
    QLineEdit* txtTipo;
};
// Upper-case boxes, each added to the grid under its caption from row `riga` on.
Nomi CreaNomi(QWidget* finestra, QGridLayout* griglia, int& riga);

// The parties the boxes choose.
void Leggi(const Tipo& tipo, const Nomi& nomi, FiltroCliFor& filtro);

// "Data iniziale" and "Data finale" with their dates, on two rows of the grid.
struct Periodo {
    DateGiornoMeseUD* txtDataIni;
    DateGiornoMeseUD* txtDataFin;
};
Periodo CreaPeriodo(QWidget* finestra, QGridLayout* griglia, int& riga, const QDate& ini, const QDate& fin);

// A tick box named, on its own row of the grid.
QCheckBox* CreaCasella(QWidget* finestra, QGridLayout* griglia, int& riga, const char* nome, const QString& testo);

// Both dates valid, the start not after the end, and with `inEsercizio` each in the chosen
// accounting year; a refusal shows its message and focuses the date concerned.
bool ControllaPeriodo(DateGiornoMeseUD* ini, DateGiornoMeseUD* fin, bool inEsercizio, QDate& dal, QDate& al);

// Runs the report through the viewer or the printer; after printing the window closes.
void Esegui(QDialog* finestra, bool stampante, const QStringList& intestazione,
            const std::function<void(modStampa::FileStampa&)>& corpo);

}  // namespace sceltaclifor
