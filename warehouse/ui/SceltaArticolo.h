#pragma once
// The article chooser as the warehouse windows use it: the articles whose code begins with the
// typed text; one is taken at once, several open frmScArt, none says "Articolo non registrato".

#include <QString>
#include <optional>

class QWidget;

// The chosen article's code; nothing for an empty text, no match or a cancelled chooser.
std::optional<QString> ScegliArticolo(QWidget* genitore, const QString& testo);
