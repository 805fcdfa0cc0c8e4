/*
 * Keeps one table of window factories by name and opens windows through it. ApriComando checks the
 * name, passes the parameter on the stack and calls Apri, which has Crea build the window, shows
 * it modally and destroys it.
 */
#include "core/ui/RegistroFinestre.h"

#include "core/StackParametri.h"
#include "core/modMessaggi.h"
#include "platform/ui/Modale.h"

#include <QDialog>
#include <QHash>
#include <memory>

namespace RegistroFinestre {

namespace {
QHash<QString, Fabbrica>& Fabbriche()
{
    // Built on first use, so registrations made while other sources' static objects are
    // initialised find the table ready, whatever their order.
    static QHash<QString, Fabbrica> f;
    return f;
}
}  // namespace

void Registra(const QString& nome, Fabbrica fabbrica) { Fabbriche().insert(nome, std::move(fabbrica)); }
void Rimuovi(const QString& nome) { Fabbriche().remove(nome); }
bool Esiste(const QString& nome) { return Fabbriche().contains(nome); }

QStringList Nomi()
{
    // A hash has no fixed key order; sorting makes the result repeatable.
    QStringList n = Fabbriche().keys();
    n.sort();
    return n;
}

QDialog* Crea(const QString& nome, QWidget* genitore)
{
    const auto it = Fabbriche().constFind(nome);
    return it == Fabbriche().constEnd() ? nullptr : (*it)(genitore);
}

int Apri(const QString& nome, QWidget* genitore)
{
    std::unique_ptr<QDialog> finestra(Crea(nome, genitore));
    return finestra ? Modale::Mostra(finestra.get()) : -1;
}

QString TestoNonRegistrata(const QString& nome) { return QStringLiteral("Finestra non registrata: ") + nome; }

bool ApriComando(const QString& nome, const QVariant& parametro, QWidget* genitore)
{
    if (!Esiste(nome)) {
        modMessaggi::SegnalaErroreInterno(TestoNonRegistrata(nome));
        return false;
    }
    // Pushed before the window is created, so its constructor can already take the parameter.
    if (parametro.isValid())
        StackParametri::Push(parametro);
    // The dialog's result is dropped: a cancelled window still counts as shown.
    Apri(nome, genitore);
    return true;
}

}  // namespace RegistroFinestre
