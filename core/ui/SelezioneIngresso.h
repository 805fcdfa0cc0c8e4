#pragma once
// A box whose whole text is selected when it is entered (a copied name, a proposed value) keeps
// that selection when the click that entered it lands inside the text: typing then replaces the
// text instead of joining it. Every box of every window gets this when the window loads
// (modFinestre::CaricaForm); boxes that select nothing on entry are not affected.

class QLineEdit;
class QWidget;

namespace SelezioneIngresso {

void Applica(QLineEdit* casella);
void ApplicaAFinestra(QWidget* finestra);

}  // namespace SelezioneIngresso
