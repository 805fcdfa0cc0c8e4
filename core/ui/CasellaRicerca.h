#pragma once
// A lookup box: a text box naming an item of a register (a party, an agent, a destination, an
// article, an account) that is looked up when the box is left. It knows its lookup and whether
// its text is the one its item was taken with: a text the user typed is looked up once, by
// whatever leaves the box or, when nothing left it, by the window's OK, "Prec." and "Succ."
// (ConfermaCaselle), so that Enter on the default button never saves a text nobody looked up.
//
//     CasellaRicerca::Imposta(txtCliFor, [this] { return CercaCliFor(); });
//     ... on leaving the box:       CasellaRicerca::Di(txtCliFor)->Conferma();
//     ... before saving:            if (!ConfermaCaselle(this)) return;
//
// The text the program writes into the box (a stored record shown, the name of the item taken)
// is taken as it is; only what the user types is looked up.

#include <QObject>
#include <functional>

class QLineEdit;
class QWidget;

class CasellaRicerca : public QObject {
    Q_OBJECT
public:
    // Looks the box's text up as leaving it does and takes what it finds (a blank text clears
    // the item): true when the box holds what it should, false when the lookup was cancelled or
    // found nothing (its own message told).
    using Ricerca = std::function<bool()>;

    // Makes `casella` a lookup box (once: a second call replaces the lookup).
    static CasellaRicerca* Imposta(QLineEdit* casella, Ricerca cerca);
    // The lookup box of a widget; nullptr when it is none.
    static CasellaRicerca* Di(const QWidget* casella);

    QLineEdit* Casella() const { return m_casella; }
    // The user typed a text not looked up yet (or refused by its lookup).
    bool DaCercare() const;
    // The text in the box is the one its item was taken with.
    void Presa();
    // Looks the typed text up; false, with the focus in the box, when its lookup refused it.
    bool Conferma();

private:
    CasellaRicerca(QLineEdit* casella, Ricerca cerca);

    QLineEdit* m_casella;
    Ricerca m_cerca;
};

// Confirms the lookup boxes of `finestra` that can take the keyboard, in their tab order: each
// text typed and not yet looked up is looked up once. The first one refused keeps the focus and
// false is returned: what asked (OK, a move, a button that writes) stops there.
bool ConfermaCaselle(QWidget* finestra);
