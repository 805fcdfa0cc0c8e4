#pragma once
// Window tests: each modal window of one kind is shown and worked by the test, and closed with
// Annulla when the test leaves it open; windows of other kinds go to the handler set before.

#include <QDialog>
#include <QString>
#include <QtGlobal>
#include <functional>

#include "platform/ui/Modale.h"

template <class Finestra>
class GestoreFinestre {
public:
    using Azione = std::function<void(Finestra& f, const bool& chiusa)>;
    explicit GestoreFinestre(Azione azione) : m_azione(std::move(azione))
    {
        m_prima = Modale::ImpostaGestore([this](QDialog* d) {
            auto* f = dynamic_cast<Finestra*>(d);
            if (!f)
                return m_prima ? m_prima(d) : int(QDialog::Rejected);
            bool chiusa = false;
            QObject::connect(d, &QDialog::finished, d, [&chiusa] { chiusa = true; });
            d->show();
            ++aperte;
            m_azione(*f, chiusa);
            rimastaAperta = !chiusa;
            if (!chiusa)
                d->reject();
            return d->result();
        });
    }
    ~GestoreFinestre() { Modale::ImpostaGestore(m_prima); }
    int aperte = 0;
    bool rimastaAperta = false;

private:
    Azione m_azione;
    Modale::Gestore m_prima;
};

// The offscreen platform notes on every dialog shown that it ignores size hints (and, for some
// windows, other requests it cannot honour: the tests of those pass the shorter prefix); any
// other warning fails the test.
inline void IgnoraAvvisiOffscreen(
    QLatin1String inizio = QLatin1String("This plugin does not support propagateSizeHints"))
{
    static QtMessageHandler precedente = nullptr;
    static QString ignorati;
    ignorati = inizio;
    precedente = qInstallMessageHandler([](QtMsgType t, const QMessageLogContext& c, const QString& m) {
        if (!m.startsWith(ignorati))
            precedente(t, c, m);
    });
}
