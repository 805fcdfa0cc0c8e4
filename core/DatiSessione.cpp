/*
 * Names the session data and the proposed registration date.
 */
#include "core/DatiSessione.h"

DatiSessioneT DatiSessione;
QDate DataRegistrazioneProposta;
