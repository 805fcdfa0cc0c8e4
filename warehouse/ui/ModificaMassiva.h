#pragma once
// What the bulk windows over the article browse's list share: the supplier box with its chooser,
// the codes of the list, the confirmation and the unit of work with its notices.

#include <QDialog>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

#include "core/ui/modScelte.h"
#include "platform/Decimale.h"

class QBoxLayout;
class QFormLayout;
class QLineEdit;
class QVBoxLayout;
class QPushButton;
class QWidget;
namespace modErroriCondivisione { class Scrittura; }

namespace ModificaMassiva {

// A supplier box: on leaving it a typed text is looked up among the suppliers not cancelled
// (unless the focus went to `annulla`, or the text is the one already chosen); found, the box
// shows the usual name; not found, the focus comes back. A blank box means no supplier.
class CasellaFornitore : public QObject {
    Q_OBJECT
public:
    using Chooser = modScelte::CliForScelto (*)(const QString& testo, bool soloNonAnnullati);
    // `scegli` looks the text up: suppliers unless told otherwise.
    CasellaFornitore(QLineEdit* casella, QPushButton* annulla, Chooser scegli = modScelte::ScegliFornitore);
    qint64 Id() const;  // -1: none
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

    // Looks the typed text up when it is not the chosen supplier's; false when none was found
    // (the focus is back in the box).
    bool Verifica();

private:
    QLineEdit* m_casella;
    QPushButton* m_annulla;
    Chooser m_scegli;
    qint64 m_id = -1;
    QString m_testoIngresso;
    bool m_fallito = false;
};

// The codes the article browse that opened the window lists, in its order.
QStringList Codici(QWidget* finestra);

enum class Esito { NonConfermata, Fatta, Abbandonata };
// Asks the question (No by default), then runs the operation over the list in one unit with the
// hourglass. Abbandonata: nothing was stored (the user gave up, or the operation did).
Esito Esegui(QWidget* finestra, const QString& domanda, const std::function<void(modErroriCondivisione::Scrittura&)>& operazione);

// A box for a number of `interi` digits and `decimali` decimals ("." typed becomes ",").
QLineEdit* CasellaNumero(QWidget* genitore, const char* nome, int interi, int decimali);

// The supplier box: 25 characters, upper case.
QLineEdit* CasellaFornitoreTesto(QWidget* genitore);
// "Sconto 1".."Sconto 3" (two digits and one decimal) added to the form.
void CampiSconti(QWidget* genitore, QFormLayout* campi, std::array<QLineEdit*, 3>& caselle);
std::array<decimale::Numero, 3> Sconti(const std::array<QLineEdit*, 3>& caselle);
bool Vuoti(const std::array<QLineEdit*, 3>& caselle);

// The two warnings every bulk window shows, in a column.
void AggiungiAvvertenze(QWidget* finestra, QBoxLayout* colonna);

// The frame of a bulk window: its fields above, the two warnings and OK, "Annulla", "&?".
class Finestra : public QDialog {
    Q_OBJECT
public:
    Finestra(QWidget* genitore, const QString& nome, const QString& titolo, const QString& guida);
    virtual void cmdOk_Click() = 0;

    QPushButton* cmdOk;
    QPushButton* cmdAbort;
    QPushButton* cmdHelp;

protected:
    QVBoxLayout* Corpo() const { return m_corpo; }
    // Once the fields are in place: the warnings, the buttons and the saved position.
    void Completa();
    // The confirmation with the window's text and the run; the notice of its end. Closes the
    // window when the change was stored. False when it was not confirmed.
    using Operazione = std::function<void(modErroriCondivisione::Scrittura&, const QStringList& codici)>;
    bool EseguiConNotifiche(const QString& inizio, const QString& ultima, const Operazione& operazione, const QString& fatto,
                            const QString& nonFatto);

private:
    QVBoxLayout* m_corpo;
};

}  // namespace ModificaMassiva
