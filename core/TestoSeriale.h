#pragma once
// The serial settings text of a cash register as its dialog takes it apart and builds it again:
// speed, parity letter, data bits and stop bits, each among the values the dialog offers.

#include <QString>
#include <QStringList>

namespace TestoSeriale {

QStringList Velocita();   // "300" .. "28800"
QStringList Parita();     // "E", "O", "N", "M", "S"
QStringList BitDati();    // "4" .. "8"
QStringList BitStop();    // "1", "1.5", "2"

// The parts of a text that match an offered value; an empty part has none.
struct Scelta {
    QString velocita;
    QString parita;
    QString bitDati;
    QString bitStop;
    friend bool operator==(const Scelta&, const Scelta&) = default;
};
// The speed before the first comma, the character before the second comma, the character
// before the third, and all after it; reading stops at a missing comma.
Scelta Leggi(const QString& testo);
// Each chosen part, those before the stop bits followed by ",".
QString Testo(const Scelta& s);

}  // namespace TestoSeriale
