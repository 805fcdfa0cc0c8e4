#pragma once
// The window of the report viewer: shows one report file, lets the user change the display
// font, save, copy and annotate the text, and deletes the file when it closes.

#include <QMainWindow>

class QAction;
class QPlainTextEdit;
class QToolBar;

class frmAnteprima : public QMainWindow {
    Q_OBJECT
public:
    explicit frmAnteprima(const QString& percorso, QWidget* genitore = nullptr);

    // The settings' application name.
    static QString Applicazione();  // "KZ_Prevaro"
    // The whole command line is the path: arguments split at blanks are joined again.
    static QString PercorsoDaArgomenti(const QStringList& argomenti);
    static QString TestoFileNonTrovato();  // "File non trovato"

    QString Percorso() const { return m_percorso; }

    QToolBar* Toolbar1;
    QPlainTextEdit* txtTesto;
    QAction* mnuSalva;
    QAction* mnuEsci;
    QAction* mnuCopia;
    QAction* mnuCarattere;
    QAction* mnuGuida;
    QAction* tbAnnota;

    void mnuSalva_Click();
    void mnuCopia_Click();
    void mnuCarattere_Click();
    void mnuGuida_Click();

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    void LeggiCarattere();
    void SalvaCarattere();
    void CaricaFile();

    QString m_percorso;
    bool m_carattereCambiato = false;
};
