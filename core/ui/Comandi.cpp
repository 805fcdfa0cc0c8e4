#include "core/ui/Comandi.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QVariant>
#include <optional>

#include "core/Contesto.h"
#include "core/DatiSessione.h"
#include "core/modEsercizi.h"
#include "core/modMessaggi.h"
#include "core/modUtenti.h"
#include "core/ui/AperturaDitta.h"
#include "core/ui/Clessidra.h"
#include "core/ui/Permessi.h"
#include "core/ui/RegistroFinestre.h"

namespace Comandi {

const Comando* Trova(const Tabella& tabella, const QString& voce)
{
    for (const Menu& m : tabella)
        for (const Comando& c : m.voci)
            if (QLatin1String(c.voce) == voce)
                return &c;
    return nullptr;
}

QHash<QString, QAction*> CreaMenu(QMenuBar* barra, const Tabella& tabella, const std::function<void(const QString&)>& esegui)
{
    QHash<QString, QAction*> voci;
    for (const Menu& m : tabella) {
        QMenu* menu = barra->addMenu(QString::fromUtf8(m.testo));
        menu->setObjectName(QString::fromLatin1(m.nome));
        for (const Comando& c : m.voci) {
            const QString nome = QString::fromLatin1(c.voce);
            if (nome.startsWith(QLatin1Char('-'))) {
                QAction* sep = menu->addSeparator();
                if (nome.size() > 1) {
                    sep->setObjectName(nome.mid(1));
                    voci.insert(nome.mid(1), sep);
                }
                continue;
            }
            QAction* a = menu->addAction(QString::fromUtf8(c.testo));
            a->setObjectName(nome);
            voci.insert(nome, a);
            QObject::connect(a, &QAction::triggered, barra, [esegui, nome] { esegui(nome); });
        }
    }
    return voci;
}

bool Consentito(const Comando& c, QWidget* genitore)
{
    // The firm first: a firm that does not open is told as such (with its way back), and its
    // login, when it asks one, decides who the rights below are for.
    if (c.apreDb && !AperturaDitta::Apri(genitore))
        return false;
    // Nobody in yet where access control is on (the firm did not open at start-up, or its login
    // was cancelled): the windows that open the firm their own way (backup, restore,
    // maintenance) ask its login there and check the right after it.
    const bool loginNellaFinestra = !c.apreDb && modUtenti::AccessoDaChiedere(Contesto::Corrente());
    switch (loginNellaFinestra ? Diritto::Nessuno : c.diritto) {
    case Diritto::Nessuno: break;
    case Diritto::Area:
        if (!permessi::VerificaPermesso(Contesto::Corrente(), c.area, c.azione)) return false;
        break;
    case Diritto::Tabelle:
        if (!permessi::VerificaAccessoTabelle(Contesto::Corrente())) return false;
        break;
    case Diritto::Copie:
        if (!permessi::VerificaEsecuzioneCopie(Contesto::Corrente())) return false;
        break;
    case Diritto::Amministratore:
        if (!permessi::VerificaAmministratore(Contesto::Corrente())) return false;
        break;
    }
    const bool senzaEsercizio = (c.esercizio != Esercizio::Nessuno && DatiSessione.AnnoContabile == 0)
                                || (c.esercizio == Esercizio::ContabileEIva && DatiSessione.AnnoIVA == 0);
    if (senzaEsercizio) {
        modMessaggi::Messaggio(modEsercizi::TestoNessunEsercizio());
        return false;
    }
    return true;
}

void Apri(const Comando& c, QWidget* genitore)
{
    std::optional<Clessidra> clessidra;
    if (c.clessidra)
        clessidra.emplace(genitore);
    // A firm that does not open has been told about: its window is not shown.
    if (c.apreDb && !AperturaDitta::Apri(genitore))
        return;
    const QString finestra = QString::fromLatin1(c.finestra);
    if (!RegistroFinestre::Esiste(finestra))
        clessidra.reset();
    RegistroFinestre::ApriComando(finestra, c.push ? QVariant(QString::fromLatin1(c.push)) : QVariant(), genitore);
}

}  // namespace Comandi
