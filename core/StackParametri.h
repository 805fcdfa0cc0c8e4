#pragma once
// The last-in-first-out stack through which windows pass arguments and results.

#include <QVariant>

namespace StackParametri {

constexpr int Capienza = 49;

void Push(const QVariant& valore);
QVariant Pop();
int Numero();

}  // namespace StackParametri
