#pragma once
// Small builders for the controls every window makes the same way.

#include <initializer_list>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QString;
class QTableView;
class QVBoxLayout;
class QWidget;

class FrecceSuGiu;
class QEvent;
class QObject;

namespace Controlli {

// A command button that never becomes the default on focus: only the button a window marks
// as default answers Enter.
QPushButton* Pulsante(QWidget* genitore, const char* nome, const QString& testo);

// The caption of a control: its access key moves the focus to the control.
QLabel* Etichetta(QWidget* genitore, const QString& testo, QWidget* amico);

// A read-only browse grid: no editing in place, no row numbers, last column filling the width,
// Tab moving to the next control.
QTableView* GrigliaElenco(QWidget* genitore, const char* nome);

// The grid's columns as wide as their titles and values, and `larga` (-1: the last one shown)
// besides takes the width the others leave free: dates, numbers and amounts are not cut to make
// room for a description, nor is a description cut below its values. The columns are measured
// now, and again only when the grid's model brings, changes or reads again rows, or its font
// changes. Columns hidden before the call are left out.
void AdattaColonne(QTableView* griglia, int larga = -1);

// A box at least wide enough to show `campione` whole in its font (the longest value it takes).
void LarghezzaPer(QLineEdit* casella, const QString& campione);

// The first field the Tab key reaches in a window (buttons left out), or null.
QWidget* PrimoCampo(QWidget* finestra);

// A row of buttons pushed to the right edge, in the given order.
QHBoxLayout* RigaPulsanti(std::initializer_list<QPushButton*> pulsanti);

// A column of buttons at the top, in the given order, with the free space below.
QVBoxLayout* ColonnaPulsanti(std::initializer_list<QPushButton*> pulsanti);

// Delete and Backspace in a drop-down list clear its choice; true when the key was used.
bool SvuotaListaDaTasto(QObject* oggetto, QEvent* evento);

// The arrows beside a year box: each click steps the typed year by one (a box without a number
// is left alone).
void FrecceAnno(FrecceSuGiu* frecce, QLineEdit* anno);

}  // namespace Controlli
