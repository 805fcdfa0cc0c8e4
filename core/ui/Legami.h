#pragma once
// The binding of an edit window's controls to the fields of its typed record: one table from
// which loading (Mostra), saving (Prendi), clearing (Svuota) and the "data changed" check
// (Modificati) all come, and which tells the control of a field (for the focus after a
// refusal).
//
//   Legami<CodiceIva> l;
//   l.Testo(txtDescr, &CodiceIva::Descrizione);
//   l.Spunta(chkEsente, &CodiceIva::Esente);
//   l.Mostra(record);  ...  const Esiti e = l.Prendi(record);
//
// A control bound to a member of the record's field table (R::Campi()) is bound to that
// entry: its field is the entry's column, the name the record's outcomes give. A member the
// table does not hold is bound with the field's name given.
//
// A text box bound to a generated column name takes the column's length: a longer text typed
// or pasted is cut in the box and never reaches the record.

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QList>
#include <QPlainTextEdit>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

#include "core/CampiRecord.h"
#include "core/Record.h"
#include "core/modMessaggi.h"
#include "core/ui/LimiteColonna.h"

template <class R>
class Legami {
public:
    struct Voce {
        QWidget* controllo = nullptr;
        QString campo;                                     // the column name
        std::function<void(const R&)> mostra;              // field to control
        std::function<std::optional<QString>(R&)> prendi;  // control to field; a refusal's text
        std::function<void()> svuota;
        std::function<QVariant()> valore;                  // what the control holds now
    };

    void Aggiungi(Voce v) { m_voci.append(std::move(v)); }

    void Testo(QLineEdit* c, QString R::*campo, const QString& nome)
    {
        Aggiungi({c, nome, [c, campo](const R& r) { c->setText(r.*campo); },
                  [c, campo](R& r) -> std::optional<QString> {
                      r.*campo = c->text();
                      return std::nullopt;
                  },
                  [c] { c->clear(); }, [c] { return QVariant(c->text()); }});
    }
    void Testo(QLineEdit* c, QString R::*campo, const ColonnaDb& colonna)
    {
        limitecolonna::Applica(c, colonna);
        Testo(c, campo, QString(colonna));
    }
    void Testo(QPlainTextEdit* c, QString R::*campo, const QString& nome)
    {
        Aggiungi({c, nome, [c, campo](const R& r) { c->setPlainText(r.*campo); },
                  [c, campo](R& r) -> std::optional<QString> {
                      r.*campo = c->toPlainText();
                      return std::nullopt;
                  },
                  [c] { c->clear(); }, [c] { return QVariant(c->toPlainText()); }});
    }
    void Spunta(QCheckBox* c, bool R::*campo, const QString& nome)
    {
        Aggiungi({c, nome, [c, campo](const R& r) { c->setChecked(r.*campo); },
                  [c, campo](R& r) -> std::optional<QString> {
                      r.*campo = c->isChecked();
                      return std::nullopt;
                  },
                  [c] { c->setChecked(false); }, [c] { return QVariant(c->isChecked()); }});
    }
    // A list whose item data is the field's id; no item chosen is Null.
    void Lista(QComboBox* c, QVariant R::*campo, const QString& nome)
    {
        Aggiungi({c, nome,
                  [c, campo](const R& r) {
                      int scelto = -1;
                      if (!(r.*campo).isNull())
                          for (int i = 0; i < c->count(); ++i)
                              if (c->itemData(i) == r.*campo)
                                  scelto = i;
                      c->setCurrentIndex(scelto);
                  },
                  [c, campo](R& r) -> std::optional<QString> {
                      r.*campo = c->currentIndex() < 0 ? QVariant() : c->currentData();
                      return std::nullopt;
                  },
                  [c] { c->setCurrentIndex(-1); }, [c] { return c->currentIndex() < 0 ? QVariant() : c->currentData(); }});
    }
    // A box of a typed value: `mostra` writes it as text, `leggi` reads the text back (nothing
    // when it cannot be read, which refuses the save with `rifiuto`).
    template <class T>
    void Valore(QLineEdit* c, T R::*campo, const QString& nome, std::function<QString(const T&)> mostra,
                std::function<std::optional<T>(const QString&)> leggi, const QString& rifiuto)
    {
        Aggiungi({c, nome, [c, campo, mostra](const R& r) { c->setText(mostra(r.*campo)); },
                  [c, campo, leggi, rifiuto](R& r) -> std::optional<QString> {
                      const std::optional<T> v = leggi(c->text());
                      if (!v)
                          return rifiuto;
                      r.*campo = *v;
                      return std::nullopt;
                  },
                  [c] { c->clear(); }, [c] { return QVariant(c->text()); }});
    }

