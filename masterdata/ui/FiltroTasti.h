#pragma once
// Puts one of the keyboard filters of modTastiera on a text box (see core/ui/FiltroCasella.h):
// every typed character goes through it first and is kept, changed or swallowed.

#include <functional>

#include "core/modTastiera.h"

class QLineEdit;

using FunzioneFiltroTasti = std::function<char16_t(char16_t tasto, modTastiera::StatoCasella& casella)>;

void ApplicaFiltroTasti(QLineEdit* casella, FunzioneFiltroTasti filtro);
