#pragma once
// The edit window of a small register: its controls above, "&Prec.", "&Succ.", "OK",
// "Annulla" and "&?" below, Page Up and Page Down to move, and the action popped from the
// parameter stack while it loads. Each register adds its controls and the contract's members.
// OK answers Enter, and the window opens with the focus on its first field that can be edited.

#include <QDialog>
#include <QString>

#include "core/ui/modArchivi.h"

class QCheckBox;

class QAbstractButton;
class QBoxLayout;
class QLineEdit;
class QPushButton;

class ModificaTabella : public QDialog, public modArchivi::FinestraModifica {
    Q_OBJECT
public:
    // `nomeAnnulla` and `nomeAiuto`: the object names of "Annulla" and "&?" where a register's
    // window names them otherwise.
    ModificaTabella(QWidget* genitore, const QString& nome, const QString& guida, const char* nomeAnnulla = "cmdAbort",
                    const char* nomeAiuto = "cmdHelp");

    QDialog* Finestra() override { return this; }
    void cmdPrec_Click() override { modArchivi::RecordPrecedente(*this, AltreIstruzioni()); }
    void cmdSucc_Click() override { modArchivi::RecordSuccessivo(*this, AltreIstruzioni()); }
    virtual void cmdOK_Click();
    void cmdAbort_Click() { reject(); }

    QPushButton* cmdPrec;
    QPushButton* cmdSucc;
    QPushButton* cmdOK;
    QPushButton* cmdAbort;
    QPushButton* cmdHelp;

    void done(int risultato) override;

protected:
    // Where the register's controls go.
    QBoxLayout* Corpo() const { return m_corpo; }
    // A further command button, placed before OK.
    QPushButton* NuovoPulsante(const char* nome, const QString& testo);
    // Further writes of a save; none by default.
    virtual modArchivi::AltreIstruzioni AltreIstruzioni() { return {}; }
    // The control that gets the focus when OK leaves the window open for a further add.
    virtual QWidget* PrimoControllo() = 0;
    // Run while the window unloads (a window opened by another one pushes its result here).
    virtual void AllaChiusura() {}
    // Shows the row or clears the controls for an add, with the caption of either; called by
    // the derived window at the end of its loading.
    void Carica(const QString& titoloAggiunta, const QString& titoloModifica);

    // Every change of these controls marks the data as changed.
    void Segui(QLineEdit* casella);
    void Segui(QAbstractButton* pulsante);
    // A box or a check box with its object name, followed as above.
    QLineEdit* NuovaCasella(const char* nome);
    QCheckBox* NuovaSpunta(const char* nome, const QString& testo);

    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    QBoxLayout* m_corpo;
    QBoxLayout* m_pulsanti;
    bool m_mostrata = false;
    bool m_chiusa = false;
};
