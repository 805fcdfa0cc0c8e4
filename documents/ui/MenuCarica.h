#pragma once
// The "Prev./D.d.t." pop-up of the invoice and accompanying-invoice windows ("Carica dati",
// `mnuCarica`): its items by VociMenuCarica, each loading into the window's document through
// the loaders; an item loading a client's documents is disabled after use, and clearing the
// window for a new document enables "Fattura i d.d.t. di un cliente" again.
//
//     m_carica = new MenuCarica(this, TipoDocumento::Fattura, aggiunta,
//                               [this] { return &m_inCorso; },        // the document, window values copied in
//                               [this] { VisualizzaVociModificate(); });
//     cmdFattDocumenti->setVisible(!m_carica->actions().isEmpty());
//     connect(cmdFattDocumenti, &QPushButton::clicked, this, [this] { m_carica->popup(...); });

#include <QMenu>
#include <functional>

#include "documents/CaricaDocumenti.h"

class MenuCarica : public QMenu {
    Q_OBJECT
public:
    using Documento = std::function<CaricaDocumenti::DocumentoInCorso*()>;
    using Dopo = std::function<void()>;
    MenuCarica(QWidget* finestra, CaricaDocumenti::TipoDocumento target, bool aggiunta, Documento documento, Dopo dopo);

    QAction* Voce(const char* nome) const;
    // The window cleared for a new document.
    void Svuota();

private:
    Documento m_documento;
    Dopo m_dopo;
};
