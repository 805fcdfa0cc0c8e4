#pragma once
// Boxes whose typed (and pasted) letters become upper case, as the edit controls' upper-case
// style does.

class QLineEdit;

void TestoMaiuscolo(QLineEdit* casella);
