#pragma once
// Small builders the kinds' header windows share for their own fields.

#include <QString>

#include <functional>
#include <initializer_list>

#include "core/ui/Legami.h"
#include "documents/modDocumenti.h"

template <class R>
class FinestraTestataDocumento;
class QFormLayout;

namespace ModuloTestata {

QLineEdit* Casella(QWidget* finestra, const char* nome, const QString& campione = {});
// A list that also takes a typed text, which it does not add to its items.
QComboBox* Lista(QWidget* finestra, const char* nome);
// Binds such a list to a text: shown with no item chosen, taken as the text it holds.
template <class R>
void Testo(Legami<R>& legami, QComboBox* c, QString R::*campo, const QString& nome)
{
    legami.Aggiungi({c, nome,
                     [c, campo](const R& r) {
                         c->setCurrentIndex(-1);
                         c->setEditText(r.*campo);
                     },
                     [c, campo](R& r) -> std::optional<QString> {
                         r.*campo = c->currentText();
                         return std::nullopt;
                     },
                     [c] { c->setEditText(QString()); }, [c] { return QVariant(c->currentText()); }});
}
QCheckBox* Spunta(QWidget* finestra, const char* nome, const QString& testo);
// Once the window is laid out (after Avvia): the caption of the label of `amico`.
void Etichetta(QWidget* finestra, QWidget* amico, const QString& testo);
// Puts `w` right after `accanto` on its line.
void Dopo(QWidget* finestra, QWidget* accanto, QWidget* w);
// Once the window is laid out: the controls go, each with its label.
void Nascondi(QWidget* finestra, std::initializer_list<QWidget*> controlli);
// A kind without amounts: the payment terms, bank and amount boxes go with their labels.
void NascondiImporti(FinestraTestataDocumento<modDocumenti::Documento>* finestra);

// The expected delivery and the offer's validity (where the kind has them), three note lines
// and their print switch, as quotes and orders show them.
struct Note {
    QLineEdit* txtConsegnaPrevista = nullptr;
    QLineEdit* txtValiditaOfferta = nullptr;
    QLineEdit* txtNote1 = nullptr;
    QLineEdit* txtNote2 = nullptr;
    QLineEdit* txtNote3 = nullptr;
    QCheckBox* chkStampaNote = nullptr;

    // Adds the rows to `campi` and binds them; `cambiato` runs on every change.
    void Crea(QWidget* finestra, QFormLayout* campi, bool consegna, const std::function<void()>& cambiato);
    void Mostra(const modDocumenti::Documento& d);
    // Blank texts are stored Null.
    void Prendi(modDocumenti::Documento& d) const;

private:
    Legami<modDocumenti::NoteDocumento> m_note;
    Legami<modDocumenti::CondizioniOfferta> m_offerta;
};

}  // namespace ModuloTestata
