#pragma once
// What the tests of the document windows share: a window opened by name for an add or a change,
// rows typed into the rows editor, and the editor answering with such rows.

#include <QStringList>
#include <memory>

#include "FinestreModali.h"
#include "core/StackParametri.h"
#include "core/ui/RegistroFinestre.h"
#include "documents/frmRigheDocumenti.h"
#include "documents/ui/ModelloRigheDocumento.h"

namespace finestredocumenti {

using M = ModelloRigheDocumento;

// A window of one kind: an add, or the change of the document `id`.
template <class F>
std::unique_ptr<F> Apri(const char* nome, qint64 id = 0)
{
    if (id)
        StackParametri::Push(id);
    StackParametri::Push(id ? 2 : 1);
    return std::unique_ptr<F>(qobject_cast<F*>(RegistroFinestre::Crea(QLatin1String(nome))));
}

// Each row is description, quantity, price and VAT code.
inline void Righe(M& m, const QList<QStringList>& righe)
{
    for (int r = 0; r < righe.size(); ++r) {
        const QStringList& v = righe.at(r);
        QVERIFY(m.setData(m.index(r, M::ColDescrizione), v.at(0)));
        QVERIFY(m.setData(m.index(r, M::ColQuantita), v.at(1)));
        QVERIFY(m.setData(m.index(r, M::ColPrezzo), v.at(2)));
        QVERIFY(m.setData(m.index(r, M::ColIVA), v.at(3)));
    }
}

// The rows editor typing these rows and closing.
struct Editor : GestoreFinestre<frmRigheDocumenti> {
    explicit Editor(const QList<QStringList>& righe = {{"Riga", "1", "10", "22"}})
        : GestoreFinestre([righe](frmRigheDocumenti& r, const bool&) {
              Righe(r.Modello(), righe);
              r.accept();
          })
    {
    }
};

}  // namespace finestredocumenti
