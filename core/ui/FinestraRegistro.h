#pragma once
// The edit window of a small register over its typed record: the register's controls above,
// "&Prec.", "&Succ.", OK, "Annulla" and "&?" below, the caption of an add or of a change. The
// window makes its controls, binds each through m_legami and ends its constructor with Carica.

#include <QBoxLayout>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "core/ui/FinestraRecord.h"

namespace finestraregistro {

// Lays the window out: the body above the row of buttons; sets the help topic.
QBoxLayout* Disponi(FinestraRecordBase& f, QHBoxLayout* pulsanti, const QString& guida);
QLineEdit* Casella(QWidget* finestra, const char* nome);
QCheckBox* Spunta(QWidget* finestra, const char* nome, const QString& testo);
// A further command button, placed before OK.
QPushButton* Pulsante(FinestraRecordBase& f, QHBoxLayout* pulsanti, const char* nome, const QString& testo);

}  // namespace finestraregistro

template <RecordTipizzato R>
class FinestraRegistro : public FinestraRecord<R> {
protected:
    FinestraRegistro(QWidget* genitore, const QString& nome, int azione, const QString& guida,
                     const FinestraRecordBase::Nomi& nomi = {})
        : FinestraRecord<R>(genitore, nome, azione, R(), nomi)
    {
        m_corpo = finestraregistro::Disponi(*this, this->RigaPulsanti(), guida);
    }

    R Nuovo() override { return R(); }

    // Where the register's controls go.
    QBoxLayout* Corpo() const { return m_corpo; }
    QLineEdit* NuovaCasella(const char* nome) { return finestraregistro::Casella(this, nome); }
    QCheckBox* NuovaSpunta(const char* nome, const QString& testo) { return finestraregistro::Spunta(this, nome, testo); }
    QPushButton* NuovoPulsante(const char* nome, const QString& testo)
    {
        return finestraregistro::Pulsante(*this, this->RigaPulsanti(), nome, testo);
    }

    // Once the controls are bound: the caption of the action, and an add starts empty (a
    // change shows the record the browse opens).
    void Carica(const QString& titoloAggiunta, const QString& titoloModifica)
    {
        this->SeguiLegami();
        this->setWindowTitle(this->Aggiunta() ? titoloAggiunta : titoloModifica);
        this->Svuota();
    }

private:
    QBoxLayout* m_corpo = nullptr;
};
