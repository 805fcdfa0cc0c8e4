#pragma once
// A list window with no choices but its output: "Uscita su" (screen or printer), "OK" and
// "Annulla". The list gives its page headers and its body writer.

#include <QDialog>
#include <QStringList>
#include <functional>

class Contesto;
class QPushButton;
class QRadioButton;
namespace modStampa { class FileStampa; }

class ElencoSemplice : public QDialog {
    Q_OBJECT
public:
    using Intestazione = std::function<QStringList(Contesto& ctx, bool stampante)>;
    using Corpo = std::function<void(Contesto& ctx, modStampa::FileStampa& file)>;

    ElencoSemplice(QWidget* genitore, const QString& nome, const QString& titolo, Intestazione intestazione, Corpo corpo);

    // Screen: the viewer, and the window stays; printer: printed, and the window closes.
    void cmdOk_Click();

    QRadioButton* optVideo;
    QRadioButton* optStampante;
    QPushButton* cmdOk;
    QPushButton* cmdAbort;

private:
    Intestazione m_intestazione;
    Corpo m_corpo;
};
