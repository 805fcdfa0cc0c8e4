#pragma once
class QApplication;

// The start-up sequence of BrevixC.
namespace Avvio {
int Esegui(QApplication& app);
}
