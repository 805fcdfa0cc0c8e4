#pragma once
// What the tests of the rows grid and the rows editor share: a firm with two VAT codes, rows
// written briefly and their descriptions.

#include <QStringList>
#include <memory>
#include <optional>

#include "DatiProva.h"
#include "Fixture.h"
#include "core/modOpzioni.h"
#include "documents/modRigheDocumento.h"

// Declared before any test names the type in a data column.
Q_DECLARE_METATYPE(VociDocumento)

namespace righeprova {

// A fresh firm in euro with the default options and the VAT codes 22 and 10.
inline std::unique_ptr<AmbienteTest> Ditta()
{
    auto amb = std::make_unique<AmbienteTest>();
    amb->EntraInDitta(QStringLiteral("Righe"));
    if (!modDatabase::ApriDatabase())
        return nullptr;
    amb->contesto.Opzioni = modOpzioni::OpzioniPredefinite();
    amb->contesto.Opzioni.MonetaDefault = QStringLiteral("E");
    datiprova::IVA(22, QStringLiteral("Iva 22%"), 22);
    datiprova::IVA(10, QStringLiteral("Iva 10%"), 10);
    return amb;
}

inline RigaDocumento Riga(const QString& descrizione, const QString& quantita = QString(), const QString& prezzo = QString(),
                          std::optional<qint32> iva = std::nullopt, const QString& codice = QString())
{
    RigaDocumento r;
    r.Codice = codice;
    r.Descrizione = descrizione;
    r.Quantita = modRigheDocumento::NumeroRiga(quantita);
    r.Prezzo = modRigheDocumento::NumeroRiga(prezzo);
    r.IdTabIVA = iva;
    return r;
}

inline QStringList Descrizioni(const VociDocumento& voci)
{
    QStringList d;
    for (const RigaDocumento& r : voci)
        d << r.Descrizione;
    return d;
}

}  // namespace righeprova
