#pragma once
// The firm's access control as its own settings row last said it to this user, kept in the
// user's settings under the firm folder's path (modOpzioni writes it whenever it reads or writes
// the row). It only matters for a firm whose row cannot be read.

#include <QString>

class Contesto;

namespace modOpzioni {

// For a firm whose row cannot be read: access control as the row last said it to this user
// (off: no login); on when this user never read the row.
void ControlloAccessiDittaNonAperta(Contesto& c);
// The key of the "Controllo accessi" section for the context's firm: its folder's path.
QString ChiaveControlloAccessi(const Contesto& c);

}  // namespace modOpzioni
