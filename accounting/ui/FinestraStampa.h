#pragma once
// The parts every accounting print window makes the same way: the "Uscita su" choice between
// printer and screen, the OK / Annulla / help buttons beside the fields, digit-only number
// boxes and the date the date boxes hold.

#include <QDate>

class DateGiornoUD;
class QDialog;
class QGroupBox;
class QLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QString;
class QWidget;

namespace finestrastampa {

struct Uscita {
    QGroupBox* Frame2;
    QRadioButton* optStampante;
    QRadioButton* optVideo;
};
// The choice, with the screen proposed when the option "Proporre elenchi su video" is on.
Uscita CreaUscita(QWidget* genitore, bool orizzontale);

struct Pulsanti {
    QPushButton* cmdOk;
    QPushButton* cmdAbort;
    QPushButton* cmdHelp;
};
// The buttons in a column beside the fields: OK is the default, Annulla closes the window, the
// help button opens the topic.
Pulsanti CompletaFinestra(QDialog* finestra, QLayout* campi, const QString& argomentoGuida);

// A box of at most `cifre` digits, wide enough for them.
QLineEdit* CasellaNumero(QWidget* genitore, const char* nome, int cifre);

// The date in the box; null when it holds none.
QDate Data(const DateGiornoUD* casella);

}  // namespace finestrastampa
