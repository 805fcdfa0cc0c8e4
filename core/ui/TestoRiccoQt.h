#pragma once
// The letterhead text between its stored form and the editor's QTextDocument.

#include "core/TestoRtf.h"

class QTextDocument;

namespace TestoRiccoQt {

void InDocumento(const TestoRtf::Testo& testo, QTextDocument& documento);
TestoRtf::Testo DaDocumento(const QTextDocument& documento);

}  // namespace TestoRiccoQt
