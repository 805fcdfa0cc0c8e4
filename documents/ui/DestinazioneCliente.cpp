/*
 * Keeps a destination text box and the id of its client in step. The focus-in filter records the
 * text as it was on entry, and Lascia compares against it to let the rule decide between keeping,
 * taking the document's client or searching. Imposta is the common way to store id, name and
 * reference text together.
 */
#include "documents/ui/DestinazioneCliente.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>

#include "core/ui/modScelte.h"

using RegoleBolleOrdini::Destinazione;

DestinazioneCliente::DestinazioneCliente(QLineEdit* casella, QWidget* annulla)
    : QObject(casella), m_casella(casella), m_annulla(annulla)
{
    casella->installEventFilter(this);
}

void DestinazioneCliente::Imposta(qint32 id, const QString& nome, bool cambiata)
{
    m_id = id;
    m_casella->setText(nome);
    m_testo = nome;
    m_cambiata = cambiata;
}

void DestinazioneCliente::Rinomina(const QString& nome) { Imposta(m_id, nome, m_cambiata); }

Destinazione DestinazioneCliente::Lascia(bool aggiunta, qint32 idCliente, const QString& nomeCliente)
{
    if (QApplication::focusWidget() == m_annulla)
        return Destinazione::Niente;
    const QString testo = m_casella->text();
    const Destinazione d = RegoleBolleOrdini::DopoDestinazione(aggiunta, testo, testo != m_testo || m_cambiata, idCliente > 0);
    if (d == Destinazione::Cliente) {
        Imposta(idCliente, nomeCliente);
    } else if (d == Destinazione::Cerca) {
        const modScelte::CliForScelto scelto = modScelte::ScegliCliente(testo, true);
        if (scelto) {
            Imposta(scelto->idCliFor, scelto->nomeAbituale);
        } else {
            // setFocus brings a new focus-in, which would record this unresolved text as the
            // reference. The flag forces another lookup even if the text is then left as it is.
            m_cambiata = true;
            m_id = -1;
            m_casella->setFocus();
        }
    }
    return d;
}

bool DestinazioneCliente::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (oggetto == m_casella && evento->type() == QEvent::FocusIn)
        m_testo = m_casella->text();
    return QObject::eventFilter(oggetto, evento);
}
