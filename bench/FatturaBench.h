#pragma once
// The invoice the invoice benchmarks issue: number n of 2025, rows ART0000... at 22%.

#include "documents/modDocumenti.h"
#include "documents/modImportiRiga.h"
#include "tools/GeneraDitta.h"

namespace fatturabench {

constexpr int Righe = 10;

inline modDocumenti::Documento Fattura(int n, qint32 cliente, qint32 condPag)
{
    modDocumenti::Documento d;
    d.Tipo = TipoDocumento::Fattura;
    d.Numero = n;
    d.Data = QDate(2025, 1, 1).addDays(n % 365);
    d.IdClifor = cliente;
    d.Importi.idCondPag = condPag;
    d.Voci = generaditta::RigheDiProva(Righe);
    return d;
}

// The invoice's amounts from its rows in euro, as the invoice window holds them before the
// issue; its VAT summary, which the issue takes beside it.
inline RiepilogoIVA Importi(modDocumenti::Documento& d, const modImportiRiga::AliquoteIVA& aliquote)
{
    d.Importi.ImportoVoci = d.Importi.ImportoTotale = modImportiRiga::TotaleImportoRighe(d.Voci, QStringLiteral("E"), false, 1, aliquote);
    return modImportiRiga::CalcolaRiepilogoIVA(d.Voci, {}, aliquote);
}

}  // namespace fatturabench
