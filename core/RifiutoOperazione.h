#pragma once
// The refusal is thrown from the database layer up, so it is declared there; the engine's
// files name it through this header.

#include "platform/RifiutoOperazione.h"
