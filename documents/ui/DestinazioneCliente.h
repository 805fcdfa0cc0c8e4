#pragma once
// The destination box of a delivery note or an accompanying invoice: a client record. Left with
// a changed text it is looked up among the clients (an empty text changes nothing; nothing
// chosen keeps the box for another try, with no destination); left empty and unchanged while
// the document has a client, the client is the destination.

#include <QObject>
#include <QString>

#include "documents/RegoleBolleOrdini.h"

class QLineEdit;
class QWidget;

class DestinazioneCliente : public QObject {
    Q_OBJECT
public:
    // `annulla`: leaving the box for it looks nothing up.
    DestinazioneCliente(QLineEdit* casella, QWidget* annulla);

    qint32 Id() const { return m_id; }
    // As read or chosen: shown; `cambiata` makes the next leaving look the text up again.
    void Imposta(qint32 id, const QString& nome, bool cambiata = false);
    // The record renamed elsewhere: the new name shown, a pending lookup kept.
    void Rinomina(const QString& nome);
    // Leaving the box: the rule's decision, carried out here except for an address typed into a
    // delivery note (InBolla), which the window handles.
    RegoleBolleOrdini::Destinazione Lascia(bool aggiunta, qint32 idCliente, const QString& nomeCliente);

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    QLineEdit* m_casella;
    QWidget* m_annulla;
    qint32 m_id = -1;
    QString m_testo;         // as it was when the box got the focus
    bool m_cambiata = false; // the lookup runs even when the text is the same
};
