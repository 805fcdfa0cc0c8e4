#pragma once
// What a record's validation returns, and how its questions are answered: the message seam in
// the program, a policy in batch work, a script in tests.

#include <QList>
#include <QString>
#include <functional>

namespace record {

enum class TipoEsito {
    Rifiuto,  // the record cannot be saved
    Domanda,  // a question was answered No: the record is not saved
    Avviso    // told to the user; the save goes on
};

struct Esito {
    TipoEsito tipo;
    QString testo;
    QString campo;  // the field to give the focus to
};

struct Esiti {
    QList<Esito> elenco;
    bool Valido() const
    {
        for (const Esito& e : elenco)
            if (e.tipo != TipoEsito::Avviso)
                return false;
        return true;
    }
    const Esito* Primo() const { return elenco.isEmpty() ? nullptr : &elenco.first(); }
};

// Asked with the question's text and its default answer; true for Yes.
using Domande = std::function<bool(const QString& domanda, bool predefinito)>;

}  // namespace record