    // Bound to the entries of the field table that hold the members.
    void Testo(QLineEdit* c, QString R::*campo)
    {
        const campi::Voce<R>& v = VoceDi(campo);
        if (v.colonna.generata)
            limitecolonna::Applica(c, v.colonna.tabella, v.Nome(), v.Lunghezza());
        Testo(c, campo, v.Nome());
    }
    void Testo(QPlainTextEdit* c, QString R::*campo) { Testo(c, campo, VoceDi(campo).Nome()); }
    void Spunta(QCheckBox* c, bool R::*campo) { Spunta(c, campo, VoceDi(campo).Nome()); }
    void Lista(QComboBox* c, QVariant R::*campo) { Lista(c, campo, VoceDi(campo).Nome()); }
    template <class T>
    void Valore(QLineEdit* c, T R::*campo, std::function<QString(const T&)> mostra, std::function<std::optional<T>(const QString&)> leggi,
                const QString& rifiuto)
    {
        Valore<T>(c, campo, VoceDi(campo).Nome(), std::move(mostra), std::move(leggi), rifiuto);
    }

    // The field (the column) of the entry that holds a member, for a control bound its own way.
    template <class M>
    static QString CampoDi(M R::*campo)
    {
        return VoceDi(campo).Nome();
    }
    // The entry of the record's field table that holds a member.
    template <class M>
    static const campi::Voce<R>& VoceDi(M R::*campo)
    {
        const campi::Voce<R>* v = R::Campi().Di(campo);
        if (!v)
            modMessaggi::ErroreInterno(QStringLiteral("Campo senza colonna nella tabella ") + R::Campi().NomeTabella());
        return *v;
    }

    // Shows the record; the controls are then unchanged.
    void Mostra(const R& r)
    {
        for (const Voce& v : m_voci)
            v.mostra(r);
        Ricorda();
    }
    // Clears every control; the controls are then unchanged.
    void Svuota()
    {
        for (const Voce& v : m_voci)
            v.svuota();
        Ricorda();
    }
    // Copies the controls into the record; a control whose text cannot be read gives a refusal
    // (in table order) and leaves its field as it was.
    Esiti Prendi(R& r) const
    {
        Esiti e;
        for (const Voce& v : m_voci)
            if (const auto rifiuto = v.prendi(r))
                e.Rifiuta(*rifiuto, v.campo);
        return e;
    }
    // True when a control holds something else than what was shown or cleared last.
    bool Modificati() const
    {
        for (int i = 0; i < m_voci.size(); ++i)
            if (m_voci.at(i).valore() != m_mostrati.value(i))
                return true;
        return false;
    }
    // Calls `f` whenever a bound control changes (after the handlers connected before).
    void SeguiModifiche(QObject* contesto, const std::function<void()>& f) const
    {
        for (const Voce& v : m_voci) {
            if (auto* t = qobject_cast<QLineEdit*>(v.controllo))
                QObject::connect(t, &QLineEdit::textChanged, contesto, f);
            else if (auto* p = qobject_cast<QPlainTextEdit*>(v.controllo))
                QObject::connect(p, &QPlainTextEdit::textChanged, contesto, f);
            else if (auto* c = qobject_cast<QComboBox*>(v.controllo))
                QObject::connect(c, &QComboBox::currentIndexChanged, contesto, f);
            else if (auto* b = qobject_cast<QAbstractButton*>(v.controllo))
                QObject::connect(b, &QAbstractButton::toggled, contesto, f);
            else if (v.controllo)
                for (QAbstractButton* b : v.controllo->template findChildren<QAbstractButton*>())
                    QObject::connect(b, &QAbstractButton::toggled, contesto, f);
        }
    }
    // The field a control is bound to, empty when none.
    QString Campo(const QWidget* controllo) const
    {
        for (const Voce& v : m_voci)
            if (v.controllo == controllo)
                return v.campo;
        return QString();
    }
    // The control of a field, null when none is bound to it.
    QWidget* Controllo(const QString& campo) const
    {
        for (const Voce& v : m_voci)
            if (!campo.isEmpty() && v.campo == campo)
                return v.controllo;
        return nullptr;
    }

private:
    void Ricorda()
    {
        m_mostrati.clear();
        for (const Voce& v : m_voci)
            m_mostrati.append(v.valore());
    }

    QList<Voce> m_voci;
    QVariantList m_mostrati;
};
