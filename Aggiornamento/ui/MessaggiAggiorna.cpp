/*
 * Shows the updater's message boxes through the shared Messaggi handler. That interface carries
 * only a type and a text, so the free Mostra leaves title and icon in a static slot that
 * Gestore::Mostra reads while building the box.
 */
#include "Aggiornamento/ui/MessaggiAggiorna.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace MessaggiAggiorna {

namespace {

struct Aspetto {
    QString titolo;
    Icona icona;
};

// What the box being shown through Mostra looks like.
std::optional<Aspetto>& InCorso()
{
    static std::optional<Aspetto> a;
    return a;
}

}  // namespace

QString TitoloAggiornamento() { return QStringLiteral("Aggiornamento di Brevix contabilità"); }

QString TitoloAvvio() { return QStringLiteral("Aggiornamento Brevix contabilità"); }

void Mostra(const QString& testo, Icona icona, const QString& titolo)
{
    // Must be set before the handler is called. Errore and Avviso both travel as Messaggio, so
    // only this slot tells them apart.
    InCorso() = Aspetto{titolo, icona};
    Messaggi::GestoreCorrente()->Mostra(icona == Icona::Informazione ? Messaggi::Tipo::Notifica : Messaggi::Tipo::Messaggio,
                                        testo);
    InCorso().reset();
}

bool Gestore::Mostra(Messaggi::Tipo tipo, const QString& testo)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    box.setText(testo);
    box.setStandardButtons(QMessageBox::Ok);
    box.setWindowTitle(InCorso() ? InCorso()->titolo : QStringLiteral("Aggiorna"));
    // When the slot is empty the icon follows the type: Notifica gives Information, other types
    // Warning.
    const Icona icona = InCorso() ? InCorso()->icona
                                  : (tipo == Messaggi::Tipo::Notifica ? Icona::Informazione : Icona::Avviso);
    box.setIcon(icona == Icona::Errore ? QMessageBox::Critical
                                       : icona == Icona::Informazione ? QMessageBox::Information : QMessageBox::Warning);
    box.exec();
    return true;
}

void Gestore::Termina(int codice)
{
    // _Exit does not flush stdio buffers, so pending output is written first.
    std::fflush(nullptr);
    std::_Exit(codice);
}

}  // namespace MessaggiAggiorna
