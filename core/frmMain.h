#pragma once
#include <QHash>
#include <QMainWindow>
#include <QVariant>

class QAction;
class QMenu;
class QTimer;
class QToolBar;
class QToolButton;
namespace Comandi { struct Comando; }

// The main window: menus, toolbar and letter keys from which every work window is opened.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* genitore = nullptr);
    ~frmMain() override;

    // Runs the command of a menu item, by the item's object name (e.g. "mnuClienti").
    void EseguiComando(const QString& voce);
    // Runs the command of a toolbar button, by the button's key (e.g. "Ddt").
    void EseguiPulsante(const QString& chiave);

    QAction* Voce(const QString& nome) const;
    QToolButton* Pulsante(const QString& chiave) const;

    // Shapes menus and toolbar by the options and the firm data.
    void ApplicaOpzioni();
    void ImpostaVisibilitaDocumetiGenerici();
    void SistemaToolbar();
    // Hides the manual items unless both manuals are in the program folder.
    void ImpostaVisibilitaManuali();
    // Starts the one-shot timer that finishes the window's style.
    void AvviaTimer();
    // Start-up could not open the firm: the command that first opens it offers the year window
    // start-up did not.
    void ProponiEserciziAllApertura() { m_eserciziDaProporre = true; }

    // The window as it looked when the firm was chosen.
    static QString TitoloBase() { return QStringLiteral("Brevix Ordinaria"); }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void CreaMenu();
    void CreaToolbar();
    void Esegui(const Comandi::Comando& c);
    void ApriManuale(const QString& nome);
    void Timer1_Timer();

    QHash<QString, QAction*> m_voci;
    QHash<QString, QToolButton*> m_pulsanti;
    QToolBar* Toolbar1 = nullptr;
    QWidget* m_segnaposto = nullptr;
    QTimer* Timer1 = nullptr;
    bool m_eserciziDaProporre = false;
};
