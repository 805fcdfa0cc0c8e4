#pragma once
// A refusal met where no outcome can be given back: deep inside a unit of work (the unit is
// rolled back and nothing is written) or a read the window cannot go on without. The window
// shows the message, or the application object does for an error leaving a window's slot, and
// the program goes on. For data and the user's input; a broken contract stays an internal error.

#include <QString>
#include <stdexcept>

class RifiutoOperazione : public std::runtime_error {
public:
    explicit RifiutoOperazione(QString messaggio)
        : std::runtime_error(messaggio.toStdString()), m_messaggio(std::move(messaggio))
    {
    }
    // The message for the user.
    const QString& Messaggio() const { return m_messaggio; }

private:
    QString m_messaggio;
};
