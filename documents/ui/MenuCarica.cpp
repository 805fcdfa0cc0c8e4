/*
 * Builds the pop-up from the list of loaders allowed for the target document and ties each item to
 * its loader. A click asks the window for its document, fills it and then calls the window back to
 * refresh.
 */
#include "documents/ui/MenuCarica.h"

#include "core/Contesto.h"
#include "core/ui/Clessidra.h"
#include "documents/frmFatturaBolle.h"

MenuCarica::MenuCarica(QWidget* finestra, CaricaDocumenti::TipoDocumento target, bool aggiunta, Documento documento, Dopo dopo)
    : QMenu(QStringLiteral("Carica dati"), finestra), m_documento(std::move(documento)), m_dopo(std::move(dopo))
{
    setObjectName(QStringLiteral("mnuCarica"));
    for (const CaricaDocumenti::VoceCarica& v : CaricaDocumenti::VociMenuCarica(Contesto::Corrente(), target, aggiunta)) {
        QAction* a = addAction(v.testo);
        a->setObjectName(QLatin1String(v.nome));
        connect(a, &QAction::triggered, this, [this, a, v, finestra] {
            // Asked at each click, not kept from construction; a null document abandons the click.
            CaricaDocumenti::DocumentoInCorso* doc = m_documento();
            if (!doc)
                return;
            if (!v.cliente) {
                if (frmFatturaBolle::UnDocumento(finestra, *doc, v.sorgente) && m_dopo)
                    m_dopo();
                return;
            }
            if (!frmFatturaBolle::DocumentiCliente(finestra, *doc, v.sorgente))
                return;
            if (m_dopo)
                m_dopo();
            // Reached only after a successful load, so a failed one leaves the item usable.
            a->setEnabled(false);
        });
    }
}

QAction* MenuCarica::Voce(const char* nome) const { return findChild<QAction*>(QLatin1String(nome)); }

void MenuCarica::Svuota()
{
    // The menu may have been built without this item.
    if (QAction* a = Voce("mnuFattDdtCli"))
        a->setEnabled(true);
}
