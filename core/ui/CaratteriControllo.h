#pragma once
// Boxes drop the control characters typed or pasted into them: a single-line box every one (a
// tab or a line break pasted into a name would be stored, then printed and shown as a break or
// a box), a notes box every one but its line breaks. In a notes box Tab moves to the next field
// and Enter starts a new line. Every window gets this for all its boxes when it loads
// (modFinestre::CaricaForm); a box made later can be given it alone.

#include <QString>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace CaratteriControllo {

// The text without control characters; with `righe` line feeds stay.
QString Togli(const QString& testo, bool righe = false);

void Applica(QLineEdit* casella);
void Applica(QPlainTextEdit* note);
// Every box of the window, its boxes inside lists included; boxes already done are skipped.
void ApplicaAFinestra(QWidget* finestra);

}  // namespace CaratteriControllo
