#pragma once
// The browse window of a small register: a grid over the table, "&Aggiungi", "&Modifica",
// "&Elimina", "Chiudi" and "&?", a print menu, Ins and Del, and a double click to change.
// Each register gives its table, columns and texts, and makes its edit window.

#include <QDialog>
#include <QList>
#include <QVariantList>
#include <functional>

#include "core/ui/modArchivi.h"
#include "platform/ui/ControlloDati.h"

class FinestraRecordBase;
class QBoxLayout;
class QMenuBar;
class QPushButton;
class QTableView;

class ElencoTabella : public QDialog, public modArchivi::FinestraElenco {
    Q_OBJECT
public:
    struct Impostazioni {
        QString nome;          // the window's name (placement section)
        QString titolo;
        QString tabella;
        QString sql;
        QVariantList valori;   // bound to the query's parameters
        QList<ModelloRecordset::Colonna> colonne;
        QString guida;         // help topic
        QString voceStampa;    // the print menu's item; empty: no print menu
        QString finestraStampa;
        QString codiceStampa;  // pushed for the print window
        // The print item's own command, in place of a window opened by name.
        std::function<void(QWidget* finestra)> comandoStampa;
        QString domandaElimina;
        QString messaggioInUso;
        // The delete of the row of a key through the register's record, in the caller's unit
        // (a row other tables use raises db::ErrRiferimento); empty: the browse's row is deleted.
        std::function<void(modErroriCondivisione::Scrittura&, const QVariant&)> elimina;
        int colonnaLarga = -1;  // the column that takes the free width (-1: the last)
        const char* nomeAiuto = "cmdHelp";
        const char* nomeMenu = "menuBar";
        bool barraMenu = false;        // a menu bar even without the print item
        bool pulsantiInRiga = false;   // the buttons in a row below the grid, not in a column beside it
    };

    ElencoTabella(QWidget* genitore, const Impostazioni& impostazioni);

    QWidget* Finestra() override { return this; }
    ControlloDati& Data1() override { return m_dati; }
    void cmdIns_Click() override;
    void cmdDel_Click() override;
    void cmdVar_Click() override;
    void cmdChiudi_Click() { reject(); }
    void mnuStampa_Click();

    QTableView* DBGrid1;
    QPushButton* cmdIns;
    QPushButton* cmdVar;
    QPushButton* cmdDel;
    QPushButton* cmdChiudi;
    QPushButton* cmdHelp;
    QMenuBar* menuBar;  // null without menus

    void done(int risultato) override;

protected:
    // The register's edit window (it pops the action, then what PrimaDellaModifica pushed) and
    // the key column of its rows.
    virtual FinestraRecordBase* CreaFinestraRecord() = 0;
    virtual QString ColonnaChiave() const = 0;
    // A record just added is not among the rows shown (a selection leaves it out).
    virtual void AggiuntaNonVisibile() {}
    // Run before the edit window is made, e.g. to push what it pops after the action.
    virtual void PrimaDellaModifica() {}
    // Checks before the framework's delete; false keeps the row.
    virtual bool PuoEliminare() { return true; }
    // Run while the window unloads.
    virtual void AllaChiusura() {}
    // Opens the rows and gives the focus; called once the derived window is complete.
    void Carica();
    // Where a register puts its own controls, between the grid and the row of buttons.
    QBoxLayout* Sotto() const { return m_sotto; }
    // The command buttons in their order, to place defaults or filters on them.
    QList<QPushButton*> Pulsanti() const { return {cmdIns, cmdVar, cmdDel, cmdChiudi, cmdHelp}; }
    // The focus after a command: the grid, or "&Aggiungi" when the table is empty.
    void Fuoco();

    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void AggiornaPulsanti();
    void ApriFinestraRecord(int azione);
    // Asks, deletes the current row through `elimina` and reads the rows again.
    void EliminaConRecord();

    Impostazioni m_imp;
    ControlloDati m_dati;
    QBoxLayout* m_sotto;
};

// The delete of a register whose record R deletes by the key the browse's column holds.
template <class R>
auto EliminaTramite()
{
    return [](modErroriCondivisione::Scrittura& s, const QVariant& chiave) { R::Elimina(s, chiave.value<typename R::Chiave>()); };
}
