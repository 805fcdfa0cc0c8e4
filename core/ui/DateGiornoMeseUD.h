#pragma once
// The date box with a second pair of arrows that moves the date by a month, keeping the last
// day of a month the last day of the target month.

#include "core/ui/DateGiornoUD.h"

class DateGiornoMeseUD : public DateGiornoUD {
    Q_OBJECT

public:
    explicit DateGiornoMeseUD(QWidget* genitore = nullptr) : DateGiornoUD(genitore, true) {}
};
