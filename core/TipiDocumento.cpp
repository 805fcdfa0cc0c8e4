/*
 * Holds the fixed table that ties each document kind to its tables, codes, options and rights
 * area. Di finds a row by enum value and DaCodice by stored code; both hand out the table's own
 * rows, not copies.
 */
#include "core/TipiDocumento.h"

#include "core/modOpzioni.h"

namespace TipiDocumento {

namespace {

using T = TipoDocumento;
using O = OpzioniProgrammaT;

// Rights areas: 6 quotes, generic documents and customer orders, 7 delivery notes, 8 invoices,
// 9 supplier orders, 10 accompanying invoices.
const std::array<TipologiaDocumento, 7> tipi{{
    {T::Preventivo, "P_", "TestataPreventivi", "RighePreventivi", "P_", "Preventivi", &O::Preventivi, "P_", "Preventivi", 6, true},
    {T::DocGenerico, "D1", "TestataDocGen1", "RigheDocGen1", "D1", "Documento generico 1", &O::DocumentoGenerico1, "D1",
     "Documenti generici", 6, true},
    {T::OrdineCliente, "OC", "TestataOrdCli", "RigheOrdCli", "OC", "Ordini cliente", &O::OrdiniCliente, "OC", "Ordini cliente", 6,
     true},
    {T::OrdineFornitore, "OF", "TestataOrdForn", "RigheOrdForn", "OF", "Ordini fornitore", &O::OrdiniFornitore, "OF",
     "Ordini fornitore", 9, true},
    {T::Ddt, "B_", "TestataBolle", "RigheBolle", "B_", "Bolle", &O::Bolle, "B_", "Documenti di trasporto", 7, false},
    {T::Fattura, "F_", "TestataFatture", "RigheFatture", "F_", "Fatturazione", &O::Fatturazione, "F_", "Fatture", 8, true},
    {T::FatturaAcc, "FA", "TestataFattAcc", "RigheFattAcc", "FA", "Fatture accompagnatorie", &O::FattureAccompagnatorie, "FA",
     "Fatture accompagnatorie", 10, true},
}};

}  // namespace

const std::array<TipologiaDocumento, 7>& Elenco() { return tipi; }

// The enum value is the index and is not checked, so the rows of tipi must stand in the enum's
// order; a row out of place would give one kind the tables of another.
const TipologiaDocumento& Di(TipoDocumento tipo) { return tipi[static_cast<std::size_t>(tipo)]; }

// The match is exact, case included: "oc" finds nothing. The pointer leads into the static table
// and must not be deleted.
const TipologiaDocumento* DaCodice(const QString& codice)
{
    for (const TipologiaDocumento& t : tipi)
        if (codice == QLatin1String(t.codice))
            return &t;
    return nullptr;
}

}  // namespace TipiDocumento
