/*
 * Narrows the article record returned by the shared chooser to its code alone.
 */
#include "warehouse/ui/SceltaArticolo.h"

#include <QVariant>
#include <QWidget>

#include "core/ui/modScelte.h"

std::optional<QString> ScegliArticolo(QWidget* genitore, const QString& testo)
{
    Q_UNUSED(genitore);  // the chooser opens over the active window
    const modScelte::DatiArticolo d = modScelte::ScegliArticoloDaCodice(testo, QVariant(), false, 1);
    // Must precede the dereference below, which needs a chosen article.
    if (!d)
        return std::nullopt;
    return d->Codice;
}
