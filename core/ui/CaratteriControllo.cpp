#include "core/ui/CaratteriControllo.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>

namespace CaratteriControllo {

namespace {

const char* const Fatto = "brevixSenzaControllo";

bool Controllo(QChar c) { return c.category() == QChar::Other_Control; }

// Marks the box; false when it was marked already.
bool Segna(QWidget* w)
{
    if (w->property(Fatto).toBool())
        return false;
    w->setProperty(Fatto, true);
    return true;
}

}  // namespace

QString Togli(const QString& testo, bool righe)
{
    QString pulito;
    pulito.reserve(testo.size());
    for (const QChar c : testo)
        if (!Controllo(c) || (righe && c == QLatin1Char('\n')))
            pulito.append(c);
    return pulito;
}

void Applica(QLineEdit* casella)
{
    if (!Segna(casella))
        return;
    // Only what the user types or pastes: text the program sets is left as it is.
    QObject::connect(casella, &QLineEdit::textEdited, casella, [casella](const QString& testo) {
        const QString pulito = Togli(testo);
        if (pulito.size() == testo.size())
            return;
        const int prima = int(Togli(testo.left(casella->cursorPosition())).size());
        casella->setText(pulito);
        casella->setCursorPosition(prima);
    });
}

void Applica(QPlainTextEdit* note)
{
    if (!Segna(note))
        return;
    note->setTabChangesFocus(true);
    // Line breaks are block boundaries of the document, never characters inside a block: any
    // control character found in the blocks' text goes.
    QObject::connect(note, &QPlainTextEdit::textChanged, note, [note] {
        static const QRegularExpression controllo(QStringLiteral("\\p{Cc}"));
        QTextDocument* doc = note->document();
        if (doc->isEmpty())
            return;
        QTextCursor trovato = doc->find(controllo);
        if (trovato.isNull())
            return;
        // The change itself has been told already.
        const QSignalBlocker blocco(note);
        while (!trovato.isNull()) {
            trovato.removeSelectedText();
            trovato = doc->find(controllo, trovato);
        }
    });
}

void ApplicaAFinestra(QWidget* finestra)
{
    for (QLineEdit* t : finestra->findChildren<QLineEdit*>())
        Applica(t);
    for (QPlainTextEdit* n : finestra->findChildren<QPlainTextEdit*>())
        Applica(n);
}

}  // namespace CaratteriControllo
