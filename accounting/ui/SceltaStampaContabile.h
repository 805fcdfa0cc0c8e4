#pragma once
// The pieces the accounting print windows share: the period and cost-centre checks of OK, the
// output frame "Uscita su" and the three buttons, and the access right every print asks for.

#include <QDate>
#include <QString>

#include "core/ui/ProceduraReport.h"

class DateGiornoMeseUD;
class QEvent;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace SceltaStampaContabile {

// The access right of the accounting area; its refusal has shown its message.
bool AccessoConsentito();

// Both dates valid and in order, and with `inEsercizio` both in the accounting year; each
// refusal shows its message.
bool ControllaPeriodo(const DateGiornoMeseUD* ini, const DateGiornoMeseUD* fin, bool inEsercizio, QDate& dal, QDate& al);

// Both boxes blank, or both holding registered centres; each refusal shows its message (the
// focus goes to the centre that is missing).
bool ControllaCentri(QLineEdit* ini, QLineEdit* fin);

// The frame "Uscita su" with "Stampante" and "Video", the latter chosen when lists are to be
// proposed on screen.
struct Uscita {
    QGroupBox* Frame2;
    QRadioButton* optStampante;
    QRadioButton* optVideo;
    ProceduraReport::Uscita Scelta() const;
};
Uscita CreaUscita(QWidget* finestra);

// "OK" (default), "Annulla", "&?".
struct Pulsanti {
    QPushButton* cmdOk;
    QPushButton* cmdAbort;
    QPushButton* cmdHelp;
};
Pulsanti CreaPulsanti(QWidget* finestra);

// The user left a box: a focus-out not caused by another window coming to the front.
bool CasellaLasciata(const QEvent* evento);

// A day-and-month date box named and set to the date.
DateGiornoMeseUD* CreaData(QWidget* finestra, const char* nome, const QDate& data);

}  // namespace SceltaStampaContabile
