#pragma once
// Small builders for the controls every window makes the same way.

#include <initializer_list>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QString;
class QTableView;
class QVBoxLayout;
class QWidget;

namespace Controlli {

// A command button that never becomes the default on focus: only the button a window marks
// as default answers Enter.
QPushButton* Pulsante(QWidget* genitore, const char* nome, const QString& testo);

// The caption of a control: its access key moves the focus to the control.
QLabel* Etichetta(QWidget* genitore, const QString& testo, QWidget* amico);

// A read-only browse grid: no editing in place, no row numbers, last column filling the width.
QTableView* GrigliaElenco(QWidget* genitore, const char* nome);

// A row of buttons pushed to the right edge, in the given order.
QHBoxLayout* RigaPulsanti(std::initializer_list<QPushButton*> pulsanti);

// A column of buttons at the top, in the given order, with the free space below.
QVBoxLayout* ColonnaPulsanti(std::initializer_list<QPushButton*> pulsanti);

}  // namespace Controlli
