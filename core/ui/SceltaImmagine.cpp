/*
 * Asks for one existing picture file in a modal dialog and gives back its path, restoring the
 * current folder whether or not a file was chosen.
 */
#include "core/ui/SceltaImmagine.h"

#include <QDir>
#include <QFileDialog>

#include "platform/ui/Modale.h"

namespace SceltaImmagine {

QString Scegli(QWidget* genitore)
{
    const QString cartella = QDir::currentPath();
    QFileDialog dialogo(genitore, QString(), cartella,
                        QStringLiteral("Immagini (*.bmp *.dib *.gif *.jpg *.jpeg *.png);;Tutti i file (*)"));
    dialogo.setObjectName(QStringLiteral("dlgApri"));
    dialogo.setFileMode(QFileDialog::ExistingFile);
    const bool scelto = Modale::Mostra(&dialogo) == QDialog::Accepted && !dialogo.selectedFiles().isEmpty();
    // The selected paths are absolute, so restoring the folder first does not affect them.
    QDir::setCurrent(cartella);
    return scelto ? dialogo.selectedFiles().first() : QString();
}

}  // namespace SceltaImmagine
