#pragma once
// The questions of the stock windows whose default answer is Yes.

#include "core/Record.h"

// The message box with Yes as the default answer.
class DomandeSi : public Domande {
public:
    bool Chiedi(const QString& domanda) override;
};
