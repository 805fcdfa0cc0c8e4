#pragma once
// The program's own help window, for when no browser can be started: one window, reused, that
// follows the pages' relative links.

#include <QDialog>

class QPushButton;
class QTextBrowser;

class FinestraGuida : public QDialog {
public:
    // Shows the page in the help window (made on the first call); "Indice" goes to the index.
    static FinestraGuida* Mostra(const QString& file, const QString& indice);
    // The window shown, if any.
    static FinestraGuida* Aperta();

    QTextBrowser* Pagina() const { return pagina; }

private:
    explicit FinestraGuida(QWidget* genitore);

    QTextBrowser* pagina;
    QPushButton* cmdIndice;
    QPushButton* cmdIndietro;
    QString indice;
};
