#pragma once
// What the two closing windows share: an account box with its description beside it, checked
// when the user leaves it and again on OK, the run of a closing in its unit of work with the
// administrator right checked first, and the notices of a year whose marks refuse the closing.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QEvent;
class QObject;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
namespace modErroriCondivisione { class Scrittura; }

namespace contichiusura {

struct CasellaConto {
    QLineEdit* txt = nullptr;
    QLabel* lbl = nullptr;
};
CasellaConto Crea(QWidget* finestra, const char* nomeCasella, const char* nomeEtichetta);

// A blank box passes; otherwise the code must be a valid account of the chart: the label shows
// its description and the box the normalized code. A refusal has shown its message.
bool Controlla(const CasellaConto& c);
// The boxes of OK in their order: every one specified ("Il conto non è stato specificato"),
// then every one valid; the focus goes to the first refused.
bool ControllaConti(const QList<const CasellaConto*>& conti);
// The user left one of the boxes: a text typed there is checked (the box is a lookup box,
// CasellaRicerca, whose lookup is Controlla), and the focus goes back to it when refused.
void Lasciata(QObject* oggetto, QEvent* evento, const QList<const CasellaConto*>& conti);

// The notices of the marks, shown in order; OK is disabled when there is one.
void MostraAvvisi(const QStringList& avvisi, QPushButton* cmdOk);

// The closing, after the administrator right: run in its unit of work (Retry runs it again
// whole). True when committed ("La chiusura è stata terminata con successo" shown). A refusal
// of the marks is shown and disables OK; a unit given up shows that the closing was not made.
using Chiusura = std::function<std::optional<QString>(modErroriCondivisione::Scrittura& s)>;
bool Esegui(QPushButton* cmdOk, const Chiusura& chiusura);

}  // namespace contichiusura
