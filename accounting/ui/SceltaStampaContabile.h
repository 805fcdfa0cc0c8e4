#pragma once
// The checks the trial balance and account cards windows share: the access right every
// accounting print asks for, the period and the cost centres of OK, a box the user left.

#include <QDate>
#include <QString>

class DateGiornoMeseUD;
class QEvent;
class QLineEdit;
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

// The user left a box: a focus-out not caused by another window coming to the front.
bool CasellaLasciata(const QEvent* evento);

// A day-and-month date box named and set to the date.
DateGiornoMeseUD* CreaData(QWidget* finestra, const char* nome, const QDate& data);

}  // namespace SceltaStampaContabile
