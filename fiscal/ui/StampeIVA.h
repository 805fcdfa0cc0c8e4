#pragma once
// What the VAT register and settlement windows share: the book-page boxes, the checks of the
// period and of the page boxes on OK, the rights a print needs, and the storing of a definitive
// print with its question and notice.

#include <QDate>
#include <QString>
#include <functional>

class DateGiornoMeseUD;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QWidget;
namespace db { class Connessione; }
namespace modErroriCondivisione { class Scrittura; }

namespace stampeiva {

// "Pagina iniziale intestazione bollato": the year text and the first page number.
struct Pagine {
    QLabel* lblBollati;
    QLineEdit* txtEsercizio;
    QLabel* lblSlash;
    QLineEdit* txtNIni;
    QHBoxLayout* riga;
};
Pagine CreaPagine(QWidget* finestra);
void MostraPagine(const Pagine& p, bool visibili);
// Both boxes filled and the page within 16 bits; otherwise the message, the focus on the box.
bool ControllaPagine(const Pagine& p);

// The access to the accounting prints and, for a definitive print, the right to change them.
bool Permessi(bool definitiva);
// Valid dates, in order, inside the VAT year; otherwise the message and false.
bool ControllaPeriodo(const DateGiornoMeseUD* ini, const DateGiornoMeseUD* fin, QDate& dal, QDate& al);

// The output chosen: a definitive print only on the printer, the page boxes with it when the
// firm's books are not pre-numbered.
void AbilitaUscita(bool stampante, QCheckBox* chkDefinitiva, const Pagine& p);
// What every OK checks first: the rights, the printer, the firm, the period and, for numbered
// pages on the printer, the page boxes.
bool ControlliIniziali(bool definitiva, bool stampante, const DateGiornoMeseUD* ini, const DateGiornoMeseUD* fin, const Pagine& p,
                       QDate& dal, QDate& al);

// The label of the last definitive print.
QString TestoUltimaStampa(const QDate& ultima);
// Asks whether the print is definitive and stores it; the notice when it could not be stored.
// True when stored.
bool MemorizzaDefinitiva(db::Connessione& c, const std::function<void(modErroriCondivisione::Scrittura&)>& scrivi);

}  // namespace stampeiva
