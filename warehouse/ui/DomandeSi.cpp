/*
 * Passes each question to the message box that defaults to Yes.
 */
#include "warehouse/ui/DomandeSi.h"

#include "core/modMessaggi.h"

bool DomandeSi::Chiedi(const QString& domanda) { return modMessaggi::ChiediConferma(domanda); }
